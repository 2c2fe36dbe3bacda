/*
 * Joins the build-configured ORB_SOURCE_DIR to relative paths at run time, in its own file, so the
 * compiler never sees the joined length.
 */
#include "support/SourcePaths.h"

namespace orbtest {

const std::string& sourceDir() {
    // Made once, on the first call.
    static const std::string dir = ORB_SOURCE_DIR;
    return dir;
}

std::string sourcePath(std::string_view relative) {
    std::string path = sourceDir();
    path += '/';
    path += relative;
    return path;
}

std::string toolPath(std::string_view relative) {
    std::string path = sourceDir();
    path += "/tools/";
    path += relative;
    return path;
}

std::string builtPath(const char* path) { return path; }

}  // namespace orbtest
