// What a frame and its print preview ask of the ribbon bar the frame
// hosts: its window, whether it replaces the caption, the frame's size,
// keys and maximized child, and the preview mode. The ribbon bar derives
// from this and answers through its own members.
#pragma once

#include "core/geometry.h"
#include "core/types.h"

class CFrameWnd;
class CWnd;
class CRuzaRibbonBar;
class CRuzaRibbonButton;
struct tagMSG;

class CRuzaFrameRibbon {
public:
    // What a press on the bar hits while the backstage view is open.
    enum class BackstageHit {
        None,           // no element
        CaptionButton,  // a caption button: the view stays open
        Closer,         // the application button: closes the view, the press goes no further
        Other,          // any other element: closes the view, the press goes on
    };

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
    // Ctrl+F1: minimizes or restores the bar.
    virtual void FrameRibbonToggleMinimized() = 0;
    virtual void FrameRibbonSetMaximizeMode(BOOL maximized, CWnd* mdiChild) = 0;
    virtual void FrameRibbonUpdateCaptionButtons(CWnd* mdiChild) = 0;
    virtual void FrameRibbonSetPrintPreviewMode(BOOL on) = 0;
    // The print preview's page-number toggle on the active category, found
    // once into button: it shows the one-page image (one) or the two-page one.
    virtual void FrameRibbonUpdatePreviewNumPage(CRuzaRibbonButton*& button, BOOL one) = 0;
    // Ends key-tip mode and keyboard navigation; with setFocus the frame
    // takes the focus.
    virtual void FrameRibbonDeactivateKeyboardFocus(BOOL setFocus) = 0;
    // The bar's element under the screen point, by its kind.
    virtual BackstageHit FrameRibbonBackstageHit(CPoint screen) = 0;
    // A ribbon status bar reaches into the frame's bottom border (or no
    // longer does), laid out again when that changed; other bars ignore it.
    virtual void FrameRibbonSetBottomFrame(BOOL) {}

protected:
    CRuzaFrameRibbon() = default;
    ~CRuzaFrameRibbon() = default;
};
