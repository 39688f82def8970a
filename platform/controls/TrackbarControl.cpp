// "msctls_trackbar32": the placeholder class that sliders subclass.
//
// The class keeps a plain trackbar's position and range and moves the position with the keys passed on to it, but
// it never paints: its WM_PAINT only validates, because the window that subclasses it paints the whole control.
// It wants the arrow keys inside a dialog, takes the focus on a click and tells its parent of a right click.

#include "StandardClasses.h"

#include "ControlMessages.h"
#include "ControlPaint.h"
#include "WindowState.h"
#include "WinUser.h"

#include <algorithm>
#include <memory>

namespace travik::controls {

namespace {

struct TrackbarState {
    static constexpr const wchar_t* kPropertyName = L"travik.trackbar";
    LONG min = 0;
    LONG max = 100;
    LONG pos = 0;
    LONG lineSize = 1;
    LONG pageSize = 20;
};

void NotifyScroll(HWND hwnd, WORD request, LONG pos) {
    HWND parent = GetParent(hwnd);
    if (parent != nullptr) {
        SendMessageW(parent, kTrackbarScrollMessage, MAKEWPARAM(request, static_cast<WORD>(pos)),
                     reinterpret_cast<LPARAM>(hwnd));
    }
}

void SetPosition(HWND hwnd, TrackbarState& s, LONG pos) {
    LONG clamped = std::clamp(pos, s.min, std::max(s.min, s.max));
    if (clamped != s.pos) {
        s.pos = clamped;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

void SendRightClick(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (parent == nullptr) {
        return;
    }
    NMHDR header{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), NM_RCLICK};
    SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// A movement key moves the position as a plain trackbar does and tells the parent which request it was.
bool HandleKey(HWND hwnd, TrackbarState& s, WPARAM key) {
    LONG pos = s.pos;
    WORD request;
    switch (key) {
        case VK_LEFT:
        case VK_UP:
            pos -= s.lineSize;
            request = TB_LINEUP;
            break;
        case VK_RIGHT:
        case VK_DOWN:
            pos += s.lineSize;
            request = TB_LINEDOWN;
            break;
        case VK_PRIOR:
            pos -= s.pageSize;
            request = TB_PAGEUP;
            break;
        case VK_NEXT:
            pos += s.pageSize;
            request = TB_PAGEDOWN;
            break;
        case VK_HOME:
            pos = s.min;
            request = TB_TOP;
            break;
        case VK_END:
            pos = s.max;
            request = TB_BOTTOM;
            break;
        default:
            return false;
    }
    SetPosition(hwnd, s, pos);
    NotifyScroll(hwnd, request, s.pos);
    return true;
}

bool IsMovementKey(WPARAM key) {
    switch (key) {
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
            return true;
        default:
            return false;
    }
}

LRESULT HandleTrackbarMessage(HWND hwnd, TrackbarState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETACCESSIBLEINFO:
            if (auto* info = reinterpret_cast<ACCESSIBLEINFO*>(lParam)) {
                info->role = AccessibleRole::Slider;
                return TRUE;
            }
            return FALSE;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_PAINT: {
            // Validate only: the subclassing window draws the control.
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            // Erasing comes before the subclassing window paints (inside its BeginPaint): giving it the dialog's
            // face keeps its translucent edges from piling up on old pixels.
            EraseWithDialogFace(hwnd, reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_LBUTTONDOWN:
            if (GetFocus() != hwnd) {
                SetFocus(hwnd);
            }
            return 0;
        case WM_RBUTTONUP:
            SendRightClick(hwnd);
            return 0;
        case WM_KEYDOWN:
            if (HandleKey(hwnd, s, wParam)) {
                return 0;
            }
            break;
        case WM_KEYUP:
            if (IsMovementKey(wParam)) {
                NotifyScroll(hwnd, TB_ENDTRACK, s.pos);
                return 0;
            }
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case TBM_GETPOS:
            return s.pos;
        case TBM_GETRANGEMIN:
            return s.min;
        case TBM_GETRANGEMAX:
            return s.max;
        case TBM_SETPOS:
            SetPosition(hwnd, s, static_cast<LONG>(lParam));
            return 0;
        case TBM_SETRANGE:
            s.min = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
            s.max = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)));
            SetPosition(hwnd, s, s.pos);
            return 0;
        case TBM_SETRANGEMIN:
            s.min = static_cast<LONG>(lParam);
            SetPosition(hwnd, s, s.pos);
            return 0;
        case TBM_SETRANGEMAX:
            s.max = static_cast<LONG>(lParam);
            SetPosition(hwnd, s, s.pos);
            return 0;
        case TBM_SETLINESIZE: {
            LONG old = s.lineSize;
            s.lineSize = static_cast<LONG>(lParam);
            return old;
        }
        case TBM_GETLINESIZE:
            return s.lineSize;
        case TBM_SETPAGESIZE: {
            LONG old = s.pageSize;
            s.pageSize = static_cast<LONG>(lParam);
            return old;
        }
        case TBM_GETPAGESIZE:
            return s.pageSize;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

LRESULT TrackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        AttachState(hwnd, std::make_unique<TrackbarState>());
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        DestroyState<TrackbarState>(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    TrackbarState* state = StateOf<TrackbarState>(hwnd);
    if (state == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return HandleTrackbarMessage(hwnd, *state, message, wParam, lParam);
}

}  // namespace travik::controls
