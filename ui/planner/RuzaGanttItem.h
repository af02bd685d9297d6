// One task of a Gantt chart: its interval, texts, colours and integers, and
// the storage that loaded it (which hears of its changes).
#pragma once

#include "core/oledate.h"

class CRuzaGanttItemStorageBase;

// A plain value holder: the setters only store, so after changing fields the caller reports the
// change itself through Update or NotifyChanged, and several edits can share one notification.
class CRuzaGanttItem : public CObject {
    // Loading from an archive creates the object with the default constructor and then calls
    // Serialize, so that constructor has to stay.
    DECLARE_SERIAL(CRuzaGanttItem)
public:
    // The high byte is 0xFF, which RGB() never yields, so black (0) remains a usable colour.
    static constexpr COLORREF kColorNotSet = 0xFF000000;

    // Starts now (local time) and finishes a day later.
    CRuzaGanttItem();
    ~CRuzaGanttItem() override = default;

    void Serialize(CArchive& ar) override;
    // Tells the storage the item changed (hint 0).
    virtual void Update();

    void NotifyChanged(int nHint);

    CRuzaGanttItemStorageBase* GetStorage() const { return m_pStorage; }
    // Sets the back pointer only; the item is not added to the new storage or taken out of the old
    // one here.
    void SetStorage(CRuzaGanttItemStorageBase* pStorage) { m_pStorage = pStorage; }

    LONG GetA() const { return m_nA; }
    void SetA(LONG n) { m_nA = n; }
    LONG GetB() const { return m_nB; }
    void SetB(LONG n) { m_nB = n; }
    LONG GetC() const { return m_nC; }
    void SetC(LONG n) { m_nC = n; }
    LONG GetD() const { return m_nD; }
    void SetD(LONG n) { m_nD = n; }
    LONG GetE() const { return m_nE; }
    void SetE(LONG n) { m_nE = n; }
    const CString& GetFirstText() const { return m_strFirst; }
    void SetFirstText(const CString& str) { m_strFirst = str; }
    const CString& GetSecondText() const { return m_strSecond; }
    void SetSecondText(const CString& str) { m_strSecond = str; }
    // Returns a reference to the member, so copy it before SetInterval if the old start is still
    // needed.
    const COleDateTime& GetStart() const { return m_dtStart; }
    const COleDateTime& GetFinish() const { return m_dtFinish; }
    // Both ends are kept as given, with no ordering or validity check.
    void SetInterval(const COleDateTime& start, const COleDateTime& finish) {
        m_dtStart = start;
        m_dtFinish = finish;
    }
    double GetValue() const { return m_dValue; }
    void SetValue(double d) { m_dValue = d; }
    COLORREF GetFirstColor() const { return m_clrFirst; }
    void SetFirstColor(COLORREF clr) { m_clrFirst = clr; }
    COLORREF GetSecondColor() const { return m_clrSecond; }
    void SetSecondColor(COLORREF clr) { m_clrSecond = clr; }
    LONG GetF() const { return m_nF; }
    void SetF(LONG n) { m_nF = n; }
    LONG GetG() const { return m_nG; }
    void SetG(LONG n) { m_nG = n; }
    LONG GetID() const { return m_nID; }
    // Uniqueness among items is not checked here.
    void SetID(LONG n) { m_nID = n; }

private:
    // Not owned: the defaulted destructor neither deletes nor notifies it.
    CRuzaGanttItemStorageBase* m_pStorage;
    LONG m_nA;
    LONG m_nB;
    LONG m_nC;  // not stored
    LONG m_nD;
    LONG m_nE;
    CString m_strFirst;
    CString m_strSecond;
    COleDateTime m_dtStart;
    COleDateTime m_dtFinish;
    double m_dValue;
    COLORREF m_clrFirst;
    COLORREF m_clrSecond;
    LONG m_nF;
    LONG m_nG;
    LONG m_nID;
};
