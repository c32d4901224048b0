#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace mogu {

// An object's members by name. The few names that the engine's passes read from every
// object each frame are answered from a small cache, dropped whenever a member comes or goes
// (map nodes never move, so cached pointers stay good until then). A slot tells the cache
// where its component's field is (`field()`, null for a member assigned by code) and its
// type (`fieldType()`), so that those reads skip the slot, which lies elsewhere in memory.
template <class Slot> class MemberTable {
  public:
    MemberTable() = default;
    MemberTable(const MemberTable&) = delete; // the cache points into this table's own map
    MemberTable& operator=(const MemberTable&) = delete;

    // Two words, so that the names every pass reads share as few lines as they can.
    struct Hot {
        // A component's field, of type `type`; with `type` void, the member's slot (an
        // assigned member, or null for none).
        const void* ptr = nullptr;
        std::type_index type = typeid(void);
        const void* field() const { return type == typeid(void) ? nullptr : ptr; }
        Slot* slot() const {
            return type == typeid(void) ? static_cast<Slot*>(const_cast<void*>(ptr)) : nullptr;
        }
    };

    Slot* find(std::string_view name) {
        const int k = hotIndex(name);
        if (k < 0) return lookup(name);
        const Hot& h = load(k, name);
        return h.field() ? lookup(name) : h.slot();
    }
    const Slot* find(std::string_view name) const {
        return const_cast<MemberTable*>(this)->find(name);
    }
    // The cached slot of a name read every frame; null for any other name.
    const Hot* findHot(std::string_view name) const {
        const int k = hotIndex(name);
        return k < 0 ? nullptr : &const_cast<MemberTable*>(this)->load(k, name);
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
    // The transform's three first: every pass reads them together.
    static constexpr std::array kHotNames = {pack("pos"),    pack("scale"),   pack("angle"),
                                             pack("fixed"),  pack("z"),       pack("color"),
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
    Hot& load(int k, std::string_view name) {
        Hot& h = hot_[size_t(k)];
        if (!(loaded_ & (1u << k))) {
            Slot* slot = lookup(name);
            const void* field = slot ? slot->field() : nullptr;
            h.ptr = field ? field : slot;
            h.type = field ? slot->fieldType() : std::type_index(typeid(void));
            loaded_ |= 1u << k;
        }
        return h;
    }

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    uint32_t loaded_ = 0;
    std::array<Hot, kHot> hot_{};
    std::unordered_map<std::string, Slot, NameHash, std::equal_to<>> map_;
};

} // namespace mogu
