#pragma once
// The common root of objects that can be held in a Dynamic, created by class
// name or reflected on by field name (engine objects, display objects, points).
namespace runtime {

class Object {
public:
    virtual ~Object() = default;
};

}  // namespace runtime
