#pragma once
// The tour's text log: one line per step with its screenshot, every notification and command the dialog
// receives, the position texts and the Test slider's state after each step, and any message box that is open.
//
// The notifications are seen by subclassing the dialog's window: the log's window procedure writes a line and
// hands every message on to the dialog's own procedure, and undoes itself when the dialog is destroyed.

#include <cstdio>
#include <string>

#include "WinUser.h"

class CTravikDlg;

namespace TravikDemo {

class TourLog {
public:
    TourLog() = default;
    ~TourLog();
    TourLog(const TourLog&) = delete;
    TourLog& operator=(const TourLog&) = delete;

    bool Open(const std::string& path);
    void Line(const std::string& text);
    void Line(const std::wstring& text);

    // Starts logging the dialog's WM_NOTIFY and WM_COMMAND messages; once per dialog window.
    void Watch(HWND dialog);
    // The position texts and the Test slider, when they changed since the last call (or always with force).
    void State(const CTravikDlg& dialog, bool force = false);
    // The caption and texts of every visible top-level window that is not the dialog (message boxes, the colour
    // dialog).
    void OtherWindows(HWND dialog);

    int Failures() const { return failures_; }
    void Failure(const std::string& what);

private:
    static LRESULT CALLBACK WatchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Message(UINT message, WPARAM wParam, LPARAM lParam);

    std::FILE* file_ = nullptr;
    HWND watched_ = nullptr;
    WNDPROC previous_ = nullptr;
    std::wstring lastState_;
    int failures_ = 0;
};

// UTF-8 for the log file.
std::string ToUtf8(const std::wstring& text);

}  // namespace TravikDemo
