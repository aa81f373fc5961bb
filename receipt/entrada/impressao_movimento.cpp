#include "receipt/entrada/impressao_movimento.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

#include <QSqlQuery>

namespace tarvo::receipt {

namespace {

QString data(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// The header, the CFOP's description and the partner are read once each; the items join
// their products by key, so the routine runs three short statements whatever the movement.
db::RowSet PRC_ERP_CONSLANC_ENTRADA(db::Database &db, int PCOD_EMP, int PLANC, const QString &PFLAG)
{
    const int empresa = PCOD_EMP;
    const int lanc = PLANC;
    const bool cliente = PFLAG.trimmed() == QLatin1String("C");
    QSqlQuery h = db.exec(
        QStringLiteral("SELECT M.DOC, M.SERIE, M.DATA, M.DT_EMISSAO, M.DT_SAIDA, M.OBS, M.CFOP,"
                       " M.COD_FORN, M.VR_PRODUTOS, (SELECT MIN(C.DESCRICAO) FROM TCFO C WHERE"
                       " C.COD_EMP = M.COD_EMP AND C.COD_FISCAL = M.CFOP) AS DESC_CFOP"
                       " FROM CE_MOVIM M WHERE M.COD_EMP = ? AND M.LANC = ?"),
        {empresa, lanc});
    db::RowSet out;
    out.columns = {QStringLiteral("COD_EMP"),    QStringLiteral("LANC"),
                   QStringLiteral("DOC"),        QStringLiteral("SERIE"),
                   QStringLiteral("DATA"),       QStringLiteral("DT_EMISSAO"),
                   QStringLiteral("DT_SAIDA"),   QStringLiteral("OBS"),
                   QStringLiteral("CFOP"),       QStringLiteral("FORNECEDOR"),
                   QStringLiteral("ITEM"),       QStringLiteral("PRODUTO"),
                   QStringLiteral("DESCRICAO"),  QStringLiteral("QTD"),
                   QStringLiteral("VRUNIT"),     QStringLiteral("VR_TOTAL"),
                   QStringLiteral("VR_PRODUTOS")};
    if (!h.next())
        return out;
    const QString cfop = h.value(6).toString().trimmed();
    const QString descCfop = h.value(9).toString().trimmed();
    const int parceiro = h.value(7).toInt();
    const QString nome = (cliente ? app::RazaoSocialCliente(db, empresa, parceiro)
                                  : app::RazaoSocialFornecedor(db, empresa, parceiro))
                             .value_or(QString())
                             .trimmed();
    const QString fornecedor =
        h.value(7).isNull() ? QString() : QString::number(parceiro) + QStringLiteral("-") + nome;
    const QVariantList cabecalho{empresa,
                                 lanc,
                                 h.value(0),
                                 h.value(1).toString().trimmed(),
                                 h.value(2),
                                 h.value(3),
                                 h.value(4),
                                 h.value(5).toString().trimmed(),
                                 descCfop.isEmpty() ? cfop : cfop + QStringLiteral("-") + descCfop,
                                 fornecedor};
    const QVariant vrProdutos = h.value(8);
    QSqlQuery i = db.exec(QStringLiteral("SELECT I.ITEM, I.PRODUTO, P.DESCRICAO, I.QTD, I.VRUNIT,"
                                         " I.VR_TOTAL FROM CE_MOVIM_ITEM I LEFT JOIN CE_PRODUTOS"
                                         " P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = ") +
                              db.dialect().integerCode(QStringLiteral("TRIM(I.PRODUTO)")) +
                              QStringLiteral(" WHERE I.COD_EMP = ? AND I.LANC = ? ORDER BY"
                                             " I.ITEM"),
                          {empresa, lanc});
    while (i.next()) {
        QVariantList linha = cabecalho;
        linha << i.value(0) << i.value(1).toString().trimmed() << i.value(2).toString().trimmed()
              << i.value(3) << i.value(4) << i.value(5) << vrProdutos;
        out.rows.append(linha);
    }
    return out;
}

QString TituloImpressaoMovimento()
{
    return QStringLiteral("Impressão do movimento de entrada");
}

report::Document ImprimeMovimentoEntrada(const db::RowSet &linhas, const QDateTime &emissao)
{
    report::PageSetup pagina = report::PageSetup::a4();
    pagina.leftMm = pagina.topMm = pagina.rightMm = pagina.bottomMm = 6.35;
    const double largura = pagina.widthMm - pagina.leftMm - pagina.rightMm;
    const report::Font titulo = report::reportFont(12, true);
    const report::Font rotulo = report::fixedFont(8, true);
    const report::Font texto = report::fixedFont(8);
    const auto valor = [&linhas](const char *coluna) {
        return linhas.value(0, QString::fromLatin1(coluna));
    };
    const auto numero = [&valor](const char *coluna) {
        const QVariant v = valor(coluna);
        return v.isNull() ? QString() : QString::number(v.toLongLong());
    };

    report::BandReport r(pagina);
    report::Band &cab = r.pageHeader();
    cab.height(40)
        .text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), titulo)
        .pageNumber(largura - 50, 0, 50, QStringLiteral("Página: %1"), report::Align::Right,
                    rotulo)
        .text(largura - 50, 4,
              QStringLiteral("Emissão: ") + emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
              rotulo, report::Align::Right, 50);
    // Label and value pairs of the header, by line.
    const auto par = [&](double x, double y, const QString &label, const QString &v) {
        cab.text(x, y, label, rotulo).text(x + 22, y, v, texto);
    };
    par(0, 10, QStringLiteral("Lançamento:"), numero("LANC"));
    par(60, 10, QStringLiteral("Documento:"), numero("DOC"));
    par(120, 10, QStringLiteral("Série:"), valor("SERIE").toString());
    par(0, 15, QStringLiteral("Fornecedor:"), valor("FORNECEDOR").toString());
    par(120, 15, QStringLiteral("CFOP      :"), valor("CFOP").toString());
    par(0, 20, QStringLiteral("Observação:"), valor("OBS").toString());
    par(0, 25, QStringLiteral("Dt.Entrada:"), data(valor("DATA")));
    par(60, 25, QStringLiteral("Dt.Saída:"), data(valor("DT_SAIDA")));
    par(120, 25, QStringLiteral("Dt.Emissão:"), data(valor("DT_EMISSAO")));
    cab.line(0, 31, largura, 31)
        .text(0, 33, QStringLiteral("Item"), rotulo)
        .text(12, 33, QStringLiteral("Produto"), rotulo)
        .text(125, 33, QStringLiteral("Qtd."), rotulo, report::Align::Right, 22)
        .text(148, 33, QStringLiteral("Vr.Unit."), rotulo, report::Align::Right, 22)
        .text(171, 33, QStringLiteral("Vr.Total"), rotulo, report::Align::Right, 26)
        .line(0, 38, largura, 38);

    r.detail()
        .height(4.5)
        .field(0, 0, 10, QStringLiteral("ITEM"), QString(), report::Align::Left, texto)
        .field(12, 0, 18, QStringLiteral("PRODUTO"), QString(), report::Align::Right, texto)
        .text(31, 0, QStringLiteral("-"), texto)
        .field(34, 0, 90, QStringLiteral("DESCRICAO"), QString(), report::Align::Left, texto)
        .field(125, 0, 22, QStringLiteral("QTD"), QStringLiteral("#,0.000;-#,0.000"),
               report::Align::Right, texto)
        .field(148, 0, 22, QStringLiteral("VRUNIT"), QStringLiteral("#,0.00;-#,0.00"),
               report::Align::Right, texto)
        .field(171, 0, 26, QStringLiteral("VR_TOTAL"), QStringLiteral("#,0.00;(#,0.00)"),
               report::Align::Right, texto);

    const QVariant total = valor("VR_PRODUTOS");
    r.summary()
        .height(8)
        .line(0, 1, largura, 1)
        .text(130, 3, QStringLiteral("Total Geral:"), rotulo)
        .text(171, 3,
              total.isNull() ? QString()
                             : formatFloat(QStringLiteral("#,0.00;(#,0.00)"), total.toDouble()),
              rotulo, report::Align::Right, 26);

    report::ReportRun run(r);
    for (qsizetype l = 0; l < linhas.size(); ++l) {
        report::Row row;
        for (qsizetype c = 0; c < linhas.columns.size(); ++c)
            row.insert(linhas.columns[c], linhas.rows[l].value(c));
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::receipt
