#pragma once

// Purchase order processing without quotation (":: Processar Pedido de Compra ::"): branch and
// supplier confirmed, approved requisition lines picked into the order (each pick written at once
// and kept per user), free items typed on their own page, then the order created in one
// transaction through purchasing/processa_pedido_compra.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_new_form.h"
#include "purchasing/pedido_compra_regras.h"
#include "purchasing/processa_pedido_compra.h"
#include "receipt/tdm_compras2.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QTabWidget;

namespace tarvo::stock {
class Tdm_est;
}

namespace tarvo::purchasing {

class TfrmProcessaPDCompra : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmProcessaPDCompra(db::Database &db, QWidget *parent = nullptr);
    ~TfrmProcessaPDCompra() override;

    // One free item of the page, with its own number.
    struct LinhaAvulso {
        int item = 0;
        QString codExib;
        ItemAvulso dados;
    };

    bool autorizador() const { return autorizador_; }
    bool preparando() const { return preparando_; }
    db::Dataset &itensLivres() { return livres_; }
    db::Dataset &itensMarcados() { return marcados_; }
    const QList<LinhaAvulso> &avulsos() const { return avulsos_; }
    // The approved-quotation list of the hidden page (never read by the save).
    const QList<int> &aprovadas() const { return aprovadas_; }
    db::Dataset &cotacoes() { return cotacoes_; }

    void FormShow();
    void actNovoExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void ConfirmaFilial();
    void AlteraFilial();
    // Leaving the supplier code.
    void edtCodFornExit();
    void ConfirmaFornecedor();
    void AlteraFornecedor();
    void PesquisaItens();
    void MoveBaixo();
    void MoveCima();
    // The free items page.
    void actNovo_ItemExecute();
    void actAlterar_ItemExecute();
    void actSalvar_ItemExecute();
    void actCancelar_ItemExecute();
    void actExcluir_ItemExecute();
    void actPesqProdExecute();
    // Fills the item being entered from the product (units, description, stock unit, price).
    bool CarregaProdutoAvulso(int codProd);
    bool ConverteUnidadeAvulso();
    void CalculaTotalAvulso();
    // The hidden approved-quotations page: leaving the code, the lookup, the confirm button.
    void edtCotacaoExit();
    void PesquisaCotacao();
    void ConfirmaCotacao();

    QGroupBox *grbFilial = nullptr;
    QComboBox *dblckFilial = nullptr;
    QPushButton *btnConfirmaFilial = nullptr;
    QPushButton *btnAlteraFilial = nullptr;
    QGroupBox *grbFornecedor = nullptr;
    QLineEdit *edtCodForn = nullptr;
    QPushButton *btnPesqForn = nullptr;
    QLineEdit *edtNomeForn = nullptr;
    QLineEdit *edtContato = nullptr;
    QLineEdit *edtEmail = nullptr;
    QLineEdit *edtFones = nullptr;
    QPushButton *btnConfirmaForn = nullptr;
    QPushButton *btnAlteraForn = nullptr;
    QGroupBox *grbComprador = nullptr; // "Comprador" or "Autorizador"
    QLineEdit *edtNome = nullptr;
    QLineEdit *edtSenha = nullptr;

    QTabWidget *pgcPrincipal = nullptr;
    QWidget *tbsCotacoesAprovadas = nullptr;
    QWidget *tbsItensSemCota = nullptr;
    QWidget *tbsItensAvulsos = nullptr;
    QWidget *tbsInfAdicionais = nullptr;

    QLineEdit *edtCotacao = nullptr;
    QPushButton *btnPesqCotacao = nullptr;
    QLineEdit *edtDataCot = nullptr;
    QLineEdit *edtUsuarioCot = nullptr;
    QLineEdit *edtCompradorCot = nullptr;
    QLineEdit *edtFilialCot = nullptr;
    QPushButton *btnConfirmaCotacao = nullptr;
    QTableWidget *dbgCotaDispo = nullptr;
    QTableView *dbgItensCota = nullptr;

    QLineEdit *mskDtIni = nullptr;
    QLineEdit *mskDtFim = nullptr;
    QComboBox *cbbPrioridade = nullptr;
    QComboBox *cbbFinalidade = nullptr;
    QComboBox *dblckCentroCusto = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableView *dbgLivres = nullptr;
    QTableView *dbgMarcados = nullptr;
    QPushButton *spbBaixo = nullptr;
    QPushButton *spbCima = nullptr;

    QLineEdit *edtProduto = nullptr;
    QPushButton *btnPesqProd = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QComboBox *dblckUnidade = nullptr;
    QLineEdit *edtQuantidade = nullptr;
    QLineEdit *edtVrUnit = nullptr;
    QLineEdit *edtVrTotal = nullptr;
    QTableWidget *dbgAvulsos = nullptr;
    QAction *actNovo_Item = nullptr;
    QAction *actAlterar_Item = nullptr;
    QAction *actSalvar_Item = nullptr;
    QAction *actCancelar_Item = nullptr;
    QAction *actExcluir_Item = nullptr;

    QLineEdit *edtObs = nullptr;
    QLineEdit *edtVendedor = nullptr;
    QLineEdit *mskPrevEntrega = nullptr;
    QComboBox *dblckCPG = nullptr;
    QGroupBox *grbCompradorInf = nullptr;
    QComboBox *dblckComprador = nullptr;
    QCheckBox *chkRecebParcial = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaCabecalho();
    void montaCotacoesAprovadas();
    void mostraCotacao();
    void abreItensCota();
    void limpaAprovadas();
    void montaItensSemCota();
    void montaAvulsos();
    void montaInformacoes();
    void LimpaProcessamento();
    void PreparaProcessamento();
    void CarregaItensRequisicao(db::Dataset &grade, bool marcados);
    void habilitaPaginas();
    void estadoItem(bool entrando);
    void mostraAvulsos();
    void mostraItemAtual();
    void limpaItem();
    void focaCampo(CampoProcessamento campo);
    LinhaRequisicao linhaDe(db::Dataset &grade) const;
    QList<LinhaRequisicao> linhasMarcadas();

    db::Database &db_;
    receipt::Tdm_compras2 dm_;
    db::Dataset livres_;
    db::Dataset marcados_;
    std::unique_ptr<stock::Tdm_est> estoque_;
    QList<LinhaAvulso> avulsos_;
    db::Dataset cotacoes_;
    db::Dataset itensCota_;
    QList<int> aprovadas_;
    // The free item being entered (-1: a new one) while entrando_.
    int atual_ = -1;
    bool entrando_ = false;
    LinhaAvulso item_;
    UnidadesProduto unidades_;
    int filial_ = 0;
    int fornecedor_ = 0;
    int comprador_ = 0;
    int codUser_ = 0;
    bool autorizador_ = false;
    bool preparando_ = false;
};

} // namespace tarvo::purchasing
