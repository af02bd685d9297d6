#pragma once
// The printing system, as the printer DCs use it (printers.cpp).
#include "gdi/printers.h"

#include <functional>
#include <string>
#include <vector>

namespace tgdi {
struct Bitmap;

// TAVIRO_PRINTING=pages: the page printer is the only printer.
bool PagesOnly();
// Whether the printing system has a printer of this name; its default paper
// in *defaultPaper (left as it is when the printer names none).
bool FindSystemPrinter(const std::wstring& name, TAVPAPER* defaultPaper);
// Sends the pages as one PDF job; false with the reason in *error.
bool SubmitPages(const std::wstring& printer, const std::wstring& title, const std::vector<Bitmap*>& pages, int dpi,
                 int copies, std::wstring* error);
// The pages as a PDF document, written through the sink.
bool WritePdf(const std::vector<Bitmap*>& pages, int dpi, const std::function<bool(const char*, size_t)>& sink);
}  // namespace tgdi
