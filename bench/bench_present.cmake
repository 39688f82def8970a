# The x11 driver's present of the demonstration dialog, through shared memory and with XPutImage. It calls the
# driver's own present, which libtravik.so does not export: static builds only.
if(TARGET X11::X11 AND TARGET X11::Xext AND NOT BUILD_SHARED_LIBS)
    travik_add_bench(bench_present SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_present.cpp
        LIBS travik_backend X11::X11 X11::Xext PkgConfig::CAIRO)
    target_include_directories(bench_present PRIVATE ${PROJECT_SOURCE_DIR}/platform/backend/x11)
endif()
