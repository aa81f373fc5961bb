// The sales analyses centre: its menu row, the manager's buttons and a seller's read-only view
// of his granted analyses, a saved analysis applied with its filter-area field, "Adicionar"
// refused after applying one, the situations sent as letters, and the export as shown.
#include "framework/report/ui/pivot_grid.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/xlsx_reader.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "reports/analise_vendas_dados.h"
#include "reports/analises_vendas.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_env_grid_vendas_email.h"
#include "reports/ui/frm_grid_analises_vendas.h"
#include "reports/ui/tests/janela_pela_linha.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

struct CentralVendas : ::testing::Test, reports::testing::VendasFixture {
    ScriptedMessages boxes;

    CentralVendas()
        : VendasFixture({app::registerAppSchema, commercial::registerCommercialSchema,
                         stock::registerStockSchema, sales::registerSalesSchema,
                         purchasing::registerPurchasingSchema, pricing::registerPricingSchema,
                         logistics::registerLogisticsSchema, reports::registerReportsSchema})
    {
        db.exec(u"UPDATE TUSUARIOS SET ATIVO = 'S'"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO) VALUES"
                " (1, 2, 'VENDEDOR', 'S')"_s);
        db.exec(u"DELETE FROM TMENU WHERE SISTEMA = 'Vendas' AND MENU = 18 AND ITEM = 2"_s);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, ROTINA_VISIVEL, PRODUTO)"
                " VALUES ('Vendas', 18, 2, 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " PRODUTO) VALUES (1, 1, 'Vendas', 18, 2, 1)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 1, 'ARROZ')"_s);
        pedido({.codigo = 1, .data = dia(20), .situacao = u"A"_s});
        pedido({.codigo = 2, .data = dia(21), .situacao = u"P"_s});
        pedido({.codigo = 3, .data = dia(22)});
        db.exec(u"UPDATE PV_PED_ITEM SET VR_TOTAL = 10 * COD_PED"_s);
        usuario(1, u"GERENTE"_s);
    }
    void usuario(int codigo, const QString &nome)
    {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        user.userCode = codigo;
        user.name = nome;
        db::TRyApplicationContext::SetUserData(user);
    }
    int salva(const QList<int> &usuarios)
    {
        return AdicionaAnaliseVendas(
                   db, 1, 1,
                   {.descricao = u"VENDAS POR VENDEDOR"_s,
                    .filtros = {.finalizado = false, .aberto = true, .processo = true},
                    .itens = layout(),
                    .usuarios = usuarios})
            .codigo;
    }
    static QList<report::PivotLayoutRow> layout()
    {
        report::PivotModel m(CamposAnaliseVendas());
        m.place(u"dbpvtVendedor"_s, report::PivotArea::Row, 0);
        m.place(u"dbpvtCidade"_s, report::PivotArea::Filter, 0);
        m.place(u"dbpvtVrPedido"_s, report::PivotArea::Data, 0);
        return m.layoutRows();
    }
    static bool visivel(const TfrmGridAnalisesVendas &w, const QString &id)
    {
        return w.grid()->model().field(id)->visible;
    }
};

} // namespace

TEST_F(CentralVendas, TheMenuRowOpensItAndTheManagerSeesHisButtons)
{
    {
        const auto criada = reports::testing::CriadaPelaLinha(db, u"Grid de Análises"_s);
        EXPECT_NE(qobject_cast<TfrmGridAnalisesVendas *>(criada.get()), nullptr);
    }
    salva({1});
    TfrmGridAnalisesVendas w(db, nullptr);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Central de Vendas ::"_s);
    EXPECT_TRUE(w.gerencia());
    EXPECT_TRUE(w.cxbtnAdicionarAnalise->isVisible());
    EXPECT_EQ(w.cxcbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(w.cxdtedtDataInicial->minimumDate(), QDate(2021, 3, 26));
    EXPECT_EQ(w.dxdbtreevwAnalisesSalvas->count(), 1);
    EXPECT_FALSE(w.AnaliseNova);
    EXPECT_TRUE(visivel(w, u"dbpvtCidade"_s));
    EXPECT_EQ(w.grid()->model().field(u"dbpvtCidade"_s)->area, report::PivotArea::Filter);
    EXPECT_FALSE(visivel(w, u"dbpvtBairro"_s));
    EXPECT_EQ(w.cxcbbOrdenarCampo->currentText(), u"VDA-Vendedor"_s);

    w.cxdtedtDataInicial->setDate(QDate(2024, 3, 1));
    w.cxdtedtDataFinal->setDate(QDate(2024, 3, 31));
    w.cxbtnExecutarAnaliseClick();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    QList<int> lidos;
    for (const QVariantList &r : w.grid()->rows().rows)
        lidos << r[ColunasAnaliseVendas().indexOf(u"COD_PED"_s)].toInt();
    EXPECT_EQ(lidos, (QList<int>{1, 2})) << "Abertos and Em Processo as A and P";
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmGridAnalisesVendas"_s);

    w.cxbtnAdicionarAnaliseClick();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(u"Análise já está adicionada! Caso queira"_s));

    boxes.clear();
    QTemporaryDir pasta;
    w.escolheArquivoExportacao = [&] { return pasta.filePath(u"vendas.xls"_s); };
    boxes.answerYes();
    w.cxbtnExportarClick();
    EXPECT_TRUE(boxes.shown().size() == 1) << boxes.texts().join(u'|').toStdString();
    const tarvo::testing::PlanilhaLida planilha =
        tarvo::testing::LePlanilha(pasta.filePath(u"vendas.xlsx"_s));
    EXPECT_EQ(planilha.nome, u"Analise_Vendas"_s);
    EXPECT_TRUE(planilha.celulas.join(u'\n').contains(u"5-ANA"_s));
}

TEST_F(CentralVendas, ASellerWithoutTheRightOnlyViewsWhatWasGrantedToHim)
{
    salva({1});
    usuario(2, u"VENDEDOR"_s);
    {
        TfrmGridAnalisesVendas w(db, nullptr);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.show();
        EXPECT_FALSE(w.gerencia());
        for (QPushButton *b : {w.cxbtnNovaAnalise, w.cxbtnAdicionarAnalise, w.cxbtnInativarAnalise,
                               w.cxbtnAtualizarAnalise, w.cxbtnDetalhesAnalises,
                               w.cxbtnMostrarCampos})
            EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
        EXPECT_EQ(w.dxdbtreevwAnalisesSalvas->count(), 0);
        for (const report::PivotField &f : w.grid()->model().fields())
            EXPECT_FALSE(f.visible) << f.id.toStdString();
    }
    const int granted = salva({2});
    TfrmGridAnalisesVendas w(db, nullptr);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    ASSERT_EQ(w.dxdbtreevwAnalisesSalvas->count(), 1);
    EXPECT_GT(granted, 0);
    EXPECT_TRUE(visivel(w, u"dbpvtVrPedido"_s));
    EXPECT_TRUE(w.Filtros().aberto && w.Filtros().processo && !w.Filtros().finalizado);
    EXPECT_EQ(w.Parametros().PPED_ABERTO, QVariant(u"A"_s));
    EXPECT_EQ(w.Parametros().PPED_PROCESSO, QVariant(u"P"_s));
    EXPECT_TRUE(w.Parametros().PPED_FINALIZADO.isNull());
}

TEST_F(CentralVendas, AddingAnAnalysisThroughTheDialog)
{
    TfrmGridAnalisesVendas w(db, nullptr);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_TRUE(w.AnaliseNova) << "no saved analysis";
    w.grid()->moveField(u"dbpvtCidade"_s, report::PivotArea::Filter, 0, true);
    w.executaAdicionar = [](TfrmAdicionarAnaliseVendas &d) {
        EXPECT_EQ(d.dbGridMainInf->count(), 1) << "the current user is selected";
        EXPECT_EQ(d.dbGridMainSup->count(), 1);
        d.edtDescricao->setText(u"por cidade"_s);
        TfrmAdicionarAnaliseVendas::Move(d.dbGridMainSup, d.dbGridMainInf, true);
        d.actAdicionarExecute();
        return d.Confirmado;
    };
    boxes.answerYes();
    w.cxbtnAdicionarAnaliseClick();
    EXPECT_EQ(boxes.texts().value(1), u"Análise adicionada com sucesso!"_s);
    EXPECT_FALSE(w.AnaliseNova);
    EXPECT_EQ(db.scalar(u"SELECT DESCRICAO FROM VD_ANALISES"_s).toString(), u"POR CIDADE"_s);
    EXPECT_EQ(db.scalar(u"SELECT AREA FROM VD_ANALISES_ITENS WHERE CAMPO = 'dbpvtCidade'"_s).toInt(),
              2);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM VD_ANALISES_USUARIOS"_s).toInt(), 2);
}

TEST_F(CentralVendas, EMailNeedsRowsAndOpensTheSendingWindowOverTheGrid)
{
    salva({1});
    TfrmGridAnalisesVendas w(db, nullptr);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    int abertas = 0;
    w.executaEmail = [&](TfrmEnvGridVendasEmail &janela) {
        ++abertas;
        EXPECT_EQ(janela.windowTitle(), u":: Enviar análise por E-mail ::"_s);
        EXPECT_EQ(janela.edtAssunto->text(), u"Análise de Vendas"_s);
        EXPECT_TRUE(janela.arquivo.endsWith(u"Relatorios_Vendas/Analise_Vendas.xlsx"_s));
        janela.btnEnviaClick();
        tarvo::testing::expectFitsClerkScreens(&janela, u"TfrmEnvGridVendasEmail"_s);
    };
    w.cxbtnEnviarEmailClick();
    EXPECT_EQ(abertas, 0);
    EXPECT_EQ(boxes.texts(), QStringList{u"Não há dados a serem enviados por e-mail!"_s});
    boxes.clear();
    w.cxdtedtDataInicial->setDate(QDate(2024, 3, 1));
    w.cxbtnExecutarAnaliseClick();
    w.cxbtnEnviarEmailClick();
    EXPECT_EQ(abertas, 1);
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe o e-mail do destinatário!"_s});
}
