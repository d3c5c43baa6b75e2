/*
 * Keeps one help window: the window is made on the first call for help and reused after that, and
 * a guarded pointer tracks it until it is destroyed. showHelp loads the file only when the browser
 * shows some other file, then brings the window forward. load points the browser at the file and
 * rebuilds the contents tree from the document's headings. Each tree item holds a character
 * position that showHeading scrolls to. The browser opens no links by itself, so every link goes
 * through followLink, and the search box and button both call findNext.
 */
#include "app/frmHelp.h"

#include "app/HelpText.h"
#include "platform/PlatformServices.h"
#include "platform/Shell.h"
#include "platform/Twips.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// QPointer turns null when the window is destroyed, for example by WA_DeleteOnClose after the user
// closes it, so instance() then gives nullptr.
QPointer<frmHelp> theHelp;
// The role of a contents item that holds the heading's character position in the browser's
// document.
constexpr int PositionRole = Qt::UserRole;
} // namespace

frmHelp *frmHelp::showHelp(const QString &file, QWidget *owner)
{
    frmHelp *help = theHelp;
    // Only a window made by this call is deleted when loading fails; an open window keeps the help
    // it already shows.
    const bool made = !help;
    if (made) {
        help = new frmHelp(owner);
        help->setAttribute(Qt::WA_DeleteOnClose);
        help->placeOver(owner);
    }
    // When the same absolute file is already shown, nothing is reloaded, so the scroll position
    // and the search selection stay. The && means load runs only when the file differs.
    if (help->m_browser->source() != QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()) &&
        !help->load(file)) {
        if (made)
            delete help;
        return nullptr;
    }
    help->show();
    // Clears only the minimized bit, so a maximized window comes back maximized.
    help->setWindowState(help->windowState() & ~Qt::WindowMinimized);
    help->raise();
    help->activateWindow();
    return help;
}

frmHelp *frmHelp::instance()
{
    return theHelp;
}

frmHelp::frmHelp(QWidget *owner) : QWidget(owner, Qt::Window)
{
    theHelp = this;
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Nápověda - Pelvano Text"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    // 12000 × 8400 twips; the splitter below shares the width as 3600 + 8400 twips.
    resize(Twips::toPixels(12000), Twips::toPixels(8400));

    auto *left = new QWidget(this);
    auto *column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    auto *searchLabel = new QLabel(QStringLiteral("&Hledat v nápovědě:"), left);
    m_search = new QLineEdit(left);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_search->setAccessibleName(QStringLiteral("Hledat v nápovědě"));
    m_search->setClearButtonEnabled(true);
    searchLabel->setBuddy(m_search);
    m_searchButton = new QPushButton(QStringLiteral("Najít &další"), left);
    m_searchButton->setObjectName(QStringLiteral("cbSearch"));
    m_searchButton->setToolTip(QStringLiteral("Najde další výskyt textu v nápovědě (Enter)"));
    m_searchResult = new QLabel(left);
    m_searchResult->setObjectName(QStringLiteral("lblSearch"));
    auto *row = new QHBoxLayout;
    row->addWidget(m_search, 1);
    row->addWidget(m_searchButton);
    auto *contentsLabel = new QLabel(QStringLiteral("&Obsah:"), left);
    m_contents = new QTreeWidget(left);
    m_contents->setObjectName(QStringLiteral("tvContents"));
    m_contents->setAccessibleName(QStringLiteral("Obsah nápovědy"));
    m_contents->setHeaderHidden(true);
    m_contents->setRootIsDecorated(true);
    contentsLabel->setBuddy(m_contents);
    column->addWidget(searchLabel);
    column->addLayout(row);
    column->addWidget(m_searchResult);
    column->addWidget(contentsLabel);
    column->addWidget(m_contents, 1);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("txtHelp"));
    m_browser->setAccessibleName(QStringLiteral("Text nápovědy"));
    // The help's own links stay here; web and mail addresses go to the desktop's programs.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &frmHelp::followLink);

    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(m_browser);
    split->setStretchFactor(1, 1);
    split->setSizes({Twips::toPixels(3600), Twips::toPixels(8400)});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(split);

    connect(m_search, &QLineEdit::returnPressed, this, &frmHelp::findNext);
    connect(m_searchButton, &QPushButton::clicked, this, &frmHelp::findNext);
    // An old "not found" message disappears as soon as the search text is edited.
    connect(m_search, &QLineEdit::textChanged, m_searchResult, &QLabel::clear);
    // Both activation (Enter, double click) and a single click scroll to the heading.
    connect(m_contents, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { showHeading(item->data(0, PositionRole).toInt()); });
    connect(m_contents, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { showHeading(item->data(0, PositionRole).toInt()); });
}

frmHelp::~frmHelp()
{
    // Clears the pointer only when it still names this window, so a newer window's entry is never
    // lost.
    if (theHelp == this)
        theHelp = nullptr;
}

bool frmHelp::load(const QString &file)
{
    QFile f(file);
    // The file is opened only to check that it can be read; on failure the browser keeps its
    // current text and nothing else changes.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    f.close();
    // As a source, so that the help's links to its own parts work.
    m_browser->setSearchPaths({QFileInfo(file).absolutePath()});
    m_browser->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()),
                         QTextDocument::HtmlResource);
    // Must follow setSource: the positions stored in the tree refer to the newly loaded document.
    fillContents();
    return true;
}

void frmHelp::placeOver(const QWidget *owner)
{
    // Without an owner the primary screen is used; when there is no screen at all, size and
    // position stay as they are.
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Over the middle of the frame, whole on the screen.
    const QRect area = screen->availableGeometry();
    // The size is cut to the free area first, e.g. 900×640 on an 800×600 area becomes 800×600.
    QRect r(QPoint(), size().boundedTo(area.size()));
    r.moveCenter(owner && owner->isVisible() ? owner->frameGeometry().center() : area.center());
    // Clamps the left edge into the area: area x 0, width 1920, window width 900 centred at x 1800
    // gives left 1350, cut to min(1350, 1020) = 1020.
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.x() + area.width() - r.width())));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.y() + area.height() - r.height())));
    // A window's position is that of its frame, so the title bar stays on the screen.
    resize(r.size());
    move(r.topLeft());
}

void frmHelp::followLink(const QUrl &link)
{
    // Relative links are resolved against the shown file, so "#part" becomes the current file with
    // that fragment.
    const QUrl target = m_browser->source().resolved(link);
    if (!target.isLocalFile()) {
        PlatformServices::shell().open(target.toString());
        return;
    }
    // Another file is loaded with setSource, whose fragment scrolls there. A link into the same
    // file only scrolls to its anchor, and one without a fragment does nothing.
    if (target.adjusted(QUrl::RemoveFragment) != m_browser->source().adjusted(QUrl::RemoveFragment))
        m_browser->setSource(target);
    else if (target.hasFragment())
        m_browser->scrollToAnchor(target.fragment());
}

void frmHelp::fillContents()
{
    m_contents->clear();
    QTreeWidgetItem *section = nullptr;
    for (const HelpText::Heading &h : HelpText::headings(*m_browser->document())) {
        QTreeWidgetItem *item = nullptr;
        // A level-3 heading goes under the last section. Any other level, or a level-3 heading
        // before any section, becomes a top-level item and the new section.
        if (h.level == 3 && section)
            item = new QTreeWidgetItem(section);
        else
            item = section = new QTreeWidgetItem(m_contents);
        item->setText(0, h.title);
        item->setData(0, PositionRole, h.position);
    }
    m_contents->expandAll();
}

void frmHelp::showHeading(int position)
{
    QTextDocument *doc = m_browser->document();
    const QTextBlock block = doc->findBlock(position);
    // A position past the end of the document gives an invalid block, and then nothing moves.
    if (!block.isValid())
        return;
    QTextCursor c(block);
    m_browser->setTextCursor(c);
    const QRectF r = doc->documentLayout()->blockBoundingRect(block);
    // Scroll bar values are document y coordinates. The scroll bar clamps the value to its range,
    // so a heading near the end may stay below the top.
    m_browser->verticalScrollBar()->setValue(int(r.top()));
}

bool frmHelp::findNext()
{
    const QString text = m_search->text();
    // Text that is only whitespace is not searched, but other text is searched untrimmed, leading
    // spaces included.
    if (text.trimmed().isEmpty()) {
        m_searchResult->clear();
        return false;
    }
    const QTextCursor found =
        HelpText::find(*m_browser->document(), text, m_browser->textCursor().selectionEnd());
    if (found.isNull()) {
        m_searchResult->setText(QStringLiteral("Text nebyl nalezen."));
        return false;
    }
    m_searchResult->clear();
    m_browser->setTextCursor(found);
    m_browser->ensureCursorVisible();
    return true;
}
