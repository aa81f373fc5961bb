#pragma once

// ":: B2B - Ativação Logins ::": customers' additional contacts and, per contact, one B2B login
// row per branch with the stores it is enabled on. The login rows are kept here while the
// contact is edited and written with it in one save; what the store integration did with a
// login is shown read only.

#include "commercial/ui/frm_registro_comercial.h"
#include "sales/logins_b2b.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace tarvo::commercial {

class TfrmB2BAtivLogins : public TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmB2BAtivLogins(QWidget *parent = nullptr);
    TfrmB2BAtivLogins(db::Database &db, QWidget *parent);

    void actNovoExecute() override;
    void actAlterarExecute() override;
    void actCancelarExecute() override;
    void actSalvarExecute() override;

    // The login rows' actions.
    void btnAdicionaLoginClick();
    void btnRemoveLoginClick();
    void btnEditaLoginClick();
    void btnSalvaLoginClick();
    void btnCancelaLoginClick();

    const QList<sales::LoginB2B> &logins() const { return logins_; }

    QLineEdit *dbedtCodCli = nullptr;
    QPushButton *btnPesquisaCliente = nullptr;
    QTableWidget *grdLogins = nullptr;
    QPushButton *btnAdicionaLogin = nullptr;
    QPushButton *btnRemoveLogin = nullptr;
    QPushButton *btnEditaLogin = nullptr;
    QPushButton *btnSalvaLogin = nullptr;
    QPushButton *btnCancelaLogin = nullptr;
    QComboBox *dblkpFilial = nullptr;
    QCheckBox *ckbNewsletter = nullptr;
    QListWidget *lstLojas = nullptr;
    QLineEdit *edtNomeB2B = nullptr;
    QLineEdit *edtSobrenomeB2B = nullptr;
    QLineEdit *edtEmailB2B = nullptr;
    QPushButton *lblNome = nullptr;
    QPushButton *lblSobrenome = nullptr;
    QPushButton *lblEmail = nullptr;
    QGroupBox *grpIntegracao = nullptr;
    QComboBox *dblkpIdLoja = nullptr;

protected:
    void novoRegistro() override;
    void registroMudou() override;
    Recusa verificaExclusao() override;
    void aoExcluir() override;

private:
    struct Loja {
        int codDiv = 0;
        int idLoja = 0;
    };
    void montaLogin();
    void montaIntegracao();
    void carregaLogins();
    void mostraLogins();
    void mostraLinha();
    void preencheLojas(int codDiv, const QList<int> &marcadas);
    void atualizaIntegracao();
    void mostraIntegracao();
    void habilita();
    void leCliente();
    int linhaAtual() const;
    sales::LoginB2B linhaDigitada() const;

    QList<Loja> lojas_; // the company's stores, read once on the main thread
    QList<sales::LoginB2B> logins_;
    int editada_ = -1; // the login row being inserted or edited
    bool nova_ = false;
    int filialAoEditar_ = 0;
    QList<QWidget *> integracao_;
    QComboBox *dbcbxPessoa_ = nullptr;
};

} // namespace tarvo::commercial
