// The access key of a keyed stock movement against its header, and the boleto's digitable line.

#include "receipt/entrada/chave_acesso_movimento.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "nfe/nfe_access_key.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;

namespace {

const QString kCnpj = u"12345678000195"_s;
const QDate kHoje(2024, 4, 10);

// SP's note 77 of series 1 issued on 31/03/24 by the supplier 5 of company 1.
struct Chaves : ::testing::Test {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                             purchasing::registerPurchasingSchema,
                             commercial::registerCommercialSchema, receipt::registerReceiptSchema}};

    Chaves()
    {
        t.db().exec(u"DELETE FROM T_ESTADOS WHERE SIGLA IN ('SP', 'MG')"_s);
        t.db().exec(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO, COD_IBGE) VALUES"
                    " ('SP', 'SAO PAULO', 35), ('MG', 'MINAS GERAIS', 31)"_s);
        t.db().exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, UF) VALUES (1, 5, 'SP'),"
                    " (2, 5, 'MG')"_s);
    }

    static QString chave(const QString &uf = u"35"_s, const QString &aamm = u"2403"_s,
                         const QString &emitente = kCnpj, const QString &serie = u"1"_s,
                         const QString &numero = u"77"_s)
    {
        return nfe::MontaChaveAcessoNFe(uf, aamm.left(2), aamm.mid(2), emitente, u"55"_s, serie,
                                        numero, u"1"_s, u"12345678"_s)
            .chave;
    }

    static CabecalhoXMLEntrada cabecalho()
    {
        CabecalhoXMLEntrada c;
        c.MODELO = u"55"_s;
        c.NF = 77;
        c.Serie = u"1"_s;
        c.DtEmissao = QDate(2024, 3, 31);
        c.CodForn = 5;
        c.FLAG_CLI_FORN = u"F"_s;
        c.CNPJ_FORN = kCnpj;
        c.ChaveAcesso = chave();
        return c;
    }
};

} // namespace

TEST_F(Chaves, TheKeyAgreesWithTheHeaderPartByPart)
{
    const QString invalida = u"Chave de Acesso inválida! "_s;
    const QString outroDigito = [] {
        QString k = chave();
        k[43] = QChar(u'0' + (k[43].digitValue() + 1) % 10);
        return k;
    }();
    struct Caso {
        const char *nome;
        std::function<void(CabecalhoXMLEntrada &)> muda;
        QString recusa; // empty: accepted
    };
    const Caso casos[] = {
        {"the header's own key", [](CabecalhoXMLEntrada &) {}, {}},
        {"model 01 without a key",
         [](CabecalhoXMLEntrada &c) {
             c.MODELO = u"01"_s;
             c.ChaveAcesso.clear();
         },
         {}},
        {"model 01 with a key", [](CabecalhoXMLEntrada &c) { c.MODELO = u"01"_s; },
         u"Modelo lançado não possui Chave de Acesso!"_s},
        {"no key", [](CabecalhoXMLEntrada &c) { c.ChaveAcesso = u"  "_s; },
         u"Informe a Chave de Acesso da nota fiscal eletrônica!"_s},
        {"43 digits", [](CabecalhoXMLEntrada &c) { c.ChaveAcesso.chop(1); },
         u"Chave de Acesso deve possuir 44 caracteres!"_s},
        {"another state's code", [](CabecalhoXMLEntrada &c) { c.ChaveAcesso = chave(u"31"_s); },
         invalida + u"Código da UF informada na chave é diferente do código da UF do emitente!"_s},
        {"issued in April, the key says March",
         [](CabecalhoXMLEntrada &c) { c.DtEmissao = QDate(2024, 4, 1); },
         invalida +
             u"Mês e ano informados na chave são diferentes do mês e ano de emissão da NF!"_s},
        {"the key of 2404", [](CabecalhoXMLEntrada &c) { c.ChaveAcesso = chave(u"35"_s, u"2404"_s); },
         invalida +
             u"Mês e ano informados na chave são diferentes do mês e ano de emissão da NF!"_s},
        {"another CNPJ", [](CabecalhoXMLEntrada &c) { c.CNPJ_FORN = u"98765432000198"_s; },
         invalida + u"CNPJ informado na chave é diferente do CNPJ do emitente da NF!"_s},
        {"a CPF issuer as 000 + CPF",
         [](CabecalhoXMLEntrada &c) {
             c.CNPJ_FORN = u"12345678909"_s;
             c.ChaveAcesso = chave(u"35"_s, u"2403"_s, u"00012345678909"_s);
         },
         {}},
        {"another CPF",
         [](CabecalhoXMLEntrada &c) {
             c.CNPJ_FORN = u"12345678908"_s;
             c.ChaveAcesso = chave(u"35"_s, u"2403"_s, u"00012345678909"_s);
         },
         invalida + u"CPF informado na chave é diferente do CPF do emitente da NF!"_s},
        {"series 001 in the key, 2 in the header", [](CabecalhoXMLEntrada &c) { c.Serie = u"2"_s; },
         invalida + u"Série informada na chave é diferente da série da NF!"_s},
        {"series typed as 001", [](CabecalhoXMLEntrada &c) { c.Serie = u"001"_s; }, {}},
        {"number 000000077 in the key, 78 in the header", [](CabecalhoXMLEntrada &c) { c.NF = 78; },
         invalida +
             u"Número da nota fiscal informado na chave é diferente do número da NF lançada!"_s},
        {"a wrong 44th digit", [&outroDigito](CabecalhoXMLEntrada &c) { c.ChaveAcesso = outroDigito; },
         invalida + u"O dígito verificador da chave não confere!"_s},
        {"a letter in the key", [](CabecalhoXMLEntrada &c) { c.ChaveAcesso[30] = u'A'; },
         u"Chave de Acesso deve conter apenas números!"_s},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        CabecalhoXMLEntrada c = cabecalho();
        caso.muda(c);
        QString uf = u"SP"_s;
        const std::optional<QString> recusa = ValidaChaveAcesso(t.db(), 1, c, uf, false, kHoje);
        EXPECT_EQ(recusa.value_or(QString()), caso.recusa);
    }
}

// While a stored movement is altered the issuer's state is read again, in the company only.
TEST_F(Chaves, AlteringReadsTheIssuersStateAgainInTheCompany)
{
    const CabecalhoXMLEntrada c = cabecalho();
    QString uf = u"MG"_s;
    EXPECT_FALSE(ValidaChaveAcesso(t.db(), 1, c, uf, true, kHoje).has_value());
    EXPECT_EQ(uf, u"SP"_s);
    // Company 2's supplier 5 is in Minas Gerais.
    EXPECT_TRUE(ValidaChaveAcesso(t.db(), 2, c, uf, true, kHoje).has_value());
    EXPECT_EQ(uf, u"MG"_s);
}

// A company of 3,000 suppliers of five cities and 3,000 customers of twenty sellers: the issuer
// read again while altering, a supplier or a customer, goes by its code's index never analysed,
// in the first run's plan and the reused one, and analysed. By the company alone every index led
// by it ties with the key, and the cities' or sellers' (a level shallower) was read whole.
TEST_F(Chaves, AlteringReadsTheIssuerByItsCode)
{
    db::Database &db = t.db();
    const QString n =
        u"WITH RECURSIVE N(I) AS (SELECT 6 UNION ALL SELECT I + 1 FROM N WHERE I < 3000) "_s;
    db.exec(n + u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA, CIDADE, UF)"
                " SELECT 1, I, 'FORNECEDOR LTDA', 'FORNECEDOR', I % 5, 'MG' FROM N"_s);
    db.exec(u"UPDATE TFORNECEDOR SET CIDADE = 0 WHERE CIDADE IS NULL"_s);
    db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, VENDEDOR,"
                " UF) SELECT 1, I - 1, 'CLIENTE LTDA', 'CLIENTE', I % 20, 'SP' FROM N"_s);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    CabecalhoXMLEntrada c = cabecalho();
    QString ufFornecedor, ufCliente;
    EXPECT_FALSE(ValidaChaveAcesso(db, 1, c, ufFornecedor, true, kHoje).has_value());
    c.FLAG_CLI_FORN = u"C"_s;
    EXPECT_FALSE(ValidaChaveAcesso(db, 1, c, ufCliente, true, kHoje).has_value());
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(ufFornecedor, u"SP"_s);
    EXPECT_EQ(ufCliente, u"SP"_s);
    const QStringList cadastros{u"TFORNECEDOR"_s, u"TCLIENTES"_s};
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(db, gravador.statements(), cadastros), "issuer");
    db::updateStatistics(db);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(db, gravador.statements(), cadastros), "issuer, analysed");
}

// The line in four blocks of eleven digits; a bank's carries its barcode's check digit at the
// fifth position, a collection form starting with 8 only its length.
TEST(LinhaDigitavelBoleto, FourBlocksAndTheBarcodeDigit)
{
    const auto blocos = [](const QString &d) {
        return d.mid(0, 11) + u' ' + d.mid(11, 11) + u' ' + d.mid(22, 11) + u"  "_s + d.mid(33, 11);
    };
    const QString banco = u"03397971200000150009123456700000000123480101"_s;
    QString digitoErrado = banco;
    digitoErrado[4] = u'8';
    const QString tamanho = u"ANA, a quantidade de caracteres é inválida para a Linha Digitável"
                            " do boleto!\nPor favor, digite um código válido."_s;
    const QString digito = u"ANA, o dígito verificador do código de barras não confere com a"
                           " Linha Digitável do boleto!\nPor favor, digite um código válido."_s;
    const struct {
        const char *nome;
        QString texto;
        QString recusa;
    } casos[] = {
        {"a bank's line", blocos(banco), {}},
        {"three blocks", blocos(banco).left(35) + u"              "_s, tamanho},
        {"a blank inside a block", blocos(banco).replace(15, 1, u" "_s), tamanho},
        {"a wrong barcode digit", blocos(digitoErrado), digito},
        {"a collection form", blocos(u"8"_s + QString(43, u'1')), {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ConfereLinhaDigitavelBoleto(c.texto, u"ANA"_s).value_or(QString()), c.recusa);
    }
}
