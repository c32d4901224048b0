# Builds for the browser (WebAssembly) with Debian's emscripten. The libraries come from the
# dependency prefix that tools/web/build_deps.sh fills (MOGU_WEB_PREFIX), never from the host.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(MOGU_WEB_PREFIX "" CACHE PATH "Prefix holding the dependencies built for the browser")
list(APPEND CMAKE_FIND_ROOT_PATH ${MOGU_WEB_PREFIX})

# The engine reports load and start-up failures as C++ exceptions: the browser's own
# WebAssembly exceptions carry them without JavaScript glue.
set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")

include(${CMAKE_CURRENT_LIST_DIR}/PrefixPackages.cmake)
mogu_use_prefix_packages(MOGU_WEB_PREFIX)
