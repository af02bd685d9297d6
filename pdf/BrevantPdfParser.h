// The PDF rebuilding engine: one object carries one repair run, which finds
// objects by matching bytes and writes a new page tree, catalog,
// cross-reference table and trailer.
#pragma once

#include "core/core.h"
#include "core/collections.h"
#include "core/cstring.h"
#include "core/file.h"
#include "pdf/DWordList.h"
#include "pdf/NumberMap.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <sys/uio.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CRuzaGridItem;
namespace BrevantPdf {
struct NumberSeq;
class StreamBytes;
}

// Called throughout the run with the caller's user value and 0; a non-zero
// result asks the run to stop.
typedef BOOLEAN (*RepairCallback)(LPVOID user, int value);


// Four parallel lists, one entry per page or page-tree node.
class CPageNodeLists {
public:
    CPageNodeLists();
    ~CPageNodeLists();

    INT_PTR GetCount() const { return m_listNumber.GetCount(); }
    void Add(DWORD number, DWORD start, DWORD end, DWORD parent);

    CDWordList m_listNumber;
    CDWordList m_listStart;
    CDWordList m_listEnd;
    CDWordList m_listParent;
};

class CBrevantPdfParser {
public:
    CBrevantPdfParser();
    virtual ~CBrevantPdfParser();

    CBrevantPdfParser(const CBrevantPdfParser&) = delete;
    CBrevantPdfParser& operator=(const CBrevantPdfParser&) = delete;

    // Object numbers above this are outside what a PDF file may hold; such
    // numbers are not entered in the table nor used in the page tree.
    static const DWORD kMaxObjectNumber = 8388607;
    // Sources of this size or more are refused.
    static const ULONGLONG kMaxSourceLength = 0x80000000ull;
    static const UINT kBlockSize = 65536;

    // Header and text output.
    void WriteHeader();
    void WriteText(CString text);

    // Step 1.
    void ScanKeywords();

    // Step 2.
    BOOL CollectObjects();
    CString CopyObject(DWORD start, DWORD length, BOOL isPages, BOOL isPage, DWORD& newOffset,
                       DWORD& parentNumber);
    static CString ReadObjectNumberText(const CString& text);
    static CString ReadParentNumberText(const CString& text);
    BOOL ReadPagesNodeKids(DWORD start, DWORD length, DWORD number);
    static BOOL HasNoParentKeyword(const BYTE* bytes, int n);
    void ReadKidsArray(DWORD kidsPos, DWORD length, DWORD number);
    void SetXrefOffset(DWORD number, DWORD offset);
    void SetInnerNode(DWORD number, DWORD end, DWORD start, DWORD parent);

    // Step 3.
    void RebuildPageTree();
    DWORD SortAndGetMaxObjectNumber();
    BOOL FindParent(DWORD& number);
    BOOL KidsFromKidsArrays(DWORD parent, CDWordList& kids);
    void KidsFromParentLinks(DWORD parent, CDWordList& kids);
    int CountLeafPages(const CDWordList& list);
    void CollectTopNodes(CDWordList& top);
    void OrderTopNodes(CDWordList& top);
    void WritePagesNode(const CDWordList& first, const CDWordList& kids, DWORD number, BOOL isRoot,
                        int count);
    void WriteCatalog(DWORD rootNumber);
    static BOOL FindCatalogPagesEntry(const BYTE* bytes, int n, int& afterObj, int& pagesPos,
                                      int& refEnd);
    static CString FormatLong(long value);

    // Step 4.
    void WriteXref();
    // The strings of the "/ID" entry the bytes begin with (two at most);
    // true when it is an array of exactly two strings.
    static bool ReadIdStrings(const BYTE* bytes, int n, std::vector<std::string>& strings);
    void WriteTrailer();
    static CString FormatXrefEntry(DWORD offset);
    // The entry of an object of the given generation.
    static CString FormatXrefEntry(DWORD offset, WORD generation);
    // Appends the bytes of FormatXrefEntry(offset, generation).
    static void AppendXrefEntry(std::string& out, DWORD offset, WORD generation);
    void SortXrefMap();

    // Members, in the order of the run's record.
    CStdioFile m_fileSource;
    CStdioFile m_fileTarget;
    DWORD m_nSourceLength;
    DWORD m_nEncryptPos;
    DWORD m_nIdPos;
    DWORD m_nCatalogKeyPos;
    CString m_strCatalogNumber;
    int m_nCatalogNumber;
    DWORD m_nCatalogStart;
    DWORD m_nCatalogLength;
    DWORD m_nXrefPos;
    int m_nTrailerSize;
    CDWordList m_listObjPos;
    CDWordList m_listEndobjEnd;
    CDWordList m_listPagePos;
    CDWordList m_listPagesPos;
    // Positions of "endstream" (its first byte) and of every "/Catalog".
    CDWordList m_listEndstreamPos;
    CDWordList m_listCatalogPos;
    CDWordList m_listXrefOffset;
    CDWordList m_listXrefNumber;
    CDWordList m_listKidsParent;
    CDWordList m_listKidsChild;
    CRuzaGridItem* m_pStatusItem;
    CRuzaGridItem* m_pProgressItem;
    RepairCallback m_pfnCallback;
    LPVOID m_pCallbackUser;
    // The caller's own work folder, ending with a backslash: the run writes
    // its work file there (or, on another file system than the target's,
    // beside the target with a note of it there), so that what a killed run
    // leaves is found through the folder (RemoveRepairLeftovers). Empty: the
    // work file goes beside the target, unnoted.
    CString m_strWorkFolder;
    CPageNodeLists m_leafPages;
    CPageNodeLists m_innerNodes;
    int m_nNewRootNumber;

    // Helpers of the run. A stop request is remembered: once the callback
    // has asked for it, every later check answers it without a call.
    BOOL StopRequested();
    void ShowStatus(LPCTSTR text);
    void ReportProgress(int percent, int& lastWritten);
    BOOL m_bStopped;
    // Positions are 32-bit and offsets are written as signed numbers: the
    // target may not reach this length. A run whose target would is refused.
    ULONGLONG m_nMaxTargetLength;
    BOOL m_bTargetTooLong;
    // Writes what the target's buffer holds.
    void FlushTarget();
    // Set while a run writes the target: writes are then gathered into 64 KB
    // blocks; otherwise each write reaches the file at once.
    BOOL m_bBuffered;

private:
    friend BOOL RepairFile(CRuzaGridItem*, CBrevantPdfParser*, CString, CString, CRuzaGridItem*, CString&);

    // Lookups kept beside the lists so that every search is a bisection or a
    // hash probe; the lists stay what the run's record describes. Each
    // lookup remembers the versions of the lists it was built from and is
    // built again when they changed behind its back.
    struct InnerNodeSlot {
        POSITION start, end, parent;
    };
    // The pairs of one node: they follow each other in the pair lists,
    // unless the lists were filled otherwise (scattered).
    struct KidsRun {
        POSITION parent, child;
        DWORD count;
        bool scattered;
    };
    struct TreeIndex;
    struct ObjectStream;
    // The versions of the lists a lookup was built from.
    struct Stamp {
        DWORD versions[6] = {0, 0, 0, 0, 0, 0};
        bool valid = false;
        bool operator==(const Stamp& o) const {
            return valid && o.valid && memcmp(versions, o.versions, sizeof versions) == 0;
        }
    };
    static Stamp StampOf(std::initializer_list<const CDWordList*> lists);

    // Step 2: where an object lies in the source.
    struct ObjectExtent {
        DWORD start = 0;     // first byte
        DWORD classEnd = 0;  // end of the bytes that say what it is
        DWORD end = 0;       // just past its "endobj", else past its own bytes
        bool hasEndobj = false;
        bool stream = false;
        DWORD dictionaryEnd = 0;  // "stream", from start
        DWORD dataStart = 0, dataEnd = 0;
        bool hasEndstream = false;
        DWORD endstream = 0;      // position of "endstream"
        bool lengthDirect = false, lengthRight = false;
        DWORD lengthValue = 0;
        DWORD lengthReference = 0;  // "/Length N G R": N
        int lengthAt = -1, lengthEnd = -1;  // the "/Length" value's bytes, from start
        bool loneCarriageReturn = false;    // "stream" followed by CR alone
        bool blanksAfterKeyword = false;    // "stream", blanks, line end
        // "stream" followed on its line by a comment or by the data.
        bool keywordLineJunk = false;
        // The value does not parse: it is written again well-formed from
        // its bytes [valueStart, valueEnd).
        bool rewrite = false;
        DWORD valueStart = 0, valueEnd = 0;
        bool flate = false;  // deflated, without parameters
        bool plain = false;  // a dictionary of "/Length" alone: unfiltered data
        bool addPageType = false;  // a page without "/Type" gets it
        bool dropContents = false;  // a page's "/Contents" that names no stream
        bool content = false;  // a dictionary of "/Length" and "/Filter" alone: contents
        bool redeflated = false;  // its data written again are in m_redeflated
    };
    std::string m_redeflated;
    // Contents cut short may end at their last whole token only where they
    // are the last stream of their page: the streams a page's contents
    // array names before its last, the number of the object being copied,
    // and the streams that were ended so (written again whole at the end of
    // step 2 when a page met later names them before its last).
    std::unordered_set<DWORD> m_notLastContents;
    DWORD m_nCurrentNumber = 0;
    bool m_bKeepWholeTokens = false;
    struct TrimmedStream {
        DWORD number, offset;
        ObjectExtent extent;
    };
    std::vector<TrimmedStream> m_tokenTrimmed;
    bool MayEndAtLastWholeToken(const ObjectExtent& x);
    void NoteContentsArray(const std::vector<DWORD>& streams);
    void KeepNotLastContentsWhole();
    // The data of a deflated stream that lost its end, when they were cut
    // short (by the end of the file or a block of zeros): what inflates,
    // deflated again. False when the data inflate whole, hold an error, or
    // belong to an encrypted file: they are copied as they are.
    bool DeflateWhatInflates(const ObjectExtent& x, std::string& out);
    bool DeflateDataWhatInflates(const ObjectExtent& x, std::string& out);
    // The same for an encrypted file's stream: decrypted with the key of
    // the empty user password, and what is written encrypted again.
    bool DeflateEncryptedWhatInflates(const ObjectExtent& x, std::string& out);
    // Reads a stream's data: from the source, or from its decrypted bytes
    // while they stand in for it.
    UINT ReadStreamData(DWORD pos, BYTE* buffer, UINT count);
    const std::string* m_openedData = nullptr;
    DWORD m_nOpenedBase = 0;
    // Inflates the source's bytes [from, to) into decoded: whether the data
    // ended, were cut short (every byte taken, more wanted) or hold an
    // error; stoppedAt is the position inflation reached.
    enum { kInflateComplete, kInflateCut, kInflateBroken };
    int InflateSource(DWORD from, DWORD to, std::string& decoded, DWORD& stoppedAt, size_t* given = nullptr);
    DWORD FindZeroRun(DWORD from, DWORD to);
    DWORD FindTextRun(DWORD from, DWORD to);
    bool EndAtLastWholeToken(const ObjectExtent& x, DWORD& dataEnd);
    static bool DeflateAgain(const std::string& decoded, std::string& out, bool evenEmpty = false);
    // Writes the object's number, generation and "obj" as the source has
    // them, then its value written again well-formed.
    void WriteRewrittenValue(const ObjectExtent& x, long long length);
    static const UINT kHeadSize = 4096;
    // Values up to this long are read as the format's syntax.
    static const DWORD kMaxValueRead = 16u << 20;
    bool ReadHeader(DWORD marker, DWORD& objectStart);
    bool ObjectFollows(DWORD marker);
    bool ReadReferredLength(POSITION from, DWORD after, DWORD number, DWORD& length);
    bool IsWhiteRange(DWORD from, DWORD to);
    // Source bytes from the head of the object being collected when it
    // holds them (no copy), else read into the scratch buffer.
    const BYTE* SourceBytes(DWORD pos, UINT count, BYTE* scratch, UINT& n);
    std::vector<BYTE> m_head;
    DWORD m_nHeadStart = 0;
    UINT m_nHeadLength = 0;
    DWORD TrimLineEnd(DWORD from, DWORD to);
    bool FindStreamData(DWORD start, DWORD bound, ObjectExtent& x);
    bool IsBalanced(DWORD start, DWORD end);
    static bool IsBalancedBytes(const BYTE* bytes, int n);
    DWORD ValueEnd(DWORD from, DWORD to);
    void ReadObjectHead(const BYTE* buffer, UINT n, BOOL isPages, BOOL isPage, CString& numberText,
                        DWORD& parentNumber);
    CString CopyMendedObject(const ObjectExtent& x, BOOL isPages, BOOL isPage, DWORD& newOffset,
                             DWORD& parentNumber);
    void CopySource(DWORD from, DWORD to);
    // Whether the definition that wins a number in the output is a page.
    void NoteWinner(DWORD number, bool isPage);
    bool PageWins(DWORD number) const;
    // Whether the definition that wins a number is a stream or an array,
    // which a page's "/Contents" may name.
    void NoteContentsWinner(DWORD number, bool streamOrArray);
    bool ContentsWins(DWORD number) const;
    std::vector<uint64_t> m_contentsWinners;
    // Pages whose "/Contents" named a number that was no stream or array
    // yet when they were written: (page, contents number).
    std::vector<std::pair<DWORD, DWORD>> m_contentsToCheck;
    // Writes again, without "/Contents", every page whose contents are no
    // stream or array in the output.
    void DropLostContents();
    // Leaf pages whose number another definition won are no pages.
    void DropSupersededPages();
    // Pages that no "/Kids" array names are left out of a page tree that is
    // whole: the catalog's root reaches only pages and nodes, once each,
    // and at least as many pages as its "/Count" says.
    void DropUnlistedPages();
    // Pages without "/Type" whose parent is no page-tree node are none.
    void DropUntypedPagesWithoutNode();
    std::vector<DWORD> m_untypedPages;
    bool PageTreeIsWhole();
    // The catalog's bytes (a block at most) into a block-sized buffer:
    // their count.
    int ReadCatalogBytes(BYTE* into);
    DWORD CatalogRootNumber();
    // What a page-tree node gives the pages below it ("/Resources",
    // "/MediaBox", "/CropBox", "/Rotate"), by node number, as written again
    // well-formed; the later definition wins. Only nodes that give any.
    static const int kInheritedKeys = 4;
    struct InheritedValues {
        std::string value[kInheritedKeys];
    };
    std::unordered_map<DWORD, InheritedValues> m_nodeInherited;
    void NoteNodeInherited(DWORD number, const BYTE* bytes, int n);
    // The node's entries as the written node carries them.
    std::string InheritedEntries(DWORD number) const;
    // For every page, per key, the node whose value it inherits in the
    // source (0: none): the chain of "/Parent" links, and where a link is
    // missing or names a page, the node whose "/Kids" array lists it.
    std::unordered_map<DWORD, std::array<DWORD, kInheritedKeys>> SourceInheritance();
    // Writes again, with the values they inherit in the source, the pages
    // that the written tree would give other values.
    void KeepInheritedValues(const std::unordered_map<DWORD, std::array<DWORD, kInheritedKeys>>& source,
                             const std::unordered_map<DWORD, DWORD>& writtenParent);
    // Writes the page again after what is written, its dictionary changed
    // (its "/Contents" dropped, entries added where it lacks them), and
    // enters the new copy in the table; false when it cannot be read back.
    bool RewriteWrittenPage(DWORD page, bool dropContents,
                            const std::vector<std::pair<std::string, std::string>>& add);
    // Numbers in use that step 3 may not give a new object: the number of
    // every header met (copied or not) and the numbers copied objects refer
    // to; those at or below the largest number copied, which every new
    // number exceeds, are dropped as they go.
    DWORD m_nLargestCopied = 0;
    std::vector<DWORD> m_references;
    size_t m_nReferencesKept = 0;
    void NoteHeaderNumber(LONG number);
    void NoteCopiedNumber(DWORD number);
    void PruneReferences(bool final);
    // The first number above the given one that no copied object refers to.
    DWORD NextFreshNumber(DWORD after) const;
    // Where an object without its "endobj" ends at the latest: the first
    // "xref", "trailer" or "startxref" at a line's start in [from, to), or to.
    DWORD EndBeforeTable(DWORD from, DWORD to);
    void NoteNodeCount(DWORD number, LONG count);
    // "/Count" of every node read, plus one.
    BrevantPdf::NumberIndex m_nodeCounts;
    std::vector<uint64_t> m_pageWinners;
    BOOL m_bWinnersKnown = FALSE;

    UINT ReadSource(DWORD pos, BYTE* buffer, UINT count);
    // Reads from the file itself, without the blocks kept in memory.
    UINT ReadSourceAt(DWORD pos, BYTE* buffer, UINT count);
    const BYTE* CachedSource(DWORD pos, UINT count, UINT& n);
    // Calls the callback at each of the first count positions of a block
    // and records the keywords that begin at those examined before any
    // stop: the number examined.
    int ExaminePositions(const BYTE* buffer, int count, DWORD blockStart);
    void MatchAt(const BYTE* bytes, DWORD pos);
    void WriteBytes(const void* data, UINT count);
    // Writes bytes that lie in a source block without copying them: the
    // block is written out before it is read again.
    void WriteSourceBytes(const BYTE* bytes, UINT count);
    // Adds a piece to the target's next write; copy: into the target's own
    // block (the caller's memory may change), else by reference.
    void QueueTargetBytes(const BYTE* bytes, UINT count, bool copy);
    // Whether the target's next write holds bytes of the given block.
    bool PendingRefersTo(const std::vector<BYTE>& bytes) const;
    // Forgets what the target's buffer holds, unwritten.
    void DropPendingTarget();
    DWORD TargetPosition();
    BYTE* Buffer();
    void BuildTreeIndex();
    void ReleaseStepTwoLookups();
    TreeIndex& Tree();
    Stamp TreeStamp() const;
    void SyncXrefIndex();
    // Sorts a map of distinct numbers without copying it; false when the
    // map is not one.
    bool SortXrefMapInPlace();
    void SyncInnerIndex();
    void SyncKidsIndex();
    void ReplaceKids(DWORD number, const std::vector<DWORD>& kids);
    bool KidsFromKidsArrays(DWORD parent, BrevantPdf::NumberSeq& kids);
    void KidsFromParentLinks(DWORD parent, BrevantPdf::NumberSeq& kids);
    int CountLeafPages(const BrevantPdf::NumberSeq& list, DWORD bitmapBound = 0);
    void BuildKidsList(DWORD parent, BrevantPdf::NumberSeq& kids);
    void WritePagesNode(const std::vector<DWORD>& first, const std::vector<DWORD>& kids, DWORD number,
                        BOOL isRoot, int count);
    // Writes a node under the given parent (0: the root, which has none).
    void WritePagesNodeUnder(const std::vector<DWORD>& first, const std::vector<DWORD>& kids, DWORD number,
                             DWORD parent, int count);
    WORD GenerationOf(DWORD number) const;
    void SetGeneration(DWORD number, WORD generation);
    // Object streams: the kind of a stream object, and its objects filed
    // and written as plain ones.
    int PeekStreamKind(DWORD start, DWORD length, ObjectStream& stream);
    bool ExpandObjectStream(DWORD start, DWORD end, const ObjectStream& stream);
    bool ExpandLargeObjectStream(BrevantPdf::StreamBytes& bytes, DWORD start, DWORD end, const ObjectStream& stream);
    DWORD PlainDataEnd(DWORD dataStart, DWORD end);
    void FileStreamObject(DWORD number, const BYTE* bytes, size_t n, DWORD start, DWORD end);
    // An encrypted source: its handler, the file key of the empty user
    // password when it opens the file, and the "/ID" the key was made with.
    struct Decryption;
    std::shared_ptr<Decryption> m_decryption;
    Decryption& PrepareDecryption();
    // The decrypted data of an object stream of an encrypted source.
    bool DecryptStreamData(DWORD start, DWORD end, const ObjectStream& stream, std::string& out);
    // The value of the last definition of object N in the source (from
    // "obj" on, a block at most); empty when there is none.
    std::string SourceObjectValue(DWORD number);
    // The strings of an "/ID" value (a string, an array of strings, or a
    // reference to one), as the bytes they stand for.
    std::vector<std::string> IdValueStrings(const BYTE* bytes, int n, int depth = 0);
    // The catalog's bytes with their strings encrypted again for its new
    // number; false when there is nothing to do.
    bool ResealCatalog(const BYTE* bytes, int n, DWORD number, std::vector<BYTE>& out);

    BrevantPdf::PositionIndex m_xrefIndex;
    Stamp m_xrefStamp;
    BrevantPdf::NumberMap<InnerNodeSlot> m_innerIndex;
    // Used instead while the four lists are aligned (as the run keeps them).
    BrevantPdf::PositionIndex m_innerPositions;
    bool m_bInnerAligned = false;
    Stamp m_innerStamp;
    BrevantPdf::NumberMap<KidsRun> m_kidsIndex;
    Stamp m_kidsStamp;
    TreeIndex* m_pTree;
    Stamp m_treeStamp;
    // Generations by object number, plus one (the later definition wins);
    // numbers not in it have generation 0, and enter it only with another.
    BrevantPdf::NumberIndex m_generations;
    // The generation read by the last CopyObject.
    WORD m_nCopiedGeneration;
    // Bytes of the object being copied that are its own (0: all): an object
    // without its own "endobj" runs on into the next.
    DWORD m_nOwnLength;
    // The catalog's object when it came from an object stream (the source
    // does not hold its bytes).
    std::string m_catalogText;
    ULONGLONG m_nTargetPos;
    // The node that collects pages and nodes without a usable parent; 0 while
    // there is none.
    DWORD m_nOrphanNode;
    // Kids above this number name nothing that step 3 writes.
    DWORD m_nPairLimit;
    std::vector<BYTE> m_buffer;
    // The source is read through two blocks kept in memory (the one used
    // last stays when the other is read again; step 1 reads through the
    // first one's memory) and the target is written in gathered pieces of
    // up to a block, so that the file sees large pieces at a time.
    struct SourceBlock {
        std::vector<BYTE> bytes;
        DWORD start = 0;
        UINT length = 0;
        unsigned lastUse = 0;
    };
    static const UINT kSourceBlockSize = kBlockSize + kBlockSize / 2;
    static const UINT kSourceBackStep = kBlockSize / 4;
    // Pieces of a source block shorter than this are copied into the
    // target's block rather than written from where they lie.
    static const UINT kSmallPiece = 256;
    SourceBlock m_sourceBlocks[2];
    unsigned m_nSourceUses = 0;
    void ForgetSourceBlocks();
    // The target's next write: pieces in order, each either in m_pending
    // (bytes copied, never more than a block, so the memory never moves)
    // or in a source block.
    std::vector<BYTE> m_pending;
    // In the form the file's gathered write takes (nothing is written
    // through the pointers).
    std::vector<struct iovec> m_pendingPieces;
    UINT m_nPendingBytes = 0;
    bool m_bPendingInSource = false;
};

// Runs the repair of one file on the given parser object.
BOOL RepairFile(CRuzaGridItem* statusItem, CBrevantPdfParser* parser, CString sourcePath,
                CString targetPath, CRuzaGridItem* progressItem, CString& errorText);

// Removes what a killed run left outside the work folder it was given (a
// work file beside its target, an empty target), as the run's notes in that
// folder name them; the notes go too. Answers how many files were removed.
int RemoveRepairLeftovers(const CString& workFolder);
// Notes in the work folder a folder made for a file, which a killed run's
// next start removes while it is empty; the note's path (empty when the
// note could not be written), for DropRepairNote once the file is settled.
CString NoteRepairFolder(const CString& workFolder, const CString& folder);
void DropRepairNote(const CString& note);
