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

CString CBrevantPdfParser::FormatXrefEntry(DWORD offset) {
    CString text;
    text.Format(_T("%ld 00000 n\r\n"), (LONG)offset);
    while (text.GetLength() < 20) text.Insert(0, _T('0'));
    return text;
}

void CBrevantPdfParser::SortXrefMap() {
    m_xrefIndex.Clear();
    std::vector<DWORD>().swap(m_xrefSortedNumber);
    std::vector<POSITION>().swap(m_xrefSortedOffset);
    {
        std::vector<std::pair<DWORD, DWORD>> map;
        map.reserve((size_t)m_listXrefNumber.GetCount());
        POSITION n = m_listXrefNumber.GetHeadPosition();
        POSITION o = m_listXrefOffset.GetHeadPosition();
        while (n != NULL && o != NULL) {
            const DWORD number = m_listXrefNumber.GetNext(n);
            map.emplace_back(number, m_listXrefOffset.GetNext(o));
        }
        std::stable_sort(map.begin(), map.end(),
                         [](const std::pair<DWORD, DWORD>& a, const std::pair<DWORD, DWORD>& b) {
                             return a.first < b.first;
                         });
        n = m_listXrefNumber.GetHeadPosition();
        o = m_listXrefOffset.GetHeadPosition();
        for (const auto& entry : map) {
            m_listXrefNumber.SetAt(n, entry.first);
            m_listXrefOffset.SetAt(o, entry.second);
            m_listXrefNumber.GetNext(n);
            m_listXrefOffset.GetNext(o);
        }
    }
    // Numbers and offset positions in number order, for bisection.
    m_xrefSortedNumber.reserve((size_t)m_listXrefNumber.GetCount());
    m_xrefSortedOffset.reserve((size_t)m_listXrefNumber.GetCount());
    POSITION n = m_listXrefNumber.GetHeadPosition();
    POSITION o = m_listXrefOffset.GetHeadPosition();
    while (n != NULL && o != NULL) {
        m_xrefSortedNumber.push_back(m_listXrefNumber.GetNext(n));
        m_xrefSortedOffset.push_back(o);
        m_listXrefOffset.GetNext(o);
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
    // The map is in number order now, its numbers and positions beside it.
    const std::vector<DWORD>& numbers = m_xrefSortedNumber;
    int lastWritten = 0;
    DWORD expected = 0;
    for (size_t k = 0; k < numbers.size(); ++k) {
        if (k > 0) ReportProgress((int)((ULONGLONG)k * 100 / numbers.size()), lastWritten);
        if (StopRequested()) {
            flush();
            return;
        }
        const DWORD number = numbers[k];
        for (DWORD x = expected; x < number; ++x) {
            out.append(kFree, 20);
            if (out.size() >= kBlockSize) flush();
        }
        AppendText(out, FormatXrefEntry(m_listXrefOffset.GetAt(m_xrefSortedOffset[k])));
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
