// Draws the demonstration's button bitmaps and its application icon with Cairo and writes them as PNG files.
// The PNG files are committed beside this program and compiled into travik-demo; run this program again only to
// change a picture:
//
//     travik-draw-images demo/res/images
//
// Sections: pixel buffers and PNG writing (true colour and palette); shapes; the pictures; main.

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// --- Pixel buffers and PNG writing ------------------------------------------------------------------------------

struct Rgba {
    std::uint8_t r, g, b, a;
    bool operator==(const Rgba& o) const = default;
};

// A picture in straight (not premultiplied) RGBA, one row after another.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
};

// How a picture is stored: the depth decides the PNG colour type.
enum class Depth { Palette4, Palette8With64Colours, Palette8, Rgb24, Rgba32 };

using DrawFn = std::function<void(cairo_t*, int size)>;

// Draws on a fresh, fully transparent surface and converts the result to straight RGBA. The
// callback is told only the width, so a drawing that scales by its size, as DrawAppIcon does,
// needs a square picture.
Picture Render(int width, int height, const DrawFn& draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr, width);
    cairo_destroy(cr);
    // Pending drawing has to reach the pixel memory before it is read below.
    cairo_surface_flush(surface);

    Picture picture{width, height, {}};
    picture.pixels.reserve(static_cast<std::size_t>(width) * height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and may exceed width * 4, so each row is located through it.
        // Cairo stores a pixel as one 32-bit word in native byte order, which lets the shifts
        // below work whatever the machine's byte order.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = row[x];
            const unsigned a = argb >> 24;
            // Undoes the multiplication by alpha, rounding to nearest: c = 64 at a = 128 gives (64
            // * 255 + 64) / 128 = 128. Alpha 0 has no colour to recover and would divide by zero.
            auto unpremultiply = [a](unsigned c) {
                return static_cast<std::uint8_t>(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a));
            };
            picture.pixels.push_back({unpremultiply((argb >> 16) & 0xFF), unpremultiply((argb >> 8) & 0xFF),
                                      unpremultiply(argb & 0xFF), static_cast<std::uint8_t>(a)});
        }
    }
    cairo_surface_destroy(surface);
    return picture;
}

// Squared distance over the four channels; the root is left out because MapToPalette only compares
// results. The largest value, 4 * 255 * 255 = 260100, fits an int.
int Distance(const Rgba& a, const Rgba& b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da;
}

// A palette for at most `count` colours by median cut: the opaque pixels are split again and again at the median
// of the box with the widest channel, and each box gives its average colour, so that a small region of a colour
// of its own (the red thumb of the icon) keeps an entry. Index 0 is fully transparent when the picture has
// transparent pixels: palette images keep only a one-bit mask, as small icons do.
std::vector<Rgba> ChoosePalette(const Picture& picture, std::size_t count, bool transparentEntry) {
    std::vector<Rgba> opaque;
    for (const Rgba& p : picture.pixels) {
        // The limit of 128 must agree with MapToPalette: with a transparent entry, pixels below it
        // go to entry 0 there and must not pull the averages here.
        if (!transparentEntry || p.a >= 128) {
            opaque.push_back({p.r, p.g, p.b, 255});
        }
    }
    using Box = std::vector<Rgba>;
    // Returns the channel with the greatest spread and that spread; on a tie the earlier channel
    // stays. Spreads of 40, 90 and 90 give channel 1 and 90.
    auto widest = [](const Box& box) {
        std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
        for (const Rgba& p : box) {
            const std::array<int, 3> c{p.r, p.g, p.b};
            for (int i = 0; i < 3; ++i) {
                lo[i] = std::min(lo[i], c[i]);
                hi[i] = std::max(hi[i], c[i]);
            }
        }
        int channel = 0;
        for (int i = 1; i < 3; ++i) {
            if (hi[i] - lo[i] > hi[channel] - lo[channel]) {
                channel = i;
            }
        }
        return std::pair{channel, hi[channel] - lo[channel]};
    };
    const std::size_t colours = count - (transparentEntry ? 1 : 0);
    std::vector<Box> boxes;
    if (!opaque.empty()) {
        boxes.push_back(opaque);
    }
    // Each pass splits one box, until the palette is full or no box is left that holds two
    // different colours. A picture with few colours thus gets a shorter palette.
    while (boxes.size() < colours) {
        std::size_t pick = boxes.size();
        int range = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const int r = widest(boxes[i]).second;
            // A box of one colour has a range of 0 and is never picked, so a split box has at
            // least two pixels and both halves are non-empty; the averages below can divide by the
            // size.
            if (boxes[i].size() > 1 && r > range) {
                pick = i;
                range = r;
            }
        }
        if (pick == boxes.size()) {
            break;
        }
        Box& box = boxes[pick];
        const int channel = widest(box).first;
        auto key = [channel](const Rgba& p) { return channel == 0 ? p.r : channel == 1 ? p.g : p.b; };
        std::sort(box.begin(), box.end(), [&](const Rgba& a, const Rgba& b) { return key(a) < key(b); });
        Box upper(box.begin() + box.size() / 2, box.end());
        box.resize(box.size() / 2);
        // May move the elements of boxes and leave the reference box dangling, so it comes after
        // the last use of box.
        boxes.push_back(std::move(upper));
    }
    std::vector<Rgba> palette;
    if (transparentEntry) {
        palette.push_back({0, 0, 0, 0});
    }
    for (const Box& box : boxes) {
        long r = 0, g = 0, b = 0;
        for (const Rgba& p : box) {
            r += p.r;
            g += p.g;
            b += p.b;
        }
        const long n = static_cast<long>(box.size());
        palette.push_back({static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
                           static_cast<std::uint8_t>(b / n), 255});
    }
    if (palette.empty()) {
        palette.push_back({0, 0, 0, 255});
    }
    return palette;
}

// Gives each pixel the index of its nearest palette colour. transparentEntry must be the value
// passed to ChoosePalette, as it decides whether entry 0 is reserved.
std::vector<std::uint8_t> MapToPalette(const Picture& picture, const std::vector<Rgba>& palette,
                                       bool transparentEntry) {
    std::vector<std::uint8_t> indices;
    indices.reserve(picture.pixels.size());
    for (const Rgba& p : picture.pixels) {
        if (transparentEntry && p.a < 128) {
            indices.push_back(0);
            continue;
        }
        const Rgba opaque{p.r, p.g, p.b, 255};
        // Starting at 1 keeps a visible pixel off the transparent entry. When such a pixel exists,
        // entry 1 exists too, because ChoosePalette collected that same pixel.
        std::size_t best = transparentEntry ? 1 : 0;
        for (std::size_t i = best; i < palette.size(); ++i) {
            if (Distance(palette[i], opaque) < Distance(palette[best], opaque)) {
                best = i;
            }
        }
        indices.push_back(static_cast<std::uint8_t>(best));
    }
    return indices;
}

// An alpha just below 255 already counts, so a soft edge alone is enough to reserve entry 0, even
// though a pixel becomes transparent only below 128.
bool HasTransparency(const Picture& picture) {
    return std::any_of(picture.pixels.begin(), picture.pixels.end(), [](const Rgba& p) { return p.a < 255; });
}

// Writes the picture at the given depth. The rows are filled for the colour type, then handed to libpng at once.
bool WritePng(const std::filesystem::path& path, const Picture& picture, Depth depth) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);

    const bool palette = depth == Depth::Palette4 || depth == Depth::Palette8 || depth == Depth::Palette8With64Colours;
    const int bitDepth = depth == Depth::Palette4 ? 4 : 8;
    const int colourType = palette                 ? PNG_COLOR_TYPE_PALETTE
                           : depth == Depth::Rgb24 ? PNG_COLOR_TYPE_RGB
                                                   : PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_IHDR(png, info, picture.width, picture.height, bitDepth, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

    std::vector<std::vector<png_byte>> rows(picture.height);
    std::vector<png_color> pngPalette;
    std::vector<png_byte> alphas;
    if (palette) {
        const std::size_t count = depth == Depth::Palette4 ? 16 : depth == Depth::Palette8 ? 256 : 64;
        const bool transparentEntry = HasTransparency(picture);
        const std::vector<Rgba> colours = ChoosePalette(picture, count, transparentEntry);
        for (const Rgba& c : colours) {
            pngPalette.push_back({c.r, c.g, c.b});
        }
        png_set_PLTE(png, info, pngPalette.data(), static_cast<int>(pngPalette.size()));
        // The list covers entry 0 alone, since PNG treats palette entries beyond it as opaque.
        // This works because ChoosePalette puts the transparent colour first.
        if (transparentEntry) {
            alphas.push_back(0);
            png_set_tRNS(png, info, alphas.data(), 1, nullptr);
        }
        const std::vector<std::uint8_t> indices = MapToPalette(picture, colours, transparentEntry);
        for (int y = 0; y < picture.height; ++y) {
            // At 4 bits two pixels share a byte and an odd width rounds up: 24 pixels take 12
            // bytes, 17 would take 9. The zero fill is what lets the nibbles be merged with |=
            // below.
            rows[y].assign(bitDepth == 4 ? (picture.width + 1) / 2 : picture.width, 0);
            for (int x = 0; x < picture.width; ++x) {
                const std::uint8_t index = indices[static_cast<std::size_t>(y) * picture.width + x];
                if (bitDepth == 4) {
                    // The left pixel goes into the high nibble: indices 3 and 10 make 0x3A.
                    rows[y][x / 2] |= static_cast<png_byte>(x % 2 == 0 ? index << 4 : index);
                } else {
                    rows[y][x] = index;
                }
            }
        }
    } else {
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const Rgba& p = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
                // Rgb24 drops alpha here, so it suits only pictures that cover their whole
                // surface, as those starting with FillBackground do.
                rows[y].insert(rows[y].end(), {p.r, p.g, p.b});
                if (depth == Depth::Rgba32) {
                    rows[y].push_back(p.a);
                }
            }
        }
    }
    std::vector<png_bytep> rowPointers;
    for (auto& row : rows) {
        rowPointers.push_back(row.data());
    }
    // Writes the header with the palette and transparency, so both must be set before this call.
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the buffered bytes, so a full disk may show up only here.
    return std::fclose(file) == 0;
}

// --- Shapes -----------------------------------------------------------------------------------------------------

struct Colour {
    double r, g, b;
};

constexpr Colour kBackground{167 / 255.0, 179 / 255.0, 167 / 255.0};
constexpr Colour kYellow{1.0, 0.84, 0.0};
constexpr Colour kBlue{0.12, 0.33, 0.86};
constexpr Colour kOutline{0.15, 0.15, 0.18};

void SetColour(cairo_t* cr, const Colour& c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void FillBackground(cairo_t* cr) {
    SetColour(cr, kBackground);
    cairo_paint(cr);
}

// An arrow from the tail (x0, y0) to the tip (x1, y1): a shaft and a triangular head, filled and outlined.
void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1, const Colour& fill) {
    const double length = std::hypot(x1 - x0, y1 - y0);
    // The head takes 55 percent of the arrow, at most 8 units: a 13-unit arrow gets 7.15, a
    // 25-unit one 8.
    const double head = std::min(length * 0.55, 8.0);
    const double shaft = 2.2;     // half the shaft's width
    const double headHalf = 6.0;  // half the head's width
    cairo_save(cr);
    cairo_translate(cr, x0, y0);
    // Turns the x axis along the arrow, so one outline serves every direction. Going from (16,
    // 14.5) to (16, 1.5) the angle is -pi/2, which points up because y grows downwards.
    cairo_rotate(cr, std::atan2(y1 - y0, x1 - x0));
    cairo_move_to(cr, 0, -shaft);
    cairo_line_to(cr, length - head, -shaft);
    cairo_line_to(cr, length - head, -headHalf);
    cairo_line_to(cr, length, 0);
    cairo_line_to(cr, length - head, headHalf);
    cairo_line_to(cr, length - head, shaft);
    cairo_line_to(cr, 0, shaft);
    cairo_close_path(cr);
    // Restores the coordinates but not the path, which is no part of the saved state; the outline
    // is still there to fill and stroke.
    cairo_restore(cr);
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
}

// Adds the outline to the path and leaves painting to the caller. The arcs run clockwise from the
// top right, and Cairo joins them with the straight sides. r must not exceed half the shorter
// side. The new sub-path keeps a line from being drawn from an earlier point.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// --- The pictures -----------------------------------------------------------------------------------------------

void DrawTick(cairo_t* cr, int) {
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, 2.5, 8.5);
    cairo_line_to(cr, 6.5, 12.5);
    cairo_line_to(cr, 13.5, 3.5);
    cairo_set_source_rgb(cr, 0.05, 0.62, 0.1);
    cairo_stroke(cr);
}

void DrawCross(cairo_t* cr, int) {
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 3.5, 3.5);
    cairo_line_to(cr, 12.5, 12.5);
    cairo_move_to(cr, 12.5, 3.5);
    cairo_line_to(cr, 3.5, 12.5);
    cairo_set_source_rgb(cr, 0.85, 0.08, 0.08);
    cairo_stroke(cr);
}

void DrawNarrow(cairo_t* cr, int) {
    FillBackground(cr);
    Arrow(cr, 1.5, 16, 14.5, 16, kBlue);
    Arrow(cr, 30.5, 16, 17.5, 16, kYellow);
}

void DrawWiden(cairo_t* cr, int) {
    FillBackground(cr);
    Arrow(cr, 14.5, 16, 1.5, 16, kYellow);
    Arrow(cr, 17.5, 16, 30.5, 16, kBlue);
}

void DrawLeft(cairo_t* cr, int) {
    FillBackground(cr);
    Arrow(cr, 28.5, 16, 3.5, 16, kBlue);
}

// The 32-bit image keeps a transparent background, so the button's face shows around the arrow.
void DrawRight(cairo_t* cr, int) {
    Arrow(cr, 3.5, 16, 28.5, 16, kBlue);
}

void DrawTaller(cairo_t* cr, int) {
    FillBackground(cr);
    Arrow(cr, 16, 14.5, 16, 1.5, kBlue);
    Arrow(cr, 16, 17.5, 16, 30.5, kYellow);
}

void DrawShorter(cairo_t* cr, int) {
    FillBackground(cr);
    Arrow(cr, 16, 1.5, 16, 14.5, kYellow);
    Arrow(cr, 16, 30.5, 16, 17.5, kBlue);
}

// A rounded tile shading from yellow to green with a white paint drop on it.
void DrawColourTile(cairo_t* cr, int) {
    FillBackground(cr);
    RoundedRect(cr, 2, 2, 28, 28, 6);
    cairo_pattern_t* shade = cairo_pattern_create_linear(2, 2, 30, 30);
    cairo_pattern_add_color_stop_rgb(shade, 0, 1.0, 0.9, 0.15);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.1, 0.6, 0.2);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    cairo_set_source_rgb(cr, 0.2, 0.35, 0.2);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);

    cairo_move_to(cr, 16, 6);
    cairo_curve_to(cr, 18, 11, 23, 15, 23, 19.5);
    // The lower half circle, from (23, 19.5) through the bottom to (9, 19.5); its ends meet the
    // two curves that rise to the tip.
    cairo_arc(cr, 16, 19.5, 7, 0, M_PI);
    cairo_curve_to(cr, 9, 15, 14, 11, 16, 6);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

// The application icon: a slider body with the control's bar colour, its track and a round thumb, drawn on a
// 256-unit grid and scaled to each size.
void DrawAppIcon(cairo_t* cr, int size) {
    cairo_scale(cr, size / 256.0, size / 256.0);
    RoundedRect(cr, 8, 64, 240, 128, 40);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 64, 0, 192);
    cairo_pattern_add_color_stop_rgb(body, 0, 0x5B / 255.0, 0x7A / 255.0, 0xCA / 255.0);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.82, 0.87, 0.97);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_source_rgb(cr, 0.13, 0.2, 0.42);
    // Small icons get a doubled line, which would otherwise nearly vanish: 20 units at 16 pixels
    // are 1.25 pixels, where 10 would be 0.625.
    cairo_set_line_width(cr, size <= 24 ? 20 : 10);
    cairo_stroke(cr);

    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 16);
    // The round caps add half the line width, so the track reaches from 40 to 216.
    cairo_move_to(cr, 48, 128);
    cairo_line_to(cr, 208, 128);
    cairo_set_source_rgb(cr, 0.95, 0.96, 1.0);
    cairo_stroke(cr);

    cairo_arc(cr, 150, 128, 44, 0, 2 * M_PI);
    cairo_pattern_t* thumb = cairo_pattern_create_radial(140, 116, 6, 150, 128, 44);
    cairo_pattern_add_color_stop_rgb(thumb, 0, 1.0, 0.85, 0.75);
    cairo_pattern_add_color_stop_rgb(thumb, 1, 0.85, 0.15, 0.1);
    cairo_set_source(cr, thumb);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(thumb);
    cairo_set_source_rgb(cr, 0.35, 0.05, 0.05);
    cairo_set_line_width(cr, size <= 24 ? 16 : 8);
    cairo_stroke(cr);
}

struct Output {
    // File name without its extension. It is also the stem of the matching kPng_ array in
    // ResourceModule.cpp, so a rename has to reach both.
    std::string name;
    int width;
    int height;
    Depth depth;
    DrawFn draw;
};

// Nine button pictures, twelve icons from four sizes at three depths, and the 256-pixel icon: 22
// files.
std::vector<Output> AllPictures() {
    std::vector<Output> outputs = {
        {"bitmap129_tick", 16, 16, Depth::Rgba32, DrawTick},
        {"bitmap130_cross", 16, 16, Depth::Rgba32, DrawCross},
        {"bitmap132_narrow", 32, 32, Depth::Rgb24, DrawNarrow},
        {"bitmap133_widen", 32, 32, Depth::Rgb24, DrawWiden},
        {"bitmap134_left", 32, 32, Depth::Rgb24, DrawLeft},
        {"bitmap135_right", 32, 32, Depth::Rgba32, DrawRight},
        {"bitmap136_taller", 32, 32, Depth::Rgb24, DrawTaller},
        {"bitmap137_shorter", 32, 32, Depth::Rgb24, DrawShorter},
        {"bitmap138_colour", 32, 32, Depth::Palette8With64Colours, DrawColourTile},
    };
    for (int size : {16, 24, 32, 48}) {
        // Naming std::pair in the first element fixes the type of the braced elements after it.
        // Size 24 with 8 bits yields "icon128_24_8bit".
        for (auto [bits, depth] : {std::pair{4, Depth::Palette4}, {8, Depth::Palette8}, {32, Depth::Rgba32}}) {
            outputs.push_back({"icon128_" + std::to_string(size) + "_" + std::to_string(bits) + "bit", size, size,
                               depth, DrawAppIcon});
        }
    }
    outputs.push_back({"icon128_256_32bit", 256, 256, Depth::Rgba32, DrawAppIcon});
    return outputs;
}

}  // namespace

// Returns 2 for a wrong call and 1 at the first picture that cannot be written; pictures written
// before that stay on disk.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // This overload reports through the error code instead of throwing. An existing folder is no
    // error, and a folder that could not be made shows up when WritePng fails to open its file.
    std::filesystem::create_directories(folder, error);
    for (const Output& output : AllPictures()) {
        const Picture picture = Render(output.width, output.height, output.draw);
        const std::filesystem::path path = folder / (output.name + ".png");
        if (!WritePng(path, picture, output.depth)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
    }
    return 0;
}
