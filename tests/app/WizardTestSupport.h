// What the wizard's window tests share: a responder that answers the
// standard dialogs and message boxes as a person would, a watcher that reads
// and closes the completion message, damaged test files, and the rows of the
// repair grid.
#pragma once

#include "afx/afx.h"
#include "app/ProgressItem.h"
#include "app/QuillonView.h"
#include "app/RuzaGridURLItemEx.h"
#include "bench/pdf/PdfGenerator.h"
#include "controls/controls.h"
#include "controls/stddlg.h"
#include "ole/imagecomponent.h"
#include "tests/app/AppTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace apptest {

// Answers every standard dialog; records what was asked.
struct Responder {
    std::vector<TAVSTDDIALOG> asked;
    // Files for the next file dialog (empty: Cancel).
    std::vector<std::wstring> files;
    // The folder for the next folder dialog (empty: Cancel).
    std::wstring folder;
    // The button a message box gets, by its text; IDOK (or IDYES) otherwise.
    std::function<int(const std::wstring&)> box;

    static int Proc(const TAVSTDDIALOG* rq, TAVSTDANSWER* a, void* data) {
        auto* self = static_cast<Responder*>(data);
        if (rq->hwndDialog != nullptr) return TAVSD_SHOW;
        self->asked.push_back(*rq);
        switch (rq->kind) {
        case TAVSD_FILEOPEN:
            a->result = self->files.empty() ? IDCANCEL : IDOK;
            a->files = self->files;
            break;
        case TAVSD_FOLDER:
            a->result = self->folder.empty() ? IDCANCEL : IDOK;
            a->folder = self->folder;
            break;
        case TAVSD_MESSAGEBOX: {
            int button = self->box ? self->box(rq->text) : 0;
            if (button == 0) button = (rq->flags & 0xF) == MB_YESNO ? IDYES : IDOK;
            a->result = button;
            break;
        }
        default:
            return TAVSD_SHOW;
        }
        return TAVSD_ANSWERED;
    }
    std::vector<std::wstring> Boxes() const {
        std::vector<std::wstring> texts;
        for (const auto& rq : asked)
            if (rq.kind == TAVSD_MESSAGEBOX) texts.push_back(rq.text);
        return texts;
    }
    int Count(TavStdDialogKind kind) const {
        int n = 0;
        for (const auto& rq : asked) n += rq.kind == kind;
        return n;
    }
};

// Installs the responder for a scope.
class ResponderScope {
public:
    explicit ResponderScope(Responder& r) { TavSetStdDialogResponder(&Responder::Proc, &r); }
    ~ResponderScope() { TavSetStdDialogResponder(nullptr, nullptr); }
    ResponderScope(const ResponderScope&) = delete;
    ResponderScope& operator=(const ResponderScope&) = delete;
};

// Reads the completion message's folder link and closes it with OK.
class CompletionWatcher {
public:
    CompletionWatcher() {
        s_self = this;
        m_timer = ::SetTimer(NULL, 0, 10, &CompletionWatcher::OnTimer);
    }
    ~CompletionWatcher() {
        ::KillTimer(NULL, m_timer);
        s_self = nullptr;
    }
    CompletionWatcher(const CompletionWatcher&) = delete;
    CompletionWatcher& operator=(const CompletionWatcher&) = delete;
    // The folder text and the message text of every completion message
    // closed so far.
    std::vector<std::wstring> shown;
    std::vector<std::wstring> texts;

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        HWND dialog = ::FindWindowW(L"#32770", L"Taviro for PDF Repair");
        if (dialog == NULL || s_self == nullptr || !::IsWindowVisible(dialog)) return;
        WCHAR text[4096] = {0};
        ::GetDlgItemTextW(dialog, 1008, text, 4096);
        s_self->shown.push_back(text);
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
            ::GetWindowTextW(child, text, 4096);
            if (std::wstring(text).rfind(L"File repair process", 0) == 0) s_self->texts.push_back(text);
        }
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }
    static inline CompletionWatcher* s_self = nullptr;
    UINT_PTR m_timer = 0;
};

// Calls `each` with every pixel the top-level window's surface shows over a
// rectangle of a window's client area.
inline void ForEachShownPixel(CWnd* wnd, CRect rect, const std::function<void(COLORREF)>& each) {
    CWnd* top = wnd->GetTopLevelParent();
    CRect window;
    top->GetWindowRect(window);
    wnd->ClientToScreen(rect);
    rect.OffsetRect(-window.TopLeft());
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap* old = dc.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(top->GetSafeHwnd())));
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) each(dc.GetPixel(x, y));
    dc.SelectObject(old);
}

inline void PumpAll() {
    MSG msg;
    while (::PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) break;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// A damaged copy of a generated document (its cross-reference table
// blanked) of about pages x pageBytes bytes.
inline void WriteDamagedPdf(const std::string& hostPath, int pages, size_t pageBytes = 2000, unsigned seed = 1) {
    PdfGen::Options options;
    options.pages = pages;
    options.pageBytes = pageBytes;
    options.seed = seed;
    PdfGen::WriteFile(hostPath, PdfGen::BlankXref(PdfGen::Generate(options)));
}

// Whether the engine, showing this status, is in its first steps: a stop
// asked now is seen before it writes the target's table.
inline bool EngineInEarlySteps(const std::wstring& status) {
    return status == L"Opening File done.." || status == L"Step 1 of 5 " || status == L"Step 2 of 5 ";
}

// One row of the repair grid as the user reads it.
struct RowView {
    std::wstring source, status, link, url;
    int percent = -1;
    bool done = false;
    COLORREF sourceColor = 0, statusColor = 0, progressColor = 0, linkColor = 0;
};

inline std::vector<RowView> ReadRows(CQuillonView& view) {
    std::vector<RowView> rows;
    CRuzaGridCtrl& grid = view.GetGrid();
    for (int i = 0; i < grid.GetRowCount(); ++i) {
        CRuzaGridRow* row = grid.GetRow(i);
        RowView r;
        r.source = (LPCWSTR)row->GetItem(0)->GetLabel();
        r.status = (LPCWSTR)row->GetItem(1)->GetLabel();
        auto* progress = static_cast<CProgressItem*>(row->GetItem(2));
        r.percent = progress->GetValue().vt == VT_I4 ? progress->GetValue().lVal : -1;
        r.done = progress->IsDone() != FALSE;
        auto* link = static_cast<CRuzaGridURLItemEx*>(row->GetItem(3));
        r.link = (LPCWSTR)link->GetLabel();
        r.url = (LPCWSTR)link->GetURL();
        r.sourceColor = row->GetItem(0)->GetTextColor();
        r.statusColor = row->GetItem(1)->GetTextColor();
        r.progressColor = progress->GetTextColor();
        r.linkColor = link->GetTextColor();
        rows.push_back(r);
    }
    return rows;
}

// Runs a step from inside the run's message pump each time a 1 ms timer
// comes due. A probe that watches the statuses the run shows also steps at
// every message the pump takes (the grid repaints after each status), so a
// busy machine's late timers cannot skip a status; steps that give input
// and read its effect at the next step keep the timer's pace.
class RunProbe {
public:
    enum Pace { kTimer, kEveryMessage };
    explicit RunProbe(std::function<void()> step, Pace pace = kTimer) : m_step(std::move(step)) {
        s_probe = this;
        if (pace == kEveryMessage)
            m_hook = ::SetWindowsHookExW(WH_GETMESSAGE, &RunProbe::OnMessage, NULL, ::GetCurrentThreadId());
        m_timer = ::SetTimer(NULL, 0, 1, &RunProbe::OnTimer);
    }
    ~RunProbe() {
        ::KillTimer(NULL, m_timer);
        if (m_hook != NULL) ::UnhookWindowsHookEx(m_hook);
        s_probe = nullptr;
    }
    RunProbe(const RunProbe&) = delete;
    RunProbe& operator=(const RunProbe&) = delete;

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) { Step(); }
    static LRESULT CALLBACK OnMessage(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && wParam == PM_REMOVE) Step();
        return ::CallNextHookEx(NULL, code, wParam, lParam);
    }
    static void Step() {
        if (s_probe != nullptr && !s_probe->m_inStep) {
            s_probe->m_inStep = true;
            s_probe->m_step();
            s_probe->m_inStep = false;
        }
    }
    static inline RunProbe* s_probe = nullptr;
    std::function<void()> m_step;
    HHOOK m_hook = NULL;
    UINT_PTR m_timer = 0;
    bool m_inStep = false;
};

}  // namespace apptest
