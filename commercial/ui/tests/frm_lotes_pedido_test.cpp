/*
 * Drives real commercial and sales windows against a seeded test database and checks both what
 * they show and what they leave in the tables. A fixture built by each test fills the tables, pins
 * the clock and publishes company and user in a global context before a window opens. Message
 * boxes answer from a script, so a reply is queued before the action that asks. Modal dialogs
 * block their caller, so the code that works them is posted to the event loop first. The
 * order-sequence tests extend the same fixture with orders for one batch.
 */
#include "commercial/ui/frm_abertura_lote_dig.h"
#include "commercial/ui/frm_aju_seq.h"
#include "commercial/ui/frm_motivo_exc_cad_lote.h"
#include "commercial/ui/frm_pesquisar_veiculo.h"

#include "commercial/commercial_schema.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "sales/ui/frm_pesq_cad_lot_ped.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The delivery-load area's lookups, as the batch windows read them.
const QString logistica =
    u"CREATE TABLE LG_ITINERARIO (COD_EMP INTEGER NOT NULL, ITNCOD INTEGER NOT NULL,"
    " ITNDES VARCHAR(50), PRIMARY KEY (COD_EMP, ITNCOD));\n"
    "CREATE TABLE LG_VEICULO (COD_EMP INTEGER NOT NULL, COD_VEI INTEGER NOT NULL,"
    " MODELO VARCHAR(40), PLACA VARCHAR(8), COD_MOTPDR INTEGER, CAPAC_KG NUMERIC(12,3),"
    " CAPAC_CUBADO NUMERIC(12,3), PRIMARY KEY (COD_EMP, COD_VEI))"_s;

// The fixture's clock is pinned to this day, so "today" means the same to the windows and to the
// seeded rows whenever the suite runs.
const QDate hoje(2026, 3, 10);

// Company 1, user 5 "ANA MARIA" with the batch rights. Itineraries 1 CENTRO, 2 NORTE; vehicles
// 1 VW 9150 (ABC1234), 2 FORD CARGO (XYZ9876). Batches: 7 (CENTRO, open, today), 8 (NORTE,
// closed, yesterday), 9 (CENTRO, open, yesterday) holding order 300; company 2 has batch 20.
struct Fixture {
    // The tables come from the modules' own schema registrations; the delivery-load lookups are
    // added by hand through the second argument.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    payables::registerPayablesSchema, receivables::registerReceivablesSchema,
                    stock::registerStockSchema, sales::registerSalesSchema},
                   logistica};
    // A reference into t, so it has to stay declared after it: members are initialised in
    // declaration order.
    db::Database &db = t.db();
    ScriptedMessages boxes;
    // Turns null by itself if the window is destroyed earlier, in which case the delete in the
    // destructor does nothing.
    QPointer<QWidget> w;

    Fixture()
    {
        app::registerAuditRoutines();
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Vendas', 9, 1, 'Abertura', 'S', 'S', 1)"_s);
        // System, menu and item repeat the TMENU row above, which ties the three rights to that
        // menu entry.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Vendas', 9, 1, 'S', 'S', 'S')"_s);
        // Company 2 reuses itinerary code 1, and vehicle code 1 below, so a lookup that ignored
        // the company could show OUTRA or OUTRO.
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 1, 'CENTRO'),"
                " (1, 2, 'NORTE'), (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA) VALUES"
                " (1, 1, 'VW 9150', 'ABC1234'), (1, 2, 'FORD CARGO', 'XYZ9876'),"
                " (2, 1, 'OUTRO', 'AAA0000')"_s);
        // SITUACAO '0' is listed as open and '1' as closed. Batch 20 of company 2 holds the
        // highest code in the table, and the save test depends on that when it expects 21.
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, DATA,"
                " SITUACAO, ULT_SEQ, GERADO_STORE) VALUES (1, 7, 1, 1, ?, '0', 0, 'N'),"
                " (1, 8, 2, 2, ?, '1', 4, 'N'), (1, 9, 1, 2, ?, '0', 1, 'N'),"
                " (2, 20, 1, 1, ?, '0', 0, 'N')"_s,
                {hoje, hoje.addDays(-1), hoje.addDays(-1), hoje});
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_LOTE) VALUES (1, 300, 9)"_s);
        // The time matters as well as the day: the change test expects exactly 09:15 in DT_ALTER.
        db.setFixedClock(QDateTime(hoje, QTime(9, 15)));
        // The context is static and outlives the fixture, so whatever is set here has to be undone
        // in the destructor.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    // The window goes first, then the deletions Qt had postponed, while the database and the
    // context still exist. The context is cleared afterwards so that the next test does not
    // inherit a pointer to a dead database; the members themselves are destroyed only after this
    // body.
    ~Fixture()
    {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    // The window has no parent, so w keeps it for the destructor to delete; the returned pointer
    // is only for use within the test. Events are processed once so that the first showing is
    // finished before a test touches the widgets.
    TfrmAberturaLoteDig *abreLotes()
    {
        auto *form = new TfrmAberturaLoteDig(db, nullptr);
        w = form;
        form->resize(1280, 720);
        form->show();
        QCoreApplication::processEvents();
        return form;
    }

    // Returns the first value of any single-value query as an int, not just counts: Sequencia::seq
    // reads a column through it.
    int count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }

    // Pending layout and repaint events run first, otherwise the image could be taken of a
    // half-updated window. Being static, it can be called inside a dialog's lambda without
    // capturing the fixture.
    static void picture(QWidget *window, const QString &name)
    {
        QCoreApplication::processEvents();
        tarvo::testing::confereJanela(window, name);
    }
};

// Runs `action` on the modal dialog that the next call opens.
void onModal(const std::function<void(QWidget *)> &action)
{
    // The timer fires at the next turn of an event loop, which is the dialog's own loop when the
    // blocking call follows directly. A processEvents in between would fire it too early, with no
    // modal widget to find. The action is copied because the reference is gone by then, and a
    // failed ASSERT leaves only the lambda, not the test.
    QTimer::singleShot(0, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        action(modal);
    });
}

// Types the justification into the dialog and saves it.
void justifica(const QString &texto)
{
    // Only queues the work, so it must come right before the action that opens the dialog. The
    // text needs at least 15 characters: a shorter one is refused, the dialog stays open and the
    // triggering call does not return.
    onModal([texto](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmMotivoExcCadLote *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->mmJustificativa->setPlainText(texto);
        dialog->btnSalvar->click();
    });
}

// Moves the dataset's cursor, and with it the row that change and delete act on. It is false when
// the batch is not in the current list, so callers assert it before going on.
bool selecionaLote(TfrmAberturaLoteDig *form, int lote)
{
    return form->registros().Locate(u"COD_LOTE"_s, lote);
}

} // namespace

TEST(TfrmAberturaLoteDig, ListShowsTheCompanysBatchesWithStateAndNames)
{
    Fixture f;
    auto *form = f.abreLotes();
    db::Dataset &rows = form->registros();
    // Four batches are seeded, but 20 belongs to company 2.
    EXPECT_EQ(rows.RecordCount(), 3);
    ASSERT_TRUE(selecionaLote(form, 8));
    EXPECT_EQ(rows.FieldByName(u"SIT"_s).AsString(), u"FECHADO"_s);
    EXPECT_EQ(rows.FieldByName(u"ITNDES"_s).AsString(), u"NORTE"_s);
    EXPECT_EQ(rows.FieldByName(u"MODELO"_s).AsString(), u"FORD CARGO"_s);
    QStringList titulos;
    for (int c = 0; c < form->model()->columnCount(); ++c)
        titulos << form->model()->headerData(c, Qt::Horizontal).toString();
    // Comparing the whole list pins the number and order of the visible columns as well as their
    // titles.
    EXPECT_EQ(titulos,
              (QStringList{u"Código"_s, u"Itinerário"_s, u"Modelo"_s, u"Data"_s, u"Situação"_s}));
    EXPECT_TRUE(form->rdbAmbos->isChecked());

    form->rdbAbertos->setChecked(true); // searches again on the code option
    EXPECT_EQ(rows.RecordCount(), 2);
    form->rdbOpc2->setChecked(true);
    form->cbxPesqItinerario->setCurrentIndex(form->cbxPesqItinerario->findText(u"CENTRO"_s));
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the signal is sent by hand to start the search.
    Q_EMIT form->cbxPesqItinerario->activated(form->cbxPesqItinerario->currentIndex());
    EXPECT_EQ(rows.RecordCount(), 2);
    // The state buttons search again within the itinerary already chosen: CENTRO has 7 and 9, both
    // open, so closed gives none and both gives two.
    form->rdbFechados->setChecked(true);
    EXPECT_EQ(rows.RecordCount(), 0);
    form->rdbAmbos->setChecked(true);
    EXPECT_EQ(rows.RecordCount(), 2);
    Fixture::picture(form, u"frm_abertura_lote_dig_lista"_s);
}

TEST(TfrmAberturaLoteDig, PeriodIsValidatedBeforeSearching)
{
    Fixture f;
    auto *form = f.abreLotes();
    form->rdbOpc4->setChecked(true);
    // Asks whether the field would show if the form were visible, so the check is about the
    // option's own show and hide.
    EXPECT_TRUE(form->edtDe->isVisibleTo(form));
    EXPECT_FALSE(form->edtTxtPesquisa->isVisibleTo(form));
    struct Caso {
        QString de, ate, mensagem;
    };
    // Each pair breaks one rule: a missing start, a missing end, a day that does not exist, and a
    // start one day after the end.
    const QList<Caso> casos = {
        {QString(), u"10/03/2026"_s, u"Informe a data inicial"_s},
        {u"09/03/2026"_s, QString(), u"Informe a data final"_s},
        {u"31/02/2026"_s, u"10/03/2026"_s, u"A data 31/02/2026 é inválida."_s},
        {u"10/03/2026"_s, u"09/03/2026"_s, u"A data inicial é maior que a data final"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // Emptied for each case, so the comparison below proves that exactly one message appeared
        // and that checking stopped at the first problem.
        f.boxes.clear();
        form->edtDe->setText(c.de);
        form->edtAte->setText(c.ate);
        form->btnPesqPeriodo->click();
        EXPECT_EQ(f.boxes.texts(), QStringList{c.mensagem});
    }
    f.boxes.clear();
    // The same day at both ends must still find that day's batches, so both limits are inclusive;
    // batch 7, dated the 10th, stays out.
    form->edtDe->setText(u"09/03/2026"_s);
    form->edtAte->setText(u"09/03/2026"_s);
    form->btnPesqPeriodo->click();
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_EQ(form->registros().RecordCount(), 2); // 8 and 9, newest first
}

TEST(TfrmAberturaLoteDig, SaveChecksItineraryVehicleAndDate)
{
    Fixture f;
    auto *form = f.abreLotes();
    // A new record starts with today's date and the open state, and the state box is locked, so a
    // batch cannot be created closed.
    form->actNovo->trigger();
    db::Dataset &rows = form->registros();
    ASSERT_EQ(rows.State(), db::DatasetState::Insert);
    EXPECT_EQ(db::toDate(rows.FieldByName(u"DATA"_s).Value()), hoje);
    EXPECT_EQ(rows.FieldByName(u"SITUACAO"_s).AsString(), u"0"_s);
    EXPECT_FALSE(form->dbcbxSituacao->isEnabled());

    // The checks run in the order itinerary, vehicle, date and stop at the first failure. A
    // refused save leaves the record in insert state, which lets the test fill in one field at a
    // time and save again.
    form->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o Itinerário"_s});
    rows.FieldByName(u"ITN_COD"_s).SetValue(2);
    form->actSalvar->trigger();
    EXPECT_EQ(f.boxes.last().text, u"Informe o Veículo"_s);
    rows.FieldByName(u"COD_VEI"_s).SetValue(1);
    rows.FieldByName(u"DATA"_s).Clear();
    form->actSalvar->trigger();
    EXPECT_EQ(f.boxes.last().text, u"Informe a data"_s);

    // A date other than today is only questioned, not refused. The preselected button is No, and
    // that answer keeps the record unsaved: the table still has its four seeded rows.
    rows.FieldByName(u"DATA"_s).SetValue(hoje.addDays(-1));
    f.boxes.answerNo();
    form->actSalvar->trigger();
    EXPECT_EQ(f.boxes.last().text, u"Data informado diferente da atual. Deseja continuar?"_s);
    EXPECT_EQ(f.boxes.last().defaultButton, MessageButton::No);
    EXPECT_EQ(rows.State(), db::DatasetState::Insert);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_LOTE_CADPED"_s), 4);

    // The earlier No is not remembered, so the second save asks again and needs its own answer.
    f.boxes.answerYes();
    form->actSalvar->trigger();
    EXPECT_EQ(rows.State(), db::DatasetState::Browse);
    EXPECT_EQ(form->statusText(), u"Gravado"_s);
    // The highest code of company 1 is 9; getting 21 shows that numbering runs on from company 2's
    // batch 20, over the whole table.
    QSqlQuery q = f.db.exec(u"SELECT COD_EMP, ITN_COD, COD_VEI, SITUACAO, ULT_SEQ, GERADO_STORE"
                            " FROM VD_LOTE_CADPED WHERE COD_LOTE = 21"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 2);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toString(), u"0"_s);
    EXPECT_EQ(q.value(4).toInt(), 0);
    EXPECT_EQ(q.value(5).toString(), u"N"_s);
    // The window's own row must carry the code given during the save, without a new search.
    EXPECT_EQ(rows.FieldByName(u"COD_LOTE"_s).AsInteger(), 21);
    // A new batch is not audited.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 0);
}

TEST(TfrmAberturaLoteDig, ChangeNeedsAJustificationAndIsAudited)
{
    Fixture f;
    auto *form = f.abreLotes();
    db::Dataset &rows = form->registros();
    ASSERT_TRUE(selecionaLote(form, 7));
    // Closing the justification cancels the change.
    onModal(
        [](QWidget *modal) { qobject_cast<TfrmMotivoExcCadLote *>(modal)->btnFechar->click(); });
    // The change action opens the justification first and puts the row in edit state only after it
    // was saved, so closing the dialog leaves the dataset browsing.
    form->actAlterar->trigger();
    EXPECT_EQ(rows.State(), db::DatasetState::Browse);

    // One visit to the dialog covers both outcomes: "curta" has 5 characters and is refused with a
    // message, then a text of 21 characters plus spaces is accepted and closes it.
    onModal([](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmMotivoExcCadLote *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), u":: Motivo de Alteração do Lote de Digitação ::"_s);
        dialog->mmJustificativa->setPlainText(u"curta"_s);
        dialog->btnSalvar->click(); // refused, the dialog stays
        dialog->mmJustificativa->setPlainText(u"  fechamento antecipado  "_s);
        dialog->btnSalvar->click();
    });
    form->actAlterar->trigger();
    ASSERT_EQ(rows.State(), db::DatasetState::Edit);
    EXPECT_EQ(
        f.boxes.texts(),
        QStringList{u"Justificativa da exclusão do título deve ter no mínimo 15 caracteres!"_s});
    // Unlike in a new batch, the state can be changed here; this is how a batch gets closed.
    EXPECT_TRUE(form->dbcbxSituacao->isEnabled());
    rows.FieldByName(u"SITUACAO"_s).SetValue(u"1"_s);
    form->actSalvar->trigger();
    ASSERT_EQ(rows.State(), db::DatasetState::Browse);

    // Reason, user and time are written to the batch row itself. The reason arrives without its
    // outer spaces, and the time is the pinned clock's.
    QSqlQuery q = f.db.exec(u"SELECT SITUACAO, MOTIVO_ALTER, USUARIO_ALTER, DT_ALTER FROM"
                            " VD_LOTE_CADPED WHERE COD_EMP = 1 AND COD_LOTE = 7"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"1"_s);
    EXPECT_EQ(q.value(1).toString(), u"fechamento antecipado"_s);
    EXPECT_EQ(q.value(2).toString(), u"ANA MARIA"_s);
    EXPECT_EQ(db::toDateTime(q.value(3)), QDateTime(hoje, QTime(9, 15)));
    // The audit row holds the record before and after the change, as "FIELD: value|" pairs, so
    // SITUACAO has to read 0 in the first and 1 in the second.
    q = f.db.exec(u"SELECT ACAO, FLASH_ANTERIOR, FLASH_ATUAL FROM TLOG_CADASTRO WHERE ROTINA ="
                  " 'UF_frmAberturaLoteDig' AND TABELA = 'VD_LOTE_CADPED'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"SALVAR"_s);
    EXPECT_TRUE(q.value(1).toString().contains(u"SITUACAO: 0|"_s))
        << q.value(1).toString().toStdString();
    EXPECT_TRUE(q.value(2).toString().contains(u"SITUACAO: 1|"_s));
    // SIT is the text shown in the list, not a column of the table, so it must not reach the
    // audit. The colon keeps SITUACAO from matching.
    EXPECT_FALSE(q.value(1).toString().contains(u"SIT:"_s));
    EXPECT_TRUE(form->rdbAmbos->isChecked());
}

TEST(TfrmAberturaLoteDig, BatchHoldingAnOrderIsRefusedBeforeAnyDialog)
{
    Fixture f;
    auto *form = f.abreLotes();
    ASSERT_TRUE(selecionaLote(form, 9));
    bool dialogo = false;
    // A probe rather than a helper: if a dialog did open, its loop would fire this timer, which
    // notes the dialog and closes it so the test cannot hang.
    QTimer::singleShot(0, [&dialogo] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            dialogo = true;
            modal->close();
        }
    });
    form->actExcluir->trigger();
    // With no dialog the timer is still waiting. It must fire here, while the local flag it refers
    // to still exists.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialogo);
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().text,
              u"Exclusão não permitida! Lote já contém pedidos cadastrados."_s);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_LOTE_CADPED WHERE COD_LOTE = 9"_s), 1);
}

TEST(TfrmAberturaLoteDig, NoToTheDeletionQuestionWritesNothing)
{
    Fixture f;
    auto *form = f.abreLotes();
    ASSERT_TRUE(selecionaLote(form, 7));
    justifica(u"lote aberto por engano"_s);
    // The justification comes before the question, so the reason is already typed when No is
    // answered; the checks below show that it is then dropped, with no log row, no deletion and no
    // audit.
    f.boxes.answerNo();
    form->actExcluir->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Deseja realmente excluir este registro?"_s});
    EXPECT_EQ(form->statusText(), u"Cancelado"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_LOTE_CADPED_INU"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_LOTE_CADPED WHERE COD_LOTE = 7"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 0);
}

TEST(TfrmAberturaLoteDig, YesDeletesWithLogAndAudit)
{
    Fixture f;
    auto *form = f.abreLotes();
    ASSERT_TRUE(selecionaLote(form, 7));
    onModal([](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmMotivoExcCadLote *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), u":: Motivo de Exclusão do Lote de Digitação ::"_s);
        dialog->mmJustificativa->setPlainText(u" lote aberto por engano "_s);
        dialog->btnSalvar->click();
    });
    // Queued before the trigger, because the question appears inside that same call once the
    // dialog has closed.
    f.boxes.answerYes();
    form->actExcluir->trigger();
    EXPECT_EQ(form->statusText(), u"Excluido"_s);
    // After a deletion the window returns to the search page, and the list is down to 8 and 9.
    EXPECT_EQ(form->pgcPrincipal->currentWidget(), form->tbsPesquisa);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_LOTE_CADPED WHERE COD_LOTE = 7"_s), 0);
    EXPECT_EQ(form->registros().RecordCount(), 2);
    // The deleted batch survives only as a log row with user and reason, again trimmed of outer
    // spaces.
    QSqlQuery q = f.db.exec(u"SELECT USUARIO, MOTIVO FROM VD_LOTE_CADPED_INU WHERE COD_LOTE = 7"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"ANA MARIA"_s);
    EXPECT_EQ(q.value(1).toString(), u"lote aberto por engano"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR'"_s), 1);
}

TEST(TfrmAberturaLoteDig, FailedLogShowsItsMessageAndKeepsTheBatch)
{
    Fixture f;
    auto *form = f.abreLotes();
    ASSERT_TRUE(selecionaLote(form, 7));
    // Without its table the log insert fails, which is the way to show that the batch is not
    // deleted unless the log was written.
    f.db.exec(u"DROP TABLE VD_LOTE_CADPED_INU"_s);
    justifica(u"lote aberto por engano"_s);
    f.boxes.answerYes();
    form->actExcluir->trigger();
    // The first box is the deletion question, the second the error. Only the start of the error is
    // compared, since further text follows the line break.
    ASSERT_EQ(f.boxes.count(), 2);
    EXPECT_TRUE(f.boxes.last().text.startsWith(
        u"Falha na inserção do lote de pedidos 7 do log lotes de pedidos excluídos!\n"_s));
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_LOTE_CADPED WHERE COD_LOTE = 7"_s), 1);
}

TEST(TfrmAberturaLoteDig, VehicleSearchPicksTheBatchsVehicle)
{
    Fixture f;
    auto *form = f.abreLotes();
    form->actNovo->trigger();
    onModal([](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmPesquisarVeiculo *>(modal);
        ASSERT_NE(dialog, nullptr);
        // Both vehicles of company 1 are listed before anything is typed; company 2's is not.
        EXPECT_EQ(dialog->dbgVeiculos->rowCount(), 2);
        // Real key presses are needed here: the field turns them into capitals and the list
        // narrows without a call to Pesquisar. The match is on the plate XYZ9876.
        QTest::keyClicks(dialog->edtPesquisa, u"xyz"_s);
        EXPECT_EQ(dialog->edtPesquisa->text(), u"XYZ"_s);
        ASSERT_EQ(dialog->dbgVeiculos->rowCount(), 1);
        EXPECT_EQ(dialog->dbgVeiculos->item(0, 1)->text(), u"FORD CARGO"_s);
        dialog->rdbModelo->setChecked(true);
        // With similarity off the model must match in full: "VW" does not find "VW 9150", while
        // "FORD CARGO" finds its row.
        dialog->ckbPorSemelhanca->setChecked(false);
        dialog->edtPesquisa->setText(u"VW"_s);
        dialog->Pesquisar();
        EXPECT_EQ(dialog->dbgVeiculos->rowCount(), 0);
        dialog->edtPesquisa->setText(u"FORD CARGO"_s);
        dialog->Pesquisar();
        ASSERT_EQ(dialog->dbgVeiculos->rowCount(), 1);
        Fixture::picture(dialog, u"frm_pesquisar_veiculo"_s);
        dialog->resize(520, 380);
        // Return on the grid takes the current row and ends the dialog, which lets the click below
        // return.
        QTest::keyClick(dialog->dbgVeiculos, Qt::Key_Return);
    });
    form->btnPesquisarVeiculo->click();
    // The choice goes into the batch record as code 2, and the vehicle box follows with the
    // model's name.
    EXPECT_EQ(form->registros().FieldByName(u"COD_VEI"_s).AsInteger(), 2);
    EXPECT_EQ(form->dblcbVeiculo->currentText(), u"FORD CARGO"_s);
    Fixture::picture(form, u"frm_abertura_lote_dig_detalhe"_s);
}

TEST(TfrmMotivoExcCadLote, Picture)
{
    Fixture f;
    // Lives on the stack and is declared after the fixture, so it is destroyed before the database
    // and is not handed to w.
    TfrmMotivoExcCadLote dialog(u"EXC"_s);
    dialog.mmJustificativa->setPlainText(u"Lote aberto em duplicidade pelo vendedor"_s);
    Fixture::picture(&dialog, u"frm_motivo_exc_cad_lote"_s);
}

TEST(TfrmPesqCadLotPed, ListsOpenBatchesOfTheChosenItinerary)
{
    Fixture f;
    {
        // Opened without a name, the dialog hides the closed-batches box and so offers open
        // batches only; the second dialog below passes a name and shows it.
        sales::TfrmPesqCadLotPed dialog(f.db);
        EXPECT_FALSE(dialog.ckbLotesFechados->isVisibleTo(&dialog));
        dialog.btnPesquisar->click();
        EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o Itinerário"_s});
        // Entry 0 stands for all itineraries, and the others are the code padded to three digits,
        // a dash and the description: 1 and CENTRO give "001-CENTRO".
        dialog.cboxDesc->setCurrentIndex(0);
        EXPECT_EQ(dialog.cboxDesc->currentText(), u"000-TODOS"_s);
        EXPECT_EQ(dialog.cboxDesc->itemText(1), u"001-CENTRO"_s);
        dialog.btnPesquisar->click();
        ASSERT_EQ(dialog.dbgLotes->rowCount(), 2); // 7 and 9; 8 is closed
        EXPECT_EQ(dialog.dbgLotes->item(0, 0)->text(), u"7"_s);
        EXPECT_EQ(dialog.dbgLotes->item(0, 4)->text(), u"ABERTO"_s);
        // Of the two open batches only 7 is dated today; 9 is from the day before.
        dialog.ckbSomenteHoje->setChecked(true);
        dialog.btnPesquisar->click();
        ASSERT_EQ(dialog.dbgLotes->rowCount(), 1);
        Fixture::picture(&dialog, u"frm_pesq_cad_lot_ped"_s);
        dialog.dbgLotes->setCurrentCell(0, 1);
        // The handler is called directly and takes the grid's current row, so a cell has to be
        // made current first.
        dialog.dbgLotesDblClick();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.CodLote(), 7);
    }
    sales::TfrmPesqCadLotPed dialog(f.db, nullptr, u"frmPesqCadLotPed"_s);
    EXPECT_TRUE(dialog.ckbLotesFechados->isVisibleTo(&dialog));
    // NORTE has a single batch, 8, and it is closed, so it appears only because the box is ticked.
    dialog.cboxDesc->setCurrentIndex(dialog.cboxDesc->findText(u"002-NORTE"_s));
    dialog.ckbLotesFechados->setChecked(true);
    dialog.btnPesquisar->click();
    ASSERT_EQ(dialog.dbgLotes->rowCount(), 1);
    EXPECT_EQ(dialog.dbgLotes->item(0, 4)->text(), u"FECHADO"_s);
    // Closed without a choice after a search: the current row's batch is still handed over.
    dialog.btnFechar->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.CodLote(), 8);
    // This is what tells a real choice from a plain close: CodLote still gives 8, but the chosen
    // batch is empty.
    EXPECT_TRUE(dialog.LoteEscolhido().isEmpty());
}

namespace {

// Batch 7's orders: 100 seq 1, 101 seq 2, 102 seq 3 and the cancelled 103 seq 2.
struct Sequencia : Fixture {
    // Runs after the base constructor, so batch 7 and company 1 already exist. Order 103 shares
    // sequence 2 with 101 on purpose, to show whether a move touches cancelled orders.
    Sequencia()
    {
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES"
                " (1, 1, 'MERCADO AZUL'), (1, 2, 'PADARIA SOL')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, SITUACAO, COD_LOTE,"
                " SEQ_ENTREGA, VR_PEDIDO, DATA) VALUES"
                " (1, 100, 1, 'F', 7, 1, 1234.5, ?), (1, 101, 2, 'A', 7, 2, 88, ?),"
                " (1, 102, 1, 'F', 7, 3, 10, ?), (1, 103, 2, 'C', 7, 2, 5, ?)"_s,
                {hoje, hoje, hoje, hoje});
    }

    // Same ownership as abreLotes: w deletes the window. The batch is loaded after the window is
    // shown, and a test may load another one later.
    TfrmAjuSeq *abre()
    {
        auto *form = new TfrmAjuSeq(db, nullptr);
        w = form;
        form->resize(1280, 720);
        form->show();
        form->AbreLote(7);
        return form;
    }

    // The order numbers from top to bottom as the grid shows them, read from column 1.
    QList<int> pedidos(TfrmAjuSeq *form) const
    {
        QList<int> out;
        for (int r = 0; r < form->dbgPedidos->rowCount(); ++r)
            out << form->dbgPedidos->item(r, 1)->text().toInt();
        return out;
    }

    // Reads the table, not the grid, so a test can tell a saved move from one that is only
    // displayed.
    int seq(int pedido)
    {
        return count(u"SELECT SEQ_ENTREGA FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                     {pedido});
    }
};

} // namespace

TEST(TfrmAjuSeq, MovesAnOrderUpAndDown)
{
    Sequencia f;
    auto *form = f.abre();
    EXPECT_EQ(form->edtItinerario->text(), u"CENTRO"_s);
    EXPECT_EQ(form->edtVeiculo->text(), u"VW 9150"_s);
    // The cancelled order 103 is in the batch but not in the list.
    EXPECT_EQ(f.pedidos(form), (QList<int>{100, 101, 102}));
    EXPECT_EQ(form->dbgPedidos->item(0, 3)->text(), u"MERCADO AZUL"_s);
    EXPECT_EQ(form->dbgPedidos->item(0, 4)->text(), u"1.234,50"_s);
    EXPECT_EQ(form->dbgPedidos->item(0, 5)->text(), u"FINALIZADO"_s);
    EXPECT_EQ(form->dbgPedidos->item(1, 5)->text(), u"ABERTO"_s);

    // Row 1 is order 101. Moving it up swaps its sequence with its neighbour's: 101 goes from 2 to
    // 1 and 100 from 1 to 2, both saved at once.
    form->dbgPedidos->selectRow(1);
    form->btnAcima->click();
    EXPECT_EQ(f.seq(101), 1);
    EXPECT_EQ(f.seq(100), 2);
    EXPECT_EQ(f.pedidos(form), (QList<int>{101, 100, 102}));
    EXPECT_EQ(form->dbgPedidos->currentRow(), 0);

    // No new selection is made: the current row followed order 101 to the top, so the second
    // button moves the same order back.
    form->btnAbaixo->click();
    EXPECT_EQ(f.seq(101), 2);
    EXPECT_EQ(f.seq(100), 1);
    EXPECT_EQ(form->dbgPedidos->currentRow(), 1);
    EXPECT_EQ(f.seq(103), 2); // the cancelled order keeps its place
    Fixture::picture(form, u"frm_aju_seq"_s);
}

TEST(TfrmAjuSeq, EndsChangeNothing)
{
    Sequencia f;
    auto *form = f.abre();
    struct Caso {
        int linha;
        QPushButton *botao;
    };
    // The first row has nothing above it and the last nothing below, so the click must leave
    // order, selection and saved sequences alone.
    for (const Caso &c : {Caso{0, form->btnAcima}, Caso{2, form->btnAbaixo}}) {
        form->dbgPedidos->selectRow(c.linha);
        c.botao->click();
        EXPECT_EQ(f.pedidos(form), (QList<int>{100, 101, 102}));
        EXPECT_EQ(form->dbgPedidos->currentRow(), c.linha);
    }
    EXPECT_EQ(f.seq(100), 1);
    EXPECT_EQ(f.seq(102), 3);
}

TEST(TfrmAjuSeq, ClosedOrMissingBatchListsNothing)
{
    Sequencia f;
    auto *form = f.abre();
    // Batch 8 is closed and 55 does not exist. Batch 7 was loaded before, so empty fields show
    // that the old contents were cleared and not just left unfilled.
    for (int lote : {8, 55}) {
        form->AbreLote(lote);
        EXPECT_EQ(form->dbgPedidos->rowCount(), 0);
        EXPECT_TRUE(form->edtItinerario->text().isEmpty());
    }
}
