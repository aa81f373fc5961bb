/*
 * Follows a scale's registration from its defaults to its deletion: the checks of the scale and of
 * its routine rows, the multiplier and weight text, the test reading, the connection by model and
 * port, and the saving. The checks return an error text, empty when the data is good, while a save
 * or a test reading that fails throws Error. The readings and connections run on a simulated
 * scale, so no serial port is needed; only the save test opens a database.
 */
#include "barcode/cadastro_balancas.h"

#include "barcode/barcode_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/simulated_scale.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// A scale that passes the save checks with the default model 2; each test then spoils or changes
// just the field it is about. It leaves COD_BALANCA alone, as the number is given by the save.
BalancaEdicao balanca(const QString &modelo = u"2"_s)
{
    BalancaEdicao b;
    b.COD_EMP = 1;
    b.DESCRICAO = u"BALANÇA EXPEDIÇÃO"_s;
    b.MODELO = modelo;
    return b;
}

struct Balancas {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerBarcodeSchema}};
    db::Database &db = t.db();
};

} // namespace

TEST(CadastroBalancas, ANewScaleHasTheRegisterDefaults)
{
    const BalancaEdicao b;
    // The default model 0 is one that SaveChecks refuses, so a new scale can't be saved until a
    // model is chosen.
    EXPECT_EQ(std::tuple(b.PORTA, b.BAUD_RATE, b.DATA_BITS, b.PARIDADE, b.STOP_BITS, b.HANDSHAKE,
                         b.TIME_OUT, b.ATIVO, b.MULTIPLICADOR, b.MODELO),
              std::tuple(u"COM1"_s, 9600, 8, u"N"_s, 1, u"N"_s, 5000, u"S"_s, u"1"_s, u"0"_s));
    EXPECT_EQ(ModelosBalanca().size(), 28);
    EXPECT_EQ(ModelosBalanca().at(16), u"balGenerica"_s);
}

TEST(CadastroBalancas, SaveChecks)
{
    // An empty `erro` means the scale may be saved. The multiplier is text with a decimal comma:
    // 0,000 is refused as zero, but an empty one passes, because it leaves the weight as read. A
    // description of blanks counts as missing.
    const struct {
        QString descricao, modelo, multiplicador, erro;
    } casos[] = {
        {u"B"_s, u"2"_s, u"0,000"_s, u"Multiplicador não pode ser igual a zero!"_s},
        {u"B"_s, u"2"_s, QString(), QString()},
        {u"B"_s, u"2"_s, u"0,1"_s, QString()},
        {u" "_s, u"2"_s, u"1"_s, u"Informe uma descrição para a balança!"_s},
        {u"B"_s, u"0"_s, u"1"_s, u"Defina um modelo para a balança!"_s},
    };
    for (const auto &c : casos) {
        BalancaEdicao b = balanca(c.modelo);
        b.DESCRICAO = c.descricao;
        b.MULTIPLICADOR = c.multiplicador;
        EXPECT_EQ(ValidaBalanca(b), c.erro) << c.multiplicador.toStdString();
    }
}

TEST(CadastroBalancas, MultiplierAndWeightText)
{
    // 1234 x 0,1 gives 123,400; without a multiplier 1234 stays as it is and shows the thousands
    // point, 1.234,000; 2.5 x 2 gives 5,000. The text has three decimals in each case.
    const struct {
        double peso;
        QString multiplicador, texto;
    } casos[] = {{1234, u"0,1"_s, u"123,400"_s},
                 {1234, QString(), u"1.234,000"_s},
                 {2.5, u"2"_s, u"5,000"_s}};
    for (const auto &c : casos)
        EXPECT_EQ(TextoPesoBalanca(PesoMultiplicado(c.peso, c.multiplicador)), c.texto);
}

TEST(CadastroBalancas, TestReadingMultipliesAndLogs)
{
    tarvo::testing::SimulatedScale escala;
    escala.peso = 1234000; // 1234 kg, three implied decimals
    BalancaEdicao b = balanca();
    b.MULTIPLICADOR = u"0,1"_s;
    const LeituraTesteBalanca l = CapturaPesoTeste(escala, b);
    EXPECT_EQ(l.pesoTexto, u"123,400"_s);
    EXPECT_EQ(l.log, u"Leitura OK! Peso lido: 123,400"_s);

    // A reading without weight doesn't throw: the log takes the state's message. It starts with a
    // line break because the scale's raw answer, which would come before it, is empty.
    escala.peso = 0;
    escala.estado = -1;
    EXPECT_EQ(CapturaPesoTeste(escala, b).log, u"\nPeso instável!\nTente nova leitura"_s);

    escala.abre = false;
    escala.erro = u"porta fechada"_s;
    // A scale that doesn't open does throw, with the driver's own error kept after
    // "Msg.Original:". FAIL() covers the case where the call returns normally.
    try {
        CapturaPesoTeste(escala, b);
        FAIL() << "read a closed scale";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  u"ERRO ao efetuar a leitura do peso da balança!\nMsg.Original: porta fechada"_s);
    }
}

TEST(CadastroBalancas, ConnectThroughTheDriverOfTheModel)
{
    tarvo::testing::ScriptedMessages boxes;
    // -1 can't be a time-out passed on by the call, so the 2000 expected below proves that the
    // factory ran.
    int tempo = -1;
    QString porta;
    const FabricaBalancaSerial fabrica = [&](const QString &p, const SerialScaleDriver::Line &,
                                             int timeoutMs) -> std::unique_ptr<ScaleDriver> {
        tempo = timeoutMs;
        porta = p;
        return std::make_unique<tarvo::testing::SimulatedScale>();
    };
    BalancaEdicao b = balanca(u"16"_s);
    // A time-out of 0 is replaced by 2000 ms before the factory is called.
    b.TIME_OUT = 0;
    b.PORTA = u"COM3"_s;
    EXPECT_NE(ConfiguraBalanca(BalancaDoCadastro(b), fabrica), nullptr);
    EXPECT_EQ(tempo, 2000);
    // The factory gets the device the port name maps to, not the text COM3 itself.
    EXPECT_EQ(porta, DispositivoPortaBalanca(u"COM3"_s));
    EXPECT_TRUE(boxes.empty());

    // Model 5 can be registered but has no driver, so the same factory yields nothing and the user
    // is told.
    EXPECT_EQ(ConfiguraBalanca(BalancaDoCadastro(balanca(u"5"_s)), fabrica), nullptr);
    EXPECT_EQ(boxes.texts(), QStringList{u"Modelo de balança não suportado"_s});
}

TEST(CadastroBalancas, PortNamesMapToDevices)
{
    // `modelo` here is the device path pattern, not the scale's model. COM numbers start at 1 and
    // devices at 0, so com20 becomes /dev/ttyUSB19, in any letter case. COM21 is beyond the mapped
    // range and comes back unchanged, as does a device path, trimmed.
    const struct {
        QString porta, modelo, dispositivo;
    } casos[] = {{u"COM1"_s, u"/dev/ttyS%1"_s, u"/dev/ttyS0"_s},
                 {u"com20"_s, u"/dev/ttyUSB%1"_s, u"/dev/ttyUSB19"_s},
                 {u"COM21"_s, u"/dev/ttyUSB%1"_s, u"COM21"_s},
                 {u" /dev/ttyACM0 "_s, u"/dev/ttyUSB%1"_s, u"/dev/ttyACM0"_s}};
    for (const auto &c : casos)
        EXPECT_EQ(DispositivoPortaBalanca(c.porta, c.modelo), c.dispositivo);
}

TEST(CadastroBalancas, RoutineRowChecks)
{
    const QList<RotinaBalanca> rotinas{{.ROTINA = u"UF_frmSepPedAut"_s, .ESTACAO = u"CAIXA-01"_s}};
    const struct {
        RotinaBalanca rotina;
        // Index in `rotinas` of the row being edited, or -1 for a new one. The edited row is left
        // out of the duplicate check; otherwise saving row 0 unchanged would clash with itself.
        int editada;
        QString erro;
    } casos[] = {
        {{.ROTINA = u"UF_frmSepPedAut"_s, .ESTACAO = u"caixa-01"_s}, -1,
         u"Já existe registro para esta rotina e estação!"_s},
        {{.ROTINA = u"UF_frmSepPedAut"_s, .ESTACAO = u"CAIXA-01"_s}, 0, QString()},
        {{.ROTINA = u"UF_frmCodeBarEtiqueta"_s, .ESTACAO = u"CAIXA-01"_s}, -1, QString()},
        {{.ROTINA = u"UF_frmSepPedAut"_s, .ESTACAO = u" "_s}, -1, u"Informe a estação!"_s},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValidaRotinaBalanca(rotinas, c.rotina, c.editada), c.erro);
}

TEST(CadastroBalancas, SaveNumbersPerCompanyInOneTransaction)
{
    Balancas f;
    // Code 40 of company 2 must not affect the numbering: company 1's first scale gets 1, not 41.
    f.db.exec(u"INSERT INTO TBALANCAS (COD_EMP, COD_BALANCA, DESCRICAO, ATIVO) VALUES"
              " (2, 40, 'OUTRA EMPRESA', 'S')"_s);
    BalancaEdicao b = balanca();
    b.rotinas = {{.ROTINA = u"UF_frmSepPedAut"_s, .ESTACAO = u"CAIXA-01"_s}};
    {
        // Makes the write of the routine rows fail, to show that the scale's row doesn't stay
        // without them. The block ends the failure before the good save, which writes to the same
        // table.
        tarvo::testing::FalhaAoGravar falha(f.db, u"TBALANCAS_ROTINAS"_s, u"disco cheio"_s);
        BalancaEdicao falhada = b;
        EXPECT_THROW(SalvaBalanca(f.db, falhada, u"ANA"_s), Error);
    }
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TBALANCAS WHERE COD_EMP = 1"_s).toInt(), 0);

    EXPECT_EQ(SalvaBalanca(f.db, b, u"ANA"_s), 1);
    const BalancaEdicao lida = CarregaBalanca(f.db, 1, 1);
    EXPECT_EQ(lida.DESCRICAO, u"BALANÇA EXPEDIÇÃO"_s);
    EXPECT_EQ(lida.USUARIO_CAD, u"ANA"_s);
    ASSERT_EQ(lida.rotinas.size(), 1);
    EXPECT_EQ(lida.rotinas.first().USUARIO_CAD, u"ANA"_s);

    BalancaEdicao zero = balanca();
    zero.MULTIPLICADOR = u"0,000"_s;
    // The save runs the checks itself, so a zero multiplier can't get in by skipping
    // ValidaBalanca; the list below still has one scale.
    EXPECT_THROW(SalvaBalanca(f.db, zero, u"ANA"_s), Error);

    const db::RowSet lista = PesquisaBalancas(f.db, 1, true, QString(), false, true);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.rows.first().value(0).toInt(), 1);

    ExcluiBalanca(f.db, 1, 1);
    // Deleting the scale takes its routine rows along, and the one scale left is company 2's.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TBALANCAS_ROTINAS"_s).toInt(), 0);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TBALANCAS"_s).toInt(), 1);
}
