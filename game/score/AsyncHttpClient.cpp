#include "game/score/AsyncHttpClient.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "hostkit/net/Http.h"

namespace score {

namespace {

// A plain atomic: trivially destructible, so a worker finishing during exit
// never touches a destroyed object.
std::atomic<int> running{0};

struct Job {
    HttpRequest request;
    bool post = false;
};

void exchange(const HttpRequest& request, bool post) {
    // The first notification completes the request; later ones are dropped.
    bool completed = false;
    auto success = [&](int status, std::optional<std::string>* data) {
        if (completed) return;
        completed = true;
        if (request.success) request.success(status, data ? std::move(*data) : std::optional<std::string>());
    };
    auto failure = [&](std::string message) {
        if (completed) return;
        completed = true;
        if (request.error) request.error(std::move(message));
    };

    std::optional<std::string> finalError;
    try {
        hostkit::net::Http http(request.url);
        if (request.maxBodyBytes)
            http.settings.maxBodyBytes = std::min(http.settings.maxBodyBytes, *request.maxBodyBytes);
        for (const auto& [name, value] : request.headers) http.addHeader(name, value);
        for (const auto& [name, value] : request.params) http.addParameter(name, value);
        if (post) {
            http.setPostData(request.body.value_or(""));
            // The status completes a POST: the body is never used, so the
            // connection is closed at once instead of reading it.
            http.onStatus = [&](int status) {
                http.cancel();
                success(status, nullptr);
            };
        } else {
            http.onData = [&](std::string data) {
                std::optional<std::string> body(std::move(data));
                success(200, &body);
            };
        }
        http.onError = [&](std::string message) { failure(std::move(message)); };
        http.request(post);
        // The platform always notifies; this keeps "exactly once" unconditional.
        failure("Request ended without a response");
    } catch (const std::exception& e) {
        // Either a completion function threw (the request has completed) or
        // the platform failed outside its notifications.
        finalError = e.what();
    } catch (...) {
        finalError = "Request failed";
    }
    if (finalError) {
        try {
            failure(std::move(*finalError));
        } catch (...) {
            // A throwing error function must not end the program.
        }
    }
}

}  // namespace

struct AsyncHttpClient::Queue {
    std::mutex mutex;
    std::deque<Job> jobs;  // waiting, in the order they were made
    bool working = false;  // a worker is running (it takes the jobs in turn)

    // The worker: runs the jobs one after another until none is left.
    static void work(std::shared_ptr<Queue> self) {
        for (;;) {
            Job job;
            {
                std::lock_guard<std::mutex> guard(self->mutex);
                if (self->jobs.empty()) {
                    self->working = false;
                    break;
                }
                job = std::move(self->jobs.front());
                self->jobs.pop_front();
            }
            exchange(job.request, job.post);
            // Drop the copy (and what its closures hold) before counting the
            // request as finished.
            job = Job();
            // The client reads as idle before its last request counts as
            // finished, so no one who sees nothing pending finds it working.
            bool last = false;
            {
                std::lock_guard<std::mutex> guard(self->mutex);
                last = self->jobs.empty();
                if (last) self->working = false;
            }
            running.fetch_sub(1);
            if (last) break;
        }
    }
};

AsyncHttpClient::AsyncHttpClient() : queue(std::make_shared<Queue>()) {}

void AsyncHttpClient::get(const HttpRequest& request) { start(request, false); }

void AsyncHttpClient::post(const HttpRequest& request) { start(request, true); }

int AsyncHttpClient::pending() { return running.load(); }

bool AsyncHttpClient::idle() const {
    std::lock_guard<std::mutex> guard(queue->mutex);
    return !queue->working && queue->jobs.empty();
}

void AsyncHttpClient::start(const HttpRequest& request, bool post) {
    running.fetch_add(1);
    std::unique_lock<std::mutex> guard(queue->mutex);
    queue->jobs.push_back(Job{request, post});
    if (queue->working) return;  // the running worker takes it in turn
    try {
        std::thread(&Queue::work, queue).detach();
        queue->working = true;
    } catch (const std::system_error& e) {
        // No thread could be made: complete here, once, with the reason. No
        // worker runs, so this request is the only one queued.
        queue->jobs.clear();
        guard.unlock();
        running.fetch_sub(1);
        if (request.error) request.error(std::string("Cannot start a request thread: ") + e.what());
    }
}

}  // namespace score
