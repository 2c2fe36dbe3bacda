#pragma once
// Whole-file reads and writes of texts, and the few file-system steps around
// them. Failures throw runtime::Exception with the path and the reason.
#include <cstddef>
#include <string>
#include <string_view>

namespace runtime::File {

// True for an existing regular file (or a link to one).
bool exists(const std::string& path);
bool isDirectory(const std::string& path);
// The whole file. Throws when it cannot be read or is larger than maxBytes.
std::string readText(const std::string& path, std::size_t maxBytes);
// Replaces the file's content so that a crash at any moment leaves either the
// old content or the new one, never a part: the text goes to a temporary file
// beside it, which is flushed to disk and then renamed over the file.
void writeTextDurably(const std::string& path, std::string_view text);
// Deletes the file; a missing file is not an error.
void remove(const std::string& path);
// Creates the directory with every missing parent.
void createDirectories(const std::string& path);

}  // namespace runtime::File
