/*
 * Reads and writes registry values relative to one current key, which Open and CreateKey replace
 * with the key they reach. Simple values go to the registry directly, while points, rectangles,
 * arrays and objects are serialised through an archive over a memory file and stored as binary
 * data. WriteArchived and ReadArchived carry that path and turn archive exceptions into FALSE.
 * Each reader has to match the byte layout of its writer, since the type stored with a value is
 * not checked. Objects in read-only mode open keys with reduced access and refuse to create keys
 * or write values.
 */
#include "ui/foundation/RuzaRegistry.h"

#include "core/exceptions.h"
#include "core/file.h"

#include <cstdlib>
#include <cstring>
#include <vector>

IMPLEMENT_DYNCREATE(CRuzaRegistry, CObject)

namespace {

// Access of keys opened by a read-only object: query values, enumerate
// subkeys, notify.
constexpr REGSAM kReadOnlyAccess = 0x19;
// Names read by the enumerations, characters.
constexpr DWORD kEnumNameLength = 1024;
// Archives over the memory file of a value.
constexpr UINT kArchiveBuffer = 4096;
constexpr DWORD kLocalReadBytes = 8192;  // a binary value this small is read at once
constexpr UINT kGrowBytes = 1024;
constexpr UINT kPointGrowBytes = 32;

// The predefined roots from HKEY_CLASSES_ROOT to HKEY_USERS have consecutive handle values, so a
// range test recognises them. They were not opened here and are not closed.
BOOL IsRootKey(HKEY key) {
    const ULONG_PTR value = (ULONG_PTR)key;
    return value >= (ULONG_PTR)HKEY_CLASSES_ROOT && value <= (ULONG_PTR)HKEY_USERS;
}

// The path without one trailing backslash.
CString TrimmedPath(LPCTSTR path) {
    CString result(path != nullptr ? path : _T(""));
    if (!result.IsEmpty() && result[result.GetLength() - 1] == _T('\\'))
        result = result.Left(result.GetLength() - 1);
    return result;
}

// Adds the names enumerate(index, name, &length) answers, index by index,
// up to the end of the list. FALSE for an empty list, and for a failed
// enumeration (a name too long for the buffer among them), which is not a
// list.
template <class Enumerate>
BOOL RuzaRegistryEnumNames(CStringArray& names, Enumerate enumerate) {
    for (DWORD index = 0;; ++index) {
        TCHAR name[kEnumNameLength];
        // Set again for each name, because the call replaces it with the length of the name it
        // returned, without the NUL.
        DWORD length = kEnumNameLength;
        const LSTATUS status = enumerate(index, name, &length);
        if (status == ERROR_NO_MORE_ITEMS)
            return index > 0;
        if (status != ERROR_SUCCESS)
            return FALSE;
        // Names are appended: what the array held before stays, and so do the names read before a
        // failure.
        names.Add(CString(name, (int)length));
    }
}

}  // namespace

CRuzaRegistry::~CRuzaRegistry() {
    Close();
}

// Full access can be denied where reading is allowed, so the same path may open for a read-only
// object and fail for another.
REGSAM CRuzaRegistry::OpenAccess() const {
    return m_bReadOnlyAccess ? kReadOnlyAccess : KEY_ALL_ACCESS;
}

void CRuzaRegistry::ReplaceCurrentKey(HKEY key) {
    // The key replaced would otherwise stay open for the life of the process.
    if (m_hCurrentKey != nullptr && !IsRootKey(m_hCurrentKey))
        ::RegCloseKey(m_hCurrentKey);
    // The caller must have opened the new key already, since its path is resolved against the old
    // one.
    m_hCurrentKey = key;
}

// ---------------------------------------------------------------- keys

BOOL CRuzaRegistry::VerifyKey(LPCTSTR path) {
    // The test opens the key with this object's access, so a key that exists but denies that
    // access also counts as absent. The current key stays as it is.
    HKEY key = nullptr;
    if (::RegOpenKeyEx(m_hCurrentKey, TrimmedPath(path), 0, OpenAccess(), &key) != ERROR_SUCCESS)
        return FALSE;
    ::RegCloseKey(key);
    return TRUE;
}

BOOL CRuzaRegistry::VerifyValue(LPCTSTR name) {
    return ::RegQueryValueEx(m_hCurrentKey, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// An existing key is opened rather than refused, and the disposition is not looked at. On success
// the current key moves to it; on failure it stays.
BOOL CRuzaRegistry::CreateKey(LPCTSTR path) {
    if (m_bReadOnlyAccess)
        return FALSE;
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (::RegCreateKeyEx(m_hCurrentKey, TrimmedPath(path), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                         nullptr, &key, &disposition) != ERROR_SUCCESS)
        return FALSE;
    ReplaceCurrentKey(key);
    return TRUE;
}

// The path is relative to the current key, so successive calls descend: "Software" and then "Foo"
// ends at Software\Foo. m_strPath takes the last path given, even when opening fails, whereas the
// current key changes only on success.
BOOL CRuzaRegistry::Open(LPCTSTR path) {
    m_strPath = TrimmedPath(path);
    HKEY key = nullptr;
    if (::RegOpenKeyEx(m_hCurrentKey, m_strPath, 0, OpenAccess(), &key) != ERROR_SUCCESS)
        return FALSE;
    ReplaceCurrentKey(key);
    return TRUE;
}

void CRuzaRegistry::Close() {
    if (m_hCurrentKey == nullptr)
        return;
    if (!IsRootKey(m_hCurrentKey))
        ::RegCloseKey(m_hCurrentKey);
    // Makes a second Close do nothing, such as the one from the destructor.
    m_hCurrentKey = nullptr;
}

BOOL CRuzaRegistry::DeleteValue(LPCTSTR name) {
    return ::RegDeleteValue(m_hCurrentKey, name) == ERROR_SUCCESS;
}

// Works from the user or machine root and not from the current key, so the path must be complete
// below that root. Subkeys are deleted first, by recursion, because RegDeleteKey refuses a key
// that still has some. A failure part way does not bring back the subkeys already deleted.
BOOL CRuzaRegistry::DeleteKey(LPCTSTR path, BOOL admin) {
    if (m_bReadOnlyAccess)
        return FALSE;
    const HKEY root = admin ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    const CString keyPath = TrimmedPath(path);
    HKEY key = nullptr;
    if (::RegOpenKeyEx(root, keyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return FALSE;
    for (;;) {
        // Asked anew in each round, as every deletion changes the count and may change the longest
        // name.
        DWORD subKeys = 0;
        DWORD longest = 0;
        if (::RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, &longest, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr) != ERROR_SUCCESS) {
            ::RegCloseKey(key);
            return FALSE;
        }
        if (subKeys == 0)
            break;
        // The longest length reported leaves out the NUL: a longest name of 12 characters needs
        // room for 13.
        std::vector<TCHAR> name(longest + 1);
        DWORD length = longest + 1;
        // Index 0 each time: once a subkey is gone the others move up, and a rising index would
        // skip some.
        if (::RegEnumKeyEx(key, 0, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
            !DeleteKey(keyPath + _T("\\") + CString(name.data(), (int)length), admin)) {
            ::RegCloseKey(key);
            return FALSE;
        }
    }
    ::RegCloseKey(key);
    return ::RegDeleteKey(root, keyPath) == ERROR_SUCCESS;
}

BOOL CRuzaRegistry::ReadSubKeys(CStringArray& names) {
    return RuzaRegistryEnumNames(names, [&](DWORD index, LPTSTR name, DWORD* length) {
        return ::RegEnumKeyEx(m_hCurrentKey, index, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}

BOOL CRuzaRegistry::ReadKeyValues(CStringArray& names) {
    return RuzaRegistryEnumNames(names, [&](DWORD index, LPTSTR name, DWORD* length) {
        // Only names are fetched. The default value, if set, appears as an empty name.
        return ::RegEnumValue(m_hCurrentKey, index, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}

// ---------------------------------------------------------------- writing

BOOL CRuzaRegistry::WriteBinary(LPCTSTR name, LPBYTE data, UINT size) {
    if (m_bReadOnlyAccess)
        return FALSE;
    return ::RegSetValueEx(m_hCurrentKey, name, 0, REG_BINARY, data, size) == ERROR_SUCCESS;
}

BOOL CRuzaRegistry::WriteDword(LPCTSTR name, DWORD value) {
    if (m_bReadOnlyAccess)
        return FALSE;
    return ::RegSetValueEx(m_hCurrentKey, name, 0, REG_DWORD, (const BYTE*)&value, sizeof value) == ERROR_SUCCESS;
}

BOOL CRuzaRegistry::WriteInt(LPCTSTR name, int value) {
    // The cast keeps the bits: -1 is stored as 0xFFFFFFFF and ReadInt gives back -1.
    return WriteDword(name, (DWORD)value);
}

BOOL CRuzaRegistry::WriteDouble(LPCTSTR name, double value) {
    return WriteBinary(name, (LPBYTE)&value, sizeof value);
}

BOOL CRuzaRegistry::WriteString(LPCTSTR name, LPCTSTR text) {
    if (m_bReadOnlyAccess)
        return FALSE;
    // A null text is stored as an empty string. The size is in bytes and counts the NUL, so "abc"
    // takes 8 bytes in a Unicode build.
    const CString value(text != nullptr ? text : _T(""));
    return ::RegSetValueEx(m_hCurrentKey, name, 0, REG_SZ, (const BYTE*)value.GetString(),
                           (DWORD)((value.GetLength() + 1) * sizeof(TCHAR))) == ERROR_SUCCESS;
}

// Runs the serialise callback on an archive over a growing memory file and stores the resulting
// bytes as one binary value. growBytes sets how the file grows and has no effect on what is
// stored.
template <class F>
BOOL CRuzaRegistry::WriteArchived(LPCTSTR name, UINT growBytes, F&& serialise) {
    if (m_bReadOnlyAccess)
        return FALSE;
    BOOL result = FALSE;
    try {
        CMemFile file(growBytes);
        {
            // The inner scope ends the archive before the file is detached, so that its buffer has
            // been written out and it no longer refers to the file.
            CArchive ar(&file, CArchive::store, kArchiveBuffer);
            serialise(ar);
            ar.Flush();
            ar.Close();
        }
        // The length must be taken before Detach, which leaves the file empty.
        const UINT size = (UINT)file.GetLength();
        BYTE* bytes = file.Detach();
        if (bytes == nullptr)
            return FALSE;
        result = WriteBinary(name, bytes, size);
        // CMemFile allocates with the C runtime, and after Detach the block belongs to us, hence
        // free and not delete.
        free(bytes);
    } catch (CException* e) {
        e->Delete();
        result = FALSE;
    }
    return result;
}

BOOL CRuzaRegistry::WritePoint(LPCTSTR name, LPPOINT& point) {
    return WriteArchived(name, kPointGrowBytes, [&](CArchive& ar) {
        // Stored as a two-element array, the form ReadPoint expects. Negative coordinates survive
        // the casts: -5 becomes 0xFFFFFFFB and turns back into -5 on reading.
        CDWordArray coordinates;
        coordinates.SetSize(2);
        coordinates[0] = (DWORD)point->x;
        coordinates[1] = (DWORD)point->y;
        coordinates.Serialize(ar);
    });
}

BOOL CRuzaRegistry::WriteRect(LPCTSTR name, const CRect& rect) {
    return WriteArchived(name, kGrowBytes, [&](CArchive& ar) { ar << (const RECT&)rect; });
}

BOOL CRuzaRegistry::WriteWordArray(LPCTSTR name, CWordArray& array) {
    return WriteArchived(name, kGrowBytes, [&](CArchive& ar) {
        // The layout is a 4-byte count followed by 2 bytes per element, so two words take 8 bytes.
        // ReadWordArray takes these bytes apart by hand; change both together.
        ar << (DWORD)array.GetSize();
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
            ar << array[i];
    });
}

BOOL CRuzaRegistry::WriteObject(LPCTSTR name, CObject& object) {
    // Only the object's contents are written, without its class, so the reader must supply an
    // object of the same type.
    return WriteArchived(name, kGrowBytes, [&](CArchive& ar) { object.Serialize(ar); });
}

BOOL CRuzaRegistry::WriteObjectPtr(LPCTSTR name, CObject* object) {
    // Unlike WriteObject this stores the class along with the contents, which lets ReadObjectPtr
    // create the object itself. A null pointer can be stored too.
    return WriteArchived(name, kGrowBytes, [&](CArchive& ar) { ar << object; });
}

BOOL CRuzaRegistry::WriteCollection(LPCTSTR name, CObList& list) {
    return WriteObject(name, list);
}

BOOL CRuzaRegistry::WriteCollection(LPCTSTR name, CByteArray& array) {
    return WriteObject(name, array);
}

BOOL CRuzaRegistry::WriteCollection(LPCTSTR name, CDWordArray& array) {
    return WriteObject(name, array);
}

BOOL CRuzaRegistry::WriteCollection(LPCTSTR name, CStringArray& array) {
    return WriteObject(name, array);
}

BOOL CRuzaRegistry::WriteCollection(LPCTSTR name, CStringList& list) {
    return WriteObject(name, list);
}

// ---------------------------------------------------------------- reading

BOOL CRuzaRegistry::ReadFixed(LPCTSTR name, void* out, DWORD size) {
    // The value's type is not tested: any value that fits is read, the bytes
    // it does not supply are zero; a missing or larger value is refused and
    // the caller's variable keeps its value.
    BYTE buffer[8] = {};
    // The size must not exceed the 8 bytes of the buffer. A 2-byte value 34 12 read into an int
    // fills the low bytes and gives 0x1234.
    DWORD read = size;
    if (::RegQueryValueEx(m_hCurrentKey, name, nullptr, nullptr, buffer, &read) != ERROR_SUCCESS)
        return FALSE;
    memcpy(out, buffer, size);
    return TRUE;
}

BOOL CRuzaRegistry::ReadInt(LPCTSTR name, int& value) {
    return ReadFixed(name, &value, sizeof value);
}

BOOL CRuzaRegistry::ReadInt(LPCTSTR name, DWORD& value) {
    return ReadFixed(name, &value, sizeof value);
}

BOOL CRuzaRegistry::ReadDouble(LPCTSTR name, double& value) {
    return ReadFixed(name, &value, sizeof value);
}

BOOL CRuzaRegistry::ReadString(LPCTSTR name, CString& text) {
    DWORD size = 0;
    LSTATUS status = ::RegQueryValueEx(m_hCurrentKey, name, nullptr, nullptr, nullptr, &size);
    // A value without data is a success with empty text; a missing value also empties the text but
    // answers FALSE.
    if (status != ERROR_SUCCESS || size == 0) {
        text.Empty();
        return status == ERROR_SUCCESS;
    }
    // One character more than the data holds, so that the text always ends
    // inside the buffer, also when the data has no terminating NUL.
    const DWORD chars = size / sizeof(TCHAR);
    std::vector<TCHAR> buffer(chars + 1, 0);
    DWORD read = (DWORD)(buffer.size() * sizeof(TCHAR));
    status = ::RegQueryValueEx(m_hCurrentKey, name, nullptr, nullptr, (LPBYTE)buffer.data(), &read);
    if (status != ERROR_SUCCESS) {
        text.Empty();
        return FALSE;
    }
    // If the value grew between the two queries and filled the spare character, that one is cut
    // off to keep room for the NUL: 6 bytes grown to 8 still give 3 characters.
    const DWORD readChars = read / sizeof(TCHAR) < chars ? read / sizeof(TCHAR) : chars;
    buffer[readChars] = 0;
    text = buffer.data();
    return TRUE;
}

// On success the caller owns *data and releases it with delete[]. An empty value succeeds with a
// null pointer and size 0; on failure both are null and 0 as well.
BOOL CRuzaRegistry::ReadBinary(LPCTSTR name, LPBYTE* data, UINT* size) {
    *data = nullptr;
    *size = 0;
    // One query for the common small value: read into a buffer of our own
    // and copy; a larger value answers with its size and is read again.
    BYTE local[kLocalReadBytes];
    DWORD length = sizeof local;
    LSTATUS status = ::RegQueryValueEx(m_hCurrentKey, name, nullptr, nullptr, local, &length);
    if (status == ERROR_SUCCESS) {
        if (length == 0)
            return TRUE;
        *data = new BYTE[length];
        memcpy(*data, local, length);
        *size = length;
        return TRUE;
    }
    // The value may grow between the two reads: ask until it fits.
    while (status == ERROR_MORE_DATA && length > 0) {
        delete[] *data;
        *data = new BYTE[length];
        DWORD read = length;
        status = ::RegQueryValueEx(m_hCurrentKey, name, nullptr, nullptr, *data, &read);
        if (status == ERROR_SUCCESS) {
            *size = read;
            return TRUE;
        }
        // The failed query reported the size it needs now, which the next round allocates after
        // releasing the block that was too small.
        length = read;
    }
    delete[] *data;
    *data = nullptr;
    return FALSE;
}

// Fetches the value and runs the load callback on an archive over its bytes. Data that ends too
// early makes the archive throw, which becomes FALSE; whatever the callback had already filled in
// stays.
template <class F>
BOOL CRuzaRegistry::ReadArchived(LPCTSTR name, F&& load) {
    LPBYTE bytes = nullptr;
    UINT size = 0;
    if (!ReadBinary(name, &bytes, &size))
        return FALSE;
    BOOL result = FALSE;
    try {
        // The file works on our bytes without owning them. It and the archive are gone by the end
        // of the try block, before the bytes are deleted.
        CMemFile file(bytes, size);
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        result = load(ar);
    } catch (CException* e) {
        e->Delete();
        result = FALSE;
    }
    delete[] bytes;
    return result;
}

BOOL CRuzaRegistry::ReadObject(LPCTSTR name, CObject& object) {
    return ReadArchived(name, [&](CArchive& ar) {
        object.Serialize(ar);
        return TRUE;
    });
}

// The caller owns the object returned. The pointer is assigned only after a successful load, and
// the object it referred to before is not deleted.
BOOL CRuzaRegistry::ReadObjectPtr(LPCTSTR name, CObject*& object, const CRuntimeClass* expectedClass) {
    return ReadArchived(name, [&](CArchive& ar) {
        // The archive refuses a class record of any other class before it
        // makes an object.
        object = ar.ReadObject(expectedClass);
        return TRUE;
    });
}

// The list is treated as owner of its elements: they are deleted first, because loading appends. A
// failed read therefore does not restore the old contents.
BOOL CRuzaRegistry::ReadObList(LPCTSTR name, CObList& list) {
    while (!list.IsEmpty())
        delete list.RemoveHead();
    return ReadObject(name, list);
}

BOOL CRuzaRegistry::ReadByteArray(LPCTSTR name, CByteArray& array) {
    // Emptied before the read, so a missing value leaves an empty array and not the old elements.
    array.SetSize(0);
    return ReadObject(name, array);
}

BOOL CRuzaRegistry::ReadDwordArray(LPCTSTR name, CDWordArray& array) {
    array.SetSize(0);
    return ReadObject(name, array);
}

BOOL CRuzaRegistry::ReadStringArray(LPCTSTR name, CStringArray& array) {
    array.SetSize(0);
    return ReadObject(name, array);
}

BOOL CRuzaRegistry::ReadStringList(LPCTSTR name, CStringList& list) {
    // Loading a string list appends to it, so old entries would otherwise remain in front.
    list.RemoveAll();
    return ReadObject(name, list);
}

BOOL CRuzaRegistry::ReadWordArray(LPCTSTR name, CWordArray& array) {
    array.SetSize(0);
    LPBYTE bytes = nullptr;
    UINT size = 0;
    if (!ReadBinary(name, &bytes, &size))
        return FALSE;
    // A count of n takes 4 + 2n bytes; a count the data cannot hold is
    // refused before anything is allocated for it.
    BOOL result = FALSE;
    // Tested first, because the unsigned subtraction below would wrap around for fewer than 4
    // bytes.
    if (size >= sizeof(DWORD)) {
        DWORD count = 0;
        memcpy(&count, bytes, sizeof count);
        // With 8 bytes there is room for (8 - 4) / 2 = 2 words: a count of 2 passes and 3 is
        // refused. Bytes beyond the counted words are ignored.
        if ((ULONGLONG)count <= (size - sizeof(DWORD)) / sizeof(WORD)) {
            array.SetSize((INT_PTR)count);
            if (count > 0)
                memcpy(array.GetData(), bytes + sizeof(DWORD), (size_t)count * sizeof(WORD));
            result = TRUE;
        }
    }
    delete[] bytes;
    return result;
}

BOOL CRuzaRegistry::ReadRect(LPCTSTR name, CRect& rect) {
    return ReadArchived(name, [&](CArchive& ar) {
        // Read into a local first, so that data ending too early leaves the caller's rectangle
        // unchanged.
        RECT read;
        ar >> read;
        rect = read;
        return TRUE;
    });
}

BOOL CRuzaRegistry::ReadPoint(LPCTSTR name, LPPOINT& point) {
    return ReadArchived(name, [&](CArchive& ar) {
        CDWordArray coordinates;
        coordinates.Serialize(ar);
        // Anything but two coordinates is refused before the point is touched. The caller's
        // pointer must already refer to a POINT, as none is allocated here.
        if (coordinates.GetSize() != 2)
            return FALSE;
        point->x = (LONG)coordinates[0];
        point->y = (LONG)coordinates[1];
        return TRUE;
    });
}
