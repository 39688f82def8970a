// Bitmaps: pixel access, locking, PNG output and input.

#include "DrawingTest.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace travik_test {
namespace {

using GdiplusBitmapTest = DrawingTest;

TEST_F(GdiplusBitmapTest, PixelsRoundTripAsStraightArgb) {
    Bitmap bitmap(4, 3, PixelFormat32bppARGB);
    // The alphas run from opaque through half and nearly transparent to zero. At 0x80 a channel
    // survives premultiplying to within 1; below that the tolerance of 255 accepts whatever colour
    // comes back, and only the alpha is compared exactly.
    for (ARGB value : {0xFF102030u, 0x80FF8040u, 0x01FFFFFFu, 0x00000000u}) {
        ASSERT_EQ(bitmap.SetPixel(1, 2, Color(value)), Ok);
        Color back;
        ASSERT_EQ(bitmap.GetPixel(1, 2, &back), Ok);
        // Storage is premultiplied: nearly transparent pixels keep their alpha but not their colour.
        EXPECT_TRUE(ColorNear(back.GetValue(), value, value >> 24 >= 0x80 ? 1 : 255));
        EXPECT_EQ(back.GetA(), value >> 24);
    }
    Color c;
    // Valid columns are 0 to 3 and rows 0 to 2, so these calls try the first position beyond the
    // right, top and bottom edges.
    EXPECT_EQ(bitmap.GetPixel(4, 0, &c), InvalidParameter);
    EXPECT_EQ(bitmap.GetPixel(0, -1, &c), InvalidParameter);
    EXPECT_EQ(bitmap.SetPixel(0, 3, Color(0xFF000000)), InvalidParameter);
}

TEST_F(GdiplusBitmapTest, LockBitsReadsAndWritesARectangle) {
    Bitmap bitmap(6, 5, PixelFormat32bppARGB);
    bitmap.SetPixel(2, 1, Color(0xFF0000FF));
    // Covers columns 2 to 4 and rows 1 to 2, so the blue pixel set above is the rectangle's first.
    const Rect area(2, 1, 3, 2);
    BitmapData data;
    ASSERT_EQ(bitmap.LockBits(&area, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
    EXPECT_EQ(data.Width, 3u);
    EXPECT_EQ(data.Height, 2u);
    auto* rows = static_cast<BYTE*>(data.Scan0);
    EXPECT_EQ(reinterpret_cast<ARGB*>(rows)[0], 0xFF0000FFu);
    // Stride counts bytes, so it is added to the byte pointer before the cast. Row 1, index 2 of
    // the rectangle is pixel (2 + 2, 1 + 1) = (4, 2) of the bitmap, read back below after
    // unlocking.
    reinterpret_cast<ARGB*>(rows + data.Stride)[2] = 0xFF00FF00;
    BitmapData second;
    // While one lock is held a second is refused, even for reading only.
    EXPECT_EQ(bitmap.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &second), WrongState);
    ASSERT_EQ(bitmap.UnlockBits(&data), Ok);
    Color c;
    bitmap.GetPixel(4, 2, &c);
    EXPECT_EQ(c.GetValue(), 0xFF00FF00u);

    // Starts inside the bitmap but would reach column 6 and row 6, past the last ones, 5 and 4.
    // Such a rectangle is refused, not clipped, and leaves no lock behind, so the unlock that
    // follows reports WrongState.
    const Rect outside(4, 4, 3, 3);
    EXPECT_EQ(bitmap.LockBits(&outside, ImageLockModeRead, PixelFormat32bppARGB, &data), InvalidParameter);
    EXPECT_EQ(bitmap.UnlockBits(&data), WrongState);
}

TEST_F(GdiplusBitmapTest, PngRoundTripAndBadData) {
    Bitmap bitmap(5, 4, PixelFormat32bppARGB);
    bitmap.SetPixel(0, 0, Color(0xFFFF0000));
    bitmap.SetPixel(4, 3, Color(0x8000FF00));
    // A writable array is needed because mkstemp replaces the X characters in place. It also
    // creates the file, so only the name is kept and the descriptor closed.
    char path[] = "/tmp/travik-gdiplus-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(bitmap.SavePng(path), Ok);
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The bytes are already in memory, so the file can go before the assertions below get a chance
    // to end the test.
    std::remove(path);

    std::unique_ptr<Bitmap> decoded = Bitmap::FromPngData(bytes.data(), bytes.size());
    ASSERT_EQ(decoded->GetLastStatus(), Ok);
    EXPECT_EQ(decoded->GetWidth(), 5u);
    EXPECT_EQ(decoded->GetHeight(), 4u);
    Color c;
    decoded->GetPixel(0, 0, &c);
    EXPECT_EQ(c.GetValue(), 0xFFFF0000u);
    decoded->GetPixel(4, 3, &c);
    EXPECT_TRUE(ColorNear(c.GetValue(), 0x8000FF00, 2));
    decoded->GetPixel(2, 2, &c);
    // A pixel that was never set comes back as fully transparent black.
    EXPECT_EQ(c.GetValue(), 0u);

    const unsigned char garbage[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    // Three kinds of bad input: data shorter than the PNG signature, a real file cut in half, and
    // a null pointer with size zero. Each must still return an object, with zero width and a
    // failed status, so callers check the status and not the pointer.
    for (auto [data, size] : {std::pair{garbage, sizeof garbage},
                              {bytes.data(), bytes.size() / 2},
                              {static_cast<const unsigned char*>(nullptr), size_t(0)}}) {
        std::unique_ptr<Bitmap> bad = Bitmap::FromPngData(data, size);
        ASSERT_NE(bad, nullptr);
        EXPECT_EQ(bad->GetWidth(), 0u);
        EXPECT_NE(bad->GetLastStatus(), Ok);
    }
    EXPECT_NE(bitmap.SavePng("/nonexistent-directory/x.png"), Ok);
}

}  // namespace
}  // namespace travik_test
