#pragma once

// Copies one user's access to another user of the current company (the user register's
// "Copia Acesso"), through SP_ERP_COPIAACESSOUSUARIO as the signed-in administrator.

#include "framework/ui/frm_temp_new_form.h"

class QComboBox;

namespace tarvo::db {
class Database;
}

namespace tarvo::admin::ui {

class TfrmCopiaAcessoUsuarios : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmCopiaAcessoUsuarios(QWidget *parent = nullptr);
    TfrmCopiaAcessoUsuarios(db::Database &db, QWidget *parent);

    static QString Caption(); // ":: Copia Acesso Usuários ::"

    // Both lists: the current company's users by NOME.
    void FormShow();
    void actCopiarExecute();

    QComboBox *dblckUsuarioOrigem = nullptr;
    QComboBox *dblckUsuarioDestino = nullptr;
    QAction *actCopiar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
};

} // namespace tarvo::admin::ui
