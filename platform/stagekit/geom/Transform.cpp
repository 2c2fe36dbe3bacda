/*
 * Forwards every read and write to the owning display object. The setters return the value they
 * were given, not whatever the object stored.
 */
#include "stagekit/geom/Transform.h"

#include "stagekit/display/DisplayObject.h"

namespace stagekit::geom {

// owner_ is dereferenced on every call, so it must be non-null and outlive this view.
ColorTransform Transform::get_colorTransform() const { return owner_->get_colorTransform(); }
ColorTransform Transform::set_colorTransform(const ColorTransform& ct) {
    owner_->set_colorTransform(ct);
    return ct;
}
Matrix Transform::get_matrix() const { return owner_->get_matrix(); }
Matrix Transform::set_matrix(const Matrix& m) {
    owner_->set_matrix(m);
    return m;
}
Matrix Transform::get_concatenatedMatrix() const { return owner_->concatenatedMatrix(); }
ColorTransform Transform::get_concatenatedColorTransform() const {
    return owner_->concatenatedColorTransform();
}

}  // namespace stagekit::geom
