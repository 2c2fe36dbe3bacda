#pragma once
// The display layer's error class: what its operations raise for bad
// arguments (a bad save name or folder, ...). Callers that handle the layer's
// own failures catch this class and let other errors pass.
#include <string>

#include "runtime/Exception.h"

namespace stagekit::errors {

class Error : public runtime::Exception {
public:
    explicit Error(std::string message, int id = 0)
        : runtime::Exception(message), message(std::move(message)), errorID(id) {}

    std::string message;
    int errorID = 0;
};

}  // namespace stagekit::errors
