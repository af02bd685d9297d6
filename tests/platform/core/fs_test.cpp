/*
 * Checks Win32-style file, folder, search, environment and module-name calls as they behave on a
 * POSIX host. The fixture gives each of its tests a fresh folder and keeps the name in two forms:
 * the calls under test get the Windows form, while the host's own functions prepare files and look
 * at the results from the other side. Failures are judged by return value and last error together,
 * and the error has to be read before another call can change it. A helper program plays the
 * second process where share modes or deletion must reach beyond this one.
 */
#include "core/fs.h"
#include "core/path.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <thread>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A fresh folder under /tmp, removed afterwards.
class FsTest : public ::testing::Test {
protected:
    // Runs before each test, so no test sees files of another. Both members name the same folder:
    // host_ has no slash at the end, dir_ ends in a backslash, and P and H rely on that when they
    // join names.
    void SetUp() override {
        char tmpl[] = "/tmp/tavfsXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        host_ = tmpl;
        dir_ = TavPathFromPosix(host_) + L"\\";
    }
    // Runs even when a test stopped at an ASSERT, so a failed test does not leave its folder
    // behind.
    void TearDown() override { std::system(("rm -rf '" + host_ + "'").c_str()); }

    std::wstring P(const std::wstring& name) const { return dir_ + name; }
    std::string H(const std::string& name) const { return host_ + "/" + name; }
    // Writes through the standard library and not through the calls under test, so a fault in
    // those cannot hide itself. An existing file is emptied first.
    void Touch(const std::string& name, const std::string& content = "") {
        std::ofstream(H(name), std::ios::binary) << content;
    }
    // Gives an empty string for a missing file as well as for an empty one; where the difference
    // matters a test must ask access too.
    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The caller owns the handle and must close it. On failure the result is INVALID_HANDLE_VALUE,
    // never null, and the reason is in GetLastError.
    HANDLE Open(const std::wstring& path, DWORD access, DWORD share, DWORD disposition, DWORD flags = 0) {
        return CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
    }

    std::string host_;
    std::wstring dir_;
};

TEST_F(FsTest, ReadWriteSeekAcrossFourGigabytes) {
    HANDLE h = Open(P(L"big.bin"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER at, now;
    at.QuadPart = 0x100000000LL - 2;  // the write straddles the 4 GiB boundary
    ASSERT_TRUE(SetFilePointerEx(h, at, &now, FILE_BEGIN));
    EXPECT_EQ(now.QuadPart, at.QuadPart);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "ABCD", 4, &n, nullptr));
    EXPECT_EQ(n, 4u);

    LARGE_INTEGER size;
    ASSERT_TRUE(GetFileSizeEx(h, &size));
    // Four bytes written from 4 GiB - 2 end at 4 GiB + 2, which the 32-bit call below splits into
    // high part 1 and low part 2.
    EXPECT_EQ(size.QuadPart, 0x100000002LL);
    DWORD high = 0;
    EXPECT_EQ(GetFileSize(h, &high), 2u);
    EXPECT_EQ(high, 1u);

    // The 32-bit form: low part returned, high part through the pointer.
    LONG moveHigh = -1;  // with the low part: -4
    // Four back from the end at 0x100000002 is 0xFFFFFFFE, so the high part drops from 1 to 0. The
    // borrow across the 32-bit boundary is the point of this case.
    DWORD low = SetFilePointer(h, -4, &moveHigh, FILE_END);
    // A low part of 0xFFFFFFFF can be a real position as well as the failure value, so callers
    // tell them apart by the last error; a successful seek must therefore clear it.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
    EXPECT_EQ(low, 0xFFFFFFFEu);
    EXPECT_EQ(moveHigh, 0);
    char buf[8] = {};
    // Asking for more than is left is no error: 8 are wanted, 4 remain, and the count says 4.
    ASSERT_TRUE(ReadFile(h, buf, 8, &n, nullptr));
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(std::string(buf, 4), "ABCD");
    ASSERT_TRUE(ReadFile(h, buf, 8, &n, nullptr));  // end of file: success, nothing read
    EXPECT_EQ(n, 0u);

    // Without a high part a position past 4 GiB cannot be answered.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    EXPECT_NE(GetLastError(), (DWORD)ERROR_SUCCESS);
    EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NEGATIVE_SEEK);

    // SetEndOfFile cuts at the current position, so the seek to 1 has to come first and leaves a
    // file of one byte.
    at.QuadPart = 1;
    ASSERT_TRUE(SetFilePointerEx(h, at, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(h));
    ASSERT_TRUE(GetFileSizeEx(h, &size));
    EXPECT_EQ(size.QuadPart, 1);
    EXPECT_EQ(GetFileType(h), (DWORD)FILE_TYPE_DISK);
    EXPECT_TRUE(FlushFileBuffers(h));
    EXPECT_TRUE(CloseHandle(h));
    // Nothing is opened between the two closes, so the old handle value cannot have been given out
    // again.
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
}

TEST_F(FsTest, DispositionsAndTheirErrors) {
    // The table rows run in order against this same file. CREATE_ALWAYS empties it, so that row
    // has to follow the ones that still expect the old text.
    Touch("exists.txt", "old");
    struct Case {
        const wchar_t* name;
        DWORD disposition;
        bool ok;
        DWORD error;  // last error after the call
        const char* content;  // content afterwards, null when no file
    } cases[] = {
        {L"exists.txt", CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
        {L"exists.txt", OPEN_EXISTING, true, ERROR_SUCCESS, "old"},
        {L"exists.txt", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
        {L"exists.txt", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
        {L"missing1.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
        {L"missing2.txt", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
        {L"new1.txt", OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
        {L"new2.txt", CREATE_ALWAYS, true, ERROR_SUCCESS, ""},
        {L"nodir\\x.txt", CREATE_NEW, false, ERROR_PATH_NOT_FOUND, nullptr},
        {L"nodir\\x.txt", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c.name)) << " " << c.disposition);
        HANDLE h = Open(P(c.name), GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
        // Saved at once, because the calls below may set the last error anew.
        DWORD err = GetLastError();
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.ok);
        // The error counts on success too: OPEN_ALWAYS and CREATE_ALWAYS report
        // ERROR_ALREADY_EXISTS when the file was there and ERROR_SUCCESS when they made it.
        EXPECT_EQ(err, c.error);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        std::string host = TavPathToPosix(P(c.name).c_str());
        // A row with null content asks access instead, since Slurp cannot show that a file is
        // missing.
        if (c.content) EXPECT_EQ(Slurp(host), c.content);
        else EXPECT_NE(access(host.c_str(), F_OK), 0);
    }
    // A folder is not a file.
    EXPECT_EQ(Open(dir_, GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    // An ordinary open of an existing folder is refused as denied, not reported as missing.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
}

// Two opens can live together only if each one's share mode allows the access the other holds, so
// the check runs both ways. With W, SR | SW first and R, SR second, the first allows reading, but
// the second does not allow the writing already going on, and it is the second that fails.
TEST_F(FsTest, ShareModesHoldWithinTheProcess) {
    Touch("s.txt", "data");
    const DWORD R = GENERIC_READ, W = GENERIC_WRITE, D = DELETE;
    const DWORD SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE, SD = FILE_SHARE_DELETE;
    struct Case {
        DWORD access1, share1, access2, share2;
        bool second;
    } cases[] = {
        {R, SR, R, SR, true},
        {R, SR, W, SR | SW, false},          // first denies writing
        {R, SR | SW, W, SR | SW, true},
        {W, SR | SW, R, SR, false},          // second denies writing, first writes
        {W, SR | SW, R, SW, true},           // second denies reading, first only writes
        {R | W, 0, R, SR | SW | SD, false},  // exclusive
        {R, SR | SW, D, SR | SW | SD, false},
        {R, SR | SD, D, SR | SW | SD, true},
        {0, 0, R | W, 0, true},              // attribute-only opens take no part
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.access1 << "/" << c.share1 << " then " << c.access2 << "/" << c.share2);
        HANDLE a = Open(P(L"s.txt"), c.access1, c.share1, OPEN_EXISTING);
        ASSERT_NE(a, INVALID_HANDLE_VALUE);
        HANDLE b = Open(P(L"s.txt"), c.access2, c.share2, OPEN_EXISTING);
        EXPECT_EQ(b != INVALID_HANDLE_VALUE, c.second);
        if (b == INVALID_HANDLE_VALUE) EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
        else CloseHandle(b);
        // By now both handles are closed, which the next open needs: one of the rows asks for read
        // and write with no sharing at all.
        CloseHandle(a);
        // Closing the first lifts its denial.
        HANDLE again = Open(P(L"s.txt"), c.access2, c.share2, OPEN_EXISTING);
        // The same request that may have failed above must now pass, which shows that the first
        // handle alone stood in its way.
        EXPECT_NE(again, INVALID_HANDLE_VALUE);
        CloseHandle(again);
    }
}

TEST_F(FsTest, RefusedOpenLeavesContentAlone) {
    Touch("keep.txt", "precious");
    HANDLE reader = Open(P(L"keep.txt"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // CREATE_ALWAYS would empty the file, so the share check has to come before any truncation.
    // Truncating as part of the host's open would lose the text before the conflict was noticed.
    EXPECT_EQ(Open(P(L"keep.txt"), GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    EXPECT_EQ(Slurp(H("keep.txt")), "precious");
    // Deleting or renaming needs the other opens to share delete access.
    EXPECT_FALSE(DeleteFileW(P(L"keep.txt").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    // POSIX would let an open file be renamed or unlinked, so this refusal has to come from the
    // share rules.
    EXPECT_FALSE(MoveFileW(P(L"keep.txt").c_str(), P(L"moved.txt").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    // Copying a file onto itself must not truncate it.
    EXPECT_FALSE(CopyFileW(P(L"keep.txt").c_str(), P(L"keep.txt").c_str(), FALSE));
    CloseHandle(reader);
    EXPECT_EQ(Slurp(H("keep.txt")), "precious");
    // The same call that failed above passes once the reader is closed.
    EXPECT_TRUE(DeleteFileW(P(L"keep.txt").c_str()));
}

TEST_F(FsTest, ShareModesHoldBetweenProcesses) {
    Touch("x.txt", "1");
    // The helper opens the file in a process of its own and prints the resulting error code, 0 for
    // success.
    std::string cmd = std::string(taviro_test::kCoreHelper) + " open '" + H("x.txt") + "' r r 1500";
    FILE* child = popen(cmd.c_str(), "r");
    ASSERT_NE(child, nullptr);
    unsigned long childResult = 99;
    // Reading the number also puts the two processes in order: it waits until the child has tried
    // its open. Without it the opens below could run before the child holds the file.
    ASSERT_EQ(std::fscanf(child, "%lu", &childResult), 1);
    EXPECT_EQ(childResult, 0ul);
    // The child reads and denies writing.
    EXPECT_EQ(Open(P(L"x.txt"), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    // Reading while sharing reads fits the child's claim, so a refusal here would mean that the
    // share modes are treated as a plain exclusive lock.
    HANDLE r = Open(P(L"x.txt"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_NE(r, INVALID_HANDLE_VALUE);
    CloseHandle(r);
    // Waits for the child to end, so its claim is gone before the exclusive open that follows.
    pclose(child);
    // Gone with the child.
    HANDLE w = Open(P(L"x.txt"), GENERIC_WRITE, 0, OPEN_EXISTING);
    EXPECT_NE(w, INVALID_HANDLE_VALUE);
    // Now this process holds it exclusively and the child is refused.
    child = popen((std::string(taviro_test::kCoreHelper) + " open '" + H("x.txt") + "' r rw 0").c_str(), "r");
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(std::fscanf(child, "%lu", &childResult), 1);
    // Here the child is the one refused, and it passes back its own last error.
    EXPECT_EQ(childResult, (unsigned long)ERROR_SHARING_VIOLATION);
    pclose(child);
    CloseHandle(w);
}

TEST_F(FsTest, DeleteOnCloseRemovesTheFile) {
    HANDLE h = Open(P(L"tmp.bin"), GENERIC_WRITE, FILE_SHARE_DELETE, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The name must stay visible while the handle is open, so unlinking the file straight after
    // the open would not do.
    EXPECT_EQ(access(H("tmp.bin").c_str(), F_OK), 0);
    CloseHandle(h);
    EXPECT_NE(access(H("tmp.bin").c_str(), F_OK), 0);
    // A process that ends with the file still open removes it too.
    std::string cmd = std::string(taviro_test::kCoreHelper) + " temp '" + H("left.bin") + "'";
    // system returns after the helper has ended, so the check below cannot come too early.
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_NE(access(H("left.bin").c_str(), F_OK), 0);
}

TEST_F(FsTest, FindListsInCaseInsensitiveNameOrder) {
    // Created out of order and in mixed case, so that neither the folder's own order nor a plain
    // byte comparison gives the expected list.
    for (const char* name : {"page10.jpg", "Page2.JPG", "page1.jpg", "b.txt", "A.txt", "noext", ".hidden"})
        Touch(name);
    ASSERT_EQ(mkdir(H("Sub").c_str(), 0777), 0);

    // Collects the names a pattern finds, or nothing if the search cannot start. The first match
    // comes from FindFirstFileW itself, hence the do loop. The error at the end is checked because
    // a false result from FindNextFileW could also mean a real failure.
    auto list = [&](const std::wstring& pattern) {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW(pattern.c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) return names;
        do names.push_back(fd.cFileName);
        while (FindNextFileW(h, &fd));
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(h));
        return names;
    };
    using V = std::vector<std::wstring>;
    // Names are compared character by character without case, not by number: page1.jpg precedes
    // page10.jpg because the dot sorts before 0, and page10.jpg precedes Page2.JPG because 1 sorts
    // before 2.
    EXPECT_EQ(list(P(L"*")), (V{L".", L"..", L".hidden", L"A.txt", L"b.txt", L"noext", L"page1.jpg", L"page10.jpg",
                                L"Page2.JPG", L"Sub"}));
    // By the Windows rule *.* also matches names that have no dot, such as noext and Sub.
    EXPECT_EQ(list(P(L"*.*")), list(P(L"*")));
    EXPECT_EQ(list(P(L"page?.jpg")), (V{L"page1.jpg", L"Page2.JPG"}));
    EXPECT_EQ(list(P(L"*.JPG")), (V{L"page1.jpg", L"page10.jpg", L"Page2.JPG"}));
    // The .* at the end of a pattern may stand for nothing at all.
    EXPECT_EQ(list(P(L"noext.*")), (V{L"noext"}));
    EXPECT_EQ(list(P(L"b.txt")), (V{L"b.txt"}));

    WIN32_FIND_DATAW fd;
    EXPECT_EQ(FindFirstFileW(P(L"*.none").c_str(), &fd), INVALID_HANDLE_VALUE);
    // A folder without a match and a folder that does not exist must be told apart by the error.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFileW(P(L"missing\\*").c_str(), &fd), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);

    // Without a wildcard the folder itself is found, not what is in it.
    HANDLE h = FindFirstFileW(P(L"Sub").c_str(), &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(h);
    EXPECT_FALSE(FindClose(h));
}

TEST_F(FsTest, AttributesFollowTheHost) {
    Touch("f.txt", "12345");
    Touch(".dot");
    // FILE_ATTRIBUTE_NORMAL stands alone: it is reported when no other attribute applies and is
    // not combined with others.
    EXPECT_EQ(GetFileAttributesW(P(L"f.txt").c_str()), (DWORD)FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesW(dir_.c_str()), (DWORD)FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(GetFileAttributesW(P(L".dot").c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(GetFileAttributesW(P(L"none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    // The parent is missing here, not just the last name, so the error changes from file to path
    // not found.
    EXPECT_EQ(GetFileAttributesW(P(L"none\\x").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);

    ASSERT_TRUE(SetFileAttributesW(P(L"f.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesW(P(L"f.txt").c_str()), (DWORD)FILE_ATTRIBUTE_READONLY);
    // On a POSIX host deletion depends on the rights to the folder and not on those of the file,
    // so the call has to test for read-only itself.
    EXPECT_FALSE(DeleteFileW(P(L"f.txt").c_str()));  // read-only files are not deleted
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    // Setting the normal attribute clears read-only again, which the open for writing further down
    // depends on.
    ASSERT_TRUE(SetFileAttributesW(P(L"f.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesW(P(L"f.txt").c_str()), (DWORD)FILE_ATTRIBUTE_NORMAL);

    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExW(P(L"f.txt").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, 5u);
    FILETIME now;
    {
        // A FILETIME counts units of 100 ns from the year 1601, so the seconds between 1601 and
        // 1970 are added to the host's clock and the sum is multiplied by ten million.
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        uint64_t t = ((uint64_t)ts.tv_sec + 11644473600ULL) * 10000000ULL;
        now.dwLowDateTime = (DWORD)t;
        now.dwHighDateTime = (DWORD)(t >> 32);
    }
    uint64_t written = ((uint64_t)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
    uint64_t current = ((uint64_t)now.dwHighDateTime << 32) | now.dwLowDateTime;
    // The values are unsigned, so the smaller is taken from the larger; otherwise a small
    // difference the wrong way would wrap to a huge number. Ten minutes are allowed.
    EXPECT_LT(current > written ? current - written : written - current, 600ULL * 10000000ULL);

    // Write and access times can be set through a handle; they keep 100 ns units.
    HANDLE h = Open(P(L"f.txt"), GENERIC_WRITE, 0, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    FILETIME set{0x89ABCDE0u, 0x01D5F000u}, created, accessed, lastWrite;
    // The null leaves the creation time out of the change.
    ASSERT_TRUE(SetFileTime(h, nullptr, &set, &set));
    ASSERT_TRUE(GetFileTime(h, &created, &accessed, &lastWrite));
    EXPECT_EQ(lastWrite.dwLowDateTime, set.dwLowDateTime);
    EXPECT_EQ(lastWrite.dwHighDateTime, set.dwHighDateTime);
    // One step of the high half is about 429 seconds, so this is a coarser check than the one for
    // the write time.
    EXPECT_EQ(accessed.dwHighDateTime, set.dwHighDateTime);
    CloseHandle(h);
}

TEST_F(FsTest, SymbolicLinksAreReparsePoints) {
    Touch("f.txt", "x");
    ASSERT_EQ(mkdir(H("d").c_str(), 0755), 0);
    ASSERT_EQ(symlink(H("d").c_str(), H("to-d").c_str()), 0);
    ASSERT_EQ(symlink(H("f.txt").c_str(), H("to-f").c_str()), 0);
    ASSERT_EQ(symlink(H("gone").c_str(), H("dangling").c_str()), 0);
    // A link shows the directory bit of its target and the reparse bit of its own. The plain file
    // link below has the reparse bit alone, and the target itself has no reparse bit.
    EXPECT_EQ(GetFileAttributesW(P(L"to-d").c_str()), (DWORD)(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    EXPECT_EQ(GetFileAttributesW(P(L"to-f").c_str()), (DWORD)FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(GetFileAttributesW(P(L"d").c_str()), (DWORD)FILE_ATTRIBUTE_DIRECTORY);

    std::set<std::wstring> links;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(P(L"*").c_str(), &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) links.insert(fd.cFileName);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    // The dangling link must be listed although its target is missing, so the search has to look
    // at the link itself: following it would fail.
    EXPECT_EQ(links, (std::set<std::wstring>{L"dangling", L"to-d", L"to-f"}));
}

// A copy is whole: a file of several megabytes, an empty one, and a file on
// another file system whose size reads 0 while reading shows its bytes.
TEST_F(FsTest, CopiesAreWholeForLargeEmptyAndOtherFileSystemsFiles) {
    std::string large(2u << 20, '\0');
    // The product repeats every 256 bytes, and the second term shifts it by one for each 4 KiB
    // block. Neighbouring blocks therefore differ, and a block that is lost, doubled or swapped
    // with the next one shows up.
    for (size_t i = 0; i < large.size(); ++i) large[i] = (char)(i * 131 + i / 4096);
    Touch("large.bin", large);
    Touch("empty.bin", "");
    struct Case {
        std::wstring from;
        std::string content;
    } cases[] = {
        {P(L"large.bin"), large},
        {P(L"empty.bin"), ""},
        {TavPathFromPosix("/proc/self/mounts"), Slurp("/proc/self/mounts")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from));
        // An empty read from the proc file would make its row prove nothing, so the test stops
        // there. The row that is meant to be empty has another path.
        ASSERT_FALSE(c.content.empty() && c.from.find(L"proc") != std::wstring::npos);
        // The target is the same in each round and may be replaced. The empty file thus also has
        // to shrink the 2 MiB copy left by the round before.
        EXPECT_TRUE(CopyFileW(c.from.c_str(), P(L"copy.bin").c_str(), FALSE));
        const std::string copy = Slurp(H("copy.bin"));
        EXPECT_EQ(copy.size(), c.content.size());
        // Compared as a truth value, so that a failure does not print megabytes of data.
        EXPECT_TRUE(copy == c.content);
    }
    // A file with holes keeps them: its copy takes no more disk than it.
    Touch("holes.bin", "");
    // Growing a file with truncate adds length but writes no data, which makes the hole.
    ASSERT_EQ(truncate(H("holes.bin").c_str(), 32 << 20), 0);
    {
        // Opened for both reading and writing, because opening for output alone would empty the
        // file and lose its 32 MiB length.
        std::fstream f(H("holes.bin"), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(8 << 20);
        f << "island";
    }
    ASSERT_TRUE(CopyFileW(P(L"holes.bin").c_str(), P(L"holes-copy.bin").c_str(), FALSE));
    const std::string copy = Slurp(H("holes-copy.bin"));
    ASSERT_EQ(copy.size(), (size_t)32 << 20);
    EXPECT_EQ(copy.compare(8 << 20, 6, "island"), 0);
    // The first byte that is not zero must be the island at 8 MiB, so the holes read back as
    // zeros.
    EXPECT_EQ(copy.find_first_not_of('\0'), (size_t)8 << 20);
    struct stat st;
    ASSERT_EQ(stat(H("holes-copy.bin").c_str(), &st), 0);
    // st_blocks counts units of 512 bytes actually in use. A copy that wrote out the zeros would
    // take about 32 MiB and fail the limit of 4 MiB.
    EXPECT_LT(st.st_blocks * 512, 4 << 20);
}

TEST_F(FsTest, CopyMoveAndFolders) {
    Touch("a.txt", "alpha");
    Touch("b.txt", "beta");
    // The last argument forbids replacing the target, and the check after it shows that the
    // refusal left the old text in place.
    EXPECT_FALSE(CopyFileW(P(L"a.txt").c_str(), P(L"b.txt").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS);
    EXPECT_EQ(Slurp(H("b.txt")), "beta");
    EXPECT_TRUE(CopyFileW(P(L"a.txt").c_str(), P(L"b.txt").c_str(), FALSE));
    EXPECT_EQ(Slurp(H("b.txt")), "alpha");
    EXPECT_FALSE(CopyFileW(P(L"none").c_str(), P(L"c.txt").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

    Touch("c.txt", "gamma");
    // A plain move does not replace an existing target, unlike the host's rename, which would do
    // so silently. The flag in the next move asks for it.
    EXPECT_FALSE(MoveFileW(P(L"c.txt").c_str(), P(L"b.txt").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileExW(P(L"c.txt").c_str(), P(L"b.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(Slurp(H("b.txt")), "gamma");

    EXPECT_TRUE(CreateDirectoryW(P(L"D").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryW(P(L"D").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryW(P(L"X\\Y").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(MoveFileW(P(L"b.txt").c_str(), P(L"D\\b.txt").c_str()));
    EXPECT_FALSE(RemoveDirectoryW(P(L"D").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_DIR_NOT_EMPTY);
    // A folder is not deleted as a file, whatever it holds; RemoveDirectoryW is the call for that
    // and wants it empty.
    EXPECT_FALSE(DeleteFileW(P(L"D").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    EXPECT_TRUE(DeleteFileW(P(L"D\\b.txt").c_str()));
    // A backslash at the end of the folder name is accepted.
    EXPECT_TRUE(RemoveDirectoryW(P(L"D\\").c_str()));
    // The folder D is gone by now, so the path is what is missing and not just the file.
    EXPECT_FALSE(DeleteFileW(P(L"D\\b.txt").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
}

// Opening a named pipe never waits for its peer, and only a regular file is
// copied (a pipe or a device may never end); a stuck open is let go after a
// while by a passing writer, so that the test fails instead of hanging.
TEST_F(FsTest, SpecialFilesNeverBlockAnOpenOrACopy) {
    ASSERT_EQ(mkfifo(H("pipe").c_str(), 0600), 0);
    // Shared between the two threads: the test sets done, the watchdog sets released, and the
    // other side only reads it.
    std::atomic<bool> done{false}, released{false};
    // Wakes every 100 ms and does nothing for the first 50 rounds, about five seconds, so a run
    // without a stuck open ends before it touches the pipe. After that it offers a peer in each
    // round until the test is done.
    std::thread watchdog([&] {
        for (int i = 0; !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (i < 50 || done) continue;
            // A peer of each side comes and goes.
            for (int side : {O_WRONLY, O_RDONLY}) {
                // Without O_NONBLOCK the watchdog would get stuck itself. For writing, the open
                // fails while nobody reads, hence the test of fd.
                const int fd = open(H("pipe").c_str(), side | O_NONBLOCK);
                if (fd >= 0) close(fd);
            }
            released = true;
        }
    });
    HANDLE h = Open(P(L"pipe"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    // From here to the join no ASSERT may be used: it would return while the thread is still
    // running, and destroying a thread that was not joined ends the whole program.
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    char byte = 0;
    // Starts at 1 so that the 0 expected below must have been written by ReadFile.
    DWORD got = 1;
    EXPECT_TRUE(ReadFile(h, &byte, 1, &got, nullptr));  // no writer: the end at once
    EXPECT_EQ(got, 0u);
    CloseHandle(h);
    // Writing without a reader is refused, not waited for.
    EXPECT_EQ(Open(P(L"pipe"), GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    for (const std::wstring& source : {P(L"pipe"), std::wstring(L"Z:\\dev\\null")}) {
        EXPECT_FALSE(CopyFileW(source.c_str(), P(L"copy").c_str(), FALSE));
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
        // The source has to be refused before the target is created, or an empty copy would be
        // left behind.
        EXPECT_EQ(GetFileAttributesW(P(L"copy").c_str()), INVALID_FILE_ATTRIBUTES);
    }
    done = true;
    // The thread uses local variables by reference, so it must end before they go out of scope;
    // after this, released no longer changes.
    watchdog.join();
    EXPECT_FALSE(released) << "an open waited for the pipe's writer";
}

TEST_F(FsTest, TempNamesAreUniqueAndCreated) {
    wchar_t temp[MAX_PATH];
    DWORD n = GetTempPathW(MAX_PATH, temp);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(temp[n - 1], L'\\');
    EXPECT_EQ(temp[1], L':');

    std::set<std::wstring> names;
    for (int i = 0; i < 50; ++i) {
        wchar_t name[MAX_PATH];
        // Only three characters of the prefix are used, so TAVIRO gives names that begin with TAV.
        // With 0 as the number the call picks a free one and creates the file, which keeps the
        // name taken for the next round.
        UINT u = GetTempFileNameW(dir_.c_str(), L"TAVIRO", 0, name);
        ASSERT_NE(u, 0u);
        EXPECT_TRUE(names.insert(name).second);
        std::wstring s = name;
        EXPECT_EQ(s.find(dir_ + L"TAV"), 0u);
        EXPECT_EQ(s.substr(s.size() - 4), L".TMP");
        EXPECT_EQ(GetFileAttributesW(name), (DWORD)FILE_ATTRIBUTE_NORMAL);
    }
    wchar_t name[MAX_PATH];
    // A number given by the caller is used as it is, written in hexadecimal, and comes back as the
    // result.
    EXPECT_EQ(GetTempFileNameW(dir_.c_str(), L"ab", 0x1A2B, name), 0x1A2Bu);
    EXPECT_EQ(std::wstring(name), dir_ + L"ab1A2B.TMP");
    EXPECT_EQ(GetFileAttributesW(name), INVALID_FILE_ATTRIBUTES);  // a given number creates nothing
    EXPECT_EQ(GetTempFileNameW(P(L"missing").c_str(), L"x", 0, name), 0u);
}

TEST_F(FsTest, SearchPathFindsFilesAlongAList) {
    ASSERT_EQ(mkdir(H("one").c_str(), 0777), 0);
    ASSERT_EQ(mkdir(H("two").c_str(), 0777), 0);
    Touch("two/tool.exe");
    Touch("one/tool");
    std::wstring list = P(L"one") + L";" + P(L"two");
    wchar_t buf[MAX_PATH];
    LPWSTR part = nullptr;
    // The extension is added to a name that has none, so the file called just tool in the first
    // folder is passed over and the search goes on to the second.
    DWORD n = SearchPathW(list.c_str(), L"tool", L".exe", MAX_PATH, buf, &part);
    EXPECT_EQ(std::wstring(buf, n), P(L"two\\tool.exe"));
    ASSERT_NE(part, nullptr);
    // The part pointer leads into buf at the file name behind the last backslash; it owns nothing
    // and lives as long as buf.
    EXPECT_STREQ(part, L"tool.exe");
    // Without an extension the first folder matches. The result is the length without the
    // terminator.
    EXPECT_EQ(SearchPathW(list.c_str(), L"tool", nullptr, MAX_PATH, buf, nullptr), (DWORD)P(L"one\\tool").size());
    // With too small a buffer the result is the size needed, and that does count the terminator:
    // one more than the length.
    EXPECT_EQ(SearchPathW(list.c_str(), L"tool", L".exe", 3, buf, nullptr), (DWORD)P(L"two\\tool.exe").size() + 1);
    EXPECT_EQ(SearchPathW(list.c_str(), L"none", nullptr, MAX_PATH, buf, nullptr), 0u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    EXPECT_GT(SearchPathW(nullptr, L"sh", nullptr, MAX_PATH, buf, nullptr), 0u);  // along $PATH
}

TEST_F(FsTest, FoldersAndSpaceOfTheHost) {
    ULARGE_INTEGER avail, total, free;
    ASSERT_TRUE(GetDiskFreeSpaceExW(dir_.c_str(), &avail, &total, &free));
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(avail.QuadPart, total.QuadPart);
    EXPECT_FALSE(GetDiskFreeSpaceExW(P(L"none\\x").c_str(), &avail, &total, &free));

    // This variable sets the folder reported as the Windows folder, so the results can be checked
    // against the test's own.
    setenv("TAVIRO_WINDIR", host_.c_str(), 1);
    wchar_t buf[MAX_PATH];
    // The name comes back without a backslash at the end, one character shorter than dir_.
    EXPECT_EQ(GetWindowsDirectoryW(buf, MAX_PATH), (UINT)dir_.size() - 1);
    EXPECT_EQ(std::wstring(buf) + L"\\", dir_);
    // dir_ keeps its backslash and system32 adds 8 characters. The call with a buffer of 3 below
    // asks for one more, for the terminator.
    EXPECT_EQ(GetSystemDirectoryW(buf, MAX_PATH), (UINT)(dir_.size() + 8));
    EXPECT_EQ(std::wstring(buf), dir_ + L"system32");
    EXPECT_EQ(GetSystemDirectoryW(buf, 3), (UINT)(dir_.size() + 9));
    unsetenv("TAVIRO_WINDIR");

    // Paths given in the host's form work the same.
    Touch("posix.txt", "p");
    std::wstring posix = TavWidenUtf8(H("posix.txt"));
    EXPECT_EQ(GetFileAttributesW(posix.c_str()), (DWORD)FILE_ATTRIBUTE_NORMAL);
    HANDLE h = CreateFileW(posix.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
}

TEST(Environment, VariablesAndExpansion) {
    // The accented letter is two bytes in UTF-8 but one character here, so the length of 5 below
    // shows that characters are counted and not bytes.
    ASSERT_TRUE(SetEnvironmentVariableW(L"TAV_TEST_VAR", L"v\u00e4lue"));
    wchar_t buf[64];
    EXPECT_EQ(GetEnvironmentVariableW(L"TAV_TEST_VAR", buf, 64), 5u);
    EXPECT_STREQ(buf, L"v\u00e4lue");
    EXPECT_EQ(GetEnvironmentVariableW(L"tav_test_var", buf, 64), 5u);  // names ignore case
    // Too small a buffer gives the size needed with the terminator, 5 + 1; a successful call
    // leaves the terminator out.
    EXPECT_EQ(GetEnvironmentVariableW(L"TAV_TEST_VAR", buf, 3), 6u);
    wchar_t out[128];
    // An unknown name stays as written, percent signs included, and so does a lone percent sign.
    // The count includes the terminator: 7 for the bracketed value, 13 for the unknown name, 4 for
    // 100%, 2 spaces and 1 make 27.
    EXPECT_EQ(ExpandEnvironmentStringsW(L"[%TAV_TEST_VAR%] %TAV_NO_SUCH% 100%", out, 128), 27u);
    EXPECT_STREQ(out, L"[v\u00e4lue] %TAV_NO_SUCH% 100%");
    EXPECT_EQ(ExpandEnvironmentStringsW(L"%TAV_TEST_VAR%", out, 3), 6u);
    // A null value removes the variable, which also cleans up for other tests.
    ASSERT_TRUE(SetEnvironmentVariableW(L"TAV_TEST_VAR", nullptr));
    EXPECT_EQ(GetEnvironmentVariableW(L"TAV_TEST_VAR", buf, 64), 0u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ENVVAR_NOT_FOUND);
}

TEST(ModuleFileName, IsTheExecutableInWindowsForm) {
    wchar_t buf[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
    ASSERT_GT(n, 3u);
    std::wstring path(buf, n);
    // Searching backwards from position 0 can match at the start alone, so this is a test for the
    // prefix.
    EXPECT_EQ(path.rfind(L"Z:\\", 0), 0u);
    EXPECT_NE(path.find(L"test_platform_core_fs_test"), std::wstring::npos);
    EXPECT_EQ(GetFileAttributesW(buf), (DWORD)FILE_ATTRIBUTE_NORMAL);
    wchar_t small[5];
    // A result equal to the buffer size is the sign of a cut name: four characters and the
    // terminator fill the five places.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);  // truncated, terminated
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::wstring(small), path.substr(0, 4));
}

}  // namespace
