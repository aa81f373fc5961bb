#include "stock/ui/frm_acompanhamento_validade.h"
#include "stock/ui/frmrpt_rel_est_valor_data.h"
#include "stock/ui/frmrpt_rel_est_valorizado.h"
#include "stock/ui/rpt_rel_estoq_empenho.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "inventory/inventory_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/grouped_stock_reports.h"
#include "stock/stock_schema.h"
#include "stock/ui/stock_windows.h"
#include "stock/valued_stock_at_date.h"

#include <gtest/gtest.h>

#include <optional>

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QStatusBar>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::dumpTexts;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 with branches 1 MATRIZ and 2 FILIAL SUL, user 1 who sees every branch. Classes
// BEBIDAS (1) and CEREAIS (2); sectors SECOS (1), FRIOS (2), GRANEL (3); makers ALFA (1) and
// BETA (2). Rice (class 2, sector 1) has 6 in branch 1 and 4 in branch 2, soda (class 1,
// sector 2) 12 in branch 1. Server clock: 10 March 2024.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    inventory::registerInventorySchema, purchasing::registerPurchasingSchema}};
    ScriptedMessages boxes;
    std::vector<std::pair<QString, QString>> previews; // dump, title
    std::optional<FiltroEstoqueValorizado> valorizado;
    std::optional<FiltroEstoqueEmpenhado> empenhado;
    std::optional<FiltroAcompanhamentoValidade> validade;
    SP_ERP_CONSINVENT_Args lastInventario;

    Fixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        company.corporateName = u"Distribuidora Confiança Ltda."_s;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::Database &db = t.db();
        db.setFixedClock(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO, HABVISFIL)"
                " VALUES (1, 1, 'ANA', 'ANA', 'S', 'N')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL SUL')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 1, 'BEBIDAS'), (1, 2, 'CEREAIS')"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES"
                " (1, 1, 'SECOS'), (1, 2, 'FRIOS'), (1, 3, 'GRANEL')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 1, 'ALFA'), (1, 2, 'BETA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE, COD_SET,"
                " FABRICANTE, INC_ICM, VR_COMPRA, ESTOQUE, PESO_LIQ, PESO_BRUTO) VALUES"
                " (1, 1, 'ARROZ', 'KG', 2, 1, 1, 'S', 5.5, 10, 1, 1.02),"
                " (1, 3, 'REFRIGERANTE', 'UN', 1, 2, 2, 'S', 3.25, 12, 2, 2.3)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE,"
                " QTD_EMPENHO) VALUES (1, 1, 1, 6, 1), (1, 2, 1, 4, 0), (1, 1, 3, 12, 2)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA)"
                " VALUES (1, 1, 1, 6)"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_EMPENHO, HAB_CUSTOPORFILIAL,"
                " QTD_CASAS_DECIM_CUST_REPOS) VALUES ('S', 'S', 2)"_s);
        report::setPreviewHook([this](const report::Document &doc, const QString &title) {
            previews.emplace_back(report::dumpPages(doc), title);
        });
    }
    ~Fixture() { report::setPreviewHook({}); }

    // Records the arguments of the valued stock at a date, then runs it.
    void watch(TfrmrptrelEstValorData &w)
    {
        w.consulta = [this](db::Database &db, const SP_ERP_CONSINVENT_Args &args) {
            lastInventario = args;
            return SP_ERP_CONSINVENT(db, args);
        };
    }

    // Each window's query records what the window asks, then runs.
    void watch(TfrmrptRelEstValorizado &w)
    {
        w.consulta = [this](db::Database &db, const FiltroEstoqueValorizado &filtro) {
            valorizado = filtro;
            return ConsultaEstoqueValorizado(db, filtro);
        };
    }
    void watch(TrptRelEstoqEmpenho &w)
    {
        w.consulta = [this](db::Database &db, const FiltroEstoqueEmpenhado &filtro) {
            empenhado = filtro;
            return ConsultaEstoqueEmpenhado(db, filtro);
        };
    }
    void watch(TfrmAcompanhamentoValidade &w)
    {
        w.consulta = [this](db::Database &db, const FiltroAcompanhamentoValidade &filtro) {
            validade = filtro;
            return ConsultaAcompanhamentoValidade(db, filtro);
        };
    }
};

QStringList listTexts(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void check(QListWidget *list, const QStringList &names)
{
    for (int i = 0; i < list->count(); ++i)
        if (names.contains(list->item(i)->text()))
            list->item(i)->setCheckState(Qt::Checked);
}

QRadioButton *radio(QGroupBox *box, int index)
{
    return box->findChild<QRadioButton *>(box->objectName() + QString::number(index));
}

} // namespace

TEST(TfrmrptRelEstValorizado, OpensWithItsDefaultsAndPrintsEveryGroupWhenNothingIsChecked)
{
    Fixture f;
    QPointer<TfrmrptRelEstValorizado> w = new TfrmrptRelEstValorizado(f.t.db());
    f.watch(*w);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Estoque Valorizado ::"_s);
    EXPECT_EQ(w->stbPainel1->text(), u"UR_rptRelEstValorizado"_s);
    EXPECT_EQ(TfrmrptRelEstValorizado::instance(), w.data());
    ASSERT_EQ(w->cbbFilial->count(), 3);
    EXPECT_EQ(w->cbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_TRUE(w->rdbClasse->isChecked());
    EXPECT_TRUE(radio(w->wwrdgSit, 0)->isChecked());  // Ativos
    EXPECT_TRUE(radio(w->wwrdgPeso, 0)->isChecked()); // Líquido
    EXPECT_FALSE(w->mskDtIni->isVisible());

    w->rdbItem->click();
    EXPECT_EQ(listTexts(w->clbItens), (QStringList{u"BEBIDAS"_s, u"CEREAIS"_s}));
    w->rdbSetor->click(); // the list follows the grouping
    EXPECT_EQ(listTexts(w->clbItens), (QStringList{u"FRIOS"_s, u"GRANEL"_s, u"SECOS"_s}));

    // Nothing checked: every sector ("0").
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_TRUE(f.valorizado.has_value());
    EXPECT_EQ(f.valorizado->ordem, AgrupamentoEstoque::Setor);
    EXPECT_EQ(f.valorizado->filial, 0); // company-wide
    EXPECT_EQ(f.valorizado->grupos, u"0"_s);
    EXPECT_EQ(f.valorizado->sit, u"S"_s);
    EXPECT_FALSE(f.valorizado->paraCompras);
    EXPECT_EQ(w->stbPainel0->text(), u"Impressão Concluída!"_s);
    ASSERT_EQ(f.previews.size(), 1u);
    const QStringList t = dumpTexts(f.previews[0].first);
    for (const QString &expected : {u"Estoque Valorizado"_s, u"Filial : Todas"_s, u"Peso Liq"_s,
                                    u"FRIOS"_s, u"SECOS"_s, u"5,50"_s, u"55,00"_s, u"94,00"_s})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString();

    // Checked items pass their codes; "Geral" clears the list.
    check(w->clbItens, {u"GRANEL"_s, u"SECOS"_s, u"FRIOS"_s});
    ASSERT_TRUE(w->actImprimirExecute());
    EXPECT_EQ(f.valorizado->grupos, u"2, 3, 1"_s);
    w->rdbGeral->click();
    EXPECT_EQ(w->clbItens->count(), 0);
    delete w;
}

TEST(TfrmrptRelEstValorizado, OneBranchPassesTheBranchCostFlagAndPrintsTheRowsBranch)
{
    Fixture f;
    TfrmrptRelEstValorizado w(f.t.db());
    f.watch(w);
    w.show();
    w.cbbFilial->setCurrentIndex(1); // 001-MATRIZ
    radio(w.wwrdgPeso, 1)->click();  // Bruto
    radio(w.wwrdgSit, 2)->click();   // Ambos
    ASSERT_TRUE(w.actImprimirExecute());
    ASSERT_TRUE(f.valorizado.has_value());
    EXPECT_EQ(f.valorizado->ordem, AgrupamentoEstoque::Classe);
    EXPECT_EQ(f.valorizado->filial, 1);
    EXPECT_TRUE(f.valorizado->custoFilial);
    EXPECT_EQ(f.valorizado->sit, u"A"_s);
    const QStringList t = dumpTexts(f.previews.back().first);
    for (const QString &expected :
         {u"001-MATRIZ"_s, u"Peso Bruto"_s, u"Situação : Ambos"_s, u"6,00"_s, u"36,00"_s})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString();

    // Without the parameter the flag is 'N'.
    f.t.db().exec(u"UPDATE CE_PARAMETRO SET HAB_CUSTOPORFILIAL = 'N'"_s);
    ASSERT_TRUE(w.actImprimirExecute());
    EXPECT_FALSE(f.valorizado->custoFilial);
}

TEST(TfrmrptRelEstValorizado, SelectItemWithAnEmptyListPrintsNothing)
{
    Fixture f;
    f.t.db().exec(u"DELETE FROM CE_FABRICANTE"_s);
    TfrmrptRelEstValorizado w(f.t.db());
    w.show();
    w.rdbFabricante->click();
    w.rdbItem->click();
    EXPECT_EQ(w.clbItens->count(), 0);
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Selecione um ítem das Classes a serem impressos"_s});
    EXPECT_TRUE(f.previews.empty());
    EXPECT_EQ(w.stbPainel0->text(), u"Impressão Concluída!"_s);
}

TEST(TrptRelEstoqEmpenho, BranchWithoutCommitmentRegisterFallsBackToTheCompany)
{
    Fixture f;
    f.t.db().exec(u"INSERT INTO CE_EMPENHO (COD_EMP, COD_DIV) VALUES (1, 1)"_s);
    TrptRelEstoqEmpenho w(f.t.db());
    f.watch(w);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Estoque Empenhado :: "_s);
    EXPECT_TRUE(radio(w.wwrdgTipo, 0)->isChecked());

    // Branch 1 has its register: it runs for branch 1.
    w.cbbFilial->setCurrentIndex(1);
    radio(w.wwrdgTipo, 1)->click();
    ASSERT_TRUE(w.actImprimirExecute());
    ASSERT_TRUE(f.empenhado.has_value());
    EXPECT_EQ(f.empenhado->filial, 1);
    EXPECT_EQ(f.empenhado->tipo, u"1"_s);
    EXPECT_EQ(f.empenhado->ordem, AgrupamentoEstoque::Classe);
    EXPECT_EQ(f.empenhado->grupos, u"0"_s);
    EXPECT_TRUE(f.boxes.texts().isEmpty());

    // Branch 2 has none: the message, the first item again and branch 0.
    w.cbbFilial->setCurrentIndex(2);
    ASSERT_TRUE(w.actImprimirExecute());
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Filial não possui cadastro de empenho por filial! Relatório será "
                          "impresso com o estoque total da empresa!"_s});
    EXPECT_EQ(w.cbbFilial->currentIndex(), 0);
    EXPECT_EQ(f.empenhado->filial, 0);
    const QStringList t = dumpTexts(f.previews.back().first);
    for (const QString &expected : {u"Filial : 000-TODAS"_s, u"Tipo : Somente Empenhados"_s,
                                    u"10,00"_s, u"1,00"_s, u"9,00"_s, u"3,00"_s})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString();
}

TEST(TfrmAcompanhamentoValidade, DaysAreRequiredAndOneBranchHidesTheBranchColumns)
{
    Fixture f;
    f.t.db().exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD,"
                  " NUM_LOTE, DT_VALIDADE, DT_FABRICACAO, SLD_INICIAL, SAIDAS, SLD_FINAL) VALUES"
                  " (1, 1, 1, 1, 77, '2024-03-20', '2024-01-05', 10, -4, 6)"_s);
    TfrmAcompanhamentoValidade w(f.t.db());
    f.watch(w);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Acompanhamento de Validade ::"_s);
    EXPECT_TRUE(w.edtDias->text().isEmpty());
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Selecione a quantidade de dias para consulta!"_s});
    EXPECT_TRUE(f.previews.empty());

    w.edtDias->setText(u"15"_s);
    radio(w.rdgSituacao, 1)->click();
    radio(w.rdgEstoque, 1)->click();
    ASSERT_TRUE(w.actImprimirExecute());
    ASSERT_TRUE(f.validade.has_value());
    EXPECT_EQ(f.validade->dias, 15);
    EXPECT_EQ(f.validade->prodSit, 1);
    EXPECT_EQ(f.validade->prodEstoque, 1);
    EXPECT_EQ(f.validade->filial, 0);
    QStringList t = dumpTexts(f.previews.back().first);
    for (const QString &expected :
         {u"Próximos 15 dias"_s, u"Situação : Apenas Ativos"_s, u"Estoque : Apenas Com Estoque"_s,
          u"Filial"_s, u"001-MATRIZ"_s, u"20/03/2024"_s, u"1 - ARROZ"_s})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString();

    w.cbbFilial->setCurrentIndex(1);
    ASSERT_TRUE(w.actImprimirExecute());
    EXPECT_EQ(f.validade->filial, 1);
    t = dumpTexts(f.previews.back().first);
    EXPECT_FALSE(t.contains(u"Filial"_s));
    EXPECT_FALSE(t.contains(u"001-MATRIZ"_s));
    EXPECT_TRUE(t.contains(u"Filial : 001-MATRIZ"_s));
}

TEST(TfrmrptrelEstValorData, ThreeCheckedSectorsGoInTheSectorListOnly)
{
    Fixture f;
    TfrmrptrelEstValorData w(f.t.db());
    f.watch(w);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Estoque Valorizado ::"_s);
    EXPECT_EQ(w.stbPainel1->text(), u"ur_rptrelEstValorData"_s);
    ASSERT_EQ(w.cbbFilial->count(), 2); // no "all" item
    EXPECT_EQ(w.cbbFilial->currentText(), u"001-MATRIZ"_s);
    EXPECT_EQ(w.wwdtpData->date(), QDate(2024, 3, 10));
    EXPECT_TRUE(radio(w.wwrdgSit, 2)->isChecked());   // Ambos
    EXPECT_TRUE(radio(w.wwrdgCusto, 0)->isChecked()); // Cadastro Produto

    // With "Geral" changing the grouping lists nothing; with "Seleciona Item" it reloads.
    w.rdbSetor->click();
    EXPECT_EQ(w.clbItens->count(), 0);
    w.rdbItem->click();
    EXPECT_EQ(listTexts(w.clbItens), (QStringList{u"FRIOS"_s, u"GRANEL"_s, u"SECOS"_s}));
    check(w.clbItens, {u"FRIOS"_s, u"GRANEL"_s, u"SECOS"_s});
    radio(w.wwrdgSit, 1)->click(); // Inativos
    ASSERT_TRUE(w.actImprimirExecute());
    EXPECT_EQ(f.lastInventario.PCOD_SETOR, u"2, 3, 1"_s);
    EXPECT_EQ(f.lastInventario.PCOD_CLASSE, u"0"_s);
    EXPECT_EQ(f.lastInventario.PCOD_FABRIC, u"0"_s);
    EXPECT_EQ(f.lastInventario.PORDEM, 1);
    EXPECT_EQ(f.lastInventario.PINC_ICM, 1);
    EXPECT_EQ(f.lastInventario.PDT_FIM, u"2024-03-10"_s);
    EXPECT_EQ(f.lastInventario.PMES_ANO, u"03/2024"_s);
    EXPECT_EQ(f.lastInventario.PCUSTO, 0);
    EXPECT_EQ(f.lastInventario.PCOD_FIL, 1);
    EXPECT_EQ(w.stbPainel0->text(), u"Impressão Concluída!"_s);

    // Nothing checked: "0"; and the header carries the filters.
    w.rdbItem->click();
    radio(w.wwrdgSit, 2)->click();
    radio(w.wwrdgCusto, 1)->click();
    ASSERT_TRUE(w.actImprimirExecute());
    EXPECT_EQ(f.lastInventario.PCOD_SETOR, u"0"_s);
    EXPECT_EQ(f.lastInventario.PCUSTO, 1);
    const QStringList t = dumpTexts(f.previews.back().first);
    for (const QString &expected :
         {u"Estoque Valorizado na Data por Setor de Estoque"_s, u"Filial   : 001-MATRIZ"_s,
          u"Situação : Ambos"_s, u"Posição em : 10/03/2024"_s, u"Custo : Custo Médio"_s})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString();
}

TEST(GroupedStockWindows, RegisteredOneAtATime)
{
    Fixture f;
    db::TRyApplicationContext::SetConnections(&f.t.db());
    registerStockWindows();
    for (const QString &name : {u"TfrmrptRelEstValorizado"_s, u"TrptRelEstoqEmpenho"_s,
                                u"TfrmAcompanhamentoValidade"_s, u"TfrmrptrelEstValorData"_s}) {
        ASSERT_TRUE(isFormClassRegistered(name)) << name.toStdString();
        QPointer<QWidget> first = CriaFormPorNome(name);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(CriaFormPorNome(name), first.data()) << name.toStdString();
        delete first;
    }
    db::TRyApplicationContext::SetConnections(nullptr);
}
