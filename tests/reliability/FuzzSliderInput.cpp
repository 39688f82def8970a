// Fuzzes input: the four sliders of the demonstration in a headless parent, on a screen of the input's size and
// resolution, receive any sequence of pointer moves, button presses and releases, keys, moves and resizes (any
// size, zero and negative included), focus and enable changes, passing time, windows destroyed, hidden, shown and
// moved into a second parent and back, all through the real window system and its message loop. The owner's
// setters come in between, with the demonstration's arguments and with hostile ones (any doubles and precisions,
// SetInitVals on a live slider, long and odd texts, any font style), and the owner may act from inside its
// WM_NOTIFY handler (destroy, disable, move or hide the sender, change its range or value, take the focus).
// After every event no value has left its range, no slider has more than one tip, only a pressed slider holds the
// capture and the confinement once the button is up (also while another slider is pressed), the notifications
// of the event obey their order rules and the ones it must send were sent, focus, enable, clock and other
// buttons changed no value, a press on a thumb changed no value before a move, and every press that ended sent
// exactly one TKN_THUMBPOSITION.
//
// One board serves the whole run: each input renews it (SliderBoard::Renew) instead of making a new one. Set
// TRAVIK_FUZZ_CHECK_RENEWAL=1 to run every input on a new board and on a renewed one (after the input before it,
// and after itself) and fail where the runs differ in a notification, a slider's state or a pixel.
//
// Set TRAVIK_FUZZ_TRACE=1 to have every event written to stderr, to replay a finding step by step.

#include "FuzzInput.h"
#include "SliderBoard.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Travik::testing {
namespace {

constexpr int kMaxEvents = 100;

const bool kTrace = std::getenv("TRAVIK_FUZZ_TRACE") != nullptr;

void Trace(const char* format, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0) {
    if (kTrace) {
        std::fprintf(stderr, format, a, b, c, d, e);
        std::fputc('\n', stderr);
    }
}

constexpr int kMovementKeys[] = {VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT, VK_HOME, VK_END};
constexpr int kOtherKeys[] = {VK_UP, VK_DOWN, VK_SHIFT, VK_TAB, VK_SPACE, VK_RETURN, VK_ESCAPE, 'A'};

bool IsMovementKey(int vk) {
    for (int k : kMovementKeys) {
        if (k == vk) {
            return true;
        }
    }
    return false;
}

int PickKey(FuzzInput& in) {
    const std::uint8_t b = in.Byte();
    return b < 160 ? kMovementKeys[b % 6] : kOtherKeys[b % 8];
}

// Fractions of a slider's client area, its edges and beyond them.
constexpr double kFractions[] = {-0.5, -0.01, 0.0, 0.01, 0.1, 0.25, 0.5, 0.75, 0.9, 0.99, 1.0, 1.5};

// Extents of a resize: negative, none, a few pixels and the demonstration's; rarely large, and beyond what a window
// may be (large paints are slow, and the state space is in the small ones). Three byte values stand for the large
// extents, one each: a random byte is large about once in 85 and a 4096 x 4096 resize comes about once in 65,536,
// so that inputs with large windows, which take several times as long as the others, stay few among the fuzzer's
// mutations while every size is one byte away. The values lie inside the byte range: 0x00, 0xFF and 0xFE are what
// mutations write most (fills, -1, -2).
constexpr int kExtents[] = {-5000, -1, 0, 1, 2, 3, 5, 8, 12, 20, 23, 36, 64, 140, 231, 443};
constexpr int kLargeExtents[] = {1000, 4096, 100000};
constexpr std::uint8_t kLargeExtentBytes[] = {0x6D, 0x93, 0xB6};
constexpr int kOffsets[] = {-100000, -1000, -100, -10, -1, 0, 1, 10, 100, 1000, 100000};
// Larger areas are legal too, but every paint of one costs seconds under the sanitizers; the size grid test
// covers them, and the fuzzer keeps to either side: up to 4096 x 4096, or beyond what a bitmap may be. Even so a
// paint of 4096 x 4096 takes half a second there, so an input gets only a few large sizes.
constexpr long long kSlowArea = 4096LL * 4096LL;
constexpr long long kRefusedArea = 1LL << 28;
constexpr long long kLargeArea = 1000LL * 1000LL;
constexpr int kLargeResizesPerInput = 2;
constexpr int kMaxChildExtent = 32767;

constexpr std::uint64_t kDelays[] = {1, 10, 50, 100, 250, 400, 600, 1000, 2500};

POINT PointerTarget(FuzzInput& in, SliderBoard& board) {
    const std::uint8_t mode = in.Byte() % 4;
    POINT pt{0, 0};
    GetCursorPos(&pt);
    if (mode == 3) {  // a small step from where the pointer is
        pt.x += in.Range(-12, 12);
        pt.y += in.Range(-12, 12);
        return pt;
    }
    if (mode == 2) {  // anywhere, off the screen included
        pt.x = in.Raw<std::int16_t>();
        pt.y = in.Raw<std::int16_t>();
        return pt;
    }
    const CTravikCtrl& s = board.Slider(in.Byte() % SliderBoard::kSliders);
    if (mode == 1) {  // on or next to the thumb's centre
        const Gdiplus::PointF centre = GetRectCenter(s.m_rcThumb);
        pt = {static_cast<LONG>(centre.X) + in.Range(-2, 2), static_cast<LONG>(centre.Y) + in.Range(-2, 2)};
    } else {
        RECT rc{0, 0, 0, 0};
        GetClientRect(s.m_hWnd, &rc);
        const double fx = kFractions[in.Byte() % std::size(kFractions)];
        const double fy = kFractions[in.Byte() % std::size(kFractions)];
        pt = {static_cast<LONG>(fx * rc.right), static_cast<LONG>(fy * rc.bottom)};
    }
    ClientToScreen(s.m_hWnd, &pt);
    return pt;
}

void Resize(FuzzInput& in, SliderBoard& board, int& largeResizesLeft) {
    const int target = in.Byte() % (SliderBoard::kSliders + 1);
    const int dx = kOffsets[in.Byte() % std::size(kOffsets)];
    const int dy = kOffsets[in.Byte() % std::size(kOffsets)];
    const auto extent = [&in, largeResizesLeft] {
        const std::uint8_t b = in.Byte();
        for (std::size_t i = 0; i < std::size(kLargeExtentBytes) && largeResizesLeft > 0; ++i) {
            if (b == kLargeExtentBytes[i]) {
                return kLargeExtents[i];
            }
        }
        return kExtents[b % std::size(kExtents)];
    };
    int w = extent();
    int h = extent();
    // The window system holds a child to 32767 pixels each way; the area that gets painted is the held one.
    const long long area = static_cast<long long>(std::min(w, kMaxChildExtent)) * std::min(h, kMaxChildExtent);
    if (area > kSlowArea && area < kRefusedArea) {
        h = 23;
    }
    if (area > kLargeArea && largeResizesLeft > 0) {
        --largeResizesLeft;
    }
    if (target == SliderBoard::kSliders) {
        Trace("parent to %ld,%ld %ldx%ld", 40 + dx, 60 + dy, w, h);
        MoveWindow(board.Parent(), 40 + dx, 60 + dy, w, h, TRUE);
        return;
    }
    const RECT home = SliderBoard::HomeRect(target);
    Trace("slider %ld to %ld,%ld %ldx%ld", target, home.left + dx, home.top + dy, w, h);
    MoveWindow(board.Slider(target).m_hWnd, home.left + dx, home.top + dy, w, h, TRUE);
}

HWND PickWindow(FuzzInput& in, SliderBoard& board, bool allowNone) {
    const int choice = in.Byte() % (SliderBoard::kSliders + 2);
    if (choice < SliderBoard::kSliders) {
        return board.Slider(choice).m_hWnd;
    }
    return choice == SliderBoard::kSliders || !allowNone ? board.Parent() : nullptr;
}

// A text of the kinds that break text handling: long, with NULs, with code points that do not exist, with marks
// piled on one letter, or a line break.
std::wstring OddText(FuzzInput& in) {
    switch (in.Byte() % 5) {
        case 0:
            return std::wstring(std::size_t{1} << (in.Byte() % 17), L'W');
        case 1:
            return std::wstring(L"be\0fore", 7);
        case 2:
            return std::wstring{L'\xD800', L'x', static_cast<wchar_t>(0x110000), static_cast<wchar_t>(-1)};
        case 3:
            return L"a" + std::wstring(std::size_t{1} << (in.Byte() % 12), L'\u0301');
        default:
            return L"two\nlines";
    }
}

// What the owner does to a live slider: the demonstration's timed tests and their kind of arguments, and hostile
// ones.
void CallSetter(FuzzInput& in, SliderBoard& board) {
    const int i = in.Byte() % SliderBoard::kSliders;
    CTravikCtrl& s = board.Slider(i);
    constexpr double kPositions[] = {23.98, 105.0, -1e9, 0.0, 10.6, 1e300};
    constexpr const wchar_t* kCaptions[] = {L"", L"Changed Caption", L"A caption far too long for any slider area"};
    constexpr const wchar_t* kFamilies[] = {L"Palatino Linotype", L"Arial", L"Travik No Such Family"};
    const int op = in.Byte() % 12;
    Trace("slider %ld setter %ld", i, op);
    switch (op) {
        case 8: {
            // Hostile arguments: any doubles and precisions, SetInitVals on the live slider included.
            const double min = in.Double(), max = in.Double();
            const int p = in.Precision();
            s.SetInitVals(min, max, p, in.Double());
            break;
        }
        case 9: {
            const double min = in.Double();
            s.SetRange(min, in.Double());
            s.SetPrecision(in.Precision());
            s.SetPos(in.Double());
            break;
        }
        case 10:
            s.ChangeCaption(OddText(in));
            break;
        case 11:
            s.SetFontAttributes(in.Raw<std::int32_t>(), OddText(in).c_str());
            break;
        case 0:
            s.SetRange(-50.3, 345.6);
            break;
        case 1:
            s.SetRange(-1.0, 1.0);
            break;
        case 2:
            s.SetPos(kPositions[in.Byte() % std::size(kPositions)]);
            break;
        case 3:
            s.SetPrecision(in.Byte() % 16 - 4);
            break;
        case 4:
            s.ChangeCaption(kCaptions[in.Byte() % std::size(kCaptions)]);
            break;
        case 5: {
            const int style = in.Byte() % 4;
            s.SetFontAttributes(style, kFamilies[in.Byte() % std::size(kFamilies)]);
            break;
        }
        case 6: {
            const auto align = static_cast<Gdiplus::StringAlignment>(in.Byte() % 3);
            s.SetTextAlignment(align, static_cast<Gdiplus::StringAlignment>(in.Byte() % 3));
            break;
        }
        default:
            s.SetBarColor(in.Raw<std::uint32_t>());
            break;
    }
    board.RememberRanges();
}

// A second parent inside the board's, which sliders may be moved into and back out of; it passes their
// notifications on to the board's parent, as a group box of a dialog would not, but as an owner's frame may.
constexpr const wchar_t* kFrameClass = L"TravikFuzzFrame";

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        return SendMessageW(GetParent(hwnd), message, wParam, lParam);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeFrame(HWND parent) {
    // A new board has a window system of its own, so the class is registered again for it (a renewed board's
    // session has it already, and refuses).
    WNDCLASSW wc{};
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = kFrameClass;
    RegisterClassW(&wc);
    return CreateWindowExW(0, kFrameClass, L"", WS_CHILD | WS_VISIBLE, 120, 200, 380, 240, parent, nullptr, nullptr,
                           nullptr);
}

// Destroying, hiding, showing and moving a slider between the two parents.
void ChangeWindow(FuzzInput& in, SliderBoard& board, HWND frame) {
    const int i = in.Byte() % SliderBoard::kSliders;
    HWND hwnd = board.Slider(i).m_hWnd;
    const int how = in.Byte() % 8;
    Trace("slider %ld window change %ld", i, how);
    switch (how) {
        case 0:
            DestroyWindow(hwnd);
            break;
        case 1:
        case 2:
            ShowWindow(hwnd, SW_HIDE);
            break;
        case 3:
            ShowWindow(hwnd, SW_SHOW);
            break;
        case 4:
        case 5:
            if (frame != nullptr) {
                SetParent(hwnd, frame);
            }
            break;
        case 6:
            SetParent(hwnd, board.Parent());
            break;
        default: {
            // One byte a statement: the order in which a call's arguments are read is the compiler's.
            const HWND target = in.Byte() % 2 == 0 ? frame : board.Parent();
            ShowWindow(target, in.Byte() % 2 == 0 ? SW_HIDE : SW_SHOW);
            break;
        }
    }
}

// What the owner does from inside its WM_NOTIFY handler, once, to the slider that sent the notification.
struct OwnerPlan {
    int action = -1;  // -1: nothing planned
    double value = 0;
    int precision = 0;
    bool acted = false;
};

void ActInNotify(OwnerPlan& plan, SliderBoard& board, int slider) {
    if (plan.action < 0 || slider < 0) {
        return;
    }
    CTravikCtrl& s = board.Slider(slider);
    Trace("owner acts on slider %ld: %ld", slider, plan.action);
    switch (plan.action) {
        case 0:
            DestroyWindow(s.m_hWnd);
            break;
        case 1:
            EnableWindow(s.m_hWnd, FALSE);
            break;
        case 2: {
            const RECT home = SliderBoard::HomeRect(slider);
            MoveWindow(s.m_hWnd, home.left + 7, home.top - 3, home.right - home.left - 20, home.bottom - home.top,
                       TRUE);
            break;
        }
        case 3:
            s.SetRange(-1.0, 1.0);
            break;
        case 4:
            s.SetPos(plan.value);
            break;
        case 5:
            ShowWindow(s.m_hWnd, SW_HIDE);
            break;
        case 6:
            SetFocus(board.Parent());
            break;
        default:
            s.SetInitVals(-plan.value, plan.value, plan.precision, 0.0);
            break;
    }
    plan.action = -1;
    plan.acted = true;
    board.RememberRanges();
}

// Gives one event to the board and says what kind it was.
EventKind GiveEvent(FuzzInput& in, SliderBoard& board, int& largeResizesLeft, HWND frame, OwnerPlan& plan) {
    Backend::HeadlessDriver& driver = board.Driver();
    const std::uint8_t what = in.Byte() % 18;
    switch (what) {
        case 16:
            ChangeWindow(in, board, frame);
            return EventKind::Geometry;
        case 17:
            plan.action = in.Byte() % 8;
            plan.value = in.Double();
            plan.precision = in.Precision();
            Trace("owner plans %ld", plan.action);
            return EventKind::Clock;
        case 0:
        case 1:
        case 2:
        case 3: {
            const POINT pt = PointerTarget(in, board);
            Trace("move to %ld,%ld", pt.x, pt.y);
            driver.movePointer({pt.x, pt.y});
            return EventKind::PointerMove;
        }
        case 4:
            // A button that is down cannot go down again; what a device can send is a release without a press.
            if (driver.isButtonDown(Backend::PointerButton::Left)) {
                return EventKind::Clock;
            }
            Trace("left down");
            driver.pressButton(Backend::PointerButton::Left);
            return EventKind::LeftPress;
        case 5:
            Trace("left up");
            driver.releaseButton(Backend::PointerButton::Left);
            return EventKind::LeftRelease;
        case 6: {
            const auto button = in.Byte() % 2 == 0 ? Backend::PointerButton::Right : Backend::PointerButton::Middle;
            const std::uint8_t how = in.Byte() % 3;
            Trace("button %ld, action %ld", static_cast<long>(button), how);
            if (how == 0) {
                if (driver.isButtonDown(button)) {
                    return EventKind::Clock;
                }
                driver.pressButton(button);
            } else if (how == 1) {
                driver.releaseButton(button);
            } else {
                driver.turnWheel(in.Byte() % 2 == 0 ? 120 : -120);
            }
            return EventKind::OtherButton;
        }
        case 7:
        case 8: {
            const int vk = PickKey(in);
            Trace("key %ld down", vk);
            driver.pressKey(vk);
            return IsMovementKey(vk) ? EventKind::MovementKeyDown : EventKind::OtherKeyDown;
        }
        case 9: {
            const int vk = PickKey(in);
            Trace("key %ld up", vk);
            driver.releaseKey(vk);
            return EventKind::KeyUp;
        }
        case 10:
        case 11:
            Resize(in, board, largeResizesLeft);
            return EventKind::Geometry;
        case 12: {
            HWND target = PickWindow(in, board, true);
            Trace("focus to %ld", reinterpret_cast<long>(target));
            SetFocus(target);
            return EventKind::Focus;
        }
        case 13: {
            HWND target = PickWindow(in, board, false);
            const BOOL enable = IsWindowEnabled(target) ? FALSE : TRUE;
            Trace("enable %ld: %ld", reinterpret_cast<long>(target), enable);
            EnableWindow(target, enable);
            return EventKind::Enable;
        }
        case 14:
            CallSetter(in, board);
            return EventKind::Setter;
        default: {
            const std::uint64_t ms = kDelays[in.Byte() % std::size(kDelays)];
            Trace("time %ld ms", static_cast<long>(ms));
            board.Session().advance(ms);
            return EventKind::Clock;
        }
    }
}

[[noreturn]] void Fail(int event, const std::string& what) {
    std::fprintf(stderr, "event %d: %s\n", event, what.c_str());
    std::abort();
}

// The screen of an input: its size and resolution, from the sizes and resolutions people use.
Backend::HeadlessOptions ScreenOf(FuzzInput& in) {
    constexpr Backend::Size kScreens[] = {{1920, 1080}, {1024, 768}, {800, 600}, {1366, 768}, {3840, 2160}, {640, 480}};
    constexpr int kDpis[] = {96, 120, 144, 192, 72, 240};
    Backend::HeadlessOptions options;
    const std::uint8_t b = in.Byte();
    options.screen = kScreens[(b & 0x0F) % std::size(kScreens)];
    options.dpi = kDpis[(b >> 4) % std::size(kDpis)];
    return options;
}

// What a run of an input must repeat exactly, written after every event: every slider's numbers, texts, state
// and window, focus, capture, the pointer and its confinement, and the pixels of every surface that shows.
void LogState(std::string& log, SliderBoard& board, HWND frame, int event) {
    const auto where = [&board, frame](HWND hwnd) -> int {
        for (int i = 0; i < SliderBoard::kSliders; ++i) {
            if (hwnd != nullptr && board.Slider(i).m_hWnd == hwnd) {
                return i;
            }
        }
        return hwnd == nullptr ? -1 : hwnd == board.Parent() ? 10 : hwnd == frame ? 11 : 12;
    };
    char line[512];
    std::snprintf(line, sizeof line, "event %d: focus %d, capture %d\n", event, where(GetFocus()), where(GetCapture()));
    log += line;
    for (int i = 0; i < SliderBoard::kSliders; ++i) {
        const CTravikCtrl& s = board.Slider(i);
        RECT rc{};
        GetWindowRect(s.m_hWnd, &rc);
        RECT tip{};
        if (s.m_pTipWnd != nullptr) {
            GetWindowRect(s.m_pTipWnd->m_hWnd, &tip);
        }
        std::snprintf(line, sizeof line,
                      "slider %d: window %d in %d at %d,%d,%d,%d shown %d enabled %d, range %a..%a, precision %d, "
                      "value %a, state %d, tip %d at %d,%d,%d,%d, text ",
                      i, IsWindow(s.m_hWnd), where(GetParent(s.m_hWnd)), rc.left, rc.top, rc.right, rc.bottom,
                      IsWindowVisible(s.m_hWnd), IsWindowEnabled(s.m_hWnd), s.m_dMin, s.m_dMax, s.m_nPrecision,
                      s.m_dValue, s.m_nState, s.m_pTipWnd != nullptr, tip.left, tip.top, tip.right, tip.bottom);
        log += line;
        log.append(s.m_strValue.begin(), s.m_strValue.end());
        log += '\n';
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT clip{};
    GetClipCursor(&clip);
    std::snprintf(line, sizeof line, "pointer %d,%d in %d,%d,%d,%d\n", cursor.x, cursor.y, clip.left, clip.top,
                  clip.right, clip.bottom);
    log += line;
    Backend::HeadlessDriver& driver = board.Driver();
    for (const Backend::SurfaceId id : driver.visibleSurfaces()) {
        const Backend::HeadlessDriver::SurfaceState* surface = driver.surface(id);
        std::size_t hash = 0;
        if (surface->pixels) {
            cairo_surface_t* pixels = surface->pixels.get();
            cairo_surface_flush(pixels);
            const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(pixels));
            const std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(pixels)) *
                                      static_cast<std::size_t>(cairo_image_surface_get_height(pixels));
            hash = data != nullptr ? std::hash<std::string_view>{}(std::string_view(data, bytes)) : 0;
        }
        std::snprintf(line, sizeof line, "surface at %d,%d %dx%d: pixels %zx\n", surface->rect.x, surface->rect.y,
                      surface->rect.width, surface->rect.height, hash);
        log += line;
    }
}

// Gives the input's events to the board and checks after each; the board then holds its parent alone. With a log,
// every notification and the state after every event are written to it.
void Run(FuzzInput& in, SliderBoard& board, std::string* log) {
    board.TraceNotifications(kTrace);
    board.LogNotifications(log);
    const HWND frame = MakeFrame(board.Parent());
    OwnerPlan plan;
    board.OnNotify([&plan, &board](int slider, UINT) { ActInNotify(plan, board, slider); });
    board.BeforeEvent();
    std::string failure = board.CheckAfterEvent(EventKind::Clock);
    if (!failure.empty()) {
        Fail(-1, failure);
    }
    if (log != nullptr) {
        LogState(*log, board, frame, -1);
    }
    int largeResizesLeft = kLargeResizesPerInput;
    for (int event = 0; event < kMaxEvents && !in.Empty(); ++event) {
        board.BeforeEvent();
        plan.acted = false;
        const EventKind kind = GiveEvent(in, board, largeResizesLeft, frame, plan);
        if (!board.Settle()) {
            Fail(event, "the message loop never became idle");
        }
        failure = board.CheckAfterEvent(kind, plan.acted);
        if (!failure.empty()) {
            Fail(event, failure);
        }
        if (log != nullptr) {
            LogState(*log, board, frame, event);
        }
    }
    board.OnNotify(nullptr);
    board.LogNotifications(nullptr);
    board.RemoveSliders();
    DestroyWindow(frame);
    if (SliderBoard::LiveWindowCount() != 1) {
        Fail(kMaxEvents, "windows outlived the sliders");
    }
    if (Gdiplus::DebugLiveObjectCount() != board.ObjectsWithoutSliders()) {
        Fail(kMaxEvents, "drawing objects outlived the sliders");
    }
}

// The board for an input: a new one, or the one of the last input renewed for this one.
SliderBoard& BoardFor(FuzzInput& in, std::unique_ptr<SliderBoard>& board) {
    const Backend::HeadlessOptions options = ScreenOf(in);
    Trace("screen %ldx%ld at %ld dpi", options.screen.width, options.screen.height, options.dpi);
    if (board) {
        board->Renew(options);
    } else {
        board = std::make_unique<SliderBoard>(options);
    }
    return *board;
}

// Fails where two runs of an input differ, showing the first line that differs.
void CompareRuns(const std::string& fresh, const std::string& renewed, const char* after) {
    if (fresh == renewed) {
        return;
    }
    std::size_t at = 0;
    while (at < fresh.size() && at < renewed.size() && fresh[at] == renewed[at]) {
        ++at;
    }
    const std::size_t newline = fresh.rfind('\n', at);
    const std::size_t lineStart = newline == std::string::npos ? 0 : newline + 1;
    std::fprintf(stderr, "a board renewed after %s ran the input otherwise than a new one\nnew:     %s\nrenewed: %s\n",
                 after, fresh.substr(lineStart, 400).c_str(), renewed.substr(lineStart, 400).c_str());
    std::abort();
}

// Runs an input on a new board, then on a renewed one twice (after the input run before it, then after itself),
// and fails unless every run sent the same notifications and left the same state and pixels after every event.
void CheckRenewal(const std::uint8_t* data, std::size_t size, std::unique_ptr<SliderBoard>& board,
                  std::vector<std::uint8_t>& previous) {
    std::string fresh;
    board.reset();
    {
        FuzzInput in(data, size);
        std::unique_ptr<SliderBoard> first;
        Run(in, BoardFor(in, first), &fresh);
    }
    FuzzInput before(previous.data(), previous.size());
    Run(before, BoardFor(before, board), nullptr);
    for (const char* after : {"the input before it", "itself"}) {
        std::string renewed;
        FuzzInput in(data, size);
        Run(in, BoardFor(in, board), &renewed);
        CompareRuns(fresh, renewed, after);
    }
    previous.assign(data, data + size);
}

}  // namespace
}  // namespace Travik::testing

// AddressSanitizer records the stack of every allocation and free; the drawing layer allocates at every step of a
// paint, and recording thirty frames each time was about a tenth of a fuzzing run (8 frames: 12 % less time). Eight
// frames still name the caller in a report (the faulting access keeps its whole stack);
// ASAN_OPTIONS=malloc_context_size=30 replays a finding with whole allocation stacks.
extern "C" const char* __asan_default_options() {
    return "malloc_context_size=8";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Travik::testing;
    static GdiplusRun gdiplus;  // one drawing context for the whole run, as a program has
    // One board for the whole run, renewed for every input: a new session, parent and backing store per input cost
    // about a third of an input.
    static std::unique_ptr<SliderBoard> board;
    static const bool checkRenewal = std::getenv("TRAVIK_FUZZ_CHECK_RENEWAL") != nullptr;
    static std::vector<std::uint8_t> previous;
    if (checkRenewal) {
        CheckRenewal(data, size, board, previous);
        return 0;
    }
    FuzzInput in(data, size);
    Run(in, BoardFor(in, board), nullptr);
    return 0;
}
