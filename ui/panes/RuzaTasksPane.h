// A docking pane that shows one page of groups of tasks at a time, with a
// history of the pages shown.
#pragma once

#include "afx/cmdtarget.h"
#include "afx/menu.h"
#include "core/collections.h"
#include <vector>
#include "gdi/afxgdi.h"
#include "ui/foundation/RuzaScrollBar.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/foundation/RuzaGestureBase.h"
#include "ui/panes/RuzaTasksPaneToolBar.h"

class CRuzaTasksPane;
class CRuzaTasksPaneGroup;
class CRuzaTasksPaneTask;
class CRecentFileList;
class CRuzaCaptionMenuButton;

// One page of a tasks pane: its name and the pane.
class CRuzaTasksPanePage : public CObject {
public:
    CRuzaTasksPanePage(LPCTSTR name, CRuzaTasksPane* pane) : m_strName(name != NULL ? name : L""), m_pTaskPane(pane) {}
    // The page as a page tab, named after the page.
    virtual void SetACCData(CRuzaAccessibilityData& data);

    CString m_strName;
    CRuzaTasksPane* m_pTaskPane;
};

// The command update of a pane's tasks: the pane is the other window, the
// group index the index.
class CRuzaTaskCmdUI : public CCmdUI {
public:
    void Enable(BOOL on = TRUE) override;
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR text) override;
};

// The layout metrics, in declared order.
enum class TasksMetric {
    VertMargin,
    HorzMargin,
    GroupSpacing,
    CaptionHeight,
    CaptionTextIndent,
    CaptionTextTop,
    LeastTaskHeight,
    ExtraTaskSpace,
    TaskIndent,
    IconTextGap,
    TaskSpacing,
};

class CRuzaTasksPane : public CRuzaDockingControlBar {
    DECLARE_SERIAL(CRuzaTasksPane)
    friend class CRuzaTaskCmdUI;

public:
    CRuzaTasksPane();
    ~CRuzaTasksPane() override;

    // The caption is the pane's before its window exists (the docking bar
    // sets the window text only after creation).
    BOOL CreateEx(DWORD exStyle, LPCTSTR caption, CWnd* parent, const RECT& rect, BOOL hasCaption, UINT id,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_LEFT, DWORD tabbedStyle = 0x20, DWORD barStyle = 0x0F,
                  CCreateContext* context = NULL) override;
    using CRuzaDockingControlBar::CreateEx;

    // ---- pages and history
    int AddPage(LPCTSTR name);
    int GetPageCount() const { return (int)m_lstTasksPanes.GetCount(); }
    CRuzaTasksPanePage* GetPage(int index) const;
    int GetActivePage() const;
    void SetActivePage(int page);
    int GetHistoryCount() const { return (int)m_arrHistoryStack.size(); }
    int GetHistoryEntry(int index) const { return m_arrHistoryStack.at(index); }
    int GetHistoryPosition() const { return m_iActivePage; }
    void GetPreviousPages(CStringList& pages) const;
    void GetNextPages(CStringList& pages) const;
    // The pages menu (one item per page, command 17024, the shown one
    // checked); the caller owns the handle.
    HMENU CreatePagesMenu() const;
    HMENU GetPagesMenu() const { return m_menuPages.GetSafeHmenu(); }
    void UpdateHistoryState();

    virtual void GoBack();
    virtual void GoForward();
    virtual void GoHome();
    virtual void OnClickTask(int group, int task, UINT command, DWORD userData);
    virtual void ShowCommandMessageString(UINT command);
    virtual BOOL IsToolBox() const { return FALSE; }
    virtual void OnActivePageChanged() {}
    virtual BOOL GetMRUFileName(CRecentFileList* list, int index, CString& name);

    // ---- groups and tasks (the pane's own add and remove operations)
    // Appends a group to the page; its index in the group list, -1 when the
    // page does not exist.
    int AddGroup(int page, LPCTSTR caption, BOOL bottom = FALSE, BOOL special = FALSE, HICON icon = NULL,
                 CSize iconSize = CSize(0, 0));
    int AddGroup(LPCTSTR caption, BOOL bottom = FALSE, BOOL special = FALSE, HICON icon = NULL) {
        return AddGroup(0, caption, bottom, special, icon);
    }
    // Each appends to the group and answers the task's index in it, -1 when
    // the group does not exist.
    int AddTask(int group, LPCTSTR name, int icon = -1, UINT command = 0, DWORD userData = 0);
    int AddLabel(int group, LPCTSTR name, int icon = -1, BOOL bold = FALSE);
    int AddSeparator(int group);
    // A hosted child window of the pane; ownsWindow: the task destroys it.
    int AddWindow(int group, HWND window, int height, BOOL ownsWindow = FALSE, DWORD userData = 0);
    // Removal clears every hot, pressed, focused and animated pointer to
    // what goes. FALSE when the indexes name nothing.
    BOOL RemoveTask(int group, int task, BOOL redraw = TRUE);
    BOOL RemoveGroup(int group);
    void RemoveAllTasks(int group);
    void RemoveAllGroups(int page = -1);  // -1: every page
    // The task images: a strip of cx wide images (mask colour transparent).
    BOOL SetIconsList(HBITMAP strip, int cx, COLORREF mask = RGB(255, 0, 255));
    CImageList* GetTaskImages() { return &m_lstIcons; }
    CSize GetTaskImageSize() const { return m_sizeIcon; }

    // ---- lookups
    int GetGroupCount() const { return (int)m_lstTaskGroups.GetCount(); }
    CRuzaTasksPaneGroup* GetGroup(int index) const;
    CRuzaTasksPaneTask* GetTask(int group, int task) const;
    BOOL FindTaskByWindow(HWND window, int& group, int& task) const;
    int IndexOfGroup(const CRuzaTasksPaneGroup* group) const;

    // ---- caption and fonts
    void SetCaption(LPCTSTR caption);
    const CString& GetCaption() const { return m_strCaption; }
    void UpdateCaption();
    void CreateFonts();
    void SelectPaneFont(CDC* pDC) const;
    HFONT GetPaneFont() const { return m_hFont; }

    // ---- clicks and command update
    void ClickTask(CRuzaTasksPaneTask* task);
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    int GetDockingMode() const override { return 1; }  // always immediate

    // ---- state the mouse, keyboard and animation set
    CRuzaTasksPaneTask* GetHotTask() const { return m_pHotTask; }
    CRuzaTasksPaneTask* GetPressedTask() const { return m_pClickedTask; }
    CRuzaTasksPaneTask* GetFocusedTask() const { return m_pFocusedTask; }
    CRuzaTasksPaneGroup* GetHotGroup() const { return m_pHotGroupCaption; }
    CRuzaTasksPaneGroup* GetPressedGroup() const { return m_pClickedGroupCaption; }
    CRuzaTasksPaneGroup* GetFocusedGroup() const { return m_pFocusedGroup; }
    CRuzaTasksPaneGroup* GetAnimatedGroup() const { return m_pAnimatedGroup; }
    void SetHotTask(CRuzaTasksPaneTask* task) { m_pHotTask = task; }
    void SetPressedTask(CRuzaTasksPaneTask* task) { m_pClickedTask = task; }
    void SetHotGroup(CRuzaTasksPaneGroup* group) { m_pHotGroupCaption = group; }
    void SetPressedGroup(CRuzaTasksPaneGroup* group) { m_pClickedGroupCaption = group; }
    // The focus is on a task or on a group caption, never on both.
    void SetFocusedTask(CRuzaTasksPaneTask* task) {
        m_pFocusedTask = task;
        if (task != NULL) m_pFocusedGroup = NULL;
    }
    void SetFocusedGroup(CRuzaTasksPaneGroup* group) {
        m_pFocusedGroup = group;
        if (group != NULL) m_pFocusedTask = NULL;
    }
    void SetAnimatedGroup(CRuzaTasksPaneGroup* group, int height) {
        m_pAnimatedGroup = group;
        m_nRollUpHeight = height;
    }

    // ---- options and layout metrics (-1: the visual manager's value)
    BOOL IsCollapsible() const { return m_bCanCollapse; }
    void EnableGroupCollapse(BOOL enable) { m_bCanCollapse = enable; }
    BOOL IsWrapTaskText() const { return m_bWrapTaskText; }
    BOOL IsWrapLabelText() const { return m_bWrapLabelText; }
    void SetWrapTaskText(BOOL wrap) { m_bWrapTaskText = wrap; }
    void SetWrapLabelText(BOOL wrap) { m_bWrapLabelText = wrap; }
    // The pane's own value (-1: not set) and the value the layout uses.
    int GetLayoutMetric(TasksMetric which) const { return m_anMetrics[(int)which]; }
    void SetLayoutMetric(TasksMetric which, int value) { m_anMetrics[(int)which] = value; }
    int GetMetricValue(TasksMetric which) const;
    int GetCaptionTextIndent() const { return GetLayoutMetric(TasksMetric::CaptionTextIndent); }
    int GetCaptionTextTop() const { return GetLayoutMetric(TasksMetric::CaptionTextTop); }
    int GetIconTextGap() const { return GetLayoutMetric(TasksMetric::IconTextGap); }
    BOOL IsWindowTasksSpaced() const { return m_bOffsetCustomControls; }
    void SetWindowTasksSpaced(BOOL spaced) { m_bOffsetCustomControls = spaced; }
    void EnableAnimation(BOOL enable) { m_bAnimationEnabled = enable; }

    // ---- navigation: caption buttons and the navigation toolbar
    // The toolbar shows above the groups when there is more than one page;
    // a bitmap id of 0 takes the built-in images.
    void EnableNavigationToolbar(BOOL enable = TRUE, UINT bitmapId = 0, CSize imageSize = CSize(0, 0),
                                 CSize buttonSize = CSize(0, 0));
    // Back and forward of the toolbar drop down the pages before and after.
    void EnableHistoryMenuButtons(BOOL enable = TRUE) { m_bHistoryMenuButtons = enable; }
    BOOL IsHistoryMenuButtonsOn() const { return m_bHistoryMenuButtons; }
    virtual BOOL CreateNavigationToolbar();
    CRuzaTasksPaneToolBar& GetNavigationToolBar() { return m_wndToolBar; }
    const CRect& GetToolbarRect() const { return m_rectToolbar; }
    void SetCaptionButtons() override;
    void DrawCaptionBar(CDC* pDC, CRect rectCaption) override;
    // Back, forward and the pages menu of the caption.
    void OnPressOtherCaptionButton(UINT hit) override;
    virtual void ShowPagesMenu(CRuzaCaptionMenuButton* button, CWnd* parent);
    void OnTrackCaptionButtons(CPoint screen) override;
    void StopCaptionButtonsTracking() override;
    BOOL IsPagesMenuShown() const { return m_bPagesMenuShown; }
    // The floating frame: the multi-bar frame for the 0x40 style, else the
    // pane's own.
    CRuzaFloatFrame* CreateDefaultMiniframe(CRect rect) override;
    // Caption hit code of the pages menu button.
    static constexpr UINT kCaptionPages = 25;
    // The navigation toolbar's commands.
    static constexpr UINT kCommandBack = 17020;
    static constexpr UINT kCommandForward = 17021;
    static constexpr UINT kCommandHome = 17022;
    static constexpr UINT kCommandClose = 17023;

    // ---- mouse and the collapse animation
    // Collapses or expands the group, rolling it on timer 4 unless noAnimation.
    void ToggleGroup(CRuzaTasksPaneGroup* group, BOOL noAnimation = FALSE);
    virtual void OnAnimationFinished(CRuzaTasksPaneGroup*) {}
    // A task or caption became hot: the hover is announced again.
    virtual void OnHighlightTask(CRuzaTasksPaneTask* task);
    virtual void OnHighlightGroup(CRuzaTasksPaneGroup* group);
    // The focus on a task or a group caption (one of them NULL), redrawn.
    virtual void SetFocusedItem(CRuzaTasksPaneTask* task, CRuzaTasksPaneGroup* group);
    int GetAnimationHeight() const { return m_nRollUpHeight; }

    // ---- keyboard focus: enabled non-separator tasks of open groups and
    // the captions of named groups, on the shown page
    virtual void FocusNextItem();
    virtual void FocusPrevItem();
    // Clicks the focused task or toggles the focused group; FALSE without.
    virtual BOOL ActivateFocusedItem();
    // Tab, Shift+Tab, the arrows, Enter, plus and minus; TRUE when acted on.
    virtual BOOL ProcessNavigationKey(UINT key);
    BOOL PreTranslateMessage(MSG* msg) override;
    void EnsureFocusedVisible();
    CRuzaTasksPaneGroup* GetNextPageGroup(CRuzaTasksPaneGroup* group, BOOL forward) const;
    CRuzaTasksPaneTask* GetNextFocusTask(CRuzaTasksPaneGroup* group, CRuzaTasksPaneTask* task, BOOL forward) const;
    static constexpr UINT_PTR kAnimationTimer = 4;
    static constexpr UINT kAnimationTimerDelay = 30;

    // ---- saved state (the docking bar's record, then the pane's)
    void Serialize(CArchive& ar) override;
    // Both answer FALSE when either the docking bar's state or the pane's
    // "Settings" could not be written or read.
    BOOL SaveState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1) override;
    BOOL LoadState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1) override;
    // The registry key of the pane's state.
    CString StateKey(LPCTSTR profile, int index, UINT id) const;
    static const TCHAR* const kSection;
    static const TCHAR* const kValueSettings;
    // A stored metric outside -1 and 0 to this is damage.
    static constexpr int kLargestStoredMetric = 4096;

    // ---- layout, scrolling and painting
    void RecalcPaneLayout();
    void AdjustScrollBar();
    // Lays the shown page out; its extent from the client top. calcOnly
    // measures without touching a rectangle or a window.
    virtual int LayoutTasks(BOOL calcOnly = FALSE);
    void RecalcAndRedraw(BOOL redraw = TRUE);
    virtual void RefreshPane();
    void EnableScrollButtons(BOOL enable = TRUE);
    BOOL IsScrollButtonsOn() const { return m_bUseScrollButtons; }
    CScrollBar* GetScrollBarCtrl(int bar) const override;
    void DoPaint(CDC* pDC) override;
    virtual void OnDrawTasks(CDC* pDC, CRect rectWorkArea);
    virtual void OnFillBackground(CDC* pDC, CRect rectFill);
    virtual void OnFillGroupInterior(CDC* pDC, CRuzaTasksPaneGroup* group);
    virtual void OnDrawTaskFocus(CDC* pDC, CRuzaTasksPaneTask* task);
    virtual void OnDrawGroupFocus(CDC* pDC, CRuzaTasksPaneGroup* group);
    virtual CSize& GetGroupFrameSize(CSize& size);
    virtual void OnSetTaskWindowOffset(HWND, int) {}
    CRuzaTasksPaneTask* TaskHitTest(CPoint point) const;
    virtual CRuzaTasksPaneGroup* GroupCaptionHitTest(CPoint point) const;
    BOOL OnPanGesture(const CPoint& from, const CPoint& to, CSize& overPan) override;
    // A group counts as collapsed when collapsing is allowed, its flag is
    // set and it has a name; as animating while it is being rolled.
    BOOL CountsAsCollapsed(const CRuzaTasksPaneGroup* group) const;
    BOOL IsAnimating(const CRuzaTasksPaneGroup* group) const;
    BOOL IsHostedWithoutCaptionButtons() const;
    virtual void RedrawFocusedItem();
    virtual void FocusFirstItem();
    // IDOK and IDCANCEL go to the pane's child holding the focus; Cancel
    // then gives the focus back to the frame.
    virtual void OnOK();
    virtual void OnCancel();

    // ---- accessibility: child 0x10000 is what lies under the cursor,
    // 0x20000 the focus item; events only while the layer's support is on
    static constexpr long kAccHoverChild = 0x10000;
    static constexpr long kAccFocusChild = 0x20000;
    BOOL UsesOwnAccessibility() override { return TRUE; }
    BOOL UpdateAccChildData(long childId) override;
    // The focus event for a task found by its group and task indexes.
    virtual void NotifyAccTaskFocus(int group, int task);
    // hover: the item under the cursor (once until the next highlight),
    // else the focus item.
    void NotifyAccFocus(int hover) override;
    BOOL IsHoverAnnounced() const { return m_bHoverAnnounced; }
    const CRuzaAccessibilityData& GetAccData() const { return m_AccData; }

    const CRect& GetContentRect() const { return m_rectTasks; }
    const CRect& GetScrollUpRect() const { return m_rectScrollUp; }
    const CRect& GetScrollDownRect() const { return m_rectScrollDn; }
    int GetScrollOffset() const { return m_nScrollOffset; }
    int GetScrollRange() const { return m_nScrollTotal; }
    int GetScrollPage() const { return m_nScrollPage; }
    int GetLineHeight() const { return m_nRowHeight; }
    int GetScrollButtonHeight() const { return m_iScrollBtnHeight; }
    int GetHotScrollButton() const { return m_iScrollMode; }
    void SetHotScrollButton(int which) { m_iScrollMode = which; }
    int GetAnimationCut() const { return m_nAnimCut; }
    static constexpr UINT_PTR kScrollTimer = 5;
    static constexpr UINT kScrollTimerDelay = 80;
    BOOL IsNavigationToolbarOn() const { return m_bUseNavigationToolbar; }

    // The command the pages menu's items carry.
    static constexpr UINT kPagesMenuCommand = 17024;
    static constexpr int kHistoryLimit = 10;
    static constexpr int kMetricCount = 11;
    // Caption hit codes of the back and forward buttons.
    static constexpr UINT kCaptionBack = 23;
    static constexpr UINT kCaptionForward = 24;

protected:
    void ChangeActivePage(int newPosition, int oldPosition);
    // The groups of the shown page, in list order.
    BOOL IsOnShownPage(const CRuzaTasksPaneGroup* group) const;
    // What the pointers to the task or group held go back to NULL.
    void ForgetTask(const CRuzaTasksPaneTask* task);
    void ForgetGroup(const CRuzaTasksPaneGroup* group);
    void RelayoutAfterChange();
    int AppendTask(int group, CRuzaTasksPaneTask* task);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnCommandOK();
    afx_msg void OnCommandCancel();
    // One tick of the collapse animation.
    void AnimationStep();
    void RedrawTaskOrGroup(CRuzaTasksPaneTask* task, CRuzaTasksPaneGroup* group);
    afx_msg void OnBack();
    afx_msg void OnForward();
    afx_msg void OnHome();
    afx_msg void OnClose();
    afx_msg void OnOtherPage();
    afx_msg void OnUpdateBack(CCmdUI* cmdUI);
    afx_msg void OnUpdateForward(CCmdUI* cmdUI);
    afx_msg void OnUpdateClose(CCmdUI* cmdUI);
    afx_msg BOOL OnNeedTipText(UINT id, NMHDR* nmhdr, LRESULT* result);
    // Places the navigation toolbar; the client rectangle's top moves below
    // it.
    void PlaceNavigationToolbar(CRect& client);
    // One scroll step; TRUE when the position changed.
    BOOL ScrollStep(UINT code, int thumb);
    // The text task's height and width (wrapped: the rectangle's width).
    CSize MeasureTextTask(CDC& dc, const CRuzaTasksPaneTask* task, const CRect& area) const;
    void LayoutGroupTasks(CDC& dc, CRuzaTasksPaneGroup* group, const CRect& area, int& y, BOOL calcOnly);
    void PlaceTaskWindows();
    void MoveBottomGroup(const CRect& area);
    BOOL CanScrollDown() const { return m_nScrollTotal >= 1 && m_nScrollTotal - m_nScrollPage >= m_nScrollOffset; }
    DECLARE_MESSAGE_MAP()

private:
    CObList m_lstTasksPanes;            // CRuzaTasksPanePage*, owned; 0 is home
    std::vector<int> m_arrHistoryStack;  // page indexes, oldest first
    int m_iActivePage = 0;              // position in the history
    int m_nMaxHistory = kHistoryLimit;
    CObList m_lstTaskGroups;            // CRuzaTasksPaneGroup*, all pages
    CRuzaTasksPaneTask* m_pHotTask = NULL;
    CRuzaTasksPaneTask* m_pClickedTask = NULL;
    CRuzaTasksPaneTask* m_pFocusedTask = NULL;
    CRuzaTasksPaneGroup* m_pHotGroupCaption = NULL;
    CRuzaTasksPaneGroup* m_pClickedGroupCaption = NULL;
    CRuzaTasksPaneGroup* m_pFocusedGroup = NULL;
    CString m_strCaption;
    HFONT m_hFont = NULL;
    CRuzaScrollBar m_wndScrollVert;
    CFont m_fontBold;
    CFont m_fontBoldUnderline;
    CFont m_fontUnderline;
    CImageList m_lstIcons;
    CSize m_sizeIcon = CSize(0, 0);
    BOOL m_bCanCollapse = TRUE;
    CRect m_rectTasks;
    BOOL m_bUseNavigationToolbar = FALSE;
    BOOL m_bHistoryMenuButtons = FALSE;
    UINT m_uiToolbarBmpRes = 0;
    CSize m_sizeToolbarImage = CSize(0, 0);
    CSize m_sizeToolbarButton = CSize(0, 0);
    CRect m_rectToolbar;
    CRuzaTasksPaneToolBar m_wndToolBar;
    BOOL m_bUseScrollButtons = TRUE;
    CRect m_rectScrollUp;
    CRect m_rectScrollDn;
    int m_iScrollBtnHeight = 0;
    int m_iScrollMode = 0;  // -1 up hot, 1 down hot, 0 none
    int m_nScrollOffset = 0;
    int m_nScrollTotal = 0;
    int m_nScrollPage = 0;
    int m_nRowHeight = 0;
    BOOL m_bAnimationEnabled = TRUE;
    CRuzaTasksPaneGroup* m_pAnimatedGroup = NULL;
    int m_sizeAnim = 0;
    int m_nRollUpHeight = 0;
    int m_nAnimCut = 0;
    // Layout metrics, in the order of TasksMetric; -1 takes the look's value.
    int m_anMetrics[kMetricCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    BOOL m_bOffsetCustomControls = TRUE;  // window tasks spaced
    CMenu m_menuPages;
    BOOL m_bPagesMenuShown = FALSE;
    BOOL m_bWrapTaskText = FALSE;
    BOOL m_bWrapLabelText = FALSE;
    BOOL m_bHoverAnnounced = FALSE;
};
