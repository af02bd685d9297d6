// Reading the planner's archived objects. The planner's forms never share
// an object between two places, so a reference back to an object read
// earlier is damage; every damaged record is reported as a
// CArchiveException, whatever the lower reader raised.
#pragma once

#include "core/archive.h"

// Reads one object of pClass (or a class derived from it) that the caller
// then owns; NULL for the null object. A back reference, a foreign class or
// damaged data raise a CArchiveException; nothing read is left behind.
CObject* RuzaPlannerReadObject(CArchive& ar, const CRuntimeClass* pClass);
[[noreturn]] void RuzaPlannerThrowDamaged(CArchive& ar);
// Runs a reading step, turning the platform's OLE, memory and COM errors
// into the archive exception callers handle.
template <class F>
void RuzaPlannerGuardRead(CArchive& ar, F&& step);

void RuzaPlannerTranslateReadError(CArchive& ar);  // inside a catch (...)

template <class F>
void RuzaPlannerGuardRead(CArchive& ar, F&& step) {
    try {
        step();
    } catch (...) {
        RuzaPlannerTranslateReadError(ar);
    }
}
