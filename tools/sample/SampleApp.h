// The sample program: shows its frame on the display.
#pragma once

#include "afx/afx.h"

class CSampleFrame;

class CSampleApp : public CWinApp {
public:
    CSampleApp();
    BOOL InitInstance() override;

protected:
    // The main window; programs that build on the sample give their own.
    virtual CSampleFrame* NewFrame();
    DECLARE_MESSAGE_MAP()
};
