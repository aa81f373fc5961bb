// The storage-unit label step: a lot's units listed, unit labels typed, removed, weighed, read
// from three GS1-128 scans and from a manufacturer's own label, the unit finalised and printed.

#include "barcode/ui/frm_codebar_etiquetas_por_ua.h"
#include "barcode/ui/frm_codebar_receb.h"

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "production/production_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// Shared by the seeded rows and the CarregaLote calls, which must name the same lot for the window
// to find its units.
const QString kLote = u"140611001"_s;

// Seeds a lot with one received item of product 1306 and two open storage units, UA-1 and UA-2,
// with no unit labels yet. A test changes the rows it needs and then opens the window with
// janela(). db refers into t and so must be declared after it, and the destructor clears the
// global context while t still exists.
struct PorUaFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, purchasing::registerPurchasingSchema,
                                    barcode::registerBarcodeSchema, stock::registerStockSchema,
                                    catalogue::registerCatalogueSchema, production::registerProductionSchema,
                                    logistics::registerLogisticsSchema, sales::registerSalesSchema}};
    tarvo::testing::ScriptedMessages caixas;
    db::Database &db = t.db();
    // Gets one entry, the printer's name, for each document sent to the window's output. The tests
    // look at how many there are.
    QList<QString> impressas;

    PorUaFixture()
    {
        db.setFixedClock(QDateTime(QDate(2014, 6, 11), QTime(9, 30)));
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 5;
        user.companyCode = 1;
        user.name = u"ANA RECEBEDORA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES (1, 5, 'ANA RECEBEDORA', 'ANA')"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV, MODELO_ETIQUETA, GERA_UA, CONSIDERA_EST,"
                " MOV_EST_FISCFISIC) VALUES (1, 1, '01', 'S', 'S', 0)"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
                " (1, 9, 'LATICINIOS SERRA LTDA', 'LATICINIOS SERRA')"_s);
        // The manufacturer has a label type of its own from the start, yet the window still opens
        // in the Normal process until fornecedor() sets the supplier's type.
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO, TIPO_ETIQUETA_CODEBAR) VALUES"
                " (1, 7, 'SERRA', 2)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PESO_BRUTO, PE_QTD, TMP_VIDA,"
                " FABRICANTE, PROCODBAR) VALUES (1, 1306, 'QUEIJO MUSSARELA', 'KG', 1, 10, 30, 7, '7891234567895')"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, DATA, SEQ, SITUACAO, COD_FORN_LOTE)"
                " VALUES (1, 1, ?, '2014-06-11', 1, 'A', 9)"_s,
                {kLote});
        db.exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM, COD_PROD, UNID, QTD_ACUM,"
                " PESO_ACUM, SITUACAO, CANCELADO, COD_FORN) VALUES (1, 1, ?, 1, 1306, 'KG', 100, 110, 'F', 'N', 9)"_s,
                {kLote});
        // Each pass makes a weighing and the storage-unit label with the same SEQ. The two
        // weighings of 50 and 55 add up to the item's 100 and 110.
        for (int seq : {1, 2}) {
            db.exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM_PESO (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, PE_QTD, QTD,"
                    " PESO) VALUES (1, 1, ?, 1, ?, 10, 50, 55)"_s,
                    {kLote, seq});
            // The units start with zero quantity and weight, so sums found in them later must have
            // come from their unit labels. They are also neither printed nor finalised.
            db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD, UNID,"
                    " COD_ETIQUETA, QTD, PESO, TIPO_ETIQUETA, SITUACAO, IMPRESSA, FINALIZA_UA, DT_FABRIC, DT_VALIDADE,"
                    " USUARIO_CAD, DT_HR_CAD) VALUES (1, 1, ?, 1, ?, 1306, 'KG', ?, 0, 0, 'UA', 'A', 'N', 'N',"
                    " '2014-06-11 00:00:00', '2014-06-11 00:00:00', 'ANA', '2014-06-11 09:00:00')"_s,
                    {kLote, seq, u"UA-%1"_s.arg(seq)});
        }
    }
    ~PorUaFixture() { db::TRyApplicationContext::ResetForTesting(); }

    // Opens the window on the seeded lot with printing diverted to impressas. Parameters and the
    // supplier's type are set before this call, because the lot is loaded here. The output
    // function captures the fixture, so the window must be destroyed first, which holds when the
    // test declares it after the fixture.
    std::unique_ptr<TfrmCodeBarEtiquetasPorUA> janela()
    {
        auto w = std::make_unique<TfrmCodeBarEtiquetasPorUA>(db);
        w->saida = [this](const report::Document &, const QString &impressora) { impressas << impressora; };
        w->resize(1280, 720);
        w->show();
        w->CarregaLote(kLote, 1);
        return w;
    }
    int conta(const QString &sql) { return db.scalar(sql).toInt(); }
    // There is no WHERE because one supplier is seeded. In these tests 1 gives the Gs1 process, 2
    // gives Personalizado, and leaving it unset gives Normal.
    void fornecedor(int tipo)
    {
        db.exec(u"UPDATE TFORNECEDOR SET ID_TIPO_ETIQ_RECEB_CODEBAR = ?"_s, {tipo});
    }
};

} // namespace

// This window is given no database and so depends on the connections the fixture put in the
// context. GERA_UA = 'S' makes the label button bring up the storage-unit step.
TEST(TfrmCodeBarEtiquetasPorUA, TheReceivingWindowDocksItForABranchByStorageUnit)
{
    PorUaFixture f;
    auto w = std::make_unique<TfrmCodeBarReceb>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->btnEtiqueta->click();
    ASSERT_NE(w->janelaEtiquetasPorUA(), nullptr);
    EXPECT_EQ(w->janelaEtiquetasPorUA()->windowTitle(), u":: ZodeZev - Emissão de Etiquetas por U.A ::"_s);
    w->janelaEtiquetasPorUA()->CarregaLote(kLote, 1);
    EXPECT_EQ(w->janelaEtiquetasPorUA()->grdUAs->rowCount(), 2);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_etiquetas_por_ua"_s);
    // On failure the captured messages are printed, which tells what the window complained of.
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
}

// Follows two typed labels from the fields to the tables, then checks the removal, a printed
// label's protection and the separation between the two units.
TEST(TfrmCodeBarEtiquetasPorUA, TypedLabelsAreAddedAndRemovedUnderTheirUnit)
{
    PorUaFixture f;
    auto w = f.janela();
    EXPECT_EQ(w->processo(), ProcessoLeituraUA::Normal);
    EXPECT_TRUE(w->gbTara->isVisible());
    EXPECT_EQ(w->gbUFs->title(), u"Etiquetas - U.F: 0"_s);
    // 12.5 and 13 go into the first label. For the second just the quantity is typed again, to see
    // where its dates come from.
    w->edtQtd->setValue(12.5);
    w->edtPeso->setValue(13);
    w->dtpFabPadrao->setDate(QDate(2014, 6, 10));
    w->btnAdicionar->click();
    w->edtQtd->setValue(10);
    w->btnAdicionar->click();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->gbUFs->title(), u"Etiquetas - U.F: 2"_s);
    // The second takes the first's dates.
    EXPECT_EQ(f.conta(u"SELECT COUNT(DISTINCT DT_VALIDADE) FROM LG_CODEBAR_ETIQUETA WHERE TIPO_ETIQUETA = 'UF'"_s), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_etiquetas_por_ua_ufs"_s);

    w->grdUFs->setCurrentCell(0, 0);
    w->btnRemover->click();
    EXPECT_EQ(w->gbUFs->title(), u"Etiquetas - U.F: 1"_s);
    // The removal must take the link row as well as the label, or UA-1 would still count a label
    // that no longer exists.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_UA WHERE COD_ETIQUETA_UA = 'UA-1'"_s), 1);
    // A printed label is left alone.
    f.db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET IMPRESSA = 'S' WHERE TIPO_ETIQUETA = 'UF'"_s);
    // The flag was changed directly in the table, so the lot is loaded again for the window to
    // work from the new value.
    w->CarregaLote(kLote, 1);
    w->btnRemover->click();
    EXPECT_EQ(w->gbUFs->title(), u"Etiquetas - U.F: 1"_s);
    // The removal is refused silently: the count stays at 1 and no message appears.
    EXPECT_TRUE(f.caixas.empty());
    // The other unit has none of them.
    w->grdUAs->setCurrentCell(1, 0);
    EXPECT_EQ(w->gbUFs->title(), u"Etiquetas - U.F: 0"_s);
}

// Covers both sides of the rule set by OBG_VINC_IMP_UA_UF = 'S': an open unit cannot have its
// label printed, and a finalised one accepts no more unit labels.
TEST(TfrmCodeBarEtiquetasPorUA, WithTheLinkRuleAFinalisedUnitTakesNoLabelsAndAnOpenOneDoesNotPrint)
{
    PorUaFixture f;
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET OBG_VINC_IMP_UA_UF = 'S'"_s);
    auto w = f.janela();
    w->rbIndividualSim->setChecked(true);
    // UA-1 was seeded with FINALIZA_UA = 'N', so the print stops at the message.
    w->btnImpEtiqUA->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"É necessário finalizar a UA antes de realizar a impressão de sua etiqueta!"_s});
    f.caixas.clear();
    f.db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET FINALIZA_UA = 'S' WHERE COD_ETIQUETA = 'UA-1'"_s);
    w->CarregaLote(kLote, 1);
    w->edtQtd->setValue(1);
    // The three ways of adding a label, typed, standard issue and weight capture, must each make
    // the same check. If one skipped it, the list below would be short of a message.
    for (QPushButton *b : {w->btnAdicionar, w->btnEmissaoPadrao, w->btnCapPeso})
        b->click();
    // This constructor builds a list of three equal texts, one for each button.
    EXPECT_EQ(f.caixas.texts(), QStringList(3, u"Etiqueta UA já finalizada! Não é possível inserir mais UFs!"_s));
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE TIPO_ETIQUETA = 'UF'"_s), 0);
}

// Printing does two things besides the output: it marks the unit labels as printed and carries
// their totals up to the storage unit.
TEST(TfrmCodeBarEtiquetasPorUA, AFirstPrintMarksTheLabelsAndTheUnitTakesTheirSums)
{
    PorUaFixture f;
    auto w = f.janela();
    w->dtpFabPadrao->setDate(QDate(2014, 6, 10));
    // The labels are 12 with weight 13 and 8 with weight 9, so the unit should end with 12 + 8 =
    // 20 and 13 + 9 = 22.
    for (double q : {12.0, 8.0}) {
        w->edtQtd->setValue(q);
        w->edtPeso->setValue(q + 1);
        w->btnAdicionar->click();
    }
    // With individual printing off, one click sends both labels, hence two entries in impressas.
    w->rbIndividualNao->setChecked(true);
    w->btnImpEtiqUF->click();
    EXPECT_EQ(f.impressas.size(), 2) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE TIPO_ETIQUETA = 'UF' AND IMPRESSA = 'S'"_s), 2);
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT QTD FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = 'UA-1'"_s).toDouble(), 20);
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT PESO FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = 'UA-1'"_s).toDouble(), 22);
    f.caixas.clear();
    // Nothing unprinted is left, so a second click is sent to the reprint option instead of
    // printing twice.
    w->btnImpEtiqUF->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Todas as etiquetas UF já foram impressas! Utilize a reimpressão."_s});
}

// One label needs three scans, accepted in whatever order they come. The test goes through a
// repeated scan, a complete label, the same box again and a box of another product.
TEST(TfrmCodeBarEtiquetasPorUA, ThreeGs1ScansMakeALabelWithItsRecord)
{
    PorUaFixture f;
    // The clock moves to a day between the two dates in the scans, made on 2024-03-15 and best
    // before 2024-09-15. The fixture's 2014 would come before both.
    f.db.setFixedClock(QDateTime(QDate(2024, 6, 11), QTime(9, 30)));
    // Both this type and the prefix row are in place before the window opens, since the process is
    // already Gs1 right after loading.
    f.fornecedor(1);
    f.db.exec(u"INSERT INTO LG_PARAMS_LEITURA_GS1_128 (COD_EMP, RECEB_PREFIX_IDENTIF_GS1_128) VALUES (1, ']C1')"_s);
    auto w = f.janela();
    ASSERT_EQ(w->processo(), ProcessoLeituraUA::Gs1);
    EXPECT_TRUE(w->pnlGs1->isVisible());
    EXPECT_FALSE(w->gbTara->isVisible());
    EXPECT_FALSE(w->btnAdicionar->isEnabled());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_etiquetas_por_ua_gs1"_s);
    w->ProcessaLeituraGS1(u"]C115240915"_s);
    // The repeat is refused without losing the first scan: it stays in the first box and the
    // second box stays empty, so two more scans complete the label.
    w->ProcessaLeituraGS1(u"]C115240915"_s);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Código de Barras já Registrado! Refaça o processo."_s});
    // The box holds the scan without its ]C1 prefix.
    EXPECT_EQ(w->edtGs1Caixas[0]->text(), u"15240915"_s);
    EXPECT_TRUE(w->edtGs1Caixas[1]->text().isEmpty());
    f.caixas.clear();
    // Weighing is blocked in this process, where the quantity comes from the scanned code.
    w->CapturaPeso();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Leitura GS1 128 habilitada! Operação cancelada."_s});
    f.caixas.clear();
    w->ProcessaLeituraGS1(u"]C111240315"_s);
    // After the prefix comes 01 with the 14-digit GTIN 07891234567895, the product's bar code with
    // a leading zero, and then 3103 with 010000, a net weight with three decimals: 10.000. This
    // third scan completes the set and saves the label.
    w->ProcessaLeituraGS1(u"]C101078912345678953103010000"_s);
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    QSqlQuery q = f.db.exec(u"SELECT E.QTD, E.LOTE_FORN, E.DT_FABRIC, G.GS1_BATIDA_1, G.GS1_BATIDA_3, E.IMPRESSA"
                            " FROM LG_CODEBAR_ETIQUETA E INNER JOIN LG_CODEBAR_RECEB_GS1_128 G"
                            " ON (G.COD_EMP = E.COD_EMP AND G.COD_ETIQUETA = E.COD_ETIQUETA)"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 10);
    // The scans carry no lot number, and the supplier's lot is filled with the six digits of the
    // production date scan, 11 240315.
    EXPECT_EQ(q.value(1).toString(), u"240315"_s);
    EXPECT_EQ(q.value(2).toDateTime().date(), QDate(2024, 3, 15));
    EXPECT_EQ(q.value(3).toString(), u"01078912345678953103010000"_s); // ordered: GTIN first
    // The scan that arrived first is stored third, so the record does not depend on the order of
    // reading.
    EXPECT_EQ(q.value(4).toString(), u"15240915"_s);
    EXPECT_EQ(q.value(5).toString(), u"S"_s); // recorded as printed without printing
    EXPECT_TRUE(f.impressas.isEmpty());
    // The boxes are emptied after saving, ready for the next label.
    EXPECT_TRUE(w->edtGs1Caixas[0]->text().isEmpty());

    // The same box again: asked, and Yes cancels.
    f.caixas.answerYes();
    for (const QString &s : {u"]C115240915"_s, u"]C111240315"_s, u"]C101078912345678953103010000"_s})
        w->ProcessaLeituraGS1(s);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Etiqueta já existe neste recebimento. Cancelar leitura?"_s});
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEB_GS1_128"_s), 1);

    // A GTIN of another product cancels the label.
    f.caixas.clear();
    // The dates are one day later than before, so these scans are not taken for the same box. The
    // GTIN 07890000000001 is what differs from product 1306.
    for (const QString &s : {u"]C115240916"_s, u"]C111240316"_s, u"]C101078900000000013103010000"_s})
        w->ProcessaLeituraGS1(s);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Produto selecionado não correspondente à leitura GS1 128!\rOperação cancelada."_s});
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE TIPO_ETIQUETA = 'UF'"_s), 1);
}

// The manufacturer's layout is a row of start and end positions, counted from 1 with both ends
// included. The test decodes one reading through it and then repeats the reading.
TEST(TfrmCodeBarEtiquetasPorUA, AManufacturersLabelDecodedSavedAndRefusedTheSecondTime)
{
    PorUaFixture f;
    f.fornecedor(2);
    f.db.exec(u"INSERT INTO LG_PARAMS_LEITURA_GS1_128 (COD_EMP, RECEB_PREFIX_IDENTIF_GS1_128) VALUES (1, ']C1')"_s);
    // The fields fill the 41 characters without gaps: production date 1-8, validity 9-14, lot
    // 15-18, net weight 19-23, gross weight 24-28 and bar code 29-41. Changing one width means
    // moving the positions after it and TAM_ETIQ.
    f.db.exec(u"INSERT INTO CE_FABRICANTE_ETIQ_PERSONALIZADA (COD_EMP, COD_FABRIC, ATIVO, TAM_ETIQ, DT_FABRIC_FORMATO,"
              " DT_FABRIC_INI, DT_FABRIC_FIM, DT_VALID_FORMATO, DT_VALID_INI, DT_VALID_FIM, LOTE_FORN_INI,"
              " LOTE_FORN_FIM, PESO_LIQ_FORMATO, PESO_LIQ_INI, PESO_LIQ_FIM, PESO_BRT_FORMATO, PESO_BRT_INI,"
              " PESO_BRT_FIM, EAN_PRODUTO_INI, EAN_PRODUTO_FIM) VALUES (1, 7, 'S', 41, 'DDMMAAAA', 1, 8, 'AAMMDD',"
              " 9, 14, 15, 18, '00,000', 19, 23, '00,000', 24, 28, 29, 41)"_s);
    auto w = f.janela();
    ASSERT_EQ(w->processo(), ProcessoLeituraUA::Personalizado);
    EXPECT_TRUE(w->pnlCustom->isVisible());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_etiquetas_por_ua_custom"_s);
    // Without ]C1 it cuts into 10062014, 140901, L-77, 12500, 13000 and 7891234567895. That gives
    // 10/06/2014, 01/09/2014, lot L-77, 12.500 net, 13.000 gross and the product's bar code.
    const QString leitura = u"]C110062014140901L-7712500130007891234567895"_s;
    w->ProcessaLeituraCustom(leitura);
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    QSqlQuery q = f.db.exec(u"SELECT E.QTD, E.PESO, E.DT_FABRIC, E.DT_VALIDADE, E.LOTE_FORN, C.COD_FABRIC"
                            " FROM LG_CODEBAR_ETIQUETA E INNER JOIN LG_CODEBAR_RECEB_CUSTOM C"
                            " ON (C.COD_EMP = E.COD_EMP AND C.COD_ETIQUETA = E.COD_ETIQUETA)"_s);
    ASSERT_TRUE(q.next());
    // The net weight becomes the quantity and the gross weight becomes the label's weight.
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 13);
    EXPECT_EQ(q.value(2).toDateTime().date(), QDate(2014, 6, 10));
    EXPECT_EQ(q.value(3).toDateTime().date(), QDate(2014, 9, 1));
    EXPECT_EQ(q.value(4).toString(), u"L-77"_s);
    EXPECT_EQ(q.value(5).toInt(), 7);
    // The label's code is created by the window, so it is read back here to build the message
    // expected from the second reading.
    const QString codigo = f.db.scalar(u"SELECT COD_ETIQUETA FROM LG_CODEBAR_RECEB_CUSTOM"_s).toString();
    w->ProcessaLeituraCustom(leitura);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Etiqueta Customizada/Caixa ID já utilizada!\rProduto: QUEIJO MUSSARELA\r"
                                            "Lote: 140611001\rEtiqueta: "_s + codigo});
    // The refused reading must not leave a second label behind.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE TIPO_ETIQUETA = 'UF'"_s), 1);
}

// Switches between the print and reprint modes and checks that each one filters the same two
// labels in its own way.
TEST(TfrmCodeBarEtiquetasPorUA, ReprintListsOnlyPrintedLabelsAndHidesTheIssue)
{
    PorUaFixture f;
    auto w = f.janela();
    w->dtpFabPadrao->setDate(QDate(2014, 6, 10));
    for (double q : {3.0, 4.0}) {
        w->edtQtd->setValue(q);
        w->btnAdicionar->click();
    }
    // The different quantities let the update pick out one label: the one of 3 is marked as
    // printed and the one of 4 is not.
    f.db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET IMPRESSA = 'S' WHERE TIPO_ETIQUETA = 'UF' AND QTD = 3"_s);
    // The lot is not loaded again here, so the switch itself must read the flag from the table for
    // the count to fall to 1.
    w->rbReimpressao->setChecked(true);
    EXPECT_FALSE(w->gbEmissao->isVisible());
    EXPECT_EQ(w->gbUFs->title(), u"Etiquetas - U.F: 1"_s);
    w->rbImpressao->setChecked(true);
    EXPECT_TRUE(w->gbEmissao->isVisible());
    // Print mode lists both labels, the printed one included, which is why the print button needs
    // its own check below.
    EXPECT_EQ(w->gbUFs->title(), u"Etiquetas - U.F: 2"_s);
    // The printed one is only reprinted.
    w->grdUFs->setCurrentCell(0, 0);
    // With individual printing on, just the selected row counts. The unprinted label of 4 must not
    // be sent in its place, so impressas stays empty.
    w->rbIndividualSim->setChecked(true);
    w->btnImpEtiqUF->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Etiqueta UF já impressa! Utilize a reimpressão."_s});
    EXPECT_TRUE(f.impressas.isEmpty());
}
