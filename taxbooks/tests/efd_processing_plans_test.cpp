// The statement-plan guard over a month's EFD processing: no statement of the run reads a large
// table whole, on SQLite's plan and on PostgreSQL's over a database without statistics, and
// none runs once per document where one statement would do.

#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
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

    const QStringList trabalho{QStringLiteral("NF_C100"), QStringLiteral("NF_C170")};
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(db, gravador.statements(), trabalho));
}

} // namespace
