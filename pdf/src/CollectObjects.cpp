// Step 2: object collection and copy.
#include "ParserInternal.h"
#include "KidsArrayReader.h"

#include <algorithm>

using namespace BrevantPdf;

namespace {

bool IsAscending(const CDWordList& list) {
    POSITION pos = list.GetHeadPosition();
    DWORD previous = 0;
    while (pos != NULL) {
        const DWORD value = list.GetNext(pos);
        if (value < previous) return false;
        previous = value;
    }
    return true;
}

// Answers "the first entry greater than x" for a position list. Step 1 files
// positions in ascending order and the markers are met in that order, so a
// cursor that only moves forward does it; lists filled otherwise are
// searched by bisection in a sorted copy.
class Successor {
public:
    Successor(const CDWordList& list, bool cursor) : m_list(list), m_cursor(cursor) {
        if (m_cursor) {
            m_pos = list.GetHeadPosition();
        } else {
            m_sorted = ToVector(list);
            std::sort(m_sorted.begin(), m_sorted.end());
        }
    }
    bool After(DWORD x, DWORD& found) {
        if (!m_cursor) {
            auto it = std::upper_bound(m_sorted.begin(), m_sorted.end(), x);
            if (it == m_sorted.end()) return false;
            found = *it;
            return true;
        }
        while (m_pos != NULL && m_list.GetAt(m_pos) <= x) m_list.GetNext(m_pos);
        if (m_pos == NULL) return false;
        found = m_list.GetAt(m_pos);
        return true;
    }

private:
    const CDWordList& m_list;
    bool m_cursor;
    POSITION m_pos = NULL;
    std::vector<DWORD> m_sorted;
};

// The b-th block of [start, start + length): whole blocks, then the rest;
// false once there is none.
bool BlockOf(DWORD start, DWORD length, DWORD b, DWORD& pos, UINT& count) {
    const UINT size = CBrevantPdfParser::kBlockSize;
    const DWORD fullBlocks = length / size;
    const DWORD remainder = length % size;
    if (b < fullBlocks) {
        pos = start + b * size;
        count = size;
        return true;
    }
    if (b > fullBlocks || remainder == 0) return false;
    pos = start + length - remainder;
    count = remainder;
    return true;
}

}  // namespace

BOOL CBrevantPdfParser::CollectObjects() {
    const bool inOrder = IsAscending(m_listObjPos) && IsAscending(m_listEndobjEnd) &&
                         IsAscending(m_listPagePos) && IsAscending(m_listPagesPos);
    Successor endobjEnd(m_listEndobjEnd, inOrder), pagePos(m_listPagePos, inOrder),
        pagesPos(m_listPagesPos, inOrder);

    const size_t markers = (size_t)m_listObjPos.GetCount();
    m_xrefIndex.Reserve(markers);
    int lastWritten = 0;
    BYTE window[32];
    POSITION next = m_listObjPos.GetHeadPosition();
    for (size_t k = 0; k < markers && next != NULL; ++k) {
        if (k > 0) ReportProgress((int)((ULONGLONG)k * 100 / markers), lastWritten);
        if (StopRequested() || m_bTargetTooLong) {
            ReleaseStepTwoLookups();
            return TRUE;
        }

        const DWORD marker = m_listObjPos.GetNext(next);
        DWORD end = 0;
        if (!endobjEnd.After(marker, end)) continue;
        // An object that lacks its own "endobj" runs on into the next one;
        // what it is (and its parent) is read from its own bytes only.
        DWORD ownEnd = end;
        if (inOrder && next != NULL && m_listObjPos.GetAt(next) < ownEnd) ownEnd = m_listObjPos.GetAt(next);
        DWORD found = 0;
        const BOOL isPage = pagePos.After(marker, found) && found < ownEnd;
        const BOOL isPages = pagesPos.After(marker, found) && found < ownEnd;
        const BOOL isCatalog = m_nCatalogKeyPos > marker && m_nCatalogKeyPos < ownEnd;

        // The 30 bytes before the marker and the marker's own byte.
        const DWORD windowStart = marker > 30 ? marker - 30 : 0;
        const int w = (int)(marker - windowStart);
        const UINT read = ReadSource(windowStart, window, (UINT)w + 1);
        if ((int)read <= w) continue;

        // Walk back to the object's first byte.
        int start = -1;
        int blanks = 0;
        for (int j = w - 1; j >= 0; --j) {
            const BYTE c = window[j];
            if (c == 0) {
                start = j + 1;
                break;
            }
            if (c == '\r' || c == '\n') {
                start = (blanks > 2 || window[j + 1] == '\n') ? j + 2 : j + 1;
                break;
            }
            if (c == ' ') ++blanks;
            if (blanks > 2) {
                start = j + 2;
                break;
            }
        }
        if (start < 0 || start >= w) continue;

        const DWORD objectStart = windowStart + (DWORD)start;
        const DWORD length = end - objectStart;

        // Cross-reference streams are replaced by the table; an object
        // stream that can be read gives its objects instead of itself.
        ObjectStream stream;
        const int kind = PeekStreamKind(objectStart, length, stream);
        if (kind == kXrefStream) continue;
        if (kind == kObjectStream && ExpandObjectStream(objectStart, end, stream)) continue;

        DWORD newOffset = 0;
        DWORD parentNumber = 65535;
        m_nOwnLength = ownEnd - objectStart;
        const CString numberText = CopyObject(objectStart, length, isPages, isPage, newOffset, parentNumber);
        m_nOwnLength = 0;

        // Object 0 is the head of the free list and numbers beyond the
        // format's range are not objects: such objects are copied but
        // neither filed nor entered in the table.
        const LONG number = ParseLong(numberText.GetString());
        const bool usable = IsUsableNumber(number);
        DWORD parent = IsUsableNumber((LONG)parentNumber) ? parentNumber : 0;
        if (usable) SetGeneration((DWORD)number, m_nCopiedGeneration);

        if (isCatalog) {
            m_strCatalogNumber = numberText;
            m_nCatalogNumber = (int)number;
            m_nCatalogStart = objectStart;
            m_nCatalogLength = length;
            m_catalogText.clear();
        } else if (isPage) {
            if (usable) m_leafPages.Add((DWORD)number, objectStart, end, parent);
        } else if (isPages) {
            // A node that names itself as its parent (it ran on into a page
            // of its own) has no usable parent.
            if (parent == (DWORD)number) parent = 0;
            if (usable && !ReadPagesNodeKids(objectStart, ownEnd - objectStart, (DWORD)number))
                SetInnerNode((DWORD)number, end, objectStart, parent);
        }
        if (!isPages && usable) SetXrefOffset((DWORD)number, newOffset);
    }
    ReleaseStepTwoLookups();
    return TRUE;
}

void CBrevantPdfParser::ReleaseStepTwoLookups() {
    // Step 2's lookups are done: give their memory back before step 3.
    m_kidsIndex.Clear();
    m_kidsStamp = Stamp();
}

WORD CBrevantPdfParser::GenerationOf(DWORD number) const {
    const DWORD g = m_generations.Find(number);
    return g != 0 ? (WORD)(g - 1) : 0;
}

void CBrevantPdfParser::SetGeneration(DWORD number, WORD generation) {
    const DWORD stored = (DWORD)generation + 1;
    if (!m_generations.Update(number, stored) && generation != 0) m_generations.Insert(number, stored);
}

CString CBrevantPdfParser::CopyObject(DWORD start, DWORD length, BOOL isPages, BOOL isPage,
                                      DWORD& newOffset, DWORD& parentNumber) {
    CString numberText;
    m_nCopiedGeneration = 0;
    if (start >= m_nSourceLength || (ULONGLONG)start + length > m_nSourceLength) return numberText;

    BYTE* buffer = Buffer();
    bool first = true;
    DWORD pos;
    UINT count;
    for (DWORD b = 0; BlockOf(start, length, b, pos, count); ++b) {
        const UINT n = ReadSource(pos, buffer, count);
        if (first) {
            first = false;
            newOffset = TargetPosition();
            // "N G obj": the generation follows the number's blank.
            {
                int q = 0;
                while (q < (int)n && buffer[q] != ' ' && buffer[q] != 0) ++q;
                long generation = 0;
                int digits = 0;
                for (int i = q + 1; i < (int)n && digits < 6 && buffer[i] >= '0' && buffer[i] <= '9'; ++i, ++digits)
                    generation = generation * 10 + (buffer[i] - '0');
                if (digits > 0 && digits < 6 && generation <= 65535) m_nCopiedGeneration = (WORD)generation;
            }
            if (isPages || isPage) {
                const UINT own = m_nOwnLength != 0 && m_nOwnLength < n ? m_nOwnLength : n;
                const CString text = AnsiText(buffer, (int)own);
                numberText = ReadObjectNumberText(text);
                parentNumber = (DWORD)ParseLong(ReadParentNumberText(text).GetString());
                if (isPages) return numberText;
            } else {
                // Only the text before the first blank counts: convert no more.
                int q = 0;
                while (q < (int)n && buffer[q] != ' ' && buffer[q] != 0) ++q;
                if (q < (int)n && buffer[q] == ' ') numberText = ReadObjectNumberText(AnsiText(buffer, q + 1));
            }
        }
        WriteBytes(buffer, n);
        if (m_bTargetTooLong) break;
    }
    WriteBytes("\n", 1);
    return numberText;
}

CString CBrevantPdfParser::ReadObjectNumberText(const CString& text) {
    const int blank = text.Find(_T(' '));
    if (blank <= 0) return CString();
    return text.Left(blank);
}

CString CBrevantPdfParser::ReadParentNumberText(const CString& text) {
    const int p = text.Find(_T("/Parent"));
    if (p < 1) return CString();
    const int s = text.Find(_T(' '), p);
    if (s < 1) return CString();
    const int t = text.Find(_T(' '), s + 1);
    if (t <= s + 1) return CString();
    return text.Mid(s + 1);
}

BOOL CBrevantPdfParser::HasNoParentKeyword(const BYTE* bytes, int n) {
    // "/Parent" counts at positions 0 to n - 8.
    if (n < 8) return TRUE;
    return FindBytes(bytes, n - 1, "/Parent", 7) < 0;
}

BOOL CBrevantPdfParser::ReadPagesNodeKids(DWORD start, DWORD length, DWORD number) {
    BOOL noParent = FALSE;
    if (start >= m_nSourceLength || (ULONGLONG)start + length > m_nSourceLength) return FALSE;

    BYTE* buffer = Buffer();
    bool kidsFound = false;
    DWORD pos;
    UINT count;
    for (DWORD b = 0; BlockOf(start, length, b, pos, count); ++b) {
        const UINT n = ReadSource(pos, buffer, count);
        if (!noParent) noParent = HasNoParentKeyword(buffer, (int)n);
        if (!kidsFound) {
            const int hit = FindBytes(buffer, (int)n, "/Kids", 5);
            if (hit >= 0) {
                kidsFound = true;
                const DWORD relative = pos - start + (DWORD)hit;
                // ReadKidsArray reuses the block buffer.
                if (relative > 0) ReadKidsArray(start + relative, length, number);
            }
        }
    }
    return noParent;
}

void CBrevantPdfParser::ReadKidsArray(DWORD kidsPos, DWORD length, DWORD number) {
    // Read block by block, so that a long node is never held whole.
    if (kidsPos >= m_nSourceLength) return;
    const DWORD available = m_nSourceLength - kidsPos;
    const DWORD total = length < available ? length : available;

    BYTE* buffer = Buffer();
    KidsArrayReader reader;
    DWORD done = 0;
    while (done < total) {
        const UINT want = total - done < kBlockSize ? total - done : kBlockSize;
        const UINT n = ReadSource(kidsPos + done, buffer, want);
        if (n == 0 || !reader.Feed(buffer, n)) break;
        done += n;
    }
    if (reader.Complete()) ReplaceKids(number, reader.Kids());
}

CBrevantPdfParser::Stamp CBrevantPdfParser::StampOf(std::initializer_list<const CDWordList*> lists) {
    Stamp stamp;
    size_t i = 0;
    for (const CDWordList* list : lists)
        if (i < 6) stamp.versions[i++] = list->GetVersion();
    stamp.valid = true;
    return stamp;
}

void CBrevantPdfParser::SyncKidsIndex() {
    const Stamp now = StampOf({&m_listKidsParent, &m_listKidsChild});
    if (m_kidsStamp == now) return;
    // Each node's pairs form one run when this run appended them; pairs
    // filled otherwise may lie apart.
    m_kidsIndex.Clear();
    POSITION p = m_listKidsParent.GetHeadPosition();
    POSITION c = m_listKidsChild.GetHeadPosition();
    bool first = true;
    DWORD previous = 0;
    while (p != NULL && c != NULL) {
        const POSITION atParent = p, atChild = c;
        const DWORD parent = m_listKidsParent.GetNext(p);
        m_listKidsChild.GetNext(c);
        if (KidsRun* run = m_kidsIndex.Find(parent)) {
            if (!first && previous == parent && !run->scattered)
                ++run->count;
            else
                run->scattered = true;
        } else {
            m_kidsIndex.Insert(parent, KidsRun{atParent, atChild, 1, false});
        }
        previous = parent;
        first = false;
    }
    m_kidsStamp = now;
}

void CBrevantPdfParser::ReplaceKids(DWORD number, const std::vector<DWORD>& kids) {
    SyncKidsIndex();
    if (KidsRun* run = m_kidsIndex.Find(number)) {
        if (run->scattered) {
            POSITION p = m_listKidsParent.GetHeadPosition();
            POSITION c = m_listKidsChild.GetHeadPosition();
            while (p != NULL && c != NULL) {
                const POSITION atParent = p, atChild = c;
                const DWORD parent = m_listKidsParent.GetNext(p);
                m_listKidsChild.GetNext(c);
                if (parent != number) continue;
                m_listKidsParent.RemoveAt(atParent);
                m_listKidsChild.RemoveAt(atChild);
            }
        } else {
            POSITION p = run->parent, c = run->child;
            for (DWORD i = 0; i < run->count && p != NULL && c != NULL; ++i) {
                const POSITION atParent = p, atChild = c;
                m_listKidsParent.GetNext(p);
                m_listKidsChild.GetNext(c);
                m_listKidsParent.RemoveAt(atParent);
                m_listKidsChild.RemoveAt(atChild);
            }
        }
    }
    // A node is never its own kid.
    KidsRun run{NULL, NULL, 0, false};
    for (DWORD kid : kids) {
        if (!IsUsableNumber((LONG)kid) || kid == number) continue;
        const POSITION atParent = m_listKidsParent.AddTail(number);
        const POSITION atChild = m_listKidsChild.AddTail(kid);
        if (run.count++ == 0) {
            run.parent = atParent;
            run.child = atChild;
        }
    }
    if (KidsRun* existing = m_kidsIndex.Find(number))
        *existing = run;
    else if (run.count != 0)
        m_kidsIndex.Insert(number, run);
    m_kidsStamp = StampOf({&m_listKidsParent, &m_listKidsChild});
}

void CBrevantPdfParser::SyncXrefIndex() {
    const Stamp now = StampOf({&m_listXrefNumber, &m_listXrefOffset});
    if (m_xrefStamp == now) return;
    m_xrefIndex.Clear();
    m_xrefIndex.Reserve((size_t)m_listXrefNumber.GetCount());
    POSITION n = m_listXrefNumber.GetHeadPosition();
    POSITION o = m_listXrefOffset.GetHeadPosition();
    while (n != NULL && o != NULL) {
        const POSITION at = o;
        m_listXrefOffset.GetNext(o);
        m_xrefIndex.Insert(m_listXrefNumber.GetNext(n), at);  // the first occurrence
    }
    m_xrefStamp = now;
}

namespace {

// Four lists of one length without holes: an entry has the same position in
// each.
bool Aligned(const CPageNodeLists& l) {
    const INT_PTR n = l.m_listNumber.GetCount();
    for (const CDWordList* list : {&l.m_listNumber, &l.m_listStart, &l.m_listEnd, &l.m_listParent})
        if (list->GetCount() != n || list->HasHoles()) return false;
    return true;
}

}  // namespace

void CBrevantPdfParser::SyncInnerIndex() {
    CPageNodeLists& l = m_innerNodes;
    const Stamp now = StampOf({&l.m_listNumber, &l.m_listStart, &l.m_listEnd, &l.m_listParent});
    if (m_innerStamp == now) return;
    m_innerIndex.Clear();
    m_innerPositions.Clear();
    // Lists kept as the run keeps them need one position a number; others
    // the position in each list.
    m_bInnerAligned = Aligned(l);
    POSITION n = l.m_listNumber.GetHeadPosition();
    POSITION s = l.m_listStart.GetHeadPosition();
    POSITION e = l.m_listEnd.GetHeadPosition();
    POSITION p = l.m_listParent.GetHeadPosition();
    while (n != NULL && s != NULL && e != NULL && p != NULL) {
        const POSITION at = n;
        const DWORD number = l.m_listNumber.GetNext(n);
        if (m_bInnerAligned)
            m_innerPositions.Insert(number, at);
        else
            m_innerIndex.Insert(number, InnerNodeSlot{s, e, p});
        l.m_listStart.GetNext(s);
        l.m_listEnd.GetNext(e);
        l.m_listParent.GetNext(p);
    }
    m_innerStamp = now;
}

void CBrevantPdfParser::SetXrefOffset(DWORD number, DWORD offset) {
    SyncXrefIndex();
    POSITION at;
    if (m_xrefIndex.Find(number, at)) {
        m_listXrefOffset.SetAt(at, offset);
    } else {
        m_listXrefNumber.AddTail(number);
        m_xrefIndex.Insert(number, m_listXrefOffset.AddTail(offset));
    }
    m_xrefStamp = StampOf({&m_listXrefNumber, &m_listXrefOffset});
}

void CBrevantPdfParser::SetInnerNode(DWORD number, DWORD end, DWORD start, DWORD parent) {
    SyncInnerIndex();
    CPageNodeLists& l = m_innerNodes;
    if (m_bInnerAligned) {
        POSITION at;
        if (m_innerPositions.Find(number, at)) {
            l.m_listStart.SetAt(at, start);
            l.m_listEnd.SetAt(at, end);
            l.m_listParent.SetAt(at, parent);
        } else {
            // Aligned lists stay aligned: the four new entries share one
            // position.
            const POSITION added = l.m_listNumber.AddTail(number);
            l.m_listStart.AddTail(start);
            l.m_listEnd.AddTail(end);
            l.m_listParent.AddTail(parent);
            m_innerPositions.Insert(number, added);
        }
    } else if (InnerNodeSlot* at = m_innerIndex.Find(number)) {
        l.m_listStart.SetAt(at->start, start);
        l.m_listEnd.SetAt(at->end, end);
        l.m_listParent.SetAt(at->parent, parent);
    } else {
        InnerNodeSlot slot;
        l.m_listNumber.AddTail(number);
        slot.start = l.m_listStart.AddTail(start);
        slot.end = l.m_listEnd.AddTail(end);
        slot.parent = l.m_listParent.AddTail(parent);
        m_innerIndex.Insert(number, slot);
    }
    m_innerStamp = StampOf({&l.m_listNumber, &l.m_listStart, &l.m_listEnd, &l.m_listParent});
}
