// An enumerator over a list of formats, shared by every data object here.
#include "ole/comobject.h"
#include "ole/oledata.h"

#include <new>
#include <vector>

namespace {

// Walks a private copy of a format list with a cursor that stays between zero and the list's size.
// Next and Skip move the cursor forward, Reset rewinds it, and Clone starts a second, independent
// walk at the same place.
class FormatEnumerator final : public TavComObject<IEnumFORMATETC> {
public:
    FormatEnumerator(std::vector<FORMATETC> formats, ULONG next) : m_formats(std::move(formats)), m_next(next) {}

    // Fewer than celt: S_FALSE. More than one needs pceltFetched.
    STDMETHODIMP Next(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched) override {
        if (pceltFetched != nullptr) *pceltFetched = 0;
        if (rgelt == nullptr || (celt > 1 && pceltFetched == nullptr)) return E_INVALIDARG;
        // Asking for zero formats succeeds: nothing is written, and got equals celt.
        ULONG got = 0;
        while (got < celt && m_next < m_formats.size()) rgelt[got++] = m_formats[m_next++];
        if (pceltFetched != nullptr) *pceltFetched = got;
        return got == celt ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG celt) override {
        // Comparing celt with what is left, rather than adding it first, keeps a huge celt from
        // wrapping the cursor.
        ULONG left = (ULONG)m_formats.size() - m_next;
        if (celt > left) {
            m_next = (ULONG)m_formats.size();
            return S_FALSE;
        }
        m_next += celt;
        return S_OK;
    }
    STDMETHODIMP Reset() override {
        m_next = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumFORMATETC** ppenum) override {
        if (ppenum == nullptr) return E_INVALIDARG;
        *ppenum = new (std::nothrow) FormatEnumerator(m_formats, m_next);
        return *ppenum != nullptr ? S_OK : E_OUTOFMEMORY;
    }

private:
    bool Answers(REFIID riid) const override { return IsEqualIID(riid, IID_IEnumFORMATETC); }

    std::vector<FORMATETC> m_formats;  // target devices are never carried (always NULL)
    ULONG m_next;
};

}  // namespace

IEnumFORMATETC* TavCreateFormatEnumerator(const FORMATETC* formats, ULONG count) {
    if (formats == nullptr) count = 0;
    std::vector<FORMATETC> list(formats, formats + count);
    // The copied entries would otherwise share device pointers with the caller's array. With null
    // here, a receiver has nothing to free.
    for (FORMATETC& f : list) f.ptd = nullptr;
    return new (std::nothrow) FormatEnumerator(std::move(list), 0);
}
