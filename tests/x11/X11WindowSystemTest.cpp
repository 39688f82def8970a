// The window system on the x11 driver against a private Xvfb, seen from outside as a user would see it: XTest
// moves the pointer and types, XGetImage reads the screen, XQueryPointer tells where the pointer really is.
//
// Sections: the test window and its procedure; the fixture; painting; pointer; colour keys; keys; waiting.

// GoogleTest comes before every X header: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>

#include "Windows.h"
#include "WindowSystem.h"

#include "XvfbFixture.h"

#include <X11/keysym.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace x11test {
namespace {

// --- The test window and its procedure --------------------------------------------------------------------------
// What a test window paints and does, and the messages that reached it.
struct WindowScript {
    COLORREF fill = RGB(200, 40, 40);
    std::optional<RECT> block;  // client rectangle painted in blockColour over the fill
    COLORREF blockColour = RGB(30, 30, 220);
    bool captureOnPress = false;
    std::optional<RECT> clipOnPress;  // client rectangle that ClipCursor confines to while pressed
    bool trackLeave = false;          // arm TrackMouseEvent(TME_LEAVE) on every move
    std::vector<MSG> messages;

    std::vector<MSG> Of(UINT message) const {
        std::vector<MSG> found;
        std::copy_if(messages.begin(), messages.end(), std::back_inserter(found),
                     [message](const MSG& m) { return m.message == message; });
        return found;
    }
};

constexpr UINT_PTR kPumpTimer = 0x7001;

LRESULT TestWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    auto* script = reinterpret_cast<WindowScript*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (script == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            HDC dc = BeginPaint(hwnd, &ps);
            RECT client{};
            GetClientRect(hwnd, &client);
            HBRUSH fill = CreateSolidBrush(script->fill);
            FillRect(dc, &client, fill);
            DeleteObject(fill);
            if (script->block) {
                HBRUSH block = CreateSolidBrush(script->blockColour);
                FillRect(dc, &*script->block, block);
                DeleteObject(block);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_TIMER:
            if (wParam == kPumpTimer) {
                return 0;
            }
            break;
        case WM_LBUTTONDOWN:
            if (script->captureOnPress) {
                SetCapture(hwnd);
            }
            if (script->clipOnPress) {
                RECT clip = *script->clipOnPress;
                MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&clip), 2);
                ClipCursor(&clip);
            }
            break;
        case WM_LBUTTONUP:
            if (script->captureOnPress) {
                ClipCursor(nullptr);
                ReleaseCapture();
            }
            break;
        case WM_MOUSEMOVE:
            if (script->trackLeave) {
                TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
                TrackMouseEvent(&track);
            }
            break;
        default:
            break;
    }
    switch (message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_MOUSELEAVE:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_TIMER:
            script->messages.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), {}});
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// 0x00RRGGBB as the probe reads the screen.
std::uint32_t Rgb(COLORREF colour) {
    return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

POINT ToScreen(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    return client;
}

// --- The fixture ------------------------------------------------------------------------------------------------
class X11WindowSystemTest : public XvfbTest {
protected:
    void SetUp() override {
        XvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        std::unique_ptr<Backend::Driver> driver = Backend::CreateX11Driver(DisplayName().c_str());
        ASSERT_NE(driver, nullptr);
        ASSERT_EQ(driver->name(), "x11");
        Win32::UseDriver(std::move(driver));
        WNDCLASSW wc{};
        wc.lpfnWndProc = TestWindowProc;
        wc.lpszClassName = kClass;
        ASSERT_NE(RegisterClassW(&wc), 0);
        // A hidden window whose timer wakes the loop now and then, so that Pump never blocks for long.
        pumpWindow_ = CreateWindowExW(0, kClass, L"pump", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(pumpWindow_, nullptr);
        SetTimer(pumpWindow_, kPumpTimer, 10, nullptr);
    }

    void TearDown() override {
        if (pumpWindow_ != nullptr) {
            Win32::ShutdownWindowSystem();
        }
        XvfbTest::TearDown();
    }

    HWND Create(WindowScript& script, RECT rect, DWORD style = WS_POPUP | WS_VISIBLE, DWORD exStyle = 0,
                HWND parent = nullptr) {
        return CreateWindowExW(exStyle, kClass, L"test", style, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, parent, nullptr, nullptr, &script);
    }

    // Handles one message, blocking until there is one (the pump timer keeps that short).
    void Pump() {
        MSG msg{};
        if (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    bool Shows(POINT screen, COLORREF colour) {
        return Eventually([&] { return Probe().Pixel(screen.x, screen.y) == Rgb(colour); }, [&] { Pump(); });
    }

    static constexpr const wchar_t* kClass = L"X11TestWindow";
    HWND pumpWindow_ = nullptr;
};

// --- Painting ---------------------------------------------------------------------------------------------------
TEST_F(X11WindowSystemTest, ATopLevelWindowShowsWhatItPainted) {
    WindowScript script;
    script.block = RECT{20, 10, 60, 40};
    const HWND hwnd = Create(script, {100, 80, 300, 200});
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(Shows(ToScreen(hwnd, {5, 5}), script.fill));
    EXPECT_TRUE(Shows(ToScreen(hwnd, {199, 119}), script.fill));
    EXPECT_TRUE(Shows(ToScreen(hwnd, {20, 10}), script.blockColour));
    EXPECT_TRUE(Shows(ToScreen(hwnd, {59, 39}), script.blockColour));
    EXPECT_TRUE(Shows(ToScreen(hwnd, {60, 40}), script.fill));

    // A repaint of part of the window reaches the screen too.
    script.blockColour = RGB(10, 180, 10);
    RECT part{20, 10, 60, 40};
    InvalidateRect(hwnd, &part, FALSE);
    EXPECT_TRUE(Shows(ToScreen(hwnd, {30, 20}), script.blockColour));

    // Another program's window over it, then gone again: the exposed area shows the window's pixels again.
    const POINT corner = ToScreen(hwnd, {0, 0});
    const Window cover = Probe().CreateForeignWindow(corner.x, corner.y, 100, 60, 0x123456);
    EXPECT_TRUE(Shows(ToScreen(hwnd, {5, 5}), RGB(0x12, 0x34, 0x56)));
    XDestroyWindow(Probe().display(), cover);
    XSync(Probe().display(), False);
    EXPECT_TRUE(Shows(ToScreen(hwnd, {5, 5}), script.fill));
    EXPECT_TRUE(Shows(ToScreen(hwnd, {30, 20}), script.blockColour));
}

// --- Pointer ----------------------------------------------------------------------------------------------------
TEST_F(X11WindowSystemTest, AClickOnAChildReachesItsProcedureInClientCoordinates) {
    WindowScript parentScript;
    const HWND parent = Create(parentScript, {200, 150, 440, 310});
    WindowScript childScript;
    childScript.fill = RGB(0, 128, 255);
    const HWND child = Create(childScript, {30, 20, 130, 80}, WS_CHILD | WS_VISIBLE, 0, parent);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(Shows(ToScreen(child, {1, 1}), childScript.fill));

    const POINT target = ToScreen(child, {17, 9});
    Probe().MovePointer(target.x, target.y);
    Probe().PressButton(Button1);
    Probe().ReleaseButton(Button1);
    EXPECT_TRUE(Eventually([&] { return !childScript.Of(WM_LBUTTONUP).empty(); }, [&] { Pump(); }));
    const std::vector<MSG> downs = childScript.Of(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 17);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 9);
    EXPECT_TRUE(parentScript.Of(WM_LBUTTONDOWN).empty());
}

TEST_F(X11WindowSystemTest, CaptureWithClipCursorKeepsThePointerInsideTheRectangle) {
    WindowScript script;
    script.captureOnPress = true;
    script.clipOnPress = RECT{40, 30, 140, 70};
    script.trackLeave = true;
    const HWND hwnd = Create(script, {300, 200, 500, 320});
    ASSERT_TRUE(Shows(ToScreen(hwnd, {1, 1}), script.fill));
    RECT clip = *script.clipOnPress;
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&clip), 2);

    const POINT start = ToScreen(hwnd, {60, 50});
    Probe().MovePointer(start.x, start.y);
    Probe().PressButton(Button1);
    ASSERT_TRUE(Eventually([&] { return !script.Of(WM_LBUTTONDOWN).empty(); }, [&] { Pump(); }));

    // Far out to the top left, then to the bottom right: the pointer stops at the rectangle's edges, which
    // include the left and top but not the right and bottom.
    struct Attempt {
        POINT to;
        POINT expected;
    };
    const Attempt attempts[] = {{{5, 5}, {clip.left, clip.top}},
                                {{1000, 700}, {clip.right - 1, clip.bottom - 1}},
                                {{clip.left + 10, 700}, {clip.left + 10, clip.bottom - 1}}};
    for (const Attempt& attempt : attempts) {
        Probe().MovePointer(attempt.to.x, attempt.to.y);
        int x = 0;
        int y = 0;
        EXPECT_TRUE(Eventually(
            [&] {
                Probe().PointerPosition(&x, &y);
                POINT cursor{};
                GetCursorPos(&cursor);
                return x == attempt.expected.x && y == attempt.expected.y && cursor.x == x && cursor.y == y;
            },
            [&] { Pump(); }))
            << "pointer at " << x << "," << y;
    }
    // The captured window saw the clamped moves in its client coordinates.
    EXPECT_TRUE(Eventually(
        [&] {
            const std::vector<MSG> moves = script.Of(WM_MOUSEMOVE);
            return !moves.empty() && GET_X_LPARAM(moves.back().lParam) == 50 &&
                   GET_Y_LPARAM(moves.back().lParam) == clip.bottom - 1 - ToScreen(hwnd, {0, 0}).y;
        },
        [&] { Pump(); }));

    // Starting the grab and its confinement is no leave: the pointer never left the window.
    EXPECT_TRUE(script.Of(WM_MOUSELEAVE).empty());

    // Released: capture and confinement end, and the pointer goes where it is moved.
    Probe().ReleaseButton(Button1);
    ASSERT_TRUE(Eventually([&] { return !script.Of(WM_LBUTTONUP).empty(); }, [&] { Pump(); }));
    EXPECT_EQ(GetCapture(), nullptr);
    int x = 0;
    int y = 0;
    EXPECT_TRUE(Eventually(
        [&] {
            Probe().MovePointer(5, 5);
            Probe().PointerPosition(&x, &y);
            return x == 5 && y == 5;
        },
        [&] { Pump(); }));
}

TEST_F(X11WindowSystemTest, SetCursorPosMovesThePointerAndComesBackAsAMouseMove) {
    WindowScript script;
    const HWND hwnd = Create(script, {150, 150, 350, 300});
    ASSERT_TRUE(Shows(ToScreen(hwnd, {1, 1}), script.fill));
    Probe().MovePointer(ToScreen(hwnd, {10, 10}).x, ToScreen(hwnd, {10, 10}).y);
    ASSERT_TRUE(Eventually([&] { return !script.Of(WM_MOUSEMOVE).empty(); }, [&] { Pump(); }));
    script.messages.clear();

    const POINT target = ToScreen(hwnd, {123, 45});
    ASSERT_TRUE(SetCursorPos(target.x, target.y));
    // The position is known at once, before the move comes back.
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, target.x);
    EXPECT_EQ(cursor.y, target.y);
    EXPECT_TRUE(Eventually(
        [&] {
            const std::vector<MSG> moves = script.Of(WM_MOUSEMOVE);
            return !moves.empty() && GET_X_LPARAM(moves.back().lParam) == 123 &&
                   GET_Y_LPARAM(moves.back().lParam) == 45;
        },
        [&] { Pump(); }));
    int x = 0;
    int y = 0;
    Probe().PointerPosition(&x, &y);
    EXPECT_EQ(x, target.x);
    EXPECT_EQ(y, target.y);

    // A move to where the pointer already is still comes back as a move.
    script.messages.clear();
    ASSERT_TRUE(SetCursorPos(target.x, target.y));
    EXPECT_TRUE(Eventually([&] { return !script.Of(WM_MOUSEMOVE).empty(); }, [&] { Pump(); }));
}

TEST_F(X11WindowSystemTest, LeavingForAnotherProgramsWindowEndsTheHover) {
    WindowScript script;
    script.trackLeave = true;
    const HWND hwnd = Create(script, {100, 100, 300, 250});
    ASSERT_TRUE(Shows(ToScreen(hwnd, {1, 1}), script.fill));
    // Another program's window over the right half of ours.
    const POINT middle = ToScreen(hwnd, {100, 0});
    Probe().CreateForeignWindow(middle.x, middle.y, 100, 150, 0x00FF00);
    ASSERT_TRUE(Shows(ToScreen(hwnd, {150, 10}), RGB(0, 255, 0)));

    const POINT inside = ToScreen(hwnd, {50, 50});
    Probe().MovePointer(inside.x, inside.y);
    ASSERT_TRUE(Eventually([&] { return !script.Of(WM_MOUSEMOVE).empty(); }, [&] { Pump(); }));
    // Still inside our window's rectangle, but over the other window: the hover ends.
    const POINT covered = ToScreen(hwnd, {150, 50});
    Probe().MovePointer(covered.x, covered.y);
    EXPECT_TRUE(Eventually([&] { return script.Of(WM_MOUSELEAVE).size() == 1; }, [&] { Pump(); }));
}

// --- Colour keys ------------------------------------------------------------------------------------------------
TEST_F(X11WindowSystemTest, AColourKeyPopupShowsTheWindowBelowAndLetsClicksThrough) {
    WindowScript below;
    below.fill = RGB(20, 160, 60);
    const HWND back = Create(below, {100, 100, 400, 300});
    ASSERT_TRUE(Shows(ToScreen(back, {1, 1}), below.fill));

    // A tip-like popup over it: key colour around an opaque block.
    const COLORREF key = RGB(240, 255, 255);
    WindowScript tip;
    tip.fill = key;
    tip.block = RECT{20, 10, 80, 40};
    tip.blockColour = RGB(250, 250, 200);
    const HWND popup = Create(tip, {150, 150, 250, 210}, WS_POPUP,
                              WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_LAYERED | WS_EX_NOACTIVATE);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(SetLayeredWindowAttributes(popup, key, 0, LWA_COLORKEY));
    SetWindowPos(popup, HWND_TOPMOST, 150, 150, 100, 60, SWP_SHOWWINDOW | SWP_NOACTIVATE);

    EXPECT_TRUE(Shows(ToScreen(popup, {30, 20}), tip.blockColour));
    EXPECT_TRUE(Shows(ToScreen(popup, {5, 5}), below.fill));
    EXPECT_TRUE(Shows(ToScreen(popup, {95, 55}), below.fill));
    EXPECT_TRUE(Shows(ToScreen(popup, {79, 39}), tip.blockColour));
    EXPECT_TRUE(Shows(ToScreen(popup, {80, 40}), below.fill));

    // Clicks on the key area and on the block itself go to the window below.
    for (POINT client : {POINT{5, 5}, POINT{30, 20}}) {
        below.messages.clear();
        const POINT target = ToScreen(popup, client);
        Probe().MovePointer(target.x, target.y);
        Probe().PressButton(Button1);
        Probe().ReleaseButton(Button1);
        EXPECT_TRUE(Eventually([&] { return !below.Of(WM_LBUTTONUP).empty(); }, [&] { Pump(); }));
        const std::vector<MSG> downs = below.Of(WM_LBUTTONDOWN);
        ASSERT_EQ(downs.size(), 1u);
        const POINT expected = {target.x - ToScreen(back, {0, 0}).x, target.y - ToScreen(back, {0, 0}).y};
        EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), expected.x);
        EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), expected.y);
    }
    EXPECT_TRUE(tip.Of(WM_LBUTTONDOWN).empty());

    // The server itself lets the pointer through: another program's window under the popup gets the click.
    DestroyWindow(back);
    const POINT corner = ToScreen(popup, {0, 0});
    const Window foreign = Probe().CreateForeignWindow(corner.x - 10, corner.y - 10, 200, 100, 0x804020);
    XSelectInput(Probe().display(), foreign, ButtonPressMask);
    SetWindowPos(popup, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    EXPECT_TRUE(Shows(ToScreen(popup, {5, 5}), RGB(0x80, 0x40, 0x20)));
    EXPECT_TRUE(Shows(ToScreen(popup, {30, 20}), tip.blockColour));
    const POINT onBlock = ToScreen(popup, {30, 20});
    Probe().MovePointer(onBlock.x, onBlock.y);
    Probe().PressButton(Button1);
    Probe().ReleaseButton(Button1);
    XEvent press{};
    EXPECT_TRUE(XCheckTypedWindowEvent(Probe().display(), foreign, ButtonPress, &press));
}

// --- Keys -------------------------------------------------------------------------------------------------------
TEST_F(X11WindowSystemTest, AHeldKeyRepeatsKeyDownWithoutKeyUpBetween) {
    WindowScript script;
    const HWND hwnd = Create(script, {100, 100, 300, 200});
    ASSERT_TRUE(Shows(ToScreen(hwnd, {1, 1}), script.fill));
    SetFocus(hwnd);
    ASSERT_EQ(GetFocus(), hwnd);
    // Let the focus reach the server before typing.
    ASSERT_TRUE(Eventually(
        [&] {
            Window focus = None;
            int revert = 0;
            XGetInputFocus(Probe().display(), &focus, &revert);
            return focus != None && focus != PointerRoot;
        },
        [&] { Pump(); }));

    Probe().PressKey(XK_Right);
    // The server's auto-repeat starts after its delay (660 ms by default) and goes on at 25 per second.
    EXPECT_TRUE(Eventually([&] { return script.Of(WM_KEYDOWN).size() >= 3; }, [&] { Pump(); }));
    EXPECT_LT(GetAsyncKeyState(VK_RIGHT), 0);
    Probe().ReleaseKey(XK_Right);
    EXPECT_TRUE(Eventually([&] { return !script.Of(WM_KEYUP).empty(); }, [&] { Pump(); }));

    const std::vector<MSG> downs = script.Of(WM_KEYDOWN);
    for (std::size_t i = 0; i < downs.size(); ++i) {
        EXPECT_EQ(downs[i].wParam, static_cast<WPARAM>(VK_RIGHT));
        // Bit 30: the key was down before this message, which is what makes it a repeat.
        EXPECT_EQ((downs[i].lParam >> 30) & 1, i == 0 ? 0 : 1) << "key-down " << i;
    }
    const std::vector<MSG> ups = script.Of(WM_KEYUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].wParam, static_cast<WPARAM>(VK_RIGHT));
    EXPECT_EQ(script.messages.back().message, static_cast<UINT>(WM_KEYUP));
    EXPECT_GE(GetAsyncKeyState(VK_RIGHT), 0);
}

TEST_F(X11WindowSystemTest, AsyncKeyStateSeesKeysPressedWhileAnotherWindowHasTheFocus) {
    WindowScript script;
    const HWND hwnd = Create(script, {100, 100, 300, 200});
    ASSERT_TRUE(Shows(ToScreen(hwnd, {1, 1}), script.fill));
    // The driver gives the window the focus once the server has mapped it, which may come after its picture
    // shows: the focus goes elsewhere only after that.
    ASSERT_TRUE(Eventually(
        [&] {
            Window focus = None;
            int revert = 0;
            XGetInputFocus(Probe().display(), &focus, &revert);
            return focus != None && focus != PointerRoot && focus != Probe().root();
        },
        [&] { Pump(); }));
    const Window other = Probe().CreateForeignWindow(500, 100, 100, 100, 0x202020);
    XSetInputFocus(Probe().display(), other, RevertToParent, CurrentTime);
    XSync(Probe().display(), False);
    for (int i = 0; i < 5; ++i) {
        Pump();
    }

    struct Key {
        KeySym keysym;
        int virtualKey;
    };
    for (const Key& key : {Key{XK_Home, VK_HOME}, Key{XK_Shift_L, VK_SHIFT}, Key{XK_Shift_L, VK_LSHIFT}}) {
        Probe().PressKey(key.keysym);
        EXPECT_LT(GetAsyncKeyState(key.virtualKey), 0) << key.virtualKey;
        Probe().ReleaseKey(key.keysym);
        EXPECT_GE(GetAsyncKeyState(key.virtualKey), 0) << key.virtualKey;
    }
    EXPECT_TRUE(script.Of(WM_KEYDOWN).empty());
}

// --- Waiting ----------------------------------------------------------------------------------------------------
TEST_F(X11WindowSystemTest, ATimerFiresWhileTheLoopWaits) {
    KillTimer(pumpWindow_, kPumpTimer);
    WindowScript script;
    const HWND hwnd = Create(script, {100, 100, 200, 200});
    const DWORD start = GetTickCount();
    SetTimer(hwnd, 5, 150, nullptr);
    // GetMessage blocks: nothing else happens in this program until the timer falls due.
    while (script.Of(WM_TIMER).empty()) {
        Pump();
    }
    EXPECT_GE(GetTickCount() - start, 150u);
    EXPECT_EQ(script.Of(WM_TIMER).front().wParam, 5u);
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST_F(X11WindowSystemTest, AnIdleLoopStaysBlockedInsteadOfSpinning) {
    WindowScript script;
    const HWND hwnd = Create(script, {100, 100, 200, 200});
    ASSERT_TRUE(Shows(ToScreen(hwnd, {1, 1}), script.fill));
    KillTimer(pumpWindow_, kPumpTimer);
    // Let the start-up work (painting, mapping) settle; then the program has nothing to do for a second.
    SetTimer(hwnd, 6, 200, nullptr);
    while (script.Of(WM_TIMER).empty()) {
        Pump();
    }
    KillTimer(hwnd, 6);
    script.messages.clear();

    SetTimer(hwnd, 7, 1000, nullptr);
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    while (script.Of(WM_TIMER).empty()) {
        Pump();
    }
    const double cpu = ProcessCpuSeconds() - cpuStart;
    const auto wall = std::chrono::steady_clock::now() - wallStart;
    EXPECT_GE(wall, std::chrono::milliseconds(990));
    // A loop that polls would burn most of the second; a blocked one uses next to nothing. The bound leaves room
    // for sanitizers and a loaded machine without letting a spinning loop pass.
    EXPECT_LT(cpu, 0.05) << "CPU seconds used while idle";
}

}  // namespace
}  // namespace x11test
