#include "collection/motor_ry_boleto.h"

#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_boleto_fc_class.h"
#include "collection/engine/ry_titulo.h"
#include "framework/core/errors.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// A FIDC-on-Bradesco batch as the receivables filling leaves it.
void lote(MotorBoleto &m)
{
    BoletoLote &l = m.Lote();
    l.Banco.TipoCobranca = 23;
    l.Banco.Numero = 237;
    l.Banco.Digito = 2;
    BoletoCedente &c = l.Cedente;
    c.Nome = u"Fundo de Recebíveis Exemplo"_s;
    c.CNPJCPF = u"11.222.333/0001-81"_s;
    c.Agencia = u"1234"_s;
    c.AgenciaDigito = u"5"_s;
    c.Conta = u"1234567"_s;
    c.ContaDigito = u"8"_s;
    c.CodigoCedente = u"4567890"_s;
    BoletoTitulo &t = m.AdicionaTitulo();
    t.Carteira = u"09"_s;
    t.NossoNumero = u"2"_s;
    t.Vencimento = QDate(2026, 3, 10);
    t.ValorDocumento = 150.75;
    t.Sacado.NomeSacado = u"Mercado Bom Preço Ltda"_s;
    t.Sacado.CNPJCPF = u"98765432000110"_s;
}

struct Impressora : engine::TRyBoletoFCClass {
    int vezes = 0;
    void Imprimir() override { ++vezes; }
};

} // namespace

TEST(MotorRyBoleto, TheBanksRulesComposeTheNossoNumeroField)
{
    MotorRyBoleto m;
    lote(m);
    EXPECT_EQ(m.MontarCampoNossoNumero(m.Lote().ListadeBoletos[0]), u"09/00000000002-P"_s);
    // Composing it keeps no title in the engine's batch.
    EXPECT_EQ(m.Motor().ListadeBoletos.Count(), 0);
}

TEST(MotorRyBoleto, PrintingCarriesTheBatchIntoTheEngineAndNeedsItsPrinter)
{
    MotorRyBoleto m;
    lote(m);
    try {
        m.Imprimir();
        ADD_FAILURE() << "printed without a printer";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Componente de boleto Ry não está instalado nesta estação."_s);
    }
    ASSERT_EQ(m.Motor().ListadeBoletos.Count(), 1);
    const engine::TRyTitulo &t = m.Motor().ListadeBoletos[0];
    EXPECT_EQ(t.NossoNumero(), u"00000000002"_s);
    EXPECT_EQ(t.Carteira(), u"09"_s);
    EXPECT_EQ(t.ValorDocumento, engine::Currency::fromCents(15075));
    EXPECT_EQ(t.Sacado.NomeSacado, u"Mercado Bom Preço Ltda"_s);
    EXPECT_EQ(m.Motor().Cedente().CNPJCPF(), u"11.222.333/0001-81"_s);
    EXPECT_EQ(m.Motor().Banco().Numero(), 237);

    Impressora impressora;
    m.DefineImpressora(&impressora);
    m.Imprimir();
    EXPECT_EQ(impressora.vezes, 1);
    EXPECT_EQ(m.Motor().ListadeBoletos.Count(), 1) << "the batch is carried over again, not added";
    m.DefineImpressora(nullptr);
}

TEST(MotorRyBoleto, TheEnginesRefusalsReachTheCaller)
{
    MotorRyBoleto m;
    lote(m);
    m.Lote().ListadeBoletos[0].NossoNumero = u"123456789012"_s; // over the bank's 11 digits
    EXPECT_THROW(m.Imprimir(), Error);
    MotorRyBoleto semCedente;
    lote(semCedente);
    semCedente.Lote().Cedente.Nome.clear();
    Impressora impressora;
    semCedente.DefineImpressora(&impressora);
    EXPECT_THROW(semCedente.Imprimir(), Error);
    EXPECT_EQ(impressora.vezes, 0);
    semCedente.DefineImpressora(nullptr);
    m.Lote().Banco.TipoCobranca = 99;
    EXPECT_THROW(m.MontarCampoNossoNumero(m.Lote().ListadeBoletos[0]), Error);
}
