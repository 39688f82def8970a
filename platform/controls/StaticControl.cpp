// The "static" class: a text (SS_LEFT, SS_CENTER, SS_RIGHT, wrapped at words) or an icon (SS_ICON), with an
// optional border (WS_BORDER) that makes it a read-only field. A new text repaints at once.

#include "StandardClasses.h"

#include "ControlImages.h"
#include "ControlMessages.h"
#include "ControlPaint.h"
#include "ControlText.h"
#include "ControlsTheme.h"
#include "WindowState.h"
#include "WinUser.h"

#include <memory>
#include <string>

namespace travik::controls {

namespace {

constexpr DWORD kNoPrefix = 0x0080;     // SS_NOPREFIX: "&" is an ordinary character
constexpr DWORD kCenterImage = 0x0200;  // SS_CENTERIMAGE: centre the text vertically

struct StaticState {
    static constexpr const wchar_t* kPropertyName = L"travik.static";
    // Not owned: nothing here destroys it, and STM_SETICON returns the previous handle to the
    // caller.
    HICON icon = nullptr;
};

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
}

std::wstring WindowText(HWND hwnd) {
    int length = GetWindowTextLengthW(hwnd);
    if (length <= 0) {
        return {};
    }
    // GetWindowTextW writes a terminator as well, hence the extra place; the resize then drops it
    // and anything not copied.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    int copied = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(0, copied)));
    return text;
}

// A border that the window system does not draw in a non-client area is drawn inside the client area.
bool DrawsOwnBorder(HWND hwnd) {
    if ((StyleOf(hwnd) & WS_BORDER) == 0) {
        return false;
    }
    RECT window{};
    RECT client{};
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    // A client rectangle starts at 0, so its right and bottom are its size. A window of 100 by 20
    // with a client area just as large has no room outside for a border; with a client area of 98
    // by 18 the border is already there.
    return window.right - window.left == client.right && window.bottom - window.top == client.bottom;
}

Align AlignOf(DWORD style) {
    switch (style & SS_TYPEMASK) {
        case SS_CENTER:
            return Align::Center;
        case SS_RIGHT:
            return Align::Far;
        // SS_LEFT and every other type fall here.
        default:
            return Align::Near;
    }
}

void PaintIcon(PaintSession& paint, const StaticState& state) {
    ButtonImage icon{state.icon, IMAGE_ICON};
    SIZE size = ImageSizeOf(icon, paint.Sizes());
    // A width of 0 means there is no image to draw, as before the first STM_SETICON.
    if (size.cx > 0) {
        DrawImageHandle(paint.Graphics(), icon, 0, 0, paint.Sizes(), colors::kDialogFace, ImageShade::Normal);
    }
}

void PaintStatic(HWND hwnd, const StaticState& state) {
    PaintSession paint(hwnd);
    Gdiplus::Graphics& g = paint.Graphics();
    const Metrics& m = paint.Sizes();
    Gdiplus::Rect client = paint.Client();
    DWORD style = StyleOf(hwnd);
    bool bordered = (style & WS_BORDER) != 0;
    HWND parent = GetParent(hwnd);
    // The parent may supply the background, so a static blends into it. Only the returned brush is
    // used; the text colour is chosen below from the enabled state.
    auto brush =
        parent != nullptr
            ? reinterpret_cast<HBRUSH>(SendMessageW(
                  parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(paint.Context()), reinterpret_cast<LPARAM>(hwnd)))
            : nullptr;
    // The background goes down first in either case, since WM_ERASEBKGND leaves it to this
    // function and the text is drawn over it.
    if (brush != nullptr) {
        RECT rc{client.X, client.Y, client.GetRight(), client.GetBottom()};
        FillRect(paint.Context(), &rc, brush);
    } else {
        FillBox(g, client, bordered ? colors::kFieldFace : colors::kDialogFace);
    }
    int inset = 0;
    if (DrawsOwnBorder(hwnd)) {
        DrawBox(g, client, colors::kBorder, m.Line());
        // Stays 0 when the border lies outside the client area, so the text is not moved in twice.
        inset = m.Line();
    }
    if ((style & SS_TYPEMASK) == SS_ICON) {
        PaintIcon(paint, state);
        // An icon static shows no text, even if the window has one.
        return;
    }
    MnemonicText text;
    // The text is taken as it is and the mnemonic stays unset; otherwise ParseMnemonic interprets
    // the ampersands.
    if ((style & kNoPrefix) != 0) {
        text.display = WindowText(hwnd);
    } else {
        text = ParseMnemonic(WindowText(hwnd));
    }
    TextLayout layout;
    layout.horizontal = AlignOf(style);
    layout.vertical = (style & kCenterImage) != 0 ? Align::Center : Align::Near;
    layout.wrap = Wrap::Words;
    layout.colour = IsWindowEnabled(hwnd) ? colors::kText : colors::kTextDisabled;
    // Room at each side for the border and 2 more pixels. With an own border of 1 the pad is 3, so
    // a client width of 100 leaves 94 for the text.
    int pad = bordered ? inset + m.Px(2) : 0;
    Gdiplus::RectF box(static_cast<float>(client.X + pad),
                       static_cast<float>(client.Y + inset + (bordered ? m.Px(1) : 0)),
                       static_cast<float>(client.Width - 2 * pad), static_cast<float>(client.Height - 2 * inset));
    Gdiplus::Font font = UiFont(paint.Dpi());
    // With a font height of 15, a box 20 high is under 30 and gets the fitted font, while one 32
    // high keeps the normal font and wraps.
    if (box.Height < 2 * font.GetHeight(paint.Dpi())) {
        // Room for one line only: a label a little too long shrinks to fit instead of losing its last word.
        float width = 0;
        font = FittedUiFont(g, paint.Dpi(), text.display, box.Width, &width);
    }
    DrawControlText(g, font, text, box, layout);
}

LRESULT HandleStaticMessage(HWND hwnd, StaticState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETACCESSIBLEINFO:
            if (auto* info = reinterpret_cast<ACCESSIBLEINFO*>(lParam)) {
                info->role = AccessibleRole::Label;
                return TRUE;
            }
            return FALSE;
        case WM_PAINT:
            PaintStatic(hwnd, state);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_NCHITTEST:
            // Statics let the pointer through unless they report clicks.
            return (StyleOf(hwnd) & SS_NOTIFY) != 0 ? DefWindowProcW(hwnd, message, wParam, lParam) : -1;
        case WM_GETDLGCODE:
            // Tells dialog keyboard handling that this is a label and not a control that takes
            // input.
            return DLGC_STATIC;
        case WM_LBUTTONDOWN:
            // Tested again here, because a press can be sent directly without a hit test.
            if ((StyleOf(hwnd) & SS_NOTIFY) != 0) {
                if (HWND parent = GetParent(hwnd)) {
                    // Sent on the press, not the release. The control's handle in lParam tells the
                    // parent that this is no menu command, which carries 0 there.
                    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), STN_CLICKED),
                                 reinterpret_cast<LPARAM>(hwnd));
                }
            }
            return 0;
        case WM_SETTEXT:
        case WM_ENABLE: {
            // The default handling runs first so that the new text is stored before the repaint
            // reads it. WM_ENABLE shares this path because the text colour depends on the enabled
            // state.
            LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return result;
        }
        case STM_GETICON:
            return reinterpret_cast<LRESULT>(state.icon);
        case STM_SETICON: {
            // The old handle is kept for the return value, so the caller can dispose of it or put
            // it back.
            HICON old = state.icon;
            state.icon = reinterpret_cast<HICON>(wParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return reinterpret_cast<LRESULT>(old);
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

// Keeps one StaticState per window from WM_NCCREATE to WM_NCDESTROY, and passes the messages
// between them to HandleStaticMessage.
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        if (AttachState(hwnd, std::make_unique<StaticState>()) == nullptr) {
            // Refusing WM_NCCREATE makes the window creation fail, so no static exists without its
            // state.
            return FALSE;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        DestroyState<StaticState>(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    StaticState* state = StateOf<StaticState>(hwnd);
    // Some messages can arrive before WM_NCCREATE, when nothing is attached yet; they get default
    // handling.
    if (state == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return HandleStaticMessage(hwnd, *state, message, wParam, lParam);
}

}  // namespace travik::controls
