// ":: Impressão DAMDFe ::" driven offscreen: the current company only, the branch's first-print
// list, a screen preview that marks the manifest and drops it from the list, a print that did
// not go out leaving it unmarked, and the refusal of an empty list.

#include "logistics/ui/frm_impressao_damdfe.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "purchasing/purchasing_schema.h"
#include "logistics/regras/impressao_damdfe.h"
#include "nfe/nfe_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, nfe::registerNfeSchema,
                                    registerLogisticsSchema,
                                    purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    std::unique_ptr<TfrmImpressaoDAMDFe> w;
    QStringList previstos;

    Fixture()
    {
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL) VALUES (1, 'DISTRIBUIDORA'),"
                " (2, 'OUTRA')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 5, 'ANA SOUZA', 'ANA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA, UF) VALUES"
                " (1, 1, 'MATRIZ', 'SP'), (1, 2, 'FILIAL', 'SP')"_s);
        db.exec(u"INSERT INTO NFE_STATUS (COD_DIV_PADRAO) VALUES (2)"_s);
        for (int romid : {11, 12})
            db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, MDFE_DIV, MDFE_NUM,"
                    " MDFE_SERIE, MDFE_SITUACAO, MDFE_CHAVEACESSO, MDFE_TIPOEMISSAO,"
                    " MDFE_PROTOCOLO) VALUES (1, ?, ?, 2, ?, '1', 5, ?, 1, '135250000012345')"_s,
                    {romid, QDateTime(QDate(2025, 3, 5), QTime(8, 0)), 100 + romid,
                     u"35250312345678000195580010000001201000001208"_s});
        // Another company's manifest of the same branch code is never listed.
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, MDFE_DIV, MDFE_NUM, MDFE_SERIE,"
                " MDFE_PROTOCOLO) VALUES (2, 13, 2, 113, '1', '1')"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA SOUZA"_s;
        db::TRyApplicationContext::SetUserData(user);
        report::setPreviewHook([this](const report::Document &, const QString &title) {
            previstos << title;
        });
        w = std::make_unique<TfrmImpressaoDAMDFe>(db, nullptr);
        w->resize(1016, 660);
        w->show();
        QCoreApplication::processEvents();
    }
    ~Fixture()
    {
        w.reset();
        report::setPreviewHook({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
    int linhas() { return w->dbgMDFes->model()->rowCount(); }
};

} // namespace

TEST(FrmImpressaoDAMDFe, ListsTheCurrentCompanysBranchAndPreviewMarksTheManifest)
{
    Fixture f;
    EXPECT_EQ(f.w->cbxEmpresa->count(), 1);
    EXPECT_FALSE(f.w->cbxEmpresa->isEnabled());
    EXPECT_EQ(f.w->filialEscolhida(), 2);
    EXPECT_EQ(f.linhas(), 2);
    EXPECT_EQ(f.w->edtTotal->text(), u"2"_s);
    EXPECT_EQ(f.w->dbgMDFes->model()->index(0, 0).data().toString(), u"111"_s);

    f.w->actTela->trigger();
    EXPECT_EQ(f.previstos, QStringList{u":: Impressão DAMDFe ::"_s});
    EXPECT_EQ(f.db.scalar(u"SELECT MDFE_DAMDFE_IMPRESSO FROM LG_ROMANEIO WHERE ROMID = 11"_s)
                  .toString(),
              u"S"_s);
    EXPECT_EQ(f.linhas(), 1);
    EXPECT_EQ(f.w->dbgMDFes->model()->index(0, 0).data().toString(), u"112"_s);
    EXPECT_TRUE(f.boxes.texts().isEmpty());

    f.w->edtNumeroInicial->setText(u"900"_s);
    f.w->edtNumeroFinal->setText(u"901"_s);
    f.w->edtSerie->setText(u"1"_s);
    f.w->btnPesquisarClick();
    EXPECT_EQ(f.linhas(), 0);
    f.w->actTela->trigger();
    f.w->actImprimir->trigger();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Efetue a pesquisa antes de realizar a impressão dos DAMDFes!"_s,
                           u"Efetue a pesquisa antes de realizar a impressão dos DAMDFes!"_s}));
    f.w->btnLimparClick();
    EXPECT_TRUE(f.w->edtSerie->text().isEmpty());
    tarvo::testing::expectFitsClerkScreens(f.w.get(), u"TfrmImpressaoDAMDFe"_s);
}

// One portrait manifest goes through the print dialog; the print-all run and the landscape
// layout print without it.
TEST(FrmImpressaoDAMDFe, OnlyASinglePortraitPrintShowsThePrintDialog)
{
    Fixture f;
    QList<bool> dialogos;
    const TfrmImpressaoDAMDFe::Impressora antes = TfrmImpressaoDAMDFe::impressora();
    TfrmImpressaoDAMDFe::impressora() = [&dialogos](const report::Document &, bool dialogo) {
        dialogos << dialogo;
        return true;
    };
    f.w->chkImpressaoIndividual->setChecked(true);
    f.w->actImprimir->trigger();
    EXPECT_EQ(dialogos, QList<bool>{true});
    EXPECT_EQ(f.linhas(), 1) << "the printed manifest left the first-print list";

    f.db.exec(u"INSERT INTO NFE_PARAMETROS (NFE_COD_DIV, TIPO_IMP_DAMDFE) VALUES (2, 1)"_s);
    Q_EMIT f.w->cbxFilial->currentIndexChanged(f.w->cbxFilial->currentIndex());
    f.w->actImprimir->trigger();
    EXPECT_EQ(dialogos, (QList<bool>{true, false})) << "landscape never shows it";

    f.db.exec(u"UPDATE LG_ROMANEIO SET MDFE_DAMDFE_IMPRESSO = NULL"_s);
    f.db.exec(u"UPDATE NFE_PARAMETROS SET TIPO_IMP_DAMDFE = 0"_s);
    Q_EMIT f.w->cbxFilial->currentIndexChanged(f.w->cbxFilial->currentIndex());
    ASSERT_EQ(f.linhas(), 2);
    f.w->chkImpressaoIndividual->setChecked(false);
    dialogos.clear();
    f.boxes.answerYes();
    f.w->actImprimir->trigger();
    EXPECT_EQ(dialogos, (QList<bool>{false, false}));
    EXPECT_EQ(f.boxes.last().text, u"ANA SOUZA, deseja realmente imprimir TODOS os DAMDFEs?"_s);
    EXPECT_EQ(f.linhas(), 0);
    TfrmImpressaoDAMDFe::impressora() = antes;
}

// The mark is written only once the print went out: a cancelled print dialog and a printer
// that fails leave the manifest unmarked and in the first-print list, in the single print and
// in the print-all run alike.
TEST(FrmImpressaoDAMDFe, APrintThatDidNotGoOutLeavesTheManifestUnmarked)
{
    const TfrmImpressaoDAMDFe::Impressora antes = TfrmImpressaoDAMDFe::impressora();
    struct Caso {
        const char *caso;
        bool individual;
        bool cancela; // else the printer fails
    };
    const Caso casos[] = {{"print dialog cancelled", true, true},
                          {"single print fails", true, false},
                          {"print-all run fails", false, false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        Fixture f;
        int chamadas = 0;
        TfrmImpressaoDAMDFe::impressora() = [&](const report::Document &, bool) {
            ++chamadas;
            if (!c.cancela)
                throw Error(u"Impressora indisponível"_s);
            return false;
        };
        f.w->chkImpressaoIndividual->setChecked(c.individual);
        if (!c.individual)
            f.boxes.answerYes();
        f.w->actImprimir->trigger();
        EXPECT_EQ(chamadas, 1) << "a failing run stops at its first manifest";
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM LG_ROMANEIO"
                              " WHERE MDFE_DAMDFE_IMPRESSO = 'S'"_s)
                      .toInt(),
                  0);
        EXPECT_EQ(f.linhas(), 2);
        if (!c.cancela) {
            EXPECT_TRUE(f.boxes.texts().join(u'|').contains(u"Impressora indisponível"_s))
                << f.boxes.texts().join(u'|').toStdString();
        }
    }
    TfrmImpressaoDAMDFe::impressora() = antes;
}
