/*
 * Reads a customer's orders for a period into one row set and draws that set as a paged report.
 * The main query leaves places for the month, the trade name and the weights, which are filled in
 * memory from later reads. The drawing goes through the rows once and closes a month when the next
 * row's month differs, so it relies on the date order set by the query. The page cursor f.y is
 * shared by the drawing helpers, which leave it where the next line goes.
 */
#include "reports/customer_history.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "reports/order_items_read.h"
#include "reports/report_forms.h"
#include "reports/report_sheet.h"

#include <QHash>
#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

// The orders along the customer's index, then their items and products by keyed lists (a
// database never analysed plans the join as a read of the company's items per order), and the
// customer's name: a fixed number of reads whatever the number of orders.
db::RowSet SP_ERP_HISTORICO_CLIENTE(db::Database &db, const SP_ERP_HISTORICO_CLIENTE_Args &a)
{
    // The chosen date column drives the filter, the ordering and, further down, the month, so all
    // three must keep using the same choice.
    const QString data = a.PTIPO_DATA == 1 ? u"PD.DT_ENTREGA"_s : u"PD.DATA"_s;
    // The NULL and zero casts hold typed places for the columns filled after the read. The LEFT
    // JOIN keeps an order whose movement type has no record.
    QString sql =
        u"SELECT PD.COD_PED, PD.NF, PD.DATA, PD.DT_ENTREGA, PD.VR_PEDIDO, PD.NUMVENPDV, PD.OBS,"
        " CAST(NULL AS VARCHAR(50)) AS NOME_FANTASIA, CAST(NULL AS INTEGER) AS MES,"
        " TM.DESCRICAO AS TIPO_MOVTO,"
        " CASE PD.SITUACAO WHEN 'A' THEN 'ABERTO' WHEN 'F' THEN 'FINALIZADO'"
        " WHEN 'C' THEN 'CANCELADO' ELSE PD.SITUACAO END AS SITUACAO,"
        " CAST(0 AS NUMERIC(18,6)) AS PESO_LIQ, CAST(0 AS NUMERIC(18,6)) AS PESO_BRUTO"
        " FROM PV_PEDIDO PD"
        " LEFT JOIN VD_TIPOMOVTO TM ON TM.COD_EMP = PD.COD_EMP AND TM.COD_TIPO_OP = PD.TIPO_MOVTO"
        " WHERE PD.COD_EMP = ? AND PD.COD_CLI = ? AND "_s +
        data + u" >= ? AND "_s + data + u" < ?"_s;
    // The end bound is compared with "<", so an order at any hour of the last day still counts.
    const LimitesPeriodo l = Limites(a.PDT_INI, a.PDT_FIM);
    // Values follow the order of the "?" marks: a condition added below must append its value
    // along with its text.
    QVariantList values{a.PCOD_EMP, a.PCOD_CLI, l.inicio, l.fimAberto};
    if (a.PCOD_DIV != 0) {
        sql += u" AND PD.COD_DIV = ?"_s;
        values << a.PCOD_DIV;
    }
    const db::ListParameter tipos = db::parseListParameter(a.PTIPO_MOVTO, db::ListKind::Integers);
    if (!tipos.holdsAll()) {
        sql += u" AND PD.TIPO_MOVTO IN "_s + tipos.sql;
        values << tipos.values;
    }
    // Without COALESCE an order with a null SITUACAO would be dropped as well, since NULL <> 'C'
    // is not true.
    if (a.PCANCELADOS != u"S"_s)
        sql += u" AND COALESCE(PD.SITUACAO, '') <> 'C'"_s;
    // Keeps the orders of a month together for the subtotals; the order code settles the sequence
    // within equal dates.
    sql += u" ORDER BY "_s + data + u", PD.COD_PED"_s;
    QSqlQuery q = db.exec(sql, values);
    db::RowSet rows = db::RowSet::fromQuery(q);
    if (rows.isEmpty())
        return rows;
    const qsizetype codigo = rows.requireColumn(u"COD_PED"_s);
    QList<int> pedidos;
    for (const QVariantList &r : rows.rows)
        pedidos << r.value(codigo).toInt();
    const ItensLidos itens = LeItensDosPedidos(db, a.PCOD_EMP, pedidos, false);
    // Net weight in first, gross in second, per order; a new key starts at zero in both. 3 units
    // of a product weighing 0.5 net and 0.6 gross add 1.5 and 1.8.
    QHash<int, std::pair<double, double>> pesos;
    for (const ItemLido &i : itens.itens) {
        const ProdutoLido p = itens.produtos.value(i.codigo.toInt());
        auto &peso = pesos[i.pedido];
        peso.first += i.qtd.toDouble() * p.pesoLiq;
        peso.second += i.qtd.toDouble() * p.pesoBruto;
    }
    const std::optional<QString> fantasiaLida =
        app::NomeFantasiaCliente(db, a.PCOD_EMP, a.PCOD_CLI);
    // No result and a null name both give a null cell, while an empty name stays as text.
    const QVariant nome =
        fantasiaLida && !fantasiaLida->isNull() ? QVariant(*fantasiaLida) : QVariant();
    const qsizetype mes = rows.requireColumn(u"MES"_s);
    const qsizetype quando = rows.requireColumn(a.PTIPO_DATA == 1 ? u"DT_ENTREGA"_s : u"DATA"_s);
    const qsizetype fantasia = rows.requireColumn(u"NOME_FANTASIA"_s);
    const qsizetype liquido = rows.requireColumn(u"PESO_LIQ"_s);
    const qsizetype bruto = rows.requireColumn(u"PESO_BRUTO"_s);
    for (QVariantList &r : rows.rows) {
        r[mes] = r.value(quando).toDateTime().date().month();
        r[fantasia] = nome;
        // An order without items is not in the hash and gets the default pair, 0 and 0.
        const auto peso = pesos.value(r.value(codigo).toInt());
        r[liquido] = peso.first;
        r[bruto] = peso.second;
    }
    return rows;
}

namespace {

void cabecalhoHistorico(FolhaRelatorio &f, const db::RowSet &rows, const CabecalhoHistorico &cab)
{
    f.canvas.newPage();
    f.y = 8;
    f.texto(10, u":: ERP - Tarvo ::"_s);
    f.direita(200, 60, u"Emissão : "_s + cab.emissao.toString(u"dd/MM/yyyy hh:mm"_s));
    f.y += 5;
    // The rows all carry the same customer's name, so the first one serves; with no rows the name
    // stays blank.
    f.negrito(10, u"Histórico do Cliente : "_s +
                      (rows.isEmpty() ? QString() : rows.value(0, u"NOME_FANTASIA"_s).toString()));
    f.direita(200, 40, u"Página : "_s + QString::number(f.canvas.pageNumber()));
    f.y += 5;
    f.texto(10, u"Filial         : "_s + cab.filial);
    f.texto(120, u"Período : "_s + cab.periodo);
    f.y += 4;
    f.texto(10, u"Tipo Movimento : "_s + cab.tiposMovimento.left(90));
    f.canvas.line(10, f.y + 4, 200, f.y + 4);
    f.y += 6;
    // Left edges of the titles. The detail lines repeat them for text, but place amounts by their
    // right edge, such as 134 for the value titled at 118.
    const std::pair<double, QString> titulos[] = {
        {10, u"Pedido"_s},      {24, u"NF"_s},       {36, u"Data"_s},      {54, u"Dt.Entrega"_s},
        {72, u"Tipo Movto"_s},  {100, u"Núm.PDV"_s}, {118, u"Vr.Total"_s}, {138, u"Peso Liq."_s},
        {156, u"Peso Bruto"_s}, {176, u"Situação"_s}};
    for (const auto &[x, t] : titulos)
        f.texto(x, t);
    f.y += 4;
    f.texto(24, u"Observação"_s);
    f.canvas.line(10, f.y + 4, 200, f.y + 4);
    f.y += 6;
}

struct SomaHistorico {
    double valor = 0;
    double liquido = 0;
    double bruto = 0;
    qsizetype registros = 0;
};

void totaisHistorico(FolhaRelatorio &f, const QString &rotulo, const QString &valor,
                     const SomaHistorico &s)
{
    f.negrito(10, rotulo);
    f.texto(60, valor + formatFloat(u"#,0.00;-#,0.00"_s, s.valor));
    f.texto(105, u"Registros: "_s + QString::number(s.registros));
    f.texto(135, u"Peso : "_s + formatFloat(u"#,0.000;-#,0.000"_s, s.liquido) + u"  "_s +
                     formatFloat(u"#,0.000;-#,0.000"_s, s.bruto));
    f.y += 6;
}

} // namespace

// Keeps two running sums, one restarted at each month and one for the whole report. With no rows
// it still gives a page with the header and general totals of zero.
report::Document DesenhaHistoricoCliente(const db::RowSet &rows, const CabecalhoHistorico &cab)
{
    FolhaRelatorio f(report::Orientation::Portrait, 7);
    cabecalhoHistorico(f, rows, cab);
    SomaHistorico mes;
    SomaHistorico geral;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto v = [&](const char *c) { return rows.value(i, QString::fromLatin1(c)); };
        const QString obs = v("OBS").toString().trimmed();
        // An order takes 4, or 8 with an observation, and both lines must stay on one page. At 273
        // a plain order fits (277), while one with an observation would reach 281 and opens a new
        // page.
        if (f.y + (obs.isEmpty() ? 4 : 8) > 280)
            cabecalhoHistorico(f, rows, cab);
        f.texto(10, v("COD_PED").toString());
        f.texto(24, v("NF").toString());
        f.texto(36, DiaRelatorio(v("DATA")));
        f.texto(54, DiaRelatorio(v("DT_ENTREGA")));
        f.texto(72, v("TIPO_MOVTO").toString().left(18));
        f.texto(100, v("NUMVENPDV").toString());
        f.direita(134, 18, formatFloat(u"#,0.00;-#,0.00"_s, v("VR_PEDIDO").toDouble()));
        f.direita(153, 17, formatFloat(u"#,0.000;-#,0.000"_s, v("PESO_LIQ").toDouble()));
        f.direita(173, 17, formatFloat(u"#,0.000;-#,0.000"_s, v("PESO_BRUTO").toDouble()));
        f.texto(176, v("SITUACAO").toString());
        f.y += 4;
        if (!obs.isEmpty()) {
            f.texto(24, obs);
            f.y += 4;
        }
        for (SomaHistorico *s : {&mes, &geral}) {
            s->valor += v("VR_PEDIDO").toDouble();
            s->liquido += v("PESO_LIQ").toDouble();
            s->bruto += v("PESO_BRUTO").toDouble();
            ++s->registros;
        }
        // The last-row test comes first, so row i + 1 is not asked for past the end; it also
        // closes the final month.
        if (i + 1 == rows.size() || rows.value(i + 1, u"MES"_s) != v("MES")) {
            f.y += 1;
            totaisHistorico(f, u"Total do Mês: "_s + v("MES").toString(), u"Valor Total: "_s, mes);
            mes = {};
        }
    }
    f.canvas.line(10, f.y, 200, f.y);
    f.y += 2;
    totaisHistorico(f, u"TOTAIS GERAL:"_s, u"Valor: "_s, geral);
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
