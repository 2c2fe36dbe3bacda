#include "orb/OrbCamera.h"

#include "orb/OrbG.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Construct.h"
#include "runtime/Type.h"

namespace orb {

using math::OrbPoint;

double OrbCamera::defaultZoom = 1;
OrbCameraListRef OrbCamera::_defaultCameras;

namespace {
double modeScaleX() { return OrbG::scaleMode ? OrbG::scaleMode->scale->x : 1; }
double modeScaleY() { return OrbG::scaleMode ? OrbG::scaleMode->scale->y : 1; }
}  // namespace

std::shared_ptr<OrbCamera> OrbCamera::create(int x, int y, int width, int height, double zoom) {
    return runtime::make<OrbCamera>(x, y, width, height, zoom);
}

void OrbCamera::construct(int x_, int y_, int width_, int height_, double zoom_) {
    scroll = OrbPoint::get(0, 0);
    OrbBasic::construct();
    x = x_;
    y = y_;
    set_width(width_ > 0 ? width_ : OrbG::width);
    set_height(height_ > 0 ? height_ : OrbG::height);
    pixelPerfectRender = OrbG::renderBlit;
    set_color(static_cast<int>(0xFFFFFFFFu));
    initialZoom = zoom_ == 0 ? defaultZoom : zoom_;
    zoom = initialZoom;
    setScale(zoom, zoom);
    bgColor = OrbG::cameras ? OrbG::cameras->get_bgColor() : static_cast<int>(0xFF000000u);
}

void OrbCamera::destroy() {
    detach();
    scroll = util::OrbDestroyUtil::put(scroll);
    OrbBasic::destroy();
}

void OrbCamera::update(double) {}

bool OrbCamera::set_visible(bool value) { return visible = value; }

double OrbCamera::set_x(double value) { return x = value; }
double OrbCamera::set_y(double value) { return y = value; }

int OrbCamera::set_width(int value) {
    if (value > 0 && value != width) {
        width = value;
        viewMarginX = scaleX != 0 ? (scaleX - initialZoom) * (width * 0.5) / scaleX : 0;
        if (OrbG::cameras) OrbG::cameras->cameraResized->dispatch(self<OrbCamera>());
    }
    return value;
}

int OrbCamera::set_height(int value) {
    if (value > 0 && value != height) {
        height = value;
        viewMarginY = scaleY != 0 ? (scaleY - initialZoom) * (height * 0.5) / scaleY : 0;
        if (OrbG::cameras) OrbG::cameras->cameraResized->dispatch(self<OrbCamera>());
    }
    return value;
}

double OrbCamera::set_zoom(double value) {
    zoom = value == 0 ? defaultZoom : value;
    setScale(zoom, zoom);
    return zoom;
}

int OrbCamera::set_color(int value) { return color = value; }

void OrbCamera::setScale(double sx, double sy) {
    scaleX = sx;
    scaleY = sy;
    totalScaleX = scaleX * modeScaleX();
    totalScaleY = scaleY * modeScaleY();
    viewMarginX = width * 0.5 * (scaleX - initialZoom) / scaleX;
    viewMarginY = height * 0.5 * (scaleY - initialZoom) / scaleY;
    if (OrbG::cameras) OrbG::cameras->cameraResized->dispatch(self<OrbCamera>());
}

void OrbCamera::onResize() { setScale(scaleX, scaleY); }

void OrbCamera::checkResize() {}
void OrbCamera::fill(int, bool, double) {}
void OrbCamera::drawFX() {}
void OrbCamera::clearDrawStack() {}
void OrbCamera::render() {}
void OrbCamera::attachTo(OrbGame*) {}
void OrbCamera::detach() {}

namespace {
const auto reg = runtime::Type::define<OrbCamera>("orb.OrbCamera")
                     .super<OrbBasic>()
                     .factory([] { return OrbCamera::create(); })
                     .property("x", &OrbCamera::x, &OrbCamera::set_x)
                     .property("y", &OrbCamera::y, &OrbCamera::set_y)
                     .property("width", &OrbCamera::width, &OrbCamera::set_width)
                     .property("height", &OrbCamera::height, &OrbCamera::set_height)
                     .property("zoom", &OrbCamera::zoom, &OrbCamera::set_zoom)
                     .field("bgColor", &OrbCamera::bgColor);
}

}  // namespace orb
