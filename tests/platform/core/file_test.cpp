/*
 * Runs the file classes against real files in a temporary directory and against memory blocks. The
 * fixture gives each name in two forms: a backslash path for the classes under test and a POSIX
 * path for standard streams, so what a class wrote is checked by a separate route. Failures arrive
 * as exceptions thrown by pointer, which the catching code has to delete. The memory file tests
 * need no directory and concentrate on growth, gaps and who owns a buffer after it is attached or
 * detached.
 */
#include "core/collections.h"
#include "core/file.h"
#include "core/fs.h"
#include "core/path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so this has to be a writable
        // array, not a pointer to a literal.
        char tmpl[] = "/tmp/taviro_file_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_posixDir = tmpl;
        m_dir = CString(TavPathFromPosix(m_posixDir).c_str());
    }
    void TearDown() override {
        // The quotes keep the path a single word for the shell.
        std::string cmd = "rm -rf '" + m_posixDir + "'";
        (void)std::system(cmd.c_str());
    }
    CString Path(LPCTSTR name) const { return m_dir + L"\\" + name; }
    std::string Posix(const char* name) const { return m_posixDir + "/" + name; }
    // Binary mode lets carriage returns and zero bytes through unchanged. A file that cannot be
    // opened also gives an empty string, so an empty result alone does not prove that the file
    // exists.
    std::string Contents(const char* name) const {
        std::ifstream in(Posix(name), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The stream closes on return, so the bytes are in the file before the test opens it.
    void Put(const char* name, const std::string& bytes) const {
        std::ofstream out(Posix(name), std::ios::binary);
        out << bytes;
    }

    std::string m_posixDir;
    CString m_dir;
};

// Runs f and returns the cause of the E it throws, or -1 if nothing is thrown; an exception of
// another type passes through to the test. E comes first so that callers name it and F is deduced.
template <class E, class F>
int CauseOf(F f) {
    try {
        f();
    } catch (E* e) {
        // The cause is copied out first because the object may be gone after Delete.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// Exposes the buffer size of a memory file.
struct ProbeMemFile : CMemFile {
    using CMemFile::CMemFile;
    // This is the allocated capacity, while GetLength gives the bytes in use.
    SIZE_T BufferSize() const { return m_nBufferSize; }
};

}  // namespace

// ---------------------------------------------------------------- CFile

TEST_F(FileTest, WriteReadSeekLength) {
    CString name = Path(L"data.bin");
    {
        // The inner block ends the file's life, and so closes it, before its contents are read
        // back.
        CFile f(name, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary | CFile::osSequentialScan);
        f.Write("0123456789", 10);
        EXPECT_EQ(f.GetPosition(), 10u);
        f.Flush();
    }
    EXPECT_EQ(Contents("data.bin"), "0123456789");

    CFile f;
    ASSERT_TRUE(f.Open(name, CFile::modeReadWrite | CFile::shareExclusive));
    EXPECT_NE(f.m_hFile, CFile::hFileNull);
    EXPECT_EQ(f.GetLength(), 10u);
    char buf[16] = {};
    // Four bytes back from the end of ten is offset 6. The read then asks for 16 bytes and gets
    // the 4 that are left; at the end a read returns 0 and does not throw.
    EXPECT_EQ(f.Seek(-4, CFile::end), 6u);
    EXPECT_EQ(f.Read(buf, 16), 4u);
    EXPECT_STREQ(buf, "6789");
    EXPECT_EQ(f.Read(buf, 16), 0u);
    f.SeekToBegin();
    EXPECT_EQ(f.Seek(2, CFile::current), 2u);
    // Overwrites offsets 2 and 3, giving 01ab456789. Cutting to 6 leaves 01ab45, and growing to 8
    // adds two zero bytes.
    f.Write("ab", 2);
    EXPECT_EQ(f.SeekToEnd(), 10u);
    f.SetLength(6);
    EXPECT_EQ(f.GetLength(), 6u);
    f.SetLength(8);
    EXPECT_EQ(f.GetLength(), 8u);
    EXPECT_EQ(CauseOf<CFileException>([&] { f.Seek(-1, CFile::begin); }), CFileException::badSeek);
    f.Close();
    EXPECT_EQ(f.m_hFile, CFile::hFileNull);
    // The length is passed explicitly because a string built from the literal alone would stop at
    // the first zero byte.
    EXPECT_EQ(Contents("data.bin"), std::string("01ab45\0\0", 8));
}

TEST_F(FileTest, OpenFailuresReportCauses) {
    // modeCreate creates the file but not the folders above it, so the second row fails on the
    // path and not on the file.
    struct Case {
        CString name;
        UINT flags;
        int cause;
        LONG osError;
    } cases[] = {
        {Path(L"missing.txt"), CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
        {Path(L"no\\such\\folder\\x.txt"), CFile::modeCreate | CFile::modeWrite, CFileException::badPath,
         ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        CFile f;
        CFileException e;
        // Given an exception object, Open returns false and fills it in instead of throwing.
        EXPECT_FALSE(f.Open(c.name, c.flags, &e));
        EXPECT_EQ(e.m_cause, c.cause);
        EXPECT_EQ(e.m_lOsError, c.osError);
        EXPECT_TRUE(e.m_strFileName == c.name);
        EXPECT_EQ(f.m_hFile, CFile::hFileNull);
        TCHAR message[256];
        EXPECT_TRUE(e.GetErrorMessage(message, 256));
        EXPECT_NE(std::wstring(message).find(c.name.GetString()), std::wstring::npos);

        // The constructor throws the same.
        try {
            CFile thrown(c.name, c.flags);
            ADD_FAILURE() << "no exception";
        } catch (CFileException* pe) {
            EXPECT_EQ(pe->m_cause, c.cause);
            EXPECT_TRUE(pe->m_strFileName == c.name);
            pe->Delete();
        }
    }
}

// Creating over an existing file empties it even if nothing is written. With modeNoTruncate the 12
// old bytes stay and writing starts at offset 0, so three bytes replace only the first word.
TEST_F(FileTest, CreateTruncatesUnlessNoTruncate) {
    Put("keep.txt", "old contents");
    {
        CFile f(Path(L"keep.txt"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        EXPECT_EQ(f.GetLength(), 12u);
        f.Write("OLD", 3);
    }
    EXPECT_EQ(Contents("keep.txt"), "OLD contents");
    { CFile f(Path(L"keep.txt"), CFile::modeCreate | CFile::modeWrite); }
    EXPECT_EQ(Contents("keep.txt"), "");
}

TEST_F(FileTest, ShareModesAndAccess) {
    Put("s.txt", "x");
    CFile first(Path(L"s.txt"), CFile::modeRead | CFile::shareDenyWrite);
    CFile reader;
    EXPECT_TRUE(reader.Open(Path(L"s.txt"), CFile::modeRead | CFile::shareDenyNone));
    CFile writer;
    CFileException e;
    // The writer itself denies nothing; it is refused because the first handle, still open, denies
    // writing to others.
    EXPECT_FALSE(writer.Open(Path(L"s.txt"), CFile::modeWrite | CFile::shareDenyNone, &e));
    EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
    // A read-only handle refuses writes.
    EXPECT_EQ(CauseOf<CFileException>([&] { first.Write("y", 1); }), CFileException::accessDenied);
}

TEST_F(FileTest, NamesAndStatus) {
    Put("report.v1.pdf", "12345");
    CFile f(Path(L"report.v1.pdf"), CFile::modeRead);
    EXPECT_TRUE(f.GetFileName() == L"report.v1.pdf");
    // Only the last extension is cut off, so the inner dot stays in the title.
    EXPECT_TRUE(f.GetFileTitle() == L"report.v1");
    EXPECT_TRUE(f.GetFilePath() == Path(L"report.v1.pdf"));
    EXPECT_EQ(f.GetFilePath().Left(3), CString(L"Z:\\"));

    CFileStatus st;
    ASSERT_TRUE(f.GetStatus(st));
    EXPECT_EQ(st.m_size, 5u);
    EXPECT_GT(st.m_mtime.GetTime(), 0);
    EXPECT_TRUE(CString(st.m_szFullName) == Path(L"report.v1.pdf"));

    // A POSIX name is taken as a path on Z:.
    CFileStatus st2;
    ASSERT_TRUE(CFile::GetStatus(CString(Posix("report.v1.pdf").c_str()), st2));
    EXPECT_EQ(st2.m_size, 5u);
    EXPECT_TRUE(CString(st2.m_szFullName) == Path(L"report.v1.pdf"));
    EXPECT_EQ(st2.m_attribute & CFile::directory, 0);
    EXPECT_EQ(st2.m_mtime.GetTime(), st.m_mtime.GetTime());
    // A missing file gives a false return here, whereas Remove and Rename throw.
    EXPECT_FALSE(CFile::GetStatus(Path(L"nothing.pdf"), st2));
    ASSERT_TRUE(CFile::GetStatus(m_dir, st2));
    EXPECT_NE(st2.m_attribute & CFile::directory, 0);
}

TEST_F(FileTest, RenameAndRemove) {
    Put("a.txt", "a");
    CFile::Rename(Path(L"a.txt"), Path(L"B.txt"));
    EXPECT_EQ(Contents("B.txt"), "a");
    CFile::Remove(Path(L"B.txt"));
    // Asks the system directly, so the check does not depend on the class that did the removing.
    EXPECT_EQ(access(Posix("B.txt").c_str(), F_OK), -1);
    EXPECT_EQ(CauseOf<CFileException>([&] { CFile::Remove(Path(L"B.txt")); }), CFileException::fileNotFound);
    EXPECT_EQ(CauseOf<CFileException>([&] { CFile::Rename(Path(L"B.txt"), Path(L"c.txt")); }),
              CFileException::fileNotFound);
}

TEST_F(FileTest, ArchiveOverADiskFile) {
    CString name = Path(L"state.bin");
    CDWordArray a;
    a.Add(1);
    a.Add(2);
    {
        CFile f(name, CFile::modeCreate | CFile::modeWrite);
        // Declared after the file and therefore destroyed before it, so the archive can still
        // write out its buffered bytes while the file is open.
        CArchive ar(&f, CArchive::store);
        EXPECT_TRUE(ar.m_strFileName == name);
        a.Serialize(ar);
        ar << CString(L"t\x00E9xt");
    }
    // Two bytes of count, two four-byte values, the marker FF FE FF, one byte of length and four
    // UTF-16 units: 2 + 8 + 3 + 1 + 8 = 22.
    EXPECT_EQ(Contents("state.bin"), std::string("\x02\0\x01\0\0\0\x02\0\0\0\xFF\xFE\xFF\x04t\0\xE9\0x\0t\0", 22));
    CFile f(name, CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    CDWordArray b;
    b.Serialize(ar);
    CString s;
    ar >> s;
    EXPECT_EQ(b.GetSize(), 2);
    EXPECT_TRUE(s == L"t\x00E9xt");
    // All 22 bytes have been consumed, so one more byte must fail with endOfFile and not return a
    // made-up value.
    try {
        BYTE extra;
        ar >> extra;
        ADD_FAILURE() << "no exception";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        EXPECT_TRUE(e->m_strFileName == name);
        e->Delete();
    }
}

// ---------------------------------------------------------------- CStdioFile

TEST_F(FileTest, StdioTextMode) {
    CString name = Path(L"lines.txt");
    {
        CStdioFile f(name, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString(L"first\n");
        f.WriteString(L"caf\x00E9 \x20AC \x4E2D\n");  // the last one has no ANSI byte
        f.WriteString(L"\n");
        f.WriteString(L"end");
    }
    // Each \n becomes \r\n on disk, and characters turn into single ANSI bytes: E9 for the
    // accented letter, 80 for the euro sign, a question mark for the one without a byte.
    EXPECT_EQ(Contents("lines.txt"), "first\r\ncaf\xE9 \x80 ?\r\n\r\nend");

    CStdioFile f(name, CFile::modeRead);  // text is the default
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_TRUE(line == L"first");
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_TRUE(line == L"caf\x00E9 \x20AC ?");
    // A blank line counts as a successful read of an empty string; only the end of the file
    // returns false. Loops must test the return value, not the text.
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_TRUE(line == L"end");
    EXPECT_FALSE(f.ReadString(line));

    // The buffer form keeps the line end and stops at nMax - 1 characters.
    f.SeekToBegin();
    TCHAR buf[8];
    // Room for 4 leaves 3 characters and the terminator. The next call goes on within the same
    // line, and its \r\n counts as one character.
    ASSERT_NE(f.ReadString(buf, 4), nullptr);
    EXPECT_STREQ(buf, L"fir");
    ASSERT_NE(f.ReadString(buf, 8), nullptr);
    EXPECT_STREQ(buf, L"st\n");
    f.Seek(-3, CFile::end);
    ASSERT_NE(f.ReadString(buf, 8), nullptr);
    EXPECT_STREQ(buf, L"end");
    EXPECT_EQ(f.ReadString(buf, 8), nullptr);
}

TEST_F(FileTest, StdioBinaryModeAndMixedAccess) {
    CString name = Path(L"bin.dat");
    CStdioFile f(name, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary);
    f.WriteString(L"a\nb\r\n");
    std::string big(10000, 'z');
    f.Write(big.data(), (UINT)big.size());
    EXPECT_EQ(f.GetLength(), 10005u);  // pending bytes count
    EXPECT_EQ(f.GetPosition(), 10005u);
    f.SeekToBegin();
    char head[5];
    EXPECT_EQ(f.Read(head, 5), 5u);
    EXPECT_EQ(std::string(head, 5), "a\nb\r\n");
    // A write after a read lands at the read position.
    f.Write("Q", 1);
    std::string rest(20000, 0);
    // Five bytes were read and one written, so the position is 6 and 10005 - 6 = 9999 bytes
    // remain, fewer than the buffer could take.
    UINT n = f.Read(rest.data(), (UINT)rest.size());
    EXPECT_EQ(n, 9999u);
    f.SeekToBegin();
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_TRUE(line == L"a");
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_TRUE(line == L"b\r");  // binary mode keeps the carriage return
    f.Close();
    std::string all = Contents("bin.dat");
    ASSERT_EQ(all.size(), 10005u);
    EXPECT_EQ(all.substr(0, 6), "a\nb\r\nQ");
}

TEST_F(FileTest, StdioSeeksAroundTheBuffer) {
    std::string data;
    // Neighbouring bytes differ and the pattern repeats every 26, so a read from a slightly wrong
    // offset shows up as different text.
    for (int i = 0; i < 20000; ++i) data += (char)('a' + (i * 7) % 26);
    Put("seek.dat", data);
    CStdioFile f(Path(L"seek.dat"), CFile::modeRead | CFile::typeBinary);
    // Relative steps start where the previous 12-byte read ended: after 100 the position is 112,
    // so -50 leads to 62. The step -10 from the end leaves only 10 bytes to read.
    struct Step {
        LONGLONG off;
        UINT from;
    } steps[] = {{100, CFile::begin}, {-50, CFile::current}, {4090, CFile::begin}, {3, CFile::current},
                 {-10, CFile::end},   {0, CFile::begin},     {8191, CFile::begin}, {-8000, CFile::current}};
    for (const Step& s : steps) {
        ULONGLONG pos = f.Seek(s.off, s.from);
        char buf[12] = {};
        UINT n = f.Read(buf, 12);
        // substr also stops at the end of the data, so the short read needs no special case.
        ASSERT_EQ(std::string(buf, n), data.substr((size_t)pos, 12)) << s.off << " " << s.from;
        EXPECT_EQ(f.GetPosition(), pos + n);
    }
}

// ---------------------------------------------------------------- CMemFile

TEST(MemFile, GrowsInSteps) {
    // Capacity is rounded up to a multiple of the grow size: 65 bytes in steps of 32 need 96.
    struct Case {
        UINT grow;
        UINT write;
        SIZE_T buffer;
    } cases[] = {{1024, 1, 1024}, {1024, 1025, 2048}, {32, 10, 32}, {32, 65, 96}};
    for (const Case& c : cases) {
        ProbeMemFile f(c.grow);
        std::string data(c.write, 'x');
        f.Write(data.data(), c.write);
        EXPECT_EQ(f.BufferSize(), c.buffer) << c.grow << " " << c.write;
        EXPECT_EQ(f.GetLength(), c.write);
    }
}

TEST(MemFile, SeekLengthAndGaps) {
    CMemFile f;
    f.Write("abc", 3);
    // Seeking past the end is allowed and does not change the length by itself. The write at
    // offset 5 makes it 6, and the skipped bytes read as zero.
    EXPECT_EQ(f.Seek(2, CFile::end), 5u);
    f.Write("d", 1);
    EXPECT_EQ(f.GetLength(), 6u);
    f.SeekToBegin();
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, 8), 6u);
    EXPECT_EQ(std::string(buf, 6), std::string("abc\0\0d", 6));
    // The position is 6, so -7 would lead to -1.
    EXPECT_EQ(CauseOf<CFileException>([&] { f.Seek(-7, CFile::current); }), CFileException::badSeek);
    // Shortening pulls the position back from 6 to the new end. Growing again must show zeros, not
    // the old third byte.
    f.SetLength(2);
    EXPECT_EQ(f.GetPosition(), 2u);
    f.SetLength(4);
    f.SeekToBegin();
    EXPECT_EQ(f.Read(buf, 8), 4u);
    EXPECT_EQ(std::string(buf, 4), std::string("ab\0\0", 4));
    // Detach passes the buffer to the caller, who releases it with free, and leaves the file
    // empty.
    BYTE* p = f.Detach();
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(f.GetLength(), 0u);
    std::free(p);
    // Usable again after Detach.
    f.Write("z", 1);
    EXPECT_EQ(f.GetLength(), 1u);
}

TEST(MemFile, AttachedBuffers) {
    BYTE fixed[4] = {1, 2, 3, 4};
    // Without a grow size the file works directly in the caller's array: writes change it, it
    // cannot grow, and Detach returns that same array, which must not be freed.
    CMemFile f(fixed, 4);
    EXPECT_EQ(f.GetLength(), 4u);  // a fixed buffer is all file
    f.Seek(1, CFile::begin);
    f.Write("\x09", 1);
    EXPECT_EQ(fixed[1], 9);
    f.SeekToEnd();
    try {
        f.Write("x", 1);
        ADD_FAILURE() << "no exception";
    } catch (CMemoryException* e) {
        e->Delete();
    }
    EXPECT_EQ(f.Detach(), fixed);

    // With a grow size the buffer starts empty and is reallocated.
    BYTE* heap = static_cast<BYTE*>(std::malloc(2));
    CMemFile g;
    g.Attach(heap, 2, 16);
    EXPECT_EQ(g.GetLength(), 0u);
    g.Write("hello", 5);
    BYTE* out = g.Detach();
    EXPECT_EQ(std::memcmp(out, "hello", 5), 0);
    std::free(out);
}

TEST(SharedFile, DetachHandsOverGlobalMemory) {
    CSharedFile f;  // GMEM_DDESHARE | GMEM_MOVEABLE, grown by 4096
    std::string data(5000, 'q');
    f.Write(data.data(), (UINT)data.size());
    EXPECT_EQ(f.GetLength(), 5000u);
    HGLOBAL h = f.Detach();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(f.GetLength(), 0u);
    // The size is that of the whole block, two steps of 4096, not the 5000 bytes written. A
    // receiver cannot learn the data length from the handle.
    EXPECT_EQ(GlobalSize(h), 8192u);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);  // handed over unlocked
    EXPECT_EQ(GlobalFlags(h) & GMEM_DDESHARE, (UINT)GMEM_DDESHARE);
    const char* p = static_cast<const char*>(GlobalLock(h));
    EXPECT_EQ(std::string(p, 5000), data);
    GlobalUnlock(h);

    // SetHandle: the block becomes the file, and the file frees it.
    {
        CSharedFile g(GMEM_MOVEABLE);
        // FALSE forbids growth, and the whole block counts as file content, unused tail included.
        g.SetHandle(h, FALSE);
        EXPECT_EQ(g.GetLength(), 8192u);
        char buf[3];
        EXPECT_EQ(g.Read(buf, 3), 3u);
        EXPECT_EQ(std::string(buf, 3), "qqq");
        g.SeekToEnd();
        try {
            g.Write("x", 1);  // may not grow
            ADD_FAILURE() << "no exception";
        } catch (CMemoryException* e) {
            e->Delete();
        }
    }
    // The file took ownership with SetHandle and freed the block when it was destroyed, so the old
    // handle is now invalid.
    EXPECT_EQ(GlobalFlags(h), (UINT)GMEM_INVALID_HANDLE);

    // Archive into shared memory, as the clipboard code does.
    CSharedFile s(GMEM_MOVEABLE, 4096);
    {
        CArchive ar(&s, CArchive::store);
        ar << (LONG)7 << CString(L"x");
    }
    // The length has to be read before Detach, which resets it to 0.
    ULONGLONG len = s.GetLength();
    HGLOBAL hs = s.Detach();
    const BYTE* b = static_cast<const BYTE*>(GlobalLock(hs));
    // Four bytes of number, three of marker, one of length and two for the single character.
    ASSERT_EQ(len, 10u);
    EXPECT_EQ(std::memcmp(b, "\x07\0\0\0\xFF\xFE\xFF\x01x\0", 10), 0);
    GlobalUnlock(hs);
    // After Detach the block belongs to the caller, so the test has to free it.
    GlobalFree(hs);
}
