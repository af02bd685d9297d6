// A document goes through the page rasteriser and comes back as its
// image-based copy, the way the repair run does it.
#include "ImageTestSupport.h"
#include "core/fs.h"
#include "core/handles.h"
#include "core/process.h"
#include "core/sync.h"
#include "ole/imagecomponent.h"
#include "pdf/imagepdf/ClgAximage.h"
#include "pdf/imagepdf/ImagePdfWriter.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <regex>

using namespace imgtest;

namespace {

const std::string kHalvex = std::string(taviro_test::kBinaryDir) + "/app/Halvex.exe";

// Starts the rasteriser as the repair run does (8-bit texts, the keyword,
// two quoted paths two blanks apart) and waits for it; its exit code.
DWORD Rasterise(const std::wstring& input, const std::wstring& output) {
    std::string file = TavNarrowUtf8(TavPathFromPosix(kHalvex));
    std::string params = "ostrelposter \"" + TavNarrowUtf8(input) + "\"  \"" + TavNarrowUtf8(output) + "\"";
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = file.c_str();
    info.lpParameters = params.c_str();
    info.nShow = SW_HIDE;
    if (!ShellExecuteExA(&info) || !info.hProcess) return 0xFFFFFFFF;
    WaitForSingleObject(info.hProcess, INFINITE);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    return code;
}

// The files of a folder in the order the platform's listing gives them.
std::vector<std::wstring> ListFiles(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring n = fd.cFileName;
        if (n != L"." && n != L".." && !(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(n);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return names;
}

// Width and height from a PNG file's header.
std::pair<int, int> PngSize(const std::string& path) {
    std::vector<unsigned char> b = ReadBytes(path);
    if (b.size() < 24) return {0, 0};
    auto be = [&](size_t i) { return b[i] << 24 | b[i + 1] << 16 | b[i + 2] << 8 | b[i + 3]; };
    return {be(16), be(20)};
}

}  // namespace

// Twelve pages of growing size: the rasteriser's images list in page order
// (past the ninth page too) and the copy has one page per image, each as
// large in points as its image in pixels.
TEST(ImagePdfEndToEnd, RasterisedDocumentBecomesItsImageBasedCopy) {
    TavRegisterImageComponent();
    ScratchDir dir;
    const int kPages = 12;

    // The source document, written by the writer itself.
    DClgAximage source;
    ASSERT_TRUE(source.CreateImageControl());
    for (int i = 0; i < kPages; ++i) {
        std::string name = "src" + std::to_string(i) + (i % 2 ? ".png" : ".pgm");
        if (i % 2)
            WritePng(dir.Posix(name), 30 + 6 * i, 20 + 4 * i, 3);
        else
            WritePnm(dir.Posix(name), 30 + 6 * i, 20 + 4 * i, 1);
        AddImagePath(&source, dir.Win(name).c_str(), L"");
    }
    ASSERT_EQ(WriteImagesToPdf(&source, dir.Win("source.pdf").c_str(), L"", L""), 1);

    ASSERT_EQ(Rasterise(dir.Win("source.pdf"), dir.Win("{PAGES}.pdf")), 0u);
    std::vector<std::wstring> images = ListFiles(dir.Win("{PAGES}.pdf"));
    ASSERT_EQ(images.size(), (size_t)kPages);

    DClgAximage copy;
    ASSERT_TRUE(copy.CreateImageControl());
    std::vector<std::pair<int, int>> sizes;
    for (const std::wstring& n : images) {
        std::wstring path = dir.Win("{PAGES}.pdf") + L"\\" + n;
        AddImagePath(&copy, path.c_str(), (path + L".jpeg").c_str());
        sizes.push_back(PngSize(TavPathToPosix(path.c_str())));
    }
    // Page order: every page is larger than the one before; at 150 dpi a
    // page of w points gives about w * 150 / 72 pixels.
    for (int i = 0; i < kPages; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(sizes[i].first, (30 + 6 * i) * 150.0 / 72, 1.5);
        EXPECT_NEAR(sizes[i].second, (20 + 4 * i) * 150.0 / 72, 1.5);
    }

    ASSERT_EQ(WriteImagesToPdf(&copy, dir.Win("source.pdf_Rep1.pdf").c_str(), L"", L""), 1);
    std::string out = dir.Posix("source.pdf_Rep1.pdf");
    RunResult q = RunCommand("qpdf --check " + Quote(out));
    EXPECT_EQ(q.status, 0) << q.output;
    RunResult info = RunCommand("pdfinfo -f 1 -l 100 " + Quote(out));
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_TRUE(std::regex_search(info.output, std::regex("\nPages: +12\n"))) << info.output;
    for (int i = 0; i < kPages; ++i) {
        std::string want = "\nPage +" + std::to_string(i + 1) + " size: +" + std::to_string(sizes[i].first) + " x " +
                           std::to_string(sizes[i].second) + " pts\n";
        EXPECT_TRUE(std::regex_search(info.output, std::regex(want))) << want << info.output;
    }
}

// Failures end with a non-zero status and a message on standard error.
TEST(ImagePdfEndToEnd, RasteriserReportsFailures) {
    ScratchDir dir;
    WriteBytes(dir.Posix("not-a.pdf"), {'h', 'e', 'l', 'l', 'o'});
    struct {
        std::string args;
        const char* message;
    } cases[] = {
        {"", "usage"},
        {"ostrelposter " + Quote(dir.Posix("missing.pdf")) + " " + Quote(dir.Posix("out1")), "cannot read"},
        {"ostrelposter " + Quote(dir.Posix("not-a.pdf")) + " " + Quote(dir.Posix("out2")), "could not render"},
        {"ostrelposter " + Quote(dir.Posix("not-a.pdf")) + " " + Quote(dir.Posix("no/such/out")), "cannot create"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = RunCommand(Quote(kHalvex) + " " + c.args);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.output.find("Halvex: "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}
