// An editable list's frame: a caption bar (a text at the left, small image
// buttons "New", "Delete", "Up" and "Down" at the right) above a list whose
// items the user creates, deletes, reorders and renames in place. The item
// operations and the list are a derived class's (the edit list box).
#pragma once

#include "afx/ctrls.h"
#include "controls/listview.h"
#include "core/collections.h"

class CRuzaButton;

class CRuzaEditListBase : public CStatic {
    DECLARE_DYNAMIC(CRuzaEditListBase)
public:
    // Flags of SetStandardButtons, in creation order.
    static constexpr UINT kButtonNew = 1;
    static constexpr UINT kButtonDelete = 2;
    static constexpr UINT kButtonUp = 4;
    static constexpr UINT kButtonDown = 8;
    // Their commands.
    static constexpr UINT kCommandNew = (UINT)-11;
    static constexpr UINT kCommandDelete = (UINT)-12;
    static constexpr UINT kCommandUp = (UINT)-13;
    static constexpr UINT kCommandDown = (UINT)-14;

    CRuzaEditListBase();
    ~CRuzaEditListBase() override;

    // ------------------------------------------------------------ virtual operations, in slot order
    virtual int AddItem(const CString& text, DWORD_PTR data = 0, int index = -1) = 0;
    // TRUE when the item was deleted.
    virtual BOOL RemoveItem(int index) = 0;
    virtual int GetCount() const = 0;
    virtual int GetSelItem() const = 0;
    virtual BOOL SelectItem(int index) = 0;
    virtual CString GetItemText(int index) const = 0;
    virtual void SetItemText(int index, const CString& text) = 0;
    virtual DWORD_PTR GetItemData(int index) const = 0;
    virtual void SetItemData(int index, DWORD_PTR data) = 0;
    virtual BOOL EditItem(int index) = 0;
    virtual void OnClickButton(int buttonIndex);
    virtual void OnKey(WORD virtualKey, BYTE modifiers);
    // The end of an in-place edit; NULL when it was cancelled.
    virtual void OnEndEditLabel(LPCTSTR text);
    virtual int OnGetImage(LVITEM* item) { return -1; }
    virtual void OnSelectionChanged() {}
    virtual BOOL OnBeforeRemoveItem(int index) { return TRUE; }
    virtual void OnAfterAddItem(int index) {}
    virtual void OnAfterRenameItem(int index) {}
    virtual void OnAfterMoveItemUp(int newIndex) {}
    virtual void OnAfterMoveItemDown(int newIndex) {}
    virtual void OnBrowse() {}
    virtual void CreateNewItem();
    virtual HWND GetListHwnd() const = 0;
    virtual CWnd* OnCreateList() = 0;
    virtual void OnSizeList() = 0;
    virtual void OnDrawCaption(CDC* pDC);

    // ------------------------------------------------------------ buttons
    BOOL SetStandardButtons(UINT flags = kButtonNew | kButtonDelete | kButtonUp | kButtonDown);
    BOOL AddButton(UINT imageId, LPCTSTR tooltip = NULL, WORD key = 0, BYTE modifiers = 0, UINT command = 0,
                   LPCTSTR name = NULL);
    // 0 when the button has no command.
    UINT GetButtonCommand(int buttonIndex) const;
    int GetButtonCount() const { return (int)m_lstButtons.GetCount(); }
    CRuzaButton* GetButton(int buttonIndex) const;
    CRect GetCaptionRect() const { return m_rectCaption; }
    UINT GetStandardButtons() const { return m_uiStandardButtons; }
    BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void PreSubclassWindow() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnEnable(BOOL enable);
    afx_msg UINT OnGetDlgCode();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void Init();
    void AdjustLayout();
    void EnableButtons(BOOL enable);
    // The button of that key and modifiers; -1 none.
    int FindButtonByKey(WORD virtualKey, BYTE modifiers) const;

    CList<CRuzaButton*, CRuzaButton*> m_lstButtons;
    CList<DWORD, DWORD> m_lstKeyAccell;
    CMap<int, int, UINT, UINT> m_mapButtonIDs;
    CSize m_sizeButton;
    CRect m_rectCaption;
    UINT m_uiStandardButtons;
    BOOL m_bNewItem;
    CFont m_font;
    CString m_strCaption;
    BOOL m_bDefaultCaption;
    BOOL m_bVisualManagerStyle;
};
