// The frames of in-place activation and of a container's document, as the
// class library names them. There is no in-place activation between
// processes here: one in-place frame can be shown over a container window of
// the same process (ActivateInPlace), enough for the frames of the layer to
// take the container's frame over and dock their bars into it.
#pragma once

#include "afx/docview.h"
#include "core/com.h"

// In-place activation in one process
// The container's window interfaces, declared as far as the frames use them.
struct IOleWindow : public IUnknown {
    STDMETHOD(GetWindow)(HWND* phwnd) = 0;
    STDMETHOD(ContextSensitiveHelp)(BOOL fEnterMode) = 0;
};
struct IOleInPlaceUIWindow : public IOleWindow {
    STDMETHOD(GetBorder)(LPRECT lprectBorder) = 0;
    STDMETHOD(RequestBorderSpace)(LPCRECT pborderwidths) = 0;
    STDMETHOD(SetBorderSpace)(LPCRECT pborderwidths) = 0;
    STDMETHOD(SetActiveObject)(IUnknown* pActiveObject, LPCOLESTR pszObjName) = 0;
};
struct IOleInPlaceFrame : public IOleInPlaceUIWindow {
    STDMETHOD(InsertMenus)(HMENU hmenuShared, void* lpMenuWidths) = 0;
    STDMETHOD(SetMenu)(HMENU hmenuShared, HANDLE holemenu, HWND hwndActiveObject) = 0;
    STDMETHOD(RemoveMenus)(HMENU hmenuShared) = 0;
    STDMETHOD(SetStatusText)(LPCOLESTR pszStatusText) = 0;
    STDMETHOD(EnableModeless)(BOOL fEnable) = 0;
    STDMETHOD(TranslateAccelerator)(LPMSG lpmsg, WORD wID) = 0;
};
typedef IOleInPlaceUIWindow* LPOLEINPLACEUIWINDOW;
typedef IOleInPlaceFrame* LPOLEINPLACEFRAME;

// A document of the OLE classes.
class COleDocument : public CDocument {
    DECLARE_DYNAMIC(COleDocument)
public:
    COleDocument() = default;
};

// A server's document: while in place it is asked to take its border space
// again when the container's frame changes.
class COleServerDoc : public COleDocument {
    DECLARE_DYNAMIC(COleServerDoc)
public:
    COleServerDoc() = default;
    // Nothing here: no border is negotiated with a container in this system.
    virtual void OnResizeBorder(LPCRECT lpRectBorder, LPOLEINPLACEUIWINDOW lpUIWindow, BOOL bFrame) {}
};

class COleCntrFrameWnd;

// The hook an in-place active item keeps on a frame of its container
// (CFrameWnd::m_pNotifyHook) while it is active: the frame asks it to lay
// the item's border space out again when the frame's layout changes. No
// container item makes one here; a frame only reads it.
class COleFrameHook : public CCmdTarget {
public:
    explicit COleFrameHook(CFrameWnd* pFrameWnd = nullptr) : m_pFrameWnd(pFrameWnd) {}
    ~COleFrameHook() override = default;
    // The item's border space laid out again (nothing without an item).
    virtual void OnRecalcLayout() {}
    CFrameWnd* m_pFrameWnd;
};

class COleIPFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(COleIPFrameWnd)
public:
    COleIPFrameWnd() = default;
    // In-place activation in one process
    ~COleIPFrameWnd() override;

    // Asked once the container's frame is wrapped (m_pMainFrame): the frame
    // creates its bars there. pWndDoc is the container's document frame
    // (none here). FALSE refuses the activation.
    virtual BOOL OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd* pWndDoc) { return TRUE; }

    // Shows this frame in place over hwndContainer, a window of this process
    // that no window object answers: the window is wrapped by a
    // COleCntrFrameWnd (its messages reach the wrapper, then the window's
    // own procedure) and OnCreateControlBars is asked. FALSE, with nothing
    // wrapped, when the frame is in place already, the window is no window
    // or is a window object's, or the frame refuses.
    BOOL ActivateInPlace(HWND hwndContainer, LPOLEINPLACEFRAME lpFrame = nullptr);
    // Ends it: the wrapper, whichever object it is now, is deleted and the
    // container's window answers by its own procedure again. The
    // container's window stays.
    void DeactivateInPlace();
    BOOL IsInPlaceActive() const { return m_pMainFrame != nullptr; }
    // The container window's own procedure while it is wrapped.
    WNDPROC GetContainerWndProc() const { return m_pfnContainerProc; }

    COleCntrFrameWnd* m_pMainFrame = nullptr;  // the container's frame, wrapped; owned
    COleCntrFrameWnd* m_pDocFrame = nullptr;   // the container's document frame; none here
    LPOLEINPLACEFRAME m_lpFrame = nullptr;     // the container's frame interface (not owned)

private:
    WNDPROC m_pfnContainerProc = nullptr;
    HWND m_hWndContainer = nullptr;
};

class COleDocIPFrameWnd : public COleIPFrameWnd {
    DECLARE_DYNCREATE(COleDocIPFrameWnd)
public:
    COleDocIPFrameWnd() = default;
};

class COleCntrFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(COleCntrFrameWnd)
public:
    // The wrapper of a container's frame
    // The in-place frame the wrapper serves (NULL: a frame of its own kind
    // only, as a test of kinds makes).
    explicit COleCntrFrameWnd(COleIPFrameWnd* pInPlaceFrame = nullptr) : m_pInPlaceFrame(pInPlaceFrame) {}
    // The container's window is not the wrapper's: it is let go, never
    // destroyed.
    ~COleCntrFrameWnd() override;
    // The in-place frame owns the wrapper: the container's window going
    // does not delete it.
    void PostNcDestroy() override {}
    // What the wrapper does not take goes to the container window's own
    // procedure.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    COleIPFrameWnd* m_pInPlaceFrame;
};
