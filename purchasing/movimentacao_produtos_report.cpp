#include "purchasing/movimentacao_produtos_report.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/report/band_report.h"
#include "framework/report/cross_table.h"
#include "stock/grouped_report_drawing.h"

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

using report::Align;
namespace d = stock::desenho;

const QString kQtd = QStringLiteral("#,0.000;-#,0.000");
const QString kUnit = QStringLiteral("#,0.00;-#,0.00");

struct Coluna {
    double x, w;
    const char *field;
    bool unit;
    const char *titulo; // empty: the custom title of the row
};
// Product code and description take the first 60 mm.
const Coluna kColunas[] = {
    {60, 16, "SALDO_ANT", false, "Est Anterior"},
    {76, 15, "QTD_ENTRADA_PERSO", false, ""},
    {91, 15, "QTD_COMPRA", false, "Qtd Compras"},
    {106, 12, "VR_UNIT_COMPRA", true, "Vr Unit"},
    {118, 18, "VR_TOTAL_COMPRA", false, "Vr Total"},
    {136, 15, "QTD_VENDA", false, "Qtd Vendas"},
    {151, 12, "VR_UNIT_VENDA", true, "Vr Unit"},
    {163, 18, "VR_TOTAL_VENDA", false, "Vr Total"},
    {181, 15, "QTD_SAIDA_PERSO_1", false, ""},
    {196, 15, "QTD_SAIDA_PERSO_2", false, ""},
    {211, 15, "QTD_SAIDA_PERSO_3", false, ""},
    {226, 15, "SALDO_CONTABIL", false, "Est Contábil"},
    {241, 15, "SALDO_FISICO", false, "Est Físico"},
    {256, 12, "QTD_QUEBRA", false, "Quebra"},
    {268, 9, "PERC_QUEBRA", true, "Perc"}};

QString tituloPersonalizado(const char *field)
{
    const QString f = QLatin1String(field);
    return f == u"QTD_ENTRADA_PERSO"_s ? u"TITULO_ENTRADA_PERSO"_s
                                       : u"TITULO_SAIDA_PERSO_"_s + f.right(1);
}

// The totals of a class footer or of the summary: the quantity and total-value sums, and the
// unit values and break percentage of those sums.
void totais(report::Band &b, double y, const QString &rotulo)
{
    const report::Font fb = d::fonte(true, 7);
    b.text(0, y, rotulo, fb);
    for (const Coluna &c : kColunas) {
        const QString f = QLatin1String(c.field);
        if (!c.unit) {
            b.sum(c.x, y, c.w, f, kQtd, fb);
            continue;
        }
        QString num = u"VR_TOTAL_COMPRA"_s, den = u"QTD_COMPRA"_s;
        double fator = 1.0;
        if (f == u"VR_UNIT_VENDA"_s)
            num = u"VR_TOTAL_VENDA"_s, den = u"QTD_VENDA"_s;
        else if (f == u"PERC_QUEBRA"_s)
            num = u"QTD_QUEBRA"_s, den = u"SALDO_CONTABIL"_s, fator = 100.0;
        b.computed(c.x, y, c.w, {num, den},
                   [num, den, fator](const QHash<QString, double> &s) {
                       return RazaoOuBranco(s.value(num), s.value(den), fator);
                   },
                   Align::Right, fb);
    }
}

} // namespace

QString RazaoOuBranco(double numerador, double divisor, double fator)
{
    if (divisor == 0.0)
        return {};
    const double v = numerador / divisor * fator;
    return v == 0.0 ? QString() : formatFloat(kUnit, v);
}

report::Document ImprimeMovProdutos(const db::RowSet &rows, const CabecalhoMovProdutos &c)
{
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    const double w = r.setup().contentWidthMm();
    const report::Font f = d::fonte(false, 7);
    const report::Font fb = d::fonte(true, 7);
    report::Band &h = r.pageHeader().height(24);
    d::cabecalhoComum(h, w, u":: Movimentação de Produtos ::"_s, c.emissao);
    h.text(0, 11, u"Filial      : "_s + c.filial, f, Align::Left, 135)
        .text(140, 11, u"Ordenação : "_s + c.ordenacao, f, Align::Left, w - 140)
        .text(0, 15, u"Classes : "_s + c.classes, f, Align::Left, 135)
        .text(140, 15, u"Período   : "_s + c.periodo, f, Align::Left, w - 140)
        .line(0, 20, w, 20);

    r.setGroup(u"COD_CLASSE"_s);
    report::Band &g = r.groupHeader().height(10);
    g.text(0, 0.5, u"Classe :"_s, fb)
        .field(14, 0.5, 120, u"DESC_CLASSE"_s, QString(), Align::Left, fb)
        .text(0, 5, u"Produto"_s, fb);
    for (const Coluna &col : kColunas) {
        if (*col.titulo)
            g.text(col.x, 5, QString::fromUtf8(col.titulo), fb, Align::Right, col.w);
        else
            g.field(col.x, 5, col.w, tituloPersonalizado(col.field), QString(), Align::Right, fb);
    }
    report::Band &det = r.detail().height(3.6);
    det.field(0, 0.2, 14, u"COD_PROD_EXIBE"_s, QString(), Align::Left, f)
        .field(14, 0.2, 46, u"DESC_PROD"_s, QString(), Align::Left, f);
    for (const Coluna &col : kColunas)
        det.field(col.x, 0.2, col.w, QLatin1String(col.field), col.unit ? kUnit : kQtd,
                  Align::Right, f);
    report::Band &gf = r.groupFooter().height(5).line(0, 0.3, w, 0.3);
    totais(gf, 1, u"Totais da Classe :"_s);

    std::vector<report::Row> linhas;
    for (qsizetype i = 0; i < rows.size(); ++i)
        linhas.push_back(d::rowOf(rows, i));
    report::Band &s = r.summary();
    s.line(0, 0.3, w, 0.3);
    totais(s, 1, u"Totais dos Produtos :"_s);
    const report::Row primeira = linhas.empty() ? report::Row() : linhas.front();
    auto titulo = [&primeira](const QString &campo) {
        return primeira.value(campo).toString().trimmed();
    };
    report::CrossTable tabela;
    tabela.title = u"Resumo Financeiro do Movimento"_s;
    tabela.columnField = u"DESC_CLASSE"_s;
    tabela.cornerCaption = u"Totais Gerais"_s;
    tabela.rows = {{u"Estoque Anterior (R$)"_s, u"VR_SALDO_ANT"_s},
                   {titulo(u"TITULO_ENTRADA_PERSO"_s) + u" (+) (R$)"_s, u"VR_ENTRADA_PERSO"_s},
                   {u"Compras (+) (R$)"_s, u"VR_TOTAL_COMPRA"_s},
                   {u"Vendas (-) (R$)"_s, u"VR_TOTAL_VENDA"_s},
                   {titulo(u"TITULO_SAIDA_PERSO_1"_s) + u" (-) (R$)"_s, u"VR_SAIDA_PERSO_1"_s},
                   {titulo(u"TITULO_SAIDA_PERSO_2"_s) + u" (-) (R$)"_s, u"VR_SAIDA_PERSO_2"_s},
                   {titulo(u"TITULO_SAIDA_PERSO_3"_s) + u" (-) (R$)"_s, u"VR_SAIDA_PERSO_3"_s},
                   {u"Estoque Atual (R$)"_s, u"VR_SALDO_FISICO"_s},
                   {u"Lucros (R$)"_s, u"LUCROS"_s}};
    const double y = report::addCrossTable(s, 7, w, tabela, linhas, f);
    // The same on every row: printed once, after the table.
    s.text(0, y + 1, u"LUCRO:"_s, fb)
        .text(14, y + 1, formatFloat(kUnit, primeira.value(u"PERCENTUAL_LUCRO"_s).toDouble()), fb,
              Align::Right, 20)
        .text(35, y + 1, u"%"_s, fb);
    s.height(y + 6);

    report::ReportRun run(r);
    for (const report::Row &row : linhas)
        run.addRow(row);
    return run.finish();
}

QString GravaParametroRelMovProdutos(db::Database &db, const ParametroRelMovProdutos &p,
                                     bool novo, const QString &usuario)
{
    if (p.filial <= 0)
        return u"Informe a filial!"_s;
    db::Transaction tx(db);
    const QDateTime agora = db.serverDateTime();
    if (novo) {
        // The key (company, branch) refuses a second row even when two desks insert at once.
        if (db.scalar(u"SELECT COUNT(*) FROM CE_PARAM_REL_MOV_PRODUTOS WHERE COD_EMP = ? AND "
                      "COD_DIV = ?"_s,
                      {p.empresa, p.filial})
                .toInt() > 0)
            return u"Já existem parâmetros cadastrados para esta filial!"_s;
        db.exec(u"INSERT INTO CE_PARAM_REL_MOV_PRODUTOS (COD_EMP, COD_DIV, CFOP_ENTRADA_PERSO_1, "
                "DESC_ENTRADA_PERSO_1, TIPO_MOVTO_SAIDA_PERSO_1, DESC_SAIDA_PERSO_1, "
                "TIPO_MOVTO_SAIDA_PERSO_2, DESC_SAIDA_PERSO_2, TIPO_MOVTO_SAIDA_PERSO_3, "
                "DESC_SAIDA_PERSO_3, USUARIO_CAD, DATAHORA_CAD) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {p.empresa, p.filial, p.cfop, p.descCfop, p.tipoMovto[0], p.descTipoMovto[0],
                 p.tipoMovto[1], p.descTipoMovto[1], p.tipoMovto[2], p.descTipoMovto[2], usuario,
                 agora});
    } else {
        db.exec(u"UPDATE CE_PARAM_REL_MOV_PRODUTOS SET CFOP_ENTRADA_PERSO_1 = ?, "
                "DESC_ENTRADA_PERSO_1 = ?, TIPO_MOVTO_SAIDA_PERSO_1 = ?, DESC_SAIDA_PERSO_1 = ?, "
                "TIPO_MOVTO_SAIDA_PERSO_2 = ?, DESC_SAIDA_PERSO_2 = ?, "
                "TIPO_MOVTO_SAIDA_PERSO_3 = ?, DESC_SAIDA_PERSO_3 = ?, USUARIO_ALT = ?, "
                "DATAHORA_ALT = ? WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                {p.cfop, p.descCfop, p.tipoMovto[0], p.descTipoMovto[0], p.tipoMovto[1],
                 p.descTipoMovto[1], p.tipoMovto[2], p.descTipoMovto[2], usuario, agora,
                 p.empresa, p.filial});
    }
    tx.commit();
    return {};
}

} // namespace tarvo::purchasing
