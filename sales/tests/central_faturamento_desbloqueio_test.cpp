/*
 * Exercises the release of blocked orders in the billing centre against a test database, an
 * in-memory order list and a faked window. A test puts an order in PV_PEDIDO and in
 * central.cdsPedidos with the validation text that blocks it, then calls the release function with
 * the shared ctx. The callbacks in ctx stand in for the dialog, the second check and the focus
 * changes, and they record what they were asked. Results are read from three places that have to
 * agree: the PV_PEDIDO_FATURAMENTO record, the current row of the list and the message boxes.
 * Functions that act on one order take the list's current row, so a test positions the cursor
 * before it calls or reads.
 */
#include "sales/central_faturamento_desbloqueio.h"
#include "sales/central_faturamento_estoque.h"
#include "sales/central_faturamento_listas.h"
#include "sales/tests/pedido_fixture.h"

#include "framework/core/password_hash.h"
#include "framework/testing/two_workstations.h"

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// What the window's release dialog was asked.
struct PedidoDialogoDesbloqueioTeste {
    QString motivo;
    std::optional<SenhaLiberacao> senha;
    // The fake dialog overwrites -1 with the length it was given, so a requested minimum of 0
    // stays distinct from a value that was not filled in.
    int tamanhoMinimo = -1;
};

// Member order matters here: ctx is built from central, so central has to be declared first. The
// callbacks set in the constructor capture this and read the members when they are called, so a
// test can change an answer after construction.
class CentralDesbloqueioTest : public tarvo::sales::testing::PedidoTest {
protected:
    using P = PaginaValidacaoCentral;

    // The name ANA SOUZA given here is the one expected later in USUARIO_REGRA_CREDITO, and code 1
    // matches the TUSUARIOS row that the constructor inserts.
    CentralFaturamento central{db, 1, {}, DonoTrava{1, u"ANA SOUZA"_s, u"CAIXA1"_s}};
    ContextoDesbloqueioCentral ctx = ContextoDesbloqueioDaCentral(central);
    QList<PedidoDialogoDesbloqueioTeste> dialogos;
    bool respostaDialogo = true;
    // What the page's check answers when it runs again.
    bool revalidacaoPassa = true;
    // Reaches the release through the mensagem argument of the fake check; it stays empty unless a
    // test wants the second check to fail.
    QString revalidacaoMensagem;
    QStringList focos;
    // Read by the member initializer, which runs before the constructor body lowers the limits.
    // The destructor can therefore put back the previous values, which are not held by this object
    // and would otherwise stay lowered for later tests.
    PasswordHashLimits limites = passwordHashLimits();

    ~CentralDesbloqueioTest() override { setPasswordHashLimits(limites); }
    CentralDesbloqueioTest()
    {
        setPasswordHashLimits(minimumPasswordHashLimits());
        // The right to release movement types starts as 'N', so the test of that release meets the
        // refusal first and then grants the right with an UPDATE.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HAB_LIB_FAT_TP_MOVTO) "
                "VALUES (1, 1, 'ANA SOUZA', 'N')"_s);
        // HAB_DESB_PED_CRED has to be 'S' for the financial release to do anything; one test
        // switches it off to show the silent refusal.
        db.exec(u"INSERT INTO VD_PARAMETRO (HAB_DESB_PED_CRED, BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT) "
                "VALUES ('S', 'N')"_s);
        // The lists must exist before pedidoLista appends to them. Tests that loop call this again
        // to start each pass with fresh lists.
        central.CriaListas();
        ctx.DialogoDesbloqueio = [this](const QString &motivo, std::optional<SenhaLiberacao> senha,
                                        int tamanho) {
            dialogos.append({motivo, senha, tamanho});
            return respostaDialogo;
        };
        // Replaces the real check for whichever page is asked, so the outcome after a release
        // depends on the two revalidacao members alone and not on the order's data.
        ctx.ValidaPedido = [this](P, QString &mensagem, QString &flag) {
            mensagem = revalidacaoMensagem;
            flag = u"S"_s;
            return revalidacaoPassa;
        };
        // The page's view as the test built it.
        ctx.FiltraPagina = [this](P) { central.cdsPedidos.SetFiltered(false); };
        ctx.FocaValidar = [this](P) { focos << u"validar"_s; };
        ctx.FocaGrade = [this](P) { focos << u"grade"_s; };
    }

    // An order in PV_PEDIDO and in the list, blocked on a page with `resultado`.
    void pedidoLista(int order, const QString &campo = {}, const QString &resultado = {},
                     const QString &flag = u"S"_s, int lote = 0, const QDate &dataLote = {})
    {
        // The database row comes first and the list row second, because the releases and date
        // changes are verified on both sides. A test that repeats an order number has to delete
        // the PV_PEDIDO row before calling this again.
        pedido(1, order, u"A"_s, lote);
        db::Dataset &p = central.cdsPedidos;
        p.Append();
        p.FieldByName(u"COD_EMP"_s).SetAsInteger(1);
        p.FieldByName(u"COD_DIV"_s).SetAsInteger(1);
        p.FieldByName(u"COD_PED"_s).SetAsInteger(order);
        p.FieldByName(u"ORDEM"_s).SetAsInteger(order);
        p.FieldByName(u"SELECIONA"_s).SetAsString(u"S"_s);
        // Three decimals on purpose: the billing record is expected to hold 123.46, which shows
        // the rounding to two places.
        p.FieldByName(u"VR_PEDIDO"_s).SetAsFloat(123.456);
        p.FieldByName(u"TIPO_MOVTO"_s).SetAsInteger(1);
        // Two days after the day the tests expect as the server's, 2026-12-18. A change to today
        // is therefore visible as 20 becoming 18.
        p.FieldByName(u"DT_ENTREGA"_s).SetAsDateTime(QDateTime(QDate(2026, 12, 20), QTime(0, 0)));
        p.FieldByName(u"COD_LOTE"_s).SetAsInteger(lote);
        // Without a valid date DT_LOTE is left unset, which together with batch 0 describes an
        // order outside any batch.
        if (dataLote.isValid())
            p.FieldByName(u"DT_LOTE"_s).SetAsDateTime(QDateTime(dataLote, QTime(0, 0)));
        // The three permission flags start as 'N', so only the page named by campo can get a
        // releasable block.
        for (const char *f : {"HAB_DESBQ_FINANCEIRO", "HAB_DESBQ_REGRAS_COMERCIAIS",
                              "HAB_DESBQ_SALDO_ESTOQUE"})
            p.FieldByName(QString::fromLatin1(f)).SetAsString(u"N"_s);
        if (!campo.isEmpty()) {
            p.FieldByName(campo).SetAsString(resultado);
            // Picks the permission flag that belongs to the blocked page. VALIDACAO_FINANCEIRO
            // sets HAB_DESBQ_FINANCEIRO, for example; a name that is neither the financial nor the
            // stock field falls through to the commercial rules flag.
            p.FieldByName(campo == u"VALIDACAO_FINANCEIRO"_s      ? u"HAB_DESBQ_FINANCEIRO"_s
                          : campo == u"VALIDACAO_SALDO_ESTOQUE"_s ? u"HAB_DESBQ_SALDO_ESTOQUE"_s
                                                                  : u"HAB_DESBQ_REGRAS_COMERCIAIS"_s)
                .SetAsString(flag);
        }
        p.Post();
    }
    // Reads the current row only, so with more than one order in the list a Locate has to come
    // before it.
    QString lista(const char *campo)
    {
        return central.cdsPedidos.FieldByName(QString::fromLatin1(campo)).AsString();
    }
    // The column name goes into the text because SQL cannot bind an identifier; the order number
    // is bound. With no record for the order the result is null, and the tests use that on COD_PED
    // to prove that nothing was written.
    QVariant registro(int order, const QString &coluna)
    {
        return db.scalar(u"SELECT %1 FROM PV_PEDIDO_FATURAMENTO WHERE COD_EMP = 1 AND COD_PED = ?"_s
                             .arg(coluna),
                         {order});
    }
    // Reads the database and not the list, so a test can tell whether both were changed or just
    // one.
    QDate entregaGravada(int order)
    {
        return db.scalar(u"SELECT DT_ENTREGA FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                         {order})
            .toDateTime()
            .date();
    }
};

// The release to apply follows from this text: the orders that carry it have a delivery date of
// 2026-12-20, after the test's today, and are still treated as having a past date.
const QString kDesbloqueioDataPassada = u"Data da entrega menor do que a data atual!"_s;
const QString kDesbloqueioTipoMovto =
    u"Necessário desbloquear o pedido, por conta do tipo de movimento utilizado"_s;

} // namespace

// The delivery-date page gives every listed order without one a billing record with the ten
// flags 'N'; a record already there keeps its releases, and the list shows them.
TEST_F(CentralDesbloqueioTest, TheDeliveryDatePageCreatesTheBillingRecords)
{
    pedidoLista(10);
    pedidoLista(11);
    // Order 11 gets its record beforehand with a stock release, so the call has to create one
    // record and leave the other alone.
    db.exec(u"INSERT INTO PV_PEDIDO_FATURAMENTO (COD_EMP, COD_PED, ESTOQUE) VALUES (1, 11, 'S')"_s);
    QString mensagem;
    ASSERT_TRUE(CriaRegistroFaturamento(db, central.cdsPedidos, mensagem)) << mensagem.toStdString();
    // Order 11 was added last, yet the list has to come back on its first row after the call has
    // gone through the orders.
    EXPECT_EQ(central.cdsPedidos.RecNo(), 1);
    EXPECT_DOUBLE_EQ(registro(10, u"VR_PEDIDO"_s).toDouble(), 123.46);
    EXPECT_EQ(registro(10, u"DT_ENTREGA_PEDIDO"_s).toDateTime().date(), QDate(2026, 12, 20));
    EXPECT_EQ(registro(10, u"TIPO_MOVTO_PEDIDO"_s).toInt(), 1);
    // A release name is also its column in the billing record, and the list field is the same name
    // with VAL_ in front: ESTOQUE is read back as VAL_ESTOQUE.
    for (const QString &nome : NomesLiberacaoCentral()) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_EQ(registro(10, nome).toString(), u"N"_s);
        ASSERT_TRUE(central.cdsPedidos.Locate(u"COD_PED"_s, 10));
        EXPECT_EQ(lista(("VAL_" + nome.toStdString()).c_str()), u"N"_s);
        ASSERT_TRUE(central.cdsPedidos.Locate(u"COD_PED"_s, 11));
        EXPECT_EQ(lista(("VAL_" + nome.toStdString()).c_str()),
                  nome == u"ESTOQUE"_s ? u"S"_s : u"N"_s);
    }
}

// An order not validated on the page, one that is not blocked and one blocked by a rule that
// may not be released (the forecast title) are never released, on any page.
TEST_F(CentralDesbloqueioTest, OnlyAReleasableBlockCanBeReleased)
{
    // One refused release: the page, the validation field with its text and permission flag, and
    // then the message and the control that should take the focus.
    struct Caso {
        const char *nome;
        P pagina;
        QString campo, resultado, flag, mensagem, foco;
    };
    // A real block text, paired below with flag 'N', so the refusal comes from the permission flag
    // and quotes the text.
    const QString titulo = u"Já existe um título com o número 10 do tipo PD e série 0"_s;
    const Caso casos[] = {
        {"not validated", P::RegrasComerciais, u"VALIDACAO_REGRAS_COMERCIAIS"_s, QString(),
         u"S"_s, u"Necessário realizar as validações antes de desbloquear os pedidos!"_s,
         u"validar"_s},
        {"not blocked", P::Estoque, u"VALIDACAO_SALDO_ESTOQUE"_s, u"OK"_s, u"S"_s,
         u"Este pedido não está bloqueado!"_s, u"grade"_s},
        {"forecast title", P::Financeiro, u"VALIDACAO_FINANCEIRO"_s, titulo, u"N"_s,
         u"Não é possível desbloquear um pedido pela validação \""_s + titulo + u"\""_s,
         u"grade"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case reuses order 10, so both the list and the PV_PEDIDO row of the previous case
        // have to go first.
        central.CriaListas();
        db.exec(u"DELETE FROM PV_PEDIDO"_s);
        pedidoLista(10, c.campo, c.resultado, c.flag);
        focos.clear();
        EXPECT_FALSE(DesbloqueiaPedido(ctx, c.pagina));
        EXPECT_EQ(boxes.texts(), QStringList{c.mensagem});
        EXPECT_EQ(focos, QStringList{c.foco});
        EXPECT_TRUE(dialogos.isEmpty());
        // The refusal comes before any write: not even an empty billing record is created.
        EXPECT_TRUE(registro(10, u"COD_PED"_s).isNull());
        boxes.clear();
    }
    // Without HAB_DESB_PED_CRED 'S' the financial release does nothing at all.
    db.exec(u"UPDATE VD_PARAMETRO SET HAB_DESB_PED_CRED = 'N'"_s);
    central.CriaListas();
    db.exec(u"DELETE FROM PV_PEDIDO"_s);
    // The block itself is releasable, since the flag defaults to 'S'; only the parameter switched
    // off above stops it, and no message is shown.
    pedidoLista(10, u"VALIDACAO_FINANCEIRO"_s, u"Cliente com títulos em atraso"_s);
    EXPECT_FALSE(DesbloqueiaPedido(ctx, P::Financeiro));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(dialogos.isEmpty());
}

// The credit release asks for the credit-rule password when one is set and for a
// justification (any non-blank text) when it is empty; it records who, when and why, and the
// order is checked again at once.
TEST_F(CentralDesbloqueioTest, TheCreditReleaseAsksForThePasswordOrAJustification)
{
    const QString motivo = u"Cliente com títulos em atraso"_s;
    // The pass without a password has to run first, because the password defined in the second
    // pass stays in the database.
    for (const bool comSenha : {false, true}) {
        SCOPED_TRACE(comSenha ? "password set" : "no password");
        central.CriaListas();
        db.exec(u"DELETE FROM PV_PEDIDO"_s);
        db.exec(u"DELETE FROM PV_PEDIDO_FATURAMENTO"_s);
        dialogos.clear();
        if (comSenha)
            DefineSenhaLiberacao(db, SenhaLiberacao::RegraCredito, u"Credito 1"_s);
        pedidoLista(10, u"VALIDACAO_FINANCEIRO"_s, motivo);
        QString erro;
        // Creating the record beforehand sets the other releases to 'N', which lets the
        // INATIVIDADE check below show that only the credit rule was released.
        ASSERT_TRUE(CriaRegistroFaturamento(db, central.cdsPedidos, erro));
        EXPECT_TRUE(DesbloqueiaPedido(ctx, P::Financeiro));
        ASSERT_EQ(dialogos.size(), 1);
        EXPECT_EQ(dialogos.at(0).motivo, u"Cliente Bloqueado por Regra de Crédito"_s);
        EXPECT_EQ(dialogos.at(0).senha,
                  comSenha ? std::optional(SenhaLiberacao::RegraCredito) : std::nullopt);
        EXPECT_EQ(dialogos.at(0).tamanhoMinimo, 0);
        EXPECT_EQ(registro(10, u"REGRA_CREDITO"_s).toString(), u"S"_s);
        EXPECT_EQ(registro(10, u"USUARIO_REGRA_CREDITO"_s).toString(), u"ANA SOUZA"_s);
        // The time recorded is the test's fixed clock, 2026-12-18 at 10:30.
        EXPECT_EQ(registro(10, u"DATAHORA_REGRA_CREDITO"_s).toDateTime(),
                  QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        // The reason stored is the text that blocked the order; the fake dialog hands back only
        // yes or no, so no typed justification could reach the record.
        EXPECT_EQ(registro(10, u"MOTIVO_REGRA_CREDITO"_s).toString(), motivo);
        EXPECT_EQ(registro(10, u"INATIVIDADE"_s).toString(), u"N"_s);
        EXPECT_EQ(lista("VAL_REGRA_CREDITO"), u"S"_s);
        EXPECT_EQ(lista("VALIDACAO_FINANCEIRO"), u"OK"_s);
        EXPECT_EQ(boxes.texts(),
                  QStringList{u"Pedido 10 desbloqueado com sucesso e não possui mais críticas!"_s});
        boxes.clear();
    }
    // A refused dialog records nothing.
    central.CriaListas();
    db.exec(u"DELETE FROM PV_PEDIDO"_s);
    db.exec(u"DELETE FROM PV_PEDIDO_FATURAMENTO"_s);
    // A different financial text leads to a different release: this one maps to INATIVIDADE and
    // not to REGRA_CREDITO. No billing record is created beforehand, so a null read afterwards
    // proves the refusal wrote nothing.
    pedidoLista(10, u"VALIDACAO_FINANCEIRO"_s, u"Cliente inativo, venda não permitida"_s);
    respostaDialogo = false;
    EXPECT_FALSE(DesbloqueiaPedido(ctx, P::Financeiro));
    EXPECT_EQ(dialogos.last().motivo, u"Cliente Bloqueado por Inatividade"_s);
    EXPECT_TRUE(registro(10, u"COD_PED"_s).isNull());
    EXPECT_EQ(lista("VAL_INATIVIDADE"), QString());
    EXPECT_TRUE(boxes.empty());
}

// The movement-type release is for users with the right only, checked again where the release
// is recorded; it asks for a justification of at least 10 characters.
TEST_F(CentralDesbloqueioTest, TheMovementTypeReleaseNeedsTheRightAndTenCharacters)
{
    // The permission flag is 'S' by default, so the refusal that follows is due to the user's
    // right alone.
    pedidoLista(10, u"VALIDACAO_REGRAS_COMERCIAIS"_s, kDesbloqueioTipoMovto);
    const QString recusa = u"Não é possível desbloquear um pedido pela validação \""_s + kDesbloqueioTipoMovto +
                           u"\""_s;
    EXPECT_FALSE(DesbloqueiaPedido(ctx, P::RegrasComerciais));
    EXPECT_EQ(boxes.texts(), QStringList{recusa});
    EXPECT_TRUE(dialogos.isEmpty());
    QString mensagem;
    // Called directly, without DesbloqueiaPedido in front, to show that the recording step refuses
    // by itself and gives the same message.
    EXPECT_FALSE(RegistraDesbloqueio(db, central.cdsPedidos, u"TIPO_MOVTO"_s, mensagem));
    EXPECT_EQ(mensagem, recusa);
    EXPECT_TRUE(registro(10, u"COD_PED"_s).isNull());
    EXPECT_EQ(lista("VAL_TIPO_MOVTO"), QString());
    boxes.clear();

    // Neither the lists nor ctx are rebuilt after this, so the right must be read at the time of
    // the release and not kept from construction.
    db.exec(u"UPDATE TUSUARIOS SET HAB_LIB_FAT_TP_MOVTO = 'S'"_s);
    EXPECT_TRUE(DesbloqueiaPedido(ctx, P::RegrasComerciais));
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_EQ(dialogos.at(0).senha, std::nullopt);
    EXPECT_EQ(dialogos.at(0).tamanhoMinimo, 10);
    EXPECT_EQ(dialogos.at(0).motivo, u"Desbloqueio de pedido com tipo de movimento que exige "
                                     "liberação para faturamento"_s);
    // No billing record existed before this release, so recording it also has to create the
    // missing record.
    EXPECT_EQ(registro(10, u"TIPO_MOVTO"_s).toString(), u"S"_s);
    EXPECT_EQ(lista("VAL_TIPO_MOVTO"), u"S"_s);
}

// "Deseja alterá-la para a data de hoje?": Yes moves the delivery date to the server's day
// (the database and the list), No keeps it; both record the delivery-date release. A release
// that leaves another rule failing keeps the order blocked with the new message.
TEST_F(CentralDesbloqueioTest, APastDeliveryDateIsReleasedWhateverTheAnswer)
{
    // The second check fails with another rule's message, which has to replace the old text in the
    // list while the release stays recorded.
    revalidacaoPassa = false;
    revalidacaoMensagem = u"Valor total do pedido é menor que o valor estabelecido"_s;
    for (const bool muda : {false, true}) {
        SCOPED_TRACE(muda ? "Yes" : "No");
        central.CriaListas();
        db.exec(u"DELETE FROM PV_PEDIDO"_s);
        db.exec(u"DELETE FROM PV_PEDIDO_FATURAMENTO"_s);
        pedidoLista(10, u"VALIDACAO_REGRAS_COMERCIAIS"_s, kDesbloqueioDataPassada);
        // The answer is queued before the call, because the question is asked and answered inside
        // it.
        boxes.answer(muda ? tarvo::MessageButton::Yes : tarvo::MessageButton::No);
        // True means that the release was recorded, not that the order is free: it is still
        // blocked by the new message here.
        EXPECT_TRUE(DesbloqueiaPedido(ctx, P::RegrasComerciais));
        const QDate esperada = muda ? QDate(2026, 12, 18) : QDate(2026, 12, 20);
        EXPECT_EQ(entregaGravada(10), esperada);
        EXPECT_EQ(central.cdsPedidos.FieldByName(u"DT_ENTREGA"_s).AsDateTime().date(), esperada);
        EXPECT_EQ(registro(10, u"DT_ENTREGA"_s).toString(), u"S"_s);
        EXPECT_EQ(lista("VAL_DT_ENTREGA"), u"S"_s);
        EXPECT_EQ(lista("VALIDACAO_REGRAS_COMERCIAIS"), revalidacaoMensagem);
        EXPECT_EQ(boxes.texts(),
                  (QStringList{kDesbloqueioDataPassada + u".\rDeseja alterá-la para a data de hoje?"_s,
                               u"Pedido 10 desbloqueado com sucesso da validação anterior, porém "
                               "continua bloqueado pela nova validação: \"Valor total do pedido é "
                               "menor que o valor estabelecido\"."_s}));
        boxes.clear();
    }
    // This release goes through the Yes or No question alone; neither a password nor a
    // justification is requested.
    EXPECT_TRUE(dialogos.isEmpty());
}

// The stock release takes the stock password; every item of the order then reads "OK" and the
// order passes the stock check again without its items being looked at.
TEST_F(CentralDesbloqueioTest, TheStockReleasePassesTheOrderAgain)
{
    db.exec(u"INSERT INTO CE_PARAMETRO (HAB_EMPENHO) VALUES ('N')"_s);
    pedidoLista(10, u"VALIDACAO_SALDO_ESTOQUE"_s,
                u"Existem itens sem saldo em estoque para atender este pedido"_s);
    // The item exists only in the list, and this test adds no stock for its quantity of 6. Reading
    // "OK" afterwards therefore comes from the release and not from a balance that covers it.
    db::Dataset &i = central.cdsItens;
    i.Append();
    i.FieldByName(u"COD_EMP"_s).SetAsInteger(1);
    i.FieldByName(u"COD_PED"_s).SetAsInteger(10);
    i.FieldByName(u"ITEM"_s).SetAsInteger(1);
    i.FieldByName(u"COD_PROD"_s).SetAsString(u"500"_s);
    i.FieldByName(u"QTD"_s).SetAsFloat(6);
    i.FieldByName(u"VALIDACAO_SALDO_ESTOQUE"_s).SetAsString(u"Quantidade no estoque insuficiente"_s);
    i.Post();
    // ctx keeps just the address of this local, so it has to stay alive until the release call has
    // returned.
    ContextoEstoqueCentral estoque = ContextoEstoqueDaCentral(central, PaginaCentralFaturamento::Estoque);
    ctx.estoque = &estoque;
    EXPECT_TRUE(DesbloqueiaPedido(ctx, P::Estoque));
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_EQ(dialogos.at(0).motivo, u"Estoque do produto está negativo ou igual a zero"_s);
    EXPECT_EQ(registro(10, u"ESTOQUE"_s).toString(), u"S"_s);
    EXPECT_EQ(lista("VAL_ESTOQUE"), u"S"_s);
    EXPECT_EQ(lista("VALIDACAO_SALDO_ESTOQUE"), u"OK"_s);
    i.First();
    EXPECT_EQ(i.FieldByName(u"VALIDACAO_SALDO_ESTOQUE"_s).AsString(), u"OK"_s);
}

// "Atualizar todos para a data do lote" leaves orders without a batch as they are; "de hoje"
// moves every order to the server's day. The database changes before the list: an order the
// database refuses keeps its date in the list, and the run stops there.
TEST_F(CentralDesbloqueioTest, DeliveryDatesFollowTheBatchOrToday)
{
    // Three cases in list order: batch 5 dated the 28th, no batch, and batch 6 dated the 29th. The
    // middle one has to keep the 20th without stopping the run for order 12.
    pedidoLista(10, {}, {}, u"S"_s, 5, QDate(2026, 12, 28));
    pedidoLista(11);
    pedidoLista(12, {}, {}, u"S"_s, 6, QDate(2026, 12, 29));
    boxes.answerYes();
    EXPECT_TRUE(cxbtnAtualizarLoteClick(ctx));
    EXPECT_EQ(entregaGravada(10), QDate(2026, 12, 28));
    EXPECT_EQ(entregaGravada(11), QDate(2026, 12, 20));
    EXPECT_EQ(entregaGravada(12), QDate(2026, 12, 29));
    EXPECT_EQ(boxes.texts().last(), u"Pedidos atualizados com sucesso!"_s);
    boxes.clear();

    // Removed from the database only, so the list still offers order 11 and its update finds no
    // row.
    db.exec(u"DELETE FROM PV_PEDIDO WHERE COD_PED = 11"_s);
    boxes.answerYes();
    EXPECT_FALSE(cxbtnAtualizarHojeClick(ctx));
    // Order 10 was updated before the failure and keeps the new date, as the run does not undo
    // earlier orders. Order 12 comes after the failure and still has its batch date.
    EXPECT_EQ(entregaGravada(10), QDate(2026, 12, 18));
    EXPECT_EQ(entregaGravada(12), QDate(2026, 12, 29));
    ASSERT_TRUE(central.cdsPedidos.Locate(u"COD_PED"_s, 11));
    EXPECT_EQ(central.cdsPedidos.FieldByName(u"DT_ENTREGA"_s).AsDateTime().date(),
              QDate(2026, 12, 20));
    // The first box is the confirmation question, the second the error that ended the run.
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.texts().at(1), u"ERRO ao atualizar tabela no banco de dados com nova data de "
                                   "entrega! Msg.Original: Pedido 11 não encontrado."_s);

    // The grid's date dialog: cancelled changes nothing, a date is written.
    boxes.clear();
    ASSERT_TRUE(central.cdsPedidos.Locate(u"COD_PED"_s, 12));
    // Empty stands for a cancelled dialog. The callback captures this variable by reference, so
    // assigning a date later changes the next answer without replacing the callback.
    std::optional<QDate> escolhida;
    ctx.PerguntaData = [&] { return escolhida; };
    EXPECT_FALSE(wwdbgrdAtualizarDadosDblClick(ctx));
    escolhida = QDate(2027, 1, 4);
    EXPECT_TRUE(wwdbgrdAtualizarDadosDblClick(ctx));
    EXPECT_EQ(entregaGravada(12), QDate(2027, 1, 4));
    EXPECT_TRUE(boxes.empty());
}

// Two desks enter the delivery-date page with the same order and each records a different
// release at once: neither creation fails and both releases stay.
TEST_F(CentralDesbloqueioTest, TwoDesksRecordTheirReleasesOfTheSameOrder)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections on PostgreSQL";
    pedido(1, 10, u"A"_s);
    // Deleting the record at the start of each round makes both desks compete again to create it;
    // a single round could miss an unlucky interleaving.
    for (int volta = 0; volta < 5; ++volta) {
        db.exec(u"DELETE FROM PV_PEDIDO_FATURAMENTO"_s);
        tarvo::testing::onTwoWorkstations(t, u"releases"_s, [&](int estacao, db::Database &conn) {
            // Each desk fills its own list and uses its own connection, so the database row is the
            // only order data they share.
            db::Dataset pedidos;
            CriaListaPedidosCentral(pedidos);
            pedidos.Append();
            pedidos.FieldByName(u"COD_EMP"_s).SetAsInteger(1);
            pedidos.FieldByName(u"COD_PED"_s).SetAsInteger(10);
            pedidos.FieldByName(u"VR_PEDIDO"_s).SetAsFloat(50);
            pedidos.FieldByName(u"VALIDACAO_FINANCEIRO"_s).SetAsString(u"Regra"_s);
            pedidos.Post();
            QString mensagem;
            // A failure is thrown with its message, so it leaves the callback and is not lost as
            // an ignored false.
            if (!CriaRegistroFaturamento(conn, pedidos, mensagem))
                throw std::runtime_error(mensagem.toStdString());
            if (!RegistraDesbloqueio(conn, pedidos,
                                     estacao == 0 ? u"REGRA_CREDITO"_s : u"VLR_MINIMO"_s,
                                     mensagem))
                throw std::runtime_error(mensagem.toStdString());
        });
        // Both flags must be 'S' whichever desk finished last. If a release wrote back a whole
        // record read earlier, the later desk could return the other's flag to 'N'.
        EXPECT_EQ(registro(10, u"REGRA_CREDITO"_s).toString(), u"S"_s);
        EXPECT_EQ(registro(10, u"VLR_MINIMO"_s).toString(), u"S"_s);
        EXPECT_EQ(registro(10, u"ESTOQUE"_s).toString(), u"N"_s);
        // Both desks asked for the record to be created, and exactly one row may result.
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_FATURAMENTO"_s).toInt(), 1);
    }
}
