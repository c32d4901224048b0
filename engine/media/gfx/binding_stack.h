#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace mogu {

// A stack of GPU bindings: whichever value is on top is the one bound. Popping the last value
// binds `empty` (nothing).
template <class T> class BindingStack {
  public:
    BindingStack(std::function<void(const T&)> apply, T empty)
        : apply_(std::move(apply)), empty_(std::move(empty)) {}

    void push(const T& v) {
        items_.push_back(v);
        apply_(v);
    }
    void pop() {
        if (items_.empty()) return;
        items_.pop_back();
        apply_(items_.empty() ? empty_ : items_.back());
    }
    const T& top() const { return items_.empty() ? empty_ : items_.back(); }
    std::size_t size() const { return items_.size(); }

  private:
    std::function<void(const T&)> apply_;
    T empty_;
    std::vector<T> items_;
};

} // namespace mogu
