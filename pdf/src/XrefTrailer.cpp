// Step 4: the cross-reference table and the trailer.
#include "ParserInternal.h"

#include <algorithm>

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

void CBrevantPdfParser::SortXrefMap() {
    // Stable by number; a map already in order is left as it is.
    bool ordered = true;
    {
        POSITION n = m_listXrefNumber.GetHeadPosition();
        DWORD previous = 0;
        while (n != NULL && ordered) {
            const DWORD number = m_listXrefNumber.GetNext(n);
            ordered = number >= previous;
            previous = number;
        }
    }
    if (ordered) return;
    std::vector<std::pair<DWORD, DWORD>> map;
    map.reserve((size_t)m_listXrefNumber.GetCount());
    POSITION n = m_listXrefNumber.GetHeadPosition();
    POSITION o = m_listXrefOffset.GetHeadPosition();
    while (n != NULL && o != NULL) {
        const DWORD number = m_listXrefNumber.GetNext(n);
        map.emplace_back(number, m_listXrefOffset.GetNext(o));
    }
    std::stable_sort(map.begin(), map.end(), [](const std::pair<DWORD, DWORD>& a, const std::pair<DWORD, DWORD>& b) {
        return a.first < b.first;
    });
    n = m_listXrefNumber.GetHeadPosition();
    o = m_listXrefOffset.GetHeadPosition();
    for (const auto& entry : map) {
        if (n == NULL || o == NULL) break;
        const POSITION atNumber = n, atOffset = o;
        m_listXrefNumber.GetNext(n);
        m_listXrefOffset.GetNext(o);
        m_listXrefNumber.SetAt(atNumber, entry.first);
        m_listXrefOffset.SetAt(atOffset, entry.second);
    }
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
        AppendText(out, FormatXrefEntry(offset, GenerationOf(number)));
        if (out.size() >= kBlockSize) flush();
        expected = number + 1;
    }
    flush();
}

void CBrevantPdfParser::WriteTrailer() {
    // The carried-over entries are copied as bytes, exactly as the source
    // has them.
    std::string id, encrypt;
    std::vector<BYTE> bytes(3000);
    if (m_nIdPos != 0) {
        const UINT n = ReadSource(m_nIdPos, bytes.data(), 3000);
        const void* close = n > 1 ? memchr(bytes.data() + 1, ']', n - 1) : NULL;
        if (close != NULL) {
            id.assign((const char*)bytes.data(), (size_t)((const BYTE*)close - bytes.data()));
            id += "]\r\n";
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
