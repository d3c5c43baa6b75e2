#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <QTest>

// The program's pictures are compiled into the resource under ":/"; the toolbars, the ruler,
// the status bar, the splash and the about box load them by these names.
class TstImages : public QObject
{
    Q_OBJECT

private slots:
    void loadsFromResource_data();
    void loadsFromResource();

private:
    static QStringList s_warnings;
    static void collect(QtMsgType type, const QMessageLogContext &, const QString &text);
};

QStringList TstImages::s_warnings;

void TstImages::collect(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        s_warnings << text;
}

void TstImages::loadsFromResource_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("viewBox");

    const QSize icon(16, 16);
    const QStringList mainKeys{"new",   "open",     "save",    "saveas",      "print", "printview",
                               "find",  "findnext", "replace", "replacenext", "cut",   "copy",
                               "paste", "undo",     "redo",    "help",        "exit"};
    for (const QString &key : mainKeys)
        QTest::newRow(qPrintable("main/" + key)) << ":/icons/main/" + key + ".svg" << icon;

    const QStringList formatKeys{"fontcolor", "bold",  "italic",  "underline", "left",
                                 "center",    "right", "bullets", "image",     "fontdialog"};
    for (const QString &key : formatKeys)
        QTest::newRow(qPrintable("format/" + key)) << ":/icons/format/" + key + ".svg" << icon;

    for (const char *marker : {"lind", "hind", "rind"})
        QTest::newRow(marker) << QString(":/icons/ruler/%1.svg").arg(marker) << QSize(9, 8);

    QTest::newRow("app") << ":/icons/app.svg" << icon;
    QTest::newRow("program") << ":/images/program.svg" << QSize(48, 48);
    QTest::newRow("banner") << ":/images/banner.svg" << QSize(73, 16);
    QTest::newRow("logo") << ":/images/logo.svg" << icon;
    QTest::newRow("hand") << ":/images/hand.svg" << QSize(32, 32);
}

// Each picture exists under its name, parses without complaints from the SVG renderer (which
// reads only the Tiny profile and warns about anything else), has the agreed view box, and
// draws something without covering its whole square.
void TstImages::loadsFromResource()
{
    QFETCH(QString, path);
    QFETCH(QSize, viewBox);

    s_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    QSvgRenderer renderer(path);
    QImage image(viewBox, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    qInstallMessageHandler(previous);

    QVERIFY2(renderer.isValid(), qPrintable(path));
    QVERIFY2(s_warnings.isEmpty(), qPrintable(s_warnings.join('\n')));
    QCOMPARE(renderer.viewBoxF().size().toSize(), viewBox);

    int opaque = 0;
    int clear = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            opaque += alpha > 128 ? 1 : 0;
            clear += alpha == 0 ? 1 : 0;
        }
    }
    QVERIFY2(opaque > 0, "nothing drawn");
    QVERIFY2(clear > 0, "no transparent pixel left");
}

QTEST_MAIN(TstImages)
#include "tst_images.moc"
