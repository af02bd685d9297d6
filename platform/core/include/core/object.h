// The root object class, run-time class records and dynamic creation.
//
// Every class declared with DECLARE_DYNAMIC, DECLARE_DYNCREATE or
// DECLARE_SERIAL has one static CRuntimeClass record. The records are
// constant-initialised (plain aggregates), and the IMPLEMENT_ macros put a
// pointer to each into a linker section of its own; the class list that
// CRuntimeClass::FromName and the archive's class loading search is that
// section, complete before any constructor runs, whatever the order of
// static initialisation. (A record whose object file the linker leaves out
// of the program is not in it.) AfxClassInit adds a record by hand.
#pragma once

#include "core/types.h"

class CObject;
class CArchive;
class CDumpContext;

#define VERSIONABLE_SCHEMA (0x80000000u)

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;  // 0xFFFF: not serialisable
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;
    CRuntimeClass* m_pNextClass;  // link of the records added by AfxClassInit
    BOOL m_bRegistered;

    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    CRuntimeClass* GetBaseClass() const { return m_pBaseClass; }

    // Class list look-up by name (ASCII names; case-sensitive).
    static CRuntimeClass* PASCAL FromName(LPCSTR lpszClassName);
    static CRuntimeClass* PASCAL FromName(LPCWSTR lpszClassName);
    static CObject* PASCAL CreateObject(LPCSTR lpszClassName);
    static CObject* PASCAL CreateObject(LPCWSTR lpszClassName);

    // Class record in an archive: schema WORD, name length WORD, ASCII name.
    void Store(CArchive& ar) const;
    static CRuntimeClass* PASCAL Load(CArchive& ar, UINT* pwSchemaNum);
};

// Adds a class record to the class list once (safe to repeat).
void AfxClassInit(CRuntimeClass* pNewClass);

struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass) { AfxClassInit(pNewClass); }
};

#define TAV_CLASS_SECTION "tav_rtclass"

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)
#define _RUNTIME_CLASS(class_name) RUNTIME_CLASS(class_name)

class CObject {
public:
    static CRuntimeClass classCObject;
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    virtual void Serialize(CArchive& ar);
    // Debugging aids: no checks and no output here.
    virtual void AssertValid() const {}
    virtual void Dump(CDumpContext& dc) const {}

protected:
    CObject() = default;

private:
    // Objects are not copyable unless a class says otherwise.
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define DECLARE_DYNAMIC(class_name) \
public: \
    static CRuntimeClass class##class_name; \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* PASCAL CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name) \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define TAV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew) \
    CRuntimeClass class_name::class##class_name = { \
        #class_name, (int)sizeof(class class_name), (UINT)(wSchema), (pfnNew), \
        RUNTIME_CLASS(base_class_name), nullptr, FALSE}; \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); } \
    [[gnu::section(TAV_CLASS_SECTION), gnu::used]] static CRuntimeClass* const _tav_class_##class_name = \
        RUNTIME_CLASS(class_name);

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    TAV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* PASCAL class_name::CreateObject() { return new class_name; } \
    TAV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema) \
    CObject* PASCAL class_name::CreateObject() { return new class_name; } \
    TAV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
    CArchive& operator>>(CArchive& ar, class_name*& pOb) { \
        pOb = (class_name*)ar.ReadObject(RUNTIME_CLASS(class_name)); \
        return ar; \
    }

// For templates: DECLARE_DYNAMIC in the template, this in one source file
// per instantiation that needs a record.
#define IMPLEMENT_DYNAMIC_T(class_name, template_args, base_class_name) \
    template <> CRuntimeClass class_name template_args::class##class_name = { \
        #class_name, (int)sizeof(class_name template_args), 0xFFFF, nullptr, \
        RUNTIME_CLASS(base_class_name), nullptr, FALSE}; \
    template <> CRuntimeClass* class_name template_args::GetRuntimeClass() const { \
        return &class_name template_args::class##class_name; }

#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
#define DYNAMIC_DOWNCAST(class_name, object) \
    ((class_name*)AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object)))

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);
