/*
 * Provides MFC run-time type information for the multi-storage base, derived from
 * CRuzaAppointmentBaseStorage.
 */
#include "ui/planner/RuzaAppointmentBaseMultiStorage.h"

IMPLEMENT_DYNAMIC(CRuzaAppointmentBaseMultiStorage, CRuzaAppointmentBaseStorage)
