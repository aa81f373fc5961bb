#include "salesforce/ui/frm_monitor_captura.h"

#include "framework/testing/layout_check.h"
#include "salesforce_ui_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

struct MonitorCaptura : ::testing::Test, SalesforceUiFixture {
    MonitorCaptura()
    {
        db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                  " (1, 2, 'FILIAL SUL'), (2, 1, 'OUTRA EMPRESA')"_s);
        // P1 and P3 are seen by supervisor 10; P2 belongs to supervisor 20; P4 has no seller,
        // P5 is inactive and P6 belongs to another company.
        for (const auto &[emp, pda, ativo, sup] :
             {std::tuple{1, "P1", "S", 10}, std::tuple{1, "P2", "S", 20},
              std::tuple{1, "P3", "S", 10}, std::tuple{1, "P4", "S", 0},
              std::tuple{1, "P5", "N", 10}, std::tuple{2, "P6", "S", 10}}) {
            db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, ATIVO, TIPO_SO)"
                      " VALUES (?, ?, 'WIN', ?, 'W')"_s,
                      {emp, QString::fromLatin1(pda), QString::fromLatin1(ativo)});
            if (sup)
                db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ID_PDA, COD_SUP_VDA)"
                          " VALUES (?, ?, 'VENDEDOR', ?, ?)"_s,
                          {emp, 100 + QString::fromLatin1(pda).mid(1).toInt(),
                           QString::fromLatin1(pda), sup});
        }
    }
    QStringList itens(const QComboBox *c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
};

TEST_F(MonitorCaptura, TodosListsTheActiveHandheldsWithASellerTheUserMaySee)
{
    struct Caso {
        const char *habVisSuper;
        QStringList pdas;
    };
    for (const Caso &c : {Caso{"N", {u"Todos"_s, u"P1 - WIN"_s, u"P2 - WIN"_s, u"P3 - WIN"_s}},
                          Caso{"S", {u"Todos"_s, u"P1 - WIN"_s, u"P3 - WIN"_s}}}) {
        db().exec(u"UPDATE TUSUARIOS SET HABVISSUPER = ?"_s, {QString::fromLatin1(c.habVisSuper)});
        db().exec(u"DELETE FROM TUSUARIOS_VISSUPER"_s);
        db().exec(u"INSERT INTO TUSUARIOS_VISSUPER (COD_EMP, COD_USER, COD_SUPVDA) VALUES (1, 7, 10)"_s);
        TfrmMonitorCaptura w;
        w.show();
        EXPECT_EQ(itens(w.cbbPda), c.pdas) << c.habVisSuper;
        w.btnPesqClick();
        EXPECT_EQ(w.trvArquivoCaptura->topLevelItemCount(), c.pdas.size() - 1);
        EXPECT_EQ(w.trvArquivoCaptura->topLevelItem(0)->text(0), u"PDA: P1 WIN"_s);
        EXPECT_EQ(w.trvArquivoCaptura->topLevelItem(0)->child(0)->text(0), u"Pedido"_s);
    }
}

TEST_F(MonitorCaptura, OpensWithTheCurrentCompanysBranchesAndFitsTheClerkScreens)
{
    TfrmMonitorCaptura w;
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Monitor de Captura ::"_s);
    EXPECT_EQ(w.stbPainel1->text(), u"UF_frmMonitorCaptura"_s);
    EXPECT_EQ(w.dblckFilial->count(), 2);
    EXPECT_EQ(w.dblckFilial->currentData().toInt(), 1);
    EXPECT_TRUE(w.trvArquivoCaptura->isHidden());
    // No FTP transport: nothing downloaded, never connected.
    EXPECT_EQ(w.BaixaArquivoPDA(u"PEDIDOS1.pdb"_s), 0);
    EXPECT_FALSE(w.ConectaFTPPda());
    w.RichEdit1->setText(u"Hora Inicio Captura: 09:00:00"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_monitor_captura"_s);
}

TEST_F(MonitorCaptura, NoBranchStopsAtInformeAFilialBeforeAsking)
{
    TfrmMonitorCaptura w;
    w.show();
    w.dblckFilial->setCurrentIndex(-1);
    w.actCapturarArqsExecute();
    ASSERT_EQ(caixas.shown().size(), 1);
    EXPECT_EQ(caixas.shown()[0].text, u"Informe a Filial"_s);
    EXPECT_EQ(w.execucoes, 0);
}

TEST_F(MonitorCaptura, AutomaticIntervalAndADueTimePastMidnightFiresOnce)
{
    struct Caso {
        QVariant intervalMsg;
        int ms;
    };
    for (const Caso &c : {Caso{30000, 60000}, Caso{300000, 300000}, Caso{QVariant(), 60000},
                          Caso{90000, 90000}})
        EXPECT_EQ(TfrmMonitorCaptura::IntervaloDeCaptura(c.intervalMsg), c.ms);

    db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, INTERVALMSG) VALUES (1, 30000)"_s);
    TfrmMonitorCaptura w;
    w.show();
    QDateTime relogio(QDate(2024, 3, 7), QTime(23, 59, 30));
    w.agora = [&relogio] { return relogio; };
    w.cbbTipo->setCurrentIndex(1);
    w.chkCapturaAuto->setChecked(true);
    w.chkCapturaAutoClick();
    EXPECT_EQ(w.cbbTipo->currentText(), u"Todos"_s);
    EXPECT_FALSE(w.actCapturarArqs->isEnabled());
    EXPECT_TRUE(w.Timer3->isActive());
    EXPECT_EQ(w.IntervaloCapturaAuto, 60000);
    EXPECT_EQ(w.ProximaCaptura, QDateTime(QDate(2024, 3, 8), QTime(0, 0, 30)));
    // Before the due moment (its time of day already past on the old day) nothing runs.
    relogio = QDateTime(QDate(2024, 3, 7), QTime(23, 59, 59));
    w.Timer3Timer();
    EXPECT_EQ(w.execucoes, 0);
    EXPECT_EQ(w.lblTempoCaptura->text(), u"Próxima Captura em: 00:00:31"_s);
    relogio = QDateTime(QDate(2024, 3, 8), QTime(0, 0, 31));
    w.Timer3Timer();
    w.Timer3Timer();
    EXPECT_EQ(w.execucoes, 1);
    EXPECT_FALSE(w.CapturaAutoEmExecucao);
    EXPECT_TRUE(w.chkCapturaAuto->isEnabled());
    EXPECT_EQ(w.ProximaCaptura, QDateTime(QDate(2024, 3, 8), QTime(0, 1, 31)));
    // Clearing the box stops the countdown.
    w.chkCapturaAuto->setChecked(false);
    w.chkCapturaAutoClick();
    EXPECT_FALSE(w.Timer3->isActive());
    EXPECT_TRUE(w.lblTempoCaptura->isHidden());
    EXPECT_TRUE(w.actCapturarArqs->isEnabled());
}

} // namespace
} // namespace tarvo::salesforce::testing
