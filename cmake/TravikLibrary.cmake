# The layers of the platform and the slider library, built as static archives (the default, for the project's own
# build and tests) or, with -DBUILD_SHARED_LIBS=ON, as one shared library libtravik.so with a versioned SONAME.
#
# travik_library(<name> [STATIC] SOURCES <files...> DEPS <targets...> PRIVATE_DEPS <targets...>
#                [PRIVATE_INCLUDES <folders...>])
#   One layer: warnings on, symbols hidden unless marked TRAVIK_API (TravikExport.h), the folder as its public
#   include directory, headers installed under include/travik/<folder>, the target exported as Travik::<name>.
#   Static build: <name> is a static library. Shared build: the layer's code is the object library <name>_objects,
#   linked into libtravik, and <name> is an interface target that carries the layer's headers and links libtravik,
#   so that every target links the same names in both builds. STATIC keeps a layer a static archive in both
#   builds (the program entry point and the test kit).
#
# travik_shared_library()
#   After every layer: the shared library `travik` of all layers' objects (shared build only).

set_property(GLOBAL PROPERTY TRAVIK_LAYER_OBJECTS "")

# The objects' counterpart of each layer among the targets, for the object libraries' own usage requirements.
function(_travik_object_deps out)
    set(result "")
    foreach(dep ${ARGN})
        if(TARGET ${dep}_objects)
            list(APPEND result ${dep}_objects)
        else()
            list(APPEND result ${dep})
        endif()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

function(_travik_hidden_symbols target)
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

function(travik_library name)
    cmake_parse_arguments(L "STATIC" "" "SOURCES;DEPS;PRIVATE_DEPS;PRIVATE_INCLUDES" ${ARGN})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(build_dir $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>)
    set(install_dir $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/travik/${rel}>)

    if(BUILD_SHARED_LIBS AND NOT L_STATIC)
        add_library(${name}_objects OBJECT ${L_SOURCES})
        travik_warnings(${name}_objects)
        _travik_hidden_symbols(${name}_objects)
        target_compile_definitions(${name}_objects PRIVATE TRAVIK_BUILDING_LIBRARY)
        target_include_directories(${name}_objects PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} PRIVATE ${L_PRIVATE_INCLUDES})
        _travik_object_deps(deps ${L_DEPS})
        _travik_object_deps(private_deps ${L_PRIVATE_DEPS})
        target_link_libraries(${name}_objects PUBLIC ${deps} PRIVATE ${private_deps})
        set_property(GLOBAL APPEND PROPERTY TRAVIK_LAYER_OBJECTS ${name}_objects)

        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${build_dir} ${install_dir})
        target_link_libraries(${name} INTERFACE ${L_DEPS} travik)
    else()
        add_library(${name} STATIC ${L_SOURCES})
        travik_warnings(${name})
        _travik_hidden_symbols(${name})
        target_include_directories(${name} PUBLIC ${build_dir} ${install_dir} PRIVATE ${L_PRIVATE_INCLUDES})
        target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
    endif()
    add_library(Travik::${name} ALIAS ${name})

    file(GLOB headers ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/travik/${rel} COMPONENT dev)
    install(TARGETS ${name} EXPORT TravikTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
endfunction()

function(travik_shared_library)
    if(NOT BUILD_SHARED_LIBS)
        return()
    endif()
    get_property(objects GLOBAL PROPERTY TRAVIK_LAYER_OBJECTS)
    add_library(travik SHARED)
    add_library(Travik::travik ALIAS travik)
    target_link_libraries(travik PRIVATE ${objects})
    set_target_properties(travik PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
    # Every symbol the library needs is defined in it or in a library it names (the sanitizers' runtimes come
    # with the program instead).
    if(NOT TRAVIK_SANITIZE AND NOT TRAVIK_FUZZ)
        target_link_options(travik PRIVATE -Wl,--no-undefined)
    endif()
    install(TARGETS travik EXPORT TravikTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev)
endfunction()
