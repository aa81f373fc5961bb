#pragma once

// Boxes (the product's FATOR) and packs (its PE_QTD) of an order item for the order entry
// variants that key them: derived from the quantity, the quantity derived from the boxes and
// checked against the product's tolerance, packs of the boxed total, and the unit price and
// discount that split a customer's price per box.

#include "sales/order_item_products.h"
#include "sales/sales_parameters.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

inline constexpr char kMsgForaTolerancia[] =
    "Quantidade fora do % de tolerância permitido ! Verifique ...";
inline constexpr char kMsgInformeVeiculo[] = "Informe o Veículo";

// The release types of an order (TIPO_LIBERACAO), the first being the default.
QStringList TiposLiberacaoPedido();

// The box and pack fields of an item (PV_PED_ITEM); 0 and empty stand for null.
struct EmbalagemItem {
    double FATOR_QTD = 0;
    QString FATOR_UND;
    double PE_QTD = 0;
    QString PE_UND;
};

using ProdutoEmbalagem = OrderItemProducts::Product;

// VALOR_VENDA of the current company's VD_CLIENTEPRECO row of the customer and product; 0 when
// there is none.
double RetornaPrecoCliente(db::Database &db, int customer, int product);

// Boxes and packs of a quantity as the order prints read them: CalculaQtdPadraoEmbalagem
// (CalculaQtdEncaixotada) written by FormataQtdImpressaoPedido and read back. The factor (pack
// size) must not be 0.
double CaixasDaQuantidade(double qtd, double fator, const SalesParameters &param);
double PacotesDaQuantidade(double qtd, double peQtd, const SalesParameters &param);

// The quantity exit: boxes and packs of QTD written where the item has none, or always with
// CALCULA_PE_FATOR_PED_VENDA "S", when the product has the factor (pack size) and the result is
// not 0; an empty unit takes the product's FATORUN (PE_UNID).
void CalculaEmbalagensQuantidade(EmbalagemItem &item, double qtd, const ProdutoEmbalagem &produto,
                                 const QString &calculaPeFatorPedVenda,
                                 const SalesParameters &param);

// Keying by boxes: QTD of the item's boxes (FATOR_QTD × FATOR); nothing when either is 0.
std::optional<double> QuantidadeDasCaixas(double fatorQtd, double fator);

// True when the quantity lies outside the tolerance (in percent) around boxes × factor. No
// check, so false, without boxes or without a tolerance.
bool QuantidadeForaTolerancia(double qtd, double fatorQtd, double fator, double tolerancia);

// The pack-quantity enter: with the product's PE_UNID and a PE_QTD above 0, packs of boxes ×
// factor to one decimal with the product's unit; with CALC_PE_CONVEXATA "S" only a whole number
// of packs is kept, and a broken one clears PE_QTD and PE_UND. Nothing changes without packs.
void CalculaPacotesDasCaixas(EmbalagemItem &item, const ProdutoEmbalagem &produto,
                             const SalesParameters &param);

// The item's prices from the customer's price per box (VR_UNIT_REF_CONV).
struct PrecoCaixaItem {
    double VR_UNIT = 0;
    double DESCONTO = 0;
    double VR_UNIT_REF_CONV = 0;
};
// With a box price and a FATOR above 0, VR_UNIT is the box price ÷ FATOR to the cent, raised by
// a cent when it falls short, and DESCONTO (4 decimals) gives the box price back; an exact split
// leaves DESCONTO as it was. Otherwise VR_UNIT_REF_CONV becomes 0 and the prices stay.
PrecoCaixaItem AplicaPrecoCaixaCliente(PrecoCaixaItem item, double fator);

// The item save asks "Preço Autorizado ou Verba Comercial" when HABPRCAUTORIZADO_PORVBCOMERCIAL
// is "S" and the unit price shown differs, as text, from the original price shown.
bool PerguntaPrecoAutorizado(const QString &habPrcAutorizadoPorVbComercial,
                             const QString &vrUnitTexto, const QString &vrVendaOrigTexto);

// The finalise stops with kMsgInformeVeiculo when BLOQUEIA_MOTORISTA_PED4 is "S" and the order
// has no vehicle.
bool ExigeVeiculoPedido(const QString &bloqueiaMotoristaPed4, const QString &veiculo);

} // namespace tarvo::sales
