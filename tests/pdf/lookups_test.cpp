// Each operation called on its own, whatever filled the lists: the lookups
// kept beside them may not change the answers.
#include "PdfTestSupport.h"

using namespace PdfTest;

namespace {

class LookupsTest : public TempDir {};

typedef std::vector<DWORD> V;

}  // namespace

TEST_F(LookupsTest, SetXrefOffsetReplacesTheFirstEntryOfANumber) {
    OpenParser open(m_dir, "%PDF-1.4\n");
    CBrevantPdfParser& p = open.parser;
    p.m_listXrefNumber.AddTail(5);
    p.m_listXrefOffset.AddTail(100);
    p.SetXrefOffset(5, 200);
    p.SetXrefOffset(6, 1);
    // Entries added directly after the lookup was built.
    p.m_listXrefNumber.AddTail(7);
    p.m_listXrefOffset.AddTail(2);
    p.SetXrefOffset(7, 3);
    p.SetXrefOffset(5, 201);
    EXPECT_EQ(Values(p.m_listXrefNumber), V({5, 6, 7}));
    EXPECT_EQ(Values(p.m_listXrefOffset), V({201, 1, 3}));
}

TEST_F(LookupsTest, SetXrefOffsetFindsEveryNumberAgainHoweverFarApart) {
    // Numbers far apart, then a dense run that covers some of them, then
    // every number once more: each replaces its own entry.
    OpenParser open(m_dir, "%PDF-1.4\n");
    CBrevantPdfParser& p = open.parser;
    V numbers;
    for (DWORD k = 0; k < 40; ++k) numbers.push_back(k * 200003 + 7);
    numbers.push_back((DWORD)CBrevantPdfParser::kMaxObjectNumber);
    numbers.push_back(0x7FFFFFFFu);
    for (DWORD n = 1; n <= 1000000; ++n)
        if (n % 200003 != 7) numbers.push_back(n);
    for (DWORD n : numbers) p.SetXrefOffset(n, 1);
    V offsets;
    for (size_t i = 0; i < numbers.size(); ++i) {
        p.SetXrefOffset(numbers[i], (DWORD)i + 2);
        offsets.push_back((DWORD)i + 2);
    }
    EXPECT_EQ(Values(p.m_listXrefNumber), numbers);
    EXPECT_EQ(Values(p.m_listXrefOffset), offsets);
}

TEST_F(LookupsTest, SetInnerNodeOverwritesTheFirstEntryOfANumber) {
    OpenParser open(m_dir, "%PDF-1.4\n");
    CBrevantPdfParser& p = open.parser;
    p.m_innerNodes.Add(9, 1, 2, 3);
    p.SetInnerNode(9, 20, 10, 4);
    p.SetInnerNode(8, 21, 11, 5);
    p.m_innerNodes.Add(7, 1, 2, 3);
    p.SetInnerNode(7, 22, 12, 6);
    EXPECT_EQ(Values(p.m_innerNodes.m_listNumber), V({9, 8, 7}));
    EXPECT_EQ(Values(p.m_innerNodes.m_listStart), V({10, 11, 12}));
    EXPECT_EQ(Values(p.m_innerNodes.m_listEnd), V({20, 21, 22}));
    EXPECT_EQ(Values(p.m_innerNodes.m_listParent), V({4, 5, 6}));
}

TEST_F(LookupsTest, SetInnerNodeOnListsOfUnequalLength) {
    // An entry removed from one list only: entries pair up from the head,
    // up to the shortest list, as they do in every walk of the four.
    OpenParser open(m_dir, "%PDF-1.4\n");
    CBrevantPdfParser& p = open.parser;
    p.m_innerNodes.Add(9, 1, 2, 3);
    p.m_innerNodes.Add(8, 11, 12, 13);
    p.m_innerNodes.m_listStart.RemoveAt(p.m_innerNodes.m_listStart.GetHeadPosition());
    p.SetInnerNode(9, 20, 10, 4);
    p.SetInnerNode(8, 21, 30, 5);
    EXPECT_EQ(Values(p.m_innerNodes.m_listNumber), V({9, 8, 8}));
    EXPECT_EQ(Values(p.m_innerNodes.m_listStart), V({10, 30}));
    EXPECT_EQ(Values(p.m_innerNodes.m_listEnd), V({20, 12, 21}));
    EXPECT_EQ(Values(p.m_innerNodes.m_listParent), V({4, 13, 5}));
}

TEST_F(LookupsTest, ReadKidsArrayReplacesEveryEarlierPairOfTheParent) {
    const std::string source = "%PDF-1.4\n2 0 obj << /Type /Pages /Kids [40 0 R 41 0 R] >> endobj\n";
    OpenParser open(m_dir, source);
    CBrevantPdfParser& p = open.parser;
    const DWORD kids = (DWORD)source.find("/Kids");
    const DWORD length = (DWORD)(source.size() - kids);
    // Pairs of parent 2 lying apart, added directly.
    const DWORD pairs[][2] = {{2, 30}, {8, 31}, {2, 32}};
    for (const auto& pair : pairs) {
        p.m_listKidsParent.AddTail(pair[0]);
        p.m_listKidsChild.AddTail(pair[1]);
    }
    p.ReadKidsArray(kids, length, 2);
    EXPECT_EQ(Values(p.m_listKidsParent), V({8, 2, 2}));
    EXPECT_EQ(Values(p.m_listKidsChild), V({31, 40, 41}));
    // Again, after a pair of 2 was added behind the lookup's back.
    p.m_listKidsParent.AddTail(2);
    p.m_listKidsChild.AddTail(33);
    p.ReadKidsArray(kids, length, 2);
    EXPECT_EQ(Values(p.m_listKidsParent), V({8, 2, 2}));
    EXPECT_EQ(Values(p.m_listKidsChild), V({31, 40, 41}));
}

TEST_F(LookupsTest, FindParentSeesPairsAddedAfterItsFirstCall) {
    OpenParser open(m_dir, "%PDF-1.4\n");
    CBrevantPdfParser& p = open.parser;
    p.m_leafPages.Add(3, 0, 0, 2);
    DWORD n = 3;
    ASSERT_TRUE(p.FindParent(n));
    EXPECT_EQ(n, 2u);
    p.m_listKidsParent.AddTail(7);
    p.m_listKidsChild.AddTail(3);
    p.m_innerNodes.Add(4, 0, 0, 9);
    n = 3;
    ASSERT_TRUE(p.FindParent(n));
    EXPECT_EQ(n, 7u);
    n = 4;
    ASSERT_TRUE(p.FindParent(n));
    EXPECT_EQ(n, 9u);
    n = 5;
    EXPECT_FALSE(p.FindParent(n));
    EXPECT_EQ(n, 5u);
}

TEST_F(LookupsTest, KidsFromParentLinksGivesEntriesInListOrder) {
    // Pages out of number order; in number order with their parents mixed;
    // in number order with their parents ascending.
    struct Case {
        const char* name;
        std::vector<std::pair<DWORD, DWORD>> pages;  // number, parent
        V kidsOf2, kidsOf3;
    };
    const Case cases[] = {
        {"unsorted", {{8, 2}, {6, 2}, {7, 3}, {5, 2}}, {8, 6, 5}, {7}},
        {"mixed parents", {{4, 3}, {5, 2}, {6, 3}, {7, 2}, {7, 3}}, {5, 7}, {4, 6, 7}},
        {"ascending parents", {{4, 2}, {5, 2}, {6, 3}, {9, 3}}, {4, 5}, {6, 9}},
    };
    // The same entries as pages, then as page-tree nodes.
    for (bool nodes : {false, true}) {
        for (const Case& c : cases) {
            OpenParser open(m_dir, "%PDF-1.4\n");
            CBrevantPdfParser& p = open.parser;
            for (const auto& page : c.pages) (nodes ? p.m_innerNodes : p.m_leafPages).Add(page.first, 0, 0, page.second);
            for (DWORD parent : {2u, 3u}) {
                CDWordList kids;
                p.KidsFromParentLinks(parent, kids);
                EXPECT_EQ(Values(kids), parent == 2 ? c.kidsOf2 : c.kidsOf3) << c.name << " " << parent << " " << nodes;
            }
        }
    }
}

TEST_F(LookupsTest, SortAndGetMaxObjectNumberSortsAllThreeLists) {
    OpenParser open(m_dir, "%PDF-1.4\n");
    CBrevantPdfParser& p = open.parser;
    const DWORD map[][2] = {{5, 50}, {1, 10}, {3, 30}, {1, 11}};
    for (const auto& e : map) {
        p.m_listXrefNumber.AddTail(e[0]);
        p.m_listXrefOffset.AddTail(e[1]);
    }
    p.m_leafPages.Add(8, 80, 81, 2);
    p.m_leafPages.Add(6, 60, 61, 2);
    p.m_innerNodes.Add(4, 40, 41, 1);
    p.m_innerNodes.Add(2, 20, 21, 1);
    EXPECT_EQ(p.SortAndGetMaxObjectNumber(), 8u);
    EXPECT_EQ(Values(p.m_listXrefNumber), V({1, 1, 3, 5}));
    EXPECT_EQ(Values(p.m_listXrefOffset), V({10, 11, 30, 50}));
    EXPECT_EQ(Values(p.m_leafPages.m_listNumber), V({6, 8}));
    EXPECT_EQ(Values(p.m_leafPages.m_listStart), V({60, 80}));
    EXPECT_EQ(Values(p.m_innerNodes.m_listNumber), V({2, 4}));
    EXPECT_EQ(Values(p.m_innerNodes.m_listEnd), V({21, 41}));
}

TEST_F(LookupsTest, SortXrefMapKeepsListOrderAmongEqualNumbers) {
    // An ordered head followed by entries out of order, some of them equal
    // to numbers of the head or of each other; then a map already in order
    // after entries were added behind the number index's back.
    OpenParser open(m_dir, "%PDF-1.4\n");
    CBrevantPdfParser& p = open.parser;
    const DWORD map[][2] = {{1, 10}, {4, 40}, {7, 70}, {4, 41}, {2, 20}, {9, 90}, {4, 42}, {0, 1}};
    for (const auto& e : map) {
        p.m_listXrefNumber.AddTail(e[0]);
        p.m_listXrefOffset.AddTail(e[1]);
    }
    p.SortXrefMap();
    EXPECT_EQ(Values(p.m_listXrefNumber), V({0, 1, 2, 4, 4, 4, 7, 9}));
    EXPECT_EQ(Values(p.m_listXrefOffset), V({1, 10, 20, 40, 41, 42, 70, 90}));
    p.SetXrefOffset(4, 43);
    p.SetXrefOffset(3, 30);
    p.SortXrefMap();
    EXPECT_EQ(Values(p.m_listXrefNumber), V({0, 1, 2, 3, 4, 4, 4, 7, 9}));
    EXPECT_EQ(Values(p.m_listXrefOffset), V({1, 10, 20, 30, 43, 41, 42, 70, 90}));
}

TEST_F(LookupsTest, LargeMapsAreSortedStablyAndTheIndexFollows) {
    // Maps long enough to be sorted in place when their numbers are
    // distinct; one with a repeated number and one with a number above
    // the index's blocks take the other way. Each ends ordered, every pair
    // kept, and a later SetXrefOffset finds the sorted entry.
    const DWORD n = 70000;
    for (int variant = 0; variant < 3; ++variant) {
        OpenParser open(m_dir, "%PDF-1.4\n");
        CBrevantPdfParser& p = open.parser;
        std::vector<std::pair<DWORD, DWORD>> pairs;
        for (DWORD i = 0; i < n; ++i) pairs.emplace_back((i * 7919) % n + 1, i);
        if (variant == 1) pairs[n / 2].first = pairs[10].first;
        if (variant == 2) pairs[n / 3].first = 9000000;
        for (const auto& e : pairs) {
            if (variant == 1 && e.second == n / 2) {
                // SetXrefOffset would replace the earlier entry: a second
                // one is added directly.
                p.m_listXrefNumber.AddTail(e.first);
                p.m_listXrefOffset.AddTail(e.second);
            } else {
                p.SetXrefOffset(e.first, e.second);
            }
        }
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const std::pair<DWORD, DWORD>& a, const std::pair<DWORD, DWORD>& b) {
                             return a.first < b.first;
                         });
        p.SortXrefMap();
        V numbers, offsets;
        for (const auto& e : pairs) {
            numbers.push_back(e.first);
            offsets.push_back(e.second);
        }
        EXPECT_EQ(Values(p.m_listXrefNumber), numbers) << variant;
        EXPECT_EQ(Values(p.m_listXrefOffset), offsets) << variant;
        p.SetXrefOffset(pairs[123].first, 4242);
        offsets[123] = 4242;
        EXPECT_EQ(Values(p.m_listXrefOffset), offsets) << variant;
        EXPECT_EQ(p.m_listXrefNumber.GetCount(), (INT_PTR)numbers.size()) << variant;
    }
}

TEST_F(LookupsTest, WrittenTextIsInTheFileAtOnce) {
    // Outside a run nothing is held back: the length is there to read, and
    // deleting the object loses nothing.
    OpenParser open(m_dir, "%PDF-1.4\n");
    open.parser.WriteText(_T("%PDF-1.4\n"));
    EXPECT_EQ(open.parser.m_fileTarget.GetLength(), 9u);
    CBrevantPdfParser* parser = new CBrevantPdfParser;
    ASSERT_TRUE(parser->m_fileTarget.Open(Wide(Path("written.pdf")),
                                          CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary));
    parser->WriteText(_T("abc"));
    delete parser;
    EXPECT_EQ(ReadAll(Path("written.pdf")), "abc");
}
