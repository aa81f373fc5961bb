#include "sales/ui/central_cliente_relatorios.h"

#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/canvas.h"

#include <vector>

namespace tarvo::sales {

namespace {

using report::Align;
using report::Font;

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

Font fonte(double size, bool negrito = false)
{
    Font f;
    f.pointSize = size;
    f.bold = negrito;
    return f;
}

const QString mascaraValor = QStringLiteral("#,##0.00");
const QString mascaraPeso = QStringLiteral("0.000");
const QString mascaraQtd = QStringLiteral("#,##0.000");

struct TextoCabecalho {
    double x, y;
    QString texto;
    Font fonte;
    Align alinhamento = Align::Left;
    double largura = 0.0;
};

// The header every print of the central carries, below it a line at `alturaCabecalho`.
constexpr double alturaCabecalho = 26.5;
std::vector<TextoCabecalho> textosCabecalho(const CabecalhoCentralCliente &c, double largura)
{
    const Font rotulo = fonte(8, true);
    const Font valor = fonte(8);
    return {
        {0, 0, s(":: ERP - Tarvo ::"), fonte(9, true)},
        {0, 5, s(":: Central do Cliente ::"), fonte(11, true), Align::Center, largura},
        {largura - 55, 0, s("Emissão :"), rotulo},
        {largura - 34, 0, c.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), valor},
        {0, 11, c.titulo, fonte(10, true), Align::Center, largura},
        {0, 17, s("Cliente :"), rotulo},
        {18, 17, c.cliente, valor},
        {0, 21.5, s("Vendedor :"), rotulo},
        {18, 21.5, c.vendedor, valor},
        {largura - 55, 17, s("Data Base :"), rotulo},
        {largura - 34, 17, c.dataBase.toString(QStringLiteral("dd/MM/yyyy")), valor},
    };
}

// The header in a page-header band, with the page number; returns its height in mm.
double cabecalho(report::Band &band, const CabecalhoCentralCliente &c, double largura)
{
    for (const TextoCabecalho &t : textosCabecalho(c, largura))
        band.text(t.x, t.y, t.texto, t.fonte, t.alinhamento, t.largura);
    band.line(0, alturaCabecalho, largura, alturaCabecalho)
        .text(largura - 55, 4, s("Página :"), fonte(8, true))
        .pageNumber(largura - 34, 4, 34, QStringLiteral("%1"), Align::Left, fonte(8));
    return alturaCabecalho + 0.5;
}

report::Row linha(const db::RowSet &rows, qsizetype i)
{
    report::Row r;
    for (qsizetype c = 0; c < rows.columns.size(); ++c)
        r.insert(rows.columns[c], rows.rows[i].value(c));
    return r;
}

} // namespace

report::Document RelatorioCompraTotal(const CabecalhoCentralCliente &c, const db::RowSet &rows,
                                      const QString &linhaMedia)
{
    report::BandReport r(report::PageSetup::a4());
    const double largura = r.setup().contentWidthMm();
    const Font titulos = fonte(8, true);
    const Font valores = fonte(8);
    report::Band &topo = r.pageHeader();
    const double h = cabecalho(topo, c, largura);
    topo.height(h + 7)
        .text(0, h + 1, s("Cód. Pedido"), titulos, Align::Right, 22)
        .text(28, h + 1, s("Condição de Pagamento"), titulos)
        .text(95, h + 1, s("Data Emissão"), titulos)
        .text(120, h + 1, s("Valor Total"), titulos, Align::Right, 32)
        .text(155, h + 1, s("Peso Total KG"), titulos, Align::Right, 32)
        .line(0, h + 6, largura, h + 6);
    r.detail()
        .height(4.5)
        .field(0, 0.3, 22, QStringLiteral("COD_PED"), QString(), Align::Right, valores)
        .field(28, 0.3, 65, QStringLiteral("CPG"), QString(), Align::Left, valores)
        .field(95, 0.3, 24, QStringLiteral("DATA_TEXTO"), QString(), Align::Left, valores)
        .field(120, 0.3, 32, QStringLiteral("TOTAL_MONETARIO"), mascaraValor, Align::Right, valores)
        .field(155, 0.3, 32, QStringLiteral("TOTAL_PESO"), mascaraPeso, Align::Right, valores);
    r.summary()
        .height(14)
        .line(0, 0.5, largura, 0.5)
        .text(0, 1.5, s("Pedidos : ") + QString::number(rows.size()), titulos)
        .sum(120, 1.5, 32, QStringLiteral("TOTAL_MONETARIO"), mascaraValor, titulos)
        .sum(155, 1.5, 32, QStringLiteral("TOTAL_PESO"), mascaraPeso, titulos)
        .text(0, 7.5, linhaMedia, titulos);
    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row = linha(rows, i);
        row.insert(QStringLiteral("DATA_TEXTO"),
                   db::toDate(row.value(QStringLiteral("DATA"))).toString(u"dd/MM/yyyy"));
        run.addRow(row);
    }
    return run.finish();
}

report::Document RelatorioCurvaABC(const CabecalhoCentralCliente &c, const db::RowSet &rows,
                                   bool comVariacao)
{
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    const double largura = r.setup().contentWidthMm();
    const Font titulos = fonte(8, true);
    const Font valores = fonte(8);
    report::Band &topo = r.pageHeader();
    const double h = cabecalho(topo, c, largura);
    topo.height(h + 7)
        .text(0, h + 1, s("Produto"), titulos)
        .text(110, h + 1, s("Preço Médio"), titulos, Align::Right, 25)
        .text(137, h + 1, s("Quantidade"), titulos, Align::Right, 25)
        .text(164, h + 1, s("Valor Total"), titulos, Align::Right, 28)
        .text(194, h + 1, s("Peso Total KG"), titulos, Align::Right, 25)
        .line(0, h + 6, largura, h + 6);
    r.detail()
        .height(4.5)
        .field(0, 0.3, 16, QStringLiteral("COD_PROD"), QString(), Align::Right, valores)
        .field(19, 0.3, 90, QStringLiteral("DESCRICAO"), QString(), Align::Left, valores)
        .field(110, 0.3, 25, QStringLiteral("PRECO_MEDIO"), mascaraValor, Align::Right, valores)
        .field(137, 0.3, 25, QStringLiteral("TOTAL_QTD"), mascaraQtd, Align::Right, valores)
        .field(164, 0.3, 28, QStringLiteral("TOTAL_MONETARIO"), mascaraValor, Align::Right, valores)
        .field(194, 0.3, 25, QStringLiteral("TOTAL_PESO"), mascaraPeso, Align::Right, valores);
    if (comVariacao) {
        topo.text(221, h + 1, s("%Var. R$"), titulos, Align::Right, 27)
            .text(250, h + 1, s("%Var. QTD"), titulos, Align::Right, 27);
        r.detail()
            .field(221, 0.3, 27, QStringLiteral("VAR_TOTAL_MONETARIO"), mascaraValor, Align::Right,
                   valores)
            .field(250, 0.3, 27, QStringLiteral("VAR_TOTAL_QTD"), mascaraValor, Align::Right,
                   valores);
    }
    r.summary()
        .height(7)
        .line(0, 0.5, largura, 0.5)
        .text(0, 1.5, s("Produtos : ") + QString::number(rows.size()), titulos)
        .sum(164, 1.5, 28, QStringLiteral("TOTAL_MONETARIO"), mascaraValor, titulos)
        .sum(194, 1.5, 25, QStringLiteral("TOTAL_PESO"), mascaraPeso, titulos);
    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i)
        run.addRow(linha(rows, i));
    return run.finish();
}

report::Document RelatorioGrafico(const CabecalhoCentralCliente &c, const QString &tituloGrafico,
                                  const QList<QImage> &paginas)
{
    const report::PageSetup setup = report::PageSetup::a4(report::Orientation::Landscape);
    const double largura = setup.contentWidthMm();
    report::Canvas canvas(setup);
    for (qsizetype i = 0; i < paginas.size(); ++i) {
        canvas.newPage();
        for (const TextoCabecalho &t : textosCabecalho(c, largura))
            canvas.text(setup.leftMm + t.x, setup.topMm + t.y, t.texto, t.fonte, t.alinhamento,
                        t.largura);
        canvas.line(setup.leftMm, setup.topMm + alturaCabecalho, setup.leftMm + largura,
                    setup.topMm + alturaCabecalho);
        const double y = setup.topMm + alturaCabecalho + 2;
        canvas.text(setup.leftMm, y, tituloGrafico, fonte(10, true), Align::Center, largura);
        const double altura = setup.heightMm - setup.bottomMm - (y + 7) - 8;
        canvas.image(setup.leftMm, y + 7, largura, altura, paginas[i]);
        canvas.text(setup.leftMm, y + 8 + altura, s("Página ") + QString::number(i + 1), fonte(8),
                    Align::Right, largura);
    }
    return canvas.takeDocument();
}

} // namespace tarvo::sales
