// Step 3: the page tree and the catalog.
#include "ParserInternal.h"

#include <algorithm>
#include <numeric>

using namespace BrevantPdf;

namespace {

// Stable sort of parallel lists by the (unsigned) values of the first: the
// order a bubble sort that swaps only smaller successors gives.
void SortParallelLists(CDWordList& keys, std::initializer_list<CDWordList*> others) {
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
    // The slots kept beside the inner nodes point at moved values now.
    m_innerIndex.Clear();
    POSITION n = m_innerNodes.m_listNumber.GetHeadPosition();
    POSITION s = m_innerNodes.m_listStart.GetHeadPosition();
    POSITION e = m_innerNodes.m_listEnd.GetHeadPosition();
    POSITION p = m_innerNodes.m_listParent.GetHeadPosition();
    while (n != NULL && s != NULL && e != NULL && p != NULL) {
        InnerNodeSlot slot{s, e, p};
        m_innerIndex.Insert(m_innerNodes.m_listNumber.GetNext(n), slot);
        m_innerNodes.m_listStart.GetNext(s);
        m_innerNodes.m_listEnd.GetNext(e);
        m_innerNodes.m_listParent.GetNext(p);
    }
    // The map is put in number order when the table is written; its largest
    // number is the same either way.
    DWORD largestMapped = 0;
    POSITION m = m_listXrefNumber.GetHeadPosition();
    while (m != NULL) largestMapped = std::max(largestMapped, m_listXrefNumber.GetNext(m));
    return std::max({LastOf(m_leafPages.m_listNumber), LastOf(m_innerNodes.m_listNumber), largestMapped});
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
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const std::pair<DWORD, DWORD>& a, const std::pair<DWORD, DWORD>& b) { return a.first < b.first; });
    pairs.shrink_to_fit();
}

PairVector Swapped(const PairVector& pairs) {
    PairVector out;
    out.reserve(pairs.size());
    for (const auto& p : pairs) out.emplace_back(p.second, p.first);
    return out;
}

}  // namespace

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
        const PairVector all = Zip(m_listKidsParent, m_listKidsChild);
        for (const auto& p : all)
            if (p.second <= m_nPairLimit) pairs.push_back(p);
    }
    t.leafByParent = Swapped(leaf);
    t.innerByParent = Swapped(inner);
    t.pairsByKid = Swapped(pairs);
    for (const auto& p : leaf) t.leafParents.push_back(p.second);
    std::sort(t.leafParents.begin(), t.leafParents.end());
    t.leafParents.erase(std::unique(t.leafParents.begin(), t.leafParents.end()), t.leafParents.end());
    t.leafParents.shrink_to_fit();
    t.leafByNumber.swap(leaf);
    t.innerByNumber.swap(inner);
    t.pairsByParent.swap(pairs);
    SortByFirst(t.leafByNumber);
    SortByFirst(t.innerByNumber);
    SortByFirst(t.pairsByKid);
    SortByFirst(t.pairsByParent);
    SortByFirst(t.leafByParent);
    SortByFirst(t.innerByParent);
    m_pTree = tree;
}

CBrevantPdfParser::TreeIndex& CBrevantPdfParser::Tree() {
    if (m_pTree == NULL) BuildTreeIndex();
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
        if (!t.IsLeafPage(kid) && !t.IsLeafParent(kid)) continue;
        kids.AddUnique(kid);
        appended = true;
    }
    return appended;
}

void CBrevantPdfParser::KidsFromParentLinks(DWORD parent, NumberSeq& kids) {
    TreeIndex& t = Tree();
    for (const TreeIndex::Pairs* pairs : {&t.innerByParent, &t.leafByParent}) {
        const auto range = TreeIndex::Range(*pairs, parent);
        for (auto it = range.first; it != range.second; ++it) kids.AddUnique(it->second);
    }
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
    // The climb's end for every number met, so that each is climbed once. A
    // cycle of parent links ends at its smallest number.
    NumberMap<DWORD> ends;
    std::vector<DWORD> path;
    NumberMap<size_t> onPath;
    POSITION pos = m_innerNodes.m_listNumber.GetHeadPosition();
    while (pos != NULL) {
        const DWORD start = m_innerNodes.m_listNumber.GetNext(pos);
        if (tops.Contains(start)) continue;
        path.clear();
        onPath.Clear();
        DWORD current = start;
        DWORD result;
        for (;;) {
            if (const DWORD* known = ends.Find(current)) {
                result = *known;
                break;
            }
            const DWORD* parent = TreeIndex::First(t.innerByNumber, current);
            if (parent == nullptr || *parent == current) {
                result = current;
                break;
            }
            if (const size_t* seen = onPath.Find(current)) {
                result = *std::min_element(path.begin() + (ptrdiff_t)*seen, path.end());
                break;
            }
            onPath.Insert(current, path.size());
            path.push_back(current);
            current = *parent;
        }
        for (DWORD n : path) ends[n] = result;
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
    SetXrefOffset(number, TargetPosition());
    CString text;
    text.Format(_T("%d 0 obj\r\n<< \r\n/Type /Pages \r\n/Kids [ "), (int)number);
    for (DWORD n : first) text.AppendFormat(_T("%d 0 R "), (int)n);
    for (DWORD n : kids) text.AppendFormat(_T("%d 0 R "), (int)n);
    if (isRoot) {
        text.AppendFormat(_T("]\r\n/Count %d \r\n>>\r\nendobj\r\n"), count);
    } else {
        DWORD parent = number;
        if (!FindParent(parent)) parent = (DWORD)m_nNewRootNumber;
        text.AppendFormat(_T("]\r\n/Count %d \r\n/Parent %d 0 R \r\n>>\r\nendobj\r\n"), count, (int)parent);
    }
    WriteText(text);
}

BOOL CBrevantPdfParser::FindCatalogPagesEntry(const BYTE* bytes, int n, int& afterObj, int& pagesPos,
                                              int& refEnd) {
    for (int i = FindBytes(bytes, n, "obj", 3); i >= 0; i = FindBytes(bytes, n, "obj", 3, i + 1)) {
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

void CBrevantPdfParser::WriteCatalog(DWORD rootNumber) {
    const int catalog = m_nCatalogNumber;
    SetXrefOffset((DWORD)catalog, TargetPosition());
    CString text;
    if (m_nCatalogStart != 0) {
        const UINT want = m_nCatalogLength < kBlockSize ? m_nCatalogLength : kBlockSize;
        BYTE* buffer = Buffer();
        const int n = (int)ReadSource(m_nCatalogStart, buffer, want);
        int afterObj = 0, pagesPos = 0, refEnd = 0;
        if (FindCatalogPagesEntry(buffer, n, afterObj, pagesPos, refEnd)) {
            text.Format(_T("%d 0 obj"), catalog);
            WriteText(text);
            WriteBytes(buffer + afterObj, (UINT)(pagesPos - afterObj));
            text.Format(_T("/Pages %d 0 R"), (int)rootNumber);
            WriteText(text);
            if (refEnd + 1 < n) WriteBytes(buffer + refEnd + 1, (UINT)(n - refEnd - 1));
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

void CBrevantPdfParser::RebuildPageTree() {
    // The step's lookups go when it ends, whichever way.
    struct ReleaseTree {
        CBrevantPdfParser* parser;
        ~ReleaseTree() {
            delete parser->m_pTree;
            parser->m_pTree = NULL;
        }
    } release{this};
    DWORD largest = SortAndGetMaxObjectNumber();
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
        m_nOrphanNode = ++largest;
        for (CDWordList* list : {&m_leafPages.m_listParent, &m_innerNodes.m_listParent}) {
            POSITION pos = list->GetHeadPosition();
            while (pos != NULL) {
                POSITION at = pos;
                if (list->GetNext(pos) == 0) list->SetAt(at, m_nOrphanNode);
            }
        }
    }
    m_nNewRootNumber = (int)(largest + 1);
    m_nCatalogNumber = (int)(largest + 2);
    m_strCatalogNumber = FormatLong(m_nCatalogNumber);

    // This step enters only the nodes it writes in the table (parents, and
    // the new root and catalog, which are not in it yet): keep the table
    // positions of the parents alone before the step's lookups are built.
    if (m_xrefSortedNumber.empty()) {
        NumberSet parents;
        for (const CDWordList* list : {&m_leafPages.m_listParent, &m_innerNodes.m_listParent}) {
            POSITION pos = list->GetHeadPosition();
            while (pos != NULL) parents.Insert(list->GetNext(pos), Nothing());
        }
        m_xrefIndex.Clear();
        POSITION n = m_listXrefNumber.GetHeadPosition();
        POSITION o = m_listXrefOffset.GetHeadPosition();
        while (n != NULL && o != NULL) {
            const DWORD number = m_listXrefNumber.GetNext(n);
            if (parents.Contains(number)) m_xrefIndex.Insert(number, o);
            m_listXrefOffset.GetNext(o);
        }
    }
    BuildTreeIndex();

    CDWordList top(10);
    CollectTopNodes(top);

    int lastWritten = 0;
    const std::vector<DWORD> leafParent = ToVector(m_leafPages.m_listParent);
    NumberSeq leafParentsDone;
    for (size_t k = 0; k < leafParent.size(); ++k) {
        if (k > 0) ReportProgress((int)((ULONGLONG)k * 100 / leafParent.size()), lastWritten);
        if (StopRequested()) break;
        const DWORD parent = leafParent[k];
        if (!leafParentsDone.AddUnique(parent)) continue;
        NumberSeq kids;
        BuildKidsList(parent, kids);
        WritePagesNode(std::vector<DWORD>(), kids.items, parent, FALSE, CountLeafPages(kids));
    }

    const std::vector<DWORD> innerNumber = ToVector(m_innerNodes.m_listNumber);
    const std::vector<DWORD> innerParent = ToVector(m_innerNodes.m_listParent);
    NumberSeq innerSeen, innerParentsDone;
    for (size_t k = 0; k < innerNumber.size(); ++k) {
        if (k > 0) ReportProgress((int)((ULONGLONG)k * 100 / innerNumber.size()), lastWritten);
        if (StopRequested()) return;
        innerSeen.AddUnique(innerNumber[k]);
        const DWORD parent = innerParent[k];
        if (!innerParentsDone.AddUnique(parent)) continue;
        NumberSeq kids;
        BuildKidsList(parent, kids);
        WritePagesNode(std::vector<DWORD>(), kids.items, parent, FALSE, CountLeafPages(kids));
    }

    if (StopRequested()) return;

    NumberSeq rootKids;
    for (DWORD n : leafParentsDone.items)
        if (!innerParentsDone.Contains(n) && !innerSeen.Contains(n)) rootKids.AddUnique(n);
    OrderTopNodes(top);
    const NumberSeq topSeq = FromList(top);
    // The root's walks cover the whole tree, whose numbers all lie below
    // the catalog's.
    const DWORD rootBound = (DWORD)m_nCatalogNumber + 1;
    WritePagesNode(topSeq.items, rootKids.items, (DWORD)m_nNewRootNumber, TRUE,
                   CountLeafPages(topSeq, rootBound) + CountLeafPages(rootKids, rootBound));
    WriteCatalog((DWORD)m_nNewRootNumber);
}
