// The alert centre: the user's fired alerts with their age, the current one's result rows,
// the viewed mark, the bin and the export.

#include "salesforce/ui/frm_msg_alertas.h"

#include "framework/app/menu_catalogue.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/grid_exporter.h"
#include "salesforce/pacote_xml_grid.h"
#include "salesforce/tests/executor_servicos_fake.h"
#include "salesforce_ui_fixture.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;

namespace {

// The ages in the list are counted from this moment, so expected texts such as "Há 23 hora(s)" do
// not depend on the day the tests run.
const QDateTime kAgora(QDate(2026, 3, 10), QTime(8, 10));

// User 7 with three alerts fired 84, 36 and 23 hours ago (the newest first in the list), the
// oldest with two result rows; one alert of another user.
struct Centro : salesforce::testing::SalesforceUiFixture {
    salesforce::testing::ExecutorServicosFake executor{t.db()};
    int notificacoes = 0;

    Centro()
    {
        db().setFixedClock(kAgora);
        db().exec(u"INSERT INTO TVERSAO (PRODUTO, VERSAO) VALUES (8, '31.10.14.0')"_s);
        PacoteXmlGrid pacote;
        // Each row holds its values in the order of the fields. The second row has a null value,
        // so the detail is also tried with an empty cell.
        pacote.campos = {{u"Cliente"_s, u"string"_s, 40}, {u"Valor"_s, u"r8"_s, 0}};
        pacote.linhas = {{u"MERCADO CENTRAL"_s, u"1520.5"_s}, {u"PADARIA SOL"_s, QVariant()}};
        // Posted oldest first, the reverse of the order the list must show. Only this message
        // carries a package of rows; the other two pass an empty string and have no detail.
        executor.PostaMensagem(1, 7, 1, u"Clientes sem cidade"_s, u"2"_s,
                               EscrevePacoteXmlGrid(pacote), kAgora.addSecs(-84 * 3600));
        executor.PostaMensagem(1, 7, 1, u"Pedidos parados"_s, u"1"_s, QString(),
                               kAgora.addSecs(-36 * 3600));
        executor.PostaMensagem(1, 7, 1, u"Estoque baixo"_s, u"0"_s, QString(),
                               kAgora.addSecs(-23 * 3600));
        // Fired at the current moment, it would head the list if the window did not keep to its
        // own user.
        executor.PostaMensagem(1, 8, 1, u"De outro"_s, u"0"_s, QString(), kAgora);
        TfrmMsgAlertas::AtualizaAvisoAlertas = [this] { ++notificacoes; };
    }
    // The hook is static and captures this fixture. Left in place, it would call into a destroyed
    // object from the next window.
    ~Centro() { TfrmMsgAlertas::AtualizaAvisoAlertas = nullptr; }

    QStringList coluna(QTableView *g, int c)
    {
        QStringList textos;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            textos.append(g->model()->index(r, c).data().toString());
        return textos;
    }
};

TEST(TfrmMsgAlertas, OpeningListsTheAlertsWithTheirAgeAndMarksTheFirstViewed)
{
    Centro c;
    EXPECT_EQ(ContaAlertasNaoLidos(c.db(), 7), 3);
    TfrmMsgAlertas w;
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Sistema de Alertas ::"_s);
    EXPECT_EQ(c.coluna(w.grdAlertas, 2),
              (QStringList{u"Estoque baixo"_s, u"Pedidos parados"_s, u"Clientes sem cidade"_s}));
    // Below a day the age is given in hours. 36 hours are one and a half days and show as 2, 84
    // hours are three and a half and show as 4.
    EXPECT_EQ(c.coluna(w.grdAlertas, 3),
              (QStringList{u"Há 23 hora(s)"_s, u"Há 2 dia(s)"_s, u"Há 4 dia(s)"_s}));
    // Opening makes the first row current, and that alone marks it viewed: the unread count drops
    // from 3 to 2 and the hook is called once.
    EXPECT_EQ(ContaAlertasNaoLidos(c.db(), 7), 2);
    EXPECT_EQ(c.notificacoes, 1);
    // Bold stands for unread, so the opened row has lost it and the next one still has it.
    EXPECT_FALSE(w.grdAlertas->model()->index(0, 2).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(w.grdAlertas->model()->index(1, 2).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(w.lblSemMensagens->isHidden());
    // The oldest alert's result rows in the detail.
    w.AlertaAtual(2);
    EXPECT_EQ(c.coluna(w.grdDetalhe, 0), (QStringList{u"MERCADO CENTRAL"_s, u"PADARIA SOL"_s}));
    EXPECT_EQ(w.grdDetalhe->model()->headerData(1, Qt::Horizontal).toString(), u"Valor"_s);
    EXPECT_EQ(ContaAlertasNaoLidos(c.db(), 7), 1);
    // A message without rows empties the detail.
    w.AlertaAtual(1);
    EXPECT_EQ(w.grdDetalhe->model()->rowCount(), 0);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_msg_alertas"_s);
    EXPECT_TRUE(c.caixas.empty()) << c.caixas.texts().join(u" | "_s).toStdString();
}

TEST(TfrmMsgAlertas, TheBinTakesAndGivesBackAlertsAndEmptyingDeletesTheListedOnes)
{
    Centro c;
    TfrmMsgAlertas w;
    w.show();
    // No row is chosen between the clicks, so after each move another alert has to become the
    // current one for the next click to work on.
    for (int i = 0; i < 3; ++i)
        w.btnEnviarLixeiraClick();
    EXPECT_TRUE(w.mensagens().isEmpty());
    EXPECT_FALSE(w.lblSemMensagens->isHidden());
    EXPECT_EQ(w.grdDetalhe->model()->rowCount(), 0);
    w.pgcAlertas->setCurrentIndex(1);
    // mensagens() follows the open tab: it was empty on the first and gives the three binned
    // alerts here.
    ASSERT_EQ(w.mensagens().size(), 3);
    EXPECT_TRUE(w.lblLixeiraVazia->isHidden());
    w.btnRestaurarClick();
    EXPECT_EQ(w.mensagens().size(), 2);
    // Declined, nothing goes; accepted, the two listed messages go, the other user's stays.
    c.caixas.answerNo();
    w.btnEsvaziarLixeiraClick();
    EXPECT_EQ(w.mensagens().size(), 2);
    c.caixas.answerYes();
    w.btnEsvaziarLixeiraClick();
    EXPECT_TRUE(w.mensagens().isEmpty());
    EXPECT_FALSE(w.lblLixeiraVazia->isHidden());
    // Four messages were posted. Emptying deletes the two still in the bin and leaves the restored
    // one and the one of user 8.
    EXPECT_EQ(c.db().scalar(u"SELECT COUNT(*) FROM TSQL_MENSAGENS_USUARIOS"_s).toInt(), 2);
    // Emptying an empty bin deletes nothing and shows no error.
    c.caixas.clear();
    c.caixas.answerYes();
    w.btnEsvaziarLixeiraClick();
    // The question is still asked for an empty bin and is the only message.
    EXPECT_EQ(c.caixas.count(), 1);
    EXPECT_EQ(c.db().scalar(u"SELECT COUNT(*) FROM TSQL_MENSAGENS_USUARIOS"_s).toInt(), 2);
}

TEST(TfrmMsgAlertas, ExportWritesTheDetailToTheHomeFolderAndOpensIt)
{
    Centro c;
    QString aberto;
    // The replacement only notes the path, so no outside program starts. It refers to the local
    // variable above and is therefore taken out again right after the export.
    ui::setExportedFileOpener([&](const QString &path) { aberto = path; });
    TfrmMsgAlertas w;
    w.show();
    // The export takes the current alert's detail, and only the oldest alert has rows to write.
    w.AlertaAtual(2);
    w.btnExportarClick();
    ui::setExportedFileOpener({});
    EXPECT_EQ(aberto, TfrmMsgAlertas::ArquivoExportacao());
    EXPECT_TRUE(aberto.endsWith(u"/alertas.slk"_s));
    QFile arquivo(aberto);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arquivo.readAll().contains("MERCADO CENTRAL"));
}

TEST(TfrmMsgAlertas, WithAnOutdatedVersionItOpensEmptyAfterItsMessage)
{
    Centro c;
    c.db().exec(u"UPDATE TVERSAO SET VERSAO = '31.10.13.0'"_s);
    TfrmMsgAlertas w;
    w.show();
    EXPECT_EQ(c.caixas.texts(), QStringList{u"Versão do Serviço desatualizada"_s});
    EXPECT_TRUE(w.mensagens().isEmpty());
    w.pgcAlertas->setCurrentIndex(1);
    EXPECT_TRUE(w.mensagens().isEmpty());
    // Nothing was listed, so nothing became current and all three alerts stay unread.
    EXPECT_EQ(ContaAlertasNaoLidos(c.db(), 7), 3);
}

// Only holders of the alert configuration get the link to the wizard.
TEST(TfrmMsgAlertas, TheConfigureLinkIsOnlyForTheAlertConfigurationsHolders)
{
    for (const bool direito : {false, true}) {
        SCOPED_TRACE(direito);
        // A new fixture for each pass, so the audit count below starts from zero both times.
        Centro c;
        // Without alerts the empty-list label shows on opening, and that label carries the link.
        c.db().exec(u"DELETE FROM TSQL_MENSAGENS_USUARIOS"_s);
        if (direito)
            c.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                        " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, ?, 13, 10, 'S', 'S', 'S')"_s,
                        {app::sistemaPrincipal()});
        TfrmMsgAlertas w;
        w.show();
        EXPECT_FALSE(w.lblSemMensagens->isHidden());
        EXPECT_EQ(w.lblSemMensagens->text().contains(u"<a "_s), direito);
        // The handler is called even when the label has no link. Without the right it must leave
        // no audit row, so the check cannot rest on the label's text alone.
        w.lblSemMensagensClick();
        EXPECT_EQ(c.db().scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS"_s).toInt(),
                  direito ? 1 : 0);
    }
}

} // namespace
