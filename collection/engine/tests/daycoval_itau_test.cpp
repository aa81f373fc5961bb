#include "collection/engine/ry_banco_daycoval_itau.h"
#include "collection/engine/ry_boleto_utils.h"
#include "collection/engine/tests/engine_fixtures.h"
#include "collection/engine/tests/strict_return.h"

#include "framework/records/record_reader.h"
#include "framework/testing/golden_file.h"

#include <QBuffer>

#include <functional>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection::engine;
using namespace tarvo::collection::engine::testing;

namespace {

std::unique_ptr<TRyBoleto> daycoval()
{
    auto b = engineFor(TRyTipoCobranca::cobDaycovalItau);
    b->Cedente().SetConta(QStringLiteral("12345"));
    b->Cedente().ContaDigito = QStringLiteral("6");
    b->Cedente().CodigoCedente = QStringLiteral("707123");
    return b;
}

TRyTitulo &titulo(TRyBoleto &b, const QString &carteira, const QString &nossoNumero)
{
    TRyTitulo &t = addTitle(b, nossoNumero, 150000);
    t.SetCarteira(carteira);
    t.SetNossoNumero(nossoNumero);
    return t;
}

struct Remessa : RemessaFixture {
    Remessa() : RemessaFixture(TRyTipoCobranca::cobDaycovalItau, TRyLayoutRemessa::Ryc400, QStringLiteral("daycoval.rem"))
    {
        b->Cedente().SetConta(QStringLiteral("12345"));
        b->Cedente().CodigoCedente = QStringLiteral("707123");
    }
};

} // namespace

TEST(DaycovalItau, ConstantsOfTheItauModel)
{
    auto b = daycoval();
    EXPECT_EQ(b->Banco().Numero(), 341);
    EXPECT_EQ(b->Banco().Digito(), 7);
    EXPECT_EQ(b->Banco().Nome(), QStringLiteral("Banco Itau"));
    EXPECT_EQ(b->Banco().TamanhoMaximoNossoNum(), 8);
    EXPECT_EQ(b->Banco().TamanhoCarteira(), 3);
    EXPECT_EQ(b->Cedente().Conta(), QStringLiteral("12345"));
    EXPECT_EQ(b->Banco().LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do Banco Itau"));
}

TEST(DaycovalItau, NossoNumeroCheckDigitByWallet)
{
    struct Caso {
        QString carteira, nossoNumero, digito, campo;
    };
    const Caso casos[] = {
        // 109 is not in the list: agency 1234 + account 12345 + wallet + number
        {QStringLiteral("109"), QStringLiteral("1234"), QStringLiteral("6"), QStringLiteral("109/00001234-6")},
        // 112 is: wallet + number only
        {QStringLiteral("112"), QStringLiteral("1234"), QStringLiteral("7"), QStringLiteral("112/00001234-7")},
        // a sum that is a multiple of 10 gives 0
        {QStringLiteral("112"), QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("112/00000006-0")},
    };
    for (const Caso &c : casos) {
        auto b = daycoval();
        TRyTitulo &t = titulo(*b, c.carteira, c.nossoNumero);
        EXPECT_EQ(b->Banco().BancoClass().DigitoNossoNumero(t), c.digito) << c.carteira.toStdString();
        EXPECT_EQ(b->Banco().CampoNossoNumero(t), c.campo);
    }
}

TEST(DaycovalItau, BarcodeHas44DigitsWithItsCheckDigitAtFive)
{
    auto b = daycoval();
    TRyTitulo &t = titulo(*b, QStringLiteral("109"), QStringLiteral("1234"));
    const QString codigo = b->Banco().CodigoBarras(t);
    EXPECT_EQ(codigo, QStringLiteral("34197974300001500001090000123461234123456000"));
    ASSERT_EQ(codigo.size(), 44);
    QString sem = codigo;
    sem.remove(4, 1);
    EXPECT_EQ(b->Banco().BancoClass().DigitoCodigoBarras(sem), codigo.mid(4, 1));
    EXPECT_EQ(b->Banco().CampoAgenciaCodigoCedente(t), QStringLiteral("1234-5/12345-6"));
    EXPECT_EQ(b->Banco().LinhaDigitavel(codigo), QStringLiteral("34191.09008 00123.461238 41234.560005 7 97430000150000"));
}

TEST(DaycovalItau, TwoTitlesMakeSixNumberedLinesEqualToTheExpectedFile)
{
    Remessa f;
    TRyTitulo &a = titulo(*f.b, QStringLiteral("109"), QStringLiteral("1234"));
    a.Sacado.NomeSacado = QStringLiteral("Padaria é boa ltda");
    a.Sacado.CEP = QStringLiteral("13010");
    a.DataDesconto = QDate(2024, 6, 5);
    a.ValorDesconto = Currency::fromCents(750);
    a.NumeroNF = QStringLiteral("4711");
    a.ValorNF = Currency::fromCents(150000);
    a.DataEmissaoNF = QDate(2024, 5, 9);
    a.ChaveAcessoNFe = QString(44, u'3');
    TRyTitulo &b2 = titulo(*f.b, QStringLiteral("112"), QStringLiteral("99"));
    b2.Ocorrencia.Tipo = oc::ocRemessaBaixar;
    b2.EspecieDoc = QStringLiteral("ds");
    b2.Sacado.Pessoa = TRyPessoa::RypFisica;
    b2.Sacado.CNPJCPF = QStringLiteral("111.444.777-35");
    b2.Sacado.SetNomeAvalista(QStringLiteral("Avalista da Silva"));
    const QByteArray bytes = fileBytes(f.b->GerarRemessa(1));
    tarvo::testing::expectBytesMatchGolden(bytes, QStringLiteral(TARVO_TEST_DATA "/daycoval_400.rem"));

    const QList<QByteArray> l = records::splitRecordLines(bytes);
    ASSERT_EQ(l.size(), 6);
    const char tipos[] = "014149";
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(l[i].size(), 400);
        EXPECT_EQ(l[i].at(0), tipos[i]);
        EXPECT_EQ(field(l[i], 395, 6), QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')));
    }
    EXPECT_TRUE(bytes.endsWith("000006\r\n"));
    EXPECT_EQ(field(l[0], 77, 18), QStringLiteral("707BANCO DAYCOVAL "));
    EXPECT_EQ(field(l[0], 95, 6), QStringLiteral("100524"));
    // the records writer's upper case: "é" goes as "É" (Windows-1252 0xC9), as on every layout
    EXPECT_EQ(l[1].mid(234, 18), QByteArray("PADARIA \xC9 BOA LTDA"));
    EXPECT_EQ(field(l[1], 327, 8), QStringLiteral("13010000"));
    EXPECT_EQ(field(l[1], 174, 6), QStringLiteral("050624"));
    EXPECT_EQ(field(l[1], 180, 13), QStringLiteral("0000000000750"));
    EXPECT_EQ(field(l[1], 109, 2), QStringLiteral("01"));
    EXPECT_EQ(field(l[1], 148, 2), QStringLiteral("01"));
    EXPECT_EQ(field(l[1], 111, 10), QStringLiteral("    SN1234"));
    EXPECT_EQ(field(l[2], 2, 36), QStringLiteral("4711           000000015000009052024"));
    // no discount date, no invoice: zeros and the empty date 30/12/1899
    EXPECT_EQ(field(l[3], 174, 6), QStringLiteral("000000"));
    EXPECT_EQ(field(l[3], 109, 2), QStringLiteral("02"));
    EXPECT_EQ(field(l[3], 148, 2), QStringLiteral("09"));
    EXPECT_EQ(field(l[3], 219, 16), QStringLiteral("0100011144477735"));
    EXPECT_EQ(field(l[3], 352, 30), QStringLiteral("AVALISTA DA SILVA").leftJustified(30));
    EXPECT_EQ(field(l[4], 30, 8), QStringLiteral("30121899"));
}

TEST(DaycovalItau, InstructionCodesOfTheRemittance)
{
    const std::pair<TRyTipoOcorrencia, const char *> casos[] = {
        {1, "02"}, {3, "04"}, {4, "05"}, {7, "06"}, {9, "09"}, {13, "11"},
        {18, "08"}, {25, "07"}, {26, "10"}, {0, "01"}, {5, "01"}, {99, "01"}};
    for (const auto &[tipo, codigo] : casos)
        EXPECT_EQ(CodigoInstrucaoDaycoval(tipo), QLatin1String(codigo)) << int(tipo);
}

namespace {

QByteArray cabecalho(const QByteArray &banco = "707")
{
    return LineBuilder(400).at(1, "02RETORNO01COBRANCA").at(27, "000000707123").at(47, "DISTRIBUIDORA EXEMPLO")
        .at(77, banco).at(80, "BANCO DAYCOVAL").at(95, "150524").at(109, "00042").line;
}

QByteArray detalhe(const QByteArray &ocorrencia, const QByteArray &motivo = "  ")
{
    return LineBuilder(400).at(1, "102").at(4, "11222333000181").at(38, "SN1234").at(95, "00001234")
        .at(108, "9").at(109, ocorrencia).at(111, "140524").at(117, "NF1234").at(147, "100624")
        .at(153, "0000000150000").at(176, "0000000000250").at(241, "0000000000100")
        .at(254, "0000000150200").at(267, "0000000000300").at(378, motivo).line;
}

QByteArray trailer() { return LineBuilder(400).at(1, "9").line; }

struct Retorno {
    std::unique_ptr<TRyBoleto> b = daycoval();
    QString erro;
    explicit Retorno(const QList<QByteArray> &linhas, bool leCedente = false,
                     const std::function<void(TRyBoleto &)> &antes = {})
    {
        if (antes)
            antes(*b);
        b->NomeArqRetorno = QStringLiteral("RET0515.RET");
        b->LeCedenteRetorno = leCedente;
        QByteArray bytes = joinReturn(linhas);
        QBuffer buf(&bytes);
        buf.open(QIODevice::ReadOnly);
        erro = errorOf([&] { b->LerRetorno(&buf); });
    }
    TRyTitulo &operator[](int i) const { return b->ListadeBoletos[i]; }
};

} // namespace

TEST(DaycovalItau, ReturnReadsTheDetailsBetweenHeaderAndTrailer)
{
    const Retorno r({cabecalho(), detalhe("06"), LineBuilder(400).at(1, "4").line, detalhe("03", "AE"), trailer()});
    ASSERT_EQ(r.erro, QString());
    ASSERT_EQ(r.b->ListadeBoletos.Count(), 2); // the type-4 line is skipped
    EXPECT_EQ(r.b->Banco().Numero(), 707);
    EXPECT_EQ(r.b->Banco().Nome(), QStringLiteral("Banco Daycoval"));
    EXPECT_EQ(r.b->NumeroArquivo, 42);
    EXPECT_EQ(r.b->DataArquivo, QDate(2024, 5, 15));
    const TRyTitulo &t = r[0];
    EXPECT_EQ(t.SeuNumero, QStringLiteral("SN1234").leftJustified(25));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00001234"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("009"));
    EXPECT_EQ(t.Ocorrencia.Tipo, oc::ocRetornoLiquidado);
    EXPECT_EQ(t.DataOcorrencia, QDate(2024, 5, 14));
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("NF1234    "));
    EXPECT_EQ(t.Vencimento, QDate(2024, 6, 10));
    EXPECT_EQ(t.ValorDocumento, Currency::fromCents(150000));
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromCents(250));
    EXPECT_EQ(t.ValorDesconto, Currency::fromCents(100));
    EXPECT_EQ(t.ValorRecebido, Currency::fromCents(150200));
    EXPECT_EQ(t.ValorMoraJuros, Currency::fromCents(300));
    EXPECT_TRUE(t.MotivosRejeicao.isEmpty()); // blanks at 378-379 add nothing
    EXPECT_EQ(r[1].MotivosRejeicao, QStringList{QStringLiteral("AE")});
    EXPECT_EQ(r[1].DescricoesMotivoRejeicao, QStringList{QStringLiteral("AE-Título não possui abatimento")});
}

TEST(DaycovalItau, ReturnRefusals)
{
    QByteArray curta = detalhe("06");
    curta.chop(1);
    QByteArray letra = detalhe("06");
    letra.replace(160, 1, "X");
    QByteArray data = detalhe("06");
    data.replace(110, 6, "320524");
    struct Caso {
        QList<QByteArray> linhas;
        QString erro;
    };
    const Caso casos[] = {
        {{cabecalho("341"), detalhe("06"), trailer()},
         QStringLiteral("RET0515.RET não é um arquivo de retorno do Banco Daycoval")},
        {{cabecalho().replace(26, 12, "000000999999"), detalhe("06"), trailer()},
         QStringLiteral("Código da Empresa do arquivo inválido.")},
        {{cabecalho(), detalhe("06"), curta, trailer()}, QStringLiteral("Linha 3")},
        {{cabecalho(), detalhe("06"), letra, trailer()}, QStringLiteral("linha 3")},
        {{cabecalho(), detalhe("06"), data, trailer()}, QStringLiteral("linha 3")},
    };
    for (const Caso &c : casos) {
        const Retorno r(c.linhas);
        EXPECT_TRUE(r.erro.contains(c.erro, Qt::CaseInsensitive)) << r.erro.toStdString();
        EXPECT_EQ(r.b->ListadeBoletos.Count(), 0) << c.erro.toStdString();
    }
}

TEST(DaycovalItau, HeaderAndTrailerOnlyGiveNoTitlesAndACompany)
{
    const Retorno r({cabecalho(), trailer()}, false,
                    [](TRyBoleto &b) { b.Cedente().TipoInscricao = TRyPessoa::RypFisica; });
    EXPECT_EQ(r.erro, QString());
    EXPECT_EQ(r.b->ListadeBoletos.Count(), 0);
    EXPECT_EQ(r.b->Cedente().TipoInscricao, TRyPessoa::RypJuridica);
}

TEST(DaycovalItau, ReturnTakesTheAssignorWhenAsked)
{
    const Retorno r({cabecalho().replace(26, 12, "000000555555"), detalhe("02"), trailer()}, true);
    ASSERT_EQ(r.erro, QString());
    EXPECT_EQ(r.b->Cedente().CodigoCedente, QStringLiteral("000000555555"));
    EXPECT_EQ(r.b->Cedente().Nome, QStringLiteral("DISTRIBUIDORA EXEMPLO"));
    EXPECT_EQ(SomenteDigitos(r.b->Cedente().CNPJCPF()), QStringLiteral("11222333000181"));
}

TEST(DaycovalItau, ZeroDueDateStaysNull)
{
    QByteArray semVencimento = detalhe("06");
    semVencimento.replace(146, 6, "000000");
    const Retorno r({cabecalho(), semVencimento, trailer()});
    ASSERT_EQ(r.erro, QString());
    EXPECT_FALSE(r[0].Vencimento.isValid());
}

TEST(DaycovalItau, OccurrenceTables)
{
    struct Caso {
        int codigo;
        TRyTipoOcorrencia tipo;
        const char *codigoDoTipo;
        QString descricao;
    };
    const Caso casos[] = {
        {2, 195, "02", QStringLiteral("02 Entrada Confirmada")},
        {5, 58, "05", QStringLiteral("05 Campo Livre Alterado")},
        {22, 58, "05", QStringLiteral("05 Campo Livre Alterado")},
        {6, 154, "06", QStringLiteral("06 Liquidação Normal")},
        {24, 189, "24", QStringLiteral("24 Confirma recebimento de ordem de não protestar")},
        {40, 122, "28", QStringLiteral("28 Débito de tarifas/custas – Correspondentes")},
        {96, 122, "28", QStringLiteral("28 Débito de tarifas/custas – Correspondentes")},
        {99, 122, "28", QStringLiteral("28 Débito de tarifas/custas – Correspondentes")},
        {43, 172, "43", QStringLiteral("43 Baixado por ter sido protestado")},
        {7, 167, "02", QStringLiteral("02 Entrada Confirmada")},
    };
    auto b = daycoval();
    TRyBancoClass &l = b->Banco().BancoClass();
    for (const Caso &c : casos) {
        EXPECT_EQ(l.CodigoParaOcorrencia(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(l.OcorrenciaParaCodigo(c.tipo), QLatin1String(c.codigoDoTipo)) << c.codigo;
        EXPECT_EQ(l.DescricaoOcorrencia(c.tipo), c.descricao) << c.codigo;
    }
    const std::pair<int, TRyTipoOcorrencia> remessa[] = {{2, 1}, {7, 25}, {11, 27}, {18, 11}, {47, 32}, {3, 0}, {1, 0}};
    for (const auto &[codigo, tipo] : remessa)
        EXPECT_EQ(l.CodigoParaOcorrenciaRemessa(codigo), tipo) << codigo;
}

TEST(DaycovalItau, RejectReasonsByType)
{
    struct Caso {
        TRyTipoOcorrencia tipo;
        QString motivo, texto;
    };
    const Caso casos[] = {
        {76, QStringLiteral("05"), QStringLiteral("05-Solicitação de baixa para título já baixado ou liquidado")},
        {151, QStringLiteral("49"), QStringLiteral("49-Título em cartório")},
        {196, QStringLiteral("03"), QStringLiteral("03-CEP inválido – Não temos cobrador – Cobrador não Localizado")},
        {196, QStringLiteral("EB"), QStringLiteral("EB-HSBC não aceita endereço de sacado com mais de 38 caracteres")},
        {196, QStringLiteral("ZZ"), QStringLiteral("ZZ-Motivo desconhecido")},
        {151, QStringLiteral("05"), QStringLiteral("05-Motivo desconhecido")},
        {195, QStringLiteral("03"), QString()},
    };
    auto b = daycoval();
    for (const Caso &c : casos)
        EXPECT_EQ(b->Banco().BancoClass().DescricaoRejeicaoTexto(c.tipo, c.motivo), c.texto) << c.motivo.toStdString();

    // a reason under type 195 still goes into the list, with an empty text
    const Retorno r({cabecalho(), detalhe("02", "03"), trailer()});
    ASSERT_EQ(r.erro, QString());
    EXPECT_EQ(r[0].MotivosRejeicao, QStringList{QStringLiteral("03")});
    EXPECT_EQ(r[0].DescricoesMotivoRejeicao, QStringList{QString()});
}

TEST(DaycovalItau, ReturnIsReadStrictly)
{
    StrictReturn c;
    c.engine = [] {
        auto b = daycoval();
        b->LeCedenteRetorno = true;
        return b;
    };
    c.lines = withTrailerCounts({cabecalho(), detalhe("06"), detalhe("02"), trailer()});
    c.detailLine = 2;
    c.nossoStart = 95;
    c.nossoWidth = 8;
    c.nameLine = 0;
    c.nameStart = 47;
    c.nameWidth = 30;
    c.name = [](TRyBoleto &b) { return b.Cedente().Nome; };
    expectStrictReturn(c);
}
