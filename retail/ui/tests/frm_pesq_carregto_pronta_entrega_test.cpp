/*
 * Drives the load search dialog against the van-sales fixture database, working its real buttons
 * and grid and reading the outcome from its dataset model. Pesquisa prepares the shared state: a
 * second load beside the fixture's own, the logged-in user in the application context, and the
 * scripted message boxes that catch errors. The first test chooses a kind of search, fills its
 * input, presses btnLocalizar and compares the codes that codigos() reads back. The others cover
 * how a grid row becomes the dialog's result and what a failed query leaves behind.
 */
#include "retail/ui/frm_pesq_carregto_pronta_entrega.h"

#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "retail/tests/van_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;

namespace {

// The van-sales company with user 7 logged in, and a second load: 51 of branch 5, cancelled,
// dated today.
struct Pesquisa : tarvo::retail::testing::VanFixture {
    tarvo::testing::ScriptedMessages boxes;

    Pesquisa()
    {
        // The application context is static, so it is cleared first of whatever an earlier test
        // left; the connection, company and user are then set for this one.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db());
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = kEmpresa;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = kEmpresa;
        usuario.userCode = 7;
        usuario.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        // Branch code 5 is what the dialog later shows as 005, and midnight today puts this load
        // inside the default date range, which runs from today to today.
        db().exec(u"INSERT INTO PE_CARREGAMENTO (ID_CARREGTO, COD_EMP, COD_DIV_PE, DATA, STATUS) "
                  "VALUES (51, 1, 5, ?, 'C')"_s,
                  {QDateTime(QDate::currentDate(), QTime(0, 0))});
    }
    // Runs before the base fixture is destroyed, so the context does not keep a pointer to a
    // database that is gone.
    ~Pesquisa() { db::TRyApplicationContext::ResetForTesting(); }
};

// Returns the load codes in grid order, so comparing the list checks the sorting as well as the
// rows found.
QList<int> codigos(TfrmPesqCarregtoProntaEntrega &w)
{
    QList<int> l;
    const int coluna = w.dtsPesq()->columnOf(u"ID_CARREGTO"_s);
    for (int r = 0; r < w.dtsPesq()->rowCount(); ++r)
        l << w.dtsPesq()->index(r, coluna).data().toInt();
    return l;
}

} // namespace

// Each kind of search shows only its own input and searches by it; the grid lists the loads
// with the branch as shown and the status as text.
TEST(TfrmPesqCarregtoProntaEntrega, EachKindShowsItsInputAndSearchesByIt)
{
    Pesquisa f;
    TfrmPesqCarregtoProntaEntrega w(f.db(), nullptr);
    // isVisible() is false for the children of a window that is not shown, so the visibility
    // checks below need this.
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Pronta Entrega - Pesquisar Carregamento ::"_s);
    QStringList opcoes;
    for (QRadioButton *r : w.rgPesq->findChildren<QRadioButton *>())
        opcoes << r->text();
    EXPECT_EQ(opcoes, (QStringList{u"Código"_s, u"Filial"_s, u"Data"_s, u"Situação"_s}));
    EXPECT_EQ(w.pesquisa(), 0);
    EXPECT_EQ(w.dtsPesq()->rowCount(), 0);
    // Stops the test if the branch is absent, since the "filial" case selects index 0.
    ASSERT_EQ(w.cbxFilial->count(), 1);
    EXPECT_EQ(w.cbxFilial->currentText(), u"005-PE ROTA NORTE"_s);
    EXPECT_EQ(w.dtpDe->date(), QDate::currentDate());
    EXPECT_EQ(w.dtpAte->date(), QDate::currentDate());
    EXPECT_EQ(w.cbxSituacao->count(), 8);

    struct Caso {
        const char *nome;
        PesquisaPor por;
        std::function<void()> preenche;
        QList<int> esperado;
    };
    // The order matters: "hoje" changes no input and relies on both dates still being today, so it
    // comes before "periodo", which moves dtpDe to 2 March 2026. If today were earlier than that,
    // the range would run backwards and no load is expected.
    const QList<Caso> casos{
        {"codigo em branco: todos", PesquisaPor::Codigo, [&] { w.edtPesq->clear(); }, {50, 51}},
        {"codigo", PesquisaPor::Codigo, [&] { w.edtPesq->setText(u"51"_s); }, {51}},
        {"codigo sem carga", PesquisaPor::Codigo, [&] { w.edtPesq->setText(u"7"_s); }, {}},
        {"filial", PesquisaPor::Filial, [&] { w.cbxFilial->setCurrentIndex(0); }, {50, 51}},
        {"hoje", PesquisaPor::Data, [] {}, {51}},
        {"periodo",
         PesquisaPor::Data,
         [&] { w.dtpDe->setDate(QDate(2026, 3, 2)); },
         QDate::currentDate() >= QDate(2026, 3, 2) ? QList<int>{50, 51} : QList<int>{}},
        {"situacao",
         PesquisaPor::Situacao,
         [&] { w.cbxSituacao->setCurrentIndex(w.cbxSituacao->findData(u"C"_s)); },
         {51}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        w.escolhePesquisa(c.por);
        EXPECT_EQ(w.edtPesq->isVisible(), c.por == PesquisaPor::Codigo);
        EXPECT_EQ(w.cbxFilial->isVisible(), c.por == PesquisaPor::Filial);
        EXPECT_EQ(w.dtpDe->isVisible(), c.por == PesquisaPor::Data);
        EXPECT_EQ(w.cbxSituacao->isVisible(), c.por == PesquisaPor::Situacao);
        c.preenche();
        w.btnLocalizar->click();
        EXPECT_EQ(codigos(w), c.esperado);
    }
    // The last case left only load 51 listed; a blank code lists both again, so row 1 below is
    // load 51, with branch 5 and status C.
    w.escolhePesquisa(PesquisaPor::Codigo);
    w.edtPesq->clear();
    w.btnLocalizar->click();
    const db::DatasetModel &m = *w.dtsPesq();
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), u"Código"_s);
    EXPECT_EQ(m.index(1, m.columnOf(u"FILIAL"_s)).data().toString(), u"005 - PE ROTA NORTE"_s);
    EXPECT_EQ(m.index(1, m.columnOf(u"STATUS_DESC"_s)).data().toString(), u"Cancelado"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"pe_pesq_carregto"_s);
}

// A double click or Enter in the grid closes the dialog with its current row chosen; closed
// before a search, nothing is chosen.
TEST(TfrmPesqCarregtoProntaEntrega, TheGridsCurrentRowIsTheChoice)
{
    Pesquisa f;
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "enter" : "duplo clique");
        // A fresh dialog for each way of choosing, because accepting closes it.
        TfrmPesqCarregtoProntaEntrega w(f.db(), nullptr);
        w.show();
        // visualRect() and the simulated clicks need a window that is laid out and on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.IdCarregto(), 0);
        w.btnLocalizar->click();
        ASSERT_EQ(codigos(w), (QList<int>{50, 51}));
        // The search makes its first row current, so a choice exists before any click.
        EXPECT_EQ(w.IdCarregto(), 50);
        const QPoint celula = w.dbgPesq->visualRect(w.dtsPesq()->index(1, 0)).center();
        // Moves the current row off the first one, so that the result 51 can only come from the
        // clicked row and not from the default.
        QTest::mouseClick(w.dbgPesq->viewport(), Qt::LeftButton, {}, celula);
        EXPECT_EQ(w.IdCarregto(), 51);
        if (enter)
            QTest::keyClick(w.dbgPesq, Qt::Key_Return);
        else
            QTest::mouseDClick(w.dbgPesq->viewport(), Qt::LeftButton, {}, celula);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.IdCarregto(), 51);
    }
}

// A search that fails tells why and leaves the grid as it was.
TEST(TfrmPesqCarregtoProntaEntrega, AFailedSearchKeepsTheGrid)
{
    Pesquisa f;
    TfrmPesqCarregtoProntaEntrega w(f.db(), nullptr);
    w.btnLocalizar->click();
    ASSERT_EQ(codigos(w), (QList<int>{50, 51}));
    // Renaming the table makes the next query fail while the dialog and its filled grid stay open.
    f.db().exec(u"ALTER TABLE PE_CARREGAMENTO RENAME TO PE_CARREGAMENTO_FORA"_s);
    w.btnLocalizar->click();
    ASSERT_EQ(f.boxes.count(), 1);
    // Only the fixed beginning is compared; the original message after it is not.
    EXPECT_TRUE(f.boxes.last().text.startsWith(u"ERRO ao realizar pesquisa!\nMsg.Original: "_s))
        << f.boxes.last().text.toStdString();
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(codigos(w), (QList<int>{50, 51}));
}
