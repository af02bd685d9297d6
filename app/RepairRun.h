// The helpers of the wizard's repair run: the message pump the engine calls
// back, folder names, listing and removal, the run's own work folder and the
// page rasteriser started as a child process.
#pragma once

#include "core/collections.h"
#include "core/core.h"
#include "core/cstring.h"
#include "user/user.h"

#include <functional>
#include <string>

// What the engine's callback needs of the run: its stop flag, read at every
// call (kept here, one load from the callback's argument), and what to do
// when a WM_QUIT arrives (the run is to stop).
struct RunPumpContext {
    BYTE bStop = FALSE;
    std::function<void()> onQuit;
    // Sees each message before it is dispatched; TRUE when it took it.
    std::function<BOOL(MSG&)> preDispatch;
};

// The engine's cooperation callback: dispatches every pending message of the
// thread and answers the stop flag of the RunPumpContext given as `user`. A
// WM_QUIT found on the way is posted again for the loop around the run, and
// the context's quit callback is called.
BOOLEAN PumpMessages(LPVOID user, int value);

// Dispatches the thread's pending messages, each first offered to
// `preDispatch` when given, then to the windows' pre-translation as the
// program's loop does; FALSE when it met a WM_QUIT (posted again).
BOOL DispatchPendingMessages(const std::function<BOOL(MSG&)>& preDispatch = {});

// The output folder for a source under the target folder (which ends with a
// backslash): the source's file name in upper case, or "(n)NAME" with the
// first n from 1 whose name exists as neither file nor folder.
CString MakeUniqueFolderName(const CString& strTargetFolder, const CString& strSource);

// Makes the output folder for a source: the name above, the next number
// whenever a folder or file of that name appears between the test and the
// creation. Empty when the folder cannot be made; then `dwError` holds why.
CString CreateOutputFolder(const CString& strTargetFolder, const CString& strSource, DWORD& dwError);

// Appends the names of the files of the folder (not its sub-folders), in
// listing order; each listed file's attributes are set to
// FILE_ATTRIBUTE_NORMAL. A symbolic link is listed but never changed.
void ListFilesInFolder(CStringList& names, CString strFolder);

// Removes the folder with everything in it. A symbolic link (to a file or a
// folder) inside is removed itself, never followed; a folder that is itself
// a link is refused. FALSE for an empty text, a missing folder or a folder
// that could not be removed.
BOOL DeleteFolderTree(CString strFolder);

// The run's own work folder, ending with a backslash: a fresh folder
// "Taviro-<process id>-{GUID}" in "Temp" beside the program (the folder
// given, with its backslash) where that can be written, else under the
// user's temporary folder; empty when none could be made. A folder of its
// own keeps runs apart: two users may run the program at once.
CString CreateWorkFolder(const CString& strProgramFolder);

// Removes a work folder with everything in it, then "Temp" beside the
// program when the folder was made there and "Temp" is left empty.
BOOL RemoveWorkFolder(const CString& strWorkFolder, const CString& strProgramFolder);

// Removes the work folders, in "Temp" beside the program and under the
// user's temporary folder, that were made by a process no longer running (a
// run that was killed), with the files the engine noted there as made
// elsewhere; only folders named exactly as CreateWorkFolder names them,
// never a link. Answers how many folders.
int RemoveStaleWorkFolders(const CString& strProgramFolder);

// Whether the last name of the path fits the file system's limit for one
// name (255 bytes as the host stores it).
BOOL FitsNameLimit(const CString& strPath);

// How a run ended.
enum class RunEnd { Completed, Stopped };

// The completion message's text for a run with these counts; empty (the
// message's own text stands) when it completed and no file failed. A
// stopped run names the Stop, the file it stopped and the files not
// processed.
CString CompletionText(int nRepaired, int nFailed, RunEnd end = RunEnd::Completed, int nStopped = 0,
                       int nNotProcessed = 0);

// Appends a backslash unless the text already ends with one.
CString WithTrailingBackslash(const CString& strPath);

// The folder of the running executable, with its last backslash.
CString GetExecutableFolder();

// How a wait for the rasteriser ended.
enum class RasteriserEnd { NotStarted, Exited, Stopped };

// Starts the page rasteriser hidden with the keyword and the two paths, each
// passed as one whole argument, and waits for it. The rasteriser and what it
// starts end with this process, however it ends. Between waits it calls
// `pumpAndAskStop`, which dispatches the pending messages and answers
// whether to stop; a stop ends the child process.
// Its messages (and those of the programs it runs) are read, never shown on
// this process's terminal; when it exits with a failure, `pstrFailure` gets
// its verdict (see RasteriserFailure).
RasteriserEnd RunRasteriser(const CString& strProgram, const CString& strInput, const CString& strOutputFolder,
                            HWND hwndOwner, const std::function<BOOL()>& pumpAndAskStop,
                            CString* pstrFailure = NULL);

// The rasteriser's own verdict in its messages: its last line that is not a
// relayed message of a tool it ran ("Halvex: pdftoppm: ..."), without its
// name; a general text when it said nothing.
CString RasteriserFailure(const std::string& strOutput);

// The rasteriser's parameter text: the keyword, then each path quoted so that
// the platform's command-line rules give it back whole.
CString RasteriserParameters(const CString& strInput, const CString& strOutputFolder);
