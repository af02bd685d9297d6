// What the grid's transfer tests share: a grid (or two side by side) in a
// recording parent with OLE initialised and the clipboard emptied, answers
// to the grid's clear and replace questions counted instead of shown, and
// the clipboard read back in its three forms.
#pragma once

#include "GridInputFixture.h"

#include "afx/oledataobject.h"
#include "core/com.h"
#include "ui/grid/RuzaGridSerializeManager.h"
#include "user/clipboard.h"
#include "tests/ui/grid/GridTestPeer.h"

#include <string>
#include <vector>

namespace gridxfer {

using ctltest::Pump;

// A grid whose questions are counted and answered as the test says, with
// the row header switchable at each layout.
class CTransferGrid : public CRuzaGridCtrl {
public:
    BOOL bWithRowHeader = FALSE;
    BOOL bAnswer = TRUE;
    int nClearQuestions = 0;
    int nReplaceQuestions = 0;

    void AdjustLayout() override {
        SetRowHeader(bWithRowHeader);
        CRuzaGridCtrl::AdjustLayout();
    }
    BOOL ConfirmClearItems(CRuzaGridItem*) override {
        ++nClearQuestions;
        return bAnswer;
    }
    BOOL ConfirmReplaceItems(CRuzaGridItem*) override {
        ++nReplaceQuestions;
        return bAnswer;
    }
};

// Edit commands as an application's menu sends them to its frame.
constexpr UINT kCmdCut = 0xE123;
constexpr UINT kCmdCopy = 0xE122;
constexpr UINT kCmdPaste = 0xE125;

inline CString CellText(int r, int c) {
    CString text;
    text.Format(_T("r%dc%d"), r, c);
    return text;
}

inline CRuzaGridRow* TextRow(int r, int nColumns) {
    CRuzaGridRow* row = new CRuzaGridRow;
    for (int c = 0; c < nColumns; ++c) {
        gridtest::Text value(CellText(r, c));
        row->AddItem(new CRuzaGridItem(value.v));
    }
    return row;
}

// The clipboard's three forms.
struct ClipboardForms {
    bool bText = false, bHTML = false, bData = false;
    std::wstring strText;
    std::string strHTML;  // the block without its final zero
    size_t nHTMLBytes = 0;
    std::vector<BYTE> data;
};

inline ClipboardForms ReadClipboard(CLIPFORMAT cfData) {
    ClipboardForms forms;
    if (!::OpenClipboard(NULL)) return forms;
    if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) forms.bText = TavReadClipboardText((HGLOBAL)h, &forms.strText);
    if (HANDLE h = ::GetClipboardData(::RegisterClipboardFormat(_T("HTML Format")))) {
        const size_t n = ::GlobalSize((HGLOBAL)h);
        const char* p = (const char*)::GlobalLock((HGLOBAL)h);
        forms.strHTML.assign(p, strnlen(p, n));
        forms.nHTMLBytes = n;
        ::GlobalUnlock((HGLOBAL)h);
        forms.bHTML = true;
    }
    if (HANDLE h = ::GetClipboardData(cfData)) {
        const size_t n = ::GlobalSize((HGLOBAL)h);
        const BYTE* p = (const BYTE*)::GlobalLock((HGLOBAL)h);
        forms.data.assign(p, p + n);
        ::GlobalUnlock((HGLOBAL)h);
        forms.bData = true;
    }
    ::CloseClipboard();
    return forms;
}

// Puts bytes on the clipboard under a format.
inline bool PutOnClipboard(UINT cf, const std::vector<BYTE>& bytes) {
    if (!::OpenClipboard(NULL)) return false;
    ::EmptyClipboard();
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!bytes.empty()) {
        std::memcpy(::GlobalLock(h), bytes.data(), bytes.size());
        ::GlobalUnlock(h);
    }
    const bool ok = ::SetClipboardData(cf, h) != NULL;
    if (!ok) ::GlobalFree(h);
    ::CloseClipboard();
    return ok;
}

// One grid of 4 columns and 6 rows of texts "r<row>c<col>" in a recording
// parent, OLE initialised, an empty clipboard. Edit commands (kCmdCut,
// kCmdCopy, kCmdPaste) posted to the parent run the grid's Cut, Copy and
// Paste as an application's handlers would.
class GridTransferTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        TavResetClipboard();
        for (int c = 0; c < 4; ++c) grid.InsertColumn(c, _T("col"), 80);
        for (int r = 0; r < 6; ++r) grid.AddRow(TextRow(r, 4), FALSE);
        ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 390, 290), &parent, 500));
        grid.AdjustLayout();
        grid.SetFocus();
        Pump();
        parent.onNotice = [this](const ctltest::Notice& n) { OnParentNotice(n); };
        parent.notices.clear();
    }
    void TearDown() override {
        parent.onNotice = nullptr;
        if (grid.GetSafeHwnd() != NULL) grid.DestroyWindow();
        TavSetClipboardFilter(NULL);
        TavResetClipboard();
        ControlsTest::TearDown();
        OleUninitialize();
    }
    virtual void OnParentNotice(const ctltest::Notice& n) {
        if (n.message != WM_COMMAND || lastCommandGrid == NULL) return;
        switch (LOWORD(n.wParam)) {
            case kCmdCut: commandResult = lastCommandGrid->Cut((DWORD)-1); break;
            case kCmdCopy: commandResult = lastCommandGrid->Copy((DWORD)-1); break;
            case kCmdPaste: commandResult = lastCommandGrid->Paste(); break;
        }
    }
    // Runs an Edit command on a grid the way a menu would: posted to the
    // frame, whose handler calls the grid.
    BOOL Command(UINT nCmd, CRuzaGridCtrl& target) {
        lastCommandGrid = &target;
        commandResult = -1;
        parent.PostMessage(WM_COMMAND, nCmd, 0);
        Pump();
        return commandResult;
    }
    BOOL Command(UINT nCmd) { return Command(nCmd, grid); }

    CRuzaGridItem* Item(int r, int c) { return grid.GetRow(r)->GetItem(c); }
    CString Label(CRuzaGridCtrl& g, int r, int c) { return g.GetRow(r)->GetItem(c)->FormatItem(); }
    CString Label(int r, int c) { return Label(grid, r, c); }
    CPoint At(int r, int c) { return Item(r, c)->GetItemRect().CenterPoint(); }
    // A click on a cell; the editor a click may open is closed with Escape,
    // as a user would before an Edit command for the cells.
    void Click(CPoint pt) {
        ctltest::Click(grid, pt);
        if (grid.GetCurSel() != NULL && grid.GetCurSel()->IsInPlaceEditing()) ctltest::Key(VK_ESCAPE);
    }
    void ShiftClick(CPoint pt) { ClickWith(VK_SHIFT, pt); }
    void CtrlClick(CPoint pt) { ClickWith(VK_CONTROL, pt); }
    void ClickWith(WORD key, CPoint pt) {
        TavKeyInput(key, TRUE);
        Pump();
        Click(pt);
        TavKeyInput(key, FALSE);
        Pump();
    }
    // Selects the cells between two corners by clicks.
    void SelectCells(int r0, int c0, int r1, int c1) {
        Click(At(r0, c0));
        ShiftClick(At(r1, c1));
    }
    CLIPFORMAT DataFormat() { return GridPeer::GetSerializeManager(grid)->GetClipboardFormat(); }
    // The texts of a block of cells, row by row.
    std::vector<CString> Block(CRuzaGridCtrl& g, int r0, int c0, int r1, int c1) {
        std::vector<CString> texts;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) texts.push_back(Label(g, r, c));
        return texts;
    }
    std::vector<CString> Block(int r0, int c0, int r1, int c1) { return Block(grid, r0, c0, r1, c1); }
    std::vector<CString> AllTexts(CRuzaGridCtrl& g) {
        std::vector<CString> texts;
        for (int r = 0; r < g.GetRowCount(); ++r)
            for (int c = 0; c < g.GetRow(r)->GetItemCount(); ++c) texts.push_back(Label(g, r, c));
        return texts;
    }

    CTransferGrid grid;
    CRuzaGridCtrl* lastCommandGrid = nullptr;
    BOOL commandResult = -1;
};

}  // namespace gridxfer
