/*
 * Tests the helpers of the platform layer: colour values, locale-dependent text, twips, the
 * Windows-1250 code page, paths, key codes, font names, translations, the common dialog, message
 * boxes and the shell's choice of URL. CommonDialog and prompt tests swap in scripted services
 * through a ScopedScriptedServices object that queues answers and records each request while it
 * lives. Tests of real Qt dialogs instead post a zero-delay timer that runs inside the dialog's
 * modal loop, inspects the dialog and closes it. Nothing here undoes installCzech, so once a
 * function installs the Czech translations, later functions run with them.
 */
#include "ScriptedServices.h"
#include "platform/CommonDialog.h"
#include "platform/Cp1250.h"
#include "platform/KeyCodes.h"
#include "platform/FontNames.h"
#include "platform/LocaleText.h"
#include "platform/OleColor.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/Translations.h"
#include "platform/Twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPalette>
#include <QTemporaryDir>
#include <QTimer>
#include <QFileDialog>
#include <QTreeView>
#include <QtTest>

class tst_Platform : public QObject
{
    Q_OBJECT

private slots:
    // Each system value must resolve to the colour of the named role in the application's current
    // palette.
    void systemColours_data()
    {
        QTest::addColumn<qint32>("value");
        QTest::addColumn<int>("role");
        QTest::newRow("window background 5") << qint32(-2147483643) << int(QPalette::Base);
        QTest::newRow("window text 8") << OleColor::WindowText << int(QPalette::Text);
        QTest::newRow("highlight 13") << OleColor::Highlight << int(QPalette::Highlight);
        QTest::newRow("highlight text 14")
            << OleColor::HighlightText << int(QPalette::HighlightedText);
        QTest::newRow("button face 15") << OleColor::ButtonFace << int(QPalette::Button);
        QTest::newRow("button text 18") << qint32(-2147483630) << int(QPalette::ButtonText);
    }

    void systemColours()
    {
        QFETCH(qint32, value);
        QFETCH(int, role);
        QVERIFY(OleColor::isSystem(value));
        QCOMPARE(OleColor::toColor(value),
                 QApplication::palette().color(QPalette::ColorRole(role)));
    }

    // Red sits in the lowest byte, green in the next and blue in the third: 255 is pure red,
    // 0xff00 pure green, 0xff0000 pure blue and 16777215 white. Each value must convert to its
    // colour and back.
    void directColoursBothWays_data()
    {
        QTest::addColumn<qint32>("value");
        QTest::addColumn<QColor>("color");
        QTest::newRow("black") << qint32(0) << QColor(0, 0, 0);
        QTest::newRow("red") << qint32(255) << QColor(255, 0, 0);
        QTest::newRow("green") << qint32(0xff00) << QColor(0, 255, 0);
        QTest::newRow("blue") << qint32(0xff0000) << QColor(0, 0, 255);
        QTest::newRow("splash orange") << OleColor::rgb(255, 192, 128) << QColor(255, 192, 128);
        QTest::newRow("white") << qint32(16777215) << QColor(255, 255, 255);
    }

    void directColoursBothWays()
    {
        QFETCH(qint32, value);
        QFETCH(QColor, color);
        QVERIFY(!OleColor::isSystem(value));
        QCOMPARE(OleColor::toColor(value), color);
        QCOMPARE(OleColor::fromColor(color), value);
    }

    // Resolving a system colour gives a plain colour, so storing it back yields a direct value and
    // the tie to the palette is lost.
    void systemColourResolvedThenStoredIsDirect()
    {
        const qint32 v = OleColor::fromColor(OleColor::toColor(OleColor::Highlight));
        QVERIFY(!OleColor::isSystem(v));
    }

    // Dates carry the year in full, in the order and with the separators of the locale.
    void shortDateHasFullYear_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("czech") << "cs_CZ" << QDate(2026, 12, 13) << "13.12.2026";
        // Day and month are padded to two digits.
        QTest::newRow("czech, one-digit day") << "cs_CZ" << QDate(2027, 1, 5) << "05.01.2027";
        QTest::newRow("english") << "en_US" << QDate(2026, 12, 13) << "12/13/2026";
        // A locale whose short format already has four-digit years is left as it is.
        QTest::newRow("year already in full") << "ja_JP" << QDate(2026, 12, 13) << "2026/12/13";
    }

    void shortDateHasFullYear()
    {
        QFETCH(QString, locale);
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(LocaleText::shortDate(date, QLocale(locale)), text);
    }

    // With 15 twips per pixel: 2595 / 15 = 173 and 285 / 15 = 19 pixels, 38 × 15 = 570 twips, and
    // the floating form keeps the fraction, 567 / 15 = 37.8.
    void twips()
    {
        Twips::setTwipsPerPixelForTesting(15);
        QCOMPARE(Twips::toPixels(2595), 173);
        QCOMPARE(Twips::toPixels(285), 19);
        QCOMPARE(Twips::fromPixels(38), 570);
        QCOMPARE(Twips::toPixelsF(567), 37.8);
        // Zero clears the test setting; the value used afterwards must still be positive.
        Twips::setTwipsPerPixelForTesting(0);
        QVERIFY(Twips::twipsPerPixel() > 0);
    }

    void cp1250_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("czech") << QStringLiteral("Příliš žluťoučký kůň")
                               << QByteArray("P\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2");
        QTest::newRow("capitals") << QStringLiteral("ŽŠČŘĎŤŇŮ")
                                  << QByteArray("\x8e\x8a\xc8\xd8\xcf\x8d\xd2\xd9");
        QTest::newRow("ascii") << QStringLiteral("abc {}\\") << QByteArray("abc {}\\");
    }

    // Each row must hold both ways: the bytes decode to the text and the text encodes to the same
    // bytes.
    void cp1250()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Cp1250::decode(bytes), text);
        QCOMPARE(Cp1250::encode(text), bytes);
    }

    // A character with no Windows-1250 byte gives -1 from fromUnicode and is written as '?' by
    // encode.
    void cp1250Unmappable()
    {
        QCOMPARE(Cp1250::fromUnicode(QChar(0x263A)), -1);
        QCOMPARE(Cp1250::encode(QStringLiteral("a☺")), QByteArray("a?"));
    }

    // Exactly one slash joins the parts, whether or not the folder ends with one, the root
    // included.
    void pathsJoin()
    {
        QCOMPARE(Paths::join("/", "Vorna.ini"), QStringLiteral("/Vorna.ini"));
        QCOMPARE(Paths::join("/opt/pt", "Vorna.ini"), QStringLiteral("/opt/pt/Vorna.ini"));
        QCOMPARE(Paths::join("/opt/pt/", "a.rtf"), QStringLiteral("/opt/pt/a.rtf"));
    }

    // Letters give their upper-case ASCII codes, 65 for A and 90 for Z, whatever the modifiers;
    // Backtab gives the same 9 as Tab. Plus has a code only with the keypad modifier, a plain plus
    // giving 0, and a keypad comma gives 108.
    void keyCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<int>("vk");
        QTest::newRow("A") << int(Qt::Key_A) << 0 << 65;
        QTest::newRow("Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << 90;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << 9;
        QTest::newRow("Backtab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 9;
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << 13;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << 46;
        QTest::newRow("Left") << int(Qt::Key_Left) << 0 << 37;
        QTest::newRow("keypad plus") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << 107;
        QTest::newRow("plain plus") << int(Qt::Key_Plus) << 0 << 0;
        QTest::newRow("keypad separator") << int(Qt::Key_Comma) << int(Qt::KeypadModifier) << 108;
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << 112;
        QTest::newRow("F8") << int(Qt::Key_F8) << 0 << 119;
    }

    void keyCodes()
    {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(int, vk);
        QKeyEvent e(QEvent::KeyPress, key, Qt::KeyboardModifiers(mods));
        QCOMPARE(KeyCodes::fromEvent(&e), vk);
    }

    void shiftState()
    {
        QCOMPARE(KeyCodes::shiftState(Qt::ShiftModifier | Qt::ControlModifier), 3);
        QCOMPARE(KeyCodes::shiftState(Qt::AltModifier), 4);
    }

    // The scripted dialog returns '/tmp/dopis', which has no extension, so ShowSave appends
    // DefaultExt to give '/tmp/dopis.rtf'. A cancel with CancelError off returns false and leaves
    // lastError at 0. The Filter text alternates descriptions and patterns between '|' signs, and
    // nameFilters keeps the descriptions.
    void commonDialogKeepsPropertiesAndAddsExtension()
    {
        ScopedScriptedServices services;
        CommonDialog cd;
        cd.DefaultExt = QStringLiteral("rtf");
        cd.Filter = QStringLiteral("RichText soubory (*.rtf)|*.rtf|Textové soubory (*.txt)|*.txt|"
                                   "Všechny soubory (*.*)|*.*");
        services.dialogs.chooseFile(QStringLiteral("/tmp/dopis"));
        QVERIFY(cd.ShowSave());
        QCOMPARE(cd.FileName, QStringLiteral("/tmp/dopis.rtf"));
        // The next dialog proposes the name last chosen.
        services.dialogs.cancel();
        QVERIFY(!cd.ShowOpen());
        // shown records each dialog request, so its last entry tells which name the open dialog
        // was given.
        QCOMPARE(services.dialogs.shown.last().fileName, QStringLiteral("/tmp/dopis.rtf"));
        QCOMPARE(cd.lastError(), 0);
        QCOMPARE(cd.nameFilters(),
                 QStringList({"RichText soubory (*.rtf)", "Textové soubory (*.txt)",
                              "Všechny soubory (*.*)"}));
    }

    // CancelError stays set after the first cancel: the second dialog, of another kind, fails the
    // same way and is requested with cancelError set. 32755 is the same number as
    // CancelErrorNumber, written out.
    void cancelErrorStaysOn()
    {
        ScopedScriptedServices services;
        CommonDialog cd;
        cd.CancelError = true;
        services.dialogs.cancel();
        QVERIFY(!cd.ShowColor());
        QCOMPARE(cd.lastError(), CommonDialog::CancelErrorNumber);
        services.dialogs.cancel();
        QVERIFY(!cd.ShowOpen());
        QCOMPARE(cd.lastError(), 32755);
        QVERIFY(services.dialogs.shown.last().cancelError);
    }

    // Qt's file list shows the files' sizes and times the Czech way, the year in full,
    // whatever the language (the tests run under LC_ALL=C).
    void fileDialogShowsCzechSizesAndTimes()
    {
        Translations::installCzech(*QCoreApplication::instance());
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("dopis.rtf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1500, 'x'));
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(9, 5)),
                                 QFileDevice::FileModificationTime));
        file.close();
        CommonDialog cd;
        cd.InitDir = dir.path();
        cd.Filter = QStringLiteral("RichText soubory (*.rtf)|*.rtf");
        QString shown, size;
        // The file system model fills in the background, so the list is polled up to 100 times, 50
        // ms apart, until the row for dopis.rtf appears; column 1 holds its size and column 3 its
        // time. Rejecting the dialog lets run return; if no dialog or list is found, shown stays
        // empty and the check fails.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QTreeView *list = dialog ? dialog->findChild<QTreeView *>() : nullptr;
            for (int tries = 0; list && shown.isEmpty() && tries < 100; ++tries) {
                const QAbstractItemModel *model = list->model();
                const QModelIndex folder = list->rootIndex();
                for (int row = 0; row < model->rowCount(folder); ++row)
                    if (model->index(row, 0, folder).data() == u"dopis.rtf"_qs) {
                        size = model->index(row, 1, folder).data().toString();
                        shown = model->index(row, 3, folder).data().toString();
                    }
                if (shown.isEmpty())
                    QTest::qWait(50);
            }
            if (dialog)
                dialog->reject();
        });
        QtDialogBackend().run(CommonDialog::OpenDialog, cd);
        QCOMPARE(shown, u"13.12.2026 9:05"_qs);
        // 1500 / 1024 ≈ 1.46, written with a decimal comma.
        QCOMPARE(size, u"1,46 KiB"_qs);
    }

    // A trailing ' [foundry]' is dropped; brackets elsewhere stay, and a name that is nothing but
    // brackets is kept whole.
    void fontFamilyNames_data()
    {
        QTest::addColumn<QString>("qtFamily");
        QTest::addColumn<QString>("name");
        QTest::newRow("one foundry") << u"Liberation Sans"_qs << u"Liberation Sans"_qs;
        QTest::newRow("foundry given") << u"Nimbus Roman [UKWN]"_qs << u"Nimbus Roman"_qs;
        QTest::newRow("other foundry") << u"Nimbus Roman [urw]"_qs << u"Nimbus Roman"_qs;
        QTest::newRow("brackets inside") << u"Font [x] Wide"_qs << u"Font [x] Wide"_qs;
        QTest::newRow("brackets only") << u"[abc]"_qs << u"[abc]"_qs;
    }
    void fontFamilyNames()
    {
        QFETCH(QString, qtFamily);
        QFETCH(QString, name);
        QCOMPARE(FontNames::familyName(qtFamily), name);
    }

    void czechTranslationsLoad()
    {
        QVERIFY(Translations::installCzech(*QCoreApplication::instance()));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ano"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Ne"));
    }

    // The tests run under LC_ALL=C: the program is Czech all the same, in the texts of
    // Qt's dialogs and menus that show in ours, in dates and in numbers.
    void czechWhateverTheLanguage_data()
    {
        // The rows are built here, after installCzech. The last three use the default QLocale and
        // expect Czech forms, so they pass only if installing the translations also makes Czech
        // the default locale.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("czech");
        // The third argument tells apart sources with the same text in one context.
        const auto tr = [](const char *context, const char *source, const char *which = nullptr) {
            return QCoreApplication::translate(context, source, which);
        };
        Translations::installCzech(*QCoreApplication::instance());
        QTest::newRow("file type of a folder")
            << tr("QAbstractFileIconProvider", "Folder", "All other platforms") << u"Složka"_qs;
        QTest::newRow("file type of a drive")
            << tr("QAbstractFileIconProvider", "Drive") << u"Jednotka"_qs;
        QTest::newRow("print range") << tr("QPrintSettingsOutput", "Pages") << u"Stránky"_qs;
        QTest::newRow("double-sided printing")
            << tr("QPrintSettingsOutput", "Double Sided Printing") << u"Oboustranný tisk"_qs;
        QTest::newRow("text box menu: undo") << tr("QLineEdit", "&Undo") << u"&Zpět"_qs;
        QTest::newRow("text box menu: paste") << tr("QLineEdit", "&Paste") << u"&Vložit"_qs;
        QTest::newRow("text box menu: select all")
            << tr("QLineEdit", "Select All") << u"Vybrat vše"_qs;
        QTest::newRow("short date")
            << LocaleText::shortDate(QDate(2026, 12, 13), QLocale()) << u"13.12.2026"_qs;
        QTest::newRow("long date")
            << QLocale().toString(QDate(2026, 12, 13), u"d. MMMM yyyy"_qs) << u"13. prosince 2026"_qs;
        QTest::newRow("decimal number") << QLocale().toString(10.5) << u"10,5"_qs;
    }
    void czechWhateverTheLanguage()
    {
        QFETCH(QString, shown);
        QFETCH(QString, czech);
        QCOMPARE(shown, czech);
    }

    // The real message box with three buttons: Escape and the close box mean Storno.
    void yesNoCancelBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        QTest::newRow("Enter takes Ano") << int(Qt::Key_Return) << int(Prompts::Yes);
        QTest::newRow("Ne clicked") << -1 << int(Prompts::No);
        QTest::newRow("Escape is Storno") << int(Qt::Key_Escape) << int(Prompts::Cancel);
        QTest::newRow("close box is Storno") << 0 << int(Prompts::Cancel);
    }
    void yesNoCancelBox()
    {
        QFETCH(int, key);
        QFETCH(int, answer);
        QStringList buttons;
        // The timer runs inside MsgBox's modal loop. A key above zero is pressed, below zero the
        // Ne button is clicked, and zero calls close on the box. A failed QVERIFY here returns
        // only from the lambda.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            if (key > 0)
                QTest::keyClick(box, Qt::Key(key));
            else if (key < 0)
                box->button(QMessageBox::No)->click();
            else
                box->close();
        });
        QtPrompts prompts;
        QCOMPARE(prompts.MsgBox(QStringLiteral("Uložit?"), Prompts::YesNoCancel), answer);
        // Sorting makes the check independent of the order in which the buttons are laid out.
        buttons.sort();
        QCOMPARE(buttons, QStringList({"&Ano", "&Ne", "Storno"}));
    }

    // A mail or web address goes to the desktop as that address even when the working
    // folder holds a file of the same name; a name without a scheme is a local file.
    void shellOpensUrlsAsUrls_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("url"); // empty: the file of that name in the folder
        QTest::newRow("mail to nobody") << "mailto:?subject=&body=Ahoj" << "mailto"
                                        << "mailto:?subject=&body=Ahoj";
        QTest::newRow("mail to someone") << "mailto:podpora@example.cz" << "mailto"
                                         << "mailto:podpora@example.cz";
        QTest::newRow("web page") << "https://example.cz/" << "https" << "https://example.cz/";
        QTest::newRow("file in the folder") << "dopis.txt" << "file" << "";
    }
    void shellOpensUrlsAsUrls()
    {
        QFETCH(QString, target);
        QFETCH(QString, scheme);
        QFETCH(QString, url);
        QTemporaryDir dir;
        // The folder holds a file (or folders) named exactly like every target.
        if (target.contains(u'/')) {
            QVERIFY(QDir(dir.path()).mkpath(target));
        } else {
            QFile file(dir.filePath(target));
            // The mailto names hold ':' or '?', which some file systems refuse.
            if (!file.open(QIODevice::WriteOnly))
                QSKIP("this file system does not take such a name");
        }
        // The working folder is changed only for the call and put back before any check, so a
        // failing comparison cannot leave it changed.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const QUrl opened = Shell::urlFor(target);
        QDir::setCurrent(previous);
        QCOMPARE(opened.scheme(), scheme);
        if (url.isEmpty())
            QCOMPARE(opened, QUrl::fromLocalFile(dir.filePath(target)));
        else
            QCOMPARE(opened.toString(), url);
    }

    // While services lives, PlatformServices::prompts() answers from the queued replies and
    // records each call, here with the combined flags 36.
    void scriptedPromptsRecord()
    {
        ScopedScriptedServices services;
        services.prompts.answers.enqueue(Prompts::Yes);
        QCOMPARE(PlatformServices::prompts().MsgBox("a", Prompts::YesNo | Prompts::Question),
                 int(Prompts::Yes));
        QCOMPARE(services.prompts.calls.size(), 1);
        QCOMPARE(services.prompts.calls[0].flags, 36);
    }
};

QTEST_MAIN(tst_Platform)
#include "tst_platform.moc"
