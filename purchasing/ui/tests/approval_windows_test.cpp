/*
 * Drives the order list's approval panel and the electronic authorisation window through their own
 * widgets and checks both the messages and what reaches CC_PEDIDO. A test builds an Approval, adds
 * rights and orders straight into the tables, opens the window and only then searches, because the
 * rows must exist before they are listed. Questions and notices go through the scripted boxes, so
 * an answer is queued ahead of the click that needs it. The order's status moves from A to P on
 * approval and back to A on reopening.
 */
#include "framework/testing/fuso_da_maquina.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/form_registry.h"
#include "purchasing/credencial_senha.h"
#include "purchasing/tests/purchasing_fixture.h"
#include "purchasing/ui/frm_aut_ped_compra.h"
#include "purchasing/ui/frm_ped_compra.h"
#include "purchasing/ui/painel_autorizacao_pedido.h"
#include "purchasing/ui/purchasing_windows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// User 1 is authoriser "ANA SOUZA" of company 1 (password "CHAVE", limit 500.00); a namesake in
// company 2 has another password. Orders of buyer 1.
struct Approval : tarvo::purchasing::testing::PurchasingFixture {
    ScriptedMessages boxes;
    // Guards the form that open() made; it turns null by itself if the form dies first, so the
    // destructor's delete is harmless either way.
    QPointer<QWidget> w;

    Approval()
    {
        // Both authoriser rows share the name and the user code and differ in company, limit and
        // password, so a lookup that forgot the company could pick the 99999 limit or the wrong
        // password.
        db.exec(u"INSERT INTO CC_AUTORIZADOR (COD_EMP, COD_AUTORIZ, NOME, COD_USER, "
                "ALCADA_APROV_PED, SENHA, ATIVO) VALUES (1, 1, 'ANA SOUZA', 1, 500, ?, 'S'), "
                "(2, 2, 'ANA SOUZA', 1, 99999, ?, 'S')"_s,
                {GeraCredencialSenha(u"CHAVE"_s), GeraCredencialSenha(u"OUTRA"_s)});
        // A buyer tied to the same user but in company 2, there to prove that the buyer list does
        // not show him.
        db.exec(u"INSERT INTO CC_COMPRADOR (COD_EMP, COD_COMPRADOR, NOME, ATIVO, COD_USER) "
                "VALUES (2, 2, 'COMPRADOR DA OUTRA', 'S', 1)"_s);
        // The context keeps a bare pointer to the fixture's database, which is why the destructor
        // has to take it back.
        db::TRyApplicationContext::SetConnections(&db);
    }
    // The form goes first, while the database it refers to is still alive, then the objects
    // waiting on deleteLater, and last the shared connection pointer.
    ~Approval()
    {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    // Grants user 1 of company 1 a menu row with all three operations allowed; tests name the
    // rights as menu/item, such as 4/1 for approving and 4/5 for reopening.
    void direito(int menu, int item)
    {
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Compras', ?, ?, 'S', 'S', 'S')"_s,
                {menu, item});
    }

    // Without a date the order number becomes the seconds, so order 15 is dated 1/12/2026 09:00:15
    // and orders below 60 sort by number. The remainder keeps the seconds valid, as QTime refuses
    // 60.
    void pedido(int numero, double valor, const QString &situacao, const QDateTime &data = {})
    {
        db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, "
                "COD_COMPRADOR, SITUACAO) VALUES (1, ?, ?, ?, 10, 1, ?)"_s,
                {numero,
                 data.isValid() ? data : QDateTime(QDate(2026, 12, 1), QTime(9, 0, numero % 60)),
                 valor, situacao});
    }

    // Reads the table and not the form's dataset, so it shows what was really written. The number
    // alone is enough because pedido() inserts for company 1 only.
    QString situacao(int numero)
    {
        return db.scalar(u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_PED = ?"_s, {numero})
            .toString();
    }

    // The form has no parent and is deleted through w, which follows one form at a time, so call
    // this once per test. Events are processed so that visibility and layout are settled before
    // the checks.
    template <typename Form> Form *open()
    {
        auto *form = new Form(db, nullptr);
        w = form;
        form->resize(1280, 720);
        form->show();
        QCoreApplication::processEvents();
        return form;
    }
};

// The popup handler works out the entries for the dataset's current row, hence a Locate before
// each call. Order 1 is open and may be approved; 2 is already approved and 3 cancelled, so
// neither may.
TEST(OrderListApproval, PopupEntriesFollowStatusAndRights)
{
    Approval f;
    f.direito(4, 1);
    f.direito(4, 3);
    f.pedido(1, 10, u"A"_s);
    f.pedido(2, 10, u"P"_s);
    f.pedido(3, 10, u"C"_s);
    auto *form = f.open<TfrmPed_Compra>();
    form->ckbTodosRegistros->setChecked(true);
    form->PesquisaPedidos();
    db::Dataset &h = form->modulo().adodtsPed_Compra;
    PainelAutorizacaoPedido *p = form->autorizacao();
    struct Caso {
        int pedido;
        bool autorizar, reabrir;
    };
    // Reopening needs 4/5, which the user has not.
    for (const Caso &c : {Caso{1, true, false}, Caso{2, false, false}, Caso{3, false, false}}) {
        ASSERT_TRUE(h.Locate(u"COD_PED"_s, c.pedido));
        p->popupAutorizaPedidoPopup();
        EXPECT_EQ(p->AutorizarPedido->isEnabled(), c.autorizar) << c.pedido;
        EXPECT_EQ(p->ReabrirPedido->isEnabled(), c.reabrir) << c.pedido;
    }
    // Granted with the form already open: the next popup must honour it, so the rights may not be
    // remembered from the opening.
    f.direito(4, 5);
    ASSERT_TRUE(h.Locate(u"COD_PED"_s, 2));
    p->popupAutorizaPedidoPopup();
    EXPECT_TRUE(p->ReabrirPedido->isEnabled());
    EXPECT_EQ(p->AutorizarPedido->text(), u"Autorizar pedido de compra"_s);
    EXPECT_EQ(p->ReabrirPedido->text(), u"Reabrir pedido de compra"_s);
}

// The limit of 500.00 is inclusive: order 15 is worth exactly that and passes, order 16 is one
// cent above and is refused.
TEST(OrderListApproval, ApprovedWithinTheLimitThenReopenedWithAReason)
{
    Approval f;
    f.direito(4, 1);
    f.pedido(15, 500.00, u"A"_s);
    f.pedido(16, 500.01, u"A"_s);
    auto *form = f.open<TfrmPed_Compra>();
    form->ckbTodosRegistros->setChecked(true);
    form->PesquisaPedidos();
    db::Dataset &h = form->modulo().adodtsPed_Compra;
    PainelAutorizacaoPedido *p = form->autorizacao();

    ASSERT_TRUE(h.Locate(u"COD_PED"_s, 16));
    // The limit is reported only after the user has confirmed, so the Yes is needed to reach the
    // refusal.
    f.boxes.answerYes();
    p->AutorizarPedidoClick();
    EXPECT_EQ(
        f.boxes.texts(),
        (QStringList{u"Deseja autorizar o pedido de venda número 16?"_s,
                     u"Valor do pedido de compra excede a alçada de aprovação permitida."_s}));
    EXPECT_FALSE(p->isVisible());

    ASSERT_TRUE(h.Locate(u"COD_PED"_s, 15));
    f.boxes.clear();
    f.boxes.answerYes();
    p->AutorizarPedidoClick();
    ASSERT_TRUE(p->isVisible());
    EXPECT_EQ(p->lblNomeAutorizador->text(), u"ANA SOUZA"_s);
    EXPECT_FALSE(p->edtMotivo->isVisible());
    // Confirmed with the password still empty: the panel must ask for it and stay open.
    p->btnConfirmarClick();
    EXPECT_EQ(f.boxes.texts().last(), u"Por favor, informe a senha do autorizador."_s);
    // The namesake's password of the other company does not approve.
    p->edtSenha->setText(u"OUTRA"_s);
    p->btnConfirmarClick();
    EXPECT_EQ(f.boxes.texts().last(), u"Senha incorreta!"_s);
    EXPECT_TRUE(p->edtSenha->text().isEmpty());
    EXPECT_TRUE(p->isVisible());
    // Surrounding blanks and letter case do not count: this text is accepted for the password
    // CHAVE.
    p->edtSenha->setText(u"  chave  "_s);
    p->btnConfirmarClick();
    EXPECT_EQ(f.boxes.texts().last(), u"Pedido de compra número 15 autorizado com sucesso."_s);
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(f.situacao(15), u"P"_s);
    // The stamp is expected to equal the fixture's clock to the minute, since this test sets no
    // clock of its own.
    EXPECT_EQ(db::toDateTime(f.db.scalar(u"SELECT DT_HORA_AUT FROM CC_PEDIDO "
                                         "WHERE COD_PED = 15"_s)),
              QDateTime(QDate(2026, 12, 18), QTime(10, 30)));

    ASSERT_TRUE(h.Locate(u"COD_PED"_s, 15));
    f.boxes.answerYes();
    p->ReabrirPedidoClick();
    ASSERT_TRUE(p->edtMotivo->isVisible());
    p->edtSenha->setText(u"CHAVE"_s);
    // A reason of 19 characters is one short of the 20 accepted below, and 61 is too long; both
    // leave the order approved. The password is typed once before the loop, so these refusals must
    // not clear it.
    for (int tamanho : {19, 61}) {
        p->edtMotivo->setText(QString(tamanho, u'M'));
        p->btnConfirmarClick();
        EXPECT_EQ(f.situacao(15), u"P"_s) << tamanho;
    }
    p->edtMotivo->setText(QString(20, u'M'));
    p->btnConfirmarClick();
    EXPECT_EQ(f.boxes.texts().last(), u"Pedido de compra número 15 reaberto com sucesso."_s);
    EXPECT_EQ(f.situacao(15), u"A"_s);
}

// Having the right 4/1 is not enough: the user also needs an authoriser row in the current
// company.
TEST(OrderListApproval, AUserWithoutAuthoriserRowGetsNoPanel)
{
    Approval f;
    f.direito(4, 1);
    // Company 2's row for the same user stays, so finding no authoriser also proves that the
    // search is bound to the company.
    f.db.exec(u"DELETE FROM CC_AUTORIZADOR WHERE COD_EMP = 1"_s);
    f.pedido(15, 10, u"A"_s);
    auto *form = f.open<TfrmPed_Compra>();
    form->ckbTodosRegistros->setChecked(true);
    form->PesquisaPedidos();
    f.boxes.answerYes();
    form->autorizacao()->AutorizarPedidoClick();
    EXPECT_EQ(f.boxes.texts().last(),
              u"Não foi encontrado nenhum autorizador para este usuário."_s);
    EXPECT_FALSE(form->autorizacao()->isVisible());
}

// Order 4 is already approved and is not listed, which leaves three. Move-all takes order 1 (100),
// meets order 2 (900, above 500) and stops there; order 3 stays above although its 200 would fit,
// and is then moved singly.
TEST(ElectronicAuthorisation, MoveAllStopsAtTheLimitAndApprovalNamesTheOrdersLeft)
{
    Approval f;
    f.pedido(1, 100, u"A"_s);
    f.pedido(2, 900, u"A"_s);
    f.pedido(3, 200, u"A"_s);
    f.pedido(4, 50, u"P"_s);
    auto *form = f.open<TfrmAutPed_Compra>();
    tarvo::testing::expectFitsClerkScreens(form, u"TfrmAutPed_Compra"_s);
    EXPECT_EQ(form->lblAutorizador->text(), u"ANA SOUZA"_s);
    // The current company's buyers only.
    EXPECT_EQ(form->cbbComprador->count(), 2);
    EXPECT_EQ(form->cbbComprador->findText(u"2-COMPRADOR DA OUTRA"_s), -1);

    form->actPesquisarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Comprador(a) deve ser selecionado(a)!"_s});
    // Entries read code, hyphen, name. A text not found would give -1 and clear the selection, and
    // the search would be refused as it was just before.
    form->cbbComprador->setCurrentIndex(form->cbbComprador->findText(u"1-ANA SOUZA"_s));
    form->actPesquisarExecute();
    // Both are references into the form, so later moves show through them without fetching them
    // again.
    db::Dataset &sup = form->disponiveis();
    db::Dataset &inf = form->paraAprovacao();
    ASSERT_EQ(sup.RecordCount(), 3);

    f.boxes.clear();
    f.boxes.answerYes();
    form->spbTdsBaixo->click();
    EXPECT_EQ(f.boxes.texts().last(),
              u"Valor do pedido de compra excede a alçada de aprovação permitida !"_s);
    ASSERT_EQ(inf.RecordCount(), 1);
    EXPECT_EQ(inf.FieldByName(u"COD_PED"_s).AsInteger(), 1);
    EXPECT_EQ(sup.RecordCount(), 2);
    ASSERT_TRUE(sup.Locate(u"COD_PED"_s, 3));
    form->spbBaixo->click();
    EXPECT_EQ(inf.RecordCount(), 2);

    form->actAprovarExecute();
    EXPECT_EQ(f.boxes.texts().last(), u"Senha deve ser informada !"_s);
    // Typed key by key and not set, so that the field's own conversion to capitals is exercised.
    QTest::keyClicks(form->edtSenha, u"outra"_s);
    EXPECT_EQ(form->edtSenha->text(), u"OUTRA"_s);
    form->actAprovarExecute();
    EXPECT_EQ(f.boxes.texts().last(), u"Senha incorreta !"_s);

    // Order 3 is cancelled on another workstation before the approval.
    f.db.exec(u"UPDATE CC_PEDIDO SET SITUACAO = 'C' WHERE COD_PED = 3"_s);
    form->edtSenha->setText(u"CHAVE"_s);
    form->actAprovarExecute();
    // The approval must look at the order's status in the table again, not at the row loaded
    // earlier. Order 3 is named as left out, while order 1 of the same batch is approved all the
    // same.
    EXPECT_TRUE(f.boxes.texts().last().startsWith(u"Pedido(s) de compra não autorizado(s)"_s));
    EXPECT_TRUE(f.boxes.texts().last().endsWith(u": 3."_s));
    EXPECT_EQ(f.situacao(1), u"P"_s);
    EXPECT_EQ(f.situacao(3), u"C"_s);
    // The order that was refused leaves the list too, and the password does not stay for a next
    // batch.
    EXPECT_TRUE(inf.IsEmpty());
    EXPECT_TRUE(form->edtSenha->text().isEmpty());
}

// The approval is stamped by the server's clock, as the order panel's is, whatever zone the
// workstation runs in.
TEST(ElectronicAuthorisation, TheApprovalIsStampedByTheServersClockWhateverTheMachinesZone)
{
    // Both times lie close to midnight, so a stamp shifted by a zone would also change its day:
    // 23:40 plus one hour is already 00:40 on the 2nd.
    const QDateTime relogios[] = {QDateTime(QDate(2026, 12, 1), QTime(23, 40)),
                                  QDateTime(QDate(2026, 12, 2), QTime(0, 20))};
    // Each call builds its own Approval, so order 1 can be inserted anew. A failed ASSERT inside
    // leaves only that call of the lambda.
    tarvo::testing::emCadaFusoERelogio(relogios, [&](const QDateTime &agora) {
        Approval f;
        f.db.setFixedClock(agora);
        f.pedido(1, 100, u"A"_s);
        auto *form = f.open<TfrmAutPed_Compra>();
        form->cbbComprador->setCurrentIndex(form->cbbComprador->findText(u"1-ANA SOUZA"_s));
        form->actPesquisarExecute();
        f.boxes.answerYes();
        form->spbTdsBaixo->click();
        ASSERT_EQ(form->paraAprovacao().RecordCount(), 1);
        form->edtSenha->setText(u"CHAVE"_s);
        form->actAprovarExecute();
        EXPECT_EQ(f.situacao(1), u"P"_s);
        EXPECT_EQ(db::toDateTime(
                      f.db.scalar(u"SELECT DT_HORA_AUT FROM CC_PEDIDO WHERE COD_PED = 1"_s)),
                  agora);
    });
}

// Orders 3 and 5 sit just outside the one-day period, one second before it and at the midnight
// that ends it. Order 2, at 23:59:30, fails if the period ends at 23:59:00.
TEST(ElectronicAuthorisation, PeriodEndsAtTheLastDaysEndAndTheLastOrderBackReloads)
{
    Approval f;
    f.pedido(1, 10, u"A"_s, QDateTime(QDate(2026, 12, 10), QTime(23, 58, 59)));
    f.pedido(2, 10, u"A"_s, QDateTime(QDate(2026, 12, 10), QTime(23, 59, 30)));
    f.pedido(3, 10, u"A"_s, QDateTime(QDate(2026, 12, 9), QTime(23, 59, 59)));
    f.pedido(5, 10, u"A"_s, QDateTime(QDate(2026, 12, 11), QTime(0, 0)));
    auto *form = f.open<TfrmAutPed_Compra>();
    form->cbbComprador->setCurrentIndex(1);
    form->mskDtIni->setText(u"10/12/26"_s);
    form->mskDtFim->setText(u"10/12/26"_s);
    form->actPesquisarExecute();
    db::Dataset &sup = form->disponiveis();
    // Lists the numbers in the dataset's own order, so comparisons check the sorting too. It
    // leaves the cursor at the end.
    const auto pedidos = [&sup] {
        QList<int> out;
        for (sup.First(); !sup.Eof(); sup.Next())
            out << sup.FieldByName(u"COD_PED"_s).AsInteger();
        return out;
    };
    EXPECT_EQ(pedidos(), (QList<int>{1, 2})); // the last minute of the day is in the period

    form->spbBaixo->click();
    form->spbBaixo->click();
    EXPECT_TRUE(sup.IsEmpty());
    // Inserted behind the form's back to tell a new search from a row merely moved back: it can
    // appear only if the table is read again.
    f.pedido(4, 10, u"A"_s, QDateTime(QDate(2026, 12, 10), QTime(8, 0)));
    form->spbCima->click();
    EXPECT_EQ(sup.RecordCount(), 1); // one still for approval: not searched again
    form->spbCima->click();
    EXPECT_EQ(pedidos(), (QList<int>{4, 1, 2})); // searched again, by date
    EXPECT_TRUE(form->paraAprovacao().IsEmpty());
}

// Neither call is handed a database; the fixture has already put it in the application context.
TEST(ElectronicAuthorisation, OpensFromItsMenuRow)
{
    Approval f;
    registerPurchasingWindows();
    std::unique_ptr<QWidget> form(CriaFormPorNome(u"TfrmAutPed_Compra"_s));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u":: Autorização Eletrônica de Pedidos de Compras ::"_s);
}

} // namespace
