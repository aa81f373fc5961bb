#pragma once

// ":: Registro de Exportação ::" (invoice menu row "Registro de Exportação"): the company's
// export declarations with their fiscal documents and the purchase notes of each document, as
// the SPED Fiscal file reports them. Its checks and writes are invoicing/registro_exportacao.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "invoicing/pesquisa_nf.h"
#include "invoicing/registro_exportacao.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::invoicing {

class TfrmRegistroExportacao : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmRegistroExportacao(db::Database &db, QWidget *parent = nullptr);
    ~TfrmRegistroExportacao() override;
    static QString Caption();

    void FormShow() override;
    void PesquisaRegistroExportacao(bool todos);
    // "Nº Declaração" searches by the typed number; "Data Declaração" between two dates.
    void AjustaFiltroPesquisa();
    QDateEdit *dtDataIni = nullptr;
    QDateEdit *dtDataFim = nullptr;
    QPushButton *cxbtnPesq = nullptr;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    // The document group's buttons (the notes' group works the same way on its own rows).
    void cxbtnAdicionarDocClick();
    void cxbtnSalvarDocClick();
    void cxbtnCancelarDocClick();
    void cxbtnRemoverDocClick();
    void cxbtnAdicionarExpIndClick();
    void cxbtnSalvarExpIndClick();
    void cxbtnRemoverExpIndClick();
    // "Editar": the current row into the group's edits; "Salvar" then keeps it in its place.
    void cxbtnEditarDocClick();
    void cxbtnEditarExpIndClick();
    void cxbtnCancelarExpIndClick();
    // The product and supplier searches of a row being keyed: a chosen code fills the row's
    // code and its description or name, none clears the code.
    void cxbtnPesqProdClick();
    void cxbtnPesqFornClick();
    // The lookups the searches open (the product's restricted to the declaration's branch),
    // answering the chosen code, 0 none; tests replace them.
    std::function<int(int filial)> consultaProduto;
    std::function<int()> consultaFornecedor;
    // "Pesquisar NF emitida": the invoice search, then AdicionaDocumentosPesquisados.
    void cxbtnPesqNFClick();
    void AdicionaDocumentosPesquisados(const PesquisaNf &pesquisa);

    // Declaration.
    QComboBox *dblckFilial = nullptr;
    QLineEdit *dbedtNumeroDE = nullptr;
    QDateEdit *dbdtDataDE = nullptr;
    QComboBox *wwdbcbbIndDoc = nullptr;
    QComboBox *wwdbcbbTipoExportacao = nullptr;
    QLineEdit *dbedtNumRegistro = nullptr;
    QDateEdit *dbdtDataRE = nullptr;
    QLineEdit *dbedtNumChcEmb = nullptr;
    QComboBox *wwdbcbbTipoChcEmb = nullptr;
    QDateEdit *dbdtDataChcEmb = nullptr;
    QDateEdit *dbdtDataAvb = nullptr;
    QLineEdit *dbedtCodigoPais = nullptr;
    // Documents.
    QTableWidget *grdDocumentos = nullptr;
    QLineEdit *edtNumDoc = nullptr;
    QLineEdit *edtSerieDoc = nullptr;
    QComboBox *cbbModeloDoc = nullptr;
    QLineEdit *edtChaveDoc = nullptr;
    QDateEdit *dtDataDoc = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QPushButton *cxbtnAdicionarDoc = nullptr;
    QPushButton *cxbtnSalvarDoc = nullptr;
    QPushButton *cxbtnCancelarDoc = nullptr;
    QPushButton *cxbtnRemoverDoc = nullptr;
    QPushButton *cxbtnPesqNF = nullptr;
    QPushButton *cxbtnEditarDoc = nullptr;
    QPushButton *cxbtnPesqProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    // Indirect export notes of the selected document.
    QTableWidget *grdExpIndireta = nullptr;
    QLineEdit *edtNumDocInd = nullptr;
    QLineEdit *edtSerieInd = nullptr;
    QComboBox *cbbModeloInd = nullptr;
    QLineEdit *edtChaveInd = nullptr;
    QDateEdit *dtDataInd = nullptr;
    QLineEdit *edtCodForn = nullptr;
    QLineEdit *edtQtdInd = nullptr;
    QComboBox *cbbUnidInd = nullptr;
    QLineEdit *edtNumMemo = nullptr;
    QPushButton *cxbtnAdicionarExpInd = nullptr;
    QPushButton *cxbtnSalvarExpInd = nullptr;
    QPushButton *cxbtnRemoverExpInd = nullptr;
    QPushButton *cxbtnEditarExpInd = nullptr;
    QPushButton *cxbtnCancelarExpInd = nullptr;
    QPushButton *cxbtnPesqForn = nullptr;
    QLineEdit *edtNomeForn = nullptr;
    // "...&Auditoria...": who created, altered and reported the declaration.
    QWidget *tbsAuditoria = nullptr;
    QLineEdit *dbedtUsuarioCad = nullptr;
    QLineEdit *dbedtDataHoraCad = nullptr;
    QLineEdit *dbedtUsuarioAlt = nullptr;
    QLineEdit *dbedtDataHoraAlt = nullptr;
    QLineEdit *dbedtUsuarioSped = nullptr;
    QLineEdit *dbedtDataHoraSped = nullptr;

    db::Dataset adodtsExportacao;
    DeclaracaoExportacao atual;

protected:
    void Pesquisar() override { PesquisaRegistroExportacao(false); }

private:
    void montaPesquisaDatas();
    QWidget *montaDeclaracao(QWidget *pai);
    QWidget *montaDocumentos(QWidget *pai);
    QWidget *montaIndiretas(QWidget *pai);
    void carregaAtual();
    void mostraDeclaracao();
    void leDeclaracao();
    void mostraDocumentos();
    void mostraIndiretas();
    void habilitaGrupos();
    bool editando() const;
    int documentoSelecionado() const;
    void voltaLista(int codigo);
    void foca(const QString &campo);
    QString usuario() const;
    void montaAuditoria();
    void mostraAuditoria();
    void ligaGrupos();
    void mostraDescricoes();
    QVariantMap *indiretaEmEdicao();

    QWidget *lblAte_ = nullptr;
    int docEmEdicao_ = -2; // −2 none, −1 a new one, else the row
    int indEmEdicao_ = -2; // the same for the notes, the row of atual.indiretas
};

} // namespace tarvo::invoicing
