#pragma once
// A sampler of a shader: the bitmap it reads, with filtering and wrapping.
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace stagekit::display {

class BitmapData;

enum class ShaderFilter { DEFAULT = 0, LINEAR = 1, MIPMAP = 2, NEAREST = 3 };
enum class ShaderRepeat { CLAMP = 0, REPEAT = 1 };

class ShaderInput : public runtime::Object {
public:
    ShaderInput(std::string name, int index) : name(std::move(name)), index(index) {}

    const std::string name;
    const int index;
    std::shared_ptr<BitmapData> input;
    // DEFAULT samples like NEAREST.
    ShaderFilter filter = ShaderFilter::NEAREST;
    ShaderRepeat wrap = ShaderRepeat::CLAMP;
    int channels = 4;
};

}  // namespace stagekit::display
