// The layer's print preview in a frame of the layer: its toolbar over the
// preview dialog bar (buttons, toggle pictures, layout, dock manager), the
// ribbon's preview mode instead of it, the page text and the frame's bars
// hidden for the preview and back.
#include "../controls/ControlsTestSupport.h"

#include "afx/preview.h"
#include "res/ruza_preview.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/frames/RuzaMDITabOptions.h"
#include "ui/frames/RuzaMainClientAreaWnd.h"
#include "ui/frames/RuzaPrintPreviewView.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The view whose printing is previewed. It draws nothing, so the pages are blank, and it reports
// ten pages, which the page-text test needs: "Pages 9-10" asks for the last pair that exists.
class CRuzaPreviewDocView : public CView {
public:
    UINT nPages = 10;
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        // The page count goes into pInfo before DoPreparePrinting, so the print setup already
        // finds the full range.
        pInfo->SetMaxPage(nPages);
        return DoPreparePrinting(pInfo);
    }
};

// Records the message-line texts and the layouts.
class CRuzaPreviewFrameProbe : public CRuzaFrameWnd {
public:
    std::vector<CString> messages;
    // Counts calls of RecalcLayout, including those made while the fixture is being set up. A test
    // therefore compares it with a value taken earlier and never with a fixed number.
    int layouts = 0;
    std::vector<WPARAM> previewPosts;
    void RecalcLayout(BOOL notify = TRUE) override {
        ++layouts;
        CRuzaFrameWnd::RecalcLayout(notify);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // This message carries either a string id in wParam or a text pointer in lParam. Only the
        // pointer form is recorded, and the text is copied because the pointer need not outlive
        // the message.
        if (message == WM_SETMESSAGESTRING && wParam == 0 && lParam != 0) messages.push_back((LPCTSTR)lParam);
        // Keeps the wParam of each notice in order of arrival, so a test can check both the values
        // and their sequence. The base class still handles the message afterwards.
        if (message == RUZA_POSTSETPREVIEWFRAME) previewPosts.push_back(wParam);
        return CRuzaFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// Stands in for a menu item or control during a command update. It belongs to no menu and no
// window, so both overrides must keep the base class from reaching for one.
struct RuzaPreviewToggleProbe : CCmdUI {
    CString text;
    void SetText(LPCTSTR t) override { text = t; }
    // Setting the flag is the part of the base behaviour that DoUpdate may look at; the requested
    // state itself is dropped.
    void Enable(BOOL) override { m_bEnableChanged = TRUE; }
};

// Gives each test a visible frame with one docked toolbar and an active view, ready to be
// previewed. Most tests call Start and then drive the preview by messages, as the user's clicks
// would.
class RuzaPrintPreviewTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ctltest::ControlsTest::SetUp();
        // The frame and the view are created with new and never deleted here: MFC frames and views
        // delete themselves when their windows are destroyed. The toolbar is a plain member and
        // must not be deleted that way.
        frame = new CRuzaPreviewFrameProbe;
        ASSERT_TRUE(frame->Create(NULL, _T("preview"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
        hFrame = frame->GetSafeHwnd();
        frame->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7001));
        bar.EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(&bar);
        view = new CRuzaPreviewDocView;
        // The small rectangle does not matter. The id marks the view as the frame's main pane, and
        // RecalcLayout below gives it the space the bars leave.
        ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST));
        frame->SetActiveView(view);
        frame->RecalcLayout();
    }
    void TearDown() override {
        // The saved handle is tested rather than the pointer, because a test may already have
        // destroyed the frame, and the object is gone along with its window.
        if (::IsWindow(hFrame)) frame->DestroyWindow();
        ctltest::ControlsTest::TearDown();
    }
    // Starts the preview with the default dialog bar. Returns NULL both when the start fails and
    // when the view that became active is of another class, so callers assert on the result before
    // using it.
    CRuzaPrintPreviewView* Start() {
        if (!AfxDoPrintPreview(view, RUNTIME_CLASS(CRuzaPrintPreviewView), &state)) return NULL;
        return DYNAMIC_DOWNCAST(CRuzaPrintPreviewView, frame->GetActiveView());
    }
    // Sends the page-count command's update through the preview, as the frame does for its bars
    // when idle. Returns the caption the handler set, or an empty string if it set none.
    static CString UpdateToggle(CRuzaPrintPreviewView* preview) {
        RuzaPreviewToggleProbe probe;
        probe.m_nID = AFX_ID_PREVIEW_NUMPAGE;
        probe.DoUpdate(preview, FALSE);
        return probe.text;
    }
    // The cast only satisfies the signature of Find, which compares addresses and does not touch
    // the object.
    static bool Listed(const CObList& list, const CObject* item) { return list.Find(const_cast<CObject*>(item)) != NULL; }

    CRuzaPreviewFrameProbe* frame = NULL;
    // Kept apart from the pointer so that the window can still be checked after the frame object
    // has deleted itself.
    HWND hFrame = NULL;
    CRuzaToolBar bar;
    CRuzaPreviewDocView* view = NULL;
    // A member and not a local of Start, because the running preview goes on using it until it
    // closes.
    CPrintPreviewState state;
};

TEST_F(RuzaPrintPreviewTest, ToolbarCoversTheDialogBarWithSevenButtons) {
    CRuzaPrintPreviewView* preview = Start();
    ASSERT_NE(preview, nullptr);
    CRuzaPrintPreviewToolBar& toolbar = preview->GetToolBar();
    ASSERT_TRUE(::IsWindow(toolbar.GetSafeHwnd()));
    ASSERT_NE(preview->m_pToolBar, nullptr);
    EXPECT_EQ(toolbar.GetParent(), preview->m_pToolBar);
    EXPECT_EQ(toolbar.GetOwner(), preview);
    // The holder of the two-pages picture is gone; its picture is kept.
    EXPECT_EQ(toolbar.CommandToIndex(0x423F), -1);
    // The expected order from left to right. Positions 0, 3 and 6 are the print, toggle and close
    // buttons that the checks below look at one by one.
    const UINT order[] = {0xE304, 0xE302, 0xE303, 0xE301, 0xE305, 0xE306, 0xE300};
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(toolbar.GetButton(i), nullptr) << i;
        EXPECT_EQ(toolbar.GetButton(i)->m_nID, order[i]) << i;
    }
    // Together with the loop above this fixes the count: index 6 exists and index 7 does not.
    EXPECT_EQ(toolbar.GetButton(7), nullptr);
    EXPECT_EQ(preview->GetToggleIndex(), 3);
    // The second picture has to exist and differ from the first, or the toggle could not show a
    // change of mode.
    EXPECT_GE(preview->GetAlternateToggleImage(), 0);
    EXPECT_NE(preview->GetAlternateToggleImage(), preview->GetToggleImage());
    CRuzaToolbarButton* print = toolbar.GetButton(0);
    CRuzaToolbarButton* close = toolbar.GetButton(6);
    // Print carries a picture and a label, while close has a label only.
    EXPECT_TRUE(print->m_bText && print->m_bImage);
    EXPECT_TRUE(close->m_bText);
    EXPECT_FALSE(close->m_bImage);
    EXPECT_EQ(print->GetText(), _T("&Print"));
    EXPECT_EQ(close->GetText(), _T("&Close"));
    // In the dock manager at the head, never in the bars menu, no menu on a
    // right click.
    ASSERT_FALSE(frame->GetDockManager()->GetControlBars().IsEmpty());
    EXPECT_EQ(frame->GetDockManager()->GetControlBars().GetHead(), &toolbar);
    EXPECT_FALSE(toolbar.IsListedInBarsMenu());
    CRect rect;
    toolbar.GetWindowRect(rect);
    // The message takes screen coordinates, so the point is taken from the window rectangle, two
    // pixels in from the toolbar's corner.
    toolbar.SendMessage(WM_CONTEXTMENU, (WPARAM)toolbar.GetSafeHwnd(), MAKELPARAM(rect.left + 2, rect.top + 2));
    EXPECT_EQ(CRuzaPopupMenu::GetActiveMenu(), nullptr);
}

// The preview's dialog bar from its template: the template's size until
// the layer's toolbar covers it, then the toolbar's.
TEST_F(RuzaPrintPreviewTest, TheDialogBarTakesItsTemplatesSizeAndTheToolbarCoversIt) {
    struct Case {
        const char* what;
        CRuntimeClass* previewClass;
    } cases[] = {
        {"the platform's preview", RUNTIME_CLASS(CPreviewView)},
        {"the layer's preview", RUNTIME_CLASS(CRuzaPrintPreviewView)},
    };
    // Both passes share the same state object and source view, so each one has to close its
    // preview before the next begins.
    for (const Case& c : cases) {
        ASSERT_TRUE(AfxDoPrintPreview(IDD_RUZA_PREVIEW_BAR, view, c.previewClass, &state)) << c.what;
        auto* preview = DYNAMIC_DOWNCAST(CPreviewView, frame->GetActiveView());
        ASSERT_NE(preview, nullptr) << c.what;
        CDialogBar* dialogBar = preview->m_pToolBar;
        ASSERT_NE(dialogBar, nullptr) << c.what;
        CRect barRect;
        dialogBar->GetWindowRect(barRect);
        // The cast gives NULL for the platform's own preview, which sends that case to the branch
        // that expects the plain template size.
        if (auto* layer = DYNAMIC_DOWNCAST(CRuzaPrintPreviewView, preview)) {
            CRect toolbarRect;
            layer->GetToolBar().GetWindowRect(toolbarRect);
            EXPECT_EQ(barRect, toolbarRect) << c.what;
            // The frame's layout asks the dialog bar for its default size, so that size must
            // follow the toolbar or the preview would start at the wrong height.
            EXPECT_EQ(dialogBar->m_sizeDefault.cy, toolbarRect.Height()) << c.what;
        } else {
            // The template's dialog units at the dialog font.
            CRect units(0, 0, 324, 16);
            ::MapDialogRect(dialogBar->GetSafeHwnd(), &units);
            // Dialog units are quarters of the font's average width and eighths of its height.
            // With base units of 6 by 13, for example, 324 by 16 becomes 486 by 26 pixels. On the
            // screen only the height is compared, because the layout decides the width.
            EXPECT_EQ(dialogBar->m_sizeDefault, units.Size()) << c.what;
            EXPECT_EQ(barRect.Height(), units.Height()) << c.what;
        }
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        ctltest::Pump();
        EXPECT_EQ(frame->GetActiveView(), view) << c.what;
    }
}

// A start that fails must leave no trace: the state inactive, the dock manager out of preview
// mode, the docked bar and the view still shown, and no preview bar left among the frame's
// children.
TEST_F(RuzaPrintPreviewTest, AMissingDialogBarTemplateStartsNoPreview) {
    const UINT missing = 0x7EEE;
    EXPECT_FALSE(AfxDoPrintPreview(missing, view, RUNTIME_CLASS(CRuzaPrintPreviewView), &state));
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_FALSE(state.bActive);
    EXPECT_FALSE(frame->GetDockManager()->IsPrintPreviewMode());
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_EQ(frame->GetDlgItem(AFX_IDW_PREVIEW_BAR), nullptr);
}

TEST_F(RuzaPrintPreviewTest, FramesBarsHideForThePreviewAndComeBack) {
    CRuzaPrintPreviewView* preview = Start();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(frame->GetDockManager()->IsPrintPreviewMode());
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_FALSE(view->IsWindowVisible());
    // Taken while the preview is alive. After the close it serves only as an address to search
    // for, since the object may be gone by then.
    CRuzaPrintPreviewToolBar* toolbar = &preview->GetToolBar();
    // Closing the frame ends the preview only.
    frame->SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(hFrame));
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_FALSE(frame->GetDockManager()->IsPrintPreviewMode());
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_FALSE(Listed(frame->GetDockManager()->GetControlBars(), toolbar)) << "the toolbar left with its window";
}

TEST_F(RuzaPrintPreviewTest, ToggleShowsThePictureOfTheOtherMode) {
    CRuzaPrintPreviewView* preview = Start();
    ASSERT_NE(preview, nullptr);
    CRuzaToolbarButton* toggle = preview->GetToolBar().GetButton(preview->GetToggleIndex());
    ASSERT_NE(toggle, nullptr);
    struct Case {
        UINT pages;
        const wchar_t* text;
        // True where the second picture is expected, which is while one page is shown: picture and
        // caption offer the mode a click would lead to.
        bool alternate;
    } cases[] = {{1, L"&Two Page", true}, {2, L"&One Page", false}, {1, L"&Two Page", true}};
    for (const Case& c : cases) {
        // The command flips between one and two pages, so it is sent only when the mode differs.
        // The first case sends nothing because the preview starts with one page; the other two
        // send it once each.
        if (preview->m_nPages != c.pages) preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
        ASSERT_EQ(preview->m_nPages, c.pages);
        // The update runs before the picture is read, so caption and picture are checked for the
        // same mode.
        EXPECT_EQ(UpdateToggle(preview), CString(c.text)) << c.pages;
        EXPECT_EQ(toggle->GetImage(),
                  c.alternate ? preview->GetAlternateToggleImage() : preview->GetToggleImage())
            << c.pages;
    }
}

TEST_F(RuzaPrintPreviewTest, PageTextGoesToTheMessageLine) {
    CRuzaPrintPreviewView* preview = Start();
    ASSERT_NE(preview, nullptr);
    struct Case {
        UINT page, pages;
        // With two pages shown the text names the current page and the one after it: page 3 gives
        // "Pages 3-4".
        const wchar_t* text;
    } cases[] = {{7, 1, L"Page 7"}, {3, 2, L"Pages 3-4"}, {9, 2, L"Pages 9-10"}};
    for (const Case& c : cases) {
        frame->messages.clear();
        // The field is set directly, without the command, so the texts recorded can come only from
        // SetCurrentPage.
        preview->m_nPages = c.pages;
        preview->SetCurrentPage(c.page);
        // Exactly one text per page change; a second one would mean the message line is set twice.
        ASSERT_EQ(frame->messages.size(), 1u) << c.text;
        EXPECT_EQ(frame->messages[0], CString(c.text));
    }
    // A page description without the needed part shows nothing.
    preview->m_pPreviewInfo->m_strPageDesc = _T("Page %u");
    frame->messages.clear();
    preview->m_nPages = 2;
    preview->SetCurrentPage(3);
    EXPECT_TRUE(frame->messages.empty());
    // With no description even the single-page mode lacks its format.
    preview->m_pPreviewInfo->m_strPageDesc.Empty();
    preview->m_nPages = 1;
    preview->SetCurrentPage(3);
    EXPECT_TRUE(frame->messages.empty());
}

TEST_F(RuzaPrintPreviewTest, ToolbarStretchesToTheFrameAndRelaysOutOnlyOnChange) {
    CRuzaPrintPreviewView* preview = Start();
    ASSERT_NE(preview, nullptr);
    CRuzaPrintPreviewToolBar& toolbar = preview->GetToolBar();
    // The conditions that must hold after every layout: the toolbar is as wide as the frame's
    // client area, the dialog bar has the very same rectangle, and the preview begins at or below
    // their lower edge with some height left.
    auto check = [&](const char* when) {
        CRect client, tb, dlg, pv;
        frame->GetClientRect(client);
        toolbar.GetWindowRect(tb);
        preview->m_pToolBar->GetWindowRect(dlg);
        preview->GetWindowRect(pv);
        EXPECT_EQ(tb.Width(), client.Width()) << when;
        EXPECT_EQ(dlg, tb) << when;
        EXPECT_EQ(preview->m_pToolBar->m_sizeDefault.cy, tb.Height()) << when;
        EXPECT_GE(pv.top, tb.bottom) << when;
        EXPECT_GT(pv.Height(), 0) << when;
    };
    check("start");
    // The window grows from 600 by 400 to 800 by 450. Its position is kept, so the two zeros are
    // ignored.
    frame->SetWindowPos(NULL, 0, 0, 800, 450, SWP_NOMOVE | SWP_NOZORDER);
    check("wider");
    CRect client;
    preview->GetClientRect(client);
    const int before = frame->layouts;
    // Repeats the size the preview already has. A layout can itself resize the preview and so
    // bring on this message, and laying out again without a change could go round in circles.
    preview->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    EXPECT_EQ(frame->layouts, before) << "same toolbar size: no new layout";
}

TEST_F(RuzaPrintPreviewTest, LowColourOrHighContrastLoadsTheSixteenColourPictures) {
    CRuzaSystemData& data = GetGlobalData();
    // The display data is global and shared with other tests, so the real values are saved before
    // the cases change them.
    const int bits = data.bitsPerPixel;
    const BOOL black = data.isBlackHighContrast, white = data.isWhiteHighContrast;
    struct Case {
        int bits;
        BOOL black, white;
        // True only for the first case: 32 bits and no high contrast. Either kind of high contrast
        // calls for the small set even on a 32-bit display.
        bool high;
    } cases[] = {{32, FALSE, FALSE, true}, {8, FALSE, FALSE, false}, {32, TRUE, FALSE, false},
                 {32, FALSE, TRUE, false}};
    for (const Case& c : cases) {
        data.bitsPerPixel = c.bits;
        data.isBlackHighContrast = c.black;
        data.isWhiteHighContrast = c.white;
        CRuzaPrintPreviewView* preview = Start();
        // The real values return as soon as Start is done, before any assertion can leave the
        // test. The pictures are chosen during the start, so the checks below still see the
        // effect.
        data.bitsPerPixel = bits;
        data.isBlackHighContrast = black;
        data.isWhiteHighContrast = white;
        ASSERT_NE(preview, nullptr);
        // Sixteen colours take 4 bits per pixel, so anything above 4 means the richer pictures
        // were loaded.
        EXPECT_EQ(preview->GetToolBar().GetImagesBitsPerPixel() > 4, c.high) << c.bits << c.black << c.white;
        // Still a working toolbar with its seven buttons.
        EXPECT_NE(preview->GetToolBar().GetButton(6), nullptr);
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    }
}

// Fills every bar with its tag colour, which no picture holds.
constexpr COLORREF kPreviewBarBack = RGB(40, 200, 90);
// The tag colour makes the bar's own back recognisable in screen pixels. The class is dynamically
// creatable because the manager is installed by its runtime class and not as an object.
class CPreviewBarBackLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CPreviewBarBackLook)
public:
    void OnFillBarBackground(CDC* pDC, CRuzaBaseControlBar*, CRect rectClient, CRect, BOOL) override {
        pDC->FillSolidRect(rectClient, kPreviewBarBack);
    }
};
IMPLEMENT_DYNCREATE(CPreviewBarBackLook, CRuzaVisualManager)

// The pictures' grey back is theirs only: round each picture the bar's own
// back shows, in both colour depths, not a box of the button face.
TEST_F(RuzaPrintPreviewTest, PicturesShowTheBarsBackRoundThem) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CPreviewBarBackLook));
    CRuzaSystemData& data = GetGlobalData();
    const int bits = data.bitsPerPixel;
    // The two depths select the two picture sets, so both are checked for a grey box.
    for (const int depth : {32, 8}) {
        SCOPED_TRACE(depth);
        data.bitsPerPixel = depth;
        CRuzaPrintPreviewView* preview = Start();
        data.bitsPerPixel = bits;
        ASSERT_NE(preview, nullptr);
        CRuzaPrintPreviewToolBar& toolbar = preview->GetToolBar();
        // RDW_UPDATENOW paints before the call returns, so the pixels read below are current.
        toolbar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        // Next page, previous page and the zooms: pictures without a label.
        for (const int index : {1, 2, 4, 5}) {
            // Button rectangles are relative to the toolbar, while the pixels are read in screen
            // coordinates.
            CRect button = toolbar.GetButton(index)->GetRect();
            toolbar.ClientToScreen(button);
            int face = 0, back = 0;
            for (int y = button.top; y < button.bottom; ++y) {
                for (int x = button.left; x < button.right; ++x) {
                    const COLORREF pixel = TavGetScreenPixel(x, y);
                    // Each comparison adds 0 or 1, so a single pass counts both colours.
                    face += pixel == data.colorButtonFace;
                    back += pixel == kPreviewBarBack;
                }
            }
            EXPECT_EQ(face, 0) << index;
            // The back has to cover more than half of the button: of a 20 by 20 button's 400
            // pixels, at least 201.
            EXPECT_GT(back, button.Width() * button.Height() / 2) << index;
        }
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    }
    // Takes the test look out again, so later tests do not paint with its tag colour.
    CRuzaVisualManager::SetDefaultManager(NULL);
}

// Fills the workspace with its tag colour and says it did.
constexpr COLORREF kPreviewWorkspace = RGB(200, 30, 30);
// The test has no pointer to the look, which is installed by its class, so the rectangle it was
// given comes back through this global. Each erase overwrites it.
CRect g_previewWorkspaceRect;
class CPreviewWorkspaceLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CPreviewWorkspaceLook)
public:
    BOOL OnEraseWorkspaceArea(CDC* pDC, CRect rect, CWnd*) override {
        g_previewWorkspaceRect = rect;
        pDC->FillSolidRect(rect, kPreviewWorkspace);
        // TRUE tells the caller that the area is already filled, so that it need not paint a
        // background of its own.
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(CPreviewWorkspaceLook, CRuzaVisualManager)

// The look erases the preview's whole client area round the pages.
TEST_F(RuzaPrintPreviewTest, TheLookErasesTheBackground) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CPreviewWorkspaceLook));
    CRuzaPrintPreviewView* preview = Start();
    ASSERT_NE(preview, nullptr);
    CClientDC dc(preview);
    // Emptied after the start, which may already have erased the view, so the value checked below
    // comes from the message sent here.
    g_previewWorkspaceRect.SetRectEmpty();
    EXPECT_TRUE(preview->SendMessage(WM_ERASEBKGND, (WPARAM)dc.GetSafeHdc()));
    CRect client;
    preview->GetClientRect(client);
    EXPECT_EQ(g_previewWorkspaceRect, client);
    preview->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // Two pixels in from the lower left corner, where background and no page is expected.
    CPoint corner(client.left + 2, client.bottom - 2);
    preview->ClientToScreen(&corner);
    EXPECT_EQ(TavGetScreenPixel(corner.x, corner.y), kPreviewWorkspace);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    CRuzaVisualManager::SetDefaultManager(NULL);
}

TEST_F(RuzaPrintPreviewTest, FrameDestroyedMidPreview) {
    ASSERT_NE(Start(), nullptr);
    // Destroyed directly, because WM_CLOSE would end only the preview. TearDown then finds the
    // window gone and leaves the pointer alone.
    frame->DestroyWindow();
    EXPECT_FALSE(::IsWindow(hFrame));
}

// ---------------------------------------------------------------- the ribbon instead of the toolbar

class RuzaPrintPreviewRibbonTest : public RuzaPrintPreviewTest {
protected:
    void SetUp() override {
        RuzaPrintPreviewTest::SetUp();
        ribbon.AddCategory(new CRuzaRibbonCategory(&ribbon, L"Home"));
        ribbon.SetActiveCategory(ribbon.GetCategory(0));
        // Built without a bar, unlike the category above; SetPrintPreviewCategory below attaches
        // it to the ribbon.
        auto* category = new CRuzaRibbonCategory(NULL, L"Print Preview");
        auto* panel = new CRuzaRibbonPanel(L"Preview");
        // The last argument, 4, is the picture index the toggle starts from. The tests expect 4
        // while two pages are shown and the next index, 5, while one is.
        toggle = new CRuzaRibbonButton(AFX_ID_PREVIEW_NUMPAGE, L"Two Pages", -1, 4);
        panel->Add(toggle);
        category->AddPanel(panel);
        ribbon.SetPrintPreviewCategory(category);
        ribbon.EnablePrintPreview(TRUE);
        ASSERT_TRUE(ribbon.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE806));
        frame->RecalcLayout();
    }
    void TearDown() override {
        if (::IsWindow(hFrame)) frame->DestroyWindow();
        RuzaPrintPreviewTest::TearDown();
    }
    CRuzaRibbonBar ribbon;
    CRuzaRibbonButton* toggle = NULL;
};

// While the ribbon is visible the preview uses its category and never creates the toolbar's
// window.
TEST_F(RuzaPrintPreviewRibbonTest, VisibleRibbonServesInsteadOfTheToolbar) {
    ASSERT_TRUE(ribbon.IsVisible());
    CRuzaPrintPreviewView* preview = Start();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetRibbonBar(), &ribbon);
    EXPECT_TRUE(ribbon.IsPrintPreviewMode());
    EXPECT_EQ(preview->GetToolBar().GetSafeHwnd(), (HWND)NULL);
    struct Case {
        UINT pages;
        int image;
        // The key follows the mode a click leads to: "2" while one page is shown, "1" while two
        // are.
        const wchar_t* keys;
    } cases[] = {{1, 5, L"2"}, {2, 4, L"1"}, {1, 5, L"2"}};
    for (const Case& c : cases) {
        if (preview->m_nPages != c.pages) preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
        // The returned caption is ignored; the update is run for what it does to the ribbon's
        // button.
        UpdateToggle(preview);
        EXPECT_EQ(toggle->GetImageIndex(TRUE), c.image) << c.pages;
        EXPECT_EQ(toggle->GetKeys(), CString(c.keys)) << c.pages;
    }
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_FALSE(ribbon.IsPrintPreviewMode());
}

TEST_F(RuzaPrintPreviewRibbonTest, RibbonLeavesItsModeExactlyWhenItEnteredIt) {
    // Entered while visible, hidden meanwhile: it still leaves.
    CRuzaPrintPreviewView* preview = Start();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(ribbon.IsPrintPreviewMode());
    // Hidden between entering and leaving, so leaving must depend on having entered and not on
    // whether the ribbon is visible at the end. It stays hidden for the second start below.
    ribbon.ShowWindow(SW_HIDE);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_FALSE(ribbon.IsPrintPreviewMode());
    // Hidden at the start: the toolbar serves and the ribbon is left alone.
    preview = Start();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(::IsWindow(preview->GetToolBar().GetSafeHwnd()));
    EXPECT_FALSE(ribbon.IsPrintPreviewMode());
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
}

// A ribbon in the caption's place is told through the frame when the
// preview starts and ends; a ribbon under the caption is not.
TEST_F(RuzaPrintPreviewRibbonTest, TheFrameIsToldOfThePreviewWhenItsRibbonReplacesTheCaption) {
    for (const BOOL replaces : {FALSE, TRUE}) {
        SCOPED_TRACE(replaces ? "ribbon in the caption's place" : "ribbon under the caption");
        ribbon.SetReplaceFrameCaption(replaces);
        frame->RecalcLayout();
        ctltest::Pump();
        // Drops any notices from the change of caption mode and its layout, so only those of the
        // preview are compared.
        frame->previewPosts.clear();
        CRuzaPrintPreviewView* preview = Start();
        ASSERT_NE(preview, nullptr);
        // The notice is posted, not sent, so the queue must run before the frame's WindowProc can
        // record it. The same holds after the close.
        ctltest::Pump();
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        ctltest::Pump();
        // One TRUE for the start and then one FALSE for the end, or nothing at all when the ribbon
        // sits under the caption.
        const std::vector<WPARAM> expected = replaces ? std::vector<WPARAM>{TRUE, FALSE} : std::vector<WPARAM>();
        EXPECT_EQ(frame->previewPosts, expected);
    }
}

// ---------------------------------------------------------------- MDI

class RuzaPrintPreviewMDITest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        frame = new CRuzaMDIFrameWnd;
        ASSERT_TRUE(frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450)));
        hFrame = frame->GetSafeHwnd();
        frame->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7001));
        bar.EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(&bar);
        frame->EnableMDITabs(TRUE, CRuzaMDITabOptions());
        child = new CRuzaMDIChildWnd;
        ASSERT_TRUE(child->Create(NULL, _T("Doc"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150),
                                  frame));
        view = new CRuzaPreviewDocView;
        ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), child, AFX_IDW_PANE_FIRST));
        // The view is made active in the child window, not in the main frame, which matters for
        // what each of them reports after the preview.
        child->SetActiveView(view);
        frame->RecalcLayout();
        ctltest::Pump();
    }
    void TearDown() override {
        if (::IsWindow(hFrame)) frame->DestroyWindow();
        ctltest::Pump();
        ControlsTest::TearDown();
    }
    CRuzaMDIFrameWnd* frame = NULL;
    HWND hFrame = NULL;
    CRuzaToolBar bar;
    CRuzaMDIChildWnd* child = NULL;
    CRuzaPreviewDocView* view = NULL;
    CPrintPreviewState state;
};

TEST_F(RuzaPrintPreviewMDITest, PreviewTakesTheClientAreaAndHidesTheTabRow) {
    CRuzaTabWnd& tabs = frame->m_wndClientArea.GetMDITabs();
    ASSERT_TRUE(frame->m_wndClientArea.AreTabsShown());
    ASSERT_TRUE(tabs.IsWindowVisible());
    ASSERT_TRUE(AfxDoPrintPreview(view, RUNTIME_CLASS(CRuzaPrintPreviewView), &state));
    // The preview becomes the active view of the main frame, although the view being printed
    // belongs to the child window.
    auto* preview = DYNAMIC_DOWNCAST(CRuzaPrintPreviewView, frame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetParent(), frame);
    EXPECT_FALSE(frame->m_wndClientArea.IsWindowVisible());
    EXPECT_FALSE(tabs.IsWindowVisible());
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_TRUE(frame->GetDockManager()->IsPrintPreviewMode());
    // The layout keeps the tab row hidden while the preview runs.
    frame->RecalcLayout();
    EXPECT_FALSE(tabs.IsWindowVisible());

    frame->SendMessage(WM_CLOSE);  // ends the preview only
    ASSERT_TRUE(::IsWindow(hFrame));
    // The main frame had no view of its own before the preview, so it goes back to none, while the
    // child still has its view.
    EXPECT_EQ(frame->GetActiveView(), nullptr);
    EXPECT_EQ(child->GetActiveView(), view);
    EXPECT_TRUE(frame->m_wndClientArea.IsWindowVisible());
    EXPECT_TRUE(frame->m_wndClientArea.AreTabsShown());
    EXPECT_TRUE(tabs.IsWindowVisible());
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_FALSE(frame->GetDockManager()->IsPrintPreviewMode());
}

// The MDI form of the same case: the main frame goes while the preview still covers its client
// area. Destroying it directly matters here too, since WM_CLOSE would only end the preview.
TEST_F(RuzaPrintPreviewMDITest, FrameDestroyedMidPreview) {
    ASSERT_TRUE(AfxDoPrintPreview(view, RUNTIME_CLASS(CRuzaPrintPreviewView), &state));
    frame->DestroyWindow();
    EXPECT_FALSE(::IsWindow(hFrame));
}

}  // namespace
