#pragma once
// Sliders without windows: the value model and the value texts need none.

#include <gtest/gtest.h>

#include "TravikCtrl.h"

namespace Travik::testing {

class ValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(m_token); }

private:
    ULONG_PTR m_token = 0;
};

// A double slider with the given range, precision and value, set directly (no validation), for text tests.
inline void Configure(CTravikCtrl& ctrl, double dMin, double dMax, int nPrecision, double dValue) {
    ctrl.m_dMin = dMin;
    ctrl.m_dMax = dMax;
    ctrl.m_nPrecision = nPrecision;
    ctrl.m_dValue = dValue;
}

}  // namespace Travik::testing
