#pragma once
// What the demonstration's tests need before they make a dialog: a headless window-system session, the
// program's resources, the common controls and GDI+. The destructor undoes it all, so each test starts afresh.

#include "HeadlessSession.h"

namespace TravikTest {

class DemoSession {
public:
    DemoSession();
    ~DemoSession();
    DemoSession(const DemoSession&) = delete;
    DemoSession& operator=(const DemoSession&) = delete;

    Backend::HeadlessDriver& driver() { return session_.driver(); }
    Win32::HeadlessSession& session() { return session_; }

private:
    Win32::HeadlessSession session_;
    ULONG_PTR gdiplusToken_ = 0;
};

}  // namespace TravikTest
