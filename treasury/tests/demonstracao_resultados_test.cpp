/*
 * Calculates the income statement for a small company and compares it with figures that can be
 * worked out by hand. The fixture's constructor loads accounts, titles, instalments and invoices,
 * and filtro() gives a filter from February to April 2026 that the tests vary by view, date type,
 * cost centre, company or period. CalculaDemonstracao turns database and filter into lines with
 * one value per month, monthly footers and a grand total; RelatorioDemonstracao lays that result
 * out as pages without touching the database. The period check and the query of expenses paid per
 * account are tested directly.
 */
#include "treasury/relatorio_demonstracao.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/report/page_dump.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "treasury/contas_resultado.h"
#include "treasury/treasury_schema.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace tarvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Company 1: expense accounts 10 "ALUGUEL" (group 1 "OCUPACAO") and 11 "ENERGIA" (no group),
// result accounts 3 … 3.1.1.01.0002 (reduced 5); in March 2026 rent paid 1.000,10 and
// 0,10 by two instalments, energy due 200,00 and paid in April, a supplier title on account 5
// of 55,55 paid in March; an invoice of 500,00 of two units of product 7 bought at 100,00.
struct Dados {
    // Declared before db, which is a reference into it and is initialised next.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, receivables::registerReceivablesSchema,
                    payables::registerPayablesSchema, stock::registerStockSchema,
                    invoicing::registerInvoicingSchema, sales::registerSalesSchema,
                    registerTreasurySchema}};
    db::Database &db = t.db();

    Dados()
    {
        db.exec(u"INSERT INTO CP_GRUPO_CTADESP (COD_EMP, COD_GRUPO, NOME) VALUES"
                " (1, 1, 'OCUPACAO')"_s);
        // Company 2 has an account 10 too, which must not show up in company 1's lines. Account 11
        // has no group, so it is printed under "NÃO ESPECIFICADOS".
        db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO, COD_GRUPO) VALUES"
                " (1, 10, 'ALUGUEL', 1), (1, 11, 'ENERGIA', NULL), (2, 10, 'OUTRA', 1)"_s);
        ContaResultado c;
        c.codEmp = 1;
        c.natContas = u"04"_s;
        c.descricao = u"DESPESAS"_s;
        // Listed from the top level down to the one account of type A. The supplier title below
        // refers to that last account by its reduced code, 5, not by the dotted code.
        const struct {
            const char16_t *codigo;
            int reduzido;
            const char16_t *tipo, *descricao;
        } contas[] = {{u"3", 1, u"S", u"DESPESAS"},
                      {u"3.1", 2, u"S", u"OPERACIONAIS"},
                      {u"3.1.1", 3, u"S", u"ADMINISTRATIVAS"},
                      {u"3.1.1.01", 4, u"S", u"SERVICOS"},
                      {u"3.1.1.01.0002", 5, u"A", u"CONTABILIDADE"}};
        for (const auto &k : contas) {
            c.codConta = QString::fromUtf16(k.codigo);
            c.codReduzido = k.reduzido;
            c.flagSintAnalit = QString::fromUtf16(k.tipo);
            c.descricao = QString::fromUtf16(k.descricao);
            GravaContaResultado(db, c, true);
        }
        // The second instalment is paid on the last day of March, so it is lost if the month's end
        // is not included.
        titulo(10, 1, u"D"_s, 0, {{1, 1000.10, QDate(2026, 3, 5), QDate(2026, 3, 5)},
                                   {2, 0.10, QDate(2026, 3, 31), QDate(2026, 3, 31)}});
        // Due in March but paid in April, so this title changes column with the date type chosen
        // in the filter.
        titulo(11, 2, u"D"_s, 0, {{1, 200, QDate(2026, 3, 20), QDate(2026, 4, 2)}});
        // Flag F with result account 5: this title counts in the result accounts view and must
        // stay out of the expense accounts view.
        titulo(99, 3, u"F"_s, 5, {{1, 55.55, QDate(2026, 3, 10), QDate(2026, 3, 10)}});
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, VR_COMPRA) VALUES (1, 7, 100)"_s);
        // The second invoice has flag 'C' and must not count: March sales are expected to be 500,
        // not 1,400.
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, DT_EMISSAO, CFOP, VR_NF,"
                " FLAG) VALUES (1, 1, 1, 10, ?, '5102', 500, 'I'), (1, 1, 2, 11, ?, '5102', 900,"
                " 'C')"_s,
                {QDateTime(QDate(2026, 3, 15), QTime(10, 0)),
                 QDateTime(QDate(2026, 3, 16), QTime(10, 0))});
        // Cost comes from quantity times purchase price: 2 units at 100 give 200. The 9 units of
        // the invoice with flag 'C' would add 900 if they were let in.
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                " VR_TOTAL) VALUES (1, 1, 1, 1, '7', 2, 500), (1, 1, 2, 1, '7', 9, 900)"_s);
    }
    // One instalment to insert; the amount paid is taken to be its full value.
    struct Parcela {
        int parcela;
        double valor;
        QDate vencto, pagto;
    };
    // Inserts a title and its instalments under the same COD_FORN and number, which tie them
    // together. For flag D, forn holds the expense account's code; for flag F it is a supplier and
    // conta gives the result account's reduced code. All titles are issued on 01/03/2026 in cost
    // centre 4.
    void titulo(int forn, int numero, const QString &flag, int conta, const QList<Parcela> &ps)
    {
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                " DT_EMISSAO, FLAG, CONTA_RESULTADO_RED, COD_CUSTOS) VALUES"
                " (1, ?, ?, 'DP', 1, ?, ?, ?, 4)"_s,
                {forn, numero, QDate(2026, 3, 1), flag, conta});
        for (const Parcela &p : ps)
            db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                    " VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO) VALUES (1, ?, ?, 'DP', ?, ?, ?,"
                    " ?, ?)"_s,
                    {forn, numero, p.parcela, p.valor, p.vencto, p.pagto, p.valor});
    }
    // The dates fall inside their months on purpose: 10/02 to 03/04 must still count as three
    // whole months, printed as 01/02/2026 to 30/04/2026. Visualizacao 0 gives the expense accounts
    // and 1 the result accounts.
    FiltroDemonstracao filtro(int visualizacao = 0) const
    {
        FiltroDemonstracao f;
        f.codEmp = 1;
        f.de = QDate(2026, 2, 10);
        f.ate = QDate(2026, 4, 3);
        f.visualizacao = visualizacao;
        return f;
    }
};

} // namespace

TEST(DemonstracaoResultados, PeriodOfAtMostTwelveMonths)
{
    // Both end months count, so January to December is exactly twelve and is accepted, which an
    // empty text signals. January to the next January makes thirteen and is refused.
    EXPECT_EQ(RecusaPeriodoDemonstracao(QDate(2024, 1, 1), QDate(2024, 12, 1)), QString());
    EXPECT_EQ(RecusaPeriodoDemonstracao(QDate(2024, 1, 1), QDate(2025, 1, 1)),
              u"Período não pode ultrapassar 12 meses"_s);
    EXPECT_EQ(RecusaPeriodoDemonstracao(QDate(2024, 3, 1), QDate(2024, 2, 1)),
              u"A data inicial não pode ser maior que a final!"_s);
}

// Three months fill three columns; each line's total adds its months, the footer's total is the
// whole period's call; expenses by payment date take the month they were paid in.
TEST(DemonstracaoResultados, ExpenseLinesAndTheFooter)
{
    Dados f;
    const Demonstracao d = CalculaDemonstracao(f.db, f.filtro());
    EXPECT_EQ(d.meses, 3);
    ASSERT_EQ(d.linhas.size(), 2);
    EXPECT_EQ(d.linhas[0].linha.grupo, u"NÃO ESPECIFICADOS"_s);
    EXPECT_EQ(d.linhas[0].linha.conta, u"ENERGIA"_s);
    EXPECT_EQ(d.linhas[1].linha.grupo, u"OCUPACAO"_s);
    const LinhaValoresDemonstracao &aluguel = d.linhas[1];
    // A month inside the period without payments holds zero, while a column past the period, such
    // as index 3 here, holds no value at all. The report depends on that difference to leave a
    // column blank.
    EXPECT_EQ(aluguel.meses[0], 0.0);
    // 1000.10 + 0.10. EXPECT_EQ compares doubles exactly, so the sum must come out as the very
    // double written here, without a leftover binary fraction.
    EXPECT_EQ(aluguel.meses[1], 1000.20);
    EXPECT_EQ(aluguel.meses[2], 0.0);
    EXPECT_FALSE(aluguel.meses[3].has_value());
    EXPECT_EQ(aluguel.total, 1000.20);
    EXPECT_EQ(d.linhas[0].meses[2], 200.0);
    // Index 1 is March, the second month of the period, and has to be present for this
    // dereference.
    const SP_ERP_ConsRodapeRelDemoResult_Result &marco = *d.rodape[1];
    EXPECT_EQ(marco.ValorVendas, 500.0);
    EXPECT_EQ(marco.CustoVendas, 200.0);
    EXPECT_EQ(marco.LucroBruto, 300.0);
    EXPECT_EQ(marco.TotalDespesas, 1000.20);
    // Gross profit 500 − 200 = 300, less expenses of 1000.20, gives −700.20.
    EXPECT_EQ(marco.LucroLiquido, -700.20);
    // Gross profit as a percentage of cost: 300 / 200 × 100.
    EXPECT_EQ(marco.LucroBruto_Custo, 150.0);
    // The whole period adds April's 200 of energy to March's 1000.20, and the net result below
    // becomes 300 − 1200.20 = −900.20.
    EXPECT_EQ(d.total.TotalDespesas, 1200.20);
    EXPECT_EQ(d.total.LucroLiquido, -900.20);
    EXPECT_FALSE(d.rodape[3].has_value());
    // By due date the energy falls in March; another cost centre sees nothing.
    FiltroDemonstracao vencimento = f.filtro();
    vencimento.tipoData = 1;
    EXPECT_EQ(CalculaDemonstracao(f.db, vencimento).linhas[0].meses[1], 200.0);
    // The fixture's titles are all in cost centre 4. The account's line stays in the result with a
    // zero total instead of vanishing.
    vencimento.centros = {9};
    EXPECT_EQ(CalculaDemonstracao(f.db, vencimento).linhas[0].total, 0.0);
}

// The result accounts view puts 3.1.1.01.0002 under 3.1.1.01; a company without expense
// accounts prints nothing.
TEST(DemonstracaoResultados, ResultAccountsAndACompanyWithout)
{
    Dados f;
    const Demonstracao d = CalculaDemonstracao(f.db, f.filtro(1));
    ASSERT_EQ(d.linhas.size(), 1);
    // The line's group is the account one level up, so the last part of the dotted code is
    // dropped.
    EXPECT_EQ(d.linhas[0].linha.codGrupo, u"3.1.1.01"_s);
    EXPECT_EQ(d.linhas[0].linha.grupo, u"SERVICOS"_s);
    EXPECT_EQ(d.linhas[0].meses[1], 55.55);
    // The rent and energy titles do not enter the total in this view: 55.55 is all there is, not
    // 55.55 plus 1200.20.
    EXPECT_EQ(d.total.TotalDespesas, 55.55);
    FiltroDemonstracao outra = f.filtro();
    // Company 3 is used because company 2 does have an expense account.
    outra.codEmp = 3;
    try {
        CalculaDemonstracao(f.db, outra);
        ADD_FAILURE() << "printed without accounts";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Não exitem contas cadastradas para esta Empresa"_s);
    }
}

// The expense routine runs lines × months times and the footer's months + 1 times, each from
// the connection's kept statements.
TEST(DemonstracaoResultados, CallsRunOnKeptStatements)
{
    Dados f;
    FiltroDemonstracao doze = f.filtro();
    doze.de = QDate(2025, 5, 1);
    doze.ate = QDate(2026, 4, 1);
    // This first run lets the connection prepare and keep its statements. The counter is read
    // after it, so any statement prepared by the second run makes the comparison below fail.
    CalculaDemonstracao(f.db, doze);
    const quint64 antes = f.db.statementsPrepared();
    const Demonstracao d = CalculaDemonstracao(f.db, doze);
    EXPECT_EQ(d.meses, 12);
    EXPECT_EQ(f.db.statementsPrepared(), antes);
}

// Twelve month titles on an A4 landscape page, the three months' values, the groups' totals and
// the summary's seven lines.
TEST(DemonstracaoResultados, TheReport)
{
    Dados f;
    const Demonstracao d = CalculaDemonstracao(f.db, f.filtro());
    // The header's texts are given ready-made by the caller; the report does not work them out
    // from the filter.
    CabecalhoDemonstracao c;
    c.empresa = u"DISTRIBUIDORA"_s;
    c.tipoData = u"Pagamento"_s;
    c.centros = u"(000)"_s;
    c.supervisores = u"(000)"_s;
    c.emitidoEm = QDateTime(QDate(2026, 4, 5), QTime(8, 0));
    const report::Document doc = RelatorioDemonstracao(d, c);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_GT(doc.setup.widthMm, doc.setup.heightMm);
    const QString texto = report::dumpPages(doc);
    // Values are looked for in Brazilian form, with a point for thousands and a comma for
    // decimals, so 1000.20 appears as 1.000,20.
    for (const QString &t : {u"RELATÓRIO DE RESULTADOS - CONSOLIDADO"_s, u"OCUPACAO"_s,
                             u"1.000,20"_s, u"TOTAL DESPESAS"_s, u"1.200,20"_s, u"VENDAS DO MÊS"_s,
                             u"CUSTO DAS VENDAS"_s, u"LUCRO BRUTO (LB)"_s, u"LUCRO LÍQUIDO (LL)"_s,
                             u"RENTÁBIL(LB/CUSTO)"_s, u"RENTÁBIL(LL/CUSTO)"_s, u"-900,20"_s,
                             u"Período : 01/02/2026 à 30/04/2026"_s})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString();
    // All twelve titles, the months after April included.
    for (const QString &t : {u"Fev/2026"_s, u"Abr/2026"_s, u"Jan/2027"_s})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString();
    // The May column (95 mm) holds its two titles and no value or zero sum.
    const QStringList maio =
        texto.split(u'\n').filter(QRegularExpression(u"^1 95\\.0 "_s));
    EXPECT_EQ(maio.size(), 2) << maio.join(u" | "_s).toStdString();
}

// The month's expenses paid per account with their share, and the paid total as money out.
TEST(DemonstracaoResultados, ExpensesPaidPerAccount)
{
    Dados f;
    const db::RowSet r =
        PRC_ERP_CONS_DRE_DESPESAS(f.db, 1, 1, QDate(2026, 3, 1), QDate(2026, 3, 31));
    // Only the rent was paid in March. The energy was paid in April, and the supplier title,
    // though paid in March, is not an expense account's.
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.value(0, u"COD_CONTA"_s).toInt(), 10);
    EXPECT_EQ(r.value(0, u"VR_PAGO"_s).toDouble(), 1000.20);
    // The only account in the period holds the whole of the expenses.
    EXPECT_EQ(r.value(0, u"REPRESENTATIVIDADE"_s).toDouble(), 100.0);
    EXPECT_EQ(r.value(0, u"TOTAL_PAGO"_s).toDouble(), -1000.20);
    const db::RowSet abril =
        PRC_ERP_CONS_DRE_DESPESAS(f.db, 1, 1, QDate(2026, 3, 1), QDate(2026, 4, 30));
    ASSERT_EQ(abril.rows.size(), 2);
    // 200 / 1200.20 × 100 = 16.66 to two decimals.
    EXPECT_EQ(abril.value(1, u"REPRESENTATIVIDADE"_s).toDouble(), 16.66);
    // The first row already carries the total of both accounts, so TOTAL_PAGO is the period's
    // figure and not the row's own.
    EXPECT_EQ(abril.value(0, u"TOTAL_PAGO"_s).toDouble(), -1200.20);
}
