/*
 * Exercises the capture of a weight for a label and the net weight worked out from it. A simulated
 * scale, a temporary folder and a wait function go together into the capture, and the multiplier
 * arrives as text. Scripted messages stand in for the dialogs, so a case can check both the weight
 * returned and what the user was told.
 */
#include "barcode/pesagem_etiqueta.h"

#include "framework/core/errors.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/simulated_scale.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

TEST(PesagemEtiqueta, TheCaptureWaitsASecondAndTheRowsMultiplierScalesItsWeight)
{
    tarvo::testing::ScriptedMessages caixas;
    tarvo::testing::SimulatedScale b;
    b.peso = 12345;
    QTemporaryDir home;
    QList<int> esperas;
    const CapturaPeso captura{&b, home.path(), [&](int ms) { esperas << ms; }};
    // A reading of 12345 is 12.345. An empty multiplier leaves it as it is; 0,5 and 0.5 mean the
    // same, blanks around them are ignored, and 6.1725 comes back rounded to 6.173.
    const struct {
        QString multiplicador;
        double peso;
    } casos[] = {{QString(), 12.345}, {u" 0,5 "_s, 6.173}, {u"0.5"_s, 6.173}, {u"2"_s, 24.69}};
    for (const auto &c : casos)
        EXPECT_DOUBLE_EQ(LePesoEtiqueta(captura, c.multiplicador), c.peso) << c.multiplicador.toStdString();
    // One wait of 1000 ms for each of the four readings, recorded by the lambda instead of slept.
    // This is checked before the bad multiplier below runs another capture.
    EXPECT_EQ(esperas, QList<int>(4, 1000));
    EXPECT_TRUE(caixas.empty());

    try {
        LePesoEtiqueta(captura, u"dois"_s);
        ADD_FAILURE() << "a multiplier that is no number was taken";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Ocorreram erros na obtenção do peso balança. Msg Orig.: Multiplicador da"
                               " balança inválido: dois"_s);
    }
}

TEST(PesagemEtiqueta, NoWeightIsToldOnceByTheCaptureAndGivesZero)
{
    tarvo::testing::ScriptedMessages caixas;
    tarvo::testing::SimulatedScale b;
    b.estado = -10;
    // The message spells the reply out character by character, so the carriage return shows as
    // #13.
    b.resposta = "OL\r";
    QTemporaryDir home;
    EXPECT_EQ(LePesoEtiqueta({&b, home.path(), {}}, u"2"_s), 0);
    EXPECT_EQ(caixas.texts(), QStringList{u"O L #13 \nSobrepeso!"_s});
    caixas.clear();

    // No registered scale and no P05 library: the capture's message, and no multiplier asked.
    EXPECT_EQ(LePesoEtiqueta({nullptr, home.path(), {}}, u"dois"_s), 0);
    EXPECT_EQ(caixas.texts(), QStringList{u"Não será possível leitura de peso. Biblioteca P05.dll não"
                                          " encontrada no diretório da aplicação!"_s});
}

TEST(PesagemEtiqueta, TheNetWeightMustStayAboveTheTares)
{
    const PesagemEtiqueta p = CalculaPesagemEtiqueta(20.5, 0.4, 0.1);
    EXPECT_DOUBLE_EQ(p.qtd, 20);
    EXPECT_TRUE(p.recusa.isEmpty());
    // A negative inner tare counts as 0, which leaves 0.3 - 0.4, below zero and refused.
    const PesagemEtiqueta negativa = CalculaPesagemEtiqueta(0.3, 0.4, -3);
    EXPECT_DOUBLE_EQ(negativa.taraEmbInt, 0);
    EXPECT_FALSE(negativa.recusa.isEmpty());
    // A net weight of exactly zero is refused too.
    EXPECT_EQ(CalculaPesagemEtiqueta(0.5, 0.5, 0).recusa,
              u"Peso Balança - Peso Tara menor que zero. Confira informações de tara e cadastro de peso da"
              " embalagem."_s);
}
