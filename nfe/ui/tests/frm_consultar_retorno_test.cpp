#include "nfe/ui/frm_consultar_retorno.h"

#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "nfe/nfe_step_lock.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"
#include "nfe/tests/support/nfe_util_double.h"
#include "nfe/ui/nfe_windows.h"
#include "nfe/ui/tests/nfe_ui_test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

using Ambiente = AmbienteNFeUi;

struct Janela {
    QPointer<TfrmConsultarRetorno> form;
    explicit Janela(Ambiente &a) : form(new TfrmConsultarRetorno(a.dm, a.status))
    {
        form->resize(1280, 720);
        form->show();
    }
    ~Janela() { delete form.data(); }
    TfrmConsultarRetorno *operator->() const { return form.data(); }
};

void linhaLog(db::Dataset &log, const char *chave, int nf, const char *tipo)
{
    log.Append();
    log.FieldByName(u"ChaveAcesso"_s).SetValue(QString::fromLatin1(chave));
    log.FieldByName(u"NF"_s).SetValue(nf);
    log.FieldByName(u"Lote"_s).SetValue(7);
    log.FieldByName(u"Mensagem"_s).SetValue(s(*tipo == 'E' ? "Rejeição" : "Autorizado"));
    log.FieldByName(u"Tipo"_s).SetValue(QString::fromLatin1(tipo));
    log.Post();
}

} // namespace

TEST(TfrmConsultarRetorno, OpensOnTheBranchTheLastStepLeft)
{
    Ambiente a;
    a.f.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 2, 'Sul')"_s);
    a.status.valores.FilialEtapaNFe = 2;
    a.status.valores.EtapaNFe = u"R"_s;
    registerNfeWindows([&a] { return AmbienteNFe{&a.dm, &a.status}; });
    QPointer<QWidget> w = CriaFormPorNome(u"TfrmConsultarRetorno"_s);
    auto *form = qobject_cast<TfrmConsultarRetorno *>(w.data());
    ASSERT_NE(form, nullptr);
    form->show();
    EXPECT_EQ(form->windowTitle(), s(":: Consultar Retorno ::"));
    EXPECT_EQ(form->filialSelecionada(), 2);
    EXPECT_EQ(a.status.valores.EtapaNFe, QString());
    EXPECT_EQ(form->rdgLogConsRetorno->title(), s("Resultado da Execução Atual"));
    QStringList opcoes;
    for (QAbstractButton *b : form->opcoesLog->buttons())
        opcoes << b->text();
    EXPECT_EQ(opcoes, (QStringList{s("Erros"), s("Validados"), s("Ambos")}));
    EXPECT_EQ(form->opcoesLog->checkedId(), 2);
    EXPECT_EQ(form->actAvancar->toolTip(),
              s("Avança para o processo de impressão do DANFE das notas."));
    delete w.data();
}

TEST(TfrmConsultarRetorno, ConsultarSetsTheStepAndTheLogFilterShowsErrorsOrAll)
{
    Ambiente a;
    Janela w(a);
    w->actConsultar->trigger();
    EXPECT_TRUE(a.caixas.empty()) << a.caixas.texts().join(u'\n').toStdString();
    EXPECT_EQ(a.status.valores.EtapaNFe, s("I"));
    EXPECT_TRUE(w->actConsultar->isEnabled());

    linhaLog(a.dm.cdsLogConsRetorno, "35240512345678000195550010000000011000000013", 1, "O");
    linhaLog(a.dm.cdsLogConsRetorno, "35240512345678000195550010000000021000000028", 2, "E");
    linhaLog(a.dm.cdsLogConsRetorno, "35240512345678000195550010000000031000000033", 3, "O");
    const struct {
        int opcao;
        int linhas;
    } casos[] = {{0, 1}, {1, 2}, {2, 3}};
    for (const auto &c : casos) {
        w->opcoesLog->button(c.opcao)->click();
        EXPECT_EQ(w->eedbgrdLogValidacao->model()->rowCount(), c.linhas) << c.opcao;
    }

    w->actFechar->trigger();
    EXPECT_EQ(a.status.valores.EtapaNFe, QString());
    EXPECT_EQ(a.status.valores.FilialEtapaNFe, 1);
}

TEST(TfrmConsultarRetorno, AFailingRunIsShownAndTheStepDoesNotFollow)
{
    Ambiente a;
    Janela w(a);
    auto outra = a.f.testDatabase().openAnother(u"estacao2"_s);
    const auto trava = TravaEtapaNFe(*outra, 1, 1);
    w->actConsultar->trigger();
    ASSERT_EQ(a.caixas.count(), 1);
    EXPECT_EQ(a.caixas.last().icon, MessageIcon::Error);
    EXPECT_EQ(a.status.valores.EtapaNFe, QString());
    EXPECT_TRUE(w->actConsultar->isEnabled());
}

TEST(TfrmConsultarRetorno, Picture)
{
    Ambiente a;
    Janela w(a);
    w->AdicionaLinhaResultado(s("Conectando no SEFAZ/SP .... "), Qt::darkGreen);
    w->AdicionaLinhaResultado(s("Lote Processado : 0007\rMotivo : Lote processado"));
    linhaLog(a.dm.cdsLogConsRetorno, "35240512345678000195550010000000011000000013", 1, "O");
    linhaLog(a.dm.cdsLogConsRetorno, "35240512345678000195550010000000021000000028", 2, "E");
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(w.form, u"frm_consultar_retorno"_s);
}
