// The menu sounds, played by a background thread of the layer so that opening
// a menu or running a command never waits for the sound device.
#pragma once

#include "core/core.h"

// Requests of PlayMenuSound.
enum : int {
    RUZA_MENUSOUND_STOP = -1,    // end the thread
    RUZA_MENUSOUND_COMMAND = 1,  // "MenuCommand"
    RUZA_MENUSOUND_POPUP = 2,    // "MenuPopup"
};

// Asks the sound thread for a sound (starting it on the first request), or
// stops it. A request replaces one the thread has not taken yet; after a
// stop the thread ends and later requests play nothing.
void PlayMenuSound(int request);

// The sound thread.
unsigned WINAPI MenuSoundThreadProc(void*);

// Menu sounds are played only while this is set.
extern BOOL menuSoundsEnabled;

// How the thread plays a sound; PlaySound unless a test listens instead.
typedef BOOL (*RUZAMENUSOUNDPLAYER)(LPCWSTR sound, HMODULE module, DWORD flags);
extern RUZAMENUSOUNDPLAYER g_pfnPlayMenuSound;
