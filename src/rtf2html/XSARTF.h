#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>

// Kinds of the tokens the section reader reports (32-bit values).
enum TokenKind : qint32 {
    tkGroupOpen = 0,  // "{"
    tkGroupClose = 1, // "}"
    tkControl = 2,    // a control word or symbol, normalised and in lower case
    tkHexChar = 3,    // a hex escape "\'hh"
    tkText = 4,       // anything else: a run of text, line breaks included
};

// A simple, forgiving RTF tokenizer. It reports tokens in text order through
// OnNextToken and, with group collection on (Section false, the default), gathers the
// tokens of each innermost group into one text reported by OnNextSection when the
// group closes. It knows braces, control words, hex escapes and text runs, nothing
// of RTF's destinations or formatting state.
//
// Use: set Section if wanted, OpenRTF, then Start. Every event is raised from inside
// Start. A token handed to OnNextToken is a view that is valid only during the call.
// A handler that throws ends the reading like any other error of it.
class XSARTF
{
public:
    using TokenHandler = std::function<void(QStringView strToken, TokenKind lngToken)>;
    using SectionHandler = std::function<void(const QString &strSection)>;

    TokenHandler OnNextToken;
    SectionHandler OnNextSection;

    // Stores the text with its one fix-up; keeps the group stack of an earlier reading.
    bool OpenRTF(const QString &RTF);
    // Reads the whole text. False when OpenRTF was never called or the reading failed;
    // after a failed reading errorString() holds the failure message for the user.
    bool Start();
    QString errorString() const { return m_Error; }

    bool Section() const { return m_Section; }
    void setSection(bool blnValue) { m_Section = blnValue; }

    // The failure message, two lines joined by CR LF.
    static QString failureMessage();

    // Groups open inside each other beyond this depth end the reading with a failure:
    // no document needs them, and each one costs memory while it is open.
    static constexpr qsizetype MaxGroupDepth = 4096;

private:
    enum class Collected { No, Yes, Failed };

    qsizetype FindTokenEnd(qsizetype p) const;
    Collected CollectSectionToken(QStringView token, TokenKind kind);

    QString m_RTF;
    bool m_Opened = false;
    bool m_Section = false;
    bool m_InGroup = false;
    // The text of the open groups, one after another, and where each one starts in it.
    // Only the innermost group still grows: a group that holds another is complete up
    // to the first group inside it.
    QString m_Collected;
    QList<qsizetype> m_Stack;
    bool m_LastControl = false;
    QString m_Control; // the normalised control word being reported, reused
    QString m_Error;
};
