// The grid window's accessible answers: a table whose children are its rows
// (child n is the row with id n - 1), and the focus event of the current
// cell. The focus is held as ids and fetched again, never as row pointers.
#include "ui/foundation/RuzaAccessibleAnswers.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"

#include "ole/comobject.h"

namespace {

// What a client gets for a row or one of its cells: it holds the grid, the
// row id and the cell's child number (0: the row itself), never the row or
// the item, and asks them found again on every call. Once the grid, the
// row or the cell is gone every call answers RPC_E_DISCONNECTED. Objects it
// hands out for the row's cells are such holders too.
class CGridRowAccessProxy final : public TavNoDispatch<IAccessible> {
public:
    // The grid pointer is kept twice: raw in m_pGrid and watched by m_guard. The raw one may be
    // used only after the guard has said that the window is alive, which Find checks. Objects made
    // here are handed out without an AddRef, so the reference they are created with belongs to
    // whoever receives them.
    CGridRowAccessProxy(CRuzaGridCtrl* pGrid, int nRowId, long nChild = CHILDID_SELF)
        : m_guard(pGrid), m_pGrid(pGrid), m_nRowId(nRowId), m_nChild(nChild) {}

    // A cell's parent is its row, so a cell's holder answers with a new holder of the same row id
    // and child number 0. The row's own parent is asked of the row itself.
    STDMETHODIMP get_accParent(IDispatch** p) override {
        if (m_nChild == CHILDID_SELF || p == NULL) return Forward([&](IAccessible* a) { return a->get_accParent(p); });
        *p = NULL;
        // *p is already null here, so a client that ignores the error finds no stale pointer.
        if (Find() == NULL) return RPC_E_DISCONNECTED;
        *p = new CGridRowAccessProxy(m_pGrid, m_nRowId);
        return S_OK;
    }
    STDMETHODIMP get_accChildCount(long* p) override { return Forward([&](IAccessible* a) { return a->get_accChildCount(p); }); }
    // The row hands out its real cell object. That reference is released and a holder takes its
    // place, so the client never keeps a pointer into the grid. Asked for child 3, the holder of
    // row 7 gives a holder of row 7, child 3. A cell's own answers pass unchanged.
    STDMETHODIMP get_accChild(VARIANT v, IDispatch** p) override {
        const HRESULT hr = Forward([&](IAccessible* a) { return a->get_accChild(v, p); });
        if (hr == S_OK && p != NULL && *p != NULL && m_nChild == CHILDID_SELF && v.vt == VT_I4) {
            (*p)->Release();
            *p = new CGridRowAccessProxy(m_pGrid, m_nRowId, v.lVal);
        }
        return hr;
    }
    STDMETHODIMP get_accName(VARIANT v, BSTR* p) override { return Forward([&](IAccessible* a) { return a->get_accName(v, p); }); }
    STDMETHODIMP get_accValue(VARIANT v, BSTR* p) override { return Forward([&](IAccessible* a) { return a->get_accValue(v, p); }); }
    STDMETHODIMP get_accDescription(VARIANT v, BSTR* p) override { return Forward([&](IAccessible* a) { return a->get_accDescription(v, p); }); }
    STDMETHODIMP get_accRole(VARIANT v, VARIANT* p) override { return Forward([&](IAccessible* a) { return a->get_accRole(v, p); }); }
    STDMETHODIMP get_accState(VARIANT v, VARIANT* p) override { return Forward([&](IAccessible* a) { return a->get_accState(v, p); }); }
    STDMETHODIMP get_accHelp(VARIANT v, BSTR* p) override { return Forward([&](IAccessible* a) { return a->get_accHelp(v, p); }); }
    STDMETHODIMP get_accHelpTopic(BSTR* f, VARIANT v, long* t) override { return Forward([&](IAccessible* a) { return a->get_accHelpTopic(f, v, t); }); }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT v, BSTR* p) override { return Forward([&](IAccessible* a) { return a->get_accKeyboardShortcut(v, p); }); }
    // Focus, selection, navigation and hit test can put an object into the variant, so their
    // answers go through Held. Forward is an argument of Held and has finished by the time Held
    // reads *p.
    STDMETHODIMP get_accFocus(VARIANT* p) override { return Held(p, Forward([&](IAccessible* a) { return a->get_accFocus(p); })); }
    STDMETHODIMP get_accSelection(VARIANT* p) override { return Held(p, Forward([&](IAccessible* a) { return a->get_accSelection(p); })); }
    STDMETHODIMP get_accDefaultAction(VARIANT v, BSTR* p) override { return Forward([&](IAccessible* a) { return a->get_accDefaultAction(v, p); }); }
    STDMETHODIMP accSelect(long f, VARIANT v) override { return Forward([&](IAccessible* a) { return a->accSelect(f, v); }); }
    STDMETHODIMP accLocation(long* x, long* y, long* cx, long* cy, VARIANT v) override { return Forward([&](IAccessible* a) { return a->accLocation(x, y, cx, cy, v); }); }
    STDMETHODIMP accNavigate(long d, VARIANT v, VARIANT* p) override { return Held(p, Forward([&](IAccessible* a) { return a->accNavigate(d, v, p); })); }
    STDMETHODIMP accHitTest(long x, long y, VARIANT* p) override { return Held(p, Forward([&](IAccessible* a) { return a->accHitTest(x, y, p); })); }
    STDMETHODIMP accDoDefaultAction(VARIANT v) override { return Forward([&](IAccessible* a) { return a->accDoDefaultAction(v); }); }
    STDMETHODIMP put_accName(VARIANT v, BSTR s) override { return Forward([&](IAccessible* a) { return a->put_accName(v, s); }); }
    STDMETHODIMP put_accValue(VARIANT v, BSTR s) override { return Forward([&](IAccessible* a) { return a->put_accValue(v, s); }); }

private:
    bool Answers(REFIID riid) const override {
        return IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IAccessible);
    }
    // The guard is asked first, because m_pGrid must not be touched once the window is gone. A
    // dead grid and a missing row both come back as null, which callers turn into
    // RPC_E_DISCONNECTED.
    CRuzaGridRow* Find() {
        return m_guard.IsAlive() ? m_pGrid->GetRow(m_nRowId) : NULL;
    }
    // The object asked now (a reference), null when it is gone.
    IAccessible* Target() {
        CRuzaGridRow* pRow = Find();
        if (pRow == NULL) return NULL;
        // Forward releases what it gets from here, so both this path and the cell path below must
        // return a counted reference.
        if (m_nChild == CHILDID_SELF) return pRow->GetAccessible();
        VARIANT v;
        v.vt = VT_I4;
        v.lVal = m_nChild;
        IDispatch* pDisp = NULL;
        if (pRow->get_accChild(v, &pDisp) != S_OK || pDisp == NULL) return NULL;
        // Starts as null so that a failed QueryInterface leaves null, which Forward reports as
        // disconnected.
        IAccessible* pAcc = NULL;
        pDisp->QueryInterface(IID_IAccessible, (void**)&pAcc);
        // The IDispatch reference was needed only for the query; pAcc carries its own.
        pDisp->Release();
        return pAcc;
    }
    template <class F>
    HRESULT Forward(F f) {
        // The target is resolved anew for each call and its reference lives only as long as that
        // call. Every forwarded method gets its lookup, its disconnected answer and its release
        // from here.
        IAccessible* pAcc = Target();
        if (pAcc == NULL) return RPC_E_DISCONNECTED;
        const HRESULT hr = f(pAcc);
        pAcc->Release();
        return hr;
    }
    // A row's cell given as an object is given as a holder of its number.
    HRESULT Held(VARIANT* p, HRESULT hr) {
        // Failures, plain child numbers and empty variants need no replacement. A cell's holder
        // also returns its answer as it came, since the search below covers only children of a
        // row.
        if (FAILED(hr) || p == NULL || p->vt != VT_DISPATCH || p->pdispVal == NULL || m_nChild != CHILDID_SELF)
            return hr;
        CRuzaGridRow* pRow = Find();
        long count = 0;
        if (pRow == NULL || FAILED(pRow->get_accChildCount(&count))) return hr;
        // The variant holds an object but not its number, so the number is found by asking the row
        // for each child and comparing pointers. Child numbers start at 1, as 0 means the row
        // itself. An object that matches no child stays in the variant unchanged.
        for (long i = 1; i <= count; ++i) {
            VARIANT v;
            v.vt = VT_I4;
            v.lVal = i;
            IDispatch* pCell = NULL;
            if (pRow->get_accChild(v, &pCell) != S_OK || pCell == NULL) continue;
            const bool same = pCell == p->pdispVal;
            // Only the comparison result is needed from here on, so the reference from
            // get_accChild is dropped on both outcomes.
            pCell->Release();
            if (same) {
                // The client would have owned this reference. It is given up and the new holder's
                // first reference takes its place, so the client still has exactly one to release.
                p->pdispVal->Release();
                p->pdispVal = new CGridRowAccessProxy(m_pGrid, m_nRowId, i);
                break;
            }
        }
        return hr;
    }

    CRuzaWindowGuard m_guard;
    CRuzaGridCtrl* m_pGrid;
    int m_nRowId;
    long m_nChild;
};

}  // namespace

// Each call makes a new object, so two answers for the same row are different pointers and can't
// be compared to tell whether the row is the same. The caller owns the returned reference.
IDispatch* CRuzaGridCtrl::GetRowAccessObject(CRuzaGridRow* pRow) {
    if (pRow == NULL) return NULL;
    return new CGridRowAccessProxy(this, pRow->GetRowId());
}

// In virtual mode the count is 0, so the range checks in GetAccChildRow and UpdateAccChildData
// refuse every child number.
long CRuzaGridCtrl::GetAccChildCount() {
    return m_bVirtualMode ? 0 : GetTotalRowCount(FALSE);
}

// With 5 rows, numbers 1 to 5 give row ids 0 to 4; 0 and 6 give null. Null therefore also covers
// the grid itself, so callers that accept CHILDID_SELF must handle it separately.
CRuzaGridRow* CRuzaGridCtrl::GetAccChildRow(const VARIANT& varChild) {
    if (varChild.vt != VT_I4 || varChild.lVal < 1 || varChild.lVal > GetAccChildCount()) return NULL;
    return GetRow((int)(varChild.lVal - 1));
}

// Fills m_AccData, one buffer shared by all child queries, so a caller must read its field before
// anything else refills it. On FALSE the buffer still holds the data of an earlier child and must
// not be read.
BOOL CRuzaGridCtrl::UpdateAccChildData(long childId) {
    if (childId <= 0 || childId > GetAccChildCount()) return FALSE;
    CRuzaGridRow* pRow = GetRow((int)(childId - 1));
    if (pRow == NULL) return FALSE;
    // Cleared first so that a field the row doesn't set can't keep the previous row's value.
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
    // CHILDID_SELF ends here too: 0 is below the first child number, so the answer is S_FALSE with
    // a null object.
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
        // A window without text still gets a name, so that a client has something to announce.
        if (strText.IsEmpty()) strText = _T("GridControl");
        return RuzaAcc::AnswerText(strText, pszName, FALSE);
    }
    if (!UpdateAccChildData(varChild.lVal)) return S_FALSE;
    return RuzaAcc::AnswerText(m_AccData.m_strAccName, pszName, FALSE);
}

HRESULT CRuzaGridCtrl::get_accValue(VARIANT varChild, BSTR* pszValue) {
    if (pszValue == NULL || varChild.vt != VT_I4) return E_INVALIDARG;
    *pszValue = NULL;
    // The grid itself has no value. The self test comes first, so no row data is fetched for it.
    if (RuzaAcc::IsSelf(varChild) || !UpdateAccChildData(varChild.lVal)) return S_FALSE;
    return RuzaAcc::AnswerText(m_AccData.m_strAccValue, pszValue, FALSE);
}

HRESULT CRuzaGridCtrl::get_accDescription(VARIANT varChild, BSTR* pszDescription) {
    if (pszDescription == NULL || varChild.vt != VT_I4) return E_INVALIDARG;
    *pszDescription = NULL;
    if (RuzaAcc::IsSelf(varChild)) return S_FALSE;
    // An unknown child is an invalid argument here, while the name and value queries answer
    // S_FALSE for it.
    if (!UpdateAccChildData(varChild.lVal)) return E_INVALIDARG;
    return RuzaAcc::AnswerText(m_AccData.m_strDescription, pszDescription, TRUE);
}

HRESULT CRuzaGridCtrl::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
    if (pvarRole == NULL) return E_INVALIDARG;
    // Emptied before the identifier is checked, so that a refused call leaves VT_EMPTY behind.
    VariantInit(pvarRole);
    if (RuzaAcc::IsBadIdentifier(varChild)) return E_INVALIDARG;
    // An identifier that passed the check but isn't VT_I4 is taken as the grid itself.
    // get_accState is stricter and refuses every other type.
    if (varChild.vt != VT_I4 || varChild.lVal == CHILDID_SELF) return RuzaAcc::AnswerNumber(ROLE_SYSTEM_TABLE, pvarRole);
    if (!UpdateAccChildData(varChild.lVal)) return E_INVALIDARG;
    return RuzaAcc::AnswerNumber(m_AccData.m_nAccRole, pvarRole);
}

HRESULT CRuzaGridCtrl::get_accState(VARIANT varChild, VARIANT* pvarState) {
    if (pvarState == NULL) return E_INVALIDARG;
    VariantInit(pvarState);
    if (varChild.vt != VT_I4) return E_INVALIDARG;
    // 0 means that no state flag is set for the grid itself.
    if (varChild.lVal == CHILDID_SELF) return RuzaAcc::AnswerNumber(0, pvarState);
    if (!UpdateAccChildData(varChild.lVal)) return E_INVALIDARG;
    return RuzaAcc::AnswerNumber((LONG)m_AccData.m_dwAccState, pvarState);
}

HRESULT CRuzaGridCtrl::get_accHelpTopic(BSTR* pszHelpFile, VARIANT, long* pidTopic) {
    if (pszHelpFile != NULL) *pszHelpFile = NULL;
    if (pidTopic != NULL) *pidTopic = 0;
    return S_FALSE;
}

HRESULT CRuzaGridCtrl::get_accHelp(VARIANT, BSTR* pszHelp) {
    if (pszHelp != NULL) *pszHelp = NULL;
    return S_FALSE;
}

HRESULT CRuzaGridCtrl::get_accKeyboardShortcut(VARIANT, BSTR* pszKeyboardShortcut) {
    if (pszKeyboardShortcut != NULL) *pszKeyboardShortcut = NULL;
    return S_FALSE;
}

// The grid offers no navigation of its own: S_FALSE with an empty variant tells the client that
// there is nothing in that direction.
HRESULT CRuzaGridCtrl::accNavigate(long, VARIANT, VARIANT* pvarEndUpAt) {
    if (pvarEndUpAt != NULL) VariantInit(pvarEndUpAt);
    return S_FALSE;
}

HRESULT CRuzaGridCtrl::get_accDefaultAction(VARIANT, BSTR* pszDefaultAction) {
    if (pszDefaultAction != NULL) *pszDefaultAction = NULL;
    return DISP_E_MEMBERNOTFOUND;
}

// Selection and focus are the window's: its standard object answers.
HRESULT CRuzaGridCtrl::accSelect(long flagsSelect, VARIANT varChild) {
    // A contradiction: the grid's accessibility is described once as
    // forwarding every select request to the window's standard object, and
    // once (among the grid's services) as selecting the row of a child. We
    // follow the second for rows, so that a screen reader can select one:
    // the row is selected (and made current) as a click on it would, since
    // the standard object knows no rows; the grid itself is left to it.
    if (varChild.vt == VT_I4 && varChild.lVal > 0 && !IsVirtualMode() &&
        (flagsSelect & (SELFLAG_TAKESELECTION | SELFLAG_TAKEFOCUS)) != 0 &&
        (flagsSelect & ~(long)(SELFLAG_TAKESELECTION | SELFLAG_TAKEFOCUS)) == 0) {
        // Only the two flags named above lead here, alone or together. TAKESELECTION with
        // ADDSELECTION goes to the standard object, because a bit remains after the mask. The
        // upper end of the child number isn't tested beforehand, so the null check does that.
        CRuzaGridRow* pRow = GetRow(varChild.lVal - 1);
        if (pRow == NULL) return E_INVALIDARG;
        // Column -1 addresses the row as a whole instead of one of its cells.
        SetCurSel(CRuzaGridItemID(pRow->GetRowId(), -1), kSelEnable | kSelNew);
        return S_OK;
    }
    // Reached for the grid itself, for other flag combinations and in virtual mode. The standard
    // object must exist before it is used, hence the call to EnsureStdObj first.
    if (FAILED(EnsureStdObj()) || m_pStdObject == NULL) return E_INVALIDARG;
    return m_pStdObject->accSelect(flagsSelect, varChild);
}

// wParam is the column index and lParam the address of a BSTR, so the sender must be in the same
// process. A result of 0 means that *pName was not written.
LRESULT CRuzaGridCtrl::OnAccColumnName(WPARAM wParam, LPARAM lParam) {
    BSTR* pName = reinterpret_cast<BSTR*>(lParam);
    if (pName == NULL || (int)wParam < 0 || (int)wParam >= GetColumnCount()) return 0;
    *pName = RuzaAcc::AllocText(GetColumnName((int)wParam));
    return 1;
}

HRESULT CRuzaGridCtrl::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) {
    if (pxLeft == NULL || pyTop == NULL || pcxWidth == NULL || pcyHeight == NULL || varChild.vt != VT_I4)
        return E_INVALIDARG;
    *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
    CRect rect;
    if (varChild.lVal == CHILDID_SELF) {
        // GetWindowRect gives screen coordinates, as accLocation requires. The row's rectangle is
        // passed on unconverted, so GetAccData has to supply it in screen coordinates as well.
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
    // A point on the row header is moved right by the header's width, so that the hit test looks
    // beside the header. With a header 20 wide, x = 5 is tested as x = 25.
    if (m_bRowHeader && m_layout.GetRowHeaderRect().PtInRect(pt)) pt.x += m_layout.GetRowHeaderRect().Width();
    CRuzaGridItemID id;
    CRuzaGridItem* pItem = NULL;
    CRuzaGridRow* pRow = HitTest(pt, id, pItem);
    IDispatch* pDispatch = GetRowAccessObject(pRow);
    if (pDispatch != NULL) {
        // Leaves the hit row's data in the shared buffer, as UpdateAccChildData would for a child
        // number.
        m_AccData.Clear();
        pRow->GetAccData(this, m_AccData);
        pvarChild->vt = VT_DISPATCH;
        pvarChild->pdispVal = pDispatch;
        return S_OK;
    }
    // No row was hit, so the grid itself is the answer and the remembered focus becomes (-1, -1).
    // A hit on a row leaves the focus ids alone.
    pvarChild->vt = VT_I4;
    pvarChild->lVal = CHILDID_SELF;
    m_idAccFocus = pRow != NULL ? CRuzaGridItemID(id.m_nRow, pItem != NULL ? id.m_nColumn : -1) : CRuzaGridItemID(-1, -1);
    return S_OK;
}

void CRuzaGridCtrl::NotifyAccFocus(CRuzaBaseAccessibleObject* pObject, long) {
    if (!GetGlobalData().accessibilitySupport || pObject == NULL || GetSafeHwnd() == NULL) return;
    // Objects other than rows are ignored: a cell's focus is reported through its row, and the
    // cell is then found from the current selection.
    CRuzaGridRow* pRow = DYNAMIC_DOWNCAST(CRuzaGridRow, pObject);
    if (pRow == NULL) return;
    CRuzaGridItem* pItem = GetCurSelItem(pRow);
    // Stored before the event is raised, so that a client reacting to it with a focus query
    // already finds the new ids. Column -1 means that the row itself has the focus.
    m_idAccFocus = CRuzaGridItemID(pRow->GetRowId(), pItem != NULL ? pItem->GetColumnId() : -1);
    CPoint pt = pItem != NULL ? pItem->GetRect().TopLeft() : pRow->GetRect().TopLeft();
    ClientToScreen(&pt);
    // The child id of the event is a screen position, not a row number: x in the low word, y in
    // the high word. The point (300, 200) is sent as 200 * 65536 + 300 = 13107500.
    GetGlobalData().NotifyWinEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), OBJID_CLIENT, (LONG)MAKELONG(pt.x, pt.y));
}

// Announces a changed cell by its top left corner, packed as in NotifyAccFocus. The focus ids
// aren't touched, since a value may change in a cell without focus.
void CRuzaGridCtrl::NotifyAccValueChange(CRuzaGridItem* pItem) {
    if (!GetGlobalData().accessibilitySupport || pItem == NULL || GetSafeHwnd() == NULL) return;
    const CRect rect = pItem->GetRect();
    if (rect.IsRectEmpty()) return;  // not laid out or not shown
    CPoint pt = rect.TopLeft();
    ClientToScreen(&pt);
    GetGlobalData().NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, GetSafeHwnd(), OBJID_CLIENT, (LONG)MAKELONG(pt.x, pt.y));
}

// A negative row id means that no focus is remembered. The row is fetched by id on each call, so
// callers must be ready for null even after a focus event.
CRuzaGridRow* CRuzaGridCtrl::GetAccFocusRow() const {
    return m_idAccFocus.m_nRow >= 0 ? GetRow(m_idAccFocus.m_nRow) : NULL;
}

// Null doesn't prove that there is no focus: with column -1 the row itself has it, which
// GetAccFocusRow tells.
CRuzaGridItem* CRuzaGridCtrl::GetAccFocusItem() const {
    CRuzaGridRow* pRow = GetAccFocusRow();
    return pRow != NULL && m_idAccFocus.m_nColumn >= 0 ? pRow->GetItem(m_idAccFocus.m_nColumn) : NULL;
}
