/*
 * Computes stock results per product class, the balance of interest and discounts, and the text
 * describing the average-cost closing of a month. For the stock result, leMovimentos fills one map
 * of products from three grouped reads: opening, entries and exits. PRC_ERP_CONS_DRE_PRODUTOS then
 * derives each product's closing stock and adds its four figures into its class, or into a single
 * total. Costs are averaged per product before the classes are summed, so that order must be kept.
 * The other two functions are independent reads.
 */
#include "treasury/dre_classes.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"

#include <QMap>
#include <QSqlQuery>

#include <array>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// Quantity, weight and value of one of the four columns.
struct Figura {
    // The order unit, weight, value matters: the closing figure is initialised by position, and
    // the result's columns follow it.
    double unidade = 0, peso = 0, valor = 0;
};

struct Classe {
    std::array<Figura, 4> f; // opening, entries, exits, closing
};

// What the three reads gather for one product. A product found in only one of them keeps zeros in
// the other figures.
struct Produto {
    QString classe;
    double pesoLiq = 0, compra = 0;
    Figura inicial, entradas, saidas;
};

// The value is already a total, while the weight is per unit and is multiplied here: 4 units worth
// 50 at 2.5 each add 4, 10 and 50. Note that the value comes before the weight in the arguments,
// unlike in Figura.
void acumula(Figura &f, double qtd, double valor, double peso)
{
    f.unidade += qtd;
    f.peso += qtd * peso;
    f.valor += valor;
}

// Each read brings the product's class, net weight and purchase price along: no statement per
// product.
const QString kProduto = u" LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = %1.COD_EMP AND PR.COD_PROD ="
                         " %2 LEFT JOIN CE_CLASSES CL ON CL.COD_EMP = PR.COD_EMP AND"
                         " CL.COD_CLASSES = PR.CLASSE"_s;
// MAX lets the reads group by product code alone. These three follow the code, quantity and value,
// at positions 3 to 5, where produto reads them.
const QString kColunasProduto =
    u", MAX(COALESCE(CL.DESCRICAO, 'SEM CLASSE')), MAX(PR.PESO_LIQ), MAX(PR.VR_COMPRA)"_s;

// Finds or creates the product's entry, so the first read that meets a product adds it and later
// ones reuse it. The query must be on a valid row. The reference goes into the map and is meant
// for use before the next lookup.
Produto &produto(QMap<int, Produto> &produtos, const QSqlQuery &q)
{
    Produto &p = produtos[q.value(0).toInt()];
    p.classe = q.value(3).toString().trimmed();
    p.pesoLiq = q.value(4).toDouble();
    p.compra = q.value(5).toDouble();
    return p;
}

// The net weight must be set by produto before acumula uses it, which is why each loop calls them
// in that order.
void leMovimentos(db::Database &db, const PRC_ERP_CONS_DRE_PRODUTOS_Args &a,
                  QMap<int, Produto> &produtos)
{
    QSqlQuery ini = db.exec(u"SELECT F.COD_PROD, SUM(F.SALDO_QTD), SUM(F.SALDO_VALOR)"_s +
                                kColunasProduto + u" FROM CE_FECHTO_ESTOQUE F"_s +
                                kProduto.arg(u"F"_s, u"F.COD_PROD"_s) +
                                u" WHERE F.COD_EMP = ? AND F.COD_FIL = ? AND F.MES_ANO = ?"
                                " GROUP BY F.COD_PROD"_s,
                            {a.PCOD_EMP, a.PCOD_DIV,
                             a.PDATA_INI.addMonths(-1).toString(u"MM/yyyy"_s)});
    while (ini.next()) {
        Produto &p = produto(produtos, ini);
        acumula(p.inicial, ini.value(1).toDouble(), ini.value(2).toDouble(), p.pesoLiq);
    }
    // Only positive physical quantities are summed, so movements that lower the stock are left
    // out; the exits come from the orders below.
    QSqlQuery ent = db.exec(
        u"SELECT M.COD_PROD, SUM(M.QTD_FISICO), SUM(M.QTD_FISICO * COALESCE(M.CUSTO_PRODUTO, 0))"_s +
            kColunasProduto + u" FROM CE_MOVIMENTO_ESTOQUE M"_s +
            kProduto.arg(u"M"_s, u"M.COD_PROD"_s) +
            u" WHERE M.COD_EMP = ? AND M.COD_FIL = ? AND M.DT_MOVIMENTO >= ? AND"
            " M.DT_MOVIMENTO < ? AND M.QTD_FISICO > 0 GROUP BY M.COD_PROD"_s,
        {a.PCOD_EMP, a.PCOD_DIV, a.PDATA_INI.startOfDay(), a.PDATA_FIM.addDays(1).startOfDay()});
    while (ent.next()) {
        Produto &p = produto(produtos, ent);
        acumula(p.entradas, ent.value(1).toDouble(), ent.value(2).toDouble(), p.pesoLiq);
    }
    const QString data = a.PTIPO_DATA_SAIDA == 0 ? u"PD.DATA"_s : u"PD.DT_ENTREGA"_s;
    // The same expression is selected, joined and grouped by, so the exits reach the map under the
    // product code that the join used.
    const QString codigo = db.dialect().integerCode(u"I.COD_PROD"_s);
    // The invoiced status as a filter: nearly every order of a company's history is invoiced,
    // and never analysed the status's index looks as narrow as the period's dates.
    QSqlQuery sai = db.exec(
        u"SELECT "_s + codigo + u", SUM(I.QTD), SUM(I.QTD * COALESCE(I.VR_UNIT, 0))"_s +
            kColunasProduto + u" FROM PV_PEDIDO PD CROSS JOIN PV_PED_ITEM I"_s +
            kProduto.arg(u"I"_s, codigo) +
            u" WHERE PD.COD_EMP = ? AND PD.COD_DIV = ?"
            " AND COALESCE(PD.SITUACAO, '') = 'F' AND "_s +
            data + u" >= ? AND "_s + data +
            u" < ? AND I.COD_EMP = PD.COD_EMP AND I.COD_PED = PD.COD_PED AND I.QTD > 0"
            " GROUP BY "_s +
            codigo,
        {a.PCOD_EMP, a.PCOD_DIV, a.PDATA_INI.startOfDay(), a.PDATA_FIM.addDays(1).startOfDay()});
    while (sai.next()) {
        Produto &p = produto(produtos, sai);
        acumula(p.saidas, sai.value(1).toDouble(), sai.value(2).toDouble(), p.pesoLiq);
    }
}

} // namespace

db::RowSet PRC_ERP_CONS_DRE_PRODUTOS(db::Database &db, const PRC_ERP_CONS_DRE_PRODUTOS_Args &a)
{
    QMap<int, Produto> produtos;
    leMovimentos(db, a, produtos);
    QMap<QString, Classe> classes;
    for (const Produto &p : std::as_const(produtos)) {
        // With PTIPO 1 all products share the empty key and end up in one row.
        Classe &c = classes[a.PTIPO == 1 ? QString() : p.classe];
        const double qtdBase = p.inicial.unidade + p.entradas.unidade;
        // Opening 10 units worth 100 and entries of 10 worth 140 give a cost of 240 / 20 = 12.
        // With 5 units sold for 100, the closing stock is 15 units worth 180, and 180 - (240 -
        // 100) = 40 is the profit, the same as 100 - 5 × 12. With no positive base the purchase
        // price is used, which also avoids dividing by zero.
        const double custo = qtdBase > 0 ? (p.inicial.valor + p.entradas.valor) / qtdBase
                                         : p.compra;
        // Exits beyond the base make the closing quantity negative, and its weight and value with
        // it; nothing clamps them to zero.
        const double finalQtd = qtdBase - p.saidas.unidade;
        const Figura final{finalQtd, finalQtd * p.pesoLiq, ArredondaValor(finalQtd * custo, 2)};
        const std::array<Figura, 4> figuras{p.inicial, p.entradas, p.saidas, final};
        // Each weight is a product total, so it is turned back into a weight per unit for acumula
        // to multiply again. A zero quantity adds no weight, but its value is still added.
        for (std::size_t i = 0; i < 4; ++i)
            acumula(c.f[i], figuras[i].unidade, figuras[i].valor,
                    figuras[i].unidade != 0 ? figuras[i].peso / figuras[i].unidade : 0);
    }
    db::RowSet r;
    r.columns << u"CLASSE"_s;
    const char16_t *grupos[] = {u"ESTOQUE_INICIAL", u"ENTRADAS", u"SAIDAS", u"ESTOQUE_FINAL"};
    for (const char16_t *g : grupos)
        for (const char16_t *m : {u"_UNIDADE", u"_PESO", u"_VALOR"})
            r.columns << QString::fromUtf16(g) + QString::fromUtf16(m);
    // The total always has its row, with zeros when no product was found. By class, an empty
    // period gives no rows.
    if (a.PTIPO == 1 && classes.isEmpty())
        classes[QString()];
    // The map iterates by key, which puts the rows in class name order. Rounding happens only
    // here, apart from the closing value, which is rounded per product.
    for (auto it = classes.cbegin(); it != classes.cend(); ++it) {
        QVariantList linha{it.key()};
        for (const Figura &f : it->f)
            linha << ArredondaValor(f.unidade, 3) << ArredondaValor(f.peso, 3)
                  << ArredondaValor(f.valor, 2);
        r.rows.append(linha);
    }
    return r;
}

db::RowSet PRC_ERP_CONS_DRE_JUROS_DESCONTOS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                            const QDate &PDATA_INI, const QDate &PDATA_FIM)
{
    QSqlQuery cr = db.exec(u"SELECT COALESCE(SUM(DESCONTO), 0), COALESCE(SUM(JUROS), 0) FROM"
                           " CR_PARCELAS WHERE COD_EMP = ? AND COD_DIV = ? AND DT_PAGTO >= ? AND"
                           " DT_PAGTO < ?"_s,
                           {PCOD_EMP, PCOD_DIV, PDATA_INI.startOfDay(),
                            PDATA_FIM.addDays(1).startOfDay()});
    // The branch is taken from the title, so the instalments are joined to it by its full key.
    QSqlQuery cp = db.exec(
        u"SELECT COALESCE(SUM(P.DESCONTOS), 0), COALESCE(SUM(P.JUROS), 0) FROM CP_PARCELAS P"
        " CROSS JOIN CP_TITULOS T WHERE P.COD_EMPR = ? AND P.DT_PAGTO >= ? AND P.DT_PAGTO < ?"
        " AND T.COD_EMP = P.COD_EMPR AND T.COD_FORN = P.COD_FORN AND T.TITULO = P.COD_TITULO AND"
        " T.TIPO_TITULO = P.TIPO AND T.COD_DIV = ?"_s,
        {PCOD_EMP, PDATA_INI, PDATA_FIM.addDays(1), PCOD_DIV});
    // A sum without grouping returns a row even when nothing matches, and COALESCE makes it zero;
    // a read that yields no row also counts as 0.
    const bool temCr = cr.next();
    const bool temCp = cp.next();
    const double descCli = temCr ? ArredondaValor(cr.value(0).toDouble(), 2) : 0;
    const double jurosCli = temCr ? ArredondaValor(cr.value(1).toDouble(), 2) : 0;
    const double descForn = temCp ? ArredondaValor(cp.value(0).toDouble(), 2) : 0;
    const double jurosForn = temCp ? ArredondaValor(cp.value(1).toDouble(), 2) : 0;
    db::RowSet r;
    r.columns = {u"DESCONTO_CLIENTE"_s, u"JUROS_CLIENTE"_s, u"DESCONTO_FORNECEDOR"_s,
                 u"JUROS_FORNECEDOR"_s, u"SALDO"_s};
    // Interest from customers 25, discounts to them 10, discounts from suppliers 8 and interest to
    // them 5 give 25 - 10 + 8 - 5 = 18. The balance uses the rounded figures, so it agrees with
    // the row.
    r.rows.append({descCli, jurosCli, descForn, jurosForn,
                   ArredondaValor(jurosCli - descCli + descForn - jurosForn, 2)});
    return r;
}

QString StatusCustoMedio(db::Database &db, int codEmp, int codDiv, int mes, int ano)
{
    // The inner join needs both the month's status and at least one run; if either is absent the
    // answer is "Sem dados". Descending order with LIMIT 1 keeps the latest run. The year is bound
    // before the month, the reverse of the parameters.
    QSqlQuery q = db.exec(u"SELECT F.STATUS_FECHADO, E.DATA_EXECUCAO, E.USU_EXECUCAO FROM"
                          " NF_FECHTO_CUSTOMEDIO F JOIN NF_FECHTO_EXECUCOES E ON E.COD_EMP ="
                          " F.COD_EMP AND E.COD_DIV = F.COD_DIV AND E.MES = F.MES AND E.ANO = F.ANO"
                          " WHERE F.COD_EMP = ? AND F.COD_DIV = ? AND F.ANO = ? AND F.MES = ?"
                          " ORDER BY E.DATA_EXECUCAO DESC LIMIT 1"_s,
                          {codEmp, codDiv, ano, mes});
    if (!q.next())
        return u"Sem dados"_s;
    return q.value(0).toString().trimmed() + u", último processamento em "_s +
           q.value(1).toDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s) + u", por "_s +
           q.value(2).toString().trimmed();
}

} // namespace tarvo::treasury
