#include "receivables/ui/frm_integra_serasa.h"
#include "receivables/ui/frm_param_integracao_serasa.h"

#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/records/record_reader.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/timed_step.h"
#include "framework/ui/window_opener.h"
#include "receivables/receivables_menu.h"
#include "receivables/tests/serasa_fixture.h"
#include "receivables/ui/receivables_windows.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// The reciprocity company with user 1 "Ana Souza" (ANA) logged in, holding the parameter
// register's rights; pauses zeroed.
struct SerasaJanelaFixture : receivables::testing::SerasaFixture {
    ScriptedMessages boxes;
    bool pausas = ui::ZeraPausasPassos(true);
    QPointer<QWidget> janela;

    SerasaJanelaFixture()
    {
        app::registerAuditRoutines();
        for (const auto &[menu, item, descricao] :
             {std::tuple{kMenuSerasa, kItemReciprocidadeSerasa, u"Serasa - Relato Reciprocidade"_s},
              std::tuple{kMenuSerasa, kItemParamSerasa, u"Parâmetros Integração Serasa"_s}})
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Contas a Receber', ?, ?, ?, 'S', 'S', 1)"_s,
                    {menu, item, descricao});
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 1, 'Contas a Receber', ?, ?, 'S', 'S', 'S')"_s,
                {kMenuSerasa, kItemParamSerasa});
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        usuario(1);
    }
    ~SerasaJanelaFixture()
    {
        delete janela.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::ZeraPausasPassos(pausas);
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    void usuario(int codigo)
    {
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = codigo;
        user.name = u"Ana Souza"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    template <typename Janela> Janela *abre()
    {
        auto *w = new Janela(db, nullptr);
        janela = w;
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    QStringList arquivos() const
    {
        return QDir(pasta.path() + u"/remessa"_s).entryList(QDir::Files);
    }
};

void set(db::Dataset &rows, const QString &field, const QVariant &value)
{
    rows.FieldByName(field).SetValue(value);
}

} // namespace

TEST(FrmSerasa, BothWindowsOpenFromTheReceivablesMenuAndFit)
{
    SerasaJanelaFixture f;
    registerReceivablesWindows();
    struct Caso {
        QString caption, titulo;
    };
    for (const Caso &c :
         {Caso{u"Parâmetros Integração Serasa"_s, u":: Parâmetros Integração Serasa ::"_s},
          Caso{u"Serasa - Relato Reciprocidade"_s, u":: Serasa - Reciprocidade de Dados ::"_s}}) {
        const app::LinhaMenuModulo *linha = app::LinhaPorCaption(TabelaMenuReceber(), c.caption);
        ASSERT_NE(linha, nullptr) << c.caption.toStdString();
        QWidget *w = ui::windowOpener().open(linha->classe, ui::ModoAbertura());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), c.titulo);
        tarvo::testing::expectFitsClerkScreens(w, linha->classe);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    seedReceivablesMenu(f.db);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TMENU WHERE SISTEMA = 'Contas a Receber' AND"
                      " DESCRICAO IN ('Parâmetros Integração Serasa',"
                      " 'Serasa - Relato Reciprocidade')"_s),
              2);
}

TEST(FrmParamIntegracaoSerasa, NewRowDefaultsRequiredFieldsAndOneRowPerBranch)
{
    SerasaJanelaFixture f;
    auto *w = f.abre<TfrmParamIntegracaoSerasa>();
    db::Dataset &rows = w->registros();
    EXPECT_EQ(rows.RecordCount(), 1);
    w->actNovoExecute();
    EXPECT_EQ(rows.FieldByName(u"PERIODO_ARQ"_s).AsString(), u"D"_s);
    EXPECT_EQ(rows.FieldByName(u"TIPO_CLI"_s).AsString(), u"F"_s);
    EXPECT_EQ(rows.FieldByName(u"COD_EMP"_s).AsInteger(), 1);
    // Branch 1 has its row already: the insertion is cancelled.
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Já existe um parâmetro cadastrado para a filial "
                                           "001-MATRIZ. Operação cancelada"_s});
    EXPECT_NE(rows.State(), db::DatasetState::Insert);
    f.boxes.clear();
    w->actNovoExecute();
    set(rows, u"COD_DIV"_s, 2);
    w->actSalvarExecute();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.last().text.contains(u"Diretório Arquivo Remessa"_s))
        << f.boxes.last().text.toStdString();
    f.boxes.clear();
    // The folder button fills the folder while editing, and only then.
    w->escolhePasta = [](QWidget *) { return u"/dados/serasa/"_s; };
    w->btnDirRemessaClick();
    EXPECT_EQ(w->dbedtDirRemessa->text(), u"/dados/serasa/"_s);
    w->escolhePasta = [](QWidget *) { return QString(); };
    w->btnDirConciliacaoClick();
    EXPECT_TRUE(rows.FieldByName(u"DIR_ARQ_CONC"_s).IsNull());
    w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(LeParametroSerasa(f.db, 1, 2).dirArqRemessa, u"/dados/serasa/"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'SALVAR' AND"
                      " TABELA = 'CR_PARAMETROS_SERASA'"_s),
              1);
    w->escolhePasta = [](QWidget *) { return u"/outra/"_s; };
    w->btnDirRemessaClick();
    EXPECT_EQ(LeParametroSerasa(f.db, 1, 2).dirArqRemessa, u"/dados/serasa/"_s);
    f.boxes.answerYes();
    w->actExcluirExecute();
    EXPECT_FALSE(FilialSemParametro(f.db, 1, 2));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR'"_s), 1);
}

TEST(FrmParamIntegracaoSerasa, SearchesTheCompanysRowsByBranch)
{
    SerasaJanelaFixture f;
    f.db.exec(u"INSERT INTO CR_PARAMETROS_SERASA (COD_EMP, COD_DIV, DIR_ARQ_REMESSA, PERIODO_ARQ)"
              " VALUES (1, 12, '/r12/', 'S'), (1, 2, '/r2/', 'D'), (2, 1, '/outra/', 'D')"_s);
    auto *w = f.abre<TfrmParamIntegracaoSerasa>();
    db::Dataset &rows = w->registros();
    EXPECT_EQ(rows.RecordCount(), 3);
    w->ckbPorSemelhanca->setChecked(false);
    QTest::keyClicks(w->edtTxtPesquisa, u"1"_s);
    ASSERT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rows.FieldByName(u"COD_DIV"_s).AsInteger(), 1);
    w->ckbPorSemelhanca->setChecked(true);
    w->edtTxtPesquisa->clear();
    QTest::keyClicks(w->edtTxtPesquisa, u"1"_s);
    EXPECT_EQ(rows.RecordCount(), 2); // branches 1 and 12 of this company
    QStringList titulos;
    for (int c = 0; c < w->dbGridMain->model()->columnCount(); ++c)
        if (!w->dbGridMain->isColumnHidden(c))
            titulos << w->dbGridMain->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{u"Filial"_s, u"Diretório Arquivo Remessa"_s, u"Periodicidade"_s,
                                    u"Visualização Cliente"_s}));
}

// A weekly branch searches the last seven days by default, a daily one today.
TEST(FrmIntegraSERASA, ThePeriodFollowsTheBranchsPeriodicity)
{
    SerasaJanelaFixture f;
    f.db.exec(u"UPDATE CR_PARAMETROS_SERASA SET PERIODO_ARQ = 'S'"_s);
    auto *w = f.abre<TfrmIntegraSERASA>();
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->dtpInicial->date(), QDate::currentDate().addDays(-7));
    EXPECT_EQ(w->dtpFinal->date(), QDate::currentDate());
    // Back empties the period and the titles.
    ASSERT_TRUE(w->goBack());
    EXPECT_EQ(w->dtpInicial->date(), w->dtpInicial->minimumDate());
    EXPECT_TRUE(w->titulos().isEmpty());
}

TEST(FrmIntegraSERASA, NormalFlowSearchesWritesTheFileAndEnds)
{
    SerasaJanelaFixture f;
    auto *w = f.abre<TfrmIntegraSERASA>();
    EXPECT_TRUE(w->stepSubtitle(TfrmIntegraSERASA::pgInicio)
                    .endsWith(u"Ana Souza, seja bem vindo(a) ao Assistente de Reciprocidade de"
                              " Dados com o SERASA Experian!"_s));
    EXPECT_TRUE(w->rdbNormal->isChecked());
    EXPECT_EQ(w->filialEscolhida(), 1);
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), TfrmIntegraSERASA::pgPesquisa);
    // No titles yet: Next stays.
    EXPECT_FALSE(w->goNext());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"ANA, não há títulos para geração do Arquivo!"_s});
    f.boxes.clear();
    w->dtpInicial->setDate(w->dtpInicial->minimumDate());
    w->cxbtnBuscaTitulos->click();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"ANA, é obrigatório informar um período para busca dos títulos!"_s});
    f.boxes.clear();
    w->dtpInicial->setDate(QDate(2026, 12, 1));
    w->dtpFinal->setDate(QDate(2026, 12, 7));
    w->cxbtnBuscaTitulos->click();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(w->grdTitulos->rowCount(), 7);
    EXPECT_EQ(w->grdTitulos->horizontalHeaderItem(6)->text(), u"Valor"_s);
    EXPECT_EQ(w->grdTitulos->item(0, 6)->text(), u"150,10"_s);
    // The branch's own customer in red.
    EXPECT_EQ(w->grdTitulos->item(6, 1)->foreground().color(), QColor(Qt::red));
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), TfrmIntegraSERASA::pgGeracao);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w->edtPeriodoIni->text(), u"01/12/2026"_s);
    EXPECT_EQ(w->ultimaGeracao().titulos, 6);
    ASSERT_EQ(f.arquivos().size(), 1);
    EXPECT_TRUE(f.arquivos().first().startsWith(u"RemessaNormal_"_s));
    const QStringList log = w->mmLog->toPlainText().split(u'\n');
    EXPECT_EQ(log.mid(1),
              (QStringList{u"Iniciando geração do Arquivo..."_s, u"OK!"_s,
                           u"Dados gravados com sucesso!"_s, u"Escrevendo arquivo..."_s, u"OK!"_s,
                           u"Arquivo gerado e gravado com sucesso!"_s, u"Geração concluída!"_s}));
    EXPECT_EQ(ui::UltimaPausaPedida(), 2000);
    EXPECT_EQ(w->lstPassos->item(2)->data(Qt::UserRole).toString(), u"feito"_s);
    // "Imprimir": the log under the branch and the period.
    std::vector<report::Document> previas;
    report::setPreviewHook(
        [&previas](const report::Document &d, const QString &) { previas.push_back(d); });
    ASSERT_TRUE(w->btnImprimir->isEnabled());
    w->btnImprimir->click();
    report::setPreviewHook(nullptr);
    ASSERT_EQ(previas.size(), 1u);
    QStringList textos;
    for (const report::Element &e : previas.front().pages.at(0).elements)
        if (e.kind == report::ElementKind::Text)
            textos << e.text;
    for (const QString &esperado :
         {u":: ERP - Tarvo ::"_s, u"Usuário Emissão   : Ana Souza"_s, u"Página            : 1"_s,
          u"Filial : 001-MATRIZ"_s, u"Período: 01/12/2026 à 07/12/2026"_s, u"Geração concluída!"_s})
        EXPECT_TRUE(textos.join(u'\n').contains(esperado)) << esperado.toStdString();
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->lblFim->text(), u"Ana Souza, obrigado por utilizar o Assistente de Reciprocidade"
                                 " de Dados com o SERASA Experian!"_s);
    w->btnVoltarInicioClick();
    EXPECT_EQ(w->currentId(), TfrmIntegraSERASA::pgInicio);
    EXPECT_TRUE(w->titulos().isEmpty());
}

TEST(FrmIntegraSERASA, ABranchWithoutFolderStopsBeforeRecording)
{
    SerasaJanelaFixture f;
    auto *w = f.abre<TfrmIntegraSERASA>();
    ASSERT_TRUE(w->goNext());
    w->dtpInicial->setDate(QDate(2026, 12, 1));
    w->dtpFinal->setDate(QDate(2026, 12, 7));
    w->cxbtnBuscaTitulos->click();
    f.db.exec(u"DELETE FROM CR_PARAMETROS_SERASA"_s);
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Impossível gerar Arquivo! Diretório Padrão não especificado!"_s});
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
    EXPECT_TRUE(w->cancelButton()->isEnabled());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_SERASA_TITULOS_REMESSA"_s), 0);
}

TEST(FrmIntegraSERASA, AFailedWriteIsReportedAndNothingIsKept)
{
    SerasaJanelaFixture f;
    QFile bloqueio(f.pasta.path() + u"/arquivo"_s);
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    f.db.exec(u"UPDATE CR_PARAMETROS_SERASA SET DIR_ARQ_REMESSA = ?"_s,
              {f.pasta.path() + u"/arquivo/x/"_s});
    auto *w = f.abre<TfrmIntegraSERASA>();
    ASSERT_TRUE(w->goNext());
    w->dtpInicial->setDate(QDate(2026, 12, 1));
    w->dtpFinal->setDate(QDate(2026, 12, 7));
    w->cxbtnBuscaTitulos->click();
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.last().text.startsWith(
        u"Ana Souza, ATENÇÃO! Ocorreram erros durante o processo de Geração do Arquivo. Salve"
        " esta mensagem e o log de Geração e entre em contato com o suporte técnico!\n"
        "Msg.Original: ERRO ao gerar Arquivo Remessa dos títulos!"_s))
        << f.boxes.last().text.toStdString();
    EXPECT_EQ(w->lstPassos->item(0)->data(Qt::UserRole).toString(), u"feito"_s);
    EXPECT_EQ(w->lstPassos->item(1)->data(Qt::UserRole).toString(), u"falhou"_s);
    EXPECT_FALSE(w->nextButton()->isEnabled());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_SERASA_TITULOS_REMESSA"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_SERASA_CLIENTES_ENVIO"_s), 0);
}

TEST(FrmIntegraSERASA, ConciliationFlowAnswersWithTheSystemsData)
{
    SerasaJanelaFixture f;
    // The bureau's file: 4711/1 paid there on 05/12, 4712/1 (paid here) unknown to it.
    GeracaoSerasa g = f.geracao(true);
    QList<QByteArray> linhas =
        MontaRegistrosSerasa(g, u"11222333000181"_s, u"S"_s, {}, f.semana()).registros;
    linhas[1].replace(57, 8, "20261205");
    linhas[4].replace(57, 8, "        ");
    const QString arquivo = f.pasta.path() + u"/bureau.txt"_s;
    {
        QFile out(arquivo);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        for (const QByteArray &l : linhas)
            out.write(l + "\r\n");
    }
    auto *w = f.abre<TfrmIntegraSERASA>();
    w->rdbConciliacao->setChecked(true);
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), TfrmIntegraSERASA::pgConciliacao);
    EXPECT_FALSE(w->goNext());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"ANA, não há títulos para geração do Arquivo!"_s});
    f.boxes.clear();
    {
        ui::ScriptedFilePicker picker;
        picker.choose(arquivo);
        w->cxbtnUploadConc->click();
    }
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(w->grdConciliacao->rowCount(), 6);
    EXPECT_EQ(w->grdConciliacao->item(0, 0)->text(), u"S"_s);
    EXPECT_EQ(w->grdConciliacao->item(0, 11)->text(), u"05/12/2026"_s);
    EXPECT_EQ(w->grdConciliacao->item(1, 0)->text(), u"N"_s);
    EXPECT_EQ(w->grdConciliacao->item(3, 0)->text(), u"S"_s);
    EXPECT_EQ(w->dataFinalConciliacao(), u"07/12/2026"_s);
    // A file that fails its check loads nothing, and names the line.
    {
        const QString ruim = f.pasta.path() + u"/ruim.txt"_s;
        QFile out(ruim);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        for (qsizetype i = 0; i + 1 < linhas.size(); ++i)
            out.write(linhas[i] + "\r\n");
        out.close();
        EXPECT_FALSE(w->LeArquivoConciliacao(ruim));
        ASSERT_EQ(f.boxes.count(), 1);
        EXPECT_TRUE(f.boxes.last().text.startsWith(
            u"Não foi possível realizar a leitura do arquivo selecionado!\nMsg.Original: Arquivo"
            " de Conciliação incompleto! A última linha (7) não é o trailer"_s))
            << f.boxes.last().text.toStdString();
        EXPECT_EQ(w->grdConciliacao->rowCount(), 0);
        f.boxes.clear();
        ASSERT_TRUE(w->LeArquivoConciliacao(arquivo));
    }
    // Next shows the date panel on the file's final date; a new date is announced.
    EXPECT_FALSE(w->goNext());
    EXPECT_TRUE(w->pnlDataConc->isVisible());
    EXPECT_EQ(w->dtnDataFinal->selectedDate(), QDate(2026, 12, 7));
    w->dtnDataFinal->setSelectedDate(QDate(2026, 12, 8));
    w->cxbtnOKData->click();
    ASSERT_GE(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.shown().first().text,
              u"A data final original do arquivo de Conciliação é de 07/12/2026, e acaba de ser"
              " alterada para 08/12/2026!\nAo realizar essa operação, tenha certeza da alteração"
              " realizada para que não hajam problemas de Integração com o SERASA Experian."_s);
    EXPECT_EQ(f.boxes.count(), 1) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w->currentId(), TfrmIntegraSERASA::pgGeracao);
    // A daily branch: one day before the final date.
    EXPECT_EQ(w->edtPeriodoIni->text(), u"07/12/2026"_s);
    EXPECT_EQ(w->edtPeriodoFim->text(), u"08/12/2026"_s);
    ASSERT_EQ(f.arquivos().size(), 1);
    EXPECT_TRUE(f.arquivos().first().startsWith(u"Conciliacao_"_s));
    QFile resposta(f.pasta.path() + u"/remessa/"_s + f.arquivos().first());
    ASSERT_TRUE(resposta.open(QIODevice::ReadOnly));
    const QList<QByteArray> lidas = records::splitRecordLines(resposta.readAll());
    ASSERT_EQ(lidas.size(), 8); // header, the six titles, trailer
    EXPECT_EQ(lidas[0].mid(36, 16), QByteArray("CONCILIA20261208"));
    EXPECT_EQ(lidas[4].mid(57, 8), QByteArray("20261203"));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_SERASA_TITULOS_REMESSA WHERE TIPO_REM = 'C'"_s), 6);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_SERASA_CLIENTES_ENVIO"_s), 0);
}

TEST(FrmIntegraSERASA, WithoutTheRightItClosesAndCloseAsksFirst)
{
    SerasaJanelaFixture f;
    f.usuario(2);
    QPointer<TfrmIntegraSERASA> w = f.abre<TfrmIntegraSERASA>();
    QCoreApplication::processEvents();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull() || !w->isVisible());

    f.usuario(1);
    f.boxes.clear();
    auto *outra = f.abre<TfrmIntegraSERASA>();
    f.boxes.answerNo();
    EXPECT_FALSE(outra->cancel());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Ana Souza, deseja encerrar o Assistente de"
                                           " Reciprocidade de Dados com o SERASA Experian?"_s});
    EXPECT_EQ(f.boxes.last().defaultButton, MessageButton::No);
    EXPECT_TRUE(outra->isVisible());
    // "Ajuda" opens the help window of the assistant.
    QStringList ajudas;
    TfrmTemplateAjuda::setModalRunner([&](TfrmTemplateAjuda &h) { ajudas << h.helpKey(); });
    Q_EMIT outra->helpRequested();
    TfrmTemplateAjuda::setModalRunner({});
    EXPECT_EQ(ajudas.size(), 1);
}
