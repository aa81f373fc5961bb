/*
 * Runs jobs on a TPaginaPassos page and checks what the user would see: the mark of each step
 * line, the log, the status text, the buttons and the printed report. Fixture supplies a page with
 * five steps and a fake job that can fail at a chosen step or call back in the middle of each one,
 * which lets a test look at the page while executa() is still running. That job moves the marks
 * through its JobControl and writes the log through the page. Other tests bring their own jobs,
 * for pauses inside a transaction and for log lines sent through the control.
 */
#include "retail/ui/pagina_passos.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/test_database.h"
#include "framework/ui/timed_step.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;

namespace {

// A step's position here is its index in marca() and marcaFalha(), and the fake job uses the same
// text as status and as log heading.
const QStringList kLinhas{u"Iniciando carregamento"_s,
                          u"Criando pedido de venda do CD para veículo de embarque"_s,
                          u"Incluindo lançamento de entrada na filial da Pronta Entrega"_s,
                          u"Gerando romaneio de carga"_s, u"Gerando NFe de embarque"_s};

struct Fixture {
    // t owns the database that db refers to, so it has to be declared first.
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    db::Database &db = t.db();
    TPaginaPassos pagina{u"Log do Carregamento"_s};
    // The setting is global: the value returned here is kept and put back by the destructor, so
    // that other tests are not affected.
    bool pausas = ui::ZeraPausasPassos(true);

    Fixture()
    {
        pagina.definePassos(kLinhas);
        pagina.resize(900, 560);
    }
    ~Fixture() { ui::ZeraPausasPassos(pausas); }

    QList<MarcaPasso> marcas() const
    {
        QList<MarcaPasso> m;
        for (int i = 0; i < kLinhas.size(); ++i)
            m << pagina.marca(i);
        return m;
    }

    // A fake run: each step logs its heading, pauses and advances; `falhaEm` throws there.
    jobs::Job job(int falhaEm = -1, std::function<void(int)> durante = {})
    {
        // The job keeps pointers to this fixture and to its database, so it must not outlive them.
        return {.titulo = u"Carregamento"_s,
                .trabalho =
                    [this, falhaEm, durante](db::Database &, jobs::JobControl &c) {
                        for (int i = 0; i < kLinhas.size(); ++i) {
                            c.setStatus(kLinhas[i]);
                            pagina.registra(kLinhas[i] + u"..."_s);
                            pagina.pausa(2000);
                            if (durante)
                                durante(i);
                            // Comes after durante, so a cancel clicked there takes effect in the
                            // same step, before its "OK!" is logged.
                            c.checkCancel();
                            if (i == falhaEm)
                                throw Error(u"disco cheio"_s);
                            pagina.registra(u"OK!"_s);
                            c.advance();
                        }
                    },
                .banco = &db};
    }
};

using M = MarcaPasso;

TEST(PaginaPassos, ItsLinesFollowTheJobsControlToTheEnd)
{
    Fixture f;
    EXPECT_EQ(f.marcas(), QList<M>(5, M::Aguardando));
    QList<QList<M>> vistas;
    // The outcome is there only when the job has ended, so the lambda may capture locals by
    // reference; the state of the page during the run is seen from inside it.
    const jobs::JobOutcome fim = f.pagina.executa(f.job(-1, [&](int i) {
        vistas << f.marcas();
        if (i == 1) {
            EXPECT_FALSE(f.pagina.btnImprimir->isEnabled());
            EXPECT_TRUE(f.pagina.btnCancelar->isEnabled());
            EXPECT_EQ(f.pagina.lblStatus->text(), kLinhas[1]);
            tarvo::testing::expectFitsClerkScreens(&f.pagina, u"pagina_passos_executando"_s);
        }
    }));
    ASSERT_TRUE(fim.concluido()) << fim.mensagem.toStdString();
    // The indexes below need all five snapshots.
    ASSERT_EQ(vistas.size(), 5);
    EXPECT_EQ(vistas[0], (QList<M>{M::Executando, M::Aguardando, M::Aguardando, M::Aguardando,
                                   M::Aguardando}));
    EXPECT_EQ(vistas[3], (QList<M>{M::Concluido, M::Concluido, M::Concluido, M::Executando,
                                   M::Aguardando}));
    EXPECT_EQ(f.marcas(), QList<M>(5, M::Concluido));
    EXPECT_TRUE(f.pagina.btnImprimir->isEnabled());
    EXPECT_FALSE(f.pagina.btnCancelar->isEnabled());
    // The log joins its entries with line breaks, each step giving its heading and then "OK!".
    EXPECT_TRUE(f.pagina.textoLog().startsWith(u"Iniciando carregamento...\nOK!\nCriando"_s))
        << f.pagina.textoLog().toStdString();
    // The pauses were asked for, and zeroed.
    EXPECT_EQ(ui::UltimaPausaPedida(), 2000);
}

TEST(PaginaPassos, AFailureMarksTheRunningLineAndARollbackTheLinesItUndid)
{
    Fixture f;
    const jobs::JobOutcome fim = f.pagina.executa(f.job(2));
    ASSERT_TRUE(fim.falhou());
    EXPECT_EQ(fim.mensagem, u"disco cheio"_s);
    EXPECT_EQ(f.marcas(),
              (QList<M>{M::Concluido, M::Concluido, M::Falhou, M::Aguardando, M::Aguardando}));
    // The page still takes log lines after the run has ended.
    f.pagina.registra(u"ATENÇÃO! Ocorreram erros durante o processo do Carregamento!"_s, u"E"_s);
    f.pagina.marcaFalha(1);
    EXPECT_EQ(f.marcas(),
              (QList<M>{M::Concluido, M::Falhou, M::Falhou, M::Aguardando, M::Aguardando}));
    EXPECT_TRUE(f.pagina.btnImprimir->isEnabled());
    tarvo::testing::expectFitsClerkScreens(&f.pagina, u"pagina_passos_falha"_s);
    // A new run starts from waiting lines.
    f.pagina.definePassos(kLinhas);
    EXPECT_EQ(f.marcas(), QList<M>(5, M::Aguardando));
    EXPECT_TRUE(f.pagina.textoLog().isEmpty());
}

TEST(PaginaPassos, CancelStopsTheRunAtItsNextCheck)
{
    Fixture f;
    const jobs::JobOutcome fim = f.pagina.executa(f.job(-1, [&](int i) {
        if (i == 3)
            f.pagina.btnCancelar->click();
    }));
    EXPECT_TRUE(fim.cancelado());
    EXPECT_EQ(f.marcas(),
              (QList<M>{M::Concluido, M::Concluido, M::Concluido, M::Falhou, M::Aguardando}));
    EXPECT_EQ(f.pagina.lblStatus->text(), u"Cancelado pelo usuário."_s);
}

TEST(PaginaPassos, NoPauseWaitsInsideAnOpenTransaction)
{
    Fixture f;
    // The job asks for no pause of -1, so this value would show that the reading below was never
    // made.
    int pedidaDentro = -1;
    const jobs::JobOutcome fim = f.pagina.executa(
        {.titulo = u"Carregamento"_s,
         .trabalho =
             [&](db::Database &db, jobs::JobControl &) {
                 // Asked for outside a transaction, so it is recorded as the last pause requested.
                 // The 2000 asked for once tx is open must leave that record at 700.
                 f.pagina.pausa(700);
                 db::Transaction tx(db);
                 f.pagina.pausa(2000); // never reaches AguardaPasso
                 pedidaDentro = ui::UltimaPausaPedida();
                 tx.commit();
             },
         .banco = &f.db},
        1000);
    ASSERT_TRUE(fim.concluido());
    EXPECT_EQ(pedidaDentro, 700);
}

TEST(PaginaPassos, ImprimirPrintsTheHeaderTheSummaryAndTheLog)
{
    Fixture f;
    // The issue date and time on the report follow the database clock; fixing it gives an exact
    // text to look for, 01/12/2026 10:30:00.
    f.db.setFixedClock(QDateTime(QDate(2026, 12, 1), QTime(10, 30)));
    ASSERT_TRUE(f.pagina.executa(f.job()).concluido());
    // The header feeds both the label on the page and the printout, so both are compared with
    // these values.
    f.pagina.defineCabecalho({.titulo = u"Pronta Entrega - Log de Carregamento"_s,
                              .usuario = u"ANA"_s,
                              .filial = u"0005-PE ROTA NORTE"_s,
                              .data = QDate(2026, 12, 1),
                              .codigo = 50,
                              .resumo = u"Produtos: 3"_s});
    EXPECT_EQ(f.pagina.lblCarregamento->text(),
              u"Código: 50     Data: 01/12/2026     Filial: 0005-PE ROTA NORTE"_s);
    tarvo::testing::expectFitsClerkScreens(&f.pagina, u"pagina_passos_concluida"_s);
    // Stays empty unless the hook is called, which is how the test notices that btnImprimir sent
    // nothing to the preview.
    std::optional<report::Document> impresso;
    report::setPreviewHook([&](const report::Document &d, const QString &titulo) {
        EXPECT_EQ(titulo, u"Pronta Entrega - Log de Carregamento"_s);
        impresso = d;
    });
    f.pagina.btnImprimir->click();
    // The hook refers to impresso, a local, so it is removed before the test ends.
    report::setPreviewHook({});
    ASSERT_TRUE(impresso);
    const QString paginas = report::dumpPages(*impresso);
    for (const QString &trecho :
         {u":: ERP - Tarvo ::"_s, u"Pronta Entrega - Log de Carregamento"_s,
          u"Página            : 1"_s, u"Data/Hora Emissão : 01/12/2026 10:30:00"_s,
          u"Usuário Emissão   : ANA"_s, u"Filial : 0005-PE ROTA NORTE"_s,
          u"Data   : 01/12/2026"_s, u"Código            : 50"_s, u"Produtos: 3"_s,
          u"Gerando NFe de embarque..."_s})
        EXPECT_TRUE(paginas.contains(trecho)) << trecho.toStdString();
    const double pxPorMm = 5;
    // Millimetres become pixels at 5 to one: a sheet 210 mm wide would give 1050 pixels.
    QImage imagem(QSize(qRound(impresso->setup.widthMm * pxPorMm),
                        qRound(impresso->setup.heightMm * pxPorMm)),
                  QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    imagem.fill(Qt::white);
    {
        // The block ends the painter before the image is saved.
        QPainter pintor(&imagem);
        report::paintPage(pintor, impresso->pages[0], pxPorMm);
    }
    tarvo::testing::salvaFoto(imagem, u"pagina_passos_log"_s);
}

} // namespace

// The headless engines log only through the control: each line shows once, as it is added,
// and a second run on the page shows only its own lines.
TEST(PaginaPassos, TheControlsLogLinesShowAsTheyAreAdded)
{
    Fixture f;
    QStringList vistos;
    const auto trabalho = [&](const QString &prefixo) {
        // prefixo is copied into the job, which runs after this lambda has returned.
        return jobs::Job{.titulo = u"Encerramento"_s,
                         .trabalho =
                             [&, prefixo](db::Database &, jobs::JobControl &c) {
                                 c.addLogLine(prefixo + u"Iniciando..."_s);
                                 // Read between the two log calls, so it proves that the first
                                 // line shows at once and not at the end of the run.
                                 vistos << f.pagina.textoLog();
                                 c.addLogLine(prefixo + u"OK!"_s);
                                 c.advance();
                             },
                         .banco = &f.db};
    };
    ASSERT_TRUE(f.pagina.executa(trabalho(u"1: "_s)).concluido());
    EXPECT_EQ(vistos, QStringList{u"1: Iniciando..."_s});
    EXPECT_EQ(f.pagina.textoLog(), u"1: Iniciando...\n1: OK!"_s);

    // Clears the first run's log, so the text compared below can only come from the second run.
    f.pagina.definePassos(kLinhas);
    ASSERT_TRUE(f.pagina.executa(trabalho(u"2: "_s)).concluido());
    EXPECT_EQ(f.pagina.textoLog(), u"2: Iniciando...\n2: OK!"_s);
}
