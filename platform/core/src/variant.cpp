// VARIANT lifetime (init, clear, copy) and SAFEARRAY storage.
#include "core/variant.h"

#include <cstdlib>
#include <cstring>

namespace {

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
    if (vt & (VT_VECTOR | VT_RESERVED)) return false;
    VARTYPE base = vt & VT_TYPEMASK;
    if (!IsValidBaseType(base)) return false;
    if ((vt & VT_BYREF) == 0 && !(vt & VT_ARRAY) && base == VT_VARIANT) return false;
    if ((vt & VT_ARRAY) && (base == VT_EMPTY || base == VT_NULL)) return false;
    if ((vt & VT_BYREF) && (base == VT_EMPTY || base == VT_NULL)) return false;
    return true;
}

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

size_t CountElements(const SAFEARRAY* psa) {
    size_t n = 1;
    for (USHORT i = 0; i < psa->cDims; ++i) n *= psa->rgsabound[i].cElements;
    return n;
}

// Indices come right-most dimension first, like rgsabound; the left-most
// dimension varies fastest in memory.
bool ElementOffset(const SAFEARRAY* psa, const LONG* idx, size_t& off) {
    size_t cell = 0, stride = 1;
    for (int d = psa->cDims - 1; d >= 0; --d) {
        const SAFEARRAYBOUND& b = psa->rgsabound[d];
        long long rel = (long long)idx[d] - b.lLbound;
        if (rel < 0 || rel >= (long long)b.cElements) return false;
        cell += (size_t)rel * stride;
        stride *= b.cElements;
    }
    off = cell * psa->cbElements;
    return true;
}

struct ArrayHeader {
    VARTYPE vt;
};

VARTYPE ArrayType(const SAFEARRAY* psa) {
    const ArrayHeader* h = reinterpret_cast<const ArrayHeader*>(reinterpret_cast<const unsigned char*>(psa) - 16);
    return h->vt;
}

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
            if (*u) (*u)->Release();
            *u = nullptr;
        } else if (psa->fFeatures & FADF_VARIANT) {
            VariantClear(reinterpret_cast<VARIANT*>(p));
        }
    }
}

HRESULT CopyElement(SAFEARRAY* psa, void* dst, const void* src) {
    if (psa->fFeatures & FADF_BSTR) {
        BSTR s = *static_cast<BSTR const*>(src);
        BSTR c = s ? SysAllocStringByteLen(reinterpret_cast<LPCSTR>(s), SysStringByteLen(s)) : nullptr;
        if (s && !c) return E_OUTOFMEMORY;
        BSTR* d = static_cast<BSTR*>(dst);
        SysFreeString(*d);
        *d = c;
    } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
        IUnknown* s = *static_cast<IUnknown* const*>(src);
        if (s) s->AddRef();
        IUnknown** d = static_cast<IUnknown**>(dst);
        if (*d) (*d)->Release();
        *d = s;
    } else if (psa->fFeatures & FADF_VARIANT) {
        return VariantCopy(static_cast<VARIANT*>(dst), static_cast<const VARIANT*>(src));
    } else {
        std::memmove(dst, src, psa->cbElements);
    }
    return S_OK;
}

} // namespace

void VariantInit(VARIANTARG* v) {
    if (v) v->vt = VT_EMPTY;
}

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
    if (!(v->vt & VT_BYREF)) {
        if (v->vt & VT_ARRAY) {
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

HRESULT VariantCopy(VARIANTARG* dst, const VARIANTARG* src) {
    if (!dst || !src) return E_INVALIDARG;
    if (!IsValidVariantType(src->vt)) return DISP_E_BADVARTYPE;
    if (dst == src) return S_OK;
    VARIANT tmp;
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
            if (src->punkVal) src->punkVal->AddRef();
        }
    }
    HRESULT hr = VariantClear(dst);
    if (FAILED(hr)) {
        VariantClear(&tmp);
        return hr;
    }
    std::memcpy(dst, &tmp, sizeof(VARIANT));
    return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dst, const VARIANTARG* src) {
    if (!dst || !src) return E_INVALIDARG;
    if (!(src->vt & VT_BYREF)) return VariantCopy(dst, src);
    if (!IsValidVariantType(src->vt)) return DISP_E_BADVARTYPE;
    if (!src->byref) return E_INVALIDARG;
    VARTYPE base = src->vt & ~VT_BYREF;
    VARIANT tmp;
    VariantInit(&tmp);
    HRESULT hr = S_OK;
    if (base == VT_VARIANT) {
        const VARIANT* inner = src->pvarVal;
        if (inner->vt == (VT_VARIANT | VT_BYREF)) return E_INVALIDARG;
        hr = VariantCopyInd(&tmp, inner);
    } else {
        VARIANT plain;
        std::memset(&plain, 0, sizeof plain);
        plain.vt = base;
        if (base & VT_ARRAY) {
            plain.parray = *src->pparray;
        } else {
            switch (base) {
            case VT_DECIMAL: {
                plain.decVal = *src->pdecVal;
                plain.vt = VT_DECIMAL;
                break;
            }
            default: {
                ULONG sz = ElementSize(base);
                if (sz == 0) return DISP_E_BADVARTYPE;
                std::memcpy(&plain.llVal, src->byref, sz);
            }
            }
        }
        hr = VariantCopy(&tmp, &plain);
    }
    if (FAILED(hr)) return hr;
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
    if (cDims == 0 || cDims > 0xFFFF || !bounds) return nullptr;
    ULONG elem = ElementSize(vt);
    if (elem == 0) return nullptr;
    size_t count = 1;
    for (UINT i = 0; i < cDims; ++i) {
        size_t c = bounds[i].cElements;
        if (c && count > SIZE_MAX / c) return nullptr;
        count *= c;
    }
    if (count && count > SIZE_MAX / elem) return nullptr;
    size_t descSize = sizeof(SAFEARRAY) + (cDims - 1) * sizeof(SAFEARRAYBOUND);
    unsigned char* block = static_cast<unsigned char*>(std::calloc(1, 16 + descSize));
    if (!block) return nullptr;
    reinterpret_cast<ArrayHeader*>(block)->vt = vt;
    SAFEARRAY* psa = reinterpret_cast<SAFEARRAY*>(block + 16);
    psa->cDims = (USHORT)cDims;
    psa->cbElements = elem;
    psa->fFeatures = FADF_HAVEVARTYPE;
    if (vt == VT_BSTR) psa->fFeatures |= FADF_BSTR;
    if (vt == VT_UNKNOWN) psa->fFeatures |= FADF_UNKNOWN;
    if (vt == VT_DISPATCH) psa->fFeatures |= FADF_DISPATCH;
    if (vt == VT_VARIANT) psa->fFeatures |= FADF_VARIANT;
    // The caller lists the bounds first dimension first; they are kept reversed.
    for (UINT i = 0; i < cDims; ++i) psa->rgsabound[cDims - 1 - i] = bounds[i];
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

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
    if (!psa) return S_OK;
    if (psa->cLocks > 0) return DISP_E_ARRAYISLOCKED;
    ReleaseElements(psa);
    std::free(psa->pvData);
    std::free(reinterpret_cast<unsigned char*>(psa) - 16);
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* psa) {
    if (!psa) return E_INVALIDARG;
    ++psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa) {
    if (!psa) return E_INVALIDARG;
    if (psa->cLocks == 0) return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
    if (!psa || !ppvData) return E_INVALIDARG;
    SafeArrayLock(psa);
    *ppvData = psa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }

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
        return CopyElement(psa, dst, &u);
    }
    if (!pv) return E_INVALIDARG;
    return CopyElement(psa, dst, pv);
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* pl) {
    if (!psa || !pl) return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
    *pl = psa->rgsabound[psa->cDims - nDim].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* pl) {
    if (!psa || !pl) return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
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

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!psa) return S_OK;
    SAFEARRAYBOUND bounds[64];
    if (psa->cDims > 64) return E_INVALIDARG;
    for (USHORT i = 0; i < psa->cDims; ++i) bounds[i] = psa->rgsabound[psa->cDims - 1 - i];
    SAFEARRAY* copy = SafeArrayCreate(ArrayType(psa), psa->cDims, bounds);
    if (!copy) return E_OUTOFMEMORY;
    size_t n = CountElements(psa);
    unsigned char* s = static_cast<unsigned char*>(psa->pvData);
    unsigned char* d = static_cast<unsigned char*>(copy->pvData);
    for (size_t i = 0; i < n; ++i) {
        HRESULT hr = CopyElement(copy, d + i * copy->cbElements, s + i * psa->cbElements);
        if (FAILED(hr)) {
            SafeArrayDestroy(copy);
            return hr;
        }
    }
    *out = copy;
    return S_OK;
}
