# The Windows executable: one static .exe with its resources, a GUI program (no console).

# The dependency prefix holds the Khronos GLES2 headers the engine takes its GL types from.
target_include_directories(mogu_engine SYSTEM PUBLIC ${MOGU_WINDOWS_PREFIX}/include)
# main() stays the entry point; SDL's WinMain wrapper is not used.
target_compile_definitions(mogu_shell_common PUBLIC SDL_MAIN_HANDLED)

set(MOGU_ICON_FILE ${CMAKE_SOURCE_DIR}/shell/icons/icon.ico)
set(MOGU_MANIFEST_FILE ${CMAKE_CURRENT_LIST_DIR}/mogu-vorlith.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/mogu-vorlith.rc.in
    ${CMAKE_BINARY_DIR}/generated/mogu-vorlith.rc @ONLY)
target_sources(mogu-vorlith PRIVATE ${CMAKE_BINARY_DIR}/generated/mogu-vorlith.rc)
set_property(SOURCE ${CMAKE_BINARY_DIR}/generated/mogu-vorlith.rc APPEND PROPERTY
    OBJECT_DEPENDS ${MOGU_ICON_FILE} ${MOGU_MANIFEST_FILE})

# Runs without any DLL beside it: the C and C++ runtimes and winpthread are linked in.
target_link_options(mogu-vorlith PRIVATE -mwindows -static -static-libgcc -static-libstdc++)
