// The route planners' assistant and the SimpliRoute parameters driven offscreen: the defaults
// read at show, the search and its checks, the export, a routed sheet refused or turned into
// batches with the clerk asked outside the route's transaction, and the site hand-off.

#include "logistics/ui/frm_integracao_roteirizador.h"
#include "logistics/ui/frm_param_simpli_route.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/core/xlsx_writer.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/ry_check_combo.h"
#include "logistics/logistics_schema.h"
#include "logistics/regras/lotes_entrega.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Company 1 with branch 1, city 10, seller 3, itinerary 2 NORTE, vehicle 1 "TRUCK A"
// (ABC1D23), customer 1 and open orders 100 and 101 delivered today.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    ui::ScriptedFilePicker arquivos;
    QTemporaryDir dir;
    std::function<bool(const QUrl &)> abre = TfrmIntegracaoRoteirizador::abreSite();
    QList<QUrl> abertos;

    Fixture()
    {
        app::registerAuditRoutines();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 5, 'ANA', 'ANA')"_s);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Vendas', 13, 15, 'P', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Vendas', 13, 15, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF)"
                " VALUES (1, 10, 'CAMPINAS', 'SP')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 3, 'RUI', 'S')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 2, 'NORTE')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA)"
                " VALUES (1, 1, 'TRUCK A', 'ABC1D23')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, VENDEDOR, CIDADE,"
                " ITNCOD) VALUES (1, 1, 'MERCADO CENTRO', 3, 10, 2)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, PESO_BRUTO) VALUES (1, 1, 1.5)"_s);
        const QDateTime hoje = db.serverDateTime();
        for (int p : {100, 101}) {
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                    " DT_ENTREGA, SITUACAO, TIPO_MOVTO, VR_PEDIDO) VALUES (1, ?, 1, 1, 3, ?, ?,"
                    " 'A', 1, 50)"_s,
                    {p, hoje, hoje});
            db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, ENDERECO, CIDADE, CEP)"
                    " VALUES (1, ?, 'RUA A', 10, '01310100')"_s,
                    {p});
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL,"
                    " CANCELADO) VALUES (1, ?, 1, '1', 2, 50, 'N')"_s,
                    {p});
        }
        TfrmIntegracaoRoteirizador::abreSite() = [this](const QUrl &u) {
            abertos << u;
            return true;
        };
    }
    ~Fixture()
    {
        TfrmIntegracaoRoteirizador::abreSite() = abre;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }

    template <class W> std::unique_ptr<W> abreJanela()
    {
        auto w = std::make_unique<W>(db, nullptr);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }

    QString roteirizada(const QList<QStringList> &linhas, const QString &a1 = u"Motorista"_s)
    {
        XlsxWriter w(u"Rotas"_s);
        w.set(1, 1, a1);
        w.set(1, 15, u"Referência"_s);
        int r = 2;
        for (const QStringList &l : linhas) {
            w.set(r, 1, u"JOÃO"_s);
            w.set(r, 2, l[0]);
            w.set(r, 3, l[1]);
            w.set(r, 4, l[2].toInt());
            w.set(r, 6, u"MERCADO CENTRO"_s);
            w.set(r, 15, l[3].toInt());
            ++r;
        }
        const QString file = dir.filePath(u"rotas%1.xlsx"_s.arg(++n));
        w.save(file);
        return file;
    }
    int n = 0;
};

} // namespace

TEST(FrmIntegracaoRoteirizador, SimpliRouteShowsWithTheCompanysDefaultsAndFitsTheScreen)
{
    Fixture f;
    f.db.exec(u"INSERT INTO LG_PARAM_SIMPLIROUTE (COD_EMP, TIPO_PESQ, PED_FIN, PED_ROT)"
              " VALUES (1, 0, 'S', 'S')"_s);
    auto w = f.abreJanela<TfrmIntegracaoSimpliRoute>();
    EXPECT_EQ(w->windowTitle(), u":: Integração SimpliRoute ::"_s);
    EXPECT_TRUE(w->stepSubtitle(w->jvpInicio)
                    .endsWith(u"ANA, seja bem vindo ao Assistente para Integração SimpliRoute!"_s));
    EXPECT_EQ(w->lblOla->text(), u"Olá ANA! O que deseja fazer?"_s);
    EXPECT_TRUE(w->rdbDataPedido->isChecked());
    EXPECT_TRUE(w->chkPedidosFinalizados->isChecked());
    EXPECT_TRUE(w->chkPedidosRoteirizados->isChecked());
    EXPECT_TRUE(w->chkImportacaoRoteirizados->isChecked());
    EXPECT_TRUE(w->cbxFilial->isChecked(0));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmIntegracaoSimpliRoute"_s);

    // AgileProcess keeps its design state and has no batch options.
    auto a = f.abreJanela<TfrmIntegracaoAgileProcess>();
    EXPECT_TRUE(a->rdbDataEntrega->isChecked());
    EXPECT_FALSE(a->chkPedidosFinalizados->isChecked());
    EXPECT_EQ(a->chkPedidosRoteirizados, nullptr);
    EXPECT_EQ(a->chkImportacaoRoteirizados, nullptr);
    a->ExportarArquivo();
    tarvo::testing::expectFitsClerkScreens(a.get(), u"TfrmIntegracaoAgileProcess"_s);
}

TEST(FrmIntegracaoRoteirizador, ExportSearchesChecksAndWritesTheWorkbook)
{
    Fixture f;
    auto w = f.abreJanela<TfrmIntegracaoAgileProcess>();
    w->btnExportarArquivo->click();
    EXPECT_EQ(w->currentId(), w->jvpExportar);
    EXPECT_TRUE(w->isSkipped(w->jvpImportar));
    ASSERT_EQ(w->grdPedidos->rowCount(), 2);
    EXPECT_EQ(w->grdPedidos->horizontalHeaderItem(5)->text(), u"Razão Social"_s);
    EXPECT_EQ(w->grdPedidos->item(0, 6)->text(), u"50,00"_s);

    w->btnGerarArquivo->click();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Necessário selecionar ao menos um pedido para geração do arquivo!"_s});
    f.boxes.clear();

    w->cbxFilial->unselectAll();
    w->btnPesquisar->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe ao menos uma filial!"_s});
    f.boxes.clear();
    w->cbxFilial->setChecked(0, true);

    w->chkSelecionarTodos->click();
    const QString nome = f.dir.filePath(u"entregas"_s);
    f.arquivos.choose(nome + u".xlsx"_s);
    w->btnGerarArquivo->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Arquivo gerado com sucesso!\r"_s + nome + u".xlsx"_s});
    EXPECT_TRUE(QFile::exists(nome + u".xlsx"_s));
    EXPECT_EQ(w->pgbExportacao->value(), 2);
}

TEST(FrmIntegracaoRoteirizador, ARoutedSheetIsRefusedOrTurnedIntoBatchesAskingFirst)
{
    Fixture f;
    auto w = f.abreJanela<TfrmIntegracaoSimpliRoute>();
    w->btnImportarArquivo->click();
    EXPECT_EQ(w->currentId(), w->jvpImportar);

    f.arquivos.choose(f.roteirizada({{u"TRUCK A"_s, u"NORTE"_s, u"1"_s, u"100"_s}}, u"Rota"_s));
    w->btnAbrirArquivo->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Arquivo inválido!"_s});
    EXPECT_EQ(w->grdEntregas->rowCount(), 0);
    EXPECT_FALSE(w->btnIniciarRotas->isEnabled());
    f.boxes.clear();

    // Order 100 sits in batch 40: the clerk says No, order 101 enters the new batch.
    f.db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, SITUACAO,"
              " ULT_SEQ) VALUES (1, 40, 2, 1, '1', 0)"_s);
    f.db.exec(u"UPDATE PV_PEDIDO SET COD_LOTE = 40, SEQ_ENTREGA = 1 WHERE COD_PED = 100"_s);
    f.arquivos.choose(f.roteirizada({{u"TRUCK A"_s, u"NORTE"_s, u"1"_s, u"100"_s},
                                     {u"TRUCK A"_s, u"NORTE"_s, u"2"_s, u"101"_s}}));
    w->btnAbrirArquivo->click();
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_TRUE(w->btnIniciarRotas->isEnabled());
    ASSERT_EQ(w->grdEntregas->rowCount(), 2);
    EXPECT_EQ(w->edtDiretorio->text(), f.dir.filePath(u"rotas2.xlsx"_s));

    f.boxes.answerNo();
    w->btnIniciarRotas->click();
    ASSERT_EQ(f.boxes.count(), 2);
    EXPECT_TRUE(f.boxes.texts()[0].startsWith(
        u"ANA ATENÇÃO!\rO pedido de número 100-MERCADO CENTRO encontra-se vinculado ao lote"_s));
    EXPECT_EQ(f.boxes.texts()[1],
              u"ANA ATENÇÃO!\rProcesso de roteirização gerou erro durante a execução! Uma ou mais"
              " rotas podem não ter sido geradas.\rVerifique o log!"_s);
    EXPECT_TRUE(w->houveErros());
    EXPECT_EQ(w->grdEntregas->item(1, 7)->text(), u"OK"_s);
    EXPECT_EQ(w->grdEntregas->item(1, 7)->foreground().color(), QColor(Qt::darkGreen));
    EXPECT_EQ(w->grdEntregas->item(0, 7)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(f.db.scalar(u"SELECT COD_LOTE FROM PV_PEDIDO WHERE COD_PED = 100"_s).toInt(), 40);
    EXPECT_EQ(f.db.scalar(u"SELECT COD_LOTE FROM PV_PEDIDO WHERE COD_PED = 101"_s).toInt(),
              w->entregas()[1].codLote);
}

TEST(FrmIntegracaoRoteirizador, AgileProcessHeaderOnlySheetListsNothingAndRoutesSucceed)
{
    Fixture f;
    auto w = f.abreJanela<TfrmIntegracaoAgileProcess>();
    w->ImportarArquivo();
    f.arquivos.choose(f.roteirizada({}));
    w->btnAbrirArquivo->click();
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_EQ(w->grdEntregas->rowCount(), 0);
    EXPECT_EQ(f.arquivos.pedidos().last().inicio, u"*.xls"_s);
    w->btnIniciarRotas->click(); // no route: nothing happens
    EXPECT_TRUE(f.boxes.empty());

    f.arquivos.choose(f.roteirizada({{u"abc1d23"_s, u"2"_s, u"1"_s, u"100"_s}}));
    w->btnAbrirArquivo->click();
    w->btnIniciarRotas->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Criação de rotas finalizada com sucesso!"_s});
    EXPECT_EQ(w->entregas()[0].status, u"OK"_s);
}

TEST(FrmIntegracaoRoteirizador, TheLogoOpensOnlyAWebAddressAndTheEndPageGoesBack)
{
    Fixture f;
    auto w = f.abreJanela<TfrmIntegracaoSimpliRoute>();
    w->AbreSitePlanejador();
    EXPECT_TRUE(f.abertos.isEmpty());
    EXPECT_EQ(f.boxes.count(), 1);
    w->btnInfoRoteirizados->click();
    EXPECT_TRUE(f.boxes.texts().last().startsWith(u"Opção deve estar marcada"_s));

    w->btnImportarArquivo->click();
    EXPECT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), w->jvpFim);
    EXPECT_EQ(w->lblFim->text(), u"Obrigado por utilizar o Assistente de Integração SimpliRoute!\n"
                                 "O que deseja fazer agora?"_s);
    w->btnVoltarInicio->click();
    EXPECT_EQ(w->currentId(), w->jvpInicio);
    EXPECT_FALSE(w->isSkipped(w->jvpExportar));
    EXPECT_FALSE(w->isSkipped(w->jvpImportar));
}

TEST(FrmParamSimpliRoute, CreatesTheCompanysRowAndShowsItsTexts)
{
    Fixture f;
    auto w = f.abreJanela<TfrmParamSimpliRoute>();
    w->ckbTodosRegistros->setChecked(true);
    w->ckbTodosRegistrosClick();
    QAbstractItemModel *m = w->dbGridMain->model();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 0).data().toString(), u"Data de Entrega"_s);
    EXPECT_EQ(m->index(0, 1).data().toString(), u"Abertos"_s);
    EXPECT_EQ(m->index(0, 2).data().toString(), u"Não Roteirizados"_s);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), u"Data de Pesquisa dos Pedidos"_s);
    EXPECT_FALSE(w->actNovo->isVisible());
    EXPECT_FALSE(w->actExcluir->isVisible());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmParamSimpliRoute"_s);

    w->actAlterar->trigger();
    w->rdbDataEmissao->click();
    w->rdbRoteirizados->click();
    w->actSalvar->trigger();
    EXPECT_EQ(f.db.scalar(u"SELECT TIPO_PESQ FROM LG_PARAM_SIMPLIROUTE"_s).toInt(), 0);
    EXPECT_EQ(f.db.scalar(u"SELECT PED_ROT FROM LG_PARAM_SIMPLIROUTE"_s).toString(), u"S"_s);
}
