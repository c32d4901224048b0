#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace mogu {

// An object's members by name. The few names that the engine's passes read from every
// object each frame are answered from a small cache, dropped whenever a member comes or goes
// (map nodes never move, so cached pointers stay good until then).
template <class Slot> class MemberTable {
  public:
    MemberTable() = default;
    MemberTable(const MemberTable&) = delete; // the cache points into this table's own map
    MemberTable& operator=(const MemberTable&) = delete;

    Slot* find(std::string_view name) {
        const int k = hotIndex(name);
        if (k < 0) return lookup(name);
        if (!(loaded_ & (1u << k))) {
            hot_[size_t(k)] = lookup(name);
            loaded_ |= 1u << k;
        }
        return hot_[size_t(k)];
    }
    const Slot* find(std::string_view name) const {
        return const_cast<MemberTable*>(this)->find(name);
    }

    void emplace(std::string name, Slot slot) {
        map_.emplace(std::move(name), std::move(slot));
        loaded_ = 0;
    }
    // Erases the member if `keep` does not hold for its slot.
    template <class Pred> void eraseUnless(std::string_view name, Pred keep) {
        auto it = map_.find(name);
        if (it == map_.end() || keep(it->second)) return;
        map_.erase(it);
        loaded_ = 0;
    }

  private:
    // The names read on every frame: transforms, drawing, ordering. They are told apart as
    // integers packed from their bytes and length, as these lookups run thousands of times a
    // frame.
    static constexpr uint64_t pack(std::string_view n) {
        uint64_t v = uint64_t(n.size()) << 56;
        for (size_t i = 0; i < n.size(); ++i)
            v |= uint64_t(uint8_t(n[i])) << (8 * i);
        return v;
    }
    static constexpr std::array kHotNames = {pack("z"),      pack("pos"),     pack("scale"),
                                             pack("angle"),  pack("color"),   pack("fixed"),
                                             pack("anchor"), pack("opacity"), pack("outline")};
    static constexpr size_t kHot = kHotNames.size();
    static int hotIndex(std::string_view n) {
        if (n.size() > 7) return -1;
        const uint64_t v = pack(n);
        for (size_t k = 0; k < kHot; ++k)
            if (kHotNames[k] == v) return int(k);
        return -1;
    }

    Slot* lookup(std::string_view name) {
        auto it = map_.find(name);
        return it == map_.end() ? nullptr : &it->second;
    }

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Slot, NameHash, std::equal_to<>> map_;
    std::array<Slot*, kHot> hot_{};
    uint32_t loaded_ = 0;
};

} // namespace mogu
