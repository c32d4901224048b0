/*
 * Turns cursor keywords into SDL system cursors, creating a cursor when it is first shown and
 * freeing those it created when the set goes away.
 */
#include "shell/common/sdl_cursor.h"

namespace mogu {

SDL_SystemCursor systemCursorFor(std::string_view keyword) {
    if (keyword == "pointer") return SDL_SYSTEM_CURSOR_HAND;
    if (keyword == "move") return SDL_SYSTEM_CURSOR_SIZEALL;
    if (keyword == "text") return SDL_SYSTEM_CURSOR_IBEAM;
    if (keyword == "crosshair") return SDL_SYSTEM_CURSOR_CROSSHAIR;
    if (keyword == "wait") return SDL_SYSTEM_CURSOR_WAIT;
    if (keyword == "not-allowed") return SDL_SYSTEM_CURSOR_NO;
    return SDL_SYSTEM_CURSOR_ARROW;
}

CursorSet::~CursorSet() {
    for (SDL_Cursor* cursor : cursors_) {
        if (cursor) SDL_FreeCursor(cursor);
    }
}

void CursorSet::show(std::string_view keyword) {
    const SDL_SystemCursor id = systemCursorFor(keyword);
    // A reference into the array, so the cursor created below is stored for later calls; a failed
    // creation leaves null and is tried again next time.
    SDL_Cursor*& cursor = cursors_[id];
    if (!cursor) cursor = SDL_CreateSystemCursor(id);
    // A display without cursor support keeps its current one.
    if (cursor) SDL_SetCursor(cursor);
}

} // namespace mogu
