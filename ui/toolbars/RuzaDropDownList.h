// A text-only list shown as a popup menu of the layer: every item is a menu
// item of a popup menu handle that the list owns, and the popup's menu bar
// draws and navigates them, with a scroll bar instead of scroll buttons.
// Keys the list does not use go on to its edit window.
#pragma once

#include "afx/menu.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaPopupMenu.h"

class CDC;
class CRuzaToolbarButton;
class CRuzaToolbarMenuButton;

class CRuzaDropDownList : public CRuzaPopupMenu {
    DECLARE_DYNAMIC(CRuzaDropDownList)
public:
    // `edit` receives the keys the list does not handle; NULL: none.
    explicit CRuzaDropDownList(CWnd* edit = nullptr);
    ~CRuzaDropDownList() override;

    // Item i carries the command id -200 - i.
    static UINT ItemCommand(int index) { return (UINT)(kFirstItemCommand - index); }
    static int ItemIndex(UINT command) { return kFirstItemCommand - (int)command; }

    void AddString(LPCTSTR text);
    int GetCount() const;
    // The index-th item of the shown list (separators not counted); NULL
    // when out of range or while the list is not shown.
    CRuzaToolbarButton* GetItem(int index) const;
    // Leaves `text` as it is when there is no such item.
    void GetText(int index, CString& text) const;
    // The highlighted item while shown (-1: none), which is remembered;
    // the remembered one once the window is gone.
    int GetCurSel();
    // Highlights the item and scrolls it into view; before Track it is the
    // item to highlight when the list opens. Negative: nothing.
    void SelectItem(int index);
    // Shows the list at the screen point for `owner`. FALSE when the popup
    // could not be made: the caller still owns the list then and deletes
    // it. After TRUE the list deletes itself when its window goes, which
    // may have happened already.
    BOOL Track(int x, int y, CWnd* owner);
    void SetMinWidth(int width) { m_nMinWidth = width; }
    int GetMinWidth() const { return m_nMinWidth; }
    // The edit window while it lives (the routers of dialogs and frames let
    // a key go on to it when it has the focus); NULL otherwise.
    CWnd* GetEditWnd() const { return LiveEditWnd(); }

    BOOL DefaultMouseClickOnClose() const override { return TRUE; }
    void OnItemCommand(UINT id) override {}
    void OnChangeHot(int index) override {}

    // The item's text in its rectangle less 6 pixels each side, one line,
    // centred vertically, '&' shown as it is; the caller chose the colour
    // and filled a highlighted item.
    virtual void OnDrawItem(CDC* pDC, CRuzaToolbarMenuButton* item, BOOL highlighted);
    // The size the item takes; the default size as it is.
    virtual CSize OnGetItemSize(CDC* pDC, CRuzaToolbarMenuButton* item, CSize sizeDefault);

protected:
    static constexpr int kFirstItemCommand = -200;

    // The edit window while it lives (looked up by its handle, so a list
    // never reads an edit object that is gone); NULL otherwise.
    CWnd* LiveEditWnd() const;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void CommonInit();
    // A dialog or property page hosting the owner routes its keys and
    // presses to the list while it is open.
    void RegisterWithDialog(CWnd* owner);

    CMenu m_Menu;
    int m_nCurSel;
    CWnd* m_pEditWnd;  // taken again once it has a window
    int m_nMinWidth;
    CRuzaWindowGuard m_edit;  // the edit, reached only while its window lives
    HWND m_hwndDialog;  // the dialog or page the list registered with
    HWND* m_phwndTracked = nullptr;  // Track's copy of the new handle
};
