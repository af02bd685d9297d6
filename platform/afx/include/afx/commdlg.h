// The common dialogs of the class library: file, colour, find and replace.
// They run the platform's dialogs (controls/commdlg.h), so they answer to
// the standard-dialog responder like the platform functions do.
#pragma once

#include "afx/dialog.h"
#include "controls/commdlg.h"
#include "core/collections.h"

#include <string>

class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd);
    void OnOK() override;
    void OnCancel() override;
};

// ---------------------------------------------------------------- files
class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // lpszFilter: pairs separated by '|', ending in "||" ("PDF File(*.PDF)|*.PDF||").
    // The result buffer is m_szFileName unless the caller sets m_ofn.lpstrFile
    // and m_ofn.nMaxFile (as multiple selection of many files needs).
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);

    OPENFILENAME m_ofn;

    // IDOK or IDCANCEL (also when the dialog failed: CommDlgExtendedError says why).
    INT_PTR DoModal() override;

    CString GetPathName() const;   // the full path of the (first) file
    CString GetFileName() const;   // its name
    CString GetFileExt() const;    // its extension, without the dot
    CString GetFileTitle() const;  // its name without the extension
    CString GetFolderPath() const;  // the folder of the chosen file(s)
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
    // Multiple selection: walks the chosen files; each a full path.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

    BOOL m_bOpenFileDialog;

protected:
    std::wstring m_strFilter;  // the filter with its '\0' separators
    std::wstring m_strDefExt;
    std::wstring m_strTitle;
    TCHAR m_szFileName[_MAX_PATH];
    TCHAR m_szFileTitle[64];
};

// ---------------------------------------------------------------- colour
class CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    // A non-zero initial colour is shown first (CC_RGBINIT).
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    CHOOSECOLOR m_cc;

    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr);
    // The custom colours every colour dialog of the process shares.
    static COLORREF* PASCAL GetSavedCustomColors();
};

// ---------------------------------------------------------------- print
class CPrintDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    ~CPrintDialog() override;

    PRINTDLG m_pd;

    // IDOK or IDCANCEL; with PD_RETURNDC the printer DC is in m_pd.hDC.
    INT_PTR DoModal() override;
    // The default printer without a dialog (its DC in m_pd.hDC).
    BOOL GetDefaults();
    HDC GetPrinterDC() const { return m_pd.hDC; }
    HDC CreatePrinterDC();
    int GetCopies() const;
    BOOL PrintCollate() const { return (m_pd.Flags & PD_COLLATE) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
    LPDEVMODE GetDevMode() const;
    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;

private:
    CString DevName(int which) const;
};

// ---------------------------------------------------------------- find and replace
// Modeless and self-deleting: create it with new; it deletes itself when its
// window is destroyed. The owner gets the registered message FINDMSGSTRING
// with a FINDREPLACE* that GetNotifier turns back into the dialog.
class CFindReplaceDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFindReplaceDialog)
public:
    CFindReplaceDialog();

    FINDREPLACE m_fr;

    // The owner is pParentWnd, else the main window.
    virtual BOOL Create(BOOL bFindDialogOnly, LPCTSTR lpszFindWhat, LPCTSTR lpszReplaceWith = nullptr,
                        DWORD dwFlags = FR_DOWN, CWnd* pParentWnd = nullptr);
    static CFindReplaceDialog* PASCAL GetNotifier(LPARAM lParam);

    CString GetFindString() const { return m_fr.lpstrFindWhat; }
    CString GetReplaceString() const { return m_fr.lpstrReplaceWith; }
    BOOL SearchDown() const { return (m_fr.Flags & FR_DOWN) != 0; }
    BOOL FindNext() const { return (m_fr.Flags & FR_FINDNEXT) != 0; }
    BOOL MatchCase() const { return (m_fr.Flags & FR_MATCHCASE) != 0; }
    BOOL MatchWholeWord() const { return (m_fr.Flags & FR_WHOLEWORD) != 0; }
    BOOL ReplaceCurrent() const { return (m_fr.Flags & FR_REPLACE) != 0; }
    BOOL ReplaceAll() const { return (m_fr.Flags & FR_REPLACEALL) != 0; }
    BOOL IsTerminating() const { return (m_fr.Flags & FR_DIALOGTERM) != 0; }

protected:
    void PostNcDestroy() override;
    TCHAR m_szFindWhat[128];
    TCHAR m_szReplaceWith[128];
};
