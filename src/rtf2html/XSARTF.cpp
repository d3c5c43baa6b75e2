#include "rtf2html/XSARTF.h"

#include <stdexcept>

namespace {

inline bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}
inline bool isBlank(QChar c)
{
    return c == u' ' || isLineBreak(c);
}

} // namespace

QString XSARTF::failureMessage()
{
    return QStringLiteral("Soubor: dlouhý, nestandardní RTF nebo jiná chyba!!!\r\n"
                          "Omlouvám se dokment nelze převést na HTML kód.");
}

bool XSARTF::OpenRTF(const QString &RTF)
{
    m_RTF = RTF;
    // The rich edit control writes a literal bullet and tab after the reset of a bullet
    // paragraph; they would show up as text of the next paragraph.
    static const QString written = QStringLiteral("\\par {\\pntext\\f3\\'B7\\tab}\\pard\\'b7\\tab");
    static const QString wanted = QStringLiteral("\\par {\\pntext\\f3\\'B7\\tab}\\pard");
    if (m_RTF.contains(written))
        m_RTF.replace(written, wanted);
    m_InGroup = false;
    m_Opened = true;
    return true;
}

// The index of the last character of the token that begins at p (0-based). It may lie
// beyond the end of the text when a hex escape is cut short.
qsizetype XSARTF::FindTokenEnd(qsizetype p) const
{
    const QChar *c = m_RTF.constData();
    const qsizetype n = m_RTF.size();
    if (c[p] == u'}')
        return p;
    const bool control = c[p] == u'\\';
    qsizetype off = p;
    for (;;) {
        if (off + 1 >= n)
            return off;
        const QChar x = c[off + 1];
        switch (x.unicode()) {
        case u'\r':
        case u'\n':
        case u' ':
            // The space or line break that ends a control word belongs to it; text runs,
            // and a lone backslash directly before one, take them in.
            if (off > p && control)
                return off + 1;
            break;
        case u'\'':
            if (c[off] == u'\\')
                return off + 3;
            break;
        case u'{':
        case u'}':
        case u'\\': return off;
        default: break;
        }
        ++off;
    }
}

XSARTF::Collected XSARTF::CollectSectionToken(QStringView token, TokenKind kind)
{
    switch (kind) {
    case tkGroupOpen:
        if (m_Stack.size() >= MaxGroupDepth)
            return Collected::Failed;
        m_InGroup = true;
        m_Stack.append(m_Collected.size());
        m_Collected.append(token);
        break;
    case tkGroupClose: {
        m_InGroup = false;
        if (m_Stack.isEmpty())
            return Collected::Failed;
        const qsizetype start = m_Stack.takeLast();
        QString section = m_Collected.sliced(start);
        m_Collected.truncate(start);
        if (m_Stack.isEmpty())
            m_Collected.squeeze();
        section.append(token);
        m_LastControl = false;
        if (OnNextSection)
            OnNextSection(section);
        return Collected::Yes;
    }
    default:
        if (m_Stack.isEmpty())
            return Collected::No;
        if (m_InGroup) {
            if (m_LastControl && kind == tkText)
                m_Collected.append(u' ');
            m_Collected.append(token);
        }
        break;
    }
    m_LastControl = kind == tkControl;
    return m_InGroup ? Collected::Yes : Collected::No;
}

bool XSARTF::Start()
{
    m_Error.clear();
    if (!m_Opened)
        return false;
    try {
        const QChar *c = m_RTF.constData();
        const qsizetype n = m_RTF.size();
        qsizetype pos = 0;
        // The last character of the text never starts a token.
        while (pos < n - 1) {
            const qsizetype e = FindTokenEnd(pos);
            const qsizetype last = e < n ? e : n - 1;
            QStringView token(c + pos, last - pos + 1);

            // The token trimmed of spaces and line breaks at both ends decides its kind.
            qsizetype b = 0;
            qsizetype len = token.size();
            while (b < len && isBlank(token[b]))
                ++b;
            while (len > b && isBlank(token[len - 1]))
                --len;
            const QStringView trimmed = token.sliced(b, len - b);

            TokenKind kind = tkText;
            if (trimmed.size() == 1 && trimmed[0] == u'{') {
                kind = tkGroupOpen;
            } else if (trimmed.size() == 1 && trimmed[0] == u'}') {
                kind = tkGroupClose;
            } else if (trimmed.startsWith(u'\\')) {
                if (trimmed.size() >= 2 && trimmed[1] == u'\'') {
                    kind = tkHexChar;
                } else {
                    kind = tkControl;
                    m_Control.resize(0);
                    bool ascii = true;
                    for (QChar ch : trimmed) {
                        char16_t u = ch.unicode();
                        if (u == u'\r' || u == u'\n')
                            u = u' ';
                        else if (u >= u'A' && u <= u'Z')
                            u = char16_t(u + (u'a' - u'A'));
                        else if (u >= 0x80)
                            ascii = false;
                        m_Control.append(QChar(u));
                    }
                    if (!ascii)
                        m_Control = m_Control.toLower();
                    token = m_Control;
                }
            }

            bool report = true;
            if (!m_Section) {
                const Collected collected = CollectSectionToken(token, kind);
                if (collected == Collected::Failed)
                    throw std::runtime_error("group closed that was never opened, or "
                                             "groups nested too deep");
                report = collected == Collected::No;
            }
            if (report && OnNextToken)
                OnNextToken(token, kind);
            pos = e + 1;
        }
    } catch (...) {
        m_Error = failureMessage();
        return false;
    }
    return true;
}
