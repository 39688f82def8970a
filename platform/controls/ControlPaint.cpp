/*
 * Provides the painting groundwork for the controls: a scoped paint session, resolution lookup,
 * boxes, ticks and arrows, and text with its mnemonic underline. A window procedure opens a
 * session, which supplies the graphics, client rectangle and metrics, and then passes that
 * graphics to the drawing helpers. Text helpers build on MeasureText, so fitting a font and
 * placing an underline rest on the same measurements. Helpers that change the smoothing mode put
 * it back before returning.
 */
#include "ControlPaint.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace travik::controls {

// The order matters: BeginPaint supplies the DC the graphics is built on, the graphics supplies
// the DPI, and the metrics are computed from that. A DPI of 0 or less falls back to the default.
PaintSession::PaintSession(HWND hwnd) : hwnd_(hwnd) {
    dc_ = BeginPaint(hwnd, &ps_);
    RECT rc{};
    GetClientRect(hwnd, &rc);
    client_ = ToRect(rc);
    graphics_.emplace(dc_);
    float dpi = graphics_->GetDpiY();
    dpi_ = dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
    metrics_ = Metrics(dpi_);
}

PaintSession::~PaintSession() {
    // The graphics draws on the DC that EndPaint gives back, so it has to be gone first.
    graphics_.reset();
    EndPaint(hwnd_, &ps_);
}

// Text can be measured without a window or a paint in progress; the one-pixel bitmap exists only
// to give the graphics something to sit on.
MeasureContext::MeasureContext()
    : bitmap_(std::make_unique<Gdiplus::Bitmap>(1, 1)), graphics_(std::make_unique<Gdiplus::Graphics>(bitmap_.get())) {}

float ScreenDpi() {
    HDC dc = GetDC(nullptr);
    if (dc == nullptr) {
        return USER_DEFAULT_SCREEN_DPI;
    }
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi > 0 ? static_cast<float>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

// The window is ignored: every window gets the screen's resolution.
float WindowDpi(HWND) {
    return ScreenDpi();
}

Gdiplus::Rect ToRect(const RECT& rc) {
    return {rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
}

void FillBox(Gdiplus::Graphics& g, const Gdiplus::Rect& box, Gdiplus::ARGB colour) {
    // Callers rely on this check, since insets and borders can shrink a box to nothing or below.
    if (box.Width <= 0 || box.Height <= 0) {
        return;
    }
    Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
    g.FillRectangle(&brush, box);
}

void DrawBox(Gdiplus::Graphics& g, const Gdiplus::Rect& box, Gdiplus::ARGB colour, int width) {
    if (box.Width <= 0 || box.Height <= 0 || width <= 0) {
        return;
    }
    // The cap keeps a thick border from spilling out of a small box. The side bands skip the top
    // and bottom ones: a 20 x 10 box with width 2 fills rows 0-1 and 8-9 across and rows 2-7 at
    // the sides. When nothing is left between them, FillBox drops the sides.
    int w = std::min({width, box.Width, box.Height});
    // Four filled bands keep the border on whole pixels at every width.
    FillBox(g, {box.X, box.Y, box.Width, w}, colour);
    FillBox(g, {box.X, box.Y + box.Height - w, box.Width, w}, colour);
    FillBox(g, {box.X, box.Y + w, w, box.Height - 2 * w}, colour);
    FillBox(g, {box.X + box.Width - w, box.Y + w, w, box.Height - 2 * w}, colour);
}

void DrawFocusCue(Gdiplus::Graphics& g, const Gdiplus::Rect& bounds, const Metrics& metrics) {
    int inset = metrics.Px(3);
    Gdiplus::Rect cue(bounds.X + inset, bounds.Y + inset, bounds.Width - 2 * inset, bounds.Height - 2 * inset);
    DrawBox(g, cue, colors::kAccent, metrics.Line());
}

void DrawTick(Gdiplus::Graphics& g, const Gdiplus::RectF& box, Gdiplus::ARGB colour, float width) {
    Gdiplus::Pen pen{Gdiplus::Color(colour), width};
    pen.SetLineJoin(Gdiplus::LineJoinRound);
    pen.SetLineCap(Gdiplus::LineCapRound, Gdiplus::LineCapRound);
    Gdiplus::PointF points[3] = {
        {box.X + box.Width * 0.18f, box.Y + box.Height * 0.52f},
        {box.X + box.Width * 0.42f, box.Y + box.Height * 0.76f},
        {box.X + box.Width * 0.84f, box.Y + box.Height * 0.26f},
    };
    auto mode = g.GetSmoothingMode();
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.DrawLines(&pen, points, 3);
    g.SetSmoothingMode(mode);
}

void DrawDropArrow(Gdiplus::Graphics& g, const Gdiplus::RectF& box, Gdiplus::ARGB colour) {
    // The arrow is always twice as wide as high and centred: a 10 x 4 box gives a width of 8 and a
    // height of 4, starting 1 pixel in.
    float w = std::min(box.Width, box.Height * 2.0f);
    float h = w / 2.0f;
    float x = box.X + (box.Width - w) / 2.0f;
    float y = box.Y + (box.Height - h) / 2.0f;
    Gdiplus::PointF points[3] = {{x, y}, {x + w, y}, {x + w / 2.0f, y + h}};
    Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
    auto mode = g.GetSmoothingMode();
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.FillPolygon(&brush, points, 3);
    g.SetSmoothingMode(mode);
}

namespace {

Gdiplus::StringAlignment ToStringAlignment(Align align) {
    switch (align) {
        case Align::Near:
            return Gdiplus::StringAlignmentNear;
        case Align::Center:
            return Gdiplus::StringAlignmentCenter;
        case Align::Far:
            return Gdiplus::StringAlignmentFar;
    }
    return Gdiplus::StringAlignmentNear;
}

Gdiplus::StringFormat FormatFor(const TextLayout& layout) {
    Gdiplus::StringFormat format(layout.wrap == Wrap::None ? Gdiplus::StringFormatFlagsNoWrap : 0);
    format.SetAlignment(ToStringAlignment(layout.horizontal));
    format.SetLineAlignment(ToStringAlignment(layout.vertical));
    return format;
}

void DrawMnemonicUnderline(Gdiplus::Graphics& g, const Gdiplus::Font& font, const MnemonicText& text,
                           const Gdiplus::RectF& box, const Gdiplus::StringFormat& format, Gdiplus::ARGB colour) {
    const std::wstring& s = text.display;
    Gdiplus::RectF bounds;
    g.MeasureString(s.c_str(), static_cast<INT>(s.size()), &font, box, &format, &bounds);
    float advance = TextAdvance(g, font, s);
    // The measured width includes padding that the glyph advances do not, taken as equal on both
    // sides. Half of it leads to the first glyph; the text before the mnemonic then gives the left
    // end, and the text including it the right end.
    float pad = std::max(0.0f, (bounds.Width - advance) / 2.0f);
    std::wstring_view view(s);
    float x0 = bounds.X + pad + TextAdvance(g, font, view.substr(0, text.underline));
    float x1 = bounds.X + pad + TextAdvance(g, font, view.substr(0, text.underline + 1));
    Gdiplus::FontFamily family;
    font.GetFamily(&family);
    float em = font.PixelSize(g.GetDpiY());
    // The em size stands in for the ascent when the font family reports no em height.
    float ascent = em;
    Gdiplus::UINT16 emUnits = family.GetEmHeight(font.GetStyle());
    if (emUnits > 0) {
        ascent = em * family.GetCellAscent(font.GetStyle()) / emUnits;
    }
    // The line is taken as centred in the measured height. With lineTop 4, ascent 18 and em 20,
    // the underline starts at y = 24 and is 2 pixels thick.
    float lineTop = bounds.Y + (bounds.Height - font.GetHeight(g.GetDpiY())) / 2.0f;
    float y = std::floor(lineTop + ascent + std::max(1.0f, em / 10.0f));
    float thickness = std::max(1.0f, std::round(em / 11.0f));
    Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
    g.FillRectangle(&brush, Gdiplus::RectF(std::round(x0), y, std::max(1.0f, std::round(x1 - x0)), thickness));
}

}  // namespace

void DrawControlText(Gdiplus::Graphics& g, const Gdiplus::Font& font, const MnemonicText& text,
                     const Gdiplus::RectF& box, const TextLayout& layout) {
    if (text.display.empty() || box.Width <= 0 || box.Height <= 0) {
        return;
    }
    Gdiplus::StringFormat format = FormatFor(layout);
    Gdiplus::SolidBrush brush{Gdiplus::Color(layout.colour)};
    g.DrawString(text.display.c_str(), static_cast<INT>(text.display.size()), &font, box, &format, &brush);
    // A negative index means no mnemonic. Wrapped text gets no underline, because its position is
    // worked out as if the text were one line.
    if (text.underline >= 0 && layout.wrap == Wrap::None) {
        DrawMnemonicUnderline(g, font, text, box, format, layout.colour);
    }
}

Gdiplus::SizeF MeasureText(Gdiplus::Graphics& g, const Gdiplus::Font& font, std::wstring_view text, float maxWidth) {
    // Empty text still has the height of a line, so a layout does not collapse without a caption.
    if (text.empty()) {
        return {0.0f, font.GetHeight(g.GetDpiY())};
    }
    std::wstring s(text);
    // A maxWidth of 0 or less means a single line of unlimited width.
    Gdiplus::StringFormat format(maxWidth > 0 ? 0 : Gdiplus::StringFormatFlagsNoWrap);
    Gdiplus::RectF bounds;
    g.MeasureString(s.c_str(), static_cast<INT>(s.size()), &font, Gdiplus::RectF(0, 0, maxWidth, 0), &format, &bounds);
    return {bounds.Width, bounds.Height};
}

// Returns the normal UI font if the text fits, else a smaller one, and reports the measured width
// through width, which must not be null. Text 120 wide in a room of 100 gets a scale of about
// 0.817. The scale stops at kMinFitScale, so the reported width can still exceed the room. A room
// of 0 or less leaves the font unscaled.
Gdiplus::Font FittedUiFont(Gdiplus::Graphics& g, float dpi, std::wstring_view text, float room, float* width) {
    Gdiplus::Font font = UiFont(dpi);
    float natural = text.empty() ? 0.0f : MeasureText(g, font, text).Width;
    *width = natural;
    if (natural <= room || room <= 0) {
        return font;
    }
    // Shrink a little past the exact ratio: glyph positions round, so the exact size can still miss by a pixel.
    float scale = std::max(kMinFitScale, room / natural * 0.98f);
    Gdiplus::Font fitted = UiFont(dpi, Gdiplus::FontStyleRegular, scale);
    *width = MeasureText(g, fitted, text).Width;
    return fitted;
}

float TextAdvance(Gdiplus::Graphics& g, const Gdiplus::Font& font, std::wstring_view text) {
    if (text.empty()) {
        return 0.0f;
    }
    // The difference of two measures cancels whatever padding the layout adds at the ends of a line.
    std::wstring probe = L"x";
    std::wstring withText = std::wstring(text) + L"x";
    // Measured alone, the text could lose its trailing spaces; the x after it makes them count.
    return std::max(0.0f, MeasureText(g, font, withText).Width - MeasureText(g, font, probe).Width);
}

}  // namespace travik::controls

namespace travik::controls {

// Works on a DC handed in by the caller, outside any paint session, and leaves that DC to the
// caller.
void EraseWithDialogFace(HWND hwnd, HDC dc) {
    if (dc == nullptr) {
        return;
    }
    RECT rc{};
    GetClientRect(hwnd, &rc);
    Gdiplus::Graphics g(dc);
    FillBox(g, ToRect(rc), colors::kDialogFace);
}

}  // namespace travik::controls
