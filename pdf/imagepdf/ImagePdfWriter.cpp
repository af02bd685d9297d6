/*
 * Writes a PDF front to back: catalog, information and font objects first, then three objects per
 * image (page, drawing stream, JPEG data), then the page tree, cross-reference table and trailer.
 * The image component in the list's dialog turns each source file into a temporary JPEG, whose
 * bytes are copied into the document. The offset of each object is noted just before it is
 * written, because the table at the end needs them all. A failure while a page is being written
 * drops that page and ends the loop, but the document is still completed; other failures remove
 * the output.
 */
#include "pdf/imagepdf/ImagePdfWriter.h"

#include "core/collections.h"
#include "core/exceptions.h"
#include "core/fs.h"
#include "core/guid.h"
#include "pdf/imagepdf/ClgAximage.h"

#include <new>
#include <vector>

namespace {

const BYTE kCrLf[2] = {0x0D, 0x0A};
const BYTE kLf[1] = {0x0A};

// One line and CR LF.
void Line(CFile& f, const CString& text) {
    WriteAnsiLine(f, text);
    f.Write(kCrLf, 2);
}

void Lines(CFile& f, std::initializer_list<LPCTSTR> lines) {
    for (LPCTSTR l : lines) Line(f, l);
}

// Ends in a single LF, not CR LF: the drawing stream's measured length counts one byte per line
// end.
void StreamLine(CFile& f, LPCTSTR text) {
    WriteAnsiLine(f, text);
    f.Write(kLf, 1);
}

// The value is cut to int, which is why the JPEG length is capped at 0x7FFFFFFF before it gets
// here.
CString Int(long long v) {
    CString s;
    s.Format(_T("%d"), (int)v);
    return s;
}

// The file's length, low 32 bits as a signed number.
CString LengthText(CFile& f) {
    CString s;
    s.Format(_T("%ld"), (long)(LONG)(DWORD)f.GetLength());
    return s;
}

// Output is only appended, so the current length is where the next object starts. After the 11
// bytes of the header line this gives "0000000011".
CString OffsetText(CFile& f) {
    CString s = LengthText(f);
    PadOffset10(s);
    return s;
}

// A literal string's content: backslash and both parentheses escaped.
CString Escaped(const CString& text) {
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        TCHAR c = text[i];
        if (c == _T('\\') || c == _T('(') || c == _T(')')) out += _T('\\');
        out += c;
    }
    return out;
}

CString ProgramFolder() {
    TCHAR module[MAX_PATH + 1] = {};
    ::GetModuleFileName(nullptr, module, MAX_PATH);
    CString folder(module);
    int cut = folder.ReverseFind(_T('\\'));
    if (cut >= 0) folder = folder.Left(cut);
    // The cut above also removed the backslash, so "C:\App\x.exe" ends up as "C:\App\". The empty
    // test must come first, as the index needs at least one character.
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != _T('\\')) folder += _T('\\');
    return folder;
}

// Removes a file if it exists; never fails.
void RemoveQuietly(const CString& path) {
    if (!path.IsEmpty()) ::DeleteFile(path);
}

// Thrown inside the writer when it gives up.
struct GiveUp {};

}  // namespace

void WriteAnsiLine(CFile& file, CString text) {
    // Through one buffer of 64 KB; a longer text goes in several writes.
    const int kBuffer = 65536;
    int length = text.GetLength();
    std::vector<BYTE> buf((size_t)(length < kBuffer ? length : kBuffer));
    for (int done = 0; done < length;) {
        int n = length - done < kBuffer ? length - done : kBuffer;
        // One byte per code unit (0x20AC becomes 0xAC), so a text's GetLength is also its size in
        // the file; the stream length relies on that.
        for (int i = 0; i < n; ++i) buf[(size_t)i] = (BYTE)(text[done + i] & 0xFF);
        file.Write(buf.data(), (UINT)n);
        done += n;
    }
}

void PadOffset10(CString& text) {
    int n = text.GetLength();
    // "345" gets seven zeros and becomes "0000000345", the fixed width of a cross-reference
    // offset. An empty text or one of ten or more characters is left alone.
    if (n >= 1 && n <= 9) text = CString(_T('0'), 10 - n) + text;
}

CString FormatPdfDate(CTime time) {
    // These stay 0 when the time cannot be converted, and the date part then reads "000".
    int year = 0, month = 0, day = 0;
    struct tm local;
    if (time.GetLocalTm(&local)) {
        year = local.tm_year + 1900;
        month = local.tm_mon + 1;
        day = local.tm_mday;
    }
    CString text;
    text.Format(_T("%d"), year);
    CString part;
    part.Format(month >= 1 && month <= 9 ? _T("0%d") : _T("%d"), month);
    text += part;
    part.Format(day >= 1 && day <= 9 ? _T("0%d") : _T("%d"), day);
    text += part;
    TIME_ZONE_INFORMATION zone = {};
    ::GetTimeZoneInformation(&zone);
    // Bias is the minutes to add to local time to get UTC, so its sign is the reverse of the
    // zone's: 300 gives "-", -60 gives "+".
    text += zone.Bias > 0 ? _T("-") : zone.Bias < 0 ? _T("+") : _T("Z");
    text += _T("''");
    return text;
}

CString NewGuidName() {
    GUID guid;
    ::CoCreateGuid(&guid);
    WCHAR text[64] = {};
    ::StringFromGUID2(guid, text, 64);
    return CString(text);
}

int WriteImagesToPdf(DClgAximage* list, CString outputPath, CString author, CString subject, CString tempFolder) {
    CString folder = tempFolder.IsEmpty() ? ProgramFolder() : tempFolder;
    // The folder is not empty here, since ProgramFolder returns at least a backslash; the index
    // depends on that.
    if (folder[folder.GetLength() - 1] != _T('\\')) folder += _T('\\');

    CFile out;
    // Returning here leaves whatever is at the path alone, as nothing has been set up to delete
    // it.
    if (!out.Open(outputPath, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary)) return 0;

    // Whatever stops the writer before the end takes the partial output and
    // the current temporary JPEG with it.
    CString tempPath;
    // The file is closed before it is deleted, since an open one could not be removed. tempPath is
    // captured by reference, so the current temporary file is meant, or none while it is empty.
    auto discard = [&]() {
        out.Abort();
        RemoveQuietly(outputPath);
        RemoveQuietly(tempPath);
    };

    try {
        CFileStatus status;
        CTime created(0);
        if (out.GetStatus(status)) created = status.m_ctime;
        CString date = FormatPdfDate(created);

        CString offset1, offset2, offset3, offset4;
        CStringArray offsets;  // objects 5 and up
        CStringArray pages;
        // Numbers 1 to 4 are fixed. Number 4, the page tree, is reserved now because pages name it
        // as their parent, but it is written last, when the pages are known.
        int counter = 4;

        Line(out, _T("%PDF-1.2 "));

        offset1 = OffsetText(out);
        Lines(out, {_T("1 0 obj"), _T("<<"), _T("/Type /Catalog"), _T("/Pages 4 0 R"), _T("/PageMode /UseOutlines"),
                    _T("/PageLayout /SinglePage"), _T(">>"), _T("endobj")});

        offset2 = OffsetText(out);
        Lines(out, {_T("2 0 obj"), _T("<<"), _T("/Producer (Ostrel Software Pvt. Ltd.)")});
        Line(out, _T("/Author (") + Escaped(author) + _T(")"));
        Line(out, _T("/CreationDate (D:") + date + _T(")"));
        Lines(out, {_T("/Creator ()"), _T("/Keywords ()")});
        Line(out, _T("/Subject (") + Escaped(subject) + _T(")"));
        Line(out, _T("/Title ()"));
        Line(out, _T("/ModDate (D:") + date + _T(")"));
        Lines(out, {_T(">>"), _T("endobj")});

        offset3 = OffsetText(out);
        Lines(out, {_T("3 0 obj"), _T("<<"), _T("/Type /Font"), _T("/Subtype /TrueType"),
                    _T("/Encoding /WinAnsiEncoding"), _T("/FirstChar 32"), _T("/LastChar 255"),
                    _T("/BaseFont /Helvetica"), _T("/Name /F0"), _T(">>"), _T("endobj")});

        CAximagectrl1& image = list->m_ctlImage;
        POSITION pos = list->m_lstImagePaths.GetHeadPosition();
        while (pos != nullptr) {
            // GetNext has already moved pos on, so a continue below goes to the next image.
            CString path = list->m_lstImagePaths.GetNext(pos);

            // Conversion to a temporary JPEG file.
            image.Refresh();
            long pngCode = image.GetFormatCode(_T("png"));
            if (image.LoadFromFile(path, pngCode) == 0) {
                image.GetLastErrorText();
                continue;
            }
            image.SetJpegQuality(100);
            image.Refresh();
            // Set before the save, so that discard also finds a file left half written. The new
            // GUID keeps the name from clashing with other files.
            tempPath = folder + NewGuidName() + _T(".jpeg");
            BOOL grey = image.GetBitsPerPixel() == 8;
            long jpegCode = image.GetFormatCode(_T("jpeg"));
            if (image.SaveToFile(tempPath, jpegCode) == 0) {
                image.GetLastErrorText();
                // A failed save may have left a file. The image is skipped without a page, and no
                // object number has been used yet.
                RemoveQuietly(tempPath);
                tempPath.Empty();
                continue;
            }
            CFile jpeg;
            // Ends the whole document with result 0, unlike a failed load or save, which only
            // skips the image.
            if (!jpeg.Open(tempPath, CFile::modeRead | CFile::typeBinary)) throw GiveUp();
            // A length that cannot be read counts as 0 (so does one beyond
            // what a page's stream can hold): the page is written with an
            // empty image and the loop goes on.
            ULONGLONG jpegLength = 0;
            try {
                jpegLength = jpeg.GetLength();
            } catch (CException* e) {
                e->Delete();
            }
            if (jpegLength > 0x7FFFFFFF) jpegLength = 0;

            // The page's three objects; a failure among them ends the page
            // loop and takes back what the page wrote.
            ULONGLONG pageStart = out.GetLength();
            // Together with pageStart, these are the state to return to when the page fails, so
            // that numbers, offsets and file contents stay in step.
            int counterBefore = counter;
            INT_PTR offsetsBefore = offsets.GetSize();
            bool pageFailed = false;
            try {
                // The JPEG is read first so that "/Length" is the number of
                // bytes that follow.
                std::vector<BYTE> bytes((size_t)jpegLength);
                UINT got = bytes.empty() ? 0 : jpeg.Read(bytes.data(), (UINT)bytes.size());
                // A short read shrinks the buffer, so the length written later matches the bytes
                // that follow it.
                bytes.resize(got);
                jpeg.Close();

                // The first image gets 5 for the page, 6 for the drawing stream and 7 for the
                // JPEG; the second gets 8 to 10. The page can therefore refer to n + 1 and n + 2
                // before they exist.
                int n = counter + 1;
                counter = n;
                offsets.Add(OffsetText(out));
                Line(out, Int(n) + _T(" 0 obj"));
                Lines(out, {_T("<<"), _T("/Type /Page"), _T("/Parent 4 0 R")});
                CString boxWidth = Int(image.GetImageWidth());
                CString boxHeight = Int(image.GetImageHeight());
                Line(out, _T("/MediaBox [0 0 ") + boxWidth + _T(" ") + boxHeight + _T(" ]"));
                Lines(out, {_T("/Resources <<"), _T("/Font <<"), _T("/F0 3 0 R"), _T(">>"), _T("/XObject <<")});
                Line(out, _T("/ ") + Int(n + 2) + _T(" 0 R"));
                Lines(out, {_T(">>"), _T("/ProcSet [/PDF /Text /ImageB /ImageC /ImageI]"), _T(">>")});
                Line(out, _T("/Contents [") + Int(n + 1) + _T(" 0 R]"));
                Lines(out, {_T(">>"), _T("endobj")});

                counter = n + 1;
                offsets.Add(OffsetText(out));
                Line(out, Int(n + 1) + _T(" 0 obj"));
                Line(out, _T("<<"));
                // The length stands ahead of the stream, so the line is measured first and written
                // below. The loaded image must not change between the two calls.
                list->WriteImageContent(out, TRUE);
                Line(out, _T("/Length ") + list->m_strContentLength);
                Lines(out, {_T("/Filter []"), _T(">>"), _T("stream")});
                StreamLine(out, _T("/F0 10 Tf"));
                StreamLine(out, _T("q"));
                list->WriteImageContent(out, FALSE);
                out.Write(kLf, 1);
                StreamLine(out, _T("/ Do"));
                StreamLine(out, _T("Q"));
                out.Write(kLf, 1);
                Lines(out, {_T("endstream"), _T("endobj")});

                counter = n + 2;
                offsets.Add(OffsetText(out));
                Line(out, Int(n + 2) + _T(" 0 obj"));
                Line(out, _T("<<"));
                Line(out, _T("/Length ") + Int((long long)bytes.size()));
                Lines(out, {_T("/Filter [/DCTDecode ]"), _T("/Type /XObject"), _T("/Subtype /Image")});
                Line(out, grey ? _T("/ColorSpace /DeviceGray") : _T("/ColorSpace /DeviceRGB"));
                Line(out, _T("/Width ") + Int(image.GetImageWidth()));
                Line(out, _T("/Height ") + Int(image.GetImageHeight()));
                Lines(out, {_T("/BitsPerComponent 8"), _T("/Name /"), _T(">>"), _T("stream")});
                if (!bytes.empty()) out.Write(bytes.data(), (UINT)bytes.size());
                // This LF only separates the data from "endstream" and is not counted in
                // "/Length".
                out.Write(kLf, 1);
                Lines(out, {_T("endstream"), _T("endobj")});

                // Added last, so the page tree lists only pages whose three objects were written
                // in full.
                pages.Add(Int(n));
            } catch (CException* e) {
                e->Delete();
                pageFailed = true;
            } catch (const std::bad_alloc&) {
                pageFailed = true;
            }
            // Closes the file if an exception skipped the Close above; it could not be deleted
            // while open.
            jpeg.Abort();
            RemoveQuietly(tempPath);
            tempPath.Empty();
            if (pageFailed) {
                counter = counterBefore;
                offsets.SetSize(offsetsBefore);
                // Cutting the file back removes the partial objects, and the seek puts the next
                // write at the new end. Earlier pages are kept.
                out.SetLength(pageStart);
                out.SeekToEnd();
                break;
            }
        }

        offset4 = OffsetText(out);
        Lines(out, {_T("4 0 obj"), _T("<<"), _T("/Type /Pages")});
        CString kids = _T("/Kids [");
        // Two images give "/Kids [5 0 R 8 0 R ]" and a count of 2.
        for (INT_PTR i = 0; i < pages.GetSize(); ++i) kids += pages[i] + _T(" 0 R ");
        Line(out, kids + _T("]"));
        Line(out, _T("/Count ") + Int(pages.GetSize()));
        Lines(out, {_T(">>"), _T("endobj")});

        // Must be taken before "xref" is written, as it is the position "startxref" reports.
        CString xrefPos = LengthText(out);
        // One more than the highest number, for the free entry 0: with one image the counter is 7
        // and the table has 8 entries.
        CString size = Int(counter + 1);
        Line(out, _T("xref"));
        Line(out, _T("0 ") + size);
        // Entries have 18 characters plus CR LF, the 20 bytes the format requires.
        Line(out, _T("0000000000 65535 f"));
        // Entries go by object number, not file position, so object 4 comes before the pages
        // although it was written after them.
        for (const CString* o : {&offset1, &offset2, &offset3, &offset4}) Line(out, *o + _T(" 00000 n"));
        for (INT_PTR i = 0; i < offsets.GetSize(); ++i) Line(out, offsets[i] + _T(" 00000 n"));
        Lines(out, {_T("trailer"), _T("<<")});
        Line(out, _T("/Size ") + size);
        Lines(out, {_T("/Root 1 0 R"), _T("/Info 2 0 R"), _T(">>"), _T("startxref")});
        Line(out, xrefPos);
        Line(out, _T("%%EOF"));
        // Closed inside the try block, so that a failing close also discards the output.
        out.Close();
    } catch (GiveUp&) {
        discard();
        return 0;
    } catch (...) {
        // Exceptions from outside the page block, such as a failing component call during
        // conversion, reach the caller after the cleanup.
        discard();
        throw;
    }
    return 1;
}
