/*
 * Resolves font names to installed font files through fontconfig, and lists the installed
 * families. match maps device names with deviceFamily, has find build a fontconfig pattern and
 * take the best face, and caches each answer, misses included, per name, weight and slant. One
 * process-wide mutex is held by match and families. The fontconfig configuration is set up once,
 * on first use, by config().
 */
#include "native/text/FontConfig.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

namespace native::text::FontConfig {

namespace {

// Shared by match and families, so the cache and the fontconfig calls made through them run one
// thread at a time.
std::mutex& mutex() {
    static std::mutex m;
    return m;
}

FcConfig* config() {
    // Set up once by a function-local static on the first call; later calls reuse the same
    // configuration without calling FcInit again.
    static FcConfig* c = [] {
        FcInit();
        return FcConfigGetCurrent();
    }();
    return c;
}

}  // namespace

std::string deviceFamily(const std::string& name) {
    if (name == "_sans") return "sans-serif";
    if (name == "_serif") return "serif";
    if (name == "_typewriter") return "monospace";
    return name;
}

namespace {

// A cache key, looked up by a name that is not copied into a string.
struct MatchKey {
    std::string name;
    bool bold, italic;
};
// is_transparent lets the map's find take a MatchQuery, so its string_view is compared with stored
// MatchKey names without building a std::string; the template accepts any mix of the two types.
struct MatchKeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return std::tuple(std::string_view(a.name), a.bold, a.italic) <
               std::tuple(std::string_view(b.name), b.bold, b.italic);
    }
};
struct MatchQuery {
    std::string_view name;
    bool bold, italic;
};

// Builds a pattern of family, weight, slant and scalable-only, lets the configuration and defaults
// fill in the rest, and takes the best match. An empty family is left out of the pattern, so the
// default face is chosen. The result is empty when nothing matches or the match has no file.
std::optional<FontFile> find(const std::string& name, bool bold, bool italic) {
    std::optional<FontFile> result;
    FcConfig* cfg = config();
    FcPattern* pat = FcPatternCreate();
    std::string family = deviceFamily(name);
    if (!family.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // Substitution comes before matching so configured aliases such as sans-serif are expanded and
    // unset properties get their defaults.
    FcConfigSubstitute(cfg, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* found = FcFontMatch(cfg, pat, &res);
    if (found) {
        FcChar8* file = nullptr;
        int index = 0;
        FcChar8* fam = nullptr;
        if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
            // The face's index inside a collection file; it stays 0 when the match carries none.
            FcPatternGetInteger(found, FC_INDEX, 0, &index);
            FontFile f;
            f.path = reinterpret_cast<const char*>(file);
            f.index = index;
            if (FcPatternGetString(found, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
                f.family = reinterpret_cast<const char*>(fam);
            result = f;
        }
        // file and fam point into found, so they are copied into f before it is destroyed.
        FcPatternDestroy(found);
    }
    FcPatternDestroy(pat);
    return result;
}

}  // namespace

const FontFile* match(std::string_view name, bool bold, bool italic) {
    std::lock_guard<std::mutex> lock(mutex());
    // Entries are never removed, so a found face keeps its address.
    static auto* cache = new std::map<MatchKey, std::optional<FontFile>, MatchKeyLess>();
    // A miss is cached too, as an empty optional, so a name that matches nothing is not searched
    // again.
    auto it = cache->find(MatchQuery{name, bold, italic});
    if (it == cache->end()) {
        std::string key(name);
        auto found = find(key, bold, italic);
        // std::map keeps each value in place, so the pointer returned below stays valid after
        // later insertions.
        it = cache->emplace(MatchKey{std::move(key), bold, italic}, std::move(found)).first;
    }
    return it->second ? &*it->second : nullptr;
}

std::vector<std::string> families() {
    std::lock_guard<std::mutex> lock(mutex());
    std::vector<std::string> out;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(config(), pat, os);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* fam = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &fam) == FcResultMatch && fam)
                out.emplace_back(reinterpret_cast<const char*>(fam));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    // Each face of a family gives one list entry; sorting, then unique, leaves each family once.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace native::text::FontConfig
