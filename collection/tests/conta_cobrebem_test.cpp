#include "collection/conta_cobrebem.h"
#include "collection/motor_cobrebem.h"

#include "framework/core/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

QString erroDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

void umTitulo(MotorBoleto &m)
{
    BoletoLote &l = m.Lote();
    l.Cedente.Agencia = u"12345"_s;
    l.Cedente.Conta = u"0012345-6"_s;
    l.Cedente.CodigoCedente = u"998877"_s;
    BoletoTitulo &t = m.AdicionaTitulo();
    t.NossoNumero = u"41"_s;
    t.NumeroDocumento = u"1001-1"_s;
    t.Vencimento = QDate(2026, 3, 10);
    t.ValorDocumento = 150.75;
    t.Sacado.NomeSacado = u"A<b>"_s;
    t.Mensagem = {u"Não receber após 30 dias"_s, u"Juros <1%>"_s};
    t.MeusDados = {{u"Geracao.Aceite"_s, u"N"_s}};
}

TEST(ContaCobreBem, TheStandInRefusesEveryOutputAndWritesNothing)
{
    QTemporaryDir pasta;
    ContaCobreBemNaoInstalada conta;
    EXPECT_FALSE(conta.Instalado());
    conta.Conecta();
    conta.Define(u"ArquivoRemessa.Diretorio"_s, pasta.path());
    conta.AdicionaDocumento().Define(u"NossoNumero"_s, u"41"_s);
    const QString msg = u"Componente de boleto CobreBem não está instalado nesta estação."_s;
    EXPECT_EQ(erroDe([&] { conta.GravaArquivoRemessa(); }), msg);
    EXPECT_EQ(erroDe([&] { conta.CarregaArquivosRetorno(); }), msg);
    EXPECT_EQ(erroDe([&] { conta.ImprimeBoletos(); }), msg);
    EXPECT_EQ(erroDe([&] { conta.ImprimeBoletosSemPreview(); }), msg);
    EXPECT_EQ(erroDe([&] { conta.GeraHTMLBoleto(0); }), msg);
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());

    // the engine asks before it fills the account
    auto gravador = std::make_unique<ContaCobreBemNaoInstalada>();
    ContaCobreBemNaoInstalada &nada = *gravador;
    MotorCobreBem motor(std::move(gravador));
    umTitulo(motor);
    EXPECT_EQ(erroDe([&] { motor.Imprimir(); }), msg);
    EXPECT_EQ(nada.QuantidadeDocumentos(), 0);
    EXPECT_FALSE(nada.Conectado());
}

TEST(ContaCobreBem, TheRecordingAccountLogsEveryPropertyAndCallInOrder)
{
    auto nova = std::make_unique<ContaCobreBemGravador>();
    ContaCobreBemGravador &conta = *nova;
    MotorCobreBem motor(std::move(nova));
    umTitulo(motor);
    motor.Imprimir();
    motor.Conta().Desconecta();
    const QStringList &r = conta.registro;
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.first(), u"Conecta"_s);
    EXPECT_EQ(r.last(), u"Desconecta"_s);
    EXPECT_EQ(r.at(r.size() - 2), u"ImprimeBoletos"_s);
    const auto posicao = [&r](const QString &linha) { return r.indexOf(linha); };
    EXPECT_LT(posicao(u"CodigoAgencia=12345"_s), posicao(u"DocumentosCobranca.Clear"_s));
    EXPECT_LT(posicao(u"DocumentosCobranca.Clear"_s), posicao(u"DocumentosCobranca.Add"_s));
    EXPECT_LT(posicao(u"DocumentosCobranca.Add"_s), posicao(u"Documento[0].NossoNumero=41"_s));
    EXPECT_GE(posicao(u"Documento[0].DataVencimento=10/03/2026"_s), 0);
    EXPECT_GE(posicao(u"Documento[0].PadroesBoleto.NaoGerarMensagemProtesto=false"_s), 0);
    EXPECT_GE(posicao(u"Documento[0].MeusDados.Geracao.Aceite=N"_s), 0);
    // instruction lines are text in the component's HTML
    EXPECT_EQ(conta.Documento(0).Valor(u"PadroesBoleto.InstrucoesCaixa"_s).toString(),
              u"Não receber após 30 dias<br>Juros &lt;1%&gt;"_s);
    EXPECT_TRUE(conta.GeraHTMLBoleto(0).contains(u"A&lt;b&gt;"_s));

    // a named printer prints without preview
    conta.Define(u"PadroesBoleto.PadroesBoletoImpresso.NomeImpressora"_s, u"Caixa"_s);
    motor.Imprimir();
    EXPECT_EQ(conta.registro.last(), u"ImprimeBoletosSemPreview"_s);
}

TEST(ContaCobreBem, RemittanceOfItsDocumentsAndScriptedReturn)
{
    QTemporaryDir pasta;
    ContaCobreBemGravador conta;
    conta.Define(u"ArquivoRemessa.Diretorio"_s, pasta.path());
    conta.Define(u"ArquivoRemessa.Sequencia"_s, 7);
    for (const char16_t *n : {u"41", u"42"}) {
        DocumentoCobreBem &d = conta.AdicionaDocumento();
        d.Define(u"NossoNumero"_s, QString::fromUtf16(n));
        d.Define(u"NumeroDocumento"_s, u"D"_s + QString::fromUtf16(n));
        d.Define(u"ValorDocumento"_s, 10.5);
    }
    conta.GravaArquivoRemessa();
    QFile f(QDir(pasta.path()).filePath(u"CB7.REM"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("41;D41;10.5\r\n42;D42;10.5\r\n"));

    conta.retornoRoteirizado = {{{u"NossoNumero"_s, u"41"_s}, {u"ValorPago"_s, 10.5}}};
    conta.CarregaArquivosRetorno();
    ASSERT_EQ(conta.OcorrenciasCobranca.size(), 1u);
    EXPECT_EQ(conta.OcorrenciasCobranca[0].value(u"NossoNumero"_s).toString(), u"41"_s);

    conta.falha = u"Layout CNAB400 não suportado para o banco 999"_s;
    EXPECT_EQ(erroDe([&] { conta.GravaArquivoRemessa(); }),
              u"Layout CNAB400 não suportado para o banco 999"_s);
}

} // namespace

// The component's occurrences as the engines' titles: the credit date also as it was written
// (bank 237's "00/…" is no date), the fine apart and the reason the last of the reasons.
TEST(ContaCobreBem, TheReturnsOccurrencesAreTheEnginesTitles)
{
    ContaCobreBemGravador conta;
    conta.OcorrenciasCobranca = {
        {{u"CodigoOcorrencia"_s, u" 06 "_s},
         {u"NumeroDocumento"_s, u" 8001 "_s},
         {u"NossoNumero"_s, u"0008001"_s},
         {u"DataCredito"_s, u"03/12/2026"_s},
         {u"DataOcorrencia"_s, u"02/12/2026"_s},
         {u"Pagamento"_s, true},
         {u"ValorJurosPago"_s, 1.5},
         {u"ValorMultaPaga"_s, 2.0},
         {u"ValorPago"_s, 103.5},
         {u"ValorDesconto"_s, 0.5},
         {u"ValorAbatimento"_s, 0.25},
         {u"MotivosOcorrencia"_s, QVariantList{QVariantMap{{u"Descricao"_s, u"PRIMEIRO"_s}},
                                               QVariantMap{{u"Descricao"_s, u"ULTIMO"_s}}}}},
        {{u"CodigoOcorrencia"_s, u"02"_s},
         {u"DataCredito"_s, u"00/00/0000"_s},
         {u"MotivosOcorrencia"_s, QVariantList{u"SO O TEXTO"_s}}},
    };
    const QList<TituloRetornoMotor> t = TitulosRetornoCobreBem(conta);
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].codigoOcorrencia, u"06"_s);
    EXPECT_EQ(t[0].seuNumero, u"8001"_s);
    EXPECT_EQ(t[0].nossoNumero, u"0008001"_s);
    EXPECT_EQ(t[0].dataCreditoTexto, u"03/12/2026"_s);
    EXPECT_EQ(t[0].dataCredito, QDate(2026, 12, 3));
    EXPECT_EQ(t[0].dataOcorrencia, QDate(2026, 12, 2));
    EXPECT_TRUE(t[0].pagamento);
    EXPECT_DOUBLE_EQ(t[0].valorMoraJuros, 1.5);
    EXPECT_DOUBLE_EQ(t[0].valorMulta, 2.0);
    EXPECT_DOUBLE_EQ(t[0].valorRecebido, 103.5);
    EXPECT_DOUBLE_EQ(t[0].valorDesconto, 0.5);
    EXPECT_DOUBLE_EQ(t[0].valorAbatimento, 0.25);
    EXPECT_EQ(t[0].descricaoOcorrencia, u"ULTIMO"_s);
    EXPECT_EQ(t[1].dataCreditoTexto, u"00/00/0000"_s);
    EXPECT_FALSE(t[1].dataCredito.isValid());
    EXPECT_FALSE(t[1].dataOcorrencia.isValid());
    EXPECT_FALSE(t[1].pagamento);
    EXPECT_EQ(t[1].descricaoOcorrencia, u"SO O TEXTO"_s);
}
