// The user-defined tools of the application: a range of command ids and
// the command of the tools menu entry. At most one is the process's.
#pragma once

#include "core/archive.h"
#include "core/collections.h"
#include "core/cstring.h"
#include "core/types.h"

#include <map>

class CRuzaUserTool;
struct CRuntimeClass;

class CRuzaUserToolsManager {
public:
    // pToolRTC: the class of new tools (a CRuzaUserTool kind; NULL: the
    // plain one). The arguments and directory menus are resource ids (0:
    // none) the Tools page offers.
    CRuzaUserToolsManager(UINT uiCmdToolsDummy, UINT uiCmdFirst, UINT uiCmdLast,
                          CRuntimeClass* pToolRTC = NULL, UINT uArgMenuID = 0, UINT uInitDirMenuID = 0);
    virtual ~CRuzaUserToolsManager();

    CRuzaUserToolsManager(const CRuzaUserToolsManager&) = delete;
    CRuzaUserToolsManager& operator=(const CRuzaUserToolsManager&) = delete;

    UINT GetToolsEntryCmd() const { return m_uiCmdToolsDummy; }
    UINT GetFirstCmdId() const { return m_uiCmdFirst; }
    UINT GetLastCmdId() const { return m_uiCmdLast; }
    BOOL IsUserToolCmd(UINT uiCmd) const { return uiCmd >= m_uiCmdFirst && uiCmd <= m_uiCmdLast; }
    // Runs the user tool of the command; FALSE when no tool has it.
    virtual BOOL InvokeTool(UINT uiCmd);
    // The first tool with that command; NULL when none or the command lies
    // outside the range.
    CRuzaUserTool* FindTool(UINT uiCmd) const;
    // A new tool with the lowest free command of the range, appended;
    // NULL when the range is full.
    CRuzaUserTool* CreateNewTool();
    // Deletes the tool; unless buttons are kept, every toolbar loses its
    // buttons with the tool's command. FALSE when the tool is not listed.
    BOOL RemoveTool(CRuzaUserTool* pTool);
    BOOL MoveToolUp(CRuzaUserTool* pTool);
    BOOL MoveToolDown(CRuzaUserTool* pTool);
    const CObList& GetUserTools() const { return m_lstUserTools; }
    // The tool at the index of the list: its command, label and icon (its
    // own, else the shared default one; the tool keeps it). FALSE outside
    // the list.
    BOOL GetToolAt(int index, UINT& uiCmd, CString& label, HICON& icon) const;
    int GetMaxTools() const { return (int)(m_uiCmdLast - m_uiCmdFirst + 1); }

    // The tool list: a count, then each tool as an object with its class.
    // Loading keeps the current tools unless the whole list reads: every
    // object a tool, every command in the range and used once. FALSE then.
    BOOL SerializeTools(CArchive& ar);

    void SetKeepButtons(BOOL keep) { m_bKeepButtons = keep; }
    BOOL IsKeepButtons() const { return m_bKeepButtons; }
    void SetFilter(LPCTSTR lpszFilter) { m_strFilter = lpszFilter != NULL ? lpszFilter : _T(""); }
    const CString& GetFilter() const { return m_strFilter; }
    void SetDefExt(LPCTSTR lpszDefExt) { m_strDefExt = lpszDefExt != NULL ? lpszDefExt : _T(""); }
    const CString& GetDefExt() const { return m_strDefExt; }
    UINT GetArgumentsMenuID() const { return m_uiArgumentsMenuID; }
    UINT GetInitialDirMenuID() const { return m_uiInitialDirMenuID; }

private:
    void DeleteAllTools();
    // Swaps the tool with the one before it (up) or after it; FALSE when
    // it is not listed or has no such neighbour.
    BOOL MoveToolPast(CRuzaUserTool* pTool, BOOL up);
    // Reads the listed tools' ids again when the list was replaced or a
    // tool read its id from an archive since the last look.
    void SyncIds();

    CObList m_lstUserTools;  // CRuzaUserTool, in menu order; owned
    UINT m_uiCmdToolsDummy;
    UINT m_uiCmdFirst;
    UINT m_uiCmdLast;
    CRuntimeClass* m_pToolRTC;  // the class of new tools
    UINT m_uiArgumentsMenuID;
    UINT m_uiInitialDirMenuID;
    CString m_strFilter;        // the Tools page's browse dialog
    CString m_strDefExt;
    BOOL m_bKeepButtons;        // removing a tool leaves its toolbar buttons
    // The listed tools' ids in the range, each with how many tools hold it,
    // and the low mark: every id of the range below it is held.
    std::map<UINT, UINT> m_mapIds;
    ULONGLONG m_ullLowFree = 0;
    UINT m_uiIdChanges = 0;
    BOOL m_bIdsKnown = FALSE;
};

// The user-tools manager; NULL when the application has none.
CRuzaUserToolsManager* GetUserToolsManager();
