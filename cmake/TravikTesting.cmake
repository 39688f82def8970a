# travik_add_test(NAME <name> SOURCES <files...> LIBS <targets...> LABELS <unit|headless|x11|e2e|fuzz...>)
# Builds one GoogleTest executable and registers its tests with CTest, each labelled by what it needs.
function(travik_add_test)
    cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    if(NOT T_LABELS)
        message(FATAL_ERROR "travik_add_test(${T_NAME}): every test needs a label")
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    find_package(GTest REQUIRED)
    include(GoogleTest)
    add_executable(${T_NAME} ${T_SOURCES})
    travik_warnings(${T_NAME})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${T_NAME}
        TEST_PREFIX "${T_NAME}."
        PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        DISCOVERY_TIMEOUT 60)
    # The discovery script flattens list-valued properties, so a test with several labels gets them from a script
    # of its own, which CTest reads after the discovered tests.
    list(LENGTH T_LABELS label_count)
    if(label_count GREATER 1)
        set(label_script "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_labels.cmake")
        file(WRITE "${label_script}"
            "if(${T_NAME}_TESTS)\n  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\nendif()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_script}")
    endif()
endfunction()
