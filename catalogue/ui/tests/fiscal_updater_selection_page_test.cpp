#include "catalogue/ui/fiscal_updater_selection_page.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/fiscal_updater_selection.h"
#include "framework/app/app_schema.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: products 1 ARROZ (summary, NCM 10063021), 2 FEIJAO (summary, no NCM), 3 ACUCAR
// (detailed, lines 5102/SP and 6102/RJ) and 4 OLEO (detailed, line 5405/SP); company 2:
// product 10, which no list of company 1 may show.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema},
                   u"CREATE TABLE TCFO (COD_EMP INTEGER NOT NULL, COD_CFO INTEGER NOT NULL,"
                   " COD_FISCAL VARCHAR(5), DESCRICAO VARCHAR(40), PRIMARY KEY (COD_EMP, COD_CFO));"
                   "CREATE TABLE T_ESTADOS (SIGLA VARCHAR(2) NOT NULL, DESCRICAO VARCHAR(30),"
                   " PRIMARY KEY (SIGLA))"_s};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    AtualizacaoFiscal dados;
    int passo = 3;
    std::unique_ptr<FiscalUpdaterSelectionPage> filtro;
    std::unique_ptr<FiscalUpdaterConfirmationPage> confirmacao;
    QString rodape;
    int quantidade = -1;

    explicit Fixture(OperacaoFiscal operacao)
    {
        dados.operacao = operacao;
        LinhaAtualizador nova;
        nova.insert(u"CFOP"_s, u"5102"_s);
        nova.insert(u"UF"_s, u"SP"_s);
        dados.linhasTrabalho = {nova};
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO) VALUES"
                " (1, 1, '5102', 'Venda'), (1, 2, '6102', 'Venda fora')"_s);
        db.exec(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO) VALUES ('RJ', 'Rio'), ('SP', 'SP')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 5, 'GRAOS'),"
                " (2, 6, 'OUTRA')"_s);
        db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO) VALUES (1, 3, 'ISENTO'),"
                " (2, 4, 'OUTRA')"_s);
        db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO) VALUES (1, 'KG',"
                " 'QUILOGRAMA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, TIPO_INF_FISC, NBM,"
                " CLASSE) VALUES (1, 1, 'ARROZ', '0', '10063021', 5),"
                " (1, 2, 'FEIJAO', '0', NULL, 5), (1, 3, 'ACUCAR', '1', '17019900', NULL),"
                " (1, 4, 'OLEO', '1', '15079011', NULL), (2, 10, 'ARROZ', '0', '10063021', 6)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS) VALUES"
                " (1, 3, '5102', 'SP', 18), (1, 3, '6102', 'RJ', 12), (1, 4, '5405', 'SP', 18)"_s);

        filtro = std::make_unique<FiscalUpdaterSelectionPage>(db, 1, dados);
        filtro->passoAtivo = [this] { return passo; };
        QObject::connect(filtro.get(), &FiscalUpdaterSelectionPage::quantidadeProdutos,
                         [this](const QString &texto, int n) {
                             rodape = texto;
                             quantidade = n;
                             confirmacao->atualizaQuantidade(n);
                         });
        confirmacao =
            std::make_unique<FiscalUpdaterConfirmationPage>(db, 1, dados, filtro->adodtsFiltros());
        filtro->CarregaListas();
        filtro->HabilitaFiltros(false);
        filtro->show();
    }

    // Step 2's "Avançar" with the product choice set to "Filtrar", then step 3 shown.
    void entraPasso3()
    {
        passo = 3;
        filtro->escolheFiltrar();
        filtro->dockpnlFiltroActivate();
    }

    QStringList codigos()
    {
        QStringList out;
        for (const auto &linha : linhasListaProdutos(filtro->adodtsFiltros()))
            out << linha.value(u"COD_PROD"_s).toString() + u'/' + linha.value(u"CFOP"_s).toString();
        return out;
    }

    static void escolhe(QComboBox *box, const QString &texto)
    {
        const int i = box->findText(texto);
        ASSERT_GE(i, 0) << qPrintable(texto);
        box->setCurrentIndex(i);
        Q_EMIT box->activated(i);
    }
};

TEST(FiscalUpdaterSelectionPage, CreateNewEntersStepThreeWithTheCompanysProductsAndANote)
{
    Fixture f(OperacaoFiscal::CriarNova);
    f.entraPasso3();
    EXPECT_FALSE(f.filtro->chkbxIncluiResumido->isVisible());
    EXPECT_TRUE(f.filtro->lblObsCriarNova->isVisible());
    EXPECT_TRUE(f.filtro->txtNBM->isEnabled());
    EXPECT_TRUE(f.filtro->dblckCodCFOPRegra->isEnabled());
    // Filtrar with nothing typed: products with an NCM, without the one that has 5102/SP.
    EXPECT_EQ(f.codigos(), (QStringList{u"1/"_s, u"4/"_s}));
    EXPECT_EQ(f.rodape, u"Quantidade de Produtos: 2"_s);
    EXPECT_FALSE(f.filtro->passado());
    // Both product lists: the company's classes only.
    EXPECT_EQ(f.filtro->dblckClasse->count(), 1);

    // Each key released in the description rebuilds the list.
    QTest::keyClicks(f.filtro->edtDescricaoProd, u"ole"_s);
    EXPECT_EQ(f.codigos(), QStringList{u"4/"_s});
    EXPECT_EQ(f.quantidade, 1);
    // A quote is only text.
    QTest::keyClicks(f.filtro->edtDescricaoProd, u"'"_s);
    EXPECT_TRUE(f.codigos().isEmpty());
    EXPECT_TRUE(f.boxes.texts().isEmpty());
}

TEST(FiscalUpdaterSelectionPage, FieldsRebuildOnlyWhileStepThreeIsShown)
{
    Fixture f(OperacaoFiscal::Copiar);
    f.entraPasso3();
    EXPECT_EQ(f.codigos(), (QStringList{u"3/5102"_s, u"3/6102"_s, u"4/5405"_s}));
    f.passo = 4;
    QTest::keyClicks(f.filtro->cxtxtCodProd, u"4"_s);
    EXPECT_EQ(f.quantidade, 3);
    f.passo = 3;
    QTest::keyClicks(f.filtro->cxtxtCodProd, u"x"_s); // refused: digits only
    EXPECT_EQ(f.filtro->cxtxtCodProd->text(), u"4"_s);
    f.filtro->cxtxtCodProdKeyUp();
    EXPECT_EQ(f.codigos(), QStringList{u"4/5405"_s});

    // "Inclui produtos com modelo fiscal resumido" adds the summary products.
    f.filtro->cxtxtCodProd->clear();
    f.filtro->chkbxIncluiResumido->click();
    EXPECT_EQ(f.codigos(), (QStringList{u"1/"_s, u"3/5102"_s, u"3/6102"_s, u"4/5405"_s}));
    // The CFOP rule's description box sets the code box; the rule keeps lines of that CFOP.
    Fixture::escolhe(f.filtro->dblckCFOPRegra, u"Venda fora"_s);
    EXPECT_EQ(f.filtro->dblckCodCFOPRegra->currentText(), u"6102"_s);
    EXPECT_EQ(f.codigos(), (QStringList{u"1/"_s, u"3/6102"_s}));
    f.filtro->rdbCFOPNaoExiste->click();
    EXPECT_EQ(f.codigos(), (QStringList{u"1/"_s, u"3/5102"_s, u"4/5405"_s}));
    f.filtro->btnLimparCFOPRegra->click();
    EXPECT_EQ(f.filtro->dblckCFOPRegra->currentIndex(), -1);
    EXPECT_EQ(f.quantidade, 4);
}

TEST(FiscalUpdaterSelectionPage, AdvanceChecksTheRuleAndTheList)
{
    Fixture f(OperacaoFiscal::Copiar);
    QSignalSpy avancou(f.filtro.get(), &FiscalUpdaterSelectionPage::avancar);
    f.entraPasso3();

    Fixture::escolhe(f.filtro->dblckCodCFOPRegra, u"5102"_s);
    f.filtro->btnAvancarFiltro->click();
    EXPECT_EQ(f.boxes.last().text, u"Obrigatório informar a UF"_s);
    EXPECT_EQ(avancou.count(), 0);

    f.filtro->cxtxtCodProd->setText(u"999"_s);
    Fixture::escolhe(f.filtro->dblckEstadosRegra, u"SP"_s);
    EXPECT_EQ(f.quantidade, 0);
    f.filtro->btnAvancarFiltro->click();
    EXPECT_EQ(f.boxes.last().text, u"0 registros para Copiar tributação entre produtos"_s);
    EXPECT_EQ(avancou.count(), 0);
    EXPECT_FALSE(f.filtro->passado());

    f.filtro->cxtxtCodProd->clear();
    f.filtro->cxtxtCodProdKeyUp();
    f.filtro->btnAvancarFiltro->click();
    EXPECT_EQ(avancou.count(), 1);
    EXPECT_TRUE(f.filtro->passado());
    ASSERT_EQ(f.dados.produtos.size(), 1);
    EXPECT_EQ(f.dados.produtos[0].value(u"COD_PROD"_s).toInt(), 3);
    EXPECT_EQ(f.dados.filtro.cfopRegra, u"5102"_s);
    EXPECT_EQ(f.dados.filtro.ufRegra, u"SP"_s);
    EXPECT_TRUE(f.dados.listaProdutosAberta);
    EXPECT_EQ(f.boxes.texts().size(), 2);

    // Entering the step again takes its flag back.
    f.filtro->dockpnlFiltroActivate();
    EXPECT_FALSE(f.filtro->passado());
}

TEST(FiscalUpdaterSelectionPage, AllProductsDisablesTheFiltersAndPassesEvenEmpty)
{
    Fixture f(OperacaoFiscal::CriarNova);
    QSignalSpy avancou(f.filtro.get(), &FiscalUpdaterSelectionPage::avancar);
    f.entraPasso3();
    f.filtro->rdbTodos->click();
    EXPECT_FALSE(f.filtro->txtNBM->isEnabled());
    EXPECT_FALSE(f.filtro->dblckCFOPRegra->isEnabled());
    EXPECT_EQ(f.codigos(), (QStringList{u"1/"_s, u"2/"_s, u"4/"_s}));

    f.db.exec(u"DELETE FROM CE_PRODUTOS WHERE COD_EMP = 1"_s);
    f.filtro->rdbTodos->click();
    EXPECT_EQ(f.quantidade, 0);
    f.filtro->btnAvancarFiltro->click();
    EXPECT_EQ(avancou.count(), 1);
    EXPECT_TRUE(f.boxes.texts().isEmpty());

    f.filtro->LimpaFiltros();
    EXPECT_FALSE(f.filtro->adodtsFiltros().Active());
    EXPECT_FALSE(f.filtro->passado());
    EXPECT_TRUE(f.filtro->rdbTodos->isChecked());
    EXPECT_TRUE(f.filtro->ckbPorSemelhanca->isChecked());
}

TEST(FiscalUpdaterSelectionPage, TotalCopyLocksTheChoiceAndTheCfopRule)
{
    Fixture f(OperacaoFiscal::CopiaTotal);
    f.entraPasso3();
    EXPECT_FALSE(f.filtro->cxrdgCFOP->isEnabled());
    EXPECT_FALSE(f.filtro->cxrdgTipoProduto->isEnabled());
    EXPECT_TRUE(f.filtro->chkbxIncluiResumido->isVisibleTo(f.filtro.get()));
    EXPECT_FALSE(f.filtro->lblObsCriarNova->isVisible());
    EXPECT_TRUE(f.filtro->edtDescricaoProd->isEnabled());
    EXPECT_EQ(f.codigos(), (QStringList{u"1/"_s, u"3/"_s, u"4/"_s}));
    Fixture::escolhe(f.filtro->dblckTextoFiscal, u"ISENTO"_s);
    EXPECT_EQ(f.filtro->dblckCodTextoFiscal->currentText(), u"3"_s);
    EXPECT_TRUE(f.codigos().isEmpty());
    f.filtro->btnLimparTextoFiscal->click();
    EXPECT_EQ(f.filtro->dblckCodTextoFiscal->currentIndex(), -1);
    EXPECT_EQ(f.quantidade, 3);
}

TEST(FiscalUpdaterConfirmationPage, UpdateShowsOnlyTheFilledColumns)
{
    Fixture f(OperacaoFiscal::Atualizar);
    LinhaAtualizador linha;
    linha.insert(u"ICMS"_s, 17.5);
    linha.insert(u"CST_IPI"_s, u"XX"_s);
    linha.insert(u"ALIQ_ICMS_EFETIVO"_s, 0.0);
    f.dados.linhasTrabalho = {linha};
    f.dados.camposPreenchidos = {u"ICMS"_s};
    f.entraPasso3();
    f.confirmacao->show();
    f.confirmacao->dockpnlConfirmacaoActivate();

    FiscalUpdaterConfirmationPage &c = *f.confirmacao;
    EXPECT_EQ(c.grdProdutos->height(), 235);
    EXPECT_EQ(c.lblDadosAtualizados->y(), 295);
    EXPECT_EQ(c.grdLinhas->y(), 310);
    EXPECT_EQ(c.grdLinhas->height(), 56);
    EXPECT_FALSE(c.chkSubstitui->isVisible());
    EXPECT_EQ(c.lblQuantidade->text(),
              u"Serão atualizados 3 produtos conforme os filtros informados para a ação"_s);

    const QAbstractItemModel *m = c.grdLinhas->model();
    const auto coluna = [&](const QString &nome) {
        return int(colunasGradeConfirmacao().indexOf(nome));
    };
    EXPECT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->headerData(coluna(u"ICMS"_s), Qt::Horizontal).toString(), u"% ICMS"_s);
    EXPECT_EQ(m->index(0, coluna(u"ICMS"_s)).data().toString(), u"17,50"_s);
    EXPECT_EQ(m->index(0, coluna(u"CST_IPI"_s)).data().toString(), u"XX-Não Definido"_s);
    EXPECT_FALSE(c.grdLinhas->isColumnHidden(coluna(u"ICMS"_s)));
    EXPECT_FALSE(c.grdLinhas->isColumnHidden(coluna(u"ALIQ_ICMS_EFETIVO"_s)));
    for (const char *oculta : {"CFOP", "UF", "SELECIONA", "CST_IPI", "COD_FISCAL", "CEST"})
        EXPECT_TRUE(c.grdLinhas->isColumnHidden(coluna(QLatin1String(oculta)))) << oculta;
    EXPECT_EQ(c.grdLinhas->currentIndex().row(), 0);
}

TEST(FiscalUpdaterConfirmationPage, TotalCopyShowsTheSelectionAndTheReplaceBox)
{
    Fixture f(OperacaoFiscal::CopiaTotal);
    LinhaAtualizador a;
    a.insert(u"CFOP"_s, u"5102"_s);
    a.insert(u"UF"_s, u"SP"_s);
    a.insert(u"COD_FISCAL"_s, 3);
    a.insert(u"UNID_TRIB"_s, u"KG"_s);
    a.insert(u"SELECIONA"_s, u"S"_s);
    LinhaAtualizador b = a;
    b.insert(u"UF"_s, u"RJ"_s);
    b.insert(u"SELECIONA"_s, u"N"_s);
    f.dados.linhasTrabalho = {a, b};
    f.entraPasso3();
    f.confirmacao->show();
    f.confirmacao->dockpnlConfirmacaoActivate();

    FiscalUpdaterConfirmationPage &c = *f.confirmacao;
    EXPECT_EQ(c.grdProdutos->height(), 155);
    EXPECT_EQ(c.lblDadosAtualizados->y(), 212);
    EXPECT_EQ(c.grdLinhas->y(), 230);
    EXPECT_EQ(c.grdLinhas->height(), 155);
    EXPECT_TRUE(c.chkSubstitui->isVisible());
    EXPECT_FALSE(c.chkSubstitui->isChecked());
    c.chkSubstitui->click();
    EXPECT_TRUE(f.dados.substitui);

    const QAbstractItemModel *m = c.grdLinhas->model();
    const auto coluna = [&](const char *nome) {
        return int(colunasGradeConfirmacao().indexOf(QLatin1String(nome)));
    };
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_FALSE(c.grdLinhas->isColumnHidden(coluna("SELECIONA")));
    EXPECT_TRUE(c.grdLinhas->isColumnHidden(coluna("CEST")));
    EXPECT_EQ(m->index(0, coluna("SELECIONA")).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(m->index(1, coluna("SELECIONA")).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(m->index(0, coluna("COD_FISCAL")).data().toString(), u"ISENTO"_s);
    EXPECT_EQ(m->index(0, coluna("UNID_TRIB")).data().toString(), u"QUILOGRAMA"_s);
    EXPECT_EQ(m->index(1, coluna("UF")).data().toString(), u"RJ"_s);
    // The product grids hide the tax columns for the total copy.
    EXPECT_TRUE(c.grdProdutos->model()->columnCount() < int(colunasListaProdutos().size()) - 20);

    QSignalSpy voltou(&c, &FiscalUpdaterConfirmationPage::retornar);
    QSignalSpy salvou(&c, &FiscalUpdaterConfirmationPage::salvar);
    c.btnRetornarConfirmacao->click();
    c.btnSalvar->click();
    EXPECT_EQ(voltou.count(), 1);
    EXPECT_EQ(salvou.count(), 1);
    c.Limpa();
    EXPECT_FALSE(c.chkSubstitui->isChecked());
}

} // namespace
