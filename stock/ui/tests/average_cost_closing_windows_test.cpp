#include "stock/ui/frm_fechto_est_custo_medio.h"
#include "stock/ui/rptrel_est_custo_medio.h"
#include "stock/ui/rptrel_movto_estoq_fis_ult_fechto.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "inventory/inventory_schema.h"
#include "stock/average_cost_closing.h"
#include "stock/movements_since_closing.h"
#include "stock/stock_schema.h"
#include "stock/ui/stock_windows.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Company 1, branches 1 and 2. Rice (product 1) in branch 1: 10 in at 5,00 and 4 out in
// December 2023, 4 in at 7,50 and 3 out in January 2024, 5 in on 1 February. Beans (2) never
// move. The server's clock stands on 10 March 2024.
struct Fixture {
    TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, inventory::registerInventorySchema}};
    ScriptedMessages boxes;
    std::vector<std::pair<QString, QString>> previews; // dump, title
    int seq = 0;

    Fixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        company.corporateName = u"Distribuidora Confiança Ltda."_s;
        db::TRyApplicationContext::SetCompanyData(company);
        db::Database &db = t.db();
        db.setFixedClock(at(2024, 3, 10, 12));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL SUL'), (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES"
                " (1, 1, 'ARROZ TIPO 1'), (1, 2, 'FEIJÃO CARIOCA')"_s);
        move(at(2023, 12, 10, 9), 10, 5.0, u"Entrada NF 501"_s);
        move(at(2023, 12, 20, 10), -4, 5.0, u"Venda 77"_s);
        move(at(2024, 1, 5, 8), 4, 7.5, u"Entrada NF 502"_s);
        move(at(2024, 1, 5, 15, 30), -1, 6.0, u"Venda 78"_s);
        move(at(2024, 1, 31, 23, 59), -2, 6.0, u"Venda 79"_s);
        move(at(2024, 2, 1, 7, 45), 5, 9.0, u"Entrada NF 503"_s);
        report::setPreviewHook([this](const report::Document &doc, const QString &title) {
            previews.emplace_back(report::dumpPages(doc), title);
        });
    }
    ~Fixture() { report::setPreviewHook({}); }

    void move(const QDateTime &when, double quantity, double cost, const QString &history)
    {
        t.db().exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
                    " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, UNID, QTD_MOVTO,"
                    " QTD_FISICO, QTD_FISCAL, CUSTO_PRODUTO, HISTORICO, USUARIO)"
                    " VALUES (1, 1, 1, ?, ?, ?, ?, '2', 'KG', ?, ?, ?, ?, ?, 'ANA')"_s,
                    {++seq, when, when, quantity < 0 ? u"S"_s : u"E"_s, std::abs(quantity),
                     quantity, quantity, cost, history});
    }
};

// The texts of a dump, in order; with x, only those at that x (mm from the page's edge).
QStringList texts(const QString &dump, const QString &x = QString())
{
    QStringList out;
    for (const QString &line : dump.split(u'\n')) {
        const QStringList parts = line.split(u' ');
        if (parts.size() < 5 || parts[3] != u"text"_s)
            continue;
        if (!x.isEmpty() && parts[1] != x)
            continue;
        out << parts.mid(4).join(u' ');
    }
    return out;
}

} // namespace

TEST(TfrmFechtoEstCustoMedio, ClosingJanuaryStoresWhatTheReportPrints)
{
    Fixture f;
    QPointer<TfrmFechtoEstCustoMedio> w = new TfrmFechtoEstCustoMedio(f.t.db());
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Fechamento Custo Médio ::"_s);
    EXPECT_EQ(w->stbPainel1->text(), u"UF_frmFechtoEstCustoMedio"_s);
    ASSERT_EQ(w->dblckFilial->count(), 2);
    EXPECT_EQ(w->dblckFilial->currentText(), u"001-MATRIZ"_s);
    EXPECT_EQ(w->dtpMesAno->date(), QDate(2024, 3, 10));

    w->dtpMesAno->setDate(QDate(2023, 12, 1));
    w->btnProcessar->click();
    w->dtpMesAno->setDate(QDate(2024, 1, 20));
    w->btnProcessar->click();
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Finalizado processamento do custo médio!"_s,
                                            u"Finalizado processamento do custo médio!"_s}));
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
    delete w;

    QPointer<TrptrelEstCustoMedio> r = new TrptrelEstCustoMedio(f.t.db());
    r->show();
    EXPECT_EQ(r->windowTitle(), u":: Custo Médio ::"_s);
    EXPECT_EQ(r->stbPainel1->text(), u"UR_rptrelEstCustoMedio"_s);
    EXPECT_TRUE(r->mskDtIni->isHidden());
    EXPECT_EQ(r->wwdtpMesAno->date(), QDate::currentDate());
    r->wwdtpMesAno->setDate(QDate(2024, 1, 1));
    EXPECT_EQ(r->wwdtpMesAno->text(), u"01/2024"_s);
    EXPECT_TRUE(r->actImprimirExecute());
    ASSERT_EQ(f.previews.size(), 1u);
    EXPECT_EQ(f.previews[0].second, u":: Custo Médio ::"_s);
    const QStringList printed = texts(f.previews[0].first);
    // (30,00 + 30,00) / (6 + 4) = 6,00; 7 left, worth 42,00.
    for (const QString &text :
         {u":: Custo Médio ::"_s, u"Filial    :"_s, u"001-MATRIZ"_s, u"Mês e Ano :"_s, u"01/2024"_s,
          u"Produto"_s, u"Saldo Qtd."_s, u"Saldo Valor"_s, u"Custo Médio"_s, u"ARROZ TIPO 1"_s,
          u"7,00"_s, u"42,00"_s, u"6,00"_s, u"Total............."_s, u"Página 1 de 1"_s})
        EXPECT_TRUE(printed.contains(text)) << text.toStdString() << "\n"
                                            << printed.join(u'|').toStdString();
    EXPECT_TRUE(r->stbPainel0->text().isEmpty());
    delete r;
}

TEST(TfrmFechtoEstCustoMedio, WithoutABranchNothingRuns)
{
    Fixture f;
    TfrmFechtoEstCustoMedio w(f.t.db());
    w.show();
    w.dblckFilial->setCurrentIndex(-1);
    w.btnProcessarClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Filial deve ser informada!"_s});
    EXPECT_EQ(f.t.db().scalar(u"SELECT COUNT(*) FROM CE_FECHTO_ESTOQUE"_s).toInt(), 0);

    TrptrelEstCustoMedio r(f.t.db());
    r.show();
    r.dblckFilial->setCurrentIndex(-1);
    EXPECT_FALSE(r.actImprimirExecute());
    EXPECT_EQ(f.boxes.last().text, u"Filial deve ser informada!"_s);
    EXPECT_TRUE(f.previews.empty());
}

TEST(TfrmFechtoEstCustoMedio, AFailedClosingShowsOnlyTheErrorAndClearsTheStatus)
{
    Fixture f;
    TfrmFechtoEstCustoMedio w(f.t.db());
    w.show();
    f.t.db().exec(u"DROP TABLE CE_FECHTO_ESTOQUE"_s);
    w.btnProcessarClick();
    ASSERT_EQ(f.boxes.texts().size(), 1);
    EXPECT_TRUE(
        f.boxes.last().text.startsWith(u"Erro ao processar fechamento do custo médio! Msg Org: "_s))
        << f.boxes.last().text.toStdString();
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_TRUE(w.stbPainel0->text().isEmpty());
}

TEST(TrptrelEstCustoMedio, AMonthWithoutClosingStillGoesToThePreview)
{
    Fixture f;
    TrptrelEstCustoMedio r(f.t.db());
    r.show();
    EXPECT_TRUE(r.actImprimirExecute());
    EXPECT_TRUE(f.boxes.empty());
    ASSERT_EQ(f.previews.size(), 1u);
    EXPECT_TRUE(texts(f.previews[0].first).contains(u"Total............."_s));
}

TEST(TfrmMovtoEstoqFisUltFechto, AnalyticCurrentBalanceEndsOnTheSummary)
{
    Fixture f;
    ProcessaCustoMedioEstoque(f.t.db(), 1, 1, QDate(2024, 1, 1));
    TfrmMovtoEstoqFisUltFechto w(f.t.db());
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Movimentação Est. Físico (Últ.Fechamento) ::"_s);
    EXPECT_EQ(w.cmbFilial->currentText(), u"001-MATRIZ"_s);
    EXPECT_EQ(w.stbPainel1->text(), u"UR_rptrelMovtoEstoqFisUltFechto"_s);
    EXPECT_TRUE(w.gbPeriodo->isHidden());
    EXPECT_EQ(w.dtpDe->date(), QDate::currentDate());
    w.edtCodProd->setText(u"1"_s);
    EXPECT_TRUE(w.actImprimirExecute());
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(f.previews.size(), 1u);
    const QString &dump = f.previews[0].first;
    const QStringList printed = texts(dump);
    for (const QString &text :
         {u"001-MATRIZ"_s, u"1  ARROZ TIPO 1"_s, u"Saldo Atual"_s, u"Data"_s, u"Hora"_s, u"(E/S)"_s,
          u"Histórico"_s, u"Usuário"_s, u"Qtd."_s, u"Saldo"_s, u"Saldo do fechamento 01/2024"_s,
          u"01/02/2024"_s, u"07:45"_s, u"Entrada NF 503"_s, u"ANA"_s, u"Saldo Atual Estoque:"_s})
        EXPECT_TRUE(printed.contains(text)) << text.toStdString() << "\n"
                                            << printed.join(u'|').toStdString();
    // The running balance (7, then 12) and the summary under the quantities.
    const QStringList balances = texts(dump, u"174.0"_s);
    ASSERT_FALSE(balances.isEmpty());
    EXPECT_EQ(balances.mid(1), (QStringList{u"7,000"_s, u"12,000"_s}));
    const QStringList quantities = texts(dump, u"146.0"_s);
    EXPECT_EQ(quantities.last(), balances.last());
    EXPECT_FALSE(printed.contains(u"*** NÃO APURA SALDO ***"_s));
    EXPECT_TRUE(w.stbPainel0->text().isEmpty());
}

TEST(TfrmMovtoEstoqFisUltFechto, PeriodViewsComputeNoBalance)
{
    Fixture f;
    TfrmMovtoEstoqFisUltFechto w(f.t.db());
    w.show();
    w.rdbMovPeriodo->setChecked(true);
    EXPECT_FALSE(w.gbPeriodo->isHidden());
    w.dtpDe->setDate(QDate(2024, 1, 5));
    w.dtpAte->setDate(QDate(2024, 1, 5)); // equal dates are accepted
    w.edtCodProd->setText(u"1"_s);
    EXPECT_TRUE(w.actImprimirExecute());
    ASSERT_EQ(f.previews.size(), 1u);
    QStringList printed = texts(f.previews[0].first);
    EXPECT_TRUE(printed.contains(u"Pelo Período 05/01/2024 à 05/01/2024 - NÃO APURA SALDO"_s));
    EXPECT_TRUE(printed.contains(u"*** NÃO APURA SALDO ***"_s));
    EXPECT_TRUE(printed.contains(u"-1,000"_s));
    EXPECT_FALSE(printed.contains(u"Saldo Atual Estoque:"_s));
    EXPECT_FALSE(printed.contains(u"Saldo"_s));

    // Synthetic: per day and direction, the period on its own line.
    w.rdbSintetico->setChecked(true);
    w.dtpDe->setDate(QDate(2024, 1, 1));
    w.dtpAte->setDate(QDate(2024, 1, 31));
    EXPECT_TRUE(w.actImprimirExecute());
    ASSERT_EQ(f.previews.size(), 2u);
    printed = texts(f.previews[1].first);
    for (const QString &text :
         {u"Por Período - NÃO APURA SALDO"_s, u"01/01/2024 à 31/01/2024"_s, u"05/01/2024"_s,
          u"4,000"_s, u"-1,000"_s, u"31/01/2024"_s, u"-2,000"_s, u"*** NÃO APURA SALDO ***"_s})
        EXPECT_TRUE(printed.contains(text)) << text.toStdString() << "\n"
                                            << printed.join(u'|').toStdString();
    EXPECT_FALSE(printed.contains(u"Histórico"_s));
}

TEST(TfrmMovtoEstoqFisUltFechto, SyntheticCurrentBalance)
{
    Fixture f;
    TfrmMovtoEstoqFisUltFechto w(f.t.db());
    w.show();
    w.rdbSintetico->setChecked(true);
    w.edtCodProd->setText(u"1"_s);
    EXPECT_TRUE(w.actImprimirExecute());
    ASSERT_EQ(f.previews.size(), 1u);
    const QString &dump = f.previews[0].first;
    // No closing yet: every movement, 10 − 4 + 4 − 1 − 2 + 5.
    const QStringList balances = texts(dump, u"174.0"_s);
    EXPECT_EQ(balances.last(), u"12,000"_s);
    EXPECT_EQ(texts(dump, u"146.0"_s).last(), u"12,000"_s);
    EXPECT_TRUE(texts(dump).contains(u"Saldo Atual Estoque:"_s));
}

TEST(TfrmMovtoEstoqFisUltFechto, RefusalsAndAProductWithoutMovements)
{
    Fixture f;
    TfrmMovtoEstoqFisUltFechto w(f.t.db());
    w.show();
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(f.boxes.last().text, u"Informe o produto."_s);

    w.edtCodProd->setText(u"99"_s);
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(f.boxes.last().text, u"Produto não cadastrado"_s);

    w.edtCodProd->setText(u"1"_s);
    w.rdbMovPeriodo->setChecked(true);
    w.dtpDe->setDate(QDate(2024, 1, 2));
    w.dtpAte->setDate(QDate(2024, 1, 1));
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(f.boxes.last().text, u"Data inicial maior que a final!"_s);

    w.dtpAte->setDate(QDate(2024, 1, 2));
    w.edtCodProd->setText(u"2"_s);
    w.rdbSaldoAtual->setChecked(true);
    EXPECT_TRUE(w.gbPeriodo->isHidden());
    w.actImprimirExecute();
    EXPECT_EQ(f.boxes.last().text, u"Produto sem movimentação !"_s);
    EXPECT_EQ(w.edtDescricao->text(), u"FEIJÃO CARIOCA"_s);
    EXPECT_TRUE(f.previews.empty());
    EXPECT_EQ(f.boxes.texts().size(), 4);
}

TEST(TfrmMovtoEstoqFisUltFechto, TheLookupsChoiceFillsTheProduct)
{
    Fixture f;
    TfrmMovtoEstoqFisUltFechto w(f.t.db());
    w.show();
    bool opened = false;
    w.abrePesquisaProduto = [&opened] { opened = true; };
    w.btnPesqProdClick();
    EXPECT_TRUE(opened);
    w.produtoEscolhidoNaPesquisa(2);
    EXPECT_EQ(w.edtCodProd->text(), u"2"_s);
    EXPECT_EQ(w.edtDescricao->text(), u"FEIJÃO CARIOCA"_s);
}

TEST(StockWindows, TheClosingWindowsOpenByTheirClassNames)
{
    Fixture f;
    db::TRyApplicationContext::SetConnections(&f.t.db());
    registerStockWindows();

    // The closing window is new each time.
    QPointer<QWidget> closing = CriaFormPorNome(u"TfrmFechtoEstCustoMedio"_s);
    QPointer<QWidget> another = CriaFormPorNome(u"TfrmFechtoEstCustoMedio"_s);
    EXPECT_NE(qobject_cast<TfrmFechtoEstCustoMedio *>(closing.data()), nullptr);
    EXPECT_NE(closing, another);
    delete closing;
    delete another;

    // The reports: one at a time.
    QPointer<QWidget> report = CriaFormPorNome(u"TrptrelEstCustoMedio"_s);
    EXPECT_NE(qobject_cast<TrptrelEstCustoMedio *>(report.data()), nullptr);
    EXPECT_EQ(CriaFormPorNome(u"TrptrelEstCustoMedio"_s), report.data());
    QPointer<QWidget> movements = CriaFormPorNome(u"TfrmMovtoEstoqFisUltFechto"_s);
    EXPECT_NE(qobject_cast<TfrmMovtoEstoqFisUltFechto *>(movements.data()), nullptr);
    EXPECT_EQ(CriaFormPorNome(u"TfrmMovtoEstoqFisUltFechto"_s), movements.data());
    delete report;
    delete movements;
    EXPECT_EQ(TrptrelEstCustoMedio::instance(), nullptr);
}
