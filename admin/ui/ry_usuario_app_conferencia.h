#pragma once

// The conference app's panel of the users window, bound to the controls the window gives: the
// password group (two line edits whose names hold "SENHA1" and "SENHA2"), the receiving and
// inventory groups (check boxes whose names hold "CONFERENTE" and "SUPERVISOR"), the label
// printing group (its "CONFERENTE" box) and the active box. A wrong wiring throws at
// construction. The stored digest never reaches a control: a stored password shows the
// marker in both edits.

#include "admin/acesso_app_conferencia.h"

#include <QObject>

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace tarvo::db {
class Database;
}

namespace tarvo::admin::ui {

class TRyUsuarioAppConferencia : public QObject {
    Q_OBJECT
public:
    TRyUsuarioAppConferencia(QGroupBox *senha, QGroupBox *recebimento, QGroupBox *inventario,
                             QGroupBox *etiquetas, QCheckBox *ativo, QObject *parent = nullptr);

    // Loads the user's access (company 0 and user 0: none) and shows it.
    bool CarregaAcesso(db::Database &db, int empresa, int usuario);
    void DefineSomenteLeitura(bool somenteLeitura);
    // False with the whole error text when the panel may not be saved.
    bool ValidaAcesso(QString &erro) const;
    // The access as the save writes it.
    AcessoAppConferencia acesso() const;

    QLineEdit *edtSenha1 = nullptr;
    QLineEdit *edtSenha2 = nullptr;
    QCheckBox *ckbRecConferente = nullptr;
    QCheckBox *ckbRecSupervisor = nullptr;
    QCheckBox *ckbInvConferente = nullptr;
    QCheckBox *ckbInvSupervisor = nullptr;
    QCheckBox *ckbEtqConferente = nullptr;
    QCheckBox *ckbAtivo = nullptr;

private:
    void atualizaControles(bool limpaSenhas);
    void aplicaHabilitacao();
    void caixaClicada(QCheckBox *caixa);
    void senhaAlterada();
    void saidaSenha();
    void pintaSenhas(const QColor &cor);

    AcessoAppConferencia modelo_;
    bool somenteLeitura_ = true;
    bool atualizando_ = false;
};

} // namespace tarvo::admin::ui
