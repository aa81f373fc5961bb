// The logistics analysis centre offscreen: what a user without the management right and
// without grants sees, the field chooser a manager gets with no analysis, a period refused
// before any database access, "Todos" sending the four situations, a granted analysis applied,
// and its fit on a clerk's screen.

#include "logistics/ui/frm_grid_analises_logisticas.h"
#include "logistics/ui/frm_adicionar_analise_logistica.h"
#include "logistics/ui/frm_detalhes_analises_logistica.h"
#include "logistics/ui/frm_env_grid_logistica_email.h"
#include "logistics/ui/usuarios_analise_grade.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/core/app_home.h"
#include "framework/testing/xlsx_reader.h"
#include "framework/report/ui/pivot_grid.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Company 1: user 5 ANA holds the management right, user 6 BETO does not; loads 500 (closed)
// and 501 (open) of March 2025, one order line each; user 7 CARLA is active, user 8 DIRCEU not.
struct CentroLogistica {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    CentroLogistica()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO, SENHA) VALUES"
                " (1, 5, 'ANA', 'S', 'x'), (1, 6, 'BETO', 'S', 'x'), (1, 7, 'CARLA', 'S', 'x'),"
                " (1, 8, 'DIRCEU', 'N', 'x')"_s);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Logística', 10, 2, 'Análises', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 5, 'Logística', 10, 2, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, SITUACAO) VALUES"
                " (1, 500, ?, '2'), (1, 501, ?, '0')"_s,
                {QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 2), QTime(0, 0))});
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV) VALUES (1, 10, 1), (1, 11, 1)"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL) VALUES"
                " (1, 10, 1, '3', 1, 10), (1, 11, 1, '3', 1, 20)"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL) VALUES (1, 500, 10, 'PD', '', 1), (1, 501, 11, 'PD', '', 1)"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        company.tradeName = u"MODELO"_s;
        db::TRyApplicationContext::SetCompanyData(company);
    }
    ~CentroLogistica()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
    std::unique_ptr<TfrmGridAnalisesLogisticas> abre(int usuario)
    {
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = usuario;
        user.name = usuario == 5 ? u"ANA"_s : u"BETO"_s;
        db::TRyApplicationContext::SetUserData(user);
        auto w = std::make_unique<TfrmGridAnalisesLogisticas>(db, nullptr);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->resize(1200, 640);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    void marca(TfrmGridAnalisesLogisticas &w, const QList<int> &itens)
    {
        for (int i = 0; i < w.cxchklstSituacao->count(); ++i)
            w.cxchklstSituacao->item(i)->setCheckState(itens.contains(i) ? Qt::Checked
                                                                          : Qt::Unchecked);
        w.cxdtedtDataInicial->setMinimumDate(QDate(2000, 1, 1));
        w.cxdtedtDataInicial->setDate(QDate(2025, 3, 1));
        w.cxdtedtDataFinal->setDate(QDate(2025, 3, 31));
    }
};

int visiveis(const report::PivotModel &m)
{
    int n = 0;
    for (const report::PivotField &f : m.fields())
        n += f.visible ? 1 : 0;
    return n;
}

} // namespace

TEST(FrmGridAnalisesLogisticas, WithoutTheRightOrGrantsTheTreeIsEmptyAndNothingToManage)
{
    CentroLogistica f;
    auto w = f.abre(6);
    EXPECT_FALSE(w->gerencia());
    EXPECT_EQ(w->dxdbtreevwAnalisesSalvas->count(), 0);
    for (QPushButton *b : {w->cxbtnNovaAnalise, w->cxbtnAdicionarAnalise, w->cxbtnInativarAnalise,
                           w->cxbtnAtualizarAnalise, w->cxbtnDetalhesAnalises,
                           w->cxbtnControleCampos})
        EXPECT_FALSE(b->isVisible()) << b->text().toStdString();
    EXPECT_EQ(visiveis(w->grid()->model()), 0);
    EXPECT_TRUE(w->chooser.isNull());
    EXPECT_TRUE(w->AnaliseNova);
    EXPECT_TRUE(f.boxes.texts().isEmpty());
}

TEST(FrmGridAnalisesLogisticas, AManagerWithNoAnalysisGetsTheChooserWithEveryField)
{
    CentroLogistica f;
    auto w = f.abre(5);
    EXPECT_TRUE(w->gerencia());
    EXPECT_TRUE(w->cxbtnNovaAnalise->isVisible());
    ASSERT_FALSE(w->chooser.isNull());
    EXPECT_TRUE(w->chooser->isVisible());
    EXPECT_EQ(w->chooser->lista->rowCount(), 67);
    EXPECT_EQ(w->cxbtnControleCampos->text(), u"Ocultar Campos"_s);
    EXPECT_EQ(w->stbPainel1->text(), u"UF_frmGridAnalisesLogisticas"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmGridAnalisesLogisticas"_s);
}

TEST(FrmGridAnalisesLogisticas, AStartAfterTheEndIsRefusedBeforeAnyDatabaseAccess)
{
    CentroLogistica f;
    auto w = f.abre(5);
    f.marca(*w, {0});
    w->cxdtedtDataInicial->setDate(QDate(2025, 4, 1));
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    w->cxbtnAtualizarClick();
    f.db.setStatementRecorder(nullptr);
    EXPECT_TRUE(gravador.statements().empty());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Data inicial não pode ser maior que a data final!"_s});
    f.boxes.clear();
    f.marca(*w, {});
    w->cxbtnAtualizarClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe pelo menos uma situação do Romaneio!"_s});
}

TEST(FrmGridAnalisesLogisticas, TodosAloneSendsTheFourSituations)
{
    CentroLogistica f;
    auto w = f.abre(5);
    struct Caso {
        QList<int> marcados;
        int linhas;
    };
    for (const Caso &c : QList<Caso>{{{4}, 2}, {{0}, 1}, {{2}, 1}, {{1, 3}, 0}}) {
        f.marca(*w, c.marcados);
        const FiltroAnaliseLogistica filtro = w->Filtro();
        if (c.marcados == QList<int>{4}) {
            EXPECT_TRUE(filtro.aberto && filtro.andamento && filtro.fechado && filtro.bxLote);
        }
        w->cxbtnAtualizarClick();
        EXPECT_EQ(w->grid()->rows().rows.size(), c.linhas);
    }
    EXPECT_TRUE(f.boxes.texts().isEmpty());
}

TEST(FrmGridAnalisesLogisticas, AGrantedAnalysisIsAppliedWithItsFilters)
{
    CentroLogistica f;
    NovaAnalise a;
    a.descricao = u"ENTREGAS"_s;
    a.filtroFilial = 0;
    a.filtros = FiltrosSituacao::dos(true, false, false, false, false);
    a.itens = {{61, u"dbpvtRomId"_s, 1, 0}, {24, u"dbpvtVrVenda"_s, 3, 0}, {0, u"ANTIGO"_s, 1, 1}};
    a.usuarios = {6};
    GravaNovaAnalise(f.db, 1, u"ANA"_s, a);
    auto w = f.abre(6);
    ASSERT_EQ(w->dxdbtreevwAnalisesSalvas->count(), 1);
    EXPECT_EQ(w->dxdbtreevwAnalisesSalvas->item(0)->text(), u"ENTREGAS"_s);
    EXPECT_FALSE(w->AnaliseNova);
    EXPECT_EQ(visiveis(w->grid()->model()), 2) << "an unknown stored field is ignored";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->cxchklstSituacao->item(i)->checkState(), Qt::Checked);
    EXPECT_EQ(w->cxchklstSituacao->item(4)->checkState(), Qt::Unchecked)
        << "\"Todos\" keeps its state";
}

namespace {

QString filtrosGravados(db::Database &db, int codigo)
{
    QSqlQuery q = db.exec(u"SELECT FILTRO_ABERTO, FILTRO_ANDAMENTO, FILTRO_FECHADO, FILTRO_BXLOTE"
                          " FROM LG_ANALISES WHERE COD_EMP = 1 AND COD_ANALISE = ?"_s,
                          {codigo});
    QString out;
    if (q.next())
        for (int i = 0; i < 4; ++i)
            out += q.value(i).toString().trimmed();
    return out;
}

int conta(db::Database &db, const QString &tabela)
{
    return db.scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt();
}

} // namespace

TEST(FrmGridAnalisesLogisticas, AddingTodosAloneStoresTheFourSituationsWithTheLayout)
{
    CentroLogistica f;
    auto w = f.abre(5);
    f.marca(*w, {4});
    w->grid()->moveField(u"dbpvtRomId"_s, report::PivotArea::Row, 0, true);
    w->grid()->moveField(u"dbpvtVrVenda"_s, report::PivotArea::Data, 0, true);
    QStringList naoConfirmado;
    w->executaAdicionar = [&](TfrmAdicionarAnaliseLogistica &d) -> bool {
        EXPECT_EQ(d.windowTitle(), u"Adicionar análse logística"_s);
        // The others of the company, active, by name; the current user already selected.
        EXPECT_EQ(d.dbgDisponiveis->rowCount(), 2);
        EXPECT_EQ(d.dbgDisponiveis->item(0, 0)->text(), u"BETO"_s);
        EXPECT_EQ(d.dbgSelecionados->rowCount(), 1);
        EXPECT_EQ(d.dbgSelecionados->item(0, 0)->text(), u"ANA"_s);
        d.actAdicionarExecute();
        d.spbTdsCima->click();
        d.edtDescricao->setText(u"entregas do mês"_s);
        d.actAdicionarExecute();
        naoConfirmado = f.boxes.texts();
        d.dbgDisponiveis->setCurrentCell(2, 0);
        d.spbBaixo->click();
        tarvo::testing::expectFitsClerkScreens(&d, u"TfrmAdicionarAnaliseLogistica"_s);
        d.actAdicionarExecute();
        return d.Confirmado;
    };
    f.boxes.answerYes();
    w->cxbtnAdicionarAnaliseClick();
    EXPECT_EQ(naoConfirmado, (QStringList{u"Deseja salvar a análise criada?"_s,
                                          u"Informe a descrição da análise!"_s,
                                          u"Atribua acesso a ao menos um usuário!"_s}));
    EXPECT_EQ(f.boxes.texts().last(), u"Análise adicionada com sucesso!"_s);
    EXPECT_FALSE(w->AnaliseNova);
    EXPECT_EQ(filtrosGravados(f.db, 1), u"SSSS"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM LG_ANALISES WHERE COD_ANALISE = 1"_s).toString(),
              u"ENTREGAS DO MÊS"_s);
    EXPECT_EQ(conta(f.db, u"LG_ANALISES_ITENS"_s), 2);
    EXPECT_EQ(f.db.scalar(u"SELECT COD_USER FROM LG_ANALISES_USUARIOS"_s).toInt(), 7)
        << "CARLA alone, ANA having gone back with the others";
    // The layout is an analysis now: adding again is refused.
    f.boxes.clear();
    w->cxbtnAdicionarAnaliseClick();
    EXPECT_TRUE(f.boxes.texts().first().startsWith(u"Análise já está adicionada!"_s));
}

TEST(FrmGridAnalisesLogisticas, ExportAndMailWantFetchedDataAndKeepTheGridAsShown)
{
    CentroLogistica f;
    auto w = f.abre(5);
    w->cxbtnExportarClick();
    w->cxbtnEnviarEmailClick();
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Não há dados a serem exportados!"_s,
                                            u"Não há dados a serem enviados por e-mail!"_s}));
    f.boxes.clear();
    f.marca(*w, {4});
    w->grid()->moveField(u"dbpvtRomId"_s, report::PivotArea::Row, 0, true);
    w->grid()->moveField(u"dbpvtVrVenda"_s, report::PivotArea::Data, 0, true);
    w->cxbtnAtualizarClick();
    ASSERT_EQ(w->grid()->rows().rows.size(), 2);
    const QString arquivo = homePath(u"analise.xls"_s);
    w->escolheArquivoExportacao = [&] { return arquivo; };
    f.boxes.answerYes();
    w->cxbtnExportarClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Deseja exportar a análise para Excel ?"_s});
    const QStringList celulas = tarvo::testing::LePlanilha(homePath(u"analise.xlsx"_s)).celulas;
    EXPECT_TRUE(celulas.contains(u"A4\tTotal Geral\tb"_s)) << celulas.join(u'\n').toStdString();

    bool abriu = false;
    w->executaEmail = [&](TfrmEnvGridLogisticaEmail &d) {
        abriu = true;
        EXPECT_EQ(d.windowTitle(), u":: Enviar análise por E-mail ::"_s);
        EXPECT_EQ(d.edtAssunto->text(), u"Análise de Logística"_s);
        d.btnEnviaClick();
        tarvo::testing::expectFitsClerkScreens(&d, u"TfrmEnvGridLogisticaEmail"_s);
    };
    f.boxes.clear();
    w->cxbtnEnviarEmailClick();
    EXPECT_TRUE(abriu);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o e-mail do destinatário!"_s});
}

TEST(FrmGridAnalisesLogisticas, TheSortListsFollowTheFieldsAndSortByASummary)
{
    CentroLogistica f;
    auto w = f.abre(5);
    f.marca(*w, {4});
    w->grid()->moveField(u"dbpvtRomId"_s, report::PivotArea::Row, 0, true);
    w->grid()->moveField(u"dbpvtVrVenda"_s, report::PivotArea::Data, 0, true);
    EXPECT_EQ(w->cxcbbOrdem->count(), 1);
    EXPECT_EQ(w->cxcbbOrdem->itemText(0), u"ROM-Romaneio"_s);
    ASSERT_EQ(w->cxcbbCampo->count(), 1);
    EXPECT_EQ(w->cxcbbCampo->itemText(0), u"ENTREGA-Vr.Venda"_s);
    EXPECT_EQ(w->StrToPivotGridField(u"rom-romaneio"_s)->id, u"dbpvtRomId"_s);
    EXPECT_EQ(w->StrToPivotGridField(u"NENHUM"_s), nullptr);
    EXPECT_EQ(w->grid()->model().field(u"dbpvtRomId"_s)->sortBySummaryOf, u"dbpvtVrVenda"_s);
    // The chooser is a dock; closed by itself, the button says it can be shown again.
    ASSERT_FALSE(w->chooser.isNull());
    EXPECT_TRUE(qobject_cast<QDockWidget *>(w->chooser.data()));
    w->chooser->hide();
    EXPECT_EQ(w->cxbtnControleCampos->text(), u"Mostrar Campos"_s);
    // Moved out of the row area, the field leaves "Ordenar".
    w->grid()->moveField(u"dbpvtRomId"_s, report::PivotArea::Column, 0, true);
    EXPECT_EQ(w->cxcbbOrdem->count(), 0);
    EXPECT_EQ(w->cxcbbCampo->count(), 1);
}

TEST(FrmGridAnalisesLogisticas, TheRegisterRefusesAnActiveAnalysisWithoutUsers)
{
    CentroLogistica f;
    NovaAnalise a;
    a.descricao = u"ENTREGAS"_s;
    a.itens = {{61, u"dbpvtRomId"_s, 1, 0}};
    a.usuarios = {5, 6};
    GravaNovaAnalise(f.db, 1, u"ANA"_s, a);
    f.db.exec(u"INSERT INTO LG_ANALISES (COD_EMP, COD_ANALISE, DESCRICAO, ATIVO) VALUES"
              " (2, 9, 'OUTRA EMPRESA', 'S')"_s);
    auto w = f.abre(5);
    ASSERT_EQ(w->dxdbtreevwAnalisesSalvas->count(), 1);
    bool abriu = false;
    w->executaDetalhes = [&](TfrmDetalhesAnalisesLogistica &r) {
        abriu = true;
        r.resize(900, 560);
        r.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(r.windowTitle(), u":: Análises de Logística ::"_s);
        for (const char *oculto : {"tlbInsert", "tlbExcluir"})
            EXPECT_FALSE(r.findChild<QToolButton *>(QLatin1String(oculto))->isVisible());
        EXPECT_TRUE(r.findChild<QToolButton *>(u"tlbAlterar"_s)->isVisible());
        EXPECT_EQ(r.analises().RecordCount(), 1) << "another company's analysis is not listed";
        EXPECT_EQ(r.dbgSelecionados->rowCount(), 2);
        EXPECT_EQ(r.dbgDisponiveis->rowCount(), 1) << "a granted user is not available";
        // Moving while browsing changes nothing.
        r.sbtRetiraAcessoTodosClick();
        EXPECT_EQ(r.dbgSelecionados->rowCount(), 2);
        r.actAlterarExecute();
        r.sbtRetiraAcessoTodosClick();
        EXPECT_EQ(r.dbgSelecionados->rowCount(), 0);
        r.actSalvarExecute();
        EXPECT_EQ(r.pgcPrincipal->currentWidget(), r.tbsAcesso);
        EXPECT_EQ(f.boxes.texts(), QStringList{u"Atribua acesso a pelo menos um usuário!"_s});
        // Made inactive, it saves without users, stamped.
        r.dbckbAtivo->click();
        r.actSalvarExecute();
        EXPECT_EQ(conta(f.db, u"LG_ANALISES_USUARIOS"_s), 0);
        EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_INATIVACAO FROM LG_ANALISES WHERE COD_EMP = 1"_s)
                      .toString()
                      .trimmed(),
                  u"ANA"_s);
        // Active again with a user: the inactivation is wiped.
        r.actAlterarExecute();
        r.pgcPrincipal->setCurrentWidget(r.tbsAcesso);
        r.sbtAtribuiAcessoClick();
        r.dbckbAtivo->click();
        r.actSalvarExecute();
        EXPECT_EQ(conta(f.db, u"LG_ANALISES_USUARIOS"_s), 1);
        EXPECT_TRUE(
            f.db.scalar(u"SELECT DATA_INATIVACAO FROM LG_ANALISES WHERE COD_EMP = 1"_s).isNull());
        tarvo::testing::expectFitsClerkScreens(&r, u"TfrmDetalhesAnalisesLogistica"_s);
    };
    w->cxbtnDetalhesAnalisesClick();
    EXPECT_TRUE(abriu);
    EXPECT_EQ(f.boxes.texts().size(), 1);
    // ANA (first by name) is granted again: the centre still offers the analysis to her.
    EXPECT_EQ(w->dxdbtreevwAnalisesSalvas->count(), 1);
}

TEST(FrmGridAnalisesLogisticas, AFailingGrantRollsBackTheRenamedAnalysisToo)
{
    CentroLogistica f;
    NovaAnalise a;
    a.descricao = u"ENTREGAS"_s;
    a.usuarios = {5, 6};
    GravaNovaAnalise(f.db, 1, u"ANA"_s, a);
    f.abre(5); // the user of the register
    TfrmDetalhesAnalisesLogistica r(f.db, nullptr);
    r.setAttribute(Qt::WA_DeleteOnClose, false);
    r.show();
    QCoreApplication::processEvents();
    r.actAlterarExecute();
    r.dbeDescricao->setText(u"RENOMEADA"_s);
    r.analises().FieldByName(u"DESCRICAO"_s).SetAsString(u"RENOMEADA"_s);
    // The same user twice: the second grant breaks the grants' key.
    PreencheGradeUsuarios(r.dbgSelecionados, {{5, u"ANA"_s}, {5, u"ANA"_s}});
    r.actSalvarExecute();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.texts().first().startsWith(
        u"Erro ao gravar acesso de usuários! Msg.Original: "_s));
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM LG_ANALISES WHERE COD_EMP = 1"_s).toString(),
              u"ENTREGAS"_s);
    EXPECT_EQ(conta(f.db, u"LG_ANALISES_USUARIOS"_s), 2);
    EXPECT_EQ(r.analises().State(), db::DatasetState::Edit) << "still being altered";
}

// The bar names the company on its first panel and the user once, on the template's own panel,
// when the centre opens and after a search.
TEST(FrmGridAnalisesLogisticas, TheStatusBarNamesTheUserOnce)
{
    CentroLogistica f;
    auto w = f.abre(5);
    const auto barra = [&] {
        QStringList textos;
        for (const QLabel *l : w->stbPrincipal->findChildren<QLabel *>())
            if (l->isVisible() && !l->text().isEmpty())
                textos << l->text();
        return textos.join(u" | "_s);
    };
    const QRegularExpression ana(u"\\bANA\\b"_s);
    for (const char *momento : {"aberta", "pesquisada"}) {
        SCOPED_TRACE(momento);
        if (QByteArrayView(momento) == "pesquisada") {
            f.marca(*w, {4});
            w->cxbtnAtualizarClick();
            ASSERT_EQ(w->grid()->rows().rows.size(), 2);
        }
        EXPECT_EQ(w->stbPainel0->text(), u"MODELO"_s);
        EXPECT_EQ(barra().count(ana), 1) << barra().toStdString();
        EXPECT_TRUE(barra().contains(u"Usuário: ANA"_s)) << barra().toStdString();
    }
}
