#pragma once
// A byte buffer: a length and the bytes. It either owns its bytes or shares
// memory that lives for the whole program (an embedded resource), so a sound
// asset hands out its resource's bytes without copying them.
//
// Asset classes for sounds and other files derive from Bytes and call
// shareResource() with their resource name.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Object.h"

namespace hostkit::utils {

class Bytes : public runtime::Object {
public:
    Bytes() = default;
    explicit Bytes(std::vector<std::uint8_t> data);
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;

    static std::shared_ptr<Bytes> ofData(std::vector<std::uint8_t> data);
    static std::shared_ptr<Bytes> ofString(std::string_view text);
    // Shares the embedded resource's bytes; null when there is none of that name.
    static std::shared_ptr<Bytes> ofResource(std::string_view name);
    // Reads a whole regular file of at most maxBytes bytes; null when it
    // cannot be read, with the reason in *error when given.
    static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;
    static std::shared_ptr<Bytes> fromFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes,
                                           std::string* error = nullptr);

    // Makes this buffer share the resource's bytes (false, and empty, when
    // there is no resource of that name).
    bool shareResource(std::string_view name);

    std::size_t length() const { return view_.size(); }
    const std::uint8_t* data() const { return view_.data(); }
    std::span<const std::uint8_t> span() const { return view_; }
    // True when the bytes are an embedded resource's own memory.
    bool shared() const { return owned_.empty() && !view_.empty(); }
    std::string toString() const {
        return std::string(reinterpret_cast<const char*>(view_.data()), view_.size());
    }

private:
    std::vector<std::uint8_t> owned_;
    std::span<const std::uint8_t> view_;
};

}  // namespace hostkit::utils
