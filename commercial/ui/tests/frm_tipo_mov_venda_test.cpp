#include "commercial/ui/frm_tipo_mov_venda.h"

#include "commercial/commercial_schema.h"
#include "commercial/ui/commercial_windows.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "sales/sales_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Company 1 with branches 1 and 2, two fiscal treatments, user 5 (nickname "ANA") with every
// right of the register. Types of company 1: 2 "TROCA" (system), 7 "VENDA" (used by an order),
// 8 "BONIFICACAO" (advanced, two branch rows), 9 the reserved "RECARGA PRONTA ENTREGA". Company
// 2 holds type 41, the largest code of the table.
struct FrmTipoMovVenda : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, registerCommercialSchema, sales::registerSalesSchema,
                    invoicing::registerInvoicingSchema, payables::registerPayablesSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    QPointer<TfrmTipoMovVenda> w;

    FrmTipoMovVenda()
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Vendas', 1, 12, 'Tipos de Movimento', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Vendas', 1, 12, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'DISTRIBUIDORA MATRIZ'), (1, 2, 'DISTRIBUIDORA FILIAL SUL'),"
                " (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO)"
                " VALUES (1, 10, '5102', 'VENDA DE MERCADORIA', 'S'),"
                " (1, 11, '6102', 'VENDA FORA DO ESTADO', 'S')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, DESCRICAO, APELIDO, TIPO, ATIVO,"
                " HAB_VENDA, HAB_ESTOQUE, HAB_FINANCEIRO, DEVOLUCAO, DESCONTO, EXIGE_LIB_FAT,"
                " TIPO_FISC, COD_TRAT_FISC_EST, COD_TRAT_FISC_FORA) VALUES"
                " (2, 41, 'OUTRA EMPRESA', 'OUTRA', 'S', 'S', 'S', 'S', 'S', 'N', 'N', 'N', 0,"
                " NULL, NULL),"
                " (1, 2, 'TROCA', 'TROCA', 'S', 'S', 'N', 'S', 'N', 'N', 'N', 'N', 0, 10, 11),"
                " (1, 7, 'VENDA', 'VENDA', 'S', 'S', 'S', 'S', 'S', 'N', 'N', 'N', 0, 10, 11),"
                " (1, 8, 'BONIFICACAO', 'BONIF', 'S', 'S', 'N', 'S', 'N', 'N', 'N', 'N', 1,"
                " NULL, NULL),"
                " (1, 9, 'RECARGA PRONTA ENTREGA', 'RECARGA PE', 'S', 'S', 'N', 'S', 'N', 'N',"
                " 'N', 'N', 0, NULL, NULL)"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTOXNF (COD_EMP, COD_TIPOMOVTO, COD_DIV, COD_TRAT_EST_PF,"
                " COD_TRAT_EST_PJ, COD_TRAT_EST_SNEPP, COD_TRAT_EST_ISENTO, COD_TRAT_EST_MEI,"
                " COD_TRAT_FORA_PF) VALUES (1, 8, 1, 10, 10, 10, 10, 10, 11),"
                " (1, 8, 2, 10, 10, 10, 10, 10, NULL)"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, TIPO_MOVTO) VALUES (1, 1, 7)"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA MARIA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    ~FrmTipoMovVenda() override
    {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    TfrmTipoMovVenda *open()
    {
        w = new TfrmTipoMovVenda(db);
        w->resize(1280, 720);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }

    void select(int codigo)
    {
        ASSERT_TRUE(w->adodtsTipoMovVenda.Locate(u"COD_TIPO_OP"_s, codigo)) << codigo;
    }

    int count(const QString &sql) { return db.scalar(sql).toInt(); }
};

TEST_F(FrmTipoMovVenda, ListsTheCurrentCompanyOnlyUnderTheTitles)
{
    open();
    EXPECT_EQ(w->windowTitle(), S(":: Tipo de Movimentação Venda ::"));
    EXPECT_EQ(w->adodtsTipoMovVenda.RecordCount(), 4);
    EXPECT_FALSE(w->adodtsTipoMovVenda.Locate(u"COD_TIPO_OP"_s, 41));
    QStringList titles;
    for (int c = 0; c < w->model()->columnCount(); ++c)
        titles << w->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{S("Código"), S("Descrição"), u"Considera Vendas"_s,
                                   u"Considera Estoque"_s, u"Considera Financeiro"_s, u"Apelido"_s,
                                   u"Ativo"_s, S("Exige liberação p/ Faturar"), S("Devolução"),
                                   u"Desconto NF"_s, u"Tipo do Movimento"_s}));
}

TEST_F(FrmTipoMovVenda, NewTypeGetsTheNextCodeOfTheWholeTable)
{
    open();
    w->actNovo->trigger();
    ASSERT_EQ(w->adodtsTipoMovVenda.State(), db::DatasetState::Insert);
    EXPECT_TRUE(w->rdbSaida->isChecked());
    EXPECT_TRUE(w->chkAtivo->isChecked());
    EXPECT_TRUE(w->rdbBasico->isChecked());
    EXPECT_TRUE(w->grbDetalheFiscal->isEnabled());
    QTest::keyClicks(w->edtDescricao, u"venda balcao"_s);
    QTest::keyClicks(w->edtApelido, u"balcao"_s);
    w->actSalvar->trigger();

    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(w->browseMode());
    EXPECT_EQ(db.scalar(u"SELECT DESCRICAO FROM VD_TIPOMOVTO WHERE COD_EMP = 1"
                        " AND COD_TIPO_OP = 42"_s)
                  .toString(),
              u"VENDA BALCAO"_s);
    EXPECT_EQ(
        db.scalar(u"SELECT USUARIO_ALT FROM VD_TIPOMOVTO WHERE COD_TIPO_OP = 42"_s).toString(),
        u"ANA"_s);
    EXPECT_FALSE(w->grbDetalheFiscal->isEnabled());
}

TEST_F(FrmTipoMovVenda, FailedSaveWritesNothingAndStaysInEditWithTheBranchRows)
{
    open();
    w->actNovo->trigger();
    QTest::keyClicks(w->edtDescricao, u"REMESSA"_s);
    QTest::keyClicks(w->edtApelido, u"REMESSA"_s);
    w->pgcPrincipal->setCurrentWidget(w->tbsFiscal);
    w->rdbAvancado->click();
    EXPECT_TRUE(w->btnAdicionaFilial->isEnabled());
    EXPECT_FALSE(w->dblckTratEstado->isEnabled());
    // The same branch twice: the second row breaks the key while writing.
    for (int i = 0; i < 2; ++i) {
        w->btnAdicionaFilial->click();
        db::Dataset &nf = w->adodtsMovto_NF;
        nf.FieldByName(u"COD_DIV"_s).SetValue(1);
        for (const char *c : {"COD_TRAT_EST_PF", "COD_TRAT_EST_PJ", "COD_TRAT_EST_SNEPP",
                              "COD_TRAT_EST_ISENTO", "COD_TRAT_EST_MEI"})
            nf.FieldByName(QString::fromLatin1(c)).SetValue(10);
        nf.Post();
    }
    w->actSalvar->trigger();

    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTO WHERE DESCRICAO = 'REMESSA'"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTOXNF WHERE COD_TIPOMOVTO <> 8"_s), 0);
    EXPECT_FALSE(w->browseMode());
    EXPECT_EQ(w->adodtsTipoMovVenda.State(), db::DatasetState::Insert);
    EXPECT_EQ(w->edtDescricao->text(), u"REMESSA"_s);
    EXPECT_EQ(w->adodtsMovto_NF.RecordCount(), 2);

    // Mended in the grid, the same save goes through with both rows.
    w->adodtsMovto_NF.Last();
    w->adodtsMovto_NF.Edit();
    w->adodtsMovto_NF.FieldByName(u"COD_DIV"_s).SetValue(2);
    w->adodtsMovto_NF.Post();
    boxes.clear();
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTOXNF WHERE COD_EMP = 1"
                    " AND COD_TIPOMOVTO = 42"_s),
              2);
}

TEST_F(FrmTipoMovVenda, AdvancedModeWithoutTheMeiTreatmentIsRefusedOnTheFiscalPage)
{
    open();
    select(8);
    w->actAlterar->trigger();
    w->adodtsMovto_NF.Last();
    w->adodtsMovto_NF.Edit();
    w->adodtsMovto_NF.FieldByName(u"COD_TRAT_EST_MEI"_s).Clear();
    w->adodtsMovto_NF.Post();
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts(),
              QStringList{S("Modalidade Avançada selecionada, obrigatório informar os campos de "
                            "Filial e Tratamento Fiscal no ESTADO.")});
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsFiscal);
    EXPECT_EQ(w->adodtsTipoMovVenda.State(), db::DatasetState::Edit);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTOXNF WHERE COD_TRAT_EST_MEI IS NULL"_s), 0);
}

TEST_F(FrmTipoMovVenda, ReservedAndSystemTypes)
{
    open();
    select(9);
    w->actAlterar->trigger();
    EXPECT_EQ(boxes.texts(),
              QStringList{S("Tipo de Movimento reservado do sistema. Não é possível alteração.")});
    EXPECT_TRUE(w->browseMode());

    boxes.clear();
    select(2);
    w->actAlterar->trigger();
    ASSERT_EQ(w->adodtsTipoMovVenda.State(), db::DatasetState::Edit);
    EXPECT_FALSE(w->grbMovimento->isEnabled());
    EXPECT_FALSE(w->grbParametros->isEnabled());
    EXPECT_TRUE(w->grbDetalheFiscal->isEnabled());
    w->actCancelar->trigger();
    EXPECT_TRUE(w->grbMovimento->isEnabled());

    w->actExcluir->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{S("O tipo de Movimento 2 - TROCA não pode ser excluído, "
                                           "pois é um valor padrão do sistema.\r"
                                           "Operação cancelada!")});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTO WHERE COD_TIPO_OP = 2"_s), 1);
}

TEST_F(FrmTipoMovVenda, DeleteIsGuardedByUseAndTakesTheBranchRows)
{
    open();
    select(7);
    w->actExcluir->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{S("Tipo de movimento não pode ser excluído, pois já\r"
                                           "foi utilizado. Operação cancelada!")});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTO WHERE COD_TIPO_OP = 7"_s), 1);

    boxes.clear();
    select(8);
    boxes.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Deseja realmente excluir este registro?"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTO WHERE COD_TIPO_OP = 8"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTOXNF"_s), 0);
    EXPECT_EQ(w->adodtsTipoMovVenda.RecordCount(), 3);
}

TEST_F(FrmTipoMovVenda, RightWithdrawnAfterOpeningIsCheckedOnSaveAndDelete)
{
    open();
    select(8);
    w->actAlterar->trigger();
    QTest::keyClicks(w->edtApelido, u"X"_s);
    db.exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    w->actSalvar->trigger();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(u"Tipos de Movimento"_s));
    EXPECT_EQ(w->adodtsTipoMovVenda.State(), db::DatasetState::Edit);
    EXPECT_EQ(db.scalar(u"SELECT APELIDO FROM VD_TIPOMOVTO WHERE COD_TIPO_OP = 8"_s).toString(),
              u"BONIF"_s);
    w->actCancelar->trigger();

    boxes.clear();
    boxes.answerYes();
    w->actExcluir->trigger();
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_TRUE(boxes.last().text.contains(u"Tipos de Movimento"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTO WHERE COD_TIPO_OP = 8"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_TIPOMOVTOXNF"_s), 2);
}

TEST_F(FrmTipoMovVenda, DiscountShowsReferenceAndPercentage)
{
    open();
    select(7);
    w->actAlterar->trigger();
    EXPECT_FALSE(w->dblckReferente->isVisible());
    w->chkDesconto->click();
    EXPECT_TRUE(w->dblckReferente->isVisible());
    EXPECT_TRUE(w->edtPercDesc->isVisible());
    // The company's active outgoing types without discount, by short name.
    QStringList apelidos;
    for (int i = 1; i < w->dblckReferente->count(); ++i)
        apelidos << w->dblckReferente->itemText(i);
    EXPECT_TRUE(apelidos.contains(u"BONIF"_s));
    EXPECT_FALSE(apelidos.contains(u"OUTRA"_s));
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{S("Tipo de Movimento com Desconto, deve se indicar o "
                                           "percentual referente.")});
    boxes.clear();
    w->chkDesconto->click();
    EXPECT_FALSE(w->dblckReferente->isVisible());
    EXPECT_FALSE(w->lblPercDesc->isVisible());
}

TEST_F(FrmTipoMovVenda, RegisteredByClassName)
{
    registerCommercialWindows();
    EXPECT_TRUE(isFormClassRegistered(u"TfrmTipoMovVenda"_s));
}

TEST_F(FrmTipoMovVenda, Picture)
{
    open();
    select(8);
    w->actAlterar->trigger();
    w->chkDesconto->click();
    QCoreApplication::processEvents();
    tarvo::testing::confereJanela(w, u"frm_tipo_mov_venda"_s);
    w->pgcPrincipal->setCurrentWidget(w->tbsFiscal);
    tarvo::testing::confereJanela(w, u"frm_tipo_mov_venda_fiscal"_s);
    w->chkDesconto->click();
    w->actCancelar->trigger();
    tarvo::testing::confereJanela(w, u"frm_tipo_mov_venda_lista"_s);
}

} // namespace
