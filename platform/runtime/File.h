#pragma once
// Whole-file reads and writes of texts, and the few file-system steps around
// them. Failures throw runtime::Exception with the path and the reason; the
// paths in its text are quoted as a line shows them (runtime::shown: escaped,
// and cut when long), since the text ends up on standard error.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Exception.h"

namespace runtime::File {

// True for an existing regular file (or a link to one).
bool exists(const std::string& path);
bool isDirectory(const std::string& path);
// True when anything is at the path (links followed): a file, a folder, a
// device, or links that cannot be followed to their end (a loop). A link to
// nothing is not.
bool present(const std::string& path);
// Which file stands at a path and what state it is in, as the system tells:
// its device and inode, size and modification time. A file replaced whole
// (a rename over it) is another inode; one written in place has another
// size or time; so a stamp taken at a read or a write, compared with one
// taken later, says whether someone has changed the file since.
struct Stamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
};
// The stamp of what is at the path now, links followed to their end;
// nothing when nothing is there (or links lead to nothing).
std::optional<Stamp> stampOf(const std::string& path);

// The whole file. Only a regular file (or a link to one) is read: a folder,
// a device or a pipe is refused without waiting on it. Throws when it cannot
// be read or is larger than maxBytes; the size is checked before anything is
// read, and again while reading (a file that grows meanwhile). `stamp`, when
// given, is set to the stamp of the file read (at the end of its links), as
// it was when the read was done.
std::string readText(const std::string& path, std::size_t maxBytes, Stamp* stamp = nullptr);
std::vector<std::uint8_t> readBytes(const std::string& path, std::size_t maxBytes);
// The reason in the text of a failure of the functions here, without the
// step and the path (given as it was passed): "Cannot open a/b.png: No such
// file or directory" gives "No such file or directory" (a text of another
// form comes back whole).
std::string reason(const std::string& errorText, const std::string& path);
// Replaces the file's content so that a crash at any moment leaves either the
// old content or the new one, never a part: the text goes to a temporary file
// beside it, which is flushed to disk and then renamed over the file. The
// temporary file's name (<file>.<pid>-<n>.tmp, n random for each process) is
// one no other writer uses, so writers in two processes never meet in it, and
// a failed write leaves nothing that a later one trips over. The writer holds
// a lock on its temporary file until the rename (an open file description
// lock, which holds across processes and pid namespaces and ends when the
// writer dies); a later write deletes every temporary file of the same file
// whose lock it can take, the leftovers of killed writers, and never one that
// a live writer holds.
//
// A path that is a symbolic link is written at the link's final target (a
// chain of links followed, a relative target read from the folder of the
// link that holds it), and the links stay: the temporary file is made, locked
// and renamed beside the target, where the leftovers are cleaned up too. A
// missing target is made when its folder exists. Nothing is written, made or
// replaced when the links end at a folder, a device or a pipe, in a folder
// that does not exist, or never end (a loop, or a chain of more than 40).
//
// Gives the file written: where the links led (the path itself when it is
// no link) and its stamp once in place.
//
// Throws WriteError.
struct Written {
    std::string target;
    Stamp stamp;
};
Written writeTextDurably(const std::string& path, std::string_view text);

// The failure of writeTextDurably: the text names the step and the file
// ("Cannot write a/b.sol.12-3.tmp: No space left on device"), reason() only
// why: the system's text for the error of the step that failed, or why the
// links at the path were not followed. target() is the file the write would
// have replaced, where the links at the path lead (the path itself when it
// is no link), or empty when the links were not followed to it.
class WriteError : public Exception {
public:
    WriteError(std::string text, std::string reason)
        : Exception(std::move(text)), reason_(std::move(reason)) {}
    const std::string& reason() const { return reason_; }
    const std::string& target() const { return target_; }
    void setTarget(std::string target) { target_ = std::move(target); }

private:
    std::string reason_;
    std::string target_;
};
// Deletes the file; a missing file is not an error. Through symbolic links
// it deletes the file they lead to and keeps the links.
void remove(const std::string& path);
// Creates the directory with every missing parent.
void createDirectories(const std::string& path);

}  // namespace runtime::File
