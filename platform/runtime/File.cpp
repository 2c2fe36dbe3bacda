#include "runtime/File.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>
#include <vector>

#include "runtime/Exception.h"
#include "runtime/Shown.h"

namespace runtime::File {

namespace {
[[noreturn]] void fail(const char* what, const std::string& path, int err) {
    throw Exception(std::string(what) + " " + shown(path) + ": " + std::strerror(err));
}

// Flushes a directory's entries (the rename) to disk; best effort.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A failed step of a write: the reason is the system's text for the error.
[[noreturn]] void failWrite(const char* what, const std::string& path, int err) {
    const std::string why = std::strerror(err);
    throw WriteError(std::string(what) + " " + shown(path) + ": " + why, why);
}

// A write refused before any file is made.
[[noreturn]] void refuseWrite(const std::string& path, const std::string& why) {
    throw WriteError("Cannot write " + shown(path) + ": " + why, why);
}

void writeAll(int fd, std::string_view text, const std::string& path) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            failWrite("Cannot write", path, errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

Stamp stampFrom(const struct stat& st) {
    Stamp s;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.size = static_cast<std::int64_t>(st.st_size);
    s.modifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    s.modifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return s;
}
}  // namespace

std::optional<Stamp> stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return stampFrom(st);
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool present(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return true;
    // Links that cannot be followed to their end (round in a loop) are
    // something at the path that a read reports; a link to a file not made
    // yet, or into a folder that does not exist, leads to nothing.
    return errno != ENOENT && errno != ENOTDIR && ::lstat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {
// Reads the whole regular file at `path` into `out` (a std::string or a byte
// vector). O_NONBLOCK keeps the open of a pipe from waiting for a writer; it
// is cleared again before reading.
template <class Buffer>
void readWhole(const std::string& path, std::size_t maxBytes, Buffer& out, Stamp* stamp = nullptr) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) fail("Cannot open", path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        fail("Cannot read", path, err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw Exception("Cannot read " + shown(path) +
                        (S_ISDIR(st.st_mode) ? ": it is a folder, not a file" : ": not a regular file"));
    }
    auto tooLarge = [&] {
        ::close(fd);
        throw Exception("Cannot read " + shown(path) + ": larger than " + std::to_string(maxBytes) +
                        " bytes");
    };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) tooLarge();
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    out.clear();
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            fail("Cannot read", path, err);
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) tooLarge();
        out.insert(out.end(), buf, buf + n);
    }
    // Taken once everything is read, so that a write in place during the
    // read shows in it.
    if (stamp && ::fstat(fd, &st) == 0) *stamp = stampFrom(st);
    ::close(fd);
}
}  // namespace

std::string readText(const std::string& path, std::size_t maxBytes, Stamp* stamp) {
    std::string out;
    readWhole(path, maxBytes, out, stamp);
    return out;
}

std::vector<std::uint8_t> readBytes(const std::string& path, std::size_t maxBytes) {
    std::vector<std::uint8_t> out;
    readWhole(path, maxBytes, out);
    return out;
}

std::string reason(const std::string& errorText, const std::string& path) {
    // Appended: gcc 12 reports a false overflow for " " + shown(path) + ": ".
    std::string marker = shown(path);
    marker.insert(0, 1, ' ');
    marker += ": ";
    const std::size_t at = errorText.find(marker);
    return at == std::string::npos ? errorText : errorText.substr(at + marker.size());
}

namespace {
// A temporary file is named after the file, the writing process and a number:
// <file>.<pid>-<n>.tmp. The numbers of a process start at a random value and
// count up, so a name is never one that another writer uses or left behind,
// not even one of a process with the same id (pid 1 of every container, an id
// used again, another pid namespace on the same folder).
std::uint64_t randomStart() {
    std::uint64_t v = 0;
    if (::getrandom(&v, sizeof v, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof v)) return v;
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return (static_cast<std::uint64_t>(t.tv_sec) << 30) ^ static_cast<std::uint64_t>(t.tv_nsec) ^
           (static_cast<std::uint64_t>(::getpid()) << 48);
}

std::string tempName(const std::string& path) {
    static std::atomic<std::uint64_t> next{randomStart()};
    return path + "." + std::to_string(::getpid()) + "-" + std::to_string(next++) + ".tmp";
}

// True when `entry` (a name in the folder) has the form of a temporary file of
// the file `name`.
bool isTempName(const std::string& name, const std::string& entry) {
    const std::string tail = ".tmp";
    if (entry.size() <= name.size() + 1 + tail.size() || entry.compare(0, name.size(), name) != 0 ||
        entry[name.size()] != '.' || entry.compare(entry.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const char* first = entry.data() + name.size() + 1;
    const char* last = entry.data() + entry.size() - tail.size();
    std::uint64_t pid = 0;
    auto r = std::from_chars(first, last, pid);
    if (r.ec != std::errc() || r.ptr == first || r.ptr == last || *r.ptr != '-' || pid == 0) return false;
    std::uint64_t n = 0;
    auto r2 = std::from_chars(r.ptr + 1, last, n);
    return r2.ec == std::errc() && r2.ptr == last && r2.ptr != r.ptr + 1;
}

// A writer holds a lock on its temporary file from just after making it until
// it has renamed it into place. The lock is an open file description lock:
// it belongs to the open file, not to a process, so it means the same from
// every process and every pid namespace, and the kernel lets it go when the
// writer dies. `exclusive` is the writer's lock (its descriptor is open for
// writing); a clean-up takes a shared one, which no writer's lock lets it
// have. Gives 1 when the lock is taken, 0 when a lock of another open file
// stands in the way, and -1 when it cannot be taken at all (a file system
// without such locks).
int tryLock(int fd, bool exclusive) {
    struct flock l {};
    l.l_type = exclusive ? F_WRLCK : F_RDLCK;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    l.l_len = 0;  // the whole file
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &l) == 0) return 1;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EACCES ? 0 : -1;
    }
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True while the name still leads to the open file `fd`.
bool nameLeadsTo(const std::string& name, int fd) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(name.c_str(), &named) == 0 && sameFile(held, named);
}

// Deletes the temporary files of the file `name` that no writer holds: those
// writers were killed or lost power before their rename, whatever their
// process id says. A temporary file whose writer still writes is kept, since
// its lock stands in the way; so is any file where locks cannot be taken.
void removeLeftovers(const std::string& dir, const std::string& name) {
    std::error_code ec;
    std::filesystem::directory_iterator it(dir.empty() ? "." : dir, ec);
    if (ec) return;
    for (const auto& e : it) {
        if (!isTempName(name, e.path().filename().string())) continue;
        const std::string entry = e.path().string();
        struct stat st {};
        if (::lstat(entry.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const int fd = ::open(entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // Held by this lock, the file can no longer become a writer's: a
        // writer that made it a moment ago finds its lock taken and makes
        // another. The name must still lead to the locked file, or it is no
        // longer this leftover's.
        if (tryLock(fd, false) == 1 && nameLeadsTo(entry, fd)) ::unlink(entry.c_str());
        ::close(fd);
    }
}

// Makes and locks a new temporary file for `path`; gives its descriptor and
// sets `temp` to its name.
int createTemp(const std::string& path, std::string& temp) {
    // O_EXCL never opens a file that is already there. The names cannot
    // collide with another writer's, so the bound only ends a loop on a folder
    // that misbehaves.
    for (int attempt = 0;; ++attempt) {
        temp = tempName(path);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST && attempt < 100) continue;
            failWrite("Cannot create", temp, errno);
        }
        // A clean-up that opened the new file before the lock may have taken
        // it first and deletes it: then this file is left to it and another is
        // made. Without locks in this folder, nothing cleans it up either.
        const int locked = tryLock(fd, true);
        if (locked != 0 && nameLeadsTo(temp, fd)) return fd;
        ::close(fd);
        if (attempt >= 100) failWrite("Cannot lock", temp, locked == 0 ? EAGAIN : ENOENT);
    }
}

// The folder part of a path: "" for a bare name.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The last part of a path, the name in its folder.
std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The text of the symbolic link at `path`; on a failure, empty with its
// error in `err`.
std::string readLink(const std::string& path, std::size_t sizeHint, int& err) {
    std::string buf(sizeHint + 1 < 256 ? 256 : sizeHint + 1, '\0');
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
        if (n < 0) {
            err = errno;
            return {};
        }
        if (static_cast<std::size_t>(n) < buf.size()) {
            buf.resize(static_cast<std::size_t>(n));
            return buf;
        }
        buf.resize(buf.size() * 2);  // the link grew since it was looked at
    }
}

// As many links as the kernel itself follows in one path.
constexpr int kMaxLinks = 40;

// The file that a write of `path` replaces: the path itself, or where the
// chain of symbolic links starting there ends. A relative link text is read
// from the folder of the link that holds it. The end must be a regular file,
// or nothing in a folder that exists (the write makes it); anything else
// throws, before any file is made: a chain that comes back to one of its
// links (a loop), and one longer than the kernel would follow. What stands
// at the path itself (no link) is left to the write, as it always was.
std::string writeTarget(const std::string& path) {
    std::string at = path;
    std::vector<std::pair<dev_t, ino_t>> links;  // the chain so far
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            const int err = errno;
            if (hops == 0) return at;
            const std::string dir = directoryOf(at);
            if (err == ENOENT && isDirectory(dir.empty() ? "." : dir)) return at;
            if (err == ENOENT || err == ENOTDIR)
                refuseWrite(path, "it links to " + shown(at) + ", in a folder that does not exist");
            // ELOOP here comes from the folders on the way to `at`, which
            // the kernel follows itself.
            failWrite("Cannot follow the links of", path, err);
        }
        if (!S_ISLNK(st.st_mode)) {
            if (hops == 0 || S_ISREG(st.st_mode)) return at;
            refuseWrite(path, "it links to " + shown(at) +
                                  (S_ISDIR(st.st_mode) ? ", which is a folder, not a file"
                                                       : ", which is not a regular file"));
        }
        const std::pair<dev_t, ino_t> link{st.st_dev, st.st_ino};
        if (std::find(links.begin(), links.end(), link) != links.end())
            refuseWrite(path, "its links go round in a loop, back to " + shown(at));
        if (hops == kMaxLinks)
            refuseWrite(path, "its chain of links is too long: more than " + std::to_string(kMaxLinks) +
                                  " links, as many as the system follows");
        links.push_back(link);
        int err = 0;
        const std::string text = readLink(at, static_cast<std::size_t>(st.st_size), err);
        if (err != 0) failWrite("Cannot follow the links of", path, err);
        if (text.empty()) refuseWrite(path, "it is a link to nothing");
        const std::string dir = directoryOf(at);
        at = text[0] == '/' || dir.empty() ? text : dir == "/" ? "/" + text : dir + "/" + text;
    }
}

// The write of writeTextDurably, once the file it replaces is known. Gives
// the stamp of the file written.
Stamp writeAt(const std::string& path, const std::string& target, std::string_view text) {
    const std::string dir = directoryOf(target);
    // The leftovers of writers of the link itself, from before it was one, go
    // too.
    if (target != path) removeLeftovers(directoryOf(path), nameOf(path));
    removeLeftovers(dir, nameOf(target));
    std::string temp;
    const int fd = createTemp(target, temp);
    // The descriptor stays open, and so the lock held, until the rename is
    // done: from here on no clean-up finds the file unlocked under its
    // temporary name.
    try {
        writeAll(fd, text, temp);
        if (::fsync(fd) != 0) failWrite("Cannot flush", temp, errno);
        if (::rename(temp.c_str(), target.c_str()) != 0) failWrite("Cannot replace", target, errno);
    } catch (...) {
        ::unlink(temp.c_str());
        ::close(fd);
        throw;
    }
    // The descriptor is the file now in place at the target, whatever comes
    // there later: its stamp is that of the file written, not of another
    // writer's that replaced it a moment after. (fstat of an open descriptor
    // does not fail.)
    struct stat st {};
    ::fstat(fd, &st);
    // The content is on disk (fsync) and in place; closing gives up the lock.
    ::close(fd);
    syncDirectory(dir);
    return stampFrom(st);
}
}  // namespace

Written writeTextDurably(const std::string& path, std::string_view text) {
    const std::string target = writeTarget(path);
    try {
        return {target, writeAt(path, target, text)};
    } catch (WriteError& e) {
        e.setTarget(target);
        throw;
    }
}

void remove(const std::string& path) {
    // A file reached through links is deleted where they lead, as a write
    // replaces it there: the links stay, so the next write makes the file at
    // their end again. Links that lead to no file have nothing to delete.
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        try {
            target = writeTarget(path);
        } catch (const WriteError&) {
            return;
        }
    }
    if (::unlink(target.c_str()) != 0 && errno != ENOENT) fail("Cannot delete", target, errno);
}

void createDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !isDirectory(path))
        throw Exception("Cannot create the folder " + shown(path) + ": " + ec.message());
}

}  // namespace runtime::File
