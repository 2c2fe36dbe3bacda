#include "orb/util/OrbSharedObject.h"

#include "hostkit/app/Application.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "orb/util/OrbSave.h"
#include "runtime/Exception.h"
#include "runtime/File.h"
#include "runtime/Md5.h"
#include "runtime/Path.h"
#include "runtime/Serializer.h"
#include "runtime/Shown.h"
#include "runtime/Unserializer.h"
#include "stagekit/errors/Error.h"

namespace orb::util {

using stagekit::net::SharedObjectFlushStatus;

std::shared_ptr<OrbSharedObject::Cache> OrbSharedObject::all;

namespace {
// One line on standard error; the paths and reasons in it are outside text.
void report(const std::string& text) {
    if (OrbG::log) {
        OrbG::log->trace(runtime::shownLine(text));
    }
}

// A folder path may not climb out of the save folder: no ".." segment, with
// "\" read as "/" as the path rules do.
void checkLocalPath(const std::string& localPath) {
    if (runtime::Path::hasParentSegment(localPath))
        throw stagekit::errors::Error("../ not allowed in localPath");
}

runtime::Unserializer::Resolver resolver() {
    return {&stagekit::net::SharedObject::__resolveClass, &stagekit::net::SharedObject::__resolveEnum};
}

// Once its save is deleted, the object has no text and no file to compare
// with.
void forgetFile(OrbSharedObject& so) {
    so._textSize = 0;
    so._textDigest.clear();
    so._fileStamp.reset();
}

// Deletes the save, then the platform's own file of the slot. The object
// forgets the save as soon as it is gone, even when the second deletion
// fails: the text it last read or wrote is no longer on disk, and an
// unchanged record must then be written again.
void removeFiles(OrbSharedObject& so) {
    runtime::File::remove(OrbSharedObject::getPath(so.__localPath, so.__name));
    forgetFile(so);
    runtime::File::remove(OrbSharedObject::__getPath(so.__localPath, so.__name));
}

// The record a save text holds. Throws, with the reason, for a text that
// is no record or has more after it.
runtime::Dynamic readRecord(const std::string& text) {
    runtime::Unserializer reader(text, resolver());
    runtime::Dynamic value = reader.unserialize();
    if (!value.isRecord()) throw runtime::Exception("the file holds no record");
    if (!reader.atEnd())
        throw runtime::Exception("text after the record at position " + std::to_string(reader.position()));
    return value;
}

// What stands at a save's path whose stamp is not the one last read or
// written: nothing, an empty file, a save (a text that reads as a record),
// or something that is no save (other bytes, a folder, a file too large).
enum class Found { Nothing, Empty, Save, NoSave };

Found foundAt(const std::string& path, const std::optional<runtime::File::Stamp>& now) {
    if (!now) return Found::Nothing;
    try {
        const std::string text = runtime::File::readText(path, OrbSharedObject::kMaxFileBytes);
        if (text.empty()) return Found::Empty;
        readRecord(text);
        return Found::Save;
    } catch (const std::exception&) {
        return Found::NoSave;
    }
}

// The file as messages name it: its path as the cache keys it, or the local
// path and the name when there is no path.
std::string filePath(const OrbSharedObject& so) {
    try {
        return runtime::Path::normalize(OrbSharedObject::getPath(so.__localPath, so.__name));
    } catch (const std::exception&) {
        return so.__localPath + "/" + so.__name;
    }
}

// The start of a line about a write: "Save file <path>", and ", a link to
// <file>," when the save file is a link to the file written (`target`).
std::string saveFileNamed(const OrbSharedObject& so, const std::string& target) {
    const std::string path = filePath(so);
    std::string line = "Save file " + runtime::shown(path);
    if (!target.empty() && runtime::Path::normalize(target) != path)
        line += ", a link to " + runtime::shown(runtime::Path::normalize(target)) + ",";
    return line;
}

// A write that did not happen: one line saying why, naming the file the
// write tried to replace too when the save file is a link to it; the file
// keeps what it held and the record stays in memory.
SharedObjectFlushStatus writeFailed(const OrbSharedObject& so, const std::string& why,
                                    const std::string& target = "") {
    report(saveFileNamed(so, target) + " could not be written: " + why);
    return SharedObjectFlushStatus::PENDING;
}
}  // namespace

std::string OrbSharedObject::getDefaultLocalPath() {
    std::string company;
    if (auto* app = hostkit::app::Application::current) company = app->meta.get("company");
    if (company.empty()) return "Orb";
    return OrbSave::validate(company);
}

std::string OrbSharedObject::getPath(std::string localPath, const std::string& name) {
    if (localPath.empty()) localPath = getDefaultLocalPath();
    checkLocalPath(localPath);
    const std::string storage = storageDirectory();
    std::string base = runtime::Path::normalize(storage + "/../../../" + localPath);
    // A storage folder too close to the root would leave a relative path.
    if (!storage.empty() && storage[0] == '/' && (base.empty() || base[0] != '/'))
        throw runtime::Exception("The save folder for " + localPath + " is outside the storage area");
    return base + "/" + fileName(name) + ".sol";
}

std::optional<std::string> OrbSharedObject::getData(const std::string& name, const std::string& localPath,
                                                    std::optional<runtime::File::Stamp>* stamp) {
    if (stamp) stamp->reset();
    // Anything at the path counts, not only a regular file: a folder, a pipe
    // or a device there is refused by the read (without waiting on it), so
    // the slot reports it instead of silently starting empty.
    const std::string path = getPath(localPath, name);
    if (runtime::File::present(path)) {
        runtime::File::Stamp read;
        std::string text = runtime::File::readText(path, kMaxFileBytes, &read);
        if (stamp) *stamp = read;
        return text;
    }
    const std::string platformPath = __getPath(localPath, name);
    if (!runtime::File::present(platformPath)) return std::nullopt;
    return runtime::File::readText(platformPath, kMaxFileBytes);
}

void OrbSharedObject::init() {
    if (!all) all = std::make_shared<Cache>();
    if (auto* app = hostkit::app::Application::current) {
        const hostkit::app::Event<void(int)>::Listener hook(&OrbSharedObject::onExit);
        if (!app->onExit.has(hook)) app->onExit.add(hook);
    }
}

void OrbSharedObject::onExit(int) {
    if (!all) return;
    const Cache open = *all;  // a flush may open other files
    for (const auto& [key, so] : open) {
        try {
            so->flush();  // a write that fails says why itself
        } catch (const std::exception& e) {
            report("Save file " + runtime::shown(key) + " not written: " + e.what());
        } catch (...) {
            report("Save file " + runtime::shown(key) + " not written");
        }
    }
}

std::shared_ptr<OrbSharedObject> OrbSharedObject::getLocal(const std::optional<std::string>& name,
                                                           const std::optional<std::string>& path) {
    if (!name || name->empty() || name->find('\0') != std::string::npos)
        throw stagekit::errors::Error("Error: Invalid name:\"" + (name ? *name : std::string("null")) +
                                      "\".");
    std::string localPath = path.value_or("");
    const std::string id = localPath + "/" + *name;
    init();
    checkLocalPath(localPath);

    // One object per file: "no path" and the default folder's name are the
    // same file, so they share one record.
    std::string key;
    try {
        key = runtime::Path::normalize(getPath(localPath, *name));
    } catch (const std::exception&) {
        key = "?" + id;
    }
    for (const auto& [k, so] : *all)
        if (k == key) return so;

    std::optional<std::string> content;
    std::optional<runtime::File::Stamp> stamp;
    bool unreadable = false;
    try {
        content = getData(*name, localPath, &stamp);
    } catch (const std::exception& e) {
        report("Save file " + runtime::shown(key) + " is unreadable (" + e.what() +
               "); it starts empty and stays untouched " + "until the next write");
        unreadable = true;
    }
    if (localPath.empty()) localPath = getDefaultLocalPath();

    auto so = make();
    so->data = runtime::Dynamic::record();
    so->__localPath = localPath;
    so->__name = *name;
    // What the flush compares with: the text read at the path it writes
    // (not one from the platform's place, which the first flush moves to
    // that path), and that file's stamp. What could not be read is
    // stamped as it stands, so that the write that replaces it is not taken
    // for one over another program's save.
    so->_fileStamp = stamp;
    if (stamp && content) {
        so->_textSize = content->size();
        so->_textDigest = runtime::md5Hex(*content);
    }
    if (unreadable) {
        try {
            so->_fileStamp = runtime::File::stampOf(getPath(localPath, *name));
        } catch (const std::exception&) {
        }
    }
    if (content && !content->empty()) {
        try {
            runtime::Dynamic value = readRecord(*content);
            so->data = value;
            so->_fileHoldsRecord = !value.asRecord().empty();
        } catch (const std::exception& e) {
            report("Save file " + runtime::shown(key) + " is unreadable (" + e.what() +
                   "); it starts empty and stays untouched " + "until the next write");
        }
    }
    all->emplace_back(key, so);
    return so;
}

SharedObjectFlushStatus OrbSharedObject::flush(int) {
    if (!data.isRecord() || data.asRecord().empty()) {
        // Nothing to write. A file that still holds the fields removed since
        // would bring them back at the next start, so it goes.
        if (!_fileHoldsRecord) return SharedObjectFlushStatus::FLUSHED;
        try {
            removeFiles(*this);
        } catch (const std::exception& e) {
            return writeFailed(*this, e.what());
        }
        _fileHoldsRecord = false;
        return SharedObjectFlushStatus::FLUSHED;
    }
    // "Cannot serialize ..." reaches the caller. A record too large to be
    // read back is a write that cannot be done: the file keeps what it held.
    std::string text;
    try {
        text = __dataText(data);
    } catch (const runtime::Serializer::TooLarge& e) {
        return writeFailed(*this, e.text());
    }
    const std::string digest = runtime::md5Hex(text);
    const bool unchanged = !_textDigest.empty() && text.size() == _textSize && digest == _textDigest;
    try {
        const std::string path = getPath(__localPath, __name);
        // What is at the end of the path's links now. A file that is not the
        // one this object last read or wrote (replaced, written in place,
        // emptied, made where there was none) was changed by another
        // program.
        const std::optional<runtime::File::Stamp> before = runtime::File::stampOf(path);
        const bool savedByAnother = before && before != _fileStamp;
        // Said once the write is done.
        std::string afterWrite = savedByAnother ? " was changed by another program; it is replaced" : "";
        if (unchanged) {
            // The file still holds this text: nothing to write, and the stamp
            // says so without reading it.
            if (before && before == _fileStamp) return SharedObjectFlushStatus::FLUSHED;
            // Another program's save, newer than this record, stays: writing
            // the same text again would only put back what it replaced. A
            // file deleted, emptied or holding bytes that are no save is
            // written again.
            const Found found = foundAt(path, before);
            if (found == Found::Save) return SharedObjectFlushStatus::FLUSHED;
            if (found == Found::Empty) afterWrite = " was emptied by another program; it is written again";
        }
        const std::string dir = runtime::Path::directory(path);
        if (!runtime::File::isDirectory(dir)) __mkdir(dir);
        const runtime::File::Written written = runtime::File::writeTextDurably(path, text);
        _textSize = text.size();
        _textDigest = digest;
        _fileStamp = written.stamp;
        if (!afterWrite.empty()) report(saveFileNamed(*this, written.target) + afterWrite);
    } catch (const runtime::File::WriteError& e) {
        return writeFailed(*this, e.reason(), e.target());
    } catch (const std::exception& e) {
        return writeFailed(*this, e.what());
    }
    _fileHoldsRecord = true;
    return SharedObjectFlushStatus::FLUSHED;
}

void OrbSharedObject::clear() {
    data = runtime::Dynamic::record();
    try {
        removeFiles(*this);
        _fileHoldsRecord = false;
    } catch (const std::exception&) {
    }
}

}  // namespace orb::util
