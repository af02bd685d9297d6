// The repair run: header, outcome, error texts, stops and the whole output
// of a small file.
#include "PdfTestSupport.h"

using namespace PdfTest;

namespace {

// A catalog, a root node without "/Parent" listing two pages, and one more
// object; padded so that the last "endobj" is examined.
std::string TwoLevelBody() {
    // No header line is included: each caller puts its own first line in front. The highest number
    // here is 10, so the objects that a run adds get 11 and 12.
    return "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
           "2 0 obj\n<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>\nendobj\n"
           "3 0 obj\n<< /Type /Page /Parent 2 0 R >>\nendobj\n"
           "4 0 obj\n<< /Type /Page /Parent 2 0 R >>\nendobj\n"
           "10 0 obj\n<< /Producer (x) >>\nendobj\n"
           "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
}

// An entry is exactly 20 bytes, as a cross-reference table needs: ten digits, a blank, five
// digits, a blank, the letter and a two-byte line end. Entry(9) gives "0000000009 00000 n" and CR
// LF.
std::string Entry(size_t offset) {
    char text[32];
    snprintf(text, sizeof text, "%010zu 00000 n\r\n", offset);
    return text;
}

// Ends in a blank and LF where Entry() ends in CR LF, so both kinds are 20 bytes long.
const std::string kFree = "0000000000 65535 f \n";

// Dots hold no digit and no keyword, so a scan over them finds nothing and just moves through its
// blocks.
std::string Filler(size_t n) { return std::string(n, '.'); }

class RepairRunTest : public TempDir {};

}  // namespace

// Compares byte for byte, so the order of the objects, the line ends and the offsets are all fixed
// here. Copied objects come first in source order, then the rebuilt node, the new root and the
// catalog.
TEST_F(RepairRunTest, WholeOutputOfATwoLevelFile) {
    const Run run = Repair("%PDF-1.4\n" + TwoLevelBody());
    ASSERT_TRUE(run.result);

    std::string expected = "%PDF-1.4\n";
    // Each offset is the length before its object is appended, so these lines must stay directly
    // in front of their object. Here it is 9, the length of the header line.
    const size_t at3 = expected.size();
    expected += "3 0 obj\n<< /Type /Page /Parent 2 0 R >>\nendobj\n";
    const size_t at4 = expected.size();
    expected += "4 0 obj\n<< /Type /Page /Parent 2 0 R >>\nendobj\n";
    const size_t at10 = expected.size();
    expected += "10 0 obj\n<< /Producer (x) >>\nendobj\n";
    const size_t at2 = expected.size();
    // Node 2 had no parent, so it is written anew under the added root 11. Rebuilt nodes use CR
    // LF, while copied objects keep the LF of the source.
    expected += "2 0 obj\r\n<< \r\n/Type /Pages \r\n/Kids [ 3 0 R 4 0 R ]\r\n/Count 2 \r\n/Parent 11 0 R \r\n>>\r\nendobj\r\n";
    const size_t at11 = expected.size();
    expected += "11 0 obj\r\n<< \r\n/Type /Pages \r\n/Kids [ 2 0 R ]\r\n/Count 2 \r\n>>\r\nendobj\r\n";
    const size_t at12 = expected.size();
    // The catalog moves from number 1 to 12 and its "/Pages" from 2 to 11; the rest of its text is
    // kept.
    expected += "12 0 obj\n<< /Type /Catalog /Pages 11 0 R >>\nendobj\r\n";
    const size_t xref = expected.size();
    // Thirteen entries for the numbers 0 to 12. Number 1 is free because the old catalog is not
    // copied, and 5 to 9 are free because the source never had them.
    expected += "xref\n0 13\n" + kFree + kFree + Entry(at2) + Entry(at3) + Entry(at4) + kFree + kFree + kFree +
                kFree + kFree + Entry(at10) + Entry(at11) + Entry(at12);
    // "/Size" is the highest number plus one, 12 + 1, and "startxref" gives the offset of the word
    // "xref".
    expected += "trailer\r\n<<\r\n/Size 13\r\n/Root 12 0 R \r\n>>\r\nstartxref\r\n" + std::to_string(xref) +
                "\r\n%%EOF\n";
    EXPECT_EQ(run.target, expected);
}

TEST_F(RepairRunTest, HeaderLine) {
    // Versions 1.1, 1.7 and 1.9 are kept; 1.0, 2.0, a lower-case mark and plain garbage all become
    // 1.4. The line end is LF even where the source had CR LF.
    const struct {
        std::string first;
        std::string header;
    } cases[] = {
        {"%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", "%PDF-1.7\n"},
        {"%PDF-1.1\n", "%PDF-1.1\n"},
        {"%PDF-1.9\r\n", "%PDF-1.9\n"},
        {"%PDF-1.0\n", "%PDF-1.4\n"},
        {"%PDF-2.0\n", "%PDF-1.4\n"},
        {"%pdf-1.7\n", "%PDF-1.4\n"},
        {"garbage and more\n", "%PDF-1.4\n"},
    };
    for (const auto& c : cases) {
        const Run run = Repair(c.first + TwoLevelBody());
        ASSERT_TRUE(run.result) << c.first;
        EXPECT_EQ(run.target.substr(0, 9), c.header) << c.first;
        // An object starts right after the nine header bytes, so neither the binary line of the
        // first case nor the garbage of the last is carried over.
        EXPECT_EQ(run.target.substr(9, 7), "3 0 obj") << c.first;
    }
}

TEST_F(RepairRunTest, FailuresLeaveNoTarget) {
    // No page objects at all, an empty source and a short one.
    for (const std::string& source : {std::string("%PDF-1.4\n1 0 obj\n<< /A 1 >>\nendobj\ntrailer\n<< >>\n"),
                                     std::string(), std::string("%PDF-1.4\n123")}) {
        const Run run = Repair(source);
        EXPECT_FALSE(run.result);
        EXPECT_EQ(run.error, CString(_T("No data found")));
        EXPECT_FALSE(run.targetExists);
    }

    // A source that cannot be opened has a text of its own, unlike one that opens but yields
    // nothing.
    Run missing = RepairPath(Path("missing.pdf"), Path("target.pdf"));
    EXPECT_FALSE(missing.result);
    EXPECT_EQ(missing.error, CString(_T("Unable to open source file")));
    EXPECT_FALSE(missing.targetExists);
}

TEST_F(RepairRunTest, TargetThatCannotBeCreated) {
    WriteAll(Path("source.pdf"), "%PDF-1.4\n" + TwoLevelBody());
    const std::string folder = "/nonexistent-taviro-folder/";
    for (size_t length : {(size_t)255, (size_t)256, (size_t)300}) {
        // Pads the whole path, not just the name, to the wanted length: the folder has 27
        // characters, so 255 takes 228 letters.
        const std::string target = folder + std::string(length - folder.size(), 'a');
        ASSERT_EQ(target.size(), length);
        const Run run = RepairPath(Path("source.pdf"), target);
        EXPECT_FALSE(run.result);
        // The folder does not exist, so all three fail; the length just picks the text, which
        // changes between 255 and 256.
        EXPECT_EQ(run.error, length >= 256 ? CString(_T("Unable to create target file : Long file name"))
                                           : CString(_T("Unable to create target file")))
            << length;
    }
}

TEST_F(RepairRunTest, ErrorTextUntouchedOnSuccess) {
    WriteAll(Path("source.pdf"), "%PDF-1.4\n" + TwoLevelBody());
    CRuzaGridItem status, progress;
    CBrevantPdfParser* parser = new CBrevantPdfParser;
    CString error = _T("kept");
    EXPECT_TRUE(RepairFile(&status, parser, Wide(Path("source.pdf")), Wide(Path("target.pdf")), &progress, error));
    // The parser stays with the caller: RepairFile() does not delete it.
    delete parser;
    EXPECT_EQ(error, CString(_T("kept")));
    EXPECT_EQ(status.GetTextColor(), RGB(0, 0, 255));
    // The item keeps the last step text it was given, trailing blank included.
    EXPECT_EQ(status.GetLabel(), CString(_T("Step 4 of 5 ")));
}

TEST_F(RepairRunTest, StatusItemHoldingAnIntegerIgnoresTheTexts) {
    WriteAll(Path("source.pdf"), "%PDF-1.4\n" + TwoLevelBody());
    VARIANT seven;
    VariantInit(&seven);
    // An integer value has to survive the step texts that the run sets on the item.
    seven.vt = VT_I4;
    seven.lVal = 7;
    CRuzaGridItem status(seven), progress(seven);
    CBrevantPdfParser* parser = new CBrevantPdfParser;
    CString error;
    EXPECT_TRUE(RepairFile(&status, parser, Wide(Path("source.pdf")), Wide(Path("target.pdf")), &progress, error));
    delete parser;
    EXPECT_EQ(status.GetValue().vt, VT_I4);
    EXPECT_EQ(status.GetValue().lVal, 7);
}

TEST_F(RepairRunTest, StopBeforeTheRunTouchesNothing) {
    WriteAll(Path("source.pdf"), "%PDF-1.4\n" + TwoLevelBody());
    CRuzaGridItem status, progress;
    CBrevantPdfParser* parser = new CBrevantPdfParser;
    StopAfter stop;
    stop.stopAt = 1;
    parser->m_pfnCallback = &StopAfter::Callback;
    parser->m_pCallbackUser = &stop;
    CString error = _T("kept");
    EXPECT_FALSE(RepairFile(&status, parser, Wide(Path("source.pdf")), Wide(Path("target.pdf")), &progress, error));
    delete parser;
    // One call shows that the run ends at the first request and does not ask again.
    EXPECT_EQ(stop.calls, 1);
    // A stop is no failure, so the caller's error text stays as it was.
    EXPECT_EQ(error, CString(_T("kept")));
    EXPECT_EQ(status.GetValue().vt, VT_EMPTY);
    EXPECT_EQ(status.GetTextColor(), (COLORREF)-1);
    EXPECT_FALSE(Exists(Path("target.pdf")));
}

TEST_F(RepairRunTest, AStoppedRunLeavesNoTarget) {
    // Count the calls of a whole run, then stop at points spread over it:
    // before the scan, in each step and at the final check.
    const std::string source = "%PDF-1.4\n" + TwoLevelBody();
    StopAfter count;
    ASSERT_TRUE(Repair(source, &count).result);
    const long total = count.calls;
    // With more than 200 calls the stop points below are distinct and rise in order, from call 2
    // to the last one.
    ASSERT_GT(total, 200);
    // Stopping at the last call of all must still remove the target, although nearly all the work
    // is done by then.
    for (long at : {2L, 3L, total / 2, total - 20, total - 8, total - 3, total - 1, total}) {
        StopAfter stop;
        stop.stopAt = at;
        const Run run = Repair(source, &stop);
        EXPECT_FALSE(run.result) << at;
        EXPECT_TRUE(run.error.IsEmpty()) << at;
        EXPECT_FALSE(run.targetExists) << "stop at call " << at << " of " << total;
    }
}

TEST_F(RepairRunTest, AOneShotStopIsNotForgotten) {
    // A callback that asks to stop once, in the middle of the scan, and then
    // lets go: the run still ends without a target.
    struct Once {
        long calls = 0;
        // Returns 1 at call 100 alone and 0 afterwards, so the run has to remember the request
        // itself. The same source takes more than 200 calls, so call 100 falls well inside the
        // run.
        static BOOLEAN Callback(LPVOID user, int) { return ++static_cast<Once*>(user)->calls == 100 ? 1 : 0; }
    } once;
    WriteAll(Path("source.pdf"), "%PDF-1.4\n" + TwoLevelBody());
    CRuzaGridItem status, progress;
    CBrevantPdfParser* parser = new CBrevantPdfParser;
    parser->m_pfnCallback = &Once::Callback;
    parser->m_pCallbackUser = &once;
    CString error;
    EXPECT_FALSE(RepairFile(&status, parser, Wide(Path("source.pdf")), Wide(Path("target.pdf")), &progress, error));
    delete parser;
    EXPECT_FALSE(Exists(Path("target.pdf")));
}

TEST_F(RepairRunTest, SourcesOf2GiBOrMoreAreRefused) {
    // A sparse file: no disk space is used.
    const std::string path = Path("huge.pdf");
    {
        // The inner block closes the stream, so the header is on disk before the file is extended
        // by its path.
        std::ofstream out(path, std::ios::binary);
        out << "%PDF-1.4\n";
    }
    // 0x80000000 is 2147483648 bytes, exactly 2 GiB and one more than a signed 32-bit number can
    // hold.
    ASSERT_EQ(truncate(path.c_str(), 0x80000000LL), 0);
    const Run run = RepairPath(path, Path("target.pdf"));
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.error, CString(_T("Unable to repair source file : File of 2 GB or more")));
    EXPECT_FALSE(run.targetExists);
}

TEST_F(RepairRunTest, ATargetThatWouldReachItsLimitIsRefused) {
    // Objects without their own "endobj" are copied up to the next one, so
    // the target can outgrow the source many times; the limit is lowered
    // here from 2 GiB.
    std::string source = "%PDF-1.4\n";
    // Sixty objects, 21 to 80, of 2019 bytes each share the "endobj" of object 99. Copied up to
    // there they take about 2019 * (60 + 59 + ... + 1), or 3.7 MB, from a source of some 121 KB.
    for (int i = 1; i <= 60; ++i) source += std::to_string(i + 20) + " 0 obj (no end)\n" + std::string(2000, 'x') + "\n";
    source += "99 0 obj (end)\nendobj\n" + TwoLevelBody();
    WriteAll(Path("source.pdf"), source);
    // The first limit is below the size of the source itself; the second, about 4.9 MB, leaves
    // room for the 3.7 MB of copies.
    for (ULONGLONG limit : {(ULONGLONG)100000, (ULONGLONG)source.size() * 40}) {
        CRuzaGridItem status, progress;
        CBrevantPdfParser* parser = new CBrevantPdfParser;
        parser->m_nMaxTargetLength = limit;
        CString error;
        const BOOL result =
            RepairFile(&status, parser, Wide(Path("source.pdf")), Wide(Path("target.pdf")), &progress, error);
        delete parser;
        if (limit == 100000) {
            EXPECT_FALSE(result);
            EXPECT_EQ(error, CString(_T("Unable to create target file : File of 2 GB or more")));
            // What was written before the limit was met is removed too.
            EXPECT_FALSE(Exists(Path("target.pdf")));
        } else {
            EXPECT_TRUE(result);
            EXPECT_GT(ReadAll(Path("target.pdf")).size(), (size_t)100000);
        }
    }
}

TEST_F(RepairRunTest, TheSourceCannotBeItsOwnTarget) {
    const std::string source = "%PDF-1.4\n" + TwoLevelBody();
    WriteAll(Path("source.pdf"), source);
    const Run run = RepairPath(Path("source.pdf"), Path("source.pdf"));
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.error, CString(_T("Unable to create target file")));
    // Opening the target for writing would empty the source before it was read, so its bytes are
    // compared and not just the result.
    EXPECT_EQ(ReadAll(Path("source.pdf")), source);
}

TEST_F(RepairRunTest, ABooleanProgressValueStaysABoolean) {
    std::string body = "%PDF-1.4\n";
    // Numbers 20 to 319 keep clear of the 1 to 10 used by TwoLevelBody().
    for (int i = 0; i < 300; ++i) body += std::to_string(i + 20) + " 0 obj\n<< /Filler " + std::to_string(i) + " >>\nendobj\n";
    body += TwoLevelBody();
    WriteAll(Path("source.pdf"), body);
    VARIANT flag;
    VariantInit(&flag);
    flag.vt = VT_BOOL;
    flag.boolVal = VARIANT_FALSE;
    CRuzaGridItem status, progress(flag);
    CBrevantPdfParser* parser = new CBrevantPdfParser;
    CString error;
    EXPECT_TRUE(RepairFile(&status, parser, Wide(Path("source.pdf")), Wide(Path("target.pdf")), &progress, error));
    delete parser;
    // A boolean progress value stays a boolean.
    EXPECT_EQ(progress.GetValue().vt, VT_BOOL);
    // VARIANT_TRUE is -1, not 1, so a plain percentage stored in the field would not pass.
    EXPECT_EQ(progress.GetValue().boolVal, VARIANT_TRUE);
}

TEST_F(RepairRunTest, ProgressValuesOfEveryType) {
    // An error code takes the number as its code; any other type becomes an
    // integer; either way the item is not marked as changed.
    std::string source = Filler(200000);
    OpenParser open(m_dir, source);
    VARIANT error, text, number;
    VariantInit(&error);
    error.vt = VT_ERROR;
    error.scode = 0;
    VariantInit(&text);
    text.vt = VT_BSTR;
    // The string belongs to this variant and is freed by VariantClear() at the end; the other two
    // hold plain numbers and need no clearing.
    text.bstrVal = SysAllocString(L"abc");
    VariantInit(&number);
    number.vt = VT_I4;
    number.lVal = 0;
    for (const VARIANT* initial : {&error, &text, &number}) {
        CRuzaGridItem progress(*initial);
        // Reading the label brings the text up to date, so a stale mark found after the scan could
        // come from the scan alone.
        progress.GetLabel();
        ASSERT_FALSE(progress.IsTextStale());
        CBrevantPdfParser& p = open.parser;
        p.m_pProgressItem = &progress;
        p.ScanKeywords();
        // The item ends with this pass of the loop while the parser lives on, so the pointer must
        // not stay behind.
        p.m_pProgressItem = NULL;
        // Blocks start at 0, 65524, 131048 and 196572: the last value is 98.
        const VARIANT& v = progress.GetValue();
        if (initial->vt == VT_ERROR) {
            EXPECT_EQ(v.vt, VT_ERROR);
            // 196572 * 100 / 200000 is 98.3, cut to 98; the scan reports where its last block
            // starts, so it does not reach 100.
            EXPECT_EQ(v.scode, 98);
        } else {
            EXPECT_EQ(v.vt, VT_I4);
            EXPECT_EQ(v.lVal, 98);
        }
        EXPECT_FALSE(progress.IsTextStale());
    }
    VariantClear(&text);
}
