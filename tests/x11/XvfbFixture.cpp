/*
 * Starts one server before a suite's first test and gives each test a fresh probe on it; a failed
 * start is kept in whyNot_ and reported by SetUp.
 */
#include "XvfbFixture.h"

namespace x11test {

std::unique_ptr<XvfbServer> XvfbTest::server_;
std::string XvfbTest::whyNot_;

void XvfbTest::SetUpTestSuite() {
    if (server_ != nullptr || XvfbServer::FindProgram().empty()) {
        return;
    }
    XvfbOptions options;
    options.width = kScreenWidth;
    options.height = kScreenHeight;
    options.dpi = kScreenDpi;
    server_ = XvfbServer::Start(options, &whyNot_);
}

void XvfbTest::TearDownTestSuite() {
    server_.reset();
}

void XvfbTest::SetUp() {
    if (XvfbServer::FindProgram().empty()) {
        GTEST_SKIP() << "Xvfb is not installed; the x11 tests need it (Debian: apt-get install xvfb)";
    }
    // A failed ASSERT_NE returns from SetUp, so the next line never dereferences a null server_.
    ASSERT_NE(server_, nullptr) << "Xvfb is installed but did not start: " << whyNot_;
    probe_ = std::make_unique<XProbe>(server_->display());
}

}  // namespace x11test
