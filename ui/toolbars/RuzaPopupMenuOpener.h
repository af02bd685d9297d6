// What a popup menu asks of the ribbon element that opened it, and of the
// ribbon's mini toolbar it may be opened from. The ribbon element and the
// mini toolbar derive from these and answer through their own members.
#pragma once

#include "core/cstring.h"
#include "core/geometry.h"

class CWnd;
class CRuzaBaseRibbonElement;
class CRuzaPopupMenu;

class CRuzaPopupMenuOpener {
public:
    // The ribbon element this is.
    virtual CRuzaBaseRibbonElement* OpenerElement() = 0;
    virtual void OpenerSetPopupMenu(CRuzaPopupMenu* menu) = 0;
    virtual void OpenerSetDroppedDown(CRuzaPopupMenu* menu) = 0;
    virtual void OpenerClosePopupMenu() = 0;
    virtual void OpenerCloseParentPopup() = 0;
    virtual BOOL OpenerIsMenuMode() const = 0;
    // Where it lies, in its window's client coordinates.
    virtual CRect OpenerRect() const = 0;
    virtual CWnd* OpenerParentWnd() = 0;
    virtual CString OpenerText() const = 0;
    virtual CString OpenerDescription() const = 0;

protected:
    CRuzaPopupMenuOpener() = default;
    ~CRuzaPopupMenuOpener() = default;
};

class CRuzaPopupMenuFloaty {
public:
    // A mini toolbar exists (one at most does).
    static BOOL Exists();
    // Shown with a context menu and not yet activated.
    virtual BOOL FloatyIsContextMenuMode() const = 0;

    // What keeps the mini toolbars: the mini toolbar's own code sets it
    // before any exists; none set, none exists.
    class Tracker {
    public:
        virtual BOOL AnyExists() const = 0;

    protected:
        ~Tracker() = default;
    };
    static void SetTracker(const Tracker* tracker);

protected:
    CRuzaPopupMenuFloaty() = default;
    ~CRuzaPopupMenuFloaty() = default;

private:
    static const Tracker* s_pTracker;
};
