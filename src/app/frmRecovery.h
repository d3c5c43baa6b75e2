#pragma once

#include "document/Autosave.h"

#include <QDialog>

class QTreeWidget;

// "Obnovení dokumentů": the copies left by a run that did not end normally, each with
// its caption, file and time. "Obnovit" opens every one in a window of its own;
// "Zahodit" throws them away after a confirmation. Closed otherwise, the copies wait for
// the next start.
class frmRecovery : public QDialog
{
    Q_OBJECT

public:
    frmRecovery(const QList<RecoveredCopy> &copies, QWidget *parent = nullptr);

    enum Choice { Later, Recover, Discard };
    Choice choice() const { return m_choice; }

    // At start-up: offers what the store finds left over and carries out the choice.
    // Returns the number of documents recovered.
    static int offer(RecoveryStore &store, QWidget *parent);

private:
    void discardClicked();

    QTreeWidget *m_list;
    Choice m_choice = Later;
};
