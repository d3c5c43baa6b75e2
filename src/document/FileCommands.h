#pragma once

#include <QString>

class QAction;
class QMenu;
class frmDoc;
struct RecoveredCopy;

// The file commands: new, open, save, save as, save all, close, close all and the
// document menu's exit, working on the frame's active document window.
namespace FileCommands {

frmDoc *activeDocument();
QList<frmDoc *> documents(); // in creation order
void activate(frmDoc *doc);  // makes the window the active one

frmDoc *NewDocument();
void OpenDocument();
// Return whether the document was written; a failed write is reported and the
// document stays marked as modified.
bool SaveDocument();
bool SaveDocumentAs();
void SaveAll();
void CloseDocument();
// Returns false when a document stayed open (its save did not happen).
bool CloseAll();
// The document menu's "Konec": asks about every modified document, then ends at once.
void ExitFromDocument();

// Loads a file into the active window (a new one when it holds text), as Open does
// after its dialog. Returns false, having reported the failure, when it cannot.
bool LoadIntoDocument(const QString &path);

// Opens a file named from outside the open dialog (the command line, another start of
// the program, a drop) in a window of its own, by Open's rules; only a blank new window
// is reused. A failure is reported and leaves no window behind.
bool OpenFile(const QString &path);
// Files dropped on the frame or a document window: each opened as above once the drop is
// over (a message must not hold up the program the files came from).
void OpenDropped(const QStringList &paths);
// The files opened or saved last ("Naposledy otevřené" of the file menus).
void rememberRecent(const QString &path);
// Opens a file of that list as Open does; a file that is gone is taken off the list, and
// the user is told so. Returns whether the file was loaded.
bool OpenRecent(const QString &path);
// Puts the "Naposledy otevřené" submenu and a separator into a file menu before the given
// item; the submenu lists the files each time it opens.
QMenu *addRecentMenu(QMenu *fileMenu, QAction *before);

// Opens a copy left by a run that did not end normally in a window of its own, marked
// modified, with its file's path and encoding (so that Save writes where it came from).
frmDoc *RecoverDocument(const RecoveredCopy &copy);

// The save question of a closing window (Ano, Ne, Storno); false when the window must
// stay open: Storno, or an Ano whose save did not happen.
bool askToSave(frmDoc *doc);
// A window whose close went through is no longer one of the documents.
void documentClosed(frmDoc *doc);
// The frame's reset after a document window is gone.
void documentDestroyed(frmDoc *doc);

// Status bar panel clicks.
void PanelClick(int index, const QString &key);

// RTF when the last three characters of the path are "RTF" in any case.
bool isRtfName(const QString &path);

} // namespace FileCommands
