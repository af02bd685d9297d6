#include "ui/planner/RuzaPlannerArchive.h"

#include "core/variant.h"

void RuzaPlannerThrowDamaged(CArchive& ar) {
    AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
}

void RuzaPlannerTranslateReadError(CArchive& ar) {
    try {
        throw;
    } catch (CArchiveException*) {
        throw;
    } catch (CException* e) {
        // The variant reader's OLE error for an unknown type, a failed
        // allocation: the record is damaged.
        e->Delete();
        RuzaPlannerThrowDamaged(ar);
    } catch (const _com_error&) {
        RuzaPlannerThrowDamaged(ar);
    }
}

CObject* RuzaPlannerReadObject(CArchive& ar, const CRuntimeClass* pClass) {
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = NULL;
    RuzaPlannerGuardRead(ar, [&] { pClassRef = ar.ReadClass(pClass, &nSchema, &obTag); });
    if (pClassRef == NULL) {
        if (obTag == 0) return NULL;
        RuzaPlannerThrowDamaged(ar);
    }
    CObject* pOb = pClassRef->CreateObject();
    if (pOb == NULL) RuzaPlannerThrowDamaged(ar);
    // Entered in the archive's object list as the platform's reader would,
    // so that the indexes of later class references keep their meaning.
    ar.MapObject(pOb);
    const UINT nSchemaSave = ar.GetObjectSchema();
    ar.SetObjectSchema(nSchema);
    try {
        pOb->Serialize(ar);
    } catch (...) {
        ar.SetObjectSchema(nSchemaSave);
        delete pOb;
        RuzaPlannerTranslateReadError(ar);
    }
    ar.SetObjectSchema(nSchemaSave);
    return pOb;
}
