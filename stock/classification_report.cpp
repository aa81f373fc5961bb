#include "stock/classification_report.h"

#include "framework/db/database.h"
#include "stock/classification.h"

namespace tarvo::stock {

namespace {

using report::Align;
using report::Font;

Font fonte(double pointSize, bool bold = false, const QString &family = QStringLiteral("Arial"))
{
    Font f;
    f.family = family;
    f.pointSize = pointSize;
    f.bold = bold;
    return f;
}

Font courier(double pointSize, bool bold = false)
{
    return fonte(pointSize, bold, QStringLiteral("Courier New"));
}

QString dataHoraTexto(const QVariant &value)
{
    const QDateTime d = db::toDateTime(value);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

constexpr double kMargem = 6.35;
const QString kMascara = QStringLiteral("#,0.000;(#,0.000)");

} // namespace

db::RowSet ConsultaImpressaoClassificacao(db::Database &db, int company, int codControle)
{
    return PRC_ERP_CONS_CLASSIFPROD(db, company, codControle);
}

QString LinhaProcessamentoClassificacao(const QString &status, const QString &usuarioAlt,
                                        const QDateTime &dataAlt)
{
    if (status.trimmed().toUpper() != QLatin1String("PROCESSADO"))
        return QString();
    return QStringLiteral("POR ") + usuarioAlt.trimmed() + QStringLiteral(" EM ") +
           (dataAlt.isValid() ? dataAlt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                              : QString());
}

report::BandReport LayoutClassificacao(const db::RowSet &rows, const QDateTime &emissao)
{
    report::BandReport r(report::PageSetup::a4().margins(kMargem, kMargem, kMargem, kMargem));
    const double largura = r.setup().contentWidthMm();

    const QString controle = rows.value(0, QStringLiteral("COD_CONTROLE")).toString();
    const QString status = rows.value(0, QStringLiteral("STATUS_MOV")).toString().trimmed();
    const QString processamento = LinhaProcessamentoClassificacao(
        status, rows.value(0, QStringLiteral("USUARIO_ALT")).toString(),
        db::toDateTime(rows.value(0, QStringLiteral("DATA_ALT"))));

    report::Band &cabecalho = r.pageHeader();
    cabecalho.height(processamento.isEmpty() ? 34 : 39)
        .text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), courier(10, true))
        .pageNumber(largura - 60, 0, 60, QStringLiteral("Página      : %1"), Align::Left,
                    courier(8))
        .text(largura - 60, 4,
              QStringLiteral("Emissão     : ") +
                  emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
              courier(8))
        .text(0, 9, QStringLiteral("Classificação/Manipulação de Produtos"), fonte(12, true),
              Align::Center, largura)
        .line(0, 15, largura, 15)
        .text(0, 17, QStringLiteral("Controle: ") + controle, courier(9, true))
        .text(0, 21, QStringLiteral("Status  : ") + status, courier(9, true))
        .text(largura - 80, 17,
              QStringLiteral("Data Cad.   : ") +
                  dataHoraTexto(rows.value(0, QStringLiteral("DATA_CAD"))),
              courier(9))
        .text(largura - 80, 21,
              QStringLiteral("Usuário Cad.: ") +
                  rows.value(0, QStringLiteral("USUARIO_CAD")).toString().trimmed(),
              courier(9));
    double y = 26;
    // Shown for a processed control only.
    if (!processamento.isEmpty()) {
        cabecalho.text(0, y, processamento, courier(9, true));
        y += 5;
    }
    cabecalho.line(0, y + 2, largura, y + 2);

    r.setGroup(QStringLiteral("MOVIMENTO"));
    r.groupHeader()
        .height(11)
        .field(0, 1, 60, QStringLiteral("MOVIMENTO"), QString(), Align::Left, fonte(10, true))
        .text(0, 6, QStringLiteral("Produto"), fonte(8, true))
        .text(120, 6, QStringLiteral("Filial"), fonte(8, true), Align::Right, 20)
        .text(145, 6, QStringLiteral("Quantidade"), fonte(8, true), Align::Right, 35)
        .line(0, 10.5, largura, 10.5);
    r.detail()
        .height(5)
        .field(0, 0.5, 118, QStringLiteral("PRODUTO"), QString(), Align::Left, fonte(8))
        .field(120, 0.5, 20, QStringLiteral("COD_DIV"), QString(), Align::Right, fonte(8))
        .field(145, 0.5, 35, QStringLiteral("QTD"), kMascara, Align::Right, fonte(8))
        .field(182, 0.5, 14, QStringLiteral("UNID"), QString(), Align::Left, fonte(8));
    r.groupFooter().height(3);
    r.summary()
        .height(8)
        .line(0, 1, largura, 1)
        .text(60, 2.5, QStringLiteral("Quantidade Total Movimentada:"), fonte(9, true),
              Align::Right, 83)
        .sum(145, 2.5, 35, QStringLiteral("QTD_TOTAL"), kMascara, fonte(9, true),
             report::TextSource::ReportSum);
    return r;
}

report::Document ImprimeClassificacao(const db::RowSet &rows, const QDateTime &emissao)
{
    const report::BandReport layout = LayoutClassificacao(rows, emissao);
    report::ReportRun run(layout);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
        row.insert(QStringLiteral("MOVIMENTO"),
                   rows.value(i, QStringLiteral("MOVIMENTO")).toString().trimmed());
        row.insert(QStringLiteral("UNID"),
                   rows.value(i, QStringLiteral("UNID")).toString().trimmed());
        row.insert(QStringLiteral("PRODUTO"),
                   rows.value(i, QStringLiteral("COD_PROD")).toString() + QStringLiteral("-") +
                       rows.value(i, QStringLiteral("DESCRICAO")).toString().trimmed());
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::stock
