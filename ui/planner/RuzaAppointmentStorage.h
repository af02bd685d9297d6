// The default appointment storage: appointments filed by the year and the
// day of the year of their start, long ones also in one list sorted in the
// planner order, recurring masters apart by recurrence id. Maps are walked
// in ascending key order (years, days, recurrence ids).
#pragma once

#include "ui/planner/RuzaAppointmentBaseStorage.h"

#include <set>
#include <utility>
#include <vector>

class CRuzaAppointmentStorage : public CRuzaAppointmentBaseStorage {
    DECLARE_DYNCREATE(CRuzaAppointmentStorage)
public:
    CRuzaAppointmentStorage();
    ~CRuzaAppointmentStorage() override;

    BOOL Add(CRuzaAppointment* pApp) override;
    BOOL Update(CRuzaAppointment* pApp, const COleDateTime& dtOld, BOOL bForceAdd) override;
    BOOL Remove(CRuzaAppointment* pApp) override;
    BOOL RemoveAll() override;
    void Query(XAppointmentArray& ar, const COleDateTime& date1, const COleDateTime& date2) override;
    void QueryAll(XAppointmentArray& ar) override;
    BOOL IsEmpty() const override;
    CRuzaAppointment* GetRecurrence(DWORD dwRecurrenceID) const override;

    // The storage deletes what it removes (and holds when destroyed).
    BOOL IsAutoDelete() const { return m_bAutoDelete; }
    void SetAutoDelete(BOOL bAutoDelete) { m_bAutoDelete = bAutoDelete; }
    DWORD GetLastRecurrenceID() const { return m_dwLastRecurrenceID; }
    // The long appointments, in the planner order.
    const XAppointmentArray& GetMultiDayList() const;

protected:
    virtual BOOL AddRecurrence(CRuzaAppointment* pApp);
    virtual BOOL UpdateRecurrence(CRuzaAppointment* pApp, const COleDateTime& dtOld);
    virtual BOOL RemoveRecurrence(CRuzaAppointment* pApp);
    virtual BOOL RemoveAllRecurrences();

private:
    // One filed appointment: the times of day (minutes, -1 for a date that
    // does not convert) it was filed at, and the group of its start and
    // finish pair.
    struct XDayEntry {
        CRuzaAppointment* pApp;
        short nStart;
        short nFinish;
        UINT nGroup;
    };
    // The appointments that start on one day, by start time of day; those
    // of the same start and finish stay together in the order they came,
    // after the pairs of that start filed before them. Each pair has a
    // group number, larger for a later pair, so a place is found by
    // searching (start, group); the entries sit in sorted blocks, a usual
    // day's in one: few cache lines and no node per appointment.
    class XDayList {
    public:
        void File(CRuzaAppointment* pApp, int nStart, int nFinish);
        // Takes out the first entry holding pApp; FALSE when there is none.
        BOOL Unfile(CRuzaAppointment* pApp);
        BOOL Holds(CRuzaAppointment* pApp) const;
        BOOL IsEmpty() const { return m_Blocks.empty(); }
        // Each filed appointment, in order.
        template <class F>
        void ForEach(F&& f) const {
            for (const XBlock& block : m_Blocks)
                for (const XDayEntry& entry : block) f(entry.pApp);
        }

    private:
        typedef std::vector<XDayEntry> XBlock;
        // A block past this size splits in two: an insertion moves at most
        // a block's entries.
        static constexpr size_t kBlockSize = 512;
        // A start and finish pair held, its group and how many hold it.
        struct XPair {
            UINT nKey;
            UINT nGroup;
            UINT nCount;
        };
        static UINT PairKey(int nStart, int nFinish) { return (UINT)((nStart + 1) * 1441 + (nFinish + 1)); }
        std::vector<XPair>::iterator FindPair(UINT nKey);
        // Where the entry at (block, index) is; FALSE when not held.
        BOOL Locate(CRuzaAppointment* pApp, size_t& nBlock, size_t& nIndex) const;
        // Numbers the groups again from 0, in order, when they run out.
        void Renumber();

        std::vector<XBlock> m_Blocks;
        std::vector<XPair> m_Pairs;  // by key
        UINT m_nNextGroup = 0;
    };
    // The day lists of one year by day of the year (-1 for a date that does
    // not convert), held in place: no hashing, no chain to walk.
    class XDayMap {
    public:
        BOOL Lookup(int nDay, XDayList*& pList) const;
        void SetAt(int nDay, XDayList* pList);
        void RemoveKey(int nDay);
        BOOL IsEmpty() const { return m_nCount == 0; }
        void RemoveAll();
        // The days holding a list, ascending.
        std::vector<int> SortedKeys() const;

    private:
        static constexpr int kFirstDay = -1, kLastDay = 366;
        XDayList* m_Lists[kLastDay - kFirstDay + 1] = {};
        int m_nCount = 0;
    };
    typedef CMap<int, int, XDayMap*, XDayMap*> XYearMap;

    XDayList* FindDay(const COleDateTime& date) const;
    // pApp is filed as an ordinary appointment under the day of date.
    BOOL IsFiled(CRuzaAppointment* pApp, const COleDateTime& date) const;
    // An occurrence filed as ordinary (its master was not stored) stays
    // ordinary for every later operation.
    BOOL TakesRecurrencePath(CRuzaAppointment* pApp, const COleDateTime& dateFiled) const;
    // nYear and nDay: where its start is filed.
    void InsertMultiDay(CRuzaAppointment* pApp, int nYear, int nDay);
    void AppendEarlierLong(XAppointmentArray& ar, const COleDateTime& date1, const COleDateTime& date2) const;

    BOOL m_bAutoDelete;
    XYearMap m_mapDays;
    // A long appointment with what places it in the planner order without
    // reading it: its resource, start, length, whether the order counts it
    // long, and the day it was filed under (year * 400 + day of the year,
    // -1 for a start that does not convert).
    struct XLongEntry {
        COleDateTime start;
        COleDateTimeSpan duration;
        CRuzaAppointment* pApp;
        UINT nResource;
        int nDay;
        bool bLong;
    };
    // The planner order (resource first).
    struct XLongLess {
        bool operator()(const XLongEntry& a, const XLongEntry& b) const;
    };
    // The long appointments in order; one of equal place goes after those
    // already there. The list form is made again when read after a change.
    std::multiset<XLongEntry, XLongLess> m_LongSet;
    mutable XAppointmentArray m_arMultiDay;
    mutable bool m_bMultiDayStale = false;
    DWORD m_dwLastRecurrenceID;
    CMap<DWORD, DWORD, CRuzaAppointment*, CRuzaAppointment*> m_mapRecurrences;
};
