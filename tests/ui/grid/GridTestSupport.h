// Helpers of the grid tests: variants, archive images and a grid window.
#pragma once

#include "core/archive.h"
#include "core/file.h"
#include "core/variant.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridRow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <tuple>
#include <vector>

namespace gridtest {

inline VARIANT I4(LONG v) {
    VARIANT x;
    VariantInit(&x);
    x.vt = VT_I4;
    x.lVal = v;
    return x;
}

inline VARIANT R8(double d) {
    VARIANT x;
    VariantInit(&x);
    x.vt = VT_R8;
    x.dblVal = d;
    return x;
}

inline VARIANT Of(VARTYPE vt) {
    VARIANT x;
    std::memset(&x, 0, sizeof x);
    x.vt = vt;
    return x;
}

// A BSTR variant that frees itself.
struct Text {
    VARIANT v;
    explicit Text(LPCTSTR s) {
        VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(s);
    }
    ~Text() { VariantClear(&v); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
};

// The bytes a storing archive writes.
inline std::vector<BYTE> Store(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const UINT n = (UINT)file.GetLength();
    std::vector<BYTE> bytes(n);
    file.SeekToBegin();
    file.Read(bytes.data(), n);
    return bytes;
}

// Reads the bytes back with a loading archive.
inline void Load(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& read) {
    std::vector<BYTE> copy(bytes);
    CMemFile file(copy.empty() ? nullptr : copy.data(), (UINT)copy.size());
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// A plain row with one item per value.
inline CRuzaGridRow* RowOf(std::initializer_list<VARIANT> values, DWORD_PTR data = 0) {
    CRuzaGridRow* row = new CRuzaGridRow(0, data);
    for (const VARIANT& v : values) row->AddItem(new CRuzaGridItem(v));
    return row;
}

// A grid with a window inside a top-level parent.
class GridWindow {
public:
    explicit GridWindow(CRuzaGridCtrl& grid) : m_grid(grid) {
        m_parent.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                          nullptr, nullptr);
        m_grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &m_parent, 7);
        m_grid.UpdateWindow();
    }
    ~GridWindow() {
        m_grid.DestroyWindow();
        m_parent.DestroyWindow();
    }
    CWnd& Parent() { return m_parent; }

private:
    CRuzaGridCtrl& m_grid;
    CWnd m_parent;
};

// The grid's selection ranges as (left, top, right, bottom).
using RangeTuple = std::tuple<int, int, int, int>;
inline std::set<RangeTuple> RangesOf(const CRuzaGridCtrl& grid) {
    std::set<RangeTuple> ranges;
    for (int i = 0; i < grid.GetSelectionCount(); ++i) {
        CRuzaGridRange r;
        grid.GetSelection(i, r);
        ranges.insert({r.m_nLeft, r.m_nTop, r.m_nRight, r.m_nBottom});
    }
    return ranges;
}

}  // namespace gridtest
