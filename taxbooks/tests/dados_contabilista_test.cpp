#include "taxbooks/efd/dados_contabilista.h"
#include "taxbooks/tests/efd_processing_fixture.h"

#include <QTemporaryDir>

namespace tarvo::taxbooks::efd {
namespace {

TEST(DadosContabilistaChecks, CpfAndCnpjNeedTheirLengthAndCheckDigits)
{
    const struct {
        const char *texto, *cpf, *cnpj;
    } casos[] = {
        {"", "", ""},
        {"529.982.247-25", "", "CNPJ inválido"},
        {"52998224724", "CPF inválido", "CNPJ inválido"},
        {"00000000000", "", "CNPJ inválido"},
        {"11.222.333/0001-81", "CPF inválido", ""},
        {"1122233300018", "CPF inválido", "CNPJ inválido"}, // 13 digits
        {"11222333000182", "CPF inválido", "CNPJ inválido"},
        {"1122233300018A", "CPF inválido", "CNPJ inválido"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(ValidaCPFContabilista(QString::fromUtf8(c.texto)), QString::fromUtf8(c.cpf))
            << c.texto;
        EXPECT_EQ(ValidaCNPJContabilidade(QString::fromUtf8(c.texto)), QString::fromUtf8(c.cnpj))
            << c.texto;
    }
}

struct ContabilistaFixture : testing::EfdFixture {
    QTemporaryDir efd, sped;

    DadosContabilista dados(const char *crc, const char *cpf)
    {
        DadosContabilista d;
        d.empresa = 1;
        d.crc = QString::fromLatin1(crc);
        d.nome = QStringLiteral("Contador ") + d.crc;
        d.cpf = QString::fromLatin1(cpf);
        d.pathArquivo = efd.path();
        d.pathArquivoSpedFiscal = sped.path();
        return d;
    }
};

TEST_F(ContabilistaFixture, TheFirstFailedCheckIsReported)
{
    DadosContabilista d = dados("MG-1", "52998224725");
    EXPECT_FALSE(ValidaDadosContabilista(d).has_value());
    d.cnpj = QStringLiteral("1122233300018");
    EXPECT_EQ(ValidaDadosContabilista(d)->mensagem, QStringLiteral("CNPJ inválido"));
    d.cnpj.clear();
    d.pathArquivo = efd.path() + QStringLiteral("/nao");
    d.pathArquivoSpedFiscal = sped.path() + QStringLiteral("/nao");
    EXPECT_EQ(ValidaDadosContabilista(d)->mensagem,
              QStringLiteral("Caminho do arquivo EFD Contribuições inválido!"));
    d.pathArquivo = efd.path();
    EXPECT_EQ(ValidaDadosContabilista(d)->mensagem,
              QStringLiteral("Caminho do arquivo SPED Fiscal inválido!"));
}

TEST_F(ContabilistaFixture, SavesListsTheCompanysOwnAndFindsDuplicatedCpf)
{
    GravaContabilista(db, dados("MG-1", "529.982.247-25"), QString());
    DadosContabilista outra = dados("SP-9", "52998224725");
    outra.empresa = 2;
    GravaContabilista(db, outra, QString());
    const QList<DadosContabilista> l = listaContabilistas(db, 1);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].cpf, QStringLiteral("52998224725"));
    EXPECT_EQ(l[0].pathArquivoSpedFiscal, sped.path());
    // same CPF, another CRC of the same company: the question names the other accountant
    EXPECT_EQ(VerificaCPFDuplicado(db, 1, QStringLiteral("52998224725"), QStringLiteral("MG-2")),
              QStringLiteral("Contador MG-1"));
    EXPECT_EQ(VerificaCPFDuplicado(db, 1, QStringLiteral("52998224725"), QStringLiteral("MG-1")),
              QString());
    DadosContabilista alterada = l[0];
    alterada.nome = QStringLiteral("Novo Nome");
    GravaContabilista(db, alterada, QStringLiteral("MG-1"));
    EXPECT_EQ(listaContabilistas(db, 1)[0].nome, QStringLiteral("Novo Nome"));
    ExcluiContabilista(db, 1, QStringLiteral("MG-1"));
    EXPECT_TRUE(listaContabilistas(db, 1).isEmpty());
    EXPECT_EQ(listaContabilistas(db, 2).size(), 1);
}

} // namespace
} // namespace tarvo::taxbooks::efd
