// Component object basics: IUnknown, IDispatch, IMalloc, task memory, the
// per-thread initialisation count and an in-process class registry behind
// CoCreateInstance.
#pragma once

#include "core/types.h"

// The method name is a macro argument of its own so that the return type and calling convention
// are written once, here. STDMETHOD fixes the result to HRESULT, while STDMETHOD_ takes another
// type first. The IMP forms below leave out `virtual`, so they also suit a definition outside the
// class body.
#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
// Expands to the return type alone: no calling convention and no C linkage are added, so a
// function declared with it has an ordinary C++ name.
#define STDAPI HRESULT
#define STDAPI_(type) type
#define PURE = 0

typedef LONG DISPID;
typedef DISPID MEMBERID;

struct tagVARIANT;
typedef tagVARIANT VARIANT;
typedef tagVARIANT VARIANTARG;
struct ITypeInfo;

// Zero and negative ids carry fixed meanings across automation objects, so an object numbers its
// own members with positive ids. DISPID_UNKNOWN is what GetIDsOfNames stores for a name it can't
// find.
#define DISPID_UNKNOWN (-1)
#define DISPID_VALUE 0
#define DISPID_PROPERTYPUT (-3)
#define DISPID_NEWENUM (-4)
#define DISPID_EVALUATE (-5)
#define DISPID_CONSTRUCTOR (-6)
#define DISPID_DESTRUCTOR (-7)
#define DISPID_COLLECT (-8)
#define DISPID_AUTOSIZE (-500)
#define DISPID_BACKCOLOR (-501)
#define DISPID_BACKSTYLE (-502)
#define DISPID_BORDERCOLOR (-503)
#define DISPID_BORDERSTYLE (-504)
#define DISPID_BORDERWIDTH (-505)
#define DISPID_DRAWMODE (-507)
#define DISPID_DRAWSTYLE (-508)
#define DISPID_DRAWWIDTH (-509)
#define DISPID_FILLCOLOR (-510)
#define DISPID_FILLSTYLE (-511)
#define DISPID_FONT (-512)
#define DISPID_FORECOLOR (-513)
#define DISPID_ENABLED (-514)
#define DISPID_HWND (-515)
#define DISPID_TABSTOP (-516)
#define DISPID_TEXT (-517)
#define DISPID_CAPTION (-518)
#define DISPID_BORDERVISIBLE (-519)
#define DISPID_APPEARANCE (-520)
#define DISPID_MOUSEPOINTER (-521)
#define DISPID_MOUSEICON (-522)
#define DISPID_PICTURE (-523)
#define DISPID_VALID (-524)
#define DISPID_READYSTATE (-525)
#define DISPID_REFRESH (-550)
#define DISPID_DOCLICK (-551)
#define DISPID_ABOUTBOX (-552)
#define DISPID_CLICK (-600)
#define DISPID_DBLCLICK (-601)
#define DISPID_KEYDOWN (-602)
#define DISPID_KEYPRESS (-603)
#define DISPID_KEYUP (-604)
#define DISPID_MOUSEDOWN (-605)
#define DISPID_MOUSEMOVE (-606)
#define DISPID_MOUSEUP (-607)
#define DISPID_ERROREVENT (-608)
#define DISPID_READYSTATECHANGE (-609)
#define DISPID_AMBIENT_BACKCOLOR (-701)
#define DISPID_AMBIENT_DISPLAYNAME (-702)
#define DISPID_AMBIENT_FONT (-703)
#define DISPID_AMBIENT_FORECOLOR (-704)
#define DISPID_AMBIENT_LOCALEID (-705)
#define DISPID_AMBIENT_MESSAGEREFLECT (-706)
#define DISPID_AMBIENT_SCALEUNITS (-707)
#define DISPID_AMBIENT_TEXTALIGN (-708)
#define DISPID_AMBIENT_USERMODE (-709)
#define DISPID_AMBIENT_UIDEAD (-710)
#define DISPID_AMBIENT_SHOWGRABHANDLES (-711)
#define DISPID_AMBIENT_SHOWHATCHING (-712)
#define DISPID_AMBIENT_DISPLAYASDEFAULT (-713)
#define DISPID_AMBIENT_SUPPORTSMNEMONICS (-714)
#define DISPID_AMBIENT_AUTOCLIP (-715)
#define DISPID_AMBIENT_APPEARANCE (-716)

// One bit each, so a caller can combine them: a script that can't tell a call from a property read
// passes 0x1 | 0x2 = 0x3. Test with &, not with ==.
#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPATCH_PROPERTYPUTREF 0x8

// Arguments are stored last first: for f(a, b, c) rgvarg[0] is c and rgvarg[2] is a. Named
// arguments come at the front of rgvarg, matching rgdispidNamedArgs index by index. A property put
// passes its new value as a named argument with the id DISPID_PROPERTYPUT.
typedef struct tagDISPPARAMS {
    VARIANTARG* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
} DISPPARAMS;

// Filled by Invoke when it answers DISP_E_EXCEPTION. The three strings then belong to the caller,
// who frees them. Either wCode or scode holds the error and the other is zero.
typedef struct tagEXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    PVOID pvReserved;
    // When not null, the caller runs this before reading the strings, since the object has put off
    // filling them.
    HRESULT (STDMETHODCALLTYPE* pfnDeferredFillIn)(struct tagEXCEPINFO*);
    SCODE scode;
} EXCEPINFO, *LPEXCEPINFO;

// ---------------------------------------------------------------- interfaces
struct IUnknown {
    // Declaration order is the binary contract: these three take the first three slots of the
    // virtual table and derived interfaces append theirs, so methods must not be reordered or
    // inserted. A pointer handed out through ppvObject already carries a reference that the
    // receiver must release.
    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) = 0;
    STDMETHOD_(ULONG, AddRef)() = 0;
    // The interface has no virtual destructor, so an object ends through its last Release and not
    // through delete on an interface pointer.
    STDMETHOD_(ULONG, Release)() = 0;
};
typedef IUnknown* LPUNKNOWN;

struct IDispatch : public IUnknown {
    STDMETHOD(GetTypeInfoCount)(UINT* pctinfo) = 0;
    STDMETHOD(GetTypeInfo)(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
    // rgszNames[0] is the member and the remaining names are its parameters, so cNames is 1 for a
    // plain member lookup. rgDispId needs room for cNames ids.
    STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) = 0;
    // riid is reserved and passed as IID_NULL. For a bad argument, puArgErr receives its index in
    // rgvarg, which counts from the last argument.
    STDMETHOD(Invoke)(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                      VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;
};
typedef IDispatch* LPDISPATCH;

struct IClassFactory : public IUnknown {
    // A non-null pUnkOuter asks for aggregation, and riid must then be IID_IUnknown, because the
    // outer object needs the inner one's own IUnknown.
    STDMETHOD(CreateInstance)(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
    STDMETHOD(LockServer)(BOOL fLock) = 0;
};
typedef IClassFactory* LPCLASSFACTORY;

struct IMalloc : public IUnknown {
    STDMETHOD_(void*, Alloc)(SIZE_T cb) = 0;
    STDMETHOD_(void*, Realloc)(void* pv, SIZE_T cb) = 0;
    STDMETHOD_(void, Free)(void* pv) = 0;
    STDMETHOD_(SIZE_T, GetSize)(void* pv) = 0;
    // Three answers rather than a truth value: 1 for a block of this allocator, 0 for a foreign
    // one, -1 when it can't tell.
    STDMETHOD_(int, DidAlloc)(void* pv) = 0;
    STDMETHOD_(void, HeapMinimize)() = 0;
};
typedef IMalloc* LPMALLOC;

// ---------------------------------------------------------------- streams
typedef struct tagSTATSTG {
    // Stat allocates this name from task memory and the caller frees it with CoTaskMemFree.
    // Passing STATFLAG_NONAME avoids the allocation.
    LPOLESTR pwcsName;
    DWORD type;
    ULARGE_INTEGER cbSize;
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    CLSID clsid;
    DWORD grfStateBits;
    DWORD reserved;
} STATSTG;

#define STGTY_STORAGE 1
#define STGTY_STREAM 2
#define STATFLAG_DEFAULT 0
#define STATFLAG_NONAME 1
#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2
#define STGC_DEFAULT 0
#define STG_E_INVALIDPOINTER ((HRESULT)0x80030009)

struct ISequentialStream : public IUnknown {
    // Fewer bytes than cb can arrive without a failure code, at the end of the data for example,
    // so a reader goes by *pcbRead.
    STDMETHOD(Read)(void* pv, ULONG cb, ULONG* pcbRead) = 0;
    STDMETHOD(Write)(const void* pv, ULONG cb, ULONG* pcbWritten) = 0;
};

struct IStream : public ISequentialStream {
    // The move is signed but the resulting position is not. With STREAM_SEEK_END, a move of -4 in
    // a 10-byte stream gives position 6. A zero move with STREAM_SEEK_CUR just reads the position.
    STDMETHOD(Seek)(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) = 0;
    STDMETHOD(SetSize)(ULARGE_INTEGER libNewSize) = 0;
    STDMETHOD(CopyTo)(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten) = 0;
    STDMETHOD(Commit)(DWORD grfCommitFlags) = 0;
    STDMETHOD(Revert)() = 0;
    STDMETHOD(LockRegion)(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) = 0;
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) = 0;
    STDMETHOD(Stat)(STATSTG* pstatstg, DWORD grfStatFlag) = 0;
    // The clone sees the same bytes but has a seek position of its own.
    STDMETHOD(Clone)(IStream** ppstm) = 0;
};
typedef IStream* LPSTREAM;

// A stream over a global memory block: NULL makes a new empty block; a
// given block's whole size is the stream's size. Writing past the end grows
// the block. With fDeleteOnRelease the block is freed with the last stream
// (clones share it).
HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPSTREAM* ppstm);
// Gives access to the block without handing it over: if the stream was made with fDeleteOnRelease,
// the handle is dead once the last stream is released.
HRESULT GetHGlobalFromStream(LPSTREAM pstm, HGLOBAL* phglobal);

// {00000000-0000-0000-C000-000000000046} and its neighbours.
inline const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// `inline` lets every source file include these definitions and still share one object each. The
// ids of this family differ only in the first field.
inline const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline const IID IID_IMalloc = {0x00000002, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline const IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// Does not follow the pattern of the others, so ids must be compared over all their fields.
inline const IID IID_ISequentialStream = {0x0c733a30, 0x2a1c, 0x11ce, {0xad, 0xe5, 0x00, 0xaa, 0x00, 0x44, 0x77, 0x3d}};

// ---------------------------------------------------------------- initialisation
#define COINIT_APARTMENTTHREADED 0x2
// Zero, so it can't be tested with &: multithreaded means that the bit of COINIT_APARTMENTTHREADED
// is absent.
#define COINIT_MULTITHREADED 0x0
#define COINIT_DISABLE_OLE1DDE 0x4
#define COINIT_SPEED_OVER_MEMORY 0x8
// A failure code, so a call answering it must not be paired with an uninitialise.
#define RPC_E_CHANGED_MODE ((HRESULT)0x80010106)

// Each thread keeps its own count: the first successful call answers S_OK,
// later ones S_FALSE; every successful call needs one uninitialise.
HRESULT CoInitialize(LPVOID pvReserved);
HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
void CoUninitialize();
HRESULT OleInitialize(LPVOID pvReserved);
void OleUninitialize();
// Whether the calling thread has initialised the component library (either
// way) or the OLE library.
BOOL TavIsComInitialized();
BOOL TavIsOleInitialized();

// ---------------------------------------------------------------- task memory
LPVOID CoTaskMemAlloc(SIZE_T cb);
LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb);
// Counterpart of CoTaskMemAlloc and CoTaskMemRealloc. Memory that one component allocates and
// another frees goes through these functions, so both sides use the same allocator.
void CoTaskMemFree(LPVOID pv);
HRESULT CoGetMalloc(DWORD dwMemContext, LPMALLOC* ppMalloc);

// ---------------------------------------------------------------- class registry
#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
// Combines to 0x1 | 0x4 | 0x10 = 0x15. CLSCTX_ALL adds the handler bit and comes to 0x17.
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

// Creates an object of a registered class: answers the object's
// QueryInterface(riid) result through *ppv, or an error code.
typedef HRESULT (*TAVCLASSFACTORYFN)(IUnknown* pUnkOuter, REFIID riid, void** ppv);

// Registers (or, with a NULL function, removes) a class; a second
// registration of the same class replaces the first.
void TavRegisterClass(REFCLSID rclsid, TAVCLASSFACTORYFN pfnCreate);

// REGDB_E_CLASSNOTREG for a class nobody registered, E_POINTER for a NULL
// ppv, CLASS_E_NOAGGREGATION is the factory's to answer.
HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv);
// riid names an interface of the class object, usually IID_IClassFactory, and not one of the
// objects it creates. It suits callers that make many objects of one class.
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved, REFIID riid, LPVOID* ppv);
