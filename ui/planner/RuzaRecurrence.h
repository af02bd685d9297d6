// The occurrences of one master appointment: its rule and, per occurrence
// date, either the fact that the occurrence was deleted or the properties
// in which it differs from the master.
#pragma once

#include "core/collections.h"
#include "core/oledate.h"
#include "ui/planner/RuzaAppointmentPropertyList.h"

class CRuzaAppointment;
class CRuzaRecurrenceBaseRule;

class CRuzaRecurrence : public CObject {
    DECLARE_SERIAL(CRuzaRecurrence)
public:
    struct XRuzaRecurrenceException {
        BOOL m_bDeleted = FALSE;
        COleDateTime m_dtStart;
        COleDateTime m_dtFinish;
        CRuzaAppointmentPropertyList m_Properties;
    };
    typedef CMap<COleDateTime, const COleDateTime&, XRuzaRecurrenceException*, XRuzaRecurrenceException*> XExceptionMap;

    CRuzaRecurrence();
    ~CRuzaRecurrence() override;

    void Serialize(CArchive& ar) override;

    // Replaces the content of ar by the occurrences of from .. to (both
    // ends inside); the caller owns them.
    virtual void Query(CArray<CRuzaAppointment*, CRuzaAppointment*>& ar, const COleDateTime& from,
                       const COleDateTime& to) const;
    // The occurrence of date with its exception applied; NULL for a deleted
    // one or without a master. The caller owns it.
    virtual CRuzaAppointment* CreateClone(const COleDateTime& date) const;

    void SetAppointment(CRuzaAppointment* pApp) { m_pAppointment = pApp; }
    CRuzaAppointment* GetAppointment() const { return m_pAppointment; }
    CRuzaRecurrenceBaseRule* GetRule() const { return m_pRule; }
    // Keeps a copy of pRule and drops every exception; NULL changes nothing.
    void SetRule(const CRuzaRecurrenceBaseRule* pRule);

    void RemoveExceptions();
    BOOL ExceptionExists(const COleDateTime& date) const;
    XRuzaRecurrenceException* GetException(const COleDateTime& date) const;
    const XExceptionMap& GetExceptions() const { return m_Exceptions; }
    // Records the occurrence of date as deleted, or the properties (a full
    // export of the occurrence) in which it differs from the master.
    void SetException(const COleDateTime& date, const CRuzaAppointmentPropertyList& props, BOOL bDeleted);

private:
    // Refuses an exception whose values would not convert to their fields.
    static BOOL IsExceptionReadable(const CRuzaAppointmentPropertyList& props);

    CRuzaAppointment* m_pAppointment;
    CRuzaRecurrenceBaseRule* m_pRule;
    XExceptionMap m_Exceptions;
};
