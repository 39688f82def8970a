// The look of the "button" class: push buttons (and push-like check boxes), check boxes, radio buttons and group
// boxes, drawn from the button's state; and the size that fits a button's content.
//
// Sections: shared layout; push buttons; check boxes and radio buttons; group boxes; entry points.

#include "ButtonState.h"

#include "ControlPaint.h"
#include "ControlText.h"
#include "StandardClasses.h"

#include <algorithm>
#include <string>

namespace travik::controls {

namespace {

// --- Shared layout ----------------------------------------------------------------------------------------------

std::wstring WindowText(HWND hwnd) {
    // An empty title and a failed length query both give an empty string, which the painters and
    // the ideal size take to mean "no caption".
    int length = GetWindowTextLengthW(hwnd);
    if (length <= 0) {
        return {};
    }
    // GetWindowTextW counts the terminating null in the size it is given, so the buffer holds one
    // character more than the text.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    int copied = GetWindowTextW(hwnd, text.data(), length + 1);
    // Trims to the count really copied: the reported length may exceed the text, and the
    // terminator must not be measured or drawn as a character. A failed copy returns 0 and leaves
    // an empty string.
    text.resize(static_cast<std::size_t>(std::max(0, copied)));
    return text;
}

// Spacing of a push button in pixels, used by both the paint and the ideal size so that a button
// of ideal width has room for its content. The paint may narrow padX and gap in its own copy. padY
// counts only towards the ideal height, since the paint centres its content vertically.
struct PushMetrics {
    int padX;
    int padY;
    int gap;
    int arrowWidth;
};

PushMetrics PushMetricsFor(const Metrics& m) {
    return {m.Px(6), m.Px(6), m.Px(6), m.Px(14)};
}

int CheckBoxSize(const Metrics& m) {
    return m.Px(13);
}

// Takes one snapshot of style, focus and state, so every part of a paint decides from the same
// facts. The view keeps a pointer to the state rather than a copy, so the state must outlive it.
ButtonView ViewOf(HWND hwnd, const ButtonState& state) {
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    ButtonView view;
    view.kind = KindOf(style);
    view.pushLike = IsPushLike(style);
    view.enabled = IsWindowEnabled(hwnd) != 0;
    view.focused = GetFocus() == hwnd;
    view.isDefault = view.kind == ButtonKind::Push && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    // The indeterminate value leaves this false; PaintCheckMark tests for it separately through
    // the state.
    view.checked = state.check == BST_CHECKED;
    view.state = &state;
    return view;
}

// --- Push buttons -----------------------------------------------------------------------------------------------

Gdiplus::ARGB PushFace(const ButtonView& view) {
    // The tests run in order of precedence: disabled beats pressed, pressed beats hot, hot beats
    // checked. A custom face derives its variants from its own colour, while the default face
    // takes them from the theme.
    const ButtonAppearance& look = view.state->look;
    bool custom = look.face != CLR_DEFAULT;
    Gdiplus::ARGB base = custom ? ArgbFromColorRef(look.face) : colors::kControlFace;
    if (!view.enabled) {
        return custom ? Shade(base, 0.45f) : colors::kControlFaceDisabled;
    }
    if (view.state->pushed) {
        return custom ? Shade(base, -0.18f) : colors::kControlFacePressed;
    }
    if (view.state->hot) {
        return custom ? Shade(base, 0.22f) : colors::kControlFaceHot;
    }
    // A checked push-like button with a custom face keeps that colour here; its check shows
    // through the border, which PushBorder turns to the accent colour.
    if (view.pushLike && view.checked && !custom) {
        return colors::kControlFaceChecked;
    }
    return base;
}

// A flat button has a border only while something singles it out: the pointer, a press, the focus
// or a check. PushBorder then picks the colour.
bool ShowsBorder(const ButtonView& view) {
    switch (view.state->look.frame) {
        case ButtonFrame::Raised:
        case ButtonFrame::SemiFlat:
            return true;
        case ButtonFrame::Flat:
            return view.state->hot || view.state->pushed || view.focused || (view.pushLike && view.checked);
        case ButtonFrame::None:
            return false;
    }
    return true;
}

// Disabled is tested first, so a default or checked button loses its accent when disabled. Focus
// alone does not bring the accent: a flat button bordered just because it has the focus gets the
// ordinary colour.
Gdiplus::ARGB PushBorder(const ButtonView& view) {
    if (!view.enabled) {
        return colors::kBorderDisabled;
    }
    if (view.isDefault || view.state->pushed || view.state->hot || (view.pushLike && view.checked)) {
        return colors::kAccent;
    }
    return colors::kBorder;
}

// Works from back to front: face, border, arrow, image, text, focus cue. The widths are settled
// before any content is drawn, because the image and text are placed as one block.
void PaintPushButton(PaintSession& paint, HWND hwnd, const ButtonView& view) {
    Gdiplus::Graphics& g = paint.Graphics();
    const Metrics& m = paint.Sizes();
    const ButtonAppearance& look = view.state->look;
    Gdiplus::Rect client = paint.Client();
    Gdiplus::ARGB face = PushFace(view);
    FillBox(g, client, face);
    if (ShowsBorder(view)) {
        DrawBox(g, client, PushBorder(view), m.Line());
    }

    ButtonImage image = CurrentImage(view);
    SIZE imageSize = ImageSizeOf(image, m);
    MnemonicText text = ParseMnemonic(WindowText(hwnd));
    Gdiplus::Font font = UiFont(paint.Dpi());
    float textWidth = text.display.empty() ? 0.0f : MeasureText(g, font, text.display).Width;

    PushMetrics pm = PushMetricsFor(m);
    // Width at normal spacing. For example, with unscaled sizes and a 1-pixel line, a 16-pixel
    // image, text 40.4 wide and an arrow need 12 + 16 + 6 + 40 + 14 = 88. In a button 80 wide the
    // margins drop to 3 and the gap to 3, which leaves 80 - 6 - 14 - 19 = 41 for the text, so the
    // font can stay as it is.
    int needed = 2 * pm.padX + imageSize.cx + (imageSize.cx > 0 && textWidth > 0 ? pm.gap : 0) +
                 static_cast<int>(textWidth + 0.5f) + (look.dropArrow ? pm.arrowWidth : 0);
    if (needed > client.Width) {
        // A tight button keeps as much of its content as it can: thinner margins, a smaller gap.
        pm.padX = m.Line() + m.Px(2);
        pm.gap = m.Px(3);
    }
    float room = static_cast<float>(client.Width - 2 * pm.padX - (look.dropArrow ? pm.arrowWidth : 0) -
                                    (imageSize.cx > 0 ? imageSize.cx + pm.gap : 0));
    // Only when thinner spacing is not enough is the font changed. textWidth goes in by address so
    // that the placement below can use the width of the fitted font.
    if (textWidth > room) {
        font = FittedUiFont(g, paint.Dpi(), text.display, room, &textWidth);
    }
    Gdiplus::Rect content(client.X + pm.padX, client.Y, client.Width - 2 * pm.padX, client.Height);
    // The arrow's strip comes off the right of the content before alignment, so centred or
    // right-aligned text lies in what remains and never under the arrow. Of the strip's 14 units,
    // 4 lie before the arrow, 8 are the arrow and 2 follow it.
    if (look.dropArrow) {
        content.Width -= pm.arrowWidth;
        Gdiplus::RectF arrow(static_cast<float>(client.GetRight() - pm.padX - pm.arrowWidth + m.Px(4)),
                             static_cast<float>(client.Y), static_cast<float>(m.Px(8)),
                             static_cast<float>(client.Height));
        // The colour follows the face actually painted, not the theme's, so the arrow stays
        // readable on a dark custom or pressed face. The text below uses the same rule.
        Gdiplus::ARGB arrowColour =
            view.enabled ? (IsLightColour(face) ? colors::kText : 0xFFFFFFFF) : colors::kTextDisabled;
        DrawDropArrow(
            g, Gdiplus::RectF(arrow.X, arrow.Y + arrow.Height / 2 - m.Px(2), arrow.Width, static_cast<float>(m.Px(4))),
            arrowColour);
    }

    // Worked out again because pm.gap may have shrunk above. It counts only between an image and a
    // text, so either one alone is centred exactly.
    int gap = (imageSize.cx > 0 && textWidth > 0) ? pm.gap : 0;
    int total = imageSize.cx + gap + static_cast<int>(textWidth + 0.5f);
    int x = content.X + (content.Width - total) / 2;
    if (look.textAlign == ButtonTextAlign::Left) {
        x = content.X;
    } else if (look.textAlign == ButtonTextAlign::Right) {
        x = content.GetRight() - total;
    }
    // Centred and right-aligned content would otherwise start left of the margin, since the space
    // left over is negative.
    if (total > content.Width) {
        x = content.X;  // too wide: the image stays whole and the end of the text is clipped
    }
    if (imageSize.cx > 0) {
        int y = client.Y + (client.Height - imageSize.cy) / 2;
        // A disabled image supplied by the owner is drawn as it stands; fading is for buttons that
        // have none.
        bool fade = !view.enabled && look.disabledImage.handle == nullptr;
        DrawImageHandle(g, image, x, y, m, face, fade ? ImageShade::Faded : ImageShade::Normal);
    }
    if (!text.display.empty()) {
        TextLayout layout;
        layout.horizontal = Align::Near;
        layout.colour = view.enabled ? (IsLightColour(face) ? colors::kText : 0xFFFFFFFF) : colors::kTextDisabled;
        float left = static_cast<float>(x + imageSize.cx + gap);
        // The extra pixel makes up for rounding: text 40.4 wide counts as 40 in total, so
        // right-aligned text would otherwise lose its last fraction. The lower bound keeps the
        // width from going negative when the image fills the button.
        Gdiplus::RectF box(left, static_cast<float>(client.Y), std::max(0.0f, content.GetRight() - left + 1.0f),
                           static_cast<float>(client.Height));
        // This overrides left and right alignment too, but only when there is no image.
        if (imageSize.cx == 0 && total > content.Width) {
            // Too long for the button: keep it centred and let the clip cut both ends alike.
            layout.horizontal = Align::Center;
            box = Gdiplus::RectF(static_cast<float>(content.X), static_cast<float>(client.Y),
                                 static_cast<float>(content.Width), static_cast<float>(client.Height));
        }
        DrawControlText(g, font, text, box, layout);
    }
    if (view.focused && look.drawFocus) {
        DrawFocusCue(g, client, m);
    }
}

// --- Check boxes and radio buttons ------------------------------------------------------------------------------

void PaintCheckMark(Gdiplus::Graphics& g, const ButtonView& view, const Gdiplus::Rect& box, const Metrics& m) {
    // Border and fill of an unmarked box; a mark on an enabled button replaces both below. A
    // disabled marked box keeps the pale fill, and its mark is drawn in the disabled text colour.
    Gdiplus::ARGB border = !view.enabled ? colors::kBorderDisabled
                                         : (view.state->hot || view.state->pushed ? colors::kAccent : colors::kBorder);
    Gdiplus::ARGB fill = view.state->pushed ? colors::kControlFacePressed : colors::kFieldFace;
    bool marked = view.checked || view.state->check == BST_INDETERMINATE;
    if (marked && view.enabled) {
        fill = view.state->pushed ? colors::kAccentDark : colors::kAccent;
        border = fill;
    }
    // A radio button is two filled discs, the inner one covering the middle of the outer.
    // Unmarked, the inset is one line and leaves a thin ring; marked, it is 30 percent, so a
    // 13-pixel button has a centre 5.2 pixels across inside a thick accent ring.
    if (view.kind == ButtonKind::Radio) {
        auto mode = g.GetSmoothingMode();
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::SolidBrush ring{Gdiplus::Color(border)};
        g.FillEllipse(&ring, box);
        Gdiplus::SolidBrush inner{Gdiplus::Color(marked ? colors::kFieldFace : fill)};
        float line = static_cast<float>(m.Line());
        float inset = marked ? box.Width * 0.3f : line;
        g.FillEllipse(&inner,
                      Gdiplus::RectF(box.X + inset, box.Y + inset, box.Width - 2 * inset, box.Height - 2 * inset));
        // The same Graphics goes on to draw the caption and focus cue, so the smoothing mode is
        // put back.
        g.SetSmoothingMode(mode);
        return;
    }
    FillBox(g, box, fill);
    DrawBox(g, box, border, m.Line());
    Gdiplus::RectF mark(static_cast<float>(box.X), static_cast<float>(box.Y), static_cast<float>(box.Width),
                        static_cast<float>(box.Height));
    if (view.checked) {
        DrawTick(g, mark, view.enabled ? 0xFFFFFFFF : colors::kTextDisabled, std::max(1.5f, m.Scale() * 1.6f));
    } else if (view.state->check == BST_INDETERMINATE) {
        int inset = m.Px(3);
        // The indeterminate bar is two lines thick and straddles the middle. In a 13-pixel box at
        // scale 1 it is 7 wide and 2 high, starting 5 below the top.
        FillBox(g, {box.X + inset, box.Y + box.Height / 2 - m.Line(), box.Width - 2 * inset, 2 * m.Line()},
                view.enabled ? 0xFFFFFFFF : colors::kTextDisabled);
    }
}

void PaintCheckBox(PaintSession& paint, HWND hwnd, const ButtonView& view) {
    Gdiplus::Graphics& g = paint.Graphics();
    const Metrics& m = paint.Sizes();
    Gdiplus::Rect client = paint.Client();
    FillBox(g, client, colors::kDialogFace);
    int size = CheckBoxSize(m);
    Gdiplus::Rect box(client.X + m.Line(), client.Y + (client.Height - size) / 2, size, size);
    PaintCheckMark(g, view, box, m);

    MnemonicText text = ParseMnemonic(WindowText(hwnd));
    // The focus cue frames the caption, so with no caption there is nothing further to draw.
    if (text.display.empty()) {
        return;
    }
    Gdiplus::Font font = UiFont(paint.Dpi());
    float left = static_cast<float>(box.GetRight() + m.Px(6));
    TextLayout layout;
    layout.colour = view.enabled ? colors::kText : colors::kTextDisabled;
    Gdiplus::RectF textBox(left, static_cast<float>(client.Y), std::max(0.0f, client.GetRight() - left),
                           static_cast<float>(client.Height));
    DrawControlText(g, font, text, textBox, layout);
    if (view.focused && view.state->look.drawFocus) {
        Gdiplus::SizeF size2 = MeasureText(g, font, text.display);
        // The cue starts 2 units left of the text and is 4 wider, which leaves 2 on each side.
        // IdealButtonSize reserves the same 2 at the right end.
        int fx = static_cast<int>(left) - m.Px(2);
        int fh = static_cast<int>(size2.Height) + m.Px(2);
        Gdiplus::Rect cue(fx, client.Y + (client.Height - fh) / 2, static_cast<int>(size2.Width) + m.Px(4), fh);
        DrawBox(g, cue, colors::kAccent, m.Line());
    }
}

// --- Group boxes ------------------------------------------------------------------------------------------------

// The frame and caption only: a group box never paints its inside, where the controls it frames lie.
void PaintGroupBox(PaintSession& paint, HWND hwnd, const ButtonView& view) {
    Gdiplus::Graphics& g = paint.Graphics();
    const Metrics& m = paint.Sizes();
    Gdiplus::Rect client = paint.Client();
    Gdiplus::Font font = UiFont(paint.Dpi());
    float fontHeight = font.GetHeight(paint.Dpi());
    // The top line runs through the middle of the caption's height: a font 15 high puts it 7 below
    // the top of the client area.
    int lineY = client.Y + static_cast<int>(fontHeight / 2);
    // Clears just the strip down to and including the top line, which lies outside the frame's
    // inside.
    FillBox(g, {client.X, client.Y, client.Width, lineY + m.Line() - client.Y}, colors::kDialogFace);
    DrawBox(g, {client.X, lineY, client.Width, client.Height - (lineY - client.Y)}, colors::kGroupLine, m.Line());

    MnemonicText text = ParseMnemonic(WindowText(hwnd));
    if (text.display.empty()) {
        return;
    }
    float width = MeasureText(g, font, text.display).Width;
    int textX = client.X + m.Px(8);
    // Breaks the frame line behind the caption, with 3 units to spare on either side. It has to
    // come after the frame, which would cross the gap, and before the text, which it would cover.
    FillBox(g, {textX - m.Px(3), client.Y, static_cast<int>(width) + m.Px(6), static_cast<int>(fontHeight) + 1},
            colors::kDialogFace);
    TextLayout layout;
    layout.vertical = Align::Near;
    layout.colour = view.enabled ? colors::kText : colors::kTextDisabled;
    DrawControlText(
        g, font, text,
        Gdiplus::RectF(static_cast<float>(textX), static_cast<float>(client.Y), width + 1.0f, fontHeight + 1.0f),
        layout);
}

}  // namespace

// --- Entry points -----------------------------------------------------------------------------------------------

void PaintButton(HWND hwnd, const ButtonState& state) {
    PaintSession paint(hwnd);
    ButtonView view = ViewOf(hwnd, state);
    switch (view.kind) {
        case ButtonKind::GroupBox:
            PaintGroupBox(paint, hwnd, view);
            return;
        // Push-like check boxes and radio buttons leave the switch and are painted as push
        // buttons, where the check shows in the face and border.
        case ButtonKind::CheckBox:
        case ButtonKind::Radio:
            if (!view.pushLike) {
                PaintCheckBox(paint, hwnd, view);
                return;
            }
            break;
        case ButtonKind::Push:
            break;
    }
    PaintPushButton(paint, hwnd, view);
}

// Measures without painting, using the same spacing as the painters. A change to the layout in
// PaintPushButton or PaintCheckBox needs its counterpart here, or buttons sized to fit will clip
// or gain slack.
SIZE IdealButtonSize(HWND hwnd, const ButtonState& state) {
    ButtonView view = ViewOf(hwnd, state);
    Metrics m(WindowDpi(hwnd));
    MeasureContext measure;
    Gdiplus::Font font = UiFont(WindowDpi(hwnd));
    MnemonicText text = ParseMnemonic(WindowText(hwnd));
    Gdiplus::SizeF textSize = MeasureText(measure.Graphics(), font, text.display);
    // Rounds up where the paint rounds to nearest: text 40.4 wide reserves 41, so a button of
    // ideal width does not fall into the tight layout.
    int textWidth = text.display.empty() ? 0 : static_cast<int>(textSize.Width + 0.999f);
    int textHeight = static_cast<int>(textSize.Height + 0.999f);
    // A group box is sized by what it surrounds, not by its caption, so its present client size is
    // the answer.
    if (view.kind == ButtonKind::GroupBox) {
        RECT rc{};
        GetClientRect(hwnd, &rc);
        return {rc.right - rc.left, rc.bottom - rc.top};
    }
    if ((view.kind == ButtonKind::CheckBox || view.kind == ButtonKind::Radio) && !view.pushLike) {
        int box = CheckBoxSize(m);
        // Mirrors PaintCheckBox: one line before the box, 6 units between box and text, 2 after it
        // for the focus cue. Unscaled, with text 41 wide, that is 13 + 1 + 6 + 41 + 2 = 63.
        return {box + m.Line() + (textWidth > 0 ? m.Px(6) + textWidth + m.Px(2) : 0), std::max(box, textHeight)};
    }
    PushMetrics pm = PushMetricsFor(m);
    // Hot, checked and disabled images are left out, so the ideal size does not change as the
    // button's state does.
    SIZE image = ImageSizeOf(view.state->look.image.handle != nullptr ? view.state->look.image : state.classicImage, m);
    int gap = (image.cx > 0 && textWidth > 0) ? pm.gap : 0;
    int width = 2 * pm.padX + image.cx + gap + textWidth + (state.look.dropArrow ? pm.arrowWidth : 0);
    // The text's height is ignored only for a button with an image and no text. With an image 16
    // high and text 15 high the content is 16, and the unscaled height 12 + 16 = 28.
    int contentHeight = std::max(static_cast<int>(image.cy), textWidth > 0 || image.cy == 0 ? textHeight : 0);
    return {width, 2 * pm.padY + contentHeight};
}

}  // namespace travik::controls
