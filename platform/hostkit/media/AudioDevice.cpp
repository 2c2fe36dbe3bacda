/*
 * Forwards output choice, offline rendering and voice limits to native::audio::Engine. It also
 * keeps the main-thread side of playback in one never-destroyed State: the sources that play and a
 * queue of deferred tasks. The first track() or defer() registers poll() as a frame hook, once.
 * Each poll lets the engine poll, then runs the tasks queued so far, then asks each tracked source
 * whether it ended. It untracks a source that did and calls its completion handler.
 */
#include "hostkit/media/AudioDevice.h"

#include <algorithm>
#include <vector>

#include "hostkit/app/FrameHooks.h"
#include "hostkit/media/AudioSource.h"
#include "native/audio/Engine.h"

namespace hostkit::media::AudioDevice {

namespace {

// playing holds shared owners, so a source stays alive while it plays even when nobody else
// references it; hooked keeps the frame hook from being added twice.
struct State {
    std::vector<std::shared_ptr<AudioSource>> playing;
    std::vector<runtime::Func<void()>> tasks;
    bool hooked = false;
};

State& state() {
    // Never destroyed: sources may still be released during static destruction.
    static auto* s = new State();
    return *s;
}

void frameHook() { poll(); }

void hook() {
    State& s = state();
    if (s.hooked) return;
    s.hooked = true;
    hostkit::app::FrameHooks::add(runtime::Func<void()>(&frameHook));
}

native::audio::Output toNative(Output o) {
    switch (o) {
        case Output::OpenAL:
            return native::audio::Output::OpenAL;
        case Output::Silent:
            return native::audio::Output::Silent;
        case Output::Automatic:
            break;
    }
    return native::audio::Output::Automatic;
}

}  // namespace

void select(Output output) { native::audio::Engine::select(toNative(output)); }

Output selected() {
    switch (native::audio::Engine::selected()) {
        case native::audio::Output::OpenAL:
            return Output::OpenAL;
        case native::audio::Output::Silent:
            return Output::Silent;
        case native::audio::Output::Automatic:
            break;
    }
    return Output::Automatic;
}

std::string outputName() { return native::audio::Engine::activeName(); }
std::string lastError() { return native::audio::Engine::lastError(); }
void open() { native::audio::Engine::open(); }
void close() { native::audio::Engine::close(); }
void renderOffline(int rate) { native::audio::Engine::renderOffline(rate); }
std::vector<std::int16_t> render(int frames) { return native::audio::Engine::render(frames); }
void setMaxVoices(int n) { native::audio::Engine::setMaxVoices(n); }
int maxVoices() { return native::audio::Engine::maxVoices(); }
int voicesInUse() { return native::audio::Engine::voicesInUse(); }

void poll() {
    State& s = state();
    native::audio::Engine::poll();

    // The queue is swapped out before running, so a task that calls defer() lands in the fresh
    // queue and waits for the next poll instead of growing the loop it is in.
    if (!s.tasks.empty()) {
        std::vector<runtime::Func<void()>> now;
        now.swap(s.tasks);
        for (auto& task : now) {
            if (task) task();
        }
    }

    // A snapshot: completion handlers may start or stop sources.
    std::vector<std::shared_ptr<AudioSource>> now = s.playing;
    for (const auto& src : now) {
        // A handler run earlier in this loop may have stopped this source; only sources still
        // tracked are updated.
        bool tracked = std::find(s.playing.begin(), s.playing.end(), src) != s.playing.end();
        if (!tracked) continue;
        if (src->update()) {
            untrack(src.get());
            // The handler is moved out and cleared before it runs, so a handler that plays the
            // source again can set a new onComplete without it being overwritten afterwards.
            auto done = std::move(src->onComplete);
            src->onComplete = nullptr;
            if (done) done();
        }
    }
}

void stopAll() {
    // Iterates a copy, because each stop() removes its source from playing.
    std::vector<std::shared_ptr<AudioSource>> now = state().playing;
    for (const auto& src : now) src->stop();
}

void defer(runtime::Func<void()> task) {
    if (!task) return;
    hook();
    state().tasks.push_back(std::move(task));
}

void track(const std::shared_ptr<AudioSource>& source) {
    if (!source) return;
    hook();
    auto& p = state().playing;
    // A restart of a source already tracked keeps a single entry.
    if (std::find(p.begin(), p.end(), source) == p.end()) p.push_back(source);
}

void untrack(const AudioSource* source) {
    auto& p = state().playing;
    p.erase(std::remove_if(p.begin(), p.end(), [source](const auto& s) { return s.get() == source; }),
            p.end());
}

}  // namespace hostkit::media::AudioDevice
