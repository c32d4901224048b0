# Installation under GNU directories and the Debian package made from it with CPack.
include(GNUInstallDirs)

install(TARGETS mogu-vorlith RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/mogu-vorlith.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The icon generator names most sizes icon_<N>.png; 128 only exists as 128x128.png.
foreach(size 16 24 32 48 64 128 256)
    set(icon ${CMAKE_SOURCE_DIR}/shell/icons/icon_${size}.png)
    if(size EQUAL 128)
        set(icon ${CMAKE_SOURCE_DIR}/shell/icons/128x128.png)
    endif()
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME mogu-vorlith.png)
endforeach()

set(CPACK_PACKAGE_NAME mogu-vorlith)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Mogu Vorlith developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-screen battle game against the monster Mogu")
set(CPACK_PACKAGE_DESCRIPTION "Drag paper spell charms from a tray onto the monster's arena: \
only the kind that matches its current weakness hurts it, two kinds heal, the rest waste \
mana, and the monster strikes back every five seconds. The program carries all its \
pictures, sounds and fonts and draws with OpenGL ES 2.0.")
set(CPACK_PACKAGE_CONTACT "Mogu Vorlith developers <maintainers@users.noreply.c-seed-a5cf1858.example>")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Shared libraries linked at build time are found by dpkg-shlibdeps. SDL opens the GL
# libraries itself at run time (GLX or EGL for the window, EGL without a display), and
# Mesa's drivers do the drawing, so those are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgles2, libgl1-mesa-dri")
include(CPack)
