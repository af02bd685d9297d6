// The ribbon bar's record of what the user changed: hidden and renamed
// categories and panels, categories and panels the user made, and the
// order of the panels in their categories. Categories are known by their
// customization id; panels by a key made of their id and their category's.
#pragma once

#include "core/collections.h"
#include "core/cstring.h"

class CRuzaRibbonCategory;
class CRuzaRibbonPanel;

class CRuzaRibbonCustomizationData {
public:
    struct CustomPanel {
        int m_nID = 0;
        CString m_strName;
    };
    struct CustomCategory {
        int m_nID = 0;
        CString m_strName;
        CArray<CustomPanel, const CustomPanel&> m_arPanels;
    };

    CRuzaRibbonCustomizationData() = default;

    // (panel id << 16) | (category id & 0xFFFF); -1 for a panel id of 0 or
    // below, a panel without category or a category id below 0.
    static int GetPanelKey(const CRuzaRibbonPanel* panel);

    BOOL IsCategoryHidden(const CRuzaRibbonCategory* category) const;
    BOOL IsPanelHidden(const CRuzaRibbonPanel* panel) const;
    BOOL GetCategoryName(const CRuzaRibbonCategory* category, CString& name) const;
    BOOL GetPanelName(const CRuzaRibbonPanel* panel, CString& name) const;
    const CustomPanel* FindCustomPanel(const CRuzaRibbonPanel* panel) const;
    const CustomPanel* FindCustomPanelByID(int id) const;
    const CustomCategory* FindCustomCategory(int id) const;
    // The stored position; -1 for a panel without key or position.
    int GetPanelOrder(const CRuzaRibbonPanel* panel) const;
    // The panels sorted by position (stable). When one has no position,
    // every panel first gets a default one (its place among the shown
    // panels, 9999 when hidden): the stored order is replaced.
    void GetPanelsInOrder(const CArray<CRuzaRibbonPanel*, CRuzaRibbonPanel*>& panels,
                          CArray<CRuzaRibbonPanel*, CRuzaRibbonPanel*>& out);

    // ---- filling the record
    void RemoveAll();
    void HideCategory(int categoryID, BOOL hide = TRUE);
    void SetCategoryName(int categoryID, LPCTSTR name);
    CustomCategory& AddCustomCategory(int categoryID, LPCTSTR name);
    void HidePanel(int panelKey, BOOL hide = TRUE);
    void SetPanelOrder(int panelKey, int position) { m_mapPanelOrder[panelKey] = position; }
    void SetPanelName(int panelKey, LPCTSTR name) { m_mapPanelNames[panelKey] = name != NULL ? name : _T(""); }
    void AddCustomPanel(int panelKey, int panelID, LPCTSTR name);
    BOOL IsEmpty() const;

    // Stored bytes (UTF-16LE texts): the seven lists in their order. Load
    // keeps the record as it was unless the whole block reads.
    BOOL Save(CArray<BYTE, BYTE>& bytes) const;
    BOOL Load(const BYTE* data, size_t size);

private:
    CArray<int, int> m_arHiddenCategories;
    CMap<int, int, CString, LPCTSTR> m_mapCategoryNames;
    CArray<CustomCategory*, CustomCategory*> m_arCustomCategories;
    CArray<int, int> m_arHiddenPanels;
    CMap<int, int, int, int> m_mapPanelOrder;
    CMap<int, int, CString, LPCTSTR> m_mapPanelNames;
    CMap<int, int, CustomPanel, const CustomPanel&> m_mapCustomPanels;

public:
    ~CRuzaRibbonCustomizationData() { RemoveAll(); }
    CRuzaRibbonCustomizationData(const CRuzaRibbonCustomizationData&) = delete;
    CRuzaRibbonCustomizationData& operator=(const CRuzaRibbonCustomizationData&) = delete;
};
