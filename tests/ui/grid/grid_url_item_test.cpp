// The link item: its two constructors, the hand cursor and Ctrl, the
// address a click opens (through a stand-in desktop opener on PATH), a
// click that belongs to the editor, and its underlined link-coloured text.
#include "GridWindowSupport.h"

#include "ui/grid/RuzaGridURLItem.h"
#include "user/input.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace gridwnd;

namespace {

// A folder holding an "xdg-open" that writes its argument to a file, put
// first on PATH for the life of the object; without a script nothing opens.
class FakeOpener {
public:
    explicit FakeOpener(bool bInstall) {
        char dir[] = "/tmp/gridurlXXXXXX";
        m_dir = mkdtemp(dir);
        m_out = m_dir + "/opened.txt";
        if (bInstall) {
            const std::string script = m_dir + "/xdg-open";
            std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << m_out << "'\n";
            chmod(script.c_str(), 0755);
        }
        const char* path = getenv("PATH");
        m_oldPath = path != nullptr ? path : "";
        setenv("PATH", m_dir.c_str(), 1);
    }
    ~FakeOpener() {
        setenv("PATH", m_oldPath.c_str(), 1);
        unlink(m_out.c_str());
        unlink((m_dir + "/xdg-open").c_str());
        rmdir(m_dir.c_str());
    }
    // What the opener was given; waits a little for the child to write.
    std::string Opened() const {
        for (int i = 0; i < 200; ++i) {
            std::ifstream in(m_out);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!text.empty()) return text;
            usleep(10000);
        }
        return std::string();
    }

private:
    std::string m_dir;
    std::string m_out;
    std::string m_oldPath;
};

class CtrlHeld {
public:
    CtrlHeld() { TavKeyInput(VK_CONTROL, TRUE); }
    ~CtrlHeld() { TavKeyInput(VK_CONTROL, FALSE); }
};

class GridUrlItem : public ::testing::Test {
protected:
    void SetUp() override {
        CreateIn(grid, owner, CRect(0, 0, 400, 200));
        AddColumns(grid, 2, 150);
        CRuzaGridRow* row = new CRuzaGridRow;
        row->AddItem(TextItem(_T("plain")));
        link = new CRuzaGridURLItem(_T("example.org"), CString(), 0);
        row->AddItem(link);
        grid.AddRow(row, FALSE);
        grid.AdjustLayout();
    }
    void TearDown() override { grid.DestroyWindow(); }

    COwnerWnd owner;
    CTestGrid grid;
    CRuzaGridURLItem* link = nullptr;
};

}  // namespace

TEST(GridUrlItemModel, ConstructorsGiveAnEditableStringItem) {
    CRuzaGridURLItem empty;
    EXPECT_EQ(empty.GetValue().vt, VT_BSTR);
    EXPECT_STREQ(empty.GetValue().bstrVal, L"");
    EXPECT_TRUE(empty.IsAllowEdit());
    EXPECT_TRUE(empty.GetURL().IsEmpty());
    // Strings only from now on.
    empty.SetValue(gridtest::I4(3), FALSE);
    EXPECT_EQ(empty.GetValue().vt, VT_BSTR);
    gridtest::Text text(_T("new"));
    empty.SetValue(text.v, FALSE);
    EXPECT_STREQ(empty.GetValue().bstrVal, L"new");

    CRuzaGridURLItem full(_T("shown"), _T("C:\\Out\\FOLDER"), 42);
    EXPECT_STREQ(full.GetValue().bstrVal, L"shown");
    EXPECT_EQ(full.GetURL(), CString(_T("C:\\Out\\FOLDER")));
    EXPECT_EQ(full.GetData(), 42u);
    EXPECT_TRUE(full.IsKindOf(RUNTIME_CLASS(CRuzaGridItem)));
    CObject* made = RUNTIME_CLASS(CRuzaGridURLItem)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CRuzaGridURLItem)));
    delete made;
}

TEST_F(GridUrlItem, AClickOpensTheAddressOrThePrefixedText) {
    {
        FakeOpener opener(true);
        EXPECT_TRUE(link->OnClickValue(WM_LBUTTONDOWN, link->GetItemRect().CenterPoint()));
        EXPECT_EQ(opener.Opened(), "http:\\\\example.org");
    }
    {
        FakeOpener opener(true);
        link->SetURL(_T("https://example.org/a b"));
        EXPECT_TRUE(link->OnClickValue(WM_LBUTTONDOWN, link->GetItemRect().CenterPoint()));
        EXPECT_EQ(opener.Opened(), "https://example.org/a b");
    }
    // Without an opener the shell fails: FALSE, nothing else.
    FakeOpener none(false);
    EXPECT_FALSE(link->OnClickValue(WM_LBUTTONDOWN, link->GetItemRect().CenterPoint()));
}

TEST_F(GridUrlItem, AClickWhileEditingBelongsToTheEditor) {
    FakeOpener opener(true);
    CEdit* edit = new CEdit;
    ASSERT_TRUE(edit->Create(WS_CHILD, link->GetItemRect(), &grid, 600));
    link->SetEditWnd(edit);
    link->SetInPlaceEditing(TRUE);
    EXPECT_TRUE(link->OnClickValue(WM_LBUTTONDOWN, link->GetItemRect().CenterPoint())) << "the editor takes it";
    EXPECT_EQ(opener.Opened(), "") << "the shell was not asked";
    link->OnEndEdit();
    // Other messages go to the base item as well.
    EXPECT_FALSE(link->OnClickValue(WM_LBUTTONUP, link->GetItemRect().CenterPoint()));
}

TEST_F(GridUrlItem, HandCursorAndNoEditWithCtrl) {
    ::SetCursor(NULL);
    link->OnSetCursor();
    EXPECT_NE(::GetCursor(), GetGlobalData().GetHandCursor()) << "an editable link keeps the item's cursor";
    {
        CtrlHeld ctrl;
        EXPECT_TRUE(link->OnSetCursor());
        EXPECT_EQ(::GetCursor(), GetGlobalData().GetHandCursor());
        EXPECT_FALSE(link->OnEdit(NULL));
    }
    grid.SetReadOnly(TRUE);
    ::SetCursor(NULL);
    EXPECT_TRUE(link->OnSetCursor());
    EXPECT_EQ(::GetCursor(), GetGlobalData().GetHandCursor());
}

// The grid's cursor over a link: the link's hand, but not while a drag of
// ranges is over the grid (a read-only grid refuses it: no drop frame).
TEST_F(GridUrlItem, ADragOverTheGridKeepsTheWindowsCursor) {
    grid.SetReadOnly(TRUE);
    CPoint pt = link->GetItemRect().CenterPoint();
    grid.ClientToScreen(&pt);
    ::SetCursorPos(pt.x, pt.y);
    auto cursorShown = [this] {
        ::SetCursor(NULL);
        grid.SendMessage(WM_SETCURSOR, (WPARAM)grid.GetSafeHwnd(), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return ::GetCursor();
    };
    EXPECT_EQ(cursorShown(), GetGlobalData().GetHandCursor());
    COleDataObject data;
    grid.OnDragEnter(&data, 0, link->GetItemRect().CenterPoint());
    EXPECT_NE(cursorShown(), GetGlobalData().GetHandCursor());
    grid.OnDragLeave();
    EXPECT_EQ(cursorShown(), GetGlobalData().GetHandCursor());
}

TEST_F(GridUrlItem, DrawnUnderlinedInTheLinkColourAndCut) {
    TaggedColors colors;
    grid.InitColors();
    link->SetValue(gridtest::Text(_T("a very long address that cannot fit into the cell")).v, FALSE);
    {
        Painted page(grid);
        const CRect r = link->GetItemRect();
        EXPECT_GT(page.Count(r, Tag(COLOR_HOTLIGHT)), 20) << "the underline at least";
        EXPECT_EQ(page.Count(r, Tag(COLOR_WINDOWTEXT)), 0);
    }
    EXPECT_TRUE(link->IsTextClipped());
    // Its own text colour wins over the link colour.
    link->SetTextColor(RGB(0, 0, 255), FALSE);
    Painted page(grid);
    EXPECT_GT(page.Count(link->GetItemRect(), RGB(0, 0, 255)), 20);
    EXPECT_EQ(page.Count(link->GetItemRect(), Tag(COLOR_HOTLIGHT)), 0);
}
