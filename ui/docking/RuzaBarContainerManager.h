// Keeps one group of docking bars that share a docked area or a floating
// multi mini frame: the root of the group's container tree, the group's
// bars in layout order and the sliders that split them.
#pragma once

#include "core/collections.h"
#include "core/geometry.h"
#include "core/object.h"
#include "core/types.h"

class CArchive;
class CRuzaBarContainer;
class CRuzaDockingControlBar;
class CRuzaSlider;
class CWnd;

class CRuzaBarContainerManager : public CObject {
    DECLARE_DYNCREATE(CRuzaBarContainerManager)
public:
    CRuzaBarContainerManager();
    // Deletes the tree (and the windows of its inner sliders) when it still
    // owns it.
    ~CRuzaBarContainerManager() override;

    virtual BOOL Create(CWnd* dockSite, CRuzaSlider* defaultSlider, CRuntimeClass* containerClass = NULL);
    // The first bar of an empty group.
    virtual void AddControlBar(CWnd* bar);
    // Puts the bar into the list just after (or before) target; FALSE when
    // the bar is listed already or target is not.
    BOOL InsertControlBarInList(CWnd* bar, CWnd* target, BOOL after);
    // Docks a bar beside a bar of the group; rect and method are not used.
    virtual BOOL InsertControlBar(CWnd* bar, CWnd* targetBar, DWORD alignment, LPCRECT rect = NULL,
                                  int method = 0);
    virtual void GetWindowRect(CRect& rect) const;
    virtual BOOL IsRootContainerVisible() const;
    virtual void GetMinSize(CSize& size) const;
    virtual int GetVisibleBarCount() const;
    // The bar under a screen point while a bar is dragged: on its tab area
    // or caption (reported through the flags), or near one of its edges.
    virtual CRuzaDockingControlBar* ControlBarFromPoint(CPoint point, int sensitivity, BOOL exactBar,
                                                        BOOL& tabArea, BOOL& caption);
    // For a multi mini frame that shows fewer than two bars: its first
    // visible bar when the point lies in the frame's caption.
    virtual BOOL GetBarInCaption(CPoint point, CRuzaDockingControlBar*& bar);
    virtual CWnd* GetFirstBar() const;
    virtual CWnd* GetDockSite() const { return m_pDockSite; }
    virtual CWnd* GetFirstVisibleBar() const;
    // Every bar may be attached to another bar as a tab.
    virtual BOOL CanBeAttached() const;
    virtual void RemoveSlider(CRuzaSlider* slider);
    // The node that holds the bar, and on which side.
    virtual CRuzaBarContainer* FindContainer(CWnd* bar, BOOL& isLeft) const;
    // Applies a slider drag: the default slider resizes the group, an inner
    // one moves its split. Answers the inner node's offset, else 0.
    virtual int OnSliderMove(CRuzaSlider* slider, UINT reserved, int offset, HDWP* hdwp);
    // How far a slider may move from where it is, and its resize step.
    virtual void GetMinMaxOffset(CRuzaSlider* slider, int& minOffset, int& maxOffset, int& step);
    virtual void GetAvailableSpace(CRect& rect) const;
    // Takes a bar out of the group; its list of group bars is remembered.
    virtual BOOL RemoveControlBar(CWnd* bar);
    virtual void ResizeBarContainers(CRect rect, HDWP* hdwp);
    virtual void StretchBarContainers(int direction, BOOL grow, int delta, HDWP* hdwp);
    virtual BOOL ReplaceControlBar(CWnd* oldBar, CWnd* newBar);
    virtual BOOL UpdateVisibility(CWnd* bar, BOOL show);
    virtual void EnableGrippers(BOOL enable);
    virtual void HideAll();
    virtual BOOL CanFloat() const;
    virtual BOOL AllowsDynamicInsertBefore() const;
    // Holds every bar of the group open while a slider is dragged.
    virtual void SetBarsKeepOpen(BOOL hold);
    virtual void StoreRecentDockInfo(CWnd* bar);
    // Brings a bar back to a node of this tree it remembers.
    virtual CWnd* AddRecentControlBar(CWnd* bar, CRuzaBarContainer* recentNode);
    // Docks the visible part of another group beside one bar of this
    // group; with copy the source keeps its hidden part.
    virtual BOOL InsertContainerManager(CWnd* targetBar, DWORD alignment, CRuzaBarContainerManager& source,
                                        BOOL copy);
    // Fills this empty group with the visible part of another group; the
    // bars go to the dock manager's list (before the first outer bar when
    // outer).
    virtual BOOL AddContainerManager(CRuzaBarContainerManager& source, BOOL outer);
    // Every visible pane of another group becomes a tab of one bar of this
    // group (of the tabbed pane the first attachment makes).
    virtual BOOL AddContainerManagerToTabWnd(CWnd* targetBar, CRuzaBarContainerManager& source);
    void Serialize(CArchive& ar) override;

    // A slider over the gap of a split; id -1 takes the next free id.
    CRuzaSlider* CreateSlider(CRect rect, DWORD style, int id = -1);
    BOOL InsertControlBarAt(CWnd* targetBar, CWnd* bar, POSITION targetPos, DWORD alignment);
    // Splits a bar's place between the bar and a node of another group.
    BOOL AddControlBarAndContainer(CWnd* bar, CRuzaBarContainer* node, DWORD alignment);
    // Places the part on the alignment side of the target, at most half of
    // it, with a slider between them; the target shrinks.
    void CalcExpectedDockedRect(CRect& target, CRect& part, CRect& slider, int& sliderStyle, DWORD alignment,
                                CSize targetMin, CSize partMin);
    int GetNodeCount() const;
    void AddControlBarsToList(CObList* bars, CObList* sliders) const;
    void RemoveVisibleBarsAndSliders();
    CWnd* FindTabbedBar(UINT tabId) const;
    int GetTotalRefCount() const;
    void ReleaseDefaultSlider();
    void RemoveNonValidBars();
    // A bar the group may keep: a window with an id, or a tabbed pane with
    // tabs. Any other is dropped from the list.
    BOOL CheckBar(CWnd* bar);
    CRuntimeClass* GetContainerClass() const { return m_pContainerRTC; }
    const CObList& GetBars() const { return m_lstControlBars; }
    // A group record is being read (a default slider found inside one is
    // refused).
    static BOOL IsLoadingGroup() { return m_nLoadingGroups > 0; }
    BOOL IsEmpty() const { return m_lstControlBars.IsEmpty(); }
    int GetBarCount() const { return (int)m_lstControlBars.GetCount(); }
    const CObList& GetSliders() const { return m_lstSliders; }
    CRuzaBarContainer* GetRootContainer() const { return m_pRootContainer; }
    CRuzaSlider* GetDefaultSlider() const { return m_pDefaultSlider; }

    // Thickness of a slider made between two bars.
    static int DefaultSliderSize;
    // How far inside the dock area a default slider stays.
    static int DefaultSliderMargin;
    // The next control id given to a new slider.
    static int NextSliderID;

private:
    // Where a bar and a node of another group go when they share the bar's
    // place (client coordinates of the dock site).
    BOOL SplitGeometry(CWnd* bar, CRuzaBarContainer* node, DWORD alignment, CRect& target, CRect& part,
                       CRect& sliderRect, int& sliderStyle) const;
    BOOL JoinSplit(CWnd* bar, CRuzaBarContainer* node, DWORD alignment, CRect target, CRect part,
                   CRuzaSlider* slider);
    CRuzaBarContainer* NewContainer(CRuzaDockingControlBar* left, CRuzaDockingControlBar* right,
                                    CRuzaSlider* slider);

    CObList m_lstControlBars;
    CObList m_lstSliders;
    CRuzaBarContainer* m_pRootContainer;
    CRuntimeClass* m_pContainerRTC;
    CRuzaSlider* m_pDefaultSlider;
    BOOL m_bDestroyRootContainer;  // the tree still belongs to this manager
    CWnd* m_pDockSite;

    static int m_nLoadingGroups;

    friend class CRuzaBarContainer;
};
