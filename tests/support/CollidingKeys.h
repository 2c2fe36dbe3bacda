#pragma once
// Distinct 16-byte texts that all share one std::hash<std::string> value, as
// someone who wants to slow down a hash table keyed by outside text could
// make them. libstdc++ hashes a string with MurmurHash2 (64 bits) and a fixed
// seed; each 8-byte block is mixed by a step that can be undone, so for any
// first block there is a second block that brings the hash's state back to
// one chosen value, and the rest of the hash is then the same for all.
// collidingKeys' texts hold no NUL and no '=', so each can be a command-line
// key.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace orbtest {

namespace murmur {

constexpr std::uint64_t mul = (std::uint64_t{0xc6a4a793} << 32) + 0x5bd1e995;
constexpr std::uint64_t seed = 0xc70f6907;

// The hash's state before the first block of a text of `length` bytes.
constexpr std::uint64_t start(std::size_t length) { return seed ^ (length * mul); }

// The block that, after the block `first` read from the state `from`,
// brings the state to zero.
inline std::uint64_t secondBlock(std::uint64_t from, std::uint64_t first) {
    // mul is odd, so it has an inverse modulo 2^64 (Newton's iteration).
    std::uint64_t inverse = mul;
    for (int i = 0; i < 6; ++i) inverse *= 2 - mul * inverse;
    auto shiftMix = [](std::uint64_t v) { return v ^ (v >> 47); };  // its own inverse
    auto mix = [&](std::uint64_t block) { return shiftMix(block * mul) * mul; };
    auto unmix = [&](std::uint64_t mixed) { return shiftMix(mixed * inverse) * inverse; };
    return unmix((from ^ mix(first)) * mul);
}

}  // namespace murmur

inline std::vector<std::string> collidingKeys(std::size_t count) {
    auto usable = [](const char* bytes) {
        for (int i = 0; i < 8; ++i)
            if (bytes[i] == '\0' || bytes[i] == '=') return false;
        return true;
    };

    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::vector<std::string> keys;
    keys.reserve(count);
    for (std::uint64_t n = 0; keys.size() < count; ++n) {
        char text[16];
        std::uint64_t rest = n;
        for (int i = 0; i < 8; ++i, rest /= 62) text[i] = alphabet[rest % 62];
        std::uint64_t first;
        std::memcpy(&first, text, 8);
        const std::uint64_t second = murmur::secondBlock(murmur::start(16), first);
        std::memcpy(text + 8, &second, 8);
        if (usable(text + 8)) keys.emplace_back(text, 16);
    }
    return keys;
}

// Names of printable ASCII whose JSON texts ("name", quoted, nothing
// escaped) share one hash. A made block is printable (no quote, no
// backslash) only about once in 3,300 tries, too seldom to make each name
// on its own; so a few 16-byte pieces are made that each take the hash's
// state from one value to zero (the first piece after the opening quote),
// or from zero back to zero, and the names are their combinations: 8
// pieces in each of 6 places give 262,144 names of 96 characters.
inline std::vector<std::string> collidingJsonNames(std::size_t count) {
    auto printable = [](const char* bytes) {
        for (int i = 0; i < 8; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
        }
        return true;
    };
    constexpr std::size_t places = 6, choices = 8;
    // The quote, 6 pieces (the first one byte short, for the quote), "a" and the quote.
    constexpr std::size_t length = 1 + places * 16 - 1 + 2;
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string pieces[places][choices];
    for (std::size_t place = 0; place < places; ++place) {
        const std::uint64_t from = place == 0 ? murmur::start(length) : 0;
        const std::size_t lead = place == 0 ? 1 : 0;
        std::size_t found = 0;
        for (std::uint64_t n = 0; found < choices; ++n) {
            char text[16] = {'"'};
            std::uint64_t rest = n;
            for (std::size_t i = lead; i < 8; ++i, rest /= 62) text[i] = alphabet[rest % 62];
            std::uint64_t first;
            std::memcpy(&first, text, 8);
            const std::uint64_t second = murmur::secondBlock(from, first);
            std::memcpy(text + 8, &second, 8);
            if (printable(text + 8)) pieces[place][found++] = std::string(text + lead, 16 - lead);
        }
    }
    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        std::string name;
        std::size_t rest = n;
        for (std::size_t place = 0; place < places; ++place, rest /= choices)
            name += pieces[place][rest % choices];
        names.push_back(name + "a");
    }
    return names;
}

}  // namespace orbtest
