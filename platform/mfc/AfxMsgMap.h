#pragma once
// Message maps: the tables through which a CCmdTarget's messages, commands and notifications reach handlers.
//
// Each entry holds what it matches (message, notification code, control id range) and a small thunk that casts
// the target to the map's class and calls the handler with the message's cracked arguments, so dispatch never
// casts member-function pointers. A class's map links to its base class's map; lookups walk from the most
// derived map to CCmdTarget's and take the first entry that matches.
//
// Sections: entries and maps; CCmdTarget; BEGIN_/END_MESSAGE_MAP; the entry macros. The crackers that the
// entry macros name are defined with CWnd (AfxMsgCrack.h).

#include "TravikExport.h"
#include <type_traits>

#include "AfxObject.h"
#include "WinConstants.h"
#include "WinTypes.h"

class CCmdTarget;

// One message as it is dispatched: for WM_COMMAND, wParam holds the id and the code; for WM_NOTIFY, lParam the
// NMHDR. A thunk that handles the message stores the message's result in *pResult.
struct TRAVIK_API AFX_MSGCALL {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT* pResult;
};

// Returns TRUE when the handler took the message. The _EX reflection entries may return FALSE to let the
// parent see the notification as well.
using AFX_MSGTHUNK = BOOL (*)(CCmdTarget* pTarget, const AFX_MSGCALL& call);

struct TRAVIK_API AFX_MSGMAP_ENTRY {
    UINT nMessage;          // WM_..., WM_COMMAND, WM_NOTIFY, or WM_REFLECT_BASE + message for reflected entries
    UINT nCode;             // the notification or control code for WM_COMMAND and WM_NOTIFY; 0 otherwise
    UINT nID;               // the first control id of the range; 0 for window messages
    UINT nLastID;           // the last control id of the range
    AFX_MSGTHUNK pfnThunk;  // null ends the table
};

struct TRAVIK_API AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for CCmdTarget's map
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Messages that a parent reflects back to the child control that sent them.
constexpr UINT WM_REFLECT_BASE = 0xBC00;
// The notification code of a menu or accelerator command.
constexpr UINT CN_COMMAND = 0;
// The standard help command.
constexpr UINT ID_HELP = 0xE146;  // 57670

struct TRAVIK_API AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};
struct TRAVIK_API AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
};

// The first entry of the map chain that matches, or null. For WM_COMMAND and WM_NOTIFY the code and the id
// must match as well.
TRAVIK_API const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID);

class TRAVIK_API CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Routes a command (nCode is its notification code) or, when HIWORD(nCode) is WM_NOTIFY, a notification
    // (pExtra is an AFX_NOTIFY) through this object's map. With pHandlerInfo set it only reports whether a
    // handler exists. Returns whether a handler took it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    friend const AFX_MSGMAP* AfxGetMessageMap(const CCmdTarget* pTarget);
};

// The message map of the object's most derived class.
TRAVIK_API const AFX_MSGMAP* AfxGetMessageMap(const CCmdTarget* pTarget);

// --- Declaring and defining a map --------------------------------------------------------------------------------
// Leaves the access at protected.
#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)          \
    const AFX_MSGMAP* theClass::GetMessageMap() const { \
        return GetThisMessageMap();                     \
    }                                                   \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {   \
        using ThisClass [[maybe_unused]] = theClass;    \
        using TheBaseClass = baseClass;                 \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define BEGIN_TEMPLATE_MESSAGE_MAP(theClass, type_name, baseClass) \
    template <typename type_name>                                  \
    const AFX_MSGMAP* theClass<type_name>::GetMessageMap() const { \
        return GetThisMessageMap();                                \
    }                                                              \
    template <typename type_name>                                  \
    const AFX_MSGMAP* theClass<type_name>::GetThisMessageMap() {   \
        using ThisClass [[maybe_unused]] = theClass<type_name>;    \
        using TheBaseClass = baseClass;                            \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                         \
    { 0, 0, 0, 0, nullptr }                                                                       \
    }                                                                                             \
    ;                                                                                             \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                           \
    }

#ifndef afx_msg
#define afx_msg
#endif

// --- Entries -----------------------------------------------------------------------------------------------------
// An entry whose thunk hands the target, cast to the map's class, to a cracker with the handler.
#define AFX_MSG_ENTRY(message, code, id, lastId, cracker, memberFxn)                                        \
    {static_cast<UINT>(message), static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(lastId), \
     [](CCmdTarget* pTarget, const AFX_MSGCALL& call) -> BOOL {                                             \
         return cracker(static_cast<ThisClass*>(pTarget), memberFxn, call);                                 \
     }},

// Window messages, handlers with the conventional names and signatures.
#define ON_WM_CREATE() AFX_MSG_ENTRY(WM_CREATE, 0, 0, 0, AfxCrack_Create, &ThisClass::OnCreate)
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, 0, 0, 0, AfxCrack_v, &ThisClass::OnDestroy)
#define ON_WM_NCDESTROY() AFX_MSG_ENTRY(WM_NCDESTROY, 0, 0, 0, AfxCrack_v, &ThisClass::OnNcDestroy)
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, 0, 0, 0, AfxCrack_v, &ThisClass::OnClose)
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, 0, 0, 0, AfxCrack_v, &ThisClass::OnPaint)
#define ON_WM_ERASEBKGND() AFX_MSG_ENTRY(WM_ERASEBKGND, 0, 0, 0, AfxCrack_EraseBkgnd, &ThisClass::OnEraseBkgnd)
#define ON_WM_SIZE() AFX_MSG_ENTRY(WM_SIZE, 0, 0, 0, AfxCrack_Size, &ThisClass::OnSize)
#define ON_WM_MOVE() AFX_MSG_ENTRY(WM_MOVE, 0, 0, 0, AfxCrack_Move, &ThisClass::OnMove)
#define ON_WM_SETFOCUS() AFX_MSG_ENTRY(WM_SETFOCUS, 0, 0, 0, AfxCrack_Wnd, &ThisClass::OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_MSG_ENTRY(WM_KILLFOCUS, 0, 0, 0, AfxCrack_Wnd, &ThisClass::OnKillFocus)
#define ON_WM_ENABLE() AFX_MSG_ENTRY(WM_ENABLE, 0, 0, 0, AfxCrack_Bool, &ThisClass::OnEnable)
#define ON_WM_SHOWWINDOW() AFX_MSG_ENTRY(WM_SHOWWINDOW, 0, 0, 0, AfxCrack_ShowWindow, &ThisClass::OnShowWindow)
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, 0, 0, 0, AfxCrack_Timer, &ThisClass::OnTimer)
#define ON_WM_QUERYDRAGICON() \
    AFX_MSG_ENTRY(WM_QUERYDRAGICON, 0, 0, 0, AfxCrack_QueryDragIcon, &ThisClass::OnQueryDragIcon)
#define ON_WM_SYSCOMMAND() AFX_MSG_ENTRY(WM_SYSCOMMAND, 0, 0, 0, AfxCrack_SysCommand, &ThisClass::OnSysCommand)
#define ON_WM_GETDLGCODE() AFX_MSG_ENTRY(WM_GETDLGCODE, 0, 0, 0, AfxCrack_GetDlgCode, &ThisClass::OnGetDlgCode)
#define ON_WM_CAPTURECHANGED() \
    AFX_MSG_ENTRY(WM_CAPTURECHANGED, 0, 0, 0, AfxCrack_LParamWnd, &ThisClass::OnCaptureChanged)
#define ON_WM_ACTIVATE() AFX_MSG_ENTRY(WM_ACTIVATE, 0, 0, 0, AfxCrack_Activate, &ThisClass::OnActivate)
#define ON_WM_MOUSEACTIVATE() \
    AFX_MSG_ENTRY(WM_MOUSEACTIVATE, 0, 0, 0, AfxCrack_MouseActivate, &ThisClass::OnMouseActivate)
#define ON_WM_SETCURSOR() AFX_MSG_ENTRY(WM_SETCURSOR, 0, 0, 0, AfxCrack_SetCursor, &ThisClass::OnSetCursor)
#define ON_WM_NCHITTEST() AFX_MSG_ENTRY(WM_NCHITTEST, 0, 0, 0, AfxCrack_NcHitTest, &ThisClass::OnNcHitTest)
#define ON_WM_WINDOWPOSCHANGED() \
    AFX_MSG_ENTRY(WM_WINDOWPOSCHANGED, 0, 0, 0, AfxCrack_WindowPos, &ThisClass::OnWindowPosChanged)
#define ON_WM_WINDOWPOSCHANGING() \
    AFX_MSG_ENTRY(WM_WINDOWPOSCHANGING, 0, 0, 0, AfxCrack_WindowPos, &ThisClass::OnWindowPosChanging)

#define ON_WM_MOUSEMOVE() AFX_MSG_ENTRY(WM_MOUSEMOVE, 0, 0, 0, AfxCrack_Mouse, &ThisClass::OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MSG_ENTRY(WM_LBUTTONDOWN, 0, 0, 0, AfxCrack_Mouse, &ThisClass::OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MSG_ENTRY(WM_LBUTTONUP, 0, 0, 0, AfxCrack_Mouse, &ThisClass::OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MSG_ENTRY(WM_LBUTTONDBLCLK, 0, 0, 0, AfxCrack_Mouse, &ThisClass::OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MSG_ENTRY(WM_RBUTTONDOWN, 0, 0, 0, AfxCrack_Mouse, &ThisClass::OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MSG_ENTRY(WM_RBUTTONUP, 0, 0, 0, AfxCrack_Mouse, &ThisClass::OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MSG_ENTRY(WM_RBUTTONDBLCLK, 0, 0, 0, AfxCrack_Mouse, &ThisClass::OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MSG_ENTRY(WM_MBUTTONDOWN, 0, 0, 0, AfxCrack_Mouse, &ThisClass::OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MSG_ENTRY(WM_MBUTTONUP, 0, 0, 0, AfxCrack_Mouse, &ThisClass::OnMButtonUp)
#define ON_WM_MOUSEWHEEL() AFX_MSG_ENTRY(WM_MOUSEWHEEL, 0, 0, 0, AfxCrack_MouseWheel, &ThisClass::OnMouseWheel)
#define ON_WM_MOUSELEAVE() AFX_MSG_ENTRY(WM_MOUSELEAVE, 0, 0, 0, AfxCrack_v, &ThisClass::OnMouseLeave)

#define ON_WM_KEYDOWN() AFX_MSG_ENTRY(WM_KEYDOWN, 0, 0, 0, AfxCrack_Key, &ThisClass::OnKeyDown)
#define ON_WM_KEYUP() AFX_MSG_ENTRY(WM_KEYUP, 0, 0, 0, AfxCrack_Key, &ThisClass::OnKeyUp)
#define ON_WM_CHAR() AFX_MSG_ENTRY(WM_CHAR, 0, 0, 0, AfxCrack_Key, &ThisClass::OnChar)
#define ON_WM_SYSKEYDOWN() AFX_MSG_ENTRY(WM_SYSKEYDOWN, 0, 0, 0, AfxCrack_Key, &ThisClass::OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_MSG_ENTRY(WM_SYSKEYUP, 0, 0, 0, AfxCrack_Key, &ThisClass::OnSysKeyUp)

// Any message: LRESULT handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) AFX_MSG_ENTRY(message, 0, 0, 0, AfxCrack_Message, memberFxn)

// Commands (menu items, accelerators, buttons): void handler().
#define ON_COMMAND(id, memberFxn) AFX_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, AfxCrack_Command, memberFxn)
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    AFX_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, AfxCrack_CommandRange, memberFxn)
// Control notifications through WM_COMMAND: void handler(), or void handler(UINT nID) for a range.
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    AFX_MSG_ENTRY(WM_COMMAND, wNotifyCode, id, id, AfxCrack_Command, memberFxn)
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
    AFX_MSG_ENTRY(WM_COMMAND, wNotifyCode, id, idLast, AfxCrack_CommandRange, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
// WM_NOTIFY: void handler(NMHDR* pNMHDR, LRESULT* pResult), or with the id first for a range.
#define ON_NOTIFY(wNotifyCode, id, memberFxn) AFX_MSG_ENTRY(WM_NOTIFY, wNotifyCode, id, id, AfxCrack_Notify, memberFxn)
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
    AFX_MSG_ENTRY(WM_NOTIFY, wNotifyCode, id, idLast, AfxCrack_NotifyRange, memberFxn)

// Notifications a control handles itself when its parent reflects them. The plain forms take the notification
// (the parent does not see it); the _EX forms return BOOL: FALSE lets the parent handle it as well.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, wNotifyCode, 0, 0, AfxCrack_Command, memberFxn)
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, wNotifyCode, 0, 0, AfxCrack_CommandEx, memberFxn)
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, wNotifyCode, 0, 0, AfxCrack_Notify, memberFxn)
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, wNotifyCode, 0, 0, AfxCrack_NotifyEx, memberFxn)
