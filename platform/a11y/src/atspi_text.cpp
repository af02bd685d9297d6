// What a reader reads and edits: the text of static texts, edits and
// cells, an edit's text written, and tables (the grid's rows and cells, a
// list view's items) read as rows and columns with their selection.
#include "platform/a11y/src/atspi_internal.h"

#include <algorithm>
#include <cstring>

namespace tatspi {

namespace {

// ---------------------------------------------------------------- asking the object
BSTR NewBstr(const gchar* utf8) {
    // Null is treated as an empty string. The converter does not validate its input, so the text
    // must be well-formed UTF-8. The copy into wstring takes one wchar_t per code point, and the
    // caller frees the result with SysFreeString.
    glong n = 0;
    gunichar* wide = g_utf8_to_ucs4_fast(utf8 != nullptr ? utf8 : "", -1, &n);
    std::wstring text(wide, wide + n);
    g_free(wide);
    return SysAllocStringLen(text.c_str(), (UINT)text.size());
}

LONG StateNumber(Node* node) {
    AccRef ref;
    if (!AccOf(node, ref)) return 0;
    VARIANT v;
    VariantInit(&v);
    // Stays 0 when there is no answer, so a node that cannot be reached reads as neither selected
    // nor read-only nor multi-selectable.
    LONG state = 0;
    if (SUCCEEDED(ref.acc->get_accState(ref.id, &v)) && v.vt == VT_I4) state = v.lVal;
    VariantClear(&v);
    return state;
}

// ---------------------------------------------------------------- text
// The text a node shows: a static text its name; an edit or a cell its value.
std::string TextOf(Node* node) {
    // A list item is read by its name as well, since it acts as a cell of its list. The offsets
    // that TextGetText and its neighbours take count characters of this string.
    const LONG role = RoleNumber(node);
    return role == ROLE_SYSTEM_STATICTEXT || role == ROLE_SYSTEM_LISTITEM ? NameOf(node) : ValueOf(node);
}

// The text as characters, for offsets.
std::u32string Characters(const std::string& utf8) {
    // One element stands for one code point, so an ATK offset is an index: "é" is two bytes in
    // UTF-8 but one position here.
    glong n = 0;
    gunichar* wide = g_utf8_to_ucs4_fast(utf8.c_str(), -1, &n);
    std::u32string out(wide, wide + n);
    g_free(wide);
    return out;
}

gchar* Slice(const std::u32string& chars, gint start, gint end) {
    const gint n = (gint)chars.size();
    // A negative or too large end means the end of the text. The start is clamped after it and so
    // cannot pass it: in "hello", 3 and -1 give "lo", while 4 and 2 give an empty string. The
    // caller frees the result.
    if (end < 0 || end > n) end = n;
    start = std::clamp(start, 0, end);
    return g_ucs4_to_utf8((const gunichar*)chars.data() + start, end - start, nullptr, nullptr, nullptr);
}

// An edit window's selection, in characters (a window's text and its
// positions count the same characters).
bool EditSelection(Node* node, gint* start, gint* end) {
    // Only live edit windows have a selection here. On false the outputs are left as they were, so
    // callers set them to 0 first.
    if (node->kind != Kind::Window || !IsWindow(node->hwnd) || RoleNumber(node) != ROLE_SYSTEM_TEXT) return false;
    // `to` is the position after the last selected character; with a bare caret both are equal.
    DWORD from = 0, to = 0;
    SendMessageW(node->hwnd, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
    *start = (gint)from;
    *end = (gint)to;
    return true;
}

gchar* TextGetText(AtkText* text, gint start, gint end) {
    Node* node = NodeOf(text);
    if (node == nullptr) return g_strdup("");
    return Slice(Characters(TextOf(node)), start, end);
}

gint TextGetCharacterCount(AtkText* text) {
    Node* node = NodeOf(text);
    // Counts characters and not bytes, in step with the offsets of the other text methods.
    return node == nullptr ? 0 : (gint)g_utf8_strlen(TextOf(node).c_str(), -1);
}

gunichar TextGetCharacterAtOffset(AtkText* text, gint offset) {
    Node* node = NodeOf(text);
    if (node == nullptr) return 0;
    const std::u32string chars = Characters(TextOf(node));
    return offset >= 0 && (size_t)offset < chars.size() ? (gunichar)chars[(size_t)offset] : 0;
}

gint TextGetCaretOffset(AtkText* text) {
    Node* node = NodeOf(text);
    gint start = 0, end = 0;
    // The caret is reported at the end of a selection, and as 0 for a node that is not an edit
    // window.
    return node != nullptr && EditSelection(node, &start, &end) ? end : 0;
}

gboolean TextSetCaretOffset(AtkText* text, gint offset) {
    Node* node = NodeOf(text);
    gint start = 0, end = 0;
    if (node == nullptr || !EditSelection(node, &start, &end)) return FALSE;
    // Equal ends collapse any selection into a caret at that place.
    SendMessageW(node->hwnd, EM_SETSEL, (WPARAM)offset, (LPARAM)offset);
    return TRUE;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; }

// The piece of the text around an offset: a character, a word (with the
// blanks after it) or a line (with its line end).
gchar* TextGetStringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
    *start = *end = 0;
    Node* node = NodeOf(text);
    if (node == nullptr) return g_strdup("");
    const std::u32string chars = Characters(TextOf(node));
    const gint n = (gint)chars.size();
    // An offset of n, just after the last character, is allowed because a caret can stand there.
    offset = std::clamp(offset, 0, n);
    gint from = offset, to = offset;
    switch (granularity) {
    case ATK_TEXT_GRANULARITY_CHAR:
        // At the end of the text this gives an empty piece instead of reading past it.
        to = std::min(offset + 1, n);
        break;
    // In "one two  three", offset 5 widens to 4 and 7, and the blanks then carry the end to 9,
    // giving "two  ". A line feed is not taken with the blanks, so a word does not run over into
    // the next line.
    case ATK_TEXT_GRANULARITY_WORD:
        while (from > 0 && !IsSpace(chars[(size_t)from - 1])) --from;
        while (to < n && !IsSpace(chars[(size_t)to])) ++to;
        while (to < n && IsSpace(chars[(size_t)to]) && chars[(size_t)to] != U'\n') ++to;
        break;
    // In "ab\ncd", offset 1 gives 0 to 3, the line feed included. An offset on the line feed gives
    // the same line.
    default:  // sentences, lines and paragraphs: the line
        while (from > 0 && chars[(size_t)from - 1] != U'\n') --from;
        while (to < n && chars[(size_t)to] != U'\n') ++to;
        if (to < n) ++to;
        break;
    }
    *start = from;
    *end = to;
    return Slice(chars, from, to);
}

gint TextGetNSelections(AtkText* text) {
    Node* node = NodeOf(text);
    gint start = 0, end = 0;
    // A bare caret, with start equal to end, is not a selection.
    return node != nullptr && EditSelection(node, &start, &end) && start != end ? 1 : 0;
}

gchar* TextGetSelection(AtkText* text, gint i, gint* start, gint* end) {
    *start = *end = 0;
    Node* node = NodeOf(text);
    // An edit has one selection at most, so only index 0 is accepted.
    if (node == nullptr || i != 0 || !EditSelection(node, start, end) || *start == *end) return nullptr;
    return Slice(Characters(TextOf(node)), *start, *end);
}

// ---------------------------------------------------------------- editable text
// Writes the whole text of an edit through its object.
bool PutText(Node* node, const std::u32string& chars) {
    // put_accValue replaces the whole value, which is why inserting and deleting read the full
    // text, change it and write all of it back.
    AccRef ref;
    if (!AccOf(node, ref)) return false;
    gchar* utf8 = g_ucs4_to_utf8((const gunichar*)chars.data(), (glong)chars.size(), nullptr, nullptr, nullptr);
    BSTR value = NewBstr(utf8);
    g_free(utf8);
    const HRESULT hr = ref.acc->put_accValue(ref.id, value);
    SysFreeString(value);
    return SUCCEEDED(hr);
}

void EditSetTextContents(AtkEditableText* text, const gchar* string) {
    Node* node = NodeOf(text);
    // A null string empties the edit.
    if (node != nullptr) PutText(node, Characters(string != nullptr ? string : ""));
}

void EditInsertText(AtkEditableText* text, const gchar* string, gint length, gint* position) {
    Node* node = NodeOf(text);
    if (node == nullptr || string == nullptr || position == nullptr) return;
    std::u32string chars = Characters(TextOf(node));
    // The length counts bytes, not characters, and a negative one means the string is
    // zero-terminated.
    const std::u32string added = Characters(length < 0 ? std::string(string) : std::string(string, (size_t)length));
    const size_t at = (size_t)std::clamp(*position, 0, (gint)chars.size());
    chars.insert(at, added);
    // The position moves past the new text only when the write succeeded: "XY" put at 1 in "abc"
    // makes "aXYbc" and position 3.
    if (PutText(node, chars)) *position = (gint)(at + added.size());
}

void EditDeleteText(AtkEditableText* text, gint start, gint end) {
    Node* node = NodeOf(text);
    if (node == nullptr) return;
    std::u32string chars = Characters(TextOf(node));
    const gint n = (gint)chars.size();
    // The ends are settled in the same order as in Slice, so the length erased cannot be negative.
    // Deleting 1 to 3 from "hello" leaves "hlo".
    if (end < 0 || end > n) end = n;
    start = std::clamp(start, 0, end);
    chars.erase((size_t)start, (size_t)(end - start));
    PutText(node, chars);
}

// ---------------------------------------------------------------- tables
bool IsRow(Node* node) {
    const LONG role = RoleNumber(node);
    return role == ROLE_SYSTEM_ROW || role == ROLE_SYSTEM_LISTITEM;
}

std::vector<Node*> RowsOf(Node* table) {
    // A row's number is its place in this list. Child windows and items of other roles are left
    // out, so it can differ from the child index that the selection methods use.
    std::vector<Node*> rows;
    for (Node* c : ChildrenOf(table))
        if (c->kind == Kind::Item && IsRow(c)) rows.push_back(c);
    return rows;
}

// A grid row's cells; a list item is its own only cell.
std::vector<Node*> CellsOf(Node* row) {
    std::vector<Node*> cells;
    // Whatever is not a ROW counts as its own cell, which lets the table methods treat lists and
    // grids alike.
    if (RoleNumber(row) != ROLE_SYSTEM_ROW) {
        cells.push_back(row);
        return cells;
    }
    for (Node* c : ChildrenOf(row))
        if (RoleNumber(c) == ROLE_SYSTEM_CELL) cells.push_back(c);
    return cells;
}

// The columns a table's window names (a list view's headers, the grid's
// columns).
std::vector<std::string> ColumnNames(Node* table) {
    std::vector<std::string> names;
    HWND hwnd = WindowOf(table);
    // Columns are asked from 0 up until one has no name; the limit of 256 ends the loop even if
    // names keep coming.
    for (int column = 0; hwnd != nullptr && column < 256; ++column) {
        BSTR name = TavAccessibleColumnName(hwnd, column);
        if (name == nullptr) break;
        names.push_back(Utf8(name));
        SysFreeString(name);
    }
    return names;
}

gint ColumnCount(Node* table) {
    const std::vector<Node*> rows = RowsOf(table);
    // The first row stands for all of them. The larger of cells and names counts: a list view with
    // three headers has one cell per row and still reports 3 columns, and a table without names
    // goes by its cells.
    const gint cells = rows.empty() ? 0 : (gint)CellsOf(rows.front()).size();
    return std::max(cells, (gint)ColumnNames(table).size());
}

// The cell at a row and column; a list item is the cell of its first
// column (its other columns are its description).
Node* CellAt(Node* table, gint row, gint column) {
    const std::vector<Node*> rows = RowsOf(table);
    if (row < 0 || (size_t)row >= rows.size() || column < 0) return nullptr;
    const std::vector<Node*> cells = CellsOf(rows[(size_t)row]);
    // A row can have fewer cells than ColumnCount reports. For a list item with three named
    // columns, columns 1 and 2 give null.
    return (size_t)column < cells.size() ? cells[(size_t)column] : nullptr;
}

AtkObject* TableRefAt(AtkTable* table, gint row, gint column) {
    Node* node = NodeOf(table);
    Node* cell = node != nullptr ? CellAt(node, row, column) : nullptr;
    // The caller gets a reference of its own.
    return cell != nullptr && cell->obj != nullptr ? (AtkObject*)g_object_ref(cell->obj) : nullptr;
}

gint TableGetNRows(AtkTable* table) {
    Node* node = NodeOf(table);
    return node == nullptr ? 0 : (gint)RowsOf(node).size();
}

gint TableGetNColumns(AtkTable* table) {
    Node* node = NodeOf(table);
    return node == nullptr ? 0 : ColumnCount(node);
}

gint TableGetIndexAt(AtkTable* table, gint row, gint column) {
    Node* node = NodeOf(table);
    const gint columns = node != nullptr ? ColumnCount(node) : 0;
    // Cells are numbered row by row, and the two methods below undo this: with 3 columns, row 2
    // and column 1 give 7, and 7 gives back 7 / 3 = 2 and 7 % 3 = 1.
    return columns > 0 ? row * columns + column : -1;
}

gint TableGetRowAtIndex(AtkTable* table, gint index) {
    Node* node = NodeOf(table);
    const gint columns = node != nullptr ? ColumnCount(node) : 0;
    // Having no columns is ruled out before the division.
    return columns > 0 && index >= 0 ? index / columns : -1;
}

gint TableGetColumnAtIndex(AtkTable* table, gint index) {
    Node* node = NodeOf(table);
    const gint columns = node != nullptr ? ColumnCount(node) : 0;
    return columns > 0 && index >= 0 ? index % columns : -1;
}

const gchar* TableGetColumnDescription(AtkTable* table, gint column) {
    Node* node = NodeOf(table);
    if (node == nullptr) return nullptr;
    const std::vector<std::string> names = ColumnNames(node);
    if (column < 0 || (size_t)column >= names.size()) return nullptr;
    // Kept until the next question, as the reader copies it at once.
    static std::string s_name;
    s_name = names[(size_t)column];
    return s_name.c_str();
}

bool Selected(Node* node) { return (StateNumber(node) & STATE_SYSTEM_SELECTED) != 0; }

gboolean TableIsRowSelected(AtkTable* table, gint row) {
    Node* node = NodeOf(table);
    if (node == nullptr) return FALSE;
    const std::vector<Node*> rows = RowsOf(node);
    return row >= 0 && (size_t)row < rows.size() && Selected(rows[(size_t)row]) ? TRUE : FALSE;
}

gint TableGetSelectedRows(AtkTable* table, gint** selected) {
    *selected = nullptr;
    Node* node = NodeOf(table);
    if (node == nullptr) return 0;
    const std::vector<Node*> rows = RowsOf(node);
    std::vector<gint> out;
    for (size_t i = 0; i < rows.size(); ++i)
        if (Selected(rows[i])) out.push_back((gint)i);
    // With nothing selected, no array is made and the output stays null.
    if (out.empty()) return 0;
    *selected = g_new(gint, out.size());
    // The array comes from g_new and is the caller's to free with g_free.
    std::copy(out.begin(), out.end(), *selected);
    return (gint)out.size();
}

// Asks the parent's object to select (or focus) one of its children.
gboolean SelectChild(Node* child, long flags) {
    // Windows are refused, as only items have a child id by which the parent can select them.
    if (child == nullptr || child->kind != Kind::Item || child->parent == nullptr) return FALSE;
    AccRef ref;
    // The child's id means something only to a parent that is a full object. The request goes to
    // the parent even when the child has an object of its own.
    if (!AccOf(child->parent, ref) || ref.id.lVal != CHILDID_SELF) return FALSE;
    ref.id.lVal = child->childId;
    return SUCCEEDED(ref.acc->accSelect(flags, ref.id)) ? TRUE : FALSE;
}

gboolean TableAddRowSelection(AtkTable* table, gint row) {
    Node* node = NodeOf(table);
    if (node == nullptr) return FALSE;
    const std::vector<Node*> rows = RowsOf(node);
    if (row < 0 || (size_t)row >= rows.size()) return FALSE;
    // TAKESELECTION makes this row the only selected one, so rows selected before lose their
    // selection.
    return SelectChild(rows[(size_t)row], SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION);
}

// ---------------------------------------------------------------- selection
Node* ChildAt(AtkSelection* selection, gint i) {
    Node* node = NodeOf(selection);
    if (node == nullptr || i < 0) return nullptr;
    // Here the index runs over all children, windows included.
    const std::vector<Node*>& children = ChildrenOf(node);
    return (size_t)i < children.size() ? children[(size_t)i] : nullptr;
}

std::vector<Node*> SelectedChildren(Node* node) {
    std::vector<Node*> out;
    for (Node* c : ChildrenOf(node))
        if (c->kind == Kind::Item && Selected(c)) out.push_back(c);
    return out;
}

gboolean SelAddSelection(AtkSelection* selection, gint i) {
    Node* child = ChildAt(selection, i);
    if (child == nullptr) return FALSE;
    // Adding to a selection makes sense only where several items may be selected; elsewhere the
    // child takes the selection over, and the focus with it.
    const bool multiple = (StateNumber(child->parent) & STATE_SYSTEM_MULTISELECTABLE) != 0;
    return SelectChild(child, multiple ? SELFLAG_ADDSELECTION : (SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION));
}

gboolean SelRemoveSelection(AtkSelection* selection, gint i) {
    Node* node = NodeOf(selection);
    if (node == nullptr) return FALSE;
    // Here `i` counts the selected children, not all of them: with children 2 and 5 selected, 1
    // means child 5.
    const std::vector<Node*> selected = SelectedChildren(node);
    if (i < 0 || (size_t)i >= selected.size()) return FALSE;
    return SelectChild(selected[(size_t)i], SELFLAG_REMOVESELECTION);
}

gboolean SelIsChildSelected(AtkSelection* selection, gint i) {
    Node* child = ChildAt(selection, i);
    return child != nullptr && child->kind == Kind::Item && Selected(child) ? TRUE : FALSE;
}

gint SelGetSelectionCount(AtkSelection* selection) {
    Node* node = NodeOf(selection);
    return node == nullptr ? 0 : (gint)SelectedChildren(node).size();
}

AtkObject* SelRefSelection(AtkSelection* selection, gint i) {
    Node* node = NodeOf(selection);
    if (node == nullptr) return nullptr;
    const std::vector<Node*> selected = SelectedChildren(node);
    if (i < 0 || (size_t)i >= selected.size() || selected[(size_t)i]->obj == nullptr) return nullptr;
    return (AtkObject*)g_object_ref(selected[(size_t)i]->obj);
}

gboolean SelClearSelection(AtkSelection* selection) {
    Node* node = NodeOf(selection);
    if (node == nullptr) return FALSE;
    // A failure does not stop the loop, so the remaining children are still deselected. The loop
    // runs over a list gathered beforehand, which the changes do not disturb. With nothing
    // selected the answer is TRUE.
    gboolean all = TRUE;
    for (Node* c : SelectedChildren(node))
        if (!SelectChild(c, SELFLAG_REMOVESELECTION)) all = FALSE;
    return all;
}

// ---------------------------------------------------------------- table cells
// A cell's row and table: a grid cell's row and the row's table, or a list
// item and its list.
bool CellPlace(Node* cell, Node** row, Node** table) {
    if (cell->parent == nullptr) return false;
    if (RoleNumber(cell) == ROLE_SYSTEM_LISTITEM) {
        *row = cell;
        *table = cell->parent;
    } else {
        *row = cell->parent;
        *table = cell->parent->parent;
    }
    // A grid row without a parent gives no table. Both outputs have been written by then, so
    // callers must go by the result.
    return *table != nullptr;
}

gboolean CellGetPosition(AtkTableCell* cell, gint* row, gint* column) {
    *row = *column = -1;
    Node* node = NodeOf(cell);
    Node *rowNode = nullptr, *table = nullptr;
    if (node == nullptr || !CellPlace(node, &rowNode, &table)) return FALSE;
    // The position is found by searching the table's current rows and the row's cells. For a list
    // item the row is the node itself, which makes the column 0.
    const std::vector<Node*> rows = RowsOf(table);
    const std::vector<Node*> cells = CellsOf(rowNode);
    auto r = std::find(rows.begin(), rows.end(), rowNode);
    auto c = std::find(cells.begin(), cells.end(), node);
    // A cell its row does not list, or a row its table does not list, has no position, and the
    // outputs keep their -1.
    if (r == rows.end() || c == cells.end()) return FALSE;
    *row = (gint)(r - rows.begin());
    *column = (gint)(c - cells.begin());
    return TRUE;
}

// Cells are never merged here, so one function answers for both row and column spans.
gint CellSpan(AtkTableCell*) { return 1; }

gboolean CellGetRowColumnSpan(AtkTableCell* cell, gint* row, gint* column, gint* rowSpan, gint* columnSpan) {
    *rowSpan = *columnSpan = 1;
    return CellGetPosition(cell, row, column);
}

// An empty array, not null, tells that there are no header cells; column names are given by
// TableGetColumnDescription instead.
GPtrArray* CellNoHeaders(AtkTableCell*) { return g_ptr_array_new_with_free_func(g_object_unref); }

AtkObject* CellGetTable(AtkTableCell* cell) {
    Node* node = NodeOf(cell);
    Node *row = nullptr, *table = nullptr;
    if (node == nullptr || !CellPlace(node, &row, &table) || table->obj == nullptr) return nullptr;
    // As in TableRefAt, the caller must unref the result.
    return (AtkObject*)g_object_ref(table->obj);
}

}  // namespace

bool HasText(Node*, LONG role) {
    // Goes together with TextOf, which reads the name for static texts and list items and the
    // value for the other two roles; a role added here must suit that choice.
    return role == ROLE_SYSTEM_STATICTEXT || role == ROLE_SYSTEM_TEXT || role == ROLE_SYSTEM_CELL ||
           role == ROLE_SYSTEM_LISTITEM;
}

bool HasEditableText(Node* node, LONG role) {
    // MakeObject asks this once, so an edit that turns read-only later keeps the editable
    // interface.
    return node->kind == Kind::Window && role == ROLE_SYSTEM_TEXT && !(StateNumber(node) & STATE_SYSTEM_READONLY);
}

bool IsTable(Node* node, LONG role) {
    if (role == ROLE_SYSTEM_TABLE) return true;
    if (role != ROLE_SYSTEM_LIST || node->kind != Kind::Window) return false;
    // A list of items (a list box's or a list view's), not a header's.
    wchar_t cls[64] = {0};
    // If the class name cannot be read, the buffer stays empty and neither comparison matches. The
    // comparison is exact, upper and lower case included.
    GetClassNameW(node->hwnd, cls, 64);
    return wcscmp(cls, L"SysListView32") == 0 || wcscmp(cls, L"ListBox") == 0;
}

bool IsTableCell(Node* node, LONG role) {
    // The shape demanded here is the one CellPlace walks: a list item right under its list, or a
    // cell right under its row.
    if (node->kind != Kind::Item || node->parent == nullptr) return false;
    if (role == ROLE_SYSTEM_LISTITEM) return RoleNumber(node->parent) == ROLE_SYSTEM_LIST;
    return role == ROLE_SYSTEM_CELL && RoleNumber(node->parent) == ROLE_SYSTEM_ROW;
}

void TextInit(gpointer iface, gpointer) {
    auto* t = (AtkTextIface*)iface;
    t->get_text = TextGetText;
    t->get_character_count = TextGetCharacterCount;
    t->get_character_at_offset = TextGetCharacterAtOffset;
    t->get_caret_offset = TextGetCaretOffset;
    t->set_caret_offset = TextSetCaretOffset;
    t->get_string_at_offset = TextGetStringAtOffset;
    t->get_n_selections = TextGetNSelections;
    t->get_selection = TextGetSelection;
}

// The three methods all end in PutText, so each edit writes the whole text anew.
void EditableTextInit(gpointer iface, gpointer) {
    auto* e = (AtkEditableTextIface*)iface;
    e->set_text_contents = EditSetTextContents;
    e->insert_text = EditInsertText;
    e->delete_text = EditDeleteText;
}

void TableInit(gpointer iface, gpointer) {
    auto* t = (AtkTableIface*)iface;
    t->ref_at = TableRefAt;
    t->get_n_rows = TableGetNRows;
    t->get_n_columns = TableGetNColumns;
    t->get_index_at = TableGetIndexAt;
    t->get_row_at_index = TableGetRowAtIndex;
    t->get_column_at_index = TableGetColumnAtIndex;
    t->get_column_description = TableGetColumnDescription;
    t->is_row_selected = TableIsRowSelected;
    t->get_selected_rows = TableGetSelectedRows;
    t->add_row_selection = TableAddRowSelection;
}

void TableCellInit(gpointer iface, gpointer) {
    auto* c = (AtkTableCellIface*)iface;
    c->get_position = CellGetPosition;
    c->get_row_column_span = CellGetRowColumnSpan;
    // Both span slots have the same signature, which lets one function fill them.
    c->get_column_span = CellSpan;
    c->get_row_span = CellSpan;
    c->get_column_header_cells = CellNoHeaders;
    c->get_row_header_cells = CellNoHeaders;
    c->get_table = CellGetTable;
}

// The index means different things among these methods: add_selection and is_child_selected take a
// child's index, while remove_selection and ref_selection count among the selected children only.
void SelectionInit(gpointer iface, gpointer) {
    auto* s = (AtkSelectionIface*)iface;
    s->add_selection = SelAddSelection;
    s->remove_selection = SelRemoveSelection;
    s->is_child_selected = SelIsChildSelected;
    s->get_selection_count = SelGetSelectionCount;
    s->ref_selection = SelRefSelection;
    s->clear_selection = SelClearSelection;
}

}  // namespace tatspi
