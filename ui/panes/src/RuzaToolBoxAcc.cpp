// The toolbox windows' accessible children: their pages.
#include "ui/foundation/RuzaAccessibleAnswers.h"
#include "ui/panes/RuzaToolBox.h"
#include "ui/panes/RuzaToolBoxEx.h"
#include "ui/panes/RuzaToolBoxPage.h"

#include "ole/oleacc.h"

namespace {

// The outcome is read from *out and not from the call's result, so callers must set *out to NULL
// first, as both get_accChild methods do. A page that is missing or has no window gives S_FALSE.
HRESULT ToolBoxAccChild(CRuzaToolBoxPage* page, IDispatch** out) {
    if (page == NULL || page->GetSafeHwnd() == NULL) return S_FALSE;
    ::AccessibleObjectFromWindow(page->GetSafeHwnd(), (DWORD)OBJID_CLIENT, IID_IAccessible, (void**)out);
    return *out != NULL ? S_OK : S_FALSE;
}

// CHILDID_SELF over the toolbox itself, else the client object of the
// window under the point.
HRESULT ToolBoxAccHitTest(CWnd* box, long x, long y, VARIANT* out) {
    if (out == NULL) return E_INVALIDARG;
    // WindowFromPoint expects screen coordinates, and x and y are passed on unconverted, so
    // callers must supply them in that form.
    const HWND under = ::WindowFromPoint(CPoint(x, y));
    if (under == box->GetSafeHwnd()) return RuzaAcc::AnswerNumber(CHILDID_SELF, out);
    IDispatch* object = NULL;
    if (under != NULL)
        ::AccessibleObjectFromWindow(under, (DWORD)OBJID_CLIENT, IID_IAccessible, (void**)&object);
    if (object == NULL) return S_FALSE;
    // The reference obtained above passes to the caller with the VARIANT, so it is not released
    // here.
    out->vt = VT_DISPATCH;
    out->pdispVal = object;
    return S_OK;
}

}  // namespace

HRESULT CRuzaToolBox::get_accChildCount(long* pcountChildren) {
    if (pcountChildren == NULL) return E_INVALIDARG;
    *pcountChildren = GetPageCount();
    return S_OK;
}

HRESULT CRuzaToolBox::get_accChild(VARIANT varChild, IDispatch** ppdispChild) {
    if (ppdispChild == NULL) return E_INVALIDARG;
    *ppdispChild = NULL;
    // Child ids start at 1 and page indices at 0, so id 3 asks for GetPage(2). An id that IsChild
    // refuses ends in S_FALSE.
    return RuzaAcc::IsChild(varChild) ? ToolBoxAccChild(GetPage((int)varChild.lVal - 1), ppdispChild) : S_FALSE;
}

HRESULT CRuzaToolBox::accHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
    return ToolBoxAccHitTest(this, xLeft, yTop, pvarChild);
}

HRESULT CRuzaToolBoxEx::get_accChildCount(long* pcountChildren) {
    if (pcountChildren == NULL) return E_INVALIDARG;
    *pcountChildren = GetPageCount();
    return S_OK;
}

HRESULT CRuzaToolBoxEx::get_accChild(VARIANT varChild, IDispatch** ppdispChild) {
    if (ppdispChild == NULL) return E_INVALIDARG;
    *ppdispChild = NULL;
    // GetPage answers NULL for an index past the last group, which ToolBoxAccChild turns into
    // S_FALSE.
    return RuzaAcc::IsChild(varChild) ? ToolBoxAccChild(GetPage((int)varChild.lVal - 1), ppdispChild) : S_FALSE;
}

HRESULT CRuzaToolBoxEx::accHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
    return ToolBoxAccHitTest(this, xLeft, yTop, pvarChild);
}
