#pragma once

// ":: Detalhamento Fiscal do Item ::": the modal window in which the fiscal detail of the
// current item of a keyed stock movement is entered (item CFOP, ICMS and its ST data, IPI by
// rate or by unit amount, PIS, COFINS, the poverty fund, the declarant's CSTs, the fiscal
// observation C195 and the book adjustment C197, the supplier's original values). It edits
// the stock module's tbmvitem and tbOBSFiscal in place; what it leaves there is what the
// movement window saves or abandons. The figures and checks are the rules of
// receipt/entrada/detalhe_fiscal_item.h.

#include "framework/ui/frm_temp_new_form.h"
#include "receipt/entrada/conferencia_compras_movimento.h"

#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QAction;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::receipt {
struct ItemFiscalDetalhe;
}

namespace tarvo::stock {

class Tdm_est;
class VinculosCompraItemModel;

// What the movement window tells the detail.
struct ContextoDetalheFiscal {
    bool notaFiscal = true;         // "Nota Fiscal" chosen, not "Movimento Interno"
    bool movimentoEditando = false; // the header is being inserted or edited
    QString cfopCabecalho;
    bool ipiNaBasePisCofins = false; // IPI_BC_PISCOFINS of the CFOP's fiscal treatment
    QString ufFilial;
    QString habCamposOrigNf;       // CE_PARAMETRO
    QString habDigIcmsStEntrada;   // NF_PARAMETROS
    QString habCreditoIcmsSN;      // NF_PARAMETROS
    // The movement's purchase-order links (the movement window's conference, not owned); the
    // grid shows and edits the current item's. None: the grid stays empty.
    receipt::ConferenciaComprasMovimento *compras = nullptr;
    // Whose approved orders the grid searches, and what it links.
    int fornecedor = 0;       // COD_FORN of the header
    QString cnpjFornecedor;   // the issuer's CNPJ
    int lanc = 0;             // 0 while the movement is being inserted
    QString unidProduto;      // the product's unit in the entry
};

class TfrmLancFiscItens : public TfrmTempNewForm {
    Q_OBJECT
public:
    TfrmLancFiscItens(Tdm_est &est, const ContextoDetalheFiscal &contexto,
                      QWidget *parent = nullptr);
    ~TfrmLancFiscItens() override;

    static QString Caption(); // ":: Detalhamento Fiscal do Item ::"

    // The invoice parameters the window reads (HAB_DIG_ICMS_ST_ENTRADA, HAB_CREDITO_ICMS_SN).
    static void LeParametrosNota(db::Database &db, int empresa, ContextoDetalheFiscal &c);

    // --- Handlers.
    void FormShow();
    // "Salvar": true when the window closed.
    bool tlbFecharClick();
    void dbeAliqIPIExit();
    void dbeBCIPIExit();
    void dbeAliqPISExit();
    void dbeBCPISExit();
    void dbeAliqCOFINSExit();
    void dbeBCCOFINSExit();
    void dbeVlr_BCFCPExit();
    void dbeVlr_BCFCPSTExit();
    void dbeAliqIcmsExit();
    void dblckCSTSTExit();
    void dblckCSTEnfDeclaExit();
    // The CST checks: false when refused (the message shown, the focus put back).
    bool wwdbcbbSitTribIPIExit();
    bool wwdbcbbSitTribIPIEnfDeclaExit();
    bool wwdbcbbSitTribPISExit();
    bool wwdbcbbSitTribCOFINSExit();
    void wwdbcbbSitTribIPIChange();
    void cxbtnLogEDIClick();
    // The purchase grid: leaving "Pedido" of a row without order searches the item's approved
    // orders and shows TF_ctrlcompra; leaving "Item" of a typed order and item links that order.
    void wwdbgrdPedCompraColExit(int linhaGrade, int coluna);
    // A new link row (Insert) and the removal of the current one (Ctrl+Del), while the item is
    // keyed.
    void NovoVinculoPedido();
    void ExcluiVinculoPedido();

    // --- Helpers.
    void HabilitaValorIPI();
    void ConfereCSTDeclarante();
    void ConfereCSTIPIDeclarante();
    void ExibeObsFiscais(bool exibe);
    void CalculaObsFiscaisST();
    void ExibeAjustesFiscais();
    bool ValidaAjustesFiscais();
    void ExibeICMSSTDigitado();

    // --- Controls.
    QLineEdit *dbeProduto = nullptr, *dbeDescricao = nullptr, *dbeQtd = nullptr,
              *dbeVrUnit = nullptr, *dbeVrFrete = nullptr, *dbeVrSeguro = nullptr,
              *dbeVrDespAcess = nullptr, *dbeVrDesconto = nullptr, *dbeVrTotal = nullptr;
    QLineEdit *dbeAliqIcms = nullptr, *dbeRedBaseIcms = nullptr, *dbeSTPercMVA = nullptr,
              *dbeSTAliqInterna = nullptr, *dbeSTRedBC = nullptr, *dbeBCIcmsST = nullptr,
              *dbeVrIcmsST = nullptr;
    QLabel *lblBCIcmsST = nullptr, *lblVrIcmsST = nullptr;
    QComboBox *dblckCFOPItem = nullptr, *wwdbcbbOrigMerc = nullptr, *dblckCSTST = nullptr,
              *dblckCSTEnfDecla = nullptr;
    QLabel *lblAliqIPI = nullptr, *lblBCIPI = nullptr;
    QLineEdit *dbeAliqIPI = nullptr, *dbeVlrPautaIPI = nullptr, *dbeBCIPI = nullptr,
              *dbeQtdTrib = nullptr, *dbeVlrIPI = nullptr, *dbeCodEnqIPI = nullptr;
    QComboBox *wwdbcbbSitTribIPI = nullptr, *wwdbcbbSitTribIPIEnfDecla = nullptr;
    QLineEdit *dbeAliqPIS = nullptr, *dbeBCPIS = nullptr, *dbeVrPIS = nullptr;
    QLineEdit *dbeAliqCOFINS = nullptr, *dbeBCCOFINS = nullptr, *dbeVrCOFINS = nullptr;
    QComboBox *wwdbcbbSitTribPIS = nullptr, *wwdbcbbSitTribCOFINS = nullptr;
    QLineEdit *dbeVlr_BCFCP = nullptr, *dbePerc_FCP = nullptr, *dbeVlr_FCP = nullptr,
              *dbeVlr_BCFCPST = nullptr, *dbePerc_FCPST = nullptr, *dbeVlr_FCPST = nullptr;
    QLineEdit *dbeQtdOrig = nullptr, *dbeVrUnitOrig = nullptr, *dbeVrIcmsOriginal = nullptr;
    QComboBox *dblckUnidOrig = nullptr;
    QGroupBox *grpObsFiscais = nullptr, *grpAjustesFiscais = nullptr;
    QLineEdit *dbeBC_ST = nullptr, *dbeVL_ST = nullptr, *dbeVL_IPI = nullptr;
    QLineEdit *dbeVL_BC_ICMS = nullptr, *dbeALIQ_ICMS = nullptr, *dbeVL_ICMS = nullptr;
    QTableView *wwdbgrdPedCompra = nullptr;
    QAction *actNovaLinhaPedido = nullptr, *actExcluiLinhaPedido = nullptr;
    QPushButton *cxbtnLogEDI = nullptr;

    void actFecharExecute() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *montaCabecalho();
    QGroupBox *montaICMS();
    QGroupBox *montaIPI();
    QGroupBox *montaContribuicao(const QString &titulo, QLineEdit *&aliq, QComboBox *&cst,
                                 QLineEdit *&base, QLineEdit *&valor, const char *sufixo);
    QGroupBox *montaFCP();
    QGroupBox *montaOriginais();
    QGroupBox *montaObsEAjustes();
    QGroupBox *montaCompras();
    void ligaCampos();
    void carregaListas();
    void instalaTeclas();

    bool editandoItem() const;
    bool checaNota() const; // the CST checks act only on a fiscal note being edited
    bool modoPauta() const;
    QString textoItem(const char *campo) const;
    double numeroItem(const char *campo) const;
    void defineItem(const char *campo, const QVariant &valor);
    // The IPI, PIS, COFINS and FCP rules over the item's current values.
    void aplicaRegra(void (*regra)(receipt::ItemFiscalDetalhe &));
    // The observation row of the item, started when there is none; null while browsing.
    bool abreObs();
    double numeroObs(const char *campo) const;
    void defineObs(const char *campo, double valor);
    void recusa(const QString &mensagem, QWidget *foco, const QString &tipo = QStringLiteral("I"));
    // The purchase grid's item, searches and links.
    receipt::ItemConferenciaCompras itemCompras() const;
    void consultaPedidosDoItem(int linha);
    void pedidoDigitado(int linha);
    void focaVinculo(int linha, int coluna);
    // FormClose's tidying of the links: false when the current row cannot be left.
    bool fechaVinculos();

    Tdm_est &est_;
    ContextoDetalheFiscal contexto_;
    receipt::ConferenciaComprasMovimento semVinculos_; // the grid's links when none are given
    receipt::ConferenciaComprasMovimento &compras_;
    VinculosCompraItemModel *vinculos_ = nullptr;
    ui::DatasetEditorBinder *binderItem_ = nullptr;
    ui::DatasetEditorBinder *binderObs_ = nullptr;
    bool mostrado_ = false;
};

} // namespace tarvo::stock
