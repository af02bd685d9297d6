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

// Serialises starting and stopping the thread; made on first use.
CRITICAL_SECTION& SoundLock() {
    struct Lock {
        CRITICAL_SECTION cs;
        Lock() { ::InitializeCriticalSection(&cs); }
        ~Lock() { ::DeleteCriticalSection(&cs); }
    };
    static Lock lock;
    return lock.cs;
}

void StopSoundThread() {
    // Wait for the thread to see the request and end, then let the next
    // request start a new one.
    g_soundState = kStop;
    ::WaitForSingleObject(g_hSoundThread, INFINITE);
    ::CloseHandle(g_hSoundThread);
    g_hSoundThread = nullptr;
    g_soundState = kNoThread;
}

void StartSoundThread(int request) {
    unsigned threadId = 0;
    const uintptr_t handle = ::_beginthreadex(nullptr, 0, &MenuSoundThreadProc, nullptr, 0, &threadId);
    if (handle == 0 || handle == (uintptr_t)-1)
        return;  // still no thread: the next request tries again
    g_hSoundThread = (HANDLE)handle;
    ::SetThreadPriority(g_hSoundThread, THREAD_PRIORITY_BELOW_NORMAL);
    g_soundState = request;
}

}  // namespace

void PlayMenuSound(int request) {
    if (!menuSoundsEnabled)
        return;
    if (g_soundState != kNoThread && request != kStop) {
        g_soundState = request;
        return;
    }
    ::EnterCriticalSection(&SoundLock());
    if (g_hSoundThread != nullptr && request == kStop)
        StopSoundThread();
    else if (g_hSoundThread == nullptr && request != kStop)
        StartSoundThread(request);
    else if (g_hSoundThread != nullptr)
        g_soundState = request;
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
            // Back to idle unless a newer request (or a stop) came meanwhile.
            g_soundState.compare_exchange_strong(state, kIdle);
        }
        ::Sleep(kSoundPollMilliseconds);
    }
    g_pfnPlayMenuSound(nullptr, nullptr, SND_PURGE);
    return 0;
}
