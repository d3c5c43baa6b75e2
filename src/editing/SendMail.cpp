#include "editing/EditCommands.h"

// Not built yet: the command does nothing for now.
void EditCommands::SendAsEmail() {}
