# Installs the slider library's headers and static libraries with an exported CMake package,
# so that another project can find_package(Travik) and link Travik::travik_control.
include(CMakePackageConfigHelpers)

set(TRAVIK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Travik)
install(EXPORT TravikTargets NAMESPACE Travik:: DESTINATION ${TRAVIK_CMAKE_DIR})
configure_package_config_file(cmake/TravikConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/TravikConfig.cmake
    INSTALL_DESTINATION ${TRAVIK_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TravikConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TravikConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/TravikConfigVersion.cmake
    DESTINATION ${TRAVIK_CMAKE_DIR})
