// ":: Parâmetros MDFe ::" driven offscreen: the current company's branches only, the folder
// buttons acting only in edit, a cancelled chooser and the DAMDFE orientation saved.

#include "logistics/ui/frm_parametros_mdfe.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "nfe/nfe_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTableView>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Branches 1 and 2 of company 1 and branch 9 of company 2, each with its NF-e parameters.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema, nfe::registerNfeSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    std::function<QString(QWidget *)> chooser = TfrmParametrosMDFe::escolhePasta();
    QString pasta;
    std::unique_ptr<TfrmParametrosMDFe> w;

    Fixture()
    {
        app::registerAuditRoutines();
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('MorvicNFe', 14, 2, 'R', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'MorvicNFe', 14, 2, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 5, 'ANA SOUZA', 'ANA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL'), (2, 9, 'OUTRA')"_s);
        for (int div : {1, 2, 9})
            db.exec(u"INSERT INTO NFE_PARAMETROS (NFE_COD_DIV, UF_EMISSAO, PATHXML_MDFE,"
                    " TIPO_IMP_DAMDFE) VALUES (?, 'SP', '/xml/', ?)"_s,
                    {div, div == 2   ? 1
                          : div == 9 ? 0
                                     : 7});
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA SOUZA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        TfrmParametrosMDFe::escolhePasta() = [this](QWidget *) { return pasta; };
        w = std::make_unique<TfrmParametrosMDFe>(db, nullptr);
        w->resize(1016, 660);
        w->show();
        QCoreApplication::processEvents();
        w->ckbTodosRegistros->setChecked(true);
        w->ckbTodosRegistrosClick();
    }
    ~Fixture()
    {
        w.reset();
        TfrmParametrosMDFe::escolhePasta() = chooser;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
    QString coluna(int div, const char *nome)
    {
        return db
            .scalar(u"SELECT "_s + QString::fromLatin1(nome) +
                        u" FROM NFE_PARAMETROS WHERE NFE_COD_DIV = ?"_s,
                    {div})
            .toString();
    }
};

} // namespace

TEST(FrmParametrosMDFe, ListsTheCompanysBranchesWithTheirOrientation)
{
    Fixture f;
    QAbstractItemModel *m = f.w->dbGridMain->model();
    ASSERT_EQ(m->rowCount(), 2);
    QStringList impressao;
    for (int r = 0; r < m->rowCount(); ++r)
        impressao << m->index(r, 2).data().toString();
    EXPECT_EQ(impressao, QStringList({QString(), u"1 - Paisagem"_s}));
    EXPECT_FALSE(f.w->actNovo->isVisible());
    EXPECT_FALSE(f.w->actExcluir->isVisible());
    tarvo::testing::expectFitsClerkScreens(f.w.get(), u"TfrmParametrosMDFe"_s);
}

TEST(FrmParametrosMDFe, FolderButtonsActOnlyInEditAndACancelledChooserKeepsTheColumn)
{
    Fixture f;
    f.pasta = u"/novo/"_s;
    f.w->btnPastaMDFe->click();
    EXPECT_EQ(f.w->registros().FieldByName(u"PATHXML_MDFE"_s).AsString(), u"/xml/"_s);

    f.w->actAlterar->trigger();
    f.pasta.clear();
    f.w->btnPastaMDFe->click();
    EXPECT_EQ(f.w->registros().FieldByName(u"PATHXML_MDFE"_s).AsString(), u"/xml/"_s);
    f.pasta = u" /novo/ "_s;
    f.w->btnPastaCancelados->click();
    auto *tipo = f.w->findChild<QComboBox *>(u"dbcbTipoImpressao"_s);
    ASSERT_NE(tipo, nullptr);
    tipo->setCurrentIndex(tipo->findText(u"1 - Paisagem"_s));
    Q_EMIT tipo->activated(tipo->currentIndex());
    f.w->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.coluna(1, "PATHXML_MDFECANCELADOS"), u"/novo/"_s);
    EXPECT_EQ(f.coluna(1, "TIPO_IMP_DAMDFE"), u"1"_s);
    EXPECT_EQ(f.coluna(9, "PATHXML_MDFECANCELADOS"), QString());
}
