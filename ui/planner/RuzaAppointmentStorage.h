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
    // One filed appointment with the times of day (minutes) it was filed at.
    struct XDayEntry {
        CRuzaAppointment* pApp = NULL;
        int nStart = 0;
        int nFinish = 0;
        bool operator==(const XDayEntry& other) const { return pApp == other.pApp; }
    };
    // The appointments that start on one day, by start time of day; those
    // of the same start and finish stay together in the order they came.
    // The last node of each start and of each start-and-finish pair is kept
    // so that filing does not walk the list.
    class XDayList : public CList<XDayEntry, const XDayEntry&> {
    public:
        XDayList() : CList<XDayEntry, const XDayEntry&>(10) {
            // Room for a day's usual starts and pairs: no reallocation per
            // few filings.
            m_Keys.reserve(64);
            m_Ends.reserve(64);
        }
        void File(CRuzaAppointment* pApp, int nStart, int nFinish);
        // Unlinks the first node holding pApp; FALSE when there is none.
        BOOL Unfile(CRuzaAppointment* pApp);

    private:
        // One sorted list for both kinds of last node, so that filing
        // searches one block: a pair's key is start * kKeysPerStart +
        // finish, its start's key start * kKeysPerStart + kStartKey, after
        // every pair of that start and before any of the next. The keys
        // apart from their nodes: a search reads few cache lines.
        static constexpr int kKeysPerStart = 2880, kStartKey = 2000;
        // The first index from nFirst on whose key is not below nKey.
        size_t Find(size_t nFirst, int nKey) const;
        bool Holds(size_t i, int nKey) const { return i < m_Keys.size() && m_Keys[i] == nKey; }
        void InsertEnd(size_t i, int nKey, POSITION pos);
        void EraseEnd(size_t i);

        std::vector<int> m_Keys;        // sorted
        std::vector<POSITION> m_Ends;   // the last node of each key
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
