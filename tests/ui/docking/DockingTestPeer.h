// The docking classes' inner state for their tests: what the classes'
// operations keep to themselves, set here in one place instead of through
// accessors of the classes' own interfaces.
#pragma once

#include "ui/docking/RuzaCaptionMenuButton.h"

class CRuzaDockingTestPeer {
public:
    static void SetChosenCommand(CRuzaCaptionMenuButton& button, UINT command) { button.m_nMenuResult = command; }
};
