// Shared by the shell services and the folder browser.
#pragma once

#include "controls/shell.h"

#include <string>

namespace tavshell {

// An item list holding the path; null when it is too long.
PIDLIST_ABSOLUTE MakeIdList(const std::wstring& path);
// The path an item list holds; false for lists this shell did not make.
bool PathOf(PCIDLIST_ABSOLUTE pidl, std::wstring& out);
// The folder's index in the system image lists.
int FolderIconIndex();

}  // namespace tavshell
