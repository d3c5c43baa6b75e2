#include "app/StatusBar.h"

#include "host/Maker.h"
#include "platform/LocaleText.h"
#include "platform/Twips.h"

#include <QDateTime>
#include <QLocale>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

namespace {

struct PanelSpec
{
    const char *key;
    const char *text;
    const char *toolTip;
    int widthTwips;
    const char *accessibleName; // what a screen reader calls the panel
};

const PanelSpec specs[StatusBar::PanelCount] = {
    {"logo", "", nullptr, 1100, "Logo autora - webová stránka"},
    {"", " Řádek: 0 / Znak: 0 / Výběr: 0", "", 3000, "Pozice kurzoru"},
    {"", "0 řádků", "Všechny řádky v dokumentu", 1440, "Počet řádků"},
    {"modified", " Upraveno", "", 1440, "Upraveno - klikněte pro uložení"},
    {"filesize", " 0 bajtů", "Velikost souboru - klikni na mě", 1440, "Velikost souboru"},
    {"date", "", "Datum - klikni na mě", 1440, "Datum"},
    {"time", "", "Aktuální čas - klikni na mě", 1440, "Aktuální čas"},
};

} // namespace

StatusBar::StatusBar(QWidget *parent) : QStatusBar(parent), m_clock(new QTimer(this))
{
    setObjectName(QStringLiteral("sbBar"));
    setSizeGripEnabled(false);
    setFixedHeight(Twips::toPixels(285));
    // A panel of fixed size takes new text without a new layout of the whole bar, which
    // would repaint every panel on every key. QStatusBar keeps 3 pixels above its
    // widgets and 2 below; the panels are as high as the design's bar allows, or as
    // their texts' accents and descenders need.
    const int panelHeight = [this] {
        QLabel probe(QStringLiteral("Řádek: 1 / Ůgj"), this);
        probe.setFrameShape(QFrame::Panel);
        return std::max(Twips::toPixels(285) - 5, probe.sizeHint().height());
    }();
    for (int i = 0; i < PanelCount; ++i) {
        const PanelSpec &s = specs[i];
        auto *label = new QLabel(QString::fromUtf8(s.text), this);
        label->setObjectName(QStringLiteral("sbBarPanel%1").arg(i + 1));
        label->setProperty("panelKey", QString::fromUtf8(s.key));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setFixedSize(Twips::toPixels(s.widthTwips), panelHeight);
        label->setToolTip(s.toolTip ? QString::fromUtf8(s.toolTip) : QString());
        label->setAccessibleName(QString::fromUtf8(s.accessibleName));
        label->installEventFilter(this);
        addWidget(label);
        m_panels << label;
    }
    QLabel *logo = m_panels[0];
    logo->setToolTip(Maker::webAddress() + QStringLiteral(" - klikni na mě"));
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(QIcon(QStringLiteral(":/images/logo.svg")).pixmap(16, 16));
    logo->setCursor(Qt::PointingHandCursor);
    m_panels[3]->setEnabled(false);
    // The designed height is for the design's smaller font: the bar grows until the
    // panels hold their texts' accents and descenders.
    setFixedHeight(std::max(height(), sizeHint().height()));

    refreshClock();
    connect(m_clock, &QTimer::timeout, this, &StatusBar::refreshClock);
    m_clock->start(1000);
}

QLabel *StatusBar::panel(int index) const
{
    return (index >= 1 && index <= PanelCount) ? m_panels[index - 1] : nullptr;
}

QLabel *StatusBar::panel(const QString &key) const
{
    return panel(indexOf(key));
}

QString StatusBar::key(int index) const
{
    const QLabel *p = panel(index);
    return p ? p->property("panelKey").toString() : QString();
}

int StatusBar::indexOf(const QString &key) const
{
    if (key.isEmpty())
        return 0;
    for (int i = 0; i < PanelCount; ++i)
        if (m_panels[i]->property("panelKey").toString() == key)
            return i + 1;
    return 0;
}

QString StatusBar::panelText(int index) const
{
    const QLabel *p = panel(index);
    return p ? p->text() : QString();
}

void StatusBar::setPanelText(int index, const QString &text)
{
    QLabel *p = panel(index);
    if (!p)
        return;
    p->setText(text);
    // A text longer than the designed width (the line numbers of a long document, the
    // size of a large file) widens its panel instead of being cut off; the panel goes
    // back to the designed width once its text fits there again. The bar is laid out
    // anew only when a width changes.
    const QMargins frame = p->contentsMargins();
    const int indent = p->indent() >= 0                ? p->indent()
                       : p->frameWidth() > 0 ? p->fontMetrics().horizontalAdvance(u'x') / 2
                                             : 0;
    const int needed = frame.left() + frame.right() + 2 * p->margin() + indent +
                       p->fontMetrics().horizontalAdvance(text) + 1;
    const int width = std::max(Twips::toPixels(specs[index - 1].widthTwips), needed);
    if (p->minimumWidth() != width)
        p->setFixedWidth(width);
}

bool StatusBar::panelEnabled(int index) const
{
    const QLabel *p = panel(index);
    return p && p->isEnabled();
}

void StatusBar::setPanelEnabled(int index, bool enabled)
{
    if (QLabel *p = panel(index))
        p->setEnabled(enabled);
}

void StatusBar::refreshClock()
{
    m_panels[5]->setText(LocaleText::shortDate());
    m_panels[6]->setText(LocaleText::shortTime());
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    // Disabled panels still report their clicks: the handler decides what they do.
    if (event->type() == QEvent::MouseButtonRelease) {
        const int i = int(m_panels.indexOf(static_cast<QLabel *>(watched))) + 1;
        if (i > 0 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            emit PanelClick(i, key(i));
    }
    return QStatusBar::eventFilter(watched, event);
}
