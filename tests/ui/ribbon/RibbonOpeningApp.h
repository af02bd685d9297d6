// An application that keeps the paths it is asked to open, for the tests
// of the recent files' entries and pages.
#pragma once

#include "afx/afx.h"

#include <vector>

namespace ribbontest {

class COpenRecordingApp : public CWinApp {
public:
    explicit COpenRecordingApp(LPCTSTR name) : CWinApp(name) {}
    std::vector<CString> opened;
    CDocument* OpenDocumentFile(LPCTSTR path) override {
        opened.push_back(path);
        return NULL;
    }
};

}  // namespace ribbontest
