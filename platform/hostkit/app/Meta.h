/*
 * Keeps the metadata as a vector of string pairs searched one by one. set() overwrites the value
 * of a key already present, keeping its place, and appends a new key at the end. A key removed and
 * then set again goes to the end, not back to its old place.
 */
#pragma once
// The application's metadata: an ordered map of strings ("company", "file",
// "name", "version", ...). Keys keep the order in which they were first set.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hostkit::app {

class Meta {
public:
    void set(std::string_view key, std::string value) {
        for (auto& e : entries_) {
            if (e.first == key) {
                e.second = std::move(value);
                return;
            }
        }
        entries_.emplace_back(std::string(key), std::move(value));
    }
    bool has(std::string_view key) const { return find(key) != nullptr; }
    // The value, or "" when absent.
    std::string get(std::string_view key) const {
        const std::string* v = find(key);
        return v ? *v : std::string();
    }
    // Unlike get(), this tells an absent key apart from one whose value was set to an empty
    // string.
    std::optional<std::string> value(std::string_view key) const {
        const std::string* v = find(key);
        return v ? std::optional<std::string>(*v) : std::nullopt;
    }
    bool remove(std::string_view key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == key) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& e : entries_) out.push_back(e.first);
        return out;
    }
    std::size_t size() const { return entries_.size(); }
    // The live pairs in key order, so the reference shows later set() and remove() calls.
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

private:
    // The pointer points into entries_; appending a new key or removing one can invalidate it, so
    // callers use it at once.
    const std::string* find(std::string_view key) const {
        for (const auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace hostkit::app
