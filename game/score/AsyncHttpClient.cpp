#include "game/score/AsyncHttpClient.h"

#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

#include "hostkit/net/Http.h"

namespace score {

namespace {

// A plain atomic: trivially destructible, so a worker finishing during exit
// never touches a destroyed object.
std::atomic<int> running{0};

void exchange(std::mutex& lock, const HttpRequest& request, bool post) {
    std::lock_guard<std::mutex> guard(lock);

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
        for (const auto& [name, value] : request.headers) http.addHeader(name, value);
        for (const auto& [name, value] : request.params) http.addParameter(name, value);
        if (post) {
            http.setPostData(request.body.value_or(""));
            http.onStatus = [&](int status) { success(status, nullptr); };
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

AsyncHttpClient::AsyncHttpClient() : lock(std::make_shared<std::mutex>()) {}

void AsyncHttpClient::get(const HttpRequest& request) { start(request, false); }

void AsyncHttpClient::post(const HttpRequest& request) { start(request, true); }

int AsyncHttpClient::pending() { return running.load(); }

void AsyncHttpClient::start(const HttpRequest& request, bool post) {
    running.fetch_add(1);
    try {
        std::thread([lock = lock, req = HttpRequest(request), post]() mutable {
            exchange(*lock, req, post);
            // Drop the copies (and what their closures hold) before counting
            // this worker as finished.
            req = HttpRequest();
            lock.reset();
            running.fetch_sub(1);
        }).detach();
    } catch (const std::system_error& e) {
        // No thread could be made: complete here, once, with the reason.
        running.fetch_sub(1);
        if (request.error) request.error(std::string("Cannot start a request thread: ") + e.what());
    }
}

}  // namespace score
