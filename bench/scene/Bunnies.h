#pragma once
// The bunnymark's motion, shared by every path: sprites of 16 × 16 start at
// seeded random places with random velocities, fall under gravity, bounce off
// the sides, lose some speed on the floor (and now and then jump) and stop at
// the ceiling. Units are pixels and seconds.
#include <cstdint>
#include <vector>

#include "orb/math/OrbRandom.h"
#include "scene/BunnySheet.h"

namespace benchscene {

constexpr double kGravity = 1800;  // 0.5 px per frame² at 60 frames a second
constexpr double kFloorBounce = 0.85;
constexpr double kJump = 360;  // up to 6 px per frame upwards
constexpr int kSeed = 20261215;

struct Bunny {
    double x, y, vx, vy;
    int frame;
};

// Where the bunnies start; the same for every path.
inline std::vector<Bunny> spawnBunnies(int n, int width, int height) {
    auto random = orb::math::OrbRandom::make(kSeed);
    std::vector<Bunny> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Bunny b;
        b.x = random->float_(0, width - kFrameSide);
        b.y = random->float_(0, height - kFrameSide);
        b.vx = random->float_(-300, 300);
        b.vy = random->float_(-300, 300);
        b.frame = i % kFrames;
        out.push_back(b);
    }
    return out;
}

// Keeps a bunny on screen; chance() gives a number in 0..1.
template <class Chance>
inline void bounce(double& x, double& y, double& vx, double& vy, double maxX, double maxY, Chance&& chance) {
    if (x > maxX) {
        vx = -vx;
        x = maxX;
    } else if (x < 0) {
        vx = -vx;
        x = 0;
    }
    if (y > maxY) {
        vy = -kFloorBounce * vy;
        y = maxY;
        if (chance() > 0.5) vy -= chance() * kJump;
    } else if (y < 0) {
        vy = 0;
        y = 0;
    }
}

// A small generator for the paths without the engine.
struct XorShift {
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    double operator()() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<double>(s >> 11) * (1.0 / 9007199254740992.0);
    }
};

// One fixed step of dt seconds for the paths without the engine.
inline void stepBunnies(std::vector<Bunny>& bunnies, double dt, double maxX, double maxY, XorShift& rng) {
    for (Bunny& b : bunnies) {
        b.vy += kGravity * dt;
        b.x += b.vx * dt;
        b.y += b.vy * dt;
        bounce(b.x, b.y, b.vx, b.vy, maxX, maxY, rng);
    }
}

}  // namespace benchscene
