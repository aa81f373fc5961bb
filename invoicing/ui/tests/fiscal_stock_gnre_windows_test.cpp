#include "invoicing/ui/frm_ecf_reducao_z.h"
#include "invoicing/ui/frm_fechto_custo_medio.h"
#include "invoicing/ui/frm_gnre_st.h"
#include "invoicing/ui/rpt_rel_invent_nf.h"

#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/ui/file_picker.h"
#include "invoicing/tdm_nf.h"
#include "invoicing/tests/support/fiscal_fixture.h"
#include "stock/stock_balance_routines.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::testing::ScriptedMessages;

namespace {

class FiscalWindowsTest : public ::testing::Test {
protected:
    FiscalWindowsTest()
    {
        // User 1 holds the reduction Z's rights item (1/10).
        f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Nota Fiscal', 1, 10, 'S', 'S',"
                    " 'S')"_s);
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
    }
    FiscalDatabase f;
    ScriptedMessages boxes;
    QTemporaryDir dir;
};

TEST_F(FiscalWindowsTest, GnreWindowAsksForItsFiltersAndWritesTheLot)
{
    f.db().exec(u"UPDATE TDIVISAO SET CNPJ = '12345678000195', IE = '110042490114' WHERE"
                " COD_EMP = 1 AND COD_DIV = 1"_s);
    f.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, COD_CLI, DT_SAIDA, CPG,"
                " VR_ICMS_SUB, GNRE_ST) VALUES (1, 1, 1, 1234, 7, ?, 30, 1234.5, '0')"_s,
                {QDateTime(QDate(2024, 4, 10), QTime(10, 0))});
    TfrmGNRE_ST w(f.db(), 1);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: GNRE ST ::"_s);
    w.btnPesquisar->click();
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe a Filial para pesquisa!"_s});
    w.dblckFilial->setCurrentIndex(w.dblckFilial->findText(u"001"_s, Qt::MatchStartsWith));
    boxes.clear();
    w.btnPesquisar->click();
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe a UF para a pesquisa!"_s});
    w.dblckUF->setCurrentIndex(w.dblckUF->findText(u"MG"_s));
    w.mskEmissao->setDate(QDate(2024, 4, 10));
    boxes.clear();
    w.btnPesquisar->click();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(w.dbgrdGnre->rowCount(), 1);
    EXPECT_EQ(w.dbgrdGnre->item(0, 1)->text(), u"1.234,50"_s);
    EXPECT_EQ(w.dbgrdGnre->item(0, 4)->text(), u"NÃO IMPRESSA"_s);
    EXPECT_EQ(w.edtTotal->text(), u"1"_s);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_gnre_st"_s);

    ui::ScriptedFilePicker picker;
    picker.choose(dir.filePath(u"lote1.txt"_s));
    w.btnGerar->click();
    EXPECT_EQ(boxes.texts().value(0),
              u"Processo de geração de lote XML para GNRE Online concluído!"_s);
    EXPECT_TRUE(QFile::exists(dir.filePath(u"lote1.txt"_s)));
    EXPECT_EQ(w.dbgrdGnre->item(0, 4)->text(), u"IMPRESSA"_s);

    boxes.clear();
    w.actFuncionalidade->trigger();
    EXPECT_TRUE(boxes.texts().value(0).startsWith(u"Geração do Arquivo - GNRE\r"_s));
}

// On a database never analysed the list reads each guide's invoice by its key through the
// invoice's own index, not through one of the branch's (framework/testing/statement_plans.h).
TEST_F(FiscalWindowsTest, GnreListReadsEachInvoiceByItsKeyNeverAnalysed)
{
    for (int lanc : {1, 2})
        f.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, COD_CLI, DT_SAIDA, CPG,"
                    " VR_ICMS_SUB, GNRE_ST) VALUES (1, 1, ?, ?, 7, ?, 30, 1234.5, '0')"_s,
                    {lanc, 1233 + lanc, QDateTime(QDate(2024, 4, 10), QTime(10, 0))});
    TfrmGNRE_ST w(f.db(), 1);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.dblckFilial->setCurrentIndex(w.dblckFilial->findText(u"001"_s, Qt::MatchStartsWith));
    w.dblckUF->setCurrentIndex(w.dblckUF->findText(u"MG"_s));
    w.mskEmissao->setDate(QDate(2024, 4, 10));
    db::StatementRecorder gravador;
    f.db().setStatementRecorder(&gravador);
    w.btnPesquisar->click();
    f.db().setStatementRecorder(nullptr);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(w.dbgrdGnre->rowCount(), 2);
    std::vector<db::RecordedStatement> daLista;
    for (const db::RecordedStatement &s : gravador.statements())
        if (s.sql.startsWith(u"SELECT GNRE_ST, DATA_GERACAO_GNRE_ST FROM NF_LANC"_s))
            daLista.push_back(s);
    ASSERT_EQ(daLista.size(), 1u);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(f.db(), daLista, {u"NF_LANC"_s}));
}

TEST_F(FiscalWindowsTest, ClosingWindowChecksItsInputsAndClosesTheMonth)
{
    f.db().exec(u"UPDATE CE_PRODUTOS SET COD_CTCONT_INVENTARIO = '1.1.4' WHERE COD_EMP = 1"_s);
    TfrmFechtoCustoMedio w(f.db(), 1);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Fechamento Custo Médio ::"_s);
    EXPECT_EQ(w.dblckFilial->currentData().toInt(), 1);
    EXPECT_EQ(w.dblckFilial->currentText().left(4), u"001-"_s);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_fechto_custo_medio"_s);

    w.actExecutar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Mês deve ser informado!"_s});
    w.edtMes->setText(u"1"_s);
    QTest::keyClicks(w.edtAno, u"20a4"_s);
    EXPECT_EQ(w.edtAno->text(), u"204"_s); // letters cannot be typed
    boxes.clear();
    w.actExecutar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Ano deve possuir 4 dígitos!"_s});
    w.edtAno->setText(u"2024"_s);
    boxes.clear();
    w.actExecutar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Fechamento processado com sucesso!"_s});
    EXPECT_TRUE(w.concluido());
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM NF_FECHTO_ESTOQUE WHERE COD_EMP = 1 AND"
                            " COD_FIL = 1 AND MES_ANO = '01/2024'"_s)
                  .toInt(),
              2);
    boxes.clear();
    w.btnSemContaClick();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Não há produtos sem Conta Contábil de Inventário vinculada!"_s});
}

TEST_F(FiscalWindowsTest, InventoryWindowSurveyTabComputesAndWritesTheFile)
{
    f.db().exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 1,"
                " 'MERCEARIA')"_s);
    f.db().exec(u"UPDATE TDIVISAO SET CNPJ = '12345678000195', IE = '110.042.490.114' WHERE"
                " COD_EMP = 1 AND COD_DIV = 1"_s);
    TfrmRptRelInventNF w(f.db(), 1);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Inventário ::"_s);
    ASSERT_EQ(w.chkClasses->count(), 1);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&w, u"rpt_rel_invent_nf"_s);

    w.PageControl1->setCurrentIndex(1);
    w.actImprimirExecute();
    EXPECT_TRUE(boxes.texts().contains(u"Função indisponível para a Substituição Tributária-MVA !"_s));

    // Nothing computed before the survey list is open.
    w.PageControl1->setCurrentIndex(2);
    w.btnCalcular->click();
    EXPECT_TRUE(w.edtTotDev->text().isEmpty());
    w.btnPesquisar->click();
    EXPECT_EQ(w.edtIe->text(), u"110.042.490.114"_s);
    w.edtSldCredor->setText(u"abc"_s);
    boxes.clear();
    w.btnCalcular->click();
    EXPECT_EQ(boxes.texts().value(0), u"Sdo.Credor Aproveitado inválido: \"abc\" não é um número."_s);
    w.edtSldCredor->setText(QString());
    w.btnCalcular->click();
    EXPECT_EQ(w.edtTotDev->text(), w.edtARecolher->text());

    ui::ScriptedFilePicker picker;
    picker.choose(dir.filePath(u"levantamento.txt"_s));
    boxes.clear();
    w.btnGerarArq->click();
    EXPECT_EQ(boxes.texts(), QStringList{u"Fim da geração do arquivo !"_s});
    QFile file(dir.filePath(u"levantamento.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF" "1|12345678000195|110042490114|"));
    EXPECT_EQ(bytes.count("\r\n"), w.grdIva->rowCount() + 2);
}

TEST_F(FiscalWindowsTest, ReductionZWindowRefusesADayWithoutCapturedSales)
{
    TfrmEcfReducaoZ w(f.db(), 1);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: ECF/Redução Z ::"_s);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_ecf_reducao_z"_s);
    w.actNovo->trigger();
    boxes.clear();
    w.actSalvar->trigger();
    EXPECT_EQ(boxes.texts().value(0), u"Filial deve ser preenchido(a) !"_s);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM NF_TOTECF"_s).toInt(), 0);

    // A consistent reduction of a register without a captured order is refused; once the
    // order is there it is saved after the accumulated total's question.
    const QDate dia(2024, 3, 5);
    db::Dataset &d = w.adodtsNf_TotEcf;
    for (int i = 0; i < d.FieldCount(); ++i)
        if (d.Fields(i).FieldName().toUpper() != u"COD_EMP" && d.Fields(i).FieldName().toUpper() != u"DATA")
            d.Fields(i).SetValue(0);
    d.FieldByName(u"COD_FIL"_s).SetValue(1);
    d.FieldByName(u"COD_CXA"_s).SetValue(7);
    d.FieldByName(u"VLR_VENDA_BRT"_s).SetValue(100.0);
    d.FieldByName(u"VLR_TOTAL"_s).SetValue(90.0);
    d.FieldByName(u"ALIQ_18_BC_ICMS"_s).SetValue(100.0);
    d.FieldByName(u"ALIQ_18_IMPOSTO"_s).SetValue(18.0);
    w.dbeData->setDate(dia);
    boxes.clear();
    w.actSalvar->trigger();
    EXPECT_EQ(boxes.texts().value(0), u"Não há movimento de ECF capturado para esta filial, dia e "
                                      "caixa, impossível continuar!"_s);
    f.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, DATA, NUMVENPDV, SITUACAO)"
                " VALUES (1, 1, 1, ?, '12-7', 'F')"_s,
                {QDateTime(dia, QTime(18, 0))});
    boxes.clear();
    boxes.answerNo();
    w.actSalvar->trigger();
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM NF_TOTECF"_s).toInt(), 0);
    boxes.clear();
    boxes.answerYes();
    w.actSalvar->trigger();
    EXPECT_TRUE(boxes.texts().value(0).startsWith(u"O Valor Total lançado está diferente"_s));
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM NF_TOTECF WHERE COD_EMP = 1 AND COD_FIL = 1"
                            " AND COD_CXA = 7 AND DATA = ?"_s,
                            {dia})
                  .toInt(),
              1);
}

// The list is titled from the start and holds no row until a search, though the company has a
// reduction on file; the search then lists it.
TEST_F(FiscalWindowsTest, ReductionZListIsTitledBeforeTheFirstSearch)
{
    f.db().exec(u"INSERT INTO NF_TOTECF (COD_EMP, COD_FIL, COD_CXA, DATA, VLR_TOTAL)"
                " VALUES (1, 1, 7, ?, 90)"_s,
                {QDate(2024, 3, 5)});
    TfrmEcfReducaoZ w(f.db(), 1);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    QCoreApplication::processEvents();
    const QAbstractItemModel *m = w.dbGridMain->model();
    ASSERT_GE(m->columnCount(), 11);
    QStringList titulos;
    for (int c = 0; c < 4; ++c)
        titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{u"Filial"_s, u"Caixa"_s, u"Data"_s, u"Contador Redução"_s}));
    EXPECT_EQ(m->rowCount(), 0);
    w.PesquisaReducoes();
    EXPECT_EQ(m->rowCount(), 1);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
}

} // namespace
