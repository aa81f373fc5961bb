#pragma once

// The discounts, commission and kit values an invoice made from a sales order carries: the
// customer's discount orders, the movement type's and the commercial contract's discounts, the
// order's total discount, the seller's commission of each item and the spread of a kit's price
// over its components. Values are bound; database errors reach the caller unless a routine
// says otherwise.

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class QSqlQuery;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// A finalised order of the customer whose movement type is the discount movement of the
// invoiced order's type, not yet on a generated or released invoice.
struct PedidoMovimentoDesconto {
    int codDiv = 0;
    int codPed = 0;
    int codCli = 0;
    double vrPedido = 0;
    QString apelido;     // the movement type's APELIDO
    double percDesc = 0; // the movement type's PERC_DESC
};

// The discount orders of the customer in the order's branch for the invoiced order's movement
// type, ascending by VR_PEDIDO.
std::vector<PedidoMovimentoDesconto> ConsultaPedidosMovimentoDesconto(db::Database &db, int company,
                                                                      int customer, int orderBranch,
                                                                      int tipoMovto);

// PERC_DESC of the movement type when it gives a discount (DESCONTO 'S') and has no discount
// movement of its own; 0 otherwise.
double RetornaPercDescontoTipoMovimento(db::Database &db, int company, int tipoMovto);

// A commercial contract's discount: the rate as a fraction and the decimals its value keeps.
struct DescontoContrato {
    double taxa = 0; // PERC_DESCONTO / 100, kept at 4 places (2.5 % is 0.025)
    double percDesconto = 0;
    int casasDecimais = 0;
};

// The order and invoice discount ('2') of the company's contract for the CNPJ (by its first 8
// characters for a base contract, else whole) in force on `date`; zero when none.
DescontoContrato RetornaDescontoContratoPedidoNF(db::Database &db, int company, const QString &cnpj,
                                                 const QDate &date);

// The customer's invoice-discount contract ('0' with DESCONTO_FATURA 'S'), whatever its dates.
std::optional<DescontoContrato> RetornaDescontoContratoComercial(db::Database &db, int company,
                                                                 int customer);

// R2(PERC_DESC_TOTAL × VR_PEDIDO / 100) of the money-kind total discount (TIPO_PERC_DESC_TOTAL
// 1) of the order linked to the invoice `codLanc` of `branch`; 0 when none. A failing query shows "ERRO ao pesquisar
// desconto total do pedido para o lançamento …" (kind "E") and gives 0.
double RetornaDescontoTotalPedidoNF(db::Database &db, int company, int branch, int codLanc);

// An order of an invoice (NF_PEDIDO) with what its PV_PEDIDO row gives the invoice's title, a
// null read as 0.
struct PedidoNotaNF {
    int codPed = 0;
    double vrComissao = 0;
    double vrPedido = 0;
    int codVend = 0;
    int tipoPercDescTotal = 0;
    double percDescTotal = 0;
};
// The PV_PEDIDO columns of a PedidoNotaNF, COD_PED first, for a read of the orders that has
// other work to do with them (the release's lock).
extern const char kColunasPedidoNotaNF[];
// The order of a row read with kColunasPedidoNotaNF from its column `first` on.
PedidoNotaNF PedidoNotaNFDaLinha(const QSqlQuery &q, int first = 0);
// The orders linked to the company's invoice `codLanc` of `branch`, in order number, those
// PV_PEDIDO has: the links read alone, then the orders by their whole keys (joined, a database
// never analysed reads the company's orders again for each link).
QList<PedidoNotaNF> LePedidosNotaNF(db::Database &db, int company, int branch, int codLanc);
// RetornaDescontoTotalPedidoNF over orders already read: the first money-kind one decides.
double DescontoTotalPedidosNF(const QList<PedidoNotaNF> &pedidos);

struct ItemComissaoNF {
    int company = 0;
    int order = 0;
    int branch = 0;
    int seller = 0;
    int product = 0;
    int customer = 0;
    QString priceList;
    QString atendInterno;
    QVariant unitDiscount; // null counts as 0
    double unitPrice = 0;
    double quantity = 0;
    QDate date;
};

// The commission value of one invoice item: the commission procedure's rate, else the seller's
// discount band (or the default rate NF_PARAMETROS.PERC_COMISSAO_PADRAO for an item without
// band or a bonus item), then the price-band commission of the price list when it is greater.
double CalculaComissaoItemNF(db::Database &db, const ItemComissaoNF &item);

// An invoice's movement type (VD_TIPOMOVTO), read once when first asked for the discount of
// its items and the financial flag of its instalments.
class TipoMovimentoDaNota {
public:
    TipoMovimentoDaNota(int company, int tipoMovto) : company_(company), tipo_(tipoMovto) {}
    // As RetornaPercDescontoTipoMovimento gives it.
    double percDesconto(db::Database &db);
    // HAB_FINANCEIRO, trimmed; none when the type has no row.
    std::optional<QString> habFinanceiro(db::Database &db);

private:
    struct Linha {
        QString desconto, habFinanceiro;
        double percDesc = 0;
        bool semTipoDesconto = false;
    };
    const std::optional<Linha> &linha(db::Database &db);
    int company_ = 0;
    int tipo_ = 0;
    bool lida_ = false;
    std::optional<Linha> linha_;
};

// True when the product has components in the company (is a kit).
bool ProdutoPossuiComposicao(db::Database &db, int company, int product);
// The products of `products` that have components in the company, read in one statement per
// slice of codes (each by its whole key) instead of one per product.
QSet<int> ProdutosComComposicao(db::Database &db, int company, const QList<int> &products);

// R2(Σ QTD_COMPONENTE × VR_VENDA) of the kit times its quantity in the order (its first item);
// 0 when that sum is not above 0.
double RetornaValorVendaKit(db::Database &db, int company, int order, int kit);

// The discount of one component row (unit list price, quantity, the kit's order total) of a
// kit whose order total differs from its list value `kitValue`.
double CalculaDescontoComponenteKit(double vrUnit, double qtd, double vrTotalKit, double kitValue);

} // namespace tarvo::invoicing
