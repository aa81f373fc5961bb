// The collection's runs over many boletos under the statement-plan guard: the remittance of a
// portfolio and the capture of a bank's settlement return read no big table whole, on either
// engine, over a real size and over one never analysed. Both run keyed statements per boleto
// (a guarded mark per instalment, a settlement per boleto under its savepoint): each must find
// its rows by their keys.

#include "collection/boleto_rotinas.h"
#include "collection/captura_liquidacao.h"
#include "collection/composicao_carteira.h"
#include "collection/geracao_remessa.h"
#include "collection/motor_ry_boleto.h"
#include "collection/remessa_escritural.h"
#include "receivables/receivables_menu.h"

#include "collection/tests/remessa_fixture.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "receivables/tests/retorno_cnab400.h"
#include "receivables/tests/settlement_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

constexpr int kBoletosDoPlano = 300;

// The big tables as over a real company: another company's rows in each. The fixtures' own
// orders table has only the columns the settlement writes; it takes those the rows need.
void comOutraEmpresa(db::Database &db)
{
    for (const char *coluna :
         {"COD_DIV INTEGER", "COD_CLI INTEGER", "SITUACAO CHAR(1)", "VR_PEDIDO NUMERIC(15,2)"})
        db.exec(u"ALTER TABLE PV_PEDIDO ADD COLUMN "_s + QString::fromLatin1(coluna));
    tarvo::testing::FillAnotherCompany(db);
}

void semLeituraInteiraEmNenhumPlano(db::Database &db,
                                    const std::vector<db::RecordedStatement> &comandos)
{
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, comandos));
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(db, comandos));
}

} // namespace

TEST(PlanosCobranca, ThePortfoliosRemittanceReadsItsInstalmentsByTheirKeys)
{
    // The fixture's portfolios and hundreds of titles more on 033/101, across both branches;
    // the other portfolios' instalments stay out of the file.
    tarvo::receivables::testing::RemessaFixture f;
    for (int t = 2000; t < 2000 + kBoletosDoPlano; ++t)
        f.parcela(1 + t % 2, t, 1, 20000 + t, "033", "101", 10.0 + t % 7);
    comOutraEmpresa(f.db);
    collection::MotorRyBoleto motor;
    tarvo::testing::ScriptedMessages boxes;
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const ResultadoRemessaEscritural r =
        GerarRemessaMotor(f.db, motor, f.pedido("033", "101", {1, 2}));
    EXPECT_EQ(SP_ERP_PARAMGERARQREMESSA(f.db, 1, u"(1,2)"_s, u"237"_s, u"009"_s).rows.size(), 1);
    EXPECT_EQ(SP_ERP_PREPARAGERARQREMESSA(f.db, 1, u"(1,2)"_s, u"237"_s, u"009"_s).rows.size(),
              2);
    f.db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.gerado()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(r.titulos, kBoletosDoPlano + 2);
    semLeituraInteiraEmNenhumPlano(f.db, gravador.statements());
}

TEST(PlanosCobranca, TheReusedPlansOfASmallPortfolioGoByTheKeys)
{
    // A company of a few hundred boletos, never analysed: titles 2000.. composed into 033/101,
    // titles 3000.. with their boletos issued and not composed yet, under payment condition 4.
    tarvo::receivables::testing::RemessaFixture f;
    for (int t = 2000; t < 2000 + kBoletosDoPlano; ++t)
        f.parcela(1 + t % 2, t, 1, 20000 + t, "033", "101", 10.0 + t % 7);
    for (int t = 3000; t < 3000 + kBoletosDoPlano; ++t)
        f.parcela(1 + t % 2, t, 1, 20000 + t, "033", "101", 10.0 + t % 7);
    f.db.exec(u"UPDATE CR_PARCELAS SET BANCOB = NULL, CARCOB = NULL, DT_CMP_CAR = NULL"
              " WHERE TITULO >= 3000"_s);
    f.db.exec(u"UPDATE CR_TITULO SET OPERACAO = 'E', COD_PAGTO = 4"_s);
    f.db.exec(u"INSERT INTO TCPG_COBRANCA (COD_EMP, COD_PAGTO, COD_FIL, TIPO, COD_BAN, COD_CAR,"
              " VLR_MIN_EMI) VALUES (1, 4, 1, 'NF', '033', '101', 5),"
              " (1, 4, 2, 'NF', '033', '101', 5)"_s);
    FiltroComposicao filtro;
    filtro.empresa = 1;
    filtro.inicio = QDate(2026, 12, 1);
    filtro.fim = QDate(2026, 12, 31);
    filtro.emissaoInterna = true;
    const ParametrosComposicao parametros = LeParametrosComposicao(f.db);
    collection::MotorRyBoleto motor;
    tarvo::testing::ScriptedMessages boxes;
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    EXPECT_EQ(ParcelasDisponiveis(f.db, filtro, parametros).size(), kBoletosDoPlano);
    EXPECT_EQ(ParcelasCobranca(f.db, 1, u"033"_s, u"101"_s, parametros, true).size(),
              kBoletosDoPlano + 3);
    const ResultadoRemessaEscritural r =
        GerarRemessaMotor(f.db, motor, f.pedido("033", "101", {1, 2}));
    f.db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.gerado()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(r.titulos, kBoletosDoPlano + 2);
    const QStringList grandes{u"CR_PARCELAS"_s, u"CR_TITULO"_s, u"CB_BOLETOCOBRANCA"_s,
                              u"TCLIENTES"_s};
    tarvo::testing::ReportScans(
        tarvo::testing::ScansPerRowWhenFresh(f.db, gravador.statements(), grandes,
                                             tarvo::testing::PlanRuns::AlsoGeneric),
        "per row when fresh");
}

namespace {

// A detail of bank 237 settling boleto `boleto` of 100,00 in full on 03/12/2026.
QByteArray liquidacao237(int boleto)
{
    QByteArray d(400, ' ');
    d = receivables::testing::poe(d, 1, "1");
    d = receivables::testing::poe(d, 109, "06");
    d = receivables::testing::poe(d, 111, "021226");
    d = receivables::testing::poe(d, 127, QByteArray::number(boleto).rightJustified(19, '0'));
    d = receivables::testing::poe(d, 153, QByteArray("10000").rightJustified(13, '0'));
    d = receivables::testing::poe(d, 166, "23701234");
    d = receivables::testing::poe(d, 254, QByteArray("10000").rightJustified(13, '0'));
    d = receivables::testing::poe(d, 296, "031226");
    return d;
}

// Hundreds of open titles, each with its boleto of bank 237 portfolio "09", all settled by one
// return file; the capture's statements.
std::vector<db::RecordedStatement> capturaRetorno(receivables::testing::SettlementFixture &f)
{
    QTemporaryDir dir;
    const QString pasta = dir.filePath(u"r.x"_s);
    QDir().mkpath(pasta);
    f.db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO, TIPO_IMPRESSAO,"
              " COD_CEDENTE, CONTACORRENTE, DIRRETORNO, EXTREMESSA, EXTREMESSAPOSCAP)"
              " VALUES (1, '237', '09', 'SEM REGISTRO', 'ACBR', '1234567', '00045678', ?,"
              " '.RET', '.CAP')"_s,
              {pasta});
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR)"
              " VALUES (1, 1, 'Contas a Receber', ?, ?, 'S')"_s,
              {kMenuCobrancaSemRegistro, kItemCapturaSemRegistro});
    QList<QByteArray> detalhes;
    for (int t = 100; t < 100 + kBoletosDoPlano; ++t) {
        f.titulo(t);
        f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = ? WHERE TITULO = ?"_s, {8000 + t, t});
        f.db.exec(
            u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, BOLID, COD_BAN, COD_CAR,"
            " VLR_BOLETO, DT_VENCTO, DT_EMISSAO) VALUES (1, ?, ?, '237', '09', 100, ?, ?)"_s,
            {8000 + t, 8000 + t, QDate(2026, 12, 1).startOfDay(), QDate(2026, 11, 1).startOfDay()});
        detalhes << liquidacao237(8000 + t);
    }
    comOutraEmpresa(f.db);
    {
        QFile arquivo(QDir(pasta).filePath(u"CN0312.A.RET"_s));
        if (!arquivo.open(QIODevice::WriteOnly)) {
            ADD_FAILURE() << "the return file cannot be written";
            return {};
        }
        arquivo.write(receivables::testing::bytesRetorno(receivables::testing::registrosRetorno400(
            "237", detalhes, {{27, "00000000000001234567"}})));
    }
    PedidoCapturaLiquidacao pedido;
    pedido.usuario = f.usuario;
    pedido.codUsuario = 1;
    pedido.banco = u"237"_s;
    pedido.carteira = u"09 -SEM REGISTRO"_s;
    pedido.arquivo = u"CN0312.A.RET"_s;
    pedido.formaPagto = u"001-DINHEIRO"_s;
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const ResultadoCapturaLiquidacao r = CapturaLiquidacoes(f.db, pedido);
    f.db.setStatementRecorder(nullptr);
    EXPECT_EQ(r.boletos, kBoletosDoPlano);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s),
              kBoletosDoPlano);
    return gravador.statements();
}

// 3,000 customers more of twenty sellers in the company: the sellers' index holds one entry a
// seller, a level shallower than the customer's key.
void milharesDeClientes(db::Database &db)
{
    db.exec(u"WITH RECURSIVE N (X) AS (SELECT 5001 UNION ALL SELECT X + 1 FROM N WHERE X < 8000)"
            " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, NOME_FANTASIA, VENDEDOR)"
            " SELECT 1, X, 'J', 'CLIENTE ' || X, X % 20 FROM N"_s);
}

} // namespace

TEST(PlanosCobranca, TheSettlementReturnTakesEachBoletoByItsNumber)
{
    tarvo::receivables::testing::SettlementFixture f;
    semLeituraInteiraEmNenhumPlano(f.db, capturaRetorno(f));
}

// The company's boletos among its thousands of customers, never analysed and analysed: the
// portfolio's composed instalments and the remittance read their customers, and the settlement return each boleto's customer, by the
// customer's whole key, in the first run's plans and the reused ones. Without statistics a
// customer's row is planned thousands of bytes wide, every index led by the company ties with
// the key, and the sellers' was taken: all the company's customers read for the boleto's few.
TEST(PlanosCobranca, TheRemittanceAndTheReturnReadTheirCustomersByTheirKeys)
{
    {
        SCOPED_TRACE("remittance");
        tarvo::receivables::testing::RemessaFixture f;
        for (int t = 2000; t < 2000 + kBoletosDoPlano; ++t)
            f.parcela(1 + t % 2, t, 1, 20000 + t, "033", "101", 10.0 + t % 7);
        milharesDeClientes(f.db);
        comOutraEmpresa(f.db);
        collection::MotorRyBoleto motor;
        tarvo::testing::ScriptedMessages boxes;
        const ParametrosComposicao parametros = LeParametrosComposicao(f.db);
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        EXPECT_EQ(ParcelasCobranca(f.db, 1, u"033"_s, u"101"_s, parametros, true).size(),
                  kBoletosDoPlano + 3);
        const ResultadoRemessaEscritural r =
            GerarRemessaMotor(f.db, motor, f.pedido("033", "101", {1, 2}));
        f.db.setStatementRecorder(nullptr);
        ASSERT_TRUE(r.gerado()) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(r.titulos, kBoletosDoPlano + 2);
        tarvo::testing::ReportScansFreshThenAnalysed(f.db, gravador.statements(),
                                                     {u"TCLIENTES"_s},
                                                     "portfolio's and remittance's customers");
    }
    {
        SCOPED_TRACE("return");
        tarvo::receivables::testing::SettlementFixture f;
        milharesDeClientes(f.db);
        tarvo::testing::ReportScansFreshThenAnalysed(f.db, capturaRetorno(f), {u"TCLIENTES"_s},
                                                     "return's customers");
    }
}

// A small branch's 300 issued invoices of series 1 and one waiting for its number, never
// analysed: the boleto's invoice data, asked six times by a title's number, reads its invoice by
// the number in the first run's plan and the reused one, fresh and once analysed. Without
// statistics every index led by the company costs alike for one invoice, and the shallowest was
// taken: the branch's invoices read to find one.
TEST(PlanosCobranca, TheBoletosInvoiceDataIsReadByTheInvoicesNumber)
{
    tarvo::receivables::testing::RemessaFixture f;
    db::Database &db = f.db;
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 300)"
            " INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, FLAG, NFE_CHAVEACESSO,"
            " DT_EMISSAO, DT_SAIDA, VR_NF) SELECT 1, 1, 7000 + I, I, '1', 'I', 'CHAVE' || I, ?, ?,"
            " 10 FROM N"_s,
            {QDate(2024, 5, 2), QDate(2024, 5, 2)});
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, FLAG, NFE_CHAVEACESSO)"
            " VALUES (1, 1, 8000, 0, '1', 'A', 'CHAVE0')"_s);
    const auto pesquisa = [&db](int titulo) {
        return SP_ERP_CR_BOL_PESQ_DADOSNF(db, {.PCOD_EMP = 1,
                                               .PCOD_DIV = u"(001)"_s,
                                               .PTITULO = titulo,
                                               .PSERIE = u"1 "_s,
                                               .PTIPO_PESQ = 1});
    };
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    for (int titulo = 101; titulo <= 106; ++titulo) {
        const db::RowSet r = pesquisa(titulo);
        ASSERT_EQ(r.rows.size(), 1);
        EXPECT_EQ(r.rows[0][4].toString(), u"CHAVE"_s + QString::number(titulo));
    }
    db.setStatementRecorder(nullptr);
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, gravador.statements(), {u"NF_LANC"_s},
                                                         "boleto's invoice data");
    // The invoice waiting for its number is found as before.
    const db::RowSet semNumero = pesquisa(0);
    ASSERT_EQ(semNumero.rows.size(), 1);
    EXPECT_EQ(semNumero.rows[0][4].toString(), u"CHAVE0"_s);
    EXPECT_TRUE(pesquisa(301).rows.isEmpty());
}
