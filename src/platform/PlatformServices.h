#pragma once

class Prompts;
class Shell;
class DialogBackend;
class QPrinter;
class Speller;

// The one place where the program reaches the modal and outside-world services.
// The program uses the Qt implementations; tests install scripted doubles.
namespace PlatformServices {

Prompts &prompts();
Shell &shell();
DialogBackend &dialogs();
QPrinter &printer();
// The spelling dictionaries and the user's words, shared by every document window.
Speller &speller();

// nullptr returns to the Qt implementation. The caller keeps ownership.
void setPrompts(Prompts *prompts);
void setShell(Shell *shell);
void setDialogs(DialogBackend *dialogs);
void setSpeller(Speller *speller);

} // namespace PlatformServices
