#pragma once
// Whole-number helpers. Every double-to-int conversion in the system goes
// through toInt: a raw cast of NaN or of an out-of-range double is undefined.
#include <cmath>
#include <cstdint>
#include <limits>

namespace runtime {

// Truncates toward zero; NaN gives 0; values beyond the 32-bit range saturate.
inline int toInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// floor() then toInt.
inline int floorInt(double v) { return toInt(std::floor(v)); }

// 32-bit wrap-around arithmetic (two's complement), without signed overflow.
inline int wrapAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline int wrapSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline int wrapMul(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
// Reinterprets an unsigned 32-bit value (0xAARRGGBB, say) as a signed int.
inline int fromUint(std::uint32_t v) { return static_cast<int>(v); }

// Integer modulo and division; a zero divisor raises "Mod by 0 Error." /
// "Division by 0 Error." instead of executing. INT_MIN / -1 wraps.
int imod(int a, int b);
int idiv(int a, int b);

}  // namespace runtime
