#pragma once

// ":: Corte de Produtos :: ": for one open order batch, the products its orders ask beyond the
// stock, with the automatic cut and its reversal (panel "Corte"), and the substitution of
// products in the batch's orders (panel "Substituição", frm_corte_substituicao.cpp). The rules
// are commercial/corte_produtos.h and substituicao_produtos.h; the window reads its inputs,
// calls them and shows the result.

#include "commercial/corte_produtos.h"
#include "commercial/substituicao_produtos.h"
#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_new_form.h"

#include <QDateTime>

#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

struct CabecalhoRelacaoCorte {
    QString empresa; // the company's legal name
    QDateTime emissao;
    QString usuario;
    int tipoExibicao = 0; // 0: the customer's trade name, else the legal name
};

// "Relação de Itens - Corte": SP_ERP_CONS_REL_PEDCORTE's rows grouped by branch and product.
report::Document RelacaoItensCortados(const CabecalhoRelacaoCorte &cabecalho,
                                      const db::RowSet &linhas);

class TfrmCorte : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmCorte(QWidget *parent = nullptr);
    TfrmCorte(db::Database &db, QWidget *parent);
    ~TfrmCorte() override;

    static QString Caption();

    // --- Batch (shared by both panels).
    bool LocalizaLoteAberto(const QString &codigo);
    void AtualizaLotesHoje();
    void btnPesqClick();
    void edtCodLoteExit();
    void cbbTipoMovtoChange();
    int TipoMovtoSelecionado() const;

    // --- Cut panel.
    void MostraCorte(); // navigation entry "Corte": shows the panel and loads the items
    void rdgTipoClick();
    void bttOrdChegClick();
    void bttImpressaoClick();
    void AbrePedidosDoItem(int linha);
    ModoCorte Modo() const;

    // --- Substitution panel (frm_corte_substituicao.cpp).
    void MostraSubstituicao();
    void CarregaSubstituicao();
    void edtCodProdExit();
    void btnPesqProdClick();
    void EscolheSubstituto(int linha);
    void btnSubstituirClick();

    const db::RowSet &itens() const { return itens_; }
    const db::RowSet &pedidos() const { return pedidos_; }

    // The batch search (unset: TfrmPesqCadLotPed modally); 0 for no choice.
    std::function<int()> pesquisaLote;
    // The product lookup (unset: the product lookup window modally); 0 for no choice.
    std::function<int()> pesquisaProduto;
    // The report's output (unset: the preview window).
    std::function<void(const report::Document &)> mostraRelatorio;

    QLineEdit *edtCodLote = nullptr;
    QToolButton *btnPesq = nullptr;
    QLineEdit *edtItinerario = nullptr;
    QLineEdit *edtVeiculo = nullptr;
    QComboBox *cbbTipoMovto = nullptr;
    QTableWidget *grdLotesHoje = nullptr;
    QPushButton *nvbCorte = nullptr;
    QPushButton *nvbSubstituicao = nullptr;

    QWidget *pnlCorte = nullptr;
    QRadioButton *rdbItensCorte = nullptr;
    QRadioButton *rdbProcessados = nullptr;
    QPushButton *bttOrdCheg = nullptr;
    QPushButton *bttImpressao = nullptr;
    QTableWidget *grdItens = nullptr;
    QTableWidget *grdPedidos = nullptr;

    QWidget *pnlSubstituicao = nullptr;
    QRadioButton *rdbDestacaProduto = nullptr;
    QRadioButton *rdbDestacaPedido = nullptr;
    QRadioButton *rdbExibeEficiencia = nullptr;
    QRadioButton *rdbExibeTodos = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QToolButton *btnPesqProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableWidget *grdSubstituicao = nullptr;
    QPushButton *btnSubstituir = nullptr;

    // Columns of the substitution grid.
    enum ColunaSub {
        SubPedido,
        SubFilial,
        SubCliente,
        SubVendedor,
        SubTipoMovto,
        SubProduto,
        SubDescricao,
        SubQtd,
        SubUnid,
        SubPeso,
        SubEstoque,
        SubProdSub,
        SubDescricaoSub,
        SubQtdSub,
        SubItem,
        SubColunas
    };

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *criaPainelLote();
    QWidget *criaPainelCorte();
    QWidget *criaPainelSubstituicao();
    void FormShow();
    bool ValidaLote(); // the common start of both panels
    void CarregaItens();
    void FechaListas();
    void PreencheItens();
    void PreenchePedidos();
    void congela(bool sim);
    FiltroCorte filtroCorte() const;
    int filialDoItemAtual() const;
    QString nomeProduto(int codigo, bool *achou) const;
    QString usuario() const;
    QString empenho() const;
    int tipoExibicao() const;

    db::Database &db_;
    bool listaAberta_ = false;
    int lote_ = 0;
    db::RowSet itens_;
    db::RowSet pedidos_;
    bool preenchendoSub_ = false;
};

} // namespace tarvo::commercial
