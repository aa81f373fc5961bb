/*
 * Clicks and types through the shelf-label, promotional-kit and scale windows, then checks their
 * widgets, the recorded message texts and the saved rows. One fixture seeds the company, the
 * user's rights, the products and a label layout, and replaces label printing with a list of job
 * names; one test also replaces the scale driver with a simulated one. These hooks and the
 * application context are static state, so the fixture clears them when it is destroyed. The kit
 * and scale tests follow one cycle: Novo opens a record, its rows are edited one at a time, and
 * Salvar is refused while a row is still open.
 */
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
    // One entry per print job, the printer and the job name with a space between. The label test
    // compares the whole list, so an extra job fails it too.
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
        // Only ANA, the logged user, has a label printer. Labels read by user 20 are still
        // expected on ZEBRA, so the printer comes from who is logged in and not from the user
        // chosen in the window.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO,"
                " PATHPRINTER_ETIQ_CODEBAR_UA) VALUES (1, 7, 'ANA', 'ANA', 'S', 'ZEBRA'),"
                " (1, 20, 'REPOSITOR', 'REP', 'S', NULL)"_s);
        // User 20 is the only one with a row here, and is the one the label window's combo is
        // expected to start on.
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
        // Product 11 has a price of its own, 8, but no row on the list, which is what makes the
        // monitor hold its label back.
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) VALUES"
                " (1, 'L1', 10, 19.9)"_s);
        db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, COD_DIV, COD_LSTPRC)"
                " VALUES (1, 1, 'CAIXA 1', 1, 'L1')"_s);
        // The template is bound as a parameter: the standard shelf design is written out as text
        // and stored as UTF-8 bytes.
        db.exec(u"INSERT INTO VD_LAYOUT_ETIQUETAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
                " TIPO_ETIQUETA, TEMPLATE) VALUES (1, 1, 1, 'GONDOLA', 3, ?)"_s,
                {logistics::TextoDesignEtiqueta(
                     logistics::DesignPadraoEtiqueta(logistics::RelatorioEtiqueta::EtiqGondola),
                     3)
                     .toUtf8()});
        // One pending label for each product, both read by user 20, so a single pass has one to
        // print and one to leave.
        db.exec(u"INSERT INTO CE_ETIQUETAS_NAO_IMPRESSAS (COD_EMP, COD_DIV, COD_USER, COD_PROD,"
                " DT_LEITURA) VALUES (1, 1, 20, 10, '2026-12-01 08:00:00'),"
                " (1, 1, 20, 11, '2026-12-01 08:01:00')"_s);
        // Grants all three rights on two menu rows. The rights test at the end relies on the first
        // being here and on there being none for its Vendas key.
        for (const auto &[sistema, menu, item] :
             {std::tuple(u"Administração Varejo"_s, 1, 2), std::tuple(u"Principal"_s, 3, 2)})
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, ?, ?, ?, 'S', 'S', 'S')"_s,
                    {sistema, menu, item});
        // Saida() gives access to a hook shared by all windows of the class. The lambda captures
        // this, so it must not stay installed after the fixture is gone.
        TfrmImpressaoEtiquetasGondola::Saida() = [this](const report::Document &,
                                                        const QString &impressora,
                                                        const QString &nome) {
            trabalhos.append(impressora + u" "_s + nome);
        };
    }
    // Tests declare their windows after the fixture, so the windows are destroyed first and the
    // hooks are still in place while they close. Fabrica is cleared here too, which lets a test
    // set it without undoing it.
    ~Janelas()
    {
        TfrmImpressaoEtiquetasGondola::Saida() = {};
        TfrmBalancas::Fabrica() = {};
        db::TRyApplicationContext::ResetForTesting();
    }
};

} // namespace

// While the monitor runs, the window refuses both to change tab and to close; after the same
// button has stopped it, both work. The rest covers the item range on the second tab.
TEST(TfrmImpressaoEtiquetasGondola, MonitorPrintsAutomaticallyAndHoldsTheWindow)
{
    Janelas f;
    TfrmImpressaoEtiquetasGondola w(f.db, nullptr);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Impressão de Etiquetas de Gôndola ::"_s);
    EXPECT_EQ(w.cbUsuario->currentText(), u"20 - REPOSITOR"_s);
    EXPECT_EQ(w.cbLayout->currentText(), u"1 - GONDOLA"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_impressao_etiquetas_gondola"_s);

    // Ticked before the start, so that the first pass prints by itself. The job is in the list as
    // soon as click() returns, so that pass does not wait for the timer's first tick.
    w.chkAutomatico->setChecked(true);
    w.btnMonitor->click();
    // If the monitor didn't start, the box texts in the failure message tell why.
    ASSERT_TRUE(w.app()->monitorando()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(w.tmrMonitor->isActive());
    EXPECT_EQ(w.lblStatus->text(), u"Monitorando..."_s);
    EXPECT_FALSE(w.cbUsuario->isEnabled());
    EXPECT_EQ(f.trabalhos, QStringList{u"ZEBRA Etiquetas de Gôndola"_s});
    ASSERT_EQ(w.grdProdutos->rowCount(), 1) << "the product off the list stays";
    // Column 3 holds the product code. The label for 10 was printed and its row is gone; 11 stays
    // and is marked with a pink background.
    EXPECT_EQ(w.grdProdutos->item(0, 3)->text(), u"11"_s);
    EXPECT_EQ(w.grdProdutos->item(0, 3)->background().color(), QColor(0xFF, 0xB9, 0xB9));
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_impressao_etiquetas_gondola_monitor"_s);

    // The window puts the tab back within this same call, so the index already reads 0 on the next
    // line.
    w.pcImpressaoEtiquetas->setCurrentIndex(1);
    EXPECT_EQ(w.pcImpressaoEtiquetas->currentIndex(), 0);
    // close() hides a window only when its close event is accepted, so a window that is still
    // visible has refused it.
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
    // The key clicks below need an enabled edit, so there is no point in going on without one.
    ASSERT_TRUE(w.edtItemDe->isEnabled());
    // Sent as keys because QLineEdit emits textEdited for typed input but not for setText.
    QTest::keyClicks(w.edtItemDe, u"12"_s);
    EXPECT_EQ(w.edtItemAte->text(), u"12"_s);
    // The link runs one way: typing in the end of the range leaves its start at 12.
    QTest::keyClicks(w.edtItemAte, u"5"_s);
    EXPECT_EQ(w.edtItemDe->text(), u"12"_s);
    w.close();
    EXPECT_FALSE(w.isVisible());
}

namespace {

// A row as the clerk enters it: Adicionar, the code (leaving the edit looks it up), the
// quantity, Salvar.
void adicionaProduto(TfrmKitsPromocionais::Lista &lista, const QString &codigo,
                     const QString &quantidade)
{
    lista.btnAdicionar->click();
    lista.edtCodigo->setText(codigo);
    // setText does not emit editingFinished, so the lookup has to be triggered by hand.
    Q_EMIT lista.edtCodigo->editingFinished();
    lista.edtQuantidade->setText(quantidade);
    lista.btnSalvar->click();
}

} // namespace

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
    // Product 10 goes into promo, into promo again and then into bonif. One refusal is expected
    // for the three, so a duplicate is judged within one list and not across the kit.
    for (auto *lista : {&w.promo, &w.promo, &w.bonif})
        adicionaProduto(*lista, u"10"_s, u"6"_s);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Produto já informado!"_s});
    EXPECT_EQ(w.promo.grade->rowCount(), 1);
    EXPECT_EQ(w.promo.grade->item(0, 1)->text(), u"ARROZ 5 KG"_s);
    // Quantities are shown with a decimal comma and three places, so the 6 typed reads 6,000.
    EXPECT_EQ(w.promo.grade->item(0, 3)->text(), u"6,000"_s);
    // The refused row is still being edited: the kit waits for it.
    w.actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts().last(), u"Salve ou cancele o item antes de continuar!"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM VD_KIT_PROMOCIONAL"_s).toInt(), 0);
    // Drops only the refused second row; the first one was already accepted and stays in the grid.
    w.promo.btnCancelar->click();
    EXPECT_TRUE(w.promo.btnAdicionar->isEnabled());
    w.actSalvar->trigger();
    // The two boxes are the duplicate and the unfinished row, so the save that went through showed
    // none.
    EXPECT_EQ(f.boxes.count(), 2) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM VD_KIT_PROMOCIONAL WHERE COD_EMP = 1"_s)
                  .toString(),
              u"LEVE 6 GANHE 1"_s);
    EXPECT_EQ(w.grdKits->rowCount(), 1);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_kits_promocionais_lista"_s);

    // Browsing, the detail page shows the list's kit, its rows not editable.
    TfrmKitsPromocionais outra(f.db, nullptr);
    // A second window starts with nothing of the first one's state, so what it shows has been read
    // back from the database.
    outra.show();
    outra.pgcPrincipal->setCurrentIndex(1);
    EXPECT_EQ(outra.edtDescricao->text(), u"LEVE 6 GANHE 1"_s);
    EXPECT_EQ(outra.promo.grade->rowCount(), 1);
    EXPECT_EQ(outra.bonif.grade->rowCount(), 1);
    EXPECT_EQ(outra.lstFiliais->item(0)->checkState(), Qt::Checked);
    EXPECT_FALSE(outra.promo.btnAdicionar->isEnabled());
    EXPECT_FALSE(outra.chkSelTodas->isEnabled());
}

// The list shows a kit's validity as dates and its registration as a day and a time, in the
// screen's form, on both engines.
TEST(TfrmKitsPromocionais, TheListShowsDatesAsTheScreenWritesThem)
{
    Janelas f;
    // The dates are bound as QDate and QDateTime and not as text, so no written form of a date
    // comes from the test itself. The registration time has seconds and milliseconds, which must
    // not show: 03:46:14.574 reads 03:46.
    f.db.exec(u"INSERT INTO VD_KIT_PROMOCIONAL (COD_EMP, COD_KIT, DESCRICAO, ATIVO, DT_INI_VIG,"
              " DT_FIM_VIG, USUARIO_CAD, DATAHORA_CAD) VALUES (1, 1, 'LEVE 6 GANHE 1', 'S', ?, ?,"
              " 'ANA', ?)"_s,
              {QDate(2027, 1, 2), QDate(2027, 2, 2),
               QDateTime(QDate(2027, 1, 2), QTime(3, 46, 14, 574))});
    TfrmKitsPromocionais w(f.db, nullptr);
    w.show();
    // On an empty grid item() returns null and the loop below would dereference it.
    ASSERT_EQ(w.grdKits->rowCount(), 1);
    // Pairs a grid column with its expected text: 3 and 4 are the validity, 6 is the registration.
    // Column 8 must be blank and not show some default date.
    const struct {
        int coluna;
        const char16_t *texto;
    } casos[] = {{3, u"02/01/2027"}, {4, u"02/02/2027"}, {6, u"02/01/2027 03:46"}, {8, u""}};
    // The column's header is added to a failure, since the index alone says little.
    for (const auto &c : casos)
        EXPECT_EQ(w.grdKits->item(0, c.coluna)->text(), QString::fromUtf16(c.texto))
            << w.grdKits->horizontalHeaderItem(c.coluna)->text().toStdString();
}

// Takes a scale through a refused save, a test reading before anything is stored, a duplicate
// routine row and a save that succeeds.
TEST(TfrmBalancas, RefusesAZeroMultiplierAndReadsThroughTheModelsDriver)
{
    Janelas f;
    // Ignores its arguments and returns a simulated scale for whatever model and port the window
    // asks for, so no serial port is needed.
    TfrmBalancas::Fabrica() = [](const QString &, const SerialScaleDriver::Line &,
                                 int) -> std::unique_ptr<ScaleDriver> {
        auto escala = std::make_unique<tarvo::testing::SimulatedScale>();
        // With the multiplier 0,1 set further down this must read 123,400: 1234000 thousandths are
        // 1234, and a tenth of that is 123.4, shown with three places.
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
    // The text is neither empty nor a plain 0, so the refusal has to go by the value and not by
    // the characters.
    w.edtMultiplicador->setText(u"0,000"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Multiplicador não pode ser igual a zero!"_s});
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TBALANCAS"_s).toInt(), 0);

    w.edtMultiplicador->setText(u"0,1"_s);
    // The scale is tried with what is on the screen: TBALANCAS is still empty at this point.
    w.btnAtivar->click();
    // click() does nothing on a disabled button, so a failed connection would otherwise show up
    // only as a missing reading. The model is locked while connected.
    ASSERT_TRUE(w.btnCapturar->isEnabled());
    EXPECT_FALSE(w.cbModelo->isEnabled());
    w.btnCapturar->click();
    EXPECT_EQ(w.edtUltimoPeso->text(), u"123,400"_s);
    EXPECT_EQ(w.memLog->toPlainText(), u"Leitura OK! Peso lido: 123,400"_s);

    w.pgcPrincipal->setCurrentIndex(2);
    // Both passes leave the routine combo at its default, so the second row has the routine and
    // the workstation of the first and is refused.
    for (int i = 0; i < 2; ++i) {
        w.btnAdicionarRotina->click();
        w.edtEstacao->setText(u"CAIXA-01"_s);
        w.btnSalvarRotina->click();
    }
    EXPECT_EQ(f.boxes.texts().last(), u"Já existe registro para esta rotina e estação!"_s);
    EXPECT_TRUE(w.RotinaEmEdicao()) << "the refused row stays being edited";
    // The refused row has to be closed first, because an open row blocks saving the scale.
    w.btnCancelarRotina->click();
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_balancas_rotinas"_s);
    w.actSalvar->trigger();
    EXPECT_FALSE(w.btnCapturar->isEnabled()) << "saving disconnects the test scale";
    // Only the first of the two identical rows was accepted.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TBALANCAS_ROTINAS WHERE COD_EMP = 1"_s).toInt(), 1);
}

// Editar changes the row in place and stamps it; Cancelar and Esc leave it as it was; a code
// of 0 (or the search button) takes the product chosen in the search window.
TEST(TfrmKitsPromocionais, EditsARowInPlaceAndCodeZeroOpensTheProductSearch)
{
    Janelas f;
    TfrmKitsPromocionais w(f.db, nullptr);
    // What the search gives back, in turn: product 11, then 0 for a search closed without a
    // choice.
    QList<int> escolhas{11, 0};
    int pesquisas = 0;
    // Takes the place of the search window, and the counter tells how often it would have opened.
    w.pesquisaProduto = [&] {
        ++pesquisas;
        return escolhas.isEmpty() ? 0 : escolhas.takeFirst();
    };
    w.show();
    w.actNovo->trigger();
    EXPECT_FALSE(w.promo.btnEditar->isEnabled()) << "nothing to edit yet";
    // The helper both leaves the code edit and clicks Salvar, yet one search is expected: by the
    // time of saving, the 0 has been replaced by 11.
    adicionaProduto(w.promo, u"0"_s, u"2"_s);
    EXPECT_EQ(pesquisas, 1);
    ASSERT_EQ(w.promo.grade->rowCount(), 1);
    EXPECT_EQ(w.promo.grade->item(0, 0)->text(), u"11"_s);
    EXPECT_EQ(w.promo.grade->item(0, 1)->text(), u"FEIJAO 1 KG"_s);
    EXPECT_EQ(w.promo.itens[0].USUARIO_CAD, u"ANA"_s);
    // Empty until the row is edited. This is what gives the later check of the same field its
    // meaning, since the same user does both.
    EXPECT_TRUE(w.promo.itens[0].USUARIO_ALT.isEmpty());

    // The search button with no row being edited starts one; nothing chosen leaves it empty.
    w.promo.btnPesquisar->click();
    EXPECT_EQ(pesquisas, 2);
    EXPECT_TRUE(w.promo.emEdicao());
    EXPECT_TRUE(w.promo.edtCodigo->text().isEmpty());
    EXPECT_FALSE(w.promo.btnAdicionar->isEnabled());
    EXPECT_TRUE(w.promo.btnSalvar->isEnabled());
    // Esc in the code edit cancels the row the search button had started, so the grid keeps its
    // single row.
    QTest::keyClick(w.promo.edtCodigo, Qt::Key_Escape);
    EXPECT_FALSE(w.promo.emEdicao());
    EXPECT_EQ(w.promo.grade->rowCount(), 1);

    // An unknown code is refused and cleared.
    w.promo.btnAdicionar->click();
    w.promo.edtCodigo->setText(u"99"_s);
    Q_EMIT w.promo.edtCodigo->editingFinished();
    EXPECT_EQ(f.boxes.texts().last(), u"Produto não encontrado!"_s);
    EXPECT_TRUE(w.promo.edtCodigo->text().isEmpty());
    // Refusing the code does not close the row, so it has to be cancelled before another can be
    // edited.
    w.promo.btnCancelar->click();

    // Editar works on the grid's current row, so one is made current first.
    w.promo.grade->setCurrentCell(0, 0);
    w.promo.btnEditar->click();
    ASSERT_TRUE(w.promo.emEdicao());
    EXPECT_EQ(w.promo.edtQuantidade->text(), u"2,000"_s);
    w.promo.edtQuantidade->setText(u"3"_s);
    w.promo.btnCancelar->click();
    EXPECT_EQ(w.promo.grade->item(0, 3)->text(), u"2,000"_s);
    // The row is not selected again: it is still the current one after Cancelar.
    w.promo.btnEditar->click();
    // A quantity of zero is refused and the row stays open, which is why the next steps go on
    // typing without another click on Editar.
    w.promo.edtQuantidade->setText(u"0"_s);
    w.promo.btnSalvar->click();
    EXPECT_EQ(f.boxes.texts().last(), u"Informe a quantidade!"_s);
    // A code typed and saved without leaving its edit is looked up all the same.
    w.promo.edtCodigo->setText(u"99"_s);
    w.promo.edtQuantidade->setText(u"3"_s);
    w.promo.btnSalvar->click();
    EXPECT_EQ(f.boxes.texts().last(), u"Produto não encontrado!"_s);
    EXPECT_TRUE(w.promo.emEdicao());
    // Puts back the row's own product. The quantity 3 typed before the refused code is still in
    // its edit and is what gets saved.
    w.promo.edtCodigo->setText(u"11"_s);
    w.promo.btnSalvar->click();
    ASSERT_EQ(w.promo.grade->rowCount(), 1) << "an edited row may match itself";
    EXPECT_EQ(w.promo.grade->item(0, 1)->text(), u"FEIJAO 1 KG"_s);
    EXPECT_EQ(w.promo.grade->item(0, 3)->text(), u"3,000"_s);
    // Editing stamps USUARIO_ALT, which was empty before, and leaves USUARIO_CAD as it was.
    EXPECT_EQ(w.promo.itens[0].USUARIO_ALT, u"ANA"_s);
    EXPECT_EQ(w.promo.itens[0].USUARIO_CAD, u"ANA"_s);

    // Typing into the code with no row being edited starts a new row.
    QTest::keyClicks(w.bonif.edtCodigo, u"10"_s);
    EXPECT_TRUE(w.bonif.emEdicao());
    // Both digits are there, so starting the row at the first key must not clear what has been
    // typed.
    EXPECT_EQ(w.bonif.edtCodigo->text(), u"10"_s);
    Q_EMIT w.bonif.edtCodigo->editingFinished();
    // Leaving the code fills in the description and unit from the product.
    EXPECT_EQ(w.bonif.edtDescricao->text(), u"ARROZ 5 KG"_s);
    EXPECT_EQ(w.bonif.edtUnid->text(), u"PC"_s);
    w.bonif.edtQuantidade->setText(u"1"_s);
    w.bonif.btnSalvar->click();
    w.edtDescricao->setText(u"FEIJAO COM ARROZ"_s);
    w.lstFiliais->item(0)->setCheckState(Qt::Checked);
    w.actSalvar->trigger();
    // The stored quantity is the edited 3, not the 2 the row was added with.
    EXPECT_EQ(f.db.scalar(u"SELECT QTD FROM VD_KIT_PROMOCIONAL_PROD_PROMO WHERE COD_PROD = 11"_s)
                  .toDouble(),
              3.0);
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_ALT FROM VD_KIT_PROMOCIONAL_PROD_PROMO"_s).toString(),
              u"ANA"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM VD_KIT_PROMOCIONAL_PROD_BONIF"_s).toInt(), 1);
    EXPECT_FALSE(w.promo.btnAdicionar->isEnabled()) << "rows only while the kit is edited";
    EXPECT_FALSE(w.promo.btnEditar->isEnabled());
}

// A routine row edited into another row's routine and workstation is refused and gets back
// what it had; Cancelar keeps the row; the workstation is taken only while a row is edited.
TEST(TfrmBalancas, RoutineRowsAreEditedSavedAndCancelledInPlace)
{
    Janelas f;
    TfrmBalancas w(f.db, nullptr);
    w.show();
    w.actNovo->trigger();
    w.edtDescricao->setText(u"BALANÇA"_s);
    w.cbModelo->setCurrentIndex(2);
    // No row is open yet, so there is no edit for the workstation name to go into.
    EXPECT_FALSE(w.btnObterEstacao->isEnabled());
    // Both rows keep the default routine and differ only in the workstation. Both are accepted, so
    // it is the pair that must be unique and not the routine alone.
    for (const QString &estacao : {u"CAIXA-01"_s, u"CAIXA-02"_s}) {
        w.btnAdicionarRotina->click();
        EXPECT_EQ(w.cbRotina->currentData().toString(), u"UF_frmSepPedAut"_s);
        w.edtEstacao->setText(estacao);
        w.btnSalvarRotina->click();
    }
    ASSERT_EQ(w.grdRotinas->rowCount(), 2);
    w.btnAdicionarRotina->click();
    w.btnSalvarRotina->click();
    EXPECT_EQ(f.boxes.texts().last(), u"Informe a estação!"_s);
    // The name depends on the machine that runs the tests, so only its not being empty is checked.
    w.btnObterEstacao->click();
    EXPECT_FALSE(w.edtEstacao->text().isEmpty());
    // The row with the workstation just taken is still open, so the scale is not saved and
    // TBALANCAS stays empty.
    w.actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts().last(), u"Salve ou cancele o item antes de continuar!"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TBALANCAS"_s).toInt(), 0);
    // Cancelling a row that was being added drops it, which leaves the two saved before.
    w.btnCancelarRotina->click();
    EXPECT_EQ(w.grdRotinas->rowCount(), 2);

    w.grdRotinas->setCurrentCell(1, 0);
    w.btnEditarRotina->click();
    EXPECT_EQ(w.edtEstacao->text(), u"CAIXA-02"_s);
    w.edtEstacao->setText(u"CAIXA-01"_s);
    w.btnSalvarRotina->click();
    EXPECT_EQ(f.boxes.texts().last(), u"Já existe registro para esta rotina e estação!"_s);
    EXPECT_TRUE(w.RotinaEmEdicao());
    EXPECT_EQ(w.edtEstacao->text(), u"CAIXA-02"_s);
    // With another routine the same CAIXA-01 no longer collides with the first row. The refusal
    // left this row open, so Editar is not clicked again.
    w.cbRotina->setCurrentIndex(1);
    w.edtEstacao->setText(u"CAIXA-01"_s);
    w.btnSalvarRotina->click();
    EXPECT_FALSE(w.RotinaEmEdicao());
    EXPECT_EQ(w.grdRotinas->item(1, 1)->text(), u"CAIXA-01"_s);
    // The removal reaches the database only with the save on the next line, after which one of the
    // two routines is left.
    w.btnRemoverRotina->click();
    w.actSalvar->trigger();
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TBALANCAS_ROTINAS"_s).toInt(), 1);
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_CAD FROM TBALANCAS_ROTINAS"_s).toString(), u"ANA"_s);
    EXPECT_FALSE(w.btnAdicionarRotina->isEnabled());

    // Browsing, the routine page shows the list's scale.
    TfrmBalancas outra(f.db, nullptr);
    outra.show();
    // Goes straight to the routine page, so the record must be loaded without the detail page
    // having been shown first.
    outra.pgcPrincipal->setCurrentIndex(2);
    EXPECT_EQ(outra.edtDescricao->text(), u"BALANÇA"_s);
    ASSERT_EQ(outra.grdRotinas->rowCount(), 1);
    EXPECT_EQ(outra.grdRotinas->item(0, 1)->text(), u"CAIXA-01"_s);
    EXPECT_FALSE(outra.btnEditarRotina->isEnabled());
}

// The record actions follow the row the window was opened from: the retail row grants them,
// a sales row without rights does not.
TEST(TfrmKitsPromocionais, RightsFollowTheOpeningRow)
{
    Janelas f;
    // The fixture has a rights row for the first key and none for the second, so a missing row
    // counts as no right.
    const struct {
        ui::ChaveMenu chave;
        bool permite;
    } casos[] = {{{u"Administração Varejo"_s, 1, 2}, true}, {{u"Vendas"_s, 6, 10}, false}};
    // Each case opens a window of its own, so the rights of one key cannot carry over to the next.
    for (const auto &c : casos) {
        TfrmKitsPromocionais w(f.db, nullptr);
        w.defineChaveMenu(c.chave);
        w.show();
        EXPECT_EQ(w.actNovo->isEnabled(), c.permite) << c.chave.sistema.toStdString();
        // The fixture stores no kit, so Excluir is expected to follow the right alone and not
        // whether there is a record to delete.
        EXPECT_EQ(w.actExcluir->isEnabled(), c.permite) << c.chave.sistema.toStdString();
    }
}
