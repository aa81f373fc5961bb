// The statement-plan guard over a month's EFD processing: no statement of the run reads a large
// table whole, on SQLite's plan and on PostgreSQL's over a database without statistics, and
// none runs once per document where one statement would do.

#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "taxbooks/tests/efd_processing_fixture.h"

using namespace tarvo;
using namespace tarvo::taxbooks;
using namespace tarvo::taxbooks::testing;

namespace {

constexpr int kNotas = 12;

// Each document's own work: the items of one document, read by its key, and its block of item
// identifiers, taken when the item count is known.
const char *const kPorDocumento[] = {
    "FROM NF_LANC_ITEM I",
    "FROM CE_MOVIM_ITEM I",
    "FROM PV_PED_ITEM I",
    "TARVO_CONTADORES",
};

bool justificado(const QString &sql)
{
    for (const char *trecho : kPorDocumento)
        if (sql.contains(QLatin1String(trecho)))
            return true;
    return false;
}

// Other months and companies fill the large tables around the processed month.
void mesComVizinhos(EfdFixture &f)
{
    db::Database &db = f.db;
    int lanc = 1;
    for (int mes : {2, 3, 4})
        for (int n = 0; n < kNotas; ++n, ++lanc) {
            f.nota(n % 2 ? 3 : 1, lanc, lanc, dia(1 + n, mes));
            f.itemNota(n % 2 ? 3 : 1, lanc, 1, 1 + n % 3, 1.5);
            f.itemNota(n % 2 ? 3 : 1, lanc, 2, 2, 1.0);
        }
    for (int n = 0; n < 4; ++n)
        f.movimento(1, 500 + n, 900 + n, dia(5 + n), n == 3 ? "57" : "55");
    db.exec(QStringLiteral("INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD,"
                           " COD_FIL_EST_FISICO) VALUES (1, 500, 1, '1', 2, 1)"));

    // NFC-e of the month and around it, each with one item.
    for (int n = 0; n < 6; ++n) {
        const int ped = 7000 + n;
        db.exec(QStringLiteral("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV) VALUES (1, ?, 1)"),
                {ped});
        db.exec(QStringLiteral("INSERT INTO PV_PEDIDO_NFCE (COD_EMP, COD_PED, NFCE, SERIE,"
                               " VR_TOT_NF, DT_HR_EMISSAO) VALUES (1, ?, ?, 1, 10, ?)"),
                {ped, 100 + n, QDateTime(dia(10, 2 + n % 3), QTime(9, 0))});
        db.exec(QStringLiteral("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD,"
                               " VR_TOTAL) VALUES (1, ?, 1, '1', 1, 10)"),
                {ped});
    }
}

TEST_F(EfdFixture, AMonthsProcessingReadsNoLargeTableWhole)
{
    mesComVizinhos(*this);
    const PedidoProcessamentoEFD p = pedido({1, 3});
    const PreparacaoEFD prep = PreparaProcessamentoEFD(db, p);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    jobs::JobControl controle;
    const ResultadoProcessamentoEFD r = ProcessaRegistrosEFD(db, p, prep, controle);
    db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.sucesso()) << r.erros.join(u'\n').toStdString();
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C100")), kNotas + 3 + 2);

    const auto &comandos = gravador.statements();
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, comandos));
    for (const db::RecordedStatement &c : tarvo::testing::StatementsRunPerRow(comandos, kNotas)) {
        if (justificado(c.sql))
            continue;
        ADD_FAILURE() << "runs " << c.runs << " times for " << kNotas << " documents\n  "
                      << tarvo::testing::OneLine(c.sql).toStdString();
    }
}

// Processed again, the run first removes the month's work rows: by the documents' keys, each
// batch found through the work tables' indexes, never by reading the tables whole. A month of
// more documents than a batch of keys: a batch of many keys bound seems to take most of a table
// without statistics.
TEST_F(EfdFixture, AMonthProcessedAgainReadsNoWorkTableWhole)
{
    constexpr int kMais = 520;
    mesComVizinhos(*this);
    {
        db::Transaction tx(db);
        for (int n = 0; n < kMais; ++n) {
            nota(1, 1000 + n, 1000 + n, dia(1 + n % 28));
            itemNota(1, 1000 + n, 1, 1 + n % 3, 1.0);
        }
        tx.commit();
    }
    const PedidoProcessamentoEFD p = pedido({1, 3});
    ASSERT_TRUE(processa(p).sucesso());
    const PreparacaoEFD prep = PreparaProcessamentoEFD(db, p);
    ASSERT_TRUE(prep.temC100);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    jobs::JobControl controle;
    const ResultadoProcessamentoEFD r = ProcessaRegistrosEFD(db, p, prep, controle);
    db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.sucesso()) << r.erros.join(u'\n').toStdString();
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C100")), kNotas + 3 + 2 + kMais);

    const QStringList trabalho = tarvo::testing::LargeTables() +
                                 QStringList{QStringLiteral("NF_C100"), QStringLiteral("NF_C170")};
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(db, gravador.statements(), trabalho));
}

// A new company's month: 300 products, 300 customers, 300 suppliers, 200 invoices of two items
// each and 20 addressed to suppliers, 20 entries from suppliers and 5 returns, the tables a few
// pages and never analysed. The processing, planned also as the plan PostgreSQL keeps for a
// prepared statement after its fifth run, reads no product, invoice or participant row again
// for each item or document it writes.
TEST_F(EfdFixture, TheReusedPlanOfASmallCompanysMonthGoesByTheKeys)
{
    constexpr int kProdutos = 300;
    constexpr int kClientes = 300;
    constexpr int kFornecedores = 300;
    constexpr int kNotasMes = 200;
    constexpr int kNotasFornecedor = 20;
    constexpr int kEntradas = 25;
    constexpr int kDevolucoes = 5;
    // The orders and the entries' items have a size to plan by.
    tarvo::testing::FillAnotherCompany(
        db, {QStringLiteral("PV_PEDIDO"), QStringLiteral("CE_MOVIM_ITEM")});
    {
        db::Transaction tx(db);
        for (int p = 4; p <= kProdutos; ++p)
            db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                                   " TIPO_ITEM) VALUES (1, ?, ?, 'UN', '00')"),
                    {p, QStringLiteral("Produto %1").arg(p)});
        for (int c = 1; c <= kClientes; ++c)
            if (c != 50)
                db.exec(QStringLiteral("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, UF)"
                                       " VALUES (1, ?, 'MG')"),
                        {c});
        for (int f = 1; f <= kFornecedores; ++f)
            if (f != 55)
                db.exec(QStringLiteral("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, UF)"
                                       " VALUES (1, ?, ?)"),
                        {f, QString::fromLatin1(f == 50 ? "PR" : "RJ")});
        // invoices of payment term 99, addressed to suppliers 41 to 60 (55 not registered)
        for (int n = 1; n <= kNotasFornecedor; ++n) {
            const QDateTime emissao(dia(n), QTime(15, 0));
            db.exec(QStringLiteral("INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE,"
                                   " COD_CLI, CPG, DT_EMISSAO, DT_SAIDA, FLAG, NFE_TIPO_ENTSAI,"
                                   " VR_NF, VR_PRODUTOS) VALUES (1, 1, ?, ?, '1', ?, 99, ?, ?, 'I',"
                                   " '1', 100, 100)"),
                    {1000 + n, 1000 + n, 40 + n, emissao, emissao.addSecs(3600)});
            itemNota(1, 1000 + n, 1, 1 + n, 1.0);
        }
        // fiscal notes entered from suppliers 61 to 80 and returns from customers 1 to 5
        for (int n = 1; n <= kEntradas; ++n) {
            const bool devolucao = n > kEntradas - kDevolucoes;
            const QDateTime entrada(dia(n), QTime(0, 0));
            db.exec(QStringLiteral("INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC,"
                                   " SERIE, DT_EMISSAO, DATA, TIPO, FLAG, MODELO, VR_PRODUTOS)"
                                   " VALUES (1, ?, 1, ?, ?, '1', ?, ?, '1', ?, '55', 80)"),
                    {2000 + n, devolucao ? n - (kEntradas - kDevolucoes) : 60 + n, 2000 + n,
                     entrada.addDays(-1), entrada, QString::fromLatin1(devolucao ? "C" : "F")});
        }
        for (int n = 1; n <= kNotasMes; ++n) {
            const QDateTime emissao(dia(1 + n % 28), QTime(10, 0));
            db.exec(QStringLiteral("INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE,"
                                   " COD_CLI, CPG, DT_EMISSAO, DT_SAIDA, FLAG, NFE_TIPO_ENTSAI,"
                                   " VR_NF, VR_PRODUTOS) VALUES (1, 1, ?, ?, '1', ?, 1, ?, ?, 'I',"
                                   " '1', 100, 100)"),
                    {n, n, 1 + n % kClientes, emissao, emissao.addSecs(3600)});
            for (int i = 1; i <= 2; ++i)
                itemNota(1, n, i, 1 + (n * 2 + i) % kProdutos, 1.0);
        }
        tx.commit();
    }
    const PedidoProcessamentoEFD p = pedido({1});
    const PreparacaoEFD prep = PreparaProcessamentoEFD(db, p);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    jobs::JobControl controle;
    const ResultadoProcessamentoEFD r = ProcessaRegistrosEFD(db, p, prep, controle);
    db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.sucesso()) << r.erros.join(u'\n').toStdString();
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C100")),
              kNotasMes + kNotasFornecedor + kEntradas);
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C170")),
              2 * kNotasMes + kNotasFornecedor);
    // each item keeps its own product's description, each document its own customer's state
    // (customer 50, of invoice 49, is the one in SP)
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C170 I JOIN NF_C100 D ON D.ID_C100 ="
                                   " I.ID_C100 JOIN NF_LANC_ITEM L ON L.COD_EMP = 1 AND L.COD_LANC ="
                                   " D.ID_RELACAO AND L.ITEM = I.NUM_ITEM WHERE I.DESCR_COM ="
                                   " 'Produto ' || TRIM(L.PRODUTO)")),
              2 * kNotasMes + kNotasFornecedor);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C100 WHERE UF = 'MG' AND"
                                   " TAB_RELACAO = 'NF_LANC'")),
              kNotasMes - 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT NUM_DOC FROM NF_C100 WHERE UF = 'SP'")), 49);
    // a supplier's invoice takes the supplier's state, not the customer's of the same code
    // (supplier 50, of invoice 1010, is the one in PR), and none for a supplier not registered
    // (55, of invoice 1015), not its neighbour's
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C100 WHERE UF = 'RJ' AND COD_PART"
                                   " LIKE 'FOR%' AND TAB_RELACAO = 'NF_LANC'")),
              kNotasFornecedor - 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT NUM_DOC FROM NF_C100 WHERE UF = 'PR'")), 1010);
    EXPECT_EQ(conta(QStringLiteral("SELECT NUM_DOC FROM NF_C100 WHERE UF IS NULL")), 1015);
    // an entry takes its supplier's state, a return its customer's
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C100 WHERE TAB_RELACAO = 'CE_MOVIM'"
                                   " AND UF = CASE WHEN COD_PART LIKE 'FOR%' THEN 'RJ' ELSE 'MG'"
                                   " END")),
              kEntradas);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM NF_C100 WHERE COD_PART LIKE 'CLI%' AND"
                                   " TAB_RELACAO = 'CE_MOVIM'")),
              kDevolucoes);
    // SQLite plans without statistics already: the legs above hold its plans.
    if (!tarvo::testing::TestDatabase::onPostgres())
        return;
    tarvo::testing::ReportScans(
        tarvo::testing::ScansPerRowWhenFresh(db, gravador.statements(),
                                             tarvo::testing::LargeTables() +
                                                 QStringList{QStringLiteral("TFORNECEDOR")},
                                             tarvo::testing::PlanRuns::AlsoGeneric),
        "per row when fresh");
}

} // namespace
