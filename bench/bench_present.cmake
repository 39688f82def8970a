# The x11 driver's present of the demonstration dialog, through shared memory and with XPutImage.
if(TARGET X11::X11 AND TARGET X11::Xext)
    travik_add_bench(bench_present SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_present.cpp
        LIBS travik_backend X11::X11 X11::Xext PkgConfig::CAIRO)
    target_include_directories(bench_present PRIVATE ${PROJECT_SOURCE_DIR}/platform/backend/x11)
endif()
