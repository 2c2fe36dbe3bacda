#pragma once
// The engine's seedable generator: the Lehmer (Park–Miller) recurrence with
// multiplier 48271 and modulus 2^31 - 1. A run is reproducible from its seed;
// the number of draws an operation makes is part of its behaviour.
#include <memory>
#include <optional>
#include <vector>

#include "orb/OrbClass.h"
#include "runtime/Object.h"

namespace orb::math {

class OrbRandom : public runtime::Object {
    ORB_CLASS(OrbRandom, void)

    static constexpr double MODULUS = 2147483647.0;
    static constexpr double MULTIPLIER = 48271.0;

    // Without a seed the generator draws one from the system.
    void construct(std::optional<int> initialSeed = std::nullopt);

    // A whole number in [min, max]; with the defaults and no excludes, the next
    // seed itself. excludes must leave at least one value.
    int int_(int min = 0, int max = 2147483647, const std::vector<int>* excludes = nullptr);
    // A number strictly between min and max.
    double float_(double min = 0, double max = 1, const std::vector<double>* excludes = nullptr);
    // A random 32-bit ARGB colour within the channel bounds.
    int color(std::optional<int> min = std::nullopt, std::optional<int> max = std::nullopt,
              std::optional<int> alpha = std::nullopt, bool grey = false);
    // An index drawn with the given weights.
    int weightedPick(const std::vector<double>& weights);
    // An element of objects[startIndex..endIndex] drawn with the weights.
    template <class T>
    std::optional<T> getObject(const std::vector<T>& objects, const std::vector<double>* weights = nullptr,
                               int startIndex = 0, std::optional<int> endIndex = std::nullopt) {
        int idx = pickIndex(static_cast<int>(objects.size()), weights, startIndex, endIndex);
        if (idx < 0) return std::nullopt;
        return objects[static_cast<std::size_t>(idx)];
    }
    // A fresh unpredictable seed.
    void reseed();

    // A whole number in [1, 2147483646].
    static int rangeBound(double seed);
    // The system's uniform random number in [0, 1).
    static double systemRandom();

    int initialSeed = 1;
    double internalSeed = 1;
    static std::vector<double> _arrayFloatHelper;

private:
    double generate();
    int pickIndex(int count, const std::vector<double>* weights, int startIndex, std::optional<int> endIndex);
};

}  // namespace orb::math
