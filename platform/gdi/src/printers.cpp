// The printing system's printers (CUPS): the list with papers and fonts, and
// the jobs printer DCs send as PDF documents of their page bitmaps.
#include "gdi/printers.h"

#include "gdi_internal.h"
#include "printers_internal.h"

#include "core/path.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <cups/pwg.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

namespace tgdi {

// Lists the CUPS printers with their papers and fonts, and sends page bitmaps to them as PDF jobs.
// TavEnumPrinters and FindSystemPrinter both read papers through ReadPapers, so they agree on the
// default paper. SubmitPages looks up the destination, creates a job, opens a document and lets
// PdfWriter push its bytes into the open request through a sink, then finishes the document. With
// TAVIRO_PRINTING set to "pages" the list holds just the built-in page printer, and the lookup and
// font calls return before they reach CUPS. Failure texts come from the library's last error, so
// they must be built before another CUPS call replaces it.
bool PagesOnly() {
    const char* v = std::getenv("TAVIRO_PRINTING");
    return v != nullptr && std::strcmp(v, "pages") == 0;
}

namespace {

std::wstring Widen(const char* s) { return s ? TavWidenUtf8(s) : std::wstring(); }

// The printing system's reason for the last failure, in a sentence.
std::wstring SystemError(const wchar_t* what) {
    // The caller passes the text without a full stop. The result reads "what: reason." or just
    // "what." when the library gives no reason.
    std::wstring text = what;
    const char* reason = cupsLastErrorString();
    if (reason != nullptr && *reason) {
        text += L": ";
        text += Widen(reason);
    }
    text += L".";
    return text;
}

// Owns the array cupsGetDests2 allocates and frees it on each way out of the caller. The library
// needs the count to free it, so the two fields belong together, and a copy of this struct would
// free the array twice.
struct DestList {
    cups_dest_t* dests = nullptr;
    int count = 0;
    ~DestList() {
        if (dests) cupsFreeDests(count, dests);
    }
};

// The destinations of the printing system; false when it does not answer.
bool GetDests(DestList& list, std::wstring* error) {
    list.count = cupsGetDests2(CUPS_HTTP_DEFAULT, &list.dests);
    // An empty list alone is no failure, since a system may have no printers. It counts as one
    // only when the last status lies beyond the successful ones and is not "not found".
    if (list.count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
        cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
        if (error) *error = SystemError(L"The printing system cannot be reached");
        return false;
    }
    return true;
}

// A paper's name for people: the printer's own, else the usual one of its
// size ("A4"), else the printing system's name.
std::wstring PaperName(cups_dest_t* dest, cups_dinfo_t* info, cups_size_t& size) {
    if (const char* shown = cupsLocalizeDestMedia(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size);
        shown && *shown)
        return Widen(shown);
    std::string id = size.media;
    const std::string borderless = "_borderless";
    // The table of standard sizes is asked for the plain size: "iso_a4_210x297mm_borderless" is
    // cut to "iso_a4_210x297mm", which gives "A4". An id that consists of the suffix alone is left
    // as it is.
    if (id.size() > borderless.size() && id.compare(id.size() - borderless.size(), borderless.size(), borderless) == 0)
        id.resize(id.size() - borderless.size());
    if (pwg_media_t* m = pwgMediaForPWG(id.c_str()); m && m->ppd && *m->ppd) return Widen(m->ppd);
    return Widen(size.media);
}

// Whether a listed paper is the one of this name, or a variant of it
// ("iso_a4_210x297mm_borderless").
bool SamePaper(const char* listed, const std::string& name) {
    const size_t n = name.size();
    // The character after the prefix decides: "iso_a4_210x297mm" matches itself and its
    // "_borderless" variant, while "iso_a" does not match "iso_a4" because a "4" follows. An empty
    // name would be a prefix of everything and is refused first.
    return !name.empty() && std::strncmp(listed, name.c_str(), n) == 0 && (listed[n] == 0 || listed[n] == '_');
}

void ReadPapers(cups_dest_t* dest, TAVPRINTER& printer) {
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    // Without the destination's details the printer stays in the list, with no papers and its
    // default index untouched.
    if (info == nullptr) return;
    const unsigned flags = CUPS_MEDIA_FLAGS_DEFAULT;
    const int n = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest, info, flags);
    // The default paper by the name the printer gives it, else as the
    // library chooses it.
    std::string defaultName;
    if (ipp_attribute_t* a = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media"))
        if (const char* v = ippGetString(a, 0, nullptr)) defaultName = v;
    cups_size_t def{};
    // The library's own choice is asked for only when the printer names no default, so the
    // printer's answer wins.
    if (defaultName.empty() && cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, flags, &def))
        defaultName = def.media;
    for (int i = 0; i < n; ++i) {
        cups_size_t size{};
        if (!cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest, info, i, flags, &size)) continue;
        if (size.width <= 0 || size.length <= 0) continue;
        TAVPAPER paper;
        paper.id = Widen(size.media);
        paper.name = PaperName(dest, info, size);
        // Adding 5 rounds to the nearest tenth: a width of 21590 hundredths becomes 2159, and
        // 21595 becomes 2160.
        paper.width = (size.width + 5) / 10;  // hundredths to tenths of a millimetre
        paper.length = (size.length + 5) / 10;
        // Borderless and other variants of one size are listed once.
        bool seen = false;
        for (const auto& p : printer.papers) seen = seen || p.id == paper.id;
        if (seen) continue;
        // A negative index means that no default is chosen yet, so the first match stays. The size
        // of the list is the index this paper is about to get, which is why this comes before
        // push_back.
        if (printer.defaultPaper < 0 && SamePaper(size.media, defaultName))
            printer.defaultPaper = (int)printer.papers.size();
        printer.papers.push_back(std::move(paper));
    }
    cupsFreeDestInfo(info);
    // When no listed paper matched the default name, the first one serves. A printer without
    // papers keeps its negative index, which FindSystemPrinter tests before it uses it.
    if (printer.defaultPaper < 0 && !printer.papers.empty()) printer.defaultPaper = 0;
}

// Stands in for the CUPS list in pages mode. Sizes are in tenths of a millimetre, as ReadPapers
// gives them: Letter is 215.9 by 279.4 mm. Index 0 makes Letter the default.
TAVPRINTER PagePrinter() {
    TAVPRINTER p;
    p.name = TAV_PAGE_PRINTER_NAME;
    p.isDefault = TRUE;
    p.papers = {{L"Letter", L"na_letter_8.5x11in", 2159, 2794}, {L"A4", L"iso_a4_210x297mm", 2100, 2970}};
    p.defaultPaper = 0;
    return p;
}

// A family name from a PostScript font name: "Helvetica-BoldOblique" is
// "Helvetica", "Times-Roman" is "Times".
std::wstring FamilyOf(const std::string& font) {
    static const char* const styles[] = {"Bold", "Oblique", "Italic", "Roman", "Book", "Demi", "Light", "Medium",
                                         "Regular"};
    size_t dash = font.find('-');
    // A name without a dash, or one that starts with a dash, has no style part to cut off and is
    // returned whole.
    if (dash == std::string::npos || dash == 0) return Widen(font.c_str());
    std::string rest = font.substr(dash + 1);
    bool style = false;
    // Searching at position 0 only makes this a prefix test, so "BoldOblique" matches "Bold".
    // "Narrow" matches no style, so "Helvetica-Narrow", which has no second dash, keeps its full
    // name.
    for (const char* s : styles) style = style || rest.rfind(s, 0) == 0;
    if (!style) {
        // "Helvetica-Narrow-Bold": the family keeps its width.
        size_t second = font.find('-', dash + 1);
        if (second == std::string::npos) return Widen(font.c_str());
        return Widen(font.substr(0, second).c_str());
    }
    return Widen(font.substr(0, dash).c_str());
}

// PDF of page bitmaps, written through a sink as it is made.
class PdfWriter {
public:
    explicit PdfWriter(std::function<bool(const char*, size_t)> sink) : sink_(std::move(sink)) {}

    // Object numbers are fixed before anything is written, so objects can refer to later ones: 1
    // is the catalogue, 2 the page tree, and page i takes 3 + 3i for itself, the next for its
    // drawing and the one after for its image. Two pages use numbers up to 8, and offsets_ has 9
    // entries with the unused 0. The resolution must not be zero, as page sizes are divided by it.
    bool Write(const std::vector<Bitmap*>& pages, int dpi) {
        const size_t n = pages.size();
        offsets_.assign(3 + 3 * n, 0);
        if (!Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n")) return false;
        if (!Object(1, "<< /Type /Catalog /Pages 2 0 R >>")) return false;
        std::string kids;
        for (size_t i = 0; i < n; ++i) kids += std::to_string(3 + 3 * i) + " 0 R ";
        if (!Object(2, "<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(n) + " >>")) return false;
        for (size_t i = 0; i < n; ++i) {
            const Bitmap* b = pages[i];
            const int page = (int)(3 + 3 * i), content = page + 1, image = page + 2;
            char w[32], h[32];
            // PDF measures in points, 72 to the inch: 2550 pixels at 300 dpi become 612.00.
            std::snprintf(w, sizeof w, "%.2f", b->width * 72.0 / dpi);
            std::snprintf(h, sizeof h, "%.2f", b->height * 72.0 / dpi);
            const std::string box = std::string(w) + " " + h;
            if (!Object(page, std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ") + box +
                                  "] /Resources << /XObject << /Im0 " + std::to_string(image) +
                                  " 0 R >> >> /Contents " + std::to_string(content) + " 0 R >>"))
                return false;
            // An image in PDF fills a square of one by one, so the matrix stretches it to the page
            // size. Its first row lands at the top, and the bitmap rows need no flipping.
            const std::string draw = std::string("q ") + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q";
            if (!Stream(content, "<< /Length " + std::to_string(draw.size()) + " >>", draw)) return false;
            // The dictionary with the length goes out before the data, so the whole image is
            // deflated in memory first. Only one page's data is held at a time.
            std::string data;
            if (!Deflate(*b, data)) return false;
            if (!Stream(image,
                        "<< /Type /XObject /Subtype /Image /Width " + std::to_string(b->width) + " /Height " +
                            std::to_string(b->height) +
                            " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length " +
                            std::to_string(data.size()) + " >>",
                        data))
                return false;
        }
        // The trailer must give the position where the table starts, so the count is taken before
        // the table is put.
        const size_t xref = written_;
        std::string table = "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
        for (size_t i = 1; i < offsets_.size(); ++i) {
            char line[24];
            // An entry has to be exactly 20 bytes, because readers find entries by multiplication:
            // ten digits, a space, five digits, a space, "n", a space and the newline.
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets_[i]);
            table += line;
        }
        table += "trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root 1 0 R >>\nstartxref\n" +
                 std::to_string(xref) + "\n%%EOF\n";
        return Put(table);
    }

private:
    bool Put(const std::string& s) {
        // The count must cover each byte the sink gets, since the object offsets are taken from
        // it. Output that went around Put would shift the whole table.
        written_ += s.size();
        return sink_(s.data(), s.size());
    }
    bool Object(int id, const std::string& body) {
        // The offset is that of the object's first byte, so it is noted before the text goes out.
        offsets_[(size_t)id] = written_;
        return Put(std::to_string(id) + " 0 obj\n" + body + "\nendobj\n");
    }
    bool Stream(int id, const std::string& dict, const std::string& data) {
        offsets_[(size_t)id] = written_;
        // The line break before "endstream" is not part of the data and is not counted in the
        // length.
        return Put(std::to_string(id) + " 0 obj\n" + dict + "\nstream\n") && Put(data) && Put("\nendstream\nendobj\n");
    }
    // The page's pixels as RGB rows, deflated.
    static bool Deflate(const Bitmap& b, std::string& out) {
        z_stream z{};
        if (deflateInit(&z, 6) != Z_OK) return false;
        std::vector<unsigned char> row((size_t)b.width * 3);
        std::vector<unsigned char> buf(1 << 16);
        bool ok = true;
        for (int y = 0; y < b.height && ok; ++y) {
            const uint32_t* px = b.store.data() + (size_t)y * (size_t)b.width;
            for (int x = 0; x < b.width; ++x) {
                // Pixels hold red in bits 16 to 23, green below it and blue lowest. The casts keep
                // one byte each, and the top byte is dropped.
                row[(size_t)x * 3] = (unsigned char)(px[x] >> 16);
                row[(size_t)x * 3 + 1] = (unsigned char)(px[x] >> 8);
                row[(size_t)x * 3 + 2] = (unsigned char)px[x];
            }
            z.next_in = row.data();
            z.avail_in = (uInt)row.size();
            // The last row is sent with Z_FINISH, which makes zlib write out what it still holds
            // and end the stream.
            const int flush = y + 1 == b.height ? Z_FINISH : Z_NO_FLUSH;
            // A full output buffer may mean that more is waiting, so deflate is called again until
            // it leaves space. For a row that compresses well this runs once, and often appends
            // nothing yet.
            do {
                z.next_out = buf.data();
                z.avail_out = (uInt)buf.size();
                if (deflate(&z, flush) == Z_STREAM_ERROR) {
                    ok = false;
                    break;
                }
                out.append((const char*)buf.data(), buf.size() - z.avail_out);
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
        return ok;
    }

    std::function<bool(const char*, size_t)> sink_;
    std::vector<size_t> offsets_;
    size_t written_ = 0;
};

}  // namespace

bool FindSystemPrinter(const std::wstring& name, TAVPAPER* defaultPaper) {
    if (name.empty() || PagesOnly()) return false;
    const std::string narrow = TavNarrowUtf8(name);
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, narrow.c_str(), nullptr);
    if (dest == nullptr) return false;
    TAVPRINTER printer;
    ReadPapers(dest, printer);
    // The papers are copies in printer by now, so the destination can go before the default is
    // handed out.
    cupsFreeDests(1, dest);
    if (defaultPaper && printer.defaultPaper >= 0) *defaultPaper = printer.papers[(size_t)printer.defaultPaper];
    return true;
}

bool WritePdf(const std::vector<Bitmap*>& pages, int dpi, const std::function<bool(const char*, size_t)>& sink) {
    PdfWriter w(sink);
    return w.Write(pages, dpi);
}

// The text of a failure is stored without a null test, so error must point to a string. Once the
// job exists, each later failure cancels it, so that no empty or partial job stays in the queue.
bool SubmitPages(const std::wstring& printerName, const std::wstring& title, const std::vector<Bitmap*>& pages,
                 int dpi, int copies, std::wstring* error) {
    const std::string name = TavNarrowUtf8(printerName);
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
    if (dest == nullptr) {
        *error = SystemError((L"The printer \"" + printerName + L"\" cannot be reached").c_str());
        return false;
    }
    // The holders free the library's objects on each return, in reverse order: options, then
    // details, then the destination.
    std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)> destHolder(dest, [](cups_dest_t* d) { cupsFreeDests(1, d); });
    // The library's connection to the server the destination came from.
    http_t* http = CUPS_HTTP_DEFAULT;
    cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
    std::unique_ptr<cups_dinfo_t, void (*)(cups_dinfo_t*)> infoHolder(info, [](cups_dinfo_t* i) {
        if (i) cupsFreeDestInfo(i);
    });

    cups_option_t* options = nullptr;
    int count = 0;
    // The library may move the option array as it grows, so both the count and the pointer are
    // passed on from call to call. A single copy is left to the printer's default.
    if (copies > 1) count = cupsAddOption("copies", std::to_string(copies).c_str(), count, &options);
    // The paper of the first page, when the printer has one of its size.
    if (info != nullptr && !pages.empty()) {
        // The page size in the unit the library uses: 2550 pixels at 300 dpi give 2550 * 2540 /
        // 300 = 21590.
        const int w = (int)std::lround(pages[0]->width * 2540.0 / dpi);  // hundredths of a millimetre
        const int l = (int)std::lround(pages[0]->height * 2540.0 / dpi);
        const int n = cupsGetDestMediaCount(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
        for (int i = 0; i < n; ++i) {
            cups_size_t size{};
            if (!cupsGetDestMediaByIndex(http, dest, info, i, CUPS_MEDIA_FLAGS_DEFAULT, &size)) continue;
            // Sides may differ by 100 hundredths, one millimetre, which absorbs pixel rounding.
            // The second test takes a landscape page, so 29700 by 21000 finds upright A4. The
            // first match is used.
            const bool same = (std::abs(size.width - w) <= 100 && std::abs(size.length - l) <= 100) ||
                              (std::abs(size.width - l) <= 100 && std::abs(size.length - w) <= 100);
            if (same) {
                count = cupsAddOption("media", size.media, count, &options);
                break;
            }
        }
    }
    // The lambda copies count, so the holder must be made after the last option is added, or it
    // would free too few.
    std::unique_ptr<cups_option_t, std::function<void(cups_option_t*)>> optionsHolder(
        options, [count](cups_option_t* o) { cupsFreeOptions(count, o); });

    const std::string narrowTitle = TavNarrowUtf8(title.empty() ? std::wstring(L"Document") : title);
    int job = 0;
    // Statuses up to "conflicting" mean that the job was accepted, perhaps with options ignored or
    // replaced. The job number is tested as well, because the calls below need it.
    if (cupsCreateDestJob(http, dest, info, &job, narrowTitle.c_str(), count, options) > IPP_STATUS_OK_CONFLICTING ||
        job <= 0) {
        *error = SystemError((L"The printer \"" + printerName + L"\" took no job").c_str());
        return false;
    }
    // The final 1 says that this is the job's only document. "Continue" is the server's sign that
    // it is ready for the data.
    if (cupsStartDestDocument(http, dest, info, job, narrowTitle.c_str(), CUPS_FORMAT_PDF, 0, nullptr, 1) !=
        HTTP_STATUS_CONTINUE) {
        *error = SystemError((L"The printer \"" + printerName + L"\" took no document").c_str());
        // The error text is taken before this call, which would replace the library's last error.
        cupsCancelDestJob(http, dest, job);
        return false;
    }
    const bool written = WritePdf(pages, dpi, [http](const char* data, size_t size) {
        return cupsWriteRequestData(http, data, size) == HTTP_STATUS_CONTINUE;
    });
    // The request is finished even after a failed write, since the document was opened and the
    // connection still waits for its end.
    const ipp_status_t finished = cupsFinishDestDocument(http, dest, info);
    if (!written || finished > IPP_STATUS_OK_CONFLICTING) {
        *error = SystemError((L"The document could not be sent to the printer \"" + printerName + L"\"").c_str());
        cupsCancelDestJob(http, dest, job);
        return false;
    }
    return true;
}

}  // namespace tgdi

using namespace tgdi;

BOOL TavEnumPrinters(std::vector<TAVPRINTER>* printers, std::wstring* error) {
    if (printers == nullptr) return FALSE;
    printers->clear();
    if (PagesOnly()) {
        printers->push_back(PagePrinter());
        return TRUE;
    }
    DestList list;
    if (!GetDests(list, error)) return FALSE;
    for (int i = 0; i < list.count; ++i) {
        cups_dest_t* d = &list.dests[i];
        if (d->instance != nullptr) continue;  // the user's saved option sets of a printer
        TAVPRINTER p;
        p.name = Widen(d->name);
        p.isDefault = d->is_default ? TRUE : FALSE;
        ReadPapers(d, p);
        printers->push_back(std::move(p));
    }
    // Brings the default printer to the front. The stable sort leaves the others in the order CUPS
    // gave them.
    std::stable_sort(printers->begin(), printers->end(),
                     [](const TAVPRINTER& a, const TAVPRINTER& b) { return a.isDefault && !b.isDefault; });
    return TRUE;
}

std::vector<std::wstring> TavGetPrinterFonts(LPCWSTR printer) {
    std::vector<std::wstring> fonts;
    if (printer == nullptr || PagesOnly()) return fonts;
    const std::string name = TavNarrowUtf8(printer);
    // The printer's description file, when it has one, names its fonts.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const char* file = cupsGetPPD2(CUPS_HTTP_DEFAULT, name.c_str());
#pragma GCC diagnostic pop
    if (file == nullptr) return fonts;
    // The name lies in a buffer of the library, so it is copied. The file is a temporary one and
    // is removed by this path at the end.
    const std::string path = file;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("*Font ", 0) != 0) continue;
        const size_t colon = line.find(':');
        // The name starts after the 6 characters of "*Font ". In "*Font Times-Roman: Standard" the
        // text up to the colon is "Times-Roman", which FamilyOf makes "Times".
        if (colon == std::string::npos || colon <= 6) continue;
        std::string font = line.substr(6, colon - 6);
        while (!font.empty() && (font.back() == ' ' || font.back() == '\t')) font.pop_back();
        if (font.empty()) continue;
        std::wstring family = FamilyOf(font);
        // The styles of one family come as separate lines, so a family is added once, at its first
        // appearance.
        if (std::find(fonts.begin(), fonts.end(), family) == fonts.end()) fonts.push_back(std::move(family));
    }
    ::unlink(path.c_str());
    return fonts;
}
