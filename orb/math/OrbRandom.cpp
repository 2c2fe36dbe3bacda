/*
 * A seeded multiplicative congruential generator. generate replaces internalSeed with
 * internalSeed·MULTIPLIER mod MODULUS, and every draw scales the new state divided by MODULUS into
 * its range. int_ and float_ draw again while the result is in excludes. color builds a packed
 * ARGB value from per-channel int_ draws, and pickIndex narrows a weight list before weightedPick
 * chooses from it. Seeds are held to [1, 2147483646].
 */
#include "orb/math/OrbRandom.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::math {

// Keeps the last slice built by pickIndex; it is shared by all instances.
std::vector<double> OrbRandom::_arrayFloatHelper;

void OrbRandom::construct(std::optional<int> seed) {
    initialSeed = 1;
    internalSeed = 1;
    // Without a seed, a system draw in [0, 1) scaled by MODULUS is truncated and then bounded.
    const int s = seed ? rangeBound(*seed) : rangeBound(std::trunc(systemRandom() * MODULUS));
    internalSeed = s;
    initialSeed = s;
}

void OrbRandom::reseed() { construct(std::nullopt); }

int OrbRandom::rangeBound(double seed) {
    // A zero seed would make every later product zero.
    if (seed < 1) seed = 1;
    if (seed > 2147483646) seed = 2147483646;
    return runtime::toInt(seed);
}

double OrbRandom::systemRandom() {
    static std::mt19937_64 engine{std::random_device{}()};
    return std::generate_canonical<double, 53>(engine);
}

double OrbRandom::generate() { return internalSeed = std::fmod(internalSeed * MULTIPLIER, MODULUS); }

int OrbRandom::int_(int min, int max, const std::vector<int>* excludes) {
    // The full default range returns the new raw state, with no scaling.
    if (min == 0 && max == 2147483647 && !excludes) return runtime::toInt(generate());
    if (min == max) return min;
    const int low = std::min(min, max);
    const int high = std::max(min, max);
    // For example, int_(3, 5) has a span of 3, so floor(u·3 + 3) gives 3, 4 or 5.
    const double span = static_cast<double>(runtime::wrapAdd(runtime::wrapSub(high, low), 1));
    while (true) {
        const int r = runtime::toInt(std::floor(generate() / MODULUS * span + low));
        // The loop ends only on a drawn value that excludes does not list.
        if (!excludes || std::find(excludes->begin(), excludes->end(), r) == excludes->end()) return r;
    }
}

double OrbRandom::float_(double min, double max, const std::vector<double>* excludes) {
    if (min == 0 && max == 1 && !excludes) return generate() / MODULUS;
    if (min == max) return min;
    if (min > max) {
        // Swaps without a temporary: for (5, 2), s = 7, max becomes 5 and min becomes 2.
        const double s = min + max;
        max = s - max;
        min = s - max;
    }
    while (true) {
        const double r = generate() / MODULUS * (max - min) + min;
        if (!excludes || std::find(excludes->begin(), excludes->end(), r) == excludes->end()) return r;
    }
}

int OrbRandom::color(std::optional<int> min, std::optional<int> max, std::optional<int> alpha, bool grey) {
    // Extracts the byte that starts at the given bit shift.
    auto ch = [](int c, int shift) { return (static_cast<unsigned>(c) >> shift) & 0xFF; };
    int red, green, blue, a;
    // With neither bound given, each channel spans 0 to 255, and alpha is drawn unless it is
    // given.
    if (!min && !max) {
        red = int_(0, 255);
        green = int_(0, 255);
        blue = int_(0, 255);
        a = alpha ? *alpha : int_(0, 255);
    } else {
        // A missing bound counts as 0 or 255 for each channel. For example, min 0x00102030 with no
        // max gives red 0x10 to 255, green 0x20 to 255, blue 0x30 to 255, and alpha 0 to 255.
        auto lo = [&](int shift) { return min ? static_cast<int>(ch(*min, shift)) : 0; };
        auto hi = [&](int shift) { return max ? static_cast<int>(ch(*max, shift)) : 255; };
        red = int_(lo(16), hi(16));
        if (grey) {
            // Grey copies red into all three colour channels.
            green = red;
            blue = red;
        } else {
            green = int_(lo(8), hi(8));
            blue = int_(lo(0), hi(0));
        }
        a = alpha ? *alpha : int_(lo(24), hi(24));
    }
    auto clamp = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    // The clamp also keeps a given alpha within 0 to 255 before packing.
    return runtime::fromUint(clamp(a) << 24 | clamp(red) << 16 | clamp(green) << 8 | clamp(blue));
}

int OrbRandom::weightedPick(const std::vector<double>& weights) {
    double total = 0;
    for (double w : weights) total += w;
    // Picks the first weight greater than what remains of r. For example, with {1, 3}, total 4 and
    // r = 2.5: 1 is not greater, r falls to 1.5, and 3 is greater, so the result is index 1. The
    // fallback is 0.
    double r = float_(0, total);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] > r) return static_cast<int>(i);
        r -= weights[i];
    }
    return 0;
}

int OrbRandom::pickIndex(int count, const std::vector<double>* weights, int startIndex,
                         std::optional<int> endIndex) {
    if (count == 0) return -1;
    std::vector<double> ones;
    if (!weights) {
        ones.assign(static_cast<std::size_t>(count), 1.0);
        weights = &ones;
    }
    int end = endIndex ? *endIndex : count - 1;
    // Both ends are clamped into [0, count − 1] and swapped if they are reversed. For example,
    // with count 5, start 7 and end −2 become 4 and 0, then 0 and 4.
    auto clamp = [count](int v) { return std::min(std::max(v, 0), count - 1); };
    startIndex = clamp(startIndex);
    end = clamp(end);
    if (startIndex > end) std::swap(startIndex, end);
    // Trims the end to the last index that has a weight.
    if (end > static_cast<int>(weights->size()) - 1) end = static_cast<int>(weights->size()) - 1;
    std::vector<double> slice;
    for (int i = startIndex; i <= end; ++i)
        slice.push_back(i < static_cast<int>(weights->size()) ? (*weights)[static_cast<std::size_t>(i)]
                                                              : 0.0);
    _arrayFloatHelper = slice;
    // weightedPick indexes the slice, so startIndex shifts the result back to the full list.
    const int idx = startIndex + weightedPick(slice);
    return idx < count ? idx : -1;
}

RUNTIME_REGISTRATION(orb_math_OrbRandom) {
    runtime::Type::define<OrbRandom>("orb.math.OrbRandom")
        .field("initialSeed", &OrbRandom::initialSeed)
        .field("internalSeed", &OrbRandom::internalSeed);
}

}  // namespace orb::math
