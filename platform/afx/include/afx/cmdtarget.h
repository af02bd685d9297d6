// Command targets, command update and the wait cursor.
#pragma once

#include "afx/modulestate.h"
#include "afx/msgmap.h"

#include <cstring>

class CMenu;
class CCmdTarget;

// Interface maps: the COM interfaces an object answers, each a nested
// object (BEGIN_INTERFACE_PART) that METHOD_PROLOGUE leads back to its owner.
struct AFX_INTERFACEMAP_ENTRY {
    const IID* piid;                   // null ends the map
    void* (*pfnGet)(CCmdTarget* pThis);  // the nested interface object
};

struct AFX_INTERFACEMAP {
    const AFX_INTERFACEMAP* (*pfnGetBaseMap)();
    const AFX_INTERFACEMAP_ENTRY* pEntry;
};

// Where a data member lies in its class (the ABI keeps a data member
// pointer as that offset).
template <typename C, typename M>
inline size_t TavMemberOffset(M C::*member) {
    ptrdiff_t offset;
    static_assert(sizeof(member) == sizeof(offset), "data member pointers are offsets");
    std::memcpy(&offset, &member, sizeof(offset));
    return (size_t)offset;
}

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Runs the handler of a command (nCode CN_COMMAND, or MAKELONG(code,
    // message) for control notifications), of an update request
    // (CN_UPDATE_COMMAND_UI with a CCmdUI in pExtra), or only reports the
    // handler when pHandlerInfo is given. Derived classes route further.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // Reference count of the object's external clients; the last release
    // calls OnFinalRelease, which deletes the object.
    DWORD ExternalAddRef();
    DWORD ExternalRelease();
    DWORD InternalAddRef() { return ++m_dwRef; }
    DWORD InternalRelease();
    virtual void OnFinalRelease();
    // Cuts the object's outside clients off (CoDisconnectObject on its
    // controlling unknown) while it still has references.
    void ExternalDisconnect();
    // The interface of the map (IID_IUnknown: the first one; IID_IDispatch:
    // the automation interface once automation is enabled), with a reference
    // added; E_NOINTERFACE otherwise.
    DWORD InternalQueryInterface(const void* iid, LPVOID* ppvObj);
    DWORD ExternalQueryInterface(const void* iid, LPVOID* ppvObj);
    // The same without a reference; null when there is none.
    LPUNKNOWN GetInterface(const void* iid);
    LPUNKNOWN GetControllingUnknown() { return GetInterface(&IID_IUnknown); }
    // Gives the object an IDispatch (GetIDispatch) whose references are the
    // object's; it has no members of its own to call.
    void EnableAutomation() { m_bAutomation = TRUE; }
    BOOL IsAutomationEnabled() const { return m_bAutomation; }
    LPDISPATCH GetIDispatch(BOOL bAddRef);
    static CCmdTarget* PASCAL FromIDispatch(LPDISPATCH lpDispatch);
    static const AFX_INTERFACEMAP* PASCAL GetThisInterfaceMap();
    virtual const AFX_INTERFACEMAP* GetInterfaceMap() const;

    // The handler table entry for (message, code, id) in this object's maps.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMsg, UINT nCode, UINT nID) const;

protected:
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // Runs an entry found by FindMessageEntry.
    static BOOL PASCAL DispatchEntry(CCmdTarget* pTarget, const AFX_MSGMAP_ENTRY* pEntry, AFX_MSGCALL& call);

public:
    LONG m_dwRef = 1;
    BOOL m_bAutomation = FALSE;
    // The module state current when the object was made (METHOD_PROLOGUE_EX
    // makes it current again for the calls of its interfaces).
    AFX_MODULE_STATE* m_pModuleState;

    // The automation interface.
    class XDispatch : public IDispatch {
    public:
        STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override;
        STDMETHOD_(ULONG, AddRef)() override;
        STDMETHOD_(ULONG, Release)() override;
        STDMETHOD(GetTypeInfoCount)(UINT* pctinfo) override;
        STDMETHOD(GetTypeInfo)(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
        STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
        STDMETHOD(Invoke)(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                          VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
    } m_xDispatch;
    friend class XDispatch;
};

#define DECLARE_INTERFACE_MAP() \
public: \
    static const AFX_INTERFACEMAP* PASCAL GetThisInterfaceMap(); \
    const AFX_INTERFACEMAP* GetInterfaceMap() const override;

#define BEGIN_INTERFACE_MAP(theClass, theBase) \
    const AFX_INTERFACEMAP* theClass::GetInterfaceMap() const { return GetThisInterfaceMap(); } \
    const AFX_INTERFACEMAP* PASCAL theClass::GetThisInterfaceMap() { \
        using TheBaseClass = theBase; \
        static const AFX_INTERFACEMAP_ENTRY _interfaceEntries[] = {

#define INTERFACE_PART(theClass, iid, localClass) \
    {&(iid), [](CCmdTarget* _t) -> void* { return &static_cast<theClass*>(_t)->m_x##localClass; }},

#define END_INTERFACE_MAP() \
        {nullptr, nullptr}}; \
        static const AFX_INTERFACEMAP interfaceMap = {&TheBaseClass::GetThisInterfaceMap, &_interfaceEntries[0]}; \
        return &interfaceMap; \
    }

// A nested interface object; its IUnknown methods are the caller's to write
// (usually through the owner's External... functions).
#define BEGIN_INTERFACE_PART(localClass, baseClass) \
    class X##localClass : public baseClass { \
    public: \
        STDMETHOD_(ULONG, AddRef)() override; \
        STDMETHOD_(ULONG, Release)() override; \
        STDMETHOD(QueryInterface)(REFIID iid, LPVOID* ppvObj) override;
#define INIT_INTERFACE_PART(theClass, localClass)
#define END_INTERFACE_PART(localClass) \
    } m_x##localClass; \
    friend class X##localClass;
#define END_INTERFACE_PART_STATIC END_INTERFACE_PART

// Inside a method of the nested object: pThis is the owner.
#define METHOD_PROLOGUE(theClass, localClass) \
    theClass* pThis = reinterpret_cast<theClass*>(reinterpret_cast<BYTE*>(this) - \
                                                  TavMemberOffset(&theClass::m_x##localClass)); \
    (void)pThis;
// The same with the owner's module state current for the call.
#define METHOD_PROLOGUE_EX(theClass, localClass) \
    METHOD_PROLOGUE(theClass, localClass) \
    AFX_MANAGE_STATE(pThis->m_pModuleState)
#define METHOD_PROLOGUE_EX_(theClass, localClass) METHOD_PROLOGUE(theClass, localClass)

// Defines the IUnknown of a nested interface object as the owner's
// external reference count and QueryInterface.
#define IMPLEMENT_EXTERNAL_IUNKNOWN(theClass, localClass) \
    STDMETHODIMP_(ULONG) theClass::X##localClass::AddRef() { \
        METHOD_PROLOGUE_EX(theClass, localClass) \
        return pThis->ExternalAddRef(); \
    } \
    STDMETHODIMP_(ULONG) theClass::X##localClass::Release() { \
        METHOD_PROLOGUE_EX(theClass, localClass) \
        return pThis->ExternalRelease(); \
    } \
    STDMETHODIMP theClass::X##localClass::QueryInterface(REFIID iid, LPVOID* ppvObj) { \
        METHOD_PROLOGUE_EX(theClass, localClass) \
        return (HRESULT)pThis->ExternalQueryInterface(&iid, ppvObj); \
    }

// The state of one user-interface item (menu item, toolbar button, dialog
// control) while its command's update handler runs.
class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);  // 0 off, 1 on, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget's handlers to update the item. With bDisableIfNoHndler, an
    // item whose update handler left it alone is enabled exactly when a
    // command handler exists.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
    UINT m_nIndexMax = 0;
};

template <typename F>
BOOL AfxRunUpdateHandler(CCmdUI* pCmdUI, F&& handler) {
    pCmdUI->m_bContinueRouting = FALSE;
    handler(pCmdUI);
    return !pCmdUI->m_bContinueRouting;
}

// Shows the wait cursor for its lifetime.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    void Restore();
};

// Command ids that the framework reserves.
#define IS_COMMAND_ID(nID) ((nID) < 0xF000)
