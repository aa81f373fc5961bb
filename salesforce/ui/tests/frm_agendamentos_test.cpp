// The schedules window: its buttons by the rights row (none without it), its filters, block,
// unblock and run now with their messages shown after the change, and the schedule register
// opened for each operation with a new search once it has gone.

#include "salesforce/ui/frm_agendamentos.h"

#include "framework/testing/layout_check.h"
#include "servicos_fixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;
using tarvo::salesforce::testing::ServicosFixture;

namespace {

// The register stands in for the one to come: the values it was given, and the last one open.
QPointer<QWidget> &cadastroAberto()
{
    static QPointer<QWidget> aberto;
    return aberto;
}

// Always this stand-in, even when another test left the program's own register registered.
void registraCadastro()
{
    registerFormClass(TfrmAgendamentos::ClasseCadastro(), [] {
        auto *w = new QWidget;
        cadastroAberto() = w;
        return w;
    });
}

QList<int> agendamentosListados(const TfrmAgendamentos &w)
{
    QList<int> ids;
    for (int i = 0; i < w.lista().size(); ++i)
        ids << w.lista().value(i, u"ID_AGENDAMENTO"_s).toInt();
    return ids;
}

} // namespace

TEST(TfrmAgendamentos, TheButtonsFollowTheRightsRowAndNoneStaysWithoutIt)
{
    struct Caso {
        QString direitos; // INCLUIR, ALTERAR, EXCLUIR; empty: no rights row
        bool novoCopiar, alterar, excluir;
    } casos[] = {
        {u"SSS"_s, true, true, true},
        {QString(), false, false, false},
        {u"NSS"_s, false, true, true},
        {u"SNS"_s, true, false, true},
        {u"SSN"_s, true, true, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.direitos.toStdString());
        ServicosFixture f(c.direitos);
        TfrmAgendamentos w;
        w.show();
        EXPECT_EQ(w.btnAgendaNovo->isVisible(), c.novoCopiar);
        EXPECT_EQ(w.btnAgendaCopia->isVisible(), c.novoCopiar);
        EXPECT_EQ(w.btnAgendaAltera->isVisible(), c.alterar);
        EXPECT_EQ(w.btnAgendaExclui->isVisible(), c.excluir);
        // Block, unblock and run now change the job: ALTERAR.
        EXPECT_EQ(w.btnAgendaBloq->isEnabled(), c.alterar);
        EXPECT_EQ(w.btnAgendaExec->isEnabled(), c.alterar);
        EXPECT_TRUE(w.btnAgendaLog->isVisible());
    }
}

TEST(TfrmAgendamentos, ShowsEveryScheduleAndFiltersByTheChosenField)
{
    ServicosFixture f;
    TfrmAgendamentos w;
    w.show();
    // "ID Job" with an empty edit lists every schedule.
    EXPECT_TRUE(w.rdbIDJob->isChecked());
    EXPECT_EQ(agendamentosListados(w), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(w.wwdbgrdAgenda->model()->headerData(0, Qt::Horizontal).toString(),
              u"Agendamento"_s);
    EXPECT_EQ(w.wwdbgrdAgenda->model()->index(0, 19).data().toString(), u"10/03/26 08:30"_s);
    EXPECT_EQ(w.wwdbgrdAgenda->model()->index(1, 11).data(Qt::CheckStateRole).toInt(),
              int(Qt::Checked));
    EXPECT_EQ(w.btnAgendaBloq->text(), u"Bloquear"_s);

    w.edtTxtPesquisa->setText(u"3"_s);
    w.PesquisaAgendamentos();
    EXPECT_EQ(agendamentosListados(w), (QList<int>{3, 4}));

    w.rdbNomeJob->setChecked(true);
    EXPECT_TRUE(w.edtTxtPesquisa->text().isEmpty());
    w.edtTxtPesquisa->setText(u"DISTRIB"_s);
    w.PesquisaAgendamentos();
    EXPECT_TRUE(w.lista().isEmpty()); // exact name
    w.ckbSemelhanca->setChecked(true);
    w.PesquisaAgendamentos();
    EXPECT_EQ(agendamentosListados(w), (QList<int>{2}));
    EXPECT_EQ(w.btnAgendaBloq->text(), u"Desbloquear"_s);

    w.rdbTipoJob->setChecked(true);
    EXPECT_FALSE(w.edtTxtPesquisa->isVisible());
    EXPECT_TRUE(w.wwrdgTipoJob->isVisible());
    w.tiposJob->button(4)->click();
    EXPECT_EQ(agendamentosListados(w), (QList<int>{3, 4}));

    w.rdbSituacaoJob->setChecked(true);
    EXPECT_TRUE(w.wwrdgSituacaoJob->isVisible());
    w.situacoesJob->button(1)->click();
    EXPECT_EQ(agendamentosListados(w), (QList<int>{1, 2}));

    // "Todos os registros" ignores the choice.
    w.ckbTodosRegistros->setChecked(true);
    EXPECT_FALSE(w.rdbIDJob->isEnabled());
    EXPECT_FALSE(w.wwrdgSituacaoJob->isVisible());
    EXPECT_EQ(agendamentosListados(w), (QList<int>{1, 2, 3, 4}));

    // Typed text goes in capitals; the identifiers take digits only.
    w.ckbTodosRegistros->setChecked(false);
    w.rdbNomeJob->setChecked(true);
    QTest::keyClicks(w.edtTxtPesquisa, u"carga"_s);
    EXPECT_EQ(w.edtTxtPesquisa->text(), u"CARGA"_s);
    EXPECT_EQ(agendamentosListados(w), (QList<int>{1}));
    w.rdbIDAgendamento->setChecked(true);
    QTest::keyClicks(w.edtTxtPesquisa, u"2x"_s);
    EXPECT_EQ(w.edtTxtPesquisa->text(), u"2"_s);
    EXPECT_EQ(agendamentosListados(w), (QList<int>{2}));
    w.ckbTodosRegistros->setChecked(true);

    w.OrdenaPorCampo(19);
    EXPECT_EQ(agendamentosListados(w), (QList<int>{4, 1, 2, 3}));
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_agendamentos"_s);
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
}

TEST(TfrmAgendamentos, BlockUnblockAndRunNowShowTheirQuestionsAndRefusals)
{
    ServicosFixture f;
    TfrmAgendamentos w;
    w.show();
    // Block the first schedule's job.
    f.caixas.answerYes();
    w.btnAgendaBloqClick();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Confirma bloqueio da Job CARGA CLIENTES?"_s});
    EXPECT_EQ(f.status(1), u"3"_s);
    // One row more than the register's, naming this window.
    EXPECT_EQ(f.contagem(u"AFVC_JOB_AUDITORIA"_s), 4);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT FORM_BLOQ_JOB FROM AFVC_JOB_AUDITORIA"
                          " ORDER BY ID_JOB_AUDITORIA DESC LIMIT 1"_s)
                  .toString(),
              u"AGENDAMENTOS"_s);
    EXPECT_EQ(w.btnAgendaBloq->text(), u"Desbloquear"_s);
    // A blocked job's schedule is not run now.
    f.caixas.clear();
    w.btnAgendaExecClick();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"A job deste agendamento está bloqueada. Operação cancelada!"_s});
    // Unblock, No: nothing changes and the list is read again.
    f.caixas.clear();
    f.caixas.answerNo();
    w.btnAgendaBloqClick();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Confirma desbloqueio da Job CARGA CLIENTES?"_s});
    EXPECT_EQ(f.status(1), u"3"_s);
    f.caixas.clear();
    f.caixas.answerYes();
    w.btnAgendaBloqClick();
    EXPECT_EQ(f.status(1), u"1"_s);
    EXPECT_EQ(f.contagem(u"AFVC_AGENDAMENTO_JOB_AUDITORIA"_s), 1);

    // Run the second row now: its job is blocked.
    w.posiciona(1);
    f.caixas.clear();
    w.btnAgendaExecClick();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"A job deste agendamento está bloqueada. Operação cancelada!"_s});
    // The first row's: the question, then the server's time plus a minute.
    w.posiciona(0);
    f.caixas.clear();
    f.caixas.answerYes();
    w.btnAgendaExecClick();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Confirma execução do agendamento\rID: 1 Job: CARGA CLIENTES?\r(Next"
                          " Run será agendado para 1 minuto após confirmação)"_s});
    EXPECT_EQ(f.proxima(1), tarvo::salesforce::testing::kAgoraServicos.addSecs(60));
    EXPECT_EQ(w.lista().value(w.linhaAtual(), u"ID_AGENDAMENTO"_s).toInt(), 1);

    // A job the service is running: the message, no question, nothing changed.
    f.poeStatus(1, u"2"_s);
    f.caixas.clear();
    w.btnAgendaBloqClick();
    w.btnAgendaExecClick();
    const QString emExecucao = u"Job CARGA CLIENTES está em execução!\rAlteração não permitida!"_s;
    EXPECT_EQ(f.caixas.texts(), (QStringList{emExecucao, emExecucao}));
    EXPECT_EQ(f.status(1), u"2"_s);
}

TEST(TfrmAgendamentos, TheRegisterOpensForEachOperationAndTheListIsReadAgainAfterIt)
{
    ServicosFixture f;
    registraCadastro();
    TfrmAgendamentos w;
    w.show();
    w.posiciona(2);
    w.btnAgendaNovoClick();
    ASSERT_TRUE(cadastroAberto());
    EXPECT_EQ(cadastroAberto()->property("FormChamador").toString(), u"frmAgendamentos"_s);
    EXPECT_EQ(cadastroAberto()->property("Operacao").toString(), u"Novo"_s);
    EXPECT_EQ(cadastroAberto()->property("Codigo").toInt(), 3); // the row's job
    EXPECT_EQ(cadastroAberto()->windowModality(), Qt::ApplicationModal);
    f.agenda(1, u"'0', NULL, NULL, NULL, NULL, 'N', 'N'", QTime(9, 0));
    cadastroAberto()->close();
    ServicosFixture::liberaFechadas();
    EXPECT_EQ(w.lista().size(), 5);

    struct Caso {
        void (TfrmAgendamentos::*botao)();
        const char16_t *operacao;
    } casos[] = {{&TfrmAgendamentos::btnAgendaAlteraClick, u"Alterar"},
                 {&TfrmAgendamentos::btnAgendaExcluiClick, u"Excluir"},
                 {&TfrmAgendamentos::btnAgendaCopiaClick, u"Copiar"}};
    for (const Caso &c : casos) {
        w.posiciona(2); // jobs 1 (schedules 1, 5), 2 (2), 3 (3, 4)
        (w.*c.botao)();
        ASSERT_TRUE(cadastroAberto());
        EXPECT_EQ(cadastroAberto()->property("Operacao").toString(), QString::fromUtf16(c.operacao));
        EXPECT_EQ(cadastroAberto()->property("Codigo").toInt(), 2); // the schedule
        cadastroAberto()->close();
        ServicosFixture::liberaFechadas();
    }

    // A running job: changing or deleting its schedule is refused; copying has no check.
    f.poeStatus(1, u"2"_s);
    w.PesquisaAgendamentos();
    w.btnAgendaAlteraClick();
    w.btnAgendaExcluiClick();
    EXPECT_FALSE(cadastroAberto());
    EXPECT_EQ(f.caixas.count(), 2);
    w.btnAgendaCopiaClick();
    ASSERT_TRUE(cadastroAberto());
    cadastroAberto()->close();
    ServicosFixture::liberaFechadas();

    // An empty list: "Novo" with job 0, the others only search again.
    w.rdbIDAgendamento->setChecked(true);
    w.edtTxtPesquisa->setText(u"99"_s);
    w.PesquisaAgendamentos();
    ASSERT_TRUE(w.lista().isEmpty());
    w.btnAgendaAlteraClick();
    w.btnAgendaBloqClick();
    w.btnAgendaExecClick();
    w.btnAgendaLogClick();
    EXPECT_FALSE(cadastroAberto());
    w.btnAgendaNovoClick();
    ASSERT_TRUE(cadastroAberto());
    EXPECT_EQ(cadastroAberto()->property("Codigo").toInt(), 0);
    cadastroAberto()->close();
    ServicosFixture::liberaFechadas();
    EXPECT_EQ(f.caixas.count(), 2);
}
