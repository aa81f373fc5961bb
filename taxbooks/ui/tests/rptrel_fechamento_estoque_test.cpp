// The two report windows over the stock closing: the fiscal balance analysis (filters, product
// search, required combos, parameters, empty result, print) and the model 3 register (product
// code, required product, period, print); both fit the clerk's screens.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/painted_texts.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/ry_check_combo.h"
#include "invoicing/invoicing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "taxbooks/taxbooks_schema.h"
#include "taxbooks/ui/rptrel_analise_saldo_fiscal.h"
#include "taxbooks/ui/rptrel_reg_cont_est_mod3.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::taxbooks;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

template <typename W> struct Janela {
    QPointer<W> form;
    explicit Janela(db::Database &db) : form(new W(db)) { form->show(); }
    ~Janela() { delete form.data(); }
    W *operator->() const { return form.data(); }
};

// Company 1, branches 3 and 4; product 1 (maker 5, class 7) closed in December 2023 and
// January 2024 in branch 3.
struct FechamentoEstoqueJanelas : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    receivables::registerReceivablesSchema, commercial::registerCommercialSchema,
                    sales::registerSalesSchema, invoicing::registerInvoicingSchema,
                    registerTaxbooksSchema}};
    db::Database &db = t.db();
    ScriptedMessages caixas;
    QList<report::Document> impressos;
    // The analysis's searches of the closing rows, as the database ran them.
    db::StatementRecorder gravador;
    int consultas() const
    {
        int n = 0;
        for (const db::RecordedStatement &r : gravador.statements())
            if (r.sql.contains(s("FROM NF_FECHTO_ESTOQUE f")))
                n += r.runs;
        return n;
    }

    FechamentoEstoqueJanelas()
    {
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.name = s("Fiscal");
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(s("INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL)"
                  " VALUES (1, 7, 'Fiscal', 'FISCAL', 'N')"));
        for (int div : {3, 4})
            db.exec(s("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA, RAZAO_SOCIAL)"
                      " VALUES (1, ?, ?, ?)"),
                    {div, s("Loja %1").arg(div), s("Loja %1").arg(div)});
        db.exec(s("INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                  " (1, 5, 'ACME')"));
        db.exec(s("INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                  " (1, 7, 'BEBIDAS')"));
        db.exec(s("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, FABRICANTE,"
                  " CLASSE) VALUES (1, 1, 'Suco de uva', 'UN', 5, 7)"));
        for (const char *mes : {"12/2023", "01/2024"})
            db.exec(s("INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO,"
                      " SALDO_QTD, CUSTO_MEDIO, SALDO_VALOR) VALUES (1, 3, 1, ?, 4, 2, 8)"),
                    {s(mes)});
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { impressos.append(d); });
        db.setStatementRecorder(&gravador);
    }
    ~FechamentoEstoqueJanelas() override
    {
        db.setStatementRecorder(nullptr);
        report::setPreviewHook({});
        TrptrelAnaliseSaldoFiscal::setConsultaProduto(nullptr);
        TrptrelRegContEstMod3::setConsultaProduto(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }
};

TEST_F(FechamentoEstoqueJanelas, TheAnalysisOpensWithItsDefaultsAndFitsTheScreens)
{
    Janela<TrptrelAnaliseSaldoFiscal> w(db);
    EXPECT_EQ(w->windowTitle(), s(":: Análise do Saldo Fiscal ::"));
    EXPECT_EQ(w->cbbFilial->currentText().section(u'-', 0, 0).toInt(), 3);
    EXPECT_TRUE(w->cxckhbxFabricante->isChecked(0));
    EXPECT_TRUE(w->cxckhbxClasse->isChecked(0));
    EXPECT_EQ(w->wwdtpMesAno->date(), db.serverDateTime().date());
    EXPECT_TRUE(w->mskDtIni->isHidden());
    tarvo::testing::expectFitsClerkScreens(w.form.data(), s("TrptrelAnaliseSaldoFiscal"));
}

TEST_F(FechamentoEstoqueJanelas, JanuaryPrintsDecemberOfTheYearBeforeAndClearedCombosPassAll)
{
    Janela<TrptrelAnaliseSaldoFiscal> w(db);
    w->wwdtpMesAno->setDate(QDate(2024, 1, 15));
    w->cxckhbxFabricante->setChecked(0, false);
    w->cxckhbxFabricante->setChecked(1, true);
    w->btnLimparFabricante->click();
    EXPECT_TRUE(w->cxckhbxFabricante->isChecked(0));
    EXPECT_FALSE(w->cxckhbxFabricante->isChecked(1));
    ASSERT_TRUE(w->actImprimirExecute());
    EXPECT_EQ(consultas(), 1);
    const ParametrosAnaliseSaldoFiscal p = w->parametros();
    EXPECT_EQ(p.mes.toString(s("MM/yyyy")), s("01/2024"));
    EXPECT_EQ(MesAnoAnteriorAnalise(p.mes), s("12/2023"));
    EXPECT_EQ(p.fabricantes, s("(000)"));
    EXPECT_EQ(p.classes, s("(000)"));
    EXPECT_EQ(p.produto, 0);
    EXPECT_FALSE(p.agrupaClasse);
    ASSERT_EQ(impressos.size(), 1);
    const QStringList textos = tarvo::testing::dumpTexts(report::dumpPages(impressos[0]));
    EXPECT_TRUE(textos.contains(s("Saldo Anterior 12/2023")));
    EXPECT_TRUE(textos.contains(s("Produto     : 000-TODOS")));
    EXPECT_TRUE(textos.contains(s("Usuário Emissão   : Fiscal")));
    EXPECT_TRUE(caixas.empty());

    // a chosen maker goes as its code
    w->cxckhbxFabricante->setChecked(0, false);
    w->cxckhbxFabricante->setChecked(1, true);
    ASSERT_TRUE(w->actImprimirExecute());
    EXPECT_EQ(consultas(), 2);
    EXPECT_EQ(w->parametros().fabricantes, s("(5)"));
}

TEST_F(FechamentoEstoqueJanelas, TheAnalysisRefusesEmptyCombosAndSaysWhenNothingIsFound)
{
    Janela<TrptrelAnaliseSaldoFiscal> w(db);
    w->wwdtpMesAno->setDate(QDate(2024, 1, 15));
    w->cxckhbxFabricante->unselectAll();
    EXPECT_FALSE(w->actImprimirExecute());
    w->btnLimparFabricante->click();
    w->cxckhbxClasse->unselectAll();
    EXPECT_FALSE(w->actImprimirExecute());
    w->btnLimparClasse->click();
    w->wwdtpMesAno->setDate(QDate(2023, 6, 1));
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(caixas.texts(), (QStringList{s("Informe um fabricante!"), s("Informe uma classe!"),
                                           s("Não há dados a serem impressos!")}));
    EXPECT_EQ(consultas(), 1);
    EXPECT_TRUE(impressos.isEmpty());
}

TEST_F(FechamentoEstoqueJanelas, TheProductSearchLooksUpTheCodeOrOpensTheLookup)
{
    Janela<TrptrelAnaliseSaldoFiscal> w(db);
    w->wwdtpMesAno->setDate(QDate(2024, 1, 15));
    w->cxedtCodProd->setText(s("99"));
    w->PesquisaProduto();
    EXPECT_EQ(caixas.texts(), QStringList{s("Produto não cadastrado!")});
    EXPECT_TRUE(w->cxedtCodProd->text().isEmpty());
    // a code typed but not looked up sends 0: every product
    w->cxedtCodProd->setText(s("1"));
    ASSERT_TRUE(w->actImprimirExecute());
    EXPECT_EQ(w->parametros().produto, 0);

    int filialDaConsulta = -1;
    TrptrelAnaliseSaldoFiscal::setConsultaProduto([&](int filial) {
        filialDaConsulta = filial;
        return 1;
    });
    w->cxedtCodProd->clear();
    w->btnPesquisaProd->click();
    EXPECT_EQ(filialDaConsulta, 3);
    EXPECT_EQ(w->cxedtDescProd->text(), s("Suco de uva"));
    ASSERT_TRUE(w->actImprimirExecute());
    EXPECT_EQ(w->parametros().produto, 1);
    EXPECT_TRUE(tarvo::testing::dumpTexts(report::dumpPages(impressos.value(1)))
                    .contains(s("Produto     : 1 - Suco de uva")));
    // a lookup closed without a choice empties both
    TrptrelAnaliseSaldoFiscal::setConsultaProduto([](int) { return 0; });
    w->cxedtCodProd->clear();
    w->btnPesquisaProd->click();
    EXPECT_TRUE(w->cxedtDescProd->text().isEmpty());
}

TEST_F(FechamentoEstoqueJanelas, TheRegisterOpensWithTodaysMonthAndFitsTheScreens)
{
    Janela<TrptrelRegContEstMod3> w(db);
    EXPECT_EQ(w->windowTitle(), s(":: Registro de Controle do Estoque - Modelo 3 ::"));
    const QDate hoje = db.serverDateTime().date();
    EXPECT_EQ(w->spnMes->value(), hoje.month());
    EXPECT_EQ(w->spnAno->value(), hoje.year());
    tarvo::testing::expectFitsClerkScreens(w.form.data(), s("TrptrelRegContEstMod3"));
}

TEST_F(FechamentoEstoqueJanelas, TheRegisterWantsAProductAndPrintsLeapFebruary)
{
    Janela<TrptrelRegContEstMod3> w(db);
    QTest::keyClicks(w->edtCodProd, s("a1b"));
    EXPECT_EQ(w->edtCodProd->text(), s("1")); // letters are refused while typing
    w->edtCodProd->clear();
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(caixas.texts(), QStringList{s("Informe o produto.")});
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
    w->edtCodProd->setText(s("99"));
    EXPECT_FALSE(w->PesquisaProduto());
    EXPECT_EQ(caixas.texts().value(1), s("Produto não cadastrado"));

    w->edtCodProd->setText(s("1"));
    EXPECT_TRUE(w->PesquisaProduto());
    EXPECT_EQ(w->edtProd->text(), s("Suco de uva"));
    w->spnMes->setValue(2);
    w->spnAno->setValue(2024);
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(impressos.size(), 1);
    const QStringList textos = tarvo::testing::dumpTexts(report::dumpPages(impressos[0]));
    EXPECT_TRUE(textos.contains(s("Movimentação no Período: 01/02/2024 à 29/02/2024")));
    EXPECT_TRUE(textos.contains(s("Filial : ") + w->cbbFilial->currentText()));
    EXPECT_TRUE(textos.contains(s("Emitido por : Fiscal")));
    EXPECT_EQ(caixas.count(), 2);
    // The column titles, as painted, stand clear of one another and of the block rules.
    const report::Document &d = impressos[0];
    double linhaTitulos = -1;
    for (const report::Element &e : d.pages.at(0).elements) {
        if (e.kind == report::ElementKind::Text && e.text == s("Tot. Unitário"))
            linhaTitulos = e.yMm;
    }
    ASSERT_GT(linhaTitulos, 0);
    std::vector<double> regras;
    for (const report::Element &e : d.pages.at(0).elements) {
        if (e.kind == report::ElementKind::Line && e.widthMm == 0 && e.yMm < linhaTitulos &&
            e.yMm + e.heightMm > linhaTitulos)
            regras.push_back(e.xMm);
    }
    const tarvo::testing::PaintedTextOptions daLinha{
        .only = [linhaTitulos](const report::Element &e) {
            return qAbs(e.yMm - linhaTitulos) <= 0.01;
        }};
    const std::vector<tarvo::testing::PaintedText> titulos =
        tarvo::testing::paintedTexts(d.pages.at(0), daLinha);
    ASSERT_EQ(titulos.size(), 19u);
    ASSERT_EQ(regras.size(), 3u);
    EXPECT_TRUE(tarvo::testing::textsStandClear(titulos, daLinha));
    for (const tarvo::testing::PaintedText &t : titulos) {
        for (const double x : regras)
            EXPECT_FALSE(t.startMm < x && x < t.endMm) << t.text.toStdString() << " over " << x;
    }
}

} // namespace
