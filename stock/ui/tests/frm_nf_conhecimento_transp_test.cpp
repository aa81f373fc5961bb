// The freight bill window: a new freight bill keyed, refused on its key, linked to an entry and
// saved with its freight spread and its title.

#include "stock/ui/frm_nf_conhecimento_transp.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branch 1 in SP; carrier 7 in SP with term 5 (30 %/70 %); CFOP 1352 generating
// accounts; goods entry 100 (document 1001) with one item of 600.00 dated 05/01/2025.
struct ConhecimentoJanela : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    catalogue::registerCatalogueSchema, sales::registerSalesSchema,
                    inventory::registerInventorySchema, payables::registerPayablesSchema,
                    receivables::registerReceivablesSchema, registerStockSchema,
                    commissions::registerCommissionsSchema, receipt::registerReceiptSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;

    ConhecimentoJanela()
    {
        db.setFixedClock(QDateTime(QDate(2025, 1, 10), QTime(9, 0)));
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Estoques', 2, 5, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                " (1, 1, 'MATRIZ', 'SP')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, UF, CPG) VALUES"
                " (1, 7, 'TRANSPORTES', 'SP', 5)"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, CONTAS,"
                " FORA_ESTADO) VALUES (1, 1, '1352', 'FRETE', 'E', 'S', 'N')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 4, 'A VISTA'),"
                " (1, 5, '30 70')"_s);
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
                " VALUES (1, 4, 1, 100, 0), (1, 5, 1, 30, 30), (1, 5, 2, 70, 60)"_s);
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, DATA, MODELO)"
                " VALUES (1, 100, 1, 7, 1001, ?, '55')"_s,
                {QDate(2025, 1, 5)});
        db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VR_LV_CONTABIL,"
                " COD_FIL_EST_FISICO) VALUES (1, 100, 1, '10', 10, 600, 1)"_s);
    }
    ~ConhecimentoJanela() override
    {
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }
};

TEST_F(ConhecimentoJanela, NewFreightBillIsSavedWithItsFreightAndTitle)
{
    auto w = std::make_unique<TfrmNFConhecimentoTransp>(db);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Conhecimento de Transporte ::"_s);
    ASSERT_TRUE(w->actNovo->isEnabled());
    w->actNovo->trigger();
    ASSERT_TRUE(w->editando());
    EXPECT_EQ(w->cbModelo->currentData().toString(), u"57"_s);
    w->edtCodForn->setText(u"7"_s);
    w->ValidaFornecedor();
    EXPECT_EQ(w->edtNomeForn->text(), u"TRANSPORTES"_s);
    EXPECT_EQ(w->cbCpg->currentData().toInt(), 5);
    w->edtDoc->setText(u"555"_s);
    w->cbCfop->setCurrentIndex(w->cbCfop->findData(u"1352"_s));
    w->cbTipoFrete->setCurrentIndex(w->cbTipoFrete->findData(u"0"_s));
    w->cbNatFrete->setCurrentIndex(w->cbNatFrete->findData(u"2"_s));
    w->edtChave->setText(u"3525011234567800019557001000000123100000123"_s);
    w->edtValor->setText(u"200,00"_s);
    // A referenced CT-e must be the carrier's and dated on or before this one.
    w->EscolheCteReferencia(90, 8, QDate(2025, 1, 9));
    w->EscolheCteReferencia(91, 7, QDate(2025, 1, 11));
    EXPECT_EQ(boxes.texts(),
              (QStringList{u"Lançamento deve ser do mesmo fornecedor do CTe a ser complementado!"_s,
                           u"Data do CTe a ser complementado deve ser menor ou igual que a do"
                           " atual!"_s}));
    EXPECT_TRUE(w->edtCteRef->text().isEmpty());
    boxes.clear();
    w->edtCst->setText(u"00"_s);
    w->cbCstPis->setCurrentIndex(w->cbCstPis->findData(u"50"_s));
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Chave fiscal eletrônica deve possuir 44 dígitos!"_s});
    boxes.clear();
    // 43 digits and their module-11 check digit.
    w->edtChave->setText(u"35250112345678000195570010000001231000001238"_s);
    w->AdicionaLancamento(100, QDate(2025, 1, 5), 1, 1001);
    EXPECT_EQ(w->lblQtdDocumentos->text(), u"Qtd Documentos: 1"_s);
    w->AdicionaLancamento(100, QDate(2025, 1, 5), 1, 1001);
    EXPECT_EQ(boxes.texts(), QStringList{u"O documento 1001 já foi informado"_s});
    boxes.clear();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmNFConhecimentoTransp"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT VR_FRETE_CTE FROM CE_MOVIM WHERE LANC = 100"_s).toDouble(),
                     200.0);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CP_PARCELAS"_s).toInt(), 2);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM WHERE MODELO = '57'"_s).toInt(), 1);
}

} // namespace
