#pragma once
// The text of one GLSL program of a shader. It reads like a string and is
// changed only by assigning a whole new text: each assignment takes a new
// stamp from one count of the process, so whoever checked a text and kept
// its stamp knows, without reading the text again, whether it still holds
// that assignment. A copy is the same text with the same stamp; a text moved
// away leaves an empty text with a stamp of its own.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace stagekit::display {

class ShaderSource {
public:
    ShaderSource() = default;
    ShaderSource(std::string text) : text_(std::move(text)), stamp_(nextStamp()) {}
    ShaderSource(const char* text) : ShaderSource(std::string(text ? text : "")) {}
    ShaderSource(const ShaderSource&) = default;
    ShaderSource(ShaderSource&& other) noexcept : text_(std::move(other.text_)), stamp_(other.stamp_) {
        other.text_.clear();
        other.stamp_ = nextStamp();
    }
    ShaderSource& operator=(const ShaderSource&) = default;
    ShaderSource& operator=(ShaderSource&& other) noexcept {
        if (this == &other) return *this;
        text_ = std::move(other.text_);
        stamp_ = other.stamp_;
        other.text_.clear();
        other.stamp_ = nextStamp();
        return *this;
    }
    ShaderSource& operator=(std::string text) {
        text_ = std::move(text);
        stamp_ = nextStamp();
        return *this;
    }
    ShaderSource& operator=(const char* text) { return *this = std::string(text ? text : ""); }

    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }
    bool empty() const { return text_.empty(); }
    std::size_t size() const { return text_.size(); }
    const char* c_str() const { return text_.c_str(); }
    char operator[](std::size_t i) const { return text_[i]; }
    // 0 for a text never assigned (empty); every assignment a new value.
    std::uint64_t stamp() const { return stamp_; }

    friend bool operator==(const ShaderSource& a, const ShaderSource& b) { return a.text_ == b.text_; }
    friend bool operator==(const ShaderSource& a, const std::string& b) { return a.text_ == b; }
    friend bool operator==(const ShaderSource& a, std::string_view b) { return a.text_ == b; }
    friend bool operator==(const ShaderSource& a, const char* b) { return b && a.text_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const ShaderSource& s) { return out << s.text_; }

private:
    static std::uint64_t nextStamp() {
        static std::atomic<std::uint64_t> count{0};
        return count.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    std::string text_;
    std::uint64_t stamp_ = 0;
};

}  // namespace stagekit::display
