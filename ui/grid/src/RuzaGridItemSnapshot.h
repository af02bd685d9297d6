// The archive record of an item kept in memory, so that a kind whose record
// turns out cut or refused half-way can put the item back as it was.
#pragma once

#include "core/archive.h"
#include "core/file.h"
#include "ui/grid/RuzaGridItem.h"

#include <vector>

class CRuzaGridItemSnapshot {
public:
    explicit CRuzaGridItemSnapshot(CRuzaGridItem& item) : m_item(item) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            item.WriteToArchive(ar);
            ar.Close();
        }
        const UINT nLength = (UINT)file.GetLength();
        BYTE* pBytes = file.Detach();
        m_bytes.assign(pBytes, pBytes + nLength);
        free(pBytes);
    }
    // Reads the kept record back into the item.
    void Restore() {
        if (m_bytes.empty()) return;
        CMemFile file(m_bytes.data(), (UINT)m_bytes.size());
        CArchive ar(&file, CArchive::load);
        m_item.ReadFromArchive(ar, FALSE);
        ar.Close();
    }

private:
    CRuzaGridItem& m_item;
    std::vector<BYTE> m_bytes;
};

// Reads an item kind's record atomically: `read` reads the base record
// (storing it) and the kind's fields; when it throws or answers FALSE the
// item gets its old record back.
template <typename Read>
BOOL ReadItemRecordAtomically(CRuzaGridItem& item, Read read) {
    CRuzaGridItemSnapshot snapshot(item);
    try {
        if (read()) return TRUE;
    } catch (...) {
        snapshot.Restore();
        throw;
    }
    snapshot.Restore();
    return FALSE;
}
