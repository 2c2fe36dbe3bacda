#include "native/sdl/MessageBox.h"

#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "native/sdl/Video.h"
#include "runtime/Utf8.h"

// Xlib last, for its types only (its functions are taken at run time): its
// macros (None, Status, Bool...) would break the headers above.
#include <X11/Xlib.h>

namespace native::sdl::MessageBox {

namespace {

volatile std::sig_atomic_t fatalExitCode = 1;

[[noreturn]] void endNow() { ::_exit(fatalExitCode); }

void onSignal(int) { endNow(); }

int onXError(::Display*, ::XErrorEvent*) { endNow(); }
int onXIOError(::Display*) { endNow(); }

// Xlib as SDL loads it: the same library, taken at run time and never loaded
// when it is absent. It stays loaded: the fatal box's handlers are needed
// until the process ends.
void* xlib() {
    static void* lib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    return lib;
}

// An Xlib function by its name, typed as Xlib declares it (the declaration
// is only read, never linked); null without the library.
template <class F>
F xfunction(const char* name) {
    return xlib() ? reinterpret_cast<F>(::dlsym(xlib(), name)) : nullptr;
}
#define ORB_XLIB(name) xfunction<decltype(&::name)>(#name)

// SDL's X11 message box reports a destroyed window through Xlib, whose
// default handlers print and exit(1). Ours end the process the way the box
// would; taking SDL's own library reaches the handlers its connection uses.
void guardX11() {
    auto setError = ORB_XLIB(XSetErrorHandler);
    auto setIOError = ORB_XLIB(XSetIOErrorHandler);
    if (setError) setError(&onXError);
    if (setIOError) setIOError(&onXIOError);
}

// The font SDL's X11 box draws its text with: a font set, as SDL takes it
// where Xlib has UTF-8, made in the program's locale as the box sets it.
constexpr const char* kBoxFont = "-*-*-medium-r-normal--*-120-*-*-*-*-*-*";

// The text laid out for the box on the X display it will open, measured in
// the box's own font: lines at most three quarters of the screen wide, and
// as many as fill three quarters of its height with the box's caption bar,
// padding and button. `screenWidth` and `screenHeight` are the display's
// when not above 0. Nothing when there is no X display or no such font.
std::optional<std::string> fitForX(const std::string& text, int screenWidth, int screenHeight) {
    auto openDisplay = ORB_XLIB(XOpenDisplay);
    auto closeDisplay = ORB_XLIB(XCloseDisplay);
    auto defaultScreen = ORB_XLIB(XDefaultScreen);
    auto displayWidth = ORB_XLIB(XDisplayWidth);
    auto displayHeight = ORB_XLIB(XDisplayHeight);
    auto createFontSet = ORB_XLIB(XCreateFontSet);
    auto freeFontSet = ORB_XLIB(XFreeFontSet);
    auto freeStringList = ORB_XLIB(XFreeStringList);
    auto extentsOf = ORB_XLIB(XExtentsOfFontSet);
    auto textExtents = ORB_XLIB(Xutf8TextExtents);
    if (!openDisplay || !closeDisplay || !defaultScreen || !displayWidth || !displayHeight ||
        !createFontSet || !freeFontSet || !freeStringList || !extentsOf || !textExtents)
        return std::nullopt;
    ::Display* display = openDisplay(nullptr);
    if (!display) return std::nullopt;
    if (screenWidth <= 0 || screenHeight <= 0) {
        screenWidth = displayWidth(display, defaultScreen(display));
        screenHeight = displayHeight(display, defaultScreen(display));
    }

    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string before = current ? current : "C";
    std::setlocale(LC_ALL, "");
    char** missing = nullptr;
    int missingCount = 0;
    ::XFontSet font = createFontSet(display, kBoxFont, &missing, &missingCount, nullptr);
    if (missing) freeStringList(missing);
    std::optional<std::string> fitted;
    if (font) {
        // Each character is measured once, on its own: the box's fonts have
        // no kerning, so a line is as wide as its characters together.
        std::unordered_map<char32_t, int> widths;
        auto charWidth = [&](char32_t c) {
            auto [at, fresh] = widths.try_emplace(c, 0);
            if (fresh) {
                const std::string one = runtime::Utf8::encode(c);
                ::XRectangle ink{}, logical{};
                textExtents(font, one.data(), static_cast<int>(one.size()), &ink, &logical);
                at->second = logical.width;
            }
            return at->second;
        };
        // SDL steps its lines by the font's height and two pixels; the
        // caption bar, the padding and the button take under 100 pixels.
        const int lineStep = std::max(1, extentsOf(font)->max_logical_extent.height + 2);
        const int lines = std::max(1, (screenHeight * 3 / 4 - 100) / lineStep);
        fitted = fitText(text, std::max(1, screenWidth * 3 / 4), lines, charWidth);
        freeFontSet(display, font);
    }
    std::setlocale(LC_ALL, before.c_str());
    closeDisplay(display);
    return fitted;
}

// The size of the screen SDL centres its box on (its first display) while
// its video is running; nothing otherwise.
std::pair<int, int> sdlScreen() {
    SDL_Rect bounds{};
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayBounds(0, &bounds) == 0) return {bounds.w, bounds.h};
    return {0, 0};
}

// SDL's X11 box runs in a child process of its own. Should this process end
// while the box is up, the box must not stay behind: a child made from here
// on dies with its parent.
pid_t boxParent = 0;
void childDiesWithParent() {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != boxParent) ::_exit(fatalExitCode);  // the parent is already gone
}

}  // namespace

bool showError(const std::string& caption, const std::string& text) {
    // A headless driver has no screen: a box would either fail or, through
    // the X11 fallback, wait for a click nobody can give.
    if (Video::headless()) return false;
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) return false;
    // Measured in the box's font where the box is X's own; elsewhere (a
    // dialog program on Wayland) lines of at most 100 characters.
    const auto [width, height] = sdlScreen();
    std::optional<std::string> fitted;
    if (display && *display) fitted = fitForX(text, width, height);
    if (!fitted) fitted = fitText(text, 100, 40, [](char32_t) { return 1; });
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), fitted->c_str(), nullptr) == 0;
}

std::string fitText(const std::string& text, int maxWidth, int maxLines,
                    const std::function<int(char32_t)>& charWidth) {
    maxWidth = std::max(1, maxWidth);
    maxLines = std::max(1, maxLines);
    std::vector<std::string> lines;
    bool cut = false;  // lines were left out
    std::string line;
    int lineWidth = 0;
    auto endLine = [&] {
        if (static_cast<int>(lines.size()) == maxLines) {
            cut = true;
            return false;
        }
        lines.push_back(std::exchange(line, std::string()));
        lineWidth = 0;
        return true;
    };
    const int space = charWidth(U' ');
    // Adds a word to the line, or to the next; a word too wide for any line
    // goes in parts, each as much as fits.
    auto addWord = [&](std::string_view word, int wordWidth) {
        if (!line.empty() && lineWidth + space + wordWidth <= maxWidth) {
            line.append(" ").append(word);
            lineWidth += space + wordWidth;
            return true;
        }
        if (!line.empty() && !endLine()) return false;
        if (wordWidth <= maxWidth) {
            line.assign(word);
            lineWidth = wordWidth;
            return true;
        }
        for (std::size_t pos = 0; pos < word.size();) {
            const std::size_t at = pos;
            const int w = charWidth(runtime::Utf8::next(word, pos));
            if (!line.empty() && lineWidth + w > maxWidth && !endLine()) return false;
            line.append(word.substr(at, pos - at));
            lineWidth += w;
        }
        return true;
    };

    // Trailing blanks and line ends would only add empty lines.
    std::string_view rest(text);
    while (!rest.empty() && std::string_view(" \t\r\n").find(rest.back()) != std::string_view::npos)
        rest.remove_suffix(1);
    bool more = true;
    while (more && !cut) {
        const std::size_t nl = rest.find('\n');
        std::string_view paragraph = rest.substr(0, nl);
        more = nl != std::string_view::npos;
        rest = more ? rest.substr(nl + 1) : std::string_view();
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        std::size_t wordStart = 0;
        int wordWidth = 0;
        bool ok = true;
        for (std::size_t pos = 0; ok && pos <= paragraph.size();) {
            if (pos == paragraph.size() || paragraph[pos] == ' ' || paragraph[pos] == '\t') {
                if (pos > wordStart) ok = addWord(paragraph.substr(wordStart, pos - wordStart), wordWidth);
                wordStart = ++pos;
                wordWidth = 0;
            } else {
                wordWidth += charWidth(runtime::Utf8::next(paragraph, pos));
            }
        }
        if (ok) endLine();
    }
    if (cut && !lines.empty()) {
        // The last line shown ends in "...", its own end given up for it.
        std::string& last = lines.back();
        const int dots = 3 * charWidth(U'.');
        std::vector<std::size_t> starts;
        int width = 0;
        for (std::size_t pos = 0; pos < last.size();) {
            starts.push_back(pos);
            width += charWidth(runtime::Utf8::next(last, pos));
        }
        while (!starts.empty() && width + dots > maxWidth) {
            std::size_t from = starts.back();
            starts.pop_back();
            std::size_t end = from;
            width -= charWidth(runtime::Utf8::next(last, end));
            last.erase(from);
        }
        last += "...";
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out.append(i ? "\n" : "").append(lines[i]);
    return out;
}

bool showFatalError(const std::string& caption, const std::string& text, int exitCode) {
    fatalExitCode = exitCode;
    // SDL turns SIGTERM and SIGINT into a quit event that the box's own loop
    // never reads; here they end the process.
    struct sigaction action {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
    boxParent = ::getpid();
    ::pthread_atfork(nullptr, nullptr, &childDiesWithParent);
    guardX11();
    return showError(caption, text);
}

}  // namespace native::sdl::MessageBox
