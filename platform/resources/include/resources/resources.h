// Resources compiled into the executable: lookup by type and name, the raw
// bytes, and string tables.
//
// The resource compiler (tools/rescomp) turns a resource script into a C++
// source that registers its tables before any ordinary static initialiser
// runs. Every resource belongs to the executable's instance.
#pragma once

#include "core/types.h"

// The instance handle of the executable, which holds its resources. It is
// also what GetModuleHandle(NULL) answers.
#ifndef TAV_EXE_INSTANCE
#define TAV_EXE_INSTANCE ((HINSTANCE)(ULONG_PTR)0x00400000)
#endif
HINSTANCE TavGetResourceInstance();

// Standard resource types.
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_MESSAGETABLE MAKEINTRESOURCE(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)
#define RT_DLGINCLUDE MAKEINTRESOURCE(17)
#define RT_ANICURSOR MAKEINTRESOURCE(21)
#define RT_ANIICON MAKEINTRESOURCE(22)
#define RT_HTML MAKEINTRESOURCE(23)
#define RT_MANIFEST MAKEINTRESOURCE(24)
#define RT_DLGINIT MAKEINTRESOURCE(240)
#define RT_TOOLBAR MAKEINTRESOURCE(241)

// name and type are MAKEINTRESOURCE ids or strings; strings compare without
// case, and "#123" stands for the id 123. hModule is NULL or the executable's
// instance.
HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
// Language 0 (neutral) takes the resource in whichever language it exists.
HRSRC FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
BOOL FreeResource(HGLOBAL hResData);
// Copies the string with id uID into lpBuffer (at most cchBufferMax - 1
// characters and a NUL) and answers the characters copied; 0 when it does
// not exist. With cchBufferMax 0, stores a read-only pointer to the text in
// *(LPCWSTR*)lpBuffer and answers its length.
int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);

// The plain names (TCHAR is wchar_t); functions, so that members named
// LoadString elsewhere keep their name.
inline HRSRC FindResource(HMODULE m, LPCWSTR name, LPCWSTR type) { return FindResourceW(m, name, type); }
inline HRSRC FindResourceEx(HMODULE m, LPCWSTR type, LPCWSTR name, WORD lang) {
    return FindResourceExW(m, type, name, lang);
}
inline int LoadString(HINSTANCE h, UINT id, LPWSTR buf, int cch) { return LoadStringW(h, id, buf, cch); }

// ---------------------------------------------------------------- the compiler's interface
// One resource as the compiler emits it: type and name are either ids
// (typeName/name NULL) or upper-case strings.
struct TavResourceEntry {
    const wchar_t* typeName;
    WORD typeId;
    const wchar_t* name;
    WORD nameId;
    WORD language;
    const BYTE* data;
    DWORD size;
};
// Adds a table of resources; the entries must live as long as the program.
void TavRegisterResources(const TavResourceEntry* entries, size_t count);
