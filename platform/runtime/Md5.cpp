/*
 * Hashes the bytes with mbedtls's MD5 and writes the 16-byte digest as 32 lower-case hex digits,
 * throwing runtime::Exception when the library call reports failure.
 */
#include "runtime/Md5.h"

#include <mbedtls/md5.h>

#include "runtime/Exception.h"

namespace runtime {

std::string md5Hex(std::string_view bytes) {
    unsigned char digest[16];
    if (mbedtls_md5_ret(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest) != 0)
        throw Exception("MD5 failed");
    static const char hex[] = "0123456789abcdef";
    std::string out(32, '0');
    for (int i = 0; i < 16; ++i) {
        // The high nibble comes first, so a digest byte 0xA5 becomes "a5".
        out[2 * i] = hex[digest[i] >> 4];
        out[2 * i + 1] = hex[digest[i] & 15];
    }
    return out;
}

}  // namespace runtime
