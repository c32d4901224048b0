#pragma once

#include <SDL.h>
#include <array>
#include <string_view>

namespace mogu {

// The system cursor shown for a cursor keyword; unknown keywords show the arrow.
SDL_SystemCursor systemCursorFor(std::string_view keyword);

// Shows system cursors by keyword, creating each one on first use.
class CursorSet {
  public:
    CursorSet() = default;
    CursorSet(const CursorSet&) = delete;
    CursorSet& operator=(const CursorSet&) = delete;
    ~CursorSet();

    void show(std::string_view keyword);

  private:
    std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> cursors_{};
};

} // namespace mogu
