// Command targets: message map search, command dispatch and command update.
#include "afx_internal.h"
#include "afx/menu.h"
#include "ole/oleacc.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() : m_pModuleState(AfxGetModuleState()) {}
CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace {

// The search through a map and its bases. `stable` is cleared when a
// registered entry's variable is unset or holds a system message: the
// answer for system messages could change with it.
const AFX_MSGMAP_ENTRY* SearchMaps(const AFX_MSGMAP* first, UINT nMsg, UINT nCode, UINT nID, bool* stable) {
    for (const AFX_MSGMAP* map = first; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn != nullptr; ++e) {
            UINT msg = e->nMessage;
            if (msg == TAV_REGISTERED_ENTRY) {
                const UINT* var = (const UINT*)e->nSig;
                if (var != nullptr && *var < WM_USER) *stable = false;
                if (var == nullptr || *var == 0 || *var != nMsg) continue;
            } else if (msg != nMsg) {
                continue;
            }
            if (e->nCode == nCode && nID >= e->nID && nID <= e->nLastID) return e;
        }
    }
    return nullptr;
}

}  // namespace

// Window messages are looked up again and again: the answer per class and
// system message, remembered per thread. The class is the object's dynamic
// type, whose map is fixed (as the type changes while an object is made or
// destroyed, so does the key); maps are static tables and only registered
// entries change (their variables are set at run time, to values from
// WM_USER up), so a system message keeps its answer.
constinit thread_local AfxEntryMemo t_afxEntryMemo[kAfxEntryMemoSlots] = {};

namespace {
// The search for a system message past its memo slot; the answer goes to
// the slot when it cannot change.
__attribute__((noinline)) const AFX_MSGMAP_ENTRY* SearchAndRemember(const AFX_MSGMAP* first, const void* type,
                                                                    UINT nMsg, AfxEntryMemo& memo) {
    bool stable = true;
    const AFX_MSGMAP_ENTRY* e = SearchMaps(first, nMsg, 0, 0, &stable);
    if (stable) memo = AfxEntryMemo{type, nMsg, e};
    return e;
}
}  // namespace

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMsg, UINT nCode, UINT nID) const {
    if (!AfxIsMemoMessage(nMsg) || (nCode | nID) != 0) {
        bool stable = true;
        return SearchMaps(GetMessageMap(), nMsg, nCode, nID, &stable);
    }
    const void* type = &typeid(*this);
    AfxEntryMemo& memo = AfxEntryMemoSlot(type, nMsg);
    if (memo.type == type && memo.msg == nMsg) return memo.entry;
    return SearchAndRemember(GetMessageMap(), type, nMsg, memo);
}

BOOL PASCAL CCmdTarget::DispatchEntry(CCmdTarget* pTarget, const AFX_MSGMAP_ENTRY* pEntry, AFX_MSGCALL& call) {
    return pEntry->pfn(pTarget, call);
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    UINT nMsg = 0;
    UINT code = (UINT)nCode;
    if (code != CN_UPDATE_COMMAND_UI) {
        nMsg = HIWORD(code);
        code = LOWORD(code);
    }
    if (nMsg == 0) nMsg = WM_COMMAND;
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(nMsg, code, nID);
    if (e == nullptr) return FALSE;
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = e;
        return TRUE;
    }
    AFX_MSGCALL call;
    call.nMsg = nMsg;
    call.nID = nID;
    call.nCode = code;
    call.pExtra = pExtra;
    if (nMsg == WM_NOTIFY || nMsg == WM_NOTIFY + WM_REFLECT_BASE) {
        // A notification without its data cannot reach a handler.
        AFX_NOTIFY* n = (AFX_NOTIFY*)pExtra;
        if (n == nullptr || n->pNMHDR == nullptr || n->pResult == nullptr) return FALSE;
    }
    if ((code == CN_UPDATE_COMMAND_UI || (nMsg == WM_COMMAND + WM_REFLECT_BASE && code == 0xFFFF)) &&
        pExtra == nullptr)
        return FALSE;  // an update needs its CCmdUI
    return e->pfn(this, call);
}

// The wait cursor nests: the first begin remembers the cursor shown, the
// last end puts it back.
namespace {
thread_local int t_waitCount = 0;
thread_local HCURSOR t_cursorBeforeWait = nullptr;
}  // namespace

void CCmdTarget::BeginWaitCursor() {
    HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
    HCURSOR prev = ::SetCursor(wait);
    if (t_waitCount++ == 0) t_cursorBeforeWait = prev;
}

void CCmdTarget::EndWaitCursor() {
    if (t_waitCount == 0) return;
    if (--t_waitCount == 0) {
        ::SetCursor(t_cursorBeforeWait);
        t_cursorBeforeWait = nullptr;
    }
}

void CCmdTarget::RestoreWaitCursor() {
    if (t_waitCount > 0) ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
}

DWORD CCmdTarget::ExternalAddRef() { return (DWORD)++m_dwRef; }
DWORD CCmdTarget::ExternalRelease() { return InternalRelease(); }
DWORD CCmdTarget::InternalRelease() {
    if (m_dwRef == 0) return 0;
    LONG n = --m_dwRef;
    if (n == 0) OnFinalRelease();
    return (DWORD)n;
}
void CCmdTarget::OnFinalRelease() { delete this; }

void CCmdTarget::ExternalDisconnect() {
    if (m_dwRef == 0) return;  // on its way out already
    if (LPUNKNOWN pUnk = GetControllingUnknown()) ::CoDisconnectObject(pUnk, 0);
}

// ---------------------------------------------------------------- interfaces
const AFX_INTERFACEMAP* PASCAL CCmdTarget::GetThisInterfaceMap() {
    static const AFX_INTERFACEMAP_ENTRY entries[] = {{nullptr, nullptr}};
    static const AFX_INTERFACEMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_INTERFACEMAP* CCmdTarget::GetInterfaceMap() const { return GetThisInterfaceMap(); }

LPUNKNOWN CCmdTarget::GetInterface(const void* iid) {
    if (iid == nullptr) return nullptr;
    const IID& riid = *(const IID*)iid;
    BOOL bUnknown = IsEqualIID(riid, IID_IUnknown);
    for (const AFX_INTERFACEMAP* map = GetInterfaceMap(); map != nullptr;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_INTERFACEMAP_ENTRY* e = map->pEntry; e->piid != nullptr; ++e) {
            // IUnknown: the first interface of the most derived map that has one.
            if (bUnknown || IsEqualIID(*e->piid, riid)) return (LPUNKNOWN)e->pfnGet(this);
        }
    }
    if (m_bAutomation && (bUnknown || IsEqualIID(riid, IID_IDispatch))) return &m_xDispatch;
    return nullptr;
}

DWORD CCmdTarget::InternalQueryInterface(const void* iid, LPVOID* ppvObj) {
    if (ppvObj == nullptr) return (DWORD)E_POINTER;
    *ppvObj = GetInterface(iid);
    if (*ppvObj == nullptr) return (DWORD)E_NOINTERFACE;
    ExternalAddRef();
    return (DWORD)S_OK;
}

DWORD CCmdTarget::ExternalQueryInterface(const void* iid, LPVOID* ppvObj) { return InternalQueryInterface(iid, ppvObj); }

LPDISPATCH CCmdTarget::GetIDispatch(BOOL bAddRef) {
    if (!m_bAutomation) return nullptr;
    if (bAddRef) ExternalAddRef();
    return &m_xDispatch;
}

CCmdTarget* PASCAL CCmdTarget::FromIDispatch(LPDISPATCH lpDispatch) {
    XDispatch* p = dynamic_cast<XDispatch*>(lpDispatch);
    if (p == nullptr) return nullptr;
    return reinterpret_cast<CCmdTarget*>(reinterpret_cast<BYTE*>(p) - TavMemberOffset(&CCmdTarget::m_xDispatch));
}

IMPLEMENT_EXTERNAL_IUNKNOWN(CCmdTarget, Dispatch)
STDMETHODIMP CCmdTarget::XDispatch::GetTypeInfoCount(UINT* pctinfo) {
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}
STDMETHODIMP CCmdTarget::XDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
    if (ppTInfo != nullptr) *ppTInfo = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP CCmdTarget::XDispatch::GetIDsOfNames(REFIID, LPOLESTR*, UINT cNames, LCID, DISPID* rgDispId) {
    for (UINT i = 0; rgDispId != nullptr && i < cNames; i++) rgDispId[i] = -1;  // DISPID_UNKNOWN
    return DISP_E_UNKNOWNNAME;
}
STDMETHODIMP CCmdTarget::XDispatch::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return DISP_E_MEMBERNOTFOUND;
}

// ---------------------------------------------------------------- CCmdUI
// A menu item (m_pMenu, at m_nIndex) or a control (m_pOther). Items that
// open a submenu (m_pSubMenu) are updated through their first command but
// never changed by it.
void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr) return;
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther != nullptr) {
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
            // Focus must not stay on a disabled control.
            CWnd* parent = m_pOther->GetParent();
            if (parent != nullptr) parent->SendMessage(WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

static void SetMenuCheck(CMenu* pMenu, UINT nIndex, BOOL bRadio, BOOL bOn) {
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE;
    if (pMenu->GetMenuItemInfo(nIndex, &mii, TRUE)) {
        UINT type = bRadio ? (mii.fType | MFT_RADIOCHECK) : (mii.fType & ~(UINT)MFT_RADIOCHECK);
        if (type != mii.fType) {
            mii.fType = type;
            pMenu->SetMenuItemInfo(nIndex, &mii, TRUE);
        }
    }
    pMenu->CheckMenuItem(nIndex, MF_BYPOSITION | (bOn ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr) return;
        SetMenuCheck(m_pMenu, m_nIndex, FALSE, nCheck != 0);
    } else if (m_pOther != nullptr && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)) {
        m_pOther->SendMessage(BM_SETCHECK, (WPARAM)nCheck);
    }
}

void CCmdUI::SetRadio(BOOL bOn) {
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr) return;
        SetMenuCheck(m_pMenu, m_nIndex, TRUE, bOn);
    } else {
        SetCheck(bOn ? 1 : 0);
    }
}

void CCmdUI::SetText(LPCTSTR lpszText) {
    if (lpszText == nullptr) return;
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr) return;
        // The item keeps its state (grayed, checked, default).
        UINT nState = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        if (nState == (UINT)-1) return;
        nState &= ~(UINT)(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP | 0xFF00);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | nState, m_nID, lpszText);
    } else if (m_pOther != nullptr) {
        CString cur;
        m_pOther->GetWindowText(cur);
        if (cur != lpszText) m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;  // separators and the like
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(bHandler);
    }
    return bResult;
}

// ---------------------------------------------------------------- CWaitCursor
CWaitCursor::CWaitCursor() {
    CCmdTarget target;
    target.BeginWaitCursor();
}
CWaitCursor::~CWaitCursor() {
    CCmdTarget target;
    target.EndWaitCursor();
}
void CWaitCursor::Restore() {
    CCmdTarget target;
    target.RestoreWaitCursor();
}
