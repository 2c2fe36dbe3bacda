#include "hostkit/system/System.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <utility>
#include <vector>

#include "hostkit/app/Application.h"
#include "hostkit/app/Window.h"
#include "native/sdl/MessageBox.h"
#include "native/sdl/Storage.h"
#include "native/sdl/Video.h"
#include "runtime/Exception.h"
#include "runtime/Heap.h"
#include "runtime/Shown.h"

// Builds with AddressSanitizer (which brings LeakSanitizer) end the program
// the orderly way: see System::exit.
#if defined(__SANITIZE_ADDRESS__)
#define ORB_ORDERLY_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define ORB_ORDERLY_EXIT 1
#endif
#endif
#ifdef ORB_ORDERLY_EXIT
#include <sanitizer/lsan_interface.h>
#endif

// Hints that ask hybrid-graphics drivers for the discrete GPU. Only some
// drivers read them; exporting them is harmless everywhere.
extern "C" {
__attribute__((visibility("default"), used)) std::uint32_t NvOptimusEnablement = 1;
__attribute__((visibility("default"), used)) int AmdPowerXpressRequestHighPerformance = 1;
}

namespace hostkit::system {

using runtime::Dynamic;

namespace {

std::map<std::string, System::EntryPoint>& entries() {
    static auto* e = new std::map<std::string, System::EntryPoint>();
    return *e;
}

std::vector<std::string>& args() {
    static auto* a = new std::vector<std::string>();
    return *a;
}

bool isQuote(char c) { return c == '"' || c == '\''; }

enum class Kind { Bool, Int, Background, String };

struct Override {
    const char* suffix;
    const char* field;
    bool inContext;
    Kind kind;
    // A window size: below 1 the window opens this many pixels along it
    // instead (0: any number is used as it is).
    int usualSize = 0;
    const char* along = "";  // "wide" or "high"
};

// What each "--window-<suffix>" setting changes.
const Override kOverrides[] = {
    {"allow-high-dpi", "allowHighDPI", false, Kind::Bool},
    {"always-on-top", "alwaysOnTop", false, Kind::Bool},
    {"antialiasing", "antialiasing", true, Kind::Int},
    {"background", "background", true, Kind::Background},
    {"borderless", "borderless", false, Kind::Bool},
    {"colorDepth", "colorDepth", true, Kind::Int},
    {"depth", "depth", true, Kind::Bool},
    {"depth-buffer", "depth", true, Kind::Bool},
    {"fullscreen", "fullscreen", false, Kind::Bool},
    {"hardware", "hardware", true, Kind::Bool},
    {"height", "height", false, Kind::Int, app::Window::kDefaultHeight, "high"},
    {"hidden", "hidden", false, Kind::Bool},
    {"maximized", "maximized", false, Kind::Bool},
    {"minimized", "minimized", false, Kind::Bool},
    {"render-type", "type", true, Kind::String},
    {"renderer", "type", true, Kind::String},
    {"render-version", "version", true, Kind::String},
    {"renderer-version", "version", true, Kind::String},
    {"resizable", "resizable", false, Kind::Bool},
    {"stencil", "stencil", true, Kind::Bool},
    {"stencil-buffer", "stencil", true, Kind::Bool},
    {"vsync", "vsync", true, Kind::Bool},
    {"width", "width", false, Kind::Int, app::Window::kDefaultWidth, "wide"},
    {"x", "x", false, Kind::Int},
    {"y", "y", false, Kind::Int},
};

// One line on standard error about an option of the command line: the
// option as given, then what became of it and why. Every piece of the
// arguments in `what` is already shown (runtime::shown).
void complain(const std::string& option, const std::string& what) {
    std::cerr << runtime::shownLine("Command line: " + runtime::shown(option) + " " + what) << '\n';
}

// "a, b and c".
std::string listed(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

// What a program with these settings takes, for an argument it does not.
std::string whatIsTaken(const std::vector<std::string>& settings) {
    std::vector<std::string> options;
    for (const Override& o : kOverrides) options.emplace_back(o.suffix);
    std::vector<std::string> forms;
    for (const std::string& s : settings) forms.push_back(s + "=<value>");
    std::string text =
        "the program takes only settings written key=value: --window-<option>=<value> with "
        "the options " +
        listed(options);
    if (!forms.empty()) text += ", and " + listed(forms);
    return text;
}

// The complaint about a key=value that is neither a window option nor one
// of the program's settings. A key that lacks a dash of "--window-" says so.
std::string noSetting(const std::string& key, const std::string& value,
                      const std::vector<std::string>& settings) {
    std::string text = "is ignored: there is no setting \"" + runtime::shown(key) + "\"";
    const std::size_t dashes = key.find_first_not_of('-');
    const std::string bare = dashes == std::string::npos ? "" : key.substr(dashes);
    static const std::string window = "window-";
    if (bare.compare(0, window.size(), window) == 0) {
        const std::string suffix = bare.substr(window.size());
        for (const Override& o : kOverrides)
            if (suffix == o.suffix)
                return text + "; a window option starts with two dashes, as in --" +
                       runtime::shown(bare + "=" + value);
    }
    std::vector<std::string> names = {"--window-<option>"};
    names.insert(names.end(), settings.begin(), settings.end());
    return text + "; the settings are " + listed(names);
}

void applyArguments(const Dynamic& attributes, const std::vector<std::string>& list,
                    const std::vector<std::string>* programSettings);

// The standard parse of a 32-bit integer (System::parseInt), with what it
// read: the number's text runs from `begin` (after leading blanks) to `end`.
struct IntReading {
    Dynamic value;  // null for no number, or one that does not fit
    std::size_t begin = 0, end = 0;
    bool hex = false;
    bool tooLarge = false;  // digits of a number above 32 bits
    bool tooSmall = false;  // digits of a number below 32 bits
};

IntReading readInt(const std::string& text) {
    IntReading r;
    std::size_t i = 0, n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    r.begin = i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') && i + 2 < n &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
        base = 16;
        i += 2;
    }
    std::int64_t value = 0;
    std::size_t digits = 0;
    for (; i < n; ++i) {
        int d;
        char c = text[i];
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c))) {
            d = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        } else {
            break;
        }
        value = value * base + d;
        ++digits;
        // Hex keeps 32 bits as written ("0xFFFFFFFF" is -1); decimal must fit.
        if (value > 0xFFFFFFFFLL) {
            r.hex = base == 16;
            (negative ? r.tooSmall : r.tooLarge) = true;
            return r;
        }
    }
    if (digits == 0) return r;
    r.end = i;
    r.hex = base == 16;
    std::int64_t v = negative ? -value : value;
    if (r.hex) {
        if (!negative && value > 0x7FFFFFFF) {
            r.value = Dynamic(static_cast<int>(static_cast<std::uint32_t>(value)));
        } else if (v >= -2147483648LL) {
            r.value = Dynamic(static_cast<int>(v));
        } else {
            r.tooSmall = true;
        }
        return r;
    }
    if (v <= 2147483647LL && v >= -2147483648LL) {
        r.value = Dynamic(static_cast<int>(v));
    } else {
        (negative ? r.tooSmall : r.tooLarge) = true;
    }
    return r;
}

// Where a window size below 1 leaves the window, for a complaint: empty for
// an option that is no window size or a size that is used.
std::string sizeFallback(const Override& o, int size) {
    if (o.usualSize == 0 || size > 0) return "";
    return std::string("is no window ") + o.field + " (at least 1 pixel), so the window opens " +
           std::to_string(o.usualSize) + " pixels " + o.along;
}

// What a number option's value sets, and what of it may surprise (for the
// complaint; empty when it reads as given).
std::string numberProblem(const Override& o, const std::string& v, const IntReading& r) {
    if (o.kind == Kind::Background && (v.empty() || v == "null")) return "";
    if (r.value.isNull()) {
        // A whole number beyond 32 bits is one all the same: it is too large
        // (or too small), with the bound it passes.
        std::string why = "is not a whole number";
        if (r.tooLarge)
            why = std::string("is too large (at most ") + (r.hex ? "0xFFFFFFFF" : "2147483647") + ")";
        if (r.tooSmall)
            why = std::string("is too small (at least ") + (r.hex ? "-0x80000000" : "-2147483648") + ")";
        std::string line = std::string("leaves ") + o.field + " unset: \"" + runtime::shown(v) + "\" " + why;
        if (o.usualSize)
            line += ", so the window opens " + std::to_string(o.usualSize) + " pixels " + o.along;
        return line;
    }
    std::vector<std::string> why;
    // Blanks after the number are as harmless as blanks before it.
    if (v.find_first_not_of(" \t\n\v\f\r", r.end) != std::string::npos)
        why.push_back("only \"" + runtime::shown(v.substr(r.begin, r.end - r.begin)) + "\" of \"" +
                      runtime::shown(v) + "\" is read as a number");
    // A colour is written in hex; a count or a size is not expected to be.
    if (r.hex && o.kind == Kind::Int)
        why.push_back("\"" + runtime::shown(v) + "\" is read as a hexadecimal number");
    const std::string fallback = sizeFallback(o, r.value.asInt());
    if (!fallback.empty()) {
        // The number is read, but no window takes it: what is used is the
        // usual size, and the line says so instead of the number.
        why.push_back(std::to_string(r.value.asInt()) + " " + fallback);
        std::string line = "is not used: " + why[0];
        for (std::size_t i = 1; i < why.size(); ++i) line += ", and " + why[i];
        return line;
    }
    if (why.empty()) return "";
    std::string line =
        std::string("sets ") + o.field + " to " + std::to_string(r.value.asInt()) + ": " + why[0];
    for (std::size_t i = 1; i < why.size(); ++i) line += ", and " + why[i];
    return line;
}

// What a window option's value sets, and the complaint about it (empty when
// it reads as given).
Dynamic valueOf(const Override& o, const std::string& v, std::string& problem) {
    switch (o.kind) {
        case Kind::Bool:
            if (v != "true" && v != "false")
                problem = std::string("sets ") + o.field + " to false: only \"true\" turns it on";
            return Dynamic(v == "true");
        case Kind::Int:
        case Kind::Background: {
            const IntReading r = readInt(v);
            problem = numberProblem(o, v, r);
            if (o.kind == Kind::Background && (v.empty() || v == "null")) return Dynamic();
            return r.value;
        }
        case Kind::String:
            return Dynamic(v);
    }
    return Dynamic();
}

void flushOutput() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
}

#ifdef ORB_ORDERLY_EXIT
// Thrown by exit() while run() is on the stack: the entry unwinds, so the
// application, its window and everything its frames hold are destroyed in
// order, and run() ends the process with the code.
struct ExitRequest {
    int code;
};
int runDepth = 0;
#endif

// Ends the process with the code, output flushed and no static destructors
// (worker threads may still use process-wide objects). A sanitizer build
// first looks for leaks, as its runtime would at an ordinary exit; leaks end
// the process with the checker's own code.
[[noreturn]] void endProcess(int code) {
    flushOutput();
#ifdef ORB_ORDERLY_EXIT
    __lsan_do_leak_check();
    flushOutput();
#endif
    std::_Exit(code);
}

}  // namespace

void System::__registerEntryPoint(const std::string& name, const EntryPoint& entry) {
    entries()[name] = entry;
}

System::EntryPoint System::entryPoint(const std::string& name) {
    auto it = entries().find(name);
    return it == entries().end() ? EntryPoint() : it->second;
}

void System::setArguments(int argc, const char* const* argv) {
    std::vector<std::string> a;
    for (int i = 1; i < argc; ++i)
        if (argv[i]) a.emplace_back(argv[i]);
    setArguments(std::move(a));
}

void System::setArguments(std::vector<std::string> a) { args() = std::move(a); }

const std::vector<std::string>& System::arguments() { return args(); }

void System::__parseArguments(const Dynamic& attributes) { __parseArguments(attributes, arguments()); }

void System::__parseArguments(const Dynamic& attributes, const std::vector<std::string>& list) {
    applyArguments(attributes, list, nullptr);
}

void System::__parseArguments(const Dynamic& attributes, const std::vector<std::string>& list,
                              const std::vector<std::string>& settings) {
    applyArguments(attributes, list, &settings);
}

namespace {

// The command line applied to the record (System::__parseArguments); with
// the program's settings, an argument it does not take gets a line too.
void applyArguments(const Dynamic& attributes, const std::vector<std::string>& list,
                    const std::vector<std::string>* programSettings) {
    // Settings in the order their keys first appeared; a repeated key takes
    // the later value. Keys are found in ordered trees, not by hash: keys can
    // be chosen to share one std::hash value, which turns a hash table into a
    // list, while a tree takes n log n steps whatever the keys.
    std::vector<std::pair<std::string, std::string>> settings;
    std::map<std::string, std::size_t> placeOf;
    static const std::string prefix = "--window-";
    const std::string taken = programSettings ? whatIsTaken(*programSettings) : "";
    for (const std::string& arg : list) {
        std::size_t eq = arg.find('=');
        if (eq == std::string::npos || eq == 0) {
            if (arg.compare(0, prefix.size(), prefix) == 0) {
                complain(arg, "is ignored: a window option takes a value, as in " + runtime::shown(arg) +
                                  "=<value>");
            } else if (programSettings) {
                complain(arg, "is ignored: " + taken);
            }
            continue;
        }
        std::string key = arg.substr(0, eq);
        std::string value = arg.substr(eq + 1);
        if (value.size() >= 2 && isQuote(value.front()) && isQuote(value.back()))
            value = value.substr(1, value.size() - 2);
        const auto [at, added] = placeOf.try_emplace(key, settings.size());
        if (added) {
            settings.emplace_back(std::move(key), std::move(value));
        } else {
            settings[at->second].second = std::move(value);
        }
    }
    if (settings.empty() || !attributes.isRecord()) return;

    runtime::Record& rec = attributes.asRecord();
    if (rec.get("parameters").isNull()) rec.set("parameters", Dynamic::record());
    if (rec.get("context").isNull()) rec.set("context", Dynamic::record());
    const Dynamic parameters = rec.get("parameters");
    const Dynamic context = rec.get("context");
    for (const auto& [key, value] : settings) {
        if (key.compare(0, prefix.size(), prefix) == 0) {
            std::string suffix = key.substr(prefix.size());
            bool known = false;
            for (const Override& o : kOverrides) {
                if (suffix != o.suffix) continue;
                known = true;
                std::string problem;
                Dynamic v = valueOf(o, value, problem);
                if (!problem.empty()) complain(key + "=" + value, problem);
                if (!o.inContext) {
                    rec.set(o.field, v);
                } else if (context.isRecord()) {
                    context.asRecord().set(o.field, v);
                }
                break;
            }
            if (!known)
                complain(key + "=" + value,
                         "is ignored: there is no window option \"" + runtime::shown(suffix) + "\"");
            continue;
        }
        if (programSettings &&
            std::find(programSettings->begin(), programSettings->end(), key) == programSettings->end())
            complain(key + "=" + value, noSetting(key, value, *programSettings));
        // A setting joins `parameters` unless the record already names it.
        if (parameters.isRecord() && !parameters.asRecord().has(key))
            parameters.asRecord().set(key, Dynamic(value));
    }
}

}  // namespace

Dynamic System::parseInt(const std::string& text) { return readInt(text).value; }

void System::exit(int code) {
    if (app::Application* a = app::Application::current) {
        a->onExit.dispatch(code);
        if (a->onExit.canceled()) return;
    }
#ifdef ORB_ORDERLY_EXIT
    if (runDepth > 0) {
        flushOutput();
        throw ExitRequest{code};
    }
#endif
    endProcess(code);
}

void System::exitNow(int code) {
    if (app::Application* a = app::Application::current) {
        try {
            a->onExit.dispatch(code);
        } catch (...) {
            // Nothing may leave here: the caller cannot take an error.
        }
    }
    endProcess(code);
}

std::string System::get_applicationDirectory() {
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return "";
    const std::string path(self, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string System::get_applicationStorageDirectory() {
    app::Application* a = app::Application::current;
    if (!a) return "";
    return storageDirectory(a->meta.get("company"), a->meta.get("file"));
}

std::string System::storageDirectory(const std::string& company, const std::string& file) {
    if (file.empty() && company.empty()) return "";
    return native::sdl::Storage::prefPath(company, file.empty() ? company : file);
}

void System::openClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // Not close-on-exec, so that the program's restart for huge pages
        // keeps it. In this order every lower number is open, and the new
        // descriptor takes the lowest free one, `fd` itself. Without
        // /dev/null (a bare chroot) the number stays closed, as it came.
        (void)::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    }
}

int System::run(int argc, const char* const* argv, const runtime::Func<void()>& entry) {
    // A write past the file-size limit (ulimit -f) fails with EFBIG instead
    // of ending the program: a save that cannot be written then says why
    // and keeps the file it would have replaced, as a full disk does.
    ::signal(SIGXFSZ, SIG_IGN);
    // A write to a pipe or socket whose reader has gone fails with EPIPE
    // instead of ending the program: standard output and error piped into a
    // reader that ended first (`velora 2>&1 | head -1`, a log collector)
    // then lose the lines written there, and the game runs on to its exit
    // and its save.
    ::signal(SIGPIPE, SIG_IGN);
    // Before anything is allocated: the frames' large blocks stay resident.
    runtime::Heap::tuneForFrames();
    setArguments(argc, argv);
#ifdef ORB_ORDERLY_EXIT
    struct Depth {
        Depth() { ++runDepth; }
        ~Depth() { --runDepth; }
    };
#endif
    try {
#ifdef ORB_ORDERLY_EXIT
        Depth depth;
#endif
        if (entry) entry();
#ifdef ORB_ORDERLY_EXIT
    } catch (const ExitRequest& request) {
        endProcess(request.code);
#endif
    } catch (...) {
        // The entry has unwound by now: its window and stage are gone before
        // the error box comes up.
        fatalError(errorText(std::current_exception()));
    }
    return 0;
}

void System::fatalError(const std::string& text) {
    std::cerr << runtime::shownLine("Error: " + text) << std::endl;
    flushOutput();
    // A signal or the box's window destroyed while it is up ends the process
    // with the same code as closing the box.
    native::sdl::MessageBox::showFatalError("Error", text, 255);
    endProcess(-1);
}

std::string System::errorText(const std::exception_ptr& error) {
    if (!error) return "Unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const runtime::Exception& e) {
        return e.text();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

}  // namespace hostkit::system
