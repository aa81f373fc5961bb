#include "sales/filtro_pedidos.h"

#include "framework/db/dialect.h"

namespace tarvo::sales {

using namespace Qt::StringLiterals;

void CondicoesSql::add(const QString &texto, const QVariantList &v)
{
    sql += texto;
    valores += v;
}

QString listaParametros(int quantidade)
{
    QStringList marcas;
    for (int i = 0; i < quantidade; ++i)
        marcas << u"?"_s;
    return u" IN ("_s + marcas.join(u", "_s) + u")"_s;
}

namespace {

void igual(CondicoesSql &c, const char *coluna, const std::optional<int> &codigo)
{
    if (codigo)
        c.add(u" AND "_s + QLatin1String(coluna) + u" = ?"_s, {*codigo});
}

void entre(CondicoesSql &c, const char *coluna, const QList<int> &codigos)
{
    if (codigos.isEmpty())
        return;
    QVariantList v;
    for (int codigo : codigos)
        v << codigo;
    c.add(u" AND "_s + QLatin1String(coluna) + listaParametros(int(codigos.size())), v);
}

} // namespace

void CondicoesSituacaoDataLote(const FiltroPedidos &f, CondicoesSql &c)
{
    if (!f.situacaoUnica.trimmed().isEmpty())
        c.add(u" AND PED.SITUACAO = ?"_s, {f.situacaoUnica.trimmed()});
    else
        c.add(u" AND PED.SITUACAO IN ('A', 'S', 'P')"_s);
    if (f.entregaDe.isValid() && f.entregaAte.isValid()) {
        // DT_ENTREGA keeps a time on some rows: the last day runs to its end.
        c.add(u" AND PED.DT_ENTREGA >= ? AND PED.DT_ENTREGA < ?"_s,
              {f.entregaDe, f.entregaAte.addDays(1)});
    }
    if (f.lote > 0)
        c.add(u" AND PED.COD_LOTE = ?"_s, {f.lote});
}

void FiltrosInsSQL(const db::Dialect &dialect, const FiltroPedidos &f, CondicoesSql &c)
{
    if (f.cxaPal)
        c.add(u" AND EXISTS (SELECT 1 FROM PV_PED_ITEM PDI"
              " INNER JOIN CE_PRODUTOS PRO ON PRO.COD_EMP = PDI.COD_EMP"
              " AND PRO.COD_PROD = "_s +
              dialect.integerCode(u"PDI.COD_PROD"_s) +
              u" INNER JOIN CE_SETORESTOQUE SES ON SES.COD_EMP = PRO.COD_EMP AND SES.COD_SET = "
              "PRO.COD_SET"
              " WHERE PDI.COD_EMP = PED.COD_EMP AND PDI.COD_PED = PED.COD_PED"
              " AND SES.CONS_SEPARACAOCXAPAL = 'S')"_s);
    if (f.itensCancelados)
        c.add(u" AND EXISTS (SELECT 1 FROM PV_PED_ITEM PDI WHERE PDI.COD_EMP = PED.COD_EMP"
              " AND PDI.COD_PED = PED.COD_PED AND PDI.CANCELADO = 'S')"_s);
    igual(c, "PED.COD_VEND", f.vendedorCombo);
    igual(c, "PED.COD_VEND", f.vendedor);
    if (f.comObservacao)
        c.add(u" AND PED.OBS <> ''"_s);
    igual(c, "PED.COD_DIV", f.filialCombo);
    igual(c, "PED.COD_DIV", f.filial);
    if (f.bloqueadoTpMovto)
        c.add(u" AND PED.PED_BLOQUEADO_TPMOVTO = 'S'"_s);
    igual(c, "PED.TIPO_MOVTO", f.tipoMovtoCombo);
    igual(c, "PED.TIPO_MOVTO", f.tipoMovto);
    entre(c, "CLI.ITNCOD", f.itinerarios);
    igual(c, "CLI.ITNCOD", f.itinerario);
    entre(c, "CLI.CPG", f.condicoesPagto);
    igual(c, "CLI.CPG", f.condicaoPagto);
    entre(c, "ENDE.CIDADE", f.cidades);
    igual(c, "ENDE.CIDADE", f.cidade);
    igual(c, "CLI.COD_CLI", f.cliente);
    if (f.produto)
        c.add(u" AND EXISTS (SELECT 1 FROM PV_PED_ITEM PDI WHERE PDI.COD_EMP = PED.COD_EMP"
              " AND PDI.COD_PED = PED.COD_PED AND PDI.COD_PROD = ?)"_s,
              {QString::number(*f.produto)});
    // The rule refuses only credit-controlled customers: the others are passed over before the
    // function is called for each of their orders. One condition on the order and its customer
    // together: the customer's flag alone would be a condition on TCLIENTES by itself, which a
    // database never analysed, taking the customers for a few, reads whole for each order
    // rather than look each one up by its key.
    if (f.bloqueadoCredito)
        c.add(u" AND CASE WHEN TRIM(CLI.FLAG) = 'S' THEN FN_VALIDACREDITO(CLI.COD_EMP,"
              " CLI.COD_CLI, COALESCE(PED.VR_PEDIDO, 0), ?) END = 'S'"_s,
              {f.agora});
}

} // namespace tarvo::sales
