#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextFormat>
#include <future>
#include <memory>

class Hunspell;

// Spelling dictionaries by language ("cs_CZ", "en_US"), with the user's own words and the
// words ignored for this run. The user's words are a plain UTF-8 list, one word a line,
// kept in a file; every window's checking shares one speller, so a word added or ignored
// in one window counts in all of them.
class Speller : public QObject
{
    Q_OBJECT

public:
    explicit Speller(const QString &personalFile = QString());
    ~Speller() override;

    static const QString Czech;   // "cs_CZ"
    static const QString English; // "en_US"

    // A character format's language, as the Windows language number (1029 Czech, 1033
    // English, ...) that RTF's \lang carries; a reader of a file sets it.
    static constexpr int LanguageProperty = QTextFormat::UserProperty + 400;
    // The dictionary for a language number: English for any English variety (1033, 2057,
    // 3081, ...), Czech otherwise.
    static QString dictionaryFor(int languageNumber);

    // The language whose dictionary the checking needs before it can run at all.
    bool available() const { return hasLanguage(Czech); }
    virtual bool hasLanguage(const QString &language) const = 0;
    // The dictionary is loaded; the first question starts loading it in the background.
    virtual bool ready(const QString &language) = 0;

    // A word of the language, one of the user's words or one ignored. A language without
    // a dictionary, or one still loading, finds every word correct.
    bool isCorrect(const QString &word, const QString &language);
    QStringList suggestions(const QString &word, const QString &language, int most = 6);

    void addWord(const QString &word);    // kept in the user's list
    void ignoreWord(const QString &word); // for this run
    QString personalFile() const { return m_personalFile; }

signals:
    void wordsChanged(); // added or ignored: what was marked may be correct now

protected:
    virtual bool dictionaryHas(const QString &word, const QString &language) = 0;
    virtual QStringList dictionarySuggestions(const QString &word, const QString &language) = 0;

private:
    bool known(const QString &word) const;

    QString m_personalFile;
    QSet<QString> m_personal;
    QSet<QString> m_ignored;
};

// Hunspell's dictionaries: "<language>.aff" and "<language>.dic" in the first folder that
// holds both. Loading a dictionary takes a while (the Czech one about a fifth of a second),
// so it runs in the background and the text is checked once it is there.
class HunspellSpeller : public Speller
{
    Q_OBJECT

public:
    HunspellSpeller(const QStringList &folders, const QString &personalFile);
    ~HunspellSpeller() override;

    // Where the system's dictionaries are installed.
    static QStringList systemFolders();
    // The user's word list in the user's configuration folder.
    static QString defaultPersonalFile();

    bool hasLanguage(const QString &language) const override;
    bool ready(const QString &language) override;

protected:
    bool dictionaryHas(const QString &word, const QString &language) override;
    QStringList dictionarySuggestions(const QString &word, const QString &language) override;

private:
    struct Dictionary
    {
        std::shared_future<std::shared_ptr<Hunspell>> loading;
        std::shared_ptr<Hunspell> hunspell;
    };
    Hunspell *dictionary(const QString &language);
    QString pathOf(const QString &language, const char *suffix) const;

    QStringList m_folders;
    QHash<QString, Dictionary> m_dictionaries;
    QHash<QString, bool> m_present;
};
