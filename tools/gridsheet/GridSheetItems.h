// What the grid sheets share: a grid item holding a text.
#pragma once

#include "ui/grid/RuzaGridItem.h"

namespace gridsheets {

inline CRuzaGridItem* TextItem(const wchar_t* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    CRuzaGridItem* item = new CRuzaGridItem(v);
    VariantClear(&v);
    return item;
}

}  // namespace gridsheets
