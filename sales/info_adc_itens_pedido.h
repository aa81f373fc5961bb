#pragma once

// The price panel of an order ("Informações do Pedido"): per item the net sale price, the
// product's purchase cost and the margin between them, the order's margin over the total
// cost, and the price lists and quantity bands of a product. Read-only; a missing cost is 0.

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

// VR_COMPRA of the product in CE_PRODUTOS; 0 when it is absent, null or cannot be read.
double RetornaCustoProdutoPainel(db::Database &db, int empresa, const QString &produto);

struct LinhaPainelPrecos {
    int item = 0;
    QString produto;
    QString descricao;
    double precoVenda = 0;  // VR_UNIT − DESCONTO
    double precoCompra = 0; // the product's cost
    double margem = 0;      // 4 places
};

struct PainelPrecos {
    QList<LinhaPainelPrecos> linhas;
    double custoTotal = 0;   // Σ cost × QTD
    double margemPedido = 0; // of VR_PEDIDO over the total cost, 2 places
};

// The panel of the order's items (read from a copy: `itens` keeps its position).
PainelPrecos MontaPainelPrecos(db::Database &db, int empresa, db::Dataset &itens,
                               double valorPedido);

// Fills the panel's client dataset (ITEM, PRODUTO, DESCRICAO, PRECO_VENDA, PRECO_COMPRA,
// MARGEM_LUCRO as the texts the grid shows), creating its structure when closed.
void PreencheCdsPrecosCompra(db::Dataset &cds, const PainelPrecos &painel);

// The price lists of the product (adoqryConsListaPreco): COD_LSTPRC, ABREVIACAO, VR_VENDA,
// ATIVO, DESCONTO_MAXIMO, VLR_MIN ordered by list.
void CarregaListasPrecoProduto(db::Dataset &listas, int empresa, int produto);
// The quantity bands of a list and product (adoqryConsPromCrit): QTD_MIN, QTD_MAX,
// PERC_DESCONTO, VLR_VENDA, PERC_REAJUSTE, SEQ and the product's unit UNID.
void CarregaPromocoesQuantidade(db::Dataset &faixas, int empresa, const QString &lista,
                                int produto);

} // namespace tarvo::sales
