#pragma once
// What the application's loader knows about loading: bytes loaded and total.
// One instance for the application, fed by the preloader driver.
#include <memory>

#include "stagekit/events/EventDispatcher.h"

namespace stagekit::display {

class LoaderInfo : public events::EventDispatcher {
public:
    int bytesLoaded = 0;
    int bytesTotal = 0;
    // Where uncaught errors would be reported; nothing raises them, so
    // errors reach the main loop's handler.
    std::shared_ptr<events::EventDispatcher> uncaughtErrorEvents =
        std::make_shared<events::EventDispatcher>();

    static const std::shared_ptr<LoaderInfo>& application();
};

}  // namespace stagekit::display
