/*
 * Checks the mapping from cursor keywords to SDL's system cursors.
 */
#include "shell/common/sdl_cursor.h"

#include <gtest/gtest.h>

using namespace mogu;

TEST(SdlCursor, KeywordsMapToSystemCursors) {
    struct Case {
        const char* keyword;
        SDL_SystemCursor cursor;
    };
    // The last two rows show the fallback: a keyword without a mapping of its own, like "grab",
    // and an empty one both give the arrow.
    const Case cases[] = {
        {"default", SDL_SYSTEM_CURSOR_ARROW},
        {"pointer", SDL_SYSTEM_CURSOR_HAND},
        {"move", SDL_SYSTEM_CURSOR_SIZEALL},
        {"text", SDL_SYSTEM_CURSOR_IBEAM},
        {"crosshair", SDL_SYSTEM_CURSOR_CROSSHAIR},
        {"wait", SDL_SYSTEM_CURSOR_WAIT},
        {"not-allowed", SDL_SYSTEM_CURSOR_NO},
        {"grab", SDL_SYSTEM_CURSOR_ARROW},
        {"", SDL_SYSTEM_CURSOR_ARROW},
    };
    for (const Case& c : cases)
        EXPECT_EQ(systemCursorFor(c.keyword), c.cursor) << c.keyword;
}
