// CDialog and dialog data exchange.
//
// Sections: data exchange; construction and templates; modal and modeless creation; the dialog procedure;
// operations and the default handlers.

#include "AfxDialog.h"

#include "AfxApp.h"
#include "AfxWndInternal.h"
#include "WinUser.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {
// Thrown by CDataExchange::Fail and caught by UpdateData: a failed exchange ends the whole exchange.
struct DataExchangeFailure {};
}  // namespace

// --- Data exchange -----------------------------------------------------------------------------------------------

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_idLastControl(nullptr) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    const HWND hWnd = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    if (!hWnd)
        Fail();
    m_idLastControl = hWnd;
    return hWnd;
}

void CDataExchange::Fail() {
    throw DataExchangeFailure{};
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_hWnd)
        return;  // bound by an earlier exchange
    if (!rControl.SubclassWindow(pDX->PrepareCtrl(nIDC)))
        pDX->Fail();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    const HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        const int length = GetWindowTextLengthW(hWnd);
        CString text;
        const int copied = GetWindowTextW(hWnd, text.GetBuffer(length), length + 1);
        text.ReleaseBuffer(copied > 0 ? copied : 0);
        value = text;
    } else {
        SetWindowTextW(hWnd, value);
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    const HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(SendMessageW(hWnd, BM_GETCHECK, 0, 0));
    } else {
        SendMessageW(hWnd, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const DataExchangeFailure&) {
        return FALSE;
    }
    return TRUE;
}

// --- Construction and templates ----------------------------------------------------------------------------------

CDialog::CDialog() : m_lpszTemplateName(nullptr), m_lpDialogTemplate(nullptr), m_nIDHelp(0), m_pParentWnd(nullptr) {}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog() {
    m_lpszTemplateName = MAKEINTRESOURCEW(nIDTemplate);
    m_nIDHelp = nIDTemplate;
    m_pParentWnd = pParentWnd;
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog() {
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
}

CDialog::~CDialog() = default;

// The template by data, or by id from the program's resource module. Resources are numbered only, so a
// template named by a string is never found.
const DialogTemplate* CDialog::FindTemplate() const {
    if (m_lpDialogTemplate)
        return m_lpDialogTemplate;
    if (!m_lpszTemplateName || !IS_INTRESOURCE(m_lpszTemplateName))
        return nullptr;
    const auto id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(m_lpszTemplateName));
    const ResourceModule* module = FindResourceModule(AfxGetResourceHandle());
    if (!module)
        return nullptr;
    for (const auto& entry : module->dialogs) {
        if (entry.id == id)
            return entry.resource;
    }
    return nullptr;
}

// The given parent, or else the application's top-level window (never the dialog itself).
HWND CDialog::ParentForCreation() const {
    if (m_pParentWnd)
        return m_pParentWnd->m_hWnd;
    CWnd* pOwner = GetSafeOwner(nullptr, nullptr);
    return pOwner && pOwner != this ? pOwner->m_hWnd : nullptr;
}

BOOL CDialog::InitModalIndirect(const DialogTemplate* pTemplate, CWnd* pParentWnd) {
    if (!pTemplate)
        return FALSE;
    m_lpDialogTemplate = pTemplate;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    return TRUE;
}

// --- Modal and modeless creation ---------------------------------------------------------------------------------

INT_PTR CDialog::DoModal() {
    const DialogTemplate* pTemplate = FindTemplate();
    if (!pTemplate || m_hWnd)
        return -1;
    const INT_PTR result = DialogBoxIndirectParamW(AfxGetResourceHandle(), pTemplate, ParentForCreation(),
                                                   &CDialog::AfxDlgProc, reinterpret_cast<LPARAM>(this));
    // The dialog manager destroyed the window; an object that never saw its WM_NCDESTROY lets go of it here.
    if (m_hWnd && !IsWindow(m_hWnd))
        Unbind();
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName)) {
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    }
    m_lpDialogTemplate = nullptr;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    return CreateIndirect(FindTemplate(), m_pParentWnd);
}

BOOL CDialog::CreateIndirect(const DialogTemplate* pTemplate, CWnd* pParentWnd) {
    if (!pTemplate || m_hWnd)
        return FALSE;
    m_lpDialogTemplate = pTemplate;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    const HWND hWnd = CreateDialogIndirectParamW(AfxGetResourceHandle(), pTemplate, ParentForCreation(),
                                                 &CDialog::AfxDlgProc, reinterpret_cast<LPARAM>(this));
    return hWnd && m_hWnd == hWnd;
}

// --- The dialog procedure ----------------------------------------------------------------------------------------

// The dialog manager calls this for the dialog's messages that reach its default procedure. On WM_INITDIALOG
// the CDialog (the creation parameter) binds to the window and subclasses it, so that from then on its message
// map sees every message first; all other messages are left to the dialog manager.
INT_PTR CDialog::AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* pDialog = reinterpret_cast<CDialog*>(lParam);
    if (!pDialog || pDialog->m_hWnd == hWnd) {
        // Not a framework dialog, or the WM_INITDIALOG that the dialog's own Default passed on.
        return FALSE;
    }
    if (pDialog->m_hWnd || !pDialog->SubclassWindow(hWnd))
        return FALSE;
    DispatchFrame frame(pDialog, message, wParam, lParam);
    return pDialog->OnInitDialog();
}

// --- Operations and default handlers -----------------------------------------------------------------------------

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::EndDialog(int nResult) {
    ::EndDialog(m_hWnd, nResult);
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::NextDlgCtrl() const {
    SendMessage(WM_NEXTDLGCTL, 0, 0);
}
void CDialog::PrevDlgCtrl() const {
    SendMessage(WM_NEXTDLGCTL, 1, 0);
}
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (pWndCtrl)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), 1);
}
void CDialog::SetDefID(UINT nID) {
    SendMessage(DM_SETDEFID, nID, 0);
}
DWORD CDialog::GetDefID() const {
    return static_cast<DWORD>(SendMessage(DM_GETDEFID, 0, 0));
}

// Keyboard navigation of a modeless dialog inside the application's own message loop.
BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (!m_hWnd || !pMsg || pMsg->message < WM_KEYDOWN || pMsg->message > WM_SYSCHAR)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return IsDialogMessageW(m_hWnd, pMsg);
}

// Commands the dialog does not handle go on to the application object.
BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && HIWORD(static_cast<DWORD>(nCode)) != WM_NOTIFY && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()
