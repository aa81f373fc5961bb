// The instalment a remittance marks and the instalments of a returned boleto are reached by
// their own keys over a company's history of paid and remitted instalments, on the plans of
// both engines as a fresh database (without statistics) gives them.

#include "collection/motor_ry_boleto.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "collection/captura_liquidacao.h"
#include "receivables/receivables_menu.h"
#include "collection/remessa_escritural.h"
#include "collection/tests/remessa_fixture.h"
#include "receivables/tests/captura_bradesco_fixture.h"
#include "receivables/tests/settlement_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// 30,000 paid and remitted instalments of branches 1 and 2, each its own boleto from 900001.
void historico(db::Database &db)
{
    db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 30000)"
            " INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_VECTO,"
            " VR_PAR, DT_PAGTO, VR_PAGO, DT_GER_ARQ_REM, BOLID) SELECT 1, 1 + X % 2, 100000 + X,"
            " 'NF', '1', 1, '2025-03-10 00:00:00', 10, '2025-03-10 00:00:00', 10,"
            " '2025-02-10 00:00:00', 900000 + X FROM N"_s);
}

// The plan lines of the recorded statements starting with `inicio` that read CR_PARCELAS other
// than through `coluna` (with the company): SQLite's plan helper, or PostgreSQL's plan read for
// an index condition on the column.
QStringList leiturasSemChave(db::Database &db, const db::StatementRecorder &gravador,
                             const QString &inicio, const QString &coluna)
{
    std::vector<db::RecordedStatement> lidos;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.startsWith(inicio))
            lidos.push_back(st);
    if (lidos.empty())
        return {u"nenhum comando começa por "_s + inicio};
    QStringList falhas;
    if (!TestDatabase::onPostgres()) {
        for (const auto &scan :
             tarvo::testing::ScansOfBigTables(db, lidos, {u"CR_PARCELAS"_s, u"CR_TITULO"_s}))
            falhas << scan.planLine;
        return falhas;
    }
    for (const db::RecordedStatement &st : lidos) {
        const QStringList linhas = tarvo::testing::PostgresPlan(db, st);
        bool chave = false;
        for (qsizetype i = 0; i + 1 < linhas.size(); ++i)
            chave = chave || (linhas.at(i).contains(u" on cr_parcelas"_s) &&
                              linhas.at(i + 1).contains(u"Index Cond"_s) &&
                              linhas.at(i + 1).contains(coluna.toLower() + u" ="_s));
        if (!chave)
            falhas << linhas.join(u"\n  "_s);
    }
    return falhas;
}

TEST(LeiturasChaveadasParcelas, TheRemittanceMarksEachInstalmentByItsKey)
{
    receivables::testing::RemessaFixture f;
    historico(f.db);
    collection::MotorRyBoleto motor;
    tarvo::testing::ScriptedMessages caixas;
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const ResultadoRemessaEscritural r = GerarRemessaMotor(f.db, motor, f.pedido("033", "101"));
    f.db.setStatementRecorder(nullptr);

    ASSERT_TRUE(r.gerado());
    EXPECT_EQ(f.remetidas(501), 2);
    EXPECT_EQ(f.remetidas(502), 1);
    for (const QString &falha :
         leiturasSemChave(f.db, gravador, u"UPDATE CR_PARCELAS SET DT_GER_ARQ_REM"_s, u"TITULO"_s))
        ADD_FAILURE() << falha.toStdString();
}

TEST(LeiturasChaveadasParcelas, TheCaptureReadsABoletosInstalmentsByTheBoleto)
{
    receivables::testing::SettlementFixture f;
    historico(f.db);
    QTemporaryDir dir;
    const QString pasta = dir.filePath(u"retorno"_s);
    QDir().mkpath(pasta);
    f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = 8000 + TITULO WHERE TITULO < 100"_s);
    const PedidoCapturaLiquidacao p =
        receivables::testing::PreparaCapturaBradesco(f.db, pasta, {8010, 8011}, f.usuario);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const ResultadoCapturaLiquidacao r = CapturaLiquidacoes(f.db, p);
    f.db.setStatementRecorder(nullptr);

    EXPECT_EQ(r.boletos, 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO IN (10, 11)"
                      " AND DT_PAGTO IS NOT NULL"_s),
              2);
    for (const QString &falha : leiturasSemChave(
             f.db, gravador, u"SELECT P.TITULO, P.TIPO, P.PARCELA, P.VR_PAR"_s, u"BOLID"_s))
        ADD_FAILURE() << falha.toStdString();
}

} // namespace
