// The image indexes of an appointment as one exported value.
#pragma once

#include "core/collections.h"
#include "ui/planner/RuzaAppointmentBaseProperty.h"

class CRuzaAppointmentPropertyImages : public CRuzaAppointmentBaseProperty {
    DECLARE_SERIAL(CRuzaAppointmentPropertyImages)
public:
    CRuzaAppointmentPropertyImages();
    explicit CRuzaAppointmentPropertyImages(const CList<int, int>& images);
    ~CRuzaAppointmentPropertyImages() override = default;

    void Serialize(CArchive& ar) override;

    BOOL IsValid() const override { return TRUE; }
    CRuzaAppointmentBaseProperty& CopyFrom(const CRuzaAppointmentBaseProperty& other) override;
    BOOL IsEqual(const CRuzaAppointmentBaseProperty& other) const override;

    // Empties the list given and appends the indexes in order.
    void GetImages(CList<int, int>& images) const;

private:
    CList<int, int> m_Images;
};
