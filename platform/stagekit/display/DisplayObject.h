#pragma once
// The base of everything on the display list: position, scale, rotation,
// alpha, visibility, colour transform and scroll rectangle, its place in the
// tree (parent, stage) and its bounds.
//
// Subclasses with content of their own (shapes, bitmaps, text fields) report
// it through the virtual hooks at the end: bounds, hit test, a version that
// changes when the content does, and drawing with a Painter. Renderers use the
// hooks for any class they do not know.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stagekit/display/BlendMode.h"
#include "stagekit/events/EventDispatcher.h"
#include "stagekit/geom/ColorTransform.h"
#include "stagekit/geom/Matrix.h"
#include "stagekit/geom/Point.h"
#include "stagekit/geom/Rectangle.h"
#include "stagekit/geom/Transform.h"

namespace stagekit::filters {
class BitmapFilter;
}

namespace native::cairo {
class Painter;
}

namespace stagekit::display {

using Painter = native::cairo::Painter;

class DisplayObjectContainer;
class LoaderInfo;
class Stage;

class DisplayObject : public events::EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    double get_x() const { return x_; }
    double set_x(double v);
    double get_y() const { return y_; }
    double set_y(double v);
    double get_scaleX() const { return scaleX_; }
    double set_scaleX(double v);
    double get_scaleY() const { return scaleY_; }
    double set_scaleY(double v);
    // Degrees, clockwise on screen; kept in -180..180.
    double get_rotation() const { return rotation_; }
    double set_rotation(double v);
    // Kept within 0..1 at every assignment (NaN gives 0).
    double get_alpha() const { return alpha_; }
    double set_alpha(double v);
    bool get_visible() const { return visible_; }
    bool set_visible(bool v);
    const std::string& get_name() const { return name_; }
    std::string set_name(const std::string& v);

    // Bounds in the parent's coordinates. Setting scales the object so that
    // its bounds get that size (no effect on an object without content).
    double get_width() const;
    double set_width(double v);
    double get_height() const;
    double set_height(double v);

    // Reading gives a copy; changes reach the object only when assigned back.
    // The content is clipped to the rectangle (in local coordinates) and
    // shifted by (-x, -y).
    std::optional<geom::Rectangle> get_scrollRect() const { return scrollRect_; }
    std::optional<geom::Rectangle> set_scrollRect(const std::optional<geom::Rectangle>& r);

    geom::Transform get_transform() { return geom::Transform(this); }
    geom::ColorTransform get_colorTransform() const { return colorTransform_; }
    void set_colorTransform(const geom::ColorTransform& ct);
    // The local transform (scale, rotation, then position).
    geom::Matrix get_matrix() const;
    void set_matrix(const geom::Matrix& m);

    // Only no filters or an empty list are supported; a non-empty list is
    // refused with an error rather than silently not drawn.
    using FilterList = std::vector<std::shared_ptr<filters::BitmapFilter>>;
    std::optional<FilterList> get_filters() const { return filters_; }
    std::optional<FilterList> set_filters(const std::optional<FilterList>& f);

    OptBlendMode get_blendMode() const { return blendMode_; }
    OptBlendMode set_blendMode(OptBlendMode m);
    bool cacheAsBitmap = false;

    DisplayObjectContainer* get_parent() const { return parent_; }
    Stage* get_stage() const { return stage_; }
    // The pointer position in this object's coordinates.
    double get_mouseX() const;
    double get_mouseY() const;
    std::shared_ptr<LoaderInfo> get_loaderInfo() const;

    // Local, parent and stage coordinates.
    geom::Point localToGlobal(const geom::Point& p) const;
    geom::Point globalToLocal(const geom::Point& p) const;
    // Local coordinates → stage, through every ancestor (scroll rects included).
    geom::Matrix concatenatedMatrix() const;
    // The product of the colour transforms and alphas down to this object.
    geom::ColorTransform concatenatedColorTransform() const;
    // Bounds in the coordinates of targetSpace (null: this object's own).
    geom::Rectangle getBounds(const DisplayObject* targetSpace) const;
    geom::Rectangle getRect(const DisplayObject* targetSpace) const { return getBounds(targetSpace); }
    // A stage point against the bounds, or against the content (shapeFlag).
    bool hitTestPoint(double x, double y, bool shapeFlag = false) const;
    bool hitTestObject(const DisplayObject& other) const;

    // True when it and every ancestor are visible.
    bool isShownInTree() const;

    // --- content hooks ---------------------------------------------------
    // The bounds of this object's own content (children excluded), in local
    // coordinates; false when it has none.
    virtual bool getContentBounds(geom::Rectangle& out) const;
    // What drawContent may paint, in local coordinates: the content's bounds,
    // unless the content draws past them (a text field's accents above its
    // box). A renderer that paints the content apart sizes the paint by it.
    virtual bool getPaintBounds(geom::Rectangle& out) const { return getContentBounds(out); }
    // Whether a local point lies on the content (shape, not just bounds).
    virtual bool hitTestContent(double localX, double localY) const;
    // Draws the content with the painter: its matrix maps local coordinates
    // to the target; colours are to pass through ct (which also carries the
    // concatenated alpha as its alpha multiplier).
    virtual void drawContent(Painter& painter, const geom::ColorTransform& ct);
    // Changes whenever what drawContent draws changes (a cache key).
    virtual std::uint64_t contentVersion() const { return 0; }

    // Changes whenever position, scale, alpha, visibility, colour transform
    // or scroll rectangle change (renderers may cache on it).
    std::uint64_t displayVersion() const { return displayVersion_; }

    events::EventDispatcher* eventParent() const override;

    // Bounds including the children, in local coordinates (no scroll clip).
    virtual bool getLocalBounds(geom::Rectangle& out) const;

protected:
    friend class DisplayObjectContainer;
    friend class Stage;
    void touchDisplay() { ++displayVersion_; }
    // Sets the stage pointer of this object (and children, in containers).
    virtual void setStageRecursive(Stage* stage);
    virtual void collectSubtree(std::vector<std::shared_ptr<DisplayObject>>& out);

private:
    void updateMatrixCache() const;

    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    std::string name_;
    std::optional<geom::Rectangle> scrollRect_;
    geom::ColorTransform colorTransform_;
    std::optional<FilterList> filters_;
    OptBlendMode blendMode_;
    DisplayObjectContainer* parent_ = nullptr;
    Stage* stage_ = nullptr;
    std::uint64_t displayVersion_ = 0;
    mutable double cachedRotation_ = 0, cachedCos_ = 1, cachedSin_ = 0;
};

}  // namespace stagekit::display
