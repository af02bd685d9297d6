// An encrypted source: its handler's dictionary, the file key of the empty
// user password and the "/ID" string the key was made with.
#include "ParserInternal.h"

#include <cstring>

using namespace BrevantPdf;

namespace {

// Where "/ID" entries may stand besides the last one the scan found: at
// most this many are tried.
const int kMaxIdEntries = 64;

}  // namespace

std::string CBrevantPdfParser::SourceObjectValue(DWORD number) {
    // The last header "N G obj" with this number.
    DWORD found = 0;
    bool any = false;
    POSITION pos = m_listObjPos.GetHeadPosition();
    while (pos != NULL) {
        const DWORD marker = m_listObjPos.GetNext(pos);
        DWORD start = 0;
        if (marker <= 0 || !ReadHeader(marker, start) || marker - start > 30) continue;
        BYTE head[32];
        const UINT n = ReadSource(start, head, marker - start);
        DWORD value = 0;
        UINT i = 0;
        while (i < n && IsDigit(head[i]) && value <= kMaxObjectNumber) value = value * 10 + (head[i++] - '0');
        if (i > 0 && value == number) {
            found = marker;
            any = true;
        }
    }
    if (!any) return std::string();
    std::vector<BYTE> bytes(kBlockSize);
    const UINT n = ReadSource(found + 4, bytes.data(), kBlockSize);
    const int end = FindBytes(bytes.data(), (int)n, "endobj", 6);
    return std::string((const char*)bytes.data(), end >= 0 ? (size_t)end : (size_t)n);
}

std::vector<std::string> CBrevantPdfParser::IdValueStrings(const BYTE* bytes, int n, int depth) {
    std::vector<std::string> strings;
    int i = SkipWhite(bytes, n, 0);
    if (i >= n) return strings;
    if (IsDigit(bytes[i])) {
        // "N G R": the object holds the value.
        if (depth > 0) return strings;
        LONG number = ParseLong(bytes + i, n - i);
        while (i < n && IsDigit(bytes[i])) ++i;
        i = SkipWhite(bytes, n, i);
        while (i < n && IsDigit(bytes[i])) ++i;
        i = SkipWhite(bytes, n, i);
        if (i >= n || bytes[i] != 'R' || !IsUsableNumber(number)) return strings;
        const std::string value = SourceObjectValue((DWORD)number);
        return IdValueStrings((const BYTE*)value.data(), (int)value.size(), depth + 1);
    }
    const bool array = bytes[i] == '[';
    if (array) ++i;
    for (;;) {
        i = SkipWhite(bytes, n, i);
        if (i >= n || !(bytes[i] == '(' || (bytes[i] == '<' && !(i + 1 < n && bytes[i + 1] == '<')))) break;
        const int end = StringTokenEnd(bytes, n, i);
        if (end < 0) break;
        strings.push_back(StringBytes(bytes + i, (size_t)(end - i)));
        i = end;
        if (!array || strings.size() == 2) break;
    }
    return strings;
}

CBrevantPdfParser::Decryption& CBrevantPdfParser::PrepareDecryption() {
    if (m_decryption) return *m_decryption;
    m_decryption = std::make_shared<Decryption>();
    Decryption& d = *m_decryption;
    if (m_nEncryptPos == 0) return d;

    // The strings of the last "/ID" value, or of the object it names (read
    // now, while the positions of the objects are known).
    std::vector<BYTE> bytes(3000);
    UINT n = 0;
    if (m_nIdPos != 0) {
        n = ReadSource(m_nIdPos, bytes.data(), (UINT)bytes.size());
        if (n > 3) d.lastId = IdValueStrings(bytes.data() + 3, (int)n - 3);
    }
    const std::vector<std::string>& last = d.lastId;

    // "/Encrypt N G R", or the dictionary itself.
    n = ReadSource(m_nEncryptPos, bytes.data(), (UINT)bytes.size());
    int i = SkipWhite(bytes.data(), (int)n, 8);
    std::string dictionary;
    if (i + 1 < (int)n && bytes[(size_t)i] == '<' && bytes[(size_t)i + 1] == '<') {
        dictionary.assign((const char*)bytes.data() + i, n - (UINT)i);
    } else if (i < (int)n && IsDigit(bytes[(size_t)i])) {
        const LONG number = ParseLong(bytes.data() + i, (int)n - i);
        if (IsUsableNumber(number)) dictionary = SourceObjectValue((DWORD)number);
    }
    const size_t open = dictionary.find("<<");
    if (open == std::string::npos ||
        !ReadEncryptionDictionary((const BYTE*)dictionary.data() + open, (int)(dictionary.size() - open), d.info))
        return d;
    d.handlerRead = true;

    auto tryId = [&](const std::vector<std::string>& strings) {
        const std::string first = strings.empty() ? std::string() : strings[0];
        std::string key;
        if (!FileKeyForEmptyPassword(d.info, first, key)) return false;
        d.keyKnown = true;
        d.fileKey = key;
        d.idKnown = true;
        d.firstId = first;
        d.secondId = strings.size() > 1 ? strings[1] : first;
        return true;
    };
    if (!KeyNeedsId(d.info)) {
        // The key needs no "/ID": any pair is a valid one.
        if (tryId(last) && last.empty()) d.firstId = d.secondId = d.info.user.substr(0, 16);
        return d;
    }
    if (!last.empty() && tryId(last)) return d;

    // The key was made with another "/ID" of the file (an earlier
    // trailer's), or with none.
    BYTE* buffer = Buffer();
    int tried = 0;
    for (DWORD pos = 0; pos < m_nSourceLength && tried < kMaxIdEntries;) {
        // The callback is called before every block, as in step 1.
        if (StopRequested()) return d;
        const UINT got = ReadSource(pos, buffer, kBlockSize);
        if (got < 4) break;
        std::vector<DWORD> hits;
        for (int k = FindBytes(buffer, (int)got - 3, "/ID", 3); k >= 0; k = FindBytes(buffer, (int)got - 3, "/ID", 3, k + 1)) {
            const BYTE c = buffer[k + 3];
            if (IsWhite(c) || c == '[' || c == '<' || c == '(') hits.push_back(pos + (DWORD)k);
        }
        for (DWORD at : hits) {
            if (at == m_nIdPos || tried >= kMaxIdEntries) continue;
            ++tried;
            const UINT m = ReadSource(at, bytes.data(), (UINT)bytes.size());
            // Values only: references are not followed here.
            const std::vector<std::string> strings = m > 3 ? IdValueStrings(bytes.data() + 3, (int)m - 3, 1) : last;
            if (!strings.empty() && tryId(strings)) return d;
        }
        if (pos + got >= m_nSourceLength) break;
        pos += got - 3;
    }
    tryId(std::vector<std::string>());
    return d;
}

bool CBrevantPdfParser::ResealCatalog(const BYTE* bytes, int n, DWORD number, std::vector<BYTE>& out) {
    // The catalog is written under a new number: the strings of an
    // encrypted file's catalog are encrypted again for it.
    if (!m_decryption || !m_decryption->keyKnown) return false;
    int i = 0;
    DWORD from = 0, generation = 0;
    while (i < n && IsDigit(bytes[i]) && from <= kMaxObjectNumber) from = from * 10 + (bytes[i++] - '0');
    i = SkipWhite(bytes, n, i);
    while (i < n && IsDigit(bytes[i]) && generation <= 65535) generation = generation * 10 + (bytes[i++] - '0');
    if (from == 0 || generation > 65535 || from == number) return false;
    const Decryption& d = *m_decryption;
    const std::string value = ResealStrings(d.info.strings, d.fileKey, from, (WORD)generation, true, number,
                                            std::string((const char*)bytes, (size_t)n));
    out.assign(value.begin(), value.end());
    return true;
}

bool CBrevantPdfParser::DeflateEncryptedWhatInflates(const ObjectExtent& x, std::string& out) {
    if (!m_decryption || !m_decryption->keyKnown) return false;
    const Decryption& d = *m_decryption;
    if (d.info.streams == kCryptNone) return DeflateDataWhatInflates(x, out);
    if (x.dataEnd <= x.dataStart || x.dataEnd - x.dataStart > ((DWORD)64 << 20)) return false;
    // The object's number and generation make its key.
    BYTE head[32];
    const UINT h = ReadSource(x.start, head, sizeof head);
    UINT i = 0;
    DWORD number = 0, generation = 0;
    while (i < h && IsDigit(head[i]) && number <= kMaxObjectNumber) number = number * 10 + (head[i++] - '0');
    while (i < h && IsWhite(head[i])) ++i;
    while (i < h && IsDigit(head[i]) && generation <= 65535) generation = generation * 10 + (head[i++] - '0');
    if (number == 0 || generation > 65535) return false;
    // A run of zeros or of text in the data (a lost block, bytes of another
    // file) ends them: decrypted, those bytes would give no run to see.
    DWORD dataEnd = x.dataEnd;
    const DWORD zeros = FindZeroRun(x.dataStart, x.dataEnd);
    const DWORD text = FindTextRun(x.dataStart, x.dataEnd);
    const DWORD cut = zeros != 0 && (text == 0 || zeros < text) ? zeros : text;
    if (cut != 0) dataEnd = cut;
    std::vector<BYTE> raw(dataEnd - x.dataStart);
    if (ReadSource(x.dataStart, raw.data(), (UINT)raw.size()) != raw.size()) return false;
    std::string plain;
    if (!DecryptBytes(d.info.streams, d.fileKey, number, (WORD)generation, raw.data(), raw.size(), plain)) return false;
    ObjectExtent opened = x;
    opened.dataEnd = x.dataStart + (DWORD)plain.size();
    m_openedData = &plain;
    m_nOpenedBase = x.dataStart;
    std::string deflated;
    const bool rewritten = DeflateDataWhatInflates(opened, deflated);
    m_openedData = nullptr;
    if (!rewritten) return false;
    out = EncryptBytes(d.info.streams, d.fileKey, number, (WORD)generation, deflated);
    return true;
}
