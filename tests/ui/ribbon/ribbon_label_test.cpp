// Ribbon labels (one line, wrapped, bold captions) and the undo list: its
// actions, the highlight count its label shows while the mouse moves down
// the list, the rows it paints, the command it sends and its cancel line.
#include "RibbonTestSupport.h"

#include "ole/oleacc.h"
#include "ui/foundation/RuzaAccessibilityData.h"
#include "ui/ribbon/RuzaRibbonLabel.h"
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/RuzaRibbonUndoButton.h"

#include <gtest/gtest.h>

#include <vector>

using ribbontest::RibbonPopupTest;

namespace {

// A memory DC of the screen's format with a bitmap of the size, filled
// with one colour, the GUI font selected.
class LabelCanvas {
public:
    LabelCanvas(CSize size, COLORREF fill) {
        CClientDC screen(NULL);
        dc.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, size.cx, size.cy);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, size.cx, size.cy, fill);
        oldFont = dc.SelectObject(&GetGlobalData().fontRegular);
    }
    ~LabelCanvas() {
        dc.SelectObject(oldFont);
        dc.SelectObject(old);
    }
    CDC dc;

private:
    CBitmap bitmap;
    CBitmap* old = NULL;
    CFont* oldFont = NULL;
};

class RibbonLabelTest : public RibbonPopupTest {};

}  // namespace

TEST_F(RibbonLabelTest, MultiLineLabelsWrapAtTheNarrowestWidthWithinTwiceTheLargeImageHeight) {
    const wchar_t* const texts[] = {L"Wrap me", L"A label long enough to need several lines of text",
                                    L"Supercalifragilistic", L"one two three four five six seven eight nine ten"};
    LabelCanvas canvas(CSize(300, 300), RGB(255, 255, 255));
    for (const wchar_t* text : texts) {
        CRuzaRibbonLabel label(text, TRUE);
        Place(label, CRect(0, 0, 0, 0));
        const CSize size = label.GetRegularSize(&canvas.dc);
        const CSize sizeText = label.GetTextRightSize();
        EXPECT_EQ(size, CSize(sizeText.cx + 4, sizeText.cy + 8)) << text;
        // The large images are 32 high: at most 64 and never taller than wide.
        ASSERT_GT(sizeText.cy, 0) << text;
        EXPECT_LE(sizeText.cy, 64) << text;
        EXPECT_GE(sizeText.cx, sizeText.cy) << text;
        // The narrowest multiple of 10 whose wrapped text keeps both rules
        // gives the size (words wider than it stick out).
        CSize expected(0, 0);
        for (int width = 10; width < 200; width += 10) {
            CRect wrapped(0, 0, width, 10000);
            canvas.dc.DrawText(text, wrapped, DT_CALCRECT | DT_WORDBREAK);
            expected = wrapped.Size();
            if (wrapped.Height() <= 64 && wrapped.Width() >= wrapped.Height()) break;
        }
        EXPECT_EQ(sizeText, expected) << text;
    }
    // The same text on one line: the plain extent.
    CRuzaRibbonLabel oneLine(texts[1]);
    Place(oneLine, CRect(0, 0, 0, 0));
    const CSize extent = canvas.dc.GetTextExtent(texts[1]);
    EXPECT_EQ(oneLine.GetRegularSize(&canvas.dc), CSize(extent.cx + 4, extent.cy + 8));
    CRuzaRibbonLabel wrapped(texts[1], TRUE);
    Place(wrapped, CRect(0, 0, 0, 0));
    const CSize sizeWrapped = wrapped.GetRegularSize(&canvas.dc);
    EXPECT_LT(sizeWrapped.cx, extent.cx / 2);
    EXPECT_GE(sizeWrapped.cy - 8, 3 * extent.cy) << "three lines or more";
    // Without a category there is no limit to wrap within: nothing measured.
    CRuzaRibbonLabel loose(texts[1], TRUE);
    EXPECT_EQ(loose.GetRegularSize(&canvas.dc), CSize(4, 8));
}

TEST_F(RibbonLabelTest, MultiLineLabelsPaintSeveralLinesCentredAndCaptionsPaintBoldOnTheMenuLabel) {
    const COLORREF paper = RGB(1, 2, 3);
    const wchar_t* const text = L"A label long enough to need several lines of text";
    auto inkRows = [&](CRuzaRibbonLabel& label, int& first, int& last) {
        LabelCanvas canvas(CSize(300, 200), paper);
        label.GetRegularSize(&canvas.dc);
        label.OnDraw(&canvas.dc);
        first = -1;
        last = -1;
        for (int y = label.GetLayoutRect().top; y < label.GetLayoutRect().bottom; ++y)
            for (int x = label.GetLayoutRect().left; x < label.GetLayoutRect().right; ++x)
                if (canvas.dc.GetPixel(x, y) != paper) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
        return canvas.dc.GetPixel(label.GetLayoutRect().left + 1, label.GetLayoutRect().top + 1);
    };
    CRuzaRibbonLabel wrapped(text, TRUE);
    Place(wrapped, CRect(0, 0, 0, 0));
    LabelCanvas measure(CSize(10, 10), paper);
    const CSize size = wrapped.GetRegularSize(&measure.dc);
    // 40 pixels taller than the text needs: 20 above, 20 below.
    wrapped.SetRect(CRect(CPoint(10, 10), size + CSize(0, 40)));
    int first = 0, last = 0;
    EXPECT_EQ(inkRows(wrapped, first, last), paper) << "a panel label paints no background";
    LabelCanvas probe(CSize(10, 10), paper);
    const int lineHeight = probe.dc.GetTextExtent(L"Ag").cy;
    ASSERT_GE(first, 0);
    EXPECT_GT(last - first, lineHeight) << "more than one line";
    // Centred: the gaps above and below differ by at most a line's leading.
    EXPECT_NEAR(first - 10, wrapped.GetLayoutRect().bottom - last, lineHeight);
    EXPECT_GE(first - 10, 20);

    CRuzaRibbonLabel caption(text);
    caption.SetPaletteGroup(TRUE);
    Place(caption, CRect(10, 10, 290, 40));
    EXPECT_NE(inkRows(caption, first, last), paper) << "the menu-label background";
    // Bold measures wider than the regular font.
    LabelCanvas canvas(CSize(10, 10), paper);
    CRuzaRibbonLabel plain(text);
    Place(plain, CRect(0, 0, 0, 0));
    EXPECT_GT(caption.GetRegularSize(&canvas.dc).cx - 2, plain.GetRegularSize(&canvas.dc).cx);
}

TEST_F(RibbonLabelTest, LabelsAreStaticTextNeverFoundListedOrCopiedWithoutTheirStyle) {
    CRuzaRibbonLabel label(L"&Fonts", TRUE);
    label.SetPaletteGroup(TRUE);
    EXPECT_EQ(label.GetText(), CString(L"&Fonts")) << "kept as it is";
    EXPECT_FALSE(label.IsTabStop());
    EXPECT_FALSE(label.CanBeAddedToQuickAccessToolBar());
    EXPECT_EQ(label.AddToListBox(NULL, TRUE), -1);
    CRuzaRibbonElementArray found;
    label.GetElementsByName(L"Fonts", found);
    EXPECT_EQ(found.GetSize(), 0);
    CRuzaAccessibilityData data;
    label.GetAccData(NULL, data);
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_STATICTEXT);
    EXPECT_EQ(data.m_dwAccState, 0u);
    EXPECT_TRUE(data.m_strAccDefAction.IsEmpty());
    CRuzaRibbonLabel copy;
    copy.CopyFrom(label);
    EXPECT_TRUE(copy.IsPaletteGroup());
    EXPECT_TRUE(copy.IsMultiLine());
    EXPECT_EQ(copy.GetText(), label.GetText());
}

// ---------------------------------------------------------------- the undo list

namespace {

class RibbonUndoList : public RibbonPopupTest {
protected:
    void SetUp() override {
        RibbonPopupTest::SetUp();
        Place(undo, CRect(10, 10, 60, 100));
        for (const wchar_t* text : {L"Typing \"abc\"", L"Bold", L"Paste", L"Delete row", L"Insert picture"})
            undo.AddUndoAction(text);
    }
    void TearDown() override {
        undo.ClosePopupMenu();
        ctltest::Pump();
        RibbonPopupTest::TearDown();
    }
    CRuzaRibbonPanelMenu* Open() {
        undo.OnLButtonDown(CPoint(20, 20));
        ctltest::Pump();
        return DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, undo.GetPopupMenu());
    }
    // The copies of the rows and of the label in the open list.
    void Collect(CRuzaRibbonPanelMenu* popup) {
        rows.clear();
        label = NULL;
        CRuzaRibbonPanel* panel = popup->GetRibbonMenuBar().GetPanel();
        for (int i = 0; i < panel->GetCount(); ++i) {
            if (auto* row = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, panel->GetElement(i))) rows.push_back(row);
            if (auto* text = DYNAMIC_DOWNCAST(CRuzaRibbonUndoLabel, panel->GetElement(i))) label = text;
        }
    }
    void Hover(CRuzaRibbonPanelMenuBar& bar, CPoint at) {
        ctltest::MouseMove(bar, at);
        ctltest::MouseMove(bar, at + CPoint(1, 0));
    }

    CRuzaRibbonUndoButton undo{7, L"Undo", 0, 0};
    std::vector<CRuzaRibbonPaletteIcon*> rows;
    CRuzaRibbonUndoLabel* label = NULL;
};

}  // namespace

TEST_F(RibbonUndoList, TheLabelCountsTheActionsFromTheTopToTheOneUnderTheMouse) {
    CRuzaRibbonPanelMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    Collect(popup);
    ASSERT_EQ(rows.size(), 5u);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), CString(L"Cancel"));
    EXPECT_GT(label->GetLayoutRect().top, rows.back()->GetLayoutRect().top) << "the label is under the rows";
    EXPECT_EQ(undo.GetActionNumber(), -1);
    CRuzaRibbonPanelMenuBar& bar = popup->GetRibbonMenuBar();

    struct Step {
        int row;  // -1: onto the label
        int count;
        const wchar_t* text;
    };
    const Step steps[] = {{2, 3, L"Undo 3 Actions"}, {0, 1, L"Undo 1 Action"}, {4, 5, L"Undo 5 Actions"},
                          {-1, 0, L"Cancel"}, {1, 2, L"Undo 2 Actions"}};
    for (const Step& step : steps) {
        Hover(bar,
              step.row >= 0 ? rows[step.row]->GetLayoutRect().CenterPoint() : label->GetLayoutRect().CenterPoint());
        EXPECT_EQ(undo.GetActionNumber(), step.count) << step.row;
        EXPECT_EQ(label->GetText(), CString(step.text)) << step.row;
    }

    // The rows down to the highlighted one paint highlighted, the rest not:
    // the frame or fill left of the text, where a plain row paints nothing.
    Hover(bar, rows[2]->GetLayoutRect().CenterPoint());
    std::vector<bool> marked;
    for (CRuzaRibbonPaletteIcon* row : rows) {
        const COLORREF paper = RGB(1, 2, 3);
        LabelCanvas canvas(CSize(400, 400), paper);
        row->OnDraw(&canvas.dc);
        bool ink = false;
        for (int y = row->GetLayoutRect().top; y < row->GetLayoutRect().bottom; ++y)
            for (int x = row->GetLayoutRect().left; x < row->GetLayoutRect().left + 3; ++x)
                if (canvas.dc.GetPixel(x, y) != paper) ink = true;
        marked.push_back(ink);
    }
    EXPECT_EQ(marked, (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(RibbonUndoList, ChoosingAnActionSendsOneCommandAndCancelSendsNone) {
    // The list handles its cancel line itself: not even a command id given
    // to the line is sent.
    ASSERT_EQ(undo.GetSubItemCount(), 1);
    undo.GetSubItem(0)->SetID(99);
    CRuzaRibbonPanelMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    Collect(popup);
    ASSERT_NE(label, nullptr);
    HWND hwndPopup = popup->GetSafeHwnd();
    Hover(popup->GetRibbonMenuBar(), label->GetLayoutRect().CenterPoint());
    ctltest::Click(popup->GetRibbonMenuBar(), label->GetLayoutRect().CenterPoint());
    EXPECT_FALSE(::IsWindow(hwndPopup));
    EXPECT_EQ(undo.GetPopupMenu(), nullptr);
    Drain();
    EXPECT_TRUE(frame.commands.empty()) << "cancel sends nothing";

    popup = Open();
    ASSERT_NE(popup, nullptr);
    Collect(popup);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(label->GetText(), CString(L"Cancel")) << "every list starts at cancel";
    hwndPopup = popup->GetSafeHwnd();
    const CPoint at = rows[3]->GetLayoutRect().CenterPoint();
    Hover(popup->GetRibbonMenuBar(), at);
    ctltest::Click(popup->GetRibbonMenuBar(), at);
    EXPECT_FALSE(::IsWindow(hwndPopup));
    Drain();
    EXPECT_EQ(frame.commands, (std::vector<UINT>{7}));
    EXPECT_EQ(undo.GetActionNumber(), 4);

    // The command part of a split undo button undoes one step: the count
    // of the last choice is gone.
    undo.SetDefaultCommand(TRUE);
    {
        CClientDC dc(&bar);
        undo.OnCalcTextSize(&dc);
        undo.OnAfterChangeRect(&dc);
        undo.OnDraw(&dc);  // splits the button
    }
    ASSERT_FALSE(undo.GetCommandRect().IsRectEmpty());
    undo.SetState(CRuzaBaseRibbonElement::StatePressed, TRUE);
    undo.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    undo.OnLButtonUp(undo.GetCommandRect().CenterPoint());
    Drain();
    EXPECT_EQ(frame.commands, (std::vector<UINT>{7, 7}));
    EXPECT_EQ(undo.GetActionNumber(), -1);
}

TEST_F(RibbonUndoList, ActionsKeepTextsAndItemsInStepAndRowsFitTheWidestText) {
    EXPECT_EQ(undo.GetActionCount(), 5);
    EXPECT_EQ(undo.GetItemCount(), 5);
    EXPECT_TRUE(undo.HasMenu());
    CRuzaRibbonUndoButton copy;
    copy.CopyFrom(undo);
    EXPECT_EQ(copy.GetItemCount(), 5);
    ASSERT_EQ(copy.GetActionCount(), 5);
    EXPECT_EQ(copy.GetActionText(4), CString(L"Insert picture"));
    EXPECT_EQ(copy.GetSubItemCount(), 1) << "one cancel line of its own";

    // Adding while the list shows closes it first: its copies lead to the
    // rows that go.
    ASSERT_NE(Open(), nullptr);
    const CSize measured = undo.GetItemSize();
    const CString longest = L"An action with a much longer description than any before it";
    undo.AddUndoAction(longest);
    EXPECT_EQ(undo.GetPopupMenu(), nullptr);
    EXPECT_EQ(undo.GetItemCount(), 6);
    ASSERT_NE(Open(), nullptr);
    {
        CClientDC dc(&bar);
        CFont* old = dc.SelectObject(bar.GetFont());
        EXPECT_EQ(undo.GetItemSize().cx, dc.GetTextExtent(longest).cx + 10);
        EXPECT_GT(undo.GetItemSize().cx, measured.cx);
        EXPECT_GE(measured.cx, dc.GetTextExtent(L"Undo %d Actions").cx + 10);
        dc.SelectObject(old);
    }
    undo.CleanUpUndoList();
    EXPECT_EQ(undo.GetPopupMenu(), nullptr);
    EXPECT_EQ(undo.GetItemCount(), 0);
    EXPECT_EQ(undo.GetActionCount(), 0);
    // An empty list still opens on its cancel line alone.
    CRuzaRibbonPanelMenu* popup = Open();
    ASSERT_NE(popup, nullptr);
    Collect(popup);
    EXPECT_TRUE(rows.empty());
    EXPECT_NE(label, nullptr);
}

namespace {

// A look whose ribbon button fill paints white and names green as the text
// colour.
class CUndoRowGreenLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CUndoRowGreenLook)
public:
    COLORREF OnFillRibbonButton(CDC* pDC, CRuzaRibbonButton* button) override {
        pDC->FillSolidRect(button->GetLayoutRect(), RGB(255, 255, 255));
        return RGB(0, 160, 0);
    }
};
IMPLEMENT_DYNCREATE(CUndoRowGreenLook, CRuzaVisualManager)

}  // namespace

// A row given the text colour -1 draws its action in the DC's colour, not
// in the one its fill names; a given colour is used as it is.
TEST(RibbonUndoRows, TheTextColourMinusOneKeepsTheDCsColour) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CUndoRowGreenLook));
    CRuzaRibbonUndoButton undo(7, L"Undo");
    undo.AddUndoAction(L"MMMM MMMM");
    CRuzaRibbonPaletteIcon icon(&undo, 0);
    const CRect rect(0, 0, 120, 24);
    icon.SetRect(rect);
    const struct {
        COLORREF given, expected;
    } cases[] = {{(COLORREF)-1, RGB(200, 0, 0)}, {RGB(0, 0, 200), RGB(0, 0, 200)}};
    for (const auto& c : cases) {
        LabelCanvas canvas(rect.Size(), RGB(255, 255, 255));
        canvas.dc.SetTextColor(RGB(200, 0, 0));
        undo.OnDrawPaletteIcon(&canvas.dc, rect, 0, &icon, c.given);
        int expected = 0, green = 0;
        for (int y = 0; y < rect.Height(); ++y)
            for (int x = 0; x < rect.Width(); ++x) {
                const COLORREF pixel = canvas.dc.GetPixel(x, y);
                expected += pixel == c.expected;
                green += pixel == RGB(0, 160, 0);
            }
        EXPECT_GT(expected, 0) << c.given;
        EXPECT_EQ(green, 0) << c.given;
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}
