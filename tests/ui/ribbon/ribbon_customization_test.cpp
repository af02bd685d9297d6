// The ribbon's customization record: panel keys, hidden and renamed
// categories and panels, custom panels, the panel order with its default
// positions, and the stored form read back from good and bad bytes.
#include "tests/ui/ribbon/RibbonPanelTestPeer.h"
#include "RibbonCategoryTestPeer.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonCustomizationData.h"
#include "ui/ribbon/RuzaRibbonPanel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A category of panels with the given ids, owned by the fixture.
class RibbonCustomization : public ::testing::Test {
protected:
    // The test peer sets the id, and the category then takes the panel over, so the returned
    // pointer is only borrowed and must not be deleted by the caller.
    CRuzaRibbonPanel* AddPanel(int id, LPCTSTR name = L"panel") {
        auto* panel = new CRuzaRibbonPanel(name);
        CRuzaRibbonPanelTestPeer::SetID(*panel, id);
        category.AddPanel(panel);
        return panel;
    }
    // Takes the panel's index in the category, not its id. The key is worked out from both ids at
    // the time of the call, so the category id has to be set first: with category 7 and panel id 1
    // at index 0, Key(0) is 0x00010007.
    int Key(int panel) { return CRuzaRibbonCustomizationData::GetPanelKey(category.GetPanel(panel)); }
    // Feeds the panels in category order to GetPanelsInOrder and returns their ids as sorted. This
    // is not a plain read: when a panel has no stored position, the call rewrites the positions in
    // data, which later checks rely on.
    std::vector<int> OrderedIds() {
        CArray<CRuzaRibbonPanel*, CRuzaRibbonPanel*> panels;
        for (int i = 0; i < category.GetPanelCount(); ++i) panels.Add(category.GetPanel(i));
        CArray<CRuzaRibbonPanel*, CRuzaRibbonPanel*> out;
        data.GetPanelsInOrder(panels, out);
        std::vector<int> ids;
        for (INT_PTR i = 0; i < out.GetSize(); ++i) ids.push_back(out[i]->GetCustomizationID());
        return ids;
    }
    // Two records count as equal here when their saved bytes are equal, which spares the tests a
    // getter for every list.
    static std::vector<BYTE> Bytes(const CRuzaRibbonCustomizationData& from) {
        CArray<BYTE, BYTE> bytes;
        EXPECT_TRUE(from.Save(bytes));
        return std::vector<BYTE>(bytes.GetData(), bytes.GetData() + bytes.GetSize());
    }

    CRuzaRibbonCategory category;
    CRuzaRibbonCustomizationData data;
};

}  // namespace

TEST_F(RibbonCustomization, PanelKeysJoinThePanelAndCategoryIds) {
    struct Case {
        int panel;
        int categoryId;
        BOOL withCategory;
        int key;
    };
    // The panel id fills the upper 16 bits and the category id the lower 16, so {3, 5} gives
    // 0x00030005, or 196613. No key is reported as -1: for a panel id of 0 or less, a category id
    // of -1, or no category. Panel id 0x8000 gives a negative key that is still valid, so a
    // negative value alone does not mean "no key".
    const Case cases[] = {
        {3, 5, TRUE, (3 << 16) | 5},
        {3, 0, TRUE, 3 << 16},  // a category id of 0 still gives a key
        {0, 5, TRUE, -1},
        {-1, 5, TRUE, -1},
        {3, -1, TRUE, -1},
        {3, 5, FALSE, -1},
        {0x8000, 5, TRUE, (int)(0x80000000u | 5)},  // above the shift: the sign bit
        {2, 0x12345, TRUE, (2 << 16) | 0x2345},      // the category id keeps 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        CRuzaRibbonCategory owner;
        owner.SetCustomizationID(c.categoryId);
        auto* panel = new CRuzaRibbonPanel(L"p");
        CRuzaRibbonPanelTestPeer::SetID(*panel, c.panel);
        if (c.withCategory)
            owner.AddPanel(panel);
        EXPECT_EQ(CRuzaRibbonCustomizationData::GetPanelKey(panel), c.key);
        // A panel that was never added has no owner, so the loop deletes it itself; the others go
        // with their category.
        if (!c.withCategory) delete panel;
    }
}

// The same calls are made for id 0 and id 4, and id 4 proves that they work at all. One category
// object is renumbered between the checks, because the record looks things up by id and not by
// object.
TEST_F(RibbonCustomization, CategoryIdZeroIsNeverHiddenOrRenamed) {
    data.HideCategory(0);
    data.SetCategoryName(0, L"Zero");
    data.HideCategory(4);
    data.SetCategoryName(4, L"Four");
    CString name;
    category.SetCustomizationID(0);
    EXPECT_FALSE(data.IsCategoryHidden(&category));
    EXPECT_FALSE(data.GetCategoryName(&category, name));
    category.SetCustomizationID(4);
    EXPECT_TRUE(data.IsCategoryHidden(&category));
    ASSERT_TRUE(data.GetCategoryName(&category, name));
    EXPECT_EQ(name, CString(L"Four"));
    // A custom category's record names it before the rename list.
    data.AddCustomCategory(4, L"Mine");
    ASSERT_TRUE(data.GetCategoryName(&category, name));
    EXPECT_EQ(name, CString(L"Mine"));
    category.SetCustomizationID(9);
    EXPECT_FALSE(data.IsCategoryHidden(&category)) << "unknown ids are ignored";
    EXPECT_FALSE(data.GetCategoryName(&category, name));
}

TEST_F(RibbonCustomization, PanelsSortByPositionAndKeepTheirOrderOnTies) {
    category.SetCustomizationID(7);
    for (int id = 1; id <= 3; ++id) AddPanel(id);
    struct Case {
        std::vector<int> positions;
        std::vector<int> expected;
    };
    // Positions are listed by panel index and results by panel id. In {2, 0, 1} panel 1 goes to
    // place 2, panel 2 to 0 and panel 3 to 1, giving 2, 3, 1. In {1, 0, 1} panels 1 and 3 tie and
    // stay in category order behind panel 2.
    const Case cases[] = {
        {{2, 0, 1}, {2, 3, 1}},
        {{1, 0, 1}, {2, 1, 3}},
        {{0, 1, 2}, {1, 2, 3}},
        {{5, 5, 5}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.positions));
        // All three panels get a position in every round, so the sort runs on stored values and
        // the default positions stay out of play. A later call for the same key replaces the
        // earlier position.
        for (int i = 0; i < 3; ++i) data.SetPanelOrder(Key(i), c.positions[i]);
        EXPECT_EQ(OrderedIds(), c.expected);
    }
}

TEST_F(RibbonCustomization, OnePanelWithoutPositionReplacesTheStoredOrder) {
    category.SetCustomizationID(7);
    for (int id = 1; id <= 4; ++id) AddPanel(id);
    // Panel 4 is stored at 0 and would come first if the stored values still counted. Because
    // panel 3 has none, they are dropped: the shown panels 1, 3 and 4 get 0, 1 and 2 in category
    // order.
    data.SetPanelOrder(Key(0), 3);
    data.SetPanelOrder(Key(1), 2);
    data.SetPanelOrder(Key(3), 0);
    data.HidePanel(Key(1));
    // As asked: panel 3 has no position, so every panel gets its place
    // among the shown ones; the hidden one goes last.
    EXPECT_EQ(OrderedIds(), (std::vector<int>{1, 3, 4, 2}));
    // These reads must follow OrderedIds, since that call is what wrote the new positions.
    EXPECT_EQ(data.GetPanelOrder(category.GetPanel(0)), 0);
    EXPECT_EQ(data.GetPanelOrder(category.GetPanel(1)), 9999);
    EXPECT_EQ(data.GetPanelOrder(category.GetPanel(2)), 1);
    EXPECT_EQ(data.GetPanelOrder(category.GetPanel(3)), 2);
}

TEST_F(RibbonCustomization, APanelWithoutKeyComesFirstAndResetsThePositionsEveryTime) {
    category.SetCustomizationID(7);
    AddPanel(1);
    // An id of -1 yields no key, so no position can be stored for this panel and it counts as
    // missing one on every call.
    AddPanel(-1);
    AddPanel(2);
    data.SetPanelOrder(Key(0), 5);
    data.SetPanelOrder(Key(2), 4);
    EXPECT_EQ(OrderedIds(), (std::vector<int>{-1, 1, 2}));
    // The first call has replaced 5 and 4, so they are stored again. If they were honoured, panel
    // 2 at 4 would come before panel 1 at 5; the same result as before shows that the reset
    // happens again.
    data.SetPanelOrder(Key(0), 5);
    data.SetPanelOrder(Key(2), 4);
    EXPECT_EQ(OrderedIds(), (std::vector<int>{-1, 1, 2}));
    CArray<CRuzaRibbonPanel*, CRuzaRibbonPanel*> none;
    CArray<CRuzaRibbonPanel*, CRuzaRibbonPanel*> out;
    // The output starts with a leftover entry to show that it is emptied first, even when there
    // are no panels to sort.
    out.Add(category.GetPanel(0));
    data.GetPanelsInOrder(none, out);
    EXPECT_EQ(out.GetSize(), 0);
}

TEST_F(RibbonCustomization, CustomPanelsAreFoundThroughTheirCategoryThenById) {
    category.SetCustomizationID(8);
    CRuzaRibbonCategoryTestPeer::SetCustom(category, TRUE);
    CRuzaRibbonPanel* inCategory = AddPanel(11);
    CRuzaRibbonPanel* elsewhere = AddPanel(12);
    CRuzaRibbonPanel* notCustom = AddPanel(13);
    CRuzaRibbonPanelTestPeer::SetCustom(*inCategory, TRUE);
    CRuzaRibbonPanelTestPeer::SetCustom(*elsewhere, TRUE);
    // AddCustomCategory returns a reference to the stored record, so adding to m_arPanels through
    // it changes data itself. The address comparison at the end expects that same record back.
    CRuzaRibbonCustomizationData::CustomCategory& custom = data.AddCustomCategory(8, L"Mine");
    CRuzaRibbonCustomizationData::CustomPanel record;
    record.m_nID = 11;
    record.m_strName = L"In category";
    custom.m_arPanels.Add(record);
    // Panel 12 is custom but missing from the category's record, so its name must come from the
    // separate list by id. Panel 13 has an entry there too, but is not flagged custom, so that
    // entry must be passed over.
    data.AddCustomPanel(Key(1), 12, L"By id");
    data.AddCustomPanel(Key(2), 13, L"Not custom");
    data.SetPanelName(Key(2), L"Renamed");

    CString name;
    ASSERT_TRUE(data.GetPanelName(inCategory, name));
    EXPECT_EQ(name, CString(L"In category"));
    ASSERT_TRUE(data.GetPanelName(elsewhere, name));
    EXPECT_EQ(name, CString(L"By id"));
    ASSERT_TRUE(data.GetPanelName(notCustom, name));
    EXPECT_EQ(name, CString(L"Renamed")) << "not custom: only the rename list";
    EXPECT_EQ(data.FindCustomPanel(notCustom), nullptr);
    EXPECT_EQ(data.FindCustomPanelByID(0), nullptr);
    EXPECT_EQ(data.FindCustomPanelByID(-1), nullptr);
    EXPECT_EQ(data.FindCustomPanelByID(99), nullptr);
    // Panel 11 is recorded only inside the custom category, so the search by id has to look into
    // the categories' panels as well.
    ASSERT_NE(data.FindCustomPanelByID(11), nullptr);
    EXPECT_EQ(data.FindCustomCategory(8), &custom);
    EXPECT_EQ(data.FindCustomCategory(9), nullptr);
}

TEST_F(RibbonCustomization, ThePanelsDisplayNameComesFromTheBarsRecord) {
    CRuzaRibbonBar bar;
    auto* owner = new CRuzaRibbonCategory(&bar, L"Home");
    bar.AddCategory(owner);
    // Both ids must be set before GetPanelKey is called below; together they give (4 << 16) | 2.
    owner->SetCustomizationID(2);
    auto* panel = new CRuzaRibbonPanel(L"Clipboard");
    CRuzaRibbonPanelTestPeer::SetID(*panel, 4);
    owner->AddPanel(panel);
    EXPECT_EQ(panel->GetDisplayName(), CString(L"Clipboard"));
    // The name goes into the bar's own record, not the fixture's, and the panel reaches it through
    // its category. Both ampersands come back unchanged.
    bar.GetCustomizationData().SetPanelName(CRuzaRibbonCustomizationData::GetPanelKey(panel), L"Board && more");
    EXPECT_EQ(panel->GetDisplayName(), CString(L"Board && more"));
    EXPECT_TRUE(bar.GetCustomizationData().IsPanelHidden(panel) == FALSE);
    // Repeated entries hide once and show again with one call.
    bar.GetCustomizationData().HidePanel(CRuzaRibbonCustomizationData::GetPanelKey(panel));
    bar.GetCustomizationData().HidePanel(CRuzaRibbonCustomizationData::GetPanelKey(panel));
    EXPECT_TRUE(bar.GetCustomizationData().IsPanelHidden(panel));
    bar.GetCustomizationData().HidePanel(CRuzaRibbonCustomizationData::GetPanelKey(panel), FALSE);
    EXPECT_FALSE(bar.GetCustomizationData().IsPanelHidden(panel));
}

TEST_F(RibbonCustomization, TheStoredFormReadsBackAndDenseRecordsSurvive) {
    data.HideCategory(3);
    data.SetCategoryName(3, L"Three & more\n");
    data.AddCustomCategory(20, L"Custom").m_arPanels.Add({21, L"Inner"});
    // This key is panel 5 of category 3. The loop and the rename below use it too, so one panel
    // has a hidden entry, a position and a name at once.
    data.HidePanel(0x00050003);
    for (int i = 0; i < 5000; ++i) data.SetPanelOrder((i << 16) | 3, i);
    data.SetPanelName(0x00050003, CString(L'x', 10000));
    data.AddCustomPanel(0x00060003, 6, L"Six");
    const std::vector<BYTE> bytes = Bytes(data);

    CRuzaRibbonCustomizationData loaded;
    ASSERT_TRUE(loaded.Load(bytes.data(), bytes.size()));
    // Saving the loaded record again must give the same block, which covers the 5000 positions and
    // the long name without reading them one by one.
    EXPECT_EQ(Bytes(loaded), bytes);
    CRuzaRibbonCategory three;
    three.SetCustomizationID(3);
    CString name;
    EXPECT_TRUE(loaded.IsCategoryHidden(&three));
    ASSERT_TRUE(loaded.GetCategoryName(&three, name));
    EXPECT_EQ(name, CString(L"Three & more\n"));
    ASSERT_NE(loaded.FindCustomPanelByID(21), nullptr);
    EXPECT_EQ(loaded.FindCustomPanelByID(21)->m_strName, CString(L"Inner"));
    ASSERT_NE(loaded.FindCustomPanelByID(6), nullptr);

    CRuzaRibbonCustomizationData empty;
    ASSERT_TRUE(empty.IsEmpty());
    const std::vector<BYTE> emptyBytes = Bytes(empty);
    // Loading into a filled record shows that Load replaces the contents instead of adding to
    // them.
    ASSERT_TRUE(loaded.Load(emptyBytes.data(), emptyBytes.size()));
    EXPECT_TRUE(loaded.IsEmpty()) << "an empty record is a valid record";
}

TEST_F(RibbonCustomization, BadStoredBytesAreRefusedAndLeaveTheRecordAsItWas) {
    // The record gets contents of its own, different from the source's, so that a partly applied
    // load would show up in its bytes.
    data.HideCategory(3);
    data.SetPanelName(0x00050003, L"Kept");
    CRuzaRibbonCustomizationData source;
    source.HideCategory(9);
    source.SetCategoryName(9, L"Nine");
    source.AddCustomCategory(20, L"Custom").m_arPanels.Add({21, L"Inner"});
    source.AddCustomPanel(0x00060003, 6, L"Six");
    const std::vector<BYTE> good = Bytes(source);
    const std::vector<BYTE> before = Bytes(data);

    // Comparing the bytes after every refusal means Load may not touch the record before the whole
    // block has proved good. An empty vector is passed as NULL with size 0.
    auto refused = [&](const std::vector<BYTE>& bytes) {
        EXPECT_FALSE(data.Load(bytes.empty() ? NULL : bytes.data(), bytes.size()));
        EXPECT_EQ(Bytes(data), before);
    };
    refused({});
    // Every truncation of a good block.
    for (size_t size = 0; size < good.size(); ++size) {
        SCOPED_TRACE(size);
        refused(std::vector<BYTE>(good.begin(), good.begin() + size));
    }
    // A trailing byte, a wrong mark.
    std::vector<BYTE> longer = good;
    longer.push_back(0);
    refused(longer);
    std::vector<BYTE> wrongMark = good;
    wrongMark[0] = 'X';
    refused(wrongMark);
    // Huge counts and a huge name length, each where the first list's count sits.
    for (UINT huge : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x40000000u}) {
        std::vector<BYTE> bytes(good.begin(), good.begin() + 4);
        // The count is written low byte first, so 0x40000000 becomes 00 00 00 40. Four times that
        // count is 2^32, which wraps to 0 in 32 bits, and 0xFFFFFFFF reads as -1 when taken as
        // signed.
        for (int i = 0; i < 4; ++i) bytes.push_back((BYTE)(huge >> (8 * i)));
        refused(bytes);
    }
    std::vector<BYTE> hugeName(good.begin(), good.begin() + 4);
    const BYTE oneNamedCategory[] = {0, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 0xFF, 0xFF, 0, 0};
    // The first four bytes come from the good block, so the mark passes and the refusal has to
    // come from what follows it.
    hugeName.insert(hugeName.end(), std::begin(oneNamedCategory), std::end(oneNamedCategory));
    refused(hugeName);
    // Custom categories nested deep with far too many panels.
    std::vector<BYTE> nested(good.begin(), good.begin() + 4);
    const BYTE manyPanels[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x0F};
    nested.insert(nested.end(), std::begin(manyPanels), std::end(manyPanels));
    refused(nested);
    // After all the refusals the same record still takes a good block, and its former contents are
    // gone.
    EXPECT_TRUE(data.Load(good.data(), good.size()));
    EXPECT_EQ(Bytes(data), good);
}
