#pragma once
// Process-level services: the program's arguments and the window overrides
// they carry, entry points, the exit path with the application's exit event,
// the per-user storage folder, and the fatal-error path.
#include <exception>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Func.h"

namespace hostkit::system {

class System {
public:
    using EntryPoint = runtime::Func<void(const runtime::Dynamic&)>;

    // A table of named entry points (the program's start function under its
    // file name). Registering a name again replaces the function.
    static void __registerEntryPoint(const std::string& name, const EntryPoint& entry);
    // The registered function, or null.
    static EntryPoint entryPoint(const std::string& name);

    // The program's arguments, without the program name. Set by run(), or by
    // tests.
    static void setArguments(int argc, const char* const* argv);
    static void setArguments(std::vector<std::string> args);
    static const std::vector<std::string>& arguments();

    // Applies the command line to a window attribute record (in place):
    // "key=value" settings (first "=" at index 1 or later; a value quoted with
    // ' or " at both ends, of either kind, loses the quotes; a later key
    // replaces an earlier one). "--window-<name>" keys set window or context
    // fields; other keys go into the record's "parameters" unless already
    // there. Without any setting the record stays as it was. A window option
    // that is ignored (an unknown name, no "=") and a value that cannot be
    // read (no number for a number, or a number beyond 32 bits), is read only
    // in part ("1e3" sets 1), is read as hex where a plain number is meant
    // ("0x300" sets 768), is no window size (a width or height below 1) or is
    // read as false (anything but "true" or "false" for a switch) each get
    // one line on standard error that names the option, the value used and
    // why; the record is set as without them.
    static void __parseArguments(const runtime::Dynamic& attributes);
    static void __parseArguments(const runtime::Dynamic& attributes, const std::vector<std::string>& args);
    // The same for a program that names the settings it reads from
    // "parameters" (`settings`, e.g. "scoreHost"): every other argument it
    // does not take gets one line on standard error too, naming it and
    // saying that it is ignored. A word without "=" ("--help", "play") is
    // answered with the list of what the program takes, a key that is no
    // setting ("level=3", "-window-width=1000") with the settings; the
    // record is set as without the lines (other keys still go into
    // "parameters").
    static void __parseArguments(const runtime::Dynamic& attributes, const std::vector<std::string>& args,
                                 const std::vector<std::string>& settings);

    // The standard parse of a 32-bit integer: leading blanks, a sign, decimal
    // digits or "0x" and hex digits; text after the number is ignored. Null
    // for a text that is no number or does not fit 32 bits.
    static runtime::Dynamic parseInt(const std::string& text);

    // Raises the current application's exit event with the code; unless a
    // listener cancelled it, ends the process with that code (output flushed,
    // no static destructors: worker threads may still hold process-wide
    // objects). Returns only when the exit was cancelled. In a build with
    // AddressSanitizer, an exit inside run() first unwinds the entry, so that
    // what it made is destroyed in order, and every exit looks for leaks
    // before the process ends.
    static void exit(int code);
    // Ends the process with the code where it stands: raises the current
    // application's exit event (a listener's cancel() stops the dispatch but
    // cannot keep the program running; an error a listener throws is
    // dropped), then ends as exit does, without unwinding anything, in a
    // sanitizer build too. For an end that can neither return to its caller
    // nor unwind through it, such as a lost display connection found inside
    // the display library.
    [[noreturn]] static void exitNow(int code);

    // The folder of the running program's file, ending in "/" (links
    // resolved, as the system started it); empty when it cannot be told.
    static std::string get_applicationDirectory();

    // The per-user storage folder from the current application's metadata
    // "company" and "file" (created when missing; ends in "/"). Empty when
    // there is no application or the folder cannot be made.
    static std::string get_applicationStorageDirectory();
    static std::string storageDirectory(const std::string& company, const std::string& file);

    // Opens each of the standard descriptors 0, 1 and 2 that is closed on
    // /dev/null (0 for reading, 1 and 2 for writing), as long-lived programs
    // do. A launcher that starts the program with one of them closed
    // (`velora 2>&-`) leaves that number free, and the next file, socket or
    // display connection the program opens would take it: the lines meant
    // for standard error would then go into that connection. Call it first
    // thing in main, before any library opens a file; a descriptor that is
    // open is left as it is.
    static void openClosedStandardStreams();

    // Runs the program's entry: ignores SIGXFSZ (a write past the file-size
    // limit fails with EFBIG, which the writer reports, instead of killing
    // the program) and SIGPIPE (a write to a pipe whose reader has gone
    // fails with EPIPE, and the line is lost), tunes the allocator for
    // frames (runtime/Heap.h), sets the arguments, calls entry, and returns
    // 0 when it returns. An error that escapes it ends the process through
    // fatalError with exit code -1, after the entry has unwound (its window
    // and stage are gone before the box shows).
    static int run(int argc, const char* const* argv, const runtime::Func<void()>& entry);
    // Shows a message box captioned "Error" with the text (on standard error
    // when no display can show it) and ends the process with code -1.
    [[noreturn]] static void fatalError(const std::string& text);
    // The text of an error: a runtime::Exception's text, what() of another
    // exception, "Unknown error" otherwise.
    static std::string errorText(const std::exception_ptr& error);
};

}  // namespace hostkit::system
