// The target of a repair run. The run writes a new file beside the target
// and puts it in place only when it succeeds: nothing that was there before
// the run is truncated, followed or deleted.
#pragma once

#include "core/cstring.h"
#include "core/file.h"

#include <string>
#include <sys/stat.h>

class CRepairTarget {
public:
    explicit CRepairTarget(const CString& targetPath);
    ~CRepairTarget();
    CRepairTarget(const CRepairTarget&) = delete;
    CRepairTarget& operator=(const CRepairTarget&) = delete;

    // Checks that the target may be written (not the source, a folder, a
    // device or a read-only file) and creates the file the run writes;
    // FALSE when either fails.
    BOOL Create(CFile& file, const struct stat& source);
    // Puts the closed work file in place of the target; FALSE when it cannot.
    BOOL Commit();
    // Removes what this run created.
    void Discard();

private:
    CString m_target;
    CString m_work;
    bool m_createdTarget = false;
    bool m_createdWork = false;
};
