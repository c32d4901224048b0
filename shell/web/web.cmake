# The game as a web page: index.html, index.js and index.wasm, every asset embedded in the
# .wasm as on the desktop. Included from the top-level CMakeLists.txt when building with
# emscripten (tools/web/build.sh).

add_executable(mogu-vorlith ${CMAKE_SOURCE_DIR}/shell/web/main.cpp
    ${CMAKE_SOURCE_DIR}/shell/web/page.cpp)
target_compile_options(mogu-vorlith PRIVATE ${MOGU_WARNINGS})
target_link_libraries(mogu-vorlith PRIVATE mogu_game mogu_platform_sdl)

# The page's icon is the program's, written into the page as a data address.
set(icon ${CMAKE_SOURCE_DIR}/shell/icons/32x32.png)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${icon}
    ${CMAKE_SOURCE_DIR}/shell/web/index.html.in)
file(READ ${icon} icon_hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "%\\1" MOGU_ICON_PERCENT "${icon_hex}")
set(page ${CMAKE_BINARY_DIR}/generated/index.html.in)
configure_file(${CMAKE_SOURCE_DIR}/shell/web/index.html.in ${page} @ONLY)

set_target_properties(mogu-vorlith PROPERTIES OUTPUT_NAME index SUFFIX .html
    LINK_DEPENDS "${page};${CMAKE_SOURCE_DIR}/shell/web/page.js")
target_link_options(mogu-vorlith PRIVATE
    --shell-file ${page}
    -sENVIRONMENT=web
    # WebGL 1 is OpenGL ES 2.0; entry points are looked up by name as on the desktop.
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=0
    --js-library ${CMAKE_SOURCE_DIR}/shell/web/page.js
    # This emscripten fails calling its HTML minifier; the page is small as written.
    -sMINIFY_HTML=0)
