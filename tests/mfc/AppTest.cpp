// The application object: one per program, its message loop (ended by WM_QUIT or by the end of the main window),
// the remembered registry key, and AfxMessageBox's owner and caption.

#include <string>

#include "MfcFixture.h"

namespace {

using MfcTest::HeadlessTest;

class CLoopApp : public CWinAppEx {
public:
    CLoopApp() : CWinAppEx(TRUE) {}
    int exitCalls = 0;
    int ExitInstance() override {
        ++exitCalls;
        return CWinAppEx::ExitInstance();
    }
};

using App = HeadlessTest;

TEST_F(App, OneApplicationObjectAtATime) {
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
        CLoopApp app;
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_TRUE(app.m_bResourceSmartUpdate);
        CWinApp second(L"second");
        EXPECT_EQ(AfxGetApp(), &app);  // the first one stays the application
        EXPECT_EQ(app.m_pszRegistryKey, nullptr);
        app.SetRegistryKey(L"Local AppWizard-Generated Applications");
        EXPECT_STREQ(app.m_pszRegistryKey, L"Local AppWizard-Generated Applications");
        EXPECT_TRUE(app.InitInstance());
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}

TEST_F(App, RunEndsWithTheQuitCodeThroughExitInstance) {
    CLoopApp app;
    PostQuitMessage(3);
    EXPECT_EQ(app.Run(), 3);
    EXPECT_EQ(app.exitCalls, 1);
}

TEST_F(App, TheEndOfTheMainWindowEndsRun) {
    CLoopApp app;
    CWnd main;
    ASSERT_TRUE(
        main.CreateEx(0, AfxRegisterWndClass(0), L"main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    app.m_pMainWnd = &main;
    main.PostMessage(WM_CLOSE);  // the default handling destroys the window
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(main.m_hWnd, nullptr);
}

TEST_F(App, MainWindowObjectThatGoesAwayIsForgotten) {
    CLoopApp app;
    {
        CWnd main;
        app.m_pMainWnd = &main;
    }
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

// The message box is owned by the main window and captioned with the application's name; the driver's script
// answers it with the Enter key.
TEST_F(App, MessageBoxIsCaptionedWithTheApplicationsName) {
    CLoopApp app;
    CWnd main;
    ASSERT_TRUE(
        main.CreateEx(0, AfxRegisterWndClass(0), L"main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    app.m_pMainWnd = &main;
    std::wstring caption;
    HWND owner = nullptr;
    bool answered = false;
    session.driver().setScript([&](Backend::HeadlessDriver& driver) {
        if (answered)
            return false;
        const HWND box = GetActiveWindow();
        wchar_t text[128] = {};
        GetWindowTextW(box, text, 128);
        caption = text;
        owner = GetParent(box);
        driver.pressKey(VK_RETURN);
        driver.releaseKey(VK_RETURN);
        answered = true;
        return true;
    });
    EXPECT_EQ(AfxMessageBox(L"Wrong Notification", MB_OK), IDOK);
    EXPECT_EQ(caption, std::wstring(app.m_pszAppName));
    EXPECT_EQ(owner, main.m_hWnd);
}

}  // namespace
