// The automatic settlement of one delivery load of 1,000 instalments paid by 1,000 payments in 10
// receipt batches (the writer's mode "2", one cash line with its holder), against the baseline of
// plain bound inserts of the same receipt, payment and cash rows in one transaction, on SQLite,
// or on PostgreSQL when TARVO_TEST_ENGINE=postgres and the PG* variables name a server (as
// tools/with-postgres sets them). Prints both times and the ratio (target: under 8).

#include "bench/median.h"
#include "bench/smoke.h"
#include "bench/statistics.h"
#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "receivables/baixa_automatica.h"
#include "receivables/receivables_schema.h"
#include "treasury/treasury_schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstdio>
#include <vector>

using namespace tarvo;
using namespace tarvo::receivables;

namespace {

// Each instalment gets one payment, so this is the count of both. Kept a multiple of batchCount,
// it fills the batches evenly: 1,000 over 10 gives 100 payments a batch, and 20 gives 2.
const int instalmentCount = tarvo::bench::smokeOr(1000, 20);
constexpr int batchCount = 10;
constexpr int rounds = 3;
// The seeding and the baseline write this number as the literal 500 in their SQL, so a change here
// has to be made there too, or the settlement asks for a load that has no rows.
constexpr int romId = 500;

// Reads the text as Latin-1, one character per byte: plain ASCII passes unchanged, while an
// accented letter saved as UTF-8 would come out as two characters.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// Loads what the settlement reads: the fixed rows first, then per instalment its title, its place
// in the load, its receipt line and its payment. Amounts are equal throughout (100 due, 100 paid,
// no interest or discount), so each instalment is paid in full.
void seed(db::Database &db)
{
    db::Transaction tx(db);
    // The payment form 1, the holder 5 and the account '101' come back as literals in settlement()
    // and plainInserts(), so the codes must stay the same in the three places. The parentheses
    // around the account's insert mark its two joined strings as one array element.
    const char *const rows[] = {
        "INSERT INTO TPARAMETROS (COD_EMP, LOTE_CR, COD_BAIXA_CB) VALUES (1, 0, 0)",
        "INSERT INTO CR_PARAMETROS (OBRIG_VINC_CXBC) VALUES ('N')",
        "INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE) VALUES (1, 1, 'DINHEIRO', 'N')",
        "INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES (1, 1, 5, 'CAIXA')",
        "INSERT INTO CX_GRUPO (COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO) VALUES (1, 1, 1, 'REC')",
        ("INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO, DEB_CRED)"
         " VALUES (1, 1, '101', 1, 'RECEBIMENTOS', 'C')"),
        "INSERT INTO CX_PARAMETROS (COD_EMP, COD_FIL, DT_INTEGRACAO) VALUES (1, 1, 0)",
        "INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, SITUACAO) VALUES (1, 500, '2')",
    };
    for (const char *sql : rows)
        db.exec(s(sql));
    // A valid date with a null time gives midnight of that day.
    const QDateTime due(QDate(2026, 12, 1), QTime());
    for (int t = 1; t <= instalmentCount; ++t) {
        // Deals the instalments round the batches: t = 1 goes to batch 1, t = 10 to batch 10 and t
        // = 11 to batch 1 again.
        const int lote = (t - 1) % batchCount + 1;
        db.write(s("INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, VALOR)"
                   " VALUES (1, 1, ?, 'NF', '1', ?, 100)"),
                 {t, t});
        db.write(s("INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                   " DT_VECTO, VR_PAR, VR_COMISSAO) VALUES (1, 1, ?, 'NF', '1', 1, ?, 100, 2)"),
                 {t, due});
        db.write(s("INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                   " COD_FIL) VALUES (1, 500, ?, 'NF', '1', 1)"),
                 {t});
        db.write(s("INSERT INTO LG_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, SERIE,"
                   " PARCELA, ROMID, LOTE, JUROS, DESCONTO, VALOR_PAGO, DATA_PAGTO, TIPOLIQ)"
                   " VALUES (1, 1, ?, 'NF', '1', 1, 500, ?, 0, 0, 100, ?, 'LIQ.TOT')"),
                 {t, lote, due.date()});
        // SEQ goes up by one after each full turn of the batches, so no pair of LOTE and SEQ
        // repeats: t = 1 to 10 get SEQ 1, t = 11 to 20 get SEQ 2, and t = 1,000 is batch 10, SEQ
        // 100.
        db.write(s("INSERT INTO LG_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO,"
                   " DATA_PAGTO, DATA_MOVTO, USUARIO) VALUES (1, ?, ?, 1, 100, ?, ?, 'BENCH')"),
                 {lote, (t - 1) / batchCount + 1, due.date(), due.date()});
    }
    tx.commit();
}

// Puts the load back as it came: unpaid instalments, no settlement, situation '2'.
void reset(db::Database &db)
{
    // The statements have no WHERE because the tables hold just this bench's load. The commission
    // goes back to 2, the value seed() gave it, so a column added to the seeded instalment and
    // changed by the settlement needs its own reset here.
    db::Transaction tx(db);
    for (const char *sql :
         {"UPDATE CR_PARCELAS SET DT_PAGTO = NULL, VR_PAGO = NULL, JUROS = NULL,"
          " DESCONTO = NULL, TIPOLIQ = NULL, VR_COMISSAO = 2",
          "DELETE FROM CR_RECEBIMENTO_PARCELAS", "DELETE FROM CR_RECEBIMENTO_PAGTO",
          "DELETE FROM CX_MOVIMENTO", "UPDATE LG_ROMANEIO SET SITUACAO = '2'"})
        db.exec(s(sql));
    tx.commit();
}

// Times BaixaViagem alone: the reset and the reads that build its request come before the timer
// starts. The reset has to be first, since the request is built from what the database holds at
// that moment.
double settlement(db::Database &db)
{
    reset(db);
    BaixaViagemPedido p;
    p.viagem = Viagem::Carga;
    p.romId = romId;
    p.dataMovto = QDate(2026, 12, 2);
    p.modo = ModoIntegracao::TipoDocto;
    p.linhas = LinhasIntegracao(db, 1, Viagem::Carga, romId, p.modo);
    // The cash lines take a holder and an account here, both from the seeded rows.
    for (LinhaIntegracao &l : p.linhas) {
        l.codPort = 5;
        l.codConta = s("101");
    }
    p.parcelas = ParcelasDaViagem(ConsultaRomaLoteTitulo(db, 1, Viagem::Carga, romId));
    QElapsedTimer timer;
    timer.start();
    BaixaViagem(db, {1, s("BENCH"), s("Bench")}, p);
    return double(timer.nsecsElapsed()) / 1e6;
}

// Starts from the same emptied receipt and cash tables as the settlement, as reset() also clears
// what the settlement of the same round wrote.
double plainInserts(db::Database &db)
{
    reset(db);
    QElapsedTimer timer;
    // Started before the transaction opens and read after the commit, so the cost of the commit
    // counts in the baseline.
    timer.start();
    db::Transaction tx(db);
    for (int t = 1; t <= instalmentCount; ++t) {
        // The same batch and sequence arithmetic as in seed(), so both sides write the same spread
        // of keys.
        const int lote = (t - 1) % batchCount + 1;
        db.write(s("INSERT INTO CR_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, SERIE,"
                   " PARCELA, LOTE, ROMID, ROMORIG, TIPOLIQ) VALUES (1, 1, ?, 'NF', '1', 1, ?,"
                   " 500, '0', 'LIQ.TOT')"),
                 {t, lote});
        db.write(s("INSERT INTO CR_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO,"
                   " DATA_PAGTO, DATA_MOVTO, USUARIO, ROMID, ROMORIG) VALUES (1, ?, ?, 1, 100, ?,"
                   " ?, 'BENCH', 500, '0')"),
                 {lote, (t - 1) / batchCount + 1, QDate(2026, 12, 1), QDate(2026, 12, 2)});
    }
    // One cash row for the whole load: 1,000 payments of 100 make 100,000.
    db.write(s("INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
               " VR_MOVIM, DEB_CRED, TIPO_MOVTO, TIPO_INTEGRACAO, COD_BAIXA) VALUES (1, 1, 1, 5,"
               " '101', ?, 100000, 'C', 'A', 1, 'BXA1')"),
             {QDate(2026, 12, 2).startOfDay()});
    tx.commit();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt's SQL drivers are plugins and need the application object to exist before a database is
    // opened.
    QCoreApplication app(argc, argv);
    testing::TestDatabase t({app::registerAppSchema, commercial::registerCommercialSchema,
                             receivables::registerReceivablesSchema,
                             logistics::registerLogisticsSchema,
                             collection::registerCollectionSchema, treasury::registerTreasurySchema,
                             payables::registerPayablesSchema});
    db::Database &db = t.db();
    // The sales orders' columns the settlement writes, as the program's table keys them.
    db.exec(s("CREATE TABLE PV_PEDIDO (COD_EMP INTEGER NOT NULL, COD_PED INTEGER NOT NULL,"
              " COD_FIL_NF INTEGER, NF INTEGER, SERIE VARCHAR(3), DT_PG TIMESTAMP,"
              " DT_BX TIMESTAMP, PRIMARY KEY (COD_EMP, COD_PED))"));
    db.exec(s("CREATE INDEX PV_PEDIDO_EMP_NF ON PV_PEDIDO (COD_EMP, NF, SERIE, COD_FIL_NF)"));
    db.exec(s("CREATE INDEX PV_PEDIDO_PED ON PV_PEDIDO (COD_PED)"));
    db.exec(s("CREATE INDEX PV_PEDIDO_NF ON PV_PEDIDO (NF)"));
    seed(db);
    // Comes after the seeding, so that PostgreSQL's planner knows the loaded sizes and not those
    // of empty tables.
    if (db.engine() == db::Engine::Postgres)
        tarvo::bench::analisa(db, s("ANALYZE"));
    std::vector<double> routine;
    std::vector<double> plain;
    // The two sides take turns within a round, so a slow spell of the machine weighs on both and
    // not on one side's three runs.
    for (int r = 0; r < rounds; ++r) {
        routine.push_back(settlement(db));
        plain.push_back(plainInserts(db));
        std::printf("  round %d: settlement %.1f ms, plain inserts %.1f ms, ratio %.1fx\n", r + 1,
                    routine.back(), plain.back(), routine.back() / plain.back());
    }
    // The last baseline run reset the load and left its instalments unpaid, so the count below
    // would be 0 without this further settlement. Its time is not kept.
    settlement(db);
    const int settled =
        db.scalar(s("SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL")).toInt();
    const double routineMs = tarvo::bench::median(routine);
    const double plainMs = tarvo::bench::median(plain);
    std::printf("%s, a load of %d instalments and %d payments in %d batches, median of %d"
                " rounds:\n",
                qPrintable(db.dialect().name()), instalmentCount, instalmentCount, batchCount,
                rounds);
    std::printf("  automatic settlement: %9.1f ms  (%d instalments settled)\n", routineMs, settled);
    std::printf("  plain inserts:        %9.1f ms\n", plainMs);
    std::printf("  ratio settlement / plain insert: %.1fx (target: under 8)\n",
                routineMs / plainMs);
    // The exit status depends on the count of settled instalments; a ratio over the target is
    // printed but does not fail the run.
    return settled == instalmentCount ? 0 : 1;
}
