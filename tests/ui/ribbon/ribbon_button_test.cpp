// The ribbon button: sizes in its three modes, images from strips and
// icons, the two-line text, sub-items and who owns them, copies, the split
// and the accessible state.
#include "RibbonTestSupport.h"
#include "VisualManagerHarness.h"

#include "ui/ribbon/RuzaRecentFileButton.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonCheckBox.h"
#include "ui/ribbon/RuzaRibbonMainPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonQuickAccessToolbar.h"
#include "ui/ribbon/ZOROZevuziReparator.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "tests/ui/ribbon/RibbonButtonTestPeer.h"

#include <gtest/gtest.h>

using ribbontest::CDeletionButton;
using ribbontest::FillCategory;
using vmtest::ProbeCanvas;

namespace {

// A canvas whose DC has the menu font selected.
class FontCanvas : public ProbeCanvas {
public:
    // The menu font stays selected for the canvas's whole life, so text measured directly through
    // DC() and text measured by a button on the same DC agree to the pixel.
    FontCanvas(int width, int height) : ProbeCanvas(width, height) {
        // SelectObject returns the font that was selected before. The destructor puts it back, and
        // it runs before the ProbeCanvas destructor, so the base gets its DC back as it was.
        m_old = DC()->SelectObject(&GetGlobalData().fontRegular);
    }
    ~FontCanvas() { DC()->SelectObject(m_old); }

private:
    CFont* m_old;
};

// Asks a temporary button for the arrow width, so the expected sizes below follow the real value
// instead of repeating a number.
int Arrow() { return CRuzaRibbonButton().GetDropDownImageWidth(); }

}  // namespace

// Each expected size is built from its parts: image, margins, text, arrow and group place. A
// failure then shows which part of the layout changed.
TEST(RibbonButtonSizes, ThreeModesFromImagesTextMenuAndGroup) {
    FontCanvas canvas(10, 10);
    CDC* dc = canvas.DC();
    CRuzaRibbonCategory category;
    FillCategory(category);
    CRuzaRibbonButton button(1, L"Paste", 0, 0);
    // The image indexes 0 and 0 point into the category's strips, so the button has no image sizes
    // to report until it knows its category.
    button.SetParentCategory(&category);
    button.OnCalcTextSize(dc);
    const CSize text = dc->GetTextExtent(CString(L"Paste"));
    EXPECT_EQ(button.GetTextRightSize(), text);

    // Compact mode leaves the text out: a 16 pixel image and 6 around it make 22 by 22.
    EXPECT_EQ(button.GetCompactSize(dc), CSize(16 + 6, 16 + 6));
    // The text goes beside the image, with 3 + 1 pixels added to the width. The height follows the
    // taller of the two: a text 30 wide and 13 high would give 56 by 22.
    EXPECT_EQ(button.GetIntermediateSize(dc), CSize(16 + 6 + text.cx + 3 + 1, std::max<int>(16, text.cy) + 6));
    // Measured after the two smaller modes because the margin read below belongs to the large
    // layout, while the sums above count on 6 pixels around the image.
    const CSize regular = button.GetRegularSize(dc);
    EXPECT_EQ(button.GetMargin(), CSize(5, 1)) << "the large layout's margins";
    // The wider of text and image wins. The 10 is the margin of 5 on both sides of the image: a
    // bottom text 30 wide gives 35 against 42, so the button is 42 wide.
    EXPECT_EQ(regular.cx, std::max<int>(button.GetTextBottomSize().cx + 5, 32 + 10));
    // Only a lower bound.
    EXPECT_GE(regular.cy, 32 + 33 + 1);

    // A split menu adds its arrow; in groups the button grows by its place.
    CRuzaRibbonButton withMenu(2, L"Paste", 0, 0);
    withMenu.SetParentCategory(&category);
    ASSERT_TRUE(withMenu.AddSubItem(new CRuzaRibbonButton(3, L"Special")));
    // Fixes the margin, so that the 6 and the 3 / 2 in the next sum are known values.
    withMenu.SetMargin(CSize(3, 3));
    // The division is an integer one: 3 / 2 is 1, so the arrow brings its own width and 2 more
    // pixels.
    EXPECT_EQ(withMenu.GetCompactSize(dc).cx, 16 + 6 + Arrow() + 3 / 2 + 1);
    withMenu.OnCalcTextSize(dc);
    EXPECT_EQ(withMenu.GetIntermediateSize(dc).cx, 16 + 6 + Arrow() + text.cx + 3 + 1) << "the arrow and the text";
    CRuzaRibbonButtonsGroup group;
    CRuzaRibbonButton* first = new CRuzaRibbonButton(4, L"A", 0, -1);
    ASSERT_TRUE(group.AddButton(first));
    first->SetParentCategory(&category);
    // The test never lays the group out, so it sets each button's place by hand. The extra width
    // depends on that place alone: 2 when single, 1 for the first, 0 for the last.
    first->SetLocation(CRuzaBaseRibbonElement::RibbonElementSingleInGroup);
    EXPECT_EQ(first->GetCompactSize(dc).cx, 16 + 6 + 2) << "alone in a group: 2 wider";
    CRuzaRibbonButton* second = new CRuzaRibbonButton(5, L"B", 1, -1);
    ASSERT_TRUE(group.AddButton(second));
    second->SetParentCategory(&category);
    // The first button was single until now. Its place must change before it is measured again, or
    // it would still report 2 extra pixels.
    first->SetLocation(CRuzaBaseRibbonElement::RibbonElementFirstInGroup);
    second->SetLocation(CRuzaBaseRibbonElement::RibbonElementLastInGroup);
    EXPECT_EQ(first->GetCompactSize(dc).cx, 16 + 6 + 1);
    EXPECT_EQ(second->GetCompactSize(dc).cx, 16 + 6);

    // An index beyond the strip is no image at all.
    CRuzaRibbonButton beyond(6, L"Far", 9, 7);
    beyond.SetParentCategory(&category);
    // Type 1 is the small image and type 0 the large one. Index 9 lies past the category's four
    // small images, so the size is empty, and the modes that need an image go with it.
    EXPECT_EQ(beyond.GetImageSize(1), CSize(0, 0));
    EXPECT_FALSE(beyond.HasCompactMode());
    EXPECT_FALSE(beyond.HasLargeMode());

    // Only a small icon: no large mode, measured as text beside the icon.
    HICON icon = ::CreateIcon(NULL, 16, 16, 1, 1, std::vector<BYTE>(32, 0xFF).data(), std::vector<BYTE>(32, 0).data());
    CRuzaRibbonButton iconButton(7, icon, L"Icon", TRUE);
    iconButton.OnCalcTextSize(dc);
    EXPECT_FALSE(iconButton.HasLargeMode());
    // With no large image the regular size falls back to the intermediate one instead of leaving
    // room for an empty picture.
    EXPECT_EQ(iconButton.GetRegularSize(dc), iconButton.GetIntermediateSize(dc));
    EXPECT_EQ(iconButton.GetImageSize(1), CSize(16, 16));
}

// The wrap index is the position of the blank at which the text is split, chosen so that the wider
// of the two lines is as narrow as possible.
TEST(RibbonButtonText, TwoLinesBreakAtTheNarrowestBlankAndOneWordStays) {
    FontCanvas canvas(10, 10);
    CDC* dc = canvas.DC();
    CRuzaRibbonCategory category;
    FillCategory(category);
    struct Case {
        const wchar_t* text;
        int wrap;  // blank position, -1 none
    };
    // "A Long Word" has blanks at 1 and 6. Breaking at 1 leaves the long line "Long Word",
    // breaking at 6 gives "A Long" and "Word", so 6 wins.
    const Case cases[] = {{L"Paste", -1}, {L"Format Painter", 6}, {L"A Long Word", 6}, {L"Wide ab", 4}};
    for (const Case& c : cases) {
        CRuzaRibbonButton button(1, c.text, 0, 0);
        button.SetParentCategory(&category);
        button.OnCalcTextSize(dc);
        EXPECT_EQ(button.GetWrapIndex(), c.wrap) << CStringA(c.text).GetString();
        // Two lines are reserved even for a single word, so the height does not depend on whether
        // the text wraps.
        EXPECT_EQ(button.GetTextBottomSize().cy, 2 * dc->GetTextExtent(CString(L"A")).cy);
        EXPECT_EQ(button.GetTextBottomSize().cx % 2, 0) << "made even";
    }
    // A new text is measured again at the next layout.
    CRuzaRibbonButton button(1, L"Paste", 0, 0);
    button.SetParentCategory(&category);
    button.OnCalcTextSize(dc);
    // SetText drops the measured sizes and does not measure by itself, as it has no DC. Until
    // OnCalcTextSize runs again the text size reads as empty.
    button.SetText(L"Paste Special");
    EXPECT_EQ(button.GetTextRightSize(), CSize(0, 0));
    button.OnCalcTextSize(dc);
    EXPECT_EQ(button.GetTextRightSize(), dc->GetTextExtent(CString(L"Paste Special")));
}

// An element has one owner at most, and the owner deletes it. Accepting an element that already
// has an owner would lead to a double delete, so each way of adding or replacing has to refuse it.
TEST(RibbonButtonOwnership, ForeignAndDoublyOwnedElementsAreRefused) {
    CRuzaRibbonButton button(1, L"Menu");
    CRuzaRibbonButton other(2, L"Other");
    CRuzaRibbonPanel panel;
    CRuzaRibbonButtonsGroup group;
    auto* inOther = new CRuzaRibbonButton(10, L"In other");
    auto* inPanel = new CRuzaRibbonButton(11, L"In panel");
    auto* inGroup = new CRuzaRibbonButton(12, L"In group");
    // Gives each heap element its owner first. The refusals below depend on that, and these owners
    // also free the elements at the end of the test.
    ASSERT_TRUE(other.AddSubItem(inOther));
    ASSERT_TRUE(panel.Add(inPanel));
    ASSERT_TRUE(group.AddButton(inGroup));
    auto* mine = new CRuzaRibbonButton(13, L"Mine");
    ASSERT_TRUE(button.AddSubItem(mine));

    struct Case {
        const char* name;
        CRuzaBaseRibbonElement* element;
    };
    // The button refuses itself and its own sub-item as well as foreign elements: the first would
    // make a cycle, the second would list one element twice.
    const Case refusedByButton[] = {{"null", NULL},         {"itself", &button},    {"another button's", inOther},
                                    {"a panel's", inPanel}, {"a group's", inGroup}, {"already its own", mine}};
    for (const Case& c : refusedByButton) EXPECT_FALSE(button.AddSubItem(c.element)) << c.name;
    const Case refusedByGroup[] = {{"null", NULL},          {"itself", &group},      {"a button's", inOther},
                                   {"a panel's", inPanel},  {"already its own", inGroup}};
    for (const Case& c : refusedByGroup) EXPECT_FALSE(group.AddButton(c.element)) << c.name;
    const Case refusedByPanel[] = {{"null", NULL},          {"a button's", inOther}, {"a group's", inGroup},
                                   {"already its own", inPanel}};
    for (const Case& c : refusedByPanel) EXPECT_FALSE(panel.Add(c.element)) << c.name;
    // A refusal must change neither side. The counts show that nothing was added here and that
    // nothing was taken from the former owners.
    EXPECT_EQ(button.GetSubItemCount(), 1);
    EXPECT_EQ(other.GetSubItemCount(), 1);
    EXPECT_EQ(panel.GetCount(), 1);
    EXPECT_EQ(group.GetCount(), 1);
    // A button inside its own sub-items would own itself.
    auto* parent = new CRuzaRibbonButton(14, L"Parent");
    ASSERT_TRUE(parent->AddSubItem(new CRuzaRibbonButton(15, L"Child")));
    // The child tries to take its own parent. If that worked, deleting either one would come back
    // to itself through the sub-items. The kind is checked before the cast because GetSubItem
    // returns the base type.
    EXPECT_FALSE(parent->GetSubItem(0)->IsKindOf(RUNTIME_CLASS(CRuzaRibbonButton)) &&
                 static_cast<CRuzaRibbonButton*>(parent->GetSubItem(0))->AddSubItem(parent));
    // The refused parent still has no owner, so the test deletes it, and the child goes with it.
    delete parent;

    // Replacing: never by the element being replaced, nor by an owned one;
    // a free element takes the old one's place and the old one goes.
    EXPECT_FALSE(button.ReplaceSubitemByID(13, mine, TRUE));
    EXPECT_FALSE(button.ReplaceSubitemByID(13, inOther, TRUE));
    EXPECT_FALSE(group.ReplaceByID(12, inGroup));
    EXPECT_FALSE(group.ReplaceByID(12, inPanel));
    // After the refused replacements the old sub-item must still be in place with its content, not
    // half overwritten.
    EXPECT_EQ(button.GetSubItem(0), mine);
    EXPECT_EQ(mine->GetText(), CString(L"Mine"));
    BOOL deleted = FALSE;
    // Goes in behind "Mine", at index 1. The replacement is expected at that same index below.
    ASSERT_TRUE(button.AddSubItem(new CDeletionButton(16, L"Old", &deleted)));
    // Created without id or text, so the text found on it afterwards can only have come from the
    // replaced element.
    auto* fresh = new CRuzaRibbonButton;
    EXPECT_TRUE(button.ReplaceSubitemByID(16, fresh, TRUE));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(button.GetSubItem(1), fresh);
    EXPECT_EQ(fresh->GetText(), CString(L"Old")) << "the new one took the old one's content";
    // Lives on the stack on purpose: with no sub-item of id 99 the call must not take ownership,
    // so the object stays with the test.
    CRuzaRibbonButton unused;
    EXPECT_FALSE(button.ReplaceSubitemByID(99, &unused, TRUE)) << "no such id";

    // The sub-items go with the button.
    BOOL gone = FALSE;
    // On the heap, so that the test can delete the button at a chosen moment and look at the flag
    // afterwards.
    auto* holder = new CRuzaRibbonButton(20, L"Holder");
    ASSERT_TRUE(holder->AddSubItem(new CDeletionButton(21, L"Sub", &gone)));
    delete holder;
    EXPECT_TRUE(gone);
}

// A copy shares the menu handle but must not destroy it, while its sub-items are objects of its
// own. Both buttons are on the heap so that the copy can go first and the owner second.
TEST(RibbonButtonCopies, MenuHandleSharedWithoutOwnershipAndSubItemsCopiedDeeply) {
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_STRING, 100, L"One");
    auto* original = new CRuzaRibbonButton(1, L"Menu", 0, 1);
    original->SetMenu(menu);
    // The peer sets the flag directly, so the original is the one that has to destroy the menu.
    CRuzaRibbonButtonTestPeer::SetOwnsMenu(*original, TRUE);
    ASSERT_TRUE(original->AddSubItem(new CRuzaRibbonButton(2, L"Sub")));
    // The count claims 5 menu items where there is 1 sub-item. A copy that took over the 5 could
    // count back from the end of its array to a negative index, so it has to be limited to what
    // was copied.
    CRuzaRibbonButtonTestPeer::SetWindowsMenuItemCount(*original, 5);  // more than there are
    auto* copy = new CRuzaRibbonButton;
    copy->CopyFrom(*original);
    EXPECT_EQ(copy->GetMenu(), menu);
    EXPECT_FALSE(CRuzaRibbonButtonTestPeer::OwnsMenu(*copy));
    ASSERT_EQ(copy->GetSubItemCount(), 1);
    // A different pointer with the same id: the sub-item was cloned. A shared pointer would be
    // deleted by both buttons.
    EXPECT_NE(copy->GetSubItem(0), original->GetSubItem(0));
    EXPECT_EQ(copy->GetSubItem(0)->GetID(), 2u);
    EXPECT_LE(copy->GetWindowsMenuItemCount(), copy->GetSubItemCount()) << "never reaches before the array";
    delete copy;
    EXPECT_TRUE(::IsMenu(menu)) << "the copy did not own the menu";
    delete original;
    EXPECT_FALSE(::IsMenu(menu)) << "the owner destroyed it";

    // A button copying itself keeps what it has.
    CRuzaRibbonButton self(3, L"Self");
    ASSERT_TRUE(self.AddSubItem(new CRuzaRibbonButton(4, L"Kept")));
    // A copy that empties the target before reading the source would lose the sub-items here,
    // since both are the same object.
    self.CopyFrom(self);
    EXPECT_EQ(self.GetSubItemCount(), 1);
}

// Follows the order a button needs: measure the text, take a size, set the rectangle, call
// OnAfterChangeRect, then draw. The menu and command rectangles are read only after the drawing.
TEST(RibbonButtonDraw, SplitUnderALargeImageAndBesideASmallOne) {
    FontCanvas canvas(200, 120);
    CDC* dc = canvas.DC();
    CRuzaRibbonCategory category;
    FillCategory(category);
    CRuzaRibbonButton large(1, L"Paste", 0, 0);
    large.SetParentCategory(&category);
    ASSERT_TRUE(large.AddSubItem(new CRuzaRibbonButton(2, L"Special")));
    large.OnCalcTextSize(dc);
    const CSize size = large.GetRegularSize(dc);
    large.SetRect(CRect(CPoint(10, 10), size));
    large.OnAfterChangeRect(dc);
    // The expected split position counts on a 32 pixel image, so the test stops here if the button
    // chose another layout.
    ASSERT_TRUE(large.IsLargeImage());
    large.OnDraw(dc);
    EXPECT_TRUE(large.IsMenuOnBottom());
    // The image sits margin + 1 under the inner top: the split is 3 below it.
    EXPECT_EQ(large.GetMenuRect().top, 10 + 1 + 1 + 1 + 32 + 3);
    // The two parts meet without gap or overlap, so a point cannot belong to both or fall between
    // them.
    EXPECT_EQ(large.GetCommandRect().bottom, large.GetMenuRect().top);
    EXPECT_TRUE(canvas.UntouchedOutside(large.GetLayoutRect()));

    CRuzaRibbonButton small(3, L"Copy", 1, -1);
    small.SetParentCategory(&category);
    ASSERT_TRUE(small.AddSubItem(new CRuzaRibbonButton(4, L"Copy as")));
    // FALSE starts the button with its text beside the image instead of in compact mode, and
    // GetSize below answers for that mode.
    small.SetInitialMode(FALSE);
    small.OnCalcTextSize(dc);
    small.SetRect(CRect(CPoint(10, 80), small.GetSize(dc)));
    small.OnAfterChangeRect(dc);
    small.OnDraw(dc);
    EXPECT_FALSE(small.IsMenuOnBottom());
    // Counted from the right edge: the arrow's width and 3 more pixels belong to the menu, and
    // what is left of that is the command.
    EXPECT_EQ(small.GetMenuRect().left, small.GetLayoutRect().right - Arrow() - 2 - 1);
    EXPECT_EQ(small.GetCommandRect().right, small.GetMenuRect().left);
}

TEST(RibbonButtonDraw, ImageIndexesBeyondTheStripsDrawNothing) {
    FontCanvas canvas(200, 120);
    CDC* dc = canvas.DC();
    CRuzaRibbonCategory category;
    FillCategory(category);
    // Both indexes are past the ends of the category's strips, 7 for the small image and 9 for the
    // large one.
    CRuzaRibbonButton beyond(5, L"Far", 7, 9);
    beyond.SetParentCategory(&category);
    beyond.DrawImage(dc, 0, CRect(0, 0, 32, 32));
    beyond.DrawImage(dc, 1, CRect(0, 0, 16, 16));
    CRuzaRibbonButtonsGroup group;
    CRuzaToolBarImages strip;
    ribbontest::FillStrip(strip, CSize(16, 16), 2);
    group.SetImages(&strip);
    // The strip holds 2 images, so index 2 is the first one past the end and -1 lies before the
    // start. Index 1 below is the last valid one.
    group.DrawChildImage(dc, CRect(0, 0, 16, 16), &beyond, 2);
    group.DrawChildImage(dc, CRect(0, 0, 16, 16), &beyond, -1);
    // Checked before the valid index is drawn, as the canvas is not cleared in between.
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 200, 120)));
    group.DrawChildImage(dc, CRect(0, 0, 16, 16), &beyond, 1);
    EXPECT_FALSE(canvas.UntouchedInside(CRect(0, 0, 20, 20))) << "an index inside the strip draws";
}

// The colour of an icon's middle pixel.
COLORREF IconColour(HICON icon) {
    ICONINFO info = {};
    // A missing icon gives CLR_INVALID, which GetPixel cannot return for a point inside the
    // bitmap.
    if (icon == NULL || !::GetIconInfo(icon, &info)) return CLR_INVALID;
    HDC dc = ::CreateCompatibleDC(NULL);
    // GetIconInfo creates new bitmaps that the caller has to delete. A bitmap cannot be deleted
    // while it is selected into a DC, so the old one is kept and selected back first.
    HGDIOBJ old = ::SelectObject(dc, info.hbmColor);
    const COLORREF colour = ::GetPixel(dc, 8, 8);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return colour;
}

TEST(RibbonButtonImages, TheSmallIconOfAButtonInAGroupComesFromTheGroupsStrip) {
    // Small image 5: beyond the category's four, inside the group's six.
    CRuzaRibbonCategory category;
    FillCategory(category);
    CRuzaRibbonButtonsGroup group;
    // Small image 5 and large image 1: the first is found only in the group's strip, the second
    // only in the category.
    auto* button = new CRuzaRibbonButton(5, L"Grouped", 5, 1);
    ASSERT_TRUE(group.AddButton(button));
    group.SetParentCategory(&category);
    // Asked before the group has images, to show that the icon found later comes from the strip
    // set in between.
    HICON alone = button->GetIcon(FALSE);
    EXPECT_EQ(alone, (HICON)NULL) << "without the group's images: beyond the category's strip";
    CRuzaToolBarImages strip;
    ribbontest::FillStrip(strip, CSize(16, 16), 6);
    group.SetImages(&strip);
    HICON small = button->GetIcon(FALSE);
    ASSERT_NE(small, (HICON)NULL);
    // A second strip filled in the same way gives the expected image 5 without going through the
    // button.
    CRuzaToolBarImages expected;
    ribbontest::FillStrip(expected, CSize(16, 16), 6);
    HICON fromStrip = expected.ExtractIcon(5);
    EXPECT_EQ(IconColour(small), IconColour(fromStrip));
    ::DestroyIcon(small);
    ::DestroyIcon(fromStrip);
    // The large icon still comes from the category.
    HICON large = button->GetIcon(TRUE);
    EXPECT_NE(large, (HICON)NULL);
    ::DestroyIcon(large);
}

// A custom element has no images of its own and looks up the ribbon's element with the same id.
// The second case shows that an id nobody uses gives empty sizes and draws nothing, without
// failing.
TEST(RibbonButtonImages, ACustomElementShowsTheImageOfTheRibbonsElementWithItsCommand) {
    CRuzaRibbonBar bar;
    auto* category = new CRuzaRibbonCategory(&bar, L"Home");
    FillCategory(*category);
    auto* panel = new CRuzaRibbonPanel(L"File");
    // The element that lends its image: small image 1 and large image 0 of the category, under the
    // command 8001.
    panel->Add(new CRuzaRibbonButton(8001, L"Open", 1, 0));
    category->AddPanel(panel);
    bar.AddCategory(category);
    struct Case {
        UINT id;
        CSize large, small;
        BOOL draws;
    };
    const Case cases[] = {
        {8001, CSize(32, 32), CSize(16, 16), TRUE},
        {8002, CSize(0, 0), CSize(0, 0), FALSE},  // no element of the ribbon has the command
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CRuzaRibbonButton custom(c.id, L"Mine");
        custom.SetCustom();
        // The search runs over this bar, so the element needs it before it is asked for any size.
        custom.SetParentRibbonBar(&bar);
        EXPECT_EQ(custom.GetImageSize(0), c.large);
        EXPECT_EQ(custom.GetImageSize(1), c.small);
        EXPECT_EQ(custom.HasImage(1), c.draws);
        BOOL small = FALSE;
        EXPECT_EQ(custom.GetToolTipImageSize(small), c.small);
        FontCanvas canvas(60, 60);
        custom.DrawImage(canvas.DC(), 1, CRect(10, 10, 26, 26));
        // Sizes alone do not show that the image is painted, so the canvas is checked too, and
        // then that the painting stays inside the given rectangle.
        EXPECT_EQ(!canvas.UntouchedInside(CRect(0, 0, 60, 60)), c.draws);
        EXPECT_TRUE(canvas.UntouchedOutside(CRect(10, 10, 26, 26)));
    }
}

// One data object is filled again and again, so each GetAccData call has to set the role, action
// and state afresh and leave nothing over from the call before.
TEST(RibbonButtonAccessibility, DropDownRoleAndItsOpenCloseAction) {
    CRuzaRibbonButton button(1, L"Paste");
    CRuzaAccessibilityData data;
    ASSERT_TRUE(button.GetAccData(NULL, data));
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_PUSHBUTTON);
    // A single sub-item is enough to change the role from push button to drop-down.
    ASSERT_TRUE(button.AddSubItem(new CRuzaRibbonButton(2, L"Special")));
    ASSERT_TRUE(button.GetAccData(NULL, data));
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_BUTTONDROPDOWN);
    EXPECT_EQ(data.m_strAccDefAction, CString(L"Open"));
    EXPECT_TRUE(data.m_dwAccState & STATE_SYSTEM_HASPOPUP);
    button.SetState(CRuzaBaseRibbonElement::StateDroppedDown, TRUE);
    ASSERT_TRUE(button.GetAccData(NULL, data));
    EXPECT_EQ(data.m_strAccDefAction, CString(L"Close"));
    EXPECT_TRUE(data.m_dwAccState & STATE_SYSTEM_PRESSED);
    button.SetState(CRuzaBaseRibbonElement::StateDroppedDown, FALSE);
    // Over the command part of a split button: the button's own action.
    button.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    // The peer sets what the mouse would set when it is over the command part. The button still
    // has a menu, but the action and the popup state now describe the command.
    CRuzaRibbonButtonTestPeer::SetCommandHighlighted(button, TRUE);
    ASSERT_TRUE(button.GetAccData(NULL, data));
    EXPECT_EQ(data.m_strAccDefAction, CString(L"Press"));
    EXPECT_FALSE(data.m_dwAccState & STATE_SYSTEM_HASPOPUP);

    struct Case {
        CRuzaRibbonCheckBox* element;
        int role;
    };
    CRuzaRibbonCheckBox check(3, L"Ruler");
    CRuzaRibbonRadioButton radio(4, L"Left");
    // The radio button is passed as a check box pointer, so both kinds run through the same steps
    // and differ only in the role.
    for (const Case& c : {Case{&check, ROLE_SYSTEM_CHECKBUTTON}, Case{&radio, ROLE_SYSTEM_RADIOBUTTON}}) {
        ASSERT_TRUE(c.element->GetAccData(NULL, data));
        EXPECT_EQ(data.m_nAccRole, c.role);
        EXPECT_EQ(data.m_strAccDefAction, CString(L"Check"));
        c.element->SetState(CRuzaBaseRibbonElement::StateChecked, TRUE);
        ASSERT_TRUE(c.element->GetAccData(NULL, data));
        EXPECT_EQ(data.m_strAccDefAction, CString(L"Uncheck"));
    }
}

TEST(RibbonButtonCopies, QuickAccessCopiesOfCheckAndRadioKinds) {
    CRuzaRibbonQuickAccessToolbar qat;
    struct Case {
        int type;
        CRuntimeClass* kind;
    };
    // The type set with SetQATType decides the class of the copy: 0 for a plain button, 1 for a
    // check box, 2 for a radio button.
    const Case cases[] = {{0, RUNTIME_CLASS(CRuzaRibbonButton)},
                          {1, RUNTIME_CLASS(CRuzaRibbonCheckBox)},
                          {2, RUNTIME_CLASS(CRuzaRibbonRadioButton)}};
    for (const Case& c : cases) {
        CRuzaRibbonButton button(10 + c.type, L"Bold");
        button.SetQATType(c.type);
        ASSERT_TRUE(qat.Add(&button)) << c.type;
        // The customize button stays last.
        CRuzaBaseRibbonElement* copy = qat.GetButton(qat.GetCount() - 2);
        EXPECT_EQ(copy->GetRuntimeClass(), c.kind);
        EXPECT_TRUE(copy->IsQuickAccessMode());
        EXPECT_EQ(copy->GetOriginal(), &button);
        EXPECT_EQ(copy->GetParentGroup(), &qat);
    }
    CRuzaRibbonButton unknown(20, L"Unknown");
    unknown.SetQATType(7);
    // An unknown type gives no copy at all rather than a plain button, so callers have to be ready
    // for null.
    EXPECT_EQ(unknown.CreateQATCopy(), nullptr);
    qat.RemoveAll();
}

// ---------------------------------------------------------------- drawing through the look

namespace {

// Records what the button hands the look.
class CButtonLookProbe : public CRuzaVisualManager {
    // SetDefaultManager is given a class and not an object, so the class must be creatable at run
    // time. The tests never hold the instance, which is why the records are static.
    DECLARE_DYNCREATE(CButtonLookProbe)
public:
    struct Fill {
        BOOL disabled, highlighted, droppedDown;
    };
    static std::vector<Fill> fills;
    static std::vector<int> glyphs;
    static std::vector<CString> marks;
    static int defaultImages;
    COLORREF OnFillRibbonButton(CDC*, CRuzaRibbonButton* button) override {
        // Read during the call, because the button changes these states only for the time of the
        // drawing and restores them afterwards.
        fills.push_back({button->IsDisabled(), button->IsHighlighted(), button->IsDroppedDown()});
        return (COLORREF)-1;
    }
    void OnDrawRibbonButtonGlyph(CDC*, CRuzaBaseRibbonElement*, int glyph, const CRect&) override {
        glyphs.push_back(glyph);
    }
    // The mark overrides only note their kind and do not call the base class, so they leave
    // nothing on the canvas.
    void OnDrawRibbonCheckBoxMark(CDC*, CRuzaBaseRibbonElement*, CRect, BOOL, BOOL) override { marks.push_back(L"check"); }
    void OnDrawRibbonRadioMark(CDC*, CRuzaBaseRibbonElement*, CRect, BOOL, BOOL) override { marks.push_back(L"radio"); }
    void OnDrawDefaultRibbonImage(CDC*, CRect, BOOL, BOOL, BOOL) override { ++defaultImages; }
    void OnDrawMenuCheck(CDC*, CRuzaToolbarMenuButton*, CRect, BOOL, BOOL radio) override {
        marks.push_back(radio ? L"menu radio" : L"menu check");
    }
    // The pin's second flag asks for the dark glyph.
    void OnDrawPinButton(CDC*, const CRect&, BOOL, BOOL dark, BOOL, BOOL, BOOL) override { pins.push_back(dark); }
    // The records outlive a single drawing and a single test, so they are cleared right before
    // each drawing that is to be checked.
    static void Clear() {
        fills.clear();
        glyphs.clear();
        marks.clear();
        pins.clear();
        defaultImages = 0;
    }
    static std::vector<BOOL> pins;
};
IMPLEMENT_DYNCREATE(CButtonLookProbe, CRuzaVisualManager)
std::vector<CButtonLookProbe::Fill> CButtonLookProbe::fills;
std::vector<int> CButtonLookProbe::glyphs;
std::vector<CString> CButtonLookProbe::marks;
std::vector<BOOL> CButtonLookProbe::pins;
int CButtonLookProbe::defaultImages = 0;

}  // namespace

TEST(RibbonButtonDraw, DisabledMenusQuickAccessCopiesAndListEntriesAsTheLookSeesThem) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CButtonLookProbe));
    FontCanvas canvas(200, 80);
    CDC* dc = canvas.DC();
    CRuzaRibbonCategory category;
    FillCategory(category);
    using Fill = CButtonLookProbe::Fill;
    // A disabled split button, or one with a command, loses its highlight;
    // a disabled menu-only button is drawn enabled; a delayed close draws
    // it as not dropped down.
    struct DrawCase {
        const char* name;
        BOOL split, delayed;
        UINT id;
        Fill expected;
    };
    // The expected values are disabled, highlighted and dropped down, as the look sees them. With
    // command id 1 the highlight goes even without a split. With id 0 the menu is all the button
    // has, so it keeps the highlight and appears enabled.
    const DrawCase cases[] = {{"disabled split", TRUE, FALSE, 1, {TRUE, FALSE, TRUE}},
                              {"disabled with a command", FALSE, FALSE, 1, {TRUE, FALSE, TRUE}},
                              {"disabled menu only", FALSE, FALSE, 0, {FALSE, TRUE, TRUE}},
                              {"delayed close", FALSE, TRUE, 0, {FALSE, TRUE, FALSE}}};
    for (const DrawCase& c : cases) {
        CRuzaRibbonButton button(c.id, L"Menu", 1, -1);
        button.SetParentCategory(&category);
        ASSERT_TRUE(button.AddSubItem(new CRuzaRibbonButton(9, L"Sub")));
        button.SetDefaultCommand(c.split);
        // The first three cases are disabled. Only the delayed close runs enabled, so that nothing
        // but the pending close affects its result.
        button.SetState(CRuzaBaseRibbonElement::StateDisabled, !c.delayed);
        button.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
        button.SetState(CRuzaBaseRibbonElement::StateDroppedDown, TRUE);
        button.SetDelayedMenuPending(c.delayed);
        button.SetRect(CRect(0, 0, 80, 24));
        button.OnAfterChangeRect(dc);
        CButtonLookProbe::Clear();
        button.OnDraw(dc);
        ASSERT_EQ(CButtonLookProbe::fills.size(), 1u) << c.name;
        EXPECT_EQ(CButtonLookProbe::fills[0].disabled, c.expected.disabled) << c.name;
        EXPECT_EQ(CButtonLookProbe::fills[0].highlighted, c.expected.highlighted) << c.name;
        EXPECT_EQ(CButtonLookProbe::fills[0].droppedDown, c.expected.droppedDown) << c.name;
        // What the look saw was temporary: after OnDraw the button has its real states again.
        EXPECT_TRUE(button.IsDisabled() == !c.delayed && button.IsHighlighted()) << "the states come back";
        EXPECT_EQ(CButtonLookProbe::glyphs, std::vector<int>{0}) << c.name << ": the drop-down arrow";
    }

    // A quick-access copy without images draws the default image, no text.
    CRuzaRibbonButton plain(3, L"No image");
    // The toolbar's Add is not involved here, so the copy belongs to the test, which deletes it
    // below.
    CRuzaBaseRibbonElement* copy = plain.CreateQATCopy();
    ASSERT_NE(copy, nullptr);
    copy->SetRect(CRect(0, 0, 22, 22));
    CButtonLookProbe::Clear();
    copy->OnDraw(dc);
    EXPECT_EQ(CButtonLookProbe::defaultImages, 1);
    delete copy;

    // Customization lists: a check-box copy shows a mark, a menu an arrow square.
    CRuzaRibbonButton listed(4, L"Listed");
    ASSERT_TRUE(listed.AddSubItem(new CRuzaRibbonButton(5, L"Sub")));
    CButtonLookProbe::Clear();
    listed.OnDrawOnList(dc, L"Listed", 20, CRect(0, 0, 150, 20), FALSE, FALSE);
    EXPECT_EQ(CButtonLookProbe::glyphs, std::vector<int>{1});
    // Once the sub-items are gone the entry is no longer drawn as a menu, and the type set next
    // decides which mark it shows.
    listed.RemoveAllSubItems();
    listed.SetQATType(1);
    listed.OnDrawOnList(dc, L"Listed", 20, CRect(0, 0, 150, 20), FALSE, FALSE);
    listed.SetQATType(2);
    listed.OnDrawOnList(dc, L"Listed", 20, CRect(0, 0, 150, 20), FALSE, FALSE);
    // Nothing is cleared between the three list drawings, so this also shows that the menu entry
    // drew no mark.
    EXPECT_EQ(CButtonLookProbe::marks, (std::vector<CString>{L"check", L"radio"}));

    // The classic menu look draws a menu item, not the ribbon fill.
    CRuzaRibbonButton menuLook(6, L"Menu item", 0, -1);
    menuLook.SetParentCategory(&category);
    menuLook.SetDefaultMenuLook(TRUE);
    menuLook.SetRect(CRect(0, 30, 150, 52));
    CButtonLookProbe::Clear();
    // The earlier drawings left pixels on the same canvas. Without this the check for a painted
    // menu item could pass on old content.
    canvas.Clear();
    menuLook.OnDraw(dc);
    EXPECT_TRUE(CButtonLookProbe::fills.empty());
    EXPECT_FALSE(canvas.UntouchedInside(menuLook.GetLayoutRect()));
    // Takes the probe out again, so that later tests do not draw through it.
    CRuzaVisualManager::SetDefaultManager(NULL);
}

// A list entry that keeps room for a pin shows it dark on the list's back,
// and light only on a highlight whose text is light.
TEST(RibbonButtonDraw, AListedPinIsDarkUnlessOnAHighlightWithLightText) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CButtonLookProbe));
    FontCanvas canvas(200, 40);
    const INT index = COLOR_HIGHLIGHTTEXT;
    // The system colour is shared by the whole process, so its value is saved before the cases
    // change it and put back after the loop.
    const COLORREF restore = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    struct Case {
        const char* name;
        BOOL highlighted;
        COLORREF highlightText;
        BOOL dark;
    };
    // The highlight text counts as light only if no channel is dark: RGB(255, 100, 255) has two
    // full channels and still gets the dark pin. Without a highlight the text colour plays no
    // part.
    const Case cases[] = {{"on the list's back", FALSE, RGB(255, 255, 255), TRUE},
                          {"highlighted, light text", TRUE, RGB(255, 255, 255), FALSE},
                          {"highlighted, one dark channel", TRUE, RGB(255, 100, 255), TRUE},
                          {"highlighted, dark text", TRUE, RGB(0, 0, 0), TRUE}};
    CRuzaRecentFileButton entry(1, L"&1 report.pdf", L"/tmp/report.pdf", TRUE, FALSE);
    // The pin is drawn in the space kept for the menu arrow, so an entry without that space would
    // make the cases below pointless.
    ASSERT_TRUE(entry.ReservesMenuArrowSpace());
    for (const Case& c : cases) {
        ASSERT_TRUE(TavSetSysColors(1, &index, &c.highlightText));
        // The global data keeps its own copy of the system colours, so a changed colour has no
        // effect on the drawing until it is read again.
        GetGlobalData().UpdateSysColors();
        CButtonLookProbe::Clear();
        entry.OnDrawOnList(canvas.DC(), L"report.pdf", 20, CRect(0, 0, 150, 20), c.highlighted, c.highlighted);
        EXPECT_EQ(CButtonLookProbe::pins, std::vector<BOOL>{c.dark}) << c.name;
    }
    TavSetSysColors(1, &index, &restore);
    GetGlobalData().UpdateSysColors();
    CRuzaVisualManager::SetDefaultManager(NULL);
}

// A found command in the application menu's search results shows its check
// as a menu item does when it has no image to frame.
TEST(RibbonButtonDraw, ACheckedSearchResultWithoutAnImageShowsTheMenuCheck) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CButtonLookProbe));
    FontCanvas canvas(200, 40);
    CRuzaRibbonCategory category;
    FillCategory(category);
    struct Case {
        const char* name;
        int image;
        BOOL checked, radio;
        std::vector<CString> expected;
    };
    // The last case is checked like the first and differs only in having an image, which shows
    // that the image is what suppresses the menu mark.
    const Case cases[] = {{"checked", -1, TRUE, FALSE, {L"menu check"}},
                          {"radio-checked", -1, TRUE, TRUE, {L"menu radio"}},
                          {"not checked", -1, FALSE, FALSE, {}},
                          {"checked with an image", 0, TRUE, FALSE, {}}};
    for (const Case& c : cases) {
        CRuzaRibbonButton button(7, L"Found", c.image);
        button.SetParentCategory(&category);
        button.SetSearchResultMode();
        button.SetState(CRuzaBaseRibbonElement::StateChecked, c.checked);
        // The radio state only chooses the kind of mark. The checked state decides whether there
        // is one.
        button.SetState(CRuzaBaseRibbonElement::StateRadio, c.radio);
        button.SetRect(CRect(0, 0, 150, 22));
        button.OnAfterChangeRect(canvas.DC());
        CButtonLookProbe::Clear();
        button.OnDraw(canvas.DC());
        EXPECT_EQ(CButtonLookProbe::marks, c.expected) << c.name;
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}

namespace {

// A button that notes whether image scaling was on each time it drew its image.
class CScalingWitnessButton : public CRuzaRibbonButton {
public:
    CScalingWitnessButton(UINT id, LPCTSTR text, int small, int large) : CRuzaRibbonButton(id, text, small, large) {}
    void DrawImage(CDC* pDC, int nType, CRect rectImage) override {
        // Noted before the base class draws, so the entry holds the scaling that is in force for
        // this very image.
        seen.push_back({nType, GetGlobalData().imageScaling});
        CRuzaRibbonButton::DrawImage(pDC, nType, rectImage);
    }
    std::vector<std::pair<int, BOOL>> seen;
};

}  // namespace

// Checks that the button switches scaling off around the image and on again afterwards. The flag
// is global, so leaving it off would change the images of all elements drawn later.
TEST(RibbonButtonDraw, SmallImagesInAPopupMenuOtherThanTheMainOneAreNotScaled) {
    CRuzaSystemData& sys = GetGlobalData();
    const double savedScale = sys.dpiScale;
    const BOOL savedScaling = sys.imageScaling;
    // Both values are global and are saved above. A scale of 2 with scaling on sets up the
    // situation in which the menu's exception matters.
    sys.dpiScale = 2.0;
    sys.imageScaling = TRUE;
    FontCanvas canvas(200, 120);
    CRuzaRibbonCategory category;
    FillCategory(category);
    CRuzaRibbonPanelMenuBar popupMenu;
    CRuzaRibbonMainPanel mainPanel;
    // Passing the main panel to the constructor is what makes this menu the main one, and there
    // small images keep their scaling.
    CRuzaRibbonPanelMenuBar mainMenu(&mainPanel);
    ASSERT_FALSE(popupMenu.IsMainPanel());
    ASSERT_TRUE(mainMenu.IsMainPanel());
    struct Case {
        const char* name;
        CRuzaRibbonPanelMenuBar* menu;
        BOOL large;
        BOOL scaling;
    };
    const Case cases[] = {{"small, in a popup menu", &popupMenu, FALSE, FALSE},
                          {"large, in a popup menu", &popupMenu, TRUE, TRUE},
                          {"small, in the main panel", &mainMenu, FALSE, TRUE},
                          {"small, on the bar", nullptr, FALSE, TRUE}};
    for (const Case& c : cases) {
        // Index -1 leaves the button without a large image. Together with the lower rectangle
        // below it makes the button choose the small layout.
        CScalingWitnessButton button(5, L"Copy", 1, c.large ? 0 : -1);
        button.SetParentCategory(&category);
        if (c.menu != nullptr) button.SetParentMenu(c.menu);
        button.SetRect(CRect(0, 0, 120, c.large ? 100 : 40));
        button.OnAfterChangeRect(canvas.DC());
        ASSERT_EQ(button.IsLargeImage(), c.large) << c.name;
        button.OnDraw(canvas.DC());
        // Exactly one image per drawing, so the first entry is the one to judge.
        ASSERT_EQ(button.seen.size(), 1u) << c.name;
        EXPECT_EQ(button.seen[0].second, c.scaling) << c.name;
        EXPECT_TRUE(sys.imageScaling) << c.name << ": scaling is back on";
    }
    sys.dpiScale = savedScale;
    sys.imageScaling = savedScaling;
}

// A button shows its first sub-item as its page only in backstage mode,
// also when the sub-item was added before the button went there.
TEST(RibbonButtonBackstage, TheFirstSubItemIsThePageOnlyInBackstageMode) {
    CRuzaRibbonButton view(1, L"Info");
    auto* page = new CRuzaRibbonButton(2, L"Page");
    auto* second = new CRuzaRibbonButton(3, L"Second");
    ASSERT_TRUE(view.AddSubItem(page));
    ASSERT_TRUE(view.AddSubItem(second));
    // Puts only the second sub-item in backstage mode: neither its own mode nor its presence may
    // make it the page.
    second->SetBackstageViewMode();
    EXPECT_EQ(view.GetBackstageAttachedItem(), nullptr) << "not in backstage mode";
    EXPECT_TRUE(view.HasMenu());
    view.SetBackstageViewMode();
    EXPECT_EQ(view.GetBackstageAttachedItem(), page);
    // In backstage mode the same sub-items no longer count as a menu.
    EXPECT_FALSE(view.HasMenu());
}

// A small image beside the text sits at the left of the shrunk rectangle,
// half the padding in, also when no text is drawn (compact mode) in a
// rectangle wider than the image.
TEST(RibbonButtonDraw, ASmallImageSitsAtTheLeftHalfThePaddingIn) {
    FontCanvas canvas(200, 60);
    CDC* dc = canvas.DC();
    CRuzaRibbonCategory category;
    FillCategory(category);
    // The test looks for this exact colour to find the image, so it has to match what FillCategory
    // puts into the first image.
    const COLORREF first = RGB(40, 90, 200);  // the strip's image 0
    const struct {
        BOOL compact;
        int padding;
    } cases[] = {{TRUE, 0}, {TRUE, 10}, {FALSE, 10}};
    for (const auto& c : cases) {
        CRuzaRibbonButton button(1, L"Bold", 0, -1);
        button.SetParentCategory(&category);
        button.SetPadding(CSize(c.padding, 0));
        button.SetInitialMode(TRUE);
        // The button starts in compact mode, and this takes it back to the mode with text, so both
        // cases share the remaining steps.
        if (!c.compact) button.SetCompactMode(FALSE);
        ASSERT_EQ(button.IsCompactMode(), c.compact);
        button.OnCalcTextSize(dc);
        const CRect rect(10, 10, 110, 36);
        button.SetRect(rect);
        button.OnAfterChangeRect(dc);
        canvas.Clear();
        button.OnDraw(dc);
        // Walks along the middle row from the left and stops at the first pixel in the image's
        // colour. It stays -1 if no image was drawn, which fails the comparison below.
        int left = -1;
        for (int x = 0; x < canvas.Width() && left < 0; ++x)
            if (canvas.At(x, rect.CenterPoint().y) == first) left = x;
        // The rectangle is 100 wide, so a centred image would start much further right. With a
        // padding of 10 the image starts 5 pixels after the margin.
        EXPECT_EQ(left, rect.left + button.GetMargin().cx + c.padding / 2) << c.compact << " " << c.padding;
    }
}

// The collapsed-panel button's text sits under an image of the category's
// large image height.
TEST(RibbonButtonDraw, TheCollapsedPanelButtonsTextFollowsTheCategorysLargeImageHeight) {
    for (const int side : {32, 48}) {
        FontCanvas canvas(120, 140);
        CDC* dc = canvas.DC();
        CRuzaRibbonCategory category;
        ribbontest::FillStrip(category.GetSmallImages(), CSize(16, 16), 2);
        ribbontest::FillStrip(category.GetLargeImages(), CSize(side, side), 2);
        auto* panel = new CRuzaRibbonPanel(L"Clipboard");
        ASSERT_TRUE(category.AddPanel(panel));
        // The button is part of the panel, so it is used by reference and not deleted here.
        CRuzaRibbonButton& button = panel->GetDefaultButton();
        button.OnCalcTextSize(dc);
        const CRect rect(10, 10, 110, 130);
        button.SetRect(rect);
        canvas.Clear();
        dc->SetTextColor(RGB(0, 0, 0));
        // Called directly instead of OnDraw, so no image is painted and the first black pixel
        // belongs to the text.
        button.DrawBottomText(dc, FALSE);
        int top = -1;
        // Searches row by row from the top, so the first black pixel found gives the upper edge of
        // the letters.
        for (int y = 0; y < canvas.Height() && top < 0; ++y)
            for (int x = 0; x < canvas.Width() && top < 0; ++x)
                if (canvas.At(x, y) == RGB(0, 0, 0)) top = y;
        // For a side of 32 this is 10 + 32 + 6 + 2 = 50, for 48 it is 66. A fixed image height of
        // 32 would put the second text 16 pixels too high.
        const int textTop = rect.top + side + 6 + 2;
        // Letters may start a little below the top of their line, so the test accepts a start
        // within one line height instead of an exact row.
        EXPECT_GE(top, textTop) << side;
        EXPECT_LT(top, textTop + dc->GetTextExtent(CString(L"C")).cy) << side;
    }
}
