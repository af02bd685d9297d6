/*
 * Moves one binary value between memory and the registry: saving empties a memory file into it,
 * loading hands the caller a fresh buffer.
 */
#include "ui/panes/src/PaneStateBytes.h"

#include "core/file.h"
#include "ui/foundation/RuzaRegistryHolder.h"

#include <cstdlib>

BOOL panestatebytes::WriteRecord(CMemFile& file, const CString& key, LPCTSTR value) {
    BOOL written = FALSE;
    // The length is taken before Detach, which leaves the file empty.
    const UINT size = (UINT)file.GetLength();
    BYTE* bytes = file.Detach();
    if (bytes != NULL && size > 0) {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
        written = registry.CreateKey(key) && registry.WriteBinary(value, bytes, size);
    }
    free(bytes);
    return written;
}

BOOL panestatebytes::ReadRecord(const CString& key, LPCTSTR value, LPBYTE& bytes, UINT& size) {
    CRuzaRegistryHolder holder;
    CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
    // bytes must come in as NULL, because a failed Open deletes whatever it holds.
    if (!registry.Open(key) || !registry.ReadBinary(value, &bytes, &size) || bytes == NULL) {
        delete[] bytes;
        bytes = NULL;
        return FALSE;
    }
    return TRUE;
}
