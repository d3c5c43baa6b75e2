/*
 * Builds and runs the main MDI frame: a file panel of drive, folder and file lists at the left,
 * the MDI area, a main and a format toolbar built from the spec tables, a status bar and the frame
 * menus. Nearly all menu and toolbar actions emit commandRequested with a key. The constructor
 * routes that signal to Commands::run, removing the "format:" prefix first. Load restores the
 * window state, the visibility of the parts, the panel width and the folder from the settings
 * file, and closeEvent writes them back. setNoDocumentState and setDocumentState switch the
 * buttons between "no document open" and "a document open". The frame registers itself as Host's
 * instance and in a file-level pointer for instance().
 */
#include "app/frmMDI.h"

#include "app/Commands.h"
#include "app/StatusBar.h"
#include "document/Autosave.h"
#include "document/FileCommands.h"
#include "document/frmDoc.h"
#include "editing/FormatToolbar.h"
#include "filepanel/FilePanel.h"
#include "host/MainState.h"
#include "platform/FontNames.h"
#include "platform/OleColor.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "widgets/AccessibleName.h"
#include "widgets/FileLists.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// The frame instance: set by the constructor, cleared by the destructor.
frmMDI *theFrame = nullptr;

// Section names in the settings file.
const QString App = QStringLiteral("Application");
const QString Editor = QStringLiteral("Editor");

// One slot of the main toolbar, in display order. The key becomes the action's object name and
// data, and names its icon ":/icons/main/<key>.svg".
struct ButtonSpec
{
    const char *key; // nullptr: a separator
    const char *toolTip;
    bool noDocument; // enabled while no document window is open
};

// Only new, open, help and exit stay usable with no document open; nullptr entries become
// separators.
const ButtonSpec mainButtons[] = {
    {"new", "Nový (Ctrl+N)", true},
    {"open", "Otevřít (Ctrl+O)", true},
    {"save", "Uložit (Ctrl+S)", false},
    {"saveas", "Uložit jako (Ctrl+J)", false},
    {nullptr, nullptr, false},
    {"print", "Tisk (Ctrl+P)", false},
    {"printview", "Náhled tisku", false},
    {nullptr, nullptr, false},
    {"find", "Najít (Ctrl+F)", false},
    {"findnext", "Najít další (F3)", false},
    {"replace", "Nahradit (Ctrl+H)", false},
    {"replacenext", "Nahradit další (F8)", false},
    {nullptr, nullptr, false},
    {"cut", "Vyjmout (Ctrl+X)", false},
    {"copy", "Kopírovat (Ctrl+C)", false},
    {"paste", "Vložit (Ctrl+V)", false},
    {nullptr, nullptr, false},
    {"undo", "Zpět (Ctrl+Z)", false},
    {"redo", "Nazpět (Ctrl+Y)", false},
    {nullptr, nullptr, false},
    {"help", "Nápověda (F1)", true},
    {"exit", "Konec (F4)", true},
};

// One format toolbar button; toggle makes its action checkable, so it can show a pressed state.
struct FormatSpec
{
    const char *key;
    const char *toolTip;
    bool toggle;
};

// Order counts: the two colour boxes are inserted after fontcolor, and separators follow underline
// and bullets.
const FormatSpec formatButtons[] = {
    {"fontcolor", "Barva písma", false},          {"bold", "Tučné písmo (Ctrl+B)", true},
    {"italic", "Kurzíva (Ctrl+I)", true},         {"underline", "Podtržené písmo (Ctrl+U)", true},
    {"left", "Zarovnání vlevo (Ctrl+L)", true},   {"center", "Zarovnání na střed (Ctrl+E)", true},
    {"right", "Zarovnání vpravo (Ctrl+R)", true}, {"bullets", "Odrážka", true},
    {"image", "Vložit obrázek", false},
};

// A fixed 300 × 300 twip square with a border that shows a colour, starting as black; its tool tip
// doubles as its accessible name.
QFrame *colourBox(const QString &name, const QString &toolTip, QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(name);
    box->setToolTip(toolTip);
    box->setAccessibleName(toolTip);
    box->setFrameShape(QFrame::Box);
    box->setFixedSize(Twips::toPixels(300), Twips::toPixels(300));
    box->setAutoFillBackground(true);
    FormatToolbar::setBoxColor(box, OleColor::Black);
    return box;
}

// A toolbar button shows only its picture: screen readers get its tool tip without the
// shortcut ("Nový (Ctrl+N)" reads "Nový").
void nameButton(QToolBar *bar, QAction *action)
{
    QString name = action->toolTip();
    const qsizetype shortcut = name.indexOf(QLatin1String(" ("));
    // shortcut > 0 leaves a tool tip that starts with " (" whole, and a tip without " (", such as
    // "Barva písma", stays unchanged.
    if (shortcut > 0)
        name.truncate(shortcut);
    // widgetForAction can be nullptr, and then no name is set.
    if (QWidget *button = bar->widgetForAction(action))
        button->setAccessibleName(name);
}

// The text form in which the visibility flags are written to the settings file.
QString boolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

frmMDI::frmMDI(QWidget *parent) : QMainWindow(parent)
{
    // Registered before anything is built, so instance() and Host already name this frame.
    theFrame = this;
    Host::setInstance(this);
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("Pelvano Text"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    // Starts at (60, 750) twips with a size of 9210 × 6270 twips, until Load applies the stored
    // window state.
    move(Twips::toPixels(60), Twips::toPixels(750));
    resize(Twips::toPixels(9210), Twips::toPixels(6270));

    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Built before the MDI area and added first, so the panel sits at the left of the row.
    buildFilePanel();
    row->addWidget(m_tbarFile);
    m_mdiArea = new QMdiArea(central);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_mdiArea->setBackground(OleColor::toColor(OleColor::Highlight));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    row->addWidget(m_mdiArea, 1);
    setCentralWidget(central);

    buildMainToolbar();
    buildFormatToolbar();
    m_sbBar = new StatusBar(this);
    setStatusBar(m_sbBar);
    buildMenus();
    // Must run after the toolbars and menus exist.
    AccessibleName::setForOverflowButtons(this);

    connect(this, &frmMDI::commandRequested, this, [](const QString &key) {
        // "format:" is 7 characters, so "format:bold" runs the command "bold".
        Commands::run(key.startsWith(QLatin1String("format:")) ? key.mid(7) : key);
    });
    connect(m_sbBar, &StatusBar::PanelClick, this, &FileCommands::PanelClick);
    FormatToolbar::connectTo(this);
    ::FilePanel::connectTo({m_drive1, m_dir1, m_file1, [this](bool wider) {
                                // The frame's layout gives the panel its new width at
                                // once, then the lists are placed.
                                if (wider)
                                    PlusBarFile();
                                else
                                    MinusBarFile();
                                // Applies the new fixed width to the layout now, so
                                // layoutFilePanel reads the changed width and not the old one.
                                if (QLayout *layout = centralWidget()->layout())
                                    layout->activate();
                                layoutFilePanel();
                            }});
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow *sub) {
        // A null sub-window (none active, e.g. while another program has focus) is ignored;
        // otherwise the document that owns the sub-window is activated.
        if (!sub)
            return;
        for (frmDoc *doc : FileCommands::documents())
            if (doc->subWindow() == sub)
                doc->Activate();
    });

    m_cDialog.DefaultExt = QStringLiteral("rtf");
    // Pairs of "description|pattern", all joined by "|".
    m_cDialog.Filter =
        QStringLiteral("RichText soubory (*.rtf)|*.rtf|Textové soubory (*.txt)|*.txt|"
                       "Všechny soubory (*.*)|*.*");
    // The frame starts with no document, so only the noDocument buttons are enabled.
    setNoDocumentState();
    setAcceptDrops(true);
}

frmMDI::~frmMDI()
{
    // Each entry is cleared only when it still names this frame.
    if (theFrame == this)
        theFrame = nullptr;
    if (Host::instance() == this)
        Host::setInstance(nullptr);
}

frmMDI *frmMDI::instance()
{
    return theFrame;
}

void frmMDI::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("frameMenuBar"));
    QMenu *file = bar->addMenu(QStringLiteral("&Soubor"));
    file->setObjectName(QStringLiteral("mFile"));
    QAction *fnew = file->addAction(QStringLiteral("&Nový"));
    fnew->setObjectName(QStringLiteral("mFnew"));
    fnew->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    connect(fnew, &QAction::triggered, this,
            [this] { emit commandRequested(QStringLiteral("new")); });
    QAction *fopen = file->addAction(QStringLiteral("&Otevřít..."));
    fopen->setObjectName(QStringLiteral("mFopen"));
    fopen->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    connect(fopen, &QAction::triggered, this,
            [this] { emit commandRequested(QStringLiteral("open")); });
    file->addSeparator()->setObjectName(QStringLiteral("mFsep0"));
    QAction *fexit = file->addAction(QStringLiteral("&Konec"));
    fexit->setObjectName(QStringLiteral("mFexit"));
    fexit->setShortcut(QKeySequence(Qt::Key_F4));
    // The Exit menu item goes straight to EndProgram and not through tbarMainClick.
    connect(fexit, &QAction::triggered, this, &frmMDI::EndProgram);
    FileCommands::addRecentMenu(file, fexit);

    QMenu *help = bar->addMenu(QStringLiteral("Nápově&da"));
    help->setObjectName(QStringLiteral("mHelp"));
    QAction *hv = help->addAction(QStringLiteral("Pelvano &Text..."));
    hv->setObjectName(QStringLiteral("mHvorna"));
    hv->setShortcut(QKeySequence(Qt::Key_F1));
    connect(hv, &QAction::triggered, this,
            [this] { emit commandRequested(QStringLiteral("help")); });
    help->addSeparator()->setObjectName(QStringLiteral("mHsep0"));
    QAction *ha = help->addAction(QStringLiteral("&O Pelvano Textu..."));
    ha->setObjectName(QStringLiteral("mHabout"));
    connect(ha, &QAction::triggered, this,
            [this] { emit commandRequested(QStringLiteral("about")); });
    // Kept so that showFrameMenus can put these menus back after showMenus has filled the bar with
    // other menus.
    m_frameMenus = {file, help};
}

void frmMDI::showMenus(const QList<QMenu *> &menus)
{
    QMenuBar *bar = menuBar();
    // clear only takes the menus' actions off the bar; the QMenu objects stay alive and can be
    // added again.
    bar->clear();
    for (QMenu *m : menus)
        bar->addMenu(m);
}

void frmMDI::showFrameMenus()
{
    QMenuBar *bar = menuBar();
    bar->clear();
    for (QMenu *m : m_frameMenus)
        bar->addMenu(m);
}

void frmMDI::buildMainToolbar()
{
    m_tbarMain = new QToolBar(QStringLiteral("Hlavní panel"), this);
    m_tbarMain->setObjectName(QStringLiteral("tbarMain"));
    m_tbarMain->setMovable(false);
    m_tbarMain->setFloatable(false);
    // 420 twips high with 16-pixel icons; the format toolbar below uses the same sizes.
    m_tbarMain->setFixedHeight(Twips::toPixels(420));
    m_tbarMain->setIconSize(QSize(16, 16));
    for (const ButtonSpec &b : mainButtons) {
        if (!b.key) {
            m_tbarMain->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(b.key);
        QAction *a = m_tbarMain->addAction(QIcon(QStringLiteral(":/icons/main/%1.svg").arg(key)),
                                           QString::fromUtf8(b.toolTip));
        a->setObjectName(key);
        a->setData(key);
        a->setToolTip(QString::fromUtf8(b.toolTip));
        // A dynamic property that setNoDocumentState reads to decide which buttons stay enabled.
        a->setProperty("noDocument", b.noDocument);
        nameButton(m_tbarMain, a);
        // The key is captured by value, so each button reports its own key; exit is handled apart
        // in tbarMainClick.
        connect(a, &QAction::triggered, this, [this, key] { tbarMainClick(key); });
    }
    addToolBar(Qt::TopToolBarArea, m_tbarMain);
    // The break puts the format toolbar on a new row below the main one.
    addToolBarBreak(Qt::TopToolBarArea);
}

void frmMDI::buildFormatToolbar()
{
    m_tbarFormat = new QToolBar(QStringLiteral("Formátový panel"), this);
    m_tbarFormat->setObjectName(QStringLiteral("tbarFormat"));
    m_tbarFormat->setMovable(false);
    m_tbarFormat->setFloatable(false);
    m_tbarFormat->setFixedHeight(Twips::toPixels(420));
    m_tbarFormat->setIconSize(QSize(16, 16));

    m_cboFFont = new QComboBox(m_tbarFormat);
    m_cboFFont->setObjectName(QStringLiteral("cboFFont"));
    m_cboFFont->setToolTip(QStringLiteral("Název písma"));
    AccessibleName::set(m_cboFFont, QStringLiteral("Název písma"));
    m_cboFFont->setMinimumWidth(Twips::toPixels(2500));
    m_cboFFont->setMaxVisibleItems(20);
    // Editable, so a document's font shows by name even when this system lacks it.
    m_cboFFont->setEditable(true);
    // Typed names are never added to the list.
    m_cboFFont->setInsertPolicy(QComboBox::NoInsert);
    m_tbarFormat->addWidget(m_cboFFont);

    m_cboFSize = new QComboBox(m_tbarFormat);
    m_cboFSize->setObjectName(QStringLiteral("cboFSize"));
    m_cboFSize->setToolTip(QStringLiteral("Velikost písma"));
    AccessibleName::set(m_cboFSize, QStringLiteral("Velikost písma"));
    m_cboFSize->setEditable(true);
    m_cboFSize->setInsertPolicy(QComboBox::NoInsert);
    // The offered sizes; the box is editable, so other sizes can be typed.
    m_cboFSize->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26",
                          "28", "36", "48", "72"});
    m_cboFSize->setCurrentText(QStringLiteral("8"));
    m_cboFSize->setMinimumWidth(Twips::toPixels(900));
    m_tbarFormat->addWidget(m_cboFSize);
    m_tbarFormat->addSeparator();

    for (const FormatSpec &b : formatButtons) {
        const QString key = QString::fromLatin1(b.key);
        QAction *a = m_tbarFormat->addAction(
            QIcon(QStringLiteral(":/icons/format/%1.svg").arg(key)), QString::fromUtf8(b.toolTip));
        a->setObjectName(key);
        a->setData(key);
        a->setToolTip(QString::fromUtf8(b.toolTip));
        a->setCheckable(b.toggle);
        nameButton(m_tbarFormat, a);
        connect(a, &QAction::triggered, this,
                [this, key] { emit commandRequested(QStringLiteral("format:") + key); });
        // The colour boxes follow the font colour button directly, then a separator.
        if (key == QLatin1String("fontcolor")) {
            m_picFColor = colourBox(QStringLiteral("picFColor"),
                                    QStringLiteral("Aktuální barva písma"), m_tbarFormat);
            m_picOldColor = colourBox(QStringLiteral("picOldColor"),
                                      QStringLiteral("Vybraná barva písma"), m_tbarFormat);
            m_tbarFormat->addWidget(m_picFColor);
            m_tbarFormat->addWidget(m_picOldColor);
            m_tbarFormat->addSeparator();
        } else if (key == QLatin1String("underline") || key == QLatin1String("bullets")) {
            m_tbarFormat->addSeparator();
        }
    }
    addToolBar(Qt::TopToolBarArea, m_tbarFormat);
}

void frmMDI::buildFilePanel()
{
    m_tbarFile = new QWidget(this);
    m_tbarFile->setObjectName(QStringLiteral("tbarFile"));
    m_tbarFile->setAccessibleName(QStringLiteral("Souborový panel"));
    // 2595 twips, the same as the default width Load reads from the settings.
    m_tbarFile->setFixedWidth(Twips::toPixels(2595));
    m_drive1 = new DriveListBox(m_tbarFile);
    m_drive1->setObjectName(QStringLiteral("Drive1"));
    m_dir1 = new DirListBox(m_tbarFile);
    m_dir1->setObjectName(QStringLiteral("Dir1"));
    m_file1 = new FileListBox(m_tbarFile);
    m_file1->setObjectName(QStringLiteral("File1"));
    // Starting geometry only; layoutFilePanel replaces it whenever the panel is resized.
    m_drive1->setGeometry(Twips::toPixels(60), Twips::toPixels(60), Twips::toPixels(2415),
                          Twips::toPixels(315));
    m_dir1->setGeometry(Twips::toPixels(60), Twips::toPixels(400), Twips::toPixels(2415),
                        Twips::toPixels(1890));
    m_file1->setGeometry(Twips::toPixels(60), Twips::toPixels(2400), Twips::toPixels(2415),
                         Twips::toPixels(2625));
    // The frame watches the panel's resize events, so the lists are laid out again.
    m_tbarFile->installEventFilter(this);
}

void frmMDI::Load()
{
    // Screen fonts and the names the system stands in for, alphabetically; the box
    // shows the font of new documents until a document reports its own.
    m_cboFFont->clear();
    m_cboFFont->addItems(FontNames::all());
    showDefaultFont();

    Main().resetForFrameLoad();

    const IniFile ini = Settings::file();
    // 1 is minimized, 2 is maximized, any other value is normal, mirroring windowStateCode.
    switch (ini.readInt(App, QStringLiteral("WindowState"), 0)) {
    case 1: setWindowState(Qt::WindowMinimized); break;
    case 2: setWindowState(Qt::WindowMaximized); break;
    default: setWindowState(Qt::WindowNoState); break;
    }
    setPartVisible(MainToolbar, ini.readBool(App, QStringLiteral("ToolsMain"), true));
    setPartVisible(FormatToolbar, ini.readBool(App, QStringLiteral("ToolsFormat"), true));
    setPartVisible(FilePanel, ini.readBool(App, QStringLiteral("ToolsFile"), true));
    setPartVisible(StatusBarPart, ini.readBool(App, QStringLiteral("StatusBar"), true));
    setFilePanelWidth(ini.readInt(App, QStringLiteral("ToolsFile_Width"), 2595));
    // A stored folder that no longer exists falls back to the root folder.
    const QString dir = ini.read(App, QStringLiteral("FileDirPath"), QDir::rootPath());
    if (!m_dir1->setPath(QDir::fromNativeSeparators(dir)))
        m_dir1->setPath(QDir::rootPath());
    // Signals are blocked, so matching the drive to the folder sends no change to the handlers
    // connected to the drive list.
    m_drive1->blockSignals(true);
    m_drive1->setDrive(m_dir1->path());
    m_drive1->blockSignals(false);
    m_file1->setPath(m_dir1->path());
    // Default pattern "*.*".
    m_file1->setPattern(ini.read(App, QStringLiteral("FilePattern"), QStringLiteral("*.*")));

    layoutFilePanel();
}

void frmMDI::layoutFilePanel()
{
    // The work is done in twips. Example: a panel of 2595 × 5000 twips gives the drive list 2475
    // wide at (60, 60), the folder list 2100 high at y 400, and the file list 2540 high.
    const int W = Twips::fromPixels(m_tbarFile->width());
    const int H = Twips::fromPixels(m_tbarFile->height());
    auto px = [](int twips) { return Twips::toPixels(twips); };
    // Each step on its own: a step that would give a negative size is skipped.
    if (W - 120 >= 0)
        m_drive1->setGeometry(px(60), px(60), px(W - 120), px(315));
    if (W - 120 >= 0 && H / 2 - 400 >= 0)
        m_dir1->setGeometry(px(60), px(400), px(W - 120), px(H / 2 - 400));
    if (W - 120 >= 0 && H / 2 + 40 >= 0)
        m_file1->setGeometry(px(60), m_dir1->height() + px(440), px(W - 120), px(H / 2 + 40));
}

bool frmMDI::partVisible(Part part) const
{
    switch (part) {
    case MainToolbar: return !m_tbarMain->isHidden();
    case FormatToolbar: return !m_tbarFormat->isHidden();
    case FilePanel: return !m_tbarFile->isHidden();
    case StatusBarPart: return !m_sbBar->isHidden();
    }
    // Reached only for a value outside the enum.
    return false;
}

void frmMDI::setPartVisible(Part part, bool visible)
{
    switch (part) {
    case MainToolbar: m_tbarMain->setVisible(visible); break;
    case FormatToolbar: m_tbarFormat->setVisible(visible); break;
    case FilePanel: m_tbarFile->setVisible(visible); break;
    case StatusBarPart: m_sbBar->setVisible(visible); break;
    }
}

void frmMDI::togglePart(Part part)
{
    setPartVisible(part, !partVisible(part));
}

int frmMDI::filePanelWidth() const
{
    return m_filePanelWidth;
}

void frmMDI::setFilePanelWidth(int twips)
{
    m_filePanelWidth = twips;
    // The stored twips value is kept as given, but the pixel width is never below 0.
    m_tbarFile->setFixedWidth(qMax(0, Twips::toPixels(twips)));
    layoutFilePanel();
}

void frmMDI::MinusBarFile()
{
    // Steps of 120 twips; the narrowest width reached this way is 1035 − 120 = 915 twips.
    if (m_filePanelWidth >= 1035)
        setFilePanelWidth(m_filePanelWidth - 120);
}

void frmMDI::PlusBarFile()
{
    // The widest width reached this way is 6075 + 120 = 6195 twips.
    if (m_filePanelWidth <= 6075)
        setFilePanelWidth(m_filePanelWidth + 120);
}

QAction *frmMDI::mainButton(const QString &key) const
{
    // Looks the action up by the key set as its object name; an unknown key gives nullptr.
    return m_tbarMain->findChild<QAction *>(key, Qt::FindDirectChildrenOnly);
}

QAction *frmMDI::formatButton(const QString &key) const
{
    return m_tbarFormat->findChild<QAction *>(key, Qt::FindDirectChildrenOnly);
}

void frmMDI::showDefaultFont()
{
    const QString name =
        Settings::file().read(Editor, QStringLiteral("FontName"), QStringLiteral("Arial"));
    // MatchFixedString compares without regard to case. A font missing from the list is still
    // shown as text in the editable box.
    const int i = m_cboFFont->findText(name, Qt::MatchFixedString);
    if (i >= 0)
        m_cboFFont->setCurrentIndex(i);
    else
        m_cboFFont->setEditText(name);
}

void frmMDI::setNoDocumentState()
{
    showDefaultFont();
    // Separators are skipped; every other main button follows its noDocument property.
    for (QAction *a : m_tbarMain->actions())
        if (!a->isSeparator())
            a->setEnabled(a->property("noDocument").toBool());
    // Disables the whole bar, the font boxes and colour boxes included, not just its actions.
    m_tbarFormat->setEnabled(false);
    // Nothing is bold or centred without a document: no button stays pressed.
    for (QAction *a : m_tbarFormat->actions()) {
        a->setEnabled(false);
        if (a->isCheckable())
            a->setChecked(false);
    }
}

void frmMDI::setDocumentState()
{
    // Every main action is enabled, separators included; the checked state of the format buttons
    // is not set here.
    for (QAction *a : m_tbarMain->actions())
        a->setEnabled(true);
    m_tbarFormat->setEnabled(true);
    for (QAction *a : m_tbarFormat->actions())
        a->setEnabled(true);
}

void frmMDI::tbarMainClick(const QString &key)
{
    if (key == QLatin1String("exit")) {
        // Close the frame (asking every document), then end the program.
        if (close())
            QCoreApplication::exit(0);
        return;
    }
    emit commandRequested(key);
}

void frmMDI::EndProgram()
{
    // Stops autosaving, then sets the flag that lets closeEvent accept at once, without asking the
    // documents or writing the settings, and hides the frame before ending the event loop with
    // code 0.
    Autosave::stop();
    m_endingAtOnce = true;
    hide();
    QCoreApplication::exit(0);
}

int frmMDI::windowStateCode() const
{
    // Minimized is checked first, so a window minimized from the maximized state gives 1.
    if (windowState() & Qt::WindowMinimized)
        return 1;
    if (windowState() & Qt::WindowMaximized)
        return 2;
    return 0;
}

void frmMDI::writeSettings()
{
    const IniFile ini = Settings::file();
    ini.write(App, QStringLiteral("WindowState"), QString::number(windowStateCode()));
    ini.write(App, QStringLiteral("ToolsMain"), boolText(partVisible(MainToolbar)));
    ini.write(App, QStringLiteral("ToolsFormat"), boolText(partVisible(FormatToolbar)));
    ini.write(App, QStringLiteral("ToolsFile"), boolText(partVisible(FilePanel)));
    ini.write(App, QStringLiteral("StatusBar"), boolText(partVisible(StatusBarPart)));
    ini.write(App, QStringLiteral("ToolsFile_Width"), QString::number(filePanelWidth()));
    // Native separators are written here and changed back by fromNativeSeparators in Load.
    ini.write(App, QStringLiteral("FileDirPath"), QDir::toNativeSeparators(m_dir1->path()));
    ini.write(App, QStringLiteral("FilePattern"), m_file1->pattern());
}

void frmMDI::closeEvent(QCloseEvent *event)
{
    // Set only by EndProgram.
    if (m_endingAtOnce) {
        event->accept();
        return;
    }
    // Every document window is asked about its changes; one that stays open stops the close.
    if (!FileCommands::CloseAll()) {
        event->ignore();
        return;
    }
    // Settings are written only after every document has closed.
    writeSettings();
    // A normal end: no copies of documents are left for recovery.
    Autosave::stop();
    event->accept();
}

void frmMDI::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Back from another program: the active document looks at its file again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        if (frmDoc *doc = FileCommands::activeDocument())
            QTimer::singleShot(0, doc, [doc] { doc->checkDiskState(); });
}

bool frmMDI::eventFilter(QObject *watched, QEvent *event)
{
    // Any resize of the panel, including one from setFixedWidth, lays the lists out again; the
    // base class still gets the event.
    if (watched == m_tbarFile && event->type() == QEvent::Resize)
        layoutFilePanel();
    return QMainWindow::eventFilter(watched, event);
}

void frmMDI::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // A frame resize changes the panel's height, so the lists are placed again.
    layoutFilePanel();
}

void frmMDI::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag is accepted only when it carries at least one local file; dragMoveEvent repeats the
    // test for every move.
    if (!Paths::localFiles(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMDI::dragMoveEvent(QDragMoveEvent *event)
{
    if (!Paths::localFiles(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMDI::dropEvent(QDropEvent *event)
{
    const QStringList files = Paths::localFiles(*event->mimeData());
    if (files.isEmpty())
        return;
    // A copy action, so the drag source is not told to remove the files.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    FileCommands::OpenDropped(files);
}

HostDocument *frmMDI::activeDocument() const
{
    return FileCommands::activeDocument();
}

QString frmMDI::panelText(Panel panel) const
{
    return m_sbBar->panelText(int(panel));
}

void frmMDI::setPanelText(Panel panel, const QString &text)
{
    m_sbBar->setPanelText(int(panel), text);
}

bool frmMDI::panelEnabled(Panel panel) const
{
    return m_sbBar->panelEnabled(int(panel));
}

void frmMDI::setPanelEnabled(Panel panel, bool enabled)
{
    m_sbBar->setPanelEnabled(int(panel), enabled);
}

void frmMDI::refreshFileLists()
{
    m_dir1->refresh();
    m_file1->refresh();
}

void frmMDI::runCommand(const QString &key, HostDocument *doc)
{
    // A document that is not a frmDoc, or none at all, reaches Commands::run as nullptr.
    Commands::run(key, dynamic_cast<frmDoc *>(doc));
}

void frmMDI::fillWindowList(QMenu *menu)
{
    // The window list is filled by Commands.
    Commands::fillWindowList(menu);
}
