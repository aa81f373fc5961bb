// ":: Enviar MDF-e para SEFAZ ::" driven offscreen: the branch's counter shown and reloaded, the
// loads moved between the grids, the refusals before any number and a numbering run.

#include "logistics/ui/frm_enviar_mdfe_sefaz.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "logistics/regras/fila_mdfe.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Branches 1 and 2 of company 1; branch 2 numbers from 120, branch 1 has a counter, no series.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    std::unique_ptr<TfrmEnviarMDFeSEFAZ> w;

    Fixture()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 5, 'ANA SOUZA', 'ANA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL')"_s);
        db.exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, MDFE, MDFE_SERIE) VALUES (1, 1, 40, ''),"
                " (1, 2, 120, '1')"_s);
        db.setFixedClock(QDateTime(QDate(2025, 3, 5), QTime(9, 0)));
        for (int romid : {11, 12})
            db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, MDFE_DIV, MDFE_SITUACAO)"
                    " VALUES (1, ?, ?, 2, 0)"_s,
                    {romid, QDateTime(QDate(2025, 3, 5), QTime(8, 0))});
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA SOUZA"_s;
        db::TRyApplicationContext::SetUserData(user);
        w = std::make_unique<TfrmEnviarMDFeSEFAZ>(db, nullptr);
        w->resize(1016, 660);
        w->show();
        QCoreApplication::processEvents();
    }
    ~Fixture()
    {
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
    void filial(int codigo)
    {
        for (int i = 0; i < w->cbxFilial->count(); ++i)
            if (w->cbxFilial->itemData(i).toInt() == codigo)
                w->cbxFilial->setCurrentIndex(i);
    }
    int linhas(QTableView *grade) { return grade->model()->rowCount(); }
    int situacao(int romid)
    {
        return db.scalar(u"SELECT MDFE_SITUACAO FROM LG_ROMANEIO WHERE ROMID = ?"_s, {romid})
            .toInt();
    }
};

} // namespace

TEST(FrmEnviarMDFeSEFAZ, TheCounterFollowsTheBranchAndTheGridsWaitForLocalizar)
{
    Fixture f;
    EXPECT_EQ(f.w->dtpInicio->date(), QDate(2025, 3, 5));
    EXPECT_EQ(f.w->edtProximoMDFe->text(), u"40"_s);
    f.filial(2);
    EXPECT_EQ(f.w->edtProximoMDFe->text(), u"120"_s);
    EXPECT_EQ(f.w->edtSerie->text(), u"1"_s);
    EXPECT_EQ(f.linhas(f.w->dbGridMainSup), 0);
    f.w->actLocalizar->trigger();
    EXPECT_EQ(f.linhas(f.w->dbGridMainSup), 2);
    EXPECT_EQ(f.linhas(f.w->dbGridMainInf), 0);
    tarvo::testing::expectFitsClerkScreens(f.w.get(), u"TfrmEnviarMDFeSEFAZ"_s);
}

TEST(FrmEnviarMDFeSEFAZ, LoadsMoveDownAndUpAndTheChosenOnesAreNumbered)
{
    Fixture f;
    f.filial(2);
    f.w->actLocalizar->trigger();
    f.w->spbBaixo->click();
    EXPECT_EQ(f.situacao(11), 1);
    EXPECT_EQ(f.linhas(f.w->dbGridMainInf), 1);
    f.w->spbTdsBaixo->click();
    EXPECT_EQ(f.linhas(f.w->dbGridMainInf), 2);
    f.w->spbCima->click();
    EXPECT_EQ(f.situacao(11), 0);
    f.w->spbTdsBaixo->click();
    f.w->btnEnviar->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"MDFes enviados com sucesso ao SEFAZ!"_s});
    EXPECT_EQ(f.situacao(11), 2);
    EXPECT_EQ(f.situacao(12), 2);
    EXPECT_EQ(f.w->edtProximoMDFe->text(), u"122"_s);
    EXPECT_EQ(f.linhas(f.w->dbGridMainInf), 0);
    EXPECT_EQ(
        f.db.scalar(u"SELECT USUARIO_ENV_MDFE FROM LG_ROMANEIO WHERE ROMID = 12"_s).toString(),
        u"ANA SOUZA"_s);
}

TEST(FrmEnviarMDFeSEFAZ, RefusalsComeBeforeAnyNumber)
{
    Fixture f;
    f.filial(2);
    f.w->actLocalizar->trigger();
    f.w->btnEnviar->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há romaneios a serem enviados!"_s});
    f.boxes.clear();
    f.db.exec(u"UPDATE LG_ROMANEIO SET MDFE_DIV = 1, MDFE_SITUACAO = 1"_s);
    f.filial(1);
    f.w->actLocalizar->trigger();
    f.w->btnEnviar->click();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Não há série de MDFe parametrizada para esta filial, impossível"
                          " continuar!"_s});
    EXPECT_EQ(f.db.scalar(u"SELECT MDFE FROM NF_CFG_P WHERE COD_DIV = 1"_s).toInt(), 40);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM LG_ROMANEIO WHERE MDFE_NUM IS NOT NULL"_s).toInt(),
              0);
}
