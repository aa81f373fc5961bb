// The demo company's sales reports: each window of the sales menu's report rows, opened by its
// row's class on the demo data alone, prints the demo's sales history of the two months before
// the current one. Both engines.

#include "commercial/sales_menu_table.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/pivot_grid.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "reports/analise_vendas_dados.h"
#include "reports/ui/frm_detalhes_analises_vendas.h"
#include "reports/ui/frm_grid_analises_vendas.h"
#include "reports/ui/frm_rel_consignacao_pedidos.h"
#include "reports/ui/frm_relatorio_vendas.h"
#include "reports/ui/reports_windows.h"
#include "shell/demo_reports_data.h"
#include "shell/demo_sales_data.h"
#include "shell/demo_usuarios_data.h"
#include "shell/first_start.h"
#include "shell/shell_schemas.h"

#include <QDateEdit>
#include <QListWidget>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tarvo::shell::testing {
namespace {

using namespace Qt::StringLiterals;

class DemoCompanyReports : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    QList<report::Document> mostrados;

    void SetUp() override
    {
        app::registerAuditRoutines();
        fillDemoDatabase(db, u"Senha de teste 1"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = DemoCompany;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = DemoCompany;
        usuario.userCode = DemoAdministrator;
        usuario.name = u"Administrador"_s;
        usuario.nickname = u"ADMIN"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { mostrados << d; });
        forgetFormClasses();
        reports::registerReportsWindows();
    }
    void TearDown() override
    {
        forgetFormClasses();
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }
    QString texto(const QString &sql)
    {
        return db.scalar(sql, {DemoCompany}).toString().trimmed();
    }
};

TEST_F(DemoCompanyReports, EachReportRowPrintsTheDemosSalesHistory)
{
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_EMP = ? AND SITUACAO = 'F'"_s,
                        {DemoCompany})
                  .toInt(),
              DemoPedidosHistorico);
    const QString vendedor = texto(u"SELECT NOME FROM VD_VENDEDOR WHERE COD_EMP = ? AND COD_VEND = 2"_s);
    const QString produto = texto(u"SELECT MIN(P.DESCRICAO) FROM CE_PRODUTOS P JOIN PV_PED_ITEM I"
                                  " ON I.COD_EMP = P.COD_EMP AND I.COD_PROD = '1'"
                                  " WHERE P.COD_EMP = ? AND P.COD_PROD = 1"_s);
    const QString classe = texto(u"SELECT C.DESCRICAO FROM CE_PRODUTOS P JOIN CE_CLASSES C"
                                 " ON C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = P.CLASSE"
                                 " WHERE P.COD_EMP = ? AND P.COD_PROD = 1"_s);
    const QString cidade = texto(u"SELECT MIN(C.DESCRICAO) FROM PV_PEDIDO PD JOIN TCLIENTES T"
                                 " ON T.COD_EMP = PD.COD_EMP AND T.COD_CLI = PD.COD_CLI"
                                 " JOIN TCIDADES C ON C.COD_EMP = T.COD_EMP AND C.COD_CID = T.CIDADE"
                                 " WHERE PD.COD_EMP = ?"_s);
    const QString cliente = texto(u"SELECT MIN(T.NOME_FANTASIA) FROM PV_PEDIDO PD JOIN TCLIENTES T"
                                  " ON T.COD_EMP = PD.COD_EMP AND T.COD_CLI = PD.COD_CLI"
                                  " WHERE PD.COD_EMP = ?"_s);
    ASSERT_FALSE(produto.isEmpty());
    const QDate hoje = QDate::currentDate();
    const QDate inicio = QDate(hoje.year(), hoje.month(), 1).addMonths(-2);
    struct Caso {
        QString linha;
        QString esperado; // a text of the history the page shows
        QString opcao;    // a layout chosen first: the demo's customers have no activity
    };
    const QList<Caso> casos = {
        {u"Relatório de Vendas"_s, cliente.left(20)},
        {u"Estatistica de vendas"_s, vendedor.left(20), u"rbProduto"_s},
        {u"Vendas por classes"_s, classe},
        {u"Vendas por Cidades"_s, cidade},
        {u"Vendas por Fabricantes"_s, u"Total Bruto:"_s},
        {u"Curva ABC"_s, produto.left(20)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.linha.toStdString());
        const commercial::LinhaMenuVendas *linha = commercial::LinhaMenuVendasPorCaption(c.linha);
        ASSERT_NE(linha, nullptr);
        std::unique_ptr<QWidget> criada(CriaFormPorNome(linha->classe));
        auto *janela = qobject_cast<reports::TfrmRelatorioVendas *>(criada.get());
        ASSERT_NE(janela, nullptr);
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        janela->show();
        janela->wwdtpIni->setDate(inicio);
        janela->wwdtpFim->setDate(hoje);
        if (!c.opcao.isEmpty()) {
            auto *opcao = janela->findChild<QRadioButton *>(c.opcao);
            ASSERT_NE(opcao, nullptr);
            opcao->setChecked(true);
        }
        mostrados.clear();
        EXPECT_TRUE(janela->actImprimirExecute()) << caixas.texts().join(u" | "_s).toStdString();
        caixas.clear();
        ASSERT_EQ(mostrados.size(), 1);
        const QString pagina = report::dumpPages(mostrados.front());
        EXPECT_FALSE(c.esperado.isEmpty());
        EXPECT_TRUE(pagina.contains(u"text "_s + c.esperado)) << pagina.toStdString();
        // The first page as a picture, for a person to look at (TARVO_PICTURES).
        const report::Page &primeira = mostrados.front().pages.front();
        const report::PageSetup &folha = mostrados.front().setup;
        const double px = 3.0;
        QImage foto(int(folha.widthMm * px), int(folha.heightMm * px), QImage::Format_RGB32);
        foto.fill(Qt::white);
        QPainter pintor(&foto);
        report::paintPage(pintor, primeira, px);
        pintor.end();
        tarvo::testing::salvaFoto(foto, u"demo_"_s + linha->classe);
    }
}

// The cancelled and per-user order windows open from their rows on the demo and print.
TEST_F(DemoCompanyReports, CancelledAndPerUserOrderRowsPrintOnTheDemo)
{
    const QDate hoje = QDate::currentDate();
    const QList<std::pair<QString, QString>> casos = {
        {u"Pedidos Cancelados"_s, u"text Total Líquido:"_s},
        {u"Pedidos Cancelados P/ Usuário"_s, u"text Total Geral: "_s},
        {u"Pedidos Faturados P/ Usuário"_s, u"text Opção  : Ambos"_s},
    };
    for (const auto &[caption, esperado] : casos) {
        SCOPED_TRACE(caption.toStdString());
        const commercial::LinhaMenuVendas *linha = commercial::LinhaMenuVendasPorCaption(caption);
        ASSERT_NE(linha, nullptr);
        std::unique_ptr<QWidget> criada(CriaFormPorNome(linha->classe));
        auto *janela = qobject_cast<reports::TfrmRelatorioVendas *>(criada.get());
        ASSERT_NE(janela, nullptr);
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        janela->show();
        janela->wwdtpIni->setDate(hoje.addMonths(-3));
        mostrados.clear();
        EXPECT_TRUE(janela->actImprimirExecute()) << caixas.texts().join(u" | "_s).toStdString();
        caixas.clear();
        ASSERT_EQ(mostrados.size(), 1);
        const QString pagina = report::dumpPages(mostrados.front());
        EXPECT_TRUE(pagina.contains(esperado)) << pagina.toStdString();
    }
}

// The order report rows open on the demo; the day's cancelled order, no-sale visit and
// consignment print in their reports.
TEST_F(DemoCompanyReports, OrderReportRowsOpenAndPrintTheDaysRowsOnTheDemo)
{
    const QDate hoje = QDate::currentDate();
    const QList<std::pair<QString, QString>> casos = {
        {u"Positiv.Cliente"_s, {}},
        {u"Pedidos em Aberto por Produto"_s, {}},
        {u"Diferença Venda x Lista"_s, {}},
        {u"Solicitado X Atendido"_s, u"text Totais "_s},
        {u"Pedidos por produto"_s, u"text Produto: "_s},
        {u"Relação de Não Venda"_s, u"text CLIENTE COM ESTOQUE DEMO\n"_s},
        {u"Pedidos Cancelados"_s, u"text CLIENTE DESISTIU DA COMPRA\n"_s},
    };
    for (const auto &[caption, esperado] : casos) {
        SCOPED_TRACE(caption.toStdString());
        const commercial::LinhaMenuVendas *linha = commercial::LinhaMenuVendasPorCaption(caption);
        ASSERT_NE(linha, nullptr);
        std::unique_ptr<QWidget> criada(CriaFormPorNome(linha->classe));
        ASSERT_NE(criada, nullptr);
        criada->setAttribute(Qt::WA_DeleteOnClose, false);
        criada->show();
        auto *janela = qobject_cast<reports::TfrmRelatorioVendas *>(criada.get());
        if (esperado.isEmpty() || !janela)
            continue;
        janela->wwdtpIni->setDate(hoje.addMonths(-3));
        mostrados.clear();
        EXPECT_TRUE(janela->actImprimirExecute()) << caixas.texts().join(u" | "_s).toStdString();
        caixas.clear();
        ASSERT_EQ(mostrados.size(), 1);
        const QString pagina = report::dumpPages(mostrados.front());
        EXPECT_TRUE(pagina.contains(esperado)) << pagina.toStdString();
    }
    std::unique_ptr<QWidget> criada(
        CriaFormPorNome(commercial::LinhaMenuVendasPorCaption(u"Relatórios - Consignado"_s)->classe));
    auto *consignados = qobject_cast<reports::TfrmRelConsignacaoPedidos *>(criada.get());
    ASSERT_NE(consignados, nullptr);
    consignados->setAttribute(Qt::WA_DeleteOnClose, false);
    consignados->show();
    mostrados.clear();
    EXPECT_TRUE(consignados->actImprimirExecute()) << caixas.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(mostrados.size(), 1);
    EXPECT_TRUE(report::dumpPages(mostrados.front()).contains(u"text Cliente: "_s));
}

TEST_F(DemoCompanyReports, TheSecondUserOpensTheGrantedAnalysisOverTheDaysOrderItems)
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    usuario.userCode = db.scalar(u"SELECT COD_USER FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                                 " NOME = ?"_s,
                                 {DemoCompany, QString::fromUtf16(DemoSecondUserName)})
                           .toInt();
    usuario.name = QString::fromUtf16(DemoSecondUserName);
    db::TRyApplicationContext::SetUserData(usuario);
    std::unique_ptr<QWidget> criada(
        CriaFormPorNome(commercial::LinhaMenuVendasPorCaption(u"Grid de Análises"_s)->classe));
    auto *centro = qobject_cast<reports::TfrmGridAnalisesVendas *>(criada.get());
    ASSERT_NE(centro, nullptr);
    centro->setAttribute(Qt::WA_DeleteOnClose, false);
    centro->show();
    EXPECT_FALSE(centro->gerencia());
    ASSERT_EQ(centro->dxdbtreevwAnalisesSalvas->count(), 1);
    EXPECT_EQ(centro->dxdbtreevwAnalisesSalvas->item(0)->text(), u"VENDAS DO DIA POR VENDEDOR"_s);
    centro->cxdtedtDataInicial->setDate(QDate::currentDate());
    centro->cxbtnExecutarAnaliseClick();
    EXPECT_TRUE(caixas.empty()) << caixas.texts().join(u" | "_s).toStdString();
    const qsizetype data = reports::ColunasAnaliseVendas().indexOf(u"DATA"_s);
    ASSERT_FALSE(centro->grid()->rows().rows.isEmpty());
    for (const QVariantList &r : centro->grid()->rows().rows)
        EXPECT_EQ(r[data].toDateTime().date(), QDate::currentDate());
    EXPECT_GT(centro->grid()->table().rows.size(), 1) << "a seller's line and the total";
}

TEST_F(DemoCompanyReports, TheAdministratorOpensTheAnalysesRegisterFromTheCentre)
{
    std::unique_ptr<QWidget> criada(
        CriaFormPorNome(commercial::LinhaMenuVendasPorCaption(u"Grid de Análises"_s)->classe));
    auto *centro = qobject_cast<reports::TfrmGridAnalisesVendas *>(criada.get());
    ASSERT_NE(centro, nullptr);
    centro->setAttribute(Qt::WA_DeleteOnClose, false);
    centro->show();
    ASSERT_TRUE(centro->gerencia());
    bool abriu = false;
    centro->executaDetalhes = [&](reports::TfrmDetalhesAnalisesVendas &r) {
        abriu = true;
        r.show();
        ASSERT_EQ(r.analises().RecordCount(), 1);
        EXPECT_EQ(r.analises().FieldByName(u"DESCRICAO"_s).AsString().trimmed(),
                  u"VENDAS DO DIA POR VENDEDOR"_s);
        r.pgcPrincipal->setCurrentWidget(r.tbsAcesso);
        EXPECT_EQ(reports::UsuariosDaLista(r.dbgSelecionados).size(), 2)
            << "the administrator and the second user";
        tarvo::testing::expectFitsClerkScreens(&r, u"TfrmDetalhesAnalisesVendas_demo"_s);
        r.pgcPrincipal->setCurrentWidget(r.tbsPesquisa);
        tarvo::testing::expectFitsClerkScreens(&r, u"TfrmDetalhesAnalisesVendas_demo_lista"_s);
    };
    centro->cxbtnDetalhesAnalisesClick();
    EXPECT_TRUE(abriu);
    EXPECT_TRUE(caixas.empty()) << caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(centro->dxdbtreevwAnalisesSalvas->count(), 1);
}

// The cost chain on the demo data: the formation of the administrative expenses over the demo
// result accounts, and the windows of the main tree's rows opening on it.
TEST_F(DemoCompanyReports, TheCostChainWindowsOpenOnTheDemoFormation)
{
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CT_APROPRIACAO_CUSTO WHERE COD_EMP = ?"_s,
                        {DemoCompany})
                  .toInt(),
              5);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CT_CUSTO_CONTARESULTADO R JOIN CT_CUSTO C ON"
                        " C.COD_EMP = R.COD_EMP AND C.COD_CUSTO = R.COD_CUSTO WHERE R.COD_EMP = ?"
                        " AND C.COD_APROP_CUSTO = 4"_s,
                        {DemoCompany})
                  .toInt(),
              2);
    for (const QString &classe : {u"TfrmCusto"_s, u"TfrmGeraCustos"_s, u"TfrmApropriacaoCusto"_s,
                                  u"TfrmExecucoesCustoMedio"_s}) {
        std::unique_ptr<QWidget> janela(CriaFormPorNome(classe));
        ASSERT_NE(janela, nullptr) << classe.toStdString();
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        janela->show();
        tarvo::testing::expectFitsClerkScreens(janela.get(), u"demo_"_s + classe);
    }
    EXPECT_TRUE(caixas.empty()) << caixas.texts().join(u'|').toStdString();
}

} // namespace
} // namespace tarvo::shell::testing

