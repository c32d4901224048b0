#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace mogu {

// An object's members by name, in one list: an object has a dozen or so, and a block of its
// own for each made a crowded scene's objects lie far apart in memory. The list moves as
// members come and go, so `Slot`s must keep what a caller may point at (a value assigned by
// code) in storage of its own; a slot found is good until the next change. The few names that
// the engine's passes read from every object each frame are answered from a small cache,
// dropped at every change. A slot tells the cache its name (`name()`), where its component's
// field is (`field()`, null for a member assigned by code) and the field's type
// (`fieldType()`), so that those reads skip the list.
template <class Slot> class MemberTable {
  public:
    MemberTable() = default;
    MemberTable(const MemberTable&) = delete; // the cache points into this table's own list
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

    // A name not held yet.
    void add(Slot slot) {
        slots_.push_back(std::move(slot));
        loaded_ = 0;
    }
    void reserve(size_t more) { slots_.reserve(slots_.size() + more); }
    // Erases the member if `keep` does not hold for its slot.
    template <class Pred> void eraseUnless(std::string_view name, Pred keep) {
        Slot* s = lookup(name);
        if (!s || keep(*s)) return;
        slots_.erase(slots_.begin() + (s - slots_.data()));
        loaded_ = 0;
    }
    // Erases every member `drop` holds for.
    template <class Pred> void eraseIf(Pred drop) {
        if (std::erase_if(slots_, drop)) loaded_ = 0;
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
        for (Slot& s : slots_)
            if (s.name() == name) return &s;
        return nullptr;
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

    uint32_t loaded_ = 0;
    std::array<Hot, kHot> hot_{};
    std::vector<Slot> slots_;
};

} // namespace mogu
