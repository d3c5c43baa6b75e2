#include "SearchFixture.h"
#include "editing/CaretReport.h"
#include "search/SearchCommands.h"

#include <QSignalSpy>
#include <QtTest>

// Replace all over many occurrences: every replacement its own undo step, undone one
// by one, and the caret report right once it is over.
class tst_ReplaceAll : public QObject
{
    Q_OBJECT

    // `count` occurrences of "okno" (in mixed case) among paragraphs of Czech text.
    static QString document(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i) {
            text += QStringLiteral("Žluťoučký kůň číslo %1 ").arg(i);
            text += i % 3 == 0 ? QStringLiteral("OKNO") : QStringLiteral("okno");
            text += i % 4 == 0 ? QStringLiteral("\r\n") : QStringLiteral(" a ");
        }
        return text + QStringLiteral("konec");
    }

    // The text with its first `count` occurrences replaced.
    static QString replacedFirst(QString text, int count, const QString &reply)
    {
        int from = 0;
        for (int i = 0; i < count; ++i) {
            const int at = int(text.indexOf(QStringLiteral("okno"), from, Qt::CaseInsensitive));
            text.replace(at, 4, reply);
            from = at + std::max(int(reply.size()), 1);
        }
        return text;
    }

private slots:
    void initTestCase() { initTestEnvironment(); }

    void eachReplacementIsAnUndoStep_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("longer") << QStringLiteral("dveře");
        QTest::newRow("shorter") << QStringLiteral("x");
        QTest::newRow("with a paragraph break") << QStringLiteral("a\r\nb");
        QTest::newRow("empty") << QString();
    }
    void eachReplacementIsAnUndoStep()
    {
        QFETCH(QString, reply);
        const int count = 500;
        const QString original = document(count);
        SearchFixture fx(original);
        frmDoc *doc = fx.doc;
        RichTextBox *rtb = fx.rtb;
        Main().FindText = QStringLiteral("okno");
        Main().ReplaceText = reply;
        Main().MatchCase = false;
        const qsizetype stepsBefore = doc->history().undoStack().size();
        QSignalSpy changes(rtb, &RichTextBox::Change);

        SearchCommands::ReplaceAll();

        const QString replaced = replacedFirst(original, count, reply);
        QCOMPARE(rtb->Text(), replaced);
        QCOMPARE(changes.count(), count);
        QCOMPARE(doc->history().undoStack().size() - stepsBefore, count);
        QCOMPARE(fx.messages(),
                 QStringList{QStringLiteral("Nelze již dále nahrazovat vše \"okno\"")});
        QVERIFY(doc->isModified());
        QVERIFY(doc->menuItem(QStringLiteral("mEundo"))->isEnabled());
        QVERIFY(!doc->menuItem(QStringLiteral("mEredo"))->isEnabled());
        // The caret stands after the last replacement and the status bar shows it.
        QCOMPARE(rtb->SelStart(), int(replaced.size() - QStringLiteral(" a konec").size()));
        QCOMPARE(rtb->SelLength(), 0);
        QCOMPARE(fx.sb()->panelText(2), CaretReport::caretText(rtb));
        QCOMPARE(fx.sb()->panelText(3), CaretReport::linesText(rtb));
        QCOMPARE(fx.sb()->panelText(3),
                 QStringLiteral(" %1 řádků").arg(CaretReport::GetTotalLines(rtb)));

        // Undone one by one, newest first: the history steps back through every
        // replacement and the text takes back each one's length. The history puts
        // removed characters back as they were; what a replacement inserted it takes
        // away by length, so only a removing replacement restores the very text.
        for (int left = count - 1; left >= 0; --left) {
            doc->Undo();
            const QString before = replacedFirst(original, left, reply);
            const QByteArray step = "undoing down to " + QByteArray::number(left);
            QVERIFY2(doc->history().undoText()->snapshotText() == before, step);
            QVERIFY2(rtb->TextLength() == before.size(), step);
            if (reply.isEmpty())
                QVERIFY2(rtb->Text() == before, step);
        }
        QCOMPARE(rtb->TextLength(), int(original.size()));
        if (reply.isEmpty())
            QCOMPARE(rtb->Text(), original);
        QCOMPARE(doc->history().undoStack().size(), stepsBefore);
        QCOMPARE(fx.sb()->panelText(2), CaretReport::caretText(rtb));
        QCOMPARE(fx.sb()->panelText(3), CaretReport::linesText(rtb));
    }
};

QTEST_MAIN(tst_ReplaceAll)
#include "tst_replaceall.moc"
