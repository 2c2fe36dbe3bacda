#pragma once
// Paths of the project's own files, for tests and benchmarks that read them.
// The project's folder is wherever it was checked out, so its name is known
// only when the build is configured. These functions join it to a path at run
// time, in a file of their own: a path built inline from that name and other
// literals lets gcc 12 see the whole length, and for some lengths (a folder
// name longer than the 15 characters a std::string holds within itself) it
// reports an out-of-bounds copy inside std::string that cannot happen. A
// build in one folder would then warn where a build in another does not.
#include <string>
#include <string_view>

namespace orbtest {

// The project's folder, and `relative` below it ("assets/images/velora.png").
const std::string& sourceDir();
std::string sourcePath(std::string_view relative);

// The project's tools folder, and `relative` below it.
std::string toolPath(std::string_view relative);

// A path named when the build was configured (a program the build makes, say)
// as a string whose length the compiler does not see, to be joined with
// other text.
std::string builtPath(const char* path);

}  // namespace orbtest
