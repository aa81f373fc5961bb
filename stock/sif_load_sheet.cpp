#include "stock/sif_load_sheet.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "stock/receipts_report.h"
#include "stock/routine_params.h"

#include <QSqlQuery>

#include <climits>

namespace tarvo::stock {

namespace {

using report::Align;
using report::Font;

} // namespace

db::RowSet PRC_ERP_CONTROLE_SIF_ROMANEIO(db::Database &db,
                                         const PRC_ERP_CONTROLE_SIF_ROMANEIO_Args &args)
{
    const int company = OpcaoParametro(args.PCOD_EMP, QStringLiteral("PCOD_EMP"), 0, INT_MAX);
    const QDate first = receiptsPeriodDate(args.PDATA_INI, QStringLiteral("PDATA_INI"));
    const QDate last = receiptsPeriodDate(args.PDATA_FIM, QStringLiteral("PDATA_FIM"));
    const int loadFrom = OpcaoParametro(args.PROM_INI, QStringLiteral("PROM_INI"), 0, INT_MAX);
    const int loadTo = OpcaoParametro(args.PROM_FIM, QStringLiteral("PROM_FIM"), 0, INT_MAX);
    const int driver = OpcaoParametro(args.PMOTORISTA, QStringLiteral("PMOTORISTA"), 0, INT_MAX);
    const bool byLoad = OpcaoParametro(args.PTIPO, QStringLiteral("PTIPO"), 0, 1) == 1;

    QString sql = QStringLiteral(
        "SELECT R.ROMID, RI.COD_PED, RI.TIPO_DOCTO, N.COD_CLI, K.RAZAO_SOCIAL, K.NOME_FANTASIA,"
        " R.DATA, R.COD_MOT, MO.NOME, V.PLACA"
        " FROM LG_ROMANEIO R"
        " INNER JOIN LG_ROMANEIO_ITENS RI ON (RI.COD_EMP = R.COD_EMP AND RI.ROMID = R.ROMID)"
        " LEFT JOIN NF_LANC N ON (RI.TIPO_DOCTO = 'NF' AND N.COD_EMP = RI.COD_EMP"
        " AND N.COD_DIV = RI.COD_FIL AND N.NF = RI.COD_PED"
        " AND TRIM(COALESCE(N.SERIE, '')) = TRIM(RI.SERIE))"
        " LEFT JOIN TCLIENTES K ON (K.COD_EMP = N.COD_EMP AND K.COD_CLI = N.COD_CLI)"
        " LEFT JOIN LG_MOTORISTA MO ON (MO.COD_EMP = R.COD_EMP AND MO.COD_MOT = R.COD_MOT)"
        " LEFT JOIN LG_VEICULO V ON (V.COD_EMP = R.COD_EMP AND V.COD_VEI = R.COD_VEI)"
        " WHERE R.COD_EMP = ?");
    QVariantList values{company};
    if (byLoad) {
        sql += QStringLiteral(" AND R.ROMID >= ? AND R.ROMID <= ?");
        values << loadFrom << loadTo;
    } else {
        sql += QStringLiteral(" AND R.DATA >= ? AND R.DATA < ?");
        values << first << last.addDays(1);
    }
    if (driver > 0) {
        sql += QStringLiteral(" AND R.COD_MOT = ?");
        values << driver;
    }
    sql += QStringLiteral(" ORDER BY R.ROMID, RI.SEQ, RI.TIPO_DOCTO, RI.COD_PED");

    QSqlQuery q = db.exec(sql, values);
    db::RowSet rows;
    rows.columns = {QStringLiteral("ROMID"),        QStringLiteral("DOC"),
                    QStringLiteral("TIPO_DOCTO"),   QStringLiteral("COD_CLI"),
                    QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("NOME_FANTASIA"),
                    QStringLiteral("DATA"),         QStringLiteral("COD_MOT"),
                    QStringLiteral("NOME"),         QStringLiteral("PLACA")};
    const auto textOrNull = [](const QVariant &v) {
        return v.isNull() ? QVariant() : QVariant(v.toString().trimmed());
    };
    const auto intOrNull = [](const QVariant &v) {
        return v.isNull() ? QVariant() : QVariant(v.toInt());
    };
    while (q.next())
        rows.rows.append({q.value(0).toInt(), q.value(1).toInt(), textOrNull(q.value(2)),
                          intOrNull(q.value(3)), textOrNull(q.value(4)), textOrNull(q.value(5)),
                          q.value(6).isNull() ? QVariant() : QVariant(db::toDateTime(q.value(6))),
                          intOrNull(q.value(7)), textOrNull(q.value(8)), textOrNull(q.value(9))});
    return rows;
}

namespace {

Font courier(bool bold = false)
{
    Font f;
    f.family = QStringLiteral("Courier New");
    f.pointSize = 8.0;
    f.bold = bold;
    return f;
}

QString dmy(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// One "Avaliação" box: its title, the items with their "C" and "NC" columns.
void inspectionBox(report::Band &band, double x, double y, const QString &title,
                   const QStringList &items)
{
    band.box(x, y, 93, 24)
        .text(x + 2, y + 1, title, courier(true))
        .line(x, y + 5, x + 93, y + 5)
        .text(x + 2, y + 6, QStringLiteral("Itens de Inspeção"), courier(true))
        .text(x + 65, y + 6, QStringLiteral("C"), courier(true), Align::Center, 10)
        .text(x + 79, y + 6, QStringLiteral("NC"), courier(true), Align::Center, 10)
        .line(x + 63, y + 5, x + 63, y + 24)
        .line(x + 77, y + 5, x + 77, y + 24)
        .line(x, y + 10, x + 93, y + 10);
    double row = y + 11;
    for (const QString &item : items) {
        band.text(x + 2, row, item, courier());
        row += 4.5;
    }
}

} // namespace

report::Document ImprimeControleSIFRomaneio(const db::RowSet &rows,
                                            const SifLoadSheetLabels &labels)
{
    report::BandReport r(report::PageSetup::a4());
    report::Band &header = r.pageHeader();
    header.height(20)
        .text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), courier(true))
        .text(110, 0,
              QStringLiteral("Emissão : ") +
                  labels.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
              courier())
        .pageNumber(160, 4, 30, QStringLiteral("Página : %1"), Align::Right, courier())
        .text(0, 5, QStringLiteral("Controle SIF - Romaneio"), courier(true), Align::Center, 190)
        .text(0, 11, QStringLiteral("Motorista:"), courier(true))
        .text(24, 11, labels.motorista, courier());
    if (labels.porRomaneio)
        header.text(110, 11, QStringLiteral("Romaneio :"), courier(true))
            .text(132, 11, labels.romaneioIni + QStringLiteral(" ao ") + labels.romaneioFim,
                  courier());
    else
        header.text(110, 11, QStringLiteral("Período :"), courier(true))
            .text(132, 11, dmy(labels.de) + QStringLiteral(" à ") + dmy(labels.ate), courier());
    header.line(0, 16, 190, 16);

    r.setGroup(QStringLiteral("ROMID")).newPagePerGroup = true;
    r.groupHeader()
        .height(16)
        .text(0, 1, QStringLiteral("Romaneio:"), courier(true))
        .field(22, 1, 25, QStringLiteral("ROMID"), QString(), Align::Left, courier())
        .text(50, 1, QStringLiteral("Motorista:"), courier(true))
        .field(74, 1, 116, QStringLiteral("NOME"), QString(), Align::Left, courier())
        .text(0, 5.5, QStringLiteral("Data:"), courier(true))
        .field(22, 5.5, 25, QStringLiteral("DATA_TXT"), QString(), Align::Left, courier())
        .text(50, 5.5, QStringLiteral("Placa:"), courier(true))
        .field(74, 5.5, 40, QStringLiteral("PLACA"), QString(), Align::Left, courier())
        .line(0, 10, 190, 10)
        .text(0, 11, QStringLiteral("Documento"), courier(true))
        .text(30, 11, QStringLiteral("Cliente"), courier(true))
        .line(0, 15.5, 190, 15.5);
    r.detail()
        .height(4)
        .field(0, 0, 28, QStringLiteral("DOC"), QString(), Align::Left, courier())
        .field(30, 0, 160, QStringLiteral("CLIENTE_TXT"), QString(), Align::Left, courier());

    report::Band &sheet = r.groupFooter();
    sheet.height(124)
        .box(0, 3, 93, 10)
        .text(2, 4, QStringLiteral("Inicio do Embarque:"), courier(true))
        .box(97, 3, 93, 10)
        .text(99, 4, QStringLiteral("Término do Embarque:"), courier(true));
    inspectionBox(sheet, 0, 16, QStringLiteral("Avaliação do Transporte"),
                  {QStringLiteral("1.1.Temperatura"), QStringLiteral("1.2.Materiais"),
                   QStringLiteral("1.3.Sujidades")});
    inspectionBox(sheet, 97, 16, QStringLiteral("Avaliação do Produto"),
                  {QStringLiteral("2.1.Temperatura"), QStringLiteral("2.2.Embalagem"),
                   QStringLiteral("2.3.Validade")});
    double y = 43;
    for (const QString &title :
         {QStringLiteral("Fato"), QStringLiteral("Causas"), QStringLiteral("Ações Corretivas")}) {
        sheet.box(0, y, 190, 15).text(2, y + 1, title, courier(true));
        y += 17;
    }
    sheet.box(0, y, 190, 10)
        .text(2, y + 1, QStringLiteral("Área de Distribuição"), courier(true))
        .text(10, y + 5.5, QStringLiteral("Municipal (  )"), courier())
        .text(70, y + 5.5, QStringLiteral("Estadual (  )"), courier())
        .text(130, y + 5.5, QStringLiteral("Interestadual (  )"), courier());
    y += 24;
    sheet.line(0, y, 90, y)
        .text(0, y + 1, QStringLiteral("Assinatura Responsável Recall"), courier(), Align::Center,
              90)
        .line(100, y, 190, y)
        .text(100, y + 1, QStringLiteral("Assinatura Controle de Qualidade"), courier(),
              Align::Center, 90);

    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
        const QVariant date = row.value(QStringLiteral("DATA"));
        row.insert(QStringLiteral("DATA_TXT"),
                   date.isNull() ? QString() : dmy(db::toDateTime(date).date()));
        const QVariant customer = row.value(QStringLiteral("COD_CLI"));
        row.insert(QStringLiteral("CLIENTE_TXT"),
                   customer.isNull() ? QString()
                                     : customer.toString() + QLatin1Char('-') +
                                           row.value(QStringLiteral("NOME_FANTASIA")).toString());
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::stock
