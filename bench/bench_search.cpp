// Find next across a 10 MB document from one end to an occurrence at the other, and
// Replace all of 10,000 occurrences in a 1 MB document, each replacement a change of the
// document window (undo record, modified marker, caret report). Prints name=value lines
// (milliseconds unless the name says otherwise).
#include "ScriptedServices.h"
#include "app/frmMDI.h"
#include "document/FileCommands.h"
#include "document/frmDoc.h"
#include "host/MainState.h"
#include "platform/Settings.h"
#include "platform/richtext/RichTextBox.h"
#include "search/SearchCommands.h"
#include "search/TextSearch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void print(const char *name, double value)
{
    std::printf("%s=%.3f\n", name, value);
}

// Czech-looking filler text of about `size` characters in paragraphs, without "okno".
QString filler(int size)
{
    const QString line = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy, "
                                        "mezi domy stál strom a pod ním lavička.\r\n");
    QString text;
    text.reserve(size + line.size());
    while (text.size() < size)
        text += line;
    return text;
}

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// One Find next from the caret with the given state; returns its time.
double findOnce(RichTextBox *rtb, int caret, int direction, bool matchCase, int expected)
{
    MainState &m = Main();
    m.FindText = QStringLiteral("okno");
    m.SearchDirection = direction;
    m.MatchCase = matchCase;
    m.NewSearch = true;
    rtb->SetSelStart(caret);
    QElapsedTimer t;
    t.start();
    SearchCommands::SearchNext();
    const double took = ms(t);
    if (rtb->SelStart() != expected || rtb->SelLength() != 4)
        std::fprintf(stderr, "find: selected %d+%d, expected %d\n", rtb->SelStart(),
                     rtb->SelLength(), expected);
    return took;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    QTemporaryDir settings;
    Settings::setFolder(settings.path());
    ScopedScriptedServices services;

    frmMDI frame;
    frame.Load();
    frame.show();

    // Optional argument "find" or "replace" runs only that part.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    // Find next across 10 MB.
    if (only.isEmpty() || only == QLatin1String("find")) {
        frmDoc *doc = FileCommands::NewDocument();
        RichTextBox *rtb = doc->rtbText();
        const QString body = filler(10 * 1024 * 1024);
        const QString text = body + QStringLiteral("okno");
        QElapsedTimer t;
        t.start();
        rtb->SetText(text);
        print("find_document_load", ms(t));
        print("find_document_chars", double(rtb->TextLength()));
        const int end = rtb->TextLength();
        print("find_down_10mb_first", findOnce(rtb, 0, 1, false, end - 4));
        print("find_down_10mb_again", findOnce(rtb, 0, 1, false, end - 4));
        print("find_down_10mb_match_case", findOnce(rtb, 0, 1, true, end - 4));
        rtb->SetText(QStringLiteral("okno") + body);
        const int last = rtb->TextLength();
        print("find_up_10mb_first", findOnce(rtb, last, 0, false, 0));
        print("find_up_10mb_again", findOnce(rtb, last, 0, false, 0));
        print("find_up_10mb_match_case", findOnce(rtb, last, 0, true, 0));
        doc->setMarker(QString());
        FileCommands::CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Replace all of 10,000 occurrences in 1 MB: first the rich text box alone (the
    // window's handlers of Change and SelChange disconnected), then the whole window.
    for (const bool windowHandlers : {false, true}) {
        if (!only.isEmpty() && only != QLatin1String("replace"))
            break;
        frmDoc *doc = FileCommands::NewDocument();
        RichTextBox *rtb = doc->rtbText();
        const QString chunk = filler(100).left(100); // 100 characters without "okno"
        QString text;
        for (int i = 0; i < 10000; ++i)
            text += chunk + QStringLiteral("okno");
        text += filler(1024 * 1024 - int(text.size()));
        rtb->SetText(text);
        rtb->SetSelStart(0);
        doc->setMarker(QString());
        if (!windowHandlers) {
            QObject::disconnect(rtb, &RichTextBox::Change, doc, nullptr);
            QObject::disconnect(rtb, &RichTextBox::SelChange, doc, nullptr);
        }
        int changes = 0;
        QObject::connect(rtb, &RichTextBox::Change, [&changes] { ++changes; });
        const int undoBefore = int(doc->history().undoStack().size());
        MainState &m = Main();
        m.FindText = QStringLiteral("okno");
        m.ReplaceText = QStringLiteral("dveře");
        m.MatchCase = false;
        QElapsedTimer t;
        if (!windowHandlers) {
            // Finding the places alone: one pass over the text.
            t.start();
            const QList<int> places = TextSearch::replaceAllPositions(
                rtb->Text(), m.FindText, int(m.ReplaceText.size()), m.MatchCase);
            print("replace_all_places_only", ms(t));
            print("replace_all_places_count", double(places.size()));
        }
        t.start();
        SearchCommands::ReplaceAll();
        if (!windowHandlers) {
            print("replace_all_10000_in_1mb_control_only", ms(t));
            doc->setMarker(QString());
            FileCommands::CloseDocument();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        print("replace_all_10000_in_1mb", ms(t));
        const int left = int(rtb->Text().count(QStringLiteral("okno"), Qt::CaseInsensitive));
        print("replace_all_left_count", left);
        print("replace_all_change_events_count", changes);
        print("replace_all_undo_records_count",
              double(doc->history().undoStack().size() - undoBefore));
        print("replace_all_document_chars", double(rtb->TextLength()));
        doc->setMarker(QString());
        FileCommands::CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return 0;
}
