#pragma once

// ":: Configuração do Usuário ::": the signed-in user's password, printers and menu look; the
// user register opens it for another user with "Senha Atual" disabled, which needs the
// administrator right.

#include "admin/configuracao_usuario.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::admin::ui {

class TfrmAlterarSenha : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAlterarSenha(QWidget *parent = nullptr);
    TfrmAlterarSenha(db::Database &db, QWidget *parent);

    static QString Caption(); // ":: Configuração do Usuário ::"

    // The user the window works on; 0 (the default) is the signed-in user.
    void setUsuario(int codigo);

    void BitBtn1Click();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();

    QTabWidget *pgcPrincipal = nullptr;
    QLineEdit *edtUsuario = nullptr;
    QLineEdit *edtSenhaAtual = nullptr;
    QLineEdit *edtNovaSenha = nullptr;
    QLineEdit *edtConfirmacao = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QComboBox *cbxImpPedido = nullptr;
    QComboBox *cbxImpNf = nullptr;
    QComboBox *cbxImpEtiqueta = nullptr;
    QComboBox *cbxImpCodebarUa = nullptr;
    QComboBox *cbxImpBoleto = nullptr;
    QLabel *lblImpBoleto = nullptr;
    QLabel *lblPadraoPedido = nullptr;
    QLabel *lblPadraoNf = nullptr;
    QLabel *lblPadraoBoleto = nullptr;
    QComboBox *cbxTipoMenu = nullptr;
    QGroupBox *grpEstilo = nullptr;
    QComboBox *cbxEstiloMenu = nullptr;
    QComboBox *cbxCorBarra = nullptr;
    QComboBox *cbxCorFonte = nullptr;
    QPushButton *btnAlterar[2] = {};
    QPushButton *btnSalvar[2] = {};
    QPushButton *btnCancelar[2] = {};
    QPushButton *btnFechar = nullptr;
    QPushButton *btnAjuda = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *paginaSenha();
    QWidget *paginaImpressoras();
    QWidget *paginaMenu();
    QWidget *botoesEdicao(int pagina);
    void FormShow();
    void mostraRegistro();
    void editando(bool sim);
    void aplicaCores();
    int usuarioAlvo() const;

    db::Database &db_;
    int usuario_ = 0;
    bool editando_ = false;
    QString nome_;
    ConfiguracaoUsuario guardada_;
};

} // namespace tarvo::admin::ui
