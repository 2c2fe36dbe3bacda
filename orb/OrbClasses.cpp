// The registration list of the engine: every registration step of its units
// (runtime/Registration.h), each named once. A unit that registers classes or
// enumerations by name adds its step here; the registration test
// (tests/runtime/RegistrationTest.cpp) names every class a list misses.
#include "runtime/Registration.h"

// Lists, as an X-macro, the registration steps of the engine's units. Each X(name) entry is
// expanded by whatever macro the list is handed as X, so this one list can become declarations,
// calls or anything else a consumer builds from it. The entries follow their units' namespace
// paths joined by underscores. They stand in byte order of those names, capitals before lower
// case, which puts a repeated step next to its twin. Adding a unit means adding one line here,
// with the trailing backslash on every line but the last; a missing backslash ends the macro early
// and leaves the following lines outside it.
#define ORB_REGISTRATIONS(X)                               \
    X(orb_OrbBasic)                                        \
    X(orb_OrbCamera)                                       \
    X(orb_OrbObject)                                       \
    X(orb_OrbSprite)                                       \
    X(orb_OrbState)                                        \
    X(orb_OrbSubState)                                     \
    X(orb_animation_OrbAnimation)                          \
    X(orb_animation_OrbAnimationController)                \
    X(orb_animation_OrbBaseAnimation)                      \
    X(orb_animation_OrbPrerotatedAnimation)                \
    X(orb_effects_OrbFlicker)                              \
    X(orb_effects_particles_OrbParticle)                   \
    X(orb_graphics_OrbGraphic)                             \
    X(orb_graphics_frames_OrbFrame)                        \
    X(orb_graphics_frames_OrbFramesCollection)             \
    X(orb_graphics_frames_OrbImageFrame)                   \
    X(orb_graphics_frames_OrbTileFrames)                   \
    X(orb_graphics_tile_OrbGraphicsShader)                 \
    X(orb_group_OrbGroupBase)                              \
    X(orb_group_OrbSpriteGroup)                            \
    X(orb_input_mouse_OrbMouse)                            \
    X(orb_input_mouse_OrbMouseEventManager)                \
    X(orb_math_OrbBasePoint)                               \
    X(orb_math_OrbCallbackPoint)                           \
    X(orb_math_OrbMatrix)                                  \
    X(orb_math_OrbRandom)                                  \
    X(orb_math_OrbRect)                                    \
    X(orb_path_OrbPath)                                    \
    X(orb_resources_EngineAssetClasses)                    \
    X(orb_system_GraphicLogo)                              \
    X(orb_system_GraphicVirtualInput)                      \
    X(orb_system_OrbBGSprite)                              \
    X(orb_system_OrbBasePreloader)                         \
    X(orb_system_OrbSound)                                 \
    X(orb_system_OrbSoundGroup)                            \
    X(orb_system_OrbSplash)                                \
    X(orb_system_VirtualInputData)                         \
    X(orb_system_debug_DebuggerIcons)                      \
    X(orb_system_debug_OrbDebugger)                        \
    X(orb_system_debug_Tooltip)                            \
    X(orb_system_debug_Window)                             \
    X(orb_system_debug_completion_CompletionList)          \
    X(orb_system_debug_completion_CompletionListEntry)     \
    X(orb_system_debug_completion_CompletionListScrollBar) \
    X(orb_system_debug_interaction_Interaction)            \
    X(orb_system_debug_interaction_tools_Eraser)           \
    X(orb_system_debug_interaction_tools_Mover)            \
    X(orb_system_debug_interaction_tools_Pointer)          \
    X(orb_system_debug_interaction_tools_Tool)             \
    X(orb_system_debug_interaction_tools_Transform)        \
    X(orb_system_debug_watch_WatchWindows)                 \
    X(orb_system_ui_OrbSystemButton)                       \
    X(orb_text_OrbText)                                    \
    X(orb_text_OrbTextAlign)                               \
    X(orb_text_OrbTextBorderStyle)                         \
    X(orb_text_OrbTextFormat)                              \
    X(orb_text_OrbTextFormatRange)                         \
    X(orb_tile_OrbBaseTilemap)                             \
    X(orb_tile_OrbTileblock)                               \
    X(orb_tweens_OrbTween)                                 \
    X(orb_tweens_OrbTweenManager)                          \
    X(orb_tweens_misc_VarTween)                            \
    X(orb_ui_OrbBar)                                       \
    X(orb_ui_OrbBarFillDirection)                          \
    X(orb_ui_OrbButton)                                    \
    X(orb_ui_OrbButtonEvent)                               \
    X(orb_ui_OrbInputText)                                 \
    X(orb_ui_OrbTypedButton)                               \
    X(orb_util_LabelValuePair)                             \
    X(orb_util_OrbSave)                                    \
    X(orb_util_OrbTimer)                                   \
    X(orb_util_OrbTimerManager)                            \
    X(orb_util_helpers_OrbPointRangeBounds)

// Hands the list to the runtime under the name orb. ORB_REGISTRATIONS is passed by name,
// unexpanded, so the runtime's own macro decides what X becomes for each entry. Nothing here
// checks the order or the uniqueness of the entries.
RUNTIME_REGISTRATION_LIST(orb, ORB_REGISTRATIONS)
