// Step 3: the written page-tree nodes, the new root and the catalog.
#include "PdfTestSupport.h"

#include <map>
#include <regex>

using namespace PdfTest;

namespace {

struct Node {
    std::vector<int> kids;
    int count = -1;
    int parent = -1;  // -1: none
};

// The Pages objects that step 3 wrote, by number (the later copy wins).
std::map<int, Node> WrittenNodes(const std::string& target) {
    std::map<int, Node> nodes;
    const std::regex node(
        "(\\d+) 0 obj\r\n<< \r\n/Type /Pages \r\n/Kids \\[ ((?:\\d+ 0 R )*)\\]\r\n/Count (\\d+) \r\n(?:/Parent (\\d+) 0 R \r\n)?>>\r\nendobj\r\n");
    for (auto it = std::sregex_iterator(target.begin(), target.end(), node); it != std::sregex_iterator(); ++it) {
        Node n;
        const std::string kids = (*it)[2];
        const std::regex ref("(\\d+) 0 R ");
        for (auto k = std::sregex_iterator(kids.begin(), kids.end(), ref); k != std::sregex_iterator(); ++k)
            n.kids.push_back(std::stoi((*k)[1]));
        n.count = std::stoi((*it)[3]);
        if ((*it)[4].matched) n.parent = std::stoi((*it)[4]);
        nodes[std::stoi((*it)[1])] = n;
    }
    return nodes;
}

// Numbers of the objects in the target: each must appear once.
std::vector<int> ObjectNumbers(const std::string& target) {
    std::vector<int> numbers;
    const std::regex obj("(?:^|\n)(\\d+) 0 obj");
    for (auto it = std::sregex_iterator(target.begin(), target.end(), obj); it != std::sregex_iterator(); ++it)
        numbers.push_back(std::stoi((*it)[1]));
    return numbers;
}

std::string TreePage(int number, int parent) {
    return std::to_string(number) + " 0 obj\n<< /Type /Page /Parent " + std::to_string(parent) + " 0 R >>\nendobj\n";
}

std::string TrailerOf(const std::string& target) { return target.substr(target.rfind("trailer\r\n")); }

class PageTreeTest : public TempDir {};

}  // namespace

TEST_F(PageTreeTest, ThreeLevels) {
    const std::string source = "%PDF-1.4\n"
                               "9 0 obj\n<< /Type /Catalog /Pages 1 0 R >>\nendobj\n"
                               "1 0 obj\n<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 3 >>\nendobj\n"
                               "2 0 obj\n<< /Type /Pages /Parent 1 0 R /Kids [4 0 R 5 0 R] /Count 2 >>\nendobj\n"
                               "3 0 obj\n<< /Type /Pages /Parent 1 0 R /Kids [6 0 R] /Count 1 >>\nendobj\n" +
                               TreePage(4, 2) + TreePage(5, 2) + TreePage(6, 3) + "trailer\n<< /Root 9 0 R >>\n";
    const Run run = Repair(source);
    ASSERT_TRUE(run.result);
    const auto nodes = WrittenNodes(run.target);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes.at(2).kids, std::vector<int>({4, 5}));
    EXPECT_EQ(nodes.at(2).parent, 1);
    EXPECT_EQ(nodes.at(3).kids, std::vector<int>({6}));
    EXPECT_EQ(nodes.at(1).kids, std::vector<int>({2, 3}));
    EXPECT_EQ(nodes.at(1).count, 3);
    // Largest collected number 6: root 7, catalog 8.
    EXPECT_EQ(nodes.at(1).parent, 7);
    EXPECT_EQ(nodes.at(7).kids, std::vector<int>({1}));
    EXPECT_EQ(nodes.at(7).count, 3);
    EXPECT_EQ(nodes.at(7).parent, -1);
    EXPECT_NE(run.target.find("8 0 obj\n<< /Type /Catalog /Pages 7 0 R >>\nendobj\r\n"), std::string::npos);
    EXPECT_NE(TrailerOf(run.target).find("/Size 9\r\n/Root 8 0 R "), std::string::npos);
}

TEST_F(PageTreeTest, ParentsThatWereNeverCollected) {
    // The pages name node 50, which is missing; the largest collected number
    // is 12. The new root and catalog come above 50, so no number is used
    // twice, and node 50 hangs under the root with its kids in number order.
    const std::string source = "%PDF-1.4\n" + TreePage(12, 50) + TreePage(11, 50) + "trailer\n<< >>\n";
    const Run run = Repair(source);
    ASSERT_TRUE(run.result);
    const auto nodes = WrittenNodes(run.target);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes.at(50).kids, std::vector<int>({11, 12}));
    EXPECT_EQ(nodes.at(50).parent, 51);
    EXPECT_EQ(nodes.at(51).kids, std::vector<int>({50}));
    EXPECT_NE(run.target.find("52 0 obj\r\n<< \r\n/Type /Catalog \r\n/Pages 51 0 R\r\n>> \r\nendobj\r\n"),
              std::string::npos);
    std::vector<int> numbers = ObjectNumbers(run.target);
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, std::vector<int>({11, 12, 50, 51, 52}));
    EXPECT_NE(TrailerOf(run.target).find("/Size 53\r\n/Root 52 0 R "), std::string::npos);
}

TEST_F(PageTreeTest, PagesWithoutParentGetAFreshNodeNotObjectZero) {
    const std::string source = "%PDF-1.4\n"
                               "3 0 obj\n<< /Type /Page >>\nendobj\n"
                               "4 0 obj\n<< /Type /Page /Parent\n2 0 R >>\nendobj\n"
                               "7 0 obj\n(other)\nendobj\ntrailer\n<< >>\n";
    const Run run = Repair(source);
    ASSERT_TRUE(run.result);
    const auto nodes = WrittenNodes(run.target);
    // Largest number 7: the fresh node 8, the root 9, the catalog 10.
    ASSERT_EQ(nodes.count(0), 0u);
    ASSERT_EQ(nodes.count(8), 1u);
    EXPECT_EQ(nodes.at(8).kids, std::vector<int>({3, 4}));
    EXPECT_EQ(nodes.at(8).parent, 9);
    EXPECT_EQ(nodes.at(9).kids, std::vector<int>({8}));
    EXPECT_EQ(nodes.at(9).count, 2);
    // Entry 0 stays the free head.
    const size_t at = run.target.find("xref\n");
    const std::string xref = run.target.substr(at, run.target.find("trailer\r\n") - at);
    EXPECT_EQ(xref.substr(0, 30), "xref\n0 11\n0000000000 65535 f \n");
    EXPECT_EQ(std::count(xref.begin(), xref.end(), '\r'), 6);  // used entries: 3, 4, 7, 8, 9, 10
    EXPECT_NE(TrailerOf(run.target).find("/Root 10 0 R "), std::string::npos);
}

TEST_F(PageTreeTest, ACycleOfParentLinksEnds) {
    const std::string source = "%PDF-1.4\n"
                               "5 0 obj\n<< /Type /Pages /Parent 6 0 R /Kids [2 0 R] >>\nendobj\n"
                               "6 0 obj\n<< /Type /Pages /Parent 5 0 R /Kids [3 0 R] >>\nendobj\n"
                               "7 0 obj\n<< /Type /Pages /Parent 7 0 R >>\nendobj\n" +
                               TreePage(2, 5) + TreePage(3, 6) + "trailer\n<< >>\n";
    const Run run = Repair(source);
    ASSERT_TRUE(run.result);
    const auto nodes = WrittenNodes(run.target);
    // The cycle's smallest number stands for it under the root (9). Node 7
    // names itself as its parent: it has no usable parent and goes under
    // the fresh node 8, which lists no node that is never written. Page 3,
    // whose node the loop's end left out, hangs under the root.
    ASSERT_EQ(nodes.count(9), 1u);
    EXPECT_EQ(nodes.at(9).kids, std::vector<int>({5, 8, 3}));
    EXPECT_EQ(nodes.at(9).count, 2);
    EXPECT_EQ(nodes.at(8).kids, std::vector<int>());
    EXPECT_EQ(nodes.at(8).parent, 9);
    for (const auto& node : nodes) {
        EXPECT_NE(node.second.parent, node.first);
        EXPECT_EQ(std::count(node.second.kids.begin(), node.second.kids.end(), node.first), 0);
    }
}

TEST_F(PageTreeTest, CatalogRewrite) {
    const struct {
        std::string catalog;
        std::string written;
    } cases[] = {
        {"1 0 obj\n<< /Type /Catalog /PageMode /UseNone /Pages 2 0 R /Lang (en) >>\nendobj\n",
         "6 0 obj\n<< /Type /Catalog /PageMode /UseNone /Pages 5 0 R /Lang (en) >>\nendobj\r\n"},
        // No "R" after "/Pages": the minimal catalog.
        {"1 0 obj\n<< /Type /Catalog /Pages 2 0 >>\nendobj\n",
         "6 0 obj\r\n<< \r\n/Type /Catalog \r\n/Pages 5 0 R\r\n>> \r\nendobj\r\n"},
    };
    for (const auto& c : cases) {
        const std::string source = "%PDF-1.4\n" + c.catalog +
                                   "2 0 obj\n<< /Type /Pages /Kids [3 0 R 4 0 R] >>\nendobj\n" + TreePage(3, 2) +
                                   TreePage(4, 2) + "trailer\n<< >>\n";
        const Run run = Repair(source);
        ASSERT_TRUE(run.result);
        EXPECT_NE(run.target.find(c.written), std::string::npos) << c.catalog;
    }
}

TEST_F(PageTreeTest, NodeKidsFollowTheKidsArrayOrder) {
    // The node's own array orders its kids; pages it does not list but that
    // name it come from the parent links only when the array names none.
    const std::string source = "%PDF-1.4\n"
                               "2 0 obj\n<< /Type /Pages /Kids [6 0 R 4 0 R 99 0 R] >>\nendobj\n"
                               "3 0 obj\n<< /Type /Pages /Kids [42 0 R] >>\nendobj\n" +
                               TreePage(4, 2) + TreePage(6, 2) + TreePage(8, 3) + TreePage(9, 3) + "trailer\n<< >>\n";
    const Run run = Repair(source);
    ASSERT_TRUE(run.result);
    const auto nodes = WrittenNodes(run.target);
    EXPECT_EQ(nodes.at(2).kids, std::vector<int>({6, 4}));
    EXPECT_EQ(nodes.at(3).kids, std::vector<int>({8, 9}));
    EXPECT_EQ(nodes.at(10).kids, std::vector<int>({2, 3}));
    EXPECT_EQ(nodes.at(10).count, 4);
}

TEST_F(PageTreeTest, ANodeThatReusesACopiedNumberTakesItsTableEntry) {
    // Object 7 is an ordinary object, but the pages name 7 as their parent:
    // the written node 7 replaces it in the table, which keeps one entry per
    // number.
    const std::string source = "%PDF-1.4\n7 0 obj\n(not a node)\nendobj\n" + TreePage(3, 7) + TreePage(4, 7) + "trailer\n<< >>\n";
    const Run run = Repair(source);
    ASSERT_TRUE(run.result);
    const size_t node = run.target.find("7 0 obj\r\n<< \r\n/Type /Pages");
    ASSERT_NE(node, std::string::npos);
    const size_t at = run.target.find("xref\n");
    const std::string table = run.target.substr(at, run.target.find("trailer\r\n") - at);
    // Largest number 7: root 8, catalog 9; entries 0 to 9.
    ASSERT_EQ(table.size(), 10u + 10u * 20u);
    char entry[32];
    snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", node);
    EXPECT_EQ(table.substr(10 + 7 * 20, 20), entry);
}

TEST_F(PageTreeTest, ANodeWrittenInBothLoopsKeepsTheLaterCopyInTheTable) {
    // Node 2 is the parent of page 3 and of node 5: it is written in the
    // first loop and again in the second.
    const std::string source = "%PDF-1.4\n"
                               "2 0 obj\n<< /Type /Pages /Kids [3 0 R 5 0 R] >>\nendobj\n"
                               "5 0 obj\n<< /Type /Pages /Parent 2 0 R /Kids [6 0 R] >>\nendobj\n" +
                               TreePage(3, 2) + TreePage(6, 5) + "trailer\n<< >>\n";
    const Run run = Repair(source);
    ASSERT_TRUE(run.result);
    const std::string node = "\n2 0 obj\r\n<< \r\n/Type /Pages ";
    const size_t first = run.target.find(node);
    const size_t second = run.target.find(node, first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(WrittenNodes(run.target).at(2).kids, std::vector<int>({3, 5}));
    const size_t at = run.target.find("xref\n");
    char entry[32];
    snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", second + 1);
    const size_t entries = run.target.find('\n', at + 5) + 1;
    EXPECT_EQ(run.target.substr(entries + 2 * 20, 20), entry);
}

TEST_F(PageTreeTest, ANodeWithManyKidsListsEachOnce) {
    // More kids than a small set keeps, each listed twice: the node lists
    // every page once, in order, and counts them.
    const int pages = 70000;
    std::string kids;
    for (int pass = 0; pass < 2; ++pass)
        for (int n = 3; n < 3 + pages; ++n) kids += std::to_string(n) + " 0 R ";
    std::string source = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                         "2 0 obj\n<< /Type /Pages /Kids [" +
                         kids + "] /Count 1 >>\nendobj\n";
    for (int n = 3; n < 3 + pages; ++n) source += TreePage(n, 2);
    const Run run = Repair(source);
    ASSERT_TRUE(run.result);
    // The node's text, read by hand: it is too long for a regular expression.
    const std::string head = "2 0 obj\r\n<< \r\n/Type /Pages \r\n/Kids [ ";
    const size_t at = run.target.find(head);
    ASSERT_NE(at, std::string::npos);
    const size_t from = at + head.size();
    std::istringstream in(run.target.substr(from, run.target.find(']', from) - from));
    std::vector<int> listed;
    int number, generation;
    std::string r;
    while (in >> number >> generation >> r) listed.push_back(number);
    ASSERT_EQ(listed.size(), (size_t)pages);
    for (int i = 0; i < pages; ++i) ASSERT_EQ(listed[(size_t)i], 3 + i);
    EXPECT_NE(run.target.find("]\r\n/Count 70000 \r\n", at), std::string::npos);
}

namespace {

// The pages reached from the written root (the one node without a parent),
// in order, each as often as it is met.
std::vector<int> PagesFromRoot(const std::string& target) {
    const auto nodes = WrittenNodes(target);
    std::vector<int> roots, pages;
    for (const auto& node : nodes)
        if (node.second.parent == -1) roots.push_back(node.first);
    if (roots.size() != 1) return {-1};
    std::vector<int> stack{roots[0]};
    for (int steps = 0; !stack.empty() && steps < 100000; ++steps) {
        const int n = stack.back();
        stack.pop_back();
        const auto it = nodes.find(n);
        if (it == nodes.end()) {
            pages.push_back(n);
            continue;
        }
        for (auto k = it->second.kids.rbegin(); k != it->second.kids.rend(); ++k) stack.push_back(*k);
    }
    return pages;
}

}  // namespace

TEST_F(PageTreeTest, EveryPageIsReachedFromTheRootOnce) {
    const std::string catalog = "100 0 obj\n<< /Type /Catalog /Pages 50 0 R >>\nendobj\n";
    const std::string uneven = "50 0 obj\n<< /Type /Pages /Kids [30 0 R 21 0 R] /Count 3 >>\nendobj\n"
                               "21 0 obj\n<< /Type /Pages /Parent 50 0 R /Kids [3 0 R] /Count 1 >>\nendobj\n"
                               "20 0 obj\n<< /Type /Pages /Parent 30 0 R /Kids [1 0 R 2 0 R] /Count 2 >>\nendobj\n" +
                               TreePage(1, 20) + TreePage(2, 20) + TreePage(3, 21);
    const struct {
        const char* what;
        std::string source;
        std::vector<int> pages;
        std::vector<int> kidsOf50;  // node 50 keeps its kids, nodes too
    } cases[] = {
        {"branches of different depths",
         catalog + uneven + "30 0 obj\n<< /Type /Pages /Parent 50 0 R /Kids [20 0 R] /Count 2 >>\nendobj\n", {1, 2, 3},
         {30, 21}},
        {"an empty node beside",
         catalog + uneven +
             "30 0 obj\n<< /Type /Pages /Parent 50 0 R /Kids [20 0 R 22 0 R] /Count 2 >>\nendobj\n"
             "22 0 obj\n<< /Type /Pages /Parent 30 0 R /Kids [] /Count 0 >>\nendobj\n",
         {1, 2, 3}, {30, 21}},
        // No catalog: the tree is not whole, and page 4, which names node
        // 20 that does not list it, is kept under the root.
        {"a page its parent does not list",
         uneven + "30 0 obj\n<< /Type /Pages /Parent 50 0 R /Kids [20 0 R] /Count 2 >>\nendobj\n" + TreePage(4, 20),
         {1, 2, 3, 4}, {30, 21}},
        // A loop of nodes: the root reaches the pages of neither.
        {"a loop of nodes",
         "5 0 obj\n<< /Type /Pages /Parent 6 0 R /Kids [6 0 R 2 0 R] >>\nendobj\n"
         "6 0 obj\n<< /Type /Pages /Parent 5 0 R /Kids [5 0 R 3 0 R] >>\nendobj\n" +
             TreePage(2, 5) + TreePage(3, 6),
         {2, 3}, {}},
    };
    for (const auto& c : cases) {
        const Run run = Repair("%PDF-1.4\n" + c.source + "trailer\n<< /Root 100 0 R >>\n");
        ASSERT_TRUE(run.result) << c.what;
        std::vector<int> pages = PagesFromRoot(run.target);
        std::sort(pages.begin(), pages.end());
        EXPECT_EQ(pages, c.pages) << c.what;
        if (!c.kidsOf50.empty()) EXPECT_EQ(WrittenNodes(run.target)[50].kids, c.kidsOf50) << c.what;
    }
}
