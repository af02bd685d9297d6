#include "ui/docking/RuzaDockingBarScrollButton.h"

IMPLEMENT_DYNAMIC(CRuzaDockingBarScrollButton, CRuzaCaptionButton)
