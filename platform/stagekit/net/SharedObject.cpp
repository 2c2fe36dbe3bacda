/*
 * Implements the base save-file steps. flush serialises `data`, letting only allowed classes
 * through, and writes it durably under the per-user storage folder; it reports PENDING instead of
 * throwing when the record is too large or the write fails. clear empties the record and deletes
 * the file. The allowed-class set is process-wide and is used both when writing (__classAllowed)
 * and when reading back (__resolveClass), so classes must be registered with __allowClass before
 * either runs.
 */
#include "stagekit/net/SharedObject.h"

#include <set>

#include "hostkit/app/Application.h"
#include "hostkit/system/System.h"
#include "runtime/EnumType.h"
#include "runtime/Exception.h"
#include "runtime/File.h"
#include "runtime/Path.h"
#include "runtime/Serializer.h"
#include "runtime/Type.h"

namespace stagekit::net {

namespace {
std::set<std::string>& allowedClasses() {
    // Allocated and never freed, so the set stays usable while other statics are destroyed at
    // exit.
    static auto* s = new std::set<std::string>();
    return *s;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    std::size_t at = 0;
    while ((at = s.find(from, at)) != std::string::npos) {
        s.replace(at, from.size(), to);
        // Searching resumes after the inserted text, so one pass only partly shortens a run of
        // slashes: "////" becomes "//".
        at += to.size();
    }
    return s;
}
}  // namespace

std::string SharedObject::storageDirectory() {
    std::string company, file;
    if (auto* app = hostkit::app::Application::current) {
        company = app->meta.get("company");
        file = app->meta.get("file");
    }
    if (company.empty()) company = "MyCompany";
    if (file.empty()) file = "MyApplication";
    std::string dir = hostkit::system::System::storageDirectory(company, file);
    if (dir.empty()) throw runtime::Exception("No per-user storage folder for " + company + "/" + file);
    return dir;
}

std::string SharedObject::fileName(const std::string& name) {
    // Two passes turn both "////" and "///" into "/".
    std::string n = replaceAll(replaceAll(name, "//", "/"), "//", "/");
    if (!n.empty() && n.front() == '/') n.erase(0, 1);
    if (!n.empty() && n.back() == '/') n.pop_back();
    // A name with no folder part is returned as it is, so "/level/" gives "level".
    if (n.find('/') == std::string::npos) return n;
    std::string out;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = n.find('/', start);
        if (at == std::string::npos) {
            out += n.substr(start);
            return out;
        }
        // Each part before a slash is written with "#" in front, so "a/b/c" gives "#a/#b/c".
        out += '#';
        out.append(n, start, at - start);
        out += '/';
        start = at + 1;
    }
}

std::string SharedObject::__getPath(const std::string& localPath, const std::string& name) {
    // Throws when storageDirectory does; flush and clear catch that.
    return storageDirectory() + "/" + localPath + "/" + fileName(name) + ".sol";
}

void SharedObject::__mkdir(const std::string& dir) { runtime::File::createDirectories(dir); }

const runtime::Type* SharedObject::__resolveClass(const std::string& name) {
    static const char* const prefixes[] = {"neash.", "native.", "flash.", "stagekit._v2.",
                                           "stagekit._legacy."};
    std::string n = name;
    for (const char* p : prefixes) {
        std::string prefix(p);
        // Only the first matching prefix is rewritten: "flash.display.Foo" is looked up as
        // "stagekit.display.Foo".
        if (n.compare(0, prefix.size(), prefix) == 0) {
            n = "stagekit." + n.substr(prefix.size());
            break;
        }
    }
    const runtime::Type* t = runtime::Type::byName(n);
    // The allow check uses the found type's name, not the stored name.
    return t && __classAllowed(*t) ? t : nullptr;
}

const runtime::EnumType* SharedObject::__resolveEnum(const std::string& name) {
    return runtime::EnumType::byName(name);
}

void SharedObject::__allowClass(const std::string& name) { allowedClasses().insert(name); }

bool SharedObject::__classAllowed(const runtime::Type& type) {
    return allowedClasses().count(type.name()) > 0;
}

std::string SharedObject::__dataText(const runtime::Dynamic& record) {
    runtime::Serializer s;
    s.classFilter = &SharedObject::__classAllowed;
    s.serialize(record);
    // A text of exactly kMaxFileBytes bytes still passes.
    if (s.text().size() > kMaxFileBytes)
        throw runtime::Serializer::TooLarge("The data text is " + std::to_string(s.text().size()) +
                                            " bytes, more than the " + std::to_string(kMaxFileBytes) +
                                            " a stored file may have");
    return s.text();
}

SharedObjectFlushStatus SharedObject::flush(int) {
    // A non-record or an empty record writes nothing and leaves any stored file as it was.
    if (!data.isRecord() || data.asRecord().empty()) return SharedObjectFlushStatus::FLUSHED;
    std::string text;
    try {
        // Only TooLarge is caught here; any other serialiser error propagates out of flush.
        text = __dataText(data);
    } catch (const runtime::Serializer::TooLarge&) {
        return SharedObjectFlushStatus::PENDING;  // the stored file stays as it was
    }
    try {
        // This catch also covers a missing storage folder and a failed folder creation.
        std::string path = __getPath(__localPath, __name);
        std::string dir = runtime::Path::directory(path);
        if (!runtime::File::isDirectory(dir)) __mkdir(dir);
        runtime::File::writeTextDurably(path, text);
    } catch (const std::exception&) {
        return SharedObjectFlushStatus::PENDING;
    }
    return SharedObjectFlushStatus::FLUSHED;
}

void SharedObject::clear() {
    // The record is reset before the delete, so it is empty even when removing the file throws.
    data = runtime::Dynamic::record();
    try {
        runtime::File::remove(__getPath(__localPath, __name));
    } catch (const std::exception&) {
    }
}

}  // namespace stagekit::net
