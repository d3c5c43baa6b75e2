/*
 * Shows the copies a RecoveryStore found from a run that did not end normally, and records in
 * m_choice which button closed the dialog. The dialog itself touches no files or windows; offer
 * acts on the choice after exec returns. Recover opens each copy through
 * FileCommands::RecoverDocument and then clears the store's leftovers; Discard, after a yes/no
 * question, only clears them; any other way of closing keeps Later and leaves the copies for the
 * next start.
 */
#include "app/frmRecovery.h"

#include "document/FileCommands.h"
#include "platform/PlatformServices.h"
#include "platform/Prompts.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmRecovery::frmRecovery(const QList<RecoveredCopy> &copies, QWidget *parent)
    : QDialog(parent), m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("frmRecovery"));
    setWindowTitle(QStringLiteral("Obnovení dokumentů"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Program nebyl minule řádně ukončen. Tyto dokumenty "
                                            "měly neuložené změny:"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_list->setObjectName(QStringLiteral("lstRecovery"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        {QStringLiteral("Dokument"), QStringLiteral("Soubor"), QStringLiteral("Uloženo")});
    for (const RecoveredCopy &c : copies) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, c.caption);
        // A copy with no path belongs to a document that never had a file.
        item->setText(1, c.path.isEmpty() ? QStringLiteral("(bez souboru)") : c.path);
        // A fixed day.month.year pattern is used, whatever the locale's own date order.
        item->setText(2, QLocale().toString(c.time, QStringLiteral("d.M.yyyy H:mm:ss")));
    }
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_list);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *recover = buttons->addButton(QStringLiteral("&Obnovit"), QDialogButtonBox::AcceptRole);
    recover->setObjectName(QStringLiteral("cmdRecover"));
    // Default button, so Enter recovers.
    recover->setDefault(true);
    QPushButton *discard =
        buttons->addButton(QStringLiteral("&Zahodit"), QDialogButtonBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("cmdDiscard"));
    // m_choice is set before accept because offer reads it only after exec has returned.
    connect(recover, &QPushButton::clicked, this, [this] {
        m_choice = Recover;
        accept();
    });
    connect(discard, &QPushButton::clicked, this, &frmRecovery::discardClicked);
    layout->addWidget(buttons);
    resize(640, 300);
}

void frmRecovery::discardClicked()
{
    // Any answer but Yes returns without closing, leaving the user in the list with nothing
    // changed.
    if (PlatformServices::prompts().MsgBox(
            QStringLiteral("Opravdu zahodit neuložené změny těchto dokumentů? "
                           "Tento krok nelze vrátit."),
            Prompts::YesNo | Prompts::Question) != Prompts::Yes)
        return;
    m_choice = Discard;
    accept();
}

int frmRecovery::offer(RecoveryStore &store, QWidget *parent)
{
    const QList<RecoveredCopy> copies = store.takeLeftOver();
    if (copies.isEmpty()) {
        store.discardLeftOver(); // empty folders of earlier runs
        return 0;
    }
    frmRecovery dialog(copies, parent);
    dialog.exec();
    int recovered = 0;
    switch (dialog.choice()) {
    case Recover:
        // Only successful recoveries are counted: three copies with one failing return 2.
        for (const RecoveredCopy &c : copies)
            if (FileCommands::RecoverDocument(c))
                ++recovered;
        store.discardLeftOver();
        break;
    case Discard: store.discardLeftOver(); break;
    // Later leaves the store untouched, so the same copies are offered at the next start.
    case Later: break;
    }
    return recovered;
}
