// The file our own NF-e road writes (generated, signed, validated, batched, sent to the fake
// authority, answered and joined with its protocol into the distribution file) received by
// another company as a supplier's document.

#include "nfe/nfe_batch_result.h"
#include "nfe/nfe_batch_send.h"
#include "nfe/nfe_signing.h"
#include "nfe/tests/support/nfe_envio_fixture.h"
#include "receipt/tests/nfe_entrada_fixture.h"

#include <QRegularExpression>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

struct ResultadoSemLog final : nfe::LogResultadoNFe {
    void AdicionaLinhaResultado(const QString &, Qt::GlobalColor) override {}
};

struct ArquivoDaEstrada {
    QByteArray bytes;
    QByteArray ca;
};

ArquivoDaEstrada distribuicaoDaEstrada()
{
    nfe::testing::EnvioNFe e;
    // Issued today: the signer's certificate is judged at the issue date.
    nfe::testing::FixtureInvoice nota = nfe::testing::notaCom(1);
    nota.emissao = QDate::currentDate();
    e.g.f.addInvoice(nota);
    e.g.gera();
    e.instalaComponente();
    nfe::AssinaArquivosNFe(e.g.dm, e.log, 1, 1, u"infNFe"_s);
    nfe::ValidaArquivosNFe(e.g.dm, e.log, 1, 1, u"1"_s);
    nfe::GeraLoteNFe(e.g.dm, e.log, 1, 1);
    ResultadoSemLog resultado;
    nfe::ResultadoLoteNFe r(e.g.dm, resultado);
    r.geraDistribuicao = {};
    r.ConsultaProcessamentoLoteNFe(1, 1);
    if (r.distribuicoes.isEmpty())
        return {};
    const nfe::ChamadaDistribuicaoNFe &c = r.distribuicoes.first();
    nfe::GeraDistribuicaoNFe(e.g.dm, 1, c.chave, u"1"_s, c.recibo, u"0"_s);
    QFile arquivo(e.g.pasta.path() + u"/distribuicao/DISTR_NFE_"_s + c.chave + u".xml"_s);
    QFile ca(e.autoridade.caPem());
    if (!arquivo.open(QIODevice::ReadOnly) || !ca.open(QIODevice::ReadOnly))
        return {};
    return {arquivo.readAll(), ca.readAll()};
}

QString primeiro(const QByteArray &xml, const char *padrao)
{
    return QRegularExpression(QString::fromLatin1(padrao)).match(QString::fromUtf8(xml)).captured(1);
}

} // namespace

TEST(EstradaNFeEntrada, TheDistributionFileOurRoadWritesIsReceived)
{
    const ArquivoDaEstrada estrada = distribuicaoDaEstrada();
    ASSERT_FALSE(estrada.bytes.isEmpty());
    MundoNFeEntrada m;
    MundoNFeEntrada::grava(m.caArquivo, estrada.ca);
    const QString destino = primeiro(estrada.bytes, "<dest><CNPJ>(\\d{14})</CNPJ>");
    const QString emitente = primeiro(estrada.bytes, "<emit><CNPJ>(\\d{14})</CNPJ>");
    ASSERT_FALSE(destino.isEmpty());
    m.exec("UPDATE TDIVISAO SET CNPJ = '00000000000191' WHERE COD_EMP = 1 AND COD_DIV = 1");
    m.exec("UPDATE TDIVISAO SET CNPJ = ? WHERE COD_EMP = 1 AND COD_DIV = 2", {destino});
    m.exec("UPDATE TFORNECEDOR SET CNPJ = ?", {emitente});

    m.poeNaPasta(u"DISTR_NFE.xml"_s, estrada.bytes);
    std::unique_ptr<NFeEntrada> r = m.abre();
    r->SelecionaArquivoDaLista(u"DISTR_NFE.xml"_s);
    EXPECT_TRUE(m.caixas.texts().isEmpty()) << m.caixas.texts().join(u'|').toStdString();
    ASSERT_TRUE(r->cdsdtsXMLEntrada);
    EXPECT_EQ(r->filial, 2);
    EXPECT_EQ(r->cdsdtsXMLEntrada->ChaveAcesso.size(), 44);
    EXPECT_EQ(r->codigoParceiro, u"10"_s);
    EXPECT_EQ(r->cdsdtsXMLEntradaItens.size(), 1);
}
