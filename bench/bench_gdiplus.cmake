# The drawing layer against the same work done directly with Cairo and Pango.
travik_add_bench(bench_gdiplus SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_gdiplus.cpp LIBS travik_gdiplus PkgConfig::CAIRO PkgConfig::PANGO)
