// Test objects of the OLE area: a data object whose formats can misbehave,
// a recording drop target and drop source, and a fixture with OLE
// initialised.
#pragma once

#include "ole/ole.h"
#include "tests/platform/user/input_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace oletest {

// IUnknown for a test object of one interface.
template <class I>
class Counted : public I {
public:
    explicit Counted(const IID& iid) : m_iid(iid) {}
    virtual ~Counted() = default;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, m_iid)) {
            *ppv = static_cast<I*>(this);
            this->AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)++refs; }
    STDMETHODIMP_(ULONG) Release() override { return (ULONG)--refs; }  // owned by the test
    std::atomic<long> refs{1};

private:
    IID m_iid;
};

// A stream that says it holds `declared` bytes and gives `bytes`.
class LyingStream : public Counted<IStream> {
public:
    LyingStream(std::vector<BYTE> bytes, ULONGLONG declared) : Counted(IID_IStream), m_bytes(std::move(bytes)), m_declared(declared) {}
    STDMETHODIMP Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        ULONG n = (ULONG)std::min<size_t>(cb, m_bytes.size() - m_pos);
        std::memcpy(pv, m_bytes.data() + m_pos, n);
        m_pos += n;
        reads += n;
        if (pcbRead) *pcbRead = n;
        return n < cb ? S_FALSE : S_OK;
    }
    STDMETHODIMP Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPos) override {
        if (origin == STREAM_SEEK_SET) m_pos = (size_t)move.QuadPart;
        if (newPos) newPos->QuadPart = m_pos;
        return S_OK;
    }
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP Commit(DWORD) override { return S_OK; }
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Stat(STATSTG* st, DWORD) override {
        *st = STATSTG{};
        st->cbSize.QuadPart = m_declared;
        return S_OK;
    }
    STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }
    size_t reads = 0;

private:
    std::vector<BYTE> m_bytes;
    ULONGLONG m_declared;
    size_t m_pos = 0;
};

// What GetData answers for a format.
enum class Serve {
    Global,       // a global block of the bytes
    Stream,       // a stream over them
    NullHandle,   // S_OK with no handle at all
    ShortStream,  // a stream that ends before the size it declares
    HugeStream,   // a stream that declares 4 GiB
    Fail,         // E_FAIL
};

class FakeDataObject : public Counted<IDataObject> {
public:
    FakeDataObject() : Counted(IID_IDataObject) {}
    void Offer(CLIPFORMAT cf, std::vector<BYTE> bytes, Serve serve = Serve::Global) {
        m_formats[cf] = Entry{std::move(bytes), serve};
    }
    int getDataCalls = 0;
    std::vector<LyingStream*> streams;  // handed out, kept for inspection
    ~FakeDataObject() override {
        for (LyingStream* s : streams) delete s;
    }

    STDMETHODIMP GetData(FORMATETC* fe, STGMEDIUM* m) override {
        ++getDataCalls;
        *m = STGMEDIUM{};
        auto it = m_formats.find(fe->cfFormat);
        if (it == m_formats.end()) return DV_E_FORMATETC;
        const Entry& e = it->second;
        switch (e.serve) {
        case Serve::Global: {
            HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, e.bytes.size());
            if (!e.bytes.empty()) {
                std::memcpy(GlobalLock(h), e.bytes.data(), e.bytes.size());
                GlobalUnlock(h);
            }
            m->tymed = TYMED_HGLOBAL;
            m->hGlobal = h;
            return S_OK;
        }
        case Serve::Stream:
        case Serve::ShortStream:
        case Serve::HugeStream: {
            ULONGLONG declared = e.bytes.size();
            if (e.serve == Serve::ShortStream) declared += 100;
            if (e.serve == Serve::HugeStream) declared = 4ull << 30;
            LyingStream* s = new LyingStream(e.bytes, declared);
            streams.push_back(s);
            m->tymed = TYMED_ISTREAM;
            m->pstm = s;
            s->AddRef();
            return S_OK;
        }
        case Serve::NullHandle:
            m->tymed = TYMED_HGLOBAL;
            return S_OK;
        default:
            return E_FAIL;
        }
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* fe) override {
        return m_formats.count(fe->cfFormat) ? S_OK : DV_E_FORMATETC;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD dir, IEnumFORMATETC** pp) override {
        std::vector<FORMATETC> list;
        for (auto& [cf, e] : m_formats) {
            bool stream = e.serve != Serve::Global && e.serve != Serve::NullHandle;
            list.push_back(FORMATETC{cf, nullptr, DVASPECT_CONTENT, -1, (DWORD)(stream ? TYMED_ISTREAM : TYMED_HGLOBAL)});
        }
        *pp = TavCreateFormatEnumerator(list.data(), (ULONG)list.size());
        return S_OK;
    }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    struct Entry {
        std::vector<BYTE> bytes;
        Serve serve;
    };
    std::map<CLIPFORMAT, Entry> m_formats;
};

// A drop target that answers `effect` and records what it is told.
class FakeDropTarget : public Counted<IDropTarget> {
public:
    FakeDropTarget() : Counted(IID_IDropTarget) {}
    DWORD effect = DROPEFFECT_COPY;
    std::vector<std::string> log;
    std::vector<DWORD> allowedSeen;
    DWORD lastKeys = 0;
    POINTL lastPt{0, 0};
    IDataObject* dataSeen = nullptr;
    std::function<void(const std::string&)> onCall;

    STDMETHODIMP DragEnter(IDataObject* p, DWORD keys, POINTL pt, DWORD* pe) override {
        dataSeen = p;
        return Answer("enter", keys, pt, pe);
    }
    STDMETHODIMP DragOver(DWORD keys, POINTL pt, DWORD* pe) override { return Answer("over", keys, pt, pe); }
    STDMETHODIMP DragLeave() override {
        log.push_back("leave");
        if (onCall) onCall("leave");
        return S_OK;
    }
    STDMETHODIMP Drop(IDataObject* p, DWORD keys, POINTL pt, DWORD* pe) override {
        dataSeen = p;
        return Answer("drop", keys, pt, pe);
    }
    int Count(const std::string& what) const { return (int)std::count(log.begin(), log.end(), what); }

private:
    HRESULT Answer(const char* what, DWORD keys, POINTL pt, DWORD* pe) {
        log.push_back(what);
        allowedSeen.push_back(*pe);
        lastKeys = keys;
        lastPt = pt;
        if (onCall) onCall(what);  // may change the answer
        *pe = effect;
        return S_OK;
    }
};

// A drop source that behaves as the platform's default one: Esc cancels,
// releasing the left button drops. It records the effects it is shown and
// the cursor on screen at each question.
class FakeDropSource : public Counted<IDropSource> {
public:
    FakeDropSource() : Counted(IID_IDropSource) {}
    std::vector<DWORD> feedback;
    std::vector<HCURSOR> cursorsSeen;
    int questions = 0;
    std::function<void()> onQuestion;

    STDMETHODIMP QueryContinueDrag(BOOL esc, DWORD keys) override {
        ++questions;
        cursorsSeen.push_back(GetCursor());
        if (onQuestion) onQuestion();
        if (esc) return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    STDMETHODIMP GiveFeedback(DWORD effect) override {
        feedback.push_back(effect);
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
};

// Releases the left button at a point once `ms` have passed on the test
// clock, so that a drag whose ending a test waits for ends anyway (and the
// test fails instead of hanging) when what should end it never comes.
class ReleaseWatchdog {
public:
    ReleaseWatchdog(POINT at, UINT ms) {
        Where() = at;
        m_timer = SetTimer(nullptr, 0, ms, &Fire);
    }
    ~ReleaseWatchdog() { KillTimer(nullptr, m_timer); }
    static bool& Fired() {
        static bool fired = false;
        return fired;
    }

private:
    static POINT& Where() {
        static POINT at{0, 0};
        return at;
    }
    static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        Fired() = true;
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, Where().x, Where().y);
    }
    UINT_PTR m_timer;
};

// OLE initialised on top of the input fixture (manual clock, input reset,
// windows destroyed afterwards).
class OleTest : public itest::InputTest {
protected:
    void SetUp() override {
        itest::InputTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    }
    void TearDown() override {
        itest::InputTest::TearDown();
        OleUninitialize();
    }
    HWND Top(int x, int y, int cx, int cy, const wchar_t* title) {
        HWND h = itest::InputTest::Top(x, y, cx, cy);
        SetWindowTextW(h, title);
        return h;
    }
    // A child of a class of choice (destroyed with its parent).
    HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int cx, int cy) {
        HWND h = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent, nullptr, nullptr,
                                 nullptr);
        EXPECT_NE(h, nullptr);
        return h;
    }
    // The left button goes down at p and the thread takes the message, so
    // that its key state says so.
    static void PressAt(POINT p) {
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
        Pump();
    }
};

}  // namespace oletest
