#pragma once

#include "app/DialogLook.h"

// The Find and Replace dialogs use the program's dialog look.
namespace SearchDialogLook = DialogLook;
