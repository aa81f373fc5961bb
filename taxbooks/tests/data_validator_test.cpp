// The data validator's checks over the real schema: findings of the current company only, the
// result texts, the critique filter, the export and the address rebuild.
#include "taxbooks/data_validator.h"

#include "catalogue/fiscal_consistency.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "invoicing/invoicing_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/core/errors.h"
#include "framework/core/xlsx_writer.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/testing/test_database.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "stock/stock_schema.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarvo::taxbooks {
namespace {

struct ValidadorFixture : ::testing::Test {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                                    commercial::registerCommercialSchema,
                                    purchasing::registerPurchasingSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema,
                                    catalogue::registerCatalogueSchema}};
    db::Database &db = t.db();

    void cliente(int emp, int cod, const char *cnpj, const char *uf, const char *cep)
    {
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CNPJ, UF, CEP, CIDADE, ENDERECO,"
                " NUMERO, BAIRRO) VALUES (?, ?, ?, ?, ?, 10, 'RUA', '10', 'CENTRO')"_s,
                {emp, cod, QString::fromLatin1(cnpj), QString::fromLatin1(uf),
                 QString::fromLatin1(cep)});
    }
    void administrador(int usuario)
    {
        const app::MenuRoutine adm = app::administratorRight();
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES (?, ?, ?, 'ADM')"_s,
                {adm.system, adm.menu, adm.item});
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
                " VALUES (1, ?, ?, ?, ?)"_s,
                {usuario, adm.system, adm.menu, adm.item});
    }
};

TEST_F(ValidadorFixture, FindsTheCurrentCompanysInconsistenciesOnly)
{
    cliente(1, 1, "12345678000190", "SP", "01001000");
    cliente(1, 2, "123", "XX", "01001000");
    cliente(2, 3, "", "", "");
    const QList<CriticaValidacao> r = ExecutaValidacao(db, AreaValidacao::Clientes, 1);
    ASSERT_EQ(r.size(), 2);
    for (const CriticaValidacao &c : r) {
        EXPECT_EQ(c.codigo, 2);
        EXPECT_EQ(c.tabela, u"TCLIENTES"_s);
    }
    EXPECT_EQ(CriticasDistintas(r), (QStringList{u"CNPJ/CPF com quantidade de dígitos inválida"_s,
                                                 u"UF inválida"_s}));
    EXPECT_EQ(r[0].campo, u"123"_s);
    // The run corrects nothing.
    EXPECT_EQ(db.scalar(u"SELECT UF FROM TCLIENTES WHERE COD_EMP = 2"_s).toString(), QString());

    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, NBM) VALUES"
            " (1, 5, 'P', 'UN', '1234'), (1, 6, 'Q', 'UN', '12345678')"_s);
    const QList<CriticaValidacao> p = ExecutaValidacao(db, AreaValidacao::Produtos, 1);
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].critica, u"NCM deve conter 8 dígitos"_s);
    for (AreaValidacao a : {AreaValidacao::Fornecedores, AreaValidacao::ContasReceber}) {
        EXPECT_TRUE(ExecutaValidacao(db, a, 1).isEmpty());
        EXPECT_FALSE(CatalogoValidacoes(a).isEmpty());
    }
}

TEST_F(ValidadorFixture, SupplierContactsWithoutPhoneAreFound)
{
    for (int emp : {1, 2})
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, CNPJ, UF, CEP, CIDADE) VALUES"
                " (?, 7, '12345678000190', 'SP', '01001000', 10)"_s,
                {emp});
    db.exec(u"INSERT INTO TFORNECEDOR_CONTATO (COD_EMP, COD_FORN, NOME, FONE) VALUES"
            " (1, 7, 'ANA', '1133334444'), (1, 7, 'BETO', ' '), (2, 7, 'CAIO', NULL)"_s);
    const QList<CriticaValidacao> r = ExecutaValidacao(db, AreaValidacao::Fornecedores, 1);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].codigo, 7);
    EXPECT_EQ(r[0].tabela, u"TFORNECEDOR_CONTATO"_s);
    EXPECT_EQ(r[0].coluna, u"FONE"_s);
    EXPECT_EQ(r[0].campo, u"BETO"_s);
    EXPECT_EQ(r[0].critica, u"Contato do fornecedor sem telefone"_s);
    bool noCatalogo = false;
    for (const CriticaValidacao &c : CatalogoValidacoes(AreaValidacao::Fornecedores))
        noCatalogo = noCatalogo || c.tabela == u"TFORNECEDOR_CONTATO"_s;
    EXPECT_TRUE(noCatalogo);
}

TEST_F(ValidadorFixture, ResultTextsAndTheCritiqueFilter)
{
    EXPECT_EQ(TextoResultadoValidacao(u"CLIENTES"_s, 1),
              u"Foi encontrada 1 inconsistência nos dados de CLIENTES!"_s);
    EXPECT_EQ(TextoResultadoValidacao(u"CLIENTES"_s, 0),
              u"Sucesso! Não foi encontrada NENHUMA inconsistência nos dados de CLIENTES!"_s);
    EXPECT_EQ(TextoResultadoValidacao(u"PRODUTOS"_s, 3),
              u"Foram encontradas 3 inconsistências nos dados de PRODUTOS!"_s);

    const QList<CriticaValidacao> todas{{1, u"T"_s, u""_s, u"A"_s, u"C"_s},
                                        {2, u"T"_s, u""_s, u"D'AGUA"_s, u"C"_s},
                                        {3, u"T"_s, u""_s, u"B"_s, u"C"_s}};
    struct Caso {
        QStringList escolhidas;
        QList<qint64> codigos;
    };
    const Caso casos[] = {{{}, {1, 2, 3}},
                          {{u"TODAS"_s}, {1, 2, 3}},
                          {{u"D'AGUA"_s}, {2}},
                          {{u"A"_s, u"B"_s}, {1, 3}},
                          {{u"TODAS"_s, u"A"_s}, {1}}};
    for (const Caso &c : casos) {
        QList<qint64> codigos;
        for (const CriticaValidacao &r : FiltraCriticas(todas, c.escolhidas))
            codigos << r.codigo;
        EXPECT_EQ(codigos, c.codigos) << c.escolhidas.join(u';').toStdString();
    }
}

TEST_F(ValidadorFixture, ExportWritesTheSheetOfTheArea)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u"v.xlsx"_s);
    ExportaValidacao(AreaValidacao::Clientes, {{7, u"TCLIENTES"_s, u"XX"_s, u"UF inválida"_s, u"UF"_s}},
                     arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("PK"));
    EXPECT_EQ(XlsxWriter(u"Validador - Clientes"_s).sheetName(), u"Validador - Clientes"_s);
}

TEST_F(ValidadorFixture, FiscalConsistencyOfEveryNcmAndItsCatalogue)
{
    catalogue::registerFiscalConsistencyRoutines();
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_INF_FISC) VALUES"
            " (1, 5, 'P', 'UN', '0'), (2, 6, 'Q', 'UN', '0')"_s);
    const QList<ConsistenciaFiscal> r = ExecutaConsistenciaFiscal(db, 1);
    ASSERT_FALSE(r.isEmpty());
    for (const ConsistenciaFiscal &c : r) {
        EXPECT_EQ(c.campos.value(u"COD_PROD"_s).toInt(), 5);
        EXPECT_EQ(c.campos.value(u"CRITICA"_s).toString(), c.critica);
    }
    EXPECT_EQ(TextoResultadoConsistenciaFiscal(1), u"Foi encontrada 1 inconsistência fiscal!"_s);
    EXPECT_EQ(TextoResultadoConsistenciaFiscal(0),
              u"Sucesso! Não foi encontrada NENHUMA inconsistência fiscal!"_s);

    const db::RowSet catalogo =
        catalogue::PRC_ERP_CONSISTENCIA_TRIB(db, {.PCOD_EMP = 1, .PTIPO = 1});
    EXPECT_EQ(catalogo.size(), 5);
    EXPECT_EQ(catalogo.value(0, u"IMPOSTO"_s).toString(), u"ICMS"_s);

    QTemporaryDir pasta;
    ExportaConsistenciaFiscal(r, pasta.filePath(u"f.xlsx"_s));
    EXPECT_TRUE(QFile::exists(pasta.filePath(u"f.xlsx"_s)));
}

TEST_F(ValidadorFixture, RebuildingAddressesTouchesTheCurrentCompanyUnderTheAdministrator)
{
    cliente(1, 1, "12345678000190", "SP", "01001000");
    cliente(2, 1, "12345678000190", "RJ", "20000000");
    db.exec(u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, APELIDO, TIPO)"
            " VALUES (1, 1, 9, 'VELHO', 'E'), (2, 1, 9, 'OUTRA EMPRESA', 'E')"_s);
    EXPECT_THROW(RecriaEnderecosClientes(db, 1, 8), Error);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TCLIENTES_ENDERECOS"_s).toInt(), 2);

    administrador(8);
    RecriaEnderecosClientes(db, 1, 8);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TCLIENTES_ENDERECOS WHERE COD_EMP = 1"_s).toInt(), 2);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TCLIENTES_ENDERECOS WHERE COD_EMP = 1"
                        " AND TIPO = 'C' AND UF = 'SP' AND PADRAO = 'S'"_s)
                  .toInt(),
              1);
    EXPECT_EQ(db.scalar(u"SELECT APELIDO FROM TCLIENTES_ENDERECOS WHERE COD_EMP = 2"_s).toString(),
              u"OUTRA EMPRESA"_s);
}

} // namespace
} // namespace tarvo::taxbooks
