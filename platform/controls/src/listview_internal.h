// Shared by the parts of the "SysListView32" window class: its state and
// the operations the message handlers call.
#pragma once

#include "controls/controls.h"
#include "controls/listview.h"
#include "controls_internal.h"
#include "controls/typeahead.h"
#include "controls/wheel.h"

#include <string>
#include <vector>

namespace tavlv {

struct Cell {
    std::wstring text;
    bool callback = false;  // LPSTR_TEXTCALLBACK: the parent gives the text
    int image = I_IMAGENONE;
};

struct Item {
    std::vector<Cell> cells{1};  // cells[0] is the item's label, then the sub-items
    UINT state = 0;
    LPARAM lParam = 0;
    int indent = 0;
};

struct Column {
    int fmt = LVCFMT_LEFT;
    int subItem = 0;
    int image = -1;
    std::wstring text;
};

struct State {
    HWND self = nullptr;
    HWND header = nullptr;
    std::vector<Item> items;
    int ownerCount = 0;             // LVS_OWNERDATA: the parent keeps the items
    std::vector<UINT> ownerStates;  // LVS_OWNERDATA: selection and focus by index
    std::vector<Column> cols;
    int listColumnWidth = 0;        // LVS_LIST: width of its columns (0: automatic)
    HIMAGELIST imlNormal = nullptr, imlSmall = nullptr, imlState = nullptr;
    HFONT font = nullptr;
    int fontHeight = 0;  // of `font`, measured when first needed
    bool updatingBars = false;
    COLORREF bk, text, textBk;
    DWORD exStyle = 0;
    UINT callbackMask = 0;
    int focus = -1;   // focused item
    int anchor = -1;  // selection mark: where Shift ranges start
    int top = 0;      // first row shown
    int scrollX = 0;  // pixels scrolled to the left
    bool hasFocus = false;
    int hot = -1;
    // Label editing.
    HWND edit = nullptr;
    int editItem = -1;
    bool ending = false;
    int editPending = -1;  // item whose label a slow second click will edit
    // Mouse.
    bool tracking = false;  // left button went down, capture held
    int downItem = -1;
    int downSub = 0;
    POINT downPt{};
    bool editOnUp = false;  // the press was on the label of the one selected, focused item
    tavctl::TypeAhead typeAhead;
    tavctl::WheelScroll wheel;
};

State* Get(HWND h);
using tavctl::Notify;
using tavctl::Sent;
using tavctl::PointOf;

// Items.
int Count(const State& st);
UINT ItemState(State& st, int i, UINT mask);
std::wstring ItemText(State& st, int i, int sub);
int ItemImage(State& st, int i, int sub);
LPARAM ItemParam(const State& st, int i);
// Changes states with LVN_ITEMCHANGING/LVN_ITEMCHANGED; i = -1 for every item.
// FALSE when the parent refused (or the item does not exist).
BOOL SetState(HWND h, int i, UINT state, UINT mask);
void SelectOnly(HWND h, int i);  // deselects all others, selects and focuses i

// Geometry.
int RowHeight(State& st);
int HeaderHeight(State& st);
int CountPerPage(State& st);
// Scrolling lines: rows of the report view, rows of cells of the icon views
// (a list scrolls sideways only and has none).
int LineHeight(State& st);
int Lines(State& st);
int VisibleLines(State& st);
int MaxTop(State& st);
int FirstVisible(State& st);  // first item of the page
bool IsReport(HWND h);
int ColumnCount(const State& st);
bool ColumnSpan(State& st, int col, int* left, int* right);  // client x of a column
int TotalWidth(State& st);
bool GetItemRect(State& st, int i, int code, RECT* rc);
bool GetSubItemRect(State& st, int i, int sub, int code, RECT* rc);
int HitTest(State& st, LVHITTESTINFO* ht, bool subItems);
void Layout(HWND h);
void UpdateScrollBars(HWND h);
void ScrollTo(HWND h, int top, int x);
BOOL EnsureVisible(HWND h, int i, BOOL partial);
void InvalidateItem(HWND h, int i);
HFONT FontOf(const State& st);
int StringWidth(State& st, const std::wstring& s);

// Painting and input.
void Paint(HWND h, HDC dc, const RECT* clip);
void OnButtonDown(HWND h, bool right, POINT pt, UINT keys);
void OnMouseMove(HWND h, POINT pt);
void OnLButtonUp(HWND h, POINT pt);
void OnLButtonDblClk(HWND h, POINT pt);
bool OnRButtonUp(HWND h, POINT pt);  // false: not handled, the context menu request goes on
void OnCaptureChanged(HWND h, HWND gainer);
bool OnTimer(HWND h, UINT_PTR id);  // false: not the list's timer
LRESULT OnKeyDown(HWND h, WPARAM w, LPARAM l);
void OnChar(HWND h, WPARAM w);
HWND EditLabel(HWND h, int i);
void EndEdit(HWND h, bool commit);

}  // namespace tavlv
