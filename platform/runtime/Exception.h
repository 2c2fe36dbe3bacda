#pragma once
// The system's failures: an exception carrying a text or a Dynamic value.
#include <exception>
#include <string>

#include "runtime/Dynamic.h"

namespace runtime {

class Exception : public std::exception {
public:
    explicit Exception(std::string text) : value_(text), text_(std::move(text)) {}
    explicit Exception(const char* text) : Exception(std::string(text)) {}
    explicit Exception(Dynamic value) : value_(std::move(value)), text_(value_.toString()) {}

    const char* what() const noexcept override { return text_.c_str(); }
    const std::string& text() const { return text_; }
    const Dynamic& value() const { return value_; }

private:
    Dynamic value_;
    std::string text_;
};

}  // namespace runtime
