// Uses the installed slider library: a double slider's value model and texts, without a window.

#include <cstdio>

#include "TravikCtrl.h"

int main() {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    int status = 1;
    {
        Travik::CTravikCtrlT<double> slider;
        if (slider.SetInitVals(0.0, 10000.0, 10, 10.6) && slider.m_strValue == L"10.6000000000") {
            std::printf("travik-consumer: %ls\n", slider.GetLabelText().c_str());
            status = 0;
        }
    }
    Gdiplus::GdiplusShutdown(token);
    return status;
}
