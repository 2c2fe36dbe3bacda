#pragma once
// The state of a save slot: EMPTY (no file bound; the initial state), BOUND
// to a validated name and folder path (the path may be absent), or ERROR with
// the message of the last failed write. Statuses compare by their kind only.
#include <optional>
#include <string>

namespace orb::util {

class OrbSaveStatus {
public:
    enum class Kind { EMPTY, BOUND, ERROR };

    static OrbSaveStatus EMPTY() { return OrbSaveStatus(Kind::EMPTY); }
    static OrbSaveStatus BOUND(std::string name, std::optional<std::string> path = std::nullopt) {
        OrbSaveStatus s(Kind::BOUND);
        s.name = std::move(name);
        s.path = std::move(path);
        return s;
    }
    static OrbSaveStatus ERROR(std::string message) {
        OrbSaveStatus s(Kind::ERROR);
        s.message = std::move(message);
        return s;
    }

    friend bool operator==(const OrbSaveStatus& a, const OrbSaveStatus& b) { return a.kind == b.kind; }

    Kind kind = Kind::EMPTY;
    std::string name;                 // BOUND
    std::optional<std::string> path;  // BOUND
    std::string message;              // ERROR

private:
    explicit OrbSaveStatus(Kind k) : kind(k) {}
};

}  // namespace orb::util
