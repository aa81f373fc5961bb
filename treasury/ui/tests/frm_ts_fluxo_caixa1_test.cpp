#include "treasury/ui/frm_ts_fluxo_caixa1.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/testing/test_home.h"
#include "framework/testing/xlsx_reader.h"
#include "framework/ui/frm_progresso_job.h"
#include "framework/ui/grid_exporter.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "treasury/livro_caixa.h"
#include "treasury/treasury_schema.h"
#include "framework/ui/ry_check_combo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

const QDate kHoje(2026, 3, 10);

// Company 1, branch 1, the server clock on 10/03/2026: an open instalment of 100,00 due today,
// a supplier's of 40,00 due on the 12th, an expense account without titles.
struct Janela {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema,
         catalogue::registerCatalogueSchema, stock::registerStockSchema,
         pricing::registerPricingSchema, sales::registerSalesSchema,
         purchasing::registerPurchasingSchema, receivables::registerReceivablesSchema,
         payables::registerPayablesSchema, logistics::registerLogisticsSchema,
         registerTreasurySchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    Janela()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        db::TRyApplicationContext::SetUserData(usuario);
        db.setFixedClock(QDateTime(kHoje, QTime(10, 0)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ', 'MATRIZ')"_s);
        db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES"
                " (1, 10, 'ALUGUEL')"_s);
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR) VALUES (1, 1, 1, 'DP', '0', 1, ?, 100)"_s,
                {kHoje});
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV, FLAG)"
                " VALUES (1, 7, 1, 'DP', 1, 'F')"_s);
        db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                " VR_PARCELA, DT_VENCTO) VALUES (1, 7, 1, 'DP', 1, 40, ?)"_s,
                {kHoje.addDays(2)});
        SemeiaTesourariaEmpresa(db, 1);
    }
    ~Janela() { db::TRyApplicationContext::ResetForTesting(); }

    void periodo(TipoFluxoCaixa tipo, int n, const QDate &ini, const QDate &fim)
    {
        db.exec(u"UPDATE "_s +
                    (tipo == TipoFluxoCaixa::Previsto ? u"TS_FLUXO_CAIXA"_s
                                                      : u"TS_FLUXO_CAIXA_REALIZADO"_s) +
                    u" SET DT_INI = ?, DT_FIM = ? WHERE COD_EMP = 1 AND PERIODO = ?"_s,
                {ini.startOfDay(), fim.startOfDay(), n});
    }
    std::unique_ptr<TfrmTS_FluxoCaixa1> abre()
    {
        auto w = std::make_unique<TfrmTS_FluxoCaixa1>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->pausas = {0, 0, 0};
        w->show();
        return w;
    }
};

QStringList eventos(const QList<LinhaFluxoCaixa> &t)
{
    QStringList out;
    for (const LinhaFluxoCaixa &l : t)
        out << l.evento;
    return out;
}

} // namespace

// Opening after the first forecast period began clears both kinds; processing with no period
// takes today for period 1 of each and shows one column each, the empty rows hidden.
TEST(TfrmTS_FluxoCaixa1, OpensClearingOldPeriodsAndProcesses)
{
    Janela f;
    f.periodo(TipoFluxoCaixa::Previsto, 1, kHoje.addDays(-1), kHoje.addDays(5));
    f.periodo(TipoFluxoCaixa::Realizado, 1, kHoje.addDays(-9), kHoje.addDays(-1));
    auto w = f.abre();
    EXPECT_EQ(w->windowTitle(), u":: Fluxo de Caixa ::"_s);
    TdmTesouraria dm(f.db);
    for (TipoFluxoCaixa tipo : {TipoFluxoCaixa::Previsto, TipoFluxoCaixa::Realizado})
        EXPECT_EQ(UltimoPeriodoUsado(dm.Periodos(1, tipo)), 0);
    EXPECT_EQ(w->cbbFilial->currentText().left(3), u"000"_s);
    EXPECT_EQ(w->pgcFluxoCaixa->currentIndex(), 0);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_ts_fluxo_caixa1"_s);

    w->SpeedButton1->click();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    for (TipoFluxoCaixa tipo : {TipoFluxoCaixa::Previsto, TipoFluxoCaixa::Realizado})
        EXPECT_EQ(dm.Periodos(1, tipo).first().dtIni, kHoje);
    EXPECT_EQ(w->pgcFluxoCaixa->currentIndex(), 1);
    EXPECT_FALSE(w->wwDBGrid2->isColumnHidden(2));
    for (int c = 3; c <= 8; ++c)
        EXPECT_TRUE(w->wwDBGrid2->isColumnHidden(c)) << c;
    EXPECT_EQ(w->previsto->headerData(2, Qt::Horizontal).toString(),
              u"Período 1 \n10/03/2026 a \n10/03/2026"_s);
    // The expense account without values is hidden, the accumulated balance and separators stay.
    const QStringList prev = eventos(w->previsto->linhas());
    EXPECT_FALSE(prev.contains(u"Aluguel"_s));
    EXPECT_TRUE(prev.contains(u"SALDO ACUMULADO"_s));
    EXPECT_TRUE(prev.contains(QString()));
    EXPECT_TRUE(prev.contains(u"Totais Saídas"_s));
    EXPECT_EQ(w->spbOcultar->text(), u"Exibir eventos sem valores"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_ts_fluxo_caixa1_previsao"_s);
    w->pgcFluxoCaixa->setCurrentIndex(3);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_ts_fluxo_caixa1_comparativos"_s);
}

// Two periods: the others' columns hidden, a negative net red and bold on silver; "Exibir
// eventos sem valores" on the realised page rebuilds both tables with every row and shows the
// forecast page.
TEST(TfrmTS_FluxoCaixa1, ColumnsColoursAndShowingEveryRow)
{
    Janela f;
    f.periodo(TipoFluxoCaixa::Previsto, 1, kHoje, kHoje);
    f.periodo(TipoFluxoCaixa::Previsto, 2, kHoje.addDays(1), kHoje.addDays(5));
    auto w = f.abre();
    w->SpeedButton1->click();
    ASSERT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_FALSE(w->wwDBGrid2->isColumnHidden(3));
    EXPECT_TRUE(w->wwDBGrid2->isColumnHidden(4));
    const QList<LinhaFluxoCaixa> &t = w->previsto->linhas();
    const int liquido = int(eventos(t).indexOf(u"ENTRADA (-) SAÍDAS"_s));
    ASSERT_GE(liquido, 0);
    const QModelIndex p1 = w->previsto->index(liquido, 2);
    const QModelIndex p2 = w->previsto->index(liquido, 3);
    EXPECT_EQ(p1.data().toString(), u"100,00"_s);
    EXPECT_EQ(p2.data().toString(), u"-40,00"_s);
    EXPECT_EQ(p2.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(p1.data(Qt::ForegroundRole).isValid());
    EXPECT_TRUE(p1.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(p1.data(Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
    const int receber = int(eventos(t).indexOf(u"Títulos a Receber"_s));
    EXPECT_FALSE(w->previsto->index(receber, 2).data(Qt::BackgroundRole).isValid());

    w->pgcFluxoCaixa->setCurrentIndex(2);
    ASSERT_EQ(w->spbOcultarRealizado->text(), u"Exibir eventos sem valores"_s);
    w->spbOcultarRealizado->click();
    EXPECT_EQ(w->pgcFluxoCaixa->currentIndex(), 1);
    EXPECT_TRUE(eventos(w->previsto->linhas()).contains(u"Aluguel"_s));
    EXPECT_TRUE(eventos(w->realizado->linhas()).contains(u"Aluguel"_s));
    EXPECT_EQ(w->spbOcultar->text(), u"Ocultar eventos sem valores"_s);
    // Hiding again keeps the totals and the accumulated balance.
    w->spbOcultar->click();
    EXPECT_FALSE(eventos(w->previsto->linhas()).contains(u"Aluguel"_s));
    EXPECT_TRUE(eventos(w->realizado->linhas()).contains(u"Total Entradas"_s));
}

// "Analítico" hides "Comparativos" and greys the value format and the purchase-order option;
// "Sintético" restores them. A period check stops the run with its message.
TEST(TfrmTS_FluxoCaixa1, DisplayKindAndPeriodChecks)
{
    Janela f;
    auto w = f.abre();
    w->rdgTipoExib->button(1)->setChecked(true);
    w->rdgTipoExibClick();
    EXPECT_FALSE(w->pgcFluxoCaixa->isTabVisible(3));
    EXPECT_FALSE(w->grpFormataValores->isEnabled());
    EXPECT_FALSE(w->grpPedCompAbe->isEnabled());
    w->rdgTipoExib->button(0)->setChecked(true);
    w->rdgTipoExibClick();
    EXPECT_TRUE(w->pgcFluxoCaixa->isTabVisible(3));
    EXPECT_TRUE(w->grpFormataValores->isEnabled());

    // A start date typed before today is refused on the spot and not kept.
    w->wwDBGrid1->item(0, 1)->setData(Qt::EditRole, kHoje.addDays(-1));
    EXPECT_EQ(f.caixas.texts(), QStringList{u"A Data Inicial não deve ser menor que a data Atual "_s});
    EXPECT_FALSE(TdmTesouraria(f.db).Periodos(1, TipoFluxoCaixa::Previsto).first().dtIni.isValid());
    f.caixas.clear();
    // Period 2 without period 1: the run stops before computing.
    f.periodo(TipoFluxoCaixa::Previsto, 2, kHoje, kHoje);
    w->SpeedButton1->click();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"A Data Inicial e Final do período (1) não foi informada."_s});
    EXPECT_TRUE(w->previsto->linhas().isEmpty());
}

// The charts drawn after a run: the lines' points, the bars, the outflow slices.
TEST(TfrmTS_FluxoCaixa1, ChartsAfterARun)
{
    Janela f;
    f.periodo(TipoFluxoCaixa::Previsto, 1, kHoje, kHoje);
    f.periodo(TipoFluxoCaixa::Previsto, 2, kHoje.addDays(1), kHoje.addDays(5));
    auto w = f.abre();
    w->SpeedButton1->click();
    EXPECT_EQ(w->barras.receber[0], 100.0);
    EXPECT_EQ(w->barras.pagar[1], 40.0);
    ASSERT_EQ(w->fatiasSaidas.size(), 2);
    EXPECT_EQ(w->fatiasSaidas[0].rotulo, u"FORNECEDORES"_s);
    EXPECT_EQ(w->fatiasSaidas[1].rotulo, u"OUTRAS SAÍDAS"_s);
    EXPECT_EQ(w->fatiasSaidas[1].valor, 0.0);
    EXPECT_EQ(w->dbchtEvolSaldo->chart()->series().size(), 2);
    EXPECT_EQ(w->cbbSaidas->count(), 0);
    w->pgcFluxoCaixa->setCurrentIndex(3);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_ts_fluxo_caixa1_graficos"_s);
}

// The page's exports in the home folder, opened: the worksheet of the rows the grid holds, the
// grid as CSV; nothing from "Comparativos".
TEST(TfrmTS_FluxoCaixa1, ExportsOfThePageShowing)
{
    tarvo::testing::useTemporaryHome();
    Janela f;
    QStringList abertos;
    ui::setExportedFileOpener([&](const QString &path) { abertos << path; });
    f.periodo(TipoFluxoCaixa::Previsto, 1, kHoje, kHoje);
    auto w = f.abre();
    w->SpeedButton1->click();
    w->pgcFluxoCaixa->setCurrentIndex(3);
    w->exportaGrade(int(ui::GridExportType::Html), u'\t');
    w->MicrosoftExcel1Click();
    EXPECT_TRUE(abertos.isEmpty());
    w->pgcFluxoCaixa->setCurrentIndex(1);
    w->MicrosoftExcel1Click();
    w->exportaGrade(int(ui::GridExportType::Text), u',');
    ASSERT_EQ(abertos.size(), 2);
    EXPECT_EQ(abertos[0], homePath(u"fluxocaixa_previsao.xlsx"_s));
    const tarvo::testing::PlanilhaLida p = tarvo::testing::LePlanilha(abertos[0]);
    EXPECT_EQ(p.nome, u"Fluxo de Caixa - Previsão"_s);
    EXPECT_TRUE(p.celulas.contains(u"A1\tFilial: 000-TODAS\tb"_s)) << p.celulas.join(u'\n').toStdString();
    // The hidden expense row is not in the sheet.
    EXPECT_TRUE(p.celulas.filter(u"Aluguel"_s).isEmpty());
    EXPECT_FALSE(p.celulas.filter(u"\tTítulos a Receber"_s).isEmpty());
    EXPECT_EQ(abertos[1], homePath(u"export.csv"_s));
    QFile csv(abertos[1]);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(u"Títulos a Receber"_s));
    // The HTML page titled with the page's kind, branch and value format.
    w->exportaGrade(int(ui::GridExportType::Html), u'\t');
    ASSERT_EQ(abertos.size(), 3);
    QFile html(abertos[2]);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(html.readAll())
                    .contains(u"<h3>Fluxo de Caixa - Previsão / Filial: 000-TODAS / Valores em"
                              " Reais</h3>"_s));
    // A sheet that cannot be written: the error with its reason, nothing opened.
    ASSERT_TRUE(QDir().mkpath(homePath(u"fluxocaixa_realizado.xlsx"_s)));
    w->pgcFluxoCaixa->setCurrentIndex(2);
    QAction *excel = nullptr;
    for (QAction *a : w->ppmGrid->actions())
        if (a->menu())
            excel = a->menu()->actions().value(0);
    ASSERT_NE(excel, nullptr);
    EXPECT_EQ(excel->text(), u"Microsoft Excel"_s);
    excel->trigger();
    ASSERT_EQ(f.caixas.count(), 1);
    EXPECT_TRUE(f.caixas.texts()[0].contains(u"Erro ao gravar a planilha "_s))
        << f.caixas.texts()[0].toStdString();
    EXPECT_EQ(abertos.size(), 3);
    ui::setExportedFileOpener({});
}

// The holder box works for a branch, "Sim" and "Analítico": a wrong password is refused with its
// message and leaves the box as it was; the right one checks the holder, whose balance opens the
// analytic list.
TEST(TfrmTS_FluxoCaixa1, HolderPasswordsAndAnalyticLists)
{
    Janela f;
    f.db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO, SENHA) VALUES"
              " (1, 1, 3, 'CAIXA', ?), (1, 1, 4, 'BANCO', ?)"_s,
              {SenhaPortadorParaGravar(u"abc"_s, QString()),
               SenhaPortadorParaGravar(u"xyz"_s, QString())});
    f.db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES"
              " (1, 1, 3, ?, 0)"_s,
              {kHoje.addDays(-30)});
    f.db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
              " VR_MOVIM, DEB_CRED, TIPO_MOVTO) VALUES (1, 1, 1, 3, '1.01', ?, 500, 'C', 'N')"_s,
              {kHoje.addDays(-3).startOfDay()});
    auto w = f.abre();
    EXPECT_FALSE(w->cxckhbxCxBncPort->isEnabled());
    w->cbbFilial->setCurrentIndex(w->cbbFilial->findData(1));
    w->rdgTipoExib->button(1)->click();
    ASSERT_TRUE(w->cxckhbxCxBncPort->isEnabled());
    ASSERT_EQ(w->cxckhbxCxBncPort->itemCount(), 2);
    EXPECT_EQ(w->cxckhbxCxBncPort->itemText(0), u"003-CAIXA"_s);
    f.caixas.type(u"errada"_s);
    w->cxckhbxCxBncPort->setChecked(1, true);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Senha incorreta! Operação cancelada."_s});
    ASSERT_EQ(f.caixas.asked().size(), 1);
    EXPECT_EQ(f.caixas.asked()[0].caption, u"Senha 004-BANCO"_s);
    EXPECT_EQ(f.caixas.asked()[0].prompt, u"Digite a senha: "_s);
    EXPECT_TRUE(f.caixas.asked()[0].password);
    EXPECT_EQ(w->cxckhbxCxBncPort->text(), QString());
    f.caixas.clear();
    f.caixas.type(u"abc"_s);
    w->cxckhbxCxBncPort->setChecked(0, true);
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(w->cxckhbxCxBncPort->text(), u"003-CAIXA"_s);

    w->SpeedButton1->click();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(w->pgcFluxoCaixa->currentIndex(), 1);
    ASSERT_EQ(w->wwDBGrid2->model(), w->previstoAnalitico);
    const QList<LinhaFluxoAnalitico> &l = w->previstoAnalitico->linhas();
    ASSERT_GE(l.size(), 3);
    // 500,00 of the holder, 100,00 due today: 600,00.
    EXPECT_EQ(l.last().descricao, u"SALDO ACUMULADO"_s);
    EXPECT_EQ(l.last().saldo, 600.0);
    // A day row shows no date nor title.
    EXPECT_EQ(w->previstoAnalitico->index(0, 0).data().toString(), QString());
    EXPECT_EQ(w->previstoAnalitico->index(0, 5).data().toString(), u"SALDO INICIAL DO DIA"_s);
    // "Microsoft Excel" writes both lists as SYLK files.
    tarvo::testing::useTemporaryHome();
    QStringList abertos;
    ui::setExportedFileOpener([&](const QString &path) { abertos << path; });
    w->MicrosoftExcel1Click();
    ui::setExportedFileOpener({});
    EXPECT_EQ(abertos, (QStringList{homePath(u"previsao.slk"_s), homePath(u"realizado.slk"_s)}));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_ts_fluxo_caixa1_analitico"_s);
}

namespace {

// What the window showed at each pause of a run.
struct PausaVista {
    int ms;
    int barra;
    QString status;
    bool statusVisivel;
    bool emTransacao;
};

void vigiaPausas(TfrmTS_FluxoCaixa1 &w, db::Database &db, QList<PausaVista> &vistas)
{
    w.pausas = PausasFluxoCaixa{};
    w.aguarda = [&w, &db, &vistas](int ms) {
        vistas << PausaVista{ms, w.prgBar->value(), w.lblStatus->text(),
                             w.lblStatus->isVisible(), db.inTransaction()};
    };
}

// The job's own figures, as its progress dialog is handed them.
struct DialogoVisto final : jobs::JobPresenter, jobs::JobObserver {
    jobs::JobOutcome present(const jobs::Job &job) override { return jobs::runJobHere(job, this); }
    void jobChanged(jobs::JobControl &c) override
    {
        maximo = c.maximum();
        posicao = c.position();
        status = c.status();
    }
    int maximo = 0, posicao = 0;
    QString status;
};

} // namespace

// A run moves the window's own bar (maximum 300) and status with the job's steps, the job's
// dialog seeing the same figures; each available, inflow and outflow row then waits 100 ms
// once the run has committed, and the run ends with 2 s before the bar goes back to 0.
TEST(TfrmTS_FluxoCaixa1, RunFeedsItsOwnBarAtItsPace)
{
    tarvo::testing::useTemporaryHome();
    Janela f;
    auto w = f.abre();
    EXPECT_EQ(w->prgBar->maximum(), 300);
    QList<PausaVista> vistas;
    vigiaPausas(*w, f.db, vistas);
    const auto registra = w->aguarda;
    w->aguarda = [&](int ms) {
        registra(ms);
        // The window as the user sees it halfway through the rows.
        if (vistas.size() == 10 && w->pgcFluxoCaixa->currentIndex() == 0)
            tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_ts_fluxo_caixa1_processando"_s);
    };
    DialogoVisto dialogo;
    jobs::installJobPresenter(&dialogo);
    w->SpeedButton1->click();
    jobs::installJobPresenter(nullptr);
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    ASSERT_GE(vistas.size(), 15);
    const QStringList ordem{u"Processando Disponível..."_s, u"Processando Entradas..."_s,
                            u"Processando Saídas..."_s};
    int secao = 0;
    for (qsizetype i = 0; i + 1 < vistas.size(); ++i) {
        const PausaVista &v = vistas[i];
        EXPECT_EQ(v.ms, 100) << i;
        EXPECT_FALSE(v.emTransacao) << i;
        EXPECT_TRUE(v.statusVisivel) << i;
        ASSERT_GE(ordem.indexOf(v.status), secao) << i << " " << v.status.toStdString();
        secao = int(ordem.indexOf(v.status));
        EXPECT_GT(v.barra, i == 0 ? 5 : vistas[i - 1].barra) << i;
    }
    EXPECT_EQ(vistas.first().status, ordem[0]);
    EXPECT_EQ(secao, 2);
    const PausaVista &fim = vistas.last();
    EXPECT_EQ(fim.ms, 2000);
    EXPECT_TRUE(fim.statusVisivel);
    EXPECT_EQ(fim.barra, dialogo.posicao);
    EXPECT_EQ(dialogo.maximo, 300);
    EXPECT_EQ(dialogo.status, ordem[2]);
    EXPECT_EQ(w->prgBar->value(), 0);
    EXPECT_FALSE(w->lblStatus->isVisible());
    EXPECT_FALSE(w->previsto->linhas().isEmpty());

    // The analytic lists: 10 ms a row, then the bar stepped to its end, then the 2 s.
    vistas.clear();
    w->rdgTipoExib->button(1)->click();
    w->SpeedButton1->click();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    const qsizetype linhas = w->previstoAnalitico->linhas().size() +
                             w->realizadoAnalitico->linhas().size();
    ASSERT_EQ(vistas.size(), 300 + 1);
    for (qsizetype i = 0; i < 300; ++i) {
        EXPECT_EQ(vistas[i].ms, 10) << i;
        EXPECT_EQ(vistas[i].barra, i + 1) << i;
        EXPECT_FALSE(vistas[i].emTransacao) << i;
    }
    EXPECT_EQ(vistas[linhas - 1].status, u"Processando Dados..."_s);
    EXPECT_EQ(vistas.last().ms, 2000);
    EXPECT_EQ(w->prgBar->value(), 0);
}

// "Cancelar" of the job's progress dialog, pressed while the rows are being shown, stops the run
// at its next row: nothing is shown, no message, and the window is restored after its 2 s.
TEST(TfrmTS_FluxoCaixa1, CancelFromTheProgressDialog)
{
    Janela f;
    auto w = f.abre();
    QList<PausaVista> vistas;
    vigiaPausas(*w, f.db, vistas);
    const auto registra = w->aguarda;
    qsizetype clicadoEm = -1;
    w->aguarda = [&](int ms) {
        registra(ms);
        if (clicadoEm >= 0 || vistas.last().status != u"Processando Entradas..."_s)
            return;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == u"frmProgressoJob"_s && top->isVisible())
                if (auto *b = top->findChild<QPushButton *>(u"btnCancelar"_s)) {
                    b->click();
                    clicadoEm = vistas.size() - 1;
                }
    };
    ui::installJobProgressWindow();
    w->SpeedButton1->click();
    jobs::installJobPresenter(nullptr);
    ASSERT_GE(clicadoEm, 0) << "the progress dialog was showing";
    ASSERT_EQ(vistas.size(), clicadoEm + 2);
    EXPECT_EQ(vistas.last().ms, 2000);
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(w->previsto->linhas().isEmpty());
    EXPECT_EQ(w->pgcFluxoCaixa->currentIndex(), 0);
    EXPECT_EQ(w->prgBar->value(), 0);
    EXPECT_FALSE(w->lblStatus->isVisible());
}

namespace {

// Notes whether a transaction was open at each box shown, then shows it as before.
class BoxNaTransacao final : public MessagePresenter {
public:
    BoxNaTransacao(db::Database &db) : db_(db), anterior_(messagePresenter())
    {
        installMessagePresenter(this);
    }
    ~BoxNaTransacao() override { installMessagePresenter(&anterior_); }
    MessageButton present(const MessageRequest &r) override
    {
        emTransacao << db_.inTransaction();
        return anterior_.present(r);
    }
    QList<bool> emTransacao;

private:
    db::Database &db_;
    MessagePresenter &anterior_;
};

} // namespace

// A run refused by the database shows its error only once the transaction is gone; the bar,
// the status and the periods are as before the run.
TEST(TfrmTS_FluxoCaixa1, FailureShownOutsideTheTransaction)
{
    Janela f;
    auto w = f.abre();
    QList<PausaVista> vistas;
    vigiaPausas(*w, f.db, vistas);
    BoxNaTransacao boxes(f.db);
    {
        tarvo::testing::FalhaAoGravar falha(f.db, u"TS_FLUXO_CAIXA"_s, u"disco cheio"_s);
        w->SpeedButton1->click();
    }
    ASSERT_EQ(f.caixas.count(), 1);
    EXPECT_TRUE(f.caixas.texts()[0].contains(u"disco cheio"_s))
        << f.caixas.texts()[0].toStdString();
    EXPECT_EQ(boxes.emTransacao, QList<bool>{false});
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_EQ(vistas[0].ms, 2000);
    EXPECT_FALSE(vistas[0].emTransacao);
    EXPECT_EQ(w->prgBar->value(), 0);
    EXPECT_FALSE(w->lblStatus->isVisible());
    EXPECT_TRUE(w->previsto->linhas().isEmpty());
    EXPECT_EQ(UltimoPeriodoUsado(TdmTesouraria(f.db).Periodos(1, TipoFluxoCaixa::Previsto)), 0);
}
