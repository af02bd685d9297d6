// Resource ids of the pdf module.
#pragma once

#define IDD_AXIMAGE 332
#define IDC_AXIMAGE_BUTTON1 1006
#define IDC_AXIMAGE1 1012
#define IDC_AXIMAGE2 1013
