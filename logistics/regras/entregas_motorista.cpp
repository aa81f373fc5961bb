/*
 * Lists what a driver delivered in a period and lays it out as a report grouped by load.
 * SP_ERP_CONSENTREGASPORMOTORISTA reads the order items and the invoice items of the loads in one
 * UNION, then copies each record by position into named columns, turning situation codes into
 * texts on the way. ConsultaEntregasPorMotorista only passes its arguments on to it.
 * RelatorioEntregasPorMotorista runs no query: it takes those rows and finds the values by column
 * name, so a renamed column must be changed in both places.
 */
#include "logistics/regras/entregas_motorista.h"

#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "logistics/documentos_composicao.h"
#include "logistics/regras/nota_do_documento.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// An unknown code is shown as it is, trimmed. An invoice without an order has a null situation,
// which gives an empty text.
QString situacaoPedido(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c == u"A"_s)
        return u"ABERTO"_s;
    if (c == u"S"_s)
        return u"SEPARAÇÃO"_s;
    if (c == u"P"_s)
        return u"EM PROCESSO"_s;
    if (c == u"F"_s)
        return u"CONCLUÍDO"_s;
    if (c == u"C"_s)
        return u"CANCELADO"_s;
    return c;
}

// The code is the index into the list, so the order of the texts must not change: "2" gives
// "FECHADO E CONFERIDO". The ok flag is needed because toInt returns 0 for text that is no number,
// which would read as "ABERTO"; such a code, or one past the end like "7", comes back trimmed.
QString situacaoCarga(const QString &codigo)
{
    static const QStringList textos{u"ABERTO"_s, u"EM ANDAMENTO"_s, u"FECHADO E CONFERIDO"_s,
                                    u"BAIXADO EM LOTE"_s};
    bool ok = false;
    const int i = codigo.trimmed().toInt(&ok);
    return ok && i >= 0 && i < textos.size() ? textos.at(i) : codigo.trimmed();
}

// The columns both kinds of document share, after the document's own.
const QString colunasCarga =
    u" O.DESCRICAO, I.ITNDES, R.SITUACAO, R.AJUDANTE, R.CONFERENTE, R.KMINI, R.DATHORSAI,"
    " R.KMFIM, R.DATHORCHG, R.PESLIQ, R.PESBRU, V.PLACA, M.NOME, D.TIPO, D.COD_ORM"_s;
// Only the items are an inner join: a load without items gives no row, while one without
// itinerary, vehicle, driver or occurrence keeps its rows with those columns null.
const QString juncoesCarga =
    u" JOIN LG_ROMANEIO_ITENS D ON D.COD_EMP = R.COD_EMP AND D.ROMID = R.ROMID"
    " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = R.COD_EMP AND I.ITNCOD = R.ITNCOD"
    " LEFT JOIN LG_VEICULO V ON V.COD_EMP = R.COD_EMP AND V.COD_VEI = R.COD_VEI"
    " LEFT JOIN LG_MOTORISTA M ON M.COD_EMP = R.COD_EMP AND M.COD_MOT = R.COD_MOT"
    " LEFT JOIN LG_OCORRENCIAROMANEIO O ON O.COD_EMP = D.COD_EMP AND O.COD_ORM = D.COD_ORM"_s;
// The driver's loads of the period, read once before the documents (a set of their own, so that
// the planner reads them by their dates): never analysed, it read every load the company ever
// had through the loads' key, once for each kind of document.
const QString cargasDoMotorista =
    u"WITH CARGA AS MATERIALIZED (SELECT * FROM LG_ROMANEIO WHERE COD_EMP = ? AND COD_MOT = ?"
    " AND DATA >= ? AND DATA < ?) "_s;
// CARGA is already limited to the company, driver and period. Each use of this text still adds one
// question mark, so each half of the UNION needs its own company value.
const QString filtroCarga = u" WHERE R.COD_EMP = ?"_s;

} // namespace

db::RowSet SP_ERP_CONSENTREGASPORMOTORISTA(db::Database &db, int PCOD_EMP, const QDate &PDT_INI,
                                           const QDate &PDT_FIM, int PCOD_MOT)
{
    // These follow the four question marks of the CARGA clause, in order. The end is exclusive: a
    // period up to 31/03 is bound as before 01/04 00:00, which keeps the loads of the whole last
    // day.
    const QVariantList filtro{PCOD_EMP, PCOD_MOT,
                              QDateTime(PDT_INI, QTime(0, 0)),
                              QDateTime(PDT_FIM.addDays(1), QTime(0, 0))};
    // Both halves of the UNION share these joins and therefore the same aliases: X is the document
    // itself, order or invoice, and P the order that gives the seller, the type of movement and
    // the situation.
    const QString cliente =
        u" LEFT JOIN TCLIENTES C ON "_s + db::customerCompany(db, u"C"_s) +
        u" = X.COD_EMP AND C.COD_CLI = X.COD_CLI"
        " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
        " LEFT JOIN VD_VENDEDOR VE ON VE.COD_EMP = P.COD_EMP AND VE.COD_VEND = P.COD_VEND"
        " LEFT JOIN VD_TIPOMOVTO T ON T.COD_EMP = P.COD_EMP AND T.COD_TIPO_OP = P.TIPO_MOVTO"_s;
    const ColunasDocumento documento{u"D.COD_EMP"_s, u"D.COD_FIL"_s, u"D.COD_PED"_s, u"D.SERIE"_s};
    // The 15 columns here take positions 0 to 14 and those of colunasCarga 15 to 29. The reading
    // loop depends on these positions, so a column added or moved here shifts the indexes there.
    const QString colunas =
        u"SELECT R.ROMID, D.COD_FIL, D.COD_PED, D.TIPO_DOCTO, X.COD_CLI, C.NOME_FANTASIA,"
        " C.RAZAO_SOCIAL, CI.DESCRICAO, P.DT_ENTREGA, %1, %2, P.COD_PED, VE.NOME, P.SITUACAO,"
        " T.APELIDO,"_s;
    // TIPO_DOCTO sends each item to one half only, so UNION ALL has no duplicates to remove. An
    // invoice may belong to several orders; MIN takes the lowest, so orders 118 and 120 give one
    // row with 118 and the invoice's value is not counted twice. The sort by ROMID keeps the rows
    // of a load together for the report's groups, and the item's COD_PED orders them within the
    // load.
    const QString sql =
        cargasDoMotorista + colunas.arg(u"X.VR_PEDIDO"_s, u"X.NF"_s) + colunasCarga +
        u" FROM CARGA R"_s + juncoesCarga +
        u" JOIN PV_PEDIDO X ON "_s +
        JuncaoPedidoDoDocumento(db, u"X"_s, u"D.COD_EMP"_s, u"D.COD_PED"_s) +
        u" LEFT JOIN PV_PEDIDO P ON "_s +
        JuncaoPedidoDoDocumento(db, u"P"_s, u"X.COD_EMP"_s, u"X.COD_PED"_s) +
        cliente + filtroCarga + u" AND D.TIPO_DOCTO = 'PD' UNION ALL "_s +
        colunas.arg(u"X.VR_NF"_s, u"X.NF"_s) + colunasCarga + u" FROM CARGA R"_s +
        juncoesCarga +
        u" JOIN NF_LANC X ON "_s + JuncaoNotaDoDocumento(db, u"X"_s, documento) +
        u" LEFT JOIN PV_PEDIDO P ON "_s +
        JuncaoPedidoDoDocumento(db, u"P"_s, u"X.COD_EMP"_s,
                                u"(SELECT MIN(NP.COD_PED) FROM NF_PEDIDO NP"
                                " WHERE NP.COD_EMP = X.COD_EMP AND NP.COD_DIV = X.COD_DIV"
                                " AND NP.COD_LANC = X.COD_LANC)"_s) +
        cliente + filtroCarga + u" AND D.TIPO_DOCTO = 'NF' ORDER BY 1, 3"_s;
    // Six values in all: four for the CARGA clause, then the company once for each half.
    QSqlQuery q = db.exec(sql, filtro + QVariantList{PCOD_EMP, PCOD_EMP});
    db::RowSet rows;
    rows.columns = QStringList{
        u"ROMID"_s,      u"COD_FIL"_s,    u"COD_PED"_s,      u"COD_ORM"_s,    u"COD_CLI"_s,
        u"NOME_FANTASIA"_s, u"RAZAO_SOCIAL"_s, u"CIDADE"_s,  u"TIPO_DOCTO"_s, u"TIPO"_s,
        u"DT_ENTREGA"_s, u"VR_PAR"_s,     u"NF"_s,           u"PEDIDO"_s,     u"VENDEDOR"_s,
        u"MOTORISTA"_s,  u"OCORRENCIA"_s, u"SITUACAO"_s,     u"APELIDO"_s,    u"ITNDES"_s,
        u"ROM_SITUACAO"_s, u"AJUDANTE"_s, u"CONFERENTE"_s,   u"KMINI"_s,      u"DATHORSAI"_s,
        u"KMFIM"_s,      u"DATHORCHG"_s,  u"PESLIQ"_s,       u"PESBRU"_s,     u"PLACA"_s};
    // A null date stays null instead of being converted, so a load that has not come back keeps an
    // empty arrival.
    const auto quando = [](const QVariant &v) {
        return v.isNull() ? QVariant() : QVariant(db::toDateTime(v));
    };
    // The order is that of the column names above and not that of the SELECT: COD_ORM, for
    // example, is fourth here but read from position 29. COD_PED is the code held by the load's
    // item, while PEDIDO is the order found for it and is null when an invoice has none.
    while (q.next())
        rows.rows.append({q.value(0), q.value(1), q.value(2), q.value(29), q.value(4),
                          q.value(5), q.value(6), q.value(7), q.value(3),
                          TextoTipoItem(q.value(28).toString()), quando(q.value(8)),
                          q.value(9), q.value(10), q.value(11), q.value(12), q.value(27),
                          q.value(15), situacaoPedido(q.value(13).toString()), q.value(14),
                          q.value(16), situacaoCarga(q.value(17).toString()),
                          q.value(18).toString().trimmed(), q.value(19).toString().trimmed(),
                          q.value(20), quando(q.value(21)), q.value(22), quando(q.value(23)),
                          q.value(24), q.value(25), q.value(26)});
    return rows;
}


QList<MotoristaEntregas> MotoristasEntregas(db::Database &db, int company)
{
    QList<MotoristaEntregas> out;
    // The code breaks ties, so drivers with the same name keep a fixed order.
    QSqlQuery q = db.exec(
        u"SELECT COD_MOT, NOME FROM LG_MOTORISTA WHERE COD_EMP = ? ORDER BY NOME, COD_MOT"_s,
        {company});
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

db::RowSet ConsultaEntregasPorMotorista(db::Database &db, int company, int codMot,
                                        const QDate &inicio, const QDate &fim)
{
    // The driver comes last here, after the dates, unlike in this method's own parameters.
    return SP_ERP_CONSENTREGASPORMOTORISTA(db, company, inicio, fim, codMot);
}

report::Document RelatorioEntregasPorMotorista(const db::RowSet &linhas, const QString &motorista,
                                               const QDate &inicio, const QDate &fim,
                                               const QDateTime &emissao)
{
    // Landscape A4 is 297 mm wide and the side margins take 12.7, leaving 284.3. The detail
    // columns end at 278 at most, so they fit; a wider margin or column has to respect that limit.
    report::PageSetup pagina = report::PageSetup::a4(report::Orientation::Landscape);
    pagina.margins(6.35, 6.35, 6.35, 6.35);
    report::BandReport r(pagina);
    const double largura = pagina.contentWidthMm();
    const report::Font fonte = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    const QString data = u"dd/MM/yyyy"_s;
    const QString peso = u"#,##0.000;-#,##0.000"_s;
    const QString hora = u"dd/MM/yyyy HH:mm"_s;
    const QString valor = u"#,##0.00;-#,##0.00"_s;
    r.pageHeader()
        .height(24)
        .text(0, 0, u":: ERP - Tarvo ::"_s, negrito)
        .text(largura - 60, 0, u"Emissão : "_s + emissao.toString(hora), fonte)
        .pageNumber(largura - 60, 5, 60, u"Página : %1"_s, report::Align::Left, fonte)
        .text(0, 6, u":: Entregas por Motorista ::"_s, report::reportFont(11, true))
        .text(0, 13, u"Período  : "_s + inicio.toString(data) + u" à "_s + fim.toString(data), fonte)
        .text(0, 18, u"Motorista: "_s + motorista, fonte)
        .line(0, 23, largura, 23);
    // Each load gets its own header and footer, so the rows must arrive with equal ROMID values
    // next to each other, as the query sorts them.
    r.setGroup(u"ROMID"_s);
    // The reference is kept because the column titles are added to this same band further down,
    // below the line drawn at 16.
    report::Band &grupo = r.groupHeader();
    grupo.height(30)
        .text(0, 1, u"Romaneio:"_s, negrito).field(18, 1, 20, u"ROMID"_s, QString(),
                                                   report::Align::Left, negrito)
        .text(45, 1, u"Itinerário:"_s, negrito).field(65, 1, 80, u"ITNDES"_s)
        .text(150, 1, u"Peso Líq. :"_s, negrito).field(170, 1, 28, u"PESLIQ"_s, peso, report::Align::Right)
        .text(205, 1, u"Peso Bruto:"_s, negrito).field(225, 1, 28, u"PESBRU"_s, peso, report::Align::Right)
        .text(0, 6, u"Saída  :"_s, negrito).field(18, 6, 30, u"DATHORSAI"_s, hora)
        .text(55, 6, u"Chegada:"_s, negrito).field(72, 6, 30, u"DATHORCHG"_s, hora)
        .text(110, 6, u"KM Inicial:"_s, negrito).field(130, 6, 18, u"KMINI"_s, QString(), report::Align::Right)
        .text(155, 6, u"KM Final  :"_s, negrito).field(175, 6, 18, u"KMFIM"_s, QString(), report::Align::Right)
        .text(200, 6, u"Situação:"_s, negrito).field(217, 6, 60, u"ROM_SITUACAO"_s)
        .text(0, 11, u"Ajudante:"_s, negrito).field(18, 11, 70, u"AJUDANTE"_s)
        .text(95, 11, u"Conferente:"_s, negrito).field(115, 11, 70, u"CONFERENTE"_s)
        .text(190, 11, u"Placa do Veículo:"_s, negrito).field(220, 11, 30, u"PLACA"_s)
        .line(0, 16, largura, 16);
    // One entry sets both the title in the group header and the field in the detail, so the two
    // share position, width and alignment. campo has to match a column name of the rows exactly.
    // titulo is UTF-16 because titles have accents, while field names are plain ASCII.
    struct Coluna {
        double x;
        double largura;
        const char16_t *titulo;
        const char *campo;
        QString mascara;
        report::Align alinhamento;
    };
    // In both tables x and largura leave a gap of 2 between neighbours: the first column ends at
    // 18 and the second starts at 20. Widening one means moving those to its right.
    const Coluna linha1[] = {
        {0, 18, u"Pedido", "COD_PED", QString(), report::Align::Right},
        {20, 12, u"Doc.", "TIPO_DOCTO", QString(), report::Align::Left},
        {34, 18, u"Cód. Cli.", "COD_CLI", QString(), report::Align::Right},
        {54, 60, u"Nome Fantasia", "NOME_FANTASIA", QString(), report::Align::Left},
        {116, 100, u"Razão Social", "RAZAO_SOCIAL", QString(), report::Align::Left},
        {218, 60, u"Cidade", "CIDADE", QString(), report::Align::Left},
    };
    const Coluna linha2[] = {
        {0, 60, u"Tipo de Movimento", "APELIDO", QString(), report::Align::Left},
        {62, 40, u"Situação do Pedido", "SITUACAO", QString(), report::Align::Left},
        {104, 70, u"Ocorrência", "OCORRENCIA", QString(), report::Align::Left},
        {176, 36, u"Tipo Entrega", "TIPO", QString(), report::Align::Left},
        {214, 30, u"Dt. Entrega", "DT_ENTREGA", data, report::Align::Left},
        {246, 30, u"Vlr. Pedido", "VR_PAR", valor, report::Align::Right},
    };
    report::Band &detalhe = r.detail();
    detalhe.height(9);
    // Each delivery prints on two lines, these fields at 0 and those of linha2 at 4 in a band 9
    // high. Their titles stand at 18 and 23 in the group header in the same arrangement.
    for (const Coluna &c : linha1) {
        grupo.text(c.x, 18, QString::fromUtf16(c.titulo), negrito, c.alinhamento, c.largura);
        detalhe.field(c.x, 0, c.largura, QLatin1String(c.campo), c.mascara, c.alinhamento, fonte);
    }
    for (const Coluna &c : linha2) {
        grupo.text(c.x, 23, QString::fromUtf16(c.titulo), negrito, c.alinhamento, c.largura);
        detalhe.field(c.x, 4, c.largura, QLatin1String(c.campo), c.mascara, c.alinhamento, fonte);
    }
    // The count is a sum of UM, which is 1 in each row, so a load with three documents shows 3.
    // The value total sits at 246 with width 30, right under the "Vlr. Pedido" column.
    r.groupFooter()
        .height(8)
        .line(0, 0.5, largura, 0.5)
        .text(0, 1.5, u"Total de Entregas:"_s, negrito)
        .sum(32, 1.5, 16, u"UM"_s, QString(), negrito)
        .text(200, 1.5, u"Total R$:"_s, negrito)
        .sum(246, 1.5, 30, u"VR_PAR"_s, valor, negrito);
    // The same two sums as in the group footer, here over all the loads of the report.
    r.summary()
        .height(8)
        .line(0, 0.5, largura, 0.5)
        .text(0, 1.5, u"Total Geral de Entregas:"_s, negrito)
        .sum(40, 1.5, 16, u"UM"_s, QString(), negrito)
        .text(200, 1.5, u"Total Geral R$:"_s, negrito)
        .sum(246, 1.5, 30, u"VR_PAR"_s, valor, negrito);
    report::ReportRun run(r);
    for (const QVariantList &linha : linhas.rows) {
        report::Row row;
        // value(i) gives an empty value when a row is shorter than the column list, where at(i)
        // would be out of range.
        for (qsizetype i = 0; i < linhas.columns.size(); ++i)
            row.insert(linhas.columns.at(i), linha.value(i));
        // UM is no column of the query; it exists only for the two delivery counts, which would
        // have nothing to add up without it.
        row.insert(u"UM"_s, 1);
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::logistics
