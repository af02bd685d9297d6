// The frames' accelerator tables: installing a new table, the key text of a
// command, whether a key is an accelerator or makes a character, and the
// upper-case form of a key under the keyboard layout. All class-wide.
#pragma once

#include "afx/afx.h"
#include "core/collections.h"

#include <vector>

class CDocTemplate;
class CFrameWnd;

class CRuzaAcceleratorManager {
public:
    CRuzaAcceleratorManager() = delete;

    // Makes a table of the entries and installs it (SetAccelTable); FALSE
    // and nothing changed when either step fails.
    static BOOL UpdateAcceleratorTable(CDocTemplate* pTemplate, const ACCEL* lpEntries, int nCount,
                                       CFrameWnd* pFrame = NULL);
    // Gives the template (and the frames of its views that held its old
    // table) or the frame (NULL: the main window when it is a frame) the new
    // table. FALSE when there was nowhere to install it. The old table is
    // destroyed only when this class made it and no frame or template
    // holds it any more.
    static BOOL SetAccelTable(CDocTemplate* pTemplate, HACCEL hAccelNew, CFrameWnd* pFrame = NULL);

    // The key of the command in the frame's table, as "Ctrl+Shift+Alt+Key"
    // (the first entry for the command only). FALSE without a frame, a
    // table or an entry. bIsDefault picks the cache: TRUE for a top-level
    // frame, FALSE for its active frame.
    static BOOL FindDefaultAccelerator(UINT uiCmd, CString& strKeys, CFrameWnd* pFrame, BOOL bIsDefault);
    // TRUE when the frame's table has an entry with exactly this key and
    // these flags.
    static BOOL IsKeyHandled(WORD wKey, BYTE fVirt, CFrameWnd* pFrame, BOOL bIsDefault);
    // The key makes a character under the current keyboard state and layout.
    static BOOL IsKeyPrintable(UINT uiVirtKey);
    // A keypad digit without Alt: the character the layout gives, upper
    // case (the key itself when the layout gives none, as with Num Lock
    // off); 'A' to 'Z' and keys with Alt as they are; others toupper.
    static UINT TranslateCharToUpper(UINT uiVirtKey);
    // Frees both cached copies (at exit).
    static void CleanUp();

    // The text of one accelerator entry.
    static CString FormatKeys(const ACCEL& accel);

    // ------------------------------------------------------------ keyboard manager (customize)
    // Switches the keyboard manager on (the customize sheet then has its
    // Keyboard page); FALSE switches it off again.
    static void InitKeyboardManager(BOOL bOn = TRUE) { m_bKeyboardManager = bOn; }
    static BOOL IsKeyboardManagerOn() { return m_bKeyboardManager; }
    // A key bound to another command may be given to a new one; on.
    static BOOL IsReassignAllowed() { return m_bAllowReassign; }
    static void AllowReassign(BOOL bAllow) { m_bAllowReassign = bAllow; }
    // Every template's table from its resource and the frame's (NULL: the
    // main window when it is a frame) from the resource it was loaded
    // from; tables this class made go. FALSE when a resource was missing
    // (that table is left as it is).
    static BOOL ResetAll(CFrameWnd* pFrame = NULL);

    // The changed tables (those this class made) of the templates and the
    // frame (NULL: the main window) into the registry key regPath, a
    // binary value per table ("Default", "Template<resource id>") of
    // 6-byte entries: flags, 0, key and command (little-endian); values
    // of unchanged tables go. The key is remembered for ResetAll, which
    // deletes it.
    static BOOL SaveState(LPCTSTR regPath, CFrameWnd* pFrame = NULL);
    // Installs the saved tables. A value that is empty, not whole entries,
    // longer than kMaxSavedEntries entries or holding unknown flags is
    // refused and its table kept; FALSE when any was refused. No key:
    // TRUE, nothing changes.
    static BOOL LoadState(LPCTSTR regPath, CFrameWnd* pFrame = NULL);
    static constexpr int kMaxSavedEntries = 4096;
    // A saved table's value, and reading one back (FALSE: refused).
    static void EncodeEntries(const ACCEL* lpEntries, int nCount, CByteArray& bytes);
    static BOOL DecodeEntries(const BYTE* data, UINT size, std::vector<ACCEL>& entries);
    // ------------------------------------------------------------ end keyboard manager

private:
    // A copy of one frame's table, refreshed when the frame's handle is
    // another one.
    struct CCachedTable {
        std::vector<ACCEL> entries;
        HACCEL hAccel = NULL;
    };

    static void UpdateCachedTable(CCachedTable& cache, HACCEL hAccel);
    // Forgets both copies: a table was installed or destroyed, and a later
    // table may get the same handle.
    static void DropCaches();
    // The frame's table: its default table (a document's), else its own.
    static HACCEL GetFrameTable(CFrameWnd* pFrame);
    static BOOL IsTableHeld(HACCEL hAccel);
    // The table the resource of that id gives (0: none).
    static BOOL IsResourceTable(HACCEL hAccel, UINT resourceId);

    static CCachedTable m_DefaultCache;  // queries with bIsDefault TRUE
    static CCachedTable m_ActiveCache;   // queries with bIsDefault FALSE
    // Tables this class made with UpdateAcceleratorTable, still alive.
    static std::vector<HACCEL> m_OwnTables;
    // Report every key of a command instead of the first; off.
    static BOOL m_bAllAccelerators;
    static BOOL m_bKeyboardManager;  // off until InitKeyboardManager
    static BOOL m_bAllowReassign;    // on
    static CString m_strStatePath;   // where SaveState/LoadState last went
};
