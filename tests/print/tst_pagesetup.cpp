/*
 * Checks the page setup dialog against the shared main state. Each test resets that state in init,
 * builds a frmPageSetup, works its four margin boxes and buttons, and then reads MarginLeft,
 * MarginRight, MarginTop, MarginBottom and PrintRequested. The static helpers entryIndex and
 * marginFromText are checked from data tables. The last test opens the dialog modally through
 * PrintCommands::ShowPageSetup: whenModal scripts the clicks, and the fixture's scripted dialogs
 * record whether the printer dialog appeared.
 */
#include "PrintFixture.h"
#include "print/PrintCommands.h"
#include "print/frmPageSetup.h"
#include "widgets/SpringButton.h"

#include <QComboBox>
#include <QGroupBox>
#include <QtTest>
#include <cmath>

using namespace PrintTest;

class tst_PageSetup : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

    // Gives the margin boxes in left, right, top, bottom order, so a loop can check or set all of
    // them in the same way.
    static QList<QComboBox *> boxes(const frmPageSetup &d)
    {
        return {d.cboLeft, d.cboRight, d.cboTop, d.cboBottom};
    }

private slots:
    void initTestCase()
    {
        initTestEnvironment();
        QVERIFY(tmp.isValid());
    }
    // Resets the main state before every test. Later tests rely on its default margins of 1.0 and
    // PrintRequested being false; for example, cancel expects all four margins to still be 1.0.
    void init() { Main() = MainState(); }

    void openingFillsTheBoxesFromTheMargins()
    {
        // Set before the dialog is built, so the check below shows that building the dialog clears
        // the flag.
        Main().PrintRequested = true;
        frmPageSetup dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Nastavení tisknuté stránky"));
        QCOMPARE(dialog.Frame1->title(), QStringLiteral("Okraje:"));
        QVERIFY(!Main().PrintRequested);
        for (QComboBox *box : boxes(dialog)) {
            QVERIFY(box->isEditable());
            // There are 81 entries, from 0,00 to 4,00 in steps of 0,05 (80 steps plus zero), shown
            // with a decimal comma. Index 20 is 20 × 0,05 = 1,00, the default margin.
            QCOMPARE(box->count(), 81);
            QCOMPARE(box->itemText(0), QStringLiteral("0,00"));
            QCOMPARE(box->itemText(1), QStringLiteral("0,05"));
            QCOMPARE(box->itemText(7), QStringLiteral("0,35"));
            QCOMPARE(box->itemText(79), QStringLiteral("3,95"));
            QCOMPARE(box->itemText(80), QStringLiteral("4,00"));
            QCOMPARE(box->currentIndex(), 20);
            QCOMPARE(box->currentText(), QStringLiteral("1,00"));
        }
    }

    void applyStoresTheMargins()
    {
        {
            frmPageSetup dialog;
            // Index 7 is 7 × 0,05 = 0,35. The other boxes get typed text; "0,5" is not the text of
            // any list entry, because that entry reads "0,50".
            dialog.cboLeft->setCurrentIndex(7);
            dialog.cboRight->setEditText(QStringLiteral("0,5"));
            dialog.cboTop->setEditText(QStringLiteral("2,45"));
            // The dialog lives in its own scope, so the checks after it show that the click stored
            // the margins and that they outlast the dialog.
            QTest::mouseClick(dialog.cbUsing, Qt::LeftButton);
            QVERIFY(!dialog.cbUsing->isChecked()); // springs back
        }
        // 0.35 and 2.45 have no exact binary value and are compared with a tolerance, while 0.5
        // and 1.0 are exact. The bottom box was left alone, so it keeps 1.0.
        QVERIFY(qAbs(Main().MarginLeft - 0.35) < 1e-9);
        QCOMPARE(Main().MarginRight, 0.5);
        QVERIFY(qAbs(Main().MarginTop - 2.45) < 1e-9);
        QCOMPARE(Main().MarginBottom, 1.0);
        QVERIFY(!Main().PrintRequested);
        frmPageSetup again;
        // A new dialog shows the stored margins, and the typed "0,5" returns in list form as
        // "0,50".
        QCOMPARE(again.cboLeft->currentText(), QStringLiteral("0,35"));
        QCOMPARE(again.cboRight->currentText(), QStringLiteral("0,50"));
        QCOMPARE(again.cboTop->currentText(), QStringLiteral("2,45"));
    }

    void cancelAndCloseBoxKeepTheMargins()
    {
        // Round 0 uses the cancel slot and round 1 closes the window; both must leave all margins
        // at their defaults.
        for (int way = 0; way < 2; ++way) {
            frmPageSetup dialog;
            for (QComboBox *box : boxes(dialog))
                box->setCurrentIndex(3);
            if (way == 0)
                dialog.cbCancel_Click();
            else
                dialog.close();
            QCOMPARE(Main().MarginLeft, 1.0);
            QCOMPARE(Main().MarginRight, 1.0);
            QCOMPARE(Main().MarginTop, 1.0);
            QCOMPARE(Main().MarginBottom, 1.0);
            QVERIFY(!Main().PrintRequested);
        }
    }

    void printAsksToPrintWithTheOldMargins()
    {
        frmPageSetup dialog;
        dialog.cboLeft->setCurrentIndex(0);
        // Print sets PrintRequested but does not store the changed left margin. A later dialog
        // still shows 1,00 and clears the flag again.
        dialog.cbPrint_Click();
        QVERIFY(Main().PrintRequested);
        QCOMPARE(Main().MarginLeft, 1.0);
        frmPageSetup again;
        QCOMPARE(again.cboLeft->currentText(), QStringLiteral("1,00"));
        QVERIFY(!Main().PrintRequested);
    }

    void zeroMarginFromThePrintCommandShows()
    {
        // These are set directly, as the print command would set them; 0 and 4 are the two ends of
        // the list.
        Main().MarginLeft = 0;
        Main().MarginBottom = 4;
        frmPageSetup dialog;
        QCOMPARE(dialog.cboLeft->currentText(), QStringLiteral("0,00"));
        QCOMPARE(dialog.cboBottom->currentText(), QStringLiteral("4,00"));
    }

    // Expected list indexes for margins. A margin on the grid maps to margin / 0.05; 1.04 gives
    // 20.8 and becomes 21; 0.025 gives 0.5 and goes down to 0. Values below the range and NaN map
    // to 0, and values above it map to 80.
    void entryIndex_data()
    {
        QTest::addColumn<double>("margin");
        QTest::addColumn<int>("index");
        QTest::addRow("start") << 1.0 << 20;
        QTest::addRow("0.35") << 0.35 << 7;
        QTest::addRow("zero") << 0.0 << 0;
        QTest::addRow("four") << 4.0 << 80;
        QTest::addRow("below") << -1.0 << 0;
        QTest::addRow("above") << 9.0 << 80;
        QTest::addRow("half to even down") << 0.025 << 0;
        QTest::addRow("off the grid") << 1.04 << 21;
        QTest::addRow("not a number") << std::nan("") << 0;
    }
    void entryIndex()
    {
        QFETCH(double, margin);
        QFETCH(int, index);
        QCOMPARE(frmPageSetup::entryIndex(margin), index);
    }

    // Typed text may use a decimal comma or point. It is snapped to the 0,05 grid (1,23 becomes
    // 1.25) and held to 0..4. Text that is not a number, including empty text, gives the fallback
    // passed in, here 1.5.
    void typedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("margin");
        QTest::addRow("decimal comma") << "0,35" << 0.35;
        QTest::addRow("decimal point") << "0.5" << 0.5;
        QTest::addRow("whole") << "2" << 2.0;
        QTest::addRow("snapped") << "1,23" << 1.25;
        QTest::addRow("too large") << "7" << 4.0;
        QTest::addRow("negative") << "-1" << 0.0;
        QTest::addRow("words") << "abc" << 1.5;
        QTest::addRow("empty") << "" << 1.5;
    }
    void typedText()
    {
        QFETCH(QString, text);
        QFETCH(double, margin);
        // The failure message shows the value actually returned.
        QVERIFY2(qAbs(frmPageSetup::marginFromText(text, 1.5) - margin) < 1e-9,
                 qPrintable(QString::number(frmPageSetup::marginFromText(text, 1.5))));
    }

    void commandPrintsOnlyWhenAsked()
    {
        DocFixture fx;
        frmDoc *doc = FileCommands::NewDocument();
        doc->rtbText()->SetText(numberedParagraphs(20));
        const QString pdf = tmp.filePath(QStringLiteral("setup.pdf"));
        // Printing goes to this PDF, so pdfPageCount can count the pages the print button
        // produced.
        printToPdf(pdf);

        // whenModal queues a callback that runs on the dialog once it is shown modally, which lets
        // the blocking ShowPageSetup call be driven from the test.
        whenModal([](QWidget *w) {
            auto *d = qobject_cast<frmPageSetup *>(w);
            QVERIFY(d);
            d->cboTop->setCurrentIndex(10);
            d->cbUsing_Click();
        });
        PrintCommands::ShowPageSetup();
        // Index 10 is 10 × 0,05 = 0,50. Applying stores it and shows no printer dialog.
        QCOMPARE(Main().MarginTop, 0.5);
        QVERIFY(fx.services.dialogs.shown.isEmpty());

        // "Tisk..." prints at once, without looking at the indents.
        doc->rtbText()->SetSelIndent(720);
        whenModal([](QWidget *w) {
            auto *d = qobject_cast<frmPageSetup *>(w);
            QVERIFY(d);
            d->cboTop->setCurrentIndex(0);
            d->cbPrint_Click();
        });
        // Answers the printer dialog that the print button opens.
        fx.services.dialogs.accept();
        PrintCommands::ShowPageSetup();
        QCOMPARE(fx.services.dialogs.shown.size(), 1);
        QCOMPARE(fx.services.dialogs.shown.first().kind, CommonDialog::PrinterDialog);
        QCOMPARE(pdfPageCount(pdf), 1);
        QCOMPARE(Main().MarginTop, 0.5);
        // The top margin keeps the applied 0.5, because print does not store the new index 0. The
        // left margin stays 1.0 even with the indent of 720.
        QCOMPARE(Main().MarginLeft, 1.0);
    }
};

QTEST_MAIN(tst_PageSetup)
#include "tst_pagesetup.moc"
