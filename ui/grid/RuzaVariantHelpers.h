// Variant conversions that raise the COM support's error, and the date
// equality that tells null and invalid dates apart.
#pragma once

#include "core/oledate.h"
#include "core/variant.h"

// A VT_R8 value as it is; any other type converted to VT_R8 (a date gives
// its numeric value). A failed conversion raises _com_error with its result.
double VariantToDouble(const VARIANT& var);
// VT_BOOL: non-zero is true; any other type converted to VT_BOOL first.
bool VariantToBool(const VARIANT& var);
// A VT_BSTR copied; any other type converted to VT_BSTR first.
_bstr_t BstrFromVariant(const VARIANT& var);

// FALSE when the statuses differ; two valid dates by value; two null dates
// are equal, two invalid (or error) dates are not.
BOOL OleDateTimeEquals(const COleDateTime& a, const COleDateTime& b);
