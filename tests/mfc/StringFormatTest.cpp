// CString::Format with the wide conventions of the callers' platform, and the string operations whose bounds
// matter.

#include <gtest/gtest.h>

#include <cctype>
#include <cwchar>
#include <functional>
#include <string>

#include "AfxString.h"

namespace {

// Each case pairs a deferred Format call with the exact wide text it must produce, and one
// parameterized test runs them all. The separate tests cover what a table row shows poorly: writes
// through pointers, very long output and excessive widths. The rest check CString's comparison,
// UTF-8 conversion, substring bounds and direct buffer access.
struct FormatCase {
    const char* name;
    // A callable rather than a finished string, so that formatting happens inside the running test
    // and not while the table is initialised.
    std::function<CString()> format;
    const wchar_t* expected;
};

// Arguments are taken by reference, so literals, short values, CString and std::wstring reach
// Format with their own types.
template <typename... Args>
CString Formatted(const wchar_t* format, const Args&... args) {
    CString s;
    s.Format(format, args...);
    return s;
}

// In the width case 3.14159 rounds to "3.142", and three zeros fill it to eight characters. In the
// star case 4 and 1 are consumed as width and precision before their values; 2.25 is an exact tie
// and gives "2.2".
const FormatCase kFormatCases[] = {
    {"wide string by %s", [] { return Formatted(L"[%s]", L"wide \u00e9"); }, L"[wide \u00e9]"},
    {"short by %d", [] { return Formatted(L"Slider thumb position is at %d", short(1)); },
     L"Slider thumb position is at 1"},
    {"negative %d", [] { return Formatted(L"%d", -527); }, L"-527"},
    {"double by %.2f", [] { return Formatted(L"Slider thumb position is at %.2f", 10.6); },
     L"Slider thumb position is at 10.60"},
    {"width and zero fill", [] { return Formatted(L"%08.3f|%5d|%-5d|", 3.14159, 42, 42); }, L"0003.142|   42|42   |"},
    {"wide char by %c", [] { return Formatted(L"%c%c", L'\u00e9', L'x'); }, L"\u00e9x"},
    {"narrow UTF-8 by %S and %hs", [] { return Formatted(L"%S/%hs", "h\xc3\xa9", "ok"); }, L"h\u00e9/ok"},
    {"wide again by %ls and %ws", [] { return Formatted(L"%ls/%ws", L"a", L"b"); }, L"a/b"},
    {"narrow char by %C", [] { return Formatted(L"%C", 'n'); }, L"n"},
    {"64-bit by %I64d", [] { return Formatted(L"%I64d", 1LL << 40); }, L"1099511627776"},
    {"unsigned and hex", [] { return Formatted(L"%u %x %X %#x", 4000000000u, 255, 255, 16); },
     L"4000000000 ff FF 0x10"},
    {"percent sign", [] { return Formatted(L"100%%"); }, L"100%"},
    {"null string", [] { return Formatted(L"%s", static_cast<const wchar_t*>(nullptr)); }, L"(null)"},
    {"CString and std::wstring arguments", [] { return Formatted(L"%s+%s", CString(L"c"), std::wstring(L"w")); },
     L"c+w"},
    {"string precision and width", [] { return Formatted(L"[%.3s][%6s][%-4s]", L"abcdef", L"ab", L"x"); },
     L"[abc][    ab][x   ]"},
    {"star width and precision", [] { return Formatted(L"[%*d][%.*f]", 4, 7, 1, 2.25); }, L"[   7][2.2]"},
    {"unknown conversion stays text", [] { return Formatted(L"a%yb"); }, L"a%yb"},
    {"trailing percent", [] { return Formatted(L"50%"); }, L"50%"},
    {"scientific", [] { return Formatted(L"%.3e", 12345.678); }, L"1.235e+04"},
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class StringFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(StringFormat, MatchesTheWideConventions) {
    // The CString is a temporary that lives until the end of this full expression, so the pointer
    // from GetString stays valid during the comparison.
    EXPECT_STREQ(GetParam().format().GetString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StringFormat, ::testing::ValuesIn(kFormatCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// The pointer must still be consumed although nothing is stored through it; otherwise %d would
// pick it up instead of the 3.
TEST(StringFormatEdges, PercentNTakesItsPointerAndWritesNothing) {
    int untouched = 7;
    const CString s = Formatted(L"a%nb%d", &untouched, 3);
    EXPECT_STREQ(s.GetString(), L"ab3");
    EXPECT_EQ(untouched, 7);
}

TEST(StringFormatEdges, LongOutputIsNotCut) {
    const std::wstring longText(10000, L'x');
    const CString s = Formatted(L"<%s>", longText.c_str());
    EXPECT_EQ(s.GetLength(), 10002);
}

// The width is cut to 1 << 20, or 1048576 characters. The digit at the right end shows that the
// padding was shortened, not the number.
TEST(StringFormatEdges, AFaultyWidthIsClampedInsteadOfExhaustingMemory) {
    const CString s = Formatted(L"%999999999d", 1);
    EXPECT_EQ(s.GetLength(), 1 << 20);
    EXPECT_EQ(s.Right(1), CString(L"1"));
}

TEST(StringFormatEdges, FormatReplacesAndAppendFormatAppends) {
    CString s(L"old");
    s.Format(L"%d", 1);
    s.AppendFormat(L"-%s", L"two");
    EXPECT_STREQ(s.GetString(), L"1-two");
}

TEST(StringBasics, ComparesAndConverts) {
    const CString s(L"Test");
    EXPECT_EQ(s.GetLength(), 4);
    EXPECT_TRUE(s == L"Test");
    EXPECT_TRUE(s != L"test");
    EXPECT_EQ(s.CompareNoCase(L"tEsT"), 0);
    EXPECT_LT(s.Compare(L"Tesu"), 0);
    const LPCTSTR p = s;
    EXPECT_STREQ(p, L"Test");
    const std::wstring w(s);
    EXPECT_EQ(w, L"Test");
    EXPECT_TRUE(CString(std::wstring(L"x")) == L"x");
}

TEST(StringBasics, NarrowTextIsReadAsUtf8AndMalformedBytesAreReplaced) {
    EXPECT_STREQ(CString("caf\xc3\xa9").GetString(), L"caf\u00e9");
    // The literal is split because "\xffb" would be read as one longer hex escape. The stray byte
    // and the unfinished sequence at the end each become one U+FFFD.
    EXPECT_STREQ(CString("a\xff"
                         "b\xc3")
                     .GetString(),
                 L"a\ufffdb\ufffd");
    EXPECT_STREQ(CString("\xc0\xaf").GetString(), L"\ufffd\ufffd");  // an overlong '/'
}

TEST(StringBasics, PiecesStayInsideTheString) {
    const CString s(L"abcdef");
    EXPECT_STREQ(s.Left(3).GetString(), L"abc");
    EXPECT_STREQ(s.Left(99).GetString(), L"abcdef");
    EXPECT_STREQ(s.Right(2).GetString(), L"ef");
    EXPECT_STREQ(s.Right(-1).GetString(), L"");
    EXPECT_STREQ(s.Mid(4).GetString(), L"ef");
    // A negative start moves to 0 without shortening the count, so two characters are still
    // returned.
    EXPECT_STREQ(s.Mid(-3, 2).GetString(), L"ab");
    EXPECT_STREQ(s.Mid(10, 2).GetString(), L"");
    // The index equal to the length is allowed and reads the terminator.
    EXPECT_EQ(s.GetAt(6), L'\0');
    EXPECT_EQ(s.Find(L"cd"), 2);
    EXPECT_EQ(s.Find(L'z'), -1);
    EXPECT_EQ(s.Find(L'a', 99), -1);
}

// Sixteen characters are requested and "filled" needs six plus its terminator. ReleaseBuffer
// without an argument takes the new length from that terminator, so the text must be terminated
// before the call.
TEST(StringBasics, BufferRoundTrip) {
    CString s;
    wchar_t* buffer = s.GetBuffer(16);
    wcscpy(buffer, L"filled");
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 6);
    EXPECT_STREQ(s.GetString(), L"filled");
}

}  // namespace
