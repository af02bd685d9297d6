// The system data's calls into later subsystems, all defined in
// ui/looks/src/RuzaSystemDataLayerCalls.cpp, the top folder, so that the
// system data reaches upward through these three calls alone.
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
