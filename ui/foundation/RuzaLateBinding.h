// Binding an entry point of a system library that may be missing.
#pragma once

#include "core/module.h"

// fn becomes the export of that name, or NULL without the module or the
// export.
template <class Fn>
void RuzaBindEntryPoint(HMODULE module, const char* name, Fn& fn) {
    fn = module != NULL ? (Fn)(void (*)())::GetProcAddress(module, name) : NULL;
}
