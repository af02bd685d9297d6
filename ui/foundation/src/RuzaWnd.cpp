/*
 * A base window that handles fonts, gestures, drawing modes and messages to its owner, and answers
 * accessibility queries for itself and its children. The accessibility methods share one record,
 * m_AccData: ChildData has UpdateAccChildData fill it for a child, and the answer is then read
 * from it. Derived classes override UpdateAccChildData to describe their children. Text and number
 * answers go out through the RuzaAcc helpers.
 */
#include "ui/foundation/RuzaWnd.h"

#include "ui/foundation/RuzaAccessibleAnswers.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaVMModeParent.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaAppWorkspace.h"

IMPLEMENT_DYNCREATE(CRuzaWnd, CWnd)

BEGIN_MESSAGE_MAP(CRuzaWnd, CWnd)
    ON_WM_STYLECHANGED()
    ON_MESSAGE(WM_GETOBJECT, &CRuzaWnd::OnGetObject)
    ON_MESSAGE(WM_GESTURE, &CRuzaWnd::OnGesture)
    ON_MESSAGE(WM_TABLET_QUERYSYSTEMGESTURESTATUS, &CRuzaWnd::OnTabletQuerySystemGestureStatus)
    ON_MESSAGE(WM_SETFONT, &CRuzaWnd::OnSetFont)
    ON_WM_GETFONT()
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLVMMODE, &CRuzaWnd::OnSetControlVMMode)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLAERO, &CRuzaWnd::OnSetControlAero)
END_MESSAGE_MAP()

CRuzaWnd::CRuzaWnd() {
    EnableActiveAccessibility();
}

CRuzaWnd::~CRuzaWnd() {
    // Outside clients are cut off before the record goes.
    if (m_pProxy != nullptr)
        ::CoDisconnectObject(m_pProxy, 0);
}

// The base version leaves m_AccData as it is.
BOOL CRuzaWnd::UpdateAccChildData(long) {
    return TRUE;
}

BOOL CRuzaWnd::UsesOwnAccessibility() {
    return TRUE;
}

void CRuzaWnd::NotifyAccFocus(int) {}

void CRuzaWnd::OnRTLChanged(BOOL) {}

void CRuzaWnd::OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct) {
    // The default handling comes first, so OnRTLChanged runs after it.
    Default();
    if (nStyleType != GWL_EXSTYLE || lpStyleStruct == nullptr)
        return;
    const DWORD oldRTL = lpStyleStruct->styleOld & WS_EX_LAYOUTRTL;
    const DWORD newRTL = lpStyleStruct->styleNew & WS_EX_LAYOUTRTL;
    // Only a real flip of the layout bit is reported; other extended style changes pass without a
    // call.
    if (oldRTL != newRTL)
        OnRTLChanged(newRTL != 0);
}

LRESULT CRuzaWnd::OnGetObject(WPARAM wParam, LPARAM lParam) {
    // Returning 0 tells the client that there is no accessible object here, either because support
    // is off globally or because the class declines.
    if (!GetGlobalData().accessibilitySupport || !UsesOwnAccessibility())
        return 0;
    return CWnd::OnGetObject(wParam, lParam);
}

LRESULT CRuzaWnd::OnGesture(WPARAM wParam, LPARAM lParam) {
    // FALSE from ProcessGestureEvent ends the message here; otherwise it goes on to the default
    // handling.
    if (!ProcessGestureEvent(this, wParam, lParam))
        return 0;
    return Default();
}

// The owner is preferred and the parent is the fallback; without a window of its own the answer is
// NULL.
CWnd* CRuzaWnd::GetOwnerWindow() const {
    if (GetSafeHwnd() == NULL) return NULL;
    CWnd* pOwner = GetOwner();
    return pOwner != NULL ? pOwner : GetParent();
}

// Sends a message to the owner and returns FALSE when this object did not survive it. After FALSE
// the caller must not touch its members.
BOOL CRuzaWnd::NotifyOwner(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (pResult != NULL) *pResult = 0;
    CWnd* pOwner = GetOwnerWindow();
    // With no one to tell, the call fails only if this window is gone and the caller wanted a
    // result.
    if (pOwner == NULL || pOwner->GetSafeHwnd() == NULL) return GetSafeHwnd() != NULL || pResult == NULL;
    // Nothing of this object is touched until the window is known to live.
    LRESULT lResult = 0;
    // The result goes into a local first, because the handler may delete this object and pResult
    // could point into it.
    if (!CRuzaWindowGuard::Send(this, pOwner->GetSafeHwnd(), message, wParam, lParam, &lResult)) return FALSE;
    if (pResult != NULL) *pResult = lResult;
    return TRUE;
}

LRESULT CRuzaWnd::OnTabletQuerySystemGestureStatus(WPARAM, LPARAM) {
    return 1;
}

LRESULT CRuzaWnd::OnSetFont(WPARAM wParam, LPARAM lParam) {
    // Only the handle is kept; the font stays the property of whoever sent it and must outlive its
    // use here.
    m_hFont = (HFONT)wParam;
    // The low word of lParam is the sender's request to redraw at once.
    if (LOWORD(lParam) != 0) {
        InvalidateRect(nullptr, TRUE);
        UpdateWindow();
    }
    return 0;
}

HFONT CRuzaWnd::OnGetFont() {
    return m_hFont;
}

LRESULT CRuzaWnd::OnSetControlVMMode(WPARAM wParam, LPARAM) {
    visualManagerMode = (BOOL)wParam;
    return 0;
}

LRESULT CRuzaWnd::OnSetControlAero(WPARAM wParam, LPARAM) {
    aeroMode = (BOOL)wParam;
    return 0;
}

// The dialog, property page or dialog bar the window is created in gives
// its drawing mode.
void CRuzaWnd::InheritVMModeFromParent(CWnd* parent) {
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr)
        return;
    // A parent that does not offer the interface leaves the current mode unchanged.
    if (const CRuzaVMModeParent* modeParent = dynamic_cast<const CRuzaVMModeParent*>(parent))
        visualManagerMode = modeParent->VMModeForChildren();
}

// ---------------------------------------------------------------- accessibility

namespace {

// The role and state answered for the window itself.
constexpr LONG kOwnRole = ROLE_SYSTEM_TOOLBAR;
constexpr LONG kOwnState = STATE_SYSTEM_DEFAULT;
// The role answered for an identifier that names neither the window nor a child.
constexpr LONG kOtherRole = ROLE_SYSTEM_PUSHBUTTON;

}  // namespace

// The reference is to the shared record, which the next call overwrites, so a value must be used
// or copied before asking about another child. The result of UpdateAccChildData is ignored.
const CRuzaAccessibilityData& CRuzaWnd::ChildData(long childId) {
    UpdateAccChildData(childId);
    return m_AccData;
}

HRESULT CRuzaWnd::get_accParent(IDispatch** ppdispParent) {
    if (ppdispParent == nullptr)
        return E_INVALIDARG;
    *ppdispParent = nullptr;
    HWND parent = ::GetParent(m_hWnd);
    if (parent == nullptr)
        return E_INVALIDARG;
    ::AccessibleObjectFromWindow(parent, (DWORD)OBJID_CLIENT, IID_IAccessible, (void**)ppdispParent);
    // S_FALSE means that the parent window exists but gave no accessible object.
    return *ppdispParent != nullptr ? S_OK : S_FALSE;
}

HRESULT CRuzaWnd::get_accChild(VARIANT varChild, IDispatch** ppdispChild) {
    if (ppdispChild == nullptr || RuzaAcc::IsSelf(varChild))
        return E_INVALIDARG;
    *ppdispChild = nullptr;
    if (SUCCEEDED(EnsureStdObj()) && m_pStdObject != nullptr) {
        // The caller receives its own reference and releases it, so one is added to keep
        // m_pStdObject valid.
        m_pStdObject->AddRef();
        *ppdispChild = m_pStdObject;
    }
    return S_OK;
}

HRESULT CRuzaWnd::get_accName(VARIANT varChild, BSTR* pszName) {
    if (pszName == nullptr)
        return E_INVALIDARG;
    *pszName = nullptr;
    // The window answers with its text and a child with its record; another identifier gets S_OK
    // and a null name.
    if (RuzaAcc::IsSelf(varChild)) {
        CString text;
        GetWindowText(text);
        return RuzaAcc::AnswerText(text, pszName, FALSE);
    }
    if (RuzaAcc::IsChild(varChild))
        return RuzaAcc::AnswerText(ChildData(varChild.lVal).m_strAccName, pszName, TRUE);
    return S_OK;
}

HRESULT CRuzaWnd::get_accDescription(VARIANT varChild, BSTR* pszDescription) {
    if (pszDescription == nullptr)
        return E_INVALIDARG;
    *pszDescription = nullptr;
    if (RuzaAcc::IsSelf(varChild)) {
        CString text;
        GetWindowText(text);
        return RuzaAcc::AnswerText(text, pszDescription, FALSE);
    }
    if (RuzaAcc::IsChild(varChild))
        return RuzaAcc::AnswerText(ChildData(varChild.lVal).m_strDescription, pszDescription, TRUE);
    return S_FALSE;
}

HRESULT CRuzaWnd::get_accValue(VARIANT varChild, BSTR* pszValue) {
    if (pszValue == nullptr)
        return E_INVALIDARG;
    *pszValue = nullptr;
    // The window itself has no value, so it falls through to S_FALSE.
    if (RuzaAcc::IsChild(varChild))
        return RuzaAcc::AnswerText(ChildData(varChild.lVal).m_strAccValue, pszValue, TRUE);
    return S_FALSE;
}

HRESULT CRuzaWnd::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
    if (pvarRole == nullptr)
        return E_INVALIDARG;
    if (RuzaAcc::IsSelf(varChild))
        return RuzaAcc::AnswerNumber(kOwnRole, pvarRole);
    // The order matters: bad identifiers are refused before the last line gives what remains the
    // general role.
    if (RuzaAcc::IsBadIdentifier(varChild))
        return E_INVALIDARG;
    if (RuzaAcc::IsChild(varChild))
        return RuzaAcc::AnswerNumber(ChildData(varChild.lVal).m_nAccRole, pvarRole);
    return RuzaAcc::AnswerNumber(kOtherRole, pvarRole);
}

HRESULT CRuzaWnd::get_accState(VARIANT varChild, VARIANT* pvarState) {
    if (pvarState == nullptr)
        return E_INVALIDARG;
    if (RuzaAcc::IsSelf(varChild))
        return RuzaAcc::AnswerNumber(kOwnState, pvarState);
    if (RuzaAcc::IsChild(varChild))
        return RuzaAcc::AnswerNumber((LONG)ChildData(varChild.lVal).m_dwAccState, pvarState);
    // Unlike the role, the state has no fallback for an identifier that is neither the window nor
    // a child.
    return E_INVALIDARG;
}

HRESULT CRuzaWnd::get_accHelp(VARIANT varChild, BSTR* pszHelp) {
    if (pszHelp == nullptr || RuzaAcc::IsBadIdentifier(varChild))
        return E_INVALIDARG;
    *pszHelp = nullptr;
    if (RuzaAcc::IsSelf(varChild))
        return RuzaAcc::AnswerText(_T("ControlPane"), pszHelp, FALSE);
    return RuzaAcc::AnswerText(ChildData(varChild.lVal).m_strAccHelp, pszHelp, TRUE);
}

HRESULT CRuzaWnd::get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) {
    if (pszKeyboardShortcut == nullptr || RuzaAcc::IsBadIdentifier(varChild))
        return E_INVALIDARG;
    *pszKeyboardShortcut = nullptr;
    if (RuzaAcc::IsSelf(varChild))
        return RuzaAcc::AnswerText(CString(), pszKeyboardShortcut, FALSE);
    if (RuzaAcc::IsChild(varChild))
        return RuzaAcc::AnswerText(ChildData(varChild.lVal).m_strAccKeys, pszKeyboardShortcut, TRUE);
    return S_FALSE;
}

HRESULT CRuzaWnd::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) {
    // The window is checked before the pointer, so for the window itself a null pointer is
    // tolerated and the answer is S_FALSE.
    if (RuzaAcc::IsSelf(varChild)) {
        if (pszDefaultAction != nullptr)
            *pszDefaultAction = nullptr;
        return S_FALSE;
    }
    if (pszDefaultAction == nullptr || RuzaAcc::IsBadIdentifier(varChild))
        return E_INVALIDARG;
    *pszDefaultAction = nullptr;
    return RuzaAcc::AnswerText(ChildData(varChild.lVal).m_strAccDefAction, pszDefaultAction, TRUE);
}

HRESULT CRuzaWnd::accSelect(long, VARIANT) {
    return E_FAIL;
}

// Gives the window's rectangle or the one from the child's record. For any other identifier it
// returns S_OK and leaves the four outputs unwritten.
HRESULT CRuzaWnd::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) {
    if (pxLeft == nullptr || pyTop == nullptr || pcxWidth == nullptr || pcyHeight == nullptr)
        return E_INVALIDARG;
    CRect rect;
    if (RuzaAcc::IsSelf(varChild))
        GetWindowRect(rect);
    else if (RuzaAcc::IsChild(varChild))
        rect = ChildData(varChild.lVal).m_rectAccLocation;
    else
        return S_OK;
    RuzaAcc::PutLocation(rect, pxLeft, pyTop, pcxWidth, pcyHeight);
    return S_OK;
}

HRESULT CRuzaWnd::accHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
    if (pvarChild == nullptr)
        return E_INVALIDARG;
    // The point goes to the window as one packed identifier; windows whose
    // children are addressed that way set the hit flag.
    const long packed = (long)MAKELONG(xLeft, yTop);
    UpdateAccChildData(packed);
    // The flag is read after the update. When it is set, the packed point itself is returned as
    // the child's identifier, so a later query with it reaches UpdateAccChildData with the same
    // number.
    return RuzaAcc::AnswerNumber(m_AccData.m_nAccHit != 0 ? (LONG)packed : (LONG)CHILDID_SELF, pvarChild);
}
