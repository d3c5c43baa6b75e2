#pragma once

#include "rtf2html/XSARTF.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

// Turns the RTF text of a document into a fragment of HTML source: paragraphs with
// their alignment, bold, italic and underline, font face, size and colour, bullet
// lists, pictures as empty image tags, and text with HTML's special characters as
// entities. It listens to two section readers: one reads the whole document with
// group collection on, the other one section (a picture, a font entry, the colour
// table) at a time, token by token.
//
// The output format is fixed: font, size and colour tags are not nested in the
// paragraphs but closed once, when HTML is read. The shown text of a HYPERLINK field
// is kept, inside an <a href> when its address is a web, FTP or mail address.
class XToHtml
{
public:
    XToHtml();
    ~XToHtml();
    XToHtml(const XToHtml &) = delete;
    XToHtml &operator=(const XToHtml &) = delete;

    // True when the whole text was read; false when the reading failed.
    bool ConvertRTF(const QString &varRTF);
    // The failure messages of the last conversion, in order, for the caller to show: a
    // section that fails is left out and the conversion goes on, a failed reading ends it.
    const QStringList &failures() const { return m_Failures; }
    // Closes the colour, size and font tags still open, then returns the HTML.
    QString HTML();

private:
    void m_XSARtf_OnNextToken(QStringView strToken, TokenKind lngToken);
    void m_XSARtf_OnNextSection(const QString &strSection);
    void m_rtfSection_OnNextToken(QStringView strToken, TokenKind lngToken);

    bool readSection(const QString &strSection, int kind);
    bool linkSection(const QString &strSection);
    void endParagraph();
    void appendEscaped(QStringView text);

    QString m_HTML;
    QString m_Paragraph;
    qint32 m_Align = 0;
    bool m_BodyStarted = false;
    bool m_InList = false;
    bool m_FontTableDone = false;
    bool m_ColorTableDone = false;
    bool m_FontOpen = false;
    bool m_SizeOpen = false;
    bool m_ColorOpen = false;
    qint32 m_SectionKind = 0;
    qint64 m_PicWidth = 0;
    qint64 m_PicHeight = 0;
    QString m_FontKey;
    QString m_FontName;
    qint64 m_Red = 0;
    qint64 m_Green = 0;
    qint64 m_Blue = 0;
    // Keys are kept in lower case: they compare without regard to case.
    QHash<QString, QString> m_Fonts;
    QHash<QString, QString> m_Colors;
    // A HYPERLINK field being read: its address and the text of its result so far.
    bool m_InLink = false;
    QString m_LinkAddress;
    QString m_LinkText;
    QString m_SectionText;
    QStringList m_Failures;
    std::unique_ptr<XSARTF> m_XSARtf;
    std::unique_ptr<XSARTF> m_rtfSection;
};
