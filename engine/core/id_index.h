#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mogu {

// Positions in a list by the id of what sits there, in one flat table: open addressing with
// linear probing, a power of two long and at most half full. A crowded scene looks ids up
// hundreds of thousands of times a frame; a node-based map spends a miss on its bucket and
// another on its node, where this spends one on its slot.
class IdIndex {
  public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // The position of `id`, or kNone.
    uint32_t find(int id) const {
        if (len_ == 0) return kNone;
        for (size_t i = home(id) & (len_ - 1);; i = (i + 1) & (len_ - 1)) {
            const Slot& s = slots_[i];
            if (s.at == 0) return kNone;
            if (s.id == id) return s.at - 1;
        }
    }

    // An id not held yet, at position `at`. A failure to grow leaves the index as it was.
    void insert(int id, uint32_t at) {
        if (2 * (count_ + 1) > len_) {
            std::vector<Slot> old(std::max<size_t>(kLeast, 2 * len_));
            old.swap(slots_);
            const size_t oldLen = len_;
            len_ = slots_.size();
            for (size_t i = 0; i < oldLen; ++i)
                if (old[i].at) place(old[i].id, old[i].at - 1);
        }
        place(id, at);
        ++count_;
    }

    // Holds the id of each of `items` at its position instead. A table as long as the last
    // one or shorter is made in the same memory, so a rebuild after a removal cannot fail,
    // and its time follows the items, however many the table once held.
    template <class Items, class IdOf> void rebuild(const Items& items, IdOf idOf) {
        size_t n = kLeast;
        while (n < 2 * items.size())
            n *= 2;
        if (n > slots_.size()) slots_.resize(n);
        std::fill(slots_.begin(), slots_.begin() + std::ptrdiff_t(n), Slot{});
        len_ = n;
        count_ = 0;
        for (const auto& item : items)
            place(idOf(item), uint32_t(count_++));
    }

    void clear() {
        slots_.clear();
        len_ = 0;
        count_ = 0;
    }

  private:
    static constexpr size_t kLeast = 16;
    struct Slot {
        int id = 0;
        uint32_t at = 0; // position + 1; 0 for a free slot
    };
    // Fibonacci hashing: consecutive ids, as objects get them, land far apart.
    static size_t home(int id) {
        return size_t((uint64_t(uint32_t(id)) * 0x9E3779B97F4A7C15ull) >> 32);
    }
    void place(int id, uint32_t at) {
        size_t i = home(id) & (len_ - 1);
        while (slots_[i].at)
            i = (i + 1) & (len_ - 1);
        slots_[i] = {id, at + 1};
    }

    std::vector<Slot> slots_; // the table is the first `len_`, a power of two
    size_t len_ = 0;
    size_t count_ = 0;
};

} // namespace mogu
