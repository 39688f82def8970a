# Installs the headers, the libraries (libtravik.so or the static archives), the CMake package (find_package(Travik),
# targets Travik::travik_control, Travik::Testing, ...) and the pkg-config files travik.pc and travik-testing.pc.
include(CMakePackageConfigHelpers)

set(TRAVIK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Travik)
install(EXPORT TravikTargets NAMESPACE Travik:: DESTINATION ${TRAVIK_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(cmake/TravikConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/TravikConfig.cmake
    INSTALL_DESTINATION ${TRAVIK_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TravikConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TravikConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/TravikConfigVersion.cmake
    DESTINATION ${TRAVIK_CMAKE_DIR} COMPONENT dev)

# pkg-config: the include folders of every layer, and the libraries in link order. The files find the prefix
# from where they lie (${pcfiledir}), so that an installed tree may move.
set(TRAVIK_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH TRAVIK_PC_TO_PREFIX /${TRAVIK_PC_DIR} /)
string(REGEX REPLACE "/$" "" TRAVIK_PC_TO_PREFIX "${TRAVIK_PC_TO_PREFIX}")
set(TRAVIK_PC_CFLAGS "")
foreach(folder control platform/base platform/gdiplus platform/backend platform/win32 platform/a11y
               platform/controls platform/mfc)
    string(APPEND TRAVIK_PC_CFLAGS " -I\${includedir}/travik/${folder}")
endforeach()
string(STRIP "${TRAVIK_PC_CFLAGS}" TRAVIK_PC_CFLAGS)
# The static archives need `pkg-config --static` for the libraries below them.
# atk-bridge by its library alone: its pkg-config file's static closure asks for libdbus' own static
# dependencies (libsystemd), which a program linking the shared libatk-bridge does not need.
set(TRAVIK_PC_LIBS_PRIVATE "")
set(TRAVIK_PC_REQUIRES_PRIVATE "")
if(BUILD_SHARED_LIBS)
    set(TRAVIK_PC_LIBS "-ltravik")
else()
    set(TRAVIK_PC_LIBS "-ltravik_control -ltravik_mfc -ltravik_controls -ltravik_a11y -ltravik_win32 -ltravik_backend")
    string(APPEND TRAVIK_PC_LIBS " -ltravik_gdiplus")
    set(TRAVIK_PC_LIBS_PRIVATE "Libs.private: -latk-bridge-2.0")
    set(TRAVIK_PC_REQUIRES_PRIVATE " atk gio-2.0")
endif()
configure_file(cmake/travik.pc.in ${CMAKE_CURRENT_BINARY_DIR}/travik.pc @ONLY)
configure_file(cmake/travik-testing.pc.in ${CMAKE_CURRENT_BINARY_DIR}/travik-testing.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/travik.pc ${CMAKE_CURRENT_BINARY_DIR}/travik-testing.pc
    DESTINATION ${TRAVIK_PC_DIR} COMPONENT dev)
