// Range serialisation, copy, cut, paste and export through the clipboard:
// the byte image, the three clipboard forms as Edit commands leave them,
// pasting at the current cell, and images from outside that are bad.
#include "GridTransferFixture.h"

#include "res/ruza_grid.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "tests/ui/grid/GridTestPeer.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>

// The largest array the program asked for since the last reset: a reader
// must not allocate what an image from outside merely claims.
namespace {
std::atomic<size_t> g_nLargestArray{0};
}
void* operator new[](std::size_t n) {
    if (n > g_nLargestArray.load()) g_nLargestArray = n;
    if (void* p = std::malloc(n != 0 ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    if (n > g_nLargestArray.load()) g_nLargestArray = n;
    return std::malloc(n != 0 ? n : 1);
}
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace gridxfer {
namespace {

// Little-endian 32-bit fields of an image.
void Put32(std::vector<BYTE>& bytes, size_t at, int32_t value) {
    if (bytes.size() < at + 4) bytes.resize(at + 4);
    std::memcpy(&bytes[at], &value, 4);
}
int32_t Get32(const std::vector<BYTE>& bytes, size_t at) {
    int32_t value = 0;
    std::memcpy(&value, &bytes[at], 4);
    return value;
}
// Offsets of the first range record's fields.
constexpr size_t kType = 0, kBaseRow = 4, kBaseColumn = 8, kCount = 12, kTop = 16, kLeft = 20, kRows = 24,
                 kColumns = 28, kSize = 32, kBlock = 36;

std::vector<BYTE> FileBytes(CMemFile& file) {
    std::vector<BYTE> bytes((size_t)file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty()) file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

BOOL ReadImage(CRuzaGridSerializeManager& manager, std::vector<BYTE> bytes) {
    CMemFile file(bytes.empty() ? nullptr : bytes.data(), (UINT)bytes.size());
    return manager.ReadFromFile(&file);
}

class GridImageTest : public GridTransferTest {
protected:
    // The image of the selected cells as the grid writes it.
    std::vector<BYTE> ImageOfSelection() {
        CRuzaGridSerializeManager& manager = *GridPeer::GetSerializeManager(grid);
        EXPECT_TRUE(manager.PrepareDataFromSelection());
        CMemFile file;
        EXPECT_TRUE(manager.WriteToFile(&file));
        manager.CleanUp();
        return FileBytes(file);
    }
};

TEST_F(GridImageTest, TheImageHoldsTheRangesRelativeToTheirBaseCorner) {
    // Ranges with top-left corners (row 3, position 1) and (row 1,
    // position 3): base row 1, base position 1.
    SelectCells(3, 1, 4, 2);
    CtrlClick(At(1, 3));
    ASSERT_EQ(grid.GetSelectionCount(), 2);
    const std::vector<BYTE> image = ImageOfSelection();
    ASSERT_GE(image.size(), kBlock);
    EXPECT_EQ(Get32(image, kType), 2);
    EXPECT_EQ(Get32(image, kBaseRow), 1);
    EXPECT_EQ(Get32(image, kBaseColumn), 1);
    EXPECT_EQ(Get32(image, kCount), 2);
    EXPECT_EQ((std::vector<int32_t>{Get32(image, kTop), Get32(image, kLeft), Get32(image, kRows),
                                    Get32(image, kColumns)}),
              (std::vector<int32_t>{2, 0, 2, 2}));
    const size_t second = kBlock + (size_t)Get32(image, kSize);
    EXPECT_EQ((std::vector<int32_t>{Get32(image, second), Get32(image, second + 4), Get32(image, second + 8),
                                    Get32(image, second + 12)}),
              (std::vector<int32_t>{0, 2, 1, 1}));
    EXPECT_EQ(image.size(), second + 20 + (size_t)Get32(image, second + 16));

    // Read back by another manager: the same ranges; a manager of rows
    // refuses it.
    CRuzaGridSerializeManager reader(&grid);
    ASSERT_TRUE(ReadImage(reader, image));
    EXPECT_EQ(reader.GetRangeCount(), 2);
    CRuzaGridRange range;
    ASSERT_TRUE(reader.GetRangeAt(1, range));
    EXPECT_EQ(range, CRuzaGridRange(2, 0, 2, 0));
    reader.SetClipboardFormatType(1);
    EXPECT_FALSE(ReadImage(reader, image));
}

TEST_F(GridImageTest, ARangeInAColumnHiddenSinceItWasSelectedIsLeftOut) {
    // Cells of row 3 in columns 0 and 1, and the cell of row 1 in column
    // 3, which is then hidden: the image holds the first range only, with
    // its own top-left corner as the base.
    SelectCells(3, 0, 3, 1);
    CtrlClick(At(1, 3));
    ASSERT_EQ(grid.GetSelectionCount(), 2);
    grid.GetColumnsInfo().SetColumnVisible(3, FALSE);
    ASSERT_EQ(grid.GetSelectionCount(), 2);
    const std::vector<BYTE> image = ImageOfSelection();
    ASSERT_GE(image.size(), kBlock);
    EXPECT_EQ((std::vector<int32_t>{Get32(image, kBaseRow), Get32(image, kBaseColumn), Get32(image, kCount)}),
              (std::vector<int32_t>{3, 0, 1}));
    EXPECT_EQ((std::vector<int32_t>{Get32(image, kTop), Get32(image, kLeft), Get32(image, kRows),
                                    Get32(image, kColumns)}),
              (std::vector<int32_t>{0, 0, 1, 2}));
    EXPECT_EQ(image.size(), kBlock + (size_t)Get32(image, kSize)) << "one range record";
}

// Images from outside, each refused by the reader or by the paste check,
// and pasted through the clipboard without changing a cell.
TEST_F(GridImageTest, BadImagesAreRefusedAndNothingIsPasted) {
    SelectCells(0, 0, 1, 1);
    const std::vector<BYTE> good = ImageOfSelection();
    ASSERT_GT(good.size(), kBlock);
    const std::vector<CString> before = AllTexts(grid);
    CRuzaGridSerializeManager reader(&grid);
    ASSERT_TRUE(ReadImage(reader, good));
    ASSERT_TRUE(reader.CanPaste(CRuzaGridItemID(2, 0), FALSE));

    auto patched = [&](size_t at, int32_t value) {
        std::vector<BYTE> bytes = good;
        Put32(bytes, at, value);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"wrong format", patched(kType, 1)},
        {"no ranges", patched(kCount, 0)},
        {"huge range count", patched(kCount, INT_MAX)},
        {"negative range count", patched(kCount, -3)},
        {"negative base row", patched(kBaseRow, -1)},
        {"negative base column", patched(kBaseColumn, -7)},
        {"negative top", patched(kTop, -1)},
        {"negative left", patched(kLeft, -1)},
        {"no rows", patched(kRows, 0)},
        {"no columns", patched(kColumns, 0)},
        {"bottom past the int range", patched(kTop, INT_MAX - 1)},
        {"right past the int range", patched(kLeft, INT_MAX)},
        {"base and rows past the int range", patched(kBaseRow, INT_MAX)},
        {"empty block", patched(kSize, 0)},
        {"block larger than the bytes", patched(kSize, Get32(good, kSize) + 1)},
        {"huge block", patched(kSize, 0x10000000)},
        {"block size with the top bit", patched(kSize, INT_MIN)},
        {"item count past the columns", patched(kBlock, 5)},
        {"negative item count", patched(kBlock, -1)},
        {"huge item count", patched(kBlock, INT_MAX)},
    };
    // Dense: the first record again and again behind a count that says so,
    // each block a run of bytes that is no item.
    std::vector<BYTE> dense;
    Put32(dense, kType, 2);
    Put32(dense, kCount, 4000);
    for (int i = 0; i < 4000; ++i) {
        const size_t at = dense.size();
        for (int32_t v : {0, 0, 1, 1, 8}) Put32(dense, dense.size(), v);
        dense.resize(at + 20 + 8, 0xEE);
    }
    cases.push_back({"dense garbage blocks", dense});

    const UINT cf = DataFormat();
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_nLargestArray = 0;
        const BOOL bRead = ReadImage(reader, c.bytes);
        EXPECT_FALSE(bRead && reader.CanPaste(CRuzaGridItemID(2, 0), FALSE));
        EXPECT_LT(g_nLargestArray.load(), (size_t)(1 << 20)) << "nothing large is allocated for a claim";
        reader.CleanUp();
        ASSERT_TRUE(PutOnClipboard(cf, c.bytes));
        Click(At(2, 0));
        EXPECT_FALSE(Command(kCmdPaste));
        EXPECT_EQ(AllTexts(grid), before);
        EXPECT_EQ(::GetOpenClipboardWindow(), (HWND)NULL);
    }

    // Truncated at every byte: the reader or the check refuses each.
    for (size_t n = 0; n < good.size(); ++n) {
        const std::vector<BYTE> cut(good.begin(), good.begin() + (ptrdiff_t)n);
        EXPECT_FALSE(ReadImage(reader, cut) && reader.CanPaste(CRuzaGridItemID(2, 0), FALSE)) << n << " bytes";
    }
    EXPECT_EQ(AllTexts(grid), before);
}

// An image is refused for its count only when the count is 0: any number of
// ranges is read while bytes follow, and the ranges read before a record
// fails stay until the next clean-up.
TEST_F(GridImageTest, TheReaderTakesAnyCountOfRangesAndKeepsThoseReadBeforeAFailure) {
    // Records of one cell, each block one byte.
    auto image = [](int32_t nCount, int nRecords) {
        std::vector<BYTE> bytes;
        Put32(bytes, kType, 2);
        Put32(bytes, kCount, nCount);
        for (int i = 0; i < nRecords; ++i) {
            for (int32_t v : {0, 0, 1, 1, 1}) Put32(bytes, bytes.size(), v);
            bytes.push_back(0xEE);
        }
        return bytes;
    };
    struct Case {
        const char* name;
        int32_t nCount;
        int nRecords;
        BOOL bRead;
        int nKept;
    } cases[] = {
        {"more ranges than 65,536", 0x10001, 0x10001, TRUE, 0x10001},
        {"a count past the records", 5, 2, FALSE, 2},
        {"a count far past the bytes", INT_MAX, 3, FALSE, 3},
    };
    CRuzaGridSerializeManager reader(&grid);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadImage(reader, image(c.nCount, c.nRecords)), c.bRead);
        EXPECT_EQ(reader.GetRangeCount(), c.nKept);
        reader.CleanUp();
        EXPECT_EQ(reader.GetRangeCount(), 0);
    }
}

// A block whose second item refers back to the first object read: the check
// has deleted that item by then, and a paste has put it into a cell.
TEST_F(GridImageTest, AnItemThatRefersBackToAnEarlierOneIsRefused) {
    gridtest::Text value(_T("twice"));
    CRuzaGridItem item(value.v);
    const std::vector<BYTE> block = gridtest::Store([&](CArchive& ar) {
        ar << (LONG)2;
        ar.WriteObject(&item);
        ar.WriteObject(&item);  // written as a reference to the first
    });
    std::vector<BYTE> image;
    for (int32_t v : {2, 0, 0, 1, 0, 0, 1, 2, (int32_t)block.size()}) Put32(image, image.size(), v);
    image.insert(image.end(), block.begin(), block.end());
    CRuzaGridSerializeManager reader(&grid);
    ASSERT_TRUE(ReadImage(reader, image));
    EXPECT_FALSE(reader.CanPaste(CRuzaGridItemID(1, 1), FALSE));
    // Pasted without the check, the write stops at the reference: the
    // first item stays written, as a failed write leaves what it wrote.
    EXPECT_FALSE(reader.Paste(CRuzaGridItemID(1, 1), FALSE));
    EXPECT_EQ(Label(1, 1), _T("twice"));
    EXPECT_EQ(Label(1, 2), _T("r1c2"));
    EXPECT_NE(Item(1, 1), Item(1, 2)) << "no item is owned by two cells";
    // Through the clipboard the check comes first: nothing is pasted.
    const std::vector<CString> before = AllTexts(grid);
    ASSERT_TRUE(PutOnClipboard(DataFormat(), image));
    Click(At(3, 0));
    EXPECT_FALSE(Command(kCmdPaste));
    EXPECT_EQ(AllTexts(grid), before);
}

TEST_F(GridImageTest, ARowImageIsRefusedByAGridWithFewerColumns) {
    GridPeer::SetWholeRowSel(grid, TRUE);
    GridPeer::GetSerializeManager(grid)->SetClipboardFormatType(1);
    grid.SelectRow(2, FALSE);
    const std::vector<BYTE> image = ImageOfSelection();
    EXPECT_EQ(Get32(image, kType), 1);

    CTransferGrid narrow;
    narrow.InsertColumn(0, _T("a"), 80);
    narrow.InsertColumn(1, _T("b"), 80);
    narrow.AddRow(TextRow(0, 2), FALSE);
    ASSERT_TRUE(narrow.Create(WS_CHILD, CRect(0, 0, 200, 100), &parent, 501));
    CRuzaGridSerializeManager& manager = *GridPeer::GetSerializeManager(narrow);
    manager.SetClipboardFormatType(1);
    ASSERT_TRUE(ReadImage(manager, image));
    EXPECT_FALSE(manager.CanPaste(CRuzaGridItemID(0, 0), FALSE));
    EXPECT_FALSE(manager.Paste(CRuzaGridItemID(0, 0), FALSE));
    EXPECT_EQ(narrow.GetRowCount(), 1);
    narrow.DestroyWindow();
}

// ---------------------------------------------------------------- the clipboard

TEST_F(GridTransferTest, CopyLeavesTextHTMLAndDataOfTheLastRange) {
    SelectCells(1, 1, 2, 2);
    ASSERT_TRUE(Command(kCmdCopy));
    EXPECT_FALSE(GridPeer::IsCutFlag(grid));
    ClipboardForms forms = ReadClipboard(DataFormat());
    ASSERT_TRUE(forms.bText && forms.bHTML && forms.bData);
    EXPECT_EQ(forms.strText, L"r1c1\tr1c2\r\nr2c1\tr2c2");
    EXPECT_NE(forms.strHTML.find("<TD>r2c2</TD>"), std::string::npos);
    EXPECT_EQ(forms.strHTML.find("<TD>r0c0</TD>"), std::string::npos);

    // Two ranges: text and HTML hold the last, the data both.
    CtrlClick(At(4, 3));
    ASSERT_TRUE(Command(kCmdCopy));
    forms = ReadClipboard(DataFormat());
    EXPECT_EQ(forms.strText, L"r4c3");
    ASSERT_GE(forms.data.size(), kBlock);
    EXPECT_EQ(Get32(forms.data, kCount), 2);
}

TEST_F(GridTransferTest, QuotedTextAndEscapedHTML) {
    const struct {
        LPCTSTR value;
        DWORD flags;
        LPCWSTR text;
    } cases[] = {
        {_T("a;b"), 1, L"\"a;b\""},
        {_T("a;b"), 2, L"a;b"},
        {_T("say \"hi\""), 1, L"\"say \"\"hi\"\"\""},
        {_T("two\nlines"), 1, L"\"two\nlines\""},
        {_T("tab\there"), 1, L"tab\there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        gridtest::Text value(c.value);
        Item(0, 0)->SetValue(value.v);
        Click(At(0, 0));
        ASSERT_TRUE(grid.Copy(c.flags));
        EXPECT_EQ(ReadClipboard(DataFormat()).strText, std::wstring(c.text));
    }
    // HTML: the ampersand, the angle brackets and an empty cell, in cells
    // and column names.
    CTransferGrid other;
    other.InsertColumn(0, _T("A&B <x>"), 80);
    other.InsertColumn(1, _T("c"), 80);
    CRuzaGridRow* row = new CRuzaGridRow;
    gridtest::Text t1(_T("x < y & y > z"));
    row->AddItem(new CRuzaGridItem(t1.v));
    gridtest::Text t2(_T(""));
    row->AddItem(new CRuzaGridItem(t2.v));
    other.AddRow(row, FALSE);
    CString strHTML;
    other.ExportRangeToHTML(strHTML, CRuzaGridRange(0, 0, 1, 0), 0);
    EXPECT_EQ(strHTML, CString(_T("<TABLE BORDER=1>\r\n <TR>\r\n  <TH>A&amp;B &lt;x&gt;</TH>\r\n  <TH>c</TH>\r\n"
                                  "</TR>\r\n <TR>\r\n  <TD>x &lt; y &amp; y &gt; z</TD>\r\n  <TD>&nbsp;</TD>\r\n"
                                  " </TR>\r\n</TABLE>\r\n")));
}

// What the exported HTML reads back as is what the grid holds: a cell or a
// column name that already looks like an entity or like markup stays text.
TEST_F(GridTransferTest, ExportedHTMLReadsBackAsTheGridHoldsIt) {
    auto readBack = [](CString text) {
        text.Replace(_T("&lt;"), _T("<"));
        text.Replace(_T("&gt;"), _T(">"));
        text.Replace(_T("&amp;"), _T("&"));
        return text;
    };
    for (LPCTSTR value : {_T("&lt;"), _T("a &amp; b"), _T("<b>bold</b>"), _T("plain")}) {
        SCOPED_TRACE(CStringA(value).GetString());
        CTransferGrid other;
        other.InsertColumn(0, value, 80);
        CRuzaGridRow* row = new CRuzaGridRow;
        gridtest::Text text(value);
        row->AddItem(new CRuzaGridItem(text.v));
        other.AddRow(row, FALSE);
        CString strHTML;
        other.ExportRangeToHTML(strHTML, CRuzaGridRange(0, 0, 0, 0), 0);
        const int nTH = strHTML.Find(_T("<TH>")) + 4, nTD = strHTML.Find(_T("<TD>")) + 4;
        EXPECT_EQ(readBack(strHTML.Mid(nTH, strHTML.Find(_T("</TH>")) - nTH)), CString(value)) << "column name";
        EXPECT_EQ(readBack(strHTML.Mid(nTD, strHTML.Find(_T("</TD>")) - nTD)), CString(value)) << "cell";
    }
}

// The "HTML Format" offsets around fragment lengths where they gain a
// digit: 1,000 and 10,000 bytes.
TEST_F(GridTransferTest, HTMLOffsetsHoldAcrossPowersOfTen) {
    Click(At(0, 0));
    const std::string kStartMarker = "<!--StartFragment -->\r\n";
    for (int nBase : {850, 9850}) {
        for (int n = nBase; n < nBase + 120; ++n) {
            SCOPED_TRACE(n);
            CString strValue(_T('x'), n);
            gridtest::Text value(strValue);
            Item(0, 0)->SetValue(value.v);
            ASSERT_TRUE(grid.Copy(0x10));
            const ClipboardForms forms = ReadClipboard(DataFormat());
            ASSERT_TRUE(forms.bHTML);
            const std::string& block = forms.strHTML;
            auto number = [&](const char* key) {
                const size_t at = block.find(key);
                return at == std::string::npos ? -1L : std::strtol(block.c_str() + at + std::strlen(key), nullptr, 10);
            };
            const long nStartHTML = number("StartHTML:"), nEndHTML = number("EndHTML:");
            const long nStartFragment = number("StartFragment:"), nEndFragment = number("EndFragment:");
            EXPECT_EQ((size_t)nStartHTML, block.find("<HTML>"));
            EXPECT_EQ((size_t)nStartFragment, block.find(kStartMarker) + kStartMarker.size());
            EXPECT_EQ((size_t)nEndFragment, block.find("<!--EndFragment -->"));
            EXPECT_EQ((size_t)nEndHTML, block.size());
            EXPECT_EQ(forms.nHTMLBytes, block.size() + 1) << "one zero byte ends the block";
            EXPECT_EQ(block.substr((size_t)nStartFragment, 16), "<TABLE BORDER=1>");
        }
    }
}

TEST_F(GridTransferTest, PasteGoesToTheCurrentCell) {
    SelectCells(0, 0, 1, 1);
    ASSERT_TRUE(Command(kCmdCopy));
    Click(At(3, 2));
    ASSERT_TRUE(Command(kCmdPaste));
    EXPECT_EQ(Block(3, 2, 4, 3), (std::vector<CString>{_T("r0c0"), _T("r0c1"), _T("r1c0"), _T("r1c1")}));
    EXPECT_EQ(Label(2, 2), _T("r2c2"));
    EXPECT_EQ(Label(5, 3), _T("r5c3"));
    EXPECT_EQ(grid.nReplaceQuestions, 1) << "asked once for the cells it overwrites";
    EXPECT_EQ(gridtest::RangesOf(grid), (std::set<gridtest::RangeTuple>{{2, 3, 3, 4}})) << "the pasted cells are selected";
    EXPECT_EQ(Block(0, 0, 1, 1), (std::vector<CString>{_T("r0c0"), _T("r0c1"), _T("r1c0"), _T("r1c1")}));

    // Refused: too large for the place, declined overwriting, read-only.
    const std::vector<CString> before = AllTexts(grid);
    Click(At(5, 3));
    EXPECT_FALSE(Command(kCmdPaste));
    grid.bAnswer = FALSE;
    Click(At(0, 2));
    EXPECT_FALSE(Command(kCmdPaste));
    grid.bAnswer = TRUE;
    grid.SetReadOnly(TRUE);
    EXPECT_FALSE(grid.IsPasteEnabled());
    EXPECT_FALSE(Command(kCmdPaste));
    EXPECT_EQ(AllTexts(grid), before);
}

TEST_F(GridTransferTest, PasteWithoutACurrentCellGoesToTheFirst) {
    SelectCells(4, 2, 5, 3);
    ASSERT_TRUE(Command(kCmdCopy));
    grid.SetCurSel(CRuzaGridItemID(-1, -1), 0, FALSE);
    ASSERT_TRUE(grid.Paste());
    EXPECT_EQ(Block(0, 0, 1, 1), (std::vector<CString>{_T("r4c2"), _T("r4c3"), _T("r5c2"), _T("r5c3")}));
}

TEST_F(GridTransferTest, CutOfCellsClearsThemWithoutAsking) {
    SelectCells(1, 1, 1, 2);
    ASSERT_TRUE(Command(kCmdCut));
    EXPECT_EQ(Block(1, 1, 1, 2), (std::vector<CString>{_T(""), _T("")}));
    EXPECT_EQ(grid.nClearQuestions, 0);
    EXPECT_EQ(ReadClipboard(DataFormat()).strText, L"r1c1\tr1c2");
    Click(At(4, 0));
    ASSERT_TRUE(Command(kCmdPaste));
    EXPECT_EQ(Block(4, 0, 4, 1), (std::vector<CString>{_T("r1c1"), _T("r1c2")}));
}

TEST_F(GridTransferTest, CutOfRowsRemovesThemAndPasteInsertsThem) {
    grid.bWithRowHeader = TRUE;
    GridPeer::SetWholeRowSel(grid, TRUE);
    GridPeer::GetSerializeManager(grid)->SetClipboardFormatType(1);
    grid.AdjustLayout();
    const int x = GridPeer::GetRowHeaderRect(grid).CenterPoint().x;
    auto rowY = [&](int r) { return grid.GetRow(r)->GetRect().CenterPoint().y; };
    Click(CPoint(x, rowY(1)));
    ShiftClick(CPoint(x, rowY(2)));
    ASSERT_TRUE(Command(kCmdCut));
    ASSERT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(Label(1, 0), _T("r3c0"));
    EXPECT_EQ(Get32(ReadClipboard(DataFormat()).data, kType), 1);

    Click(CPoint(x, rowY(3)));
    ASSERT_TRUE(Command(kCmdPaste));
    ASSERT_EQ(grid.GetRowCount(), 6);
    std::vector<CString> first;
    for (int r = 0; r < 6; ++r) first.push_back(Label(r, 0));
    EXPECT_EQ(first, (std::vector<CString>{_T("r0c0"), _T("r3c0"), _T("r4c0"), _T("r1c0"), _T("r2c0"), _T("r5c0")}));
    EXPECT_EQ(gridtest::RangesOf(grid), (std::set<gridtest::RangeTuple>{{0, 3, 3, 4}})) << "the inserted rows are selected";
}

TEST_F(GridTransferTest, AClipboardThatRefusesDataLeavesNothingOpen) {
    SelectCells(0, 0, 1, 1);
    for (UINT refused : {(UINT)CF_UNICODETEXT, ::RegisterClipboardFormat(_T("HTML Format")), (UINT)DataFormat()}) {
        static UINT s_refused;
        s_refused = refused;
        TavSetClipboardFilter([](UINT format, HANDLE) -> BOOL { return format != s_refused; });
        EXPECT_FALSE(Command(kCmdCopy)) << refused;
        EXPECT_EQ(::GetOpenClipboardWindow(), (HWND)NULL);
        TavSetClipboardFilter(NULL);
    }
    EXPECT_EQ(GridPeer::GetSerializeManager(grid)->GetRangeCount(), 0) << "the prepared data is let go";
}

TEST_F(GridTransferTest, TheQuestionsAreTheGridsOwnStrings) {
    CString strClear, strReplace;
    {
        CRuzaLocalResource scope;
        ASSERT_TRUE(strClear.LoadString(IDS_RUZA_GRID_CONFIRM_CLEAR));
        ASSERT_TRUE(strReplace.LoadString(IDS_RUZA_GRID_CONFIRM_REPLACE));
    }
    EXPECT_EQ(IDS_RUZA_GRID_CONFIRM_CLEAR, 17147);
    EXPECT_EQ(IDS_RUZA_GRID_CONFIRM_REPLACE, 17148);
    EXPECT_NE(strClear.Find(_T("Clear")), -1);
    EXPECT_NE(strReplace.Find(_T("Replace")), -1);
}

TEST_F(GridTransferTest, ExportsWriteVisibleColumnsOnly) {
    grid.GetColumnsInfo().SetColumnVisible(1, FALSE);
    grid.AdjustLayout();
    CString strText;
    grid.ExportRangeToText(strText, CRuzaGridRange(0, 0, 2, 1), 2);
    EXPECT_EQ(strText, CString(_T("r0c0\tr0c2\r\nr1c0\tr1c2")));
    CString strHTML;
    grid.ExportToHTML(strHTML, 0);
    EXPECT_EQ(strHTML.Find(_T("r0c1")), -1);
    EXPECT_NE(strHTML.Find(_T("<TD>r5c3</TD>")), -1);
}

}  // namespace
}  // namespace gridxfer
