#pragma once

// ":: Pedido - Atendimento Cliente ::", the order entry window of the order list's
// customer-service page: one customer at a time, with the customer's recent purchases and
// relationship posts beside the order. Each item takes one of the product's current price lists
// and, where the list has them, a quantity promotion, and may get a percentage discount; its
// save checks the practised price against the promotion's and the list's minimum. The user
// picks the payment term in a combo, as on the variants that let them. Shown modally; it closes
// itself after a save and after a finalise.

#include "framework/db/dataset.h"
#include "sales/atendimento_cliente_pedido.h"
#include "sales/ui/f_pedido.h"

class QGroupBox;
class QSpinBox;
class QStandardItemModel;
class QTextEdit;

namespace tarvo::sales {

class TfrmPedidoAtendCli : public TF_pedido {
    Q_OBJECT
public:
    TfrmPedidoAtendCli(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent = nullptr);
    ~TfrmPedidoAtendCli() override;

    static QString Caption(); // ":: Pedido - Atendimento Cliente ::"

    // Handed over by the order list before the window is shown: the customer of a new order
    // (empty for an existing one) and the list's relationship posts.
    QString FCodClienteAtendimento;
    QString RelacionamentoLista;
    // The user picked the payment term in the combo.
    bool FCondPagtoEscolhida = false;

    // The product's current price lists and the list's promotions for the quantity; a failure
    // is shown and leaves the lists as they were.
    void AtualizaLckLstPrc(int company, int product);
    void AtualizaPromoCriterio(int company, int product, double quantity, const QString &list);
    void CarregaUltimasCompras();
    // The commission and negotiated price of the item's list; false after a failure.
    bool AplicaComissaoListaPreco();

    // Handlers.
    void dbcod_cliExit() override;
    void DBEdit3Exit(QWidget *destino = nullptr) override;
    void DBEdit4Enter() override;
    bool DBEdit5Exit(QWidget *destino = nullptr) override;
    void DBEdit6Enter() override;
    void BitBtn1Click() override;
    void bbSalvarClick() override;
    void bbFinalizaClick() override;
    void lcbunidEnter();
    // The user chose the list at `index` of the combo, or left the combo.
    void wwlckListaPrecoClick(int index);
    void wwlckListaPrecoExit();
    // The combo opened or clicked while the item is only browsed.
    void wwlckListaPrecoDropDown();
    void dblckPromoQtdCritClick(int index);
    void dbedtDescItemExit();
    void spnDiasExit();
    void spnDiasEnter(); // Enter pressed in the days edit
    void dbchkFreteUFClick();
    void dblcboxCpgEnter();
    void dblcboxCpgClick(int index);
    void cbinternoEnter();

    // Lists of the combos: the product's current price lists (COD_LSTPRC, VR_VENDA, VLR_MIN)
    // and the list's quantity promotions.
    QList<ListaPrecoProduto> adodtsLckLstPrc;
    QList<PromocaoCriterio> adodtsLckPromoQtdCrit;
    // The payment terms and their instalments.
    db::Dataset adodtsCpg;
    db::Dataset adodtsCpgItens;

    QComboBox *wwlckListaPreco = nullptr;   // item COD_LSTPRC, "Lst.Preço"
    QComboBox *dblckPromoQtdCrit = nullptr; // item VR_UNIT, "Promoção"
    QLineEdit *dbedtDescItem = nullptr;     // item DESC_ATEND_CLI, "% Desconto"
    QLineEdit *dbeObsItem = nullptr;        // item OBS, "Observação Item"
    QComboBox *dblcboxCpg = nullptr;        // order COD_PAGTO
    QLabel *lblFreteTotal = nullptr;        // "FreteTotal  :"
    QWidget *pnlDadosCli = nullptr;
    QGroupBox *grbUltCompras = nullptr;
    QSpinBox *spnDias = nullptr;
    QLabel *lblTotFaturado = nullptr;
    QLabel *lblTicketMedio = nullptr;
    QLabel *lblQtdItens = nullptr;
    QLabel *lblQtdPedidos = nullptr;
    QTableView *grdUltCompras = nullptr;
    QGroupBox *grbRelacionamento = nullptr;
    QTextEdit *rchRelacionamento = nullptr;

protected:
    void FormShow() override;
    void FormActivate() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildAtendimento();
    void buildSidePanel();
    int clienteCpg() const;
    void recarregaCondicoes();
    void propoeCondicao(int condition);
    void atualizaVencimento();
    void mostraListas();
    void mostraPromocoes();
    void posicionaPromocaoDoPreco();
    void posicionaListaDoItem();
    void calculaEmbalagens();
    bool fechaAtendimento(bool finalizar);

    QStandardItemModel *listasModel_ = nullptr;
    QStandardItemModel *promocoesModel_ = nullptr;
    QStandardItemModel *comprasModel_ = nullptr;
    ui::DatasetEditorBinder *atendBinder_ = nullptr;
    bool listaAlteravel_ = true;
};

} // namespace tarvo::sales
