// The dialog object, modal loops and dialog data exchange.
#include "afx_internal.h"

#include <cerrno>
#include <cwchar>

// Runs dialogs and moves data between their controls and member variables. DoModal disables the
// owner, creates the window through a hook that ties it to the object, runs its own message loop
// and destroys the window at the end. EndDialog stores the result and clears the flag that keeps
// the loop going. UpdateData calls DoDataExchange, whose DDX and DDV functions share one
// CDataExchange; a failed check throws out of them and UpdateData returns FALSE. That object
// remembers the last control, so a check belongs right after the transfer it concerns.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

// ---------------------------------------------------------------- modal loops of windows
int CWnd::RunModalLoop(DWORD dwFlags) {
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    // A window not yet visible is shown at the first idle moment, after the messages from its
    // creation have been handled.
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
    MSG msg;
    for (;;) {
        while (bIdle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // The parent hears of idleness once per idle period, while the count is still 0.
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != nullptr && lIdleCount == 0)
                ::SendMessageW(hWndParent, WM_ENTERIDLE, 0 /* MSGF_DIALOGBOX */, (LPARAM)m_hWnd);
            // A nonzero answer to WM_KICKIDLE asks for another idle round; 0 ends the idle phase
            // until a new message restarts it.
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, 0 /* MSGF_DIALOGBOX */, lIdleCount++))
                bIdle = FALSE;
        }
        do {
            // Idle work may have ended the loop. Without this test GetMessage could wait for a
            // message that does not come.
            if (!ContinueModal()) goto ExitModal;
            if (!::GetMessageW(&msg, nullptr, 0, 0)) {
                ::PostQuitMessage((int)msg.wParam);
                // The quit message is posted again so that the outer loops end as well; this loop
                // reports -1.
                m_nModalResult = -1;
                goto ExitModal;
            }
            // The current message is recorded per thread before it is translated and dispatched.
            AfxGetThreadState()->msgCur = msg;
            CWinThread* pThread = AfxGetThread();
            BOOL used = pThread != nullptr ? pThread->PreTranslateMessage(&msg)
                                           : CWnd::WalkPreTranslateTree(nullptr, &msg);
            if (!used) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            if (!ContinueModal()) goto ExitModal;
            // A steady flow of messages could keep the idle phase away, so these messages show the
            // window as well.
            if (bShowIdle && (msg.message == 0x118 || msg.message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // Mouse moves and paints do not restart idle work. Otherwise an idle handler that
            // causes repainting would keep itself running.
            if (msg.message != WM_MOUSEMOVE && msg.message != WM_PAINT) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
ExitModal:
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

// Also works before the loop has started, as DoModal sets WF_CONTINUEMODAL before it creates the
// window. The empty message posted below wakes a GetMessage that is waiting.
void CWnd::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
    }
}

// ---------------------------------------------------------------- dialog helpers of CWnd
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return FromHandle(::GetNextDlgTabItem(m_hWnd, AfxHwndOf(pWndCtl), bPrevious));
}
CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, AfxHwndOf(pWndCtl), bPrevious));
}
// With lParam 0, wParam gives the direction, 0 for the next control and 1 for the previous; with
// lParam 1, as in GotoDlgCtrl, it is the handle of the control to focus.
void CWnd::NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CWnd::PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CWnd::GotoDlgCtrl(CWnd* pWndCtrl) { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, (WPARAM)AfxHwndOf(pWndCtrl), 1); }
BOOL CWnd::IsDialogMessage(LPMSG lpMsg) { return ::IsDialogMessageW(m_hWnd, lpMsg); }
void CWnd::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

// FALSE means that a DDX or DDV function called Fail, which throws a CUserException. Values
// transferred before the failure stay in their members. Other exceptions, such as the one for a
// missing control, pass through to the caller.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    CCmdUI state;
    CWnd wndTemp;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        // wndTemp merely borrows each child's handle for the update, so child windows without an
        // object of their own can be handled too.
        wndTemp.m_hWnd = hWndChild;
        state.m_nID = (UINT)::GetDlgCtrlID(hWndChild);
        state.m_pOther = &wndTemp;
        // The control itself may answer (reflected update)...
        CWnd* pPerm = FromHandlePermanent(hWndChild);
        if (pPerm != nullptr && pPerm->OnCmdMsg(0, (int)MAKELONG(0xFFFF, WM_COMMAND + WM_REFLECT_BASE), &state,
                                                nullptr))
            continue;
        // ...else the target; buttons without a handler are disabled.
        BOOL bDisable = bDisableIfNoHndler && (::SendMessageW(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) &&
                        ((::GetWindowLongW(hWndChild, GWL_STYLE) & BS_TYPEMASK) <= BS_DEFPUSHBUTTON);
        state.DoUpdate(pTarget, bDisable);
    }
    // The borrowed handle is dropped so that wndTemp's destructor finds no window.
    wndTemp.m_hWnd = nullptr;
}

// Dialog initialisation data: for each control, WORD id, WORD message,
// DWORD length and the bytes (8-bit strings for list and combo boxes),
// ending with a WORD 0.
BOOL CWnd::ExecuteDlgInit(LPVOID lpResource) {
    if (lpResource == nullptr) return TRUE;
    const BYTE* p = (const BYTE*)lpResource;
    // Reads two bytes, low byte first, and moves p past them: 0x03, 0x04 gives 0x0403. Going byte
    // by byte also avoids any demand on alignment.
    auto word = [&p]() {
        WORD w = (WORD)(p[0] | (p[1] << 8));
        p += 2;
        return w;
    };
    BOOL ok = TRUE;
    for (;;) {
        WORD id = word();
        if (id == 0) break;
        WORD msg = word();
        DWORD len = word();
        // The 32-bit length is read as two words, the low one first.
        len |= (DWORD)word() << 16;
        // List and combo strings are stored with the 16-bit message numbers
        // (WM_USER + 1 and + 3) as 8-bit text; data for other messages
        // (control containment) is not used here.
        UINT wide = msg == 0x0401 ? LB_ADDSTRING : msg == 0x0403 ? CB_ADDSTRING : msg;
        if (wide == LB_ADDSTRING || wide == CB_ADDSTRING) {
            // The stored length may include the closing null, which is left out of the text.
            CString text((const char*)p, (int)(len > 0 && p[len - 1] == 0 ? len - 1 : len));
            // List and combo boxes report errors as negative numbers. A failure is remembered, but
            // the remaining entries are still added.
            if (::SendDlgItemMessageW(m_hWnd, id, wide, 0, (LPARAM)(LPCTSTR)text) < 0) ok = FALSE;
        } else {
            CString s;
            s.Format(_T("Dialog initialisation data for control %u skipped (message 0x%04x, %u bytes)"), (UINT)id,
                     (UINT)msg, (UINT)len);
            TavAfxTrace(s);
        }
        // Moves on by the stored length whether or not the entry was used, which keeps the reader
        // in step with the next one.
        p += len;
    }
    return ok;
}

BOOL CWnd::ExecuteDlgInit(LPCTSTR lpszResourceName) {
    if (lpszResourceName == nullptr) return TRUE;
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = ::FindResourceW(hInst, lpszResourceName, RT_DLGINIT);
    // A dialog without initial data is normal and counts as success.
    if (hRes == nullptr) return TRUE;
    return ExecuteDlgInit(::LockResource(::LoadResource(hInst, hRes)));
}

// ---------------------------------------------------------------- CDialog
BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOKCommand)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancelCommand)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
        return pDlg != nullptr ? pDlg->OnInitDialog() : TRUE;
    }
    return 0;
}

CDialog::CDialog() = default;
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}
CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
    // By now the derived part of the object is gone, so its overrides no longer see the messages
    // of this destruction.
    if (m_hWnd != nullptr) DestroyWindow();
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    // List and combo boxes are filled first, since OnInitDialog then selects entries in them
    // through UpdateData.
    ExecuteDlgInit(m_lpDialogInit);
    // The dialog procedure calls OnInitDialog.
    return Default();
}

// TRUE lets the system give the focus to the first control; an override that sets the focus itself
// returns FALSE.
BOOL CDialog::OnInitDialog() {
    // Controls get the member values; a failure here is not fatal.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // Input that fails its check keeps the dialog open.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// The default dialog handling turns the close message into an IDCANCEL command, so closing ends up
// in OnCancel.
void CDialog::OnClose() { Default(); }

// Does not destroy the window: it is hidden, and DoModal destroys it once its loop has ended. A
// modeless dialog therefore has to destroy its window itself.
void CDialog::EndDialog(int nResult) {
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
    // The owner is enabled before the dialog hides, so that the activation
    // goes back to it.
    EnableDisabledOwner();
    ::EndDialog(m_hWnd, nResult);
}

DWORD CDialog::GetDefID() const { return (DWORD)SendMessage(DM_GETDEFID); }
void CDialog::SetDefID(UINT nID) { SendMessage(DM_SETDEFID, nID); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;  // tooltips
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        // Only this dialog's own keys; modeless dialogs inside other
        // windows leave the rest to them.
        if (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)) return ::IsDialogMessageW(m_hWnd, pMsg);
    }
    return FALSE;
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // Control notifications and ids outside the command range stay with the dialog.
    if ((nCode != CN_COMMAND && nCode != (int)CN_UPDATE_COMMAND_UI) || !IS_COMMAND_ID(nID)) return FALSE;
    // Commands go on to the owner and the application.
    CWnd* pOwner = GetParent();
    if (pOwner != nullptr && pOwner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinThread* pThread = AfxGetThread();
    return pThread != nullptr && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit) {
    if (m_hWnd != nullptr || lpDialogTemplate == nullptr) return FALSE;
    // Must be set before creation, because WM_INITDIALOG arrives while the window is being made
    // and uses it.
    m_lpDialogInit = lpDialogInit;
    if (pParentWnd == nullptr) pParentWnd = m_pParentWnd;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamW(AfxGetInstanceHandle(), lpDialogTemplate, AfxHwndOf(pParentWnd),
                                             &AfxDlgProc, 0);
    // The unhook call reports whether the object got a window. If not, no final window message
    // will reach it, so its cleanup is called here.
    if (!AfxUnhookWindowCreate()) PostNcDestroy();
    if (hWnd != nullptr && m_hWnd != hWnd) {
        // The template named a class the hook could not see.
        ::DestroyWindow(hWnd);
        return FALSE;
    }
    return hWnd != nullptr;
}

BOOL CDialog::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd) {
    return CreateIndirect((LPCDLGTEMPLATE)::GlobalLock(hDialogTemplate), pParentWnd, nullptr);
}

// Looks up the layout and, under the same name, the optional initial data for the controls.
// Without that data *ppInit becomes null; without a layout the result is null and *ppInit is left
// alone.
static LPCDLGTEMPLATE FindDialogTemplate(LPCTSTR lpszTemplateName, void** ppInit) {
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = ::FindResourceW(hInst, lpszTemplateName, RT_DIALOG);
    if (hRes == nullptr) return nullptr;
    if (ppInit != nullptr) {
        HRSRC hInit = ::FindResourceW(hInst, lpszTemplateName, RT_DLGINIT);
        *ppInit = hInit != nullptr ? ::LockResource(::LoadResource(hInst, hInit)) : nullptr;
    }
    return (LPCDLGTEMPLATE)::LockResource(::LoadResource(hInst, hRes));
}

HWND AfxCreateChildFromTemplate(CWnd* pWnd, LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = ::FindResourceW(hInst, lpszTemplateName, RT_DIALOG);
    if (pWnd == nullptr || hRes == nullptr) return nullptr;
    const BYTE* src = (const BYTE*)::LockResource(::LoadResource(hInst, hRes));
    DWORD size = ::SizeofResource(hInst, hRes);
    // The check also covers the style field read below: at offset 12 it ends at byte 16, within
    // the 18 bytes of a DLGTEMPLATE.
    if (src == nullptr || size < sizeof(DLGTEMPLATE)) return nullptr;
    // A copy of the template made a child: no caption, frame or popup.
    std::vector<BYTE> copy(src, src + size);
    // An extended template starts with the words 1 and 0xFFFF and has its style at offset 12,
    // after the help id and the extended style. A plain template starts with the style itself.
    bool ex = copy[0] == 1 && copy[1] == 0 && copy[2] == 0xFF && copy[3] == 0xFF;
    size_t styleAt = ex ? 12 : 0;
    DWORD style = (DWORD)copy[styleAt] | ((DWORD)copy[styleAt + 1] << 8) | ((DWORD)copy[styleAt + 2] << 16) |
                  ((DWORD)copy[styleAt + 3] << 24);
    // WS_VISIBLE goes too, so the new child stays hidden until the caller shows it.
    style &= ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | WS_DISABLED);
    style |= WS_CHILD | DS_CONTROL;
    // Writes the style back low byte first, the order in which it was read.
    for (int i = 0; i < 4; i++) copy[styleAt + i] = (BYTE)(style >> (8 * i));

    AfxHookWindowCreate(pWnd);
    HWND hWnd = ::CreateDialogIndirectParamW(AfxGetInstanceHandle(), (LPCDLGTEMPLATE)copy.data(),
                                             AfxHwndOf(pParentWnd), &AfxDlgProc, 0);
    if (!AfxUnhookWindowCreate()) return nullptr;  // the object never got the window
    return hWnd;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
    m_lpszTemplateName = lpszTemplateName;
    // A numeric template name also serves as the help id, unless one is already set.
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0) m_nIDHelp = LOWORD((UINT_PTR)lpszTemplateName);
    void* init = nullptr;
    LPCDLGTEMPLATE t = FindDialogTemplate(lpszTemplateName, &init);
    if (t == nullptr) return FALSE;
    if (pParentWnd == nullptr) pParentWnd = m_pParentWnd;
    return CreateIndirect(t, pParentWnd, init);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDHelp = nIDTemplate;
    return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd);
}

// Just stores the pointers for a later DoModal, so the template and the data must stay valid until
// then.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit) {
    m_lpDialogTemplate = lpDialogTemplate;
    m_pParentWnd = pParentWnd;
    m_lpDialogInit = lpDialogInit;
    return TRUE;
}

void CDialog::EnableDisabledOwner() {
    HWND owner = m_hWndDisabledOwner;
    // The handle is cleared first, so a second call does nothing. That lets both EndDialog and
    // DoModal call this without keeping track of each other.
    m_hWndDisabledOwner = nullptr;
    if (owner != nullptr) ::EnableWindow(owner, TRUE);
}

// Returns the value given to EndDialog, or -1 if there is no template, the window cannot be
// created or the program is quitting. The window is destroyed before the return, so results have
// to be read from member variables, not from controls.
INT_PTR CDialog::DoModal() {
    LPCDLGTEMPLATE lpTemplate = m_lpDialogTemplate;
    void* init = m_lpDialogInit;
    if (lpTemplate == nullptr && m_lpszTemplateName != nullptr) lpTemplate = FindDialogTemplate(m_lpszTemplateName, &init);
    if (lpTemplate == nullptr) return -1;

    // The owner: the parent's top-level window, disabled while the dialog runs.
    HWND hWndTop = nullptr;
    CWnd* pOwner = CWnd::GetSafeOwner(m_pParentWnd, &hWndTop);
    HWND hWndParent = AfxHwndOf(pOwner);
    // An owner that is already disabled is left so, because whoever disabled it will enable it
    // again.
    if (hWndParent != nullptr && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        m_hWndDisabledOwner = hWndParent;
    }
    m_lpDialogInit = init;
    m_bModal = TRUE;
    m_nModalResult = -1;
    // Set before creation so that EndDialog called from OnInitDialog takes effect; the loop is
    // then skipped.
    m_nFlags |= WF_CONTINUEMODAL;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamW(AfxGetInstanceHandle(), lpTemplate, hWndParent, &AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    if (hWnd != nullptr && m_hWnd == hWnd) {
        if (m_nFlags & WF_CONTINUEMODAL) {
            // A dialog that ended in OnInitDialog never shows.
            DWORD flags = MLF_SHOWONIDLE;
            if (GetStyle() & DS_NOIDLEMSG) flags |= MLF_NOIDLEMSG;
            RunModalLoop(flags);
        }
        // Covers a loop that ended without EndDialog, for example through WM_QUIT. As in
        // EndDialog, the owner is enabled before the dialog is hidden.
        EnableDisabledOwner();
        if (m_hWnd != nullptr) SetWindowPos(nullptr, 0, 0, 0, 0,
                                            SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    } else if (hWnd != nullptr) {
        ::DestroyWindow(hWnd);
    }
    m_nFlags &= ~WF_CONTINUEMODAL;
    EnableDisabledOwner();
    // If the dialog is still the active window, the activation is handed to the owner before the
    // dialog is destroyed.
    if (hWndParent != nullptr && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndParent);
    if (m_hWnd != nullptr) DestroyWindow();
    m_bModal = FALSE;
    return m_nModalResult;
}

// ---------------------------------------------------------------- data exchange
HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (hWndCtrl == nullptr) {
        CString s;
        s.Format(_T("Dialog data exchange: no control with id %d"), nIDC);
        TavAfxTrace(s);
        AfxThrowNotSupportedException();
    }
    m_idLastControl = hWndCtrl;
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND h = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which resets it to FALSE.
    m_bEditLastControl = TRUE;
    return h;
}

// Does not return: it throws the exception that UpdateData catches. When saving, the focus first
// goes to the last control, and the text of an edit control is selected for retyping.
void CDataExchange::Fail() {
    if (!m_bSaveAndValidate) {
        TavAfxTrace(_T("Dialog data exchange failed while filling the controls"));
    } else if (m_idLastControl != nullptr) {
        ::SetFocus(m_idLastControl);
        if (m_bEditLastControl) ::SendMessageW(m_idLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // The control is attached in the first exchange; later ones find the handle set and leave it.
    if (rControl.m_hWnd != nullptr) return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl)) AfxThrowNotSupportedException();
}

static CString ControlText(HWND h) {
    CString s;
    int n = ::GetWindowTextLengthW(h);
    ::GetWindowTextW(h, s.GetBufferSetLength(n), n + 1);
    // The text can turn out shorter than the announced length, so the string is cut to what was
    // really written.
    s.ReleaseBuffer();
    return s;
}

// Shows the message and then throws through Fail, so code after a call to this is not reached.
static void FailWith(CDataExchange* pDX, UINT nIDPrompt, LPCTSTR fallback) {
    CString prompt;
    if (!prompt.LoadString(nIDPrompt)) prompt = fallback;
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, nIDPrompt);
    pDX->Fail();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) value = ControlText(h);
    else ::SetWindowTextW(h, value);
}

template <typename T>
static void TextNumber(CDataExchange* pDX, int nIDC, T& value, bool isSigned) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        CString text = ControlText(h);
        text.Trim();
        LPCTSTR s = text;
        wchar_t* end = nullptr;
        // The parse functions set errno on overflow but do not clear it on success, so an old
        // error has to be removed first.
        errno = 0;
        bool ok = !text.IsEmpty();
        long long v = 0;
        if (ok) {
            if (isSigned) v = std::wcstoll(s, &end, 10);
            else if (s[0] == '-') ok = false;
            else v = (long long)std::wcstoull(s, &end, 10);
        }
        ok = ok && end != nullptr && *end == 0 && errno == 0;
        // The value must fit the member.
        if (ok && isSigned && (v < (long long)INT32_MIN || v > (long long)INT32_MAX)) ok = false;
        // Input above the signed 64-bit range turns negative in the cast: 18446744073709551615
        // becomes -1. The test for v < 0 catches it, while 4294967296 fails the upper limit.
        if (ok && !isSigned && (v < 0 || v > (long long)UINT32_MAX)) ok = false;
        if (!ok)
            FailWith(pDX, isSigned ? AFX_IDP_PARSE_INT : AFX_IDP_PARSE_UINT,
                     isSigned ? _T("Please enter an integer.") : _T("Please enter a positive integer."));
        value = (T)v;
    } else {
        CString s;
        if (isSigned) s.Format(_T("%ld"), (long)value);
        else s.Format(_T("%lu"), (unsigned long)value);
        ::SetWindowTextW(h, s);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { TextNumber(pDX, nIDC, value, true); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { TextNumber(pDX, nIDC, value, false); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { TextNumber(pDX, nIDC, value, true); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        CString text = ControlText(h);
        text.Trim();
        wchar_t* end = nullptr;
        double v = text.IsEmpty() ? 0 : std::wcstod(text, &end);
        // Empty text is refused rather than read as 0, and so is text with something left after
        // the number.
        if (text.IsEmpty() || end == nullptr || *end != 0) FailWith(pDX, AFX_IDP_PARSE_REAL, _T("Please enter a number."));
        value = v;
    } else {
        CString s;
        // Up to 15 significant digits, without trailing zeros: 0.1 shows as 0.1.
        s.Format(_T("%.15g"), value);
        ::SetWindowTextW(h, s);
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = (int)::SendMessageW(h, BM_GETCHECK, 0, 0);
    } else {
        // This also changes the caller's variable, not just what is shown.
        if (value < 0 || value > 2) value = 0;  // only the three states exist
        ::SendMessageW(h, BM_SETCHECK, (WPARAM)value, 0);
    }
}

// Value is the place of the checked button within its group, counted from 0, or -1 if none is
// checked. With three buttons and the second checked it becomes 1. Other controls among them are
// passed over and not counted. nIDC must be the first button of the group.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) value = -1;
    int iButton = 0;
    // The group runs from nIDC to the next control with WS_GROUP.
    do {
        if (::SendMessageW(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessageW(hWndCtrl, BM_GETCHECK, 0, 0) != 0) value = iButton;
            } else {
                ::SendMessageW(hWndCtrl, BM_SETCHECK, iButton == value, 0);
            }
            iButton++;
        }
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl != nullptr && !(::GetWindowLongW(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

// An index of -1 means no selection, both when read and when written.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) index = (int)::SendMessageW(h, CB_GETCURSEL, 0, 0);
    else ::SendMessageW(h, CB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) index = (int)::SendMessageW(h, LB_GETCURSEL, 0, 0);
    else ::SendMessageW(h, LB_SETCURSEL, (WPARAM)index, 0);
}

static void ComboString(CDataExchange* pDX, int nIDC, CString& value, bool exact) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        int sel = (int)::SendMessageW(h, CB_GETCURSEL, 0, 0);
        // A drop-down list has no edit field, so its text is taken from the selected entry. Other
        // kinds of combo box are read by their window text.
        if (sel != CB_ERR && (::GetWindowLongW(h, GWL_STYLE) & 0x3) == 0x3 /* CBS_DROPDOWNLIST */) {
            int len = (int)::SendMessageW(h, CB_GETLBTEXTLEN, (WPARAM)sel, 0);
            if (len >= 0) {
                ::SendMessageW(h, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)value.GetBufferSetLength(len));
                value.ReleaseBuffer();
                return;
            }
        }
        value = ControlText(h);
    } else {
        // The search starts at the top of the list. The inexact form accepts an entry that merely
        // begins with value and selects it in the same step; the exact form only finds it, so the
        // selection follows separately.
        LRESULT idx = ::SendMessageW(h, exact ? CB_FINDSTRINGEXACT : 0x014C /* CB_SELECTSTRING */, (WPARAM)-1,
                                     (LPARAM)(LPCTSTR)value);
        if (exact && idx != CB_ERR) ::SendMessageW(h, CB_SETCURSEL, (WPARAM)idx, 0);
        // Text that is not in the list goes into the edit field, if the combo box has one.
        if (idx == CB_ERR) ::SetWindowTextW(h, value);
    }
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) { ComboString(pDX, nIDC, value, false); }
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) { ComboString(pDX, nIDC, value, true); }

// When saving, too long a text is refused. When filling, the edit control is told its limit, so it
// stops the user while typing. Both rely on the last control, so this must directly follow the
// DDX_Text for the same field.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        CString s;
        s.Format(_T("Enter no more than %d characters."), nChars);
        AfxMessageBox(s, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
        pDX->Fail();
    } else if (!pDX->m_bSaveAndValidate && pDX->m_idLastControl != nullptr && pDX->m_bEditLastControl) {
        ::SendMessageW(pDX->m_idLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
    }
}

// Checks when saving and ignores out-of-range values when filling. Both limits are allowed values:
// with 1 and 10, 10 passes and 11 fails. Fail puts the focus on the last control, so this belongs
// right after that control's transfer.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    CString s;
    s.Format(_T("Please enter an integer between %d and %d."), minVal, maxVal);
    AfxMessageBox(s, MB_ICONEXCLAMATION, AFX_IDP_PARSE_INT_RANGE);
    pDX->Fail();
}

// Separate from the signed check so that values above 2147483647 compare and print correctly.
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    CString s;
    s.Format(_T("Please enter an integer between %u and %u."), minVal, maxVal);
    AfxMessageBox(s, MB_ICONEXCLAMATION, AFX_IDP_PARSE_INT_RANGE);
    pDX->Fail();
}
