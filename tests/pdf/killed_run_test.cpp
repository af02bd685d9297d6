// A run killed in the middle (a signal that cannot be caught) leaves nothing
// under the target's name, and what it left elsewhere is found through the
// caller's work folder: the work file itself, or a note of the work file
// made beside the target when the work folder lies on another file system.
#include "PdfTestSupport.h"

#include "bench/pdf/PdfGenerator.h"
#include "core/path.h"

#include <dirent.h>
#include <signal.h>

#include <algorithm>
#include <vector>

using namespace PdfTest;

namespace {

std::vector<std::string> KilledNames(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool KilledStartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

dev_t KilledDeviceOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_dev : (dev_t)-1;
}

// Kills its own process at the given call.
struct KillAt {
    long calls = 0, at = 0;
    static BOOLEAN Callback(LPVOID user, int) {
        KillAt* self = static_cast<KillAt*>(user);
        if (++self->calls == self->at) raise(SIGKILL);
        return 0;
    }
};

class KilledRunTest : public TempDir {
protected:
    // Repairs source.pdf into out/target.pdf in a child process with the
    // work folder given, killed at the callback's call `killAt` (0: never);
    // whether the child was killed.
    bool RunInChild(const std::string& workFolder, long killAt) {
        const pid_t pid = fork();
        if (pid == 0) {
            KillAt kill;
            kill.at = killAt;
            VARIANT zero;
            VariantInit(&zero);
            zero.vt = VT_I4;
            zero.lVal = 0;
            CRuzaGridItem status, progress(zero);
            CBrevantPdfParser* parser = new CBrevantPdfParser;
            parser->m_pfnCallback = &KillAt::Callback;
            parser->m_pCallbackUser = &kill;
            parser->m_strWorkFolder = workFolder.empty() ? CString() : Wide(workFolder + "/");
            CString error;
            const BOOL ok =
                RepairFile(&status, parser, Wide(Path("source.pdf")), Wide(Path("out/target.pdf")), &progress, error);
            delete parser;
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
};

}  // namespace

TEST_F(KilledRunTest, LeftoversAreFoundThroughTheWorkFolder) {
    PdfGen::Options options;
    options.pages = 300;
    WriteAll(Path("source.pdf"), PdfGen::Generate(options));
    const std::string otherFileSystem = "/dev/shm";
    const struct {
        const char* what;
        std::string parent;  // of the work folder
        bool besideTarget;   // where the work file is written
    } cases[] = {
        {"work folder beside", m_dir, false},
        {"work folder on another file system", otherFileSystem, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.besideTarget && (KilledDeviceOf(c.parent) == (dev_t)-1 || KilledDeviceOf(c.parent) == KilledDeviceOf(m_dir))) {
            std::printf("skipped: no second file system at %s\n", c.parent.c_str());
            continue;
        }
        char pattern[256];
        snprintf(pattern, sizeof pattern, "%s/taviro-work-XXXXXX", c.parent.c_str());
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const std::string work = pattern;
        mkdir(Path("out").c_str(), 0755);

        // Killed in the middle of the run, its work file begun.
        ASSERT_TRUE(RunInChild(work, 2000));
        EXPECT_FALSE(Exists(Path("out/target.pdf")));  // never an empty target
        const std::vector<std::string> beside = KilledNames(Path("out"));
        const std::vector<std::string> inWork = KilledNames(work);
        if (c.besideTarget) {
            ASSERT_EQ(beside.size(), 1u);
            EXPECT_TRUE(KilledStartsWith(beside[0], "~tav"));
            ASSERT_EQ(inWork.size(), 1u);  // its note
        } else {
            EXPECT_TRUE(beside.empty());
            ASSERT_EQ(inWork.size(), 1u);  // the work file itself
            EXPECT_TRUE(KilledStartsWith(inWork[0], "~tav"));
        }
        EXPECT_EQ(RemoveRepairLeftovers(Wide(work + "/")), c.besideTarget ? 1 : 0);
        EXPECT_TRUE(KilledNames(Path("out")).empty());
        std::filesystem::remove_all(work);

        // A whole run leaves the target alone: no note, no work file.
        ASSERT_EQ(mkdir(work.c_str(), 0700), 0);
        ASSERT_FALSE(RunInChild(work, 0));
        EXPECT_EQ(KilledNames(Path("out")), std::vector<std::string>{"target.pdf"});
        EXPECT_TRUE(KilledNames(work).empty());
        EXPECT_NE(ReadAll(Path("out/target.pdf")).find("%%EOF"), std::string::npos);
        std::filesystem::remove_all(work);
        std::filesystem::remove_all(Path("out"));
    }
}

TEST_F(KilledRunTest, NotesNameOnlyWhatTheyMayRemove) {
    // Notes as a killed run leaves them, and what they name: a work file and
    // an empty folder go; a file not named as a work file, a target that has
    // content and a folder that is not empty stay.
    const std::string work = Path("work");
    mkdir(work.c_str(), 0700);
    mkdir(Path("out").c_str(), 0755);
    mkdir(Path("out/EMPTY.PDF").c_str(), 0755);
    mkdir(Path("out/FULL.PDF").c_str(), 0755);
    WriteAll(Path("out/FULL.PDF/full.pdf"), "%PDF-1.4\n");
    WriteAll(Path("out/~tav1-2.tmp"), "partial");
    WriteAll(Path("out/mine.pdf"), "user's");
    WriteAll(Path("out/empty.pdf"), "");
    auto note = [&](const std::string& name, char kind, const std::string& path) {
        WriteAll(work + "/~tavnote-" + name, std::string(1, kind) + TavNarrowUtf8(TavPathFromPosix(path)));
    };
    note("1", 'W', Path("out/~tav1-2.tmp"));
    note("2", 'W', Path("out/mine.pdf"));
    note("3", 'E', Path("out/FULL.PDF/full.pdf"));
    note("4", 'E', Path("out/empty.pdf"));
    note("5", 'F', Path("out/EMPTY.PDF"));
    note("6", 'F', Path("out/FULL.PDF"));
    note("7", 'W', Path("out/missing.tmp"));
    WriteAll(work + "/~tavnote-8", "");  // truncated
    EXPECT_EQ(RemoveRepairLeftovers(Wide(work + "/")), 3);
    EXPECT_EQ(KilledNames(Path("out")), (std::vector<std::string>{"FULL.PDF", "mine.pdf"}));
    EXPECT_EQ(ReadAll(Path("out/mine.pdf")), "user's");
    EXPECT_EQ(ReadAll(Path("out/FULL.PDF/full.pdf")), "%PDF-1.4\n");
    EXPECT_TRUE(KilledNames(work).empty());  // the notes went
}
