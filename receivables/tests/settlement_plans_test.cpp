// The settlements' statements over the plans of both engines (PostgreSQL's over a database
// without statistics): settling a delivery load, a collection route and a bank return reads no
// large table whole, and a small company's trips are read by their keys.

#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "receivables/baixa_automatica.h"
#include "receivables/baixa_receber.h"
#include "receivables/baixa_titulo_receber.h"
#include "receivables/cancela_baixa_receber.h"
#include "receivables/retorno_caixa.h"
#include "settlement_fixture.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <utility>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

BaixaViagemPedido pedido(db::Database &db, Viagem v, int romId, ModoIntegracao modo)
{
    BaixaViagemPedido p;
    p.viagem = v;
    p.romId = romId;
    p.dataMovto = QDate(2026, 12, 1);
    p.modo = modo;
    p.linhas = LinhasIntegracao(db, 1, v, romId, modo);
    for (LinhaIntegracao &l : p.linhas) {
        l.codPort = 5;
        l.codConta = u"101"_s;
    }
    p.parcelas = ParcelasDaViagem(ConsultaRomaLoteTitulo(db, 1, v, romId));
    return p;
}

// A new company's first trips: load 500 and route 600 of 300 instalments each, in 10 receipt
// batches, every table a few pages and never analysed.
void primeirasViagens(tarvo::receivables::testing::SettlementFixture &f)
{
    db::Transaction tx(f.db);
    const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N"
                      " WHERE X < 600) "_s;
    // Titles 1001-1300 went on load 500, titles 1301-1600 on route 600.
    f.db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) SELECT 1, 1000 + X,"
                  " 'CLIENTE' FROM N"_s);
    f.db.exec(n + u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI,"
                  " DATA, VALOR, SITUACAO) SELECT 1, 1, 1000 + X, 'NF', '1', 1000 + X,"
                  " '2026-11-01 00:00:00', 100, 'A' FROM N"_s);
    f.db.exec(n + u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                  " DT_VECTO, VR_PAR, VR_COMISSAO, SITUACAO) SELECT 1, 1, 1000 + X, 'NF', '1',"
                  " 1, '2026-12-01 00:00:00', 100, 5, 'A' FROM N"_s);
    f.db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, SITUACAO) VALUES"
              " (1, 500, '2026-12-01 00:00:00', '2')"_s);
    f.db.exec(n + u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                  " COD_FIL) SELECT 1, 500, 1000 + X, 'NF', '1', 1 FROM N WHERE X <= 300"_s);
    f.db.exec(n + u"INSERT INTO LG_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, SERIE,"
                  " PARCELA, ROMID, LOTE, JUROS, DESCONTO, VALOR_PAGO, DATA_PAGTO, TIPOLIQ)"
                  " SELECT 1, 1, 1000 + X, 'NF', '1', 1, 500, 100 + X % 10, 0, 0, 100,"
                  " '2026-12-01', 'LIQ.TOT' FROM N WHERE X <= 300"_s);
    f.db.exec(n + u"INSERT INTO LG_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO,"
                  " DATA_PAGTO, DATA_MOVTO, USUARIO) SELECT 1, 100 + X % 10, X, 1, 100,"
                  " '2026-12-01', '2026-12-01', 'JOSE' FROM N WHERE X <= 300"_s);
    f.db.exec(u"INSERT INTO CR_ROMANEIO (COD_EMP, ROMID, DATA, SITUACAO) VALUES"
              " (1, 600, '2026-12-01 00:00:00', '2')"_s);
    f.db.exec(n + u"INSERT INTO CR_ROMANEIO_ITENS (COD_EMP, ROMID, COD_FIL, COD_PED,"
                  " TIPO_DOCTO, SERIE, PARCELA) SELECT 1, 600, 1, 1000 + X, 'NF', '1', 1"
                  " FROM N WHERE X > 300"_s);
    f.db.exec(n + u"INSERT INTO CR_ROMANEIO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, SERIE,"
                  " PARCELA, ROMID, LOTE, JUROS, DESCONTO, VALOR_PAGO, DATA_PAGTO, TIPOLIQ)"
                  " SELECT 1, 1, 1000 + X, 'NF', '1', 1, 600, 200 + X % 10, 0, 0, 100,"
                  " '2026-12-01', 'LIQ.TOT' FROM N WHERE X > 300"_s);
    f.db.exec(n + u"INSERT INTO CR_ROMANEIO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO,"
                  " DATA_PAGTO, DATA_MOVTO, USUARIO) SELECT 1, 200 + X % 10, X, 1, 100,"
                  " '2026-12-01', '2026-12-01', 'JOSE' FROM N WHERE X > 300"_s);
    tx.commit();
}

// The tables a trip's settlement reads that grow with the company.
QStringList tabelasDasViagens()
{
    return {u"CR_PARCELAS"_s,           u"CR_TITULO"_s,
            u"TCLIENTES"_s,             u"LG_ROMANEIO_ITENS"_s,
            u"LG_RECEBIMENTO_PARCELAS"_s, u"LG_RECEBIMENTO_PAGTO"_s,
            u"CR_ROMANEIO_ITENS"_s,     u"CR_ROMANEIO_PARCELAS"_s,
            u"CR_ROMANEIO_PAGTO"_s,     u"CR_RECEBIMENTO_PARCELAS"_s};
}

TEST(SettlementPlans, NoSettlementReadsABigTableWhole)
{
    tarvo::receivables::testing::TripSettlementFixture f;
    f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = NULL"_s);
    // A cheque in a batch: its links to the batch's instalments.
    f.db.exec(u"UPDATE LG_RECEBIMENTO_PAGTO SET COD_FPG = 2 WHERE LOTE = 7 AND SEQ = 2"_s);
    // The orders of the titles, which the settlement marks paid.
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_FIL_NF, NF, SERIE)"
              " SELECT COD_EMP, 500 + TITULO, COD_DIV, TITULO, SERIE FROM CR_TITULO"
              " WHERE TIPO = 'NF'"_s);
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, SERIE) SELECT COD_EMP, TITULO, SERIE"
              " FROM CR_TITULO WHERE TIPO = 'PD'"_s);
    db::StatementRecorder recorder;
    f.db.setStatementRecorder(&recorder);
    ConsultaRomaLote(f.db, 1, Viagem::Carga, 44);
    ConsultaRomaLoteFichaFinanc(f.db, 1, Viagem::Carga, 44);
    PagamentosViagem(f.db, 1, Viagem::Carga, 44);
    for (ModoIntegracao m : {ModoIntegracao::TipoDocto, ModoIntegracao::FormaPagamento})
        LinhasIntegracao(f.db, 1, Viagem::Carga, 44, m);
    BaixaViagem(f.db, f.usuario, pedido(f.db, Viagem::Carga, 44, ModoIntegracao::TipoFpgData));
    ConsultaRomaLote(f.db, 1, Viagem::Cobranca, 60);
    TitulosSemDataPagto(f.db, 1, 60, ConsultaRomaLoteTitulo(f.db, 1, Viagem::Cobranca, 60));
    BaixaViagem(f.db, f.usuario,
                pedido(f.db, Viagem::Cobranca, 60, ModoIntegracao::FormaPagamento));
    f.db.setStatementRecorder(nullptr);
    f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = 9000 + TITULO"_s);
    f.db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO) VALUES"
              " (1, 9010, '10/1')"_s);
    f.db.setStatementRecorder(&recorder);
    QList<TituloBaixadoCR> lista;
    OcorrenciaRetorno o;
    o.liquida = 1;
    o.nossoNumero = u"9010"_s;
    o.dataOcorrencia = u"02/12/2026"_s;
    o.portador = u"5-CAIXA"_s;
    o.vrPago = 100;
    const double total = AdicionaTituloBaixadoRetorno(f.db, 1, lista, o, QDate(), 0);
    IntegracaoRetorno in;
    in.portador = u"5-CAIXA"_s;
    in.conta = u"101-RECEBIMENTOS"_s;
    in.total = total;
    in.codFilPortador = 1;
    MemoRetorno m1, m2;
    IntegraLiquidacaoBoletosCaixa(f.db, f.usuario, lista, in, m1, m2);
    ObtemNossoNumeroPorSeuNumero(f.db, 1, u"10/1"_s);
    ObtemSeuNumeroPorNossoNumero(f.db, 1, u"9010"_s);
    LocalizaBoletoRetornoVencimento(f.db, 1, u"10/1"_s, u"341"_s, u"109"_s, u"01/12/2026"_s);
    LocalizaBoletoRetornoAberto(f.db, 1, u"10/1"_s, u"341"_s, u"109"_s);
    f.db.setStatementRecorder(nullptr);
    ASSERT_GT(recorder.statements().size(), 30u);
    for (const auto &scan : tarvo::testing::ScansOfBigTables(f.db, recorder.statements()))
        ADD_FAILURE() << scan.table.toStdString() << ": " << scan.sql.toStdString() << "\n  "
                      << scan.planLine.toStdString();
}

// A new company's first trips (primeirasViagens). The reads of the trip's titles, planned
// also as the plan PostgreSQL keeps for a prepared statement after its fifth run, go by the keys:
// no table is read again for each instalment.
TEST(SettlementPlans, TheTripsOfASmallCompanyAreReadByTheirKeys)
{
    tarvo::receivables::testing::SettlementFixture f;
        primeirasViagens(f);
    db::StatementRecorder recorder;
    for (const auto &[v, romId] : {std::pair{Viagem::Carga, 500}, {Viagem::Cobranca, 600}}) {
        f.db.setStatementRecorder(&recorder);
        const QList<TituloViagem> todos = ConsultaRomaLoteTitulo(f.db, 1, v, romId, true);
        EXPECT_EQ(ConsultaRomaLoteTitulo(f.db, 1, v, romId).size(), 300);
        f.db.setStatementRecorder(nullptr);
        ASSERT_EQ(todos.size(), 300);
        // By batch, then title: batch 100 (or 200) holds the titles ending in 0.
        EXPECT_EQ(todos.first().titulo, romId == 500 ? 1010 : 1310);
        EXPECT_EQ(todos.first().nomeFantasia, u"CLIENTE"_s);
        EXPECT_EQ(todos.last().titulo, romId == 500 ? 1299 : 1599);
        BaixaViagem(f.db, f.usuario, pedido(f.db, v, romId, ModoIntegracao::TipoDocto));
        f.db.setStatementRecorder(&recorder);
        EXPECT_EQ(TitulosBaixadosViagem(f.db, 1, v, romId).size(), 300);
        EXPECT_TRUE(ConsultaRomaLoteTitulo(f.db, 1, v, romId).isEmpty());
        f.db.setStatementRecorder(nullptr);
    }
    tarvo::testing::ReportScans(
        tarvo::testing::ScansPerRowWhenFresh(f.db, recorder.statements(), tabelasDasViagens(),
                                             tarvo::testing::PlanRuns::AlsoGeneric),
        "per row when fresh");
}

// The settlement of those trips reads and writes each instalment by its key, planned also as the
// plan kept after the fifth run: over a few pages never analysed an index led by the company and
// a column its rows share (the unpaid instalments' empty payment date) is as cheap as the key
// and shallower, and each instalment would read all the company's.
TEST(SettlementPlans, ASmallCompanysInstalmentsAreSettledByTheirKeys)
{
    tarvo::receivables::testing::SettlementFixture f;
    primeirasViagens(f);
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_FIL_NF, NF, SERIE)"
              " SELECT COD_EMP, TITULO, COD_DIV, TITULO, SERIE FROM CR_TITULO"_s);
    db::StatementRecorder recorder;
    for (const auto &[v, romId] : {std::pair{Viagem::Carga, 500}, {Viagem::Cobranca, 600}}) {
        const BaixaViagemPedido p = pedido(f.db, v, romId, ModoIntegracao::TipoDocto);
        ASSERT_EQ(p.parcelas.size(), 300);
        f.db.setStatementRecorder(&recorder);
        BaixaViagem(f.db, f.usuario, p);
        f.db.setStatementRecorder(nullptr);
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE COD_EMP = 1 AND DT_PAGTO = ? AND"
                      " VR_PAGO = 100"_s,
                      {QDate(2026, 12, 1).startOfDay()}),
              600);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE DT_PG IS NOT NULL"_s), 600);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS"_s), 600);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(f.db, recorder.statements(), tabelasDasViagens(),
                                                tarvo::testing::PlanRuns::AlsoGeneric),
        "settlement when fresh");
    // Once the company's statistics are gathered, by the keys as well.
    f.db.exec(u"ANALYZE"_s);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(f.db, recorder.statements(), tabelasDasViagens(),
                                         tarvo::testing::PlanRuns::AlsoGeneric),
        "settlement analysed");
}

// A new company's first trips (primeirasViagens), whose titles 1001-1300 are invoices of orders
// 5001-5300 and titles 1301-1600 orders' own ("PD"). The orders' indexes led by the company as
// the full schema has them: by their invoice time, and by their paid date, whose entries the
// unpaid orders share (stored once, the index stays a page while the invoices' grows).
void pedidosDosTitulos(tarvo::receivables::testing::SettlementFixture &f)
{
    primeirasViagens(f);
    f.db.exec(u"ALTER TABLE PV_PEDIDO ADD COLUMN DT_HR_GERACAONF TIMESTAMP"_s);
    f.db.exec(u"CREATE INDEX PV_PEDIDO_EMP_GERACAONF_PED ON PV_PEDIDO (COD_EMP, DT_HR_GERACAONF,"
              " COD_PED)"_s);
    f.db.exec(u"CREATE INDEX PV_PEDIDO_EMP_DT_PG ON PV_PEDIDO (COD_EMP, DT_PG)"_s);
    f.db.exec(u"UPDATE CR_TITULO SET TIPO = 'PD' WHERE TITULO > 1300"_s);
    f.db.exec(u"UPDATE CR_PARCELAS SET TIPO = 'PD' WHERE TITULO > 1300"_s);
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_FIL_NF, NF, SERIE)"
              " SELECT COD_EMP, 4000 + TITULO, COD_DIV, TITULO, SERIE FROM CR_TITULO"
              " WHERE TIPO = 'NF'"_s);
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, SERIE) SELECT COD_EMP, TITULO, SERIE"
              " FROM CR_TITULO WHERE TIPO = 'PD'"_s);
}

// The orders that a new company's paid-off titles pay, each found by its invoice or, for an
// order's own title ("PD"), by its number, planned also as the plan kept after the fifth run:
// never analysed, the company's unpaid orders (an index led by the company and the empty paid
// date) cost alike for the key, and each title paid off would walk all of them.
TEST(SettlementPlans, TheOrdersOfASmallCompanysTitlesArePaidByTheirKeys)
{
    tarvo::receivables::testing::SettlementFixture f;
    pedidosDosTitulos(f);
    db::StatementRecorder recorder;
    f.db.setStatementRecorder(&recorder);
    for (const auto &[titulo, tipo] :
         {std::pair{1001, u"NF"_s}, {1002, u"NF"_s}, {1301, u"PD"_s}, {1302, u"PD"_s}}) {
        SP_ERP_BAIXARTITULOCR_Args a;
        a.PEMPCOD = 1;
        a.PFILIAL = 1;
        a.PTITNUM = titulo;
        a.PTITTIP = tipo;
        a.PSERIE = u"1"_s;
        a.PPRCNUM = 1;
        a.PPRCDATPAG = QDate(2026, 12, 1).startOfDay();
        a.PPRCVLRPAG = 100;
        a.PTIPOLIQ = u"LIQ.TOT"_s;
        a.PUSUARIO = u"ANA"_s;
        SP_ERP_BAIXARTITULOCR(f.db, a);
    }
    f.db.setStatementRecorder(nullptr);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE DT_PG IS NOT NULL"_s), 4);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE DT_PG = ? AND COD_PED IN"
                      " (5001, 5002, 1301, 1302)"_s,
                      {QDate(2026, 12, 1).startOfDay()}),
              4);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(f.db, recorder.statements(), {u"PV_PEDIDO"_s},
                                                tarvo::testing::PlanRuns::AlsoGeneric),
        "orders paid when fresh");
}

// The same orders when a settlement of those titles by hand is cancelled: the commission check
// and the paid date put back to empty find each order by its invoice or its number, planned
// also as the plan kept after the fifth run, and only the cancelled titles' orders lose it.
TEST(SettlementPlans, TheOrdersOfASmallCompanysCancelledSettlementsAreFoundByTheirKeys)
{
    tarvo::receivables::testing::SettlementFixture f;
    pedidosDosTitulos(f);
    // The orders' notes, as wide as the full table's columns: never analysed, the planner takes
    // its few pages for a handful of orders, and any index led by the company for the key's.
    for (const char *coluna :
         {"OBS VARCHAR(1000)", "OBS_NF VARCHAR(1000)", "OBS_ENTREGA VARCHAR(1000)"})
        f.db.exec(u"ALTER TABLE PV_PEDIDO ADD COLUMN "_s + QString::fromLatin1(coluna));
    f.db.exec(u"UPDATE PV_PEDIDO SET DT_PG = ?"_s, {QDate(2026, 12, 1).startOfDay()});
    OpcoesBaixa o;
    o.portador = 5;
    o.conta = u"101"_s;
    o.historico = u"RECEBIMENTO"_s;
    const QList<std::pair<int, QString>> titulos{
        {1001, u"NF"_s}, {1002, u"NF"_s}, {1301, u"PD"_s}, {1302, u"PD"_s}};
    for (const auto &[titulo, tipo] : titulos) {
        ParcelaBaixa p = f.parcela(titulo);
        p.tipo = tipo;
        GravaBaixaReceber(f.db, f.usuario, {p}, {f.pagamento(1, 100)}, o);
    }
    db::StatementRecorder recorder;
    f.db.setStatementRecorder(&recorder);
    for (const auto &[titulo, tipo] : titulos) {
        CancelamentoBaixa c;
        c.company = 1;
        c.codFil = 1;
        c.titulo = titulo;
        c.tipo = tipo;
        c.serie = u"1"_s;
        c.parcela = 1;
        c.usuario = u"Ana Souza"_s;
        c.justificativa = u"Baixa lançada no cliente errado"_s;
        CancelaBaixaReceber(f.db, c);
    }
    f.db.setStatementRecorder(nullptr);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE DT_PG IS NULL"_s), 4);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE DT_PG IS NULL AND COD_PED IN"
                      " (5001, 5002, 1301, 1302)"_s),
              4);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s), 0);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(f.db, recorder.statements(), {u"PV_PEDIDO"_s},
                                                tarvo::testing::PlanRuns::AlsoGeneric),
        "settlement cancelled when fresh");
    f.db.exec(u"ANALYZE"_s);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(f.db, recorder.statements(), {u"PV_PEDIDO"_s},
                                         tarvo::testing::PlanRuns::AlsoGeneric),
        "settlement cancelled analysed");
}

// A settled instalment's sheet ("Ficha de Liquidação") beside a small company's few hundred
// settled instalments and another company's, never analysed and analysed, in the first run's
// plan and the reused one: its last batch in any branch is read by the receipts' whole key, and
// its rows by the instalments' whole keys, not through the company's receipts or instalments.
TEST(SettlementPlans, ASettledInstalmentsSheetFindsItsBatchByTheKey)
{
    tarvo::receivables::testing::SettlementFixture f;
    {
        db::Transaction tx(f.db);
        const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N"
                          " WHERE X < 300) "_s;
        // Titles 1001-1300 of branch 1, settled two by two in batches 100-250; title 1011 also
        // of branch 2, settled alone in batch 400.
        f.db.exec(n + u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI,"
                      " DATA, VALOR, SITUACAO) SELECT 1, 1, 1000 + X, 'NF', '1', 10,"
                      " '2026-11-01 00:00:00', 100, 'Q' FROM N"_s);
        f.db.exec(n + u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                      " DT_VECTO, VR_PAR, VR_PAGO, SITUACAO) SELECT 1, 1, 1000 + X, 'NF', '1', 1,"
                      " '2026-12-01 00:00:00', 100, 100, 'Q' FROM N"_s);
        f.db.exec(n + u"INSERT INTO CR_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO,"
                      " SERIE, PARCELA, LOTE, TIPOLIQ, VR_SALDO) SELECT 1, 1, 1000 + X, 'NF', '1',"
                      " 1, 100 + X / 2, 'LIQ.TOT', 0 FROM N"_s);
        f.db.exec(n + u"INSERT INTO CR_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO,"
                      " DATA_PAGTO, DATA_MOVTO) SELECT 1, 100 + X / 2, X, 1, 100, '2026-12-01',"
                      " '2026-12-01' FROM N"_s);
        f.db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                  " VALOR, SITUACAO) VALUES (1, 2, 1011, 'NF', '1', 10, '2026-11-01 00:00:00',"
                  " 40, 'Q')"_s);
        f.db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                  " DT_VECTO, VR_PAR, VR_PAGO, SITUACAO) VALUES (1, 2, 1011, 'NF', '1', 1,"
                  " '2026-12-01 00:00:00', 40, 40, 'Q')"_s);
        f.db.exec(u"INSERT INTO CR_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, SERIE,"
                  " PARCELA, LOTE, TIPOLIQ, VR_SALDO) VALUES (1, 2, 1011, 'NF', '1', 1, 400,"
                  " 'LIQ.TOT', 0)"_s);
        f.db.exec(u"INSERT INTO CR_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO,"
                  " DATA_PAGTO, DATA_MOVTO) VALUES (1, 400, 1, 2, 40, '2026-12-02',"
                  " '2026-12-02')"_s);
        // The company's other customers, a few sellers' each; the titles are customer 10's.
        f.db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR)"
                      " SELECT 1, 100 + X, 'OUTRO', X % 5 FROM N"_s);
        // Title 3000 of the reserved consumer, not settled.
        f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES"
                  " (1, 999999, 'CONSUMIDOR')"_s);
        f.db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                  " VALOR, SITUACAO) VALUES (1, 1, 3000, 'NF', '1', 999999,"
                  " '2026-11-01 00:00:00', 30, 'A')"_s);
        f.db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                  " DT_VECTO, VR_PAR, VR_PAGO, SITUACAO) VALUES (1, 1, 3000, 'NF', '1', 1,"
                  " '2026-12-01 00:00:00', 30, 0, 'A')"_s);
        // Title 2000, of branches 2 and 1, not settled: the sheet lists its own rows.
        for (const int filial : {2, 1}) {
            f.db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI,"
                      " DATA, VALOR, SITUACAO) VALUES (1, ?, 2000, 'NF', '1', 10,"
                      " '2026-11-01 00:00:00', 70, 'A')"_s,
                      {filial});
            f.db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                      " DT_VECTO, VR_PAR, VR_PAGO, SITUACAO) VALUES (1, ?, 2000, 'NF', '1', 1,"
                      " '2026-12-01 00:00:00', 70, 0, 'A')"_s,
                      {filial});
        }
        tx.commit();
    }
    tarvo::testing::FillAnotherCompany(
        f.db, {u"CR_TITULO"_s, u"CR_PARCELAS"_s, u"CR_RECEBIMENTO_PARCELAS"_s, u"TCLIENTES"_s});
    const struct {
        int titulo;
        QString linhas; // branch/title of the sheet's rows: the batch's, or the instalment's own
        double pago;    // the batch's first payment
        QString nome;   // the customer's, on every row
    } casos[] = {{1010, u"1/1010 1/1011"_s, 100, u"CLIENTE 10"_s},
                 {1011, u"2/1011"_s, 40, u"CLIENTE 10"_s},
                 {2000, u"1/2000 2/2000"_s, 0, u"CLIENTE 10"_s},
                 {3000, u"1/3000"_s, 0, u"CONSUMIDOR"_s},
                 {5000, QString(), 0, QString()}};
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.titulo);
        const SP_ERP_IMPTITULOCRBAIXADO_Args chave{
            .PCODEMP = 1, .PTITULO = c.titulo, .PTIPO = u"NF"_s, .PPARCELA = 1, .PSERIE = u"1"_s};
        const db::RowSet ficha = SP_ERP_IMPTITULOCRBAIXADO(f.db, chave);
        QStringList linhas;
        for (qsizetype i = 0; i < ficha.size(); ++i)
            linhas << u"%1/%2"_s.arg(ficha.value(i, u"COD_DIV"_s).toInt())
                          .arg(ficha.value(i, u"TITULO"_s).toInt());
        EXPECT_EQ(linhas.join(u' '), c.linhas);
        for (qsizetype i = 0; i < ficha.size(); ++i)
            EXPECT_EQ(ficha.value(i, u"NOME_FANTASIA"_s).toString(), c.nome);
        const db::RowSet pagamentos = SP_ERP_IMPTITULOCRBAIXADOFPG(f.db, chave);
        EXPECT_EQ(pagamentos.value(0, u"VALOR_PAGO"_s).toDouble(), c.pago);
    }
    f.db.setStatementRecorder(nullptr);
    // The batch's lookup and the sheet's rows, with and without a batch.
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(
        f.db, gravador.statements(),
        {u"CR_TITULO"_s, u"CR_PARCELAS"_s, u"CR_RECEBIMENTO_PARCELAS"_s, u"TCLIENTES"_s},
        "settled instalment's sheet");
}

} // namespace
