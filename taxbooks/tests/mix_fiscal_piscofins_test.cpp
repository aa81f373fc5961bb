#include "framework/db/transaction.h"
#include "framework/testing/two_workstations.h"
#include "taxbooks/mix_fiscal_log.h"
#include "taxbooks/mix_fiscal_piscofins.h"
#include "taxbooks/tests/mix_fiscal_fixture.h"

#include <QMutex>
#include <QSet>

using namespace tarvo;
using namespace tarvo::taxbooks;
using namespace tarvo::taxbooks::testing;

namespace {

struct PisCofinsMixFiscal : MixFiscalFixture {
    RelacaoMXF r = relaciona(3);
    ContextoRunMXF ctx = contexto(r);

    QList<CorrecaoPISCOFINS> lista() { return CarregaListaPISCOFINS(db, ctx); }
    int pendentes() { return conta(u"SELECT COUNT(*) FROM MXF_TMP_PIS_COFINS_E1_F3"_s); }
};

struct MarkCase {
    bool nbm, pisCofins, apaga;
    bool nbmDepois, pisCofinsDepois, apagaDepois;
};

TEST(MixFiscalMarks, TheDiscardMarkWinsWhicheverWasClickedLast)
{
    const MarkCase casos[] = {{true, true, true, false, false, true},
                              {true, false, false, true, false, false},
                              {false, true, true, false, false, true},
                              {false, false, true, false, false, true},
                              {false, true, false, false, true, false}};
    for (const MarkCase &c : casos) {
        CorrecaoPISCOFINS l;
        l.atualizaNbm = c.nbm;
        l.atualizaPisCofins = c.pisCofins;
        l.apaga = c.apaga;
        AplicaMarcasPISCOFINS(l);
        EXPECT_EQ(l.atualizaNbm, c.nbmDepois);
        EXPECT_EQ(l.atualizaPisCofins, c.pisCofinsDepois);
        EXPECT_EQ(l.apaga, c.apagaDepois);
    }
}

TEST_F(PisCofinsMixFiscal, TheListJoinsTheCompanysProductsOnly)
{
    correcaoPisCofins(r, 2);
    correcaoPisCofins(r, 9); // a product of company 2 only
    correcaoPisCofins(r, 77); // no such product
    const QList<CorrecaoPISCOFINS> l = lista();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].codProd, 2);
    EXPECT_EQ(l[0].descricao, u"PRODUTO 2"_s);
    EXPECT_EQ(l[0].ean, 7890000000002LL);
    EXPECT_EQ(l[0].ncm.toString(), u"22021000"_s);
    EXPECT_DOUBLE_EQ(l[0].cofinsAlqS.toDouble(), 7.6);
    EXPECT_TRUE(l[0].ncmEx.isNull());
    EXPECT_FALSE(l[0].atualizaNbm || l[0].atualizaPisCofins || l[0].apaga);
}

TEST_F(PisCofinsMixFiscal, AnNcmOnlyRowSendsNoPisCofinsAndLogsTheNcmAlone)
{
    correcaoPisCofins(r, 1);
    QList<CorrecaoPISCOFINS> l = lista();
    l[0].atualizaNbm = true;
    const ResultadoRunMXF res = AtualizaPISCOFINS(db, ctx, l, controle);
    EXPECT_EQ(res.erro, QString());
    EXPECT_EQ(res.mensagem, u"Processo de atualização de PIS/COFINS dos produtos concluído!"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_LOG_ATUALIZACAO_ITENS WHERE ID = ?"_s, {res.id}), 1);
    // No PIS/COFINS sent: the revenue nature and both lines keep theirs.
    EXPECT_TRUE(
        db.scalar(u"SELECT COD_NAT_REC FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 1"_s)
            .isNull());
    EXPECT_EQ(linha(1, "1102", "CST_PIS").toString().trimmed(), u"99"_s);
    EXPECT_EQ(db.scalar(u"SELECT NBM FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 1"_s)
                  .toString(),
              u"22021000"_s);
    EXPECT_EQ(linha(1, "5102", "CST_PIS").toString().trimmed(), u"99"_s);
    QSqlQuery item = db.exec(u"SELECT NCM, NAT_REC, PIS_CST_S, TIPO FROM MXF_LOG_ATUALIZACAO_ITENS"
                             " WHERE COD_EMP = 1 AND ID = ? AND COD_PROD = 1"_s,
                             {res.id});
    ASSERT_TRUE(item.next());
    EXPECT_EQ(item.value(0).toString(), u"22021000"_s);
    EXPECT_TRUE(item.value(1).isNull());
    EXPECT_TRUE(item.value(2).isNull());
    EXPECT_EQ(item.value(3).toInt(), 0);
    EXPECT_EQ(db.scalar(u"SELECT USUARIO FROM MXF_LOG_ATUALIZACAO WHERE ID = ?"_s, {res.id})
                  .toString(),
              u"MARIA SILVA"_s);
}

TEST_F(PisCofinsMixFiscal, BothLinesWrittenLeaveTheListAndAMissingEntryLineStays)
{
    correcaoPisCofins(r, 1);
    correcaoPisCofins(r, 2);
    db.exec(u"DELETE FROM CE_PRODUTOS_TRIB WHERE COD_PROD = 2 AND CFOP = '1102'"_s);
    QList<CorrecaoPISCOFINS> l = lista();
    for (CorrecaoPISCOFINS &c : l)
        c.atualizaPisCofins = true;
    const ResultadoRunMXF res = AtualizaPISCOFINS(db, ctx, l, controle);
    EXPECT_EQ(res.erro, QString());
    EXPECT_EQ(linha(1, "1102", "CST_PIS").toString().trimmed(), u"50"_s);
    EXPECT_DOUBLE_EQ(linha(1, "5102", "ALIQ_COFINS").toDouble(), 7.6);
    EXPECT_DOUBLE_EQ(linha(2, "5102", "ALIQ_PIS").toDouble(), 1.65);
    EXPECT_EQ(db.scalar(u"SELECT COD_NAT_REC FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 1"_s)
                  .toString(),
              u"101"_s);
    // Product 2 lacks its entry line: NULL entry values in its item, still listed.
    QSqlQuery item = db.exec(u"SELECT PIS_CST_E, PIS_CST_S, NAT_REC FROM MXF_LOG_ATUALIZACAO_ITENS"
                             " WHERE ID = ? AND COD_PROD = 2"_s,
                             {res.id});
    ASSERT_TRUE(item.next());
    EXPECT_TRUE(item.value(0).isNull());
    EXPECT_EQ(item.value(1).toString(), u"01"_s);
    EXPECT_EQ(item.value(2).toString(), u"101"_s);
    const QList<CorrecaoPISCOFINS> depois = lista();
    ASSERT_EQ(depois.size(), 1);
    EXPECT_EQ(depois[0].codProd, 2);
}

TEST_F(PisCofinsMixFiscal, AFailureAtTheThirdProductKeepsTheFirstTwoWithTheirItems)
{
    for (int p : {1, 2, 3})
        correcaoPisCofins(r, p);
    // An item of run 1 for product 3 is already there, so the third item cannot be written.
    db.exec(u"INSERT INTO MXF_LOG_ATUALIZACAO_ITENS (COD_EMP, ID, COD_PROD, TIPO)"
            " VALUES (1, 1, 3, 9)"_s);
    QList<CorrecaoPISCOFINS> l = lista();
    for (CorrecaoPISCOFINS &c : l)
        c.atualizaPisCofins = true;
    const ResultadoRunMXF res = AtualizaPISCOFINS(db, ctx, l, controle);
    ASSERT_EQ(res.id, 1);
    EXPECT_TRUE(res.erro.startsWith(
        u"Erro ao inserir LOG de atualizações de PIS/COFINS do produto PRODUTO 3! Msg.Original: "_s))
        << res.erro.toStdString();
    EXPECT_EQ(res.produtos, 2);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_LOG_ATUALIZACAO WHERE ID = 1"_s), 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_LOG_ATUALIZACAO_ITENS WHERE ID = 1 AND TIPO = 0"_s), 2);
    EXPECT_EQ(linha(2, "5102", "CST_PIS").toString().trimmed(), u"01"_s);
    EXPECT_EQ(linha(3, "5102", "CST_PIS").toString().trimmed(), u"99"_s);
    EXPECT_EQ(pendentes(), 1);
}

TEST_F(PisCofinsMixFiscal, ARunInsideTheCallersTransactionNeverCommitsIt)
{
    correcaoPisCofins(r, 1);
    QList<CorrecaoPISCOFINS> l = lista();
    l[0].atualizaPisCofins = true;
    {
        db::Transaction tx(db);
        EXPECT_EQ(AtualizaPISCOFINS(db, ctx, l, controle).erro, QString());
        EXPECT_TRUE(db.inTransaction());
        tx.rollback();
    }
    EXPECT_EQ(linha(1, "5102", "CST_PIS").toString().trimmed(), u"99"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_LOG_ATUALIZACAO"_s), 0);
}

TEST_F(PisCofinsMixFiscal, AnUpdateWithNothingMarkedDropsItsHeader)
{
    correcaoPisCofins(r, 1);
    const ResultadoRunMXF res = AtualizaPISCOFINS(db, ctx, lista(), controle);
    EXPECT_EQ(res.mensagem, u"Não há produtos a serem atualizados!"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_LOG_ATUALIZACAO"_s), 0);
}

TEST_F(PisCofinsMixFiscal, DiscardingNothingKeepsAnEmptyHeader)
{
    correcaoPisCofins(r, 1);
    const ResultadoRunMXF res = RemoveAtualizacoesPISCOFINS(db, ctx, lista(), controle);
    EXPECT_EQ(res.erro, QString());
    EXPECT_EQ(res.mensagem, u"Não há atualizações a serem removidas!"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_LOG_ATUALIZACAO WHERE TIPO = 2 AND COD_DIV = 3"_s), 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_LOG_ATUALIZACAO_ITENS"_s), 0);
    EXPECT_EQ(pendentes(), 1);
}

TEST_F(PisCofinsMixFiscal, ADiscardDeletesEachCorrectionWithItsItemAndStopsAtAFailure)
{
    for (int p : {1, 2, 3})
        correcaoPisCofins(r, p);
    db.exec(u"INSERT INTO MXF_LOG_ATUALIZACAO_ITENS (COD_EMP, ID, COD_PROD, TIPO)"
            " VALUES (1, 1, 2, 9)"_s);
    QList<CorrecaoPISCOFINS> l = lista();
    for (CorrecaoPISCOFINS &c : l)
        c.apaga = true;
    const ResultadoRunMXF res = RemoveAtualizacoesPISCOFINS(db, ctx, l, controle);
    EXPECT_TRUE(res.erro.startsWith(u"Erro ao inserir LOG de remoção de PIS/COFINS do produto"
                                    " PRODUTO 2! Msg.Original: "_s))
        << res.erro.toStdString();
    // The header stays with the item of the deletion done; product 2's deletion is undone.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_LOG_ATUALIZACAO WHERE ID = 1 AND TIPO = 2"_s), 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_LOG_ATUALIZACAO_ITENS WHERE ID = 1 AND TIPO = 2"_s), 1);
    EXPECT_EQ(db.scalar(u"SELECT COFINS_ALQ_E FROM MXF_LOG_ATUALIZACAO_ITENS WHERE ID = 1"
                        " AND COD_PROD = 1"_s)
                  .toDouble(),
              7.6);
    EXPECT_EQ(pendentes(), 2);
}

TEST_F(PisCofinsMixFiscal, TwoWorkstationsStartingRunsAtOnceGetDistinctNumbers)
{
    QMutex mutex;
    QSet<int> ids;
    tarvo::testing::onWorkstations(t, u"mix fiscal"_s, 4, [&](int, db::Database &conexao) {
        for (int i = 0; i < 5; ++i) {
            jobs::JobControl c;
            const ResultadoRunMXF res = RemoveAtualizacoesPISCOFINS(conexao, ctx, {}, c);
            ASSERT_EQ(res.erro, QString());
            const QMutexLocker lock(&mutex);
            ids.insert(res.id);
        }
    });
    EXPECT_EQ(ids.size(), 20);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_LOG_ATUALIZACAO"_s), 20);
}

} // namespace
