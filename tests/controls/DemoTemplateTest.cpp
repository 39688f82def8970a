// The dialog manager on the demonstration's own template: every control's place and size from its dialog units,
// group boxes that neither hide the controls after them nor change the arrow-key groups, and a dialog larger than
// the work area kept inside it.

#include "ControlsTestSupport.h"

#include "DemoResources.h"
#include "DialogUnits.h"
#include "Resource.h"

#include <gtest/gtest.h>

namespace {

using namespace controls_test;

// Dialog units to pixels as the template's numbers say, rounded to the nearest pixel.
int Px(int dlu, int base, int per) {
    return (dlu * base + per / 2) / per;
}

// Every control of the demonstration's template stands where its x and y say and is as large as its width and
// height say, each converted on its own; the children keep the template's order (tab and z-order).
TEST(ControlsDemoTemplateTest, EachControlHasThePlaceAndSizeOfItsDialogUnits) {
    for (int dpi : {96, 144, 192}) {
        Win32::HeadlessSession session({{3840, 2160}, std::nullopt, dpi});
        INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        DialogLog log;
        const DialogTemplate& demo = TravikDemo::kDemoDialogTemplate;
        HWND dialog =
            CreateDialogIndirectParamW(nullptr, &demo, nullptr, RecordingDialogProc, reinterpret_cast<LPARAM>(&log));
        ASSERT_NE(dialog, nullptr);
        travik::controls::BaseUnits units = travik::controls::MeasureBaseUnits(L"MS Shell Dlg", 8, float(dpi));
        HWND child = GetWindow(dialog, GW_CHILD);
        for (const DialogItemTemplate& item : demo.items) {
            ASSERT_NE(child, nullptr);
            RECT rc{};
            GetWindowRect(child, &rc);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
            SCOPED_TRACE(testing::Message()
                         << "dpi " << dpi << ", control " << item.id << " at " << item.x << "," << item.y);
            EXPECT_EQ(GetDlgCtrlID(child), item.id);
            EXPECT_EQ(rc.left, Px(item.x, units.cx, 4));
            EXPECT_EQ(rc.top, Px(item.y, units.cy, 8));
            EXPECT_EQ(rc.right - rc.left, Px(item.cx, units.cx, 4));
            EXPECT_EQ(rc.bottom - rc.top, Px(item.cy, units.cy, 8));
            child = GetWindow(child, GW_HWNDNEXT);
        }
        RECT client{};
        GetClientRect(dialog, &client);
        EXPECT_EQ(client.right, Px(demo.cx, units.cx, 4));
        EXPECT_EQ(client.bottom, Px(demo.cy, units.cy, 8));
        DestroyWindow(dialog);
    }
}

// The flat group boxes come before the position texts they frame, and the test area's box before "Bad Params":
// the texts still show, and the arrow keys keep the template's groups.
TEST(ControlsDemoTemplateTest, GroupBoxesHideNoLaterControlAndKeepTheArrowKeyGroups) {
    Win32::HeadlessSession session;
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    Input input(session.driver());
    Steps steps;
    DialogLog log;
    steps.Then([&] {
        HWND text = GetDlgItem(log.dialog, IDC_SHORT_POS);
        SetWindowTextW(text, L"WWWWWWWW");
        UpdateWindow(text);
        RECT rc = ScreenRect(text);
        EXPECT_GT((rc.right - rc.left) * (rc.bottom - rc.top) - PixelsUnlike(session.driver(), rc, 0x1A1A1A, 90), 20)
            << "the group box above the position text hides it";
        SetFocus(GetDlgItem(log.dialog, IDOK));
        input.ShiftKey(VK_TAB);
    });
    steps.Then([&] {
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_BAD_PARAMS);
        input.Key(VK_UP);
    });
    steps.Then([&] {
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_BAD_PARAMS) << "Up left the group of \"Bad Params\"";
        input.Key(VK_ESCAPE);
    });
    steps.Install(session.driver());
    DialogBoxIndirectParamW(nullptr, &TravikDemo::kDemoDialogTemplate, nullptr, RecordingDialogProc,
                            reinterpret_cast<LPARAM>(&log));
    EXPECT_TRUE(steps.Finished());
}

// A top-level dialog is moved up and left into the work area, never beyond its top-left corner.
TEST(ControlsDemoTemplateTest, ALargeDialogIsKeptInsideTheWorkArea) {
    Win32::HeadlessSession session({{1280, 1024}, Backend::Rect{0, 40, 1280, 984}, 192});
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    DialogTemplate moved = TravikDemo::kDemoDialogTemplate;
    moved.x = 200;
    moved.y = 100;
    DialogLog log;
    HWND dialog =
        CreateDialogIndirectParamW(nullptr, &moved, nullptr, RecordingDialogProc, reinterpret_cast<LPARAM>(&log));
    ASSERT_NE(dialog, nullptr);
    RECT rc = ScreenRect(dialog);
    ASSERT_LE(rc.right - rc.left, 1280) << "the test needs a dialog that fits across";
    EXPECT_GT(rc.bottom - rc.top, 984) << "the test needs a dialog taller than the work area";
    EXPECT_EQ(rc.right, 1280);
    EXPECT_EQ(rc.top, 40);
    DestroyWindow(dialog);
}

}  // namespace
