#pragma once

#include <QList>
#include <QString>

class QTextBlock;
class Speller;

// The misspelled words of one paragraph's text. Skipped are words holding a digit, words
// written all in capitals (abbreviations) and whatever stands in the same run of
// non-blank characters as "@" or "://" (e-mail and web addresses). A hyphenated word is
// correct as a whole or when each of its parts is; otherwise the wrong parts are marked.
class SpellCheck
{
public:
    struct Word
    {
        int start = 0; // in the paragraph's text
        int length = 0;
        QString text;
        bool operator==(const Word &) const = default;
    };

    explicit SpellCheck(Speller &speller) : m_speller(speller) {}

    QList<Word> misspelled(const QString &text, const QString &language) const;

    // The words of a paragraph's text that are checked at all.
    static QList<Word> words(const QString &text);
    // The dictionary for a paragraph: its first character's language
    // (Speller::LanguageProperty), else Czech.
    static QString languageOf(const QTextBlock &block);

private:
    Speller &m_speller;
};
