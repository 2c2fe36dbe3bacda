#pragma once
// A text that can be a template argument: FixedName<N> holds a string literal
// of N - 1 characters (and its terminating zero), so a class template can be
// given its own name, `EmbeddedImage<"__ASSET__assets_images_halo_png", ...>`,
// and every name makes a distinct type.
#include <cstddef>

namespace runtime {

template <std::size_t N>
struct FixedName {
    char text[N] = {};

    constexpr FixedName() = default;
    constexpr FixedName(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
    static constexpr std::size_t length() { return N - 1; }
    constexpr const char* c_str() const { return text; }
    template <std::size_t M>
    constexpr bool startsWith(const char (&prefix)[M]) const {
        if (M - 1 > N - 1) return false;
        for (std::size_t i = 0; i + 1 < M; ++i)
            if (text[i] != prefix[i]) return false;
        return true;
    }
};

// `prefix` followed by `name` without its first `drop` characters.
template <FixedName Prefix, FixedName Name, std::size_t Drop>
constexpr auto rename() {
    static_assert(Drop <= Name.length(), "cannot drop more than the whole name");
    FixedName<Prefix.length() + Name.length() - Drop + 1> out;
    std::size_t i = 0;
    for (std::size_t j = 0; j < Prefix.length(); ++j) out.text[i++] = Prefix.text[j];
    for (std::size_t j = Drop; j < Name.length(); ++j) out.text[i++] = Name.text[j];
    out.text[i] = 0;
    return out;
}

}  // namespace runtime
