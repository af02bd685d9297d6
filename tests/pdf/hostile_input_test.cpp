// Hostile and unlucky input: what the run may not destroy, report or wait
// for.
#include "PdfTestSupport.h"

#include "bench/pdf/PdfGenerator.h"
#include "core/exceptions.h"

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>

using namespace PdfTest;

namespace {

std::string Page(int number, int parent) {
    return std::to_string(number) + " 0 obj\n<< /Type /Page /Parent " + std::to_string(parent) +
           " 0 R /MediaBox [0 0 200 100] >>\nendobj\n";
}

// A catalog, a node and two pages.
std::string Document() {
    return "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
           "2 0 obj\n<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>\nendobj\n" +
           Page(3, 2) + Page(4, 2) + "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class HostileInputTest : public TempDir {};

}  // namespace

TEST_F(HostileInputTest, AFailureInThePageTreeStepIsAFailedRun) {
    // The callback fails (as memory or a write could) once step 3 has begun.
    struct Thrower {
        CRuzaGridItem* status;
        static BOOLEAN Callback(LPVOID user, int) {
            if (static_cast<Thrower*>(user)->status->GetLabel() == _T("Step 3 of 5 ")) AfxThrowMemoryException();
            return 0;
        }
    };
    WriteAll(Path("source.pdf"), Document());
    CRuzaGridItem status, progress;
    Thrower thrower{&status};
    CBrevantPdfParser* parser = new CBrevantPdfParser;
    parser->m_pfnCallback = &Thrower::Callback;
    parser->m_pCallbackUser = &thrower;
    CString error;
    EXPECT_FALSE(RepairFile(&status, parser, Wide(Path("source.pdf")), Wide(Path("target.pdf")), &progress, error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(parser->m_fileSource.m_hFile, CFile::hFileNull);
    delete parser;
    EXPECT_EQ(FolderNames(m_dir), std::vector<std::string>({"source.pdf"}));
}

TEST_F(HostileInputTest, AFileThatEndsWithEndobjKeepsItsLastObject) {
    // A cut download: the last object (page 4's contents) ends the file.
    const std::string source = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                               "2 0 obj\n<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>\nendobj\n" +
                               Page(3, 2) + Page(4, 2) + "9 0 obj\n<< /Length 0 >>\nstream\n\nendstream\nendobj";
    const Run run = Repair(source);
    ASSERT_TRUE(run.result);
    EXPECT_NE(run.target.find("9 0 obj\n<< /Length 0 >>"), std::string::npos);
    // The new root and catalog come above it.
    EXPECT_NE(run.target.find("/Root 11 0 R"), std::string::npos);
    EXPECT_TRUE(QpdfClean(Path("target.pdf")));
    EXPECT_EQ(PdfinfoPages(Path("target.pdf")), 2);
    // Only the page at the very end.
    EXPECT_TRUE(Repair("%PDF-1.4\n" + Page(3, 2).substr(0, Page(3, 2).size() - 1)).result);
}

TEST_F(HostileInputTest, AnExistingTargetIsKeptUnlessTheRunSucceeds) {
    const std::string precious = "what the user had";
    StopAfter stop;
    stop.stopAt = 40;
    const struct {
        const char* name;
        std::string source;
        StopAfter* stop;
        bool succeeds;
    } cases[] = {
        {"no data", "%PDF-1.4\n1 0 obj\n(nothing)\nendobj\n", nullptr, false},
        {"stopped", Document(), &stop, false},
        {"repaired", Document(), nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stop.calls = 0;
        // A plain file, and a link whose destination the run must not touch.
        WriteAll(Path("target.pdf"), precious);
        WriteAll(Path("elsewhere.pdf"), precious);
        unlink(Path("link.pdf").c_str());
        ASSERT_EQ(symlink(Path("elsewhere.pdf").c_str(), Path("link.pdf").c_str()), 0);
        WriteAll(Path("source.pdf"), c.source);
        for (const char* target : {"target.pdf", "link.pdf"}) {
            const Run run = RepairPath(Path("source.pdf"), Path(target), c.stop);
            EXPECT_EQ(run.result, c.succeeds ? TRUE : FALSE) << target;
            struct stat st;
            ASSERT_EQ(lstat(Path(target).c_str(), &st), 0) << target;
            if (c.succeeds) {
                EXPECT_TRUE(S_ISREG(st.st_mode)) << target;
                EXPECT_EQ(run.target.substr(0, 9), "%PDF-1.4\n") << target;
            } else {
                EXPECT_EQ(run.target, precious) << target;
            }
            stop.calls = 0;
        }
        EXPECT_EQ(ReadAll(Path("elsewhere.pdf")), precious);
        // No work file stays behind.
        EXPECT_EQ(FolderNames(m_dir), std::vector<std::string>({"elsewhere.pdf", "link.pdf", "source.pdf", "target.pdf"}));
    }
}

TEST_F(HostileInputTest, ATargetThatCannotBeWrittenIsRefusedBeforeTheRun) {
    WriteAll(Path("source.pdf"), Document());
    WriteAll(Path("readonly.pdf"), "kept");
    chmod(Path("readonly.pdf").c_str(), 0444);
    mkdir(Path("folder.pdf").c_str(), 0755);
    for (const char* target : {"readonly.pdf", "folder.pdf"}) {
        const Run run = RepairPath(Path("source.pdf"), Path(target));
        EXPECT_FALSE(run.result) << target;
        EXPECT_EQ(run.error, CString(_T("Unable to create target file"))) << target;
    }
    EXPECT_EQ(ReadAll(Path("readonly.pdf")), "kept");
    EXPECT_EQ(FolderNames(m_dir), std::vector<std::string>({"folder.pdf", "readonly.pdf", "source.pdf"}));
}

TEST_F(HostileInputTest, OnlyARegularFileIsRead) {
    // A named pipe would block the open for ever; a device never ends.
    ASSERT_EQ(mkfifo(Path("pipe.pdf").c_str(), 0600), 0);
    mkdir(Path("folder.pdf").c_str(), 0755);
    for (const std::string& source : {Path("pipe.pdf"), std::string("/dev/zero"), Path("folder.pdf")}) {
        const Run run = RepairPath(source, Path("target.pdf"));
        EXPECT_FALSE(run.result) << source;
        EXPECT_EQ(run.error, CString(_T("Unable to open source file"))) << source;
        EXPECT_FALSE(run.targetExists) << source;
    }
}

TEST_F(HostileInputTest, AFailedRunClosesTheSource) {
    // The parser of a failed run is still alive: the next run on the same
    // source can open it.
    WriteAll(Path("source.pdf"), "%PDF-1.4\n1 0 obj\n(nothing)\nendobj\n");
    CRuzaGridItem status, progress;
    CBrevantPdfParser first;
    CString error;
    EXPECT_FALSE(RepairFile(&status, &first, Wide(Path("source.pdf")), Wide(Path("a.pdf")), &progress, error));
    EXPECT_EQ(error, CString(_T("No data found")));
    EXPECT_EQ(first.m_fileSource.m_hFile, CFile::hFileNull);
    EXPECT_EQ(first.m_fileTarget.m_hFile, CFile::hFileNull);
    CBrevantPdfParser second;
    error.Empty();
    EXPECT_FALSE(RepairFile(&status, &second, Wide(Path("source.pdf")), Wide(Path("b.pdf")), &progress, error));
    EXPECT_EQ(error, CString(_T("No data found")));
}

TEST_F(HostileInputTest, AFileSizeLimitIsNamed) {
    std::string source = Document();
    for (int i = 0; i < 200; ++i) source += std::to_string(100 + i) + " 0 obj\n(" + std::string(100, 'x') + ")\nendobj\n";
    WriteAll(Path("source.pdf"), source);
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit limit = old;
    limit.rlim_cur = 4096;
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    CRuzaGridItem status, progress;
    CBrevantPdfParser* parser = new CBrevantPdfParser;
    CString error;
    const BOOL result =
        RepairFile(&status, parser, Wide(Path("source.pdf")), Wide(Path("target.pdf")), &progress, error);
    delete parser;
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(result);
    EXPECT_EQ(error, _T("The file size limit was reached while accessing ") + Wide(Path("target.pdf")) + _T("."));
    EXPECT_EQ(FolderNames(m_dir), std::vector<std::string>({"source.pdf"}));
}

TEST_F(HostileInputTest, ANodeWhoseParentIsAPage) {
    // Node 5 names page 3 as its parent: it must not be written under the
    // page's number.
    const std::string source = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                               "2 0 obj\n<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>\nendobj\n" +
                               Page(3, 2) + "5 0 obj\n<< /Type /Pages /Parent 3 0 R /Kids [6 0 R] /Count 1 >>\nendobj\n" +
                               Page(6, 5);
    const Run run = Repair(source);
    ASSERT_TRUE(run.result);
    size_t copies = 0;
    for (size_t at = run.target.find("\n3 0 obj"); at != std::string::npos; at = run.target.find("\n3 0 obj", at + 1))
        ++copies;
    EXPECT_EQ(copies, 1u);
    EXPECT_TRUE(QpdfClean(Path("target.pdf")));
    EXPECT_EQ(PdfinfoPages(Path("target.pdf")), 2);
}

TEST_F(HostileInputTest, TheRewrittenCatalogIsOneObject) {
    // A stray "obj" before the catalog's own, and a catalog that runs on into
    // the next object.
    const struct {
        std::string source;
        std::string written;
    } cases[] = {
        {"junk obj\n1 0 obj << /Type /Catalog /Pages 2 0 R /Lang (en) >> endobj\n",
         "9 0 obj << /Type /Catalog /Pages 8 0 R /Lang (en) >> endobj\r\n"},
        {"1 0 obj << /Type /Catalog /Pages 2 0 R >>\n5 0 obj (x) endobj\n",
         "9 0 obj << /Type /Catalog /Pages 8 0 R >>\n\r\nendobj\r\n"},
    };
    for (const auto& c : cases) {
        // Position 0 means "no catalog": start the source with a byte to skip.
        OpenParser shifted(m_dir, "\n" + c.source);
        shifted.parser.m_nCatalogStart = 1;
        shifted.parser.m_nCatalogLength = (DWORD)c.source.size() - 1;
        shifted.parser.m_nCatalogNumber = 9;
        shifted.parser.WriteCatalog(8);
        EXPECT_EQ(shifted.Target(), c.written) << c.source;
    }
}

TEST_F(HostileInputTest, ADeepChainOfNodes) {
    // Each node holds a page and the next node, 30,000 levels deep: counting
    // the pages once per node, bottom-up, takes a moment (walking every
    // node's subtree again took more than a quarter of an hour).
    const int depth = 30000;
    const Run run = Repair(PdfGen::BlankXref(PdfGen::GenerateDeepChain(depth)));
    ASSERT_TRUE(run.result);
    EXPECT_NE(run.target.find("10 0 obj\r\n<< \r\n/Type /Pages \r\n/Kids [ 11 0 R 12 0 R ]\r\n/Count 30000 "),
              std::string::npos);
    EXPECT_EQ(PdfinfoPages(Path("target.pdf")), depth);
}
