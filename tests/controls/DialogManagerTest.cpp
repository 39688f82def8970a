// The dialog manager on the headless backend: template order as tab order, the keys it handles (Tab, arrows,
// Enter, Escape) and the ones a control keeps, the default push button, the modal loop with its owner, message
// results, and dialog units.

#include "ControlsTestSupport.h"

#include "DialogUnits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace controls_test;

// Tests queue their steps first and then call RunModal, which returns only once the dialog has
// ended. Checks on the live dialog therefore belong inside the steps. session is declared first
// because input keeps a reference to its driver.
class ControlsDialogTest : public ::testing::Test {
protected:
    ControlsDialogTest() : input(session.driver()) {
        INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
    }

    INT_PTR RunModal(HWND owner = nullptr) {
        // The script has to be in place before the modal call, which blocks until a step ends the
        // dialog.
        steps.Install(session.driver());
        return DialogBoxIndirectParamW(nullptr, &EveryControlTemplate(), owner, RecordingDialogProc,
                                       reinterpret_cast<LPARAM>(&log));
    }
    // log.dialog is filled in by WM_INITDIALOG, so this is of use only inside steps or after a
    // modeless dialog has been created.
    HWND Item(int id) const { return GetDlgItem(log.dialog, id); }
    int FocusId() const { return GetDlgCtrlID(GetFocus()); }

    Win32::HeadlessSession session;
    Input input;
    Steps steps;
    DialogLog log;
};

TEST_F(ControlsDialogTest, TabOrderFollowsTheTemplateAndSkipsControlsWithoutTabStop) {
    std::vector<int> forward;
    std::vector<int> backward;
    for (int i = 0; i < 10; ++i) {
        // Each step notes the focus and then queues the key, which is delivered after the step
        // returns. The next step therefore sees the effect of this one's Tab. There are nine tab
        // stops, so the tenth entry shows the wrap to the first.
        steps.Then([&] {
            forward.push_back(FocusId());
            input.Key(VK_TAB);
        });
    }
    for (int i = 0; i < 3; ++i) {
        // The tenth Tab has already moved on to the second push button, so the way back starts
        // there, passes the first and wraps to Cancel.
        steps.Then([&] {
            backward.push_back(FocusId());
            input.ShiftKey(VK_TAB);
        });
    }
    steps.Then([&] { input.Key(VK_ESCAPE); });

    EXPECT_EQ(RunModal(), IDCANCEL);
    // No tab stop: the second radio button, the group box, the statics and the second trackbar; disabled: one.
    EXPECT_EQ(forward, (std::vector<int>{kPushId, kSecondPushId, kPushLikeId, kCheckId, kRadio1Id, kTrackbarId,
                                         kImageId, IDOK, IDCANCEL, kPushId}));
    EXPECT_EQ(backward, (std::vector<int>{kSecondPushId, kPushId, IDCANCEL}));
    EXPECT_TRUE(steps.Finished());
}

// One way to end the dialog and the result the modal call must return for it.
struct EndingCase {
    const char* name;
    int focus;  // the control that has the focus when the key comes, 0 for the first tab stop
    int key;    // 0: the close box
    INT_PTR result;
};

class ControlsDialogEndingTest : public ControlsDialogTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(ControlsDialogEndingTest, EnterPressesTheDefaultOrFocusedButtonAndEscapeCancels) {
    const EndingCase& c = GetParam();
    // Makes the second push button end the dialog with its own id, so the result tells which
    // button Enter pressed.
    log.endOn = {kSecondPushId};
    if (c.focus != 0) {
        // FALSE from WM_INITDIALOG keeps the focus where the procedure put it.
        log.focusFirst = false;
        log.onInit = [&](HWND dialog) { SetFocus(GetDlgItem(dialog, c.focus)); };
    }
    steps.Then([&] {
        if (c.key != 0) {
            input.Key(c.key);
        } else {
            // Closes the surface that is active while the modal loop runs, the dialog's. It is
            // expected to end like Escape, with IDCANCEL.
            session.driver().requestClose(session.driver().activeSurface());
        }
    });
    EXPECT_EQ(RunModal(), c.result);
    // The log still holds the old handle. By the time the modal call returns, that window must be
    // destroyed and not just hidden.
    EXPECT_FALSE(IsWindow(log.dialog));
}

// A check box is no push button, so Enter there goes to the default OK, while a focused push
// button takes Enter for itself. The last argument turns each case's name into the test's suffix,
// so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Keys, ControlsDialogEndingTest,
                         ::testing::Values(EndingCase{"EnterOnCheckBox", kCheckId, VK_RETURN, IDOK},
                                           EndingCase{"EnterOnPushButton", kSecondPushId, VK_RETURN, kSecondPushId},
                                           EndingCase{"Escape", 0, VK_ESCAPE, IDCANCEL},
                                           EndingCase{"CloseBox", 0, 0, IDCANCEL}),
                         [](const auto& info) { return std::string(info.param.name); });

// Four steps note where each arrow key led. Push's group runs from Push to the check box, because
// the first radio button opens the next group.
TEST_F(ControlsDialogTest, ArrowsMoveWithinAGroupUnlessTheControlWantsThem) {
    std::vector<int> focus;
    steps
        .Then([&] { input.Key(VK_LEFT); })  // from Push to the group's last control, wrapping
        .Then([&] {
            focus.push_back(FocusId());
            input.Key(VK_RIGHT);  // and back to Push
        })
        .Then([&] {
            focus.push_back(FocusId());
            // Arrows do not cross from one group to another, so the test sets the focus itself
            // before it tries the radio group.
            SetFocus(Item(kRadio1Id));
            input.Key(VK_RIGHT);  // radio buttons: the next one is checked too
        })
        .Then([&] {
            focus.push_back(FocusId());
            EXPECT_EQ(SendMessageW(Item(kRadio2Id), BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
            SetFocus(Item(kTrackbarId));
            input.Key(VK_RIGHT);  // the trackbar keeps its arrows
        })
        .Then([&] {
            focus.push_back(FocusId());
            // The arrow moved the trackbar from 0 to 1 instead of moving the focus, so the key
            // reached the control.
            EXPECT_EQ(SendMessageW(Item(kTrackbarId), TBM_GETPOS, 0, 0), 1);
            input.Key(VK_ESCAPE);
        });
    EXPECT_EQ(RunModal(), IDCANCEL);
    EXPECT_EQ(focus, (std::vector<int>{kCheckId, kPushId, kRadio2Id, kTrackbarId}));
}

TEST_F(ControlsDialogTest, TheDefaultButtonFollowsTheFocusedPushButton) {
    // Masks the style down to the button's type, so that flags such as WS_TABSTOP do not disturb
    // the comparison.
    auto style = [&](int id) { return static_cast<DWORD>(GetWindowLongPtrW(Item(id), GWL_STYLE)) & BS_TYPEMASK; };
    // Reads the leftmost column at half height, where the frame is drawn.
    auto border = [&](int id) {
        RECT rc = ScreenRect(Item(id));
        return Rgb(session.driver().pixel({rc.left, (rc.top + rc.bottom) / 2}));
    };
    log.focusFirst = false;
    // Starts on a check box, which is no push button, so OK has the default look at first.
    log.onInit = [&](HWND dialog) { SetFocus(GetDlgItem(dialog, kCheckId)); };
    steps
        .Then([&] {
            // The low word is the default id and the high word says that there is one.
            EXPECT_EQ(SendMessageW(log.dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
            EXPECT_EQ(style(IDOK), BS_DEFPUSHBUTTON);
            EXPECT_EQ(border(IDOK), 0x0067C0u);  // the default button's accent frame
            // With TRUE in lParam, wParam is the handle of the control to focus. This message lets
            // the dialog manager update the default button along with the focus.
            SendMessageW(log.dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(kSecondPushId)), TRUE);
        })
        .Then([&] {
            // The focused push button is drawn as the default one while it has the focus.
            EXPECT_EQ(FocusId(), kSecondPushId);
            EXPECT_EQ(style(kSecondPushId), BS_DEFPUSHBUTTON);
            EXPECT_EQ(style(IDOK), BS_PUSHBUTTON);
            EXPECT_EQ(border(IDOK), 0xABABABu);
            EXPECT_EQ(border(kSecondPushId), 0x0067C0u);
            // Only the look has moved. The dialog's stored default id is still OK, which is how OK
            // can get its frame back later.
            EXPECT_EQ(SendMessageW(log.dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
            input.Key(VK_TAB);  // to the push-like check box: not a push button, so OK is the default again
        })
        .Then([&] {
            EXPECT_EQ(style(IDOK), BS_DEFPUSHBUTTON);
            EXPECT_EQ(style(kSecondPushId), BS_PUSHBUTTON);
            // Unlike a change of focus, this replaces the stored id, and both buttons change their
            // style before the call returns.
            SendMessageW(log.dialog, DM_SETDEFID, kSecondPushId, 0);
            EXPECT_EQ(SendMessageW(log.dialog, DM_GETDEFID, 0, 0), MAKELONG(kSecondPushId, DC_HASDEFID));
            EXPECT_EQ(style(kSecondPushId), BS_DEFPUSHBUTTON);
            EXPECT_EQ(style(IDOK), BS_PUSHBUTTON);
            // The focus is on the push-like check box, so Enter goes to the new default button and
            // the dialog ends with its id.
            input.Key(VK_RETURN);
        });
    // Set after the steps are queued but before the dialog runs, which is early enough because the
    // procedure reads it only when a command arrives.
    log.endOn = {kSecondPushId};
    EXPECT_EQ(RunModal(), kSecondPushId);
}

// Counts timer messages through a pointer in the window's user data, which must be set before a
// timer is started.
LRESULT CALLBACK CountingOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        ++*reinterpret_cast<int*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(ControlsDialogTest, AModalDialogDisablesItsOwnerWhoseTimersKeepFiring) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = CountingOwnerProc;
    wc.lpszClassName = L"controls_test.owner";
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND owner = CreateWindowExW(0, wc.lpszClassName, L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300,
                                 nullptr, nullptr, nullptr, nullptr);
    int ticks = 0;
    // Stored before SetTimer, because the procedure follows this pointer on each WM_TIMER without
    // a check.
    SetWindowLongPtrW(owner, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&ticks));
    SetTimer(owner, 1, 100, nullptr);
    ASSERT_TRUE(session.runUntilIdle());

    steps
        .Then([&] {
            EXPECT_FALSE(IsWindowEnabled(owner));
            EXPECT_EQ(GetWindow(log.dialog, GW_OWNER), owner);
            EXPECT_EQ(GetActiveWindow(), log.dialog);
            // The owner's timer is due every 100 ms, so 1000 ms bring about ten ticks. The next
            // step asks for at least 9, leaving room for one at the edge.
            session.driver().letTimePass(1000);
        })
        .Then([&] {
            EXPECT_GE(ticks, 9);
            input.Key(VK_ESCAPE);
        });
    EXPECT_EQ(RunModal(owner), IDCANCEL);
    // The dialog has to enable its owner again on the way out, or the owner would stay deaf to
    // input.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(steps.Finished());
}

TEST_F(ControlsDialogTest, NotificationsReachTheProcedureAndTheirResultComesFromMsgResult) {
    log.notifyResult = 77;
    HWND dialog = CreateDialogIndirectParamW(nullptr, &EveryControlTemplate(), nullptr, RecordingDialogProc,
                                             reinterpret_cast<LPARAM>(&log));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(session.runUntilIdle());
    // Sent by hand so that the test can see the result itself. It also puts NM_CLICK in the log
    // ahead of the trackbar's own notification.
    NMHDR header{Item(kTrackbarId), kTrackbarId, NM_CLICK};
    EXPECT_EQ(SendMessageW(dialog, WM_NOTIFY, kTrackbarId, reinterpret_cast<LPARAM>(&header)), 77);

    // A right click on the trackbar placeholder tells its parent.
    session.click(Item(kTrackbarId), {5, 5}, Backend::PointerButton::Right);
    EXPECT_EQ(log.notifications, (std::vector<UINT>{NM_CLICK, NM_RCLICK}));
    // This answer is what makes the dialog manager leave the arrow keys to the trackbar.
    EXPECT_EQ(SendMessageW(Item(kTrackbarId), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    DestroyWindow(dialog);
}

TEST_F(ControlsDialogTest, TheTrackbarPlaceholderNeverPaintsOverItsSubclasser) {
    HWND dialog = CreateDialogIndirectParamW(nullptr, &EveryControlTemplate(), nullptr, RecordingDialogProc,
                                             reinterpret_cast<LPARAM>(&log));
    ASSERT_TRUE(session.runUntilIdle());
    HWND trackbar = Item(kTrackbarId);
    // Paint the trackbar's client area green behind its back, then make it repaint itself and take keys.
    HDC dc = GetDC(trackbar);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT rc{};
    GetClientRect(trackbar, &rc);
    FillRect(dc, &rc, green);
    ReleaseDC(trackbar, dc);
    DeleteObject(green);
    // Repaints at once but without erasing the background, so if the green disappears, the
    // trackbar's own painting has covered it.
    RedrawWindow(trackbar, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
    SetFocus(trackbar);
    // A change of position is another moment at which a trackbar would redraw itself. End takes it
    // to 100, which shows that the key did arrive.
    session.key(VK_END);
    ASSERT_TRUE(session.runUntilIdle());
    EXPECT_EQ(Rgb(session.pixel(trackbar, {rc.right / 2, rc.bottom / 2})), 0x00FF00u);
    EXPECT_EQ(SendMessageW(trackbar, TBM_GETPOS, 0, 0), 100);
    DestroyWindow(dialog);
}

TEST(ControlsDialogUnitsTest, TheClientAreaFollowsTheBaseUnitsAtEachResolution) {
    // Set in the pass at 96 dpi and read in the pass at 192, so 96 has to come first in the list.
    int width96 = 0;
    for (int dpi : {96, 192}) {
        Win32::HeadlessSession session({{3840, 2160}, std::nullopt, dpi});
        INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        DialogLog log;
        HWND dialog = CreateDialogIndirectParamW(nullptr, &EveryControlTemplate(), nullptr, RecordingDialogProc,
                                                 reinterpret_cast<LPARAM>(&log));
        ASSERT_NE(dialog, nullptr);
        travik::controls::BaseUnits units =
            travik::controls::MeasureBaseUnits(L"MS Shell Dlg", 8, static_cast<float>(dpi));
        RECT client{};
        GetClientRect(dialog, &client);
        // Adding half of the divisor rounds to the nearest pixel. With base units of 6 by 13 this
        // gives (1500 + 2) / 4 = 375 and (2080 + 4) / 8 = 260.
        EXPECT_EQ(client.right, (250 * units.cx + 2) / 4);
        EXPECT_EQ(client.bottom, (160 * units.cy + 4) / 8);
        // A rectangle of 4 by 8 dialog units is one base unit each way, so the mapped corner reads
        // back the base units themselves.
        RECT mapped{0, 0, 4, 8};
        MapDialogRect(dialog, &mapped);
        EXPECT_EQ(mapped.right, units.cx);
        EXPECT_EQ(mapped.bottom, units.cy);
        if (dpi == 96) {
            width96 = client.right;
            EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(units.cx, units.cy));
        } else {
            // Twice the resolution gives about twice the size (the base units round separately).
            EXPECT_NEAR(client.right, 2 * width96, width96 / 10);
        }
        // Destroyed inside the pass, while its log and session still exist. The next pass opens a
        // session of its own.
        DestroyWindow(dialog);
    }
}

// The two ways to create a dialog report failure differently: null from the modeless call, -1 from
// the modal one, which cannot be mistaken for a control id that ends a dialog.
TEST(ControlsDialogCreationTest, AMissingClassOrTemplateFailsTheDialog) {
    Win32::HeadlessSession session;
    DialogLog log;
    // Without InitCommonControlsEx the trackbar placeholders have no class: the dialog is not created.
    EXPECT_EQ(CreateDialogIndirectParamW(nullptr, &EveryControlTemplate(), nullptr, RecordingDialogProc,
                                         reinterpret_cast<LPARAM>(&log)),
              nullptr);
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &EveryControlTemplate(), nullptr, RecordingDialogProc,
                                      reinterpret_cast<LPARAM>(&log)),
              -1);
    // No dialog resource has this number. These last two calls pass no log, which works only
    // because they fail before WM_INITDIALOG could use it.
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(4242), nullptr, RecordingDialogProc, 0), -1);
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, nullptr, nullptr, RecordingDialogProc, 0), -1);
}

}  // namespace
