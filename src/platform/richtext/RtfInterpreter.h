#pragma once

#include <QByteArrayView>
#include <memory>

class QTextCursor;

// Walks the tokens of an RTF text with an explicit stack of group states (destination,
// character and paragraph properties, \uc) and hands text, paragraphs and pictures to
// a document builder. Never recurses; nesting deeper than MaxDepth is flattened.
class RtfInterpreter
{
public:
    static constexpr int MaxDepth = 1000;

    // replace: the cursor's document is being loaded; otherwise the content is
    // inserted at the cursor.
    RtfInterpreter(const QTextCursor &cursor, bool replace);
    ~RtfInterpreter();

    void run(QByteArrayView rtf);
    // Where the cursor stands after the content.
    int position() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
