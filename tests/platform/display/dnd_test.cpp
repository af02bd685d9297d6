// Drag and drop with another X program (tools/xdndpeer): files dropped
// from it reach the drop target of a window of ours as a file list, and a
// drag of ours taken out of our windows is dropped on it as text and the
// registered formats.
#include "tests/platform/display/display_fixture.h"

#include "controls/dropfiles.h"
#include "ole/dragdrop.h"

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <signal.h>
#include <sys/stat.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace taviro_test {
extern const char kXdndPeer[];
}

namespace dndtest {

using Clock = std::chrono::steady_clock;

// A program running beside the test, its output collected while the
// test's loop is pumped.
class Peer {
public:
    // The child's standard output goes into a pipe that Read empties. execvp looks a bare name up
    // in the PATH, so both "xdotool" and a full path work as the first argument. The child
    // inherits the environment as it is now, with the DISPLAY that the fixture set.
    explicit Peer(const std::vector<std::string>& args) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back((char*)a.c_str());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            // Reached just when execvp failed. _exit leaves without running the exit handlers or
            // flushing the stream buffers that the child copied from the test.
            _exit(127);
        }
        close(out[1]);
        fd_ = out[0];
        // Read runs between pumps, so it must not block: the peer may be waiting for an answer
        // that this thread gives by pumping.
        fcntl(fd_, F_SETFL, O_NONBLOCK);
    }
    ~Peer() {
        // A status below zero means the child was not collected yet. Once it was, its process
        // number may belong to another process and must not be killed.
        if (pid_ > 0 && status_ < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    // Pumps until the output holds `text`.
    bool WaitFor(const std::string& text) {
        // The whole output so far is searched, so text that came before the call counts too. False
        // after PumpUntil's five seconds.
        return dtest::PumpUntil([&] {
            Read();
            return output.find(text) != std::string::npos;
        });
    }
    // Pumps until the program ends (ten seconds at most): its exit status.
    int Wait() {
        // Gives the exit status, 99 for a program ended by a signal, or -1 if it still runs when
        // the time is up. The pumping matters: a peer in the middle of a drag needs this thread's
        // windows to answer before it can end.
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (status_ < 0 && Clock::now() < end) {
            dtest::Pump();
            Read();
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 99;
            else MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        // Output written between the last Read and the exit is still in the pipe.
        Read();
        return status_;
    }
    std::string output;

private:
    // Takes what is there now and stops at an empty pipe (read gives -1) or at its end (0).
    void Read() {
        char buffer[4096];
        ssize_t n;
        while (fd_ >= 0 && (n = read(fd_, buffer, sizeof buffer)) > 0) output.append(buffer, (size_t)n);
    }
    pid_t pid_ = -1;
    int fd_ = -1;
    int status_ = -1;
};

// Runs xdotool to its end while pumping, and gives its exit status, 0 for success. It suits steps
// that finish by themselves; input needed during DoDragDrop has to come from a Peer that runs
// beside it.
int Xdo(const std::vector<std::string>& args) {
    Peer p([&] {
        std::vector<std::string> all{"xdotool"};
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }());
    return p.Wait();
}

// The IUnknown part of the test's COM objects. The counts are constants and Release deletes
// nothing, so the objects can live on the stack, but they must outlive whoever holds a pointer to
// them.
template <class I>
class Unknown : public I {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }  // owned by the test
};

// A drop target that takes file lists, as a file list of the wizard would.
class FilesTarget : public Unknown<IDropTarget> {
public:
    // The effect given back while a file list is on offer; DROPEFFECT_NONE makes a target that
    // refuses.
    DWORD answer = DROPEFFECT_COPY;
    std::vector<std::string> log;
    std::vector<std::wstring> files;
    bool listRead = false;

    // Whether a file list is on offer is decided here and kept, because DragOver is not handed the
    // data object.
    STDMETHODIMP DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        log.push_back("enter");
        FORMATETC fe{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        offered = data->QueryGetData(&fe) == S_OK;
        *effect = offered ? answer : DROPEFFECT_NONE;
        return S_OK;
    }
    STDMETHODIMP DragOver(DWORD, POINTL, DWORD* effect) override {
        // Repeated moves are logged once, so the log shows the order of the calls and not their
        // number. DragEnter must have come first, since back() needs an entry.
        if (log.back() != "over") log.push_back("over");
        *effect = offered ? answer : DROPEFFECT_NONE;
        return S_OK;
    }
    STDMETHODIMP DragLeave() override {
        log.push_back("leave");
        return S_OK;
    }
    // Reads the raw bytes of the list instead of calling DragQueryFileW, so the layout of the
    // block is tested by itself. A failure is told through the effect, which stays none, while the
    // call still returns S_OK.
    STDMETHODIMP Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        log.push_back("drop");
        FORMATETC fe{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM m{};
        *effect = DROPEFFECT_NONE;
        if (data->GetData(&fe, &m) != S_OK) return S_OK;
        listRead = true;
        const BYTE* p = (const BYTE*)GlobalLock(m.hGlobal);
        const size_t size = GlobalSize(m.hGlobal);
        DWORD offset = 0, wide = 0;
        // The DROPFILES header is 20 bytes: the offset of the names at 0, the drop point at 4, a
        // flag at 12 and the wide flag at 16.
        memcpy(&offset, p, 4);
        memcpy(&wide, p + 16, 4);
        std::wstring name;
        // Steps by two-byte units and stops before half a unit at the end of the block. A list
        // that is not wide gives no names.
        for (size_t i = offset; wide && i + 1 < size; i += 2) {
            // Joined low byte first from single bytes, so the names need no alignment.
            const wchar_t ch = (wchar_t)(p[i] | (p[i + 1] << 8));
            if (ch) {
                name += ch;
            } else if (name.empty()) {
                // A zero right after another ends the list: a, 0, b, 0, 0 gives "a" and "b", and
                // the fifth unit finds an empty name.
                break;
            } else {
                files.push_back(name);
                name.clear();
            }
        }
        GlobalUnlock(m.hGlobal);
        // The receiver owns the medium and frees it, after the unlock.
        ReleaseStgMedium(&m);
        if (!files.empty()) *effect = answer;
        return S_OK;
    }

private:
    bool offered = false;
};

// Data of a drag of ours: blocks by format.
class Data : public Unknown<IDataObject> {
public:
    // A format is on offer when it has an entry here. The bytes are handed out as they stand, so
    // text must bring its own closing zero.
    std::map<CLIPFORMAT, std::string> blocks;
    // Each request gets a new global block that the caller frees. The medium is cleared first, so
    // it holds nothing after a refusal and names no other owner after a success.
    STDMETHODIMP GetData(FORMATETC* fe, STGMEDIUM* m) override {
        *m = STGMEDIUM{};
        auto it = blocks.find(fe->cfFormat);
        if (it == blocks.end() || !(fe->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
        m->tymed = TYMED_HGLOBAL;
        m->hGlobal = GlobalAlloc(GMEM_MOVEABLE, it->second.size());
        memcpy(GlobalLock(m->hGlobal), it->second.data(), it->second.size());
        GlobalUnlock(m->hGlobal);
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    // Looks at the format alone; GetData also wants the caller to accept a global block.
    STDMETHODIMP QueryGetData(FORMATETC* fe) override { return blocks.count(fe->cfFormat) ? S_OK : DV_E_FORMATETC; }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC** pp) override {
        std::vector<FORMATETC> list;
        // The map is sorted by format number, so CF_UNICODETEXT is listed before registered
        // formats, whose numbers start at 0xC000.
        for (auto& [cf, b] : blocks) list.push_back(FORMATETC{cf, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
        *pp = TavCreateFormatEnumerator(list.data(), (ULONG)list.size());
        return S_OK;
    }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

// Drops when the button is let go; gives up after fifteen seconds so that
// a drag whose end never comes fails the test instead of hanging it.
class Source : public Unknown<IDropSource> {
public:
    std::vector<DWORD> feedback;
    STDMETHODIMP QueryContinueDrag(BOOL esc, DWORD keys) override {
        // Asked before the button, so a drag past its time is cancelled even if the button is up
        // by then.
        if (esc || Clock::now() > deadline) return DRAGDROP_S_CANCEL;
        // The left button has to be down when the drag starts, or the first question already ends
        // it with a drop.
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    STDMETHODIMP GiveFeedback(DWORD effect) override {
        // Keeps changes only: none, none, copy is stored as none, copy.
        if (feedback.empty() || feedback.back() != effect) feedback.push_back(effect);
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
    // Counts from the making of the object, not from the start of the drag, so a Source is made
    // just before DoDragDrop.
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(15);
};

// Adds a visible frame covering (100, 100) to (300, 250) on the screen, so the point (150, 150)
// used by the tests lies in it, and a directory for the files shared with the peer.
class XDragAndDrop : public dtest::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // A skip or a failed ASSERT in the base leaves just the base's SetUp, so it has to be
        // looked for here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(XvfbServer::Installed("xdotool")) << "xdotool is missing (tools/deps.sh installs it)";
        ASSERT_EQ(OleInitialize(nullptr), S_OK);
        frame = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 150);
        // The other programs find the frame through the server, so it has to be viewable there,
        // not just created here.
        ASSERT_TRUE(dtest::PumpUntil([&] {
            const ::Window w = (::Window)TavGetDisplayWindow(frame);
            XWindowAttributes a;
            return w && XGetWindowAttributes(x, w, &a) && a.map_state == IsViewable;
        }));
        // The process number keeps test programs that run at the same time apart.
        dir = std::string("/tmp/taviro-dnd-") + std::to_string(getpid());
        mkdir(dir.c_str(), 0700);
    }
    // Also runs after a SetUp that stopped early, when frame and dir may still be empty. The base
    // comes last because it destroys the windows and stops the display.
    void TearDown() override {
        if (frame) RevokeDragDrop(frame);
        if (!dir.empty()) {
            // rmdir removes only an empty directory, so a test that writes a file under another
            // name has to delete it here as well.
            unlink((dir + "/list").c_str());
            unlink((dir + "/out").c_str());
            rmdir(dir.c_str());
        }
        OleUninitialize();
        DisplayTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir + "/" + name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when the peer gets its path. An earlier list is replaced.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    HWND frame = nullptr;
    std::string dir;
};

// Each case hands a URI list to the peer and compares the names that arrive. Escapes are decoded
// as UTF-8, so %C3%A9 becomes one letter, and /tmp/a%20b.pdf arrives as Z:\tmp\a b.pdf. Comments,
// web addresses, files of another host and broken escapes give no name.
TEST_F(XDragAndDrop, FilesDroppedByAnotherProgramReachTheDropTargetAsAFileList) {
    const struct {
        const char* name;
        std::string uris;
        DWORD answer;
        int peerStatus;  // 0 taken, 1 refused
        std::vector<std::wstring> files;
    } cases[] = {
        {"local files, escaped, among a comment and a web address",
         "# from a file manager\r\nfile:///tmp/a%20b.pdf\r\nfile:///tmp/%C3%A9t%C3%A9.pdf\r\nhttp://example.com/x.pdf\r\n",
         DROPEFFECT_COPY, 0, {L"Z:\\tmp\\a b.pdf", L"Z:\\tmp\\\u00E9t\u00E9.pdf"}},
        {"a target that takes nothing", "file:///tmp/a.pdf\r\n", DROPEFFECT_NONE, 1, {}},
        {"no local file at all", "http://example.com/x.pdf\nfile://elsewhere/a.pdf\nfile:///bad%zz\n",
         DROPEFFECT_COPY, 1, {}},
        {"an empty list", "", DROPEFFECT_COPY, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FilesTarget target;
        target.answer = c.answer;
        ASSERT_EQ(RegisterDragDrop(frame, &target), S_OK);
        // Revoked however the case ends: the registration holds the target.
        const struct Revoke {
            // Declared after the target and so destroyed before it, also when an ASSERT leaves the
            // loop.
            HWND h;
            ~Revoke() { RevokeDragDrop(h); }
        } revoke{frame};
        Peer peer({taviro_test::kXdndPeer, "drop", "150", "150", "text/uri-list", Write("list", c.uris)});
        EXPECT_EQ(peer.Wait(), c.peerStatus) << peer.output;
        EXPECT_EQ(target.files, c.files);
        // Stops the case before front() and back() are used on an empty log.
        ASSERT_FALSE(target.log.empty());
        EXPECT_EQ(target.log.front(), "enter");
        // The leave may come after the other program ended.
        const std::string last = c.answer ? "drop" : "leave";
        // The target's answer decides the last call, not the outcome: the last two cases do get a
        // drop, but it yields no name, the effect stays none and the peer ends with 1.
        EXPECT_TRUE(dtest::PumpUntil([&] { return target.log.back() == last; })) << target.log.back();
        if (c.peerStatus == 0) EXPECT_NE(peer.output.find("finished 1 XdndActionCopy"), std::string::npos);
    }
}

// What a window that accepts files was given.
struct Dropped {
    std::vector<std::wstring> files;
    // A point at -1 shows that no drop point was read, which (0, 0) would not.
    POINT pt{-1, -1};
    BOOL client = FALSE;
    int messages = 0;
};
// Global because the window procedure has no way to the fixture. Set anew before each drop, so
// that nothing is left from the one before.
Dropped g_dropped;

LRESULT CALLBACK TakesFiles(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m != WM_DROPFILES) return DefWindowProcW(h, m, w, l);
    HDROP drop = (HDROP)w;
    ++g_dropped.messages;
    // The index 0xFFFFFFFF asks for the number of files.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Without a buffer the call gives the length without the closing zero. The next call
        // passes one more, and that zero lands on the string's own terminator.
        std::wstring name(DragQueryFileW(drop, i, nullptr, 0), L'\0');
        DragQueryFileW(drop, i, name.data(), (UINT)name.size() + 1);
        g_dropped.files.push_back(name);
    }
    g_dropped.client = DragQueryPoint(drop, &g_dropped.pt);
    // Frees the list, so it comes after the last query.
    DragFinish(drop);
    return 0;
}

TEST_F(XDragAndDrop, FilesDroppedOnAWindowThatAcceptsFilesComeAsItsDropMessage) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = TakesFiles;
    wc.lpszClassName = L"TakesFiles";
    RegisterClassW(&wc);
    // The child covers (110, 110) to (260, 210) on the screen, so the peer's drop at (150, 150)
    // falls on it and not on the bare frame.
    HWND list = Make(WS_CHILD | WS_VISIBLE, 10, 10, 150, 100, frame, 0, L"TakesFiles");
    ASSERT_NE(list, nullptr);
    g_dropped = Dropped{};
    DragAcceptFiles(list, TRUE);
    // The first name is one character beyond the 16-bit range, four bytes in UTF-8 and a surrogate
    // pair in UTF-16.
    Peer again({taviro_test::kXdndPeer, "drop", "150", "150", "text/uri-list",
                Write("list", "file:///tmp/%F0%9F%98%80.pdf\r\nfile:///home/a.pdf\r\n")});
    EXPECT_EQ(again.Wait(), 0) << again.output;
    EXPECT_TRUE(dtest::PumpUntil([] { return g_dropped.messages > 0; }));
    EXPECT_EQ(g_dropped.files, (std::vector<std::wstring>{L"Z:\\tmp\\\U0001F600.pdf", L"Z:\\home\\a.pdf"}));
    EXPECT_EQ(g_dropped.pt.x, 40);  // (150, 150) on a child at (110, 110)
    EXPECT_EQ(g_dropped.pt.y, 40);
    EXPECT_TRUE(g_dropped.client);
    // Not for a window that stopped taking them.
    DragAcceptFiles(list, FALSE);
    g_dropped = Dropped{};
    Peer refused({taviro_test::kXdndPeer, "drop", "150", "150", "text/uri-list", Write("list", "file:///a.pdf\n")});
    EXPECT_EQ(refused.Wait(), 1) << refused.output;
    // Handles anything still queued, so that a late drop message would be counted.
    dtest::Pump();
    EXPECT_EQ(g_dropped.messages, 0);
}

TEST_F(XDragAndDrop, ADragOfOursIsDroppedOnAnotherProgramAsText) {
    const UINT rows = RegisterClipboardFormatW(L"TestDragRows");
    Data data;
    const std::wstring text = L"Zelle \u00E4 \u20AC";
    std::string utf16;
    // The closing zero belongs to the clipboard's text format; the text expected from the peer at
    // the end has none.
    for (wchar_t ch : text + L'\0') {
        utf16 += (char)(ch & 0xFF);
        utf16 += (char)(ch >> 8);
    }
    data.blocks[CF_UNICODETEXT] = utf16;
    // The length is given because the data holds a zero, where a plain literal would end.
    data.blocks[(CLIPFORMAT)rows] = std::string("r\0w", 3);
    const std::string out = dir + "/out";
    Peer peer({taviro_test::kXdndPeer, "take", "600", "100", "200", "200", out, "text/plain;charset=utf-8",
               "UTF8_STRING"});
    ASSERT_TRUE(peer.WaitFor("ready")) << peer.output;
    // A person presses the button on our window and drags to the other
    // program's window, resting there a moment before letting go.
    ASSERT_EQ(Xdo({"mousemove", "150", "150", "mousedown", "1"}), 0);
    // Source drops as soon as the left button reads as up, so the press must have reached this
    // program before the drag starts.
    ASSERT_TRUE(dtest::PumpUntil([] { return GetKeyState(VK_LBUTTON) < 0; }));
    // Runs beside the test because DoDragDrop returns only when the drag is over. The first sleep
    // lets the drag begin; (400, 160) lies outside both windows, and (650, 150) is inside the
    // peer's. The sleeps add up to 1.9 seconds, well under Source's fifteen.
    Peer person({"xdotool", "sleep", "0.3", "mousemove", "400", "160", "sleep", "0.3", "mousemove", "650", "150",
                 "sleep", "0.5", "mousemove", "660", "160", "sleep", "0.8", "mouseup", "1"});
    Source source;
    // Not a value the drag can end with, so the check below shows that the effect was written.
    DWORD effect = 0xFFFF;
    EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
    // The source allows copy and move; the result is what the other program chose.
    EXPECT_EQ(effect, (DWORD)DROPEFFECT_COPY);
    EXPECT_EQ(person.Wait(), 0);
    EXPECT_EQ(peer.Wait(), 0) << peer.output;
    EXPECT_NE(peer.output.find("application/x-taviro-format;name=TestDragRows"), std::string::npos) << peer.output;
    EXPECT_NE(peer.output.find("dropped text/plain;charset=utf-8"), std::string::npos) << peer.output;
    // Read after the peer has ended, when its file is complete.
    std::ifstream in(out, std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "Zelle \xC3\xA4 \xE2\x82\xAC");
    // The cursor showed that the other program would take it.
    EXPECT_NE(std::find(source.feedback.begin(), source.feedback.end(), (DWORD)DROPEFFECT_COPY),
              source.feedback.end());
}

// A drop target of the second program: takes the test's registered format
// and prints what it got.
class RowsTarget : public Unknown<IDropTarget> {
public:
    // Each program registers the format for itself; the shared name is what makes the two match.
    UINT format = RegisterClipboardFormatW(L"TestDragRows");
    bool done = false;
    // Answers move, so the first program can tell this target's choice from a copy.
    STDMETHODIMP DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        FORMATETC fe{(CLIPFORMAT)format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        offered = data->QueryGetData(&fe) == S_OK;
        *effect = offered ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
        return S_OK;
    }
    STDMETHODIMP DragOver(DWORD, POINTL, DWORD* effect) override {
        *effect = offered ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
        return S_OK;
    }
    STDMETHODIMP DragLeave() override { return S_OK; }
    STDMETHODIMP Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        FORMATETC fe{(CLIPFORMAT)format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM m{};
        *effect = DROPEFFECT_NONE;
        // Set before the data is read, so the program's loop ends even if reading fails.
        done = true;
        if (data->GetData(&fe, &m) != S_OK) return S_OK;
        const unsigned char* p = (const unsigned char*)GlobalLock(m.hGlobal);
        printf("dropped");
        // Bytes are unsigned, so 0xFF prints as "ff" and is not widened with its sign.
        for (size_t i = 0; i < GlobalSize(m.hGlobal); ++i) printf(" %02x", p[i]);
        printf("\n");
        fflush(stdout);
        GlobalUnlock(m.hGlobal);
        ReleaseStgMedium(&m);
        *effect = DROPEFFECT_MOVE;
        return S_OK;
    }

private:
    bool offered = false;
};

// The second program: the test program again, a window at (600, 100) that
// takes a drag of the first's registered format.
TEST(XDragSecondProgram, Take) {
    // An ordinary run of all tests gets here too and skips. The two-program test sets the
    // variable, and the inherited DISPLAY leads to that test's server.
    if (!getenv("TAVIRO_TEST_TAKE_DRAG")) GTEST_SKIP() << "run by the two-program test";
    ASSERT_TRUE(TavStartDisplay());
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"SecondDropTarget";
    RegisterClassW(&wc);
    HWND w = CreateWindowExW(0, L"SecondDropTarget", L"", WS_POPUP | WS_VISIBLE, 600, 100, 200, 200, nullptr, nullptr,
                             nullptr, nullptr);
    RowsTarget target;
    ASSERT_EQ(RegisterDragDrop(w, &target), S_OK);
    // Mapped on the server before the first program drags.
    Display* own = XOpenDisplay(nullptr);
    ASSERT_NE(own, nullptr);
    // Asked over a second connection, so the answer is the server's view of the window and not the
    // program's.
    EXPECT_TRUE(dtest::PumpUntil([&] {
        XWindowAttributes a;
        const ::Window xw = (::Window)TavGetDisplayWindow(w);
        return xw && XGetWindowAttributes(own, xw, &a) && a.map_state == IsViewable;
    }));
    XCloseDisplay(own);
    printf("ready\n");
    // Standard output is a pipe here and buffered in full, so without the flush the first program
    // would wait for the line in vain.
    fflush(stdout);
    // Longer than Source's fifteen seconds, so this window outlasts the first program's drag.
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (!target.done && Clock::now() < end) {
        dtest::Pump();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    RevokeDragDrop(w);
    DestroyWindow(w);
    OleUninitialize();
    TavStopDisplay();
}

TEST_F(XDragAndDrop, ARegisteredFormatIsDraggedToASecondProgramOfOurs) {
    // Set just around the fork: the child keeps its copy, while this process would still skip the
    // second program's test.
    setenv("TAVIRO_TEST_TAKE_DRAG", "1", 1);
    // The link is resolved in the forked child, which still is the test program, so the same
    // binary starts again with one test.
    Peer second({"/proc/self/exe", "--gtest_filter=XDragSecondProgram.Take"});
    unsetenv("TAVIRO_TEST_TAKE_DRAG");
    ASSERT_TRUE(second.WaitFor("ready")) << second.output;
    Data data;
    // A zero and a byte above 0x7F show that the data crosses as raw bytes, neither cut short nor
    // converted as text.
    data.blocks[(CLIPFORMAT)RegisterClipboardFormatW(L"TestDragRows")] = std::string("r\0\xFFw", 4);
    ASSERT_EQ(Xdo({"mousemove", "150", "150", "mousedown", "1"}), 0);
    ASSERT_TRUE(dtest::PumpUntil([] { return GetKeyState(VK_LBUTTON) < 0; }));
    Peer person({"xdotool", "sleep", "0.3", "mousemove", "650", "150", "sleep", "0.5", "mousemove", "660", "160",
                 "sleep", "0.8", "mouseup", "1"});
    Source source;
    DWORD effect = 0xFFFF;
    EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
    // The other program moved it.
    EXPECT_EQ(effect, (DWORD)DROPEFFECT_MOVE);
    EXPECT_EQ(person.Wait(), 0);
    // Collects the output up to the program's end, for the check of the printed bytes.
    second.Wait();
    EXPECT_NE(second.output.find("dropped 72 00 ff 77"), std::string::npos) << second.output;
}

// File lists as they come, good and bad: each is read as far as it goes.
TEST(DropFiles, ListsOfAnyShapeAreReadAsFarAsTheyGo) {
    // Builds a list by hand: a 20-byte header with the offset at 0 and the wide flag at 16, then
    // the names. A size other than zero cuts or pads the block: 10 leaves half a header, without
    // the wide flag.
    auto block = [](DWORD offset, BOOL wide, const std::string& names, size_t size = 0) {
        std::string b(20, '\0');
        memcpy(&b[0], &offset, 4);
        memcpy(&b[16], &wide, 4);
        b += names;
        if (size) b.resize(size);
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, b.size());
        memcpy(GlobalLock(h), b.data(), b.size());
        GlobalUnlock(h);
        return (HDROP)h;
    };
    // Six two-byte units: a, colon, 0, b, 0, 0. The literal's own length would stop at the first
    // zero.
    const std::string wide("a\0:\0\0\0b\0\0\0\0\0", 12);
    const struct {
        const char* name;
        HDROP drop;
        std::vector<std::wstring> files;
    } cases[] = {
        {"wide names", block(20, TRUE, wide), {L"a:", L"b"}},
        {"names of the code page", block(20, FALSE, std::string("x.pdf\0y\0\0", 9)), {L"x.pdf", L"y"}},
        {"a last name without its zero", block(20, TRUE, std::string("a\0\0\0b\0", 6)), {L"a"}},
        {"names beyond the block", block(4000, TRUE, wide), {}},
        {"names inside the header", block(4, TRUE, wide), {}},
        {"shorter than its header", block(20, TRUE, "", 10), {}},
        {"an empty list", block(20, TRUE, std::string("\0\0", 2)), {}},
    };
    // A name counts only when its zero lies in the block: a, 0, b gives just "a". An offset past
    // the block or inside the header gives no names.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UINT count = DragQueryFileW(c.drop, 0xFFFFFFFF, nullptr, 0);
        std::vector<std::wstring> files;
        for (UINT i = 0; i < count; ++i) {
            // Holds seven characters and the zero; the longest name in the cases has five.
            wchar_t name[8];
            // Cut to the buffer, always ended.
            const UINT n = DragQueryFileW(c.drop, i, name, 8);
            EXPECT_EQ(name[n], L'\0');
            files.push_back(name);
        }
        EXPECT_EQ(files, c.files);
        // The count is also the first index past the end, which gives 0.
        EXPECT_EQ(DragQueryFileW(c.drop, count, nullptr, 0), 0u);
        DragFinish(c.drop);
    }
    EXPECT_EQ(DragQueryFileW(nullptr, 0xFFFFFFFF, nullptr, 0), 0u);
    POINT pt;
    EXPECT_FALSE(DragQueryPoint(nullptr, &pt));
    HDROP one = block(20, TRUE, std::string("a\0\0\0", 4));
    wchar_t small[2] = {L'x', L'x'};
    // Room for one character holds just the closing zero: nothing is copied, and the x is
    // overwritten.
    EXPECT_EQ(DragQueryFileW(one, 0, small, 1), 0u);
    EXPECT_EQ(small[0], L'\0');
    DragFinish(one);
}

}  // namespace dndtest
