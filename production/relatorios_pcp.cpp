/*
 * Builds the lists of workstations, of products by workstation and of product trees, and reads the
 * rows for the last one. Each print follows the same path: page header, branch group, detail
 * columns, record total, then the rows are turned into report rows and run. The helpers at the top
 * hold the shared steps and add to the bands of the report passed in, so their order matters where
 * a print later extends or resizes a band. Rows must reach the run ordered by branch; two prints
 * sort them here, and the trees rely on their query.
 */
#include "production/relatorios_pcp.h"

#include "catalogue/fiscal_consistency.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

#include <QSqlQuery>

#include <algorithm>
#include <numeric>
#include <vector>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

const QString kQtd = u"#,0.000;-#,0.000"_s;

// The production reports' header: system and issue date-time, the title, the issuing user.
// Returns where the report's own lines start.
double cabecalhoPcp(report::Band &band, double largura, const QString &titulo,
                    const EmissaoPcp &e)
{
    // The same font sizes and places serve portrait and landscape, since the right-hand texts are
    // set from the width: they start 75 mm before the right edge.
    const report::Font normal = report::reportFont(8);
    const report::Font negrito = report::reportFont(9, true);
    band.text(0, 0, u":: ERP - Tarvo ::"_s, negrito)
        .text(largura - 75, 0,
              u"Data/Hora Emissão : "_s + e.emissao.toString(u"dd/MM/yyyy hh:mm:ss"_s), normal)
        .text(0, 6, titulo, report::reportFont(11, true), report::Align::Center, largura)
        .text(largura - 75, 12, u"Usuário Emissão   : "_s + e.usuario, normal)
        .line(0, 17, largura, 17);
    // One millimetre below the rule at 17. The prints here use it as the height of the whole page
    // header; a caller with lines of its own starts them at this point.
    return 18;
}

// The rows as report rows, upper-case names, with UM = 1 for the record count.
std::vector<report::Row> linhasRelatorio(const db::RowSet &rows)
{
    std::vector<report::Row> saida;
    // One report row per source row, so a single allocation is enough.
    saida.reserve(std::size_t(rows.size()));
    for (const QVariantList &r : rows.rows) {
        report::Row linha;
        // A null stays out, so that it prints blank rather than as a zero.
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            if (!r.value(c).isNull())
                linha.insert(rows.columns.at(c), r.value(c));
        linha.insert(u"UM"_s, 1);
        saida.push_back(std::move(linha));
    }
    return saida;
}

// Branch groups need their rows together: the list's order is kept inside each branch.
void agrupaPorFilial(std::vector<report::Row> &linhas)
{
    // A plain sort could shuffle rows of the same branch; the stable one leaves them as the list
    // had them. Rows 2-B, 1-C, 2-A become 1-C, 2-B, 2-A. A row without COD_DIV reads as 0 and
    // comes before the positive codes.
    std::stable_sort(linhas.begin(), linhas.end(), [](const report::Row &a, const report::Row &b) {
        return a.value(u"COD_DIV"_s).toInt() < b.value(u"COD_DIV"_s).toInt();
    });
}

// The total is a sum of the named field, not a count of rows, so the field must hold 1 on each row
// that counts and 0 on the others. UM counts rows; the tree list passes a field of its own.
void totalRegistros(report::BandReport &r, double largura, const QString &campo)
{
    const report::Font negrito = report::reportFont(9, true);
    r.summary()
        .height(8)
        .line(0, 1, largura, 1)
        .text(0, 2.5, u"Total de Registros :"_s, negrito)
        .sum(35, 2.5, 20, campo, u"0"_s, negrito, report::TextSource::ReportSum);
}

// Sets the branch group and writes the branch on the first line of its header. Callers then add
// their column titles to the same header, below that line, and `altura` must leave room for them:
// 12 where titles follow, 7 where the branch stands alone.
void grupoFilial(report::BandReport &r, double altura)
{
    report::Grouping &g = r.setGroup(u"COD_DIV"_s);
    g.keepTogether = true;
    r.groupHeader()
        .height(altura)
        .text(0, 1, u"Filial"_s, report::reportFont(9, true))
        .field(14, 1, 150, u"FILIAL"_s, QString(), report::Align::Left,
               report::reportFont(9, true));
}

// Call it once the bands are complete and the rows are in their final order, as rows are added
// exactly as they come.
report::Document executa(const report::BandReport &r, const std::vector<report::Row> &linhas)
{
    report::ReportRun run(r);
    for (const report::Row &l : linhas)
        run.addRow(l);
    return run.finish();
}

} // namespace

// The helper above is local to this source; this gives other reports the same header through the
// include file.
double CabecalhoPcp(report::Band &band, double largura, const QString &titulo, const EmissaoPcp &e)
{
    return cabecalhoPcp(band, largura, titulo, e);
}

// Rows may come in the order the list shows on screen: they are brought together by branch at the
// end and keep that order within each one.
report::Document ImprimePostosTrabalho(const db::RowSet &postos, const EmissaoPcp &e)
{
    report::BandReport r(report::PageSetup::a4().margins(10, 10, 10, 10));
    const double largura = r.setup().contentWidthMm();
    r.pageHeader().height(cabecalhoPcp(r.pageHeader(), largura,
                                       u":: PCP - Postos de Trabalho ::"_s, e));
    const report::Font titulo = report::reportFont(8, true);
    const report::Font normal = report::reportFont(8);
    grupoFilial(r, 12);
    // Adds to the header that grupoFilial has already started. The titles at 7 and the rule at
    // 11.5 fit in the 12 mm given there.
    r.groupHeader()
        .text(0, 7, u"Posto de Trabalho"_s, titulo)
        .text(110, 7, u"Estoque Intermediário"_s, titulo)
        .text(largura - 45, 7, u"Equipe (Qtd de Pessoas)"_s, titulo, report::Align::Right, 45)
        .line(0, 11.5, largura, 11.5);
    r.groupFooter().height(3);
    r.detail()
        .height(4.5)
        .field(0, 0.5, 14, u"COD_POSTO"_s, QString(), report::Align::Right, normal)
        .field(17, 0.5, 90, u"DESCRICAO"_s, QString(), report::Align::Left, normal)
        .field(110, 0.5, 35, u"DESC_ESTOQUE"_s, QString(), report::Align::Left, normal)
        .field(largura - 30, 0.5, 30, u"EQUIPE_QTD"_s, kQtd, report::Align::Right, normal);
    totalRegistros(r, largura, u"UM"_s);
    std::vector<report::Row> linhas = linhasRelatorio(postos);
    agrupaPorFilial(linhas);
    return executa(r, linhas);
}

// Landscape leaves 277 mm between the margins, and the column table uses it to the end: the last
// column starts at 260 and is 17 wide. Widening one column means moving those after it.
report::Document ImprimeProdutosPostoTrabalho(const db::RowSet &linhasLista, const EmissaoPcp &e)
{
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape)
                             .margins(10, 10, 10, 10));
    const double largura = r.setup().contentWidthMm();
    r.pageHeader().height(cabecalhoPcp(r.pageHeader(), largura,
                                       u":: PCP - Produto/Material por Posto de Trabalho ::"_s, e));
    const report::Font titulo = report::reportFont(8, true);
    const report::Font normal = report::reportFont(8);
    grupoFilial(r, 12);
    // One entry drives both the title in the group header and the field in the detail, which keeps
    // them aligned. A line break in `titulo` splits it into two lines, and `numero` chooses right
    // alignment and the quantity format.
    struct Coluna {
        const char16_t *titulo;
        const char16_t *campo;
        double x;
        double largura;
        bool numero;
    };
    // Neighbouring columns are 2 mm apart. The description has an empty title because it stands
    // under "Produto" with the code.
    const Coluna colunas[] = {
        {u"Produto", u"COD_PROD", 0, 14, false},
        {u"", u"DESC_PROD", 16, 58, false},
        {u"Unid", u"UNID", 76, 10, false},
        {u"Tipo do Item", u"DESC_TIPO_ITEM", 88, 40, false},
        {u"Posto de Trabalho", u"DESC_POSTO", 130, 42, false},
        {u"Setup (min)", u"SETUP_MIN", 174, 19, true},
        {u"Capac.\nProd./Hr", u"CAPAC_PRODUCAO_HR", 195, 22, true},
        {u"Lote Mínimo", u"LOTE_MIN", 219, 20, true},
        {u"Exige\nApont.", u"DESC_APONTAMENTO", 241, 17, false},
        {u"Estágio\nFinal", u"DESC_ESTAGIO_FINAL", 260, 17, false},
    };
    // A title wider than its column takes two lines, the second on the others' line.
    for (const Coluna &c : colunas) {
        const report::Align alinha = c.numero ? report::Align::Right : report::Align::Left;
        const QString campo = QString::fromUtf16(c.campo);
        const QStringList titulos = QString::fromUtf16(c.titulo).split(u'\n');
        // The last line of a title is at 9 and earlier ones 3.5 higher each: "Capac." goes to 9 -
        // 3.5 = 5.5 and "Prod./Hr" to 9, level with a one-line title such as "Unid".
        for (qsizetype l = 0; l < titulos.size(); ++l)
            r.groupHeader().text(c.x, 9 - 3.5 * double(titulos.size() - 1 - l), titulos.at(l),
                                 titulo, alinha, c.largura);
        // SETUP_MIN is numeric but shows whole minutes, so it is tested before the general
        // quantity format. Text columns get an empty format.
        r.detail().field(c.x, 0.5, c.largura, campo,
                         campo == u"SETUP_MIN"_s ? u"0"_s : c.numero ? kQtd : QString(), alinha,
                         normal);
    }
    // Replaces the height of 12 that grupoFilial set, to make room for the rule at 12.8. It has to
    // come after that call.
    r.groupHeader().height(13.5).line(0, 12.8, largura, 12.8);
    r.groupFooter().height(3);
    r.detail().height(4.5);
    totalRegistros(r, largura, u"UM"_s);
    std::vector<report::Row> linhas = linhasRelatorio(linhasLista);
    // The rows bring the type's code and the detail prints its text, so the text is added here,
    // before the run. A row without TIPO_ITEM passes an empty string.
    for (report::Row &l : linhas)
        l.insert(u"DESC_TIPO_ITEM"_s,
                 catalogue::textoTipoItemMaiusculo(l.value(u"TIPO_ITEM"_s).toString().trimmed()));
    agrupaPorFilial(linhas);
    return executa(r, linhas);
}

db::RowSet ArvoresParaImpressao(db::Database &db, int empresa, bool porCodigo,
                                const QString &texto, bool semelhanca, bool todos)
{
    // Items are a left join, so a tree without items still gives one row, with the item columns
    // null. Product and workstation are inner joins and must exist. Any TIPO other than 'D', null
    // included, reads as COMPOSIÇÃO, and any PROD_FINAL other than 'S' as NÃO.
    QString sql =
        u"SELECT A.COD_DIV, CAST(A.COD_DIV AS VARCHAR(10)) || ' - ' || COALESCE(D.RAZAO_SOCIAL,"
        " '') AS FILIAL, A.COD_ARVORE, A.COD_PROD, P.DESCRICAO AS DESC_PROD, A.COD_POSTO,"
        " T.DESCRICAO AS DESC_POSTO, A.UNID, A.QTD, CASE WHEN A.TIPO = 'D' THEN 'DECOMPOSIÇÃO'"
        " ELSE 'COMPOSIÇÃO' END AS DESC_TIPO, CASE WHEN A.PROD_FINAL = 'S' THEN 'SIM' ELSE"
        " 'NÃO' END AS DESC_PROD_FINAL, I.COD_PROD AS COD_ITEM, PI.DESCRICAO AS DESC_ITEM,"
        " PI.TIPO_ITEM AS TIPO_ITEM, I.UNID AS UNID_ITEM, I.QTD AS QTD_ITEM FROM"
        " PCP_ARVORE_PRODUTOS A JOIN CE_PRODUTOS P ON P.COD_EMP = A.COD_EMP AND P.COD_PROD ="
        " A.COD_PROD JOIN PCP_POSTO_TRAB T ON T.COD_EMP = A.COD_EMP AND T.COD_POSTO ="
        " A.COD_POSTO LEFT JOIN TDIVISAO D ON D.COD_EMP = A.COD_EMP AND D.COD_DIV = A.COD_DIV"
        " LEFT JOIN PCP_ARVORE_PRODUTOS_ITENS I ON I.COD_EMP = A.COD_EMP AND I.COD_ARVORE ="
        " A.COD_ARVORE LEFT JOIN CE_PRODUTOS PI ON PI.COD_EMP = I.COD_EMP AND PI.COD_PROD ="
        " I.COD_PROD WHERE A.COD_EMP = ?"_s;
    // Values must be added in the order of their placeholders: the company first, then at most one
    // search value.
    QVariantList params{empresa};
    if (!todos && !texto.trimmed().isEmpty()) {
        if (porCodigo) {
            bool ok = false;
            // Text that is not a whole number, such as "12a", searches for -1. The condition stays
            // in the query, so a mistyped code does not turn into a list of every tree.
            const int codigo = texto.trimmed().toInt(&ok);
            sql += u" AND A.COD_PROD = ?"_s;
            params << (ok ? codigo : -1);
        } else if (semelhanca) {
            // Both sides are put in upper case, so the search ignores case; the exact comparison
            // below does the same. The text travels as a parameter and never becomes part of the
            // SQL.
            sql += u" AND UPPER(P.DESCRICAO)"_s + db::likeOperator();
            params << db::likeContains(texto.toUpper());
        } else {
            sql += u" AND UPPER(P.DESCRICAO) = ?"_s;
            params << texto.toUpper();
        }
    }
    // The branch comes first because the print groups by it and does not sort these rows again.
    sql += u" ORDER BY A.COD_DIV, A.COD_PROD, I.COD_PROD"_s;
    QSqlQuery q = db.exec(sql, params);
    db::RowSet r = db::RowSet::fromQuery(q, 1);
    // The index is taken before the new column is appended; since that goes at the end, the index
    // stays right. Each row then gets exactly one more value, an empty text where the type is
    // null, so that rows and names keep the same length.
    const qsizetype tipo = r.columnIndex(u"TIPO_ITEM"_s);
    r.columns << u"DESC_TIPO_ITEM"_s;
    for (QVariantList &row : r.rows)
        row << (row.value(tipo).isNull()
                    ? QString()
                    : catalogue::textoTipoItemMaiusculo(row.value(tipo).toString().trimmed()));
    return r;
}

// Expects the rows of ArvoresParaImpressao, with DESC_TIPO_ITEM already filled in. Tree data sits
// in the group header and item data in the detail, so a tree without items prints its header and
// one blank line.
report::Document ImprimeArvoresProdutos(const db::RowSet &linhasArvores, const EmissaoPcp &e)
{
    report::BandReport r(report::PageSetup::a4().margins(10, 10, 10, 10));
    const double largura = r.setup().contentWidthMm();
    r.pageHeader().height(cabecalhoPcp(r.pageHeader(), largura,
                                       u":: PCP - Árvore de Produtos / Formulação ::"_s, e));
    const report::Font titulo = report::reportFont(8, true);
    const report::Font normal = report::reportFont(8);
    grupoFilial(r, 7);
    // A second level inside the branch set just above, so grupoFilial has to run first. Its header
    // carries the item titles at 18, which is why it is 22 high and the detail has no titles of
    // its own.
    report::GroupLevel &arvore = r.addGroup(u"COD_ARVORE"_s);
    arvore.grouping.keepTogether = true;
    arvore.header.height(22)
        .line(0, 0.5, largura, 0.5)
        .text(0, 1.5, u"Produto"_s, titulo)
        .text(120, 1.5, u"Posto de Trabalho"_s, titulo)
        .field(0, 5.5, 14, u"COD_PROD"_s, QString(), report::Align::Right, normal)
        .field(16, 5.5, 100, u"DESC_PROD"_s, QString(), report::Align::Left, normal)
        .field(120, 5.5, largura - 120, u"DESC_POSTO"_s, QString(), report::Align::Left, normal)
        .text(0, 10, u"Unid"_s, titulo)
        .text(14, 10, u"Qtd"_s, titulo, report::Align::Right, 24)
        .text(45, 10, u"Estrutura"_s, titulo)
        .text(80, 10, u"Prod Final"_s, titulo)
        .field(0, 13.5, 12, u"UNID"_s, QString(), report::Align::Left, normal)
        .field(14, 13.5, 24, u"QTD"_s, kQtd, report::Align::Right, normal)
        .field(45, 13.5, 32, u"DESC_TIPO"_s, QString(), report::Align::Left, normal)
        .field(80, 13.5, 20, u"DESC_PROD_FINAL"_s, QString(), report::Align::Left, normal)
        .text(10, 18, u"Item"_s, titulo)
        .text(110, 18, u"Tipo do Item"_s, titulo)
        .text(152, 18, u"Unid"_s, titulo)
        .text(largura - 26, 18, u"Qtd Padrão"_s, titulo, report::Align::Right, 26);
    arvore.footer.height(2);
    // The fields start at the same places as the item titles in the tree's header (10, 110, 152
    // and the right edge less 26); change both together.
    r.detail()
        .height(4.5)
        .field(10, 0.5, 14, u"COD_ITEM"_s, QString(), report::Align::Right, normal)
        .field(26, 0.5, 82, u"DESC_ITEM"_s, QString(), report::Align::Left, normal)
        .field(110, 0.5, 40, u"DESC_TIPO_ITEM"_s, QString(), report::Align::Left, normal)
        .field(152, 0.5, 12, u"UNID_ITEM"_s, QString(), report::Align::Left, normal)
        .field(largura - 26, 0.5, 26, u"QTD_ITEM"_s, kQtd, report::Align::Right, normal);
    // A tree counts once, on its first row.
    totalRegistros(r, largura, u"ARVORE"_s);
    std::vector<report::Row> linhas = linhasRelatorio(linhasArvores);
    QVariant anterior;
    // Compares each row's tree with that of the row before. Codes 5, 5, 8 give 1, 0, 1, and the
    // total prints 2 trees for three rows. `anterior` starts as an invalid QVariant, so the first
    // tree's code differs from it and counts.
    for (report::Row &l : linhas) {
        const QVariant cod = l.value(u"COD_ARVORE"_s);
        l.insert(u"ARVORE"_s, cod == anterior ? 0 : 1);
        anterior = cod;
    }
    return executa(r, linhas);
}

} // namespace tarvo::production
