/*
 * Works out which products a customer bought, on which days and at what average price, and draws
 * two reports from the results. Purchases come through one reader of order items, sorted by date,
 * and are grouped in memory. One result sets the base year's products against the first purchase
 * days of a period, another lists all purchase days of that period, and a third keeps each
 * product's latest purchase day in the year. The drawings receive finished row sets; the product
 * and date sets must come from the same customer and period for their numbering to agree.
 */
#include "reports/customer_positivation.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "reports/report_forms.h"
#include "reports/report_sheet.h"

#include <QSqlQuery>

#include <map>
#include <set>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// One order item. The product code is kept both as a number and as trimmed text, because some
// results group by the one and some by the other.
struct ItemCompra {
    QDate dia;
    int produto = 0;
    QString codigo;
    QString descricao;
    QString classe;
    double qtd = 0;
    double qtdSol = 0;
    double total = 0;
};

// The counted items of the customer's orders of the period, by date. The customer index
// finds the orders; each one's items by key.
std::vector<ItemCompra> itensCliente(db::Database &db, int emp, int cli, const QDate &ini,
                                     const QDate &fim)
{
    const LimitesPeriodo periodo = Limites(ini, fim);
    // The engine's own integer form of the item's code serves both the join with CE_PRODUTOS and
    // the produto field.
    const QString codigo = db.dialect().integerCode(u"I.COD_PROD"_s);
    // WHERE ties the items to the orders by company and order code, so the CROSS JOIN acts as an
    // inner join. COALESCE keeps rows whose SITUACAO, AUTORIZACAO or CANCELADO is null. The LEFT
    // JOINs keep items whose product or class has no record, with empty descriptions. Callers
    // depend on the date order.
    QSqlQuery q = db.exec(
        u"SELECT PD.DATA, "_s + codigo +
            u", I.COD_PROD, P.DESCRICAO, CL.DESCRICAO, I.QTD, I.QTD_SOLIC, I.VR_TOTAL"
            " FROM PV_PEDIDO PD CROSS JOIN PV_PED_ITEM I"
            " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = "_s +
            codigo +
            u" LEFT JOIN CE_CLASSES CL ON CL.COD_EMP = P.COD_EMP AND CL.COD_CLASSES = P.CLASSE"
            " WHERE PD.COD_EMP = ? AND PD.COD_CLI = ? AND PD.DATA >= ? AND PD.DATA < ?"
            " AND COALESCE(PD.SITUACAO, '') <> 'C'"
            " AND COALESCE(PD.AUTORIZACAO, '') <> 'SEMGERVDA'"
            " AND I.COD_EMP = PD.COD_EMP AND I.COD_PED = PD.COD_PED"
            " AND COALESCE(I.CANCELADO, 'N') = 'N'"
            " ORDER BY PD.DATA, PD.COD_PED, I.ITEM"_s,
        {emp, cli, periodo.inicio, periodo.fimAberto});
    std::vector<ItemCompra> out;
    // The positions follow the SELECT, and the braces follow the field order of ItemCompra; a
    // change in one needs the other two changed. The time is dropped, so orders of the same day
    // make one purchase day.
    while (q.next())
        out.push_back({q.value(0).toDateTime().date(), q.value(1).toInt(),
                       q.value(2).toString().trimmed(), q.value(3).toString(),
                       q.value(4).toString(), q.value(5).toDouble(), q.value(6).toDouble(),
                       q.value(7).toDouble()});
    return out;
}

std::vector<ItemCompra> itensAnoBase(db::Database &db, int emp, int cli, int ano)
{
    return itensCliente(db, emp, cli, QDate(ano, 1, 1), QDate(ano, 12, 31));
}

// The purchase days of the items, ascending.
std::vector<QDate> compras(const std::vector<ItemCompra> &itens)
{
    // The set both sorts and removes repeats: three items bought on two days give two entries.
    std::set<QDate> dias;
    for (const ItemCompra &i : itens)
        dias.insert(i.dia);
    return {dias.begin(), dias.end()};
}

// Average price to two decimals: 10.00 over 3 gives 3.33. A zero quantity gives 0 instead of a
// division by zero.
double unitario(double total, double qtd)
{
    return qtd == 0 ? 0.0 : ArredondaValor(total / qtd, 2);
}

// Number of purchase groups in the result and on the page. The drawing places them 32 apart from
// 95, so the sixth starts at 255 and ends at 285, inside the rule that ends at 287; a seventh
// would not fit.
constexpr int kCompras = 6;

} // namespace

// The rows come from the base year and the amounts from the period. A product of the year not
// bought in the period has zeros and status "N"; one bought in the period but not in the year has
// no row.
db::RowSet SP_ERP_CONSPOSITIV_CLIENTEPRODUTO(db::Database &db,
                                             const SP_ERP_CONSPOSITIV_CLIENTEPRODUTO_Args &a)
{
    // The map gives one row per product, in ascending code; emplace keeps the first description
    // met.
    std::map<int, QString> produtos;
    for (const ItemCompra &i : itensAnoBase(db, a.PCOD_EMP, a.PCOD_CLI, a.PANO_BASE))
        produtos.emplace(i.produto, i.descricao);
    const std::vector<ItemCompra> itens =
        itensCliente(db, a.PCOD_EMP, a.PCOD_CLI, a.PDAT_INI, a.PDAT_FIM);
    std::vector<QDate> dias = compras(itens);
    // The days are ascending, so the cut keeps the six earliest.
    if (dias.size() > kCompras)
        dias.resize(kCompras);
    db::RowSet out;
    out.columns = {u"COD_PROD"_s, u"DESCRICAO"_s};
    // These names must follow the order in which the values are added to each row below: 2 fixed
    // columns and 6 groups of 6, 38 in all.
    for (int k = 1; k <= kCompras; ++k)
        for (const QString &c : {u"QTD_FAT"_s, u"QTD_SOL"_s, u"VLR_UNIT"_s, u"VLR_TOT"_s,
                                 u"STATUS"_s, u"HEADER"_s})
            out.columns << u"DADOS%1_"_s.arg(k) + c;
    for (const auto &[produto, descricao] : produtos) {
        QVariantList linha{produto, descricao};
        // Runs over all six groups even with fewer purchase days, so that each row has a value for
        // every column. A group without a day gets zeros, "N" and a null header.
        for (std::size_t k = 0; k < kCompras; ++k) {
            double qtd = 0, sol = 0, total = 0;
            bool comprou = false;
            // Several items of the product on one day are added up: 2 for 10.00 and 3 for 14.00
            // give 5, 24.00 and a unit price of 4.80. The size test comes before dias[k], which
            // may not exist.
            for (const ItemCompra &i : itens)
                if (k < dias.size() && i.dia == dias[k] && i.produto == produto) {
                    comprou = true;
                    qtd += i.qtd;
                    sol += i.qtdSol;
                    total += i.total;
                }
            linha << qtd << sol << unitario(total, qtd) << ArredondaValor(total, 2)
                  << (comprou ? u"S"_s : u"N"_s)
                  << (k < dias.size() ? QVariant(dias[k]) : QVariant());
        }
        out.rows << linha;
    }
    return out;
}

// Counts the distinct product codes of each purchase day, so a product on two orders of one day
// counts once. The days are not cut at six; the first six carry the same numbers as the DADOS
// groups, since both go by ascending day.
db::RowSet SP_ERP_CONSDATASPOSITIV_CLIENTEPRODUTO(
    db::Database &db, const SP_ERP_CONSPOSITIV_CLIENTEPRODUTO_Args &a)
{
    std::map<QDate, std::set<QString>> porDia;
    for (const ItemCompra &i : itensCliente(db, a.PCOD_EMP, a.PCOD_CLI, a.PDAT_INI, a.PDAT_FIM))
        porDia[i.dia].insert(i.codigo);
    db::RowSet out;
    out.columns = {u"NUM_DADOS"_s, u"DATA_DADOS"_s, u"QTDE_DADOS"_s};
    int n = 0;
    for (const auto &[dia, produtos] : porDia)
        out.rows << QVariantList{++n, dia, int(produtos.size())};
    return out;
}

// Keeps, for each product, the sums of its latest purchase day in the base year, not of the whole
// year.
db::RowSet SP_ERP_POSITIVACAO_CLIENTE_COLUNADO(db::Database &db, int PCOD_CLI, int PANO_BASE,
                                               int PCOD_EMP)
{
    struct Ultima {
        ItemCompra item;
        double qtd = 0;
        double total = 0;
    };
    std::map<QString, Ultima> ultimas;
    for (const ItemCompra &i : itensAnoBase(db, PCOD_EMP, PCOD_CLI, PANO_BASE)) {
        Ultima &u = ultimas[i.codigo];
        // Items arrive by ascending date, so a different day is a later one and restarts the sums.
        // A new entry has a null date and takes the same path. 5 bought on 10/02, then 2 and 1 on
        // 15/04, end as 3 on 15/04.
        if (u.item.dia != i.dia)
            u = Ultima{i, 0, 0};
        u.qtd += i.qtd;
        u.total += i.total;
    }
    // Points into the map, which must stay alive and keep its entries until the rows are built.
    std::vector<const Ultima *> ordem;
    for (const auto &[codigo, u] : ultimas)
        ordem.push_back(&u);
    // Brings the products of a class together, as the drawing's class headings need. Equal class
    // and description keep the map's code order because the sort is stable.
    std::stable_sort(ordem.begin(), ordem.end(), [](const Ultima *x, const Ultima *y) {
        return std::pair(x->item.classe, x->item.descricao) <
               std::pair(y->item.classe, y->item.descricao);
    });
    db::RowSet out;
    out.columns = {u"COD_PROD"_s, u"DESCRICAO"_s, u"CLASSE"_s,
                   u"QTD"_s,      u"VR_UNIT"_s,   u"DATA"_s};
    // The unit price is taken from the unrounded quantity, not from the one rounded to three
    // decimals beside it.
    for (const Ultima *u : ordem)
        out.rows << QVariantList{u->item.codigo, u->item.descricao, u->item.classe,
                                 ArredondaValor(u->qtd, 3), unitario(u->total, u->qtd),
                                 u->item.dia};
    return out;
}

// The LEFT JOINs keep the customer even when segment, city, seller or condition has no record. The
// page header reads these columns by their aliases.
db::RowSet ConsultaClientePositivacao(db::Database &db, int pCodCli, int pCodEmp)
{
    QSqlQuery q = db.exec(
        u"SELECT C.COD_CLI, C.NOME_FANTASIA, C.RAZAO_SOCIAL, C.TELEFONES, C.FAX, C.ENDERECO,"
        " C.NUMERO, C.BAIRRO, CI.DESCRICAO AS CIDADE, A.DESCRICAO AS SEGMENTO,"
        " V.NOME AS VENDEDOR, G.DESCRICAO AS CPG"
        " FROM TCLIENTES C"
        " LEFT JOIN TATIVIDADES A ON A.COD_EMP = C.COD_EMP AND A.COD_ATIV = C.ATIVIDADE"
        " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = C.COD_EMP AND V.COD_VEND = C.VENDEDOR"
        " LEFT JOIN TCPG G ON G.COD_EMP = C.COD_EMP AND G.COD_PAGTO = C.CPG"
        " WHERE C.COD_EMP = ? AND C.COD_CLI = ?"_s,
        {pCodEmp, pCodCli});
    return db::RowSet::fromQuery(q);
}

namespace {

QString qtdPositiv(const QVariant &v)
{
    return formatFloat(u"#,###0.0000"_s, v.toDouble());
}

QString valorPositiv(const QVariant &v)
{
    return formatFloat(u"#,##0.00"_s, v.toDouble());
}

// The title, the period and the customer's sheet; `largura` is the page's text width.
void cabecalhoPositivacao(FolhaRelatorio &f, const db::RowSet &cli,
                          const CabecalhoPositivacao &cab, double largura)
{
    // The customer's fields are all read from the first row, by column name.
    const auto c = [&](const char *col) { return cli.value(0, QString::fromLatin1(col)).toString(); };
    f.canvas.newPage();
    f.y = 10;
    f.negrito(10, u"Positivação Cliente X Produtos"_s);
    f.y += 5;
    f.texto(10, u"Período: "_s + cab.dtInicial + u" até "_s + cab.dtFinal);
    if (!cab.anoBase.isEmpty())
        f.texto(90, u"Ano Base: "_s + cab.anoBase);
    f.y += 6;
    f.canvas.line(10, f.y - 1, 10 + largura, f.y - 1);
    f.negrito(10, c("COD_CLI") + u" - "_s + c("NOME_FANTASIA"));
    f.texto(100, c("RAZAO_SOCIAL"));
    f.y += 4;
    f.texto(10, u"Endereço: "_s + c("ENDERECO") + u", "_s + c("NUMERO") + u" - "_s + c("BAIRRO") +
                    u" - "_s + c("CIDADE"));
    f.y += 4;
    f.texto(10, u"Fones: "_s + c("TELEFONES") + u"   Fax: "_s + c("FAX"));
    f.texto(100, u"Segmento: "_s + c("SEGMENTO"));
    f.y += 4;
    f.texto(10, u"Vendedor: "_s + c("VENDEDOR"));
    f.texto(100, u"Cond. Pagto: "_s + c("CPG"));
    f.y += 4;
    f.canvas.line(10, f.y, 10 + largura, f.y);
    f.y += 2;
}

// Each group has its date above two captions, so the cursor goes down 4 and back up for the next
// group to start level. The dates come from the first product's row, as every row repeats them.
// After the page header the cursor ends at 47.
void titulosPadrao(FolhaRelatorio &f, const db::RowSet &produtos)
{
    f.texto(10, u"Cód.Prod."_s);
    f.texto(25, u"Produto"_s);
    for (int k = 1; k <= kCompras; ++k) {
        const double x = 95 + (k - 1) * 32;
        f.texto(x, DiaRelatorio(produtos.value(0, u"DADOS%1_HEADER"_s.arg(k))));
        f.y += 4;
        f.direita(x + 14, 14, u"Qtd %1"_s.arg(k));
        f.direita(x + 30, 15, u"Vr.Unit. %1"_s.arg(k));
        f.y -= 4;
    }
    f.y += 8;
}

} // namespace

report::Document DesenhaPositivacaoPadrao(const db::RowSet &cliente, const db::RowSet &produtos,
                                          const db::RowSet &datas,
                                          const CabecalhoPositivacao &cab)
{
    FolhaRelatorio f(report::Orientation::Landscape, 7);
    cabecalhoPositivacao(f, cliente, cab, 277);
    titulosPadrao(f, produtos);
    for (qsizetype i = 0; i < produtos.size(); ++i) {
        // With rows from 47 in steps of 4, the last one allowed is at 191, which makes 37 products
        // a page. A new page needs the titles again as well as the header.
        if (f.y > 192) {
            cabecalhoPositivacao(f, cliente, cab, 277);
            titulosPadrao(f, produtos);
        }
        f.texto(10, produtos.value(i, u"COD_PROD"_s).toString());
        f.texto(25, produtos.value(i, u"DESCRICAO"_s).toString().left(38));
        for (int k = 1; k <= kCompras; ++k) {
            const double x = 95 + (k - 1) * 32;
            const QString p = u"DADOS%1_"_s.arg(k);
            f.direita(x + 14, 14, qtdPositiv(produtos.value(i, p + u"QTD_FAT"_s)));
            f.direita(x + 30, 15, valorPositiv(produtos.value(i, p + u"VLR_UNIT"_s)));
        }
        f.y += 4;
    }
    f.y += 4;
    // Past 170 the list of purchase days moves to a new page, so its heading is not left at the
    // foot with few lines under it. The product titles are not drawn there.
    if (f.y > 170)
        cabecalhoPositivacao(f, cliente, cab, 277);
    f.negrito(10, u"Compras do Período"_s);
    f.y += 4;
    f.texto(10, u"Num.Ref."_s);
    f.texto(30, u"Data"_s);
    f.direita(80, 20, u"Freq. Prod."_s);
    f.y += 4;
    for (qsizetype i = 0; i < datas.size(); ++i) {
        if (f.y > 192)
            cabecalhoPositivacao(f, cliente, cab, 277);
        f.texto(10, datas.value(i, u"NUM_DADOS"_s).toString());
        f.texto(30, DiaRelatorio(datas.value(i, u"DATA_DADOS"_s)));
        f.direita(80, 20, datas.value(i, u"QTDE_DADOS"_s).toString());
        f.y += 4;
    }
    report::Document doc = f.canvas.takeDocument();
    // Numbering runs over the finished document, once all its pages exist.
    NumeraPaginas(doc, 287, 10, f.fonte);
    return doc;
}

// Fills two items per line, left then right, under a heading for each class. The items must arrive
// grouped by class, since a heading is drawn whenever the class differs from the previous row's.
report::Document DesenhaPositivacaoColunado(const db::RowSet &cliente, const db::RowSet &itens,
                                            const CabecalhoPositivacao &cab)
{
    FolhaRelatorio f(report::Orientation::Portrait, 7);
    cabecalhoPositivacao(f, cliente, cab, 190);
    int coluna = 0;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const QString classe = itens.value(i, u"CLASSE"_s).toString();
        const bool novaClasse = i == 0 || classe != itens.value(i - 1, u"CLASSE"_s).toString();
        // The previous class ended on a left item, whose line has not been closed yet; without
        // this step the heading would print over it.
        if (novaClasse && coluna == 1) {
            f.y += 4;
            coluna = 0;
        }
        // A heading needs room for itself and an item under it, hence the lower limit. The cursor
        // does not move between a left item and its right one, so a page break cannot part them.
        if (f.y > (novaClasse ? 270 : 280)) {
            cabecalhoPositivacao(f, cliente, cab, 190);
            coluna = 0;
        }
        if (novaClasse) {
            f.y += 1;
            f.negrito(10, classe.isEmpty() ? u"SEM CLASSE"_s : classe);
            f.y += 4;
        }
        const double x = coluna == 0 ? 10 : 108;
        f.texto(x, itens.value(i, u"COD_PROD"_s).toString().left(8));
        f.texto(x + 13, itens.value(i, u"DESCRICAO"_s).toString().left(24));
        f.direita(x + 64, 14, formatFloat(u"0.000"_s, itens.value(i, u"QTD"_s).toDouble()));
        f.direita(x + 80, 14, formatFloat(u"0.00"_s, itens.value(i, u"VR_UNIT"_s).toDouble()));
        f.texto(x + 82, itens.value(i, u"DATA"_s).toDate().toString(u"dd/MM/yy"_s));
        // Switches between 0 (left) and 1 (right); the line advances after the right item.
        coluna = 1 - coluna;
        if (coluna == 0)
            f.y += 4;
    }
    report::Document doc = f.canvas.takeDocument();
    NumeraPaginas(doc, 200, 10, f.fonte);
    return doc;
}

} // namespace tarvo::reports
