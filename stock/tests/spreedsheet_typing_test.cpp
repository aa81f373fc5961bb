// The value texts of a workbook brought into the program's number format, the typed dataset of
// a sheet, and the loading of a workbook with its refusals.

#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_field.h"
#include "stock/ry_spreedsheet.h"
#include "stock/ry_spreedsheet_dataset.h"
#include "stock/ry_spreedsheet_json_data.h"
#include "stock/tests/sheet_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;

namespace {

// A sheet record of one column "A": the header cell first, then one row per value.
TRySpreedsheetJSonDataSheet column(const QString &header, const QStringList &values)
{
    TRySpreedsheetJSonDataSheet sheet{u"Folha"_s, {}};
    int number = 0;
    for (const QString &v : QStringList{header} + values) {
        ++number;
        sheet.rows << TRySpreedsheetJSonDataRow{QString::number(number), number,
                                                {{u"A"_s, TRySpreedsheetJSonData::NormalizarValor(v)}}};
    }
    return sheet;
}

} // namespace

TEST(SpreedsheetTyping, NormalisesTheReadersValueTexts)
{
    const std::pair<const char *, const char *> cases[] = {
        {"\"12.5\"", "12,5"},       {"12.5", "12,5"},          {"12,5", "12,5"},
        {"\"00123\"", "123"},       {"00123", "123"},          {"7891234567890", "7891234567890"},
        {"\"-12.5\"", "-12.5"},     {"-3", "-3"},              {"R$ 10,00", "R$ 10,00"},
        {"50%", "50%"},             {"#1", "#1"},              {"null", "null"},
        {"\"\"", ""},               {"1.234.567", "1.234.567"}, {"30/12/2026", "30/12/2026"},
        {"\"0.1234567891\"", "0,1234567891"}, {"true", "true"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TRySpreedsheetJSonData::NormalizarValor(QString::fromUtf8(c.first)),
                  QString::fromUtf8(c.second))
            << c.first;
}

TEST(SpreedsheetTyping, TypesEachColumnByEveryValueOfIt)
{
    struct Case {
        QStringList values;
        db::FieldType type;
        int size; // of a text field
    };
    const Case cases[] = {
        {{u"\"12.5\""_s, u"3"_s}, db::FieldType::Float, 0},
        {{u"12,5"_s}, db::FieldType::Float, 0},
        {{u"\"00123\""_s, u"7"_s}, db::FieldType::Integer, 0},
        {{u"\"-12.5\""_s}, db::FieldType::String, 5},
        {{u"R$ 10,00"_s, u"2"_s}, db::FieldType::String, 8},
        {{u"50%"_s}, db::FieldType::String, 3},
        {{u"#1"_s}, db::FieldType::String, 2},
        {{u"null"_s, u"null"_s}, db::FieldType::String, 255},
        {{u"7891234567890"_s}, db::FieldType::Float, 0},
        {{u"  ABC "_s, u"null"_s}, db::FieldType::String, 3},
    };
    for (const Case &c : cases) {
        const auto dataset =
            TRySpreedsheetDataset::CriarDataset(column(u"Valor"_s, c.values), kPrimeiraLinhaNomes);
        ASSERT_EQ(dataset->FieldCount(), 2) << c.values.join(u'|').toStdString();
        const db::Field &field = dataset->Fields(1);
        EXPECT_EQ(field.DisplayLabel(), u"Valor"_s);
        EXPECT_EQ(int(field.DataType()), int(c.type)) << c.values.join(u'|').toStdString();
        if (c.type == db::FieldType::String) {
            EXPECT_EQ(field.Size(), c.size) << c.values.join(u'|').toStdString();
        }
        EXPECT_EQ(dataset->RecordCount(), c.values.size());
    }
}

TEST(SpreedsheetTyping, NamesColumnsByTheFirstRowOrTheCellNames)
{
    TRySpreedsheetJSonDataSheet sheet{u"Folha"_s, {}};
    sheet.rows << TRySpreedsheetJSonDataRow{
        u"1"_s, 1,
        {{u"A"_s, u"Código"_s}, {u"B"_s, u"  "_s}, {u"C"_s, u"null"_s},
         {u"D"_s, u"Uma coluna de nome longo demais para o campo"_s}}};
    sheet.rows << TRySpreedsheetJSonDataRow{
        u"2"_s, 2, {{u"A"_s, u"1"_s}, {u"B"_s, u"2"_s}, {u"C"_s, u"3"_s}, {u"D"_s, u"4"_s}}};
    EXPECT_EQ(TRySpreedsheetDataset::NomesColunas(sheet, kPrimeiraLinhaNomes),
              (QStringList{u"Código"_s, u"B"_s, u"C"_s, u"Uma coluna de nome longo demai"_s}));
    for (const quint8 mode : {kPrimeiraLinhaDados, kPrimeiraLinhaIgnorada})
        EXPECT_EQ(TRySpreedsheetDataset::NomesColunas(sheet, mode),
                  (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));

    const auto ignored = TRySpreedsheetDataset::CriarDataset(sheet, kPrimeiraLinhaIgnorada);
    EXPECT_EQ(ignored->RecordCount(), 1);
    EXPECT_EQ(ignored->Fields(0).FieldName(), TRySpreedsheetDataset::kRowCount);
    EXPECT_EQ(ignored->Fields(0).DisplayLabel(), u" "_s);
    EXPECT_EQ(ignored->Fields(0).AsInteger(), 1);
    EXPECT_EQ(ignored->Fields(4).AsInteger(), 4);
    // Kept as data, the header makes every column text.
    const auto kept = TRySpreedsheetDataset::CriarDataset(sheet, kPrimeiraLinhaDados);
    EXPECT_EQ(kept->RecordCount(), 2);
    EXPECT_EQ(int(kept->Fields(1).DataType()), int(db::FieldType::String));
}

TEST(SpreedsheetTyping, ReadsAWorkbookIntoTypedSheets)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"contagem.xlsx"_s);
    sheet_files::writeWorkbook(
        file, {{"Contagem",
                {{u"EAN"_s, u"Quantidade"_s, u"Preço"_s, u"Desconto"_s},
                 {7891234567890.0, 12.5, u"R$ 10,00"_s, u"50%"_s},
                 {7891234567891.0, 3, u"R$ 2,00"_s, u"5%"_s}}},
               {"Outra", {{1}}}});
    TRySpreedsheet planilha;
    ASSERT_TRUE(planilha.CarregarArquivo(file)) << planilha.ultimoErro().toStdString();
    ASSERT_EQ(planilha.QuantidadePlanilhas(), 2);
    EXPECT_EQ(planilha.Planilha(1).nome(), u"Outra"_s);
    TRySpreedsheetSheet &sheet = planilha.PlanilhaAtiva();
    EXPECT_EQ(sheet.nome(), u"Contagem"_s);
    sheet.AlterarPrimeiraLinha(kPrimeiraLinhaNomes);
    EXPECT_EQ(sheet.primeiraLinha(), kPrimeiraLinhaNomes);
    db::Dataset &data = sheet.dataset();
    ASSERT_EQ(data.FieldCount(), 5);
    EXPECT_EQ(int(data.Fields(1).DataType()), int(db::FieldType::Float));
    EXPECT_EQ(int(data.Fields(2).DataType()), int(db::FieldType::Float));
    EXPECT_EQ(int(data.Fields(3).DataType()), int(db::FieldType::String));
    EXPECT_EQ(int(data.Fields(4).DataType()), int(db::FieldType::String));
    data.First();
    EXPECT_EQ(QString::number(data.Fields(1).AsFloat(), 'f', 0), u"7891234567890"_s);
    EXPECT_DOUBLE_EQ(data.Fields(2).AsFloat(), 12.5);
    EXPECT_EQ(data.Fields(3).AsString(), u"R$ 10,00"_s);
    EXPECT_EQ(sheet.numerosLinhas(), (QList<int>{2, 3}));
    EXPECT_EQ(sheet.letraColuna(3), u"C"_s);
    EXPECT_EQ(sheet.celulas().Celula(1, 2).valor(), u"12,5"_s);
    EXPECT_EQ(sheet.celulas().Celula(1, 2).tipo(), 3);
    EXPECT_EQ(sheet.celulas().Celula(1, 3).tipo(), 1);
}

TEST(SpreedsheetTyping, RefusesAMissingOrDamagedWorkbookKeepingTheFormerSheets)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(u"boa.xlsx"_s);
    sheet_files::writeWorkbook(good, {{"Primeira", {{1}}}});
    const QString damaged = dir.filePath(u"danificada.xlsx"_s);
    {
        QFile in(good);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(bytes.size() / 3));
    }
    const QString missing = dir.filePath(u"nao_existe.xlsx"_s);

    TRySpreedsheet planilha;
    EXPECT_EQ(planilha.QuantidadePlanilhas(), 1);
    EXPECT_EQ(planilha.PlanilhaAtiva().nome(), u"Nova planilha"_s);
    ASSERT_TRUE(planilha.CarregarArquivo(good));

    EXPECT_FALSE(planilha.CarregarArquivo(missing));
    EXPECT_EQ(planilha.ultimoErro(), u"Arquivo \"%1\" não localizado."_s.arg(missing));
    EXPECT_FALSE(planilha.CarregarArquivo(damaged));
    EXPECT_TRUE(planilha.ultimoErro().startsWith(u"Houve um erro ao carregar o arquivo: \n\n"_s))
        << planilha.ultimoErro().toStdString();
    ASSERT_EQ(planilha.QuantidadePlanilhas(), 1);
    EXPECT_EQ(planilha.PlanilhaAtiva().nome(), u"Primeira"_s);
    EXPECT_EQ(planilha.PlanilhaAtiva().dataset().RecordCount(), 1);
}

TEST(SpreedsheetTyping, ASheetWithoutANameIsANewSheetAndARefusedModeKeepsTheFormerOne)
{
    TRySpreedsheetJSonDataSheet record{u"  "_s, {}};
    record.rows << TRySpreedsheetJSonDataRow{u"1"_s, 1, {{u"A"_s, u"1"_s}}};
    TRySpreedsheetSheet sheet(record);
    EXPECT_EQ(sheet.nome(), u"Nova planilha"_s);

    // The same name twice shares a field, and the second column has none to fill.
    TRySpreedsheetJSonDataSheet twice{u"Folha"_s, {}};
    twice.rows << TRySpreedsheetJSonDataRow{u"1"_s, 1, {{u"A"_s, u"X"_s}, {u"B"_s, u"X"_s}}};
    twice.rows << TRySpreedsheetJSonDataRow{u"2"_s, 2, {{u"A"_s, u"1"_s}, {u"B"_s, u"2"_s}}};
    TRySpreedsheetSheet folha(twice);
    EXPECT_THROW(folha.AlterarPrimeiraLinha(kPrimeiraLinhaNomes), Error);
    EXPECT_EQ(folha.primeiraLinha(), kPrimeiraLinhaDados);
    EXPECT_EQ(folha.dataset().RecordCount(), 2);
}
