/*
 * Checks the lock an order carries in its STATUS_PED columns, and the moves of SITUACAO that must
 * respect it, by running the sales functions against a test database and reading the rows back.
 * Each test creates its orders, puts a lock on them either through the real entry functions or by
 * writing the columns directly, then compares the return value, the stored row and the message
 * boxes shown. The boxes accumulate in a recorder shared with the fixture, so a test clears them
 * before it counts. One test needs two real connections and runs on PostgreSQL alone.
 */
#include "framework/core/errors.h"
#include "framework/db/transaction.h"
#include "framework/testing/two_workstations.h"
#include "sales/situacao_pedido.h"
#include "sales/tests/pedido_fixture.h"
#include "sales/trava_pedido.h"

#include <atomic>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

class TravaSituacaoTest : public tarvo::sales::testing::PedidoTest {
protected:
    // The users and the menu right must exist before a test body runs, because releasing an order
    // and reading a user's rights both depend on these tables.
    TravaSituacaoTest()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO) VALUES"
                " (1, 1, 'ANA SOUZA', 'S'), (1, 2, 'BRUNO LIMA', 'S')"_s);
        // ANA holds the order list's 'Desbloquear'; BRUNO does not.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Vendas', 2, 14, 'Desbloqueio', 'S', 'S', 1)"_s);
        // This single row is the whole right: company 1, user 1. User 2 of company 1 and user 1 of
        // company 2 therefore have none, and those are the two pairs
        // DesbloquearNeedsTheReleaseRight tries.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES"
                " (1, 1, 'Vendas', 2, 14)"_s);
    }

    // Writes the lock columns directly, past the rules under test, so that a test can set up
    // states such as 'H' or another desk's 'B'. All four columns are overwritten: an empty status,
    // holder 0 or an empty station is stored as NULL, so lock(1, 10, "H") also wipes the previous
    // holder. The name written is "USUARIO 1" for holder 1, which differs from the name in `ana`.
    void lock(int company, int order, const char *status, int holder = 0,
              const QString &station = QString())
    {
        db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = ?, COD_USER_STATUS_PED = ?, "
                "USUARIO_STATUS_PED = ?, ESTACAO_STATUS_PED = ? WHERE COD_EMP = ? AND COD_PED = ?"_s,
                {*status ? QVariant(QString::fromLatin1(status)) : QVariant(),
                 holder ? QVariant(holder) : QVariant(),
                 holder ? QVariant(u"USUARIO %1"_s.arg(holder)) : QVariant(),
                 station.isEmpty() ? QVariant() : QVariant(station), company, order});
    }
    // The column name is spliced into the SQL because a placeholder can stand only for a value. A
    // NULL column comes back as an empty string, so comparing with QString() checks that the
    // column was cleared, and trimming drops the padding of fixed-width columns.
    QString field(const char *column, int order, int company = 1)
    {
        return db
            .scalar(u"SELECT %1 FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s.arg(
                        QString::fromLatin1(column)),
                    {company, order})
            .toString()
            .trimmed();
    }
    // The row starts as already sent (ENVIADO 'S'), so a later 'N' can only come from the move
    // under test.
    void feed(int order)
    {
        db.exec(u"INSERT INTO PV_PEDIDO_STATUS_PED (COD_EMP, COD_PED, SITUACAO, STATUS_ITENS,"
                " ENVIADO) VALUES (1, ?, 'A', 'A', 'S')"_s,
                {order});
    }
    // Joins the three columns into one string so that a single comparison covers the row: a
    // freshly fed order reads "AAS", and an order without a feed row reads "-".
    QString feedRow(int order)
    {
        QSqlQuery q = db.exec(u"SELECT SITUACAO, STATUS_ITENS, ENVIADO FROM PV_PEDIDO_STATUS_PED"
                              " WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                              {order});
        if (!q.next())
            return u"-"_s;
        return q.value(0).toString().trimmed() + q.value(1).toString().trimmed() +
               q.value(2).toString().trimmed();
    }
    // The status feed of `order` refuses every update.
    void failFeedOf(int order)
    {
        // PostgreSQL needs a separate trigger function, while SQLite takes the body inline. The
        // order number is formatted into the text since DDL takes no bound values. Both fire on
        // UPDATE only, so feed() can still insert rows, and RETURN NEW lets the updates of other
        // orders through; returning NULL there would silently drop them.
        if (TestDatabase::onPostgres()) {
            db.exec(u"CREATE FUNCTION falha_envio() RETURNS trigger AS $$ BEGIN "
                    "IF NEW.COD_PED = %1 THEN RAISE EXCEPTION 'envio recusado'; END IF; "
                    "RETURN NEW; END $$ LANGUAGE plpgsql"_s.arg(order));
            db.exec(u"CREATE TRIGGER falha_envio BEFORE UPDATE ON PV_PEDIDO_STATUS_PED "
                    "FOR EACH ROW EXECUTE FUNCTION falha_envio()"_s);
        } else {
            db.exec(u"CREATE TRIGGER falha_envio BEFORE UPDATE ON PV_PEDIDO_STATUS_PED "
                    "WHEN NEW.COD_PED = %1 BEGIN SELECT RAISE(ABORT, 'envio recusado'); END"_s
                        .arg(order));
        }
    }
};

// The codes 1 and 2 match the users inserted by the fixture's constructor, and the stations
// differ, so the two never count as the same holder.
const DonoTrava ana{1, u"ANA SOUZA"_s, u"CAIXA1"_s};
const DonoTrava bruno{2, u"BRUNO LIMA"_s, u"CAIXA2"_s};

// The check reads the order of the current company: another company's lock on the same number
// never blocks it.
TEST_F(TravaSituacaoTest, TheCheckRefusesBAndHOfTheCompanyOnly)
{
    struct Case {
        const char *status;
        bool blocked;
        const char *message;
    } cases[] = {
        {"B", true, "Pedido de Venda já está sendo utilizado por outro usuário."},
        {"H", true,
         "Pedido de venda já está sendo utilizado por outro usuário na Central de Faturamento."},
        {"D", false, ""},
        {"C", false, ""},
        {"", false, ""},
    };
    pedido(2, 50, u"A"_s);
    lock(2, 50, "B", 2, u"CAIXA2"_s);
    int order = 50;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        pedido(1, order, u"A"_s);
        lock(1, order, c.status);
        // The comparison below is with the complete list of texts, so a box left from the previous
        // case would make this one fail.
        boxes.clear();
        EXPECT_EQ(BloqueiaConcorrenciaDePedido(db, 1, order), c.blocked);
        EXPECT_EQ(boxes.texts(),
                  *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        if (*c.message) {
            EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
        }
        // Each case gets its own number, 50 to 54, so that no case inherits the order or the lock
        // of the one before.
        ++order;
    }
    boxes.clear();
    // An order that does not exist is not blocked and shows no message.
    EXPECT_FALSE(BloqueiaConcorrenciaDePedido(db, 1, 999));
    EXPECT_TRUE(boxes.empty());
}

// 'B' is refused until "Desbloquear" releases it, which hands back the holder; 'H' and 'C' stay;
// an unknown number changes nothing.
TEST_F(TravaSituacaoTest, DesbloquearReleasesAnyBAndKeepsHAndC)
{
    pedido(1, 10, u"A"_s);
    ASSERT_TRUE(TravaPedidoEntrada(db, 1, 10, bruno));
    EXPECT_FALSE(TravaPedidoEntrada(db, 1, 10, ana));
    EXPECT_TRUE(BloqueiaConcorrenciaDePedido(db, 1, 10));
    // The arguments after the database are company, user and order. The result is the lock as it
    // stood before the release, which is why it still says 'B' and BRUNO while the row already
    // reads 'D' with no user name.
    const auto before = DesbloqueiaPedido(db, 1, 1, 10);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->status, u"B"_s);
    EXPECT_EQ(before->usuario, u"BRUNO LIMA"_s);
    EXPECT_EQ(before->estacao, u"CAIXA2"_s);
    EXPECT_EQ(field("STATUS_PED", 10), u"D"_s);
    EXPECT_EQ(field("USUARIO_STATUS_PED", 10), QString());
    boxes.clear();
    EXPECT_FALSE(BloqueiaConcorrenciaDePedido(db, 1, 10));
    EXPECT_TRUE(TravaPedidoEntrada(db, 1, 10, ana));

    // A value comes back for these too, with the status left as it was, so a caller learns from
    // the status, not from the presence of a value, whether a 'B' was released. 'C' also refuses
    // an entry lock here, although neither the concurrency check nor the hold in a transaction
    // refuses it.
    for (const char *kept : {"H", "C"}) {
        SCOPED_TRACE(kept);
        lock(1, 10, kept);
        EXPECT_EQ(DesbloqueiaPedido(db, 1, 1, 10)->status, QString::fromLatin1(kept));
        EXPECT_EQ(field("STATUS_PED", 10), QString::fromLatin1(kept));
        EXPECT_FALSE(TravaPedidoEntrada(db, 1, 10, ana));
    }
    // Order 11 was never created, and the empty result is what tells it apart from an order that
    // was found but kept.
    EXPECT_FALSE(DesbloqueiaPedido(db, 1, 1, 11));
}

// The right is the rules' own guard, not only the window's: without it nothing is released.
TEST_F(TravaSituacaoTest, DesbloquearNeedsTheReleaseRight)
{
    pedido(1, 10, u"A"_s);
    ASSERT_TRUE(TravaPedidoEntrada(db, 1, 10, ana));
    // Company 1 is tried with user 2 and company 2 with user 1, so the right has to match both the
    // user and the company.
    for (const int company : {1, 2}) {
        SCOPED_TRACE(company);
        try {
            DesbloqueiaPedido(db, company, company == 1 ? 2 : 1, 10);
            ADD_FAILURE() << "released without the right";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), u"Usuário sem permissão para desbloquear pedido de venda."_s);
        }
    }
    // The refused attempts must leave both the status and the holder in place. The release that
    // follows, by the user with the right, shows the lock itself was releasable.
    EXPECT_EQ(field("STATUS_PED", 10), u"B"_s);
    EXPECT_EQ(field("USUARIO_STATUS_PED", 10), u"ANA SOUZA"_s);
    ASSERT_TRUE(DesbloqueiaPedido(db, 1, 1, 10));
    EXPECT_EQ(field("STATUS_PED", 10), u"D"_s);
}

// Holding an order for a one-transaction write passes a free order and the caller's own lock,
// and refuses another desk's 'B' and the billing centre's 'H'.
TEST_F(TravaSituacaoTest, AHoldInATransactionRespectsOtherHolders)
{
    // A 'B' is the caller's own when user code and station agree: holder 1 at CAIXA1 passes for
    // `ana` even though lock() stored a different user name.
    struct Case {
        const char *status;
        int holder;
        const char *station;
        bool held;
    } cases[] = {
        {"D", 0, "", true},     {"", 0, "", true},         {"C", 0, "", true},
        {"B", 1, "CAIXA1", true}, {"B", 2, "CAIXA2", false}, {"H", 0, "", false},
    };
    int order = 20;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.status) + c.station);
        // The number is raised before use, so the cases run over orders 21 to 26.
        pedido(1, ++order, u"F"_s);
        lock(1, order, c.status, c.holder, QString::fromLatin1(c.station));
        // The hold is valid only inside an open transaction; the rollback ends it before the next
        // case begins.
        db::Transaction tx(db);
        EXPECT_EQ(SeguraPedidoNaTransacao(db, 1, order, ana), c.held);
        tx.rollback();
    }
    // Order 21 is the free 'D' of the first case, so the error comes from the absence of a
    // transaction and not from a holder.
    EXPECT_THROW(SeguraPedidoNaTransacao(db, 1, 21, ana), Error);
}

// Two desks taking the same free orders at once: every order goes to exactly one of them.
TEST_F(TravaSituacaoTest, TwoConnectionsLockingOneOrderExactlyOneWins)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    constexpr int orders = 30;
    // Both desks walk the same 30 orders in the same sequence, which makes them meet on the same
    // rows.
    for (int i = 1; i <= orders; ++i)
        pedido(1, i, u"A"_s);
    // The counters are touched from both desks' work at once, hence atomic. Each desk uses the
    // connection handed to it, not the fixture's `db`.
    std::atomic<int> wins[2] = {0, 0};
    onTwoWorkstations(t, u"trava"_s, [&](int desk, db::Database &c) {
        for (int order = 1; order <= orders; ++order)
            if (TravaPedidoEntrada(c, 1, order, desk == 0 ? ana : bruno))
                ++wins[desk];
    });
    // The sum alone could hide one order won twice and another won by nobody, which also adds up
    // to 30. Counting the rows locked with 'B' rules that out, and the count for user 1 ties the
    // winners told to the callers to the holders stored.
    EXPECT_EQ(wins[0] + wins[1], orders);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE STATUS_PED = 'B'"_s).toInt(),
              orders);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE STATUS_PED = 'B' AND "
                        "COD_USER_STATUS_PED = 1"_s)
                  .toInt(),
              wins[0].load());
}

// F12 three times: 'A' → 'S' → 'P' → 'A', each move marking the feed row to be sent again.
// A row finalised on another desk since the list read it, or held open, is not moved.
TEST_F(TravaSituacaoTest, F12CyclesAndAStaleOrHeldRowIsNotMoved)
{
    pedido(1, 1, u"A"_s);
    feed(1);
    const QStringList expected{u"S"_s, u"P"_s, u"A"_s};
    for (const QString &next : expected) {
        // The current status is read back each round and sent as `de`, the value the list showed,
        // because a move is made only from the status the caller saw.
        const QString shown = field("SITUACAO", 1);
        ASSERT_EQ(ProximaSituacaoSeparacao(shown), next);
        MudancaSituacao m;
        m.company = 1;
        m.order = 1;
        m.de = shown;
        m.para = next;
        EXPECT_EQ(AlteraSituacaoPedido(db, m).resultado, ResultadoSituacao::Alterada);
        EXPECT_EQ(field("SITUACAO", 1), next);
        // After the first move this reads "SXN": the new status, the items' status 'X' and ENVIADO
        // back to 'N'.
        EXPECT_EQ(feedRow(1), next + u"XN"_s);
    }
    // Finalised and 'C' orders have no next step in the cycle, which an empty string reports.
    EXPECT_EQ(ProximaSituacaoSeparacao(u"F"_s), QString());
    EXPECT_EQ(ProximaSituacaoSeparacao(u"C"_s), QString());

    // The list showed 'S'; another desk finalised it meanwhile.
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_PED = 1"_s);
    MudancaSituacao stale;
    stale.company = 1;
    stale.order = 1;
    stale.de = u"S"_s;
    stale.para = u"P"_s;
    EXPECT_EQ(AlteraSituacaoPedido(db, stale).resultado, ResultadoSituacao::NaoAlterada);
    EXPECT_EQ(field("SITUACAO", 1), u"F"_s);

    for (const char *held : {"B", "H"}) {
        SCOPED_TRACE(held);
        // The row goes back to 'S' so that it matches `stale.de`; only the lock is then left to
        // refuse the move.
        db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'S' WHERE COD_PED = 1"_s);
        lock(1, 1, held, 2, u"CAIXA2"_s);
        EXPECT_EQ(AlteraSituacaoPedido(db, stale).resultado, ResultadoSituacao::NaoAlterada);
        EXPECT_EQ(field("SITUACAO", 1), u"S"_s);
    }
}

// The batch moves: open orders go, orders for picking or in process stay, a blocked order is
// skipped unless it is a handheld draft, an order of another lot is not touched, and a status
// feed failure undoes that order alone, with its message, while the batch goes on.
TEST_F(TravaSituacaoTest, TheBatchMovesEachOrderOnItsOwn)
{
    // Order 3 is already in picking and order 6 belongs to lot 9, while the batch below asks for
    // lot 4.
    for (int order = 1; order <= 6; ++order) {
        pedido(1, order, order == 3 ? u"S"_s : u"A"_s, order == 6 ? 9 : 4);
        feed(order);
    }
    failFeedOf(2);
    // Orders 4 and 5 are both blocked ('S' in the third field) and differ only in the last one:
    // "PED RASCUNHO AFV" lets order 4 move, "VENDA" keeps order 5 back.
    const QList<LinhaSituacao> linhas{
        {1, u"A"_s, u"N"_s, u"VENDA"_s},
        {2, u"A"_s, QString(), u"VENDA"_s},
        {3, u"S"_s, QString(), u"VENDA"_s},
        {4, u"A"_s, u"S"_s, u"PED RASCUNHO AFV"_s},
        {5, u"A"_s, u"S"_s, u"VENDA"_s},
        {6, u"A"_s, QString(), u"VENDA"_s},
    };
    const ResumoSituacoes r = MoveTodosPedidos(db, 1, linhas, u"P"_s, 4,
                                               PrefixoFalhaStatusPedido());
    // Orders 1 and 4 move, order 2 fails on its feed, and orders 3, 5 and 6 are passed over, which
    // accounts for all six lines.
    EXPECT_EQ(r.alterados, 2);
    EXPECT_EQ(r.falhas, 1);
    EXPECT_EQ(r.ignorados, 3);
    const char *after[] = {"P", "A", "S", "P", "A", "A"};
    for (int order = 1; order <= 6; ++order)
        EXPECT_EQ(field("SITUACAO", order), QString::fromLatin1(after[order - 1])) << order;
    EXPECT_EQ(feedRow(1), u"PXN"_s);
    // The feed of order 2 is unchanged and its SITUACAO is still 'A' above, so the order's update
    // was undone together with the refused feed update.
    EXPECT_EQ(feedRow(2), u"AAS"_s);
    // One box for six orders: the skipped ones are only counted, and just the failure is shown.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(
        u"Não foi possível atualizar o retorno do pedido. Mensagem Original : "_s));
    EXPECT_TRUE(boxes.last().text.contains(u"envio recusado"_s));
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
}

// Moving to in process for the picking prints records the owner; the owner rule then refuses
// the other users where the parameter says so.
TEST_F(TravaSituacaoTest, TheInProcessOwnerRule)
{
    pedido(1, 1, u"S"_s);
    MudancaSituacao m;
    m.company = 1;
    m.order = 1;
    m.de = u"S"_s;
    m.para = u"P"_s;
    m.registraEmProcesso = true;
    m.codUsuario = 2;
    m.usuario = u"BRUNO LIMA"_s;
    ASSERT_EQ(AlteraSituacaoPedido(db, m).resultado, ResultadoSituacao::Alterada);
    EXPECT_EQ(field("USUARIO_EMPROCESSO", 1), u"BRUNO LIMA"_s);

    // With 'S' only the recorded owner, user 2, passes, whatever the user flag says. With 'U' the
    // rule binds users whose own flag is 'S', so user 1 is refused with 'S' and passes with 'N'.
    // With 'N' the flag has no effect.
    struct Case {
        const char *parameter;
        const char *userFlag;
        int user;
        bool passes;
    } cases[] = {
        {"S", "N", 1, false}, {"S", "N", 2, true}, {"U", "S", 1, false},
        {"U", "N", 1, true},  {"N", "S", 1, true},
    };
    // The row is inserted once because the loop only updates it; without it those updates would
    // change nothing.
    db.exec(u"INSERT INTO VD_PARAMETRO (BLOQ_ALT_EMPROCESSO) VALUES ('N')"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.parameter) + c.userFlag + std::to_string(c.user));
        db.exec(u"UPDATE VD_PARAMETRO SET BLOQ_ALT_EMPROCESSO = ?"_s,
                {QString::fromLatin1(c.parameter)});
        db.exec(u"UPDATE TUSUARIOS SET BLOQ_ALT_PD_EMPROCESSO = ?"_s,
                {QString::fromLatin1(c.userFlag)});
        boxes.clear();
        // The rights are read after both updates, since the check works from this object and would
        // otherwise judge by the previous case's values.
        const auto direitos = DireitosPedidoUsuario::le(db, 1, c.user);
        EXPECT_EQ(VerificaUsuarioEmProcesso(db, 1, 1, direitos), c.passes);
        if (!c.passes) {
            ASSERT_EQ(boxes.count(), 1);
            // The text carries the moment of the move down to the second, so it matches only while
            // the fixture keeps the clock fixed.
            EXPECT_EQ(boxes.last().text,
                      u"Alteração não permitida! Somente o usuário que alterou a\rsituação do "
                      "pedido para 'Em Processo' poderá alterá-lo!\rUsuário: BRUNO LIMA\r"
                      "Data: 18/12/2026 10:30:00"_s);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

} // namespace
