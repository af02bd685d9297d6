// The standard dialogs' shared parts: the responder and in-memory templates.
#include "stddlg_internal.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// Lets a registered callback answer standard dialogs in place of a window, and offers helpers for
// dialog windows and for templates built in memory. Ask puts a request to the callback before a
// window exists, and Shown tells it about the window once there is one. Both take the callback and
// its data from a locked snapshot. TemplateBuilder writes the header first, then items through
// Add, and Get completes the block.
std::mutex g_responderLock;
TAVSTDDIALOGPROC g_responder = nullptr;
void* g_responderData = nullptr;

struct Responder {
    TAVSTDDIALOGPROC proc;
    void* data;
};

// The responder as it is now; it is called outside the lock.
Responder CurrentResponder() {
    // Copying both under one lock keeps a callback paired with its own data. As the lock is
    // released on return, the callback can itself call TavSetStdDialogResponder without
    // deadlocking.
    std::lock_guard<std::mutex> lock(g_responderLock);
    return Responder{g_responder, g_responderData};
}

}  // namespace

// A null proc removes the responder. Only the old callback is returned, not its data.
TAVSTDDIALOGPROC TavSetStdDialogResponder(TAVSTDDIALOGPROC proc, void* data) {
    std::lock_guard<std::mutex> lock(g_responderLock);
    TAVSTDDIALOGPROC old = g_responder;
    g_responder = proc;
    g_responderData = data;
    return old;
}

namespace tavdlg {

// TRUE means answer is filled in and no window is needed; FALSE means the caller has to show the
// dialog. With no responder, the display decides between the two.
BOOL Ask(TAVSTDDIALOG& request, TAVSTDANSWER& answer) {
    const auto [proc, data] = CurrentResponder();
    if (proc == nullptr) {
        if (TavIsDisplayAttached()) return FALSE;
        // Nobody could answer a window: the dialog ends as cancelled.
        std::fprintf(stderr, "Standard dialog without a display (answered IDCANCEL): %ls%s%ls\n",
                     request.caption.c_str(), request.text.empty() ? "" : ": ", request.text.c_str());
        answer = TAVSTDANSWER();
        answer.result = IDCANCEL;
        return TRUE;
    }
    // A null window marks this call as the question; Shown calls the same callback with a real
    // handle.
    request.hwndDialog = nullptr;
    return proc(&request, &answer, data) == TAVSD_ANSWERED;
}

void Shown(TAVSTDDIALOG& request, HWND hDlg) {
    const auto [proc, data] = CurrentResponder();
    if (proc == nullptr) return;
    request.hwndDialog = hDlg;
    TAVSTDANSWER ignored;
    proc(&request, &ignored, data);
}

std::wstring WindowText(HWND h) {
    if (h == nullptr) return std::wstring();
    int n = ::GetWindowTextLengthW(h);
    // One extra character makes room for the terminator, which the final resize drops: "Open"
    // needs 5, and 4 remain. The copied count is used because the reported length can be larger
    // than the text.
    std::wstring s((size_t)n + 1, L'\0');
    n = ::GetWindowTextW(h, s.data(), n + 1);
    s.resize((size_t)(n > 0 ? n : 0));
    return s;
}

void FocusControl(HWND hDlg, int controlId) {
    HWND target = ::GetDlgItem(hDlg, controlId);
    // The dialog itself may still be hidden (WM_INITDIALOG): the control's own style counts.
    if (target == nullptr || !::IsWindowEnabled(target) || !(::GetWindowLongW(target, GWL_STYLE) & WS_VISIBLE)) return;
    ::SendMessageW(hDlg, WM_NEXTDLGCTL, (WPARAM)target, TRUE);
}

HWND OwnerTop(HWND hWnd) {
    if (hWnd == nullptr || !::IsWindow(hWnd)) return nullptr;
    HWND root = ::GetAncestor(hWnd, GA_ROOT);
    return root != nullptr ? root : hWnd;
}

// ---------------------------------------------------------------- templates
TemplateBuilder::TemplateBuilder(DWORD style, DWORD exStyle, short cx, short cy, const std::wstring& title) {
    // DS_SETFONT announces the point size and face name written at the end of the header.
    Dword(style | DS_SETFONT);
    Dword(exStyle);
    Word(0);  // item count, set by Get
    Word(0);
    Word(0);
    Word((WORD)cx);
    Word((WORD)cy);
    Word(0);  // no menu
    Word(0);  // the dialog class
    String(title);
    Word(8);
    String(L"MS Shell Dlg");
}

// Strings end with a zero word, so an empty one is just that word.
void TemplateBuilder::String(const std::wstring& s) {
    for (wchar_t c : s) Word((WORD)c);
    Word(0);
}

void TemplateBuilder::Add(LPCWSTR cls, const std::wstring& text, WORD id, DWORD style, short x, short y, short cx,
                          short cy, DWORD exStyle) {
    // Item records in a dialog template must start on a DWORD boundary, and the strings before
    // them can end anywhere.
    Align();
    Dword(style | WS_CHILD);
    Dword(exStyle);
    Word((WORD)x);
    Word((WORD)y);
    Word((WORD)cx);
    Word((WORD)cy);
    Word(id);
    String(cls);
    String(text);
    Word(0);  // no creation data
    ++m_count;
}

LPCDLGTEMPLATE TemplateBuilder::Get() {
    // The two style DWORDs fill words 0 to 3, so the item count is word 4.
    m_words[4] = m_count;
    // Rounds up to whole pairs of words and adds a spare: 33 words give 17 + 1 = 18 elements. The
    // returned pointer refers to this block, so another Get invalidates it.
    m_block.assign((m_words.size() + 1) / 2 + 1, 0);
    std::memcpy(m_block.data(), m_words.data(), m_words.size() * sizeof(WORD));
    return (LPCDLGTEMPLATE)m_block.data();
}

}  // namespace tavdlg
