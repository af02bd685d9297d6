// Step 2: object streams. The objects an object stream holds are written as
// plain objects and filed like them; cross-reference streams are left out.
#include "KidsArrayReader.h"
#include "ObjectSyntax.h"
#include "ParserInternal.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

using namespace BrevantPdf;

namespace {

// Decoded object streams larger than this are read no further.
const size_t kMaxDecoded = 16u << 20;

// Skips white space and comments (a comment is white space) from i.
void SkipWhiteAndComments(const std::vector<BYTE>& bytes, size_t end, size_t& i) {
    for (;;) {
        while (i < end && IsWhite(bytes[i])) ++i;
        if (i >= end || bytes[i] != '%') return;
        while (i < end && bytes[i] != '\r' && bytes[i] != '\n') ++i;
    }
}

// The next unsigned integer from position i; false when there is none.
bool NextInt(const std::vector<BYTE>& bytes, size_t end, size_t& i, DWORD& value) {
    SkipWhiteAndComments(bytes, end, i);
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

namespace BrevantPdf {

typedef std::function<UINT(DWORD, BYTE*, UINT)> SourceReader;

// The decoded bytes of one stream, a block at a time, from its start: a
// deflated stream is inflated as it is read, an unfiltered one is read up to
// the end of its data. Broken data ends the bytes where it begins.
class StreamBytes {
public:
    StreamBytes(const SourceReader& read, bool deflated, DWORD dataStart, DWORD dataEnd)
        : m_read(read), m_deflated(deflated), m_dataStart(dataStart), m_dataEnd(dataEnd),
          m_in(CBrevantPdfParser::kBlockSize), m_out(CBrevantPdfParser::kBlockSize) {}
    ~StreamBytes() {
        if (m_inflating) inflateEnd(&m_z);
    }
    StreamBytes(const StreamBytes&) = delete;
    StreamBytes& operator=(const StreamBytes&) = delete;

    bool Start() {
        if (m_inflating) inflateEnd(&m_z);
        m_inflating = false;
        m_done = false;
        m_pos = m_dataStart;
        if (!m_deflated) return true;
        memset(&m_z, 0, sizeof m_z);
        if (inflateInit(&m_z) != Z_OK) return false;
        m_inflating = true;
        return true;
    }

    // The next bytes; false once there are none.
    bool Next(const BYTE*& bytes, size_t& n) {
        if (m_done) return false;
        if (!m_deflated) {
            const DWORD left = m_pos < m_dataEnd ? m_dataEnd - m_pos : 0;
            const UINT want = left < m_in.size() ? left : (UINT)m_in.size();
            const UINT got = want > 0 ? m_read(m_pos, m_in.data(), want) : 0;
            if (got == 0) {
                m_done = true;
                return false;
            }
            m_pos += got;
            bytes = m_in.data();
            n = got;
            return true;
        }
        for (;;) {
            if (m_z.avail_in == 0) {
                const UINT got = m_pos < m_dataEnd ? m_read(m_pos, m_in.data(), (UINT)m_in.size()) : 0;
                if (got == 0) break;
                m_pos += got;
                m_z.next_in = m_in.data();
                m_z.avail_in = got;
            }
            m_z.next_out = m_out.data();
            m_z.avail_out = (uInt)m_out.size();
            const int status = inflate(&m_z, Z_NO_FLUSH);
            n = m_out.size() - m_z.avail_out;
            bytes = m_out.data();
            if (status == Z_STREAM_END || (status != Z_OK && status != Z_BUF_ERROR)) m_done = true;
            // No progress with input left: the data cannot go on.
            if (status == Z_BUF_ERROR && n == 0 && m_z.avail_in != 0) m_done = true;
            if (n > 0) return true;
            if (m_done) return false;
        }
        m_done = true;
        return false;
    }

private:
    const SourceReader& m_read;
    bool m_deflated;
    DWORD m_dataStart, m_dataEnd, m_pos = 0;
    std::vector<BYTE> m_in, m_out;
    z_stream m_z;
    bool m_inflating = false;
    bool m_done = true;
};

// Reads the integers of a stream's header as its bytes come, the way
// NextInt reads them: white space and comments between them, anything else
// ends the header.
class HeaderReader {
public:
    explicit HeaderReader(LONG pairs) : m_pairs(pairs) {}
    void Feed(const BYTE* bytes, size_t n) {
        for (size_t i = 0; i < n && !m_over; ++i) {
            const BYTE c = bytes[i];
            if (m_inComment) {
                if (c == '\r' || c == '\n') m_inComment = false;
                continue;
            }
            if (c == '%') {
                // A comment is white space.
                if (m_inNumber) EndNumber();
                m_inComment = true;
            } else if (c >= '0' && c <= '9') {
                if (m_value <= 0xFFFFFFFFull) m_value = m_value * 10 + (unsigned)(c - '0');
                m_inNumber = true;
            } else if (m_inNumber) {
                EndNumber();
                if (!IsWhite(c)) m_over = true;
            } else if (!IsWhite(c)) {
                m_over = true;
            }
        }
    }
    // The pairs read, once the header's bytes are all in.
    std::vector<std::pair<DWORD, DWORD>>& Finish() {
        if (m_inNumber) EndNumber();
        return m_entries;
    }

private:
    void EndNumber() {
        const DWORD value = m_value > 0xFFFFFFFFull ? 0xFFFFFFFFu : (DWORD)m_value;
        m_value = 0;
        m_inNumber = false;
        if (m_haveNumber) {
            m_entries.emplace_back(m_number, value);
            m_haveNumber = false;
            if ((LONG)m_entries.size() >= m_pairs) m_over = true;
        } else {
            m_number = value;
            m_haveNumber = true;
        }
    }

    LONG m_pairs;
    std::vector<std::pair<DWORD, DWORD>> m_entries;
    unsigned long long m_value = 0;
    DWORD m_number = 0;
    bool m_inNumber = false, m_haveNumber = false, m_over = false, m_inComment = false;
};

}  // namespace BrevantPdf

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
    if (!NameIs(head, s, type, "/ObjStm")) {
        // "/N" and "/First" without the type: the header decides.
        if (FindName(head, s, "/First") < 0 || FindName(head, s, "/N") < 0) return kPlainObject;
        stream.untyped = true;
    }

    stream.count = ValueInt(head, s, "/N");
    stream.first = ValueInt(head, s, "/First");
    stream.length = ValueInt(head, s, "/Length");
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
    // Blanks before the line end are no data.
    int b = data;
    while (b < n && (head[b] == ' ' || head[b] == '\t')) ++b;
    if (b > data && b < n && (head[b] == '\r' || head[b] == '\n')) data = b;
    if (data < n && head[data] == '\r') ++data;
    if (data < n && head[data] == '\n') ++data;
    stream.dataStart = start + (DWORD)data;
    return kObjectStream;
}

bool CBrevantPdfParser::ExpandObjectStream(DWORD start, DWORD end, const ObjectStream& stream) {
    if (!stream.decodable || stream.dataStart >= m_nSourceLength) return false;

    // One stream at a time, read in blocks. A stream whose decoded bytes
    // fit under the cap is held whole; a larger one is read again, one
    // object at a time.
    SourceReader read = [this](DWORD pos, BYTE* buffer, UINT count) { return ReadSource(pos, buffer, count); };
    DWORD dataStart = stream.dataStart;
    DWORD dataEnd = stream.deflated ? m_nSourceLength : PlainDataEnd(stream.dataStart, end);
    // An encrypted file's stream is read decrypted, with the key of the
    // empty user password; its objects' strings are encrypted again for
    // their own numbers.
    std::string decrypted;
    struct Sealing {
        Decryption* d = nullptr;
        ~Sealing() {
            if (d != nullptr) d->sealing = false;
        }
    } sealing;
    if (m_nEncryptPos != 0) {
        Decryption& d = PrepareDecryption();
        if (!d.keyKnown || !DecryptStreamData(start, end, stream, decrypted)) return false;
        read = [&decrypted](DWORD pos, BYTE* buffer, UINT count) -> UINT {
            if (pos >= decrypted.size()) return 0;
            const size_t n = std::min<size_t>(count, decrypted.size() - pos);
            memcpy(buffer, decrypted.data() + pos, n);
            return (UINT)n;
        };
        dataStart = 0;
        dataEnd = (DWORD)decrypted.size();
        d.sealing = true;
        sealing.d = &d;
    }
    StreamBytes bytes(read, stream.deflated, dataStart, dataEnd);
    if (!bytes.Start()) return false;
    std::vector<BYTE> decoded;
    {
        const BYTE* data;
        size_t n;
        while (bytes.Next(data, n)) {
            if (decoded.size() + n > kMaxDecoded) {
                std::vector<BYTE>().swap(decoded);
                if (stream.untyped) return false;
                return ExpandLargeObjectStream(bytes, start, end, stream);
            }
            decoded.insert(decoded.end(), data, data + n);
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
    if (stream.untyped) {
        // Nothing but the pairs before /First, and their offsets ascending
        // from 0.
        SkipWhiteAndComments(decoded, first, i);
        if (i != first || (LONG)entries.size() != stream.count || entries[0].second != 0) return false;
        for (size_t k = 1; k < entries.size(); ++k)
            if (entries[k].second <= entries[k - 1].second) return false;
    }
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


bool CBrevantPdfParser::DecryptStreamData(DWORD start, DWORD end, const ObjectStream& stream, std::string& out) {
    // The stream's number and generation make its key.
    BYTE head[32];
    const UINT h = ReadSource(start, head, sizeof head);
    UINT i = 0;
    DWORD number = 0, generation = 0;
    while (i < h && IsDigit(head[i]) && number <= kMaxObjectNumber) number = number * 10 + (head[i++] - '0');
    while (i < h && IsWhite(head[i])) ++i;
    while (i < h && IsDigit(head[i]) && generation <= 65535) generation = generation * 10 + (head[i++] - '0');
    if (number == 0 || generation > 65535) return false;
    // The data: "/Length" bytes when "endstream" follows them, else up to
    // the line end before "endstream".
    const DWORD endstream = PlainDataEnd(stream.dataStart, end);
    DWORD dataEnd = TrimLineEnd(stream.dataStart, endstream);
    if (stream.length >= 0 && (ULONGLONG)stream.dataStart + (DWORD)stream.length <= endstream &&
        IsWhiteRange(stream.dataStart + (DWORD)stream.length, endstream))
        dataEnd = stream.dataStart + (DWORD)stream.length;
    if (dataEnd <= stream.dataStart || dataEnd - stream.dataStart > kMaxDecoded) return false;
    std::vector<BYTE> raw(dataEnd - stream.dataStart);
    if (ReadSource(stream.dataStart, raw.data(), (UINT)raw.size()) != raw.size()) return false;
    const Decryption& d = *m_decryption;
    return DecryptBytes(d.info.streams, d.fileKey, number, (WORD)generation, raw.data(), raw.size(), out);
}

DWORD CBrevantPdfParser::PlainDataEnd(DWORD dataStart, DWORD end) {
    // The data of an unfiltered stream ends at the last "endstream" before
    // the object's end; without one, at the object's end.
    if (end > m_nSourceLength) end = m_nSourceLength;
    BYTE* buffer = Buffer();
    DWORD to = end;
    while (to > dataStart && to - dataStart >= 9) {
        const DWORD from = to - dataStart > kBlockSize ? to - kBlockSize : dataStart;
        const int n = (int)ReadSource(from, buffer, to - from);
        for (int i = n - 9; i >= 0; --i)
            if (memcmp(buffer + i, "endstream", 9) == 0) return from + (DWORD)i;
        if (from == dataStart) break;
        to = from + 8;  // a keyword across the two blocks is met in the next
    }
    return end;
}

bool CBrevantPdfParser::ExpandLargeObjectStream(StreamBytes& bytes, DWORD start, DWORD end,
                                                const ObjectStream& stream) {
    if (!bytes.Start()) return false;
    const BYTE* data = nullptr;
    size_t n = 0, used = 0;
    unsigned long long pos = 0;  // decoded bytes passed
    auto refill = [&]() {
        while (used == n) {
            if (!bytes.Next(data, n)) return false;
            used = 0;
        }
        return true;
    };
    // Passes the bytes up to the given position to the sink.
    auto passTo = [&](unsigned long long to, const std::function<void(const BYTE*, size_t)>& sink) {
        while (pos < to && refill()) {
            const size_t take = (size_t)std::min<unsigned long long>(n - used, to - pos);
            if (sink) sink(data + used, take);
            used += take;
            pos += take;
        }
    };

    const unsigned long long first = (unsigned long long)stream.first;
    HeaderReader header(stream.count);
    passTo(first, [&](const BYTE* b, size_t k) { header.Feed(b, k); });
    if (pos < first) return false;
    const std::vector<std::pair<DWORD, DWORD>>& entries = header.Finish();
    if (entries.empty()) return false;

    // Objects in the order of their offsets (the header's order among
    // equal ones); each runs to the next larger offset, or to the end.
    std::vector<uint32_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = (uint32_t)i;
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return entries[a].second < entries[b].second; });
    bool within = false;
    std::string object;
    for (size_t g = 0; g < order.size() && !m_bTargetTooLong;) {
        const DWORD offset = entries[order[g]].second;
        size_t h = g;
        while (h < order.size() && entries[order[h]].second == offset) ++h;
        const unsigned long long from = first + offset;
        const unsigned long long to = h < order.size() ? first + entries[order[h]].second : ~0ull;
        passTo(from, nullptr);
        if (pos < from) break;  // the data ends before this object
        within = true;
        object.clear();
        passTo(to, [&](const BYTE* b, size_t k) { object.append((const char*)b, k); });
        size_t a = 0, z = object.size();
        while (a < z && IsWhite((BYTE)object[a])) ++a;
        while (z > a && IsWhite((BYTE)object[z - 1])) --z;
        for (size_t k = g; k < h && z > a && !m_bTargetTooLong; ++k)
            FileStreamObject(entries[order[k]].first, (const BYTE*)object.data() + a, z - a, start, end);
        g = h;
    }
    return within;
}

void CBrevantPdfParser::FileStreamObject(DWORD number, const BYTE* bytes, size_t n, DWORD start, DWORD end) {
    if (!IsUsableNumber((LONG)number)) return;
    // The last object of a stream whose data was cut may be cut itself.
    if (n <= kBlockSize && !IsBalancedBytes(bytes, (int)n)) return;
    // The value read once; one that does not parse is written again
    // well-formed.
    ObjectFacts facts;
    const bool read = n <= kMaxValueRead;
    if (read) ReadObjectFacts(bytes, (int)n, facts, &m_references);
    NoteHeaderNumber((LONG)number);
    std::string object = std::to_string(number) + " 0 obj\n";
    std::string value;
    if (facts.NeedsRewrite() || (facts.trailing && !facts.holdsHeader))
        value = MendObjectValue(bytes, (int)n);
    else
        value.assign((const char*)bytes, n);
    if (m_decryption && m_decryption->sealing)
        value = EncryptStrings(m_decryption->info.strings, m_decryption->fileKey, number, value);
    object += value;
    object += "\nendobj";
    const BYTE* text = (const BYTE*)object.data();
    const int length = (int)object.size();

    // The keywords step 1 would have found, had the bytes been plain.
    const bool isPages = FindBytes(text, length, "/Pages", 6) >= 0;
    bool isPage = false;
    for (int i = FindBytes(text, length, "/Page", 5); i >= 0 && !isPage; i = FindBytes(text, length, "/Page", 5, i + 1))
        isPage = i + 5 >= length || text[i + 5] != 's';
    if (isPage && read) isPage = facts.IsPage();
    const bool isCatalog =
        FindBytes(text, length, "/Catalog", 8) >= 0 && m_nCatalogStart == 0 && m_catalogText.empty();
    DWORD parent = 0;
    if (isPage || isPages) {
        // The object's text ends at its first NUL.
        const int textLength = (int)strnlen(reinterpret_cast<const char*>(text), (size_t)length);
        const int at = ParentValueStart(text, textLength);
        const LONG value = at < 0 ? 0 : ParseLong(text + at, textLength - at);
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
        NoteContentsArray(facts.contentsArray);
    } else if (isPages) {
        if (parent == number) parent = 0;
        NoteNodeCount(number, ValueInt(text, length, "/Count"));
        NoteNodeInherited(number, (const BYTE*)value.data(), (int)value.size());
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
        NoteCopiedNumber(number);
        NoteWinner(number, isPage && !isCatalog);
        const size_t first = object.find_first_not_of(" \t\r\n\f", object.find(" obj") + 4);
        NoteContentsWinner(number, first != std::string::npos && object[first] == '[');
        if (isPage && !isCatalog && facts.contents == ObjectFacts::kContentsReference &&
            !ContentsWins(facts.contentsNumber))
            m_contentsToCheck.emplace_back(number, facts.contentsNumber);
    }
}
