// Step 3: the page tree and the catalog.
#include "ParserInternal.h"
#include "ObjectSyntax.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <unordered_set>

using namespace BrevantPdf;

namespace {

// Stable sort of parallel lists by the (unsigned) values of the first: the
// order a bubble sort that swaps only smaller successors gives.
void SortParallelLists(CDWordList& keys, std::initializer_list<CDWordList*> others) {
    {
        // Lists in order already stay as they are.
        POSITION pos = keys.GetHeadPosition();
        DWORD previous = 0;
        bool ordered = true;
        while (pos != NULL && ordered) {
            const DWORD value = keys.GetNext(pos);
            ordered = value >= previous;
            previous = value;
        }
        if (ordered) return;
    }
    const std::vector<DWORD> key = ToVector(keys);
    std::vector<size_t> order(key.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key[a] < key[b]; });
    auto apply = [&](CDWordList& list) {
        const std::vector<DWORD> values = ToVector(list);
        POSITION pos = list.GetHeadPosition();
        for (size_t i = 0; i < order.size() && pos != NULL; ++i) {
            POSITION at = pos;
            list.GetNext(pos);
            list.SetAt(at, values[order[i]]);
        }
    };
    apply(keys);
    for (CDWordList* other : others) apply(*other);
}

DWORD LastOf(const CDWordList& list) { return list.IsEmpty() ? 0 : list.GetTail(); }

void AppendTo(CDWordList& list, const NumberSeq& seq, size_t from) {
    for (size_t i = from; i < seq.items.size(); ++i) list.AddTail(seq.items[i]);
}

NumberSeq FromList(const CDWordList& list) {
    NumberSeq seq;
    POSITION pos = list.GetHeadPosition();
    while (pos != NULL) {
        const DWORD n = list.GetNext(pos);
        seq.items.push_back(n);
        seq.Mark(n);
    }
    return seq;
}

}  // namespace

DWORD CBrevantPdfParser::SortAndGetMaxObjectNumber() {
    SortParallelLists(m_leafPages.m_listNumber,
                      {&m_leafPages.m_listStart, &m_leafPages.m_listEnd, &m_leafPages.m_listParent});
    SortParallelLists(m_innerNodes.m_listNumber,
                      {&m_innerNodes.m_listStart, &m_innerNodes.m_listEnd, &m_innerNodes.m_listParent});
    SortXrefMap();
    return std::max({LastOf(m_leafPages.m_listNumber), LastOf(m_innerNodes.m_listNumber),
                     LastOf(m_listXrefNumber)});
}

std::pair<CBrevantPdfParser::TreeIndex::Pairs::const_iterator, CBrevantPdfParser::TreeIndex::Pairs::const_iterator>
CBrevantPdfParser::TreeIndex::Range(const Pairs& pairs, DWORD key) {
    auto lo = std::lower_bound(pairs.begin(), pairs.end(), key,
                               [](const std::pair<DWORD, DWORD>& e, DWORD k) { return e.first < k; });
    auto hi = lo;
    while (hi != pairs.end() && hi->first == key) ++hi;
    return {lo, hi};
}

const DWORD* CBrevantPdfParser::TreeIndex::First(const Pairs& pairs, DWORD key) {
    auto lo = std::lower_bound(pairs.begin(), pairs.end(), key,
                               [](const std::pair<DWORD, DWORD>& e, DWORD k) { return e.first < k; });
    return lo != pairs.end() && lo->first == key ? &lo->second : nullptr;
}

bool CBrevantPdfParser::TreeIndex::IsLeafParent(DWORD n) const {
    return std::binary_search(leafParents.begin(), leafParents.end(), n);
}

bool CBrevantPdfParser::TreeIndex::IsInnerParent(DWORD n) const {
    return std::binary_search(innerParents.begin(), innerParents.end(), n);
}

namespace {

typedef std::vector<std::pair<DWORD, DWORD>> PairVector;

PairVector Zip(const CDWordList& first, const CDWordList& second) {
    PairVector out;
    out.reserve((size_t)first.GetCount());
    POSITION a = first.GetHeadPosition();
    POSITION b = second.GetHeadPosition();
    while (a != NULL && b != NULL) {
        const DWORD x = first.GetNext(a);
        out.emplace_back(x, second.GetNext(b));
    }
    return out;
}

void SortByFirst(PairVector& pairs) {
    auto byFirst = [](const std::pair<DWORD, DWORD>& a, const std::pair<DWORD, DWORD>& b) { return a.first < b.first; };
    // Pairs in order already need no sort (nor its buffer).
    if (!std::is_sorted(pairs.begin(), pairs.end(), byFirst)) std::stable_sort(pairs.begin(), pairs.end(), byFirst);
    pairs.shrink_to_fit();
}

PairVector Swapped(const PairVector& pairs) {
    PairVector out;
    out.reserve(pairs.size());
    for (const auto& p : pairs) out.emplace_back(p.second, p.first);
    return out;
}

}  // namespace

void CBrevantPdfParser::TreeIndex::ByParent::Build(const Pairs& listOrder) {
    auto byFirst = [](const std::pair<DWORD, DWORD>& a, const std::pair<DWORD, DWORD>& b) { return a.first < b.first; };
    byIndex = std::is_sorted(listOrder.begin(), listOrder.end(), byFirst) && listOrder.size() < 0xFFFFFFFFu;
    if (!byIndex) {
        pairs = Swapped(listOrder);
        SortByFirst(pairs);
        return;
    }
    bool ascending = true;
    for (size_t i = 1; i < listOrder.size() && ascending; ++i) ascending = listOrder[i - 1].second <= listOrder[i].second;
    if (ascending) return;
    order.resize(listOrder.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = (uint32_t)i;
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return listOrder[a].second < listOrder[b].second; });
}

void CBrevantPdfParser::BuildTreeIndex() {
    delete m_pTree;
    m_pTree = NULL;
    TreeIndex* tree = new TreeIndex;
    TreeIndex& t = *tree;
    PairVector leaf = Zip(m_leafPages.m_listNumber, m_leafPages.m_listParent);
    PairVector inner = Zip(m_innerNodes.m_listNumber, m_innerNodes.m_listParent);
    // Kids above every number in use can name nothing that is written; they
    // would only collide with the fresh numbers.
    PairVector pairs;
    {
        pairs.reserve((size_t)std::min(m_listKidsParent.GetCount(), m_listKidsChild.GetCount()));
        POSITION a = m_listKidsParent.GetHeadPosition();
        POSITION b = m_listKidsChild.GetHeadPosition();
        while (a != NULL && b != NULL) {
            const DWORD parent = m_listKidsParent.GetNext(a);
            const DWORD kid = m_listKidsChild.GetNext(b);
            if (kid <= m_nPairLimit) pairs.emplace_back(parent, kid);
        }
    }
    t.leafByParent.Build(leaf);
    t.innerByParent.Build(inner);
    t.pairsByKid = Swapped(pairs);
    // Pages mostly share their parent with the page before.
    for (const auto& p : leaf)
        if (t.leafParents.empty() || t.leafParents.back() != p.second) t.leafParents.push_back(p.second);
    std::sort(t.leafParents.begin(), t.leafParents.end());
    t.leafParents.erase(std::unique(t.leafParents.begin(), t.leafParents.end()), t.leafParents.end());
    t.leafParents.shrink_to_fit();
    for (const auto& p : inner)
        if (t.innerParents.empty() || t.innerParents.back() != p.second) t.innerParents.push_back(p.second);
    std::sort(t.innerParents.begin(), t.innerParents.end());
    t.innerParents.erase(std::unique(t.innerParents.begin(), t.innerParents.end()), t.innerParents.end());
    t.innerParents.shrink_to_fit();
    t.leafByNumber.swap(leaf);
    t.innerByNumber.swap(inner);
    t.pairsByParent.swap(pairs);
    m_treeStamp = TreeStamp();
    SortByFirst(t.leafByNumber);
    SortByFirst(t.innerByNumber);
    SortByFirst(t.pairsByKid);
    SortByFirst(t.pairsByParent);
    m_pTree = tree;
}

CBrevantPdfParser::Stamp CBrevantPdfParser::TreeStamp() const {
    return StampOf({&m_leafPages.m_listNumber, &m_leafPages.m_listParent, &m_innerNodes.m_listNumber,
                    &m_innerNodes.m_listParent, &m_listKidsParent, &m_listKidsChild});
}

CBrevantPdfParser::TreeIndex& CBrevantPdfParser::Tree() {
    if (m_pTree == NULL || !(m_treeStamp == TreeStamp())) BuildTreeIndex();
    return *m_pTree;
}

BOOL CBrevantPdfParser::FindParent(DWORD& number) {
    TreeIndex& t = Tree();
    if (m_nOrphanNode != 0 && number == m_nOrphanNode) return FALSE;
    for (const TreeIndex::Pairs* pairs : {&t.pairsByKid, &t.innerByNumber, &t.leafByNumber}) {
        if (const DWORD* parent = TreeIndex::First(*pairs, number)) {
            number = *parent;
            return TRUE;
        }
    }
    return FALSE;
}

bool CBrevantPdfParser::KidsFromKidsArrays(DWORD parent, NumberSeq& kids) {
    TreeIndex& t = Tree();
    bool appended = false;
    const auto range = TreeIndex::Range(t.pairsByParent, parent);
    for (auto it = range.first; it != range.second; ++it) {
        const DWORD kid = it->second;
        if (kids.Contains(kid)) continue;
        // A page or a node that is written (a parent of pages or of nodes):
        // a node whose kids are nodes keeps its place.
        if (!t.IsLeafPage(kid) && !t.IsLeafParent(kid) && !t.IsInnerParent(kid)) continue;
        kids.AddUnique(kid);
        appended = true;
    }
    return appended;
}

void CBrevantPdfParser::KidsFromParentLinks(DWORD parent, NumberSeq& kids) {
    TreeIndex& t = Tree();
    t.innerByParent.ForEach(t.innerByNumber, parent, [&](DWORD n) { kids.AddUnique(n); });
    t.leafByParent.ForEach(t.leafByNumber, parent, [&](DWORD n) { kids.AddUnique(n); });
}

BOOL CBrevantPdfParser::KidsFromKidsArrays(DWORD parent, CDWordList& kids) {
    NumberSeq seq = FromList(kids);
    const size_t before = seq.items.size();
    const bool appended = KidsFromKidsArrays(parent, seq);
    AppendTo(kids, seq, before);
    return appended;
}

void CBrevantPdfParser::KidsFromParentLinks(DWORD parent, CDWordList& kids) {
    NumberSeq seq = FromList(kids);
    const size_t before = seq.items.size();
    KidsFromParentLinks(parent, seq);
    AppendTo(kids, seq, before);
}

int CBrevantPdfParser::CountLeafPages(const NumberSeq& list, DWORD bitmapBound) {
    TreeIndex& t = Tree();
    NumberSeq walk;
    if (bitmapBound != 0) {
        walk.UseBitmap(bitmapBound);
        for (DWORD n : list.items) {
            walk.items.push_back(n);
            walk.Mark(n);
        }
    } else {
        walk = list;
    }
    for (size_t i = 0; i < walk.items.size(); ++i) {
        const DWORD x = walk.items[i];
        KidsFromKidsArrays(x, walk);
        KidsFromParentLinks(x, walk);
    }
    int count = 0;
    for (DWORD n : walk.items)
        if (t.IsLeafPage(n)) ++count;
    return count;
}

int CBrevantPdfParser::CountLeafPages(const CDWordList& list) { return CountLeafPages(FromList(list)); }

void CBrevantPdfParser::CollectTopNodes(CDWordList& top) {
    TreeIndex& t = Tree();
    NumberSeq tops = FromList(top);
    // The climb's end for every number met, so that each is climbed once
    // (a number whose end is 0 is climbed again); the numbers of the
    // current climb are marked as on it. A cycle of parent links ends at its
    // smallest number.
    const DWORD kOnPath = 0xFFFFFFFFu;
    NumberIndex ends;
    std::vector<DWORD> path;
    POSITION pos = m_innerNodes.m_listNumber.GetHeadPosition();
    while (pos != NULL) {
        const DWORD start = m_innerNodes.m_listNumber.GetNext(pos);
        if (tops.Contains(start)) continue;
        path.clear();
        DWORD current = start;
        DWORD result;
        for (;;) {
            const DWORD known = ends.Find(current);
            if (known == kOnPath) {
                const auto seen = std::find(path.begin(), path.end(), current);
                result = *std::min_element(seen, path.end());
                break;
            }
            if (known != 0) {
                result = known;
                break;
            }
            const DWORD* parent = TreeIndex::First(t.innerByNumber, current);
            if (parent == nullptr || *parent == current) {
                result = current;
                break;
            }
            if (!ends.Update(current, kOnPath)) ends.Insert(current, kOnPath);
            path.push_back(current);
            current = *parent;
        }
        for (DWORD n : path) ends.Update(n, result);
        if (tops.AddUnique(result)) top.AddTail(result);
    }
}

void CBrevantPdfParser::OrderTopNodes(CDWordList& top) {
    const NumberSeq old = FromList(top);
    std::vector<DWORD> ordered;
    NumberSet placed;
    POSITION p = m_listKidsParent.GetHeadPosition();
    POSITION c = m_listKidsChild.GetHeadPosition();
    while (p != NULL && c != NULL) {
        m_listKidsParent.GetNext(p);
        const DWORD kid = m_listKidsChild.GetNext(c);
        if (kid > m_nPairLimit || !old.Contains(kid)) continue;
        ordered.push_back(kid);
        placed.Insert(kid, Nothing());
    }
    for (DWORD n : old.items)
        if (placed.Insert(n, Nothing())) ordered.push_back(n);
    top.RemoveAll();
    for (DWORD n : ordered) top.AddTail(n);
}

void CBrevantPdfParser::BuildKidsList(DWORD parent, NumberSeq& kids) {
    if (!KidsFromKidsArrays(parent, kids)) KidsFromParentLinks(parent, kids);
}

void CBrevantPdfParser::WritePagesNode(const CDWordList& first, const CDWordList& kids, DWORD number,
                                       BOOL isRoot, int count) {
    WritePagesNode(ToVector(first), ToVector(kids), number, isRoot, count);
}

void CBrevantPdfParser::WritePagesNode(const std::vector<DWORD>& first, const std::vector<DWORD>& kids,
                                       DWORD number, BOOL isRoot, int count) {
    DWORD parent = 0;
    if (!isRoot) {
        // A node is never its own parent, nor a page's kid.
        parent = number;
        if (!FindParent(parent) || parent == number || Tree().IsLeafPage(parent)) parent = (DWORD)m_nNewRootNumber;
    }
    WritePagesNodeUnder(first, kids, number, parent, count);
}

void CBrevantPdfParser::WritePagesNodeUnder(const std::vector<DWORD>& first, const std::vector<DWORD>& kids,
                                            DWORD number, DWORD parent, int count) {
    SetXrefOffset(number, TargetPosition());
    // References carry each object's own generation. A node can list
    // millions of kids: its text goes out in blocks.
    std::string text;
    char item[64];
    auto append = [&](int length) {
        text.append(item, (size_t)length);
        if (text.size() >= kBlockSize) {
            WriteBytes(text.data(), (UINT)text.size());
            text.clear();
        }
    };
    append(snprintf(item, sizeof item, "%d %d obj\r\n<< \r\n/Type /Pages \r\n/Kids [ ", (int)number,
                    (int)GenerationOf(number)));
    for (const std::vector<DWORD>* list : {&first, &kids})
        for (DWORD n : *list) append(snprintf(item, sizeof item, "%d %d R ", (int)n, (int)GenerationOf(n)));
    append(snprintf(item, sizeof item, "]\r\n"));
    // What the source's node of this number gave the pages below it.
    if (!m_nodeInherited.empty() && number != (DWORD)m_nNewRootNumber && number != m_nOrphanNode) {
        const std::string entries = InheritedEntries(number);
        text.append(entries);
    }
    if (parent == 0)
        append(snprintf(item, sizeof item, "/Count %d \r\n>>\r\nendobj\r\n", count));
    else
        append(snprintf(item, sizeof item, "/Count %d \r\n/Parent %d %d R \r\n>>\r\nendobj\r\n", count,
                        (int)parent, (int)GenerationOf(parent)));
    WriteBytes(text.data(), (UINT)text.size());
}

namespace {

// "obj" as a keyword: not part of a word ("object", "endobj").
bool IsObjKeyword(const BYTE* bytes, int n, int k) {
    return (k == 0 || IsTokenEnd(bytes[k - 1])) && (k + 3 >= n || IsTokenEnd(bytes[k + 3]));
}

// "obj" that ends a header "N G obj" ("obj" in a string or a name is none).
bool IsHeaderObj(const BYTE* bytes, int n, int k) {
    if (!IsObjKeyword(bytes, n, k)) return false;
    int j = k - 1;
    for (int part = 0; part < 2; ++part) {
        if (j < 0 || !IsWhite(bytes[j])) return false;
        while (j >= 0 && IsWhite(bytes[j])) --j;
        const int last = j;
        while (j >= 0 && IsDigit(bytes[j])) --j;
        if (j == last) return false;
    }
    return j < 0 || IsTokenEnd(bytes[j]);
}

}  // namespace

BOOL CBrevantPdfParser::FindCatalogPagesEntry(const BYTE* bytes, int n, int& afterObj, int& pagesPos,
                                              int& refEnd) {
    // The object's own "obj" is the first that ends a header: "obj" in a
    // value (a string) is not.
    for (int i = FindBytes(bytes, n, "obj", 3); i >= 0; i = FindBytes(bytes, n, "obj", 3, i + 1)) {
        if (!IsHeaderObj(bytes, n, i)) continue;
        for (int j = FindBytes(bytes, n, "/Pages", 6, i); j >= 0; j = FindBytes(bytes, n, "/Pages", 6, j + 1)) {
            const void* r = memchr(bytes + j, 'R', (size_t)(n - j));
            if (r != NULL) {
                afterObj = i + 3;
                pagesPos = j;
                refEnd = (int)((const BYTE*)r - bytes);
                return TRUE;
            }
        }
    }
    return FALSE;
}

int CBrevantPdfParser::ReadCatalogBytes(BYTE* into) {
    const UINT want = m_nCatalogLength < kBlockSize ? m_nCatalogLength : kBlockSize;
    // A catalog from an object stream is kept as bytes; the source holds
    // the others.
    if (!m_catalogText.empty()) {
        const int n = (int)std::min<size_t>(m_catalogText.size(), want);
        memcpy(into, m_catalogText.data(), (size_t)n);
        return n;
    }
    return (int)ReadSource(m_nCatalogStart, into, want);
}

void CBrevantPdfParser::WriteCatalog(DWORD rootNumber) {
    const int catalog = m_nCatalogNumber;
    SetXrefOffset((DWORD)catalog, TargetPosition());
    CString text;
    if (m_nCatalogStart != 0) {
        BYTE* buffer = Buffer();
        int n = ReadCatalogBytes(buffer);
        std::vector<BYTE> resealed;
        if (ResealCatalog(buffer, n, (DWORD)catalog, resealed)) {
            buffer = resealed.data();
            n = (int)resealed.size();
        }
        int afterObj = 0, pagesPos = 0, refEnd = 0;
        if (FindCatalogPagesEntry(buffer, n, afterObj, pagesPos, refEnd)) {
            // A catalog that does not parse is written again well-formed,
            // with the new root.
            const int endobj = FindBytes(buffer, n, "endobj", 6, afterObj);
            const int valueEnd = endobj >= 0 ? endobj : n;
            ObjectFacts facts;
            ReadObjectFacts(buffer + afterObj, valueEnd - afterObj, facts);
            if (facts.NeedsRewrite() && facts.dictionary) {
                MendChanges changes;
                changes.pages = std::to_string(rootNumber) + " 0 R";
                const std::string value = MendObjectValue(buffer + afterObj, valueEnd - afterObj, changes);
                text.Format(_T("%d 0 obj\r\n"), catalog);
                WriteText(text);
                WriteBytes(value.data(), (UINT)value.size());
                WriteText(_T("\r\nendobj\r\n"));
                return;
            }
            text.Format(_T("%d 0 obj"), catalog);
            WriteText(text);
            WriteBytes(buffer + afterObj, (UINT)(pagesPos - afterObj));
            text.Format(_T("/Pages %d 0 R"), (int)rootNumber);
            WriteText(text);
            // The rest up to the catalog's end; another object that the
            // catalog ran on into (it lacked its "endobj") is left out.
            int tail = refEnd + 1 < n ? refEnd + 1 : n;
            int end = n;
            for (int k = FindBytes(buffer, n, "obj", 3, tail); k >= 0; k = FindBytes(buffer, n, "obj", 3, k + 1)) {
                if (!IsHeaderObj(buffer, n, k)) continue;
                end = k;
                while (end > tail && buffer[end - 1] != '\n' && buffer[end - 1] != '\r') --end;
                break;
            }
            WriteBytes(buffer + tail, (UINT)(end - tail));
            int last = end;
            while (last > tail && (buffer[last - 1] == '\r' || buffer[last - 1] == '\n' || buffer[last - 1] == ' ')) --last;
            if (last - tail < 6 || memcmp(buffer + last - 6, "endobj", 6) != 0) WriteText(_T("\r\nendobj"));
            WriteText(_T("\r\n"));
            return;
        }
    }
    text.Format(_T("%d 0 obj\r\n<< \r\n/Type /Catalog \r\n/Pages %d 0 R\r\n>> \r\nendobj\r\n"), catalog,
                (int)rootNumber);
    WriteText(text);
}

CString CBrevantPdfParser::FormatLong(long value) {
    CString text;
    text.Format(_T("%ld"), (LONG)value);
    return text;
}

namespace {

// The nodes step 3 writes: their kids and the number of pages below each.
struct WrittenTree {
    std::vector<DWORD> numbers;
    // The kids of every node in one array, node after node: a node's kids
    // are length[w] numbers from start[w].
    std::vector<DWORD> flat;
    std::vector<uint32_t> start, length;
    std::vector<long long> pages;
    // Number -> place in numbers, plus one.
    NumberIndex index;

    void Add(DWORD number) {
        if (index.Insert(number, (DWORD)numbers.size() + 1)) {
            numbers.push_back(number);
            start.push_back(0);
            length.push_back(0);
        }
    }
    size_t IndexOf(DWORD number) const { return index.Find(number) - 1; }
    void SetKids(size_t w, const std::vector<DWORD>& list) {
        start[w] = (uint32_t)flat.size();
        length[w] = (uint32_t)list.size();
        flat.insert(flat.end(), list.begin(), list.end());
    }
    DWORD* KidsOf(size_t w) { return flat.data() + start[w]; }
    std::vector<DWORD> KidList(size_t w) const {
        return std::vector<DWORD>(flat.begin() + start[w], flat.begin() + start[w] + length[w]);
    }
    // Keeps the kids of a node for which keep holds, in their order.
    template <typename Keep>
    void KeepKids(size_t w, Keep keep) {
        DWORD* list = KidsOf(w);
        uint32_t kept = 0;
        for (uint32_t i = 0; i < length[w]; ++i)
            if (keep(list[i])) list[kept++] = list[i];
        length[w] = kept;
    }
    static int Clamp(long long n) { return n > 0x7FFFFFFF ? 0x7FFFFFFF : (int)n; }
    int Pages(size_t w) const { return Clamp(pages[w]); }

    // A page counts one; a written node its pages; anything else nothing.
    template <typename IsLeaf>
    long long PagesOf(DWORD kid, IsLeaf isLeaf) const {
        if (isLeaf(kid)) return 1;
        const DWORD w = index.Find(kid);
        return w != 0 ? pages[w - 1] : 0;
    }

    // Each kid goes under one node only (readers take a kid met twice for a
    // loop): the one it names as its parent when that node lists it, else
    // the first that lists it. Returns, for every number placed, its node.
    template <typename Preferred>
    void Claim(Preferred preferred) {
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t w = 0; w < numbers.size(); ++w)
                for (uint32_t i = 0; i < length[w]; ++i) {
                    const DWORD kid = flat[start[w] + i];
                    if (pass == 1 || preferred(kid) == numbers[w]) owner.Insert(kid, numbers[w] != 0 ? numbers[w] : kNoNumber);
                }
        }
        for (size_t w = 0; w < numbers.size(); ++w) KeepKids(w, [&](DWORD kid) { return OwnerOf(kid) == numbers[w]; });
    }
    // The node a number was placed under; 0 when none.
    DWORD OwnerOf(DWORD number) const {
        const DWORD o = owner.Find(number);
        return o == kNoNumber ? 0 : o;
    }
    // Kids of every written node: about one entry per page.
    NumberIndex owner;
    // Stands for a node numbered 0 in the index, whose values are not 0.
    static const DWORD kNoNumber = 0xFFFFFFFFu;

    // Drops kids that are never written (they would name no object) and
    // kids that close a loop, then counts the pages below every node,
    // bottom-up and without recursion: each node once.
    template <typename IsLeaf>
    void Count(IsLeaf isLeaf) {
        const size_t n = numbers.size();
        pages.assign(n, 0);
        std::vector<BYTE> state(n, 0);  // 0 new, 1 on the path, 2 counted
        // Node and next kid; a chain of nodes is as deep as it is long.
        std::vector<std::pair<uint32_t, uint32_t>> stack;
        const DWORD kDropped = 0xFFFFFFFFu;
        for (size_t root = 0; root < n; ++root) {
            if (state[root] != 0) continue;
            stack.emplace_back((uint32_t)root, 0u);
            state[root] = 1;
            while (!stack.empty()) {
                const size_t w = stack.back().first;
                uint32_t& next = stack.back().second;
                if (next < length[w]) {
                    DWORD& kid = flat[start[w] + next++];
                    if (isLeaf(kid)) continue;
                    const DWORD found = index.Find(kid);
                    const size_t k = found - 1;
                    if (found == 0 || state[k] == 1) {
                        kid = kDropped;
                    } else if (state[k] == 0) {
                        state[k] = 1;
                        stack.emplace_back((uint32_t)k, 0u);
                    }
                    continue;
                }
                KeepKids(w, [&](DWORD kid) { return kid != kDropped; });
                long long total = 0;
                for (uint32_t i = 0; i < length[w]; ++i) total += PagesOf(flat[start[w] + i], isLeaf);
                pages[w] = total > 0x7FFFFFFF ? 0x7FFFFFFF : total;
                state[w] = 2;
                stack.pop_back();
            }
        }
    }
};

}  // namespace

namespace {

// Keeps the pages for which keep(number, parent) holds, in their order.
template <typename Keep>
void KeepLeafPages(CPageNodeLists& l, Keep keep) {
    bool all = true;
    POSITION n = l.m_listNumber.GetHeadPosition(), p = l.m_listParent.GetHeadPosition();
    while (n != NULL && p != NULL && all) {
        const DWORD number = l.m_listNumber.GetNext(n);
        all = keep(number, l.m_listParent.GetNext(p));
    }
    if (all) return;
    const std::vector<DWORD> number = ToVector(l.m_listNumber), start = ToVector(l.m_listStart),
                             end = ToVector(l.m_listEnd), parent = ToVector(l.m_listParent);
    for (CDWordList* list : {&l.m_listNumber, &l.m_listStart, &l.m_listEnd, &l.m_listParent}) list->RemoveAll();
    for (size_t i = 0; i < number.size() && i < start.size() && i < end.size() && i < parent.size(); ++i)
        if (keep(number[i], parent[i])) l.Add(number[i], start[i], end[i], parent[i]);
}

}  // namespace

namespace {

// Every page collected is reached from the written root once: the pages the
// tree as written does not reach (a node dropped from a loop, a page that
// its parent's kids array leaves out) are appended to the root's kids.
// Returns how many were.
long long AppendUnreachedPages(const WrittenTree& written, const CDWordList& leafNumbers, DWORD bound,
                               const std::vector<DWORD>& topNodes, std::vector<DWORD>& rootList) {
    std::vector<bool> reached((size_t)bound + 1, false);
    std::vector<bool> nodeReached(written.numbers.size(), false);
    std::vector<DWORD> stack;
    for (const std::vector<DWORD>* from : {&topNodes, (const std::vector<DWORD>*)&rootList})
        for (DWORD n : *from) stack.push_back(n);
    while (!stack.empty()) {
        const DWORD n = stack.back();
        stack.pop_back();
        const DWORD w = written.index.Find(n);
        if (w == 0) {
            if (n <= bound) reached[n] = true;
            continue;
        }
        if (nodeReached[w - 1]) continue;
        nodeReached[w - 1] = true;
        const DWORD* kids = written.flat.data() + written.start[w - 1];
        for (uint32_t i = 0; i < written.length[w - 1]; ++i) stack.push_back(kids[i]);
    }
    long long added = 0;
    for (POSITION pos = leafNumbers.GetHeadPosition(); pos != NULL;) {
        const DWORD n = leafNumbers.GetNext(pos);
        if (n > bound || reached[n]) continue;
        reached[n] = true;
        rootList.push_back(n);
        ++added;
    }
    return added;
}

}  // namespace

void CBrevantPdfParser::DropSupersededPages() {
    // A page whose number a later object took (an update deleted the page
    // and reused its number), or that was never written, is no kid.
    if (!m_bWinnersKnown) return;
    KeepLeafPages(m_leafPages, [&](DWORD number, DWORD) { return PageWins(number); });
}

void CBrevantPdfParser::NoteNodeCount(DWORD number, LONG count) {
    // The later definition wins; a count that cannot be read is none.
    const DWORD stored = count >= 0 && count < 0x7FFFFFFF ? (DWORD)count + 1 : 0;
    if (!m_nodeCounts.Update(number, stored) && stored != 0) m_nodeCounts.Insert(number, stored);
}

DWORD CBrevantPdfParser::CatalogRootNumber() {
    // "/Pages N G R" of the catalog.
    if (m_nCatalogStart == 0 && m_catalogText.empty()) return 0;
    std::vector<BYTE> bytes(kBlockSize);
    const int n = ReadCatalogBytes(bytes.data());
    const int at = FindName(bytes.data(), n, "/Pages");
    if (at < 0) return 0;
    int i = SkipWhite(bytes.data(), n, at + 6), j = i;
    while (j < n && IsDigit(bytes[j])) ++j;
    int k = SkipWhite(bytes.data(), n, j), g = k;
    while (g < n && IsDigit(bytes[g])) ++g;
    const int r = SkipWhite(bytes.data(), n, g);
    if (j == i || k == j || g == k || r == g || r >= n || bytes[r] != 'R') return 0;
    const LONG number = ParseLong(bytes.data() + i, j - i);
    return IsUsableNumber(number) ? (DWORD)number : 0;
}

bool CBrevantPdfParser::PageTreeIsWhole() {
    const DWORD root = CatalogRootNumber();
    const DWORD declared = root != 0 ? m_nodeCounts.Find(root) : 0;
    if (declared == 0) return false;
    PairVector pairs = Zip(m_listKidsParent, m_listKidsChild);
    SortByFirst(pairs);
    const std::vector<DWORD> leaves = [&] {
        std::vector<DWORD> v = ToVector(m_leafPages.m_listNumber);
        std::sort(v.begin(), v.end());
        return v;
    }();
    auto kidsOf = [&](DWORD node) {
        return std::equal_range(pairs.begin(), pairs.end(), std::make_pair(node, (DWORD)0),
                                [](const std::pair<DWORD, DWORD>& a, const std::pair<DWORD, DWORD>& b) {
                                    return a.first < b.first;
                                });
    };
    // Every number is met once: a second meeting is a loop or a kid listed
    // twice.
    NumberSeq met;
    std::vector<DWORD> stack{root};
    met.Mark(root);
    long long pages = 0;
    while (!stack.empty()) {
        const DWORD node = stack.back();
        stack.pop_back();
        const auto range = kidsOf(node);
        if (range.first == range.second) return false;
        for (auto it = range.first; it != range.second; ++it) {
            const DWORD kid = it->second;
            if (!met.Mark(kid)) return false;
            if (std::binary_search(leaves.begin(), leaves.end(), kid)) {
                ++pages;
            } else {
                const auto sub = kidsOf(kid);
                if (sub.first == sub.second) return false;
                stack.push_back(kid);
            }
        }
    }
    // A count below the pages the kids reach is wrong, not the kids; one
    // above them says pages are missing.
    return pages >= (long long)declared - 1;
}

void CBrevantPdfParser::DropUntypedPagesWithoutNode() {
    if (m_untypedPages.empty()) return;
    std::vector<DWORD> untyped;
    untyped.swap(m_untypedPages);
    std::sort(untyped.begin(), untyped.end());
    std::vector<DWORD> nodes = ToVector(m_innerNodes.m_listNumber);
    for (DWORD n : ToVector(m_listKidsParent)) nodes.push_back(n);
    std::sort(nodes.begin(), nodes.end());
    auto isNode = [&](DWORD n) { return n != 0 && std::binary_search(nodes.begin(), nodes.end(), n); };
    KeepLeafPages(m_leafPages, [&](DWORD number, DWORD parent) {
        return !std::binary_search(untyped.begin(), untyped.end(), number) || isNode(parent);
    });
}

void CBrevantPdfParser::DropUnlistedPages() {
    CPageNodeLists& l = m_leafPages;
    std::vector<DWORD> named = ToVector(m_listKidsChild);
    std::sort(named.begin(), named.end());
    auto listed = [&](DWORD n) { return std::binary_search(named.begin(), named.end(), n); };
    bool drop = false;
    for (POSITION pos = l.m_listNumber.GetHeadPosition(); pos != NULL && !drop;) drop = !listed(l.m_listNumber.GetNext(pos));
    if (!drop || !PageTreeIsWhole()) return;
    KeepLeafPages(l, [&](DWORD number, DWORD) { return listed(number); });
}

void CBrevantPdfParser::RebuildPageTree() {
    // The step's lookups go when it ends, whichever way.
    struct ReleaseTree {
        CBrevantPdfParser* parser;
        ~ReleaseTree() {
            delete parser->m_pTree;
            parser->m_pTree = NULL;
        }
    } release{this};
    DropSupersededPages();
    DropUntypedPagesWithoutNode();
    DropUnlistedPages();
    DWORD largest = SortAndGetMaxObjectNumber();
    // What every page inherits in the source, read before the parents are
    // made usable below.
    const auto inherited = m_nodeInherited.empty() ? std::unordered_map<DWORD, std::array<DWORD, kInheritedKeys>>()
                                                   : SourceInheritance();

    // A parent that is a page, or the entry itself, is no usable parent: a
    // node written under a page's number would give two objects of one
    // number and a loop.
    {
        const std::vector<DWORD> leaves = ToVector(m_leafPages.m_listNumber);  // sorted
        auto isLeaf = [&](DWORD n) { return std::binary_search(leaves.begin(), leaves.end(), n); };
        for (CPageNodeLists* lists : {&m_leafPages, &m_innerNodes}) {
            POSITION n = lists->m_listNumber.GetHeadPosition();
            POSITION p = lists->m_listParent.GetHeadPosition();
            while (n != NULL && p != NULL) {
                const POSITION at = p;
                const DWORD number = lists->m_listNumber.GetNext(n);
                const DWORD parent = lists->m_listParent.GetNext(p);
                if (parent != 0 && (parent == number || isLeaf(parent))) lists->m_listParent.SetAt(at, 0);
            }
        }
    }

    // The new numbers lie above every number the output uses: parents that
    // were never collected and the nodes that name kids included.
    bool orphans = false;
    auto consider = [&](const CDWordList& list, bool parents) {
        POSITION pos = list.GetHeadPosition();
        while (pos != NULL) {
            const DWORD n = list.GetNext(pos);
            if (parents && n == 0) orphans = true;
            if (n <= kMaxObjectNumber && n > largest) largest = n;
        }
    };
    consider(m_leafPages.m_listParent, true);
    consider(m_innerNodes.m_listParent, true);
    consider(m_listKidsParent, false);
    m_nPairLimit = largest;

    // Pages and nodes without a usable parent hang under a fresh node rather
    // than under object 0, the head of the free list.
    if (orphans) {
        m_nOrphanNode = NextFreshNumber(largest);
        largest = m_nOrphanNode;
        for (CDWordList* list : {&m_leafPages.m_listParent, &m_innerNodes.m_listParent}) {
            POSITION pos = list->GetHeadPosition();
            while (pos != NULL) {
                POSITION at = pos;
                if (list->GetNext(pos) == 0) list->SetAt(at, m_nOrphanNode);
            }
        }
    }
    // No number a header of the source or a copied object's reference
    // uses is given to a new object.
    m_nNewRootNumber = (int)NextFreshNumber(largest);
    m_nCatalogNumber = (int)NextFreshNumber((DWORD)m_nNewRootNumber);
    m_strCatalogNumber = FormatLong(m_nCatalogNumber);
    BuildTreeIndex();

    CDWordList top(10);
    CollectTopNodes(top);

    // Every node the two loops write, with its kids and the pages below it,
    // worked out once before anything is written (bottom-up, each node
    // once), so that the counts are those of the tree as written.
    // The pages' parents are walked in their list, which nothing changes
    // here: a copy would cost four bytes a page.
    const CDWordList& leafParent = m_leafPages.m_listParent;
    const CDWordList& innerNumber = m_innerNodes.m_listNumber;
    const CDWordList& innerParent = m_innerNodes.m_listParent;
    WrittenTree written;
    for (POSITION pos = leafParent.GetHeadPosition(); pos != NULL;) written.Add(leafParent.GetNext(pos));
    for (POSITION pos = innerParent.GetHeadPosition(); pos != NULL;) written.Add(innerParent.GetNext(pos));
    for (size_t w = 0; w < written.numbers.size(); ++w) {
        NumberSeq kids;
        BuildKidsList(written.numbers[w], kids);
        written.SetKids(w, kids.items);
    }
    TreeIndex& tree = Tree();
    auto isLeaf = [&tree](DWORD n) { return tree.IsLeafPage(n); };
    written.Claim([&](DWORD kid) {
        if (const DWORD* parent = TreeIndex::First(tree.leafByNumber, kid)) return *parent;
        DWORD parent = kid;
        return FindParent(parent) && parent != kid ? parent : 0u;
    });
    written.Count(isLeaf);
    if (!inherited.empty()) {
        std::unordered_map<DWORD, DWORD> writtenParent;
        for (size_t w = 0; w < written.numbers.size(); ++w)
            for (DWORD kid : written.KidList(w)) writtenParent.emplace(kid, written.numbers[w]);
        KeepInheritedValues(inherited, writtenParent);
    }
    // A node's parent is the node that lists it, else the new root.
    auto parentOf = [&](DWORD number) {
        const DWORD owner = written.OwnerOf(number);
        return owner != 0 ? owner : (DWORD)m_nNewRootNumber;
    };

    int lastWritten = 0;
    NumberSeq leafParentsDone;
    const size_t leafCount = (size_t)leafParent.GetCount();
    POSITION leafAt = leafParent.GetHeadPosition();
    for (size_t k = 0; k < leafCount && leafAt != NULL; ++k) {
        if (k > 0) ReportProgress((int)((ULONGLONG)k * 100 / leafCount), lastWritten);
        if (StopRequested()) break;
        const DWORD parent = leafParent.GetNext(leafAt);
        if (!leafParentsDone.AddUnique(parent)) continue;
        const size_t w = written.IndexOf(parent);
        WritePagesNodeUnder(std::vector<DWORD>(), written.KidList(w), parent, parentOf(parent), written.Pages(w));
    }

    NumberSeq innerSeen, innerParentsDone;
    const size_t innerCount = (size_t)innerNumber.GetCount();
    POSITION numberAt = innerNumber.GetHeadPosition(), parentAt = innerParent.GetHeadPosition();
    for (size_t k = 0; k < innerCount && numberAt != NULL && parentAt != NULL; ++k) {
        if (k > 0) ReportProgress((int)((ULONGLONG)k * 100 / innerCount), lastWritten);
        if (StopRequested()) return;
        innerSeen.Mark(innerNumber.GetNext(numberAt));
        const DWORD parent = innerParent.GetNext(parentAt);
        if (!innerParentsDone.AddUnique(parent)) continue;
        const size_t w = written.IndexOf(parent);
        WritePagesNodeUnder(std::vector<DWORD>(), written.KidList(w), parent, parentOf(parent), written.Pages(w));
    }

    if (StopRequested()) return;

    NumberSeq rootKids;
    for (DWORD n : leafParentsDone.items)
        if (!innerParentsDone.Contains(n) && !innerSeen.Contains(n)) rootKids.AddUnique(n);
    OrderTopNodes(top);
    // The root lists what no written node lists, once.
    std::vector<DWORD> topNodes, rootList;
    NumberSet placed;
    long long pages = 0;
    const std::vector<DWORD> tops = ToVector(top);
    for (const std::vector<DWORD>* from : {&tops, (const std::vector<DWORD>*)&rootKids.items}) {
        std::vector<DWORD>& into = from == &rootKids.items ? rootList : topNodes;
        for (DWORD n : *from) {
            if (written.OwnerOf(n) != 0 || !placed.Insert(n, Nothing())) continue;
            into.push_back(n);
            pages += written.PagesOf(n, isLeaf);
        }
    }
    pages += AppendUnreachedPages(written, m_leafPages.m_listNumber, (DWORD)m_nNewRootNumber, topNodes, rootList);
    WritePagesNodeUnder(topNodes, rootList, (DWORD)m_nNewRootNumber, 0, WrittenTree::Clamp(pages));
    WriteCatalog((DWORD)m_nNewRootNumber);
}

namespace {

// The keys a node gives its pages (CBrevantPdfParser::kInheritedKeys).
const int kInheritedSlots = 4;

// For each number met, per key, the node that supplies its value (0: none),
// given each number's parent (0: none) and whether a node holds the key
// itself. A chain is walked once; a loop supplies nothing.
template <typename ParentOf, typename Holds>
const std::array<DWORD, kInheritedSlots>& InheritedSuppliers(
    std::unordered_map<DWORD, std::array<DWORD, kInheritedSlots>>& memo, DWORD node,
    ParentOf parentOf, Holds holds) {
    static const std::array<DWORD, kInheritedSlots> kNone{};
    if (node == 0) return kNone;
    std::vector<DWORD> path;
    std::unordered_set<DWORD> onPath;
    DWORD current = node;
    while (current != 0 && memo.find(current) == memo.end() && onPath.insert(current).second) {
        path.push_back(current);
        current = parentOf(current);
    }
    std::array<DWORD, kInheritedSlots> base{};
    if (current != 0) {
        const auto known = memo.find(current);
        if (known != memo.end()) base = known->second;
    }
    for (size_t i = path.size(); i-- > 0;) {
        for (int k = 0; k < kInheritedSlots; ++k)
            if (holds(path[i], k)) base[(size_t)k] = path[i];
        memo[path[i]] = base;
    }
    return memo[node];
}

// Whether a value written again holds a literal or hexadecimal string.
bool HoldsString(const std::string& value) {
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '(') return true;
        if (value[i] == '<') {
            if (i + 1 < value.size() && value[i + 1] == '<')
                ++i;
            else
                return true;
        }
    }
    return false;
}

const DWORD* FirstOfPairs(const std::vector<std::pair<DWORD, DWORD>>& pairs, DWORD key) {
    auto lo = std::lower_bound(pairs.begin(), pairs.end(), key,
                               [](const std::pair<DWORD, DWORD>& e, DWORD k) { return e.first < k; });
    return lo != pairs.end() && lo->first == key ? &lo->second : nullptr;
}

}  // namespace

std::unordered_map<DWORD, std::array<DWORD, CBrevantPdfParser::kInheritedKeys>> CBrevantPdfParser::SourceInheritance() {
    static_assert(kInheritedKeys == kInheritedSlots, "one slot a key");
    PairVector pages = Zip(m_leafPages.m_listNumber, m_leafPages.m_listParent);
    PairVector nodes = Zip(m_innerNodes.m_listNumber, m_innerNodes.m_listParent);
    PairVector listedBy = Swapped(Zip(m_listKidsParent, m_listKidsChild));
    SortByFirst(pages);
    SortByFirst(nodes);
    SortByFirst(listedBy);
    auto isPage = [&](DWORD n) { return FirstOfPairs(pages, n) != nullptr; };
    // A number's parent: its "/Parent" when that names a node, else the
    // node whose "/Kids" array lists it.
    auto parentOf = [&](DWORD n) -> DWORD {
        const DWORD* recorded = FirstOfPairs(isPage(n) ? pages : nodes, n);
        if (recorded != nullptr && *recorded != 0 && *recorded != n && !isPage(*recorded)) return *recorded;
        const DWORD* owner = FirstOfPairs(listedBy, n);
        return owner != nullptr && *owner != n && !isPage(*owner) ? *owner : 0;
    };
    auto holds = [&](DWORD n, int k) {
        const auto it = m_nodeInherited.find(n);
        return it != m_nodeInherited.end() && !it->second.value[k].empty();
    };
    std::unordered_map<DWORD, std::array<DWORD, kInheritedKeys>> memo, out;
    for (const auto& page : pages) {
        if (out.count(page.first) != 0) continue;
        const auto& suppliers = InheritedSuppliers(memo, parentOf(page.first), parentOf, holds);
        if (suppliers != std::array<DWORD, kInheritedKeys>{}) out.emplace(page.first, suppliers);
    }
    return out;
}

void CBrevantPdfParser::KeepInheritedValues(const std::unordered_map<DWORD, std::array<DWORD, kInheritedKeys>>& source,
                                            const std::unordered_map<DWORD, DWORD>& writtenParent) {
    static const char* const keys[kInheritedKeys] = {"/Resources", "/MediaBox", "/CropBox", "/Rotate"};
    auto parentOf = [&](DWORD n) -> DWORD {
        const auto it = writtenParent.find(n);
        return it != writtenParent.end() ? it->second : 0;
    };
    // A written node carries what the source's node of its number gave.
    auto holds = [&](DWORD n, int k) {
        if (n == m_nOrphanNode || n == (DWORD)m_nNewRootNumber) return false;
        const auto it = m_nodeInherited.find(n);
        return it != m_nodeInherited.end() && !it->second.value[k].empty();
    };
    auto valueOf = [&](DWORD node, int k) -> const std::string& { return m_nodeInherited.at(node).value[k]; };
    std::unordered_map<DWORD, std::array<DWORD, kInheritedKeys>> memo;
    std::vector<std::pair<DWORD, std::vector<std::pair<std::string, std::string>>>> rewrites;
    for (const auto& page : source) {
        const auto& written = InheritedSuppliers(memo, parentOf(page.first), parentOf, holds);
        std::vector<std::pair<std::string, std::string>> add;
        for (int k = 0; k < kInheritedKeys; ++k) {
            const DWORD from = page.second[(size_t)k];
            if (from == 0) continue;
            const DWORD now = written[(size_t)k];
            if (now != 0 && valueOf(now, k) == valueOf(from, k)) continue;
            const std::string& value = valueOf(from, k);
            // Strings of an encrypted file are encrypted for their own
            // object: they cannot move to another.
            if (m_nEncryptPos != 0 && HoldsString(value)) continue;
            add.emplace_back(keys[k], value);
        }
        if (!add.empty()) rewrites.emplace_back(page.first, std::move(add));
    }
    // In number order, so that two runs write the same file.
    std::sort(rewrites.begin(), rewrites.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& r : rewrites) RewriteWrittenPage(r.first, false, r.second);
}
