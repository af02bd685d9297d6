// What a frame and its print preview ask of the ribbon bar the frame
// hosts: its window, whether it replaces the caption, the frame's size,
// keys and maximized child, and the preview mode. The ribbon bar derives
// from this and answers through its own members.
#pragma once

#include "core/types.h"

class CFrameWnd;
class CWnd;
class CRuzaRibbonBar;
class CRuzaRibbonButton;
struct tagMSG;

class CRuzaFrameRibbon {
public:
    // The ribbon bar this is.
    virtual CRuzaRibbonBar* FrameRibbonBar() = 0;
    virtual CWnd* FrameRibbonWnd() = 0;
    virtual BOOL FrameRibbonReplacesCaption() const = 0;
    virtual BOOL FrameRibbonIsVisible() const = 0;
    virtual void FrameRibbonCheckFrameSize(int cx, int cy) = 0;
    // The frame's caption turned active or inactive: the bar draws its
    // caption to match, at once.
    virtual void FrameRibbonSetFrameActive(BOOL active) = 0;
    virtual BOOL FrameRibbonPreTranslateKey(CFrameWnd* frame, const tagMSG* msg) = 0;
    virtual void FrameRibbonSetMaximizeMode(BOOL maximized, CWnd* mdiChild) = 0;
    virtual void FrameRibbonUpdateCaptionButtons(CWnd* mdiChild) = 0;
    virtual void FrameRibbonSetPrintPreviewMode(BOOL on) = 0;
    // The print preview's page-number toggle on the active category, found
    // once into button: it shows the one-page image (one) or the two-page one.
    virtual void FrameRibbonUpdatePreviewNumPage(CRuzaRibbonButton*& button, BOOL one) = 0;

protected:
    CRuzaFrameRibbon() = default;
    ~CRuzaFrameRibbon() = default;
};
