#pragma once
// What to load: a URL. Sounds read "file://" URLs and plain file paths.
#include <string>

namespace stagekit::net {

class URLRequest {
public:
    URLRequest() = default;
    explicit URLRequest(std::string url) : url(std::move(url)) {}

    std::string url;
};

}  // namespace stagekit::net
