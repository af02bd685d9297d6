// Whether an optional archive field is there: the one answer that the
// writer and the reader of every gated field ask, so that both sides of a
// stored image agree.
#pragma once

#include "core/types.h"

// Workspace data versions from which optional fields are stored.
constexpr int kRuzaDataVersionButtonVisible = 0x60410;

// TRUE when a workspace exists and its data version is at least
// nMinVersion and is not nExcludedVersion (-1: none excluded). Without a
// workspace no gated field is written or read. While the menu hash writes
// or reads a list every gated field is.
BOOL RuzaArchiveFieldPresent(int nMinVersion, int nExcludedVersion = -1);
// TRUE when a workspace exists and its saved major version is above
// nMajor (or while the menu hash writes or reads a list). Asked by writers
// and readers alike.
BOOL RuzaArchiveSavedMajorAbove(int nMajor);
