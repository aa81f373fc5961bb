// The accounting integration windows driven offscreen: the layout choices, a Folhamatic run
// with its log and export, a refused run, the preview and the standard history register.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/file_picker.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "taxbooks/taxbooks_schema.h"
#include "taxbooks/ui/frm_cod_historico.h"
#include "taxbooks/ui/frm_integracao_contabil.h"
#include "taxbooks/ui/frm_log_integracao_contabil.h"
#include "taxbooks/ui/frm_preview_integracao_contabil.h"
#include "treasury/treasury_schema.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::taxbooks;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

QByteArray leArquivo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Company 1, branch 1, with receivable 10 of customer 40 paid into the bank account 11 on
// 9 March 2026 and the document type DM standing out with standard history 45; user 7 holds
// the history register's rights.
struct IntegracaoWindows : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, receivables::registerReceivablesSchema,
                    payables::registerPayablesSchema, treasury::registerTreasurySchema,
                    registerTaxbooksSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    ui::ScriptedFilePicker arquivos;
    QTemporaryDir pasta;

    IntegracaoWindows()
    {
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.name = u"Fiscal"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContext::SetConnections(&db);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES"
                " ('Parceiros Fiscais', 2, 2, 'Cadastro do histórico padrão')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Parceiros Fiscais', 2, 2, 'S', 'S',"
                " 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 1, 'MATRIZ', '12345678000195'), (1, 2, 'FILIAL', '12345678000276'),"
                " (2, 5, 'OUTRA', '11444777000161')"_s);
        db.exec(u"INSERT INTO CX_GRUPO (COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO) VALUES"
                " (1, 1, 1, 'DISPONIVEL')"_s);
        db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO,"
                " DEB_CRED) VALUES (1, 1, '11', 1, 'BANCO', 'D')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 40, 'MERCADO BOM', '11222333000181')"_s);
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                " VALOR, CONTA) VALUES (1, 1, 10, 'DM', '1', 40, ?, 100, 11)"_s,
                {QDate(2026, 3, 1).startOfDay()});
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR, DT_PAGTO, VR_PAGO) VALUES"
                " (1, 1, 10, 'DM', '1', 1, ?, 50, ?, 60.5)"_s,
                {QDate(2026, 3, 9).startOfDay(), QDate(2026, 3, 9).startOfDay()});
        db.exec(u"INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP, DESCRICAO, DESTACA_INTEGRACAO_CONT)"
                " VALUES (1, 'DM', 'DUPLICATA', 'S'), (1, 'NF', 'NOTA', 'N'),"
                " (2, 'XX', 'OUTRA', 'S')"_s);
        db.exec(u"INSERT INTO INT_FOLHAMATIC_COD_HIST (COD_EMP, COD_HIST, DESCRICAO) VALUES"
                " (1, 45, 'DM'), (2, 46, 'XX')"_s);
    }
    ~IntegracaoWindows() override
    {
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }

    static void periodo(TfrmIntegracaoContabil &w, const QString &de, const QString &ate)
    {
        w.mskDtIni->setText(de);
        w.mskDtfim->setText(ate);
    }
    int logs() { return db.scalar(u"SELECT COUNT(*) FROM LOG_INTCONT_FOLHAMATIC"_s).toInt(); }
};

} // namespace

TEST_F(IntegracaoWindows, TheLayoutChoosesWhatTheWindowOffers)
{
    QPointer<TfrmIntegracaoContabil> w = new TfrmIntegracaoContabil(db);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Integração Contábil ::"_s);
    ASSERT_EQ(w->cbbFilial->count(), 2) << "the company's branches alone";
    EXPECT_EQ(w->cbbFilial->currentText(), u"1-MATRIZ"_s);
    EXPECT_TRUE(w->grbTipoLancto->isEnabled());
    EXPECT_FALSE(w->btnPreview->isVisible());
    w->wwdbcbLayoutIntegracao->setCurrentIndex(3);
    EXPECT_TRUE(w->btnPreview->isVisible());
    EXPECT_TRUE(w->btnHistoricoGeracao->isVisible());
    EXPECT_TRUE(w->grpLanc->isVisible());
    EXPECT_FALSE(w->edtHisPdrForn->isEnabled());
    tarvo::testing::expectFitsClerkScreens(w, u"TfrmIntegracaoContabil"_s);
    w->wwdbcbLayoutIntegracao->setCurrentIndex(1);
    EXPECT_FALSE(w->btnPreview->isVisible());
    EXPECT_TRUE(w->edtHisPdrForn->isEnabled());
    EXPECT_FALSE(w->grbTipoLancto->isEnabled());
    delete w.data();
}

TEST_F(IntegracaoWindows, AFolhamaticRunWritesItsFileLogsItAndTheHistoryExportsIt)
{
    QPointer<TfrmIntegracaoContabil> w = new TfrmIntegracaoContabil(db);
    w->show();
    w->wwdbcbLayoutIntegracao->setCurrentIndex(3);
    w->btnGerar->click();
    EXPECT_EQ(boxes.texts(), QStringList{u"Por favor, informe a data inicial."_s});
    EXPECT_EQ(w->focusWidget(), w->mskDtIni);

    periodo(*w, u"01/05/26"_s, u"31/05/26"_s);
    w->btnGerar->click();
    EXPECT_EQ(boxes.texts().last(), u"Período sem movimentação."_s);
    EXPECT_TRUE(arquivos.pedidos().isEmpty()) << "no file is asked for an empty period";

    const QString caminho = pasta.filePath(u"folha.txt"_s);
    arquivos.choose(caminho);
    periodo(*w, u"01/03/26"_s, u"31/03/26"_s);
    w->btnGerar->click();
    const QByteArray escrito = leArquivo(caminho);
    ASSERT_EQ(escrito.size(), 344);
    EXPECT_EQ(escrito.mid(41, 4), "0045");
    EXPECT_EQ(w->stbPrincipal->currentMessage(), u"Arquivo de integração gerado com sucesso"_s);
    ASSERT_EQ(logs(), 1);

    auto *log = new TfrmLogIntegracaoContabil(db);
    log->show();
    ASSERT_EQ(log->adodtsLog.RecordCount(), 1);
    EXPECT_EQ(log->edtQtdRegistros->text(), u"1"_s);
    EXPECT_EQ(log->edtPeriodo->text(), u"01/03/2026 até 31/03/2026"_s);
    tarvo::testing::expectFitsClerkScreens(log, u"TfrmLogIntegracaoContabil"_s);
    arquivos.choose(pasta.filePath(u"copia"_s));
    log->btnExportarTxt->click();
    EXPECT_EQ(leArquivo(pasta.filePath(u"copia.txt"_s)), escrito);
    EXPECT_EQ(boxes.texts().last(), u"Arquivo exportado com sucesso."_s);
    log->close();
    delete w.data();
}

TEST_F(IntegracaoWindows, ARefusedRunShowsWhyAndAsksForNoFile)
{
    db.exec(u"UPDATE INT_FOLHAMATIC_COD_HIST SET COD_HIST = 12345 WHERE COD_EMP = 1"_s);
    QPointer<TfrmIntegracaoContabil> w = new TfrmIntegracaoContabil(db);
    w->show();
    w->wwdbcbLayoutIntegracao->setCurrentIndex(3);
    periodo(*w, u"01/03/26"_s, u"31/03/26"_s);
    arquivos.choose(pasta.filePath(u"folha.txt"_s));
    w->btnGerar->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(u"campo COD_HISTORICO"_s))
        << boxes.texts()[0].toStdString();
    EXPECT_TRUE(arquivos.pedidos().isEmpty());
    EXPECT_NE(w->stbPrincipal->currentMessage(), u"Arquivo de integração gerado com sucesso"_s);
    EXPECT_EQ(logs(), 0);
    EXPECT_FALSE(QFile::exists(pasta.filePath(u"folha.txt"_s)));
    delete w.data();
}

// A run cancelled from its progress window asks for no file, writes none and logs nothing.
TEST_F(IntegracaoWindows, ACancelledRunWritesNothing)
{
    struct Cancela final : jobs::JobPresenter {
        jobs::JobOutcome present(const jobs::Job &job) override
        {
            ++vezes;
            jobs::JobControl control;
            control.requestCancel();
            return jobs::runJobHere(job, control);
        }
        int vezes = 0;
    } cancela;
    jobs::installJobPresenter(&cancela);
    QPointer<TfrmIntegracaoContabil> w = new TfrmIntegracaoContabil(db);
    w->show();
    w->wwdbcbLayoutIntegracao->setCurrentIndex(3);
    periodo(*w, u"01/03/26"_s, u"31/03/26"_s);
    arquivos.choose(pasta.filePath(u"folha.txt"_s));
    w->btnGerar->click();
    jobs::installJobPresenter(nullptr);
    EXPECT_EQ(cancela.vezes, 1);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u"\n"_s).toStdString();
    EXPECT_TRUE(arquivos.pedidos().isEmpty());
    EXPECT_EQ(w->stbPrincipal->currentMessage(),
              u"Geração cancelada: nenhum arquivo foi gravado."_s);
    EXPECT_EQ(logs(), 0);
    EXPECT_FALSE(QFile::exists(pasta.filePath(u"folha.txt"_s)));
    delete w.data();
}

TEST_F(IntegracaoWindows, ThePreviewListsTheRunsEntries)
{
    QPointer<TfrmIntegracaoContabil> w = new TfrmIntegracaoContabil(db);
    w->show();
    w->wwdbcbLayoutIntegracao->setCurrentIndex(3);
    periodo(*w, u"01/03/26"_s, u"31/03/26"_s);
    w->btnPreviewClick();
    auto *preview = w->findChild<TfrmPreviewIntegracaoContabil *>();
    ASSERT_NE(preview, nullptr);
    QAbstractItemModel *m = preview->wwdbgPreviewIntCont->model();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), u"Data"_s);
    EXPECT_EQ(m->index(0, 0).data().toString(), u"09/03/2026"_s);
    EXPECT_EQ(m->index(0, 3).data().toString(), u"0045"_s);
    EXPECT_EQ(m->index(0, 4).data().toString(), u"60.50"_s);
    EXPECT_TRUE(preview->wwdbgPreviewIntCont->isColumnHidden(8));
    tarvo::testing::expectFitsClerkScreens(preview, u"TfrmPreviewIntegracaoContabil"_s);
    preview->close();
    delete w.data();
}

TEST_F(IntegracaoWindows, TheHistoryRegisterKeepsTheCompanysCodesOfMarkedTypes)
{
    auto *w = new TfrmCodHistorico(db);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Cadastro do histórico padrão (Folhamatic)::"_s);
    EXPECT_EQ(w->adodtsCodHist.RecordCount(), 1) << "another company's codes are not listed";
    tarvo::testing::expectFitsClerkScreens(w, u"TfrmCodHistorico"_s);
    w->actNovo->trigger();
    ASSERT_EQ(w->cbbTipoDocumento->count(), 1) << "only the marked types of the company";
    EXPECT_EQ(w->cbbTipoDocumento->itemData(0).toString(), u"DM"_s);
    QTest::keyClicks(w->wwdbeditCodHist, u"45"_s);
    w->cbbTipoDocumento->setCurrentIndex(0);
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Código do Histórico já Cadastrado!"_s});
    w->wwdbeditCodHist->clear();
    QTest::keyClicks(w->wwdbeditCodHist, u"4a7"_s);
    EXPECT_EQ(w->wwdbeditCodHist->text(), u"47"_s) << "digits only";
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts().size(), 1) << "saved without a message";
    EXPECT_EQ(db.scalar(u"SELECT DESCRICAO FROM INT_FOLHAMATIC_COD_HIST WHERE COD_EMP = 1"
                        " AND COD_HIST = 47"_s)
                  .toString(),
              u"DM"_s);
    w->close();
}

// The history of runs lists the company's own; its code searches take digits only and the
// name search finds a part of the name.
TEST_F(IntegracaoWindows, TheRunHistorySearchesTheCompanysRuns)
{
    db.exec(u"INSERT INTO LOG_INTCONT_FOLHAMATIC (COD_GERACAO, COD_EMP, COD_FILIAL, COD_USUARIO,"
            " NOME_USUARIO, DATA_GER, PERIODO_INI, PERIODO_FIM, TIPO_LIQ, QTD_REGISTROS) VALUES"
            " (1, 1, 1, 7, 'FISCAL', ?, ?, ?, 'Liquidação - CR', 3),"
            " (2, 1, 1, 8, 'ANA PAULA', ?, ?, ?, 'Liquidação - CP', 2),"
            " (3, 2, 5, 8, 'ANA PAULA', ?, ?, ?, 'Liquidação - CP', 9)"_s,
            {QDateTime(QDate(2026, 4, 1), QTime(9, 0)), QDate(2026, 3, 1).startOfDay(),
             QDate(2026, 3, 31).startOfDay(), QDateTime(QDate(2026, 4, 2), QTime(9, 0)),
             QDate(2026, 3, 1).startOfDay(), QDate(2026, 3, 31).startOfDay(),
             QDateTime(QDate(2026, 4, 3), QTime(9, 0)), QDate(2026, 3, 1).startOfDay(),
             QDate(2026, 3, 31).startOfDay()});
    auto *log = new TfrmLogIntegracaoContabil(db);
    log->show();
    EXPECT_EQ(log->adodtsLog.RecordCount(), 2) << "another company's runs are not listed";
    log->rdbOpc2->click();
    QTest::keyClicks(log->edtTxtPesquisa, u"8x"_s);
    EXPECT_EQ(log->edtTxtPesquisa->text(), u"8"_s);
    EXPECT_EQ(log->adodtsLog.RecordCount(), 1);
    log->rdbOpc3->click();
    log->ckbPorSemelhanca->setChecked(true);
    QTest::keyClicks(log->edtTxtPesquisa, u"paul"_s);
    ASSERT_EQ(log->adodtsLog.RecordCount(), 1);
    EXPECT_EQ(log->adodtsLog.FieldByName(u"COD_GERACAO"_s).AsInteger(), 2);
    EXPECT_TRUE(boxes.shown().isEmpty());
    log->close();
}
