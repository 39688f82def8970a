// Fonts and text: family resolution and fallback, measuring with wrapping, fitting and line counts, drawing as
// plain text, clipping and alignment.

#include "DrawingTest.h"

#include <string>

namespace travik_test {
namespace {

using GdiplusTextTest = DrawingTest;

// The buffer starts zeroed and the call's status is dropped, so a family that writes no name comes
// back as an empty string. The fallback test relies on this when it first asserts that the sans
// serif name is not empty.
std::wstring FamilyName(const FontFamily& family) {
    WCHAR name[LF_FACESIZE] = {};
    family.GetFamilyName(name);
    return name;
}

// Asks the font for the family it ended up with, which after a fallback differs from the name it
// was made with.
std::wstring FamilyOf(const Font& font) {
    FontFamily family;
    font.GetFamily(&family);
    return FamilyName(family);
}

// The columns and rows that hold any ink, as (left, top, right, bottom) inclusive; left > right when empty.
struct Ink {
    // The start values lie outside any canvas used here, so the first inked pixel replaces all
    // four through min and max. Without ink, left stays 1048576 and right stays -1.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
Ink FindInk(const Canvas& canvas) {
    Ink ink;
    for (int y = 0; y < int(canvas.bitmap.GetHeight()); ++y) {
        for (int x = 0; x < int(canvas.bitmap.GetWidth()); ++x) {
            // The threshold of 40 out of 255 skips the faintest antialiased pixels, so the bounds
            // found may lie slightly inside the true edge of a glyph. The tolerances in the tests
            // below allow for that.
            if (canvas.AlphaAt(x, y) > 40) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    }
    return ink;
}

TEST_F(GdiplusTextTest, FamilyNamesResolveToInstalledCounterparts) {
    // Each pair is the requested name and the name the resolved family must report. The last pair
    // differs only in case: the lookup must ignore case and report the installed spelling.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"Palatino Linotype", L"P052"},
        {L"Arial", L"Liberation Sans"},
        {L"Verdana", L"DejaVu Sans"},
        {L"MS Shell Dlg", L"Liberation Sans"},
        {L"Times New Roman", L"Liberation Serif"},
        {L"Courier New", L"Liberation Mono"},
        {L"dejavu sans", L"DejaVu Sans"},
    };
    for (auto [requested, installed] : cases) {
        if (!FontFamily(installed).IsAvailable()) {
            // A missing package fails the test but does not end it, so one run names every missing
            // font. Copying wide characters into a narrow string works here because the installed
            // names are plain ASCII.
            ADD_FAILURE() << "the font packages are missing " << std::string(installed, installed + wcslen(installed));
            continue;
        }
        FontFamily family(requested);
        EXPECT_EQ(family.GetLastStatus(), Ok);
        EXPECT_EQ(FamilyName(family), installed);
    }
}

TEST_F(GdiplusTextTest, MissingFamilyFallsBackToGenericSansSerif) {
    // The expected fallback is read from the library, so the test does not depend on which sans
    // serif font is installed.
    const std::wstring sans = FamilyName(*FontFamily::GenericSansSerif());
    ASSERT_FALSE(sans.empty());
    // "Georgia" is a serif face: fontconfig would substitute a serif, the layer must not.
    for (const wchar_t* name : {L"No Such Family 123", L"Georgia", L""}) {
        FontFamily family(name);
        EXPECT_FALSE(family.IsAvailable());
        EXPECT_NE(family.GetLastStatus(), Ok);
        // A family made from an unknown name reports an error, whereas a font made from the same
        // name must be usable and carry the sans serif family. The empty name takes the same
        // route.
        Font font(name, 12.0f, FontStyleBold, UnitPixel);
        EXPECT_TRUE(font.IsAvailable());
        EXPECT_EQ(FamilyOf(font), sans);
    }
    // The fallback applies to names only. A default-constructed family stands for no face, and a
    // font built from such an object must fail with InvalidParameter.
    FontFamily invalid;
    Font fromInvalidFamily(&invalid, 12.0f);
    EXPECT_FALSE(fromInvalidFamily.IsAvailable());
    EXPECT_EQ(fromInvalidFamily.GetLastStatus(), InvalidParameter);
}

TEST_F(GdiplusTextTest, FontHeightFollowsUnitAndResolution) {
    Font pixels(L"Arial", 20.0f, FontStyleRegular, UnitPixel);
    Font points(L"Arial", 15.0f, FontStyleRegular, UnitPoint);  // 15 pt at 96 dpi is 20 px
    Canvas canvas(10, 10);
    EXPECT_NEAR(pixels.GetHeight(&canvas.graphics), points.GetHeight(&canvas.graphics), 0.01);
    EXPECT_GT(pixels.GetHeight(96.0f), 20.0f) << "line spacing exceeds the em size";
    EXPECT_LT(pixels.GetHeight(96.0f), 30.0f);
    // 15 pt is 20 px at 96 dpi and 25 px at 120 dpi, hence the factor 1.25.
    EXPECT_NEAR(points.GetHeight(120.0f), points.GetHeight(96.0f) * 1.25f, 0.05);
    EXPECT_NEAR(pixels.GetHeight(120.0f), pixels.GetHeight(96.0f), 0.01) << "pixel sizes ignore resolution";
}

// Width and height are those of the layout rectangle in pixels. The lines expected include one
// that shows only in part, and allFitted tells whether the fitted count must equal the text's
// length.
struct MeasureCase {
    const wchar_t* text;
    REAL width;
    REAL height;
    int lines;
    bool allFitted;
};

TEST_F(GdiplusTextTest, MeasureStringReportsLinesAndCharactersFitted) {
    Canvas canvas(10, 10);
    Font font(L"Verdana", 12.0f, FontStyleRegular, UnitPixel);
    // Expected box heights are multiples of this value, so the cases hold whatever line spacing
    // the font has.
    const REAL lineHeight = font.GetHeight(&canvas.graphics);
    StringFormat format;
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    const MeasureCase cases[] = {
        {L"Val = 255", 200, 30, 1, true},
        // Too wide: it wraps, the second line shows in part, the rest does not show.
        {L"A caption far too long for the slider area of this control", 80, 1.5f * lineHeight, 2, false},
        // Wrapping only at word boundaries: two words on two lines, both complete.
        {L"Caption Value", 70, 3 * lineHeight, 2, true},
    };
    for (const MeasureCase& c : cases) {
        const std::wstring text = c.text;
        // The counts start at -1, which no successful measurement gives, so an output that was
        // never written fails the checks below.
        RectF box;
        INT fitted = -1, lines = -1;
        ASSERT_EQ(canvas.graphics.MeasureString(text.c_str(), -1, &font, RectF(5, 5, c.width, c.height), &format, &box,
                                                &fitted, &lines),
                  Ok);
        EXPECT_EQ(lines, c.lines) << std::string(text.begin(), text.end());
        // Compares two truth values: the count equals the whole length exactly when the case says
        // that everything fits. The count itself is printed on failure.
        EXPECT_EQ(fitted == INT(text.length()), c.allFitted) << fitted;
        EXPECT_GT(fitted, 0);
        EXPECT_LE(box.Width, c.width + 0.5f);
        EXPECT_GT(box.Width, 0);
        // The box covers whole lines even when the rectangle cuts the last one: in the second case
        // the rectangle is 1.5 lines high, two lines are reported, and the box is two lines high.
        EXPECT_NEAR(box.Height, lines * lineHeight, 1.0f);
        // The rectangle starts at x = 5, so for a width of 200 the middle of the box must lie near
        // 105.
        EXPECT_NEAR(box.X + box.Width / 2, 5 + c.width / 2, 1.0f) << "centred horizontally";
        if (!c.allFitted) {
            // What was fitted is exactly what shows: measured alone, all of it fits.
            INT again = 0;
            // This call overwrites box and lines too, so the checks on the first measurement have
            // to come before it.
            canvas.graphics.MeasureString(text.c_str(), fitted, &font, RectF(5, 5, c.width, c.height), &format, &box,
                                          &again, &lines);
            EXPECT_EQ(again, fitted);
        }
    }
}

TEST_F(GdiplusTextTest, MeasureStringOfEmptyTextAndNoWrap) {
    Canvas canvas(10, 10);
    Font font(L"Arial", 12.0f, FontStyleRegular, UnitPixel);
    StringFormat centred;
    centred.SetAlignment(StringAlignmentCenter);
    // Starts with values that differ from the expected result, so that a call leaving the box
    // untouched is noticed.
    RectF box(1, 1, 1, 1);
    INT fitted = -1, lines = -1;
    ASSERT_EQ(canvas.graphics.MeasureString(L"", -1, &font, RectF(10, 20, 100, 30), &centred, &box, &fitted, &lines),
              Ok);
    // Empty text gives a box without size at the rectangle's top left corner. The centred format
    // does not move it to the middle, which would be x = 60.
    EXPECT_TRUE(box.Equals(RectF(10, 20, 0, 0)));
    EXPECT_EQ(fitted, 0);
    EXPECT_EQ(lines, 0);

    StringFormat noWrap(StringFormatFlagsNoWrap);
    ASSERT_EQ(canvas.graphics.MeasureString(L"far too long to fit in one line", -1, &font, RectF(0, 0, 40, 100),
                                            &noWrap, &box, &fitted, &lines),
              Ok);
    EXPECT_EQ(lines, 1);
    // All 31 characters count as fitted although the line is wider than the 40 pixels given:
    // without wrapping, the width does not limit the count.
    EXPECT_EQ(fitted, 31);
    EXPECT_GT(box.Width, 40.0f) << "unwrapped text keeps its width";
}

TEST_F(GdiplusTextTest, CharactersFittedCountWideCharacters) {
    // Characters outside the Basic Multilingual Plane are one wchar_t each, as std::wstring counts them.
    const std::wstring text = L"\u00E9\U0001F600 caf\u00E9";
    Canvas canvas(10, 10);
    Font font(L"DejaVu Sans", 12.0f, FontStyleRegular, UnitPixel);
    RectF box;
    INT fitted = 0, lines = 0;
    ASSERT_EQ(canvas.graphics.MeasureString(text.c_str(), INT(text.length()), &font, RectF(0, 0, 300, 40), nullptr,
                                            &box, &fitted, &lines),
              Ok);
    // The text has 7 characters. Counting UTF-8 bytes would give 12 and counting UTF-16 units 8,
    // so a count left in either encoding is caught.
    EXPECT_EQ(fitted, INT(text.length()));
    EXPECT_EQ(lines, 1);
}

// Texts far longer than a rectangle shows: a word of a million characters (which once took Pango minutes to wrap
// and overflowed the line extents), the same with spaces, and a million marks on one letter. The lines that show
// are those of the whole text: what was fitted, measured alone, fills the same lines and all of it fits. Run
// under the sanitizers this also catches any overflow in the line extents.
TEST_F(GdiplusTextTest, LongTextsMeasureTheLinesThatShow) {
    Canvas canvas(10, 10);
    Font font(L"DejaVu Sans", 24.0f, FontStyleRegular, UnitPixel);
    StringFormat centred;
    centred.SetAlignment(StringAlignmentCenter);
    centred.SetLineAlignment(StringAlignmentCenter);
    std::wstring spaced(1 << 20, L'x');
    // Puts spaces at 5, 12, 19 and so on: the first word has five letters and the following ones
    // six, so there are break points all along the text.
    for (std::size_t i = 5; i < spaced.size(); i += 7) {
        spaced[i] = L' ';
    }
    std::wstring marks = L"a";
    // The text is one base letter and 1048576 combining marks. The marks add no width of their
    // own, so it is expected to fit on one line in full.
    marks.append(1 << 20, L'\u0301');
    const struct {
        const char* name;
        std::wstring text;
        REAL width;
        INT lines;
        bool allFitted;
    } cases[] = {
        {"one word", std::wstring(1 << 20, L'x'), 40, 2, false},
        {"words", spaced, 150, 2, false},
        {"marks on one letter", marks, 150, 1, true},
    };
    // One and a half lines: the second line shows in part and is counted, a third would not be.
    // This is why the wrapping cases expect two lines.
    const REAL height = 1.5f * font.GetHeight(&canvas.graphics);
    for (const auto& c : cases) {
        const RectF rect(0, 0, c.width, height);
        RectF box;
        INT fitted = -1, lines = -1;
        ASSERT_EQ(canvas.graphics.MeasureString(c.text.c_str(), INT(c.text.size()), &font, rect, &centred, &box,
                                                &fitted, &lines),
                  Ok)
            << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(fitted == INT(c.text.size()), c.allFitted) << c.name << ": " << fitted;
        EXPECT_GT(box.Width, 0) << c.name;
        EXPECT_NEAR(box.Height, lines * font.GetHeight(&canvas.graphics), 1.0f) << c.name;
        if (!c.allFitted) {
            // Fitted is what shows: measured alone, all of it fits on as many lines. And the result does not depend
            // on how much text follows: cut shortly or far after the lines that show, it measures the same.
            INT again = -1, linesAlone = -1;
            RectF alone;
            canvas.graphics.MeasureString(c.text.c_str(), fitted, &font, rect, &centred, &alone, &again, &linesAlone);
            EXPECT_EQ(again, fitted) << c.name;
            EXPECT_EQ(linesAlone, lines) << c.name;
            // Both cuts leave more text than shows, one just past the visible lines and one well
            // past them. Count, lines and box must equal those of the full text, the box without
            // any tolerance.
            for (INT cut : {fitted + 40, fitted + 3000}) {
                RectF cutBox;
                INT cutFitted = -1, cutLines = -1;
                canvas.graphics.MeasureString(c.text.c_str(), cut, &font, rect, &centred, &cutBox, &cutFitted,
                                              &cutLines);
                EXPECT_EQ(cutFitted, fitted) << c.name << " cut at " << cut;
                EXPECT_EQ(cutLines, lines) << c.name << " cut at " << cut;
                EXPECT_TRUE(cutBox.Equals(box)) << c.name << " cut at " << cut;
            }
        }
        // Drawing goes through the same long texts, and only its status is checked here. The
        // canvas is as large as the rectangle, with the height cut to whole pixels.
        Canvas drawn(int(c.width), int(height));
        SolidBrush black(Color(255, 0, 0, 0));
        EXPECT_EQ(drawn.graphics.DrawString(c.text.c_str(), INT(c.text.size()), &font, rect, &centred, &black), Ok);
    }
}

TEST_F(GdiplusTextTest, MarkupIsDrawnAsPlainText) {
    Font font(L"DejaVu Sans", 16.0f, FontStyleRegular, UnitPixel);
    SolidBrush black(Color(0xFF000000));
    // Draws on a fresh canvas each time, so no ink of an earlier text is measured. The result is
    // the distance between the outer inked columns, and it is negative when nothing was drawn,
    // which makes the check for more than 0 below a check for any ink.
    auto inkWidth = [&](const wchar_t* text) {
        Canvas canvas(300, 40);
        EXPECT_EQ(canvas.graphics.DrawString(text, -1, &font, PointF(5, 5), &black), Ok);
        Ink ink = FindInk(canvas);
        return ink.right - ink.left;
    };
    RectF literal, amp;
    Canvas measure(10, 10);
    measure.graphics.MeasureString(L"<b>&amp;</b>", -1, &font, PointF(0, 0), &literal);
    measure.graphics.MeasureString(L"&", -1, &font, PointF(0, 0), &amp);
    // The literal text has 12 characters. Read as markup it would be a single bold ampersand, far
    // narrower than six plain ones.
    EXPECT_GT(literal.Width, 6 * amp.Width);
    EXPECT_NEAR(inkWidth(L"<b>&amp;</b>"), literal.Width, 4.0f) << "every character of the markup shows";
    EXPECT_GT(inkWidth(L"<i>"), 0) << "an unclosed tag is text, not a markup error";
}

TEST_F(GdiplusTextTest, DrawStringClipsToTheLayoutRectangleAndAligns) {
    Font font(L"DejaVu Sans", 14.0f, FontStyleRegular, UnitPixel);
    SolidBrush black(Color(0xFF000000));
    StringFormat noWrap(StringFormatFlagsNoWrap);
    {
        Canvas canvas(200, 60);
        // The rectangle spans x 20 to 70 and y 10 to 30 with its right and bottom edges outside,
        // so the last columns and rows that may hold ink are 69 and 29.
        const RectF layout(20, 10, 50, 20);
        ASSERT_EQ(canvas.graphics.DrawString(L"a very long line of text indeed", -1, &font, layout, &noWrap, &black),
                  Ok);
        Ink ink = FindInk(canvas);
        EXPECT_GE(ink.left, 20);
        EXPECT_LE(ink.right, 69);
        EXPECT_GE(ink.top, 10);
        EXPECT_LE(ink.bottom, 29);
        // Without this check a text that stops early would pass the bounds above. The few pixels
        // of slack allow for a gap between letters falling at the clip.
        EXPECT_GE(ink.right, 66) << "the text runs to the clip";
    }
    // The expected centres are read only in the centred case; the zeros in the other rows are
    // placeholders.
    struct AlignCase {
        StringAlignment align;
        StringAlignment lineAlign;
        REAL expectedCentreX;
        REAL expectedCentreY;
    };
    // Spans x 10 to 190 and y 10 to 90, which puts its centre at 100, 50.
    const RectF layout(10, 10, 180, 80);
    const AlignCase cases[] = {
        {StringAlignmentNear, StringAlignmentNear, 0, 0},
        {StringAlignmentCenter, StringAlignmentCenter, 100, 50},
        {StringAlignmentFar, StringAlignmentFar, 0, 0},
    };
    for (const AlignCase& c : cases) {
        Canvas canvas(200, 100);
        StringFormat format;
        format.SetAlignment(c.align);
        format.SetLineAlignment(c.lineAlign);
        EXPECT_EQ(format.GetAlignment(), c.align);
        ASSERT_EQ(canvas.graphics.DrawString(L"Val = 42", -1, &font, layout, &format, &black), Ok);
        Ink ink = FindInk(canvas);
        switch (c.align) {
            case StringAlignmentNear:
                EXPECT_LE(ink.left, 13);
                // Ink starts below the top of the line box, since the line leaves room above its
                // letters. The limit is therefore looser here than for the left edge.
                EXPECT_LE(ink.top, 16);
                break;
            case StringAlignmentCenter:
                EXPECT_NEAR((ink.left + ink.right) / 2.0, c.expectedCentreX, 2.0);
                EXPECT_NEAR((ink.top + ink.bottom) / 2.0, c.expectedCentreY, 3.0);
                break;
            case StringAlignmentFar:
                EXPECT_GE(ink.right, 186);
                // No character of this text reaches below the baseline, so the ink ends some
                // pixels above the rectangle's bottom at 90.
                EXPECT_GE(ink.bottom, 80);
                break;
        }
    }
}

TEST_F(GdiplusTextTest, StringFormatIsCopyableAndKeepsItsSettings) {
    StringFormat original(StringFormatFlagsNoWrap, LANG_NEUTRAL);
    original.SetAlignment(StringAlignmentFar);
    original.SetLineAlignment(StringAlignmentCenter);
    StringFormat copy = original;
    // Changed only after the copy was made: a copy that shared its settings with the original
    // would now report Near.
    original.SetAlignment(StringAlignmentNear);
    EXPECT_EQ(copy.GetAlignment(), StringAlignmentFar);
    EXPECT_EQ(copy.GetLineAlignment(), StringAlignmentCenter);
    EXPECT_EQ(copy.GetFormatFlags(), INT(StringFormatFlagsNoWrap));
    // 7 is no value of the enumeration. The call must report that and leave the earlier alignment
    // in place, which the next line checks.
    EXPECT_EQ(copy.SetAlignment(StringAlignment(7)), InvalidParameter);
    EXPECT_EQ(copy.GetAlignment(), StringAlignmentFar);
}

}  // namespace
}  // namespace travik_test
