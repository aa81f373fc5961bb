/*
 * Declares the seller form on top of the shared registration form. Its widgets start as null
 * pointers, are created by the private page builders that the constructor runs, and belong to Qt's
 * object tree. The event handlers are public and can be called directly, while saving and deleting
 * are overrides of the base class's protected methods.
 */
#pragma once

// ":: Vendedores ::": the company's sellers with commission, supervisor, handheld, commercial
// allowance, counter selling, price lists, personal data and commission payment. Saving and
// deleting are admin/cadastro_vendedores.h's rules; additional lists are linked at once.

#include "admin/cadastro_vendedores.h"
#include "admin/ui/frm_cadastro_admin.h"

// Forward declarations are enough here, as the header holds just pointers to these widgets.
class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace tarvo::admin::ui {

class TfrmVendedores : public TfrmCadastroAdmin {
    Q_OBJECT
public:
    // Uses the application's shared connection; the other constructor takes the connection to work
    // on.
    explicit TfrmVendedores(QWidget *parent = nullptr);
    explicit TfrmVendedores(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Vendedores ::"

    void FormShow() override;
    void actNovoExecute();
    // Adding and removing links do nothing unless the record is being edited; removal also needs a
    // selected row and an existing seller.
    void actAddVendLstPrcExecute();
    void actExcluirVendLstPrcExecute();
    void dbeLimVbNegExit();
    void bbtnPesquisarCEPClick();
    void dbcepExit();
    void btnPesquisarCliClick();
    void btnPesquisarFornClick();
    void dbchkHabPdaClick();
    void chkBalcaoClick();

    QTabWidget *pgcVendedor = nullptr;
    QWidget *tbsBasicas = nullptr, *tbsVerba = nullptr, *tbsListas = nullptr,
            *tbsPessoais = nullptr, *tbsComissoes = nullptr;
    QLineEdit *dbeCodigo = nullptr, *dbeNome = nullptr, *dbeComissao = nullptr,
              *dbeEmail = nullptr, *dbeObs = nullptr, *dbeCodIntegracao = nullptr;
    QComboBox *dblkSupervisor = nullptr, *dblkPda = nullptr;
    QCheckBox *dbchkHabPda = nullptr, *dbchkAtivo = nullptr, *chkBalcao = nullptr;
    QCheckBox *dbchkHabVerba = nullptr;
    QLineEdit *dbeLimVbNeg = nullptr, *dbePercEmpresa = nullptr, *dbePercVendedor = nullptr,
              *dbePercVendas = nullptr, *dbePercInadimpl = nullptr;
    // The default list, a field of the seller's row, unlike cbListaExtra, which offers lists still
    // to be linked.
    QComboBox *dblkLista = nullptr;
    QCheckBox *dbchkExclusivaAfv = nullptr;
    QTableWidget *grdListas = nullptr;
    QComboBox *cbListaExtra = nullptr;
    QPushButton *btnAddLista = nullptr, *btnExcluirLista = nullptr;
    QLineEdit *dbeCpf = nullptr, *dbeRg = nullptr, *dbeCnh = nullptr, *dbeEndereco = nullptr,
              *dbeNumero = nullptr, *dbeComplemento = nullptr, *dbeBairro = nullptr,
              *dbeCep = nullptr, *dbeUf = nullptr, *dbeTelefones = nullptr, *dbeCelular = nullptr,
              *dbeObsVendedor = nullptr;
    // Choosing a city here also sets UF, so dbeUf is filled from the row and not typed.
    QComboBox *dblkCidade = nullptr;
    QPushButton *bbtnPesquisarCEP = nullptr;
    QPushButton *btnPesquisarCli = nullptr, *btnPesquisarForn = nullptr;
    QLineEdit *dbeCliPgto = nullptr, *dbeFornPgto = nullptr, *dbeSerie = nullptr,
              *dbeEspecie = nullptr;
    QComboBox *dblkFpgBaixaCr = nullptr, *dblkFilial = nullptr, *dbcbTipoTit = nullptr,
              *dblkCpgLancto = nullptr, *dblkFpgBaixaCp = nullptr;

protected:
    QVariant gravaRegistro() override;
    void excluiRegistro() override;

private:
    void montaBasicas();
    void montaVerba();
    void montaListas();
    void montaPessoais();
    void montaComissoes();
    void preencheListas();
    // Runs on showing, on a change of row, on a new record and after a link is added or removed.
    void mostraListasExtras();
    // A snapshot of the current row for the validation and saving rules.
    CadastroVendedor cadastro() const;
    void escolheParte(int tipo, const QString &campo);
    void travaPdaEIntegracao();
};

} // namespace tarvo::admin::ui
