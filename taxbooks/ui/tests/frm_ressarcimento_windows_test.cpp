// The refund windows over the company's rows: the maintenance's search and correction, the
// report's checks, product entry and page dumps, and the excluded products per company.

#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/painted_texts.h"
#include "framework/testing/scripted_messages.h"
#include "taxbooks/ressarcimento_st.h"
#include "taxbooks/ressarcimento_st_menu.h"
#include "taxbooks/tests/efd_processing_fixture.h"
#include "taxbooks/ui/frm_manutencao_ricms.h"
#include "taxbooks/ui/frm_produtos_exc_ressarc.h"
#include "taxbooks/ui/frm_rel_ricms.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace tarvo::taxbooks {
namespace {

QString s(const char16_t *t)
{
    return QString::fromUtf16(t);
}

struct JanelasRessarcimento : testing::EfdFixture {
    tarvo::testing::ScriptedMessages boxes;
    QStringList dumps;

    JanelasRessarcimento()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = s(u"MARIA SILVA");
        user.nickname = s(u"MARIA");
        db::TRyApplicationContext::SetUserData(user);
        seedRessarcimentosMenu(db);
        db.exec(s(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 1, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                  " FROM TMENU WHERE SISTEMA = 'Ressarcimentos'"));
        db.exec(s(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO) VALUES ('SP', 'São Paulo'),"
                  " ('MG', 'Minas Gerais')"));
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { dumps << report::dumpPages(d); });
    }
    ~JanelasRessarcimento() override
    {
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }

    // A refund row of invoice `nf` (item `item`) of branch 3.
    void linha(int emp, int nf, int item, QDate emissao, int prod, double ressarcir,
               const char16_t *uf = u"SP")
    {
        db.exec(s(u"INSERT INTO NF_RESS_271_2000 (COD_EMP, COD_FIL, MESANO_REFERENCIA, NF,"
                  " DT_EMISSAO, COD_CLI, CLI_RAZAOSOCIAL, CLI_CNPJCPF, CLI_CIDADE, CLI_UF,"
                  " COD_PROD, PROD_DESCRICAO, PROD_NBM, COD_FORN, FOR_RAZAOSOCIAL, FOR_CNPJCPF,"
                  " QTD, VR_UNIT_CUSTO, VR_CUSTO_TOTAL, ALIQ_ICMS, RED_BC_ICMS, IVA_ST,"
                  " BCNFCOMPRA, ICMS_PROPRIA, ICMS_A_RESSARCIR, COD_LANC_NF_LANC,"
                  " COD_LANC_CE_MOVIM, ITEM_NF) VALUES (?, 3, '03/2026', ?, ?, 50,"
                  " 'Mercado Central', '11444777000161', 'Campinas', ?, ?, ?, '22030000', 9,"
                  " 'Atacado Sul', '11222333000262', 10, 10, 100, 18, 0, 40, 140, 18, ?, ?, 11,"
                  " ?)"),
                {emp, nf, QDateTime(emissao, QTime(10, 0)), s(uf), prod,
                 QStringLiteral("Produto %1").arg(prod), ressarcir, nf + 1000, item});
    }
    template <typename W> std::unique_ptr<W> abre()
    {
        auto w = std::make_unique<W>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        for (const QString &falta :
             tarvo::testing::problemasNaTela(w.get(), tarvo::testing::kTela1280))
            ADD_FAILURE() << falta.toStdString();
        return w;
    }
    static void escolhe(QComboBox *c, const QString &texto, Qt::MatchFlags como = Qt::MatchEndsWith)
    {
        c->setCurrentIndex(c->findText(texto, como));
        ASSERT_GE(c->currentIndex(), 0) << texto.toStdString();
    }
};

// --- Maintenance.

TEST_F(JanelasRessarcimento, TheMaintenanceListsTheCompanysRowsAndNeverInsertsOrDeletes)
{
    linha(1, 8, 1, testing::dia(20), 1, 7.2);
    linha(1, 7, 1, testing::dia(5), 2, 3);
    linha(1, 9, 1, testing::dia(2, 4), 1, 1);
    linha(2, 6, 1, testing::dia(10), 1, 9);
    auto w = abre<TfrmManutencaoRICMS>();
    EXPECT_EQ(w->windowTitle(), s(u"::Manutenção de Movimentos::"));
    EXPECT_FALSE(w->actNovo->isVisible());
    EXPECT_FALSE(w->actExcluir->isVisible());
    EXPECT_TRUE(w->actAlterar->isEnabled());
    // "Mês/Ano" is the option at show: the dates in place of the search line.
    EXPECT_TRUE(w->rdbMesAno->isChecked());
    EXPECT_TRUE(w->edtTxtPesquisa->isHidden());
    EXPECT_FALSE(w->mskDtInicial->isHidden());

    w->ckbTodosRegistros->click();
    ASSERT_EQ(w->adodtsManutencao.RecordCount(), 3);
    w->adodtsManutencao.First();
    EXPECT_EQ(w->adodtsManutencao.FieldByName(s(u"NF")).AsInteger(), 7);

    w->ckbTodosRegistros->click();
    QTest::keyClicks(w->mskDtInicial, s(u"010326"));
    QTest::keyClicks(w->mskDtFinal, s(u"310326"));
    w->btnPesquisaData->click();
    EXPECT_EQ(w->adodtsManutencao.RecordCount(), 2);
    w->mskDtFinal->clear();
    w->btnPesquisaData->click();
    EXPECT_EQ(boxes.texts(), QStringList{s(u"Data Inválida !")});
    boxes.clear();

    // With "NF" letters never reach the search line.
    w->rdbNF->click();
    EXPECT_FALSE(w->edtTxtPesquisa->isHidden());
    EXPECT_TRUE(w->mskDtInicial->isHidden());
    EXPECT_TRUE(w->ckbPorSemelhanca->isChecked());
    QTest::keyClicks(w->edtTxtPesquisa, s(u"a8"));
    EXPECT_EQ(w->edtTxtPesquisa->text(), s(u"8"));
    EXPECT_EQ(w->adodtsManutencao.RecordCount(), 1);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | ").toStdString();
}

// A correction writes the typed values back to that row alone, stamped with who made it.
TEST_F(JanelasRessarcimento, ACorrectionChangesOnlyItsOwnRow)
{
    linha(1, 8, 1, testing::dia(20), 1, 7.2);
    linha(1, 8, 2, testing::dia(20), 1, 7.2);
    auto w = abre<TfrmManutencaoRICMS>();
    w->ckbTodosRegistros->click();
    ASSERT_TRUE(w->adodtsManutencao.Locate(s(u"ITEM_NF"), 2));
    w->actAlterar->trigger();
    for (const QString &falta : tarvo::testing::problemasNaTela(w.get(), tarvo::testing::kTela1280,
                                                                s(u"frmManutencaoRICMS-registro")))
        ADD_FAILURE() << falta.toStdString();
    auto *aRessarcir = w->findChild<QLineEdit *>(s(u"dbedtICMS_A_RESSARCIR"));
    auto *cliente = w->findChild<QLineEdit *>(s(u"dbedtCLI_RAZAOSOCIAL"));
    ASSERT_TRUE(aRessarcir && cliente);
    EXPECT_TRUE(cliente->isReadOnly());
    EXPECT_FALSE(aRessarcir->isReadOnly());
    aRessarcir->selectAll();
    QTest::keyClicks(aRessarcir, s(u"6,5"));
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | ").toStdString();
    EXPECT_FALSE(w->actNovo->isVisible() || w->actNovo->isEnabled());
    EXPECT_FALSE(w->actExcluir->isVisible() || w->actExcluir->isEnabled());
    QSqlQuery q = db.exec(s(u"SELECT ITEM_NF, ICMS_A_RESSARCIR, USUARIO_ALTER, DT_ALTER"
                            " FROM NF_RESS_271_2000 ORDER BY ITEM_NF"));
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 7.2);
    EXPECT_TRUE(q.value(2).isNull());
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 6.5);
    EXPECT_EQ(q.value(2).toString(), s(u"MARIA"));
    EXPECT_FALSE(q.value(3).isNull());
}

// --- Report.

TEST_F(JanelasRessarcimento, TheReportChecksItsFiltersInOrder)
{
    auto w = abre<TfrmRelRICMS>();
    EXPECT_TRUE(w->rdbSintetico->isChecked());
    EXPECT_FALSE(w->pnlProduto->isHidden());
    EXPECT_EQ(w->dtpInicial->date(), w->dtpFinal->date());
    w->actImprimirExecute();
    EXPECT_EQ(boxes.texts(), QStringList{s(u"Filial deve ser informada!")});
    escolhe(w->dblckFilial, s(u"-Filial 3"));
    boxes.clear();
    w->actImprimirExecute();
    EXPECT_EQ(boxes.texts(), QStringList{s(u"UF deve ser informada!")});
    escolhe(w->dblckUF, s(u"SP"), Qt::MatchStartsWith);
    w->dtpInicial->setDate(testing::dia(10));
    w->dtpFinal->setDate(testing::dia(9));
    boxes.clear();
    w->actImprimirExecute();
    EXPECT_EQ(boxes.texts(), QStringList{s(u"A data inicial não pode ser maior que a final!")});
    // The same day on both ends is a period; "Sintético" asks for no product.
    w->dtpFinal->setDate(testing::dia(10));
    boxes.clear();
    EXPECT_TRUE(w->actImprimirExecute());
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | ").toStdString();
    EXPECT_EQ(dumps.size(), 1);
    w->rdbAnalitico->click();
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{s(u"Produto deve ser informado!")});
    w->rdbSintetico->click();
    EXPECT_TRUE(w->pnlProduto->isHidden());
}

TEST_F(JanelasRessarcimento, TheProductIsLookedUpAndASearchWithoutAChoiceFillsNothing)
{
    auto w = abre<TfrmRelRICMS>();
    int escolha = 0;
    int pesquisas = 0;
    w->pesquisaProduto = [&](QWidget *) {
        ++pesquisas;
        return escolha;
    };
    w->edtCodProd->setText(s(u"99"));
    w->ConsultaProduto();
    EXPECT_EQ(boxes.texts(), QStringList{s(u"Produto não cadastrado !")});
    EXPECT_TRUE(w->edtCodProd->text().isEmpty());
    w->ConsultaProduto();
    EXPECT_EQ(pesquisas, 1);
    EXPECT_TRUE(w->edtCodProd->text().isEmpty());
    EXPECT_TRUE(w->edtDescProd->text().isEmpty());
    escolha = 2;
    w->ConsultaProduto();
    EXPECT_EQ(w->edtCodProd->text(), s(u"2"));
    EXPECT_EQ(w->edtDescProd->text(), s(u"Produto 2"));
    w->edtCodProd->setText(s(u"3"));
    w->ConsultaProduto();
    EXPECT_EQ(w->edtDescProd->text(), s(u"Produto 3"));
}

// The analytic layout's texts are painted a millimetre clear of each other on their lines and
// within the right margin: the CNPJs' fourteen digits, the product code before its description.
TEST_F(JanelasRessarcimento, TheAnalyticTextsArePaintedClearOfEachOtherAndInsideTheMargin)
{
    linha(1, 8, 1, testing::dia(20), 1, 7.2);
    linha(1, 9, 1, testing::dia(21), 1, 2.8);
    FiltroRelRicms f{1, 3, s(u"SP"), true, 1, testing::dia(1), testing::dia(31)};
    CabecalhoRelRicms cab{QDateTime(testing::dia(31), QTime(18, 30)), s(u"01/03/2026"),
                          s(u"31/03/2026"), s(u"SP")};
    const report::Document d = RelatorioRicmsAnalitico(ConsultaRelRicms(db, f), cab);
    ASSERT_FALSE(d.pages.empty());
    const std::vector<tarvo::testing::PaintedText> textos =
        tarvo::testing::paintedTexts(d.pages[0]);
    // From the column titles down.
    double titulos = 0;
    for (const tarvo::testing::PaintedText &t : textos)
        titulos = t.text == u"DANFE"_s ? t.topMm : titulos;
    ASSERT_GT(titulos, 0);
    const tarvo::testing::PaintedTextOptions colunas{.minGapMm = 1.0, .fromYMm = titulos - 0.05};
    EXPECT_TRUE(tarvo::testing::textsStandClear(d.pages[0], colunas));
    int cnpjs = 0;
    for (const tarvo::testing::PaintedText &t : textos) {
        cnpjs += t.text.size() == 14 && t.text.toLongLong() > 0 ? 1 : 0;
        EXPECT_LE(t.endMm, d.setup.widthMm - d.setup.rightMm + 0.05) << t.text.toStdString();
    }
    EXPECT_EQ(cnpjs, 4); // the customer's and the supplier's on both lines
}

// Both layouts as laid out: the analytic rows of one product, the synthetic totals per
// product; after each print the product is asked again.
TEST_F(JanelasRessarcimento, TheTwoLayoutsPrintTheBranchsRowsOfThePeriod)
{
    linha(1, 8, 1, testing::dia(20), 1, 7.2);
    linha(1, 9, 1, testing::dia(21), 1, 2.8);
    linha(1, 9, 2, testing::dia(21), 2, 3);
    linha(1, 10, 1, testing::dia(21), 1, 50, u"MG");
    linha(2, 9, 1, testing::dia(21), 1, 80);
    FiltroRelRicms f{1, 3, s(u"SP"), false, 0, testing::dia(1), testing::dia(31)};
    CabecalhoRelRicms cab{QDateTime(testing::dia(31), QTime(18, 30)), s(u"01/03/2026"),
                          s(u"31/03/2026"), s(u"SP")};
    tarvo::testing::expectMatchesGolden(
        report::dumpPages(RelatorioRicmsSintetico(ConsultaRelRicms(db, f), cab)),
        QStringLiteral(TARVO_TEST_DATA "/relatorio_ricms_sintetico.txt"));
    f.analitico = true;
    f.codProd = 1;
    tarvo::testing::expectMatchesGolden(
        report::dumpPages(RelatorioRicmsAnalitico(ConsultaRelRicms(db, f), cab)),
        QStringLiteral(TARVO_TEST_DATA "/relatorio_ricms_analitico.txt"));

    auto w = abre<TfrmRelRICMS>();
    escolhe(w->dblckFilial, s(u"-Filial 3"));
    escolhe(w->dblckUF, s(u"SP"), Qt::MatchStartsWith);
    w->dtpInicial->setDate(testing::dia(1));
    w->dtpFinal->setDate(testing::dia(31));
    w->rdbAnalitico->click();
    w->edtCodProd->setText(s(u"1"));
    w->ConsultaProduto();
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(dumps.size(), 1);
    const QStringList textos = tarvo::testing::dumpTexts(dumps.at(0));
    EXPECT_TRUE(textos.contains(s(u"Tipo Impressão: Analítico")));
    EXPECT_TRUE(textos.contains(s(u"10,00"))) << dumps.at(0).toStdString();
    EXPECT_TRUE(w->edtCodProd->text().isEmpty());
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{s(u"Produto deve ser informado!")});
}

// A source that fails is told, and no preview follows.
TEST_F(JanelasRessarcimento, AFailingSourceShowsItsMessageAndPreviewsNothing)
{
    auto w = abre<TfrmRelRICMS>();
    escolhe(w->dblckFilial, s(u"-Filial 3"));
    escolhe(w->dblckUF, s(u"SP"), Qt::MatchStartsWith);
    db.exec(s(u"ALTER TABLE NF_RESS_271_2000 RENAME TO NF_RESS_271_2000_X"));
    EXPECT_FALSE(w->actImprimirExecute());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().at(0).startsWith(
        s(u"Erro ao gerar informações da movimentação de ressarcimento! Msg Org: ")))
        << boxes.texts().at(0).toStdString();
    EXPECT_TRUE(dumps.isEmpty());
    db.exec(s(u"ALTER TABLE NF_RESS_271_2000_X RENAME TO NF_RESS_271_2000"));
}

// --- Excluded products.

TEST_F(JanelasRessarcimento, ExcludedProductsAreKeptPerCompany)
{
    db.exec(s(u"INSERT INTO NF_RESS_PRODUTOS_EXCLUIDOS (COD_EMP, COD_PROD) VALUES (1, 2),"
              " (2, 1), (2, 2)"));
    auto w = abre<TfrmProdutosExcRessarc>();
    EXPECT_EQ(w->windowTitle(), s(u":: Produtos Excluídos ::"));
    ASSERT_EQ(w->adodtsExcluidos.RecordCount(), 1);
    EXPECT_EQ(w->adodtsExcluidos.FieldByName(s(u"DESCRICAO")).AsString(), s(u"Produto 2"));

    // Another company's exclusion of product 1 does not block this company's.
    w->actNovo->trigger();
    w->edtCodProd->setText(s(u"1"));
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | ").toStdString();
    EXPECT_EQ(w->adodtsExcluidos.RecordCount(), 2);

    const struct {
        const char16_t *codigo;
        const char16_t *mensagem;
    } recusas[] = {{u"2", u"Produto já cadastrado."},
                   {u"", u"Produto deve ser selecionado!"},
                   {u"77", u"Produto não cadastrado!"}};
    for (const auto &r : recusas) {
        w->actNovo->trigger();
        w->edtCodProd->setText(s(r.codigo));
        boxes.clear();
        w->actSalvar->trigger();
        EXPECT_EQ(boxes.texts(), QStringList{s(r.mensagem)})
            << QString::fromUtf16(r.codigo).toStdString();
        w->actCancelar->trigger();
    }

    // Altered without a change, the row is not refused by itself.
    ASSERT_TRUE(w->adodtsExcluidos.Locate(s(u"COD_PROD"), 2));
    w->actAlterar->trigger();
    EXPECT_EQ(w->edtDescricao->text(), s(u"Produto 2"));
    boxes.clear();
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | ").toStdString();

    // Deleting removes this company's row only.
    ASSERT_TRUE(w->adodtsExcluidos.Locate(s(u"COD_PROD"), 2));
    boxes.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(
        db.scalar(s(u"SELECT COUNT(*) FROM NF_RESS_PRODUTOS_EXCLUIDOS WHERE COD_EMP = 1")).toInt(),
        1);
    EXPECT_EQ(
        db.scalar(s(u"SELECT COUNT(*) FROM NF_RESS_PRODUTOS_EXCLUIDOS WHERE COD_EMP = 2")).toInt(),
        2);
    EXPECT_EQ(w->adodtsExcluidos.RecordCount(), 1);
}

TEST_F(JanelasRessarcimento, AnEmptyCodeSearchesAndAChoiceFillsTheCode)
{
    auto w = abre<TfrmProdutosExcRessarc>();
    int escolha = 0;
    int pesquisas = 0;
    w->pesquisaProduto = [&](QWidget *) {
        ++pesquisas;
        return escolha;
    };
    w->actNovo->trigger();
    w->actPesquisarProdutoExecute();
    EXPECT_EQ(pesquisas, 1);
    EXPECT_TRUE(w->edtCodProd->text().isEmpty());
    escolha = 3;
    w->btnPesquisaProduto->click();
    EXPECT_EQ(pesquisas, 2);
    EXPECT_EQ(w->edtCodProd->text(), s(u"3"));
    EXPECT_EQ(w->edtDescricao->text(), s(u"Produto 3"));
    w->actSalvar->trigger();
    EXPECT_EQ(db.scalar(s(u"SELECT COD_PROD FROM NF_RESS_PRODUTOS_EXCLUIDOS")).toInt(), 3);
}

} // namespace
} // namespace tarvo::taxbooks
