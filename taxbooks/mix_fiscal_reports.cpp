#include "taxbooks/mix_fiscal_reports.h"

#include "framework/core/format_float.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

namespace tarvo::taxbooks {

namespace {

using report::Band;

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

QString taxa(const QVariant &v)
{
    return v.isNull() ? QString() : formatFloat(QStringLiteral("#,0.00;(#,0.00)"), v.toDouble());
}

QString taxaIcms(const QVariant &v)
{
    return v.isNull() ? QString() : formatFloat(QStringLiteral("0.00"), v.toDouble());
}

report::PageSetup pagina()
{
    report::PageSetup p = report::PageSetup::a4(report::Orientation::Landscape);
    p.margins(6.35, 6.35, 6.35, 6.35);
    return p;
}

// The two header lines; the updated products' report adds the user and returns how far the
// column titles move down.
double cabecalho(Band &topo, const QString &titulo, const QDateTime &emissao,
                 const QString &atualizadoPor)
{
    const report::Font fonte = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    topo.text(0.8, 1.1, u8(":: ERP - Tarvo ::"), negrito)
        .text(225.4, 1.1, u8("Emissão   :"), fonte)
        .text(247.1, 1.1, emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), fonte)
        .text(0.8, 5.0, titulo, negrito)
        .text(225.4, 5.0, u8("Página    :"), fonte)
        .pageNumber(247.1, 5.0, 20, QStringLiteral("%1"), report::Align::Left, fonte);
    if (atualizadoPor.isEmpty())
        return 0;
    topo.text(0.3, 9.0, u8("Produtos Atualizados por:"), negrito).text(48.4, 9.0, atualizadoPor, fonte);
    return 3.4;
}

} // namespace

report::Document RelatorioPISCOFINS(const QList<CorrecaoPISCOFINS> &linhas,
                                    const QDateTime &emissao, const QString &atualizadoPor)
{
    report::BandReport r(pagina());
    const report::Font fonte = report::reportFont(7);
    const report::Font negrito = report::reportFont(7, true);
    Band &topo = r.pageHeader();
    const double d = cabecalho(topo, u8("Integração Mix Fiscal - PIS/COFINS"), emissao, atualizadoPor);
    topo.height(19 + d);
    const struct {
        double x;
        const char *t;
    } titulos[] = {{0.8, "Código"},      {15.3, "Descrição"},     {109.5, "EAN"},
                   {138.9, "NBM"},       {160.1, "Ex."},          {167.0, "Nat.Receita"},
                   {189.2, "ENTRADA PIS"}, {212.2, "ENTRADA COFINS"}, {240.8, "SAÍDA PIS"},
                   {260.9, "SAÍDA COFINS"}};
    for (const auto &t : titulos)
        topo.text(t.x, 10.3 + d, u8(t.t), negrito);
    topo.text(0.8, 14.3 + d, u8("Fundamento Legal"), negrito);
    for (const auto &[cst, aliq] : {std::pair{189.2, 200.6}, std::pair{212.2, 229.4},
                                    std::pair{240.8, 249.0}, std::pair{260.9, 274.1}})
        topo.text(cst, 14.3 + d, u8("CST"), negrito).text(aliq, 14.3 + d, u8("Aliq."), negrito);
    topo.line(0, 18.5 + d, 284.3, 18.5 + d);
    Band &det = r.detail().height(9.5);
    det.field(0.8, 0, 14, QStringLiteral("COD_PROD"), {}, report::Align::Left, fonte)
        .field(15.1, 0, 93.9, QStringLiteral("DESCRICAO"), {}, report::Align::Left, fonte)
        .field(109.5, 0, 29, QStringLiteral("EAN"), {}, report::Align::Left, fonte)
        .field(138.9, 0, 21, QStringLiteral("NCM"), {}, report::Align::Left, fonte)
        .field(160.1, 0, 6, QStringLiteral("NCM_EX"), {}, report::Align::Left, fonte)
        .field(167.0, 0, 20, QStringLiteral("COD_NATUREZA_RECEITA"), {}, report::Align::Left, fonte);
    const struct {
        double cst, aliq;
        const char *campoCst, *campoAliq;
    } grupos[] = {{189.2, 201.1, "PIS_CST_E", "PIS_ALQ_E"},
                  {212.2, 230.5, "COFINS_CST_E", "COFINS_ALQ_E"},
                  {240.8, 250.3, "PIS_CST_S", "PIS_ALQ_S"},
                  {260.9, 275.2, "COFINS_CST_S", "COFINS_ALQ_S"}};
    for (const auto &g : grupos)
        det.field(g.cst, 0, 10, QLatin1String(g.campoCst), {}, report::Align::Left, fonte)
            .field(g.aliq, 0, 9, QLatin1String(g.campoAliq), {}, report::Align::Left, fonte);
    det.memo(0.8, 4.5, 282.8, QStringLiteral("FUNDAMENTO_LEGAL"), fonte).line(0, 9.2, 284.3, 9.2);
    report::ReportRun run(r);
    for (const CorrecaoPISCOFINS &l : linhas) {
        if (!atualizadoPor.isEmpty() && !l.atualizaNbm && !l.atualizaPisCofins)
            continue;
        run.addRow({{QStringLiteral("COD_PROD"), QString::number(l.codProd)},
                    {QStringLiteral("DESCRICAO"), l.descricao},
                    {QStringLiteral("EAN"), l.ean ? QString::number(l.ean) : QString()},
                    {QStringLiteral("NCM"), l.ncm.toString()},
                    {QStringLiteral("NCM_EX"), l.ncmEx.toString()},
                    {QStringLiteral("COD_NATUREZA_RECEITA"), l.natRec.toString()},
                    {QStringLiteral("PIS_CST_E"), l.pisCstE.toString()},
                    {QStringLiteral("PIS_ALQ_E"), taxa(l.pisAlqE)},
                    {QStringLiteral("COFINS_CST_E"), l.cofinsCstE.toString()},
                    {QStringLiteral("COFINS_ALQ_E"), taxa(l.cofinsAlqE)},
                    {QStringLiteral("PIS_CST_S"), l.pisCstS.toString()},
                    {QStringLiteral("PIS_ALQ_S"), taxa(l.pisAlqS)},
                    {QStringLiteral("COFINS_CST_S"), l.cofinsCstS.toString()},
                    {QStringLiteral("COFINS_ALQ_S"), taxa(l.cofinsAlqS)},
                    {QStringLiteral("FUNDAMENTO_LEGAL"), l.fundamentoLegal}});
    }
    return run.finish();
}

report::Document RelatorioICMS(const QList<CorrecaoICMS> &linhas, const RelacaoMXF *relacao,
                               const QDateTime &emissao, const QString &atualizadoPor)
{
    report::BandReport r(pagina());
    const report::Font fonte = report::reportFont(7);
    const report::Font negrito = report::reportFont(7, true);
    Band &topo = r.pageHeader();
    const double d = cabecalho(topo, u8("Integração Mix Fiscal - ICMS"), emissao, atualizadoPor);
    topo.height(24 + d);
    topo.text(0.8, 11.1 + d, u8("Código"), negrito)
        .text(15.1, 11.1 + d, u8("Descrição"), negrito)
        .text(116.4, 11.1 + d, u8("EAN"), negrito)
        .text(146.8, 11.1 + d, u8("CEST"), negrito)
        .text(0.5, 19.8 + d, u8("Fundamento Legal"), negrito);
    // Per regular scenario: its label's place on the detail line and its five columns.
    const struct {
        const char *cenario;
        double rotulo;
        std::array<double, 5> x;
    } blocos[] = {{"SAC", 0.5, {8.0, 15.3, 25.9, 40.1, 54.5}},
                  {"SAS", 72.5, {79.5, 87.3, 97.1, 111.1, 124.9}},
                  {"SVC", 142.6, {149.9, 157.2, 167.7, 181.9, 196.3}},
                  {"SNC", 214.6, {221.6, 229.4, 239.2, 253.2, 267.0}}};
    const std::array<const char *, 5> colunas{"CST", "Aliq.", "Red.BC.", "Aliq.ST", "Red.BC.ST"};
    Band &det = r.detail().height(14.5);
    det.field(0.5, 0, 14, QStringLiteral("COD_PROD"), {}, report::Align::Left, fonte)
        .field(15.1, 0, 99.7, QStringLiteral("DESCRICAO"), {}, report::Align::Left, fonte)
        .field(116.4, 0, 29, QStringLiteral("EAN"), {}, report::Align::Left, fonte)
        .field(146.8, 0, 20, QStringLiteral("CEST"), {}, report::Align::Left, fonte);
    const std::array<const char *, 5> sufixos{"CST", "ALQ", "RBC", "ALQST", "RBCST"};
    for (const auto &b : blocos) {
        det.text(b.rotulo, 4.5, QLatin1String(b.cenario), negrito);
        for (int i = 0; i < 5; ++i) {
            topo.text(b.x[i], 15.3 + d, u8(colunas[i]), negrito);
            det.field(b.x[i], 4.5, 12,
                      QStringLiteral("%1_%2").arg(QLatin1String(b.cenario), QLatin1String(sufixos[i])),
                      {}, report::Align::Left, fonte);
        }
    }
    topo.line(0, 23.5 + d, 284.3, 23.5 + d);
    det.memo(0.5, 9.5, 282.8, QStringLiteral("FUNDAMENTO_LEGAL"), fonte).line(0, 14.2, 284.3, 14.2);
    // The closing band's legend, with or without the related CFOPs.
    const QStringList legenda = MontaLegendaICMS(relacao ? relacao : nullptr);
    const double direita = atualizadoPor.isEmpty() ? 127.3 : 129.9;
    Band &fim = r.summary().height(15);
    fim.text(3.4, 1.3, u8("LEGENDA"), negrito)
        .text(3.4, 5.8, legenda.value(2), fonte)
        .text(direita, 5.8, legenda.value(3), fonte)
        .text(3.4, 10.1, legenda.value(4), fonte)
        .text(direita, 10.1, legenda.value(5), fonte);
    report::ReportRun run(r);
    const std::array<const char *, 4> cenarios{"SAC", "SAS", "SVC", "SNC"};
    for (const CorrecaoICMS &l : linhas) {
        if (!atualizadoPor.isEmpty() && !l.atualiza)
            continue;
        report::Row row{{QStringLiteral("COD_PROD"), QString::number(l.codProd)},
                        {QStringLiteral("DESCRICAO"), l.descricao},
                        {QStringLiteral("EAN"), l.ean ? QString::number(l.ean) : QString()},
                        {QStringLiteral("CEST"), l.cest},
                        {QStringLiteral("FUNDAMENTO_LEGAL"), l.fundamentoLegal}};
        for (int i = 0; i < 4; ++i) {
            const QString s = QLatin1String(cenarios[i]);
            const CenarioICMS &c = l.regular[i];
            row.insert(s + QStringLiteral("_CST"), c.cst);
            row.insert(s + QStringLiteral("_ALQ"), taxaIcms(c.alq));
            row.insert(s + QStringLiteral("_RBC"), taxaIcms(c.rbc));
            row.insert(s + QStringLiteral("_ALQST"), taxaIcms(c.alqSt));
            row.insert(s + QStringLiteral("_RBCST"), taxaIcms(c.rbcSt));
        }
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::taxbooks
