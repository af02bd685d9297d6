/*
 * Maps property ids to property objects and owns those objects: whatever is added, read or copied
 * in is deleted by RemoveAll, by the destructor or when a later entry replaces it during loading.
 * Copying is deep and keeps each property's runtime class. Equality compares ids and values,
 * whatever the order in which the map yields them.
 */
#include "ui/planner/RuzaAppointmentPropertyList.h"

#include "ui/planner/RuzaPlannerArchive.h"

#include <memory>

IMPLEMENT_SERIAL(CRuzaAppointmentPropertyList, CObject, VERSIONABLE_SCHEMA | 1)

CRuzaAppointmentPropertyList::CRuzaAppointmentPropertyList() : m_Properties(10) { m_Properties.InitHashTable(17); }

CRuzaAppointmentPropertyList::~CRuzaAppointmentPropertyList() { RemoveAll(); }

void CRuzaAppointmentPropertyList::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        // The count goes first, then id and object in turn; loading reads them back in the same
        // order.
        ar << (DWORD)m_Properties.GetCount();
        for (POSITION pos = m_Properties.GetStartPosition(); pos != NULL;) {
            DWORD id = 0;
            CRuzaAppointmentBaseProperty* p = NULL;
            m_Properties.GetNextAssoc(pos, id, p);
            ar << id;
            ar.WriteObject(p);
        }
        return;
    }
    RemoveAll();
    DWORD count = 0;
    ar >> count;
    // The count only bounds the loop: the data's end stops a damaged one.
    for (DWORD i = 0; i < count; ++i) {
        DWORD id = 0;
        ar >> id;
        // The smart pointer holds the object until the map is about to take it over. The
        // static_cast below rests on the base class passed here.
        std::unique_ptr<CObject> read(RuzaPlannerReadObject(ar, RUNTIME_CLASS(CRuzaAppointmentBaseProperty)));
        CRuzaAppointmentBaseProperty* p = static_cast<CRuzaAppointmentBaseProperty*>(read.release());
        // An id read twice: the later entry replaces (and frees) the earlier.
        CRuzaAppointmentBaseProperty* old = NULL;
        if (m_Properties.Lookup(id, old)) delete old;
        m_Properties[id] = p;
    }
}

BOOL CRuzaAppointmentPropertyList::IsEqual(const CRuzaAppointmentPropertyList& other) const {
    // With equal counts, finding each id of this list in the other proves the id sets the same: 1,
    // 2 against 1, 3 fails on looking up 2.
    if (GetCount() != other.GetCount()) return FALSE;
    for (POSITION pos = m_Properties.GetStartPosition(); pos != NULL;) {
        DWORD id = 0;
        CRuzaAppointmentBaseProperty* p = NULL;
        m_Properties.GetNextAssoc(pos, id, p);
        CRuzaAppointmentBaseProperty* q = NULL;
        if (!other.m_Properties.Lookup(id, q)) return FALSE;
        // A NULL entry equals only another NULL entry, and must not be dereferenced.
        if (p == NULL || q == NULL) {
            if (p != q) return FALSE;
            continue;
        }
        if (q->IsNotEqual(*p)) return FALSE;
    }
    return TRUE;
}

BOOL CRuzaAppointmentPropertyList::IsNotEqual(const CRuzaAppointmentPropertyList& other) const { return !IsEqual(other); }

BOOL CRuzaAppointmentPropertyList::Add(DWORD id, CRuzaAppointmentBaseProperty* p) {
    // A taken id is refused and p stays with the caller; on TRUE the list owns p and will delete
    // it.
    if (m_Properties.PLookup(id) != NULL) return FALSE;
    m_Properties[id] = p;
    return TRUE;
}

CRuzaAppointmentBaseProperty* CRuzaAppointmentPropertyList::Get(DWORD id) const {
    CRuzaAppointmentBaseProperty* p = NULL;
    // NULL can mean an unknown id or an entry that holds NULL; PropertyExists tells them apart.
    return m_Properties.Lookup(id, p) ? p : NULL;
}

BOOL CRuzaAppointmentPropertyList::PropertyExists(DWORD id) const { return m_Properties.PLookup(id) != NULL; }

void CRuzaAppointmentPropertyList::RemoveAll() {
    for (POSITION pos = m_Properties.GetStartPosition(); pos != NULL;) {
        DWORD id = 0;
        CRuzaAppointmentBaseProperty* p = NULL;
        m_Properties.GetNextAssoc(pos, id, p);
        delete p;
    }
    m_Properties.RemoveAll();
}

void CRuzaAppointmentPropertyList::CopyFrom(const CRuzaAppointmentPropertyList& other) {
    // Without this test RemoveAll would destroy the source before it is copied.
    if (&other == this) return;
    RemoveAll();
    for (POSITION pos = other.m_Properties.GetStartPosition(); pos != NULL;) {
        DWORD id = 0;
        CRuzaAppointmentBaseProperty* p = NULL;
        other.m_Properties.GetNextAssoc(pos, id, p);
        if (p == NULL) continue;
        // The copy is created from the source's runtime class, so a derived property stays
        // derived. It stays in the smart pointer until its CopyFrom is done, so that an exception
        // there frees it.
        std::unique_ptr<CObject> made(p->GetRuntimeClass()->CreateObject());
        CRuzaAppointmentBaseProperty* copy = DYNAMIC_DOWNCAST(CRuzaAppointmentBaseProperty, made.get());
        if (copy == NULL) continue;
        copy->CopyFrom(*p);
        made.release();
        m_Properties[id] = copy;
    }
}
