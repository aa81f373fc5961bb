#include "purchasing/aprovacao_pedido_compra.h"
#include "purchasing/credencial_senha.h"
#include "purchasing/tests/purchasing_fixture.h"

#include "framework/core/errors.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Orders of company 1 and the user's authoriser row (password "CHAVE", limit 1000.00); a
// namesake in company 2 with another password.
struct Approval : tarvo::purchasing::testing::PurchasingFixture {
    QDateTime agora{QDate(2026, 12, 18), QTime(11, 0)};

    Approval()
    {
        autorizador(1, 1, 1, u"CHAVE"_s, 1000.00, u"S"_s);
        autorizador(2, 2, 1, u"OUTRA"_s, 99999.00, u"S"_s);
    }

    void autorizador(int empresa, int codigo, int usuario, const QString &senha, double alcada,
                     const QString &ativo)
    {
        db.exec(u"INSERT INTO CC_AUTORIZADOR (COD_EMP, COD_AUTORIZ, NOME, COD_USER, "
                "ALCADA_APROV_PED, SENHA, ATIVO) VALUES (?, ?, 'ANA SOUZA', ?, ?, ?, ?)"_s,
                {empresa, codigo, usuario, alcada, GeraCredencialSenha(senha), ativo});
    }

    void pedido(int numero, double valor, const QString &situacao, int empresa = 1)
    {
        db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, "
                "COD_COMPRADOR, SITUACAO) VALUES (?, ?, ?, ?, 10, 1, ?)"_s,
                {empresa, numero, QDateTime(QDate(2026, 12, 1), QTime(9, 0)), valor, situacao});
    }

    QString situacao(int numero, int empresa = 1)
    {
        return db
            .scalar(u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s,
                    {empresa, numero})
            .toString();
    }

    AutorizadorUsuario aut(double alcada)
    {
        AutorizadorUsuario a = AutorizadorDoUsuario(db, 1, 1);
        a.alcada = alcada;
        return a;
    }
};

TEST(PurchaseApproval, TheUsersOwnActiveRowOnly)
{
    Approval f;
    const AutorizadorUsuario a = AutorizadorDoUsuario(f.db, 1, 1);
    ASSERT_TRUE(a.encontrado);
    EXPECT_EQ(a.nome, u"ANA SOUZA"_s);
    EXPECT_DOUBLE_EQ(a.alcada, 1000.00);
    EXPECT_FALSE(AutorizadorDoUsuario(f.db, 1, 2).encontrado);

    EXPECT_TRUE(ConfereSenhaAutorizador(f.db, 1, 1, u"  chave "_s));
    // The namesake of the other company does not approve here.
    EXPECT_FALSE(ConfereSenhaAutorizador(f.db, 1, 1, u"OUTRA"_s));
    EXPECT_FALSE(ConfereSenhaAutorizador(f.db, 1, 1, u"  "_s));
    f.db.exec(u"UPDATE CC_AUTORIZADOR SET ATIVO = 'N' WHERE COD_EMP = 1"_s);
    EXPECT_FALSE(AutorizadorDoUsuario(f.db, 1, 1).encontrado);
    EXPECT_FALSE(ConfereSenhaAutorizador(f.db, 1, 1, u"CHAVE"_s));
}

TEST(PurchaseApproval, LimitToTheCentOnTheStoredValue)
{
    struct Caso {
        double alcada;
        bool aprova;
    };
    for (const Caso &c : {Caso{1000.00, true}, Caso{999.99, false}}) {
        Approval f;
        f.pedido(15, 1000.00, u"A"_s);
        EXPECT_EQ(DentroDaAlcada(1000.00, c.alcada), c.aprova) << c.alcada;
        EXPECT_EQ(AutorizaPedido(f.db, 1, 15, f.aut(c.alcada), f.agora), c.aprova) << c.alcada;
        EXPECT_EQ(f.situacao(15), c.aprova ? u"P"_s : u"A"_s);
        if (c.aprova) {
            EXPECT_EQ(
                f.db.scalar(u"SELECT AUTORIZADOR FROM CC_PEDIDO WHERE COD_PED = 15"_s).toString(),
                u"ANA SOUZA"_s);
            EXPECT_EQ(db::toDateTime(
                          f.db.scalar(u"SELECT DT_HORA_AUT FROM CC_PEDIDO WHERE COD_PED = 15"_s)),
                      f.agora);
        }
    }
    EXPECT_EQ(MsgExcedeAlcada(),
              u"Valor do pedido de compra excede a alçada de aprovação permitida."_s);
}

TEST(PurchaseApproval, OnlyFromTheExpectedStatus)
{
    Approval f;
    f.pedido(1, 10, u"C"_s);
    f.pedido(2, 10, u"P"_s);
    f.pedido(3, 10, u"A"_s);
    EXPECT_FALSE(AutorizaPedido(f.db, 1, 1, f.aut(1000), f.agora));
    EXPECT_FALSE(AutorizaPedido(f.db, 1, 2, f.aut(1000), f.agora));
    EXPECT_FALSE(AutorizaPedido(f.db, 2, 3, f.aut(1000), f.agora)); // other company
    EXPECT_FALSE(ReabrePedido(f.db, 1, 1, f.aut(1000), u"MOTIVO COM VINTE CARACT"_s, f.agora));
    EXPECT_FALSE(ReabrePedido(f.db, 1, 3, f.aut(1000), u"MOTIVO COM VINTE CARACT"_s, f.agora));
    EXPECT_EQ(f.situacao(1), u"C"_s);
    EXPECT_EQ(f.situacao(3), u"A"_s);

    const QString motivo = u"PRECO COMBINADO MUDOU NA ENTREGA"_s;
    EXPECT_TRUE(ReabrePedido(f.db, 1, 2, f.aut(1000), motivo, f.agora));
    QSqlQuery q = f.db.exec(u"SELECT SITUACAO, MOTIVO_REABERTURA, USUARIO_REABERTURA "
                            "FROM CC_PEDIDO WHERE COD_PED = 2"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"A"_s);
    EXPECT_EQ(q.value(1).toString(), motivo);
    EXPECT_EQ(q.value(2).toString(), u"ANA SOUZA"_s);
}

TEST(PurchaseApproval, ReopeningReasonFrom20To60Characters)
{
    struct Caso {
        int tamanho;
        QString erro;
    };
    const QString curto = u"O motivo de reabertura deve ter no mínimo 20 caracteres."_s;
    const QString longo = u"O motivo de reabertura não pode ter mais que 60 caracteres."_s;
    for (const Caso &c :
         {Caso{0, curto}, Caso{19, curto}, Caso{20, {}}, Caso{60, {}}, Caso{61, longo}})
        EXPECT_EQ(ValidaMotivoReabertura(QString(c.tamanho, u'X')), c.erro) << c.tamanho;
}

TEST(PurchaseApproval, BulkApprovalNamesTheOrdersNoLongerOpen)
{
    Approval f;
    f.pedido(1, 100, u"A"_s);
    f.pedido(2, 200, u"A"_s);
    f.pedido(3, 300, u"A"_s);
    // Cancelled elsewhere, and its value raised above the limit elsewhere, after the list.
    f.db.exec(u"UPDATE CC_PEDIDO SET SITUACAO = 'C' WHERE COD_PED = 2"_s);
    f.db.exec(u"UPDATE CC_PEDIDO SET VALOR = 5000 WHERE COD_PED = 3"_s);
    const QList<int> recusados = AprovaPedidos(f.db, 1, {1, 2, 3}, f.aut(1000), f.agora);
    EXPECT_EQ(recusados, (QList<int>{2, 3}));
    EXPECT_EQ(f.situacao(1), u"P"_s);
    EXPECT_EQ(f.situacao(2), u"C"_s);
    EXPECT_EQ(f.situacao(3), u"A"_s);
    EXPECT_TRUE(MsgPedidosNaoAprovados(recusados).endsWith(u": 2, 3."_s));
}

TEST(PurchaseApproval, CancelledOnAnotherWorkstationStaysCancelled)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "two workstations need PostgreSQL";
    Approval f;
    f.pedido(15, 500, u"A"_s);
    // The approver has the order on screen, open; the buyer cancels it on another workstation.
    auto outra = f.t.openAnother(u"comprador"_s);
    ASSERT_TRUE(CancelaPedido(*outra, 1, 15, u"BIA"_s, f.agora, u"desistencia"_s));
    EXPECT_FALSE(AutorizaPedido(f.db, 1, 15, f.aut(1000), f.agora));
    EXPECT_EQ(AprovaPedidos(f.db, 1, {15}, f.aut(1000), f.agora), QList<int>{15});
    EXPECT_EQ(f.situacao(15), u"C"_s);
    EXPECT_TRUE(f.db.scalar(u"SELECT AUTORIZADOR FROM CC_PEDIDO WHERE COD_PED = 15"_s).isNull());
}

TEST(PurchaseCancellation, OneTransactionKeepsOtherCompaniesInstalments)
{
    Approval f;
    f.pedido(15, 500, u"F"_s);
    for (int empresa : {1, 2})
        for (int parcela : {1, 2})
            f.db.exec(u"INSERT INTO CC_PARCELAS (COD_EMP, COD_FORN, COD_TITULO, PARCELA, "
                      "VR_PARCELA) VALUES (?, ?, 15, ?, 250)"_s,
                      {empresa, empresa == 1 ? 99 : 10, parcela});
    const QDateTime quando(QDate(2026, 12, 18), QTime(10, 45, 12));
    ASSERT_TRUE(CancelaPedido(f.db, 1, 15, u"ANA"_s, quando, u"fornecedor sem estoque"_s));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PARCELAS WHERE COD_EMP = 1"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PARCELAS WHERE COD_EMP = 2"_s), 2);
    QSqlQuery q = f.db.exec(u"SELECT SITUACAO, USUARIO_CANCEL, DATA_HORA_CANCEL, MOTIVO_CANCEL "
                            "FROM CC_PEDIDO WHERE COD_PED = 15"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"C"_s);
    EXPECT_EQ(q.value(1).toString(), u"ANA"_s);
    EXPECT_EQ(db::toDateTime(q.value(2)), quando);
    EXPECT_EQ(q.value(3).toString(), u"FORNECEDOR SEM ESTOQUE"_s);
    q.finish();

    // A second cancellation changes nothing.
    EXPECT_FALSE(CancelaPedido(f.db, 1, 15, u"BIA"_s, f.agora, u"outro"_s));
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_CANCEL FROM CC_PEDIDO WHERE COD_PED = 15"_s).toString(),
              u"ANA"_s);
    EXPECT_FALSE(CancelaPedido(f.db, 1, 404, u"BIA"_s, f.agora, u"outro"_s));
}

TEST(PurchaseCancellation, AFailedStepUndoesTheWhole)
{
    Approval f;
    f.pedido(15, 500, u"A"_s);
    f.db.exec(u"INSERT INTO CC_PARCELAS (COD_EMP, COD_FORN, COD_TITULO, PARCELA, VR_PARCELA) "
              "VALUES (1, 10, 15, 1, 500)"_s);
    // The status update refused by the database, after the instalments went.
    if (tarvo::testing::TestDatabase::onPostgres())
        f.db.exec(u"ALTER TABLE CC_PEDIDO ADD CONSTRAINT CC_PEDIDO_SEM_CANCEL "
                  "CHECK (SITUACAO <> 'C')"_s);
    else
        f.db.exec(u"CREATE TRIGGER CC_PEDIDO_SEM_CANCEL BEFORE UPDATE ON CC_PEDIDO "
                  "WHEN NEW.SITUACAO = 'C' BEGIN SELECT RAISE(ABORT, 'recusado'); END"_s);
    try {
        CancelaPedido(f.db, 1, 15, u"ANA"_s, f.agora, u"motivo"_s);
        ADD_FAILURE() << "the cancellation should fail";
    } catch (const Error &e) {
        EXPECT_TRUE(
            e.message().startsWith(u"Não foi possível atualizar o pedido de compra - Msg Orig: "_s))
            << e.message().toStdString();
    }
    EXPECT_EQ(f.situacao(15), u"A"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PARCELAS WHERE COD_TITULO = 15"_s), 1);
}

} // namespace
