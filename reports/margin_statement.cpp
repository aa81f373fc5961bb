/*
 * Works out sales, cost and profit per product for a period, sets expenses against them and draws
 * the result. The sales side collects order codes, has their items read and sums them in memory by
 * product; the expense side is a single total taken from CP_TITULOS. CalculaMargens joins the two
 * into overall figures, so both have to be read first, and the drawing takes the product rows and
 * those figures. The same calculation type should go to the sales procedure and to CalculaMargens,
 * or row and total margins would rest on different divisors.
 */
#include "reports/margin_statement.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/text_collation.h"
#include "reports/order_items_read.h"
#include "reports/report_forms.h"
#include "reports/report_sheet.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <map>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// Gives the codes of the orders that pass every filter except product class, which is tested later
// on the items.
QList<int> lePedidos(db::Database &db, const PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS_Args &a)
{
    // A column name cannot be a placeholder, so it is put into the text, picked from three
    // literals. Orders with a null in the chosen column drop out: with PTIPO_DATA 2, those without
    // a DT_HR_GERACAONF.
    const QString data = a.PTIPO_DATA == 2   ? u"P.DT_HR_GERACAONF"_s
                         : a.PTIPO_DATA == 1 ? u"P.DT_ENTREGA"_s
                                             : u"P.DATA"_s;
    QString sql = u"SELECT P.COD_PED FROM PV_PEDIDO P WHERE P.COD_EMP = ? AND "_s + data +
                  u" >= ? AND "_s + data + u" < ? AND COALESCE(P.SITUACAO, '') <> 'C'"_s;
    const LimitesPeriodo l = Limites(a.PDT_INI, a.PDT_FIM);
    QVariantList values{a.PCOD_EMP, l.inicio, l.fimAberto};
    // Each code is paired with its condition so that text and value are added together and the
    // placeholders stay in step. A code of 0 adds nothing. PCOD_REDE reaches the order through its
    // customer's REDE.
    const std::pair<int, const char *> codigos[] = {
        {a.PCOD_DIV, " AND P.COD_DIV = ?"},
        {a.PCOD_VEND, " AND P.COD_VEND = ?"},
        {a.PCOD_CLI, " AND P.COD_CLI = ?"},
        {a.PCOD_REDE, " AND P.COD_CLI IN (SELECT C.COD_CLI FROM TCLIENTES C"
                      " WHERE C.COD_EMP = P.COD_EMP AND C.REDE = ?)"}};
    for (const auto &[codigo, condicao] : codigos)
        if (codigo != 0) {
            sql += QLatin1String(condicao);
            values << codigo;
        }
    // An empty list of movement types means no orders, not all of them, and returns before any
    // query. A list that holds the "all" entry adds no condition.
    const db::ListParameter tipos = db::parseListParameter(a.PTIPO_MOVTO, db::ListKind::Integers);
    if (tipos.isEmpty())
        return {};
    if (!tipos.holdsAll()) {
        sql += u" AND P.TIPO_MOVTO IN "_s + tipos.sql;
        values << tipos.values;
    }
    QSqlQuery q = db.exec(sql, values);
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// x as a percentage of divisor: 25 over 200 gives 12.5. A zero divisor gives 0, so a product
// without sales or cost does not break the margin.
double sobre(double x, double divisor)
{
    return divisor == 0 ? 0.0 : x / divisor * 100;
}

} // namespace

db::RowSet PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS(db::Database &db,
                                               const PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS_Args &a)
{
    // Refuses any other value type before the database is read.
    if (a.PTIPO_VALOR != 0)
        throw Error(u"O valor de venda com impostos ainda não está disponível neste relatório."_s);
    const ItensLidos itens = LeItensDosPedidos(db, a.PCOD_EMP, lePedidos(db, a), false);
    // An empty result here means every class, the opposite of the movement types in lePedidos.
    const QList<int> classes = db::parseListParameter(a.PCLASSE, db::ListKind::Integers).codes();
    struct Soma {
        double qtd = 0, peso = 0, venda = 0, custo = 0;
    };
    // Keyed by product code. The first item of a product creates its entry with all sums at zero.
    std::map<int, Soma> somas;
    for (const ItemLido &i : itens.itens) {
        // Items without a product code count in no sum.
        if (i.codigo.isNull())
            continue;
        const ProdutoLido &p = itens.produtos[i.codigo.toInt()];
        if (!classes.isEmpty() && !classes.contains(p.classe))
            continue;
        Soma &s = somas[i.codigo.toInt()];
        // vrTotal is already the value of the line, while weight and cost are per unit and need
        // the quantity. An item of 3 units with vrTotal 45.00 and vrCusto 10.00 adds 45.00 to
        // venda and 30.00 to custo.
        s.qtd += i.qtd.toDouble();
        s.peso += i.qtd.toDouble() * p.pesoLiq;
        s.venda += i.vrTotal;
        s.custo += i.qtd.toDouble() * i.vrCusto;
    }
    db::RowSet rows;
    // The sort below addresses these columns by position, so a change in their order must be
    // carried over to its indexes and to the value list in the loop.
    rows.columns = QStringList{u"COD_PROD"_s, u"COD_PROD_EXIBE"_s, u"PRODUTO"_s,  u"UNID"_s,
                               u"QTD"_s,      u"PESO_LIQ"_s,       u"VR_TOTAL"_s, u"VR_CUSTO"_s,
                               u"VR_LUCRO"_s, u"MARGEM"_s};
    for (const auto &[produto, s] : somas) {
        const ProdutoLido &p = itens.produtos[produto];
        // Sale and cost are rounded before the profit is taken from them, so the printed columns
        // agree with each other to the cent.
        const double venda = ArredondaValor(s.venda, 2);
        const double custo = ArredondaValor(s.custo, 2);
        const double lucro = ArredondaValor(venda - custo, 2);
        // A whole percentage. Sale 200.00 and cost 150.00 give a profit of 50.00: 25 over the
        // sale, or 33 over the cost when PTIPO_CALC is 1.
        const int margem =
            int(ArredondaValor(sobre(lucro, a.PTIPO_CALC == 1 ? custo : venda), 0));
        rows.rows << QVariantList{produto, p.codigoExibicao, p.descricao, p.unid,
                                  s.qtd,   s.peso,           venda,       custo,
                                  lucro,   margem};
    }
    // Maps PORDEM to a column index: 0 VR_TOTAL, 1 QTD, 2 VR_CUSTO, 3 VR_LUCRO, 4 MARGEM. The
    // clamp keeps the index within the array, so -1 sorts as 0 and 9 as 4.
    const int col = std::array{6, 4, 7, 8, 9}[std::clamp(a.PORDEM, 0, 4)];
    std::sort(rows.rows.begin(), rows.rows.end(), [&](const QVariantList &x, const QVariantList &y) {
        const double vx = x[col].toDouble(), vy = y[col].toDouble();
        // Equal figures fall back to the product's description, ascending in both directions.
        // MARGEM is a whole number, so ties are common there.
        if (vx != vy)
            return a.PTIPO_ORDEM == 1 ? vx > vy : vx < vy;
        return db::compareTexts(x[2].toString(), y[2].toString()) < 0;
    });
    return rows;
}

// Gives one row with one column, even when no title matches: COALESCE turns the empty sum into 0.
db::RowSet PRC_ERP_DEMONSTRATIVO_MARGEM_DESPESAS(
    db::Database &db, const PRC_ERP_DEMONSTRATIVO_MARGEM_DESPESAS_Args &a)
{
    // Both ends of the period are inclusive and compared with DT_EMISSAO as given, without the
    // half-open limits used for the orders.
    QString sql = u"SELECT COALESCE(SUM(VR_TOTAL), 0) FROM CP_TITULOS WHERE COD_EMP = ?"
                  " AND DT_EMISSAO >= ? AND DT_EMISSAO <= ? AND TIPO_RATEIO IN (1, 2, 3)"_s;
    QVariantList values{a.PCOD_EMP, a.PDT_INI, a.PDT_FIM};
    if (a.PCOD_DIV != 0) {
        sql += u" AND COD_DIV = ?"_s;
        values << a.PCOD_DIV;
    }
    // The cost centre is left out when null, not when 0, so 0 is looked up as a code.
    // CENTRO_CUSTOS is consulted where COD_CUSTOS is null.
    if (!a.PCOD_CUSTO.isNull()) {
        sql += u" AND COALESCE(COD_CUSTOS, CENTRO_CUSTOS) = ?"_s;
        values << a.PCOD_CUSTO.toInt();
    }
    // The allocations are alternatives: with a customer and a seller given, titles allotted to
    // either one count. With none given, all three allocation types count.
    QStringList partes;
    const std::pair<int, const char *> rateios[] = {
        {a.PCOD_CLI, "(TIPO_RATEIO = 1 AND COD_CLI_RATEIO = ?)"},
        {a.PCOD_REDE, "(TIPO_RATEIO = 2 AND COD_REDE_RATEIO = ?)"},
        {a.PCOD_VEND, "(TIPO_RATEIO = 3 AND COD_VEND_RATEIO = ?)"}};
    for (const auto &[codigo, condicao] : rateios)
        if (codigo != 0) {
            partes << QLatin1String(condicao);
            values << codigo;
        }
    // The outer brackets keep the OR within its group; without them it would bypass the company
    // and date conditions.
    if (!partes.isEmpty())
        sql += u" AND ("_s + partes.join(u" OR "_s) + u")"_s;
    QSqlQuery q = db.exec(sql, values);
    db::RowSet rows;
    rows.columns = QStringList{u"VR_TOTAL_DESPESA"_s};
    rows.rows << QVariantList{q.next() ? ArredondaValor(q.value(0).toDouble(), 2) : 0.0};
    return rows;
}

// The company column of this table is COD_EMPR, not COD_EMP as in the other queries here.
QList<std::pair<int, QString>> CentrosCustoEmpresa(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(u"SELECT COD_CUSTOS, DESCRICAO FROM CP_CUSTOS WHERE COD_EMPR = ?"
                          " ORDER BY DESCRICAO, COD_CUSTOS"_s,
                          {empresa});
    QList<std::pair<int, QString>> out;
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

// Sums the rows' already rounded figures, so the totals match the printed columns; the second
// rounding clears what adding doubles leaves behind. With sale 1000, cost 600 and expenses 150,
// gross profit is 400 and net 250: margins of 40 and 25 over the sale, or 66.67 and 41.67 over the
// cost.
MargensDemonstrativo CalculaMargens(const db::RowSet &vendas, double despesas, int tipoCalc)
{
    MargensDemonstrativo m;
    for (qsizetype i = 0; i < vendas.size(); ++i) {
        m.venda += vendas.value(i, u"VR_TOTAL"_s).toDouble();
        m.custo += vendas.value(i, u"VR_CUSTO"_s).toDouble();
        m.lucroBruto += vendas.value(i, u"VR_LUCRO"_s).toDouble();
    }
    m.venda = ArredondaValor(m.venda, 2);
    m.custo = ArredondaValor(m.custo, 2);
    m.lucroBruto = ArredondaValor(m.lucroBruto, 2);
    m.despesas = despesas;
    m.lucroLiquido = m.lucroBruto - despesas;
    const double divisor = tipoCalc == 1 ? m.custo : m.venda;
    m.margemBruta = ArredondaValor(sobre(m.lucroBruto, divisor), 2);
    m.margemLiquida = ArredondaValor(sobre(m.lucroLiquido, divisor), 2);
    return m;
}

namespace {

// Profit and margins can fall below zero, and the part after the semicolon is for those values.
const QString kValorMargem = QStringLiteral("#,0.00;-#,0.00");
const QString kQtdMargem = QStringLiteral("#,0.000;-#,0.000");

// Opens a page and leaves y at 59: 23 after the title lines, 28 more for seven filter lines of 4,
// then 3 and 5. It repeats in full on each new page.
void cabecalhoMargem(FolhaRelatorio &f, const CabecalhoMargem &cab)
{
    f.canvas.newPage();
    f.y = 10;
    f.texto(10, u":: ERP - Tarvo ::"_s);
    f.negrito(110, u"Demonstrativo de Margem"_s);
    f.direita(287, 70, u"Data/hora emissão : "_s + cab.emissao.toString(u"dd/MM/yyyy hh:mm"_s));
    f.y += 4;
    f.direita(287, 70, u"Usuário emissão : "_s + cab.usuario);
    f.y += 4;
    f.direita(287, 40, u"Página  : "_s + QString::number(f.canvas.pageNumber()));
    f.y += 5;
    const std::pair<QString, QString> linhas[] = {
        {u"Filial            : "_s + cab.filial,
         u"Período : "_s + cab.ini.toString(u"dd/MM/yyyy"_s) + u" à "_s +
             cab.fim.toString(u"dd/MM/yyyy"_s)},
        {u"Centro de Custo   : "_s + cab.centroCusto, u"Vendedor : "_s + cab.vendedor},
        {u"Tipo de Movimento : "_s + cab.tiposMovto, u"Rede : "_s + cab.rede},
        {u"Cliente           : "_s + cab.cliente, QString()},
        {u"Ordenação         : "_s + cab.ordenacao, QString()},
        {u"Classe            : "_s + cab.classes, QString()},
        {u"Tipo Valor Venda  : "_s + cab.tipoValor, QString()}};
    for (const auto &[esq, dir] : linhas) {
        // Cut so that a long list of movement types or classes does not run into the text at 170.
        f.texto(10, esq.left(80));
        f.texto(170, dir.left(65));
        f.y += 4;
    }
    f.canvas.line(10, f.y, 287, f.y);
    f.y += 3;
    f.fonte.bold = true;
    f.texto(10, u"Produto"_s);
    f.texto(120, u"Unidade"_s);
    const std::pair<double, const char *> titulos[] = {
        {160, "Quantidade"}, {185, "Peso Líqu."}, {210, "Venda R$"},
        {235, "Custo R$"},   {260, "Lucro R$"},   {287, "Margem %"}};
    // fromUtf8 because "Peso Líqu." is not plain ASCII.
    for (const auto &[x, t] : titulos)
        f.direita(x, 24, QString::fromUtf8(t));
    f.fonte.bold = false;
    f.y += 5;
}

} // namespace

report::Document DesenhaDemonstrativoMargem(const db::RowSet &rows, const MargensDemonstrativo &m,
                                            const CabecalhoMargem &cab)
{
    FolhaRelatorio f(report::Orientation::Landscape, 8);
    cabecalhoMargem(f, cab);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (f.y > 190)
            cabecalhoMargem(f, cab);
        const auto v = [&](const char *c) { return rows.value(i, QString::fromLatin1(c)); };
        f.texto(10, (v("COD_PROD_EXIBE").toString() + u"-"_s + v("PRODUTO").toString()).left(60));
        f.texto(120, v("UNID").toString());
        f.direita(160, 24, formatFloat(kQtdMargem, v("QTD").toDouble()));
        f.direita(185, 24, formatFloat(kQtdMargem, v("PESO_LIQ").toDouble()));
        f.direita(210, 24, formatFloat(kValorMargem, v("VR_TOTAL").toDouble()));
        f.direita(235, 24, formatFloat(kValorMargem, v("VR_CUSTO").toDouble()));
        f.direita(260, 24, formatFloat(kValorMargem, v("VR_LUCRO").toDouble()));
        f.direita(287, 24, QString::number(v("MARGEM").toInt()));
        f.y += 4;
    }
    // The closing block takes 39 units (3 + 3 + 5 + seven lines of 4), so from 160 it ends at 199.
    // The earlier limit keeps it in one piece, on a new page if need be. With no product rows it
    // follows the first header.
    if (f.y > 160)
        cabecalhoMargem(f, cab);
    f.y += 3;
    f.canvas.line(10, f.y, 287, f.y);
    f.y += 3;
    f.negrito(10, u"TOTAL GERAL "_s);
    f.y += 5;
    const std::pair<QString, QString> figuras[] = {
        {u"Venda    R$:"_s, formatFloat(kValorMargem, m.venda)},
        {u"Custo    R$:"_s, formatFloat(kValorMargem, m.custo)},
        {u"Despesas R$:"_s, formatFloat(kValorMargem, m.despesas)},
        {u"Lucro Bruto   R$:"_s, formatFloat(kValorMargem, m.lucroBruto)},
        {u"Lucro Líquido R$:"_s, formatFloat(kValorMargem, m.lucroLiquido)},
        {u"Margem Bruta  :"_s, formatFloat(kValorMargem, m.margemBruta) + u"%"_s},
        {u"Margem Líquida:"_s, formatFloat(kValorMargem, m.margemLiquida) + u"%"_s}};
    for (const auto &[rotulo, valor] : figuras) {
        f.texto(20, rotulo);
        f.direita(90, 35, valor);
        f.y += 4;
    }
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
