#include "app/HelpAbout.h"

// Not built yet: these commands do nothing for now.
namespace HelpAbout {
void ShowHelp() {}
void ShowAbout() {}
void ShowOptions() {}
} // namespace HelpAbout
