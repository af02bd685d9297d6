/*
 * Offers an item to accessibility clients as an IAccessible object. A client's call enters through
 * the nested XAccessible part, which finds the owning item and forwards to its method of the same
 * name. The text, role and state getters then have the shared record m_AccData filled for the item
 * itself or for one of its children, and answer from it. The record is reused from call to call,
 * so it has to be refilled before it is read. The defaults here describe an item with no window
 * and no children; a derived class supplies the real data.
 */
#include "ui/foundation/RuzaBaseAccessibleObject.h"

#include "ui/foundation/RuzaAccessibleAnswers.h"

IMPLEMENT_DYNAMIC(CRuzaBaseAccessibleObject, CCmdTarget)

BEGIN_INTERFACE_MAP(CRuzaBaseAccessibleObject, CCmdTarget)
    INTERFACE_PART(CRuzaBaseAccessibleObject, IID_IAccessible, Accessible)
END_INTERFACE_MAP()

CRuzaBaseAccessibleObject::CRuzaBaseAccessibleObject() {
    // Sets up the IDispatch that GetIDispatch returns; the type information and Invoke calls below
    // are passed on to it.
    EnableAutomation();
}

CRuzaBaseAccessibleObject::~CRuzaBaseAccessibleObject() {
    // Outside clients are cut off before the record goes.
    ExternalDisconnect();
}

// The pointer is returned with a reference already added, so the caller has to release it.
IAccessible* CRuzaBaseAccessibleObject::GetAccessible() {
    m_xAccessible.AddRef();
    return &m_xAccessible;
}

// Refills m_AccData for the identifier and says whose data it now holds. Own needs a parent that
// still has a window; without one the item is treated like an unknown identifier and the record is
// not touched.
CRuzaBaseAccessibleObject::Target CRuzaBaseAccessibleObject::Resolve(const VARIANT& child) {
    if (RuzaAcc::IsSelf(child)) {
        CWnd* parent = GetParentWnd();
        if (parent != nullptr && parent->GetSafeHwnd() != nullptr) {
            GetAccData(parent, m_AccData);
            return Target::Own;
        }
        return Target::Other;
    }
    if (RuzaAcc::IsChild(child)) {
        // The result is not consulted, so UpdateAccChildData itself has to leave the record right
        // for this child number.
        UpdateAccChildData(child.lVal);
        return Target::Child;
    }
    return Target::Other;
}

// ---------------------------------------------------------------- the item's answers

CWnd* CRuzaBaseAccessibleObject::GetParentWnd() {
    return nullptr;
}

// Fills m_AccData for a child number; here there are no children and the record stays as it was.
BOOL CRuzaBaseAccessibleObject::UpdateAccChildData(long) {
    return FALSE;
}

// Fills the record passed in, which Resolve gives as m_AccData; here nothing is filled.
BOOL CRuzaBaseAccessibleObject::GetAccData(CWnd*, CRuzaAccessibilityData&) {
    return FALSE;
}

BOOL CRuzaBaseAccessibleObject::IsAccessibilityEnabled() {
    return TRUE;
}

void CRuzaBaseAccessibleObject::OnAccessibilityUpdate() {}

// Having no parent object to give is a success with a null pointer, not an error.
HRESULT CRuzaBaseAccessibleObject::get_accParent(IDispatch** ppdispParent) {
    if (ppdispParent == nullptr)
        return E_INVALIDARG;
    *ppdispParent = nullptr;
    return S_OK;
}

HRESULT CRuzaBaseAccessibleObject::get_accChildCount(long* pcountChildren) {
    if (pcountChildren == nullptr)
        return E_INVALIDARG;
    *pcountChildren = 0;
    return S_OK;
}

// Children are plain numbers without an object of their own. S_FALSE with a null pointer tells the
// client to go on asking this object with the child number.
HRESULT CRuzaBaseAccessibleObject::get_accChild(VARIANT varChild, IDispatch** ppdispChild) {
    if (ppdispChild == nullptr)
        return E_INVALIDARG;
    *ppdispChild = nullptr;
    return varChild.vt == VT_I4 ? S_FALSE : E_INVALIDARG;
}

// An unknown identifier gets S_OK with a null name, where the value and description getters answer
// S_FALSE.
HRESULT CRuzaBaseAccessibleObject::get_accName(VARIANT varChild, BSTR* pszName) {
    if (pszName == nullptr)
        return E_INVALIDARG;
    *pszName = nullptr;
    const Target target = Resolve(varChild);
    if (target == Target::Other)
        return S_OK;
    // Only a child's empty name becomes S_FALSE with null; the item's own empty name is returned
    // as an empty string.
    return RuzaAcc::AnswerText(m_AccData.m_strAccName, pszName, target == Target::Child);
}

HRESULT CRuzaBaseAccessibleObject::get_accValue(VARIANT varChild, BSTR* pszValue) {
    if (pszValue == nullptr)
        return E_INVALIDARG;
    *pszValue = nullptr;
    const Target target = Resolve(varChild);
    if (target == Target::Other)
        return S_FALSE;
    // The same rule as for names: S_FALSE for a child's empty value, an empty string for the
    // item's own.
    return RuzaAcc::AnswerText(m_AccData.m_strAccValue, pszValue, target == Target::Child);
}

HRESULT CRuzaBaseAccessibleObject::get_accDescription(VARIANT varChild, BSTR* pszDescription) {
    if (pszDescription == nullptr)
        return E_INVALIDARG;
    *pszDescription = nullptr;
    const Target target = Resolve(varChild);
    if (target == Target::Other)
        return S_FALSE;
    return RuzaAcc::AnswerText(m_AccData.m_strDescription, pszDescription, target == Target::Child);
}

// A bad identifier is refused before the output is written, so the caller's pointer is left
// untouched in that case.
HRESULT CRuzaBaseAccessibleObject::get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) {
    if (pszKeyboardShortcut == nullptr || RuzaAcc::IsBadIdentifier(varChild))
        return E_INVALIDARG;
    *pszKeyboardShortcut = nullptr;
    if (Resolve(varChild) == Target::Other)
        return S_FALSE;
    // A child's shortcut is answered also when it is empty.
    return RuzaAcc::AnswerText(m_AccData.m_strAccKeys, pszKeyboardShortcut, FALSE);
}

// The item's own action is answered even when empty. For other identifiers an empty action gives
// S_FALSE, and one that is not a VT_I4 number gives S_FALSE without reading the record.
HRESULT CRuzaBaseAccessibleObject::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) {
    if (pszDefaultAction == nullptr || RuzaAcc::IsBadIdentifier(varChild))
        return E_INVALIDARG;
    *pszDefaultAction = nullptr;
    const Target target = Resolve(varChild);
    if (target == Target::Own)
        return RuzaAcc::AnswerText(m_AccData.m_strAccDefAction, pszDefaultAction, FALSE);
    if (varChild.vt != VT_I4)
        return S_FALSE;
    // Any other number fills the record for itself.
    if (target == Target::Other)
        UpdateAccChildData(varChild.lVal);
    // For a child Resolve has already filled the record, so only the remaining numbers needed
    // filling above.
    return RuzaAcc::AnswerText(m_AccData.m_strAccDefAction, pszDefaultAction, TRUE);
}

HRESULT CRuzaBaseAccessibleObject::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
    if (pvarRole == nullptr || RuzaAcc::IsBadIdentifier(varChild))
        return E_INVALIDARG;
    ::VariantInit(pvarRole);
    // The VARIANT is already VT_EMPTY here, so success without a role is recognisable by its type.
    if (Resolve(varChild) == Target::Other)
        return S_OK;
    return RuzaAcc::AnswerNumber(m_AccData.m_nAccRole, pvarRole);
}

HRESULT CRuzaBaseAccessibleObject::get_accState(VARIANT varChild, VARIANT* pvarState) {
    if (pvarState == nullptr)
        return E_INVALIDARG;
    ::VariantInit(pvarState);
    // Unlike the role, the state of an unknown identifier is reported as an invalid argument.
    if (Resolve(varChild) == Target::Other)
        return E_INVALIDARG;
    // The cast only changes the type: a state with the top bit set arrives as a negative LONG with
    // the same bits.
    return RuzaAcc::AnswerNumber((LONG)m_AccData.m_dwAccState, pvarState);
}

// Does not use Resolve, because the item itself has no help text: it answers S_FALSE, and only a
// child's number causes the record to be filled. A child's empty help is still returned as an
// empty string.
HRESULT CRuzaBaseAccessibleObject::get_accHelp(VARIANT varChild, BSTR* pszHelp) {
    if (pszHelp == nullptr)
        return E_INVALIDARG;
    *pszHelp = nullptr;
    if (RuzaAcc::IsSelf(varChild))
        return S_FALSE;
    if (!RuzaAcc::IsChild(varChild))
        return E_INVALIDARG;
    UpdateAccChildData(varChild.lVal);
    return RuzaAcc::AnswerText(m_AccData.m_strAccHelp, pszHelp, FALSE);
}

// The outputs are not written, so a caller must look at the result before using them.
HRESULT CRuzaBaseAccessibleObject::get_accHelpTopic(BSTR*, VARIANT, long*) {
    return E_NOTIMPL;
}

// A null pointer is told apart from the missing feature: E_INVALIDARG for the first, E_NOTIMPL for
// the second. The same holds for the selection.
HRESULT CRuzaBaseAccessibleObject::get_accFocus(VARIANT* pvarChild) {
    return pvarChild == nullptr ? E_INVALIDARG : E_NOTIMPL;
}

HRESULT CRuzaBaseAccessibleObject::get_accSelection(VARIANT* pvarChildren) {
    return pvarChildren == nullptr ? E_INVALIDARG : E_NOTIMPL;
}

HRESULT CRuzaBaseAccessibleObject::accSelect(long, VARIANT) {
    return S_FALSE;
}

// The four coordinates are left unwritten; S_FALSE tells the caller that there is no location to
// read.
HRESULT CRuzaBaseAccessibleObject::accLocation(long*, long*, long*, long*, VARIANT) {
    return S_FALSE;
}

HRESULT CRuzaBaseAccessibleObject::accNavigate(long, VARIANT, VARIANT*) {
    return S_FALSE;
}

// No hit is reported for any point, and the VARIANT is not initialised.
HRESULT CRuzaBaseAccessibleObject::accHitTest(long, long, VARIANT*) {
    return S_FALSE;
}

HRESULT CRuzaBaseAccessibleObject::accDoDefaultAction(VARIANT) {
    return S_FALSE;
}

// The name and value cannot be changed by a client; the texts passed in are ignored.
HRESULT CRuzaBaseAccessibleObject::put_accName(VARIANT, BSTR) {
    return S_FALSE;
}

HRESULT CRuzaBaseAccessibleObject::put_accValue(VARIANT, BSTR) {
    return S_FALSE;
}

// ---------------------------------------------------------------- the interface
// Each method runs with the item's module state current and forwards to the
// item: IUnknown to its reference count, IDispatch to its automation
// interface, IAccessible to its operation of the same name.

#define RUZA_ACC_PROLOGUE METHOD_PROLOGUE_EX(CRuzaBaseAccessibleObject, Accessible)

// The prologue computes pThis from the address of the nested part, so the name Accessible must
// match the one in the interface map.
STDMETHODIMP CRuzaBaseAccessibleObject::XAccessible::QueryInterface(REFIID riid, void** ppvObject) {
    RUZA_ACC_PROLOGUE
    return (HRESULT)pThis->ExternalQueryInterface(&riid, ppvObject);
}

// The nested part has no count of its own: a reference to the interface keeps the whole item
// alive, and the External calls go to the outer object when the item is aggregated.
STDMETHODIMP_(ULONG) CRuzaBaseAccessibleObject::XAccessible::AddRef() {
    RUZA_ACC_PROLOGUE
    return pThis->ExternalAddRef();
}

// The last release may destroy the item and this nested part with it, so nothing may touch pThis
// afterwards.
STDMETHODIMP_(ULONG) CRuzaBaseAccessibleObject::XAccessible::Release() {
    RUZA_ACC_PROLOGUE
    return pThis->ExternalRelease();
}

// GetIDispatch(FALSE) adds no reference, so none is released here or in the three methods below.
STDMETHODIMP CRuzaBaseAccessibleObject::XAccessible::GetTypeInfoCount(UINT* pctinfo) {
    RUZA_ACC_PROLOGUE
    return pThis->GetIDispatch(FALSE)->GetTypeInfoCount(pctinfo);
}

STDMETHODIMP CRuzaBaseAccessibleObject::XAccessible::GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) {
    RUZA_ACC_PROLOGUE
    return pThis->GetIDispatch(FALSE)->GetTypeInfo(iTInfo, lcid, ppTInfo);
}

STDMETHODIMP CRuzaBaseAccessibleObject::XAccessible::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames,
                                                                   LCID lcid, DISPID* rgDispId) {
    RUZA_ACC_PROLOGUE
    return pThis->GetIDispatch(FALSE)->GetIDsOfNames(riid, rgszNames, cNames, lcid, rgDispId);
}

STDMETHODIMP CRuzaBaseAccessibleObject::XAccessible::Invoke(DISPID dispIdMember, REFIID riid, LCID lcid,
                                                            WORD wFlags, DISPPARAMS* pDispParams,
                                                            VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                                            UINT* puArgErr) {
    RUZA_ACC_PROLOGUE
    return pThis->GetIDispatch(FALSE)->Invoke(dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult,
                                              pExcepInfo, puArgErr);
}

// Makes one forwarding method. The parameter list and the argument list are given separately, in
// their own parentheses, so that commas inside them do not split the macro's arguments.
#define RUZA_ACC_FORWARD(method, params, args) \
    STDMETHODIMP CRuzaBaseAccessibleObject::XAccessible::method params { \
        RUZA_ACC_PROLOGUE \
        return pThis->method args; \
    }

// The types and their order must match the IAccessible declarations exactly, since a definition
// with another signature would not compile against the nested class.
RUZA_ACC_FORWARD(get_accParent, (IDispatch** a), (a))
RUZA_ACC_FORWARD(get_accChildCount, (long* a), (a))
RUZA_ACC_FORWARD(get_accChild, (VARIANT a, IDispatch** b), (a, b))
RUZA_ACC_FORWARD(get_accName, (VARIANT a, BSTR* b), (a, b))
RUZA_ACC_FORWARD(get_accValue, (VARIANT a, BSTR* b), (a, b))
RUZA_ACC_FORWARD(get_accDescription, (VARIANT a, BSTR* b), (a, b))
RUZA_ACC_FORWARD(get_accRole, (VARIANT a, VARIANT* b), (a, b))
RUZA_ACC_FORWARD(get_accState, (VARIANT a, VARIANT* b), (a, b))
RUZA_ACC_FORWARD(get_accHelp, (VARIANT a, BSTR* b), (a, b))
RUZA_ACC_FORWARD(get_accHelpTopic, (BSTR* a, VARIANT b, long* c), (a, b, c))
RUZA_ACC_FORWARD(get_accKeyboardShortcut, (VARIANT a, BSTR* b), (a, b))
RUZA_ACC_FORWARD(get_accFocus, (VARIANT* a), (a))
RUZA_ACC_FORWARD(get_accSelection, (VARIANT* a), (a))
RUZA_ACC_FORWARD(get_accDefaultAction, (VARIANT a, BSTR* b), (a, b))
RUZA_ACC_FORWARD(accSelect, (long a, VARIANT b), (a, b))
RUZA_ACC_FORWARD(accLocation, (long* a, long* b, long* c, long* d, VARIANT e), (a, b, c, d, e))
RUZA_ACC_FORWARD(accNavigate, (long a, VARIANT b, VARIANT* c), (a, b, c))
RUZA_ACC_FORWARD(accHitTest, (long a, long b, VARIANT* c), (a, b, c))
RUZA_ACC_FORWARD(accDoDefaultAction, (VARIANT a), (a))
RUZA_ACC_FORWARD(put_accName, (VARIANT a, BSTR b), (a, b))
RUZA_ACC_FORWARD(put_accValue, (VARIANT a, BSTR b), (a, b))
