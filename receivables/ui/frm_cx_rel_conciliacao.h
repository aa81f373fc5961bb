#pragma once

// ":: Conciliações ::": a bearer's entries not yet reconciled, or reconciled by user, over a
// period; a bearer with a password prints only after it is typed.

#include "framework/ui/frm_temp_rel.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace tarvo::app {
class ReleasePasswordCheck;
}
namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

class TfrmCXRelConciliacao : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmCXRelConciliacao(QWidget *parent = nullptr);
    explicit TfrmCXRelConciliacao(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Conciliações ::"

    void FormShow();
    void CarregaPortadores();
    bool actImprimirExecute() override;
    // The password panel's OK: prints when the password is the bearer's.
    bool btnOkSenhaClick();

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbPortador = nullptr;
    QDateEdit *dtpIni = nullptr;
    QDateEdit *dtpFim = nullptr;
    QRadioButton *rdbNaoConciliados = nullptr;
    QRadioButton *rdbConciliados = nullptr;
    QWidget *pnlSenha = nullptr;
    QLineEdit *edtSenha = nullptr;

    static app::ReleasePasswordCheck &verificacaoSenha();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool imprime();
    db::Database &db_;
    bool senhaConferida_ = false;
};

} // namespace tarvo::receivables
