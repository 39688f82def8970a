// The slider's cost on the headless screen, each figure beside a baseline that draws the same picture directly
// with Cairo and Pango into an image surface.
//
// Sections: the direct picture (baseline); the world (a parent window with two sliders); plain repaint; repaint
// with a pending layout; one pressed move with the tip open; memory over a long drag.
//
// Sizes: 442 x 140 (the demonstration's Test slider at 96 DPI) and 230 x 23. The baseline keeps its surface,
// context, layout and font between frames, as a hand-written widget would, and fills the thumb in one solid colour
// (Cairo has no fast path gradient). The pressed move's baseline draws the slider's and the tip's pictures.

#include "HeadlessSession.h"
#include "TipWnd.h"
#include "TravikCtrl.h"
#include "Utf8.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <memory>
#include <numbers>
#include <string>

namespace {

using Travik::CTipWnd;
using Travik::CTravikCtrl;
using Travik::CTravikCtrlT;

// --- The direct picture ----------------------------------------------------------------------------------------

std::string Utf8(const std::wstring& text) {
    return Win32::WideToUtf8(text);
}

std::string InstalledFamily(const std::wstring& name) {
    Gdiplus::FontFamily family(name.c_str());
    const Gdiplus::FontFamily* use = family.IsAvailable() ? &family : Gdiplus::FontFamily::GenericSansSerif();
    WCHAR buffer[Gdiplus::LF_FACESIZE] = {};
    use->GetFamilyName(buffer);
    return Utf8(buffer);
}

class DirectPainter {
public:
    DirectPainter(int width, int height)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
          m_cr(cairo_create(m_surface)),
          m_layout(pango_cairo_create_layout(m_cr)),
          m_font(pango_font_description_new()) {}
    ~DirectPainter() {
        pango_font_description_free(m_font);
        g_object_unref(m_layout);
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    DirectPainter(const DirectPainter&) = delete;
    DirectPainter& operator=(const DirectPainter&) = delete;

    void SetFont(const std::string& family, double pixels) {
        pango_font_description_set_family(m_font, family.c_str());
        pango_font_description_set_absolute_size(m_font, pixels * PANGO_SCALE);
        pango_layout_set_font_description(m_layout, m_font);
    }
    void Clear() {
        cairo_set_operator(m_cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(m_cr);
        cairo_set_operator(m_cr, CAIRO_OPERATOR_OVER);
        cairo_set_line_width(m_cr, 1.0);
    }

    // The slider's picture from its laid-out rectangles and texts.
    void PaintSlider(const CTravikCtrl& s) { PaintSlider(s, Utf8(s.m_strValue), s.m_rcThumb); }
    // The same with another value's text and thumb.
    void PaintSlider(const CTravikCtrl& s, const std::string& value, const Gdiplus::RectF& thumb) {
        RoundRect(s.m_rcBounds);
        const Gdiplus::RectF& b = s.m_rcBounds;
        cairo_pattern_t* body = cairo_pattern_create_linear(0, b.Y, 0, b.Y + b.Height);
        AddStop(body, 0.0, s.m_crBar.GetValue());
        AddStop(body, 0.35, 0xFFFFFFFF);
        AddStop(body, 1.0, s.m_crBar.GetValue());
        cairo_set_source(m_cr, body);
        cairo_fill_preserve(m_cr);
        cairo_pattern_destroy(body);
        Stroke();
        if (s.m_rcValueBox.Width > 0) {
            FilledBox(s.m_rcValueBox, 0xB4FFFFFF);
            Text(value, s.m_rcValueBox);
        }
        FilledBox(s.m_rcSlider, 0xB4FFFFFF);
        Text(Utf8(s.m_strCaption), s.m_rcSlider);
        FilledBox(thumb, 0x9BFF0000);
        cairo_surface_flush(m_surface);
    }

    // The tip's picture: key colour, balloon with its pointer, two lines of text.
    void PaintTip(const CTipWnd& t) {
        cairo_set_source_rgb(m_cr, 240 / 255.0, 1, 1);
        cairo_paint(m_cr);
        RoundRect(t.m_rcBody);
        const double baseY = t.m_bAbove ? t.m_rcBody.Y + t.m_rcBody.Height : t.m_rcBody.Y;
        cairo_move_to(m_cr, t.m_rcWindow.X + 0.48 * t.m_rcWindow.Width, baseY);
        cairo_line_to(m_cr, t.m_ptPointer.X, t.m_ptPointer.Y);
        cairo_line_to(m_cr, t.m_rcWindow.X + 0.52 * t.m_rcWindow.Width, baseY);
        cairo_close_path(m_cr);
        Stroke(true);
        SetColour(0xFFFFFFE0);
        cairo_fill(m_cr);
        Gdiplus::RectF line(t.m_rcBody.X, t.m_rcBody.Y, t.m_rcBody.Width, t.m_rcBody.Height / 2);
        Text(Utf8(t.m_strCaption), line);
        line.Y += line.Height;
        Text(Utf8(L"Val = " + t.m_strValue), line);
        cairo_surface_flush(m_surface);
    }

private:
    void RoundRect(const Gdiplus::RectF& b) {
        constexpr double r = 5.0;
        constexpr double pi = std::numbers::pi;
        cairo_new_path(m_cr);
        cairo_arc(m_cr, b.X + r, b.Y + r, r, pi, 1.5 * pi);
        cairo_arc(m_cr, b.X + b.Width - r, b.Y + r, r, 1.5 * pi, 2 * pi);
        cairo_arc(m_cr, b.X + b.Width - r, b.Y + b.Height - r, r, 0, 0.5 * pi);
        cairo_arc(m_cr, b.X + r, b.Y + b.Height - r, r, 0.5 * pi, pi);
        cairo_close_path(m_cr);
    }
    void FilledBox(const Gdiplus::RectF& b, unsigned argb) {
        RoundRect(b);
        SetColour(argb);
        cairo_fill_preserve(m_cr);
        Stroke();
    }
    void Stroke(bool preserve = false) {
        cairo_set_source_rgb(m_cr, 0, 0, 0);
        preserve ? cairo_stroke_preserve(m_cr) : cairo_stroke(m_cr);
    }
    void SetColour(unsigned argb) {
        cairo_set_source_rgba(m_cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                              (argb >> 24) / 255.0);
    }
    static void AddStop(cairo_pattern_t* pattern, double offset, unsigned argb) {
        cairo_pattern_add_color_stop_rgba(pattern, offset, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                                          (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
    }
    // Centred in the box both ways and clipped to it.
    void Text(const std::string& text, const Gdiplus::RectF& b) {
        if (text.empty()) {
            return;
        }
        pango_layout_set_text(m_layout, text.c_str(), -1);
        PangoRectangle logical;
        pango_layout_get_pixel_extents(m_layout, nullptr, &logical);
        cairo_save(m_cr);
        cairo_rectangle(m_cr, b.X, b.Y, b.Width, b.Height);
        cairo_clip(m_cr);
        cairo_set_source_rgb(m_cr, 0, 0, 0);
        cairo_move_to(m_cr, b.X + (b.Width - logical.width) / 2.0, b.Y + (b.Height - logical.height) / 2.0);
        pango_cairo_show_layout(m_cr, m_layout);
        cairo_restore(m_cr);
    }

    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    PangoLayout* m_layout;
    PangoFontDescription* m_font;
};

// --- The world -------------------------------------------------------------------------------------------------

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// One headless session for the whole program, with the two sliders configured as the demonstration's Test slider.
class World {
public:
    World() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
        m_session = std::make_unique<Win32::HeadlessSession>();
        INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        WNDCLASSW wc{};
        wc.lpfnWndProc = &ParentProc;
        wc.lpszClassName = L"TravikBenchParent";
        RegisterClassW(&wc);
        m_parent = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 100, 300, 1000, 500, nullptr,
                                   nullptr, nullptr, nullptr);
        // Sliders are made once the drawing layer runs, as the application makes its dialog.
        m_large = std::make_unique<CTravikCtrlT<double>>();
        m_small = std::make_unique<CTravikCtrlT<double>>();
        Attach(*m_large, {20, 100, 462, 240});
        Attach(*m_small, {20, 300, 250, 323});
        m_session->runUntilIdle();
    }
    ~World() {
        m_painters[0].reset();
        m_painters[1].reset();
        // The sliders (their string formats and the tip) go before the drawing layer stops.
        m_large.reset();
        m_small.reset();
        DestroyWindow(m_parent);
        m_session.reset();
        Gdiplus::GdiplusShutdown(m_token);
    }

    CTravikCtrlT<double>& Slider(int size) { return size == 0 ? *m_large : *m_small; }
    Win32::HeadlessSession& Session() { return *m_session; }
    // The baseline's painter for a slider, made once with the slider's size and its resolved font.
    DirectPainter& Painter(int size) {
        std::unique_ptr<DirectPainter>& painter = m_painters[size == 0 ? 0 : 1];
        if (!painter) {
            CTravikCtrl& s = Slider(size);
            RECT rc{0, 0, 0, 0};
            GetClientRect(s.m_hWnd, &rc);
            painter = std::make_unique<DirectPainter>(rc.right, rc.bottom);
            painter->SetFont(InstalledFamily(s.m_strFontFamily), s.m_fFontSize);
        }
        return *painter;
    }

private:
    void Attach(CTravikCtrlT<double>& s, RECT rc) {
        HWND hwnd = CreateWindowExW(0, TRACKBAR_CLASSW, L"", WS_CHILD | WS_VISIBLE, rc.left, rc.top, rc.right - rc.left,
                                    rc.bottom - rc.top, m_parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(1005)),
                                    nullptr, nullptr);
        s.SubclassWindow(hwnd);
        s.SetInitVals(-1, 1, 6, -0.567894);
        s.SetCaption(L"Test");
        s.Redraw();
    }

    ULONG_PTR m_token = 0;
    std::unique_ptr<Win32::HeadlessSession> m_session;
    HWND m_parent = nullptr;
    std::unique_ptr<CTravikCtrlT<double>> m_large;
    std::unique_ptr<CTravikCtrlT<double>> m_small;
    std::unique_ptr<DirectPainter> m_painters[2];
};

World& TheWorld() {
    static World world;
    return world;
}

void SizeLabel(benchmark::State& state) {
    state.SetLabel(state.range(0) == 0 ? "442x140" : "230x23");
}

DirectPainter& SliderPainter(int size) {
    return TheWorld().Painter(size);
}

// --- Plain repaint ---------------------------------------------------------------------------------------------

void BM_PlainRepaint(benchmark::State& state) {
    CTravikCtrl& s = TheWorld().Slider(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.Redraw();
    }
    SizeLabel(state);
}
BENCHMARK(BM_PlainRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PlainRepaint_Baseline(benchmark::State& state) {
    CTravikCtrl& s = TheWorld().Slider(static_cast<int>(state.range(0)));
    DirectPainter& painter = SliderPainter(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        painter.Clear();
        painter.PaintSlider(s);
    }
    SizeLabel(state);
}
BENCHMARK(BM_PlainRepaint_Baseline)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// --- Repaint after a new value ---------------------------------------------------------------------------------

// A value that no recent frame showed: the golden-ratio sequence over the range, so that the value's text and the
// thumb's place (to the sub-pixel) are new at every frame, as in a slow drag.
double NewValue(double lo, double hi, long frame) {
    constexpr double kGolden = 0.6180339887498949;
    const double t = static_cast<double>(frame) * kGolden;
    return lo + (t - static_cast<double>(static_cast<long>(t))) * (hi - lo);
}

void BM_ValueRepaint(benchmark::State& state) {
    CTravikCtrl& s = TheWorld().Slider(static_cast<int>(state.range(0)));
    const double start = s.m_dValue;
    long frame = 0;
    for (auto _ : state) {
        s.SetPos(NewValue(s.m_dMin, s.m_dMax, ++frame));
    }
    s.SetPos(start);
    SizeLabel(state);
}
BENCHMARK(BM_ValueRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// Fixed numbers of frames, so that instruction counts (callgrind) of two builds compare frame for frame.
BENCHMARK(BM_ValueRepaint)->Arg(0)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValueRepaint)->Arg(0)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The direct picture with the value's text and the thumb moved as the control would place them.
void BM_ValueRepaint_Baseline(benchmark::State& state) {
    CTravikCtrl& s = TheWorld().Slider(static_cast<int>(state.range(0)));
    DirectPainter& painter = SliderPainter(static_cast<int>(state.range(0)));
    long frame = 0;
    for (auto _ : state) {
        const double v = NewValue(s.m_dMin, s.m_dMax, ++frame);
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", s.m_nPrecision, v);
        Gdiplus::RectF thumb = s.m_rcThumb;
        thumb.X = s.m_rcTrack.X + static_cast<float>((v - s.m_dMin) * s.m_dScale) - thumb.Width * 0.5f;
        painter.Clear();
        painter.PaintSlider(s, text, thumb);
    }
    SizeLabel(state);
}
BENCHMARK(BM_ValueRepaint_Baseline)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// --- Repaint with a pending layout -----------------------------------------------------------------------------

void BM_LayoutRepaint(benchmark::State& state) {
    CTravikCtrl& s = TheWorld().Slider(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.m_nState = CTravikCtrl::StateLayout;
        s.Redraw();
    }
    SizeLabel(state);
}
BENCHMARK(BM_LayoutRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LayoutRepaint_Baseline(benchmark::State& state) {
    BM_PlainRepaint_Baseline(state);
}
BENCHMARK(BM_LayoutRepaint_Baseline)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// --- Repaint with a long caption -------------------------------------------------------------------------------

// A plain repaint of the large slider whose caption has the argument's number of characters (words of five
// letters): the caption is too long to show, but the slider area measures it at every paint.
void BM_LongCaptionRepaint(benchmark::State& state) {
    CTravikCtrl& s = TheWorld().Slider(0);
    const std::wstring caption = s.GetCaption();
    std::wstring text(static_cast<std::size_t>(state.range(0)), L'a');
    for (std::size_t i = 5; i < text.size(); i += 6) {
        text[i] = L' ';
    }
    s.ChangeCaption(text);
    s.Redraw();
    for (auto _ : state) {
        s.Redraw();
    }
    s.ChangeCaption(caption);
    s.Redraw();
}
BENCHMARK(BM_LongCaptionRepaint)->Arg(50000)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// --- One pressed move with the tip open ------------------------------------------------------------------------

// Opens the tip and presses on the thumb; the pointer then alternates between two places of the track.
struct Drag {
    CTravikCtrl& s;
    Win32::HeadlessSession& session;
    POINT a;
    POINT b;

    explicit Drag(CTravikCtrl& slider) : s(slider), session(TheWorld().Session()) {
        const POINT inside{static_cast<LONG>(s.m_rcSlider.X + s.m_rcSlider.Width / 2),
                           static_cast<LONG>(s.m_rcSlider.Y + s.m_rcSlider.Height / 2)};
        session.moveTo(s.m_hWnd, inside);
        if (s.m_pTipWnd == nullptr) {
            session.advance(600);
            session.click(s.m_hWnd, inside, Backend::PointerButton::Right);
        }
        const Gdiplus::PointF centre = Travik::GetRectCenter(s.m_rcThumb);
        session.moveTo(s.m_hWnd, POINT{static_cast<LONG>(centre.X), static_cast<LONG>(centre.Y)});
        // Beyond the double-click time of the placeholder's class, so that the press is a plain button-down.
        session.advance(600);
        session.press();
        a = POINT{static_cast<LONG>(s.m_rcTrack.X + s.m_rcTrack.Width * 0.3f), inside.y};
        b = POINT{static_cast<LONG>(s.m_rcTrack.X + s.m_rcTrack.Width * 0.7f), inside.y};
    }
    ~Drag() { session.release(); }
    void Move(bool first) { session.moveTo(s.m_hWnd, first ? a : b); }
};

void BM_PressedMove(benchmark::State& state) {
    CTravikCtrl& s = TheWorld().Slider(static_cast<int>(state.range(0)));
    Drag drag(s);
    if (s.m_pTipWnd == nullptr || s.m_nState != CTravikCtrl::StatePressed) {
        state.SkipWithError("the tip did not open or the press did not take");
        return;
    }
    bool first = true;
    for (auto _ : state) {
        drag.Move(first);
        first = !first;
    }
    SizeLabel(state);
}
BENCHMARK(BM_PressedMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PressedMove_Baseline(benchmark::State& state) {
    CTravikCtrl& s = TheWorld().Slider(static_cast<int>(state.range(0)));
    DirectPainter& painter = SliderPainter(static_cast<int>(state.range(0)));
    Drag drag(s);
    if (s.m_pTipWnd == nullptr) {
        state.SkipWithError("the tip did not open");
        return;
    }
    const CTipWnd& tip = *s.m_pTipWnd;
    DirectPainter tipPainter(static_cast<int>(tip.m_rcWindow.Width) + 1, static_cast<int>(tip.m_rcWindow.Height) + 1);
    tipPainter.SetFont(InstalledFamily(tip.m_strFontFamily), tip.m_fFontSize * 96.0 / 72.0);
    for (auto _ : state) {
        painter.Clear();
        painter.PaintSlider(s);
        tipPainter.PaintTip(tip);
    }
    SizeLabel(state);
}
BENCHMARK(BM_PressedMove_Baseline)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// --- Memory over a long drag -----------------------------------------------------------------------------------

long ResidentKilobytes() {
    long kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f) != nullptr) {
            if (std::sscanf(line, "VmRSS: %ld", &kb) == 1) {
                break;
            }
        }
        std::fclose(f);
    }
    return kb;
}

// 10,000 pressed moves with the tip open, after a warm-up of 1,000: the resident size must not grow. The figures go
// in the label: the CSV reporter takes the counters of the first benchmark as the columns of every row.
void BM_LongDragMemory(benchmark::State& state) {
    CTravikCtrl& s = TheWorld().Slider(0);
    Drag drag(s);
    for (int i = 0; i < 1000; ++i) {
        drag.Move(i % 2 == 0);
    }
    long before = 0;
    long after = 0;
    for (auto _ : state) {
        before = ResidentKilobytes();
        for (int i = 0; i < 10000; ++i) {
            drag.Move(i % 2 == 0);
        }
        after = ResidentKilobytes();
    }
    state.SetLabel("rss_before_kb=" + std::to_string(before) + " rss_growth_kb=" + std::to_string(after - before));
}
BENCHMARK(BM_LongDragMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Debian 12's fontconfig keeps what it allocates while it parses its configuration; only allocations made by
// fontconfig itself are ignored by LeakSanitizer in the sanitizer build.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
