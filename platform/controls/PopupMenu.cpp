// TrackPopupMenu: the popup menu window and its modal loop.
//
// The menu window never takes the activation or the focus; it captures the mouse, and its loop takes every key
// press while it runs. The pointer highlights items; a release over an item chooses it; a press outside the menu
// ends it with no choice. Keys: Up and Down (also Home and End) move the highlight, Enter chooses, Escape ends,
// and a letter chooses the item it marks (or moves among several).
//
// Sections: the menu window's record; painting; choosing; the window procedure; TrackPopupMenu.

#include "DialogState.h"
#include "ModalLoop.h"
#include "PopupMenuLayout.h"
#include "StandardClasses.h"

#include "ControlPaint.h"
#include "ControlsTheme.h"
#include "WindowState.h"
#include "WinUser.h"

#include <algorithm>
#include <memory>

namespace travik::controls {

namespace {

// --- The menu window's record -----------------------------------------------------------------------------------

struct PopupMenuState {
    // The property name is a member of the state type itself, so calls such as
    // StateOf<PopupMenuState> name only the type.
    static constexpr const wchar_t* kPropertyName = L"travik.popupmenu";
    // Fixed once the window exists: indexes such as hot and the accessible item numbers stay valid
    // until the menu closes.
    MenuLayout layout;
    float dpi = USER_DEFAULT_SCREEN_DPI;
    // An index into layout.entries, or -1 for no highlight. SetHot keeps separators out of it, but
    // a disabled entry can be highlighted.
    int hot = -1;
    // The click that opened the menu may still be held: its release chooses nothing unless the pointer moved
    // after the menu opened.
    bool openingPressHeld = false;
    // Screen coordinates, as GetCursorPos gives them; mouse moves are converted before they are
    // compared with it.
    POINT openedAt{};
    // Ends the modal loop at its next check, and tells WM_CAPTURECHANGED that the menu is already
    // closing.
    bool done = false;
    // The command id of the chosen entry; 0 stands for no choice.
    UINT chosen = 0;
};

// Handed over through lpCreateParams and copied during WM_NCCREATE, so it need only live as long
// as the CreateWindowExW call.
struct PopupMenuParams {
    MenuLayout layout;
    float dpi;
    bool openingPressHeld;
    POINT openedAt;
};

// --- Painting ---------------------------------------------------------------------------------------------------

void PaintEntry(Gdiplus::Graphics& g, const PopupMenuState& state, const MenuEntry& entry, bool hot, const Metrics& m,
                const Gdiplus::Font& font) {
    const RECT& rc = entry.rect;
    if (entry.separator) {
        // The line starts at the label column, leaving the check column empty, and sits halfway
        // down the separator's row.
        FillBox(g,
                {state.layout.textLeft, (rc.top + rc.bottom) / 2, rc.right - m.Px(8) - state.layout.textLeft, m.Line()},
                colors::kMenuSeparator);
        return;
    }
    if (hot) {
        // Px(8) is the 4 pixel margin of both sides together, and Px(2) the 1 pixel margin of top
        // and bottom, so highlights of neighbouring rows do not touch.
        FillBox(g, {rc.left + m.Px(4), rc.top + m.Px(1), rc.right - rc.left - m.Px(8), rc.bottom - rc.top - m.Px(2)},
                colors::kMenuHot);
    }
    Gdiplus::ARGB ink = entry.disabled ? colors::kTextDisabled : colors::kText;
    if (entry.checked) {
        // The tick is centred in the space left of the labels. With rc.left 1, textLeft 31 and
        // size 16, x is 1 + (30 - 16) / 2 = 8.
        int size = state.layout.checkSize;
        float x = static_cast<float>(rc.left + (state.layout.textLeft - rc.left - size) / 2);
        float y = static_cast<float>(rc.top + (rc.bottom - rc.top - size) / 2);
        DrawTick(g, Gdiplus::RectF(x, y, static_cast<float>(size), static_cast<float>(size)),
                 entry.disabled ? colors::kTextDisabled : colors::kAccent, std::max(1.5f, m.Scale() * 1.8f));
    }
    TextLayout layout;
    layout.colour = ink;
    Gdiplus::RectF labelBox(static_cast<float>(state.layout.textLeft), static_cast<float>(rc.top),
                            static_cast<float>(rc.right - state.layout.textLeft),
                            static_cast<float>(rc.bottom - rc.top));
    DrawControlText(g, font, entry.text.label, labelBox, layout);
    if (!entry.text.shortcut.empty()) {
        // The same TextLayout serves both texts. Only the alignment changes, so that shortcuts of
        // different lengths all end at shortcutRight.
        layout.horizontal = Align::Far;
        Gdiplus::RectF shortcutBox(static_cast<float>(state.layout.textLeft), static_cast<float>(rc.top),
                                   static_cast<float>(state.layout.shortcutRight - state.layout.textLeft),
                                   static_cast<float>(rc.bottom - rc.top));
        DrawControlText(g, font, ParseMnemonic(entry.text.shortcut), shortcutBox, layout);
    }
    // A triangle pointing right, half as wide as it is high. It only marks the entry: IsChoosable
    // turns popup entries down, so a click on one leaves the menu open.
    if (entry.popup) {
        float h = static_cast<float>(m.Px(8));
        float x = static_cast<float>(rc.right - m.Px(14));
        float y = static_cast<float>((rc.top + rc.bottom) / 2) - h / 2;
        Gdiplus::PointF points[3] = {{x, y}, {x + h / 2, y + h / 2}, {x, y + h}};
        Gdiplus::SolidBrush brush{Gdiplus::Color(ink)};
        g.FillPolygon(&brush, points, 3);
    }
}

// Each paint redraws the whole menu from back to front: face, border, then entries. WM_ERASEBKGND
// relies on the face being filled here.
void PaintMenu(HWND hwnd, const PopupMenuState& state) {
    PaintSession paint(hwnd);
    Gdiplus::Graphics& g = paint.Graphics();
    const Metrics& m = paint.Sizes();
    FillBox(g, paint.Client(), colors::kMenuFace);
    DrawBox(g, paint.Client(), colors::kBorder, m.Line());
    Gdiplus::Font font = UiFont(paint.Dpi());
    for (std::size_t i = 0; i < state.layout.entries.size(); ++i) {
        PaintEntry(g, state, state.layout.entries[i], static_cast<int>(i) == state.hot, m, font);
    }
}

// --- Choosing ---------------------------------------------------------------------------------------------------

void SetHot(HWND hwnd, PopupMenuState& state, int hot) {
    // The sign is tested before the cast, because -1 is a normal argument here. A separator clears
    // the highlight instead of taking it.
    if (hot >= 0 && state.layout.entries[static_cast<std::size_t>(hot)].separator) {
        hot = -1;
    }
    // Mouse moves within one entry arrive often; with no change they cause neither a repaint nor
    // an event.
    if (state.hot != hot) {
        state.hot = hot;
        InvalidateRect(hwnd, nullptr, FALSE);
        if (hot >= 0) {
            // Child ids in events count from 1, since 0 means the window itself: entry 0 is
            // reported as 1. WM_GETACCESSIBLEITEM counts from 0 instead.
            NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, hot + 1);
        }
    }
}

// Only records the result. The window is destroyed later by TrackPopupMenuEx, so a handler may go
// on using the state after this call.
void Finish(PopupMenuState& state, UINT chosen) {
    state.done = true;
    state.chosen = chosen;
}

void ChooseEntry(PopupMenuState& state, int index) {
    // Both EntryAt and hot use -1 for no entry. That case, and an entry that cannot be chosen,
    // leaves the menu open.
    if (index < 0) {
        return;
    }
    const MenuEntry& entry = state.layout.entries[static_cast<std::size_t>(index)];
    if (IsChoosable(entry)) {
        Finish(state, entry.id);
    }
}

// Reached from the loop's filter for queued keys and from the window procedure for keys sent to
// the menu window directly.
void HandleMenuKey(HWND hwnd, PopupMenuState& state, WPARAM key) {
    switch (key) {
        case VK_DOWN:
            SetHot(hwnd, state, NextSelectable(state.layout, state.hot, +1));
            return;
        case VK_UP:
            SetHot(hwnd, state, NextSelectable(state.layout, state.hot, -1));
            return;
        case VK_HOME:
            // Starting from -1 makes NextSelectable begin at the end that the direction implies:
            // +1 gives the first entry, -1 the last.
            SetHot(hwnd, state, NextSelectable(state.layout, -1, +1));
            return;
        case VK_END:
            SetHot(hwnd, state, NextSelectable(state.layout, -1, -1));
            return;
        case VK_RETURN:
            ChooseEntry(state, state.hot);
            return;
        case VK_ESCAPE:
        // Alt arrives as WM_SYSKEYDOWN, which is why both callers pass that message on as well as
        // WM_KEYDOWN.
        case VK_MENU:
            Finish(state, 0);
            return;
        default:
            break;
    }
    // The virtual-key codes of letters and digits equal their upper-case ASCII characters, so the
    // key press itself can be matched and no WM_CHAR is needed.
    std::vector<int> matches = EntriesForKey(state.layout, KeyOf(static_cast<wchar_t>(key)));
    if (matches.size() == 1) {
        // The highlight moves even when the entry is disabled; ChooseEntry then does nothing and
        // the menu stays open with that entry marked.
        SetHot(hwnd, state, matches.front());
        ChooseEntry(state, matches.front());
    } else if (matches.size() > 1) {
        // EntriesForKey returns ascending indexes, which upper_bound needs. With matches 1, 4 and
        // 6, a highlight on 4 moves to 6, and one on 6 or on nothing moves to 1.
        auto next = std::upper_bound(matches.begin(), matches.end(), state.hot);
        SetHot(hwnd, state, next != matches.end() ? *next : matches.front());
    }
}

POINT PointOf(LPARAM lParam) {
    // The macros keep the sign. Under capture the pointer can be left of or above the menu, and -5
    // read as an unsigned word would be 65531.
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

bool InsideMenu(HWND hwnd, POINT point) {
    // Capture brings in mouse messages from outside too, so handlers must test the position. The
    // border and padding count as inside although EntryAt finds nothing there: a press on them
    // does not close the menu.
    RECT rc{};
    GetClientRect(hwnd, &rc);
    return PtInRect(&rc, point) != 0;
}

// --- The window procedure ---------------------------------------------------------------------------------------

LRESULT HandleMenuMessage(HWND hwnd, PopupMenuState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETACCESSIBLEINFO:
            if (auto* info = reinterpret_cast<ACCESSIBLEINFO*>(lParam)) {
                info->role = AccessibleRole::Menu;
                // Separators are counted, so that item numbers are the same as indexes into
                // entries.
                info->itemCount = static_cast<int>(state.layout.entries.size());
                return TRUE;
            }
            return FALSE;
        case WM_GETACCESSIBLEITEM: {
            auto* item = reinterpret_cast<ACCESSIBLEITEM*>(lParam);
            if (item == nullptr || wParam >= state.layout.entries.size()) {
                return FALSE;
            }
            const MenuEntry& entry = state.layout.entries[wParam];
            item->separator = entry.separator ? TRUE : FALSE;
            item->disabled = entry.disabled ? TRUE : FALSE;
            item->checked = entry.checked ? TRUE : FALSE;
            // A hot of -1 becomes the largest WPARAM value, which cannot equal wParam after the
            // range check above.
            item->hot = static_cast<WPARAM>(state.hot) == wParam ? TRUE : FALSE;
            item->rect = entry.rect;
            const std::wstring& label = entry.text.label.display;
            // One place is kept for the terminator, because wstring::copy does not write one. A
            // longer label is cut.
            const std::size_t count = std::min(label.size(), std::size(item->name) - 1);
            label.copy(item->name, count);
            item->name[count] = L'\0';
            return TRUE;
        }
        case WM_DOACCESSIBLEITEM:
            if (wParam >= state.layout.entries.size() || !IsChoosable(state.layout.entries[wParam])) {
                return FALSE;
            }
            // Takes the same path as a click, so the modal loop ends and reports the command in
            // the usual way.
            ChooseEntry(state, static_cast<int>(wParam));
            return TRUE;
        case WM_PAINT:
            PaintMenu(hwnd, state);
            return 0;
        case WM_ERASEBKGND:
            // Claims the erase as done; PaintMenu fills the whole client area, and a separate
            // erase would flicker.
            return 1;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_MOUSEMOVE: {
            POINT point = PointOf(lParam);
            POINT screen = point;
            ClientToScreen(hwnd, &screen);
            // Compared in screen coordinates, so a WM_MOUSEMOVE sent without real movement does
            // not count. Once cleared the flag stays clear, which lets a press, drag and release
            // choose an entry.
            if (screen.x != state.openedAt.x || screen.y != state.openedAt.y) {
                state.openingPressHeld = false;
            }
            SetHot(hwnd, state, InsideMenu(hwnd, point) ? EntryAt(state.layout, point) : -1);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
            // A press inside does nothing yet; the choice is made on release, so the pointer can
            // still slide to another entry.
            if (!InsideMenu(hwnd, PointOf(lParam))) {
                Finish(state, 0);
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: {
            POINT point = PointOf(lParam);
            // Swallows one release only. After a click that opened the menu without moving, the
            // next click chooses normally.
            if (state.openingPressHeld) {
                state.openingPressHeld = false;  // the end of the click that opened the menu
                return 0;
            }
            if (InsideMenu(hwnd, point)) {
                ChooseEntry(state, EntryAt(state.layout, point));
            }
            return 0;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            HandleMenuKey(hwnd, state, wParam);
            return 0;
        case WM_CAPTURECHANGED:
            // Losing the capture to another window means outside presses would no longer arrive,
            // so the menu ends. The done test keeps a choice already made from being overwritten
            // with 0.
            if (!state.done && reinterpret_cast<HWND>(lParam) != hwnd) {
                Finish(state, 0);
            }
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool IsKeyMessage(UINT message) {
    // Releases and characters are included, so that nothing typed while the menu is open reaches
    // the window that has the focus.
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP || message == WM_SYSCHAR;
}

bool IsMouseButtonMessage(UINT message) {
    // Moves and the wheel are included too, so windows under the pointer neither react to hovering
    // nor scroll while the menu is open.
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_LBUTTONUP ||
           message == WM_RBUTTONUP || message == WM_MBUTTONUP || message == WM_MOUSEMOVE || message == WM_MOUSEWHEEL;
}

// The loop's view of the queue: keys belong to the menu wherever the focus is; mouse input meant for other
// windows (when the capture was not honoured) ends the menu on a press and is otherwise dropped.
bool FilterMenuMessage(HWND menuWindow, PopupMenuState& state, MSG& msg) {
    // Handled here rather than dispatched, since msg.hwnd is the focus window and not the menu.
    if (IsKeyMessage(msg.message)) {
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            HandleMenuKey(menuWindow, state, msg.wParam);
        }
        return true;
    }
    // Messages for the menu window itself fall through and are dispatched to HandleMenuMessage. A
    // press that closes the menu is consumed, so it does not also act on the window it hit.
    if (IsMouseButtonMessage(msg.message) && msg.hwnd != menuWindow) {
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN) {
            Finish(state, 0);
        }
        return true;
    }
    return false;
}

}  // namespace

// The state lives from WM_NCCREATE to WM_NCDESTROY. Messages outside that span find no state and
// get default handling.
LRESULT PopupMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto state = std::make_unique<PopupMenuState>();
        // Created without parameters, the window simply has an empty layout.
        if (create != nullptr && create->lpCreateParams != nullptr) {
            const auto* params = static_cast<const PopupMenuParams*>(create->lpCreateParams);
            state->layout = params->layout;
            state->dpi = params->dpi;
            state->openingPressHeld = params->openingPressHeld;
            state->openedAt = params->openedAt;
        }
        if (AttachState(hwnd, std::move(state)) == nullptr) {
            // FALSE from WM_NCCREATE makes CreateWindowExW fail and return null.
            return FALSE;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        DestroyState<PopupMenuState>(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    PopupMenuState* state = StateOf<PopupMenuState>(hwnd);
    if (state == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return HandleMenuMessage(hwnd, *state, message, wParam, lParam);
}

}  // namespace travik::controls

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params) {
    using namespace travik::controls;
    if (!IsMenu(menu) || (owner != nullptr && !IsWindow(owner))) {
        return FALSE;
    }
    EnsureStandardClasses();
    if (owner != nullptr && (flags & TPM_NONOTIFY) == 0) {
        // Must come before LayoutMenu: the owner may enable, check or change items in answer, and
        // the layout is a snapshot of them.
        SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    }
    float dpi = ScreenDpi();
    POINT cursor{};
    GetCursorPos(&cursor);
    // The high bit means the button is down now. Either button counts, since a release of either
    // one chooses.
    bool pressHeld = (GetKeyState(VK_LBUTTON) & 0x8000) != 0 || (GetKeyState(VK_RBUTTON) & 0x8000) != 0;
    PopupMenuParams create{LayoutMenu(menu, dpi), dpi, pressHeld, cursor};
    // An empty menu is turned down before a window is made.
    if (create.layout.entries.empty()) {
        return FALSE;
    }
    // The whole screen is the starting value, and remains if the work area query leaves it
    // untouched.
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT rc = PlaceMenu(create.layout.size, flags, {x, y}, params != nullptr ? &params->rcExclude : nullptr, work);
    // A popup is owned by a top-level window; the owner given (a button, say) still gets the notifications.
    HWND topLevel = owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;
    HWND window =
        CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kPopupMenuClass, L"", WS_POPUP, rc.left,
                        rc.top, rc.right - rc.left, rc.bottom - rc.top, topLevel, nullptr, nullptr, &create);
    PopupMenuState* state = window != nullptr ? StateOf<PopupMenuState>(window) : nullptr;
    if (state == nullptr) {
        if (window != nullptr) {
            DestroyWindow(window);
        }
        return FALSE;
    }
    // Shows the window without activating it, so the owner's window keeps its active look.
    ShowWindow(window, SW_SHOWNA);
    // With the capture, presses outside come to the menu window and can end it.
    SetCapture(window);
    RunModalLoop(owner, kIdleMenu, window,
                 {[&] { return !IsWindow(window) || state->done || (owner != nullptr && !IsWindow(owner)); },
                  [&](MSG& msg) { return FilterMenuMessage(window, *state, msg); }});
    // Read before DestroyWindow, which takes the state with it. If WM_QUIT ended the loop before a
    // choice, this is 0.
    UINT chosen = IsWindow(window) ? state->chosen : 0;
    if (IsWindow(window)) {
        // Set before ReleaseCapture, so that the WM_CAPTURECHANGED it causes is not treated as a
        // cancellation.
        state->done = true;
        // Another window may have taken the capture meanwhile, and must keep it.
        if (GetCapture() == window) {
            ReleaseCapture();
        }
        DestroyWindow(window);
    }
    if ((flags & TPM_RETURNCMD) != 0) {
        // The caller gets the id itself, 0 for no choice, and no WM_COMMAND is posted.
        return static_cast<BOOL>(chosen);
    }
    // The owner is checked again because the loop ran arbitrary messages. The command is posted,
    // not sent, so it is handled after this function has returned.
    if (chosen != 0 && owner != nullptr && IsWindow(owner)) {
        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    }
    return chosen != 0 ? TRUE : FALSE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int /*reserved*/, HWND owner, const RECT* /*ignored*/) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
