#pragma once

#include "widgets/DialogLook.h"

// The Find and Replace dialogs use the program's dialog look.
namespace SearchDialogLook = DialogLook;
