// The shell services of the layer: the folder browser, which can pre-select
// a starting folder.
#pragma once

#include "afx/afx.h"
#include "controls/shell.h"

class CRuzaShellManager : public CObject {
public:
    CRuzaShellManager();
    ~CRuzaShellManager() override;

    // Asks for a folder; FALSE when cancelled or when the chosen item has no
    // file-system path (folder is left as it was then).
    BOOL BrowseForFolder(CString& folder, CWnd* owner = nullptr, LPCTSTR initialFolder = nullptr,
                         LPCTSTR title = nullptr, UINT flags = BIF_RETURNONLYFSDIRS, int* image = nullptr);
    void FreeItem(LPITEMIDLIST item);

protected:
    static int CALLBACK BrowseCallbackProc(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

    LPMALLOC m_pMalloc = nullptr;       // the shell's allocator
    LPCTSTR m_pszInitialPath = nullptr;  // set only while the dialog runs
};

// The application's shell manager; nothing sets it in this program.
extern CRuzaShellManager* g_pShellManager;
