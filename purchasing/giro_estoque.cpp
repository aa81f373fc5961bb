/*
 * Computes stock turnover per product for a branch and period, and lays the result out as a
 * landscape report. The query reads the filtered products first, then fills their opening balances
 * and movements through a hash of pointers into the same vector, and only then sorts and turns
 * them into rows. Turnover is the quantity that left divided by the opening stock.
 * ImprimeGiroEstoque works from those rows by column name and relies on their order for its group
 * headings, so column names and sorting are shared ground between the query and the print.
 */
#include "purchasing/giro_estoque.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "purchasing/stock_report_params.h"
#include "stock/grouped_report_drawing.h"
#include "stock/routine_params.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

using T = QMetaType::Type;
using report::Align;
namespace d = stock::desenho;

// One product while its figures are gathered. The days are sets, so several entries on one date
// count as one day. `periodo` is the net of all movements in the period, whatever their type, and
// is kept apart from `entrada` and `saida` because those two do not cover other types.
struct LinhaGiro {
    int produto = 0;
    QString exibe, descricao, unid, grupo;
    int classe = 0, setor = 0, fabricante = 0;
    QSet<QDate> diasEntrada, diasSaida;
    double entrada = 0, saida = 0, inicial = 0, periodo = 0;
};

// The products of the filter, in the statement's order.
std::vector<LinhaGiro> produtosGiro(db::Database &db, const PRC_ERP_CONS_GIRO_ESTOQUE_Args &args,
                                    int empresa, int filial)
{
    // The branch comes first because its placeholder is in the join, ahead of the company's in the
    // WHERE. Each condition added below must append its value in the same order as its text.
    QVariantList params{filial, empresa};
    // The branch is tested in the join and not in the WHERE, so a product without a record for
    // that branch is still listed. It drops out only when one of the PF level filters below is in
    // use, since its null columns match no code.
    QString sql = u"SELECT P.COD_PROD, P.COD_PROD_STRING, P.DESCRICAO, P.UNID, P.CLASSE, "
                  "P.COD_SET, P.FABRICANTE, C.DESCRICAO, S.DESCRICAO, F.DESCRICAO "
                  "FROM CE_PRODUTOS P "
                  "LEFT JOIN CE_PRODUTOS_FILIAL PF ON PF.COD_EMP = P.COD_EMP AND "
                  "PF.COD_PROD = P.COD_PROD AND PF.COD_FIL = ? "
                  "LEFT JOIN CE_CLASSES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = P.CLASSE "
                  "LEFT JOIN CE_SETORESTOQUE S ON S.COD_EMP = P.COD_EMP AND S.COD_SET = P.COD_SET "
                  "LEFT JOIN CE_FABRICANTE F ON F.COD_EMP = P.COD_EMP AND "
                  "F.COD_FABRIC = P.FABRICANTE WHERE P.COD_EMP = ?"_s;
    // The three lists add to the same statement and receive the same `params`, so their values
    // have to follow the company's and precede those of the levels.
    sql += FiltroListaCodigos(args.PFABRICANTE, u"P.FABRICANTE"_s, params);
    sql += FiltroListaCodigos(args.PCLASSE, u"P.CLASSE"_s, params);
    sql += FiltroListaCodigos(args.PSETOR_EST, u"P.COD_SET"_s, params);
    const std::pair<int, const char *> niveis[] = {{args.PCOD_DEPTO, "PF.ID_DEPTO"},
                                                   {args.PCOD_SECAO, "PF.ID_SECAO"},
                                                   {args.PCOD_CATEGORIA, "PF.ID_LOCAL"},
                                                   {args.PCOD_SUBCATEGORIA, "PF.ID_SUBCATEGORIA"}};
    for (const auto &nivel : niveis) {
        // A code of 0 or less means the level does not restrict.
        if (const int codigo = nivel.first; codigo > 0) {
            sql += u" AND "_s + QLatin1String(nivel.second) + u" = ?"_s;
            params << codigo;
        }
    }
    // 0 keeps the products marked 'S', 1 keeps those marked otherwise, and 2 adds no condition. A
    // null mark counts as 'S' in both tests.
    const int ativos = OpcaoParametroRelatorio(u"PATIVOS"_s, args.PATIVOS, 0, 2);
    if (ativos == 0)
        sql += u" AND COALESCE(P.INC_ICM, 'S') = 'S'"_s;
    else if (ativos == 1)
        sql += u" AND COALESCE(P.INC_ICM, 'S') <> 'S'"_s;
    const int agrupamento = OpcaoParametroRelatorio(u"PAGRUPAMENTO"_s, args.PAGRUPAMENTO, 0, 3);
    // The code order survives as the last tie-break, because the later sort is stable.
    QSqlQuery q = db.exec(sql + u" ORDER BY P.COD_PROD"_s, params);
    std::vector<LinhaGiro> out;
    while (q.next()) {
        LinhaGiro l;
        l.produto = q.value(0).toInt();
        l.exibe = CodigoExibicao(q.value(1), q.value(0));
        l.descricao = q.value(2).toString().trimmed();
        l.unid = q.value(3).toString().trimmed();
        l.classe = q.value(4).toInt();
        l.setor = q.value(5).toInt();
        l.fabricante = q.value(6).toInt();
        // The three descriptions sit in columns 7, 8 and 9, so grouping 1 reads 7 (class), 2 reads
        // 8 (stock sector) and 3 reads 9 (manufacturer). Without grouping `grupo` stays empty, as
        // it does for a product with no such record. Reordering the SELECT list breaks this
        // arithmetic.
        if (agrupamento > 0)
            l.grupo = q.value(6 + agrupamento).toString().trimmed();
        out.push_back(std::move(l));
    }
    return out;
}

// The branch's movements: one statement for the balances before the period, one for the
// movements inside it.
void movimentosGiro(db::Database &db, int empresa, int filial, const QDate &inicio,
                    const QDate &fim, QHash<int, LinhaGiro *> &porProduto)
{
    const QDateTime de(inicio, QTime(0, 0));
    // The end is exclusive and set at midnight after the last day, so movements at any hour of
    // that day are included. For 1 to 31 March the range runs from 1 March 00:00 up to, but not
    // including, 1 April 00:00.
    const QDateTime ate(fim.addDays(1), QTime(0, 0));
    // The balances before the period, by product key.
    const auto saldos = SaldosAteData(db, empresa, filial, porProduto.keys(), de,
                                      stock::QuantidadesMovimento::Fisica);
    for (auto it = saldos.cbegin(); it != saldos.cend(); ++it)
        if (LinhaGiro *l = porProduto.value(it.key()))
            l->inicial = it.value().fisico;
    QSqlQuery mov = db.exec(u"SELECT COD_PROD, DT_MOVIMENTO, TIPO_MOVTO, QTD_FISICO "
                            "FROM CE_MOVIMENTO_ESTOQUE WHERE COD_EMP = ? AND COD_FIL = ? AND "
                            "DT_MOVIMENTO >= ? AND DT_MOVIMENTO < ?"_s,
                            {empresa, filial, de, ate});
    while (mov.next()) {
        // The statement reads the whole branch, so movements of products outside the filter arrive
        // here too and are passed over.
        LinhaGiro *l = porProduto.value(mov.value(0).toInt());
        if (!l)
            continue;
        const QDate dia = db::toDateTime(mov.value(1)).date();
        const QString tipo = mov.value(2).toString().trimmed();
        const double qtd = mov.value(3).toDouble();
        // Added before the type is looked at, so the closing stock also reflects movements that
        // are neither "E" nor "S". Opening 10 with E +5, S -3 and another type +2 gives entries 5,
        // exits 3 and a closing stock of 14.
        l->periodo += qtd;
        // A movement of zero quantity does not make its date count as a day with entries or exits.
        if (tipo == u"E"_s && qtd != 0) {
            l->entrada += qtd;
            l->diasEntrada.insert(dia);
        } else if (tipo == u"S"_s && qtd != 0) {
            // Exits are stored as negative quantities, so subtracting turns them into a positive
            // total: -3 adds 3. An "S" movement with a positive quantity lowers the total, though
            // its date still counts as a day with exits.
            l->saida -= qtd;
            l->diasSaida.insert(dia);
        }
    }
}

} // namespace

db::RowSet PRC_ERP_CONS_GIRO_ESTOQUE(db::Database &db, const PRC_ERP_CONS_GIRO_ESTOQUE_Args &args)
{
    const int empresa = args.PCOD_EMP;
    const int filial = args.PCOD_DIV;
    const QDate inicio = DataParametroRelatorio(u"PDATA_INI"_s, args.PDATA_INI);
    const QDate fim = DataParametroRelatorio(u"PDATA_FIM"_s, args.PDATA_FIM);
    OpcaoParametroRelatorio(u"PTIPO_DATA"_s, args.PTIPO_DATA, 0, 1);
    const int ordem = OpcaoParametroRelatorio(u"PORDEM"_s, args.PORDEM, 0, 4);
    const bool crescente = OpcaoParametroRelatorio(u"PTIPO_ORDEM"_s, args.PTIPO_ORDEM, 0, 1) == 1;
    std::vector<LinhaGiro> linhas = produtosGiro(db, args, empresa, filial);
    // The hash points into `linhas`, so the vector must neither grow nor be reordered until
    // movimentosGiro has finished. Sorting earlier would leave each pointer on a slot that may
    // hold another product.
    QHash<int, LinhaGiro *> porProduto;
    for (LinhaGiro &l : linhas)
        porProduto.insert(l.produto, &l);
    movimentosGiro(db, empresa, filial, inicio, fim, porProduto);

    // Zero or negative opening stock gives 0, which avoids a division by zero and a negative
    // turnover. Otherwise 10 out of an opening 3 gives 3.333.
    auto giro = [](const LinhaGiro &l) {
        return l.inicial > 0 ? ArredondaValor(l.saida / l.inicial, 3) : 0.0;
    };
    // All measures are brought to double so that one comparison serves each ordering; option 0
    // falls to the default and sorts by turnover.
    auto medida = [&](const LinhaGiro &l) {
        switch (ordem) {
        case 1: return l.entrada;
        case 2: return l.saida;
        case 3: return double(l.diasEntrada.size());
        case 4: return double(l.diasSaida.size());
        default: return giro(l);
        }
    };
    std::stable_sort(linhas.begin(), linhas.end(), [&](const LinhaGiro &a, const LinhaGiro &b) {
        // Groups are always ascending, whatever direction was chosen, because rows of one group
        // must stay together for the printed headings. The direction applies to the measure only,
        // and equal measures go by description, ascending. Without grouping all groups are empty
        // and this test never decides.
        if (a.grupo != b.grupo)
            return a.grupo < b.grupo;
        const double ma = medida(a), mb = medida(b);
        if (ma != mb)
            return crescente ? ma < mb : ma > mb;
        return a.descricao < b.descricao;
    });
    db::RowSet rows;
    // The names must follow the same order as the values in each row below. The print looks its
    // fields up by these names.
    rows.columns = {u"COD_EMP"_s,      u"COD_PROD"_s,     u"COD_PROD_EXIBE"_s, u"DESCRICAO"_s,
                    u"UNID"_s,         u"COD_CLA"_s,      u"COD_SET"_s,        u"COD_FAB"_s,
                    u"QTD_ENT_DIAS"_s, u"QTD_ENT_UNID"_s, u"QTD_SAI_DIAS"_s,   u"QTD_SAI_UNID"_s,
                    u"EST_INI"_s,      u"EST_FIM"_s,      u"GIRO_ESTOQUE"_s,   u"GRUPO"_s};
    // Rounding happens only here, on the finished totals, so opening plus net movement is rounded
    // once and not in parts. The turnover likewise divides the unrounded quantities.
    for (const LinhaGiro &l : linhas)
        rows.rows << QVariantList{empresa,
                                  l.produto,
                                  l.exibe,
                                  l.descricao,
                                  l.unid,
                                  l.classe,
                                  l.setor,
                                  l.fabricante,
                                  int(l.diasEntrada.size()),
                                  ArredondaValor(l.entrada, 3),
                                  int(l.diasSaida.size()),
                                  ArredondaValor(l.saida, 3),
                                  ArredondaValor(l.inicial, 3),
                                  ArredondaValor(l.inicial + l.periodo, 3),
                                  giro(l),
                                  l.grupo};
    return rows;
}

// Gives the first refusal in order, or an empty string when the filter can be used. A period of a
// single day passes, since only an end before the start is refused. A list of "()" means nothing
// was ticked and is refused here, before it can reach the query.
QString RecusaFiltroGiroEstoque(const FiltroGiroEstoque &filtro)
{
    if (filtro.fim < filtro.inicio)
        return u"Data inicial maior que a final!"_s;
    if (filtro.fabricantes.trimmed() == u"()"_s)
        return u"Selecione pelo menos um Fabricante!"_s;
    if (filtro.classes.trimmed() == u"()"_s)
        return u"Selecione pelo menos uma Classe!"_s;
    if (filtro.setores.trimmed() == u"()"_s)
        return u"Selecione pelo menos um Setor de Estoque!"_s;
    return {};
}

db::RowSet ConsultaGiroEstoque(db::Database &db, const FiltroGiroEstoque &f)
{
    // RecusaFiltroGiroEstoque is not called here, so a caller that wants its messages has to ask
    // for them first. The designated initializers have to keep the order in which the fields are
    // declared.
    return PRC_ERP_CONS_GIRO_ESTOQUE(db, {.PCOD_EMP = f.empresa,
                                          .PCOD_DIV = f.filial,
                                          .PDATA_INI = f.inicio,
                                          .PDATA_FIM = f.fim,
                                          .PTIPO_DATA = f.tipoData,
                                          .PFABRICANTE = f.fabricantes,
                                          .PCLASSE = f.classes,
                                          .PSETOR_EST = f.setores,
                                          .PCOD_DEPTO = f.departamento,
                                          .PCOD_SECAO = f.secao,
                                          .PCOD_CATEGORIA = f.categoria,
                                          .PCOD_SUBCATEGORIA = f.subcategoria,
                                          .PATIVOS = f.ativos,
                                          .PAGRUPAMENTO = f.agrupamento,
                                          .PORDEM = f.ordem,
                                          .PTIPO_ORDEM = f.tipoOrdem});
}

report::Document ImprimeGiroEstoque(const db::RowSet &rows, const CabecalhoGiroEstoque &c)
{
    const QString kQtd = u"#,0.000;-#,0.000"_s;
    // Turnover is printed with two decimals although the row carries three, so 3.333 shows as
    // 3.33. Two rows that look equal on paper can therefore still be in a definite order.
    const QString kGiro = u"#,0.00;-#,0.00"_s;
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    const double w = r.setup().contentWidthMm();
    const report::Font f = d::fonte();
    const report::Font fb = d::fonte(true);
    // The height has to hold the filter lines, the column titles and the rule at 34, so another
    // filter line means moving the titles down and raising it.
    report::Band &h = r.pageHeader().height(36);
    d::cabecalhoComum(h, w, u"Giro de Estoque"_s, c.emissao);
    h.text(0, 11, u"Filial: "_s + c.filial, f, Align::Left, 130)
        .text(135, 11,
              u"Período: "_s + c.inicio.toString(u"dd/MM/yyyy"_s) + u" à "_s +
                  c.fim.toString(u"dd/MM/yyyy"_s) + u" ("_s + c.tipoData + u")"_s,
              f, Align::Left, w - 135)
        .text(0, 15, u"Fabricante: "_s + c.fabricantes, f, Align::Left, 130)
        .text(135, 15, u"Classe: "_s + c.classes, f, Align::Left, w - 135)
        .text(0, 19, u"Setor de Estoque: "_s + c.setores, f, Align::Left, 130)
        .text(135, 19,
              u"Ordenação: "_s + c.ordem + u" - "_s + c.tipoOrdem + u"   Situação: "_s +
                  c.situacao + u"   Agrupamento: "_s + c.agrupamento,
              f, Align::Left, w - 135)
        .text(0, 23,
              u"Departamento: "_s + c.departamento + u"   Seção: "_s + c.secao +
                  u"   Categoria/Local: "_s + c.categoria + u"   Sub-Categoria: "_s +
                  c.subcategoria,
              f, Align::Left, w)
        .line(0, 28, w, 28);
    // The figures sit to the right with room for the turnover's title; the description gives way.
    const double cols[] = {92, 110, 135, 153, 178, 203, 228};
    h.text(0, 29.5, u"Produto"_s, fb)
        .text(cols[0], 29.5, u"Unid.Venda"_s, fb)
        .text(cols[1], 29.5, u"Entrada (dias)"_s, fb, Align::Right, 23)
        .text(cols[2], 29.5, u"Qtd.Entrada"_s, fb, Align::Right, 16)
        .text(cols[3], 29.5, u"Saída (dias)"_s, fb, Align::Right, 23)
        .text(cols[4], 29.5, u"Qtd.Saída"_s, fb, Align::Right, 23)
        .text(cols[5], 29.5, u"Est.Inicial"_s, fb, Align::Right, 23)
        .text(cols[6], 29.5, u"Est.Final"_s, fb, Align::Right, 23)
        .text(cols[6] + 24, 29.5, u"Giro de Estoque"_s, fb, Align::Right, w - cols[6] - 24)
        .line(0, 34, w, 34);
    // Grouping is recognised by its caption and not by the option's number, so the caption must
    // agree with the grouping the rows were queried with. A heading appears where GRUPO changes
    // between consecutive rows, which is why the query sorts by group first.
    if (c.agrupamento != u"Produto"_s) {
        r.setGroup(u"GRUPO"_s);
        r.groupHeader().height(5).field(0, 0.5, w, u"GRUPO"_s, QString(), Align::Left, fb);
    }
    r.detail()
        .height(4)
        .field(0, 0.3, 25, u"COD_PROD_EXIBE"_s, QString(), Align::Left, f)
        .field(26, 0.3, cols[0] - 27, u"DESCRICAO"_s, QString(), Align::Left, f)
        .field(cols[0], 0.3, 14, u"UNID"_s, QString(), Align::Left, f)
        .field(cols[1], 0.3, 23, u"QTD_ENT_DIAS"_s, u"0"_s, Align::Right, f)
        .field(cols[2], 0.3, 16, u"QTD_ENT_UNID"_s, kQtd, Align::Right, f)
        .field(cols[3], 0.3, 23, u"QTD_SAI_DIAS"_s, u"0"_s, Align::Right, f)
        .field(cols[4], 0.3, 23, u"QTD_SAI_UNID"_s, kQtd, Align::Right, f)
        .field(cols[5], 0.3, 23, u"EST_INI"_s, kQtd, Align::Right, f)
        .field(cols[6], 0.3, 23, u"EST_FIM"_s, kQtd, Align::Right, f)
        .field(cols[6] + 24, 0.3, w - cols[6] - 24, u"GIRO_ESTOQUE"_s, kGiro, Align::Right, f);
    // The captions contain accented letters in plain char strings, so they are converted with
    // fromUtf8 below; a Latin-1 conversion would garble them.
    const char *legenda[] = {
        " Entrada (dias): Quantidade de dias em que houve entrada de NF",
        " Saída (dias): Quantidade de dias em que houve saída",
        " Qtd.Entrada: Quantidade (em unidade de venda do produto) total que entrou em estoque no "
        "período",
        " Qtd.Saída: Quantidade (em unidade de venda do produto) total que saiu do estoque no "
        "período",
        " Est.Inicial: Estoque na data inicial do período mencionado",
        " Est.Final: Estoque na data final do período mencionado",
        " Giro de Estoque: Qtd.Saída / Estoque Inicial"};
    // The seven lines start at 2.5 and step by 4, so the last starts at 26.5 and ends near 30.5.
    // An eighth would run past the height of 32.
    report::Band &s = r.summary().height(32).line(0, 1, w, 1);
    double y = 2.5;
    for (const char *linha : legenda) {
        s.text(0, y, QString::fromUtf8(linha), f, Align::Left, w);
        y += 4;
    }
    // The run starts once all bands are defined, and the rows go in exactly as the query sorted
    // them; nothing is reordered here.
    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i)
        run.addRow(d::rowOf(rows, i));
    return run.finish();
}

} // namespace tarvo::purchasing
