#pragma once
// CDialog and dialog data exchange. A dialog's window comes from a dialog template: one of the resource
// module's templates (by id or name) or one handed over as data. The dialog manager creates it and its
// controls; the CDialog binds to it when the dialog manager sends WM_INITDIALOG and from then on its message map
// sees the dialog's messages (OK and Cancel end the dialog through OnOK and OnCancel).
//
// DDX_Control binds a member CWnd to a control of the dialog by subclassing it, so the member's message map
// handles the control's messages and everything else reaches the control's own procedure.

#include "TravikExport.h"
#include "AfxString.h"
#include "AfxWnd.h"
#include "WinResources.h"
#include "WinTypes.h"

class TRAVIK_API CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // The window of the dialog's control, or a failed exchange when there is none.
    HWND PrepareCtrl(int nIDC);
    // Ends the exchange: UpdateData returns FALSE.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;  // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;
    HWND m_idLastControl;
};

// Binds rControl to the dialog's control nIDC by subclassing, the first time only.
TRAVIK_API void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// The text of a control to and from a string.
TRAVIK_API void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// A check box's state (BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE) to and from an int.
TRAVIK_API void DDX_Check(CDataExchange* pDX, int nIDC, int& value);

class TRAVIK_API CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless: creates the dialog's window and returns at once.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(const DialogTemplate* pTemplate, CWnd* pParentWnd = nullptr);
    // Makes the next DoModal use a template given as data.
    BOOL InitModalIndirect(const DialogTemplate* pTemplate, CWnd* pParentWnd = nullptr);
    // Runs the dialog modally; returns the EndDialog result, or -1 when the dialog could not be created.
    virtual INT_PTR DoModal();

    // Runs the data exchange (DoDataExchange, which binds the DDX_Control members); returns TRUE so that the
    // dialog manager gives the focus to the first tab stop.
    virtual BOOL OnInitDialog();
    void EndDialog(int nResult);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // IDOK: exchanges the data back and ends the dialog with IDOK (it stays open when the exchange fails).
    virtual void OnOK();
    // IDCANCEL: ends the dialog with IDCANCEL.
    virtual void OnCancel();

protected:
    DECLARE_MESSAGE_MAP()

    // The template the dialog was constructed with, looked up when the window is made.
    const DialogTemplate* FindTemplate() const;
    HWND ParentForCreation() const;

    LPCTSTR m_lpszTemplateName;  // a name, or MAKEINTRESOURCE of an id
    const DialogTemplate* m_lpDialogTemplate;
    UINT m_nIDHelp;
    CWnd* m_pParentWnd;

private:
    static INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};
