#pragma once
// The fixture of the x11 suite: one private Xvfb per test suite, and a probe connection to it.
//
// The suite is skipped, with a message that says so, only when Xvfb is not installed; a server that is installed
// but does not start is a failure.

// GoogleTest comes before every X header: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>

#include "XProbe.h"
#include "XvfbServer.h"

#include <memory>
#include <string>

namespace x11test {

class XvfbTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override { probe_.reset(); }

    static const std::string& DisplayName() { return server_->display(); }
    static XvfbServer& Server() { return *server_; }
    XProbe& Probe() { return *probe_; }

    // The server's screen: the same for every test of the suite.
    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;
    static constexpr int kScreenDpi = 120;

private:
    static std::unique_ptr<XvfbServer> server_;
    static std::string whyNot_;
    std::unique_ptr<XProbe> probe_;
};

}  // namespace x11test
