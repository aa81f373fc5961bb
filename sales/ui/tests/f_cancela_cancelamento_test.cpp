/*
 * Runs the cancel button of TF_cancela against a test database and checks the result both in
 * PV_PEDIDO.SITUACAO and in what the window shows. A test that cancels loads the order first, by
 * writing Eped and calling EpedExit, and then calls bbE_prodClick. The two dialogs on that path
 * are replaced: PedeMotivoCancelamento returns a prepared reason, and ScriptedMessages supplies
 * the answer to the question, which has to be queued before the click. Rights and user settings
 * live in tables, so whether a test changes them before or after building the window decides which
 * check it reaches.
 */
#include "sales/ui/f_cancela.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "sales/ui/tests/sessao_teste.h"
#include "integrations/integrations_schema.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "retail/retail_schema.h"
#include "sales/cancelamento_pedido.h"
#include "sales/sales_schema.h"
#include "sales/ui/frm_pedido_cancel_usuar.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// User 7 of company 1 may cancel; order 60 is open, order 50 finalised.
struct Fixture {
    // Declared before boxes, so the database exists when the constructor body fills it and is the
    // last member destroyed.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         invoicing::registerInvoicingSchema, sales::registerSalesSchema,
         receivables::registerReceivablesSchema, logistics::registerLogisticsSchema,
         payables::registerPayablesSchema, retail::registerRetailSchema,
         integrations::registerIntegrationsSchema}};
    ScriptedMessages boxes;
    Fixture()
    {
        db::Database &db = t.db();
        sales::testing::entraComo(db, 1, 7, u"ANA SOUZA"_s, u"ANA"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES"
                " (1, 7, 'Vendas', 2, 10)"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO) VALUES"
                " (1, 1, 'VENDA')"_s);
        // The letters come back as words in lbsit: A is Aberto, F is Finalizado, and C, written by
        // a cancellation, is Cancelado.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, TIPO_MOVTO,"
                " SITUACAO, VR_PEDIDO) VALUES (1, 60, 1, 8, 1, 'A', 40), (1, 50, 1, 8, 1, 'F', 9)"_s);
    }
    // The context outlives a single test, so the login is dropped here. The destructor body runs
    // before the members are destroyed, while the database is still there.
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }
};

// Builds what the reason dialog would hand back. An empty text returns a default DadosCancelamento
// with date, reason and user unset, which is how a dialog closed without an answer looks to the
// window.
DadosCancelamento motivo(const QString &texto)
{
    DadosCancelamento d;
    if (!texto.isEmpty()) {
        d.dataHora = u"2026-12-18 10:30:00"_s;
        d.motivo = texto;
        d.usuario = u"ANA"_s;
    }
    return d;
}

TEST(TF_cancelaCancelamento, TheButtonCancelsAfterTheReasonAndTheConfirmation)
{
    struct Case {
        const char *name;
        QString reason;    // empty: the dialog was closed
        bool yes;          // the answer to "Cancelar o pedido de venda ?"
        bool cancelled;
    };
    const QList<Case> cases{
        {"dialog closed", QString(), false, false},
        {"answered No", u"ERRO"_s, false, false},
        {"confirmed", u"DUPLICADO"_s, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because the confirmed one leaves order 60 cancelled in the
        // database.
        Fixture f;
        TF_cancela w(f.t.db());
        // The window lives on the stack. With this attribute set, closing it would make Qt delete
        // an object it does not own.
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        // isHidden reads the button's own flag and so works on a window that is never shown, where
        // isVisible would be false.
        EXPECT_FALSE(w.bbE_prod->isHidden());
        w.PedeMotivoCancelamento = [&] { return motivo(c.reason); };
        w.Eped->setText(u"60"_s);
        ASSERT_TRUE(w.EpedExit());
        // An answer is queued only when there is a reason. With the dialog closed the question
        // must not come up, so the yes value of that case goes unused.
        if (!c.reason.isEmpty())
            c.yes ? f.boxes.answerYes() : f.boxes.answerNo();
        w.bbE_prodClick();
        const QString situacao = f.t.db()
                                     .scalar(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_PED = 60"_s)
                                     .toString()
                                     .trimmed();
        // Column and label are compared separately: a label left at Aberto after a successful
        // update, or changed without one, fails here.
        EXPECT_EQ(situacao, c.cancelled ? u"C"_s : u"A"_s);
        EXPECT_EQ(w.lbsit->text(), c.cancelled ? u"Cancelado"_s : u"Aberto"_s);
        EXPECT_EQ(w.Eped->text(), u"60"_s);
    }
}

TEST(TF_cancelaCancelamento, TheRightIsAskedAgainAtTheClick)
{
    Fixture f;
    TF_cancela w(f.t.db());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    int asked = 0;
    w.PedeMotivoCancelamento = [&] {
        ++asked;
        return motivo(u"X"_s);
    };
    w.Eped->setText(u"60"_s);
    ASSERT_TRUE(w.EpedExit());
    // The order is loaded while the right still exists, so only a check made during the click
    // itself can refuse it.
    f.t.db().exec(u"DELETE FROM TUSUARIOS_MENU"_s); // taken away while the window is open
    w.bbE_prodClick();
    // Zero calls show that the right is checked before the reason is asked for.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Usuário sem permissão para cancelar pedido de venda."_s});
}

TEST(TF_cancelaCancelamento, AFinalisedOrderIsReversedAndReloaded)
{
    Fixture f;
    TF_cancela w(f.t.db());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.PedeMotivoCancelamento = [&] { return motivo(u"X"_s); };
    w.Eped->setText(u"50"_s);
    ASSERT_TRUE(w.EpedExit());
    EXPECT_EQ(w.lbsit->text(), u"Finalizado"_s);
    f.boxes.answerYes();
    w.bbE_prodClick();
    // The whole list is compared, so a finalised order gets the same single question as an open
    // one and no further message.
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Cancelar o pedido de venda ?"_s});
    EXPECT_EQ(f.t.db().scalar(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_PED = 50"_s).toString(),
              u"C"_s);
    // The label read Finalizado before the click, so this value shows that the window refreshed
    // its status after the update.
    EXPECT_EQ(w.lbsit->text(), u"Cancelado"_s);
}

TEST(TF_cancelaCancelamento, InstalmentsNotDefinedAtIssueAreSaidSo)
{
    Fixture f;
    // Set before the window is built, since the visibility of btnParcelas is checked straight
    // after construction.
    f.t.db().exec(u"UPDATE TUSUARIOS SET HAB_DEF_VENC_PED = 'S'"_s);
    TF_cancela w(f.t.db());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_FALSE(w.btnParcelas->isHidden());
    w.Eped->setText(u"60"_s);
    ASSERT_TRUE(w.EpedExit());
    w.btnParcelasClick();
    // The message opens with the user's full name, ANA SOUZA, and not with the short ANA.
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"ANA SOUZA, não há definição de parcelas realizadas no pedido de venda,"
                          " consulte via Financeiro."_s});
}

TEST(TF_cancelaCancelamento, Picture)
{
    Fixture f;
    db::Database &db = f.t.db();
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 8,"
            " 'MERCADO BOM PREÇO')"_s);
    db.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = 150, VR_DESC = 5, VLR_FRETE = 12.5, DATA = ?,"
            " DT_ENTREGA = ?, OBS = 'ENTREGAR PELA MANHÃ' WHERE COD_PED = 50"_s,
            {QDateTime(QDate(2026, 12, 10), QTime(9, 0)),
             QDateTime(QDate(2026, 12, 12), QTime(0, 0))});
    // One active and one cancelled item, so that the picture holds both kinds of row. The totals
    // agree with the quantities: 10 × 12.5 = 125 and 2 × 15 = 30.
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, QTD_SOLIC, VR_UNIT,"
            " VR_TOTAL, CANCELADO) VALUES (1, 50, 1, '10', 10, 10, 12.5, 125, 'N'),"
            " (1, 50, 2, '11', 2, 2, 15, 30, 'S')"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 10, 'ARROZ TIPO 1"
            " 5KG'), (1, 11, 'FEIJÃO CARIOCA 1KG')"_s);
    TF_cancela w(f.t.db());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.resize(1280, 720);
    w.show();
    w.Eped->setText(u"50"_s);
    ASSERT_TRUE(w.EpedExit());
    // Lets pending layout and paint events run before the window is measured and grabbed.
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&w, u"f_cancela"_s);
    tarvo::testing::salvaFoto(w.grab().toImage(), u"f_cancela"_s);
}

TEST(TF_cancelaCancelamento, WithoutTheRightTheButtonIsHidden)
{
    Fixture f;
    // Here the right is gone before construction, so the constructor itself has to hide the
    // button.
    f.t.db().exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    TF_cancela w(f.t.db());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_TRUE(w.bbE_prod->isHidden());
}

} // namespace
