/*
 * Extends the TfrmCadastroAdmin window with five tab pages for one record; the base class reaches
 * this code through the FormShow, gravaRegistro and excluiRegistro overrides. The record's data
 * has three forms here: the text and choices in the widgets, the two lists contatos and
 * novosPosts, and the CadastroFornecedor value that cadastro() returns. A change to one field
 * therefore usually touches the widget pointer, the method that builds its page and the conversion
 * in cadastro().
 */
#pragma once

// ":: Fornecedores ::": the company's suppliers with their sales contacts, purchasing
// periodicity, fiscal and cost data and relationship posts. Contacts and posts are kept in the
// window and written with the supplier by admin/cadastro_fornecedores.h's rule.

#include "admin/cadastro_fornecedores.h"
#include "admin/ui/frm_cadastro_admin.h"

// Pointers need no more than these names. Code that uses the widgets has to include their Qt
// headers itself.
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace tarvo::admin::ui {

class TfrmFornecedores : public TfrmCadastroAdmin {
    Q_OBJECT
public:
    explicit TfrmFornecedores(QWidget *parent = nullptr);
    explicit TfrmFornecedores(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Fornecedores ::"

    void FormShow() override;
    // Plain public methods, not declared as slots: connect them by function pointer or lambda,
    // since a SLOT() string would not find them. They can also be called directly.
    void actNovoExecute();
    void actAlterarExecute();
    void actCancelarExecute();
    void btnAdicionarClick();
    void btnRemoverClick();
    void btnNewPostClick();
    void dblkuCidClick();
    void wwcbbPeriodicidadeClick();
    void bbtnPesquisarCEPClick();
    void dbcepExit();
    void dbEstMaxExit();
    void dbsiteDblClick();
    void dbemailDblClick();
    void actImprimirExecute();
    void btnHelpInstrucoesCaixaClick();
    void dbieExit();

    // The widget pointers start null and this class declares no destructor, so a widget needs a Qt
    // parent to be released with the window.
    QTabWidget *pgcDetalhe = nullptr;
    QWidget *tbsRegistro = nullptr, *tbsComercial = nullptr, *tbsFiscal = nullptr,
            *tbsRelacionamento = nullptr, *tbsAuditoria = nullptr;
    QLineEdit *dbcod = nullptr, *dbrazao = nullptr, *dbfantasia = nullptr, *dbcnpj = nullptr,
              *dbie = nullptr, *dbendereco = nullptr, *dbnumero = nullptr,
              *dbcomplemento = nullptr, *dbbairro = nullptr, *dbcep = nullptr, *dbuf = nullptr,
              *dbtelefones = nullptr, *dbfax = nullptr, *dbsite = nullptr, *dbobs = nullptr;
    QComboBox *dblkuCid = nullptr;
    QPushButton *bbtnPesquisarCEP = nullptr;
    QCheckBox *dbckAtivo = nullptr;
    QAction *actImprimir = nullptr;
    QLineEdit *dbvendedor = nullptr, *dbemail = nullptr, *dbEstMin = nullptr,
              *dbEstMax = nullptr, *dbSemana = nullptr;
    QComboBox *dblkuCpg = nullptr, *wwcbbPeriodicidade = nullptr, *wwcbbParImpar = nullptr;
    QPushButton *btnHelpInstrucoesCaixa = nullptr;
    QTableWidget *wwdbgdFornecedorVendedor = nullptr;
    QPushButton *btnAdicionar = nullptr, *btnRemover = nullptr;
    QComboBox *dbcbEtiqueta = nullptr, *dbcbContribuinte = nullptr, *dbcbRateio = nullptr;
    QLineEdit *dbCodCliAux = nullptr, *dbCodIntCtb = nullptr, *dbIdEstrangeiro = nullptr,
              *dblckContaResultadoRed = nullptr;
    // The result account by its code and by its description (the reduced code is stored).
    QComboBox *dblckContaResultado = nullptr, *dblckContaResultadoDesc = nullptr;
    QPlainTextEdit *wwdbrchPosts = nullptr, *wwdbrchNewPost = nullptr;
    QPushButton *btnNewPost = nullptr;
    QLineEdit *dbDtCadastro = nullptr, *dbDtAlteracao = nullptr, *dbUsuarioInativacao = nullptr,
              *dbDataInativacao = nullptr;

    // The contacts and new posts kept for the supplier being edited.
    QList<ContatoFornecedor> contatos;
    // Holds the texts alone, so an author or a time for a post has to come from elsewhere when it
    // is written.
    QStringList novosPosts;

protected:
    QVariant gravaRegistro() override;
    void excluiRegistro() override;

private:
    void montaRegistro();
    void montaComercial();
    void montaFiscal();
    void montaRelacionamento();
    void montaAuditoria();
    void preencheListas();
    void carregaDetalhes();
    void mostraContatos();
    void leContatosDaGrade();
    // Being const, it can neither change contatos nor call leContatosDaGrade, so the grid has to
    // be read into the list beforehand.
    CadastroFornecedor cadastro() const;
    bool recusa(const RecusaCadastroFornecedor &r);
    QWidget *campo(const QString &nome) const;

    void wwdbrchNewPostClick();
    void mostraContaResultado();

    // One flag for the window, not one per supplier: it keeps its value when another record is
    // shown unless code resets it.
    bool ieAceita_ = false;
};

} // namespace tarvo::admin::ui
