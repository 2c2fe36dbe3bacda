#include "game/score/FailureReport.h"

#include <algorithm>
#include <cstdio>

#include "orb/OrbG.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "runtime/Shown.h"

namespace score {

std::string FailureReport::shownAddress(const std::string& url) {
    std::string out = url.substr(0, url.find_first_of("?#"));
    const std::size_t scheme = out.find("://");
    if (scheme != std::string::npos) out.erase(0, scheme + 3);
    // User info ("name:password@") stands before the host, inside the authority.
    const std::size_t at = out.substr(0, out.find('/')).rfind('@');
    if (at != std::string::npos) out.erase(0, at + 1);
    return out;
}

std::string FailureReport::line(const std::string& what, const std::string& url, const std::string& reason,
                                const std::vector<std::string>& secrets) {
    // The longest first, so a secret that holds another is blanked whole.
    std::vector<std::string> sorted(secrets);
    std::sort(sorted.begin(), sorted.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    const std::string stand(hidden);
    auto blanked = [&](std::string text) {
        for (const std::string& secret : sorted) {
            if (secret.empty()) continue;
            for (std::size_t at = text.find(secret); at != std::string::npos;
                 at = text.find(secret, at + stand.size()))
                text.replace(at, secret.size(), stand);
        }
        return text;
    };
    // Secrets go first, so that no cut leaves a part of one. The address and
    // the reason (a server's or the system's text) are outside text: one
    // line whatever they held, and of a bounded length.
    return what + " to " + runtime::shown(blanked(shownAddress(url))) +
           " failed: " + runtime::shown(blanked(reason));
}

void FailureReport::write(const std::string& line) {
    // Whole through shownLine as every line is: the pieces line() quotes are
    // shown already, and whatever else a caller put in stays one line.
    const std::string whole = runtime::shownLine(line);
    if (orb::OrbG::log) {
        orb::OrbG::log->trace(whole);
        return;
    }
    // One call writes the whole line, so it never mixes with another.
    std::fprintf(stderr, "%s\n", whole.c_str());
    std::fflush(stderr);
}

}  // namespace score
