/*
 * Gives a serializable property neutral defaults: it is invalid, copies nothing and equals only
 * itself.
 */
#include "ui/planner/RuzaAppointmentBaseProperty.h"

IMPLEMENT_SERIAL(CRuzaAppointmentBaseProperty, CObject, VERSIONABLE_SCHEMA | 1)

void CRuzaAppointmentBaseProperty::Serialize(CArchive& ar) { CObject::Serialize(ar); }

BOOL CRuzaAppointmentBaseProperty::IsValid() const { return FALSE; }

CRuzaAppointmentBaseProperty& CRuzaAppointmentBaseProperty::CopyFrom(const CRuzaAppointmentBaseProperty&) {
    return *this;
}

// Compares identity, not content, so two separate objects stay unequal even after CopyFrom, which
// transfers nothing.
BOOL CRuzaAppointmentBaseProperty::IsEqual(const CRuzaAppointmentBaseProperty& other) const {
    return this == &other;
}

BOOL CRuzaAppointmentBaseProperty::IsNotEqual(const CRuzaAppointmentBaseProperty& other) const {
    return !IsEqual(other);
}
