/*
 * Runs the closing of van load 50 against a test database, from the counting of what came back to
 * the documents, the stock and the follow-on load. The tests build a `Viagem`, record counts
 * through `conta`, call `EncerrarCarregamento` with the request from `encerra50`, then compare the
 * load's status, the row counts from `documentos()` and the job log. Order matters: the load must
 * be in transit while it is counted, and the counts must stand before the closing runs, because
 * the documents are made from them. Failures are provoked by making writes to a named table fail,
 * which shows what is kept and where a rerun resumes. The counting tests call the check and edit
 * functions directly, without a closing.
 */
#include "retail/encerramento_carregamento.h"

#include "framework/app/job_runner.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "retail/tests/van_fixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;
using tarvo::retail::testing::VanFixture;
using tarvo::testing::FalhaAoGravar;

namespace {

// Load 50 in transit, with the closing's return parameters and 4 of product 100 sold from it
// (an order of the van branch on its delivery load 900).
struct Viagem : VanFixture {
    Viagem()
    {
        // Counts are accepted for a load in transit, so this status has to be set before a test
        // calls `conta`.
        db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'T' WHERE ID_CARREGTO = 50"_s);
        db().exec(u"UPDATE PE_PARAMETROS SET TIPO_MOVTO_RET = 10, CLIENTE_RET = 2, "
                  "FORNECEDOR_RET = 300, TRAT_FISCAL_NFE_RET = 1, CFOP_ENTRADA_RET = '1152'"_s);
        // First link of the chain that ties a sale to the load: load 50 to delivery load 900, 900
        // to order 8001, 8001 to its items. Drop one of these rows and the sold quantity of
        // product 100 is no longer 4.
        db().exec(u"INSERT INTO PE_CARREGTO_ROMANEIO (COD_EMP, ID_CARREGTO, COD_ROM) VALUES"
                  " (1, 50, 900)"_s);
        db().exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                  " COD_FIL) VALUES (1, 900, 8001, 'PD', '', 5)"_s);
        db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO) VALUES"
                  " (1, 8001, 5, 'F')"_s);
        // The second item is cancelled on purpose. Were it counted, 13 would be sold out of 10
        // loaded instead of 4.
        db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                  " VALUES (1, 8001, 1, '100', 4, 'N'), (1, 8001, 2, '100', 9, 'S')"_s);
    }
    // Trimmed so that a padded column value still compares equal to the one-letter status.
    QString status(int carga = 50)
    {
        return valor(u"SELECT STATUS FROM PE_CARREGAMENTO WHERE ID_CARREGTO = ?"_s, {carga})
            .toString()
            .trimmed();
    }
    double estoque(int filial, int produto)
    {
        return valor(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = ? "
                     "AND COD_PROD = ?"_s,
                     {filial, produto})
            .toDouble();
    }
    // Counts through the real function, then overwrites the split between stock and vehicle, since
    // a fresh count puts the whole quantity in the vehicle. The split is written as given, so a
    // test can store one that does not add up to `qtd`. It hides the fixture's own `conta`, hence
    // the qualified `VanFixture::conta` calls. The helper returns void because ASSERT_EQ needs it;
    // a failed assertion leaves this helper but not the calling test.
    void conta(int produto, double qtd, double estoque, double veiculo)
    {
        ASSERT_EQ(AdicionaConferenciaEncerramento(db(), 50, produto, u"UN"_s, qtd, u"ANA"_s),
                  QString());
        db().exec(u"UPDATE PE_CARREGTO_CONF_PRODUTOS SET QTD_ESTOQUE = ?, QTD_VEICULO = ? "
                  "WHERE ID_CARREGTO = 50 AND COD_PROD = ? AND TIPO_ER = 'R'"_s,
                  {estoque, veiculo, produto});
    }
    // The orders beyond the sale of the fixture, the entries, the invoices, the loads.
    QList<int> documentos()
    {
        return {VanFixture::conta(u"PV_PEDIDO"_s, u"COD_PED <> 8001"_s),
                VanFixture::conta(u"CE_MOVIM"_s), VanFixture::conta(u"NF_LANC"_s),
                VanFixture::conta(u"PE_CARREGAMENTO"_s)};
    }
};

// The date of the next load is handed over as a callback, so the closing can ask for it when it
// needs one. The lambda captures `data` by value because it is called after this function has
// returned.
EncerramentoCarregamento encerra50(QDate data = QDate(2026, 3, 3))
{
    return {.empresa = 1,
            .idCarregto = 50,
            .usuario = {u"ANA MARIA"_s, u"ANA"_s},
            .dataNovoCarregamento = [data] { return std::optional<QDate>(data); }};
}

// Checks that the lines are present, not their order nor the absence of others. The whole log is
// printed on a mismatch.
void esperaLinhas(const QStringList &log, const QStringList &linhas)
{
    for (const QString &linha : linhas)
        EXPECT_TRUE(log.contains(linha))
            << linha.toStdString() << "\n---\n"
            << log.join(u'\n').toStdString();
}

} // namespace

TEST(ConferenciaEncerramento, TheCountNeverPassesWhatWasLoadedAndOnlyLoadedProductsCount)
{
    Viagem v;
    EXPECT_EQ(AdicionaConferenciaEncerramento(v.db(), 50, 100, u"UN"_s, 3, u"ANA"_s), QString());
    // 3 are already counted, so 8 more would make 11 against 10 loaded. The refusal must leave the
    // 3 untouched: the next call adds 7 and lands exactly on the limit of 10, which is allowed.
    EXPECT_EQ(AdicionaConferenciaEncerramento(v.db(), 50, 100, u"UN"_s, 8, u"ANA"_s),
              u"Quantidade conferida ultrapassa a quantidade carregada!"_s);
    EXPECT_EQ(AdicionaConferenciaEncerramento(v.db(), 50, 100, u"UN"_s, 7, u"ANA"_s), QString());
    EXPECT_EQ(AdicionaConferenciaEncerramento(v.db(), 50, 300, u"UN"_s, 1, u"ANA"_s),
              u"Produto não faz parte do carregamento 50! Não é possível realizar sua "
              "conferência."_s);
    EXPECT_DOUBLE_EQ(v.valor(u"SELECT QTD FROM PE_CARREGTO_CONF_PRODUTOS WHERE COD_PROD = 100 "
                             "AND TIPO_ER = 'R'"_s)
                         .toDouble(),
                     10);
    // With no split given, the vehicle quantity follows the count, here 10 of 10.
    EXPECT_DOUBLE_EQ(v.valor(u"SELECT QTD_VEICULO FROM PE_CARREGTO_CONF_PRODUTOS WHERE "
                             "COD_PROD = 100 AND TIPO_ER = 'R'"_s)
                         .toDouble(),
                     10);
    // Repeated counts of a product add up in one row, and the refused product 300 leaves none.
    EXPECT_EQ(v.VanFixture::conta(u"PE_CARREGTO_CONF_PRODUTOS"_s, u"TIPO_ER = 'R'"_s), 1);
}

// Loaded 10 and sold 4 (the cancelled item does not count): 6 counted agrees, 10 asks a
// reason; product 200 (6 loaded, none sold) uncounted is listed.
TEST(ConferenciaEncerramento, ACountOtherThanLoadedLessSoldAsksAReason)
{
    struct Caso {
        double contado;
        bool divergente;
    };
    // 10 loaded less 4 sold leaves 6 expected in the van. 10 is too many, 5 is one short, and both
    // are divergent.
    for (const Caso c : {Caso{10, true}, Caso{6, false}, Caso{5, true}}) {
        SCOPED_TRACE(c.contado);
        // A new trip for each case, because counts accumulate: a second count on the same load
        // would add to the first.
        Viagem v;
        // The whole hash is compared, so product 200, which had no sale, must be absent rather
        // than present with zero.
        EXPECT_EQ(QuantidadesVendidasCarregamento(v.db(), 1, 50),
                  (QHash<int, double>{{100, 4.0}}));
        v.conta(100, c.contado, 0, c.contado);
        const VerificacaoEncerramento r = VerificaConferenciaEncerramento(v.db(), 1, 50);
        // Fatal on a mismatch, since the lines below index the first row.
        ASSERT_EQ(r.linhas.size(), 1);
        EXPECT_DOUBLE_EQ(r.linhas[0].QTD_CARREGTO, 10);
        EXPECT_DOUBLE_EQ(r.linhas[0].QTD_VENDIDA, 4);
        EXPECT_EQ(r.linhas[0].divergente(), c.divergente);
        // Stock 0 plus vehicle equals the count in all three cases, so the split agrees even where
        // the count diverges. The two checks are independent.
        EXPECT_TRUE(r.linhas[0].somaConfere());
        EXPECT_EQ(r.naoConferidos.size(), 1);
        EXPECT_TRUE(r.naoConferidos.value(0).startsWith(u"200 - "_s));
    }
    Viagem v;
    // 2 to stock and 3 in the vehicle make 5, not the 6 counted, so the split check must fail
    // although the count itself matches loaded less sold.
    v.conta(100, 6, 2, 3);
    EXPECT_FALSE(VerificaConferenciaEncerramento(v.db(), 1, 50).linhas[0].somaConfere());
    // The reason is stored without its surrounding blanks.
    EXPECT_EQ(GravaMotivoDivergencia(v.db(), 50, 100, u"  quebra  "_s), QString());
    EXPECT_EQ(VerificaConferenciaEncerramento(v.db(), 1, 50).linhas[0].MOTIVO_DIVERGENCIA,
              u"quebra"_s);
    // 101 characters are refused with a message, and the reason stored before survives instead of
    // being cut or cleared.
    EXPECT_FALSE(GravaMotivoDivergencia(v.db(), 50, 100, QString(101, u'x')).isEmpty());
    EXPECT_EQ(VerificaConferenciaEncerramento(v.db(), 1, 50).linhas[0].MOTIVO_DIVERGENCIA,
              u"quebra"_s);
}

// 6 of product 100 counted (2 back to stock, 4 stay in the vehicle) and 6 of product 200 (all
// back): the van branch's order and the centre's entry move the whole count, the return
// invoice covers it, and the next load carries the 4 over.
TEST(EncerramentoCarregamento, TheClosingWritesItsDocumentsAndTheNextLoad)
{
    Viagem v;
    v.conta(100, 6, 2, 4);
    v.conta(200, 6, 6, 0);
    jobs::JobControl control;
    const ResultadoEncerramento r = EncerrarCarregamento(v.db(), encerra50(), control);
    ASSERT_TRUE(r.concluido) << r.mensagem.toStdString() << "\n"
                             << control.logLines().join(u'\n').toStdString();
    EXPECT_EQ(v.status(), u"F"_s);
    EXPECT_EQ(v.documentos(), (QList<int>{2, 1, 1, 2}));
    // Stock starts at 100. The 6 counted leave branch 5 (94) and enter branch 1 (106). The amount
    // moved is the count of 6, not the 2 marked for stock.
    EXPECT_DOUBLE_EQ(v.estoque(5, 100), 94);
    EXPECT_DOUBLE_EQ(v.estoque(1, 100), 106);
    EXPECT_DOUBLE_EQ(v.estoque(1, 200), 106);
    EXPECT_EQ(v.valor(u"SELECT COD_PED_NF FROM PE_CARREGTO_DOCTOS WHERE TIPO_ER = 'R'"_s).toInt(),
              r.codPedNF);
    EXPECT_EQ(v.VanFixture::conta(u"PE_CARREGTO_NFE"_s, u"TIPO_ER = 'R'"_s), 1);
    EXPECT_EQ(v.valor(u"SELECT USUARIO_ENC FROM PE_CARREGAMENTO WHERE ID_CARREGTO = 50"_s)
                  .toString(),
              u"ANA MARIA"_s);
    EXPECT_FALSE(
        v.valor(u"SELECT DATAHORA_ENC FROM PE_CARREGAMENTO WHERE ID_CARREGTO = 50"_s).isNull());
    // Fatal on a mismatch, because the checks that follow look rows up by this id.
    ASSERT_GT(r.idCarregtoNovo, 50);
    EXPECT_EQ(v.status(r.idCarregtoNovo), u"E"_s);
    EXPECT_EQ(v.valor(u"SELECT ID_CARREGTO_ORIGINAL FROM PE_CARREGAMENTO WHERE ID_CARREGTO = ?"_s,
                      {r.idCarregtoNovo})
                  .toInt(),
              50);
    // The query has no filter on TIPO_ER, so it sees every count row of the new load. Product 200
    // has 0 in the vehicle and must have no row there, which the last `next()` confirms.
    QSqlQuery q = v.db().exec(u"SELECT COD_PROD, QTD, QTD_ORIGEM FROM PE_CARREGTO_CONF_PRODUTOS "
                              "WHERE ID_CARREGTO = ?"_s,
                              {r.idCarregtoNovo});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 100);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 4);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 4);
    EXPECT_FALSE(q.next());
    esperaLinhas(control.logLines(),
                 {u"OK! Pedido de venda gerado: %1"_s.arg(r.codPed),
                  u"OK! Pedido de venda (NF-e Retorno) gerado: %1"_s.arg(r.codPedNF),
                  u"OK! Lançamento de entrada gerado: %1"_s.arg(r.codLancMovim),
                  u"OK! Lançamento para nota fiscal gerado: %1"_s.arg(r.codLancNF),
                  u"OK! Novo carregamento gerado: %1"_s.arg(r.idCarregtoNovo),
                  u"OK! Carregamento encerrado!"_s});
}

TEST(EncerramentoCarregamento, AClosingWithNothingCountedWritesNoDocument)
{
    Viagem v;
    bool perguntou = false;
    EncerramentoCarregamento e = encerra50();
    // Returns no date and records that it was called. With nothing in the vehicle there is no next
    // load, so the question must not be put at all.
    e.dataNovoCarregamento = [&] {
        perguntou = true;
        return std::optional<QDate>();
    };
    jobs::JobControl control;
    const ResultadoEncerramento r = EncerrarCarregamento(v.db(), e, control);
    ASSERT_TRUE(r.concluido) << r.mensagem.toStdString();
    EXPECT_FALSE(perguntou);
    EXPECT_EQ(v.status(), u"F"_s);
    // The load still ends closed, but no order, entry, invoice or next load is added.
    EXPECT_EQ(v.documentos(), (QList<int>{0, 0, 0, 1}));
    esperaLinhas(control.logLines(),
                 {u"OK! Não há produtos para criação do pedido de venda!"_s,
                  u"OK! Não há produtos para criação do lançamento de entrada!"_s,
                  u"OK! Não há produtos para criação do lançamento para nota fiscal!"_s,
                  u"OK! Não há produtos conferidos para criação de novo carregamento!"_s});
}

// A failure in the first transaction leaves neither order nor entry, nor a stock movement.
TEST(EncerramentoCarregamento, AFailureAtTheEntryLeavesNoOrderAndNoEntry)
{
    Viagem v;
    v.conta(100, 6, 6, 0);
    // The order comes before the entry in the same transaction, so an entry that cannot be written
    // must take the order back with it.
    FalhaAoGravar falha(v.db(), u"CE_MOVIM"_s, u"disco cheio"_s);
    jobs::JobControl control;
    const ResultadoEncerramento r = EncerrarCarregamento(v.db(), encerra50(), control);
    EXPECT_FALSE(r.concluido);
    EXPECT_EQ(r.passosFalhos, QList<int>{2});
    EXPECT_TRUE(r.erro.contains(u"disco cheio"_s)) << r.erro.toStdString();
    EXPECT_EQ(v.status(), u"T"_s);
    EXPECT_EQ(v.documentos(), (QList<int>{0, 0, 0, 1}));
    for (const char *tabela : {"PE_CARREGTO_DOCTOS", "CE_MOVIMENTO_ESTOQUE", "CR_TITULO"})
        EXPECT_EQ(v.VanFixture::conta(QString::fromLatin1(tabela)), 0) << tabela;
    // Back at 100, not 94: the order's stock movement was undone too.
    EXPECT_DOUBLE_EQ(v.estoque(5, 100), 100);
    // A transaction left open here would swallow whatever the connection does next.
    EXPECT_FALSE(v.db().inTransaction());
    EXPECT_TRUE(r.mensagem.startsWith(u"ANA MARIA, ATENÇÃO! Ocorreram erros durante o processo "
                                      "do Encerramento."_s));
}

// A rerun after a failed invoice only retries the invoice; after a failed closing stamp it makes
// the next load once.
TEST(EncerramentoCarregamento, ARerunContinuesWhereTheClosingStopped)
{
    Viagem v;
    v.conta(100, 6, 2, 4);
    // Kept outside the block so that its document numbers can be compared with the later runs. The
    // inner scope ends the provoked failure before the next run starts.
    ResultadoEncerramento primeira;
    {
        FalhaAoGravar falha(v.db(), u"NF_LANC"_s, u"disco cheio"_s);
        jobs::JobControl control;
        primeira = EncerrarCarregamento(v.db(), encerra50(), control);
    }
    EXPECT_EQ(primeira.passosFalhos, QList<int>{3});
    EXPECT_EQ(v.status(), u"R"_s);
    // The first transaction is kept, both orders and the entry, and status "R" marks that the
    // invoice is still to be made.
    EXPECT_EQ(v.documentos(), (QList<int>{2, 1, 0, 1}));
    EXPECT_EQ(v.VanFixture::conta(u"PE_CARREGTO_NFE"_s), 0);

    ResultadoEncerramento segunda;
    {
        // The failure is limited to updates that set "F". The same run also moves the load to "P"
        // in this table, and that write has to succeed for the run to get as far as the closing
        // stamp.
        FalhaAoGravar falha(v.db(), u"PE_CARREGAMENTO"_s, u"disco cheio"_s,
                            FalhaAoGravar::Altera, u"NEW.STATUS = 'F'"_s);
        jobs::JobControl control;
        segunda = EncerrarCarregamento(v.db(), encerra50(), control);
        // The numbers reported are those of the first run, which also shows that a failed closing
        // still returns the codes of the documents it kept.
        esperaLinhas(control.logLines(),
                     {u"Pedido de venda já gerado anteriormente: %1"_s.arg(primeira.codPed),
                      u"Lançamento de entrada já gerado anteriormente: %1"_s.arg(
                          primeira.codLancMovim)});
    }
    EXPECT_FALSE(segunda.concluido);
    EXPECT_EQ(segunda.passosFalhos, QList<int>{5});
    EXPECT_EQ(v.status(), u"P"_s);
    // The invoice is now there, but no next load remains after the failed stamp. Otherwise the
    // third run would leave three loads instead of two.
    EXPECT_EQ(v.documentos(), (QList<int>{2, 1, 1, 1}));
    EXPECT_TRUE(v.valor(u"SELECT USUARIO_ENC FROM PE_CARREGAMENTO WHERE ID_CARREGTO = 50"_s)
                    .isNull());

    jobs::JobControl control;
    const ResultadoEncerramento r = EncerrarCarregamento(v.db(), encerra50(), control);
    ASSERT_TRUE(r.concluido) << r.mensagem.toStdString();
    EXPECT_EQ(v.status(), u"F"_s);
    EXPECT_EQ(v.documentos(), (QList<int>{2, 1, 1, 2}));
    // The third run finds the invoice of the second and reuses its number.
    esperaLinhas(control.logLines(),
                 {u"Lançamento para nota fiscal já gerado anteriormente: %1"_s.arg(
                     segunda.codLancNF)});
}

TEST(EncerramentoCarregamento, OnlyALoadInTransitIsClosed)
{
    // "R" and "P" are left out because a closing interrupted in those states is resumed, not
    // refused.
    for (const char *status : {"A", "N", "F", "C"}) {
        SCOPED_TRACE(status);
        Viagem v;
        // Counted in transit, since a load in another status takes no count.
        v.conta(100, 6, 6, 0);
        v.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = ? WHERE ID_CARREGTO = 50"_s,
                    {QString::fromLatin1(status)});
        jobs::JobControl control;
        const ResultadoEncerramento r = EncerrarCarregamento(v.db(), encerra50(), control);
        EXPECT_FALSE(r.concluido);
        // Step 0 stands for a refusal before any document step has run.
        EXPECT_EQ(r.passosFalhos, QList<int>{0});
        EXPECT_TRUE(r.erro.startsWith(u"Carregamento nº 50 está na situação"_s))
            << r.erro.toStdString();
        EXPECT_EQ(v.documentos(), (QList<int>{0, 0, 0, 1}));
    }
}

// The counting page's checks read a 300-product load over a company of 20,000 products in two
// statements, the sold quantities grouped in one, each by its keys on a database never analysed.
TEST(ConferenciaEncerramento, TheChecksReadALoadsSalesInOneGroupedQuery)
{
    Viagem v;
    // Number generator: yields rows 1 to the limit put in place of %1, so that bulk rows are
    // inserted in single statements.
    const QString numeros = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N "
                            "WHERE X < %1) "_s;
    v.db().exec(numeros.arg(20000) +
                u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA) "
                "SELECT 1, 100000 + X, 'PRODUTO ' || X, 'UN', 1 FROM N"_s);
    // Spreads products 100001 to 120000 over loads 50 to 89 by remainder. Load 50 gets the
    // multiples of 40, and the cap at 112000 keeps it to 100040, 100080 and so on up to 112000,
    // which is 300 products. The other 39 loads take 500 each.
    v.db().exec(u"INSERT INTO PE_CARREGTO_CONF_PRODUTOS (ID_CARREGTO, COD_PROD, TIPO_ER, UNID, "
                "QTD) SELECT 50 + COD_PROD % 40, COD_PROD, 'E', 'UN', 5 FROM CE_PRODUTOS WHERE "
                "COD_PROD > 100000 AND (COD_PROD % 40 <> 0 OR COD_PROD <= 112000)"_s);
    // Load 50's 300 products counted, each sold once from an order on its delivery load.
    v.db().exec(u"INSERT INTO PE_CARREGTO_CONF_PRODUTOS (ID_CARREGTO, COD_PROD, TIPO_ER, UNID, "
                "QTD, QTD_ESTOQUE, QTD_VEICULO) SELECT 50, COD_PROD, 'R', 'UN', 4, 4, 0 FROM "
                "PE_CARREGTO_CONF_PRODUTOS WHERE ID_CARREGTO = 50 AND TIPO_ER = 'E' AND "
                "COD_PROD > 100000"_s);
    v.db().exec(numeros.arg(3000) +
                u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO) SELECT 1, 10000 + "
                "X, 5, 'F' FROM N"_s);
    // Order 10001 sells product 100040 and order 10300 sells 112000, so the first 300 orders match
    // load 50's products one to one. With 5 loaded and 1 sold, the 4 counted agree. The code is
    // cast to text to suit the item table's column.
    v.db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO) "
                "SELECT 1, COD_PED, 1, CAST(100000 + 40 * (COD_PED - 10000) AS VARCHAR(20)), 1, "
                "'N' FROM PV_PEDIDO WHERE COD_PED > 10000"_s);
    // Orders up to 10300 go on load 50's delivery load 900. The other 2,700 are spread over 300
    // other delivery loads, so a query that ignores its keys has plenty of unrelated rows to read.
    v.db().exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE, "
                "COD_FIL) SELECT 1, CASE WHEN COD_PED <= 10300 THEN 900 ELSE 5000 + COD_PED % "
                "300 END, COD_PED, 'PD', '', 5 FROM PV_PEDIDO WHERE COD_PED > 10000"_s);
    ASSERT_EQ(v.VanFixture::conta(u"PE_CARREGTO_CONF_PRODUTOS"_s,
                                  u"ID_CARREGTO = 50 AND TIPO_ER = 'R'"_s),
              300);

    db::StatementRecorder recorder;
    // Attached just around the check, so neither the bulk inserts nor the later queries enter the
    // count of statements.
    v.db().setStatementRecorder(&recorder);
    const VerificacaoEncerramento r = VerificaConferenciaEncerramento(v.db(), 1, 50);
    v.db().setStatementRecorder(nullptr);
    ASSERT_EQ(r.linhas.size(), 300);
    for (const ConferenciaEncerramento &c : r.linhas)
        EXPECT_FALSE(c.divergente()) << c.COD_PROD;
    // Product 100 (10 loaded, 4 sold) and 200 (6 loaded) uncounted.
    EXPECT_EQ(r.naoConferidos.size(), 2);
    // Two statements for 300 products. A query per product would show up here as hundreds.
    ASSERT_EQ(recorder.statements().size(), 2u);
    // Each scan found in the recorded statements' plans is its own failure, with the plan line and
    // the SQL. The count table is added to the list because this test has filled it with thousands
    // of rows.
    for (const auto &scan : tarvo::testing::ScansWhenFresh(
             v.db(), recorder.statements(),
             tarvo::testing::LargeTables() + QStringList{u"PE_CARREGTO_CONF_PRODUTOS"_s}))
        ADD_FAILURE() << scan.planLine.toStdString() << "\n  " << scan.sql.toStdString();
}

// Two workstations closing one load: the second waits for the first and is then refused, so one
// set of closing documents and one next load are written.
TEST(EncerramentoCarregamento, TwoWorkstationsClosingOneLoadWriteOneSetOfDocuments)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Viagem v;
    v.conta(100, 6, 2, 4);
    // Both workstations may add to this at once, so it is atomic. The refusals need no lock, as
    // each workstation writes its own slot.
    std::atomic<int> concluidas{0};
    QString recusas[2];
    tarvo::testing::onTwoWorkstations(v.t, u"encerramento"_s, [&](int mesa, db::Database &db) {
        jobs::JobControl control;
        const ResultadoEncerramento r = EncerrarCarregamento(db, encerra50(), control);
        if (r.concluido)
            ++concluidas;
        else
            recusas[mesa] = r.erro;
    });
    EXPECT_EQ(concluidas.load(), 1);
    // Either workstation may win, so the two slots are joined and the text is looked for in the
    // result.
    EXPECT_TRUE((recusas[0] + recusas[1]).contains(u"não pode seguir nesta operação"_s))
        << (recusas[0] + u" | "_s + recusas[1]).toStdString();
    EXPECT_EQ(v.status(), u"F"_s);
    EXPECT_EQ(v.documentos(), (QList<int>{2, 1, 1, 2}));
    // One movement of 6 out of 100. Had both closings written their order, this would be 88.
    EXPECT_DOUBLE_EQ(v.estoque(5, 100), 94);
}

// The delivery-load receipt page is offered by the user's right; a right that cannot be read
// refuses the page and says why.
TEST(ConferenciaEncerramento, TheReceiptPageFollowsTheRightAndFailsClosed)
{
    Viagem v;
    // Inserted under a condition, so the test works whether or not the fixture already has this
    // menu item.
    v.db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) SELECT 'LOGÍSTICA', 2, 2, "
                "'Recebimento de Romaneio' WHERE NOT EXISTS (SELECT 1 FROM TMENU WHERE "
                "SISTEMA = 'LOGÍSTICA' AND MENU = 2 AND ITEM = 2)"_s);
    // User 8 holds the right in company 2, while the check below asks about company 1: a right in
    // another company must not count.
    v.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES "
                "(1, 7, 'LOGÍSTICA', 2, 2), (2, 8, 'LOGÍSTICA', 2, 2)"_s);
    EXPECT_TRUE(AcessoRecebimentoRomaneio(v.db(), 1, 7).permitido);
    const AcessoRomaneio outro = AcessoRecebimentoRomaneio(v.db(), 1, 8);
    EXPECT_FALSE(outro.permitido);
    // A plain refusal carries no error text, which is how a caller tells it from a right that
    // could not be read.
    EXPECT_TRUE(outro.erro.isEmpty());
    // Renaming the table makes the query fail for user 7, who was allowed a moment ago, so the
    // refusal that follows can come only from the failed read.
    v.db().exec(u"ALTER TABLE TUSUARIOS_MENU RENAME TO TUSUARIOS_MENU_FORA"_s);
    const AcessoRomaneio falha = AcessoRecebimentoRomaneio(v.db(), 1, 7);
    EXPECT_FALSE(falha.permitido);
    EXPECT_TRUE(falha.erro.startsWith(u"ERRO ao pesquisar acessos do usuário!\rMsg.Original: "_s))
        << falha.erro.toStdString();
}

// Once the closing's first documents are written ("R", "P") the count they were made from can
// no longer change: every change is refused and nothing is written; in transit it changes.
TEST(ConferenciaEncerramento, TheCountIsFrozenOnceTheClosingHasBegun)
{
    Viagem v;
    v.conta(100, 6, 0, 6);
    const auto veiculo = [&v] {
        return v.valor(u"SELECT QTD_VEICULO FROM PE_CARREGTO_CONF_PRODUTOS WHERE COD_PROD = 100 "
                       "AND TIPO_ER = 'R'"_s)
            .toDouble();
    };
    for (const char *status : {"R", "P"}) {
        SCOPED_TRACE(status);
        v.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = ? WHERE ID_CARREGTO = 50"_s,
                    {QString::fromLatin1(status)});
        const QString recusa = u"Carregamento nº 50 já está em encerramento! Impossível alterar "
                               "a conferência!"_s;
        // 6 and 1 make 7, within the 10 loaded, so the quantity limit cannot be what refuses this
        // call.
        EXPECT_EQ(AdicionaConferenciaEncerramento(v.db(), 50, 100, u"UN"_s, 1, u"ANA"_s), recusa);
        EXPECT_EQ(GravaQuantidadeEncerramento(v.db(), 50, 100, false, 2), recusa);
        EXPECT_EQ(GravaMotivoDivergencia(v.db(), 50, 100, u"quebra"_s), recusa);
        EXPECT_EQ(RemoveConferenciaEncerramento(v.db(), 50, 100), recusa);
        EXPECT_EQ(TudoNoVeiculoEncerramento(v.db(), 50, 100), recusa);
        // Still 6 and not the 2 just asked for, so the refusals wrote nothing.
        EXPECT_EQ(veiculo(), 6);
        EXPECT_EQ(v.VanFixture::conta(u"PE_CARREGTO_CONF_PRODUTOS"_s, u"TIPO_ER = 'R'"_s), 1);
    }
    v.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'T' WHERE ID_CARREGTO = 50"_s);
    // The same call that was refused above now passes. With `false` the quantity written is the
    // vehicle's.
    EXPECT_EQ(GravaQuantidadeEncerramento(v.db(), 50, 100, false, 2), QString());
    EXPECT_EQ(veiculo(), 2);
    // Puts the whole count back in the vehicle, from 2 to 6.
    EXPECT_EQ(TudoNoVeiculoEncerramento(v.db(), 50, 100), QString());
    EXPECT_EQ(veiculo(), 6);
    EXPECT_EQ(RemoveConferenciaEncerramento(v.db(), 50, 100), QString());
    EXPECT_EQ(v.VanFixture::conta(u"PE_CARREGTO_CONF_PRODUTOS"_s, u"TIPO_ER = 'R'"_s), 0);
}

// The return invoice is made even when its address row fails (the invoice routine tells it and
// goes on); the box waits until the invoice step's transaction has ended.
TEST(EncerramentoCarregamento, AFailedReturnInvoiceAddressIsToldOnceTheInvoiceStepHasEnded)
{
    Viagem v;
    v.conta(100, 6, 2, 4);
    v.conta(200, 6, 6, 0);
    // Collects the text of message boxes, so the test can read them afterwards. It is declared
    // before the closing runs so that it is already in place when the box comes up.
    tarvo::testing::ScriptedMessages boxes;
    ResultadoEncerramento r;
    {
        FalhaAoGravar falha(v.db(), u"NF_LANC_ENDERECO"_s, u"disco cheio"_s, FalhaAoGravar::Insere);
        jobs::JobControl control;
        r = EncerrarCarregamento(v.db(), encerra50(), control);
    }
    // A missing address does not count as a failed step: the closing finishes and the load reaches
    // "F".
    ASSERT_TRUE(r.concluido) << r.mensagem.toStdString();
    EXPECT_FALSE(v.db().inTransaction());
    EXPECT_EQ(v.status(), u"F"_s);
    EXPECT_EQ(v.VanFixture::conta(u"PE_CARREGTO_NFE"_s, u"TIPO_ER = 'R'"_s), 1);
    // The whole list is compared, so the message must appear exactly once and with no other box
    // beside it.
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Erro ao gravar endereço para lançamento da Nota Fiscal."_s});
}
