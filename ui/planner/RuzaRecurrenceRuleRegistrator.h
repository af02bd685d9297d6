// The program-wide list of the rule classes on offer.
#pragma once

#include "core/collections.h"
#include "core/object.h"

class CRuzaRecurrenceRuleRegistrator : public CObject {
    DECLARE_DYNCREATE(CRuzaRecurrenceRuleRegistrator)
public:
    CRuzaRecurrenceRuleRegistrator() = default;
    ~CRuzaRecurrenceRuleRegistrator() override = default;

    // Appends a rule class (also one already listed); a NULL class or one
    // that is not a rule is refused.
    BOOL RegisterRule(CRuntimeClass* pClass);
    const CArray<CRuntimeClass*, CRuntimeClass*>& GetRules() const { return m_Rules; }

    // The program's one registry, made on first use and kept to the end.
    static CRuzaRecurrenceRuleRegistrator& GetInstance();

private:
    CArray<CRuntimeClass*, CRuntimeClass*> m_Rules;
};
