// Numbered exported values of one appointment (ids 0 to 7) or one rule
// (ids 100 to 111). The list owns its properties.
#pragma once

#include "core/collections.h"
#include "ui/planner/RuzaAppointmentBaseProperty.h"

class CRuzaAppointmentPropertyList : public CObject {
    DECLARE_SERIAL(CRuzaAppointmentPropertyList)
public:
    CRuzaAppointmentPropertyList();
    ~CRuzaAppointmentPropertyList() override;

    void Serialize(CArchive& ar) override;

    virtual BOOL IsEqual(const CRuzaAppointmentPropertyList& other) const;
    virtual BOOL IsNotEqual(const CRuzaAppointmentPropertyList& other) const;

    // FALSE, and p stays the caller's, when the id is already present.
    BOOL Add(DWORD id, CRuzaAppointmentBaseProperty* p);
    CRuzaAppointmentBaseProperty* Get(DWORD id) const;
    BOOL PropertyExists(DWORD id) const;
    // The entry of the id, made empty (NULL) when missing.
    CRuzaAppointmentBaseProperty*& operator[](DWORD id) { return m_Properties[id]; }

    int GetCount() const { return (int)m_Properties.GetCount(); }
    BOOL IsEmpty() const { return m_Properties.IsEmpty(); }
    POSITION GetStartPosition() const { return m_Properties.GetStartPosition(); }
    void GetNextAssoc(POSITION& pos, DWORD& id, CRuzaAppointmentBaseProperty*& p) const {
        m_Properties.GetNextAssoc(pos, id, p);
    }

    void RemoveAll();
    // Replaces the content by copies of other's properties, each of its own class.
    void CopyFrom(const CRuzaAppointmentPropertyList& other);

private:
    CMap<DWORD, DWORD, CRuzaAppointmentBaseProperty*, CRuzaAppointmentBaseProperty*> m_Properties;
};
