#pragma once
// The platform preloader: loads asset libraries (given as objects, or by
// name from Assets::libraryPaths) and reports progress weighted by the
// entries' sizes (100 for an entry without one).
//
//   app.preloader->onProgress.add([](int loaded, int total) { ... });
//   app.preloader->onComplete.add([] { ... });
//   app.preloader->addLibraryName("default");
//   app.preloader->load();
//
// load() works synchronously: it raises onProgress as each entry is done and
// then onComplete. Completion always comes: a library that cannot be loaded
// (no path, a missing or malformed manifest) is reported through onError and
// on standard error (unless writeLibraryFailures is off), and loading goes
// on with the others; so is each asset that cannot be made, as the load
// passes it, in one line. The one exception
// is a program asked to end while it loads (SIGTERM, SIGINT, the system's
// quit): loading stops after the asset at hand, stopped() turns true, no
// completion comes, and the quit stays queued for the main loop, which then
// ends the program at once.
#include <memory>
#include <string>
#include <vector>

#include "hostkit/app/Event.h"

namespace hostkit::utils {

class AssetLibrary;

class Preloader {
public:
    app::Event<void(int, int)> onProgress;
    app::Event<void()> onComplete;
    app::Event<void(const std::string&)> onError;

    void addLibrary(std::shared_ptr<AssetLibrary> library);
    void addLibraryName(const std::string& name);
    void load();

    bool complete() const { return complete_; }
    bool stopped() const { return stopped_; }
    int bytesLoaded() const { return loaded_; }
    int bytesTotal() const { return total_; }
    // The messages of every failure of the last load.
    const std::vector<std::string>& errors() const { return errors_; }

    // Whether a library named with addLibraryName that cannot be loaded is
    // written to standard error (it is in errors() and raised through
    // onError either way). A program that ends on such a failure with a
    // message of its own turns this off, so that the reason is written once.
    bool writeLibraryFailures = true;

private:
    void fail(const std::string& message, bool write = true);

    std::vector<std::shared_ptr<AssetLibrary>> libraries_;
    std::vector<std::string> names_;
    std::vector<std::string> errors_;
    bool loading_ = false;
    bool complete_ = false;
    bool stopped_ = false;
    int loaded_ = 0;
    int total_ = 0;
};

}  // namespace hostkit::utils
