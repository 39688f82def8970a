// The demonstration's compiled-in resources and error texts, without any window: the images are what the
// buttons and the icon group promise (sizes and depths), and an exception becomes readable text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <span>
#include <stdexcept>
#include <string>

#include "DemoResources.h"
#include "ErrorText.h"
#include "Resource.h"

namespace {

// What a PNG's header and palette say about it.
struct PngFacts {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;
    int colourType = 0;  // 2 RGB, 3 palette, 6 RGBA
    // Counted in colours, not bytes; it stays 0 when the image has no PLTE chunk.
    std::size_t paletteSize = 0;
};

// The caller must make sure that four bytes exist at the offset, since indexing a span is not
// checked. Each byte is widened before the shift, because a byte of 0x80 or more shifted by 24
// would not fit a signed int. The bytes 00 00 01 00 give 256.
std::uint32_t BigEndian32(std::span<const unsigned char> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

// Reads the fixed header fields by offset, then steps from chunk to chunk to size the palette.
// Data that isn't a PNG yields all zeros, which the callers' size comparisons turn into a failure.
PngFacts ReadPng(std::span<const unsigned char> png) {
    PngFacts facts;
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 33 bytes are the 8-byte signature plus the whole IHDR chunk: length 4, type 4, data 13 and
    // checksum 4. This makes the fixed offsets up to 25 below valid.
    if (png.size() < 33 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin())) {
        return facts;
    }
    // IHDR's data begins at 16, after the signature (8), the chunk length (4) and the chunk type
    // (4).
    facts.width = BigEndian32(png, 16);
    facts.height = BigEndian32(png, 20);
    facts.bitDepth = png[24];
    facts.colourType = png[25];
    // Walk the chunks for the palette.
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::uint32_t length = BigEndian32(png, at);
        const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        if (type == "PLTE") {
            // A palette entry takes three bytes, so a chunk of 192 bytes holds 64 colours.
            facts.paletteSize = length / 3;
        }
        // The length covers only the data; the other 12 bytes are the length field, type and
        // checksum. From offset 8, IHDR's 13 data bytes lead to 8 + 12 + 13 = 33, the next chunk.
        at += 12 + length;
    }
    return facts;
}

// Finds a bitmap by its resource id in the module's table; an unknown id gives null, which callers
// must rule out before reading the image.
const ImageResource* Bitmap(UINT id) {
    for (const auto& entry : TravikDemo::DemoResourceModule().bitmaps) {
        if (entry.id == id) {
            return entry.resource;
        }
    }
    return nullptr;
}

TEST(DemoResources, BitmapsHaveTheSizesAndDepthsOfTheirButtons) {
    struct Row {
        UINT id;
        std::uint32_t size;
        int colourType;
    };
    const Row rows[] = {
        {IDB_ENABLE_CHECKED, 16, 6}, {IDB_ENABLE_UNCHECKED, 16, 6}, {IDB_NARROW, 32, 2},
        {IDB_WIDEN, 32, 2},          {IDB_MOVE_LEFT, 32, 2},        {IDB_MOVE_RIGHT, 32, 6},
        {IDB_TALLER, 32, 2},         {IDB_SHORTER, 32, 2},          {IDB_SLIDER_COLOR, 32, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const ImageResource* image = Bitmap(row.id);
        ASSERT_NE(image, nullptr);
        const PngFacts facts = ReadPng(image->png);
        EXPECT_EQ(facts.width, row.size);
        EXPECT_EQ(facts.height, row.size);
        EXPECT_EQ(facts.bitDepth, 8);
        EXPECT_EQ(facts.colourType, row.colourType);
    }
    // The lookup can be dereferenced directly: this id is among the rows, and the fatal check in
    // the loop would have left the test had it been absent.
    const PngFacts colourTile = ReadPng(Bitmap(IDB_SLIDER_COLOR)->png);
    EXPECT_GT(colourTile.paletteSize, 0u);
    // The limit is tighter than the format's, as 8 bits per pixel would allow 256 entries.
    EXPECT_LE(colourTile.paletteSize, 64u);
}

TEST(DemoResources, IconGroupHoldsEverySizeAtEveryDepth) {
    const auto& icons = TravikDemo::DemoResourceModule().icons;
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].id, static_cast<UINT>(IDR_MAINFRAME));
    // A multiset and not a set, so that an image stored twice makes the comparison fail instead of
    // vanishing.
    std::multiset<std::pair<std::uint32_t, int>> found;  // (size, bits per pixel)
    for (const ImageResource& image : icons[0].resource->images) {
        const PngFacts facts = ReadPng(image.png);
        EXPECT_EQ(facts.width, facts.height);
        // Only palette images are told apart by bit depth; an image of another colour type counts
        // as 32 bits per pixel.
        const int bits = facts.colourType == 3 ? facts.bitDepth : 32;
        if (facts.colourType == 3) {
            // A palette may not hold more colours than its indices can address: 16 at 4 bits, 256
            // at 8.
            EXPECT_LE(facts.paletteSize, std::size_t{1} << facts.bitDepth);
        }
        found.insert({facts.width, bits});
    }
    // The largest size comes in one depth only. With the four sizes at three depths each, the
    // group must hold exactly 13 images.
    std::multiset<std::pair<std::uint32_t, int>> expected = {{256, 32}};
    for (std::uint32_t size : {16u, 24u, 32u, 48u}) {
        for (int bits : {4, 8, 32}) {
            expected.insert({size, bits});
        }
    }
    EXPECT_EQ(found, expected);
}

TEST(DemoResources, ModuleNamesTheDialogAndTheMenu) {
    const ResourceModule& module = TravikDemo::DemoResourceModule();
    // Fatal because the lines below index the first element; the same holds for the menus.
    ASSERT_EQ(module.dialogs.size(), 1u);
    EXPECT_EQ(module.dialogs[0].id, static_cast<UINT>(IDD_TRAVIK_DIALOG));
    EXPECT_EQ(module.dialogs[0].resource->items.size(), 23u);
    ASSERT_EQ(module.menus.size(), 1u);
    EXPECT_EQ(module.menus[0].id, static_cast<UINT>(IDR_MENU_OPTIONS));
    const MenuItemTemplate& popup = module.menus[0].resource->items[0];
    EXPECT_EQ(popup.text, L"Options");
    EXPECT_EQ(popup.childCount, 10u);
}

TEST(ErrorText, ExceptionsBecomeReadableCaptionsAndTexts) {
    const std::invalid_argument error("Wrong parameters");
    EXPECT_EQ(TravikDemo::ReadableTypeName(error), L"std::invalid_argument");
    EXPECT_EQ(TravikDemo::ReadableTypeName(std::runtime_error("x")), L"std::runtime_error");

    struct Row {
        const char* in;
        std::wstring out;
    };
    // The literal with the stray byte is split because a hex escape takes in every hex digit after
    // it, and b is one. The last row's bytes would decode to U+D800, a surrogate, so each of the
    // three comes out as its own character.
    const Row rows[] = {
        {"Wrong parameters in slTest.SetInitVals(-0.0002, 0.0002, -1, 0)",
         L"Wrong parameters in slTest.SetInitVals(-0.0002, 0.0002, -1, 0)"},
        {"", L""},
        {"caf\xC3\xA9 \xE2\x82\xAC", L"caf\u00E9 \u20AC"},  // UTF-8 decoded
        {"a\xFF"
         "b",
         L"a\u00FF"
         L"b"},                                   // a stray byte stands for itself
        {"\xC3", L"\u00C3"},                      // a sequence cut short
        {"\xED\xA0\x80", L"\u00ED\u00A0\u0080"},  // a surrogate is not a character
    };
    for (const Row& row : rows) {
        EXPECT_EQ(TravikDemo::WidenText(row.in), row.out) << row.in;
    }
    EXPECT_EQ(TravikDemo::WidenText(nullptr), L"");
}

}  // namespace
