#include "receivables/ui/frm_pesq_viagem.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

// Loads of company 1 on 1 March 2024 (driver 2), late on 31 March and on 1 April (driver 3);
// load 30 of company 2 in March.
struct PesqFixture {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         sales::registerSalesSchema, receivables::registerReceivablesSchema,
         invoicing::registerInvoicingSchema, logistics::registerLogisticsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    PesqFixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME) VALUES (1, 2, 'JOSE'),"
                " (1, 3, 'PEDRO')"_s);
        const auto carga = [this](int company, int romId, const QDateTime &data, int mot,
                                  const char *situacao) {
            db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, COD_MOT, SITUACAO) VALUES"
                    " (?, ?, ?, ?, ?)"_s,
                    {company, romId, data, mot, QString::fromLatin1(situacao)});
        };
        carga(1, 10, QDateTime(QDate(2024, 3, 1), QTime()), 2, "0");
        carga(1, 11, QDateTime(QDate(2024, 3, 31), QTime(18, 30)), 3, "2");
        carga(1, 12, QDateTime(QDate(2024, 4, 1), QTime()), 3, "9");
        carga(2, 30, QDateTime(QDate(2024, 3, 15), QTime()), 2, "0");
    }
    ~PesqFixture()
    {
        db::TRyApplicationContext::SetCompanyData({});
        TfrmPesqComposicao::DefineDestino(u"SeparaMerca"_s, nullptr);
    }

    static QStringList linhas(const TfrmPesqComposicao &w)
    {
        QStringList out;
        for (int r = 0; r < w.grdResultado->rowCount(); ++r)
            out << w.grdResultado->item(r, 0)->text() + u" "_s + w.grdResultado->item(r, 2)->text();
        return out;
    }
};

TEST(TfrmPesqComposicao, FindsTheCompanysLoadsByNumberDateOrDriver)
{
    PesqFixture f;
    TfrmPesqComposicao w(f.db);
    w.show();
    EXPECT_TRUE(w.edtCodigo->isVisible());
    EXPECT_FALSE(w.mskDataInicial->isVisible());
    w.edtCodigo->setText(u"30"_s);
    w.Pesquisa();
    EXPECT_EQ(f.boxes.texts().last(),
              u"Não há Composição de Romaneio cadastrado com este código"_s);
    EXPECT_EQ(w.grdResultado->rowCount(), 0);

    w.rdbData->setChecked(true);
    EXPECT_TRUE(w.mskDataInicial->isVisible());
    w.mskDataInicial->setText(u"01/03/24"_s);
    w.mskDataFinal->setText(u"31/03/24"_s);
    w.Pesquisa();
    EXPECT_EQ(PesqFixture::linhas(w), (QStringList{u"10 Aberto"_s, u"11 Fechado e Conferido"_s}));

    f.boxes.clear();
    w.mskDataInicial->setText(u"01/04/24"_s);
    w.Pesquisa();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"A data inicial é maior que a data final"_s});
    EXPECT_EQ(PesqFixture::linhas(w).size(), 2);

    w.rdbMotorista->setChecked(true);
    w.Pesquisa();
    EXPECT_EQ(f.boxes.texts().last(), u"Informe o motorista"_s);
    w.dblMotorista->setCurrentIndex(w.dblMotorista->findData(3));
    w.Pesquisa();
    EXPECT_EQ(PesqFixture::linhas(w),
              (QStringList{u"11 Fechado e Conferido"_s, u"12 Aguardando definição"_s}));
    tarvo::testing::expectFitsClerkScreens(&w);
}

TEST(TfrmPesqComposicao, TheChosenLoadGoesToTheCallersReceiver)
{
    PesqFixture f;
    int recebido = 0;
    TfrmPesqComposicao::DefineDestino(u"SeparaMerca"_s,
                                      [&recebido](int romId) { recebido = romId; });
    TfrmPesqComposicao::ModoChamada() = u"SeparaMerca"_s;
    TfrmPesqComposicao w(f.db);
    w.edtCodigo->setText(u"11"_s);
    w.Pesquisa();
    w.Escolhe();
    EXPECT_EQ(recebido, 11);
    EXPECT_EQ(w.romIdEscolhido(), 11);
    TfrmPesqComposicao::ModoChamada().clear();
}

} // namespace
