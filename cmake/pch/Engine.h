// Precompiled for the engine's and the game's libraries (cmake/OrbPch.cmake):
// the runtime's headers and the engine headers that most of their files
// include. These headers declare classes and constants and initialise no
// object at start-up, so a file that does not use them is the same with them.
#pragma once

#include "Library.h"

#include "orb/OrbBasic.h"
#include "orb/OrbCamera.h"
#include "orb/OrbClass.h"
#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRect.h"
#include "runtime/Type.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/Sprite.h"
