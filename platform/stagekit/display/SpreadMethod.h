#pragma once
namespace stagekit::display {

// What a gradient does beyond its ends (PAD: the end colours extend).
enum class SpreadMethod { PAD = 0, REFLECT = 1, REPEAT = 2 };

}  // namespace stagekit::display
