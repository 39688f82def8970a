/*
 * Unpacks wParam and lParam into typed arguments for message handlers. Each cracker returns
 * whether the message counts as handled, separately from the message's result, which travels
 * through call.pResult. Most store 0 or the handler's return value there; the notification
 * crackers leave it to the handler. CCmdTarget::OnCmdMsg reaches such functions through an entry's
 * pfnThunk and passes their BOOL on to its caller.
 */
#pragma once
// The message crackers that the message-map entries call: each takes the target (already cast to the map's
// class), the handler and the message, calls the handler with the conventional arguments and stores the
// message's result. The handler's type is fixed by the cracker, so a handler with the wrong signature does not
// compile. Included by AfxWnd.h after CWnd.

#include <type_traits>

#include "AfxDC.h"
#include "AfxGeometry.h"
#include "AfxMsgMap.h"

// A declaration is enough here: the crackers call FromHandle through T, which is looked up only
// when a map instantiates them with a complete class.
class CWnd;

// A member-function pointer of T's class or of a base class, converted to T's class. T is deduced from the
// target alone, so that a handler declared in a base class converts.
template <class T, class Signature>
using AfxHandler = std::type_identity_t<Signature T::*>;

namespace AfxCrackDetail {
// The coordinates are signed, as points left of or above the origin are negative: a low word of
// 0xFFFF gives x = -1, where LOWORD would give 65535.
inline CPoint PointOf(LPARAM lParam) {
    return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}
// For a key message with lParam 0x00390001 this gives a repeat count of 1, and KeyFlags gives
// 0x0039.
inline UINT KeyRepeat(LPARAM lParam) {
    return LOWORD(static_cast<DWORD_PTR>(lParam));
}
inline UINT KeyFlags(LPARAM lParam) {
    return HIWORD(static_cast<DWORD_PTR>(lParam));
}
// A caller with no interest in the result may leave pResult null.
inline void SetResult(const AFX_MSGCALL& call, LRESULT value) {
    if (call.pResult)
        *call.pResult = value;
}
}  // namespace AfxCrackDetail

template <class T>
BOOL AfxCrack_v(T* p, AfxHandler<T, void()> pfn, const AFX_MSGCALL& call) {
    (p->*pfn)();
    AfxCrackDetail::SetResult(call, 0);
    return TRUE;
}
// The handler's value becomes the result of the message; for WM_CREATE, -1 makes the creation of
// the window fail.
template <class T>
BOOL AfxCrack_Create(T* p, AfxHandler<T, int(LPCREATESTRUCT)> pfn, const AFX_MSGCALL& call) {
    AfxCrackDetail::SetResult(call, (p->*pfn)(reinterpret_cast<LPCREATESTRUCT>(call.lParam)));
    return TRUE;
}
template <class T>
BOOL AfxCrack_EraseBkgnd(T* p, AfxHandler<T, BOOL(CDC*)> pfn, const AFX_MSGCALL& call) {
    // The DC belongs to the caller of WM_ERASEBKGND: the wrapper lends it to the handler and gives it back.
    CDC dc;
    dc.Attach(reinterpret_cast<HDC>(call.wParam));
    const BOOL erased = (p->*pfn)(&dc);
    dc.Detach();
    // Nonzero tells the sender that the background has been erased.
    AfxCrackDetail::SetResult(call, erased);
    return TRUE;
}
// Width and height are read as unsigned words, unlike the signed position in AfxCrack_Move, so a
// width of 40000 does not turn negative.
template <class T>
BOOL AfxCrack_Size(T* p, AfxHandler<T, void(UINT, int, int)> pfn, const AFX_MSGCALL& call) {
    const auto lp = static_cast<DWORD_PTR>(call.lParam);
    (p->*pfn)(static_cast<UINT>(call.wParam), LOWORD(lp), HIWORD(lp));
    AfxCrackDetail::SetResult(call, 0);
    return TRUE;
}
template <class T>
BOOL AfxCrack_Move(T* p, AfxHandler<T, void(int, int)> pfn, const AFX_MSGCALL& call) {
    (p->*pfn)(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam));
    AfxCrackDetail::SetResult(call, 0);
    return TRUE;
}
// For messages that carry the other window in wParam, as WM_SETFOCUS does; AfxCrack_LParamWnd
// reads it from lParam.
template <class T>
BOOL AfxCrack_Wnd(T* p, AfxHandler<T, void(CWnd*)> pfn, const AFX_MSGCALL& call) {
    (p->*pfn)(T::FromHandle(reinterpret_cast<HWND>(call.wParam)));
    AfxCrackDetail::SetResult(call, 0);
    return TRUE;
}
template <class T>
BOOL AfxCrack_LParamWnd(T* p, AfxHandler<T, void(CWnd*)> pfn, const AFX_MSGCALL& call) {
    (p->*pfn)(T::FromHandle(reinterpret_cast<HWND>(call.lParam)));
    AfxCrackDetail::SetResult(call, 0);
    return TRUE;
}
template <class T>
BOOL AfxCrack_Bool(T* p, AfxHandler<T, void(BOOL)> pfn, const AFX_MSGCALL& call) {
    (p->*pfn)(static_cast<BOOL>(call.wParam));
    AfxCrackDetail::SetResult(call, 0);
    return TRUE;
}
// lParam tells why the window is shown or hidden; it is 0 when ShowWindow was called.
template <class T>
BOOL AfxCrack_ShowWindow(T* p, AfxHandler<T, void(BOOL, UINT)> pfn, const AFX_MSGCALL& call) {
    (p->*pfn)(static_cast<BOOL>(call.wParam), static_cast<UINT>(call.lParam));
    AfxCrackDetail::SetResult(call, 0);
    return TRUE;
}
template <class T>
BOOL AfxCrack_Timer(T* p, AfxHandler<T, void(UINT_PTR)> pfn, const AFX_MSGCALL& call) {
    (p->*pfn)(static_cast<UINT_PTR>(call.wParam));
    AfxCrackDetail::SetResult(call, 0);
    return TRUE;
}
template <class T>
BOOL AfxCrack_QueryDragIcon(T* p, AfxHandler<T, HCURSOR()> pfn, const AFX_MSGCALL& call) {
    AfxCrackDetail::SetResult(call, reinterpret_cast<LRESULT>((p->*pfn)()));
    return TRUE;
}
// wParam is passed whole. The system uses its low four bits internally, so a handler has to mask
// with 0xFFF0 before comparing it with an SC_ value.
template <class T>
BOOL AfxCrack_SysCommand(T* p, AfxHandler<T, void(UINT, LPARAM)> pfn, const AFX_MSGCALL& call) {
    (p->*pfn)(static_cast<UINT>(call.wParam), call.lParam);
    AfxCrackDetail::SetResult(call, 0);
    return TRUE;
}
template <class T>
BOOL AfxCrack_GetDlgCode(T* p, AfxHandler<T, UINT()> pfn, const AFX_MSGCALL& call) {
    AfxCrackDetail::SetResult(call, static_cast<LRESULT>((p->*pfn)()));
    return TRUE;
}
// The low word of wParam is the activation state and the high word the minimized flag: 0x00010001
// gives state 1 and TRUE.
template <class T>
BOOL AfxCrack_Activate(T* p, AfxHandler<T, void(UINT, CWnd*, BOOL)> pfn, const AFX_MSGCALL& call) {
    const auto wp = static_cast<DWORD_PTR>(call.wParam);
    (p->*pfn)(LOWORD(wp), T::FromHandle(reinterpret_cast<HWND>(call.lParam)), HIWORD(wp) != 0);
    AfxCrackDetail::SetResult(call, 0);
    return TRUE;
}
// The low word of lParam is the hit-test code and the high word the mouse message. The handler's
// MA_ value decides whether the window is activated and whether the click is kept.
template <class T>
BOOL AfxCrack_MouseActivate(T* p, AfxHandler<T, int(CWnd*, UINT, UINT)> pfn, const AFX_MSGCALL& call) {
    const auto lp = static_cast<DWORD_PTR>(call.lParam);
    AfxCrackDetail::SetResult(call,
                              (p->*pfn)(T::FromHandle(reinterpret_cast<HWND>(call.wParam)), LOWORD(lp), HIWORD(lp)));
    return TRUE;
}
// Unpacks lParam like AfxCrack_MouseActivate; a TRUE result ends further processing of the cursor.
template <class T>
BOOL AfxCrack_SetCursor(T* p, AfxHandler<T, BOOL(CWnd*, UINT, UINT)> pfn, const AFX_MSGCALL& call) {
    const auto lp = static_cast<DWORD_PTR>(call.lParam);
    AfxCrackDetail::SetResult(call,
                              (p->*pfn)(T::FromHandle(reinterpret_cast<HWND>(call.wParam)), LOWORD(lp), HIWORD(lp)));
    return TRUE;
}
// The point is in screen coordinates and the result is a hit-test code.
template <class T>
BOOL AfxCrack_NcHitTest(T* p, AfxHandler<T, LRESULT(CPoint)> pfn, const AFX_MSGCALL& call) {
    AfxCrackDetail::SetResult(call, (p->*pfn)(AfxCrackDetail::PointOf(call.lParam)));
    return TRUE;
}
// The handler gets the sender's own structure, not a copy, so changes made during
// WM_WINDOWPOSCHANGING take effect.
template <class T>
BOOL AfxCrack_WindowPos(T* p, AfxHandler<T, void(WINDOWPOS*)> pfn, const AFX_MSGCALL& call) {
    (p->*pfn)(reinterpret_cast<WINDOWPOS*>(call.lParam));
    AfxCrackDetail::SetResult(call, 0);
    return TRUE;
}
template <class T>
BOOL AfxCrack_Mouse(T* p, AfxHandler<T, void(UINT, CPoint)> pfn, const AFX_MSGCALL& call) {
    (p->*pfn)(static_cast<UINT>(call.wParam), AfxCrackDetail::PointOf(call.lParam));
    AfxCrackDetail::SetResult(call, 0);
    return TRUE;
}
// The high word of wParam is a signed distance: 0xFF88 becomes -120, one notch towards the user.
// Without the cast to short it would read as 65416.
template <class T>
BOOL AfxCrack_MouseWheel(T* p, AfxHandler<T, BOOL(UINT, short, CPoint)> pfn, const AFX_MSGCALL& call) {
    const auto wp = static_cast<DWORD_PTR>(call.wParam);
    AfxCrackDetail::SetResult(
        call, (p->*pfn)(LOWORD(wp), static_cast<short>(HIWORD(wp)), AfxCrackDetail::PointOf(call.lParam)));
    return TRUE;
}
template <class T>
BOOL AfxCrack_Key(T* p, AfxHandler<T, void(UINT, UINT, UINT)> pfn, const AFX_MSGCALL& call) {
    (p->*pfn)(static_cast<UINT>(call.wParam), AfxCrackDetail::KeyRepeat(call.lParam),
              AfxCrackDetail::KeyFlags(call.lParam));
    AfxCrackDetail::SetResult(call, 0);
    return TRUE;
}
// For handlers that take the raw parameters and supply the result themselves.
template <class T>
BOOL AfxCrack_Message(T* p, AfxHandler<T, LRESULT(WPARAM, LPARAM)> pfn, const AFX_MSGCALL& call) {
    AfxCrackDetail::SetResult(call, (p->*pfn)(call.wParam, call.lParam));
    return TRUE;
}
template <class T>
BOOL AfxCrack_Command(T* p, AfxHandler<T, void()> pfn, const AFX_MSGCALL& call) {
    (p->*pfn)();
    AfxCrackDetail::SetResult(call, 0);
    return TRUE;
}
// One handler serves several ids, so it is told which one came in; the id is the low word of
// wParam, where OnCmdMsg packs it.
template <class T>
BOOL AfxCrack_CommandRange(T* p, AfxHandler<T, void(UINT)> pfn, const AFX_MSGCALL& call) {
    (p->*pfn)(LOWORD(static_cast<DWORD_PTR>(call.wParam)));
    AfxCrackDetail::SetResult(call, 0);
    return TRUE;
}
// The handler's BOOL says whether the command was handled and becomes the return value, so FALSE
// reports it as unhandled. It is not the message's result, which is set to 0 beforehand.
template <class T>
BOOL AfxCrack_CommandEx(T* p, AfxHandler<T, BOOL()> pfn, const AFX_MSGCALL& call) {
    AfxCrackDetail::SetResult(call, 0);
    return (p->*pfn)();
}
// pResult goes to the handler unchanged and nothing is stored here, so a handler that does not
// write to it leaves the caller's value in place.
template <class T>
BOOL AfxCrack_Notify(T* p, AfxHandler<T, void(NMHDR*, LRESULT*)> pfn, const AFX_MSGCALL& call) {
    (p->*pfn)(reinterpret_cast<NMHDR*>(call.lParam), call.pResult);
    return TRUE;
}
// The id is taken from the header's idFrom, so lParam must point to a valid NMHDR.
template <class T>
BOOL AfxCrack_NotifyRange(T* p, AfxHandler<T, void(UINT, NMHDR*, LRESULT*)> pfn, const AFX_MSGCALL& call) {
    auto* pNMHDR = reinterpret_cast<NMHDR*>(call.lParam);
    (p->*pfn)(static_cast<UINT>(pNMHDR->idFrom), pNMHDR, call.pResult);
    return TRUE;
}
// As in AfxCrack_CommandEx, the handler itself decides whether the notification counts as handled.
template <class T>
BOOL AfxCrack_NotifyEx(T* p, AfxHandler<T, BOOL(NMHDR*, LRESULT*)> pfn, const AFX_MSGCALL& call) {
    return (p->*pfn)(reinterpret_cast<NMHDR*>(call.lParam), call.pResult);
}
