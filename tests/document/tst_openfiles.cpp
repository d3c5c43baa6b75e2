// Files that come from outside the open dialog: the command line, a later start of the
// program and drops on the frame or a document window.
#include "DocFixture.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList captions()
{
    QStringList out;
    for (frmDoc *d : FileCommands::documents())
        out << d->caption();
    return out;
}

// A drop as the window system delivers it: enter, move, drop, on the widget's centre.
bool drop(QWidget *target, QMimeData *data)
{
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

QMimeData *filesData(const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    return data;
}

} // namespace

class tst_OpenFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString path(const QString &name) const { return QDir::toNativeSeparators(tmp.filePath(name)); }

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        writeAll(path("a.rtf"), "{\\rtf1\\ansi\\ansicpg1250 {\\b tu\\'e8n\\'e9}\\par}");
        writeAll(path("b.txt"), "{\\rtf1 not read as RTF by its name}");
        writeAll(path("empty.txt"), "");
    }

    // Each file in a window of its own, read by its content; a missing one is reported
    // in Czech, leaves no window behind, and the rest still open.
    void eachFileInItsOwnWindow()
    {
        DocFixture fx;
        for (const char *name : {"a.rtf", "missing.rtf", "b.txt"})
            FileCommands::OpenFile(path(QString::fromLatin1(name)));
        DocFixture::settle();
        QCOMPARE(captions(), QStringList({path("a.rtf"), path("b.txt")}));
        QCOMPARE(fx.services.prompts.calls.size(), 1);
        QCOMPARE(
            fx.services.prompts.lastText(),
            QStringLiteral("Soubor %1 nelze otevřít: soubor neexistuje.").arg(path("missing.rtf")));
        const QList<frmDoc *> docs = FileCommands::documents();
        QCOMPARE(docs[0]->rtbText()->Text(), QStringLiteral("tučné"));
        QVERIFY(docs[0]->rtbText()->document()->toHtml().contains(QLatin1String("font-weight")));
        // Content decides, not the name: RTF-looking text in a .txt file is RTF.
        QCOMPARE(docs[1]->rtbText()->Text(), QStringLiteral("not read as RTF by its name"));
        QVERIFY(fx.active() == docs[1]);
    }

    // A blank new window is taken; an empty file keeps its window, where Open would
    // put the next file into it.
    void onlyABlankWindowIsReused()
    {
        DocFixture fx;
        FileCommands::NewDocument();
        FileCommands::OpenFile(path("empty.txt"));
        FileCommands::OpenFile(path("a.rtf"));
        QCOMPARE(captions(), QStringList({path("empty.txt"), path("a.rtf")}));
        QCOMPARE(Main().DocumentCount, 2);
    }

    void aFolderIsReported()
    {
        DocFixture fx;
        QVERIFY(!FileCommands::OpenFile(tmp.path()));
        QCOMPARE(fx.services.prompts.lastText(),
                 QStringLiteral("Soubor %1 nelze otevřít: je to složka.")
                     .arg(QDir::toNativeSeparators(tmp.path())));
        QVERIFY(FileCommands::documents().isEmpty());
    }

    // Files dropped on a document's text open in windows of their own and leave the
    // text alone; text dropped there is still inserted.
    void dropsOnTheText_data()
    {
        QTest::addColumn<bool>("files");
        QTest::newRow("files") << true;
        QTest::newRow("text from another program") << false;
    }

    void dropsOnTheText()
    {
        QFETCH(bool, files);
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        DocFixture::type(doc, QStringLiteral("abc"));
        doc->rtbText()->SetSelStart(3);
        std::unique_ptr<QMimeData> data;
        if (files) {
            data.reset(filesData({path("a.rtf"), path("b.txt")}));
        } else {
            data = std::make_unique<QMimeData>();
            data->setText(QStringLiteral("xyz"));
            // A link is text, not a file to open.
            data->setUrls({QUrl(QStringLiteral("https://www.pelvano.example/"))});
        }
        QWidget *viewport = doc->rtbText()->viewport();
        QVERIFY(drop(viewport, data.get()));
        DocFixture::settle();
        if (files) {
            QCOMPARE(doc->rtbText()->Text(), QStringLiteral("abc"));
            QCOMPARE(captions(),
                     QStringList({QStringLiteral("Dokument 1"), path("a.rtf"), path("b.txt")}));
        } else {
            QVERIFY(doc->rtbText()->Text().contains(QLatin1String("xyz")));
            QCOMPARE(captions(), QStringList({QStringLiteral("Dokument 1")}));
        }
    }

    void dropOnTheFrame()
    {
        DocFixture fx;
        // The window system hands a drop to the first widget up from the pointer that
        // takes drops: from the document area, that is the frame.
        for (QWidget *w = fx.frame->mdiArea()->viewport(); w != fx.frame.get();
             w = w->parentWidget())
            QVERIFY2(!w->acceptDrops(), qPrintable(w->objectName()));
        std::unique_ptr<QMimeData> data(filesData({path("b.txt")}));
        QVERIFY(drop(fx.frame.get(), data.get()));
        DocFixture::settle();
        QCOMPARE(captions(), QStringList({path("b.txt")}));
        // Text is not for the frame.
        QMimeData text;
        text.setText(QStringLiteral("xyz"));
        QVERIFY(!drop(fx.frame.get(), &text));
    }
};

QTEST_MAIN(tst_OpenFiles)
#include "tst_openfiles.moc"
