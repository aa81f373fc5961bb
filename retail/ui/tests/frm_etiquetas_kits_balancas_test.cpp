#include "retail/ui/frm_balancas.h"
#include "retail/ui/frm_impressao_etiquetas_gondola.h"
#include "retail/ui/frm_kits_promocionais.h"

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/simulated_scale.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "logistics/designs_etiqueta.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "retail/retail_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;

namespace {

// Company 1, branch 1 with an active list on its register and a shelf layout; ANA (7) with
// the label printer and every right; app user 20; products 10 and 11, 10 on the list.
struct Janelas {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                                    inventory::registerInventorySchema,
                                    commercial::registerCommercialSchema,
                                    sales::registerSalesSchema, catalogue::registerCatalogueSchema,
                                    pricing::registerPricingSchema,
                                    logistics::registerLogisticsSchema,
                                    barcode::registerBarcodeSchema, registerRetailSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    QStringList trabalhos;

    Janelas()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"ANA"_s;
        usuario.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'LOJA')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO,"
                " PATHPRINTER_ETIQ_CODEBAR_UA) VALUES (1, 7, 'ANA', 'ANA', 'S', 'ZEBRA'),"
                " (1, 20, 'REPOSITOR', 'REP', 'S', NULL)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_SIS_WEB (COD_EMPRESA, COD_USER, COD_SIS_WEB,"
                " NIVEL_ACESSO, ATIVO) VALUES (1, 20, 1, 10000, 'S')"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_CUSTOPORFILIAL,"
                " HAB_DIG_DESCR_PRODUTO) VALUES (0, 'N', 'S')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO, IMP_ETIQ)"
                " VALUES (1, 1, 'MERCEARIA', 'S')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM, CLASSE,"
                " VR_VENDA) VALUES (1, 10, 'ARROZ 5 KG', 'PC', 'S', 1, 20),"
                " (1, 11, 'FEIJAO 1 KG', 'PC', 'S', 1, 8)"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO) VALUES"
                " (1, 'L1', 'VAREJO', 'S')"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) VALUES"
                " (1, 'L1', 10, 19.9)"_s);
        db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, COD_DIV, COD_LSTPRC)"
                " VALUES (1, 1, 'CAIXA 1', 1, 'L1')"_s);
        db.exec(u"INSERT INTO VD_LAYOUT_ETIQUETAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
                " TIPO_ETIQUETA, TEMPLATE) VALUES (1, 1, 1, 'GONDOLA', 3, ?)"_s,
                {logistics::TextoDesignEtiqueta(
                     logistics::DesignPadraoEtiqueta(logistics::RelatorioEtiqueta::EtiqGondola),
                     3)
                     .toUtf8()});
        db.exec(u"INSERT INTO CE_ETIQUETAS_NAO_IMPRESSAS (COD_EMP, COD_DIV, COD_USER, COD_PROD,"
                " DT_LEITURA) VALUES (1, 1, 20, 10, '2026-12-01 08:00:00'),"
                " (1, 1, 20, 11, '2026-12-01 08:01:00')"_s);
        for (const auto &[sistema, menu, item] :
             {std::tuple(u"Administração Varejo"_s, 1, 2), std::tuple(u"Principal"_s, 3, 2)})
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, ?, ?, ?, 'S', 'S', 'S')"_s,
                    {sistema, menu, item});
        TfrmImpressaoEtiquetasGondola::Saida() = [this](const report::Document &,
                                                        const QString &impressora,
                                                        const QString &nome) {
            trabalhos.append(impressora + u" "_s + nome);
        };
    }
    ~Janelas()
    {
        TfrmImpressaoEtiquetasGondola::Saida() = {};
        TfrmBalancas::Fabrica() = {};
        db::TRyApplicationContext::ResetForTesting();
    }
};

} // namespace

TEST(TfrmImpressaoEtiquetasGondola, MonitorPrintsAutomaticallyAndHoldsTheWindow)
{
    Janelas f;
    TfrmImpressaoEtiquetasGondola w(f.db, nullptr);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Impressão de Etiquetas de Gôndola ::"_s);
    EXPECT_EQ(w.cbUsuario->currentText(), u"20 - REPOSITOR"_s);
    EXPECT_EQ(w.cbLayout->currentText(), u"1 - GONDOLA"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_impressao_etiquetas_gondola"_s);

    w.chkAutomatico->setChecked(true);
    w.btnMonitor->click();
    ASSERT_TRUE(w.app()->monitorando()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(w.tmrMonitor->isActive());
    EXPECT_EQ(w.lblStatus->text(), u"Monitorando..."_s);
    EXPECT_FALSE(w.cbUsuario->isEnabled());
    EXPECT_EQ(f.trabalhos, QStringList{u"ZEBRA Etiquetas de Gôndola"_s});
    ASSERT_EQ(w.grdProdutos->rowCount(), 1) << "the product off the list stays";
    EXPECT_EQ(w.grdProdutos->item(0, 3)->text(), u"11"_s);
    EXPECT_EQ(w.grdProdutos->item(0, 3)->background().color(), QColor(0xFF, 0xB9, 0xB9));
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_impressao_etiquetas_gondola_monitor"_s);

    w.pcImpressaoEtiquetas->setCurrentIndex(1);
    EXPECT_EQ(w.pcImpressaoEtiquetas->currentIndex(), 0);
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Pare o monitoramento antes de trocar de aba."_s,
                                            u"Pare o monitoramento antes de fechar a tela."_s}));
    w.btnMonitor->click();
    EXPECT_FALSE(w.tmrMonitor->isActive());
    w.pcImpressaoEtiquetas->setCurrentIndex(1);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_impressao_etiquetas_gondola_preco"_s);
    // The item range: only for reprints; its end follows its start until edited.
    EXPECT_FALSE(w.edtItemDe->isEnabled());
    w.cbTipo->setCurrentIndex(1);
    ASSERT_TRUE(w.edtItemDe->isEnabled());
    QTest::keyClicks(w.edtItemDe, u"12"_s);
    EXPECT_EQ(w.edtItemAte->text(), u"12"_s);
    QTest::keyClicks(w.edtItemAte, u"5"_s);
    EXPECT_EQ(w.edtItemDe->text(), u"12"_s);
    w.close();
    EXPECT_FALSE(w.isVisible());
}

TEST(TfrmKitsPromocionais, AddsProductsOnceAndSavesTheKit)
{
    Janelas f;
    TfrmKitsPromocionais w(f.db, nullptr);
    w.show();
    EXPECT_TRUE(w.actNovo->isEnabled());
    w.actNovo->trigger();
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_kits_promocionais"_s);
    w.edtDescricao->setText(u"LEVE 6 GANHE 1"_s);
    w.lstFiliais->item(0)->setCheckState(Qt::Checked);
    for (auto *lista : {&w.promo, &w.promo, &w.bonif}) {
        lista->edtCodigo->setText(u"10"_s);
        lista->edtQuantidade->setText(u"6"_s);
        lista->btnAdicionar->click();
    }
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Produto já informado!"_s});
    EXPECT_EQ(w.promo.grade->rowCount(), 1);
    EXPECT_EQ(w.promo.grade->item(0, 3)->text(), u"6,000"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(f.boxes.count(), 1) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM VD_KIT_PROMOCIONAL WHERE COD_EMP = 1"_s)
                  .toString(),
              u"LEVE 6 GANHE 1"_s);
    EXPECT_EQ(w.grdKits->rowCount(), 1);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_kits_promocionais_lista"_s);
}

TEST(TfrmBalancas, RefusesAZeroMultiplierAndReadsThroughTheModelsDriver)
{
    Janelas f;
    TfrmBalancas::Fabrica() = [](const QString &, const SerialScaleDriver::Line &,
                                 int) -> std::unique_ptr<ScaleDriver> {
        auto escala = std::make_unique<tarvo::testing::SimulatedScale>();
        escala->peso = 1234000;
        return escala;
    };
    TfrmBalancas w(f.db, nullptr);
    w.show();
    w.actNovo->trigger();
    EXPECT_EQ(w.cbPorta->currentText(), u"COM1"_s);
    EXPECT_EQ(w.cbBaud->currentText(), u"9600"_s);
    EXPECT_EQ(w.edtTimeOut->text(), u"5000"_s);
    EXPECT_EQ(w.edtMultiplicador->text(), u"1"_s);
    EXPECT_EQ(w.cbModelo->currentIndex(), 0);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_balancas"_s);
    w.edtDescricao->setText(u"BALANÇA CAIXA"_s);
    w.cbModelo->setCurrentIndex(2);
    w.edtMultiplicador->setText(u"0,000"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Multiplicador não pode ser igual a zero!"_s});
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TBALANCAS"_s).toInt(), 0);

    w.edtMultiplicador->setText(u"0,1"_s);
    w.btnAtivar->click();
    ASSERT_TRUE(w.btnCapturar->isEnabled());
    EXPECT_FALSE(w.cbModelo->isEnabled());
    w.btnCapturar->click();
    EXPECT_EQ(w.edtUltimoPeso->text(), u"123,400"_s);
    EXPECT_EQ(w.memLog->toPlainText(), u"Leitura OK! Peso lido: 123,400"_s);

    w.pgcPrincipal->setCurrentIndex(2);
    w.edtEstacao->setText(u"CAIXA-01"_s);
    w.btnAdicionarRotina->click();
    w.btnAdicionarRotina->click();
    EXPECT_EQ(f.boxes.texts().last(), u"Já existe registro para esta rotina e estação!"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_balancas_rotinas"_s);
    w.actSalvar->trigger();
    EXPECT_FALSE(w.btnCapturar->isEnabled()) << "saving disconnects the test scale";
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TBALANCAS_ROTINAS WHERE COD_EMP = 1"_s).toInt(), 1);
}

// The record actions follow the row the window was opened from: the retail row grants them,
// a sales row without rights does not.
TEST(TfrmKitsPromocionais, RightsFollowTheOpeningRow)
{
    Janelas f;
    const struct {
        ui::ChaveMenu chave;
        bool permite;
    } casos[] = {{{u"Administração Varejo"_s, 1, 2}, true}, {{u"Vendas"_s, 6, 10}, false}};
    for (const auto &c : casos) {
        TfrmKitsPromocionais w(f.db, nullptr);
        w.defineChaveMenu(c.chave);
        w.show();
        EXPECT_EQ(w.actNovo->isEnabled(), c.permite) << c.chave.sistema.toStdString();
        EXPECT_EQ(w.actExcluir->isEnabled(), c.permite) << c.chave.sistema.toStdString();
    }
}
