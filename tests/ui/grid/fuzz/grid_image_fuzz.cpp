// Fuzz target: byte images of the grid's clipboard and drag formats, as a
// clipboard or a drop from another program may hand them over. The first
// byte picks the format the reading manager expects and a target cell; the
// rest is the image, read (ReadFromFile), checked (CanPaste) and pasted
// (Paste, as a move too) into a small grid of 3 columns and 4 rows, filled
// again for each input. Every call must answer without a crash, leak or
// sanitizer report. Seeds: tests/ui/grid/fuzz/seeds (an image of each
// format, as the grid writes them).
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridRow.h"
#include "ui/grid/RuzaGridSerializeManager.h"
#include "tests/ui/grid/GridTestPeer.h"

#include "controls/controls.h"
#include "core/file.h"
#include "user/user.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

CWnd* Parent() {
    static CWnd* parent = [] {
        CWnd* wnd = new CWnd;
        wnd->CreateEx(0, AfxRegisterWndClass(0), _T("fuzz"), WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
        return wnd;
    }();
    return parent;
}

// The grid answers its questions itself: nothing is shown.
class CFuzzGrid : public CRuzaGridCtrl {
public:
    BOOL ConfirmClearItems(CRuzaGridItem*) override { return TRUE; }
    BOOL ConfirmReplaceItems(CRuzaGridItem*) override { return TRUE; }
};

// One grid for every input, its rows made again each time.
CFuzzGrid& Grid() {
    static CFuzzGrid* grid = [] {
        CFuzzGrid* g = new CFuzzGrid;
        for (int c = 0; c < 3; ++c) g->InsertColumn(c, _T("c"), 60);
        g->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), Parent(), 1);
        return g;
    }();
    return *grid;
}

void Refill(CFuzzGrid& grid) {
    grid.RemoveAll();
    for (int r = 0; r < 4; ++r) {
        CRuzaGridRow* row = new CRuzaGridRow;
        for (int c = 0; c < 3; ++c) {
            VARIANT v;
            VariantInit(&v);
            v.vt = VT_I4;
            v.lVal = r * 10 + c;
            row->AddItem(new CRuzaGridItem(v));
        }
        grid.AddRow(row, FALSE);
    }
    grid.AdjustLayout();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TavRegisterControlClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    std::vector<BYTE> image(data + 1, data + size);
    CFuzzGrid& grid = Grid();
    if (grid.GetSafeHwnd() == NULL) return 0;
    Refill(grid);
    GridPeer::SetWholeRowSel(grid, (mode & 1) != 0);
    CRuzaGridSerializeManager& manager = *GridPeer::GetSerializeManager(grid);
    manager.SetClipboardFormatType((mode & 1) ? 1 : 2);
    const CRuzaGridItemID target((mode >> 1) & 3, (mode >> 3) & 3);
    for (int pass = 0; pass < 2; ++pass) {
        CMemFile file(image.empty() ? nullptr : image.data(), (UINT)image.size());
        if (!manager.ReadFromFile(&file)) break;
        if (manager.CanPaste(target, pass == 1)) manager.Paste(target, pass == 1);
        manager.CleanUp();
    }
    return 0;
}
