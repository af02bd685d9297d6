// Step 2: object collection and copy.
#include "ParserInternal.h"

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
        DWORD found = 0;
        const BOOL isPage = pagePos.After(marker, found) && found < end;
        const BOOL isPages = pagesPos.After(marker, found) && found < end;
        const BOOL isCatalog = m_nCatalogKeyPos > marker && m_nCatalogKeyPos < end;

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
        DWORD newOffset = 0;
        DWORD parentNumber = 65535;
        const CString numberText = CopyObject(objectStart, length, isPages, isPage, newOffset, parentNumber);

        // Object 0 is the head of the free list and numbers beyond the
        // format's range are not objects: such objects are copied but
        // neither filed nor entered in the table.
        const LONG number = ParseLong(numberText.GetString());
        const bool usable = IsUsableNumber(number);
        const DWORD parent = IsUsableNumber((LONG)parentNumber) ? parentNumber : 0;

        if (isCatalog) {
            m_strCatalogNumber = numberText;
            m_nCatalogNumber = (int)number;
            m_nCatalogStart = objectStart;
            m_nCatalogLength = length;
        } else if (isPage) {
            if (usable) m_leafPages.Add((DWORD)number, objectStart, end, parent);
        } else if (isPages) {
            if (usable && !ReadPagesNodeKids(objectStart, length, (DWORD)number))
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
    m_bKidsIndexReleased = true;
}

CString CBrevantPdfParser::CopyObject(DWORD start, DWORD length, BOOL isPages, BOOL isPage,
                                      DWORD& newOffset, DWORD& parentNumber) {
    CString numberText;
    if (start >= m_nSourceLength || (ULONGLONG)start + length >= m_nSourceLength) return numberText;

    BYTE* buffer = Buffer();
    bool first = true;
    DWORD pos;
    UINT count;
    for (DWORD b = 0; BlockOf(start, length, b, pos, count); ++b) {
        const UINT n = ReadSource(pos, buffer, count);
        if (first) {
            first = false;
            newOffset = TargetPosition();
            if (isPages || isPage) {
                const CString text = AnsiText(buffer, (int)n);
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
    if (start >= m_nSourceLength || (ULONGLONG)start + length >= m_nSourceLength) return FALSE;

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

namespace {

// Reads "number generation R" references from the bytes of an array.
class KidsTokenizer {
public:
    explicit KidsTokenizer(std::vector<DWORD>& kids) : m_kids(kids) {}

    void Feed(const BYTE* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i) Byte(bytes[i]);
    }
    void Finish() { EndToken(); }
    void Reset() {
        m_kids.clear();
        m_length = 0;
        m_overlong = false;
        m_kind[0] = m_kind[1] = kOther;
    }

private:
    static bool IsWhite(BYTE c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
    static bool IsDelimiter(BYTE c) {
        return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
               c == '}' || c == '/' || c == '%';
    }

    void Byte(BYTE c) {
        if (IsWhite(c)) {
            EndToken();
        } else if (IsDelimiter(c)) {
            EndToken();
            Push(kOther, 0);
        } else if (m_length < sizeof(m_token)) {
            m_token[m_length++] = c;
        } else {
            m_overlong = true;
        }
    }

    void EndToken() {
        if (m_length == 0 && !m_overlong) return;
        if (m_overlong) {
            Push(kOther, 0);
        } else if (m_length == 1 && m_token[0] == 'R') {
            if (m_kind[0] == kInteger && m_kind[1] == kInteger) m_kids.push_back((DWORD)m_value[0]);
            Push(kOther, 0);
        } else {
            size_t i = 0;
            if (m_token[0] == '+' || m_token[0] == '-') i = 1;
            bool digits = i < m_length;
            for (size_t j = i; j < m_length; ++j)
                if (m_token[j] < '0' || m_token[j] > '9') digits = false;
            if (digits)
                Push(kInteger, ParseLong(m_token, (int)m_length));
            else
                Push(kOther, 0);
        }
        m_length = 0;
        m_overlong = false;
    }

    enum Kind { kOther, kInteger };
    void Push(Kind kind, LONG value) {
        m_kind[0] = m_kind[1];
        m_value[0] = m_value[1];
        m_kind[1] = kind;
        m_value[1] = value;
    }

    std::vector<DWORD>& m_kids;
    BYTE m_token[24] = {};
    size_t m_length = 0;
    bool m_overlong = false;
    Kind m_kind[2] = {kOther, kOther};
    LONG m_value[2] = {0, 0};
};

}  // namespace

void CBrevantPdfParser::ReadKidsArray(DWORD kidsPos, DWORD length, DWORD number) {
    // The array's text runs from the first "[" to the first "]" of the
    // bytes read (up to the first NUL); without a "[" it runs from the
    // start. Read block by block and read the references as they come, so
    // that a long node is never held whole.
    if (kidsPos >= m_nSourceLength) return;
    const DWORD available = m_nSourceLength - kidsPos;
    const DWORD total = length < available ? length : available;

    BYTE* buffer = Buffer();
    std::vector<DWORD> kids;
    KidsTokenizer tokenizer(kids);
    bool openBefore = false, close = false, openAfter = false, stop = false;
    DWORD done = 0;
    while (done < total && !stop) {
        const UINT want = total - done < kBlockSize ? total - done : kBlockSize;
        const UINT n = ReadSource(kidsPos + done, buffer, want);
        if (n == 0) break;
        UINT from = 0;
        UINT i = 0;
        for (; i < n && !stop; ++i) {
            const BYTE c = buffer[i];
            if (c == 0) {
                stop = true;  // the text ends at the first NUL
            } else if (close) {
                if (c == '[') openAfter = stop = true;
            } else if (c == '[' && !openBefore) {
                openBefore = true;
                tokenizer.Reset();
                from = i + 1;
            } else if (c == ']') {
                tokenizer.Feed(buffer + from, i - from);
                tokenizer.Finish();
                close = true;
                if (openBefore) stop = true;
            }
        }
        if (!close) tokenizer.Feed(buffer + from, (stop ? i - 1 : n) - from);
        done += n;
    }
    if (!close || openAfter) return;

    if (m_bKidsIndexReleased) {
        // Each node's pairs form one run: they are appended together and
        // removed together.
        POSITION p = m_listKidsParent.GetHeadPosition();
        POSITION c = m_listKidsChild.GetHeadPosition();
        while (p != NULL && c != NULL) {
            const POSITION atParent = p, atChild = c;
            const DWORD parent = m_listKidsParent.GetNext(p);
            m_listKidsChild.GetNext(c);
            if (KidsRun* run = m_kidsIndex.Find(parent)) {
                ++run->count;
            } else {
                m_kidsIndex.Insert(parent, KidsRun{atParent, atChild, 1});
            }
        }
        m_bKidsIndexReleased = false;
    }
    if (KidsRun* run = m_kidsIndex.Find(number)) {
        POSITION p = run->parent, c = run->child;
        for (DWORD i = 0; i < run->count && p != NULL && c != NULL; ++i) {
            const POSITION atParent = p, atChild = c;
            m_listKidsParent.GetNext(p);
            m_listKidsChild.GetNext(c);
            m_listKidsParent.RemoveAt(atParent);
            m_listKidsChild.RemoveAt(atChild);
        }
        run->count = 0;
    }
    KidsRun run{NULL, NULL, 0};
    for (DWORD kid : kids) {
        if (!IsUsableNumber((LONG)kid)) continue;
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
}

void CBrevantPdfParser::SetXrefOffset(DWORD number, DWORD offset) {
    auto sorted = std::lower_bound(m_xrefSortedNumber.begin(), m_xrefSortedNumber.end(), number);
    if (sorted != m_xrefSortedNumber.end() && *sorted == number) {
        m_listXrefOffset.SetAt(m_xrefSortedOffset[(size_t)(sorted - m_xrefSortedNumber.begin())], offset);
        return;
    }
    if (POSITION* at = m_xrefIndex.Find(number)) {
        m_listXrefOffset.SetAt(*at, offset);
        return;
    }
    m_listXrefNumber.AddTail(number);
    m_xrefIndex.Insert(number, m_listXrefOffset.AddTail(offset));
}

void CBrevantPdfParser::SetInnerNode(DWORD number, DWORD end, DWORD start, DWORD parent) {
    if (InnerNodeSlot* at = m_innerIndex.Find(number)) {
        m_innerNodes.m_listStart.SetAt(at->start, start);
        m_innerNodes.m_listEnd.SetAt(at->end, end);
        m_innerNodes.m_listParent.SetAt(at->parent, parent);
        return;
    }
    InnerNodeSlot slot;
    m_innerNodes.m_listNumber.AddTail(number);
    slot.start = m_innerNodes.m_listStart.AddTail(start);
    slot.end = m_innerNodes.m_listEnd.AddTail(end);
    slot.parent = m_innerNodes.m_listParent.AddTail(parent);
    m_innerIndex.Insert(number, slot);
}
