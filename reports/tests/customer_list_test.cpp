// The customer list: each filter alone, the orders, the registration period read from its text,
// the unreadable registration date refused, and the drawn columns.
#include "framework/core/errors.h"
#include "framework/report/page_dump.h"
#include "framework/testing/statement_plans.h"
#include "reports/customer_list.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// ALFA (10): seller 5, city 1 SANTOS, condition 2 A VISTA, 5% discount, credit controlled,
// registered 10/03/2024. BETA (11): seller 7, city 2 ARARAS, condition 3 30 DIAS, registered
// 15/01/2024. GAMA (12): seller 5, city 2, inactive, an empty registration. DELTA (13): no
// seller, city or condition, registered "1/3/2024", corporate name AZUL COMERCIO. Company 2's
// customer 10 stays apart.
struct RelacaoClientes : ::testing::Test, reports::testing::VendasFixture {
    // Builds on the customers the shared fixture already holds: the UPDATEs below fill in 10 to
    // 13. The order matters, since these UPDATEs select by customer code alone and company 2's
    // customer 10 must not exist yet when they run.
    RelacaoClientes()
    {
        // The names sort opposite to the codes (ARARAS is 2, SANTOS is 1), so ordering by city
        // code instead of by name would give a different list.
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 1, 'SANTOS', 'SP'), (1, 2, 'ARARAS', 'SP')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES"
                " (1, 2, 'A VISTA'), (1, 3, '30 DIAS')"_s);
        db.exec(
            u"UPDATE TCLIENTES SET VENDEDOR = 5, CIDADE = 1, CPG = 2, DESCONTO = 5,"
            " FLAG = 'S', DT_CADASTRO = '10/03/2024', CNPJ = '12345678000199' WHERE COD_CLI = 10"_s);
        db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 7, CIDADE = 2, CPG = 3, ATIVO = 'S',"
                " DT_CADASTRO = '15/01/2024' WHERE COD_CLI = 11"_s);
        db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 5, CIDADE = 2, ATIVO = 'N', DT_CADASTRO = ''"
                " WHERE COD_CLI = 12"_s);
        // One-digit day and month make this text shorter than dd/mm/yyyy. The tests count on that:
        // the customer is left out of the period filter although 1 March lies inside it, and the
        // date check lets the text pass.
        db.exec(u"UPDATE TCLIENTES SET DT_CADASTRO = '1/3/2024', RAZAO_SOCIAL = 'AZUL COMERCIO'"
                " WHERE COD_CLI = 13"_s);
        // Inserted last and given seller 5 and city 1, like ALFA, so a query that forgot the
        // company would return a second customer 10.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR, CIDADE)"
                " VALUES (2, 10, 'OUTRA', 5, 1)"_s);
    }
    // The period is set here but has no effect until PCLIATIVOS is 1, which is why the plain call
    // also returns customer 12 with its empty registration.
    static SP_ERP_CONS_CLIENTESPORVENDEDOR_Args args()
    {
        return {.PCOD_EMP = 1, .PDT_INI = QDate(2024, 1, 1), .PDT_FINAL = QDate(2024, 3, 31)};
    }
    // Returns the codes in row order, so each comparison checks the sorting too.
    QList<int> clientes(const SP_ERP_CONS_CLIENTESPORVENDEDOR_Args &a)
    {
        const db::RowSet r = SP_ERP_CONS_CLIENTESPORVENDEDOR(db, a);
        QList<int> out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"COD_CLI"_s).toInt();
        return out;
    }
};

// Starts from the same values as args() and applies one change. Keep the two in step, as the
// expected lists assume the same company and period.
template <typename F> SP_ERP_CONS_CLIENTESPORVENDEDOR_Args com(F muda)
{
    SP_ERP_CONS_CLIENTESPORVENDEDOR_Args a{
        .PCOD_EMP = 1, .PDT_INI = QDate(2024, 1, 1), .PDT_FINAL = QDate(2024, 3, 31)};
    muda(a);
    return a;
}

} // namespace

TEST_F(RelacaoClientes, EachFilterAndOrder)
{
    using A = SP_ERP_CONS_CLIENTESPORVENDEDOR_Args;
    // Trade names sort ALFA, BETA, DELTA, GAMA, hence 10, 11, 13, 12; AZUL COMERCIO moves 13 to
    // second place by corporate name. In the last three orders a customer without the value comes
    // first and ties fall back to the trade name: by city that is 13, then ARARAS with 11 and 12,
    // then SANTOS with 10. By condition 13 and 12 have none, and "30 DIAS" sorts before "A VISTA".
    // Customers 10 and 13 are expected as active although the constructor does not touch their
    // ATIVO.
    const struct {
        const char *nome;
        A a;
        QList<int> esperados;
    } casos[] = {
        {"every customer by trade name", args(), {10, 11, 13, 12}},
        {"by corporate name", com([](A &a) { a.PORDEM_CLI = 1; }), {10, 13, 11, 12}},
        {"one seller", com([](A &a) { a.PCOD_VEND = 5; }), {10, 12}},
        {"one city", com([](A &a) { a.PCOD_CID = 2; }), {11, 12}},
        {"one condition", com([](A &a) { a.PCOND_PAGTO = 3; }), {11}},
        {"active", com([](A &a) { a.PSITUACAO = u"S"_s; }), {10, 11, 13}},
        {"inactive", com([](A &a) { a.PSITUACAO = u"N"_s; }), {12}},
        {"with discount", com([](A &a) { a.PDESCONTO = u"S"_s; }), {10}},
        {"without credit control",
         com([](A &a) { a.PSEM_CONTROLE_CREDITO = u"S"_s; }),
         {11, 13, 12}},
        {"registered in the period", com([](A &a) { a.PCLIATIVOS = 1; }), {10, 11}},
        {"registered in March",
         com([](A &a) {
             // Turns the registration period on. With both ends on 10 March, the day ALFA was
             // registered, the case shows that the two limits are inclusive.
             a.PCLIATIVOS = 1;
             a.PDT_INI = QDate(2024, 3, 10);
             a.PDT_FINAL = QDate(2024, 3, 10);
         }),
         {10}},
        {"by seller's name, none first", com([](A &a) { a.PORDEM = 2; }), {13, 10, 12, 11}},
        {"by city, none first", com([](A &a) { a.PORDEM = 3; }), {13, 11, 12, 10}},
        {"by condition, none first", com([](A &a) { a.PORDEM = 4; }), {13, 12, 11, 10}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(clientes(c.a), c.esperados) << c.nome;

    // The codes stored on the customer come back as names. Row 0 is ALFA and row 3 is GAMA, the
    // inactive one.
    const db::RowSet r = SP_ERP_CONS_CLIENTESPORVENDEDOR(db, args());
    EXPECT_EQ(r.value(0, u"CIDADE"_s).toString(), u"SANTOS"_s);
    EXPECT_EQ(r.value(0, u"COND_PAGTO"_s).toString(), u"A VISTA"_s);
    EXPECT_EQ(r.value(0, u"NOME"_s).toString(), u"ANA"_s);
    EXPECT_EQ(r.value(0, u"SITUACAO"_s).toString(), u"ATIVO"_s);
    EXPECT_EQ(r.value(3, u"SITUACAO"_s).toString(), u"INATIVO"_s);
}

TEST_F(RelacaoClientes, AnImpossibleRegistrationDateIsRefusedNamingIt)
{
    // The constructor's data already holds '' and '1/3/2024', so this first call covers both.
    EXPECT_NO_THROW(ConfereDatasCadastro(db, 1)) << "short and empty texts are not dates to read";
    // This text has the full length of a date but names a day that does not exist. It goes first
    // to company 2 and then to customer 13 of company 1, to show that the check looks at the given
    // company alone.
    db.exec(u"UPDATE TCLIENTES SET DT_CADASTRO = '31/02/2024' WHERE COD_EMP = 2"_s);
    EXPECT_NO_THROW(ConfereDatasCadastro(db, 1)) << "another company's customer";
    db.exec(
        u"UPDATE TCLIENTES SET DT_CADASTRO = '31/02/2024' WHERE COD_EMP = 1 AND COD_CLI = 13"_s);
    // Written as try and catch instead of EXPECT_THROW because the message is examined too: it has
    // to quote the offending text so that the user can find the customer. Reaching ADD_FAILURE
    // means that nothing was thrown.
    try {
        ConfereDatasCadastro(db, 1);
        ADD_FAILURE() << "31/02/2024 accepted";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"31/02/2024"_s)) << e.message().toStdString();
    }
}

TEST_F(RelacaoClientes, DrawsTheChosenNameAndHidesTheColumnsOfAChosenFilter)
{
    // The captions are drawn as given; the query does not read them. The two false flags drop the
    // seller and status columns, and razaoSocial picks the corporate name.
    CabecalhoRelacaoClientes cab{.vendedor = u"005-ANA"_s,
                                 .periodo = u"Período : Todos clientes exibidos"_s,
                                 .cidade = u"Todas"_s,
                                 .situacao = u"Ativos"_s,
                                 .filtros = u"Sem Desconto e Com Controle de Crédito"_s,
                                 .condicao = u"000-TODAS"_s,
                                 .ordem = u"Por Cliente"_s,
                                 .mostraVendedor = false,
                                 .mostraSituacao = false,
                                 .razaoSocial = true,
                                 .emissao = QDateTime(QDate(2024, 3, 25), QTime(9, 30))};
    auto a = args();
    // Seller 5 has customers 10 and 12, hence the total of 2 looked for below.
    a.PCOD_VEND = 5;
    const QString dump =
        report::dumpPages(DesenhaRelacaoClientes(SP_ERP_CONS_CLIENTESPORVENDEDOR(db, a), cab));
    for (const QString &t : {u"Relação de Clientes"_s, u"Vendedor  : 005-ANA"_s,
                             u"Filtros: Sem Desconto e Com Controle de Crédito"_s, u"ALFA LTDA"_s,
                             u"12345678000199"_s, u"Total de Registros: 2"_s})
        EXPECT_TRUE(dump.contains(u"text "_s + t + u"\n"_s)) << t.toStdString() << "\n"
                                                             << dump.toStdString();
    // The line end makes this match the trade name alone; "ALFA LTDA" does not trip it. In the
    // same way "005-ANA" in the heading is not taken for a seller cell.
    EXPECT_FALSE(dump.contains(u"text ALFA\n"_s));
    EXPECT_FALSE(dump.contains(u"text Situação\n"_s));
    EXPECT_FALSE(dump.contains(u"text ANA\n"_s)) << "the seller column hidden";

    cab.mostraVendedor = cab.mostraSituacao = true;
    cab.razaoSocial = false;
    // Four real rows plus 36 copies of the first make 40, enough to run on to a second page. The
    // fourth row, GAMA, supplies the INATIVO looked for below.
    db::RowSet muitos = SP_ERP_CONS_CLIENTESPORVENDEDOR(db, args());
    while (muitos.size() < 40)
        muitos.rows << muitos.rows.front();
    const report::Document doc = DesenhaRelacaoClientes(muitos, cab);
    // The check of the running count needs a page break, so the test stops here if everything fits
    // on one page.
    ASSERT_GE(doc.pages.size(), 2u);
    const QString todas = report::dumpPages(doc);
    EXPECT_TRUE(todas.contains(u"text ALFA\n"_s));
    EXPECT_TRUE(todas.contains(u"text INATIVO\n"_s));
    EXPECT_TRUE(todas.contains(u"text Situação\n"_s));
    // The running count at the foot of each page.
    const qsizetype primeira = todas.indexOf(u"text Total de Registros: "_s);
    // The first total in the dump belongs to page 1 and must be below 40; the full 40 appears
    // further on.
    EXPECT_FALSE(todas.mid(primeira).startsWith(u"text Total de Registros: 40\n"_s));
    EXPECT_TRUE(todas.contains(u"text Total de Registros: 40\n"_s));
}

// 20,000 customers a company: one statement a run, never a read of the customers per row.
TEST_F(RelacaoClientes, ReadsTheCustomersOnceARun)
{
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    auto a = args();
    // The period filter and the ordering by city are both switched on, so the recorded statement
    // includes the work of each.
    a.PCLIATIVOS = 1;
    a.PORDEM = 3;
    SP_ERP_CONS_CLIENTESPORVENDEDOR(db, a);
    ConfereDatasCadastro(db, 1);
    db.setStatementRecorder(nullptr);
    // One statement for the list and one for the date check, whatever the number of customers.
    EXPECT_EQ(gravador.statements().size(), 2u);
    // The list is every customer of the company by its nature; SQLite's plan check reports
    // every company read, so the plans are asked of PostgreSQL as a new database plans them.
    if (!tarvo::testing::TestDatabase::onPostgres())
        return;
    // Each scan returned is a failure; an empty result passes.
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansPerRowWhenFresh(db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " per row ("
                      << s.planLine.toStdString() << ")";
}
