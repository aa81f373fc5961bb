// The WMS Via Express exchange window driven offscreen against the test's warehouse schema: its
// pages and captions, a search and a synchronisation, the branch without parameters, a branch
// change closing the lists, and a failure shown with the progress cleared.

#include "logistics/ui/frm_integracao_wms_express.h"

#include "framework/app/job_runner.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "logistics/regras/tests/wms_via_express_fixture.h"
#include "logistics/ui/paginas_retorno_wms.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace tarvo::logistics::testing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

struct Janela {
    WMSFixture f;
    ScriptedMessages boxes;
    std::unique_ptr<TfrmIntegracaoWMSExpress> w;

    Janela()
    {
        f.db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                  " (1, 1, 'ANA SOUZA', 'ANA')"_s);
        db::TRyApplicationContext::SetConnections(&f.db);
        w = std::make_unique<TfrmIntegracaoWMSExpress>(f.db, nullptr, f.wms.abridor());
        w->resize(1016, 660);
        w->show();
        QCoreApplication::processEvents();
    }
    ~Janela()
    {
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QStandardItemModel *modelo(QTableView *grade)
    {
        return qobject_cast<QStandardItemModel *>(grade->model());
    }
    QStringList titulos(QTableView *grade)
    {
        QStringList t;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            t << grade->model()->headerData(c, Qt::Horizontal).toString();
        return t;
    }
};

} // namespace

TEST(FrmIntegracaoWMSExpress, OpensOnItsFirstPageWithNothingConnected)
{
    Janela j;
    TfrmIntegracaoWMSExpress &w = *j.w;
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmIntegracaoWMSExpress"_s);
    EXPECT_EQ(w.windowTitle(), u":: Integração - WMS Via Express ::"_s);
    QStringList abas;
    for (int i = 0; i < w.pgcWMS->count(); ++i)
        abas << w.pgcWMS->tabText(i);
    EXPECT_EQ(abas, (QStringList{u"Produtos"_s, u"Entidades"_s, u"Entradas"_s, u"Saídas"_s,
                                 u"Retorno das Entradas"_s, u"Retorno das Saídas"_s}));
    EXPECT_EQ(w.pgcWMS->currentIndex(), 0);
    EXPECT_EQ(w.cbbFilial->currentText(), u"001-MATRIZ"_s);
    EXPECT_EQ(w.filialAtual(), 1);
    EXPECT_TRUE(w.cxbtnPesquisar->isEnabled());
    EXPECT_FALSE(w.cxbtnSincWMS->isEnabled());
    EXPECT_FALSE(w.cxbtnLiberaDocs->isEnabled());
    EXPECT_EQ(w.cxbtnSincWMS->text(), u"Sincronizar com WMS"_s);
    EXPECT_EQ(w.cxbtnLiberaDocs->text(), u"Liberar Documentos"_s);
    EXPECT_FALSE(w.conexao().conectado());
    EXPECT_EQ(w.stbPainel0->text(),
              u"CLIQUE EM \"Sincronizar com WMS\" PARA ENVIO DE PRODUTOS, ENTIDADES, DOCUMENTOS E"
              " CONSULTA DE RETORNO DOS MESMOS..."_s);
    w.pgcWMS->setCurrentIndex(5);
    EXPECT_EQ(w.stbPainel0->text(),
              u"CLIQUE EM \"Liberar Documentos\" PARA PROCESSAR OS RETORNOS DAS SAÍDAS ENVIADAS E"
              " LIBERAR OS DOCUMENTOS..."_s);
    // Both legends show the four states.
    const QList<QGroupBox *> legendas = w.findChildren<QGroupBox *>(u"grbLegenda"_s);
    ASSERT_EQ(legendas.size(), 2);
    QStringList textos;
    for (QLabel *l : legendas[0]->findChildren<QLabel *>())
        if (!l->text().isEmpty())
            textos << l->text();
    EXPECT_EQ(textos, (QStringList{u"Não sincronizado ao WMS"_s, u"Pendente de retorno WMS"_s,
                                   u"Integrado OK no WMS"_s, u"Erro ao integrar no WMS"_s}));
    EXPECT_TRUE(j.boxes.empty());
}

TEST(FrmIntegracaoWMSExpress, SearchesThenSynchronisesAndColoursTheRows)
{
    Janela j;
    TfrmIntegracaoWMSExpress &w = *j.w;
    j.f.wms.gravaParametros(j.f.db, 1, 1);
    w.cxbtnPesquisar->click();
    ASSERT_TRUE(j.boxes.empty()) << j.boxes.texts().join(u"\n"_s).toStdString();
    EXPECT_TRUE(w.conexao().conectado());
    EXPECT_TRUE(w.cxbtnSincWMS->isEnabled());
    EXPECT_FALSE(w.cxbtnLiberaDocs->isEnabled());
    EXPECT_EQ(w.stbPainel0->text(),
              u"CLIQUE EM \"Atualiza WMS\" PARA ENVIO DOS PRODUTOS SELECIONADOS..."_s);
    EXPECT_EQ(j.titulos(w.grdProdutos),
              (QStringList{u"Código"_s, u"Descrição"_s, u"Unid"_s, u"EAN"_s, u"NBM"_s,
                           u"Integrado"_s, u"Retorno\nWMS"_s, u"Cód Ret\nWMS"_s,
                           u"Data Alteração\nCadastro"_s, u"Data Última\nSincronização"_s}));
    QStandardItemModel *produtos = j.modelo(w.grdProdutos);
    ASSERT_EQ(produtos->rowCount(), 2);
    EXPECT_EQ(produtos->item(0, 1)->text(), u"ARROZ 5KG"_s);
    EXPECT_EQ(produtos->item(0, 1)->background().color(), QColor(Qt::white));
    EXPECT_EQ(produtos->item(0, 8)->text(), u"01/11/2026 08:00:00"_s);
    EXPECT_EQ(j.modelo(w.grdEntidades)->rowCount(), 2);
    ASSERT_EQ(j.modelo(w.grdEntradas)->rowCount(), 1);
    EXPECT_EQ(j.modelo(w.grdEntradas)->item(0, 6)->text(), u"1.500,25"_s);
    // The current incoming invoice shows its items.
    w.grdEntradas->setCurrentIndex(j.modelo(w.grdEntradas)->index(0, 0));
    ASSERT_EQ(j.modelo(w.grdItensEntradas)->rowCount(), 1);
    EXPECT_EQ(j.titulos(w.grdItensEntradas),
              (QStringList{u"Código"_s, u"Descrição"_s, u"Quantidade"_s, u"Vr. Unitário"_s}));
    EXPECT_EQ(j.modelo(w.grdItensEntradas)->item(0, 2)->text(), u"50,000"_s);
    ASSERT_EQ(j.modelo(w.grdSaidas)->rowCount(), 1);
    EXPECT_EQ(j.modelo(w.grdSaidas)->item(0, 5)->text(), u"12,400"_s);

    w.cxbtnSincWMS->click();
    ASSERT_EQ(j.boxes.texts(), QStringList{u"Processo de sincronização com WMS finalizado!"_s});
    EXPECT_EQ(j.boxes.last().icon, MessageIcon::Information);
    EXPECT_EQ(w.pgcWMS->currentIndex(), 0);
    EXPECT_EQ(j.f.wmsScalar(u"SELECT COUNT(*) FROM integraitec.saidadocsrec"_s).toInt(), 1);
    // Listed again: sent rows wait for the warehouse, sent documents are gone from the lists.
    ASSERT_EQ(produtos->rowCount(), 2);
    EXPECT_EQ(produtos->item(0, 5)->text(), u"P"_s);
    EXPECT_EQ(produtos->item(0, 0)->background().color(), QColor(0xFF, 0xFF, 0xE1));
    EXPECT_EQ(j.modelo(w.grdEntradas)->rowCount(), 0);
    EXPECT_EQ(j.modelo(w.grdSaidas)->rowCount(), 0);

    j.f.wms.db().exec(u"UPDATE integraitec.produtos SET SIS_STATUS = 2"_s);
    j.f.wms.db().exec(u"UPDATE integraitec.entidades SET SIS_STATUS = 3, SIS_ERRO = 'CNPJ'"_s);
    j.boxes.clear();
    w.cxbtnSincWMS->click();
    ASSERT_EQ(j.boxes.texts(), QStringList{u"Processo de sincronização com WMS finalizado!"_s});
    EXPECT_EQ(produtos->item(1, 0)->background().color(), QColor(0xC0, 0xDC, 0xC0));
    QStandardItemModel *entidades = j.modelo(w.grdEntidades);
    EXPECT_EQ(entidades->item(0, 0)->background().color(), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(entidades->item(0, 4)->text(), u"CNPJ"_s);
    EXPECT_EQ(w.cxProgressBar->value(), w.cxProgressBar->minimum() - 1); // cleared
}

// Cancelled from its progress window, the sending stops after the row it is on, says where it
// stopped and lists the rows again for the next run.
TEST(FrmIntegracaoWMSExpress, ACancelledSynchronisationSaysWhereItStopped)
{
    struct CancelaEnvio final : jobs::JobPresenter {
        jobs::JobOutcome present(const jobs::Job &job) override
        {
            jobs::JobControl control;
            if (job.titulo == u"Sincronização com WMS"_s)
                control.requestCancel();
            return jobs::runJobHere(job, control);
        }
    } cancela;
    Janela j;
    TfrmIntegracaoWMSExpress &w = *j.w;
    j.f.wms.gravaParametros(j.f.db, 1, 1);
    jobs::installJobPresenter(&cancela);
    w.cxbtnPesquisar->click();
    w.cxbtnSincWMS->click();
    jobs::installJobPresenter(nullptr);
    EXPECT_TRUE(j.boxes.empty()) << j.boxes.texts().join(u"\n"_s).toStdString();
    EXPECT_EQ(w.stbPainel0->text(), u"SINCRONIZAÇÃO CANCELADA EM PRODUTOS: 1 DE 2 ENVIADOS."_s);
    EXPECT_EQ(j.f.wmsScalar(u"SELECT COUNT(*) FROM integraitec.produtos"_s).toInt(), 1);
    EXPECT_EQ(j.f.wmsScalar(u"SELECT COUNT(*) FROM integraitec.entidades"_s).toInt(), 0);
    EXPECT_EQ(j.modelo(w.grdProdutos)->rowCount(), 2);
    EXPECT_TRUE(w.cxbtnSincWMS->isEnabled());
    EXPECT_FALSE(w.conexao().transacaoWMSAberta());
}

TEST(FrmIntegracaoWMSExpress, ABranchWithoutParametersIsNotSearched)
{
    Janela j;
    TfrmIntegracaoWMSExpress &w = *j.w;
    w.actPesquisar->trigger();
    ASSERT_EQ(j.boxes.count(), 1);
    EXPECT_EQ(j.boxes.last().icon, MessageIcon::Information);
    EXPECT_TRUE(j.boxes.last().text.startsWith(
        u"Necessário realizar a configuração para conexão com o banco de dados externo WMS"
        " ViaExpress para a filial selecionada!\rAcesse a rotina de parâmetros em Comercial -"
        " Logística - Parceiros Logísticos - Parâmetros - WMS ViaExpress"_s));
    EXPECT_FALSE(w.conexao().conectado());
    EXPECT_FALSE(w.cxbtnSincWMS->isEnabled());
    EXPECT_EQ(j.modelo(w.grdProdutos)->rowCount(), 0);
}

TEST(FrmIntegracaoWMSExpress, ABranchChangeClosesTheListsAndAFailureClearsTheProgress)
{
    Janela j;
    TfrmIntegracaoWMSExpress &w = *j.w;
    j.f.wms.gravaParametros(j.f.db, 1, 1);
    w.actPesquisar->trigger();
    ASSERT_TRUE(j.boxes.empty());
    w.cbbFilial->setCurrentIndex(1);
    EXPECT_EQ(w.filialAtual(), 2);
    EXPECT_EQ(j.modelo(w.grdProdutos)->rowCount(), 0);
    EXPECT_FALSE(w.cxbtnSincWMS->isEnabled());
    EXPECT_FALSE(w.conexao().conectado());
    w.actSincronizaWMS->trigger();
    EXPECT_TRUE(j.boxes.empty());

    w.cbbFilial->setCurrentIndex(0);
    w.actPesquisar->trigger();
    j.f.wms.db().exec(u"DROP TABLE integraitec.produtos_ean"_s);
    w.cxbtnSincWMS->click();
    ASSERT_EQ(j.boxes.count(), 1);
    EXPECT_EQ(j.boxes.last().icon, MessageIcon::Error);
    EXPECT_TRUE(j.boxes.last().text.startsWith(
        u"ERRO ao remover EAN do produto 10 da tabela WMS!\rMsg. Original: "_s))
        << j.boxes.last().text.toStdString();
    EXPECT_EQ(w.cxProgressBar->value(), w.cxProgressBar->minimum() - 1);
    EXPECT_FALSE(w.conexao().transacaoWMSAberta());
    EXPECT_TRUE(w.cxbtnSincWMS->isEnabled());
}

TEST(FrmIntegracaoWMSExpress, EmptyListsStillEndWithTheFinishedMessage)
{
    Janela j;
    TfrmIntegracaoWMSExpress &w = *j.w;
    j.f.wms.gravaParametros(j.f.db, 1, 1);
    for (const char *tabela : {"CE_PRODUTOS", "TCLIENTES", "TFORNECEDOR", "CE_MOVIM_NPROC",
                               "PV_PEDIDO"})
        j.f.db.exec(u"DELETE FROM %1"_s.arg(QLatin1String(tabela)));
    w.actPesquisar->trigger();
    ASSERT_TRUE(j.boxes.empty());
    for (QTableView *g : {w.grdProdutos, w.grdEntidades, w.grdEntradas, w.grdSaidas})
        EXPECT_EQ(g->model()->rowCount(), 0) << g->objectName().toStdString();
    w.actSincronizaWMS->trigger();
    EXPECT_EQ(j.boxes.texts(), QStringList{u"Processo de sincronização com WMS finalizado!"_s});
    EXPECT_EQ(w.pgcWMS->currentIndex(), 0);
}

TEST(FrmIntegracaoWMSExpress, TheReturnTabsListTheWarehousesAnswersToWhatWasSent)
{
    Janela j;
    TfrmIntegracaoWMSExpress &w = *j.w;
    j.f.wms.gravaParametros(j.f.db, 1, 1);
    // An order sent as the exchange writes it (number as an integer) and the warehouse's answer
    // to it (number as text); an answer to an order never sent is not listed.
    j.f.wms.db().exec(u"INSERT INTO integraitec.saidadocsrec (ID, NUMNOTA) VALUES ('900', 500)"_s);
    for (const auto &[id, numnota] : {std::pair{1, u"500"_s}, std::pair{2, u"501"_s}})
        j.f.wms.db().exec(u"INSERT INTO integraitec.saidadocsret (id, numnota, serie, dt_emissao,"
                          " valortot, sis_status, tipo_ocorr) VALUES (?, ?, 1, ?, 10, 0, 0)"_s,
                          {id, numnota, QDate(2026, 12, 1)});
    w.actPesquisar->trigger();
    ASSERT_TRUE(j.boxes.empty()) << j.boxes.texts().join(u"\n"_s).toStdString();
    auto *saidas = w.findChild<PaginaRetornoWMS *>(u"tbsRetornoSaidas"_s);
    auto *entradas = w.findChild<PaginaRetornoWMS *>(u"tbsRetornoEntradas"_s);
    ASSERT_NE(saidas, nullptr);
    ASSERT_NE(entradas, nullptr);
    ASSERT_EQ(saidas->retornos().mestres.size(), 1);
    EXPECT_TRUE(entradas->retornos().mestres.isEmpty());
    // One "Liberar Documentos": the window's, enabled on the tab that has returns.
    EXPECT_FALSE(saidas->btnLiberaDocumentos->isVisibleTo(&w));
    w.pgcWMS->setCurrentWidget(entradas);
    EXPECT_FALSE(w.actLiberaDocumentos->isEnabled());
    w.pgcWMS->setCurrentWidget(saidas);
    EXPECT_TRUE(w.actLiberaDocumentos->isEnabled());
    // Another branch is another warehouse: its returns are closed with the lists.
    w.cbbFilial->setCurrentIndex(1);
    EXPECT_TRUE(saidas->retornos().mestres.isEmpty());
    EXPECT_FALSE(w.actLiberaDocumentos->isEnabled());
}
