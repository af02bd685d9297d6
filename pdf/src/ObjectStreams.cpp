// Step 2: object streams. The objects an object stream holds are written as
// plain objects and filed like them; cross-reference streams are left out.
#include "KidsArrayReader.h"
#include "ParserInternal.h"

#include <zlib.h>

#include <algorithm>
#include <string>

using namespace BrevantPdf;

namespace {

// Decoded object streams larger than this are read no further.
const size_t kMaxDecoded = 16u << 20;

bool IsWhite(BYTE c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
bool IsNameEnd(BYTE c) {
    return IsWhite(c) || c == '/' || c == '[' || c == ']' || c == '<' || c == '>' || c == '(' || c == ')';
}

// First index of the name (a whole name, not the start of a longer one).
int FindName(const BYTE* bytes, int n, const char* name, int from = 0) {
    const int length = (int)strlen(name);
    for (int i = FindBytes(bytes, n, name, length, from); i >= 0; i = FindBytes(bytes, n, name, length, i + 1))
        if (i + length >= n || IsNameEnd(bytes[i + length])) return i;
    return -1;
}

int SkipWhite(const BYTE* bytes, int n, int i) {
    while (i < n && IsWhite(bytes[i])) ++i;
    return i;
}

// The name that follows the key (after blanks and an opening "["), or -1.
int ValueName(const BYTE* bytes, int n, const char* key) {
    const int at = FindName(bytes, n, key);
    if (at < 0) return -1;
    int i = SkipWhite(bytes, n, at + (int)strlen(key));
    if (i < n && bytes[i] == '[') i = SkipWhite(bytes, n, i + 1);
    return i < n && bytes[i] == '/' ? i : -1;
}

bool NameIs(const BYTE* bytes, int n, int at, const char* name) {
    const int length = (int)strlen(name);
    return at >= 0 && at + length <= n && memcmp(bytes + at, name, (size_t)length) == 0 &&
           (at + length == n || IsNameEnd(bytes[at + length]));
}

// The integer that follows the key, or -1.
LONG ValueInt(const BYTE* bytes, int n, const char* key) {
    const int at = FindName(bytes, n, key);
    if (at < 0) return -1;
    const int i = SkipWhite(bytes, n, at + (int)strlen(key));
    if (i >= n || bytes[i] < '0' || bytes[i] > '9') return -1;
    return ParseLong(bytes + i, n - i);
}

// The next unsigned integer from position i; false when there is none.
bool NextInt(const std::vector<BYTE>& bytes, size_t end, size_t& i, DWORD& value) {
    while (i < end && IsWhite(bytes[i])) ++i;
    if (i >= end || bytes[i] < '0' || bytes[i] > '9') return false;
    unsigned long long v = 0;
    while (i < end && bytes[i] >= '0' && bytes[i] <= '9') {
        if (v <= 0xFFFFFFFFull) v = v * 10 + (unsigned)(bytes[i] - '0');
        ++i;
    }
    value = v > 0xFFFFFFFFull ? 0xFFFFFFFFu : (DWORD)v;
    return true;
}

}  // namespace

int CBrevantPdfParser::PeekStreamKind(DWORD start, DWORD length, ObjectStream& stream) {
    BYTE head[4096];
    const int n = (int)ReadSource(start, head, length < sizeof head ? length : (UINT)sizeof head);
    // The dictionary ends where the stream's data begins.
    int s = -1;
    for (int i = FindBytes(head, n, "stream", 6); i >= 0; i = FindBytes(head, n, "stream", 6, i + 1)) {
        if (i > 0 && (IsWhite(head[i - 1]) || head[i - 1] == '>')) {
            s = i;
            break;
        }
    }
    if (s < 0) return kPlainObject;
    const int type = ValueName(head, s, "/Type");
    if (NameIs(head, s, type, "/XRef")) return kXrefStream;
    if (!NameIs(head, s, type, "/ObjStm")) return kPlainObject;

    stream.count = ValueInt(head, s, "/N");
    stream.first = ValueInt(head, s, "/First");
    const int filter = ValueName(head, s, "/Filter");
    stream.deflated = NameIs(head, s, filter, "/FlateDecode") || NameIs(head, s, filter, "/Fl");
    stream.decodable = (filter < 0 || stream.deflated) && FindName(head, s, "/DecodeParms") < 0 &&
                       FindName(head, s, "/DP") < 0 && stream.count > 0 && stream.first >= 0;
    if (stream.deflated) {
        // A second filter in an array is not read here.
        int i = filter - 1;
        while (i > 0 && IsWhite(head[i])) --i;
        if (head[i] == '[') {
            i = filter + 1;
            while (i < s && !IsNameEnd(head[i])) ++i;
            i = SkipWhite(head, s, i);
            if (i < s && head[i] != ']') stream.decodable = false;
        }
    }
    int data = s + 6;
    if (data < n && head[data] == '\r') ++data;
    if (data < n && head[data] == '\n') ++data;
    stream.dataStart = start + (DWORD)data;
    return kObjectStream;
}

bool CBrevantPdfParser::ExpandObjectStream(DWORD start, DWORD end, const ObjectStream& stream) {
    if (!stream.decodable || stream.dataStart >= m_nSourceLength) return false;

    // One stream at a time, read in blocks; never more than the cap.
    std::vector<BYTE> decoded;
    std::vector<BYTE> block(kBlockSize);
    if (stream.deflated) {
        z_stream z;
        memset(&z, 0, sizeof z);
        if (inflateInit(&z) != Z_OK) return false;
        std::vector<BYTE> out(kBlockSize);
        DWORD pos = stream.dataStart;
        int status = Z_OK;
        while (status == Z_OK && pos < m_nSourceLength && decoded.size() < kMaxDecoded) {
            const UINT n = ReadSource(pos, block.data(), kBlockSize);
            if (n == 0) break;
            pos += n;
            z.next_in = block.data();
            z.avail_in = n;
            while (z.avail_in > 0 && status == Z_OK && decoded.size() < kMaxDecoded) {
                z.next_out = out.data();
                z.avail_out = (uInt)out.size();
                status = inflate(&z, Z_NO_FLUSH);
                const size_t produced = out.size() - z.avail_out;
                decoded.insert(decoded.end(), out.data(), out.data() + produced);
                if (status == Z_BUF_ERROR && produced > 0) status = Z_OK;
            }
            if (status == Z_BUF_ERROR) status = Z_OK;  // more input wanted
        }
        inflateEnd(&z);
        if (decoded.size() > kMaxDecoded) decoded.resize(kMaxDecoded);
    } else {
        // Unfiltered: the bytes up to "endstream".
        for (DWORD pos = stream.dataStart; pos < end && decoded.size() < kMaxDecoded;) {
            const UINT want = end - pos < kBlockSize ? end - pos : kBlockSize;
            const UINT n = ReadSource(pos, block.data(), want);
            if (n == 0) break;
            decoded.insert(decoded.end(), block.data(), block.data() + n);
            pos += n;
        }
        for (size_t i = decoded.size(); i >= 9; --i) {
            if (memcmp(decoded.data() + i - 9, "endstream", 9) == 0) {
                decoded.resize(i - 9);
                break;
            }
        }
    }
    const size_t first = (size_t)stream.first;
    if (decoded.empty() || first > decoded.size()) return false;

    // The header: pairs of number and offset (from /First).
    std::vector<std::pair<DWORD, DWORD>> entries;
    size_t i = 0;
    for (LONG k = 0; k < stream.count; ++k) {
        DWORD number = 0, offset = 0;
        if (!NextInt(decoded, first, i, number) || !NextInt(decoded, first, i, offset)) break;
        if (offset <= decoded.size() - first) entries.emplace_back(number, offset);
    }
    if (entries.empty()) return false;
    std::vector<DWORD> starts;
    for (const auto& e : entries) starts.push_back(e.second);
    std::sort(starts.begin(), starts.end());

    for (const auto& e : entries) {
        // An object runs to the next object's start, or to the end.
        auto next = std::upper_bound(starts.begin(), starts.end(), e.second);
        size_t from = first + e.second;
        size_t to = next != starts.end() ? first + *next : decoded.size();
        while (from < to && IsWhite(decoded[from])) ++from;
        while (to > from && IsWhite(decoded[to - 1])) --to;
        if (to > from) FileStreamObject(e.first, decoded.data() + from, to - from, start, end);
        if (m_bTargetTooLong) break;
    }
    return true;
}

void CBrevantPdfParser::FileStreamObject(DWORD number, const BYTE* bytes, size_t n, DWORD start, DWORD end) {
    if (!IsUsableNumber((LONG)number)) return;
    std::string object = std::to_string(number) + " 0 obj\n";
    object.append((const char*)bytes, n);
    object += "\nendobj";
    const BYTE* text = (const BYTE*)object.data();
    const int length = (int)object.size();

    // The keywords step 1 would have found, had the bytes been plain.
    const bool isPages = FindBytes(text, length, "/Pages", 6) >= 0;
    bool isPage = false;
    for (int i = FindBytes(text, length, "/Page", 5); i >= 0 && !isPage; i = FindBytes(text, length, "/Page", 5, i + 1))
        isPage = i + 5 >= length || text[i + 5] != 's';
    const bool isCatalog =
        FindBytes(text, length, "/Catalog", 8) >= 0 && m_nCatalogStart == 0 && m_catalogText.empty();
    DWORD parent = 0;
    if (isPage || isPages) {
        const LONG value = ParseLong(ReadParentNumberText(AnsiText(text, length)).GetString());
        if (IsUsableNumber(value)) parent = (DWORD)value;
    }
    SetGeneration(number, 0);

    if (isCatalog) {
        m_strCatalogNumber.Format(_T("%lu"), (unsigned long)number);
        m_nCatalogNumber = (int)number;
        m_nCatalogStart = start;
        m_nCatalogLength = (DWORD)length;
        m_catalogText = object;
    } else if (isPage) {
        m_leafPages.Add(number, start, end, parent);
    } else if (isPages) {
        if (parent == number) parent = 0;
        const int kids = FindBytes(text, length, "/Kids", 5);
        if (kids > 0) {
            KidsArrayReader reader;
            reader.Feed(text + kids, (size_t)(length - kids));
            if (reader.Complete()) ReplaceKids(number, reader.Kids());
        }
        if (FindBytes(text, length, "/Parent", 7) >= 0) SetInnerNode(number, end, start, parent);
    }
    if (!isPages) {
        const DWORD offset = TargetPosition();
        WriteBytes(object.data(), (UINT)object.size());
        WriteBytes("\n", 1);
        SetXrefOffset(number, offset);
    }
}
