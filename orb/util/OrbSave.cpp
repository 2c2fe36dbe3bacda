/*
 * A save slot over a local shared object. bind cleans the name and path and attaches; data mirrors
 * the shared object's data; flush, erase and the merges write through it. status records whether
 * the slot is empty, bound or failed. Operations other than bind refuse unless status is BOUND,
 * and a failed flush sets ERROR, so later calls fail until bind succeeds again.
 */
#include "orb/util/OrbSave.h"

#include <cmath>

#include "orb/util/OrbSharedObject.h"
#include "runtime/EReg.h"
#include "runtime/EnumType.h"
#include "runtime/Reflect.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "runtime/Utf8.h"
#include "stagekit/errors/Error.h"

namespace orb::util {

using stagekit::net::SharedObjectFlushStatus;

runtime::EReg& OrbSave::invalidChars() {
    // Allocated once and never deleted. The trailing + with "g" turns each run of invalid
    // characters into one dash: "a  b;c" becomes "a-b-c".
    static auto* pattern = new runtime::EReg(R"([ ~%&\\;:"',<>?#]+)", "g");
    return *pattern;
}

std::string OrbSave::validate(const std::string& text) {
    if (runtime::Utf8::validate(text)) return invalidChars().replace(text, "-");
    // The pattern reads UTF-8 only; its characters are all ASCII, so bad
    // bytes are replaced the same way by hand.
    static const std::string invalid = " ~%&\\;:\"',<>?#";
    std::string out;
    // inRun folds consecutive invalid bytes into a single dash, matching the pattern's +.
    bool inRun = false;
    for (char c : text) {
        bool bad = invalid.find(c) != std::string::npos;
        if (bad && !inRun) out += '-';
        if (!bad) out += c;
        inRun = bad;
    }
    return out;
}

std::string OrbSave::validateAndWarn(const std::string& text, const std::string&) { return validate(text); }

bool OrbSave::bind(const std::string& name, const std::optional<std::string>& path) {
    // Clears the slot first, so a failed bind leaves it empty instead of still bound to the old
    // object.
    destroy();
    const std::string validName = validate(name);
    std::optional<std::string> validPath;
    if (path) validPath = validate(*path);
    try {
        _sharedObject = OrbSharedObject::getLocal(validName, validPath);
        status = OrbSaveStatus::BOUND(validName, validPath);
    } catch (const stagekit::errors::Error&) {
        destroy();
        return false;
    }
    // data is only taken once getLocal has succeeded.
    data = _sharedObject->data;
    return true;
}

bool OrbSave::flush(int minFileSize) {
    if (!checkStatus()) return false;
    try {
        // Any result other than FLUSHED, including a pending request for space, leaves the slot in
        // ERROR.
        if (_sharedObject->flush(minFileSize) != SharedObjectFlushStatus::FLUSHED)
            status = OrbSaveStatus::ERROR("OrbSave is requesting extra storage space.");
    } catch (const stagekit::errors::Error&) {
        status = OrbSaveStatus::ERROR("There was an problem flushing the save data.");
    }
    return checkStatus();
}

bool OrbSave::erase() {
    if (!checkStatus()) return false;
    _sharedObject->clear();
    data = _sharedObject->data;
    return true;
}

bool OrbSave::mergeData(const runtime::Dynamic& sourceData, bool overwrite, int minFileSize) {
    const std::vector<std::string> names = runtime::Reflect::fields(sourceData);
    // A source with no fields succeeds without flushing.
    if (names.empty()) return true;
    // When data is not a record, nothing is merged, but the flush still runs.
    if (data.isRecord()) {
        runtime::Record& rec = data.asRecord();
        for (const std::string& n : names)
            if (overwrite || !rec.has(n)) rec.set(n, runtime::Reflect::field(sourceData, n));
    }
    return flush(minFileSize);
}

bool OrbSave::mergeDataFrom(const std::string& name, const std::optional<std::string>& path, bool,
                            bool eraseOld, int) {
    if (!checkStatus()) return false;
    auto old = OrbSave::make();
    if (!old->bind(name, path)) {
        old->destroy();
        return false;
    }
    // overwrite is false, so fields already in this slot win over the old slot's.
    const bool result = mergeData(old->data, false, 0);
    // A slot merged into itself (the same file) is never erased.
    if (eraseOld && old->_sharedObject != _sharedObject) old->erase();
    old->destroy();
    return result;
}

bool OrbSave::isEmpty() const { return !data.isRecord() || data.asRecord().empty(); }

void OrbSave::destroy() {
    _sharedObject = nullptr;
    status = OrbSaveStatus::EMPTY();
    data = runtime::Dynamic();
}

bool OrbSave::checkStatus() const { return status.kind == OrbSaveStatus::Kind::BOUND; }

std::optional<double> OrbSave::readNumber(std::string_view field) const {
    if (!checkStatus()) return std::nullopt;
    const runtime::Dynamic& v = data[field];
    // Both a missing field and one that converts to NaN give no number.
    if (v.isNull()) return std::nullopt;
    double d = v.toNumber();
    if (std::isnan(d)) return std::nullopt;
    return d;
}

std::optional<bool> OrbSave::readFlag(std::string_view field) const {
    if (!checkStatus()) return std::nullopt;
    const runtime::Dynamic& v = data[field];
    if (v.isNull()) return std::nullopt;
    return v.toBool();
}

RUNTIME_REGISTRATION(orb_util_OrbSave) {
    runtime::Type::define<OrbSave>("orb.util.OrbSave");

    runtime::EnumType::define("orb.util.OrbSaveStatus", {{"EMPTY", 0}, {"BOUND", 2}, {"ERROR", 1}});
}

}  // namespace orb::util
