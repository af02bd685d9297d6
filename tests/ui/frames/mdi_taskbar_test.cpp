// MDI children on the taskbar, on a recording stand-in of the taskbar list
// and of the window manager's thumbnail calls: registration follows the
// system menu, the tab's title follows the frame's title style, a refused
// registration leaves no proxy, the proxy's clicks activate or close the
// child, and thumbnails and live previews keep the view's proportions.
#include "../controls/ControlsTestSupport.h"

#include "afx/ctrlview.h"
#include "afx/docview.h"
#include "afx/mdi.h"
#include "afx/scrollview.h"
#include "controls/taskbarlist.h"
#include "core/module.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/frames/RuzaMDITabProxyWnd.h"
#include "ui/panes/RuzaTabWnd.h"
#include "user/dwmapi.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// One record shape serves every call, so the fields depend on the name: first is the window the
// call is about, second the frame or the tab to go before, value an attribute number or property
// flags. The recorders fill the leading fields and leave the rest at these defaults.
struct TaskbarCall {
    std::string name;
    HWND first = NULL;
    HWND second = NULL;
    DWORD value = 0;
    BOOL nullRect = FALSE;
};

// Every call of the taskbar list and of the window manager, in order.
std::vector<TaskbarCall> g_taskbarCalls;
// While set, RegisterTab still records its call but answers E_FAIL. SetUp clears it, so a refusal
// does not leak into the next test.
BOOL g_taskbarRefusesRegistration = FALSE;
// Written when a thumbnail is handed over. AskThumbnail zeroes it first, so the size left by an
// earlier request cannot pass for a new one.
CSize g_thumbnailSize;
COLORREF g_thumbnailCentre = CLR_INVALID;
std::vector<COLORREF> g_thumbnailPixels;  // row by row
// The size and position of the last live preview. SetUp does not reset them, so a test has to
// count the preview call before it reads them.
CSize g_previewSize;
CPoint g_previewPosition;

// Records the calls the tests ask about and answers the others with plain success. One global
// object stands for every taskbar list that is created, so its count of references has no effect
// on its lifetime.
class CRecordingTaskbarList : public ITaskbarList4 {
public:
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override {
        // The five interfaces form a single line of inheritance, so one pointer serves all of
        // them. Another id gets a null pointer and E_NOINTERFACE, as COM requires.
        if (riid == IID_IUnknown || riid == IID_ITaskbarList || riid == IID_ITaskbarList2 ||
            riid == IID_ITaskbarList3 || riid == IID_ITaskbarList4) {
            *ppv = static_cast<ITaskbarList4*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
    // Counts down without deleting, because the object is a global and must outlive every holder.
    STDMETHOD_(ULONG, Release)() override { return --refs; }
    STDMETHOD(HrInit)() override { return S_OK; }
    STDMETHOD(AddTab)(HWND) override { return S_OK; }
    STDMETHOD(DeleteTab)(HWND) override { return S_OK; }
    STDMETHOD(ActivateTab)(HWND) override { return S_OK; }
    STDMETHOD(SetActiveAlt)(HWND) override { return S_OK; }
    STDMETHOD(MarkFullscreenWindow)(HWND, BOOL) override { return S_OK; }
    STDMETHOD(SetProgressValue)(HWND, ULONGLONG, ULONGLONG) override { return S_OK; }
    STDMETHOD(SetProgressState)(HWND, TBPFLAG) override { return S_OK; }
    STDMETHOD(RegisterTab)(HWND tab, HWND frame) override {
        // Recorded before the answer is chosen, so a refused registration still counts as one
        // RegisterTab call.
        g_taskbarCalls.push_back({"RegisterTab", tab, frame});
        return g_taskbarRefusesRegistration ? E_FAIL : S_OK;
    }
    STDMETHOD(UnregisterTab)(HWND tab) override {
        g_taskbarCalls.push_back({"UnregisterTab", tab});
        return S_OK;
    }
    // A NULL second window asks for the last place in the order.
    STDMETHOD(SetTabOrder)(HWND tab, HWND before) override {
        g_taskbarCalls.push_back({"SetTabOrder", tab, before});
        return S_OK;
    }
    STDMETHOD(SetTabActive)(HWND tab, HWND frame, DWORD) override {
        g_taskbarCalls.push_back({"SetTabActive", tab, frame});
        return S_OK;
    }
    STDMETHOD(ThumbBarAddButtons)(HWND, UINT, LPTHUMBBUTTON) override { return S_OK; }
    STDMETHOD(ThumbBarUpdateButtons)(HWND, UINT, LPTHUMBBUTTON) override { return S_OK; }
    STDMETHOD(ThumbBarSetImageList)(HWND, HIMAGELIST) override { return S_OK; }
    STDMETHOD(SetOverlayIcon)(HWND, HICON, LPCWSTR) override { return S_OK; }
    STDMETHOD(SetThumbnailTooltip)(HWND, LPCWSTR) override { return S_OK; }
    STDMETHOD(SetThumbnailClip)(HWND hwnd, RECT* clip) override {
        // Notes whether the rectangle was null and nothing more. The rectangle belongs to the
        // caller, and a null one takes the clip off the frame.
        g_taskbarCalls.push_back({"SetThumbnailClip", hwnd, NULL, 0, clip == nullptr});
        return S_OK;
    }
    STDMETHOD(SetTabProperties)(HWND tab, STPFLAG flags) override {
        g_taskbarCalls.push_back({"SetTabProperties", tab, NULL, (DWORD)flags});
        return S_OK;
    }
    // The one stands for the global itself, so balanced AddRef and Release calls bring the count
    // back to 1 and not to 0.
    ULONG refs = 1;
};
CRecordingTaskbarList g_taskbarList;

// The class factory given to TavRegisterClass. The AddRef inside QueryInterface is the reference
// the caller receives, and the outer object is ignored.
HRESULT MakeRecordingTaskbarList(IUnknown*, REFIID riid, void** ppv) {
    return g_taskbarList.QueryInterface(riid, ppv);
}

CSize BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    ::GetObject(bitmap, sizeof(info), &info);
    // A height may be reported as negative, so its absolute value is taken: -100 and 100 both give
    // 100. If GetObject fails, the zeroed structure gives a size of 0 by 0.
    return CSize(info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight);
}

HRESULT WINAPI RecordSetWindowAttribute(HWND hwnd, DWORD attribute, LPCVOID data, DWORD size) {
    g_taskbarCalls.push_back({"DwmSetWindowAttribute", hwnd, NULL, attribute});
    // Succeeds for a BOOL that is TRUE and for nothing else, so switching an attribute off or
    // passing data of another size comes back as an error. The call is recorded either way.
    return size == sizeof(BOOL) && data != nullptr && *static_cast<const BOOL*>(data) ? S_OK : E_INVALIDARG;
}
// Reads size and pixels during the call and does not keep the handle, so the tests can look at the
// picture after the caller has disposed of its bitmap.
HRESULT WINAPI RecordSetIconicThumbnail(HWND hwnd, HBITMAP bitmap, DWORD) {
    g_taskbarCalls.push_back({"DwmSetIconicThumbnail", hwnd});
    g_thumbnailSize = BitmapSize(bitmap);
    HDC dc = ::CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    // The mask leaves the red, green and blue bytes, the form RGB() produces, so the value
    // compares directly with a test's colour. A thumbnail of 200 by 100 is sampled at pixel (100,
    // 50).
    g_thumbnailCentre = ::GetPixel(dc, g_thumbnailSize.cx / 2, g_thumbnailSize.cy / 2) & 0xFFFFFF;
    g_thumbnailPixels.clear();
    // Pixel (x, y) lands at index y * width + x. ThumbnailInk and the rich edit test index the
    // vector by this rule, so the loops must stay row by row.
    for (int y = 0; y < g_thumbnailSize.cy; ++y)
        for (int x = 0; x < g_thumbnailSize.cx; ++x) g_thumbnailPixels.push_back(::GetPixel(dc, x, y) & 0xFFFFFF);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return S_OK;
}
HRESULT WINAPI RecordSetLivePreview(HWND hwnd, HBITMAP bitmap, POINT* origin, DWORD) {
    g_taskbarCalls.push_back({"DwmSetIconicLivePreviewBitmap", hwnd});
    g_previewSize = BitmapSize(bitmap);
    // The point is copied, since it belongs to the caller. A missing origin is noted as (-1, -1).
    g_previewPosition = origin != nullptr ? CPoint(*origin) : CPoint(-1, -1);
    return S_OK;
}
HRESULT WINAPI RecordInvalidateIconicBitmaps(HWND hwnd) {
    g_taskbarCalls.push_back({"DwmInvalidateIconicBitmaps", hwnd});
    return S_OK;
}

// Makes a 16 by 16 icon that the caller has to destroy. The tests compare icon handles, so two
// calls give two distinguishable icons whatever their colours.
HICON SolidIcon(COLORREF color) {
    CClientDC screen(nullptr);
    HBITMAP colorBitmap = ::CreateCompatibleBitmap(screen.GetSafeHdc(), 16, 16);
    HDC dc = ::CreateCompatibleDC(screen.GetSafeHdc());
    HGDIOBJ old = ::SelectObject(dc, colorBitmap);
    RECT r{0, 0, 16, 16};
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, nullptr);
    // TRUE asks for an icon and not a cursor, so the hot spot of 0, 0 has no meaning.
    // CreateIconIndirect copies both bitmaps, which is why they can be deleted right after it.
    ICONINFO info{TRUE, 0, 0, mask, colorBitmap};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(colorBitmap);
    return icon;
}

int CountCalls(const char* name) {
    int count = 0;
    for (const TaskbarCall& call : g_taskbarCalls) count += call.name == name;
    return count;
}
// Searches from the newest call backwards and gives null when there is none. The pointer leads
// into the vector, so it is good until the next recorded call or clear; tests must fetch it again
// after either.
const TaskbarCall* LastCall(const char* name) {
    for (auto it = g_taskbarCalls.rbegin(); it != g_taskbarCalls.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

// A frame that notes the taskbar activation it is told about.
std::vector<WPARAM> g_afterTaskbarActivate;
class CTaskbarFrame : public CRuzaMDIFrameWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Noted before the base class handles the message, which still gets it unchanged. The
        // wParam is TRUE when the frame was restored from its minimized state and FALSE otherwise,
        // as the click test shows.
        if (message == RUZA_ON_AFTER_TASKBAR_ACTIVATE) g_afterTaskbarActivate.push_back(wParam);
        return CRuzaMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// A document that answers its save question itself, noting which child
// was active when asked.
HWND g_activeWhenAskedToSave = NULL;
// Lets a document reach the frame without a pointer of its own. TearDown sets it to null once the
// frame is destroyed, and SaveModified then notes NULL.
CMDIFrameWnd* g_taskbarFrame = nullptr;
class CTaskbarDocument : public CDocument {
public:
    BOOL SaveModified() override {
        CMDIFrameWnd* frame = g_taskbarFrame;
        CWnd* active = frame != nullptr ? frame->MDIGetActive() : nullptr;
        g_activeWhenAskedToSave = active != nullptr ? active->GetSafeHwnd() : NULL;
        // TRUE lets the close go on, so no message box waits for an answer during the test.
        return TRUE;
    }
};

// Views of each kind the thumbnail draws, filled with one colour.
template <class Base, COLORREF kColour>
class CSolidViewOf : public Base {
public:
    void OnDraw(CDC* pDC) override {
        CRect rect;
        // The explicit this is needed because the base is a template parameter: without it the
        // compiler would not look for GetClientRect in the base.
        this->GetClientRect(rect);
        pDC->FillSolidRect(rect, kColour);
    }
};
using CSolidView = CSolidViewOf<CView, RGB(200, 0, 0)>;
using CSolidScrollView = CSolidViewOf<CScrollView, RGB(0, 0, 200)>;
// A plain window that paints itself only when asked to print.
class CPrintedPane : public CWnd {
protected:
    // WM_PAINT is left to the base class, so this green can reach a thumbnail only through a print
    // message. The device context comes in wParam and stays the sender's; FromHandle wraps it
    // without taking it over.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PRINTCLIENT || message == WM_PRINT) {
            CRect rect;
            GetClientRect(rect);
            CDC::FromHandle((HDC)wParam)->FillSolidRect(rect, RGB(0, 160, 0));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Puts the recorders in place of the taskbar list and the window manager's exports, then opens one
// visible frame for each test. TearDown undoes this and restores the global flags it found,
// because the app object and the global data can outlive the test.
class MDITaskbar : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Made when no application object exists yet. Otherwise ownApp stays empty and the
        // existing application, which the test does not own, is used.
        if (AfxGetApp() == nullptr) ownApp = std::make_unique<CWinApp>(_T("TaskbarTest"));
        oleWas = AfxGetApp()->m_bOleInitialized;
        // The flag is forced on without initializing OLE here. The old value goes back in
        // TearDown.
        AfxGetApp()->m_bOleInitialized = TRUE;
        windows7Was = GetGlobalData().isWindows7OrLater;
        GetGlobalData().isWindows7OrLater = TRUE;
        TavRegisterClass(CLSID_TaskbarList, &MakeRecordingTaskbarList);
        TavRegisterExport(TAV_COMPOSITION_MODULE, "DwmSetWindowAttribute", (void*)&RecordSetWindowAttribute);
        TavRegisterExport(TAV_COMPOSITION_MODULE, "DwmSetIconicThumbnail", (void*)&RecordSetIconicThumbnail);
        TavRegisterExport(TAV_COMPOSITION_MODULE, "DwmSetIconicLivePreviewBitmap", (void*)&RecordSetLivePreview);
        TavRegisterExport(TAV_COMPOSITION_MODULE, "DwmInvalidateIconicBitmaps",
                          (void*)&RecordInvalidateIconicBitmaps);
        // Comes after the registrations, so that a list obtained earlier is let go and the next
        // one asked for is the recorder.
        GetGlobalData().ReleaseTaskbarList();
        GetGlobalData().Resume();
        // Cleared before the frame exists, so calls made while the frame is being created do count
        // for the test.
        g_taskbarCalls.clear();
        g_taskbarRefusesRegistration = FALSE;
        g_afterTaskbarActivate.clear();
        frame = new CTaskbarFrame;
        // If this fails, Google Test skips the test body but still runs TearDown, where hwnd is
        // still NULL and the frame is left alone.
        ASSERT_TRUE(frame->Create(NULL, _T("App"), WS_OVERLAPPEDWINDOW | WS_VISIBLE | FWS_ADDTOTITLE,
                                  CRect(50, 50, 850, 650)));
        frame->SetTitle(_T("App"));
        hwnd = frame->GetSafeHwnd();
        g_taskbarFrame = frame;
        ctltest::Pump();
    }
    void TearDown() override {
        // Asks the handle and not the pointer, because a test may have destroyed the frame
        // already, and a frame object deletes itself with its window.
        if (::IsWindow(hwnd)) frame->DestroyWindow();
        g_taskbarFrame = nullptr;
        ctltest::Pump();
        GetGlobalData().ReleaseTaskbarList();
        TavRegisterClass(CLSID_TaskbarList, nullptr);
        for (const char* name : {"DwmSetWindowAttribute", "DwmSetIconicThumbnail", "DwmSetIconicLivePreviewBitmap",
                                 "DwmInvalidateIconicBitmaps"})
            TavRegisterExport(TAV_COMPOSITION_MODULE, name, nullptr);
        GetGlobalData().Resume();
        GetGlobalData().isWindows7OrLater = windows7Was;
        AfxGetApp()->m_bOleInitialized = oleWas;
        // Has to follow the line above, which may reach this very object through AfxGetApp.
        ownApp.reset();
        ControlsTest::TearDown();
    }
    // A child made without a system menu (a taskbar tab of its own from
    // its creation) unless withSystemMenu.
    CRuzaMDIChildWnd* Open(LPCTSTR title, BOOL withSystemMenu = FALSE) {
        auto* child = new CRuzaMDIChildWnd;
        // WS_OVERLAPPEDWINDOW contains WS_SYSMENU, so the mask keeps the caption, border and
        // buttons and removes just the system menu.
        const DWORD style = withSystemMenu ? WS_OVERLAPPEDWINDOW : WS_OVERLAPPEDWINDOW & ~WS_SYSMENU;
        // An EXPECT, because the fatal ASSERT macros return without a value and cannot be used in
        // a function that returns a pointer.
        EXPECT_TRUE(child->Create(NULL, title, WS_CHILD | WS_VISIBLE | style, CRect(0, 0, 300, 200), frame));
        ctltest::Pump();
        return child;
    }
    // A view of the pane id placed over the child's client area.
    template <class View>
    View* AddView(CRuzaMDIChildWnd* child, CSize size) {
        auto* view = new View;
        EXPECT_TRUE(view->Create(NULL, _T("view"), WS_CHILD | WS_VISIBLE, CRect(CPoint(0, 0), size), child,
                                 AFX_IDW_PANE_FIRST, nullptr));
        // Sets the exact size again after creation, since the tests compute their expected
        // thumbnails from it. The size may exceed the 300 by 200 child, as with the 1000 by 500
        // views. SWP_NOMOVE makes the zero position meaningless.
        view->SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
        return view;
    }
    void AskThumbnail(CRuzaMDIChildWnd* child, int width, int height) {
        g_thumbnailSize = CSize(0, 0);
        // The message carries the largest width in the high word and the largest height in the low
        // word, hence the order height, width.
        child->GetTabProxyWnd().SendMessage(WM_DWMSENDICONICTHUMBNAIL, 0, MAKELPARAM(height, width));
    }

    std::unique_ptr<CWinApp> ownApp;
    BOOL oleWas = FALSE;
    BOOL windows7Was = FALSE;
    CRuzaMDIFrameWnd* frame = nullptr;
    HWND hwnd = NULL;
};

TEST_F(MDITaskbar, AChildHasATaskbarTabOnlyWithoutItsSystemMenu) {
    CRuzaMDIChildWnd* child = Open(_T("Doc"), TRUE);
    EXPECT_FALSE(child->IsRegisteredWithTaskbarTabs());
    EXPECT_EQ(CountCalls("RegisterTab"), 0);

    // Removing the style from a living child is enough to register it; the window does not have to
    // be created again.
    child->ModifyStyle(WS_SYSMENU, 0);
    ctltest::Pump();
    ASSERT_TRUE(child->IsRegisteredWithTaskbarTabs());
    // Kept as a bare handle, because the proxy window is gone by the time the second half compares
    // it with the unregistered tab.
    const HWND proxy = child->GetTabProxyWnd().GetSafeHwnd();
    const TaskbarCall* registered = LastCall("RegisterTab");
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->first, proxy);
    EXPECT_EQ(registered->second, hwnd);
    const TaskbarCall* order = LastCall("SetTabOrder");
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->second, (HWND)NULL);  // last
    std::vector<DWORD> attributes;
    for (const TaskbarCall& call : g_taskbarCalls)
        if (call.name == "DwmSetWindowAttribute" && call.first == proxy) attributes.push_back(call.value);
    // Comparing the whole vector checks the order as well, and fails on a missing, repeated or
    // additional attribute.
    EXPECT_EQ(attributes, (std::vector<DWORD>{DWMWA_HAS_ICONIC_BITMAP, DWMWA_FORCE_ICONIC_REPRESENTATION}));
    ASSERT_NE(LastCall("SetTabProperties"), nullptr);
    EXPECT_EQ(LastCall("SetTabProperties")->value, (DWORD)(STPF_USEAPPTHUMBNAILWHENACTIVE | STPF_USEAPPPEEKWHENACTIVE));
    // The proxy: a far-off popup tool window that never activates.
    CRect rect;
    ::GetWindowRect(proxy, rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(-32000, -32000));
    // Masked first, so other extended styles on the proxy do not matter; both of these bits must
    // be set.
    EXPECT_EQ(::GetWindowLong(proxy, GWL_EXSTYLE) & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW),
              WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
    EXPECT_EQ(frame->GetTaskbarTabChildCount(), 1);

    // The system menu back: the tab goes, and with the frame's last tab its
    // thumbnail clip.
    g_taskbarCalls.clear();
    child->ModifyStyle(0, WS_SYSMENU);
    ctltest::Pump();
    EXPECT_FALSE(child->IsRegisteredWithTaskbarTabs());
    EXPECT_FALSE(::IsWindow(proxy));
    ASSERT_NE(LastCall("UnregisterTab"), nullptr);
    EXPECT_EQ(LastCall("UnregisterTab")->first, proxy);
    const TaskbarCall* clip = LastCall("SetThumbnailClip");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->first, hwnd);
    EXPECT_TRUE(clip->nullRect);
    EXPECT_EQ(frame->GetTaskbarTabChildCount(), 0);
}

TEST_F(MDITaskbar, ATabRefusedByTheTaskbarLeavesNoProxyAndNoRegistration) {
    g_taskbarRefusesRegistration = TRUE;
    CRuzaMDIChildWnd* child = Open(_T("Doc"));
    // The one attempt made during creation. Together with the missing SetTabOrder call below, it
    // shows that a refusal ends the registration at once.
    EXPECT_EQ(CountCalls("RegisterTab"), 1);
    EXPECT_FALSE(child->IsRegisteredWithTaskbarTabs());
    EXPECT_EQ(child->GetTabProxyWnd().GetSafeHwnd(), (HWND)NULL);
    EXPECT_EQ(CountCalls("SetTabOrder"), 0);
    EXPECT_EQ(frame->GetTaskbarTabChildCount(), 0);
    // Accepted the next time the child becomes eligible.
    g_taskbarRefusesRegistration = FALSE;
    // Adding the system menu and taking it away again makes the child newly eligible, which starts
    // a second attempt.
    child->ModifyStyle(0, WS_SYSMENU);
    child->ModifyStyle(WS_SYSMENU, 0);
    ctltest::Pump();
    EXPECT_TRUE(child->IsRegisteredWithTaskbarTabs());
}

TEST_F(MDITaskbar, TheTabsTitleFollowsTheFramesTitleStyle) {
    CRuzaMDIChildWnd* child = Open(_T("first"));
    ASSERT_TRUE(child->IsRegisteredWithTaskbarTabs());
    // The frame's title is App and the child's is Doc. Adding to the title gives App - Doc, the
    // prefix style swaps the two, and without the add style the child's title stands alone.
    struct Case {
        DWORD add, remove;
        LPCTSTR expected;
    } cases[] = {
        {FWS_ADDTOTITLE, FWS_PREFIXTITLE, _T("App - Doc")},
        {FWS_ADDTOTITLE | FWS_PREFIXTITLE, 0, _T("Doc - App")},
        {0, FWS_ADDTOTITLE | FWS_PREFIXTITLE, _T("Doc")},
    };
    for (const Case& c : cases) {
        // ModifyStyle takes the bits to remove first, the reverse of the struct's order.
        frame->ModifyStyle(c.remove, c.add);
        // Setting the text after the style is what brings the tab's title up to date. The child
        // was opened as "first", so the creation title cannot satisfy a case.
        child->SetWindowText(_T("Doc"));
        CString text;
        child->GetTabProxyWnd().GetWindowText(text);
        EXPECT_STREQ(text, c.expected);
    }
}

TEST_F(MDITaskbar, TheTabOrderFollowsTheGivenChild) {
    CRuzaMDIChildWnd* first = Open(_T("one"));
    CRuzaMDIChildWnd* second = Open(_T("two"));
    g_taskbarCalls.clear();
    // The proxies are what the taskbar orders, so the recorded handles are those of the proxies
    // and not of the children.
    first->SetTaskbarTabOrder(second);
    const TaskbarCall* order = LastCall("SetTabOrder");
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->first, first->GetTabProxyWnd().GetSafeHwnd());
    EXPECT_EQ(order->second, second->GetTabProxyWnd().GetSafeHwnd());
    // Activating a child makes its tab the active one.
    g_taskbarCalls.clear();
    // The second child was opened last and is active, so this is a real change of activation.
    frame->MDIActivate(first);
    ctltest::Pump();
    const TaskbarCall* active = LastCall("SetTabActive");
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->first, first->GetTabProxyWnd().GetSafeHwnd());
    EXPECT_EQ(active->second, hwnd);
    EXPECT_GE(CountCalls("DwmInvalidateIconicBitmaps"), 1);
}

TEST_F(MDITaskbar, ClickingATabOfAMinimizedFrameRestoresItAndActivatesTheChild) {
    CRuzaMDIChildWnd* first = Open(_T("one"));
    Open(_T("two"));
    // Makes sure the click has something to change; with the first child already active, the
    // checks below would prove little.
    ASSERT_NE(frame->MDIGetActive(), first);
    frame->ShowWindow(SW_MINIMIZE);
    ctltest::Pump();
    ASSERT_TRUE(frame->IsIconic());
    // Sent straight to the proxy, standing for the taskbar's click on the tab.
    first->GetTabProxyWnd().SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    ctltest::Pump();
    EXPECT_FALSE(frame->IsIconic());
    EXPECT_EQ(frame->MDIGetActive(), first);
    EXPECT_EQ(g_afterTaskbarActivate, (std::vector<WPARAM>{TRUE}));
    // A click while shown: the same without the restore.
    CRuzaMDIChildWnd* second = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, first->GetWindow(GW_HWNDNEXT));
    // The child just activated is on top of the z-order, so its next sibling is the other child.
    ASSERT_NE(second, nullptr);
    // The low word is the hit test and the high word the mouse message. The release of the left
    // button is the one that activates.
    EXPECT_EQ(second->GetTabProxyWnd().SendMessage(WM_MOUSEACTIVATE, (WPARAM)hwnd, MAKELPARAM(HTCLIENT, WM_LBUTTONUP)),
              MA_ACTIVATE);
    ctltest::Pump();
    EXPECT_EQ(frame->MDIGetActive(), second);
    EXPECT_EQ(g_afterTaskbarActivate, (std::vector<WPARAM>{TRUE, FALSE}));
    // Clicks other than the release, and inactive states, do nothing.
    first->GetTabProxyWnd().SendMessage(WM_ACTIVATE, WA_CLICKACTIVE, 0);
    first->GetTabProxyWnd().SendMessage(WM_MOUSEACTIVATE, (WPARAM)hwnd, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    ctltest::Pump();
    // The two ignored messages went to the first child's proxy, so either one taking effect would
    // show as a switch away from the second.
    EXPECT_EQ(frame->MDIGetActive(), second);
}

TEST_F(MDITaskbar, ClosingTheTabOfAModifiedDocumentActivatesItBeforeItCloses) {
    CRuzaMDIChildWnd* child = Open(_T("modified"));
    auto* document = new CTaskbarDocument;
    CSolidView* view = AddView<CSolidView>(child, CSize(200, 100));
    document->AddView(view);
    child->SetActiveView(view);
    document->SetModifiedFlag(TRUE);
    // Takes the activation away from the modified child. Otherwise that child would be active when
    // asked to save without the close having activated it.
    CRuzaMDIChildWnd* other = Open(_T("other"));
    ASSERT_EQ(frame->MDIGetActive(), other);
    const HWND childHwnd = child->GetSafeHwnd();
    const HWND proxy = child->GetTabProxyWnd().GetSafeHwnd();
    g_activeWhenAskedToSave = NULL;
    ::SendMessage(proxy, WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindow(proxy));  // the proxy is not closed by its WM_CLOSE
    // The child is still to be closed when the WM_CLOSE returns; the work is done while messages
    // are pumped, and the proxy goes with its child.
    ctltest::Pump();
    EXPECT_EQ(g_activeWhenAskedToSave, childHwnd);
    EXPECT_FALSE(::IsWindow(childHwnd));
    EXPECT_FALSE(::IsWindow(proxy));
    EXPECT_EQ(frame->GetTaskbarTabChildCount(), 1);
    // A disabled frame refuses.
    frame->EnableWindow(FALSE);
    // Called directly, so the refusal can be read from the return value. The frame is enabled
    // again afterwards for the teardown.
    EXPECT_FALSE(other->OnTabProxyClose());
    frame->EnableWindow(TRUE);
}

// The smaller ratio of target to source sets the scale for both sides: 1000 by 500 into 200 by 200
// uses 0.2 and gives 200 by 100. Small views grow, 5 by 5 becoming 200 by 200. For 100000 by 2 the
// height would be 0.004, which is raised to 1.
TEST(MDITaskbarScale, AViewKeepsItsProportionsAndAtLeastAPixelEachWay) {
    struct Case {
        CSize source, target, expected;
    } cases[] = {
        {{1000, 500}, {200, 200}, {200, 100}},
        {{500, 1000}, {200, 200}, {100, 200}},
        {{5, 5}, {200, 200}, {200, 200}},
        {{100000, 2}, {200, 200}, {200, 1}},
        {{2, 100000}, {200, 200}, {1, 200}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRuzaMDITabProxyWnd::ScaleToFit(c.source, c.target), c.expected)
            << c.source.cx << "x" << c.source.cy;
}

TEST_F(MDITaskbar, ThumbnailsOfEachViewKindKeepTheViewsProportions) {
    struct Case {
        int kind;  // 0 view, 1 scroll view, 2 printed window
        COLORREF colour;
    } cases[] = {{0, RGB(200, 0, 0)}, {1, RGB(0, 0, 200)}, {2, RGB(0, 160, 0)}};
    for (const Case& c : cases) {
        CRuzaMDIChildWnd* child = Open(_T("thumb"));
        ASSERT_TRUE(child->IsRegisteredWithTaskbarTabs());
        CWnd* pane = nullptr;
        if (c.kind == 0) pane = AddView<CSolidView>(child, CSize(1000, 500));
        if (c.kind == 1) pane = AddView<CSolidScrollView>(child, CSize(1000, 500));
        if (c.kind == 2) {
            auto* printed = new CPrintedPane;
            ASSERT_TRUE(printed->Create(NULL, _T("pane"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 500), child,
                                        AFX_IDW_PANE_FIRST));
            pane = printed;
        }
        // The pane is found under the child by its id, AFX_IDW_PANE_FIRST, which all three kinds
        // were created with.
        ASSERT_EQ(child->GetTaskbarPreviewWnd(), pane);
        AskThumbnail(child, 200, 200);
        EXPECT_EQ(g_thumbnailSize, CSize(200, 100)) << c.kind;
        // The size alone would also fit an empty bitmap; the colour at the centre shows that this
        // kind of view was really drawn.
        EXPECT_EQ(g_thumbnailCentre, c.colour) << c.kind;
        // A view of 2 by 2 counts as 5 by 5.
        pane->SetWindowPos(NULL, 0, 0, 2, 2, SWP_NOZORDER | SWP_NOMOVE);
        AskThumbnail(child, 200, 200);
        EXPECT_EQ(g_thumbnailSize, CSize(200, 200)) << c.kind;
        // A plain CWnd does not delete itself when its window goes, unlike the views, so this kind
        // has to be destroyed and deleted here.
        if (c.kind == 2) {
            pane->DestroyWindow();
            delete pane;
        }
        child->DestroyWindow();
        ctltest::Pump();
    }
}

// The dark pixels of the thumbnail in rows [y0, y1) and columns [x0, x1).
int ThumbnailInk(int y0, int y1, int x0, int x1) {
    int ink = 0;
    // The upper bounds are cut to the thumbnail, so a band reaching past its edge counts just what
    // is there. The lower bounds are not checked and must not be negative.
    for (int y = y0; y < y1 && y < g_thumbnailSize.cy; ++y)
        for (int x = x0; x < x1 && x < g_thumbnailSize.cx; ++x) {
            const COLORREF c = g_thumbnailPixels[(size_t)y * g_thumbnailSize.cx + x];
            // A pixel counts as dark when its three channels add up to less than 384. Black gives
            // 0 and counts, white gives 765 and does not.
            ink += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
        }
    return ink;
}

// A rich edit view's thumbnail shows its text, line by line where the view
// shows it, starting at its first visible line, laid out on the window
// colour (the control's own background and scroll bar are not drawn).
TEST_F(MDITaskbar, ARichEditViewsThumbnailShowsItsTextFromItsFirstVisibleLine) {
    CRuzaMDIChildWnd* child = Open(_T("rich"));
    auto* view = AddView<CRichEditView>(child, CSize(400, 300));
    ASSERT_EQ(child->GetTaskbarPreviewWnd(), view);
    CRichEditCtrl& edit = view->GetRichEditCtrl();
    // Two short lines, then two long ones, then nothing.
    edit.SetWindowText(_T("a\r\nb\r\nWWWWWWWWWWWWWWWWWWWW\r\nWWWWWWWWWWWWWWWWWWWW"));
    // A line break counts as one character in the control: a is 0, b is 2, and the first row of
    // twenty W fills 4 to 23. The distance from character 0 to character 2 is therefore the height
    // of one line.
    const int top = edit.PosFromChar(0).y, height = edit.PosFromChar(2).y - top;
    ASSERT_GT(height, 4);
    // Character 1 is the end of the first line, with two pixels of margin added. Character 23 is
    // the last W of the third line, so longEnd is its left edge.
    const int shortEnd = edit.PosFromChar(1).x + 2, longEnd = edit.PosFromChar(23).x;
    ASSERT_GT(longEnd, shortEnd + 40);
    // A pale yellow that would show in the thumbnail if the control's own background were drawn.
    // It is too light to count as ink.
    edit.SetBackgroundColor(FALSE, RGB(255, 255, 160));
    // Asking for exactly the view's size keeps the scale at 1, so positions measured in the
    // control can be used as thumbnail pixels.
    AskThumbnail(child, 400, 300);
    ASSERT_EQ(g_thumbnailSize, CSize(400, 300));
    EXPECT_EQ(g_thumbnailCentre, ::GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
    // Pixel (398, 150), close to the right edge, where a vertical scroll bar would be.
    EXPECT_EQ(g_thumbnailPixels[150 * 400 + 398], ::GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
    auto band = [&](int line) { return std::make_pair(top + line * height, top + (line + 1) * height); };
    for (int line = 0; line < 6; ++line) {
        const auto [y0, y1] = band(line);
        EXPECT_EQ(ThumbnailInk(y0, y1, 0, shortEnd) > 0, line < 4) << line;
        EXPECT_EQ(ThumbnailInk(y0, y1, shortEnd, longEnd) > 0, line == 2 || line == 3) << line;
    }
    // Scrolled by two lines: the long lines come first.
    edit.LineScroll(2);
    ASSERT_EQ(edit.GetFirstVisibleLine(), 2);
    AskThumbnail(child, 400, 300);
    // The long lines have moved up into bands 0 and 1, and bands 2 and 3 are past the end of the
    // text. The positions measured before scrolling still serve, as the scroll was vertical.
    for (int line = 0; line < 4; ++line) {
        const auto [y0, y1] = band(line);
        EXPECT_EQ(ThumbnailInk(y0, y1, shortEnd, longEnd) > 0, line < 2) << "scrolled " << line;
        EXPECT_EQ(ThumbnailInk(y0, y1, 0, shortEnd) > 0, line < 2) << "scrolled " << line;
    }
}

TEST_F(MDITaskbar, AVeryWideViewGivesAThumbnailOfOnePixelHeightAndNoViewNone) {
    CRuzaMDIChildWnd* child = Open(_T("wide"));
    AddView<CSolidView>(child, CSize(30000, 3));
    AskThumbnail(child, 200, 200);
    // Fitting 30000 pixels into 200 divides by 150, which brings the height far below one pixel,
    // so the minimum of 1 applies.
    EXPECT_EQ(g_thumbnailSize, CSize(200, 1));
    // Without a window to draw no bitmap is handed over.
    CRuzaMDIChildWnd* empty = Open(_T("empty"));
    g_taskbarCalls.clear();
    AskThumbnail(empty, 200, 200);
    EXPECT_EQ(CountCalls("DwmSetIconicThumbnail"), 0);
    EXPECT_EQ(empty->GetTabProxyWnd().CreateTaskbarBitmap(200, 200, TRUE), (HBITMAP)NULL);
}

TEST_F(MDITaskbar, ALivePreviewIsTheViewAtItsPlaceInTheFrame) {
    CRuzaMDIChildWnd* child = Open(_T("preview"));
    frame->MDIMaximize(child);
    ctltest::Pump();
    CSolidView* view = AddView<CSolidView>(child, CSize(300, 150));
    g_taskbarCalls.clear();
    EXPECT_EQ(child->GetTabProxyWnd().SendMessage(WM_DWMSENDICONICLIVEPREVIEWBITMAP), 0);
    ASSERT_EQ(CountCalls("DwmSetIconicLivePreviewBitmap"), 1);
    EXPECT_EQ(g_previewSize, CSize(300, 150));
    CRect rect;
    view->GetWindowRect(rect);
    // Brought into the frame's client coordinates, the base from which the preview's position is
    // judged.
    frame->ScreenToClient(rect);
    // No composition here: the frame's border and caption are added.
    EXPECT_GT(g_previewPosition.y, rect.top);
    EXPECT_GE(g_previewPosition.x, rect.left);
    // Without a preview window: nothing handed over, TRUE.
    view->DestroyWindow();
    g_taskbarCalls.clear();
    EXPECT_EQ(child->GetTabProxyWnd().SendMessage(WM_DWMSENDICONICLIVEPREVIEWBITMAP), TRUE);
    EXPECT_EQ(CountCalls("DwmSetIconicLivePreviewBitmap"), 0);
}

TEST_F(MDITaskbar, ClosingTheFrameWithTaskbarTabsUnregistersEveryTab) {
    Open(_T("one"));
    Open(_T("two"));
    ASSERT_EQ(frame->GetTaskbarTabChildCount(), 2);
    frame->DestroyWindow();
    ctltest::Pump();
    // The records are global, so they can still be counted after the frame and its children are
    // gone.
    EXPECT_EQ(CountCalls("UnregisterTab"), 2);
}

// Tab icons on or off, the taskbar tab shows the child's icon; a child
// without one shows the frame's small icon when tab icons are off.
TEST_F(MDITaskbar, TheTabsRefreshTellsEachTaskbarTabItsIcon) {
    HICON childIcon = SolidIcon(RGB(200, 0, 0));
    HICON frameIcon = SolidIcon(RGB(0, 0, 200));
    frame->SetIcon(frameIcon, FALSE);
    for (BOOL groups : {FALSE, TRUE}) {
        SCOPED_TRACE(groups ? "tabbed groups" : "MDI tabs");
        CRuzaMDIChildWnd* with = Open(_T("with"));
        CRuzaMDIChildWnd* without = Open(_T("without"));
        ASSERT_TRUE(with->IsRegisteredWithTaskbarTabs());
        ASSERT_TRUE(without->IsRegisteredWithTaskbarTabs());
        ::SetClassLongPtr(without->GetSafeHwnd(), GCLP_HICONSM, 0);
        // The line above clears the small icon of the window class, which every window of that
        // class shares. The other child is therefore given its own icon after this and not before.
        ASSERT_EQ(without->GetFrameIcon(), (HICON)NULL);
        with->SetIcon(childIcon, FALSE);
        auto proxyIcon = [](CRuzaMDIChildWnd* child) {
            return (HICON)child->GetTabProxyWnd().SendMessage(WM_GETICON, ICON_SMALL, 0);
        };
        for (BOOL tabIcons : {TRUE, FALSE}) {
            SCOPED_TRACE(tabIcons ? "tab icons" : "no tab icons");
            // Both proxies are emptied in each round, so the icons found below must have been set
            // by this round's refresh and not by the one before.
            with->GetTabProxyWnd().SendMessage(WM_SETICON, ICON_SMALL, 0);
            without->GetTabProxyWnd().SendMessage(WM_SETICON, ICON_SMALL, 0);
            CRuzaMDITabOptions options;
            options.m_bTabIcons = tabIcons;
            if (groups)
                frame->m_wndClientArea.EnableMDITabbedGroups(TRUE, options);
            else
                frame->EnableMDITabs(TRUE, options);
            frame->m_wndClientArea.UpdateTabs();
            ctltest::Pump();
            EXPECT_EQ(proxyIcon(with), childIcon);
            // With tab icons on, nothing is expected of the child without an icon.
            if (!tabIcons) EXPECT_EQ(proxyIcon(without), frameIcon);
            // Switched off again, so that the next round enables the tabs afresh with its own
            // options.
            if (groups)
                frame->m_wndClientArea.EnableMDITabbedGroups(FALSE, options);
            else
                frame->EnableMDITabs(FALSE, options);
        }
        with->DestroyWindow();
        without->DestroyWindow();
        ctltest::Pump();
    }
    ::DestroyIcon(childIcon);
    ::DestroyIcon(frameIcon);
}

// A group's newly active tab moves the child's taskbar tab before the next
// child that has one; nothing else answers TRUE.
TEST_F(MDITaskbar, AGroupsNewActiveTabMovesItsTaskbarTabIntoTheGroupsOrder) {
    // Enabled before the children open, so that all three become tabs of one group, which the
    // count below confirms.
    frame->m_wndClientArea.EnableMDITabbedGroups(TRUE, CRuzaMDITabOptions());
    ctltest::Pump();
    CRuzaMDIChildWnd* first = Open(_T("one"));
    CRuzaMDIChildWnd* second = Open(_T("two"));
    CRuzaMDIChildWnd* plain = Open(_T("plain"));
    ASSERT_EQ(frame->m_wndClientArea.GetTabGroups().GetCount(), 1);
    auto* group = static_cast<CRuzaTabWnd*>(frame->m_wndClientArea.GetTabGroups().GetHead());
    const int firstTab = group->GetTabFromHwnd(first->GetSafeHwnd());
    const int secondTab = group->GetTabFromHwnd(second->GetSafeHwnd());
    const int plainTab = group->GetTabFromHwnd(plain->GetSafeHwnd());
    ASSERT_GE(firstTab, 0);
    // The order matters for what follows: the tab after the first must be the second, and the
    // plain one must come last.
    ASSERT_LT(firstTab, secondTab);
    ASSERT_LT(secondTab, plainTab);
    // The message carries the sender as a bare integer, so the pointer is turned into the base tab
    // type before its type is lost.
    const LPARAM sender = (LPARAM) static_cast<CRuzaBaseTabWnd*>(group);
    // Clears the records first, so each check sees just the calls caused by its own message.
    auto send = [&](int tab, LPARAM from) {
        g_taskbarCalls.clear();
        return frame->m_wndClientArea.SendMessage(RUZA_ONCHANGE_ACTIVE_TAB, (WPARAM)tab, from);
    };
    EXPECT_EQ(send(firstTab, sender), TRUE);
    ASSERT_NE(LastCall("SetTabOrder"), nullptr);
    EXPECT_EQ(LastCall("SetTabOrder")->first, first->GetTabProxyWnd().GetSafeHwnd());
    EXPECT_EQ(LastCall("SetTabOrder")->second, second->GetTabProxyWnd().GetSafeHwnd());
    EXPECT_EQ(send(plainTab, sender), TRUE);
    ASSERT_NE(LastCall("SetTabOrder"), nullptr);
    EXPECT_EQ(LastCall("SetTabOrder")->first, plain->GetTabProxyWnd().GetSafeHwnd());
    EXPECT_EQ(LastCall("SetTabOrder")->second, (HWND)NULL);  // last
    // The tab before a child that lost its taskbar tab goes before the next one.
    second->UnregisterTaskbarTab(FALSE);
    // The second child is still a tab of the group but has no taskbar tab, so the search passes
    // over it and stops at the plain one.
    EXPECT_EQ(send(firstTab, sender), TRUE);
    ASSERT_NE(LastCall("SetTabOrder"), nullptr);
    EXPECT_EQ(LastCall("SetTabOrder")->second, plain->GetTabProxyWnd().GetSafeHwnd());
    // The tab window's own activation reaches the client the same way.
    g_taskbarCalls.clear();
    group->SetActiveTab(firstTab);
    ctltest::Pump();
    EXPECT_GE(CountCalls("SetTabOrder"), 1);

    struct Case {
        const char* what;
        int tab;
        LPARAM from;
    } refused[] = {
        {"a child without a taskbar tab", secondTab, sender},
        {"no sender", firstTab, 0},
        {"a sender that is no group of ours", firstTab, (LPARAM)&frame->m_wndClientArea},
        {"an index past the tabs", group->GetTabsNum(), sender},
        {"a negative index", -1, sender},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(send(c.tab, c.from), 0);
        EXPECT_EQ(CountCalls("SetTabOrder"), 0);
    }
    // Before Windows 7, and outside the tabbed groups, nothing.
    GetGlobalData().isWindows7OrLater = FALSE;
    // The index and sender are the ones that succeeded before, so the version flag alone makes the
    // difference.
    EXPECT_EQ(send(firstTab, sender), 0);
    GetGlobalData().isWindows7OrLater = TRUE;
    frame->m_wndClientArea.EnableMDITabbedGroups(FALSE, CRuzaMDITabOptions());
    frame->EnableMDITabs(TRUE, CRuzaMDITabOptions());
    ctltest::Pump();
    EXPECT_EQ(send(0, sender), 0);
}

}  // namespace
