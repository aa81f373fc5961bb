#include "invoicing/ibpt_table_file.h"

#include "framework/core/cp1252.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;

namespace {

const QString header = u"codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;"
                       "municipal;vigenciainicio;vigenciafim;chave;versao;fonte"_s;

QString table()
{
    return header + u"\r\n"
                    "01012100;;0;Cavalos reprodutores de raça pura;4.20;6.20;18.00;0.00;"
                    "20/11/2024;31/01/2025;0A1B2C;24.2.A;IBPT\r\n"
                    "01012900;01;0;\"Outros cavalos; \"\"vivos\"\"\";4.20;6.20;18.00;0.00;"
                    "20/11/2024;31/01/2025;0A1B2C;24.2.A;IBPT\r\n"
                    "0101;;1;Serviços de construção;13,45;15.45;;2.00;20/11/2024;31/01/2025;"
                    "0A1B2C;24.2.A;IBPT\r\n"
                    "curta;demais\r\n"
                    "\r\n"_s;
}

} // namespace

TEST(IbptTableFile, ReadsVersionValidityAndRows)
{
    IbptTableFile file;
    ASSERT_TRUE(file.open(table().toUtf8())) << file.error().toStdString();
    EXPECT_EQ(file.versao(), u"24.2.A"_s);
    EXPECT_EQ(file.vigenciaInicio(), QDate(2024, 11, 20));
    EXPECT_EQ(file.vigenciaFim(), QDate(2025, 1, 31));
    ASSERT_EQ(file.items().size(), 3);
    const IbptTableItem &first = file.items().at(0);
    EXPECT_EQ(first.codigo, u"01012100"_s);
    EXPECT_EQ(first.ex, QString());
    EXPECT_EQ(first.tipo, u"0"_s);
    EXPECT_EQ(first.descricao, u"Cavalos reprodutores de raça pura"_s);
    EXPECT_DOUBLE_EQ(*first.nacionalFederal, 4.20);
    EXPECT_DOUBLE_EQ(*first.importadosFederal, 6.20);
    EXPECT_DOUBLE_EQ(*first.estadual, 18.00);
    EXPECT_DOUBLE_EQ(*first.municipal, 0.0);
    EXPECT_EQ(file.items().at(1).ex, u"01"_s);
    EXPECT_EQ(file.items().at(1).descricao, u"Outros cavalos; \"vivos\""_s);
    const IbptTableItem &service = file.items().at(2);
    EXPECT_EQ(service.tipo, u"1"_s);
    EXPECT_DOUBLE_EQ(*service.nacionalFederal, 13.45);
    EXPECT_FALSE(service.estadual.has_value());
}

TEST(IbptTableFile, Windows1252AndUtf8ReadTheSame)
{
    IbptTableFile utf8;
    IbptTableFile cp1252;
    ASSERT_TRUE(utf8.open("\xEF\xBB\xBF" + table().toUtf8()));
    ASSERT_TRUE(cp1252.open(toCp1252(table())));
    ASSERT_EQ(cp1252.items().size(), utf8.items().size());
    for (qsizetype i = 0; i < utf8.items().size(); ++i)
        EXPECT_EQ(cp1252.items().at(i).descricao, utf8.items().at(i).descricao) << i;
    EXPECT_EQ(utf8.items().at(2).descricao, u"Serviços de construção"_s);
}

TEST(IbptTableFile, ColumnsAreFoundByNameInAnyOrder)
{
    const QByteArray text =
        "VERSAO;Codigo;Ex;Tipo;Descricao;NacionalFederal;ImportadosFederal;Estadual;Municipal;"
        "VigenciaInicio;VigenciaFim\n"
        "24.2.A;22030000;;0;Cervejas de malte;7.83;10.53;25.00;0.00;01/12/2024;28/02/2025\n";
    IbptTableFile file;
    ASSERT_TRUE(file.open(text)) << file.error().toStdString();
    ASSERT_EQ(file.items().size(), 1);
    EXPECT_EQ(file.versao(), u"24.2.A"_s);
    EXPECT_EQ(file.items().at(0).codigo, u"22030000"_s);
    EXPECT_DOUBLE_EQ(*file.items().at(0).estadual, 25.0);
}

TEST(IbptTableFile, AMissingColumnOrFileCannotBeOpened)
{
    IbptTableFile file;
    EXPECT_FALSE(file.open(QByteArray("codigo;ex;tipo;descricao\n1;;0;x\n")));
    EXPECT_EQ(file.error(), u"Coluna \"nacionalfederal\" ausente no cabeçalho da tabela."_s);
    EXPECT_FALSE(file.open(QByteArray()));
    EXPECT_FALSE(file.open(u"/nao/existe/TabelaIBPTaxSP.csv"_s));
}

// A field the row has and the reader cannot read refuses the whole file with the line and the
// column named; nothing of it is kept. Blank rates and dates read as not set.
TEST(IbptTableFile, AFieldThatCannotBeReadRefusesTheFileNamingLineAndColumn)
{
    const QString fine = u"01012100;;0;Cavalos;4.20;6.20;18.00;0.00;20/11/2024;31/01/2025;"
                         "0A1B2C;24.2.A;IBPT"_s;
    struct Case {
        const char *name;
        QString second; // the table's second row
        QString error;  // empty when the file reads
    };
    const Case cases[] = {
        {"fine", u"01012900;01;0;Outros;4,20;6.20;18.00;0.00;;;X;24.2.A;IBPT"_s, {}},
        {"blank rates", u"01012900;;0;Outros;;;;;;;X;24.2.A;IBPT"_s, {}},
        {"letter in a rate", u"01012900;;0;Outros;4.2O;6.20;18.00;0.00;;;X;24.2.A;IBPT"_s,
         u"Linha 3: a coluna \"nacionalfederal\" tem \"4.2O\", que não é uma alíquota."_s},
        {"two points", u"01012900;;0;Outros;4.20;6.20;1.8.00;0.00;;;X;24.2.A;IBPT"_s,
         u"Linha 3: a coluna \"estadual\" tem \"1.8.00\", que não é uma alíquota."_s},
        {"word", u"01012900;;0;Outros;4.20;6.20;18.00;isento;;;X;24.2.A;IBPT"_s,
         u"Linha 3: a coluna \"municipal\" tem \"isento\", que não é uma alíquota."_s},
        {"infinite", u"01012900;;0;Outros;4.20;inf;18.00;0.00;;;X;24.2.A;IBPT"_s,
         u"Linha 3: a coluna \"importadosfederal\" tem \"inf\", que não é uma alíquota."_s},
        {"exception", u"01012900;0A;0;Outros;4.20;6.20;18.00;0.00;;;X;24.2.A;IBPT"_s,
         u"Linha 3: a coluna \"ex\" tem \"0A\", que não é um número de exceção."_s},
    };
    for (const Case &c : cases) {
        IbptTableFile file;
        const bool read = file.open((header + u"\r\n"_s + fine + u"\r\n"_s + c.second).toUtf8());
        EXPECT_EQ(read, c.error.isEmpty()) << c.name;
        EXPECT_EQ(file.error(), c.error) << c.name;
        EXPECT_EQ(file.items().size(), read ? 2 : 0) << c.name;
    }
    IbptTableFile blanks;
    ASSERT_TRUE(blanks.open((header + u"\n"_s + cases[1].second).toUtf8()));
    EXPECT_FALSE(blanks.items().at(0).nacionalFederal.has_value());
    EXPECT_FALSE(blanks.items().at(0).municipal.has_value());
    EXPECT_FALSE(blanks.vigenciaInicio().isValid());
}

// The validity is read from the first row: a date there that is none refuses the file.
TEST(IbptTableFile, AValidityThatIsNoDateRefusesTheFile)
{
    const struct {
        QString inicio, fim, error;
    } cases[] = {
        {u"2024-11-20"_s, u"1/2/2025"_s, {}},
        {u"31/11/2024"_s, u"31/01/2025"_s,
         u"Linha 2: a coluna \"vigenciainicio\" tem \"31/11/2024\", que não é uma data."_s},
        {u"20/11/2024"_s, u"fim"_s,
         u"Linha 2: a coluna \"vigenciafim\" tem \"fim\", que não é uma data."_s},
    };
    for (const auto &c : cases) {
        IbptTableFile file;
        const QString row =
            u"01012100;;0;Cavalos;4.20;6.20;18.00;0.00;%1;%2;X;24.2.A;IBPT"_s.arg(c.inicio, c.fim);
        EXPECT_EQ(file.open((header + u"\n"_s + row).toUtf8()), c.error.isEmpty())
            << c.inicio.toStdString();
        EXPECT_EQ(file.error(), c.error);
    }
    IbptTableFile iso;
    ASSERT_TRUE(iso.open((header + u"\n01012100;;0;Cavalos;4.20;6.20;18.00;0.00;2024-11-20;"
                                   "1/2/2025;X;24.2.A;IBPT"_s)
                             .toUtf8()));
    EXPECT_EQ(iso.vigenciaInicio(), QDate(2024, 11, 20));
    EXPECT_EQ(iso.vigenciaFim(), QDate(2025, 2, 1));
}
