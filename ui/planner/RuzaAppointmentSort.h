// The planner's one order of appointments: by resource, long ones first on
// their start day, then by start, longer before shorter, then description.
#pragma once

#include "core/collections.h"

class CRuzaAppointment;

// Negative when a comes before b, 0 for the same object, positive after.
int CompareAppointments(const CRuzaAppointment* a, const CRuzaAppointment* b);
// Sorts elements 0 .. nCount - 1 in place (not stable); counts outside
// 1 .. the array's size are cut to it.
void SortAppointments(CArray<CRuzaAppointment*, CRuzaAppointment*>& ar, int nCount);
void SortResourceIDs(CArray<UINT, UINT>& ids, int nCount);
