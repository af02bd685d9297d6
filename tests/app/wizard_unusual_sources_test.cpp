// Listed names that are no regular file (a pipe, a device, a socket, a
// folder, each named ".pdf") get their row's error and nothing else, with
// the page rasteriser present: nothing blocks the run, no copy is made.
#include "core/path.h"
#include "tests/app/WizardViewFixture.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

using namespace apptest;

namespace {

class WizardSpecialSourcesTest : public WizardViewFixture {
protected:
    void SetUp() override {
        WizardViewFixture::SetUp();
        // A stand-in rasteriser that notes each call and writes one page.
        dir.Write("Halvex.exe", "#!/bin/sh\n"
                                "printf '%s\\n' \"$2\" >> '" + dir.Host("calls") + "'\n"
                                "out=$(printf '%s' \"$3\" | sed 's/^[Zz]://; s#\\\\#/#g')\n"
                                "mkdir -p \"$out\"\n"
                                "printf 'P6\\n1 1\\n255\\n\\377\\0\\0' > \"$out/page-1.ppm\"\n");
        chmod(dir.Host("Halvex.exe").c_str(), 0755);
        view->SetRasteriserPath(dir.Win("Halvex.exe"));
    }
    // The drop message of a file manager with these paths.
    void DropOnView(const std::vector<std::wstring>& names) {
        std::string block(20, '\0');
        const DWORD offset = 20, wide = 1;
        memcpy(&block[0], &offset, 4);
        memcpy(&block[16], &wide, 4);
        for (const std::wstring& n : names)
            for (wchar_t ch : n + L'\0') {
                block += (char)(ch & 0xFF);
                block += (char)((ch >> 8) & 0xFF);
            }
        block += std::string(2, '\0');
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, block.size());
        memcpy(GlobalLock(h), block.data(), block.size());
        GlobalUnlock(h);
        view->SendMessage(WM_DROPFILES, (WPARAM)h, 0);
    }
    int Calls() {
        const std::string calls = ReadHostFile(dir.Host("calls"));
        return (int)std::count(calls.begin(), calls.end(), '\n');
    }
};

TEST_F(WizardSpecialSourcesTest, NoRegularFileGetsItsErrorAndNothingElse) {
    ASSERT_EQ(mkfifo(dir.Host("pipe.pdf").c_str(), 0600), 0);
    // A device of its own name (the null device), or a link to it where
    // devices cannot be made.
    if (mknod(dir.Host("device.pdf").c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        ASSERT_EQ(symlink("/dev/null", dir.Host("device.pdf").c_str()), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = dir.Host("socket.pdf");
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    memcpy(addr.sun_path, sockPath.c_str(), sockPath.size());
    ASSERT_EQ(bind(sock, (sockaddr*)&addr, sizeof addr), 0);
    dir.MakeFolder("folder.pdf");
    WriteDamagedPdf(dir.Host("good.pdf"), 2);

    // A run stuck on the pipe is let go after a while (a writer comes and
    // goes), so that the test fails instead of hanging.
    std::atomic<bool> finished{false}, released{false};
    std::thread watchdog([&] {
        apptest::WaitPatiently([&] { return finished.load(); });
        if (finished) return;
        const int fd = open(dir.Host("pipe.pdf").c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            released = true;
            close(fd);
        }
    });
    const char* const kinds[] = {"pipe.pdf", "device.pdf", "socket.pdf", "folder.pdf"};
    for (const char* kind : {"pipe.pdf", "device.pdf", "socket.pdf"}) Select({(LPCWSTR)dir.Win(kind)});
    // The file dialog opens a folder rather than choosing it: a file
    // manager drops it.
    DropOnView({(LPCWSTR)dir.Win("folder.pdf")});
    Repair({(LPCWSTR)dir.Win("good.pdf")});
    finished = true;
    watchdog.join();
    close(sock);
    EXPECT_FALSE(released) << "the run blocked on the pipe";

    const std::vector<RowView> rows = ReadRows(*view);
    ASSERT_EQ(rows.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kinds[i]);
        EXPECT_EQ(rows[i].status, L"Unable to open source file");
        EXPECT_EQ(rows[i].statusColor, CQuillonView::kFailedColor);
        CString upper(kinds[i]);
        upper.MakeUpper();
        EXPECT_EQ(GetFileAttributesW(out.Win() + L"\\" + upper), INVALID_FILE_ATTRIBUTES) << "no output folder";
    }
    // Only the regular file went to the rasteriser (twice: source, repair).
    EXPECT_EQ(rows[4].status, L"Done");
    EXPECT_EQ(Calls(), 2);
    EXPECT_EQ(completion.shown.size(), 1u);
}

}  // namespace
