/*
 * Files appointments by year and day of their start, and keeps recurring masters apart, by id.
 * Those that finish on another day also stand in an ordered set, copied to an array on demand, so
 * that Query can find the ones begun before its range. Add, Remove and Update try the recurrence
 * path first, then the day lists. An appointment is looked up under the day it was filed with, so
 * a moved one must go through Update with its old date. m_bAutoDelete decides whether removing a
 * filed appointment or a master deletes it.
 */
#include "ui/planner/RuzaAppointmentStorage.h"

#include "core/variant.h"
#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentPropertyList.h"
#include "ui/planner/RuzaAppointmentSort.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaRecurrence.h"

#include <algorithm>
#include <climits>
#include <vector>

IMPLEMENT_DYNCREATE(CRuzaAppointmentStorage, CRuzaAppointmentBaseStorage)

namespace {
// Where a date is filed: its year, day of the year and minute of the day,
// from one conversion; day -1 for a date that does not convert.
struct RuzaStorageDayKey {
    int nYear = -1;
    int nDay = -1;
    int nMinute = -1;
    explicit RuzaStorageDayKey(const COleDateTime& date) {
        // For 1 February, 14:30 this gives day 32 and minute 870, that is 14 * 60 + 30.
        UDATE ud = {};
        if (date.GetStatus() == COleDateTime::valid && SUCCEEDED(VarUdateFromDate(date.m_dt, 0, &ud))) {
            nYear = ud.st.wYear;
            nDay = ud.wDayOfYear;
            nMinute = ud.st.wHour * 60 + ud.st.wMinute;
        } else {
            nYear = date.GetYear();
        }
    }
    // As IsOneDay: a date that does not convert counts as year -1, day -1.
    bool SameDay(const RuzaStorageDayKey& other) const {
        return (nDay >= 0 ? nYear : -1) == (other.nDay >= 0 ? other.nYear : -1) && nDay == other.nDay;
    }
};

void RuzaStorageDayKeys(const COleDateTime& date, int& nYear, int& nDay) {
    const RuzaStorageDayKey key(date);
    nYear = key.nYear;
    nDay = key.nDay;
}

// The keys of a map, ascending: the one order in which the storage walks it.
template <class MAP>
std::vector<typename MAP::BASE_KEY> RuzaStorageSortedKeys(const MAP& map) {
    std::vector<typename MAP::BASE_KEY> keys;
    keys.reserve((size_t)map.GetCount());
    for (const typename MAP::CPair* p = map.PGetFirstAssoc(); p != NULL; p = map.PGetNextAssoc(p))
        keys.push_back(p->key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Walks the day lists year by year and day by day in key order:
// perList(list) for each list, then afterYear(days) for each year.
template <class LIST, class YEARS, class PerList, class AfterYear>
void RuzaStorageWalkDays(const YEARS& years, PerList perList, AfterYear afterYear) {
    // The keys are copied up front, so perList may delete its list and afterYear its day map
    // without upsetting the walk. RemoveAll relies on this.
    for (int nYear : RuzaStorageSortedKeys(years)) {
        typename YEARS::BASE_VALUE pDays = NULL;
        years.Lookup(nYear, pDays);
        if (pDays == NULL) continue;
        for (int nDay : pDays->SortedKeys()) {
            LIST* pList = NULL;
            pDays->Lookup(nDay, pList);
            if (pList != NULL) perList(pList);
        }
        afterYear(pDays);
    }
}
}  // namespace

// ---------------------------------------------------------------- day list

std::vector<CRuzaAppointmentStorage::XDayList::XPair>::iterator CRuzaAppointmentStorage::XDayList::FindPair(UINT nKey) {
    // Returns the match or the place to insert it, so callers must compare nKey themselves.
    // m_Pairs has to stay sorted by key.
    return std::lower_bound(m_Pairs.begin(), m_Pairs.end(), nKey,
                            [](const XPair& pair, UINT key) { return pair.nKey < key; });
}

// Entries are ordered by start, then by when their start and finish pair first appeared. Filing A
// 9:00-10:00, B 9:00-9:30 and C 9:00-10:00 gives groups 0, 1, 0 and the order A, C, B.
void CRuzaAppointmentStorage::XDayList::File(CRuzaAppointment* pApp, int nStart, int nFinish) {
    const UINT nKey = PairKey(nStart, nFinish);
    auto pair = FindPair(nKey);
    if (pair == m_Pairs.end() || pair->nKey != nKey) {
        // Numbers of vanished groups are not reused, so the counter can reach its end while few
        // groups remain; renumbering makes room.
        if (m_nNextGroup == UINT_MAX) {
            Renumber();
            pair = FindPair(nKey);
        }
        pair = m_Pairs.insert(pair, XPair{nKey, m_nNextGroup++, 0});
    }
    ++pair->nCount;
    const UINT nGroup = pair->nGroup;
    const XDayEntry entry{pApp, (short)nStart, (short)nFinish, nGroup};
    // After every entry of an earlier start, or of the same start and a
    // group not later.
    auto after = [&](const XDayEntry& e) { return e.nStart > nStart || (e.nStart == nStart && e.nGroup > nGroup); };
    if (m_Blocks.empty()) {
        m_Blocks.emplace_back();
        m_Blocks.back().reserve(16);
    }
    // Finds the first block that begins after the new entry; the entry belongs in the block before
    // it, or at the very front if there is none. Reading front() requires that no block is empty,
    // which Unfile ensures.
    const size_t first = (size_t)(std::partition_point(m_Blocks.begin(), m_Blocks.end(),
                                                       [&](const XBlock& b) { return !after(b.front()); }) -
                                  m_Blocks.begin());
    const size_t nBlock = first == 0 ? 0 : first - 1;
    XBlock& block = m_Blocks[nBlock];
    const auto at = first == 0 ? block.begin()
                               : std::partition_point(block.begin(), block.end(),
                                                      [&](const XDayEntry& e) { return !after(e); });
    block.insert(at, entry);
    // An overfull block is split in two, so an insertion shifts the entries of one block and not
    // the whole day.
    if (block.size() > kBlockSize) {
        XBlock upper(block.begin() + (ptrdiff_t)(kBlockSize / 2), block.end());
        block.erase(block.begin() + (ptrdiff_t)(kBlockSize / 2), block.end());
        // Inserting into m_Blocks can move the blocks, so the reference block must not be used
        // after this.
        m_Blocks.insert(m_Blocks.begin() + (ptrdiff_t)nBlock + 1, std::move(upper));
    }
}

// Searches by address through the blocks, because the appointment's times may differ from those it
// was filed with. The two indexes mean something only on TRUE.
BOOL CRuzaAppointmentStorage::XDayList::Locate(CRuzaAppointment* pApp, size_t& nBlock, size_t& nIndex) const {
    for (nBlock = 0; nBlock < m_Blocks.size(); ++nBlock)
        for (nIndex = 0; nIndex < m_Blocks[nBlock].size(); ++nIndex)
            if (m_Blocks[nBlock][nIndex].pApp == pApp) return TRUE;
    return FALSE;
}

BOOL CRuzaAppointmentStorage::XDayList::Holds(CRuzaAppointment* pApp) const {
    size_t nBlock = 0, nIndex = 0;
    return Locate(pApp, nBlock, nIndex);
}

BOOL CRuzaAppointmentStorage::XDayList::Unfile(CRuzaAppointment* pApp) {
    size_t nBlock = 0, nIndex = 0;
    if (!Locate(pApp, nBlock, nIndex)) return FALSE;
    XBlock& block = m_Blocks[nBlock];
    const XDayEntry& entry = block[nIndex];
    // The key comes from the minutes kept in the entry, not from the appointment, and must be
    // taken before the entry is erased.
    const UINT nKey = PairKey(entry.nStart, entry.nFinish);
    const auto pair = FindPair(nKey);
    // The pair's last one gone, a new one of it starts a new group.
    if (pair != m_Pairs.end() && pair->nKey == nKey && --pair->nCount == 0) m_Pairs.erase(pair);
    block.erase(block.begin() + (ptrdiff_t)nIndex);
    // An empty block would break the front() calls in File.
    if (block.empty()) m_Blocks.erase(m_Blocks.begin() + (ptrdiff_t)nBlock);
    return TRUE;
}

void CRuzaAppointmentStorage::XDayList::Renumber() {
    // Each group's entries lie side by side, the groups in order: a new
    // number at each change keeps the order.
    m_nNextGroup = 0;
    short nLastStart = 0;
    UINT nLastGroup = 0, nGroup = 0;
    for (XBlock& block : m_Blocks)
        for (XDayEntry& entry : block) {
            // The old group number is remembered before it is overwritten, so a change still
            // shows. Groups 3, 3, 7 at one start and 5 at the next become 0, 0, 1, 2.
            if (m_nNextGroup == 0 || entry.nStart != nLastStart || entry.nGroup != nLastGroup) {
                nLastStart = entry.nStart;
                nLastGroup = entry.nGroup;
                nGroup = m_nNextGroup++;
                // The result is used unchecked: each filed entry has its pair in m_Pairs, which
                // File and Unfile keep true by counting.
                FindPair(PairKey(entry.nStart, entry.nFinish))->nGroup = nGroup;
            }
            entry.nGroup = nGroup;
        }
}

// ---------------------------------------------------------------- day map

BOOL CRuzaAppointmentStorage::XDayMap::Lookup(int nDay, XDayList*& pList) const {
    // A day outside the range yields NULL instead of reading past the array.
    pList = nDay >= kFirstDay && nDay <= kLastDay ? m_Lists[nDay - kFirstDay] : NULL;
    return pList != NULL;
}

void CRuzaAppointmentStorage::XDayMap::SetAt(int nDay, XDayList* pList) {
    // Add files a date that does not convert under day -1, so the range has to cover that as well
    // as 1 to 366.
    ASSERT(nDay >= kFirstDay && nDay <= kLastDay);
    if (nDay < kFirstDay || nDay > kLastDay) return;
    XDayList*& slot = m_Lists[nDay - kFirstDay];
    // The count changes only when a slot turns from empty to used or back; replacing one list with
    // another leaves it alone. The old list is not deleted, that is up to the caller.
    if (slot == NULL && pList != NULL)
        ++m_nCount;
    else if (slot != NULL && pList == NULL)
        --m_nCount;
    slot = pList;
}

void CRuzaAppointmentStorage::XDayMap::RemoveKey(int nDay) { SetAt(nDay, NULL); }

void CRuzaAppointmentStorage::XDayMap::RemoveAll() {
    // Just the slots are cleared; the lists must have been deleted by then, as in the storage's
    // RemoveAll.
    std::fill(std::begin(m_Lists), std::end(m_Lists), (XDayList*)NULL);
    m_nCount = 0;
}

std::vector<int> CRuzaAppointmentStorage::XDayMap::SortedKeys() const {
    std::vector<int> keys;
    keys.reserve((size_t)m_nCount);
    for (int i = 0; i <= kLastDay - kFirstDay; ++i)
        if (m_Lists[i] != NULL) keys.push_back(i + kFirstDay);
    return keys;
}

// ---------------------------------------------------------------- storage

CRuzaAppointmentStorage::CRuzaAppointmentStorage()
    : m_bAutoDelete(TRUE), m_mapDays(10), m_dwLastRecurrenceID(0), m_mapRecurrences(10) {
    // The long list grows by the array's own growing step: a step of ten
    // would copy the whole list every tenth insertion.
}

CRuzaAppointmentStorage::~CRuzaAppointmentStorage() { RemoveAll(); }

CRuzaAppointmentStorage::XDayList* CRuzaAppointmentStorage::FindDay(const COleDateTime& date) const {
    int nYear = 0, nDay = 0;
    RuzaStorageDayKeys(date, nYear, nDay);
    XDayMap* pDays = NULL;
    XDayList* pList = NULL;
    if (!m_mapDays.Lookup(nYear, pDays) || pDays == NULL) return NULL;
    if (!pDays->Lookup(nDay, pList)) return NULL;
    return pList;
}

BOOL CRuzaAppointmentStorage::IsFiled(CRuzaAppointment* pApp, const COleDateTime& date) const {
    XDayList* pList = FindDay(date);
    return pList != NULL && pList->Holds(pApp);
}

// Tells whether an appointment is handled through its series: a master is, an ordinary one is not,
// and an occurrence is if its master is stored and it is not filed on the given day.
BOOL CRuzaAppointmentStorage::TakesRecurrencePath(CRuzaAppointment* pApp, const COleDateTime& dateFiled) const {
    if (!pApp->IsRecurrence()) return FALSE;
    if (!pApp->IsRecurrenceClone()) return TRUE;
    // An occurrence goes to its master only when it is not itself filed.
    return GetRecurrence(pApp->GetRecurrenceID()) != NULL && !IsFiled(pApp, dateFiled);
}

// Orders the long set by the values kept at insertion, so later edits to an appointment do not
// disturb those comparisons. If either date did not convert, the appointments themselves are
// compared.
bool CRuzaAppointmentStorage::XLongLess::operator()(const XLongEntry& a, const XLongEntry& b) const {
    if (a.nResource != b.nResource) return a.nResource < b.nResource;
    if (a.nDay >= 0 && b.nDay >= 0) {
        // The planner order from what was kept: long ones first on one day,
        // then by start, the longer first; only a tie after that reads the
        // appointments.
        if (a.nDay == b.nDay && a.bLong != b.bLong) return a.bLong;
        if (a.start < b.start) return true;
        if (b.start < a.start) return false;
        if (a.duration.GetStatus() == COleDateTimeSpan::valid && b.duration.GetStatus() == COleDateTimeSpan::valid) {
            if (b.duration < a.duration) return true;
            if (a.duration < b.duration) return false;
        }
    }
    return CompareAppointments(a.pApp, b.pApp) < 0;
}

void CRuzaAppointmentStorage::InsertMultiDay(CRuzaAppointment* pApp, int nYear, int nDay) {
    // In place, after the last one that does not come after pApp: the same
    // order as appending and sorting, without sorting or moving the others.
    const COleDateTime& start = pApp->GetStart();
    const bool bDay = start.GetStatus() == COleDateTime::valid && nDay >= 0;
    // A year is given 400 numbers, more than its days, so years cannot overlap: day 365 of 2023 is
    // 809565 and day 1 of 2024 is 809601.
    m_LongSet.insert({start, pApp->GetDuration(), pApp, pApp->GetResourceID(), bDay ? nYear * 400 + nDay : -1,
                      pApp->IsMultiDay() || pApp->IsAllDay()});
    m_bMultiDayStale = true;
}

const CRuzaAppointmentStorage::XAppointmentArray& CRuzaAppointmentStorage::GetMultiDayList() const {
    // The array is rebuilt here at the first read after a change, so a run of insertions costs one
    // rebuild. The returned reference shows the list as of this call.
    if (m_bMultiDayStale) {
        m_arMultiDay.SetSize((INT_PTR)m_LongSet.size());
        INT_PTR i = 0;
        for (const XLongEntry& entry : m_LongSet) m_arMultiDay[i++] = entry.pApp;
        m_bMultiDayStale = false;
    }
    return m_arMultiDay;
}

// On TRUE for an occurrence taken by its master, pApp has already been deleted by AddRecurrence
// and must not be used again.
BOOL CRuzaAppointmentStorage::Add(CRuzaAppointment* pApp) {
    if (pApp == NULL) return FALSE;
    if (pApp->IsRecurrence()) {
        const BOOL bAdded = AddRecurrence(pApp);
        // A master is never filed by day; an occurrence without its master
        // is filed as an ordinary appointment.
        if (bAdded || !pApp->IsRecurrenceClone()) return bAdded;
    }
    const RuzaStorageDayKey start(pApp->GetStart()), finish(pApp->GetFinish());
    XDayMap* pDays = NULL;
    if (!m_mapDays.Lookup(start.nYear, pDays) || pDays == NULL) {
        pDays = new XDayMap;
        m_mapDays.SetAt(start.nYear, pDays);
    }
    XDayList* pList = NULL;
    if (!pDays->Lookup(start.nDay, pList) || pList == NULL) {
        pList = new XDayList;
        pDays->SetAt(start.nDay, pList);
    }
    // The appointment is filed under its start day alone, even if it runs for several days.
    pList->File(pApp, start.nMinute, finish.nMinute);
    // Passing midnight is enough: 23:00 to 1:00 goes into the long set too, so a query for the
    // second day can find it.
    if (!start.SameDay(finish)) InsertMultiDay(pApp, start.nYear, start.nDay);
    return TRUE;
}

BOOL CRuzaAppointmentStorage::Remove(CRuzaAppointment* pApp) {
    if (pApp == NULL) return FALSE;
    // An occurrence this storage never filed goes its series' way, also
    // without its master; one filed as ordinary is unfiled below.
    const BOOL bUnfiledOccurrence = pApp->IsRecurrenceClone() && !IsFiled(pApp, pApp->GetStart());
    if ((bUnfiledOccurrence || TakesRecurrencePath(pApp, pApp->GetStart())) && RemoveRecurrence(pApp)) return TRUE;

    // The start must still fall on the day of filing; Update sets the old date for this reason.
    int nYear = 0, nDay = 0;
    RuzaStorageDayKeys(pApp->GetStart(), nYear, nDay);
    XDayMap* pDays = NULL;
    XDayList* pList = NULL;
    if (!m_mapDays.Lookup(nYear, pDays) || pDays == NULL) return FALSE;
    if (!pDays->Lookup(nDay, pList) || pList == NULL) return FALSE;
    if (!pList->Unfile(pApp)) return FALSE;
    // Empty lists and years are dropped at once, since IsEmpty looks just at whether a year is
    // left.
    if (pList->IsEmpty()) {
        delete pList;
        pDays->RemoveKey(nDay);
        if (pDays->IsEmpty()) {
            delete pDays;
            m_mapDays.RemoveKey(nYear);
        }
    }
    // By address: the appointment's dates may have changed since it was filed.
    for (auto it = m_LongSet.begin(); it != m_LongSet.end(); ++it)
        if (it->pApp == pApp) {
            m_LongSet.erase(it);
            m_bMultiDayStale = true;
            break;
        }
    if (m_bAutoDelete) delete pApp;
    return TRUE;
}

BOOL CRuzaAppointmentStorage::Update(CRuzaAppointment* pApp, const COleDateTime& dtOld, BOOL bForceAdd) {
    if (pApp == NULL) return FALSE;
    // A zero old date means that none is given; the appointment is then sought under its present
    // start.
    const BOOL bNoOld = OleDateTimeEquals(dtOld, COleDateTime(0.0));
    if (TakesRecurrencePath(pApp, bNoOld ? pApp->GetStart() : dtOld) && UpdateRecurrence(pApp, dtOld)) return TRUE;

    const BOOL bAutoDelete = m_bAutoDelete;
    // With the flag off, Remove leaves a filed appointment alive so that it can be filed again
    // below.
    m_bAutoDelete = FALSE;
    const COleDateTime start = pApp->GetStart(), finish = pApp->GetFinish();
    // The old date is put in for the time of the removal. Moved from 3 to 5 March in a common
    // year, the appointment is sought on day 62 and then filed on day 64.
    if (!bNoOld) pApp->SetInterval(dtOld, dtOld);
    const BOOL bRemoved = Remove(pApp);
    pApp->SetInterval(start, finish);
    BOOL bResult = FALSE;
    // One that was not found is filed only if bForceAdd asks for it; otherwise the result is
    // FALSE.
    if (bForceAdd || bRemoved) {
        Add(pApp);
        bResult = TRUE;
    }
    m_bAutoDelete = bAutoDelete;
    return bResult;
}

BOOL CRuzaAppointmentStorage::RemoveAll() {
    RemoveAllRecurrences();
    RuzaStorageWalkDays<XDayList>(
        m_mapDays,
        [this](XDayList* pList) {
            // Each long appointment is also in a day list, so it is deleted here and the long set
            // and array merely drop their pointers.
            if (m_bAutoDelete) pList->ForEach([](CRuzaAppointment* pApp) { delete pApp; });
            delete pList;
        },
        [](XDayMap* pDays) {
            pDays->RemoveAll();
            delete pDays;
        });
    m_mapDays.RemoveAll();
    m_LongSet.clear();
    m_arMultiDay.RemoveAll();
    m_bMultiDayStale = false;
    return TRUE;
}

void CRuzaAppointmentStorage::AppendEarlierLong(XAppointmentArray& ar, const COleDateTime& date1,
                                                const COleDateTime& date2) const {
    const COleDateTime midnight = RuzaPlannerDateOnly(date1);
    const XAppointmentArray& list = GetMultiDayList();
    const INT_PTR n = list.GetSize();
    INT_PTR i = 0;
    // The list is ordered by resource first: each resource's run is walked
    // while its starts lie before the range.
    while (i < n) {
        // The set was ordered by the resource ids at insertion while this reads the present ones,
        // so a changed resource id needs an Update to refile the appointment.
        const UINT nResource = list[i]->GetResourceID();
        for (; i < n && list[i]->GetResourceID() == nResource; ++i) {
            CRuzaAppointment* pApp = list[i];
            if (!(pApp->GetStart() < date1)) break;
            const COleDateTime& finish = pApp->GetFinish();
            const BOOL bReaches = (date1 <= finish && finish <= date2) || finish > date2;
            // An end exactly at the first day's midnight takes up no time on that day. For a range
            // from 5 March, one from 4 March 22:00 to 0:00 is left out and one to 0:30 is added;
            // all-day ones are kept.
            if (bReaches && (!OleDateTimeEquals(finish, midnight) || pApp->IsAllDay())) ar.Add(pApp);
        }
        // The next resource's run.
        INT_PTR lo = i, hi = n;
        // A binary search for the first higher resource id skips the rest of this run without
        // visiting it.
        while (lo < hi) {
            const INT_PTR mid = lo + (hi - lo) / 2;
            if (list[mid]->GetResourceID() <= nResource)
                lo = mid + 1;
            else
                hi = mid;
        }
        i = lo;
    }
}

// Gathers occurrences, the day lists in the range and earlier long appointments, then sorts them
// together. The array is emptied first, and the pointers filed here still belong to the storage.
void CRuzaAppointmentStorage::Query(XAppointmentArray& ar, const COleDateTime& date1, const COleDateTime& date2) {
    ar.RemoveAll();
    for (DWORD id : RuzaStorageSortedKeys(m_mapRecurrences)) {
        CRuzaAppointment* pMaster = NULL;
        m_mapRecurrences.Lookup(id, pMaster);
        if (pMaster == NULL || pMaster->GetRecurrence() == NULL) continue;
        XAppointmentArray occurrences;
        pMaster->GetRecurrence()->Query(occurrences, date1, date2);
        ar.Append(occurrences);
    }
    if (date1.GetStatus() == COleDateTime::valid && date2.GetStatus() == COleDateTime::valid &&
        !m_mapDays.IsEmpty()) {
        // Both end days count: a span of two whole days visits three.
        const long long nDays = RuzaPlannerWholeDays((date2 - date1).m_span) + 1;
        for (long long i = 0; i < nDays; ++i) {
            const COleDateTime day = date1 + COleDateTimeSpan((double)i);
            XDayList* pList = FindDay(day);
            if (pList == NULL) continue;
            // A day's list is taken whole, with no check of hours against date1 or date2.
            pList->ForEach([&ar](CRuzaAppointment* pApp) {
                if (pApp != NULL) ar.Add(pApp);
            });
        }
    }
    AppendEarlierLong(ar, date1, date2);
    if (ar.GetSize() > 0) SortAppointments(ar, (int)ar.GetSize());
}

// Unlike Query, this appends without emptying or sorting the array, and gives the masters
// themselves in place of their occurrences.
void CRuzaAppointmentStorage::QueryAll(XAppointmentArray& ar) {
    RuzaStorageWalkDays<XDayList>(
        m_mapDays,
        [&ar](XDayList* pList) {
            pList->ForEach([&ar](CRuzaAppointment* pApp) {
                if (pApp != NULL) ar.Add(pApp);
            });
        },
        [](XDayMap*) {});
    for (DWORD id : RuzaStorageSortedKeys(m_mapRecurrences)) {
        CRuzaAppointment* pMaster = NULL;
        m_mapRecurrences.Lookup(id, pMaster);
        if (pMaster != NULL) ar.Add(pMaster);
    }
}

// Masters do not count: a storage that holds nothing else is empty by this test.
BOOL CRuzaAppointmentStorage::IsEmpty() const { return m_mapDays.IsEmpty(); }

CRuzaAppointment* CRuzaAppointmentStorage::GetRecurrence(DWORD dwRecurrenceID) const {
    CRuzaAppointment* pMaster = NULL;
    return m_mapRecurrences.Lookup(dwRecurrenceID, pMaster) ? pMaster : NULL;
}

BOOL CRuzaAppointmentStorage::AddRecurrence(CRuzaAppointment* pApp) {
    if (pApp->IsRecurrenceClone()) {
        CRuzaAppointment* pMaster = GetRecurrence(pApp->GetRecurrenceID());
        if (pMaster == NULL || pMaster->GetRecurrence() == NULL) return FALSE;
        // The local list frees its properties at the end of the block, so SetException has to copy
        // whatever it keeps.
        CRuzaAppointmentPropertyList props;
        pApp->GetProperties(props);
        pMaster->GetRecurrence()->SetException(pApp->GetRecurrenceDate(), props, FALSE);
        // The master now carries the change, so the occurrence object goes, whatever m_bAutoDelete
        // says.
        delete pApp;
        return TRUE;
    }
    const DWORD id = pApp->GetRecurrenceID();
    if (id != 0) {
        // Another master under the same id would silently leave the storage.
        CRuzaAppointment* pHeld = GetRecurrence(id);
        // Adding the stored master again succeeds without a change; a different one under its id
        // is refused and stays with the caller.
        if (pHeld != NULL) return pHeld == pApp;
    }
    // The counter keeps up with ids that come from outside: after 4, a master with id 9 raises it
    // to 9 and the next new one gets 10.
    if (id == 0)
        pApp->SetRecurrenceID(++m_dwLastRecurrenceID);
    else if (id > m_dwLastRecurrenceID)
        m_dwLastRecurrenceID = id;
    m_mapRecurrences.SetAt(pApp->GetRecurrenceID(), pApp);
    return TRUE;
}

BOOL CRuzaAppointmentStorage::UpdateRecurrence(CRuzaAppointment* pApp, const COleDateTime& /*dtOld*/) {
    // A master is stored by id and not by date, so a new date needs no refiling.
    if (!pApp->IsRecurrenceClone()) return TRUE;
    CRuzaAppointment* pMaster = GetRecurrence(pApp->GetRecurrenceID());
    // An occurrence without its master is an ordinary appointment.
    if (pMaster == NULL) return FALSE;
    if (pMaster->GetRecurrence() != NULL) {
        CRuzaAppointmentPropertyList props;
        pApp->GetProperties(props);
        // The change is recorded as an exception of the series. Unlike in AddRecurrence, pApp is
        // not deleted and remains the caller's.
        pMaster->GetRecurrence()->SetException(pApp->GetRecurrenceDate(), props, FALSE);
    }
    return TRUE;
}

BOOL CRuzaAppointmentStorage::RemoveRecurrence(CRuzaAppointment* pApp) {
    CRuzaAppointment* pMaster = GetRecurrence(pApp->GetRecurrenceID());
    if (pApp->IsRecurrenceClone()) {
        if (pMaster != NULL && pMaster->GetRecurrence() != NULL) {
            CRuzaAppointmentPropertyList props;
            pApp->GetProperties(props);
            // TRUE marks the occurrence as removed, where AddRecurrence and UpdateRecurrence pass
            // FALSE for a changed one.
            pMaster->GetRecurrence()->SetException(pApp->GetRecurrenceDate(), props, TRUE);
        }
        // An occurrence is deleted here even with m_bAutoDelete off, so the caller must drop its
        // pointer.
        delete pApp;
        return TRUE;
    }
    // Only the stored master leaves under its id.
    if (pMaster != NULL && pMaster == pApp) {
        m_mapRecurrences.RemoveKey(pApp->GetRecurrenceID());
        if (m_bAutoDelete) delete pMaster;
    }
    return TRUE;
}

BOOL CRuzaAppointmentStorage::RemoveAllRecurrences() {
    for (DWORD id : RuzaStorageSortedKeys(m_mapRecurrences)) {
        CRuzaAppointment* pMaster = NULL;
        m_mapRecurrences.Lookup(id, pMaster);
        // With the flag off, the masters live on and whoever holds them must delete them.
        if (m_bAutoDelete) delete pMaster;
    }
    m_mapRecurrences.RemoveAll();
    return TRUE;
}
