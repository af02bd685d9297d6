// The backstage view's recent page: the recent documents on the left and,
// optionally, the recent folders on the right, each entry with its shell
// icon, its name in bold and its folder below; entries can be pinned.
// Choosing one closes the backstage view and opens the document, runs the
// recent-file command or, for a folder, offers the open dialog there.
#pragma once

#include "ui/controls/RuzaDialog.h"
#include "ui/controls/RuzaListBox.h"

class CRuzaRecentFilesListBox : public CRuzaListBox {
    DECLARE_DYNAMIC(CRuzaRecentFilesListBox)
public:
    CRuzaRecentFilesListBox();
    ~CRuzaRecentFilesListBox() override;

    void SetFoldersMode(BOOL folders = TRUE);
    BOOL IsFoldersMode() const { return m_bFoldersMode; }
    // Pinned entries, a separator, then the application's recent files;
    // the entry with the path (when given) is selected.
    void FillList(LPCTSTR selectPath = NULL);
    // "name\nfolder" with the command id as data; -1 when nothing was
    // added (empty path, or the same entry is listed).
    int AddItem(const CString& path, UINT commandId, BOOL pinned);
    // The folder, followed in files mode by the file name.
    CString GetItemPath(int index) const;
    HICON GetItemIcon(int index) const;
    // The icon size of the current scale.
    static int GetIconSize();

    // ---- overrides, in slot order
    void OnClickPin(int index) override;
    void OnClickItem(int index) override;
    BOOL OnReturnKey() override;
    void OnDrawItemContent(CDC* pDC, CRect rect, int index) override;
    virtual void OnChooseCommand(UINT id);
    virtual void OnBrowse(LPCTSTR folder);
    virtual void OnOpenFile(LPCTSTR path);

protected:
    // Closes the backstage view around the list once the running handler
    // has returned (posted: the view, its page and this list go with it).
    void CloseBackstageView();
    CWnd* GetCommandFrame();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void DestroyIcons();
    void Choose(int index);

    CArray<HICON, HICON> m_arIcons;
    BOOL m_bFoldersMode = FALSE;
};

class CRuzaRibbonBackstagePageRecent : public CRuzaDialog {
    DECLARE_DYNCREATE(CRuzaRibbonBackstagePageRecent)
public:
    explicit CRuzaRibbonBackstagePageRecent(CWnd* parent = NULL);
    ~CRuzaRibbonBackstagePageRecent() override;

    // Bit 0 shows the folders column; bit 1 gives both lists pin buttons.
    void SetFlags(int flags) { m_nFlags = flags; }
    int GetFlags() const { return m_nFlags; }
    CRuzaRecentFilesListBox& GetFilesList() { return m_wndFiles; }
    CRuzaRecentFilesListBox& GetFoldersList() { return m_wndFolders; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The two column captions, in the large font.
    void DrawCaptions(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CRuzaRecentFilesListBox m_wndFiles;
    CRuzaRecentFilesListBox m_wndFolders;
    int m_nFlags = 0xFFFF;
};
