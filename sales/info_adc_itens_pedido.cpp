/*
 * Builds the price and margin panel of an order's items and fills the datasets that show a
 * product's price lists and quantity bands. The panel is made in two steps: the items are first
 * computed into a plain structure with numeric values, then that structure is written as formatted
 * text into a display dataset. The two list loaders are independent of the panel and leave their
 * dataset open on the query result.
 */
#include "sales/info_adc_itens_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_db_tools.h"
#include "sales/order_entry_services.h"

#include <QHash>

namespace tarvo::sales {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

// The code must be a whole number that fits an int; otherwise the result is 0 and no query runs. A
// null cost is also turned into 0, by the COALESCE, so a caller cannot tell a missing cost from a
// real zero.
double RetornaCustoProdutoPainel(db::Database &db, int empresa, const QString &produto)
{
    bool numero = false;
    const int codigo = produto.trimmed().toInt(&numero);
    if (!numero)
        return 0;
    try {
        return db
            .scalar(text("SELECT COALESCE(VR_COMPRA, 0) AS VR_COMPRA FROM CE_PRODUTOS "
                         "WHERE COD_EMP = ? AND COD_PROD = ?"),
                    {empresa, codigo})
            .toDouble();
    } catch (const Error &) {
        return 0; // the panel only informs: an unreadable cost shows as 0
    }
}

// Walks a clone, so the loop's First and Next are not called on the caller's item dataset. A
// closed dataset or a failed clone gives back the panel with no lines.
PainelPrecos MontaPainelPrecos(db::Database &db, int empresa, db::Dataset &itens,
                               double valorPedido)
{
    PainelPrecos painel;
    if (!itens.Active())
        return painel;
    std::unique_ptr<db::Dataset> copia = db::TRyDbTools::CloneToClientDataSet(itens, true);
    if (!copia)
        return painel;
    QHash<QString, double> custos; // one read per product
    for (copia->First(); !copia->Eof(); copia->Next()) {
        LinhaPainelPrecos linha;
        linha.item = copia->FieldByName(text("ITEM")).AsInteger();
        linha.produto = copia->FieldByName(text("COD_PROD")).AsString().trimmed();
        if (const db::Field *descricao = copia->FindField(text("DESCRICAO")))
            linha.descricao = descricao->AsString();
        // DESCONTO is an amount per unit, not a percentage: 10.00 with a discount of 1.50 gives
        // 8.50.
        linha.precoVenda = ArredondaValor(copia->FieldByName(text("VR_UNIT")).AsFloat() -
                                              copia->FieldByName(text("DESCONTO")).AsFloat(),
                                          4);
        // The key is the trimmed code, so items repeating a product share one entry. A cost of 0
        // is cached too, which keeps a failed read from being retried for every item.
        auto custo = custos.constFind(linha.produto);
        if (custo == custos.constEnd())
            custo =
                custos.insert(linha.produto, RetornaCustoProdutoPainel(db, empresa, linha.produto));
        linha.precoCompra = *custo;
        linha.margem = ArredondaValor(CalculaMargemLucro(linha.precoVenda, linha.precoCompra), 4);
        // Summed unrounded and rounded once after the loop, so line roundings don't add up. Costs
        // of 3.50 for 4 units and 1.25 for 2 give 14.00 + 2.50 = 16.50.
        painel.custoTotal += linha.precoCompra * copia->FieldByName(text("QTD")).AsFloat();
        painel.linhas << linha;
    }
    painel.custoTotal = ArredondaValor(painel.custoTotal, 4);
    // The order's margin uses the value passed in, not the sum of the lines, and is rounded to 2
    // places where the line margins keep 4.
    painel.margemPedido = ArredondaValor(CalculaMargemLucro(valorPedido, painel.custoTotal), 2);
    return painel;
}

void PreencheCdsPrecosCompra(db::Dataset &cds, const PainelPrecos &painel)
{
    // The fields must exist before CreateDataSet, and they are added only when there are none, so
    // a closed dataset that already has its fields isn't given them twice.
    if (!cds.Active()) {
        if (cds.FieldCount() == 0) {
            cds.addField(text("ITEM"), db::FieldType::String, db::FieldKind::Data, 10)
                .SetDisplayLabel(text("Item"));
            cds.addField(text("PRODUTO"), db::FieldType::String, db::FieldKind::Data, 25)
                .SetDisplayLabel(text("Produto"));
            cds.addField(text("DESCRICAO"), db::FieldType::String, db::FieldKind::Data, 100)
                .SetDisplayLabel(text("Descrição"));
            cds.addField(text("PRECO_VENDA"), db::FieldType::String, db::FieldKind::Data, 20)
                .SetDisplayLabel(text("Preço Venda"));
            cds.addField(text("PRECO_COMPRA"), db::FieldType::String, db::FieldKind::Data, 20)
                .SetDisplayLabel(text("Preço Compra"));
            cds.addField(text("MARGEM_LUCRO"), db::FieldType::String, db::FieldKind::Data, 20)
                .SetDisplayLabel(text("Margem Lucro (%)"));
        }
        cds.CreateDataSet();
    }
    // Clears the rows of an earlier fill, since the loop only appends.
    cds.EmptyDataSet();
    for (const LinhaPainelPrecos &l : painel.linhas) {
        cds.Append();
        cds.FieldByName(text("ITEM")).SetValue(QString::number(l.item));
        cds.FieldByName(text("PRODUTO")).SetValue(l.produto);
        cds.FieldByName(text("DESCRICAO")).SetValue(l.descricao);
        // The sale price is shown with two decimals although the line holds four; cost and margin
        // show all four.
        cds.FieldByName(text("PRECO_VENDA")).SetValue(formatFloat(text("#,##0.00"), l.precoVenda));
        cds.FieldByName(text("PRECO_COMPRA"))
            .SetValue(formatFloat(text("#,##0.0000"), l.precoCompra));
        cds.FieldByName(text("MARGEM_LUCRO")).SetValue(formatFloat(text("#,##0.0000"), l.margem));
        cds.Post();
    }
    cds.First();
}

// Inactive entries are returned as well, with ATIVO as a column for the caller to judge. The left
// join keeps an item whose list header is missing, with a null ABREVIACAO.
void CarregaListasPrecoProduto(db::Dataset &listas, int empresa, int produto)
{
    listas.Close();
    listas.setSql(text("SELECT I.COD_LSTPRC, L.ABREVIACAO, I.VR_VENDA, I.ATIVO, "
                       "I.DESCONTO_MAXIMO, I.VLR_MIN FROM VD_LISTAPRECO_ITEM I "
                       "LEFT JOIN VD_LISTAPRECO L ON L.COD_EMP = I.COD_EMP "
                       "AND L.COD_LSTPRC = I.COD_LSTPRC "
                       "WHERE I.COD_PROD = :pCod_Prod AND I.COD_EMP = :pCod_Emp "
                       "ORDER BY I.COD_LSTPRC"));
    listas.ParamByName(text("pCod_Prod")).SetValue(produto);
    listas.ParamByName(text("pCod_Emp")).SetValue(empresa);
    listas.Open();
}

// Closes first so the new SQL and parameters take effect on Open, which lets the same dataset be
// reloaded for another product or list. Bands come by rising minimum quantity, and a band without
// a matching product row still appears, with a null UNID.
void CarregaPromocoesQuantidade(db::Dataset &faixas, int empresa, const QString &lista, int produto)
{
    faixas.Close();
    faixas.setSql(text("SELECT Q.QTD_MIN, Q.QTD_MAX, Q.PERC_DESCONTO, Q.VLR_VENDA, "
                       "Q.PERC_REAJUSTE, Q.SEQ, P.UNID FROM VD_LISTAPRECO_ITEMQTD Q "
                       "LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = Q.COD_EMP "
                       "AND P.COD_PROD = Q.COD_PROD WHERE Q.COD_EMP = :PCOD_EMP "
                       "AND Q.COD_LSTPRC = :PCOD_LSTPRC AND Q.COD_PROD = :PCOD_PROD "
                       "ORDER BY Q.QTD_MIN"));
    faixas.ParamByName(text("PCOD_EMP")).SetValue(empresa);
    faixas.ParamByName(text("PCOD_LSTPRC")).SetValue(lista);
    faixas.ParamByName(text("PCOD_PROD")).SetValue(produto);
    faixas.Open();
}

} // namespace tarvo::sales
