// Window-system constants the class library relies on. Each is defined
// only when the window system has not defined it yet.
#pragma once

#include "user/user.h"

#ifndef IDI_APPLICATION
#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#endif
#ifndef DWLP_MSGRESULT
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16
#endif
