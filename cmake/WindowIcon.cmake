# Compiles the window icon's raw RGBA bytes into the program. Without the file the program
# draws a placeholder icon; the glob makes the build notice when the file appears.
set(MOGU_WINDOW_ICON_SOURCE ${CMAKE_BINARY_DIR}/generated/window_icon_data.cpp)
file(GLOB MOGU_WINDOW_ICON_FILE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/shell/icons/window_icon.rgba)
if(MOGU_WINDOW_ICON_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MOGU_WINDOW_ICON_FILE})
    file(READ ${MOGU_WINDOW_ICON_FILE} icon_hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," icon_bytes "${icon_hex}")
    string(REPEAT "0x[0-9a-f][0-9a-f]," 16 sixteen_bytes)
    string(REGEX REPLACE "(${sixteen_bytes})" "\\1\n" icon_bytes "${icon_bytes}")
    file(SIZE ${MOGU_WINDOW_ICON_FILE} icon_size)
else()
    set(icon_bytes "0")
    set(icon_size 0)
endif()
file(CONFIGURE OUTPUT ${MOGU_WINDOW_ICON_SOURCE} CONTENT "// Generated from shell/icons/window_icon.rgba.
#include <cstddef>
#include <cstdint>
namespace mogu {
extern const uint8_t kWindowIconBytes[] = {
@icon_bytes@
};
extern const std::size_t kWindowIconByteCount = @icon_size@;
} // namespace mogu
" @ONLY)
