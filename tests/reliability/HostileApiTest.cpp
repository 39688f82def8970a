// Calls a program can make through the public API with hostile arguments, one by one on a live slider of the
// board, each followed by the movement keys: ranges whose ends round past the largest double, precisions at the
// limits of int, ranges far narrower than a pixel, texts of a mebibyte, embedded NULs, code points that do not
// exist, a million marks on one letter, font styles out of range, places and sizes at the limits of int. After
// every call and every key each stored number is finite, the value lies in its range and its text is a number.
// Also every public call on a slider that has no window yet or no longer has one, and an owner that destroys the
// slider from its TKN_THUMBTRACK handler in the middle of a press. Run under the sanitizers, any undefined
// behaviour on the way fails the test too.

#include "SliderBoard.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <string>

namespace Travik::testing {
namespace {

constexpr int kDoubleSlider = 1;  // the board's second slider is a double one

std::wstring Repeated(std::size_t count, wchar_t c) {
    return std::wstring(count, c);
}

std::wstring OnOneLetter(std::size_t marks) {
    return L"a" + Repeated(marks, L'\u0301');
}

void ExpectSound(const CTravikCtrl& s, const std::string& where) {
    for (double d : {s.m_dMin, s.m_dMax, s.m_dValue, s.m_dScale}) {
        EXPECT_TRUE(std::isfinite(d)) << where;
    }
    for (const Gdiplus::RectF* rc : {&s.m_rcBounds, &s.m_rcValueBox, &s.m_rcSlider, &s.m_rcTrack, &s.m_rcThumb}) {
        EXPECT_TRUE(std::isfinite(rc->X) && std::isfinite(rc->Y) && std::isfinite(rc->Width) &&
                    std::isfinite(rc->Height))
            << where;
    }
    EXPECT_LE(s.m_dMin, s.m_dValue) << where;
    EXPECT_LE(s.m_dValue, s.m_dMax) << where;
    EXPECT_EQ(s.m_strValue.find_first_not_of(L"0123456789.e+-"), std::wstring::npos)
        << where << ": the value text is no number";
}

class HostileApiTest : public ::testing::Test {
protected:
    void Keys(CTravikCtrl& s, const std::string& where) {
        ::SetFocus(s.m_hWnd);
        for (int key : {VK_PRIOR, VK_LEFT, VK_RIGHT, VK_NEXT, VK_HOME, VK_END, VK_LEFT}) {
            board.Session().keyDown(key);
            board.Session().keyUp(key);
            ExpectSound(s, where + ", key " + std::to_string(key));
        }
        EXPECT_TRUE(board.Settle()) << where;
    }

    GdiplusRun gdiplus;
    SliderBoard board;
};

TEST_F(HostileApiTest, HostileArgumentsLeaveEveryNumberFiniteAndTheValueInRange) {
    using Call = std::function<void(CTravikCtrl&)>;
    const struct {
        const char* name;
        Call call;
    } cases[] = {
        {"a maximum that rounds past the largest double is refused",
         [](CTravikCtrl& s) {
             EXPECT_FALSE(s.SetInitVals(0, DBL_MAX, -308, 0));
             EXPECT_TRUE(s.SetInitVals(0, 1e308, -308, 0));
             EXPECT_FALSE(s.SetRange(0, DBL_MAX));
             EXPECT_FALSE(s.SetRange(-DBL_MAX, 0));
             EXPECT_FALSE(s.SetPrecision(INT_MIN));
             EXPECT_FALSE(s.SetPrecision(-309));
             EXPECT_DOUBLE_EQ(s.m_dMax, 1e308);
             // An integer slider has no cap on the magnitude: an end of -DBL_MAX rounds past it at precision -293.
             CTravikCtrlT<long> wide;
             EXPECT_TRUE(wide.CTravikCtrl::SetInitVals(-DBL_MAX, 0, 0, 0));
             EXPECT_FALSE(wide.SetPrecision(-293));
             EXPECT_TRUE(std::isfinite(static_cast<double>(wide.GetPos())));
         }},
        {"precisions at the limits of int are refused",
         [](CTravikCtrl& s) {
             for (int p : {INT_MIN, INT_MIN + 1, -400, 400, INT_MAX}) {
                 EXPECT_FALSE(s.SetPrecision(p)) << p;
                 EXPECT_FALSE(s.SetInitVals(0, 10, p, 5)) << p;
             }
         }},
        {"a range far narrower than a pixel",
         [](CTravikCtrl& s) {
             EXPECT_TRUE(s.SetInitVals(0, 1e-307, 307, 0));
             s.Redraw();
         }},
        {"a range of subnormals", [](CTravikCtrl& s) { s.SetInitVals(0, 4e-320, 307, 0); }},
        {"the widest finite range", [](CTravikCtrl& s) { EXPECT_TRUE(s.SetInitVals(-8e307, 8e307, -293, 0)); }},
        {"SetPos beyond every range",
         [](CTravikCtrl& s) {
             s.SetPos(DBL_MAX);
             s.SetPos(-DBL_MAX);
             s.SetPos(INFINITY);
             EXPECT_FALSE(s.SetPos(NAN));
         }},
        {"a caption of a mebibyte", [](CTravikCtrl& s) { s.ChangeCaption(Repeated(1 << 20, L'x')); }},
        {"a caption and a family of a mebibyte",
         [](CTravikCtrl& s) {
             s.ChangeCaption(Repeated(1 << 20, L'x'));
             s.SetFontAttributes(Gdiplus::FontStyleBold, Repeated(1 << 20, L'F').c_str());
         }},
        {"a million marks on one letter", [](CTravikCtrl& s) { s.ChangeCaption(OnOneLetter(1 << 20)); }},
        {"embedded NULs",
         [](CTravikCtrl& s) {
             s.ChangeCaption(std::wstring(L"be\0fore", 7));
             s.SetFontAttributes(0, std::wstring(L"Verdana\0Bold", 12).c_str());
         }},
        {"code points that do not exist",
         [](CTravikCtrl& s) {
             const std::wstring text{L'\xD800', L'a',     static_cast<wchar_t>(0x110000), static_cast<wchar_t>(-1),
                                     L'\xDFFF', L'\xFFFE'};
             s.ChangeCaption(text);
             s.SetFontAttributes(0, text.c_str());
             s.SetCaption(text.c_str());
         }},
        {"font styles out of range",
         [](CTravikCtrl& s) {
             for (int style : {-1, INT_MIN, INT_MAX, 0x7F, 16}) {
                 s.SetFontAttributes(style, L"Palatino Linotype");
             }
             s.SetFontAttributes(0, nullptr);
         }},
        {"text alignments out of range",
         [](CTravikCtrl& s) {
             s.SetTextAlignment(static_cast<Gdiplus::StringAlignment>(7), static_cast<Gdiplus::StringAlignment>(-1));
             EXPECT_NE(static_cast<int>(s.GetTextAlignment()), 7);
         }},
        {"places and sizes at the limits of int",
         [](CTravikCtrl& s) {
             ::MoveWindow(s.m_hWnd, INT_MIN, INT_MAX, INT_MAX, INT_MIN, TRUE);
             ::MoveWindow(s.m_hWnd, INT_MAX, INT_MIN, INT_MIN, INT_MAX, TRUE);
             ::MoveWindow(s.m_hWnd, -5000, -5000, INT_MAX, INT_MAX, TRUE);
         }},
    };
    for (const auto& c : cases) {
        CTravikCtrl& s = board.Slider(kDoubleSlider);
        EXPECT_TRUE(s.SetInitVals(-1, 1, 6, 0.5));
        s.ChangeCaption(L"Test");
        s.SetFontAttributes(0, L"Palatino Linotype");
        const RECT home = SliderBoard::HomeRect(kDoubleSlider);
        ::MoveWindow(s.m_hWnd, home.left, home.top, home.right - home.left, home.bottom - home.top, TRUE);
        ASSERT_TRUE(board.Settle());
        c.call(s);
        ASSERT_TRUE(board.Settle()) << c.name;
        ExpectSound(s, c.name);
        Keys(s, c.name);
        // A right click opens the tip on whatever the call left, and a second one closes it.
        board.Session().click(s.m_hWnd, POINT{20, 10}, Backend::PointerButton::Right);
        board.Session().click(s.m_hWnd, POINT{20, 10}, Backend::PointerButton::Right);
        ASSERT_TRUE(board.Settle()) << c.name;
        ExpectSound(s, c.name);
    }
}

// Every public call on a slider without a window, before it has one and after its window is gone, answers
// without touching a window, and the value model still validates.
TEST_F(HostileApiTest, EveryCallWorksWithoutAWindow) {
    auto exercise = [](CTravikCtrl& s, const char* when) {
        EXPECT_TRUE(s.SetInitVals(0, 10, 1, 5)) << when;
        EXPECT_FALSE(s.SetInitVals(0, DBL_MAX, -308, 0)) << when;
        s.SetCaption(L"Test");
        EXPECT_TRUE(s.SetRange(-5, 5)) << when;
        EXPECT_FALSE(s.SetRange(5, 5)) << when;
        EXPECT_FALSE(s.SetPos(7)) << when;
        EXPECT_TRUE(s.SetPrecision(2)) << when;
        EXPECT_FALSE(s.SetPrecision(INT_MIN)) << when;
        s.ChangeCaption(L"Changed");
        EXPECT_EQ(s.GetCaption(), L"Changed") << when;
        s.SetFontAttributes(Gdiplus::FontStyleItalic, L"Verdana");
        s.SetTextAlignment(Gdiplus::StringAlignmentFar, Gdiplus::StringAlignmentNear);
        EXPECT_EQ(s.GetTextAlignment(), Gdiplus::StringAlignmentFar) << when;
        s.SetBarColor(0xFF102030);
        s.Redraw();
        s.UpdateTipWnd();
        EXPECT_FALSE(s.RepositionTipWnd()) << when;
        EXPECT_FALSE(s.DestroyTipWnd()) << when;
        EXPECT_FALSE(s.IsThumbVisibleInParent()) << when;
        EXPECT_EQ(s.NotifyParent(TKN_THUMBTRACK), 0) << when;
        ExpectSound(s, when);
    };
    CTravikCtrlT<double> before;
    exercise(before, "before it has a window");
    EXPECT_EQ(before.GetPos(), 5.0);

    CTravikCtrl& s = board.Slider(kDoubleSlider);
    ::DestroyWindow(s.m_hWnd);
    ASSERT_TRUE(board.Settle());
    exercise(s, "after its window was destroyed");
}

// An owner that destroys the slider (or the slider's parent) from its TKN_THUMBTRACK handler, in the middle of a
// press that captured and confined the pointer: the pointer is free again and nothing touches the dead window.
TEST_F(HostileApiTest, OwnerDestroyingTheSliderDuringAPressFreesThePointer) {
    CTravikCtrl& s = board.Slider(kDoubleSlider);
    bool destroyed = false;
    board.OnNotify([&](int slider, UINT code) {
        if (slider == kDoubleSlider && code == TKN_THUMBTRACK && !destroyed && ::GetCapture() == s.m_hWnd) {
            destroyed = true;
            ::DestroyWindow(s.m_hWnd);
        }
    });
    RECT client{};
    ::GetClientRect(s.m_hWnd, &client);
    const POINT beside{client.right - 60, client.bottom / 2};
    board.Session().moveTo(s.m_hWnd, beside);
    ASSERT_TRUE(board.Settle());
    board.Session().press();
    board.Session().moveTo(s.m_hWnd, POINT{beside.x - 10, beside.y});
    ASSERT_TRUE(board.Settle());
    ASSERT_TRUE(destroyed) << "the press never sent TKN_THUMBTRACK while it held the capture";
    EXPECT_EQ(::GetCapture(), nullptr);
    board.Session().moveTo(POINT{1900, 1000});
    POINT p{};
    ::GetCursorPos(&p);
    EXPECT_EQ(p.x, 1900);
    EXPECT_EQ(p.y, 1000);
    board.Session().release();
    ASSERT_TRUE(board.Settle());
    ExpectSound(s, "after the owner destroyed it");
    board.OnNotify(nullptr);
}

}  // namespace
}  // namespace Travik::testing

namespace Travik::testing {
namespace {

// A precision far coarser than the range's ends (the ends are kept as they were): a value clamped to the minimum
// goes to the first multiple of the quantum inside the range, so that its text, rounded, is that of the value and
// not of a multiple below the range (found by the input fuzzer: 346 showed as 0).
TEST(HostileValueTest, ACoarsePrecisionClampsToAMultipleInsideTheRange) {
    CTravikCtrlT<short> s;
    ASSERT_TRUE(s.SetRange(346, 1.571e50));
    ASSERT_TRUE(s.SetPrecision(-41));
    s.SetPos(0);
    EXPECT_GE(s.m_dValue, s.m_dMin);
    EXPECT_LE(s.m_dValue, s.m_dMax);
    EXPECT_EQ(s.m_strValue, s.FormatValue(Rounding::ToPrecision, s.m_dValue));
    EXPECT_DOUBLE_EQ(s.m_dValue, 1e41);

    // At the other end: a maximum of 2^63, kept at precision -7 where it is no multiple, takes the multiple it
    // rounds to, inside the range (its own text showed before).
    CTravikCtrlT<long> l;
    ASSERT_TRUE(l.CTravikCtrl::SetInitVals(0, 9223372036854775808.0, 0, 0));
    ASSERT_TRUE(l.SetPrecision(-7));
    EXPECT_FALSE(l.SetPos(1e30));
    EXPECT_LE(l.m_dValue, l.m_dMax);
    EXPECT_EQ(l.m_strValue, l.FormatValue(Rounding::ToPrecision, l.m_dValue));
}

}  // namespace
}  // namespace Travik::testing
