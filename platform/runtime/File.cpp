#include "runtime/File.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "runtime/Exception.h"

namespace runtime::File {

namespace {
[[noreturn]] void fail(const char* what, const std::string& path, int err) {
    throw Exception(std::string(what) + " " + path + ": " + std::strerror(err));
}

// Flushes a directory's entries (the rename) to disk; best effort.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void writeAll(int fd, std::string_view text, const std::string& path) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("Cannot write", path, errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}
}  // namespace

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool present(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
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
void readWhole(const std::string& path, std::size_t maxBytes, Buffer& out) {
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
        throw Exception("Cannot read " + path +
                        (S_ISDIR(st.st_mode) ? ": it is a folder, not a file" : ": not a regular file"));
    }
    auto tooLarge = [&] {
        ::close(fd);
        throw Exception("Cannot read " + path + ": larger than " + std::to_string(maxBytes) + " bytes");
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
    ::close(fd);
}
}  // namespace

std::string readText(const std::string& path, std::size_t maxBytes) {
    std::string out;
    readWhole(path, maxBytes, out);
    return out;
}

std::vector<std::uint8_t> readBytes(const std::string& path, std::size_t maxBytes) {
    std::vector<std::uint8_t> out;
    readWhole(path, maxBytes, out);
    return out;
}

std::string reason(const std::string& errorText, const std::string& path) {
    const std::string marker = " " + path + ": ";
    const std::size_t at = errorText.find(marker);
    return at == std::string::npos ? errorText : errorText.substr(at + marker.size());
}

namespace {
// A temporary file is named after the file, the writing process and a number
// of that process's own: <file>.<pid>-<n>.tmp. Two processes writing one file
// at the same moment (two games on one save) each write their own, and the
// last rename wins with a whole file.
std::atomic<unsigned> tempNumber{0};

// The id of the process that made a temporary file of `name`, from its name
// in the folder (`entry`), or 0 when the entry is no such file.
pid_t tempOwner(const std::string& name, const std::string& entry) {
    const std::string tail = ".tmp";
    if (entry.size() <= name.size() + 1 + tail.size() || entry.compare(0, name.size(), name) != 0 ||
        entry[name.size()] != '.' || entry.compare(entry.size() - tail.size(), tail.size(), tail) != 0)
        return 0;
    const char* first = entry.data() + name.size() + 1;
    const char* last = entry.data() + entry.size() - tail.size();
    long pid = 0;
    auto r = std::from_chars(first, last, pid);
    if (r.ec != std::errc() || r.ptr == first || r.ptr == last || *r.ptr != '-' || pid <= 0) return 0;
    unsigned n = 0;
    auto r2 = std::from_chars(r.ptr + 1, last, n);
    if (r2.ec != std::errc() || r2.ptr != last || r2.ptr == r.ptr + 1) return 0;
    return static_cast<pid_t>(pid);
}

// Deletes the temporary files of writes that were cut off (their process was
// killed): those whose process no longer runs and that have not changed for
// a minute. A temporary file of a running writer is never touched.
void removeLeftovers(const std::string& dir, const std::string& name) {
    std::error_code ec;
    std::filesystem::directory_iterator it(dir.empty() ? "." : dir, ec);
    if (ec) return;
    const std::time_t now = std::time(nullptr);
    for (const auto& e : it) {
        const pid_t owner = tempOwner(name, e.path().filename().string());
        if (owner == 0 || owner == ::getpid()) continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // it still runs
        struct stat st {};
        if (::lstat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || now - st.st_mtime < 60) continue;
        ::unlink(e.path().c_str());
    }
}
}  // namespace

void writeTextDurably(const std::string& path, std::string_view text) {
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string()
                            : slash == 0               ? std::string("/")
                                                       : path.substr(0, slash);
    removeLeftovers(dir, slash == std::string::npos ? path : path.substr(slash + 1));
    std::string temp;
    int fd = -1;
    // O_EXCL never opens a file that is already there; a name taken (by a
    // file a process of the same id left long ago) is skipped.
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = path + "." + std::to_string(::getpid()) + "-" + std::to_string(tempNumber++) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt >= 100)) fail("Cannot create", temp, errno);
    }
    try {
        writeAll(fd, text, temp);
        if (::fsync(fd) != 0) fail("Cannot flush", temp, errno);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        fail("Cannot close", temp, err);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        fail("Cannot replace", path, err);
    }
    syncDirectory(dir);
}

void remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) fail("Cannot delete", path, errno);
}

void createDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !isDirectory(path)) throw Exception("Cannot create the folder " + path + ": " + ec.message());
}

}  // namespace runtime::File
