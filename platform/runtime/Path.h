#pragma once
// Path texts, handled as texts (nothing here touches the file system).
#include <string>
#include <string_view>

namespace runtime::Path {

// The path cleaned: backslashes become "/"; "." segments are dropped; ".."
// removes the segment kept before it unless there is none or that one is
// ".." (then it stays); an empty segment stays unless nothing was kept yet
// and the path does not start with "/"; runs of "/" become one "/", except
// that a "/" right after ":" is kept on its own before the run is counted
// ("http://x" stays); no "/" is left at the end.
std::string normalize(std::string_view path);
// Everything before the last "/" ("" when there is none).
std::string directory(std::string_view path);
// True when the path, with "\" read as "/", has a ".." segment.
bool hasParentSegment(std::string_view path);

}  // namespace runtime::Path
