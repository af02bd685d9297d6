// Step 1: which keyword positions the scan records.
#include "PdfTestSupport.h"

#include "core/fs.h"

#include <fcntl.h>

using namespace PdfTest;

namespace {

// Runs the parser's keyword scan over small made-up sources and checks the positions it records,
// how often it calls back, and how it ends on a stop or a read error. Most tests write a string
// into the temporary folder through OpenParser, call ScanKeywords and compare the parser's lists
// with offsets worked out from that string. Scan does this in one step for tests that need no
// stop; the others set up the parser themselves. The callback and its user pointer have to be in
// place before ScanKeywords starts, because the call counts include the first call.
class ScanTest : public TempDir {
protected:
    struct Result {
        // "obj" holds the position of the space before the word, "endobj" the position just past
        // it, and "page" and "pages" that of the slash.
        std::vector<DWORD> obj, endobj, page, pages;
        DWORD catalog, encrypt, id;
        long calls;
    };
    Result Scan(const std::string& source) {
        OpenParser open(m_dir, source);
        StopAfter count;
        open.parser.m_pfnCallback = &StopAfter::Callback;
        open.parser.m_pCallbackUser = &count;
        open.parser.ScanKeywords();
        Result r;
        // Copied out because the parser is destroyed with "open" when Scan returns.
        r.obj = Values(open.parser.m_listObjPos);
        r.endobj = Values(open.parser.m_listEndobjEnd);
        r.page = Values(open.parser.m_listPagePos);
        r.pages = Values(open.parser.m_listPagesPos);
        r.catalog = open.parser.m_nCatalogKeyPos;
        r.encrypt = open.parser.m_nEncryptPos;
        r.id = open.parser.m_nIdPos;
        r.calls = count.calls;
        return r;
    }
};

// No keyword starts with a dot, so padding moves positions without adding matches.
std::string Padding(size_t n) { return std::string(n, '.'); }

}  // namespace

TEST_F(ScanTest, KeywordsAndTheirPositions) {
    const std::string s = "xx /Pages /Page /PageMode endobj 7 0 obj /Catalog /Catalog /Encrypt /Encrypt "
                          "/ID[ /ID  /IDx" + Padding(12);
    const Result r = Scan(s);
    EXPECT_EQ(r.pages, std::vector<DWORD>({3}));
    // "/PageMode" at 16 counts because it begins with "/Page"; "/Pages" at 3 goes to its own list
    // only.
    EXPECT_EQ(r.page, std::vector<DWORD>({10, 16}));
    EXPECT_EQ(r.endobj, std::vector<DWORD>({(DWORD)s.find("endobj") + 6}));
    EXPECT_EQ(r.obj, std::vector<DWORD>({(DWORD)s.find(" obj")}));
    // Of repeated keywords the first "/Catalog" is kept, but the last "/Encrypt".
    EXPECT_EQ(r.catalog, (DWORD)s.find("/Catalog"));
    EXPECT_EQ(r.encrypt, (DWORD)s.rfind("/Encrypt"));
    EXPECT_EQ(r.id, (DWORD)s.find("/ID  "));
}

TEST_F(ScanTest, EveryByteUpToTheEndIsExamined) {
    // A short source and a file that ends with "endobj" (a cut download):
    // the last keyword counts; one that does not fit does not match.
    EXPECT_EQ(Scan("endobj endob").endobj, std::vector<DWORD>({6}));
    // One call comes before the block, then one for each of the 12 positions, including those too
    // near the end to hold a keyword.
    EXPECT_EQ(Scan("endobj endob").calls, 1 + 12);
    EXPECT_EQ(Scan(Padding(20) + "endobj").endobj, std::vector<DWORD>({26}));
    EXPECT_EQ(Scan(Padding(20) + "/Catalog").catalog, 20u);
    // 0 means that no catalog was found.
    EXPECT_EQ(Scan(Padding(20) + "/Catalo").catalog, 0u);
    EXPECT_TRUE(Scan(Padding(20) + "endob").endobj.empty());
    EXPECT_EQ(Scan(Padding(20) + " obj").obj, std::vector<DWORD>({20}));
}

TEST_F(ScanTest, OneBlockOf65536Bytes) {
    // Positions 0 to 65535 are examined, in one block.
    std::string s = Padding(65536);
    s.replace(65523 - 6, 6, "endobj");
    // Fills bytes 65530 to 65535, so its recorded end, 65536, equals the source's length.
    s.replace(65530, 6, "endobj");
    const Result r = Scan(s);
    EXPECT_EQ(r.endobj, std::vector<DWORD>({65523, 65536}));
    EXPECT_EQ(r.calls, 1 + 65536);
}

TEST_F(ScanTest, KeywordsAcrossBlockBoundariesAreFoundOnce) {
    std::string s = Padding(200000);
    for (size_t at : {(size_t)65520, (size_t)65530, (size_t)131044, (size_t)131050})
        s.replace(at, 6, "endobj");
    s.replace(196565, 8, "/Catalog");
    const Result r = Scan(s);
    EXPECT_EQ(r.endobj, std::vector<DWORD>({65526, 65536, 131050, 131056}));
    EXPECT_EQ(r.catalog, 196565u);
    // Every position exactly once, plus one call per block.
    EXPECT_EQ(r.calls, 200000L + 4);
}

TEST_F(ScanTest, AStopEndsTheScan) {
    std::string s = Padding(200000);
    s.replace(100, 6, "endobj");
    s.replace(150000, 6, "endobj");
    OpenParser open(m_dir, s);
    StopAfter stop;
    stop.stopAt = 1000;
    open.parser.m_pfnCallback = &StopAfter::Callback;
    open.parser.m_pCallbackUser = &stop;
    open.parser.ScanKeywords();
    // What was found before the stop stays in the list; the keyword at 150000 is not reached.
    EXPECT_EQ(Values(open.parser.m_listEndobjEnd), std::vector<DWORD>({106}));
    EXPECT_EQ(stop.calls, 1000);
}

TEST_F(ScanTest, AStopExaminesExactlyThePositionsBeforeIt) {
    // A callback that asks to stop at position b: a keyword at b - 1 is
    // found, one at b is not, wherever b falls in the block (45 bytes: the
    // calls go sixteen at a time, then one at a time).
    auto pagesWhenStoppedAt = [&](size_t keyword, long position) {
        std::string s = Padding(45);
        // Near the end this lengthens the source: at 43 only two bytes are left to replace, so it
        // grows to 48 and the keyword is still whole.
        s.replace(keyword, 5, "/Page");
        OpenParser open(m_dir, s);
        StopAfter stop;
        // Call 2 belongs to position 0, so call 2 + b comes just before position b is examined.
        stop.stopAt = 2 + position;  // one call before the block
        open.parser.m_pfnCallback = &StopAfter::Callback;
        open.parser.m_pCallbackUser = &stop;
        open.parser.ScanKeywords();
        EXPECT_EQ(stop.calls, stop.stopAt);
        EXPECT_TRUE(open.parser.m_bStopped);
        return Values(open.parser.m_listPagePos);
    };
    for (long b = 0; b < 45; ++b) {
        if (b >= 1) {
            EXPECT_EQ(pagesWhenStoppedAt((size_t)b - 1, b), std::vector<DWORD>({(DWORD)b - 1})) << b;
        }
        // Keeps to keywords that fit in the 45 bytes, so b runs to 40 here.
        if (b + 5 <= 45) {
            EXPECT_TRUE(pagesWhenStoppedAt((size_t)b, b).empty()) << b;
        }
    }
}

TEST_F(ScanTest, ProgressOfALongSourceRisesTowards99) {
    // 50,000,000 bytes: P * 100 no longer fits in 32 bits past 42,949,672.
    const std::string path = m_dir + "/long.pdf";
    WriteAll(path, "%PDF-1.4\n");
    // Lengthens the file with zero bytes, which hold no keywords.
    ASSERT_EQ(truncate(path.c_str(), 50000000), 0);
    CBrevantPdfParser parser;
    ASSERT_TRUE(parser.m_fileSource.Open(Wide(path), CFile::modeRead | CFile::typeBinary));
    // Set by hand, since this test opens the source without OpenParser.
    parser.m_nSourceLength = 50000000;
    struct Watch {
        CRuzaGridItem* item;
        long last = -1;
        bool rising = true;
        static BOOLEAN Callback(LPVOID user, int) {
            Watch* w = static_cast<Watch*>(user);
            const long now = w->item->GetValue().lVal;
            // Equal values pass; only a fall, such as a wrapped product would give, clears the
            // flag.
            if (now < w->last) w->rising = false;
            w->last = now;
            return 0;
        }
    };
    VARIANT zero;
    VariantInit(&zero);
    zero.vt = VT_I4;
    zero.lVal = 0;
    CRuzaGridItem progress(zero);
    Watch watch{&progress};
    parser.m_pProgressItem = &progress;
    parser.m_pfnCallback = &Watch::Callback;
    parser.m_pCallbackUser = &watch;
    parser.ScanKeywords();
    EXPECT_TRUE(watch.rising);
    EXPECT_EQ(progress.GetValue().vt, VT_I4);
    EXPECT_GE(progress.GetValue().lVal, 98);
    EXPECT_LE(progress.GetValue().lVal, 99);
}

TEST_F(ScanTest, ObjIsAKeywordOnlyBeforeWhiteSpaceOrADelimiter) {
    // "object" and "objx" must be passed over, as a letter follows "obj".
    const std::string s = "a object b objx c obj( d obj/ e obj\r f obj< g endstream" + Padding(12);
    OpenParser open(m_dir, s);
    open.parser.ScanKeywords();
    EXPECT_EQ(Values(open.parser.m_listObjPos),
              std::vector<DWORD>({(DWORD)s.find(" obj("), (DWORD)s.find(" obj/"), (DWORD)s.find(" obj\r"),
                                  (DWORD)s.find(" obj<")}));
    EXPECT_EQ(Values(open.parser.m_listEndstreamPos), std::vector<DWORD>({(DWORD)s.find("endstream")}));
}

TEST_F(ScanTest, AReadErrorIsTheFileClassesException) {
    // The source's descriptor made to name a folder: the read fails, and the
    // failure leaves the step as the file class's own reads report it.
    OpenParser open(m_dir, Padding(100000));
    const int fd = TavFileDescriptor(open.parser.m_fileSource.m_hFile);
    const int folder = ::open(m_dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_GE(folder, 0);
    // The parser's file keeps its descriptor number, which now refers to the folder; closing the
    // other descriptor leaves this one open.
    ASSERT_EQ(dup2(folder, fd), fd);
    close(folder);
    bool thrown = false;
    try {
        open.parser.ScanKeywords();
    } catch (CFileException* e) {
        thrown = true;
        // MFC exceptions are thrown by pointer, and the handler that ends them must release them.
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(open.parser.m_listEndobjEnd.IsEmpty());
}
