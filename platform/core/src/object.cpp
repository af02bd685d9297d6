/*
 * Keeps runtime class records and answers questions of kind, creation by name and archiving from
 * them. A record reaches name lookup either through a pointer in the linker section or through
 * AfxClassInit, which links it into a list guarded by a mutex. FromName searches the section's
 * table first and the list second, and creation by name and Load both go through it. Kind checks
 * need no lookup, since they follow base-class pointers from the object's own record.
 */
#include "core/archive.h"
#include "core/exceptions.h"
#include "core/object.h"

#include <cstring>
#include <new>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

// 0xFFFF is the schema value that IsSerializable tests for, so CObject itself reports FALSE.
CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, nullptr, nullptr, nullptr, FALSE};

// The used attribute keeps this pointer although no code refers to it by name; FromName reaches it
// by walking the section.
[[gnu::section(TAV_CLASS_SECTION), gnu::used]] static CRuntimeClass* const _tav_class_CObject =
    &CObject::classCObject;

// Bounds of the section of class records, set by the linker.
extern "C" CRuntimeClass* const __start_tav_rtclass[];
extern "C" CRuntimeClass* const __stop_tav_rtclass[];

namespace {
// Records added by AfxClassInit; constant-initialised like the lock.
CRuntimeClass* g_firstClass = nullptr;
std::mutex g_classLock;
}  // namespace

void AfxClassInit(CRuntimeClass* pNewClass) {
    if (pNewClass == nullptr) return;
    std::lock_guard<std::mutex> g(g_classLock);
    // Tested under the lock, because linking a record twice would break the list: if it were
    // already the head, its next pointer would point to itself.
    if (pNewClass->m_bRegistered) return;
    pNewClass->m_pNextClass = g_firstClass;
    g_firstClass = pNewClass;
    pNewClass->m_bRegistered = TRUE;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return &CObject::classCObject; }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

void CObject::Serialize(CArchive&) {}

CObject* CRuntimeClass::CreateObject() {
    if (m_pfnCreateObject == nullptr) return nullptr;
    // Only a failed allocation becomes a null result; other exceptions from the factory pass on to
    // the caller.
    try {
        return (*m_pfnCreateObject)();
    } catch (std::bad_alloc&) {
        return nullptr;
    }
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    if (pBaseClass == nullptr) return FALSE;
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass)
        if (p == pBaseClass) return TRUE;
    return FALSE;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName) {
    if (lpszClassName == nullptr) return nullptr;
    // The linked-in records by name, the first of a name kept: made once,
    // as the section never changes.
    static const std::unordered_map<std::string_view, CRuntimeClass*> linked = [] {
        std::unordered_map<std::string_view, CRuntimeClass*> byName;
        for (CRuntimeClass* const* pp = __start_tav_rtclass; pp != __stop_tav_rtclass; ++pp)
            if (*pp != nullptr && (*pp)->m_lpszClassName != nullptr) byName.emplace((*pp)->m_lpszClassName, *pp);
        return byName;
    }();
    // The table does not change once built, so it is read without the lock. A linked-in record
    // wins over a registered one of the same name.
    if (auto found = linked.find(lpszClassName); found != linked.end()) return found->second;
    std::lock_guard<std::mutex> g(g_classLock);
    for (CRuntimeClass* p = g_firstClass; p != nullptr; p = p->m_pNextClass)
        if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0) return p;
    return nullptr;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCWSTR lpszClassName) {
    if (lpszClassName == nullptr) return nullptr;
    // Class names are ASCII; anything else cannot match.
    std::string name;
    for (LPCWSTR p = lpszClassName; *p; ++p) {
        if (*p <= 0 || *p > 0x7F) return nullptr;
        name += (char)*p;
    }
    return FromName(name.c_str());
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
    CRuntimeClass* p = FromName(lpszClassName);
    return p ? p->CreateObject() : nullptr;
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCWSTR lpszClassName) {
    CRuntimeClass* p = FromName(lpszClassName);
    return p ? p->CreateObject() : nullptr;
}

void CRuntimeClass::Store(CArchive& ar) const {
    WORD nLen = (WORD)std::strlen(m_lpszClassName);
    ar << (WORD)m_wSchema << nLen;
    ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* PASCAL CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
    WORD wSchema = 0;
    WORD nLen = 0;
    ar >> wSchema;
    ar >> nLen;
    *pwSchemaNum = wSchema;
    char name[64];
    // The length is tested before the read so that the name cannot overrun the buffer. At most 63
    // characters fit, leaving room for the terminator that Store does not write.
    if (nLen >= sizeof(name) || ar.Read(name, nLen) != nLen) return nullptr;
    name[nLen] = '\0';
    return FromName(name);
}

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) {
    if (pObject != nullptr && pObject->IsKindOf(pClass)) return pObject;
    return nullptr;
}
