#pragma once

#include "host/Host.h"

#include <QLabel>
#include <QStatusBar>

class QTimer;

// The frame's status bar: seven panels addressed by position (1 to 7) or by key.
// 1 "logo", 2 caret position, 3 line count, 4 "modified", 5 "filesize", 6 "date", 7 "time".
class StatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget *parent = nullptr);

    static constexpr int PanelCount = 7;

    QLabel *panel(int index) const;          // 1-based
    QLabel *panel(const QString &key) const; // by key; nullptr for none
    QString key(int index) const;
    int indexOf(const QString &key) const;

    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);
    bool panelEnabled(int index) const;
    void setPanelEnabled(int index, bool enabled);
    QLabel *panel(Panel p) const { return panel(int(p)); }

    // Puts the current date and time into panels 6 and 7.
    void refreshClock();

signals:
    void PanelClick(int index, const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QLabel *> m_panels;
    QTimer *m_clock;
};
