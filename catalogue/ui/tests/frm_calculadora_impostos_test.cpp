/*
 * Checks the tax calculator window: loading a product with its fiscal lines and treatments,
 * pricing it by product, price list or promotion, calculating, and keeping the result in the
 * history table. The Fixture seeds one product rich enough for worked figures, a second one for
 * switching, and treatments that differ in whether ST starts from the purchase or the sale value.
 * A calculation needs a product, then a CFOP, then a treatment, because choosing the CFOP refills
 * the treatment box. Results appear in the form's edits and, on success, as one row in
 * NF_CALCULADORA_HIST. Tests create their own ScriptedMessages after the Fixture, and an empty
 * message list means nothing was refused.
 */
#include "catalogue/ui/frm_calculadora_impostos.h"

#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "stock/stock_schema.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, user 3 who sees every branch. Product 10 (purchase 10,00, sale 15,00, factor 6,
// box 12) has lines 5102/SP (CST 10, ICMS 12 %, ST 18 % with MVA 40 %) and 6102/RJ; treatment
// 1 of 5102 works on the purchase value, 2 on the sale value, 4 is inactive. Price list L1 sells
// it at 14,00 with a promotion of 12,00 from 1 to 10 units; L3 holds it unpriced.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema,
                    invoicing::registerInvoicingSchema, pricing::registerPricingSchema}};
    db::Database &db = t.db();
    std::unique_ptr<TfrmCalculadoraImpostos> form;

    Fixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 3;
        user.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);

        // HABVISFIL 'N' is what lets this user see every branch, which the "000-TODAS" entry and
        // both branches in the box rely on.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HABVISFIL)"
                " VALUES (1, 3, 'MARIA', 'N')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL)"
                " VALUES (1, 1, 'MATRIZ'), (1, 2, 'FILIAL NORTE')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, VR_COMPRA, VR_VENDA,"
                " FATOR, PE_QTD) VALUES (1, 10, 'ARROZ 5KG', 10, 15, 6, 12),"
                " (1, 11, 'FEIJAO 1KG', 900, 1234.56, 1, 1)"_s);
        db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, TRIB_ICMS) VALUES (1, 7, '10')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, COD_FISCAL,"
                " ALIQ_ICMS, ST_ALIQ_ICMS_INTERNA, ST_PERC_MVA, ALIQ_PIS, ALIQ_COFINS) VALUES"
                " (1, 10, '6102', 'RJ', 7, 12, 0, 0, 1.65, 7.6),"
                " (1, 10, '5102', 'SP', 7, 12, 18, 40, 1.65, 7.6),"
                " (1, 11, '5102', 'SP', 7, 18, 0, 0, 0, 0)"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, FORA_ESTADO) VALUES"
                " (1, 1, '5102', 'VENDA DENTRO DO ESTADO', 'N'),"
                " (1, 2, '6102', 'VENDA FORA DO ESTADO', 'S')"_s);
        // ICMS_ST_VR_COMPRA decides the starting value of ST: 'S' takes the purchase value, 'N'
        // the sale value. Treatment 4 shares CFOP 5102 but is inactive, so it must not be offered.
        db.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO,"
                " OCULTA_ICMS, ICMS_ST_VR_COMPRA) VALUES"
                " (1, 1, '5102', 'VENDA PELA COMPRA', 'S', 'N', 'S'),"
                " (1, 2, '5102', 'VENDA', 'S', 'N', 'N'),"
                " (1, 3, '6102', 'VENDA INTERESTADUAL', 'S', 'N', 'N'),"
                " (1, 4, '5102', 'VENDA ANTIGA', 'N', 'N', 'N')"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO) VALUES"
                " (1, 'L1', 'ATACADO', 'S'), (1, 'L2', 'INATIVA', 'N'),"
                " (1, 'L3', 'SEM PRECO', 'S')"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) VALUES"
                " (1, 'L1', 10, 14), (1, 'L2', 10, 13), (1, 'L3', 10, 0)"_s);
        // The ranges 1 to 10 and 20 upward (no maximum) don't touch, so a quantity of 2 fits only
        // the first.
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD,"
                " QTD_MIN, QTD_MAX, VLR_VENDA) VALUES (1, 1, 'L1', 10, 1, 10, 12),"
                " (2, 1, 'L1', 10, 20, NULL, 9)"_s);
        // Calculations are stamped by the database clock. Pinning it to today keeps them within
        // the period the history page opens with, which also starts today.
        db.setFixedClock(QDateTime(QDate::currentDate(), QTime(10, 15)));
        form = std::make_unique<TfrmCalculadoraImpostos>(db);
    }
    ~Fixture()
    {
        // The form is destroyed while the context and database are still there; then the static
        // context is emptied so that nothing reaches the next test.
        form.reset();
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetCompanyData({});
    }

    void carrega(const QString &code)
    {
        form->edtCodProd->setText(code);
        form->edtCodProdExit();
    }
    // Line 5102/SP and the treatment of that code.
    void escolhe(int tratamento)
    {
        form->wwlckCfop->setCurrentIndex(form->wwlckCfop->findData(u"5102"_s));
        // Has to run before the treatment is looked up: it fills the treatment box for the chosen
        // CFOP, and until then findData() could miss the code and leave the box empty.
        form->wwlckCfopChange();
        form->wwlckTratFiscal->setCurrentIndex(form->wwlckTratFiscal->findData(tratamento));
    }
    int historicos() { return db.scalar(u"SELECT COUNT(*) FROM NF_CALCULADORA_HIST"_s).toInt(); }
    QVariant historico(const char *column)
    {
        // The column name goes into the SQL text, since a name can't be a bound parameter, so pass
        // literals only. No row is picked out, so this suits tests with a single calculation;
        // SecondProductEmptiesTheResultsAndKeepsItsOwnPrice has two and filters by product.
        return db.scalar(u"SELECT %1 FROM NF_CALCULADORA_HIST"_s.arg(QLatin1String(column)));
    }
};

QStringList itens(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

TEST(FrmCalculadoraImpostos, OpensOnTheFirstPageWithTheSecondBranchChosen)
{
    Fixture f;
    EXPECT_EQ(f.form->windowTitle(), u":: Calculadora de Impostos ::"_s);
    EXPECT_EQ(ui::instanciaUnica<TfrmCalculadoraImpostos>(u"TfrmCalculadoraImpostos"_s),
              f.form.get());
    EXPECT_EQ(f.form->pgcPrincipal->currentIndex(), 0);
    ASSERT_GE(f.form->cbbFilial->count(), 2);
    EXPECT_EQ(f.form->cbbFilial->itemText(0), u"000-TODAS"_s);
    // Index 1 is the entry after "000-TODAS", so a new calculation starts with one branch and not
    // with all of them.
    EXPECT_EQ(f.form->cbbFilial->currentIndex(), 1);
    EXPECT_EQ(f.form->rgPessoaItens->checkedId(), 1);
    EXPECT_EQ(f.form->rgContribuinteItens->checkedId(), 0);
    EXPECT_EQ(f.form->edtQuantidade->text(), u"1"_s);
    EXPECT_EQ(f.form->dtpInicial->date(), QDate::currentDate());
    f.form.reset();
    // Destroying the form must also clear the single-instance reference, or a later lookup would
    // return a dangling pointer.
    EXPECT_EQ(ui::instanciaUnica<TfrmCalculadoraImpostos>(u"TfrmCalculadoraImpostos"_s), nullptr);
}

TEST(FrmCalculadoraImpostos, LoadsATypedProductWithItsLinesAndTheFirstLinesTreatments)
{
    Fixture f;
    ScriptedMessages boxes;
    f.carrega(u"10"_s);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(f.form->edtProd->text(), u"ARROZ 5KG"_s);
    EXPECT_EQ(f.form->edtValorCompra->text(), u"10,00"_s);
    EXPECT_EQ(f.form->edtValorVenda->text(), u"15,00"_s);
    EXPECT_EQ(itens(f.form->wwlckCfop), (QStringList{u"5102 - VENDA DENTRO DO ESTADO - SP"_s,
                                                     u"6102 - VENDA FORA DO ESTADO - RJ"_s}));
    // No line is chosen for the user, although the treatments of the first one are already listed
    // below.
    EXPECT_EQ(f.form->wwlckCfop->currentIndex(), -1);
    // The lowest CFOP's active treatments; the first works on the purchase value.
    EXPECT_EQ(itens(f.form->wwlckTratFiscal),
              (QStringList{u"1 - VENDA PELA COMPRA"_s, u"2 - VENDA"_s}));
    // The bold label marks the value that the treatment works on. Treatment 1 has 'S' for the
    // purchase value; moving to 6102 brings treatment 3 with 'N', and the bold passes to the sale
    // label.
    EXPECT_TRUE(f.form->lblValorCompra->font().bold());
    EXPECT_FALSE(f.form->lblValorVenda->font().bold());

    f.form->wwlckCfop->setCurrentIndex(1);
    f.form->wwlckCfopChange();
    EXPECT_EQ(itens(f.form->wwlckTratFiscal), QStringList{u"3 - VENDA INTERESTADUAL"_s});
    EXPECT_FALSE(f.form->lblValorCompra->font().bold());
    EXPECT_TRUE(f.form->lblValorVenda->font().bold());

    // The unit sets the quantity from the product: entry 2 gives PE_QTD, 12, and entry 1 gives
    // FATOR, 6, both with three decimals.
    f.form->cbbUnidade->setCurrentIndex(2);
    f.form->cbbUnidadeChange();
    EXPECT_EQ(f.form->edtQuantidade->text(), u"12,000"_s);
    f.form->cbbUnidade->setCurrentIndex(1);
    f.form->cbbUnidadeChange();
    EXPECT_EQ(f.form->edtQuantidade->text(), u"6,000"_s);
}

TEST(FrmCalculadoraImpostos, UnknownCodeIsRefusedAndEmptiesTheProduct)
{
    Fixture f;
    ScriptedMessages boxes;
    f.carrega(u"10"_s);
    // Product 10 is loaded first so that there is something to clear; a refused code must not
    // leave the old description and prices beside an empty code.
    f.carrega(u"999"_s);
    EXPECT_EQ(boxes.texts(), QStringList{u"Produto não cadastrado"_s});
    EXPECT_EQ(f.form->edtCodProd->text(), QString());
    EXPECT_EQ(f.form->edtProd->text(), QString());
    EXPECT_EQ(f.form->edtValorVenda->text(), QString());
}

// Purchase 10,00, sale 15,00, quantity 2 on a treatment working on the purchase value: ST on
// 20,00, the sale on 30,00, and the calculation kept.
TEST(FrmCalculadoraImpostos, PurchaseTreatmentWorksOnTwentyAndSellsThirtyAndKeepsIt)
{
    Fixture f;
    ScriptedMessages boxes;
    f.form->cbbFilial->setCurrentIndex(f.form->cbbFilial->findText(u"001"_s, Qt::MatchStartsWith));
    f.carrega(u"10"_s);
    f.escolhe(1);
    f.form->edtQuantidade->setText(u"2"_s);
    f.form->btnCalcularClick();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();

    // Two units at the purchase value of 10,00. Only ST starts from this figure; the sale itself
    // stays at 2 x 15,00 = 30,00, the base for ICMS, PIS and COFINS.
    EXPECT_EQ(f.form->edtVrBaseSt->text(), u"20,00"_s);
    EXPECT_EQ(f.form->edtBcIcms->text(), u"30,00"_s);
    EXPECT_EQ(f.form->edtVrIcms->text(), u"3,60"_s);
    // The MVA of 40 % raises 20,00 to 28,00.
    EXPECT_EQ(f.form->edtBcSt->text(), u"28,00"_s);
    // ST is 18 % of 28,00, or 5,04, less the 3,60 of ICMS already due on the sale (12 % of 30,00),
    // which leaves 1,44.
    EXPECT_EQ(f.form->edtVrSt->text(), u"1,44"_s);
    EXPECT_EQ(f.form->edtFcpSt->text(), u"0,00"_s);
    // 1.65 % of 30,00 is 0,495, shown rounded up to 0,50.
    EXPECT_EQ(f.form->edtVrPis->text(), u"0,50"_s);
    EXPECT_EQ(f.form->edtVrCofins->text(), u"2,28"_s);
    // The sale of 30,00 plus the ST of 1,44; ICMS, PIS and COFINS aren't added on top.
    EXPECT_EQ(f.form->edtVrTotal->text(), u"31,44"_s);

    ASSERT_EQ(f.historicos(), 1);
    EXPECT_EQ(f.historico("COD_PROD").toInt(), 10);
    EXPECT_EQ(f.historico("COD_TRAT_FISC").toInt(), 1);
    EXPECT_EQ(f.historico("CFOP").toString().trimmed(), u"5102"_s);
    EXPECT_EQ(f.historico("UNIDADE").toString(), u"P"_s);
    EXPECT_EQ(f.historico("COD_LSTPRC").toString(), QString());
    EXPECT_DOUBLE_EQ(f.historico("QTD").toDouble(), 2);
    EXPECT_DOUBLE_EQ(f.historico("VR_COMPRA").toDouble(), 10);
    EXPECT_DOUBLE_EQ(f.historico("VR_VENDA").toDouble(), 15);
    // Holds the amount ST started from, 2 x 10, and not the sale of 30, which is kept in BC_ICMS.
    EXPECT_DOUBLE_EQ(f.historico("VR_TOT_VENDA").toDouble(), 20);
    EXPECT_DOUBLE_EQ(f.historico("BC_ICMS").toDouble(), 30);
    EXPECT_DOUBLE_EQ(f.historico("VR_TOTAL").toDouble(), 31.44);
    EXPECT_DOUBLE_EQ(f.historico("ALIQ_ST").toDouble(), 18);
    EXPECT_EQ(f.historico("USUARIO").toString(), u"MARIA"_s);

    // The history page lists it with every product in the period.
    f.form->btnBuscarClick();
    const QAbstractItemModel *grid = f.form->grdMemoria->model();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->headerData(0, Qt::Horizontal).toString(), u"Código"_s);
    // Cells are addressed by column position, so adding or moving a history column shifts the
    // indexes used here.
    EXPECT_EQ(grid->data(grid->index(0, 0)).toString(), u"10"_s);
    EXPECT_EQ(grid->data(grid->index(0, 1)).toString(), u"ARROZ 5KG"_s);
    EXPECT_EQ(grid->data(grid->index(0, 4)).toString(), u"VENDA DENTRO DO ESTADO"_s);
    EXPECT_EQ(grid->data(grid->index(0, 13)).toString(), u"20,00"_s);
    EXPECT_EQ(grid->headerData(30, Qt::Horizontal).toString(), u"Usuário"_s);
    EXPECT_EQ(grid->data(grid->index(0, 30)).toString(), u"MARIA"_s);
}

TEST(FrmCalculadoraImpostos, SaleTreatmentChosenAfterAPurchaseOneWorksOnTheSaleValue)
{
    Fixture f;
    ScriptedMessages boxes;
    f.carrega(u"10"_s);
    // Loading the product lists treatment 1 first and marks the purchase value. The calculation
    // must follow the treatment finally chosen: 2 x 15,00 = 30,00, and 42,00 with the MVA of 40 %.
    f.escolhe(2);
    f.form->edtQuantidade->setText(u"2"_s);
    f.form->btnCalcularClick();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(f.form->edtVrBaseSt->text(), u"30,00"_s);
    EXPECT_EQ(f.form->edtBcSt->text(), u"42,00"_s);
}

TEST(FrmCalculadoraImpostos, PromotionPriceWinsOverTheListPrice)
{
    Fixture f;
    ScriptedMessages boxes;
    f.carrega(u"10"_s);
    f.escolhe(2);
    // Set before the promotions are listed, because they are filtered by this quantity.
    f.form->edtQuantidade->setText(u"2"_s);
    f.form->chkLista->setChecked(true);
    f.form->chkListaClick();
    EXPECT_EQ(f.form->lblValorVenda->text(), u"Valor Venda Lista"_s);
    // Ticking the option puts the sale value at zero until a list is chosen, so the product's own
    // price can't pass for a list price.
    EXPECT_EQ(f.form->edtValorVenda->text(), u"0,00"_s);
    ASSERT_EQ(f.form->wwlckListaPreco->count(), 2); // the inactive list is left out
    f.form->wwlckListaPreco->setCurrentIndex(f.form->wwlckListaPreco->findData(u"L1"_s));
    f.form->wwlckListaPrecoChange();
    EXPECT_EQ(f.form->edtValorVenda->text(), u"14,00"_s);
    // The promotions are filled on entering the box, so this call has to come before the count and
    // the selection.
    f.form->dblckPromoQtdCritEnter();
    ASSERT_EQ(f.form->dblckPromoQtdCrit->count(), 1); // only the range holding 2 units
    f.form->dblckPromoQtdCrit->setCurrentIndex(0);
    f.form->dblckPromoQtdCritChange();
    EXPECT_EQ(f.form->edtValorVenda->text(), u"12,00"_s);

    f.form->btnCalcularClick();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    // 2 x 12,00: the promotion replaces the list's 14,00, and with a sale treatment the same 24,00
    // is the starting value for both ST and ICMS.
    EXPECT_EQ(f.form->edtVrBaseSt->text(), u"24,00"_s);
    EXPECT_EQ(f.form->edtBcIcms->text(), u"24,00"_s);
    EXPECT_EQ(f.historico("COD_LSTPRC").toString(), u"L1"_s);
    EXPECT_DOUBLE_EQ(f.historico("VR_TOT_VENDA").toDouble(), 24);

    f.form->chkLista->setChecked(false);
    f.form->chkListaClick();
    EXPECT_EQ(f.form->lblValorVenda->text(), u"Valor Venda Padrão"_s);
    // Unticking brings back the product's own 15,00, not the last list or promotion price.
    EXPECT_EQ(f.form->edtValorVenda->text(), u"15,00"_s);
    EXPECT_FALSE(f.form->wwlckListaPreco->isEnabled());
}

TEST(FrmCalculadoraImpostos, UnpricedListIsRefusedWhateverTheSaleField)
{
    Fixture f;
    ScriptedMessages boxes;
    f.carrega(u"10"_s);
    f.escolhe(2);
    f.form->chkLista->setChecked(true);
    f.form->chkListaClick();
    f.form->wwlckListaPreco->setCurrentIndex(f.form->wwlckListaPreco->findData(u"L3"_s));
    f.form->wwlckListaPrecoChange();
    // Typing a price doesn't help: L3 holds the product at 0, and that stored price is what the
    // check goes by. Nothing is calculated or kept.
    f.form->edtValorVenda->setText(u"15,00"_s);
    f.form->btnCalcularClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Valor de Venda não pode ser 0."_s});
    EXPECT_EQ(f.historicos(), 0);
    EXPECT_EQ(f.form->edtVrTotal->text(), QString());
}

TEST(FrmCalculadoraImpostos, ListOptionNeedsAProduct)
{
    Fixture f;
    ScriptedMessages boxes;
    f.form->chkLista->setChecked(true);
    f.form->chkListaClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Necessário selecionar um produto!"_s});
    // The option unticks itself after the refusal, so the box and the disabled list stay in
    // agreement.
    EXPECT_FALSE(f.form->chkLista->isChecked());
    EXPECT_FALSE(f.form->wwlckListaPreco->isEnabled());
}

TEST(FrmCalculadoraImpostos, FailedComputationClearsTheResultsAndKeepsNothing)
{
    Fixture f;
    ScriptedMessages boxes;
    f.carrega(u"10"_s);
    f.escolhe(2);
    f.form->btnCalcularClick();
    // One unit at 15,00: the ST base is 21,00, and 18 % of it is 3,78, less ICMS of 1,80, which
    // gives 1,98 and a total of 16,98.
    ASSERT_EQ(f.form->edtVrTotal->text(), u"16,98"_s);
    ASSERT_EQ(f.historicos(), 1);

    // Dropping a table that the calculation reads forces a failure after a success, so there are
    // figures on screen to clear and a history row that must stay the only one.
    f.db.exec(u"DROP TABLE NF_CFG_P"_s);
    f.form->btnCalcularClick();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(u"ERRO ao calcular os valores de ST!"_s));
    EXPECT_EQ(f.form->edtVrTotal->text(), QString());
    EXPECT_EQ(f.form->edtBcIcms->text(), QString());
    EXPECT_EQ(f.historicos(), 1);
}

TEST(FrmCalculadoraImpostos, ChecksBeforeCalculatingInTheirOrder)
{
    Fixture f;
    ScriptedMessages boxes;
    // Messages aren't cleared between clicks, so the final list shows both the order of the checks
    // and that a click stops at its first failure.
    f.form->btnCalcularClick();
    f.carrega(u"10"_s);
    f.form->btnCalcularClick();
    // Sets the box without its change handler; the treatment box keeps the entries that loading
    // the product put there, with none selected.
    f.form->wwlckCfop->setCurrentIndex(0);
    f.form->btnCalcularClick();
    f.form->wwlckTratFiscal->setCurrentIndex(0); // works on the purchase value
    f.form->edtValorCompra->setText(u"0,00"_s);
    f.form->btnCalcularClick();
    f.form->wwlckTratFiscal->setCurrentIndex(1);
    // An empty value counts as zero. The purchase value is still 0,00 here, yet isn't objected to,
    // since this treatment works on the sale value.
    f.form->edtValorVenda->setText(QString());
    f.form->btnCalcularClick();
    // The sale value is still empty at this point, but the message is about the branch, so the
    // branch is checked before the value.
    f.form->cbbFilial->setCurrentIndex(-1);
    f.form->btnCalcularClick();
    EXPECT_EQ(boxes.texts(), (QStringList{u"Necessário selecionar um Produto."_s,
                                          u"Necessário selecionar CFOP do produto."_s,
                                          u"Necessário selecionar o Tratamento Fiscal."_s,
                                          u"Valor de Compra não pode ser 0."_s,
                                          u"Valor de Venda não pode ser 0."_s,
                                          u"Necessário selecionar uma Filial."_s}));
    EXPECT_EQ(f.historicos(), 0);
}

TEST(FrmCalculadoraImpostos, SecondProductEmptiesTheResultsAndKeepsItsOwnPrice)
{
    Fixture f;
    ScriptedMessages boxes;
    f.carrega(u"10"_s);
    f.escolhe(2);
    f.form->btnCalcularClick();
    ASSERT_FALSE(f.form->edtFcpSt->text().isEmpty());
    f.carrega(u"11"_s);
    EXPECT_EQ(f.form->edtFcpSt->text(), QString());
    EXPECT_EQ(f.form->edtVrTotal->text(), QString());
    // The thousands separator has to survive the way back: "1.234,56" is read again by the
    // calculation, and the base for one unit must be 1234.56.
    EXPECT_EQ(f.form->edtValorVenda->text(), u"1.234,56"_s);

    f.escolhe(2);
    f.form->btnCalcularClick();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.form->edtBcIcms->text(), u"1.234,56"_s);
    EXPECT_DOUBLE_EQ(
        f.db.scalar(u"SELECT VR_VENDA FROM NF_CALCULADORA_HIST WHERE COD_PROD = 11"_s).toDouble(),
        1234.56);
}

TEST(FrmCalculadoraImpostos, QuantityAndHistoryFilterMessages)
{
    Fixture f;
    ScriptedMessages boxes;
    f.form->edtQuantidade->setText(u"0"_s);
    f.form->edtQuantidadeExit();
    f.form->edtQuantidade->setText(QString());
    f.form->edtQuantidadeExit(); // empty is accepted
    f.form->edtProduto->setText(u"999"_s);
    f.form->edtProdutoExit();
    f.form->edtProduto->setText(u"10"_s);
    f.form->edtProdutoExit();
    // The valid code follows the unknown one, so the filter is shown to recover after a refusal.
    EXPECT_EQ(f.form->edtDescProduto->text(), u"ARROZ 5KG"_s);
    // The start lies one day after the end, the smallest difference that the period check must
    // catch.
    f.form->dtpInicial->setDate(QDate(2025, 5, 2));
    f.form->dtpFinal->setDate(QDate(2025, 5, 1));
    f.form->grpFiltrosPedidoExit();
    EXPECT_EQ(boxes.texts(), (QStringList{u"Necessário informar uma quantidade válida."_s,
                                          u"Produto não encontrado."_s,
                                          u"Data inicial não pode ser maior que data final."_s}));
    // Clears the product filter, both code and description.
    f.form->btnClearFilialClick();
    EXPECT_EQ(f.form->edtProduto->text(), QString());
    EXPECT_EQ(f.form->edtDescProduto->text(), QString());
}

TEST(FrmCalculadoraImpostos, EntryLoadsTheProductIntoTheOneWindow)
{
    Fixture f;
    ScriptedMessages boxes;
    registerTaxCalculatorWindow();
    EXPECT_EQ(CriaFormPorNome(u"TfrmCalculadoraImpostos"_s), f.form.get()); // the open one
    // Reuses the open window and loads the product into it rather than creating a second form.
    TfrmCalculadoraImpostos *same = TfrmCalculadoraImpostos::Cria(10);
    EXPECT_EQ(same, f.form.get());
    EXPECT_EQ(f.form->edtCodProd->text(), u"10"_s);
    EXPECT_EQ(f.form->edtProd->text(), u"ARROZ 5KG"_s);

    // As the product window hands its product over.
    f.carrega(QString());
    // The method is looked up by name at run time, so it must stay invokable and keep its name and
    // int parameter. A mismatch still compiles and only shows up as a false return.
    ASSERT_TRUE(QMetaObject::invokeMethod(f.form.get(), "DefineProduto", Q_ARG(int, 10)));
    EXPECT_EQ(f.form->edtProd->text(), u"ARROZ 5KG"_s);

    // The hook replaces the product search: it receives the chosen branch and returns a product
    // code, or 0 for no choice. It answers 11 only for branch 1, which proves that the selected
    // branch is passed on.
    f.form->pesquisaProduto = [](int filial) { return filial == 1 ? 11 : 0; };
    f.form->cbbFilial->setCurrentIndex(f.form->cbbFilial->findText(u"001"_s, Qt::MatchStartsWith));
    f.form->actPesquisarExecute();
    EXPECT_EQ(f.form->edtProd->text(), u"FEIJAO 1KG"_s);
    f.form->btnPesquisaProdClick(); // the history filter looks in every branch: none chosen
    EXPECT_EQ(f.form->edtProduto->text(), QString());
}

} // namespace
