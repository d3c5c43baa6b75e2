/*
 * Builds and runs one document window: the ruler and rich text box, its own menus built from the
 * command table, and the signal wiring that feeds edits, caret moves and key events into the undo
 * history, the caret report and spell checking. Load applies the saved Editor settings and takes
 * the first snapshot, and Activate hands the window's menus and panel state to the frame.
 * Activation also checks the file on disk after a zero-length timer. Edits inside a batch are only
 * noted until the batch ends, and one edit's two signals produce a single caret report. Closing
 * asks to save a modified document and writes the window state for the next window.
 */
#include "document/frmDoc.h"

#include "document/FileCommands.h"
#include "editing/Ruler.h"
#include "host/CommandTable.h"
#include "host/MainState.h"
#include "platform/OleColor.h"
#include "platform/PlatformServices.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/richtext/ObjectEditor.h"
#include "platform/richtext/RichTextBox.h"
#include "search/SearchCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <functional>
#include <utility>

namespace {
// The settings section that holds every editor value this file reads or writes.
const QString Editor = QStringLiteral("Editor");
}

// The members are built in their declaration order (ruler, box, history, formatter, caret report,
// spelling), so the box already exists when the history, formatter, caret report and spelling
// receive it.
frmDoc::frmDoc()
    : m_picRuler(new Ruler(this, this)), m_rtbText(new RichTextBox(this)), m_history(m_rtbText),
      m_formatter(m_rtbText, m_picRuler),
      m_caretReport(m_rtbText, m_picRuler, [this](const QString &name) { return menuItem(name); }),
      m_spelling(m_rtbText)
{
    setObjectName(QStringLiteral("frmDoc"));
    // Document windows keep the button-face background.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, OleColor::toColor(OleColor::ButtonFace));
    setPalette(pal);
    resize(Twips::toPixels(6885), Twips::toPixels(4770));

    m_rtbText->setObjectName(QStringLiteral("rtbText"));
    connect(m_rtbText, &RichTextBox::Change, this, &frmDoc::rtbText_Change);
    connect(m_rtbText, &RichTextBox::SelChange, this, &frmDoc::rtbText_Moved);
    connect(m_rtbText, &RichTextBox::BatchDone, this, &frmDoc::rtbText_BatchDone);
    // A long document's lines are counted after it shows: the panel follows the end.
    connect(m_rtbText, &RichTextBox::LinesCounted, this, [this] {
        // Only the active window writes the lines panel, so a background document finishing its
        // count does not overwrite another window's figure.
        if (Host *host = Host::instance(); host && Host::active() == this)
            host->setPanelText(Panel::Lines, CaretReport::linesText(m_rtbText));
    });
    connect(m_rtbText, &RichTextBox::KeyDown, this, &frmDoc::rtbText_KeyDown);
    connect(m_rtbText, &RichTextBox::KeyUp, this, &frmDoc::rtbText_KeyUp);
    connect(m_rtbText, &RichTextBox::MouseUp, this, &frmDoc::rtbText_MouseUp);
    connect(m_rtbText, &RichTextBox::FilesDropped, this, &FileCommands::OpenDropped);
    // Embedded objects open with a double click or Enter.
    ObjectEditor::attach(m_rtbText);
    // A word replaced from the spelling menu is passed to the undo history, so undo can take back
    // that replacement.
    connect(&m_spelling, &SpellMarks::replaced, this,
            [this](int pos, const QString &word, const FormattedRun &formatted,
                   const QString &text) { m_history.markReplacement(pos, word, formatted, text); });
    buildMenus();
}

frmDoc::~frmDoc()
{
    // Terminate: the frame goes to its no-document state until another window is activated.
    FileCommands::documentDestroyed(this);
}

void frmDoc::setSubWindow(QMdiSubWindow *sub)
{
    m_subWindow = sub;
}

QWidget *frmDoc::documentWindow() const
{
    return m_subWindow;
}

QString frmDoc::caption() const
{
    // Before the window is put in a sub-window, its own title serves as the caption.
    return m_subWindow ? m_subWindow->windowTitle() : windowTitle();
}

void frmDoc::setCaption(const QString &caption)
{
    // Both titles are kept equal, so caption() returns the same text before and after
    // setSubWindow.
    setWindowTitle(caption);
    if (m_subWindow)
        m_subWindow->setWindowTitle(caption);
}

bool frmDoc::hasFile() const
{
    return !caption().startsWith(QLatin1String("Dokument"));
}

bool frmDoc::isModified() const
{
    // Modified means the Tag is exactly "*"; any other marker, the empty one included, counts as
    // unmodified.
    return m_rtbText->Tag == QLatin1String("*");
}

void frmDoc::setMarker(const QString &marker)
{
    m_rtbText->Tag = marker;
}

// A null caption makes a separator, a submenu recurses with submenu set, and anything else becomes
// a command action. Every action, separators included, takes the item's name as its object name,
// which is what menuItem searches.
void frmDoc::addMenuItems(QMenu *menu, const QList<CommandTable::Item> &items, bool submenu)
{
    QActionGroup *choices = nullptr;
    for (const CommandTable::Item &it : items) {
        QAction *a = nullptr;
        if (!it.caption) {
            a = menu->addSeparator();
        } else if (it.submenu) {
            QMenu *sub = menu->addMenu(QString::fromUtf8(it.caption));
            sub->setObjectName(QLatin1String(it.name));
            addMenuItems(sub, *it.submenu, true);
            a = sub->menuAction();
        } else {
            a = menu->addAction(QString::fromUtf8(it.caption));
            // An empty shortcut string leaves the action without a shortcut.
            if (*it.shortcut)
                a->setShortcut(QKeySequence(QString::fromLatin1(it.shortcut)));
            a->setCheckable(it.checkable);
            if (it.checkable && submenu) {
                // A submenu's checkable items are choices: the first is checked until the
                // caret report says which.
                if (!choices) {
                    // Each menu level gets at most one exclusive group, so all checkable items of
                    // a submenu form a single choice.
                    choices = new QActionGroup(menu);
                    a->setChecked(true);
                }
                choices->addAction(a);
            } else {
                // Outside submenus, a checkable item starts checked and a non-checkable one stays
                // unchecked.
                a->setChecked(it.checkable);
            }
            const QString command = QString::fromLatin1(it.command);
            // Every item runs its command through the frame's host, with this window as the
            // target. Nothing happens when there is no host.
            connect(a, &QAction::triggered, this, [this, command] {
                if (Host *host = Host::instance())
                    host->runCommand(command, this);
            });
        }
        a->setObjectName(QLatin1String(it.name));
    }
}

void frmDoc::buildMenus()
{
    for (const CommandTable::Menu &m : CommandTable::documentMenus()) {
        // The menus are children of the window, so they are deleted with it. m_menus keeps the
        // command table's order, which is the order of the menu bar.
        auto *menu = new QMenu(QString::fromUtf8(m.caption), this);
        menu->setObjectName(QLatin1String(m.name));
        addMenuItems(menu, m.items, false);
        m_menus << menu;
    }
    // The files opened last, right before the exit item.
    if (QMenu *file = menu(QStringLiteral("mFile")))
        FileCommands::addRecentMenu(file, menuItem(QStringLiteral("mFexit")));
    // The window menu lists the open document windows after its items.
    QMenu *window = menu(QStringLiteral("mWindow"));
    // The window list is rebuilt each time the menu opens, so it reflects the document windows
    // open at that moment.
    connect(window, &QMenu::aboutToShow, this, [window] {
        if (Host *host = Host::instance())
            host->fillWindowList(window);
    });
}

QMenu *frmDoc::menu(const QString &name) const
{
    for (QMenu *m : m_menus)
        if (m->objectName() == name)
            return m;
    return nullptr;
}

// Each menu's own items are searched before its submenus, depth first, and the menus in m_menus
// order, so the first match by object name wins. std::function lets the lambda call itself.
QAction *frmDoc::menuItem(const QString &name) const
{
    // Submenus are searched after their menu's own items.
    const std::function<QAction *(const QMenu *)> find = [&](const QMenu *m) -> QAction * {
        const QList<QAction *> actions = m->actions();
        for (QAction *a : actions)
            if (a->objectName() == name)
                return a;
        for (QAction *a : actions)
            if (const QMenu *sub = a->menu())
                if (QAction *found = find(sub))
                    return found;
        return nullptr;
    };
    for (QMenu *m : m_menus)
        if (QAction *a = find(m))
            return a;
    return nullptr;
}

void frmDoc::Load()
{
    const IniFile ini = Settings::file();
    // 1 opens minimized, 2 maximized, and any other stored value leaves the normal state.
    switch (ini.readInt(Editor, QStringLiteral("WindowState"), 0)) {
    case 1: setWindowState(Qt::WindowMinimized); break;
    case 2: setWindowState(Qt::WindowMaximized); break;
    default: break;
    }
    QFont font = m_rtbText->Font();
    font.setFamily(ini.read(Editor, QStringLiteral("FontName"), QStringLiteral("Arial")));
    const double size = ini.readDouble(Editor, QStringLiteral("FontSize"), 8);
    // A zero or negative size keeps the box's current point size.
    if (size > 0)
        font.setPointSizeF(size);
    m_rtbText->SetFont(font);
    bool ok = false;
    // The colours are stored as signed integers in text; a value that does not parse falls back to
    // the named system colour. ok is reset by each toInt call, so the second test does not depend
    // on the first.
    const qint32 color =
        ini.read(Editor, QStringLiteral("FontColor"), QStringLiteral("-2147483630"))
            .trimmed()
            .toInt(&ok);
    m_rtbText->SetSelColor(ok ? color : OleColor::ButtonText);
    const qint32 bg = ini.read(Editor, QStringLiteral("BGcolor"), QStringLiteral("-2147483643"))
                          .trimmed()
                          .toInt(&ok);
    m_rtbText->SetBackColor(ok ? bg : OleColor::WindowBackground);
    m_picRuler->setVisible(ini.readBool(Editor, QStringLiteral("Ruler"), true));
    // The layout runs after the ruler's visibility is set, so the box takes the ruler's space when
    // the ruler is hidden.
    layoutChildren();
    setSpellCheck(ini.readBool(Editor, QStringLiteral("SpellCheck"), true));

    // The caret report runs before recording starts; then the change handler, now recording, takes
    // the history's first snapshot.
    rtbText_SelChange();
    m_history.setRecording(true);
    rtbText_Change();
}

int frmDoc::windowStateCode() const
{
    // The minimized flag is tested first, so a state carrying both flags gives 1. The codes match
    // those Load reads.
    const Qt::WindowStates s = m_subWindow ? m_subWindow->windowState() : windowState();
    if (s & Qt::WindowMinimized)
        return 1;
    if (s & Qt::WindowMaximized)
        return 2;
    return 0;
}

void frmDoc::Activate()
{
    Host *f = Host::instance();
    if (!f)
        return;
    const std::pair<const char *, Host::Part> toggles[] = {{"mTmainp", Host::MainToolbar},
                                                           {"mTformatp", Host::FormatToolbar},
                                                           {"mTfilep", Host::FilePanel},
                                                           {"mTstatusbar", Host::StatusBarPart}};
    // The toolbar and status-bar check marks are copied from the frame, since the frame's parts
    // are shared by every document window.
    for (const auto &[name, part] : toggles)
        if (QAction *a = menuItem(QLatin1String(name)))
            a->setChecked(f->partVisible(part));

    if (hasFile()) {
        // A file that no longer exists shows as no size; FileSizeText stays as it was.
        const QFileInfo fi(caption());
        if (fi.exists()) {
            // The size is stored in the shared counter as text, and the panel is built from that
            // stored text.
            documentCounter().FileSizeText = QString::number(fi.size());
            f->setPanelText(Panel::FileSize, PanelText::fileSize(documentCounter().FileSizeText));
        } else {
            f->setPanelText(Panel::FileSize, PanelText::noFileSize());
        }
    } else {
        f->setPanelText(Panel::FileSize, PanelText::noFileSize());
    }
    f->setDocumentState();
    f->setPanelEnabled(Panel::Modified, isModified());
    // The menus are handed over before the buttons are tied to their items, so the buttons follow
    // this window's actions.
    f->showMenus(m_menus);
    // The undo and redo buttons follow this window's history; panels 2 and 3 wait for
    // the next caret report.
    f->followMenuItem(QStringLiteral("undo"), menuItem(QStringLiteral("mEundo")));
    f->followMenuItem(QStringLiteral("redo"), menuItem(QStringLiteral("mEredo")));
    // Cut, copy and paste follow what this window's caret report last found (nothing
    // selected in a new window), not the frame's everything-enabled document state.
    f->followMenuItem(QStringLiteral("cut"), menuItem(QStringLiteral("mEcut")));
    f->followMenuItem(QStringLiteral("copy"), menuItem(QStringLiteral("mEcopy")));
    f->followMenuItem(QStringLiteral("paste"), menuItem(QStringLiteral("mEpaste")));
    // Asked once the activation is over, so that the question does not interrupt it.
    QTimer::singleShot(0, this, [this] { checkDiskState(); });
}

frmDoc::DiskState frmDoc::diskState(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return {};
    // A missing file gives a default state (not existing, size -1, no time), so two checks of a
    // missing file compare equal and report nothing.
    return {true, fi.size(), fi.lastModified()};
}

void frmDoc::rememberDiskState()
{
    m_disk = hasFile() ? diskState(caption()) : DiskState();
}

bool frmDoc::checkDiskState()
{
    // m_checkingDisk stops a second check from starting while a prompt from this one is still
    // open, for example when the window is activated again behind the dialog.
    if (!hasFile() || m_checkingDisk)
        return false;
    const QString path = caption();
    const DiskState now = diskState(path);
    if (now == m_disk)
        return false;
    // Each change is reported once.
    const bool wasThere = m_disk.exists;
    // The new state is stored before any prompt, so a change is asked about once even when the
    // user declines or the reload fails.
    m_disk = now;
    m_checkingDisk = true;
    Prompts &prompts = PlatformServices::prompts();
    const QString file = QStringLiteral("Soubor ") + path;
    // A file that disappears without ever having been seen gives no message, yet the call still
    // returns true because the state changed.
    if (!now.exists) {
        if (wasThere)
            prompts.MsgBox(file + QStringLiteral(" byl smazán nebo přesunut jiným programem.\r\n"
                                                 "Uložením dokumentu jej vytvoříte znovu."),
                           Prompts::OkOnly);
    } else if (isModified()) {
        prompts.MsgBox(file + QStringLiteral(" byl změněn jiným programem.\r\n"
                                             "Uložením dokumentu jeho změny přepíšete."),
                       Prompts::OkOnly);
    } else if (prompts.MsgBox(file + QStringLiteral(" byl změněn jiným programem. Načíst znovu?"),
                              Prompts::YesNo | Prompts::Question) == Prompts::Yes) {
        // After a successful reload, the history restarts from the loaded text, the marker is
        // cleared, and the disk state is read again. The panels change only when this is the
        // active document.
        if (m_rtbText->LoadFile(path)) {
            startHistory();
            setMarker(QString());
            rememberDiskState();
            if (Host *f = Host::instance(); f && FileCommands::activeDocument() == this) {
                f->setPanelEnabled(Panel::Modified, false);
                documentCounter().FileSizeText = QString::number(now.size);
                f->setPanelText(Panel::FileSize,
                                PanelText::fileSize(documentCounter().FileSizeText));
            }
        } else {
            prompts.MsgBox(m_rtbText->errorString(), Prompts::OkOnly);
        }
    }
    m_checkingDisk = false;
    return true;
}

void frmDoc::layoutChildren()
{
    // The ruler always gets its geometry, even when hidden, but the box starts below it only when
    // it is shown. With a window 400 high and a 30-pixel ruler, the box is at y 30 and 370 high;
    // the height never goes below 0.
    const int rulerHeight = m_picRuler->isHidden() ? 0 : m_picRuler->height();
    m_picRuler->setGeometry(0, 0, width(), m_picRuler->height());
    m_rtbText->setGeometry(0, rulerHeight, width(), qMax(0, height() - rulerHeight));
}

void frmDoc::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
    // The caret report runs again because its figures include the layout width, which a resize
    // changes.
    rtbText_SelChange();
}

void frmDoc::closeEvent(QCloseEvent *event)
{
    // Query-unload: a modified document asks whether to save. A Yes whose save does
    // not happen (cancelled or failed) keeps the window open.
    if (isModified() && !FileCommands::askToSave(this)) {
        // Ignoring the event keeps the window open and skips the state write and the closing
        // notifications.
        event->ignore();
        return;
    }
    // Unload: the window's state decides how the next new window opens.
    Settings::file().write(Editor, QStringLiteral("WindowState"),
                           QString::number(windowStateCode()));
    event->accept();
    // The state is written and the event accepted before the file commands and the closed
    // listeners hear of the close.
    FileCommands::documentClosed(this);
    emit closed(this);
}

void frmDoc::rtbText_MouseUp(int button, int, int x, int y)
{
    if (button == 2) {
        QMenu *edit = menu(QStringLiteral("mEdit"));
        // On a misspelled word, its suggestions come first, then the Edit menu's items.
        const QPoint inView = m_rtbText->viewport()->mapFrom(m_rtbText, QPoint(x, y));
        // The spelling menu receives viewport coordinates; when it returns none, the plain Edit
        // menu pops up.
        if (QMenu *spelling = m_spelling.contextMenu(inView, edit))
            edit = spelling;
        if (edit)
            edit->popup(m_rtbText->viewport()->mapToGlobal(QPoint(x, y)));
    }
}

// ---- Spell checking -----------------------------------------------------------------

bool frmDoc::spellCheckSetting()
{
    return Settings::file().readBool(Editor, QStringLiteral("SpellCheck"), true);
}

void frmDoc::writeSpellCheckSetting(bool on)
{
    // The setting is written as the text "True" or "False".
    Settings::file().write(Editor, QStringLiteral("SpellCheck"),
                           on ? QStringLiteral("True") : QStringLiteral("False"));
}

void frmDoc::setSpellCheck(bool on)
{
    m_spelling.setEnabled(on);
    // The items follow isEnabled rather than on, because spelling may stay off when no dictionary
    // is available.
    const bool available = m_spelling.available();
    if (QAction *item = menuItem(QStringLiteral("mTspell"))) {
        item->setEnabled(available);
        item->setChecked(m_spelling.isEnabled());
        const QString missing = QStringLiteral(" (chybí český slovník)");
        // The note about the missing dictionary is appended once, so repeated calls do not stack
        // it.
        if (!available && !item->text().endsWith(missing))
            item->setText(item->text() + missing);
    }
    for (const char *name : {"mTnextspell", "mTlang"})
        if (QAction *a = menuItem(QLatin1String(name)))
            a->setEnabled(m_spelling.isEnabled());
}

void frmDoc::NextMisspelling()
{
    // Focus returns to the text only when a misspelled word was found and selected.
    if (m_spelling.selectNext())
        m_rtbText->setFocus();
}

void frmDoc::SetTextLanguage(int number)
{
    const auto [start, end] = Formatter::selectedParagraphs(m_rtbText);
    // The formats of the selected paragraphs are recorded around the language change, so one undo
    // takes the whole change back.
    m_history.recordFormats(start, end, [&] { m_formatter.SetLanguage(number); });
    m_spelling.checkVisible();
    // The items follow the language, also when nothing changed.
    rtbText_SelChange();
    m_rtbText->setFocus();
}

// ---- Undo and redo ------------------------------------------------------------------

void frmDoc::Undo()
{
    // The history step comes first, then the spelling marks and the items, and only then is
    // recording switched on, so later edits are recorded.
    m_history.undo();
    // A language taken back shows its marks at once, as it did when it was picked.
    m_spelling.checkVisible();
    UpdateUndoRedoCommands();
    m_history.setRecording(true);
    m_rtbText->setFocus();
}

void frmDoc::Redo()
{
    m_history.redo();
    m_spelling.checkVisible();
    UpdateUndoRedoCommands();
    m_history.setRecording(true);
    m_rtbText->setFocus();
}

// Missing items are skipped; the frame's buttons are tied to whatever was found, even null.
void frmDoc::updateUndoRedoItems()
{
    QAction *undo = menuItem(QStringLiteral("mEundo"));
    QAction *redo = menuItem(QStringLiteral("mEredo"));
    if (undo)
        undo->setEnabled(m_history.canUndo());
    if (redo)
        redo->setEnabled(m_history.canRedo());
    if (const Host *f = Host::instance()) {
        f->followMenuItem(QStringLiteral("undo"), undo);
        f->followMenuItem(QStringLiteral("redo"), redo);
    }
}

void frmDoc::UpdateUndoRedoCommands()
{
    updateUndoRedoItems();
    // Refreshing the items also reruns the caret report as a direct call, which is never skipped
    // as a duplicate.
    rtbText_SelChange();
}

void frmDoc::startHistory()
{
    m_history.restart();
    UpdateUndoRedoCommands();
}

void frmDoc::rtbText_Change()
{
    // Every change marks the document, also the edits of undo and redo themselves.
    setMarker(QStringLiteral("*"));
    // The modified panel is lit for the active window, or when there is at most one document,
    // since then no other window's state is shown.
    if (FileCommands::activeDocument() == this || FileCommands::documents().size() <= 1)
        if (Host *f = Host::instance())
            f->setPanelEnabled(Panel::Modified, true);
    // Without recording, only the marker and panel change: the history and the report are left
    // alone.
    if (!m_history.recording())
        return;
    m_history.record();
    if (m_rtbText->Batching()) {
        // Each edit of a batch is recorded; the commands and the caret follow at its end.
        m_batchChanged = true;
        return;
    }
    updateUndoRedoItems();
    reportCaret(ReportBy::Change);
}

void frmDoc::rtbText_SelChange()
{
    reportCaret(ReportBy::Call);
}

void frmDoc::rtbText_Moved()
{
    if (m_rtbText->Batching()) {
        m_batchMoved = true;
        return;
    }
    reportCaret(ReportBy::Move);
}

void frmDoc::rtbText_BatchDone()
{
    // Both flags are cleared at the batch's end, whether or not they were set. A change takes
    // precedence, since refreshing the commands also reruns the caret report.
    const bool changed = std::exchange(m_batchChanged, false);
    const bool moved = std::exchange(m_batchMoved, false);
    if (changed)
        UpdateUndoRedoCommands();
    else if (moved)
        rtbText_SelChange();
}

void frmDoc::reportCaret(ReportBy by)
{
    const QTextCursor cursor = m_rtbText->textCursor();
    const QTextDocument *document = m_rtbText->document();
    ReportedCaret now{by,
                      m_rtbText->Revision(),
                      cursor.anchor(),
                      cursor.position(),
                      m_history.recording(),
                      document->pageSize().width(),
                      document->defaultFont()};
    // A report is skipped only when the previous one came from the other signal (Change after Move
    // or Move after Change) and the revision, caret, recording, width and font all match. For
    // example, an edit raising Change and then SelChange over the same revision and caret runs one
    // report.
    if (m_lastReport && by != ReportBy::Call && m_lastReport->by != ReportBy::Call &&
        m_lastReport->by != by && m_lastReport->revision == now.revision &&
        m_lastReport->anchor == now.anchor && m_lastReport->position == now.position &&
        m_lastReport->full == now.full && m_lastReport->width == now.width &&
        m_lastReport->font == now.font) {
        // The same edit's other signal: the figures shown are already these.
        m_lastReport.reset();
        return;
    }
    m_caretReport.run(Host::instance(), now.full);
    m_lastReport = std::move(now);
}

// ---- Search -------------------------------------------------------------------------

void frmDoc::FindNextWord()
{
    SearchCommands::FindNextWord();
}

void frmDoc::ReplaceWord()
{
    // The replace commands act on this window's box; finding the next word takes none.
    SearchCommands::ReplaceWord(m_rtbText);
}

void frmDoc::ReplaceNextWord()
{
    SearchCommands::ReplaceNextWord(m_rtbText);
}
