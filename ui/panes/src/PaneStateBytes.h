// The registry record of a pane that keeps its state as one binary value
// under its own key.
#pragma once

#include "core/cstring.h"
#include "core/types.h"

class CMemFile;

namespace panestatebytes {

// Writes the bytes of the file (detached from it and freed) as the value
// under the key; nothing is written for an empty file.
BOOL WriteRecord(CMemFile& file, const CString& key, LPCTSTR value);

// Reads the value under the key into bytes (new[]; the caller deletes
// them) and size; FALSE, with nothing to delete, where it is missing.
BOOL ReadRecord(const CString& key, LPCTSTR value, LPBYTE& bytes, UINT& size);

}  // namespace panestatebytes
