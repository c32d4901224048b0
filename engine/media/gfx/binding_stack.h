#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace mogu {

// A stack of GPU bindings: whichever value is on top is the one in use. Popping the last value
// binds `empty` (nothing).
//
// A cached stack is for bindings that only the engine's own GL calls read (textures, buffers,
// programs): it does not call the GL to bind the value already bound, and its last pop leaves
// the binding in place, since each user pushes before it reads. Rebinding at every draw is
// what makes the driver revalidate its state. Bindings that outside code or the draw target
// depend on (frame buffer, viewport) use the plain stack.
template <class T> class BindingStack {
  public:
    enum class Policy { plain, cached };

    BindingStack(std::function<void(const T&)> apply, T empty, Policy policy = Policy::plain)
        : apply_(std::move(apply)), empty_(std::move(empty)), policy_(policy) {}

    void push(const T& v) {
        items_.push_back(v);
        bind(v);
    }
    void pop() {
        if (items_.empty()) return;
        items_.pop_back();
        if (!items_.empty())
            bind(items_.back());
        else if (policy_ == Policy::plain)
            bind(empty_);
    }
    const T& top() const { return items_.empty() ? empty_ : items_.back(); }
    std::size_t size() const { return items_.size(); }
    // The GL dropped this binding (its object was deleted): the next push binds again.
    void forget(const T& v) {
        if (bound_ == v) bound_.reset();
    }

  private:
    void bind(const T& v) {
        if (policy_ == Policy::cached && bound_ == v) return;
        bound_ = v;
        apply_(v);
    }

    std::function<void(const T&)> apply_;
    T empty_;
    Policy policy_;
    std::vector<T> items_;
    std::optional<T> bound_;
};

} // namespace mogu
