// Typed access to one registry key: numbers as DWORD values, text as string
// values, doubles, points, rectangles and word arrays as binary values of a
// fixed layout, collections and whole objects as archive images.
#pragma once

#include "core/archive.h"
#include "core/collections.h"
#include "core/cstring.h"
#include "core/geometry.h"
#include "core/object.h"
#include "registry/registry.h"

class CRuzaRegistry : public CObject {
    DECLARE_DYNCREATE(CRuzaRegistry)
public:
    CRuzaRegistry() = default;
    ~CRuzaRegistry() override;

    // Value names of the current key, appended; TRUE when one was appended.
    virtual BOOL ReadKeyValues(CStringArray& names);
    virtual BOOL VerifyKey(LPCTSTR path);
    virtual BOOL VerifyValue(LPCTSTR name);
    // Creates or opens path below the current key and makes it current.
    virtual BOOL CreateKey(LPCTSTR path);
    // Opens path below the current key and makes it current.
    virtual BOOL Open(LPCTSTR path);
    virtual void Close();
    virtual BOOL DeleteValue(LPCTSTR name);
    // Deletes path and everything below it, below HKEY_LOCAL_MACHINE with
    // admin, else below HKEY_CURRENT_USER.
    virtual BOOL DeleteKey(LPCTSTR path, BOOL admin = FALSE);

    virtual BOOL WriteObjectPtr(LPCTSTR name, CObject* object);
    virtual BOOL WriteObject(LPCTSTR name, CObject& object);
    virtual BOOL WriteCollection(LPCTSTR name, CObList& list);
    virtual BOOL WriteBinary(LPCTSTR name, LPBYTE data, UINT size);
    virtual BOOL WritePoint(LPCTSTR name, LPPOINT& point);
    virtual BOOL WriteRect(LPCTSTR name, const CRect& rect);
    virtual BOOL WriteWordArray(LPCTSTR name, CWordArray& array);
    virtual BOOL WriteCollection(LPCTSTR name, CByteArray& array);
    virtual BOOL WriteCollection(LPCTSTR name, CDWordArray& array);
    virtual BOOL WriteCollection(LPCTSTR name, CStringArray& array);
    virtual BOOL WriteCollection(LPCTSTR name, CStringList& list);
    virtual BOOL WriteString(LPCTSTR name, LPCTSTR text);
    virtual BOOL WriteDouble(LPCTSTR name, double value);
    virtual BOOL WriteDword(LPCTSTR name, DWORD value);
    virtual BOOL WriteInt(LPCTSTR name, int value);

    // Creates the stored object; only a class derived from expectedClass
    // (a serialisable class) is made.
    virtual BOOL ReadObjectPtr(LPCTSTR name, CObject*& object, const CRuntimeClass* expectedClass);
    virtual BOOL ReadObject(LPCTSTR name, CObject& object);
    virtual BOOL ReadObList(LPCTSTR name, CObList& list);
    // The value's bytes in a new[] buffer the caller deletes.
    virtual BOOL ReadBinary(LPCTSTR name, LPBYTE* data, UINT* size);
    virtual BOOL ReadRect(LPCTSTR name, CRect& rect);
    virtual BOOL ReadPoint(LPCTSTR name, LPPOINT& point);
    virtual BOOL ReadByteArray(LPCTSTR name, CByteArray& array);
    virtual BOOL ReadWordArray(LPCTSTR name, CWordArray& array);
    virtual BOOL ReadDwordArray(LPCTSTR name, CDWordArray& array);
    virtual BOOL ReadStringArray(LPCTSTR name, CStringArray& array);
    virtual BOOL ReadStringList(LPCTSTR name, CStringList& list);
    virtual BOOL ReadString(LPCTSTR name, CString& text);
    virtual BOOL ReadDouble(LPCTSTR name, double& value);
    virtual BOOL ReadInt(LPCTSTR name, int& value);
    virtual BOOL ReadInt(LPCTSTR name, DWORD& value);
    // Subkey names of the current key, appended.
    virtual BOOL ReadSubKeys(CStringArray& names);

    HKEY m_hCurrentKey = nullptr;
    BOOL m_bReadOnlyAccess = FALSE;

private:
    REGSAM OpenAccess() const;
    // Makes key current, closing the key it replaces (not a root).
    void ReplaceCurrentKey(HKEY key);
    // Stores the bytes that serialise() writes into a storing archive.
    template <class F>
    BOOL WriteArchived(LPCTSTR name, UINT growBytes, F&& serialise);
    // Runs load() over a loading archive of the value's bytes.
    template <class F>
    BOOL ReadArchived(LPCTSTR name, F&& load);
    // The value's bytes, of any type, when it holds at most `size` of them.
    BOOL ReadFixed(LPCTSTR name, void* out, DWORD size);

    CString m_strPath;
};
