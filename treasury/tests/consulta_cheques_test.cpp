/*
 * Runs the cheque report and the cheque query lists against a small hand-made database and
 * compares the cheque ids that come back. The fixture's constructor inserts the rows, each test
 * builds its own fixture, and two helpers reduce a result to its ids in the order returned, so
 * sorting and repeated rows are checked along with the filtering. The last two tests add thousands
 * of rows, attach a statement recorder while the queries run, and then examine the plans of the
 * recorded SQL. The recorder goes on after the bulk inserts and comes off before the plans are
 * examined, so that just the queries under test are judged.
 */
#include "treasury/consulta_cheques.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "treasury/movimentacao_cheques.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: cheque 1 "D'AVILA" deposited, scheduled before, paying three instalments of title
// 100 of customer 7 (branch 1); cheque 2 "MARIA" of branch 2 returned with reason 11, paying a
// payable instalment of supplier 9; cheque 3 "JOSE" available without links; cheques 4 and 5
// issued, 5 written off on 03/03/2026. Company 2's cheque 1.
struct Consulta {
    // t has to stay declared above db: members are initialised in declaration order, and db is a
    // reference obtained from t.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, receivables::registerReceivablesSchema,
                    payables::registerPayablesSchema, registerTreasurySchema}};
    db::Database &db = t.db();

    Consulta()
    {
        db.exec(u"INSERT INTO TS_ALINEAS (COD_ALINEA, DESCRICAO) VALUES (11, 'SEM FUNDOS')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 7, 'PADARIA SOL LTDA', 'PADARIA SOL')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
                " (1, 9, 'MOINHO SA', 'MOINHO')"_s);
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI) VALUES"
                " (1, 1, 100, 'DP', '1', 7)"_s);
        cheque(1, 1, 1, u"2"_s, u"D'AVILA"_s, u"N"_s);
        // The update names no company, so it has to run before company 2's cheque 1 is inserted at
        // the end of the constructor; otherwise that cheque would be scheduled and deposited as
        // well.
        db.exec(u"UPDATE TS_CHEQUE SET DPR_DATA = ?, DEP_DATA = ?, DEP_USUARIO = 'ANA' WHERE"
                " CHEQUE_ID = 1"_s,
                {QDate(2026, 3, 2).startOfDay(), QDate(2026, 3, 3).startOfDay()});
        // Three links on one cheque make the report repeat cheque 1 on three rows, while the query
        // lists still show it once.
        for (int p : {1, 2, 3})
            db.exec(u"INSERT INTO TS_CHEQUE_TITULO_CR (CHEQUE_ID, COD_EMP, COD_FIL, TITULO_CR,"
                    " TIPO, SERIE, PARCELA) VALUES (1, 1, 1, 100, 'DP', '1', ?)"_s,
                    {p});
        cheque(1, 2, 2, u"4"_s, u"MARIA"_s, u"N"_s);
        db.exec(u"UPDATE TS_CHEQUE SET DEV_ALINEA = 11 WHERE CHEQUE_ID = 2"_s);
        // Payable title 300 itself is not inserted. The link's COD_FORN 9 is the one path in this
        // data from cheque 2 to the supplier MOINHO.
        db.exec(u"INSERT INTO TS_CHEQUE_TITULO_CP (CHEQUE_ID, COD_EMP, COD_FIL, TITULO_CP, TIPO,"
                " PARCELA, COD_FORN, FLAG) VALUES (2, 1, 2, 300, 'NF', 1, 9, 'N')"_s);
        cheque(1, 3, 1, u"0"_s, u"JOSE"_s, u"N"_s);
        cheque(1, 4, 1, u"1"_s, u"EMPRESA"_s, u"S"_s);
        cheque(1, 5, 1, u"1"_s, u"EMPRESA"_s, u"S"_s);
        // The write-off date is all that separates cheque 5 from cheque 4 in status, owner and
        // kind, which is what the open and settled lists have to tell apart.
        db.exec(u"UPDATE TS_CHEQUE SET DT_BAIXA = ? WHERE CHEQUE_ID = 5"_s,
                {QDate(2026, 3, 3).startOfDay()});
        // Same id, status and name as company 1's cheque 1, so a query that lost its company
        // condition would bring back an extra 1.
        cheque(2, 1, 1, u"2"_s, u"D'AVILA"_s, u"N"_s);
    }

    // Number, value and payment date follow from the id: id 3 gives number 103, value 30.0 and
    // payment on 03/03/2026. The id is used as a day of March, so it must stay between 1 and 31
    // for the date to be valid. The bank is stored as '001' for all cheques, which the bank
    // filter's case relies on.
    void cheque(int emp, int id, int fil, const QString &status, const QString &nome,
                const QString &emitido)
    {
        db.exec(u"INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, COD_FIL, COD_BAN, AGENCIA,"
                " CONTA_CORRENTE, NUM_CHEQ, VALOR_CHEQ, DATA_PAGTO, DATA_MOVTO, STATUS, EMITIDO,"
                " NOME_CHEQUE, CPF_CHEQUE) VALUES (?, ?, ?, '001', '1234', '5678', ?, ?, ?, ?, ?,"
                " ?, ?, '12345678909')"_s,
                {id, emp, fil, QString::number(100 + id), 10.0 * id,
                 QDate(2026, 3, id).startOfDay(), QDate(2026, 3, 1).startOfDay(), status, emitido,
                 nome});
    }

    // Keeps the row order and the repeats, so comparing with a list such as 1, 1, 1, 2 also checks
    // the sorting and the number of links per cheque.
    static QList<int> cheques(const db::RowSet &r)
    {
        QList<int> out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"CHQ_CHEQUE_ID"_s).toInt();
        return out;
    }
};

// The counterpart of Consulta::cheques for the query functions, which return structs instead of a
// row set.
QList<int> ids(const QList<ChequeConsultado> &l)
{
    QList<int> out;
    for (const ChequeConsultado &c : l)
        out << c.chequeId;
    return out;
}

} // namespace

// One row per cheque and linked instalment, receivable before payable, the titles' parties.
TEST(ConsultaCheques, ReportRowsPerChequeAndLink)
{
    Consulta f;
    const db::RowSet r = PRC_ERP_TS_CONS_CHEQUES(f.db, {.PCOD_EMP = 1});
    // Seven rows: three for cheque 1's links, one for cheque 2's payable link, and one each for
    // cheques 3, 4 and 5, which have no link but must not drop out. Company 2's cheque is absent.
    EXPECT_EQ(Consulta::cheques(r), (QList<int>{1, 1, 1, 2, 3, 4, 5}));
    EXPECT_EQ(r.value(0, u"FINANC_TIPO"_s).toString(), u"01_CR"_s);
    // Row 2 is the third link of cheque 1, so the instalments come in ascending order within the
    // cheque.
    EXPECT_EQ(r.value(2, u"CHQCR_PARCELA"_s).toInt(), 3);
    EXPECT_EQ(r.value(0, u"REL_TIT_CLIRAZAO"_s).toString(), u"PADARIA SOL LTDA"_s);
    EXPECT_EQ(r.value(0, u"CHQ_STATUS_TRAD"_s).toString(), u"DEPOSITADO"_s);
    EXPECT_EQ(r.value(3, u"FINANC_TIPO"_s).toString(), u"02_CP"_s);
    EXPECT_EQ(r.value(3, u"REL_TIT_FORN_FANTASIA"_s).toString(), u"MOINHO"_s);
    EXPECT_EQ(r.value(3, u"ALIN_DESCRICAO"_s).toString(), u"SEM FUNDOS"_s);
    // In Qt a null QString equals an empty one, so this accepts NULL or empty text; the next check
    // insists on a real NULL in the link's column.
    EXPECT_EQ(r.value(4, u"FINANC_TIPO"_s).toString(), QString());
    EXPECT_TRUE(r.value(4, u"CHQCR_COD_FIL"_s).isNull());
}

// Each filter alone, values bound: a name with an apostrophe is found as typed.
TEST(ConsultaCheques, ReportFiltersBindTheirValues)
{
    // One filter case: a label for failure messages, a function that sets its filter on otherwise
    // default arguments, and the cheque ids expected in row order.
    struct Caso {
        const char *nome;
        std::function<void(PRC_ERP_TS_CONS_CHEQUES_Args &)> muda;
        QList<int> esperados;
    };
    // The first case puts blanks around the name and still expects D'AVILA, so outer blanks must
    // not count. In the statuses case the label names 0 before 4, yet cheque 2 (status 4) comes
    // before cheque 3 (status 0): rows follow the cheque, not the filter. The bank case gives 1
    // where '001' is stored and expects all seven rows.
    const QList<Caso> casos{
        {"name as typed", [](auto &a) { a.PNOME_CHEQUE = u" D'AVILA "_s; }, {1, 1, 1}},
        {"name containing, any case",
         [](auto &a) {
             // The piece starts with the apostrophe and is in lower case, so it matches D'AVILA
             // only if the quote is kept as data and case is ignored.
             a.PNOME_CHEQUE = u"'avi"_s;
             a.PNOME_SEMELHANCA = true;
         },
         {1, 1, 1}},
        {"a percent sign is a character", [](auto &a) {
             // No name in the data holds a percent sign, so nothing is expected. Were it taken as
             // a LIKE wildcard, all seven rows would come back.
             a.PNOME_CHEQUE = u"%"_s;
             a.PNOME_SEMELHANCA = true;
         }, {}},
        {"branches", [](auto &a) { a.PCOD_DIV_CHQ = app::MontaFiltroFiliais(u"002-FILIAL"_s); },
         {2}},
        {"all branches", [](auto &a) { a.PCOD_DIV_CHQ = app::MontaFiltroFiliais(u"000-TODAS"_s); },
         {1, 1, 1, 2, 3, 4, 5}},
        {"statuses",
         [](auto &a) { a.PSTATUS = app::MontaFiltroStatus(u"0-DISPONIVEL,4-DEVOLVIDO"_s); },
         {2, 3}},
        {"reasons", [](auto &a) { a.PDEV_ALINEA = app::MontaFiltroAlineas(u"11-SEM FUNDOS"_s); },
         {2}},
        {"receivable links", [](auto &a) { a.PVINC_CR = u"S"_s; }, {1, 1, 1}},
        {"payable links", [](auto &a) { a.PVINC_CP = u"S"_s; }, {2}},
        {"issued only", [](auto &a) { a.PCHQ_EMIT = u"S"_s; }, {4, 5}},
        {"bank as typed", [](auto &a) { a.PCOD_BAN = u"1"_s; }, {1, 1, 1, 2, 3, 4, 5}},
        {"payment period",
         [](auto &a) {
             // Cheques 2 and 3 are due exactly on the first and last day of the period, so both
             // ends must be inclusive.
             a.PDATA_PAGTO_INI = QDate(2026, 3, 2);
             a.PDATA_PAGTO_FIM = QDate(2026, 3, 3);
         },
         {2, 3}},
    };
    Consulta f;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Fresh arguments on each pass keep one case's filter from leaking into the next, although
        // the cases share one database.
        PRC_ERP_TS_CONS_CHEQUES_Args a{.PCOD_EMP = 1};
        c.muda(a);
        EXPECT_EQ(Consulta::cheques(PRC_ERP_TS_CONS_CHEQUES(f.db, a)), c.esperados);
    }
}

// "Programado" lists every cheque once scheduled; "Emitidos" with neither box both kinds.
TEST(ConsultaCheques, QueryWindowLists)
{
    Consulta f;
    const auto terceiros = [&](SituacaoConsulta s) {
        return ids(ConsultaChequesTerceiros(f.db, {.company = 1, .situacao = s}));
    };
    EXPECT_EQ(terceiros(SituacaoConsulta::Programado), QList<int>{1});
    // Cheque 1 is in this list as well as in the scheduled one: its status is 2 and it still
    // carries a scheduling date.
    EXPECT_EQ(terceiros(SituacaoConsulta::Depositado), QList<int>{1});
    EXPECT_EQ(terceiros(SituacaoConsulta::Devolvido), QList<int>{2});
    EXPECT_TRUE(terceiros(SituacaoConsulta::Utilizado).isEmpty());
    // The deposited cheque pays titles of type DP, so asking for type NF has to leave the list
    // empty.
    EXPECT_EQ(ids(ConsultaChequesTerceiros(
                  f.db, {.company = 1, .situacao = SituacaoConsulta::Depositado,
                         .tipoDocumento = u"NF"_s})),
              QList<int>{});
    EXPECT_EQ(MensagemSemCheques(SituacaoConsulta::Programado), u"Não existe cheque programado"_s);
    const auto emitidos = [&](bool abertos, bool liquidados) {
        return ids(ConsultaChequesEmitidos(
            f.db, {.company = 1, .codFil = 1, .abertos = abertos, .liquidados = liquidados}));
    };
    EXPECT_EQ(emitidos(false, false), (QList<int>{4, 5}));
    EXPECT_EQ(emitidos(true, false), QList<int>{4});
    EXPECT_EQ(emitidos(false, true), QList<int>{5});
    // Cheque 5 was written off on 03/03/2026, one day before this period starts.
    EXPECT_EQ(ids(ConsultaChequesEmitidos(f.db, {.company = 1,
                                                 .codFil = 1,
                                                 .liquidados = true,
                                                 .baixaIni = QDate(2026, 3, 4),
                                                 .baixaFim = QDate(2026, 3, 9)})),
              QList<int>{});
}

// Over 20,000 cheques the movement's origin list and the report read through the status index
// and run no statement per row.
TEST(ConsultaCheques, PlansUseTheStatusIndex)
{
    Consulta f;
    // Adds cheques 1001 to 21000, spread evenly over branches 1 and 2 and all with status '1', so
    // a search for deposited cheques has few rows to find in a large table.
    f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 20000)"
              " INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, COD_FIL, STATUS, VALOR_CHEQ, EMITIDO)"
              " SELECT 1000 + X, 1, 1 + X % 2, '1', 10, 'N' FROM N"_s);
    // Gives each added cheque one receivable link, so reading the link table whole would be just
    // as costly as reading the cheques whole.
    f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 20000)"
              " INSERT INTO TS_CHEQUE_TITULO_CR (CHEQUE_ID, COD_EMP, COD_FIL, TITULO_CR, TIPO,"
              " SERIE, PARCELA) SELECT 1000 + X, 1, 1, X, 'DP', '1', 1 FROM N"_s);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    // The results of this call and the next are dropped; they run so that their statements are
    // recorded.
    ChequesOrigem(f.db, {.company = 1, .codFil = 1, .origem = SituacaoCheque::Depositado});
    ChequesSelecionados(f.db, 1);
    const db::RowSet r = PRC_ERP_TS_CONS_CHEQUES(
        f.db, {.PCOD_EMP = 1, .PSTATUS = app::MontaFiltroStatus(u"2-DEPOSITADO"_s)});
    // Detached before the plans are examined, so that nothing run from here on joins the recorded
    // list. It also matters because the recorder is declared after f and is therefore destroyed
    // first.
    f.db.setStatementRecorder(nullptr);
    // Only cheque 1 of company 1 is deposited, so its three link rows are the whole answer in
    // spite of the 20,000 added cheques.
    EXPECT_EQ(Consulta::cheques(r), (QList<int>{1, 1, 1}));
    // Each offending read becomes its own failure with table, plan line and SQL, so one run shows
    // them all. The cheque and link tables are added to the general list because this test is the
    // one that fills them.
    for (const tarvo::testing::PlanScan &p : tarvo::testing::ScansOfBigTables(
             f.db, gravador.statements(),
             tarvo::testing::LargeTables() + QStringList{u"TS_CHEQUE"_s, u"TS_CHEQUE_TITULO_CR"_s}))
        ADD_FAILURE() << "reads " << p.table.toStdString() << " whole ("
                      << p.planLine.toStdString() << ")\n  " << p.sql.toStdString();
    EXPECT_TRUE(tarvo::testing::StatementsRunPerRow(gravador.statements(), 3).empty());
}

// The report's receivable links among the company's thousands of customers of twenty sellers,
// never analysed and analysed: each title's customer is read by the customer's whole key, not
// through an index led by the company that ties with it when no statistics are there.
TEST(ConsultaCheques, EachLinksCustomerIsReadByItsKeyAmongThousands)
{
    Consulta f;
    // Adds 3,000 customers, 150 for each of the twenty sellers. Their codes start at 5001, clear
    // of the fixture's customer 7, and they get no RAZAO_SOCIAL, so a link joined to one of them
    // would not show PADARIA SOL LTDA.
    f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 5001 UNION ALL SELECT X + 1 FROM N WHERE X < 8000)"
              " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR)"
              " SELECT 1, X, 'CLIENTE ' || X, X % 20 FROM N"_s);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const db::RowSet r = PRC_ERP_TS_CONS_CHEQUES(f.db, {.PCOD_EMP = 1});
    f.db.setStatementRecorder(nullptr);
    // Finding customer 7's names shows that the recorded statements really did reach the
    // customers, which the plan check below depends on.
    EXPECT_EQ(r.value(0, u"REL_TIT_CLIRAZAO"_s).toString(), u"PADARIA SOL LTDA"_s);
    EXPECT_EQ(r.value(0, u"REL_TIT_CLIFANTASIA"_s).toString(), u"PADARIA SOL"_s);
    tarvo::testing::ReportScansFreshThenAnalysed(f.db, gravador.statements(), {u"TCLIENTES"_s},
                                                 "report's customers");
}
