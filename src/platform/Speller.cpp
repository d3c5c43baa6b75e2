/*
 * Spell checking in two layers. Speller holds the user's word list (read once from the file,
 * appended to on each add) and the ignored words, and answers from them before asking the
 * subclass's dictionary. HunspellSpeller finds each language's files in its folders, caches
 * whether they exist, and loads the dictionary on a background thread, so a question asked before
 * the load finishes finds every word correct. wordsChanged fires after each add or ignore so that
 * marked text can be checked again.
 */
#include "platform/Speller.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <chrono>
#include <hunspell/hunspell.hxx>

const QString Speller::Czech = QStringLiteral("cs_CZ");
const QString Speller::English = QStringLiteral("en_US");

QString Speller::dictionaryFor(int languageNumber)
{
    // The primary language is the low ten bits: 0x09 English, 0x05 Czech.
    return (languageNumber & 0x3FF) == 0x09 ? English : Czech;
}

Speller::Speller(const QString &personalFile) : m_personalFile(personalFile)
{
    if (m_personalFile.isEmpty())
        return;
    QFile f(m_personalFile);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // Lines end at LF; trimming drops any CR and spaces, and blank lines are skipped.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString word = line.trimmed();
        if (!word.isEmpty())
            m_personal.insert(word);
    }
}

Speller::~Speller() = default;

bool Speller::known(const QString &word) const
{
    if (m_personal.contains(word) || m_ignored.contains(word))
        return true;
    // A word of the list written with a capital (at the start of a sentence).
    if (word.size() > 1 && word.at(0).isUpper()) {
        const QString lower = word.at(0).toLower() + word.mid(1);
        return m_personal.contains(lower) || m_ignored.contains(lower);
    }
    return false;
}

bool Speller::isCorrect(const QString &word, const QString &language)
{
    if (known(word))
        return true;
    // With no dictionary, or one not yet loaded, the word passes; the first such call starts the
    // load.
    if (!hasLanguage(language) || !ready(language))
        return true;
    return dictionaryHas(word, language);
}

QStringList Speller::suggestions(const QString &word, const QString &language, int most)
{
    if (!hasLanguage(language) || !ready(language))
        return {};
    QStringList out = dictionarySuggestions(word, language);
    if (out.size() > most)
        out.erase(out.begin() + most, out.end());
    return out;
}

void Speller::addWord(const QString &word)
{
    const QString w = word.trimmed();
    // A word with a line end would break the one-word-a-line file, and a word already listed is
    // not written twice.
    if (w.isEmpty() || w.contains(QLatin1Char('\n')) || m_personal.contains(w))
        return;
    m_personal.insert(w);
    if (!m_personalFile.isEmpty()) {
        QDir().mkpath(QFileInfo(m_personalFile).absolutePath());
        // Appended, so that a word added in another running copy is not lost.
        QFile f(m_personalFile);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append)) {
            // The file is open for appending, so its size is the length of the existing list.
            if (f.size() > 0) {
                // A list whose last line has no line end gets one first.
                QFile check(m_personalFile);
                if (check.open(QIODevice::ReadOnly) && check.seek(check.size() - 1) &&
                    check.read(1) != "\n")
                    f.write("\n");
            }
            f.write(w.toUtf8() + '\n');
        }
    }
    emit wordsChanged();
}

void Speller::ignoreWord(const QString &word)
{
    if (word.isEmpty() || m_ignored.contains(word))
        return;
    m_ignored.insert(word);
    emit wordsChanged();
}

// ---- Hunspell ---------------------------------------------------------------------------

HunspellSpeller::HunspellSpeller(const QStringList &folders, const QString &personalFile)
    : Speller(personalFile), m_folders(folders)
{}

HunspellSpeller::~HunspellSpeller()
{
    // A dictionary still loading finishes before its thread's result goes.
    for (Dictionary &d : m_dictionaries)
        if (d.loading.valid())
            d.loading.wait();
}

QStringList HunspellSpeller::systemFolders()
{
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts"),
            QStringLiteral("/usr/local/share/hunspell")};
}

QString HunspellSpeller::defaultPersonalFile()
{
    return Paths::join(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                       QStringLiteral("slovnik.txt"));
}

QString HunspellSpeller::pathOf(const QString &language, const char *suffix) const
{
    for (const QString &folder : m_folders) {
        const QString aff = Paths::join(folder, language + QStringLiteral(".aff"));
        const QString dic = Paths::join(folder, language + QStringLiteral(".dic"));
        if (QFileInfo(aff).isFile() && QFileInfo(dic).isFile())
            return qstrcmp(suffix, "aff") == 0 ? aff : dic;
    }
    return {};
}

bool HunspellSpeller::hasLanguage(const QString &language) const
{
    auto it = m_present.constFind(language);
    if (it != m_present.constEnd())
        return *it;
    const bool present = !pathOf(language, "dic").isEmpty();
    // The answer is kept for the run, so a dictionary installed later is not seen until the next
    // start.
    const_cast<HunspellSpeller *>(this)->m_present.insert(language, present);
    return present;
}

bool HunspellSpeller::ready(const QString &language)
{
    return dictionary(language) != nullptr;
}

Hunspell *HunspellSpeller::dictionary(const QString &language)
{
    if (!hasLanguage(language))
        return nullptr;
    Dictionary &d = m_dictionaries[language];
    if (d.hunspell)
        return d.hunspell.get();
    // Only the first call for a language starts a load; later calls poll the same future.
    if (!d.loading.valid()) {
        const QByteArray aff = QFile::encodeName(pathOf(language, "aff"));
        const QByteArray dic = QFile::encodeName(pathOf(language, "dic"));
        d.loading = std::async(std::launch::async, [aff, dic] {
                        return std::make_shared<Hunspell>(aff.constData(), dic.constData());
                    }).share();
    }
    // A zero wait polls without blocking. Until the load is done this returns nullptr, and callers
    // treat the language as not ready.
    if (d.loading.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return nullptr;
    // Taken from the future once, so later calls return it at the first test.
    d.hunspell = d.loading.get();
    return d.hunspell.get();
}

bool HunspellSpeller::dictionaryHas(const QString &word, const QString &language)
{
    Hunspell *h = dictionary(language);
    // The dictionaries Debian installs are UTF-8 ("SET UTF-8").
    return !h || h->spell(word.toStdString());
}

QStringList HunspellSpeller::dictionarySuggestions(const QString &word, const QString &language)
{
    Hunspell *h = dictionary(language);
    if (!h)
        return {};
    QStringList out;
    for (const std::string &s : h->suggest(word.toStdString()))
        out << QString::fromStdString(s);
    return out;
}
