# Included by the cross toolchains: pkg-config reads only the .pc files of the prefix holding
# the cross-built static libraries, and static libraries bring their private dependencies.
macro(mogu_use_prefix_packages prefix)
    if(${prefix})
        set(ENV{PKG_CONFIG_LIBDIR} ${${prefix}}/lib/pkgconfig)
        set(ENV{PKG_CONFIG_PATH} "")
        set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
    endif()
    set(PKG_CONFIG_ARGN --static)
endmacro()
