// One variant value of an appointment or a rule (a date, a span in days, a
// boolean, a text or a long).
#pragma once

#include "core/oledate.h"
#include "ui/planner/RuzaAppointmentBaseProperty.h"

class CRuzaAppointmentProperty : public CRuzaAppointmentBaseProperty {
    DECLARE_SERIAL(CRuzaAppointmentProperty)
public:
    CRuzaAppointmentProperty();
    explicit CRuzaAppointmentProperty(const COleDateTime& value);
    explicit CRuzaAppointmentProperty(const COleDateTimeSpan& value);
    explicit CRuzaAppointmentProperty(bool value);
    explicit CRuzaAppointmentProperty(const CString& value);
    explicit CRuzaAppointmentProperty(long value);
    ~CRuzaAppointmentProperty() override;

    void Serialize(CArchive& ar) override;

    BOOL IsValid() const override;
    CRuzaAppointmentBaseProperty& CopyFrom(const CRuzaAppointmentBaseProperty& other) override;
    BOOL IsEqual(const CRuzaAppointmentBaseProperty& other) const override;

    // Conversions raise _com_error when the value does not convert.
    COleDateTime GetDateTime() const;
    COleDateTimeSpan GetDateTimeSpan() const;
    bool GetBool() const;
    CString GetString() const;
    long GetLong() const;

    operator COleDateTime() const { return GetDateTime(); }
    operator COleDateTimeSpan() const { return GetDateTimeSpan(); }
    operator bool() const { return GetBool(); }
    operator CString() const { return GetString(); }
    operator long() const { return GetLong(); }

    VARTYPE GetType() const { return m_Value.vt; }
    const VARIANT& GetValue() const { return m_Value; }

private:
    VARIANT m_Value;
};
