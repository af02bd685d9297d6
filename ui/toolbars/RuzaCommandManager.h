// Which image of the shared strips shows each command, so that a command
// keeps its picture on every toolbar and menu; which menu items go without
// an image and which take a user image. One instance lives for the process.
#pragma once

#include "core/collections.h"
#include "core/types.h"

class CRuzaCommandManager {
public:
    virtual ~CRuzaCommandManager();

    CRuzaCommandManager(const CRuzaCommandManager&) = delete;
    CRuzaCommandManager& operator=(const CRuzaCommandManager&) = delete;

    static CRuzaCommandManager* GetInstance();

    // Ignored for command 0 and -1. A command has an entry in at most one of
    // the two image maps: the image is taken only while the other map has
    // none for it; an entry of the same map is overwritten.
    void SetCmdImage(UINT uiCmd, int iImage, BOOL bUserImage);
    // -1 when the map has no entry.
    int GetCmdImage(UINT uiCmd, BOOL bUserImage) const;
    static int LookupCmdImage(UINT uiCmd, BOOL bUserImage) { return GetInstance()->GetCmdImage(uiCmd, bUserImage); }
    // Forgets the command's user image.
    void ClearCmdImage(UINT uiCmd);
    void ClearAllCmdImages();

    // Enabling takes the command off the no-image list and sets (iImage >= 0)
    // or forgets (iImage < 0) its menu image; disabling forgets the menu
    // image and lists the command once.
    void EnableMenuItemImage(UINT uiCmd, BOOL bEnable = TRUE, int iImage = -1);
    BOOL IsMenuItemWithoutImage(UINT uiCmd) const { return m_lstCommandsWithoutImages.Find(uiCmd) != NULL; }
    // The user image menus give the command; -1 when none.
    int GetMenuUserImage(UINT uiCmd) const;

private:
    CRuzaCommandManager();

    CMap<UINT, UINT, int, int> m_CommandIndex;      // command -> default strip image
    CMap<UINT, UINT, int, int> m_CommandIndexUser;  // command -> user strip image
    CList<UINT, UINT> m_lstCommandsWithoutImages;
    CMap<UINT, UINT, int, int> m_mapMenuUserImages; // command -> user image in menus

    // Made with the bar layer's other shared objects.
    static CRuzaCommandManager m_Instance;
};
