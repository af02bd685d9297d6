// Step 4: the table's entries and the trailer with its carried-over entries.
#include "PdfTestSupport.h"

using namespace PdfTest;

namespace {

class XrefTest : public TempDir {};

// Stands for object 0 and for each number below the count that has no offset. It ends in space and
// LF where a used entry ends in CR LF, so both are 20 bytes long.
const std::string kFreeEntry = "0000000000 65535 f \n";

// Searches from the end for the keyword with CR LF. A target without it makes `substr` throw
// `std::out_of_range`, which fails the test.
std::string Trailer(const std::string& target) { return target.substr(target.rfind("trailer\r\n")); }

// Objects 1 to 3 with no table or trailer; callers append the trailer under test. The rebuilt
// catalog gets number 5, hence "/Root 5 0 R" and "/Size 6" in the tests below.
std::string SmallDocument() {
    return "%PDF-1.4\n"
           "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
           "2 0 obj\n<< /Type /Pages /Kids [3 0 R] >>\nendobj\n"
           "3 0 obj\n<< /Type /Page /Parent 2 0 R >>\nendobj\n";
}

}  // namespace

TEST_F(XrefTest, EntriesOfAMap) {
    OpenParser open(m_dir, "%PDF-1.4\n");
    CBrevantPdfParser& p = open.parser;
    p.WriteHeader();
    // Filed out of order: the table sorts by number.
    p.SetXrefOffset(5, 1234);
    // Number 1 is filed twice, and the later offset, 18, is the one the table must show.
    p.SetXrefOffset(1, 17);
    p.SetXrefOffset(2, 4000000u);
    p.SetXrefOffset(1, 18);
    p.m_nCatalogNumber = 5;
    p.WriteXref();
    // Numbers 0 to 5 make six entries; 3 and 4 were never filed and come out free. The nine header
    // bytes before "xref" give the position 9 checked below.
    EXPECT_EQ(open.Target(), "%PDF-1.4\nxref\n0 6\n" + kFreeEntry + "0000000018 00000 n\r\n" + "0004000000 00000 n\r\n" + kFreeEntry +
                                 kFreeEntry + "0000001234 00000 n\r\n");
    EXPECT_EQ(p.m_nTrailerSize, 6);
    EXPECT_EQ(p.m_nXrefPos, 9u);
    EXPECT_EQ(CBrevantPdfParser::FormatXrefEntry(1234), CString(_T("0000001234 00000 n\r\n")));
    EXPECT_EQ(CBrevantPdfParser::FormatXrefEntry(0).GetLength(), 20);
}

TEST_F(XrefTest, EntriesAreAppendedAsTheyAreFormatted) {
    // Every width of offset and generation, the largest offset a target can
    // have and offsets beyond it.
    const DWORD offsets[] = {0, 1, 9, 10, 99, 12345, 999999999, 1000000000, 2147483646, 0x7FFFFFFFu, 0x80000000u,
                             0xFFFFFFFFu};
    const WORD generations[] = {0, 1, 10, 9999, 10000, 65535};
    for (DWORD offset : offsets) {
        for (WORD generation : generations) {
            // The leading "x" shows that the entry is added behind what the string already holds.
            std::string appended = "x";
            CBrevantPdfParser::AppendXrefEntry(appended, offset, generation);
            const CString text = CBrevantPdfParser::FormatXrefEntry(offset, generation);
            std::string formatted = "x";
            for (int i = 0; i < text.GetLength(); ++i) formatted += (char)text[i];
            EXPECT_EQ(appended, formatted) << offset << " " << generation;
        }
    }
    // The loop only compares the two functions with each other, so this literal pins the format
    // itself: ten digits, five digits, CR LF.
    std::string entry;
    CBrevantPdfParser::AppendXrefEntry(entry, 2147483647u, 7);
    EXPECT_EQ(entry, "2147483647 00007 n\r\n");
}

TEST_F(XrefTest, AStopBeforeTheTableWritesNothing) {
    OpenParser open(m_dir, "%PDF-1.4\n");
    StopAfter stop;
    stop.stopAt = 1;
    open.parser.m_pfnCallback = &StopAfter::Callback;
    open.parser.m_pCallbackUser = &stop;
    // With an offset and a catalog number set there is a table to write, so the empty target comes
    // from the stop.
    open.parser.SetXrefOffset(1, 9);
    open.parser.m_nCatalogNumber = 1;
    open.parser.WriteXref();
    EXPECT_EQ(open.Target(), "");
    EXPECT_EQ(open.parser.m_nTrailerSize, 0);
}

TEST_F(XrefTest, TrailerOfAnUnencryptedSource) {
    // An ID entry alone is not carried over.
    const Run run = Repair(SmallDocument() + "trailer\n<< /Root 1 0 R /ID [<01><02>] >>\n%%EOF\n");
    ASSERT_TRUE(run.result);
    // Cannot match inside "startxref", which the target follows with CR LF.
    const size_t xref = run.target.find("xref\n");
    EXPECT_EQ(Trailer(run.target), "trailer\r\n<<\r\n/Size 6\r\n/Root 5 0 R \r\n>>\r\nstartxref\r\n" +
                                       std::to_string(xref) + "\r\n%%EOF\n");
}

TEST_F(XrefTest, EncryptionAndIdAreCarriedOverByteForByte) {
    const struct {
        // The last case gives its length, 36, because its NUL would otherwise end the literal
        // early.
        std::string trailer;
        std::string carried;
    } cases[] = {
        {"/Encrypt 12 0 R\n/ID [<AB><CD>] >>", "/Encrypt 12 0 R\r\n/ID [<AB><CD>]\r\n"},
        {"/Encrypt 12 0 R/ID[<AB><CD>]>>", "/Encrypt 12 0 R\r\n/ID[<AB><CD>]\r\n"},
        {"/Encrypt 12 0 R>>", "/Encrypt 12 0 R\r\n"},
        // Bytes 0x80 to 0x9F and a NUL inside the ID strings stay as they are.
        {std::string("/Encrypt 7 0 R\r/ID [(\x80\x81\x8D\x9F)(a\0b\xFF)] >>", 36),
         std::string("/Encrypt 7 0 R\r\n/ID [(\x80\x81\x8D\x9F)(a\0b\xFF)]\r\n", 36)},
    };
    for (const auto& c : cases) {
        const Run run = Repair(SmallDocument() + "trailer\n<< /Root 1 0 R " + c.trailer + "\n%%EOF\n");
        ASSERT_TRUE(run.result);
        // The size stays 6 though "/Encrypt" names object 12 or 7: a reference carried over in the
        // trailer does not raise the count.
        const std::string expected = "trailer\r\n<<\r\n" + c.carried + "/Size 6\r\n/Root 5 0 R \r\n>>\r\n";
        EXPECT_EQ(Trailer(run.target).substr(0, expected.size()), expected);
    }
}

TEST_F(XrefTest, TheTableListsTheDeclaredCount) {
    // Numbers well apart and a page whose parent was never collected: the
    // catalog is the largest number, so the declared count is what is
    // written.
    const Run run = Repair("%PDF-1.4\n"
                           "3 0 obj\n<< /Type /Page /Parent 30 0 R >>\nendobj\n"
                           "17 0 obj\n(x)\nendobj\n"
                           "trailer\n<< >>\n");
    ASSERT_TRUE(run.result);
    const size_t at = run.target.find("xref\n");
    const std::string table = run.target.substr(at, run.target.find("trailer\r\n") - at);
    // These ten bytes are the table's head; 33 entries for numbers 0 to 32 follow, so the whole is
    // 10 + 33 * 20 = 670 bytes.
    ASSERT_EQ(table.substr(0, 10), "xref\n0 33\n");
    EXPECT_EQ(table.size(), 10u + 33u * 20u);
}
