// Fuzz target: the masked edit with a random mask, template, default
// character and valid characters, through its model (EnableMask, ApplyText,
// FindGroup, AcceptsCharAt, GetEnteredChars) and through its window (keys
// with Shift and Ctrl, characters, pastes, cuts, clears, WM_SETTEXT and
// selections). After every step the value and the native edit's text must
// be the same, and the value keeps the template's length and literals.
#include "ui/controls/RuzaMaskEdit.h"

#include "controls/controls.h"
#include "user/clipboard.h"
#include "user/user.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Reads the native edit's text, past the masked edit's own WM_GETTEXT.
class CFuzzMaskEdit : public CRuzaMaskEdit {
public:
    // CWnd::DefWindowProc is named directly, so WM_GETTEXT goes to the native control instead of
    // through the handling of the class under test. The returned count leaves out the terminator,
    // and the buffer is far longer than the longest template, 23 characters.
    CString Native() {
        TCHAR buffer[1024] = {};
        const int copied = (int)CWnd::DefWindowProc(WM_GETTEXT, 1024, (LPARAM)buffer);
        return CString(buffer, copied);
    }
};

// Bytes taken one by one; zeros once they run out.
struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    // N counts the literal's terminating zero, so N - 1 keeps that zero out of the draw. With the
    // ten letters of kMaskLetters, byte 23 gives index 3, a 'c'. Once the input has run out, the
    // first character of the set comes back.
    template <size_t N>
    TCHAR From(const TCHAR (&set)[N]) {
        return set[Byte() % (N - 1)];
    }
};

const TCHAR kMaskLetters[] = _T("DdCcAa*+X ");
// Check takes the underscore as an open position and every other character as a literal.
// Underscores fill 5 of the 13 entries, so both kinds turn up often in one template.
const TCHAR kTemplateChars[] = _T("____()- /.:_x");
const TCHAR kTypedChars[] = _T("0123456789aZ \x00e9\x0416+-_*()./\x3000\x0663\x2028\x00a0");
const TCHAR kDefaults[] = _T("_ 0x*\x00e9");
const WORD kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_BACK, VK_DELETE, VK_INSERT, 'A', 'C',
                      'V', 'X', 'Z'};

// The length runs from 0 to maxLength inclusive, so an empty text is a normal result. The caller's
// setLength must not exceed the number of characters in the set, since it alone bounds the index.
CString RandomText(Input& in, const TCHAR* set, int setLength, int maxLength) {
    const int length = in.Byte() % (maxLength + 1);
    CString text;
    for (int i = 0; i < length; ++i) text += set[in.Byte() % setLength];
    return text;
}

void Check(CFuzzMaskEdit& edit, const CString& templ, BOOL masked) {
    const CString value = edit.GetValueText();
    // The model has no window and so no native text to compare; for it only the template rules
    // below apply.
    if (edit.GetSafeHwnd() != NULL && value != edit.Native()) {
        fprintf(stderr, "value and native text differ\n");
        abort();
    }
    if (masked) {
        // The lengths are compared before the loop because the loop indexes the value with the
        // template's positions.
        if (value.GetLength() != templ.GetLength()) {
            fprintf(stderr, "value lost the template's length\n");
            abort();
        }
        // For a template "(__)" the value must keep '(' at 0 and ')' at 3, while positions 1 and 2
        // may hold anything.
        for (int i = 0; i < templ.GetLength(); ++i) {
            if (templ[i] != _T('_') && value[i] != templ[i]) {
                fprintf(stderr, "a literal changed\n");
                abort();
            }
        }
    }
}

void Pump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

CWnd* Parent() {
    // The parent is made on the first call and kept for the whole process, so all inputs share one
    // window.
    static CWnd* parent = [] {
        auto* wnd = new CWnd;
        wnd->CreateEx(0, AfxRegisterWndClass(0), _T("fuzz"), WS_POPUP | WS_VISIBLE, 0, 0, 400, 100, nullptr, nullptr);
        return wnd;
    }();
    return parent;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TavRegisterControlClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 4096) return 0;
    Input in{data, size};

    // The set-up: lengths may differ, the default may be 0.
    const int length = in.Byte() % 24;
    // One byte steers the set-up: the two lowest bits and bit 3 set the mask's length, 0x10 asks
    // for a zero default character, 0x20 for a list of valid characters, 0x40 and 0x80 for the two
    // entered-only flags.
    const uint8_t shape = in.Byte();
    // In one case of four the mask is one longer or one shorter than the template. With length 5,
    // shape 0x00 gives 6 and shape 0x08 gives 4. Length 0 can give -1, which simply leaves the
    // mask empty.
    const int maskLength = (shape & 3) == 0 ? length + 1 - (shape >> 2 & 2) : length;
    CString mask, templ;
    for (int i = 0; i < maskLength; ++i) mask += in.From(kMaskLetters);
    for (int i = 0; i < length; ++i) templ += in.From(kTemplateChars);
    const TCHAR defaultChar = (shape & 0x10) != 0 ? 0 : in.From(kDefaults);
    const CString valid = (shape & 0x20) != 0 ? RandomText(in, kTypedChars, 25, 6) : CString();

    CFuzzMaskEdit edit, model;
    const BOOL enabled = edit.EnableMask(mask, templ, defaultChar, valid.IsEmpty() ? nullptr : (LPCTSTR)valid);
    model.EnableMask(mask, templ, defaultChar, valid.IsEmpty() ? nullptr : (LPCTSTR)valid);
    // The template binds the value only when the mask was accepted and is not empty; otherwise
    // Check compares just the value with the native text.
    const BOOL masked = enabled && !mask.IsEmpty();
    edit.m_bReadEnteredOnly = (shape & 0x40) != 0;
    edit.m_bWriteEnteredOnly = (shape & 0x80) != 0;
    if (!edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 300, 24), Parent(), 1)) return 0;
    // The window shows the template only when it passes as a value; the
    // caller sets the text after creating it, as the grid does.
    edit.SetWindowText(_T(""));
    edit.SetFocus();
    Check(edit, templ, masked);

    // More is asked only between steps. A step that runs out of bytes finishes on zeros, and each
    // one takes at least its op byte, so the loop ends.
    while (in.More()) {
        const uint8_t op = in.Byte();
        switch (op % 10) {
        case 0: edit.SendMessage(WM_CHAR, in.From(kTypedChars)); break;
        case 1: {
            const uint8_t mods = in.Byte();
            const WORD vk = kKeys[in.Byte() % (sizeof(kKeys) / sizeof(kKeys[0]))];
            // The modifiers go down, and the queue is drained, before the key is sent. They are
            // released right after it, so no step leaves Shift or Ctrl held for the next one.
            if (mods & 1) TavKeyInput(VK_SHIFT, TRUE);
            if (mods & 2) TavKeyInput(VK_CONTROL, TRUE);
            Pump();
            edit.SendMessage(WM_KEYDOWN, vk);
            if (mods & 1) TavKeyInput(VK_SHIFT, FALSE);
            if (mods & 2) TavKeyInput(VK_CONTROL, FALSE);
            Pump();
            break;
        }
        case 2: {
            const CString text = RandomText(in, kTypedChars, 25, 40);
            // When the clipboard cannot be opened, the paste below still runs with whatever the
            // clipboard holds.
            if (::OpenClipboard(NULL)) {
                ::EmptyClipboard();
                ::SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(text));
                ::CloseClipboard();
            }
            edit.SendMessage(WM_PASTE);
            break;
        }
        case 3: edit.SendMessage(WM_CUT); break;
        case 4: edit.SendMessage(WM_CLEAR); break;
        case 5: {
            const CString text = RandomText(in, kTypedChars, 25, 40);
            edit.SendMessage(WM_SETTEXT, 0, (LPARAM)(LPCTSTR)text);
            break;
        }
        case 6: {
            // The model alone, on an edit without a window.
            const CString text = RandomText(in, kTypedChars, 25, 40);
            const CString before = model.GetValueText();
            // A FALSE from ApplyText promises an untouched value. The model keeps its value
            // between steps, so texts are also tried on top of earlier accepted ones.
            if (!model.ApplyText(text, in.Byte() & 1) && model.GetValueText() != before) {
                fprintf(stderr, "a refused text changed the value\n");
                abort();
            }
            Check(model, templ, masked);
            break;
        }
        case 7: {
            int begin = 0, end = 0;
            // The signed cast gives -128 to 127, so positions before the start and far past the
            // end of the template are tried as well.
            const int pos = (int)(int8_t)in.Byte();
            model.FindGroup(begin, end, pos, in.Byte() & 1);
            // A begin of -1 is accepted whatever the end is; any other begin must not lie after
            // the end.
            if (begin > end && begin != -1) abort();
            if (masked && (begin < -1 || end > templ.GetLength())) abort();
            model.AcceptsCharAt(in.From(kTypedChars), pos);
            (void)model.GetEnteredChars(in.Byte() & 1);
            break;
        }
        case 8: edit.SetSel((int)(int8_t)in.Byte(), (int)(int8_t)in.Byte()); break;
        default: {
            // The size passed is 0 to 7, within the eight characters of the buffer, and includes a
            // request with no room at all.
            TCHAR buffer[8] = {};
            edit.SendMessage(WM_GETTEXT, in.Byte() % 8, (LPARAM)buffer);
            (void)edit.SendMessage(WM_GETTEXTLENGTH);
            break;
        }
        }
        Check(edit, templ, masked);
    }
    edit.DestroyWindow();
    Pump();
    return 0;
}
