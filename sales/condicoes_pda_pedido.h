#pragma once

// The commercial tables of the sales-force handhelds applied to an order keyed on the desktop:
// payment forms and terms by order value band (PDAS_PRAZOS), fixed discount percentages
// (PDAS_DESCONTOS), bonus percentages on quantity multiples (PDAS_BONIFICACOES) and services
// aggregated to a product (TSERVICO, TSERVICO_PRODUTOS) whose charge is added to the price.
// Database errors are raised.

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// DESCONTO of an item with a fixed discount: PERC_DESCONTO_INTDUAL / 100 × VR_UNIT, 3 decimals.
double DescontoFixoItem(double percDesconto, double vrUnit);
// QTD_BONIFICACAO_INTDUAL: PERC_BONIFICACAO_INTDUAL / 100 × QTD, 3 decimals.
double QtdBonificacaoItem(double percBonificacao, double qtd);

// A fixed discount and a bonus exclude each other on an item.
struct DescontoBonificacaoItem {
    double PERC_DESCONTO_INTDUAL = 0;
    double PERC_BONIFICACAO_INTDUAL = 0;
    double QTD_BONIFICACAO_INTDUAL = 0;
};
// Discount exit: with a discount the bonus quantity becomes 0 and the answer is true (the bonus
// combo turns read-only); false leaves it editable.
bool SaidaDescontoFixo(DescontoBonificacaoItem &item);
// Bonus exit: with a bonus the discount percentage becomes 0 and the answer is true (the
// discount combo turns read-only).
bool SaidaBonificacao(DescontoBonificacaoItem &item);
// Quantity exit: the bonus combo is offered (editable, its list loaded) for a new order with a
// quantity and no fixed discount.
bool OfereceBonificacao(bool pedidoNovo, double qtd, double percDesconto);

// The company's fixed discount percentages of the product, in ascending order.
QList<double> DescontosFixosProduto(db::Database &db, int company, int product);
// The company's bonus percentages of the product whose MULTIPLOS divides `qtd` exactly, in
// ascending order.
QList<double> BonificacoesProduto(db::Database &db, int company, int product, double qtd);

struct ServicoAgregado {
    int COD_SERV = 0;
    QString DESCRICAO;
    int TIPO_COBRANCA = 0; // 1: VLR_COBRANCA percent of the price; other: an amount
    double VLR_COBRANCA = 0;
};
// CarregaServicosAgregados: the company's services listed for the product in
// TSERVICO_PRODUTOS (for any product when `product` is 0), by COD_SERV.
QList<ServicoAgregado> CarregaServicosAgregados(db::Database &db, int company, int product);

// The item prices a service changes.
struct PrecoServicoItem {
    int COD_SERV = 0;
    double VLR_SERV = 0;            // charge per unit
    double VR_UNIT_SEM_SERVICO = 0; // price before the service
    double VR_VENDA_ORIG = 0;
    double VR_UNIT = 0;
    double QTD = 0;
    std::optional<double> VR_TOTAL; // empty: null
};

// AplicaServicoAgregado with the item's service: with `retiraAnterior` the previous charge
// leaves VR_VENDA_ORIG first; then the charge is added to VR_VENDA_ORIG, which becomes VR_UNIT.
// Nothing changes when the item has no service (COD_SERV 0).
void AplicaServicoAgregado(PrecoServicoItem &item, const ServicoAgregado &servico,
                           bool retiraAnterior);
// "Limpar Serviços Agregaods": the charge leaves VR_VENDA_ORIG and VR_UNIT (4 decimals) and the
// service is cleared.
void LimpaServicoAgregado(PrecoServicoItem &item);

struct FormaPagamentoPda {
    int COD_FPG = 0;
    QString DESCRICAO;
};
// With CPG_INTERVALO "S" (`porIntervalo`), a term counts only when it has, in TCPG, the
// INTERVALO of the customer's own term (CPG of TCLIENTES).
struct CondicaoPedidoPda {
    int company = 0;
    int customer = 0;
    double VR_PEDIDO = 0;
    bool porIntervalo = false;
};

// The payment forms of the order: every PV_FPG row of the company, or with `porIntervalo` those
// that some PDAS_PRAZOS row of a counting term offers for the order value; by COD_FPG.
QList<FormaPagamentoPda> FormasPagamentoPedido(db::Database &db, const CondicaoPedidoPda &c);

struct PrazoPagamentoPda {
    QString COD_PRAZOPAGAMENTO_INTEGRACAO;
    QString PRAZOPAGAMENTO;
};
// The terms of that payment form whose band holds the order value (distinct and of counting
// terms with `porIntervalo`), by PRAZOPAGAMENTO.
QList<PrazoPagamentoPda> PrazosPagamentoForma(db::Database &db, const CondicaoPedidoPda &c,
                                              int formaPagamento);

// The payment form chosen when the order is closed: the order's COD_FPG when set, else that of
// the PDAS_PRAZOS row of its CODIGOINTEGRACAORY (which the window writes into COD_FPG), else
// the first of `formas`; 0 when there is none.
int FormaPagamentoFechamento(db::Database &db, int codFpg, const QString &codigoIntegracaoRy,
                             const QList<FormaPagamentoPda> &formas);

} // namespace tarvo::sales
