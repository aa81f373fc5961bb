/*
 * Compares what production orders call for with what the production records tied to them report,
 * and lays the result out for print. PRC_ERP_PCP_OP_X_AP first loads recorded totals and labels
 * into maps keyed by order, product made and input, then walks the order lines and joins them in
 * memory, giving one row a label. The analysis by input runs on those same rows and adds them up.
 * ImprimeOpXAp reads no table: it finds values by column name, so the row set passed must be the
 * one its print type expects. Quantities repeat on each label row of an input, so whoever sums or
 * prints them by input must take that input once.
 */
#include "production/ordem_x_apontamento.h"

#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

#include <QHash>
#include <QSqlQuery>

#include <map>
#include <tuple>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// Totals recorded under one key. For a product made, `qtd` is the net production and `formulas`
// the formulas recorded; for an input, `qtd` is what was consumed and `formulas` stays 0. The zero
// defaults stand for a key with nothing recorded.
struct Registrado {
    double qtd = 0;
    double perda = 0;
    double formulas = 0;
};

struct Etiqueta {
    QString codigo;
    // Already in its printed form, code and name joined by fornecedor(), or empty without a
    // supplier.
    QString fornecedor;
    double qtd = 0;
};

using ChaveInsumo = std::tuple<int, int, int>; // order, product made, input

// The order here is a contract with PRC_ERP_PCP_OP_X_AP, which builds its rows by position: 18
// values of the order line, 5 of the label, 4 at the end. A column added or moved here must be
// added or moved there too, or the values after it land under wrong names.
const QStringList &colunasOpXAp()
{
    static const QStringList c{
        u"COD_OP"_s,           u"COD_PROD_ELAB"_s,       u"PRODUTO_ELAB_OP"_s,
        u"UNID_ELAB_OP"_s,     u"QTD_ELAB_OP"_s,         u"COD_PROD_INSUMO_OP"_s,
        u"PRODUTO_INSUMO_OP"_s, u"UNID_INSUMO_OP"_s,     u"QTD_INSUMO_OP"_s,
        u"COD_FORN"_s,         u"FORNECEDOR_INSUMO_OP"_s, u"QTD_ELAB_AP"_s,
        u"QTD_PERDA_ELAB_AP"_s, u"QTD_INSUMO_AP"_s,      u"QTD_PERDA_INSUMO_AP"_s,
        u"QTD_CONSUMO_IDEAL"_s, u"DIF_ELAB"_s,           u"DIF_INSUMO"_s,
        u"COD_ETIQUETA"_s,     u"LOTE_ETIQUETA"_s,       u"DT_VALIDADE"_s,
        u"QTD_ETIQUETA"_s,     u"FORNECEDOR_INSUMO_ETIQUETA"_s, u"DESCRICAO_OP"_s,
        u"QTD_REAL_ELAB_AP"_s, u"QTD_REAL_INSUMO_AP"_s,  u"QTD_FORMULAS"_s};
    return c;
}

// A null or zero code gives an empty text. A code whose supplier is not registered still shows, as
// "12 - ", since the joins leave the name null.
QString fornecedor(const QVariant &cod, const QVariant &nome)
{
    return cod.isNull() || cod.toInt() == 0 ? QString() : cod.toString() + u" - "_s + nome.toString();
}

// What the orders' records made (input 0) and consumed, by order, product and input.
std::map<ChaveInsumo, Registrado> registradoNasOrdens(db::Database &db, int empresa, int codOp)
{
    std::map<ChaveInsumo, Registrado> r;
    // Without an order number the records of every order are read, and those not tied to an order
    // stay out. The same text goes into both queries below, and `params` must keep the company
    // before the order to match the placeholders.
    const QString filtro = codOp > 0 ? u" AND AP.COD_OP = ?"_s : u" AND AP.COD_OP > 0"_s;
    QVariantList params{empresa};
    if (codOp > 0)
        params << codOp;
    // An order may have several records, so they are added up by product: 40 made in one and 60 in
    // another give 100. Losses are summed apart and are not part of the net quantity.
    QSqlQuery i = db.exec(u"SELECT AP.COD_OP, API.COD_PROD, SUM(API.QTD_PROD_LIQ),"
                          " SUM(API.QTD_PERDA), SUM(API.QTD_FORMULAS) FROM"
                          " PCP_APONTAMENTO_PRODUCAO AP CROSS JOIN PCP_APONTAMENTO_PRODUCAO_ITENS"
                          " API WHERE AP.COD_EMP = ?"_s +
                              filtro +
                              u" AND API.COD_EMP = AP.COD_EMP AND API.COD_APONT = AP.COD_APONT"
                              " GROUP BY AP.COD_OP, API.COD_PROD"_s,
                          params);
    // The product made is stored under input 0, which relies on real inputs having codes above 0:
    // the loop further down writes into the same map and would replace the entry.
    while (i.next())
        r[{i.value(0).toInt(), i.value(1).toInt(), 0}] = {i.value(2).toDouble(),
                                                           i.value(3).toDouble(),
                                                           i.value(4).toDouble()};
    // Consumption is split by COD_APONT_PROD, the product that took the input, so an input shared
    // by two products of an order keeps a total for each.
    QSqlQuery n = db.exec(u"SELECT AP.COD_OP, INS.COD_APONT_PROD, INS.COD_PROD, SUM(INS.QTD),"
                          " SUM(INS.PERDA) FROM PCP_APONTAMENTO_PRODUCAO AP CROSS JOIN"
                          " PCP_APONTAMENTO_PRODUCAO_INSUMOS INS WHERE AP.COD_EMP = ?"_s +
                              filtro +
                              u" AND INS.COD_EMP = AP.COD_EMP AND INS.COD_APONT = AP.COD_APONT"
                              " GROUP BY AP.COD_OP, INS.COD_APONT_PROD, INS.COD_PROD"_s,
                          params);
    while (n.next())
        r[{n.value(0).toInt(), n.value(1).toInt(), n.value(2).toInt()}] = {
            n.value(3).toDouble(), n.value(4).toDouble(), 0};
    return r;
}

// Groups the labels by the same key as the recorded totals, which lets one lookup find all labels
// of an order line. Each list follows the label code, as the query sorts by it last. The left join
// keeps labels that have no registered supplier.
std::map<ChaveInsumo, QList<Etiqueta>> etiquetasDasOrdens(db::Database &db, int empresa, int codOp)
{
    std::map<ChaveInsumo, QList<Etiqueta>> r;
    QString sql = u"SELECT E.COD_OP, E.COD_ELAB, E.COD_ITEM, E.COD_ETIQUETA, E.COD_FORN,"
                  " F.RAZAO_SOCIAL, E.QTD FROM PCP_OP_ITEM_ETIQ E LEFT JOIN TFORNECEDOR F ON"
                  " (F.COD_EMP = E.COD_EMP AND F.COD_FORN = E.COD_FORN) WHERE E.COD_EMP = ?"_s;
    QVariantList params{empresa};
    if (codOp > 0) {
        sql += u" AND E.COD_OP = ?"_s;
        params << codOp;
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY E.COD_OP, E.COD_ELAB, E.COD_ITEM, E.COD_ETIQUETA"_s,
                          params);
    while (q.next())
        r[{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()}] << Etiqueta{
            q.value(3).toString(), fornecedor(q.value(4), q.value(5)), q.value(6).toDouble()};
    return r;
}

// Returns the order lines that decide which rows the comparison has. The left join on the inputs
// keeps a product made that has none, with null input columns. The caller reads the columns by
// position, so a change in the select list must be carried over to its indexes.
QSqlQuery insumosDasOrdens(db::Database &db, const PRC_ERP_PCP_OP_X_AP_Args &a)
{
    QString sql =
        u"SELECT O.COD_OP, O.DESC_OP, E.COD_PROD, PE.DESCRICAO, PE.UNID, E.QTD, I.COD_PROD,"
        " PI.DESCRICAO, I.UNID, I.QTD, I.QTD_PADRAO, I.COD_FORN, F.RAZAO_SOCIAL"
        " FROM PCP_OP O CROSS JOIN PCP_OP_ELAB E"
        " LEFT JOIN PCP_OP_ITEM I ON (I.COD_EMP = E.COD_EMP AND I.COD_OP = E.COD_OP AND"
        " I.COD_ELAB = E.COD_PROD)"
        " LEFT JOIN CE_PRODUTOS PE ON (PE.COD_EMP = E.COD_EMP AND PE.COD_PROD = E.COD_PROD)"
        " LEFT JOIN CE_PRODUTOS PI ON (PI.COD_EMP = I.COD_EMP AND PI.COD_PROD = I.COD_PROD)"
        " LEFT JOIN TFORNECEDOR F ON (F.COD_EMP = I.COD_EMP AND F.COD_FORN = I.COD_FORN)"
        " LEFT JOIN PCP_PLANO_PRODUCAO PP ON (PP.COD_EMP = O.COD_EMP AND PP.COD_PLANO_PROD ="
        " O.COD_PLANO_PROD)"
        " WHERE O.COD_EMP = ? AND E.COD_EMP = O.COD_EMP AND E.COD_OP = O.COD_OP"_s;
    QVariantList params{a.PCOD_EMP};
    if (a.PCOD_OP > 0) {
        sql += u" AND O.COD_OP = ?"_s;
        params << a.PCOD_OP;
    }
    // The filter looks at the supplier of the order's input, not at those of its labels. Products
    // made without inputs drop out here, since their supplier is null.
    if (a.PCOD_FORN > 0) {
        sql += u" AND I.COD_FORN = ?"_s;
        params << a.PCOD_FORN;
    }
    // The dates count only when this switch is 1. An order without a plan then drops out, because
    // its null plan dates meet neither comparison.
    if (a.PPESQ_DT == 1) {
        // The plan in force at some day of the period.
        sql += u" AND PP.DATA_INI < ? AND PP.DATA_FIM >= ?"_s;
        // The end is taken as the midnight after it, so a plan starting at any hour of the last
        // day still counts. For 1 to 31 March the plan must start before 1 April 00:00 and end at
        // or after 1 March 00:00.
        params << QDateTime(a.PDT_FIM.addDays(1), QTime(0, 0)) << QDateTime(a.PDT_INI, QTime(0, 0));
    }
    // Rows of one product made, and within it of one input, come out next to each other, as the
    // print groups by both.
    return db.exec(sql + u" ORDER BY O.COD_OP, E.COD_PROD, I.COD_PROD"_s, params);
}

} // namespace

// Three queries serve the whole list, with none inside the loop. The supplier and period filters
// act on the order lines alone, so the maps may hold entries that are not looked up. The order
// lines lead the join: a product or input recorded without being on the order gets no row of its
// own.
db::RowSet PRC_ERP_PCP_OP_X_AP(db::Database &db, const PRC_ERP_PCP_OP_X_AP_Args &a)
{
    const std::map<ChaveInsumo, Registrado> feito = registradoNasOrdens(db, a.PCOD_EMP, a.PCOD_OP);
    const std::map<ChaveInsumo, QList<Etiqueta>> etiquetas =
        etiquetasDasOrdens(db, a.PCOD_EMP, a.PCOD_OP);
    QSqlQuery q = insumosDasOrdens(db, a);
    db::RowSet r;
    r.columns = colunasOpXAp();
    // A missing key means nothing was recorded and gives zeros, so the differences then equal the
    // full order quantity.
    const auto registrado = [&](int op, int elab, int insumo) {
        const auto it = feito.find({op, elab, insumo});
        return it == feito.end() ? Registrado{} : it->second;
    };
    while (q.next()) {
        const int op = q.value(0).toInt();
        const int elab = q.value(2).toInt();
        const int insumo = q.value(6).toInt();
        const Registrado e = registrado(op, elab, 0);
        const Registrado i = registrado(op, elab, insumo);
        const double qtdElab = q.value(5).toDouble();
        const double qtdInsumo = q.value(9).toDouble();
        // The differences are order minus made and lost: 100 ordered, 90 made and 5 lost leave 5,
        // and a negative value means the records passed the order. The formulas are taken from the
        // product made's entry, as those of the inputs carry none.
        const QVariantList base{op,
                                elab,
                                q.value(3),
                                q.value(4),
                                qtdElab,
                                q.value(6),
                                q.value(7),
                                q.value(8),
                                qtdInsumo,
                                q.value(11),
                                fornecedor(q.value(11), q.value(12)),
                                e.qtd,
                                e.perda,
                                i.qtd,
                                i.perda,
                                q.value(10).toDouble() * e.formulas,
                                qtdElab - (e.qtd + e.perda),
                                qtdInsumo - (i.qtd + i.perda)};
        // Goes after the label columns to match the end of the column list. The two sums are made
        // plus lost and consumed plus lost, the same figures the differences subtract.
        const QVariantList fim{QString::number(op) + u" - "_s + q.value(1).toString(),
                               e.qtd + e.perda, i.qtd + i.perda, e.formulas};
        const auto it = etiquetas.find({op, elab, insumo});
        if (it == etiquetas.end()) {
            // An input without labels still needs its row, so the five label columns are filled
            // with nulls to keep the later ones in place.
            r.rows << base + QVariantList{QVariant(), QVariant(), QVariant(), QVariant(), QVariant()} +
                          fim;
            continue;
        }
        // Three labels give three rows with the same order and recorded quantities; only the label
        // columns differ.
        for (const Etiqueta &t : it->second)
            r.rows << base + QVariantList{t.codigo, QVariant(), QVariant(), t.qtd, t.fornecedor} +
                          fim;
    }
    return r;
}

// Totals each input over the orders that pass the filters. The product filter is applied here, on
// the finished rows, because the call below does not take it.
db::RowSet PRC_ERP_PCP_OP_X_AP_ANAL_INSUMO(db::Database &db,
                                           const PRC_ERP_PCP_OP_X_AP_ANAL_INSUMO_Args &a)
{
    const db::RowSet linhas = PRC_ERP_PCP_OP_X_AP(db, {.PCOD_EMP = a.PCOD_EMP,
                                                       .PCOD_OP = a.PCOD_OP,
                                                       .PPESQ_DT = a.PPESQ_DT,
                                                       .PCOD_FORN = a.PCOD_FORN,
                                                       .PDT_INI = a.PDT_INI,
                                                       .PDT_FIM = a.PDT_FIM});
    struct Soma {
        QString descricao;
        QString unid;
        double op = 0, ideal = 0, ap = 0, perda = 0, dif = 0;
    };
    std::map<int, Soma> porInsumo;
    QSet<QString> vistos; // one label row each input of an order counts once
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const int insumo = linhas.value(i, u"COD_PROD_INSUMO_OP"_s).toInt();
        // A product made without inputs has a null input code, which reads as 0 and is left out.
        if (insumo <= 0 || (a.PCOD_PROD > 0 && insumo != a.PCOD_PROD))
            continue;
        // An input with 50 on the order and two labels comes as two rows, and this key makes it
        // add 50, not 100. The slashes keep the numbers apart: without them order 1 with product
        // 23 and order 12 with product 3 would begin alike.
        const QString chave = linhas.value(i, u"COD_OP"_s).toString() + u'/' +
                              linhas.value(i, u"COD_PROD_ELAB"_s).toString() + u'/' +
                              QString::number(insumo);
        if (vistos.contains(chave))
            continue;
        vistos.insert(chave);
        Soma &s = porInsumo[insumo];
        s.descricao = linhas.value(i, u"PRODUTO_INSUMO_OP"_s).toString();
        s.unid = linhas.value(i, u"UNID_INSUMO_OP"_s).toString();
        s.op += linhas.value(i, u"QTD_INSUMO_OP"_s).toDouble();
        s.ideal += linhas.value(i, u"QTD_CONSUMO_IDEAL"_s).toDouble();
        s.ap += linhas.value(i, u"QTD_INSUMO_AP"_s).toDouble();
        s.perda += linhas.value(i, u"QTD_PERDA_INSUMO_AP"_s).toDouble();
        // Signed differences are added, so 5 short in one order and 5 over in another cancel to 0.
        s.dif += linhas.value(i, u"DIF_INSUMO"_s).toDouble();
    }
    db::RowSet r;
    r.columns = {u"COD_PROD"_s,      u"DESCRICAO"_s,           u"UNID"_s,
                 u"QTD_INSUMO_OP"_s, u"QTD_CONSUMO_IDEAL"_s,   u"QTD_INSUMO_AP"_s,
                 u"QTD_PERDA_INSUMO_AP"_s, u"DIF_INSUMO"_s};
    // The map yields the inputs by ascending code. The values must follow the column names set
    // just above.
    for (const auto &[cod, s] : porInsumo)
        r.rows << QVariantList{cod, s.descricao, s.unid, s.op, s.ideal, s.ap, s.perda, s.dif};
    return r;
}

// Lists the numbers in ascending order, as "101, 102". An order without records gives an empty
// text, and the print leaves out the line of an empty filter.
QString ApontamentosDaOrdem(db::Database &db, int empresa, int codOp)
{
    QSqlQuery q = db.exec(u"SELECT COD_APONT FROM PCP_APONTAMENTO_PRODUCAO WHERE COD_EMP = ? AND"
                          " COD_OP = ? ORDER BY COD_APONT"_s,
                          {empresa, codOp});
    QStringList l;
    while (q.next())
        l << q.value(0).toString();
    return l.join(u", "_s);
}

namespace {

const QString kQtdOp = u"#,##0.000"_s;

// One column of a print, with position and width in millimetres. A null `titulo` prints the value
// alone, and `numero` aligns it right and formats it with three decimals.
struct ColunaOp {
    const char16_t *titulo;
    const char16_t *campo;
    double x;
    double largura;
    bool numero;
};

// Places titles in one band and values in another, which may be the same one. In the same band at
// height 1, a title sits at 1 and its value at 5, while a value without title takes the height
// itself. In different bands `yTitulo` moves only the titles and the values stay at 0.5.
void colunas(report::Band &titulos, double yTitulo, report::Band &valores,
             std::initializer_list<ColunaOp> lista, const report::Font &negrito,
             const report::Font &normal)
{
    for (const ColunaOp &c : lista) {
        const report::Align a = c.numero ? report::Align::Right : report::Align::Left;
        if (c.titulo)
            titulos.text(c.x, yTitulo, QString::fromUtf16(c.titulo), negrito, a, c.largura);
        // Fields under their titles in the same band, else at the top of their own.
        const double yCampo = &titulos == &valores ? yTitulo + (c.titulo ? 4 : 0) : 0.5;
        valores.field(c.x, yCampo, c.largura,
                      QString::fromUtf16(c.campo), c.numero ? kQtdOp : QString(), a, normal);
    }
}

// The rows as report rows, with the keys of the product made and of the input; the synthetic
// print takes each input once, whatever its labels.
std::vector<report::Row> linhasOpXAp(const db::RowSet &linhas, bool umaPorInsumo)
{
    // With `umaPorInsumo` the first row of each input is kept and the rest skipped. That loses
    // nothing but label data, as the other columns repeat.
    std::vector<report::Row> saida;
    QSet<QString> vistos;
    for (const QVariantList &l : linhas.rows) {
        report::Row row;
        for (qsizetype c = 0; c < linhas.columns.size(); ++c)
            row.insert(linhas.columns[c], l.value(c));
        const QString elab = row.value(u"COD_OP"_s).toString() + u'/' +
                             row.value(u"COD_PROD_ELAB"_s).toString();
        const QString insumo = elab + u'/' + row.value(u"COD_PROD_INSUMO_OP"_s).toString();
        if (umaPorInsumo && vistos.contains(insumo))
            continue;
        vistos.insert(insumo);
        // The order number is part of both keys, so the same product in two orders gets two
        // groups. The input's key also holds the product made, so an input that ends one product
        // and opens the next still starts a new group.
        row.insert(u"GRUPO_ELAB"_s, elab);
        row.insert(u"GRUPO_INSUMO"_s, insumo);
        saida.push_back(std::move(row));
    }
    return saida;
}

} // namespace

// Analytic by inputs expects the rows of PRC_ERP_PCP_OP_X_AP_ANAL_INSUMO, the other two types
// those of PRC_ERP_PCP_OP_X_AP. The bands are laid out first and the rows fed in afterwards.
report::Document ImprimeOpXAp(const db::RowSet &linhas, TipoOpXAp tipo, const CabecalhoOpXAp &c,
                              const EmissaoPcp &e)
{
    const bool sintetico = tipo == TipoOpXAp::Sintetico;
    const QString titulo = sintetico ? u":: PCP - Ordem de Produção X Apontamentos ::"_s
                           : tipo == TipoOpXAp::Analitico
                               ? u":: PCP - Ordem de Produção X Apontamentos - Analítico ::"_s
                               : u":: PCP - Ordem de Produção X Apontamentos - Analítico -"
                                 " Insumos::"_s;
    // The page bounds the column positions below: portrait leaves 190 mm between the margins and
    // the synthetic columns end at 190, landscape leaves 277 mm and its widest layout ends at 270.
    report::BandReport r(sintetico ? report::PageSetup::a4().margins(10, 10, 10, 10)
                                   : report::PageSetup::a4(report::Orientation::Landscape)
                                         .margins(10, 10, 10, 10));
    const double largura = r.setup().contentWidthMm();
    const report::Font negrito = report::reportFont(7, true);
    const report::Font normal = report::reportFont(7);
    double y = CabecalhoPcp(r.pageHeader(), largura, titulo, e);
    // A filter not given leaves its line out and the header shorter.
    const std::pair<QString, QString> filtros[] = {
        {sintetico ? u"Apontamentos      : "_s : u" Apontamentos : "_s, c.apontamentos},
        {u"Ordem de Produção : "_s, c.ordem},
        {u"Fornecedor        : "_s, c.fornecedor},
        {u"Período do plano : "_s, c.periodo},
        {u"Produto           : "_s, c.produto}};
    // Each filter given takes 4.5 mm and moves `y` down, so two of them add 9 mm. The header
    // height is set after the loop because it depends on how many were printed.
    for (const auto &[rotulo, valor] : filtros)
        if (!valor.isEmpty()) {
            r.pageHeader().text(0, y, rotulo + valor, report::reportFont(8, true));
            y += 4.5;
        }
    r.pageHeader().height(y + 1);
    // This print has one plain line an input and no groups, so it is finished and returned here.
    // Its column titles go in the page header, which is made taller by 6 mm to hold them below the
    // filters.
    if (tipo == TipoOpXAp::AnaliticoInsumos) {
        report::Band &cab = r.pageHeader();
        cab.height(y + 6);
        colunas(cab, y, r.detail().height(4.5),
                {{u"Código", u"COD_PROD", 0, 14, true},
                 {u"Descrição", u"DESCRICAO", 16, 90, false},
                 {u"Unid", u"UNID", 108, 12, false},
                 {u"Qtd OP", u"QTD_INSUMO_OP", 122, 28, true},
                 {u"Qtd Ideal", u"QTD_CONSUMO_IDEAL", 152, 28, true},
                 {u"Qtd AP", u"QTD_INSUMO_AP", 182, 28, true},
                 {u"Qtd Perda", u"QTD_PERDA_INSUMO_AP", 212, 28, true},
                 {u"Diferença", u"DIF_INSUMO", 242, 28, true}},
                negrito, normal);
        r.summary().height(7).line(0, 0.5, largura, 0.5).text(16, 1.5, u"TOTAIS INSUMOS :"_s,
                                                             negrito);
        // The positions repeat those of the columns above, so a column moved there must be moved
        // here. Plain sums are right because each input is a single row in this set.
        for (auto [campo, x] : {std::pair{u"QTD_INSUMO_OP"_s, 122.0},
                                std::pair{u"QTD_CONSUMO_IDEAL"_s, 152.0},
                                std::pair{u"QTD_INSUMO_AP"_s, 182.0},
                                std::pair{u"QTD_PERDA_INSUMO_AP"_s, 212.0},
                                std::pair{u"DIF_INSUMO"_s, 242.0}})
            r.summary().sum(x, 1.5, 28, campo, kQtdOp, negrito, report::TextSource::ReportSum);
        report::ReportRun run(r);
        for (const QVariantList &l : linhas.rows) {
            report::Row row;
            for (qsizetype k = 0; k < linhas.columns.size(); ++k)
                row.insert(linhas.columns[k], l.value(k));
            run.addRow(row);
        }
        return run.finish();
    }
    report::Grouping &g = r.setGroup(u"GRUPO_ELAB"_s);
    // A product made may have more inputs and labels than fit on a page, so its group is allowed
    // to split.
    g.keepTogether = false;
    report::Band &elab = r.groupHeader();
    // The 14 mm hold three lines: titles at 1, the product's values at 5 and the inputs' titles at
    // 10.
    elab.height(14).line(0, 0.5, largura, 0.5);
    if (sintetico) {
        colunas(elab, 1, elab,
                {{u"Produto Elaborado", u"PRODUTO_ELAB_OP", 0, 70, false},
                 {u"Unid", u"UNID_ELAB_OP", 72, 10, false},
                 {u"Qtd OP", u"QTD_ELAB_OP", 84, 24, true},
                 {u"Qtd AP + Perda", u"QTD_REAL_ELAB_AP", 110, 24, true},
                 {u"Diferença", u"DIF_ELAB", 136, 24, true},
                 {u"Qtd Fórmulas AP", u"QTD_FORMULAS", 162, 28, true}},
                negrito, normal);
        elab.text(0, 10, u"Insumos"_s, negrito);
        // The null titles are deliberate: order quantity, recorded quantity and difference stand
        // at 84, 110 and 136, under the product's own titles. Only the ideal quantity needs a
        // title, which goes in the group header while the values go in the detail.
        colunas(elab, 10, r.detail().height(4.5),
                {{nullptr, u"PRODUTO_INSUMO_OP", 4, 68, false},
                 {nullptr, u"UNID_INSUMO_OP", 72, 10, false},
                 {nullptr, u"QTD_INSUMO_OP", 84, 24, true},
                 {nullptr, u"QTD_REAL_INSUMO_AP", 110, 24, true},
                 {nullptr, u"DIF_INSUMO", 136, 24, true},
                 {u"Qtd Ideal", u"QTD_CONSUMO_IDEAL", 162, 28, true}},
                negrito, normal);
    } else {
        colunas(elab, 1, elab,
                {{u"Produto Elaborado", u"PRODUTO_ELAB_OP", 0, 90, false},
                 {u"Unid", u"UNID_ELAB_OP", 92, 12, false},
                 {u"Qtd OP", u"QTD_ELAB_OP", 106, 28, true},
                 {u"Qtd AP", u"QTD_ELAB_AP", 136, 28, true},
                 {u"Qtd Perda", u"QTD_PERDA_ELAB_AP", 166, 28, true},
                 {u"Diferença", u"DIF_ELAB", 196, 28, true},
                 {u"Qtd Fórmulas AP", u"QTD_FORMULAS", 226, 30, true}},
                negrito, normal);
        // A second level inside the product's group: the header shows the input once and the
        // detail below it has one line a label. That is why the analytic print can keep repeated
        // rows without repeating the input's quantities.
        report::GroupLevel &ins = r.addGroup(u"GRUPO_INSUMO"_s);
        ins.header.height(10);
        colunas(ins.header, 0.5, ins.header,
                {{nullptr, u"PRODUTO_INSUMO_OP", 4, 86, false},
                 {nullptr, u"UNID_INSUMO_OP", 92, 12, false},
                 {nullptr, u"QTD_INSUMO_OP", 106, 28, true},
                 {nullptr, u"QTD_INSUMO_AP", 136, 28, true},
                 {nullptr, u"QTD_PERDA_INSUMO_AP", 166, 28, true},
                 {nullptr, u"DIF_INSUMO", 196, 28, true},
                 {nullptr, u"QTD_CONSUMO_IDEAL", 226, 30, true}},
                negrito, normal);
        // These titles belong to the label lines and sit below the input's values, which are at
        // 0.5. Their positions must match the detail columns that follow.
        for (auto [t, x] : {std::pair{u"Etiquetas"_s, 8.0}, std::pair{u"Fornecedor"_s, 80.0},
                            std::pair{u"Validade"_s, 196.0}, std::pair{u"Lote"_s, 226.0}})
            ins.header.text(x, 5.5, t, negrito);
        // With no titles in the list nothing is written to the header. It is passed as a band
        // other than the detail, which puts the values at 0.5.
        colunas(ins.header, 0, r.detail().height(4.5),
                {{nullptr, u"COD_ETIQUETA", 8, 70, false},
                 {nullptr, u"FORNECEDOR_INSUMO_ETIQUETA", 80, 80, false},
                 {nullptr, u"QTD_ETIQUETA", 162, 30, true},
                 {nullptr, u"DT_VALIDADE", 196, 28, false},
                 {nullptr, u"LOTE_ETIQUETA", 226, 30, false}},
                negrito, normal);
    }
    report::ReportRun run(r);
    // Only the synthetic print drops the repeated rows; its detail is one line an input, so each
    // further label would print the same quantities again.
    for (const report::Row &row : linhasOpXAp(linhas, sintetico))
        run.addRow(row);
    return run.finish();
}

} // namespace tarvo::production
