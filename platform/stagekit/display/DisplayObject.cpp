/*
 * Keeps a display object's local transform, alpha, visibility, colour transform and scroll
 * rectangle, and derives everything from them: its matrix, the stage-space matrix and colour
 * transform found by walking up the parent chain, its bounds and size, and hit tests. Every setter
 * whose change affects drawing bumps displayVersion through touchDisplay, so renderers can cache
 * on it. Content subclasses plug in through the virtual hooks, whose empty defaults are here.
 */
#include "stagekit/display/DisplayObject.h"

#include <cmath>

#include "runtime/Exception.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/DisplayObjectContainer.h"
#include "stagekit/display/LoaderInfo.h"
#include "stagekit/display/Stage.h"
#include "stagekit/filters/BitmapFilter.h"

namespace stagekit::display {

// Exposes these getter/setter pairs to the runtime under the listed property names.
RUNTIME_REGISTRATION(stagekit_display_DisplayObject) {
    runtime::Type::define<DisplayObject>("stagekit.display.DisplayObject")
        .property("x", &DisplayObject::get_x, &DisplayObject::set_x)
        .property("y", &DisplayObject::get_y, &DisplayObject::set_y)
        .property("scaleX", &DisplayObject::get_scaleX, &DisplayObject::set_scaleX)
        .property("scaleY", &DisplayObject::get_scaleY, &DisplayObject::set_scaleY)
        .property("rotation", &DisplayObject::get_rotation, &DisplayObject::set_rotation)
        .property("alpha", &DisplayObject::get_alpha, &DisplayObject::set_alpha)
        .property("visible", &DisplayObject::get_visible, &DisplayObject::set_visible)
        .property("width", &DisplayObject::get_width, &DisplayObject::set_width)
        .property("height", &DisplayObject::get_height, &DisplayObject::set_height)
        .property("name", &DisplayObject::get_name, &DisplayObject::set_name);
}

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

double DisplayObject::set_x(double v) {
    // The version is bumped only on a real change, so assigning the same value leaves caches
    // valid; each setter returns the value it was given.
    if (x_ != v) {
        x_ = v;
        touchDisplay();
    }
    return v;
}
double DisplayObject::set_y(double v) {
    if (y_ != v) {
        y_ = v;
        touchDisplay();
    }
    return v;
}
double DisplayObject::set_scaleX(double v) {
    if (scaleX_ != v) {
        scaleX_ = v;
        touchDisplay();
    }
    return v;
}
double DisplayObject::set_scaleY(double v) {
    if (scaleY_ != v) {
        scaleY_ = v;
        touchDisplay();
    }
    return v;
}
double DisplayObject::set_rotation(double v) {
    // NaN and infinities skip the wrap and are stored as they are.
    if (std::isfinite(v)) {
        // fmod keeps the sign, so 270 gives 270 and then -90, and -190 becomes 170; 540 gives 180,
        // which stays 180 since only values above 180 are shifted.
        v = std::fmod(v, 360.0);
        if (v > 180)
            v -= 360;
        else if (v < -180)
            v += 360;
    }
    if (rotation_ != v) {
        rotation_ = v;
        touchDisplay();
    }
    return v;
}
double DisplayObject::set_alpha(double v) {
    // Written as !(v > 0) so that NaN, which fails every comparison, is also clamped to 0 along
    // with negatives.
    if (!(v > 0)) v = 0;  // NaN too
    if (v > 1) v = 1;
    if (alpha_ != v) {
        alpha_ = v;
        touchDisplay();
    }
    return v;
}
bool DisplayObject::set_visible(bool v) {
    if (visible_ != v) {
        visible_ = v;
        touchDisplay();
    }
    return v;
}
std::string DisplayObject::set_name(const std::string& v) { return name_ = v; }

std::optional<geom::Rectangle> DisplayObject::set_scrollRect(const std::optional<geom::Rectangle>& r) {
    scrollRect_ = r;
    touchDisplay();
    return r;
}

void DisplayObject::set_colorTransform(const geom::ColorTransform& ct) {
    colorTransform_ = ct;
    touchDisplay();
}

std::optional<DisplayObject::FilterList> DisplayObject::set_filters(const std::optional<FilterList>& f) {
    if (f && !f->empty()) throw runtime::Exception("Display filters are not supported");
    filters_ = f;
    return f;
}

OptBlendMode DisplayObject::set_blendMode(OptBlendMode m) {
    blendMode_ = m;
    touchDisplay();
    return m;
}

void DisplayObject::updateMatrixCache() const {
    // Recomputes the sine and cosine only when rotation changed since the last call; the initial
    // cache (0, cos 1, sin 0) already matches rotation 0.
    if (cachedRotation_ != rotation_) {
        cachedRotation_ = rotation_;
        double rad = rotation_ * M_PI / 180.0;
        // Exact values at the quarter turns keep bitmaps on whole pixels.
        if (rotation_ == 90) {
            cachedCos_ = 0;
            cachedSin_ = 1;
        } else if (rotation_ == -90) {
            cachedCos_ = 0;
            cachedSin_ = -1;
        } else if (rotation_ == 180 || rotation_ == -180) {
            cachedCos_ = -1;
            cachedSin_ = 0;
        } else {
            cachedCos_ = std::cos(rad);
            cachedSin_ = std::sin(rad);
        }
    }
}

geom::Matrix DisplayObject::get_matrix() const {
    // No rotation means a pure scale and translate, so the trig cache is skipped.
    if (rotation_ == 0) return {scaleX_, 0, 0, scaleY_, x_, y_};
    updateMatrixCache();
    // Scale is applied first, then rotation; for rotation 90, scaleX 2 and scaleY 1 this gives
    // a=0, b=2, c=-1, d=0.
    return {cachedCos_ * scaleX_, cachedSin_ * scaleX_, -cachedSin_ * scaleY_, cachedCos_ * scaleY_, x_, y_};
}

void DisplayObject::set_matrix(const geom::Matrix& m) {
    x_ = m.tx;
    y_ = m.ty;
    // Splits the matrix back into the stored fields: the scales are the lengths of the two column
    // vectors.
    scaleX_ = std::sqrt(m.a * m.a + m.b * m.b);
    scaleY_ = std::sqrt(m.c * m.c + m.d * m.d);
    // A negative determinant means a mirror, carried as a negative scaleY; (-1, 0, 0, 1) gives
    // scaleX 1, scaleY -1 and rotation atan2(0, -1) = 180.
    if (m.a * m.d - m.b * m.c < 0) scaleY_ = -scaleY_;
    double rot = std::atan2(m.b, m.a) * 180.0 / M_PI;
    // The trig cache is left to notice the new rotation on the next get_matrix.
    rotation_ = rot;
    touchDisplay();
}

events::EventDispatcher* DisplayObject::eventParent() const { return parent_; }

// Maps local coordinates into the parent's, with the scroll rectangle's shift.
static geom::Matrix toParent(const DisplayObject& o) {
    geom::Matrix m = o.get_matrix();
    if (auto sr = o.get_scrollRect()) {
        // The content is shifted by the scroll origin before the local transform, so the
        // rectangle's top-left lands on the object's position.
        geom::Matrix shift(1, 0, 0, 1, -sr->x, -sr->y);
        shift.concat(m);
        return shift;
    }
    return m;
}

geom::Matrix DisplayObject::concatenatedMatrix() const {
    geom::Matrix m = toParent(*this);
    // Each ancestor's transform is appended after the one below it, ending in stage coordinates.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m.concat(toParent(*p));
    return m;
}

geom::ColorTransform DisplayObject::concatenatedColorTransform() const {
    geom::ColorTransform ct = colorTransform_;
    // The object's alpha is folded into the alpha multiplier at every level, so a single transform
    // carries both.
    ct.alphaMultiplier *= alpha_;
    for (const DisplayObject* p = parent_; p; p = p->parent_) {
        geom::ColorTransform pc = p->colorTransform_;
        pc.alphaMultiplier *= p->alpha_;
        // The ancestor's transform wraps the accumulated one below it, so the result is root
        // first, this object last.
        pc.concat(ct);
        ct = pc;
    }
    return ct;
}

geom::Point DisplayObject::localToGlobal(const geom::Point& p) const {
    return concatenatedMatrix().transformPoint(p);
}

geom::Point DisplayObject::globalToLocal(const geom::Point& p) const {
    geom::Matrix m = concatenatedMatrix();
    m.invert();
    return m.transformPoint(p);
}

double DisplayObject::get_mouseX() const {
    // Off the stage the current stage is used instead; with no stage at all the result is 0.
    Stage* s = stage_ ? stage_ : Stage::current().get();
    if (!s) return 0;
    return globalToLocal({s->pointerX(), s->pointerY()}).x;
}

double DisplayObject::get_mouseY() const {
    Stage* s = stage_ ? stage_ : Stage::current().get();
    if (!s) return 0;
    return globalToLocal({s->pointerX(), s->pointerY()}).y;
}

std::shared_ptr<LoaderInfo> DisplayObject::get_loaderInfo() const { return LoaderInfo::application(); }

bool DisplayObject::getContentBounds(geom::Rectangle&) const { return false; }
bool DisplayObject::hitTestContent(double, double) const { return false; }
void DisplayObject::drawContent(Painter&, const geom::ColorTransform&) {}

bool DisplayObject::getLocalBounds(geom::Rectangle& out) const { return getContentBounds(out); }

geom::Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    geom::Rectangle local;
    // Without content the local bounds are an empty rectangle at the origin.
    if (!getLocalBounds(local)) local = {};
    if (scrollRect_)
        local = geom::Rectangle(scrollRect_->x, scrollRect_->y, scrollRect_->width, scrollRect_->height);
    if (targetSpace == this) return local;
    // With a null targetSpace the result stays in stage coordinates; otherwise it is mapped on
    // into targetSpace through that object's inverted stage matrix.
    geom::Matrix m = concatenatedMatrix();
    if (targetSpace) {
        geom::Matrix inv = targetSpace->concatenatedMatrix();
        inv.invert();
        m.concat(inv);
    }
    if (scrollRect_) {
        // The matrix includes the shift; the clip is in content coordinates.
        return m.transformRect(local);
    }
    return m.transformRect(local);
}

static double boundsSize(const DisplayObject& o, bool horizontal) {
    geom::Rectangle local;
    if (!o.getLocalBounds(local)) return 0;
    // Here the scroll rectangle is placed at the origin, because get_matrix carries no scroll
    // shift.
    if (auto sr = o.get_scrollRect()) local = geom::Rectangle(0, 0, sr->width, sr->height);
    geom::Matrix m = o.get_matrix();
    geom::Rectangle r = m.transformRect(local);
    return horizontal ? r.width : r.height;
}

double DisplayObject::get_width() const { return boundsSize(*this, true); }
double DisplayObject::get_height() const { return boundsSize(*this, false); }

double DisplayObject::set_width(double v) {
    geom::Rectangle local;
    // Objects without content, or with zero-width content, ignore the assignment.
    if (!getLocalBounds(local) || local.width == 0) return v;
    double cur = get_width();
    // Rescales in proportion to the current size: width 50 at scaleX 1 set to 100 gives scaleX 2.
    // At zero current width the scale is rebuilt from the local width.
    if (cur != 0)
        set_scaleX(scaleX_ * v / cur);
    else
        set_scaleX(v / local.width);
    return v;
}

double DisplayObject::set_height(double v) {
    geom::Rectangle local;
    if (!getLocalBounds(local) || local.height == 0) return v;
    double cur = get_height();
    if (cur != 0)
        set_scaleY(scaleY_ * v / cur);
    else
        set_scaleY(v / local.height);
    return v;
}

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
    // Without shapeFlag only the stage-space bounds are tested.
    if (!shapeFlag) return getBounds(nullptr).contains(x, y);
    geom::Matrix m = concatenatedMatrix();
    m.invert();
    geom::Point p = m.transformPoint({x, y});
    // A point outside the scroll rectangle misses the content and all the children.
    if (scrollRect_ && !scrollRect_->contains(p.x, p.y)) return false;
    if (hitTestContent(p.x, p.y)) return true;
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(this)) {
        // Each visible child is tested with the same stage point, recursing through its own
        // transform.
        for (auto& ch : c->children())
            if (ch->visible_ && ch->hitTestPoint(x, y, true)) return true;
    }
    return false;
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    return getBounds(nullptr).intersects(other.getBounds(nullptr));
}

bool DisplayObject::isShownInTree() const {
    // Stops at the first hidden object on the way up to the root.
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (!o->visible_) return false;
    return true;
}

// Only this object's pointer is set here; containers are the ones that also pass it on to their
// children.
void DisplayObject::setStageRecursive(Stage* stage) { stage_ = stage; }

void DisplayObject::collectSubtree(std::vector<std::shared_ptr<DisplayObject>>& out) {
    // The base contributes only itself to the subtree list.
    out.push_back(std::static_pointer_cast<DisplayObject>(shared_from_this()));
}

}  // namespace stagekit::display
