#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

// The help window: the contents at the left, taken from the help's headings, a search box
// over them, and the help's text in a browser at the right. One window serves every call
// for help; a second call brings it to the front.
class frmHelp : public QWidget
{
    Q_OBJECT

public:
    // Shows the help file in the help window, making the window when there is none;
    // nullptr when the file cannot be read.
    static frmHelp *showHelp(const QString &file, QWidget *owner);
    // The window while it is open, else nullptr.
    static frmHelp *instance();

    explicit frmHelp(QWidget *owner = nullptr);
    ~frmHelp() override;

    // Reads the help file; false when it cannot be read.
    bool load(const QString &file);

    QTreeWidget *tvContents() const { return m_contents; }
    QLineEdit *txtSearch() const { return m_search; }
    QPushButton *cbSearch() const { return m_searchButton; }
    QLabel *lblSearch() const { return m_searchResult; }
    QTextBrowser *txtHelp() const { return m_browser; }

    // The next occurrence of the search box's text after the current one, selected and
    // scrolled into view; false when the help does not contain it.
    bool findNext();
    // Scrolls the text so that a heading stands at the top.
    void showHeading(int position);
    // A link of the help: a part of the help is shown here, an address outside it is
    // handed to the desktop (browser, mail program).
    void followLink(const QUrl &link);

private:
    void fillContents();
    void placeOver(const QWidget *owner);

    QTreeWidget *m_contents = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_searchButton = nullptr;
    QLabel *m_searchResult = nullptr;
    QTextBrowser *m_browser = nullptr;
};
