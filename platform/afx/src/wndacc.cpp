// Window objects and accessibility: WM_GETOBJECT, the standard object that
// answers by default, and what goes when the window goes.
#include "accessible_proxy.h"
#include "afx/oledroptarget.h"

// Answers accessibility clients that ask for a window's client area, using two objects cached on
// the window. OnGetObject first gets the system's standard object, then makes the proxy on first
// demand and marshals it; a request that fails a test goes to Default. The accessor methods hand
// their arguments to AskStdObject together with the matching IAccessible member.
// ReleaseWindowServices lets both objects go.
LRESULT CWnd::OnGetObject(WPARAM wParam, LPARAM lParam) {
    // The object id comes sign-extended; it is compared as a LONG.
    if (!m_bEnableActiveAccessibility || (LONG)lParam != OBJID_CLIENT || FAILED(EnsureStdObj())) return Default();
    // Made once and kept, so a second request marshals the same proxy until ReleaseWindowServices
    // clears the field.
    if (m_pProxy == nullptr) m_pProxy = new CAccessibleProxy(this);
    return LresultFromObject(IID_IAccessible, wParam, m_pProxy);
}

// Creates the system's object for the client area on the first call; later calls find the pointer
// set and return S_OK. A failure code goes back to the caller, and OnGetObject then falls back to
// Default.
HRESULT CWnd::EnsureStdObj() {
    if (m_pStdObject != nullptr) return S_OK;
    return ::CreateStdAccessibleObject(m_hWnd, OBJID_CLIENT, IID_IAccessible, (void**)&m_pStdObject);
}

void CWnd::ReleaseWindowServices() {
    // Only Revoke is called; the pointer is neither cleared nor deleted here.
    if (m_pDropTarget != nullptr) m_pDropTarget->Revoke();
    if (m_pProxy != nullptr) {
        IAccessible* p = m_pProxy;
        // The field is cleared before the calls below, so code that re-enters during them finds no
        // proxy to use or release twice.
        m_pProxy = nullptr;
        static_cast<CAccessibleProxy*>(p)->Disconnect();
        ::CoDisconnectObject(p, 0);
        // Comes last because it gives up the window's own reference, and the proxy may be
        // destroyed by it.
        p->Release();
    }
    if (m_pStdObject != nullptr) {
        IAccessible* p = m_pStdObject;
        m_pStdObject = nullptr;
        p->Release();
    }
}

// Here and below, the member pointer and the arguments must keep the order of the IAccessible
// signature.
HRESULT CWnd::get_accParent(IDispatch** p) { return AskStdObject(&IAccessible::get_accParent, p); }
HRESULT CWnd::get_accChildCount(long* p) { return AskStdObject(&IAccessible::get_accChildCount, p); }
HRESULT CWnd::get_accChild(VARIANT v, IDispatch** p) { return AskStdObject(&IAccessible::get_accChild, v, p); }
HRESULT CWnd::get_accName(VARIANT v, BSTR* p) { return AskStdObject(&IAccessible::get_accName, v, p); }
HRESULT CWnd::get_accValue(VARIANT v, BSTR* p) { return AskStdObject(&IAccessible::get_accValue, v, p); }
HRESULT CWnd::get_accDescription(VARIANT v, BSTR* p) { return AskStdObject(&IAccessible::get_accDescription, v, p); }
HRESULT CWnd::get_accRole(VARIANT v, VARIANT* p) { return AskStdObject(&IAccessible::get_accRole, v, p); }
HRESULT CWnd::get_accState(VARIANT v, VARIANT* p) { return AskStdObject(&IAccessible::get_accState, v, p); }
HRESULT CWnd::get_accHelp(VARIANT v, BSTR* p) { return AskStdObject(&IAccessible::get_accHelp, v, p); }
HRESULT CWnd::get_accHelpTopic(BSTR* f, VARIANT v, long* t) {
    return AskStdObject(&IAccessible::get_accHelpTopic, f, v, t);
}
HRESULT CWnd::get_accKeyboardShortcut(VARIANT v, BSTR* p) {
    return AskStdObject(&IAccessible::get_accKeyboardShortcut, v, p);
}
HRESULT CWnd::get_accFocus(VARIANT* p) { return AskStdObject(&IAccessible::get_accFocus, p); }
HRESULT CWnd::get_accSelection(VARIANT* p) { return AskStdObject(&IAccessible::get_accSelection, p); }
HRESULT CWnd::get_accDefaultAction(VARIANT v, BSTR* p) {
    return AskStdObject(&IAccessible::get_accDefaultAction, v, p);
}
HRESULT CWnd::accSelect(long flags, VARIANT v) { return AskStdObject(&IAccessible::accSelect, flags, v); }
HRESULT CWnd::accLocation(long* x, long* y, long* cx, long* cy, VARIANT v) {
    return AskStdObject(&IAccessible::accLocation, x, y, cx, cy, v);
}
HRESULT CWnd::accNavigate(long dir, VARIANT v, VARIANT* p) { return AskStdObject(&IAccessible::accNavigate, dir, v, p); }
HRESULT CWnd::accHitTest(long x, long y, VARIANT* p) { return AskStdObject(&IAccessible::accHitTest, x, y, p); }
HRESULT CWnd::accDoDefaultAction(VARIANT v) { return AskStdObject(&IAccessible::accDoDefaultAction, v); }
HRESULT CWnd::put_accName(VARIANT v, BSTR s) { return AskStdObject(&IAccessible::put_accName, v, s); }
HRESULT CWnd::put_accValue(VARIANT v, BSTR s) { return AskStdObject(&IAccessible::put_accValue, v, s); }
