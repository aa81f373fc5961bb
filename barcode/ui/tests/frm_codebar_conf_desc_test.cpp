// The receiving crew and unloading conference steps: the crew chosen from the free staff, the
// items built from the receipts, weighings typed and captured, the standard conference, removing
// an item, and the hand-over to the labels.

#include "barcode/ui/frm_codebar_conf_desc.h"
#include "barcode/ui/frm_codebar_conf_padrao.h"
#include "barcode/ui/frm_codebar_equipe_receb.h"
#include "barcode/ui/frm_codebar_etiqueta.h"
#include "barcode/ui/frm_codebar_lote.h"
#include "barcode/ui/frm_codebar_receb.h"

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/environment.h"
#include "framework/core/scale.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "logistics/logistics_schema.h"
#include "production/production_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// Matches the DATA and SEQ the fixture stores with it: 14-06-11 and then 001.
const QString kLote = u"140611001"_s;

// A scale without hardware: the other calls return constants, and each reading gives whatever
// digitos holds at that moment, so a test can change the weight between captures.
class BalancaDeTeste : public ScaleDriver {
public:
    double digitos = 0;
    int ConfiguraBalanca(int, int) override { return 1; }
    int InicializaLeitura(int) override { return 1; }
    double ObtemInformacao(int, int) override { return digitos; }
    int ExibeMsgErro(int) override { return 0; }
    int FinalizaLeitura(int) override { return 1; }
};

// An open lot with one receipt for purchase order 501, which has two items, plus two free workers,
// a pallet type and the weights the expected numbers are worked from. The clock is fixed on the
// lot's own day, so results do not depend on when the tests run.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, purchasing::registerPurchasingSchema,
                                    barcode::registerBarcodeSchema, stock::registerStockSchema,
                                    catalogue::registerCatalogueSchema, production::registerProductionSchema,
                                    logistics::registerLogisticsSchema}};
    tarvo::testing::ScriptedMessages caixas;
    db::Database &db = t.db();

    Fixture()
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
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR, ALTERAR,"
                " EXCLUIR) VALUES (1, 5, 'ZodeZev', 2, 2, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV, MODELO_ETIQUETA, CONSIDERA_EST, MOV_EST_FISCFISIC)"
                " VALUES (1, 1, '01', 'S', 0)"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_PARAM_PALLET (COD_EMP, COD_DIV, TIPO, PESO) VALUES (1, 1, 'PBR', 12)"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_PARAM_EMPILHADEIRA (COD_EMP, COD_DIV, DESCRICAO, PESO) VALUES"
                " (1, 1, 'PALETEIRA', 3)"_s);
        // The packs test uses the second product: 12 per pack, 2 kg gross per unit and 1 kg of
        // packaging.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PESO_BRUTO, PE_QTD, PESO_EMBALAGEM)"
                " VALUES (1, 1306, 'QUEIJO MUSSARELA', 'KG', 1, 10, 0.5), (1, 1400, 'REQUEIJAO CX', 'CX', 2, 12, 1)"_s);
        db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD) VALUES"
                " (1, 501, 1, '1306', 'KG', 1000), (1, 501, 2, '1400', 'CX', 20)"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, DATA, SEQ, SITUACAO) VALUES"
                " (1, 1, ?, '2014-06-11', 1, 'A')"_s,
                {kLote});
        db.exec(u"INSERT INTO LG_CODEBAR_RECEBIMENTO (COD_EMP, COD_DIV, COD_LOTE, PED_COMPRA, COD_FORN, NF, SERIE,"
                " COND_NF) VALUES (1, 1, ?, 501, 9, 1200, '1', 'N')"_s,
                {kLote});
        // CARLA has FUNCIONARIO_EMP 'N', which shows as "(EXTERNO)" in the list of free staff.
        db.exec(u"INSERT INTO LG_FUNCIONARIO_SEPARACAO (COD_EMP, COD_FUNC, NOME, ATIVO, FUNCAO, FUNCIONARIO_EMP) VALUES"
                " (1, 1, 'BRUNO', 'S', 'R', 'S'), (1, 2, 'CARLA', 'S', 'A', 'N')"_s);
    }
    // Drops the context's pointer to the database while the database member still exists.
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }
    double valor(const QString &sql) { return db.scalar(sql).toDouble(); }
};

// The product lookup as the program registers it: a window that tells which product was chosen.
class ConsultaProdutoDeTeste : public QWidget {
    Q_OBJECT
public:
    // The program creates the window through a registered factory, so the test gets at it here.
    // QPointer turns null when the window is deleted, so it cannot dangle.
    static inline QPointer<ConsultaProdutoDeTeste> ultima;
    ConsultaProdutoDeTeste() { ultima = this; }
Q_SIGNALS:
    // A signal declared in a .cpp file needs the .moc include at the end of that file, or the
    // class does not link.
    void ProdutoSelecionado(int codProd);
};

// setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so it is
// emitted by hand. The index is set first so that a handler already reads the new choice.
void escolhe(QComboBox *cb, int i)
{
    cb->setCurrentIndex(i);
    Q_EMIT cb->activated(i);
}

} // namespace

TEST(TfrmCodeBarEquipeReceb, TheCrewIsTickedFromTheFreeStaffAndAdvancesToTheConference)
{
    Fixture f;
    TfrmCodeBarReceb receb;
    receb.setAttribute(Qt::WA_DeleteOnClose, false);
    receb.show();
    // As the lot step hands over.
    Q_EMIT receb.janelaLote()->avancou(kLote, 1);
    TfrmCodeBarEquipeReceb *equipe = receb.janelaEquipe();
    ASSERT_NE(equipe, nullptr);
    ASSERT_EQ(equipe->lstDisponiveis->count(), 2);
    EXPECT_EQ(equipe->lstDisponiveis->item(1)->text(), u"2-CARLA (EXTERNO)"_s);
    equipe->btnIncluir->click(); // nothing ticked: nothing added
    EXPECT_EQ(equipe->grdEquipe->rowCount(), 0);
    equipe->lstDisponiveis->item(0)->setCheckState(Qt::Checked);
    equipe->btnIncluir->click();
    ASSERT_EQ(equipe->grdEquipe->rowCount(), 1);
    EXPECT_EQ(equipe->edtCodEquipe->text(), u"1"_s);
    // The ticked worker moves from the free list to the crew; taking the worker out again brings
    // the list back to two.
    EXPECT_EQ(equipe->lstDisponiveis->count(), 1);
    tarvo::testing::expectFitsClerkScreens(&receb, u"frm_codebar_equipe_receb"_s);
    equipe->grdEquipe->setCurrentCell(0, 0);
    equipe->btnRetirar->click();
    EXPECT_EQ(equipe->lstDisponiveis->count(), 2);

    // The crew is empty again at this point, and the step still advances without a message.
    equipe->btnAvancar->click();
    TfrmCodeBarConfDesc *conf = receb.janelaConferencia();
    ASSERT_NE(conf, nullptr);
    EXPECT_EQ(conf->grdItens->rowCount(), 2);
    tarvo::testing::expectFitsClerkScreens(&receb, u"frm_codebar_conf_desc"_s);
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
}

TEST(TfrmCodeBarConfDesc, ATypedWeighingTakesTheTaresOffAndACaptureHasThemOffAlready)
{
    Fixture f;
    TfrmCodeBarConfDesc conf(f.db, kLote, 1);
    conf.show();
    ASSERT_EQ(conf.grdItens->rowCount(), 2);
    conf.grdItens->setCurrentCell(0, 0);
    // The first pallet type weighs 12 kg, so the net weight is 1013.5 - 12 - 1.5 = 1000.
    escolhe(conf.cbPallet, 0);
    conf.edtTara->setValue(1.5);
    conf.edtPesoBruto->setValue(1013.5);
    conf.edtQtd->setValue(1000);
    conf.btnGravar->click();
    ASSERT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT PESO FROM LG_CODEBAR_RECEB_ITEM_PESO WHERE SEQ = 1"_s), 1000);
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT PESO_ACUM FROM LG_CODEBAR_RECEB_ITEM WHERE ITEM = 1"_s), 1000);
    EXPECT_EQ(conf.grdPesos->rowCount(), 1);
    EXPECT_DOUBLE_EQ(conf.edtPesoBruto->value(), 0); // inputs reset

    // The workstation's scale: a reading of 10 times 2, less 5 kg of tares.
    f.db.exec(u"INSERT INTO TBALANCAS (COD_EMP, COD_BALANCA, DESCRICAO, MODELO, PORTA, ATIVO, MULTIPLICADOR) VALUES"
              " (1, 1, 'DOCA', '2', '/dev/ttyUSB0', 'S', '2')"_s);
    // Ties the scale to this routine and to the name of the computer running the test, so that the
    // window finds it on whichever machine that is.
    f.db.exec(u"INSERT INTO TBALANCAS_ROTINAS (COD_EMP, COD_BALANCA, ROTINA, ESTACAO) VALUES"
              " (1, 1, 'UF_frmCodeBarConfDesc', ?)"_s,
              {NomeComputador()});
    BalancaDeTeste *balanca = nullptr;
    // Hands the window the test scale instead of a serial one. The window owns it; balanca is a
    // plain pointer kept to change the reading later, so it is valid just as long as the window
    // keeps this same scale.
    conf.fabricaBalanca = [&](const QString &, const SerialScaleDriver::Line &, int) {
        auto b = std::make_unique<BalancaDeTeste>();
        b->digitos = 10000;
        balanca = b.get();
        return b;
    };
    // Takes out the waiting between readings, so the capture runs without delay.
    conf.pausa = [](int) {};
    // Without the pallet's 12 kg, the typed 5 kg is the whole tare.
    conf.btnLimpaPallet->click();
    conf.edtTara->setValue(5);
    conf.btnCapturaPeso->click();
    ASSERT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // 10000 stands for 10 kg, so 10 x 2 - 5 = 15.
    EXPECT_DOUBLE_EQ(conf.edtPesoBruto->value(), 15);
    EXPECT_DOUBLE_EQ(conf.edtQtd->value(), 15); // a KG item
    conf.btnGravar->click();
    // The stored weight is still 15, not 10: the tare box holds 5, but a captured weight is
    // already net and must not lose it twice.
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT PESO FROM LG_CODEBAR_RECEB_ITEM_PESO WHERE SEQ = 2"_s), 15);
    // A reading equal to the tares is refused.
    balanca->digitos = 2500;
    conf.edtTara->setValue(5);
    conf.btnCapturaPeso->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Peso Balança - Peso Tara menor que zero. Confira informações de tara"
                                            " e cadastro de peso da embalagem."_s});
}

TEST(TfrmCodeBarConfDesc, WithoutItemsTheCaptureSaysSoAndRemovingAnItemCancelsIt)
{
    Fixture f;
    // With this COND_NF the receipt brings no items into the conference, so the list starts empty.
    f.db.exec(u"UPDATE LG_CODEBAR_RECEBIMENTO SET COND_NF = 'C'"_s);
    {
        TfrmCodeBarConfDesc vazia(f.db, kLote, 1);
        EXPECT_EQ(vazia.grdItens->rowCount(), 0);
        vazia.btnCapturaPeso->click();
        EXPECT_EQ(f.caixas.texts(), QStringList{u"Não há iten(s) adicionado(s) para capturar peso.\nAdicionar iten(s)."_s});
        f.caixas.clear();
        // A product added by hand, chosen in the product lookup.
        registerFormClass(u"TF_tabProd"_s, [] { return new ConsultaProdutoDeTeste; });
        // The click returns while the lookup is still open, which is why the test can then emit
        // the choice itself. The lookup must therefore not block as a modal exec would.
        vazia.btnPesqProd->click();
        ASSERT_NE(ConsultaProdutoDeTeste::ultima, nullptr);
        EXPECT_TRUE(ConsultaProdutoDeTeste::ultima->isVisible());
        Q_EMIT ConsultaProdutoDeTeste::ultima->ProdutoSelecionado(1400);
        ConsultaProdutoDeTeste::ultima->close();
        EXPECT_EQ(vazia.edtCodProd->text(), u"1400"_s);
        EXPECT_EQ(vazia.edtDescProd->text(), u"REQUEIJAO CX"_s);
        vazia.btnAdicionar->click();
        ASSERT_EQ(vazia.grdItens->rowCount(), 1);
        EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM LG_CODEBAR_RECEB_ITEM"_s).toString(), u"A"_s);
        // Queues the text for the reason prompt. Two spaces count as no reason, so the item must
        // not be marked as cancelled.
        f.caixas.type(u"  "_s);
        vazia.btnRetiraItem->click(); // a blank reason stops
        EXPECT_NE(f.db.scalar(u"SELECT CANCELADO FROM LG_CODEBAR_RECEB_ITEM"_s).toString(), u"S"_s);
        f.caixas.type(u"AVARIA"_s);
        vazia.btnRetiraItem->click();
        EXPECT_EQ(f.db.scalar(u"SELECT CANCELADO FROM LG_CODEBAR_RECEB_ITEM"_s).toString(), u"S"_s);
        // The one item is cancelled, so there is nothing left to weigh and the group is disabled.
        EXPECT_FALSE(vazia.grpConferencia->isEnabled());
    }
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
}

TEST(TfrmCodeBarConfPadrao, ThreeEqualUnitsAreRecordedTogetherAndACountOfZeroIsRefused)
{
    Fixture f;
    TfrmCodeBarConfDesc conf(f.db, kLote, 1);
    // The standard conference works on the item selected in conf, so the row has to be chosen
    // before that window is built.
    conf.grdItens->setCurrentCell(1, 0); // the CX item
    // conf is both the source and the Qt parent. Declared later, padrao is destroyed first, so the
    // parent does not try to delete a window on the stack.
    TfrmCodeBarConfPadrao padrao(f.db, conf, &conf);
    padrao.show();
    EXPECT_EQ(padrao.edtDescProd->text(), u"REQUEIJAO CX"_s);
    tarvo::testing::expectFitsClerkScreens(&padrao, u"frm_codebar_conf_padrao"_s);
    padrao.edtQtd->setValue(10);
    padrao.edtPesoBruto->setValue(125);
    padrao.edtTara->setValue(5);
    padrao.edtVezes->setText(u"0"_s);
    padrao.btnAdicionar->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"A quantidade de conferências deve ser maior que zero!"_s});
    f.caixas.clear();
    // Just the count is typed again: the refusal left quantity, gross weight and tare in their
    // boxes.
    padrao.edtVezes->setText(u"3"_s);
    padrao.btnAdicionar->click();
    ASSERT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // Each record holds 125 - 5 = 120 kg, not a share of it, so the item's totals are 3 x 10 = 30
    // units and 3 x 120 = 360 kg.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEB_ITEM_PESO WHERE ITEM = 2 AND QTD = 10 AND PESO = 120"_s)
                  .toInt(),
              3);
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT QTD_ACUM FROM LG_CODEBAR_RECEB_ITEM WHERE ITEM = 2"_s), 30);
    EXPECT_DOUBLE_EQ(f.valor(u"SELECT PESO_ACUM FROM LG_CODEBAR_RECEB_ITEM WHERE ITEM = 2"_s), 360);

    // Packs: 2 boxes of 12 at 2 kg with 1 kg of packaging each.
    TfrmCodeBarConfPadrao outra(f.db, conf, &conf);
    outra.edtPacotes->setValue(2);
    // setValue does not emit editingFinished, and it is this signal that works out the other
    // boxes.
    Q_EMIT outra.edtPacotes->editingFinished();
    EXPECT_DOUBLE_EQ(outra.edtQtd->value(), 24);
    EXPECT_DOUBLE_EQ(outra.edtEmbalagem->value(), 2);
    // Quantity 2 x 12 = 24, packaging 2 x 1 = 2 kg, gross 24 x 2 + 2 = 50 kg.
    EXPECT_DOUBLE_EQ(outra.edtPesoBruto->value(), 50);
}

TEST(TfrmCodeBarConfDesc, FinishingTheLotHandsOverToTheLabels)
{
    Fixture f;
    TfrmCodeBarReceb receb;
    receb.setAttribute(Qt::WA_DeleteOnClose, false);
    receb.show();
    Q_EMIT receb.janelaLote()->avancou(kLote, 1);
    receb.janelaEquipe()->btnAvancar->click();
    TfrmCodeBarConfDesc *conf = receb.janelaConferencia();
    ASSERT_NE(conf, nullptr);
    conf->grdItens->setCurrentCell(0, 0);
    conf->edtQtd->setValue(40);
    conf->edtPesoBruto->setValue(41);
    conf->btnGravar->click();
    // Before the lot is finished both items are settled: the first is weighed and marked as
    // finished, the second cancelled with a reason.
    conf->MarcaFinalizado(0, true);
    conf->grdItens->setCurrentCell(1, 0);
    f.caixas.type(u"FALTOU"_s);
    conf->btnRetiraItem->click();
    f.caixas.answerYes();
    conf->btnFinalizarLote->click();
    // The question is the sole message, so finishing raised no complaint about either item.
    ASSERT_EQ(f.caixas.texts(), QStringList{u"Deseja finalizar lote ?"_s});
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM LG_CODEBAR_LOTE"_s).toString(), u"F"_s);
    TfrmCodeBarEtiqueta *etiquetas = receb.janelaEtiqueta();
    ASSERT_NE(etiquetas, nullptr);
    // The cancelled item does not go on to the labels; just the weighed one does.
    EXPECT_EQ(etiquetas->grdItens->rowCount(), 1);
    // isHidden looks at the button's own flag, whereas isVisible would also depend on each parent
    // window being shown.
    EXPECT_FALSE(etiquetas->btnVoltarConferencia->isHidden());
}

#include "frm_codebar_conf_desc_test.moc"
