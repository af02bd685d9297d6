// The target of a repair run. The run writes a new file and puts it in place
// only when it succeeds: nothing that was there before the run is
// truncated, followed or deleted, and no empty or partial target is ever
// seen under the target's name.
#pragma once

#include "core/cstring.h"
#include "core/file.h"

#include <string>
#include <sys/stat.h>

class CRepairTarget {
public:
    // `workFolder`: the caller's work folder (ending with a backslash) or
    // empty; see CBrevantPdfParser::m_strWorkFolder.
    CRepairTarget(const CString& targetPath, const CString& workFolder);
    ~CRepairTarget();
    CRepairTarget(const CRepairTarget&) = delete;
    CRepairTarget& operator=(const CRepairTarget&) = delete;

    // Checks that the target may be written (not the source, a folder, a
    // device or a read-only file; a new name can be created) and creates
    // the file the run writes; FALSE when either fails.
    BOOL Create(CFile& file, const struct stat& source);
    // Puts the closed work file in place of the target; FALSE when it cannot.
    BOOL Commit();
    // Removes what this run created.
    void Discard();

private:
    // A note in the work folder naming a file made outside it, written
    // before the file is made; empty when there is no work folder.
    CString WriteNote(char kind, const CString& path);
    void DropNote(CString& note);
    BOOL ProbeNewName();

    CString m_target;
    CString m_workFolder;
    CString m_work;
    CString m_workNote;
    bool m_createdWork = false;
};
