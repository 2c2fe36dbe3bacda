/*
 * Collects a request's URL, headers, parameters and body. On request() it copies them, with the
 * settings' limits, into native call and option records for HttpExchange::perform on the calling
 * thread. Notifications are passed on only when set, and the exchange polls cancelled_ through the
 * stopped callback.
 */
#include "hostkit/net/Http.h"

#include "native/net/HttpExchange.h"
#include "native/net/RequestWriter.h"

namespace hostkit::net {

Http::Http(std::string url) : url(std::move(url)), settings(HttpSettings::current()) {}

void Http::addHeader(const std::string& name, const std::string& value) {
    headers_.emplace_back(name, value);
}

void Http::addParameter(const std::string& name, const std::string& value) {
    params_.emplace_back(name, value);
}

void Http::setPostData(std::string body) {
    hasBody_ = true;
    body_ = std::move(body);
}

void Http::cancel() { cancelled_ = true; }

std::string Http::encode(const std::string& text) { return native::net::RequestWriter::encode(text); }

void Http::request(bool post) {
    native::net::HttpCall call;
    call.url = url;
    call.post = post;
    call.headers = headers_;
    call.params = params_;
    // hasBody_ tracks the body apart from its text, so an empty body given through setPostData is
    // still passed on.
    if (hasBody_) call.body = body_;

    native::net::HttpOptions options;
    options.caFile = settings.caFile;
    options.timeoutMs = settings.timeoutMs;
    options.requestTimeoutMs = settings.requestTimeoutMs;
    options.maxBodyBytes = settings.maxBodyBytes;

    native::net::HttpEvents events;
    if (onStatus) events.status = [this](int status) { onStatus(status); };
    if (onData) events.data = [this](std::string body) { onData(std::move(body)); };
    if (onError) events.error = [this](const std::string& message) { onError(message); };
    // Reset before each perform, so a cancel from an earlier request does not stop this one; the
    // lambdas capture this, so the Http must outlive the call.
    cancelled_ = false;
    events.stopped = [this] { return cancelled_; };
    native::net::HttpExchange::perform(call, options, events);
}

}  // namespace hostkit::net
