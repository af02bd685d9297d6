#pragma once
// The printers a program may print on: those of the printing system (CUPS),
// with their papers and the fonts they name, and the page printer, which
// keeps its pages as bitmaps and sends them nowhere.
#include "gdi/wingdi.h"

#include <string>
#include <vector>

// The page printer. It is the only printer when TAVIRO_PRINTING=pages is set
// (the printing system is not asked then); otherwise it is not listed, but a
// DC made for it by name keeps its pages all the same.
#define TAV_PAGE_PRINTER_NAME L"Page Printer"

#ifndef ERROR_INVALID_PRINTER_NAME
#define ERROR_INVALID_PRINTER_NAME 1801L
#endif

struct TAVPAPER {
    std::wstring name;  // as the printer names it to people ("A4")
    std::wstring id;    // the printing system's name ("iso_a4_210x297mm")
    int width = 0;      // tenths of a millimetre
    int length = 0;
};

struct TAVPRINTER {
    std::wstring name;
    BOOL isDefault = FALSE;
    std::vector<TAVPAPER> papers;
    int defaultPaper = -1;  // an index in papers; -1 when it names none
};

// The printers there are, the default first. FALSE, with the reason in
// *error, when no printing system answers; TRUE with an empty list when it
// answers with no printers.
BOOL TavEnumPrinters(std::vector<TAVPRINTER>* printers, std::wstring* error);

// The families of the device fonts a printer names (none for most).
std::vector<std::wstring> TavGetPrinterFonts(LPCWSTR printer);

// Why the last StartDoc or EndDoc of a printer DC failed ("" when it did not).
std::wstring TavGetPrintError(HDC hdc);

// Deletes the pages a printer DC has kept so far.
void TavDiscardPrinterPages(HDC hdc);
