// Helpers of the grid window tests: a grid in a frame or a dialog, tagged
// system colours, message pumping, painting into a probe bitmap and rows of
// simple items.
#pragma once

#include "GridTestSupport.h"

#include "afx/dialog.h"
#include "controls/controls.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/sysparams.h"

#include <gtest/gtest.h>

#include <memory>

namespace gridwnd {

inline void PumpQueue() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// A system colour of its own for every index, not grey.
inline COLORREF Tag(int index) { return RGB(20 + index * 7, 230 - index * 6, 60 + (index * 37) % 150); }

class TaggedColors {
public:
    TaggedColors() {
        constexpr int kColors = 31;
        INT indexes[kColors];
        COLORREF colors[kColors];
        for (int i = 0; i < kColors; ++i) {
            indexes[i] = i;
            colors[i] = Tag(i);
        }
        TavSetSysColors(kColors, indexes, colors);
        GetGlobalData().UpdateSysColors();
    }
    ~TaggedColors() {
        TavResetSystemSettings();
        GetGlobalData().UpdateSysColors();
    }
    TaggedColors(const TaggedColors&) = delete;
    TaggedColors& operator=(const TaggedColors&) = delete;
};

// The owner of a grid: a frame-like top-level window that records what the
// grid tells it and can run a handler for a message.
class COwnerWnd : public CWnd {
public:
    COwnerWnd() {
        CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400, nullptr,
                 nullptr);
    }
    ~COwnerWnd() override {
        if (GetSafeHwnd() != NULL) DestroyWindow();
    }
    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        RUZA_GRID_NOTIFICATION record;  // copied for the item messages
        int nNotifyCode;                // for WM_NOTIFY
    };
    std::vector<Received> received;
    std::function<LRESULT(UINT, WPARAM, LPARAM)> handler;
    int Count(UINT message) const {
        int n = 0;
        for (const Received& r : received) n += r.message == message;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= 0xC000 || message == WM_NOTIFY) {
            Received r = {message, wParam, lParam, {}, 0};
            if (message == RUZA_GRID_ITEM_CHANGED || message == RUZA_GRID_ITEM_BEGININPLACEEDIT)
                r.record = *(RUZA_GRID_NOTIFICATION*)lParam;
            if (message == WM_NOTIFY) r.nNotifyCode = (int)((NMHDR*)lParam)->code;
            received.push_back(r);
            if (handler) return handler(message, wParam, lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A grid whose protected helpers a test reaches.
class CTestGrid : public CRuzaGridCtrl {
public:
    using CRuzaGridCtrl::FindRowPosition;
    int nInitCtrl = 0;
    int nDrawRow = 0;
    void InitCtrl() override {
        ++nInitCtrl;
        CRuzaGridCtrl::InitCtrl();
    }
    BOOL OnDrawRow(CDC* pDC, CRuzaGridRow* pRow) override {
        ++nDrawRow;
        return CRuzaGridCtrl::OnDrawRow(pDC, pRow);
    }
    // It matches cells and searches rows as the grid does.
    BOOL UsesDefaultCellSearch() const override { return TRUE; }
};

// The standard controls the grid makes (scroll bars, the margin edit), as
// the application registers them at start-up.
inline void RegisterControls() {
    static const BOOL registered = TavRegisterControlClasses();
    ASSERT_TRUE(registered);
}

// Creates a grid as a child of the owner, laid out.
inline void CreateIn(CRuzaGridCtrl& grid, CWnd& owner, CRect rect = CRect(0, 0, 300, 200), DWORD dwStyle = 0) {
    RegisterControls();
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE | dwStyle, rect, &owner, 7));
    PumpQueue();
}

inline CRuzaGridItem* TextItem(LPCTSTR text) {
    gridtest::Text t(text);
    return new CRuzaGridItem(t.v);
}

// A row of n number items (values base, base + 1, ...).
inline CRuzaGridRow* NumberRow(int nItems, LONG base = 0) {
    CRuzaGridRow* row = new CRuzaGridRow;
    for (int i = 0; i < nItems; ++i) row->AddItem(new CRuzaGridItem(gridtest::I4(base + i)));
    return row;
}

inline void AddColumns(CRuzaGridCtrl& grid, int n, int width = 60) {
    for (int i = 0; i < n; ++i) grid.InsertColumn(i, _T("Column"), width);
}

inline void AddRows(CRuzaGridCtrl& grid, int nRows, int nItems) {
    for (int i = 0; i < nRows; ++i) grid.AddRow(NumberRow(nItems, i * 10), FALSE);
}

// The grid's client area painted into a 32-bit bitmap.
class Painted {
public:
    // A layout of LAYOUT_RTL paints as a mirrored window's DC does.
    explicit Painted(CRuzaGridCtrl& grid, DWORD layout = 0) {
        grid.GetClientRect(m_rect);
        m_dc.CreateCompatibleDC(NULL);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = m_rect.Width();
        info.bmiHeader.biHeight = -m_rect.Height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = NULL;
        m_bitmap = ::CreateDIBSection(m_dc.GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, NULL, 0);
        m_old = ::SelectObject(m_dc.GetSafeHdc(), m_bitmap);
        m_dc.FillSolidRect(m_rect, kSentinel);
        if (layout != 0) m_dc.SetLayout(layout);
        grid.SendMessage(WM_PRINTCLIENT, (WPARAM)m_dc.GetSafeHdc(), PRF_CLIENT);
        // Read back as the pixels stand.
        if (layout != 0) m_dc.SetLayout(0);
    }
    ~Painted() {
        ::SelectObject(m_dc.GetSafeHdc(), m_old);
        ::DeleteObject(m_bitmap);
    }
    Painted(const Painted&) = delete;
    Painted& operator=(const Painted&) = delete;
    COLORREF At(int x, int y) const { return ::GetPixel(m_dc.GetSafeHdc(), x, y); }
    int Count(const CRect& rect, COLORREF color) const {
        int n = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) n += At(x, y) == color;
        return n;
    }
    // Any pixel in the rectangle that is not the colour.
    bool AllOf(const CRect& rect, COLORREF color) const { return Count(rect, color) == rect.Width() * rect.Height(); }
    void Save(LPCTSTR path) const { TavSaveDCToPng(m_dc.GetSafeHdc(), path); }
    static constexpr COLORREF kSentinel = RGB(1, 254, 3);

private:
    CRect m_rect;
    CDC m_dc;
    HBITMAP m_bitmap = NULL;
    HGDIOBJ m_old = NULL;
};

// A 32-bit bitmap of the size filled with one colour.
inline void MakeSolidBitmap(CBitmap& bitmap, CSize size, COLORREF color) {
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    bitmap.CreateBitmap(size.cx, size.cy, 1, 32, NULL);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(CRect(CPoint(0, 0), size), color);
    dc.SelectObject(old);
}

// A 16 x 16 image list of one image filled with one colour.
inline bool MakeSolidImages(CImageList& images, COLORREF color) {
    if (!images.Create(16, 16, ILC_COLOR32, 1, 0)) return false;
    CBitmap bitmap;
    MakeSolidBitmap(bitmap, CSize(16, 16), color);
    return images.Add(&bitmap, (CBitmap*)NULL) == 0;
}

}  // namespace gridwnd
