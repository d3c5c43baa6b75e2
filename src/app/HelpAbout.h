#pragma once

// Help, the about box and the options dialog.
namespace HelpAbout {
void ShowHelp();
void ShowAbout();
void ShowOptions();
} // namespace HelpAbout
