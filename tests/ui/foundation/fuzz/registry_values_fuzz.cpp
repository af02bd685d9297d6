// Fuzz target: every reader of the registry access over a value of any bytes
// and length. The first byte chooses how the value is stored; the rest is
// the value.
#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// A class the data may name.
class CFuzzStored : public CObject {
    // The serial macros let an archive create this class from the name found in the data, which
    // needs the implicit default constructor.
    DECLARE_SERIAL(CFuzzStored)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsLoading())
            ar >> value >> text;
    }
    LONG value = 0;
    CString text;
};
IMPLEMENT_SERIAL(CFuzzStored, CObject, 1)

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The final 1 replaces any value already set, so an inherited setting cannot redirect the run.
    setenv("TAVIRO_REGISTRY", ":memory:", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no byte to choose the type from.
    if (size == 0 || size > 65536)
        return 0;
    static const DWORD kTypes[] = {REG_BINARY, REG_DWORD, REG_NONE, REG_QWORD};
    // The type is chosen apart from the length: a first byte of 5 gives 5 % 4 = 1, REG_DWORD, even
    // if three or thirty bytes follow.
    const DWORD type = kTypes[data[0] % 4];

    CRuzaRegistryHolder holder;
    CRuzaRegistry& reg = holder.Create(FALSE, FALSE);
    if (!reg.CreateKey(_T("Software\\Fuzz")))
        return 0;
    // A one-byte input stores a value of length zero.
    if (::RegSetValueEx(reg.m_hCurrentKey, _T("V"), 0, type, data + 1, (DWORD)(size - 1)) != ERROR_SUCCESS)
        return 0;

    int i = 0;
    DWORD dw = 0;
    double d = 0;
    CString text;
    CRect rect;
    POINT pt = {};
    LPPOINT ppt = &pt;
    reg.ReadInt(_T("V"), i);
    reg.ReadInt(_T("V"), dw);
    reg.ReadDouble(_T("V"), d);
    reg.ReadString(_T("V"), text);
    reg.ReadRect(_T("V"), rect);
    reg.ReadPoint(_T("V"), ppt);

    LPBYTE bytes = nullptr;
    UINT length = 0;
    // On success the buffer belongs to the caller and was allocated as an array.
    if (reg.ReadBinary(_T("V"), &bytes, &length))
        delete[] bytes;

    CByteArray byteArray;
    CWordArray wordArray;
    CDWordArray dwordArray;
    CStringArray stringArray;
    CStringList stringList;
    reg.ReadByteArray(_T("V"), byteArray);
    reg.ReadWordArray(_T("V"), wordArray);
    reg.ReadDwordArray(_T("V"), dwordArray);
    reg.ReadStringArray(_T("V"), stringArray);
    reg.ReadStringList(_T("V"), stringList);

    CObList objects;
    reg.ReadObList(_T("V"), objects);
    // CObList does not delete its elements, so each object is removed and deleted here.
    while (!objects.IsEmpty())
        delete objects.RemoveHead();

    CObject* object = nullptr;
    if (reg.ReadObjectPtr(_T("V"), object, RUNTIME_CLASS(CFuzzStored)))
        delete object;
    CFuzzStored stored;
    // Unlike ReadObjectPtr, this loads into an object that already exists, so nothing is deleted
    // afterwards.
    reg.ReadObject(_T("V"), stored);

    // Keeps this value from being left for the next input.
    reg.DeleteValue(_T("V"));
    return 0;
}
