#pragma once
#include "game/score/HttpRequest.h"

namespace score {

// Sends a request on a thread of its own and returns at once; the request's
// `success` or `error` runs later, exactly once, on that thread.
class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    virtual void get(const HttpRequest& request) = 0;
    virtual void post(const HttpRequest& request) = 0;
};

}  // namespace score
