/*
 * Reads one production plan with its items and prints it as a short list or as a wide one that
 * shows the quantities behind each result. The query function does the text work (code with
 * description, yes/no words, the mark on semi-finished items), so the print mostly places columns
 * by name. Plan data repeats on every item row, and the page header takes it from the first one.
 * Both layouts share the same bands: the common columns are set first, then those whose position
 * or presence depends on the layout, and the rows are run last.
 */
#include "production/relatorio_plano_producao.h"

#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

#include <QSqlQuery>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// Three decimals with grouped thousands; the part after the semicolon is the pattern for negative
// values.
const QString kQtd = u"#,0.000;-#,0.000"_s;

// Gives "9 - PLANO" for code 9 and description " PLANO ". A null code gives an empty text, so an
// optional link such as the sales plan prints nothing; a null description still leaves the code
// and the dash.
QString codigoEDescricao(const QVariant &codigo, const QVariant &descricao)
{
    if (codigo.isNull())
        return QString();
    return codigo.toString() + u" - "_s + descricao.toString().trimmed();
}

// Exactly "S", after trimming, is a yes. Null, empty and lower-case "s" all read as "Não".
QString simNao(const QVariant &v)
{
    return v.toString().trimmed() == u"S"_s ? u"Sim"_s : u"Não"_s;
}

// Without the null test a missing date would depend on how an invalid date formats; here it is
// plainly empty. The time of day is dropped.
QString data(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().date().toString(u"dd/MM/yyyy"_s);
}

} // namespace

// The items are an inner join, so a plan without items gives no rows at all, and its header texts
// are then empty in print too. Branch, parameter, sales plan and product are left joins and may be
// null without losing the item.
db::RowSet PRC_ERP_PCP_CONS_PLANO_PRODUCAO(db::Database &db, int PCOD_EMP, int PCOD_PLANO)
{
    QSqlQuery q = db.exec(
        u"SELECT P.COD_EMP, P.COD_DIV, D.RAZAO_SOCIAL, P.COD_PLANO_PROD, P.DESC_PLANO_PROD,"
        " P.COD_PARAM, PA.DESCRICAO, P.COD_PLANO_VENDAS, V.DESCRICAO, P.DATA_INI, P.DATA_FIM,"
        " P.PED_VDA_N_FAT, P.PED_COMP_N_RECEB, P.PLANO_GERADO, P.USUARIO_CAD, P.DATAHORA_CAD,"
        " I.COD_PROD, PR.DESCRICAO, I.UNID, I.QTD_PRODUCAO, I.QTD_PLANO_VENDAS, I.QTD_DISP,"
        " I.QTD_EST_ACABADOS, I.QTD_COMP_N_RECEB, I.QTD_PED_EMP, I.QTD_PERDA, I.INTERMEDIARIO"
        " FROM PCP_PLANO_PRODUCAO P JOIN PCP_PLANO_PRODUCAO_ITENS I ON I.COD_EMP = P.COD_EMP AND"
        " I.COD_PLANO_PROD = P.COD_PLANO_PROD LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP"
        " AND PR.COD_PROD = I.COD_PROD LEFT JOIN TDIVISAO D ON D.COD_EMP = P.COD_EMP AND"
        " D.COD_DIV = P.COD_DIV LEFT JOIN PCP_PARAM PA ON PA.COD_EMP = P.COD_EMP AND"
        " PA.COD_PARAM = P.COD_PARAM LEFT JOIN PCP_PLANO_VENDAS V ON V.COD_EMP = P.COD_EMP AND"
        " V.COD_PLANO = P.COD_PLANO_VENDAS WHERE P.COD_EMP = ? AND P.COD_PLANO_PROD = ? ORDER BY"
        " I.INTERMEDIARIO, I.COD_PROD"_s,
        {PCOD_EMP, PCOD_PLANO});
    db::RowSet r;
    // These 28 names must stay in step with the values appended per row below, not with the SELECT
    // list: FILIAL, PLANO_PRODUCAO and PLANO_VENDAS are composed, and the branch's name has no
    // column of its own.
    r.columns = QStringList{u"COD_EMP"_s,           u"COD_DIV"_s,          u"FILIAL"_s,
                            u"COD_PLANO_PROD"_s,    u"DESC_PLANO_PROD"_s,  u"PLANO_PRODUCAO"_s,
                            u"COD_PARAM"_s,         u"DESC_PARAM"_s,       u"COD_PLANO_VENDAS"_s,
                            u"DESC_PLANO_VENDAS"_s, u"PLANO_VENDAS"_s,     u"DATA_INI"_s,
                            u"DATA_FIM"_s,          u"PED_VDA_N_FAT"_s,    u"PED_COMP_N_RECEB"_s,
                            u"PLANO_GERADO"_s,      u"USUARIO_CAD"_s,      u"DATAHORA_CAD"_s,
                            u"COD_PROD"_s,          u"DESC_PROD"_s,        u"UNID"_s,
                            u"QTD_PRODUCAO"_s,      u"QTD_PLANO_VENDAS"_s, u"QTD_DISP"_s,
                            u"QTD_EST_ACABADOS"_s,  u"QTD_COMP_N_RECEB"_s, u"QTD_PED_EMP"_s,
                            u"QTD_PERDA"_s};
    while (q.next()) {
        // Reads the record the query stands on at the time of the call, so it is of use only
        // inside the loop.
        const auto v = [&q](int i) { return q.value(i); };
        // Index 26 is I.INTERMEDIARIO, the last selected column. It is not handed on as a column;
        // its effect is the "(*) " before the description and, through ORDER BY, the place of the
        // row.
        const bool semi = v(26).toString().trimmed() == u"S"_s;
        // Indexes here are those of the SELECT list: v(3) and v(4) appear alone and again joined
        // as PLANO_PRODUCAO. Inserting a selected column in the middle shifts every later index,
        // including the 26 above.
        r.rows << QVariantList{v(0),
                               v(1),
                               codigoEDescricao(v(1), v(2)),
                               v(3),
                               v(4),
                               codigoEDescricao(v(3), v(4)),
                               v(5),
                               v(6),
                               v(7),
                               v(8),
                               codigoEDescricao(v(7), v(8)),
                               v(9),
                               v(10),
                               simNao(v(11)),
                               simNao(v(12)),
                               simNao(v(13)),
                               v(14),
                               v(15),
                               v(16),
                               (semi ? u"(*) "_s : QString()) + v(17).toString(),
                               v(18),
                               v(19),
                               v(20),
                               v(21),
                               v(22),
                               v(23),
                               v(24),
                               v(25)};
    }
    return r;
}

report::Document ImprimePlanoProducao(const db::RowSet &itens, bool analitico, const EmissaoPcp &e)
{
    report::BandReport r(
        analitico
            ? report::PageSetup::a4(report::Orientation::Landscape).margins(6.35, 6.35, 6.35, 6.35)
            : report::PageSetup::a4().margins(10, 10, 10, 10));
    // The layout is measured from this width: A4 portrait with 10 mm margins leaves 190 mm.
    const double largura = r.setup().contentWidthMm();
    const report::Font normal = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    // Plan data is the same on every row, so row 0 stands for all. The empty check returns a null
    // QVariant, which the callers turn into empty text.
    const auto cabecalho = [&itens](const QString &coluna) {
        return itens.isEmpty() ? QVariant() : itens.value(0, coluna);
    };
    // Kept as a reference, like the detail and summary bands below, because the columns that
    // depend on the layout are added to it later. A copy would lose them.
    report::Band &topo = r.pageHeader();
    topo.text(0, 0, u":: ERP - Tarvo ::"_s, report::reportFont(9, true))
        .pageNumber(largura - 75, 0, 75, u"Página            : %1"_s, report::Align::Left, normal)
        .text(largura - 75, 4,
              u"Data/Hora Emissão : "_s + e.emissao.toString(u"dd/MM/yyyy hh:mm:ss"_s), normal)
        .text(0, 9, u":: PCP - Plano de Produção ::"_s, report::reportFont(11, true),
              report::Align::Center, largura)
        .text(largura - 75, 15, u"Usuário Emissão   : "_s + e.usuario, normal)
        .text(0, 20, u"Plano de Produção : "_s + cabecalho(u"PLANO_PRODUCAO"_s).toString(), normal)
        .text(0, 24, u"Plano de Vendas   : "_s + cabecalho(u"PLANO_VENDAS"_s).toString(), normal)
        .text(0, 28, u"Filial            : "_s + cabecalho(u"FILIAL"_s).toString(), normal)
        .text(0, 32,
              u"Período : "_s + data(cabecalho(u"DATA_INI"_s)) + u" à "_s +
                  data(cabecalho(u"DATA_FIM"_s)),
              normal)
        .text(70, 32, u"Plano Gerado : "_s + cabecalho(u"PLANO_GERADO"_s).toString(), normal)
        .text(0, 36,
              u"Levar em conta Pedidos de Venda ainda não faturados ? "_s +
                  cabecalho(u"PED_VDA_N_FAT"_s).toString(),
              normal)
        .text(0, 40,
              u"Levar em conta Compras ainda não recebidas          ? "_s +
                  cabecalho(u"PED_COMP_N_RECEB"_s).toString(),
              normal)
        .text(0, 44, u"Usuário Cadastro : "_s + cabecalho(u"USUARIO_CAD"_s).toString(), normal)
        .text(70, 44,
              u"Data/Hora Cadastro : "_s + (cabecalho(u"DATAHORA_CAD"_s).isNull()
                                                ? QString()
                                                : cabecalho(u"DATAHORA_CAD"_s)
                                                      .toDateTime()
                                                      .toString(u"dd/MM/yyyy hh:mm:ss"_s)),
              normal)
        .line(0, 49, largura, 49)
        .text(0, 50, u"Produto"_s, negrito)
        .line(0, 54.5, largura, 54.5)
        .height(55.5);
    report::Band &linha = r.detail();
    linha.height(4.5)
        .field(0, 0.5, 14, u"COD_PROD"_s, QString(), report::Align::Right, normal)
        .field(17, 0.5, 90, u"DESC_PROD"_s, QString(), report::Align::Left, normal);
    // The second total adds UM, a constant 1 put into each row further down, so its sum is the
    // number of items: three rows print 3.
    report::Band &resumo = r.summary();
    resumo.height(10)
        .line(0, 1, largura, 1)
        .text(0, 2, u"Total a Produzir :"_s, negrito)
        .text(0, 6, u"Total de Produtos:"_s, negrito)
        .sum(32, 6, 20, u"UM"_s, u"0"_s, negrito, report::TextSource::ReportSum);
    // In portrait, 190 mm wide, the unit starts at 130 and the quantity at 150, ending at the
    // right margin. The analytic layout moves both left, to 110 and 122, to leave room for the
    // extra columns; the description ends at 107 in either case.
    const double xUnid = analitico ? 110 : largura - 60;
    const double xQtd = analitico ? 122 : largura - 40;
    topo.text(xUnid, 50, u"Unid"_s, negrito)
        .text(xQtd, 50, u"Quantidade a Produzir"_s, negrito, report::Align::Right, 40);
    linha.field(xUnid, 0.5, 12, u"UNID"_s, QString(), report::Align::Left, normal)
        .field(xQtd, 0.5, 40, u"QTD_PRODUCAO"_s, kQtd, report::Align::Right, normal);
    resumo.sum(xQtd, 2, 40, u"QTD_PRODUCAO"_s, kQtd, negrito, report::TextSource::ReportSum);
    if (analitico) {
        // The netting: to produce = sales plan − available; available = stock + purchases −
        // committed; with the loss beside.
        const struct {
            // Field name, column title and the sign printed before the title. The signs are text
            // for the reader: no quantity is calculated here, all come from the rows as stored.
            const char16_t *campo, *titulo, *sinal;
        } colunas[] = {{u"QTD_PLANO_VENDAS", u"Plano Vendas", u"="},
                       {u"QTD_DISP", u"Disponível", u"-"},
                       {u"QTD_PERDA", u"Perda", u"+"},
                       {u"QTD_EST_ACABADOS", u"Est. Acabado", u"="},
                       {u"QTD_COMP_N_RECEB", u"Compras N.Rec.", u"+"},
                       {u"QTD_PED_EMP", u"Ped. Empenh.", u"-"}};
        // Each step of 22 is an 18 mm column and a 4 mm gap that holds the next sign. The first
        // column covers 164 to 182, so the second one's sign stands at 182 and its title starts at
        // 186.
        double x = 164;
        for (const auto &c : colunas) {
            topo.text(x - 4, 50, QString::fromUtf16(c.sinal), negrito)
                .text(x, 50, QString::fromUtf16(c.titulo), negrito, report::Align::Right, 18);
            linha.field(x, 0.5, 18, QString::fromUtf16(c.campo), kQtd, report::Align::Right,
                        normal);
            x += 22;
        }
    }
    report::ReportRun run(r);
    for (const QVariantList &l : itens.rows) {
        report::Row row;
        for (qsizetype c = 0; c < itens.columns.size(); ++c)
            if (!l.value(c).isNull())
                row.insert(itens.columns.at(c), l.value(c));
        // Added to the report row and not to the row set, so callers of the query never see it.
        // The item total in the summary depends on it.
        row.insert(u"UM"_s, 1);
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::production
