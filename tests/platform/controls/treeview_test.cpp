// The "SysTreeView32" control: items, expanding, selection, input, scrolling and drawing.
#include "controls/controls.h"
#include "controls/treeview.h"
#include "tests/platform/controls/controls_fixture.h"

#include <map>
#include <string>

namespace {

using itest::Log;
using itest::OnMessage;

// Drives a tree view through window messages and simulated mouse and keyboard input, then checks
// its answers, the notifications the parent gets and the pixels on screen. The fixture installs a
// parent hook that logs notifications in a shared list and lets a test answer them through
// optional callbacks or a table of forced results. Tests usually build a small sample tree, clear
// the log, act, pump the queued input and compare the log with the expected codes. Many tests are
// tables whose rows run in order on the same tree, so each row starts from the state the previous
// one left.
struct TreeHeard {
    UINT code;
    UINT action;
    HTREEITEM oldItem;
    HTREEITEM newItem;
};

class TreeTest : public ctest::ControlTest {
protected:
    // The base set-up has to run first because the tests create their trees as children of its
    // parent window. The hook is installed before any tree exists, so notifications sent while
    // items are inserted are logged too, which is why Sample clears the log at its end.
    void SetUp() override {
        ControlTest::SetUp();
        OnMessage() = [this](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
            if (m != WM_NOTIFY) return false;
            auto* nm = (NMHDR*)l;
            // Custom draw is answered before the logging below, so repaints, whose number and
            // timing depend on painting, never show up in the expected code lists. With no
            // callback set the answer is 0, which asks for default drawing.
            if (nm->code == NM_CUSTOMDRAW) {
                *r = customDraw ? customDraw((NMTVCUSTOMDRAW*)l) : 0;
                return true;
            }
            TreeHeard e{nm->code, 0, nullptr, nullptr};
            // Only these codes carry an NMTREEVIEWW. Other notifications arrive with different or
            // shorter structures, so for them just the code is kept and the action and item fields
            // stay zero.
            if (nm->code == TVN_SELCHANGINGW || nm->code == TVN_SELCHANGEDW || nm->code == TVN_ITEMEXPANDINGW ||
                nm->code == TVN_ITEMEXPANDEDW || nm->code == TVN_DELETEITEMW) {
                auto* tv = (NMTREEVIEWW*)l;
                e = TreeHeard{nm->code, tv->action, tv->itemOld.hItem, tv->itemNew.hItem};
            }
            // The event is logged before the callbacks below run. A callback that sends messages
            // to the tree can cause further notifications, and those then follow the outer one in
            // the log. Requests for display information are left out, since how often the tree
            // asks for text is not part of the expected sequences.
            if (nm->code != TVN_GETDISPINFOW) heard.push_back(e);
            *r = 0;
            if (nm->code == TVN_GETDISPINFOW && dispInfo) dispInfo((NMTVDISPINFOW*)l);
            if (nm->code == TVN_ITEMEXPANDINGW && onExpanding) *r = onExpanding((NMTREEVIEWW*)l);
            // The veto table is looked up last, so an entry overrides the result of onExpanding
            // for the same code. For example, veto[TVN_ITEMEXPANDINGW] = TRUE refuses an expansion
            // even though the callback returned 0.
            auto v = veto.find(nm->code);
            if (v != veto.end()) *r = v->second;
            return true;
        };
    }
    HWND Tree(DWORD style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, int cy = 200) {
        HWND t = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | style, 10, 10, 250, cy, parent,
                                 (HMENU)(INT_PTR)101, nullptr, nullptr);
        EXPECT_NE(t, nullptr);
        return t;
    }
    static HTREEITEM Add(HWND t, HTREEITEM parentItem, const wchar_t* text, HTREEITEM after = TVI_LAST,
                         LPARAM data = 0) {
        // The structure is zeroed and the mask names only text and data, so the new item takes
        // defaults for image, state and child count. The text may be null, which one test uses
        // before switching the item to callback text.
        TVINSERTSTRUCTW is{};
        is.hParent = parentItem;
        is.hInsertAfter = after;
        is.item.mask = TVIF_TEXT | TVIF_PARAM;
        is.item.pszText = const_cast<LPWSTR>(text);
        is.item.lParam = data;
        return (HTREEITEM)SendMessageW(t, TVM_INSERTITEMW, 0, (LPARAM)&is);
    }
    // Document > (Pages > (Page 1, Page 2), Fonts), Settings.
    void Sample(HWND t) {
        // Insertion order matters: siblings go in with TVI_LAST, so they appear as listed, and
        // nothing is expanded, leaving just Document and Settings visible. The handles go into
        // fixture members so that the step tables can refer to them. The log is cleared last so
        // that a test sees only what it causes itself.
        doc = Add(t, TVI_ROOT, L"Document");
        pages = Add(t, doc, L"Pages");
        page1 = Add(t, pages, L"Page 1");
        page2 = Add(t, pages, L"Page 2");
        fonts = Add(t, doc, L"Fonts");
        settings = Add(t, TVI_ROOT, L"Settings");
        heard.clear();
    }
    static HTREEITEM Next(HWND t, UINT code, HTREEITEM from = nullptr) {
        return (HTREEITEM)SendMessageW(t, TVM_GETNEXTITEM, code, (LPARAM)from);
    }
    static bool Expanded(HWND t, HTREEITEM it) {
        // The result is masked again, so state bits the control might return beyond those asked
        // for cannot make a collapsed item look expanded.
        return (SendMessageW(t, TVM_GETITEMSTATE, (WPARAM)it, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    }
    static RECT ItemRect(HWND t, HTREEITEM it, BOOL textOnly = TRUE) {
        // TVM_GETITEMRECT takes its item handle in the first bytes of the same RECT it fills, so
        // the handle is written over the start of the rectangle before the call. The message fails
        // for an item that is not visible, for instance under a collapsed parent, and the
        // expectation then reports it.
        RECT r{};
        *(HTREEITEM*)&r = it;
        EXPECT_TRUE(SendMessageW(t, TVM_GETITEMRECT, textOnly, (LPARAM)&r));
        return r;
    }
    std::vector<UINT> Codes() {
        std::vector<UINT> out;
        // Focus changes and key presses are dropped so that one expected list serves however the
        // focus arrived. Tests that care about TVN_KEYDOWN look at the raw log instead.
        for (auto& e : heard)
            if (e.code != NM_SETFOCUS && e.code != NM_KILLFOCUS && e.code != TVN_KEYDOWN) out.push_back(e.code);
        return out;
    }
    void Key(WORD vk) {
        // Press and release are both queued before pumping, so the tree has handled the whole
        // keystroke and sent its notifications by the time this returns.
        TavKeyInput(vk, TRUE);
        TavKeyInput(vk, FALSE);
        Pump();
    }
    void ClickAt(HWND t, int x, int y, bool twice = false) {
        // Both clicks of a pair go in without advancing the clock, so they count as a double
        // click. Two separate calls can also merge into one if they hit the same spot, which is
        // why tests advance the clock between them.
        Click(At(t, x, y));
        if (twice) Click(At(t, x, y));
        Pump();
    }

    // These stay null unless Sample has run. Step tables store pointers to them, and after a
    // deletion a member still holds the old handle value, which lets a test check that stale
    // handles are refused.
    HTREEITEM doc{}, pages{}, page1{}, page2{}, fonts{}, settings{};
    std::vector<TreeHeard> heard;
    // Maps a notification code to the result the parent returns for it. What a nonzero result
    // means depends on the code: it refuses a selection change, an expansion or the start of label
    // editing, and for NM_DBLCLK it suppresses the default toggle.
    std::map<UINT, LRESULT> veto;
    std::function<void(NMTVDISPINFOW*)> dispInfo;
    std::function<LRESULT(NMTREEVIEWW*)> onExpanding;
    std::function<LRESULT(NMTVCUSTOMDRAW*)> customDraw;
};

const UINT kSelChanging = TVN_SELCHANGINGW, kSelChanged = TVN_SELCHANGEDW, kExpanding = TVN_ITEMEXPANDINGW,
           kExpanded = TVN_ITEMEXPANDEDW;

TEST_F(TreeTest, KeysExpandCollapseAndWalkWithNotifications) {
    HWND t = Tree();
    Sample(t);
    SetFocus(t);
    // The caret is placed by message and the log cleared afterwards, so the first key starts from
    // a known item and its TVN_KEYDOWN is the first entry.
    SendMessageW(t, TVM_SELECTITEM, TVGN_CARET, (LPARAM)doc);
    heard.clear();
    struct Step {
        const char* name;
        WORD vk;
        HTREEITEM* caret;
        bool docExpanded;
        std::vector<UINT> codes;
    };
    // The rows form one walk. Right opens Document, Right again enters Pages, and Down reaches
    // Fonts because Pages is still collapsed. Left then climbs to Document and Left again closes
    // it, so Down now jumps to Settings. Reordering or removing a row changes what the later ones
    // should see.
    const Step steps[] = {
        {"right expands", VK_RIGHT, &doc, true, {kExpanding, kExpanded}},
        {"right again goes to the first child", VK_RIGHT, &pages, true, {kSelChanging, kSelChanged}},
        {"down walks the visible rows", VK_DOWN, &fonts, true, {kSelChanging, kSelChanged}},
        {"left on a leaf goes to the parent", VK_LEFT, &doc, true, {kSelChanging, kSelChanged}},
        {"left collapses", VK_LEFT, &doc, false, {kExpanding, kExpanded}},
        {"down skips the hidden rows", VK_DOWN, &settings, false, {kSelChanging, kSelChanged}},
        {"up", VK_UP, &doc, false, {kSelChanging, kSelChanged}},
        {"plus expands", VK_ADD, &doc, true, {kExpanding, kExpanded}},
        {"minus collapses", VK_SUBTRACT, &doc, false, {kExpanding, kExpanded}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        heard.clear();
        Key(s.vk);
        EXPECT_EQ(Next(t, TVGN_CARET), *s.caret);
        EXPECT_EQ(Expanded(t, doc), s.docExpanded);
        EXPECT_EQ(Codes(), s.codes);
        // This has to be an assertion that stops the test, because front() on an empty vector is
        // undefined.
        ASSERT_FALSE(heard.empty());
        // The parent must hear of the key before any change it causes. Codes() filters this
        // notification out, so its place is checked on the raw log.
        EXPECT_EQ(heard.front().code, (UINT)TVN_KEYDOWN);
        for (auto& e : heard) {
            if (e.code == kSelChanged) {
                EXPECT_EQ(e.action, (UINT)TVC_BYKEYBOARD);
                EXPECT_EQ(e.newItem, *s.caret);
            }
            if (e.code == kExpanded) {
                EXPECT_EQ(e.action, (UINT)(s.docExpanded ? TVE_EXPAND : TVE_COLLAPSE));
            }
        }
    }
    // Typing finds the next visible item by its start; backspace goes to the parent.
    Key(VK_RIGHT);
    // The Right key just before reopened Document, which makes Fonts visible; a hidden item would
    // not be found by typing.
    TavTypeText(L"f");
    Pump();
    EXPECT_EQ(Next(t, TVGN_CARET), fonts);
    Key(VK_BACK);
    EXPECT_EQ(Next(t, TVGN_CARET), doc);
    // Moving the clock on ends the earlier search, so "SE" starts a new prefix instead of
    // extending "f". The capitals also show that matching "Settings" ignores case.
    TavAdvanceClock(5000);
    TavTypeText(L"SE");
    Pump();
    EXPECT_EQ(Next(t, TVGN_CARET), settings);
    SendMessageW(t, TVM_SELECTITEM, TVGN_CARET, (LPARAM)doc);
    SendMessageW(t, TVM_EXPAND, TVE_COLLAPSE, (LPARAM)doc);
    // The parent may refuse either change.
    veto[kExpanding] = TRUE;
    // Document was collapsed and selected again above, so Right would normally expand it. If it
    // were already open, the key would move the caret instead and the refusal would not be tested.
    Key(VK_RIGHT);
    EXPECT_FALSE(Expanded(t, doc));
    veto.clear();
    veto[kSelChanging] = TRUE;
    heard.clear();
    Key(VK_DOWN);
    EXPECT_EQ(Next(t, TVGN_CARET), doc);
    // A refused change stops after the question: TVN_SELCHANGING is sent but no TVN_SELCHANGED
    // follows, and the caret stays on Document.
    EXPECT_EQ(Codes(), std::vector<UINT>{kSelChanging});
}

TEST_F(TreeTest, MouseSelectsTogglesOnTheButtonAndOnDoubleClicks) {
    HWND t = Tree();
    Sample(t);
    SendMessageW(t, TVM_EXPAND, TVE_EXPAND, (LPARAM)doc);
    SendMessageW(t, TVM_SELECTITEM, TVGN_CARET, (LPARAM)fonts);
    RECT docLabel = ItemRect(t, doc);
    // With lines at the root, a top-level item's button sits in the first indent column, so half
    // the indent is its horizontal middle. Document stays the first row throughout, so this label
    // rectangle and its middle remain valid while the branch opens and closes.
    const int indent = (int)SendMessageW(t, TVM_GETINDENT, 0, 0);
    const int mid = (docLabel.top + docLabel.bottom) / 2;
    heard.clear();

    // The button collapses; the selection inside comes up to the item.
    TVHITTESTINFO hi{{indent / 2, mid}, 0, nullptr};
    EXPECT_EQ((HTREEITEM)SendMessageW(t, TVM_HITTEST, 0, (LPARAM)&hi), doc);
    EXPECT_EQ(hi.flags, (UINT)TVHT_ONITEMBUTTON);
    ClickAt(t, indent / 2, mid);
    EXPECT_FALSE(Expanded(t, doc));
    EXPECT_EQ(Next(t, TVGN_CARET), doc);
    // The order is part of the contract. The caret was on Fonts inside the branch, so it moves up
    // to Document after the parent has allowed the collapse but before it is told that the
    // collapse is done. NM_CLICK comes last.
    EXPECT_EQ(Codes(), (std::vector<UINT>{kExpanding, kSelChanging, kSelChanged, kExpanded, NM_CLICK}));
    EXPECT_EQ(GetFocus(), t);

    // A click on a label selects it.
    heard.clear();
    RECT s = ItemRect(t, settings);
    ClickAt(t, s.left + 5, (s.top + s.bottom) / 2);
    EXPECT_EQ(Next(t, TVGN_CARET), settings);
    EXPECT_EQ(Codes(), (std::vector<UINT>{kSelChanging, kSelChanged, NM_CLICK}));
    // Indexing the raw log works because the tree already has the focus from the previous click,
    // so no focus notification comes ahead of the two selection entries.
    EXPECT_EQ(heard[1].action, (UINT)TVC_BYMOUSE);
    EXPECT_EQ(heard[1].oldItem, doc);

    // A double click on a label toggles, unless the parent takes NM_DBLCLK.
    heard.clear();
    // The first click selects Document and the second opens it, as it was left collapsed by the
    // button click above.
    ClickAt(t, docLabel.left + 5, mid, true);
    EXPECT_TRUE(Expanded(t, doc));
    EXPECT_EQ(Next(t, TVGN_CARET), doc);
    // Without this pause the next click could pair with the previous one. The following double
    // click then leaves Document expanded because the parent claims NM_DBLCLK; the default action
    // would have collapsed it.
    TavAdvanceClock(1000);
    veto[NM_DBLCLK] = TRUE;
    ClickAt(t, docLabel.left + 5, mid, true);
    EXPECT_TRUE(Expanded(t, doc));
    // The space right of a label selects nothing without full-row select.
    TavAdvanceClock(1000);
    heard.clear();
    // Asking for the full row rather than the text gives a right edge well past the short label
    // "Pages". The row exists only because Document is still expanded.
    RECT row = ItemRect(t, pages, FALSE);
    ClickAt(t, row.right - 5, (row.top + row.bottom) / 2);
    EXPECT_EQ(Next(t, TVGN_CARET), doc);
}

TEST_F(TreeTest, ExpandMessageTellsTheParentOnlyUntilExpandedOnce) {
    HWND t = Tree();
    Sample(t);
    struct Step {
        const char* name;
        UINT code;
        HTREEITEM* item;
        BOOL result;
        bool expanded;
        std::vector<UINT> codes;
    };
    // The rows share one tree. The first expansion marks Document as expanded once, and that
    // silences the next collapse and toggle. The reset then deletes Pages, Page 1, Page 2 and
    // Fonts, hence four deletions, and leaves an item with nothing to expand.
    const Step steps[] = {
        {"first expand", TVE_EXPAND, &doc, TRUE, true, {kExpanding, kExpanded}},
        {"collapse after that is silent", TVE_COLLAPSE, &doc, TRUE, false, {}},
        {"toggle", TVE_TOGGLE, &doc, TRUE, true, {}},
        {"collapse and reset (still silent) removes the branch", TVE_COLLAPSE | TVE_COLLAPSERESET, &doc, TRUE, false,
         {TVN_DELETEITEMW, TVN_DELETEITEMW, TVN_DELETEITEMW, TVN_DELETEITEMW}},
        {"no children left to show", TVE_EXPAND, &doc, FALSE, false, {}},
        {"a leaf", TVE_EXPAND, &settings, FALSE, false, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        heard.clear();
        // Both sides are reduced to true or false, so any nonzero result counts as success.
        EXPECT_EQ(SendMessageW(t, TVM_EXPAND, s.code, (LPARAM)*s.item) != 0, s.result != 0);
        EXPECT_EQ(Expanded(t, *s.item), s.expanded);
        EXPECT_EQ(Codes(), s.codes);
    }
    EXPECT_EQ(Next(t, TVGN_CHILD, doc), nullptr);
    EXPECT_EQ(SendMessageW(t, TVM_GETCOUNT, 0, 0), 2);
    // After the reset the next expansion is told again.
    HTREEITEM again = Add(t, doc, L"Again");
    ASSERT_NE(again, nullptr);
    heard.clear();
    EXPECT_TRUE(SendMessageW(t, TVM_EXPAND, TVE_EXPAND, (LPARAM)doc));
    EXPECT_EQ(Codes(), (std::vector<UINT>{kExpanding, kExpanded}));
}

TEST_F(TreeTest, ChildrenAskedForWhenExpandingAreFilledInThen) {
    HWND t = Tree();
    TVINSERTSTRUCTW is{};
    is.hParent = TVI_ROOT;
    is.hInsertAfter = TVI_LAST;
    is.item.mask = TVIF_TEXT | TVIF_CHILDREN;
    is.item.pszText = LPSTR_TEXTCALLBACKW;
    // The tree has to ask the parent whether this item has children. The answer of 1 given below
    // claims a child before any exists, which is what allows the expansion that then creates it.
    is.item.cChildren = I_CHILDRENCALLBACK;
    HTREEITEM folder = (HTREEITEM)SendMessageW(t, TVM_INSERTITEMW, 0, (LPARAM)&is);
    int asked = 0;
    dispInfo = [&](NMTVDISPINFOW* d) {
        ++asked;
        // One request may ask for the child count, the text or both, so only the fields named in
        // the mask are filled.
        if (d->item.mask & TVIF_CHILDREN) d->item.cChildren = 1;
        if (d->item.mask & TVIF_TEXT) wcsncpy(d->item.pszText, L"Folder", (size_t)d->item.cchTextMax);
    };
    onExpanding = [&](NMTREEVIEWW* nm) {
        // The child is inserted while the tree is still inside its expanding notification, so the
        // control has to count children after the parent returns. Returning 0 lets the expansion
        // go on.
        Add(t, nm->itemNew.hItem, L"Loaded");
        return (LRESULT)0;
    };
    wchar_t buf[32] = {};
    TVITEMW it{};
    it.mask = TVIF_TEXT | TVIF_CHILDREN;
    it.hItem = folder;
    it.pszText = buf;
    it.cchTextMax = 32;
    ASSERT_TRUE(SendMessageW(t, TVM_GETITEMW, 0, (LPARAM)&it));
    EXPECT_STREQ(buf, L"Folder");
    EXPECT_EQ(it.cChildren, 1);
    EXPECT_GT(asked, 0);
    EXPECT_TRUE(SendMessageW(t, TVM_EXPAND, TVE_EXPAND, (LPARAM)folder));
    HTREEITEM child = Next(t, TVGN_CHILD, folder);
    ASSERT_NE(child, nullptr);
    // Being the next visible item proves that the new child was not merely added but is shown
    // under its expanded parent.
    EXPECT_EQ(Next(t, TVGN_NEXTVISIBLE, folder), child);

    // TVIF_DI_SETITEM keeps the answer: no more questions.
    HTREEITEM kept = Add(t, TVI_ROOT, nullptr);
    TVITEMW cb{};
    cb.mask = TVIF_TEXT;
    cb.hItem = kept;
    cb.pszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(t, TVM_SETITEMW, 0, (LPARAM)&cb);
    dispInfo = [&](NMTVDISPINFOW* d) {
        ++asked;
        wcsncpy(d->item.pszText, L"Once", (size_t)d->item.cchTextMax);
        // Setting this flag tells the tree to store the text it was just given. Two reads follow,
        // and the counter must stop at 1 because the second is answered from the stored copy.
        d->item.mask |= TVIF_DI_SETITEM;
    };
    asked = 0;
    it.hItem = kept;
    it.mask = TVIF_TEXT;
    SendMessageW(t, TVM_GETITEMW, 0, (LPARAM)&it);
    SendMessageW(t, TVM_GETITEMW, 0, (LPARAM)&it);
    EXPECT_STREQ(buf, L"Once");
    EXPECT_EQ(asked, 1);
}

TEST_F(TreeTest, SelectionMakesItemsVisibleAndSurvivesDeletion) {
    HWND t = Tree();
    Sample(t);
    // Page 2 starts under two collapsed levels, so selecting it must open both Document and Pages.
    EXPECT_TRUE(SendMessageW(t, TVM_SELECTITEM, TVGN_CARET, (LPARAM)page2));
    EXPECT_TRUE(Expanded(t, doc));
    EXPECT_TRUE(Expanded(t, pages));
    EXPECT_EQ(SendMessageW(t, TVM_GETITEMSTATE, (WPARAM)page2, TVIS_SELECTED), TVIS_SELECTED);
    ASSERT_EQ(Codes().back(), kSelChanged);
    EXPECT_EQ(heard.back().action, (UINT)TVC_UNKNOWN);

    struct Step {
        const char* name;
        HTREEITEM* gone;
        HTREEITEM* caretAfter;
        size_t deleted;
    };
    HTREEITEM none = nullptr;
    // Each deletion starts from the caret the previous row left. Removing Pages also removes Page
    // 1, the only page left, so two deletions are reported and the caret goes to Fonts. Deleting
    // Settings leaves the caret alone, then Fonts hands it to Document, and the last deletion
    // leaves no caret.
    const Step steps[] = {
        {"last child: the previous sibling", &page2, &page1, 1},
        {"a branch holding the caret: its next sibling", &pages, &fonts, 2},
        {"an item away from the caret", &settings, &fonts, 1},
        {"only child: the parent", &fonts, &doc, 1},
        {"the last item", &doc, &none, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        heard.clear();
        EXPECT_TRUE(SendMessageW(t, TVM_DELETEITEM, 0, (LPARAM)*s.gone));
        EXPECT_EQ(Next(t, TVGN_CARET), *s.caretAfter);
        size_t deletes = 0;
        for (auto& e : heard)
            if (e.code == TVN_DELETEITEMW) ++deletes;
        EXPECT_EQ(deletes, s.deleted);
        // A stale handle is refused.
        EXPECT_FALSE(SendMessageW(t, TVM_DELETEITEM, 0, (LPARAM)*s.gone));
        TVITEMW it{};
        it.mask = TVIF_PARAM;
        it.hItem = *s.gone;
        EXPECT_FALSE(SendMessageW(t, TVM_GETITEMW, 0, (LPARAM)&it));
    }
    EXPECT_EQ(SendMessageW(t, TVM_GETCOUNT, 0, 0), 0);
}

TEST_F(TreeTest, NavigationCodesAndInsertionPlaces) {
    HWND t = Tree();
    Sample(t);
    SendMessageW(t, TVM_EXPAND, TVE_EXPAND, (LPARAM)doc);
    struct Case {
        const char* name;
        UINT code;
        HTREEITEM* from;
        HTREEITEM* want;
    };
    HTREEITEM none = nullptr;
    // Only Document is expanded. That is why the visible row after Pages is Fonts, and why asking
    // for the next visible item from the hidden Page 1 yields null.
    const Case cases[] = {
        {"root", TVGN_ROOT, &none, &doc},
        {"child", TVGN_CHILD, &doc, &pages},
        {"next", TVGN_NEXT, &pages, &fonts},
        {"no next", TVGN_NEXT, &fonts, &none},
        {"previous", TVGN_PREVIOUS, &fonts, &pages},
        {"parent", TVGN_PARENT, &page1, &pages},
        {"top level has no parent", TVGN_PARENT, &doc, &none},
        {"next visible skips collapsed children", TVGN_NEXTVISIBLE, &pages, &fonts},
        {"previous visible", TVGN_PREVIOUSVISIBLE, &settings, &fonts},
        {"first visible", TVGN_FIRSTVISIBLE, &none, &doc},
        {"last visible", TVGN_LASTVISIBLE, &none, &settings},
        {"hidden items are not visible", TVGN_NEXTVISIBLE, &page1, &none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Next(t, c.code, *c.from), *c.want);
    }

    HWND s = Tree();
    // The data values identify the items in order(). Alpha goes first, delta last and Charlie
    // right after beta, giving 1, 2, 3, 4; the sorted insertion then puts bravo (5) between beta
    // and Charlie, giving 1, 2, 5, 3, 4.
    HTREEITEM b = Add(s, TVI_ROOT, L"beta", TVI_LAST, 2);
    Add(s, TVI_ROOT, L"Alpha", TVI_FIRST, 1);
    Add(s, TVI_ROOT, L"delta", TVI_LAST, 4);
    Add(s, TVI_ROOT, L"Charlie", b, 3);
    Add(s, TVI_ROOT, L"bravo", TVI_SORT, 5);
    auto order = [&]() {
        std::vector<LPARAM> out;
        for (HTREEITEM i = Next(s, TVGN_ROOT); i; i = Next(s, TVGN_NEXT, i)) {
            TVITEMW it{};
            it.mask = TVIF_PARAM;
            it.hItem = i;
            SendMessageW(s, TVM_GETITEMW, 0, (LPARAM)&it);
            out.push_back(it.lParam);
        }
        return out;
    };
    EXPECT_EQ(order(), (std::vector<LPARAM>{1, 2, 5, 3, 4}));
    SendMessageW(s, TVM_SORTCHILDREN, FALSE, 0);
    EXPECT_EQ(order(), (std::vector<LPARAM>{1, 2, 5, 3, 4}));  // beta < bravo < Charlie, case-blind
    // The comparison receives the items' data values, not their texts, and b - a puts larger
    // values first, so the result is 5 down to 1 whatever the labels say. It captures nothing, as
    // it must to convert to a plain function pointer.
    TVSORTCB cb{TVI_ROOT, [](LPARAM a, LPARAM b, LPARAM) { return (int)(b - a); }, 0};
    SendMessageW(s, TVM_SORTCHILDRENCB, FALSE, (LPARAM)&cb);
    EXPECT_EQ(order(), (std::vector<LPARAM>{5, 4, 3, 2, 1}));
}

TEST_F(TreeTest, RowsHitTestAndScrollIntoView) {
    HWND t = Tree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 100);
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 40; ++i) items.push_back(Add(t, TVI_ROOT, (L"Item " + std::to_wstring(i)).c_str()));
    const int ih = (int)SendMessageW(t, TVM_GETITEMHEIGHT, 0, 0);
    ASSERT_GT(ih, 8);
    const int page = (int)SendMessageW(t, TVM_GETVISIBLECOUNT, 0, 0);
    RECT client;
    GetClientRect(t, &client);
    // The integer division means that a row cut off by the bottom edge does not count as visible.
    EXPECT_EQ(page, client.bottom / ih);
    for (int i : {0, 1, 3}) {
        RECT r = ItemRect(t, items[(size_t)i], FALSE);
        EXPECT_EQ(r.top, i * ih);
        EXPECT_EQ(r.bottom - r.top, ih);
        TVHITTESTINFO hi{{ItemRect(t, items[(size_t)i]).left + 3, r.top + ih / 2}, 0, nullptr};
        EXPECT_EQ((HTREEITEM)SendMessageW(t, TVM_HITTEST, 0, (LPARAM)&hi), items[(size_t)i]);
        EXPECT_EQ(hi.flags, (UINT)TVHT_ONITEMLABEL);
    }
    EXPECT_TRUE(GetWindowLongW(t, GWL_STYLE) & WS_VSCROLL);

    EXPECT_TRUE(SendMessageW(t, TVM_ENSUREVISIBLE, 0, (LPARAM)items[30]));
    // Scrolling goes only as far as needed, so item 30 becomes the last full row. With a page of 5
    // rows, for example, the first visible item is 30 - 5 + 1 = 26 and item 30 sits 4 rows down.
    EXPECT_EQ(Next(t, TVGN_FIRSTVISIBLE), items[(size_t)(30 - page + 1)]);
    EXPECT_EQ(ItemRect(t, items[30], FALSE).top, (page - 1) * ih);
    EXPECT_EQ(GetScrollPos(t, SB_VERT), 30 - page + 1);
    SendMessageW(t, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(Next(t, TVGN_FIRSTVISIBLE), items[(size_t)(30 - page)]);
    SendMessageW(t, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(Next(t, TVGN_FIRSTVISIBLE), items[0]);
    SendMessageW(t, WM_VSCROLL, SB_BOTTOM, 0);
    // The last page is full rather than ending in blank space: with 5 rows per page, the first of
    // the 40 items shown is item 35.
    EXPECT_EQ(Next(t, TVGN_FIRSTVISIBLE), items[(size_t)(40 - page)]);
    // Keys scroll the caret into view too.
    SetFocus(t);
    // The view is at the bottom here, so selecting the first item has to scroll back up, and End
    // then has to scroll down again.
    SendMessageW(t, TVM_SELECTITEM, TVGN_CARET, (LPARAM)items[0]);
    EXPECT_EQ(Next(t, TVGN_FIRSTVISIBLE), items[0]);
    Key(VK_END);
    EXPECT_EQ(Next(t, TVGN_CARET), items[39]);
    EXPECT_EQ(Next(t, TVGN_FIRSTVISIBLE), items[(size_t)(40 - page)]);
    // Below the last row nothing is hit.
    SendMessageW(t, TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT);
    Add(t, TVI_ROOT, L"Only");
    // One item is left, so a point three row heights down lies below it. The flags start at 0, so
    // TVHT_NOWHERE must come from the control.
    TVHITTESTINFO below{{20, ih * 3}, 0, nullptr};
    EXPECT_EQ(SendMessageW(t, TVM_HITTEST, 0, (LPARAM)&below), 0);
    EXPECT_EQ(below.flags, (UINT)TVHT_NOWHERE);
    EXPECT_FALSE(GetWindowLongW(t, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(TreeTest, LongLabelsScrollSideways) {
    HWND t = Tree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 150);
    HTREEITEM top = Add(t, TVI_ROOT, L"Folder");
    HTREEITEM deep = Add(t, top, L"A very long label that cannot fit into a narrow tree view at all");
    SendMessageW(t, TVM_EXPAND, TVE_EXPAND, (LPARAM)top);
    ASSERT_TRUE(GetWindowLongW(t, GWL_STYLE) & WS_HSCROLL);
    RECT client;
    GetClientRect(t, &client);
    RECT r0 = ItemRect(t, deep);
    EXPECT_GT(r0.right, client.right);
    const int indent = (int)SendMessageW(t, TVM_GETINDENT, 0, 0);
    SendMessageW(t, WM_HSCROLL, SB_LINERIGHT, 0);
    // One step sideways is one indent, and the scroll position is in pixels, so the label moves
    // left by exactly that position.
    EXPECT_EQ(ItemRect(t, deep).left, r0.left - indent);
    EXPECT_EQ(GetScrollPos(t, SB_HORZ), indent);
    SendMessageW(t, WM_HSCROLL, SB_RIGHT, 0);
    // The range ends where the widest visible label meets the right edge of the client area, with
    // no empty space beyond it.
    EXPECT_EQ(ItemRect(t, deep).right, client.right);
    // Hit testing follows the scrolled rows.
    RECT r = ItemRect(t, deep);
    TVHITTESTINFO hi{{r.right - 5, (r.top + r.bottom) / 2}, 0, nullptr};
    EXPECT_EQ((HTREEITEM)SendMessageW(t, TVM_HITTEST, 0, (LPARAM)&hi), deep);
    SendMessageW(t, WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(ItemRect(t, deep).left, r0.left);
    // Collapsed, the long row no longer counts.
    SendMessageW(t, TVM_EXPAND, TVE_COLLAPSE, (LPARAM)top);
    EXPECT_FALSE(GetWindowLongW(t, GWL_STYLE) & WS_HSCROLL);
    HWND fixed = Tree(TVS_HASBUTTONS | TVS_NOHSCROLL, 150);
    Add(fixed, TVI_ROOT, L"A very long label that cannot fit into a narrow tree view at all");
    EXPECT_FALSE(GetWindowLongW(fixed, GWL_STYLE) & WS_HSCROLL);
}

TEST_F(TreeTest, CustomDrawStagesAndColoursReachThePixels) {
    HWND t = Tree();
    Sample(t);
    std::vector<std::pair<DWORD, HTREEITEM>> stages;
    customDraw = [&](NMTVCUSTOMDRAW* cd) -> LRESULT {
        stages.push_back({cd->nmcd.dwDrawStage, (HTREEITEM)cd->nmcd.dwItemSpec});
        // Item stages arrive only because this answer asks for them. Document then takes the
        // default and gets no post-paint call, while Settings asks for one, which gives the five
        // stages expected below. The item handle is null in the two stages for the whole control.
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            EXPECT_EQ(cd->iLevel, 0);
            if ((HTREEITEM)cd->nmcd.dwItemSpec == settings) {
                cd->clrText = RGB(255, 0, 0);
                cd->clrTextBk = RGB(0, 255, 0);
                return CDRF_NOTIFYPOSTPAINT;
            }
        }
        return CDRF_DODEFAULT;
    };
    SendMessageW(t, TVM_SETBKCOLOR, 0, RGB(10, 20, 30));
    InvalidateRect(t, nullptr, TRUE);
    // Painting happens inside this call, so the stage list is complete when it returns.
    UpdateWindow(t);
    using S = std::pair<DWORD, HTREEITEM>;
    EXPECT_EQ(stages, (std::vector<S>{{CDDS_PREPAINT, nullptr},
                                      {CDDS_ITEMPREPAINT, doc},
                                      {CDDS_ITEMPREPAINT, settings},
                                      {CDDS_ITEMPOSTPAINT, settings},
                                      {CDDS_POSTPAINT, nullptr}}));
    auto px = [&](int x, int y) {
        POINT p = At(t, x, y);
        return TavGetScreenPixel(p.x, p.y);
    };
    RECT s = ItemRect(t, settings);
    int red = 0, green = 0;
    for (int y = s.top; y < s.bottom; ++y)
        for (int x = s.left; x < s.right; ++x) {
            COLORREF c = px(x, y);
            if (c == RGB(255, 0, 0)) ++red;
            if (c == RGB(0, 255, 0)) ++green;
        }
    // Only pixels of the exact colour are counted, and the limits are low: a few red ones for the
    // text and a third of the label rectangle in green, which leaves room for the glyphs.
    EXPECT_GT(red, 5);
    EXPECT_GT(green, (s.right - s.left) * (s.bottom - s.top) / 3);
    EXPECT_EQ(px(240, 150), RGB(10, 20, 30));  // background colour below the rows
    EXPECT_EQ(SendMessageW(t, TVM_GETBKCOLOR, 0, 0), (LRESULT)RGB(10, 20, 30));
    // The message returns the previous colour, and -1 goes back to the system window colour. The
    // check after the next repaint compares against that colour.
    EXPECT_EQ(SendMessageW(t, TVM_SETBKCOLOR, 0, -1), (LRESULT)RGB(10, 20, 30));

    // Skipping the default leaves the background only.
    customDraw = [&](NMTVCUSTOMDRAW* cd) -> LRESULT {
        // The whole-control stage must still ask for item stages, otherwise the items would be
        // drawn by default without a chance to skip them.
        return cd->nmcd.dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : CDRF_SKIPDEFAULT;
    };
    InvalidateRect(t, nullptr, TRUE);
    UpdateWindow(t);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    bool plain = true;
    RECT d = ItemRect(t, doc);
    for (int y = d.top; y < d.bottom; ++y)
        for (int x = 0; x < d.right; ++x)
            if (px(x, y) != window) plain = false;
    EXPECT_TRUE(plain);
}

TEST_F(TreeTest, SelectedItemLinesAndButtonsAreDrawn) {
    HWND t = Tree();
    Sample(t);
    SendMessageW(t, TVM_SETLINECOLOR, 0, RGB(200, 0, 0));
    SendMessageW(t, TVM_SETTEXTCOLOR, 0, RGB(0, 0, 200));
    SendMessageW(t, TVM_SELECTITEM, TVGN_CARET, (LPARAM)settings);
    // The selected row is expected in the highlight colour, so the tree gets the focus before it
    // is painted.
    SetFocus(t);
    UpdateWindow(t);
    auto px = [&](int x, int y) {
        POINT p = At(t, x, y);
        return TavGetScreenPixel(p.x, p.y);
    };
    auto count = [&](RECT r, COLORREF c) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (px(x, y) == c) ++n;
        return n;
    };
    RECT sel = ItemRect(t, settings), other = ItemRect(t, doc);
    const COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_GT(count(sel, hl), (sel.right - sel.left) * (sel.bottom - sel.top) / 3);
    EXPECT_EQ(count(other, hl), 0);
    EXPECT_GT(count(other, RGB(0, 0, 200)), 5);
    // Dotted lines in the indent column, and the button of the item with children.
    const int indent = (int)SendMessageW(t, TVM_GETINDENT, 0, 0);
    RECT column{0, other.top, indent, sel.bottom};
    EXPECT_GT(count(column, RGB(200, 0, 0)), 4);
    // A square of 9 by 9 pixels around the middle of the button column: from -4 up to but not
    // including +5. The same square beside Settings must hold no text-coloured pixel, as that item
    // has no children and so no plus sign.
    RECT button{indent / 2 - 4, (other.top + other.bottom) / 2 - 4, indent / 2 + 5, (other.top + other.bottom) / 2 + 5};
    EXPECT_GT(count(button, RGB(0, 0, 200)), 4);  // the plus sign
    RECT leafButton{indent / 2 - 4, (sel.top + sel.bottom) / 2 - 4, indent / 2 + 5, (sel.top + sel.bottom) / 2 + 5};
    EXPECT_EQ(count(leafButton, RGB(0, 0, 200)), 0);
}

TEST_F(TreeTest, LabelEditingAsksBeforeAndAfter) {
    HWND t = Tree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS);
    Sample(t);
    std::vector<std::wstring> ended;  // "<null>" for a cancelled edit
    LRESULT accept = TRUE;
    // This takes a copy of the fixture's hook before it is replaced, so the new one can pass on
    // everything but the end of editing. As a result TVN_ENDLABELEDITW appears in ended and not in
    // heard.
    auto base = OnMessage();
    OnMessage() = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
        if (m == WM_NOTIFY && ((NMHDR*)l)->code == TVN_ENDLABELEDITW) {
            auto* di = (NMTVDISPINFOW*)l;
            // A cancelled edit arrives with a null text pointer, which must not be turned into a
            // string, so a marker is stored for it.
            ended.push_back(di->item.pszText ? di->item.pszText : L"<null>");
            *r = accept;
            return true;
        }
        return base(h, m, w, l, r);
    };
    auto text = [&](HTREEITEM it) {
        wchar_t buf[64] = {};
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = it;
        item.pszText = buf;
        item.cchTextMax = 64;
        SendMessageW(t, TVM_GETITEMW, 0, (LPARAM)&item);
        return std::wstring(buf);
    };
    struct Case {
        const char* name;
        WORD endKey;
        LRESULT accept;
        const wchar_t* heard;
        const wchar_t* label;
    };
    // The label carries over between rows. The first edit renames Settings to "Renamed"; refusing
    // "Other" and cancelling with Escape must both leave that name in place.
    const Case cases[] = {
        {"enter, accepted", VK_RETURN, TRUE, L"Renamed", L"Renamed"},
        {"enter, refused", VK_RETURN, FALSE, L"Other", L"Renamed"},
        {"escape", VK_ESCAPE, TRUE, L"<null>", L"Renamed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ended.clear();
        heard.clear();
        accept = c.accept;
        HWND e = (HWND)SendMessageW(t, TVM_EDITLABELW, 0, (LPARAM)settings);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ((HWND)SendMessageW(t, TVM_GETEDITCONTROL, 0, 0), e);
        EXPECT_EQ(GetFocus(), e);
        EXPECT_EQ(Codes().front(), (UINT)TVN_BEGINLABELEDITW);
        // In the Escape row the expected value is the marker and not something to type, so a
        // leading '<' switches the input to "Ignored". That text must never reach the label.
        TavTypeText(std::wstring(c.heard).find(L'<') == 0 ? L"Ignored" : c.heard);  // replaces the selected text
        Pump();
        Key(c.endKey);
        EXPECT_EQ(ended, std::vector<std::wstring>{c.heard});
        EXPECT_EQ(text(settings), c.label);
        EXPECT_FALSE(IsWindow(e));
        EXPECT_EQ(GetFocus(), t);
    }
    // The parent may refuse to start.
    veto[TVN_BEGINLABELEDITW] = TRUE;
    EXPECT_EQ(SendMessageW(t, TVM_EDITLABELW, 0, (LPARAM)settings), 0);
    veto.clear();
    // A second click on the selected label starts editing after a pause; the focus leaving ends it.
    SendMessageW(t, TVM_SELECTITEM, TVGN_CARET, (LPARAM)doc);
    RECT d = ItemRect(t, doc);
    TavAdvanceClock(1000);
    // Document is already selected, so this click is the one that may start editing. The clock was
    // advanced first so that it cannot count as part of a double click.
    ClickAt(t, d.left + 4, (d.top + d.bottom) / 2);
    EXPECT_EQ(SendMessageW(t, TVM_GETEDITCONTROL, 0, 0), 0);
    // Editing waits until a second click could no longer make a double click. Moving the clock by
    // that interval and pumping lets the delayed start happen, whereas just after the click there
    // was still no edit control.
    TavAdvanceClock(GetDoubleClickTime());
    Pump();
    HWND e = (HWND)SendMessageW(t, TVM_GETEDITCONTROL, 0, 0);
    ASSERT_NE(e, nullptr);
    ended.clear();
    accept = TRUE;
    SetFocus(parent);
    Pump();
    // Losing the focus ends the edit as accepted, not cancelled: the parent receives the unchanged
    // text instead of a null pointer.
    EXPECT_EQ(ended, std::vector<std::wstring>{L"Document"});
    EXPECT_FALSE(IsWindow(e));
}

// A parent that destroys the tree in its handler: single-expand selection
// (the branch left collapses first), opening the branches above an item,
// deleting a branch, the '*' key, sorting and hit testing by callback
// texts, and scrolling that ends label editing all stop there.
TEST_F(TreeTest, ParentMayDestroyTheTreeInItsHandler) {
    enum class Way { SingleExpandSelect, EnsureVisible, DeleteBranch, ExpandAll, SortByCallbackText,
                     ClickOnCallbackText, ScrollWhileEditing };
    struct Case {
        Way way;
        UINT code;
        DWORD style;
    };
    const DWORD base = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
    const Case cases[] = {
        {Way::SingleExpandSelect, TVN_ITEMEXPANDINGW, base | TVS_SINGLEEXPAND},
        {Way::EnsureVisible, TVN_ITEMEXPANDINGW, base},
        {Way::DeleteBranch, TVN_DELETEITEMW, base},
        {Way::ExpandAll, TVN_ITEMEXPANDEDW, base},
        {Way::SortByCallbackText, TVN_GETDISPINFOW, base},
        {Way::ClickOnCallbackText, TVN_GETDISPINFOW, base},
        {Way::ScrollWhileEditing, TVN_ENDLABELEDITW, base | TVS_EDITLABELS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.way);
        // The fixture's hook is removed during preparation, so no veto or callback from it
        // interferes, and the destroying hook is installed only once everything is in place.
        OnMessage() = nullptr;
        HWND t = Tree(c.style, 120);
        Sample(t);
        for (int k = 0; k < 8; ++k) Add(t, TVI_ROOT, L"more");
        if (c.way == Way::SingleExpandSelect) {
            // With Document open and holding the caret, a click on Settings has to collapse it
            // first, and that sends the expanding notification which triggers the destruction.
            SendMessageW(t, TVM_EXPAND, TVE_EXPAND, (LPARAM)doc);
            SendMessageW(t, TVM_SELECTITEM, TVGN_CARET, (LPARAM)doc);
        }
        if (c.way == Way::SortByCallbackText || c.way == Way::ClickOnCallbackText) {
            TVITEMW it{};
            it.mask = TVIF_TEXT;
            // With callback text on Settings, sorting and hit testing must ask the parent for it,
            // so the tree can vanish in the middle of a comparison or a measurement.
            it.hItem = settings;
            it.pszText = LPSTR_TEXTCALLBACKW;
            SendMessageW(t, TVM_SETITEMW, 0, (LPARAM)&it);
        }
        SetFocus(t);
        if (c.way == Way::ExpandAll) SendMessageW(t, TVM_SELECTITEM, TVGN_CARET, (LPARAM)doc);
        HWND edit = c.way == Way::ScrollWhileEditing ? (HWND)SendMessageW(t, TVM_EDITLABELW, 0, (LPARAM)doc) : nullptr;
        // Pending painting is done before the hook goes in. Otherwise drawing the callback text
        // could destroy the tree before the action under test begins.
        UpdateWindow(t);
        const RECT label = ItemRect(t, settings);
        OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT*) {
            // The window check keeps later notifications from destroying a tree that is already
            // gone. Returning false leaves the message to its normal handling.
            if (h == parent && m == WM_NOTIFY && ((NMHDR*)l)->code == c.code && IsWindow(t)) DestroyWindow(t);
            return false;
        };
        switch (c.way) {
        case Way::SingleExpandSelect: ClickAt(t, label.left + 5, (label.top + label.bottom) / 2); break;
        case Way::EnsureVisible: SendMessageW(t, TVM_ENSUREVISIBLE, 0, (LPARAM)page2); break;
        case Way::DeleteBranch: SendMessageW(t, TVM_DELETEITEM, 0, (LPARAM)doc); break;
        case Way::ExpandAll: Key(VK_MULTIPLY); break;
        case Way::SortByCallbackText: SendMessageW(t, TVM_SORTCHILDREN, TRUE, (LPARAM)TVI_ROOT); break;
        case Way::ClickOnCallbackText: ClickAt(t, 40, (label.top + label.bottom) / 2); break;
        case Way::ScrollWhileEditing:
            // Without an open edit control, scrolling would end no edit, the destroying
            // notification would not come, and the case would test nothing.
            ASSERT_NE(edit, nullptr);
            SendMessageW(t, WM_VSCROLL, SB_LINEDOWN, 0);
            break;
        }
        Pump();
        EXPECT_FALSE(IsWindow(t));
        // A tree destroyed during a click must not leave the mouse captured, or later input would
        // go to a dead window.
        EXPECT_EQ(GetCapture(), nullptr);
        // The hook refers to variables of this loop pass, so it is removed before they go out of
        // scope.
        OnMessage() = nullptr;
    }
}

}  // namespace
