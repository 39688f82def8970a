// A long life of the demonstration dialog on the headless backend: a warm-up round that uses every button and
// every command of the "Test Options" menu once, then a long run of random pointer moves, presses, releases, right
// clicks, keys and passing time, with a button or menu command every so often. When the dialog ends (a random
// Space on OK, say) it is opened again. Afterwards the live windows, the drawing layer's live objects and the heap
// are back where they were after the warm-up, and LeakSanitizer (in a sanitizer build) finds nothing.
//
// TRAVIK_SOAK_EVENTS sets the number of random events (default 100000, what CI runs); TRAVIK_SOAK_SEED the seed of
// their sequence (default 1), so that a failure can be replayed.

#include "DemoResources.h"
#include "DialogInput.h"
#include "Gdiplus.h"
#include "HeadlessSession.h"
#include "SliderBoard.h"
#include "TravikApp.h"
#include "TravikDlg.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <random>
#include <string>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define TRAVIK_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRAVIK_SOAK_ASAN 1
#endif
#endif
#if defined(TRAVIK_SOAK_ASAN)
#include <sanitizer/lsan_interface.h>
// The sanitizer runtime's count of the bytes the program holds (gcc ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace Travik::testing {
namespace {

using TravikDemo::ScreenRectOf;

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// Bytes of heap in use: the sanitizer's allocator counts its own, glibc's malloc its arenas.
std::size_t HeapInUse() {
#if defined(TRAVIK_SOAK_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

constexpr int kMenuCommands = 10;
constexpr int kPlainButtons[] = {IDC_ENABLE_SLIDERS, IDC_NARROW,  IDC_WIDEN,  IDC_MOVE_LEFT,
                                 IDC_MOVE_RIGHT,     IDC_SHORTER, IDC_TALLER, IDC_PRECISION};
constexpr int kMovementKeys[] = {VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT, VK_HOME, VK_END};
constexpr int kOtherKeys[] = {VK_UP, VK_DOWN, VK_TAB, VK_SPACE, VK_SHIFT, 'A'};

// Drives the dialog as the headless driver's script: each call gives one step of input (a queued command or a
// random event) and returns; the driver calls again once everything it caused has been handled.
class SoakScript {
public:
    SoakScript(Backend::HeadlessDriver& driver, std::uint64_t events, std::uint32_t seed)
        : m_input(driver), m_random(seed), m_eventsLeft(events) {}

    void Attach(CTravikDlg* dialog) { m_dialog = dialog; }
    std::uint64_t EventsLeft() const { return m_eventsLeft; }
    bool WarmUpDone() const { return m_warmUpDone; }
    const std::string& Failure() const { return m_failure; }
    // How many queued steps (buttons, menu commands, their dialogs) ran, and how many steps found a message box,
    // the colour dialog or a menu open.
    int QueuedStepsRun() const { return m_queuedStepsRun; }
    int StepsWithOtherWindow() const { return m_stepsWithOtherWindow; }

    // Every button and every menu command once, each with its consequences (dialogs closed, timers run).
    void QueueWarmUp() {
        for (int id : kPlainButtons) {
            QueueButton(id);
        }
        QueueButton(IDC_ENABLE_SLIDERS);  // and back on
        QueueColourDialog(L"OK");
        QueueColourDialog(L"Cancel");
        QueueBadParams();
        for (int item = 0; item < kMenuCommands; ++item) {
            QueueMenuCommand(item);
        }
        for (int id : {IDC_SLIDER_SHORT, IDC_SLIDER_DOUBLE, IDC_SLIDER_TEST, IDC_SLIDER_LONG}) {
            Queue([this, id] { m_input.RightClick(Item(id)); });
            Queue([this, id] { m_input.RightClick(Item(id)); });
        }
        Queue([this] {
            m_warmUpDone = true;
            PostMessageW(m_dialog->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
        });
    }

    bool Step() {
        if (m_dialog == nullptr || !IsWindow(m_dialog->GetSafeHwnd())) {
            return false;
        }
        CheckSliders();
        if (OtherWindow() != nullptr || OpenMenu() != nullptr) {
            ++m_stepsWithOtherWindow;
        }
        if (!m_queue.empty()) {
            ++m_queuedStepsRun;
            auto step = std::move(m_queue.front());
            m_queue.pop_front();
            step();
            return true;
        }
        if (m_eventsLeft == 0 || !m_failure.empty()) {
            EndDialog();
            return true;
        }
        --m_eventsLeft;
        if (CloseStrayWindow()) {
            return true;
        }
        RandomEvent();
        return true;
    }

private:
    HWND Item(int id) const { return GetDlgItem(m_dialog->GetSafeHwnd(), id); }
    void Queue(std::function<void()> step) { m_queue.push_back(std::move(step)); }
    void PassTime(std::uint64_t ms) { m_input.driver().letTimePass(ms); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    void QueueButton(int id) {
        Queue([this, id] {
            m_input.Click(Item(id));
            PassTime(700);  // beyond the double-click time
        });
    }
    void QueueColourDialog(const wchar_t* button) {
        Queue([this] { m_input.Click(Item(IDC_SLIDER_COLOR)); });
        Queue([this, button] { ClickInOtherWindow(button); });
    }
    void QueueBadParams() {
        Queue([this] { m_input.Click(Item(IDC_BAD_PARAMS)); });
        Queue([this] { ClickInOtherWindow(L"OK"); });
    }
    void QueueMenuCommand(int item) {
        Queue([this] { m_input.Click(Item(IDC_TEST_OPTIONS)); });
        Queue([this, item] {
            if (HWND menu = OpenMenu()) {
                const RECT rc = ScreenRectOf(menu);
                m_input.ClickAt({(rc.left + rc.right) / 2,
                                 rc.top + static_cast<LONG>((item + 0.5) * (rc.bottom - rc.top) / kMenuCommands)});
            }
        });
        // The command's one-shot timer; "Bar Color" opens the colour dialog first.
        Queue([this] {
            ClickInOtherWindow(L"OK");
            PassTime(CTravikDlg::kTestDelayMs + 100);
        });
    }

    // A visible top-level that is neither the dialog, a menu nor a tip: the message box or the colour dialog.
    HWND OtherWindow() const {
        for (HWND top : TravikDemo::VisibleTopLevels()) {
            if (top != m_dialog->GetSafeHwnd() && !TravikDemo::TextOf(top).empty()) {
                return top;
            }
        }
        return nullptr;
    }
    HWND OpenMenu() const {
        for (HWND top : TravikDemo::VisibleTopLevels()) {
            WCHAR name[16] = {};
            GetClassNameW(top, name, 16);
            if (std::wstring(name) == L"#32768") {
                return top;
            }
        }
        return nullptr;
    }
    void ClickInOtherWindow(const wchar_t* button) {
        if (HWND other = OtherWindow()) {
            if (HWND target = TravikDemo::FindChildByText(other, button)) {
                m_input.Click(target);
            }
        }
    }

    // A message box, colour dialog or menu that random input opened is answered after a while, so that the run
    // spends its events on the dialog.
    bool CloseStrayWindow() {
        if (OtherWindow() == nullptr && OpenMenu() == nullptr) {
            m_strayEvents = 0;
            return false;
        }
        if (++m_strayEvents < 20) {
            return false;
        }
        m_strayEvents = 0;
        m_input.Key(VK_ESCAPE);
        return true;
    }

    void EndDialog() {
        if (OtherWindow() != nullptr || OpenMenu() != nullptr) {
            m_input.Key(VK_ESCAPE);
        } else {
            PostMessageW(m_dialog->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
        }
    }

    // A point on the dialog, over one of the sliders half of the time, rarely over OK or Cancel (which end it).
    POINT RandomPoint() {
        const RECT dialog = ScreenRectOf(m_dialog->GetSafeHwnd());
        for (;;) {
            RECT area = dialog;
            if (Pick(2) == 0) {
                const int sliders[] = {IDC_SLIDER_SHORT, IDC_SLIDER_DOUBLE, IDC_SLIDER_TEST, IDC_SLIDER_LONG};
                area = ScreenRectOf(Item(sliders[Pick(4)]));
                InflateRect(&area, 4, 4);
            }
            if (area.right <= area.left || area.bottom <= area.top) {
                continue;
            }
            POINT pt{area.left + Pick(area.right - area.left), area.top + Pick(area.bottom - area.top)};
            const RECT ok = ScreenRectOf(Item(IDOK));
            const RECT cancel = ScreenRectOf(Item(IDCANCEL));
            const bool ending = PtInRect(&ok, pt) || PtInRect(&cancel, pt);
            if (!ending || Pick(500) == 0) {
                return pt;
            }
        }
    }

    void RandomEvent() {
        Backend::HeadlessDriver& driver = m_input.driver();
        const int what = Pick(100);
        if (what < 40) {
            m_input.MoveTo(RandomPoint());
        } else if (what < 50) {
            if (!driver.isButtonDown(Backend::PointerButton::Left)) {
                m_input.Press();
            }
        } else if (what < 60) {
            m_input.Release();
        } else if (what < 63) {
            m_input.ClickAt(RandomPoint(), Backend::PointerButton::Right);
        } else if (what < 73) {
            const int vk = kMovementKeys[Pick(6)];
            driver.isKeyDown(vk) && Pick(2) == 0 ? m_input.KeyUp(vk) : m_input.KeyDown(vk);
        } else if (what < 80) {
            for (int vk : kMovementKeys) {
                if (driver.isKeyDown(vk)) {
                    m_input.KeyUp(vk);
                }
            }
            m_input.Key(kOtherKeys[Pick(6)]);
        } else if (what < 95) {
            PassTime(static_cast<std::uint64_t>(Pick(3000)));
        } else if (what < 97) {
            QueueButton(kPlainButtons[Pick(8)]);
        } else if (what < 98) {
            QueueMenuCommand(Pick(kMenuCommands));
        } else if (what < 99) {
            QueueColourDialog(Pick(2) == 0 ? L"OK" : L"Cancel");
        } else {
            QueueBadParams();
        }
    }

    void CheckSliders() {
        const CTravikCtrl* sliders[] = {&m_dialog->slShort, &m_dialog->slDouble, &m_dialog->slTest, &m_dialog->slLong};
        for (const CTravikCtrl* s : sliders) {
            if (m_failure.empty() && !(s->m_dMin <= s->m_dValue && s->m_dValue <= s->m_dMax)) {
                char text[200];
                std::snprintf(text, sizeof text, "slider %d: value %.17g outside %.17g ... %.17g, %llu events left",
                              s->GetDlgCtrlID(), s->m_dValue, s->m_dMin, s->m_dMax,
                              static_cast<unsigned long long>(m_eventsLeft));
                m_failure = text;
            }
        }
    }

    TravikDemo::DialogInput m_input;
    std::mt19937 m_random;
    std::uint64_t m_eventsLeft;
    CTravikDlg* m_dialog = nullptr;
    std::deque<std::function<void()>> m_queue;
    int m_strayEvents = 0;
    int m_queuedStepsRun = 0;
    int m_stepsWithOtherWindow = 0;
    bool m_warmUpDone = false;
    std::string m_failure;
};

struct Footprint {
    int windows;
    std::size_t drawingObjects;
    std::size_t heap;
};

Footprint Measure() {
    return {SliderBoard::LiveWindowCount(), Gdiplus::DebugLiveObjectCount(), HeapInUse()};
}

TEST(SoakTest, TheDemoDialogSurvivesALongRunAndReturnsWhatItTook) {
    // Naming the application object links it in: the dialog loads its icon through AfxGetApp.
    ASSERT_EQ(AfxGetApp(), &theApp);
    Win32::HeadlessSession session;
    TravikDemo::RegisterDemoResources();
    INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    {
        GdiplusRun gdiplus;

        const std::uint64_t events = EnvNumber("TRAVIK_SOAK_EVENTS", 100000);
        SoakScript script(session.driver(), events, static_cast<std::uint32_t>(EnvNumber("TRAVIK_SOAK_SEED", 1)));
        session.driver().setScript([&script](Backend::HeadlessDriver&) { return script.Step(); });
        auto runDialogOnce = [&script] {
            CTravikDlg dialog;
            script.Attach(&dialog);
            dialog.DoModal();
            script.Attach(nullptr);
        };

        // The warm-up fills the caches every later round uses (fonts, images, classes).
        script.QueueWarmUp();
        runDialogOnce();
        ASSERT_TRUE(script.WarmUpDone()) << "the dialog ended during the warm-up";
        ASSERT_EQ(script.EventsLeft(), events) << "the warm-up used random events";
        const Footprint start = Measure();
        EXPECT_EQ(start.windows, 0) << "windows outlived the dialog";

        int rounds = 0;
        while (script.EventsLeft() > 0 && script.Failure().empty()) {
            const std::uint64_t before = script.EventsLeft();
            runDialogOnce();
            ++rounds;
            EXPECT_EQ(SliderBoard::LiveWindowCount(), start.windows) << "after round " << rounds;
            EXPECT_EQ(Gdiplus::DebugLiveObjectCount(), start.drawingObjects) << "after round " << rounds;
            ASSERT_LT(script.EventsLeft(), before) << "a round used no events: the dialog no longer runs";
            if (std::getenv("TRAVIK_SOAK_TRACE") != nullptr) {
                std::fprintf(stderr, "round %d: %llu events left, heap %zu\n", rounds,
                             static_cast<unsigned long long>(script.EventsLeft()), HeapInUse());
            }
        }
        EXPECT_EQ(script.Failure(), "");

        const Footprint end = Measure();
        EXPECT_EQ(end.windows, start.windows);
        EXPECT_EQ(end.drawingObjects, start.drawingObjects);
        // The heap may differ by what the font and text caches hold for sizes first seen after the warm-up, and by
        // the backgrounds kept for repaints after a new value (at most 4 MiB); they are bounded, so a fixed
        // allowance separates that from a leak, which grows with the number of events.
        constexpr std::size_t kHeapAllowance = 8u << 20;
        EXPECT_LE(end.heap, start.heap + kHeapAllowance)
            << "heap grew from " << start.heap << " to " << end.heap << " bytes over " << events << " events and "
            << rounds << " rounds";
        RecordProperty("rounds", rounds);
        RecordProperty("queued_steps", script.QueuedStepsRun());
        RecordProperty("steps_with_other_window", script.StepsWithOtherWindow());
        RecordProperty("heap_start", static_cast<int>(start.heap));
        RecordProperty("heap_end", static_cast<int>(end.heap));
    }
    // Until GdiplusShutdown, Pango's font map holds fontconfig patterns of the fonts the dialog used; a pattern
    // reaches its values by offsets, not pointers, so LeakSanitizer would call them unreachable. The check comes
    // after it.
#if defined(TRAVIK_SOAK_ASAN)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found leaks";
#endif
}

}  // namespace
}  // namespace Travik::testing
