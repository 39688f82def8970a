#include "SliderBoard.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <set>

namespace Travik::testing {

namespace {

constexpr const wchar_t* kParentClass = L"TravikReliabilityParent";
constexpr RECT kParentRect{40, 60, 40 + 640, 60 + 560};  // screen coordinates

// The demonstration's four sliders: its types, ranges, precisions, first values and captions, at about the
// places its dialog gives them.
struct SliderSpec {
    int type;
    double min, max;
    int precision;
    double value;
    const wchar_t* caption;
    RECT rect;
};
constexpr SliderSpec kSpecs[SliderBoard::kSliders] = {
    {ValueTypeShort, 0, 10, 0, 1, L"SHORT INT", {335, 60, 566, 96}},
    {ValueTypeDouble, 0, 10000, 10, 10.6, L"DOUBLE VALUES", {336, 146, 567, 182}},
    {ValueTypeDouble, -1, 1, 6, -0.567894, L"Test", {141, 257, 584, 317}},
    {ValueTypeLong, -10000015, 10000015, -2, -527, L"Min Height Slide", {141, 483, 584, 506}},
};

std::unique_ptr<CTravikCtrl> MakeSlider(int type) {
    switch (type) {
        case ValueTypeShort:
            return std::make_unique<CTravikCtrlT<short>>();
        case ValueTypeLong:
            return std::make_unique<CTravikCtrlT<long>>();
        default:
            return std::make_unique<CTravikCtrlT<double>>();
    }
}

std::string Describe(int slider, const char* what) {
    char text[512];
    std::snprintf(text, sizeof text, "slider %d: %s", slider, what);
    return text;
}

void CountWindows(HWND first, int& count) {
    for (HWND hwnd = first; hwnd != nullptr; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
        ++count;
        CountWindows(GetWindow(hwnd, GW_CHILD), count);
    }
}

}  // namespace

// --- GdiplusRun -------------------------------------------------------------------------------------------------

GdiplusRun::GdiplusRun() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
}

GdiplusRun::~GdiplusRun() {
    Gdiplus::GdiplusShutdown(m_token);
}

// --- The board --------------------------------------------------------------------------------------------------

SliderBoard::SliderBoard(const Backend::HeadlessOptions& options) : m_session(options) {
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSW wc{};
    wc.lpfnWndProc = &SliderBoard::ParentProc;
    wc.lpszClassName = kParentClass;
    RegisterClassW(&wc);
    m_hBrush = CreateSolidBrush(RGB(0x30, 0xA0, 0x40));
    m_hParent = CreateWindowExW(0, kParentClass, L"", WS_POPUP, kParentRect.left, kParentRect.top,
                                kParentRect.right - kParentRect.left, kParentRect.bottom - kParentRect.top, nullptr,
                                nullptr, nullptr, nullptr);
    SetWindowLongPtrW(m_hParent, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    MakeSliders();
    ShowWindow(m_hParent, SW_SHOW);
    Settle();
}

void SliderBoard::MakeSliders() {
    m_objectsWithoutSliders = Gdiplus::DebugLiveObjectCount();
    for (int i = 0; i < kSliders; ++i) {
        const SliderSpec& spec = kSpecs[i];
        m_sliders[static_cast<std::size_t>(i)] = MakeSlider(spec.type);
        CTravikCtrl& slider = Slider(i);
        HWND hwnd =
            CreateWindowExW(0, TRACKBAR_CLASSW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, spec.rect.left, spec.rect.top,
                            spec.rect.right - spec.rect.left, spec.rect.bottom - spec.rect.top, m_hParent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstId + i)), nullptr, nullptr);
        slider.SubclassWindow(hwnd);
        slider.SetInitVals(spec.min, spec.max, spec.precision, spec.value);
        slider.SetCaption(spec.caption);
    }
    RememberRanges();
    m_pressSincePosition = {};
    m_before = {};
    m_heldValue = {};
    m_checkedText = {};
    m_seen.clear();
}

void SliderBoard::RemoveSliders() {
    // Each slider destroys its tip and its window, wherever the window is.
    for (auto& slider : m_sliders) {
        slider.reset();
    }
}

void SliderBoard::Renew(const Backend::HeadlessOptions& options) {
    RemoveSliders();
    m_onNotify = nullptr;
    m_log = nullptr;
    // The parent leaves the screen first, so that nothing below reaches it as input. A parent the last run hid may
    // still be the active window (a hidden window can be activated), and would then not be activated, nor take
    // the focus, when it shows again: it is shown first, so that hiding it deactivates it.
    if (IsWindowVisible(m_hParent) == FALSE) {
        ShowWindow(m_hParent, SW_SHOWNA);
    }
    ShowWindow(m_hParent, SW_HIDE);
    ReleaseCapture();
    ClipCursor(nullptr);
    Backend::HeadlessDriver& driver = Driver();
    for (const auto button :
         {Backend::PointerButton::Left, Backend::PointerButton::Right, Backend::PointerButton::Middle}) {
        if (driver.isButtonDown(button)) {
            driver.releaseButton(button);
        }
    }
    for (int vk = 0; vk < 256; ++vk) {
        if (driver.isKeyDown(vk)) {
            driver.releaseKey(vk);
        }
    }
    driver.changeScreen(options.screen, options.workArea);
    driver.changeDpi(options.dpi);
    Settle();
    // A new screen has the pointer at its centre; moved there without an event, as it starts.
    const Backend::Size screen = driver.screenSize();
    SetCursorPos(screen.width / 2, screen.height / 2);
    // Longer than any interval the window system or a slider measures (double clicks, the tip's delays).
    constexpr std::uint64_t kLapse = 60000;
    m_session.advance(kLapse);
    EnableWindow(m_hParent, TRUE);
    SetWindowPos(m_hParent, nullptr, kParentRect.left, kParentRect.top, kParentRect.right - kParentRect.left,
                 kParentRect.bottom - kParentRect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    MakeSliders();
    // What the last run drew stays in the parent's backing store until the parent paints it over.
    InvalidateRect(m_hParent, nullptr, TRUE);
    ShowWindow(m_hParent, SW_SHOW);
    Settle();
}

SliderBoard::~SliderBoard() {
    Dismantle();
}

void SliderBoard::Dismantle() {
    // The session, a member, then ends the window system.
    RemoveSliders();
    if (m_hParent != nullptr && IsWindow(m_hParent)) {
        DestroyWindow(m_hParent);
    }
    m_hParent = nullptr;
    if (m_hBrush != nullptr) {
        DeleteObject(m_hBrush);
        m_hBrush = nullptr;
    }
}

void SliderBoard::RememberRanges() {
    for (int i = 0; i < kSliders; ++i) {
        m_ranges[static_cast<std::size_t>(i)] = {Slider(i).m_dMin, Slider(i).m_dMax};
    }
}

RECT SliderBoard::HomeRect(int i) {
    return kSpecs[i].rect;
}

int SliderBoard::IndexOf(HWND hwnd) const {
    for (int i = 0; i < kSliders; ++i) {
        if (m_sliders[static_cast<std::size_t>(i)] && Slider(i).m_hWnd == hwnd) {
            return i;
        }
    }
    return -1;
}

void SliderBoard::Record(const NMHDR& header) {
    SeenNotification seen;
    seen.slider = IndexOf(header.hwndFrom);
    seen.code = header.code;
    if (seen.slider >= 0) {
        const CTravikCtrl& s = Slider(seen.slider);
        seen.state = s.m_nState;
        // A window that does not show (it or a parent hidden) is not painted until it shows again.
        seen.pending = GetUpdateRect(s.m_hWnd, nullptr, FALSE) != FALSE && IsWindowVisible(s.m_hWnd);
        seen.captured = GetCapture() == s.m_hWnd;
        seen.valueInRange = s.m_dMin <= s.m_dValue && s.m_dValue <= s.m_dMax;
    }
    if (m_trace || m_log != nullptr) {
        char line[160];
        std::snprintf(line, sizeof line, "  notification %d from slider %d, state %d%s%s\n",
                      static_cast<int>(seen.code), seen.slider, seen.state, seen.pending ? ", not painted" : "",
                      seen.captured ? ", captured" : "");
        if (m_trace) {
            std::fputs(line, stderr);
        }
        if (m_log != nullptr) {
            m_log->append(line);
        }
    }
    m_seen.push_back(seen);
}

LRESULT SliderBoard::ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<SliderBoard*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
        case WM_NOTIFY:
            if (self != nullptr) {
                const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
                self->Record(header);
                if (self->m_onNotify) {
                    self->m_onNotify(self->IndexOf(header.hwndFrom), header.code);
                }
            }
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (self != nullptr) {
                FillRect(dc, &ps.rcPaint, self->m_hBrush);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

int SliderBoard::LiveWindowCount() {
    int count = 0;
    CountWindows(GetWindow(GetDesktopWindow(), GW_CHILD), count);
    return count;
}

// --- Checks -----------------------------------------------------------------------------------------------------

std::string SliderBoard::CheckValues() const {
    for (int i = 0; i < kSliders; ++i) {
        const CTravikCtrl& s = Slider(i);
        const Range& r = m_ranges[static_cast<std::size_t>(i)];
        if (s.m_dMin != r.min || s.m_dMax != r.max) {
            return Describe(i, "input changed the range");
        }
        if (!(s.m_dMin <= s.m_dValue && s.m_dValue <= s.m_dMax)) {
            return Describe(i, "value outside the range");
        }
        if (s.m_nState < CTravikCtrl::StateLayout || s.m_nState > CTravikCtrl::StateHot) {
            return Describe(i, "state out of its set");
        }
        // Setting a value writes its text as stored, every other change writes it rounded. A stored value is a
        // multiple of the present quantum (a clamp after a coarser SetPrecision takes the last multiple inside),
        // so the two texts are one. The text depends on the value and the precision alone: a slider whose value,
        // precision and text are those of its last check is not formatted again.
        CheckedText& checked = m_checkedText[static_cast<std::size_t>(i)];
        const auto valueBits = std::bit_cast<std::uint64_t>(s.m_dValue);
        if (checked.known && checked.valueBits == valueBits && checked.precision == s.m_nPrecision &&
            checked.text == s.m_strValue) {
            continue;
        }
        if (s.m_strValue != s.FormatValue(Rounding::ToPrecision, s.m_dValue)) {
            char what[400];
            std::snprintf(what, sizeof what,
                          "value text is not the text of the value (range %.17g to %.17g, value %.17g, precision %d, "
                          "text %ls, expected %ls)",
                          s.m_dMin, s.m_dMax, s.m_dValue, s.m_nPrecision, s.m_strValue.c_str(),
                          s.FormatValue(Rounding::ToPrecision, s.m_dValue).c_str());
            return Describe(i, what);
        }
        checked = {valueBits, s.m_nPrecision, s.m_strValue, true};
    }
    return {};
}

std::string SliderBoard::CheckTips() const {
    std::set<HWND> tips;
    for (int i = 0; i < kSliders; ++i) {
        const CTipWnd* tip = Slider(i).m_pTipWnd;
        if (tip == nullptr) {
            continue;
        }
        if (!IsWindow(tip->m_hWnd)) {
            return Describe(i, "the tip object outlived its window");
        }
        tips.insert(tip->m_hWnd);
    }
    for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top != nullptr; top = GetWindow(top, GW_HWNDNEXT)) {
        if (top != m_hParent && tips.count(top) == 0) {
            return "a top-level window that is no slider's tip (a second or a lost tip)";
        }
    }
    return {};
}

std::string SliderBoard::CheckCaptureReleased() {
    if (Driver().isButtonDown(Backend::PointerButton::Left)) {
        return {};
    }
    // With the button up only a slider that is still pressed may hold the capture and the confinement, also while
    // another slider is pressed.
    const HWND capture = GetCapture();
    const int holder = capture != nullptr ? IndexOf(capture) : -1;
    const bool heldByPressed = holder >= 0 && Slider(holder).m_nState == CTravikCtrl::StatePressed;
    if (capture != nullptr && !heldByPressed) {
        return holder >= 0 ? Describe(holder, "holds the capture with the button up while not pressed")
                           : "capture held by a window that is no slider with the button up";
    }
    if (heldByPressed) {
        return {};
    }
    RECT clip{};
    GetClipCursor(&clip);
    const Backend::Size screen = Driver().screenSize();
    if (clip.left != 0 || clip.top != 0 || clip.right != screen.width || clip.bottom != screen.height ||
        Driver().pointerConfine().has_value()) {
        return "cursor still confined with the button up and no pressed slider holding the capture";
    }
    if (Driver().pointerGrabbed()) {
        return "pointer still grabbed with the button up and no pressed slider holding the capture";
    }
    return {};
}

std::string SliderBoard::CheckRequired(EventKind kind, const std::vector<SeenNotification>& seen) const {
    for (int i = 0; i < kSliders; ++i) {
        const CTravikCtrl& s = Slider(i);
        const Before& before = m_before[static_cast<std::size_t>(i)];
        const bool notified = std::any_of(seen.begin(), seen.end(), [i](const SeenNotification& n) {
            return n.slider == i && n.code == TKN_THUMBTRACK;
        });
        if (kind == EventKind::MovementKeyDown && before.focused && IsWindow(s.m_hWnd) && !notified) {
            return Describe(i, "a movement key on the focused slider sent no TKN_THUMBTRACK");
        }
        const bool leavesValues = kind == EventKind::Focus || kind == EventKind::Enable || kind == EventKind::Clock ||
                                  kind == EventKind::OtherButton;
        if (leavesValues && seen.empty() && s.m_dValue != before.value) {
            return Describe(i, "a focus, enable, clock or other-button event changed the value");
        }
    }
    return {};
}

std::string SliderBoard::CheckNotifications(EventKind kind, const std::vector<SeenNotification>& seen) {
    int positions = 0;
    for (const SeenNotification& n : seen) {
        if (n.slider < 0) {
            return "WM_NOTIFY from a window that is no slider";
        }
        bool& pressSincePosition = m_pressSincePosition[static_cast<std::size_t>(n.slider)];
        if (!n.valueInRange) {
            return Describe(n.slider, "notified with the value outside the range");
        }
        if (n.code == TKN_THUMBPOSITION) {
            // The end of a press: sent by a release while still pressed, or by a leave, which anything that moves
            // the pointer (a move, a press or a key putting the cursor on a thumb) or a window, or releases the
            // capture, may bring; once, and only after a press began.
            if (kind != EventKind::LeftRelease && kind != EventKind::KeyUp && kind != EventKind::PointerMove &&
                kind != EventKind::Geometry && kind != EventKind::MovementKeyDown && kind != EventKind::LeftPress) {
                return Describe(n.slider, "TKN_THUMBPOSITION without a release or a leave");
            }
            if (n.state != CTravikCtrl::StatePressed) {
                return Describe(n.slider, "TKN_THUMBPOSITION while not pressed");
            }
            if (!pressSincePosition) {
                return Describe(n.slider, "TKN_THUMBPOSITION twice without a press or a drag between them");
            }
            if (++positions > 1) {
                return Describe(n.slider, "two TKN_THUMBPOSITION for one release");
            }
            pressSincePosition = false;
        } else if (n.code == TKN_THUMBTRACK) {
            // Sent after the change is stored and painted, by a move, a press beside the thumb or a key.
            if (n.state == CTravikCtrl::StateLayout) {
                return Describe(n.slider, "TKN_THUMBTRACK with the layout pending");
            }
            if (n.pending) {
                return Describe(n.slider, "TKN_THUMBTRACK before the repaint");
            }
            switch (kind) {
                case EventKind::PointerMove:
                case EventKind::Geometry:
                    break;
                case EventKind::LeftPress:
                    // The press itself notifies once pressed and holding the capture; the cursor it moves onto
                    // the thumb comes back as a move, which may also change the hover state.
                    if (n.state == CTravikCtrl::StatePressed && !n.captured) {
                        return Describe(n.slider, "TKN_THUMBTRACK of a press before the press took the capture");
                    }
                    break;
                case EventKind::MovementKeyDown:
                    if (n.state != CTravikCtrl::StatePressed) {
                        return Describe(n.slider, "TKN_THUMBTRACK of a key before the pressed state");
                    }
                    break;
                default:
                    return Describe(n.slider, "TKN_THUMBTRACK from an event that changes no value or hover");
            }
            if (n.state == CTravikCtrl::StatePressed) {
                pressSincePosition = true;
            }
        } else if (n.code == NM_RCLICK) {
            // The placeholder's own procedure tells of a right click.
            if (kind != EventKind::OtherButton) {
                return Describe(n.slider, "NM_RCLICK without a button");
            }
        } else {
            return Describe(n.slider, "a notification code the slider never sends");
        }
    }
    return {};
}

void SliderBoard::BeforeEvent() {
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    for (int i = 0; i < kSliders; ++i) {
        const CTravikCtrl& s = Slider(i);
        POINT pt = cursor;
        ScreenToClient(s.m_hWnd, &pt);
        m_before[static_cast<std::size_t>(i)] = {
            s.m_nState, s.m_dValue, GetFocus() == s.m_hWnd,
            s.m_rcThumb.Contains(static_cast<float>(pt.x), static_cast<float>(pt.y)) != FALSE};
    }
}

std::string SliderBoard::CheckPresses(EventKind kind, const std::vector<SeenNotification>& seen, bool ownerActed) {
    for (int i = 0; i < kSliders; ++i) {
        const CTravikCtrl& s = Slider(i);
        const Before& before = m_before[static_cast<std::size_t>(i)];
        std::optional<double>& held = m_heldValue[static_cast<std::size_t>(i)];
        // A press the slider took on its thumb holds the value it had.
        if (kind == EventKind::LeftPress && before.state == CTravikCtrl::StateHot && before.pointerOnThumb &&
            s.m_nState == CTravikCtrl::StatePressed) {
            held = before.value;
        }
        switch (ownerActed ? EventKind::Setter : kind) {
            case EventKind::PointerMove:
            case EventKind::MovementKeyDown:
            case EventKind::Setter:
            case EventKind::Geometry:
                held.reset();
                break;
            default:
                if (held && s.m_dValue != *held) {
                    return Describe(i, "a press on the thumb changed the value without a move");
                }
                break;
        }
        if (s.m_nState != CTravikCtrl::StatePressed) {
            held.reset();
        }

        if (before.state != CTravikCtrl::StatePressed || s.m_nState == CTravikCtrl::StatePressed) {
            continue;
        }
        const bool lostFocus = before.focused && GetFocus() != s.m_hWnd;
        const bool newLayout = kind == EventKind::Geometry || kind == EventKind::Setter || ownerActed;
        const auto positions = std::count_if(seen.begin(), seen.end(), [i](const SeenNotification& n) {
            return n.slider == i && n.code == TKN_THUMBPOSITION;
        });
        if (positions != 1 && !lostFocus && !newLayout) {
            return Describe(i, "a press ended without exactly one TKN_THUMBPOSITION");
        }
    }
    return {};
}

std::string SliderBoard::CheckAfterEvent(EventKind kind, bool ownerActed) {
    const std::vector<SeenNotification> seen = TakeNotifications();
    std::string failure = CheckNotifications(kind, seen);
    if (failure.empty()) {
        failure = CheckPresses(kind, seen, ownerActed);
    }
    if (failure.empty()) {
        failure = CheckRequired(kind, seen);
    }
    for (int i = 0; i < kSliders; ++i) {
        if (Slider(i).m_nState == CTravikCtrl::StatePressed) {
            m_pressSincePosition[static_cast<std::size_t>(i)] = true;
        }
    }
    if (failure.empty()) {
        failure = CheckValues();
    }
    if (failure.empty()) {
        failure = CheckTips();
    }
    if (failure.empty()) {
        failure = CheckCaptureReleased();
    }
    return failure;
}

}  // namespace Travik::testing
