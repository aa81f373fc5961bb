#include "collection/corte_nosso_numero.h"

#include <gtest/gtest.h>

using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

struct Caso {
    const char *why;
    const char *banco;
    const char *nossoNumero;
    const char *esperado;
    const char *conf2 = "";
    const char *opcao = "";
    const char *cedente = "1234567";
    const char *layout = "CNAB240";
};

CarteiraRetorno carteira(const Caso &c)
{
    CarteiraRetorno k;
    k.banco = QString::fromLatin1(c.banco);
    k.codCedente = QString::fromLatin1(c.cedente);
    k.outDadConf2 = QString::fromLatin1(c.conf2);
    k.layoutArqRem = QString::fromLatin1(c.layout);
    k.novoModeloCap = u"N"_s;
    const QString opcao = QString::fromLatin1(c.opcao);
    k.opcoes = OpcoesCarteira(opcao.isEmpty() ? QStringList() : QStringList{opcao});
    return k;
}

TEST(NumeroBancoRetorno, EachBankCutsItsOwnDigits)
{
    const Caso casos[] = {
        {"001, 6-character agreement: digits 7-11", "001", "12345678901", "78901", "", "",
         " 123456 "},
        {"001, other agreement: last 8", "001", "12345678901", "45678901"},
        {"001 up to 10 digits kept", "001", "1234567890", "1234567890", "", "", "123456"},
        {"033 without setting: 7 from the 4th", "033", "0001234567", "1234567"},
        {"033 with a length", "033", "123456789", "12345", "5"},
        {"033 short without setting kept", "033", "123456789", "123456789"},
        {"237: 8 from the 4th", "237", "09012345678", "12345678"},
        {"341: 7 from the 2nd", "341", "912345678", "1234567"},
        {"389 six-digit boletos", "389", "000012345678", "123456", "", "389.TAMANHOBOLETO=6"},
        {"389: 5 from the 6th", "389", "00000123456", "12345"},
        {"399 eight digits", "399", "00000123456789", "12345678", "399.TAMANHONOSSONUMERO=8"},
        {"399: 5 from the 6th", "399", "00000123456", "12345"},
        {"151 CNAB400: first 7", "151", "123456789", "1234567", "", "", "", "CNAB400"},
        {"104 without registration: 6 before the last", "104", "00000123456X", "123456",
         "SEMREGISTRO"},
        {"104 nine digits", "104", "012345678901", "123456789", "104.TAMANHONOSSONUMERO=9"},
        {"104 fifteen digits", "104", "00123456789012345X", "123456789012345", "",
         "104.TAMANHONOSSONUMERO=15"},
        {"104: 5 from the 6th", "104", "00000123456", "12345"},
        {"356 check digit away", "356", "123456", "12345", "356.TAMANHONOSSONUMERO=5"},
        {"745 check digit always away", "745", "123456", "12345"},
        {"756 check digit away by option", "756", "123456", "12345", "", "756.RETIRA_DV"},
        {"756 kept without the option", "756", "123456", "123456"},
        {"another bank by position option", "422", "ABC12345XYZ", "12345", "",
         "POSICAONOSSONUMERO.4.5"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.why);
        OcorrenciaRetornoLida o;
        o.nossoNumero = QString::fromLatin1(c.nossoNumero);
        const NumeroRetorno r = NumeroBancoRetorno(carteira(c), o);
        EXPECT_EQ(r.numero, QString::fromLatin1(c.esperado));
        EXPECT_FALSE(r.ignorar);
    }
}

TEST(NumeroBancoRetorno, CreditDatesPaymentsAndSkippedOccurrences)
{
    Caso bradesco{"", "237", "09012345678", ""};
    OcorrenciaRetornoLida o;
    o.nossoNumero = u"09012345678"_s;
    o.pagamento = true;
    o.dataCredito = u"00/00/00"_s;
    NumeroRetorno r = NumeroBancoRetorno(carteira(bradesco), o);
    EXPECT_FALSE(r.pagamento);
    EXPECT_EQ(r.dataCredito, u"00/00/0000"_s);

    Caso caixa{"", "104", "", ""};
    o = {};
    o.nossoNumero = u"   "_s;
    EXPECT_TRUE(NumeroBancoRetorno(carteira(caixa), o).ignorar);

    // The new capture model takes the document number, corrected per bank.
    CarteiraRetorno novo = carteira(Caso{"", "151", "", "", "", "", "", "CNAB400"});
    novo.novoModeloCap = u"S"_s;
    o = {};
    o.numeroDocumento = u"4711"_s;
    o.nossoNumero = u"999999999999"_s;
    o.dataOcorrencia = u"10/03/26"_s;
    o.dataCredito = u"11/03/26"_s;
    r = NumeroBancoRetorno(novo, o);
    EXPECT_EQ(r.numero, u"4711"_s);
    EXPECT_EQ(r.dataCredito, u"10/03/26"_s);
    novo.banco = u"104"_s;
    o.numeroDocumento = u" "_s;
    EXPECT_TRUE(NumeroBancoRetorno(novo, o).ignorar);
}

} // namespace
