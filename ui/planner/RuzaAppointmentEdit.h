// The edit shown over an appointment while its description is edited in
// place: Tab and Enter commit, Escape cancels, losing the focus commits.
// The appointment makes, places and destroys it.
#pragma once

#include "afx/editctrl.h"

class CRuzaAppointment;

class CRuzaAppointmentEdit : public CEdit {
public:
    explicit CRuzaAppointmentEdit(CRuzaAppointment* pOwner) : m_pOwner(pOwner) {}
    ~CRuzaAppointmentEdit() override = default;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg void OnKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    CRuzaAppointment* m_pOwner;  // not owned
};
