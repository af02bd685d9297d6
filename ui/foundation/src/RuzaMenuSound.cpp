#include "ui/foundation/RuzaMenuSound.h"

#include "core/sync.h"
#include "user/user.h"

#include <atomic>

BOOL menuSoundsEnabled = TRUE;
RUZAMENUSOUNDPLAYER g_pfnPlayMenuSound = &::PlaySoundW;

namespace {

// State word shared by the two threads, read and written whole.
enum : int {
    kNoThread = -2,
    kStop = RUZA_MENUSOUND_STOP,
    kIdle = 0,
};
std::atomic<int> g_soundState{kNoThread};
HANDLE g_hSoundThread = nullptr;

constexpr DWORD kSoundPollMilliseconds = 5;
constexpr DWORD kSoundFlags = SND_ALIAS | SND_NODEFAULT | SND_NOWAIT;

// Serialises starting the thread; made on first use.
CRITICAL_SECTION& SoundLock() {
    struct Lock {
        CRITICAL_SECTION cs;
        Lock() { ::InitializeCriticalSection(&cs); }
        ~Lock() { ::DeleteCriticalSection(&cs); }
    };
    static Lock lock;
    return lock.cs;
}

}  // namespace

void PlayMenuSound(int request) {
    if (!menuSoundsEnabled)
        return;
    if (g_soundState != kNoThread) {
        // One store: a request not yet taken is replaced. A stop also
        // forgets the thread, which ends on its own; later requests land in
        // the word with no thread to play them.
        g_soundState = request;
        if (request == kStop && g_hSoundThread != nullptr) {
            ::CloseHandle(g_hSoundThread);
            g_hSoundThread = nullptr;
        }
        return;
    }
    if (request == kStop)
        return;
    ::EnterCriticalSection(&SoundLock());
    unsigned threadId = 0;
    const uintptr_t handle = ::_beginthreadex(nullptr, 0, &MenuSoundThreadProc, nullptr, 0, &threadId);
    if (handle != 0 && handle != (uintptr_t)-1) {
        g_hSoundThread = (HANDLE)handle;
        ::SetThreadPriority(g_hSoundThread, THREAD_PRIORITY_BELOW_NORMAL);
        g_soundState = request;
    } else {
        g_hSoundThread = nullptr;  // still no thread: the next request tries again
    }
    ::LeaveCriticalSection(&SoundLock());
}

unsigned WINAPI MenuSoundThreadProc(void*) {
    for (;;) {
        int state = g_soundState;
        if (state == kStop)
            break;
        LPCWSTR sound = state == RUZA_MENUSOUND_COMMAND ? L"MenuCommand"
                        : state == RUZA_MENUSOUND_POPUP ? L"MenuPopup"
                                                        : nullptr;
        if (sound != nullptr) {
            g_pfnPlayMenuSound(sound, nullptr, kSoundFlags);
            // Back to idle: a request that came while the sound played is
            // overwritten.
            g_soundState = kIdle;
        }
        ::Sleep(kSoundPollMilliseconds);
    }
    g_pfnPlayMenuSound(nullptr, nullptr, SND_PURGE);
    return 0;
}
