#include "commercial/lotes_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: batch 7 (empty) and batch 8; company 2 has a batch 9 and an order pointing to a
// batch code 7 of its own.
struct Lotes : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, registerCommercialSchema,
                    payables::registerPayablesSchema, receivables::registerReceivablesSchema,
                    stock::registerStockSchema, sales::registerSalesSchema}};
    db::Database &db = t.db();
    const QDateTime agora{QDate(2026, 5, 4), QTime(10, 30, 15)};

    Lotes()
    {
        app::registerAuditRoutines();
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, DATA, SITUACAO,"
                " ULT_SEQ) VALUES (1, 7, 1, 1, ?, '0', 0), (1, 8, 1, 1, ?, '0', 3),"
                " (2, 9, 1, 1, ?, '0', 0)"_s,
                {QDate(2026, 5, 4), QDate(2026, 5, 4), QDate(2026, 5, 4)});
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, SITUACAO, COD_LOTE,"
                " SEQ_ENTREGA) VALUES (2, 500, 1, 'F', 7, 1)"_s);
        db.setFixedClock(agora);
        db::TRyApplicationContextUserData user;
        user.name = u"ANA MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    ~Lotes() override { db::TRyApplicationContext::SetUserData({}); }

    int count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
};

struct CasoJustificativa {
    QString texto;
    QString mensagem; // empty: accepted
};

} // namespace

TEST(JustificativaLote, FromFifteenToEightyCharactersWithoutOuterBlanks)
{
    const QString minimo =
        u"Justificativa da exclusão do título deve ter no mínimo 15 caracteres!"_s;
    const QString maximo =
        u"Justificativa da exclusão do título deve ter no máximo 80 caracteres!"_s;
    const QList<CasoJustificativa> casos = {
        {QString(14, u'a'), minimo},
        {QString(15, u'a'), QString()},
        {QString(80, u'a'), QString()},
        {QString(81, u'a'), maximo},
        {u"   "_s + QString(14, u'a') + u"  \n"_s, minimo},
        {u"  "_s + QString(15, u'a') + u"   "_s, QString()},
        {u"  "_s + QString(80, u'a') + u" "_s, QString()},
        {u"    "_s, u"Informe a justificativa da exclusão do título!"_s},
    };
    for (const CasoJustificativa &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const Recusa recusa = VerificaJustificativaLote(c.texto);
        EXPECT_EQ(recusa.mensagem, c.mensagem);
        EXPECT_EQ(recusa.tipo, u"I"_s);
    }
}

TEST_F(Lotes, OrdersOfTheCompanyHoldABatch)
{
    EXPECT_FALSE(LoteTemPedidos(db, 1, 7)); // company 2's order does not count
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_LOTE) VALUES (1, 10, 7)"_s);
    EXPECT_TRUE(LoteTemPedidos(db, 1, 7));
}

TEST_F(Lotes, DeletionWritesLogDeletesAndClearsTheCompanysOrdersTogether)
{
    db.exec(u"INSERT INTO VD_LOTE_CADPED_INU (COD_EMP, COD_LOTE, SEQ, USUARIO, MOTIVO) VALUES"
            " (1, 3, 4, 'X', 'antigo')"_s);
    ExcluiLotePedido(db,
                     {1, 7, u" ANA MARIA "_s, u"  lote aberto por engano  "_s, u"COD_LOTE: 7|"_s});

    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_LOTE_CADPED WHERE COD_EMP = 1 AND COD_LOTE = 7"_s),
              0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_LOTE_CADPED"_s), 2);
    QSqlQuery q = db.exec(u"SELECT COD_EMP, COD_LOTE, SEQ, USUARIO, MOTIVO, DT FROM"
                          " VD_LOTE_CADPED_INU WHERE COD_LOTE = 7"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 5);
    EXPECT_EQ(q.value(3).toString(), u"ANA MARIA"_s);
    EXPECT_EQ(q.value(4).toString(), u"lote aberto por engano"_s);
    EXPECT_EQ(db::toDateTime(q.value(5)), agora);
    // Another company's order with the same batch code is not touched.
    EXPECT_EQ(count(u"SELECT COD_LOTE FROM PV_PEDIDO WHERE COD_EMP = 2 AND COD_PED = 500"_s), 7);
    q = db.exec(u"SELECT ACAO, FLASH_ATUAL, DATA_HORA FROM TLOG_CADASTRO WHERE ROTINA = ?"_s,
                {u"UF_frmAberturaLoteDig"_s});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"EXCLUIR"_s);
    EXPECT_EQ(q.value(1).toString(), u"COD_LOTE: 7|"_s);
    EXPECT_EQ(db::toDateTime(q.value(2)), agora);
}

TEST_F(Lotes, DeletionClearsOrdersThatJoinedTheBatchMeanwhile)
{
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_LOTE) VALUES (1, 11, 8)"_s);
    ExcluiLotePedido(db, {1, 8, u"ANA"_s, QString(20, u'x'), QString()});
    EXPECT_TRUE(
        db.scalar(u"SELECT COD_LOTE FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 11"_s).isNull());
}

TEST_F(Lotes, FailedLogStopsTheDeletion)
{
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_LOTE) VALUES (1, 12, 7)"_s);
    db.exec(u"DROP TABLE VD_LOTE_CADPED_INU"_s);
    try {
        ExcluiLotePedido(db, {1, 7, u"ANA"_s, QString(20, u'x'), QString()});
        FAIL() << "the deletion went on";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(
            u"Falha na inserção do lote de pedidos 7 do log lotes de pedidos excluídos!\n"_s))
            << e.message().toStdString();
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_LOTE_CADPED WHERE COD_EMP = 1 AND COD_LOTE = 7"_s),
              1);
    EXPECT_EQ(count(u"SELECT COD_LOTE FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 12"_s), 7);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 0);
}

TEST_F(Lotes, LogRoutinesWriteAndRemoveOneRow)
{
    for (int seq : {1, 2})
        SP_ERP_INSERE_LOTE_PED_EXC(db, {.PCOD_EMP = 1,
                                        .PCOD_LOTE = 7,
                                        .PSEQ = seq,
                                        .PUSUARIO = u"ANA"_s,
                                        .PMOTIVO = u"motivo"_s});
    SP_ERP_EXCLUI_LOTE_PED_EXC(db, 1, 7, 1);
    EXPECT_EQ(count(u"SELECT SEQ FROM VD_LOTE_CADPED_INU"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_LOTE_CADPED_INU"_s), 1);
}

TEST_F(Lotes, BatchCodesAreUniqueOverAllCompanies)
{
    EXPECT_EQ(ProximoCodigoLote(db), 10);
    EXPECT_THROW(db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE) VALUES (2, 7)"_s), Error);
}

// Two workstations saving new batches at once never draw the same code.
TEST_F(Lotes, TwoConnectionsNeverDrawTheSameBatchCode)
{
    constexpr int porEstacao = 10;
    QList<int> codigos[2];
    onTwoWorkstations(t, u"estacao"_s, [&](int indice, db::Database &conexao) {
        for (int i = 0; i < porEstacao; ++i) {
            db::Transaction tx(conexao);
            const int codigo = ProximoCodigoLote(conexao);
            conexao.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, SITUACAO) VALUES"
                         " (?, ?, '0')"_s,
                         {indice + 1, codigo});
            tx.commit();
            codigos[indice] << codigo;
        }
    });
    const QList<int> ambas = codigos[0] + codigos[1];
    const QSet<int> todos(ambas.begin(), ambas.end());
    EXPECT_EQ(todos.size(), 2 * porEstacao);
    EXPECT_EQ(*std::min_element(todos.begin(), todos.end()), 10);
}

TEST_F(Lotes, SequenceListLeavesCancelledOrdersOut)
{
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 1, 'ZECA')"_s);
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, SITUACAO, COD_LOTE, SEQ_ENTREGA)"
            " VALUES (1, 100, 1, 'F', 8, 3), (1, 101, 1, 'A', 8, 1), (1, 102, 1, 'C', 8, 2),"
            " (1, 103, 1, NULL, 8, 2), (1, 104, 1, 'F', 7, 0)"_s);
    QSqlQuery q = db.exec(consultaSequenciaEntrega(), {1, 8});
    QList<int> pedidos;
    while (q.next()) {
        pedidos << q.value(u"COD_PED"_s).toInt();
        EXPECT_EQ(q.value(u"NOME_FANTASIA"_s).toString(), u"ZECA"_s);
    }
    EXPECT_EQ(pedidos, (QList<int>{101, 103, 100}));
}

TEST_F(Lotes, SwapExchangesTwoSequencesAndRefusesAStaleRead)
{
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_LOTE, SEQ_ENTREGA) VALUES"
            " (1, 100, 8, 1), (1, 101, 8, 2), (1, 102, 8, 2), (2, 100, 8, 1)"_s);
    const auto seq = [this](int emp, int ped) {
        return db.scalar(u"SELECT SEQ_ENTREGA FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s,
                         {emp, ped});
    };
    TrocaSequenciaEntrega(db, 1, 101, 2, 100, 1);
    EXPECT_EQ(seq(1, 100).toInt(), 2);
    EXPECT_EQ(seq(1, 101).toInt(), 1);
    EXPECT_EQ(seq(2, 100).toInt(), 1);
    // Equal numbers are exchanged as they are.
    TrocaSequenciaEntrega(db, 1, 100, 2, 102, 2);
    EXPECT_EQ(seq(1, 100).toInt(), 2);
    EXPECT_EQ(seq(1, 102).toInt(), 2);

    // Order 100 read before another workstation's move: the neighbour's write is undone too.
    EXPECT_THROW(TrocaSequenciaEntrega(db, 1, 100, 3, 101, 1), Error);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(seq(1, 100).toInt(), 2);
    EXPECT_EQ(seq(1, 101).toInt(), 1);
}
