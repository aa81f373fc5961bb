/*
 * Declares a Qt registration form that specialises a shared base form: showing, saving and
 * deleting are overrides, so calls made through the base class land here. The rest of the work is
 * split between handlers for buttons and field events, builders that return the form's pages, and
 * const methods that hand back form data as value structs. The widgets themselves are the shared
 * state, reached through member pointers, with one private flag beside them for the connection
 * data.
 */
#pragma once

// ":: Filiais ::": the company's branches with their per-state registrations and the connection
// to a branch's own database. Saving and deleting are admin/cadastro_filiais.h's rules; the
// stored password is never loaded into its edit.

#include "admin/cadastro_filiais.h"
#include "admin/ui/frm_cadastro_admin.h"
#include "admin/ui/frm_pesq_cliente_fornecedor.h"

#include <optional>

// Forward declarations are enough because the class only holds pointers to these types; code that
// calls into the widgets needs the full Qt headers. QLineEdit is not listed, so its declaration
// has to arrive through the includes above.
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace tarvo::admin::ui {

class TfrmFiliais : public TfrmCadastroAdmin {
    Q_OBJECT
public:
    explicit TfrmFiliais(QWidget *parent = nullptr);
    explicit TfrmFiliais(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Filiais ::"

    void FormShow() override;
    // These handlers are plain public methods, not declared as slots. Connect them with
    // member-function pointers or lambdas, since the string-based SLOT() form would not find them
    // at run time.
    void actNovoExecute();
    void actAlterarExecute();
    void cxbtnAdicionarClick();
    void cxbtnRemoverClick();
    void btnConexaoBDClick();
    void btnHelpMatrizPadraoClick();
    void dbCNPJExit();
    void dbCidadeExit();
    void dbCEPExit();
    void bbtnPesquisarCEPClick();
    void dbCNPJEnter();
    void dbIEEnter();
    void dbIEExit();
    void wwdblckTipoEstoqueSPEDChange();
    void actPesquisarClienteExecute();

    // The null defaults apply after the base constructor has finished and before this class's
    // constructor body. A widget pointer must therefore be assigned from that body onwards, and is
    // null to anything that runs earlier.
    QTabWidget *pgcDetalhe = nullptr;
    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeRazaoSocial = nullptr;
    QLineEdit *dbeNomeFantasia = nullptr;
    QLineEdit *dbCNPJ = nullptr;
    QLineEdit *dbIE = nullptr;
    QComboBox *dblcbUF = nullptr;
    QLineEdit *dbCidade = nullptr;
    QLineEdit *dbeCodIBGECid = nullptr;
    QLineEdit *dbCEP = nullptr;
    QPushButton *bbtnPesquisarCEP = nullptr;
    QLineEdit *dbEndereco = nullptr;
    QLineEdit *dbNumero = nullptr;
    QLineEdit *dbComplemento = nullptr;
    QLineEdit *dbBairro = nullptr;
    QLineEdit *dbTelefones = nullptr;
    QLineEdit *dbCelular = nullptr;
    QLineEdit *dbFax = nullptr;
    QLineEdit *dbEmail = nullptr;
    QLineEdit *dbSite = nullptr;
    QLineEdit *dbObs = nullptr;
    QLineEdit *dbInscricaoMunicipal = nullptr;
    QComboBox *dbcbMatriz = nullptr;
    QComboBox *dbcbMatrizPadrao = nullptr;
    QPushButton *btnHelpMatrizPadrao = nullptr;
    QCheckBox *dbckHabPisCofins = nullptr;
    QLineEdit *dbeAliqPis = nullptr;
    QLineEdit *dbeAliqCofins = nullptr;
    QLineEdit *dbeIEST = nullptr;
    QComboBox *dblcbUFST = nullptr;
    QComboBox *wwdblckTipoEstoqueSPED = nullptr;
    QLabel *lblFilialMestre = nullptr;
    QComboBox *dblcbFilialMestre = nullptr;
    QLabel *lblCliFornEstoque = nullptr;
    QLineEdit *dbeCliFornEstoque = nullptr;
    QPushButton *btnPesquisarCliente = nullptr;
    QLineEdit *edtNomeCliFornEstoque = nullptr;
    QComboBox *dblcbCFO = nullptr;
    QComboBox *dbcbVirtual = nullptr;
    QComboBox *dblcbCRT = nullptr;
    QComboBox *dblcbRegimeIssqn = nullptr;
    QComboBox *dblcbRateioIssqn = nullptr;
    QComboBox *dbcbContribuinteIcms = nullptr;
    QLineEdit *dbeContador = nullptr;
    QTableWidget *wwdbgrdDadosUF = nullptr;
    QPushButton *cxbtnAdicionar = nullptr;
    QPushButton *cxbtnRemover = nullptr;
    QLineEdit *edtServidor = nullptr;
    QLineEdit *edtBase = nullptr;
    QLineEdit *edtUsuario = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *btnConexaoBD = nullptr;
    QLineEdit *dbeCodCliSap = nullptr;
    QLineEdit *dbeCodVendSap = nullptr;
    QLineEdit *dbeFtpSincron = nullptr;
    QComboBox *dblcbListaPreco = nullptr;
    QComboBox *dblcbTipoMovto = nullptr;
    QComboBox *dblcbCanal = nullptr;
    QComboBox *dblcbCondPagto = nullptr;
    QComboBox *dblcbFormaPagto = nullptr;
    QLineEdit *dbeFrete = nullptr;
    QLineEdit *dbeCodEndSap = nullptr;
    QLineEdit *dbeIndiceFinCpg = nullptr;
    QLineEdit *dbeRegApuracao = nullptr;
    QLineEdit *dbeCentroDistrib = nullptr;

protected:
    // The signature, QVariant result included, has to match the base form's virtual; override
    // turns a mismatch into a compile error.
    QVariant gravaRegistro() override;
    void excluiRegistro() override;

private:
    QWidget *montaGeral();
    QWidget *montaFiscal();
    QWidget *montaConexao();
    QWidget *montaIntegracao();
    void abreTabelasIntegracao();
    void abreFiliaisMestre();
    // Receives an existing widget and returns nothing, unlike the four page builders, which return
    // theirs.
    void montaEndereco(QWidget *p);
    void mostraParteSped();
    void mostraMascaras();
    void abreDadosPorUF();
    void abreConexao();
    // Returned by value, so later edits on the form do not reach a result already taken. Const
    // protects the member pointers here, not the widgets they point to.
    app::ValoresConexaoFilial valoresConexao() const;
    CadastroFilial cadastro() const;

    // Starts false, so a newly constructed form counts its connection data as unchanged.
    bool conexaoAlterada_ = false;
};

} // namespace tarvo::admin::ui
