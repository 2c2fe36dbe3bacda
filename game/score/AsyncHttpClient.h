#pragma once
// Runs every request on a new thread of its own, under this client's one lock:
// the requests of one client go one after another, those of different clients
// may overlap. The lock is held from before the request is built until the
// exchange has ended, and every request completes exactly once:
//   GET:  a status from 200 to 399 with its body calls success(200, body);
//         anything else calls error(message) ("Http Error #404", a TLS or
//         connection failure, a time-out...).
//   POST: the status line calls success(status, absent), whatever the status;
//         a failure before it calls error(message). The body is never handed on.
// Completion functions run on the worker thread. If one throws, the lock is
// still released and nothing else is called for that request.
#include <memory>
#include <mutex>

#include "game/score/IHttpClient.h"

namespace score {

class AsyncHttpClient : public IHttpClient {
public:
    AsyncHttpClient();

    void get(const HttpRequest& request) override;
    void post(const HttpRequest& request) override;

    // Shared with the workers, so it outlives the client while they run.
    std::shared_ptr<std::mutex> lock;

    // Workers of every client that have not finished yet (tests wait for 0).
    static int pending();

private:
    void start(const HttpRequest& request, bool post);
};

}  // namespace score
