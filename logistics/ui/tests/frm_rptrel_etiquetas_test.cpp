// The stock label window offscreen: what each kind and size shows, the selection's list and
// its refusal, the quantity, the laid-out label pages of each built-in kind (page dumps beside
// the tests), shelf labels without a layout, and its fit on a clerk's screen.

#include "logistics/ui/frm_rptrel_etiquetas.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/designs_etiqueta.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Company 1, branch 1: class 3 FRIOS prints labels; products 8 QUEIJO MUSSARELA FATIADO
// (bar code of 5 digits), 9 PRESUNTO and 10 MORTADELA, brand TIROLEZ shown (HAB_DIG_DESCR_PRODUTO
// "S").
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    sales::registerSalesSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    QStringList telas; // the page dumps shown
    QStringList impressas;
    std::unique_ptr<TfrmrptrelEtiquetas> w;

    Fixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_DIG_DESCR_PRODUTO) VALUES ('S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL NORTE')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO, IMP_ETIQ) VALUES"
                " (1, 3, 'FRIOS', 'S'), (1, 5, 'LIMPEZA', 'N')"_s);
        db.exec(u"INSERT INTO CE_MARCAS (COD_EMP, COD_MARCAS, DESCRICAO) VALUES"
                " (1, 1, 'TIROLEZ')"_s);
        db.exec(u"INSERT INTO CE_GRUPOS (COD_EMP, COD_GRUPO, DESCRICAO) VALUES (1, 1, 'GERAL')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 7, 'LATICINIOS SUL')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE, MARCA,"
                " GRUPO, FABRICANTE, INC_ICM, PROCODBAR, VR_VENDA) VALUES"
                " (1, 8, 'QUEIJO MUSSARELA FATIADO', 'KG', 3, 1, 1, 7, 'S', '12345', 32.9),"
                " (1, 9, 'PRESUNTO', 'KG', 3, 1, 1, 7, 'S', '7891234567895', 25.5),"
                " (1, 10, 'MORTADELA', 'KG', 3, 1, 1, 7, 'S', NULL, 1234.5)"_s);
        w = std::make_unique<TfrmrptrelEtiquetas>(db, nullptr);
        w->destinos.tela = [this](const report::Document &d, const QString &) {
            telas << report::dumpPages(d);
            ultima = d;
        };
        w->destinos.impressora = [this](const report::Document &d, const QString &) {
            impressas << report::dumpPages(d);
        };
        w->resize(1016, 660);
        w->show();
        QCoreApplication::processEvents();
    }
    ~Fixture()
    {
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }

    void tamanho(const QString &texto)
    {
        w->rbArgox->setChecked(true);
        const QList<QListWidgetItem *> itens = w->lstTamanho->findItems(texto, Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1) << texto.toStdString();
        w->lstTamanho->setCurrentItem(itens.first());
    }

    report::Document ultima;
};

QString dados(const char *arquivo)
{
    return QStringLiteral(TARVO_TEST_DATA "/") + QLatin1String(arquivo);
}

// The first printed page as a picture, for a look: TARVO_PICTURES names the folder.
void salvaFigura(const report::Document &d, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("TARVO_PICTURES");
    if (pasta.isEmpty() || d.pages.empty())
        return;
    constexpr double kPontosPorMm = 8.0;
    QImage imagem(int(d.setup.widthMm * kPontosPorMm), int(d.setup.heightMm * kPontosPorMm),
                  QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    report::paintPage(p, d.pages.front(), kPontosPorMm);
    p.end();
    imagem.save(pasta + u'/' + nome + u".png"_s);
}

} // namespace

TEST(FrmRptrelEtiquetas, EachKindAndSizeShowsItsControls)
{
    Fixture f;
    EXPECT_EQ(f.w->windowTitle(), u"::Impressão de Etiquetas ::"_s);
    EXPECT_TRUE(f.w->rbGeral->isChecked());
    EXPECT_TRUE(f.w->rbClasse->isChecked());
    EXPECT_TRUE(f.w->rbDescricao->isChecked());
    EXPECT_EQ(f.w->edtQuantidade->text(), u"1"_s);
    EXPECT_EQ(f.w->cbxFilial->currentText(), u"001-MATRIZ"_s);
    EXPECT_EQ(f.w->cbxListaPreco->count(), 1) << "blank only: no list in force";
    const struct {
        const char *tipo;
        const char *tamanho;
        bool tamanhos, filial, quantidade, validade;
    } cases[] = {
        {"Descrição", "", false, false, false, false},
        {"Cód. Barras", "", false, false, false, false},
        {"Argox", "", true, true, false, false},
        {"Argox", "8cm x 3cm", true, true, false, false},
        {"Argox", "3cm x 2,6cm (4 colunas)", true, true, true, true},
        {"Argox", "Personalizada", true, true, true, false},
        {"Argox", "Gôndola (personalizada)", true, true, true, false},
    };
    for (const auto &c : cases) {
        const QString tipo = QString::fromUtf8(c.tipo);
        for (QRadioButton *b : {f.w->rbDescricao, f.w->rbCodBarras, f.w->rbArgox})
            if (b->text() == tipo)
                b->setChecked(true);
        if (*c.tamanho)
            f.tamanho(QString::fromUtf8(c.tamanho));
        else
            f.w->lstTamanho->setCurrentRow(-1);
        const std::string nome = std::string(c.tipo) + " " + c.tamanho;
        EXPECT_EQ(f.w->lstTamanho->isVisible(), c.tamanhos) << nome;
        EXPECT_EQ(f.w->cbxFilial->isEnabled(), c.filial) << nome;
        EXPECT_EQ(f.w->pnlQuantidade->isVisible(), c.quantidade) << nome;
        EXPECT_EQ(f.w->ckbValidade->isVisible(), c.validade) << nome;
    }
    // The validity picker follows its box.
    EXPECT_FALSE(f.w->dtpValidade->isEnabled());
    f.w->ckbValidade->setChecked(true);
    EXPECT_TRUE(f.w->dtpValidade->isEnabled());
    EXPECT_EQ(f.w->dtpValidade->displayFormat(), u"MM/yyyy"_s);
    tarvo::testing::expectFitsClerkScreens(f.w.get(), u"TfrmrptrelEtiquetas"_s);
}

TEST(FrmRptrelEtiquetas, SelectingItemsAndTheRefusalWithNoneTicked)
{
    Fixture f;
    EXPECT_FALSE(f.w->edtPesquisa->isEnabled());
    EXPECT_EQ(f.w->lblPesquisa->text(), u"Classe"_s);
    f.w->rbSelecionaItem->setChecked(true);
    EXPECT_TRUE(f.w->edtPesquisa->isEnabled());
    ASSERT_EQ(f.w->clbItens->count(), 1) << "only the classes that print labels";
    EXPECT_EQ(f.w->clbItens->item(0)->text(), u"FRIOS"_s);

    f.w->rbProduto->setChecked(true);
    EXPECT_TRUE(f.w->rbGeral->isChecked()) << "a new filter returns to Geral";
    EXPECT_EQ(f.w->clbItens->count(), 0);
    EXPECT_FALSE(f.w->edtPesquisa->isEnabled());
    EXPECT_EQ(f.w->lblPesquisa->text(), u"Produto"_s);
    f.w->rbSelecionaItem->setChecked(true);
    EXPECT_EQ(f.w->clbItens->count(), 3);
    // Each key released refills the list.
    QTest::keyClicks(f.w->edtPesquisa, u"pre"_s);
    ASSERT_EQ(f.w->clbItens->count(), 1);
    EXPECT_EQ(f.w->clbItens->item(0)->text(), u"PRESUNTO"_s);
    for (int n = 0; n < 3; ++n)
        QTest::keyClick(f.w->edtPesquisa, Qt::Key_Backspace);
    EXPECT_EQ(f.w->clbItens->count(), 3) << "an empty search lists every product";
    QTest::keyClicks(f.w->edtPesquisa, u"pre"_s);

    f.w->actImprimir->trigger();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Selecione um ou mais itens para efetuar a pesquisa."_s});
    EXPECT_TRUE(f.telas.isEmpty());
    f.boxes.clear();
    f.w->clbItens->item(0)->setCheckState(Qt::Checked);
    f.w->actImprimir->trigger();
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(f.telas.size(), 1);
    EXPECT_TRUE(f.telas.first().contains(u"PRESUNTO"_s));
    EXPECT_FALSE(f.telas.first().contains(u"MORTADELA"_s));
}

TEST(FrmRptrelEtiquetas, QuantityBlankOrZeroBecomesOneOnLeaving)
{
    Fixture f;
    f.tamanho(u"3cm x 2,6cm (4 colunas)"_s);
    for (const QString &texto : {QString(), u"0"_s}) {
        f.w->edtQuantidade->setText(texto);
        Q_EMIT f.w->edtQuantidade->editingFinished();
        EXPECT_EQ(f.w->edtQuantidade->text(), u"1"_s) << texto.toStdString();
    }
    f.w->edtQuantidade->setText(u"2"_s);
    Q_EMIT f.w->edtQuantidade->editingFinished();
    EXPECT_EQ(f.w->edtQuantidade->text(), u"2"_s);
}

TEST(FrmRptrelEtiquetas, PriceLabelsTwoARowTheLastOneAlone)
{
    Fixture f;
    f.w->actImprimir->trigger();
    ASSERT_EQ(f.telas.size(), 1) << f.boxes.texts().join(u'|').toStdString();
    tarvo::testing::expectMatchesGolden(f.telas.first(), dados("etiquetas_descricao.dump"));
    ASSERT_EQ(f.ultima.pages.size(), 1);
    EXPECT_DOUBLE_EQ(f.ultima.setup.widthMm, 210);
    salvaFigura(f.ultima, u"etiquetas_descricao"_s);
}

TEST(FrmRptrelEtiquetas, BarCodeSheetRepeatsEachProductAsAsked)
{
    Fixture f;
    f.w->edtQuantidade->setText(u"3"_s); // hidden here, and still the count
    f.w->rbCodBarras->setChecked(true);
    f.w->actImprimir->trigger();
    ASSERT_EQ(f.telas.size(), 1) << f.boxes.texts().join(u'|').toStdString();
    const QString &dump = f.telas.first();
    EXPECT_EQ(dump.count(u"barcode 000000012345"_s), 3) << dump.toStdString();
    EXPECT_EQ(dump.count(u"barcode 789123456789"_s), 3) << dump.toStdString();
    EXPECT_EQ(dump.count(u"barcode 000000000000"_s), 3) << dump.toStdString();
    EXPECT_DOUBLE_EQ(f.ultima.setup.widthMm, 219.355);
    EXPECT_DOUBLE_EQ(f.ultima.setup.heightMm, 283.871);
    salvaFigura(f.ultima, u"etiquetas_codigo_barras"_s);
    // Two across: the second label of a row starts at the second column.
    const QStringList linhas = dump.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(linhas.size(), 4);
    EXPECT_TRUE(linhas.at(0).startsWith(u"1 17.7 11.9 barcode"_s)) << linhas.at(0).toStdString();
    EXPECT_TRUE(linhas.at(2).startsWith(u"1 88.6 11.9 barcode"_s)) << linhas.at(2).toStdString();
}

TEST(FrmRptrelEtiquetas, FourColumnLabelsTurnedWithValidityAndEan)
{
    Fixture f;
    f.tamanho(u"3cm x 2,6cm (4 colunas)"_s);
    f.w->ckbValidade->setChecked(true);
    f.w->dtpValidade->setDate(QDate(2025, 5, 1));
    f.w->actImprimir->trigger();
    ASSERT_EQ(f.telas.size(), 1) << f.boxes.texts().join(u'|').toStdString();
    const QString &dump = f.telas.first();
    tarvo::testing::expectMatchesGolden(dump, dados("etiquetas_quatro_colunas.dump"));
    EXPECT_EQ(dump.count(u"text@90 VAL05/2025"_s), 3);
    EXPECT_EQ(dump.count(u"barcode@90 "_s), 3);
    EXPECT_DOUBLE_EQ(f.ultima.setup.widthMm, 106.68);

    salvaFigura(f.ultima, u"etiquetas_quatro_colunas"_s);

    f.telas.clear();
    f.w->ckbValidade->setChecked(false);
    f.w->actImprimir->trigger();
    ASSERT_EQ(f.telas.size(), 1);
    EXPECT_FALSE(f.telas.first().contains(u"VAL"_s)) << "no validity unchecked";
}

TEST(FrmRptrelEtiquetas, EightByThreeLabelOnePerProduct)
{
    Fixture f;
    f.tamanho(u"8cm x 3cm"_s);
    f.w->actImprimir->trigger();
    ASSERT_EQ(f.telas.size(), 1) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(f.ultima.pages.size(), 3);
    EXPECT_DOUBLE_EQ(f.ultima.setup.widthMm, 104.902);
    const QString &dump = f.telas.first();
    EXPECT_TRUE(dump.contains(u"text KG - 32,90"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text 000000012345"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text TIROLEZ"_s)) << dump.toStdString();
    salvaFigura(f.ultima, u"etiquetas_oito_por_tres"_s);
    // With the brand hidden, no brand line.
    f.db.exec(u"UPDATE CE_PARAMETRO SET HAB_DIG_DESCR_PRODUTO = 'N'"_s);
    f.w->actImprimir->trigger();
    ASSERT_EQ(f.telas.size(), 2);
    EXPECT_FALSE(f.telas.at(1).contains(u"TIROLEZ"_s));
}

TEST(FrmRptrelEtiquetas, ShelfLabelsWithoutALayoutPrintNothing)
{
    Fixture f;
    f.tamanho(u"Gôndola (personalizada)"_s);
    f.w->actImprimir->trigger();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Não existe layout de etiqueta gôndola criado!\rNecessário a criação"
                          " em Comercial - Vendas - Processos - Layout Etiquetas"_s});
    EXPECT_TRUE(f.telas.isEmpty());
    EXPECT_TRUE(f.impressas.isEmpty());
}

TEST(FrmRptrelEtiquetas, CustomLabelsOfTheTickedProductsThroughTheBranchsLayout)
{
    Fixture f;
    f.db.exec(u"UPDATE CE_PRODUTOS SET TEXTO_AUX1 = DESCRICAO || '|LINHA 2'"_s);
    f.w->rbProduto->setChecked(true);
    f.w->rbSelecionaItem->setChecked(true);
    const QList<QListWidgetItem *> presunto =
        f.w->clbItens->findItems(u"PRESUNTO"_s, Qt::MatchExactly);
    ASSERT_EQ(presunto.size(), 1);
    presunto.first()->setCheckState(Qt::Checked);
    f.tamanho(u"Personalizada"_s);
    f.w->edtQuantidade->setText(u"2"_s);

    f.w->actImprimir->trigger();
    ASSERT_EQ(f.boxes.texts().size(), 1);
    EXPECT_TRUE(f.boxes.texts().first().startsWith(
        u"Não existe um layout criado com modelo Tipo Etiqueta 2."_s))
        << f.boxes.texts().first().toStdString();
    EXPECT_TRUE(f.telas.isEmpty());
    f.boxes.clear();

    f.db.exec(u"INSERT INTO VD_LAYOUT_ETIQUETAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
              " TIPO_ETIQUETA, TEMPLATE) VALUES (1, 1, 1, 'PERSONALIZADA', 2, ?)"_s,
              {TextoDesignEtiqueta(DesignPadraoEtiqueta(RelatorioEtiqueta::Prod), 2).toUtf8()});
    f.w->actImprimir->trigger();
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(f.telas.size(), 1);
    EXPECT_EQ(f.telas.first().count(u"PRESUNTO"_s), 2) << f.telas.first().toStdString();
    EXPECT_FALSE(f.telas.first().contains(u"MORTADELA"_s));
}
