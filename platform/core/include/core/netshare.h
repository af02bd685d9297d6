// Network shares among the host's mounted file systems.
//
// A host folder on a mounted network file system (SMB, NFS, 9p, SSH and
// other remote FUSE file systems; read from /proc/self/mountinfo) is remote.
// One whose mount source names a server is known by the network name
// "\\server\share\..." as well: full Windows-form paths under it take that
// form, and that name maps back to the mount's folder.
#pragma once

#include <string>
#include <string_view>

bool TavIsRemoteHostPath(const std::string& hostPath);
// The network name of a host path; false when it has none.
bool TavNetworkNameOfHostPath(const std::string& hostPath, std::wstring& name);
// The share a network name starts with: answers the length of its
// "\\server\share" part and sets the share's host folder; 0 when no mounted
// share has that name.
size_t TavNetworkShareOf(std::wstring_view name, std::string& hostFolder);
// Test hook: the mount table read instead of /proc/self/mountinfo (null:
// back to it).
void TavSetMountInfoPath(const char* path);
