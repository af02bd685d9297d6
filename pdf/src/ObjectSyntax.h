// Reads an object's own bytes (after "obj", before "endobj" or "stream") as
// the format's syntax: whether they are one well-formed value, what the
// keys of a dictionary say, and the value written again well-formed.
#pragma once

#include "core/core.h"

#include <string>
#include <utility>
#include <vector>

namespace BrevantPdf {

struct ObjectFacts {
    // One value, every dictionary and array closed, every key with a value
    // and once, nothing else but white space and comments.
    bool clean = false;
    // The bytes were read (not too long to be).
    bool read = false;
    bool dictionary = false;
    bool array = false;
    bool empty = false;       // no value at all
    // The bytes begin with a word that is no token of the format: what
    // follows is the value, or null.
    bool noValueFirst = false;
    // "N G obj" stands in the bytes: two objects run together, which no
    // rewrite parts.
    bool holdsHeader = false;
    // Keys of the dictionary (its own, not those of the values in it).
    bool hasType = false;
    bool typePage = false;    // "/Type /Page"
    bool typePages = false;   // "/Type /Pages"
    bool fieldKeys = false;   // "/Subtype", "/FT" or "/T": an annotation or a field
    bool hasParent = false;
    bool hasKids = false;
    bool pageKeys = false;    // "/MediaBox", "/Contents" or "/Resources"
    bool linearized = false;  // "/Linearized"
    // "/Filter /FlateDecode" (or an array of it alone) and no parameters.
    bool flateOnly = false;
    bool decodeParms = false;
    // No key but "/Length": data under no filter, of no declared kind.
    bool onlyLength = true;
    // No key but "/Length" and "/Filter": contents, deflated or not.
    bool onlyLengthAndFilter = true;
    // "/Contents": none, a reference, an array, or anything else.
    enum Contents { kNoContents, kContentsReference, kContentsArray, kContentsOther };
    Contents contents = kNoContents;
    DWORD contentsNumber = 0;
    // The numbers an array of contents names, in order.
    std::vector<DWORD> contentsArray;
    // The contents entry's bytes (key to value end), from the bytes' start.
    int contentsAt = -1, contentsEnd = -1;

    // Written again rather than copied: a dictionary or an array that does
    // not parse, or nothing at all.
    bool NeedsRewrite() const { return read && !clean && !holdsHeader && (dictionary || array || empty || noValueFirst); }
    // A whole value with stray bytes after it (written alone when the
    // object has its end).
    bool trailing = false;

    // A page: "/Type /Page", or no type with a parent and a page's keys;
    // never an annotation or a field.
    bool IsPage() const { return dictionary && !fieldKeys && (typePage || IsUntypedPage()); }
    bool IsUntypedPage() const { return dictionary && !fieldKeys && !hasType && !hasKids && hasParent && pageKeys; }
};

// Reads the bytes of one object's value.
// Appends to references, when given, the number of every "N G R" in them.
void ReadObjectFacts(const BYTE* bytes, int n, ObjectFacts& facts, std::vector<DWORD>* references = nullptr);

// Entries a written dictionary gets or loses.
struct MendChanges {
    long long length = -1;   // "/Length" this number, when 0 or more
    bool dropContents = false;
    std::string pages;       // "/Pages" this value, when not empty
    bool typePage = false;   // "/Type /Page" first
    // Entries the dictionary gets when it lacks their keys.
    std::vector<std::pair<std::string, std::string>> addIfMissing;
};

// The value written again well-formed: tokens that belong to no value
// dropped, dictionaries and arrays closed, a key without a value given
// null, a key met twice kept once with its last value, an empty object
// null; its dictionary changed as asked.
std::string MendObjectValue(const BYTE* bytes, int n, const MendChanges& changes = MendChanges());

// The values of the given keys in the value's own dictionary, as written
// again well-formed; an empty text for a key it lacks.
std::vector<std::string> ReadDictionaryValues(const BYTE* bytes, int n, const std::vector<const char*>& keys);

}  // namespace BrevantPdf
