// Run-time class information and the geometry value classes.

#include <gtest/gtest.h>

#include <memory>

#include "Afx.h"

namespace Sample {

// The first tests walk the class records that the macros build, from a sample window class up to
// CObject, and use them for kind checks, checked casts and creation by class. The geometry tests
// then pin down edge, empty and sign rules of CRect and CPoint. No test needs a window.
class CSampleWnd : public CWnd {
    DECLARE_DYNAMIC(CSampleWnd)
};
// The macro records the bare class name, which is why the test expects "CSampleWnd" without its
// namespace.
IMPLEMENT_DYNAMIC(CSampleWnd, CWnd)

class CMadeByName : public CObject {
    DECLARE_DYNCREATE(CMadeByName)

public:
    int value = 42;
};
IMPLEMENT_DYNCREATE(CMadeByName, CObject)

}  // namespace Sample

namespace {

using Sample::CMadeByName;
using Sample::CSampleWnd;

TEST(RuntimeClass, NamesAndBasesFormOneTree) {
    const CSampleWnd wnd;
    const CRuntimeClass* rc = wnd.GetRuntimeClass();
    EXPECT_STREQ(rc->m_lpszClassName, "CSampleWnd");
    EXPECT_EQ(rc->m_pBaseClass, RUNTIME_CLASS(CWnd));
    EXPECT_EQ(RUNTIME_CLASS(CWnd)->m_pBaseClass, RUNTIME_CLASS(CCmdTarget));
    EXPECT_EQ(RUNTIME_CLASS(CCmdTarget)->m_pBaseClass, RUNTIME_CLASS(CObject));
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
    // Only the DYNCREATE macros supply a creation function.
    EXPECT_EQ(rc->m_pfnCreateObject, nullptr);
}

TEST(RuntimeClass, IsKindOfFollowsTheBasesOnly) {
    const CDialog dialog;
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CDialog)));
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(dialog.IsKindOf(RUNTIME_CLASS(CSampleWnd)));
    EXPECT_FALSE(dialog.IsKindOf(RUNTIME_CLASS(CMenu)));
    EXPECT_FALSE(dialog.IsKindOf(nullptr));
    const CWnd wnd;
    EXPECT_FALSE(wnd.IsKindOf(RUNTIME_CLASS(CDialog)));
}

TEST(RuntimeClass, DynamicDownCastChecksTheClass) {
    CSampleWnd wnd;
    CObject* object = &wnd;
    EXPECT_EQ(DYNAMIC_DOWNCAST(CWnd, object), &wnd);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CDialog, object), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CWnd, static_cast<CObject*>(nullptr)), nullptr);
}

// The caller owns the created object, hence the unique_ptr. The kind check must come before the
// static_cast, which verifies nothing itself.
TEST(RuntimeClass, DynamicCreationMakesTheClass) {
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CMadeByName)->CreateObject());
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->IsKindOf(RUNTIME_CLASS(CMadeByName)));
    EXPECT_EQ(static_cast<CMadeByName*>(made.get())->value, 42);
    EXPECT_EQ(RUNTIME_CLASS(CWnd)->CreateObject(), nullptr);
}

TEST(Geometry, RectanglesHoldTheirLeftAndTopEdgesOnly) {
    const CRect r(10, 20, 30, 40);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 20);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 25)));
    EXPECT_FALSE(r.PtInRect(CPoint(15, 40)));
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 30));
}

TEST(Geometry, IntersectionAndUnion) {
    CRect r;
    const CRect a(0, 0, 10, 10), b(5, 5, 20, 20), apart(30, 30, 40, 40), empty;
    EXPECT_TRUE(r.IntersectRect(&a, &b));
    EXPECT_EQ(r, CRect(5, 5, 10, 10));
    // A failed intersection still overwrites r, clearing the earlier result (5, 5, 10, 10).
    EXPECT_FALSE(r.IntersectRect(&a, &apart));
    EXPECT_TRUE(r.IsRectNull());
    EXPECT_TRUE(r.UnionRect(&a, &b));
    EXPECT_EQ(r, CRect(0, 0, 20, 20));
    // An empty operand is ignored. Taking plain minima and maxima would stretch the result to (0,
    // 0, 20, 20).
    EXPECT_TRUE(r.UnionRect(&empty, &b));
    EXPECT_EQ(r, b);
    // "Inside" as the callers test it: the intersection equals the rectangle itself.
    EXPECT_EQ(CRect(2, 2, 10, 10) & a, CRect(2, 2, 10, 10));
    // The right edge 11 is cut to 10, so the rectangle is not inside a.
    EXPECT_NE(CRect(2, 2, 11, 10) & a, CRect(2, 2, 11, 10));
}

// The low word 0xFFFD must be sign-extended to -3.
TEST(Geometry, PointFromMouseMessageIsSigned) {
    const CPoint p(MAKELPARAM(static_cast<WORD>(-3), 7));
    EXPECT_EQ(p.x, -3);
    EXPECT_EQ(p.y, 7);
}

}  // namespace
