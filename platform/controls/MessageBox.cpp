// MessageBoxW: a modal dialog with the caption, the text wrapped to a comfortable width, the icon of the type
// and its buttons. The owner is disabled while it is open. A box with only OK also ends with IDOK on Escape and
// the close box; Yes/No boxes have no cancel.
//
// Sections: the box's record; the icon; layout; the dialog procedure; MessageBoxW.

#include "ModalLoop.h"
#include "StandardClasses.h"

#include "ControlMessages.h"
#include "ControlPaint.h"
#include "ControlsTheme.h"
#include "DialogUnits.h"
#include "WinUser.h"

#include <algorithm>
#include <string>
#include <vector>

namespace travik::controls {

namespace {

constexpr const wchar_t* kPropertyName = L"travik.messagebox";
// Must differ from the button ids, because LayOut finds the static and the buttons by id.
constexpr int kTextId = 0xFFFF;
constexpr DWORD kNoPrefix = 0x0080;  // SS_NOPREFIX: a message is plain text, "&" is an ampersand

// --- The box's record -------------------------------------------------------------------------------------------

struct BoxButton {
    int id;
    const wchar_t* label;
};

// Lives on the stack of MessageBoxW for the whole modal call. The dialog reaches it through a
// window property that holds a plain pointer and owns nothing.
struct MessageBoxRecord {
    std::wstring text;
    std::wstring caption;
    UINT icon = 0;  // MB_ICON... or 0
    std::vector<BoxButton> buttons;
    std::vector<DialogItemTemplate> items;
    Gdiplus::Rect iconRect;
    Gdiplus::Rect textRect;
    int barTop = 0;             // where the button bar begins
    HBRUSH textFace = nullptr;  // the white behind the message's static
};

// The order matters: LayOut places the buttons from left to right in it, and MessageBoxW makes the
// first one the default. A type other than the two listed gets a single OK button.
std::vector<BoxButton> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, L"OK"}, {IDCANCEL, L"Cancel"}};
        case MB_YESNO:
            return {{IDYES, L"&Yes"}, {IDNO, L"&No"}};
        default:
            return {{IDOK, L"OK"}};
    }
}

bool HasButton(const MessageBoxRecord& box, int id) {
    return std::any_of(box.buttons.begin(), box.buttons.end(), [id](const BoxButton& b) { return b.id == id; });
}

// --- The icon ---------------------------------------------------------------------------------------------------

void DrawGlyph(Gdiplus::Graphics& g, const Gdiplus::RectF& box, const wchar_t* glyph) {
    // The glyph scales with its box: a height of 32 pixels gives a font of about 20.
    Gdiplus::Font font(kUiFontFace, box.Height * 0.62f, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::SolidBrush white{Gdiplus::Color(0xFFFFFFFF)};
    g.DrawString(glyph, -1, &font, box, &format, &white);
}

// A warning is a triangle and the other icons are discs. Error has its own colour and a drawn
// cross, while question and information share a colour and differ in the glyph. The caller's
// smoothing mode is put back at the end.
void DrawMessageIcon(Gdiplus::Graphics& g, const Gdiplus::Rect& rect, UINT icon) {
    Gdiplus::RectF box(static_cast<float>(rect.X), static_cast<float>(rect.Y), static_cast<float>(rect.Width),
                       static_cast<float>(rect.Height));
    auto mode = g.GetSmoothingMode();
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    if (icon == MB_ICONWARNING) {
        Gdiplus::PointF points[3] = {{box.X + box.Width / 2, box.Y + box.Height * 0.04f},
                                     {box.X + box.Width, box.Y + box.Height * 0.94f},
                                     {box.X, box.Y + box.Height * 0.94f}};
        Gdiplus::SolidBrush fill{Gdiplus::Color(colors::kWarningIcon)};
        g.FillPolygon(&fill, points, 3);
        // The glyph's box runs from 18% to 98% of the height, because the triangle is widest near
        // its base and a centred mark would sit too high.
        DrawGlyph(g, Gdiplus::RectF(box.X, box.Y + box.Height * 0.18f, box.Width, box.Height * 0.8f), L"!");
    } else {
        Gdiplus::SolidBrush fill{Gdiplus::Color(icon == MB_ICONERROR ? colors::kErrorIcon : colors::kInfoIcon)};
        g.FillEllipse(&fill, box);
        if (icon == MB_ICONERROR) {
            // A white cross of two strokes across the disc.
            Gdiplus::Pen pen(Gdiplus::Color(0xFFFFFFFF), std::max(2.0f, box.Width / 10.0f));
            pen.SetLineCap(Gdiplus::LineCapRound, Gdiplus::LineCapRound);
            // The strokes run between 32% and 68% of the width. On a disc 32 pixels wide that is
            // from about 10 to 22.
            float a = box.Width * 0.32f;
            float b = box.Width * 0.68f;
            g.DrawLine(&pen, box.X + a, box.Y + a, box.X + b, box.Y + b);
            g.DrawLine(&pen, box.X + b, box.Y + a, box.X + a, box.Y + b);
        } else {
            DrawGlyph(g, box, icon == MB_ICONQUESTION ? L"?" : L"i");
        }
    }
    g.SetSmoothingMode(mode);
}

// --- Layout -----------------------------------------------------------------------------------------------------

RECT WorkArea() {
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // The whole screen set above stays in place as the work area if this call fails.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// Sizes the box for its text, places the text, the icon and the buttons, and centres the box on its owner.
void LayOut(HWND dialog, MessageBoxRecord& box) {
    float dpi = WindowDpi(dialog);
    Metrics m(dpi);
    RECT work = WorkArea();
    int margin = m.Px(20);
    int iconSize = box.icon != 0 ? m.Px(32) : 0;
    int iconGap = box.icon != 0 ? m.Px(14) : 0;
    // Text wraps at 60% of the work area's width, kept between 120 and 460 scaled pixels. Without
    // scaling, a 600 pixel work area gives 360, and one of 1920 gives 460 rather than 1152.
    int maxText = std::max(m.Px(120), std::min(m.Px(460), static_cast<int>((work.right - work.left) * 0.6)));

    MeasureContext measure;
    Gdiplus::Font font = UiFont(dpi);
    Gdiplus::SizeF textSize = MeasureText(measure.Graphics(), font, box.text, static_cast<float>(maxText));
    // Fractions are rounded up and a little is added, so that the static does not break a line
    // that fitted when it was measured.
    int textWidth = static_cast<int>(textSize.Width + 0.999f) + m.Px(2);
    int textHeight = static_cast<int>(textSize.Height + 0.999f) + m.Px(1);
    float captionWidth = MeasureText(measure.Graphics(), font, box.caption).Width;

    int buttonWidth = m.Px(80);
    int buttonHeight = m.Px(26);
    int buttonGap = m.Px(8);
    // One gap fewer than there are buttons: two unscaled buttons take 2 * (80 + 8) - 8 = 168
    // pixels.
    int buttonsWidth = static_cast<int>(box.buttons.size()) * (buttonWidth + buttonGap) - buttonGap;
    int contentHeight = std::max(iconSize, textHeight);

    // The widest need wins: the icon with the text, the button row, the caption with room beside
    // it, or a fixed minimum.
    int clientWidth = std::max({margin * 2 + iconSize + iconGap + textWidth, margin * 2 + buttonsWidth,
                                static_cast<int>(captionWidth) + m.Px(96), m.Px(220)});
    // Unscaled, with an icon and one line of text, this is 20 + 32 + 20 + 26 + 14 = 112. The
    // buttons then start at 72 and the bar at 58, below the content that ends at 52.
    int clientHeight = margin + contentHeight + margin + buttonHeight + m.Px(14);

    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE));
    RECT frame{0, 0, clientWidth, clientHeight};
    // The layout is worked out for the client area, while SetWindowPos takes the outer size, so
    // caption and borders are added here.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    RECT around = work;
    HWND owner = GetWindow(dialog, GW_OWNER);
    // Without a visible owner the box is centred on the work area.
    if (owner != nullptr && IsWindowVisible(owner)) {
        GetWindowRect(owner, &around);
    }
    // The box is kept inside the work area. The inner max keeps the upper limit from falling below
    // the lower one, which std::clamp requires, so a box wider than the area starts at its left
    // edge.
    int x = std::clamp(static_cast<int>(around.left + (around.right - around.left - width) / 2),
                       static_cast<int>(work.left),
                       std::max(static_cast<int>(work.left), static_cast<int>(work.right) - width));
    int y =
        std::clamp(static_cast<int>(around.top + (around.bottom - around.top - height) / 2), static_cast<int>(work.top),
                   std::max(static_cast<int>(work.top), static_cast<int>(work.bottom) - height));
    SetWindowPos(dialog, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

    box.iconRect = Gdiplus::Rect(margin, margin + (contentHeight - iconSize) / 2, iconSize, iconSize);
    int textX = margin + iconSize + iconGap;
    box.textRect = Gdiplus::Rect(textX, margin + (contentHeight - textHeight) / 2, textWidth, textHeight);
    MoveWindow(GetDlgItem(dialog, kTextId), box.textRect.X, box.textRect.Y, textWidth, textHeight, TRUE);
    // The row is aligned to the right margin and filled from left to right.
    int buttonX = clientWidth - margin - buttonsWidth;
    int buttonY = clientHeight - m.Px(14) - buttonHeight;
    box.barTop = buttonY - m.Px(14);
    for (const BoxButton& button : box.buttons) {
        MoveWindow(GetDlgItem(dialog, button.id), buttonX, buttonY, buttonWidth, buttonHeight, TRUE);
        buttonX += buttonWidth + buttonGap;
    }
}

// --- The dialog procedure ---------------------------------------------------------------------------------------

MessageBoxRecord* RecordOf(HWND dialog) {
    // Gives null before WM_INITDIALOG has stored the pointer and after WM_NCDESTROY has removed
    // it. The handlers that can run at those times test for that.
    return static_cast<MessageBoxRecord*>(GetPropW(dialog, kPropertyName));
}

INT_PTR MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETACCESSIBLEINFO:
            // The dialog window adds that it is modal.
            if (auto* info = reinterpret_cast<ACCESSIBLEINFO*>(lParam)) {
                info->role = AccessibleRole::Alert;
            }
            // FALSE passes the message on to the class's default handling, which keeps the role
            // set here because it is no longer Unknown.
            return FALSE;
        case WM_INITDIALOG: {
            auto* box = reinterpret_cast<MessageBoxRecord*>(lParam);
            // Stored before LayOut, which moves windows, so that messages sent meanwhile can
            // already find the record.
            SetPropW(dialog, kPropertyName, box);
            LayOut(dialog, *box);
            return TRUE;
        }
        case WM_PAINT: {
            MessageBoxRecord* box = RecordOf(dialog);
            if (box == nullptr) {
                // The class then paints the plain dialog face instead.
                return FALSE;
            }
            PaintSession paint(dialog);
            Gdiplus::Graphics& g = paint.Graphics();
            Gdiplus::Rect client = paint.Client();
            // The message on white, the buttons on the dialog face below it.
            FillBox(g, client, colors::kFieldFace);
            FillBox(g, {0, box->barTop, client.Width, client.Height - box->barTop}, colors::kDialogFace);
            FillBox(g, {0, box->barTop, client.Width, paint.Sizes().Line()}, colors::kGroupLine);
            if (box->icon != 0) {
                DrawMessageIcon(g, box->iconRect, box->icon);
            }
            return TRUE;
        }
        case WM_CTLCOLORSTATIC: {
            MessageBoxRecord* box = RecordOf(dialog);
            // The brush is the procedure's direct return value. A 0 counts as not handled and
            // leaves the class default to answer.
            return box != nullptr ? reinterpret_cast<INT_PTR>(box->textFace) : 0;
        }
        case WM_COMMAND: {
            MessageBoxRecord* box = RecordOf(dialog);
            int id = LOWORD(wParam);
            if (box == nullptr || HIWORD(wParam) != BN_CLICKED) {
                return FALSE;
            }
            // Cancel ends an OK/Cancel box because that box has such a button. In a box with one
            // button it reports that button's id. In a Yes/No box it matches neither case, so the
            // command is swallowed and the box stays open.
            if (HasButton(*box, id)) {
                EndDialog(dialog, id);
            } else if (id == IDCANCEL && box->buttons.size() == 1) {
                EndDialog(dialog, box->buttons.front().id);
            }
            return TRUE;
        }
        case WM_NCDESTROY:
            RemovePropW(dialog, kPropertyName);
            return FALSE;
        default:
            return FALSE;
    }
}

// Drops the other type bits. An unknown icon value becomes 0, for which LayOut reserves no space
// and WM_PAINT draws nothing.
UINT IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
        case MB_ICONWARNING:
        case MB_ICONINFORMATION:
        case MB_ICONQUESTION:
            return type & MB_ICONMASK;
        default:
            return 0;
    }
}

}  // namespace

}  // namespace travik::controls

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    using namespace travik::controls;
    MessageBoxRecord box;
    box.text = text != nullptr ? text : L"";
    // A null caption becomes "Error", while an empty one is kept as it is.
    box.caption = caption != nullptr ? caption : L"Error";
    box.icon = IconOf(type);
    box.buttons = ButtonsOf(type);
    // The position and the 1 by 1 size are placeholders here and for the buttons. LayOut sets the
    // real ones during WM_INITDIALOG, once the text can be measured for the window's resolution.
    box.items.push_back({kTextId, kStaticClass, box.text, 0, 0, 1, 1, WS_CHILD | WS_VISIBLE | SS_LEFT | kNoPrefix});
    bool first = true;
    for (const BoxButton& button : box.buttons) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (first ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        box.items.push_back({button.id, kButtonClass, button.label, 0, 0, 1, 1, style});
        first = false;
    }
    DialogTemplate dialog{};
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
    // This size is provisional too, and LayOut replaces it.
    dialog.cx = 100;
    dialog.cy = 50;
    dialog.caption = box.caption;
    dialog.fontFace = kUiFontFace;
    dialog.pointSize = static_cast<WORD>(kUiFontPoints);
    dialog.items = box.items;
    box.textFace = CreateSolidBrush(RGB(255, 255, 255));
    INT_PTR result = DialogBoxIndirectParamW(nullptr, &dialog, owner, MessageBoxProc, reinterpret_cast<LPARAM>(&box));
    // The dialog uses the brush for its static while it is open, so it is deleted only after the
    // modal call has returned.
    DeleteObject(box.textFace);
    // Button ids are positive, so a zero or negative result means that no button was chosen, and
    // the caller gets 0.
    return result > 0 ? static_cast<int>(result) : 0;
}
