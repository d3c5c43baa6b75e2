#pragma once

#include "host/Host.h"
#include "platform/CommonDialog.h"

#include <QMainWindow>

class DirListBox;
class DriveListBox;
class FileListBox;
class QAction;
class QComboBox;
class QFrame;
class QMdiArea;
class QMenu;
class QToolBar;
class StatusBar;
class frmDoc;

// The frame: the area for document windows, the main and format toolbars, the file
// panel at the left and the status bar. It owns the one common dialog of the program.
class frmMDI : public QMainWindow, public Host
{
    Q_OBJECT

public:
    explicit frmMDI(QWidget *parent = nullptr);
    ~frmMDI() override;

    // The frame of this run (the program has one).
    static frmMDI *instance();

    // Load: fonts, shared state, the Application settings, the layout.
    void Load();
    // Places the file panel's lists; each step is tried on its own.
    void layoutFilePanel();

    bool partVisible(Part part) const override;
    void setPartVisible(Part part, bool visible);
    // Reverses a part's visibility (what the "Nástroje" items do).
    void togglePart(Part part);

    // Width of the file panel in twips.
    int filePanelWidth() const;
    void setFilePanelWidth(int twips);
    // The file panel 120 twips narrower (while at least 1035 wide) or wider (while at
    // most 6075 wide).
    void MinusBarFile();
    void PlusBarFile();

    // The main toolbar's and format toolbar's buttons by key.
    QAction *mainButton(const QString &key) const override;
    QAction *formatButton(const QString &key) const override;
    // The no-document state: only new, open, help and exit, and no format toolbar.
    void setNoDocumentState() override;
    void setDocumentState() override;
    // The font box shows the font of new documents (the settings' FontName).
    void showDefaultFont();

    // Ends the program at once, writing nothing.
    void EndProgram() override;

    // The menu bar shows the active document window's menus, or the frame's own.
    void showMenus(const QList<QMenu *> &menus) override;
    void showFrameMenus() override;

    // The host's other services.
    QWidget *window() override { return this; }
    HostDocument *activeDocument() const override;
    QString panelText(Panel panel) const override;
    void setPanelText(Panel panel, const QString &text) override;
    bool panelEnabled(Panel panel) const override;
    void setPanelEnabled(Panel panel, bool enabled) override;
    void refreshFileLists() override;
    void runCommand(const QString &key, HostDocument *doc) override;
    void fillWindowList(QMenu *menu) override;

    QMdiArea *mdiArea() const override { return m_mdiArea; }
    StatusBar *sbBar() const { return m_sbBar; }
    QToolBar *tbarMain() const { return m_tbarMain; }
    QToolBar *tbarFormat() const { return m_tbarFormat; }
    QWidget *tbarFile() const { return m_tbarFile; }
    DriveListBox *Drive1() const { return m_drive1; }
    DirListBox *Dir1() const { return m_dir1; }
    FileListBox *File1() const { return m_file1; }
    QComboBox *cboFFont() const override { return m_cboFFont; }
    QComboBox *cboFSize() const override { return m_cboFSize; }
    QFrame *picFColor() const override { return m_picFColor; }
    QFrame *picOldColor() const override { return m_picOldColor; }
    CommonDialog &cDialog() override { return m_cDialog; }

    // Key of the clicked main-toolbar button; runs its command.
    void tbarMainClick(const QString &key);

signals:
    // Commands that later layers connect to.
    void commandRequested(const QString &key);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Files dropped anywhere on the frame open in windows of their own.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildMenus();
    void buildMainToolbar();
    void buildFormatToolbar();
    void buildFilePanel();
    void writeSettings();
    int windowStateCode() const;

    QMdiArea *m_mdiArea = nullptr;
    StatusBar *m_sbBar = nullptr;
    QToolBar *m_tbarMain = nullptr;
    QToolBar *m_tbarFormat = nullptr;
    QWidget *m_tbarFile = nullptr;
    DriveListBox *m_drive1 = nullptr;
    DirListBox *m_dir1 = nullptr;
    FileListBox *m_file1 = nullptr;
    QComboBox *m_cboFFont = nullptr;
    QComboBox *m_cboFSize = nullptr;
    QFrame *m_picFColor = nullptr;
    QFrame *m_picOldColor = nullptr;
    CommonDialog m_cDialog;
    bool m_endingAtOnce = false;
    QList<QMenu *> m_frameMenus;
    int m_filePanelWidth = 2595; // twips
};
