// Presenting a backing store to a window against a private Xvfb, through shared memory and through XPutImage:
// the same pixels arrive either way, also when presents follow each other faster than the server reads them.
// GoogleTest comes before every X header: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>

#include "X11Present.h"

#include "XvfbFixture.h"

#include <cairo.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>

namespace x11test {
namespace {

constexpr int kX = 40;
constexpr int kY = 30;
constexpr int kWidth = 320;
constexpr int kHeight = 200;

// Whether this process may make a System V shared segment (some sandboxes forbid it).
bool SystemSharesMemory() {
    const int id = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
    if (id < 0) {
        return false;
    }
    shmctl(id, IPC_RMID, nullptr);
    return true;
}

class X11PresentTest : public XvfbTest {
protected:
    void SetUp() override {
        XvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        display_ = XOpenDisplay(DisplayName().c_str());
        ASSERT_NE(display_, nullptr);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = 0;
        window_ = XCreateWindow(display_, DefaultRootWindow(display_), kX, kY, kWidth, kHeight, 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        XMapWindow(display_, window_);
        XSync(display_, False);
        store_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    }
    void TearDown() override {
        if (store_ != nullptr) {
            cairo_surface_destroy(store_);
        }
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
        XvfbTest::TearDown();
    }

    // The store painted in one colour, with a band of another at the row.
    void Paint(std::uint32_t rgb, int bandRow, std::uint32_t band) {
        cairo_surface_flush(store_);
        auto* data = cairo_image_surface_get_data(store_);
        const int stride = cairo_image_surface_get_stride(store_);
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
            for (int x = 0; x < kWidth; ++x) {
                row[x] = 0xFF000000u | (y >= bandRow && y < bandRow + 10 ? band : rgb);
            }
        }
        cairo_surface_mark_dirty(store_);
    }

    Display* display_ = nullptr;
    Window window_ = 0;
    cairo_surface_t* store_ = nullptr;
};

TEST_F(X11PresentTest, TheSamePixelsArriveThroughSharedMemoryAndThroughPutImage) {
    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared memory" : "XPutImage");
        Backend::x11::Presenter presenter(display_, DefaultScreen(display_), shared);
        // Xvfb offers MIT-SHM and runs on this machine, so shared memory is taken wherever the system has it.
        ASSERT_EQ(presenter.sharedMemory(), shared && SystemSharesMemory());
        // Frames in a row without a round trip: more than the two segments are in flight, so some go by
        // XPutImage; the last one is what shows.
        for (int frame = 0; frame < 6; ++frame) {
            Paint(0x102030u * std::uint32_t(frame + 1), frame * 20, 0xFF8000u);
            presenter.Put(window_, store_, Backend::Rect{0, 0, kWidth, kHeight});
        }
        // A part only: the band moves within the area, the rest stays.
        Paint(0x00FF00u, 150, 0x0000FFu);
        presenter.Put(window_, store_, Backend::Rect{0, 140, kWidth, 30});
        XSync(display_, False);
        EXPECT_EQ(Probe().Pixel(kX + 5, kY + 5), 0x102030u * 6) << "above the area, the last whole frame";
        EXPECT_EQ(Probe().Pixel(kX + 5, kY + 100), 0xFF8000u) << "the last whole frame's band";
        EXPECT_EQ(Probe().Pixel(kX + 300, kY + 145), 0x00FF00u) << "inside the area";
        EXPECT_EQ(Probe().Pixel(kX + 300, kY + 155), 0x0000FFu) << "the area's band";
        EXPECT_EQ(Probe().Pixel(kX + 5, kY + 190), 0x102030u * 6) << "below the area";
        presenter.Release();
    }
}

}  // namespace
}  // namespace x11test
