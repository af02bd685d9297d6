// A downcast answered by the last classes met. An object's class never
// changes while it lives, so whether a class is of Base is worked out once
// for it; the drag's moves ask it for the same few objects over and over.
#pragma once

#include "core/object.h"

template <class Base>
Base* RuzaKeptKindCast(CObject* object, const CRuntimeClass* baseClass) {
    static thread_local const CRuntimeClass* of = NULL;
    static thread_local const CRuntimeClass* notOf = NULL;
    if (object == NULL)
        return NULL;
    const CRuntimeClass* objectClass = object->GetRuntimeClass();
    if (objectClass == of)
        return static_cast<Base*>(object);
    if (objectClass == notOf)
        return NULL;
    if (objectClass->IsDerivedFrom(baseClass)) {
        of = objectClass;
        return static_cast<Base*>(object);
    }
    notOf = objectClass;
    return NULL;
}

#define RUZA_KEPT_DOWNCAST(class_name, object) RuzaKeptKindCast<class_name>((object), RUNTIME_CLASS(class_name))
