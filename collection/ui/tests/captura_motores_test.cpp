#include "collection/captura_escritural.h"

#include "collection/conta_cobrebem.h"
#include "collection/motor_cobrebem.h"
#include "collection/motor_ry_boleto.h"
#include "collection/ui/tests/captura_escritural_fixture.h"
#include "collection/captura_liquidacao.h"
#include "receivables/receivables_menu.h"
#include "receivables/tests/retorno_cnab400.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace tarvo::receivables::testing;
using namespace Qt::StringLiterals;

namespace {

using Fixture = CapturaEscrituralFixture;

QString memo(const ResultadoCapturaEscritural &r)
{
    return r.captura.linhas.join(u'\n');
}

collection::TituloRetornoMotor pagoPeloPacote(const char *seuNumero)
{
    collection::TituloRetornoMotor t;
    t.seuNumero = QString::fromLatin1(seuNumero);
    t.tipoOcorrencia = 51;
    t.codigoOcorrencia = u"06"_s;
    t.descricaoOcorrencia = u"06-Liquidação"_s;
    t.dataOcorrencia = QDate(2026, 12, 2);
    t.dataCredito = QDate(2026, 12, 3);
    t.valorDocumento = 100;
    t.valorRecebido = 100;
    return t;
}

// A CobreBem occurrence of the component: boleto `documento` paid in full.
QVariantMap pagoNoCobreBem(const char *documento)
{
    const QString n = QString::fromLatin1(documento);
    return {{u"CodigoOcorrencia"_s, u"06"_s},
            {u"NumeroDocumento"_s, n},
            {u"NossoNumero"_s, u"000"_s + n},
            {u"DataCredito"_s, u"03/12/2026"_s},
            {u"DataOcorrencia"_s, u"02/12/2026"_s},
            {u"Pagamento"_s, true},
            {u"ValorPago"_s, 100.0}};
}

// A detail of the own CNAB 400 road's bank 353 (the Santander account of the portfolio).
QByteArray detalhe353(int boleto)
{
    return LineBuilder(400)
        .at(1, "1")
        .at(22, "13001234")
        .at(109, "06")
        .at(111, "021226")
        .at(127, QByteArray::number(boleto).rightJustified(7, '0'))
        .at(153, Fixture::centavos(10000))
        .at(241, Fixture::centavos(0))
        .at(254, Fixture::centavos(10000))
        .at(267, Fixture::centavos(0))
        .at(296, "031226")
        .line;
}

// What a capture settled and said, whatever its road.
struct Capturado {
    int liquidados = 0;
    QStringList linhas;
};

// Each road captures one file of boletos 8001 and 8002 through its call.
struct Estrada {
    const char *nome;
    std::function<void(Fixture &)> prepara;
    std::function<Capturado(Fixture &)> captura;
    // The second capture's line of each boleto; none: the road's settlement failure.
    const char16_t *jaLiquidado;
};

const Estrada kEstradas[] = {
    {"Ry", [](Fixture &f) { f.db.exec(u"UPDATE CB_CARCOB SET TIPO_IMPRESSAO = 'Ry'"_s); },
     [](Fixture &f) {
         collection::MotorRyBoleto ry;
         collection::MotorBoletoGravador acbr(collection::TipoMotorBoleto::ACBr);
         f.pedido.confirmaRecaptura = [] { return true; };
         f.grava(Fixture::retorno({{"06", 8001}, {"06", 8002}}));
         const ResultadoCapturaEscritural r = CapturaRetornoEscritural(f.db, ry, acbr, f.pedido);
         EXPECT_TRUE(acbr.retornosLidos.isEmpty());
         return Capturado{r.captura.totais.liquidados, r.captura.linhas};
     },
     nullptr},
    {"ACBR", [](Fixture &f) { f.db.exec(u"UPDATE CB_CARCOB SET TIPO_IMPRESSAO = 'ACBR'"_s); },
     [](Fixture &f) {
         collection::MotorRyBoleto ry;
         collection::MotorBoletoGravador acbr(collection::TipoMotorBoleto::ACBr);
         acbr.retorno = {pagoPeloPacote("8001"), pagoPeloPacote("8002")};
         f.pedido.confirmaRecaptura = [] { return true; };
         f.grava(Fixture::retorno({{"06", 8001}, {"06", 8002}}));
         const ResultadoCapturaEscritural r = CapturaRetornoEscritural(f.db, ry, acbr, f.pedido);
         EXPECT_EQ(acbr.retornosLidos.size(), 1);
         return Capturado{r.captura.totais.liquidados, r.captura.linhas};
     },
     nullptr},
    {"COBREBEM",
     [](Fixture &f) {
         f.db.exec(u"UPDATE CB_CARCOB SET TIPO_IMPRESSAO = 'COBREBEM', DIRRETORNO = ?"_s,
                   {f.pasta});
         f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                   " INCLUIR) VALUES (1, 1, 'Contas a Receber', ?, ?, 'S')"_s,
                   {kMenuCobrancaEscritural, kItemCapturaLiquidacoes});
     },
     [](Fixture &f) {
         collection::ContaCobreBemGravador conta;
         conta.retornoRoteirizado = {pagoNoCobreBem("8001"), pagoNoCobreBem("8002")};
         f.grava("retorno\r\n");
         PedidoCaptura p;
         p.usuario = f.usuario;
         p.codUsuario = 1;
         p.banco = u"033"_s;
         p.carteira = u"101-SIMPLES"_s;
         p.arquivo = u"CB0212.RET"_s;
         p.formaPagto = f.pedido.formaPagto;
         collection::MotorCobreBem motor(conta);
         const ResultadoCaptura r = CapturaRetorno(f.db, motor, p);
         return Capturado{r.totais.liquidados, r.linhas};
     },
     nullptr},
    {"CNAB400",
     [](Fixture &f) {
         f.db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO,"
                   " TIPO_IMPRESSAO, CONTACORRENTE, DIRRETORNO, EXTREMESSA, EXTREMESSAPOSCAP)"
                   " VALUES (1, '353', '09', 'SEM REGISTRO', 'ACBR', '13001234', ?, '.RET',"
                   " '.OK')"_s,
                   {f.pasta});
         f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                   " INCLUIR) VALUES (1, 1, 'Contas a Receber', ?, ?, 'S')"_s,
                   {kMenuCobrancaSemRegistro, kItemCapturaSemRegistro});
         // boletos issued without registration: not settled yet, of the file's value
         f.db.exec(u"UPDATE CB_BOLETOCOBRANCA SET FLAG = '0', VLR_BOLETO = 100"_s);
     },
     [](Fixture &f) {
         f.grava(bytesRetorno(registrosRetorno400("353", {detalhe353(8001), detalhe353(8002)})));
         PedidoCapturaLiquidacao p;
         p.usuario = f.usuario;
         p.codUsuario = 1;
         p.banco = u"353"_s;
         p.carteira = u"09 -SEM REGISTRO"_s;
         p.arquivo = u"CB0212.RET"_s;
         p.formaPagto = f.pedido.formaPagto;
         const ResultadoCapturaLiquidacao r = CapturaLiquidacoes(f.db, p);
         return Capturado{r.boletos, r.linhas};
     },
     u"ERRO : Boleto já liquidado. Baixa não será efetuada para este boleto(%1), captura"
     " continua."},
};

} // namespace

// Each engine's road reads its file and settles through the one capture; the same file
// captured again settles nothing and writes nothing more.
TEST(CapturaPeloMotor, EachEngineRoadSettlesOnceAndASecondCaptureSettlesNothing)
{
    for (const Estrada &e : kEstradas) {
        SCOPED_TRACE(e.nome);
        Fixture f;
        e.prepara(f);
        Capturado r = e.captura(f);
        EXPECT_EQ(r.liquidados, 2) << r.linhas.join(u'\n').toStdString();
        EXPECT_EQ(f.pagas(), 2);
        EXPECT_EQ(f.arquivos(), QStringList{u"CB0212.OK"_s});
        const auto escritas = [&f] {
            return std::vector<int>{
                f.pagas(), f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s),
                f.count(u"SELECT COUNT(*) FROM CR_PARCELAS"_s),
                f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE VR_PAGO = 100"_s)};
        };
        const std::vector<int> antes = escritas();

        r = e.captura(f);
        EXPECT_EQ(r.liquidados, 0) << r.linhas.join(u'\n').toStdString();
        EXPECT_EQ(escritas(), antes);
        for (const int boleto : {8001, 8002}) {
            const QString falha =
                e.jaLiquidado
                    ? QString::fromUtf16(e.jaLiquidado).arg(boleto)
                    : u"Falha na Liquidação do Boleto Número: %1 Msg.Original : Boleto já"
                      " liquidado anteriormente; nada foi lançado."_s.arg(boleto);
            EXPECT_TRUE(r.linhas.contains(falha)) << falha.toStdString();
        }
    }
}

// The old capture model takes the bank's nosso número: the Santander reader's check digit is
// dropped, and a number naming no boleto is an error line, never a settlement.
TEST(CapturaPeloMotor, OldModelNumbersSettleOnlyTheBoletoTheyName)
{
    Fixture f;
    f.db.exec(u"UPDATE CB_CARCOB SET NOVO_MODELO_CAP = 'N'"_s);
    f.grava(Fixture::retorno({{"06", 8001}, {"06", 9999}, {"06", 8003}}));
    const ResultadoCapturaEscritural r = f.captura();
    const QStringList &l = r.captura.linhas;
    EXPECT_TRUE(l.contains(u"Boleto Número: 8001 Liquidado com Êxito"_s)) << memo(r).toStdString();
    EXPECT_TRUE(l.contains(u"Boleto Número: 8003 Liquidado com Êxito"_s));
    EXPECT_TRUE(l.contains(u"Falha na Liquidação do Boleto Número: 9999 não encontrado no Banco"
                           " de Dados"_s));
    EXPECT_EQ(r.captura.totais.liquidados, 2);
    EXPECT_EQ(r.captura.totais.erros, 1);
    EXPECT_EQ(f.pagas(), 2);
}

// A nosso número with a letter where its check digit would be is no number: the return is
// refused whole, naming its line and field, and nothing is settled.
TEST(CapturaPeloMotor, ANossoNumeroWithALetterRefusesTheWholeReturn)
{
    Fixture f;
    f.db.exec(u"UPDATE CB_CARCOB SET NOVO_MODELO_CAP = 'N'"_s);
    QByteArray arquivo = Fixture::retorno({{"06", 8001}, {"06", 8002}, {"06", 8003}});
    arquivo.replace(2 * 402 + 62, 8, "0008002A");
    f.grava(arquivo);
    QString erro;
    try {
        f.captura();
    } catch (const Error &e) {
        erro = e.message();
    }
    EXPECT_EQ(erro, u"Linha 3, campo NossoNumero (posições 63–70): \"0008002A\" não é um número."_s);
    EXPECT_EQ(f.pagas(), 0);
    EXPECT_EQ(f.arquivos(), QStringList{u"CB0212.RET"_s});
}

// A title whose settlement fails in the middle of the file leaves the others settled.
TEST(CapturaPeloMotor, ATitleThatFailsInTheMiddleLeavesTheOthersSettled)
{
    Fixture f;
    // 8002 was paid at the counter before the return came.
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = ? WHERE BOLID = 8002"_s,
              {QDate(2026, 12, 1).startOfDay()});
    f.grava(Fixture::retorno({{"06", 8001}, {"06", 8002}, {"06", 8003}}));
    const ResultadoCapturaEscritural r = f.captura();
    EXPECT_EQ(r.captura.totais.liquidados, 2) << memo(r).toStdString();
    EXPECT_EQ(r.captura.totais.erros, 1);
    EXPECT_TRUE(memo(r).contains(u"Falha na Liquidação do Boleto Número: 8002"_s));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL AND"
                      " BOLID IN (8001, 8003)"_s),
              2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 2);
    EXPECT_EQ(f.arquivos(), QStringList{u"CB0212.OK"_s});
}

// A seu número that two boletos carry names neither of them, by either lookup of the new model:
// the title is an error line and nothing of the two is settled.
TEST(CapturaPeloMotor, ASeuNumeroOfTwoBoletosIsAnErrorLineAndSettlesNothing)
{
    for (const bool porTitulo : {false, true}) {
        SCOPED_TRACE(porTitulo ? "open instalment lookup" : "due date lookup");
        Fixture f;
        // 8002 carries 8001's seu número; both fall due on the occurrence date.
        f.db.exec(u"UPDATE CB_BOLETOCOBRANCA SET SEUNUMERO = '8001', DT_VENCTO = ? WHERE"
                  " NOSSONUMERO IN (8001, 8002)"_s,
                  {QDate(2026, 12, 2).startOfDay()});
        if (porTitulo)
            f.db.exec(u"INSERT INTO CB_CONFIG_ADIC (COD_EMP, COD_BAN, COD_CAR, DADO_CONFIG)"
                      " VALUES (1, '033', '101', 'CapturaNumBoIgualNumTit')"_s);
        f.grava(Fixture::retorno({{"06", 8001}, {"06", 8003}}));
        const ResultadoCapturaEscritural r = f.captura();
        EXPECT_TRUE(r.captura.linhas.contains(u"Boleto: 8001 não encontrado no Banco de Dados"_s))
            << memo(r).toStdString();
        EXPECT_EQ(r.captura.totais.liquidados, 1);
        EXPECT_EQ(r.captura.totais.erros, 1);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL AND"
                          " BOLID IN (8001, 8002)"_s),
                  0);
        EXPECT_EQ(f.pagas(), 1);
    }
}
