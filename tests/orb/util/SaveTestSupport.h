#pragma once
// A private per-user data folder and a running application named like the
// game, for the save slot tests; the cache of open save files starts empty.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "hostkit/app/Application.h"
#include "orb/util/OrbSharedObject.h"
#include "tests/support/ScratchDir.h"

namespace orbtest {

namespace fs = std::filesystem;

struct SaveFolder : ::testing::Test {
    fs::path base = scratchDir("orb-save");
    std::unique_ptr<hostkit::app::Application> app;
    std::string oldDataHome;

    void SetUp() override {
        if (const char* h = std::getenv("XDG_DATA_HOME")) oldDataHome = h;
        fs::remove_all(base);
        fs::create_directories(base);
        setenv("XDG_DATA_HOME", base.c_str(), 1);
        app = std::make_unique<hostkit::app::Application>();
        app->meta.set("company", "Tarnwick");
        app->meta.set("file", "VeloraRazizur");
        orb::util::OrbSharedObject::all = nullptr;
    }
    void TearDown() override {
        orb::util::OrbSharedObject::all = nullptr;
        app.reset();
        setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
        fs::remove_all(base);
    }

    // The company folder, where slots without a path are stored.
    fs::path companyFolder() const { return base / "Tarnwick"; }

    static std::string contentOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void writeFile(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // Another program's save: a new file renamed over the old one, as save
    // writers replace a file whole.
    static void replaceFile(const fs::path& p, const std::string& text) {
        const fs::path temp = p.string() + ".other";
        writeFile(temp, text);
        fs::rename(temp, p);
    }
};

}  // namespace orbtest
