#pragma once
// One program per distinct pair of sources, shared by every shader object
// with those sources. A pair that fails to build is remembered too, so it is
// reported once and not recompiled every frame.
#include <memory>
#include <string>
#include <vector>

#include "native/gl/Program.h"

namespace native::gl {

class ProgramCache {
public:
    explicit ProgramCache(GlslDialect dialect) : dialect_(dialect) {}

    // The program, or null when the sources do not build (the error is in
    // lastError() and written once to standard error).
    Program* get(const std::string& vertex, const std::string& fragment);
    const std::string& lastError() const { return lastError_; }
    std::size_t size() const { return entries_.size(); }
    GlslDialect dialect() const { return dialect_; }
    void clear() {
        entries_.clear();
        last_ = nullptr;
    }

private:
    struct Entry {
        std::string vertex, fragment;
        std::shared_ptr<Program> program;
        std::string error;
    };
    GlslDialect dialect_;
    std::vector<std::unique_ptr<Entry>> entries_;
    Entry* last_ = nullptr;
    std::string lastError_;
};

}  // namespace native::gl
