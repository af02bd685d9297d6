// The system data's calls into later subsystems, all in
// RuzaSystemDataLayerCalls.cpp so that its reach upward is seen in one file.
#pragma once

namespace layercalls {

// After a colour change: the dock manager rebuilds its smart-docking markers.
void TellDockingColorsChanged();
// After a font change: every toolbar still alive on this thread measures its
// buttons again.
void TellToolbarsFontsChanged();
// After a power resume: the Office style is set again and the default look
// is selected again.
void ReapplyDefaultLook();

}  // namespace layercalls
