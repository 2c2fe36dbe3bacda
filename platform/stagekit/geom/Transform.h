#pragma once
// A view onto a display object's transforms: reading gives copies, writing
// assigns them to the object.
#include "stagekit/geom/ColorTransform.h"
#include "stagekit/geom/Matrix.h"

namespace stagekit::display {
class DisplayObject;
}

namespace stagekit::geom {

class Transform {
public:
    explicit Transform(display::DisplayObject* owner) : owner_(owner) {}

    ColorTransform get_colorTransform() const;
    ColorTransform set_colorTransform(const ColorTransform& ct);
    Matrix get_matrix() const;
    Matrix set_matrix(const Matrix& m);
    // The object's transforms down from the stage.
    Matrix get_concatenatedMatrix() const;
    ColorTransform get_concatenatedColorTransform() const;

private:
    display::DisplayObject* owner_;
};

}  // namespace stagekit::geom
