#include "native/text/FontConfig.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

namespace native::text::FontConfig {

namespace {

std::mutex& mutex() {
    static std::mutex m;
    return m;
}

FcConfig* config() {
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

std::optional<FontFile> match(const std::string& name, bool bold, bool italic) {
    std::lock_guard<std::mutex> lock(mutex());
    static std::map<std::tuple<std::string, bool, bool>, std::optional<FontFile>> cache;
    auto key = std::make_tuple(name, bold, italic);
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    std::optional<FontFile> result;
    FcConfig* cfg = config();
    FcPattern* pat = FcPatternCreate();
    std::string family = deviceFamily(name);
    if (!family.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(cfg, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* found = FcFontMatch(cfg, pat, &res);
    if (found) {
        FcChar8* file = nullptr;
        int index = 0;
        FcChar8* fam = nullptr;
        if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
            FcPatternGetInteger(found, FC_INDEX, 0, &index);
            FontFile f;
            f.path = reinterpret_cast<const char*>(file);
            f.index = index;
            if (FcPatternGetString(found, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
                f.family = reinterpret_cast<const char*>(fam);
            result = f;
        }
        FcPatternDestroy(found);
    }
    FcPatternDestroy(pat);
    cache[key] = result;
    return result;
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
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace native::text::FontConfig
