#pragma once
// The list of cameras the game renders: it puts each camera's display node
// into the game's display tree, numbers the cameras, keeps the default draw
// targets and sets the background colour of all cameras at once.
#include <memory>
#include <vector>

#include "orb/OrbBasic.h"
#include "orb/OrbClass.h"
#include "orb/util/OrbSignal1.h"

namespace orb::system::frontEnds {

class CameraFrontEnd {
    ORB_CLASS(CameraFrontEnd, void)

    using CameraSignal = util::OrbSignal1<std::shared_ptr<OrbCamera>>;

    void construct();

    // Appends the camera (and to the default targets when defaultDrawTarget).
    template <class T>
    std::shared_ptr<T> add(const std::shared_ptr<T>& camera, bool defaultDrawTarget = true) {
        addCamera(camera, defaultDrawTarget);
        return camera;
    }
    void remove(const std::shared_ptr<OrbCamera>& camera, bool destroy = true);
    // Destroys every camera; then adds the given one, or a new camera of the
    // game's size, as the main camera with ID 0.
    void reset(std::shared_ptr<OrbCamera> newCamera = nullptr);
    // The main camera's background, opaque black without one.
    int get_bgColor() const;
    // Sets every camera's background.
    int set_bgColor(int color);
    // Tells every camera that the window was resized.
    void resize();

    OrbCameraList list;
    // One array for the front end's life; OrbCamera::_defaultCameras refers to it.
    OrbCameraListRef defaults;
    std::shared_ptr<CameraSignal> cameraAdded;
    std::shared_ptr<CameraSignal> cameraRemoved;
    std::shared_ptr<CameraSignal> cameraResized;
    bool useBufferLocking = false;

private:
    void addCamera(const std::shared_ptr<OrbCamera>& camera, bool defaultDrawTarget);
};

}  // namespace orb::system::frontEnds
