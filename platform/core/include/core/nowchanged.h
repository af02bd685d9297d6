// Who hears that a test set or cleared the platform's "now" (datetime.h).
#pragma once

// Called on the caller's thread after TavSetNow, TavSetLocalNow or
// TavClearNow; the window system installs one that sends WM_TIMECHANGE to
// the top-level windows, as the system does when its clock is set.
typedef void (*TAVNOWCHANGEDPROC)();
void TavSetNowChangedHandler(TAVNOWCHANGEDPROC proc);
