// The IAccessible a window hands out through WM_GETOBJECT: each call runs
// the window object's accessibility operation of the same name.
#pragma once

#include "afx/wnd.h"
#include "ole/comobject.h"

// Stands between COM clients, which may keep their reference for as long as they like, and a
// window object that can go away first. Forward runs an operation on the window: it tests the
// pointer, switches to the window's module state and turns a thrown CException into an HRESULT.
// The proxy holds a plain pointer and does not own the window, so Disconnect must run before the
// window object is destroyed.
class CAccessibleProxy final : public TavNoDispatch<IAccessible> {
public:
    explicit CAccessibleProxy(CWnd* pWnd) : m_pWnd(pWnd) {}
    // The window object is going: later calls answer RPC_E_DISCONNECTED.
    void Disconnect() { m_pWnd = nullptr; }

    STDMETHODIMP get_accParent(IDispatch** ppdispParent) override;
    STDMETHODIMP get_accChildCount(long* pcountChildren) override;
    STDMETHODIMP get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    STDMETHODIMP get_accName(VARIANT varChild, BSTR* pszName) override;
    STDMETHODIMP get_accValue(VARIANT varChild, BSTR* pszValue) override;
    STDMETHODIMP get_accDescription(VARIANT varChild, BSTR* pszDescription) override;
    STDMETHODIMP get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    STDMETHODIMP get_accState(VARIANT varChild, VARIANT* pvarState) override;
    STDMETHODIMP get_accHelp(VARIANT varChild, BSTR* pszHelp) override;
    STDMETHODIMP get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic) override;
    STDMETHODIMP get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override;
    STDMETHODIMP get_accFocus(VARIANT* pvarChild) override;
    STDMETHODIMP get_accSelection(VARIANT* pvarChildren) override;
    STDMETHODIMP get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    STDMETHODIMP accSelect(long flagsSelect, VARIANT varChild) override;
    STDMETHODIMP accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    STDMETHODIMP accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
    STDMETHODIMP accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    STDMETHODIMP accDoDefaultAction(VARIANT varChild) override;
    STDMETHODIMP put_accName(VARIANT varChild, BSTR szName) override;
    STDMETHODIMP put_accValue(VARIANT varChild, BSTR szValue) override;

private:
    // IAccessible derives from IDispatch, so the one object answers for both interfaces.
    bool Answers(REFIID riid) const override {
        return IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IAccessible);
    }
    // Runs the window's operation with its module state current; an
    // exception becomes its COM error.
    template <class F>
    HRESULT Forward(F f) {
        if (m_pWnd == nullptr) return RPC_E_DISCONNECTED;
        // Comes after the null test because it reads the window object. Resources looked up inside
        // f then come from the window's own module.
        AFX_MANAGE_STATE(m_pWnd->m_pModuleState)
        try {
            return f(m_pWnd);
        } catch (CException* e) {
            // The error code has to be taken before Delete frees the exception, and no C++
            // exception may cross a COM call.
            HRESULT hr = COleException::Process(e);
            e->Delete();
            return hr;
        }
    }

    CWnd* m_pWnd;
};
