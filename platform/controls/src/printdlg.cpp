// The print dialog over the printers of the drawing layer (gdi/printers.h).
#include "stddlg_internal.h"
#include "core/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#ifndef EN_CHANGE
#define EN_CHANGE 0x0300
#endif
#ifndef ES_NUMBER
#define ES_NUMBER 0x2000L
#endif
#ifndef DM_FORMNAME
#define DM_FORMNAME 0x00010000L
#endif
#ifndef DM_ORIENTATION
// All three depend on the test for DM_ORIENTATION alone, so the headers must define either all of
// them or none.
#define DM_ORIENTATION 0x00000001L
#define DM_COPIES 0x00000100L
#define DM_COLLATE 0x00008000L
#endif

namespace {

// Shared by PrintDlgW, the dialog procedure and the helpers, and kept on the stack of PrintDlgW
// while the modal dialog runs. Choices collect in printer and paper; the caller's record behind pd
// receives them only in Finish.
struct PrintState {
    LPPRINTDLGW pd = nullptr;
    TAVSTDDIALOG request;
    std::vector<TAVPRINTER> printers;
    // An index into printers. PrintDlgW returns early when the list is empty, so the helpers index
    // with it unchecked.
    int printer = 0;  // the one chosen
    // An index into the papers of the current printer, so it loses its meaning when printer
    // changes and must be set again with it.
    int paper = -1;   // its paper chosen (-1: none named)
};

// Cuts a name to what a fixed field of n characters holds, its terminating null included. With n =
// 32 a name of 31 characters is kept whole and one of 40 is cut to 31.
std::wstring Truncated(const std::wstring& s, size_t n) { return s.size() < n ? s : s.substr(0, n - 1); }

// The printer a device-names block names, else the default printer.
int ChosenPrinter(const PrintState& d) {
    // The first printer is the fallback when none is marked as default.
    int chosen = 0;
    for (size_t i = 0; i < d.printers.size(); ++i)
        if (d.printers[i].isDefault) {
            chosen = (int)i;
            break;
        }
    if (d.pd->hDevNames != nullptr) {
        if (const auto* dn = (const DEVNAMES*)::GlobalLock(d.pd->hDevNames)) {
            // The offsets in DEVNAMES count characters from the start of the block, not bytes,
            // hence the cast before the addition.
            const std::wstring device = (const wchar_t*)dn + dn->wDeviceOffset;
            // A name that matches no printer leaves the default chosen, so a block saved for a
            // printer since removed still works.
            for (size_t i = 0; i < d.printers.size(); ++i)
                if (d.printers[i].name == device) chosen = (int)i;
            ::GlobalUnlock(d.pd->hDevNames);
        }
    }
    return chosen;
}

// Whether a device mode holds settings for this printer (one that names no
// printer holds settings for any).
bool ModeOf(const DEVMODEW* dm, const std::wstring& printer) {
    // A dmSize of 0 marks a block not filled in yet. The name field holds only a cut name, so the
    // full printer name is cut the same way before comparing; otherwise a long name would not
    // match its own settings.
    return dm->dmSize != 0 && (dm->dmDeviceName[0] == 0 || Truncated(printer, CCHDEVICENAME) == dm->dmDeviceName);
}

// The paper the device mode names for the chosen printer (-1: a size of its
// own, kept as it is), else the printer's default.
int ChosenPaper(const PrintState& d) {
    const TAVPRINTER& p = d.printers[(size_t)d.printer];
    // The default stands unless the mode belongs to this printer and marks both width and length
    // as set; one measure alone does not identify a paper.
    int chosen = p.defaultPaper;
    if (d.pd->hDevMode != nullptr) {
        if (const auto* dm = (const DEVMODEW*)::GlobalLock(d.pd->hDevMode)) {
            if (ModeOf(dm, p.name) && (dm->dmFields & DM_PAPERWIDTH) && (dm->dmFields & DM_PAPERLENGTH)) {
                // From here the mode's size counts even if no listed paper has it. Sizes are in
                // tenths of a millimetre and may differ by 2: a mode width of 2098 matches a paper
                // of 2100, while 2097 does not. Both measures must match, and the first paper that
                // fits is taken.
                chosen = -1;
                for (size_t i = 0; i < p.papers.size(); ++i)
                    if (std::abs(p.papers[i].width - dm->dmPaperWidth) <= 2 &&
                        std::abs(p.papers[i].length - dm->dmPaperLength) <= 2) {
                        chosen = (int)i;
                        break;
                    }
            }
            ::GlobalUnlock(d.pd->hDevMode);
        }
    }
    return chosen;
}

// Null until WM_INITDIALOG has stored the pointer.
PrintState* PrintStateOf(HWND h) { return (PrintState*)::GetWindowLongPtrW(h, DWLP_USER); }

void SetNumber(HWND hDlg, int id, int v) {
    // Room for the longest int, -2147483648, which takes 11 characters and the null.
    wchar_t text[16];
    swprintf(text, 16, L"%d", v);
    ::SetDlgItemTextW(hDlg, id, text);
}

// The number in a field; -1 when it holds something else.
int Number(HWND hDlg, int id) {
    std::wstring t = tavdlg::WindowText(::GetDlgItem(hDlg, id));
    // Six digits at most keep the value to 999999, so the multiplication below cannot overflow an
    // int.
    if (t.empty() || t.size() > 6) return -1;
    int v = 0;
    for (wchar_t c : t) {
        // Signs and spaces count as something else too: "120" gives 1, 12, 120, while "-5" and "1
        // 2" give -1.
        if (c < L'0' || c > L'9') return -1;
        v = v * 10 + (c - L'0');
    }
    return v;
}

bool Checked(HWND hDlg, int id) { return ::SendDlgItemMessageW(hDlg, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The device blocks of the printer and paper chosen.
void FillDevices(const PrintState& d, int copies, bool collate) {
    // The two blocks are treated differently: hDevNames is freed and built anew, while hDevMode is
    // kept and updated so that settings not shown in the dialog survive. A handle the caller
    // copied from hDevNames is invalid afterwards.
    LPPRINTDLGW pd = d.pd;
    const TAVPRINTER& printer = d.printers[(size_t)d.printer];
    // Null when no listed paper is chosen, which makes the code below leave the size in the mode
    // alone.
    const TAVPAPER* paper = d.paper >= 0 && d.paper < (int)printer.papers.size() ? &printer.papers[(size_t)d.paper]
                                                                                   : nullptr;
    const std::wstring port = printer.name == TAV_PRINTER_NAME ? TAV_PRINTER_PORT : L"";
    const std::wstring strings[3] = {TAV_PRINTER_DRIVER, printer.name, port};
    // DEVNAMES is four WORDs, so the strings start at character 4 + 1 = 5; the offset at below
    // must start from the same value. Strings of 6, 4 and 0 characters need 5 + 7 + 5 + 1 = 18 and
    // land at offsets 5, 12 and 17.
    size_t chars = sizeof(DEVNAMES) / sizeof(wchar_t) + 1;
    for (auto& s : strings) chars += s.size() + 1;
    if (pd->hDevNames != nullptr) ::GlobalFree(pd->hDevNames);
    // GHND gives a movable, zeroed block, so it must be locked before use. If the allocation fails
    // the lock gives null and the filling is skipped.
    pd->hDevNames = ::GlobalAlloc(GHND, chars * sizeof(wchar_t));
    if (auto* dn = (DEVNAMES*)::GlobalLock(pd->hDevNames)) {
        auto* base = (wchar_t*)dn;
        WORD at = (WORD)(sizeof(DEVNAMES) / sizeof(wchar_t) + 1);
        WORD* offsets[3] = {&dn->wDriverOffset, &dn->wDeviceOffset, &dn->wOutputOffset};
        for (int i = 0; i < 3; ++i) {
            *offsets[i] = at;
            // The extra character copies the terminating null, which was counted in the size
            // above.
            std::memcpy(base + at, strings[i].c_str(), (strings[i].size() + 1) * sizeof(wchar_t));
            at = (WORD)(at + strings[i].size() + 1);
        }
        dn->wDefault = printer.isDefault ? DN_DEFAULTPRN : 0;
        ::GlobalUnlock(pd->hDevNames);
    }
    // A new block is all zeros, so its dmSize of 0 fails ModeOf and the reset below fills in the
    // basic fields.
    if (pd->hDevMode == nullptr) pd->hDevMode = ::GlobalAlloc(GHND, sizeof(DEVMODEW));
    if (auto* dm = (DEVMODEW*)::GlobalLock(pd->hDevMode)) {
        const std::wstring device = Truncated(printer.name, CCHDEVICENAME);
        // Another printer's settings do not carry over.
        if (!ModeOf(dm, printer.name)) {
            std::memset(dm, 0, sizeof(DEVMODEW));
            dm->dmSize = sizeof(DEVMODEW);
            dm->dmFields = DM_ORIENTATION | DM_COPIES | DM_COLLATE;
            dm->dmOrientation = DMORIENT_PORTRAIT;
        }
        // A mode that named no printer passes ModeOf and keeps its settings; from here on it is
        // bound to this printer.
        std::wcsncpy(dm->dmDeviceName, device.c_str(), CCHDEVICENAME - 1);
        if (paper != nullptr) {
            // ChosenPaper looks at the width and length bits on the next call, so setting them is
            // what lets the same paper come up again.
            dm->dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH | DM_FORMNAME;
            dm->dmPaperWidth = (short)paper->width;
            dm->dmPaperLength = (short)paper->length;
            std::memset(dm->dmFormName, 0, sizeof dm->dmFormName);
            std::wcsncpy(dm->dmFormName, Truncated(paper->name, CCHFORMNAME).c_str(), CCHFORMNAME - 1);
        }
        dm->dmCopies = (short)copies;
        dm->dmCollate = collate ? 1 : 0;
        ::GlobalUnlock(pd->hDevMode);
    }
}

// Writes the choice; makes the DC when asked. False when the DC fails.
bool Finish(const PrintState& d, DWORD range, int from, int to, int copies, bool collate) {
    // The common end of three routes: the dialog's OK, an answer from tavdlg::Ask, and
    // PD_RETURNDEFAULT.
    LPPRINTDLGW pd = d.pd;
    // The old choice bits are cleared before the new ones are set, or a former selection would
    // remain beside a new page range. PD_ALLPAGES is 0, so all pages means that neither range bit
    // is set.
    pd->Flags = (pd->Flags & ~(PD_SELECTION | PD_PAGENUMS | PD_COLLATE)) | (range & (PD_SELECTION | PD_PAGENUMS)) |
                (collate ? PD_COLLATE : 0);
    // For other ranges the page numbers in the record stay as the caller gave them; from and to
    // may then hold -1 from an unreadable field.
    if (range & PD_PAGENUMS) {
        pd->nFromPage = (WORD)from;
        pd->nToPage = (WORD)to;
    }
    // Brings 0 up to 1 and 20000 down to 9999, which fits both the WORD in the record and the
    // short in the device mode.
    copies = std::max(1, std::min(copies, 9999));
    // With PD_USEDEVMODECOPIES the copies go to the device mode only.
    pd->nCopies = (pd->Flags & PD_USEDEVMODECOPIES) ? 1 : (WORD)copies;
    // Must come before the DC is made, which is created from the device mode filled in here.
    FillDevices(d, copies, collate);
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        const std::wstring& name = d.printers[(size_t)d.printer].name;
        auto* dm = (DEVMODEW*)::GlobalLock(pd->hDevMode);
        // PD_RETURNDC wins when both flags are set.
        pd->hDC = (pd->Flags & PD_RETURNDC) ? ::CreateDCW(TAV_PRINTER_DRIVER, name.c_str(), nullptr, dm)
                                            : ::CreateICW(TAV_PRINTER_DRIVER, name.c_str(), nullptr, dm);
        ::GlobalUnlock(pd->hDevMode);
        // The flags, copies and device blocks have already been written at this point; only the DC
        // is absent.
        if (pd->hDC == nullptr) {
            tavdlg::SetCommDlgError(PDERR_CREATEICFAILURE);
            return false;
        }
    }
    return true;
}

// The chosen printer's papers in the paper list.
void FillPapers(HWND hDlg, const PrintState& d) {
    ::SendDlgItemMessageW(hDlg, cmb2, CB_RESETCONTENT, 0, 0);
    // Added in the order of the printer's papers, and the combo box has no CBS_SORT, so a list
    // index is also an index into papers. A paper of -1 clears the selection.
    for (const TAVPAPER& p : d.printers[(size_t)d.printer].papers)
        ::SendDlgItemMessageW(hDlg, cmb2, CB_ADDSTRING, 0, (LPARAM)p.name.c_str());
    ::SendDlgItemMessageW(hDlg, cmb2, CB_SETCURSEL, (WPARAM)d.paper, 0);
}

// The from and to fields accept input only while Pages is chosen. It reads the radio buttons, so
// they must be set before it is called.
void EnableRange(HWND hDlg) {
    BOOL pages = Checked(hDlg, rad3);
    ::EnableWindow(::GetDlgItem(hDlg, edt1), pages);
    ::EnableWindow(::GetDlgItem(hDlg, edt2), pages);
}

INT_PTR CALLBACK PrintProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        auto* d = (PrintState*)lParam;
        ::SetWindowLongPtrW(hDlg, DWLP_USER, (LONG_PTR)d);
        LPPRINTDLGW pd = d->pd;
        // A range the flags forbid is not offered, even when the record holds one.
        int checked = (pd->Flags & PD_PAGENUMS) && !(pd->Flags & PD_NOPAGENUMS)   ? rad3
                      : (pd->Flags & PD_SELECTION) && !(pd->Flags & PD_NOSELECTION) ? rad2
                                                                                    : rad1;
        // BM_SETCHECK does not clear the other buttons of a group, so all three are set
        // explicitly.
        for (int id : {rad1, rad2, rad3})
            ::SendDlgItemMessageW(hDlg, id, BM_SETCHECK, id == checked ? BST_CHECKED : BST_UNCHECKED, 0);
        if (pd->Flags & PD_NOSELECTION) ::EnableWindow(::GetDlgItem(hDlg, rad2), FALSE);
        if (pd->Flags & PD_NOPAGENUMS) ::EnableWindow(::GetDlgItem(hDlg, rad3), FALSE);
        SetNumber(hDlg, edt1, d->request.fromPage);
        SetNumber(hDlg, edt2, d->request.toPage);
        SetNumber(hDlg, edt3, d->request.copies);
        ::SendDlgItemMessageW(hDlg, chx2, BM_SETCHECK, (pd->Flags & PD_COLLATE) ? BST_CHECKED : BST_UNCHECKED, 0);
        // List positions equal indices into d->printers, which the cmb4 handler relies on when it
        // takes CB_GETCURSEL as the new printer.
        for (const TAVPRINTER& p : d->printers)
            ::SendDlgItemMessageW(hDlg, cmb4, CB_ADDSTRING, 0, (LPARAM)p.name.c_str());
        ::SendDlgItemMessageW(hDlg, cmb4, CB_SETCURSEL, (WPARAM)d->printer, 0);
        FillPapers(hDlg, *d);
        EnableRange(hDlg);
        tavdlg::FocusControl(hDlg, IDOK);
        ::PostMessageW(hDlg, tavdlg::kShownMessage, 0, 0);
        return FALSE;  // the focus is set
    }
    // Posted from WM_INITDIALOG, so tavdlg::Shown runs after the controls have been filled.
    case tavdlg::kShownMessage:
        if (PrintState* d = PrintStateOf(hDlg)) tavdlg::Shown(d->request, hDlg);
        return TRUE;
    case WM_COMMAND: {
        PrintState* d = PrintStateOf(hDlg);
        if (d == nullptr) return FALSE;
        switch (LOWORD(wParam)) {
        case rad1:
        case rad2:
        case rad3:
            // The automatic radio buttons have already moved the check mark when the click is
            // reported, so the new state can be read here.
            EnableRange(hDlg);
            return TRUE;
        case cmb4:
            if (HIWORD(wParam) == CBN_SELCHANGE) {
                const int chosen = (int)::SendDlgItemMessageW(hDlg, cmb4, CB_GETCURSEL, 0, 0);
                // Refuses CB_ERR (-1) and also the printer already chosen: picking the same one
                // again must not reset the paper to the default.
                if (chosen >= 0 && chosen < (int)d->printers.size() && chosen != d->printer) {
                    d->printer = chosen;
                    d->paper = d->printers[(size_t)chosen].defaultPaper;
                    FillPapers(hDlg, *d);
                }
            }
            return TRUE;
        case cmb2:
            // With nothing selected CB_GETCURSEL gives CB_ERR, which is -1 and so the same as no
            // paper named.
            if (HIWORD(wParam) == CBN_SELCHANGE) d->paper = (int)::SendDlgItemMessageW(hDlg, cmb2, CB_GETCURSEL, 0, 0);
            return TRUE;
        case IDOK: {
            LPPRINTDLGW pd = d->pd;
            DWORD range = Checked(hDlg, rad3) ? PD_PAGENUMS : Checked(hDlg, rad2) ? PD_SELECTION : PD_ALLPAGES;
            int from = Number(hDlg, edt1), to = Number(hDlg, edt2), copies = Number(hDlg, edt3);
            // The fields matter only for a page range, so unreadable text in the disabled fields
            // does not block the other choices. With pages 1 to 10, 3 to 12 and 5 to 4 are
            // refused, and so is an empty field, which Number reads as -1.
            if (range == PD_PAGENUMS &&
                (from < pd->nMinPage || to > pd->nMaxPage || from > to || from < 0 || to < 0)) {
                wchar_t text[96];
                swprintf(text, 96, L"This value is not within the page range.\nEnter a number between %u and %u.",
                         (unsigned)pd->nMinPage, (unsigned)pd->nMaxPage);
                ::MessageBoxW(hDlg, text, L"Print", MB_OK | MB_ICONEXCLAMATION);
                // Returning without EndDialog keeps the dialog open with the entries as typed.
                return TRUE;
            }
            // Catches 0 as well as the -1 that Number gives for an empty or unreadable field.
            if (copies < 1) {
                ::MessageBoxW(hDlg, L"The number of copies must be between 1 and 9999.", L"Print",
                              MB_OK | MB_ICONEXCLAMATION);
                return TRUE;
            }
            ::EndDialog(hDlg, Finish(*d, range, from, to, copies, Checked(hDlg, chx2)) ? IDOK : IDABORT);
            return TRUE;
        }
        // The printer and paper picked so far were stored only in PrintState, so cancelling drops
        // them and leaves the caller's device blocks untouched.
        case IDCANCEL:
            ::EndDialog(hDlg, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    }
    default:
        return FALSE;
    }
}

// The order of the calls is the tab order, and each label stands directly before its control so
// that its mnemonic moves the focus there. The id 0xFFFF goes to controls that the code does not
// look up.
LPCDLGTEMPLATE BuildPrintTemplate(tavdlg::TemplateBuilder& t) {
    const DWORD vis = WS_VISIBLE;
    t.Add(L"Button", L"Printer", 0xFFFF, BS_GROUPBOX | vis, 6, 4, 244, 46);
    t.Add(L"Static", L"&Name:", 0xFFFF, SS_LEFT | vis, 12, 17, 30, 9);
    t.Add(L"ComboBox", L"", cmb4, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP | vis, 44, 15, 200, 120);
    t.Add(L"Static", L"Pape&r:", 0xFFFF, SS_LEFT | vis, 12, 33, 30, 9);
    t.Add(L"ComboBox", L"", cmb2, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP | vis, 44, 31, 200, 120);
    t.Add(L"Button", L"Print range", 0xFFFF, BS_GROUPBOX | vis, 6, 54, 134, 62);
    // WS_GROUP opens the radio group here and the one on edt1 ends it; within it, checking one
    // automatic radio button clears the others.
    t.Add(L"Button", L"&All", rad1, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | vis, 12, 66, 100, 10);
    t.Add(L"Button", L"Pa&ges", rad3, BS_AUTORADIOBUTTON | vis, 12, 80, 36, 10);
    t.Add(L"Button", L"&Selection", rad2, BS_AUTORADIOBUTTON | vis, 12, 98, 100, 10);
    t.Add(L"Static", L"&from:", 0xFFFF, SS_RIGHT | vis, 48, 81, 18, 9);
    t.Add(L"Edit", L"", edt1, ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP | vis, 68, 79, 28, 12);
    t.Add(L"Static", L"&to:", 0xFFFF, SS_RIGHT | vis, 96, 81, 12, 9);
    t.Add(L"Edit", L"", edt2, ES_NUMBER | WS_BORDER | WS_TABSTOP | vis, 110, 79, 28, 12);
    t.Add(L"Button", L"Copies", 0xFFFF, BS_GROUPBOX | vis, 146, 54, 104, 62);
    t.Add(L"Static", L"Number of &copies:", 0xFFFF, SS_LEFT | vis, 152, 68, 62, 9);
    t.Add(L"Edit", L"", edt3, ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP | vis, 216, 66, 28, 12);
    t.Add(L"Button", L"C&ollate", chx2, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP | vis, 152, 88, 80, 10);
    t.Add(L"Button", L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP | vis, 146, 122, 50, 14);
    t.Add(L"Button", L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | vis, 200, 122, 50, 14);
    return t.Get();
}

}  // namespace

BOOL PrintDlgW(LPPRINTDLGW pd) {
    if (!tavdlg::CheckStruct(pd)) return FALSE;
    // Cleared first, so that the returns below without a DC do not leave an old handle in the
    // record.
    pd->hDC = nullptr;
    bool collate = (pd->Flags & PD_COLLATE) != 0;
    int copies = pd->nCopies > 0 ? pd->nCopies : 1;
    // The device mode given keeps the copies chosen before.
    if ((pd->Flags & PD_USEDEVMODECOPIES) && pd->hDevMode != nullptr) {
        if (const auto* dm = (const DEVMODEW*)::GlobalLock(pd->hDevMode)) {
            // A block with dmSize 0 is not filled in yet, so the copies and collate setting of the
            // record stay in force.
            if (dm->dmSize != 0 && dm->dmCopies > 0) {
                copies = dm->dmCopies;
                collate = dm->dmCollate != 0;
            }
            ::GlobalUnlock(pd->hDevMode);
        }
    }
    // PD_RETURNDEFAULT asks for the default printer, so both handles must be null on entry; a
    // block given would name a printer of its own.
    if ((pd->Flags & PD_RETURNDEFAULT) && (pd->hDevMode != nullptr || pd->hDevNames != nullptr)) {
        tavdlg::SetCommDlgError(PDERR_RETDEFFAILURE);
        return FALSE;
    }
    const wchar_t* caption = (pd->Flags & PD_PRINTSETUP) ? L"Print Setup" : L"Print";
    PrintState d;
    d.pd = pd;
    std::wstring why;
    // Failing to list and listing nothing both end with PDERR_NODEFAULTPRN; they differ only in
    // the reason shown, as TavEnumPrinters is handed why for the first case.
    const bool listed = TavEnumPrinters(&d.printers, &why) != FALSE;
    if (!listed || d.printers.empty()) {
        // Nothing is printed; the person is told why.
        if (listed) why = L"The printing system has no printers.";
        // PD_RETURNDEFAULT runs without any window, so the caller learns of the failure from the
        // error code alone.
        if (!(pd->Flags & PD_RETURNDEFAULT))
            ::MessageBoxW(pd->hwndOwner, (L"No printer is available.\n\n" + why).c_str(), caption,
                          MB_OK | MB_ICONEXCLAMATION);
        tavdlg::SetCommDlgError(PDERR_NODEFAULTPRN);
        return FALSE;
    }
    // The printer must be set before the paper, because ChosenPaper looks in the list of
    // d.printer.
    d.printer = ChosenPrinter(d);
    d.paper = ChosenPaper(d);
    // No dialog and no request here: the range and pages of the record pass straight to Finish
    // along with the default printer.
    if (pd->Flags & PD_RETURNDEFAULT)
        return Finish(d, pd->Flags & (PD_SELECTION | PD_PAGENUMS), pd->nFromPage, pd->nToPage, copies, collate);

    TAVSTDDIALOG& rq = d.request;
    rq.kind = TAVSD_PRINT;
    rq.hwndOwner = pd->hwndOwner;
    rq.caption = caption;
    rq.text = d.printers[(size_t)d.printer].name;
    for (const TAVPRINTER& p : d.printers) rq.printers.push_back(p.name);
    for (const TAVPAPER& p : d.printers[(size_t)d.printer].papers) rq.papers.push_back(p.name);
    // With a paper of -1 there is no list entry to name, so the index must be checked before it is
    // used.
    if (d.paper >= 0) rq.paper = d.printers[(size_t)d.printer].papers[(size_t)d.paper].name;
    rq.flags = pd->Flags;
    rq.minPage = pd->nMinPage;
    rq.maxPage = pd->nMaxPage;
    rq.fromPage = pd->nFromPage;
    rq.toPage = pd->nToPage;
    rq.copies = copies;
    TAVSTDANSWER answer;
    // Filled in beforehand, so that fields Ask leaves alone carry the record's values into the
    // checks below.
    answer.fromPage = pd->nFromPage;
    answer.toPage = pd->nToPage;
    answer.copies = copies;
    answer.flags = pd->Flags & (PD_SELECTION | PD_PAGENUMS | PD_COLLATE);
    if (tavdlg::Ask(rq, answer)) {
        // Any other result counts as cancelled and returns before Finish, so the record's choices
        // stay as they were.
        if (answer.result != IDOK) return FALSE;
        DWORD range = answer.flags & (PD_SELECTION | PD_PAGENUMS);
        // The dialog would not let these be chosen: all pages instead.
        if (pd->Flags & PD_NOPAGENUMS) range &= ~(DWORD)PD_PAGENUMS;
        if (pd->Flags & PD_NOSELECTION) range &= ~(DWORD)PD_SELECTION;
        int from = answer.fromPage, to = answer.toPage;
        // Tested after the forbidden bits are removed: a page range under PD_NOPAGENUMS becomes
        // all pages and its numbers no longer matter.
        if ((range & PD_PAGENUMS) && (from < pd->nMinPage || to > pd->nMaxPage || from > to)) {
            // A range outside the document is refused, as the dialog refuses it.
            return FALSE;
        }
        // Only a printer and a paper the lists offer can be chosen.
        if (!answer.printer.empty()) {
            auto it = std::find_if(d.printers.begin(), d.printers.end(),
                                   [&](const TAVPRINTER& p) { return p.name == answer.printer; });
            if (it == d.printers.end()) return FALSE;
            // Naming the printer already chosen keeps its paper, including a size of its own; a
            // different printer starts from its default paper. The paper is looked up afterwards,
            // so its name is searched in the new printer's list.
            if ((int)(it - d.printers.begin()) != d.printer) {
                d.printer = (int)(it - d.printers.begin());
                d.paper = it->defaultPaper;
            }
        }
        if (!answer.paper.empty()) {
            const auto& papers = d.printers[(size_t)d.printer].papers;
            auto it = std::find_if(papers.begin(), papers.end(),
                                   [&](const TAVPAPER& p) { return p.name == answer.paper; });
            if (it == papers.end()) return FALSE;
            d.paper = (int)(it - papers.begin());
        }
        return Finish(d, range, from, to, answer.copies, (answer.flags & PD_COLLATE) != 0);
    }

    TavRegisterControlClasses();
    // In dialog units. The lowest controls end at 122 + 14 = 136 and the widest at 6 + 244 = 250,
    // which leaves 6 units at the bottom and the right; controls added later must fit or the size
    // must grow.
    tavdlg::TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_NOFAILCREATE |
                                  DS_CENTER,
                              WS_EX_DLGMODALFRAME, 256, 142, rq.caption);
    INT_PTR r = ::DialogBoxIndirectParamW(pd->hInstance, BuildPrintTemplate(t), tavdlg::OwnerTop(pd->hwndOwner), &PrintProc,
                                          (LPARAM)&d);
    // Only a dialog that could not be created sets an error here, so a caller can tell it from
    // Cancel, which sets none.
    if (r == -1) {
        tavdlg::SetCommDlgError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    // The dialog ends with IDABORT when Finish fails; that gives FALSE like Cancel, but with the
    // error code Finish has set.
    return r == IDOK;
}
