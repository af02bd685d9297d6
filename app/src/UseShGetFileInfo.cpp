/*
 * Finds a path's icon index in the system image list from its name alone, without accessing the
 * file.
 */
#include "app/UseShGetFileInfo.h"

#include "controls/shell.h"

int CUseShGetFileInfo::GetIconIndex(CString path, BOOL small) {
    SHFILEINFOW info{};
    UINT flags = SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES;
    if (small)
        flags |= SHGFI_SMALLICON;
    ::SHGetFileInfoW(path, FILE_ATTRIBUTE_NORMAL, &info, sizeof(info), flags);
    return info.iIcon;
}
