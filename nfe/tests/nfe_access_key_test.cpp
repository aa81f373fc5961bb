#include "nfe/nfe_access_key.h"
#include "nfe/nfe_util_2g.h"

#include "framework/core/errors.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;

namespace {
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

TEST(NFeAccessKey, CheckDigitIsModulo11FromTheRight)
{
    EXPECT_EQ(DigitoModulo11(s("3524051234567800019555001000000123100000001")), 6);
    // Remainders 0 and 1 both give 0.
    EXPECT_EQ(DigitoModulo11(s("0")), 0);
    EXPECT_EQ(DigitoModulo11(s("6")), 0); // 6 * 2 = 12, remainder 1
    EXPECT_EQ(DigitoModulo11(s("1")), 9);
}

TEST(NFeAccessKey, KeyIsBuiltFromItsPartsWithZerosOnTheLeft)
{
    const ChaveAcessoNFe k = MontaChaveAcessoNFe(s("35"), s("24"), s("05"), s("12345678000195"),
                                                 s("55"), s("1"), s("1231"), s("1"), s("1"));
    EXPECT_EQ(k.chave, s("3524051234567800019555001000001231100000001") + QString::number(k.cDV));
    EXPECT_EQ(k.chave.size(), 44);
    EXPECT_EQ(k.cNF, s("00000001"));
    EXPECT_THROW(MontaChaveAcessoNFe(s("35"), s("24"), s("05"), s("12.345.678/0001-95"), s("55"),
                                     s("1"), s("1"), s("1"), s("1")),
                 Error);
    EXPECT_THROW(MontaChaveAcessoNFe(s("35"), s("24"), s("05"), s("12345678000195"), s("55"),
                                     s("1"), s("1234567890"), s("1"), s("1")),
                 Error);
}

TEST(NFeAccessKey, NumericCodeNeverEqualsTheInvoiceNumber)
{
    for (int i = 0; i < 200; ++i) {
        const QString c = SorteiaCodigoNumericoNFe(s("1"));
        ASSERT_EQ(c.size(), 8);
        ASSERT_NE(c, s("00000001"));
    }
}

TEST(NFeAccessKey, ContingencyBarcodeHas36Digits)
{
    const QString b = CodigoBarrasContingenciaNFe(s("35"), 2, s("12345678000195"), 1234.56, 1, 2,
                                                  QDate(2024, 5, 2));
    ASSERT_EQ(b.size(), 36);
    EXPECT_EQ(b.left(35), s("352123456780001950000000012345612") + s("02"));
    EXPECT_EQ(b.right(1), QString::number(DigitoModulo11(b.left(35))));
}

TEST(NFeServiceComponent, FailureTextsByCode)
{
    const struct {
        int code;
        const char *text;
    } cases[] = {
        {5001, "Falha na tentativa de consumir o WS (problema de conexão/rede)"},
        {5017, "Falha na tentativa de consumir o WS (problema de conexão/rede)"},
        {5105, "Falha no tratamento do XML de resposta do WS (problema na resposta do WS)"},
        {5201, "Falha na recuperação da URL do WS desejado (problema no arquivo de configuração "
               "da URL)"},
        {108, "Falha por Rejeição de tentativa de consumir o WS"},
        {999, "Falha por Rejeição de tentativa de consumir o WS"},
        {5401, "Falha no tratamento dos pârametros da chamada da DLL"},
        {107, "Falha não especificada, tente novamente"},
        {5018, "Falha não especificada, tente novamente"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RetornaMensagemFalhaWS(c.code), s(c.text)) << c.code;
}

TEST(NFeServiceComponent, UsingItWithoutOneInstalledSaysSo)
{
    instalaFabricaNFeUtil({});
    try {
        CoUtil();
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), s("O componente de serviços da NF-e não está instalado."));
    }
}
