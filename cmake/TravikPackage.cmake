# Debian packages with CPack (`cpack -G DEB` in a shared build configured with -DCMAKE_INSTALL_PREFIX=/usr):
#   libtravik<major>  the shared library (runtime component)
#   libtravik-dev     headers, libtravik.so, the CMake package, travik.pc, travik-testing.pc, the program entry
#                     point (libtravik_mfc_main.a) and the test kit (libtravik_testing.a) (dev component)
#   travik-demo       travik-demo and travik-tour (demo component)
# Each carries its copyright file and changelog; dependencies on other packages come from dpkg-shlibdeps.
set(TRAVIK_MAINTAINER "Travik maintainers <maintainers@users.noreply.c-seed-431ac8ec.example>")
set(TRAVIK_RUNTIME_PACKAGE libtravik${PROJECT_VERSION_MAJOR})
set(TRAVIK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc)

# The changelog as Debian wants it: gzip -9 without a name or time stamp, so that the package is reproducible.
find_program(TRAVIK_GZIP gzip REQUIRED)
configure_file(cmake/debian/changelog ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz
    COMMAND ${TRAVIK_GZIP} -9nkf ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog
    VERBATIM)
add_custom_target(travik_debian_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz)

foreach(pair "runtime;${TRAVIK_RUNTIME_PACKAGE}" "dev;libtravik-dev" "demo;travik-demo")
    list(GET pair 0 component)
    list(GET pair 1 package)
    install(FILES cmake/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${TRAVIK_DOC_DIR}/${package} COMPONENT ${component} EXCLUDE_FROM_ALL)
    string(TOUPPER ${component} COMPONENT)
    set(CPACK_DEBIAN_${COMPONENT}_PACKAGE_NAME ${package})
endforeach()

set(CPACK_PACKAGE_NAME travik)
set(CPACK_PACKAGE_VENDOR "Travik")
set(CPACK_PACKAGE_CONTACT "${TRAVIK_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev demo)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TRAVIK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_CURRENT_BINARY_DIR})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# ldconfig by trigger, as Debian asks (CPack's own postinst and postrm also call it, which lintian only warns of).
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "self-drawn slider control library
Travik is a horizontal slider control drawn by itself: a range, a value and a
precision in short, long or double, a gradient body with its caption and value
box, mouse and keyboard input, a balloon tip with the value, and notifications
to its parent. It comes with the Win32, MFC and GDI+ shaped platform it is
written against, on Cairo, Pango and Xlib, with a headless backend.

This package holds the shared library.")

set(CPACK_COMPONENT_DEV_DEPENDS runtime)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libcairo2-dev")
set(CPACK_DEBIAN_DEV_DESCRIPTION "self-drawn slider control library (development files)
Travik is a horizontal slider control drawn by itself, with the Win32, MFC and
GDI+ shaped platform it is written against, on Cairo, Pango and Xlib.

This package holds the headers, the CMake package (find_package(Travik)), the
pkg-config files travik.pc and travik-testing.pc, the program entry point and
the test kit for testing dialogs headless (Travik::Testing).")

set(CPACK_COMPONENT_DEMO_DEPENDS runtime)
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_DEMO_DESCRIPTION "demonstration of the Travik slider control
travik-demo shows a dialog with four Travik sliders in an X11 window: their
position texts, buttons that move and resize a slider, a menu of timed tests,
the precision, enable and colour commands. travik-tour runs the same dialog on
the headless backend through every feature and writes a screenshot after each
step.")

include(CPack)
