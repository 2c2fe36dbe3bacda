#pragma once
// The three questions that anything pressable answers: keys, mouse buttons,
// touches, gamepad buttons and button widgets, each for its own notion of
// pressed.
namespace orb::input {

class IOrbInput {
public:
    virtual ~IOrbInput() = default;
    virtual bool get_justReleased() const = 0;
    virtual bool get_pressed() const = 0;
    virtual bool get_justPressed() const = 0;
};

}  // namespace orb::input
