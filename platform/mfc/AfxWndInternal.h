#pragma once
// What the framework's sources share about CWnd's binding and dispatch; not part of the interface.

#include "AfxWnd.h"

#include <cstdint>

// The window property that holds a window's CWnd.
inline constexpr const wchar_t* kAfxWndProperty = L"Travik.Afx.CWnd";

// What CreateEx passes as the creation parameter of a framework-class window: AfxWndProc binds the object on
// the window's first message and hands the handlers the caller's own parameter.
struct CWnd::CreateContext {
    std::uint64_t magic;
    CWnd* pWnd;
    LPVOID lpUserParam;
};

// One dispatch of a message to a CWnd: makes the message the object's current message (for Default) and counts
// the depth, and on the way out restores the previous message and runs what had to wait for the dispatch to
// unwind (PostNcDestroy, deleting a temporary object).
class CWnd::DispatchFrame {
public:
    DispatchFrame(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam) : m_pWnd(pWnd), m_saved(pWnd->m_current) {
        m_pWnd->m_current = {message, wParam, lParam};
        ++m_pWnd->m_nDispatchDepth;
    }
    ~DispatchFrame() {
        m_pWnd->m_current = m_saved;
        --m_pWnd->m_nDispatchDepth;
        m_pWnd->FinishDispatch();  // may delete the object: nothing touches it afterwards
    }
    DispatchFrame(const DispatchFrame&) = delete;
    DispatchFrame& operator=(const DispatchFrame&) = delete;

private:
    CWnd* m_pWnd;
    CurrentMessage m_saved;
};
