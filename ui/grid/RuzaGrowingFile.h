// A memory file (CMemFile or CSharedFile) whose room doubles as it grows:
// the image of a large selection is written in many small pieces, and a
// fixed step would copy the whole file again for each one.
#pragma once

#include "core/file.h"

#include <algorithm>

template <class TFile>
class CRuzaGrowingFile : public TFile {
public:
    using TFile::TFile;

protected:
    void GrowFile(SIZE_T dwNewLen) override {
        this->m_nGrowBytes = std::max<SIZE_T>(this->m_nGrowBytes, this->m_nBufferSize);
        TFile::GrowFile(dwNewLen);
    }
};
