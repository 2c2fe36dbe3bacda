#pragma once
// The HTTP client an online client holds, one each: it forwards to its own
// AsyncHttpClient, so each holder has one lock of its own.
#include <memory>

#include "game/score/IHttpClient.h"

namespace score {

class HttpClient : public IHttpClient {
public:
    HttpClient();

    void get(const HttpRequest& request) override;
    void post(const HttpRequest& request) override;

    std::shared_ptr<IHttpClient> client;
};

}  // namespace score
