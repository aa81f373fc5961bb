// The goods separation window offscreen: the fields each search type shows, the ordering's hold
// on type and sector, the load number check and the load search, the print's checks, the screen
// previews ("Ambos" gives two) and the printer file.

#include "logistics/ui/frm_separa_prod_roma.h"

#include "framework/core/app_home.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "logistics/regras/tests/separacao_fixture.h"
#include "receivables/ui/frm_pesq_viagem.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

struct Fixture : tarvo::logistics::testing::SeparacaoFixture {
    ScriptedMessages boxes;
    QStringList previews;
    QTemporaryDir casa;
    QString casaAntes = homeFolder();

    Fixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        report::setPreviewHook([this](const report::Document &doc, const QString &) {
            previews << report::dumpPages(doc);
        });
        setHomeFolder(casa.path());
        impressora(casa.filePath(u"LPT1.txt"_s));
    }
    ~Fixture()
    {
        report::setPreviewHook({});
        receivables::TfrmPesqViagem::setExecutor({});
        setHomeFolder(casaAntes);
        db::TRyConnectionConfig::ResetCache();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }

    void impressora(const QString &caminho)
    {
        db::TRyIniParameters settings;
        settings.PrinterPath = caminho;
        db::TRyConnectionConfig::WriteIniFile(settings);
        db::TRyConnectionConfig::ResetCache();
    }

    QByteArray impresso() const
    {
        QFile f(casa.filePath(u"LPT1.txt"_s));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QStringList itens(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

} // namespace

TEST(FrmSeparaProdRoma, EachSearchTypeShowsItsOwnFields)
{
    Fixture f;
    auto w = std::make_unique<TfrmSeparaProdRoma>(f.db, nullptr);
    w->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), u":: Separação de Mercadoria por Romaneio ::"_s);
    EXPECT_TRUE(w->rdbRomaneio->isChecked());
    EXPECT_EQ(w->lblNum->text(), u"Romaneio de Carga"_s);
    EXPECT_TRUE(w->edtNum->isVisible());
    EXPECT_FALSE(w->cbbVeiculo->isVisible());
    EXPECT_FALSE(w->edtDataIni->isVisible());
    EXPECT_EQ(w->rdgTipoImpressao->checkedButton()->text(), u"Sintético"_s);
    EXPECT_EQ(w->rdgOrdenado->checkedButton()->text(), u"Setor de Estoque"_s);
    EXPECT_EQ(itens(w->cbbSetor), (QStringList{u"000-TODOS"_s, u"002-FRIOS"_s, u"001-SECOS"_s}));
    EXPECT_EQ(w->edtDataIni->date(), QDate::currentDate());
    EXPECT_EQ(w->edtDataFim->date(), QDate::currentDate());
    EXPECT_EQ(w->btnImprimir->toolTip(),
              u"Clique com o botão direito do mouse para mais opções de impressão"_s);
    EXPECT_EQ(w->btnPesquisar->toolTip(), u"Pesquisar Alt + P"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmSeparaProdRoma"_s);

    w->rdbVeiculo->click();
    EXPECT_EQ(w->lblNum->text(), u"Veículo"_s);
    EXPECT_FALSE(w->edtNum->isVisible());
    EXPECT_FALSE(w->edtItinerario->isVisible());
    EXPECT_FALSE(w->btnPesquisar->isVisible());
    EXPECT_TRUE(w->cbbVeiculo->isVisible());
    EXPECT_TRUE(w->edtDataFim->isVisible());
    // The company's vehicles by model, none chosen.
    EXPECT_EQ(itens(w->cbbVeiculo), (QStringList{u"002-ACCELO"_s, u"001-CARGO 816"_s}));
    EXPECT_EQ(w->cbbVeiculo->currentIndex(), -1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmSeparaProdRoma-veiculo"_s);
    w->rdbRomaneio->click();
    EXPECT_EQ(w->lblNum->text(), u"Romaneio de Carga"_s);
    EXPECT_TRUE(w->edtNum->isVisible());
    EXPECT_FALSE(w->cbbVeiculo->isVisible());
}

TEST(FrmSeparaProdRoma, BoxPalletOrderingHoldsTypeAndSectorUntilAnotherIsChosen)
{
    Fixture f;
    TfrmSeparaProdRoma w(f.db, nullptr);
    w.show();
    w.rdgTipoImpressao->button(0)->click();
    w.cbbSetor->setCurrentIndex(2);
    w.rdgOrdenado->button(int(OrdemSeparacao::CaixaPalete))->click();
    EXPECT_EQ(w.rdgTipoImpressao->checkedButton()->text(), u"Sintético"_s);
    EXPECT_FALSE(w.grpTipoImpressao->isEnabled());
    EXPECT_FALSE(w.cbbSetor->isEnabled());
    EXPECT_EQ(w.cbbSetor->currentText(), u"000-TODOS"_s);
    w.cbbSetor->setCurrentIndex(1);
    w.rdgOrdenado->button(int(OrdemSeparacao::Alfabetica))->click();
    EXPECT_TRUE(w.grpTipoImpressao->isEnabled());
    EXPECT_TRUE(w.cbbSetor->isEnabled());
    EXPECT_EQ(w.rdgTipoImpressao->checkedButton()->text(), u"Sintético"_s);
    EXPECT_EQ(w.cbbSetor->currentText(), u"000-TODOS"_s);
}

TEST(FrmSeparaProdRoma, TheLoadNumberMustBeAnItineraryLoadOfTheCompany)
{
    Fixture f;
    TfrmSeparaProdRoma w(f.db, nullptr);
    w.edtNum->setText(u"40"_s);
    w.edtNumExit();
    EXPECT_EQ(w.edtItinerario->text(), u"NORTE"_s);
    EXPECT_TRUE(f.boxes.texts().isEmpty());
    // Another company's load, and one without itinerary.
    for (const QString &n : {u"70"_s, u"41"_s}) {
        SCOPED_TRACE(n.toStdString());
        f.boxes.clear();
        w.edtNum->setText(n);
        w.edtNumExit();
        EXPECT_EQ(f.boxes.texts(), QStringList{u"Número de Romaneio inválido"_s});
        EXPECT_TRUE(w.edtNum->text().isEmpty());
        EXPECT_TRUE(w.edtItinerario->text().isEmpty());
    }
    // Only digits reach the field.
    int pos = 0;
    QString letras = u"4A"_s;
    EXPECT_NE(w.edtNum->validator()->validate(letras, pos), QValidator::Acceptable);
}

TEST(FrmSeparaProdRoma, TheLoadSearchWritesTheChosenLoadAndChecksIt)
{
    Fixture f;
    TfrmSeparaProdRoma w(f.db, nullptr);
    QString modo;
    receivables::TfrmPesqViagem::setExecutor([&modo](receivables::TfrmPesqViagem &busca) {
        modo = receivables::TfrmPesqComposicao::ModoChamada();
        auto &composicao = static_cast<receivables::TfrmPesqComposicao &>(busca);
        composicao.edtCodigo->setText(u"40"_s);
        composicao.Pesquisa();
        composicao.Escolhe();
    });
    w.btnPesquisarClick();
    EXPECT_EQ(modo, u"SeparaMerca"_s);
    EXPECT_EQ(w.edtNum->text(), u"40"_s);
    EXPECT_EQ(w.edtItinerario->text(), u"NORTE"_s);
    receivables::TfrmPesqComposicao::ModoChamada().clear();
}

TEST(FrmSeparaProdRoma, ThePrintsInputsAreCheckedFirstAndNothingIsPrinted)
{
    Fixture f;
    TfrmSeparaProdRoma w(f.db, nullptr);
    w.show();
    w.actTela->trigger();
    w.rdbVeiculo->click();
    w.btnImprimir->click();
    w.cbbVeiculo->setCurrentIndex(1);
    w.edtDataIni->setDate(QDate(2026, 3, 5));
    w.edtDataFim->setDate(QDate(2026, 3, 4));
    w.btnImprimir->click();
    w.edtDataFim->setDate(QDate(2026, 3, 5));
    w.rdgOrdenado->button(int(OrdemSeparacao::CaixaPalete))->click();
    w.btnImprimir->click();
    // By load, a load with no goods in the sector.
    w.rdbRomaneio->click();
    w.rdgOrdenado->button(int(OrdemSeparacao::SetorEstoque))->click();
    w.edtNum->setText(u"42"_s);
    w.cbbSetor->setCurrentIndex(1);
    w.btnImprimir->click();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Informe o Número do Romaneio"_s, u"Informe o veículo"_s,
                           u"Data final menor que inicial"_s,
                           u"A ordenação Caixa/Palete lista um romaneio: pesquise por Romaneio ou"
                           " escolha outra ordenação."_s,
                           u"Não há produtos deste romaneio cadastrados neste setor"_s}));
    EXPECT_TRUE(f.previews.isEmpty());
    EXPECT_TRUE(f.impresso().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(FrmSeparaProdRoma, BothOnScreenShowsTheOrdersThenOrdersAndProducts)
{
    Fixture f;
    TfrmSeparaProdRoma w(f.db, nullptr);
    w.show();
    w.edtNum->setText(u"40"_s);
    w.edtNumExit();
    w.rdgTipoImpressao->button(2)->click();
    w.actTela->trigger();
    ASSERT_EQ(f.previews.size(), 2);
    const QStringList primeira = tarvo::testing::dumpTexts(f.previews[0]);
    const QStringList segunda = tarvo::testing::dumpTexts(f.previews[1]);
    for (const QString &t :
         {u"Separação de Mercadorias por Romaneio"_s, u"Ordenação     : Setor de Estoque"_s,
          u"Tipo de Impressão: Analítico"_s, u"Setor Estoque : 000-TODOS"_s})
        EXPECT_TRUE(primeira.contains(t)) << t.toStdString();
    EXPECT_TRUE(segunda.contains(u"Tipo de Impressão: Sintético"_s));
    EXPECT_TRUE(f.previews[0].contains(u"TIPO  DOCTO"_s));
    EXPECT_FALSE(f.previews[0].contains(u"SETOR DE ESTOQUE : SECOS"_s));
    EXPECT_TRUE(f.previews[1].contains(u"TIPO  DOCTO"_s));
    EXPECT_TRUE(f.previews[1].contains(u"SETOR DE ESTOQUE : SECOS"_s));
    EXPECT_EQ(w.rdgTipoImpressao->checkedButton()->text(), u"Ambos"_s);
    EXPECT_TRUE(f.impresso().isEmpty());
    // The screen lasts one print: "Imprimir" goes to the printer again, one job per listing.
    w.rdgTipoImpressao->button(1)->click();
    w.btnImprimir->click();
    EXPECT_EQ(f.previews.size(), 2);
    const FiltroSeparacao filtro = w.filtro();
    EXPECT_EQ(f.impresso(),
              TextoSeparacao(ConsultaSeparacao(f.db, 1, ListagemSeparacao::Produtos, filtro),
                             ListagemSeparacao::Produtos, filtro, FormatoSeparacao::le(f.db),
                             SaidaSeparacao::Impressora));
    EXPECT_TRUE(f.boxes.texts().isEmpty());
}

TEST(FrmSeparaProdRoma, APrinterPathThatCannotBeWrittenEndsTheListingWithItsError)
{
    Fixture f;
    f.impressora(f.casa.filePath(u"sem/pasta/LPT1.txt"_s));
    TfrmSeparaProdRoma w(f.db, nullptr);
    w.show();
    w.edtNum->setText(u"40"_s);
    w.edtNumExit();
    w.btnImprimir->click();
    ASSERT_EQ(f.boxes.texts().size(), 1);
    EXPECT_TRUE(f.boxes.texts().first().contains(u"sem/pasta/LPT1.txt"_s))
        << f.boxes.texts().first().toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(f.previews.isEmpty());
}
