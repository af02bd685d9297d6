/*
 * Turns a recurring appointment into separate appointments for a range of dates. It combines a
 * rule that yields dates with a map of exceptions, keyed by occurrence date, that hold changed
 * properties or a deletion mark. SetException records the differences, CreateClone lays them over
 * a copy of the master appointment, and Query collects such clones from the exceptions and then
 * from the rule. The object owns its rule and its exceptions but does not delete the master;
 * clones pass to the caller.
 */
#include "ui/planner/RuzaRecurrence.h"

#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentProperty.h"
#include "ui/planner/RuzaAppointmentPropertyImages.h"
#include "ui/planner/RuzaPlannerArchive.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaRecurrenceBaseRule.h"

#include <memory>

// VERSIONABLE_SCHEMA lets MFC load other schema numbers without raising, and Serialize does not
// look at the number, so a change to the stored layout needs handling in both places.
IMPLEMENT_SERIAL(CRuzaRecurrence, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// A missing property, or one of another class, gives a default-constructed date.
COleDateTime RuzaRecurrenceDateOf(const CRuzaAppointmentPropertyList& props, DWORD id) {
    const CRuzaAppointmentProperty* p = DYNAMIC_DOWNCAST(CRuzaAppointmentProperty, props.Get(id));
    return p != NULL ? p->GetDateTime() : COleDateTime();
}
}  // namespace

CRuzaRecurrence::CRuzaRecurrence() : m_pAppointment(NULL), m_pRule(NULL), m_Exceptions(10) {
    // MFC allows the table size to be set only while the map is empty.
    m_Exceptions.InitHashTable(17);
}

CRuzaRecurrence::~CRuzaRecurrence() {
    delete m_pRule;
    RemoveExceptions();
}

// NULL is ignored and keeps the present rule. The copy is made before the old rule is deleted, so
// passing the object's own rule works. Exceptions are dropped because their keys are dates of the
// old rule.
void CRuzaRecurrence::SetRule(const CRuzaRecurrenceBaseRule* pRule) {
    if (pRule == NULL) return;
    CRuzaRecurrenceBaseRule* copy = pRule->CreateCopy();
    delete m_pRule;
    m_pRule = copy;
    RemoveExceptions();
}

void CRuzaRecurrence::RemoveExceptions() {
    for (POSITION pos = m_Exceptions.GetStartPosition(); pos != NULL;) {
        COleDateTime date;
        XRuzaRecurrenceException* e = NULL;
        m_Exceptions.GetNextAssoc(pos, date, e);
        delete e;
    }
    // The map still holds the freed pointers until this call.
    m_Exceptions.RemoveAll();
}

// Also true for a deleted occurrence, which is how Query keeps the rule from producing it again.
BOOL CRuzaRecurrence::ExceptionExists(const COleDateTime& date) const { return m_Exceptions.PLookup(date) != NULL; }

CRuzaRecurrence::XRuzaRecurrenceException* CRuzaRecurrence::GetException(const COleDateTime& date) const {
    XRuzaRecurrenceException* e = NULL;
    return m_Exceptions.Lookup(date, e) ? e : NULL;
}

// Returns NULL for a deleted date or without a master appointment. Otherwise the caller owns the
// clone.
CRuzaAppointment* CRuzaRecurrence::CreateClone(const COleDateTime& date) const {
    if (m_pAppointment == NULL) return NULL;
    XRuzaRecurrenceException* e = GetException(date);
    if (e != NULL && e->m_bDeleted) return NULL;
    CRuzaAppointment* clone = CRuzaAppointment::CreateRecurrenceClone(m_pAppointment, date);
    if (clone == NULL) return NULL;
    if (e != NULL) {
        // Frees the clone if applying the properties throws.
        std::unique_ptr<CRuzaAppointment> guard(clone);
        clone->SetProperties(e->m_Properties);
        guard.release();
    }
    return clone;
}

// Takes the full properties of an edited occurrence and stores only those that differ, or marks
// the date as deleted. An edit that changes nothing creates no exception.
void CRuzaRecurrence::SetException(const COleDateTime& date, const CRuzaAppointmentPropertyList& props, BOOL bDeleted) {
    if (m_pAppointment == NULL) return;
    CRuzaAppointmentPropertyList masterProps;
    m_pAppointment->GetProperties(masterProps);
    XRuzaRecurrenceException* e = GetException(date);
    CRuzaAppointmentPropertyList changed;
    COleDateTime newStart, newFinish;
    if (!bDeleted) {
        newStart = RuzaRecurrenceDateOf(props, CRuzaAppointment::PropStart);
        newFinish = RuzaRecurrenceDateOf(props, CRuzaAppointment::PropFinish);
        // Without a rule there is no interval to compare with: the
        // occurrence's own interval counts as changed.
        BOOL timeChanged = TRUE;
        if (m_pRule != NULL) {
            // The rule holds times of day, so adding the occurrence date gives the interval this
            // occurrence would have without an exception.
            const COleDateTime ruleStart = date + m_pRule->GetTimeStart();
            const COleDateTime ruleFinish = date + m_pRule->GetTimeFinish();
            timeChanged = !OleDateTimeEquals(newStart, ruleStart) || !OleDateTimeEquals(newFinish, ruleFinish);
        }
        // Once an exception has its own times they are written again on each edit. Otherwise,
        // moving an occurrence back to the rule's hours would leave the earlier times stored.
        if (e != NULL && (e->m_Properties.PropertyExists(CRuzaAppointment::PropStart) ||
                          e->m_Properties.PropertyExists(CRuzaAppointment::PropFinish)))
            timeChanged = TRUE;
        // Existing exception values are laid over the master's, so the comparison is with the
        // occurrence as it now stands. If the master has label 1, the exception 2 and the edit 1,
        // the difference is seen and 1 is stored; against the bare master the 2 would remain.
        if (e != NULL) {
            for (POSITION pos = e->m_Properties.GetStartPosition(); pos != NULL;) {
                DWORD id = 0;
                CRuzaAppointmentBaseProperty* p = NULL;
                e->m_Properties.GetNextAssoc(pos, id, p);
                if (id == CRuzaAppointment::PropStart || id == CRuzaAppointment::PropFinish || p == NULL) continue;
                CRuzaAppointmentBaseProperty* m = masterProps.Get(id);
                if (m != NULL) m->CopyFrom(*p);
            }
        }
        for (POSITION pos = masterProps.GetStartPosition(); pos != NULL;) {
            DWORD id = 0;
            CRuzaAppointmentBaseProperty* m = NULL;
            masterProps.GetNextAssoc(pos, id, m);
            const BOOL isTime = id == CRuzaAppointment::PropStart || id == CRuzaAppointment::PropFinish;
            if (isTime && !timeChanged) continue;
            CRuzaAppointmentBaseProperty* n = props.Get(id);
            if (n == NULL) continue;
            // Times skip the equality test: the master's start and finish belong to its own date,
            // not to this occurrence.
            if ((m == NULL || m->IsEqual(*n)) && !isTime) continue;
            // The copy gets the runtime class of the source, so a property list keeps its specific
            // property types.
            std::unique_ptr<CObject> made(n->GetRuntimeClass()->CreateObject());
            CRuzaAppointmentBaseProperty* copy = DYNAMIC_DOWNCAST(CRuzaAppointmentBaseProperty, made.get());
            if (copy == NULL) continue;
            copy->CopyFrom(*n);
            made.release();
            if (!changed.Add(id, copy)) delete copy;
        }
    }
    if (!bDeleted && changed.IsEmpty()) return;  // an existing exception stays as it was
    std::unique_ptr<XRuzaRecurrenceException> made;
    if (e == NULL) {
        // Owns a new exception until it is in the map. For an existing one this pointer stays
        // empty, and the final release does nothing.
        made.reset(new XRuzaRecurrenceException);
        e = made.get();
    }
    if (!bDeleted) {
        // Stored even if only other properties changed, because Query finds exceptions by these
        // two fields.
        e->m_dtStart = newStart;
        e->m_dtFinish = newFinish;
        for (POSITION pos = changed.GetStartPosition(); pos != NULL;) {
            DWORD id = 0;
            CRuzaAppointmentBaseProperty* p = NULL;
            changed.GetNextAssoc(pos, id, p);
            CRuzaAppointmentBaseProperty* old = e->m_Properties.Get(id);
            // The same class is updated in place; a property of another class is replaced by a new
            // object.
            if (old != NULL && old->GetRuntimeClass() == p->GetRuntimeClass()) {
                old->CopyFrom(*p);
                continue;
            }
            std::unique_ptr<CObject> copyMade(p->GetRuntimeClass()->CreateObject());
            CRuzaAppointmentBaseProperty* copy = static_cast<CRuzaAppointmentBaseProperty*>(copyMade.release());
            copy->CopyFrom(*p);
            delete old;
            e->m_Properties[id] = copy;
        }
    } else {
        // The entry stays in the map without properties, since its presence is what blocks the
        // date.
        e->m_bDeleted = TRUE;
        e->m_Properties.RemoveAll();
    }
    m_Exceptions[date] = e;
    made.release();
}

// Fills ar with clones the caller must delete; pointers already in ar are dropped, not freed.
// Exceptions come first and are tested by their own interval, as one may have been moved far from
// its key.
void CRuzaRecurrence::Query(CArray<CRuzaAppointment*, CRuzaAppointment*>& ar, const COleDateTime& from,
                            const COleDateTime& to) const {
    ar.RemoveAll();
    for (POSITION pos = m_Exceptions.GetStartPosition(); pos != NULL;) {
        COleDateTime date;
        XRuzaRecurrenceException* e = NULL;
        m_Exceptions.GetNextAssoc(pos, date, e);
        if (e == NULL || e->m_bDeleted) continue;
        // Both bounds are inclusive. For the 10th to the 16th, intervals of 9 to 10, 12 to 13 and
        // 9 to 17 are all taken, the last by the spanning test.
        const BOOL startIn = from <= e->m_dtStart && e->m_dtStart <= to;
        const BOOL finishIn = from <= e->m_dtFinish && e->m_dtFinish <= to;
        const BOOL spans = e->m_dtStart < from && to < e->m_dtFinish;
        if (!startIn && !finishIn && !spans) continue;
        if (CRuzaAppointment* clone = CreateClone(date)) ar.Add(clone);
    }
    // No rule (an archive may hold none): no walk.
    if (m_pRule == NULL || m_pAppointment == NULL) return;
    COleDateTime d = m_pRule->GetDateStart();
    if (!IsOneDay(m_pAppointment->GetStart(), m_pAppointment->GetFinish()) && d < from) {
        // An occurrence longer than a day may start before the range and reach into it, so the
        // walk begins earlier by its duration: with 3 days and a range from the 10th, it searches
        // from the 7th, unless the rule itself starts later.
        const int n = RoundToInt(m_pAppointment->GetDuration().m_span);
        const COleDateTime back = RuzaRuleAddDays(from, -(long long)n);
        if (back > d) d = m_pRule->GetFirstOccurrence(back);
    } else if (d <= to && d <= from) {
        d = m_pRule->GetFirstOccurrence(from);
    }
    // A default-constructed date is the rule's answer for no further occurrence, both here and in
    // the loop.
    const COleDateTime empty;
    if (OleDateTimeEquals(d, empty)) return;
    while (d <= to) {
        // Every date of the first pass has an exception: the test covers both.
        if (!ExceptionExists(d)) {
            if (CRuzaAppointment* clone = CreateClone(d)) {
                const COleDateTime& f = clone->GetFinish();
                // An occurrence that ends exactly where the range starts only touches it and is
                // dropped: 22:00 on the 9th to midnight, for a range from the 10th at midnight.
                // One of zero length at that same moment is kept.
                if (!OleDateTimeEquals(f, from) || (OleDateTimeEquals(f, clone->GetStart()) && OleDateTimeEquals(f, from)))
                    ar.Add(clone);
                else
                    delete clone;
            }
        }
        const COleDateTime next = m_pRule->GetNextOccurrence(d);
        if (OleDateTimeEquals(next, empty)) break;
        d = next;
    }
}

// Tries each value with the getter for its type, so a variant that cannot be converted is found
// while loading.
BOOL CRuzaRecurrence::IsExceptionReadable(const CRuzaAppointmentPropertyList& props) {
    for (POSITION pos = props.GetStartPosition(); pos != NULL;) {
        DWORD id = 0;
        CRuzaAppointmentBaseProperty* p = NULL;
        props.GetNextAssoc(pos, id, p);
        // The bound relies on PropAllDay being the highest id in use; a property added above it
        // would go unchecked.
        if (id > CRuzaAppointment::PropAllDay) continue;  // ids the appointment does not read
        if (id == CRuzaAppointment::PropImages) {
            if (!DYNAMIC_DOWNCAST(CRuzaAppointmentPropertyImages, p)) return FALSE;
            continue;
        }
        const CRuzaAppointmentProperty* v = DYNAMIC_DOWNCAST(CRuzaAppointmentProperty, p);
        if (v == NULL) return FALSE;
        try {
            switch (id) {
            case CRuzaAppointment::PropStart:
            case CRuzaAppointment::PropFinish: (void)v->GetDateTime(); break;
            case CRuzaAppointment::PropDescription: (void)v->GetString(); break;
            case CRuzaAppointment::PropAllDay: (void)v->GetBool(); break;
            default: (void)v->GetLong(); break;
            }
        } catch (const _com_error&) {
            return FALSE;
        }
    }
    return TRUE;
}

// Writing and reading must keep the same order: rule, count, then for each exception the date,
// start, finish and deletion flag, with a property list only if it is not deleted.
void CRuzaRecurrence::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(m_pRule);
        ar << (LONG)m_Exceptions.GetCount();
        for (POSITION pos = m_Exceptions.GetStartPosition(); pos != NULL;) {
            COleDateTime date;
            XRuzaRecurrenceException* e = NULL;
            m_Exceptions.GetNextAssoc(pos, date, e);
            ar << date << e->m_dtStart << e->m_dtFinish << (LONG)e->m_bDeleted;
            if (!e->m_bDeleted) ar.WriteObject(&e->m_Properties);
        }
        return;
    }
    // Needed although SetRule also clears the exceptions: an archive may hold no rule, and SetRule
    // returns at once on NULL.
    RemoveExceptions();
    std::unique_ptr<CObject> rule(RuzaPlannerReadObject(ar, RUNTIME_CLASS(CRuzaRecurrenceBaseRule)));
    // SetRule keeps its own copy, so the object just read is freed afterwards.
    SetRule(static_cast<CRuzaRecurrenceBaseRule*>(rule.get()));
    rule.reset();
    DWORD count = 0;
    ar >> count;
    // The count only bounds the loop: the data's end stops a damaged one.
    for (DWORD i = 0; i < count; ++i) {
        std::unique_ptr<XRuzaRecurrenceException> e(new XRuzaRecurrenceException);
        COleDateTime date;
        LONG deleted = 0;
        ar >> date >> e->m_dtStart >> e->m_dtFinish >> deleted;
        e->m_bDeleted = deleted != 0;
        if (!e->m_bDeleted) {
            std::unique_ptr<CObject> read(RuzaPlannerReadObject(ar, RUNTIME_CLASS(CRuzaAppointmentPropertyList)));
            // A list must follow an entry that is not deleted. The throw keeps the code below from
            // using a null pointer.
            if (read == NULL) RuzaPlannerThrowDamaged(ar);
            const auto* list = static_cast<CRuzaAppointmentPropertyList*>(read.get());
            // Values that would raise from every later query are refused here.
            if (!IsExceptionReadable(*list)) RuzaPlannerThrowDamaged(ar);
            e->m_Properties.CopyFrom(*list);
        }
        // A date read twice: the later exception replaces (and frees) the earlier.
        delete GetException(date);
        // Ownership passes from the local pointer to the map.
        m_Exceptions[date] = e.release();
    }
}
