#pragma once

// " :: Ficha Cadastral :: ": prints the customer registration sheet, filled with a customer's
// data ("Sim") or blank ("Não").

#include "framework/ui/frm_temp_new_form.h"

#include <QVariantMap>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

class TfrmFichaCadastral : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmFichaCadastral(QWidget *parent = nullptr);
    TfrmFichaCadastral(db::Database &db, QWidget *parent);
    ~TfrmFichaCadastral() override;

    static QString Caption();

    void wwrdgSelecionaClick();
    // A code other than empty or "0" loads that customer of the company; otherwise the
    // customer search opens and its choice is loaded.
    void edtCodClienteExit();
    void actImprimirExecute();

    QRadioButton *rdbSim = nullptr;
    QRadioButton *rdbNao = nullptr;
    QLineEdit *edtCodCliente = nullptr;
    QLabel *lblNomeCliente = nullptr;
    QPushButton *btnImprimir = nullptr;
    QAction *actImprimir = nullptr;

private:
    bool carrega(int codigo);

    db::Database &db_;
    QVariantMap dados_;
};

} // namespace tarvo::commercial
