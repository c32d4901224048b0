#pragma once

#include <string>
#include <vector>

namespace mogu {

// A set of names that remembers the order they were put in; putting in a name that is
// already there keeps its first place.
class OrderedNames {
  public:
    void add(const std::string& name);
    void remove(const std::string& name);
    bool has(const std::string& name) const;
    bool empty() const { return names_.empty(); }
    void clear() { names_.clear(); }
    const std::vector<std::string>& list() const { return names_; }

  private:
    std::vector<std::string> names_;
};

// The per-frame state of a group of buttons (keys or mouse buttons).
struct ButtonState {
    OrderedNames pressed, pressedRepeat, released, down;

    void press(const std::string& name);
    void pressRepeat(const std::string& name);
    void release(const std::string& name);
    // The frame is over: forget this frame's edges; held buttons stay held.
    void update();
};

} // namespace mogu
