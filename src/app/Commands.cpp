/*
 * Dispatches menu and toolbar commands by string key to the file, edit, search, print, insert and
 * window handlers, and fills a menu with the numbered list of open windows. run first offers the
 * key to an installed interceptor, which can consume it. Otherwise it fills in the active document
 * when none is given and looks the key up in a table built once on first use. Commands that call a
 * document member go through withDoc, so with no open document they do nothing. keys() walks the
 * same table, so it lists exactly what run can dispatch.
 */
#include "app/Commands.h"

#include "app/HelpAbout.h"
#include "app/frmMDI.h"
#include "dialogs/InsertDialogs.h"
#include "document/FileCommands.h"
#include "document/frmDoc.h"
#include "editing/EditCommands.h"
#include "print/PrintCommands.h"
#include "rtf2html/command/ConvertCommand.h"
#include "search/SearchCommands.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <functional>

namespace Commands {

namespace {

using Handler = std::function<void(frmDoc *)>;

// One command: the key that run compares against, and the handler that receives the target
// document, which may be null.
struct Entry
{
    const char *key;
    Handler run;
};

// A "Nástroje" item has already reversed its own check mark; the part follows it.
void toolToggle(frmDoc *doc, const char *item, frmMDI::Part part)
{
    // Without a frame there is no part to show or hide.
    frmMDI *f = frmMDI::instance();
    if (!f)
        return;
    // When the document's menu item is found, its new check state decides. With no document or no
    // such item, the part's current visibility is flipped instead, so a shown main toolbar gets
    // hidden.
    const QAction *a = doc ? doc->menuItem(QLatin1String(item)) : nullptr;
    f->setPartVisible(part, a ? a->isChecked() : !f->partVisible(part));
}

// The item has already reversed its own check mark; every open window follows it, and
// so do the windows opened later.
void spellCheckToggle(frmDoc *doc)
{
    const QAction *a = doc ? doc->menuItem(QStringLiteral("mTspell")) : nullptr;
    if (!a)
        return;
    // The setting is written before the loop, so windows opened later start with the new state,
    // not only the ones open now.
    frmDoc::writeSpellCheckSetting(a->isChecked());
    for (frmDoc *open : FileCommands::documents())
        open->setSpellCheck(a->isChecked());
}

// Calls a document member only when there is a document. Every entry that calls a frmDoc member
// directly goes through this or its one-argument form, so such commands are ignored when no window
// is open.
void withDoc(frmDoc *doc, void (frmDoc::*member)())
{
    if (doc)
        (doc->*member)();
}

// Same as above, passing one argument, as the two language entries do.
void withDoc(frmDoc *doc, int value, void (frmDoc::*member)(int))
{
    if (doc)
        (doc->*member)(value);
}

const QList<Entry> &table()
{
    // Built on the first call of run or keys and reused afterwards. A key not listed here makes
    // run do nothing. "insertimage" and "image" open the same dialog.
    static const QList<Entry> entries = {
        {"new", [](frmDoc *) { FileCommands::NewDocument(); }},
        {"open", [](frmDoc *) { FileCommands::OpenDocument(); }},
        {"save", [](frmDoc *) { FileCommands::SaveDocument(); }},
        {"saveas", [](frmDoc *) { FileCommands::SaveDocumentAs(); }},
        {"saveall", [](frmDoc *) { FileCommands::SaveAll(); }},
        {"close", [](frmDoc *) { FileCommands::CloseDocument(); }},
        {"closeall", [](frmDoc *) { FileCommands::CloseAll(); }},
        {"docexit", [](frmDoc *) { FileCommands::ExitFromDocument(); }},
        {"exit",
         [](frmDoc *) {
             if (frmMDI *f = frmMDI::instance())
                 f->tbarMainClick(QStringLiteral("exit"));
         }},
        {"send", [](frmDoc *) { EditCommands::SendAsEmail(); }},
        {"print", [](frmDoc *) { PrintCommands::PrintDocument(); }},
        {"printsetup", [](frmDoc *) { PrintCommands::ShowPageSetup(); }},
        {"printview", [](frmDoc *) { PrintCommands::ShowPrintPreview(); }},
        {"undo", [](frmDoc *d) { withDoc(d, &frmDoc::Undo); }},
        {"redo", [](frmDoc *d) { withDoc(d, &frmDoc::Redo); }},
        {"cut", [](frmDoc *) { EditCommands::CutSelection(); }},
        {"copy", [](frmDoc *) { EditCommands::CopySelection(); }},
        {"paste", [](frmDoc *) { EditCommands::PasteText(); }},
        {"pastespecial", [](frmDoc *) { EditCommands::PasteSpecial(); }},
        {"delete", [](frmDoc *) { EditCommands::DeleteSelection(); }},
        {"selectall", [](frmDoc *) { EditCommands::SelectAll(); }},
        {"datetime", [](frmDoc *) { EditCommands::InsertDateTime(); }},
        {"find", [](frmDoc *) { SearchCommands::ShowFindDialog(); }},
        {"findnext", [](frmDoc *d) { withDoc(d, &frmDoc::FindNextWord); }},
        {"replace", [](frmDoc *d) { withDoc(d, &frmDoc::ReplaceWord); }},
        {"replacenext", [](frmDoc *d) { withDoc(d, &frmDoc::ReplaceNextWord); }},
        {"docstart", [](frmDoc *) { EditCommands::DocumentStart(); }},
        {"docend", [](frmDoc *) { EditCommands::DocumentEnd(); }},
        {"symbol", [](frmDoc *) { InsertDialogs::ShowSymbols(); }},
        {"fonttype", [](frmDoc *d) { withDoc(d, &frmDoc::FontDialog); }},
        {"fontcolor", [](frmDoc *d) { withDoc(d, &frmDoc::TextFontColor); }},
        {"bold", [](frmDoc *d) { withDoc(d, &frmDoc::TBold); }},
        {"italic", [](frmDoc *d) { withDoc(d, &frmDoc::TItalic); }},
        {"underline", [](frmDoc *d) { withDoc(d, &frmDoc::TUnderline); }},
        {"ucase", [](frmDoc *d) { withDoc(d, &frmDoc::UpperCase); }},
        {"lcase", [](frmDoc *d) { withDoc(d, &frmDoc::LowerCase); }},
        {"left", [](frmDoc *d) { withDoc(d, &frmDoc::TLeft); }},
        {"center", [](frmDoc *d) { withDoc(d, &frmDoc::TCenter); }},
        {"right", [](frmDoc *d) { withDoc(d, &frmDoc::TRight); }},
        {"bullets", [](frmDoc *d) { withDoc(d, &frmDoc::TBullets); }},
        {"insertimage", [](frmDoc *) { InsertDialogs::ShowInsertImage(); }},
        {"image", [](frmDoc *) { InsertDialogs::ShowInsertImage(); }},
        {"ole", [](frmDoc *) { InsertDialogs::ShowInsertObject(); }},
        {"toolmain", [](frmDoc *d) { toolToggle(d, "mTmainp", frmMDI::MainToolbar); }},
        {"toolformat", [](frmDoc *d) { toolToggle(d, "mTformatp", frmMDI::FormatToolbar); }},
        {"toolfile", [](frmDoc *d) { toolToggle(d, "mTfilep", frmMDI::FilePanel); }},
        {"toolstatus", [](frmDoc *d) { toolToggle(d, "mTstatusbar", frmMDI::StatusBarPart); }},
        {"convert", [](frmDoc *) { ConvertCommand::ConvertToHtml(); }},
        {"spellcheck", [](frmDoc *d) { spellCheckToggle(d); }},
        {"nextspell", [](frmDoc *d) { withDoc(d, &frmDoc::NextMisspelling); }},
        {"langcs", [](frmDoc *d) { withDoc(d, 1029, &frmDoc::SetTextLanguage); }},
        {"langen", [](frmDoc *d) { withDoc(d, 1033, &frmDoc::SetTextLanguage); }},
        {"options", [](frmDoc *) { HelpAbout::ShowOptions(); }},
        {"cascade", [](frmDoc *) { Arrange(0); }},
        {"tilev", [](frmDoc *) { Arrange(2); }},
        {"tileh", [](frmDoc *) { Arrange(1); }},
        {"icons", [](frmDoc *) { Arrange(3); }},
        {"help", [](frmDoc *) { HelpAbout::ShowHelp(); }},
        {"about", [](frmDoc *) { HelpAbout::ShowAbout(); }},
    };
    return entries;
}

} // namespace

namespace {
Interceptor interceptor;
}

void setInterceptor(Interceptor i)
{
    interceptor = std::move(i);
}

void run(const QString &key, frmDoc *doc)
{
    // A true result means the interceptor handled the key, and the table is not consulted.
    if (interceptor && interceptor(key))
        return;
    // Handlers get the active document when the caller passed none. It is still null when no
    // window is open, which the handlers must tolerate.
    if (!doc)
        doc = FileCommands::activeDocument();
    // Keys are compared in table order; the first match runs.
    for (const Entry &e : table()) {
        if (key == QLatin1String(e.key)) {
            e.run(doc);
            return;
        }
    }
}

QStringList keys()
{
    // The keys in table order, each appearing once.
    QStringList out;
    for (const Entry &e : table())
        out << QString::fromLatin1(e.key);
    return out;
}

void fillWindowList(QMenu *menu)
{
    // actions() returns a copy of the list, so removing entries while looping over it is allowed.
    // Only entries tagged by an earlier fill are removed, and the menu's own items stay.
    for (QAction *a : menu->actions())
        if (a->property("windowEntry").toBool())
            menu->removeAction(a), a->deleteLater();
    const QList<frmDoc *> docs = FileCommands::documents();
    // With no documents no separator is added either, so the menu ends without a stray line.
    if (docs.isEmpty())
        return;
    QAction *sep = menu->addSeparator();
    // Tagged like the entries, so the next fill removes it together with them.
    sep->setProperty("windowEntry", true);
    int n = 0;
    frmDoc *active = FileCommands::activeDocument();
    for (frmDoc *doc : docs) {
        ++n;
        // n counts from 1 and becomes the mnemonic: the third window reads "&3 " followed by its
        // caption.
        QAction *a = menu->addAction(QStringLiteral("&%1 %2").arg(n).arg(doc->caption()));
        a->setProperty("windowEntry", true);
        a->setCheckable(true);
        // Only the active document's entry is checked.
        a->setChecked(doc == active);
        // doc is the context object, so the connection ends when that window is destroyed.
        QObject::connect(a, &QAction::triggered, doc, [doc] { FileCommands::activate(doc); });
    }
}

} // namespace Commands
