// Drag and drop through the class library: a data source dragged from one
// window to another's drop target, cancelled, refused, never started,
// scrolling a view, the clipboard, and data that is missing or bad.
#include "afx/afx.h"
#include "afx/afxole.h"
#include "tests/platform/ole/ole_fixture.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Drives drag and drop with injected mouse and key input, then works on data sources and data
// objects directly in the last two tests. Drag queues a button press and a path, and Pump delivers
// the press to CSourceWnd, whose handler runs the whole of DoDragDrop on the input still waiting.
// That call asks the drop source whether to go on and tells the drop target under the pointer what
// happens, so code that must act in the middle of a drag hangs on the hooks of CProbeSource.
// Afterwards the tests compare the effect kept in the source window with what the target logged.
const CLIPFORMAT g_cfText = (CLIPFORMAT)RegisterClipboardFormatW(L"AfxOleTest Text");

// Makes a movable block holding the text without its terminating null, so the block's size is the
// length of the data: "dragged text" gives 12 bytes. The default size, (size_t)-1, means measure
// the string. A size of 0 gives an empty block and skips the lock, as such a block has no memory
// to copy into.
HGLOBAL Block(const char* text, size_t size = (size_t)-1) {
    if (size == (size_t)-1) size = std::strlen(text);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    if (size > 0) {
        std::memcpy(GlobalLock(h), text, size);
        GlobalUnlock(h);
    }
    return h;
}

// Reads the whole file from its start, wherever its position was, and leaves the file to the
// caller to delete. An empty file gives an empty string without a read.
std::string FileText(CFile* pFile) {
    std::string out((size_t)pFile->GetLength(), '\0');
    pFile->SeekToBegin();
    if (!out.empty()) pFile->Read(&out[0], (UINT)out.size());
    return out;
}

// A target that takes the test format: moved, or copied with Ctrl.
class CTextTarget : public COleDropTarget {
public:
    std::vector<std::string> log;
    std::string dropped;
    CPoint lastPoint;
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pData, DWORD keys, CPoint point) override {
        log.push_back("enter");
        return Effect(pData, keys, point);
    }
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pData, DWORD keys, CPoint point) override {
        log.push_back("over");
        return Effect(pData, keys, point);
    }
    void OnDragLeave(CWnd*) override { log.push_back("leave"); }
    BOOL OnDrop(CWnd*, COleDataObject* pData, DROPEFFECT effect, CPoint point) override {
        log.push_back("drop");
        lastPoint = point;
        // The file object belongs to the caller, so it is deleted once its text is copied. A null
        // result means the format could not be had, and the drop is reported as failed.
        CFile* pFile = pData->GetFileData(g_cfText);
        if (pFile == nullptr) return FALSE;
        dropped = FileText(pFile);
        delete pFile;
        return TRUE;
    }

private:
    // Shared by enter and over, so the effect is worked out afresh at each step and pressing Ctrl
    // halfway changes a move into a copy. The point is recorded before the format is checked, so
    // it is kept for refused data too.
    DROPEFFECT Effect(COleDataObject* pData, DWORD keys, CPoint point) {
        lastPoint = point;
        if (!pData->IsDataAvailable(g_cfText)) return DROPEFFECT_NONE;
        return (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
};

// The default drop source, with hooks on its questions.
class CProbeSource : public COleDropSource {
public:
    // Optional hooks, skipped while empty. They run inside the drag before the base class gives
    // its answer, which lets a test read the state or queue more input while DoDragDrop is still
    // busy.
    std::function<void()> onQuestion, onFeedback;
    SCODE QueryContinueDrag(BOOL bEscape, DWORD keys) override {
        if (onQuestion) onQuestion();
        return COleDropSource::QueryContinueDrag(bEscape, keys);
    }
    SCODE GiveFeedback(DROPEFFECT effect) override {
        if (onFeedback) onFeedback();
        return COleDropSource::GiveFeedback(effect);
    }
};

// Starts a drag of `text` when the left button goes down on it.
class CSourceWnd : public CWnd {
public:
    const char* text = "dragged text";
    CLIPFORMAT cf = g_cfText;
    CRect startRect{0, 0, 1, 1};
    // A value none of the tests expects, so a handler that did not run cannot pass for
    // DROPEFFECT_NONE, which is 0.
    DROPEFFECT result = (DROPEFFECT)-2;
    CProbeSource source;
    afx_msg void OnLButtonDown(UINT, CPoint point) {
        // A local is enough here, because DoDragDrop returns only when the drag is over.
        COleDataSource data;
        data.CacheGlobalData(cf, Block(text));
        // Three pixels to each side of the press. A press at (20, 20) gives (17, 17, 24, 24),
        // whose right and bottom edges lie outside, so (22, 21) is still inside and (40, 40) is
        // well out.
        startRect = CRect(point.x - 3, point.y - 3, point.x + 4, point.y + 4);
        result = data.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &startRect, &source);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSourceWnd, CWnd)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class AfxDragDropTest : public oletest::OleTest {
protected:
    void SetUp() override {
        oletest::OleTest::SetUp();
        LPCTSTR cls = AfxRegisterWndClass(0);
        ASSERT_TRUE(src.CreateEx(0, cls, _T("src"), WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, nullptr, nullptr));
        // The two windows stand side by side, x from 100 to 299 and from 400 to 599, so a point in
        // one is never covered by the other.
        ASSERT_TRUE(dst.CreateEx(0, cls, _T("dst"), WS_POPUP | WS_VISIBLE, 400, 100, 200, 200, nullptr, nullptr));
        ASSERT_TRUE(target.Register(&dst));
    }
    void TearDown() override {
        src.DestroyWindow();
        dst.DestroyWindow();
        oletest::OleTest::TearDown();
    }
    // Left button down at (20, 20) of the source, then `path`; the source
    // runs the drag as the thread takes the button.
    void Drag(std::function<void()> path) {
        // Path runs before Pump, so its input is already queued when the handler enters
        // DoDragDrop. Something must end the drag, a button release or Escape, either in path or
        // from a hook; otherwise the call would go on waiting.
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, At(src, 20, 20).x, At(src, 20, 20).y);
        path();
        Pump();
    }
    static void MoveTo(POINT p) { TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y); }
    // Move and release travel in one input, so the button goes up at p and not at the last place
    // moved to.
    static void ReleaseAt(POINT p) { TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, p.x, p.y); }
    static POINT At(CWnd& w, int x, int y) { return itest::InputTest::At(w.m_hWnd, x, y); }

    CSourceWnd src;
    CWnd dst;
    CTextTarget target;
};

TEST_F(AfxDragDropTest, DataMovesFromOneWindowToAnother) {
    Drag([&] {
        MoveTo(At(src, 40, 40));  // out of the start rectangle: the drag starts
        MoveTo(At(dst, 10, 10));
        ReleaseAt(At(dst, 30, 45));
    });
    EXPECT_TRUE(src.source.m_bDragStarted);
    EXPECT_EQ(src.result, (DROPEFFECT)DROPEFFECT_MOVE);
    EXPECT_EQ(target.dropped, "dragged text");
    EXPECT_EQ(target.lastPoint, CPoint(30, 45));  // client coordinates of the target
    ASSERT_FALSE(target.log.empty());
    EXPECT_EQ(target.log.front(), "enter");
    EXPECT_EQ(target.log.back(), "drop");
    // A drop ends the target's visit by itself, so enter is not paired with a leave here.
    EXPECT_EQ(std::count(target.log.begin(), target.log.end(), "leave"), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(AfxDragDropTest, CtrlMakesItACopy) {
    Drag([&] {
        MoveTo(At(src, 40, 40));
        MoveTo(At(dst, 10, 10));
        // Ctrl goes down after the pointer has entered the target and is held until the release is
        // queued, so the effect at the drop is a copy. Letting it go afterwards keeps the key from
        // staying down for later tests.
        TavKeyInput(VK_CONTROL, TRUE);
        ReleaseAt(At(dst, 10, 10));
        TavKeyInput(VK_CONTROL, FALSE);
    });
    EXPECT_EQ(src.result, (DROPEFFECT)DROPEFFECT_COPY);
    EXPECT_EQ(target.dropped, "dragged text");
}

TEST_F(AfxDragDropTest, EscapeCancelsTheDrag) {
    Drag([&] {
        MoveTo(At(src, 40, 40));
        MoveTo(At(dst, 10, 10));
        TavKeyInput(VK_ESCAPE, TRUE);
        TavKeyInput(VK_ESCAPE, FALSE);
        ReleaseAt(At(dst, 10, 10));
    });
    EXPECT_EQ(src.result, (DROPEFFECT)DROPEFFECT_NONE);
    // The single move onto the target is answered by enter alone. Escape comes ahead of the
    // release in the queue, so the target sees a leave and the release is no drop.
    EXPECT_EQ(target.log, (std::vector<std::string>{"enter", "leave"}));
    EXPECT_TRUE(target.dropped.empty());
}

TEST_F(AfxDragDropTest, DataTheTargetDoesNotTakeIsRefused) {
    // Set before the press, since the handler reads cf when it builds its data. The target answers
    // DROPEFFECT_NONE to this format, so releasing over it ends in a leave.
    src.cf = (CLIPFORMAT)RegisterClipboardFormatW(L"AfxOleTest Other");
    Drag([&] {
        MoveTo(At(src, 40, 40));
        ReleaseAt(At(dst, 10, 10));
    });
    EXPECT_EQ(src.result, (DROPEFFECT)DROPEFFECT_NONE);
    EXPECT_EQ(std::count(target.log.begin(), target.log.end(), "drop"), 0);
    EXPECT_EQ(target.log.back(), "leave");
}

TEST_F(AfxDragDropTest, ReleasedInsideTheStartRectangleNoDragStarts) {
    Drag([&] {
        MoveTo(At(src, 22, 21));  // still inside
        ReleaseAt(At(src, 22, 21));
    });
    EXPECT_FALSE(src.source.m_bDragStarted);
    EXPECT_EQ(src.result, (DROPEFFECT)DROPEFFECT_NONE);
    EXPECT_TRUE(target.log.empty());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(AfxDragDropTest, HoldingStillStartsTheDragAfterTheDelay) {
    ULONGLONG pressed = TavClockNow(), started = 0;
    // The first question notes the time and queues the release over the target. Later ones return
    // at once, so the button is released a single time.
    src.source.onQuestion = [&] {
        if (started != 0) return;
        started = TavClockNow();
        ReleaseAt(At(dst, 10, 10));
    };
    // The flag is static and outlives a test, so it is cleared before the watchdog is set up.
    oletest::ReleaseWatchdog::Fired() = false;
    // The path itself has no release, and the drag ends through the hook. A watchdog that fired
    // makes the test fail even if the drag ended.
    oletest::ReleaseWatchdog watchdog(At(src, 20, 20), 5000);
    Drag([&] {});  // nothing moves
    EXPECT_FALSE(oletest::ReleaseWatchdog::Fired());
    EXPECT_TRUE(src.source.m_bDragStarted);
    EXPECT_GE(started - pressed, (ULONGLONG)COleDropSource::nDragDelay);
    EXPECT_EQ(src.result, (DROPEFFECT)DROPEFFECT_MOVE);
    EXPECT_EQ(target.dropped, "dragged text");
}

// A view with room to scroll down.
class CTallView : public CScrollView {
public:
    void OnDraw(CDC*) override {}
    // The version in CView deletes the object, which must not happen to a view living on the
    // stack.
    void PostNcDestroy() override {}  // a member of the test
};

TEST_F(AfxDragDropTest, ARestingPointerNearAViewsEdgeScrollsIt) {
    CTallView view;
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 180, 180), &dst, 1));
    // The content is 150 wide, less than the view, and 2000 high, so there is room to scroll
    // downwards. A line is 20 units, which makes a scroll position of 40 two lines.
    view.SetScrollSizes(MM_TEXT, CSize(150, 2000), CSize(150, 200), CSize(150, 20));
    COleDropTarget plain;  // the default handlers: it scrolls, takes nothing
    ASSERT_TRUE(plain.Register(&view));
    CRect client;
    view.GetClientRect(&client);
    POINT edge = itest::InputTest::At(view.m_hWnd, 50, client.bottom - 3);  // within the inset
    ULONGLONG arrived = 0, firstScroll = 0;
    bool released = false;
    // The pointer rests while the view scrolls, so the hook polls at each feedback call. It notes
    // when the pointer first stands at the edge and when the position first leaves 0, then
    // releases the button once two lines have gone by.
    src.source.onFeedback = [&] {
        POINT cur;
        GetCursorPos(&cur);
        if (arrived == 0 && cur.x == edge.x && cur.y == edge.y) arrived = TavClockNow();
        int y = view.GetScrollPosition().y;
        if (y > 0 && firstScroll == 0) firstScroll = TavClockNow();
        if (!released && y >= 40) {  // two lines
            released = true;
            ReleaseAt(edge);
        }
    };
    oletest::ReleaseWatchdog::Fired() = false;
    oletest::ReleaseWatchdog watchdog(edge, 5000);
    Drag([&] {
        MoveTo(At(src, 40, 40));
        MoveTo(edge);
    });
    EXPECT_FALSE(oletest::ReleaseWatchdog::Fired());
    EXPECT_TRUE(released);
    ASSERT_NE(arrived, 0u);
    EXPECT_GE(firstScroll - arrived, (ULONGLONG)COleDropTarget::nScrollDelay);
    EXPECT_EQ(src.result, (DROPEFFECT)DROPEFFECT_NONE);  // the default target takes nothing
    // Revoked while the view's window still exists, because the registration is tied to that
    // window.
    plain.Revoke();
    view.DestroyWindow();
}

// A window whose drop target closes it (and so deletes the target) on a drop.
std::string g_droppedOnClosing;

// Takes any data as a copy and destroys its own window during the drop. The target is a member of
// CClosingWnd, which deletes itself in PostNcDestroy, so the object is gone while its OnDrop is
// still running. That is why the text goes into a global and the file is deleted before the window
// is destroyed.
class CClosingTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pData, DROPEFFECT, CPoint) override {
        CFile* pFile = pData->GetFileData(g_cfText);
        if (pFile != nullptr) g_droppedOnClosing = FileText(pFile);
        delete pFile;
        pWnd->DestroyWindow();  // this object is gone after this line
        return TRUE;
    }
};

class CClosingWnd : public CWnd {
public:
    CClosingTarget target;
    void PostNcDestroy() override { delete this; }
};

TEST_F(AfxDragDropTest, ATargetThatClosesItsWindowOnTheDropIsNotTouchedAgain) {
    // Allocated on the heap because it deletes itself. The drop leaves pWnd dangling, so the
    // handle and the point are copied out before the drag.
    CClosingWnd* pWnd = new CClosingWnd;
    ASSERT_TRUE(pWnd->CreateEx(0, AfxRegisterWndClass(0), _T("closing"), WS_POPUP | WS_VISIBLE, 100, 350, 200, 100,
                               nullptr, nullptr));
    ASSERT_TRUE(pWnd->target.Register(pWnd));
    HWND hWnd = pWnd->m_hWnd;
    POINT at = itest::InputTest::At(hWnd, 20, 20);
    Drag([&] {
        MoveTo(At(src, 40, 40));
        MoveTo(at);
        ReleaseAt(at);
    });
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(g_droppedOnClosing, "dragged text");
    EXPECT_EQ(src.result, (DROPEFFECT)DROPEFFECT_COPY);
}

TEST_F(AfxDragDropTest, TheClipboardCarriesADataSource) {
    COleDataSource* pSource = new COleDataSource;
    pSource->CacheGlobalData(g_cfText, Block("on the clipboard"));
    pSource->SetClipboard();
    EXPECT_EQ(COleDataSource::GetClipboardOwner(), pSource);
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_TRUE(data.IsDataAvailable(g_cfText));
    HGLOBAL h = data.GetGlobalData(g_cfText);
    ASSERT_NE(h, nullptr);
    // The block has no terminating null, so the string is built from its size.
    EXPECT_EQ(std::string((const char*)GlobalLock(h), GlobalSize(h)), "on the clipboard");
    GlobalUnlock(h);
    // The handle from GetGlobalData is the caller's to free.
    GlobalFree(h);
    COleDataSource::FlushClipboard();  // the source goes, the data stays
    EXPECT_EQ(COleDataSource::GetClipboardOwner(), nullptr);
    EXPECT_TRUE(IsClipboardFormatAvailable(g_cfText));
    // The flushed data would outlive the test, so the clipboard is emptied by hand.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
}

TEST_F(AfxDragDropTest, DataObjectsRefuseWhatIsMissingOrBad) {
    COleDataSource source;
    source.CacheGlobalData(g_cfText, Block("first"));
    HGLOBAL replaced = Block("second");
    source.CacheGlobalData(g_cfText, replaced);  // the first block is freed
    source.CacheGlobalData(g_cfText, nullptr);   // caches nothing
    CLIPFORMAT cfEmpty = (CLIPFORMAT)RegisterClipboardFormatW(L"AfxOleTest Empty");
    source.CacheGlobalData(cfEmpty, Block("", 0));
    IDataObject* pObject = nullptr;
    ASSERT_EQ(source.ExternalQueryInterface(&IID_IDataObject, (void**)&pObject), S_OK);
    COleDataObject data;
    // With TRUE the data object takes over the reference obtained above, and its Release further
    // down gives it up. pObject must not be used after that.
    data.Attach(pObject, TRUE);

    CFile* pFile = data.GetFileData(g_cfText);
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(FileText(pFile), "second");
    delete pFile;
    pFile = data.GetFileData(cfEmpty);  // empty is data
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(pFile->GetLength(), 0u);
    delete pFile;
    CLIPFORMAT cfMissing = (CLIPFORMAT)RegisterClipboardFormatW(L"AfxOleTest Missing");
    EXPECT_FALSE(data.IsDataAvailable(cfMissing));
    EXPECT_EQ(data.GetGlobalData(cfMissing), nullptr);
    EXPECT_EQ(data.GetFileData(cfMissing), nullptr);
    EXPECT_FALSE(data.GetData(g_cfText, nullptr));
    // The format is there but not in this medium, which is reported as DV_E_TYMED. A format that
    // was not cached gives DV_E_FORMATETC instead.
    FORMATETC gdi{g_cfText, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    EXPECT_FALSE(data.IsDataAvailable(g_cfText, &gdi));
    EXPECT_EQ(pObject->QueryGetData(&gdi), DV_E_TYMED);
    FORMATETC missing{cfMissing, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(pObject->QueryGetData(&missing), DV_E_FORMATETC);
    STGMEDIUM m{};
    EXPECT_EQ(pObject->GetData(nullptr, &m), E_INVALIDARG);
    EXPECT_EQ(pObject->GetData(&missing, nullptr), E_INVALIDARG);
    // Formats are listed as cached.
    data.BeginEnumFormats();
    FORMATETC fe;
    int count = 0;
    while (data.GetNextFormat(&fe)) ++count;
    // Four calls to cache leave two formats: the second block replaced the first, the null one
    // added nothing, and the empty block counts.
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(data.GetNextFormat(nullptr));
    // A caller's block too small for the data.
    FORMATETC text{g_cfText, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM here{};
    here.tymed = TYMED_HGLOBAL;
    // Two bytes for the six of "second". The block stays the caller's after the failure, so it is
    // released here.
    here.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 2);
    EXPECT_EQ(pObject->GetDataHere(&text, &here), STG_E_MEDIUMFULL);
    ReleaseStgMedium(&here);
    data.Release();
    // Nothing attached.
    COleDataObject empty;
    EXPECT_FALSE(empty.IsDataAvailable(g_cfText));
    EXPECT_EQ(empty.GetGlobalData(g_cfText), nullptr);
    EXPECT_FALSE(empty.GetData(g_cfText, &m));
    // Registration: no window, a window twice.
    COleDropTarget other;
    EXPECT_FALSE(other.Register(nullptr));
    EXPECT_FALSE(other.Register(&dst));  // `target` is registered there
    EXPECT_FALSE(target.Register(&src));  // registered already
}

}  // namespace
