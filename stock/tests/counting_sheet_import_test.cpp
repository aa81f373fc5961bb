// The spreadsheet import of a count's items: the value checks with the sheet's own row numbers,
// the product lookup, the new item list and the model sheet that the clerk fills.

#include "framework/app/job_runner.h"
#include "framework/core/cp1252.h"
#include "framework/db/dataset.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "stock/counting_sheet_import.h"
#include "stock/inventory_model_sheet.h"
#include "stock/ry_spreedsheet.h"
#include "stock/ry_spreedsheet_dataset.h"
#include "stock/tests/counting_app_fixture.h"
#include "stock/tests/sheet_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>
#include <vector>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;

namespace {

// Each test builds its own fixture, so no test sees another's rows or workbook. Products 10 and 11
// are prepared here as the ones a sheet may name: 10 carries a bar code, a cost and a conversion,
// 11 only a cost, which lets the tests tell a filled value from one that was never set.
struct ImportFixture : counting_test::CountingFixture {
    QTemporaryDir dir;
    TRySpreedsheet planilha;

    ImportFixture()
    {
        stock(1, 10, 5);
        stock(1, 11, 0);
        // The tests below expect these exact values back: 4.5 as the cost when the sheet gives
        // none, CX and 12 as the item's conversion, and the bar code as the key of the search by
        // EAN.
        db().exec(u"UPDATE CE_PRODUTOS SET PROCODBAR = '7891234567890', VR_COMPRA = 4.5,"
                  " FATORUN = 'CX', FATOR = 12 WHERE COD_EMP = 1 AND COD_PROD = 10"_s);
        db().exec(u"UPDATE CE_PRODUTOS SET VR_COMPRA = 3 WHERE COD_EMP = 1 AND COD_PROD = 11"_s);
    }

    // Loads the rows as the only sheet, its first row the column names.
    TRySpreedsheetSheet &load(const QList<QVariantList> &rows)
    {
        // Each call overwrites the same file and loads it into the same planilha, so a test that
        // loads twice works only with the reference from its latest call.
        const QString file = dir.filePath(u"contagem.xlsx"_s);
        sheet_files::writeWorkbook(file, {{"Contagem", rows}});
        // This is an EXPECT because gtest's ASSERT macros return without a value and so cannot be
        // used in a function that returns one. After a failed load the function therefore goes on,
        // and later failures in the same test may only follow from this one.
        EXPECT_TRUE(planilha.CarregarArquivo(file)) << planilha.ultimoErro().toStdString();
        // With the first row taken as names, the dataset holds the data rows alone, yet the error
        // messages still count the heading as row 1. The first data row is thus reported as row 2.
        planilha.PlanilhaAtiva().AlterarPrimeiraLinha(kPrimeiraLinhaNomes);
        return planilha.PlanilhaAtiva();
    }

    // The columns are given as code, quantity and cost, counted from 1. The default of -1 for the
    // cost means that the sheet has no cost column, and the product's own cost is then used.
    TRyLoadFromSpreedsheetSelectedData run(const TRySpreedsheetSheet &sheet,
                                           TRyLoadFromSpreedsheetColumnIndex columns = {1, 2, -1},
                                           CampoLocalizacaoProduto field =
                                               CampoLocalizacaoProduto::CodigoInterno)
    {
        return TRyImportacaoPlanilhaContagem::ValidaDados(
            db(), ImportacaoContagem{1, 1, QDate(2026, 3, 15), field}, sheet, columns);
    }
};

const QVariantList kHeader{u"Código"_s, u"Quantidade"_s, u"Custo"_s};

} // namespace

TEST(CountingSheetImport, AHeaderOnlySheetImportsNoProduct)
{
    ImportFixture f;
    TRySpreedsheetSheet &sheet = f.load({kHeader});
    EXPECT_EQ(sheet.dataset().RecordCount(), 0);
    // ValidaColunas answers with an empty text when the choice is good. The last argument set to
    // true accepts a cost column left at -1; ChecksTheColumnChoices passes false and gets a
    // complaint for the same -1.
    EXPECT_TRUE(TRyImportacaoPlanilhaContagem::ValidaColunas(sheet, {1, 2, -1}, true).isEmpty());
    const auto selected = f.run(sheet);
    EXPECT_TRUE(selected.success);
    EXPECT_EQ(TRyImportacaoPlanilhaContagem::MostraResumo(selected),
              u"Número de produtos importados: 0"_s);
}

// The three columns are checked independently, so one sheet can yield errors in several lists at
// once. Only a bad code keeps the products from being looked up: the cases with a wrong quantity
// or cost but good codes still expect the query.
TEST(CountingSheetImport, ChecksEachColumnsValuesWithTheSheetsRowNumbers)
{
    struct Case {
        QList<QVariantList> rows;
        // The sheet column that holds the cost, 3 in these rows, or -1 for a case without costs.
        int cost;
        QStringList codes;
        QStringList quantities;
        QStringList costs;
        bool lookedUp = false; // the codes all passed
    };
    // In the first case the row {10, 0, 0} is the sheet's row 2 and {0, 2, 1} its row 3. The cost
    // 0 is therefore reported at row 2 and the code 0 at row 3, while the quantity 0 of row 2 adds
    // nothing to its list.
    const Case cases[] = {
        // Quantity 0 is a count of nothing; cost and code 0 are refused.
        {{kHeader, {10, 0, 0}, {0, 2, 1}},
         3,
         {u"Linha 3: \"0\" não é um valor válido. Valor ZERO não é permitido"_s},
         {},
         {u"Linha 2: \"0\" não é um valor válido. Valor ZERO não é permitido"_s}},
        // The blank row 6 counts: the bad quantity is on the sheet's row 7.
        {{kHeader, {10, 1}, {11, 2}, {10, 3}, {11, 4}, {}, {10, u"dois"_s}},
         -1,
         {},
         {u"Linha 7: \"dois\" não é um NÚMERO REAL (número com casas decimais) válido"_s},
         {},
         true},
        {{kHeader, {10, -1, -2.5}},
         3,
         {},
         {u"Linha 2: \"-1\" não é um valor válido. Valores negativos não são permitidos"_s},
         // A negative fraction stays text ("-2.5"), so its column is no number at all.
         {u"Linha 2: \"-2.5\" não é um NÚMERO REAL (número com casas decimais) válido"_s},
         true},
        // A line with its code and no quantity is not a count of zero.
        {{kHeader, {10, 1}, {11}},
         -1,
         {},
         {u"Linha 3: \"\" não é um NÚMERO REAL (número com casas decimais) válido"_s},
         {},
         true},
        // Text codes fail as numbers, and nothing is looked up.
        {{kHeader, {u"ABC"_s, 1}, {u"XYZ"_s, 2}},
         -1,
         {u"Linha 2: \"ABC\" não é um NÚMERO REAL (número com casas decimais) válido"_s,
          u"Linha 3: \"XYZ\" não é um NÚMERO REAL (número com casas decimais) válido"_s},
         {},
         {}},
    };
    for (const Case &c : cases) {
        // A new fixture for each case keeps the sheet and the database state of one case out of
        // the next.
        ImportFixture f;
        const TRySpreedsheetSheet &sheet = f.load(c.rows);
        // The recorder is attached after the sheet is loaded, so it sees only what the checks run.
        // It is detached right afterwards because it is destroyed before the fixture, and the
        // database must not be left with a pointer to it.
        db::StatementRecorder recorder;
        f.db().setStatementRecorder(&recorder);
        const auto selected = f.run(sheet, {1, 2, c.cost});
        f.db().setStatementRecorder(nullptr);
        EXPECT_FALSE(selected.success);
        EXPECT_EQ(selected.errors.codes, c.codes);
        EXPECT_EQ(selected.errors.quantities, c.quantities);
        EXPECT_EQ(selected.errors.costs, c.costs);
        // The lookup is recognised by this piece of its SQL, here and in the test of the 500
        // codes. If the table's alias changes in the lookup, these texts have to change with it;
        // otherwise the cases that expect a lookup fail.
        bool lookup = false;
        for (const db::RecordedStatement &st : recorder.statements())
            lookup = lookup || st.sql.contains(u"FROM CE_PRODUTOS P"_s);
        // The joined quantity errors serve as a label for the failing case, and are empty for the
        // case of the text codes.
        EXPECT_EQ(lookup, c.lookedUp) << c.quantities.join(u'|').toStdString();
    }
}

TEST(CountingSheetImport, TheErrorPageNamesEachColumnByItsHeadingAndLetter)
{
    ImportFixture f;
    // The blank row 3 keeps its number, so the x is reported at row 4. Column 2 turns into the
    // letter B, and the code column, having no errors, gets no section on the page.
    const TRySpreedsheetSheet &sheet = f.load({kHeader, {10, 1}, {}, {10, u"x"_s}});
    const auto selected = f.run(sheet);
    EXPECT_EQ(TRyImportacaoPlanilhaContagem::MostraErros(selected.errors, sheet, {1, 2, -1}),
              u"\nERROS NA QUANTIDADE DO PRODUTO\n==============================\n"
              "Coluna \"Quantidade\" (B)\n"
              "Linha 4: \"x\" não é um NÚMERO REAL (número com casas decimais) válido"_s);
}

TEST(CountingSheetImport, LooksProductsUpAndBuildsTheItems)
{
    ImportFixture f;
    // 12 has no stock row; 10 of company 2 is not this company's.
    f.db().exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (2, 1, 10, 1)"_s);
    // The data rows are numbered 2 to 7. Row 4 is blank and is passed over without an error, but
    // it still counts, which puts code 12 at row 5 and code 99 at row 7. The second 10, in row 6,
    // is no error.
    const TRySpreedsheetSheet &sheet =
        f.load({kHeader, {10, 2.5}, {11, 0}, {}, {12, 1}, {10, 1}, {99, 1}});
    const auto selected = f.run(sheet);
    EXPECT_FALSE(selected.success);
    EXPECT_EQ(selected.errors.codes,
              (QStringList{u"Linha 5: Não foi possível localizar no sistema um produto com o "
                           "Código Interno igual a \"12\""_s,
                           u"Linha 7: Não foi possível localizar no sistema um produto com o "
                           "Código Interno igual a \"99\""_s}));

    // Product 10 stands in two rows and has to come back twice, in the order of the sheet:
    // repeated codes are neither merged nor refused. There is no cost column, so 4.5 is the
    // product's VR_COMPRA.
    const TRySpreedsheetSheet &good = f.load({kHeader, {10, 2.5}, {11, 0}, {10, 1}});
    const auto found = f.run(good);
    ASSERT_TRUE(found.success);
    // The size is asserted and not just expected, since the at() calls below would go out of range
    // on a shorter list.
    ASSERT_EQ(found.products.size(), 3);
    EXPECT_EQ(found.products.at(0).COD_PROD, 10);
    EXPECT_EQ(found.products.at(0).quantity, 2.5);
    EXPECT_EQ(found.products.at(0).VAL_CUSTO, 4.5);
    EXPECT_EQ(found.products.at(1).COD_PROD, 11);
    EXPECT_EQ(found.products.at(1).quantity, 0);
    EXPECT_EQ(found.products.at(2).COD_PROD, 10);

    // The list starts with two blank items to show that the import replaces what was there: three
    // found products leave three items, not five, numbered again from 1.
    QList<ItemContagem> items{ItemContagem{}, ItemContagem{}};
    TRyImportacaoPlanilhaContagem::GravaItensTransacao(items, found.products);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(0).item, 1);
    EXPECT_EQ(items.at(2).item, 3);
    EXPECT_EQ(items.at(0).description, u"ARROZ"_s);
    EXPECT_EQ(items.at(0).conversionUnit, u"CX"_s);
    EXPECT_EQ(items.at(0).factor, 12);
    // Product 11 was given no FATOR in the fixture, and its item carries 0 rather than the 12 of
    // its neighbour.
    EXPECT_EQ(items.at(1).factor, 0);
    EXPECT_EQ(items.at(1).cost, 3);
}

// The reading and the checks as jobs: each reports its steps, a cancel or an unreadable file
// leaves the workbook and the result the window holds as they were.
TEST(CountingSheetImport, TheReadingAndTheChecksRunAsJobsThatACancelLeavesUndone)
{
    // Collects the status text at every change the job reports. With cancelaEm above 0 it asks for
    // a cancel once the job's position equals that number; at 0 it only watches.
    struct Passos final : jobs::JobObserver {
        void jobChanged(jobs::JobControl &c) override
        {
            status << c.status();
            if (cancelaEm > 0 && c.position() == cancelaEm)
                c.requestCancel();
        }
        QStringList status;
        int cancelaEm = 0;
    };
    ImportFixture f;
    const QString file = f.dir.filePath(u"job.xlsx"_s);
    sheet_files::writeWorkbook(file, {{"Contagem", {kHeader, {10, 2.5}, {11, 1}}}});
    std::unique_ptr<TRySpreedsheet> lida;
    ASSERT_TRUE(jobs::runJob(JobCarregaPlanilha(f.db(), file, lida)).concluido());
    ASSERT_TRUE(lida);
    TRySpreedsheetSheet &sheet = lida->PlanilhaAtiva();
    // This sheet comes from the job and not from load, so the heading row has to be declared here
    // before the checks use the sheet.
    sheet.AlterarPrimeiraLinha(kPrimeiraLinhaNomes);

    // The address is kept to prove that a failed read does not swap the workbook. The reference
    // sheet points into this object and is used again below, so a replacement would leave it
    // dangling.
    TRySpreedsheet *mesma = lida.get();
    const jobs::JobOutcome semArquivo =
        jobs::runJob(JobCarregaPlanilha(f.db(), f.dir.filePath(u"nenhuma.xlsx"_s), lida));
    EXPECT_TRUE(semArquivo.falhou());
    EXPECT_TRUE(semArquivo.mensagem.contains(u"não localizado"_s))
        << semArquivo.mensagem.toStdString();
    EXPECT_EQ(lida.get(), mesma);

    const ImportacaoContagem import{1, 1, QDate(2026, 3, 15),
                                    CampoLocalizacaoProduto::CodigoInterno};
    TRyLoadFromSpreedsheetSelectedData selected;
    Passos completo;
    ASSERT_TRUE(jobs::runJobHere(
                    JobValidaDadosPlanilha(f.db(), import, sheet, {1, 2, -1}, selected), &completo)
                    .concluido());
    EXPECT_TRUE(selected.success);
    EXPECT_EQ(selected.products.size(), 2);
    // The product lookup is the last step to be announced. The cancelled run below relies on this
    // same text: its absence shows that the job stopped before the lookup.
    EXPECT_EQ(completo.status.last(), u"Localizando os produtos..."_s);

    // A fresh result is used so that its initial state can be compared after the cancel. Products
    // found before the stop must not show up in it.
    TRyLoadFromSpreedsheetSelectedData intacto;
    Passos cancelado;
    cancelado.cancelaEm = 2;
    EXPECT_TRUE(jobs::runJobHere(JobValidaDadosPlanilha(f.db(), import, sheet, {1, 2, -1}, intacto),
                                 &cancelado)
                    .cancelado());
    EXPECT_FALSE(cancelado.status.contains(u"Localizando os produtos..."_s));
    EXPECT_FALSE(intacto.success);
    EXPECT_TRUE(intacto.products.isEmpty());
}

TEST(CountingSheetImport, FindsByEanAndTakesTheSheetsCost)
{
    ImportFixture f;
    // The spreadsheet holds an EAN as a floating number. Thirteen digits are well below 2^53, so
    // the value is exact, and it has to be matched against the stored text as plain digits, with
    // no exponent or decimals. The short 789 finds nothing and shows how such a number is written
    // in the message.
    const TRySpreedsheetSheet &sheet =
        f.load({kHeader, {7891234567890.0, 4, 9.75}, {789.0, 1, 1}});
    const auto selected = f.run(sheet, {1, 2, 3}, CampoLocalizacaoProduto::CodigoEan);
    EXPECT_EQ(selected.errors.codes,
              QStringList{u"Linha 3: Não foi possível localizar no sistema um produto com o "
                          "Cóidog EAN igual a \"789\""_s});
    // A filled product list does not mean that the whole sheet passed: row 2 is here although row
    // 3 has an error. Its cost is the sheet's 9.75 and not the product's 4.5.
    ASSERT_EQ(selected.products.size(), 1);
    EXPECT_EQ(selected.products.first().COD_PROD, 10);
    EXPECT_EQ(selected.products.first().EAN, u"7891234567890"_s);
    EXPECT_EQ(selected.products.first().VAL_CUSTO, 9.75);
}

TEST(CountingSheetImport, ChecksTheColumnChoices)
{
    ImportFixture f;
    const TRySpreedsheetSheet &sheet = f.load({kHeader, {10, 1, 2}});
    // A column of -1 is reported as not defined, and 7 as invalid because the sheet has only three
    // columns. All the problems come in one text, so the clerk sees them together.
    EXPECT_EQ(TRyImportacaoPlanilhaContagem::ValidaColunas(sheet, {-1, 7, -1}, false),
              u"Há problemas no preenchimento dos valores:\r\n"
              "\n - Coluna para Código do Produto não definida"
              "\n - Coluna para Quantidade do Produto inválida"
              "\n - Coluna para Custo do Produto não definida"_s);
    EXPECT_TRUE(TRyImportacaoPlanilhaContagem::ValidaColunas(sheet, {1, 2, 3}, true).isEmpty());
}

TEST(CountingSheetImport, TheModelSheetHoldsItsHeaderAndOptionallyTheProducts)
{
    ImportFixture f;
    // Product 10 is active in two branches and 11 is marked N in one, which lets the filters be
    // told apart. The row of company 2 must never reach a sheet generated for company 1.
    f.db().exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, SITUACAO) VALUES"
                " (1, 1, 10, 'S'), (1, 2, 10, 'S'), (1, 1, 11, 'N'), (2, 1, 10, 'S')"_s);
    // Runs one full export for company 1 and returns the file's text. A branch of 0 takes all
    // branches and a situation of 0 takes all situations; situation 2 selects the products marked
    // N. The text is decoded from Windows-1252, the encoding the exporter writes.
    const auto generate = [&f](bool cost, bool products, int branch, quint8 situation) {
        TRyExportModeloPlanilhaInventario exporter(f.db(), 1);
        exporter.setNomeArquivo(u"Planilha Modelo.csv"_s);
        db::TRyFileExporterValidate validate;
        exporter.ConfiguraParametros(cost, products, branch, situation, validate);
        EXPECT_TRUE(validate.success) << validate.message.toStdString();
        const db::TRyFileExporterValidate result = exporter.GeraPlanilha(f.dir.path());
        EXPECT_TRUE(result.success) << result.message.toStdString();
        QFile file(result.filePath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return fromCp1252(file.readAll());
    };
    const QString header = u"Código Interno do Produto;Código EAN do Produto;Descrição do Produto;"
                           "Quantidade;Unidade Padão"_s;
    EXPECT_EQ(generate(true, false, 0, 0), header + u";Valor de Custo\r\n"_s);
    EXPECT_EQ(generate(false, false, 1, 1), header + u"\r\n"_s);
    // Branch 1 with situation 2 leaves product 11 alone. Its second field is empty because it has
    // no bar code, and the fourth is the quantity for the counter to fill.
    EXPECT_EQ(generate(false, true, 1, 2), header + u"\r\n11;;FEIJAO;;UN;\r\n"_s);
    const QString all = generate(true, true, 0, 0);
    // The four line ends are the header, product 10 once for each of its two branches, and product
    // 11. A fifth would mean that the other company's row had slipped in.
    EXPECT_EQ(all.count(u"\r\n"_s), 4) << all.toStdString();
    EXPECT_EQ(all.count(u"10;7891234567890;ARROZ;;UN;\r\n"_s), 2) << all.toStdString();

    TRyExportModeloPlanilhaInventario refused(f.db(), 1);
    db::TRyFileExporterValidate validate;
    // Branch 9 is refused while the parameters are set, before GeraPlanilha is called, so no file
    // is written.
    refused.ConfiguraParametros(true, true, 9, 0, validate);
    EXPECT_FALSE(validate.success);
    EXPECT_EQ(validate.message,
              u"Há problemas na paremetrização:\r\n\n - A Filial selecionada é inválida"_s);
}

TEST(CountingSheetImport, AFilledModelSheetSavedAsAWorkbookImportsBack)
{
    ImportFixture f;
    f.db().exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, SITUACAO) VALUES"
                " (1, 1, 10, 'S'), (1, 1, 11, 'S')"_s);
    TRyExportModeloPlanilhaInventario exporter(f.db(), 1);
    exporter.setNomeArquivo(u"Planilha Modelo.csv"_s);
    db::TRyFileExporterValidate validate;
    exporter.ConfiguraParametros(true, true, 1, 1, validate);
    const QString csv = exporter.GeraPlanilha(f.dir.path()).filePath;
    QFile in(csv);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QStringList lines =
        fromCp1252(in.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);

    // The counter fills quantity and cost, and the spreadsheet program saves a workbook.
    QList<QVariantList> rows;
    for (const QString &line : lines) {
        QVariantList row;
        // The split keeps empty parts, and the columns depend on it: "10;7891234567890;ARROZ;;UN;"
        // gives six fields, the last being the empty cost. Without them index 5 below would not
        // exist. An empty field becomes a null value, that is, a blank cell.
        for (const QString &field : line.split(u';'))
            row << (field.isEmpty() ? QVariant() : QVariant(field));
        rows << row;
    }
    // Starts at 1 to leave the headings alone. The code becomes a number, and the quantities are
    // 2.5 and 5, which make up the 7.5 expected at the end.
    for (int r = 1; r < rows.size(); ++r) {
        rows[r][0] = rows[r][0].toInt();
        rows[r][3] = 2.5 * r;
        rows[r][5] = 1.25;
    }
    TRySpreedsheetSheet &sheet = f.load(rows);
    // The fields are counted from 1 like the sheet's columns, so 5 is the unit, and the quantity
    // and cost are columns 4 and 6.
    EXPECT_EQ(sheet.dataset().Fields(5).DisplayLabel(), u"Unidade Padão"_s);
    const auto selected = f.run(sheet, {1, 4, 6});
    ASSERT_TRUE(selected.success);
    ASSERT_EQ(selected.products.size(), 2);
    // Adding the quantities up keeps the check independent of the order in which the exporter
    // lists the products.
    double total = 0;
    for (const auto &p : selected.products) {
        total += p.quantity;
        EXPECT_EQ(p.VAL_CUSTO, 1.25);
    }
    EXPECT_EQ(total, 7.5);
}

TEST(CountingSheetImport, TheLookupReadsNoBigTableWholeAndRunsOneStatementPer500Codes)
{
    ImportFixture f;
    {
        // One transaction around the 40,000 inserts spares a commit for each of them.
        db::Transaction tx(f.db());
        QSqlQuery product = f.db().prepare(
            u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PROCODBAR, VR_COMPRA)"
            " VALUES (1, ?, ?, 'UN', ?, 1)"_s);
        QSqlQuery stockRow = f.db().prepare(
            u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES (1, ?, ?, 1)"_s);
        // The stock rows are spread over branches 1 to 3 by the remainder of the code, yet every
        // product is expected to be found: a stock row in one of the company's branches is enough
        // for the lookup.
        for (int code = 1000; code < 21000; ++code) {
            f.db().execPrepared(product, {code, u"PRODUTO %1"_s.arg(code),
                                          QString::number(7890000000000LL + code)});
            f.db().execPrepared(stockRow, {1 + code % 3, code});
        }
        tx.commit();
    }
    QList<QVariantList> rows{kHeader};
    // The codes run from 1000 to 9393 in steps of 7, all different and all inside the catalogue,
    // so no line can fail for want of a product.
    for (int line = 0; line < 1200; ++line)
        rows << QVariantList{1000 + line * 7, 1};
    for (const auto field : {CampoLocalizacaoProduto::CodigoInterno, CampoLocalizacaoProduto::CodigoEan}) {
        QList<QVariantList> sheetRows = rows;
        // The same products are asked for by EAN: each bar code was stored as 7890000000000 plus
        // the code, so code 1007 becomes 7890000001007. Row 0 holds the headings and is skipped.
        if (field == CampoLocalizacaoProduto::CodigoEan)
            for (int r = 1; r < sheetRows.size(); ++r)
                sheetRows[r][0] = 7890000000000.0 + sheetRows[r][0].toInt();
        const TRySpreedsheetSheet &sheet = f.load(sheetRows);
        db::StatementRecorder recorder;
        f.db().setStatementRecorder(&recorder);
        const auto selected = f.run(sheet, {1, 2, -1}, field);
        f.db().setStatementRecorder(nullptr);
        ASSERT_TRUE(selected.success);
        EXPECT_EQ(selected.products.size(), 1200);
        int lookups = 0;
        // A statement may be recorded once and run several times, so the runs are added up rather
        // than the records. 1200 codes make batches of 500, 500 and 200, hence 3.
        for (const db::RecordedStatement &st : recorder.statements())
            if (st.sql.contains(u"FROM CE_PRODUTOS P"_s))
                lookups += st.runs;
        EXPECT_EQ(lookups, 3);
        EXPECT_TRUE(tarvo::testing::StatementsRunPerRow(recorder.statements(), 100).empty());
        for (const auto &scan : tarvo::testing::ScansOfBigTables(f.db(), recorder.statements()))
            ADD_FAILURE() << scan.table.toStdString() << ": " << scan.planLine.toStdString()
                          << "\n" << tarvo::testing::OneLine(scan.sql).toStdString();
    }
}

// A new company: 400 products, each with a stock row, the tables a few pages and never
// analysed. The lookup of a 300-line sheet, by code and by EAN, planned also as the plan
// PostgreSQL keeps for a prepared statement after its fifth run, finds each product by its key
// rather than read the company's products, or their stock rows, whole.
TEST(CountingSheetImport, ASmallCompanysLookupFindsEachProductByItsKey)
{
    ImportFixture f;
    // The recursive query counts from 1 to 400 inside the database, so each table is filled by a
    // single statement. It is joined in front of both inserts below.
    const QString numeros =
        u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 400) "_s;
    f.db().exec(numeros + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                          " PROCODBAR, VR_COMPRA) SELECT 1, 1000 + I, 'PRODUTO ' || I, 'UN',"
                          " CAST(7890000000000 + I AS VARCHAR(14)), 1 FROM N"_s);
    f.db().exec(numeros + u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE)"
                          " SELECT 1, 1 + I % 3, 1000 + I, 1 FROM N"_s);
    for (const auto field :
         {CampoLocalizacaoProduto::CodigoInterno, CampoLocalizacaoProduto::CodigoEan}) {
        QList<QVariantList> rows{kHeader};
        for (int line = 1; line <= 300; ++line)
            rows << QVariantList{field == CampoLocalizacaoProduto::CodigoEan
                                     ? QVariant(7890000000000.0 + line)
                                     : QVariant(1000 + line),
                                 1};
        const TRySpreedsheetSheet &sheet = f.load(rows);
        db::StatementRecorder recorder;
        f.db().setStatementRecorder(&recorder);
        const auto selected = f.run(sheet, {1, 2, -1}, field);
        f.db().setStatementRecorder(nullptr);
        ASSERT_TRUE(selected.success);
        EXPECT_EQ(selected.products.size(), 300);
        // SQLite reports any read bounded by the company alone: the stock rows' check by the
        // product goes through the key there.
        if (!tarvo::testing::TestDatabase::onPostgres())
            continue;
        tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(f.db(), recorder.statements()),
                                    "when fresh");
    }
}

// A real company's catalogue and stock rows that were never analysed (restored, imported):
// PostgreSQL takes the catalogue for a few hundred rows and reads it whole against the sheet's
// keys. Its statistics are gathered before the first lookup, which then finds each product and
// its stock row by their keys, also in the plan kept after the fifth run; the next gathers
// nothing. A sheet of 60 codes: for a few hundred, a catalogue of this size analysed is
// rightly read whole.
TEST(CountingSheetImport, ACatalogueNeverAnalysedIsLookedUpByTheKeys)
{
    ImportFixture f;
    const QString numbers =
        u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
    f.db().exec(numbers + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                          " PROCODBAR, VR_COMPRA) SELECT 1, 1000 + I, 'PRODUTO', 'UN',"
                          " CAST(7890000000000 + I AS VARCHAR(14)), 1 FROM N"_s,
                {30000});
    f.db().exec(numbers + u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE)"
                          " SELECT 1, 1 + I % 3, 1000 + I, 1 FROM N"_s,
                {30000});
    constexpr int kLines = 60;
    // Only PostgreSQL is expected to gather statistics, and only in the first round. The count is
    // set to 0 at the end of the loop, so a second gathering in the round by EAN fails the test.
    int expectedAnalyses = f.db().engine() == db::Engine::Postgres ? 1 : 0;
    for (const auto field :
         {CampoLocalizacaoProduto::CodigoInterno, CampoLocalizacaoProduto::CodigoEan}) {
        QList<QVariantList> rows{kHeader};
        // The step of 97 scatters the 60 codes, the last being 1000 + 5820, well inside the 30,000
        // products.
        for (int line = 1; line <= kLines; ++line)
            rows << QVariantList{field == CampoLocalizacaoProduto::CodigoEan
                                     ? QVariant(7890000000000.0 + line * 97)
                                     : QVariant(1000 + line * 97),
                                 1};
        const TRySpreedsheetSheet &sheet = f.load(rows);
        db::StatementRecorder recorder;
        f.db().setStatementRecorder(&recorder);
        const auto selected = f.run(sheet, {1, 2, -1}, field);
        f.db().setStatementRecorder(nullptr);
        ASSERT_TRUE(selected.success);
        ASSERT_EQ(selected.products.size(), kLines);
        // The products have to come back in the order of the sheet's lines, whatever order the
        // database returned them in.
        for (int i = 0; i < kLines; ++i)
            EXPECT_EQ(selected.products.at(i).COD_PROD, 1000 + (i + 1) * 97);
        // For each table a read through one of the listed indexes is accepted; the others are
        // reported as failures.
        for (const auto &[table, indexes] :
             {std::pair{u"ce_produtos"_s,
                        QStringList{u"ce_produtos_pkey"_s, u"ce_produtos_cod_prod"_s,
                                    u"ce_produtos_procodbar"_s}},
              std::pair{u"ce_estoquefilial"_s, QStringList{u"ce_estoquefilial_prod"_s,
                                                           u"ce_estoquefilial_pkey"_s}}})
            tarvo::testing::ReportScans(tarvo::testing::ReadsOfRecordedNotThroughIndexes(
                f.db(), recorder.statements(), table, indexes));
        EXPECT_EQ(tarvo::testing::AnalyseStatements(recorder.statements()), expectedAnalyses);
        expectedAnalyses = 0;
    }
}
