#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace vesk::plugin {

// The next handle of any kind, so that a handle of one kind never names an
// item of another.
inline std::int32_t NextHandle() {
    static std::atomic<std::int32_t> next{0};
    std::int32_t h = ++next;
    if (h <= 0) {  // wrapped after two thousand million items
        next = 1;
        h = 1;
    }
    return h;
}

// The items of one kind by handle. Lookups hand out shared ownership, so an
// item deleted while a call on it runs lives until that call returns.
template <typename T>
class THandleTable {
public:
    std::int32_t Add(std::shared_ptr<T> item) {
        if (!item) return 0;
        std::lock_guard<std::mutex> guard(lock_);
        const std::int32_t h = NextHandle();
        items_[h] = std::move(item);
        return h;
    }
    std::shared_ptr<T> Get(std::int32_t h) const {
        std::lock_guard<std::mutex> guard(lock_);
        const auto it = items_.find(h);
        return it == items_.end() ? nullptr : it->second;
    }
    std::shared_ptr<T> Remove(std::int32_t h) {
        std::lock_guard<std::mutex> guard(lock_);
        const auto it = items_.find(h);
        if (it == items_.end()) return nullptr;
        auto item = std::move(it->second);
        items_.erase(it);
        return item;
    }
    std::map<std::int32_t, std::shared_ptr<T>> TakeAll() {
        std::lock_guard<std::mutex> guard(lock_);
        return std::exchange(items_, {});
    }
    template <typename F>
    void ForEach(F f) const {
        std::lock_guard<std::mutex> guard(lock_);
        for (const auto& [h, item] : items_) f(*item);
    }

private:
    mutable std::mutex lock_;
    std::map<std::int32_t, std::shared_ptr<T>> items_;
};

// Runs f on the item h of table, or returns fallback for an unknown handle.
template <typename T, typename F, typename R = std::invoke_result_t<F, T&>>
R WithItem(const THandleTable<T>& table, std::int32_t h, F f, R fallback = R()) {
    const auto item = table.Get(h);
    if (!item) return fallback;
    return f(*item);
}

}  // namespace vesk::plugin
