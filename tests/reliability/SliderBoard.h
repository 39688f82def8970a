#pragma once
// Four sliders with the demonstration's types and ranges (short, double, double, long) in a plain parent window on
// the headless screen, and the checks that must hold between any two events given to them.
//
// The parent records every WM_NOTIFY together with what the sender looked like at that moment (its state, whether
// it still had an update region, whether it held the capture), so that the order rules of the notifications can
// be checked from the parent's side, as an owner sees them.
//
// The board needs GDI+ running (GdiplusRun) and makes its own window-system session; destroying it destroys the
// sliders, their tips, the parent and the session. A board can be renewed for another run (Renew): the session and
// the parent stay, the sliders are made again, and everything a run may have changed is put back as a new board
// has it.

#include "HeadlessSession.h"
#include "TipWnd.h"
#include "TravikCtrl.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Travik::testing {

// GDI+ started for the object's lifetime.
class GdiplusRun {
public:
    GdiplusRun();
    ~GdiplusRun();
    GdiplusRun(const GdiplusRun&) = delete;
    GdiplusRun& operator=(const GdiplusRun&) = delete;

private:
    ULONG_PTR m_token = 0;
};

// One WM_NOTIFY as the parent saw it.
struct SeenNotification {
    int slider = -1;  // index on the board, -1 for a sender that is not one of its sliders
    UINT code = 0;
    int state = -1;            // the sender's m_nState while the parent handled the message
    bool pending = false;      // the sender still had an update region: it had not been painted yet
    bool captured = false;     // the sender held the mouse capture
    bool valueInRange = true;  // m_dMin <= m_dValue <= m_dMax
};

// The kind of event just given to the board, which decides what it may send.
enum class EventKind {
    PointerMove,
    LeftPress,
    LeftRelease,
    OtherButton,  // right or middle button, down or up, and the wheel
    MovementKeyDown,
    OtherKeyDown,
    KeyUp,
    Geometry,  // a slider or the parent moved or resized
    Focus,
    Enable,
    Clock,
    Setter,  // the owner called a setter of a slider
};

class SliderBoard {
public:
    static constexpr int kSliders = 4;
    static constexpr int kFirstId = 1000;

    explicit SliderBoard(const Backend::HeadlessOptions& options = {});
    ~SliderBoard();
    SliderBoard(const SliderBoard&) = delete;
    SliderBoard& operator=(const SliderBoard&) = delete;

    Win32::HeadlessSession& Session() { return m_session; }
    Backend::HeadlessDriver& Driver() { return m_session.driver(); }
    HWND Parent() const { return m_hParent; }
    CTravikCtrl& Slider(int i) { return *m_sliders[static_cast<std::size_t>(i)]; }
    const CTravikCtrl& Slider(int i) const { return *m_sliders[static_cast<std::size_t>(i)]; }
    // The slider's rectangle in the parent's client coordinates, as the board first places it.
    static RECT HomeRect(int i);

    // Destroys the sliders (and with them their tips) and the parent; the session stays. The destructor does it
    // when it has not been done.
    void Dismantle();
    // Destroys the sliders and their tips; the parent and the session stay.
    void RemoveSliders();
    // Makes the board as a new one on a screen of the given size and resolution, within the same session: the
    // sliders are made again, the parent takes its first place, shows, enabled, and is painted afresh, and what
    // the last run left on the window system and the driver is let go: buttons and keys held, capture,
    // confinement, the pointer's place (the screen's centre, as on a new screen) and pending time (timers and
    // double-click intervals lapse). Windows of the last run other than the parent must be gone.
    void Renew(const Backend::HeadlessOptions& options);
    // The drawing objects alive (Gdiplus::DebugLiveObjectCount) before the sliders were made.
    std::size_t ObjectsWithoutSliders() const { return m_objectsWithoutSliders; }

    // Runs the message loop until idle; false when it never became idle.
    bool Settle() { return m_session.runUntilIdle(); }

    std::vector<SeenNotification> TakeNotifications() { return std::exchange(m_seen, {}); }
    // Takes the sliders' present ranges as the ones input must keep (after the owner changed them).
    void RememberRanges();
    // An owner that acts inside its WM_NOTIFY handler: called after the notification is recorded, with the
    // sender's index on the board (-1 for another sender) and the code.
    void OnNotify(std::function<void(int slider, UINT code)> handler) { m_onNotify = std::move(handler); }
    // Writes every notification to stderr as it arrives.
    void TraceNotifications(bool on) { m_trace = on; }
    // Appends every notification, as the parent saw it, to a text (null: no more), to compare two runs.
    void LogNotifications(std::string* log) { m_log = log; }

    // What must hold between events; each returns an empty text when it holds, else what went wrong.
    // Range, value and value text of every slider.
    std::string CheckValues() const;
    // At most one tip per slider, each a live window, and no other top-level window but the parent.
    std::string CheckTips() const;
    // No capture and no confinement once the left button is up and no slider is pressed any more.
    std::string CheckCaptureReleased();
    // The notifications of one event obey the order rules for that kind of event.
    std::string CheckNotifications(EventKind kind, const std::vector<SeenNotification>& seen);
    // A press on the thumb changed no value until a move, a key, a setter or a new layout could change it, and
    // every press that ended in the event sent exactly one TKN_THUMBPOSITION (a press that the focus or a new
    // layout ends, ends silently).
    std::string CheckPresses(EventKind kind, const std::vector<SeenNotification>& seen, bool ownerActed = false);
    // What an event must have sent: a movement key pressed on the slider that had the focus sends
    // TKN_THUMBTRACK; and what it must have left alone: focus, enable, clock and buttons other than the left one
    // change no value.
    std::string CheckRequired(EventKind kind, const std::vector<SeenNotification>& seen) const;
    // All of the above, after one event. ownerActed: the owner changed a slider from inside its WM_NOTIFY
    // handler during the event (it may have moved, disabled or destroyed it, or changed its range or value).
    std::string CheckAfterEvent(EventKind kind, bool ownerActed = false);
    // Notes what the presses checks compare with: call it before every event.
    void BeforeEvent();

    // The number of windows alive (every top-level and every child, at any depth).
    static int LiveWindowCount();

private:
    static LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Makes the four sliders in the parent and starts the checks' bookkeeping afresh.
    void MakeSliders();
    int IndexOf(HWND hwnd) const;
    void Record(const NMHDR& header);

    struct Range {
        double min;
        double max;
    };

    Win32::HeadlessSession m_session;
    HWND m_hParent = nullptr;
    std::function<void(int, UINT)> m_onNotify;
    HBRUSH m_hBrush = nullptr;
    std::array<std::unique_ptr<CTravikCtrl>, kSliders> m_sliders;
    std::array<Range, kSliders> m_ranges{};
    // Per slider: a press began (a pressed state or a drag was seen) since its last TKN_THUMBPOSITION.
    std::array<bool, kSliders> m_pressSincePosition{};
    // Per slider, as it was before the event.
    struct Before {
        int state = -1;
        double value = 0;
        bool focused = false;
        bool pointerOnThumb = false;  // the pointer lay on its thumb
    };
    std::array<Before, kSliders> m_before{};
    // Per slider: the value a press on its thumb holds while nothing could have moved it since.
    std::array<std::optional<double>, kSliders> m_heldValue{};
    // Per slider: the value text last found to be the text of its value, with that value and precision, so that a
    // slider that did not change is not formatted again after every event (formatting was a tenth of the checks'
    // cost and the same text every time).
    struct CheckedText {
        std::uint64_t valueBits = 0;
        int precision = 0;
        std::wstring text;
        bool known = false;
    };
    mutable std::array<CheckedText, kSliders> m_checkedText{};
    std::vector<SeenNotification> m_seen;
    bool m_trace = false;
    std::string* m_log = nullptr;
    std::size_t m_objectsWithoutSliders = 0;
};

}  // namespace Travik::testing
