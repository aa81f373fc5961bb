#pragma once

// "Locais do Inventário": edits a copy of the counting locations of the detailed inventory on
// screen; the list reaches the database with the count's next save.

#include "stock/counting_transaction.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarvo::inventory {

class TfrmLocaisInventario : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLocaisInventario(const QList<stock::TRyInventLocalCount> &locais,
                                  QWidget *parent = nullptr);

    // Shows the dialog modally on a copy; OK copies the edited list back.
    static bool Executa(QList<stock::TRyInventLocalCount> &locais, QWidget *parent = nullptr);

    const QList<stock::TRyInventLocalCount> &locais() const { return locais_; }
    bool renomeando() const { return renaming_; }

    void btnAddClick();
    void btnDelClick();
    void btnEditClick();
    void btnOkClick();

    QLineEdit *edtNome = nullptr;
    QPushButton *btnAdd = nullptr;
    QListWidget *lstLocais = nullptr;
    QPushButton *btnDel = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancelar = nullptr;

private:
    void fillList();
    void setRenaming(bool renaming);
    QList<stock::TRyInventLocalCount> locais_;
    bool renaming_ = false;
};

} // namespace tarvo::inventory
