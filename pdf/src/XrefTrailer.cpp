// Step 4: the cross-reference table and the trailer.
#include "ParserInternal.h"

#include <algorithm>
#include <cctype>

using namespace BrevantPdf;

namespace {

void AppendText(std::string& out, const CString& text) {
    LPCTSTR p = text.GetString();
    for (int i = 0; i < text.GetLength(); ++i) out += (char)(BYTE)(p[i] & 0xFF);
}

}  // namespace

CString CBrevantPdfParser::FormatXrefEntry(DWORD offset) { return FormatXrefEntry(offset, 0); }

CString CBrevantPdfParser::FormatXrefEntry(DWORD offset, WORD generation) {
    CString text;
    text.Format(_T("%ld %05u n\r\n"), (LONG)offset, (unsigned)generation);
    while (text.GetLength() < 20) text.Insert(0, _T('0'));
    return text;
}

void CBrevantPdfParser::AppendXrefEntry(std::string& out, DWORD offset, WORD generation) {
    // What FormatXrefEntry gives, without formatting a text: ten digits of
    // offset, five of generation. Offsets above LONG's range are left to it.
    if (offset > 0x7FFFFFFFu) {
        AppendText(out, FormatXrefEntry(offset, generation));
        return;
    }
    char entry[20];
    DWORD value = offset;
    for (int i = 9; i >= 0; --i, value /= 10) entry[i] = (char)('0' + value % 10);
    entry[10] = ' ';
    unsigned g = generation;
    for (int i = 15; i >= 11; --i, g /= 10) entry[i] = (char)('0' + g % 10);
    memcpy(entry + 16, " n\r\n", 4);
    out.append(entry, 20);
}

void CBrevantPdfParser::SortXrefMap() {
    // Stable by number; a map already in order is left as it is. The map
    // is mostly in order (objects are numbered as they are written, and the
    // page tree's entries come last): only the entries after its ordered
    // head are copied and sorted, then merged into the lists from the back.
    const size_t count = (size_t)m_listXrefNumber.GetCount();
    size_t head = 0;
    {
        POSITION n = m_listXrefNumber.GetHeadPosition();
        DWORD previous = 0;
        while (n != NULL) {
            const DWORD number = m_listXrefNumber.GetNext(n);
            if (number < previous) break;
            previous = number;
            ++head;
        }
    }
    if (head == count) return;
    if (count - head > kBlockSize && SortXrefMapInPlace()) return;
    // The number index is rebuilt from the sorted lists when next needed.
    m_xrefIndex.Clear();
    m_xrefStamp = Stamp();

    typedef std::pair<DWORD, DWORD> Entry;
    auto byNumber = [](const Entry& a, const Entry& b) { return a.first < b.first; };
    std::vector<Entry> rest;
    if ((size_t)m_listXrefOffset.GetCount() != count) {
        // Lists of unequal length: entries pair from the head up to the
        // shorter one, and only those are sorted.
        head = 0;
        POSITION n = m_listXrefNumber.GetHeadPosition();
        POSITION o = m_listXrefOffset.GetHeadPosition();
        while (n != NULL && o != NULL) {
            const DWORD number = m_listXrefNumber.GetNext(n);
            rest.emplace_back(number, m_listXrefOffset.GetNext(o));
        }
        std::stable_sort(rest.begin(), rest.end(), byNumber);
        n = m_listXrefNumber.GetHeadPosition();
        o = m_listXrefOffset.GetHeadPosition();
        for (const Entry& entry : rest) {
            const POSITION atNumber = n, atOffset = o;
            m_listXrefNumber.GetNext(n);
            m_listXrefOffset.GetNext(o);
            m_listXrefNumber.SetAt(atNumber, entry.first);
            m_listXrefOffset.SetAt(atOffset, entry.second);
        }
        return;
    }

    rest.reserve(count - head);
    POSITION n = m_listXrefNumber.GetHeadPosition();
    POSITION o = m_listXrefOffset.GetHeadPosition();
    for (size_t i = 0; n != NULL && o != NULL; ++i) {
        const DWORD number = m_listXrefNumber.GetNext(n);
        const DWORD offset = m_listXrefOffset.GetNext(o);
        if (i >= head) rest.emplace_back(number, offset);
    }
    std::stable_sort(rest.begin(), rest.end(), byNumber);

    // Merge from the back: the write position never passes the next head
    // entry still to be read, and on equal numbers the head's entry, which
    // came first, stays first.
    POSITION writeN = m_listXrefNumber.GetTailPosition();
    POSITION writeO = m_listXrefOffset.GetTailPosition();
    POSITION readN = writeN, readO = writeO;
    for (size_t i = 0; i < count - head; ++i) {
        m_listXrefNumber.GetPrev(readN);
        m_listXrefOffset.GetPrev(readO);
    }
    size_t headLeft = head;
    size_t restLeft = rest.size();
    while (restLeft > 0) {
        Entry entry;
        if (headLeft > 0 && m_listXrefNumber.GetAt(readN) > rest[restLeft - 1].first) {
            entry.first = m_listXrefNumber.GetPrev(readN);
            entry.second = m_listXrefOffset.GetPrev(readO);
            --headLeft;
        } else {
            entry = rest[--restLeft];
        }
        const POSITION atNumber = writeN, atOffset = writeO;
        m_listXrefNumber.GetPrev(writeN);
        m_listXrefOffset.GetPrev(writeO);
        m_listXrefNumber.SetAt(atNumber, entry.first);
        m_listXrefOffset.SetAt(atOffset, entry.second);
    }
}

bool CBrevantPdfParser::SortXrefMapInPlace() {
    // Every number once, none above the index's blocks and no holes: each
    // entry's place in the sorted map is the rank of its number, which the
    // number index gives once its positions are replaced by ranks. Entries
    // are then swapped into their places (each swap settles one), with no
    // copy of the map.
    const size_t count = (size_t)m_listXrefNumber.GetCount();
    if ((size_t)m_listXrefOffset.GetCount() != count || m_listXrefNumber.HasHoles() ||
        m_listXrefOffset.HasHoles())
        return false;
    SyncXrefIndex();
    if (m_xrefIndex.Size() != count || !m_xrefIndex.AllDense()) return false;
    m_xrefIndex.Renumber();
    for (size_t i = 0; i < count; ++i) {
        const POSITION at = CDWordList::PositionOfIndex(i);
        for (;;) {
            const DWORD number = m_listXrefNumber.GetAt(at);
            POSITION place;
            m_xrefIndex.Find(number, place);
            if (place == at) break;
            const DWORD offset = m_listXrefOffset.GetAt(at);
            m_listXrefNumber.SetAt(at, m_listXrefNumber.GetAt(place));
            m_listXrefOffset.SetAt(at, m_listXrefOffset.GetAt(place));
            m_listXrefNumber.SetAt(place, number);
            m_listXrefOffset.SetAt(place, offset);
        }
    }
    // The ranks are the positions in the sorted lists.
    m_xrefStamp = StampOf({&m_listXrefNumber, &m_listXrefOffset});
    return true;
}

void CBrevantPdfParser::WriteXref() {
    if (StopRequested()) return;
    SortXrefMap();
    m_nXrefPos = TargetPosition();

    // Entries go out through one buffer; the bytes are those of one write
    // per entry.
    std::string out;
    out.reserve(kBlockSize + 64);
    auto flush = [&]() {
        WriteBytes(out.data(), (UINT)out.size());
        out.clear();
    };
    out += "xref\n";
    const int count = m_nCatalogNumber + 1;
    CString line;
    line.Format(_T("0 %ld\n"), (LONG)count);
    AppendText(out, line);
    m_nTrailerSize = count;

    static const char kFree[] = "0000000000 65535 f \n";
    const size_t entries = (size_t)m_listXrefNumber.GetCount();
    int lastWritten = 0;
    DWORD expected = 0;
    POSITION n = m_listXrefNumber.GetHeadPosition();
    POSITION o = m_listXrefOffset.GetHeadPosition();
    for (size_t k = 0; n != NULL && o != NULL; ++k) {
        if (k > 0) ReportProgress((int)((ULONGLONG)k * 100 / entries), lastWritten);
        if (StopRequested()) {
            flush();
            return;
        }
        const DWORD number = m_listXrefNumber.GetNext(n);
        const DWORD offset = m_listXrefOffset.GetNext(o);
        for (DWORD x = expected; x < number; ++x) {
            out.append(kFree, 20);
            if (out.size() >= kBlockSize) flush();
        }
        AppendXrefEntry(out, offset, GenerationOf(number));
        if (out.size() >= kBlockSize) flush();
        expected = number + 1;
    }
    flush();
}

namespace {

// The end of the string that begins at i (literal or hexadecimal), or -1.
int StringEnd(const BYTE* bytes, int n, int i) {
    if (bytes[i] == '<') {
        for (int j = i + 1; j < n; ++j) {
            if (bytes[j] == '>') return j + 1;
            if (!IsWhite(bytes[j]) && !isxdigit(bytes[j])) return -1;
        }
        return -1;
    }
    int nesting = 0;
    for (int j = i; j < n; ++j) {
        if (bytes[j] == '\\')
            ++j;
        else if (bytes[j] == '(')
            ++nesting;
        else if (bytes[j] == ')' && --nesting == 0)
            return j + 1;
    }
    return -1;
}

}  // namespace

bool CBrevantPdfParser::ReadIdStrings(const BYTE* bytes, int n, std::vector<std::string>& strings) {
    // "/ID" and its value: a string, or an array of strings.
    int i = SkipWhite(bytes, n, 3);
    const bool array = i < n && bytes[i] == '[';
    if (array) i = SkipWhite(bytes, n, i + 1);
    while (i < n && (bytes[i] == '<' || bytes[i] == '(') && !(i + 1 < n && bytes[i] == '<' && bytes[i + 1] == '<')) {
        const int end = StringEnd(bytes, n, i);
        if (end < 0) break;
        strings.emplace_back((const char*)bytes + i, (size_t)(end - i));
        if (!array) break;
        i = SkipWhite(bytes, n, end);
    }
    const bool pair = array && strings.size() == 2 && i < n && bytes[i] == ']';
    if (strings.size() > 2) strings.resize(2);
    return pair;
}

void CBrevantPdfParser::WriteTrailer() {
    // The carried-over entries are copied as bytes, exactly as the source
    // has them.
    std::string id, encrypt;
    std::vector<BYTE> bytes(3000);
    if (m_nIdPos != 0) {
        const UINT n = ReadSource(m_nIdPos, bytes.data(), 3000);
        const void* close = n > 1 ? memchr(bytes.data() + 1, ']', n - 1) : NULL;
        // An array of two strings is copied; one string, alone or in an
        // array, stands for both; anything else is no "/ID".
        std::vector<std::string> strings;
        const bool pair = ReadIdStrings(bytes.data(), (int)n, strings);
        if (close != NULL && pair) {
            id.assign((const char*)bytes.data(), (size_t)((const BYTE*)close - bytes.data()));
            id += "]\r\n";
        } else if (!strings.empty()) {
            id = "/ID [" + strings[0] + strings[strings.size() > 1 ? 1 : 0] + "]\r\n";
        }
    }
    if (m_nEncryptPos != 0) {
        // The key of an encrypted file is made with the first "/ID" string:
        // the one kept is the one the key was made with, or the first string
        // that the value (or the object it names) holds; a copy that is no
        // pair of strings is written again from them.
        const Decryption& d = PrepareDecryption();
        std::vector<std::string> kept;
        if (!id.empty()) kept = IdValueStrings((const BYTE*)id.data() + 3, (int)id.size() - 3);
        const bool whole = kept.size() == 2 && id.find("]") == id.size() - 3;
        std::string first, second;
        bool write = false;
        if (d.idKnown && (!whole || kept[0] != d.firstId)) {
            first = d.firstId;
            second = d.secondId;
            write = true;
        } else if (!whole && !d.lastId.empty()) {
            first = d.lastId[0];
            second = d.lastId.size() > 1 ? d.lastId[1] : d.lastId[0];
            write = true;
        }
        if (write) {
            static const char kHex[] = "0123456789ABCDEF";
            id = "/ID [<";
            for (unsigned char c : first) id += {kHex[c >> 4], kHex[c & 15]};
            id += "><";
            for (unsigned char c : second) id += {kHex[c >> 4], kHex[c & 15]};
            id += ">]\r\n";
        }
    }
    if (m_nEncryptPos != 0) {
        const int n = (int)ReadSource(m_nEncryptPos, bytes.data(), 3000);
        int cut = -1;
        for (int i = 1; i < n && cut < 0; ++i) {
            const BYTE c = bytes[(size_t)i];
            if (c == '\r' || c == '\n' || c == '/' || (c == '>' && i + 1 < n && bytes[(size_t)i + 1] == '>'))
                cut = i;
        }
        if (cut > 0) {
            encrypt.assign((const char*)bytes.data(), (size_t)cut);
            encrypt += "\r\n";
        }
    }

    std::string trailer = "trailer\r\n<<\r\n";
    if (!encrypt.empty()) trailer += encrypt + id;
    trailer += "/Size ";
    AppendText(trailer, FormatLong(m_nTrailerSize));
    trailer += "\r\n/Root ";
    AppendText(trailer, m_strCatalogNumber);
    trailer += " 0 R \r\n>>\r\nstartxref\r\n";
    AppendText(trailer, FormatLong((long)(LONG)m_nXrefPos));
    trailer += "\r\n%%EOF\n";
    WriteBytes(trailer.data(), (UINT)trailer.size());
}
