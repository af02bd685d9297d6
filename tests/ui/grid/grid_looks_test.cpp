// The grid in every look: its find dialog read back from the screen (where
// the layer's dialogs follow the look, it draws its caption, background and
// buttons as a dialog of the layer does, and its options still work) and
// its group rows' expand boxes.
#include "GridWindowSupport.h"
#include "tests/ui/EveryLook.h"

#include "controls/commdlg.h"
#include "controls/stddlg.h"
#include "ui/controls/RuzaDialog.h"
#include "ui/grid/RuzaGridFindDlg.h"
#include "user/display.h"

#include <functional>
#include <vector>

using namespace gridwnd;

namespace {

// The find dialog as the platform makes it: its size in dialog units,
// its styles and its Cancel button.
constexpr short kFindWidth = 246, kFindHeight = 60;
constexpr DWORD kFindStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | WS_VISIBLE;

// The find dialog opens as a window, as for a person.
int ShowTheDialog(const TAVSTDDIALOG*, TAVSTDANSWER*, void*) { return TAVSD_SHOW; }

struct NamedLook {
    const char* name;
    std::function<void()> use;
};

// The ten looks: the three classic ones and the seven Office styles.
std::vector<NamedLook> TenLooks() {
    std::vector<NamedLook> looks;
    for (int i = 0; i < 3; ++i) {
        CRuntimeClass* look = everylook::kLooks[i].look;
        looks.push_back({everylook::kLooks[i].name, [look] { CRuzaVisualManager::SetDefaultManager(look); }});
    }
    for (const everylook::OfficeStyle& style : everylook::kOfficeStyles)
        looks.push_back({style.name, [&style] { everylook::UseOfficeStyle(style); }});
    return looks;
}

class GridDialogLooks : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousResponder = TavSetStdDialogResponder(&ShowTheDialog, nullptr);
        m_bDialogsInLook = GetGlobalData().dialogsUseVisualManager;
        GetGlobalData().dialogsUseVisualManager = TRUE;  // as an application in an Office look asks
        m_strText = CRuzaGridCtrl::GetLastFindText();
        m_dwDialog = CRuzaGridCtrl::GetLastFindDialogFlags();
        m_dwSearch = CRuzaGridCtrl::GetLastFindSearchFlags();
        CreateIn(m_grid, m_owner);
        AddColumns(m_grid, 1);
        m_grid.AddRow(NumberRow(1), FALSE);
        m_grid.AdjustLayout();
    }
    void TearDown() override {
        if (m_grid.GetFindDlg() != nullptr) m_grid.GetFindDlg()->DestroyWindow();
        CRuzaGridCtrl::SetLastFind(m_strText, m_dwDialog, m_dwSearch);
        GetGlobalData().dialogsUseVisualManager = m_bDialogsInLook;
        CRuzaVisualManager::SetDefaultManager(NULL);
        TavSetStdDialogResponder(m_previousResponder, nullptr);
    }

    // The grid's find dialog, open at a screen point.
    CRuzaGridFindDlg* OpenFind(CPoint at) {
        CRuzaGridCtrl::SetLastFind(_T("r"), FR_DOWN, 0);
        if (!m_grid.ShowFindDialog() || m_grid.GetFindDlg() == nullptr) return nullptr;
        CRuzaGridFindDlg* dialog = m_grid.GetFindDlg();
        dialog->SetWindowPos(NULL, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return dialog;
    }

    TaggedColors m_colors;
    COwnerWnd m_owner;
    CTestGrid m_grid;
    TAVSTDDIALOGPROC m_previousResponder = nullptr;
    BOOL m_bDialogsInLook = FALSE;
    CString m_strText;
    DWORD m_dwDialog = 0, m_dwSearch = 0;
};

// A dialog of the layer in the look with the find dialog's template and a
// Cancel button where the find dialog has its own.
class CReferenceDialog : public CRuzaDialog {
public:
    BOOL Open(CPoint at, const CRect& cancel) {
        EnableVisualManagerStyle(TRUE, TRUE);
        alignas(4) WORD words[32] = {};
        auto* t = reinterpret_cast<DLGTEMPLATE*>(words);
        t->style = kFindStyle;
        t->dwExtendedStyle = WS_EX_DLGMODALFRAME;
        t->cx = kFindWidth;
        t->cy = kFindHeight;
        if (!CreateIndirect(t, NULL)) return FALSE;
        SetWindowText(_T("Find"));
        // A plain window, for the look to take over as it takes the find dialog's.
        HWND button = ::CreateWindowExW(0, L"Button", L"Cancel", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, cancel.left,
                                        cancel.top, cancel.Width(), cancel.Height(), GetSafeHwnd(),
                                        (HMENU)(UINT_PTR)IDCANCEL, NULL, NULL);
        if (button == NULL) return FALSE;
        ::SendMessageW(button, WM_SETFONT, (WPARAM)::SendMessageW(GetSafeHwnd(), WM_GETFONT, 0, 0), FALSE);
        EnableVisualManagerStyle(TRUE, TRUE);
        SetWindowPos(NULL, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
};

// Points of a window, from its top-left corner: on the caption (left, the
// title, the close box), on the client's free background and on Cancel.
std::vector<std::pair<const char*, CPoint>> ProbePoints(CWnd& dialog) {
    CRect window, client, cancel;
    dialog.GetWindowRect(window);
    dialog.GetClientRect(client);
    dialog.ClientToScreen(client);
    dialog.GetDlgItem(IDCANCEL)->GetWindowRect(cancel);
    const int captionMiddle = (client.top - window.top) / 2;
    const CPoint origin = window.TopLeft();
    return {{"caption left", CPoint(8, captionMiddle)},
            {"caption middle", CPoint(window.Width() / 2, captionMiddle)},
            {"caption right", CPoint(window.Width() - 12, captionMiddle)},
            {"background", CPoint(client.left - origin.x + 4, client.bottom - origin.y - 4)},
            {"cancel face", CPoint(cancel.left - origin.x + 4, cancel.CenterPoint().y - origin.y)},
            {"cancel border", CPoint(cancel.left - origin.x, cancel.CenterPoint().y - origin.y)}};
}

}  // namespace

TEST_F(GridDialogLooks, TheFindDialogDrawsAsTheLayersDialogsInEveryLook) {
    for (const NamedLook& look : TenLooks()) {
        SCOPED_TRACE(look.name);
        look.use();
        CRuzaGridFindDlg* find = OpenFind(CPoint(520, 20));
        ASSERT_NE(find, nullptr);
        CRect cancel;
        find->GetDlgItem(IDCANCEL)->GetWindowRect(cancel);
        find->GetDlgItem(IDCANCEL)->GetParent()->ScreenToClient(cancel);
        CReferenceDialog reference;
        ASSERT_TRUE(reference.Open(CPoint(520, 300), cancel));
        // Both inactive, both painted through.
        m_owner.SetActiveWindow();
        for (CWnd* w : {(CWnd*)find, (CWnd*)&reference})
            w->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpQueue();

        CRect findRect, referenceRect;
        find->GetWindowRect(findRect);
        reference.GetWindowRect(referenceRect);
        ASSERT_EQ(findRect.Size(), referenceRect.Size());
        for (const auto& [part, at] : ProbePoints(reference)) {
            EXPECT_EQ(::TavGetScreenPixel(findRect.left + at.x, findRect.top + at.y),
                      ::TavGetScreenPixel(referenceRect.left + at.x, referenceRect.top + at.y))
                << part << " at " << at.x << "," << at.y;
        }
        reference.DestroyWindow();
        find->DestroyWindow();
        PumpQueue();
    }
}

// In a look the dialog's check boxes and radio buttons are the layer's: a
// click still sets the option that the search request carries.
TEST_F(GridDialogLooks, OptionsClickedInTheLookReachTheSearch) {
    everylook::UseOfficeStyle(everylook::kOfficeStyles[0]);
    CRuzaGridFindDlg* find = OpenFind(CPoint(520, 20));
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(find->IsVisualManagerStyle());
    auto click = [&](int id) {
        CWnd* control = find->GetDlgItem(id);
        ASSERT_NE(control, nullptr);
        control->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        control->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        PumpQueue();
    };
    click(chx2);  // match case
    click(rad1);  // up
    click(IDOK);
    ASSERT_NE(m_grid.GetFindDlg(), nullptr);
    const DWORD flags = CRuzaGridCtrl::GetLastFindDialogFlags();
    EXPECT_NE(flags & FR_MATCHCASE, 0u);
    EXPECT_EQ(flags & FR_DOWN, 0u);
    EXPECT_EQ(flags & FR_WHOLEWORD, 0u);
}

// The close box the look draws on the caption closes the dialog, which the
// grid then forgets.
TEST_F(GridDialogLooks, TheLooksCloseBoxClosesTheDialog) {
    everylook::UseOfficeStyle(everylook::kOfficeStyles[0]);
    CRuzaGridFindDlg* find = OpenFind(CPoint(520, 20));
    ASSERT_NE(find, nullptr);
    CRect window, client;
    find->GetWindowRect(window);
    find->GetClientRect(client);
    find->ClientToScreen(client);
    // The close box, at the caption's right end.
    const CPoint box(window.right - 12, (window.top + client.top) / 2);
    const LRESULT hit = find->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(box.x, box.y));
    ASSERT_NE(hit, HTCAPTION);
    find->SendMessage(WM_NCMOUSEMOVE, (WPARAM)hit, MAKELPARAM(box.x, box.y));
    CPoint inClient = box;
    find->ScreenToClient(&inClient);
    find->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inClient.x, inClient.y));
    find->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inClient.x, inClient.y));
    PumpQueue();
    EXPECT_EQ(m_grid.GetFindDlg(), nullptr);
}

// The sign of a group row's expand box stands out from the box's fill in
// every Office style (3:1, as any glyph that carries meaning).
TEST(GridLooks, TheExpandBoxSignReadsOnItsBoxInEveryOfficeStyle) {
    constexpr int kBox = 9;  // the grid's expand box at 96 dpi
    for (const everylook::OfficeStyle& style : everylook::kOfficeStyles) {
        SCOPED_TRACE(style.name);
        CRuzaVisualManager* look = everylook::UseOfficeStyle(style);
        ASSERT_NE(look, nullptr);
        for (const BOOL opened : {TRUE, FALSE}) {
            CDC dc;
            dc.CreateCompatibleDC(NULL);
            CBitmap bitmap;
            MakeSolidBitmap(bitmap, CSize(kBox + 2, kBox + 2), RGB(255, 0, 255));
            CBitmap* old = dc.SelectObject(&bitmap);
            look->OnDrawGridExpandingBox(&dc, CRect(0, 0, kBox, kBox), opened, RGB(0, 0, 0));
            // The sign's middle stroke, and the fill off its strokes on the
            // light and the dark side of the box's gradient.
            const CPoint centre(kBox / 2 + 1, kBox / 2 + 1);
            const COLORREF sign = dc.GetPixel(centre.x - 2, centre.y);
            for (const CSize offset : {CSize(-2, -2), CSize(2, 2)}) {
                const COLORREF fill = dc.GetPixel(centre + offset);
                EXPECT_GE(CRuzaVisualManager::ContrastRatio(sign, fill), 3.0)
                    << (opened ? "minus" : "plus") << std::hex << " sign " << sign << " on " << fill;
            }
            dc.SelectObject(old);
        }
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}
