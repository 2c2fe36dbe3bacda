/*
 * Vertical alignment choices: top, center and bottom, numbered 0 to 2.
 */
#pragma once
namespace orb::util {

enum class OrbVerticalAlign { TOP = 0, CENTER = 1, BOTTOM = 2 };

}  // namespace orb::util
