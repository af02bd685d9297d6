// GUID creation and its registry text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include "core/types.h"

// Defines a named GUID constant (one definition shared by every unit).
#define DEFINE_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
    inline const GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}

typedef GUID UUID;
#define RPC_S_OK 0L
#define RPC_S_UUID_LOCAL_ONLY 1824L
typedef LONG RPC_STATUS;

// A random version-4 GUID from the system's random source.
HRESULT CoCreateGuid(GUID* pguid);
RPC_STATUS UuidCreate(UUID* uuid);

// Writes the 38-character text and its NUL; answers 39, or 0 when cchMax is
// below 39 (nothing written).
int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
// The text in task memory (free with CoTaskMemFree).
HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz);
HRESULT StringFromIID(REFIID rclsid, LPOLESTR* lplpsz);
// Reads the braced text (hex digits in either case); CO_E_CLASSSTRING for
// any other text, the GUID left zero.
HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);
HRESULT IIDFromString(LPCOLESTR lpsz, IID* lpiid);
