#pragma once

// The customer-service order's rules: the price lists of a product in force today and the
// quantity promotions of a list, the "% Desconto" price, the price checks of an item save, the
// commission and negotiated price of the chosen list, the customer's recent purchases and the
// customer's relationship posts (TCLIENTES_RELACIONAMENTO) as one text.
//
#include "sales/caixas_pacotes_item.h"

#include <optional>
#include "sales/item_pedido.h"
#include "sales/minimo_promocao_pedido.h"

#include "framework/db/row_set.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct ContextoPrecoPedido;

// A price list of the product as the "Lst.Preço" combo offers it.
struct ListaPrecoProduto {
    QString COD_LSTPRC;
    double VR_VENDA = 0;
    double VLR_MIN = 0;
};

// The company's lists holding the product that are active (ATIVO 'S') and in force today
// (validity counted in whole days, as the current-lists lookup counts), by list code. An item
// marked inactive (ATIVO 'N') is out of its list, as the price lookup of the order counts it.
QList<ListaPrecoProduto> ListasPrecoProduto(db::Database &db, int company, int product);

// A quantity promotion of a list as the "Promoção" combo offers it.
struct PromocaoCriterio {
    int SEQ = 0;
    PromocaoQuantidade faixa; // QTD_MAX 9999.99 when the row has none
};

// The promotions of the company's list and product whose band holds the quantity (an empty
// QTD_MIN or QTD_MAX counts as 99999.00), highest VLR_VENDA first.
QList<PromocaoCriterio> PromocoesQuantidade(db::Database &db, int company, const QString &list,
                                            int product, double quantity);

// The first promotion whose VLR_VENDA equals the unit price (at 2 decimals); -1 when none.
int PromocaoDoPreco(const QList<PromocaoCriterio> &promocoes, double vrUnit);

// "% Desconto": VR_VENDA_ORIG − percent × VR_VENDA_ORIG / 100, to 2 decimals.
double PrecoDescontoAtendimento(double vrVendaOrig, double percent);

// Whether the customer has a price negotiation of the product in force (VD_NEGOCPRECO with
// STATUS 'A' whose DT_VAL_INI / DT_VAL_FIM, when set, hold the server's date, as the negotiated
// price is read); such an item skips the price checks.
bool NegociacaoPrecoAtiva(db::Database &db, int company, int customer, int product);

// The price checks of an item save, in order: with a list shown in the combo, the first
// promotion whose band holds the quantity refuses a price below its minimum; then, when the
// current promotion's VLR_VENDA (0 without one) is below the price and the list's VLR_MIN is
// above it, the list refuses it. The refusal's text (kind "I"); empty when the price passes.
QString VerificaPrecoAtendimento(const QList<PromocaoCriterio> &promocoes, bool listaMostrada,
                                 double qtd, double vrUnit, double vlrPromocaoAtual,
                                 double vlrMinLista);

// SP_ERP_GETCOMSOBREVENDAS for the item's list with @PVALIDA_COMNEGOCESPEC "S": a commission
// becomes COMISSAO, a commission per unit COMISSAODIFVDRPRD, and a negotiated unit price empties
// the item's list and becomes VR_UNIT and VR_VENDA_ORIG with the specific-negotiation mark
// 9999. False, the item unchanged, when the routine gave none of the three. Database errors
// are raised.
bool AplicaComissaoListaPreco(db::Database &db, const ContextoPrecoPedido &pedido,
                              ItemPedido &item);

// Boxes and packs of the quantity as it is left, the units straight from the product: where
// the item has no boxes (or CALCULA_PE_FATOR_PED_VENDA is "S") and the product has a FATOR,
// non-zero boxes become FATOR_QTD with the product's FATORUN; likewise packs (PE_QTD) with its
// PE_UNID.
void CalculaEmbalagensAtendimento(EmbalagemItem &item, double qtd, const ProdutoEmbalagem &produto,
                                  const QString &calculaPeFatorPedVenda,
                                  const SalesParameters &param);

// The recent purchases of a customer (PRC_ERP_TOP_PROD_CLI with PTOP 0).
struct UltimasCompras {
    QVariant totalFaturado; // PTOT_FAT
    QVariant media;         // PMEDIA
    QVariant pedidos;       // PQTD_PED
    db::RowSet produtos;    // DESCRICAO, VALOR, QTD
};
UltimasCompras ConsultaUltimasCompras(db::Database &db, int company, int user, int customer,
                                      int days);

// The days edit as it is left: a value not above 0 becomes 30; at most 1500.
int DiasUltimasCompras(int typed);

// The customer's relationship posts, newest first: "Criado por " author " em " date and time
// ("dd/MM/yyyy HH:mm"), a line break and the post; one line break between posts. The author is
// the user's name + " - ERP", or for posts of the handhelds (USUARIO 0 or less) the stored
// NOME_USUARIO + " - AFV".
QString TextoRelacionamentoCliente(db::Database &db, int company, int customer);

// PRC_ERP_TOP_PROD_CLI: what customer PCOD_CLI of company PCOD_EMP bought in the last
// PDIAS_FAT days (orders dated from the server's date less that many days up to today). A sale
// is a finalised order (SITUACAO 'F') of the company and customer whose movement type generated
// a sale (VD_TIPOMOVTO.HAB_VENDA 'S'); cancelled items (CANCELADO 'S') do not count. In rows one
// row per product: DESCRICAO, VALOR (the sum of the items' VR_TOTAL, 2 decimals) and QTD (the
// sum of QTD, 3 decimals), highest value first; PTOP above 0 keeps that many rows. PTOT_FAT is
// the sum of every product's value, PQTD_PED the number of orders and PMEDIA their average
// (PTOT_FAT / PQTD_PED, 2 decimals); all three are empty when there was no sale. PCOD_USER
// limits nothing: the order list only serves customers the user may see.
struct PRC_ERP_TOP_PROD_CLI_Args {
    int PCOD_EMP = 0;
    int PCOD_USER = 0;
    int PCOD_CLI = 0;
    int PDIAS_FAT = 0;
    int PTOP = 0;
};
struct PRC_ERP_TOP_PROD_CLI_Result {
    std::optional<double> PTOT_FAT;
    std::optional<double> PMEDIA;
    std::optional<int> PQTD_PED;
    db::RowSet rows;
};
PRC_ERP_TOP_PROD_CLI_Result PRC_ERP_TOP_PROD_CLI(db::Database &db,
                                                 const PRC_ERP_TOP_PROD_CLI_Args &args);

} // namespace tarvo::sales
