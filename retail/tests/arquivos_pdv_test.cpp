#include "retail/consulta_produtos_pdv.h"
#include "retail/gerador_arquivos_pdv.h"
#include "retail/layouts_arquivo_pdv.h"
#include "retail/rotinas_arquivo_pdv.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "retail/retail_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

QByteArray esperado(const char *nome)
{
    QFile f(QStringLiteral(TARVO_RETAIL_DATA "/") + QString::fromLatin1(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<ProdutoLayoutPdv> tresProdutos()
{
    ProdutoLayoutPdv arroz{u"7891000100103"_s, u"ARROZ TIPO 1 5KG"_s, 12.5, 9.8, u"UN"_s, 18, 1,
                           u"ARROZ 5KG"_s, u"10063021"_s, u"0"_s, 40};
    // A description longer than every field is cut to each; a negative stock is written 0.
    ProdutoLayoutPdv sabao{u"2"_s,
                           u"SABAO EM PO CONCENTRADO LAVAGEM PERFEITA EMBALAGEM ECONOMICA 2KG"_s,
                           3.99, 2.1, u"CX"_s, 98, 2, u"SABAO PO 2KG"_s, u"34022000"_s, u"1"_s, -3};
    ProdutoLayoutPdv cafe{u"78900012"_s, u"CAFE TORRADO 500G"_s, 1234.567, 0, u"PC"_s, 7, 123456,
                          u"CAFE 500G"_s, QString(), u"0"_s, 0.5};
    return {arroz, sabao, cafe};
}

TEST(LayoutsArquivoPdvTest, ProductLinesOfCriareAndAvanceMatchTheirFiles)
{
    struct Caso {
        const char *layout;
        const char *versao;
        bool lei;
        int comprimento;
        const char *arquivo;
    } casos[] = {
        {"A", "2.2", false, 509, "avance_v22.txt"},
        {"A", "2.1", true, 503, "avance.txt"},
        {"C", "", true, 244, "criare_lei_transparencia.txt"},
        {"C", "2.2", false, 236, "criare.txt"},
    };
    for (const Caso &c : casos) {
        ArquivoPdv arquivo(QString::fromLatin1(c.layout), QString::fromLatin1(c.versao), c.lei);
        for (const ProdutoLayoutPdv &p : tresProdutos())
            arquivo.produto(p);
        arquivo.encerraProdutos();
        EXPECT_EQ(arquivo.bytes(), esperado(c.arquivo)) << c.arquivo;
        const QList<QByteArray> &linhas = arquivo.linhas();
        const bool avance = c.layout[0] == 'A';
        ASSERT_EQ(linhas.size(), avance ? 7 : 3) << c.arquivo;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(linhas[avance ? 2 * i : i].size(), c.comprimento) << c.arquivo << i;
        if (avance) {
            EXPECT_TRUE(linhas[0].startsWith("PRD000001"));
            EXPECT_TRUE(linhas[2].startsWith("PRD000002"));
            EXPECT_TRUE(linhas[4].startsWith("PRD000003"));
            for (int i : {1, 3, 5})
                EXPECT_TRUE(linhas[i].isEmpty());
            EXPECT_EQ(linhas[6], "PRD999999000003");
            EXPECT_EQ(linhas[0].mid(77, 11), "00000001250") << "12.5 in hundredths";
            EXPECT_EQ(linhas[0].mid(73, 4), "1800");
            EXPECT_EQ(linhas[2].mid(73, 4), "I   ");
        } else {
            EXPECT_EQ(linhas[0].mid(41, 10), "0000001250") << "12.5 in hundredths";
            EXPECT_EQ(linhas[1].mid(224, 10), "0000000000") << "a stock of -3 writes 0";
            EXPECT_EQ(linhas[1].mid(53, 2), "11");
            EXPECT_EQ(linhas[2].mid(65, 6), "123456");
        }
    }
}

TEST(LayoutsArquivoPdvTest, AvanceWithoutProductsStillEndsWithItsTrailer)
{
    ArquivoPdv arquivo(u"A"_s, u"2.2"_s, false);
    arquivo.encerraProdutos();
    EXPECT_EQ(arquivo.bytes(), "PRD999999000000\r\n");
}

TEST(LayoutsArquivoPdvTest, NumbersThatDoNotFitAndRatesWithoutCodeAreRefusedNamingTheField)
{
    ProdutoLayoutPdv caro = tresProdutos()[0];
    caro.proven = 123456789.5;
    ArquivoPdv criare(u"C"_s, QString(), false);
    try {
        criare.produto(caro);
        ADD_FAILURE() << "a price of 11 digits in a field of 10";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"PROVEN"_s)) << e.message().toStdString();
    }
    ProdutoLayoutPdv dezessete = tresProdutos()[0];
    dezessete.proali = 17;
    ArquivoPdv avance(u"A"_s, QString(), false);
    try {
        avance.produto(dezessete);
        ADD_FAILURE() << "17 % has no Avance code";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"A alíquota de ICMS 17 (campo PROALI) não tem código no layout A."_s);
    }
    EXPECT_TRUE(criare.linhas().isEmpty());
}

TEST(LayoutsArquivoPdvTest, UColumnsTakeTheirDeclaredWidthPlusOneAndAreNeverCut)
{
    db::DeclaredRowSet rows;
    rows.columns = {u"TEXTO"_s, u"VALOR"_s, u"CODIGO"_s, u"OBS"_s, u"DESCONTO"_s};
    rows.declared = {db::varText("TEXTO", 25),
                     {u"VALOR"_s, db::DeclaredKind::Float, 0, 0, 0},
                     db::integerColumn("CODIGO"),
                     db::varText("OBS", 3),
                     db::decimalColumn("DESCONTO", 12, 2)};
    rows.rows = {{u"ABC"_s, 12345.678901, QVariant(), QVariant(), 2.5}};
    ArquivoPdv arquivo(u"U"_s, QString(), false);
    arquivo.linhasU(u"PRO "_s, rows);
    const QByteArray linha = arquivo.linhas().value(0);
    // 26 for the text of 25; the float of 12 characters overflows its 11 and pushes the rest;
    // a null integer is "0" and blanks, a null text blanks; the decimal takes 12 + 1 + 1.
    EXPECT_EQ(linha, "PRO " + QByteArray("ABC").leftJustified(26, ' ') + "12345,678901" +
                         QByteArray("0").leftJustified(11, ' ') + QByteArray(4, ' ') +
                         QByteArray("2,50").leftJustified(14, ' '));
    EXPECT_EQ(larguraColunaU(db::varText("LONGO", 250)), 100);
}

// A "U" line is Windows-1252 wherever its accents fall; a character outside it is a "?".
TEST(LayoutsArquivoPdvTest, ULinesAreWindows1252)
{
    db::DeclaredRowSet rows;
    rows.columns = {u"TEXTO"_s};
    rows.declared = {db::varText("TEXTO", 20)};
    rows.rows = {{u"AÇÚCAR €1 ÀΩ"_s}, {u"PÃO"_s}};
    ArquivoPdv arquivo(u"U"_s, QString(), false);
    arquivo.linhasU(u"PRO "_s, rows);
    EXPECT_EQ(arquivo.bytes(), "PRO A\xC7\xDA" "CAR \x80" "1 \xC0?" + QByteArray(9, ' ') +
                                   "\r\nPRO P\xC3O" + QByteArray(18, ' ') + "\r\n");
}

// A decimal is written as Qt writes it with its places (a half away from zero, the nearest
// double's own digits otherwise), the point as a comma.
TEST(LayoutsArquivoPdvTest, UDecimalsAreRoundedAsQtRoundsThem)
{
    const double valores[] = {0,      -0.0,     2.5,    -2.5,         0.125,   -0.125,
                              2.675,  1.005,    9.995,  999.9999,     -0.001,  0.0049,
                              12.345, 1e14 + 0.5, 1e16, -123456.789, 7.00005, 3.0000049};
    for (const int casas : {0, 2, 3, 4})
        for (const double v : valores) {
            const QString esperado =
                QString::number(v, 'f', casas).replace(u'.', u',').leftJustified(20, u' ');
            EXPECT_EQ(campoU(db::decimalColumn("VALOR", 18, casas), v), esperado)
                << v << " with " << casas << " places";
        }
}

// The same over the values a file is made of: prices and costs of a catalogue, quantities in
// thousandths, sevenths that never end, and values of every size from a fixed pseudo-random
// sequence, positive and negative, at every number of places a column has.
TEST(LayoutsArquivoPdvTest, UDecimalsOfEveryKindAndSizeAreQtsOwnDigits)
{
    std::vector<double> valores;
    quint64 semente = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 2000; ++i) {
        valores.push_back(1 + (i % 997) / 10.0);
        valores.push_back(0.5 + (i % 991) / 20.0);
        valores.push_back(i / 1000.0);
        valores.push_back(-i / 7.0);
        semente = semente * 6364136223846793005ULL + 1442695040888963407ULL;
        const double fracao = double(semente >> 11) / double(1ULL << 53);
        const double v = std::ldexp(fracao, int(semente % 64) - 20);
        valores.push_back(semente & 1 ? -v : v);
    }
    int diferentes = 0;
    QString primeiro;
    for (const int casas : {0, 1, 2, 3, 4, 6, 10})
        for (const double v : valores) {
            const QString esperado = QString::number(v, 'f', casas).replace(u'.', u',');
            const QString campo = campoU(db::decimalColumn("VALOR", 18, casas), v).trimmed();
            if (campo != esperado && diferentes++ == 0)
                primeiro = u"%1 with %2 places: %3, Qt %4"_s.arg(QString::number(v, 'g', 17))
                               .arg(casas)
                               .arg(campo, esperado);
        }
    EXPECT_EQ(diferentes, 0) << qPrintable(primeiro);
}

// Company 1, branch 1 with its withdrawal rule, four products (product 3 with no ICMS rate),
// the tax-burden law on, and registers created by the test.
struct GeracaoDb {
    TestDatabase t{{app::registerAppSchema, catalogue::registerCatalogueSchema,
                    commercial::registerCommercialSchema,
                    pricing::registerPricingSchema, stock::registerStockSchema,
                    invoicing::registerInvoicingSchema, sales::registerSalesSchema,
                    receivables::registerReceivablesSchema, registerRetailSchema}};
    QTemporaryDir pastas;

    GeracaoDb()
    {
        db::Database &d = t.db();
        d.exec(u"INSERT INTO VD_PARAMETRO (HAB_LEI_TRANSP_ECF) VALUES ('S')"_s);
        d.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES (1, 1, 'LOJA', "
               "'SP')"_s);
        d.exec(u"INSERT INTO PV_CONTROLE_SANGRIA (COD_EMP, COD_DIV, VALOR_INICIO, VALOR_BLOQUEIO, "
               "TEMPO_BLOQUEIO, ATIVO) VALUES (1, 1, 500, 0, 30, 'S')"_s);
        d.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, ABREV, UNID, PROCODBAR, "
               "ICMS, VR_VENDA, VR_COMPRA, CLASSFISCAL, ORIG_MERC, INC_ICM) VALUES "
               "(1, 1, 'ARROZ TIPO 1 5KG', 'ARROZ 5KG', 'UN', '7891000100103', 18, 12.5, 9.8, "
               "'10063021', '0', 'S'), "
               "(1, 2, 'FEIJAO CARIOCA 1KG', NULL, 'UN', NULL, 7, 8.99, 6.5, '07133399', '0', "
               "'S'), "
               "(1, 3, 'SACOLA RETORNAVEL', NULL, 'UN', NULL, 0, 2, 1, '39232190', '0', 'S'), "
               "(1, 4, 'FORA DO PDV', NULL, 'UN', NULL, 18, 1, 1, NULL, '0', 'N')"_s);
        d.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES "
               "(1, 1, 1, 40), (1, 1, 2, -3)"_s);
    }
    db::Database &db() { return t.db(); }

    // A register of branch 1 writing `arquivo` into `pasta` (relative to the test's folders;
    // empty: a folder that does not exist).
    int caixa(int codigo, const QString &layout, int emissao, const QString &pasta,
              const QString &versao = QString())
    {
        const QString caminho = pasta.isEmpty() ? pastas.filePath(u"nao-existe"_s)
                                                : pastas.filePath(pasta);
        if (!pasta.isEmpty())
            QDir().mkpath(caminho);
        db().exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, COD_DIV, CFOP, "
                  "TIPO_LAYOUT, VERSAO_LAYOUT, NOME_ARQ_PRODUTOS, PATH_CAIXA, TIPO_EMISSAO, "
                  "ATIVO) VALUES (1, ?, ?, 1, '5102', ?, ?, 'produtos', ?, ?, NULL)"_s,
                  {codigo, u"CAIXA %1"_s.arg(codigo), layout, versao, caminho, emissao});
        return codigo;
    }
    QString arquivo(const QString &pasta) const
    {
        return pastas.filePath(pasta + u"/PRODUTOS.TXT"_s);
    }
    ResultadoGeracaoPdv gera(jobs::JobControl &controle, bool consultasCliente = false)
    {
        return GeraArquivosPdv(db(), {1, u"ANA"_s, LeiTransparenciaPdv(db()), consultasCliente},
                               CaixasGeracaoPdv(db(), 1, 0), controle);
    }
};

// Both reads of the products, each to its own files: the routine's columns, or the program's
// own list (abbreviated descriptions, the tax-burden rate and the bar code for the van in "U",
// the origin as national or not and a short bar code as spaces in "A", and the extra bar codes
// as products of their own). In both a register whose folder is missing fails alone, and the
// ECF register leaves the zero-rate product out.
TEST(GeradorArquivosPdvTest, AMissingFolderFailsOnlyItsRegisterAndZeroIcmsStaysOutOfEcfFiles)
{
    const struct Modelo {
        const char *nome;
        bool consultasCliente;
        const char *ecf;
        const char *sat;
        QString fora;  // the report's line of the product left out
        QString aviso; // the message after the end
    } modelos[] = {
        {"routines", false, "pdv_zorbel_ecf.txt", "pdv_avance_sat.txt",
         u"3 - SACOLA RETORNAVEL - ECF: ALÍQUOTA DE ICMS = 0"_s,
         u"ANA ATENÇÃO! Alguns produtos não foram incluídos no arquivo por conta de código de "
         "barras inválido(NFCe) E/OU inconsistência fiscal(NFCe) E/OU alíquota 0 de ICMS(ECF)! "
         "Verifique no LOG da tela a listagem dos produtos!"_s},
        {"client queries", true, "pdv_zorbel_ecf_consulta.txt", "pdv_avance_sat_consulta.txt",
         u"3 - SACOLA RETORNAVEL"_s,
         u"ANA ATENÇÃO! Alguns produtos não foram incluídos no arquivo porque estão com Alíquota "
         "0 de ICMS! Verifique no LOG da tela a listagem dos produtos!"_s},
    };
    for (const Modelo &m : modelos) {
        SCOPED_TRACE(m.nome);
        GeracaoDb f;
        f.caixa(1, u"U"_s, 0, u"ecf"_s);
        f.caixa(2, u"C"_s, 0, QString());
        f.caixa(3, u"A"_s, 1, u"sat"_s, u"2.2"_s);
        f.db().exec(u"UPDATE CE_PRODUTOS SET NBM = CLASSFISCAL"_s);
        f.db().exec(u"UPDATE CE_PRODUTOS SET PROCODBARPE = '17891000100100' WHERE COD_PROD = 1"_s);
        f.db().exec(u"INSERT INTO NF_IBPTAX (COD_EMP, UF, VERSAO, NCM, EX, TABELA, ALIQ_NAC, "
                    "ALIQ_IMP, ALIQ_ESTADUAL, ALIQ_MUNICIPAL) VALUES (1, 'SP', '24.1', '10063021', "
                    "0, '0', 4.2, 9, 18, 0)"_s);
        f.db().exec(u"INSERT INTO CE_PRODUTOS_COD_BARRAS (COD_EMP, COD_PROD, COD_BARRAS, FATOR, "
                    "UNID) VALUES (1, 1, '17891000100107', 5, 'FD'), (1, 1, '1234567', 2, 'CX')"_s);
        jobs::JobControl controle;
        const ResultadoGeracaoPdv r = f.gera(controle, m.consultasCliente);

        EXPECT_TRUE(r.erro);
        EXPECT_EQ(r.mensagemFinal, u"ATENÇÃO! Ocorreram ERROS durante a geração dos arquivos! "
                                   "Verifique no log em tela!"_s);
        EXPECT_TRUE(controle.logLines().contains(
            u"ATENÇÃO! Arquivo NÃO gerado para o caixa CAIXA 2 ! Diretório informado ( "_s +
            f.pastas.filePath(u"nao-existe"_s) + u" ) não encontrado!"_s));
        EXPECT_EQ(r.arquivos, (QStringList{f.arquivo(u"ecf"_s), f.arquivo(u"sat"_s)}));
        EXPECT_EQ(conteudo(f.arquivo(u"ecf"_s)), esperado(m.ecf));

        // The ECF register leaves the zero-rate product out; the SAT register after it does not.
        ASSERT_EQ(r.foraDoArquivo.size(), 1);
        EXPECT_EQ(r.foraDoArquivo[0].caixa, 1);
        EXPECT_EQ(r.foraDoArquivo[0].codigo, u"3"_s);
        EXPECT_EQ(r.foraDoArquivo[0].critica, u"ECF: ALÍQUOTA DE ICMS = 0"_s);
        EXPECT_TRUE(controle.logLines().contains(m.fora));
        EXPECT_EQ(conteudo(f.arquivo(u"sat"_s)), esperado(m.sat));
        EXPECT_EQ(r.avisos, QStringList{m.aviso});
    }
}

// The routine's "U" and "A" files of products whose values are blank, padded or missing: a bar
// code of spaces gives way to the product code, a blank short description to the description,
// padded ones are trimmed, a missing rate, price or origin is its default, the list's price
// (none when the item has no price) and the branch stock (none when negative) are taken, and a
// value repeated from the product before is the same value.
TEST(GeradorArquivosPdvTest, TheRoutinesFilesOfBlankPaddedAndMissingValues)
{
    GeracaoDb f;
    db::Database &d = f.db();
    d.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, ABREV, UNID, PROCODBAR, ICMS, "
           "VR_VENDA, VR_COMPRA, CLASSFISCAL, ORIG_MERC, INC_ICM) VALUES "
           "(1, 5, 'OLEO DE SOJA  ', '  OLEO 900ML ', 'KG', '  7891234567895 ', 12, 3.335, 2.5, "
           "'15079011', '1', 'S'), "
           "(1, 6, NULL, '', NULL, '   ', NULL, NULL, NULL, NULL, NULL, 'S'), "
           "(1, 7, 'ACUCAR', '   ', NULL, '7891234567895', 25, 4, 3.1, NULL, '2', 'S'), "
           "(1, 8, 'ACUCAR', 'AÇÚCAR 1KG', 'KG', '7891234567895', 25, 4, 3.1, '17019900', '2', "
           "'S')"_s);
    d.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES "
           "(1, 1, 5, 2.5), (1, 1, 6, -1), (1, 1, 7, 0)"_s);
    d.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, ATIVO) "
           "VALUES (1, 'L1', 5, 4.25, 'S'), (1, 'L1', 6, NULL, 'S')"_s);
    f.caixa(1, u"U"_s, 1, u"u"_s);
    f.caixa(2, u"A"_s, 1, u"a"_s, u"2.2"_s);
    d.exec(u"UPDATE PV_CAIXAS SET COD_LSTPRC = 'L1', PROD_LST_PRC = 'N'"_s);
    jobs::JobControl controle;
    const ResultadoGeracaoPdv r = f.gera(controle);
    ASSERT_FALSE(r.erro) << controle.logLines().join(u"\n"_s).toStdString();
    EXPECT_EQ(conteudo(f.arquivo(u"u"_s)), esperado("pdv_rotina_valores_u.txt"));
    EXPECT_EQ(conteudo(f.arquivo(u"a"_s)), esperado("pdv_rotina_valores_a.txt"));
}

// The program's own read trims the short description and the bar code as QString::trimmed
// does: ASCII blanks and control blanks, and Unicode blanks at either end; a blank one gives
// way to the description or the product code.
TEST(GeradorArquivosPdvTest, TheOwnReadTrimsEveryBlankAtTheEndsOfItsTexts)
{
    const struct Caso {
        int produto;
        QString abrev;
        QString barras;
        QString descricao; // DESCRICAO as read
        QString codigo;    // PROCODBAR as read
    } casos[] = {
        {11, u"  CAFÉ  "_s, u" 789\t"_s, u"CAFÉ"_s, u"789"_s},
        {12, u"\u00A0CAFÉ\u00A0"_s, u"\u00A0 789"_s, u"CAFÉ"_s, u"789"_s},
        {13, u"\tÁGUA\r\n"_s, u"789\u2003"_s, u"ÁGUA"_s, u"789"_s},
        {14, u" \u00A0 "_s, u"\u3000"_s, u"PRODUTO 14"_s, u"14"_s},
    };
    GeracaoDb f;
    db::Database &d = f.db();
    for (const Caso &c : casos)
        d.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, ABREV, UNID, PROCODBAR, "
               "ICMS, VR_VENDA, VR_COMPRA, ORIG_MERC, INC_ICM) VALUES (1, ?, ?, ?, 'UN', ?, 18, "
               "1, 1, '0', 'S')"_s,
               {c.produto, u"PRODUTO %1"_s.arg(c.produto), c.abrev, c.barras});
    f.caixa(1, u"U"_s, 0, u"u"_s);
    const db::DeclaredRowSet rows = ConsultaProdutosPdv(d, 1, 1);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.produto);
        qsizetype linha = -1;
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows.value(i, u"COD_PROD"_s).toInt() == c.produto)
                linha = i;
        ASSERT_GE(linha, 0);
        EXPECT_EQ(rows.value(linha, u"DESCRICAO"_s).toString(), c.descricao);
        EXPECT_EQ(rows.value(linha, u"PROCODBAR"_s).toString(), c.codigo);
    }
}

// The program's own product read follows the register's list and the branch-price parameter.
TEST(GeradorArquivosPdvTest, TheOwnProductQueryFollowsTheListAndTheBranchPrices)
{
    struct Caso {
        const char *nome;
        const char *lista;        // the register's COD_LSTPRC
        const char *prodLstPrc;   // the register's PROD_LST_PRC
        const char *custoFilial;  // CE_PARAMETRO.HAB_CUSTOPORFILIAL
        QList<int> produtos;
        QList<double> precos;
    } casos[] = {
        {"no list", "", nullptr, "N", {1, 2, 3}, {12.5, 8.99, 2}},
        {"listed products only", "L1", nullptr, "N", {2}, {9.5}},
        {"every product, the list's price first", "L1", "N", "N", {1, 2, 3}, {12.5, 9.5, 2}},
        {"branch rows only, at the branch's price", "", nullptr, "S", {1}, {11}},
        {"off the list: the branch's price", "L1", "N", "S", {1}, {11}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        GeracaoDb f;
        db::Database &d = f.db();
        d.exec(u"INSERT INTO CE_PARAMETRO (HAB_CUSTOPORFILIAL) VALUES (?)"_s,
               {QString::fromLatin1(c.custoFilial)});
        d.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA, VR_VENDA) "
               "VALUES (1, 1, 1, 9, 11), (1, 2, 2, 6, 7)"_s);
        d.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, ATIVO) "
               "VALUES (1, 'L1', 2, 9.5, 'S'), (1, 'L1', 3, 1.5, 'N'), (1, 'L2', 1, 3, 'S')"_s);
        f.caixa(1, u"C"_s, 1, u"c"_s);
        d.exec(u"UPDATE PV_CAIXAS SET COD_LSTPRC = ?, PROD_LST_PRC = ?"_s,
               {QString::fromLatin1(c.lista),
                c.prodLstPrc ? QVariant(QString::fromLatin1(c.prodLstPrc)) : QVariant()});
        const db::DeclaredRowSet rows = ConsultaProdutosPdv(d, 1, 1);
        QList<int> produtos;
        QList<double> precos;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            produtos << rows.value(i, u"COD_PROD"_s).toInt();
            precos << rows.value(i, u"VR_VENDA"_s).toDouble();
        }
        EXPECT_EQ(produtos, c.produtos);
        EXPECT_EQ(precos, c.precos);
        const ConsultaPdv consulta = MontaConsultaProdutosPdv(CriterioProdutosPdvDoCaixa(d, 1, 1));
        EXPECT_FALSE(consulta.sql.contains(u"L1"_s)) << "the list code is bound";
    }
}

// The routine's products follow the register's list (an inactive item is no item), with the
// branch stock (a negative one as none); a register that does not exist has no products.
TEST(GeradorArquivosPdvTest, TheProductsRoutineFollowsTheListAndTakesTheBranchStock)
{
    struct Caso {
        const char *nome;
        const char *lista;      // the register's COD_LSTPRC
        const char *prodLstPrc; // the register's PROD_LST_PRC
        QList<int> produtos;
        QList<double> precos;
    } casos[] = {
        {"no list", "", nullptr, {1, 2, 3}, {12.5, 8.99, 2}},
        {"a blank list", " ", nullptr, {1, 2, 3}, {12.5, 8.99, 2}},
        {"listed products only", "L1", nullptr, {2}, {9.5}},
        {"every product, the list's price first", "L1", "N", {1, 2, 3}, {12.5, 9.5, 2}},
        {"another list", "L2", "S", {1}, {3}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        GeracaoDb f;
        db::Database &d = f.db();
        d.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, ATIVO) "
               "VALUES (1, 'L1', 2, 9.5, 'S'), (1, 'L1', 3, 1.5, 'N'), (1, 'L2', 1, 3, 'S')"_s);
        f.caixa(1, u"U"_s, 0, u"u"_s);
        d.exec(u"UPDATE PV_CAIXAS SET COD_LSTPRC = ?, PROD_LST_PRC = ?"_s,
               {QString::fromLatin1(c.lista),
                c.prodLstPrc ? QVariant(QString::fromLatin1(c.prodLstPrc)) : QVariant()});
        const db::DeclaredRowSet rows = PRC_GERA_PRODUTOS_PDV(d, 1, 1);
        QList<int> produtos;
        QList<double> precos;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const int produto = rows.value(i, u"PROCODINT"_s).toInt();
            produtos << produto;
            precos << rows.value(i, u"PROVEN"_s).toDouble();
            EXPECT_EQ(rows.value(i, u"ESTOQUE"_s).toDouble(), produto == 1 ? 40 : 0) << produto;
        }
        EXPECT_EQ(produtos, c.produtos);
        EXPECT_EQ(precos, c.precos);
    }
    GeracaoDb f;
    const db::DeclaredRowSet nenhum = PRC_GERA_PRODUTOS_PDV(f.db(), 1, 99);
    EXPECT_TRUE(nenhum.isEmpty());
    EXPECT_EQ(nenhum.declared.size(), 11);
    EXPECT_EQ(nenhum.requireColumn(u"ESTOQUE"_s), 10);
}

// The program's own read gives each layout, kind of register and law its column list.
TEST(GeradorArquivosPdvTest, TheOwnProductReadsColumnsFollowTheLayoutTheRegisterAndTheLaw)
{
    const QStringList comuns{u"PROCODBAR"_s, u"DESCRICAO"_s, u"ICMS"_s, u"VR_VENDA"_s,
                             u"UNID"_s, u"BASEICMS"_s, u"VR_COMPRA"_s, u"DESC1AV"_s,
                             u"COMISSAO"_s, u"COD_PROD"_s, u"APL_TXT_FIS_TODOS_CLI"_s,
                             u"FATOR"_s, u"PE_QTD"_s, u"FAT_OBRGMULTUNDSAUX"_s};
    const QStringList sat{u"NBM"_s,         u"CST_ICMS"_s,    u"CST_PIS"_s,
                          u"ALIQ_PIS"_s,    u"CST_COFINS"_s,  u"ALIQ_COFINS"_s,
                          u"CST_IPI"_s,     u"ALIQ_IPI"_s,    u"FATOR_QTD_TRIB"_s,
                          u"VLR_PAUTA_IPI"_s, u"ORIGEM_MERC"_s, u"CFOP"_s,
                          u"PROCODBARPE"_s, u"CEST"_s};
    const struct Caso {
        const char *nome;
        const char *layout;
        int emissao;
        bool lei;
        bool descontoDaLista;
        QStringList depois; // the columns after FAT_OBRGMULTUNDSAUX
    } casos[] = {
        {"U ECF with the law", "U", 0, true, false,
         {u"DESCR_IMP"_s, u"TRIB_LEI_TRANSP"_s, u"PROCODBARPE"_s}},
        {"U SAT with the law", "U", 1, true, false,
         QStringList{u"DESCR_IMP"_s, u"TRIB_LEI_TRANSP"_s} + sat},
        {"U NFC-e with the law: the rate only", "U", 2, true, false,
         {u"DESCR_IMP"_s, u"TRIB_LEI_TRANSP"_s}},
        {"U ECF without the law", "U", 0, false, false, {u"DESCR_IMP"_s, u"PROCODBARPE"_s}},
        {"U SAT without the law", "U", 1, false, false, {u"DESCR_IMP"_s}},
        {"C without the law", "C", 0, false, false, {u"ESTOQUE"_s, u"DESCR_IMP"_s}},
        {"C with the law", "C", 0, true, false, {u"ESTOQUE"_s, u"DESCR_IMP"_s, u"NBM"_s}},
        {"A", "A", 1, true, false, {u"DESCR_IMP"_s, u"ORIG_MERC"_s, u"NBM"_s}},
        {"the list's discount", "C", 0, false, true, {u"ESTOQUE"_s, u"DESCR_IMP"_s}},
    };
    GeracaoDb f;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        CriterioProdutosPdv criterio{.empresa = 1, .filial = 1, .uf = u"SP"_s, .cfop = u"5102"_s};
        criterio.tipoLayout = QString::fromLatin1(c.layout);
        criterio.tipoEmissao = c.emissao;
        criterio.leiTransparencia = c.lei;
        criterio.descontoDaLista = c.descontoDaLista;
        QStringList esperado = comuns + c.depois;
        if (c.descontoDaLista)
            esperado[esperado.indexOf(u"DESC1AV"_s)] = u"DESCONTO_MAXIMO"_s;
        const db::DeclaredRowSet rows = ConsultaProdutosPdv(f.db(), criterio);
        EXPECT_EQ(rows.columns, esperado);
        ASSERT_EQ(rows.declared.size(), esperado.size());
        EXPECT_EQ(rows.rows.value(0).size(), esperado.size());
    }
}

// The program's own read: the tax data are the product's own or its tax line's for the
// register's CFOP and state, the fiscal code's ECF rate first; the description, the factor and
// the tax-burden rate follow the parameters.
TEST(GeradorArquivosPdvTest, TheOwnProductReadTakesTheTaxDataTheDescriptionAndTheFactor)
{
    const struct Caso {
        const char *nome;
        QStringList sql; // run on the fixture before the read
        QVariantMap esperado; // product 1's columns
    } casos[] = {
        {"the product's own data, no fiscal code",
         {},
         {{u"ICMS"_s, 18.0}, {u"BASEICMS"_s, 61.11}, {u"APL_TXT_FIS_TODOS_CLI"_s, u"S"_s},
          {u"CST_ICMS"_s, u"000"_s}, {u"CST_PIS"_s, u"01"_s}, {u"ALIQ_PIS"_s, 1.65},
          {u"FATOR_QTD_TRIB"_s, 0.0}, {u"CFOP"_s, u"5102"_s}, {u"DESCRICAO"_s, u"ARROZ 5KG"_s},
          {u"FATOR"_s, 1.0}, {u"TRIB_LEI_TRANSP"_s, 22.2}}},
        {"the product's fiscal code: its ECF rate, CST and CFOP",
         {u"UPDATE CE_PRODUTOS SET COD_FISCAL = 5 WHERE COD_PROD = 1"_s},
         {{u"ICMS"_s, 99.0}, {u"APL_TXT_FIS_TODOS_CLI"_s, u"N"_s}, {u"CST_ICMS"_s, u"060"_s},
          {u"CFOP"_s, u"5405"_s}}},
        {"a fiscal code of ECF rate 00: the product's rate",
         {u"UPDATE CE_PRODUTOS SET COD_FISCAL = 6 WHERE COD_PROD = 1"_s},
         {{u"ICMS"_s, 18.0}, {u"CST_ICMS"_s, u"000"_s}, {u"CFOP"_s, u"5102"_s}}},
        {"the tax line of the register's CFOP and state",
         {u"UPDATE CE_PRODUTOS SET TIPO_INF_FISC = '1' WHERE COD_PROD = 1"_s},
         {{u"ICMS"_s, 12.0}, {u"BASEICMS"_s, 33.33}, {u"CST_PIS"_s, u"49"_s},
          {u"ALIQ_PIS"_s, 0.65}, {u"CST_COFINS"_s, u"01"_s}, {u"FATOR_QTD_TRIB"_s, 6.0},
          {u"VLR_PAUTA_IPI"_s, 0.5}, {u"CFOP"_s, u"5102"_s}, {u"CST_ICMS"_s, u"000"_s}}},
        {"the tax line's fiscal code",
         {u"UPDATE CE_PRODUTOS SET TIPO_INF_FISC = '1' WHERE COD_PROD = 1"_s,
          u"UPDATE CE_PRODUTOS_TRIB SET COD_FISCAL = 5"_s},
         {{u"ICMS"_s, 99.0}, {u"CST_ICMS"_s, u"060"_s}, {u"CFOP"_s, u"5405"_s}}},
        {"no tax line for the register's state",
         {u"UPDATE CE_PRODUTOS SET TIPO_INF_FISC = '1' WHERE COD_PROD = 1"_s,
          u"UPDATE CE_PRODUTOS_TRIB SET UF = 'RJ'"_s},
         {{u"ICMS"_s, 0.0}, {u"BASEICMS"_s, 0.0}, {u"CST_PIS"_s, u"01"_s}}},
        {"the full description",
         {u"UPDATE VD_PARAMETRO SET DESC_PROD_ABREV_PDV = 'N'"_s},
         {{u"DESCRICAO"_s, u"ARROZ TIPO 1 5KG"_s}, {u"DESCR_IMP"_s, u"ARROZ 5KG"_s}}},
        {"a register editing quantities of a weighing location: the product's factor",
         {u"UPDATE PV_CAIXAS SET EDITA_QTD = 'S'"_s,
          u"UPDATE CE_LOCAL SET HAB_CAPTPESO_SEPAUT = 'S'"_s},
         {{u"FATOR"_s, 3.0}}},
        {"a register editing quantities elsewhere: 1",
         {u"UPDATE PV_CAIXAS SET EDITA_QTD = 'S'"_s}, {{u"FATOR"_s, 1.0}}},
        {"a register not editing quantities: the product's factor",
         {u"UPDATE PV_CAIXAS SET EDITA_QTD = 'N'"_s}, {{u"FATOR"_s, 3.0}}},
        {"the product's own tax-burden rate",
         {u"INSERT INTO NF_PARAMETROS (COD_EMP, PESQ_ALIQ_LEI_TRANSP) VALUES (1, 1)"_s},
         {{u"TRIB_LEI_TRANSP"_s, 31.5}}},
        {"an imported product of an NCM exception",
         {u"UPDATE CE_PRODUTOS SET ORIG_MERC = '1', EX_NCM = '2' WHERE COD_PROD = 1"_s},
         {{u"TRIB_LEI_TRANSP"_s, 30.0}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        GeracaoDb f;
        db::Database &d = f.db();
        f.caixa(1, u"U"_s, 1, u"sat"_s);
        d.exec(u"UPDATE CE_PRODUTOS SET NBM = '10063021', BASEICMS = 61.11, CST_PIS = '01', "
               "ALIQ_PIS = 1.65, CST_COFINS = '01', ALIQ_COFINS = 7.6, FATOR = 3, LOCALIZA = 2, "
               "TRIB_LEI_TRANSP_ECF = 31.5 WHERE COD_PROD = 1"_s);
        d.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, TRIB_ICMS_ECF, APL_TXT_FIS_TODOS_CLI, "
               "TRIB_ICMS, CFOP_AUX) VALUES (1, 5, '99', 'N', '060', '5405'), "
               "(1, 6, '00', NULL, NULL, NULL)"_s);
        d.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS, "
               "RED_BC_ICMS, CST_PIS, ALIQ_PIS, FATOR_QTD_TRIB, VLR_PAUTA_IPI) VALUES "
               "(1, 1, '5102', 'SP', 12, 33.33, '49', 0.65, 6, 0.5)"_s);
        d.exec(u"INSERT INTO CE_LOCAL (COD_EMP, COD_LOCAL, HAB_CAPTPESO_SEPAUT) VALUES "
               "(1, 2, 'N')"_s);
        d.exec(u"INSERT INTO NF_IBPTAX (COD_EMP, UF, VERSAO, NCM, EX, TABELA, ALIQ_NAC, "
               "ALIQ_IMP, ALIQ_ESTADUAL, ALIQ_MUNICIPAL) VALUES (1, 'SP', '24.1', '10063021', 0, "
               "'0', 4.2, 9, 18, 0), (1, 'SP', '24.1', '10063021', 2, '0', 1, 12, 18, NULL)"_s);
        for (const QString &sql : c.sql)
            d.exec(sql);
        const db::DeclaredRowSet rows = ConsultaProdutosPdv(d, 1, 1);
        ASSERT_GE(rows.size(), 1);
        ASSERT_EQ(rows.value(0, u"COD_PROD"_s).toInt(), 1);
        for (auto it = c.esperado.cbegin(); it != c.esperado.cend(); ++it) {
            const QVariant v = rows.value(0, it.key());
            if (it.value().typeId() == QMetaType::Double)
                EXPECT_NEAR(v.toDouble(), it.value().toDouble(), 1e-9) << it.key().toStdString();
            else
                EXPECT_EQ(v.toString().trimmed(), it.value().toString()) << it.key().toStdString();
        }
    }
}

// In a "U" file of the program's own read a bar code placeholder gives way to the product
// code; an Avance file gets a line per product and per extra bar code of 8 characters or more,
// and a Criare file a negative stock as 0. The quantity promotions go into a file of any layout
// whose register integrates them and has a price list.
TEST(GeradorArquivosPdvTest, TheOwnReadWritesThePlaceholderCodeTheExtraBarCodesAndNoNegativeStock)
{
    GeracaoDb f;
    db::Database &d = f.db();
    f.caixa(1, u"U"_s, 0, u"u"_s);
    f.caixa(2, u"A"_s, 1, u"a"_s);
    f.caixa(3, u"C"_s, 1, u"c"_s);
    d.exec(u"UPDATE CE_PRODUTOS SET PROCODBAR = '999999999999999' WHERE COD_PROD = 2"_s);
    d.exec(u"UPDATE PV_CAIXAS SET INTEGRA_PROM_QTD = 'S'"_s);
    d.exec(u"UPDATE PV_CAIXAS SET COD_LSTPRC = 'L1', PROD_LST_PRC = 'N' WHERE COD_CAIXA = 3"_s);
    d.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN, "
           "QTD_MAX, VLR_VENDA) VALUES (1, 1, 'L1', 1, 10, 99, 11.5)"_s);
    d.exec(u"INSERT INTO CE_PRODUTOS_COD_BARRAS (COD_EMP, COD_PROD, COD_BARRAS, FATOR, UNID) "
           "VALUES (1, 3, '78900033', 12, 'CX'), (1, 3, '7890003', 6, 'CX')"_s);
    jobs::JobControl controle;
    const ResultadoGeracaoPdv r = f.gera(controle, true);
    ASSERT_EQ(r.arquivos.size(), 3) << controle.logLines().join(u"\n"_s).toStdString();
    const QList<QByteArray> u = conteudo(f.arquivo(u"u"_s)).split('\n');
    ASSERT_GE(u.size(), 2);
    EXPECT_TRUE(u[1].startsWith(QByteArray("PRO 2").leftJustified(30, ' ') + "FEIJAO"))
        << u[1].toStdString();
    const QByteArray a = conteudo(f.arquivo(u"a"_s));
    EXPECT_EQ(a.count("PRD00000"), 4);
    EXPECT_TRUE(a.contains("PRD0000040000000378900033"));
    EXPECT_FALSE(a.contains("7890003 "));
    EXPECT_TRUE(a.endsWith("PRD999999000004\r\n"));
    const QList<QByteArray> c = conteudo(f.arquivo(u"c"_s)).split('\n');
    ASSERT_GE(c.size(), 2);
    EXPECT_EQ(c[1].mid(224, 10), "0000000000") << "a stock of -3 is written 0";
    EXPECT_TRUE(c.value(3).startsWith("PCQ 1 ")) << c.value(3).toStdString();
    EXPECT_FALSE(a.contains("PCQ ")) << "a register without a price list";
}

// With the program's own queries an NFC-e register needs no tax-burden law and no fiscal
// validation runs: its failure cannot stop the files.
TEST(GeradorArquivosPdvTest, TheOwnQueriesSkipTheFiscalValidationAndTheLawForNfce)
{
    GeracaoDb f;
    f.db().exec(u"UPDATE VD_PARAMETRO SET HAB_LEI_TRANSP_ECF = 'N', NOVA_GERACAO_PDV = 'N'"_s);
    f.db().exec(u"DROP TABLE NF_IBPTAX"_s);
    f.caixa(1, u"C"_s, 2, u"nfce"_s);
    f.caixa(2, u"U"_s, 1, u"sat"_s);
    jobs::JobControl controle;
    const ResultadoGeracaoPdv r = f.gera(controle, ConsultasClientePdv(f.db()));
    EXPECT_FALSE(r.erro) << controle.logLines().join(u"\n"_s).toStdString();
    EXPECT_EQ(r.mensagemFinal, u"Arquivos gerados e copiados com sucesso !"_s);
    EXPECT_EQ(r.arquivos, QStringList{f.arquivo(u"nfce"_s)});
    EXPECT_EQ(r.avisos, QStringList{u"ANA ATENÇÃO! Arquivo não gerado para Caixas SAT! "
                                    "Necessário habilitar a Lei da Transparência!"_s});
}

// The program's own model writes each file in a work folder and copies it into the register's
// folder: a copy that fails is an error of the run (never "… com sucesso !"), and a register
// whose read finds no product gets no file.
TEST(GeradorArquivosPdvTest, TheOwnModelCountsAFailedCopyAndSkipsARegisterWithoutProducts)
{
    GeracaoDb f;
    f.caixa(1, u"U"_s, 0, u"bloqueada"_s);
    f.caixa(2, u"C"_s, 0, u"criare"_s);
    f.caixa(3, u"C"_s, 0, u"vazia"_s);
    f.db().exec(u"UPDATE PV_CAIXAS SET COD_LSTPRC = 'SEM ITENS' WHERE COD_CAIXA = 3"_s);
    // A folder where the file should be: the copy cannot replace it.
    ASSERT_TRUE(QDir().mkpath(f.arquivo(u"bloqueada"_s)));
    jobs::JobControl controle;
    const ResultadoGeracaoPdv r = f.gera(controle, true);
    const QStringList log = controle.logLines();
    EXPECT_TRUE(r.erro) << log.join(u"\n"_s).toStdString();
    EXPECT_EQ(r.mensagemFinal, u"ATENÇÃO! Ocorreram ERROS durante a geração dos arquivos! "
                               "Verifique no log em tela!"_s);
    EXPECT_EQ(r.arquivos, QStringList{f.arquivo(u"criare"_s)});
    EXPECT_FALSE(conteudo(f.arquivo(u"criare"_s)).isEmpty());
    EXPECT_TRUE(std::any_of(log.cbegin(), log.cend(), [](const QString &l) {
        return l.startsWith(u"Problemas na cópia para CAIXA 1Msg Org: "_s);
    })) << log.join(u"\n"_s).toStdString();
    EXPECT_EQ(log.count(u"Arquivo de produtos gerado: produtos"_s), 2);
    EXPECT_TRUE(log.contains(u"Copiando arquivo de produtos para diretório: "_s +
                             f.pastas.filePath(u"criare"_s)));
    EXPECT_TRUE(log.contains(u"Produtos não localizados para gerar o arquivo do CAIXA 3"_s));
    EXPECT_TRUE(QDir(f.pastas.filePath(u"vazia"_s)).entryList(QDir::Files).isEmpty());
}

// A file of more than a megabyte goes to the register's folder as it is made: whole and in
// order when complete; a kind failing after its first megabyte, or a folder where the file
// should be, leaves the old file (or none) and no temporary behind, in both models.
TEST(GeradorArquivosPdvTest, AFileOfSomeMegabytesIsWrittenAsItIsMadeAndOnlyWhenComplete)
{
    struct Caso {
        const char *nome;
        bool consultasCliente;
        const char *falha; // "sangria": the withdrawal rule's table gone; "pasta": a folder
                           // under the file's name; null: none
    } casos[] = {
        {"routines", false, nullptr},
        {"own queries", true, nullptr},
        {"routines, a kind failing", false, "sangria"},
        {"own queries, a kind failing", true, "sangria"},
        {"own queries, a folder in the way", true, "pasta"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        GeracaoDb f;
        f.db().exec(u"WITH RECURSIVE N(I) AS (SELECT 1001 UNION ALL SELECT I + 1 FROM N WHERE I "
                    "< 7000) INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ICMS, "
                    "VR_VENDA, VR_COMPRA, ORIG_MERC, INC_ICM) SELECT 1, I, 'PRODUTO ' || I, 'UN', "
                    "18, 3.5, 2, '0', 'S' FROM N"_s);
        f.caixa(1, u"U"_s, 0, u"zorbel"_s);
        const QString pasta = f.pastas.filePath(u"zorbel"_s);
        const QString falha = QString::fromLatin1(c.falha);
        if (falha == u"sangria"_s)
            f.db().exec(u"DROP TABLE PV_CONTROLE_SANGRIA"_s);
        if (falha == u"pasta"_s) {
            ASSERT_TRUE(QDir().mkpath(f.arquivo(u"zorbel"_s)));
        } else {
            QFile antigo(f.arquivo(u"zorbel"_s));
            ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
            antigo.write("arquivo anterior\r\n");
        }
        jobs::JobControl controle;
        const ResultadoGeracaoPdv r = f.gera(controle, c.consultasCliente);
        const QString log = controle.logLines().join(u"\n"_s);
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(), 1)
            << "no temporary file left";
        if (!c.falha) {
            EXPECT_FALSE(r.erro) << log.toStdString();
            const QList<QByteArray> linhas = conteudo(f.arquivo(u"zorbel"_s)).split('\n');
            QList<qint64> produtos;
            QSet<qsizetype> tamanhos;
            bool sangria = false;
            for (const QByteArray &l : linhas) {
                if (l.startsWith("PRO ")) {
                    produtos << l.mid(4).split(' ').constFirst().toLongLong();
                    tamanhos << l.size();
                }
                sangria |= l.startsWith("SAN ") && l.endsWith('\r');
            }
            // The own read's first column is the bar code, the routine's the product code.
            QList<qint64> esperados{c.consultasCliente ? 7891000100103 : 1, 2};
            for (int p = 1001; p <= 7000; ++p)
                esperados << p;
            EXPECT_EQ(produtos, esperados) << "every line once, in order";
            EXPECT_EQ(tamanhos.size(), 1) << "no line cut";
            EXPECT_GT(produtos.size() * tamanhos.values().value(0), 1 << 20);
            EXPECT_TRUE(sangria) << "the kinds after the products";
            EXPECT_TRUE(linhas.last().isEmpty()) << "ended by CR LF";
            continue;
        }
        EXPECT_TRUE(r.erro) << log.toStdString();
        EXPECT_TRUE(r.arquivos.isEmpty());
        if (falha == u"pasta"_s) {
            EXPECT_TRUE(QFileInfo(f.arquivo(u"zorbel"_s)).isDir());
            EXPECT_TRUE(log.contains(u"Arquivo de produtos gerado: produtos\nProblemas na cópia "
                                     "para CAIXA 1Msg Org: ERRO ao gravar o arquivo "_s))
                << log.toStdString();
        } else {
            EXPECT_EQ(conteudo(f.arquivo(u"zorbel"_s)), "arquivo anterior\r\n");
            EXPECT_TRUE(log.contains(u"ERRO ao pesquisar REGRA PARA SANGRIA para o caixa CAIXA 1 !"_s))
                << log.toStdString();
        }
    }
}

TEST(GeradorArquivosPdvTest, AKindFailingAfterTheProductsLeavesNoFile)
{
    GeracaoDb f;
    f.caixa(1, u"U"_s, 0, u"zorbel"_s);
    f.caixa(2, u"C"_s, 0, u"criare"_s);
    f.db().exec(u"DROP TABLE PV_CONTROLE_SANGRIA"_s);
    QFile antigo(f.arquivo(u"zorbel"_s));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("arquivo anterior\r\n");
    antigo.close();
    jobs::JobControl controle;
    const ResultadoGeracaoPdv r = f.gera(controle);
    EXPECT_TRUE(r.erro);
    EXPECT_EQ(conteudo(f.arquivo(u"zorbel"_s)), "arquivo anterior\r\n")
        << "the register's file is only replaced when complete";
    EXPECT_EQ(QDir(f.pastas.filePath(u"zorbel"_s)).entryList(QDir::Files).size(), 1)
        << "no temporary file left";
    EXPECT_EQ(r.arquivos, QStringList{f.arquivo(u"criare"_s)});
    bool logou = false;
    for (const QString &l : controle.logLines())
        logou |= l.startsWith(u"ERRO ao pesquisar REGRA PARA SANGRIA para o caixa CAIXA 1 !"_s);
    EXPECT_TRUE(logou) << controle.logLines().join(u"\n"_s).toStdString();
}

TEST(GeradorArquivosPdvTest, AFiscalValidationThatCannotRunWritesNoFile)
{
    GeracaoDb f;
    f.caixa(1, u"U"_s, 2, u"nfce"_s);
    f.caixa(2, u"C"_s, 0, u"criare"_s);
    f.db().exec(u"DROP TABLE NF_IBPTAX"_s);
    jobs::JobControl controle;
    const ResultadoGeracaoPdv r = f.gera(controle);
    EXPECT_TRUE(r.erro);
    EXPECT_TRUE(r.arquivos.isEmpty());
    EXPECT_FALSE(QFile::exists(f.arquivo(u"criare"_s)));
    bool logou = false;
    for (const QString &l : controle.logLines())
        logou |= l.startsWith(u"ERRO ao realizar validação de CONSISTÊNCIA FISCAL!\nMsg.Original: "_s);
    EXPECT_TRUE(logou) << controle.logLines().join(u"\n"_s).toStdString();
}

TEST(GeradorArquivosPdvTest, SatWithoutTheTaxBurdenLawWritesNothingAndWarns)
{
    GeracaoDb f;
    f.db().exec(u"UPDATE VD_PARAMETRO SET HAB_LEI_TRANSP_ECF = 'N'"_s);
    f.caixa(1, u"U"_s, 1, u"sat"_s);
    jobs::JobControl controle;
    const ResultadoGeracaoPdv r = f.gera(controle);
    EXPECT_FALSE(r.erro);
    EXPECT_EQ(r.mensagemFinal, u"Arquivo gerado com sucesso !"_s);
    EXPECT_TRUE(r.arquivos.isEmpty());
    EXPECT_EQ(r.avisos, QStringList{u"ANA ATENÇÃO! Arquivo não gerado para Caixas SAT/NFC-e! "
                                    "Necessário habilitar a Lei da Transparência!"_s});
    EXPECT_TRUE(controle.logLines().contains(
        u"ATENÇÃO, ARQUIVO NÃO FOI GERADO! Necessário habilitar a Lei da Transparência para caixas "
        "modelo SAT!"_s));
}

TEST(GeradorArquivosPdvTest, ACancelStopsBetweenRegisters)
{
    GeracaoDb f;
    f.caixa(1, u"C"_s, 0, u"um"_s);
    jobs::JobControl controle;
    controle.requestCancel();
    EXPECT_THROW(f.gera(controle), jobs::JobCancelled);
    EXPECT_FALSE(QFile::exists(f.arquivo(u"um"_s)));
}

} // namespace

namespace {

// Both product reads, the program's own and the routine's, over a catalogue of 50,000 products,
// for a register with a price list, branch prices and the branch stock: the file holds every
// product, so each table is
// read once by its keys; what must not happen is a read of a big table again for each product
// (in the plan without statistics), or a statement run per product.
TEST(GeradorArquivosPdvTest, BothProductReadsOfFiftyThousandProductsReadNothingPerProduct)
{
    constexpr int kProdutos = 50000;
    GeracaoDb f;
    db::Database &d = f.db();
    d.exec(u"DELETE FROM CE_PRODUTOS"_s);
    d.exec(u"DELETE FROM CE_ESTOQUEFILIAL"_s);
    d.exec(u"INSERT INTO CE_PARAMETRO (HAB_CUSTOPORFILIAL) VALUES ('S')"_s);
    const QString serie = u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE "
                          "I < %1) "_s.arg(kProdutos);
    d.exec(serie + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ICMS, VR_VENDA, "
                   "VR_COMPRA, INC_ICM) SELECT 1, I, 'PRODUTO', 'UN', 18, 2, 1, 'S' FROM N"_s);
    d.exec(serie + u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA, "
                   "VR_VENDA) SELECT 1, 1, I, 1, 3 FROM N"_s);
    d.exec(serie + u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) SELECT 1, "
                   "1, I, 5 FROM N"_s);
    d.exec(serie + u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, "
                   "ATIVO) SELECT 1, 'L1', I, 4, 'S' FROM N WHERE I % 2 = 0"_s);
    d.exec(serie + u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS) SELECT "
                   "1, I, '5102', 'SP', 12 FROM N WHERE I % 2 = 1"_s);
    d.exec(serie + u"INSERT INTO CE_PRODUTOS_COD_BARRAS (COD_EMP, COD_PROD, COD_BARRAS, FATOR, "
                   "UNID) SELECT 1, I, '789' || CAST(I AS VARCHAR(10)) || '00000', 6, 'CX' FROM N "
                   "WHERE I % 10 = 0"_s);
    d.exec(u"UPDATE CE_PRODUTOS SET TIPO_INF_FISC = '1' WHERE COD_PROD % 2 = 1"_s);
    // The Criare register reads the list, the branch rows and the stock; the Avance one the
    // extra bar codes; the SAT one the tax lines and the IBPT rows.
    f.caixa(1, u"C"_s, 1, u"c"_s);
    f.caixa(2, u"A"_s, 1, u"a"_s);
    f.caixa(3, u"U"_s, 1, u"u"_s);
    d.exec(u"UPDATE PV_CAIXAS SET COD_LSTPRC = 'L1', PROD_LST_PRC = 'N'"_s);

    const QStringList grandes =
        tarvo::testing::LargeTables() + QStringList{u"CE_PRODUTOS_FILIAL"_s,
                                                    u"VD_LISTAPRECO_ITEM"_s, u"CE_PRODUTOS_TRIB"_s,
                                                    u"CE_PRODUTOS_COD_BARRAS"_s, u"NF_IBPTAX"_s};
    // The routines' model reads the same tables for its products.
    const auto leituras = [&](int caixa) {
        return std::vector<std::pair<const char *, std::function<qsizetype()>>>{
            {"own read", [&d, caixa] { return ConsultaProdutosPdv(d, 1, caixa).size(); }},
            {"routine", [&d, caixa] { return PRC_GERA_PRODUTOS_PDV(d, 1, caixa).size(); }}};
    };
    for (const int caixa : {1, 2, 3})
    for (const auto &[leitura, le] : leituras(caixa)) {
        SCOPED_TRACE(caixa);
        SCOPED_TRACE(leitura);
        db::StatementRecorder gravador;
        d.setStatementRecorder(&gravador);
        const qsizetype linhas = le();
        d.setStatementRecorder(nullptr);
        const bool extras = caixa == 2 && QLatin1String(leitura) == QLatin1String("own read");
        ASSERT_EQ(linhas, extras ? kProdutos + kProdutos / 10 : kProdutos);
        for (const tarvo::testing::PlanScan &s :
             tarvo::testing::ScansPerRowWhenFresh(d, gravador.statements(), grandes)) {
            // Each table is read once through its company (and branch) keys: the file holds
            // every product. SQLite reports such reads too; a whole scan or an automatic index
            // is a fault.
            const bool porChave = s.planLine.contains(u"SEARCH"_s) &&
                                  !s.planLine.contains(u"AUTOMATIC"_s) &&
                                  s.planLine.contains(u"INDEX"_s);
            if (porChave)
                continue;
            ADD_FAILURE() << "reads " << s.table.toStdString() << " per product ("
                          << s.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(s.sql).toStdString();
        }
        EXPECT_TRUE(tarvo::testing::StatementsRunPerRow(gravador.statements(), 2).empty());
    }
}

// Both product reads give the products in code order whatever order they were saved in, and
// leave the connection's planner settings as they found them, inside a caller's transaction or
// not; the routine's set keeps its declared columns.
TEST(GeradorArquivosPdvTest, TheProductReadsComeInCodeOrderAndLeaveTheSettingsAlone)
{
    GeracaoDb f;
    db::Database &d = f.db();
    d.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ICMS, VR_VENDA, "
           "VR_COMPRA, ORIG_MERC, INC_ICM) VALUES (1, 9, 'NOVE', 'UN', 18, 9, 1, '0', 'S'), "
           "(1, 6, 'SEIS', 'UN', 18, 6, 1, '0', 'S'), (1, 7, 'SETE', 'UN', 18, 7, 1, '0', 'S')"_s);
    f.caixa(1, u"A"_s, 1, u"a"_s);
    const bool postgres = d.dialect().engine() == db::Engine::Postgres;
    const auto ordenacao = [&] {
        return postgres ? d.scalar(u"SHOW enable_sort"_s).toString() : u"on"_s;
    };
    struct Leitura {
        const char *nome;
        QString codigo;
        std::function<db::DeclaredRowSet()> le;
    };
    const Leitura leituras[] = {
        {"own read", u"COD_PROD"_s, [&d] { return ConsultaProdutosPdv(d, 1, 1); }},
        {"routine", u"PROCODINT"_s, [&d] { return PRC_GERA_PRODUTOS_PDV(d, 1, 1); }},
    };
    for (const Leitura &l : leituras)
    for (const bool dentro : {false, true}) {
        SCOPED_TRACE(l.nome);
        SCOPED_TRACE(dentro ? "in a caller's transaction" : "on its own");
        std::optional<db::Transaction> tx;
        if (dentro)
            tx.emplace(d);
        const db::DeclaredRowSet rows = l.le();
        QList<int> codigos;
        for (qsizetype i = 0; i < rows.size(); ++i)
            codigos << rows.value(i, l.codigo).toInt();
        EXPECT_EQ(codigos, (QList<int>{1, 2, 3, 6, 7, 9}));
        ASSERT_EQ(rows.columns.size(), rows.declared.size());
        for (qsizetype i = 0; i < rows.columns.size(); ++i)
            EXPECT_EQ(rows.columns.at(i), rows.declared.at(i).name.toUpper());
        EXPECT_EQ(ordenacao(), u"on"_s);
        EXPECT_EQ(d.inTransaction(), dentro);
        if (tx)
            tx->commit();
        EXPECT_EQ(ordenacao(), u"on"_s);
    }
}

} // namespace
