// Step 1: the keyword scan.
#include "ParserInternal.h"

#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <vector>

using namespace BrevantPdf;

namespace {

#ifdef __SSE2__
// The positions among the sixteen from bytes where a keyword may start, one
// bit each: "en", white space and "o", or "/" and one of "PCEI" (bytes up to
// the blank stand for white space). Reads 17 bytes.
inline unsigned KeywordCandidates(const BYTE* bytes) {
    const __m128i e = _mm_set1_epi8('e'), n = _mm_set1_epi8('n'), blank = _mm_set1_epi8(' '),
                  o = _mm_set1_epi8('o'), slash = _mm_set1_epi8('/'), P = _mm_set1_epi8('P'),
                  C = _mm_set1_epi8('C'), E = _mm_set1_epi8('E'), I = _mm_set1_epi8('I');
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 1));
    const __m128i names = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(next, P), _mm_cmpeq_epi8(next, C)),
                                       _mm_or_si128(_mm_cmpeq_epi8(next, E), _mm_cmpeq_epi8(next, I)));
    const __m128i hits = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(v, e), _mm_cmpeq_epi8(next, n)),
                     _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(v, blank), blank), _mm_cmpeq_epi8(next, o))),
        _mm_and_si128(_mm_cmpeq_epi8(v, slash), names));
    return (unsigned)_mm_movemask_epi8(hits);
}
#endif

// Calls the callback once for each of sixteen positions, in order, and stops
// at the first call that asks to stop: returns its index, or 16. The calls go
// in a row, without a loop's own test between them.
inline int CallSixteenTimes(RepairCallback callback, LPVOID user) {
#pragma GCC unroll 16
    for (int k = 0; k < 16; ++k)
        if ((BYTE)callback(user, 0) != 0) return k;
    return 16;
}

}  // namespace

void CBrevantPdfParser::ScanKeywords() {
    if (m_nSourceLength == 0) return;
    // The block and a tail of zeros after the final one: a keyword that does
    // not fit before the end of the final block meets a zero and does not
    // match. The memory is that of the first block of the later steps,
    // which holds nothing meanwhile.
    static_assert(kSourceBlockSize >= kBlockSize + 16, "the scan's block fits in a source block");
    SourceBlock& block = m_sourceBlocks[0];
    if (PendingRefersTo(block.bytes)) FlushTarget();
    block.length = 0;
    if (block.bytes.empty()) block.bytes.resize(kSourceBlockSize);
    BYTE* buffer = block.bytes.data();
    DWORD blockStart = 0;
    UINT previous = 0;
    int lastWritten = 0;
    for (;;) {
        if (blockStart > 0)
            ReportProgress((int)((ULONGLONG)blockStart * 100 / m_nSourceLength), lastWritten);
        if (StopRequested()) return;
        // A block after the first begins with the last 12 bytes of the one
        // before; the rest follows them in the file, where the last read
        // ended.
        UINT n = 0;
        if (blockStart == 0) {
            n = ReadSourceAt(0, buffer, kBlockSize);
        } else {
            memmove(buffer, buffer + previous - 12, 12);
            n = 12 + ReadSourceAt(blockStart + 12, buffer + 12, kBlockSize - 12);
        }
        previous = n;
        // A file that shrank under us has nothing more to give.
        if (n == 0) return;
        // Every byte of the final block is examined; the last 12 bytes of
        // any other block are examined as the first of the next.
        const bool final = (ULONGLONG)blockStart + n >= m_nSourceLength || n <= 12;
        if (final) memset(buffer + n, 0, 16);

        const int limit = final ? (int)n : (int)n - 12;
        if (ExaminePositions(buffer, limit, blockStart) < limit) m_bStopped = TRUE;
        if (final) return;
        blockStart = blockStart + n - 12;
    }
}

int CBrevantPdfParser::ExaminePositions(const BYTE* buffer, int count, DWORD blockStart) {
    // Sixteen positions at a time: their candidates are found by comparing
    // them all at once (the block holds 16 readable bytes past its end),
    // then the callback is called for each, then the candidates examined
    // before any stop are matched. The compares run while the processor
    // waits on the calls.
    const RepairCallback callback = m_pfnCallback;
    const LPVOID user = m_pCallbackUser;
    int i = 0;
#ifdef __SSE2__
    for (; i + 16 <= count; i += 16) {
        unsigned mask = KeywordCandidates(buffer + i);
        const int called = callback != NULL ? CallSixteenTimes(callback, user) : 16;
        if (called < 16) mask &= (1u << called) - 1;
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            MatchAt(buffer + i + bit, blockStart + (DWORD)(i + bit));
            mask &= mask - 1;
        }
        if (called < 16) return i + called;
    }
#endif
    for (; i < count; ++i) {
        if (callback != NULL && (BYTE)callback(user, 0) != 0) return i;
        MatchAt(buffer + i, blockStart + (DWORD)i);
    }
    return count;
}

void CBrevantPdfParser::MatchAt(const BYTE* b, DWORD pos) {
    switch (b[0]) {
    case 'e':
        if (memcmp(b, "endobj", 6) == 0)
            m_listEndobjEnd.AddTail(pos + 6);
        else if (memcmp(b, "endstream", 9) == 0)
            m_listEndstreamPos.AddTail(pos);
        break;
    case ' ':
    case '\n':
    case '\r':
    case '\t':
    case '\f':
        // "obj" is a keyword only when white space, a delimiter or the end
        // follows it ("object" in a word or a comment is none); any white
        // space but NUL may come before it ("3\n0\nobj").
        if (b[1] == 'o' && b[2] == 'b' && b[3] == 'j' && IsTokenEnd(b[4])) m_listObjPos.AddTail(pos);
        break;
    case '/':
        if (memcmp(b + 1, "Page", 4) == 0) {
            if (b[5] == 's')
                m_listPagesPos.AddTail(pos);
            else
                m_listPagePos.AddTail(pos);
        } else if (memcmp(b + 1, "Catalog", 7) == 0) {
            if (m_nCatalogKeyPos == 0) m_nCatalogKeyPos = pos;
            m_listCatalogPos.AddTail(pos);
        } else if (memcmp(b + 1, "Encrypt", 7) == 0) {
            m_nEncryptPos = pos;
        } else if (b[1] == 'I' && b[2] == 'D' && (b[3] == '[' || b[3] == ' ')) {
            m_nIdPos = pos;
        }
        break;
    default:
        break;
    }
}
