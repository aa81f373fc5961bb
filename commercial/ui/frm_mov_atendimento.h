#pragma once

// " :: Movimentação de Atendimento ::": moves the route maintenance's current customer to
// another day of the same seller. Opened only by the route maintenance.

#include "framework/ui/frm_temp_new_form.h"

class QComboBox;
class QLineEdit;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

class TfrmRotVisAjuste;

class TfrmMovAtendimento : public TfrmTempNewForm {
    Q_OBJECT
public:
    TfrmMovAtendimento(db::Database &db, TfrmRotVisAjuste &manutencao, QWidget *parent);

    static QString Caption();

    // The customer and its current day ("Atendimento Atual", upper case).
    void Carrega(int cliente, const QString &nome, const QString &atual);
    void actAlterarExecute();

    QLineEdit *edtCodCli = nullptr;
    QLineEdit *edtNomeCli = nullptr;
    QLineEdit *edtAtendAtual = nullptr;
    QComboBox *dblckNovoAtend = nullptr;
    QToolButton *spbAlterar = nullptr;

private:
    db::Database &db_;
    TfrmRotVisAjuste &manutencao_;
    int cliente_ = 0;
};

} // namespace tarvo::commercial
