#pragma once

#include "../document/DocFixture.h"
#include "platform/PlatformServices.h"
#include "platform/richtext/RichTextBox.h"

#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

// Printing tests print to PDF files and read them back.
namespace PrintTest {

// Numbered one-line paragraphs: "Odstavec 001 ..." up to `count`.
inline QString numberedParagraphs(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Odstavec %1 s textem").arg(i, 3, 10, QLatin1Char('0'));
    return lines.join(QStringLiteral("\r\n"));
}

// Numbered paragraphs in several sizes, some long enough to wrap.
inline void mixedParagraphs(RichTextBox &box)
{
    const int sizes[] = {10, 12, 9, 14, 11};
    QString words;
    for (int w = 0; w < 30; ++w)
        words += QStringLiteral(" slovo%1").arg(w);
    for (int i = 1; i <= 160; ++i) {
        const int start = box.TextLength();
        box.SetSelStart(start);
        QString line = QStringLiteral("Řádek %1").arg(i, 3, 10, QLatin1Char('0'));
        if (i % 7 == 0)
            line += words;
        box.SetSelText(line + (i < 160 ? QStringLiteral("\r\n") : QString()));
        box.Select(start, int(line.size()));
        box.SetSelFontSize(sizes[i % 5]);
    }
}

// Points the program's printer at a PDF file on A5 paper.
inline void printToPdf(const QString &path)
{
    QPrinter &printer = PlatformServices::printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A5));
}

inline int pdfPageCount(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}

// The text of a PDF file (pdftotext), or a null string when the tool is missing.
inline QString pdfText(const QString &path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return QString();
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Acts on the next modal window once it is shown (the window's own preparation may
// let events run before that).
inline void whenModal(std::function<void(QWidget *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget *w = QApplication::activeModalWidget(); w && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

} // namespace PrintTest
