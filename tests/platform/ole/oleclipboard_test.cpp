// The OLE clipboard: formats promised and rendered on demand, the data
// object over the clipboard, flushing, and data that is empty, missing,
// truncated or too large.
#include "ole_fixture.h"

#include <thread>

using namespace oletest;

namespace {

// The length comes from strlen, so the terminating zero is left out and a zero inside the text
// would end it: "kept" gives 4 bytes.
std::vector<BYTE> Bytes(const char* s) { return std::vector<BYTE>(s, s + std::strlen(s)); }

// Copies the block and leaves its ownership with the caller. The size is whatever GlobalSize
// reports, so the comparisons with Bytes below hold only if that is the exact length, with no
// rounding up.
std::vector<BYTE> BlockBytes(HGLOBAL h) {
    std::vector<BYTE> out(GlobalSize(h));
    // A block of no bytes is never locked, and the result is an empty vector.
    if (!out.empty()) {
        std::memcpy(out.data(), GlobalLock(h), out.size());
        GlobalUnlock(h);
    }
    return out;
}

// The clipboard's bytes of a format, through the window system.
std::vector<BYTE> ClipboardBytes(UINT cf, bool* present = nullptr) {
    std::vector<BYTE> out;
    EXPECT_TRUE(OpenClipboard(nullptr));
    // For a format that is only promised, this call is what makes the data object render it. The
    // handle stays the clipboard's, so the bytes are copied before CloseClipboard and the handle
    // is not freed.
    HANDLE h = GetClipboardData(cf);
    // An empty block and a missing one both return an empty vector; only this flag tells them
    // apart.
    if (present) *present = h != nullptr;
    if (h) out = BlockBytes((HGLOBAL)h);
    CloseClipboard();
    return out;
}

// The plain request: no target device, the content aspect and -1 for the whole content. The
// refusal cases in BadRequestsAreRefused each depart from it in a single field.
FORMATETC Format(CLIPFORMAT cf, DWORD tymed = TYMED_HGLOBAL) {
    return FORMATETC{cf, nullptr, DVASPECT_CONTENT, -1, tymed};
}

class OleClipboardTest : public OleTest {
protected:
    void SetUp() override {
        OleTest::SetUp();
        TavResetClipboard();
        cfRows = (CLIPFORMAT)RegisterClipboardFormatW(L"OleTest Rows");
        cfText = (CLIPFORMAT)RegisterClipboardFormatW(L"OleTest Text");
    }
    void TearDown() override {
        // Has to come before the base TearDown, which ends with OleUninitialize, so that the
        // clipboard drops its reference while OLE still runs.
        OleSetClipboard(nullptr);
        OleTest::TearDown();
    }
    CLIPFORMAT cfRows = 0, cfText = 0;
    FakeDataObject data;  // outlives TearDown, which takes it off the clipboard
};

TEST_F(OleClipboardTest, FormatsAreRenderedWhenAskedFor) {
    data.Offer(cfRows, Bytes("row 1\nrow 2"));
    data.Offer(cfText, Bytes("streamed"), Serve::Stream);
    ASSERT_EQ(OleSetClipboard(&data), S_OK);
    EXPECT_EQ(data.getDataCalls, 0);  // promised, not rendered
    EXPECT_EQ(OleIsCurrentClipboard(&data), S_OK);
    // One reference is the count a Counted object starts with, the other is the clipboard's.
    EXPECT_EQ(data.refs, 2);
    EXPECT_TRUE(IsClipboardFormatAvailable(cfRows));
    EXPECT_EQ(ClipboardBytes(cfRows), Bytes("row 1\nrow 2"));
    EXPECT_EQ(ClipboardBytes(cfText), Bytes("streamed"));  // a stream comes as a block
    // One call for each format read; publishing the object and asking whether a format is
    // available added none.
    EXPECT_EQ(data.getDataCalls, 2);

    // The data object over the clipboard reads the same, as a block or a stream.
    IDataObject* clip = nullptr;
    ASSERT_EQ(OleGetClipboard(&clip), S_OK);
    FORMATETC fe = Format(cfRows);
    STGMEDIUM m{};
    ASSERT_EQ(clip->GetData(&fe, &m), S_OK);
    EXPECT_EQ(m.tymed, (DWORD)TYMED_HGLOBAL);
    EXPECT_EQ(BlockBytes(m.hGlobal), Bytes("row 1\nrow 2"));
    ReleaseStgMedium(&m);
    fe = Format(cfText, TYMED_ISTREAM);
    ASSERT_EQ(clip->GetData(&fe, &m), S_OK);
    ASSERT_EQ(m.tymed, (DWORD)TYMED_ISTREAM);
    HGLOBAL block = nullptr;
    // The block is a new one that the test must free, while the stream still belongs to the medium
    // and goes with ReleaseStgMedium.
    ASSERT_EQ(TavStreamToGlobal(m.pstm, &block), S_OK);
    EXPECT_EQ(BlockBytes(block), Bytes("streamed"));
    GlobalFree(block);
    ReleaseStgMedium(&m);
    IEnumFORMATETC* e = nullptr;
    ASSERT_EQ(clip->EnumFormatEtc(DATADIR_GET, &e), S_OK);
    std::vector<CLIPFORMAT> listed;
    FORMATETC f;
    while (e->Next(1, &f, nullptr) == S_OK) listed.push_back(f.cfFormat);
    e->Release();
    EXPECT_NE(std::find(listed.begin(), listed.end(), cfRows), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), cfText), listed.end());
    // Released before the count is checked below, so that the count of 1 is reached with no
    // clipboard wrapper left alive.
    clip->Release();

    // Emptying the clipboard lets the object go.
    ASSERT_EQ(OleSetClipboard(nullptr), S_OK);
    EXPECT_EQ(data.refs, 1);
    EXPECT_FALSE(IsClipboardFormatAvailable(cfRows));
    EXPECT_EQ(OleIsCurrentClipboard(&data), S_FALSE);
}

TEST_F(OleClipboardTest, FlushKeepsTheDataAndLetsTheObjectGo) {
    data.Offer(cfRows, Bytes("kept"));
    ASSERT_EQ(OleSetClipboard(&data), S_OK);
    ASSERT_EQ(OleFlushClipboard(), S_OK);
    EXPECT_EQ(data.refs, 1);
    EXPECT_EQ(OleIsCurrentClipboard(&data), S_FALSE);
    EXPECT_EQ(ClipboardBytes(cfRows), Bytes("kept"));
    // The single call is the flush rendering the format. The read after it was served from the
    // kept block, since the object had already been let go.
    EXPECT_EQ(data.getDataCalls, 1);
    // Another program's data replaces ours the ordinary way.
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Drops the flushed formats too, which is why cfRows is refused below.
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(L"other"));
    CloseClipboard();
    IDataObject* clip = nullptr;
    ASSERT_EQ(OleGetClipboard(&clip), S_OK);
    FORMATETC fe = Format(CF_UNICODETEXT);
    EXPECT_EQ(clip->QueryGetData(&fe), S_OK);
    fe = Format(cfRows);
    EXPECT_EQ(clip->QueryGetData(&fe), DV_E_FORMATETC);
    clip->Release();
}

TEST_F(OleClipboardTest, BitmapsTravelAsDrawingObjects) {
    HDC screen = GetDC(nullptr);
    // Width and height differ so that a copy with the two swapped would fail the checks.
    HBITMAP bmp = CreateCompatibleBitmap(screen, 7, 5);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, bmp);  // the clipboard's now
    CloseClipboard();
    IDataObject* clip = nullptr;
    ASSERT_EQ(OleGetClipboard(&clip), S_OK);
    FORMATETC fe = Format(CF_BITMAP, TYMED_HGLOBAL);
    // The format is present but a bitmap can't come as a memory block, so the medium is refused
    // and not the format.
    EXPECT_EQ(clip->QueryGetData(&fe), DV_E_TYMED);
    fe.tymed = TYMED_GDI;
    STGMEDIUM m{};
    ASSERT_EQ(clip->GetData(&fe, &m), S_OK);
    ASSERT_EQ(m.tymed, (DWORD)TYMED_GDI);
    EXPECT_NE(m.hBitmap, bmp);  // a copy of the caller's own
    BITMAP info{};
    ASSERT_TRUE(GetObjectW(m.hBitmap, sizeof(info), &info));
    EXPECT_EQ(info.bmWidth, 7);
    EXPECT_EQ(info.bmHeight, 5);
    ReleaseStgMedium(&m);
    clip->Release();
}

TEST_F(OleClipboardTest, BadDataFromTheObjectIsNotPassedOn) {
    // Empty data is data; a missing handle, a failure, a stream shorter
    // than it says or one that claims 4 GiB render nothing.
    CLIPFORMAT cfEmpty = (CLIPFORMAT)RegisterClipboardFormatW(L"OleTest Empty");
    CLIPFORMAT cfNull = (CLIPFORMAT)RegisterClipboardFormatW(L"OleTest Null");
    CLIPFORMAT cfFail = (CLIPFORMAT)RegisterClipboardFormatW(L"OleTest Fail");
    CLIPFORMAT cfShort = (CLIPFORMAT)RegisterClipboardFormatW(L"OleTest Short");
    CLIPFORMAT cfHuge = (CLIPFORMAT)RegisterClipboardFormatW(L"OleTest Huge");
    data.Offer(cfEmpty, {});
    data.Offer(cfNull, Bytes("x"), Serve::NullHandle);
    data.Offer(cfFail, Bytes("x"), Serve::Fail);
    // Holds 9 bytes and declares 109.
    data.Offer(cfShort, Bytes("only this"), Serve::ShortStream);
    // Holds 4 bytes and declares 4294967296, a size that becomes 0 if it is cut to 32 bits.
    data.Offer(cfHuge, Bytes("tiny"), Serve::HugeStream);
    ASSERT_EQ(OleSetClipboard(&data), S_OK);
    bool present = false;
    EXPECT_TRUE(ClipboardBytes(cfEmpty, &present).empty());
    EXPECT_TRUE(present);
    // cfHuge must stay last: each stream handed out is appended to data.streams, and the check
    // below takes the last one for the huge stream.
    for (CLIPFORMAT cf : {cfNull, cfFail, cfShort, cfHuge}) {
        ClipboardBytes(cf, &present);
        EXPECT_FALSE(present) << cf;
    }
    // The huge stream was refused without being read.
    ASSERT_FALSE(data.streams.empty());
    EXPECT_EQ(data.streams.back()->reads, 0u);
    IDataObject* clip = nullptr;
    ASSERT_EQ(OleGetClipboard(&clip), S_OK);
    FORMATETC fe = Format(cfNull);
    STGMEDIUM m{};
    // Through the data object the failure has its own code, where the window system gives just a
    // null handle. The medium stays without a handle, so there is nothing to release.
    EXPECT_EQ(clip->GetData(&fe, &m), CLIPBRD_E_BAD_DATA);
    EXPECT_EQ(m.hGlobal, nullptr);
    clip->Release();
}

TEST_F(OleClipboardTest, BadRequestsAreRefused) {
    data.Offer(cfRows, Bytes("r"));
    ASSERT_EQ(OleSetClipboard(&data), S_OK);
    IDataObject* clip = nullptr;
    EXPECT_EQ(OleGetClipboard(nullptr), E_INVALIDARG);
    ASSERT_EQ(OleGetClipboard(&clip), S_OK);
    STGMEDIUM m{};
    FORMATETC fe = Format(cfRows);
    EXPECT_EQ(clip->GetData(nullptr, &m), E_INVALIDARG);
    EXPECT_EQ(clip->GetData(&fe, nullptr), E_INVALIDARG);
    EXPECT_EQ(clip->QueryGetData(nullptr), E_INVALIDARG);
    struct Case {
        FORMATETC fe;
        HRESULT want;
    };
    DVTARGETDEVICE td{};
    // Each case spoils one field of a request that would otherwise succeed, so the error code
    // shows which field was refused. QueryGetData and GetData must agree on it.
    for (Case c : {Case{Format(cfRows, TYMED_GDI), DV_E_TYMED},
                   Case{Format((CLIPFORMAT)RegisterClipboardFormatW(L"OleTest None")), DV_E_FORMATETC},
                   Case{FORMATETC{cfRows, &td, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, DV_E_DVTARGETDEVICE},
                   Case{FORMATETC{cfRows, nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL}, DV_E_DVASPECT},
                   Case{FORMATETC{cfRows, nullptr, DVASPECT_CONTENT, 3, TYMED_HGLOBAL}, DV_E_LINDEX}}) {
        EXPECT_EQ(clip->QueryGetData(&c.fe), c.want);
        EXPECT_EQ(clip->GetData(&c.fe, &m), c.want);
        // A refused request leaves the medium empty, so m can be used again for the next case
        // without a release.
        EXPECT_EQ(m.tymed, (DWORD)TYMED_NULL);
    }
    IEnumFORMATETC* e = nullptr;
    EXPECT_EQ(clip->EnumFormatEtc(DATADIR_SET, &e), E_NOTIMPL);
    EXPECT_EQ(clip->EnumFormatEtc(DATADIR_GET, nullptr), E_INVALIDARG);
    clip->Release();
    // Another window holding the clipboard open keeps it.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(OleSetClipboard(&data), CLIPBRD_E_CANT_OPEN);
    // Closed here so that TearDown can open the clipboard to take the object off it.
    CloseClipboard();
    // A thread without OLE.
    HRESULT hr[2] = {S_OK, S_OK};
    // OLE is initialised for each thread separately, and this one never calls OleInitialize. The
    // results start as S_OK, so a call that fails to refuse shows up, and they are read only after
    // the join.
    std::thread([&] {
        hr[0] = OleSetClipboard(&data);
        hr[1] = OleGetClipboard(&clip);
    }).join();
    EXPECT_EQ(hr[0], CO_E_NOTINITIALIZED);
    EXPECT_EQ(hr[1], CO_E_NOTINITIALIZED);
    EXPECT_EQ(TavStreamToGlobal(nullptr, nullptr), E_INVALIDARG);
}

}  // namespace
