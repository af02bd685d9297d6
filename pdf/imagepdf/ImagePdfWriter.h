// The image-based PDF writer: one page per image, each embedded as JPEG.
#pragma once

#include "core/cstring.h"
#include "core/datetime.h"
#include "core/file.h"

class DClgAximage;

// Writes the document; 1 when it ran to the end (also with no page), 0 when
// the output could not be opened or a saved JPEG could not be read back (then
// neither the partial output nor the temporary JPEG stays behind). The
// temporary JPEG files go to `tempFolder` (ending with a backslash), or to
// the program's folder when it is empty.
int WriteImagesToPdf(DClgAximage* list, CString outputPath, CString author, CString subject,
                     CString tempFolder = CString());

// Writes the text's code units as bytes (their low eight bits), nothing else.
void WriteAnsiLine(CFile& file, CString text);

// Puts "0" in front of a text of 1 to 9 characters until it has 10.
void PadOffset10(CString& text);

// The local date as year, two-digit month and day, the zone's sign ("+",
// "-" or "Z") and two apostrophes.
CString FormatPdfDate(CTime time);

// A new GUID in registry form: 38 characters, upper-case, in braces.
CString NewGuidName();
