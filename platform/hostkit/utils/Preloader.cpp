/*
 * Runs a synchronous load of queued asset libraries. Named ones are found or loaded through
 * Assets, then each library not yet loaded is loaded in turn, with progress added up across
 * libraries and raised through onProgress. Library failures and the single-asset faults in each
 * library's errors() go through fail(). A quit request throws Stop out of the library's load,
 * leaving stopped_ set and no completion.
 */
#include "hostkit/utils/Preloader.h"

#include <algorithm>
#include <iostream>
#include <limits>

#include "hostkit/utils/AssetLibrary.h"
#include "hostkit/utils/Assets.h"
#include "native/sdl/Events.h"
#include "runtime/Exception.h"
#include "runtime/Shown.h"

namespace hostkit::utils {

namespace {
// Fits 64-bit progress into the int counters: 3,000,000,000 becomes 2,147,483,647, and a negative
// value becomes 0.
int clampInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, 0, std::numeric_limits<int>::max()));
}

// Thrown out of a library's load when the program is asked to end.
struct Stop {};
}  // namespace

void Preloader::addLibrary(std::shared_ptr<AssetLibrary> library) {
    if (library) libraries_.push_back(std::move(library));
}

void Preloader::addLibraryName(const std::string& name) { names_.push_back(name); }

void Preloader::fail(const std::string& message, bool write) {
    errors_.push_back(message);
    if (write) std::cerr << runtime::shownLine("Preloader: " + message) << std::endl;
    onError.dispatch(message);
}

void Preloader::load() {
    if (loading_) return;
    loading_ = true;
    complete_ = false;
    stopped_ = false;
    errors_.clear();

    // Libraries first, then names, each in the order they were added.
    std::vector<std::shared_ptr<AssetLibrary>> todo = libraries_;
    for (const std::string& name : names_) {
        try {
            std::shared_ptr<AssetLibrary> lib = Assets::getLibrary(name);
            if (!lib) lib = Assets::loadLibrary(name);
            todo.push_back(lib);
        } catch (const std::exception& e) {
            fail(std::string("the asset library \"") + runtime::shown(name) +
                     "\" could not be loaded: " + e.what(),
                 writeLibraryFailures);
        }
    }

    long long total = 0;
    for (const auto& lib : todo)
        if (!lib->loaded()) total += lib->totalSize();
    total_ = clampInt(total);
    long long before = 0;
    loaded_ = 0;
    for (const auto& lib : todo) {
        if (lib->loaded()) continue;
        // base is the weight of the libraries already passed, so with 300 before, a done of 50
        // reports 350.
        long long base = before;
        // Each asset's failure is reported as the load passes it, so that
        // what went wrong is known even when the load is stopped.
        std::size_t reported = 0;
        // reported indexes this library's first error not yet raised, so each error is raised
        // exactly once.
        auto reportNew = [&] {
            for (; reported < lib->errors().size(); ++reported) fail(lib->errors()[reported]);
        };
        try {
            if (native::sdl::Events::quitPending()) throw Stop{};
            lib->load([&](long long done, long long) {
                reportNew();
                loaded_ = clampInt(base + done);
                onProgress.dispatch(loaded_, total_);
                if (native::sdl::Events::quitPending()) throw Stop{};
            });
        } catch (const Stop&) {
            reportNew();
            std::cerr << "Preloader: loading stopped, the program is asked to end" << std::endl;
            stopped_ = true;
            break;
        } catch (const std::exception& e) {
            fail(std::string("loading the asset library \"") + runtime::shown(lib->name()) +
                 "\" failed: " + e.what());
        }
        reportNew();
        // A failed library still adds its full size, so loaded_ reaches total_ despite failures.
        before += lib->totalSize();
        loaded_ = clampInt(before);
    }
    // Cleared even when stopped, so a later load sees only newly added libraries.
    libraries_.clear();
    names_.clear();
    loading_ = false;
    if (stopped_) return;
    complete_ = true;
    onComplete.dispatch();
}

}  // namespace hostkit::utils
