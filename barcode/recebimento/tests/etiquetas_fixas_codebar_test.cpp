/*
 * Checks the printed side of the labels: the built-in models, the choice of printer for a user and
 * the layouts stored by the company. Built-in models are rendered from label structs in memory and
 * compared through a text dump of their pages. The layout test first saves a real label and then
 * prints it by its code, changing the product's layout between prints. Page widths serve there as
 * the sign of which layout was chosen.
 */
#include "barcode/recebimento/etiquetas_fixas_codebar.h"

#include "barcode/etiqueta_recebimento.h"
#include "barcode/label_code.h"
#include "barcode/recebimento/layout_etiquetas_codebar.h"
#include "recebimento_fixture.h"

#include "framework/core/errors.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;
using tarvo::testing::RecebimentoFixture;

namespace {

// A label with every optional part filled, both tares included, so that a model has something to
// print in each place. The quantity of 1234.5 also exercises thousands and decimals.
stock::EtiquetaClassificacao etiquetaImpressa()
{
    stock::EtiquetaClassificacao e;
    e.codProd = 200;
    // The code is built from the same product, quantity and validity as the fields below; changing
    // one of them means changing both places and the golden files.
    e.codBarras = MontaCodigoEtiqueta(1, 2, u"202403001"_s, QDate(2024, 9, 30), 1234.5, u"UF"_s, 200, 7, 2);
    e.unid = u"KG"_s;
    e.qtd = 1234.5;
    e.peso = 1240;
    e.taraEmbalagem = 0.2;
    e.taraEmbalagemInt = 0.1;
    e.dtFabric = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    e.dtValidade = QDateTime(QDate(2024, 9, 30), QTime(0, 0));
    return e;
}

QString dados(const char *nome)
{
    // TARVO_TEST_DATA has to be a string literal macro, since it is joined to the slash at compile
    // time.
    return QStringLiteral(TARVO_TEST_DATA "/") + QString::fromLatin1(nome);
}

} // namespace

TEST(EtiquetasFixasCodeBar, TheBuiltInModelsMatchTheirGoldenDumps)
{
    const stock::EtiquetaClassificacao kg = etiquetaImpressa();
    // The second label differs in unit, quantity and inner tare, so one document covers both
    // captions and both the printed and the omitted inner tare.
    stock::EtiquetaClassificacao cx = kg;
    cx.unid = u"CX"_s;
    cx.qtd = 12;
    cx.taraEmbalagemInt = 0;

    // One page per label; "Peso Líquido:" for KG, "Quantidade:" otherwise.
    const report::Document d01 = EtiquetasFixas(stock::FormaImpressaoEtiqueta::Modelo01, {kg, cx}, u"PICANHA"_s);
    EXPECT_DOUBLE_EQ(d01.setup.widthMm, 85.0);
    EXPECT_DOUBLE_EQ(d01.setup.heightMm, 45.0);
    tarvo::testing::expectMatchesGolden(report::dumpPages(d01), dados("etiqueta_classificacao_01.txt"));

    // Model 03 adds the gross weight and the tares; the inner tare only when above 0.
    const report::Document d03 = EtiquetasFixas(stock::FormaImpressaoEtiqueta::Modelo03, {kg, cx}, u"PICANHA"_s);
    EXPECT_DOUBLE_EQ(d03.setup.widthMm, 80.0);
    EXPECT_DOUBLE_EQ(d03.setup.heightMm, 65.0);
    tarvo::testing::expectMatchesGolden(report::dumpPages(d03), dados("etiqueta_classificacao_03.txt"));

    // Model 02 has no golden dump here; its width and three captions are what is checked.
    const report::Document d02 = EtiquetasFixas(stock::FormaImpressaoEtiqueta::Modelo02, {cx}, u"PICANHA"_s);
    EXPECT_DOUBLE_EQ(d02.setup.widthMm, 75.0);
    const QString dump02 = report::dumpPages(d02);
    EXPECT_TRUE(dump02.contains(u"Un.:"_s));
    EXPECT_TRUE(dump02.contains(u"Quant.:"_s));
    EXPECT_TRUE(dump02.contains(u"PRODUZIDO EM"_s));
}

// Each kind of label reads its own column of the user's record. The stored name is trimmed, and
// NULL comes back as an empty string.
TEST(EtiquetasFixasCodeBar, TheUsersPrintersByKind)
{
    RecebimentoFixture f;
    f.db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, CFG_PATHPRINTER_ETIQUETA,"
              " PATHPRINTER_ETIQ_CODEBAR_UA) VALUES (1, 7, ' Zebra ', NULL)"_s);
    db::TRyApplicationContextUserData u;
    u.companyCode = 1;
    u.userCode = 7;
    // The user is held in static state that outlives this test, so it is reset at the end. The
    // checks in between are EXPECT, which lets the reset run even when one of them fails.
    db::TRyApplicationContext::SetUserData(u);
    EXPECT_EQ(ImpressoraEtiquetasCodeBar(f.db, u"UF"_s), u"Zebra"_s);
    EXPECT_EQ(ImpressoraEtiquetasCodeBar(f.db, u"UA"_s), QString());
    db::TRyApplicationContext::ResetForTesting();
}

TEST(EtiquetasFixasCodeBar, TheClassificationsNewLabelsPrintByTheUsersLayouts)
{
    RecebimentoFixture f;
    f.lote(u"140611001"_s);
    f.item(u"140611001"_s, 1, 1306, u"KG"_s, 100);
    EtiquetaDigitada e;
    e.qtd = 18;
    e.fabricacao = QDate(2014, 6, 10);
    e.validade = QDate(2014, 10, 30);
    const QString codigo =
        GravaEtiquetaRecebimento(f.db, *LeItemRecebimento(f.db, 1, 1, u"140611001"_s, 1), e, u"ANA"_s).codigo;
    // A plain EXPECT_THROW would not allow the text to be compared, so the exception is caught by
    // hand and the case of no exception is reported explicitly.
    try {
        EtiquetasPersonalizadas(f.db, 1, {codigo}, u"UF"_s);
        ADD_FAILURE() << "printed without a layout";
    } catch (const Error &x) {
        EXPECT_EQ(x.message(), u"ATENÇÃO! ETIQUETA NÃO FOI IMPRESSA! \rNão foi possível encontrar modelo "
                               "personalizado de etiqueta UF para este produto!"_s);
    }
    // A layout the product names wins over the company's default; one that is gone is said.
    f.db.exec(u"INSERT INTO LG_CODEBAR_LAYOUT_ETIQUETAS (COD_EMP, COD_LAYOUT, NOME_LAYOUT, MODELO_ETIQUETA,"
              " PADRAO, MODELO_PERSONALIZADO, ARQUIVO_PERSONALIZADO) VALUES (1, 1, 'PADRAO', 0, 'S', 0, ?),"
              " (1, 2, 'CAIXA', 0, 'N', 0, ?)"_s,
              {TextoDesignLayoutCodeBar(DesignInicialLayoutCodeBar(0, ModeloLayoutCodeBar::Padrao),
                                        ModeloLayoutCodeBar::Padrao)
                   .toUtf8(),
               TextoDesignLayoutCodeBar(DesignInicialLayoutCodeBar(1, ModeloLayoutCodeBar::Padrao),
                                        ModeloLayoutCodeBar::Padrao)
                   .toUtf8()});
    // The product names no layout yet, so the one marked PADRAO = 'S' is used, and its page is 85
    // mm wide.
    EXPECT_DOUBLE_EQ(EtiquetasPersonalizadas(f.db, 1, {codigo}, u"UF"_s).setup.widthMm, 85.0);
    f.db.exec(u"UPDATE CE_PRODUTOS SET COD_ETIQUETA_CODEBAR_UF = 2 WHERE COD_PROD = 1306"_s);
    const report::Document caixa = EtiquetasPersonalizadas(f.db, 1, {codigo}, u"UF"_s);
    EXPECT_DOUBLE_EQ(caixa.setup.widthMm, 297.0); // the UA starting design, A4 landscape
    EXPECT_TRUE(tarvo::testing::dumpTexts(report::dumpPages(caixa)).contains(u"QUEIJO MUSSARELA"_s));
    // Layout 3 was not inserted. The print has to fail even though a default exists, because
    // falling back would print the wrong label unnoticed.
    f.db.exec(u"UPDATE CE_PRODUTOS SET COD_ETIQUETA_CODEBAR_UF = 3 WHERE COD_PROD = 1306"_s);
    EXPECT_THROW(EtiquetasPersonalizadas(f.db, 1, {codigo}, u"UF"_s), Error);
}
