// Small helpers of the planner tests: dates, archive images of objects.
#pragma once

#include "core/archive.h"
#include "core/file.h"
#include "core/oledate.h"
#include "ui/planner/RuzaPlannerResourceInfo.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <memory>
#include <vector>

inline COleDateTime PlannerDate(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    return COleDateTime(y, m, d, h, mi, s);
}

// A local time of day for the test clock.
inline SYSTEMTIME PlannerLocalTime(int y, int m, int d, int h, int mi) {
    SYSTEMTIME t = {};
    t.wYear = (WORD)y;
    t.wMonth = (WORD)m;
    t.wDay = (WORD)d;
    t.wHour = (WORD)h;
    t.wMinute = (WORD)mi;
    return t;
}

// The bytes an object is stored as through the platform's object form.
inline std::vector<BYTE> PlannerStore(const CObject* pOb) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(pOb);
        ar.Close();
    }
    const UINT n = (UINT)file.GetLength();
    std::vector<BYTE> bytes(n);
    file.SeekToBegin();
    if (n > 0) file.Read(bytes.data(), n);
    return bytes;
}

// Reads one object of pClass back; the caller owns it. Archive exceptions
// pass through.
inline CObject* PlannerLoad(const std::vector<BYTE>& bytes, const CRuntimeClass* pClass) {
    std::vector<BYTE> copy(bytes);
    CMemFile file(copy.empty() ? nullptr : copy.data(), (UINT)copy.size());
    CArchive ar(&file, CArchive::load);
    CObject* pOb = ar.ReadObject(pClass);
    ar.Close();
    return pOb;
}

// TRUE when loading raised a CArchiveException (which is deleted).
inline bool PlannerLoadFails(const std::vector<BYTE>& bytes, const CRuntimeClass* pClass) {
    try {
        std::unique_ptr<CObject> p(PlannerLoad(bytes, pClass));
        return false;
    } catch (CArchiveException* e) {
        e->Delete();
        return true;
    }
}

inline void PlannerPut32(std::vector<BYTE>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = (BYTE)(v >> (8 * i));
}

// Sets TZ for a scope, the earlier zone (or none) back at its end.
class PlannerZoneScope {
public:
    PlannerZoneScope() {
        const char* saved = std::getenv("TZ");
        m_bHad = saved != nullptr;
        if (m_bHad) m_before = saved;
    }
    ~PlannerZoneScope() {
        if (m_bHad)
            setenv("TZ", m_before.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    PlannerZoneScope(const PlannerZoneScope&) = delete;
    PlannerZoneScope& operator=(const PlannerZoneScope&) = delete;
    void Set(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    bool m_bHad = false;
    std::string m_before;
};

// A resource of a name whose working day runs between two whole hours.
class PlannerResourceHours : public CRuzaPlannerResourceInfo {
public:
    PlannerResourceHours(LPCTSTR name, int startHour, int endHour) : m_name(name), m_start(startHour), m_end(endHour) {}
    CString GetDescription() const override { return m_name; }
    COleDateTime GetWorkStart() const override { return COleDateTime(2000, 1, 1, m_start, 0, 0); }
    COleDateTime GetWorkEnd() const override { return COleDateTime(2000, 1, 1, m_end, 0, 0); }

private:
    CString m_name;
    int m_start, m_end;
};
