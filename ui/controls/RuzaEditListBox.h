// The edit list over a one-column list view: items with texts and data,
// renamed in place by the list view's label editor (subclassed), created
// by Insert or a double click, deleted by Delete, moved by Alt+Up and
// Alt+Down.
#pragma once

#include "ui/controls/RuzaEditListBase.h"
#include "ui/controls/RuzaEditListEdit.h"

class CRuzaListCtrl;

class CRuzaEditListBox : public CRuzaEditListBase {
    DECLARE_DYNAMIC(CRuzaEditListBox)
public:
    CRuzaEditListBox();
    ~CRuzaEditListBox() override;

    int AddItem(const CString& text, DWORD_PTR data = 0, int index = -1) override;
    BOOL RemoveItem(int index) override;
    int GetCount() const override;
    int GetSelItem() const override;
    BOOL SelectItem(int index) override;
    CString GetItemText(int index) const override;
    void SetItemText(int index, const CString& text) override;
    DWORD_PTR GetItemData(int index) const override;
    void SetItemData(int index, DWORD_PTR data) override;
    BOOL EditItem(int index) override;
    HWND GetListHwnd() const override;
    CWnd* OnCreateList() override;
    void OnSizeList() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    CRuzaListCtrl* GetList() const { return m_pWndList; }
    CRuzaEditListEdit& GetEditor() { return m_wndEdit; }

protected:
    afx_msg void OnKeyDown(NMHDR* header, LRESULT* result);
    afx_msg void OnDblClk(NMHDR* header, LRESULT* result);
    afx_msg void OnGetDispInfo(NMHDR* header, LRESULT* result);
    afx_msg void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    BOOL HasList() const;

    CRuzaListCtrl* m_pWndList;
    CPoint m_ptClick;  // (-1, -1): no press pending
    CRuzaEditListEdit m_wndEdit;
};
