/*
 * Horizontal alignment choices: left, center and right.
 */
#pragma once
namespace orb::util {

enum class OrbHorizontalAlign { LEFT = 0, CENTER = 1, RIGHT = 2 };

}  // namespace orb::util
