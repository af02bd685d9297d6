/*
 * Keeps changes made to a ribbon, such as hidden, renamed, reordered and added categories and
 * panels, and turns them into a byte block and back. Queries take a live category or panel, reduce
 * it to an ID or a packed panel key, and look that up in the lists and maps. The filling methods
 * take raw IDs and keys, so a panel key passed in must be packed the way GetPanelKey does it. Save
 * and Load walk the same seven lists in the same order, and Load replaces the record only after
 * the whole block has been read.
 */
#include "ui/ribbon/RuzaRibbonCustomizationData.h"

#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonPanel.h"

#include <cstring>

namespace {

// Stored blocks start with these four bytes and a version.
constexpr BYTE kRibbonCustomizationMagic[4] = {'R', 'C', 'D', '1'};
// A stored name longer than this is refused (the editing dialogs keep
// names far shorter).
constexpr UINT kRibbonCustomizationMaxName = 32767;

BOOL RibbonCustomizationIntIn(const CArray<int, int>& list, int value) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i] == value) return TRUE;
    return FALSE;
}

// Appends to the caller's array through a reference, so that array must outlive the writer.
class RibbonCustomizationWriter {
public:
    explicit RibbonCustomizationWriter(CArray<BYTE, BYTE>& bytes) : m_bytes(bytes) {}
    void Int(int value) {
        const UINT v = (UINT)value;
        // Lowest byte first, whatever the machine's own order: 258 becomes 02 01 00 00. Going
        // through UINT keeps the shifts well defined for negative values, so -1 becomes FF FF FF
        // FF.
        for (int i = 0; i < 4; ++i) m_bytes.Add((BYTE)(v >> (8 * i)));
    }
    void Text(const CString& text) {
        // The length counts characters, not bytes. Two bytes follow for each one, so "AB" takes 4
        // + 4 = 8 bytes and an empty text takes 4.
        Int(text.GetLength());
        for (int i = 0; i < text.GetLength(); ++i) {
            const UINT c = (UINT)(WCHAR)text[i];
            m_bytes.Add((BYTE)c);
            m_bytes.Add((BYTE)(c >> 8));
        }
    }

private:
    CArray<BYTE, BYTE>& m_bytes;
};

// Reads the caller's buffer in place, without a copy. Each read checks what is left before it
// moves m_pos, so m_pos stays at or below m_size and the unsigned subtraction m_size - m_pos can't
// wrap.
class RibbonCustomizationReader {
public:
    RibbonCustomizationReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
    BOOL Int(int& value) {
        if (m_size - m_pos < 4) return FALSE;
        UINT v = 0;
        for (int i = 0; i < 4; ++i) v |= (UINT)m_data[m_pos + i] << (8 * i);
        m_pos += 4;
        value = (int)v;
        return TRUE;
    }
    // A count of entries each at least minBytes long that the rest can hold.
    BOOL Count(int& count, size_t minBytes) {
        // Refusing an impossible count here stops Load before it starts on the entries. With 20
        // bytes left and entries of at least 8 bytes, 2 passes and 3 fails.
        if (!Int(count) || count < 0) return FALSE;
        return (size_t)count <= (m_size - m_pos) / minBytes;
    }
    BOOL Text(CString& text) {
        int length = 0;
        if (!Int(length) || length < 0 || (UINT)length > kRibbonCustomizationMaxName) return FALSE;
        // Halving the rest avoids doubling a length taken from the data. With 9 bytes left there
        // is room for 4 characters, so a length of 5 is refused.
        if ((m_size - m_pos) / 2 < (size_t)length) return FALSE;
        text.Empty();
        LPWSTR buffer = text.GetBufferSetLength(length);
        for (int i = 0; i < length; ++i)
            buffer[i] = (WCHAR)(m_data[m_pos + 2 * i] | (m_data[m_pos + 2 * i + 1] << 8));
        // Passing the length keeps the whole text even if it holds a zero character; without it
        // the string would be cut at the first one.
        text.ReleaseBuffer(length);
        m_pos += 2 * (size_t)length;
        return TRUE;
    }
    BOOL AtEnd() const { return m_pos == m_size; }
    BOOL Magic() {
        // The size test must come first, or the comparison could read past a block shorter than
        // four bytes.
        if (m_size < sizeof(kRibbonCustomizationMagic) || std::memcmp(m_data, kRibbonCustomizationMagic, 4) != 0)
            return FALSE;
        m_pos = 4;
        return TRUE;
    }

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// CMap can't be assigned, so entries are copied one by one. Keys already in the target stay there,
// which is why Load clears the record first.
template <class VALUE, class ARG_VALUE>
void RibbonCustomizationCopyMap(CMap<int, int, VALUE, ARG_VALUE>& from, CMap<int, int, VALUE, ARG_VALUE>& to) {
    for (POSITION pos = from.GetStartPosition(); pos != NULL;) {
        int key = 0;
        VALUE value{};
        from.GetNextAssoc(pos, key, value);
        to[key] = value;
    }
}

}  // namespace

// Packs the panel ID into the upper 16 bits and the low 16 bits of the category ID below it: panel
// 3 in category 5 gives 0x00030005, or 196613. A category ID of 0 is accepted but a panel ID of 0
// is not. The result -1 means the panel has no key, and callers must test for it before a lookup.
int CRuzaRibbonCustomizationData::GetPanelKey(const CRuzaRibbonPanel* panel) {
    if (panel == NULL || panel->GetCustomizationID() <= 0) return -1;
    const CRuzaRibbonCategory* category = panel->GetParentCategory();
    if (category == NULL || category->GetCustomizationID() < 0) return -1;
    return (int)(((UINT)panel->GetCustomizationID() << 16) | ((UINT)category->GetCustomizationID() & 0xFFFF));
}

BOOL CRuzaRibbonCustomizationData::IsCategoryHidden(const CRuzaRibbonCategory* category) const {
    // An ID of zero or below counts as not hidden, even if the list holds that number.
    if (category == NULL || category->GetCustomizationID() <= 0) return FALSE;
    return RibbonCustomizationIntIn(m_arHiddenCategories, category->GetCustomizationID());
}

BOOL CRuzaRibbonCustomizationData::IsPanelHidden(const CRuzaRibbonPanel* panel) const {
    const int key = GetPanelKey(panel);
    return key != -1 && RibbonCustomizationIntIn(m_arHiddenPanels, key);
}

BOOL CRuzaRibbonCustomizationData::GetCategoryName(const CRuzaRibbonCategory* category, CString& name) const {
    if (category == NULL || category->GetCustomizationID() <= 0) return FALSE;
    // A custom category carries its own name, which wins over an entry in the rename map. When
    // neither has one, the result is FALSE.
    if (const CustomCategory* custom = FindCustomCategory(category->GetCustomizationID())) {
        name = custom->m_strName;
        return TRUE;
    }
    return m_mapCategoryNames.Lookup(category->GetCustomizationID(), name);
}

BOOL CRuzaRibbonCustomizationData::GetPanelName(const CRuzaRibbonPanel* panel, CString& name) const {
    // The custom panel is tried before the key, so it can supply a name even when GetPanelKey
    // returns -1.
    if (const CustomPanel* custom = FindCustomPanel(panel)) {
        name = custom->m_strName;
        return TRUE;
    }
    const int key = GetPanelKey(panel);
    return key != -1 && m_mapPanelNames.Lookup(key, name);
}

// The result points into this record, so it must not be kept across changes to the custom panels
// or categories.
const CRuzaRibbonCustomizationData::CustomPanel* CRuzaRibbonCustomizationData::FindCustomPanel(
    const CRuzaRibbonPanel* panel) const {
    if (panel == NULL || !panel->IsCustom()) return NULL;
    const CRuzaRibbonCategory* category = panel->GetParentCategory();
    // The panel's own custom category is searched first, so an ID that also occurs elsewhere finds
    // the right entry. The search by ID alone is the fallback.
    if (category != NULL && category->IsCustom()) {
        if (const CustomCategory* custom = FindCustomCategory(category->GetCustomizationID())) {
            for (INT_PTR i = 0; i < custom->m_arPanels.GetSize(); ++i)
                if (custom->m_arPanels[i].m_nID == panel->GetCustomizationID()) return &custom->m_arPanels[i];
        }
    }
    return FindCustomPanelByID(panel->GetCustomizationID());
}

const CRuzaRibbonCustomizationData::CustomPanel* CRuzaRibbonCustomizationData::FindCustomPanelByID(int id) const {
    if (id <= 0) return NULL;
    auto& customPanels = const_cast<CMap<int, int, CustomPanel, const CustomPanel&>&>(m_mapCustomPanels);
    for (POSITION pos = customPanels.GetStartPosition(); pos != NULL;) {
        int key = 0;
        CustomPanel panel;
        customPanels.GetNextAssoc(pos, key, panel);
        if (panel.m_nID != id) continue;
        // GetNextAssoc filled a local copy, whose address would be dead after the return. PLookup
        // gives the entry inside the map instead.
        if (const auto* pair = customPanels.PLookup(key)) return &pair->value;
    }
    // The map holds panels filed under a panel key; those belonging to custom categories are
    // stored with their category and need this second search.
    for (INT_PTR c = 0; c < m_arCustomCategories.GetSize(); ++c) {
        const CustomCategory* category = m_arCustomCategories[c];
        for (INT_PTR i = 0; i < category->m_arPanels.GetSize(); ++i)
            if (category->m_arPanels[i].m_nID == id) return &category->m_arPanels[i];
    }
    return NULL;
}

const CRuzaRibbonCustomizationData::CustomCategory* CRuzaRibbonCustomizationData::FindCustomCategory(int id) const {
    for (INT_PTR i = 0; i < m_arCustomCategories.GetSize(); ++i)
        if (m_arCustomCategories[i]->m_nID == id) return m_arCustomCategories[i];
    return NULL;
}

// Gives -1 both for a panel without a key and for one without a stored position.
int CRuzaRibbonCustomizationData::GetPanelOrder(const CRuzaRibbonPanel* panel) const {
    const int key = GetPanelKey(panel);
    if (key == -1) return -1;
    int position = -1;
    if (!m_mapPanelOrder.Lookup(key, position)) return -1;
    return position;
}

// Fills out with the panels sorted by stored position, and may rewrite m_mapPanelOrder on the way,
// so it isn't a plain query. A panel without a key gets no entry, reads back as -1 and therefore
// comes before those with positions from 0 up.
void CRuzaRibbonCustomizationData::GetPanelsInOrder(const CArray<CRuzaRibbonPanel*, CRuzaRibbonPanel*>& panels,
                                                    CArray<CRuzaRibbonPanel*, CRuzaRibbonPanel*>& out) {
    out.RemoveAll();
    if (panels.GetSize() == 0) return;
    BOOL missing = FALSE;
    for (INT_PTR i = 0; i < panels.GetSize() && !missing; ++i) missing = GetPanelOrder(panels[i]) < 0;
    if (missing) {
        // As asked: one panel without a stored position replaces the
        // stored order of all of them.
        int counter = 0;
        for (INT_PTR i = 0; i < panels.GetSize(); ++i) {
            const int key = GetPanelKey(panels[i]);
            if (key == -1) continue;
            if (IsPanelHidden(panels[i])) {
                // The high position puts hidden panels behind the visible ones without using up a
                // number. Visible A, hidden B and visible C get 0, 9999 and 1, so the result is A,
                // C, B.
                m_mapPanelOrder[key] = 9999;
            } else {
                m_mapPanelOrder[key] = counter++;
            }
        }
    }
    CArray<int, int> positions;
    for (INT_PTR i = 0; i < panels.GetSize(); ++i) {
        const int position = GetPanelOrder(panels[i]);
        INT_PTR at = out.GetSize();
        for (INT_PTR j = 0; j < out.GetSize(); ++j) {
            // The strict comparison keeps panels with equal positions, such as several hidden ones
            // at 9999, in the order they came in.
            if (positions[j] > position) {
                at = j;
                break;
            }
        }
        out.InsertAt(at, panels[i]);
        // Both arrays must receive their element at the same index, since positions[j] stands for
        // out[j] in the search above.
        positions.InsertAt(at, position);
    }
}

// ---------------------------------------------------------------- filling

void CRuzaRibbonCustomizationData::RemoveAll() {
    m_arHiddenCategories.RemoveAll();
    m_mapCategoryNames.RemoveAll();
    // The record owns these objects through plain pointers, and emptying the array would not free
    // them.
    for (INT_PTR i = 0; i < m_arCustomCategories.GetSize(); ++i) delete m_arCustomCategories[i];
    m_arCustomCategories.RemoveAll();
    m_arHiddenPanels.RemoveAll();
    m_mapPanelOrder.RemoveAll();
    m_mapPanelNames.RemoveAll();
    m_mapCustomPanels.RemoveAll();
}

// A list added to the record has to be covered here as well as in RemoveAll, Save and Load.
BOOL CRuzaRibbonCustomizationData::IsEmpty() const {
    return m_arHiddenCategories.GetSize() == 0 && m_mapCategoryNames.GetCount() == 0 &&
           m_arCustomCategories.GetSize() == 0 && m_arHiddenPanels.GetSize() == 0 && m_mapPanelOrder.GetCount() == 0 &&
           m_mapPanelNames.GetCount() == 0 && m_mapCustomPanels.GetCount() == 0;
}

// Old entries are removed first, so hiding the same ID twice still leaves one entry. The loop runs
// backwards because RemoveAt moves later elements down.
void CRuzaRibbonCustomizationData::HideCategory(int categoryID, BOOL hide) {
    for (INT_PTR i = m_arHiddenCategories.GetSize() - 1; i >= 0; --i)
        if (m_arHiddenCategories[i] == categoryID) m_arHiddenCategories.RemoveAt(i);
    if (hide) m_arHiddenCategories.Add(categoryID);
}

void CRuzaRibbonCustomizationData::SetCategoryName(int categoryID, LPCTSTR name) {
    // A NULL name is stored as an empty one. The entry still exists, so GetCategoryName reports
    // success with an empty text.
    m_mapCategoryNames[categoryID] = name != NULL ? name : _T("");
}

// The ID isn't checked for duplicates, and FindCustomCategory returns the first match. The array
// holds pointers, so the returned reference survives later additions and ends with RemoveAll.
CRuzaRibbonCustomizationData::CustomCategory& CRuzaRibbonCustomizationData::AddCustomCategory(int categoryID,
                                                                                             LPCTSTR name) {
    auto* category = new CustomCategory;
    category->m_nID = categoryID;
    category->m_strName = name != NULL ? name : _T("");
    m_arCustomCategories.Add(category);
    return *category;
}

// Works like HideCategory but expects a packed panel key, not a bare panel ID.
void CRuzaRibbonCustomizationData::HidePanel(int panelKey, BOOL hide) {
    for (INT_PTR i = m_arHiddenPanels.GetSize() - 1; i >= 0; --i)
        if (m_arHiddenPanels[i] == panelKey) m_arHiddenPanels.RemoveAt(i);
    if (hide) m_arHiddenPanels.Add(panelKey);
}

void CRuzaRibbonCustomizationData::AddCustomPanel(int panelKey, int panelID, LPCTSTR name) {
    CustomPanel panel;
    panel.m_nID = panelID;
    panel.m_strName = name != NULL ? name : _T("");
    // A second panel under the same key replaces the first.
    m_mapCustomPanels[panelKey] = panel;
}

// ---------------------------------------------------------------- stored form

BOOL CRuzaRibbonCustomizationData::Save(CArray<BYTE, BYTE>& bytes) const {
    bytes.RemoveAll();
    for (BYTE b : kRibbonCustomizationMagic) bytes.Add(b);
    RibbonCustomizationWriter out(bytes);
    // Each list is written as a count followed by its entries, and Load depends on this exact
    // order.
    out.Int((int)m_arHiddenCategories.GetSize());
    for (INT_PTR i = 0; i < m_arHiddenCategories.GetSize(); ++i) out.Int(m_arHiddenCategories[i]);
    auto& names = const_cast<CMap<int, int, CString, LPCTSTR>&>(m_mapCategoryNames);
    out.Int((int)names.GetCount());
    // The walk follows the map's internal order, so entries come out unsorted and Load must not
    // expect a sequence.
    for (POSITION pos = names.GetStartPosition(); pos != NULL;) {
        int key = 0;
        CString name;
        names.GetNextAssoc(pos, key, name);
        out.Int(key);
        out.Text(name);
    }
    out.Int((int)m_arCustomCategories.GetSize());
    for (INT_PTR c = 0; c < m_arCustomCategories.GetSize(); ++c) {
        const CustomCategory* category = m_arCustomCategories[c];
        out.Int(category->m_nID);
        out.Text(category->m_strName);
        // The panels are nested inside their category's entry, with a count of their own.
        out.Int((int)category->m_arPanels.GetSize());
        for (INT_PTR i = 0; i < category->m_arPanels.GetSize(); ++i) {
            out.Int(category->m_arPanels[i].m_nID);
            out.Text(category->m_arPanels[i].m_strName);
        }
    }
    out.Int((int)m_arHiddenPanels.GetSize());
    for (INT_PTR i = 0; i < m_arHiddenPanels.GetSize(); ++i) out.Int(m_arHiddenPanels[i]);
    auto& order = const_cast<CMap<int, int, int, int>&>(m_mapPanelOrder);
    out.Int((int)order.GetCount());
    for (POSITION pos = order.GetStartPosition(); pos != NULL;) {
        int key = 0;
        int position = 0;
        order.GetNextAssoc(pos, key, position);
        out.Int(key);
        out.Int(position);
    }
    auto& panelNames = const_cast<CMap<int, int, CString, LPCTSTR>&>(m_mapPanelNames);
    out.Int((int)panelNames.GetCount());
    for (POSITION pos = panelNames.GetStartPosition(); pos != NULL;) {
        int key = 0;
        CString name;
        panelNames.GetNextAssoc(pos, key, name);
        out.Int(key);
        out.Text(name);
    }
    auto& customPanels = const_cast<CMap<int, int, CustomPanel, const CustomPanel&>&>(m_mapCustomPanels);
    out.Int((int)customPanels.GetCount());
    for (POSITION pos = customPanels.GetStartPosition(); pos != NULL;) {
        int key = 0;
        CustomPanel panel;
        customPanels.GetNextAssoc(pos, key, panel);
        out.Int(key);
        // The panel's ID is stored beside the key because AddCustomPanel takes the two separately.
        out.Int(panel.m_nID);
        out.Text(panel.m_strName);
    }
    return TRUE;
}

// Returns FALSE and leaves the current record as it was if the block is cut short, has a bad count
// or length, or has bytes left over.
BOOL CRuzaRibbonCustomizationData::Load(const BYTE* data, size_t size) {
    if (data == NULL) return FALSE;
    RibbonCustomizationReader in(data, size);
    if (!in.Magic()) return FALSE;
    CRuzaRibbonCustomizationData loaded;
    int count = 0;
    if (!in.Count(count, 4)) return FALSE;
    for (int i = 0; i < count; ++i) {
        int id = 0;
        if (!in.Int(id)) return FALSE;
        loaded.m_arHiddenCategories.Add(id);
    }
    // The smallest entry is a 4-byte ID and the 4-byte length of an empty name.
    if (!in.Count(count, 8)) return FALSE;
    for (int i = 0; i < count; ++i) {
        int id = 0;
        CString name;
        if (!in.Int(id) || !in.Text(name)) return FALSE;
        loaded.m_mapCategoryNames[id] = name;
    }
    // Twelve bytes cover an ID, an empty name's length and a panel count of zero.
    if (!in.Count(count, 12)) return FALSE;
    for (int c = 0; c < count; ++c) {
        int id = 0;
        CString name;
        int panels = 0;
        if (!in.Int(id) || !in.Text(name) || !in.Count(panels, 8)) return FALSE;
        CustomCategory& category = loaded.AddCustomCategory(id, name);
        for (int i = 0; i < panels; ++i) {
            CustomPanel panel;
            if (!in.Int(panel.m_nID) || !in.Text(panel.m_strName)) return FALSE;
            category.m_arPanels.Add(panel);
        }
    }
    if (!in.Count(count, 4)) return FALSE;
    for (int i = 0; i < count; ++i) {
        int key = 0;
        if (!in.Int(key)) return FALSE;
        loaded.m_arHiddenPanels.Add(key);
    }
    if (!in.Count(count, 8)) return FALSE;
    for (int i = 0; i < count; ++i) {
        int key = 0;
        int position = 0;
        if (!in.Int(key) || !in.Int(position)) return FALSE;
        // If a key occurs twice in the block, the later value wins.
        loaded.m_mapPanelOrder[key] = position;
    }
    if (!in.Count(count, 8)) return FALSE;
    for (int i = 0; i < count; ++i) {
        int key = 0;
        CString name;
        if (!in.Int(key) || !in.Text(name)) return FALSE;
        loaded.m_mapPanelNames[key] = name;
    }
    // Here the twelve bytes are the key, the panel ID and an empty name's length.
    if (!in.Count(count, 12)) return FALSE;
    for (int i = 0; i < count; ++i) {
        int key = 0;
        CustomPanel panel;
        if (!in.Int(key) || !in.Int(panel.m_nID) || !in.Text(panel.m_strName)) return FALSE;
        loaded.m_mapCustomPanels[key] = panel;
    }
    if (!in.AtEnd()) return FALSE;
    // Every list read: the record takes them over.
    RemoveAll();
    m_arHiddenCategories.Copy(loaded.m_arHiddenCategories);
    m_arHiddenPanels.Copy(loaded.m_arHiddenPanels);
    // This copies pointers, not categories, so for a moment both records hold the same objects.
    m_arCustomCategories.Copy(loaded.m_arCustomCategories);
    // Emptying the array without deleting leaves this record as the only owner. Calling the
    // record's own RemoveAll here instead would free the categories just taken over.
    loaded.m_arCustomCategories.RemoveAll();
    RibbonCustomizationCopyMap(loaded.m_mapCategoryNames, m_mapCategoryNames);
    RibbonCustomizationCopyMap(loaded.m_mapPanelOrder, m_mapPanelOrder);
    RibbonCustomizationCopyMap(loaded.m_mapPanelNames, m_mapPanelNames);
    RibbonCustomizationCopyMap(loaded.m_mapCustomPanels, m_mapCustomPanels);
    return TRUE;
}
