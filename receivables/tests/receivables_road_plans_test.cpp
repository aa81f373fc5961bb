// The statement-plan guard over the remittance and the return capture: every statement either
// road runs reads no large table whole, on SQLite's plan and on PostgreSQL's over a database
// without statistics, and none runs once per title where one statement would do.

#include "collection/motor_ry_boleto.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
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

namespace {

constexpr int kTitulos = 12;

// A statement the guard lets through, found by a part of its text, and why.
struct Excecao {
    const char *trecho;
    const char *motivo;
};

// The work of one title that each title needs, read or written by its own key: both roads
// take one title at a time (the capture one transaction each), so that a failing title leaves
// the others settled or marked.
const Excecao kPorTituloJustificados[] = {
    {"UPDATE CR_PARCELAS SET DT_GER_ARQ_REM", "the remittance's mark of each title's instalments"},
    {"SELECT P.TITULO, P.TIPO, P.PARCELA, P.VR_PAR", "the instalments of each returned boleto"},
    {"SELECT DT_VENCTO, VLR_BOLETO, FLAG FROM CB_BOLETOCOBRANCA WHERE",
     "each returned boleto, read under its lock in its title's transaction"},
    {"UPDATE CB_BOLETOCOBRANCA SET DT_CREDITO = ?", "each returned boleto's figures"},
    {"SELECT DT_PAGTO, VR_PAR, VR_COMISSAO, DT_VECTO_ORIG FROM CR_PARCELAS WHERE",
     "each instalment, read under its lock before it is settled"},
    {"UPDATE CR_PARCELAS SET DT_PAGTO = ?, JUROS = ?", "each instalment's settlement"},
    {"SELECT SITUACAO FROM CR_TITULO WHERE", "each settled title, locked before its open"
                                             " instalments tell whether its order is paid"},
    {"SELECT COUNT(CASE WHEN DT_PAGTO IS NULL THEN 1 END) FROM CR_PARCELAS WHERE",
     "each settled title's open instalments"},
    {"UPDATE PV_PEDIDO SET DT_PG = ?", "the order of each title paid off"},
};

template <size_t N> const Excecao *excecaoDe(const Excecao (&tabela)[N], const QString &sql)
{
    for (const Excecao &e : tabela)
        if (sql.contains(QLatin1String(e.trecho)))
            return &e;
    return nullptr;
}

void verifica(db::Database &db, const std::vector<db::RecordedStatement> &comandos, int titulos)
{
    ASSERT_GT(comandos.size(), 5u);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, comandos));
    for (const db::RecordedStatement &r : tarvo::testing::StatementsRunPerRow(comandos, titulos)) {
        if (excecaoDe(kPorTituloJustificados, r.sql))
            continue;
        ADD_FAILURE() << "runs " << r.runs << " times for " << titulos << " titles\n  "
                      << tarvo::testing::OneLine(r.sql).toStdString();
    }
}

} // namespace

TEST(GuardaPlanosReceber, TheRemittanceReadsNoLargeTableWhole)
{
    receivables::testing::RemessaFixture f;
    // Twelve more titles of one instalment and boleto each on the Santander portfolio.
    for (int t = 0; t < kTitulos; ++t)
        f.parcela(1, 30 + t, 1, 530 + t, "033", "101", 10.0 + t);
    collection::MotorRyBoleto motor;
    tarvo::testing::ScriptedMessages caixas;
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const ResultadoRemessaEscritural r = GerarRemessaMotor(f.db, motor, f.pedido("033", "101"));
    f.db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.gerado()) << caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(r.titulos, kTitulos + 2);
    verifica(f.db, gravador.statements(), kTitulos);
}

TEST(GuardaPlanosReceber, TheCaptureOfAReturnReadsNoLargeTableWhole)
{
    receivables::testing::SettlementFixture f;
    QTemporaryDir dir;
    const QString pasta = dir.filePath(u"retorno"_s);
    QDir().mkpath(pasta);
    QList<int> boletos;
    for (int t = 0; t < kTitulos; ++t) {
        f.titulo(30 + t);
        boletos << 8030 + t;
    }
    f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = 8000 + TITULO WHERE TITULO >= 30"_s);
    // The orders of the invoices, which the settlement marks paid.
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_FIL_NF, NF, SERIE)"
              " SELECT COD_EMP, 500 + TITULO, COD_DIV, TITULO, SERIE FROM CR_TITULO"_s);
    const PedidoCapturaLiquidacao p =
        receivables::testing::PreparaCapturaBradesco(f.db, pasta, boletos, f.usuario);
    tarvo::testing::ScriptedMessages caixas;
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const ResultadoCapturaLiquidacao r = CapturaLiquidacoes(f.db, p);
    f.db.setStatementRecorder(nullptr);
    ASSERT_EQ(r.boletos, kTitulos) << caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO >= 30"
                      " AND DT_PAGTO IS NOT NULL"_s),
              kTitulos);
    verifica(f.db, gravador.statements(), kTitulos);
}
