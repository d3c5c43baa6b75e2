/*
 * Table tests for LinkAddress: fromFieldInstruction turns a field instruction into the address a
 * link points to, and isOpenable decides which addresses may be passed on to be opened.
 */
#include "platform/LinkAddress.h"

#include <QTest>

class TestLinkAddress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromFieldInstruction_data();
    void fromFieldInstruction();
    void isOpenable_data();
    void isOpenable();
};

// In these rows the keyword may be in any case and the text padded; a backslash before a quote or
// backslash is dropped and any other is kept; \l adds its argument as '#bookmark'; other switches
// and their arguments are skipped; an unclosed quote runs to the end; another field gives a null
// string.
void TestLinkAddress::fromFieldInstruction_data()
{
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<QString>("address");

    QTest::newRow("quoted") << u" HYPERLINK \"http://example.com/a b\" "_qs
                            << u"http://example.com/a b"_qs;
    QTest::newRow("escaped quote and backslash")
        << uR"(HYPERLINK "http://x/\"q\"\\s")"_qs << uR"(http://x/"q"\s)"_qs;
    QTest::newRow("quoted path with doubled backslashes")
        << uR"(HYPERLINK "C:\\dir\\x.doc")"_qs << uR"(C:\dir\x.doc)"_qs;
    QTest::newRow("single backslash kept") << uR"(HYPERLINK "C:\x.doc")"_qs << uR"(C:\x.doc)"_qs;
    QTest::newRow("unquoted") << uR"(hyperlink http://a.cz/\\b)"_qs << uR"(http://a.cz/\b)"_qs;
    QTest::newRow("bookmark") << u"HYPERLINK \\l \"kapitola\""_qs << u"#kapitola"_qs;
    QTest::newRow("address and bookmark, other switches")
        << u"HYPERLINK \"http://a.cz/\" \\o \"tip\" \\l \"m\" \\t \"_blank\""_qs
        << u"http://a.cz/#m"_qs;
    QTest::newRow("another field") << u"PAGE \\* MERGEFORMAT"_qs << QString();
    QTest::newRow("unclosed quote") << u"HYPERLINK \"http://a.cz/"_qs << u"http://a.cz/"_qs;
}

void TestLinkAddress::fromFieldInstruction()
{
    QFETCH(QString, instruction);
    // QTEST compares the result with the row's 'address' column.
    QTEST(LinkAddress::fromFieldInstruction(instruction), "address");
}

// Only the http, https, ftp and mailto rows pass, the scheme in any case; http needs a host and
// mailto a recipient.
void TestLinkAddress::isOpenable_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("openable");

    QTest::newRow("http") << u"http://example.com/"_qs << true;
    QTest::newRow("https, upper-case scheme") << u"HTTPS://example.com/a?b=1#c"_qs << true;
    QTest::newRow("ftp") << u"ftp://ftp.example.cz/pub/"_qs << true;
    QTest::newRow("mailto") << u"mailto:jiri@example.cz"_qs << true;
    QTest::newRow("file") << u"file:///etc/passwd"_qs << false;
    QTest::newRow("bare path") << u"/usr/bin/xterm"_qs << false;
    QTest::newRow("relative desktop file") << u"spustit.desktop"_qs << false;
    QTest::newRow("windows path") << uR"(C:\Windows\system32\calc.exe)"_qs << false;
    QTest::newRow("javascript") << u"javascript:alert(1)"_qs << false;
    QTest::newRow("http without a host") << u"http:/etc/passwd"_qs << false;
    QTest::newRow("empty mailto") << u"mailto:"_qs << false;
    QTest::newRow("bookmark") << u"#kapitola"_qs << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("smb") << u"smb://server/share"_qs << false;
}

void TestLinkAddress::isOpenable()
{
    QFETCH(QString, address);
    QTEST(LinkAddress::isOpenable(address), "openable");
}

QTEST_GUILESS_MAIN(TestLinkAddress)
#include "tst_linkaddress.moc"
