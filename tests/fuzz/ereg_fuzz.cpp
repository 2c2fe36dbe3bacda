// Regular expressions on any input: line one holds the options, line two the
// pattern, the rest the text. A bad pattern is a runtime::Exception when it is
// compiled; on valid UTF-8 text a compiled one matches, replaces and splits
// without an error (other than PCRE2's match limits).
#include "FuzzInput.h"
#include "runtime/EReg.h"
#include "runtime/Exception.h"
#include "runtime/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parts = orbfuzz::split(orbfuzz::text(data, size), '\n', 3);
    if (parts.size() < 3) return 0;
    std::string options;
    for (char c : parts[0])
        if (std::string_view("imsgu").find(c) != std::string_view::npos) options += c;
    std::unique_ptr<runtime::EReg> re;
    try {
        re = std::make_unique<runtime::EReg>(parts[1], options);
    } catch (const runtime::Exception& e) {
        orbfuzz::require(e.text().rfind("EReg: ", 0) == 0, "pattern errors start with EReg:");
        return 0;
    }
    const std::string& text = parts[2];
    try {
        if (re->match(text)) {
            orbfuzz::require(re->matchedPos() + re->matchedLen() <= text.size(),
                             "the match is inside the text");
            re->matchedLeft();
            re->matchedRight();
            for (int g = 0; g <= re->groupCount(); ++g) re->matched(g);
        }
        std::string replaced = re->replace(text, "<$1$$>");
        std::vector<std::string> pieces = re->split(text);
        orbfuzz::require(!pieces.empty(), "split gives at least one part");
        if (runtime::Utf8::validate(text)) {
            orbfuzz::require(runtime::Utf8::validate(replaced), "replacing keeps valid UTF-8");
            for (const auto& p : pieces)
                orbfuzz::require(runtime::Utf8::validate(p), "parts are valid UTF-8");
        }
    } catch (const runtime::Exception& e) {
        bool limit = e.text().find("limit") != std::string::npos;
        orbfuzz::require(!runtime::Utf8::validate(text) || limit, "valid UTF-8 text never fails mid-way");
    }
    return 0;
}
