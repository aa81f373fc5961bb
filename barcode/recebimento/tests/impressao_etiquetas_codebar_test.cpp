/*
 * Runs the label printing against a test database and a fake printer, then reads the tables back
 * to see which labels were marked, which stock entries were written and which pages came out.
 * Fixture prepares one lot with two items and a user with two printer names, etiqueta() records a
 * label through the production call, and chamada() builds the request that ImprimeEtiquetas takes.
 * Impressora receives the pages and can fail from a chosen call on. Labels have to be recorded
 * before the request that prints them, and a layout has to be saved before model 04 can use it.
 * The layout rules and two workstations printing at once have cases of their own.
 */
#include "barcode/recebimento/impressao_etiquetas_codebar.h"

#include "barcode/etiqueta_recebimento.h"
#include "barcode/recebimento/layout_etiquetas_codebar.h"
#include "recebimento_fixture.h"

#include "framework/core/errors.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;
using tarvo::testing::RecebimentoFixture;

namespace {

// The code starts with the day as yyMMdd, here 11 June 2014, followed by a three-digit number. The
// expected history text and the GS1 strings repeat it, so they have to change with it.
const QString kLote = u"140611001"_s;

// Keeps the documents instead of printing them. The two lists grow together, so one index gives a
// document and the printer it was meant for.
struct Impressora {
    QList<report::Document> paginas;
    QStringList impressoras;
    // The default of -1 never equals a list size, so without a setting no call fails.
    int falhaNa = -1; // the call that fails (0 the first)
    // The callable captures this object by pointer, so the Impressora has to outlive the
    // ImprimeEtiquetas call that uses it.
    SaidaEtiquetaCodeBar saida()
    {
        return [this](const report::Document &d, const QString &impressora) {
            // The number of documents already kept is the index of the current call. A failing
            // call throws before it appends, so the count stays put and later calls fail too: with
            // falhaNa = 1 the first document is kept and the following ones are refused.
            if (paginas.size() == falhaNa)
                throw Error(u"impressora desligada"_s);
            paginas << d;
            impressoras << impressora;
        };
    }
};

// The last argument of item() is the accumulated quantity the item starts with; the production lot
// test relies on the 100 of item 1.
struct Fixture : RecebimentoFixture {
    Fixture()
    {
        lote(kLote);
        item(kLote, 1, 1306, u"KG"_s, 100);
        item(kLote, 2, 1400, u"CX"_s, 50);
        // The printer names differ so that a test can tell which column was used: model 01 goes to
        // ZEBRA-UF and the individual model 05 label to ZEBRA-UA.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, CFG_PATHPRINTER_ETIQUETA,"
                " PATHPRINTER_ETIQ_CODEBAR_UA) VALUES (1, 5, 'ANA RECEBEDORA', 'ANA', 'ZEBRA-UF', 'ZEBRA-UA')"_s);
        // The user context is set by a static call and not on db, so it doesn't end with the
        // fixture's database; the destructor clears it. Company 1 and user 5 match the TUSUARIOS
        // row above.
        db::TRyApplicationContextUserData u;
        u.companyCode = 1;
        u.userCode = 5;
        db::TRyApplicationContext::SetUserData(u);
    }
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }
    // Records one label and returns its code. The weight is the quantity plus 0.4 of tare, so a
    // label of 18 weighs 18.4, which the GS1 test finds again as 018400. A refusal is reported as
    // a failed expectation, but the test goes on.
    QString etiqueta(int item, double qtd)
    {
        EtiquetaDigitada e;
        e.qtd = qtd;
        e.peso = qtd + 0.4;
        e.taraEmb = 0.4;
        e.fabricacao = QDate(2014, 6, 10);
        e.validade = QDate(2014, 10, 30);
        e.loteForn = u"L77"_s;
        // The result is dereferenced directly, so the item has to be one that the constructor
        // created, 1 or 2.
        const ResultadoEtiqueta r =
            GravaEtiquetaRecebimento(db, *LeItemRecebimento(db, 1, 1, kLote, item), e, u"ANA"_s);
        EXPECT_TRUE(r.recusa.isEmpty()) << r.recusa.toStdString();
        return r.codigo;
    }
    // Builds a first print of a whole item. The label in atual is only the current one: unless a
    // test sets individual, the other unprinted labels of the item are printed with it.
    ImpressaoEtiquetasCodeBar chamada(int item, const QString &modelo, const QString &atual)
    {
        ImpressaoEtiquetasCodeBar a;
        a.empresa = 1;
        a.filial = 1;
        a.lote = kLote;
        a.itens = {item};
        a.modelo = modelo;
        a.etiqueta = atual;
        a.apelido = u"ANA"_s;
        return a;
    }
    // Both counters run over the whole table with no filter on product or label, so they include
    // what earlier calls of the same test left there.
    int entradas() { return conta(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE TIPO_MOVTO = 'E'"_s); }
    int impressas() { return conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE IMPRESSA = 'S'"_s); }
};

} // namespace

// Only the first of three labels is named in the request, yet all three are printed, marked and
// entered, and the stock ends at 18 + 12.5 + 7 = 37.5.
TEST(ImpressaoEtiquetasCodeBar, TheFirstPrintEntersTheStockOnceAndMarksTheLabels)
{
    Fixture f;
    const QStringList codigos{f.etiqueta(1, 18), f.etiqueta(1, 12.5), f.etiqueta(1, 7)};
    Impressora imp;
    const ResultadoImpressaoCodeBar r = ImprimeEtiquetas(f.db, f.chamada(1, u"01"_s, codigos[0]), imp.saida());
    EXPECT_TRUE(r.mensagem.isEmpty()) << r.mensagem.toStdString();
    EXPECT_EQ(r.impressas, codigos);
    EXPECT_EQ(r.marcadas.size(), 3);
    ASSERT_EQ(imp.paginas.size(), 3);
    // Each label is sent to the output as a document of its own, hence three entries with the same
    // printer name.
    EXPECT_EQ(imp.impressoras, QStringList(3, u"ZEBRA-UF"_s));
    // Sorting by quantity in descending order puts the movement of 18, that of codigos[0], in the
    // first row.
    QSqlQuery q = f.db.exec(u"SELECT HISTORICO, QTD_MOVTO, USUARIO FROM CE_MOVIMENTO_ESTOQUE"
                            " WHERE TIPO_MOVTO = 'E' ORDER BY QTD_MOVTO DESC"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"Emissão de etiqueta "_s + codigos[0] + u". Cód. Lote: 140611001"_s);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 18);
    EXPECT_EQ(q.value(2).toString(), u"ANA"_s);
    EXPECT_EQ(f.entradas(), 3);
    // The S in CONSIDERA_EST is what later keeps a label from entering the stock again;
    // WithoutStockTheLabelsSayNo sets it by hand to show this.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE IMPRESSA = 'S' AND CONSIDERA_EST = 'S'"
                      " AND MOV_EST_FISCFISIC = 0"_s),
              3);
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_PROD = 1306"_s).toDouble(),
                     37.5);

    // A reprint prints the printed labels and changes nothing.
    ImpressaoEtiquetasCodeBar reimpressao = f.chamada(1, u"01"_s, codigos[0]);
    reimpressao.reimpressao = true;
    Impressora outra;
    const ResultadoImpressaoCodeBar rr = ImprimeEtiquetas(f.db, reimpressao, outra.saida());
    EXPECT_EQ(rr.impressas.size(), 3);
    // The list impressas tells what went through the print run and marcadas whose records were
    // changed, so a reprint fills only the first.
    EXPECT_TRUE(rr.marcadas.isEmpty());
    EXPECT_EQ(f.entradas(), 3);
    // And a first print of the item finds nothing left to print.
    EXPECT_TRUE(ImprimeEtiquetas(f.db, f.chamada(1, u"01"_s, codigos[0]), outra.saida()).impressas.isEmpty());
}

// Compares the dump of the page with a stored file, so whatever the dump shows of model 01 is
// fixed by it. A wanted change to the model needs a new file.
TEST(ImpressaoEtiquetasCodeBar, TheFixedModelsPage)
{
    Fixture f;
    const QString codigo = f.etiqueta(1, 18);
    Impressora imp;
    ImpressaoEtiquetasCodeBar a = f.chamada(1, u"01"_s, codigo);
    ImprimeEtiquetas(f.db, a, imp.saida());
    ASSERT_EQ(imp.paginas.size(), 1);
    tarvo::testing::expectMatchesGolden(report::dumpPages(imp.paginas[0]),
                                        QStringLiteral(TARVO_TEST_DATA "/etiqueta_modelo_01.txt"));
}

// A printer failure keeps the labels that came out before it. With the failure at call 0 nothing
// is marked or entered; at call 1 the first of three labels is printed, marked and entered, and
// the other two stay unprinted.
TEST(ImpressaoEtiquetasCodeBar, OnlyWhatPrintedIsMarked)
{
    Fixture f;
    const QStringList codigos{f.etiqueta(1, 1), f.etiqueta(1, 2), f.etiqueta(1, 3)};
    Impressora primeira;
    primeira.falhaNa = 0;
    ResultadoImpressaoCodeBar r = ImprimeEtiquetas(f.db, f.chamada(1, u"02"_s, codigos[0]), primeira.saida());
    // The printer's exception doesn't leave ImprimeEtiquetas; its text comes back at the end of
    // mensagem.
    EXPECT_EQ(r.mensagem, u"Erro na impressão de etiquetas. Msg Org: impressora desligada"_s);
    EXPECT_TRUE(r.impressas.isEmpty());
    EXPECT_EQ(f.impressas(), 0);
    EXPECT_EQ(f.entradas(), 0);

    // The failed run left all three labels unprinted, so this one starts again at codigos[0], also
    // with another model.
    Impressora segunda;
    segunda.falhaNa = 1;
    r = ImprimeEtiquetas(f.db, f.chamada(1, u"03"_s, codigos[0]), segunda.saida());
    EXPECT_EQ(r.impressas, QStringList{codigos[0]});
    EXPECT_EQ(f.impressas(), 1);
    EXPECT_EQ(f.entradas(), 1);
}

// The refusal comes back as text that names the model, not as an exception, so a caller has to
// look at mensagem even when the call returns normally.
TEST(ImpressaoEtiquetasCodeBar, AnUnknownModelPrintsAndMarksNothing)
{
    Fixture f;
    const QString codigo = f.etiqueta(1, 1);
    Impressora imp;
    const ResultadoImpressaoCodeBar r = ImprimeEtiquetas(f.db, f.chamada(1, u"07"_s, codigo), imp.saida());
    EXPECT_EQ(r.mensagem, u"Modelo de etiqueta \"07\" não previsto para etiquetas UF. Nenhuma etiqueta foi"
                          " impressa!"_s);
    EXPECT_TRUE(imp.paginas.isEmpty());
    EXPECT_EQ(f.impressas(), 0);
}

// With somenteRegistro the label takes the path of stock entry and marking but the output is never
// called, so a label in marcadas is no proof that a page exists.
TEST(ImpressaoEtiquetasCodeBar, RecordOnlyMovesAndMarksWithoutPrinting)
{
    Fixture f;
    const QString codigo = f.etiqueta(1, 4);
    ImpressaoEtiquetasCodeBar a = f.chamada(1, u"01"_s, codigo);
    a.somenteRegistro = true;
    Impressora imp;
    EXPECT_EQ(ImprimeEtiquetas(f.db, a, imp.saida()).marcadas, QStringList{codigo});
    EXPECT_TRUE(imp.paginas.isEmpty());
    EXPECT_EQ(f.entradas(), 1);
}

// Two flags share the name CONSIDERA_EST. The one in LG_CODEBAR_PARAM decides whether printing
// moves stock at all, and the one on the label tells that it has already moved. No entry is
// written unless the first is S and the second is not.
TEST(ImpressaoEtiquetasCodeBar, WithoutStockTheLabelsSayNo)
{
    Fixture f;
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET CONSIDERA_EST = 'N', MOV_EST_FISCFISIC = 2"_s);
    const QString codigo = f.etiqueta(1, 4);
    // A label already in stock never moves again.
    const QString jaNoEstoque = f.etiqueta(1, 5);
    f.db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET CONSIDERA_EST = 'S' WHERE COD_ETIQUETA = ?"_s, {jaNoEstoque});
    Impressora imp;
    ImprimeEtiquetas(f.db, f.chamada(1, u"01"_s, codigo), imp.saida());
    EXPECT_EQ(f.entradas(), 0);
    // The count of 2 includes jaNoEstoque: printing replaced the S set by hand with the
    // parameter's N, and copied its MOV_EST_FISCFISIC of 2 to both labels.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE IMPRESSA = 'S' AND CONSIDERA_EST = 'N'"
                      " AND MOV_EST_FISCFISIC = 2"_s),
              2);

    // With the parameter back at S an ordinary label would be entered, so the zero below comes
    // from the label's own S. The two earlier labels are already printed and aren't picked again.
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET CONSIDERA_EST = 'S', MOV_EST_FISCFISIC = 0"_s);
    const QString terceira = f.etiqueta(1, 6);
    f.db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET CONSIDERA_EST = 'S' WHERE COD_ETIQUETA = ?"_s, {terceira});
    ImprimeEtiquetas(f.db, f.chamada(1, u"01"_s, terceira), imp.saida());
    EXPECT_EQ(f.entradas(), 0);
}

// Marking depends on the stock entry: when the movement can't be written, the label stays
// unprinted in the table and can be printed again later.
TEST(ImpressaoEtiquetasCodeBar, AFailedStockEntryMarksNothing)
{
    Fixture f;
    const QString codigo = f.etiqueta(1, 4);
    Impressora imp;
    // Writes to the named table fail with this text for as long as falha is in scope, so it has to
    // be created before the print.
    tarvo::testing::FalhaAoGravar falha(f.db, u"CE_MOVIMENTO_ESTOQUE"_s, u"disco cheio"_s);
    const ResultadoImpressaoCodeBar r = ImprimeEtiquetas(f.db, f.chamada(1, u"01"_s, codigo), imp.saida());
    EXPECT_TRUE(r.mensagem.startsWith(u"Erro na atualização da movimentação de estoque. Cód Etiqueta: "_s +
                                      codigo))
        << r.mensagem.toStdString();
    EXPECT_TRUE(r.marcadas.isEmpty());
    EXPECT_EQ(f.impressas(), 0);
}

// With MOVEST_QTD_PCP at S and a lot whose ORIG_LOTE is 1, printing feeds the item and the
// production record instead of writing stock entries. Labels of 10 and 5 raise QTD_ACUM from 100
// to 115, and QTD_PROD_LIQ goes from 0 to that same total, not to 15.
TEST(ImpressaoEtiquetasCodeBar, AProductionLotFeedsItsItemAndRecordInOneTransaction)
{
    Fixture f;
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET MOVEST_QTD_PCP = 'S'"_s);
    f.db.exec(u"UPDATE LG_CODEBAR_LOTE SET ORIG_LOTE = 1"_s);
    // The item's NF holds the number of the production record here: 70 is the COD_APONT of the two
    // rows inserted next.
    f.db.exec(u"UPDATE LG_CODEBAR_RECEB_ITEM SET NF = 70 WHERE ITEM = 1"_s);
    f.db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT, CONSIDERA_EST)"
              " VALUES (1, 1, 70, 'N')"_s);
    f.db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_APONT, COD_PROD, QTD_PROD_LIQ)"
              " VALUES (1, 1, 70, 1306, 0)"_s);
    const QString a = f.etiqueta(1, 10);
    f.etiqueta(1, 5);
    {
        // The block ends the failure before the second print. QTD_ACUM still being 100 inside it
        // shows that the item isn't raised when the production record can't be written.
        tarvo::testing::FalhaAoGravar falha(f.db, u"PCP_APONTAMENTO_PRODUCAO_ITENS"_s, u"disco cheio"_s);
        Impressora imp;
        EXPECT_FALSE(ImprimeEtiquetas(f.db, f.chamada(1, u"01"_s, a), imp.saida()).mensagem.isEmpty());
        EXPECT_EQ(f.impressas(), 0);
        EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT QTD_ACUM FROM LG_CODEBAR_RECEB_ITEM WHERE ITEM = 1"_s).toDouble(),
                         100);
    }
    Impressora imp;
    ImprimeEtiquetas(f.db, f.chamada(1, u"01"_s, a), imp.saida());
    EXPECT_EQ(f.entradas(), 0);
    EXPECT_EQ(f.impressas(), 2);
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT QTD_ACUM FROM LG_CODEBAR_RECEB_ITEM WHERE ITEM = 1"_s).toDouble(), 115);
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT QTD_PROD_LIQ FROM PCP_APONTAMENTO_PRODUCAO_ITENS"_s).toDouble(), 115);
}

// The SSCC belongs to the label and not to the print: the first print stores it and the reprint
// uses it again, so one row remains and the two pages have equal dumps.
TEST(ImpressaoEtiquetasCodeBar, AGs1LabelKeepsItsSsccAndItsElementStrings)
{
    Fixture f;
    const QString codigo = f.etiqueta(1, 18);
    const QString segunda = f.etiqueta(1, 2);
    Impressora imp;
    ImpressaoEtiquetasCodeBar a = f.chamada(1, u"05"_s, codigo);
    // Limits the run to the label named, which leaves segunda unprinted for the end of the test.
    // Without it the first run would send two pages.
    a.individual = true;
    ImprimeEtiquetas(f.db, a, imp.saida());
    const QString sscc = f.db.scalar(u"SELECT SSCC FROM LG_CODEBAR_ETIQUETA_GS1_128 WHERE"
                                     " COD_ETIQUETA_CODEBAR = ?"_s,
                                     {codigo})
                             .toString();
    // contains() is true for an empty string, so without this assertion a missing SSCC would pass
    // the check on the page below.
    ASSERT_EQ(sscc.size(), 18);
    a.reimpressao = true;
    ImprimeEtiquetas(f.db, a, imp.saida());
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA_GS1_128"_s), 1);
    ASSERT_EQ(imp.paginas.size(), 2);
    EXPECT_EQ(imp.impressoras[0], u"ZEBRA-UA"_s);
    EXPECT_EQ(report::dumpPages(imp.paginas[0]), report::dumpPages(imp.paginas[1]));
    EXPECT_TRUE(report::dumpPages(imp.paginas[0]).contains(sscc));

    // The element strings of the variable-measure label, byte for byte.
    const db::RowSet dados = PRC_ERP_ETIQUETA_GS1_128_CODEBAR(f.db, {1, 1306, codigo, 3, sscc});
    ASSERT_EQ(dados.size(), 1);
    // 3103 is the net weight and 3303 the gross weight, both in kilograms with three decimals over
    // six digits: 18 becomes 018000 and 18.4 becomes 018400. 01 carries the 14-digit item number
    // and 30 the count.
    EXPECT_EQ(dados.value(0, u"COD_BARRAS_VAR_1"_s).toString(),
              u"[01]97891234567898[3103]018000[3303]018400[30]1"_s);
    // 15 is the best-before date and 11 the production date, as yyMMdd: 30 October 2014 gives
    // 141030 and 10 June 2014 gives 140610. 10 carries the receiving lot, not the supplier's lot
    // L77.
    EXPECT_EQ(dados.value(0, u"COD_BARRAS_VAR_2"_s).toString(), u"[15]141030[11]140610[10]140611001"_s);
    EXPECT_EQ(dados.value(0, u"COD_BARRAS_VAR_3"_s).toString(), u"[00]"_s + sscc);
    EXPECT_EQ(dados.value(0, u"3103"_s).toString(), u"(3103)018000"_s);

    // Another label of the run gets its own code.
    ImpressaoEtiquetasCodeBar b = f.chamada(1, u"05"_s, segunda);
    // This request isn't individual, but codigo is already printed, so segunda is the label left
    // to print and it adds the second SSCC.
    ImprimeEtiquetas(f.db, b, imp.saida());
    EXPECT_EQ(f.conta(u"SELECT COUNT(DISTINCT SSCC) FROM LG_CODEBAR_ETIQUETA_GS1_128"_s), 2);
}

// Item 2 is product 1400, while the model 05 test above uses 1306. The refused run stores no SSCC
// row, so no code is used up by a label that never came out.
TEST(ImpressaoEtiquetasCodeBar, AProductWithoutGs1LicencePrintsNothing)
{
    Fixture f;
    const QString codigo = f.etiqueta(2, 3);
    Impressora imp;
    const ResultadoImpressaoCodeBar r = ImprimeEtiquetas(f.db, f.chamada(2, u"05"_s, codigo), imp.saida());
    EXPECT_EQ(r.mensagem,
              u"Cadastro do produto sem a licença GS1 cadastrada, para impressão de etiquetas GS1-128!"_s);
    EXPECT_EQ(r.tipoMensagem, u"I"_s);
    EXPECT_TRUE(imp.paginas.isEmpty());
    EXPECT_EQ(f.impressas(), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA_GS1_128"_s), 0);
}

// Model 04 prints with the layout saved by the user. Without one it is refused and the label stays
// unprinted, which is why the same request works once a default layout exists.
TEST(ImpressaoEtiquetasCodeBar, AUserLayoutPrintsOverTheFixedDataSet)
{
    Fixture f;
    const QString codigo = f.etiqueta(1, 18);
    Impressora imp;
    ResultadoImpressaoCodeBar r = ImprimeEtiquetas(f.db, f.chamada(1, u"04"_s, codigo), imp.saida());
    EXPECT_TRUE(r.mensagem.startsWith(u"ATENÇÃO! ETIQUETA NÃO FOI IMPRESSA!"_s)) << r.mensagem.toStdString();
    EXPECT_EQ(f.impressas(), 0);

    LayoutEtiquetaCodeBar l;
    l.empresa = 1;
    l.nome = u"queijos"_s;
    // The first layout of a kind has to be the default, otherwise saving it is refused.
    l.padrao = true;
    l.design = TextoDesignLayoutCodeBar(DesignInicialLayoutCodeBar(0, ModeloLayoutCodeBar::Padrao),
                                        ModeloLayoutCodeBar::Padrao);
    l.usuario = 5;
    l.usuarioNome = u"ANA"_s;
    // Saving a layout needs this row of rights for user 5; a user without one gets an exception,
    // as user 6 does in OneDefaultPerKind.
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR, ALTERAR,"
              " EXCLUIR) VALUES (1, 5, 'ZodeZev', 1, 3, 'S', 'S', 'S')"_s);
    ASSERT_TRUE(GravaLayoutEtiquetaCodeBar(f.db, l).recusa.isEmpty());
    r = ImprimeEtiquetas(f.db, f.chamada(1, u"04"_s, codigo), imp.saida());
    EXPECT_TRUE(r.mensagem.isEmpty()) << r.mensagem.toStdString();
    ASSERT_EQ(imp.paginas.size(), 1);
    const QStringList textos = tarvo::testing::dumpTexts(report::dumpPages(imp.paginas[0]));
    EXPECT_TRUE(textos.contains(u"QUEIJO MUSSARELA"_s)) << textos.join(u" | "_s).toStdString();
    EXPECT_TRUE(textos.contains(u"140611001 001 0001"_s));
    EXPECT_TRUE(textos.contains(u"30/10/2014"_s)) << textos.join(u" | "_s).toStdString();
    EXPECT_EQ(f.entradas(), 1);
}

// The steps build on each other and can't be reordered: a becomes the default, b is saved beside
// it, b is refused as default while a holds that place, and b takes it once a is deleted.
TEST(LayoutEtiquetasCodeBar, OneDefaultPerKind)
{
    RecebimentoFixture f;
    // The code is left unset, which makes the save create a layout. With codLayout filled in, as
    // for bPadrao, the save changes that layout instead.
    const auto layout = [](const QString &nome, bool padrao) {
        LayoutEtiquetaCodeBar l;
        l.empresa = 1;
        l.nome = nome;
        l.padrao = padrao;
        l.design = TextoDesignLayoutCodeBar(DesignInicialLayoutCodeBar(0, ModeloLayoutCodeBar::Padrao),
                                            ModeloLayoutCodeBar::Padrao);
        l.usuario = 5;
        l.usuarioNome = u"ANA"_s;
        return l;
    };
    // EXCLUIR starts at N so that the first deletion below throws; it succeeds after the update to
    // S.
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR, ALTERAR,"
              " EXCLUIR) VALUES (1, 5, 'ZodeZev', 1, 3, 'S', 'S', 'N')"_s);
    LayoutEtiquetaCodeBar semDireito = layout(u"x"_s, true);
    semDireito.usuario = 6;
    EXPECT_THROW(GravaLayoutEtiquetaCodeBar(f.db, semDireito), Error);
    EXPECT_EQ(GravaLayoutEtiquetaCodeBar(f.db, layout(u"a"_s, false)).recusa,
              u"É necessário que haja ao menos um modelo padrão de etiqueta para cada modelo!"_s);
    const ResultadoLayoutCodeBar a = GravaLayoutEtiquetaCodeBar(f.db, layout(u"a"_s, true));
    ASSERT_TRUE(a.recusa.isEmpty());
    // The name is stored in capitals, and the refusal that follows quotes it in that form.
    EXPECT_EQ(f.db.scalar(u"SELECT NOME_LAYOUT FROM LG_CODEBAR_LAYOUT_ETIQUETAS"_s).toString(), u"A"_s);
    const QString segundoPadrao =
        u"Layout de etiqueta com o nome \"A\" já está definida  como padrão, impossível continuar"_s;
    EXPECT_EQ(GravaLayoutEtiquetaCodeBar(f.db, layout(u"b"_s, true)).recusa, segundoPadrao);
    const ResultadoLayoutCodeBar b = GravaLayoutEtiquetaCodeBar(f.db, layout(u"b"_s, false));
    ASSERT_TRUE(b.recusa.isEmpty());
    EXPECT_EQ(b.codLayout, a.codLayout + 1);
    LayoutEtiquetaCodeBar bPadrao = layout(u"b"_s, true);
    bPadrao.codLayout = b.codLayout;
    EXPECT_EQ(GravaLayoutEtiquetaCodeBar(f.db, bPadrao).recusa, segundoPadrao);
    // The default can't be switched off by a change either, as that would leave the kind with
    // none.
    LayoutEtiquetaCodeBar aSemPadrao = layout(u"a"_s, false);
    aSemPadrao.codLayout = a.codLayout;
    EXPECT_EQ(GravaLayoutEtiquetaCodeBar(f.db, aSemPadrao).recusa,
              u"É necessário que haja ao menos um modelo padrão de etiqueta para cada modelo!"_s);
    EXPECT_THROW(ExcluiLayoutEtiquetaCodeBar(f.db, 1, 5, a.codLayout), Error);
    f.db.exec(u"UPDATE TUSUARIOS_MENU SET EXCLUIR = 'S'"_s);
    // Deleting the default isn't refused although b remains without that flag; after it the same
    // bPadrao that was refused above is accepted.
    ExcluiLayoutEtiquetaCodeBar(f.db, 1, 5, a.codLayout);
    EXPECT_TRUE(GravaLayoutEtiquetaCodeBar(f.db, bPadrao).recusa.isEmpty());
    // A UA layout is another kind: its first must be the default too.
    LayoutEtiquetaCodeBar ua = layout(u"palete"_s, true);
    // Layout b is already the default of kind 0, so accepting this one shows that the rule is
    // applied per modeloEtiqueta.
    ua.modeloEtiqueta = 1;
    EXPECT_TRUE(GravaLayoutEtiquetaCodeBar(f.db, ua).recusa.isEmpty());
}

// Fields are checked when a design is read, not when it is turned into text: the text with SSCC is
// produced without complaint and only LeDesignLayoutCodeBar throws.
TEST(LayoutEtiquetasCodeBar, ADesignReadsOnlyItsDataSet)
{
    report::ReportTemplate t = DesignInicialLayoutCodeBar(0, ModeloLayoutCodeBar::Padrao);
    t.detail.items.front().field = u"SSCC"_s;
    const QString texto = TextoDesignLayoutCodeBar(t, ModeloLayoutCodeBar::Padrao);
    EXPECT_THROW(LeDesignLayoutCodeBar(texto, ModeloLayoutCodeBar::Padrao), Error);
    // The GS1 and QR kind reads the union of both rows.
    const QString gs1 = TextoDesignLayoutCodeBar(t, ModeloLayoutCodeBar::Gs1QrCode);
    EXPECT_NO_THROW(LeDesignLayoutCodeBar(gs1, ModeloLayoutCodeBar::Gs1QrCode));
    EXPECT_NO_THROW(LeDesignLayoutCodeBar(
        TextoDesignLayoutCodeBar(DesignInicialLayoutCodeBar(1, ModeloLayoutCodeBar::Padrao),
                                 ModeloLayoutCodeBar::Padrao),
        ModeloLayoutCodeBar::Padrao));
}

// Both desks ask for the same item at once. How the labels are shared between them is left open,
// and only the totals are fixed: three marked, three entries and 37.5 in stock. A label entered
// twice would raise the last two.
TEST(ImpressaoEtiquetasCodeBar, TwoDesksPrintingTheSameLabelsEnterTheStockOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    const QStringList codigos{f.etiqueta(1, 18), f.etiqueta(1, 12.5), f.etiqueta(1, 7)};
    ResultadoImpressaoCodeBar r[2];
    // The lambda runs once per workstation with that station's own connection and printer, and
    // each run writes only its own element of r.
    tarvo::testing::onTwoWorkstations(f.t, u"impressao"_s, [&](int estacao, db::Database &db) {
        Impressora imp;
        r[estacao] = ImprimeEtiquetas(db, f.chamada(1, u"01"_s, codigos[0]), imp.saida());
    });
    EXPECT_EQ(r[0].marcadas.size() + r[1].marcadas.size(), 3);
    EXPECT_EQ(f.entradas(), 3);
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_PROD = 1306"_s).toDouble(),
                     37.5);
}
