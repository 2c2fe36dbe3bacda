#pragma once
// The record an online client hands to an IHttpClient: what to send and the
// completion functions to call. The client builds it and never changes it
// afterwards; the worker thread only reads its own copy.
#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "runtime/Func.h"

namespace score {

struct HttpRequest {
    std::string url;                                               // absolute, "https://..."
    std::map<std::string, std::string> headers;                    // one header line each
    std::map<std::string, std::string> params;                     // query parameters (GET)
    std::optional<std::string> body;                               // POST only
    runtime::Func<void(int, std::optional<std::string>)> success;  // (status, data or absent)
    runtime::Func<void(std::string)> error;                        // (message)
    // The longest response body the request reads; a longer one fails as it
    // arrives, never held whole. Absent: the process's HTTP setting, which
    // also bounds a larger value here.
    std::optional<std::size_t> maxBodyBytes;
};

}  // namespace score
