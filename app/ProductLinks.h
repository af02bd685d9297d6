// The product's own addresses, opened through the shell.
#pragma once

#include "core/types.h"

constexpr LPCTSTR kProductHomePage = _T("https://www.taviro.example/pdf-repair/");
constexpr LPCTSTR kSalesMailAddress = _T("mailto:sales@taviro.example");
constexpr LPCTSTR kSupportMailAddress = _T("mailto:support@taviro.example");
