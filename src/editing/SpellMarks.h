#pragma once

#include "editing/SpellCheck.h"
#include "platform/richtext/FormattedRun.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <optional>

class QMenu;
class QPainter;
class QTextBlock;
class RichTextBox;
class Speller;

// Red wavy lines under the misspelled words of one rich text box, while the user types.
// The marks are drawn over the box's view and kept beside its paragraphs, never in the
// document: its text, formats, undo, modified marker and printing know nothing of them.
// Checking waits until typing pauses and covers only the paragraphs in view whose text
// changed since they were last checked; a long document is checked as it is scrolled.
class SpellMarks : public QObject
{
    Q_OBJECT

public:
    struct Mark
    {
        int docStart = 0; // document position
        int length = 0;
        QString word;
        QString language;
    };

    // speller nullptr: the program's (PlatformServices::speller()).
    explicit SpellMarks(RichTextBox *box, Speller *speller = nullptr);
    ~SpellMarks() override;

    // A dictionary is installed for the checking to use.
    bool available() const;
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);

    // Checks the paragraphs in view that wait for it now, without waiting for the pause;
    // false while the dictionary is still loading.
    bool checkVisible();
    // Every paragraph in view is checked as it stands.
    bool visibleChecked() const;
    // The marks of the paragraphs in view as last checked.
    QList<Mark> visibleMarks() const;
    // The mark over a document position, the paragraph checked first when it waits.
    std::optional<Mark> markAt(int docPos);
    // Selects the next misspelled word after the selection, from the start again past
    // the end; false when there is none.
    bool selectNext();
    // The word of `mark` replaced by `text` as one change, in the word's format.
    void replace(const Mark &mark, const QString &text);

    // The context menu for a right click at a point of the box's view: for a marked word
    // its suggestions, "Přidat do slovníku" and "Ignorovat vše" over the items of
    // `editMenu`; nullptr when no marked word is there. The menu deletes itself on closing.
    QMenu *contextMenu(const QPoint &viewportPos, QMenu *editMenu);

signals:
    // A word was replaced by a suggestion: the change just recorded replaced `word` (with
    // its formatting) at `pos` (over the box's Text()) by `text`.
    void replaced(int pos, const QString &word, const FormattedRun &formatted, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Checked;
    const Checked *checkedOf(const QTextBlock &block) const;
    bool isCurrent(const QTextBlock &block) const;
    bool checkBlock(const QTextBlock &block); // false: the dictionary is not loaded yet
    bool waitForDictionary(const QTextBlock &block);
    void scheduleCheck(int ms);
    void idleCheck();
    void paintMarks(QPainter &painter, const QRect &area) const;
    QPointF scrollOffset() const;
    QTextBlock firstVisibleBlock() const;
    template <typename F> void forVisibleBlocks(F &&f) const;

    QPointer<RichTextBox> m_box;
    Speller *m_speller;
    SpellCheck m_check;
    QTimer m_timer;
    bool m_enabled = false;
    bool m_painting = false;
    // Raised when every earlier result is void (a word added or ignored, checking
    // switched on again).
    quint64 m_generation = 1;
};
