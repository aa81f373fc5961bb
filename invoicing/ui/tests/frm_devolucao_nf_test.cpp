/*
 * Walks the return wizard from its greeting through the search and the return page to the written
 * invoice, checking what it shows, refuses or stores. Janela sets the user and the clock before it
 * opens the wizard, and its helpers choose the kind, search one day and tick a row, in that order,
 * because a row exists only after the search. Invoices are seeded before the search, and answers
 * to questions are queued before the call that asks them. Tests that need a fiscal treatment or a
 * carrier also call preparaDevolucao().
 */
#include "invoicing/ui/frm_devolucao_nf.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/ui/expandable_rows.h"
#include "framework/ui/window_opener.h"
#include "invoicing/tests/support/return_fixture.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::ItemTeste;
using tarvo::invoicing::testing::ReturnDatabase;
using tarvo::MessageButton;
using tarvo::testing::ScriptedMessages;

namespace {

// Used both for the logged user and for the menu right granted in a later test; the two must agree
// for the right to count. It also matches the user row that preparaDevolucao() writes.
constexpr int kUsuario = 5;

// The wizard is declared last, so it is destroyed before the database and the message script it
// works with.
struct Janela {
    ReturnDatabase f;
    ScriptedMessages boxes;
    std::unique_ptr<TfrmDevolucaoNF> w;

    explicit Janela(QTime hora = QTime(9, 0))
    {
        db::TRyApplicationContextUserData u;
        u.companyCode = 1;
        u.userCode = kUsuario;
        u.name = u"MARIA"_s;
        u.nickname = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(u);
        // Set before the wizard exists, as its greeting depends on the hour.
        f.db().setFixedClock(QDateTime(ReturnDatabase::kDia, hora));
        w = std::make_unique<TfrmDevolucaoNF>(f.db(), 1);
        // The unique_ptr owns the wizard, so closing it must not delete it as well.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
    }
    // The user is shared by the whole process; clearing it keeps one test's user out of the next.
    ~Janela() { db::TRyApplicationContext::SetUserData({}); }

    // From the start page to the search page with the kind chosen.
    void paraBusca(int tipo, int cupom = 0, bool parcial = false)
    {
        // click() emits the clicked signal as a clerk's press does, which setChecked() would not.
        w->tipoNota->button(tipo)->click();
        w->tipoCupom->button(cupom)->setChecked(true);
        w->tipoDevolucao->button(parcial ? 1 : 0)->setChecked(true);
        // A failed ASSERT leaves this helper only, and the calling test carries on.
        ASSERT_TRUE(w->goNext());
        ASSERT_EQ(w->currentId(), w->jvWizBuscaNF);
    }
    void buscaNoDia()
    {
        // First and last date are equal, so the search covers kDia alone, the day the clock is
        // fixed on.
        w->wwdtpDataEmissaoIni->setDate(ReturnDatabase::kDia);
        w->wwdtpDataEmissaoFim->setDate(ReturnDatabase::kDia);
        w->btnBuscar->click();
    }
    void marca(int row)
    {
        // Column 1 holds the tick. The row must already be listed, since item() returns null for a
        // missing one.
        auto *m = qobject_cast<QStandardItemModel *>(w->gradeResultado()->model());
        m->item(row, 1)->setCheckState(Qt::Checked);
    }
};

TEST(TfrmDevolucaoNF, GreetsByTheServersTimeOfDay)
{
    {
        // The inner scope ends the first wizard and clears the shared user before the second one
        // sets it again.
        Janela j(QTime(9, 0));
        EXPECT_EQ(j.w->windowTitle(), u":: Assistente de Notas Fiscais de Devolução ::"_s);
        EXPECT_EQ(j.w->stepSubtitle(j.w->jvWizInicio),
                  u"Bom dia MARIA, seja bem vindo(a) ao Assistente de Notas Fiscais de Devolução!"_s);
        EXPECT_TRUE(j.w->tipoNota->button(2)->isEnabled()) << "the company has active registers";
        EXPECT_FALSE(j.w->wrdgrpTipoCupom->isVisible());
    }
    // Noon exactly already counts as afternoon.
    Janela j(QTime(12, 0));
    EXPECT_TRUE(j.w->stepSubtitle(j.w->jvWizInicio).startsWith(u"Boa tarde MARIA"_s));
}

TEST(TfrmDevolucaoNF, AProductCodeAloneAsksForTheDates)
{
    Janela j;
    j.paraBusca(0);
    EXPECT_EQ(j.w->stepSubtitle(j.w->jvWizBuscaNF),
              u"Escolha a(s) Nota(s) referência para Devolução TOTAL"_s);
    // The minimum date stands for no date chosen, so the product code is the only filter left.
    j.w->wwdtpDataEmissaoIni->setDate(j.w->wwdtpDataEmissaoIni->minimumDate());
    j.w->wwdtpDataEmissaoFim->setDate(j.w->wwdtpDataEmissaoFim->minimumDate());
    j.w->edtCodProd->setText(u"100"_s);
    j.w->btnBuscar->click();
    EXPECT_EQ(j.boxes.texts(), (QStringList{u"Filtro de data é obrigatório!"_s}));
    // The dates are reset to the machine's own day, not to the fixed clock of the database.
    EXPECT_EQ(j.w->wwdtpDataEmissaoIni->date(), QDate::currentDate());
    EXPECT_EQ(j.w->wwdtpDataEmissaoFim->date(), QDate::currentDate());
    EXPECT_TRUE(ui::Wizard::showsErrorIndicator(j.w->grpEmissao));
    EXPECT_FALSE(ui::Wizard::showsErrorIndicator(j.w->grpNotaFiscal));
}

TEST(TfrmDevolucaoNF, SearchTickAndNextShowTheReturnPage)
{
    Janela j;
    // Customers 10 and 11 differ, which is what makes ticking both invoices an error further down.
    j.f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{.qtd = 2, .vrTotal = 100}});
    j.f.notaEmitida(2, 502, u"1"_s, 11, {ItemTeste{}});
    j.paraBusca(0);
    j.buscaNoDia();
    ASSERT_EQ(j.w->gradeResultado()->model()->rowCount(), 2);
    EXPECT_TRUE(j.boxes.texts().isEmpty());

    // The row is expanded before its detail is read; the preview is then a table with the
    // product's description in column 1.
    j.w->previa(TipoNotaDevolucao::Emitida)->expand(0);
    ASSERT_TRUE(j.w->previa(TipoNotaDevolucao::Emitida)->isExpanded(0));
    auto *previa = qobject_cast<QTableView *>(j.w->previa(TipoNotaDevolucao::Emitida)->detail(0));
    ASSERT_NE(previa, nullptr);
    EXPECT_EQ(previa->model()->data(previa->model()->index(0, 1)).toString(), u"ARROZ"_s);

    j.marca(0);
    j.marca(1);
    EXPECT_FALSE(j.w->goNext());
    EXPECT_EQ(j.boxes.texts().value(0), u"É impossível selecionar notas de diferentes Clientes!"_s);
    EXPECT_EQ(j.w->currentId(), j.w->jvWizBuscaNF);

    auto *m = qobject_cast<QStandardItemModel *>(j.w->gradeResultado()->model());
    // Unticking 502 leaves one customer. The refused step kept the results and the other tick, so
    // no new search is needed.
    m->item(1, 1)->setCheckState(Qt::Unchecked);
    ASSERT_TRUE(j.w->goNext());
    EXPECT_EQ(j.w->currentId(), j.w->jvWizDevolucao);
    // 100,00 is the line's total for both units, not a unit price times 2. The gross weight is 2
    // units of 1,5, hence 3,000.
    EXPECT_EQ(j.w->edtVrNF->text(), u"100,00"_s);
    EXPECT_EQ(j.w->edtPesoBruto->text(), u"3,000"_s);
    EXPECT_EQ(j.w->edtCodCli->text(), u"10"_s);
    // The text begins with a space, and the comparison includes it.
    EXPECT_EQ(j.w->edtOBS->text(), u" Devolução referente a(s) NF(s): 501"_s);
    EXPECT_EQ(j.w->wwdbgrdItens->model()->rowCount(), 1);
    QStringList titulosNF;
    for (int c = 0; c < j.w->wwdbgrdNF->model()->columnCount(); ++c)
        titulosNF << j.w->wwdbgrdNF->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulosNF, (QStringList{u"Razão Social"_s, u"Nome Fantasia"_s, u"Nota"_s, u"Série"_s,
                                      u"Emissão"_s, u"Chave de Acesso"_s, u"Protocolo SEFAZ"_s,
                                      u"Data Protocolo SEFAZ"_s}));
    EXPECT_EQ(j.w->wwdbgrdNF->model()->data(j.w->wwdbgrdNF->model()->index(0, 2)).toString(),
              u"501"_s);
    tarvo::testing::expectFitsClerkScreens(j.w.get(), u"frm_devolucao_nf_devolucao"_s);

    // Drops earlier boxes so that the refusal for want of a treatment is judged alone.
    j.boxes.clear();
    EXPECT_FALSE(j.w->goNext()) << "no treatment chosen yet";
    EXPECT_EQ(j.boxes.texts(),
              (QStringList{u"Insira um tratamento fiscal para realizar a devolução da NF!"_s}));

    ASSERT_TRUE(j.w->goBack());
    EXPECT_EQ(j.w->currentId(), j.w->jvWizBuscaNF);
    // Returning to the search needs a new search and a new tick before going on.
    EXPECT_EQ(j.w->gradeResultado()->model()->rowCount(), 0) << "Back loses the results";
}

// On a database never analysed the return page reads the chosen invoice's remarks by its key
// through the invoice's own index, not through one of the branch's
// (framework/testing/statement_plans.h).
TEST(TfrmDevolucaoNF, TheReturnPageReadsTheInvoiceByItsKeyNeverAnalysed)
{
    Janela j;
    j.f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{.qtd = 2, .vrTotal = 100}});
    // Never ticked: it puts a second invoice of the same branch in the table, beside the one that
    // must be reached by its key.
    j.f.notaEmitida(2, 502, u"1"_s, 11, {ItemTeste{}});
    j.paraBusca(0);
    j.buscaNoDia();
    j.marca(0);
    // Attached around goNext() alone, so the search's own statements stay out of the recording.
    db::StatementRecorder gravador;
    j.f.db().setStatementRecorder(&gravador);
    // Kept in a variable instead of asserted at once: a failing ASSERT would return with the
    // database still pointing at the local recorder.
    const bool avancou = j.w->goNext();
    j.f.db().setStatementRecorder(nullptr);
    ASSERT_TRUE(avancou) << j.boxes.texts().join(u'|').toStdString();
    // Picked by the start of their text, so a change in how the page words this query shows up as
    // a count of 0. One invoice was ticked, hence one statement.
    std::vector<db::RecordedStatement> daPagina;
    for (const db::RecordedStatement &s : gravador.statements())
        if (s.sql.startsWith(u"SELECT OBS_CORPONF FROM NF_LANC"_s))
            daPagina.push_back(s);
    ASSERT_EQ(daPagina.size(), 1u);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(j.f.db(), daPagina, {u"NF_LANC"_s}));
}

TEST(TfrmDevolucaoNF, APartialReturnShowsZerosWithTheDiscountInThousandths)
{
    Janela j;
    j.f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{}});
    j.paraBusca(0, 0, /*parcial=*/true);
    j.buscaNoDia();
    j.marca(0);
    ASSERT_TRUE(j.w->goNext());
    // With no item ticked yet, nothing is being returned and the totals stay at zero, although the
    // invoice itself has a value.
    EXPECT_EQ(j.w->edtVrNF->text(), u"0,00"_s);
    EXPECT_EQ(j.w->edtVrDesconto->text(), u"0,000"_s);
    EXPECT_EQ(j.w->edtPesoBruto->text(), u"0,000"_s);
    auto *itens = qobject_cast<QStandardItemModel *>(j.w->wwdbgrdItens->model());
    ASSERT_EQ(itens->rowCount(), 1);
    // The draft follows the tick through the model at once, with no need to leave the page.
    EXPECT_FALSE(j.w->rascunho().itens[0].parcial);
    itens->item(0, 0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(j.w->rascunho().itens[0].parcial);
}

TEST(TfrmDevolucaoNF, SearchPageFitsAClerksScreen)
{
    Janela j;
    j.f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{}});
    j.paraBusca(0);
    // Searched first so that the page is measured with a row in its grid.
    j.buscaNoDia();
    tarvo::testing::expectFitsClerkScreens(j.w.get(), u"frm_devolucao_nf_busca"_s);
}

// Opened in the MDI area at the size of its first page, the wizard grows to each page it goes
// to: the search page of a return to a supplier shows its buttons whole. "Fechar" answered
// yes leaves no empty frame.
TEST(TfrmDevolucaoNF, InTheMdiAreaEachPageShowsItsButtonsAndFecharClosesTheFrame)
{
    Janela j;
    j.f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{}});
    QMdiArea area;
    area.resize(tarvo::testing::areaJanelas(tarvo::testing::kTela1280));
    area.show();
    // The sub-window takes the wizard over, so the unique_ptr must let go or both would delete it.
    // The database, the boxes and the user stay with j.
    TfrmDevolucaoNF *w = j.w.release();
    // As the opener opens it: a new sub-window at the window's own size, then fitted.
    w->resize(w->sizeHint());
    QMdiSubWindow *sub = area.addSubWindow(w);
    w->show();
    sub->show();
    ui::showsItsControls(w);
    QCoreApplication::processEvents();
    j.w.reset();
    // Maps the button's rectangle into the frame and requires all of it inside; isVisible() alone
    // would accept a button cut off at the edge.
    const auto inteiro = [&](QWidget *b) {
        return sub->rect().contains(QRect(b->mapTo(sub, QPoint(0, 0)), b->size()));
    };
    ASSERT_TRUE(inteiro(w->nextButton()));
    w->tipoNota->button(1)->click();
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->currentId(), w->jvWizBuscaNF);
    w->wwdtpDataEmissaoIni->setDate(ReturnDatabase::kDia);
    w->wwdtpDataEmissaoFim->setDate(ReturnDatabase::kDia);
    w->btnBuscar->click();
    // Lets the resizing and layout caused by the new page settle before positions are taken.
    QCoreApplication::processEvents();
    for (QPushButton *b : {w->nextButton(), w->cancelButton(), w->btnBuscar})
        EXPECT_TRUE(b->isVisible() && inteiro(b)) << b->objectName().toStdString() << " "
                                                  << b->text().toStdString();
    EXPECT_TRUE(tarvo::testing::problemasLayout(w).isEmpty())
        << tarvo::testing::problemasLayout(w).join(u" | "_s).toStdString();
    tarvo::testing::salvaFoto(sub->grab().toImage(), u"frm_devolucao_nf_busca_mdi"_s);

    // The frame may be deleted by the close, and a plain pointer would then dangle. From there on,
    // w is not touched either.
    QPointer<QMdiSubWindow> frame = sub;
    j.boxes.answer(MessageButton::Yes);
    EXPECT_TRUE(w->cancel());
    // Objects given to deleteLater() wait for an event loop; this carries out the pending
    // deletions at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull() || !frame->isVisible());
    EXPECT_TRUE(area.subWindowList().isEmpty() || frame.isNull() || !frame->isVisible());
}

TEST(TfrmDevolucaoNF, APartnerOfAnotherCompanyIsNotFound)
{
    Janela j;
    j.paraBusca(0);
    // An earlier name is put in place to show that a failed lookup keeps both the name and the
    // code typed.
    j.w->edtNomeFantasia->setText(u"ANTERIOR"_s);
    j.w->edtCodCliNF->setText(u"20"_s);
    // setText() does not emit editingFinished, so the signal is sent by hand to start the lookup.
    Q_EMIT j.w->edtCodCliNF->editingFinished();
    EXPECT_EQ(j.boxes.texts(), (QStringList{u"Cliente não encontrado."_s}));
    EXPECT_EQ(j.w->edtCodCliNF->text(), u"20"_s);
    EXPECT_EQ(j.w->edtNomeFantasia->text(), u"ANTERIOR"_s);
}

TEST(TfrmDevolucaoNF, ConsumerCouponsWithoutTheRightAndALookupClosedStayOnTheSearch)
{
    Janela j;
    // 999999 is the customer code on the coupon; finding it unchanged in the draft afterwards
    // shows that no customer was copied over it.
    j.f.cupom(1, 2, u"61"_s, 999999, {ItemTeste{}});
    j.paraBusca(2, 1);
    j.buscaNoDia();
    j.marca(0);
    // The lookup opens after the explanation; the clerk closes it without choosing.
    QTimer::singleShot(0, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
    });
    EXPECT_FALSE(j.w->goNext());
    EXPECT_EQ(j.w->currentId(), j.w->jvWizBuscaNF);
    ASSERT_FALSE(j.boxes.texts().isEmpty());
    EXPECT_TRUE(j.boxes.texts().first().startsWith(
        u"Cadastro de cliente necessário para emissão da NF! "_s));
    EXPECT_EQ(j.w->rascunho().documentos[0].inteiro(u"COD_CLI_CUPOM"_s), 999999)
        << "nothing copied";
    // The coupon is already in the draft, but its items are not loaded while the customer is
    // unresolved.
    EXPECT_TRUE(j.w->rascunho().itens.isEmpty());
    EXPECT_TRUE(j.w->edtCodCli->text().isEmpty());
}

} // namespace

namespace {

TEST(TfrmDevolucaoNF, FecharAsksOutsideTheEndPageWithNoAsDefault)
{
    Janela j;
    j.boxes.answer(MessageButton::No);
    EXPECT_FALSE(j.w->cancel());
    EXPECT_EQ(j.boxes.texts(),
              (QStringList{u"MARIA, deseja encerrar o Assistente de Notas de Devolução?"_s}));
    EXPECT_TRUE(j.w->isVisible());
    j.boxes.clear();
    // Jumps to the end page without writing a return, as the page alone decides whether cancelling
    // asks.
    ASSERT_TRUE(j.w->goTo(j.w->jvWizFim, false));
    // No answer is queued here, and the empty list below shows that no question was put.
    EXPECT_TRUE(j.w->cancel());
    EXPECT_TRUE(j.boxes.texts().isEmpty()) << "the end page closes at once";
}

} // namespace

namespace {

TEST(TfrmDevolucaoNF, AnUnlinkedCfopKeepsTheSearchPage)
{
    Janela j;
    // No treatment or CFOP row is seeded in this test, so 5949 has nothing to be returned under.
    j.f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{.cfop = "5949"}});
    j.paraBusca(0);
    j.buscaNoDia();
    j.marca(0);
    EXPECT_FALSE(j.w->goNext());
    EXPECT_EQ(j.w->currentId(), j.w->jvWizBuscaNF);
    ASSERT_EQ(j.boxes.texts().size(), 1);
    // Only the beginning is compared; the message goes on after the carriage return.
    EXPECT_TRUE(j.boxes.texts().first().startsWith(
        u"O CFOP 5949 não está vinculado a nenhum CFOP para Devolução.\r"_s));
}

TEST(TfrmDevolucaoNF, ConsumerCouponsWithTheRightAskToRegisterAndNoStays)
{
    Janela j;
    // Inserted only where absent, so the menu entry may already be in the database without causing
    // a duplicate.
    j.f.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, PRODUTO, ROTINA_VISIVEL)"
             " SELECT 'PRINCIPAL', 1, 6, 'Clientes', 1, 'S' WHERE NOT EXISTS (SELECT 1 FROM TMENU"
             " WHERE SISTEMA = 'PRINCIPAL' AND MENU = 1 AND ITEM = 6)"_s);
    // Gives the logged user the customers' menu entry. That right is what turns the lookup of the
    // earlier coupon test into a question about registering.
    j.f.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES"
             " (1, ?, 'PRINCIPAL', 1, 6)"_s,
             {kUsuario});
    j.f.cupom(1, 2, u"61"_s, 999999, {ItemTeste{}});
    j.paraBusca(2, 1);
    j.buscaNoDia();
    j.marca(0);
    j.boxes.answer(MessageButton::No);
    EXPECT_FALSE(j.w->goNext());
    // Comparing the whole list shows that a No ends it: one question and no other message after
    // it.
    EXPECT_EQ(j.boxes.texts(), (QStringList{u"Cadastro de cliente necessário para emissão da NF! \r"
                                            "Deseja realizar o cadastro do cliente? "_s}));
    EXPECT_EQ(j.w->currentId(), j.w->jvWizBuscaNF);
}

} // namespace

namespace {

// The return's setting: branch 1 numbered from 1523, the treatment "DEVOLUCAO" of CFOP 1202
// which generates financial entries, a carrier.
void preparaDevolucao(ReturnDatabase &f)
{
    // 1523 is the last number used, so the first return written becomes 1524.
    f.exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, NF, SERIE, ESPECIE) VALUES"
           " (1, 1, 1523, '1', 'NFE')"_s);
    f.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO)"
           " VALUES (1, 7, '1202', 'DEVOLUCAO', 'S')"_s);
    // CONTAS 'S' makes the wizard tick the financial entries when the treatment is chosen. The
    // treatment reaches this row through COD_FISCAL 1202.
    f.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, MOV_ESTOQUE, CONTAS)"
           " VALUES (1, 10, '1202', 'DEVOLUCAO DE VENDA', 'E', 'N', 'S')"_s);
    f.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
           " (1, 5, 'MARIA', 'MARIA')"_s);
    f.exec(u"INSERT INTO NF_TRANSP (COD_EMP, COD_TRANSP, RAZAO_SOCIAL, PLACA, UF, CNPJ) VALUES"
           " (1, 3, 'TRANSPORTES LTDA', 'ABC1234', 'SP', '55666777000181')"_s);
}

TEST(TfrmDevolucaoNF, APartialReturnRescalesAndWritesTheReturn)
{
    Janela j;
    preparaDevolucao(j.f);
    // Ten units for 100 make 10 a unit, which keeps the rescaled values easy to follow.
    j.f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{.qtd = 10, .vrTotal = 100}});
    j.paraBusca(0, 0, /*parcial=*/true);
    j.buscaNoDia();
    j.marca(0);
    ASSERT_TRUE(j.w->goNext());
    auto *itens = qobject_cast<QStandardItemModel *>(j.w->wwdbgrdItens->model());
    // Ticked before the quantity is changed, since the tick is what brings the item into a partial
    // return.
    itens->item(0, 0)->setCheckState(Qt::Checked);
    // The quantity's editor takes digits and the comma only.
    std::unique_ptr<QWidget> editor(j.w->wwdbgrdItens->itemDelegateForColumn(3)->createEditor(
        j.w->wwdbgrdItens->viewport(), QStyleOptionViewItem(), itens->index(0, 3)));
    auto *digitado = qobject_cast<QLineEdit *>(editor.get());
    ASSERT_NE(digitado, nullptr);
    // Of the five keys, "a" and "x" are dropped, leaving "1,5". This editor is discarded without
    // committing, so the cell keeps its quantity.
    QTest::keyClicks(digitado, u"a1x,5"_s);
    EXPECT_EQ(digitado->text(), u"1,5"_s);
    editor.reset();
    // Set on the model, past the editor's filter, to reach the check against the original: 11
    // exceeds 10, so the cell goes back to 10,000.
    itens->item(0, 3)->setText(u"11"_s);
    EXPECT_EQ(j.boxes.texts(),
              (QStringList{u"Não é possível devolver uma quantidade maior que a original!"_s}));
    EXPECT_EQ(itens->item(0, 3)->text(), u"10,000"_s);
    itens->item(0, 3)->setText(u"4"_s);
    // 4 of 10 units: 100 x 4 / 10 = 40,00, and 4 x 1,5 of gross weight = 6,000.
    EXPECT_EQ(j.w->edtVrNF->text(), u"40,00"_s);
    EXPECT_EQ(j.w->edtPesoBruto->text(), u"6,000"_s);

    // Choosing the treatment by its text also fills in the CFOP and the financial tick.
    j.w->wwDBLookupTRAT_FISC->setCurrentText(u"DEVOLUCAO"_s);
    EXPECT_EQ(j.w->edtCFO->text(), u"1202"_s);
    EXPECT_TRUE(j.w->chkGeraFinanceiro->isChecked()) << "the CFOP generates financial entries";
    EXPECT_FALSE(j.w->pnlTipoFinanceiro->isVisible());
    j.w->chkGeraFinanceiro->setChecked(false);

    j.boxes.clear();
    j.boxes.answer(MessageButton::Yes);
    ASSERT_TRUE(j.w->goNext()) << j.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(j.boxes.texts(), (QStringList{u"Confirma os dados da Devolução?"_s}));
    EXPECT_EQ(j.w->currentId(), j.w->jvWizEfetivar);
    EXPECT_EQ(j.w->efetivada().nf, 1524);
    EXPECT_EQ(j.w->lblNotaGerada->text(), u"Nota Fiscal 1524 série 1 gerada."_s);
    // Read from the database to show that the rescaled 4 was written, not the invoice's 10.
    EXPECT_DOUBLE_EQ(j.f.db()
                         .scalar(u"SELECT QTD FROM NF_LANC_ITEM WHERE COD_LANC = ?"_s,
                                 {j.w->efetivada().codLanc})
                         .toDouble(),
                     4.0);
    EXPECT_FALSE(j.w->goBack()) << "a return written is not edited again";
}

// A supplier return's first "Próximo" offers the financial choice: with the items' tab in
// front, the header's tab comes forward so that the clerk sees the panel; chosen and confirmed,
// the next "Próximo" asks for the return.
TEST(TfrmDevolucaoNF, TheFinancialChoiceOfASupplierReturnIsBroughtIntoView)
{
    Janela j;
    preparaDevolucao(j.f);
    // preparaDevolucao() covers only CFOP 1202, the customer's side. A return to a supplier needs
    // its own treatment and CFOP, again with CONTAS 'S' so that the financial choice comes up.
    j.f.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO)"
             " VALUES (1, 8, '5202', 'DEVOLUCAO DE COMPRA', 'S')"_s);
    j.f.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, MOV_ESTOQUE,"
             " CONTAS) VALUES (1, 11, '5202', 'DEVOLUCAO DE COMPRA', 'S', 'N', 'S')"_s);
    j.f.notaEntrada(1, 7001, 30, {ItemTeste{.qtd = 10, .vrTotal = 250, .cfop = "1102"}});
    j.paraBusca(1);
    j.buscaNoDia();
    j.marca(0);
    ASSERT_TRUE(j.w->goNext()) << j.boxes.texts().join(u" | "_s).toStdString();
    auto *abas = j.w->findChild<QTabWidget *>(u"pgcDevolucao"_s);
    ASSERT_NE(abas, nullptr);
    // Puts the other tab in front, so the wizard itself has to switch to the one with the panel.
    abas->setCurrentIndex(0);
    j.w->wwDBLookupTRAT_FISC->setCurrentText(u"DEVOLUCAO DE COMPRA"_s);
    ASSERT_EQ(j.w->edtCFO->text(), u"5202"_s);
    j.boxes.clear();
    // Refused without any message: the panel coming into view is the only sign of what is missing.
    EXPECT_FALSE(j.w->goNext());
    EXPECT_TRUE(j.boxes.empty()) << j.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(j.w->pnlTipoFinanceiro->isVisible());
    EXPECT_TRUE(abas->currentWidget()->isAncestorOf(j.w->pnlTipoFinanceiro));
    j.w->rdgTipoIntFinan->button(1)->click();
    j.w->cxbtnConfPedVenda->click();
    EXPECT_FALSE(j.w->pnlTipoFinanceiro->isVisible());
    // Answering No shows that the confirmation was reached while leaving the return unwritten.
    j.boxes.answer(MessageButton::No);
    EXPECT_FALSE(j.w->goNext());
    EXPECT_EQ(j.boxes.texts(), (QStringList{u"Confirma os dados da Devolução?"_s}));
}

TEST(TfrmDevolucaoNF, NoFreightClearsTheCarrier)
{
    Janela j;
    preparaDevolucao(j.f);
    j.f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{}});
    j.paraBusca(0);
    j.buscaNoDia();
    j.marca(0);
    ASSERT_TRUE(j.w->goNext());
    auto *abas = j.w->findChild<QTabWidget *>(u"pgcDevolucao"_s);
    ASSERT_NE(abas, nullptr);
    abas->setCurrentIndex(1);
    // Shown by hand so that the tab is measured at its fullest, then hidden again before the
    // freight steps.
    j.w->pnlTipoFinanceiro->show();
    tarvo::testing::expectFitsClerkScreens(j.w.get(), u"frm_devolucao_nf_cabecalho"_s);
    j.w->pnlTipoFinanceiro->hide();
    j.w->dblckCOD_TRANSP->setCurrentText(u"TRANSPORTES LTDA"_s);
    EXPECT_EQ(j.w->edtPLACA->text(), u"ABC1234"_s);
    // A mode is chosen so that its clearing can be seen, as the carrier's choice did for the
    // plate.
    j.w->wwcbbModalidadeFrete->setCurrentIndex(2);
    j.w->chkSemFrete->click();
    // -1 is the data of the lookup when no carrier is chosen.
    EXPECT_EQ(j.w->dblckCOD_TRANSP->currentData().toInt(), -1);
    EXPECT_TRUE(j.w->edtPLACA->text().isEmpty());
    EXPECT_TRUE(j.w->edtUF->text().isEmpty());
    EXPECT_TRUE(j.w->edtCNPJTransp->text().isEmpty());
    EXPECT_TRUE(j.w->wwcbbModalidadeFrete->currentText().isEmpty());
    EXPECT_FALSE(j.w->dblckCOD_TRANSP->isEnabled());
    // Unticking enables the lookup again but brings nothing back; the carrier has to be chosen
    // anew.
    j.w->chkSemFrete->click();
    EXPECT_TRUE(j.w->dblckCOD_TRANSP->isEnabled());
    EXPECT_TRUE(j.w->edtPLACA->text().isEmpty());
}

} // namespace
