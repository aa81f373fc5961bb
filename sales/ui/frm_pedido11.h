#pragma once

// Variant 3 under the sales-force handhelds' commercial tables: the order's payment form and
// term by order value band, chosen in a closing panel at the end of item keying; the fixed
// discount and the bonus of an item, which exclude each other; services aggregated to the
// product, whose charge is added to the item price. Variant 2's term combo is hidden.

#include "sales/condicoes_pda_pedido.h"
#include "sales/ui/variantes_pedido.h"

class QGroupBox;

namespace tarvo::sales {

class Tfrm_Pedido11 : public Tfrm_pedido3 {
    Q_OBJECT
public:
    Tfrm_Pedido11(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent = nullptr);

    void CarregaServicosAgregados();
    void AplicaServicoAgregado(bool retiraAnterior);
    // The closing panel's lists.
    void CarregaFormasPagamento();
    void CarregaCondicoesPagamento();

    void dblckFormaPagtoExit();
    void dblckCodPagtoClick();
    void dblckDescFixoExit();
    void dblckBonificExit();
    // A service chosen in the combo.
    void dblckServAgregadosCloseUp();
    void btnLimpServAgregClick();
    void lcbunidEnter() override;

    void DBEdit3Esc() override;
    void DBEdit4Enter() override;
    bool DBEdit5Exit(QWidget *destino = nullptr) override;
    void dbeLstPrcExit() override;
    void BitBtn1Click() override;
    void bbI_prodClick() override;
    void DBGrid1CellClick() override;
    void bbSalvarClick() override;
    void bbFinalizaClick() override;

    QComboBox *dblckDescFixo = nullptr;      // PERC_DESCONTO_INTDUAL, "Desc.(%)"
    QComboBox *dblckBonific = nullptr;       // PERC_BONIFICACAO_INTDUAL, "Bonif.(%)"
    QComboBox *dblckServAgregados = nullptr; // COD_SERV, "Serviços"
    QPushButton *btnLimpServAgreg = nullptr;
    QWidget *pnlFecPed = nullptr;         // "Fechamento do Pedido"
    QComboBox *dblckFormaPagto = nullptr; // COD_FPG, "Forma Pagto"
    QComboBox *dblckCodPagto = nullptr;   // COD_PAGTO, "Cond.Pagto"

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CondicaoPedidoPda condicao() const;
    PrecoServicoItem precoServico() const;
    void gravaPrecoServico(const PrecoServicoItem &p);
    void limpaServico();
    void carregaPercentuais(QComboBox *combo, const QList<double> &lista, double atual);
    void carregaPercentuaisDoItem();
    double campo(const char *nome) const;

    QList<ServicoAgregado> servicos_;
};

} // namespace tarvo::sales
