// A generated invoice goes through the real component: signed with an A1 certificate of the test
// PKI and checked against the vendored NF-e schema set.

#include "nfe/nfe_batch_result.h"
#include "nfe/nfe_batch_send.h"
#include "nfe/nfe_signing.h"
#include "nfe/nfe_util_2g_component.h"
#include "nfe/tests/nfe_generation_support.h"
#include "nfe/tests/support/nfe_envio_fixture.h"
#include "nfe/tests/support/test_pki.h"
#include "nfe/tests/support/venda_teste.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

struct LogResultado final : LogResultadoNFe {
    QStringList linhas;
    void AdicionaLinhaResultado(const QString &texto, Qt::GlobalColor) override { linhas << texto; }
};

} // namespace

TEST(NFeEndToEnd, AGeneratedThreeItemInvoiceIsSignedAndValidAgainstTheSchema)
{
    Geracao g;
    FixtureInvoice n = notaCom(3, 12.5);
    n.items[1].produto = u"7891000100110"_s;
    n.items[1].qtd = 4;
    n.items[1].desconto = 2;
    n.items[2].sitTrib = u"060"_s;
    n.items[2].icms = 0;
    n.parcelas = {{1, 20.0, QDate(2024, 6, 1)}, {2, 40.5, QDate(2024, 7, 1)}};
    n.obs = u"Entrega no período da manhã & conferência"_s;
    const int lanc = g.f.addInvoice(n);
    g.gera();
    const QByteArray pendente = g.bytes(lanc);
    ASSERT_FALSE(pendente.isEmpty()) << g.caixas.texts().join(u'\n').toStdString();

    AssinadorTeste a;
    NFe_Util_2G util(a.configuracao());
    int status = 0;
    QString mensagem;
    const QByteArray assinado =
        util.AssinarDocumento(pendente, u"infNFe"_s, a.pfx, status, mensagem);
    ASSERT_EQ(status, 5300) << mensagem.toStdString();

    QString numero, detalhe;
    EXPECT_EQ(util.ValidarEsquema(assinado, 68, mensagem, numero, detalhe), 5501)
        << mensagem.toStdString() << " | " << detalhe.toStdString() << "\n"
        << assinado.toStdString();
}

// In homologation the test recipient (no contributor) makes the sale one to a final consumer,
// and the document stays valid against the schema.
TEST(NFeEndToEnd, AHomologationDocumentWithTheTestRecipientIsForAFinalConsumer)
{
    Geracao g;
    const int lanc = g.f.addInvoice(notaCom(1));
    g.exec("UPDATE NFE_STATUS SET AMBIENTE = '2'");
    g.gera();
    const QString doc = g.documento(lanc);
    ASSERT_FALSE(doc.isEmpty()) << g.caixas.texts().join(u'\n').toStdString();
    EXPECT_TRUE(doc.contains(u"<tpAmb>2</tpAmb>"_s));
    EXPECT_TRUE(doc.contains(u"<indFinal>1</indFinal>"_s));
    EXPECT_TRUE(grupo(doc, "dest").contains(u"<CNPJ>99999999000191</CNPJ>"_s));
    EXPECT_TRUE(grupo(doc, "dest").contains(u"<indIEDest>9</indIEDest>"_s));

    AssinadorTeste a;
    NFe_Util_2G util(a.configuracao());
    int status = 0;
    QString mensagem, numero, detalhe;
    const QByteArray assinado =
        util.AssinarDocumento(g.bytes(lanc), u"infNFe"_s, a.pfx, status, mensagem);
    ASSERT_EQ(status, 5300) << mensagem.toStdString();
    EXPECT_EQ(util.ValidarEsquema(assinado, 68, mensagem, numero, detalhe), 5501)
        << mensagem.toStdString() << " | " << detalhe.toStdString();
}

namespace {

// Optional transport groups: what the invoice leaves empty is left out, and the document stays
// valid against the schema.
struct CasoTransporte {
    const char *nome;
    const char *ajuste; // UPDATE on the invoice or its carrier
    const char *transporta;
    const char *volume; // "" no <vol>
};

const CasoTransporte kCasosTransporte[] = {
    {"Sem volumes nem pesos",
     "UPDATE NF_LANC SET QTD = NULL, ESPECIE = NULL, MARCA = NULL, PESO_LIQ = NULL, "
     "PESO_BRUTO = NULL",
     nullptr, ""},
    {"Só a quantidade",
     "UPDATE NF_LANC SET QTD = '3,00', ESPECIE = NULL, MARCA = NULL, PESO_LIQ = NULL, "
     "PESO_BRUTO = NULL",
     nullptr, "<vol><qVol>3</qVol></vol>"},
    {"Espécie e marca sem quantidade",
     "UPDATE NF_LANC SET QTD = NULL, ESPECIE = 'CX', MARCA = 'ACME', PESO_LIQ = NULL, "
     "PESO_BRUTO = NULL",
     nullptr, "<vol><esp>CX</esp><marca>ACME</marca></vol>"},
    {"Só os pesos",
     "UPDATE NF_LANC SET QTD = '', ESPECIE = ' ', MARCA = NULL, PESO_LIQ = '1.234,500', "
     "PESO_BRUTO = '1.300,000'",
     nullptr, "<vol><pesoL>1234.500</pesoL><pesoB>1300.000</pesoB></vol>"},
    {"Transportadora sem inscrição nem endereço", "UPDATE NF_TRANSP SET IE = NULL, ENDERECO = '  '",
     "<transporta><CNPJ>98765432000198</CNPJ><xNome>Transportadora Rápida Ltda</xNome>"
     "<xMun>São Paulo</xMun></transporta>",
     "<vol><qVol>1</qVol><esp>CX</esp></vol>"},
    {"Transportadora sem nenhum dado",
     "UPDATE NF_TRANSP SET CNPJ = NULL, RAZAO_SOCIAL = NULL, IE = NULL, ENDERECO = NULL, "
     "CIDADE = NULL",
     "", "<vol><qVol>1</qVol><esp>CX</esp></vol>"},
};

void PrintTo(const CasoTransporte &c, std::ostream *os)
{
    *os << c.nome;
}

class NFeTransporteOpcional : public ::testing::TestWithParam<CasoTransporte> {};

} // namespace

TEST_P(NFeTransporteOpcional, LeavesOutWhatTheInvoiceLeavesEmpty)
{
    const CasoTransporte &caso = GetParam();
    Geracao g;
    const int lanc = g.f.addInvoice(notaCom(1));
    g.exec(caso.ajuste);
    g.gera();
    const QString doc = g.documento(lanc);
    ASSERT_FALSE(doc.isEmpty()) << g.caixas.texts().join(u'\n').toStdString();

    if (caso.transporta) {
        EXPECT_EQ(grupo(doc, "transporta"), QString::fromUtf8(caso.transporta));
    }
    EXPECT_EQ(grupo(doc, "vol"), QString::fromUtf8(caso.volume));
    EXPECT_FALSE(doc.contains(QRegularExpression(u"<(\\w+)></\\1>"_s))) << doc.toStdString();

    AssinadorTeste a;
    NFe_Util_2G util(a.configuracao());
    int status = 0;
    QString mensagem, numero, detalhe;
    const QByteArray assinado =
        util.AssinarDocumento(g.bytes(lanc), u"infNFe"_s, a.pfx, status, mensagem);
    ASSERT_EQ(status, 5300) << mensagem.toStdString();
    EXPECT_EQ(util.ValidarEsquema(assinado, 68, mensagem, numero, detalhe), 5501)
        << mensagem.toStdString() << " | " << detalhe.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, NFeTransporteOpcional, ::testing::ValuesIn(kCasosTransporte));

// The whole road on the real routines: generated, signed, checked, packed, sent (103) and
// answered (104), the files moving through each name and the invoices through each situation.
TEST(NFeEndToEnd, TheRoadFromGenerationToAuthorisation)
{
    EnvioNFe e;
    e.g.exec("UPDATE NFE_PARAMETROS SET QTD_NF_LOTE = 2");
    e.geraNotas(3);
    const QStringList chaves = e.chaves();
    ASSERT_EQ(chaves.size(), 3);
    const auto situacoes = [&] {
        QStringList s;
        for (const QString &k : chaves)
            s << e.situacao(k);
        return s;
    };
    const auto com = [&](const char *prefixo) {
        return e.documentos().filter(QRegularExpression(u"^"_s + QLatin1String(prefixo))).size();
    };
    EXPECT_EQ(situacoes(), (QStringList{u"1"_s, u"1"_s, u"1"_s}));
    EXPECT_EQ(com("NFEPENDE_"), 3);

    EXPECT_EQ(AssinaArquivosNFe(e.g.dm, e.log, 1, 1, u"infNFe"_s).assinadas, 3);
    EXPECT_EQ(situacoes(), (QStringList{u"2"_s, u"2"_s, u"2"_s}));
    EXPECT_EQ(com("NFEASSI_"), 3);
    EXPECT_EQ(ValidaArquivosNFe(e.g.dm, e.log, 1, 1, u"1"_s).validadas, 3);
    EXPECT_EQ(situacoes(), (QStringList{u"3"_s, u"3"_s, u"3"_s}));
    EXPECT_EQ(com("NFEVALI_"), 3);

    const ResultadoGeracaoLoteNFe lotes = GeraLoteNFe(e.g.dm, e.log, 1, 1);
    EXPECT_EQ(lotes.lotes, (QList<int>{1, 2}));
    EXPECT_EQ(lotes.envio.recebidos.size(), 2);
    EXPECT_EQ(situacoes(), (QStringList{u"4"_s, u"4"_s, u"4"_s}));
    EXPECT_EQ(com("NFEL"), 3);
    EXPECT_EQ(e.lotes().filter(QRegularExpression(u"^LOTENV"_s)).size(), 2);

    LogResultado resultado;
    ResultadoLoteNFe r(e.g.dm, resultado);
    r.ConsultaProcessamentoLoteNFe(1, 1);
    EXPECT_EQ(situacoes(), (QStringList{u"5"_s, u"5"_s, u"5"_s}));
    EXPECT_EQ(e.lotes().filter(QRegularExpression(u"^LOTENV"_s)).size(), 0);
    EXPECT_EQ(e.lotes().filter(QRegularExpression(u"^LOTPRO"_s)).size(), 2);
    for (const QString &k : chaves)
        EXPECT_FALSE(
            e.g.f.db()
                .scalar(u"SELECT NFE_PROTOCOLO_NFE FROM NF_LANC WHERE NFE_CHAVEACESSO = ?"_s, {k})
                .toString()
                .trimmed()
                .isEmpty())
            << k.toStdString();
    EXPECT_EQ(e.g.dm.cdsLogConsRetorno.RecordCount(), 3);
}
