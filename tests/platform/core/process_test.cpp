/*
 * Tests command line splitting, named mutexes shared between processes, and starting, waiting for
 * and ending programs. A separate helper program plays the other side: the mutex tests run it
 * through a pipe and read back the numbers it prints, while the shell tests start it with
 * ShellExecuteExW or CreateProcessW and judge it by its exit code or the files it writes. Where a
 * process handle is asked for, the usual order is start, wait, read the exit code, close the
 * handle. Scripts and output files live in a temporary folder made for each shell test.
 */
#include "core/fs.h"
#include "core/memory.h"
#include "core/path.h"
#include "core/process.h"
#include "core/sync.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The process id keeps two runs of the tests at the same time from meeting in the same
// machine-wide name.
std::wstring UniqueName(const wchar_t* stem) {
    return std::wstring(L"Global\\{") + stem + L"-" + std::to_wstring(getpid()) + L"}";
}

TEST(CommandLine, SplitsByThePlatformRules) {
    struct Case {
        const wchar_t* line;
        std::vector<std::wstring> args;
    } cases[] = {
        {L"prog a b", {L"prog", L"a", L"b"}},
        {L"\"C:\\Program Files\\x.exe\" \"two words\"  tail", {L"C:\\Program Files\\x.exe", L"two words", L"tail"}},
        {L"p a\\\\b \"c\\\\\" d", {L"p", L"a\\\\b", L"c\\", L"d"}},
        {L"p \\\"q\\\" \"x\\\"y\"", {L"p", L"\"q\"", L"x\"y"}},
        {L"p \"\" x", {L"p", L"", L"x"}},
        {L"p \"a\"\"b\"", {L"p", L"a\"b"}},
        {L"C:\\dir\\p.exe\\ tail", {L"C:\\dir\\p.exe\\", L"tail"}},  // the program name has no escapes
    };
    for (const auto& c : cases) {
        int n = 0;
        LPWSTR* argv = CommandLineToArgvW(c.line, &n);
        ASSERT_NE(argv, nullptr);
        // The strings are copied out first, because the pointer array and its strings are released
        // together by the one LocalFree below.
        std::vector<std::wstring> got(argv, argv + n);
        EXPECT_EQ(got, c.args) << testing::PrintToString(std::wstring(c.line));
        // The array has one entry past the count, a null that ends it as in main.
        EXPECT_EQ(argv[n], nullptr);
        LocalFree(argv);
    }
    // Quoting gives every argument back unchanged.
    for (std::wstring arg : {L"plain", L"two words", L"", L"q\"uote", L"tail\\", L"sp ace\\", L"a\\\"b"}) {
        int n = 0;
        std::wstring line = L"prog " + TavQuoteArgument(arg);
        LPWSTR* argv = CommandLineToArgvW(line.c_str(), &n);
        ASSERT_EQ(n, 2) << testing::PrintToString(line);
        EXPECT_EQ(std::wstring(argv[1]), arg);
        LocalFree(argv);
    }
}

TEST(CommandLine, OwnLineStartsWithTheProgram) {
    int n = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &n);
    ASSERT_GE(n, 1);
    EXPECT_NE(std::wstring(argv[0]).find(L"test_platform_core_process_test"), std::wstring::npos);
    LocalFree(argv);
}

const std::string kHelper = taviro_test::kCoreHelper;

// Runs the helper through popen and reads up to two numbers from its output. The constructor
// blocks until the numbers are read or the output ends, so the caller can rely on what the helper
// did before printing. A second number that is not printed stays 0.
struct Child {
    FILE* pipe = nullptr;
    unsigned long a = 0, b = 0;
    explicit Child(const std::string& args) {
        pipe = popen((kHelper + " " + args).c_str(), "r");
        // End of output gives a negative result, so a helper that failed to start also lands here.
        // The marker 12345 matches none of the codes the tests expect, so such a failure cannot
        // pass as 0.
        if (pipe && std::fscanf(pipe, "%lu %lu", &a, &b) < 1) a = 12345;
    }
    // Covers a child nobody waited for; pclose blocks until the helper has ended.
    ~Child() {
        if (pipe) pclose(pipe);
    }
    void Wait() {
        if (pipe) pclose(pipe);
        // Cleared so that the destructor does not close the same pipe a second time.
        pipe = nullptr;
    }
};

std::string Narrow(const std::wstring& w) { return TavNarrowUtf8(w); }

TEST(NamedMutex, SeenFromAnotherProcess) {
    std::wstring name = UniqueName(L"991327F0-DCC6");
    {
        Child first("mutex '" + Narrow(name) + "' 1");  // creates it and ends at once
        // The helper must have ended before the name is created here, or this process would find
        // the object still alive.
        first.Wait();
        EXPECT_EQ(first.a, 0ul);
    }
    HANDLE mine = CreateMutexW(nullptr, FALSE, name.c_str());
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);  // the ended process left nothing behind

    Child second("mutex '" + Narrow(name) + "' 0");
    // The single quotes around the name keep the shell that popen starts from reading its
    // backslash and braces.
    second.Wait();
    EXPECT_EQ(second.a, (unsigned long)ERROR_ALREADY_EXISTS);

    // The same name in this process names the same object.
    HANDLE again = CreateMutexW(nullptr, FALSE, name.c_str());
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    // Both handles name one object, so it lives on until the second of these two closes.
    CloseHandle(again);
    CloseHandle(mine);

    Child third("mutex '" + Narrow(name) + "' 0");
    third.Wait();
    EXPECT_EQ(third.a, 0ul);  // gone with the last handle

    // While another process holds it, this one finds it and cannot open a missing one.
    Child holder("mutex '" + Narrow(name) + "' 800");
    EXPECT_EQ(holder.a, 0ul);
    HANDLE seen = CreateMutexW(nullptr, FALSE, name.c_str());
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    CloseHandle(seen);
    // The earlier handle is already closed, so only the other process keeps the object alive for
    // this open to find.
    HANDLE opened = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, name.c_str());
    EXPECT_NE(opened, nullptr);
    CloseHandle(opened);
    holder.Wait();
    // Opening never creates: with the holder ended and every handle here closed, the name is gone.
    EXPECT_EQ(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
}

TEST(NamedMutex, OwnershipExcludesOtherProcesses) {
    std::wstring name = UniqueName(L"owned");
    // TRUE makes this thread the owner from the start, so the helper's attempt to take the mutex
    // must time out.
    HANDLE m = CreateMutexW(nullptr, TRUE, name.c_str());
    ASSERT_NE(m, nullptr);
    {
        Child other("mutex '" + Narrow(name) + "' 0 own");
        other.Wait();
        EXPECT_EQ(other.a, (unsigned long)ERROR_ALREADY_EXISTS);
        // The first number is the error after creating the mutex, the second the result of waiting
        // for it.
        EXPECT_EQ(other.b, (unsigned long)WAIT_TIMEOUT);
    }
    // Gives up ownership but keeps the handle open, so the next helper meets the same object and
    // now gets it.
    ASSERT_TRUE(ReleaseMutex(m));
    {
        Child other("mutex '" + Narrow(name) + "' 0 own");
        other.Wait();
        EXPECT_EQ(other.b, (unsigned long)WAIT_OBJECT_0);
    }
    CloseHandle(m);
}

// The folder of the machine-wide names lives while an object needs it: the
// last handle closed, or a name looked up and not found, leaves no folder
// behind.
TEST(NamedMutex, TheirFolderGoesWithTheLastOne) {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char tmpl[] = "/tmp/tavobjXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string base = tmpl;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // Copied because the setenv below may invalidate the text that getenv returned. Afterwards the
    // old pointer only tells whether the variable was set at all.
    const std::string saved = old != nullptr ? old : "";
    // A private runtime folder keeps mutexes of other programs from holding the watched folder in
    // place.
    setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
    const std::string folder = base + "/taviro-objects-" + std::to_string(getuid());
    auto exists = [&] {
        struct stat st {};
        return stat(folder.c_str(), &st) == 0;
    };

    EXPECT_EQ(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, UniqueName(L"nobody").c_str()), nullptr);
    EXPECT_FALSE(exists()) << "a name not found";
    HANDLE first = CreateMutexW(nullptr, TRUE, UniqueName(L"first").c_str());
    HANDLE second = CreateMutexW(nullptr, FALSE, UniqueName(L"second").c_str());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(exists());
    CloseHandle(first);
    EXPECT_TRUE(exists()) << "another object still uses it";
    {
        Child other("mutex '" + Narrow(UniqueName(L"second")) + "' 0");  // joins and ends
        other.Wait();
        EXPECT_EQ(other.a, (unsigned long)ERROR_ALREADY_EXISTS);
    }
    // The helper joined the second mutex and ended, which must not remove a folder that this
    // process still needs.
    EXPECT_TRUE(exists());
    CloseHandle(second);
    EXPECT_FALSE(exists()) << "the last one closed";
    {
        // A process that ends without closing its object leaves its file.
        Child alone("mutex '" + Narrow(UniqueName(L"alone")) + "' 0");
        alone.Wait();
        EXPECT_EQ(alone.a, 0ul);
    }
    // The file left by the ended helper keeps the folder in place, as no closing handle cleaned up
    // after it.
    EXPECT_TRUE(exists());
    // The next object's last handle takes it along.
    HANDLE again = CreateMutexW(nullptr, FALSE, UniqueName(L"again").c_str());
    CloseHandle(again);
    EXPECT_FALSE(exists()) << "a file nobody holds is no object";

    if (old != nullptr) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    // Usually the folder has gone by now and this call just fails. rmdir removes only empty
    // folders, so it cannot take files along.
    rmdir(folder.c_str());
    rmdir(base.c_str());
}

// Gives each test a fresh folder for its scripts and output, and removes it with everything inside
// afterwards.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tavshXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
    // Starts a program that ends with this process; its handle in `info`.
    static BOOL StartTied(SHELLEXECUTEINFOW& info, const std::wstring& file, LPCWSTR parameters) {
        // The structure keeps bare pointers to the caller's strings. When a temporary is passed as
        // the file, lpFile dangles once the statement ends and must be set again before the
        // structure is reused.
        info = SHELLEXECUTEINFOW{};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_NOCLOSEPROCESS | TAV_SEE_MASK_END_WITH_CALLER;
        info.lpFile = file.c_str();
        info.lpParameters = parameters;
        return ShellExecuteExW(&info);
    }
    std::string dir_;
};

TEST_F(ShellTest, StartsAProgramWithQuotedArgumentsAndWaits) {
    std::wstring out = TavPathFromPosix(dir_ + "/out.txt");
    // The first argument selects the helper's mode and the second names its output file; the
    // remaining four come back one per line in brackets. Two spaces between arguments add no empty
    // one, backslashes not followed by a quote stay doubled, and \" inside quotes gives a plain
    // quote.
    std::wstring params = L"args \"" + out + L"\"  \"two words\" a\\\\b \"q\\\"x\" \u00e9";
    std::wstring file = TavPathFromPosix(kHelper);  // Windows form
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = file.c_str();
    info.lpParameters = params.c_str();
    info.nShow = SW_HIDE;
    ASSERT_TRUE(ShellExecuteExW(&info));
    // By the ShellExecute convention, values above 32 mean success and smaller ones are error
    // codes.
    EXPECT_GT((INT_PTR)info.hInstApp, 32);
    ASSERT_NE(info.hProcess, nullptr);
    DWORD r;
    int rounds = 0;
    while ((r = WaitForSingleObject(info.hProcess, 500)) == WAIT_TIMEOUT && rounds++ < 20) Sleep(10);
    ASSERT_EQ(r, WAIT_OBJECT_0);
    DWORD code = 1;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 0u);
    CloseHandle(info.hProcess);
    std::ifstream in(dir_ + "/out.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The accented letter arrives as its two UTF-8 bytes, c3 a9.
    EXPECT_EQ(text, "[two words]\n[a\\\\b]\n[q\"x]\n[\xc3\xa9]\n");
}

TEST_F(ShellTest, ExitCodesTimeoutsAndTermination) {
    std::wstring file = TavPathFromPosix(kHelper);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = file.c_str();
    info.lpParameters = L"exit 7 300";
    ASSERT_TRUE(ShellExecuteExW(&info));
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    // Asked right after the start, while the helper is still running; the short wait below must
    // time out for the same reason.
    EXPECT_EQ(code, (DWORD)STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 20), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
    GetExitCodeProcess(info.hProcess, &code);
    EXPECT_EQ(code, 7u);
    CloseHandle(info.hProcess);

    // The structure is reused, and the next start overwrites hProcess, so each handle is closed
    // before it.
    info.lpParameters = L"exit 0 60000";
    ASSERT_TRUE(ShellExecuteExW(&info));
    EXPECT_TRUE(TerminateProcess(info.hProcess, 42));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
    GetExitCodeProcess(info.hProcess, &code);
    // The code given to TerminateProcess is what callers must read, although the program never
    // returned it itself.
    EXPECT_EQ(code, 42u);
    CloseHandle(info.hProcess);

    // Without SEE_MASK_NOCLOSEPROCESS there is no handle.
    info.fMask = 0;
    info.lpParameters = L"exit 0";
    ASSERT_TRUE(ShellExecuteExW(&info));
    // The field still held the value of the handle closed above, so null shows that the call
    // clears it.
    EXPECT_EQ(info.hProcess, nullptr);

    // The 8-bit form, with a POSIX path.
    SHELLEXECUTEINFOA a{};
    a.cbSize = 60;
    a.fMask = SEE_MASK_NOCLOSEPROCESS;
    a.lpFile = kHelper.c_str();
    a.lpParameters = "exit 3";
    a.nShow = SW_HIDE;
    ASSERT_TRUE(ShellExecuteExA(&a));
    EXPECT_EQ(WaitForSingleObject(a.hProcess, 10000), WAIT_OBJECT_0);
    GetExitCodeProcess(a.hProcess, &code);
    EXPECT_EQ(code, 3u);
    CloseHandle(a.hProcess);
}

TEST_F(ShellTest, ScriptsWithoutInterpreterLineRunUnderTheShell) {
    std::string script = dir_ + "/Halvex.exe";
    // The text has no #! line, so the kernel refuses to run it directly despite its execute
    // permission and .exe name. The temporary stream closes at the end of the statement, so the
    // file is complete before it is started.
    std::ofstream(script) << "echo \"$1|$2|$3\" > \"" << dir_ << "/script.out\"\nexit 4\n";
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    std::wstring file = TavPathFromPosix(script);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = file.c_str();
    info.lpParameters = L"ostrelposter \"in put.pdf\"  \"out\"";
    ASSERT_TRUE(ShellExecuteExW(&info));
    ASSERT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    EXPECT_EQ(code, 4u);
    CloseHandle(info.hProcess);
    std::ifstream in(dir_ + "/script.out");
    std::string line;
    std::getline(in, line);
    // The bars show where each argument ended: the quoted one keeps its space, and the double
    // space adds nothing.
    EXPECT_EQ(line, "ostrelposter|in put.pdf|out");
}

// A program that starts a child of its own and waits for it: ending the
// program ends the child too, started either way; a program tied to the
// caller still answers its own exit code, and a missing one fails as ever.
TEST_F(ShellTest, TerminationTakesTheChildrenAndTiedProgramsKeepTheirExitCodes) {
    const std::string script = dir_ + "/parent.sh";
    // The script writes its own process id to p.<tag>, starts a sleep in the background, writes
    // that id to c.<tag>, and then waits. The tag is its first argument, so the two rounds use
    // separate files.
    std::ofstream(script) << "#!/bin/sh\necho $$ > \"" << dir_ << "/p.$1\"\nsleep 60 &\necho $! > \"" << dir_
                          << "/c.$1\"\nwait\n";
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    const std::wstring file = TavPathFromPosix(script);
    // Polls for up to about 10 seconds, as the script writes the file at its own pace. Returns 0
    // if no id turns up.
    auto pidIn = [&](const std::string& name) -> pid_t {
        for (int i = 0; i < 1000; ++i) {
            std::ifstream in(dir_ + "/" + name);
            std::string text;
            // getline sets the end-of-file flag when it finds no newline, so a half-written number
            // such as 12 out of 1234 is read again rather than used.
            if (std::getline(in, text) && in.good()) return (pid_t)std::stol(text);
            usleep(10000);
        }
        return 0;
    };
    // Counts a process as gone when its id no longer exists or it is a zombie, which has ended but
    // still holds its id until its parent collects it. Polls for about 5 seconds.
    auto gone = [](pid_t pid) {
        for (int i = 0; i < 500; ++i) {
            if (kill(pid, 0) != 0 && errno == ESRCH) return true;
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
            // The line reads like "123 (name) Z ...". The name may itself contain brackets, so the
            // search is for the last one, and the state letter stands two characters after it.
            const size_t close = text.rfind(')');
            if (close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z') return true;
            usleep(10000);
        }
        return false;
    };
    for (ULONG extra : {(ULONG)0, (ULONG)TAV_SEE_MASK_END_WITH_CALLER}) {
        SCOPED_TRACE(extra);
        const std::wstring tag = extra ? L"tied" : L"plain";
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_NOCLOSEPROCESS | extra;
        info.lpFile = file.c_str();
        info.lpParameters = tag.c_str();
        ASSERT_TRUE(ShellExecuteExW(&info));
        // Both ids must be read before terminating; otherwise the script could be ended before it
        // has started its child, and the test would prove nothing.
        const pid_t parent = pidIn("p." + TavNarrowUtf8(tag)), child = pidIn("c." + TavNarrowUtf8(tag));
        ASSERT_GT(parent, 0);
        ASSERT_GT(child, 0);
        EXPECT_TRUE(TerminateProcess(info.hProcess, 9));
        EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        EXPECT_EQ(code, 9u);
        CloseHandle(info.hProcess);
        EXPECT_TRUE(gone(parent));
        // The sleep is the script's child, not this process's, so no handle covers it and only its
        // id can show that it ended.
        EXPECT_TRUE(gone(child));
    }

    const std::wstring helper = TavPathFromPosix(kHelper);
    SHELLEXECUTEINFOW info;
    ASSERT_TRUE(StartTied(info, helper, L"exit 7 0"));
    ASSERT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    EXPECT_EQ(code, 7u);
    CloseHandle(info.hProcess);

    const std::wstring missing = TavPathFromPosix(dir_ + "/missing.exe");
    // The rest of the structure, with the tied flag, carries over from the last start, so this is
    // the tied form of a missing program.
    info.lpFile = missing.c_str();
    info.hProcess = nullptr;
    EXPECT_FALSE(ShellExecuteExW(&info));
    EXPECT_EQ((INT_PTR)info.hInstApp, (INT_PTR)SE_ERR_FNF);
    EXPECT_EQ(info.hProcess, nullptr);
}

// Starting a program tied to the caller copies nothing of the caller: while
// the program runs, the caller writes its memory without a page copied for
// anyone (a forked guard would share all of it until the program ends).
TEST_F(ShellTest, ATiedProgramLeavesTheCallersMemoryItsOwn) {
    // 64 MiB, filled with ones so that each page is already in memory before the program starts.
    const size_t size = 64u << 20;
    std::vector<char> memory(size, 1);
    SHELLEXECUTEINFOW info;
    ASSERT_TRUE(StartTied(info, TavPathFromPosix("/bin/sleep"), L"30"));
    struct rusage before, after;
    getrusage(RUSAGE_SELF, &before);
    // One write per 4096 bytes touches 16384 pages. If they were shared with a forked copy, each
    // page's first write would cost a fault to copy it.
    for (size_t i = 0; i < size; i += 4096) memory[i] = 2;
    getrusage(RUSAGE_SELF, &after);
    // The count means something only if the program was still running during the writes.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), (DWORD)WAIT_TIMEOUT);
    // The limit is 16384 / 8 = 2048 faults, which leaves room for unrelated ones but is far below
    // one per page.
    EXPECT_LT(after.ru_minflt - before.ru_minflt, (long)(size / 4096 / 8)) << "pages copied";
    EXPECT_TRUE(TerminateProcess(info.hProcess, 1));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
    CloseHandle(info.hProcess);
}

// A script without an interpreter line runs under the shell, in the folder
// given, with an empty input and its arguments, started either way.
TEST_F(ShellTest, AScriptWithoutAnInterpreterLineRunsInTheFolderGiven) {
    const std::string script = dir_ + "/plain script";
    // Line by line the script records its folder, any input it can read, and its second argument.
    // With an empty input, read fails and the "input:" line is not written.
    std::ofstream(script) << "pwd > \"$1\"\nread line && echo \"input: $line\" >> \"$1\"\necho \"arg: $2\" >> \"$1\"\nexit 3\n";
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir_ + "/work").c_str(), 0755), 0);
    const std::wstring file = TavPathFromPosix(script), folder = TavPathFromPosix(dir_ + "/work");
    for (ULONG extra : {(ULONG)0, (ULONG)TAV_SEE_MASK_END_WITH_CALLER}) {
        SCOPED_TRACE(extra);
        // Each round has its own file, so output left by the first cannot pass for that of the
        // second.
        const std::string out = dir_ + (extra ? "/tied.txt" : "/plain.txt");
        const std::wstring params = L"\"" + TavWidenUtf8(out) + L"\" two";
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_NOCLOSEPROCESS | extra;
        info.lpFile = file.c_str();
        info.lpParameters = params.c_str();
        info.lpDirectory = folder.c_str();
        ASSERT_TRUE(ShellExecuteExW(&info));
        ASSERT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        EXPECT_EQ(code, 3u);
        CloseHandle(info.hProcess);
        std::ifstream in(out);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The folder comes first and the argument follows directly; an "input:" line between them
        // would mean that the script had inherited some input.
        EXPECT_EQ(text, dir_ + "/work\narg: two\n");
    }
}

TEST_F(ShellTest, MissingAndNonExecutableTargetsFailCleanly) {
    std::ofstream(dir_ + "/doc.pdf") << "%PDF";
    // No desktop opener on PATH: documents, folders and addresses have no program.
    struct PathSwap {
        std::string old;
        // PATH is narrowed to the test folder, which holds only doc.pdf, so a search by name finds
        // nothing. The destructor puts the old value back when the test ends.
        explicit PathSwap(const std::string& now) : old(getenv("PATH") ? getenv("PATH") : "") {
            setenv("PATH", now.c_str(), 1);
        }
        ~PathSwap() { setenv("PATH", old.c_str(), 1); }
    } noOpener(dir_);
    // Each failure is reported twice, as an hInstApp code and as the last error, and the two must
    // agree. A missing file in an existing folder differs from a missing folder, and a verb other
    // than open fails even for a runnable program.
    struct Case {
        std::wstring file;
        const wchar_t* verb;
        INT_PTR hinst;
        DWORD error;
    } cases[] = {
        {TavPathFromPosix(dir_ + "/Halvex.exe"), nullptr, SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
        {TavPathFromPosix(dir_ + "/nodir/Halvex.exe"), nullptr, SE_ERR_PNF, ERROR_PATH_NOT_FOUND},
        {TavPathFromPosix(dir_ + "/doc.pdf"), L"open", SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
        {TavPathFromPosix(dir_), nullptr, SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
        {L"https://example.com/", L"open", SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
        {TavPathFromPosix(kHelper), L"print", SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
        {L"tav-no-such-program-here", nullptr, SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.file));
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_NOCLOSEPROCESS;
        info.lpVerb = c.verb;
        info.lpFile = c.file.c_str();
        EXPECT_FALSE(ShellExecuteExW(&info));
        // Read straight after the call, before another one can replace it.
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ((INT_PTR)info.hInstApp, c.hinst);
        EXPECT_EQ(info.hProcess, nullptr);
        // The short form has no structure to fill, so the same code comes back as its return
        // value.
        EXPECT_EQ((INT_PTR)ShellExecuteW(nullptr, c.verb, c.file.c_str(), nullptr, nullptr, SW_SHOWNORMAL), c.hinst);
    }
}

TEST_F(ShellTest, CreateProcessRunsACommandLine) {
    // With no separate program name given, the first argument of the line names the program, so it
    // is quoted in case its path contains spaces.
    std::wstring line = TavQuoteArgument(TavPathFromPosix(kHelper)) + L" exit 5";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW takes a writable buffer for the command line, hence data() on a string that
    // is not const.
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    EXPECT_NE(pi.dwProcessId, 0u);
    EXPECT_EQ(GetProcessId(pi.hProcess), pi.dwProcessId);
    HANDLE both[2] = {pi.hProcess, pi.hThread};
    // TRUE asks for both at once, so the thread handle must become signaled too, not only the
    // process handle. Each is then closed separately.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 5u);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
}

TEST(Processes, CurrentProcess) {
    EXPECT_EQ(GetCurrentProcessId(), (DWORD)getpid());
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(GetCurrentProcess(), &code));
    EXPECT_EQ(code, (DWORD)STILL_ACTIVE);
    // The current process cannot have ended while it asks, so this wait times out at once and the
    // exit code reads as still active.
    EXPECT_EQ(WaitForSingleObject(GetCurrentProcess(), 0), WAIT_TIMEOUT);
    // An arbitrary number that was never handed out as a handle must be refused with an error, not
    // followed as a pointer.
    EXPECT_FALSE(GetExitCodeProcess((HANDLE)(uintptr_t)0x4321, &code));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
}

}  // namespace
