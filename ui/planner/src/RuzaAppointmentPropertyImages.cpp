/*
 * Keeps an ordered list of image indexes as one appointment property. Copying goes through
 * GetImages, which replaces the target list, while equality and the archive format both depend on
 * the order of the indexes.
 */
#include "ui/planner/RuzaAppointmentPropertyImages.h"

IMPLEMENT_SERIAL(CRuzaAppointmentPropertyImages, CRuzaAppointmentBaseProperty, VERSIONABLE_SCHEMA | 1)

CRuzaAppointmentPropertyImages::CRuzaAppointmentPropertyImages() : m_Images(10) {}

CRuzaAppointmentPropertyImages::CRuzaAppointmentPropertyImages(const CList<int, int>& images) : m_Images(10) {
    // AddTail takes a non-const list pointer but just copies the elements, so the cast leaves the
    // caller's list unchanged.
    m_Images.AddTail(const_cast<CList<int, int>*>(&images));
}

void CRuzaAppointmentPropertyImages::Serialize(CArchive& ar) {
    CRuzaAppointmentBaseProperty::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (DWORD)m_Images.GetCount();
        for (POSITION pos = m_Images.GetHeadPosition(); pos != NULL;) ar << (LONG)m_Images.GetNext(pos);
        return;
    }
    // The count only bounds the loop: the data's end stops a damaged one.
    DWORD count = 0;
    // Indexes are appended to the list, which is empty in an object the archive has just created.
    ar >> count;
    for (DWORD i = 0; i < count; ++i) {
        LONG index = 0;
        ar >> index;
        m_Images.AddTail((int)index);
    }
}

CRuzaAppointmentBaseProperty& CRuzaAppointmentPropertyImages::CopyFrom(const CRuzaAppointmentBaseProperty& other) {
    const CRuzaAppointmentPropertyImages* p =
        DYNAMIC_DOWNCAST(CRuzaAppointmentPropertyImages, const_cast<CRuzaAppointmentBaseProperty*>(&other));
    // GetImages empties its target before reading, so copying from itself would lose the indexes.
    if (p != NULL && p != this) p->GetImages(m_Images);
    return *this;
}

BOOL CRuzaAppointmentPropertyImages::IsEqual(const CRuzaAppointmentBaseProperty& other) const {
    if (this == &other) return TRUE;
    const CRuzaAppointmentPropertyImages* p =
        DYNAMIC_DOWNCAST(CRuzaAppointmentPropertyImages, const_cast<CRuzaAppointmentBaseProperty*>(&other));
    if (p == NULL || p->m_Images.GetCount() != m_Images.GetCount()) return FALSE;
    POSITION a = m_Images.GetHeadPosition(), b = p->m_Images.GetHeadPosition();
    // The counts are equal here, so both positions run out together. Order matters: 1, 2 and 2, 1
    // are unequal.
    while (a != NULL && b != NULL)
        if (m_Images.GetNext(a) != p->m_Images.GetNext(b)) return FALSE;
    return TRUE;
}

// The target must not be this object's own list, since it is emptied first.
void CRuzaAppointmentPropertyImages::GetImages(CList<int, int>& images) const {
    images.RemoveAll();
    for (POSITION pos = m_Images.GetHeadPosition(); pos != NULL;) images.AddTail(m_Images.GetNext(pos));
}
