/*
 * Checks that each window of the program shows every label and text button whole. For each window
 * named in the data table, everyTextShowsWhole builds it with its owner, shows it and lets events
 * run. clippedTexts then walks the window's visible widgets of its own. For each label or button,
 * labelPlace or buttonPlace fills a TextPlace: the room the text gets, the size the font needs,
 * and how far the letters' ink sits inside or past that size. A text fails if it needs more width
 * than it has, if its ink leaves its room, if an ancestor cuts it off, or if a later visible
 * sibling covers it. All failures of a window are reported together.
 */
#include "../document/DocFixture.h"
#include "app/Application.h"
#include "app/frmAbout.h"
#include "app/frmOptions.h"
#include "app/frmRecovery.h"
#include "app/frmSplash.h"
#include "dialogs/frmImage.h"
#include "dialogs/frmInsertObject.h"
#include "dialogs/frmSymbols.h"
#include "print/frmPageSetup.h"
#include "print/frmPrintView.h"
#include "rtf2html/command/frmConvert.h"
#include "search/WrapCheckBox.h"
#include "search/frmFind.h"
#include "search/frmReplace.h"
#include "widgets/FileLists.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// The text as shown: a label shows its access key only with a buddy; buttons always.
QString shownText(const QString &text, bool mnemonic)
{
    // Without an access key the text is measured as written.
    if (!mnemonic)
        return text;
    // Each '&' that has a character after it is dropped and that character kept: "A&&B" becomes
    // "A&B", "Ulo&žit" becomes "Uložit". A trailing lone '&' stays.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        out += text.at(i);
    }
    return out;
}

// Object names from the widget up to its own window, with the class name for unnamed ones. The
// walk stops at the window, so a dialog's controls are not prefixed with the frame's path.
QString describe(const QWidget *w)
{
    QStringList path;
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        path.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                               : p->objectName());
        if (p->isWindow())
            break;
    }
    return path.join(u'/');
}

// Where a widget's text goes and how much room it needs there.
struct TextPlace
{
    QRect area;   // the room the widget gives its text, in its own coordinates
    QSize needed; // what the font needs for the whole text
    int flags = 0;
    // The rows of the font's line height that the text's letters leave empty, above
    // and below: accents and descenders are measured, not the font's largest ones.
    int emptyAbove = 0;
    int emptyBelow = 0;
    // On one line the letters may also reach past the advance (negative letter spacing,
    // overhanging glyphs): by so many pixels before it and after it.
    int beforeAdvance = 0;
    int afterAdvance = 0;
    bool hasInk = true;

    // The tight rectangle is relative to the baseline, so its top is negative above it. With
    // ascent 12 and ink top -9, 3 rows are empty above. With descent 3 and ink bottom 0, 2 rows
    // are empty below. Text without ink, such as spaces, sets hasInk false and keeps every margin
    // at 0.
    void measureInk(const QFontMetrics &fm, const QString &text)
    {
        const QRect ink = fm.tightBoundingRect(text);
        hasInk = !ink.isEmpty();
        if (!hasInk)
            return;
        emptyAbove = std::max(0, fm.ascent() + ink.top());
        emptyBelow = std::max(0, fm.descent() - ink.bottom() - 1);
        // The overhang is taken only for one unwrapped line. For several lines the single tight
        // rectangle spans all of them, so its sides are not those of one advance.
        if (!(flags & Qt::TextWordWrap) && !text.contains(u'\n')) {
            // A pixel's worth is the rounding of the glyphs' edges.
            beforeAdvance = std::max(0, -ink.left() - 1);
            afterAdvance = std::max(0, ink.right() - fm.horizontalAdvance(text));
        }
    }
    // Where the letters go.
    QRect inkRect(Qt::LayoutDirection direction) const
    {
        // The needed size is aligned inside the area by the flags and the direction. It is then
        // narrowed by the empty rows and widened by the overhang, so only the inked part must fit.
        return QStyle::alignedRect(direction, Qt::Alignment(flags), needed, area)
            .adjusted(-beforeAdvance, emptyAbove, afterAdvance, -emptyBelow);
    }
};

// Rich text is reduced to its plain text through QTextDocument, so tags are not measured.
// Ampersands are removed only when the label has a buddy.
TextPlace labelPlace(const QLabel *label)
{
    QString text = label->text();
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument doc;
        doc.setHtml(text);
        text = doc.toPlainText();
    }
    text = shownText(text, label->buddy() != nullptr);
    const QFontMetrics fm(label->font());
    // The margin is taken off every side of the contents rectangle.
    QRect area = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                -label->margin());
    int indent = label->indent();
    // A negative indent on a framed label counts as half an 'x'. An indent is applied only on the
    // aligned side: centred text gets none.
    if (indent < 0 && label->frameWidth() > 0)
        indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0) {
        const Qt::Alignment a = label->alignment();
        if (a & Qt::AlignLeft)
            area.setLeft(area.left() + indent);
        else if (a & Qt::AlignRight)
            area.setRight(area.right() - indent);
    }
    TextPlace place;
    place.area = area;
    place.flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    // Wrapped text is laid out at the area's width in a rectangle tall enough never to limit it.
    // Unwrapped text keeps its own line breaks.
    place.needed =
        label->wordWrap()
            ? fm.boundingRect(QRect(0, 0, area.width(), 100000), place.flags, text).size()
            : fm.size(0, text);
    place.measureInk(fm, text);
    return place;
}

// Access keys are always stripped here. The style option carries the button's text, icon and icon
// size, so the style's sub-element rectangles match what it paints.
TextPlace buttonPlace(const QAbstractButton *button)
{
    const QString text = shownText(button->text(), true);
    const QFontMetrics fm(button->font());
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    QStyle *style = button->style();
    TextPlace place;
    place.flags = Qt::AlignLeft | Qt::AlignVCenter;
    // For example, an indicator ending at x 15 with a spacing of 4 starts the text area at x 20.
    // The caption's room reaches to the button's right edge.
    if (qobject_cast<const WrapCheckBox *>(button)) {
        // The caption wraps right of the indicator.
        const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, button);
        const int gap = style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, button);
        place.area = button->rect().adjusted(indicator.right() + 1 + gap, 0, 0, 0);
        place.flags |= Qt::TextWordWrap;
        place.needed =
            fm.boundingRect(QRect(0, 0, place.area.width(), 100000), place.flags, text).size();
        place.measureInk(fm, text);
        return place;
    }
    // A SpringButton is measured against push-button contents, even though it is a QCheckBox.
    const bool check = qobject_cast<const QCheckBox *>(button) &&
                       !button->inherits("SpringButton"); // drawn as a push button
    const bool radio = qobject_cast<const QRadioButton *>(button);
    const QStyle::SubElement contents = radio   ? QStyle::SE_RadioButtonContents
                                        : check ? QStyle::SE_CheckBoxContents
                                                : QStyle::SE_PushButtonContents;
    place.area = style->subElementRect(contents, &opt, button);
    place.needed = fm.size(Qt::TextShowMnemonic, text);
    // An icon adds its width plus 4 pixels before the text.
    if (!opt.icon.isNull())
        place.needed.rwidth() += opt.iconSize.width() + 4;
    // Push buttons centre their caption. Check boxes and option buttons keep it left and
    // vertically centred.
    if (!check && !radio)
        place.flags = Qt::AlignCenter;
    place.measureInk(fm, text);
    return place;
}

// Every text of the window that shows less than all of it, with the reason.
QStringList clippedTexts(QWidget *window)
{
    QStringList out;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // Hidden widgets and widgets of other windows, such as dialogs owned by this one, are
        // skipped.
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        TextPlace place;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->text().isEmpty())
                continue;
            text = label->text();
            place = labelPlace(label);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // Tool buttons and buttons without text are not measured here.
            if (button->text().isEmpty() || qobject_cast<QToolButton *>(w))
                continue;
            text = button->text();
            place = buttonPlace(button);
        } else {
            continue;
        }
        const QString what = describe(w) + QStringLiteral(" \"") + text + QStringLiteral("\": ");
        if (!place.hasInk)
            continue; // a soft hyphen or a space shows nothing to cut
        const QRect ink = place.inkRect(w->layoutDirection());
        // Text wider than its area fails even when alignment would keep the ink inside. For
        // example, an area 80 wide with 95 needed gives "needs 95x…, has 80x…". The second number
        // is the ink's height.
        if (place.needed.width() > place.area.width() || !place.area.contains(ink)) {
            out << what + QStringLiteral("needs %1x%2, has %3x%4")
                              .arg(place.needed.width())
                              .arg(ink.height())
                              .arg(place.area.width())
                              .arg(place.area.height());
            continue;
        }
        // No parent may cut the letters off and no control stacked above may cover them.
        // The ruler's scale runs on past a narrow window's edge: only its height counts.
        // A framed label's box is part of what it shows.
        auto *framed = qobject_cast<QLabel *>(w);
        // A framed label is checked with its whole rectangle, so the frame must fit too. Otherwise
        // only the ink is checked.
        QRect shown = framed && framed->frameShape() != QFrame::NoFrame ? w->rect() : ink;
        const QWidget *child = w;
        bool runsOn = false;
        // shown is moved into each parent's coordinates on the way up. The walk ends once child is
        // the window itself, so the window's own parent is never checked.
        for (QWidget *parent = w->parentWidget(); parent && child != window;
             parent = parent->parentWidget()) {
            shown.translate(child->pos());
            // Once picRuler is passed, every higher ancestor also ignores width. Height is still
            // checked.
            runsOn = runsOn || parent->objectName() == QLatin1String("picRuler");
            QRect room = parent->rect();
            if (runsOn)
                room.setWidth(INT_MAX / 2);
            if (!room.contains(shown))
                out << what + QStringLiteral("cut off by %1").arg(describe(parent));
            const QObjectList siblings = parent->children();
            // Only siblings after the child in the parent's list are looked at, since Qt stacks
            // later children above earlier ones.
            for (qsizetype i = siblings.indexOf(child) + 1; i < siblings.size(); ++i) {
                auto *above = qobject_cast<QWidget *>(siblings.at(i));
                if (!above || above->isWindow() || !above->isVisibleTo(window) ||
                    !above->geometry().intersects(shown))
                    continue;
                // A control laid exactly over its like shows the same text.
                auto *twin = qobject_cast<QAbstractButton *>(above);
                // The twin rule holds only at the widget's own level, not for its ancestors'
                // siblings.
                if (child == w && twin && twin->geometry() == w->geometry() && twin->text() == text)
                    continue;
                // A picture without a background (a ruler's marker) lets the text show
                // around it.
                auto *picture = qobject_cast<QLabel *>(above);
                // A label with no text and no filled background does not count as covering.
                if (picture && picture->text().isEmpty() && !picture->autoFillBackground())
                    continue;
                out << what + QStringLiteral("covered by %1").arg(describe(above));
            }
            child = parent;
        }
    }
    return out;
}

} // namespace

class tst_Clipping : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

    // A picture file of 900 138 bytes: the size label's longest usual text.
    QString bigPicture()
    {
        // A 300×300 BMP is saved and then padded to exactly 900138 bytes. Any failure returns an
        // empty path, which the caller rejects.
        const QString path = tmp.filePath(QStringLiteral("obrazek.bmp"));
        QImage image(300, 300, QImage::Format_RGB888);
        image.fill(Qt::darkGreen);
        if (!image.save(path, "BMP"))
            return QString();
        QFile f(path);
        if (!f.open(QIODevice::Append) || !f.resize(900138))
            return QString();
        return path;
    }

    // Processing events lets layouts and pending resizes finish before anything is measured.
    static void showAndSettle(QWidget *w)
    {
        w->show();
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        Application::prepare(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        QVERIFY(tmp.isValid());
    }

    // Opens each window of the program as the user sees it and looks at every label,
    // button, check box and option button: each must show its whole text.
    void everyTextShowsWhole_data()
    {
        QTest::addColumn<QString>("window");
        // Each row name selects a branch in everyTextShowsWhole. The names must match its
        // comparisons exactly.
        for (const char *name : {"frame", "document", "options documents", "options other", "about",
                                 "find", "replace", "convert", "page setup", "preview", "symbols",
                                 "insert image", "insert image with a picture", "insert object",
                                 "insert object from a file", "splash", "recovery"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyTextShowsWhole()
    {
        QFETCH(QString, window);
        DocFixture fx;
        QWidget *frame = fx.frame.get();
        // owned deletes the dialog at the end of the row. The frame stays with the fixture.
        std::unique_ptr<QWidget> owned;
        QWidget *shown = nullptr;
        if (window == QLatin1String("frame")) {
            shown = frame;
        } else if (window == QLatin1String("document")) {
            FileCommands::NewDocument();
            shown = frame;
        } else if (window.startsWith(QLatin1String("options"))) {
            auto *options = new frmOptions(fx.frame.get());
            owned.reset(options);
            // The "other" row measures the dialog after obOpt_Click(1). The "documents" row
            // measures it as it opens.
            if (window.endsWith(QLatin1String("other")))
                options->obOpt_Click(1);
        } else if (window == QLatin1String("about")) {
            owned = std::make_unique<frmAbout>(frame);
        } else if (window == QLatin1String("find")) {
            owned = std::make_unique<frmFind>(frame);
        } else if (window == QLatin1String("replace")) {
            owned = std::make_unique<frmReplace>(frame);
        } else if (window == QLatin1String("convert")) {
            owned = std::make_unique<frmConvert>(frame);
        } else if (window == QLatin1String("page setup")) {
            owned = std::make_unique<frmPageSetup>(frame);
        } else if (window == QLatin1String("preview")) {
            frmDoc *doc = FileCommands::NewDocument();
            doc->rtbText()->SetText(QStringLiteral("Náhled"));
            owned = std::make_unique<frmPrintView>(frame, doc->rtbText());
        } else if (window == QLatin1String("symbols")) {
            FileCommands::NewDocument();
            owned = std::make_unique<frmSymbols>(frame);
        } else if (window.startsWith(QLatin1String("insert image"))) {
            auto *image = new frmImage(frame);
            owned.reset(image);
            if (window.endsWith(QLatin1String("picture"))) {
                // The dialog is shown and settled before a row is selected, so the file list is
                // filled. The size label must then hold the long 900 138 figure before the texts
                // are measured.
                const QString picture = bigPicture();
                QVERIFY(!picture.isEmpty());
                image->Dir1->setPath(tmp.path());
                image->File1->setPath(tmp.path());
                showAndSettle(image);
                image->File1->setCurrentRow(0);
                QVERIFY(image->lblSize->text().contains(QStringLiteral("900")));
            }
        } else if (window.startsWith(QLatin1String("insert object"))) {
            auto *object = new frmInsertObject(frame);
            owned.reset(object);
            if (window.endsWith(QLatin1String("file"))) {
                // Choosing the file source with the icon option checked shows that variant's
                // controls.
                object->optFromFile->click();
                object->chbIcon->setChecked(true);
            }
        } else if (window == QLatin1String("splash")) {
            owned = std::make_unique<frmSplash>();
        } else if (window == QLatin1String("recovery")) {
            RecoveredCopy copy;
            copy.caption = QStringLiteral("Dokument 1");
            // A long path with accented letters gives the dialog's labels a wide text to fit.
            copy.path = QStringLiteral("/home/uživatel/Dopisy/Žádost o prodloužení.rtf");
            copy.time = QDateTime(QDate(2026, 12, 13), QTime(9, 41));
            owned = std::make_unique<frmRecovery>(QList<RecoveredCopy>{copy}, frame);
        }
        if (owned)
            shown = owned.get();
        QVERIFY(shown);
        // The picture case was shown already; showing it again only settles it once more.
        showAndSettle(shown);
        const QStringList clipped = clippedTexts(shown);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
    }
};

QTEST_MAIN(tst_Clipping)
#include "tst_clipping.moc"
