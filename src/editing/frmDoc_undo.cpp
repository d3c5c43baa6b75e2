#include "app/StatusBar.h"
#include "app/frmMDI.h"
#include "document/FileCommands.h"
#include "document/frmDoc.h"

// Undo history: for now only the modified marker follows the changes.

QString frmDoc::Change(const QString &, const QString &, int) const { return QString(); }

void frmDoc::Undo() {}

void frmDoc::Redo() {}

void frmDoc::UpdateUndoRedoCommands() {}

void frmDoc::rtbText_Change()
{
    if (!trapUndo)
        return;
    setMarker(QStringLiteral("*"));
    if (FileCommands::activeDocument() == this || FileCommands::documents().size() <= 1)
        if (frmMDI *f = frmMDI::instance())
            f->sbBar()->setPanelEnabled(4, true);
}
