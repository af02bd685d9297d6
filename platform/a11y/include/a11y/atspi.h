// The bridge that lets the desktop's screen readers reach the program's
// accessible objects (AT-SPI over the accessibility bus).
//
// The tree a reader sees: the application, its visible top-level windows,
// and under each window the items its accessible object describes (its
// children by id, or their own objects) followed by its child windows
// (hidden ones without the showing state). Names, roles, states, values, descriptions, locations and
// default actions are asked of the objects when the reader asks. Raised
// events (NotifyWinEvent) and focus moves become the reader's events; what
// the reader has seen is looked at again while the program runs, so a
// changed name, value, state or set of children is announced too.
//
// Everything runs on the thread that started the bridge, through its
// message loop. Without an accessibility bus nothing is started and
// nothing waits: the bus is looked for on a thread of its own, and the
// bridge joins it once it answered.
#pragma once

#include "core/types.h"

// Starts looking for the bus for the calling thread's windows; returns at
// once. FALSE when there is no session bus to look on (nothing started).
BOOL TavStartAccessibility();
// Leaves the bus (the thread that started it).
void TavStopAccessibility();
// Whether the bridge has joined the bus.
BOOL TavIsAccessibilityConnected();
