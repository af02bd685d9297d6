// The dialog base of the layer: background, controls and frame drawn through
// the visual manager, an optional layout with a size grip, a saved
// placement, backstage pages and hosting in a popup.
#pragma once

#include "afx/dialog.h"
#include "ui/foundation/RuzaVMModeParent.h"
#include "ui/toolbars/RuzaClosePopupDialogImpl.h"
#include "ui/toolbars/RuzaDlgImpl.h"
#include "ui/toolbars/RuzaPopupDialogHost.h"
#include "ui/toolbars/RuzaPopupMenuHost.h"

class CRuzaLocalResource;
class CRuzaPopupMenu;
class CRuzaToolBarImages;

class CRuzaDialog : public CDialog,
                    public CRuzaVMModeParent,
                    public CRuzaPopupDialogHost,
                    public CRuzaPopupMenuHost {
    DECLARE_DYNAMIC(CRuzaDialog)
public:
    CRuzaDialog();
    explicit CRuzaDialog(UINT templateId, CWnd* parent = NULL);
    explicit CRuzaDialog(LPCTSTR templateName, CWnd* parent = NULL);
    ~CRuzaDialog() override;

    BOOL Create(UINT templateId, CWnd* parent = NULL) override;
    BOOL Create(LPCTSTR templateName, CWnd* parent = NULL) override;
    // A modeless dialog from a named (or MAKEINTRESOURCE) template.
    virtual BOOL CreateByName(LPCTSTR templateName, CWnd* parent = NULL) { return Create(templateName, parent); }
    INT_PTR DoModal() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    virtual void AdjustControlsLayout();
    virtual BOOL SetWindowPlacementEx(WINDOWPLACEMENT& placement);
    virtual void OnDrawBackstageImage(CDC* dc, CRect rect) {}
    // The popup menu shown from this dialog (NULL: none any more).
    void SetActiveMenu(CRuzaPopupMenu* menu) override { m_Impl.SetActiveMenu(menu); }
    // As the main window, the dialog holds the popups shown without a
    // message window too.
    void SetHostActiveMenu(CRuzaPopupMenu* menu) override { SetActiveMenu(menu); }

    void EnableVisualManagerStyle(BOOL enable = TRUE, BOOL ncArea = FALSE, const CList<UINT>* excluded = NULL);
    void EnableLayout(BOOL enable = TRUE, CRuntimeClass* layoutClass = NULL, BOOL sizeGrip = TRUE);
    void SetWhiteBackground(BOOL white = TRUE);
    // A press in the client area moves the window.
    void EnableDragClientArea(BOOL enable = TRUE) { m_Impl.SetDragClientArea(enable); }
    // The placement is kept in the registry and restored when next shown.
    void EnableSavePlacement(BOOL enable = TRUE) { m_Impl.SetSavePlacement(enable); }
    // Glass margins, applied now or when the window is initialised.
    BOOL SetAeroMargins(MARGINS margins) { return m_Impl.EnableAero(margins); }
    void SetBackgroundColor(COLORREF color, BOOL repaint = TRUE);
    // location: 0 tiled, 2 top right, 3 bottom left, 4 bottom right, else top left.
    void SetBackgroundImage(HBITMAP bitmap, int location = -1, BOOL autoDestroy = FALSE, BOOL repaint = TRUE);
    // The dialog is shown in a popup that it closes through closer (owned).
    void SetPopupCloser(CRuzaClosePopupDialogImpl* closer);
    // Set while the dialog is shown in a popup: the dialog reports its
    // choice and closes the popup through it.
    CRuzaClosePopupDialogImpl* GetPopupCloser() const { return m_pClosePopupDialogImpl; }
    void SetBackstageImage(CRuzaToolBarImages* image, const CRect& rect) {
        m_pBackstageImage = image;
        m_rectBackstageImage = rect;
    }

    CRuzaDlgImpl& GetImpl() { return m_Impl; }
    BOOL IsVisualManagerStyle() const { return m_Impl.IsVisualManagerStyle(); }
    BOOL VMModeForChildren() const override { return m_bVisualManagerStyle; }
    BOOL HasResourceScope() const { return m_pLocalResource != nullptr; }

    // Mirrors the visual-manager style of the impl for the layer's readers.
    BOOL m_bVisualManagerStyle;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlType);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnSysColorChange();
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcPaint();
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg LRESULT OnNcActivate(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEnable(BOOL enable);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcMouseMove(UINT hit, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnNcLButtonDown(UINT hit, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT hit, CPoint point);
    afx_msg void OnNcLButtonUp(UINT hit, CPoint point);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg LRESULT OnSetText(WPARAM, LPARAM);
    afx_msg LRESULT OnDWMCompositionChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnChangeVisualManager(WPARAM, LPARAM);
    // A dialog that is the application's main window re-reads the system
    // data on resume.
    afx_msg LRESULT OnPowerBroadcast(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL m_bUsesLibraryResources;

private:
    void CommonConstruct();
    void BeginResourceScope();
    void EndResourceScope();
    void FillBackground(CDC* dc, const CRect& client);
    void DrawBackgroundImage(CDC* dc, const CRect& client);

    HBITMAP m_hBkgrBitmap;
    CSize m_sizeBkgrBitmap;
    CBrush m_brBkgr;
    int m_nBkgrLocation;
    BOOL m_bAutoDestroyBmp;
    BOOL m_bWasMaximized;
    CRuzaDlgImpl m_Impl;
    CRuzaLocalResource* m_pLocalResource;
    CRect m_rectBackstageImage;
    CRuzaToolBarImages* m_pBackstageImage;
    CRuzaClosePopupDialogImpl* m_pClosePopupDialogImpl;
};
