/*
 * Runs the distribution monitor window against a test database, a scripted set of message boxes
 * and a real PALM folder under the home folder. The fixture puts the connection, the user and the
 * company in the application context and fills the tables before a test builds its window. A run
 * asks its question inside the click handler, so a test queues the answer first, then clicks, then
 * checks the messages, the log tree and the folder. The file ANTIGO.PDB tells whether a run got as
 * far as clearing the folder: it outlives a refused or empty run and is gone after a successful
 * one.
 */
#include "salesforce/ui/frm_monitor_distrib.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// Handhelds P1 (Windows) and P3 (Palm) of company 1 with sellers; user 7 holds the
// distribution right; the Palm folder has a file of the last run. The run reads the stock
// parameters too.
struct MonitorDistrib : ::testing::Test {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerSalesforceSchema}};
    tarvo::testing::ScriptedMessages caixas;

    db::Database &db() { return t.db(); }
    // The context was given the address of the database in t. This body runs before the members
    // are destroyed, so the context is reset while that database still exists.
    ~MonitorDistrib() override { db::TRyApplicationContext::ResetForTesting(); }

    MonitorDistrib()
    {
        db::TRyApplicationContext::SetConnections(&t.db());
        db::TRyApplicationContextUserData user;
        // User 7 and company 1 are also the keys of the rows inserted below. Change one and the
        // user's menu right no longer matches.
        user.userCode = 7;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO)"
                  " VALUES (1, 7, 'ANA', 'ANA')"_s);
        // The folder has to exist first, because QFile creates a file but not the folders above
        // it.
        QDir(homeFolder()).mkpath(u"PALM"_s);
        QFile resto(homePath(u"PALM/ANTIGO.PDB"_s));
        // Opening for writing is enough to create the file, empty. It is closed when resto leaves
        // the constructor.
        resto.open(QIODevice::WriteOnly);
        db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, ORIGEM_ARQUIVO, URL_WEBService1) VALUES"
                  " (1, 'PALM\\', 'http://127.0.0.1:9/afv')"_s);
        // One handheld of each system, so a kind for Windows only or Palm only picks exactly one
        // of the two: P1 has 'W' and no block size, P3 has 'P' and 4000.
        db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, ATIVO, TIPO_SO, TAMANHO_BLOCO)"
                  " VALUES (1, 'P1', 'WIN', 'S', 'W', NULL), (1, 'P3', 'PALM', 'S', 'P', 4000)"_s);
        db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ID_PDA) VALUES"
                  " (1, 101, 'ANA', 'P1'), (1, 103, 'BIA', 'P3')"_s);
        db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, PRODUTO)"
                  " VALUES ('Principal', 9, 3, 'Distribuição', 'S', 1)"_s);
        // The right refers to the menu entry above by system, menu and item ('Principal', 9, 3),
        // so the two inserts must change together.
        db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Principal', 9, 3, 'S', 'S', 'S')"_s);
    }
    static QStringList itens(const QComboBox *c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
};

TEST_F(MonitorDistrib, OpensWithTheHandheldsAndKindsAndFitsTheClerkScreens)
{
    TfrmMonitorDistrib w;
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Monitor de Distribuição ::"_s);
    EXPECT_EQ(w.stbPainel1->text(), u"UF_frmMonitorDistrib"_s);
    EXPECT_TRUE(w.btnFechar->isHidden());
    EXPECT_EQ(itens(w.cbbPda), (QStringList{u"PDA-Todos"_s, u"P1 - WIN"_s, u"P3 - PALM"_s}));
    EXPECT_EQ(itens(w.cbbTipo),
              (QStringList{u"PDA-Todos+Win-Parcial"_s, u"PDA-Todos+Win-Total"_s, u"Win-Total"_s,
                           u"Win-Parcial"_s, u"PDA-Todos"_s, u"PDA-Configurações"_s}));
    EXPECT_EQ(w.cbbTipo->currentIndex(), 0);
    EXPECT_TRUE(w.prgBar->isHidden());
    w.MostraLogDistribuicao({{u"PDA: P1 WIN WebService: http://10.0.0.1/afv"_s,
                              {u"Classes: 12"_s, u"Cidades: 3"_s, u"Produtos: 250"_s}}});
    // Keys typed on the log change nothing.
    QTest::keyClick(w.trvTransArquivo, Qt::Key_Delete);
    // The tree still has its three lines after the Delete key, and the cursor stands on the last
    // line logged.
    EXPECT_EQ(w.trvTransArquivo->topLevelItem(0)->childCount(), 3);
    EXPECT_EQ(w.trvTransArquivo->currentItem()->text(0), u"Produtos: 250"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_monitor_distrib"_s);
}

TEST_F(MonitorDistrib, NoToTheQuestionLeavesTheFolderAndTheLogAlone)
{
    TfrmMonitorDistrib w;
    w.show();
    w.MostraLogDistribuicao({{u"PDA: P1 WIN WebService: x"_s, {u"Classes: 1"_s}}});
    caixas.answerNo();
    w.btnDistribuirClick();
    EXPECT_EQ(w.trvTransArquivo->topLevelItemCount(), 1);
    EXPECT_TRUE(QFile::exists(homePath(u"PALM/ANTIGO.PDB"_s)));
    // The question is the only message: a refusal ends the run without a second box.
    EXPECT_EQ(caixas.count(), 1);
}

TEST_F(MonitorDistrib, AKindWithoutHandheldsSaysSoAndEndsReady)
{
    TfrmMonitorDistrib w;
    w.show();
    // P3 is the Palm handheld, so with a kind for Windows only no handheld is left. The hosted
    // test makes the same two choices in the other order and expects the same message.
    w.cbbPda->setCurrentText(u"P3 - PALM"_s);
    w.cbbTipo->setCurrentText(u"Win-Parcial"_s);
    caixas.answerYes();
    w.btnDistribuirClick();
    EXPECT_EQ(caixas.last().text, u"Nenhum PDA encontrado para o tipo escolhido"_s);
    EXPECT_TRUE(w.btnDistribuir->isEnabled());
    EXPECT_TRUE(w.prgBar->isHidden());
    EXPECT_TRUE(w.stbPainel0->text().isEmpty());
    // The folder is not cleared when there is nothing to distribute, so the files of the last run
    // survive.
    EXPECT_TRUE(QFile::exists(homePath(u"PALM/ANTIGO.PDB"_s)));
}

TEST_F(MonitorDistrib, TheConfigurationRunLogsItsSectionsAndEndsWithSuccess)
{
    TfrmMonitorDistrib w;
    // The pack's name carries the time of the run, so the clock is fixed. 5 March 2024, 09:07
    // gives 5-3-24-09-07: day and month without a leading zero, hour and minute with one.
    w.agora = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7)); };
    w.show();
    w.cbbTipo->setCurrentText(u"PDA-Configurações"_s);
    caixas.answerYes();
    w.btnDistribuirClick();
    EXPECT_EQ(caixas.last().text, u"Arquivos distribuídos com sucesso"_s)
        << caixas.texts().join(u'\n').toStdString();
    // One entry although all handhelds are chosen: the kind covers P3 and leaves out P1. The check
    // is fatal because the next line takes item 0 and uses its pointer.
    ASSERT_EQ(w.trvTransArquivo->topLevelItemCount(), 1);
    QTreeWidgetItem *raiz = w.trvTransArquivo->topLevelItem(0);
    EXPECT_EQ(raiz->text(0), u"PDA: P3 PALM WebService: http://127.0.0.1:9/afv"_s);
    ASSERT_EQ(raiz->childCount(), 2);
    EXPECT_EQ(raiz->child(0)->text(0), u"Sincronização Automática: 0"_s);
    EXPECT_EQ(raiz->child(1)->text(0), u"Configurações: 1"_s);
    // The last run's files are gone; the new pack is there.
    EXPECT_FALSE(QFile::exists(homePath(u"PALM/ANTIGO.PDB"_s)));
    EXPECT_TRUE(QFile::exists(homePath(u"PALM/PDBCOMPAC.5-3-24-09-07.pdb"_s)));
    EXPECT_TRUE(w.btnDistribuir->isEnabled());
}

TEST_F(MonitorDistrib, HostedInAPageItHidesItsFrameAndStillDistributes)
{
    QWidget pagina;
    pagina.resize(900, 560);
    // Created on the heap because, once embedded, it belongs to the page, and a Qt parent deletes
    // its children.
    auto *w = new TfrmMonitorDistrib;
    w->EmbutidoEmPagina(pagina);
    pagina.show();
    EXPECT_FALSE(w->isWindow());
    // A child counts as visible only when its ancestors are shown, so these checks follow
    // pagina.show(). The visible button proves that the two hidden parts are hidden by themselves
    // and not by the page.
    EXPECT_FALSE(w->stbModeloFormPadrao->isVisible());
    EXPECT_FALSE(w->pnlDireita->isVisible());
    EXPECT_TRUE(w->btnDistribuir->isVisible());
    EXPECT_EQ(itens(w->cbbPda).size(), 3);
    w->cbbTipo->setCurrentText(u"Win-Parcial"_s);
    w->cbbPda->setCurrentText(u"P3 - PALM"_s);
    caixas.answerYes();
    // A real mouse click, where the other tests call the handler, so the button's connection is
    // covered too.
    QTest::mouseClick(w->btnDistribuir, Qt::LeftButton);
    EXPECT_EQ(caixas.last().text, u"Nenhum PDA encontrado para o tipo escolhido"_s);
    tarvo::testing::expectFitsClerkScreens(&pagina, u"frm_monitor_distrib_pagina"_s);
}

} // namespace
} // namespace tarvo::salesforce::testing
