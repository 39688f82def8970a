# The slider's paint and pressed move against the same picture drawn directly with Cairo and Pango.
travik_add_bench(bench_slider SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_slider.cpp
    LIBS travik_control travik_controls travik_win32 PkgConfig::CAIRO PkgConfig::PANGO)
