/*
 * Declares two windows that inherit the list, search and save flow from TfrmCadastroAdmin and fill
 * in its two hooks, gravaRegistro and excluiRegistro. The bank window adds state for a key that
 * the user can edit.
 */
#pragma once

// ":: Atividades ::" and ":: Bancos ::": the company's customer activities and banks. Saving
// and deleting are admin/cadastro_atividades_bancos.h's rules.

#include "admin/cadastro_atividades_bancos.h"
#include "admin/ui/frm_cadastro_admin.h"

class QComboBox;

namespace tarvo::admin::ui {

class TfrmAtividades : public TfrmCadastroAdmin {
    Q_OBJECT
public:
    explicit TfrmAtividades(QWidget *parent = nullptr);
    explicit TfrmAtividades(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Atividades ::"

    // The constructor rebinds actNovo to this method.
    void actNovoExecute();

    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QLineEdit *dbeCodNeogrid = nullptr;
    QLineEdit *dbeCodDori = nullptr;

protected:
    // Returns the key of the saved activity, with which the base finds its row in the reloaded
    // list.
    QVariant gravaRegistro() override;
    void excluiRegistro() override;
};

class TfrmBancos : public TfrmCadastroAdmin {
    Q_OBJECT
public:
    explicit TfrmBancos(QWidget *parent = nullptr);
    explicit TfrmBancos(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Bancos ::"

    void FormShow() override;
    void actNovoExecute();
    // Must run before gravaRegistro on a change, since it records the number being replaced.
    void actAlterarExecute();
    void actCancelarExecute();

    QLineEdit *dbecod = nullptr;
    QLineEdit *dbeNome = nullptr;
    QComboBox *dbcbBancoFidc = nullptr;

protected:
    QVariant gravaRegistro() override;
    void excluiRegistro() override;

private:
    QString numeroAnterior_; // the number when "Alterar" was pressed
};

} // namespace tarvo::admin::ui
