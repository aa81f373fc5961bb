#include "commercial/ficha_cliente.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/band_report.h"

#include <QSqlQuery>

namespace tarvo::commercial {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

const QString mascaraValor = QStringLiteral("#,0.00;-#,0.00");
const QString mascaraQtd = QStringLiteral("#,0.000;-#,0.000");

} // namespace

std::optional<QString> NomeClienteFicha(db::Database &db, int company, int customer)
{
    return app::NomeFantasiaCliente(db, company, customer);
}

db::RowSet ItensFichaCliente(db::Database &db, int company, const FiltroFichaCliente &filtro)
{
    QString sql =
        text("SELECT P.COD_PED, P.DATA, T.APELIDO, P.DT_ENTREGA, I.COD_PROD, PR.DESCRICAO, I.QTD, "
             "I.VR_UNIT, I.VR_VENDA_ORIG, I.DESCONTO FROM PV_PEDIDO P JOIN PV_PED_ITEM I ON "
             "I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED LEFT JOIN CE_PRODUTOS PR ON "
             "PR.COD_EMP = I.COD_EMP AND PR.COD_PROD = ") +
        db.dialect().integerCode(text("I.COD_PROD")) +
        text(" "
             "LEFT JOIN VD_TIPOMOVTO T ON T.COD_EMP = P.COD_EMP AND T.COD_TIPO_OP = P.TIPO_MOVTO "
             "WHERE P.COD_EMP = ? AND P.COD_CLI = ? AND COALESCE(P.SITUACAO, '') <> 'C' AND ");
    // Both bounds included, whatever the time of day the dates carry.
    sql += filtro.tipoConsulta == 2 ? text("P.DT_ENTREGA >= ? AND P.DT_ENTREGA < ?")
                                    : text("P.DATA >= ? AND P.DATA < ?");
    QVariantList params{company, filtro.cliente, QDateTime(filtro.de, QTime(0, 0)),
                        QDateTime(filtro.ate.addDays(1), QTime(0, 0))};
    if (filtro.tipoMovimento != 0) {
        sql += text(" AND P.TIPO_MOVTO = ?");
        params << filtro.tipoMovimento;
    }
    sql += text(" ORDER BY P.COD_PED, I.ITEM");
    QSqlQuery q = db.exec(sql, params);
    db::RowSet rows = db::RowSet::fromQuery(q);
    const qsizetype qtd = rows.columnIndex(text("QTD"));
    const qsizetype unit = rows.columnIndex(text("VR_UNIT"));
    const qsizetype orig = rows.columnIndex(text("VR_VENDA_ORIG"));
    const qsizetype desc = rows.columnIndex(text("DESCONTO"));
    rows.columns << text("VR_UNIT_TOTAL");
    for (QVariantList &row : rows.rows) {
        const double q3 = ArredondaValor(row[qtd].toDouble(), 3);
        const double u2 = ArredondaValor(row[unit].toDouble(), 2);
        const double d4 = ArredondaValor(row[desc].toDouble(), 4);
        row[qtd] = q3;
        row[unit] = u2;
        row[orig] = ArredondaValor(row[orig].toDouble(), 2);
        row << ArredondaValor((u2 - d4) * q3, 2);
    }
    return rows;
}

double TotalFichaCliente(db::Database &db, int company, const FiltroFichaCliente &filtro)
{
    const db::RowSet rows = SP_ERP_CONSFICHACLI_TOTAL(db, {.PDT_INI = filtro.de,
                                                           .PDT_FIM = filtro.ate,
                                                           .PCOD_CLI = filtro.cliente,
                                                           .PTIPO_CONS = filtro.tipoConsulta,
                                                           .PTIPO_MOVTO = filtro.tipoMovimento,
                                                           .PCOD_EMP = company});
    return ArredondaValor(rows.value(0, text("VR")).toDouble(), 2);
}

db::RowSet SP_ERP_CONSFICHACLI_TOTAL(db::Database &db, const SP_ERP_CONSFICHACLI_TOTAL_Args &args)
{
    FiltroFichaCliente f;
    f.de = args.PDT_INI;
    f.ate = args.PDT_FIM;
    f.cliente = args.PCOD_CLI;
    f.tipoConsulta = args.PTIPO_CONS;
    f.tipoMovimento = args.PTIPO_MOVTO;
    const db::RowSet itens =
        ItensFichaCliente(db, args.PCOD_EMP ? *args.PCOD_EMP : db::currentCompany(), f);
    double total = 0.0;
    for (qsizetype i = 0; i < itens.size(); ++i)
        total += itens.value(i, text("VR_UNIT_TOTAL")).toDouble();
    db::RowSet result;
    result.columns << text("VR");
    result.rows << QVariantList{ArredondaValor(total, 2)};
    return result;
}

report::Document MontaFichaCliente(const db::RowSet &itens, const CabecalhoFichaCliente &cab,
                                   double total)
{
    using report::Align;
    report::Font normal;
    normal.pointSize = 8;
    report::Font negrito = normal;
    negrito.bold = true;
    report::Font titulo = negrito;
    titulo.pointSize = 11;
    const QString dma = text("dd/MM/yyyy");

    report::BandReport r(report::PageSetup::a4());
    r.pageHeader()
        .height(38)
        .text(0, 0, text(":: ERP - Tarvo ::"), negrito)
        .pageNumber(150, 0, 40, text("Página : %1"), Align::Right, normal)
        .text(150, 4, text("Emissão : ") + cab.emissao.toString(dma), normal, Align::Right, 40)
        .text(0, 6, text("Ficha de Clientes"), titulo, Align::Center, 190)
        .text(0, 13, text("Período: ") + cab.de.toString(dma) + text(" à ") + cab.ate.toString(dma),
              normal)
        .text(95, 13,
              cab.tipoConsulta == 2 ? text("Tipo de Pesquisa: Data de Entrega")
                                    : text("Tipo de Pesquisa: Data de Emissão"),
              normal)
        .text(0, 18, text("Tipo de Movimento: ") + cab.tipoMovimento, normal)
        .text(0, 23, text("Cliente: %1 - %2").arg(cab.cliente).arg(cab.nomeCliente), negrito)
        .line(0, 29, 190, 29)
        .text(0, 30.5, text("Pedido"), negrito, Align::Right, 14)
        .text(16, 30.5, text("Dt.Em."), negrito)
        .text(30, 30.5, text("Dt.Entr."), negrito)
        .text(44, 30.5, text("Produto"), negrito)
        .text(114, 30.5, text("Qtd"), negrito, Align::Right, 16)
        .text(131, 30.5, text("Vr.Un."), negrito, Align::Right, 18)
        .text(150, 30.5, text("Vr.Orig."), negrito, Align::Right, 18)
        .text(169, 30.5, text("Vr.Total"), negrito, Align::Right, 21)
        .line(0, 35.5, 190, 35.5);
    r.detail()
        .height(4.5)
        .field(0, 0.5, 14, text("COD_PED"), QString(), Align::Right, normal)
        .field(16, 0.5, 13, text("DT_EM"), QString(), Align::Left, normal)
        .field(30, 0.5, 13, text("DT_ENTR"), QString(), Align::Left, normal)
        .field(44, 0.5, 69, text("PRODUTO"), QString(), Align::Left, normal)
        .field(114, 0.5, 16, text("QTD"), mascaraQtd, Align::Right, normal)
        .field(131, 0.5, 18, text("VR_UNIT"), mascaraValor, Align::Right, normal)
        .field(150, 0.5, 18, text("VR_VENDA_ORIG"), mascaraValor, Align::Right, normal)
        .field(169, 0.5, 21, text("VR_UNIT_TOTAL"), mascaraValor, Align::Right, normal);
    r.summary()
        .height(8)
        .line(0, 1, 190, 1)
        .text(130, 2.5, text("Valor Total:"), negrito)
        .text(150, 2.5, formatFloat(mascaraValor, total), negrito, Align::Right, 40);

    report::ReportRun run(r);
    const QString dm = text("dd/MM/yy");
    for (qsizetype i = 0; i < itens.size(); ++i) {
        report::Row row;
        for (qsizetype c = 0; c < itens.columns.size(); ++c)
            row.insert(itens.columns.at(c), itens.rows.at(i).value(c));
        row.insert(text("DT_EM"), db::toDate(itens.value(i, text("DATA"))).toString(dm));
        row.insert(text("DT_ENTR"), db::toDate(itens.value(i, text("DT_ENTREGA"))).toString(dm));
        row.insert(text("PRODUTO"), itens.value(i, text("COD_PROD")).toString().trimmed() +
                                        text(" - ") + itens.value(i, text("DESCRICAO")).toString());
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::commercial
