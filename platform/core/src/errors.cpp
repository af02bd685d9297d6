/*
 * Keeps a last-error code for each thread and prints failed assertions to stderr, aborting only if
 * TAVIRO_ASSERT_ABORT is set.
 */
#include "core/types.h"

#include <cstdio>
#include <cstdlib>

namespace {
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

void AfxAssertFailedLine(const char* file, int line) {
    std::fprintf(stderr, "assertion failed: %s(%d)\n", file, line);
    if (std::getenv("TAVIRO_ASSERT_ABORT")) std::abort();
}
