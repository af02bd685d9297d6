// The base of an appointment's or a rule's exported values: no data of its
// own; the value classes derive from it.
#pragma once

#include "core/archive.h"
#include "core/object.h"

class CRuzaAppointmentBaseProperty : public CObject {
    DECLARE_SERIAL(CRuzaAppointmentBaseProperty)
public:
    CRuzaAppointmentBaseProperty() = default;
    ~CRuzaAppointmentBaseProperty() override = default;

    void Serialize(CArchive& ar) override;  // nothing to write

    virtual BOOL IsValid() const;
    virtual CRuzaAppointmentBaseProperty& CopyFrom(const CRuzaAppointmentBaseProperty& other);
    // TRUE only for the same object here.
    virtual BOOL IsEqual(const CRuzaAppointmentBaseProperty& other) const;
    virtual BOOL IsNotEqual(const CRuzaAppointmentBaseProperty& other) const;
};
