/*
 * Pins the amounts, columns and texts of the reports over the seller ledger VD_VBEXTRATO, from the
 * raw statements and searches up to the printed forms. Tests that need data build their own
 * Relatorio, whose constructor fills a small ledger, and compare row sets or printed lines with
 * literal expectations. Those figures come from six entries, so changing one entry moves the
 * results of several tests at once. The central rule is where a balance starts: at a seller's last
 * closing if he has one, otherwise at his first entry, and with accounts and a period, from what
 * precedes the period's lines.
 */
#include "payables/verba_relatorio.h"

#include "framework/app/app_schema.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "payables/tests/verba_tabelas_teste.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using payables::SP_ERP_VBREL_ANALIT_ULTFECHTO_Args;

namespace {

// Day d of one fixed month, so the cases can name dates by day: dia(4) is 04/03/2026 in the
// printed lines.
QDate dia(int d)
{
    return QDate(2026, 3, d);
}

// Seller 7: a credit, his closing of 100 on the 2nd, then an order's credit (customer 1,
// product 101 of class 9) and a debit (product 102); seller 8 never closed; company 2 apart.
struct Relatorio {
    // db below refers into t, so t must stay declared first: members are initialised in
    // declaration order.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, payables::registerPayablesSchema},
                                   QString::fromLatin1(kTabelasVizinhasVerba) +
                                       QString::fromLatin1(kTabelasRelatorioVerba)};
    db::Database &db = t.db();

    Relatorio()
    {
        db.exec(QString::fromLatin1(kClientePedidoVerba));
        // Codes 1, 2 and 3 are the COD_EVTO values of the entries below. Their names come back as
        // DESC_EVENT, so the row of the debit reads DEBITO.
        db.exec(u"INSERT INTO VD_VBEVENTO VALUES (1, 1, 'CREDITO', 'E', 'C'),"
                " (1, 2, 'DEBITO', 'S', 'D'), (1, 3, 'FECHAMENTO', 'F', 'F')"_s);
        // Seller 7 exists in companies 1 and 2 under different names, so a lookup by COD_VEND
        // alone would also bring up OUTRA.
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 7, 'ANA'),"
                " (1, 8, 'BRUNO'), (2, 7, 'OUTRA')"_s);
        db.exec(u"INSERT INTO TCLIENTES VALUES (1, 1, 'MERCADO BOM'), (1, 2, 'VENDA VELHA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS VALUES (1, 101, 'ARROZ', 9), (1, 102, 'FEIJAO', 4)"_s);
        // Order 49 belongs to customer 2 and order 50 to customer 1. An entry carries no customer
        // of its own and reaches one through its order.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_VEND, COD_CLI) VALUES"
                " (1, 49, 2, 7, 2), (1, 50, 2, 7, 1)"_s);
        // Dated before the closing, so later balances must leave it out: 113 where 103 is expected
        // would mean that this 10 was added on top of the closing.
        entrada(1, 1, 7, 1, u"E"_s, 1, 10, u"V"_s, 49, 101);
        entrada(1, 2, 7, 3, u"F"_s, 2, 100, u"V"_s, {}, {});
        entrada(1, 3, 7, 1, u"E"_s, 3, 5, u"V"_s, 50, 101);
        // A debit is stored with its sign, so a balance is a plain sum: 100 + 5 - 2 = 103. This is
        // also the one entry on account E.
        entrada(1, 4, 7, 2, u"S"_s, 4, -2, u"E"_s, 50, 102);
        // With no account, order or product, this entry still counts when every account is asked
        // for, but it gives the customer search nobody to list.
        entrada(1, 5, 8, 1, u"E"_s, 3, 7, {}, {}, {});
        // Repeats the seller, order and product numbers in another company, with an amount so
        // large that a missing company condition shows at once.
        entrada(2, 6, 7, 1, u"E"_s, 3, 1000, u"V"_s, 50, 101);
    }

    // Inserts one ledger entry. A default QVariant binds as NULL, which is how the closing goes in
    // without order or product. Two of the constants matter to the expectations: branch 2 is that
    // of both orders, and ORIGEM '0' is what the statements show as Automático.
    void entrada(int emp, int seq, int vend, int evto, const QString &tipo, int d, double valor,
                 const QVariant &conta, const QVariant &pedido, const QVariant &produto)
    {
        db.exec(u"INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA, STATUS,"
                " ORIGEM, VLR_MOVTO, COD_CONTA, COD_FIL_VDA, COD_PEDVDA, COD_PROD, ITEM)"
                " VALUES (?, ?, ?, ?, ?, ?, '0', '0', ?, ?, 2, ?, ?, 1)"_s,
                {emp, seq, vend, evto, tipo, dia(d), valor, conta, pedido, produto});
    }
};

// "valor" of each row, by SEQ.
QStringList valores(const db::RowSet &r)
{
    // QString::number writes a decimal point whatever the locale, so amounts read 5.00 here and
    // 5,00 in the printed statements.
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
        out << QString::number(r.value(i, u"VLR_MOVTO"_s).toDouble(), 'f', 2);
    return out;
}

} // namespace

TEST(VerbaRelatorio, TheAccountCodeIsTheTextsFirstLetter)
{
    // The print filter holds a whole text such as V - VERBA, while the statements take a single
    // letter. TODAS gives T, the value the other tests pass for every account, and a null text
    // gives a null variant.
    EXPECT_EQ(payables::CodigoContaVerba(u"TODAS"_s), QVariant(u"T"_s));
    EXPECT_EQ(payables::CodigoContaVerba(u"I - INADIMPLÊNCIA"_s), QVariant(u"I"_s));
    EXPECT_TRUE(payables::CodigoContaVerba(QString()).isNull());
}

TEST(VerbaRelatorio, TheAnalyticStatementRunsFromTheLastClosingOfTheCompanysSeller)
{
    Relatorio f;
    // The same arguments go to the statement and to the previous balance, so each case ties the
    // two results together.
    struct Caso {
        const char *nome;
        SP_ERP_VBREL_ANALIT_ULTFECHTO_Args args;
        QStringList linhas;
        double saldoAnterior;
    };
    // With accounts the closing is no longer a line but part of the previous balance. For account
    // V on the 4th that is 100 + 5 = 105 and no line, since the -2 belongs to E; account E has no
    // share in the closing and starts at 0. Seller 8 has no closing: without accounts his 7 is a
    // line after a balance of 0, and by account it becomes the balance itself.
    const Caso casos[] = {
        // Without accounts the closing is the first line and the balance its sum.
        {"no accounts", {.PCOD_EMP = 1, .PCOD_VEND = 7}, {u"100.00"_s, u"5.00"_s, u"-2.00"_s}, 100},
        {"never closed", {.PCOD_EMP = 1, .PCOD_VEND = 8}, {u"7.00"_s}, 0},
        {"account V, the 4th", {1, 7, u"V"_s, dia(4), dia(4)}, {}, 105},
        {"account E, the 4th", {1, 7, u"E"_s, dia(4), dia(4)}, {u"-2.00"_s}, 0},
        {"every account, 3rd to 4th", {1, 7, u"T"_s, dia(3), dia(4)}, {u"5.00"_s, u"-2.00"_s}, 100},
        {"never closed, by account", {1, 8, u"T"_s, dia(1), dia(9)}, {}, 7},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const db::RowSet r = payables::SP_ERP_VBREL_ANALIT_ULTFECHTO(f.db, c.args);
        EXPECT_EQ(valores(r), c.linhas);
        // In these cases a start date marks the form by account. Without one, the invalid QDate
        // passed below goes together with porConta false.
        const bool porConta = c.args.PDT_INICIAL.has_value();
        EXPECT_DOUBLE_EQ(payables::SaldoAnteriorAnaliticoVerba(
                             f.db, 1, c.args.PCOD_VEND, porConta, c.args.PCOD_CONTA,
                             c.args.PDT_INICIAL.value_or(QDate())),
                         c.saldoAnterior);
    }
    // Row 0 is the closing, row 1 the credit of order 50 and row 2 the debit. The checks cover the
    // names joined from other tables and then the words shown for the codes F, S and 0.
    const db::RowSet r =
        payables::SP_ERP_VBREL_ANALIT_ULTFECHTO(f.db, {.PCOD_EMP = 1, .PCOD_VEND = 7});
    EXPECT_EQ(r.value(1, u"NOME_FANTASIA"_s).toString(), u"MERCADO BOM"_s);
    EXPECT_EQ(r.value(1, u"DESCRICAO"_s).toString(), u"ARROZ"_s);
    EXPECT_EQ(r.value(2, u"DESC_EVENT"_s).toString(), u"DEBITO"_s);
    EXPECT_EQ(r.value(0, u"TIPO_NAME"_s).toString(), u"Fechto."_s);
    EXPECT_EQ(r.value(2, u"TIPO_NAME"_s).toString(), u"Saída"_s);
    EXPECT_EQ(r.value(1, u"ORIGEM_NAME"_s).toString(), u"Automático"_s);
}

TEST(VerbaRelatorio, TheNarrowedStatementsKeepOneCustomerProductOrClass)
{
    Relatorio f;
    const SP_ERP_VBREL_ANALIT_ULTFECHTO_Args a{.PCOD_EMP = 1, .PCOD_VEND = 7};
    // The closing has no order and no product, so it drops out once the statement is narrowed: the
    // 100 that leads the full statement is absent from these results.
    const db::RowSet cli = payables::SP_ERP_VBREL_ANALIT_ULTFECHTO_POR_CLI(f.db, a, 1);
    EXPECT_EQ(valores(cli), (QStringList{u"5.00"_s, u"-2.00"_s}));
    // The narrowed forms differ in columns as well as rows: the customer form leaves out the
    // customer's name but keeps the event, and the product form leaves out the event.
    EXPECT_EQ(cli.columnIndex(u"NOME_FANTASIA"_s), -1);
    EXPECT_NE(cli.columnIndex(u"DESC_EVENT"_s), -1);
    // The customer of an order before the closing is not in the statement.
    EXPECT_TRUE(payables::SP_ERP_VBREL_ANALIT_ULTFECHTO_POR_CLI(f.db, a, 2).isEmpty());
    const db::RowSet prod = payables::SP_ERP_VBREL_ANALIT_ULTFECHTO_POR_PROD(f.db, a, 102);
    EXPECT_EQ(valores(prod), QStringList{u"-2.00"_s});
    EXPECT_EQ(prod.columnIndex(u"DESC_EVENT"_s), -1);
    // Class 9 holds product 101 alone. The 10 of the 1st is the same product but precedes the
    // closing, so one line remains.
    EXPECT_EQ(valores(payables::SP_ERP_VBREL_ANALIT_ULTFECHTO_POR_CLASSE(f.db, a, 9)),
              QStringList{u"5.00"_s});
}

TEST(VerbaRelatorio, EverySellersBalanceIsHisClosingPlusTheEntriesSince)
{
    Relatorio f;
    const db::RowSet r = payables::PRC_AFVC_CONS_VBCOMERCIAL_SINT_II(f.db, 1, u"T"_s, {}, {});
    // Asserted rather than expected, because the checks below read rows 0 and 1. Two rows also
    // show that company 2's seller stays out.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.value(0, u"NOME"_s).toString(), u"ANA"_s);
    EXPECT_EQ(db::toDate(r.value(0, u"DT_ULT_FECHTO"_s)), dia(2));
    EXPECT_DOUBLE_EQ(r.value(0, u"SALDO_ULT_FECHTO"_s).toDouble(), 100);
    // The closing plus what followed it: 100 + 5 - 2.
    EXPECT_DOUBLE_EQ(r.value(0, u"SALDO_ATUAL"_s).toDouble(), 103);
    // Without a closing the date stays null and the balance is the sum of the seller's entries,
    // here 7.
    EXPECT_TRUE(r.value(1, u"DT_ULT_FECHTO"_s).isNull());
    EXPECT_DOUBLE_EQ(r.value(1, u"SALDO_ATUAL"_s).toDouble(), 7);
    const db::RowSet v =
        payables::PRC_AFVC_CONS_VBCOMERCIAL_SINT_II(f.db, 1, u"V"_s, dia(1), dia(9));
    // Account V keeps the closing and the 5 but not the debit, which is on E. The period begins
    // before the closing, yet the 10 of the 1st is still left out, or this would be 115.
    EXPECT_DOUBLE_EQ(v.value(0, u"SALDO_ATUAL"_s).toDouble(), 105);
}

TEST(VerbaRelatorio, TheCustomerSearchListsTheCustomersOfTheSellersOrdersSinceHisClosing)
{
    Relatorio f;
    struct Caso {
        int vendedor;
        std::optional<int> codigo;
        QString nome;
        QStringList clientes;
    };
    // Customer 1 has two entries of order 50 and is listed once. Customer 2 exists, but his order
    // precedes the closing, so even his own code finds nobody. The name matches inside the text
    // regardless of case, and % is a plain character here; as a wildcard it would match the listed
    // customer. Seller 0 stands for every seller.
    const Caso casos[] = {
        {7, {}, {}, {u"1 MERCADO BOM"_s}},
        {7, {}, u"bom"_s, {u"1 MERCADO BOM"_s}},
        {7, {}, u"%"_s, {}},
        {7, 2, {}, {}},
        {8, {}, {}, {}},
        {0, {}, {}, {u"1 MERCADO BOM"_s}},
    };
    for (const Caso &c : casos) {
        const db::RowSet r =
            payables::PesquisaClientesExtratoVerba(f.db, 1, c.vendedor, c.codigo, c.nome);
        QStringList nomes;
        for (int i = 0; i < r.size(); ++i)
            nomes << r.value(i, u"COD_CLI"_s).toString() + u" "_s +
                         r.value(i, u"NOME_FANTASIA"_s).toString();
        EXPECT_EQ(nomes, c.clientes) << c.vendedor << " " << c.nome.toStdString();
    }
}

TEST(VerbaRelatorio, ThePrintedStatementsCarryTheirRunningBalances)
{
    Relatorio f;
    // Takes one column of the printed lines. value() gives an empty text past the end, so a
    // missing column fails the comparison instead of reading out of range.
    const auto saldos = [](const payables::ExtratoVerbaImpresso &e, int coluna) {
        QStringList out;
        for (const QStringList &l : e.linhas)
            out << l.value(coluna);
        return out;
    };
    struct Caso {
        const char *nome;
        payables::FiltroRelatorioVerba filtro;
        QString saldoAnterior;
        QStringList saldos;
        QString saldoAtual;
    };
    // A line's running balance includes that line. Without accounts the closing is itself the
    // first line, so adding it to the previous balance would start the column at 200. With
    // accounts the closing is not a line and the column starts from the previous balance: 100 + 5
    // = 105, then 103. With no lines the current balance equals the previous one, as for account
    // V.
    const Caso casos[] = {
        {"no accounts: the closing is the first line",
         {.vendedor = 7, .nomeVendedor = u"ANA"_s},
         u"100,00"_s,
         {u"100,00"_s, u"105,00"_s, u"103,00"_s},
         u"103,00"_s},
        {"never closed",
         {.vendedor = 8, .nomeVendedor = u"BRUNO"_s},
         u"0,00"_s,
         {u"7,00"_s},
         u"7,00"_s},
        {"accounts: seeded once with the previous balance",
         {7, u"ANA"_s, true, u"TODAS"_s, dia(3), dia(4)},
         u"100,00"_s,
         {u"105,00"_s, u"103,00"_s},
         u"103,00"_s},
        {"account V before the period",
         {7, u"ANA"_s, true, u"V - VERBA"_s, dia(4), dia(4)},
         u"105,00"_s,
         {},
         u"105,00"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const payables::ExtratoVerbaImpresso e =
            payables::MontaExtratoAnaliticoVerba(f.db, 1, c.filtro);
        EXPECT_EQ(e.titulo, u"[ Extrato Analítico ]"_s);
        EXPECT_EQ(e.saldoAnterior, c.saldoAnterior);
        // Column 10 is the running balance of the analytic form; the synthetic form further down
        // has it in column 3.
        EXPECT_EQ(saldos(e, 10), c.saldos);
        EXPECT_EQ(e.saldoAtual, c.saldoAtual);
    }
    const payables::ExtratoVerbaImpresso analitico =
        payables::MontaExtratoAnaliticoVerba(f.db, 1, {.vendedor = 7, .nomeVendedor = u"ANA"_s});
    EXPECT_EQ(analitico.vendedor, u"Vendedor: ANA"_s);
    EXPECT_EQ(analitico.linhas.value(1), (QStringList{u"03/03/2026"_s,
                                                      u"5,00"_s,
                                                      u"2"_s,
                                                      u"50"_s,
                                                      {},
                                                      {},
                                                      u"Entrada"_s,
                                                      u"MERCADO BOM"_s,
                                                      u"1"_s,
                                                      u"101 ARROZ"_s,
                                                      u"105,00"_s,
                                                      u"CREDITO"_s}));

    // By day after the closing: the first day opens with the closing's amount.
    const payables::ExtratoVerbaImpresso dias =
        payables::MontaExtratoSinteticoVerba(f.db, 1, {.vendedor = 7, .nomeVendedor = u"ANA"_s});
    EXPECT_EQ(dias.titulo, u"[ Extrato Sintético ]"_s);
    EXPECT_EQ(dias.saldoAnterior, u"100,00"_s);
    // The closing is not a line in this form: the 3rd ends at 100 + 5 and the 4th at 105 - 2.
    EXPECT_EQ(saldos(dias, 3), (QStringList{u"105,00"_s, u"103,00"_s}));
    EXPECT_EQ(dias.saldoAtual, u"103,00"_s);
    // Every seller (no seller chosen): ANA from her closing, BRUNO from his first entry.
    const payables::ExtratoVerbaImpresso todos = payables::MontaExtratoSinteticoVerba(f.db, 1, {});
    EXPECT_EQ(todos.vendedor, u"Vendedor: TODOS"_s);
    EXPECT_EQ(todos.saldoAnterior, u"100,00"_s);
    // Both sellers have entries on the 3rd, which share one line: 100 + 5 + 7 = 112, then 112 - 2
    // = 110. BRUNO adds nothing to the opening 100.
    EXPECT_EQ(saldos(todos, 3), (QStringList{u"112,00"_s, u"110,00"_s}));
    // Split by accounts: the account's days of the period after the balance before it.
    const payables::ExtratoVerbaImpresso conta = payables::MontaExtratoSinteticoVerba(
        f.db, 1, {7, u"ANA"_s, true, u"E - EMPRESA"_s, dia(3), dia(4)});
    EXPECT_EQ(conta.saldoAnterior, u"0,00"_s);
    // The cells are date, entries, exits and balance. The 3rd has no line, as its credit is not on
    // account E, and the balance starts at 0 because the closing is on V.
    EXPECT_EQ(conta.linhas, (QList<QStringList>{{u"04/03/2026"_s, u"0,00"_s, u"-2,00"_s,
                                                 u"-2,00"_s}}));
}

TEST(VerbaRelatorio, TheDayStatementTakesAccountPeriodAndEverySeller)
{
    Relatorio f;
    using Args = payables::SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO_Args;
    // "saldo entrada saida dd" per row.
    const auto dias = [](const db::RowSet &r) {
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << u"%1 %2 %3 %4"_s.arg(r.value(i, u"VLR_SALDO"_s).toDouble())
                       .arg(r.value(i, u"VLR_ENTRADA"_s).toDouble())
                       .arg(r.value(i, u"VLR_SAIDA"_s).toDouble())
                       .arg(db::toDate(r.value(i, u"DATA"_s)).day());
        return out;
    };
    struct Caso {
        const char *nome;
        Args args;
        QStringList linhas;
    };
    // VLR_SALDO is the opening balance and stands on the first row, with 0 on the row after it.
    // Every seller without accounts gives 100 and entries of 5 + 7 = 12; with accounts and a
    // period seller 8's 7 moves into the opening, 100 + 7 = 107, and leaves entries of 5. When no
    // day with entries is left, one row still carries the balance, dated on the period's first
    // day: 105 on the 4th, 7 on the 1st.
    const Caso casos[] = {
        {"the balance query's form", {.PCOD_EMP = 1, .PCOD_VEND = 7}, {u"100 5 0 3"_s, u"0 0 -2 4"_s}},
        {"every seller", {.PCOD_EMP = 1}, {u"100 12 0 3"_s, u"0 0 -2 4"_s}},
        {"account V, only the balance before the 4th",
         {1, 7, u"V"_s, dia(4), dia(4)},
         {u"105 0 0 4"_s}},
        {"account E: the closing is not its", {1, 7, u"E"_s, dia(3), dia(4)}, {u"0 0 -2 4"_s}},
        {"every seller and account, a seller never closed from his first entry",
         {1, 0, u"T"_s, dia(1), dia(9)},
         {u"107 5 0 3"_s, u"0 0 -2 4"_s}},
        {"never closed: his first entry is the balance", {1, 8, u"T"_s, dia(1), dia(9)},
         {u"7 0 0 1"_s}},
        {"another company's seller", {.PCOD_EMP = 3, .PCOD_VEND = 7}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(dias(payables::SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO(f.db, c.args)), c.linhas);
    }
    // Every seller's balance is the sum of theirs.
    double soma = 0;
    // As the opening balance appears once, adding the three columns over all rows gives the total:
    // 100 + 12 - 2 = 110, which is 103 + 7.
    const db::RowSet todos = payables::SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO(f.db, Args{1});
    for (int i = 0; i < todos.size(); ++i)
        for (const char *campo : {"VLR_SALDO", "VLR_ENTRADA", "VLR_SAIDA"})
            soma += todos.value(i, QString::fromLatin1(campo)).toDouble();
    EXPECT_DOUBLE_EQ(soma, payables::SaldoVerbaVendedor(f.db, 1, 7) +
                               payables::SaldoVerbaVendedor(f.db, 1, 8));
}

TEST(VerbaRelatorio, TheProductSearchListsTheCompanysProductsByCodeOrDescription)
{
    Relatorio f;
    // This description also contains rro, so the search for that text tests the company condition
    // together with the match.
    f.db.exec(u"INSERT INTO CE_PRODUTOS VALUES (2, 103, 'ARROZ DA OUTRA', 9)"_s);
    struct Caso {
        std::optional<int> codigo;
        QString descricao;
        QStringList produtos;
    };
    // Product 103 is not found even by its exact code, since it belongs to company 2. The
    // underscore is a plain character here; as a wildcard it would match both products.
    const Caso casos[] = {
        {{}, {}, {u"101 ARROZ"_s, u"102 FEIJAO"_s}},
        {{}, u"rro"_s, {u"101 ARROZ"_s}},
        {{}, u"_"_s, {}},
        {102, {}, {u"102 FEIJAO"_s}},
        {103, {}, {}},
    };
    for (const Caso &c : casos) {
        const db::RowSet r = payables::PesquisaProdutosExtratoVerba(f.db, 1, c.codigo, c.descricao);
        QStringList nomes;
        for (int i = 0; i < r.size(); ++i)
            nomes << r.value(i, u"COD_PROD"_s).toString() + u" "_s +
                         r.value(i, u"DESCRICAO"_s).toString();
        EXPECT_EQ(nomes, c.produtos) << c.descricao.toStdString();
    }
    // The code is the number before the first dash, so a dash inside the name does not disturb it.
    // Text with no number there gives nullopt rather than 0.
    EXPECT_EQ(payables::CodigoResultadoPesquisaVerba(u"12-MERCADO-BOM"_s), 12);
    EXPECT_EQ(payables::CodigoResultadoPesquisaVerba(u""_s), std::nullopt);
    EXPECT_EQ(payables::CodigoResultadoPesquisaVerba(u"A-B"_s), std::nullopt);
}

TEST(VerbaRelatorio, TheOtherVariantsPrintTheirTitlesColumnsAndTotals)
{
    Relatorio f;
    // The last argument restricts the sellers: nullopt lists them all, a list keeps the ones it
    // names.
    const payables::ExtratoVerbaImpresso todos =
        payables::MontaExtratoSinteticoIIVerba(f.db, 1, {}, std::nullopt);
    EXPECT_EQ(todos.titulo, u"[ Extrato Sintético - Por Vendedor ]"_s);
    // The cells are seller, date of the last closing, its balance and the current balance. A
    // seller who never closed prints a blank date and 0,00.
    EXPECT_EQ(todos.linhas, (QList<QStringList>{
                                {u"7 ANA"_s, u"02/03/2026"_s, u"100,00"_s, u"103,00"_s},
                                {u"8 BRUNO"_s, {}, u"0,00"_s, u"7,00"_s}}));
    EXPECT_EQ(todos.resumo,
              (QStringList{u"Total Vendedores: 2"_s, u"Saldo Atual Total: 110,00"_s}));
    // A restricted user's list.
    const payables::ExtratoVerbaImpresso lista =
        payables::MontaExtratoSinteticoIIVerba(f.db, 1, {}, QList<int>{8});
    EXPECT_EQ(lista.linhas.size(), 1);
    // The summary counts and adds the listed sellers alone: 7,00 here against 103 + 7 = 110,00
    // above.
    EXPECT_EQ(lista.resumo, (QStringList{u"Total Vendedores: 1"_s, u"Saldo Atual Total: 7,00"_s}));

    const payables::FiltroRelatorioVerba ana{.vendedor = 7, .nomeVendedor = u"ANA"_s};
    using payables::RecorteExtratoVerba;
    // escolhido is a text of code and name: its code selects the rows, and linha is how the
    // heading shows the choice.
    struct Caso {
        RecorteExtratoVerba recorte;
        QString escolhido, titulo, linha;
        int colunas;
        QStringList primeira;
    };
    // The forms arrange their columns differently, so the whole first line is compared. For
    // customer and product the chosen text is printed as it stands, while for the class the code
    // is cut off and 9-GRAOS becomes GRAOS.
    const Caso casos[] = {
        {RecorteExtratoVerba::Cliente, u"1-MERCADO BOM"_s, u"[ Extrato Analítico por Cliente ]"_s,
         u"Cliente: 1-MERCADO BOM"_s, 12,
         {u"03/03/2026"_s, u"5,00"_s, {}, u"2"_s, u"50"_s, {}, {}, u"Entrada"_s,
          u"Automático"_s, u"1"_s, u"101 ARROZ"_s, u"CREDITO"_s}},
        {RecorteExtratoVerba::Produto, u"102-FEIJAO"_s, u"[ Extrato Analítico por Produto ]"_s,
         u"Produto: 102-FEIJAO"_s, 10,
         {u"04/03/2026"_s, u"-2,00"_s, {}, {}, u"Saída"_s, u"Automático"_s, u"2"_s, u"50"_s, {},
          u"1"_s}},
        {RecorteExtratoVerba::Classe, u"9-GRAOS"_s, u"[ Extrato Analítico por Classe ]"_s,
         u"Classe: GRAOS"_s, 12,
         {u"03/03/2026"_s, u"5,00"_s, {}, {}, u"Entrada"_s, u"Automático"_s, u"2"_s, u"50"_s, {},
          u"1"_s, u"101"_s, u"ARROZ"_s}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo.toStdString());
        const payables::ExtratoVerbaImpresso e =
            payables::MontaExtratoAnaliticoRecorteVerba(f.db, 1, ana, c.recorte, c.escolhido);
        EXPECT_EQ(e.titulo, c.titulo);
        EXPECT_EQ(e.vendedor, u"Vendedor: ANA"_s);
        EXPECT_EQ(e.escolhido, c.linha);
        EXPECT_EQ(e.colunas.size(), c.colunas);
        EXPECT_EQ(e.linhas.value(0), c.primeira);
        EXPECT_TRUE(e.paisagem);
        EXPECT_EQ(e.colunaSaldo, -1); // no running balance
    }
}
