/*
 * Manages the camera list. addCamera attaches a camera to the game, appends it, numbers it by
 * position and announces it. remove detaches the camera, drops it from both lists, renumbers the
 * rest on batching renderers, moves the main camera elsewhere and announces the removal. reset
 * empties the list and installs one main camera. The default-target list is made once in construct
 * and shared with OrbCamera.
 */
#include "orb/system/frontEnds/CameraFrontEnd.h"

#include <algorithm>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbRenderTarget.h"

namespace orb::system::frontEnds {

void CameraFrontEnd::construct() {
    useBufferLocking = false;
    cameraResized = CameraSignal::make();
    cameraRemoved = CameraSignal::make();
    cameraAdded = CameraSignal::make();
    defaults = std::make_shared<OrbCameraList>();
    list.clear();
    // OrbCamera reads the default cameras through this same list object, which is afterwards only
    // edited in place.
    OrbCamera::_defaultCameras = defaults;
}

void CameraFrontEnd::addCamera(const std::shared_ptr<OrbCamera>& camera, bool defaultDrawTarget) {
    camera->attachTo(OrbG::game);
    list.push_back(camera);
    if (defaultDrawTarget) defaults->push_back(camera);
    // The ID is the camera's index at the time it is added, so the third camera added gets 2.
    camera->ID = static_cast<int>(list.size()) - 1;
    cameraAdded->dispatch(camera);
}

void CameraFrontEnd::remove(const std::shared_ptr<OrbCamera>& cameraRef, bool destroy) {
    // A copy: the caller's reference may be an entry of the list itself.
    const std::shared_ptr<OrbCamera> camera = cameraRef;
    if (!camera) return;
    auto it = std::find(list.begin(), list.end(), camera);
    if (it == list.end()) return;
    camera->detach();
    list.erase(it);
    auto d = std::find(defaults->begin(), defaults->end(), camera);
    if (d != defaults->end()) defaults->erase(d);
    // Where quads are batched the cameras' IDs key the batches: they follow
    // the list.
    if (!OrbRenderTarget::steps().drawsPaintedPixels)
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->ID = static_cast<int>(i);
    // The main camera never stays pointing at a removed camera.
    if (OrbG::camera == camera) OrbG::camera = defaults->empty() ? nullptr : defaults->front();
    if (destroy) camera->destroy();
    // The signal fires after destruction, with the same camera pointer.
    cameraRemoved->dispatch(camera);
}

void CameraFrontEnd::reset(std::shared_ptr<OrbCamera> newCamera) {
    while (!list.empty()) remove(list.front(), true);
    if (!newCamera) newCamera = OrbCamera::make(0, 0, OrbG::width, OrbG::height);
    OrbG::camera = add(newCamera, true);
    newCamera->ID = 0;
    // Points OrbCamera at the defaults list again.
    OrbCamera::_defaultCameras = defaults;
}

int CameraFrontEnd::get_bgColor() const {
    return OrbG::camera ? OrbG::camera->bgColor : static_cast<int>(0xFF000000u);
}

int CameraFrontEnd::set_bgColor(int color) {
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->bgColor = color;
    return color;
}

void CameraFrontEnd::resize() {
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->onResize();
}

}  // namespace orb::system::frontEnds
