// GUID text and creation, and the component object basics.
#include "core/core.h"
#include "core/com.h"
#include "core/guid.h"
#include "core/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>

namespace {

DEFINE_GUID(kTaskbarList, 0x56FDF344, 0xFD6D, 0x11D0, 0x95, 0x8A, 0x00, 0x60, 0x97, 0xC9, 0xA0, 0x90);

// The braced text has 38 characters, and the returned count of 39 includes the terminator.
std::wstring Text(const GUID& g) {
    wchar_t buf[39];
    EXPECT_EQ(StringFromGUID2(g, buf, 39), 39);
    return buf;
}

} // namespace

TEST(Guid, TextFormAndRoundTrip) {
    EXPECT_EQ(Text(kTaskbarList), L"{56FDF344-FD6D-11D0-958A-006097C9A090}");
    EXPECT_EQ(Text(GUID_NULL), L"{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(Text(IID_IDispatch), L"{00020400-0000-0000-C000-000000000046}");

    wchar_t small[38];
    // One character short of the 39 needed, so the call answers 0.
    EXPECT_EQ(StringFromGUID2(kTaskbarList, small, 38), 0);

    CLSID back;
    // Lower-case hex digits parse to the same value.
    ASSERT_EQ(CLSIDFromString(L"{56fdf344-fd6d-11d0-958a-006097c9a090}", &back), S_OK);
    EXPECT_EQ(back, kTaskbarList);

    const wchar_t* bad[] = {
        L"56FDF344-FD6D-11D0-958A-006097C9A090",     // no braces
        L"{56FDF344-FD6D-11D0-958A-006097C9A09}",    // short
        L"{56FDF344-FD6D-11D0-958A-006097C9A0900}",  // long
        L"{56FDF344FD6D-11D0-958A-006097C9A090}",    // missing hyphen
        L"{56FDF344-FD6D-11D0-958A-006097C9A0G0}",   // not hex
        L"{56FDF344-FD6D-11D0-958A-006097C9A090} ",  // trailing text
        L"",
    };
    for (const wchar_t* text : bad) {
        SCOPED_TRACE(testing::Message() << "text \"" << text << "\"");
        // Starting from a real GUID shows that a failed parse resets the output to GUID_NULL.
        CLSID g = kTaskbarList;
        EXPECT_EQ(CLSIDFromString(text, &g), CO_E_CLASSSTRING);
        EXPECT_EQ(g, GUID_NULL);
        IID iid;
        // The same bad text gives a different error here than from CLSIDFromString.
        EXPECT_EQ(IIDFromString(text, &iid), E_INVALIDARG);
    }

    LPOLESTR s = nullptr;
    ASSERT_EQ(StringFromCLSID(kTaskbarList, &s), S_OK);
    EXPECT_STREQ(s, L"{56FDF344-FD6D-11D0-958A-006097C9A090}");
    // The caller owns the string that StringFromCLSID allocated, and gives it back to the task
    // allocator.
    CoTaskMemFree(s);
}

TEST(Guid, CreatedGuidsAreRandomVersionFour) {
    std::set<std::wstring> seen;
    for (int i = 0; i < 200; ++i) {
        GUID g;
        ASSERT_EQ(CoCreateGuid(&g), S_OK);
        // The top four bits of Data3 are the version, 4 for random GUIDs. The top two bits of
        // Data4[0] must be binary 10, so that byte runs from 0x80 to 0xBF.
        EXPECT_EQ(g.Data3 >> 12, 4);
        EXPECT_EQ(g.Data4[0] & 0xC0, 0x80);
        std::wstring t = Text(g);
        EXPECT_EQ(t.size(), 38u);
        // insert reports false in second for text already in the set, so a repeated GUID fails
        // here.
        EXPECT_TRUE(seen.insert(t).second);
        GUID back;
        ASSERT_EQ(CLSIDFromString(t.c_str(), &back), S_OK);
        EXPECT_EQ(back, g);
    }
}

namespace {

DEFINE_GUID(kWidgetClass, 0x11112222, 0x3333, 0x4444, 0x55, 0x55, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66);

// Counts the Widget objects alive, raised by the constructor and lowered by the destructor, so the
// tests can see a leak or an early delete.
int g_live = 0;

// A reference-counted object that answers only for IUnknown. It starts with one reference, held by
// whoever created it, and deletes itself when the last one is released.
class Widget : public IUnknown {
public:
    Widget() { ++g_live; }
    virtual ~Widget() { --g_live; }
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown) {
            *ppv = this;
            // The pointer handed out carries its own reference, which the caller must release.
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override {
        // The count is copied first because m_refs no longer exists after delete this.
        ULONG r = --m_refs;
        if (r == 0) delete this;
        return r;
    }

private:
    ULONG m_refs = 1;
};

// Drops the creator's reference whatever QueryInterface answered. On success the count goes 1, 2,
// 1 and the caller holds the last reference; on failure it goes 1, 0 and the object is deleted.
// Aggregation is refused before anything is allocated.
HRESULT CreateWidget(IUnknown* outer, REFIID riid, void** ppv) {
    if (outer) return CLASS_E_NOAGGREGATION;
    Widget* w = new Widget;
    HRESULT hr = w->QueryInterface(riid, ppv);
    w->Release();
    return hr;
}

} // namespace

TEST(Com, ClassRegistryCreatesRegisteredClassesOnly) {
    // A non-null start value shows that the failed call clears the output pointer.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(kTaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &p), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(p, nullptr);

    TavRegisterClass(kWidgetClass, CreateWidget);
    IUnknown* unk = nullptr;
    ASSERT_EQ(CoCreateInstance(kWidgetClass, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&unk)), S_OK);
    ASSERT_NE(unk, nullptr);
    EXPECT_EQ(g_live, 1);
    // Zero means the caller held the only reference, so neither the factory nor the registry kept
    // one.
    EXPECT_EQ(unk->Release(), 0u);
    EXPECT_EQ(g_live, 0);

    void* disp = nullptr;
    EXPECT_EQ(CoCreateInstance(kWidgetClass, nullptr, CLSCTX_ALL, IID_IDispatch, &disp), E_NOINTERFACE);
    // A Widget was created for this request and deleted again inside CreateWidget when the
    // interface was refused.
    EXPECT_EQ(g_live, 0);

    IClassFactory* factory = nullptr;
    ASSERT_EQ(CoGetClassObject(kWidgetClass, CLSCTX_ALL, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    // Lives on the stack, so its count must stay above zero: the last Release would call delete on
    // it.
    Widget outer;
    void* agg = nullptr;
    EXPECT_EQ(factory->CreateInstance(&outer, IID_IUnknown, &agg), CLASS_E_NOAGGREGATION);
    factory->Release();

    // Registering a null creator withdraws the class, so the next request finds it unregistered.
    TavRegisterClass(kWidgetClass, nullptr);
    EXPECT_EQ(CoCreateInstance(kWidgetClass, nullptr, CLSCTX_ALL, IID_IUnknown, &p), REGDB_E_CLASSNOTREG);
}

TEST(Com, InitialisationIsCountedPerThread) {
    EXPECT_FALSE(TavIsComInitialized());
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // S_FALSE is still a success and still counts, so two CoUninitialize calls are needed before
    // the thread is uninitialised.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    EXPECT_TRUE(TavIsComInitialized());
    // The new thread never initialised COM, and must not see the count of the thread that started
    // it.
    std::thread other([] { EXPECT_FALSE(TavIsComInitialized()); });
    other.join();
    CoUninitialize();
    EXPECT_TRUE(TavIsComInitialized());
    CoUninitialize();
    EXPECT_FALSE(TavIsComInitialized());
    CoUninitialize(); // one too many is harmless
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();

    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    EXPECT_TRUE(TavIsOleInitialized());
    // OleInitialize brings COM up as well, and the last OleUninitialize takes both down.
    EXPECT_TRUE(TavIsComInitialized());
    EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
    OleUninitialize();
    OleUninitialize();
    EXPECT_FALSE(TavIsOleInitialized());
    EXPECT_FALSE(TavIsComInitialized());
}

TEST(Com, TaskMemory) {
    char* p = static_cast<char*>(CoTaskMemAlloc(16));
    ASSERT_NE(p, nullptr);
    std::memset(p, 'x', 16);
    // The block may move, so the old pointer is replaced. The last of the 16 original bytes must
    // survive the growth.
    p = static_cast<char*>(CoTaskMemRealloc(p, 4096));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[15], 'x');
    CoTaskMemFree(p);
    CoTaskMemFree(nullptr);

    IMalloc* m = nullptr;
    ASSERT_EQ(CoGetMalloc(1, &m), S_OK);
    void* q = m->Alloc(32);
    // The allocator may round the size up, so only a lower bound is checked.
    EXPECT_GE(m->GetSize(q), 32u);
    m->Free(q);
    m->Release();
}

TEST(Com, StreamOnGlobalMemory) {
    IStream* s = nullptr;
    // With a null handle the stream allocates its own block. FALSE keeps that block alive after
    // the stream is released, so the test has to free it.
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, FALSE, &s), S_OK);
    ULONG n = 0;
    ASSERT_EQ(s->Write("hello", 5, &n), S_OK);
    EXPECT_EQ(n, 5u);
    LARGE_INTEGER move;
    move.QuadPart = 8;
    ULARGE_INTEGER pos;
    ASSERT_EQ(s->Seek(move, STREAM_SEEK_SET, &pos), S_OK);
    ASSERT_EQ(s->Write("!", 1, &n), S_OK); // past the end: the gap reads as zeros
    STATSTG st;
    ASSERT_EQ(s->Stat(&st, STATFLAG_NONAME), S_OK);
    // Five bytes of text, a gap of three and one byte written at offset 8 make 9.
    EXPECT_EQ(st.cbSize.QuadPart, 9u);
    EXPECT_EQ(st.type, (DWORD)STGTY_STREAM);

    move.QuadPart = -1;
    // A position before the start of the stream is refused.
    EXPECT_EQ(s->Seek(move, STREAM_SEEK_SET, &pos), STG_E_INVALIDFUNCTION);
    move.QuadPart = -4;
    ASSERT_EQ(s->Seek(move, STREAM_SEEK_END, &pos), S_OK);
    // Four back from the end at 9 is position 5, where the gap begins.
    EXPECT_EQ(pos.QuadPart, 5u);

    // A clone shares the bytes and keeps its own position.
    IStream* c = nullptr;
    ASSERT_EQ(s->Clone(&c), S_OK);
    char buf[16] = {};
    // The clone starts at the position s had, 5. It asks for 16 bytes and gets the 4 that are
    // left, and the short read still answers S_OK.
    ASSERT_EQ(c->Read(buf, sizeof buf, &n), S_OK);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(std::memcmp(buf, "\0\0\0!", 4), 0);
    move.QuadPart = 0;
    ASSERT_EQ(s->Seek(move, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(s->Read(buf, 5, &n), S_OK);
    EXPECT_EQ(std::memcmp(buf, "hello", 5), 0);
    c->Release();

    HGLOBAL mem = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(s, &mem), S_OK);
    // The block may be larger than the stream's 9 bytes.
    ASSERT_GE(GlobalSize(mem), 9u);
    const char* p = static_cast<const char*>(GlobalLock(mem));
    EXPECT_EQ(std::memcmp(p, "hello\0\0\0!", 9), 0);
    GlobalUnlock(mem);
    s->Release();
    // Not deleted on release: the block is still ours.
    EXPECT_EQ(GlobalFree(mem), nullptr);

    // Over an existing block the stream has the block's size.
    HGLOBAL given = GlobalAlloc(GMEM_MOVEABLE, 4);
    char* g = static_cast<char*>(GlobalLock(given));
    std::memcpy(g, "abcd", 4);
    GlobalUnlock(given);
    // TRUE passes ownership of the block to the stream, which frees it on its final release, so
    // given is not freed here.
    ASSERT_EQ(CreateStreamOnHGlobal(given, TRUE, &s), S_OK);
    IStream* dst = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &dst), S_OK);
    ULARGE_INTEGER all, read, written;
    all.QuadPart = 100;
    // The copy stops at the end of the source: 100 bytes are asked for, 4 are read and written.
    ASSERT_EQ(s->CopyTo(dst, all, &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 4u);
    EXPECT_EQ(written.QuadPart, 4u);
    // Copying left dst at position 4, so it is rewound before reading. move still holds the 0 set
    // earlier.
    ASSERT_EQ(dst->Seek(move, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(dst->Read(buf, sizeof buf, &n), S_OK);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(std::memcmp(buf, "abcd", 4), 0);
    dst->Release();
    s->Release();
}
