// Step 2: object collection and copy.
#include "ParserInternal.h"
#include "KidsArrayReader.h"
#include "ObjectSyntax.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

using namespace BrevantPdf;

namespace {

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

// Skips the comment or literal string that starts at i: the index of its
// last byte, or -1 for a string not closed before n.
int SkipCommentOrString(const BYTE* bytes, int n, int i) {
    if (bytes[i] == '%') {
        while (i < n && bytes[i] != '\r' && bytes[i] != '\n') ++i;
        return i;
    }
    // Most strings hold neither parentheses nor escapes: they close at the
    // first ')'.
    const BYTE* from = bytes + i + 1;
    const size_t left = (size_t)(n - i - 1);
    if (const void* close = memchr(from, ')', left)) {
        const size_t length = (size_t)((const BYTE*)close - from);
        if (memchr(from, '(', length) == nullptr && memchr(from, '\\', length) == nullptr)
            return i + 1 + (int)length;
    }
    int nesting = 1;
    for (++i; i < n && nesting > 0; ++i) {
        if (bytes[i] == '\\') ++i;
        else if (bytes[i] == '(') ++nesting;
        else if (bytes[i] == ')') --nesting;
    }
    return nesting > 0 ? -1 : i - 1;
}

void SetNumberBit(std::vector<uint64_t>& bits, DWORD number, bool on) {
    const size_t word = number >> 6;
    if (word >= bits.size()) {
        if (!on) return;
        bits.resize(std::max(word + 1, bits.size() * 2), 0);
    }
    const uint64_t bit = (uint64_t)1 << (number & 63);
    if (on)
        bits[word] |= bit;
    else
        bits[word] &= ~bit;
}

bool NumberBit(const std::vector<uint64_t>& bits, DWORD number) {
    const size_t word = number >> 6;
    return word < bits.size() && ((bits[word] >> (number & 63)) & 1) != 0;
}

}  // namespace

BOOL CBrevantPdfParser::CollectObjects() {
    const bool inOrder = m_listObjPos.IsAscending() && m_listEndobjEnd.IsAscending() &&
                         m_listPagePos.IsAscending() && m_listPagesPos.IsAscending() &&
                         m_listEndstreamPos.IsAscending() && m_listCatalogPos.IsAscending();
    Successor endobjEnd(m_listEndobjEnd, inOrder), pagePos(m_listPagePos, inOrder),
        pagesPos(m_listPagesPos, inOrder), endstreamPos(m_listEndstreamPos, inOrder),
        catalogPos(m_listCatalogPos, inOrder);
    // The catalog is the first object that holds "/Catalog" outside the
    // data of a stream.
    bool catalogTaken = false;

    const size_t markers = (size_t)m_listObjPos.GetCount();
    m_xrefIndex.Reserve(markers);
    m_bWinnersKnown = TRUE;
    int lastWritten = 0;
    // Markers before this position lie in the data of a stream already
    // taken: they are not headers.
    DWORD skipUntil = 0;
    // The header the last look ahead found, so that it is read once.
    DWORD aheadMarker = 0, aheadStart = 0;
    bool aheadValid = false;
    auto headerAt = [&](DWORD marker, DWORD& start) {
        if (aheadValid && marker == aheadMarker) {
            start = aheadStart;
            return true;
        }
        return ReadHeader(marker, start);
    };
    // The first header after the given position, from the markers that
    // follow the cursor.
    auto nextHeader = [&](POSITION from, DWORD after, DWORD& marker, DWORD& start) {
        while (from != NULL) {
            const DWORD m = m_listObjPos.GetNext(from);
            if (m <= after) continue;
            if (headerAt(m, start)) {
                marker = m;
                aheadMarker = m;
                aheadStart = start;
                aheadValid = true;
                return true;
            }
        }
        return false;
    };

    // The percentage k * 100 / markers is worked out only at the counts
    // where it changes (most markers lie in the data of streams and cost
    // little else).
    ULONGLONG nextPercentAt = 1;
    POSITION next = m_listObjPos.GetHeadPosition();
    for (size_t k = 0; k < markers && next != NULL; ++k) {
        if (k >= nextPercentAt) {
            const int percent = (int)((ULONGLONG)k * 100 / markers);
            ReportProgress(percent, lastWritten);
            nextPercentAt = ((ULONGLONG)(percent + 1) * markers + 99) / 100;
        }
        if (StopRequested() || m_bTargetTooLong) {
            ReleaseStepTwoLookups();
            return TRUE;
        }

        const DWORD marker = m_listObjPos.GetNext(next);
        if (inOrder && marker < skipUntil) continue;
        DWORD objectStart = 0;
        if (!headerAt(marker, objectStart)) continue;
        {
            // Its number is in use, whether the object is copied or not.
            UINT got = 0;
            const BYTE* head = CachedSource(objectStart, marker - objectStart, got);
            const LONG headerNumber = head != nullptr && got > 0 ? ParseLong(head, (int)got) : 0;
            NoteHeaderNumber(headerNumber);
            m_nCurrentNumber = IsUsableNumber(headerNumber) ? (DWORD)headerNumber : 0;
        }

        // Where the object ends: its own "endobj" when no other header comes
        // first; a stream's data is no place for headers.
        ObjectExtent x;
        x.start = objectStart;
        DWORD afterEndobj = 0;
        const bool hasEndobj = endobjEnd.After(marker, afterEndobj);
        DWORD nextMarker = 0, nextStart = 0;
        const bool hasNext = nextHeader(next, marker, nextMarker, nextStart);
        const DWORD headBound = std::min(hasEndobj ? afterEndobj : m_nSourceLength, hasNext ? nextMarker : m_nSourceLength);
        const bool isStream = FindStreamData(objectStart, headBound, x);
        if (!isStream) {
            // A header before the "endobj" ends the object when an object
            // follows it; otherwise it is part of this one.
            if (hasEndobj && (!hasNext || afterEndobj <= nextMarker || !ObjectFollows(nextMarker))) {
                x.end = afterEndobj;
                x.hasEndobj = true;
                // Bytes between a dictionary's end and "endobj" (a block
                // that lost the object's end and another's start) are not
                // the object's.
                const DWORD valueEnd = ValueEnd(marker + 4, afterEndobj - 6);
                if (valueEnd != 0 && !IsWhiteRange(valueEnd, afterEndobj - 6)) {
                    x.end = valueEnd;
                    x.hasEndobj = false;
                }
            } else if (hasNext) {
                x.end = nextStart > marker + 4 ? nextStart : nextMarker;
                x.end = EndBeforeTable(marker + 4, x.end);
            } else {
                // The last object may end at the table or the trailer;
                // otherwise it was cut off at the end of the file.
                x.end = EndBeforeTable(marker + 4, m_nSourceLength);
                if (x.end == m_nSourceLength) continue;
            }
            x.classEnd = x.end;
        } else {
            x.classEnd = x.dataStart;
            bool known = false;
            if (x.lengthDirect && (ULONGLONG)x.dataStart + x.lengthValue <= m_nSourceLength) {
                // The "/Length" holds when "endstream" follows the data.
                BYTE tail[40];
                const DWORD at = x.dataStart + x.lengthValue;
                const int n = (int)ReadSource(at, tail, sizeof tail);
                const int i = SkipWhite(tail, n, 0);
                if (i + 9 <= n && memcmp(tail + i, "endstream", 9) == 0) {
                    x.dataEnd = at;
                    x.endstream = at + (DWORD)i;
                    x.hasEndstream = x.lengthRight = known = true;
                }
            }
            if (!known && x.lengthReference != 0) {
                // "/Length N G R" whose object holds a length that reaches
                // "endstream" holds too, over "endstream" bytes in the data.
                DWORD referred = 0;
                if (ReadReferredLength(next, x.dataStart, x.lengthReference, referred) &&
                    (ULONGLONG)x.dataStart + referred < m_nSourceLength) {
                    BYTE tail[40];
                    const DWORD at = x.dataStart + referred;
                    const int n = (int)ReadSource(at, tail, sizeof tail);
                    const int i = SkipWhite(tail, n, 0);
                    if (i + 9 <= n && memcmp(tail + i, "endstream", 9) == 0) {
                        x.dataEnd = at;
                        x.endstream = at + (DWORD)i;
                        x.hasEndstream = known = true;
                    }
                }
            }
            DWORD beat = 0;
            if (!known) {
                // Otherwise the data runs to the next "endstream", unless a
                // header followed by an object comes first: the stream lost
                // its end and does not swallow the objects after it.
                DWORD endstream = 0;
                const bool hasEndstream = endstreamPos.After(x.dataStart - 1, endstream);
                POSITION ahead = next;
                DWORD beatStart = 0;
                while (ahead != NULL) {
                    const DWORD m = m_listObjPos.GetNext(ahead);
                    if (m <= x.dataStart) continue;
                    if (hasEndstream && m >= endstream) {
                        if (inOrder) break;
                        continue;
                    }
                    DWORD s = 0;
                    if (headerAt(m, s) && ObjectFollows(m)) {
                        beat = m;
                        beatStart = s > x.dataStart ? s : x.dataStart;
                        break;
                    }
                }
                DWORD referred = 0;
                if (beat != 0) {
                    x.dataEnd = TrimLineEnd(x.dataStart, beatStart);
                } else if (hasEndstream && x.lengthReference != 0 &&
                           ReadReferredLength(next, endstream, x.lengthReference, referred) &&
                           (ULONGLONG)x.dataStart + referred <= endstream &&
                           IsWhiteRange(x.dataStart + referred, endstream)) {
                    // "/Length 12 0 R" and object 12 after the stream holds it.
                    x.dataEnd = x.dataStart + referred;
                    x.endstream = endstream;
                    x.hasEndstream = true;
                } else if (hasEndstream) {
                    x.dataEnd = TrimLineEnd(x.dataStart, endstream);
                    x.endstream = endstream;
                    x.hasEndstream = true;
                } else {
                    x.dataEnd = m_nSourceLength;
                }
            }
            if (x.hasEndstream) {
                const DWORD afterKeyword = x.endstream + 9;
                DWORD e = 0, m = 0, ms = 0;
                const bool has = endobjEnd.After(afterKeyword - 1, e);
                const bool other = nextHeader(next, afterKeyword - 1, m, ms);
                // Only white space lies between "endstream" and "endobj".
                if (has && (!other || e <= m) && IsWhiteRange(afterKeyword, e - 6)) {
                    x.end = e;
                    x.hasEndobj = true;
                } else {
                    x.end = afterKeyword;
                }
                skipUntil = afterKeyword;
            } else {
                x.end = x.dataEnd;
                skipUntil = beat != 0 ? beat : x.dataEnd;
            }
        }
        const DWORD end = x.end;
        const DWORD ownEnd = x.classEnd;
        bool wellFormed = x.hasEndobj && (!isStream || (x.hasEndstream && x.lengthRight && !x.loneCarriageReturn));
        // An object without its ends (or a stream whose length is wrong) is
        // written only when its dictionary closes: a cut one would break the
        // file from there on.
        if (!wellFormed && !IsBalanced(marker + 4, isStream ? objectStart + x.dictionaryEnd : end)) continue;

        // The object's own value, read once: what it is and whether it
        // parses.
        x.valueStart = marker + 4;
        x.valueEnd = isStream ? objectStart + x.dictionaryEnd : x.hasEndobj ? end - 6 : end;
        ObjectFacts facts;
        // "endobj" glued to the value's last token ("74191endobj"): readers
        // see one unknown token.
        bool gluedEndobj = false;
        {
            const DWORD from = x.valueStart, to = x.valueEnd;
            const bool endobjAfter = !isStream && x.hasEndobj;
            UINT got = 0;
            if (to <= from) {
                ReadObjectFacts(nullptr, 0, facts);
            } else if (to - from < kBlockSize) {
                const BYTE* bytes = CachedSource(from, to - from, got);
                if (got == to - from) {
                    ReadObjectFacts(bytes, (int)got, facts, &m_references);
                    gluedEndobj = endobjAfter && !IsTokenEnd(bytes[got - 1]);
                }
            } else if (to - from <= kMaxValueRead) {
                // A long value (a large array) is read whole, once.
                std::vector<BYTE> bytes(to - from);
                if (ReadSource(from, bytes.data(), to - from) == to - from) {
                    ReadObjectFacts(bytes.data(), (int)bytes.size(), facts, &m_references);
                    gluedEndobj = endobjAfter && !IsTokenEnd(bytes.back());
                }
            }
        }

        // A value that does not parse is written again well-formed; one
        // that parses is copied as it is.
        x.flate = isStream && facts.read && facts.flateOnly && !facts.decodeParms;
        x.plain = isStream && facts.read && facts.dictionary && facts.onlyLength;
        // Stray bytes after a whole value, before its "endobj", go too.
        const bool strayAfter = !isStream && x.hasEndobj && facts.trailing && !facts.holdsHeader;
        if (facts.NeedsRewrite() || strayAfter || gluedEndobj || x.loneCarriageReturn || x.blanksAfterKeyword ||
            x.keywordLineJunk) {
            x.rewrite = true;
            wellFormed = false;
        }

        // A linearization dictionary describes the source's layout, which
        // the rebuilt file does not keep: readers would check its hints.
        if (!isStream && facts.read && facts.linearized && facts.dictionary) continue;

        DWORD found = 0;
        // A page says so in its own keys; an annotation or a form field that
        // names "/Page" anywhere (or a parent and kids of its own) is none.
        const bool keywordPage = pagePos.After(marker, found) && found < ownEnd;
        // A page without "/Type" (a block of zeros took it, or the writer
        // left it out) is one while its parent proves a node (step 3).
        const bool untypedPage = !keywordPage && !isStream && facts.read && facts.IsUntypedPage();
        const BOOL isPage = (keywordPage && (!facts.read || facts.IsPage())) || untypedPage;
        if (isPage && facts.read && !facts.typePage && !isStream) {
            x.rewrite = x.addPageType = true;
            wellFormed = false;
        }
        // "/Contents" that is neither a reference nor an array (a number
        // whose reference the zeros took) names no stream: it goes.
        if (isPage && facts.read && !isStream && facts.contents == ObjectFacts::kContentsOther) {
            x.rewrite = x.dropContents = true;
            wellFormed = false;
        }
        const BOOL isPages = pagesPos.After(marker, found) && found < ownEnd;
        const BOOL isCatalog = m_listCatalogPos.IsEmpty()
                                   ? m_nCatalogKeyPos > marker && m_nCatalogKeyPos < ownEnd
                                   : !catalogTaken && catalogPos.After(marker, found) && found < ownEnd;
        const DWORD length = end - objectStart;

        // Cross-reference streams are replaced by the table; an object
        // stream that can be read gives its objects instead of itself.
        if (isStream) {
            ObjectStream stream;
            const int kind = PeekStreamKind(objectStart, length, stream);
            if (kind == kXrefStream) continue;
            // A comment or the data on the keyword's line: the data begin
            // where this step found them.
            if (x.keywordLineJunk) stream.dataStart = x.dataStart;
            if (kind == kObjectStream && ExpandObjectStream(objectStart, end, stream)) continue;
        }

        // Deflated contents whose data do not inflate whole, or whose text
        // ends inside a token, are written again as what inflates.
        x.content = isStream && facts.read && facts.onlyLengthAndFilter;
        if (wellFormed && isStream && x.flate && DeflateWhatInflates(x, m_redeflated)) {
            x.redeflated = true;
            wellFormed = false;
        }

        DWORD newOffset = 0;
        DWORD parentNumber = 65535;
        m_nOwnLength = ownEnd - objectStart;
        const CString numberText = wellFormed ? CopyObject(objectStart, length, isPages, isPage, newOffset, parentNumber)
                                              : CopyMendedObject(x, isPages, isPage, newOffset, parentNumber);
        m_nOwnLength = 0;

        // Object 0 is the head of the free list and numbers beyond the
        // format's range are not objects: such objects are copied but
        // neither filed nor entered in the table.
        const LONG number = ParseLong(numberText.GetString());
        const bool usable = IsUsableNumber(number);
        DWORD parent = IsUsableNumber((LONG)parentNumber) ? parentNumber : 0;
        if (usable) SetGeneration((DWORD)number, m_nCopiedGeneration);
        if (usable && !isPages) NoteCopiedNumber((DWORD)number);

        if (isCatalog) {
            catalogTaken = true;
            m_strCatalogNumber = numberText;
            m_nCatalogNumber = (int)number;
            m_nCatalogStart = objectStart;
            m_nCatalogLength = length;
            m_catalogText.clear();
        } else if (isPage) {
            if (usable) m_leafPages.Add((DWORD)number, objectStart, end, parent);
            if (usable && untypedPage) m_untypedPages.push_back((DWORD)number);
            NoteContentsArray(facts.contentsArray);
        } else if (isPages) {
            // A node that names itself as its parent (it ran on into a page
            // of its own) has no usable parent.
            if (parent == (DWORD)number) parent = 0;
            if (usable) {
                // What it gives the pages below it.
                const DWORD from = x.valueStart, to = x.valueEnd;
                UINT got = 0;
                if (to > from && to - from < kBlockSize) {
                    const BYTE* bytes = CachedSource(from, to - from, got);
                    NoteNodeInherited((DWORD)number, got == to - from ? bytes : nullptr, (int)got);
                } else if (to > from && to - from <= kMaxValueRead) {
                    std::vector<BYTE> bytes(to - from);
                    const UINT read = ReadSource(from, bytes.data(), to - from);
                    NoteNodeInherited((DWORD)number, bytes.data(), (int)read);
                } else {
                    NoteNodeInherited((DWORD)number, nullptr, 0);
                }
            }
            if (usable && !ReadPagesNodeKids(objectStart, ownEnd - objectStart, (DWORD)number))
                SetInnerNode((DWORD)number, end, objectStart, parent);
        }
        if (!isPages && usable) {
            SetXrefOffset((DWORD)number, newOffset);
            NoteWinner((DWORD)number, isPage && !isCatalog);
            NoteContentsWinner((DWORD)number, isStream || facts.array || !facts.read);
            if (isPage && !isCatalog && facts.contents == ObjectFacts::kContentsReference &&
                !ContentsWins(facts.contentsNumber))
                m_contentsToCheck.emplace_back((DWORD)number, facts.contentsNumber);
        }
    }
    if (!StopRequested() && !m_bTargetTooLong) KeepNotLastContentsWhole();
    if (!StopRequested() && !m_bTargetTooLong) DropLostContents();
    PruneReferences(true);
    ReleaseStepTwoLookups();
    return TRUE;
}


void CBrevantPdfParser::NoteContentsArray(const std::vector<DWORD>& streams) {
    for (size_t i = 0; i + 1 < streams.size(); ++i) m_notLastContents.insert(streams[i]);
}

bool CBrevantPdfParser::MayEndAtLastWholeToken(const ObjectExtent& x) {
    if (m_bKeepWholeTokens || m_notLastContents.count(m_nCurrentNumber) != 0) return false;
    // A page met later may name it before its last stream.
    if (m_nCurrentNumber != 0) {
        ObjectExtent copy = x;
        copy.redeflated = false;
        m_tokenTrimmed.push_back(TrimmedStream{m_nCurrentNumber, TargetPosition(), copy});
    }
    return true;
}

void CBrevantPdfParser::KeepNotLastContentsWhole() {
    // Streams ended at their last whole token that a page's contents array
    // names before its last: their text goes on in the next stream, so they
    // are written again whole, and their table entry names the new copy.
    std::vector<TrimmedStream> trimmed;
    trimmed.swap(m_tokenTrimmed);
    m_bKeepWholeTokens = true;
    for (const TrimmedStream& t : trimmed) {
        if (m_notLastContents.count(t.number) == 0) continue;
        // Only the copy that wins its number.
        SyncXrefIndex();
        POSITION at;
        if (!m_xrefIndex.Find(t.number, at) || m_listXrefOffset.GetAt(at) != t.offset) continue;
        m_nCurrentNumber = t.number;
        DWORD newOffset = 0, parent = 0;
        CopyMendedObject(t.extent, FALSE, FALSE, newOffset, parent);
        SetXrefOffset(t.number, newOffset);
    }
    m_bKeepWholeTokens = false;
}

void CBrevantPdfParser::NoteHeaderNumber(LONG number) {
    if (IsUsableNumber(number) && (DWORD)number > m_nLargestCopied) m_references.push_back((DWORD)number);
    if (m_references.size() >= 2 * m_nReferencesKept + 4096) PruneReferences(false);
}

void CBrevantPdfParser::NoteCopiedNumber(DWORD number) {
    if (number > m_nLargestCopied) m_nLargestCopied = number;
}

void CBrevantPdfParser::PruneReferences(bool final) {
    // A number at or below the largest one copied is below every new one.
    const DWORD bound = m_nLargestCopied;
    m_references.erase(std::remove_if(m_references.begin(), m_references.end(),
                                      [&](DWORD n) { return n <= bound || n > kMaxObjectNumber; }),
                       m_references.end());
    std::sort(m_references.begin(), m_references.end());
    m_references.erase(std::unique(m_references.begin(), m_references.end()), m_references.end());
    if (final) m_references.shrink_to_fit();
    m_nReferencesKept = m_references.size();
}

DWORD CBrevantPdfParser::NextFreshNumber(DWORD after) const {
    DWORD n = after + 1;
    while (std::binary_search(m_references.begin(), m_references.end(), n)) ++n;
    return n;
}

DWORD CBrevantPdfParser::EndBeforeTable(DWORD from, DWORD to) {
    if (to <= from) return to;
    const DWORD block = kBlockSize;
    std::vector<BYTE> bytes(std::min(to - from, block));
    for (DWORD pos = from; pos < to;) {
        const UINT want = (UINT)std::min(to - pos, block);
        const UINT n = ReadSource(pos, bytes.data(), want);
        if (n == 0) break;
        for (UINT i = 1; i < n; ++i) {
            if (bytes[i - 1] != '\n' && bytes[i - 1] != '\r') continue;
            for (const char* word : {"xref", "trailer", "startxref"}) {
                const UINT length = (UINT)strlen(word);
                if (i + length > n || memcmp(bytes.data() + i, word, length) != 0) continue;
                if (i + length < n && !IsTokenEnd(bytes[i + length])) continue;
                return pos + i;
            }
        }
        // Blocks overlap by a keyword's length.
        if (n < want || pos + n >= to) break;
        pos += n - 10;
    }
    return to;
}

void CBrevantPdfParser::NoteContentsWinner(DWORD number, bool streamOrArray) {
    SetNumberBit(m_contentsWinners, number, streamOrArray);
}

bool CBrevantPdfParser::ContentsWins(DWORD number) const { return NumberBit(m_contentsWinners, number); }

void CBrevantPdfParser::DropLostContents() {
    // A page whose contents were cut off or never written would make
    // readers refuse it: it is written again with empty contents (readers
    // draw an empty page) and its table entry names the new copy.
    std::vector<std::pair<DWORD, DWORD>> check;
    check.swap(m_contentsToCheck);
    for (const auto& entry : check) {
        const DWORD page = entry.first;
        if (ContentsWins(entry.second) || !PageWins(page)) continue;
        RewriteWrittenPage(page, true, {});
    }
}

bool CBrevantPdfParser::RewriteWrittenPage(DWORD page, bool dropContents,
                                           const std::vector<std::pair<std::string, std::string>>& add) {
    SyncXrefIndex();
    POSITION at;
    if (!m_xrefIndex.Find(page, at)) return false;
    const DWORD offset = m_listXrefOffset.GetAt(at);
    FlushTarget();
    std::vector<BYTE> bytes(kBlockSize);
    m_fileTarget.CFile::Seek((LONGLONG)offset, CFile::begin);
    const int n = (int)m_fileTarget.CFile::Read(bytes.data(), kBlockSize);
    m_fileTarget.CFile::Seek(0, CFile::end);
    // The page as written: "N G obj", its value, "endobj".
    int from = -1;
    for (int i = FindBytes(bytes.data(), n, "obj", 3); i >= 0 && from < 0; i = FindBytes(bytes.data(), n, "obj", 3, i + 1))
        if (i > 0 && IsWhite(bytes[i - 1]) && (i + 3 >= n || IsTokenEnd(bytes[i + 3]))) from = i + 3;
    const int to = from < 0 ? -1 : FindBytes(bytes.data(), n, "endobj", 6, from);
    if (to < 0) return false;
    MendChanges changes;
    changes.dropContents = dropContents;
    changes.addIfMissing = add;
    const std::string value = MendObjectValue(bytes.data() + from, to - from, changes);
    char head[48];
    const int headLength = snprintf(head, sizeof head, "%lu %u obj\n", (unsigned long)page, (unsigned)GenerationOf(page));
    const DWORD newOffset = TargetPosition();
    WriteBytes(head, (UINT)headLength);
    WriteBytes(value.data(), (UINT)value.size());
    WriteBytes("\nendobj\n", 8);
    SetXrefOffset(page, newOffset);
    return true;
}

namespace {

const char* const kInheritedKeyNames[] = {"/Resources", "/MediaBox", "/CropBox", "/Rotate"};

}  // namespace

void CBrevantPdfParser::NoteNodeInherited(DWORD number, const BYTE* bytes, int n) {
    bool any = false;
    for (const char* key : kInheritedKeyNames) any = any || (bytes != nullptr && FindName(bytes, n, key) >= 0);
    InheritedValues values;
    if (any) {
        const std::vector<std::string> read =
            ReadDictionaryValues(bytes, n, std::vector<const char*>(std::begin(kInheritedKeyNames), std::end(kInheritedKeyNames)));
        any = false;
        for (int k = 0; k < kInheritedKeys; ++k) {
            values.value[k] = read[(size_t)k];
            any = any || !read[(size_t)k].empty();
        }
    }
    // The later definition wins.
    if (any)
        m_nodeInherited[number] = values;
    else if (!m_nodeInherited.empty())
        m_nodeInherited.erase(number);
}

std::string CBrevantPdfParser::InheritedEntries(DWORD number) const {
    std::string text;
    const auto it = m_nodeInherited.find(number);
    if (it == m_nodeInherited.end()) return text;
    for (int k = 0; k < kInheritedKeys; ++k)
        if (!it->second.value[k].empty()) text.append(kInheritedKeyNames[k]).append(" ").append(it->second.value[k]).append(" \r\n");
    return text;
}

bool CBrevantPdfParser::ReadHeader(DWORD marker, DWORD& objectStart) {
    // The 30 bytes before the marker and the marker's own byte.
    BYTE window[32];
    const DWORD windowStart = marker > 30 ? marker - 30 : 0;
    const int w = (int)(marker - windowStart);
    const UINT read = ReadSource(windowStart, window, (UINT)w + 1);
    if ((int)read <= w) return false;

    // "N G obj": two unsigned integers apart, the first after white space,
    // a delimiter or the start of the file.
    int j = w - 1;
    while (j >= 0 && IsWhite(window[j])) --j;
    int digits = 0;
    for (; j >= 0 && IsDigit(window[j]); --j) ++digits;
    if (digits == 0 || j < 0 || !IsWhite(window[j])) return false;
    while (j >= 0 && IsWhite(window[j])) --j;
    digits = 0;
    for (; j >= 0 && IsDigit(window[j]); --j) ++digits;
    if (digits == 0) return false;
    if (j < 0 ? windowStart != 0 : !IsTokenEnd(window[j])) return false;
    // A header over several lines begins with its number.
    const int numberStart = j + 1;
    if (memchr(window + numberStart, '\n', (size_t)(w - numberStart)) != nullptr ||
        memchr(window + numberStart, '\r', (size_t)(w - numberStart)) != nullptr) {
        objectStart = windowStart + (DWORD)numberStart;
        return true;
    }

    // Walk back to the object's first byte.
    int start = -1;
    int blanks = 0;
    for (j = w - 1; j >= 0; --j) {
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
    if (start < 0 || start >= w) return false;
    objectStart = windowStart + (DWORD)start;
    return true;
}

bool CBrevantPdfParser::ReadReferredLength(POSITION from, DWORD after, DWORD number, DWORD& length) {
    // The objects that follow a stream usually hold its length: the first
    // few headers after it are read.
    int headers = 0;
    while (from != NULL && headers < 4) {
        const DWORD m = m_listObjPos.GetNext(from);
        if (m <= after) continue;
        DWORD start = 0;
        if (!ReadHeader(m, start)) continue;
        ++headers;
        BYTE bytes[64];
        int n = (int)ReadSource(start, bytes, m > start && m - start < 32 ? m - start : 0);
        if (n <= 0 || !IsDigit(bytes[0])) continue;
        unsigned long long value = 0;
        for (int i = 0; i < n && IsDigit(bytes[i]) && value <= 0xFFFFFFFFull; ++i) value = value * 10 + (bytes[i] - '0');
        if (value != number) continue;
        n = (int)ReadSource(m + 4, bytes, sizeof bytes);
        int i = SkipWhite(bytes, n, 0), j = i;
        value = 0;
        while (j < n && IsDigit(bytes[j]) && value <= 0xFFFFFFFFull) value = value * 10 + (bytes[j++] - '0');
        const int k = SkipWhite(bytes, n, j);
        if (j == i || value > 0xFFFFFFFFull || k + 6 > n || memcmp(bytes + k, "endobj", 6) != 0) return false;
        length = (DWORD)value;
        return true;
    }
    return false;
}

const BYTE* CBrevantPdfParser::SourceBytes(DWORD pos, UINT count, BYTE* scratch, UINT& n) {
    // From the object's head when it holds them, else read.
    if (pos >= m_nHeadStart && (ULONGLONG)pos + count <= (ULONGLONG)m_nHeadStart + m_nHeadLength) {
        n = count;
        return m_head.data() + (pos - m_nHeadStart);
    }
    n = ReadSource(pos, scratch, count);
    return scratch;
}

bool CBrevantPdfParser::IsWhiteRange(DWORD from, DWORD to) {
    if (to > from) {
        UINT n = 0;
        BYTE scratch[1];
        if (from >= m_nHeadStart && (ULONGLONG)to <= (ULONGLONG)m_nHeadStart + m_nHeadLength) {
            const BYTE* bytes = SourceBytes(from, to - from, scratch, n);
            for (UINT i = 0; i < n; ++i)
                if (!IsWhite(bytes[i])) return false;
            return true;
        }
    }
    BYTE bytes[64];
    while (from < to) {
        const UINT want = to - from < sizeof bytes ? to - from : (UINT)sizeof bytes;
        const UINT n = ReadSource(from, bytes, want);
        if (n == 0) return false;
        for (UINT i = 0; i < n; ++i)
            if (!IsWhite(bytes[i])) return false;
        from += n;
    }
    return true;
}

bool CBrevantPdfParser::ObjectFollows(DWORD marker) {
    // After "obj", past white space and comments, an object begins.
    BYTE bytes[256];
    const int n = (int)ReadSource(marker + 4, bytes, sizeof bytes);
    int i = 0;
    for (;;) {
        i = SkipWhite(bytes, n, i);
        if (i < n && bytes[i] == '%') {
            while (i < n && bytes[i] != '\r' && bytes[i] != '\n') ++i;
            continue;
        }
        break;
    }
    if (i >= n) return false;
    const BYTE c = bytes[i];
    if (c == '<' || c == '[' || c == '(' || c == '/') return true;
    // A number or a word is an object only when "endobj" follows it ("4 0
    // obj 5 0 R" in an array is none).
    int j = i;
    if (c == '+' || c == '-' || c == '.' || IsDigit(c)) {
        ++j;
        while (j < n && (IsDigit(bytes[j]) || bytes[j] == '.')) ++j;
    } else {
        for (const char* word : {"true", "false", "null"}) {
            const int length = (int)strlen(word);
            if (i + length <= n && memcmp(bytes + i, word, (size_t)length) == 0) j = i + length;
        }
        if (j == i) return false;
    }
    j = SkipWhite(bytes, n, j);
    return j + 6 <= n && memcmp(bytes + j, "endobj", 6) == 0;
}

DWORD CBrevantPdfParser::TrimLineEnd(DWORD from, DWORD to) {
    // The line end before "endstream" (or before the next object) is not data.
    BYTE bytes[2];
    if (to >= from + 1 && ReadSource(to - 1, bytes + 1, 1) == 1 && bytes[1] == '\n') {
        --to;
        if (to >= from + 1 && ReadSource(to - 1, bytes, 1) == 1 && bytes[0] == '\r') --to;
    } else if (to >= from + 1 && ReadSource(to - 1, bytes + 1, 1) == 1 && bytes[1] == '\r') {
        --to;
    }
    return to;
}

bool CBrevantPdfParser::FindStreamData(DWORD start, DWORD bound, ObjectExtent& x) {
    // A stream's dictionary is followed by "stream" and a line end.
    if (bound <= start) return false;
    if (m_head.empty()) m_head.resize(kHeadSize);
    BYTE* head = m_head.data();
    const UINT want = bound - start < kHeadSize ? bound - start : kHeadSize;
    m_nHeadLength = 0;
    const int n = (int)ReadSource(start, head, want);
    m_nHeadStart = start;
    m_nHeadLength = (UINT)n;
    int s = -1;
    for (int i = FindBytes(head, n, "stream", 6); i >= 0; i = FindBytes(head, n, "stream", 6, i + 1)) {
        if (i + 6 < n && !IsWhite(head[i + 6]) && head[i + 6] != '%') continue;
        int k = i - 1;
        while (k >= 0 && IsWhite(head[k])) --k;
        if (k >= 1 && head[k] == '>' && head[k - 1] == '>') {
            s = i;
            break;
        }
    }
    if (s < 0) return false;
    int data = s + 6;
    // Blanks between "stream" and its line end are no data; a comment
    // there is none either; anything else on the keyword's line is the
    // data's start.
    bool dataOnKeywordLine = false;
    {
        BYTE blanks[256];
        const UINT got = ReadSource(start + (DWORD)data, blanks, sizeof blanks);
        UINT b = 0;
        while (b < got && (blanks[b] == ' ' || blanks[b] == '\t')) ++b;
        if (b > 0 && b < got && (blanks[b] == '\r' || blanks[b] == '\n')) {
            data += (int)b;
            x.blanksAfterKeyword = true;
        } else if (b < got && blanks[b] == '%') {
            UINT e = b;
            while (e < got && blanks[e] != '\r' && blanks[e] != '\n') ++e;
            if (e < got) {
                data += (int)e;
                x.keywordLineJunk = true;
            }
        } else if (b > 0 && b < got && blanks[b] != '\r' && blanks[b] != '\n') {
            data += (int)b;
            x.keywordLineJunk = dataOnKeywordLine = true;
        }
    }
    BYTE more[2] = {0, 0};
    const UINT got = dataOnKeywordLine ? 0 : ReadSource(start + (DWORD)data, more, 2);
    if (got >= 1 && more[0] == '\r') {
        ++data;
        if (got >= 2 && more[1] == '\n')
            ++data;
        else
            x.loneCarriageReturn = true;
    } else if (got >= 1 && more[0] == '\n') {
        ++data;
    }
    x.stream = true;
    x.dictionaryEnd = (DWORD)s;
    x.dataStart = start + (DWORD)data;

    // The "/Length" value: a number, a reference, or something else.
    const int key = FindName(head, s, "/Length");
    if (key < 0) return true;
    int i = SkipWhite(head, s, key + 7);
    x.lengthAt = i;
    int j = i;
    while (j < s && IsDigit(head[j])) ++j;
    if (j > i && j - i <= 10) {
        const unsigned long long value = strtoull(std::string((const char*)head + i, (size_t)(j - i)).c_str(), nullptr, 10);
        // "N G R" is a reference.
        int r = SkipWhite(head, s, j);
        int g = r;
        while (g < s && IsDigit(head[g])) ++g;
        if (g > r && g < s) {
            const int t = SkipWhite(head, s, g);
            if (t > g && t < s && head[t] == 'R' && (t + 1 >= s || IsTokenEnd(head[t + 1]))) {
                x.lengthEnd = t + 1;
                if (value <= CBrevantPdfParser::kMaxObjectNumber) x.lengthReference = (DWORD)value;
                return true;
            }
        }
        x.lengthEnd = j;
        if (value <= 0xFFFFFFFFull && (j >= s || IsTokenEnd(head[j]))) {
            x.lengthDirect = true;
            x.lengthValue = (DWORD)value;
        }
        return true;
    }
    // A string, a dictionary or an array in its place is the value the
    // length replaces, whole (a name may be the next key).
    if (j < s && (head[j] == '(' || head[j] == '<' || head[j] == '[')) {
        int depth = 0;
        for (int k = j; k < s; ++k) {
            const BYTE c = head[k];
            if (c == '(') {
                k = SkipCommentOrString(head, s, k);
                if (k < 0) break;
            } else if (c == '<' && k + 1 < s && head[k + 1] == '<') {
                ++depth;
                ++k;
            } else if (c == '<') {
                while (k < s && head[k] != '>') ++k;
                if (k >= s) break;
            } else if (c == '>' && k + 1 < s && head[k + 1] == '>') {
                --depth;
                ++k;
            } else if (c == '[') {
                ++depth;
            } else if (c == ']') {
                --depth;
            } else if (c == '%') {
                k = SkipCommentOrString(head, s, k);
                if (k < 0) break;
            }
            if (depth <= 0) {
                x.lengthEnd = k + 1;
                return true;
            }
        }
        x.lengthEnd = j;
        return true;
    }
    // Anything else up to the next delimiter.
    while (j < s && !IsTokenEnd(head[j])) ++j;
    x.lengthEnd = j;
    return true;
}

DWORD CBrevantPdfParser::ValueEnd(DWORD from, DWORD to) {
    // Where the dictionary or array that begins the object closes; 0 when
    // the object begins otherwise, does not close before the end, is longer
    // than a block or is followed by "stream".
    if (to <= from || to - from > kBlockSize) return 0;
    UINT got = 0;
    const BYTE* bytes = SourceBytes(from, to - from, Buffer(), got);
    const int n = (int)got;
    int i = SkipWhite(bytes, n, 0);
    if (i >= n || !(bytes[i] == '[' || (bytes[i] == '<' && i + 1 < n && bytes[i + 1] == '<'))) return 0;
    // The openers met, innermost in the lowest bit (1 a dictionary): a
    // "]" where a dictionary is open is a stray one.
    int depth = 0;
    uint64_t kinds = 0;
    auto innerIsDictionary = [&]() { return depth > 64 || (kinds & 1) != 0; };
    for (; i < n; ++i) {
        const BYTE c = bytes[i];
        if (c == '%' || c == '(') {
            i = SkipCommentOrString(bytes, n, i);
            if (i < 0) return 0;
        } else if (c == '<' && i + 1 < n && bytes[i + 1] == '<') {
            ++depth;
            kinds = kinds << 1 | 1;
            ++i;
        } else if (c == '>' && i + 1 < n && bytes[i + 1] == '>') {
            ++i;
            --depth;
            kinds >>= 1;
            if (depth == 0) break;
        } else if (c == '<') {
            while (i < n && bytes[i] != '>') ++i;
        } else if (c == '[') {
            ++depth;
            kinds <<= 1;
        } else if (c == ']') {
            if (depth <= 64 && innerIsDictionary()) continue;
            --depth;
            kinds >>= 1;
            if (depth == 0) break;
        }
    }
    if (i >= n) return 0;
    const int after = SkipWhite(bytes, n, i + 1);
    if (after + 6 <= n && memcmp(bytes + after, "stream", 6) == 0) return 0;
    return from + (DWORD)i + 1;
}

bool CBrevantPdfParser::IsBalanced(DWORD start, DWORD end) {
    // An object longer than a block is taken as it is.
    if (end <= start || end - start > kBlockSize) return true;
    BYTE* bytes = Buffer();
    const int n = (int)ReadSource(start, bytes, end - start);
    return IsBalancedBytes(bytes, n);
}

bool CBrevantPdfParser::IsBalancedBytes(const BYTE* bytes, int n) {
    // Dictionaries, arrays and strings closed; comments skipped.
    int depth = 0;
    for (int i = 0; i < n; ++i) {
        const BYTE c = bytes[i];
        if (c == '%' || c == '(') {
            i = SkipCommentOrString(bytes, n, i);
            if (i < 0) return false;
        } else if (c == '<' && i + 1 < n && bytes[i + 1] == '<') {
            ++depth;
            ++i;
        } else if (c == '>' && i + 1 < n && bytes[i + 1] == '>') {
            if (--depth < 0) return false;
            ++i;
        } else if (c == '<') {
            while (i < n && bytes[i] != '>') ++i;
            if (i >= n) return false;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            if (--depth < 0) return false;
        }
    }
    return depth == 0;
}

void CBrevantPdfParser::NoteWinner(DWORD number, bool isPage) {
    // Bit per number: the definition that wins it in the output is a page.
    SetNumberBit(m_pageWinners, number, isPage);
}

bool CBrevantPdfParser::PageWins(DWORD number) const { return NumberBit(m_pageWinners, number); }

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

void CBrevantPdfParser::ReadObjectHead(const BYTE* buffer, UINT n, BOOL isPages, BOOL isPage, CString& numberText,
                                       DWORD& parentNumber) {
    // "N G obj": the generation follows the number's white space.
    {
        int q = 0;
        while (q < (int)n && !IsWhite(buffer[q])) ++q;
        int i = q < (int)n && buffer[q] != 0 ? q + 1 : (int)n;
        if (q < (int)n && buffer[q] != ' ') i = SkipWhite(buffer, (int)n, q);
        long generation = 0;
        int digits = 0;
        for (; i < (int)n && digits < 6 && buffer[i] >= '0' && buffer[i] <= '9'; ++i, ++digits)
            generation = generation * 10 + (buffer[i] - '0');
        if (digits > 0 && digits < 6 && generation <= 65535) m_nCopiedGeneration = (WORD)generation;
    }
    // A header over several lines has no blank: its number is the digits
    // before the first line break.
    int digits = 0;
    while (digits < (int)n && IsDigit(buffer[digits])) ++digits;
    const bool lines = digits > 0 && digits < (int)n && IsWhite(buffer[digits]) && buffer[digits] != ' ' &&
                       buffer[digits] != 0;
    // The number is the text before the first blank (the object's text
    // ends at its first NUL); only those bytes are converted.
    const UINT own = (isPages || isPage) && m_nOwnLength != 0 && m_nOwnLength < n ? m_nOwnLength : n;
    const int textLength = (int)strnlen(reinterpret_cast<const char*>(buffer), own);
    if (lines) {
        numberText = AnsiText(buffer, digits);
    } else {
        const BYTE* blank = static_cast<const BYTE*>(memchr(buffer, ' ', (size_t)textLength));
        if (blank != nullptr && blank > buffer) numberText = AnsiText(buffer, (int)(blank - buffer));
    }
    if (!(isPages || isPage)) return;
    const int value = ParentValueStart(buffer, textLength);
    if (value >= 0) {
        parentNumber = (DWORD)ParseLong(buffer + value, textLength - value);
    } else {
        // "/Parent" and its number on lines of their own.
        parentNumber = 0;
        const int at = FindBytes(buffer, (int)own, "/Parent", 7);
        const int i = at < 0 ? (int)own : SkipWhite(buffer, (int)own, at + 7);
        if (i < (int)own && IsDigit(buffer[i])) parentNumber = (DWORD)ParseLong(buffer + i, (int)own - i);
    }
}

CString CBrevantPdfParser::CopyObject(DWORD start, DWORD length, BOOL isPages, BOOL isPage,
                                      DWORD& newOffset, DWORD& parentNumber) {
    CString numberText;
    m_nCopiedGeneration = 0;
    if (start >= m_nSourceLength || (ULONGLONG)start + length > m_nSourceLength) return numberText;

    bool first = true;
    DWORD pos;
    UINT count;
    for (DWORD b = 0; BlockOf(start, length, b, pos, count); ++b) {
        // A part shorter than a block is copied from the block kept in
        // memory.
        UINT n = 0;
        const BYTE* buffer = count < kBlockSize ? CachedSource(pos, count, n) : Buffer();
        if (count >= kBlockSize) n = ReadSource(pos, Buffer(), count);
        if (first) {
            first = false;
            newOffset = TargetPosition();
            ReadObjectHead(buffer, n, isPages, isPage, numberText, parentNumber);
            if (isPages) return numberText;
        }
        if (count < kBlockSize)
            WriteSourceBytes(buffer, n);
        else
            WriteBytes(buffer, n);
        if (m_bTargetTooLong) break;
    }
    WriteBytes("\n", 1);
    return numberText;
}

void CBrevantPdfParser::CopySource(DWORD from, DWORD to) {
    BYTE* buffer = Buffer();
    while (from < to && !m_bTargetTooLong) {
        const UINT want = to - from < kBlockSize ? to - from : kBlockSize;
        const UINT n = ReadSource(from, buffer, want);
        if (n == 0) break;
        WriteBytes(buffer, n);
        from += n;
    }
}

CString CBrevantPdfParser::CopyMendedObject(const ObjectExtent& x, BOOL isPages, BOOL isPage, DWORD& newOffset,
                                            DWORD& parentNumber) {
    CString numberText;
    m_nCopiedGeneration = 0;
    BYTE* buffer = Buffer();
    const DWORD headEnd = x.stream ? x.dataStart : x.end;
    const UINT n = ReadSource(x.start, buffer, headEnd - x.start < kBlockSize ? headEnd - x.start : kBlockSize);
    newOffset = TargetPosition();
    ReadObjectHead(buffer, n, isPages, isPage, numberText, parentNumber);
    if (isPages) return numberText;

    if (!x.stream && x.rewrite) {
        WriteRewrittenValue(x, -1);
        WriteBytes("\nendobj\n", 8);
        return numberText;
    }
    if (!x.stream) {
        // The object's own bytes, without the white space (or the zeros of
        // a lost block) at their end, and the "endobj" it lacked.
        DWORD to = x.end;
        BYTE tail[256];
        for (bool more = true; more && to > x.start;) {
            const UINT want = to - x.start < sizeof tail ? to - x.start : (UINT)sizeof tail;
            const UINT got = ReadSource(to - want, tail, want);
            if (got != want) break;
            UINT i = got;
            while (i > 0 && IsWhite(tail[i - 1])) --i;
            more = i == 0;
            to -= got - i;
        }
        CopySource(x.start, to);
        WriteBytes("\nendobj\n", 8);
        return numberText;
    }

    // Deflated data cut short is written as what inflates of it.
    std::string deflated;
    if (x.redeflated) deflated.swap(m_redeflated);
    if (x.flate && (x.redeflated || DeflateWhatInflates(x, deflated))) {
        WriteRewrittenValue(x, (long long)deflated.size());
        WriteBytes("\nstream\r\n", 9);
        WriteBytes(deflated.data(), (UINT)deflated.size());
        WriteBytes("\nendstream\nendobj\n", 18);
        return numberText;
    }

    // Unfiltered data cut inside a token end at the last whole one.
    DWORD wholeEnd = x.dataEnd;
    if (x.plain && EndAtLastWholeToken(x, wholeEnd)) {
        WriteRewrittenValue(x, (long long)(wholeEnd - x.dataStart));
        WriteBytes("\nstream\r\n", 9);
        CopySource(x.dataStart, wholeEnd);
        WriteBytes("\nendstream\nendobj\n", 18);
        return numberText;
    }

    // The dictionary, its "/Length" the length of the data copied.
    char value[32];
    const int valueLength = snprintf(value, sizeof value, "%lu", (unsigned long)(x.dataEnd - x.dataStart));
    if (x.rewrite) {
        // The dictionary well-formed, "stream" and CR LF.
        WriteRewrittenValue(x, (long long)(x.dataEnd - x.dataStart));
        WriteBytes("\nstream\r\n", 9);
    } else if (x.lengthRight) {
        CopySource(x.start, x.dataStart);
    } else if (x.lengthAt >= 0) {
        CopySource(x.start, x.start + (DWORD)x.lengthAt);
        WriteBytes(value, (UINT)valueLength);
        CopySource(x.start + (DWORD)x.lengthEnd, x.dataStart);
    } else {
        const int open = FindBytes(buffer, (int)n, "<<", 2);
        if (open >= 0) {
            const DWORD at = x.start + (DWORD)open + 2;
            CopySource(x.start, at);
            WriteBytes("/Length ", 8);
            WriteBytes(value, (UINT)valueLength);
            WriteBytes(" ", 1);
            CopySource(at, x.dataStart);
        } else {
            CopySource(x.start, x.dataStart);
        }
    }
    CopySource(x.dataStart, x.dataEnd);
    if (x.hasEndstream && x.hasEndobj) {
        CopySource(x.dataEnd, x.end);
    } else if (x.hasEndstream) {
        CopySource(x.dataEnd, x.endstream + 9);
        WriteBytes("\nendobj", 7);
    } else {
        WriteBytes("\nendstream\nendobj", 17);
    }
    WriteBytes("\n", 1);
    return numberText;
}

int CBrevantPdfParser::InflateSource(DWORD from, DWORD to, std::string& decoded, DWORD& stoppedAt, size_t* given) {
    // Held in memory: what the data give, up to 64 MiB; only counted when
    // the caller asks for the count instead.
    const size_t kLimit = (size_t)64 << 20;
    size_t count = 0;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return kInflateBroken;
    std::vector<BYTE> in(kBlockSize), chunk(kBlockSize);
    int status = Z_OK;
    DWORD pos = from;
    stoppedAt = from;
    while (pos < to && status == Z_OK) {
        const UINT want = to - pos < kBlockSize ? to - pos : kBlockSize;
        const UINT n = ReadStreamData(pos, in.data(), want);
        if (n == 0) break;
        pos += n;
        z.next_in = in.data();
        z.avail_in = n;
        while (z.avail_in > 0 && status == Z_OK) {
            z.next_out = chunk.data();
            z.avail_out = (uInt)chunk.size();
            status = inflate(&z, Z_NO_FLUSH);
            count += chunk.size() - z.avail_out;
            if (given == nullptr) decoded.append((const char*)chunk.data(), chunk.size() - z.avail_out);
            if (status == Z_BUF_ERROR) status = Z_OK;
            if (count > kLimit) status = Z_MEM_ERROR;
        }
        stoppedAt = pos - z.avail_in;
    }
    inflateEnd(&z);
    if (given != nullptr) *given = count;
    if (status == Z_STREAM_END) return kInflateComplete;
    // Cut short: every byte taken without an error, and more wanted.
    if (status == Z_OK && pos == to) return kInflateCut;
    return kInflateBroken;
}

namespace {
long long LastWholeTokenEnd(const BYTE* p, size_t n, bool* tokenCut = nullptr);
}  // namespace

UINT CBrevantPdfParser::ReadStreamData(DWORD pos, BYTE* buffer, UINT count) {
    if (m_openedData == nullptr) return ReadSource(pos, buffer, count);
    // Decrypted data stand in the source's place from their start.
    if (pos < m_nOpenedBase || pos - m_nOpenedBase >= m_openedData->size()) return 0;
    const size_t at = pos - m_nOpenedBase;
    const UINT n = (UINT)std::min<size_t>(count, m_openedData->size() - at);
    memcpy(buffer, m_openedData->data() + at, n);
    return n;
}

bool CBrevantPdfParser::DeflateWhatInflates(const ObjectExtent& x, std::string& out) {
    // An encrypted file's data are read decrypted, when the key is known.
    if (m_nEncryptPos != 0) return DeflateEncryptedWhatInflates(x, out);
    return DeflateDataWhatInflates(x, out);
}

bool CBrevantPdfParser::DeflateDataWhatInflates(const ObjectExtent& x, std::string& out) {
    if (x.dataEnd <= x.dataStart || x.dataEnd - x.dataStart > ((DWORD)64 << 20)) return false;
    std::string decoded;
    DWORD stoppedAt = 0;
    // Only the text of contents is held to be looked at; other data are
    // first inflated for their end alone.
    size_t given = 0;
    int result = InflateSource(x.dataStart, x.dataEnd, decoded, stoppedAt, x.content ? nullptr : &given);
    // Data that inflate to their end are whole: their text may go on in
    // the page's next stream ("(Pot" and "ato) Tj"), so nothing is cut.
    if (result == kInflateComplete) return false;
    if (!x.content) result = InflateSource(x.dataStart, x.dataEnd, decoded, stoppedAt);
    // A block of zeros (a lost disk block) or of text (bytes of another
    // file) cuts the data: what stands before it is the data, cut short
    // there. Inflated, those bytes would give bytes of no meaning.
    const DWORD reached = result == kInflateBroken ? stoppedAt : x.dataEnd;
    const DWORD zeros = FindZeroRun(x.dataStart, reached);
    const DWORD text = FindTextRun(x.dataStart, x.dataEnd);
    const DWORD cut = zeros != 0 && (text == 0 || zeros < text) ? zeros : text;
    if (cut != 0) {
        std::string before;
        if (InflateSource(x.dataStart, cut, before, stoppedAt) == kInflateCut) decoded.swap(before);
    }
    // Cut short, or broken after what inflated: that is written. Data that
    // give nothing (another filter, bytes before the deflated data) are
    // copied as they are. Contents end at their last whole token.
    if (decoded.empty()) return false;
    if (x.content) {
        const long long whole = LastWholeTokenEnd((const BYTE*)decoded.data(), decoded.size());
        if (whole >= 0 && MayEndAtLastWholeToken(x)) decoded.resize((size_t)whole);
        return DeflateAgain(decoded, out, true);
    }
    return DeflateAgain(decoded, out);
}

bool CBrevantPdfParser::DeflateAgain(const std::string& decoded, std::string& out, bool evenEmpty) {
    // Data that give nothing are copied as they are, unless contents were
    // cut to nothing.
    if (decoded.empty() && !evenEmpty) return false;
    uLongf size = compressBound((uLong)decoded.size());
    out.resize(size);
    if (compress2((Bytef*)&out[0], &size, (const Bytef*)decoded.data(), (uLong)decoded.size(), Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    out.resize(size);
    return true;
}

namespace {

bool IsContentWhite(BYTE c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
bool IsContentDelimiter(BYTE c) { return strchr("()<>[]{}/%", c) != nullptr && c != 0; }

// The end of the last token of the text that stands whole at the outer
// level (no array, dictionary, string or inline image left open), or -1
// when every token is whole.
long long LastWholeTokenEnd(const BYTE* p, size_t n, bool* tokenCut) {
    // Whether the text ends inside a token rather than in an open array or
    // dictionary.
    bool scratch = false;
    bool& cut = tokenCut != nullptr ? *tokenCut : scratch;
    cut = false;
    size_t i = 0, whole = 0, inlineStart = 0;
    int depth = 0;
    bool inlineOpen = false;
    while (i < n) {
        const BYTE c = p[i];
        if (IsContentWhite(c)) {
            ++i;
            continue;
        }
        const size_t start = i;
        if (c == '%') {
            while (i < n && p[i] != '\r' && p[i] != '\n') ++i;
        } else if (c == '(') {
            int open = 1;
            for (++i; i < n && open > 0; ++i) {
                if (p[i] == '\\') ++i;
                else if (p[i] == '(') ++open;
                else if (p[i] == ')') --open;
            }
            if (open > 0 || i > n) {
                cut = true;
                return (long long)whole;
            }
        } else if (c == '<' && i + 1 < n && p[i + 1] == '<') {
            i += 2;
            ++depth;
        } else if (c == '>' && i + 1 < n && p[i + 1] == '>') {
            i += 2;
            if (depth > 0) --depth;
        } else if (c == '<') {
            while (i < n && p[i] != '>') ++i;
            if (i == n) {
                cut = true;
                return (long long)whole;
            }
            ++i;
        } else if (c == '[' || c == '{') {
            ++i;
            ++depth;
        } else if (c == ']' || c == '}') {
            ++i;
            if (depth > 0) --depth;
        } else {
            if (c == '/') ++i;
            while (i < n && !IsContentWhite(p[i]) && !IsContentDelimiter(p[i])) ++i;
            if (i == start) ++i;  // a lone ")" or ">"
            const size_t length = i - start;
            if (length == 2 && memcmp(p + start, "BI", 2) == 0) {
                inlineOpen = true;
                inlineStart = whole;
            } else if (length == 2 && memcmp(p + start, "ID", 2) == 0 && inlineOpen) {
                // The image's bytes run to "EI" between white space.
                size_t e = i + 1;
                while (e + 2 < n && !(IsContentWhite(p[e]) && p[e + 1] == 'E' && p[e + 2] == 'I' &&
                                      (e + 3 == n || IsContentWhite(p[e + 3]) || IsContentDelimiter(p[e + 3]))))
                    ++e;
                if (e + 2 >= n) {
                    cut = true;
                    return (long long)inlineStart;
                }
                i = e + 3;
                inlineOpen = false;
            }
        }
        if (depth == 0 && !inlineOpen) whole = i;
    }
    if (inlineOpen) cut = true;
    if (depth > 0 || inlineOpen) return (long long)(inlineOpen ? inlineStart : whole);
    return -1;
}

}  // namespace

bool CBrevantPdfParser::EndAtLastWholeToken(const ObjectExtent& x, DWORD& dataEnd) {
    // Only data cut off: without their "endstream" (they run to the next
    // object or the end of the file), or with a block of zeros in them.
    if (x.hasEndstream && FindZeroRun(x.dataStart, x.dataEnd) == 0) return false;
    if (x.dataEnd <= x.dataStart || x.dataEnd - x.dataStart > ((DWORD)16 << 20)) return false;
    std::vector<BYTE> bytes(x.dataEnd - x.dataStart);
    if (ReadSource(x.dataStart, bytes.data(), (UINT)bytes.size()) != bytes.size()) return false;
    const long long whole = LastWholeTokenEnd(bytes.data(), bytes.size());
    // Every token whole, or none: the bytes are copied as they are.
    if (whole <= 0 || !MayEndAtLastWholeToken(x)) return false;
    dataEnd = x.dataStart + (DWORD)whole;
    return true;
}

DWORD CBrevantPdfParser::FindZeroRun(DWORD from, DWORD to) {
    // The first run of at least kZeroRun zero bytes after the data's first
    // byte that starts before to; 0 when there is none.
    const UINT kZeroRun = 64;
    std::vector<BYTE> bytes(kBlockSize);
    DWORD runStart = 0;
    UINT run = 0;
    const DWORD last = to;
    to = (ULONGLONG)to + kZeroRun > m_nSourceLength ? m_nSourceLength : to + kZeroRun;
    for (DWORD pos = from; pos < to;) {
        const UINT want = to - pos < kBlockSize ? to - pos : kBlockSize;
        const UINT n = ReadStreamData(pos, bytes.data(), want);
        if (n == 0) break;
        for (UINT i = 0; i < n && (run > 0 || pos + i < last); ++i) {
            if (bytes[i] != 0) {
                run = 0;
                continue;
            }
            if (run++ == 0) runStart = pos + i;
            if (run == kZeroRun && runStart > from) return runStart;
        }
        pos += n;
    }
    return 0;
}

DWORD CBrevantPdfParser::FindTextRun(DWORD from, DWORD to) {
    // The first run of at least kTextRun bytes of text (printable, or white
    // space but NUL) after the data's first byte and before to (the syntax
    // after the data is text too); 0 when there is none. Deflated data hold
    // no such run but in blocks stored as they are.
    const UINT kTextRun = 64;
    std::vector<BYTE> bytes(kBlockSize);
    DWORD runStart = 0;
    UINT run = 0;
    for (DWORD pos = from; pos < to;) {
        const UINT want = to - pos < kBlockSize ? to - pos : kBlockSize;
        const UINT n = ReadStreamData(pos, bytes.data(), want);
        if (n == 0) break;
        for (UINT i = 0; i < n; ++i) {
            const BYTE c = bytes[i];
            if (!((c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r' || c == '\f')) {
                run = 0;
                continue;
            }
            if (run++ == 0) runStart = pos + i;
            if (run == kTextRun && runStart > from) return runStart;
        }
        pos += n;
    }
    return 0;
}

void CBrevantPdfParser::WriteRewrittenValue(const ObjectExtent& x, long long length) {
    CopySource(x.start, x.valueStart);
    WriteBytes("\n", 1);
    std::vector<BYTE> bytes(x.valueEnd - x.valueStart);
    const UINT n = ReadSource(x.valueStart, bytes.data(), (UINT)bytes.size());
    MendChanges changes;
    changes.length = length;
    changes.typePage = x.addPageType;
    changes.dropContents = x.dropContents;
    const std::string value = MendObjectValue(bytes.data(), (int)n, changes);
    WriteBytes(value.data(), (UINT)value.size());
}

CString CBrevantPdfParser::ReadObjectNumberText(const CString& text) {
    const int blank = text.Find(_T(' '));
    if (blank <= 0) return CString();
    return text.Left(blank);
}

CString CBrevantPdfParser::ReadParentNumberText(const CString& text) {
    const int value = ParentValueStart(text.GetString(), text.GetLength());
    return value < 0 ? CString() : text.Mid(value);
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
        if (b == 0) NoteNodeCount(number, ValueInt(buffer, (int)n, "/Count"));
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
