#include "hostkit/app/Application.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "hostkit/app/FrameHooks.h"
#include "hostkit/app/Window.h"
#include "hostkit/app/WindowClient.h"
#include "hostkit/system/System.h"
#include "hostkit/utils/Preloader.h"
#include "native/sdl/DisplayLoss.h"
#include "native/sdl/Events.h"
#include "runtime/Clock.h"
#include "runtime/Exception.h"

namespace hostkit::app {

Application* Application::current = nullptr;

namespace {
runtime::Func<void(double)>& waitFunc() {
    static auto* w = new runtime::Func<void(double)>();
    return *w;
}

void realWait(double ms) {
    if (ms <= 0) return;
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

// Frame rates outside this range are held to it (a rate of 0 or NaN would
// stop the loop; one in the thousands would only burn the processor).
constexpr double kMinFrameRate = 0.01;
constexpr double kMaxFrameRate = 1000;
// A frame counts as due this close to its time, so that rounding in the
// clock never turns one wait into two.
constexpr double kSlackMs = 1e-6;
}  // namespace

Application::Application() : preloader(std::make_shared<utils::Preloader>()) {
    current = this;
    native::sdl::DisplayLoss::setExit(kDisplayLostExitCode, &system::System::exitNow);
}

Application::~Application() {
    // What the preloader's listeners hold (the display layer, the stage and
    // its renderer) goes before the window it draws into.
    preloader.reset();
    window.reset();
    if (current == this) current = nullptr;
}

std::shared_ptr<Window> Application::createWindow(const runtime::Dynamic& attributes) {
    if (window && !window->closed()) throw runtime::Exception("Application: the window already exists");
    window = std::make_shared<Window>(this, attributes);
    return window;
}

void Application::setWait(runtime::Func<void(double)> wait) { waitFunc() = std::move(wait); }

double Application::frameRate() const {
    double fps = 60;
    if (window) fps = window->client() ? window->client()->frameRate() : window->get_frameRate();
    if (!(fps >= kMinFrameRate)) fps = kMinFrameRate;
    if (fps > kMaxFrameRate) fps = kMaxFrameRate;
    return fps;
}

double Application::msToNextFrame() const {
    if (!timing_) return 0;
    double ms = lastFrame_ + 1000.0 / frameRate() - runtime::Clock::nowMs();
    return ms > 0 ? ms : 0;
}

void Application::pollEvents() {
    native::sdl::Events::poll([this](const native::sdl::WindowEvent& e) {
        if (e.type == native::sdl::WindowEvent::Type::Quit) {
            // Asked by SIGINT or SIGTERM, the loop ends as any quit does and
            // its result is 128 + the signal's number, the status a shell
            // gives a program the signal ended: a script can tell an
            // interrupted run from one that finished.
            quit(e.signal != 0 ? 128 + e.signal : 0);
            return;
        }
        if (window && !window->closed() && e.windowId == window->nativeId()) window->receive(e);
    });
}

void Application::runFrame() {
    ++frames_;
    FrameHooks::runAll();
    if (!window || window->closed()) return;
    if (WindowClient* client = window->client()) {
        client->onFrame(*window);
    } else if (window->background()) {
        window->clear(*window->background());
    }
    if (window->closed()) return;
    // Running behind (the next frame is due already), the GL may still draw
    // this frame while the next one updates: it is shown just before the
    // next frame draws. With time to spare it is shown at once, as always.
    if (msToNextFrame() <= 0)
        window->swapLater();
    else
        window->swap();
}

bool Application::step() {
    pollEvents();
    if (quitRequested_ || !window || window->closed()) return false;
    double now = runtime::Clock::nowMs();
    double period = 1000.0 / frameRate();
    if (!timing_) {
        // The first frame is due at once.
        timing_ = true;
        lastFrame_ = now - period;
    }
    if (now - lastFrame_ + kSlackMs < period) {
        // Nothing more to do before the next frame: the last one shows now.
        window->showPending();
        return false;
    }
    lastFrame_ += period;
    // After a stall of more than a frame, start counting afresh instead of
    // running the missed frames back to back.
    if (now - lastFrame_ >= period) lastFrame_ = now;
    runFrame();
    return true;
}

int Application::runFrames(int n) {
    int ran = 0;
    running_ = true;
    while (ran < n && !quitRequested_ && window && !window->closed()) {
        if (step()) {
            ++ran;
            continue;
        }
        if (quitRequested_ || !window || window->closed()) break;
        double ms = msToNextFrame();
        if (auto& w = waitFunc()) {
            w(ms);
        } else {
            realWait(ms);
        }
    }
    if (window) window->showPending();
    running_ = false;
    return ran;
}

int Application::exec() {
    quitRequested_ = false;
    result_ = 0;
    running_ = true;
    while (!quitRequested_ && window && !window->closed()) {
        if (step()) continue;
        if (quitRequested_ || !window || window->closed()) break;
        double ms = msToNextFrame();
        if (auto& w = waitFunc()) {
            w(ms);
        } else {
            realWait(ms);
        }
    }
    if (window) window->showPending();
    running_ = false;
    quitRequested_ = false;
    return result_;
}

void Application::quit(int code) {
    result_ = code;
    quitRequested_ = true;
}

}  // namespace hostkit::app
