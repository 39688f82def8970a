#pragma once
// A cache bounded by a byte budget: each entry states its size, and the entries used least recently leave first
// when an insertion would pass the budget. Keys are byte strings; values are moved in and destroyed on eviction.

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace Gdiplus::detail {

template <typename Value>
class LruCache {
public:
    explicit LruCache(std::size_t budget) : budget_(budget) {}
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The value under key, now the most recently used; null when there is none.
    Value* Find(std::string_view key) {
        auto it = index_.find(key);
        if (it == index_.end()) {
            return nullptr;
        }
        items_.splice(items_.begin(), items_, it->second);
        return &it->second->value;
    }

    // Keeps the value under key (replacing an older one), then drops the least recently used entries until the
    // cache is within its budget. A value bigger than the whole budget is not kept: the result is then null.
    Value* Insert(std::string key, Value value, std::size_t bytes) {
        Erase(key);
        if (bytes > budget_) {
            return nullptr;
        }
        items_.push_front(Item{std::move(key), std::move(value), bytes});
        index_.emplace(std::string_view(items_.front().key), items_.begin());
        bytes_ += bytes;
        while (bytes_ > budget_) {
            Erase(items_.back().key);
        }
        return &items_.front().value;
    }

    void Clear() {
        index_.clear();
        items_.clear();
        bytes_ = 0;
    }

    std::size_t Bytes() const { return bytes_; }
    std::size_t Budget() const { return budget_; }
    std::size_t Size() const { return items_.size(); }

private:
    struct Item {
        std::string key;
        Value value;
        std::size_t bytes;
    };

    void Erase(std::string_view key) {
        auto it = index_.find(key);
        if (it == index_.end()) {
            return;
        }
        auto item = it->second;
        bytes_ -= item->bytes;
        index_.erase(it);
        items_.erase(item);
    }

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::list<Item> items_;  // most recently used first
    std::unordered_map<std::string_view, typename std::list<Item>::iterator> index_;
};

}  // namespace Gdiplus::detail
