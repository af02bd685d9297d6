// Drag and drop between the windows of the process: drop targets
// registered per window and the modal drag loop.
#pragma once

#include "ole/oledata.h"

typedef DWORD DROPEFFECT;
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#define DROPEFFECT_SCROLL 0x80000000

// Key states handed to sources and targets: the MK_ bits plus Alt.
#ifndef MK_ALT
#define MK_ALT 0x20
#endif

// Defaults of drag scrolling and of the start of a drag.
#define DD_DEFSCROLLINSET 11
#define DD_DEFSCROLLDELAY 50
#define DD_DEFSCROLLINTERVAL 50
#define DD_DEFDRAGDELAY 200
#define DD_DEFDRAGMINDIST 2

#define DRAGDROP_S_DROP ((HRESULT)0x00040100)
#define DRAGDROP_S_CANCEL ((HRESULT)0x00040101)
#define DRAGDROP_S_USEDEFAULTCURSORS ((HRESULT)0x00040102)
#define DRAGDROP_E_NOTREGISTERED ((HRESULT)0x80040100)
#define DRAGDROP_E_ALREADYREGISTERED ((HRESULT)0x80040101)
#define DRAGDROP_E_INVALIDHWND ((HRESULT)0x80040102)

struct IDropSource : public IUnknown {
    // S_OK to go on, DRAGDROP_S_DROP or DRAGDROP_S_CANCEL to end.
    STDMETHOD(QueryContinueDrag)(BOOL fEscapePressed, DWORD grfKeyState) = 0;
    // S_OK when the source set the cursor itself, DRAGDROP_S_USEDEFAULTCURSORS otherwise.
    STDMETHOD(GiveFeedback)(DWORD dwEffect) = 0;
};
typedef IDropSource* LPDROPSOURCE;

// Points are screen coordinates. *pdwEffect comes in as the effects the
// source allows and goes out as the one the target would take.
struct IDropTarget : public IUnknown {
    STDMETHOD(DragEnter)(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) = 0;
    STDMETHOD(DragOver)(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) = 0;
    STDMETHOD(DragLeave)() = 0;
    STDMETHOD(Drop)(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) = 0;
};
typedef IDropTarget* LPDROPTARGET;

inline const IID IID_IDropSource = {0x00000121, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline const IID IID_IDropTarget = {0x00000122, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Makes a window a drop target (the registration holds a reference until
// RevokeDragDrop). E_INVALIDARG for a null target, DRAGDROP_E_INVALIDHWND
// for a window that does not exist, DRAGDROP_E_ALREADYREGISTERED,
// CO_E_NOTINITIALIZED when the thread has not initialised OLE. Revoke
// before the window is destroyed.
HRESULT RegisterDragDrop(HWND hwnd, LPDROPTARGET pDropTarget);
// DRAGDROP_E_NOTREGISTERED for a window that is not a target,
// DRAGDROP_E_INVALIDHWND for a null window. A target revoked while a drag
// is over it is not called again by that drag.
HRESULT RevokeDragDrop(HWND hwnd);

// Runs the drag loop until the source ends it: the mouse is captured and
// every mouse and key message of the thread drives the drag (other messages
// are dispatched as usual). The target under the pointer (the window there,
// else its nearest registered ancestor) gets DragEnter, DragOver on every
// move and key change and every 50 ms while the pointer rests (so that it
// can scroll), DragLeave when the pointer leaves it, and Drop when the
// source answers DRAGDROP_S_DROP over a target whose last answer was not
// DROPEFFECT_NONE. The source picks the cursor (GiveFeedback) or leaves it
// to the platform's drag cursors. Esc, as the source's default answer,
// cancels. *pdwEffect is the effect of the drop, limited to dwOKEffects;
// DROPEFFECT_NONE when cancelled or refused.
// Answers DRAGDROP_S_DROP or DRAGDROP_S_CANCEL; E_INVALIDARG for null
// arguments or no allowed effect, E_UNEXPECTED when the thread is already
// dragging, CO_E_NOTINITIALIZED without OLE, or the source's failure.
HRESULT DoDragDrop(LPDATAOBJECT pDataObj, LPDROPSOURCE pDropSource, DWORD dwOKEffects, LPDWORD pdwEffect);

// The one effect of a target's answer that the allowed effects take (move
// before copy before link), with its DROPEFFECT_SCROLL bit.
DWORD TavAllowedDropEffect(DWORD dwAnswer, DWORD dwAllowed);
// The next message of the calling thread for a drag's modal loop, waiting
// for one; FALSE for WM_QUIT, which is posted again for the loop outside.
BOOL TavGetModalMessage(MSG* pMsg);
// Client and non-client mouse messages.
BOOL TavIsMouseMessage(UINT message);
// The key state of the calling thread as drag sources and targets get it.
DWORD TavDragKeyState();
// The cursor the platform shows for an effect (SCROLL ignored).
HCURSOR TavGetDragCursor(DWORD dwEffect);
