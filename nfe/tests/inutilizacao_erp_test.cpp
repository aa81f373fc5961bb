// Undoing the invoices of voided NF-e numbers: the pending list from the confirmed ranges, the
// run that reverses each invoice through the cancellation's reversal in its own transaction,
// archives it and deletes it, refusals that leave the others going, a failure that leaves an
// invoice whole, and the boleto question asked before any transaction.

#include "framework/db/transaction.h"
#include "nfe/inutilizacao_erp.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "nfe/tests/cancelamento_fixture.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

// The window's questions, answered by the scripted boxes.
bool confirmaNaJanela(const QString &pergunta)
{
    return ConfirmacaoSistema(pergunta, u"N"_s);
}

// The fixture's invoice (with its title, order and stock) back to numbered and never sent,
// two more invoices after it, one confirmed voided range over the three, and the voiding right.
struct InutilizacaoERP : Estorno {
    QList<int> lancs;

    InutilizacaoERP()
    {
        db::Database &d = f.db();
        d.exec(u"UPDATE NF_LANC SET NFE_SITUACAO = '0', NFE_STATUS = NULL, NFE_PROTOCOLO_NFE ="
               " NULL, NFE_CHAVEACESSO = NULL WHERE COD_LANC = ?"_s,
               {lanc});
        FixtureInvoice outra;
        FixtureItem item;
        item.produto = u"1"_s;
        outra.items << item;
        lancs << lanc << f.addInvoice(outra) << f.addInvoice(outra);
        d.exec(u"INSERT INTO NF_INUTILIZACAO_DADOS (INUT_COD_EMP, INUT_COD_DIV, INUT_SERIE,"
               " INUT_INICIO, INUT_FIM, INUT_SITUACAO, INUT_NUM_INICIAL, INUT_NUM_FINAL,"
               " INUT_JUSTIFICATIVA, INUT_NOME_USUARIO) VALUES (1, 1, '1', ?, ?, 'C', ?, ?, ?,"
               " 'ANA SOUZA')"_s,
               {lancs.first(), lancs.last(), QString::number(lancs.first()),
                QString::number(lancs.last()), QString(60, u'J')});
        d.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
               " PRODUTO) VALUES ('Nota Fiscal', 2, 7, 'Inutilizar NFe', 'S', 'S', 1)"_s);
        d.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
               " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 2, 7, 'S', 'N', 'N')"_s);
    }

    ResultadoInutilizacaoERP executa()
    {
        return InutilizaNFsPendentes(dm, *dmc, ConsultaPendentesInutilizacao(f.db(), 1),
                                     confirmaNaJanela);
    }
    int linhas(const char *tabela, int codLanc)
    {
        return f.db()
            .scalar(u"SELECT COUNT(*) FROM "_s + QLatin1String(tabela) +
                        u" WHERE COD_LANC = ?"_s,
                    {codLanc})
            .toInt();
    }
};

} // namespace

TEST(InutilizacaoERP, ListsTheInvoicesOfConfirmedRangesOnly)
{
    InutilizacaoERP t;
    const db::RowSet pendentes = ConsultaPendentesInutilizacao(t.f.db(), 1);
    ASSERT_EQ(pendentes.size(), 3);
    EXPECT_EQ(pendentes.value(0, u"COD_LANC"_s).toInt(), t.lancs.first());
    EXPECT_EQ(pendentes.value(0, u"INUT_NOME_USUARIO"_s).toString().trimmed(), u"ANA SOUZA"_s);
    EXPECT_EQ(pendentes.value(0, u"SELEC"_s).toString(), u"N"_s);

    t.f.db().exec(u"UPDATE NF_INUTILIZACAO_DADOS SET INUT_SITUACAO = 'R'"_s);
    EXPECT_TRUE(ConsultaPendentesInutilizacao(t.f.db(), 1).isEmpty());
}

TEST(InutilizacaoERP, TheSecondRefusedTheFirstAndThirdAreArchivedAndDeleted)
{
    InutilizacaoERP t;
    const int segunda = t.lancs[1];
    t.f.db().exec(u"UPDATE NF_LANC SET NFE_SITUACAO = '5' WHERE COD_LANC = ?"_s, {segunda});

    const ResultadoInutilizacaoERP r = t.executa();

    for (int lanc : {t.lancs[0], t.lancs[2]}) {
        EXPECT_EQ(t.linhas("NF_LANC", lanc), 0) << lanc;
        EXPECT_EQ(t.linhas("NF_LANC_ITEM", lanc), 0) << lanc;
        EXPECT_EQ(t.linhas("NF_LANC_INU", lanc), 1) << lanc;
        EXPECT_GE(t.linhas("NF_LANC_ITEM_INU", lanc), 1) << lanc;
    }
    EXPECT_EQ(t.linhas("NF_LANC", segunda), 1);
    EXPECT_EQ(t.linhas("NF_LANC_INU", segunda), 0);
    // The first invoice's title goes with its instalments; its order is free again.
    EXPECT_EQ(t.conta(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = ?"_s), 0);
    EXPECT_EQ(t.conta(u"SELECT COUNT(*) FROM CR_TITULO WHERE TITULO = ?"_s), 0);
    EXPECT_EQ(t.conta(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE NF = ?"_s), 0);

    const QString s = QString::number(segunda);
    EXPECT_EQ(r.alertas, u"Não é possível inutilizar a NFe "_s + s +
                             u" Série 1 Filial 1,\rpois ela deve estar no processo de Geração de"
                             " NFe\rdo Tarvo para ser inutilizada.\r"_s);
    EXPECT_EQ(r.inutilizadas, u"NFe "_s + QString::number(t.lancs[0]) + u" Série 1 Filial 1\rNFe "_s +
                                  QString::number(t.lancs[2]) + u" Série 1 Filial 1\r"_s);
    EXPECT_TRUE(r.erros.isEmpty()) << r.erros.toStdString();
    EXPECT_EQ(r.recusa, 0) << t.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(r.resumo().startsWith(u"Inutilizada(s) com sucesso: \r"_s));
    EXPECT_TRUE(ConsultaPendentesInutilizacao(t.f.db(), 1).size() == 1);
    // Each reversal's closing message comes back for the window, in order; the run shows none.
    EXPECT_EQ(r.mensagens, (QStringList{u"NFe "_s + QString::number(t.lancs[0]) +
                                            u" Série 1 Filial 1 estornada para inutilização."_s,
                                        u"NFe "_s + QString::number(t.lancs[2]) +
                                            u" Série 1 Filial 1 estornada para inutilização."_s}));
    EXPECT_TRUE(t.caixas.empty()) << t.caixas.texts().join(u" | "_s).toStdString();
}

TEST(InutilizacaoERP, AFailureAtTheOrdersStepLeavesTheInvoiceWhole)
{
    InutilizacaoERP t;
    t.f.db().exec(u"DELETE FROM NF_LANC WHERE COD_LANC <> ?"_s, {t.lanc});
    const QVariantList antes = t.retrato();
    // The invoice's orders cannot be read: the reversal stops at its orders step.
    struct PedidosAusentes {
        db::Database &db;
        explicit PedidosAusentes(db::Database &d) : db(d)
        {
            db.exec(u"ALTER TABLE NF_PEDIDO RENAME TO NF_PEDIDO_AUSENTE"_s);
        }
        ~PedidosAusentes() { db.exec(u"ALTER TABLE NF_PEDIDO_AUSENTE RENAME TO NF_PEDIDO"_s); }
    };
    ResultadoInutilizacaoERP r;
    {
        const PedidosAusentes ausentes(t.f.db());
        r = t.executa();
    }

    EXPECT_EQ(t.retrato(), antes);
    EXPECT_EQ(t.linhas("NF_LANC", t.lanc), 1);
    EXPECT_EQ(t.linhas("NF_LANC_ITEM", t.lanc), 1);
    EXPECT_EQ(t.linhas("NF_LANC_INU", t.lanc), 0);
    EXPECT_EQ(t.linhas("NF_LANC_ITEM_INU", t.lanc), 0);
    EXPECT_TRUE(r.inutilizadas.isEmpty());
    EXPECT_EQ(r.recusa, 1);
    EXPECT_TRUE(r.alertas.startsWith(u"Abortado processo de Inutilização da NFe "_s))
        << r.alertas.toStdString() << r.erros.toStdString();
}

TEST(InutilizacaoERP, TheBoletoQuestionComesFirstAndNoKeepsTheInvoice)
{
    InutilizacaoERP t;
    t.f.db().exec(u"DELETE FROM NF_LANC WHERE COD_LANC <> ?"_s, {t.lanc});
    t.f.db().exec(u"UPDATE CR_PARCELAS SET BOLID = 900 WHERE TITULO = ? AND PARCELA = 1"_s,
                  {t.lanc});
    t.caixas.answerNo();
    const ResultadoInutilizacaoERP r = t.executa();
    EXPECT_EQ(t.caixas.shown().first().text,
              u"Nota fiscal "_s + QString::number(t.lanc) +
                  u" possui boleto(s) emitido(s).\rDeseja cancelar o(s) boleto(s) e continuar o"
                  " processo? "_s);
    EXPECT_EQ(r.alertas, u"Abortado processo de Inutilização da NFe "_s +
                             QString::number(t.lanc) +
                             u" Série 1 Filial 1,\rNFe possui boleto emitido!\r"_s);
    EXPECT_EQ(t.linhas("NF_LANC", t.lanc), 1);
    EXPECT_EQ(r.recusa, 1);
}

TEST(InutilizacaoERP, TheTransferQuestionComesBeforeItsTransactionAndNoKeepsTheInvoice)
{
    InutilizacaoERP t;
    t.f.db().exec(u"DELETE FROM NF_LANC WHERE COD_LANC <> ?"_s, {t.lanc});
    t.f.db().exec(u"INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, ESPECIE,"
                  " SERIE, COD_FIL_ORIG, COD_LANC_ORIG) VALUES (1, 900, 2, 1, ?, 'NFE', '1', 1,"
                  " ?)"_s,
                  {t.lanc, t.lanc});
    t.caixas.answerNo();
    const ResultadoInutilizacaoERP r = t.executa();
    ASSERT_EQ(t.caixas.count(), 1);
    EXPECT_TRUE(t.caixas.shown().first().text.startsWith(
        u"Nota Fiscal de Transferência, o cancelamento"_s));
    EXPECT_EQ(r.alertas, u"Abortado processo de Inutilização da NFe "_s +
                             QString::number(t.lanc) +
                             u" Série 1 Filial 1,\r por problemas no processo de transferência!\r"_s);
    EXPECT_EQ(t.linhas("NF_LANC", t.lanc), 1);
    EXPECT_EQ(t.f.db().scalar(u"SELECT COUNT(*) FROM CE_MOVIM_NPROC WHERE LANC = 900"_s).toInt(),
              1);

    // Yes: the entry goes with the invoice.
    t.caixas.clear();
    t.caixas.answerYes();
    const ResultadoInutilizacaoERP sim = t.executa();
    EXPECT_EQ(sim.recusa, 0) << sim.alertas.toStdString() << sim.erros.toStdString();
    EXPECT_EQ(t.linhas("NF_LANC", t.lanc), 0);
    EXPECT_EQ(t.f.db().scalar(u"SELECT COUNT(*) FROM CE_MOVIM_NPROC WHERE LANC = 900"_s).toInt(),
              0);
}

TEST(InutilizacaoERP, TwoWorkstationsNeverUndoOneInvoiceTwice)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    InutilizacaoERP t;
    t.f.db().exec(u"DELETE FROM NF_LANC WHERE COD_LANC <> ?"_s, {t.lanc});
    const db::RowSet pendentes = ConsultaPendentesInutilizacao(t.f.db(), 1);
    ASSERT_EQ(pendentes.size(), 1);
    const db::ConnectionSettings settings = t.f.testDatabase().settings();

    db::Transaction tx(t.f.db());
    const ResultadoInutilizacaoERP primeira =
        InutilizaNFsPendentes(t.dm, *t.dmc, pendentes, confirmaNaJanela);
    ASSERT_FALSE(primeira.inutilizadas.isEmpty()) << primeira.alertas.toStdString();
    ResultadoInutilizacaoERP segunda;
    // The second workstation read the same list; it waits for the invoice row, then finds it
    // gone.
    std::thread outra([&] {
        auto db = db::Database::open(settings, u"segunda_estacao"_s);
        sales::Tdm_venda venda{*db};
        receivables::Tdm_crp crp{*db};
        crp.DataModuleCreate();
        TdmNFe nfe{*db};
        TUdm_CancelamentoNFe dm{nfe, venda, crp};
        dm.DataModuleCreate();
        segunda = InutilizaNFsPendentes(nfe, dm, pendentes, confirmaNaJanela);
    });
    tx.commit();
    outra.join();

    EXPECT_TRUE(segunda.inutilizadas.isEmpty());
    EXPECT_TRUE(segunda.alertas.contains(u"NFe não encontrada!"_s)) << segunda.alertas.toStdString()
                                                                    << segunda.erros.toStdString();
    EXPECT_EQ(t.linhas("NF_LANC_INU", t.lanc), 1);
    EXPECT_EQ(t.linhas("NF_LANC", t.lanc), 0);
}
