#pragma once

#include "widgets/FileLists.h"

#include <QPointer>
#include <QString>
#include <functional>

// The file panel's behaviour: the drive, folder and file lists' events, opening a
// file from the list, and creating and deleting files and folders from the keyboard.
// Every handler runs its steps on their own: a failing step is skipped silently.
namespace FilePanel {

// The frame's file panel as the handlers see it: its three lists, and how the frame
// makes the panel narrower or wider (by one step, laying itself out again).
struct Lists
{
    QPointer<DriveListBox> drive;
    QPointer<DirListBox> dir;
    QPointer<FileListBox> file;
    std::function<void(bool wider)> changeWidth;

    DriveListBox *Drive1() const { return drive; }
    DirListBox *Dir1() const { return dir; }
    FileListBox *File1() const { return file; }
};

// Wires the frame's three lists to the handlers below.
void connectTo(const Lists &lists);

// A drive was chosen: the folder list moves to it, or the drive list returns to the
// folder's drive when it cannot.
void Drive1_Change();
// The folder list moved: the file list follows.
void Dir1_Change();
// Opens the selected file into the active document window (a new one when that
// window holds text or there is none).
void File1_DblClick();
void File1_KeyUp(int keyCode, int shift);
void Dir1_KeyUp(int keyCode, int shift);

// The keyboard's actions.
void NewFile();
void DeleteFile();
void NewFolder();
void DeleteFolder();

// Whether an ordinary file matches fullName, whose last part may hold the wildcards
// * and ?; an empty last part matches any file of the folder.
bool fileMatches(const QString &fullName);

} // namespace FilePanel
