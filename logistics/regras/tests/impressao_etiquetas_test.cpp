// The label service: layouts selected per company, branch and type, stored designs bound to
// their type's data, the weight, production and custom labels with their destinations and
// messages, the shelf promotion line, the split function in SQL and the preview samples.

#include "logistics/impressao_etiquetas.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "production/production_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Gives the default design of a report in the byte form a layout row stores. The type is written
// into the text on its own, so a test can store it in a row of another type, as the production
// label test does with a type 1 design in a type 3 layout.
QByteArray designTexto(RelatorioEtiqueta relatorio, int tipo)
{
    return TextoDesignEtiqueta(DesignPadraoEtiqueta(relatorio), tipo).toUtf8();
}

// Seeds one small company and makes it, with user 5, the current application context. The label
// calls in the tests are given no company, and the rows of company 2 are there to show up if a
// query forgets to filter. The expected texts, counts and codes below come from these rows, so
// changing one here changes several tests.
struct ServicoEtiquetas {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    sales::registerSalesSchema, registerLogisticsSchema,
                                    production::registerProductionSchema}};
    // Bound to the database inside t, so t must stay declared before it: members are initialised
    // in declaration order.
    db::Database &db = t.db();
    // Records the message boxes, so a test can tell a failure shown to the user from one raised to
    // the caller.
    tarvo::testing::ScriptedMessages boxes;

    ServicoEtiquetas()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA SOUZA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // The printer is stored with a space on each side on purpose: the weight label test
        // expects the bare name ZEBRA at the printer destination, so the value has to be trimmed
        // on the way.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO,"
                " CFG_PATHPRINTER_ETIQUETA) VALUES (1, 5, 'ANA SOUZA', 'ANA', ' ZEBRA ')"_s);
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, ENDERECO, CIDADE, UF)"
                " VALUES (1, 'DISTRIBUIDORA SUL', 'RUA A', 'LONDRINA', 'PR')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 3, 'FRIOS'), (1, 4, 'SECOS')"_s);
        // Products 8 and 9 share class 3 and product 10 is alone in class 4. Company 2 repeats
        // code 8 in class 3, so a missing company filter would add a row. Product 9 has null
        // auxiliary texts, which sends nulls through the split into parts.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE, INC_ICM,"
                " PROCODBAR, TEXTO_AUX1, TEXTO_AUX2, TMP_VIDA) VALUES"
                " (1, 8, 'QUEIJO MUSSARELA', 'KG', 3, 'S', '7891234567895', 'A1|A2|A3|A4',"
                " 'B1|B2', 30),"
                " (1, 9, 'PRESUNTO', 'KG', 3, 'S', NULL, NULL, NULL, 20),"
                " (1, 10, 'ARROZ', 'FD', 4, 'S', NULL, 'X|Y', NULL, 365),"
                " (2, 8, 'OUTRA EMPRESA', 'UN', 3, 'S', NULL, NULL, NULL, 0)"_s);
        // The customer's own address and the delivery address differ in street and city. City 41
        // has no row in TCIDADES and city 40 has, so CAMBE on the label can only come from the
        // delivery city.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, ENDERECO,"
                " CIDADE, UF, ITNCOD, ENDERECO_E, CIDADE_E) VALUES"
                " (1, 77, 'MERCADO BOM PRECO LTDA', 'BOM PRECO', 'RUA B', 41, 'PR', 2,"
                " 'AV ENTREGA', 40)"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 40, 'CAMBE', 'PR')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 2, 'NORTE')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 4, 'JOAO')"_s);
        // Order 50 is open and order 51 is cancelled. Neither is in situation F, which the preview
        // test relies on before it changes order 50. The volume of 3 is what later gives that
        // preview three rows.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, SITUACAO,"
                " VOLUME, SEQ_ENTREGA) VALUES (1, 50, 1, 77, 4, 'A', '3', 6),"
                " (1, 51, 1, 77, 4, 'C', NULL, NULL)"_s);
        // The two kinds of cancellation are kept apart: item 2 of order 50 is cancelled in a live
        // order, while item 1 of order 51 is live in a cancelled order. Each refusal can then be
        // tested without the other.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_TOTAL,"
                " CANCELADO) VALUES (1, 50, 1, '8', 'KG', 2, 45.5, 'N'),"
                " (1, 50, 2, '9', 'KG', 1, 10, 'S'), (1, 51, 1, '8', 'KG', 1, 10, 'N')"_s);
    }
    // The context is static and outlives the fixture; without the reset the next test in the
    // process would start with company 1 and user 5 already set.
    ~ServicoEtiquetas() { db::TRyApplicationContext::ResetForTesting(); }

    // The design is a QVariant so that a row can also be stored with a null one. The name is built
    // from the code, for instance LAYOUT 4, and the tests recognise the chosen layout by that name
    // in the screen title.
    void layout(int codigo, int filial, int tipo, const QVariant &design, int empresa = 1)
    {
        db.exec(u"INSERT INTO VD_LAYOUT_ETIQUETAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
                " TIPO_ETIQUETA, TEMPLATE) VALUES (?, ?, ?, ?, ?, ?)"_s,
                {empresa, filial, codigo, u"LAYOUT %1"_s.arg(codigo), tipo, design});
    }
};

// What reached each destination.
struct DestinosGravados {
    QStringList tela;       // titles
    QStringList impressora; // printer names
    // Overwritten by either destination, so it holds just the most recent document and stays empty
    // when nothing was delivered.
    QString ultima;         // the last labels' page dump
    // Set by the screen destination only; after a print it still holds its previous value.
    report::PageSetup pagina;
    // When true, the printer destination throws instead of recording.
    bool falha = false;
    // Both callbacks capture this, so the object has to stay alive and in place for as long as the
    // returned destinations are in use.
    DestinosEtiqueta destinos()
    {
        DestinosEtiqueta d;
        d.tela = [this](const report::Document &e, const QString &titulo) {
            tela << titulo;
            ultima = report::dumpPages(e);
            pagina = e.setup;
        };
        d.impressora = [this](const report::Document &e, const QString &nome) {
            // Thrown before anything is recorded, so a failed print leaves the printer list and
            // the dump untouched.
            if (falha)
                throw Error(u"impressora desligada"_s);
            impressora << nome;
            ultima = report::dumpPages(e);
        };
        return d;
    }
};

} // namespace

TEST(ImpressaoEtiquetas, EachReportsOwnDesignReadsOnlyItsTypesData)
{
    // Type 0 is served by two reports that read the same source, so the type alone does not
    // identify a report. The other types have one report and one source each. Sizes are in
    // millimetres.
    const struct {
        RelatorioEtiqueta relatorio;
        int tipo;
        const char *nome;
        const char *fonte;
        double largura, altura;
    } cases[] = {
        {RelatorioEtiqueta::Etiqueta, 0, "pprptEtiqueta", "DBPipeline1", 100, 40},
        {RelatorioEtiqueta::ImpEtiqueta, 0, "pprptImpEtiqueta", "DBPipeline1", 100, 40},
        {RelatorioEtiqueta::PCPProd, 1, "pprptPCPProd", "DBPCPProd", 100, 80},
        {RelatorioEtiqueta::Prod, 2, "pprptProd", "DBProd", 106.68, 33.02},
        {RelatorioEtiqueta::EtiqGondola, 3, "pprptEtiqGondola", "dbEtiqGondola", 90, 30},
        {RelatorioEtiqueta::VolumesPD, 4, "pprptVolumesPD", "dbVolumesPD", 85, 65},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(NomeRelatorioEtiqueta(c.relatorio), QString::fromLatin1(c.nome));
        const report::ReportTemplate t = DesignPadraoEtiqueta(c.relatorio);
        EXPECT_EQ(t.dataSource, QString::fromLatin1(c.fonte)) << c.nome;
        EXPECT_DOUBLE_EQ(t.page.widthMm, c.largura) << c.nome;
        EXPECT_DOUBLE_EQ(t.page.heightMm, c.altura) << c.nome;
        // The four margins are checked through their sum, which is enough to show each is zero as
        // long as none is negative.
        EXPECT_DOUBLE_EQ(t.page.leftMm + t.page.topMm + t.page.rightMm + t.page.bottomMm, 0);
        // Stored and read back, it still binds to its own source only.
        const QString texto = TextoDesignEtiqueta(t, c.tipo);
        EXPECT_NO_THROW(LeDesignEtiqueta(texto, c.tipo)) << c.nome;
        // The stored text is read back under a type that is not its own: a type 0 design as type
        // 4, and types 1, 3 and 4 as type 0. Type 2 is skipped, so this loop tells nothing about
        // reading its design under another type.
        if (c.tipo != 2) {
            EXPECT_THROW(LeDesignEtiqueta(texto, c.tipo == 0 ? 4 : 0), Error) << c.nome;
        }
    }
    // A design reading a field its source lacks is refused by name.
    report::ReportTemplate t = DesignPadraoEtiqueta(RelatorioEtiqueta::VolumesPD);
    // The first item is turned into a field item, whatever kind it was in the default design, so
    // that SENHA is taken as a column to read.
    t.detail.items.front().field = u"SENHA"_s;
    t.detail.items.front().source = report::TextSource::Field;
    // A plain try block is used because the message matters as well as the throw: it must name
    // both the field and the data source. Reaching ADD_FAILURE means the design was accepted.
    try {
        LeDesignEtiqueta(TextoDesignEtiqueta(t, 4), 4);
        ADD_FAILURE() << "read";
    } catch (const Error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  u"O campo \"SENHA\" não existe na fonte de dados \"dbVolumesPD\"."_s);
    }
}

TEST(ImpressaoEtiquetas, TheShelfPromotionLineIsComputedPerLabel)
{
    // Numbers are written with a point for thousands, a comma for decimals and two decimals, so
    // 1234.5 becomes 1.234,50. A quantity that is zero, negative or null gives an empty line,
    // whatever the price.
    const struct {
        QVariant qtd;
        QVariant valor;
        const char *linha;
    } cases[] = {
        {12, 9.9, "Na compra de 12,00 unidades, pague R$9,90 cada!"},
        {1234.5, 1000, "Na compra de 1.234,50 unidades, pague R$1.000,00 cada!"},
        {0, 9.9, ""},
        {-3, 9.9, ""},
        {QVariant(), 9.9, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LinhaPromocaoGondola(c.qtd, c.valor), QString::fromUtf8(c.linha));
    // One product with a promotion and one without; the zeros in the second row must leave its
    // line empty without dropping its label.
    db::RowSet dados;
    dados.columns = {u"DESC_PROD"_s, u"VR_VENDA"_s, u"QTD_MIN_PROMO_QTD"_s,
                     u"VLR_VENDA_PROMO_QTD"_s};
    dados.rows = {{u"QUEIJO"_s, 10.5, 12, 9.9}, {u"ARROZ"_s, 20, 0, 0}};
    // The report's own design as a layout stores it.
    const report::ReportTemplate gravado = LeDesignEtiqueta(
        TextoDesignEtiqueta(DesignPadraoEtiqueta(RelatorioEtiqueta::EtiqGondola), 3), 3);
    // Each data row becomes a label on a page of its own, hence two pages for two rows.
    const report::Document d = MontaEtiquetasLayout(gravado, 3, dados);
    ASSERT_EQ(d.pages.size(), 2u);
    const QStringList textos = tarvo::testing::dumpTexts(report::dumpPages(d));
    EXPECT_TRUE(textos.contains(u"Na compra de 12,00 unidades, pague R$9,90 cada!"_s));
    EXPECT_TRUE(textos.contains(u"10,50"_s));
    // The hidden quantity and promotion price print nowhere.
    EXPECT_FALSE(textos.contains(u"12,00"_s));
    EXPECT_FALSE(textos.contains(u"9,90"_s));
}

TEST(ImpressaoEtiquetas, TheSplitFunctionRunsInsideSql)
{
    ServicoEtiquetas f;
    // Parts count from 1. An empty part still takes its place, so in A||C the C is part 3. Part 0
    // and a part past the last give an empty text. A null result also converts to an empty string
    // here, so the null case does not tell null from empty.
    const struct {
        QVariant texto;
        int parte;
        const char *esperado;
    } cases[] = {
        {u"A1|A2|A3|A4"_s, 2, "A2"}, {u"A1|A2"_s, 3, ""}, {u"A||C"_s, 3, "C"},
        {u""_s, 1, ""},              {u"A|B"_s, 0, ""},   {QVariant(QMetaType(QMetaType::QString)), 1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(f.db.scalar(u"SELECT FN_ERP_SEPARADOR(?, '|', ?)"_s, {c.texto, c.parte})
                      .toString(),
                  QString::fromUtf8(c.esperado))
            << c.texto.toString().toStdString() << " " << c.parte;
}

TEST(ImpressaoEtiquetas, TheWeightLabelGoesWhereItsDestinationSays)
{
    ServicoEtiquetas f;
    // Three type 0 layouts: branch 1 has a complete one, branch 2 has one without a design, and
    // company 2 has one that also sits in branch 1. Expecting the title LAYOUT 1 therefore checks
    // the choice by company as well as by branch.
    f.layout(1, 1, 0, designTexto(RelatorioEtiqueta::Etiqueta, 0));
    f.layout(2, 2, 0, QVariant(QMetaType(QMetaType::QByteArray)));
    f.layout(3, 1, 0, designTexto(RelatorioEtiqueta::Etiqueta, 0), 2); // another company's

    // The weight is handed in, not read from the order, and comes back without its fourth decimal:
    // 2.7504 becomes 2.75.
    const db::RowSet dados = PRC_ERP_CONS_ETIQUETA_PESOITEM(f.db, 1, 50, 1, 2.7504);
    ASSERT_EQ(dados.size(), 1);
    EXPECT_EQ(dados.value(0, u"RAZAO_SOCIAL"_s).toString(), u"MERCADO BOM PRECO LTDA"_s);
    EXPECT_EQ(dados.value(0, u"DESCRICAO"_s).toString(), u"QUEIJO MUSSARELA"_s);
    EXPECT_DOUBLE_EQ(dados.value(0, u"PESO"_s).toDouble(), 2.75);
    EXPECT_EQ(dados.value(0, u"ITINERARIO"_s).toString(), u"NORTE"_s);
    EXPECT_EQ(dados.value(0, u"VENDEDOR"_s).toString(), u"JOAO"_s);
    EXPECT_EQ(dados.value(0, u"ENDERECO_PED"_s).toString(), u"AV ENTREGA"_s);
    EXPECT_EQ(dados.value(0, u"CIDADE_PED"_s).toString(), u"CAMBE"_s);
    EXPECT_EQ(dados.value(0, u"SEQ_ENTREGA_PED"_s).toInt(), 6);

    const struct {
        const char *destino;
        int tela, impressora;
    } cases[] = {{"T", 1, 0}, {"I", 0, 1}, {"X", 0, 0}, {"", 0, 0}};
    for (const auto &c : cases) {
        DestinosGravados d;
        // The item number comes last here, after the weight, while the query above takes it before
        // the weight; swapping the two would still compile.
        ImprimeEtiquetaPesoItem(f.db, 1, 50, 0, QString::fromLatin1(c.destino), 2.75, 1,
                                d.destinos());
        EXPECT_EQ(d.tela.size(), c.tela) << c.destino;
        EXPECT_EQ(d.impressora.size(), c.impressora) << c.destino;
        if (c.tela + c.impressora > 0) {
            const QStringList textos = tarvo::testing::dumpTexts(d.ultima);
            // The texts must be the same on both destinations. The weight 2.75 prints with three
            // decimals as 2,750.
            for (const QString &t : {u"Cliente :"_s, u"MERCADO BOM PRECO LTDA"_s, u"Produto :"_s,
                                     u"QUEIJO MUSSARELA"_s, u"Peso :"_s, u"2,750"_s})
                EXPECT_TRUE(textos.contains(t)) << t.toStdString() << " " << c.destino;
        }
        if (c.impressora) {
            EXPECT_EQ(d.impressora.first(), u"ZEBRA"_s);
        }
        if (c.tela) {
            EXPECT_EQ(d.tela.first(), u"LAYOUT 1"_s);
        }
    }
    EXPECT_TRUE(f.boxes.empty());

    // A printer that fails: the message, nothing raised.
    DestinosGravados falha;
    falha.falha = true;
    // An error thrown by the printer callback is caught inside the call and becomes one message
    // box, with the original text appended after the fixed advice. This is the only failure in
    // this test that does not reach the caller.
    ImprimeEtiquetaPesoItem(f.db, 1, 50, 0, u"I"_s, 1, 1, falha.destinos());
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().text, u"Erro ao imprimir etiqueta.Verifique impressora configurada."
                                   " Msg.Original : impressora desligada"_s);

    // Selection, data and design failures reach the caller.
    DestinosGravados d;
    // Each of the four calls changes one argument of a call that works: the branch to 3, the
    // branch to 2, the item to 2, the order to 51. They share one recorder, so the check after
    // them covers all four.
    EXPECT_THROW(ImprimeEtiquetaPesoItem(f.db, 3, 50, 0, u"T"_s, 1, 1, d.destinos()), Error)
        << "a branch without the type";
    EXPECT_THROW(ImprimeEtiquetaPesoItem(f.db, 2, 50, 0, u"T"_s, 1, 1, d.destinos()), Error)
        << "a layout never designed";
    EXPECT_THROW(ImprimeEtiquetaPesoItem(f.db, 1, 50, 0, u"T"_s, 1, 2, d.destinos()), Error)
        << "a cancelled item";
    EXPECT_THROW(ImprimeEtiquetaPesoItem(f.db, 1, 51, 0, u"T"_s, 1, 1, d.destinos()), Error)
        << "a cancelled order";
    // The errors have to come before delivery: no half-made label may have been shown.
    EXPECT_TRUE(d.tela.isEmpty());
}

TEST(ImpressaoEtiquetas, TheProductionLabelUsesTheLayoutAskedForWhateverItsType)
{
    ServicoEtiquetas f;
    // The row says type 3 but holds a design for type 1. The label still prints, because the
    // layout is picked by its code and the production data goes with the design, not with the type
    // in the row.
    f.layout(4, 1, 3, designTexto(RelatorioEtiqueta::PCPProd, 1));
    DestinosGravados d;
    ImprimeEtiquetaApontamento(f.db, 1, 321, 4, 8, d.destinos());
    ASSERT_EQ(d.tela, QStringList{u"LAYOUT 4"_s});
    const QStringList textos = tarvo::testing::dumpTexts(d.ultima);
    // Here the auxiliary text prints whole, separators included, unlike on the custom labels. The
    // 30 is the product's TMP_VIDA. No production record is seeded in this test, so 321 is the
    // number passed in, used in place of a document.
    for (const QString &t : {u"Mistura preparo,"_s, u"QUEIJO MUSSARELA"_s, u"A1|A2|A3|A4"_s,
                             u"Validade:"_s, u"30"_s, u"dias"_s, u"321"_s})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString();
    // Layout 4 exists, but in branch 1: the code alone is not enough and the branch must match as
    // well.
    EXPECT_THROW(ImprimeEtiquetaApontamento(f.db, 2, 321, 4, 8, d.destinos()), Error)
        << "another branch's layout";
    EXPECT_THROW(ImprimeEtiquetaApontamento(f.db, 1, 321, 4, 99, d.destinos()), Error)
        << "an unknown product";
    EXPECT_TRUE(f.boxes.empty());
}

// A production label reads its record's day and document; a record of another company or none
// leaves the day empty and shows the record's number.
TEST(ImpressaoEtiquetas, TheProductionLabelCarriesItsRecordsDayAndDocument)
{
    ServicoEtiquetas f;
    const QDateTime dia(QDate(2024, 3, 15), QTime(14, 30));
    // Record 321 has a document, 323 has document 0 and 322 belongs to company 2. Record 999, used
    // below, is not stored at all.
    f.db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT, DT_HR_APONT,"
              " DOCUMENTO) VALUES (1, 1, 321, ?, 77), (1, 1, 323, ?, 0), (2, 1, 322, ?, 55)"_s,
              {dia, dia, dia});
    struct Caso {
        int apontamento;
        QVariant dia;
        int documento;
    };
    // A document of 0 counts as none, so 323 shows its own number while keeping its day. For 322
    // and 999 both the day and the document are unavailable, and the number asked for stands in
    // for the document.
    for (const Caso &c : {Caso{321, dia, 77}, Caso{323, dia, 323}, Caso{322, QVariant(), 322},
                          Caso{999, QVariant(), 999}}) {
        SCOPED_TRACE(c.apontamento);
        const db::RowSet r = PRC_ERP_PCP_PESQ_INFO_LAYOUT(f.db, c.apontamento, 8);
        // A row must come back even without a usable record, so that the label can still be
        // printed with its product data.
        ASSERT_EQ(r.size(), 1);
        // An empty QVariant converts to an invalid QDateTime, so for the last two cases the row
        // must hold no usable day.
        EXPECT_EQ(r.value(0, u"DT_HR_APONT"_s).toDateTime(), c.dia.toDateTime());
        EXPECT_EQ(r.value(0, u"DOCUMENTO"_s).toInt(), c.documento);
    }
}

TEST(ImpressaoEtiquetas, CustomLabelsFourToASheetForTheFilteredProducts)
{
    ServicoEtiquetas f;
    DestinosGravados d;
    FiltroEtiquetaProduto filtro;
    filtro.por = FiltroEtiquetaProduto::Por::Classe;
    filtro.codigos = {3};
    ImprimeEtiquetaPersonalizada(f.db, filtro, 1, d.destinos());
    // With no type 2 layout in the branch the call shows a message and returns, where the weight
    // label raises an error for the same lack.
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().text,
              u"Não existe um layout criado com modelo Tipo Etiqueta 2. Por favor, efetue a"
              " criação em: Comercial - Vendas - Processos - Layout Etiquetas."_s);
    EXPECT_TRUE(d.tela.isEmpty());

    // Two layouts of the branch: the first by code.
    f.layout(6, 1, 2, designTexto(RelatorioEtiqueta::Prod, 2));
    // Stored after layout 6 although its code is lower, so a choice by insertion order would open
    // LAYOUT 6 and fail.
    f.layout(5, 1, 2, designTexto(RelatorioEtiqueta::Prod, 2));
    f.boxes.clear();
    // The last argument is the number of copies of each product.
    ImprimeEtiquetaPersonalizada(f.db, filtro, 1, d.destinos(), 3);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(d.tela, QStringList{u"LAYOUT 5"_s});
    EXPECT_DOUBLE_EQ(d.pagina.widthMm, 106.68);
    EXPECT_DOUBLE_EQ(d.pagina.heightMm, 33.02);
    // Two products of class 3 (of this company), three copies each: six labels, two sheets.
    const QString dump = d.ultima;
    // A sheet shows in the dump as a line starting with its number. Six labels at four to a sheet
    // need sheet 2 and must not open sheet 3.
    EXPECT_TRUE(dump.contains(u"\n2 "_s));
    EXPECT_FALSE(dump.contains(u"\n3 "_s));
    // Product 8's three labels fill the first three columns, product 9 starts the fourth.
    for (const char *x : {"0.5", "26.5", "52.5"})
        EXPECT_EQ(tarvo::testing::dumpTexts(dump, QString::fromLatin1(x)).count(u"A1"_s), 1)
            << x << dump.toStdString();
    // Columns start 26 apart, so the fourth is at 78.5. Product 9 takes it and has no auxiliary
    // texts. Its other two copies fall in the first two columns of sheet 2, which is why the
    // counts above stay at one.
    EXPECT_EQ(tarvo::testing::dumpTexts(dump, u"78.5"_s).count(u"A1"_s), 0);
    // Product 8 alone has these texts and prints three times, so the last part of each text
    // appears three times.
    EXPECT_EQ(tarvo::testing::dumpTexts(dump).count(u"A4"_s), 3);
    EXPECT_EQ(tarvo::testing::dumpTexts(dump).count(u"B2"_s), 3);

    // No codes: every product of the company, by code.
    filtro.codigos.clear();
    // The filter is still by class, but an empty code list lifts the restriction, so product 10 of
    // class 4 appears too. Company 2's product stays out.
    const db::RowSet todos = ProdutosEtiquetaPersonalizada(f.db, filtro);
    ASSERT_EQ(todos.size(), 3);
    EXPECT_EQ(todos.value(2, u"COD_PROD"_s).toInt(), 10);
    filtro.por = FiltroEtiquetaProduto::Por::Produto;
    filtro.codigos = {10, 8};
    // By code product 8 would come first; by description ARROZ goes before QUEIJO MUSSARELA, so
    // the order proves which one was applied.
    filtro.ordem = FiltroEtiquetaProduto::Ordem::Descricao;
    const db::RowSet dois = ProdutosEtiquetaPersonalizada(f.db, filtro);
    ASSERT_EQ(dois.size(), 2);
    EXPECT_EQ(dois.value(0, u"DESCRICAO"_s).toString(), u"ARROZ"_s);
    // The auxiliary texts arrive already split into numbered columns: X|Y gives Y as part 2.
    EXPECT_EQ(dois.value(0, u"TEXTO_AUX1_02"_s).toString(), u"Y"_s);
    EXPECT_EQ(dois.value(1, u"TEXTO_AUX2_02"_s).toString(), u"B2"_s);
}

TEST(ImpressaoEtiquetas, PreviewSamplesOrTheirMessages)
{
    ServicoEtiquetas f;
    // Order 50 is still in situation A and order 51 is cancelled, so there is no order to show.
    // The result is a message and no rows, not an error.
    const AmostraEtiqueta volumes = AmostraPreviewEtiqueta(f.db, 4);
    EXPECT_TRUE(volumes.dados.isEmpty());
    EXPECT_EQ(volumes.mensagem, u"Não foi possível encontrar detalhes de um pedido para exibição"
                                " do preview da etiqueta de Volumes Sep.Automatizada!"_s);
    f.db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_PED = 50"_s);
    const AmostraEtiqueta comPedido = AmostraPreviewEtiqueta(f.db, 4);
    EXPECT_TRUE(comPedido.mensagem.isEmpty()) << comPedido.mensagem.toStdString();
    // One row for each of the three volumes seeded on order 50.
    ASSERT_EQ(comPedido.dados.size(), 3);
    // The default design is filled with the sample, so the columns the sample returns have to suit
    // what the design reads.
    EXPECT_NO_THROW(MontaEtiquetasLayout(DesignPadraoEtiqueta(RelatorioEtiqueta::VolumesPD), 4,
                                         comPedido.dados));

    const AmostraEtiqueta produto = AmostraPreviewEtiqueta(f.db, 2);
    ASSERT_EQ(produto.dados.size(), 1);
    EXPECT_EQ(produto.dados.value(0, u"COD_PROD"_s).toInt(), 8);
    // Product 8 has only two parts in its second text, B1 and B2, yet part 4 is filled: in the
    // sample the column carries its own name as text.
    EXPECT_EQ(produto.dados.value(0, u"TEXTO_AUX2_04"_s).toString(), u"TEXTO_AUX2_04"_s);

    // For these two types the caller gets a message to show in place of a sample.
    for (int tipo : {0, 1}) {
        const AmostraEtiqueta a = AmostraPreviewEtiqueta(f.db, tipo);
        EXPECT_EQ(a.mensagem, u"Pré-visualização não disponível para este tipo de etiqueta."_s);
    }
}
