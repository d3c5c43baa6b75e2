#pragma once

#include <QList>
#include <QString>

class CommonDialog;
class QAction;
class QComboBox;
class QFrame;
class QMdiArea;
class QMenu;
class QWidget;
class RichTextBox;

// The status bar's panels, in their order on the bar.
enum class Panel { Logo = 1, Caret, Lines, Modified, FileSize, Date, Time };

// The texts the panels show when no document reports to them.
namespace PanelText {
inline QString caretReset()
{
    return QStringLiteral(" Řádek: 0 / Znak: 0 / Výběr: 0 ");
}
inline QString linesReset()
{
    return QStringLiteral(" 0 řádků");
}
inline QString noFileSize()
{
    return QStringLiteral(" 0 bajtů");
}
// " 12 345 bajtů": the size grouped as the locale groups thousands.
QString fileSize(const QString &sizeText);
} // namespace PanelText

// A document window as the commands below the frame see it: its rich text box, its
// caption and the window that shows it.
class HostDocument
{
public:
    virtual ~HostDocument() = default;
    virtual RichTextBox *rtbText() const = 0;
    virtual QString caption() const = 0;
    // The window in the frame's document area (nullptr before it is placed there).
    virtual QWidget *documentWindow() const = 0;
    // Runs the caret report (status panels, ruler, commands, format toolbar).
    virtual void rtbText_SelChange() = 0;
};

// What the subsystems need of the frame, so that none of them includes it: the active
// document, the status panels, the common dialog, the toolbars and the document area.
// The frame implements it; tests may install a host of their own.
class Host
{
public:
    virtual ~Host();

    // The host of this run, or nullptr (no frame: commands do nothing).
    static Host *instance();
    static void setInstance(Host *host);
    // The active document window and its rich text box, through the host of this run;
    // nullptr without a host or a document.
    static HostDocument *active();
    static RichTextBox *activeText();

    enum Part { MainToolbar, FormatToolbar, FilePanel, StatusBarPart };

    // The window dialogs are owned by.
    virtual QWidget *window() = 0;
    virtual HostDocument *activeDocument() const = 0;

    virtual QString panelText(Panel panel) const = 0;
    virtual void setPanelText(Panel panel, const QString &text) = 0;
    virtual bool panelEnabled(Panel panel) const = 0;
    virtual void setPanelEnabled(Panel panel, bool enabled) = 0;

    virtual CommonDialog &cDialog() = 0;

    // The main toolbar's and the format toolbar's buttons by key, and the format boxes.
    virtual QAction *mainButton(const QString &key) const = 0;
    virtual QAction *formatButton(const QString &key) const = 0;
    virtual QComboBox *cboFFont() const = 0;
    virtual QComboBox *cboFSize() const = 0;
    virtual QFrame *picFColor() const = 0;
    virtual QFrame *picOldColor() const = 0;
    // A main-toolbar button takes the enabled state of the menu item it stands for.
    void followMenuItem(const QString &key, const QAction *item) const;

    virtual bool partVisible(Part part) const = 0;
    virtual QMdiArea *mdiArea() const = 0;
    // The menu bar shows a document window's menus, or the frame's own.
    virtual void showMenus(const QList<QMenu *> &menus) = 0;
    virtual void showFrameMenus() = 0;
    // The toolbars' states with and without a document window.
    virtual void setDocumentState() = 0;
    virtual void setNoDocumentState() = 0;
    // The file panel's lists read their folder again (a file was made or removed).
    virtual void refreshFileLists() = 0;

    // Runs a command by key for a document window (nullptr: the active one).
    virtual void runCommand(const QString &key, HostDocument *doc) = 0;
    // The "&Okno" menu: its items, then one entry per open document window.
    virtual void fillWindowList(QMenu *menu) = 0;
    // Ends the program at once, writing nothing.
    virtual void EndProgram() = 0;
};
