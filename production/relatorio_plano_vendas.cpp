/*
 * Reads one sales plan with its items and prints it in a short layout, or in a wide one that adds
 * the suggested quantity and how it was suggested. Suggestion modes become texts while the rows
 * are read, once for the plan and once for each item, since an item may carry a mode of its own.
 * The print takes the plan's data from the first row and the rest row by row. It shows fewer
 * columns than the rows carry: the suggestion's dates and months, for one, are not placed.
 */
#include "production/relatorio_plano_vendas.h"

#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "production/plano_vendas.h"

#include <QSqlQuery>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// Shared by the detail quantities and their totals, so that both show three decimals.
const QString kQtd = u"#,0.000;-#,0.000"_s;

// The code decides: null gives an empty text, while a null description gives the code followed by
// the dash. Code 7 with "VERÃO " gives "7 - VERÃO".
QString codigoEDescricao(const QVariant &codigo, const QVariant &descricao)
{
    if (codigo.isNull())
        return QString();
    return codigo.toString() + u" - "_s + descricao.toString().trimmed();
}

// The mode is an index into the list from TextosSugestaoQtd, so the order of that list matters. A
// number outside it comes back as its own digits: with no entry 99, mode 99 prints "99". Null is
// tested first because toInt would turn it into 0, which is an index like the others.
QString textoModo(const QVariant &modo)
{
    const QStringList textos = TextosSugestaoQtd();
    if (modo.isNull())
        return QString();
    return textos.value(modo.toInt(), modo.toString());
}

// A null date gives an empty text, so the period line can print with one side blank.
QString data(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().date().toString(u"dd/MM/yyyy"_s);
}

} // namespace

// An unknown plan and a plan without items look alike to the caller: both give an empty row set,
// because the items are an inner join. A missing product, branch or parameter record only leaves
// its description null.
db::RowSet PRC_ERP_PCP_CONS_PLANO_VENDAS(db::Database &db, int PCOD_EMP, int PCOD_PLANO)
{
    QSqlQuery q = db.exec(
        u"SELECT V.COD_EMP, V.COD_DIV, D.RAZAO_SOCIAL, V.COD_PLANO, V.DESCRICAO, V.COD_PARAM,"
        " PA.DESCRICAO AS DESC_PARAM, V.DT_INI, V.DT_FIM, V.SUGESTAO_QTD, V.DT_INI_SUG,"
        " V.DT_FIM_SUG, V.ULT_X_MESES, I.COD_PROD, P.DESCRICAO AS DESC_PRODUTO, I.UNID, I.QTD,"
        " I.QTD_SUGERIDA, I.SUGESTAO_QTD AS SUGESTAO_ITEM, I.DT_INI_SUG AS DT_INI_ITEM,"
        " I.DT_FIM_SUG AS DT_FIM_ITEM, I.ULT_X_MESES AS MESES_ITEM FROM PCP_PLANO_VENDAS V JOIN"
        " PCP_PLANO_VENDAS_ITENS I ON I.COD_EMP = V.COD_EMP AND I.COD_PLANO = V.COD_PLANO LEFT"
        " JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PROD LEFT JOIN"
        " TDIVISAO D ON D.COD_EMP = V.COD_EMP AND D.COD_DIV = V.COD_DIV LEFT JOIN PCP_PARAM PA"
        " ON PA.COD_EMP = V.COD_EMP AND PA.COD_PARAM = V.COD_PARAM WHERE V.COD_EMP = ? AND"
        " V.COD_PLANO = ? ORDER BY I.COD_PROD"_s,
        {PCOD_EMP, PCOD_PLANO});
    db::RowSet r;
    // These 22 names follow the values appended below. The aliases in the SQL play no part, as
    // values are read by index. The _MESTRE columns hold the plan's suggestion data and the _ITENS
    // columns the item's.
    r.columns = QStringList{
        u"COD_EMP"_s,           u"COD_DIV"_s,           u"FILIAL"_s,
        u"COD_PLANO"_s,         u"DESCRICAO"_s,         u"PLANO_VENDAS"_s,
        u"PARAM_PRODUCAO"_s,    u"DT_INI"_s,            u"DT_FIM"_s,
        u"SUGESTAO_QTD_MESTRE"_s, u"DT_INI_SUG_MESTRE"_s, u"DT_FIM_SUG_MESTRE"_s,
        u"ULT_X_MESES_MESTRE"_s, u"COD_PROD"_s,         u"DESC_PRODUTO"_s,
        u"UNID"_s,              u"QTD"_s,               u"QTD_SUGERIDA"_s,
        u"SUGESTAO_QTD_ITENS"_s, u"DT_INI_SUG_ITENS"_s, u"DT_FIM_SUG_ITENS"_s,
        u"ULT_X_MESES_ITENS"_s};
    while (q.next()) {
        const auto v = [&q](int i) { return q.value(i); };
        // Indexes 9 and 18 are the two modes, the plan's and the item's, and go through textoModo.
        // Indexes 5 and 6 exist only joined, as PARAM_PRODUCAO.
        r.rows << QVariantList{v(0),
                               v(1),
                               codigoEDescricao(v(1), v(2)),
                               v(3),
                               v(4),
                               codigoEDescricao(v(3), v(4)),
                               codigoEDescricao(v(5), v(6)),
                               v(7),
                               v(8),
                               textoModo(v(9)),
                               v(10),
                               v(11),
                               v(12),
                               v(13),
                               v(14),
                               v(15),
                               v(16),
                               v(17),
                               textoModo(v(18)),
                               v(19),
                               v(20),
                               v(21)};
    }
    return r;
}

report::Document ImprimePlanoVendas(const db::RowSet &itens, bool analitico, const EmissaoPcp &e)
{
    report::BandReport r(analitico ? report::PageSetup::a4(report::Orientation::Landscape)
                                         .margins(6.35, 6.35, 6.35, 6.35)
                                   : report::PageSetup::a4().margins(10, 10, 10, 10));
    const double largura = r.setup().contentWidthMm();
    const report::Font normal = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    // Gives null when there are no rows, so every header line below prints its label alone instead
    // of reading a first row that is not there.
    const auto cabecalho = [&itens](const QString &coluna) {
        return itens.isEmpty() ? QVariant() : itens.value(0, coluna);
    };
    // The reference lets the column titles be added after the layout is chosen. They go at 42,
    // between the rules at 41 and 46.5, so moving a header line means moving those three together.
    report::Band &topo = r.pageHeader();
    topo.text(0, 0, u":: ERP - Tarvo ::"_s, report::reportFont(9, true))
        .pageNumber(largura - 75, 0, 75, u"Página            : %1"_s, report::Align::Left, normal)
        .text(largura - 75, 4,
              u"Data/Hora Emissão : "_s + e.emissao.toString(u"dd/MM/yyyy hh:mm:ss"_s), normal)
        .text(0, 9, u":: PCP - Plano de Vendas ::"_s, report::reportFont(11, true),
              report::Align::Center, largura)
        .text(largura - 75, 15, u"Usuário Emissão   : "_s + e.usuario, normal)
        .text(0, 20, u"Plano de Vendas        : "_s + cabecalho(u"PLANO_VENDAS"_s).toString(),
              normal)
        .text(0, 24,
              u"Parâmetro da Produção  : "_s + cabecalho(u"PARAM_PRODUCAO"_s).toString(), normal)
        .text(0, 28,
              u"Período: "_s + data(cabecalho(u"DT_INI"_s)) + u" à "_s +
                  data(cabecalho(u"DT_FIM"_s)),
              normal)
        .text(0, 32,
              u"Sugestão de Quantidade : "_s + cabecalho(u"SUGESTAO_QTD_MESTRE"_s).toString(),
              normal)
        .text(0, 36, u"Tipo   : "_s + (analitico ? u"Analítico"_s : u"Sintético"_s), normal)
        .line(0, 41, largura, 41)
        .text(0, 42, u"Produto"_s, negrito)
        .line(0, 46.5, largura, 46.5)
        .height(47.5);
    report::Band &linha = r.detail();
    linha.height(4.5)
        .field(0, 0.5, 14, u"COD_PROD"_s, QString(), report::Align::Right, normal)
        .field(17, 0.5, 95, u"DESC_PRODUTO"_s, QString(), report::Align::Left, normal);
    report::Band &resumo = r.summary();
    resumo.height(10)
        .line(0, 1, largura, 1)
        .text(0, 2, u"Quantidade Total :"_s, negrito)
        .text(0, 6, u"Total de Produtos :"_s, negrito)
        .sum(32, 6, 20, u"UM"_s, u"0"_s, negrito, report::TextSource::ReportSum);
    // Unit and quantity at the right in the synthetic layout; after them the suggestion's.
    const double xUnid = analitico ? 115 : largura - 55;
    // In portrait, 190 mm wide, the unit starts at 135 and the quantity fills 160 to 190. In the
    // analytic layout the quantity ends at 160, which leaves the space from 165 on for the
    // suggestion.
    const double xQtd = analitico ? 130 : largura - 30;
    topo.text(xUnid, 42, u"Unid"_s, negrito).text(xQtd, 42, u"Qtd"_s, negrito, report::Align::Right, 30);
    linha.field(xUnid, 0.5, 12, u"UNID"_s, QString(), report::Align::Left, normal)
        .field(xQtd, 0.5, 30, u"QTD"_s, kQtd, report::Align::Right, normal);
    resumo.sum(xQtd, 2, 30, u"QTD"_s, kQtd, negrito, report::TextSource::ReportSum);
    if (analitico) {
        topo.text(165, 42, u"Qtd Sugerida"_s, negrito, report::Align::Right, 30)
            .text(200, 42, u"Sugestão de Quantidade"_s, negrito);
        // The mode's text takes all the width left after 200, about 84 mm on A4 landscape with
        // these margins. Title, field and total of the suggested quantity share 165 and 30 so that
        // they line up.
        linha.field(165, 0.5, 30, u"QTD_SUGERIDA"_s, kQtd, report::Align::Right, normal)
            .field(200, 0.5, largura - 200, u"SUGESTAO_QTD_ITENS"_s, QString(),
                   report::Align::Left, normal);
        resumo.sum(165, 2, 30, u"QTD_SUGERIDA"_s, kQtd, negrito, report::TextSource::ReportSum);
    }
    report::ReportRun run(r);
    for (const QVariantList &l : itens.rows) {
        report::Row row;
        for (qsizetype c = 0; c < itens.columns.size(); ++c)
            if (!l.value(c).isNull())
                row.insert(itens.columns.at(c), l.value(c));
        // A 1 in each row makes the sum of UM in the summary the number of products; four items
        // print 4.
        row.insert(u"UM"_s, 1);
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::production
