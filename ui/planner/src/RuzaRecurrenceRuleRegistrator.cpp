/*
 * Keeps a list of recurrence rule classes in one shared instance and refuses NULL or a class
 * outside the rule hierarchy.
 */
#include "ui/planner/RuzaRecurrenceRuleRegistrator.h"

#include "ui/planner/RuzaRecurrenceBaseRule.h"

IMPLEMENT_DYNCREATE(CRuzaRecurrenceRuleRegistrator, CObject)

BOOL CRuzaRecurrenceRuleRegistrator::RegisterRule(CRuntimeClass* pClass) {
    // IsDerivedFrom accepts the base class itself too.
    if (pClass == NULL || !pClass->IsDerivedFrom(RUNTIME_CLASS(CRuzaRecurrenceBaseRule))) return FALSE;
    m_Rules.Add(pClass);
    return TRUE;
}

CRuzaRecurrenceRuleRegistrator& CRuzaRecurrenceRuleRegistrator::GetInstance() {
    static CRuzaRecurrenceRuleRegistrator registrator;
    return registrator;
}
