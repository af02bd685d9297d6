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
        seq.seen.insert(n);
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
    // The slots kept beside the inner nodes point at moved values now.
    m_innerIndex.clear();
    POSITION n = m_innerNodes.m_listNumber.GetHeadPosition();
    POSITION s = m_innerNodes.m_listStart.GetHeadPosition();
    POSITION e = m_innerNodes.m_listEnd.GetHeadPosition();
    POSITION p = m_innerNodes.m_listParent.GetHeadPosition();
    while (n != NULL && s != NULL && e != NULL && p != NULL) {
        InnerNodeSlot slot{s, e, p};
        m_innerIndex.emplace(m_innerNodes.m_listNumber.GetNext(n), slot);
        m_innerNodes.m_listStart.GetNext(s);
        m_innerNodes.m_listEnd.GetNext(e);
        m_innerNodes.m_listParent.GetNext(p);
    }
    return std::max({LastOf(m_leafPages.m_listNumber), LastOf(m_innerNodes.m_listNumber),
                     LastOf(m_listXrefNumber)});
}

void CBrevantPdfParser::BuildTreeIndex() {
    delete m_pTree;
    m_pTree = new TreeIndex;
    TreeIndex& t = *m_pTree;
    const std::vector<DWORD> leafNumber = ToVector(m_leafPages.m_listNumber);
    const std::vector<DWORD> leafParent = ToVector(m_leafPages.m_listParent);
    const std::vector<DWORD> innerNumber = ToVector(m_innerNodes.m_listNumber);
    const std::vector<DWORD> innerParent = ToVector(m_innerNodes.m_listParent);
    for (size_t i = 0; i < leafNumber.size() && i < leafParent.size(); ++i) {
        t.leafNumbers.insert(leafNumber[i]);
        t.leafParents.insert(leafParent[i]);
        t.leafParent.emplace(leafNumber[i], leafParent[i]);
        t.leafChildren[leafParent[i]].push_back(leafNumber[i]);
    }
    for (size_t i = 0; i < innerNumber.size() && i < innerParent.size(); ++i) {
        t.innerParent.emplace(innerNumber[i], innerParent[i]);
        t.innerChildren[innerParent[i]].push_back(innerNumber[i]);
    }
    // Kids above every number in use can name nothing that is written; they
    // would only collide with the fresh numbers.
    const std::vector<DWORD> pairParent = ToVector(m_listKidsParent);
    const std::vector<DWORD> pairChild = ToVector(m_listKidsChild);
    for (size_t i = 0; i < pairParent.size() && i < pairChild.size(); ++i) {
        if (pairChild[i] > m_nPairLimit) continue;
        t.pairs.emplace_back(pairParent[i], pairChild[i]);
        t.firstPairParent.emplace(pairChild[i], pairParent[i]);
        t.pairKids[pairParent[i]].push_back(pairChild[i]);
    }
}

CBrevantPdfParser::TreeIndex& CBrevantPdfParser::Tree() {
    if (m_pTree == NULL) BuildTreeIndex();
    return *m_pTree;
}

BOOL CBrevantPdfParser::FindParent(DWORD& number) {
    TreeIndex& t = Tree();
    if (m_nOrphanNode != 0 && number == m_nOrphanNode) return FALSE;
    auto pair = t.firstPairParent.find(number);
    if (pair != t.firstPairParent.end()) {
        number = pair->second;
        return TRUE;
    }
    auto inner = t.innerParent.find(number);
    if (inner != t.innerParent.end()) {
        number = inner->second;
        return TRUE;
    }
    auto leaf = t.leafParent.find(number);
    if (leaf != t.leafParent.end()) {
        number = leaf->second;
        return TRUE;
    }
    return FALSE;
}

bool CBrevantPdfParser::KidsFromKidsArrays(DWORD parent, NumberSeq& kids) {
    TreeIndex& t = Tree();
    auto it = t.pairKids.find(parent);
    if (it == t.pairKids.end()) return false;
    bool appended = false;
    for (DWORD kid : it->second) {
        if (kids.Contains(kid)) continue;
        if (t.leafNumbers.count(kid) == 0 && t.leafParents.count(kid) == 0) continue;
        kids.AddUnique(kid);
        appended = true;
    }
    return appended;
}

void CBrevantPdfParser::KidsFromParentLinks(DWORD parent, NumberSeq& kids) {
    TreeIndex& t = Tree();
    auto inner = t.innerChildren.find(parent);
    if (inner != t.innerChildren.end())
        for (DWORD n : inner->second) kids.AddUnique(n);
    auto leaf = t.leafChildren.find(parent);
    if (leaf != t.leafChildren.end())
        for (DWORD n : leaf->second) kids.AddUnique(n);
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

int CBrevantPdfParser::CountLeafPages(const NumberSeq& list) {
    TreeIndex& t = Tree();
    NumberSeq walk = list;
    for (size_t i = 0; i < walk.items.size(); ++i) {
        const DWORD x = walk.items[i];
        KidsFromKidsArrays(x, walk);
        KidsFromParentLinks(x, walk);
    }
    int count = 0;
    for (DWORD n : walk.items)
        if (t.leafNumbers.count(n) != 0) ++count;
    return count;
}

int CBrevantPdfParser::CountLeafPages(const CDWordList& list) { return CountLeafPages(FromList(list)); }

void CBrevantPdfParser::CollectTopNodes(CDWordList& top) {
    TreeIndex& t = Tree();
    NumberSeq tops = FromList(top);
    // The climb's end for every number met, so that each is climbed once. A
    // cycle of parent links ends at its smallest number.
    std::unordered_map<DWORD, DWORD> ends;
    std::vector<DWORD> path;
    std::unordered_map<DWORD, size_t> onPath;
    const std::vector<DWORD> numbers = ToVector(m_innerNodes.m_listNumber);
    for (DWORD start : numbers) {
        if (tops.Contains(start)) continue;
        path.clear();
        onPath.clear();
        DWORD current = start;
        DWORD result;
        for (;;) {
            auto known = ends.find(current);
            if (known != ends.end()) {
                result = known->second;
                break;
            }
            auto entry = t.innerParent.find(current);
            if (entry == t.innerParent.end() || entry->second == current) {
                result = current;
                break;
            }
            auto seen = onPath.find(current);
            if (seen != onPath.end()) {
                result = *std::min_element(path.begin() + (ptrdiff_t)seen->second, path.end());
                break;
            }
            onPath.emplace(current, path.size());
            path.push_back(current);
            current = entry->second;
        }
        for (DWORD n : path) ends[n] = result;
        ends[current] = ends.count(current) ? ends[current] : result;
        if (tops.AddUnique(result)) top.AddTail(result);
    }
}

void CBrevantPdfParser::OrderTopNodes(CDWordList& top) {
    TreeIndex& t = Tree();
    const NumberSeq old = FromList(top);
    CDWordList ordered(10);
    std::unordered_set<DWORD> placed;
    for (const auto& pair : t.pairs) {
        if (!old.Contains(pair.second)) continue;
        ordered.AddTail(pair.second);
        placed.insert(pair.second);
    }
    for (DWORD n : old.items)
        if (placed.insert(n).second) ordered.AddTail(n);
    top.RemoveAll();
    POSITION pos = ordered.GetHeadPosition();
    while (pos != NULL) top.AddTail(ordered.GetNext(pos));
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
    WritePagesNode(topSeq.items, rootKids.items, (DWORD)m_nNewRootNumber, TRUE,
                   CountLeafPages(topSeq) + CountLeafPages(rootKids));
    WriteCatalog((DWORD)m_nNewRootNumber);
}
