#pragma once
// Runs requests on a worker thread, one client's in a first-come-first-served
// queue: the requests of one client go one after another in the order they
// were made, those of different clients may overlap. A request holds the
// queue from before it is built until its exchange has ended (a POST's ends on
// its status line: the connection is closed then), and every request
// completes exactly once:
//   GET:  a status from 200 to 399 with its body calls success(200, body);
//         anything else calls error(message) ("Http Error #404", a TLS or
//         connection failure, a time-out, a body longer than the request's
//         maxBodyBytes, refused while it is read...).
//   POST: the status line calls success(status, absent), whatever the status;
//         a failure before it calls error(message). The body is never handed on.
// Completion functions run on the worker thread. If one throws, the next
// request still runs and nothing else is called for that request.
#include <memory>

#include "game/score/IHttpClient.h"

namespace score {

class AsyncHttpClient : public IHttpClient {
public:
    AsyncHttpClient();

    void get(const HttpRequest& request) override;
    void post(const HttpRequest& request) override;

    // The client's queue; shared with its worker, so it outlives the client
    // while requests run.
    struct Queue;
    std::shared_ptr<Queue> queue;

    // True when none of this client's requests is waiting or running.
    bool idle() const;
    // Requests of every client that have not finished yet (tests wait for 0).
    static int pending();

private:
    void start(const HttpRequest& request, bool post);
};

}  // namespace score
