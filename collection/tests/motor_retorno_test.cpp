// Every engine reads a return file through the one interface and gives the titles its capture
// road settles; an engine whose component is missing refuses before the file is opened.

#include "collection/motor_boleto.h"

#include "collection/conta_cobrebem.h"
#include "collection/engine/ry_boleto.h"
#include "collection/motor_cobrebem.h"
#include "collection/motor_ry_boleto.h"
#include "collection/tests/retorno_santander_400.h"
#include "framework/core/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// The file's assignor and the engine's setup share this value, so they agree. It must stay above
// kCasos: that table calls retornoSantander() while the globals are being initialised, and globals
// of one source file are initialised in the order of their definition.
const collection::testing::CedenteRetornoSantander kCedente{u"DISTRIBUIDORA EXEMPLO LTDA"_s,
                                                u"11222333000181"_s, u"1234"_s,
                                                u"130012345"_s, u"6"_s};

// The own engine set up for the Santander 400 portfolio whose assignor the file names.
std::unique_ptr<MotorBoleto> motorRy(const QString &)
{
    auto m = std::make_unique<MotorRyBoleto>();
    engine::TRyBoleto &b = m->Motor();
    b.Banco().SetTipoCobranca(engine::TRyTipoCobranca::RycobSantander);
    engine::TRyCedente &c = b.Cedente();
    c.Nome = kCedente.nome;
    c.SetCNPJCPF(u"11.222.333/0001-81"_s);
    c.SetAgencia(kCedente.agencia);
    c.SetConta(kCedente.conta);
    c.ContaDigito = kCedente.contaDigito;
    return m;
}

// Builds a return with 8001 paid in full and 8002 without payment. The second starts as a copy of
// the first and keeps its due date, document value and occurrence date, so whatever must differ is
// overwritten.
QByteArray retornoSantander()
{
    collection::testing::TituloRetornoSantander pago;
    pago.seuNumero = u"8001"_s;
    pago.nossoNumero = u"00080017"_s;
    pago.vencimento = QDate(2027, 1, 10);
    pago.valorDocumento = 150.75;
    pago.valorRecebido = 150.75;
    pago.dataOcorrencia = QDate(2027, 1, 12);
    pago.dataCredito = QDate(2027, 1, 13);
    collection::testing::TituloRetornoSantander registrado = pago;
    registrado.seuNumero = u"8002"_s;
    registrado.nossoNumero = u"00080025"_s;
    registrado.ocorrencia = 2;
    registrado.valorRecebido = 0;
    registrado.dataCredito = QDate();
    return collection::testing::RetornoSantander400(kCedente, QDate(2027, 1, 12), {pago, registrado});
}

// The amount alone decides the kind of occurrence. 8001 with 150.75 gives code 06, NossoNumero
// 0008001, Pagamento true and a credit date of 13/01/2027; 8002 with 0 gives code 02, Pagamento
// false and 00/00/0000, which the engine must read as no date.
QVariantMap ocorrenciaCobreBem(const char *documento, double pago)
{
    const QString n = QString::fromLatin1(documento);
    return {{u"CodigoOcorrencia"_s, pago > 0 ? u"06"_s : u"02"_s},
            {u"NumeroDocumento"_s, n},
            {u"NossoNumero"_s, u"000"_s + n},
            {u"DataOcorrencia"_s, u"12/01/2027"_s},
            {u"DataCredito"_s, pago > 0 ? u"13/01/2027"_s : u"00/00/0000"_s},
            {u"Pagamento"_s, pago > 0},
            {u"ValorPago"_s, pago}};
}

// The recording account, kept by the case so that it can check what the engine asked of it.
ContaCobreBemGravador *gravador = nullptr;

std::unique_ptr<MotorBoleto> motorCobreBem(const QString &)
{
    auto conta = std::make_unique<ContaCobreBemGravador>();
    conta->retornoRoteirizado = {ocorrenciaCobreBem("8001", 150.75),
                                 ocorrenciaCobreBem("8002", 0)};
    // The raw pointer is taken before the account moves into the engine, which owns it from then
    // on; it is valid only while that engine lives.
    gravador = conta.get();
    return std::make_unique<MotorCobreBem>(std::move(conta));
}

struct Lido {
    QString seuNumero;
    double valorRecebido;
    QDate dataCredito;
};

struct Caso {
    const char *nome;
    std::function<std::unique_ptr<MotorBoleto>(const QString &)> motor;
    QByteArray arquivo; // empty: no file is written
    QList<Lido> titulos;
    QString recusa;     // the engine's refusal, when it refuses
};

// The two engines that can read must yield the same titles from different sources: Ry parses the
// bytes of the file, while CobreBem plays back its scripted occurrences. The other two expect only
// a refusal.
const Caso kCasos[] = {
    {"Ry", motorRy, retornoSantander(),
     {{u"8001"_s, 150.75, QDate(2027, 1, 13)}, {u"8002"_s, 0, QDate()}},
     {}},
    {"CobreBem", motorCobreBem, "retorno\r\n",
     {{u"8001"_s, 150.75, QDate(2027, 1, 13)}, {u"8002"_s, 0, QDate()}},
     {}},
    {"CobreBem sem componente", [](const QString &) { return std::make_unique<MotorCobreBem>(); },
     {}, {}, u"Componente de boleto CobreBem não está instalado nesta estação."_s},
    {"ACBr", [](const QString &) {
         return std::make_unique<MotorBoletoNaoInstalado>(TipoMotorBoleto::ACBr);
     },
     {}, {}, u"Componente de boleto ACBr não está instalado nesta estação."_s},
};

} // namespace

TEST(MotorRetorno, EachEngineReadsTheReturnThroughTheInterface)
{
    for (const Caso &c : kCasos) {
        SCOPED_TRACE(c.nome);
        // The previous case's engine is already destroyed together with any account it owned, so
        // the old pointer must not be left in place.
        gravador = nullptr;
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        const QString caminho = QDir(pasta.path()).filePath(u"CB1201.RET"_s);
        // The refusing engines get a path with no file behind it. One that tried to open it first
        // would fail with another text than the refusal compared below.
        if (!c.arquivo.isEmpty()) {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.arquivo);
        }
        std::unique_ptr<MotorBoleto> motor = c.motor(pasta.path());
        if (!c.recusa.isEmpty()) {
            try {
                motor->LerRetorno(caminho);
                ADD_FAILURE() << "no refusal";
            } catch (const Error &e) {
                EXPECT_EQ(e.message(), c.recusa);
            }
            continue;
        }
        const QList<TituloRetornoMotor> lidos = motor->LerRetorno(caminho);
        // A mismatch must stop the test here, because the loop indexes both lists with the same i.
        ASSERT_EQ(lidos.size(), c.titulos.size());
        for (qsizetype i = 0; i < lidos.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(lidos[i].seuNumero.trimmed(), c.titulos[i].seuNumero);
            EXPECT_DOUBLE_EQ(lidos[i].valorRecebido, c.titulos[i].valorRecebido);
            EXPECT_EQ(lidos[i].dataCredito, c.titulos[i].dataCredito);
        }
        // A second read gives the same titles: nothing of the first is kept.
        EXPECT_EQ(motor->LerRetorno(caminho).size(), c.titulos.size());
    }
}

// The CobreBem engine points its account at the file, lets the component read it and closes
// the connection afterwards, also when the component fails.
TEST(MotorRetorno, CobreBemPointsTheAccountAtTheFileAndDisconnects)
{
    QTemporaryDir pasta;
    std::unique_ptr<MotorBoleto> motor = motorCobreBem(pasta.path());
    ContaCobreBemGravador &conta = *gravador;
    const QString caminho = QDir(pasta.path()).filePath(u"CB1201.RET"_s);
    // No file is written at this path: the recording account notes what it is asked and answers
    // from its script.
    motor->LerRetorno(caminho);
    // The account takes folder and file name apart, so the engine has to split the path: the
    // folder without a closing separator, then CB1201.RET.
    EXPECT_TRUE(conta.registro.contains(u"ArquivoRetorno.Diretorio="_s + pasta.path()));
    EXPECT_TRUE(conta.registro.contains(u"ArquivoRetorno.Arquivo=CB1201.RET"_s));
    EXPECT_TRUE(conta.registro.contains(u"CarregaArquivosRetorno"_s));
    EXPECT_FALSE(conta.Conectado());

    // The failure is set on an engine that has already read once; it must reach the caller as an
    // Error and still leave the account disconnected.
    conta.falha = u"Arquivo de retorno inválido"_s;
    EXPECT_THROW(motor->LerRetorno(caminho), Error);
    EXPECT_FALSE(conta.Conectado());
}
