/*
 * Tests the PDF writer in three ways: its helpers alone, whole documents byte for byte, and
 * failures set off in the middle of a run. For a document test, sources are written to a scratch
 * folder, the component turns them into the expected JPEGs, and the writer's file is compared with
 * one laid out here from scratch; qpdf and pdfinfo then read it as well. Failure tests put a fake
 * dispatch between the list and the real component and answer chosen calls themselves. The
 * component's registration is shared by the process, so the fixture renews it before each test.
 */
#include "pdf/imagepdf/ImagePdfWriter.h"

#include "ImageDispatchFake.h"
#include "ImageTestSupport.h"
#include "core/fs.h"
#include "ole/imagecomponent.h"
#include "pdf/imagepdf/ClgAximage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

using namespace imgtest;

namespace {

std::string Narrow(const CString& s) { return TavNarrowUtf8((LPCTSTR)s); }

// The folder of the test program, where the writer puts its temporary JPEGs.
std::string ProgramFolder() {
    char buf[4096];
    // readlink adds no terminating zero, so the returned length bounds the string; a failed call
    // gives an empty path. Cutting at the last slash turns "/a/b/test" into "/a/b".
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string exe(buf, n > 0 ? (size_t)n : 0);
    return exe.substr(0, exe.rfind('/'));
}

// Looks at the folder's direct entries only and compares the extension exactly. The set keeps the
// names sorted, which std::includes in TearDown relies on.
std::set<std::string> JpegsIn(const std::string& folder) {
    std::set<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".jpeg") names.insert(e.path().filename().string());
    return names;
}

// One page as the document must hold it.
struct Page {
    // The size serves twice: as pixels in the image object and as points in the page's media box.
    int width, height;
    bool grey;
    // The bytes go into the image stream unchanged, so they must be exactly what the component
    // saves at the writer's quality.
    std::vector<unsigned char> jpeg;
};

// The whole file, built independently of the writer from the layout.
std::string ExpectedDocument(const std::vector<Page>& pages, const std::string& date, const std::string& author,
                             const std::string& subject) {
    std::string f;
    // The index is the object number. Slot 0 stands for the free entry that opens the
    // cross-reference table, 1 to 4 are the fixed objects, and each page appends three more.
    std::vector<size_t> offsets(5, 0);
    // Lines of the file structure end in CR LF, while the drawing stream uses LF alone and is
    // added without this helper. The comparison is byte for byte, so the two must not be mixed.
    auto line = [&f](const std::string& s) { f += s + "\r\n"; };
    line("%PDF-1.2 ");
    // Each offset is taken just before the object's first line is added, since a cross-reference
    // entry points at the object number itself.
    offsets[1] = f.size();
    for (const char* l : {"1 0 obj", "<<", "/Type /Catalog", "/Pages 4 0 R", "/PageMode /UseOutlines",
                          "/PageLayout /SinglePage", ">>", "endobj"})
        line(l);
    offsets[2] = f.size();
    // Author and subject must arrive already escaped; they are inserted here as they are. Both
    // dates are the same text.
    for (const std::string& l :
         {std::string("2 0 obj"), std::string("<<"), std::string("/Producer (Ostrel Software Pvt. Ltd.)"),
          "/Author (" + author + ")", "/CreationDate (D:" + date + ")", std::string("/Creator ()"),
          std::string("/Keywords ()"), "/Subject (" + subject + ")", std::string("/Title ()"),
          "/ModDate (D:" + date + ")", std::string(">>"), std::string("endobj")})
        line(l);
    offsets[3] = f.size();
    for (const char* l : {"3 0 obj", "<<", "/Type /Font", "/Subtype /TrueType", "/Encoding /WinAnsiEncoding",
                          "/FirstChar 32", "/LastChar 255", "/BaseFont /Helvetica", "/Name /F0", ">>", "endobj"})
        line(l);
    // A page takes three numbers in a row: n for the page, n + 1 for its drawing stream and n + 2
    // for its image. The first page is 5, 6, 7 and the second 8, 9, 10, so the kids are "5 0 R 8 0
    // R " with the blank at the end kept.
    int n = 5;
    std::string kids;
    for (const Page& p : pages) {
        std::string W = std::to_string(p.width), H = std::to_string(p.height);
        offsets.push_back(f.size());
        line(std::to_string(n) + " 0 obj");
        for (const std::string& l :
             {std::string("<<"), std::string("/Type /Page"), std::string("/Parent 4 0 R"),
              "/MediaBox [0 0 " + W + " " + H + " ]", std::string("/Resources <<"), std::string("/Font <<"),
              std::string("/F0 3 0 R"), std::string(">>"), std::string("/XObject <<"),
              "/ " + std::to_string(n + 2) + " 0 R", std::string(">>"),
              std::string("/ProcSet [/PDF /Text /ImageB /ImageC /ImageI]"), std::string(">>"),
              "/Contents [" + std::to_string(n + 1) + " 0 R]", std::string(">>"), std::string("endobj")})
            line(l);
        // The matrix stretches the unit square, in which PDF draws an image, over the whole page.
        // The text around the two numbers is 33 bytes long, so a 100 by 50 image gives a stream of
        // 3 + 2 + 33 = 38 bytes.
        std::string stream = "/F0 10 Tf\nq\n" + W + " 0 0 " + H + " 0 0 cm\n/ Do\nQ\n\n";
        offsets.push_back(f.size());
        line(std::to_string(n + 1) + " 0 obj");
        line("<<");
        line("/Length " + std::to_string(stream.size()));
        for (const char* l : {"/Filter []", ">>", "stream"}) line(l);
        f += stream;
        line("endstream");
        line("endobj");
        offsets.push_back(f.size());
        line(std::to_string(n + 2) + " 0 obj");
        for (const std::string& l :
             {std::string("<<"), "/Length " + std::to_string(p.jpeg.size()), std::string("/Filter [/DCTDecode ]"),
              std::string("/Type /XObject"), std::string("/Subtype /Image"),
              std::string(p.grey ? "/ColorSpace /DeviceGray" : "/ColorSpace /DeviceRGB"), "/Width " + W,
              "/Height " + H, std::string("/BitsPerComponent 8"), std::string("/Name /"), std::string(">>"),
              std::string("stream")})
            line(l);
        f.append(p.jpeg.begin(), p.jpeg.end());
        // This line feed only separates the data from "endstream" and is not counted in /Length.
        // In the drawing stream above the closing line feeds are part of the counted text.
        f += "\n";
        line("endstream");
        line("endobj");
        kids += std::to_string(n) + " 0 R ";
        n += 3;
    }
    // Object 4 comes last in the file although its number is fixed from the start: the pages name
    // it as their parent, but its list of kids is known only after the last page.
    offsets[4] = f.size();
    for (const char* l : {"4 0 obj", "<<", "/Type /Pages"}) line(l);
    line("/Kids [" + kids + "]");
    line("/Count " + std::to_string(pages.size()));
    line(">>");
    line("endobj");
    size_t xref = f.size();
    // The size counts slot 0 too: a document with one page has objects 1 to 7 and therefore size
    // 8.
    std::string size = std::to_string(offsets.size());
    line("xref");
    line("0 " + size);
    line("0000000000 65535 f");
    for (size_t i = 1; i < offsets.size(); ++i) {
        char entry[32];
        // Ten digits, five digits, the letter and two blanks make 18 characters, and CR LF brings
        // them to the 20 bytes that the format fixes for an entry.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n", offsets[i]);
        line(entry);
    }
    for (const std::string& l : {std::string("trailer"), std::string("<<"), "/Size " + size,
                                 std::string("/Root 1 0 R"), std::string("/Info 2 0 R"), std::string(">>"),
                                 std::string("startxref"), std::to_string(xref), std::string("%%EOF")})
        line(l);
    return f;
}

// Whether a line of the text matches the pattern as a whole.
bool HasLine(const std::string& text, const std::string& pattern) {
    // The pattern is a regular expression, so callers escape brackets and backslashes that are
    // meant literally. The line ends are spelled out so that lines after the first match too.
    return std::regex_search(text, std::regex("(^|\n)" + pattern + "(\n|$)"));
}

// Takes the date from the document under test, so a run across midnight cannot make the comparison
// fail; Check tests the form of the date separately. Without a match it records a failure and
// returns an empty string.
std::string DateIn(const std::string& doc) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(doc, m, std::regex("/CreationDate \\(D:([^)]*)\\)")));
    return m.size() > 1 ? m[1].str() : std::string();
}

class ImagePdfWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        TavRegisterImageComponent();
        jpegsBefore = JpegsIn(ProgramFolder());
    }
    // Other test programs of this folder may be writing their own temporary
    // JPEGs at the same time; those go within moments, a leftover stays.
    void TearDown() override {
        std::set<std::string> now;
        // Up to 40 looks 50 ms apart give about two seconds of grace. A look passes when every
        // name present now was there before the test; files that have gone since do not matter.
        for (int i = 0; i < 40; ++i) {
            now = JpegsIn(ProgramFolder());
            if (std::includes(jpegsBefore.begin(), jpegsBefore.end(), now.begin(), now.end())) return;
            usleep(50000);
        }
        std::string left;
        for (const std::string& n : now)
            if (!jpegsBefore.count(n)) left += n + " ";
        ADD_FAILURE() << "temporary JPEGs stayed behind: " << left;
    }

    // The JPEG the component makes of a source (the encoder is deterministic).
    Page Converted(const std::string& name) {
        // Goes through the same steps as the writer: load under the png code, quality 100, save as
        // JPEG. The source must already be in the scratch folder. The result is saved there too,
        // away from the program folder that TearDown watches.
        CAximagectrl1 c;
        EXPECT_TRUE(c.CreateControl());
        EXPECT_NE(c.LoadFromFile(dir.Win(name).c_str(), c.GetFormatCode(L"png")), 0);
        c.SetJpegQuality(100);
        std::string out = name + ".expected.jpeg";
        EXPECT_NE(c.SaveToFile(dir.Win(out).c_str(), c.GetFormatCode(L"jpeg")), 0);
        return {(int)c.GetImageWidth(), (int)c.GetImageHeight(), c.GetBitsPerPixel() == 8, ReadBytes(dir.Posix(out))};
    }

    void Check(const std::string& pdf, const std::vector<Page>& pages, const char* author = "",
               const char* subject = "") {
        std::string doc;
        std::vector<unsigned char> b = ReadBytes(dir.Posix(pdf));
        doc.assign(b.begin(), b.end());
        std::string date = DateIn(doc);
        // Eight digits, one sign or Z, and two apostrophes, as in "20260305Z''". The exact
        // comparison below cannot judge the date, because the expected text is built with the date
        // found in the document.
        EXPECT_TRUE(std::regex_match(date, std::regex("[0-9]{8}[-+Z]''"))) << date;
        EXPECT_EQ(doc, ExpectedDocument(pages, date, author, subject));

        RunResult q = RunCommand("qpdf --check " + Quote(dir.Posix(pdf)));
        EXPECT_EQ(q.status, 0) << q.output;
        // poppler refuses a document without pages; qpdf has checked it.
        if (pages.empty()) return;
        RunResult info = RunCommand("pdfinfo -f 1 -l 1000 " + Quote(dir.Posix(pdf)));
        EXPECT_EQ(info.status, 0) << info.output;
        EXPECT_TRUE(HasLine(info.output, "Pages: +" + std::to_string(pages.size()))) << info.output;
        for (size_t i = 0; i < pages.size(); ++i) {
            std::string want = "Page +" + std::to_string(i + 1) + " size: +" + std::to_string(pages[i].width) +
                               " x " + std::to_string(pages[i].height) + " pts";
            EXPECT_TRUE(HasLine(info.output, want)) << want << "\n" << info.output;
        }
    }

    // Binds the list to a real component whose calls pass through the hook.
    void AttachFake(DClgAximage& list, FakeDispatch::Hook hook) {
        // The fake must hold its own reference to the real component and the list its own to the
        // fake, because both references held here are given up at once. A hook returns true when
        // it has answered the call itself and false to let the real component answer. Hooks that
        // capture a test's variables by reference need those variables to outlive the list.
        IDispatch* real = nullptr;
        ASSERT_EQ(TavCreateImageComponent(nullptr, IID_IDispatch, (void**)&real), S_OK);
        auto* fake = new FakeDispatch(real, std::move(hook));
        real->Release();
        list.m_ctlImage.AttachDispatch(fake);
        fake->Release();
    }

    ScratchDir dir;
    std::set<std::string> jpegsBefore;
};

}  // namespace

TEST(ImagePdfHelpers, PadOffset10) {
    // The helper pads text, not a number, and works in place: "-5" gets eight zeros in front of
    // its sign, eleven digits are not cut, and an empty string stays empty.
    struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {{L"", L""}, {L"7", L"0000000007"}, {L"123456789", L"0123456789"}, {L"1234567890", L"1234567890"},
                 {L"12345678901", L"12345678901"}, {L"-5", L"00000000-5"}};
    for (auto& c : cases) {
        CString s(c.in);
        PadOffset10(s);
        EXPECT_STREQ((LPCTSTR)s, c.out) << c.in;
    }
}

TEST(ImagePdfHelpers, WriteAnsiLineWritesLowBytesOnly) {
    CMemFile f;
    CString text(L"A\u00e9\u0141z");  // U+0141 keeps its low byte 0x41
    WriteAnsiLine(f, text);
    // A long text with a different last character shows that the end is written too, not just a
    // first part.
    std::string big(70000, 'x');
    big[69999] = 'y';
    WriteAnsiLine(f, CString(big.c_str()));
    // The length has to be read before Detach, which takes the buffer away from the file and
    // leaves it to the caller to free. The total of 4 + 70000 also shows that no line end is
    // added.
    ULONGLONG n = f.GetLength();
    BYTE* p = f.Detach();
    ASSERT_EQ(n, 4u + 70000u);
    EXPECT_EQ(std::string((char*)p, 4), std::string("A\xe9\x41z"));
    EXPECT_EQ(p[n - 1], 'y');
    free(p);
}

TEST(ImagePdfHelpers, FormatPdfDateTakesTheLocalDateAndTheZoneSign) {
    // The time zone belongs to the whole process and is put back at the end. The flag tells an
    // unset variable from an empty one, and the loop uses EXPECT so that a mismatch cannot skip
    // the restoring.
    std::string oldTz = getenv("TZ") ? getenv("TZ") : "";
    bool hadTz = getenv("TZ") != nullptr;
    // 5 March 2026 12:00 UTC; 1 December 2026 02:00 UTC is still 30
    // November west of UTC.
    struct {
        // The number in a TZ text counts hours west of UTC, so EST5 lies behind UTC and gives "-",
        // while JST-9 lies ahead and gives "+". The largest time value cannot be turned into a
        // date and gives "000" in place of the eight digits.
        const char* tz;
        __time64_t time;
        const wchar_t* want;
    } cases[] = {
        {"UTC0", 1772712000, L"20260305Z''"},        {"EST5", 1772712000, L"20260305-''"},
        {"JST-9", 1772712000, L"20260305+''"},       {"EST5", 1796090400, L"20261130-''"},
        {"UTC0", 1796090400, L"20261201Z''"},        {"UTC0", 0x7FFFFFFFFFFFFFFFLL, L"000Z''"},
        // Zones with summer time, north and south, so that one of them is in
        // summer whenever the test runs: the sign is the standard bias's
        // ("Z"), never the offset of the day ("+").
        {"GMT0BST,M3.5.0/1,M10.5.0", 1782907200, L"20260701Z''"},
        {"GMT0BST,M3.5.0/1,M10.5.0", 1796090400, L"20261201Z''"},
        {"AAA0BBB-1,M10.1.0,M4.1.0", 1782907200, L"20260701Z''"},
        {"AAA0BBB-1,M10.1.0,M4.1.0", 1796090400, L"20261201Z''"},
    };
    for (auto& c : cases) {
        setenv("TZ", c.tz, 1);
        tzset();
        EXPECT_STREQ((LPCTSTR)FormatPdfDate(CTime(c.time)), c.want) << c.tz;
    }
    if (hadTz)
        setenv("TZ", oldTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(ImagePdfHelpers, NewGuidNameIsAFreshUpperCaseRegistryForm) {
    CString a = NewGuidName(), b = NewGuidName();
    EXPECT_NE(a, b);
    // Matching is case-sensitive, so a lower-case hexadecimal digit would fail.
    std::regex form("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
    EXPECT_TRUE(std::regex_match(Narrow(a), form)) << Narrow(a);
    EXPECT_TRUE(std::regex_match(Narrow(b), form)) << Narrow(b);
}

// The drawing stream's length: the digits of W and H plus 33; the line
// itself in writing mode.
TEST(ImagePdfHelpers, WriteImageContentMeasuresAndWritesTheTransformLine) {
    struct {
        LONG w, h;
        const char* line;
        const wchar_t* length;
    } cases[] = {{1, 1, "1 0 0 1 0 0 cm", L"35"}, {100, 50, "100 0 0 50 0 0 cm", L"38"},
                 {123456, 12, "123456 0 0 12 0 0 cm", L"41"}};
    for (auto& c : cases) {
        // There is no real component behind this fake, so the hook has to answer every call: the
        // width for its own id and the height for any other.
        auto* fake = new FakeDispatch(nullptr, [&](DISPID id, DISPPARAMS*, VARIANT* r, HRESULT*) {
            FakeDispatch::SetInt(r, id == TAVIMG_DISPID_IMAGEWIDTH ? c.w : c.h);
            return true;
        });
        DClgAximage list;
        list.m_ctlImage.AttachDispatch(fake);
        fake->Release();
        CMemFile f;
        // TRUE only measures: it stores the length as text in m_strContentLength and leaves the
        // file empty. FALSE then writes the line.
        list.WriteImageContent(f, TRUE);
        EXPECT_EQ(f.GetLength(), 0u);
        EXPECT_STREQ((LPCTSTR)list.m_strContentLength, c.length);
        list.WriteImageContent(f, FALSE);
        ULONGLONG n = f.GetLength();
        BYTE* p = f.Detach();
        EXPECT_EQ(std::string((char*)p, (size_t)n), c.line);
        // The stored length covers the whole drawing stream, the line only part of it. "100 0 0 50
        // 0 0 cm" has 17 characters; the font line, "q", "Do", "Q" and the line feeds add 21,
        // which makes 38.
        EXPECT_EQ(n + 21, (ULONGLONG)_wtoi(c.length));
        free(p);
    }
}

TEST(ImagePdfHelpers, AddImagePathKeepsOrderAndDuplicates) {
    DClgAximage list;
    // The third argument leaves no trace: whatever is passed there, the list holds only the source
    // paths.
    AddImagePath(&list, L"Z:\\a.png", L"Z:\\a.png.jpeg");
    AddImagePath(&list, L"Z:\\b.png", L"ignored");
    AddImagePath(&list, L"Z:\\a.png", L"");
    ASSERT_EQ(list.m_lstImagePaths.GetCount(), 3);
    POSITION pos = list.m_lstImagePaths.GetHeadPosition();
    for (const wchar_t* want : {L"Z:\\a.png", L"Z:\\b.png", L"Z:\\a.png"})
        EXPECT_STREQ((LPCTSTR)list.m_lstImagePaths.GetNext(pos), want);
    EXPECT_TRUE(list.m_strContentLength.IsEmpty());
}

// Documents of 0, 1 and 3 pages, grey and colour, byte for byte; images that
// cannot be loaded take no object numbers.
TEST_F(ImagePdfWriterTest, DocumentsMatchTheLayoutByteForByte) {
    WritePng(dir.Posix("colour.png"), 100, 50, 3);
    WritePnm(dir.Posix("grey.pgm"), 30, 20, 1);
    WriteBmp(dir.Posix("colour.bmp"), 7, 9, 24);
    WritePng(dir.Posix("dot.png"), 1, 1, 1);
    WriteBytes(dir.Posix("broken.png"), {'n', 'o', 't'});
    Page colour = Converted("colour.png"), grey = Converted("grey.pgm"), bmp = Converted("colour.bmp"),
         dot = Converted("dot.png");
    // Makes sure that the cases below really cover both colour spaces.
    ASSERT_FALSE(colour.grey);
    ASSERT_TRUE(grey.grey);

    // Where sources and pages differ, the missing ones are images that could not be loaded. In
    // "second-broken.pdf" the colour page takes objects 5 to 7 and the grey one follows directly
    // with 8 to 10.
    struct Case {
        const char* pdf;
        std::vector<const char*> sources;
        std::vector<Page> pages;
    } cases[] = {
        {"none.pdf", {}, {}},
        {"unloadable.pdf", {"broken.png", "missing.png"}, {}},
        {"one.pdf", {"colour.png"}, {colour}},
        {"three.pdf", {"grey.pgm", "colour.png", "colour.bmp"}, {grey, colour, bmp}},
        {"second-broken.pdf", {"colour.png", "broken.png", "grey.pgm"}, {colour, grey}},
        {"dot.pdf", {"dot.png"}, {dot}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pdf);
        DClgAximage list;
        ASSERT_TRUE(list.CreateImageControl());
        for (const char* s : c.sources) AddImagePath(&list, dir.Win(s).c_str(), CString(dir.Win(s).c_str()) + L".jpeg");
        EXPECT_EQ(WriteImagesToPdf(&list, dir.Win(c.pdf).c_str(), L"", L""), 1);
        Check(c.pdf, c.pages);
        // The writer reads the list without emptying it, and unloadable images stay in it too.
        EXPECT_EQ(list.m_lstImagePaths.GetCount(), (INT_PTR)c.sources.size());
    }
}

// Author and subject go into literal strings with "\", "(" and ")" escaped.
TEST_F(ImagePdfWriterTest, AuthorAndSubjectAreEscaped) {
    WritePng(dir.Posix("p.png"), 20, 10, 3);
    Page p = Converted("p.png");
    DClgAximage list;
    ASSERT_TRUE(list.CreateImageControl());
    AddImagePath(&list, dir.Win("p.png").c_str(), L"");
    // The author a(b\c appears in three forms: plain here, escaped as a\(b\\c in the bytes that
    // Check compares, and plain again from pdfinfo, where the backslashes of the pattern belong to
    // the regular expression.
    EXPECT_EQ(WriteImagesToPdf(&list, dir.Win("esc.pdf").c_str(), L"a(b\\c", L"x)y"), 1);
    Check("esc.pdf", {p}, "a\\(b\\\\c", "x\\)y");
    RunResult info = RunCommand("pdfinfo " + Quote(dir.Posix("esc.pdf")));
    EXPECT_TRUE(HasLine(info.output, "Author: +a\\(b\\\\c")) << info.output;
    EXPECT_TRUE(HasLine(info.output, "Subject: +x\\)y")) << info.output;
}

// The component calls of one image, in order.
TEST_F(ImagePdfWriterTest, CallsTheComponentInTheFixedOrder) {
    WritePng(dir.Posix("p.png"), 8, 6, 3);
    IDispatch* real = nullptr;
    ASSERT_EQ(TavCreateImageComponent(nullptr, IID_IDispatch, (void**)&real), S_OK);
    // Without a hook the fake records each call and passes it on. The test keeps its own reference
    // until the end, because it reads the recorded calls after the writer has returned.
    auto* fake = new FakeDispatch(real, nullptr);
    real->Release();
    DClgAximage list;
    list.m_ctlImage.AttachDispatch(fake);
    AddImagePath(&list, dir.Win("p.png").c_str(), L"");
    EXPECT_EQ(WriteImagesToPdf(&list, dir.Win("order.pdf").c_str(), L"", L""), 1);
    // The size is asked for four times after the save, and the layout uses it in four places:
    // media box, stream length, transform line and image dictionary. The test in which a page
    // fails midway relies on these four width calls.
    const std::vector<DISPID> want = {
        TAVIMG_DISPID_REFRESH,      TAVIMG_DISPID_FORMATCODE,  TAVIMG_DISPID_LOADFROMFILE, TAVIMG_DISPID_JPEGQUALITY,
        TAVIMG_DISPID_REFRESH,      TAVIMG_DISPID_BITSPERPIXEL, TAVIMG_DISPID_FORMATCODE,  TAVIMG_DISPID_SAVETOFILE,
        TAVIMG_DISPID_IMAGEWIDTH,   TAVIMG_DISPID_IMAGEHEIGHT, TAVIMG_DISPID_IMAGEWIDTH,   TAVIMG_DISPID_IMAGEHEIGHT,
        TAVIMG_DISPID_IMAGEWIDTH,   TAVIMG_DISPID_IMAGEHEIGHT, TAVIMG_DISPID_IMAGEWIDTH,   TAVIMG_DISPID_IMAGEHEIGHT};
    EXPECT_EQ(fake->calls, want);
    list.m_ctlImage.ReleaseDispatch();
    fake->Release();
}

// Without a component every image counts as not loaded: a complete empty
// document.
TEST_F(ImagePdfWriterTest, WithoutTheComponentTheDocumentHasNoPages) {
    // Undoes the registration made by SetUp; the next test's SetUp brings it back.
    TavRegisterClass(CLSID_TavImageComponent, nullptr);
    WritePng(dir.Posix("p.png"), 8, 6, 3);
    DClgAximage list;
    EXPECT_FALSE(list.CreateImageControl());
    AddImagePath(&list, dir.Win("p.png").c_str(), L"");
    EXPECT_EQ(WriteImagesToPdf(&list, dir.Win("empty.pdf").c_str(), L"", L""), 1);
    Check("empty.pdf", {});
}

TEST_F(ImagePdfWriterTest, AnOutputThatCannotBeOpenedWritesNothing) {
    DClgAximage list;
    EXPECT_EQ(WriteImagesToPdf(&list, dir.Win("no/such/folder/x.pdf").c_str(), L"", L""), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.Posix("no")));
}

// A saved JPEG that cannot be read back: the writer gives up and neither the
// partial output nor the temporary file stays.
TEST_F(ImagePdfWriterTest, GivingUpRemovesThePartialOutputAndTheTemporaryFile) {
    WritePng(dir.Posix("p.png"), 8, 6, 3);
    int saves = 0;
    std::string saved;
    DClgAximage list;
    AttachFake(list, [&](DISPID id, DISPPARAMS* params, VARIANT* r, HRESULT* hr) {
        // The second save leaves a link to nothing where its file should be:
        // it cannot be opened for reading.
        if (id != TAVIMG_DISPID_SAVETOFILE || ++saves < 2) return false;
        // Dispatch arguments are stored last first, so with two arguments index 1 is the first
        // one, the path.
        saved = TavPathToPosix(params->rgvarg[1].bstrVal);
        EXPECT_EQ(symlink("/nonexistent-taviro-jpeg", saved.c_str()), 0);
        // Reports success, so that the writer goes on and meets the problem only when it opens the
        // file.
        FakeDispatch::SetInt(r, 1);
        return true;
    });
    for (int i = 0; i < 3; ++i) AddImagePath(&list, dir.Win("p.png").c_str(), L"");
    EXPECT_EQ(WriteImagesToPdf(&list, dir.Win("given-up.pdf").c_str(), L"", L""), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.Posix("given-up.pdf")));
    // The third image was never saved, so the writer stopped at the second.
    EXPECT_EQ(saves, 2);
    ASSERT_FALSE(saved.empty());
    // lstat looks at the link itself. A check that follows links would find nothing even if the
    // link had stayed behind.
    struct stat st;
    EXPECT_NE(lstat(saved.c_str(), &st), 0) << saved << " stayed behind";
}

// A temporary JPEG whose length cannot be taken (here: beyond what a stream
// can hold) gives "/Length 0" and an empty image; the loop goes on.
TEST_F(ImagePdfWriterTest, AJpegWhoseLengthCannotBeReadCountsAsEmpty) {
    WritePng(dir.Posix("a.png"), 40, 30, 3);
    Page a = Converted("a.png");
    int saves = 0;
    DClgAximage list;
    AttachFake(list, [&](DISPID id, DISPPARAMS* params, VARIANT* r, HRESULT* hr) {
        if (id != TAVIMG_DISPID_SAVETOFILE || ++saves != 1) return false;
        // A sparse file of 3 GB: no disk is used.
        const std::string path = TavPathToPosix(params->rgvarg[1].bstrVal);
        FILE* f = fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f != nullptr) fclose(f);
        // 3 << 30 is 3221225472 bytes, above the signed 32-bit limit of 2147483647. truncate needs
        // an existing file, which is why an empty one is created first.
        EXPECT_EQ(truncate(path.c_str(), 3LL << 30), 0);
        FakeDispatch::SetInt(r, 1);
        return true;
    });
    AddImagePath(&list, dir.Win("a.png").c_str(), L"");
    AddImagePath(&list, dir.Win("a.png").c_str(), L"");
    EXPECT_EQ(WriteImagesToPdf(&list, dir.Win("empty-image.pdf").c_str(), L"", L""), 1);
    std::vector<unsigned char> b = ReadBytes(dir.Posix("empty-image.pdf"));
    const std::string doc(b.begin(), b.end());
    // Object 7 is the image of the first page (5 + 2). The second page still gets 8, and its image
    // has the full length of the real JPEG.
    EXPECT_NE(doc.find("7 0 obj\r\n<<\r\n/Length 0\r\n/Filter [/DCTDecode ]"), std::string::npos);
    EXPECT_NE(doc.find("/Kids [5 0 R 8 0 R ]\r\n/Count 2\r\n"), std::string::npos);
    EXPECT_NE(doc.find("/Length " + std::to_string(a.jpeg.size()) + "\r\n"), std::string::npos);
    RunResult q = RunCommand("qpdf --check " + Quote(dir.Posix("empty-image.pdf")));
    EXPECT_EQ(q.status, 0) << q.output;
}

// A failure while a page's objects are written ends the page loop: the
// document is completed with the pages written whole, and the failed page
// leaves no object, no entry and no temporary file.
TEST_F(ImagePdfWriterTest, APageThatFailsMidwayIsLeftOut) {
    WritePng(dir.Posix("a.png"), 40, 30, 3);
    WritePnm(dir.Posix("b.pgm"), 20, 10, 1);
    Page a = Converted("a.png");
    for (int failAt : {1, 2, 3, 4}) {  // which width call of the second page fails
        SCOPED_TRACE(failAt);
        // Both counters start again for each round. Width calls count only from the second load
        // on, so the first page is always written whole.
        int widths = 0, loads = 0;
        DClgAximage list;
        AttachFake(list, [&](DISPID id, DISPPARAMS*, VARIANT*, HRESULT* hr) {
            if (id == TAVIMG_DISPID_LOADFROMFILE) ++loads;
            if (id != TAVIMG_DISPID_IMAGEWIDTH || loads < 2 || ++widths != failAt) return false;
            *hr = E_FAIL;
            return true;
        });
        AddImagePath(&list, dir.Win("a.png").c_str(), L"");
        AddImagePath(&list, dir.Win("b.pgm").c_str(), L"");
        AddImagePath(&list, dir.Win("a.png").c_str(), L"");  // not reached
        // Unlike a saved JPEG that cannot be opened, which gives 0 and no file, a component call
        // that fails here still gives 1 and a finished document.
        EXPECT_EQ(WriteImagesToPdf(&list, dir.Win("partial.pdf").c_str(), L"", L""), 1);
        EXPECT_EQ(loads, 2);
        // The whole file is compared, so anything already written for the second page before the
        // failure must be gone again, and its numbers must not show up in the table or in the
        // size.
        Check("partial.pdf", {a});
    }
}
