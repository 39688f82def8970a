# travik_library(<name> SOURCES <files...> DEPS <targets...> PRIVATE_DEPS <targets...>)
# A static library of one platform layer or of the slider library: warnings on, the folder as its public include
# directory, headers installed under include/travik/<folder>, the target exported.
function(travik_library name)
    cmake_parse_arguments(L "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${L_SOURCES})
    add_library(Travik::${name} ALIAS ${name})
    travik_warnings(${name})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_include_directories(${name} PUBLIC
        $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/travik/${rel}>)
    target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
    file(GLOB headers ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/travik/${rel})
    install(TARGETS ${name} EXPORT TravikTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()
