// The demo bank's answer to a Santander 400 remittance, read back by the own engine's return
// reader as a bank's return would be.

#include "collection/retorno_demo_santander.h"

#include "collection/engine/tests/engine_fixtures.h"
#include "framework/core/errors.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace tarvo::collection::engine;
using namespace tarvo::collection::engine::testing;
using namespace Qt::StringLiterals;

namespace {

struct Remessa : RemessaFixture {
    Remessa() : RemessaFixture(TRyTipoCobranca::RycobSantander, TRyLayoutRemessa::Ryc400, u"demo.rem"_s)
    {
        b->Banco().SetTamanhoMaximoNossoNum(7);
        addTitle(*b, u"11"_s, 15075).Mensagem = {u"Não receber após o vencimento"_s};
        addTitle(*b, u"12"_s, 20000);
        addTitle(*b, u"13"_s, 9990).SetCarteira(u"201"_s);
        addTitle(*b, u"14"_s, 100);
    }
    ContaRetornoDemo conta() const { return {b->Cedente().Agencia(), b->Cedente().Conta()}; }
};

std::unique_ptr<TRyBoleto> le(const QList<QByteArray> &retorno)
{
    auto leitor = engineFor(TRyTipoCobranca::RycobSantander);
    QBuffer buffer;
    buffer.setData(joinLines(retorno));
    buffer.open(QIODevice::ReadOnly);
    leitor->LerRetorno(&buffer);
    return leitor;
}

} // namespace

TEST(RetornoDemoSantander400, EachTitleComesBackAsAskedAndTheEngineReadsIt)
{
    Remessa r;
    const QList<QByteArray> remessa = r.write(5);
    const QDate data(2024, 6, 12);
    const QList<QByteArray> retorno = RetornoDemoSantander400(remessa, r.conta(), data, RespostaDemoPadrao);
    ASSERT_EQ(retorno.size(), 6); // header, four titles (messages are not answered), trailer
    for (int i = 0; i < retorno.size(); ++i) {
        EXPECT_EQ(retorno[i].size(), 400) << i;
        EXPECT_EQ(field(retorno[i], 395, 6), u"%1"_s.arg(i + 1, 6, 10, QLatin1Char('0'))) << i;
    }
    const auto leitor = le(retorno);
    EXPECT_EQ(leitor->DataArquivo, data);
    ASSERT_EQ(leitor->ListadeBoletos.Count(), 4);
    const struct {
        const char *seuNumero;
        TRyTipoOcorrencia ocorrencia;
        qint64 recebido;
        bool creditado;
        int motivos;
    } esperados[] = {
        {"SN11", oc::ocRetornoLiquidado, 15075, true, 0},
        {"SN12", oc::ocRetornoRegistroConfirmado, 0, false, 0},
        {"SN13", oc::ocRetornoRegistroRecusado, 0, false, 1},
        {"SN14", oc::ocRetornoLiquidado, 100, true, 0},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TRyTitulo &t = leitor->ListadeBoletos[i];
        const TRyTitulo &remetido = r.b->ListadeBoletos[i];
        EXPECT_EQ(t.SeuNumero.trimmed(), QLatin1String(esperados[i].seuNumero));
        EXPECT_EQ(t.NossoNumero().toInt() / 10, remetido.NossoNumero().toInt()); // with its digit
        EXPECT_EQ(t.Ocorrencia.Tipo, esperados[i].ocorrencia);
        EXPECT_EQ(t.ValorDocumento, remetido.ValorDocumento);
        EXPECT_EQ(t.ValorRecebido, Currency::fromCents(esperados[i].recebido));
        EXPECT_EQ(t.DataCredito.isValid(), esperados[i].creditado);
        EXPECT_EQ(t.Vencimento, remetido.Vencimento);
        EXPECT_EQ(t.MotivosRejeicao.size(), esperados[i].motivos);
    }
}

TEST(RetornoDemoSantander400, EverySettledTitlePaysItsValue)
{
    Remessa r;
    const auto leitor = le(RetornoDemoSantander400(r.write(), r.conta(), QDate(2024, 6, 12),
                                                   [](int) { return RespostaBancoDemo::Liquidado; }));
    ASSERT_EQ(leitor->ListadeBoletos.Count(), 4);
    Currency total;
    for (int i = 0; i < 4; ++i)
        total += leitor->ListadeBoletos[i].ValorRecebido;
    EXPECT_EQ(total, Currency::fromCents(15075 + 20000 + 9990 + 100));
}

TEST(RetornoDemoSantander400, RefusesWhatIsNoSantander400Remittance)
{
    Remessa r;
    QList<QByteArray> outroBanco = r.write();
    outroBanco[0].replace(76, 3, "237");
    QList<QByteArray> retornoDado = r.write();
    retornoDado[0].replace(0, 11, "02RETORNO01");
    for (const QList<QByteArray> &errado : {QList<QByteArray>{}, outroBanco, retornoDado}) {
        EXPECT_THROW(RetornoDemoSantander400(errado, r.conta(), QDate(2024, 6, 12), RespostaDemoPadrao),
                     Error);
    }
}
