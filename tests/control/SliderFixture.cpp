/*
 * Sets up the stage for the slider tests and takes it down again. SetUp starts GDI+, opens the
 * headless session and creates the parent popup, which finds its fixture through the window's user
 * data. Attach puts subclassed trackbars into that parent; their WM_NOTIFY messages reach
 * ParentProc, which queues each with the sender's value until a test takes them. TearDown destroys
 * windows before the session and shuts GDI+ down last.
 */
#include "SliderFixture.h"

#include <ostream>

namespace Travik::testing {

namespace {

constexpr const wchar_t* kParentClass = L"TravikTestParent";

}  // namespace

// GoogleTest finds this by argument-dependent lookup, so a failed comparison shows the fields
// instead of raw bytes.
void PrintTo(const Notification& n, std::ostream* os) {
    *os << "{code " << n.code << ", pos " << n.pos << "}";
}

SliderFixture::SliderFixture() = default;
SliderFixture::~SliderFixture() = default;

void SliderFixture::SetUp() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
    m_session.emplace(m_options);

    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);

    WNDCLASSW wc{};
    wc.lpfnWndProc = &SliderFixture::ParentProc;
    wc.lpszClassName = kParentClass;
    RegisterClassW(&wc);
    // A COLORREF keeps red in its lowest byte, unlike ARGB, so the channels are split first:
    // 0xFF30A040 gives RGB(0x30, 0xA0, 0x40).
    m_hParentBrush = CreateSolidBrush(RGB((kParentArgb >> 16) & 0xFF, (kParentArgb >> 8) & 0xFF, kParentArgb & 0xFF));
    m_hParent = CreateWindowExW(0, kParentClass, L"", WS_POPUP, m_rcParent.left, m_rcParent.top,
                                m_rcParent.right - m_rcParent.left, m_rcParent.bottom - m_rcParent.top, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(m_hParent, nullptr);
    // Messages sent during CreateWindowExW arrive before this, hence the null checks in
    // ParentProc.
    SetWindowLongPtrW(m_hParent, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(m_hParent, SW_SHOW);
    Idle();
}

void SliderFixture::TearDown() {
    // Each slider destroys its tip and its window before the session ends.
    m_sliders.clear();
    // TearDown also runs after a failed assertion in SetUp, when the handle may be null.
    if (IsWindow(m_hParent)) {
        DestroyWindow(m_hParent);
    }
    DeleteObject(m_hParentBrush);
    m_session.reset();
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
}

void SliderFixture::Attach(CTravikCtrl& slider, RECT rc) {
    // Sliders share one control id, so ParentProc tells them apart by window handle.
    HWND hwnd = CreateWindowExW(0, TRACKBAR_CLASSW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc.left, rc.top,
                                rc.right - rc.left, rc.bottom - rc.top, m_hParent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSliderId)), nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(slider.SubclassWindow(hwnd));
}

LRESULT SliderFixture::ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<SliderFixture*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
        case WM_NOTIFY:
            if (self != nullptr) {
                const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
                auto it = self->m_readers.find(hdr->hwndFrom);
                // Reads the value now, since later input may change it. A window that AddSlider
                // has not yet given a reader records 0.0.
                self->m_notifications.push_back({hdr->code, it != self->m_readers.end() ? it->second() : 0.0});
            }
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // Needed even without a fixture: BeginPaint validates the update region, or WM_PAINT
            // would keep coming.
            HDC dc = BeginPaint(hwnd, &ps);
            if (self != nullptr) {
                FillRect(dc, &ps.rcPaint, self->m_hParentBrush);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
            if (self != nullptr) {
                ++self->m_nParentLeftPresses;
            }
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

POINT SliderFixture::ThumbCentre(const CTravikCtrl& s) {
    const Gdiplus::PointF centre = GetRectCenter(s.m_rcThumb);
    return POINT{static_cast<LONG>(centre.X), static_cast<LONG>(centre.Y)};
}

POINT SliderFixture::CursorInClient(const CTravikCtrl& s) const {
    POINT pt{0, 0};
    GetCursorPos(&pt);
    ScreenToClient(s.m_hWnd, &pt);
    return pt;
}

RECT SliderFixture::ScreenRect(HWND hwnd) const {
    RECT rc{0, 0, 0, 0};
    GetWindowRect(hwnd, &rc);
    return rc;
}

// Empties the queue, so the positions are gone afterwards.
std::vector<UINT> SliderFixture::TakeCodes() {
    std::vector<UINT> codes;
    for (const Notification& n : TakeNotifications()) {
        codes.push_back(n.code);
    }
    return codes;
}

}  // namespace Travik::testing
