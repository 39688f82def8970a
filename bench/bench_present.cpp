// Presenting the demonstration dialog's whole window (629 x 656 at 96 DPI) to an X server, through shared memory
// and with XPutImage. Each present ends with a round trip, so that the figure includes the server's copy. Needs
// a display ($DISPLAY, e.g. under xvfb-run); without one every benchmark reports an error.

#include "X11Present.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <memory>

namespace {

constexpr int kWidth = 629;
constexpr int kHeight = 656;

struct Screen {
    Display* display = nullptr;
    Window window = 0;
    cairo_surface_t* store = nullptr;

    Screen() {
        display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            return;
        }
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
        XMapWindow(display, window);
        XSync(display, False);
        // A picture with some variety in every row, as a dialog has.
        store = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        cairo_t* cr = cairo_create(store);
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, kWidth, kHeight);
        cairo_pattern_add_color_stop_rgb(gradient, 0, 0.9, 0.9, 0.95);
        cairo_pattern_add_color_stop_rgb(gradient, 1, 0.6, 0.7, 0.8);
        cairo_set_source(cr, gradient);
        cairo_paint(cr);
        cairo_pattern_destroy(gradient);
        cairo_destroy(cr);
    }
    ~Screen() {
        if (store != nullptr) {
            cairo_surface_destroy(store);
        }
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }
};

void BM_PresentDialog(benchmark::State& state) {
    Screen screen;
    if (screen.display == nullptr) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const bool shared = state.range(0) != 0;
    Backend::x11::Presenter presenter(screen.display, DefaultScreen(screen.display), shared);
    if (presenter.sharedMemory() != shared) {
        state.SkipWithError("the server does not share memory with this process");
        return;
    }
    for (auto _ : state) {
        presenter.Put(screen.window, screen.store, Backend::Rect{0, 0, kWidth, kHeight});
        XSync(screen.display, False);
    }
    presenter.Release();
    state.SetLabel(shared ? "629x656 MIT-SHM" : "629x656 XPutImage");
}
BENCHMARK(BM_PresentDialog)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
