// The EFD Contribuições window driven offscreen over the real schema: its lists, the forced
// record selection, the checks before a run, and a run that ends with a file or with its log.

#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/grid_exporter.h"
#include "taxbooks/tests/efd_contribuicoes_fixture.h"
#include "taxbooks/ui/frm_geracao_efd_piscofins.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

using namespace tarvo;
using namespace tarvo::taxbooks;
using namespace Qt::StringLiterals;

namespace {

struct EfdContribuicoesWindow : efd_contribuicoes::ContribuicoesFixture {
    tarvo::testing::ScriptedMessages boxes;
    QStringList abertos;

    EfdContribuicoesWindow()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"FISCAL"_s;
        db::TRyApplicationContext::SetUserData(user);
        ui::setExportedFileOpener([this](const QString &path) { abertos << path; });
        filial(2, 9, "N", "N"); // another company's branch
    }
    ~EfdContribuicoesWindow() override
    {
        ui::setExportedFileOpener({});
        db::TRyApplicationContext::ResetForTesting();
    }

    static void marcaFilial(TfrmGeracaoEFDPISCOFINS &w, const QString &codigo)
    {
        for (int i = 0; i < w.chklstFilial->count(); ++i)
            if (w.chklstFilial->item(i)->text().startsWith(codigo + u" - "_s))
                w.chklstFilial->item(i)->setCheckState(Qt::Checked);
    }
    static void prepara(TfrmGeracaoEFDPISCOFINS &w)
    {
        marcaFilial(w, u"3"_s);
        w.mskDtIni->setText(u"15/03/26"_s);
        w.mskDtFim->setText(u"10/04/26"_s);
    }
};

TEST_F(EfdContribuicoesWindow, OpensWithTheCompanysBranchesAccountantAndEveryRecord)
{
    TfrmGeracaoEFDPISCOFINS w(db);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Geração EFD Contribuições ::"_s);
    QStringList filiais;
    for (int i = 0; i < w.chklstFilial->count(); ++i) {
        filiais << w.chklstFilial->item(i)->text();
        EXPECT_EQ(w.chklstFilial->item(i)->checkState(), Qt::Unchecked);
    }
    // the virtual branch 7 and the other company's branch are not listed
    EXPECT_EQ(filiais,
              (QStringList{u"1 - Distribuidora Minas"_s, u"3 - Distribuidora Minas Filial"_s,
                           u"12 - Filial 12"_s, u"123 - Filial 123"_s}));
    EXPECT_EQ(w.cbbContabilista->currentText(), u"Contador Um"_s);
    EXPECT_EQ(w.edtPathArqSaida->text(), pasta.path());
    EXPECT_EQ(w.selecao(), QList<bool>(efd_contribuicoes::kEntradas, true));
    EXPECT_FALSE(w.edtRecAnt->isEnabled());
    EXPECT_EQ(w.actGerar->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    marcaFilial(w, u"123"_s);
    marcaFilial(w, u"12"_s);
    EXPECT_EQ(w.listaFiliais(), u"(12, 123)"_s);
    tarvo::testing::expectFitsClerkScreens(&w, w.objectName());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EfdContribuicoesWindow, ForcedEntriesComeBackAndAModeChangeSelectsAllAgain)
{
    TfrmGeracaoEFDPISCOFINS w(db);
    w.show();
    w.chklstRegistros->item(9)->setCheckState(Qt::Unchecked); // C170
    EXPECT_EQ(w.chklstRegistros->item(9)->checkState(), Qt::Checked);
    w.chklstRegistros->item(11)->setCheckState(Qt::Unchecked); // C400
    for (int i : {11, 12, 13, 14})
        EXPECT_EQ(w.chklstRegistros->item(i)->checkState(), Qt::Unchecked) << i;
    w.rdgGeracao->button(1)->click();
    EXPECT_EQ(w.chklstRegistros->item(8)->text(), u"C180-Consolidação de NFe(Venda)"_s);
    EXPECT_EQ(w.selecao(), QList<bool>(efd_contribuicoes::kEntradas, true));
    w.rdgGeracao->button(0)->click();
    EXPECT_EQ(w.selecao(), QList<bool>(efd_contribuicoes::kEntradas, true));
    EXPECT_EQ(w.chklstRegistros->item(11)->text(), u"C400-Equip. ECF(cód.02 e 2D)"_s);
    EXPECT_EQ(w.chklstRegistros->item(19)->text(),
              u"M400-Receitas: CST PIS (04,06,07,08,09 e 05 com aliq. 0%)"_s);
}

TEST_F(EfdContribuicoesWindow, NoBranchIsRefusedBeforeAnything)
{
    TfrmGeracaoEFDPISCOFINS w(db);
    w.show();
    w.actGerar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Filial não selecionada!"_s});
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList());
}

TEST_F(EfdContribuicoesWindow, ARectifyingFileTakesOnlyA41CharacterReceipt)
{
    TfrmGeracaoEFDPISCOFINS w(db);
    w.show();
    prepara(w);
    w.cbbTipoEscrituracao->setCurrentIndex(1);
    ASSERT_TRUE(w.edtRecAnt->isEnabled());
    for (int tamanho : {40, 42}) {
        w.edtRecAnt->setText(QString(tamanho, u'7'));
        w.actGerar->trigger();
        EXPECT_EQ(boxes.texts(), QStringList{efd_contribuicoes::mensagemReciboAnterior()})
            << tamanho;
        boxes.clear();
    }
    w.edtRecAnt->setText(QString(41, u'7'));
    boxes.answerNo(); // a month without movement: the question is the next step
    w.actGerar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{efd_contribuicoes::perguntaSemMovimento()});
    w.cbbTipoEscrituracao->setCurrentIndex(0);
    EXPECT_TRUE(w.edtRecAnt->text().isEmpty());
    EXPECT_FALSE(w.edtRecAnt->isEnabled());
}

TEST_F(EfdContribuicoesWindow, AnExistingFileAndNoLeaveItAsItWas)
{
    documento(1, taxbooks::testing::dia(2), "1", "CLI50");
    QFile antigo(arquivo());
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("antigo");
    antigo.close();
    TfrmGeracaoEFDPISCOFINS w(db);
    w.show();
    prepara(w);
    boxes.answerNo();
    w.actGerar->trigger();
    EXPECT_EQ(boxes.texts(),
              QStringList{efd_contribuicoes::perguntaSubstituirArquivo(pasta.path())});
    EXPECT_EQ(efd_contribuicoes::leArquivoContribuicoes(arquivo()), QByteArray("antigo"));
}

TEST_F(EfdContribuicoesWindow, ARunWritesTheMonthsFileAndSaysWhere)
{
    documento(1, taxbooks::testing::dia(2), "1", "CLI50");
    TfrmGeracaoEFDPISCOFINS w(db);
    w.show();
    prepara(w);
    w.actGerar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Verifique os arquivos de saída em "_s + pasta.path()});
    EXPECT_EQ(w.stbPainel0->text(), u"Geração Concluída!"_s);
    ASSERT_FALSE(linhas().isEmpty());
    EXPECT_TRUE(linhas().constFirst().startsWith(u"|0000|006|0|||01032026|31032026|"_s));
}

TEST_F(EfdContribuicoesWindow, ARefusedRecordLeavesNoFileAndOffersTheLog)
{
    documento(1, taxbooks::testing::dia(2), "1", "CLI50");
    db.exec(u"UPDATE CE_PRODUTOS SET TIPO_ITEM = 'X' WHERE COD_EMP = 1 AND COD_PROD = 1"_s);
    TfrmGeracaoEFDPISCOFINS w(db);
    w.show();
    prepara(w);
    boxes.answerYes();
    w.actGerar->trigger();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"FISCAL. Ocorreram erros durante a geração do arquivo SPED. Arquivo NÃO "
                          "gerado! Deseja abrir arquivo com LOG de erros criados em: "_s +
                          pasta.path() + u"?"_s});
    EXPECT_EQ(w.stbPainel0->text(), u"Geração com Erros - Arquivo NÃO Gerado."_s);
    EXPECT_FALSE(QFile::exists(arquivo()));
    EXPECT_EQ(abertos, QStringList{erros()});
    EXPECT_TRUE(efd_contribuicoes::leArquivoContribuicoes(erros()).contains("Registro 0200"));
}

TEST_F(EfdContribuicoesWindow, ACompanyWithoutParametersIsRefused)
{
    db.exec(u"DELETE FROM NF_PARAM_EFDPISCOFINS"_s);
    TfrmGeracaoEFDPISCOFINS w(db);
    w.show();
    prepara(w);
    w.actGerar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Não existe parametrização configurada para empresa. "
                                         "Geração abortada!"_s});
}

TEST_F(EfdContribuicoesWindow, AnUnsupportedLayoutIsNamedBeforeAnyCheck)
{
    db.exec(u"UPDATE NF_PARAM_EFDPISCOFINS SET VERSAO_LAYOUT = '4' WHERE COD_EMP = 1"_s);
    TfrmGeracaoEFDPISCOFINS w(db);
    w.show();
    prepara(w);
    w.actGerar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{efd_contribuicoes::mensagemLeiauteNaoSuportado(4)});
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList());
}

} // namespace
