#include "invoicing/ui/frm_relacao_canhotos.h"
#include "invoicing/ui/relatorios_fiscais_janelas.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/painted_texts.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "invoicing/tests/support/fiscal_fixture.h"
#include "invoicing/tests/support/livros_fiscais_fixture.h"
#include "invoicing/tests/support/texto_ao_lado.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::aoLado;
using tarvo::invoicing::TfrmRelatorioFiscal;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::invoicing::testing::LivrosFixture;
using tarvo::testing::ScriptedMessages;

namespace {

// The month of the books, a user who may see every branch, the preview taken as its dump, and
// each routine call recorded with its parameters.
struct Janelas : ::testing::Test {
    FiscalDatabase f;
    LivrosFixture l{f.db()};
    ScriptedMessages boxes;
    std::vector<std::pair<QString, QString>> previews; // dump, title
    std::vector<report::Document> documentos;          // the same previews as pages

    void SetUp() override
    {
        l.mesDeSaidas();
        l.mesDeEntradas();
        f.db().setFixedClock(QDateTime(QDate(2024, 4, 2), QTime(9, 30)));
        f.db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO, HABVISFIL)"
                    " VALUES (1, 1, 'ANA', 'S', 'N')"_s);
        db::TRyApplicationContext::SetConnections(&f.db());
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        company.corporateName = u"DISTRIBUIDORA SP"_s;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        report::setPreviewHook([this](const report::Document &doc, const QString &title) {
            previews.emplace_back(report::dumpPages(doc), title);
            documentos.push_back(doc);
        });
    }
    void TearDown() override { report::setPreviewHook({}); }

    std::unique_ptr<TfrmRelatorioFiscal> abre(const char *classe)
    {
        for (const invoicing::DefinicaoRelatorioFiscal &d :
             invoicing::definicoesRelatoriosFiscais())
            if (d.classe == QLatin1String(classe)) {
                auto w = std::make_unique<TfrmRelatorioFiscal>(f.db(), d);
                w->setAttribute(Qt::WA_DeleteOnClose, false);
                w->show();
                w->wwdtpIni->setDate(LivrosFixture::kInicio);
                w->wwdtpFim->setDate(LivrosFixture::kFim);
                return w;
            }
        ADD_FAILURE() << classe;
        return nullptr;
    }
};

void escolhe(TfrmRelatorioFiscal &w, int group, int item)
{
    w.grupos.at(std::size_t(group))->button(item)->setChecked(true);
}

} // namespace

// A final date one day before the initial one is refused with the window's own message and
// prints nothing; one day is a valid period.
TEST_F(Janelas, APeriodEndingBeforeItStartsIsRefused)
{
    const struct {
        const char *classe;
        QString mensagem;
    } casos[] = {{"TfrmRelLivEnt", u"Data inicial maior que a final!"_s},
                 {"TfrmRelLivSai", u"A data inicial maior que a final!"_s},
                 {"TfrmrptRelLivSaiII", u"Data inicial maior que a final!"_s},
                 {"TfrmRelFiscProdData", u"A data inicial não pode ser maior que a data final"_s},
                 {"TfrmCanceladas", u"Data inicial maior que a final!"_s}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.classe);
        auto w = abre(c.classe);
        boxes.clear();
        w->wwdtpFim->setDate(w->wwdtpIni->date().addDays(-1));
        EXPECT_FALSE(w->actImprimirExecute());
        EXPECT_EQ(boxes.texts(), QStringList{c.mensagem});
        w->wwdtpFim->setDate(w->wwdtpIni->date());
        EXPECT_TRUE(w->actImprimirExecute());
    }
    EXPECT_EQ(previews.size(), 5u);
}

// The "II" windows: the CFOP combo only for the items that pass it, "0000-TODOS" first.
TEST_F(Janelas, TheCfopComboShowsOnlyForTheItemsThatPassIt)
{
    auto entradas = abre("TfrmrptRelLivEntII");
    auto saidas = abre("TfrmrptRelLivSaiII");
    EXPECT_EQ(saidas->cbbCFOP->itemText(0), u"0000-TODOS"_s);
    EXPECT_EQ(saidas->cfop(), u"0000"_s);
    EXPECT_EQ(entradas->grupos.front()->buttons().size(), 5);
    EXPECT_EQ(saidas->grupos.front()->buttons().size(), 4);
    const struct {
        int item;
        bool entradas, saidas;
    } casos[] = {{0, true, true}, {1, false, false}, {2, false, false}, {3, false, true}};
    for (const auto &c : casos) {
        escolhe(*entradas, 0, c.item);
        escolhe(*saidas, 0, c.item);
        EXPECT_EQ(entradas->cbbCFOP->isVisible(), c.entradas) << c.item;
        EXPECT_EQ(saidas->lblCFOP->isVisible(), c.saidas) << c.item;
    }
    // The state summary of exits with one CFOP prints that CFOP's invoices only.
    escolhe(*saidas, 0, 3);
    saidas->cbbCFOP->setCurrentIndex(saidas->cbbCFOP->findText(u"6102"_s, Qt::MatchStartsWith));
    ASSERT_TRUE(saidas->actImprimirExecute());
    ASSERT_EQ(previews.size(), 1u);
    const QStringList printed = tarvo::testing::dumpTexts(previews[0].first);
    EXPECT_TRUE(printed.contains(u"200,00"_s)) << printed.join(u'|').toStdString();
    EXPECT_FALSE(printed.contains(u"350,00"_s));
}

// The product balance with "000-TODAS" passes branch 0, "S" and the first branch's date type.
TEST_F(Janelas, TheProductBalanceOfEveryBranchPrintsBothBranches)
{
    auto w = abre("TfrmRelFiscProdData");
    EXPECT_EQ(w->cmbFilial->itemText(0), u"000-TODAS"_s);
    EXPECT_EQ(w->textoRadio(0), u"Ambos"_s);
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].second, u":: Relação Fiscal de Produtos por Período  I ::"_s);
    // Product 100: 20 in, 3 out in branch 1 and 1 in branch 2.
    EXPECT_TRUE(tarvo::testing::dumpTexts(previews[0].first).contains(u"16,000"_s));
}

// "Canceladas" by "Cancelamento" lists by the cancellation date and keeps the issue heading.
TEST_F(Janelas, CancelledByCancellationDateKeepsTheIssueHeading)
{
    l.tipoDataFiscal(1, 1);
    auto w = abre("TfrmCanceladas");
    w->wwdtpIni->setDate(QDate(2024, 3, 11));
    w->wwdtpFim->setDate(QDate(2024, 3, 11));
    escolhe(*w, 0, 1);
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(previews.size(), 1u);
    const QStringList printed = tarvo::testing::dumpTexts(previews[0].first);
    EXPECT_TRUE(printed.contains(u"104"_s));
    EXPECT_TRUE(printed.contains(u"Dt.Emissão"_s));
    EXPECT_FALSE(printed.contains(u"Dt.Saída"_s));
}

// "Inutilizadas" without rows says so and prints nothing.
TEST_F(Janelas, NoVoidedNumbersPrintNothing)
{
    auto w = abre("TfrmInutilizadas");
    EXPECT_TRUE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Não há dados a serem impressos!"_s});
    EXPECT_TRUE(previews.empty());
}

// Every member and the fiscal movement window open by their class names.
TEST_F(Janelas, EveryWindowOpensByItsClassName)
{
    invoicing::registerRelatoriosFiscaisWindows();
    QStringList classes{u"TfrmMovtoEstoqFiscUltFechto"_s};
    for (const invoicing::DefinicaoRelatorioFiscal &d : invoicing::definicoesRelatoriosFiscais())
        classes << d.classe;
    for (const QString &classe : classes) {
        std::unique_ptr<QWidget> w(CriaFormPorNome(classe));
        ASSERT_TRUE(w) << classe.toStdString();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_FALSE(w->windowTitle().isEmpty()) << classe.toStdString();
    }
}

// The stub list: the free list prints exactly its invoices, each as its stub; a list beginning
// with a comma is refused with its message.
TEST_F(Janelas, TheStubListPrintsTheFreeListsInvoices)
{
    f.db().exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 10, 'SAO PAULO', 'SP'), (1, 20, 'UBERLANDIA', 'MG')"_s);
    f.db().exec(u"UPDATE TCLIENTES SET CIDADE = 10 WHERE COD_CLI = 2"_s);
    f.db().exec(u"UPDATE TCLIENTES SET CIDADE = 20 WHERE COD_CLI = 7"_s);
    invoicing::TfrmRelacaoCanhotos w(f.db());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Relação de Canhotos ::"_s);
    EXPECT_EQ(w.cbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(w.cbbCidade->itemText(0), u"000-TODAS"_s);
    EXPECT_FALSE(w.edtSerie->isVisible());
    w.cbbFilial->setCurrentIndex(1);
    EXPECT_TRUE(w.edtSerie->isVisible());
    EXPECT_EQ(w.edtSerie->text(), u"001"_s);
    w.cbbFilial->setCurrentIndex(0);
    w.dtpInicial->setDate(LivrosFixture::kInicio);
    w.dtpFinal->setDate(LivrosFixture::kFim);

    w.edtIntLivNF->setText(u",101,104"_s);
    EXPECT_FALSE(w.actImprimirExecute());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts().at(0), u"Informação incorreta para o campo de intervalo livre de"
                                   " notas. Não pode iniciar por vírgula"_s);
    EXPECT_TRUE(previews.empty());

    w.edtIntLivNF->setText(u"101,104,201"_s);
    ASSERT_TRUE(w.actImprimirExecute());
    ASSERT_EQ(previews.size(), 1u);
    tarvo::testing::expectMatchesGolden(previews[0].first,
                                        TARVO_INVOICING_DADOS "/canhotos.txt"_L1);
    const QStringList printed = tarvo::testing::dumpTexts(previews[0].first);
    EXPECT_EQ(printed.count(u"DATA DE RECEBIMENTO"_s), 3);
    EXPECT_TRUE(printed.contains(u"AVALIE NOSSOS SERVIÇOS - DE 0 A 5"_s));
}

// A synthetic register whose search fails says so with the failure's own text and prints
// nothing.
TEST_F(Janelas, AFailedSyntheticRegisterShowsItsMessageAndPrintsNothing)
{
    const struct {
        const char *classe;
        QString mensagem;
    } casos[] = {{"TfrmrptRelLivEntII",
                  u"Erro ao realizar pesquisa do Livro Fiscal de Entradas Sintético! Msg. Original:"
                  " sem conexão"_s},
                 {"TfrmrptRelLivSaiII",
                  u"Erro ao realizar pesquisa do Livro Fiscal de Saídas Sintético! Msg. Original:"
                  " sem conexão"_s}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.classe);
        auto w = abre(c.classe);
        w->antesDaPesquisa = [](db::Database &) { throw Error(u"sem conexão"_s); };
        escolhe(*w, 0, 1);
        boxes.clear();
        w->actImprimirExecute();
        EXPECT_EQ(boxes.texts(), QStringList{c.mensagem});
    }
    EXPECT_TRUE(previews.empty());
}

// The analytic registers head each page with the branch block: firm, state registration and
// CNPJ of the branch, the page and the period; the entries carry the legend of the fiscal value
// codes on its right, the exits none. Nothing in the block runs into its neighbour.
TEST_F(Janelas, TheAnalyticRegistersPrintTheBranchBlock)
{
    const QString razao = u"DISTRIBUIDORA SP COMERCIO DE ALIMENTOS E BEBIDAS LTDA"_s;
    f.db().exec(u"UPDATE TDIVISAO SET RAZAO_SOCIAL = ?, IE = '110042490114',"
                " CNPJ = '12345678000195' WHERE COD_EMP = 1 AND COD_DIV = 1"_s,
                {razao});
    const struct {
        const char *classe;
        QString titulo;
        bool legenda;
    } casos[] = {{"TfrmrptRelLivEntII", u"REGISTRO DE ENTRADAS"_s, true},
                 {"TfrmrptRelLivSaiII", u"REGISTRO DE SAIDAS"_s, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.classe);
        documentos.clear();
        auto w = abre(c.classe);
        escolhe(*w, 0, 0);
        ASSERT_TRUE(w->actImprimirExecute());
        ASSERT_EQ(documentos.size(), 1u);
        ASSERT_FALSE(documentos[0].pages.empty());
        const report::Page &page = documentos[0].pages[0];
        const QStringList printed = tarvo::testing::dumpTexts(previews.back().first);
        EXPECT_TRUE(printed.contains(c.titulo));
        const std::pair<QString, QString> bloco[] = {
            {u"Firma     :"_s, razao},
            {u"Insc. Est.:"_s, u"110042490114"_s},
            {u"CNPJ(MC) :"_s, u"12345678000195"_s},
            {u"Folha     :"_s, u"1"_s},
            {u"Período  :"_s, u"01/03/2024 à 31/03/2024"_s}};
        for (const auto &[rotulo, valor] : bloco)
            EXPECT_EQ(aoLado(page, rotulo), valor) << rotulo.toStdString();
        const QStringList legenda = {
            u"(a) Código de Valores Fiscais:"_s,     u"1-Operações com Crédito do Imposto"_s,
            u"2-Operações sem Crédito do Imposto"_s, u"  Isentas ou não Tributadas"_s,
            u"3-Operações sem Crédito do Imposto"_s, u"  Outras"_s};
        for (const QString &linha : legenda)
            EXPECT_EQ(printed.contains(linha), c.legenda) << linha.toStdString();
        // The block and the legend, above the column titles.
        EXPECT_TRUE(tarvo::testing::textsStandClear(page, {.toYMm = 45}));
    }
}

// A month without documents still prints the registers and their summaries, and their block
// names the chosen branch whole: firm, state registration and CNPJ, as a month with documents.
TEST_F(Janelas, ARegisterOfAMonthWithoutDocumentsCarriesTheBranchsRegistrations)
{
    const QString razao = u"DISTRIBUIDORA SP COMERCIO DE ALIMENTOS E BEBIDAS LTDA"_s;
    f.db().exec(u"UPDATE TDIVISAO SET RAZAO_SOCIAL = ?, IE = '110042490114',"
                " CNPJ = '12345678000195' WHERE COD_EMP = 1 AND COD_DIV = 1"_s,
                {razao});
    for (const char *classe : {"TfrmrptRelLivEntII", "TfrmrptRelLivSaiII"})
        for (const int item : {0, 2, 3}) {
            SCOPED_TRACE(std::string(classe) + " " + std::to_string(item));
            documentos.clear();
            auto w = abre(classe);
            w->wwdtpIni->setDate(QDate(2025, 1, 1));
            w->wwdtpFim->setDate(QDate(2025, 1, 31));
            escolhe(*w, 0, item);
            ASSERT_TRUE(w->actImprimirExecute());
            ASSERT_EQ(documentos.size(), 1u);
            ASSERT_FALSE(documentos[0].pages.empty());
            const report::Page &page = documentos[0].pages[0];
            EXPECT_EQ(aoLado(page, u"Firma     :"_s), razao);
            EXPECT_EQ(aoLado(page, u"Insc. Est.:"_s), u"110042490114"_s);
            EXPECT_EQ(aoLado(page, u"CNPJ(MC) :"_s), u"12345678000195"_s);
            EXPECT_EQ(aoLado(page, u"Período  :"_s), u"01/01/2025 à 31/01/2025"_s);
        }
}
