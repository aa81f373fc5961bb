/*
 * Drives the purchasing windows for order reports, order reopening, suggestion parameters, ABC
 * analysis and order layouts the way a clerk would, and compares what they show, say and store.
 * The fixture fills the database with one company's rows plus a few of another, points the
 * application context at it, records message boxes and turns report previews into text. A test
 * opens its window with open(), works its controls, then checks the recorded texts, the datasets
 * and the tables. The connection and the preview hook are application-wide state, so they are set
 * before a window exists and withdrawn after it is gone.
 */
#include "framework/app/usage_log.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_designer.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/window_opener.h"
#include "purchasing/credencial_senha.h"
#include "purchasing/layout_pedido_compra.h"
#include "purchasing/relatorio_pedido_compra.h"
#include "purchasing/tests/purchasing_fixture.h"
#include "purchasing/ui/frm_analise_abc_compras.h"
#include "purchasing/ui/frm_layout_pedido_compra.h"
#include "purchasing/ui/frm_param_sugestao_compras.h"
#include "purchasing/ui/frm_reabre_ped_compra.h"
#include "purchasing/ui/frm_sug_nec_compra.h"
#include "purchasing/ui/purchasing_windows.h"
#include "purchasing/ui/rptrel_pedido_compras.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Company 1 with two branches, an approved and an open order of buyer 1 dated today, the
// user's authoriser row (password "CHAVE") and his rights on the purchasing routines.
struct Windows : tarvo::purchasing::testing::PurchasingFixture {
    // Holds the texts of the message boxes shown and the answers scripted for them. Texts pile up
    // until clear(), so a test clears between steps or compares the whole sequence.
    ScriptedMessages boxes;
    // The window under test. Being a QPointer it turns null if the window is destroyed earlier, so
    // the delete in the destructor then does nothing.
    QPointer<QWidget> w;
    // One text dump for each report sent to the preview hook, in order of arrival.
    std::vector<QString> previews;
    // Tests compare the windows' default dates with this value, and the seeded orders carry it, so
    // it must agree with the current date the windows read.
    const QDate hoje{2026, 12, 18};

    Windows()
    {
        db::TRyApplicationContext::SetConnections(&db);
        // The hook captures this fixture, so it has to be withdrawn before the fixture's members
        // go away.
        report::setPreviewHook([this](const report::Document &doc, const QString &) {
            previews.push_back(report::dumpPages(doc));
        });
        // Branch 9 belongs to company 2. A branch list that ignored the company would count 3
        // instead of the 2 the tests expect.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES "
                "(1, 1, 'MATRIZ'), (1, 2, 'LOJA CENTRO'), (2, 9, 'DA OUTRA')"_s);
        // The password column takes the output of GeraCredencialSenha, not the typed text, so a
        // test types "CHAVE" while the table holds the derived value.
        db.exec(u"INSERT INTO CC_AUTORIZADOR (COD_EMP, COD_AUTORIZ, NOME, COD_USER, "
                "ALCADA_APROV_PED, SENHA, ATIVO) VALUES (1, 1, 'ANA SOUZA', 1, 99999, ?, 'S')"_s,
                {GeraCredencialSenha(u"CHAVE"_s)});
        db.exec(u"INSERT INTO CC_COMPRADOR (COD_EMP, COD_COMPRADOR, NOME, ATIVO) "
                "VALUES (2, 7, 'COMPRADOR DA OUTRA', 'S')"_s);
        for (const auto &[menu, item] : {qMakePair(5, 6), qMakePair(8, 3)})
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Compras', ?, ?, 'S', 'S', 'S')"_s,
                    {menu, item});
        // "P" is the approved state and "A" the open one: reopening order 1 turns its "P" into
        // "A".
        pedido(1, u"P"_s);
        pedido(2, u"A"_s);
    }
    // The window goes first because it was built on the fixture's database, then the hook and the
    // connection are withdrawn. The database itself belongs to the base class and outlives this
    // body.
    ~Windows()
    {
        delete w.data();
        // No event loop runs between tests, so objects released with deleteLater() would linger
        // into the next test unless their deferred deletes are delivered here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        report::setPreviewHook({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    // Stores an order of supplier 10 and buyer 1 with a single line. The amounts agree: 2 units at
    // 12.5 make the 25 written both as line total and as order value.
    void pedido(int numero, const QString &situacao)
    {
        db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, COD_COMPRADOR, "
                "COD_CPG, SITUACAO) VALUES (1, ?, ?, 25, 10, 1, 3, ?)"_s,
                {numero, QDateTime(hoje, QTime(9, 0)), situacao});
        db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, UNID, "
                "QTD, VR_UNIT, VR_TOTAL) VALUES (1, ?, 1, '7', 'ARROZ', 'UN', 2, 12.5, 25)"_s,
                {numero});
    }

    // Runs `action` on the modal window that the next call opens.
    static void onModal(const std::function<void(QWidget *)> &action)
    {
        // A modal window blocks its caller in a nested event loop, so the action is queued
        // beforehand and the zero timer fires inside that loop. The action must close the window,
        // or the opening call does not return.
        QTimer::singleShot(0, [action] {
            QWidget *modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            action(modal);
        });
    }

    // Reads the table directly, so a check sees what was stored and not what the window still
    // displays.
    QString situacao(int numero)
    {
        return db.scalar(u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_PED = ?"_s, {numero})
            .toString();
    }

    // Builds the form without a parent and leaves its ownership to the fixture through w. A second
    // call in the same test would overwrite w and leave the first form undeleted, so a test calls
    // it once.
    template <typename Form> Form *open()
    {
        auto *form = new Form(db, nullptr);
        w = form;
        form->resize(1100, 700);
        form->show();
        // Lets the show and layout events run, so the size checks see the final geometry.
        QCoreApplication::processEvents();
        return form;
    }
};

// An empty document is the sign that a check stopped the report. The checks come one at a time,
// situation before buyer, and neither refusal may reach the preview hook.
TEST(PurchaseOrderReportWindow, ChecksBeforeAnyQueryAndTheSituationsSent)
{
    Windows f;
    auto *r = f.open<TrptrelPedidoCompras>();
    EXPECT_EQ(r->wwdtpIni->date(), f.hoje);
    EXPECT_TRUE(r->cxckhbxSituacoes->isChecked(0));
    EXPECT_EQ(r->cxckhbxSituacoes->itemText(0), u"TODOS"_s);
    EXPECT_EQ(r->cxckhbxCompradores->itemText(0), u"000-TODOS"_s);
    EXPECT_EQ(r->cxckhbxCompradores->itemCount(), 2); // the other company's buyer is not listed
    tarvo::testing::expectFitsClerkScreens(r, u"TrptrelPedidoCompras"_s);

    r->cxckhbxSituacoes->unselectAll();
    EXPECT_TRUE(r->actImprimirExecute().pages.empty());
    r->cxckhbxSituacoes->setChecked(2, true); // APROVADO only
    r->cxckhbxCompradores->unselectAll();
    EXPECT_TRUE(r->actImprimirExecute().pages.empty());
    // Both refusals are compared at once, since the texts were not cleared in between; this also
    // fixes their order.
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Selecione pelo menos uma Situação!"_s,
                                            u"Selecione pelo menos um Comprador!"_s}));
    EXPECT_TRUE(f.previews.empty());

    r->cxckhbxCompradores->setChecked(0, true);
    r->escolheFornecedor(10, u"FORNECEDOR LTDA"_s, u"FORNECEDOR"_s);
    ASSERT_FALSE(r->actImprimirExecute().pages.empty());
    ASSERT_EQ(f.previews.size(), 1u);
    const QStringList textos = tarvo::testing::dumpTexts(f.previews.back());
    EXPECT_TRUE(textos.contains(u"Fornecedor : FORNECEDOR LTDA"_s));
    EXPECT_FALSE(textos.contains(u"Situação :"_s));
    // contains() on a string list matches a whole printed text, so a date or an amount with a 2
    // inside it does not count as order 2.
    EXPECT_FALSE(textos.contains(u"2"_s)); // the open order is left out

    r->btnLimpaForn->click();
    EXPECT_EQ(r->fornecedor(), 0);
    EXPECT_TRUE(r->dbeForn->text().isEmpty());
    r->cxckhbxSituacoes->setChecked(0, true);
    ASSERT_FALSE(r->actImprimirExecute(false).pages.empty());
    // Dumps the returned document itself instead of reading the list filled by the hook.
    const QStringList todos =
        tarvo::testing::dumpTexts(report::dumpPages(r->actImprimirExecute(false)));
    EXPECT_TRUE(todos.contains(u"Fornecedor : TODOS"_s));
    EXPECT_TRUE(todos.contains(u"Situação :"_s));
}

// A search fills the approved list, the down button moves the current order to the list to reopen,
// and the reopen button works on that second list once the reason and the password are given.
TEST(PurchaseOrderReopeningWindow, SearchMoveAndReopenUnderThePassword)
{
    Windows f;
    auto *r = f.open<TfrmReabrePedCompra>();
    EXPECT_EQ(r->cbbComprador->count(), 1); // the company's buyers only
    EXPECT_EQ(r->dbedtAutorizador->text(), u"ANA SOUZA"_s);
    tarvo::testing::expectFitsClerkScreens(r, u"TfrmReabrePedCompra"_s);
    EXPECT_EQ(r->mskDtIni->text(), u"18/12/26"_s); // today, the server's
    r->btnPesquisarClick();
    ASSERT_EQ(r->aprovados().RecordCount(), 1) << f.boxes.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(r->aprovados().FieldByName(u"PEDIDO"_s).AsInteger(), 1);
    // The order is moved, not copied: the lists go from 1 and 0 rows to 0 and 1.
    r->spbBaixo->click();
    EXPECT_EQ(r->paraReabrir().RecordCount(), 1);
    EXPECT_TRUE(r->aprovados().IsEmpty());

    r->edtMotivo->setText(u"PRECO COMBINADO MUDOU"_s);
    r->edtSenha->setText(u"ERRADA"_s);
    r->btnReabrir->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Senha incorreta!"_s});
    // A refused password must leave the stored order alone. The moved order and the reason stay
    // too, since the second attempt below retypes the password and nothing else.
    EXPECT_EQ(f.situacao(1), u"P"_s);
    f.boxes.clear();
    r->edtSenha->setText(u"CHAVE"_s);
    r->btnReabrir->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Pedido(s) reaberto(s) com sucesso!"_s});
    EXPECT_EQ(f.situacao(1), u"A"_s);
    // Success empties the work list and the reason, so the next reopening starts without
    // leftovers.
    EXPECT_TRUE(r->paraReabrir().IsEmpty());
    EXPECT_TRUE(r->edtMotivo->text().isEmpty());

    // The window's own supplier: cleared, nothing else is touched.
    r->escolheFornecedor(10, u"FORNECEDOR"_s);
    r->btnCancelar->click();
    EXPECT_EQ(r->fornecedor(), 0);
    EXPECT_TRUE(r->dbeNomeFantasia->text().isEmpty());
    f.boxes.clear();
    // Order 1 is now open and order 2 was open from the start, so the same search finds no
    // approved order and says so.
    r->btnPesquisarClick();
    EXPECT_EQ(
        f.boxes.texts(),
        QStringList{u"Não há pedidos aprovados no período deste comprador e/ou fornecedor!"_s});
}

// Branch 1 already has its row, so a second one for it must be refused; branch 2 is then accepted
// once its quantity rule is complete.
TEST(PurchaseSuggestionParametersWindow, ABranchKeepsOneRow)
{
    Windows f;
    f.db.exec(u"INSERT INTO CC_PARAM_SUGESTAO_COMPRAS (COD_EMP, COD_DIV, TIPO_SUG_QTD) "
              "VALUES (1, 1, 0)"_s);
    auto *p = f.open<TfrmParamSugestaoCompras>();
    EXPECT_EQ(p->dblckFilial->count(), 2); // the company's branches only
    EXPECT_EQ(p->parametros().RecordCount(), 1);
    tarvo::testing::expectFitsClerkScreens(p, u"TfrmParamSugestaoCompras"_s);
    p->actNovo->trigger();
    ASSERT_EQ(p->parametros().State(), db::DatasetState::Insert);
    // A new row starts on branch 1, so saving it untouched is enough to run into the duplicate
    // check.
    EXPECT_EQ(p->parametros().FieldByName(u"COD_DIV"_s).AsInteger(), 1);
    EXPECT_EQ(p->pgcParam->currentIndex(), 0);
    p->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{
                  u"Filial informada já possui cadastro de parâmetros! Impossível continuar..."_s});
    // The refusal keeps the row in insert state, which lets the test correct the same row below
    // instead of starting another.
    EXPECT_EQ(p->parametros().State(), db::DatasetState::Insert);

    f.boxes.clear();
    p->parametros().FieldByName(u"COD_DIV"_s).SetValue(2);
    p->parametros().FieldByName(u"TIPO_SUG_QTD"_s).SetValue(3);
    // The fields were set from code, so the rules that show or hide controls are applied
    // explicitly. Quantity kind 3 needs a percentage and must reveal its edit.
    p->AplicaRegrasControles();
    // isHidden() tells whether the control itself was hidden; isVisible() would also be false for
    // a control on a tab that is not in front.
    EXPECT_FALSE(p->dbedtVarSugCompra->isHidden());
    p->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o percentual para ser adicionado ao estoque "
                                           "mínimo na sugestão de quantidade!"_s});
    EXPECT_EQ(p->pgcParam->tabText(p->pgcParam->currentIndex()), u"Sugestão"_s);
    f.boxes.clear();
    p->parametros().FieldByName(u"VAR_SUG_QTD"_s).SetValue(10);
    p->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u"|"_s).toStdString();
    // The seeded row of branch 1 plus the new one of branch 2; the refused attempts left none
    // behind.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_PARAM_SUGESTAO_COMPRAS WHERE COD_EMP = 1"_s), 2);
    // The test never fills this column: saving writes the user's name into it.
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_CAD FROM CC_PARAM_SUGESTAO_COMPRAS WHERE COD_DIV = 2"_s)
                  .toString(),
              u"ANA SOUZA"_s);
}

// Branch 2 has a replenishment price list, so its value kind is forced to 3 with that list's code,
// but only while the row is being edited. Merely looking at the page must not change the stored 0.
TEST(PurchaseSuggestionParametersWindow, AReplenishmentListForcesTheValueKind)
{
    Windows f;
    f.db.exec(u"UPDATE TDIVISAO SET COD_LSTPRC_REPOSICAO = 'REP' WHERE COD_DIV = 2"_s);
    f.db.exec(u"INSERT INTO CC_PARAM_SUGESTAO_COMPRAS (COD_EMP, COD_DIV, TIPO_SUG_VALOR) "
              "VALUES (1, 2, 0)"_s);
    auto *p = f.open<TfrmParamSugestaoCompras>();
    p->pgcPrincipal->setCurrentWidget(p->tbsDetalhe);
    p->pgcParam->setCurrentIndex(4);
    EXPECT_EQ(p->parametros().FieldByName(u"TIPO_SUG_VALOR"_s).AsInteger(), 0); // browsing
    EXPECT_FALSE(p->cbbTipoSugValor->isEnabled());
    // Leaves page 4 so that coming back is a real page change: QTabWidget emits no currentChanged
    // when the index stays the same.
    p->pgcParam->setCurrentIndex(0);
    p->actAlterar->trigger();
    p->pgcParam->setCurrentIndex(4);
    EXPECT_EQ(p->parametros().FieldByName(u"TIPO_SUG_VALOR"_s).AsInteger(), 3);
    EXPECT_EQ(p->parametros().FieldByName(u"COD_LST_PRC_VALOR"_s).AsString(), u"REP"_s);
    EXPECT_FALSE(p->cbbTipoSugValor->isEnabled());
}

// The typed (or pasted) text is data: LIKE's own characters match only themselves, and quotes,
// ";" and "--" neither break the statement nor widen the search by branch.
TEST(PurchaseSuggestionParametersWindow, TheSearchByBranchTakesTheTypedTextLiterally)
{
    Windows f;
    // The digit 1 occurs in 1, 10 and 21, so a search by likeness for "1" finds 3 rows. None of
    // the codes holds "_" or "%": an unescaped "1_" would match 10, and an unescaped "%" all
    // three, instead of 0.
    f.db.exec(u"INSERT INTO CC_PARAM_SUGESTAO_COMPRAS (COD_EMP, COD_DIV, TIPO_SUG_QTD) "
              "VALUES (1, 1, 0), (1, 10, 0), (1, 21, 0)"_s);
    auto *p = f.open<TfrmParamSugestaoCompras>();
    // The typed text, whether the search is by likeness or exact, and the number of rows expected.
    // The exact "10" finds one row although 1 is part of it.
    const struct {
        QString texto;
        bool semelhanca;
        int achados;
    } casos[] = {
        {u"1"_s, true, 3},              {u"1_"_s, true, 0},
        {u"_"_s, true, 0},              {u"%"_s, true, 0},
        {u"'"_s, true, 0},              {u"; --"_s, true, 0},
        {u"' OR '1' = '1"_s, true, 0},  {u"10"_s, false, 1},
        {u"' OR '1' = '1"_s, false, 0},
    };
    for (const auto &k : casos) {
        p->ckbPorSemelhanca->setChecked(k.semelhanca);
        p->edtTxtPesquisa->setText(k.texto);
        // setChecked() does not emit clicked(), while click() toggles the box and does. The box is
        // therefore set first, so that the click ends with it unchecked.
        p->ckbTodosRegistros->setChecked(true);
        p->ckbTodosRegistros->click(); // unchecked again: the search runs on the text
        EXPECT_EQ(p->parametros().RecordCount(), k.achados) << k.texto.toStdString();
    }
}

TEST(PurchasingAbcWindow, OpensOnTheLast30DaysAndTheFirstBranch)
{
    Windows f;
    auto *a = f.open<TfrmAnaliseABC_Compras>();
    EXPECT_EQ(a->wwdtpFim->date(), f.hoje);
    // With today at 18/12/2026 the period starts on 18/11/2026.
    EXPECT_EQ(a->wwdtpIni->date(), f.hoje.addDays(-30));
    EXPECT_EQ(a->cbbFilial->currentIndex(), 0);
    EXPECT_EQ(a->cbbFilial->count(), 2);
    EXPECT_EQ(a->pgcGrupos->currentIndex(), 0);
    tarvo::testing::expectFitsClerkScreens(a, u"TfrmAnaliseABC_Compras"_s);
    // One day after the end date is the smallest reversed period; the search must refuse it before
    // running.
    a->wwdtpIni->setDate(f.hoje.addDays(1));
    EXPECT_FALSE(a->actPesquisarExecute());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"A data inicial é maior que a data final!"_s});
}

// The branch and period chosen here must arrive in the suggestion window although no search was
// made. The values differ from the defaults, so a window that merely opened with its own would
// fail.
TEST(PurchasingAbcWindow, GoesOnToTheSuggestionWithoutASearch)
{
    Windows f;
    // Both registrations come before any window is opened, since the test relies on the window
    // opener and on the usage record checked below.
    registerPurchasingWindows();
    app::registerUsageLogRoutines();
    auto *a = f.open<TfrmAnaliseABC_Compras>();
    a->cbbFilial->setCurrentIndex(1);
    a->wwdtpIni->setDate(QDate(2026, 11, 1));
    a->wwdtpFim->setDate(QDate(2026, 11, 30));
    // The opener handles this window and may destroy it, so it is held by a QPointer and not a
    // plain pointer.
    QPointer<TfrmSugNecCompra> s = a->actNovoExecute();
    ASSERT_FALSE(s.isNull());
    EXPECT_EQ(s->cbbFilial->currentIndex(), 1);
    EXPECT_EQ(s->dtpIni->date(), QDate(2026, 11, 1));
    EXPECT_EQ(s->dtpFim->date(), QDate(2026, 11, 30));
    EXPECT_TRUE(s->chkAgrupado->isChecked());
    EXPECT_EQ(s->rdgEstoqueMinimo->checkedId(), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS WHERE ROTINA = "
                      "'Análise ABC - Compras'"_s),
              1);
    // The fixture deletes just the window in w, so the suggestion window has to be closed here,
    // while the database and the connection still exist.
    ui::windowOpener().closeAll(u"TfrmSugNecCompra"_s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Does nothing if the opener already destroyed the window, as s is null by then.
    delete s.data();
}

// A company keeps one layout: saving it disables "Novo" and deleting it enables "Novo" again.
// Preview and designer work on the template stored under the company and the layout's description.
TEST(PurchaseOrderLayoutWindow, OneLayoutAndItsPreview)
{
    Windows f;
    auto *l = f.open<TfrmLayoutPedidoCompra>();
    tarvo::testing::expectFitsClerkScreens(l, u"TfrmLayoutPedidoCompra"_s);
    EXPECT_TRUE(l->actNovo->isEnabled());
    l->actNovo->trigger();
    ASSERT_EQ(l->layouts().State(), db::DatasetState::Insert);
    l->cxbtnPreview->click(); // no row saved yet, no template
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"É necessário a criação do layout antes de seu preview!"_s});
    f.boxes.clear();
    l->layouts().FieldByName(u"DESCRICAO"_s).SetValue(u"PEDIDO DA CASA"_s);
    l->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(QuantidadeLayoutsPedidoCompra(f.db, 1), 1);
    EXPECT_FALSE(l->actNovo->isEnabled());

    // The template is found by company and description, so this text must equal the one just saved
    // in the row.
    GravaTemplateLayoutPedidoCompra(f.db, 1, u"PEDIDO DA CASA"_s, LayoutPadraoPedidoCompra());
    l->actAlterar->trigger();
    l->cxbtnPreview->click();
    ASSERT_EQ(f.previews.size(), 1u);
    // "ARROZ" is the product line written by pedido(), so the preview was filled from a stored
    // order.
    EXPECT_TRUE(tarvo::testing::dumpTexts(f.previews.back()).contains(u"ARROZ"_s));
    EXPECT_EQ(l->layouts().State(), db::DatasetState::Edit);
    l->actCancelar->trigger();

    // Closing the designer with a change answered No keeps the stored template; Yes stores it.
    const QString guardado =
        report::templateToText(*TemplateLayoutPedidoCompra(f.db, 1, u"PEDIDO DA CASA"_s));
    // Removing an item makes the template differ from the stored one, which is what brings up the
    // question on closing. An ASSERT failing in here leaves the lambda, not the test.
    const auto removeUmItem = [](QWidget *modal) {
        auto *d = qobject_cast<report::ReportDesigner *>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), u":: Tarvo :: Layout de Pedidos - Designer"_s);
        d->lstBandas->setCurrentRow(1);
        d->btnRemover->click();
        d->btnFechar->click();
    };
    f.boxes.clear();
    l->actAlterar->trigger();
    // The action and the answer are both prepared before the click, because the click does not
    // return until the designer is closed.
    Windows::onModal(removeUmItem);
    f.boxes.answerNo();
    l->cxbtnDesign->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Deseja salvar as alterações?"_s});
    EXPECT_EQ(report::templateToText(*TemplateLayoutPedidoCompra(f.db, 1, u"PEDIDO DA CASA"_s)),
              guardado);
    // Still editing, so the second round can open the designer without another "Alterar".
    EXPECT_EQ(l->layouts().State(), db::DatasetState::Edit);
    Windows::onModal(removeUmItem);
    f.boxes.answerYes();
    l->cxbtnDesign->click();
    EXPECT_NE(report::templateToText(*TemplateLayoutPedidoCompra(f.db, 1, u"PEDIDO DA CASA"_s)),
              guardado);
    l->actCancelar->trigger();

    f.boxes.answerYes(); // "Deseja realmente excluir este registro?"
    l->actExcluir->trigger();
    EXPECT_EQ(QuantidadeLayoutsPedidoCompra(f.db, 1), 0);
    EXPECT_TRUE(l->actNovo->isEnabled());
}

} // namespace
