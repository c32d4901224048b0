#pragma once

#include "engine/media/assets/asset.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mogu {

// An asset registry: assets by id in insertion order, with generated ids "0", "1", ... for
// those registered without a name.
template <class T> class AssetBucket {
  public:
    explicit AssetBucket(UnhandledSink unhandled = {}) : unhandled_(std::move(unhandled)) {}

    // A new pending asset under `id` (or the next generated id), replacing any entry of that
    // id in place; whoever holds the old asset keeps it.
    AssetPtr<T> add(std::optional<std::string> id = std::nullopt) {
        auto a = std::make_shared<Asset<T>>(unhandled_);
        store(std::move(id), a);
        return a;
    }
    AssetPtr<T> addLoaded(std::optional<std::string> id, T data) {
        auto a = Asset<T>::loaded(std::move(data));
        store(std::move(id), a);
        return a;
    }

    AssetPtr<T> get(const std::string& id) const {
        auto it = index_.find(id);
        return it == index_.end() ? nullptr : entries_[it->second].second;
    }

    // Share of assets that have settled; 1 when empty.
    double progress() const {
        if (entries_.empty()) return 1;
        std::size_t done = 0;
        for (const auto& e : entries_)
            if (e.second->loaded()) ++done;
        return static_cast<double>(done) / static_cast<double>(entries_.size());
    }

    const std::vector<std::pair<std::string, AssetPtr<T>>>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

  private:
    void store(std::optional<std::string> id, AssetPtr<T> a) {
        std::string key = id ? std::move(*id) : std::to_string(lastUID_++);
        if (auto it = index_.find(key); it != index_.end()) {
            entries_[it->second].second = std::move(a);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(a));
    }

    UnhandledSink unhandled_;
    std::vector<std::pair<std::string, AssetPtr<T>>> entries_;
    std::unordered_map<std::string, std::size_t> index_;
    int lastUID_ = 0;
};

} // namespace mogu
