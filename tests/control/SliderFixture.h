#pragma once
// Sliders in a parent window on the headless screen, driven by injected input through the real message loop.
//
// The parent is a top-level popup painted in one solid colour; every WM_NOTIFY it receives is recorded with the
// value that GetPos gives inside the handler, so a test sees what an owner sees. Sliders are trackbar
// placeholders taken over by subclassing, as an owner's dialog does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "HeadlessSession.h"
#include "TipWnd.h"
#include "TravikCtrl.h"

namespace Travik::testing {

struct Notification {
    UINT code;
    double pos;  // GetPos of the sending slider, read inside the parent's handler
    // Values that went through rounding to a decimal quantum compare within a few units of the last place.
    bool operator==(const Notification& o) const {
        const double scale = std::max({1.0, std::fabs(pos), std::fabs(o.pos)});
        return code == o.code && std::fabs(pos - o.pos) <= 1e-12 * scale;
    }
};
void PrintTo(const Notification& n, std::ostream* os);

class SliderFixture : public ::testing::Test {
protected:
    static constexpr int kSliderId = 1005;
    // The parent's colour, as the screen shows it.
    static constexpr std::uint32_t kParentArgb = 0xFF30A040;

    SliderFixture();
    ~SliderFixture() override;
    void SetUp() override;
    void TearDown() override;

    // Creates a slider of type T at the rectangle (client coordinates of the parent), initialised when given
    // values, and lets it paint.
    template <typename T>
    CTravikCtrlT<T>& AddSlider(RECT rc, std::optional<std::tuple<T, T, int, T>> init = std::nullopt,
                               const wchar_t* szCaption = nullptr) {
        auto slider = std::make_unique<CTravikCtrlT<T>>();
        CTravikCtrlT<T>& ref = *slider;
        Attach(ref, rc);
        if (init) {
            const auto& [min, max, precision, value] = *init;
            EXPECT_TRUE(ref.SetInitVals(min, max, precision, value));
        }
        if (szCaption != nullptr) {
            ref.SetCaption(szCaption);
        }
        m_readers[ref.m_hWnd] = [&ref] { return static_cast<double>(ref.GetPos()); };
        m_sliders.push_back(std::move(slider));
        ref.Redraw();
        Idle();
        return ref;
    }

    void Idle() { ASSERT_TRUE(m_session->runUntilIdle()); }
    Win32::HeadlessSession& Session() { return *m_session; }
    Backend::HeadlessDriver& Driver() { return m_session->driver(); }

    // Pointer and keys. Points are client coordinates of the slider.
    void MoveTo(const CTravikCtrl& s, POINT pt) { m_session->moveTo(s.m_hWnd, pt); }
    void MoveTo(const CTravikCtrl& s, Gdiplus::PointF pt) { MoveTo(s, ToPoint(pt)); }
    void Press() { m_session->press(); }
    void Release() { m_session->release(); }
    void RightClick(const CTravikCtrl& s, POINT pt) { m_session->click(s.m_hWnd, pt, Backend::PointerButton::Right); }
    void KeyDown(int vk) { m_session->keyDown(vk); }
    void KeyUp(int vk) { m_session->keyUp(vk); }

    // The composed screen at a point of the slider's client area.
    std::uint32_t Pixel(const CTravikCtrl& s, POINT pt) { return m_session->pixel(s.m_hWnd, pt); }
    std::uint32_t Pixel(const CTravikCtrl& s, Gdiplus::PointF pt) { return Pixel(s, ToPoint(pt)); }

    static POINT ToPoint(Gdiplus::PointF pt) { return POINT{static_cast<LONG>(pt.X), static_cast<LONG>(pt.Y)}; }
    // The centre of the thumb as the last paint drew it, truncated to pixels.
    static POINT ThumbCentre(const CTravikCtrl& s);
    // Where the cursor is, in the slider's client coordinates.
    POINT CursorInClient(const CTravikCtrl& s) const;
    RECT ScreenRect(HWND hwnd) const;

    std::vector<Notification> TakeNotifications() { return std::exchange(m_notifications, {}); }
    std::vector<UINT> TakeCodes();

    HWND Parent() const { return m_hParent; }

    // Set before SetUp (in a derived fixture's constructor) to change the screen or the parent's place.
    Backend::HeadlessOptions m_options;
    RECT m_rcParent{100, 200, 700, 500};  // screen coordinates

    std::vector<Notification> m_notifications;
    int m_nParentLeftPresses = 0;

private:
    static LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Attach(CTravikCtrl& slider, RECT rc);

    std::optional<Win32::HeadlessSession> m_session;
    ULONG_PTR m_gdiplusToken = 0;
    HWND m_hParent = nullptr;
    HBRUSH m_hParentBrush = nullptr;
    std::vector<std::unique_ptr<CTravikCtrl>> m_sliders;
    std::map<HWND, std::function<double()>> m_readers;
};

// Channels of an 0xAARRGGBB pixel.
inline int Red(std::uint32_t argb) {
    return static_cast<int>((argb >> 16) & 0xFF);
}
inline int Green(std::uint32_t argb) {
    return static_cast<int>((argb >> 8) & 0xFF);
}
inline int Blue(std::uint32_t argb) {
    return static_cast<int>(argb & 0xFF);
}
inline int Luma(std::uint32_t argb) {
    return (Red(argb) * 3 + Green(argb) * 6 + Blue(argb)) / 10;
}

}  // namespace Travik::testing
