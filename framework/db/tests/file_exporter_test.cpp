#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_file_exporter.h"
#include "framework/testing/test_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::db;

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<Dataset> memoryDataset(std::initializer_list<std::pair<const char *, FieldType>> fields,
                                       int size = 0)
{
    auto d = std::make_unique<Dataset>(nullptr, Dataset::Kind::Client);
    for (const auto &[name, type] : fields)
        d->addFieldDef(QString::fromLatin1(name), type, type == FieldType::String ? size : 0);
    d->CreateDataSet();
    return d;
}

void addRow(Dataset &d, const QVariantList &values)
{
    d.Append();
    for (int i = 0; i < values.size(); ++i)
        d.Fields(i).SetValue(values[i]);
    d.Post();
}

// Orders with their items, one fixed-width line each; the header line repeats at every level.
class OrdersExporter : public TRyFileExporter {
public:
    OrdersExporter()
    {
        orders = memoryDataset({{"COD_PED", FieldType::Integer}, {"CLIENTE", FieldType::String},
                                {"TOTAL", FieldType::Numeric}, {"EMISSAO", FieldType::DateTime}},
                               40);
        items = memoryDataset({{"COD_PED", FieldType::Integer}, {"PRODUTO", FieldType::String},
                               {"QTD", FieldType::Float}},
                              40);
        setSeparator(s("|"));
    }
    void validate() { setParametersValidated(true); }
    std::unique_ptr<Dataset> orders, items;
    int headerCalls = 0;

protected:
    QString ClassName() const override { return s("TPedidosExporter"); }
    std::unique_ptr<TRyFileExporterRegistryList> GetFileStructure() override
    {
        auto list = std::make_unique<TRyFileExporterRegistryList>();
        auto order = std::make_unique<TRyFileExporterRegistry>(s("PEDIDOS"));
        order->AddField(s("COD_PED"), 6);
        order->AddField(s("CLIENTE"), 10);
        order->AddField(s("TOTAL"), 8);
        order->AddField(s("EMISSAO"), 19);
        auto item = std::make_unique<TRyFileExporterRegistry>(s("ITENS"));
        item->AddField(s("COD_PED"), 6);
        item->AddField(s("PRODUTO"), 5, false);
        item->AddField(s("QTD"), 6);
        order->Details().AddDetail(std::move(item), {s("COD_PED")});
        list->Add(std::move(order));
        return list;
    }
    std::unique_ptr<TRyFileExporterDatasetList> GetData() override
    {
        auto data = std::make_unique<TRyFileExporterDatasetList>();
        data->AddDataset(s("pedidos"), *orders);
        data->AddDataset(s("ITENS"), *items);
        return data;
    }
    void AddHeader(QStringList &lines) override
    {
        ++headerCalls;
        lines << s("H");
    }
    void ValidateParameters() override {}
};

class CsvExporter : public TRyCsvFileExporter {
public:
    explicit CsvExporter(Dataset &d) : data(d) { setParametersValidated(true); }
    Dataset &data;

protected:
    Dataset &GetCsvData() override { return data; }
};

} // namespace

TEST(TRyFileExporter, FitToSize)
{
    struct Case { int size; const char *value; char pad; bool right; const char *expected; };
    const Case cases[] = {
        {4, "ABCDEFG", ' ', true, "ABCD"},
        {4, "123456", '0', false, "3456"},
        {8, "12,5", '0', false, "000012,5"},
        {5, "AB", ' ', true, "AB   "},
        {0, "X", ' ', true, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TRyFileExporter::FitToSize({s("F"), c.size, true}, s(c.value), QLatin1Char(c.pad), c.right),
                  s(c.expected));
}

TEST(TRyFileExporter, MasterDetailFileMatchesTheExpectedOne)
{
    OrdersExporter exporter;
    const QDateTime when(QDate(2026, 3, 5), QTime(8, 30, 0));
    addRow(*exporter.orders, {1, s("Padaria São José Ltda"), 12.5, when});
    addRow(*exporter.orders, {2, s("Bar\r\ndo\tZé"), 1000, QVariant()});
    addRow(*exporter.items, {1, s("Café"), 2});
    addRow(*exporter.items, {2, s("   "), 0.125});
    addRow(*exporter.items, {1, s("AÇÚCAR"), 1.5});
    exporter.validate();
    QList<int> progress;
    exporter.setProgressHandler([&](int, int, const QString &, int pos) { progress << pos; });
    QTemporaryDir dir;
    const TRyFileExporterValidate result = exporter.GenerateFile(dir.path());
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.filePath, QDir(dir.path()).filePath(s("TPedidosExporter.txt")));
    EXPECT_TRUE(result.message.startsWith(s("Arquivo gerado com sucesso!\n\nArquivo:\n")));
    EXPECT_EQ(readFile(result.filePath), readFile(s(TARVO_TEST_DATA "/pedidos_expected.txt")));
    EXPECT_EQ(exporter.headerCalls, 3); // top level and under each order
    EXPECT_EQ(progress.first(), 0);
    EXPECT_EQ(progress.last(), 100);
}

TEST(TRyFileExporter, NotValidatedNoDataAndStructureProblems)
{
    OrdersExporter exporter;
    QTemporaryDir dir;
    TRyFileExporterValidate r = exporter.GenerateFile(dir.path());
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.message, s("Os parâmetros para execução não estão validados."));

    exporter.validate();
    r = exporter.GenerateFile(dir.path());
    EXPECT_FALSE(r.success); // no records is not a success
    EXPECT_TRUE(r.noData);
    EXPECT_EQ(r.message, s("Não foi possível gerar o arquivo.\n\nNão foi encontrada nenhuma informação "
                           "que atenda aos filtros selecionados."));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    exporter.orders->Close();
    exporter.orders->clearFieldDefs();
    exporter.orders->addFieldDef(s("COD_PED"), FieldType::Integer);
    exporter.orders->CreateDataSet();
    try {
        exporter.GenerateFile(dir.path());
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  s("A lista de campos do Dataset \"PEDIDOS\" não corresponde a lista de campos da linha Nº 0 "
                    "da estrutura do arquivo\n"
                    "O campo \"CLIENTE\" da linha \"0\" da estrutura do arquivo não foi localizado no Dataset "
                    "\"PEDIDOS\"\n"
                    "O campo \"TOTAL\" da linha \"0\" da estrutura do arquivo não foi localizado no Dataset "
                    "\"PEDIDOS\"\n"
                    "O campo \"EMISSAO\" da linha \"0\" da estrutura do arquivo não foi localizado no Dataset "
                    "\"PEDIDOS\""));
    }
}

TEST(TRyFileExporter, AbstractOperationsNameTheClass)
{
    class Bare : public TRyFileExporter {
    public:
        Bare() { setParametersValidated(true); }
    } bare;
    QTemporaryDir dir;
    try {
        bare.GenerateFile(dir.path());
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), s("A class \"TRyFileExporter\" não possui implementação o método "
                                 "\"GetFileStructure\" que é herdado da classe \"TRyFileExporter\""));
    }
}

TEST(TRyCsvFileExporter, HeaderLineAndQuotedSeparators)
{
    auto d = memoryDataset({{"COD", FieldType::Integer}, {"NOME", FieldType::String}, {"VALOR", FieldType::Float}}, 30);
    addRow(*d, {1, s("  Mercado Bom Preço  "), 10.5});
    addRow(*d, {2, s("Silva; Souza & \"Cia\""), 3});
    CsvExporter exporter(*d);
    QTemporaryDir dir;
    const auto r = exporter.GenerateFile(dir.path());
    ASSERT_TRUE(r.success) << r.message.toStdString();
    EXPECT_TRUE(r.filePath.endsWith(s("export.csv")));
    EXPECT_EQ(readFile(r.filePath),
              QByteArray("COD;NOME;VALOR\r\n"
                         "1;Mercado Bom Pre\xe7o;10,5\r\n"
                         "2;\"Silva; Souza & \"\"Cia\"\"\";3\r\n"));
}

TEST(TRyFileExporter, CompanyDivisions)
{
    tarvo::testing::TestDatabase t(s("CREATE TABLE TDIVISAO (COD_EMP INTEGER NOT NULL, COD_DIV INTEGER NOT NULL, "
                                     "PRIMARY KEY (COD_EMP, COD_DIV))"));
    t.db().exec(s("INSERT INTO TDIVISAO (COD_EMP, COD_DIV) VALUES (1, 3), (1, 7), (2, 9)"));
    QList<int> divisions{99};
    TRyFileExporter::GetCompanyDivisions(t.db(), 1, divisions);
    std::sort(divisions.begin(), divisions.end());
    EXPECT_EQ(divisions, (QList<int>{3, 7}));
}
