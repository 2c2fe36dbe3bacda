#pragma once
// The kind of a frames collection: IMAGE (one frame), TILES (a grid), ATLAS,
// FONT, USER with a text of its own, and FILTER. Values compare by kind and
// text, so they can key a graphic's map of collections.
#include <compare>
#include <string>

namespace orb::graphics::frames {

class OrbFrameCollectionType {
public:
    enum class Kind { IMAGE = 0, TILES = 1, ATLAS = 2, FONT = 3, USER = 4, FILTER = 5 };

    static const OrbFrameCollectionType IMAGE;
    static const OrbFrameCollectionType TILES;
    static const OrbFrameCollectionType ATLAS;
    static const OrbFrameCollectionType FONT;
    static const OrbFrameCollectionType FILTER;
    static OrbFrameCollectionType USER(std::string text) { return {Kind::USER, std::move(text)}; }

    // The constructor's index (0 for IMAGE ... 5 for FILTER).
    int index() const { return static_cast<int>(kind); }
    std::string toString() const;

    friend bool operator==(const OrbFrameCollectionType&, const OrbFrameCollectionType&) = default;
    friend auto operator<=>(const OrbFrameCollectionType&, const OrbFrameCollectionType&) = default;

    Kind kind = Kind::IMAGE;
    // The argument of USER; empty for the other kinds.
    std::string text;

    OrbFrameCollectionType() = default;
    OrbFrameCollectionType(Kind k, std::string t = {}) : kind(k), text(std::move(t)) {}
};

inline const OrbFrameCollectionType OrbFrameCollectionType::IMAGE{Kind::IMAGE};
inline const OrbFrameCollectionType OrbFrameCollectionType::TILES{Kind::TILES};
inline const OrbFrameCollectionType OrbFrameCollectionType::ATLAS{Kind::ATLAS};
inline const OrbFrameCollectionType OrbFrameCollectionType::FONT{Kind::FONT};
inline const OrbFrameCollectionType OrbFrameCollectionType::FILTER{Kind::FILTER};

}  // namespace orb::graphics::frames
