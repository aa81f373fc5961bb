#pragma once

// ":: Etiquetas de Volume ::": the separator's volume labels of one order, printed by hand on
// the user's label printer (one job per label) after the order records its separator and count.

#include "sales/saida_etiqueta.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TrptrelImpEtiqVol : public QWidget {
    Q_OBJECT
public:
    explicit TrptrelImpEtiqVol(QWidget *parent = nullptr);
    TrptrelImpEtiqVol(db::Database &db, QWidget *parent);

    // Imprimir (Ctrl+I).
    void actImprimirExecute();
    // Where the labels go; the label printer by default (tests record them).
    sales::SaidaEtiqueta saida;

    QLineEdit *edtPedido = nullptr;
    QLineEdit *edtVolumes = nullptr;
    QComboBox *cbxFuncionario = nullptr;
    QAction *actImprimir = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    bool mostrada_ = false;
};

} // namespace tarvo::logistics
