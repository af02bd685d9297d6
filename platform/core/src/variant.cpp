// VARIANT lifetime (init, clear, copy) and SAFEARRAY storage.
#include "core/variant.h"
#include "core/unicode.h"
#include "core/oledate.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

// The layouts callers and stored data rely on.
static_assert(sizeof(CY) == 8 && sizeof(DECIMAL) == 16);
// The first form gives 24 bytes with 8-byte pointers (8 + 16) and 16 with 4-byte ones (8 + 8).
// Code below moves values with memcpy of sizeof(VARIANT), so the size has to cover every union
// member, the 16-byte DECIMAL included.
static_assert(sizeof(VARIANT) == 8 + 2 * sizeof(void*) || sizeof(VARIANT) == 16);
// decVal starts at offset 0 and so overlaps vt, while the other values start at offset 8. Writing
// a whole DECIMAL therefore overwrites the type tag, which is why vt is set after decVal
// throughout.
static_assert(offsetof(VARIANT, vt) == 0 && offsetof(VARIANT, llVal) == 8 && offsetof(VARIANT, decVal) == 0);
// The two bytes before scale are wReserved, the part of a DECIMAL that shares storage with vt.
// Scale, sign and the digits lie clear of the tag.
static_assert(offsetof(DECIMAL, scale) == 2 && offsetof(DECIMAL, Hi32) == 4 && offsetof(DECIMAL, Lo64) == 8);

namespace {

// Takes a bare type with no flag bits. VT_VARIANT passes here, and the caller decides whether it
// may stand without VT_BYREF or VT_ARRAY.
bool IsValidBaseType(VARTYPE t) {
    switch (t) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY:
    case VT_DATE: case VT_BSTR: case VT_DISPATCH: case VT_ERROR: case VT_BOOL: case VT_VARIANT:
    case VT_UNKNOWN: case VT_DECIMAL: case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4:
    case VT_I8: case VT_UI8: case VT_INT: case VT_UINT: case VT_RECORD:
        return true;
    default:
        return false;
    }
}

// Whether a variant of type vt (VT_BYREF and VT_ARRAY included) is allowed.
bool IsValidVariantType(VARTYPE vt) {
    // Vector and reserved flags are refused before masking, since VT_TYPEMASK would strip them and
    // let the base type pass.
    if (vt & (VT_VECTOR | VT_RESERVED)) return false;
    VARTYPE base = vt & VT_TYPEMASK;
    if (!IsValidBaseType(base)) return false;
    // A variant cannot hold another variant by value. VT_VARIANT is accepted as the element type
    // of an array or as the target of a reference.
    if ((vt & VT_BYREF) == 0 && !(vt & VT_ARRAY) && base == VT_VARIANT) return false;
    // VT_EMPTY and VT_NULL have no stored value, so there is nothing for an array to hold or, in
    // the next test, for a reference to point at.
    if ((vt & VT_ARRAY) && (base == VT_EMPTY || base == VT_NULL)) return false;
    if ((vt & VT_BYREF) && (base == VT_EMPTY || base == VT_NULL)) return false;
    return true;
}

// Gives the bytes one value takes, as an array element or behind a reference. Zero means the type
// cannot be stored that way: VT_EMPTY, VT_NULL, VT_RECORD and anything carrying flag bits end
// there, and callers treat zero as a refusal.
ULONG ElementSize(VARTYPE vt) {
    switch (vt) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_R4: case VT_INT: case VT_UINT: case VT_ERROR: return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_CY: case VT_DATE: return 8;
    case VT_BSTR: return sizeof(BSTR);
    case VT_UNKNOWN: case VT_DISPATCH: return sizeof(IUnknown*);
    case VT_VARIANT: return sizeof(VARIANT);
    case VT_DECIMAL: return sizeof(DECIMAL);
    default: return 0;
    }
}

// Multiplies the dimension sizes, so 2 by 3 gives 6 and one empty dimension makes the total 0. The
// product cannot overflow for an array built by SafeArrayCreate, which tests the same
// multiplication first.
size_t CountElements(const SAFEARRAY* psa) {
    size_t n = 1;
    for (USHORT i = 0; i < psa->cDims; ++i) n *= psa->rgsabound[i].cElements;
    return n;
}

// Indices come right-most dimension first, like rgsabound; the left-most
// dimension varies fastest in memory.
bool ElementOffset(const SAFEARRAY* psa, const LONG* idx, size_t& off) {
    // Walks from the last stored bound, the left-most dimension, with a stride that starts at 1.
    // For an array created as 2 by 3 with lower bounds 0, rgsabound holds 3 then 2. Indices {2, 1}
    // give 1 * 1 + 2 * 2 = cell 5, the last of the six.
    size_t cell = 0, stride = 1;
    for (int d = psa->cDims - 1; d >= 0; --d) {
        const SAFEARRAYBOUND& b = psa->rgsabound[d];
        // The subtraction is done in 64 bits so that an index far from a negative lower bound
        // cannot wrap. With lower bound -1 and 3 elements, indices -1 to 1 are accepted.
        long long rel = (long long)idx[d] - b.lLbound;
        if (rel < 0 || rel >= (long long)b.cElements) return false;
        cell += (size_t)rel * stride;
        stride *= b.cElements;
    }
    off = cell * psa->cbElements;
    return true;
}

// Sits in the 16 bytes in front of the descriptor. The gap is wider than the struct so that the
// descriptor keeps an aligned start inside the calloc block.
struct ArrayHeader {
    VARTYPE vt;
};

// Steps back 16 bytes from the descriptor, so psa must come from SafeArrayCreate. A descriptor
// built in any other way has no header there to read.
VARTYPE ArrayType(const SAFEARRAY* psa) {
    const ArrayHeader* h = reinterpret_cast<const ArrayHeader*>(reinterpret_cast<const unsigned char*>(psa) - 16);
    return h->vt;
}

// Gives up what the elements own but leaves the data block itself allocated. Plain numeric
// elements need no work, and the loop just passes over them.
void ReleaseElements(SAFEARRAY* psa) {
    if (!psa->pvData) return;
    size_t n = CountElements(psa);
    unsigned char* p = static_cast<unsigned char*>(psa->pvData);
    for (size_t i = 0; i < n; ++i, p += psa->cbElements) {
        if (psa->fFeatures & FADF_BSTR) {
            BSTR* b = reinterpret_cast<BSTR*>(p);
            SysFreeString(*b);
            *b = nullptr;
        } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
            IUnknown** u = reinterpret_cast<IUnknown**>(p);
            // Interface elements are handled as IUnknown for both features, because IDispatch
            // derives from it and Release is the same slot.
            if (*u) (*u)->Release();
            *u = nullptr;
        } else if (psa->fFeatures & FADF_VARIANT) {
            VariantClear(reinterpret_cast<VARIANT*>(p));
        }
    }
}

// Replaces the element at dst with a copy of src, choosing the kind of copy from psa's features.
// dst must already hold a valid element or zeros, because its old content is released. The new
// copy or reference is taken before that release, so src and dst may name the same element and a
// failed string allocation leaves dst unchanged.
HRESULT CopyElement(SAFEARRAY* psa, void* dst, const void* src) {
    if (psa->fFeatures & FADF_BSTR) {
        BSTR s = *static_cast<BSTR const*>(src);
        // Copies by byte length rather than up to a terminator, so embedded nulls and odd byte
        // counts survive.
        BSTR c = s ? SysAllocStringByteLen(reinterpret_cast<LPCSTR>(s), SysStringByteLen(s)) : nullptr;
        if (s && !c) return E_OUTOFMEMORY;
        BSTR* d = static_cast<BSTR*>(dst);
        SysFreeString(*d);
        *d = c;
    } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
        IUnknown* s = *static_cast<IUnknown* const*>(src);
        // AddRef must precede the Release below. If both slots hold the same object with one
        // reference left, releasing first would destroy it.
        if (s) s->AddRef();
        IUnknown** d = static_cast<IUnknown**>(dst);
        if (*d) (*d)->Release();
        *d = s;
    } else if (psa->fFeatures & FADF_VARIANT) {
        // VariantCopy clears dst itself and copies strings and nested arrays deeply, so its result
        // is passed straight back.
        return VariantCopy(static_cast<VARIANT*>(dst), static_cast<const VARIANT*>(src));
    } else {
        // memmove rather than memcpy, since source and destination can be the same element.
        std::memmove(dst, src, psa->cbElements);
    }
    return S_OK;
}

} // namespace

// Sets the tag alone and leaves the value bytes as they were. It releases nothing, so it is for
// raw storage; a variant that already owns something goes through VariantClear.
void VariantInit(VARIANTARG* v) {
    if (v) v->vt = VT_EMPTY;
}

// Releases what the variant owns and marks it empty. The tag is read first, so the variant must
// have been initialised. On failure the tag and value stay as they were.
HRESULT VariantClear(VARIANTARG* v) {
    if (!v) return E_INVALIDARG;
    if (!IsValidVariantType(v->vt)) {
        if (v->vt == VT_VARIANT) return DISP_E_BADVARTYPE;
        // Types outside the automation set hold no resources we know of.
        if ((v->vt & VT_TYPEMASK) > VT_UINT && !(v->vt & (VT_ARRAY | VT_BYREF))) {
            v->vt = VT_EMPTY;
            return S_OK;
        }
        return DISP_E_BADVARTYPE;
    }
    // A VT_BYREF variant borrows its target, so nothing behind the pointer is released and the
    // variant just becomes empty.
    if (!(v->vt & VT_BYREF)) {
        if (v->vt & VT_ARRAY) {
            // A locked array refuses to be destroyed. Returning here leaves the variant still
            // owning it, so the clear can be repeated after the unlock. A null parray counts as
            // success.
            HRESULT hr = SafeArrayDestroy(v->parray);
            if (FAILED(hr)) return hr;
        } else {
            switch (v->vt) {
            case VT_BSTR: SysFreeString(v->bstrVal); break;
            case VT_UNKNOWN: case VT_DISPATCH:
                if (v->punkVal) v->punkVal->Release();
                break;
            default: break;
            }
        }
    }
    v->vt = VT_EMPTY;
    return S_OK;
}

// Builds the full copy in tmp, then clears dst, then moves tmp in bytewise. Any failure therefore
// leaves dst with its old value. dst must be initialised, since VariantClear reads its tag.
HRESULT VariantCopy(VARIANTARG* dst, const VARIANTARG* src) {
    if (!dst || !src) return E_INVALIDARG;
    if (!IsValidVariantType(src->vt)) return DISP_E_BADVARTYPE;
    // Comes after the type check, so copying a variant of an invalid type onto itself still
    // reports the error.
    if (dst == src) return S_OK;
    VARIANT tmp;
    // Starts as a bytewise copy, which is complete for numbers and for references. The branches
    // below replace just the members that own something.
    std::memcpy(&tmp, src, sizeof(VARIANT));
    if (!(src->vt & VT_BYREF)) {
        if (src->vt & VT_ARRAY) {
            if (src->parray) {
                HRESULT hr = SafeArrayCopy(src->parray, &tmp.parray);
                if (FAILED(hr)) return hr;
            }
        } else if (src->vt == VT_BSTR) {
            if (src->bstrVal) {
                tmp.bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(src->bstrVal), SysStringByteLen(src->bstrVal));
                if (!tmp.bstrVal) return E_OUTOFMEMORY;
            }
        } else if (src->vt == VT_UNKNOWN || src->vt == VT_DISPATCH) {
            // tmp already holds the same pointer, so one more reference makes it an owner. This
            // happens before dst is cleared, in case dst holds the last reference to that object.
            if (src->punkVal) src->punkVal->AddRef();
        }
    }
    HRESULT hr = VariantClear(dst);
    if (FAILED(hr)) {
        // dst could not be cleared, for example because its array is locked, so the copy in tmp
        // has to be given up here.
        VariantClear(&tmp);
        return hr;
    }
    std::memcpy(dst, &tmp, sizeof(VARIANT));
    return S_OK;
}

// Copies like VariantCopy but follows VT_BYREF, so that dst ends up owning a value rather than a
// pointer into someone else's storage. A source without the flag goes straight to VariantCopy.
HRESULT VariantCopyInd(VARIANT* dst, const VARIANTARG* src) {
    if (!dst || !src) return E_INVALIDARG;
    if (!(src->vt & VT_BYREF)) return VariantCopy(dst, src);
    if (!IsValidVariantType(src->vt)) return DISP_E_BADVARTYPE;
    // byref shares storage with the typed pointers, so this one test covers pvarVal, pparray and
    // pdecVal below.
    if (!src->byref) return E_INVALIDARG;
    VARTYPE base = src->vt & ~VT_BYREF;
    VARIANT tmp;
    VariantInit(&tmp);
    HRESULT hr = S_OK;
    if (base == VT_VARIANT) {
        const VARIANT* inner = src->pvarVal;
        // Limits the chain to one variant behind another. The inner variant may still be a
        // reference to a plain value, which the recursive call resolves; without this test, a
        // variant that points at itself would recurse for ever.
        if (inner->vt == (VT_VARIANT | VT_BYREF)) return E_INVALIDARG;
        hr = VariantCopyInd(&tmp, inner);
    } else {
        // plain is a borrowed view of the referenced value: it takes no copy and no reference, so
        // it must not be cleared. VariantCopy then makes the owned copy in tmp.
        VARIANT plain;
        std::memset(&plain, 0, sizeof plain);
        plain.vt = base;
        if (base & VT_ARRAY) {
            plain.parray = *src->pparray;
        } else {
            switch (base) {
            case VT_DECIMAL: {
                plain.decVal = *src->pdecVal;
                // The assignment above overwrote the tag with the source's wReserved, so the type
                // has to be put back.
                plain.vt = VT_DECIMAL;
                break;
            }
            default: {
                // Every remaining type has its value at offset 8, where llVal starts, so copying
                // the element's size into it fills the right member. For VT_I4 that is 4 bytes,
                // and the rest stays zero.
                ULONG sz = ElementSize(base);
                if (sz == 0) return DISP_E_BADVARTYPE;
                std::memcpy(&plain.llVal, src->byref, sz);
            }
            }
        }
        hr = VariantCopy(&tmp, &plain);
    }
    if (FAILED(hr)) return hr;
    // src is a reference here and owns nothing, so when it is also dst its bytes can be
    // overwritten without a clear.
    if (dst == src) {
        std::memcpy(dst, &tmp, sizeof(VARIANT));
        return S_OK;
    }
    hr = VariantClear(dst);
    if (FAILED(hr)) {
        VariantClear(&tmp);
        return hr;
    }
    std::memcpy(dst, &tmp, sizeof(VARIANT));
    return S_OK;
}

// ---------------------------------------------------------------- SAFEARRAY
// Each array block holds a 16-byte header (the element type) before the
// descriptor, the descriptor with its bounds, and the data after it.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* bounds) {
    // cDims is stored as a USHORT, hence the upper limit. Zero dimensions are refused because the
    // descriptor size below uses cDims - 1.
    if (cDims == 0 || cDims > 0xFFFF || !bounds) return nullptr;
    ULONG elem = ElementSize(vt);
    if (elem == 0) return nullptr;
    size_t count = 1;
    for (UINT i = 0; i < cDims; ++i) {
        size_t c = bounds[i].cElements;
        // Tests by division before multiplying, so the product cannot wrap to a small number. The
        // test on c also avoids dividing by an empty dimension, which is allowed and makes the
        // count 0.
        if (c && count > SIZE_MAX / c) return nullptr;
        count *= c;
    }
    if (count && count > SIZE_MAX / elem) return nullptr;
    // SAFEARRAY already contains one bound, so just the further ones are added: three dimensions
    // need two more.
    size_t descSize = sizeof(SAFEARRAY) + (cDims - 1) * sizeof(SAFEARRAYBOUND);
    // Header and descriptor share this block, and the elements get their own allocation below.
    // SafeArrayDestroy therefore makes two frees.
    unsigned char* block = static_cast<unsigned char*>(std::calloc(1, 16 + descSize));
    if (!block) return nullptr;
    reinterpret_cast<ArrayHeader*>(block)->vt = vt;
    SAFEARRAY* psa = reinterpret_cast<SAFEARRAY*>(block + 16);
    psa->cDims = (USHORT)cDims;
    psa->cbElements = elem;
    // The feature bits set here decide how elements are copied and released later. A new element
    // type that owns something needs a bit here and a branch in CopyElement, ReleaseElements and
    // SafeArrayGetElement.
    psa->fFeatures = FADF_HAVEVARTYPE;
    if (vt == VT_BSTR) psa->fFeatures |= FADF_BSTR;
    if (vt == VT_UNKNOWN) psa->fFeatures |= FADF_UNKNOWN;
    if (vt == VT_DISPATCH) psa->fFeatures |= FADF_DISPATCH;
    if (vt == VT_VARIANT) psa->fFeatures |= FADF_VARIANT;
    // The caller lists the bounds first dimension first; they are kept reversed.
    for (UINT i = 0; i < cDims; ++i) psa->rgsabound[cDims - 1 - i] = bounds[i];
    // Zeroed memory is a valid start for each element type: null strings, null interfaces and
    // VT_EMPTY variants. An empty array still gets room for one element, so a null result can be
    // read as out of memory.
    psa->pvData = std::calloc(count ? count : 1, elem);
    if (!psa->pvData) {
        std::free(block);
        return nullptr;
    }
    return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements) {
    SAFEARRAYBOUND b = {cElements, lLbound};
    return SafeArrayCreate(vt, 1, &b);
}

// Ends the array and everything its elements own. Null counts as success, which lets VariantClear
// pass an unset parray.
HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
    if (!psa) return S_OK;
    // A lock means someone may still hold a pointer into the data, so the array is left whole
    // until the count is back to 0.
    if (psa->cLocks > 0) return DISP_E_ARRAYISLOCKED;
    ReleaseElements(psa);
    std::free(psa->pvData);
    // The allocation began at the header, 16 bytes before the descriptor, and free needs that
    // address.
    std::free(reinterpret_cast<unsigned char*>(psa) - 16);
    return S_OK;
}

// Locks are counted, so nested users each add one and each must pair it with an unlock. What the
// count blocks in this code is destruction.
HRESULT SafeArrayLock(SAFEARRAY* psa) {
    if (!psa) return E_INVALIDARG;
    ++psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa) {
    if (!psa) return E_INVALIDARG;
    // An unlock without a matching lock is reported, which keeps the count from wrapping below
    // zero.
    if (psa->cLocks == 0) return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

// Hands out the data pointer and holds a lock for as long as it is in use. Each successful call
// needs one SafeArrayUnaccessData, or SafeArrayDestroy will keep failing. Elements lie with the
// left-most dimension running fastest.
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
    if (!psa || !ppvData) return E_INVALIDARG;
    SafeArrayLock(psa);
    *ppvData = psa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }

// Copies one element into pv, and the caller owns the result: a string must be freed, an interface
// released, a variant cleared. pv must have room for cbElements bytes.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* idx, void* pv) {
    if (!psa || !idx || !pv) return E_INVALIDARG;
    size_t off;
    if (!ElementOffset(psa, idx, off)) return DISP_E_BADINDEX;
    unsigned char* src = static_cast<unsigned char*>(psa->pvData) + off;
    // The destination is uninitialised memory: clear what CopyElement would release.
    if (psa->fFeatures & FADF_BSTR)
        *static_cast<BSTR*>(pv) = nullptr;
    else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH))
        *static_cast<IUnknown**>(pv) = nullptr;
    else if (psa->fFeatures & FADF_VARIANT)
        VariantInit(static_cast<VARIANT*>(pv));
    return CopyElement(psa, pv, src);
}

// Stores a copy and releases the element it replaces, so the caller keeps ownership of what it
// passed. For strings and interfaces pv is the value itself and null stores a null element. For
// the other types pv points at the value and must not be null.
HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* idx, void* pv) {
    if (!psa || !idx) return E_INVALIDARG;
    size_t off;
    if (!ElementOffset(psa, idx, off)) return DISP_E_BADINDEX;
    unsigned char* dst = static_cast<unsigned char*>(psa->pvData) + off;
    if (psa->fFeatures & FADF_BSTR) {
        // For string arrays pv is the BSTR itself.
        BSTR s = static_cast<BSTR>(pv);
        return CopyElement(psa, dst, &s);
    }
    if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
        IUnknown* u = static_cast<IUnknown*>(pv);
        // The local's address is passed because CopyElement expects a pointer to the slot that
        // holds the interface.
        return CopyElement(psa, dst, &u);
    }
    if (!pv) return E_INVALIDARG;
    return CopyElement(psa, dst, pv);
}

// nDim counts from 1 for the left-most dimension, while the bounds are stored reversed. In a
// three-dimensional array, nDim 1 reads rgsabound[2].
HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* pl) {
    if (!psa || !pl) return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
    *pl = psa->rgsabound[psa->cDims - nDim].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* pl) {
    if (!psa || !pl) return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
    // The upper bound is inclusive: lower bound 1 with 3 elements gives 3. An empty dimension
    // gives one less than its lower bound, so a loop from lower to upper bound runs zero times.
    // The sum is formed in 64 bits before it is narrowed.
    const SAFEARRAYBOUND& b = psa->rgsabound[psa->cDims - nDim];
    *pl = (LONG)(b.lLbound + (long long)b.cElements - 1);
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa ? psa->cDims : 0; }
UINT SafeArrayGetElemsize(SAFEARRAY* psa) { return psa ? psa->cbElements : 0; }

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt) {
    if (!psa || !pvt) return E_INVALIDARG;
    *pvt = ArrayType(psa);
    return S_OK;
}

// Makes an independent array with its own copies of the elements. The new array starts unlocked
// even when the source is locked. A null source succeeds with a null result.
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!psa) return S_OK;
    SAFEARRAYBOUND bounds[64];
    if (psa->cDims > 64) return E_INVALIDARG;
    // SafeArrayCreate reverses the bounds it receives, so they are turned back to first dimension
    // first here. Passing them as stored would swap the dimensions of the copy.
    for (USHORT i = 0; i < psa->cDims; ++i) bounds[i] = psa->rgsabound[psa->cDims - 1 - i];
    SAFEARRAY* copy = SafeArrayCreate(ArrayType(psa), psa->cDims, bounds);
    if (!copy) return E_OUTOFMEMORY;
    size_t n = CountElements(psa);
    unsigned char* s = static_cast<unsigned char*>(psa->pvData);
    unsigned char* d = static_cast<unsigned char*>(copy->pvData);
    for (size_t i = 0; i < n; ++i) {
        // Both arrays have the same bounds and therefore the same layout, so a flat index reaches
        // matching elements without going through ElementOffset.
        HRESULT hr = CopyElement(copy, d + i * copy->cbElements, s + i * psa->cbElements);
        if (FAILED(hr)) {
            // Elements not reached yet are still zero, so destroying the partial copy releases
            // just what was copied.
            SafeArrayDestroy(copy);
            return hr;
        }
    }
    *out = copy;
    return S_OK;
}

// ---------------------------------------------------------------- _com_error
LPCTSTR _com_error::ErrorMessage() const {
    // One buffer per thread: the returned pointer stays valid, but the next call on the same
    // thread overwrites the text, even for another error object.
    static thread_local wchar_t text[64];
    // Matches 0x80040200 to 0x8004FFFF, the codes shown as an IDispatch number. Anything else is
    // printed as the full eight-digit hex value.
    if ((m_hr & 0xFFFF0000) == 0x80040000 && (m_hr & 0xFFFF) >= 0x200)
        std::swprintf(text, 64, L"IDispatch error #%d", (int)WCode());
    else
        std::swprintf(text, 64, L"Unknown error 0x%08X", (unsigned)m_hr);
    return text;
}

void _com_issue_error(HRESULT hr) { throw _com_error(hr); }

// ---------------------------------------------------------------- _variant_t
namespace {

void Check(HRESULT hr) {
    if (FAILED(hr)) _com_issue_error(hr);
}

} // namespace

_variant_t::_variant_t(const VARIANT& v) {
    // VariantCopy clears its destination first and would read an undefined tag without this. The
    // same holds for the other copying constructors.
    VariantInit(this);
    Check(VariantCopy(this, &v));
}

_variant_t::_variant_t(const VARIANT* p) {
    VariantInit(this);
    if (!p) _com_issue_error(E_POINTER);
    Check(VariantCopy(this, p));
}

_variant_t::_variant_t(const _variant_t& v) {
    VariantInit(this);
    Check(VariantCopy(this, &v));
}

_variant_t::_variant_t(_variant_t&& v) noexcept {
    // Takes the bytes over, and emptying the source's tag makes this object the one owner. Without
    // that, both would release the same string, array or interface.
    std::memcpy(static_cast<VARIANT*>(this), static_cast<VARIANT*>(&v), sizeof(VARIANT));
    v.vt = VT_EMPTY;
}

// With fCopy false, ownership moves from v to this object and v is left empty. With fCopy true, v
// keeps its value and a deep copy is made.
_variant_t::_variant_t(VARIANT& v, bool fCopy) {
    VariantInit(this);
    if (fCopy) {
        Check(VariantCopy(this, &v));
    } else {
        std::memcpy(static_cast<VARIANT*>(this), &v, sizeof(VARIANT));
        v.vt = VT_EMPTY;
    }
}

_variant_t::_variant_t(short s, VARTYPE vtSrc) {
    if (vtSrc != VT_I2 && vtSrc != VT_BOOL) _com_issue_error(E_INVALIDARG);
    if (vtSrc == VT_BOOL) {
        vt = VT_BOOL;
        // VARIANT_TRUE is -1, so a non-zero input is normalised rather than stored as given: 5
        // becomes -1.
        boolVal = s ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        vt = VT_I2;
        iVal = s;
    }
}

// One int can fill four kinds of variant, and vtSrc picks which. Other types are refused by an
// exception instead of falling back to VT_I4.
_variant_t::_variant_t(int l, VARTYPE vtSrc) {
    switch (vtSrc) {
    case VT_I4: vt = VT_I4; lVal = l; break;
    case VT_INT: vt = VT_INT; intVal = l; break;
    case VT_ERROR: vt = VT_ERROR; scode = l; break;
    case VT_BOOL: vt = VT_BOOL; boolVal = l ? VARIANT_TRUE : VARIANT_FALSE; break;
    default: _com_issue_error(E_INVALIDARG);
    }
}

_variant_t::_variant_t(float f) {
    vt = VT_R4;
    fltVal = f;
}

_variant_t::_variant_t(double d, VARTYPE vtSrc) {
    if (vtSrc != VT_R8 && vtSrc != VT_DATE) _com_issue_error(E_INVALIDARG);
    vt = vtSrc;
    dblVal = d;
}

_variant_t::_variant_t(const CY& cy) {
    vt = VT_CY;
    cyVal = cy;
}

_variant_t::_variant_t(const _bstr_t& s) {
    vt = VT_BSTR;
    // The variant gets its own string from copy() and does not share the one inside s.
    bstrVal = s.copy();
}

_variant_t::_variant_t(const wchar_t* s) {
    // The assignment clears the old value first, so the tag must be valid before it runs. A null
    // pointer ends up as VT_BSTR with a null string, not as VT_EMPTY.
    vt = VT_EMPTY;
    *this = s;
}

_variant_t::_variant_t(const char* s) {
    vt = VT_EMPTY;
    *this = s;
}

// With fAddRef false the caller's reference passes to the variant, and the caller must not release
// it again.
_variant_t::_variant_t(IDispatch* p, bool fAddRef) {
    vt = VT_DISPATCH;
    pdispVal = p;
    if (p && fAddRef) p->AddRef();
}

_variant_t::_variant_t(bool b) {
    vt = VT_BOOL;
    boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
}

_variant_t::_variant_t(IUnknown* p, bool fAddRef) {
    vt = VT_UNKNOWN;
    punkVal = p;
    if (p && fAddRef) p->AddRef();
}

_variant_t::_variant_t(const DECIMAL& dec) {
    decVal = dec;
    // Must follow the decVal assignment, which overwrites the tag with the DECIMAL's wReserved.
    vt = VT_DECIMAL;
}

_variant_t::_variant_t(BYTE b) {
    vt = VT_UI1;
    bVal = b;
}

_variant_t::_variant_t(char c) {
    vt = VT_I1;
    cVal = c;
}

_variant_t::_variant_t(unsigned short us) {
    vt = VT_UI2;
    uiVal = us;
}

_variant_t::_variant_t(unsigned int ui) {
    vt = VT_UI4;
    ulVal = ui;
}

// long is stored as VT_I8 just like long long, so the resulting type does not depend on how wide
// long is.
_variant_t::_variant_t(long ll) {
    vt = VT_I8;
    llVal = ll;
}

_variant_t::_variant_t(unsigned long ull) {
    vt = VT_UI8;
    ullVal = ull;
}

_variant_t::_variant_t(long long ll) {
    vt = VT_I8;
    llVal = ll;
}

_variant_t::_variant_t(unsigned long long ull) {
    vt = VT_UI8;
    ullVal = ull;
}

// Converts into out and leaves this variant unchanged. The result belongs to the caller, which
// matters for strings and interfaces. A failed conversion throws _com_error, so callers need no
// check of their own.
void _variant_t::ReadAs(VARTYPE type, VARIANT& out) const {
    VariantInit(&out);
    Check(VariantChangeType(&out, this, 0, type));
}

// Defines a conversion operator that returns the member directly when the type matches exactly and
// converts through ReadAs otherwise. tmp is not cleared, so the macro suits just types that own
// nothing; strings and interfaces have their own operators below.
#define TAV_READ(type, vtype, member)      \
    _variant_t::operator type() const {    \
        if (vt == vtype) return (type)member; \
        VARIANT tmp;                       \
        ReadAs(vtype, tmp);                \
        return (type)tmp.member;           \
    }

TAV_READ(short, VT_I2, iVal)
TAV_READ(int, VT_I4, lVal)
TAV_READ(long, VT_I8, llVal)
TAV_READ(long long, VT_I8, llVal)
TAV_READ(float, VT_R4, fltVal)
TAV_READ(double, VT_R8, dblVal)
TAV_READ(CY, VT_CY, cyVal)
TAV_READ(BYTE, VT_UI1, bVal)
TAV_READ(char, VT_I1, cVal)
TAV_READ(unsigned short, VT_UI2, uiVal)
TAV_READ(unsigned int, VT_UI4, ulVal)
TAV_READ(unsigned long, VT_UI8, ullVal)
TAV_READ(unsigned long long, VT_UI8, ullVal)
#undef TAV_READ

_variant_t::operator DECIMAL() const {
    VARIANT tmp;
    if (vt == VT_DECIMAL) {
        DECIMAL d = decVal;
        // In the variant these two bytes hold the type tag, so they are zeroed to keep VT_DECIMAL
        // from leaking into the returned value.
        d.wReserved = 0;
        return d;
    }
    ReadAs(VT_DECIMAL, tmp);
    DECIMAL d = tmp.decVal;
    d.wReserved = 0;
    return d;
}

_variant_t::operator bool() const {
    if (vt == VT_BOOL) return boolVal != 0;
    VARIANT tmp;
    ReadAs(VT_BOOL, tmp);
    return tmp.boolVal == VARIANT_TRUE;
}

_variant_t::operator _bstr_t() const {
    // true asks _bstr_t for a copy, since this variant still owns its string. The converted string
    // below is passed with false, which hands tmp's string over, so tmp must not be cleared.
    if (vt == VT_BSTR) return _bstr_t(bstrVal, true);
    VARIANT tmp;
    ReadAs(VT_BSTR, tmp);
    return _bstr_t(tmp.bstrVal, false);
}

_variant_t::operator IDispatch*() const {
    VARIANT tmp;
    if (vt == VT_DISPATCH) {
        // The returned pointer carries a reference that the caller must release. In the conversion
        // path below, the reference held by tmp is the one handed over.
        if (pdispVal) pdispVal->AddRef();
        return pdispVal;
    }
    ReadAs(VT_DISPATCH, tmp);
    return tmp.pdispVal;
}

_variant_t::operator IUnknown*() const {
    VARIANT tmp;
    if (vt == VT_UNKNOWN) {
        if (punkVal) punkVal->AddRef();
        return punkVal;
    }
    ReadAs(VT_UNKNOWN, tmp);
    return tmp.punkVal;
}

_variant_t& _variant_t::operator=(const VARIANT& v) {
    Check(VariantCopy(this, &v));
    return *this;
}

_variant_t& _variant_t::operator=(const VARIANT* p) {
    if (!p) _com_issue_error(E_POINTER);
    Check(VariantCopy(this, p));
    return *this;
}

_variant_t& _variant_t::operator=(const _variant_t& v) {
    if (this != &v) Check(VariantCopy(this, &v));
    return *this;
}

_variant_t& _variant_t::operator=(_variant_t&& v) noexcept {
    if (this != &v) {
        // Calls VariantClear rather than Clear, because Clear throws on failure and an exception
        // leaving a noexcept function ends the program.
        VariantClear(this);
        std::memcpy(static_cast<VARIANT*>(this), static_cast<VARIANT*>(&v), sizeof(VARIANT));
        v.vt = VT_EMPTY;
    }
    return *this;
}

// Common path of the integer assignments. A variant that is already VT_BOOL keeps that type, so
// assigning 5 stores VARIANT_TRUE; any other variant becomes vtDefault. Clear runs before the tag
// changes, because it needs the old tag to know what to release.
void _variant_t::SetInteger(LONGLONG v, VARTYPE vtDefault) {
    if (vt == VT_BOOL) {
        boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
        return;
    }
    if (vt != vtDefault) {
        Clear();
        vt = vtDefault;
    }
    switch (vtDefault) {
    case VT_I2: iVal = (SHORT)v; break;
    case VT_I4: lVal = (LONG)v; break;
    case VT_I8: llVal = v; break;
    case VT_UI1: bVal = (BYTE)v; break;
    case VT_I1: cVal = (CHAR)v; break;
    case VT_UI2: uiVal = (USHORT)v; break;
    case VT_UI4: ulVal = (ULONG)v; break;
    case VT_UI8: ullVal = (ULONGLONG)v; break;
    default: break;
    }
}

_variant_t& _variant_t::operator=(short s) {
    SetInteger(s, VT_I2);
    return *this;
}

_variant_t& _variant_t::operator=(int l) {
    // A variant already marked VT_ERROR or VT_INT takes the number without changing type. The
    // remaining cases go to SetInteger, which in turn preserves VT_BOOL.
    if (vt == VT_ERROR) {
        scode = l;
    } else if (vt == VT_INT) {
        intVal = l;
    } else {
        SetInteger(l, VT_I4);
    }
    return *this;
}

_variant_t& _variant_t::operator=(long ll) {
    SetInteger(ll, VT_I8);
    return *this;
}

_variant_t& _variant_t::operator=(long long ll) {
    SetInteger(ll, VT_I8);
    return *this;
}

_variant_t& _variant_t::operator=(float f) {
    if (vt != VT_R4) {
        Clear();
        vt = VT_R4;
    }
    fltVal = f;
    return *this;
}

_variant_t& _variant_t::operator=(double d) {
    // A date is stored as a double too, so a VT_DATE variant stays a date and just takes the new
    // value.
    if (vt == VT_DATE) {
        date = d;
    } else {
        if (vt != VT_R8) {
            Clear();
            vt = VT_R8;
        }
        dblVal = d;
    }
    return *this;
}

_variant_t& _variant_t::operator=(const CY& cy) {
    if (vt != VT_CY) {
        Clear();
        vt = VT_CY;
    }
    cyVal = cy;
    return *this;
}

_variant_t& _variant_t::operator=(const _bstr_t& s) {
    // The copy is made before Clear, so if copying throws, the variant still has its old value.
    BSTR b = s.copy();
    Clear();
    vt = VT_BSTR;
    bstrVal = b;
    return *this;
}

_variant_t& _variant_t::operator=(const wchar_t* s) {
    BSTR b = nullptr;
    if (s) {
        // s may point into this variant's own string, so it has to be copied before Clear frees
        // that string. It also means that running out of memory leaves the old value in place.
        b = SysAllocString(s);
        if (!b) _com_issue_error(E_OUTOFMEMORY);
    }
    Clear();
    vt = VT_BSTR;
    bstrVal = b;
    return *this;
}

_variant_t& _variant_t::operator=(const char* s) {
    _bstr_t b(s);
    return *this = b;
}

_variant_t& _variant_t::operator=(IDispatch* p) {
    // AddRef comes before Clear because p may be the object this variant already holds, possibly
    // by its last reference.
    if (p) p->AddRef();
    Clear();
    vt = VT_DISPATCH;
    pdispVal = p;
    return *this;
}

_variant_t& _variant_t::operator=(bool b) {
    if (vt != VT_BOOL) {
        Clear();
        vt = VT_BOOL;
    }
    boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return *this;
}

_variant_t& _variant_t::operator=(IUnknown* p) {
    if (p) p->AddRef();
    Clear();
    vt = VT_UNKNOWN;
    punkVal = p;
    return *this;
}

_variant_t& _variant_t::operator=(const DECIMAL& dec) {
    Clear();
    decVal = dec;
    // Set last because the DECIMAL covers the tag. Clear above has to run while the old tag is
    // still readable.
    vt = VT_DECIMAL;
    return *this;
}

_variant_t& _variant_t::operator=(BYTE b) {
    SetInteger(b, VT_UI1);
    return *this;
}

_variant_t& _variant_t::operator=(char c) {
    SetInteger(c, VT_I1);
    return *this;
}

_variant_t& _variant_t::operator=(unsigned short us) {
    SetInteger(us, VT_UI2);
    return *this;
}

_variant_t& _variant_t::operator=(unsigned int ui) {
    SetInteger(ui, VT_UI4);
    return *this;
}

_variant_t& _variant_t::operator=(unsigned long ull) {
    // The detour through LONGLONG loses nothing: the largest 64-bit value becomes -1 there, and
    // SetInteger's cast back to ULONGLONG restores the same bits.
    SetInteger((LONGLONG)ull, VT_UI8);
    return *this;
}

_variant_t& _variant_t::operator=(unsigned long long ull) {
    SetInteger((LONGLONG)ull, VT_UI8);
    return *this;
}

// Compares without converting, so VT_I2 holding 1 differs from VT_I4 holding 1. Arrays, references
// and other unlisted types throw E_INVALIDARG, unless both sides are the same object or the types
// already differ.
bool _variant_t::operator==(const VARIANT* p) const {
    if (!p) return false;
    if (p == this) return true;
    if (vt != p->vt) return false;
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL: return true;
    case VT_I2: return iVal == p->iVal;
    case VT_I4: return lVal == p->lVal;
    case VT_INT: return intVal == p->intVal;
    case VT_I8: return llVal == p->llVal;
    case VT_I1: return cVal == p->cVal;
    case VT_UI1: return bVal == p->bVal;
    case VT_UI2: return uiVal == p->uiVal;
    case VT_UI4: return ulVal == p->ulVal;
    case VT_UINT: return uintVal == p->uintVal;
    case VT_UI8: return ullVal == p->ullVal;
    case VT_R4: return fltVal == p->fltVal;
    case VT_R8: return dblVal == p->dblVal;
    case VT_DATE: return date == p->date;
    case VT_BOOL: return boolVal == p->boolVal;
    case VT_ERROR: return scode == p->scode;
    case VT_CY: return cyVal.int64 == p->cyVal.int64;
    case VT_BSTR: {
        // Lengths are in bytes, so embedded nulls take part in the comparison. A null string has
        // length 0 and equals an empty one.
        UINT la = SysStringByteLen(bstrVal), lb = SysStringByteLen(p->bstrVal);
        return la == lb && (la == 0 || std::memcmp(bstrVal, p->bstrVal, la) == 0);
    }
    case VT_UNKNOWN:
    case VT_DISPATCH: return punkVal == p->punkVal;
    case VT_DECIMAL:
        // Compares the stored form, not the numeric value: 1 with scale 0 and 10 with scale 1 are
        // both one, yet compare as different.
        return decVal.Hi32 == p->decVal.Hi32 && decVal.Lo64 == p->decVal.Lo64 && decVal.signscale == p->decVal.signscale;
    default:
        _com_issue_error(E_INVALIDARG);
    }
}

bool _variant_t::operator==(const VARIANT& v) const { return *this == &v; }

void _variant_t::Clear() { Check(VariantClear(this)); }

// Takes v over without copying or adding a reference, and v is left empty so that its owner can no
// longer release the value.
void _variant_t::Attach(VARIANT& v) {
    Clear();
    std::memcpy(static_cast<VARIANT*>(this), &v, sizeof(VARIANT));
    v.vt = VT_EMPTY;
}

// Hands the value to the caller, who must pass it to VariantClear. This object is left empty and
// releases nothing for it.
VARIANT _variant_t::Detach() {
    VARIANT v;
    std::memcpy(&v, static_cast<VARIANT*>(this), sizeof(VARIANT));
    vt = VT_EMPTY;
    return v;
}

// Meant for passing the variant as an output argument: the old value is released first, since the
// callee may overwrite it without looking.
VARIANT* _variant_t::GetAddress() {
    Clear();
    return this;
}

void _variant_t::ChangeType(VARTYPE type, const _variant_t* pSrc) {
    const VARIANT* src = pSrc ? pSrc : this;
    // Skips the call when the variant would be converted in place to the type it already has.
    if (src != this || type != vt) Check(VariantChangeType(this, src, 0, type));
}

void _variant_t::SetString(const char* s) { *this = s; }

// ---------------------------------------------------------------- COleVariant
namespace {

void OleCheck(HRESULT hr) {
    if (FAILED(hr)) AfxThrowOleException(hr);
}

// Keeps null apart from failure: a null input gives a null BSTR, and a failed allocation throws.
BSTR OleAllocString(LPCTSTR s) {
    if (!s) return nullptr;
    BSTR b = SysAllocString(s);
    if (!b) AfxThrowMemoryException();
    return b;
}

} // namespace

COleVariant::COleVariant(const VARIANT& varSrc) {
    VariantInit(this);
    OleCheck(VariantCopy(this, &varSrc));
}

COleVariant::COleVariant(LPCVARIANT pSrc) {
    VariantInit(this);
    // A null pointer gives an empty variant here, where _variant_t throws E_POINTER.
    if (pSrc) OleCheck(VariantCopy(this, pSrc));
}

COleVariant::COleVariant(const COleVariant& varSrc) {
    VariantInit(this);
    OleCheck(VariantCopy(this, &varSrc));
}

COleVariant::COleVariant(COleVariant&& varSrc) noexcept {
    std::memcpy(static_cast<VARIANT*>(this), static_cast<VARIANT*>(&varSrc), sizeof(VARIANT));
    varSrc.vt = VT_EMPTY;
}

COleVariant::COleVariant(LPCTSTR lpszSrc) {
    vt = VT_EMPTY;
    *this = lpszSrc;
}

COleVariant::COleVariant(LPCTSTR lpszSrc, VARTYPE vtSrc) {
    vt = VT_EMPTY;
    SetString(lpszSrc, vtSrc);
}

COleVariant::COleVariant(const CString& strSrc) {
    vt = VT_EMPTY;
    *this = strSrc;
}

COleVariant::COleVariant(BYTE nSrc) {
    vt = VT_UI1;
    bVal = nSrc;
}

COleVariant::COleVariant(short nSrc, VARTYPE vtSrc) {
    // Any vtSrc other than VT_BOOL gives VT_I2; unlike the _variant_t constructor, this one raises
    // no error for an unexpected type.
    if (vtSrc == VT_BOOL) {
        vt = VT_BOOL;
        boolVal = nSrc ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        vt = VT_I2;
        iVal = nSrc;
    }
}

COleVariant::COleVariant(LONG lSrc, VARTYPE vtSrc) {
    if (vtSrc == VT_ERROR) {
        vt = VT_ERROR;
        scode = lSrc;
    } else if (vtSrc == VT_BOOL) {
        vt = VT_BOOL;
        boolVal = lSrc ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        vt = VT_I4;
        lVal = lSrc;
    }
}

COleVariant::COleVariant(LONGLONG nSrc) {
    vt = VT_I8;
    llVal = nSrc;
}

COleVariant::COleVariant(ULONGLONG nSrc) {
    vt = VT_UI8;
    ullVal = nSrc;
}

COleVariant::COleVariant(float fltSrc) {
    vt = VT_R4;
    fltVal = fltSrc;
}

COleVariant::COleVariant(double dblSrc) {
    vt = VT_R8;
    dblVal = dblSrc;
}

COleVariant::COleVariant(bool bSrc) {
    vt = VT_BOOL;
    boolVal = bSrc ? VARIANT_TRUE : VARIANT_FALSE;
}

COleVariant::COleVariant(const COleCurrency& curSrc) {
    vt = VT_CY;
    cyVal = curSrc.m_cur;
}

COleVariant::COleVariant(const COleDateTime& timeSrc) {
    vt = VT_DATE;
    date = timeSrc.m_dt;
}

COleVariant::COleVariant(const COleDateTimeSpan& spanSrc) {
    // A span becomes a plain VT_R8, so nothing in the variant marks it as a time value afterwards.
    vt = VT_R8;
    dblVal = spanSrc.m_span;
}

COleVariant& COleVariant::operator=(const VARIANT& varSrc) {
    OleCheck(VariantCopy(this, &varSrc));
    return *this;
}

COleVariant& COleVariant::operator=(LPCVARIANT pSrc) {
    if (pSrc)
        OleCheck(VariantCopy(this, pSrc));
    else
        Clear();
    return *this;
}

COleVariant& COleVariant::operator=(const COleVariant& varSrc) {
    if (this != &varSrc) OleCheck(VariantCopy(this, &varSrc));
    return *this;
}

COleVariant& COleVariant::operator=(COleVariant&& varSrc) noexcept {
    if (this != &varSrc) {
        VariantClear(this);
        std::memcpy(static_cast<VARIANT*>(this), static_cast<VARIANT*>(&varSrc), sizeof(VARIANT));
        varSrc.vt = VT_EMPTY;
    }
    return *this;
}

COleVariant& COleVariant::operator=(LPCTSTR lpszSrc) {
    // Allocates before clearing, because lpszSrc may be this variant's own string and a failed
    // allocation should leave the old value.
    BSTR b = OleAllocString(lpszSrc);
    Clear();
    vt = VT_BSTR;
    bstrVal = b;
    return *this;
}

COleVariant& COleVariant::operator=(const CString& strSrc) {
    // Uses the CString's length, so embedded nulls are kept. An empty CString gives an allocated
    // empty string, while a null LPCTSTR gives a null one.
    BSTR b = SysAllocStringLen(strSrc.GetString(), (UINT)strSrc.GetLength());
    if (!b) AfxThrowMemoryException();
    Clear();
    vt = VT_BSTR;
    bstrVal = b;
    return *this;
}

// Assignment for types that fix the variant's type: a VT_BOOL variant given a BYTE becomes VT_UI1,
// and a VT_DATE given a double becomes VT_R8, where _variant_t would keep both. Clear runs just on
// a type change, as a matching type here owns nothing.
#define TAV_OLE_ASSIGN(type, vtype, member)            \
    COleVariant& COleVariant::operator=(type v) {      \
        if (vt != vtype) {                             \
            Clear();                                   \
            vt = vtype;                                \
        }                                              \
        member = v;                                    \
        return *this;                                  \
    }
TAV_OLE_ASSIGN(BYTE, VT_UI1, bVal)
TAV_OLE_ASSIGN(LONGLONG, VT_I8, llVal)
TAV_OLE_ASSIGN(ULONGLONG, VT_UI8, ullVal)
TAV_OLE_ASSIGN(float, VT_R4, fltVal)
TAV_OLE_ASSIGN(double, VT_R8, dblVal)
#undef TAV_OLE_ASSIGN

COleVariant& COleVariant::operator=(short nSrc) {
    // VT_BOOL is kept and the number reduced to true or false. The LONG version does the same and
    // also keeps VT_ERROR.
    if (vt == VT_BOOL) {
        boolVal = nSrc ? VARIANT_TRUE : VARIANT_FALSE;
        return *this;
    }
    if (vt != VT_I2) {
        Clear();
        vt = VT_I2;
    }
    iVal = nSrc;
    return *this;
}

COleVariant& COleVariant::operator=(LONG lSrc) {
    if (vt == VT_BOOL) {
        boolVal = lSrc ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (vt == VT_ERROR) {
        scode = lSrc;
    } else {
        if (vt != VT_I4) {
            Clear();
            vt = VT_I4;
        }
        lVal = lSrc;
    }
    return *this;
}

COleVariant& COleVariant::operator=(bool bSrc) {
    if (vt != VT_BOOL) {
        Clear();
        vt = VT_BOOL;
    }
    boolVal = bSrc ? VARIANT_TRUE : VARIANT_FALSE;
    return *this;
}

COleVariant& COleVariant::operator=(const COleCurrency& curSrc) {
    if (vt != VT_CY) {
        Clear();
        vt = VT_CY;
    }
    cyVal = curSrc.m_cur;
    return *this;
}

COleVariant& COleVariant::operator=(const COleDateTime& dateSrc) {
    if (vt != VT_DATE) {
        Clear();
        vt = VT_DATE;
    }
    date = dateSrc.m_dt;
    return *this;
}

bool COleVariant::operator==(LPCVARIANT p) const {
    if (!p) return false;
    if (p == this) return true;
    if (vt != p->vt) return false;
    switch (vt) {
    case VT_EMPTY: case VT_NULL: return true;
    case VT_BSTR: {
        // Counts characters, not bytes, to suit wmemcmp. Null and empty strings both have length 0
        // and compare equal.
        UINT la = SysStringLen(bstrVal), lb = SysStringLen(p->bstrVal);
        return la == lb && (la == 0 || std::wmemcmp(bstrVal, p->bstrVal, la) == 0);
    }
    case VT_I1: case VT_UI1: return bVal == p->bVal;
    case VT_I2: case VT_UI2: case VT_BOOL: return iVal == p->iVal;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: case VT_R4: return lVal == p->lVal;
    case VT_I8: case VT_UI8: case VT_CY: return llVal == p->llVal;
    case VT_R8: return dblVal == p->dblVal;
    case VT_DATE: return date == p->date;
    case VT_UNKNOWN: case VT_DISPATCH: return punkVal == p->punkVal;
    case VT_DECIMAL:
        return decVal.Hi32 == p->decVal.Hi32 && decVal.Lo64 == p->decVal.Lo64 && decVal.signscale == p->decVal.signscale;
    default:
        // Arrays and references: the same storage.
        return byref == p->byref;
    }
}

bool COleVariant::operator==(const VARIANT& varSrc) const { return *this == &varSrc; }

// A null pSrc means converting this variant in place. A failed conversion throws an OLE exception.
void COleVariant::ChangeType(VARTYPE type, LPVARIANT pSrc) {
    if (!pSrc) pSrc = this;
    if (pSrc != this || type != vt) OleCheck(VariantChangeType(this, pSrc, 0, type));
}

void COleVariant::Attach(VARIANT& varSrc) {
    Clear();
    std::memcpy(static_cast<VARIANT*>(this), &varSrc, sizeof(VARIANT));
    varSrc.vt = VT_EMPTY;
}

VARIANT COleVariant::Detach() {
    VARIANT v;
    std::memcpy(&v, static_cast<VARIANT*>(this), sizeof(VARIANT));
    vt = VT_EMPTY;
    return v;
}

void COleVariant::SetString(LPCTSTR lpszSrc, VARTYPE vtSrc) {
    // Both accepted types lead to the same assignment, so the stored tag is VT_BSTR either way.
    if (vtSrc != VT_BSTR && vtSrc != VT_BSTRT) AfxThrowInvalidArgException();
    *this = lpszSrc;
}

// ---------------------------------------------------------------- variant archive form
namespace {

// Writes a byte count and then the UTF-16LE bytes, so the stored form does not depend on the width
// of wchar_t. "abc" is written as 6 followed by 6 bytes. A null string is stored like an empty one
// and reads back as empty.
void WriteUtf16(CArchive& ar, BSTR s) {
    std::vector<unsigned char> bytes = TavToUtf16LE(s, SysStringLen(s));
    ar << (DWORD)bytes.size();
    if (!bytes.empty()) ar.Write(bytes.data(), (UINT)bytes.size());
}

BSTR ReadUtf16(CArchive& ar) {
    DWORD len;
    ar >> len;
    // Read in pieces so that a damaged length cannot demand a huge block
    // before the end of the data shows.
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    DWORD left = len;
    // EnsureRead throws when the data runs out, so memory grows just with bytes that really
    // arrived. A length of 70000 is read as 65536 and then 4464 bytes.
    while (left > 0) {
        UINT n = left < sizeof chunk ? (UINT)left : (UINT)sizeof chunk;
        ar.EnsureRead(chunk, n);
        bytes.insert(bytes.end(), chunk, chunk + n);
        left -= n;
    }
    // An odd last byte is dropped.
    std::wstring text = TavFromUtf16LE(bytes.data(), bytes.size() & ~(size_t)1);
    BSTR b = SysAllocStringLen(text.data(), (UINT)text.size());
    if (!b) AfxThrowMemoryException();
    return b;
}

} // namespace

// Writes the type as a WORD and then the value in a form fixed by that type. operator>> must read
// the same fields in the same order and widths, so a change here needs its match there.
CArchive& operator<<(CArchive& ar, const COleVariant& varSrc) {
    const VARIANT* p = &varSrc;
    COleVariant deref;
    if (varSrc.vt & VT_BYREF) {
        // A pointer would mean nothing once stored, so a reference is resolved first and reads
        // back as the plain value it referred to.
        OleCheck(VariantCopyInd(&deref, &varSrc));
        p = &deref;
    }
    ar << (WORD)p->vt;
    switch (p->vt) {
    case VT_EMPTY: case VT_NULL: break;
    case VT_BOOL: ar << (WORD)p->boolVal; break;
    case VT_I1: case VT_UI1: ar << p->bVal; break;
    case VT_I2: case VT_UI2: ar << (WORD)p->uiVal; break;
    // The four 32-bit types share storage, so writing ulVal keeps the bits of signed values as
    // well. The tag tells the reader how to interpret them.
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: ar << (DWORD)p->ulVal; break;
    case VT_ERROR: ar << (LONG)p->scode; break;
    case VT_I8: case VT_UI8: ar << (ULONGLONG)p->ullVal; break;
    case VT_CY:
        ar << (DWORD)p->cyVal.Lo;
        ar << (LONG)p->cyVal.Hi;
        break;
    case VT_R4: ar << p->fltVal; break;
    case VT_R8: ar << p->dblVal; break;
    case VT_DATE: ar << p->date; break;
    case VT_BSTR: WriteUtf16(ar, p->bstrVal); break;
    case VT_DECIMAL:
        // Fourteen bytes in all: scale, sign, then 4 and 8 bytes of digits. wReserved is left out
        // because it overlaps the tag already written.
        ar << p->decVal.scale << p->decVal.sign;
        ar << (DWORD)p->decVal.Hi32 << (ULONGLONG)p->decVal.Lo64;
        break;
    default:
        // Objects and arrays have no archive form here.
        AfxThrowOleException(DISP_E_BADVARTYPE);
    }
    return ar;
}

CArchive& operator>>(CArchive& ar, COleVariant& varSrc) {
    WORD type;
    ar >> type;
    // The value is gathered in v while its tag still says empty, and varSrc is not touched until
    // the end. An exception during reading leaves varSrc with its old value.
    COleVariant v;
    // The whole WORD is compared, flag bits included, so a tag with VT_BYREF or VT_ARRAY falls to
    // the default case and no pointer is ever taken from stored data.
    switch (type) {
    case VT_EMPTY: case VT_NULL: break;
    case VT_BOOL: {
        WORD w;
        ar >> w;
        v.boolVal = (VARIANT_BOOL)w;
        break;
    }
    case VT_I1: case VT_UI1: ar >> v.bVal; break;
    case VT_I2: case VT_UI2: ar >> v.uiVal; break;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: {
        DWORD d;
        ar >> d;
        v.ulVal = d;
        break;
    }
    case VT_ERROR: {
        LONG l;
        ar >> l;
        v.scode = l;
        break;
    }
    case VT_I8: case VT_UI8: {
        ULONGLONG u;
        ar >> u;
        v.ullVal = u;
        break;
    }
    case VT_CY: {
        DWORD lo;
        LONG hi;
        ar >> lo >> hi;
        v.cyVal.Lo = lo;
        v.cyVal.Hi = hi;
        break;
    }
    case VT_R4: ar >> v.fltVal; break;
    case VT_R8: ar >> v.dblVal; break;
    case VT_DATE: ar >> v.date; break;
    case VT_BSTR: v.bstrVal = ReadUtf16(ar); break;
    case VT_DECIMAL: {
        BYTE scale, sign;
        DWORD hi;
        ULONGLONG lo;
        ar >> scale >> sign >> hi >> lo;
        // 28 is the largest scale a DECIMAL may have, so a higher one means damaged data. The sign
        // byte is likewise cut down to the one bit that has a meaning.
        if (scale > 28) AfxThrowArchiveException(CArchiveException::badSchema);
        v.decVal.scale = scale;
        v.decVal.sign = sign & DECIMAL_NEG;
        v.decVal.Hi32 = hi;
        v.decVal.Lo64 = lo;
        break;
    }
    default:
        AfxThrowOleException(DISP_E_BADVARTYPE);
    }
    // The tag is set last, once the value it describes is complete. The move below then releases
    // varSrc's old value and takes over the string, if there is one.
    v.vt = type;
    varSrc = std::move(v);
    return ar;
}
