// Drag and drop with another X program (tools/xdndpeer): files dropped
// from it reach the drop target of a window of ours as a file list, and a
// drag of ours taken out of our windows is dropped on it as text and the
// registered formats.
#include "tests/platform/display/display_fixture.h"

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
            _exit(127);
        }
        close(out[1]);
        fd_ = out[0];
        fcntl(fd_, F_SETFL, O_NONBLOCK);
    }
    ~Peer() {
        if (pid_ > 0 && status_ < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    // Pumps until the output holds `text`.
    bool WaitFor(const std::string& text) {
        return dtest::PumpUntil([&] {
            Read();
            return output.find(text) != std::string::npos;
        });
    }
    // Pumps until the program ends (ten seconds at most): its exit status.
    int Wait() {
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (status_ < 0 && Clock::now() < end) {
            dtest::Pump();
            Read();
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 99;
            else MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        Read();
        return status_;
    }
    std::string output;

private:
    void Read() {
        char buffer[4096];
        ssize_t n;
        while (fd_ >= 0 && (n = read(fd_, buffer, sizeof buffer)) > 0) output.append(buffer, (size_t)n);
    }
    pid_t pid_ = -1;
    int fd_ = -1;
    int status_ = -1;
};

int Xdo(const std::vector<std::string>& args) {
    Peer p([&] {
        std::vector<std::string> all{"xdotool"};
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }());
    return p.Wait();
}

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
    DWORD answer = DROPEFFECT_COPY;
    std::vector<std::string> log;
    std::vector<std::wstring> files;
    bool listRead = false;

    STDMETHODIMP DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        log.push_back("enter");
        FORMATETC fe{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        offered = data->QueryGetData(&fe) == S_OK;
        *effect = offered ? answer : DROPEFFECT_NONE;
        return S_OK;
    }
    STDMETHODIMP DragOver(DWORD, POINTL, DWORD* effect) override {
        if (log.back() != "over") log.push_back("over");
        *effect = offered ? answer : DROPEFFECT_NONE;
        return S_OK;
    }
    STDMETHODIMP DragLeave() override {
        log.push_back("leave");
        return S_OK;
    }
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
        memcpy(&offset, p, 4);
        memcpy(&wide, p + 16, 4);
        std::wstring name;
        for (size_t i = offset; wide && i + 1 < size; i += 2) {
            const wchar_t ch = (wchar_t)(p[i] | (p[i + 1] << 8));
            if (ch) {
                name += ch;
            } else if (name.empty()) {
                break;
            } else {
                files.push_back(name);
                name.clear();
            }
        }
        GlobalUnlock(m.hGlobal);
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
    std::map<CLIPFORMAT, std::string> blocks;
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
    STDMETHODIMP QueryGetData(FORMATETC* fe) override { return blocks.count(fe->cfFormat) ? S_OK : DV_E_FORMATETC; }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC** pp) override {
        std::vector<FORMATETC> list;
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
        if (esc || Clock::now() > deadline) return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    STDMETHODIMP GiveFeedback(DWORD effect) override {
        if (feedback.empty() || feedback.back() != effect) feedback.push_back(effect);
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(15);
};

class XDragAndDrop : public dtest::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(XvfbServer::Installed("xdotool")) << "xdotool is missing (tools/deps.sh installs it)";
        ASSERT_EQ(OleInitialize(nullptr), S_OK);
        frame = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 150);
        ASSERT_TRUE(dtest::PumpUntil([&] {
            const ::Window w = (::Window)TavGetDisplayWindow(frame);
            XWindowAttributes a;
            return w && XGetWindowAttributes(x, w, &a) && a.map_state == IsViewable;
        }));
        dir = std::string("/tmp/taviro-dnd-") + std::to_string(getpid());
        mkdir(dir.c_str(), 0700);
    }
    void TearDown() override {
        if (frame) RevokeDragDrop(frame);
        if (!dir.empty()) {
            unlink((dir + "/list").c_str());
            unlink((dir + "/out").c_str());
            rmdir(dir.c_str());
        }
        OleUninitialize();
        DisplayTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    HWND frame = nullptr;
    std::string dir;
};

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
            HWND h;
            ~Revoke() { RevokeDragDrop(h); }
        } revoke{frame};
        Peer peer({taviro_test::kXdndPeer, "drop", "150", "150", "text/uri-list", Write("list", c.uris)});
        EXPECT_EQ(peer.Wait(), c.peerStatus) << peer.output;
        EXPECT_EQ(target.files, c.files);
        ASSERT_FALSE(target.log.empty());
        EXPECT_EQ(target.log.front(), "enter");
        EXPECT_EQ(target.log.back(), c.answer ? "drop" : "leave");
        if (c.peerStatus == 0) EXPECT_NE(peer.output.find("finished 1 XdndActionCopy"), std::string::npos);
    }
}

TEST_F(XDragAndDrop, ADragOfOursIsDroppedOnAnotherProgramAsText) {
    const UINT rows = RegisterClipboardFormatW(L"TestDragRows");
    Data data;
    const std::wstring text = L"Zelle \u00E4 \u20AC";
    std::string utf16;
    for (wchar_t ch : text + L'\0') {
        utf16 += (char)(ch & 0xFF);
        utf16 += (char)(ch >> 8);
    }
    data.blocks[CF_UNICODETEXT] = utf16;
    data.blocks[(CLIPFORMAT)rows] = std::string("r\0w", 3);
    const std::string out = dir + "/out";
    Peer peer({taviro_test::kXdndPeer, "take", "600", "100", "200", "200", out, "text/plain;charset=utf-8",
               "UTF8_STRING"});
    ASSERT_TRUE(peer.WaitFor("ready")) << peer.output;
    // A person presses the button on our window and drags to the other
    // program's window, resting there a moment before letting go.
    ASSERT_EQ(Xdo({"mousemove", "150", "150", "mousedown", "1"}), 0);
    ASSERT_TRUE(dtest::PumpUntil([] { return GetKeyState(VK_LBUTTON) < 0; }));
    Peer person({"xdotool", "sleep", "0.3", "mousemove", "400", "160", "sleep", "0.3", "mousemove", "650", "150",
                 "sleep", "0.5", "mousemove", "660", "160", "sleep", "0.8", "mouseup", "1"});
    Source source;
    DWORD effect = 0xFFFF;
    EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, (DWORD)DROPEFFECT_COPY);
    EXPECT_EQ(person.Wait(), 0);
    EXPECT_EQ(peer.Wait(), 0) << peer.output;
    EXPECT_NE(peer.output.find("application/x-taviro-format;name=TestDragRows"), std::string::npos) << peer.output;
    EXPECT_NE(peer.output.find("dropped text/plain;charset=utf-8"), std::string::npos) << peer.output;
    std::ifstream in(out, std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "Zelle \xC3\xA4 \xE2\x82\xAC");
    // The cursor showed that the other program would take it.
    EXPECT_NE(std::find(source.feedback.begin(), source.feedback.end(), (DWORD)DROPEFFECT_COPY),
              source.feedback.end());
}

}  // namespace dndtest
