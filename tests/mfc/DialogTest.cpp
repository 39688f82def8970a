// CDialog on the dialog manager: a template given as data or by id, DoModal until EndDialog, OnInitDialog and
// DDX_Control (which subclasses the dialog's control), OK and Cancel, a failing exchange, and commands that the
// dialog leaves to the application.

#include <vector>

#include "MfcFixture.h"

namespace {

using MfcTest::HeadlessTest;
using MfcTest::kAnswered;

constexpr UINT kAddOne = kAnswered + 1;
constexpr int kItemId = 1000;

const DialogItemTemplate kItems[] = {
    {IDOK, L"button", L"OK", 10, 60, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {kItemId, MfcTest::kPlainClass, L"item", 10, 10, 100, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
};
const DialogTemplate kTemplate{WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SHELLFONT,
                               0,
                               0,
                               0,
                               150,
                               90,
                               L"Test",
                               L"MS Shell Dlg",
                               8,
                               0,
                               0,
                               1,
                               kItems};
const ResourceEntry<DialogTemplate> kDialogs[] = {{103, &kTemplate}};
const ResourceModule kModule{kDialogs, {}, {}, {}};

// The control class the dialog binds: adds one to what the control's own procedure answers.
class CItemWnd : public CWnd {
protected:
    afx_msg LRESULT OnAddOne(WPARAM, LPARAM) { return Default() + 1; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CItemWnd, CWnd)
ON_MESSAGE(kAddOne, &CItemWnd::OnAddOne)
END_MESSAGE_MAP()

class CTestDlg : public CDialog {
public:
    explicit CTestDlg(UINT id = 103) : CDialog(id) {}

    // What the dialog should do once it is up: a command to post to itself.
    std::vector<WPARAM> commandsToPost;
    bool failSavingExchange = false;

    // Observations made while the dialog was up.
    bool itemBoundAtInit = false;
    LRESULT itemAnswer = 0;
    int okCalls = 0;

    CItemWnd item;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, kItemId, item);
        if (pDX->m_bSaveAndValidate && failSavingExchange) {
            DDX_Control(pDX, 4242, unbound);  // no such control: the exchange fails
        }
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        itemBoundAtInit = item.m_hWnd != nullptr && item.m_hWnd == ::GetDlgItem(m_hWnd, kItemId);
        itemAnswer = item.SendMessage(kAddOne, 5, 0);
        for (const WPARAM command : commandsToPost)
            PostMessage(WM_COMMAND, command, 0);
        return TRUE;
    }
    void OnOK() override {
        ++okCalls;
        CDialog::OnOK();
    }

private:
    CItemWnd unbound;
};

class Dialog : public HeadlessTest {
protected:
    void SetUp() override { RegisterResourceModule(&kModule); }
};

TEST_F(Dialog, DoModalBindsTheControlsAndEndsWithOK) {
    CTestDlg dialog;
    dialog.commandsToPost = {IDOK};
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.itemBoundAtInit);
    EXPECT_EQ(dialog.itemAnswer, 1006);  // through the member's map, then the control's own procedure
    EXPECT_EQ(dialog.okCalls, 1);
    // The windows are gone and the objects let go of them.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.item.m_hWnd, nullptr);
}

TEST_F(Dialog, AFailingExchangeKeepsTheDialogOpen) {
    CTestDlg dialog;
    dialog.failSavingExchange = true;
    dialog.commandsToPost = {IDOK, IDCANCEL};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.okCalls, 1);
}

TEST_F(Dialog, TemplateGivenAsDataAndAMissingTemplate) {
    CTestDlg missing(999);
    EXPECT_EQ(missing.DoModal(), -1);

    CTestDlg byData(999);
    ASSERT_TRUE(byData.InitModalIndirect(&kTemplate));
    byData.commandsToPost = {IDCANCEL};
    EXPECT_EQ(byData.DoModal(), IDCANCEL);
    EXPECT_TRUE(byData.itemBoundAtInit);
}

TEST_F(Dialog, ModelessDialogStaysUntilDestroyed) {
    CTestDlg dialog;
    ASSERT_TRUE(dialog.Create(103u));
    EXPECT_TRUE(dialog.itemBoundAtInit);
    EXPECT_EQ(CWnd::FromHandlePermanent(dialog.m_hWnd), &dialog);
    EXPECT_EQ(dialog.item.SendMessage(kAddOne, 1, 0), 1002);
    ASSERT_TRUE(dialog.DestroyWindow());
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.item.m_hWnd, nullptr);
}

// ID_HELP is the application's: the dialog's map does not handle it, so it goes on to the application object.
class CHelpApp : public CWinApp {
public:
    int helpCalls = 0;

protected:
    afx_msg void OnHelpRequest() { ++helpCalls; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpApp, CWinApp)
ON_COMMAND(ID_HELP, &CHelpApp::OnHelpRequest)
END_MESSAGE_MAP()

TEST_F(Dialog, CommandsTheDialogLeavesGoToTheApplication) {
    CHelpApp app;
    ASSERT_EQ(AfxGetApp(), &app);
    CTestDlg dialog;
    dialog.commandsToPost = {ID_HELP, IDCANCEL};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(app.helpCalls, 1);
}

}  // namespace
