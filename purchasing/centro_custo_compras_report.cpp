#include "purchasing/centro_custo_compras_report.h"

#include "framework/report/standard_header.h"

namespace tarvo::purchasing {

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

struct Coluna {
    const char *grupo; // the head above ("Departamento", …) or nullptr
    const char *titulo;
    const char *campo;
    double largura;
};

const Coluna kColunas[] = {
    {nullptr, "Cód. Reduzido", "ID_CENTRO_CUSTO", 24},
    {nullptr, "Centro de Custo", "CENTRO_CUSTO", 38},
    {nullptr, "Filial", "COD_DIV", 14},
    {"Departamento", "Código", "COD_DEPTO", 16},
    {"Departamento", "Abrev.", "DEPTO_ABREV", 20},
    {"Seção", "Código", "COD_SECAO", 16},
    {"Seção", "Abrev.", "SECAO_ABREV", 20},
    {"Local", "Código", "COD_LOCAL", 16},
    {"Local", "Abrev.", "LOCAL_ABREV", 20},
};

report::BandReport layout(const QDateTime &emissao)
{
    report::BandReport r(
        report::PageSetup::a4(report::Orientation::Portrait).margins(6.35, 6.35, 6.35, 6.35));
    const double largura = r.setup().contentWidthMm();
    report::Band &cabecalho = r.pageHeader();
    double y = report::putStandardHeader(
        cabecalho, largura,
        {S(":: ERP - Tarvo ::"), S(":: Centro de Custo ::"), QString(), emissao});
    double x = 0;
    const char *grupoAnterior = nullptr;
    for (const Coluna &c : kColunas) {
        if (c.grupo && c.grupo != grupoAnterior)
            cabecalho.text(x, y, S(c.grupo), report::reportFont(8, true), report::Align::Left,
                           2 * c.largura - 2);
        grupoAnterior = c.grupo;
        cabecalho.text(x, y + 4.5, S(c.titulo), report::reportFont(8, true), report::Align::Left,
                       c.largura - 2);
        x += c.largura;
    }
    y += 9;
    cabecalho.line(0, y, largura, y);
    cabecalho.height(y + 1);
    report::Band &detalhe = r.detail();
    detalhe.height(4.5);
    x = 0;
    for (const Coluna &c : kColunas) {
        detalhe.field(x, 0.5, c.largura - 2, QLatin1String(c.campo), QString(), report::Align::Left,
                      report::reportFont(8));
        x += c.largura;
    }
    return r;
}

} // namespace

report::Document ImprimeCentrosCusto(const db::RowSet &rows, const QDateTime &emissao)
{
    const report::BandReport modelo = layout(emissao);
    report::ReportRun run(modelo);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c).toUpper(), rows.rows.at(i).value(c));
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::purchasing
