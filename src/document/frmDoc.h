#pragma once

#include "editing/UndoElement.h"

#include <QList>
#include <QWidget>

class QAction;
class QMdiSubWindow;
class QMenu;
class RichTextBox;
class Ruler;
class UndoText;
class frmMDI;

// A document window: the ruler over the rich text box, its own menu bar (shown in
// the frame while it is active), the modified marker and the undo history.
// The caption is the document's identity: "Dokument N" until it has a file, then
// the file's full path.
class frmDoc : public QWidget
{
    Q_OBJECT

public:
    explicit frmDoc(frmMDI *frame);
    ~frmDoc() override;

    QMdiSubWindow *subWindow() const { return m_subWindow; }
    void setSubWindow(QMdiSubWindow *sub);

    QString caption() const;
    void setCaption(const QString &caption);
    // False while the caption starts with "Dokument": the document has no file yet.
    bool hasFile() const;

    // The modified marker ("*" or "") kept in the rich text box's Tag.
    bool isModified() const;
    void setMarker(const QString &marker);

    RichTextBox *rtbText = nullptr;
    Ruler *picRuler = nullptr;

    // Undo history (recording is on from the end of the load).
    bool trapUndo = false;
    QList<UndoElement> UndoStack;
    QList<UndoElement> RedoStack;
    // The text as the history sees it (made by the first recorded change).
    UndoText *undoText = nullptr;

    // Lifecycle
    void Load();       // the Editor settings, the caret report, the first undo snapshot
    void Activate();   // frame toolbars, check marks, file-size and modified panels

    // The window's own menus (their order is the menu bar's).
    const QList<QMenu *> &menus() const { return m_menus; }
    QMenu *menu(const QString &name) const;
    QAction *menuItem(const QString &name) const;

    // Undo and redo
    QString Change(const QString &lParam1, const QString &lParam2, int startSearch) const;
    void Undo();
    void Redo();
    void UpdateUndoRedoCommands();
    void rtbText_Change();     // records the change and marks the document modified

    // The caret report and its line arithmetic
    void rtbText_SelChange();
    int GetTotalLines(const RichTextBox *RTF) const;
    int GetCurrentLine(const RichTextBox *RTF) const;
    int GetColumnIndex(const RichTextBox *RTF) const;

    // Formatting
    void TBold();
    void TItalic();
    void TUnderline();
    void TextFontColor();
    void TLeft();
    void TCenter();
    void TRight();
    void TBullets();
    void TBarFormatUn();
    void FontDialog();
    void UpperCase();
    void LowerCase();

    // Search
    void FindNextWord();
    void ReplaceWord();
    void ReplaceNextWord();

    // Editor keys
    void rtbText_KeyDown(int &keyCode, int shift);
    void rtbText_KeyUp(int &keyCode, int shift);
    void rtbText_MouseUp(int button, int shift, int x, int y);

signals:
    void closed(frmDoc *doc);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMenus();
    void layoutChildren();
    int windowStateCode() const;

    frmMDI *m_frame;
    QMdiSubWindow *m_subWindow = nullptr;
    QList<QMenu *> m_menus;
};
