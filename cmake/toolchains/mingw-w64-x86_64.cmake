# Cross-compiles for 64-bit Windows with Debian's mingw-w64. The posix thread model is the one
# whose libstdc++ has std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MOGU_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MOGU_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MOGU_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MOGU_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${MOGU_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${MOGU_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

# Libraries and headers come from the mingw sysroot and the cross-built dependency prefix
# (MOGU_WINDOWS_PREFIX), never from the host.
set(MOGU_WINDOWS_PREFIX "" CACHE PATH "Prefix holding the cross-built static dependencies")
set(CMAKE_FIND_ROOT_PATH /usr/${MOGU_MINGW_TRIPLE} ${MOGU_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

include(${CMAKE_CURRENT_LIST_DIR}/PrefixPackages.cmake)
mogu_use_prefix_packages(MOGU_WINDOWS_PREFIX)
