#include "game/score/FailureReport.h"

#include <algorithm>
#include <cstdio>

#include "orb/OrbG.h"
#include "orb/system/frontEnds/LogFrontEnd.h"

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
    std::string text = what + " to " + shownAddress(url) + " failed: " + reason;
    // The longest first, so a secret that holds another is blanked whole.
    std::vector<std::string> sorted(secrets);
    std::sort(sorted.begin(), sorted.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    const std::string stand(hidden);
    for (const std::string& secret : sorted) {
        if (secret.empty()) continue;
        for (std::size_t at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + stand.size()))
            text.replace(at, secret.size(), stand);
    }
    // One line, whatever the texts held: a line break or another control
    // character would split it or disturb the terminal.
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = ' ';
    }
    return text;
}

void FailureReport::write(const std::string& line) {
    if (orb::OrbG::log) {
        orb::OrbG::log->trace(line);
        return;
    }
    // One call writes the whole line, so it never mixes with another.
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace score
