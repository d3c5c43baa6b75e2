#include "platform/richtext/RtfUndeclaredUtf8.h"

#include "platform/richtext/RtfTokenizer.h"

#include <algorithm>

namespace {

// Checks bytes for UTF-8 one at a time; a sequence may run on over several tokens of
// text and escapes, but never across a control word or a brace.
class Utf8Run
{
public:
    bool add(unsigned char b)
    {
        if (m_pending == 0) {
            if (b < 0x80)
                return true;
            m_seen = true;
            if (b >= 0xC2 && b <= 0xDF) {
                m_pending = 1;
            } else if (b >= 0xE0 && b <= 0xEF) {
                m_pending = 2;
            } else if (b >= 0xF0 && b <= 0xF4) {
                m_pending = 3;
            } else {
                return false;
            }
            m_lead = b;
            m_first = true;
            return true;
        }
        if ((b & 0xC0) != 0x80)
            return false;
        if (m_first) {
            // Overlong forms, surrogates and code points beyond U+10FFFF.
            if ((m_lead == 0xE0 && b < 0xA0) || (m_lead == 0xED && b > 0x9F) ||
                (m_lead == 0xF0 && b < 0x90) || (m_lead == 0xF4 && b > 0x8F))
                return false;
            m_first = false;
        }
        --m_pending;
        return true;
    }
    bool complete() const { return m_pending == 0; }
    bool seen() const { return m_seen; }

private:
    int m_pending = 0;
    unsigned char m_lead = 0;
    bool m_first = false;
    bool m_seen = false;
};

bool declaresCodePage(QByteArrayView name, bool hasParam, int param)
{
    if (name == "ansicpg" || name == "cpg" || name == "mac" || name == "pc" || name == "pca")
        return true;
    return name == "fcharset" && hasParam && param != 0;
}

} // namespace

bool RtfUndeclaredUtf8::holds(QByteArrayView rtf)
{
    // Most files declare their code page in the header; the others without 8-bit text
    // have nothing to decide.
    if (rtf.contains(QByteArrayView("\\ansicpg")))
        return false;
    const bool eightBit = std::any_of(rtf.begin(), rtf.end(), [](char c) { return c & 0x80; });
    if (!eightBit && !rtf.contains(QByteArrayView("\\'")))
        return false;

    RtfTokenizer tokenizer(rtf);
    Utf8Run run;
    int uc = 1;   // fallback characters after \uN, as the last \ucN said
    int skip = 0; // fallback characters still to pass over
    for (;;) {
        const RtfTokenizer::Token t = tokenizer.next();
        switch (t.kind) {
        case RtfTokenizer::End: return run.complete() && run.seen();
        case RtfTokenizer::Word:
            if (!run.complete() || declaresCodePage(t.name, t.hasParam, t.param))
                return false;
            if (skip > 0) {
                --skip;
                break;
            }
            if (t.name == "uc" && t.hasParam)
                uc = std::clamp(t.param, 0, 16);
            else if (t.name == "u" && t.hasParam)
                skip = uc;
            break;
        case RtfTokenizer::Hex:
            if (skip > 0) {
                --skip;
                break;
            }
            if (!run.add(t.byte))
                return false;
            break;
        case RtfTokenizer::Text: {
            QByteArrayView data = t.data;
            if (skip > 0) {
                const qsizetype n = std::min<qsizetype>(skip, data.size());
                skip -= int(n);
                data = data.sliced(n);
            }
            for (const char c : data) {
                if (!run.add(uchar(c)))
                    return false;
            }
            break;
        }
        case RtfTokenizer::GroupOpen:
        case RtfTokenizer::GroupClose:
        case RtfTokenizer::Symbol:
        case RtfTokenizer::Binary:
            if (!run.complete())
                return false;
            skip = 0;
            break;
        }
    }
}
