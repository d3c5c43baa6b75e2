#pragma once

#include <QObject>
#include <QString>

class RichTextBox;

// The plain text of a document's rich text box as the undo history sees it: kept up to
// date from the document's change notifications, together with how it differs from the
// newest snapshot's text. Recording a change then costs the characters it changed,
// never a rebuild or a copy of the whole text.
class UndoText : public QObject
{
    Q_OBJECT

public:
    // At pos, the earlier text's `removed` became the later text's `inserted`.
    struct Difference
    {
        int pos = 0;
        QString removed;
        QString inserted;
    };

    // Starts from the box's current text; snapshotText is the newest snapshot's text.
    UndoText(RichTextBox *box, const QString &snapshotText);

    // The box's text, as Text() gives it, and its length.
    const QString &liveText() const;
    int liveLength() const { return int(m_live.size()); }
    // The newest snapshot's text.
    QString snapshotText() const;
    // How the box's text differs from the newest snapshot's; the box's text then
    // becomes the newest snapshot's.
    Difference takeDifference();
    // Another snapshot became the newest (undo and redo): its text.
    void setSnapshotText(const QString &text);

    // Applies a difference to the earlier text, or takes it back from the later one.
    static QString apply(const Difference &difference, QString earlier);
    static QString revert(const Difference &difference, QString later);
    // The difference between two texts: their common start and end left out.
    static Difference between(const QString &earlier, const QString &later);

private:
    void contentsChange(int from, int charsRemoved, int charsAdded);
    void resync();

    // The box's text with a gap at the place of the last change, so that a series of
    // edits going through the text moves only what lies between two of them.
    class GapText
    {
    public:
        qsizetype size() const { return m_buffer.size() - m_gapLength; }
        QString mid(qsizetype pos, qsizetype n) const;
        void replace(qsizetype pos, qsizetype removed, const QString &inserted);
        void assign(const QString &text);
        // The whole text; built again only after a change.
        const QString &text() const;

    private:
        void moveGap(qsizetype pos);

        QString m_buffer;
        qsizetype m_gapStart = 0;
        qsizetype m_gapLength = 0;
        mutable QString m_text;
        mutable bool m_textValid = true;
    };

    RichTextBox *m_box;
    GapText m_live;
    // The pending difference from the snapshot text to m_live; its region in m_live
    // is [pos, pos + inserted.size()).
    Difference m_pending;
    bool m_hasPending = false;
};
