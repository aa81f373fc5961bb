#include "barcode/pesagem_etiqueta.h"

#include "framework/core/errors.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// A scale that answers one prepared reading.
class BalancaDeTeste : public ScaleDriver {
public:
    double digitos = 0;
    int estado = 0;
    bool pronta = true;
    int ConfiguraBalanca(int, int) override { return 1; }
    int InicializaLeitura(int) override { return pronta ? 1 : 0; }
    double ObtemInformacao(int, int) override { return digitos; }
    int ExibeMsgErro(int) override { return 0; }
    int FinalizaLeitura(int) override { return 1; }
    int EstadoUltimaLeitura() const override { return estado; }
};

} // namespace

TEST(PesagemEtiqueta, AReadingWaitsASecondAndTakesTheMultiplier)
{
    BalancaDeTeste b;
    b.digitos = 12345;
    int esperou = 0;
    const auto pausa = [&](int ms) { esperou += ms; };
    EXPECT_DOUBLE_EQ(LePesoEtiqueta(b, {}, pausa), 12.345);
    EXPECT_EQ(esperou, 1000);
    EXPECT_DOUBLE_EQ(LePesoEtiqueta(b, u"0,5"_s, pausa), 6.173);
    EXPECT_DOUBLE_EQ(LePesoEtiqueta(b, u"2"_s, pausa), 24.69);
}

TEST(PesagemEtiqueta, NoWeightTellsTheScalesState)
{
    BalancaDeTeste b;
    const struct {
        int estado;
        const char16_t *texto;
    } casos[] = {{0, u"TimeOut!"}, {-1, u"Peso instável!"}, {-2, u"Peso negativo!"}, {-10, u"Sobrepeso!"}};
    for (const auto &c : casos) {
        b.estado = c.estado;
        try {
            LePesoEtiqueta(b, {}, {});
            ADD_FAILURE() << "no weight read";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(u"Ocorreram erros na obtenção do peso balança. Msg Orig.: "_s));
            EXPECT_TRUE(e.message().contains(QString::fromUtf16(c.texto))) << e.message().toStdString();
        }
    }
}

TEST(PesagemEtiqueta, TheNetWeightMustStayAboveTheTares)
{
    const PesagemEtiqueta p = CalculaPesagemEtiqueta(20.5, 0.4, 0.1);
    EXPECT_DOUBLE_EQ(p.qtd, 20);
    EXPECT_TRUE(p.recusa.isEmpty());
    const PesagemEtiqueta negativa = CalculaPesagemEtiqueta(0.3, 0.4, -3);
    EXPECT_DOUBLE_EQ(negativa.taraEmbInt, 0);
    EXPECT_FALSE(negativa.recusa.isEmpty());
    EXPECT_EQ(CalculaPesagemEtiqueta(0.5, 0.5, 0).recusa,
              u"Peso Balança - Peso Tara menor que zero. Confira informações de tara e cadastro de peso da"
              " embalagem."_s);
}
