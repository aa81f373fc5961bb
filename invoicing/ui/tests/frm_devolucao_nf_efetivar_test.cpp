// The return wizard's effectuation page over recorded NF-e steps: which step docks when, the
// step flag each routine waits for, the failures, Cancel and the end page.

#include "invoicing/ui/frm_devolucao_nf.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "invoicing/tests/support/return_fixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <array>
#include <optional>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::ItemTeste;
using tarvo::invoicing::testing::ReturnDatabase;

namespace {

// Indexed by the numeric value of PassoNFeDevolucao, as janelas is, so the order of names must
// follow the order of the enumerators.
const char *const kNomesEtapas[] = {"frmGerarNFe", "frmEnviarLote", "frmConsultarRetorno",
                                    "frmImpressaoDANFE"};

// The NF-e area's steps as a recording: each docked window is a named widget that clears the
// step flag when shown, as the real ones do.
class EtapasGravadas : public PassosNFeDevolucao {
public:
    // Set by the wizard through DefineAssistente() and not owned here. The tests call the routines
    // through it, as a step window would.
    AssistenteDevolucaoNFe *assistente = nullptr;
    // A test writes the letter before calling a routine. Docking clears it, so one letter serves
    // for one step.
    QString etapa;
    // The step that Acopla() refuses to open. Left empty it equals no step, and they all dock.
    std::optional<PassoNFeDevolucao> falha;
    // A history of docked windows: closing them empties janelas but leaves these names.
    QStringList acopladas;
    // Stays at -1 until FechaEtapas() runs with caixas set; a later call overwrites the count.
    int mensagensAoFechar = -1; // boxes shown when the steps were closed
    const tarvo::testing::ScriptedMessages *caixas = nullptr;
    // The windows are children of the wizard's page, so they may be deleted with it. QPointer then
    // turns null and leaves nothing to delete twice.
    std::array<QPointer<QWidget>, 4> janelas;

    void DefineAssistente(AssistenteDevolucaoNFe *a) override { assistente = a; }
    AssistenteDevolucaoNFe *Assistente() const override { return assistente; }
    QString EtapaFluxoNFe() const override { return etapa; }
    void Acopla(PassoNFeDevolucao passo, QWidget *pagina) override
    {
        // Thrown before anything is created, so a refused step leaves no window, no name in
        // acopladas and the flag as it was.
        if (falha == passo)
            throw Error(u"certificado vencido"_s);
        auto *w = new QWidget(pagina);
        w->setObjectName(QString::fromLatin1(kNomesEtapas[int(passo)]));
        // The page must already have a layout, since the window is placed through it.
        pagina->layout()->addWidget(w);
        w->show();
        etapa.clear();
        janelas[std::size_t(passo)] = w;
        acopladas << w->objectName();
    }
    QWidget *Janela(PassoNFeDevolucao passo) const override
    {
        return janelas[std::size_t(passo)].data();
    }
    void FechaEtapas() override
    {
        // Counted before the windows go, which lets a test tell whether closing came before or
        // after a question. Deleting a window nulls its QPointer, so a second call deletes
        // nothing.
        mensagensAoFechar = caixas ? int(caixas->count()) : -1;
        for (QPointer<QWidget> &j : janelas)
            delete j.data();
    }
    int abertas() const
    {
        int n = 0;
        for (const QPointer<QWidget> &j : janelas)
            n += j ? 1 : 0;
        return n;
    }
};

// A total return of invoice 501 written, the wizard on its effectuation page.
struct NaEfetivacao {
    ReturnDatabase f;
    tarvo::testing::ScriptedMessages boxes;
    EtapasGravadas etapas;
    std::unique_ptr<TfrmDevolucaoNF> w;

    NaEfetivacao()
    {
        // The user is set before the wizard is built. Name and nickname are equal, so the texts
        // checked here do not show which of the two the wizard uses.
        db::TRyApplicationContextUserData u;
        u.companyCode = 1;
        u.userCode = 5;
        u.name = u"MARIA"_s;
        u.nickname = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(u);
        // The clock stands on the day that efetiva() searches.
        f.db().setFixedClock(QDateTime(ReturnDatabase::kDia, QTime(9, 0)));
        etapas.caixas = &boxes;
        // Installed before the wizard is created, because by the end of this constructor the
        // wizard must have registered itself with these steps.
        instalaPassosNFeDevolucao(&etapas);
        f.exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, NF, SERIE, ESPECIE) VALUES"
               " (1, 1, 1523, '1', 'NFE')"_s);
        f.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO)"
               " VALUES (1, 7, '1202', 'DEVOLUCAO', 'S')"_s);
        f.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, MOV_ESTOQUE,"
               " CONTAS) VALUES (1, 10, '1202', 'DEVOLUCAO DE VENDA', 'E', 'N', 'N')"_s);
        f.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
               " (1, 5, 'MARIA', 'MARIA')"_s);
        f.notaEmitida(1, 501, u"1"_s, 10, {ItemTeste{}});
        w = std::make_unique<TfrmDevolucaoNF>(f.db(), 1);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
    }
    ~NaEfetivacao()
    {
        // The wizard goes first because on its way out it still calls the steps to withdraw
        // itself. Then the global pointer to etapas is dropped, as that member is about to be
        // destroyed.
        w.reset();
        instalaPassosNFeDevolucao(nullptr);
        db::TRyApplicationContext::SetUserData({});
    }

    // An ASSERT here leaves only this helper, so the calling test goes on even when the wizard did
    // not reach the page.
    void efetiva()
    {
        w->tipoNota->button(0)->click();
        ASSERT_TRUE(w->goNext());
        w->wwdtpDataEmissaoIni->setDate(ReturnDatabase::kDia);
        w->wwdtpDataEmissaoFim->setDate(ReturnDatabase::kDia);
        w->btnBuscar->click();
        auto *m = qobject_cast<QStandardItemModel *>(w->gradeResultado()->model());
        ASSERT_EQ(m->rowCount(), 1);
        // Column 1 holds the tick that chooses the invoice for the return.
        m->item(0, 1)->setCheckState(Qt::Checked);
        ASSERT_TRUE(w->goNext());
        w->wwDBLookupTRAT_FISC->setCurrentText(u"DEVOLUCAO"_s);
        w->chkGeraFinanceiro->setChecked(false);
        // Cleared first so that the confirmation is text 0, the one that depois() skips.
        boxes.clear();
        boxes.answerYes();
        ASSERT_TRUE(w->goNext()) << boxes.texts().join(u" | "_s).toStdString();
        ASSERT_EQ(w->currentId(), w->jvWizEfetivar);
        ASSERT_EQ(boxes.texts().value(0), u"Confirma os dados da Devolução?"_s);
    }
    // What was shown since the return's confirmation.
    QStringList depois() const { return boxes.texts().mid(1); }
    QString subtitulo() const { return w->stepSubtitle(w->jvWizEfetivar); }
};

TEST(TfrmDevolucaoNFEfetivar, TheStepsDockInTurnEachOnItsLetterAndTheEndPageThanks)
{
    NaEfetivacao d;
    EXPECT_EQ(d.etapas.assistente, d.w.get()) << "the wizard is the step windows' host";
    d.efetiva();
    // Entering the page docks the generation step by itself, with no letter set; the later steps
    // wait for their routine and flag.
    EXPECT_EQ(d.etapas.acopladas, QStringList{u"frmGerarNFe"_s});
    EXPECT_EQ(d.etapas.Janela(PassoNFeDevolucao::Gerar)->parentWidget(), d.w->pnlNFe);
    EXPECT_EQ(d.subtitulo(), u"Gerando a Nota Fiscal..."_s);
    EXPECT_FALSE(d.w->nextButton()->isEnabled());
    EXPECT_FALSE(d.w->backButton()->isEnabled());
    EXPECT_FALSE(d.w->goNext());
    EXPECT_FALSE(d.w->goBack());

    // Each routine docks only on its own letter; another one does nothing.
    struct Passo {
        const char *letra;
        void (AssistenteDevolucaoNFe::*rotina)();
        const char *janela; // nullptr: nothing docked
        const char *subtitulo;
    };
    // A refused call leaves both the docked list and the subtitle as they were: after "E" docks
    // frmEnviarLote, ConsultaRetorno with "E" changes nothing, and with "R" it docks
    // frmConsultarRetorno.
    const Passo passos[] = {
        {"", &AssistenteDevolucaoNFe::EnviaLote, nullptr, "Gerando a Nota Fiscal..."},
        {"R", &AssistenteDevolucaoNFe::EnviaLote, nullptr, "Gerando a Nota Fiscal..."},
        {"E", &AssistenteDevolucaoNFe::EnviaLote, "frmEnviarLote",
         "Enviando lote de Notas Fiscais para o SEFAZ..."},
        {"E", &AssistenteDevolucaoNFe::ConsultaRetorno, nullptr,
         "Enviando lote de Notas Fiscais para o SEFAZ..."},
        {"R", &AssistenteDevolucaoNFe::ConsultaRetorno, "frmConsultarRetorno",
         "Retorno de status da Nota Fiscal gerada."},
        {"R", &AssistenteDevolucaoNFe::ImpDANFE, nullptr,
         "Retorno de status da Nota Fiscal gerada."},
        {"I", &AssistenteDevolucaoNFe::ImpDANFE, "frmImpressaoDANFE", "Impressão do DANFE"},
    };
    QStringList esperadas{u"frmGerarNFe"_s};
    for (const Passo &p : passos) {
        // Written on every pass, since a docked step cleared it and a refused one left its letter
        // behind.
        d.etapas.etapa = QString::fromLatin1(p.letra);
        EXPECT_FALSE(d.w->nextButton()->isEnabled()) << p.letra;
        (d.etapas.assistente->*p.rotina)();
        if (p.janela)
            esperadas << QString::fromLatin1(p.janela);
        EXPECT_EQ(d.etapas.acopladas, esperadas) << p.letra;
        EXPECT_EQ(d.subtitulo(), QString::fromUtf8(p.subtitulo)) << p.letra;
    }
    EXPECT_TRUE(d.w->nextButton()->isEnabled()) << "the DANFE step enables Next";
    EXPECT_FALSE(d.w->backButton()->isEnabled());
    EXPECT_TRUE(d.depois().isEmpty()) << d.depois().join(u'|').toStdString();

    ASSERT_TRUE(d.w->goNext());
    EXPECT_EQ(d.w->currentId(), d.w->jvWizFim);
    EXPECT_EQ(d.etapas.abertas(), 0) << "leaving the page closes the step windows";
    EXPECT_EQ(d.w->lblFinal->text(),
              u"MARIA, obrigado por utilizar o Assistente de Notas Fiscais de Devolução - Tarvo!"_s);
    // The steps outlive the wizard here, so its withdrawal can be seen before the fixture ends.
    d.w.reset();
    EXPECT_EQ(d.etapas.assistente, nullptr) << "a closed wizard is no longer called back";
}

// A step window that cannot open: the step's text and the failure's own, kind E; the DANFE
// step enables Next all the same.
TEST(TfrmDevolucaoNFEfetivar, AStepThatCannotOpenShowsItsTextAndTheFailure)
{
    struct Caso {
        PassoNFeDevolucao passo;
        // Letter i is set before routine i: "ER" sends the batch on E and then queries the return
        // on R, where the failure is met. The empty string stops at the generation.
        const char *letras; // the flag before each routine, from the generation on
        const char *texto;
        bool proximo;
    };
    const Caso casos[] = {
        {PassoNFeDevolucao::Gerar, "",
         "Erro ao abrir formulário de geração de Nota Fiscal de Devolução. Msg Orig.: ", false},
        {PassoNFeDevolucao::EnviarLote, "E",
         "Erro ao abrir formulário de envio de lote de Nota Fiscal. Msg Orig.: ", false},
        {PassoNFeDevolucao::ConsultarRetorno, "ER",
         "Erro ao abrir formulário de consulta de retorno do SEFAZ. Msg Orig.: ", false},
        {PassoNFeDevolucao::ImprimirDANFE, "ERI",
         "Erro ao abrir formulário de impressão do DANFE. Msg Orig.: ", true},
    };
    for (const Caso &c : casos) {
        // A new wizard for each case. The failure is set before efetiva() because the generation
        // docks inside it.
        NaEfetivacao d;
        d.etapas.falha = c.passo;
        d.efetiva();
        void (AssistenteDevolucaoNFe::*rotinas[])() = {&AssistenteDevolucaoNFe::EnviaLote,
                                                       &AssistenteDevolucaoNFe::ConsultaRetorno,
                                                       &AssistenteDevolucaoNFe::ImpDANFE};
        const QString letras = QString::fromLatin1(c.letras);
        for (int i = 0; i < letras.size(); ++i) {
            d.etapas.etapa = letras.mid(i, 1);
            (d.etapas.assistente->*rotinas[i])();
        }
        // Exactly one box after the confirmation: the steps before the failing one opened
        // silently. Asserting the count also guards the call to last().
        ASSERT_EQ(d.depois().size(), 1) << c.texto;
        EXPECT_EQ(d.boxes.last().text, QString::fromUtf8(c.texto) + u"certificado vencido"_s);
        EXPECT_EQ(d.boxes.last().icon, MessageIcon::Error);
        EXPECT_EQ(d.etapas.Janela(c.passo), nullptr);
        EXPECT_EQ(d.w->nextButton()->isEnabled(), c.proximo) << c.texto;
        EXPECT_EQ(d.w->currentId(), d.w->jvWizEfetivar);
    }
}

// Cancel closes the docked step before the wizard asks; No leaves the page without a step.
TEST(TfrmDevolucaoNFEfetivar, CancelClosesTheStepBeforeAskingAndNoStaysWithoutIt)
{
    NaEfetivacao d;
    d.efetiva();
    ASSERT_NE(d.etapas.Janela(PassoNFeDevolucao::Gerar), nullptr);
    d.boxes.answerNo();
    EXPECT_FALSE(d.w->cancel());
    // 1 is the confirmation of the return alone; closing after the question would have counted 2.
    EXPECT_EQ(d.etapas.mensagensAoFechar, 1) << "closed before the question";
    EXPECT_EQ(d.depois(),
              (QStringList{u"MARIA, deseja encerrar o Assistente de Notas de Devolução?"_s}));
    EXPECT_EQ(d.w->currentId(), d.w->jvWizEfetivar);
    EXPECT_EQ(d.etapas.abertas(), 0);
    EXPECT_FALSE(d.w->nextButton()->isEnabled()) << "only Cancel leads on";
}

} // namespace
