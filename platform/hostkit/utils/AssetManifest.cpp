/*
 * Reads an asset manifest from JSON into an AssetManifest and checks each field. A faulty field
 * throws runtime::Exception with a message that starts with the source's name. The exception is an
 * entry's "size": a bad value only sets that entry's refusal. A single name table serves both
 * parseAssetType and assetTypeName. maxAssetBytes gives the per-kind read bound that AssetLibrary
 * applies.
 */
#include "hostkit/utils/AssetManifest.h"

#include <cmath>

#include "runtime/Exception.h"
#include "runtime/File.h"
#include "runtime/Json.h"
#include "runtime/Shown.h"

namespace hostkit::utils {

namespace {

struct TypeName {
    AssetType type;
    const char* name;
};
// One table serves lookups in both directions, so a kind's name and its parsed value always agree.
const TypeName kTypes[] = {
    {AssetType::BINARY, "BINARY"}, {AssetType::FONT, "FONT"},   {AssetType::IMAGE, "IMAGE"},
    {AssetType::MUSIC, "MUSIC"},   {AssetType::SOUND, "SOUND"}, {AssetType::TEMPLATE, "TEMPLATE"},
    {AssetType::TEXT, "TEXT"},
};

// Every error message passes through here and gets the shown source name and ": " in front.
[[noreturn]] void fail(const std::string& source, const std::string& what) {
    throw runtime::Exception(runtime::shown(source) + ": " + what);
}

// "a/b/m.json" gives "a/b", "/m.json" gives "/", and "m.json" gives "", the working folder.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// join("a", "b") gives "a/b", and so does join("a/", "b"). An empty side yields the other side
// unchanged. No normalisation is done, so ".." parts remain.
std::string join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

const runtime::Dynamic& optionalField(const runtime::Record& r, const char* name) { return r.get(name); }

// A missing or null field reads as "". Any other non-text value throws, naming the field after the
// `where` prefix.
std::string text(const std::string& source, const std::string& where, const runtime::Dynamic& v,
                 const char* field) {
    if (v.isNull()) return "";
    if (!v.isString())
        fail(source, where + "\"" + field + "\" must be a text, not " + runtime::shown(v.toString()));
    return v.asString();
}

// A value as the manifest's JSON has it ("12" with its quotes, so a text is
// told from a number).
std::string jsonText(const runtime::Dynamic& v) { return runtime::Json::stringify(v); }

}  // namespace

std::optional<AssetType> parseAssetType(std::string_view name) {
    for (const TypeName& t : kTypes)
        if (name == t.name) return t.type;
    return std::nullopt;
}

// A value not in the table is named "BINARY".
const char* assetTypeName(AssetType type) {
    for (const TypeName& t : kTypes)
        if (t.type == type) return t.name;
    return "BINARY";
}

// IMAGE, SOUND and BINARY fall through to the final 64 MiB, as does any value outside the
// enumerators.
std::size_t maxAssetBytes(AssetType type) {
    constexpr std::size_t MiB = std::size_t(1) << 20;
    switch (type) {
        case AssetType::MUSIC:
            return 128 * MiB;
        case AssetType::FONT:
            return 32 * MiB;
        case AssetType::TEXT:
        case AssetType::TEMPLATE:
            return 16 * MiB;
        case AssetType::IMAGE:
        case AssetType::SOUND:
        case AssetType::BINARY:
            break;
    }
    return 64 * MiB;
}

// The read is capped at kMaxFileBytes. A read failure is rethrown with the reason File::reason
// gives for this path. Parse errors come from parse, already naming the path.
AssetManifest AssetManifest::fromFile(const std::string& path) {
    std::string json;
    try {
        json = runtime::File::readText(path, kMaxFileBytes);
    } catch (const runtime::Exception& e) {
        fail(path, "cannot read the asset manifest (" + runtime::File::reason(e.text(), path) + ")");
    }
    return parse(json, path);
}

AssetManifest AssetManifest::parse(std::string_view json, const std::string& source) {
    runtime::Dynamic doc;
    try {
        doc = runtime::Json::parse(json);
    } catch (const runtime::Exception& e) {
        // "JSON: at line 1, column 13, ..." reads as part of this line.
        const std::string& why = e.text();
        // "JSON: " has six characters, and that prefix is cut so the parser's position reads as
        // part of this message.
        fail(source, "not valid JSON: " + (why.rfind("JSON: ", 0) == 0 ? why.substr(6) : why));
    }
    if (!doc.isRecord()) fail(source, "the manifest must be a JSON object");
    const runtime::Record& rec = doc.asRecord();

    AssetManifest m;
    m.name = text(source, "", optionalField(rec, "name"), "name");
    m.libraryType = text(source, "", optionalField(rec, "libraryType"), "libraryType");
    m.libraryArgs = rec.get("libraryArgs");
    const runtime::Dynamic& version = rec.get("version");
    if (!version.isNull()) {
        if (!version.isNumber())
            fail(source, "\"version\" must be a number, not " + runtime::shown(version.toString()));
        m.version = version.asFloat();
    }
    std::string root = text(source, "", optionalField(rec, "rootPath"), "rootPath");
    // For source "game/m.json", an absent root gives "game", "/data" stays "/data", and ".." gives
    // "game/..".
    m.rootPath = root.empty() ? folderOf(source) : root.front() == '/' ? root : join(folderOf(source), root);

    if (!rec.has("assets")) fail(source, "the manifest has no \"assets\"");
    const runtime::Dynamic& assets = rec.get("assets");
    // A text "assets" gets its own message naming the version, apart from the generic type error
    // below.
    if (assets.isString()) {
        fail(source, "\"assets\" is a serialised text (version " + runtime::shown(version.toString()) +
                         "); this build reads the entries as a JSON array only");
    }
    if (!assets.isArray())
        fail(source, "\"assets\" must be an array of entries, not " + runtime::shown(assets.toString()));

    const runtime::DynArray& list = assets.asArray();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Until the id is known, messages name the entry by its index; after that, by its id.
        std::string where = "asset entry " + std::to_string(i) + ": ";
        const runtime::Dynamic& item = list[i];
        if (!item.isRecord()) fail(source, where + "an entry must be an object");
        const runtime::Record& e = item.asRecord();
        AssetEntry a;
        a.path = text(source, where, e.get("path"), "path");
        a.id = text(source, where, e.get("id"), "id");
        // With no "id", the path serves as the id. An entry needs at least one of them, and also a
        // path or a className.
        if (a.id.empty()) a.id = a.path;
        if (a.id.empty()) fail(source, where + "has neither \"id\" nor \"path\"");
        where = "asset \"" + runtime::shown(a.id) + "\": ";
        a.className = text(source, where, e.get("className"), "className");
        if (a.path.empty() && a.className.empty())
            fail(source, where + "has neither \"path\" nor \"className\"");

        const runtime::Dynamic& type = e.get("type");
        // "type" is required and must match one of the table's names exactly.
        if (!type.isString()) fail(source, where + "\"type\" must be a text such as \"IMAGE\"");
        auto t = parseAssetType(type.asString());
        if (!t) fail(source, where + "unknown type \"" + runtime::shown(type.asString()) + "\"");
        a.type = *t;

        // A "size" that is no whole number of bytes (below 2^64) refuses this
        // entry alone, named with the value as JSON writes it: the asset is
        // never made, and the entry weighs as one without a size.
        const runtime::Dynamic& size = e.get("size");
        if (!size.isNull()) {
            // A non-number becomes -1 and so falls into the refusal branch. For example, 16035 is
            // accepted, while 1.5, -3 and "12" are all refused.
            const double bytes = size.isNumber() ? size.asFloat() : -1;
            if (bytes >= 0 && bytes < 18446744073709551616.0 && bytes == std::floor(bytes)) {
                a.size = size.asInt();
                a.declaredBytes = static_cast<std::uint64_t>(bytes);
            } else {
                a.refusal = "asset \"" + runtime::shown(a.id) +
                            "\" is left out: its \"size\" must be a whole number of bytes, not " +
                            runtime::shown(jsonText(size));
            }
        }
        const runtime::Dynamic& preload = e.get("preload");
        if (!preload.isNull()) {
            if (!preload.isBool()) fail(source, where + "\"preload\" must be true or false");
            a.preload = preload.asBool();
        }
        // Only a JSON array is read here, and its non-text items are skipped. Any other value is
        // ignored without an error.
        const runtime::Dynamic& group = e.get("pathGroup");
        if (group.isArray()) {
            for (const runtime::Dynamic& p : group.asArray())
                if (p.isString()) a.pathGroup.push_back(p.asString());
        }
        m.assets.push_back(std::move(a));
    }
    return m;
}

}  // namespace hostkit::utils
