// The drawing layer's cost over Cairo and Pango: each figure beside its baseline, the same work done directly.
//
// Sections: a font made and a short text measured; a long text measured again; a slider body (442 x 140 rounded
// rectangle, gradient) filled; a thumb (120 x 120 rounded rectangle) filled with a path gradient, against a solid fill
// of the same path; a 60 x 60 thumb at a new sub-pixel place each time, filled and stroked.

#include "Gdiplus.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace Gdiplus;

// Starts the layer for the whole program, as the application does.
struct Started {
    ULONG_PTR token = 0;
    Started() {
        GdiplusStartupInput input;
        GdiplusStartup(&token, &input, nullptr);
    }
    ~Started() { GdiplusShutdown(token); }
};
const Started started;

void AddRoundRect(GraphicsPath& path, const RectF& rc, REAL r) {
    path.Reset();
    path.AddArc(rc.X, rc.Y, 2 * r, 2 * r, 180, 90);
    path.AddLine(rc.X + r, rc.Y, rc.X + rc.Width - r, rc.Y);
    path.AddArc(rc.X + rc.Width - 2 * r, rc.Y, 2 * r, 2 * r, 270, 90);
    path.AddLine(rc.X + rc.Width, rc.Y + r, rc.X + rc.Width, rc.Y + rc.Height - r);
    path.AddArc(rc.X + rc.Width - 2 * r, rc.Y + rc.Height - 2 * r, 2 * r, 2 * r, 0, 90);
    path.AddLine(rc.X + rc.Width - r, rc.Y + rc.Height, rc.X + r, rc.Y + rc.Height);
    path.AddArc(rc.X, rc.Y + rc.Height - 2 * r, 2 * r, 2 * r, 90, 90);
    path.AddLine(rc.X, rc.Y + rc.Height - r, rc.X, rc.Y + r);
}

// The same outline in Cairo, with pixel centres on integer coordinates as the layer places them.
void CairoRoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    constexpr double pi = std::numbers::pi;
    cairo_new_path(cr);
    cairo_arc(cr, x + r, y + r, r, pi, 1.5 * pi);
    cairo_arc(cr, x + w - r, y + r, r, 1.5 * pi, 2 * pi);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, 0.5 * pi);
    cairo_arc(cr, x + r, y + h - r, r, 0.5 * pi, pi);
    cairo_close_path(cr);
}

// The machine may be shared: with --benchmark_repetitions, the fastest repetition is the least disturbed one.
double Fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

#define TRAVIK_BENCHMARK(name) BENCHMARK(name)->ComputeStatistics("min", Fastest)

// --- A font and a short text --------------------------------------------------------------------------------------
const wchar_t kText[] = L"Val = 255";

void BM_FontMeasure(benchmark::State& state) {
    Bitmap bitmap(200, 30, PixelFormat32bppARGB);
    Graphics g(&bitmap);
    StringFormat format;
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    for (auto _ : state) {
        Font font(L"Verdana", 11.25f, FontStyleRegular, UnitPixel);
        RectF box;
        INT fitted = 0, lines = 0;
        g.MeasureString(kText, -1, &font, RectF(2, 3, 150, 23), &format, &box, &fitted, &lines);
        benchmark::DoNotOptimize(box);
        benchmark::DoNotOptimize(fitted + lines);
    }
}
TRAVIK_BENCHMARK(BM_FontMeasure);

void BM_FontMeasure_Baseline(benchmark::State& state) {
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    PangoLayout* layout = pango_layout_new(context);
    const char* text = "Val = 255";
    for (auto _ : state) {
        PangoFontDescription* description = pango_font_description_new();
        pango_font_description_set_family(description, "DejaVu Sans");
        pango_font_description_set_absolute_size(description, 11.25 * PANGO_SCALE);
        pango_layout_set_font_description(layout, description);
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_width(layout, 150 * PANGO_SCALE);
        pango_layout_set_text(layout, text, -1);
        PangoLayoutIter* it = pango_layout_get_iter(layout);
        int lines = 0;
        PangoRectangle logical;
        do {
            pango_layout_iter_get_line_extents(it, nullptr, &logical);
            ++lines;
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
        benchmark::DoNotOptimize(logical);
        benchmark::DoNotOptimize(lines);
        pango_font_description_free(description);
    }
    g_object_unref(layout);
    g_object_unref(context);
    g_object_unref(map);
}
TRAVIK_BENCHMARK(BM_FontMeasure_Baseline);

// A long text (words of five letters; the argument is its length) measured again and again in a box that shows
// all of it, as a caption that does not fit is measured at every paint: laid out once, then served.
void BM_LongTextMeasure(benchmark::State& state) {
    Bitmap bitmap(20, 20, PixelFormat32bppARGB);
    Graphics g(&bitmap);
    StringFormat format;
    Font font(L"DejaVu Sans", 12.0f, FontStyleRegular, UnitPixel);
    std::wstring text(static_cast<std::size_t>(state.range(0)), L'a');
    for (std::size_t i = 5; i < text.size(); i += 6) {
        text[i] = L' ';
    }
    for (auto _ : state) {
        RectF box;
        INT fitted = 0, lines = 0;
        g.MeasureString(text.c_str(), -1, &font, RectF(0, 0, 3000, 20000), &format, &box, &fitted, &lines);
        benchmark::DoNotOptimize(fitted + lines);
    }
}
BENCHMARK(BM_LongTextMeasure)->Arg(50000)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// --- The slider body ------------------------------------------------------------------------------------------------
void BM_BodyGradient(benchmark::State& state) {
    Bitmap bitmap(442, 140, PixelFormat32bppARGB);
    Graphics g(&bitmap);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    const RectF bounds(0, 0, 441, 139);
    for (auto _ : state) {
        GraphicsPath path;
        AddRoundRect(path, bounds, 5);
        LinearGradientBrush brush(bounds, Color(0xFF5B7ACA), Color(0xFFFFFFFF), 90.0f, FALSE);
        brush.SetBlendTriangularShape(0.35f, 1.0f);
        g.FillPath(&brush, &path);
    }
    g.Flush();
}
TRAVIK_BENCHMARK(BM_BodyGradient);

void BM_BodyGradient_Baseline(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 442, 140);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, 0.5, 0.5);
    for (auto _ : state) {
        CairoRoundRect(cr, 0, 0, 441, 139, 5);
        cairo_pattern_t* pattern = cairo_pattern_create_linear(0, 0, 0, 139);
        cairo_pattern_add_color_stop_rgba(pattern, 0, 0x5B / 255.0, 0x7A / 255.0, 0xCA / 255.0, 1);
        cairo_pattern_add_color_stop_rgba(pattern, 0.35, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(pattern, 1, 0x5B / 255.0, 0x7A / 255.0, 0xCA / 255.0, 1);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_set_source(cr, pattern);
        cairo_fill(cr);
        cairo_pattern_destroy(pattern);
    }
    cairo_surface_flush(surface);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
TRAVIK_BENCHMARK(BM_BodyGradient_Baseline);

// --- The thumb ------------------------------------------------------------------------------------------------------
// The thumb's fill: its rounded rectangle with the path gradient of the enabled state.
void FillThumb(Graphics& g, const RectF& rect) {
    const Color surround[] = {Color(0xC8E3F3FF), Color(0x8CFF6400), Color(0xC86796A1), Color(0xC84C7692)};
    GraphicsPath path;
    AddRoundRect(path, rect, 5);
    PathGradientBrush brush(&path);
    brush.SetCenterColor(Color(0x9B00FF00));
    INT count = 4;
    brush.SetSurroundColors(surround, &count);
    g.FillPath(&brush, &path);
}

void BM_PathGradientThumb(benchmark::State& state) {
    Bitmap bitmap(160, 160, PixelFormat32bppARGB);
    Graphics g(&bitmap);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    for (auto _ : state) {
        FillThumb(g, RectF(20, 20, 120, 120));
    }
    g.Flush();
}
TRAVIK_BENCHMARK(BM_PathGradientThumb);

void BM_PathGradientThumb_Baseline(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 160, 160);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, 0.5, 0.5);
    for (auto _ : state) {
        CairoRoundRect(cr, 20, 20, 120, 120, 5);
        cairo_set_source_rgba(cr, 0, 1, 0, 0x9B / 255.0);
        cairo_fill(cr);
    }
    cairo_surface_flush(surface);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
TRAVIK_BENCHMARK(BM_PathGradientThumb_Baseline);

// The thumb as a value change draws it: on a painted picture, at a new sub-pixel place every time (a golden-ratio
// sequence), so no picture of an earlier frame serves; filled with its path gradient and outlined.
constexpr REAL kThumbSize = 60;

RectF MovingThumb(long frame) {
    constexpr double kGolden = 0.6180339887498949;
    const double t = double(frame) * kGolden;
    return RectF(REAL(10 + (t - std::floor(t)) * 300), 20.5f, kThumbSize, kThumbSize);
}

void PaintGround(Graphics& g) {
    SolidBrush ground(Color(0xFFD0D8E8));
    g.FillRectangle(&ground, 0, 0, 442, 140);
}

void BM_MovingThumbFill(benchmark::State& state) {
    Bitmap bitmap(442, 140, PixelFormat32bppARGB);
    Graphics g(&bitmap);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    PaintGround(g);
    long frame = 0;
    for (auto _ : state) {
        FillThumb(g, MovingThumb(++frame));
    }
    g.Flush();
}
TRAVIK_BENCHMARK(BM_MovingThumbFill);

void BM_MovingThumbStroke(benchmark::State& state) {
    Bitmap bitmap(442, 140, PixelFormat32bppARGB);
    Graphics g(&bitmap);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    PaintGround(g);
    Pen pen(Color(0xFF000000), 1.0f);
    long frame = 0;
    for (auto _ : state) {
        GraphicsPath path;
        AddRoundRect(path, MovingThumb(++frame), 5);
        g.DrawPath(&pen, &path);
    }
    g.Flush();
}
TRAVIK_BENCHMARK(BM_MovingThumbStroke);

// The same outline stroked directly with Cairo.
void BM_MovingThumbStroke_Baseline(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 442, 140);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0xD0 / 255.0, 0xD8 / 255.0, 0xE8 / 255.0);
    cairo_paint(cr);
    cairo_translate(cr, 0.5, 0.5);
    cairo_set_line_width(cr, 1.0);
    long frame = 0;
    for (auto _ : state) {
        const RectF rc = MovingThumb(++frame);
        CairoRoundRect(cr, rc.X, rc.Y, rc.Width, rc.Height, 5);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
    }
    cairo_surface_flush(surface);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
TRAVIK_BENCHMARK(BM_MovingThumbStroke_Baseline);

}  // namespace
