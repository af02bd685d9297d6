// The grid window's accessible answers: a table whose children are its rows
// (child n is the row with id n - 1), and the focus event of the current
// cell. The focus is held as ids and fetched again, never as row pointers.
#include "ui/foundation/RuzaAccessibleAnswers.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"

#include "ole/comobject.h"

namespace {

// What a client gets for a row: it holds the grid and the row id, never the
// row, and asks the row found again by id on every call. Once the grid or
// the row is gone every call answers RPC_E_DISCONNECTED.
class CGridRowAccessProxy final : public TavNoDispatch<IAccessible> {
public:
    CGridRowAccessProxy(CRuzaGridCtrl* pGrid, int nRowId) : m_guard(pGrid), m_pGrid(pGrid), m_nRowId(nRowId) {}

    STDMETHODIMP get_accParent(IDispatch** p) override { return Forward([&](IAccessible* a) { return a->get_accParent(p); }); }
    STDMETHODIMP get_accChildCount(long* p) override { return Forward([&](IAccessible* a) { return a->get_accChildCount(p); }); }
    STDMETHODIMP get_accChild(VARIANT v, IDispatch** p) override { return Forward([&](IAccessible* a) { return a->get_accChild(v, p); }); }
    STDMETHODIMP get_accName(VARIANT v, BSTR* p) override { return Forward([&](IAccessible* a) { return a->get_accName(v, p); }); }
    STDMETHODIMP get_accValue(VARIANT v, BSTR* p) override { return Forward([&](IAccessible* a) { return a->get_accValue(v, p); }); }
    STDMETHODIMP get_accDescription(VARIANT v, BSTR* p) override { return Forward([&](IAccessible* a) { return a->get_accDescription(v, p); }); }
    STDMETHODIMP get_accRole(VARIANT v, VARIANT* p) override { return Forward([&](IAccessible* a) { return a->get_accRole(v, p); }); }
    STDMETHODIMP get_accState(VARIANT v, VARIANT* p) override { return Forward([&](IAccessible* a) { return a->get_accState(v, p); }); }
    STDMETHODIMP get_accHelp(VARIANT v, BSTR* p) override { return Forward([&](IAccessible* a) { return a->get_accHelp(v, p); }); }
    STDMETHODIMP get_accHelpTopic(BSTR* f, VARIANT v, long* t) override { return Forward([&](IAccessible* a) { return a->get_accHelpTopic(f, v, t); }); }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT v, BSTR* p) override { return Forward([&](IAccessible* a) { return a->get_accKeyboardShortcut(v, p); }); }
    STDMETHODIMP get_accFocus(VARIANT* p) override { return Forward([&](IAccessible* a) { return a->get_accFocus(p); }); }
    STDMETHODIMP get_accSelection(VARIANT* p) override { return Forward([&](IAccessible* a) { return a->get_accSelection(p); }); }
    STDMETHODIMP get_accDefaultAction(VARIANT v, BSTR* p) override { return Forward([&](IAccessible* a) { return a->get_accDefaultAction(v, p); }); }
    STDMETHODIMP accSelect(long f, VARIANT v) override { return Forward([&](IAccessible* a) { return a->accSelect(f, v); }); }
    STDMETHODIMP accLocation(long* x, long* y, long* cx, long* cy, VARIANT v) override { return Forward([&](IAccessible* a) { return a->accLocation(x, y, cx, cy, v); }); }
    STDMETHODIMP accNavigate(long d, VARIANT v, VARIANT* p) override { return Forward([&](IAccessible* a) { return a->accNavigate(d, v, p); }); }
    STDMETHODIMP accHitTest(long x, long y, VARIANT* p) override { return Forward([&](IAccessible* a) { return a->accHitTest(x, y, p); }); }
    STDMETHODIMP accDoDefaultAction(VARIANT v) override { return Forward([&](IAccessible* a) { return a->accDoDefaultAction(v); }); }
    STDMETHODIMP put_accName(VARIANT v, BSTR s) override { return Forward([&](IAccessible* a) { return a->put_accName(v, s); }); }
    STDMETHODIMP put_accValue(VARIANT v, BSTR s) override { return Forward([&](IAccessible* a) { return a->put_accValue(v, s); }); }

private:
    bool Answers(REFIID riid) const override {
        return IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IAccessible);
    }
    template <class F>
    HRESULT Forward(F f) {
        if (!m_guard.IsAlive()) return RPC_E_DISCONNECTED;
        CRuzaGridRow* pRow = m_pGrid->GetRow(m_nRowId);
        if (pRow == NULL) return RPC_E_DISCONNECTED;
        IAccessible* pAcc = pRow->GetAccessible();
        if (pAcc == NULL) return RPC_E_DISCONNECTED;
        const HRESULT hr = f(pAcc);
        pAcc->Release();
        return hr;
    }

    CRuzaWindowGuard m_guard;
    CRuzaGridCtrl* m_pGrid;
    int m_nRowId;
};

}  // namespace

IDispatch* CRuzaGridCtrl::GetRowAccessObject(CRuzaGridRow* pRow) {
    if (pRow == NULL) return NULL;
    return new CGridRowAccessProxy(this, pRow->GetRowId());
}

long CRuzaGridCtrl::GetAccChildCount() {
    return m_bVirtualMode ? 0 : GetTotalRowCount(FALSE);
}

CRuzaGridRow* CRuzaGridCtrl::GetAccChildRow(const VARIANT& varChild) {
    if (varChild.vt != VT_I4 || varChild.lVal < 1 || varChild.lVal > GetAccChildCount()) return NULL;
    return GetRow((int)(varChild.lVal - 1));
}

BOOL CRuzaGridCtrl::UpdateAccChildData(long childId) {
    if (childId <= 0 || childId > GetAccChildCount()) return FALSE;
    CRuzaGridRow* pRow = GetRow((int)(childId - 1));
    if (pRow == NULL) return FALSE;
    m_AccData.Clear();
    pRow->GetAccData(this, m_AccData);
    return TRUE;
}

HRESULT CRuzaGridCtrl::get_accChildCount(long* pcountChildren) {
    if (pcountChildren == NULL) return E_INVALIDARG;
    *pcountChildren = GetAccChildCount();
    return S_OK;
}

HRESULT CRuzaGridCtrl::get_accChild(VARIANT varChild, IDispatch** ppdispChild) {
    if (ppdispChild == NULL || varChild.vt != VT_I4) return E_INVALIDARG;
    *ppdispChild = NULL;
    CRuzaGridRow* pRow = GetAccChildRow(varChild);
    if (pRow == NULL) return S_FALSE;
    *ppdispChild = GetRowAccessObject(pRow);
    return *ppdispChild != NULL ? S_OK : S_FALSE;
}

HRESULT CRuzaGridCtrl::get_accName(VARIANT varChild, BSTR* pszName) {
    if (pszName == NULL || varChild.vt != VT_I4) return E_INVALIDARG;
    *pszName = NULL;
    if (RuzaAcc::IsSelf(varChild)) {
        CString strText;
        GetWindowText(strText);
        if (strText.IsEmpty()) strText = _T("GridControl");
        return RuzaAcc::AnswerText(strText, pszName, FALSE);
    }
    if (!UpdateAccChildData(varChild.lVal)) return S_FALSE;
    return RuzaAcc::AnswerText(m_AccData.m_strAccName, pszName, FALSE);
}

HRESULT CRuzaGridCtrl::get_accValue(VARIANT varChild, BSTR* pszValue) {
    if (pszValue == NULL || varChild.vt != VT_I4) return E_INVALIDARG;
    *pszValue = NULL;
    if (RuzaAcc::IsSelf(varChild) || !UpdateAccChildData(varChild.lVal)) return S_FALSE;
    return RuzaAcc::AnswerText(m_AccData.m_strAccValue, pszValue, FALSE);
}

HRESULT CRuzaGridCtrl::get_accDescription(VARIANT varChild, BSTR* pszDescription) {
    if (pszDescription == NULL || varChild.vt != VT_I4) return E_INVALIDARG;
    *pszDescription = NULL;
    if (RuzaAcc::IsSelf(varChild)) return S_FALSE;
    if (!UpdateAccChildData(varChild.lVal)) return E_INVALIDARG;
    return RuzaAcc::AnswerText(m_AccData.m_strDescription, pszDescription, TRUE);
}

HRESULT CRuzaGridCtrl::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
    if (pvarRole == NULL) return E_INVALIDARG;
    VariantInit(pvarRole);
    if (RuzaAcc::IsBadIdentifier(varChild)) return E_INVALIDARG;
    if (varChild.vt != VT_I4 || varChild.lVal == CHILDID_SELF) return RuzaAcc::AnswerNumber(ROLE_SYSTEM_TABLE, pvarRole);
    if (!UpdateAccChildData(varChild.lVal)) return E_INVALIDARG;
    return RuzaAcc::AnswerNumber(m_AccData.m_nAccRole, pvarRole);
}

HRESULT CRuzaGridCtrl::get_accState(VARIANT varChild, VARIANT* pvarState) {
    if (pvarState == NULL) return E_INVALIDARG;
    VariantInit(pvarState);
    if (varChild.vt != VT_I4) return E_INVALIDARG;
    if (varChild.lVal == CHILDID_SELF) return RuzaAcc::AnswerNumber(0, pvarState);
    if (!UpdateAccChildData(varChild.lVal)) return E_INVALIDARG;
    return RuzaAcc::AnswerNumber((LONG)m_AccData.m_dwAccState, pvarState);
}

HRESULT CRuzaGridCtrl::get_accHelpTopic(BSTR* pszHelpFile, VARIANT, long* pidTopic) {
    if (pszHelpFile != NULL) *pszHelpFile = NULL;
    if (pidTopic != NULL) *pidTopic = 0;
    return S_FALSE;
}

HRESULT CRuzaGridCtrl::accNavigate(long, VARIANT, VARIANT* pvarEndUpAt) {
    if (pvarEndUpAt != NULL) VariantInit(pvarEndUpAt);
    return S_FALSE;
}

HRESULT CRuzaGridCtrl::get_accDefaultAction(VARIANT, BSTR* pszDefaultAction) {
    if (pszDefaultAction != NULL) *pszDefaultAction = NULL;
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT CRuzaGridCtrl::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) {
    if (pxLeft == NULL || pyTop == NULL || pcxWidth == NULL || pcyHeight == NULL || varChild.vt != VT_I4)
        return E_INVALIDARG;
    *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
    CRect rect;
    if (varChild.lVal == CHILDID_SELF) {
        GetWindowRect(rect);
    } else {
        if (!UpdateAccChildData(varChild.lVal)) return E_INVALIDARG;
        rect = m_AccData.m_rectAccLocation;
    }
    RuzaAcc::PutLocation(rect, pxLeft, pyTop, pcxWidth, pcyHeight);
    return S_OK;
}

HRESULT CRuzaGridCtrl::accHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
    if (pvarChild == NULL) return E_INVALIDARG;
    VariantInit(pvarChild);
    CPoint pt(xLeft, yTop);
    ScreenToClient(&pt);
    if (m_bRowHeader && m_layout.GetRowHeaderRect().PtInRect(pt)) pt.x += m_layout.GetRowHeaderRect().Width();
    CRuzaGridItemID id;
    CRuzaGridItem* pItem = NULL;
    CRuzaGridRow* pRow = HitTest(pt, id, pItem);
    IDispatch* pDispatch = GetRowAccessObject(pRow);
    if (pDispatch != NULL) {
        m_AccData.Clear();
        pRow->GetAccData(this, m_AccData);
        pvarChild->vt = VT_DISPATCH;
        pvarChild->pdispVal = pDispatch;
        return S_OK;
    }
    pvarChild->vt = VT_I4;
    pvarChild->lVal = CHILDID_SELF;
    m_idAccFocus = pRow != NULL ? CRuzaGridItemID(id.m_nRow, pItem != NULL ? id.m_nColumn : -1) : CRuzaGridItemID(-1, -1);
    return S_OK;
}

void CRuzaGridCtrl::NotifyAccFocus(CRuzaBaseAccessibleObject* pObject, long) {
    if (!GetGlobalData().accessibilitySupport || pObject == NULL || GetSafeHwnd() == NULL) return;
    CRuzaGridRow* pRow = DYNAMIC_DOWNCAST(CRuzaGridRow, pObject);
    if (pRow == NULL) return;
    CRuzaGridItem* pItem = GetCurSelItem(pRow);
    m_idAccFocus = CRuzaGridItemID(pRow->GetRowId(), pItem != NULL ? pItem->GetColumnId() : -1);
    CPoint pt = pItem != NULL ? pItem->GetRect().TopLeft() : pRow->GetRect().TopLeft();
    ClientToScreen(&pt);
    GetGlobalData().NotifyWinEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), OBJID_CLIENT, (LONG)MAKELONG(pt.x, pt.y));
}

CRuzaGridRow* CRuzaGridCtrl::GetAccFocusRow() const {
    return m_idAccFocus.m_nRow >= 0 ? GetRow(m_idAccFocus.m_nRow) : NULL;
}

CRuzaGridItem* CRuzaGridCtrl::GetAccFocusItem() const {
    CRuzaGridRow* pRow = GetAccFocusRow();
    return pRow != NULL && m_idAccFocus.m_nColumn >= 0 ? pRow->GetItem(m_idAccFocus.m_nColumn) : NULL;
}
