#include "../print/PrintFixture.h"
#include "app/frmOptions.h"
#include "dialogs/frmImage.h"
#include "dialogs/frmInsertObject.h"
#include "dialogs/frmSymbols.h"
#include "print/frmPrintView.h"
#include "widgets/FileLists.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Words that mark a name as English (or as a bare command key) rather than Czech.
const QStringList englishWords = {
    "add",       "align",    "bold",   "bullet",    "bullets", "button",  "center",      "centre",
    "character", "chars",    "click",  "close",     "color",   "colour",  "copy",        "current",
    "cut",       "date",     "dir",    "directory", "drive",   "exit",    "file",        "files",
    "find",      "findnext", "folder", "font",      "for",     "format",  "help",        "image",
    "indent",    "insert",   "italic", "left",      "line",    "lines",   "marker",      "modified",
    "name",      "new",      "next",   "of",        "open",    "page",    "paste",       "position",
    "preview",   "previous", "print",  "printview", "redo",    "replace", "replacenext", "right",
    "ruler",     "save",     "saveas", "scale",     "select",  "size",    "symbol",      "the",
    "time",      "to",       "type",   "underline", "undo",    "zoom",    "zoomin",      "zoomout",
};

// Why a name is not a Czech name (empty: it is one). A Czech name has a word of at least
// three letters and no English word.
QString notCzech(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("empty");
    static const QRegularExpression wordRe(QStringLiteral("\\p{L}+"));
    bool hasWord = false;
    for (const QRegularExpressionMatch &m : wordRe.globalMatch(name)) {
        const QString w = m.captured().toLower();
        if (englishWords.contains(w))
            return QStringLiteral("English word \"%1\"").arg(w);
        hasWord = hasWord || w.size() >= 3;
    }
    return hasWord ? QString() : QStringLiteral("no word");
}

// The name a screen reader gets for the widget: the label that names it, where one
// does (on Linux a combo box's own name is its value), else its accessible name.
QString accessibleName(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    if (!iface)
        return QString();
    const auto labels = iface->relations(QAccessible::Label);
    if (!labels.isEmpty())
        return labels.first().first->text(QAccessible::Name);
    return iface->text(QAccessible::Name);
}

QString describe(const QWidget *w)
{
    QString path = w->objectName();
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            path = p->objectName() + u'/' + path;
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        path += QStringLiteral(" \"") + b->text() + u'"';
    return path + QStringLiteral(" (") + QString::fromLatin1(w->metaObject()->className()) + u')';
}

// The buttons of a toolbar (each shows only its picture).
QList<QWidget *> toolbarButtons(const QToolBar *bar)
{
    QList<QWidget *> out;
    for (QAction *a : bar->actions())
        if (!a->isSeparator())
            if (auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
                out << b;
    return out;
}

// Every button under a window that shows no text of its own: tool buttons drawn as
// pictures (the overflow arrows of toolbars and menu bars too) and push buttons without a
// caption (a colour button shows only its colour).
QList<QWidget *> buttonsWithoutText(const QWidget *root)
{
    QList<QWidget *> out;
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>()) {
        const auto *tool = qobject_cast<QToolButton *>(b);
        if (b->text().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
            out << b;
    }
    return out;
}

} // namespace

class tst_Accessibility : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

    // Every control of the list has a Czech accessible name; icon-only ones (withTips)
    // also a Czech tool tip. Reports every failure at once.
    static void checkAll(const QList<QWidget *> &controls, bool withTips, int expectedAtLeast)
    {
        QStringList failures;
        for (QWidget *w : controls) {
            const QString name = accessibleName(w);
            if (const QString why = notCzech(name); !why.isEmpty())
                failures << describe(w) + QStringLiteral(": name \"") + name +
                                QStringLiteral("\", ") + why;
            if (!withTips)
                continue;
            if (const QString why = notCzech(w->toolTip()); !why.isEmpty())
                failures << describe(w) + QStringLiteral(": tool tip \"") + w->toolTip() +
                                QStringLiteral("\", ") + why;
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QVERIFY2(controls.size() >= expectedAtLeast,
                 qPrintable(QStringLiteral("only %1 controls found").arg(controls.size())));
    }

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        QVERIFY(tmp.isValid());
        PrintTest::printToPdf(tmp.filePath(QStringLiteral("unused.pdf")));
    }

    // The check itself: what it lets through and what it stops.
    void czechNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("czech");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("spaces") << QStringLiteral("  ") << false;
        QTest::newRow("a key") << QStringLiteral("saveas") << false;
        QTest::newRow("English") << QStringLiteral("Click for select characters") << false;
        QTest::newRow("a lone character") << QStringLiteral("!") << false;
        QTest::newRow("Czech") << QStringLiteral("Uložit jako") << true;
        QTest::newRow("Czech without accents") << QStringLiteral("Tisk") << true;
        QTest::newRow("a symbol cell") << QStringLiteral("Znak ! (kód 33)") << true;
    }
    void czechNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, czech);
        QCOMPARE(notCzech(name).isEmpty(), czech);
    }

    void frameAndDocumentWindow()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        QVERIFY(doc);
        frmMDI *f = fx.frame.get();

        QList<QWidget *> iconOnly = toolbarButtons(f->tbarMain());
        QCOMPARE(iconOnly.size(), 17);
        iconOnly << toolbarButtons(f->tbarFormat());
        iconOnly << f->picFColor() << f->picOldColor();
        iconOnly << f->sbBar()->panel(1); // the logo
        for (const char *marker : {"imgLInd", "imgHInd", "imgRInd"}) {
            auto *w = doc->picRuler()->findChild<QWidget *>(QLatin1String(marker));
            QVERIFY2(w, marker);
            iconOnly << w;
        }
        checkAll(iconOnly, true, 17 + 9 + 2 + 1 + 3);
        // Any other button that shows no text, anywhere in the frame or the document.
        checkAll(buttonsWithoutText(f), true, 17 + 9);

        // The toolbar buttons are named without their shortcuts.
        QCOMPARE(accessibleName(f->tbarMain()->widgetForAction(f->mainButton("saveas"))),
                 QStringLiteral("Uložit jako"));

        // Boxes, lists and the status panels, which show text, are named too.
        QList<QWidget *> named{f->cboFFont(), f->cboFSize(), f->Drive1(), f->Dir1(), f->File1()};
        for (int i = 1; i <= StatusBar::PanelCount; ++i)
            named << f->sbBar()->panel(i);
        checkAll(named, false, 12);
    }

    void dialogsWithIconOnlyControls()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        QVERIFY(doc);

        {
            frmSymbols dlg(fx.frame.get());
            QList<QWidget *> cells;
            for (QPushButton *b : dlg.findChildren<QPushButton *>(QStringLiteral("optZnak")))
                cells << b;
            checkAll(cells, true, 224);
            checkAll({dlg.findChild<QWidget *>(QStringLiteral("lblView"))}, false, 1);
        }
        {
            frmPrintView view(fx.frame.get(), doc->rtbText());
            const auto *bar = view.findChild<QToolBar *>(QStringLiteral("tbarPrint"));
            QVERIFY(bar);
            checkAll(toolbarButtons(bar), true, 6);
            checkAll(buttonsWithoutText(&view), true, 6);
            checkAll({view.cboScale, view.cboPageNo}, false, 2);
        }
        {
            frmOptions dlg(fx.frame.get());
            checkAll({dlg.findChild<QWidget *>(QStringLiteral("cmdDfcolor")),
                      dlg.findChild<QWidget *>(QStringLiteral("cmdDdocbg"))},
                     true, 2);
            checkAll(buttonsWithoutText(&dlg), true, 2);
            checkAll({dlg.findChild<QWidget *>(QStringLiteral("cboDfname")),
                      dlg.findChild<QWidget *>(QStringLiteral("cboDfsize")),
                      dlg.findChild<QWidget *>(QStringLiteral("cboSuffix"))},
                     false, 3);
        }
        {
            frmImage dlg(fx.frame.get());
            checkAll({dlg.Drive1, dlg.Dir1, dlg.File1, dlg.cboType}, false, 4);
            checkAll(buttonsWithoutText(&dlg), true, 0);
        }
        {
            frmInsertObject dlg(fx.frame.get());
            checkAll({dlg.lstKinds, dlg.txtWidth, dlg.txtHeight, dlg.txtFile}, false, 4);
            checkAll(buttonsWithoutText(&dlg), true, 0);
        }
    }
};

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
