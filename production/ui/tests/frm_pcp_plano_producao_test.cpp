// The production plan window: a new plan is built from the sales plan chosen in the search,
// semi-finished rows are marked and filtered, the plan is saved whole, a generated plan is not
// altered, and the delete asks about the needs.

#include "production/ui/frm_pcp_plano_producao.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/rpt_rel_pcp_plano_producao.h"
#include "production/ui/rpt_rel_pcp_plano_vendas.h"

#include "janelas_fixture.h"

#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Seeds one small production case for company 1, division 1. Product 10 is sold, product 20 goes
// into it and has a product tree of its own, and product 30 is only an ingredient. The numbers are
// chosen together, so changing a quantity, loss or stock here changes the expected values in the
// tests below.
struct Fixture : CadastrosFixture {
    Fixture()
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 7, 'PCP', 2, 1, 'S', 'S', 'S')"_s);
        for (auto [cod, desc] :
             {std::pair{10, "PAO DE QUEIJO"}, std::pair{20, "MASSA"}, std::pair{30, "POLVILHO"}})
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM)"
                    " VALUES (1, ?, ?, 'KG', '04')"_s,
                    {cod, QString::fromLatin1(desc)});
        // Parameter 3 is the one sales plan 7 points to through COD_PARAM. Its PED_VDA_N_FAT of
        // 'S' is what the window later shows as "Sim".
        db.exec(u"INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO, DT_PLANO_INI,"
                " DT_PLANO_FIM, PED_VDA_N_FAT, PED_COMP_N_RECEB) VALUES (1, 1, 3, 'MARCO', ?, ?,"
                " 'S', 'S')"_s,
                {QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime())});
        db.exec(u"INSERT INTO PCP_PLANO_VENDAS (COD_EMP, COD_DIV, COD_PLANO, DESCRICAO, COD_PARAM,"
                " DT_INI, DT_FIM) VALUES (1, 1, 7, 'Vendas de marco', 3, ?, ?)"_s,
                {QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime())});
        db.exec(u"INSERT INTO PCP_PLANO_VENDAS_ITENS (COD_EMP, COD_DIV, COD_PLANO, COD_PROD, UNID,"
                " QTD) VALUES (1, 1, 7, 10, 'UN', 100)"_s);
        // The loss of 5 on product 10 gives the divisor 0.95 in the quantity to produce. Product
        // 20 also heads a tree, which is why it gets a row in the production plan, while product
        // 30 heads none and gets no row.
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, QTD,"
                " PERDA) VALUES (1, 1, 1, 10, 10, 5), (1, 1, 2, 20, 1, 0)"_s);
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD,"
                " UNID, QTD, PERDA) VALUES (1, 1, 1, 20, 'KG', 2, 2), (1, 1, 2, 30, 'KG', 1, 0)"_s);
        // These 40 units in stock are taken off the 100 in the sales plan, leaving 60 to be
        // covered by production.
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 1, 10, 40)"_s);
    }
};

// Chooses the search's first row once it shows.
struct EscolhePrimeiro {
    // The search is modal, so the call that opens it does not return until it closes. A timer
    // still fires inside the dialog's own event loop and can answer it from there.
    QTimer timer;
    // Lets the test tell a search that was answered from one that never opened.
    bool visto = false;
    EscolhePrimeiro()
    {
        timer.setInterval(20);
        // The lambda captures this, but the timer is a member, so the connection ends with the
        // object. Each tick does nothing until the active modal window is the sales plan search:
        // the cast gives null for no window or for another type.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *busca = qobject_cast<TfrmPCPPesqPlanoVendas *>(QApplication::activeModalWidget());
            if (!busca || !busca->isVisible())
                return;
            visto = true;
            // The click must come before accept, which closes the search. The child is found by
            // its object name, so renaming the check box breaks this lookup.
            busca->findChild<QCheckBox *>(u"ckbTodosRegistros"_s)->click();
            busca->accept();
        });
        timer.start();
    }
};

TEST(TfrmPCPPlanoProducao, ANewPlanIsBuiltFromTheChosenSalesPlanAndSavedWhole)
{
    Fixture f;
    auto w = f.janela<TfrmPCPPlanoProducao>();
    EXPECT_EQ(w->windowTitle(), u":: Plano de Produção ::"_s);
    {
        // The helper must exist before the action is triggered, because the trigger blocks on the
        // search. The inner block destroys it afterwards, so no timer is left to answer later
        // dialogs.
        EscolhePrimeiro escolha;
        w->actNovo->trigger();
        EXPECT_TRUE(escolha.visto);
    }
    // Product 10 from the sales plan and product 20 from its tree make the two rows. The check is
    // fatal because the code below indexes both.
    ASSERT_EQ(w->plano().itens.size(), 2);
    // The sales plan is stored as "Vendas de marco"; the production plan takes its description
    // over in capitals.
    EXPECT_EQ(w->dbeDescricao->text(), u"VENDAS DE MARCO"_s);
    EXPECT_EQ(w->dbePeriodo->text(), u"01/03/2026 à 31/03/2026"_s);
    EXPECT_EQ(w->dbePedVdaNFat->text(), u"Sim"_s);
    ASSERT_EQ(w->grdItens->rowCount(), 2);
    // 60 ÷ 0.95 is 63.15789..., shown with three decimals.
    EXPECT_EQ(w->grdItens->item(0, 8)->text(), u"63,158"_s); // (100 − 40) ÷ 0,95
    EXPECT_EQ(w->grdItens->item(1, 1)->text(), u"(*) MASSA"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_plano_producao"_s);

    // The quantity to produce is typed; the original stays.
    w->grdItens->item(0, 8)->setText(u"70"_s);
    // Setting the cell's text raises the table's change signal, as typing would, and the window
    // carries the value into its plan.
    EXPECT_DOUBLE_EQ(w->plano().itens[0].qtdProducao, 70);
    // The near-exact comparison with 63.158 shows that the plan itself holds the rounded value,
    // not just the grid.
    EXPECT_DOUBLE_EQ(w->plano().itens[0].qtdProducaoOriginal, 63.158);
    // This filter leaves one of the two rows on screen. The save is made with it on, so the count
    // of 2 below proves that hidden rows are written too.
    w->cbxFiltro->setCurrentIndex(2);
    EXPECT_EQ(w->grdItens->rowCount(), 1);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_PLANO_PRODUCAO_ITENS"_s), 2);
    // The scalar read here is the quantity itself: the typed 70 was stored, not the calculated
    // 63.158.
    EXPECT_EQ(f.conta(u"SELECT QTD_PRODUCAO FROM PCP_PLANO_PRODUCAO_ITENS WHERE COD_PROD = 10"_s),
              70);
    // Saving puts the filter back to its first entry.
    EXPECT_EQ(w->cbxFiltro->currentIndex(), 0);

    std::vector<report::Document> previas;
    // The hook receives the finished document, so the test can inspect it. It captures local
    // variables by reference and must be removed before they go out of scope.
    report::setPreviewHook([&](const report::Document &d, const QString &titulo) {
        EXPECT_EQ(titulo, u":: PCP - Plano de Produção ::"_s);
        previas.push_back(d);
    });
    w->actImprimir->trigger();
    // Removed ahead of the fatal check, which would return from the test and leave the hook
    // pointing at a dead vector.
    report::setPreviewHook({});
    ASSERT_EQ(previas.size(), 1u);
    QStringList textos;
    for (const report::Element &e : previas.front().pages.front().elements)
        textos << e.text;
    EXPECT_TRUE(textos.contains(u"(*) MASSA"_s));
    EXPECT_TRUE(textos.contains(u"Plano de Produção : 1 - VENDAS DE MARCO"_s));
    const report::Document &d = previas.front();
    // Five pixels per millimetre, the same scale given to paintPage: a page 210 mm wide becomes
    // 1050 pixels. The two must change together.
    QImage pagina(int(d.setup.widthMm * 5), int(d.setup.heightMm * 5), QImage::Format_RGB32);
    // A new QImage has undefined content, so the background has to be painted first.
    pagina.fill(Qt::white);
    QPainter pintor(&pagina);
    report::paintPage(pintor, d.pages.front(), 5);
    // The painter is ended before the image is used, so that nothing is still drawing on it.
    pintor.end();
    tarvo::testing::salvaFoto(pagina, u"relatorio_plano_producao"_s);

    // No WHERE is needed, as the table holds just the plan saved above. The change bypasses the
    // window, so the refusal below shows that the flag is read when the action runs.
    f.t.db().exec(u"UPDATE PCP_PLANO_PRODUCAO SET PLANO_GERADO = 'S'"_s);
    w->actAlterar->trigger();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Não é possível alterar um plano de produção já gerado."_s});
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Browse);
    // The recorded texts add up, and the next check compares the whole list.
    f.caixas.clear();

    // A need tied to plan 1, the number the new plan was given, is what makes the delete ask its
    // question.
    f.t.db().exec(u"INSERT INTO PCP_NECESSIDADES (COD_EMP, COD_DIV, COD_NECES,"
                  " COD_PLANO_PROD) VALUES (1, 1, 1, 1)"_s);
    // The answer is set in advance because the box comes up while the trigger is still running.
    f.caixas.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Existe um Plano de Necessidades vinculada a este Plano de Produção,"
                          " deseja excluí-los assim mesmo?"_s});
    // Counts cannot be negative, so a sum of 0 means that plan, items and needs are all gone.
    EXPECT_EQ(f.conta(u"SELECT (SELECT COUNT(*) FROM PCP_PLANO_PRODUCAO) + (SELECT COUNT(*) FROM"
                      " PCP_NECESSIDADES) + (SELECT COUNT(*) FROM PCP_PLANO_PRODUCAO_ITENS)"_s),
              0);
}

} // namespace

namespace {

// One window prints several plans in turn, so a report that kept the first plan's data would show
// up as a repeated heading.
TEST(TrptrelPCPPlanoProducao, PrintsTheTypedPlanOfTheCompanyEachTime)
{
    Fixture f;
    db::Database &db = f.t.db();
    for (int plano : {10, 12})
        db.exec(
            u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD, DESC_PLANO_PROD)"
            " VALUES (1, 1, ?, ?)"_s,
            {plano, u"PLANO %1"_s.arg(plano)});
    db.exec(
        u"INSERT INTO PCP_PLANO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_PLANO_PROD, COD_PROD,"
        " INTERMEDIARIO, QTD_PRODUCAO) VALUES (1, 1, 10, 10, 'N', 5), (1, 1, 12, 20, 'N', 7)"_s);
    // Plan 30 exists, but under company 2. Typing its code must end as not found.
    db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD, DESC_PLANO_PROD)"
            " VALUES (2, 1, 30, 'OUTRA EMPRESA')"_s);
    auto w = f.janela<TrptrelPCPPlanoProducao>();
    EXPECT_EQ(w->windowTitle(), u":: PCP - Plano de Produção ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"rpt_rel_pcp_plano_producao"_s);
    std::vector<QString> impressos;
    // Keeps just the heading line of each first page, which carries the plan's code and
    // description and so identifies what was printed.
    report::setPreviewHook([&](const report::Document &d, const QString &) {
        for (const report::Element &e : d.pages.front().elements)
            if (e.text.startsWith(u"Plano de Produção :"_s))
                impressos.push_back(e.text);
    });
    // With no code typed the report stops at the message and sends nothing to the preview.
    w->actImprimirExecute();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe o Plano de Produção!"_s});
    f.caixas.clear();
    for (const char16_t *codigo : {u"10", u"12"}) {
        w->edtCodPlano->setText(QString::fromUtf16(codigo));
        w->actImprimirExecute();
    }
    w->edtCodPlano->setText(u"30"_s);
    w->actImprimirExecute();
    report::setPreviewHook({});
    // Two headings for four attempts: the empty code and the other company's plan printed nothing.
    // The parentheses keep the commas inside the braces from being read as macro arguments.
    EXPECT_EQ(impressos, (std::vector<QString>{u"Plano de Produção : 10 - PLANO 10"_s,
                                               u"Plano de Produção : 12 - PLANO 12"_s}));
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Plano de Produção não encontrado!"_s});
}

} // namespace

namespace {

TEST(TrptrelPCPPlanoVendas, PrintsTheTypedSalesPlanInEitherLayout)
{
    Fixture f;
    // Plan 8 belongs to company 2, so it serves as the code that is not found.
    f.t.db().exec(
        u"INSERT INTO PCP_PLANO_VENDAS (COD_EMP, COD_DIV, COD_PLANO, DESCRICAO, COD_PARAM)"
        " VALUES (2, 1, 8, 'OUTRA', 3)"_s);
    auto w = f.janela<TrptrelPCPPlanoVendas>();
    EXPECT_EQ(w->windowTitle(), u":: PCP - Plano de Vendas ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"rpt_rel_pcp_plano_vendas"_s);
    std::vector<report::Document> previas;
    report::setPreviewHook(
        [&](const report::Document &d, const QString &) { previas.push_back(d); });
    w->actImprimirExecute();
    w->edtCodPlano->setText(u"8"_s);
    w->actImprimirExecute();
    // The box texts are not cleared between the two attempts, so this checks both messages and
    // their order.
    EXPECT_EQ(f.caixas.texts(),
              (QStringList{u"Informe o Plano de Vendas!"_s, u"Plano de Vendas não encontrado!"_s}));
    w->edtCodPlano->setText(u"7"_s);
    w->actImprimirExecute();
    w->rdbAnalitico->setChecked(true);
    w->actImprimirExecute();
    report::setPreviewHook({});
    // Only the two prints of plan 7 reached the hook, the first in the default layout and the
    // second after the option was switched.
    ASSERT_EQ(previas.size(), 2u);
    QStringList textos;
    for (const report::Element &e : previas.front().pages.front().elements)
        textos << e.text;
    EXPECT_TRUE(textos.contains(u"Plano de Vendas        : 7 - Vendas de marco"_s));
    EXPECT_TRUE(textos.contains(u"Tipo   : Sintético"_s));
    // The analytic layout is told apart by its landscape page.
    EXPECT_GT(previas.back().setup.widthMm, previas.back().setup.heightMm);
}

} // namespace

namespace {

// The list opens with every plan, is searched by period or code on the button only, and the
// audit page shows who created and altered the current plan.
TEST(TfrmPCPPlanoProducao, TheListIsSearchedByPeriodOrCodeAndTheAuditPageShowsTheStamps)
{
    Fixture f;
    const auto dia = [](int mes, int d) { return QDateTime(QDate(2026, mes, d), QTime()); };
    // Plan 12 has the same dates as plan 10 but another company, so only the company can keep it
    // out of the list.
    const struct {
        int empresa, plano;
        QDateTime ini, fim;
    } planos[] = {{1, 10, dia(3, 1), dia(3, 31)},
                  {1, 11, dia(4, 1), dia(4, 30)},
                  {2, 12, dia(3, 1), dia(3, 31)}};
    for (const auto &p : planos)
        f.t.db().exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                      " DESC_PLANO_PROD, DATA_INI, DATA_FIM, USUARIO_CAD, DATAHORA_CAD,"
                      " USUARIO_ALT, DATAHORA_ALT) VALUES (?, 1, ?, 'PLANO', ?, ?, 'ANA', ?,"
                      " 'BETO', ?)"_s,
                      {p.empresa, p.plano, p.ini, p.fim, QDateTime(QDate(2026, 2, 27), QTime(8, 0)),
                       QDateTime(QDate(2026, 2, 28), QTime(9, 30))});
    auto w = f.janela<TfrmPCPPlanoProducao>();
    // Walks the dataset from the first row and leaves it at the end. The audit checks further down
    // do not depend on which plan is current, since all three carry the same stamps.
    const auto lista = [&] {
        QList<int> codigos;
        for (w->dataset()->First(); !w->dataset()->Eof(); w->dataset()->Next())
            codigos << w->dataset()->FieldByName(u"COD_PLANO_PROD"_s).AsInteger();
        return codigos;
    };
    EXPECT_EQ(lista(), (QList<int>{10, 11}));
    EXPECT_TRUE(w->rdbOpc1->isChecked());
    EXPECT_EQ(w->rdbOpc1->text(), u"Período"_s);
    // Both dates start at today, yet the list above already holds plans that last a month: the
    // period shown is not applied on opening.
    EXPECT_EQ(w->dtpIni->date(), kHoje);
    EXPECT_EQ(w->dtpFim->date(), kHoje);
    EXPECT_TRUE(w->edtTxtPesquisa->isHidden());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_plano_producao_lista"_s);
    // A plan is listed when it lies wholly inside the period, with both end dates included. Moving
    // the start from 1 to 2 March drops plan 10, and moving the end from 30 to 29 April drops plan
    // 11.
    const struct {
        QDate de, ate;
        QList<int> planos;
    } periodos[] = {{QDate(2026, 3, 1), QDate(2026, 3, 31), {10}},
                    {QDate(2026, 3, 1), QDate(2026, 4, 30), {10, 11}},
                    {QDate(2026, 3, 2), QDate(2026, 4, 30), {11}},  // 10 starts before
                    {QDate(2026, 3, 1), QDate(2026, 4, 29), {10}}}; // 11 ends after
    for (const auto &p : periodos) {
        w->dtpIni->setDate(p.de);
        w->dtpFim->setDate(p.ate);
        w->btnPesquisar->click();
        EXPECT_EQ(lista(), p.planos) << p.de.toString().toStdString();
    }

    w->rdbOpc2->click();
    ASSERT_FALSE(w->edtTxtPesquisa->isHidden());
    // Keys are sent one by one, so the field's filter sees the letter and drops it.
    QTest::keyClicks(w->edtTxtPesquisa, u"1a1"_s);
    EXPECT_EQ(w->edtTxtPesquisa->text(), u"11"_s); // digits only
    // The last period searched left plan 10 alone in the list, and it stays until the button is
    // clicked.
    EXPECT_EQ(lista(), QList<int>{10});            // not searched as typed
    w->btnPesquisar->click();
    EXPECT_EQ(lista(), QList<int>{11});

    EXPECT_EQ(w->pgcPrincipal->tabText(2), u"...Auditoria..."_s);
    w->pgcPrincipal->setCurrentWidget(w->tbsAuditoria);
    EXPECT_EQ(w->dbeUsuarioCad->text(), u"ANA"_s);
    EXPECT_EQ(w->dbeDataCad->text(), u"27/02/2026 08:00:00"_s);
    EXPECT_EQ(w->dbeUsuarioAlt->text(), u"BETO"_s);
    EXPECT_EQ(w->dbeDataAlt->text(), u"28/02/2026 09:30:00"_s);
    EXPECT_TRUE(w->dbeUsuarioCad->isReadOnly());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pcp_plano_producao_auditoria"_s);
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u'|').toStdString();
}

} // namespace
