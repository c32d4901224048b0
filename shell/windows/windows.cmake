# The Windows executable: one static .exe with its resources, a GUI program (no console).

# The dependency prefix holds the Khronos GLES2 headers the renderer takes its GL types from.
target_include_directories(mogu_media SYSTEM PUBLIC ${MOGU_WINDOWS_PREFIX}/include)
# main() stays the entry point; SDL's WinMain wrapper (which wants an SDL_main) is not linked.
target_compile_definitions(mogu_shell_common PUBLIC SDL_MAIN_HANDLED)
get_target_property(sdl_libs PkgConfig::SDL2 INTERFACE_LINK_LIBRARIES)
list(FILTER sdl_libs EXCLUDE REGEX "SDL2main")
get_target_property(sdl_flags PkgConfig::SDL2 INTERFACE_COMPILE_OPTIONS)
list(FILTER sdl_flags EXCLUDE REGEX "^-Dmain=SDL_main$")
set_target_properties(PkgConfig::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES "${sdl_libs}"
    INTERFACE_COMPILE_OPTIONS "${sdl_flags}")

set(MOGU_ICON_FILE ${CMAKE_SOURCE_DIR}/shell/icons/icon.ico)
set(MOGU_MANIFEST_FILE ${CMAKE_CURRENT_LIST_DIR}/mogu-vorlith.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/mogu-vorlith.rc.in
    ${CMAKE_BINARY_DIR}/generated/mogu-vorlith.rc @ONLY)
target_sources(mogu-vorlith PRIVATE ${CMAKE_BINARY_DIR}/generated/mogu-vorlith.rc)
set_property(SOURCE ${CMAKE_BINARY_DIR}/generated/mogu-vorlith.rc APPEND PROPERTY
    OBJECT_DEPENDS ${MOGU_ICON_FILE} ${MOGU_MANIFEST_FILE})

# Runs without any DLL beside it: the C and C++ runtimes and winpthread are linked in.
target_link_options(mogu-vorlith PRIVATE -mwindows -static -static-libgcc -static-libstdc++)
# The release program ships without its symbol tables.
target_link_options(mogu-vorlith PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
