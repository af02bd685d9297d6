// Fuzz target: the calculator with random character and key sequences
// (Ctrl held or not), random display formats, values and added commands,
// and an edit in calculator mode with a random text opening the popup,
// taking keys and closing. After every step the display shows no
// non-finite number and its text stays bounded.
#include "ui/controls/RuzaCalculator.h"
#include "ui/controls/RuzaCalculatorPopup.h"
#include "ui/controls/RuzaEdit.h"

#include "controls/controls.h"
#include "user/user.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    template <size_t N>
    TCHAR From(const TCHAR (&set)[N]) {
        return set[Byte() % (N - 1)];
    }
    double Double() {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = bits << 8 | Byte();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
};

const TCHAR kTyped[] = _T("0123456789+-*/.,%@rR=tTxq \x00e9\x0663");
const WORD kKeys[] = {VK_RETURN, VK_ESCAPE, VK_DELETE, VK_BACK, VK_F9, 'L', 'R', 'P', VK_LEFT, VK_F2};
const TCHAR kFormatChars[] = _T("%.0123456789lfeEgGsdnxX#-+ %%");
const TCHAR kTextChars[] = _T("0123456789.,-+eEinfaINFNA \x00a0");
// Widths in a format are kept to three digits: the display text of a
// format is as long as the format asks.
constexpr int kDisplayBound = 4096;

CString RandomText(Input& in, const TCHAR* set, int setLength, int maxLength) {
    const int length = in.Byte() % (maxLength + 1);
    CString text;
    for (int i = 0; i < length; ++i) text += set[in.Byte() % setLength];
    return text;
}

CString RandomFormat(Input& in) {
    CString format;
    const int pieces = in.Byte() % 4;
    for (int i = 0; i < pieces; ++i) {
        format += _T('%');
        if (in.Byte() & 1) format.AppendFormat(_T("%d"), in.Byte() % 200);
        if (in.Byte() & 1) format.AppendFormat(_T(".%d"), in.Byte() % 40);
        format += RandomText(in, kFormatChars, (int)(sizeof(kFormatChars) / sizeof(TCHAR)) - 1, 3);
    }
    return format;
}

void CheckShown(const CString& shown) {
    if (shown.GetLength() > kDisplayBound) {
        fprintf(stderr, "display text of %d characters\n", shown.GetLength());
        abort();
    }
    CString upper = shown;
    upper.MakeUpper();
    if (shown != _T("Error") && (upper.Find(_T("INF")) >= 0 || upper.Find(_T("NAN")) >= 0 || upper.Find(_T("IND")) >= 0)) {
        fprintf(stderr, "a non-finite number is shown\n");
        abort();
    }
}

void Pump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (CWnd::WalkPreTranslateTree(NULL, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

CWnd* Parent() {
    static CWnd* parent = [] {
        auto* wnd = new CWnd;
        wnd->CreateEx(0, AfxRegisterWndClass(0), _T("fuzz"), WS_POPUP | WS_VISIBLE, 0, 0, 400, 400, nullptr, nullptr);
        return wnd;
    }();
    return parent;
}

// Keys to a window that a key may close (the popup's calculator goes with
// its popup): only its handle is used.
void Keys(Input& in, HWND target, int steps) {
    for (int i = 0; i < steps && in.More() && ::IsWindow(target); ++i) {
        const uint8_t op = in.Byte();
        if ((op & 1) == 0) {
            ::PostMessage(target, WM_CHAR, in.From(kTyped), 0);
        } else {
            const BOOL ctrl = (op & 2) != 0;
            if (ctrl) TavKeyInput(VK_CONTROL, TRUE);
            ::PostMessage(target, WM_KEYDOWN, kKeys[in.Byte() % (sizeof(kKeys) / sizeof(kKeys[0]))], 0);
            Pump();
            if (ctrl) TavKeyInput(VK_CONTROL, FALSE);
        }
        Pump();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TavRegisterControlClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 4096) return 0;
    Input in{data, size};

    CRuzaCalculator calc;
    if (!calc.CreateControl(Parent(), CRect(0, 0, 200 + in.Byte(), 200 + in.Byte()), 5)) return 0;
    while (in.More()) {
        const uint8_t op = in.Byte();
        switch (op % 6) {
        case 0:
        case 1: Keys(in, calc.GetSafeHwnd(), 1 + in.Byte() % 16); break;
        case 2: calc.SetDisplayFormat(RandomFormat(in)); break;
        case 3: calc.SetValue(in.Double()); break;
        case 4: {
            CList<UINT, UINT> functions;
            const int count = in.Byte() % 4;
            for (int i = 0; i < count; ++i) functions.AddTail(50 + in.Byte() % 10);
            calc.SetFunctionCommands(functions);
            CStringList users;
            if (in.Byte() & 1) users.AddTail(RandomText(in, kTyped, (int)(sizeof(kTyped) / sizeof(TCHAR)) - 1, 4) + _T("&"));
            calc.SetUserCommands(users);
            break;
        }
        default: {
            // The edit's side: a random text into the popup, keys, a close.
            CRuzaEdit edit;
            if (!edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 300, 200, 324), Parent(), 7)) break;
            edit.EnableCalculatorButton(nullptr, nullptr, (in.Byte() & 1) ? (LPCTSTR)RandomFormat(in) : nullptr);
            const CString typed = RandomText(in, kTextChars, (int)(sizeof(kTextChars) / sizeof(TCHAR)) - 1, 40);
            edit.SetWindowText(typed);
            edit.OnBrowse();
            Pump();
            if (auto* popup = static_cast<CRuzaCalculatorPopup*>(edit.GetCalculatorPopup())) {
                CheckShown(popup->GetCalculator().GetShownText());
                Keys(in, popup->GetCalculator().GetSafeHwnd(), 1 + in.Byte() % 12);
            }
            if (auto* popup = static_cast<CRuzaCalculatorPopup*>(edit.GetCalculatorPopup()))
                CheckShown(popup->GetCalculator().GetShownText());
            // What "=" wrote back is a display text too.
            CString text;
            edit.GetWindowText(text);
            if (text != typed) CheckShown(text);
            edit.DestroyWindow();
            Pump();
            break;
        }
        }
        CheckShown(calc.GetShownText());
    }
    calc.DestroyWindow();
    Pump();
    return 0;
}
