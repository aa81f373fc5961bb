// The WMS Via Express return pages driven offscreen: the captions of both grids and of the
// items under a row, "Liberar Documentos" only while the page has rows, a release that empties
// the page, and a failing release shown after its rollback with the page listing the document
// again.

#include "logistics/ui/paginas_retorno_wms.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/expandable_rows.h"
#include "logistics/logistics_schema.h"
#include "logistics/tests/integraitec_fixture.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &erp = t.db();
    tarvo::logistics::testing::BancoWMSTeste parceiro;
    db::Database &wms = parceiro.db();
    tarvo::testing::ScriptedMessages boxes;
    QStringList status;
    QList<std::pair<int, int>> progresso;
    std::unique_ptr<QWidget> janela;
    tarvo::logistics::PaginaRetornoWMS *entradas = nullptr;
    tarvo::logistics::PaginaRetornoWMS *saidas = nullptr;

    Fixture()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        erp.exec(u"INSERT INTO VD_PARAMETRO (HAB_GER_AUTO_PED_COMPL) VALUES ('N')"_s);
        erp.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_PROD_STRING, DESCRICAO)"
                 " VALUES (1, 10, 'PN-10', 'PRODUTO')"_s);
        erp.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO)"
                 " VALUES (1, 500, 1, 7, 'A')"_s);
        erp.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO,"
                 " VR_UNIT, DESCONTO) VALUES (1, 500, 1, '10', 5, 'N', 10, 0)"_s);
        wms.exec(u"INSERT INTO integraitec.produtos (partnumber, descricao) VALUES"
                 " ('PN-10', 'ARROZ TIPO 1 5KG')"_s);
        wms.exec(u"INSERT INTO integraitec.saidadocsrec (id, numnota) VALUES (900, '500')"_s);
        wms.exec(u"INSERT INTO integraitec.saidadocsret (id, numnota, serie, dt_emissao,"
                 " cnpjdestinatario, valortot, sis_status, tipo_ocorr) VALUES (1, '500', 1, ?,"
                 " '12.345.678/0001-95', 1234.5, 0, 0)"_s,
                 {QDate(2026, 12, 18)});
        wms.exec(u"INSERT INTO integraitec.saidadocsretitens (id, fk_saidadocsret, produto, qtde,"
                 " qtde_processada, resultado, valorunitario) VALUES (1, 1, 'PN-10', 5, 3,"
                 " 'PARCIAL', 10)"_s);
        wms.exec(u"INSERT INTO integraitec.entradadocsrec (id, numnota, cnpjcliente, cnpjfilial,"
                 " cnpjfornecedor, divisao_nfe, serie) VALUES (800, '77', '1', '2', '3', '1',"
                 " '1')"_s);
        wms.exec(u"INSERT INTO integraitec.entradadocsret (id, numnota, cnpjcliente, cnpjfilial,"
                 " cnpjfornecedor, divisao_nfe, serie, cfop, dt_emissao, dt_entrada, valortotal,"
                 " sis_status, tipo_ocorr) VALUES (5, '77', '1', '2', '3', '1', '1', '1102', ?,"
                 " ?, 99.9, 1, 8)"_s,
                 {QDate(2026, 12, 10), QDate(2026, 12, 12)});
        wms.exec(u"INSERT INTO integraitec.entradadocsretitens (id, fk_entradadocsret, produto,"
                 " qtdeorigem, qtde, tipo, valorunitario) VALUES (1, 5, 'PN-10', 4, 3.5,"
                 " 'AVARIA', 12.34)"_s);

        tarvo::logistics::AmbienteRetornoWMS ambiente;
        ambiente.erp = &erp;
        ambiente.wms = [this] { return &wms; };
        ambiente.empresa = 1;
        ambiente.usuario = u"ANA SOUZA"_s;
        ambiente.status = [this](const QString &s) { status << s; };
        ambiente.progresso = [this](int f, int t) { progresso << std::pair{f, t}; };
        janela = std::make_unique<QWidget>();
        auto *abas = new QTabWidget(janela.get());
        for (QWidget *p : tarvo::logistics::CriaPaginasRetornoWMS(ambiente, abas))
            abas->addTab(p, p->windowTitle());
        auto *layout = new QVBoxLayout(janela.get());
        layout->addWidget(abas);
        entradas = qobject_cast<tarvo::logistics::PaginaRetornoWMS *>(abas->widget(0));
        saidas = qobject_cast<tarvo::logistics::PaginaRetornoWMS *>(abas->widget(1));
        janela->show();
        QCoreApplication::processEvents();
    }
    ~Fixture()
    {
        janela.reset();
        db::TRyApplicationContext::ResetForTesting();
    }
};

QStringList titulos(QTableView *g)
{
    QStringList out;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        out << g->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

QStringList linha(QTableView *g, int r)
{
    QStringList out;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        out << g->model()->index(r, c).data().toString();
    return out;
}

} // namespace

TEST(PaginasRetornoWMS, TheGridsShowTheReturnsAndTheirItems)
{
    Fixture f;
    ASSERT_TRUE(f.entradas && f.saidas);
    EXPECT_EQ(f.entradas->windowTitle(), u"Retorno das Entradas"_s);
    EXPECT_EQ(f.saidas->windowTitle(), u"Retorno das Saídas"_s);
    EXPECT_FALSE(f.saidas->btnLiberaDocumentos->isEnabled());
    f.entradas->carrega();
    f.saidas->carrega();
    EXPECT_EQ(
        f.status,
        (QStringList{u"AGUARDE, EFETUANDO AS PESQUISAS... (RETORNO DAS ENTRADAS)"_s, QString(),
                     u"AGUARDE, EFETUANDO AS PESQUISAS... (RETORNO DAS SAÍDAS)"_s, QString()}));
    EXPECT_EQ(titulos(f.entradas->dbgRetorno),
              (QStringList{QString(), u"Documento"_s, u"Série"_s, u"CFOP"_s, u"Data Emissão"_s,
                           u"Data Entrada"_s, u"CNPJ Emitente"_s, u"Valor Total"_s,
                           u"Tipo Ocorrência"_s, u"Ocorrência"_s}));
    EXPECT_EQ(linha(f.entradas->dbgRetorno, 0),
              (QStringList{u"+"_s, u"77"_s, u"1"_s, u"1102"_s, u"10/12/2026"_s, u"12/12/2026"_s,
                           u"3"_s, u"99,90"_s, u"8"_s, u"PARTNUMBER_INVALIDO"_s}));
    EXPECT_EQ(titulos(f.saidas->dbgRetorno),
              (QStringList{QString(), u"Documento"_s, u"Série"_s, u"Data Emissão"_s,
                           u"CNPJ Destinatário"_s, u"Valor Total"_s, u"Tipo Ocorrência"_s,
                           u"Ocorrência"_s}));
    EXPECT_EQ(linha(f.saidas->dbgRetorno, 0),
              (QStringList{u"+"_s, u"500"_s, u"1"_s, u"18/12/2026"_s, u"12.345.678/0001-95"_s,
                           u"1.234,50"_s, u"0"_s, u"OK"_s}));
    EXPECT_TRUE(f.saidas->btnLiberaDocumentos->isEnabled());

    f.entradas->expansao->expand(0);
    auto *itens = qobject_cast<QTableView *>(f.entradas->expansao->detail(0));
    ASSERT_TRUE(itens);
    EXPECT_EQ(titulos(itens), (QStringList{u"Código"_s, u"Descrição"_s, u"Qtd Original"_s,
                                           u"Qtd Processada"_s, u"Vr Unit"_s, u"Retorno"_s}));
    EXPECT_EQ(linha(itens, 0), (QStringList{u"PN-10"_s, u"ARROZ TIPO 1 5KG"_s, u"4,000"_s,
                                            u"3,500"_s, u"12,34"_s, u"AVARIA"_s}));
    f.saidas->expansao->expand(0);
    auto *itensSaida = qobject_cast<QTableView *>(f.saidas->expansao->detail(0));
    ASSERT_TRUE(itensSaida);
    EXPECT_EQ(titulos(itensSaida), (QStringList{u"Código"_s, u"Descrição"_s, u"Qtd Original"_s,
                                                u"Qtd Processada"_s, u"Retorno"_s}));
    tarvo::testing::expectFitsClerkScreens(f.janela.get(), u"paginas_retorno_wms"_s);
    EXPECT_TRUE(f.boxes.empty());
}

TEST(PaginasRetornoWMS, LiberarDocumentosAppliesThePageAndEmptiesIt)
{
    Fixture f;
    f.saidas->carrega();
    f.saidas->btnLiberaDocumentos->click();
    EXPECT_EQ(f.erp.scalar(u"SELECT COUNT(*) FROM LG_PARCEIROS_WMS_SAIDA"_s).toInt(), 1);
    EXPECT_DOUBLE_EQ(
        f.erp.scalar(u"SELECT QTD FROM PV_PED_ITEM WHERE COD_EMP = 1 AND COD_PED = 500"_s)
            .toDouble(),
        3);
    EXPECT_EQ(f.saidas->dbgRetorno->model()->rowCount(), 0);
    EXPECT_FALSE(f.saidas->btnLiberaDocumentos->isEnabled());
    EXPECT_FALSE(f.saidas->actLiberaDocumentos->isEnabled());
    EXPECT_EQ(f.progresso, (QList<std::pair<int, int>>{{0, 1}, {1, 1}, {0, 0}}));
    EXPECT_TRUE(f.boxes.empty());
}

TEST(PaginasRetornoWMS, AFailedReleaseIsShownAndTheDocumentStaysListed)
{
    Fixture f;
    tarvo::testing::FalhaAoGravar falha(f.erp, u"LG_PARCEIROS_WMS_ENTRADA"_s, u"log recusado"_s);
    f.entradas->carrega();
    f.entradas->actLiberaDocumentos->trigger();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.texts().first().startsWith(
        u"ERRO ao atualizar informações das Entradas no LOG para o WMS.\rMsg. Original: "_s))
        << f.boxes.texts().first().toStdString();
    EXPECT_TRUE(f.boxes.texts().first().contains(u"log recusado"_s));
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(f.entradas->dbgRetorno->model()->rowCount(), 1);
    EXPECT_EQ(f.parceiro.status(u"entradadocsret"_s, 5), 1);
}
