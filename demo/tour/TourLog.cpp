// The tour's log file and the dialog watcher that fills it.

#include "TourLog.h"

#include <cwchar>
#include <sstream>

#include "TravikCtrl.h"
#include "TravikDlg.h"
#include "Utf8.h"

namespace TravikDemo {
namespace {

// Writes a line-by-line text log and fills part of it by hooking a window procedure. Watch stores
// the log's address as a window property and swaps in WatchProc, which reads the property back,
// passes each message to Message for a possible line, and then calls the procedure it replaced.
// State and OtherWindows are called from outside and read the dialog and the desktop directly. All
// of them end in the narrow Line, so Open must succeed before anything reaches the disk. The
// failure count works without a file.
constexpr wchar_t kLogProperty[] = L"TravikTourLog";

// Returns null for a code without a name here, which makes Message print the number instead.
const char* NotificationName(UINT code) {
    switch (code) {
        case Travik::TKN_THUMBPOSITION:
            return "TKN_THUMBPOSITION";
        case Travik::TKN_THUMBTRACK:
            return "TKN_THUMBTRACK";
        case NM_RCLICK:
            return "NM_RCLICK";
        case NM_CLICK:
            return "NM_CLICK";
        default:
            return nullptr;
    }
}

std::wstring WindowTextOf(HWND hwnd) {
    // Zero-filled, so a call that writes nothing yields an empty string. Longer texts are cut to
    // 511 characters and the terminator.
    wchar_t buffer[512] = {};
    GetWindowText(hwnd, buffer, static_cast<int>(std::size(buffer)));
    return buffer;
}

// The texts of a window's descendants, each in brackets, in z-order and depth first.
void AppendChildTexts(HWND parent, std::wstring& line) {
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring text = WindowTextOf(child);
        if (!text.empty()) {
            line += L" [" + text + L"]";
        }
        // Runs for children without text too, because a nameless container may hold controls that
        // have one.
        AppendChildTexts(child, line);
    }
}

}  // namespace

std::string ToUtf8(const std::wstring& text) {
    return Win32::WideToUtf8(text);
}

TourLog::~TourLog() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

bool TourLog::Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void TourLog::Line(const std::string& text) {
    if (file_ != nullptr) {
        std::fprintf(file_, "%s\n", text.c_str());
        // Flushed after each line, so the log is complete up to the last step even if the program
        // then crashes.
        std::fflush(file_);
    }
}

void TourLog::Line(const std::wstring& text) {
    Line(ToUtf8(text));
}

void TourLog::Failure(const std::string& what) {
    ++failures_;
    Line("  FAILED: " + what);
}

void TourLog::Watch(HWND dialog) {
    if (dialog == nullptr || dialog == watched_) {
        return;
    }
    watched_ = dialog;
    // The property must be in place before the procedure is swapped, since WatchProc finds its log
    // only through it.
    SetProp(dialog, kLogProperty, this);
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TourLog::WatchProc)));
}

LRESULT CALLBACK TourLog::WatchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* log = static_cast<TourLog*>(GetProp(hwnd, kLogProperty));
    if (log == nullptr) {
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    // Kept in a local, so the final call needs nothing from the log once the cleanup below has
    // run.
    const WNDPROC previous = log->previous_;
    log->Message(message, wParam, lParam);
    if (message == WM_DESTROY) {
        // Undo the subclassing before the dialog's own procedure tears the window down.
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemoveProp(hwnd, kLogProperty);
        // Lets a later Watch accept a new window, even one that gets the same handle value.
        log->watched_ = nullptr;
    }
    return CallWindowProc(previous, hwnd, message, wParam, lParam);
}

void TourLog::Message(UINT message, WPARAM wParam, LPARAM lParam) {
    std::ostringstream line;
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        const char* name = NotificationName(header->code);
        line << "  WM_NOTIFY from " << header->idFrom << ": ";
        if (name != nullptr) {
            line << name;
        } else {
            // Signed, because common control codes are negative numbers held in a UINT: 4294967284
            // is printed as -12.
            line << "code " << static_cast<int>(header->code);
        }
    } else if (message == WM_COMMAND && lParam != 0) {
        // Only commands with a control handle in lParam get here, so menu commands are not logged.
        // With wParam 1001 the line reads "WM_COMMAND from 1001: notification 0 (BN_CLICKED)".
        line << "  WM_COMMAND from " << LOWORD(wParam) << ": notification " << HIWORD(wParam)
             << (HIWORD(wParam) == BN_CLICKED ? " (BN_CLICKED)" : "");
    } else if (message == WM_TIMER) {
        line << "  WM_TIMER " << wParam;
    } else {
        return;
    }
    Line(line.str());
}

void TourLog::State(const CTravikDlg& dialog, bool force) {
    const Travik::CTravikCtrl& test = dialog.slTest;
    CRect rc;
    test.GetWindowRect(&rc);
    wchar_t testLine[512];
    std::swprintf(testLine, std::size(testLine),
                  L"  Test slider: value %ls, range %g ... %g, precision %d, caption \"%ls\", font \"%ls\" style %d, "
                  L"bar 0x%08X, alignment %d, window %d x %d at (%d, %d)",
                  test.m_strValue.c_str(), test.m_dMin, test.m_dMax, test.m_nPrecision, test.m_strCaption.c_str(),
                  test.m_strFontFamily.c_str(), test.m_nFontStyle, static_cast<unsigned>(test.m_crBar.GetValue()),
                  static_cast<int>(test.GetTextAlignment()), rc.Width(), rc.Height(), rc.left, rc.top);
    const std::wstring state = L"  position texts: \"" + WindowTextOf(dialog.stShortPos.GetSafeHwnd()) + L"\", \"" +
                               WindowTextOf(dialog.stDoublePos.GetSafeHwnd()) + L"\"; Double precision " +
                               std::to_wstring(dialog.slDouble.m_nPrecision) + L"\n" + testLine;
    // The whole text is compared, so a change in one caption, colour or window position is enough
    // to write both lines again.
    if (force || state != lastState_) {
        Line(state);
        lastState_ = state;
    }
}

void TourLog::OtherWindows(HWND dialog) {
    for (HWND hwnd = GetWindow(GetDesktopWindow(), GW_CHILD); hwnd != nullptr; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
        if (hwnd == dialog || !IsWindowVisible(hwnd) || WindowTextOf(hwnd).empty()) {
            continue;
        }
        std::wstring line = L"  window \"" + WindowTextOf(hwnd) + L"\":";
        AppendChildTexts(hwnd, line);
        Line(line);
    }
}

}  // namespace TravikDemo
