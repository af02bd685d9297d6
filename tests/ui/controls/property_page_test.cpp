// The property page with the layer's property sheet, through a live sheet:
// the page header band (controls moved down, header painted by the sheet),
// activation telling the sheet, dragging the sheet by a page's empty area,
// the white content of a sheet with a top band, the layout area of a page
// beside a side navigation, the active page's background image drawn into
// the page list, and a sheet's saved placement.
#include "ui/controls/RuzaListBox.h"
#include "ui/controls/RuzaPropertyPage.h"

#include "ControlsTestSupport.h"
#include "VisualManagerHarness.h"

#include "registry/registry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/controls/RuzaControlsLayout.h"
#include "ui/frames/RuzaPropertySheet.h"

#include <memory>
#include <vector>

using namespace ctltest;

namespace {

constexpr UINT kEditId = 301;
constexpr UINT kButtonId = 302;

// A page template in memory: no controls; the page makes two in its
// initialisation, before the layer's page sees them.
struct PageTemplate {
    // The array is DWORD-aligned because Windows requires that of a dialog template. DLGTEMPLATE
    // takes 18 of the 64 bytes. The zeros after it read as no menu, the default dialog class and
    // an empty title, and the zeroed item count means no controls.
    alignas(4) WORD words[32] = {};
    PageTemplate() {
        auto* t = reinterpret_cast<DLGTEMPLATE*>(words);
        t->style = WS_CHILD | DS_CONTROL;
        t->cx = 200;
        t->cy = 120;
    }
};

class CTestPage : public CRuzaPropertyPage {
public:
    // PSP_DLGINDIRECT makes the sheet read pResource instead of a resource id. The pointer leads
    // into this object's own m_template, which as a member is already built when this body runs. A
    // page that was copied or moved would still point at the old object's words, so pages stay
    // where they were constructed.
    CTestPage() {
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = reinterpret_cast<const DLGTEMPLATE*>(m_template.words);
    }
    BOOL OnInitDialog() override {
        ::CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, GetSafeHwnd(),
                          (HMENU)(UINT_PTR)kEditId, nullptr, nullptr);
        ::CreateWindowExW(0, L"Button", L"b", WS_CHILD | WS_VISIBLE, 100, 10, 60, 20, GetSafeHwnd(),
                          (HMENU)(UINT_PTR)kButtonId, nullptr, nullptr);
        // The base call comes last because both controls must exist by then. In the header tests
        // they are expected to have been shifted from the y of 10 given above.
        return CRuzaPropertyPage::OnInitDialog();
    }
    // Gives a control's rectangle in the page's client coordinates, so a control created at y = 10
    // reads 10 plus whatever shift the page applied.
    CRect ChildRect(UINT id) {
        CRect rect;
        ::GetWindowRect(::GetDlgItem(GetSafeHwnd(), (int)id), rect);
        ScreenToClient(rect);
        return rect;
    }

private:
    // Must live as long as the page, since m_psp.pResource points into it.
    PageTemplate m_template;
};

// A sheet that records what its pages ask of it.
class CTestSheet : public CRuzaPropertySheet {
    DECLARE_DYNAMIC(CTestSheet)
public:
    CTestSheet() : CRuzaPropertySheet(_T("sheet")) {}
    // Pages in the order of their activation, the latest at the back; the pointers do not own the
    // pages.
    std::vector<CPropertyPage*> activated;
    // Page index and rectangle of each header the sheet was asked to paint.
    std::vector<std::pair<int, CRect>> headers;
    std::vector<LPARAM> captionDrags;  // WM_NCLBUTTONDOWN with HTCAPTION
    void OnActivatePage(CPropertyPage* page) override {
        activated.push_back(page);
        CRuzaPropertySheet::OnActivatePage(page);
    }
    // Records the request and draws nothing, so a header shows up in the list and not as pixels on
    // the canvas.
    void OnDrawPageHeader(CDC*, int page, CRect rect) override { headers.emplace_back(page, rect); }

protected:
    // A press on the caption would start the system's modal move loop, which waits for mouse
    // input. Swallowing the message keeps its lParam, the packed screen position, for the tests to
    // compare.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NCLBUTTONDOWN && wParam == HTCAPTION) {
            captionDrags.push_back(lParam);
            return 0;  // no move loop in the test
        }
        return CRuzaPropertySheet::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNAMIC(CTestSheet, CRuzaPropertySheet)

class PropertyPageTest : public ControlsTest {
protected:
    // The order matters: the sheet holds raw pointers to the pages, so its window and then the
    // object go before the pages are freed. The high contrast flag is global and is reset here
    // too, for a test that an ASSERT ended early.
    void TearDown() override {
        if (sheet != nullptr && sheet->GetSafeHwnd() != NULL) sheet->DestroyWindow();
        sheet.reset();
        pages.clear();
        GetGlobalData().isWhiteHighContrast = FALSE;
        ControlsTest::TearDown();
    }
    // The fixture owns the page and the sheet gets a plain pointer. Because the vector stores
    // unique_ptrs, growing it does not move the pages, and a reference returned earlier stays
    // valid after the next call.
    CTestPage& AddPage() {
        pages.push_back(std::make_unique<CTestPage>());
        sheet->AddPage(pages.back().get());
        return *pages.back();
    }
    // Looks, header heights and pages are set up before this call. A failed ASSERT here leaves
    // this helper alone and not the calling test, so a test that needs the page's window checks
    // for it itself.
    void Open() {
        ASSERT_TRUE(sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0));
        Pump();
    }
    // A sheet that saves its placement and lays out its pages, shown.
    void OpenPlaced(CRuzaPropertySheet& s, CTestPage& page) {
        // Page, saving and layout are all in place before Create, so that creation can already add
        // the sizing frame and apply a stored placement. Sheet and page belong to the caller and
        // must both outlive the window.
        s.AddPage(&page);
        s.GetImpl().SetSavePlacement(TRUE);
        s.GetImpl().EnableLayout(TRUE, NULL, TRUE);
        EXPECT_TRUE(s.Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0));
        Pump();
    }

    // Exists from the start so that a test can configure it before Open. Tests that loop over
    // cases put a fresh sheet here for each case.
    std::unique_ptr<CTestSheet> sheet = std::make_unique<CTestSheet>();
    std::vector<std::unique_ptr<CTestPage>> pages;
};

TEST_F(PropertyPageTest, HeaderBandMovesTheControlsDownOnceAndTheSheetPaintsIt) {
    // shift is how far the controls must have moved, header whether the sheet is asked to paint.
    // The two differ from pageHeader on purpose: a one-pixel header moves nothing, and a 24-pixel
    // header drawn in the sheet's top band leaves the page without a band of its own.
    struct Case {
        const char* name;
        int pageHeader, topBand;
        BOOL inBand;
        int shift;
        BOOL header;
    } cases[] = {
        {"no header", 0, 0, FALSE, 0, FALSE},
        {"a one-pixel separator", 1, 0, FALSE, 0, FALSE},
        {"a header band", 24, 0, FALSE, 24, TRUE},
        {"header drawn in the sheet's top band", 24, 30, TRUE, 0, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous sheet is replaced before the pages are cleared, so no sheet is left
        // pointing at freed pages. Its window is already gone, destroyed at the end of the
        // previous round.
        sheet = std::make_unique<CTestSheet>();
        pages.clear();
        if (c.topBand > 0) sheet->SetLook(CRuzaPropertySheet::PropSheetLook_AeroWizard);
        sheet->SetPageHeaderHeight(c.pageHeader);
        sheet->SetHeaderHeight(c.topBand);
        sheet->SetPageHeaderInHeader(c.inBand);
        CTestPage& page = AddPage();
        Open();
        ASSERT_NE(page.GetSafeHwnd(), (HWND)NULL);
        // For the 24-pixel band the top must read 10 + 24 = 34; a shift applied twice would give
        // 58.
        EXPECT_EQ(page.ChildRect(kEditId).top, 10 + c.shift);
        EXPECT_EQ(page.ChildRect(kButtonId).top, 10 + c.shift);

        // A size change with the same header posts no repaint; the header is
        // painted by the sheet on every erase.
        sheet->headers.clear();
        // Sent directly while the page keeps its size, so the header rectangle stays the same and
        // no repaint may be queued.
        page.SendMessage(WM_SIZE, SIZE_RESTORED, 0);
        MSG msg;
        // The filter admits the single message WM_USER + 1003, the page's delayed header repaint,
        // and PM_NOREMOVE leaves the queue as it was.
        EXPECT_FALSE(::PeekMessage(&msg, page.GetSafeHwnd(), WM_USER + 1003, WM_USER + 1003, PM_NOREMOVE));
        vmtest::ProbeCanvas canvas(400, 300);
        // An erase goes through the sheet at once, so the recorded list can be checked without
        // pumping messages.
        page.SendMessage(WM_ERASEBKGND, (WPARAM)canvas.DC()->GetSafeHdc());
        if (c.header) {
            ASSERT_EQ(sheet->headers.size(), 1u);
            EXPECT_EQ(sheet->headers[0].first, 0);
            EXPECT_EQ(sheet->headers[0].second.Height(), c.pageHeader);
            EXPECT_EQ(page.GetHeaderRect(), sheet->headers[0].second);
        } else {
            EXPECT_TRUE(sheet->headers.empty());
        }
        // A size change that changes the header asks for its repaint later
        // (a one-pixel header is a header too, only never drawn).
        const bool hasHeader = c.pageHeader > 0 && !c.inBand;
        // SetWindowPos delivers WM_SIZE before it returns, so the posted repaint is already
        // waiting when the queue is checked. PM_REMOVE then takes it out, and it is not handled
        // later.
        page.SetWindowPos(NULL, 0, 0, 250, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(::PeekMessage(&msg, page.GetSafeHwnd(), WM_USER + 1003, WM_USER + 1003, PM_REMOVE) != FALSE,
                  hasHeader);
        // The one-pixel separator counts here as well: its rectangle is 250 wide although nothing
        // was painted for it. Without a header of its own the page reports an empty rectangle.
        EXPECT_EQ(page.GetHeaderRect().Width(), hasHeader ? 250 : 0);
        sheet->DestroyWindow();
    }
}

TEST_F(PropertyPageTest, ActivationTellsTheSheetAndOnlyADraggableSheetMovesByThePage) {
    CTestPage& first = AddPage();
    CTestPage& second = AddPage();
    Open();
    // Stops the test before back() is called on an empty vector.
    ASSERT_FALSE(sheet->activated.empty());
    EXPECT_EQ(sheet->activated.back(), &first);
    sheet->SetActivePage(1);
    Pump();
    EXPECT_EQ(sheet->activated.back(), &second);
    EXPECT_TRUE(sheet->IsInitialized());

    // A press on the page's empty area: nothing without client-area dragging.
    const CPoint empty(150, 80);
    // The point (150, 80) is free of controls, since both were created between y = 10 and y = 30.
    Click(second, empty);
    EXPECT_TRUE(sheet->captionDrags.empty());
    sheet->GetImpl().SetDragClientArea(TRUE);
    Click(second, empty);
    ASSERT_EQ(sheet->captionDrags.size(), 1u);
    // WM_NCLBUTTONDOWN carries screen coordinates, while the page received the press in its own
    // client coordinates, so the expected value has to be converted.
    const CPoint screen = ToScreen(second, empty);
    EXPECT_EQ(sheet->captionDrags[0], MAKELPARAM(screen.x, screen.y));

    // A press on the sheet's own top band drags it too; below the band not.
    sheet->captionDrags.clear();
    // The band is 30 high, so y = 40 lies below it and y = 20 inside it. Both presses are sent
    // straight to the sheet, which makes the coordinates the sheet's own whatever window covers
    // that spot.
    sheet->SetHeaderHeight(30);
    sheet->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 40));
    EXPECT_TRUE(sheet->captionDrags.empty());
    sheet->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 20));
    ASSERT_EQ(sheet->captionDrags.size(), 1u);
    const CPoint band = ToScreen(*sheet, CPoint(5, 20));
    EXPECT_EQ(sheet->captionDrags[0], MAKELPARAM(band.x, band.y));
}

TEST_F(PropertyPageTest, TopBandGivesWhiteContentUnlessHighContrast) {
    vmtest::SysColorTags::Apply();
    for (BOOL highContrast : {FALSE, TRUE}) {
        SCOPED_TRACE(highContrast ? "high contrast" : "normal");
        // Set before the sheet and page are built, so that creation already sees the mode under
        // test.
        GetGlobalData().isWhiteHighContrast = highContrast;
        sheet = std::make_unique<CTestSheet>();
        pages.clear();
        sheet->SetHeaderHeight(30);
        CTestPage& page = AddPage();
        Open();
        EXPECT_TRUE(page.HasSheetTopBand());
        // The two answers are opposites: a page with the white background does not draw through
        // the visual manager, and in high contrast it does so again, even though the top band is
        // still there.
        EXPECT_EQ(page.GetImpl().IsWhiteBackground(), !highContrast);
        EXPECT_EQ(page.IsVisualManagerStyle(), highContrast) << "high contrast draws through the look";
        vmtest::ProbeCanvas canvas(400, 300);
        page.SendMessage(WM_ERASEBKGND, (WPARAM)canvas.DC()->GetSafeHdc());
        if (!highContrast)
            EXPECT_EQ(canvas.At(150, 100), RGB(255, 255, 255));
        else
            EXPECT_NE(canvas.At(150, 100), RGB(255, 255, 255));
        sheet->DestroyWindow();
    }
    GetGlobalData().isWhiteHighContrast = FALSE;
    vmtest::SysColorTags::Restore();
}

TEST_F(PropertyPageTest, PageBesideASideNavigationLaysOutBelowItsHeaderAndRightOfTheNavigation) {
    sheet->SetLook(CRuzaPropertySheet::PropSheetLook_Tree, 150);
    sheet->SetPageHeaderHeight(20);
    // The layout is enabled on the sheet before the page is added and created; the page then has
    // to come up with a layout of the same runtime class.
    sheet->GetImpl().EnableLayout(TRUE, NULL, FALSE);
    CTestPage& page = AddPage();
    Open();
    CRuzaControlsLayout* layout = page.GetImpl().GetLayout();
    ASSERT_NE(layout, nullptr) << "a page of a resizable sheet gets a layout of its kind";
    EXPECT_EQ(layout->GetRuntimeClass(), sheet->GetImpl().GetLayout()->GetRuntimeClass());
    EXPECT_TRUE(page.GetImpl().GetSizeGripRect().IsRectEmpty()) << "pages have no grip";
    // A minimum of 0 x 0 keeps a minimum size from enlarging the area measured next.
    layout->SetMinSize(CSize(0, 0));
    CRect client, area;
    page.GetClientRect(client);
    layout->GetHostWndRect(area);
    // The area keeps its origin at (0, 0) and shrinks in size alone: the width by the 150 of the
    // navigation, the height by 40, twice the header height of 20.
    EXPECT_EQ(area, CRect(0, 0, client.Width() - 150, client.Height() - 40));
}

TEST_F(PropertyPageTest, PageListDrawsTheActivePagesBackgroundImage) {
    vmtest::SysColorTags::Apply();
    CRuzaToolBarImages image;
    image.SetImageSize(CSize(16, 16));
    {
        HBITMAP red = ::CreateBitmap(16, 16, 1, 32, nullptr);
        CDC mem;
        mem.CreateCompatibleDC(nullptr);
        // The old bitmap is remembered because the red one must be out of the DC before it is
        // handed to AddImage and deleted; GDI does not let a bitmap be used freely while a DC
        // holds it.
        HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), red);
        mem.FillSolidRect(0, 0, 16, 16, RGB(240, 10, 10));
        ::SelectObject(mem.GetSafeHdc(), old);
        ASSERT_GE(image.AddImage(red), 0);
        ::DeleteObject(red);
    }
    CTestPage& page = AddPage();
    Open();
    // The page list, as the sheet's list look places it: a child of the
    // sheet to the left of the page.
    CRuzaListBox list;
    list.m_bPropertySheetNavigator = TRUE;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 60, 100),
                            sheet.get(), 103));
    list.SendMessage(RUZA_ONSETCONTROBACKSTAGEMMODE, 0, 0);
    // The image lies where the list is, in page coordinates.
    CRect onPage(0, 0, 16, 16);
    ::MapWindowPoints(list.GetSafeHwnd(), page.GetSafeHwnd(), reinterpret_cast<POINT*>(&onPage), 2);

    vmtest::ProbeCanvas canvas(60, 100);
    list.DoPaint(canvas.DC());
    // The baseline: without this check, red that came from elsewhere would pass for the page's
    // image.
    EXPECT_NE(canvas.At(8, 8), RGB(240, 10, 10)) << "no image on the page yet";

    // onPage is the list's top left 16 x 16 square expressed in page coordinates. Mapped back into
    // the list, pixel (8, 8) is in its middle and (30, 60) well outside it.
    page.SetBackgroundImage(&image, onPage);
    canvas.Clear();
    list.DoPaint(canvas.DC());
    EXPECT_EQ(canvas.At(8, 8), RGB(240, 10, 10));
    EXPECT_NE(canvas.At(30, 60), RGB(240, 10, 10)) << "only where the image is";
    // The list is a local whose parent sheet lives on until TearDown, so its window is destroyed
    // while the object still exists.
    list.DestroyWindow();
    vmtest::SysColorTags::Restore();
}


// A sheet class of the application's own keeps its placement under its name.
class CPlacedSheet : public CTestSheet {
    // The runtime class supplies the name under which the placement is stored: the test opens the
    // key RuzaDialog-CPlacedSheet.
    DECLARE_DYNAMIC(CPlacedSheet)
};
IMPLEMENT_DYNAMIC(CPlacedSheet, CTestSheet)

TEST_F(PropertyPageTest, SheetOfItsOwnClassKeepsItsPlacementAndIsResizable) {
    // The in-memory store keeps the placements of this test out of the real registry, and it is
    // set again at the end so that later tests do not find them.
    TavRegistrySetStore(":memory:");
    {
        CPlacedSheet first;
        CTestPage page;
        OpenPlaced(first, page);
        // OpenPlaced passes no WS_THICKFRAME, so the style can only have been added on the way to
        // the window.
        EXPECT_TRUE(first.GetStyle() & WS_THICKFRAME) << "a sheet with a layout gets a sizing frame";
        CRect window;
        first.GetWindowRect(window);
        EXPECT_EQ(first.GetImpl().GetMinTrackSize(), window.Size()) << "never smaller than at its start";
        first.SetWindowPos(NULL, 0, 0, window.Width() + 40, window.Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
        Pump();
        EXPECT_FALSE(first.GetImpl().GetSizeGripRect().IsRectEmpty());
        // SWP_NOSIZE makes the two zeros meaningless; the sheet just moves to (210, 160), the
        // position looked for below.
        first.SetWindowPos(NULL, 210, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        first.DestroyWindow();
    }
    CString key;
    {
        // The registry object comes out of the holder by reference, so the holder has to stay in
        // scope while reg is used.
        CRuzaRegistryHolder holder;
        CRuzaRegistry& reg = holder.Create(FALSE, TRUE);
        ASSERT_TRUE(reg.Open(_T("RuzaDialog-CPlacedSheet")));
        CRect stored;
        ASSERT_TRUE(reg.ReadRect(_T("WindowRect"), stored));
        EXPECT_EQ(stored.TopLeft(), CPoint(210, 160));
    }
    {
        // A second object of the same class stands for the next run of the program: it shares
        // nothing with the first but the stored placement.
        CPlacedSheet again;
        CTestPage page;
        OpenPlaced(again, page);
        EXPECT_TRUE(again.GetImpl().IsPlacementRestored());
        CRect now;
        again.GetWindowRect(now);
        EXPECT_EQ(now.TopLeft(), CPoint(210, 160));
        again.DestroyWindow();
    }
    {
        // The layer's own sheet class names no placement.
        CRuzaPropertySheet plain(_T("plain"));
        CTestPage page;
        OpenPlaced(plain, page);
        // The refusal is checked twice: no key name is given out, and after the window is gone no
        // key of that name can be opened.
        EXPECT_FALSE(plain.GetImpl().GetPlacementStorageKey(NULL, key));
        plain.DestroyWindow();
        CRuzaRegistryHolder holder;
        EXPECT_FALSE(holder.Create(FALSE, TRUE).Open(_T("RuzaDialog-CRuzaPropertySheet")));
    }
    TavRegistrySetStore(":memory:");
}

// A sheet that places itself its own way, here by refusing.
class CRefusingSheet : public CTestSheet {
    DECLARE_DYNAMIC(CRefusingSheet)
public:
    int placements = 0;
    // Does not call the base class, so the window stays where creation put it.
    BOOL SetWindowPlacementEx(WINDOWPLACEMENT&) override {
        ++placements;
        return FALSE;
    }
};
IMPLEMENT_DYNAMIC(CRefusingSheet, CTestSheet)

TEST_F(PropertyPageTest, StoredPlacementGoesThroughTheSheetsOwnPlacing) {
    TavRegistrySetStore(":memory:");
    {
        CRefusingSheet first;
        CTestPage page;
        OpenPlaced(first, page);
        // The hook must run for a stored placement alone. With an empty store it is not called, so
        // the count of 1 further down belongs entirely to the second sheet.
        EXPECT_EQ(first.placements, 0) << "nothing stored yet";
        first.SetWindowPos(NULL, 210, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        first.DestroyWindow();
    }
    {
        CRefusingSheet again;
        CTestPage page;
        OpenPlaced(again, page);
        EXPECT_EQ(again.placements, 1);
        EXPECT_FALSE(again.GetImpl().IsPlacementRestored()) << "the sheet's answer, not a fixed TRUE";
        CRect now;
        again.GetWindowRect(now);
        // The hook was handed the stored placement and refused it, so the sheet must not turn up
        // at (210, 160) by another route.
        EXPECT_NE(now.TopLeft(), CPoint(210, 160));
        again.DestroyWindow();
    }
    TavRegistrySetStore(":memory:");
}


}  // namespace
