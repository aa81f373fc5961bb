#include "collection/emite_boleto.h"

#include "receivables/tests/boleto_fixture.h"
#include "collection/motor_boleto.h"
#include "collection/recibo_personalizado.h"
#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using boleto_fixture::BoletoFixture;
using collection::BoletoLote;
using collection::BoletoTitulo;
using collection::MotorBoletoGravador;
using tarvo::testing::ScriptedMessages;

namespace {

// Logos of banks 001, 033, 104 and 237 and a layout file in a folder of the test; every engine
// is a recording one.
struct Fixture : BoletoFixture {
    QTemporaryDir pasta;
    MotorBoletoGravador *cobreBem = nullptr;
    MotorBoletoGravador *acbr = nullptr;
    MotorBoletoGravador *ry = nullptr;
    ScriptedMessages boxes;
    ParametrosBoleto p;

    Fixture()
    {
        for (const char *nome : {"001.bmp", "033.jpg", "104.bmp", "237.bmp", "boleto.fr3",
                                 "BOLETO.FR3"}) {
            QFile f(pasta.filePath(QString::fromLatin1(nome)));
            f.open(QIODevice::WriteOnly);
        }
        auto c =
            std::make_unique<MotorBoletoGravador>(tarvo::collection::TipoMotorBoleto::CobreBem);
        auto a = std::make_unique<MotorBoletoGravador>(tarvo::collection::TipoMotorBoleto::ACBr);
        auto r = std::make_unique<MotorBoletoGravador>(tarvo::collection::TipoMotorBoleto::Ry);
        cobreBem = c.get();
        acbr = a.get();
        ry = r.get();
        dm.InstalaOutroMotorCobreBem(std::move(c));
        dm.InstalaMotores(nullptr, std::move(a), std::move(r));
        db.exec(u"INSERT INTO CR_PARAMETROS (DATA_EMISSAO_BOLETO, HAB_AGRUPAMENTO_BOL_ROMCARGA)"
                " VALUES (0, 'N')"_s);
        carteira(u"DIRARQLOGOTIPO = ?, DIR_IMPRESSAO_ACBR = ?"_s,
                 {pasta.path() + u"/"_s, pasta.filePath(u"boleto.fr3"_s)});
        p.valorDocumento = 150;
        p.jurosDia = 0.05;
        p.titulo = 1520;
        p.tipo = u"NF"_s;
        p.serie = u"1"_s;
        p.demonstrativo = u"NF 1520/3"_s;
    }

    using BoletoFixture::carteira;
    void carteira(const QString &set, const QVariantList &valores)
    {
        db.exec(u"UPDATE CB_CARCOB SET "_s + set +
                    u" WHERE COD_EMP = 1 AND COD_BAN = '001' AND COD_CAR = '17'"_s,
                valores);
        posiciona();
    }
    // The wallet 17 moved to another bank, the wallet query on it.
    void banco(const QString &codigo)
    {
        db.exec(u"UPDATE CB_CONFIG_ADIC SET COD_BAN = ?"_s, {codigo});
        db.exec(u"UPDATE CB_CARCOB SET COD_BAN = ?"_s, {codigo});
        posiciona(codigo);
    }
    EntradasBoleto entradas(db::Dataset *linha = nullptr)
    {
        return EntradasBoleto{dm.qry_CarCob, dm.adodtsConfigAdic, filiais,
                              linha ? *linha : boleto, dm, crp, 1};
    }
    const BoletoTitulo &ultimo(MotorBoletoGravador *motor)
    {
        return motor->Lote().ListadeBoletos.back();
    }
};

} // namespace

TEST(EmiteBoletoACBr, FillsTheBankTheBeneficiaryAndTheTitle)
{
    Fixture f;
    f.carteira(u"DIGITO_AGENCIA = '5', COD_CEDENTE = '998877', VLR_MULTA = 2, ACEITE = 'N',"
               " CARTEIRA = '17', TIPODOCCOB = 'DM ', DIAS_PROTESTO = 5"_s);
    ASSERT_TRUE(EmiteBoletoACBr(f.entradas(), f.dm.ACBrBoleto(), f.p)) << f.boxes.texts().join(u'|').toStdString();
    const BoletoLote &lote = f.acbr->Lote();
    EXPECT_EQ(lote.Banco.Numero, 1);
    EXPECT_EQ(lote.Cedente.Nome, u"DISTRIBUIDORA SUL LTDA"_s);
    EXPECT_EQ(lote.Cedente.AgenciaDigito, u"5"_s);
    EXPECT_EQ(lote.Cedente.ContaDigito, u"0"_s);
    EXPECT_EQ(lote.Cedente.CodigoCedente, u"998877"_s);
    ASSERT_EQ(lote.ListadeBoletos.size(), 1u);
    const BoletoTitulo &t = lote.ListadeBoletos[0];
    EXPECT_EQ(t.Sacado.NomeSacado, u"MERCADO BOM PRECO"_s);
    EXPECT_EQ(t.Sacado.Numero, u"50"_s);
    EXPECT_EQ(t.NossoNumero, u"300"_s);
    EXPECT_EQ(t.NumeroDocumento, u"300"_s);
    EXPECT_EQ(t.EspecieDoc, u"DM"_s);
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150);
    EXPECT_DOUBLE_EQ(t.PercentualMulta, 2);
    EXPECT_FALSE(t.Aceite);
    EXPECT_EQ(t.Parcela, 3);
    EXPECT_EQ(t.Vencimento, QDate(2024, 3, 10));
    EXPECT_EQ(t.DataDocumento, QDate(2024, 2, 20));
    EXPECT_EQ(t.DataProtesto, QDate(2024, 3, 15));
    EXPECT_EQ(t.TextoLivre, u"NF 1520/3"_s);
    EXPECT_EQ(t.Mensagem, (QStringList{u"Não receber após 30 dias"_s, QString()}));
    EXPECT_TRUE(t.ImprimirMensagemPadrao);
    EXPECT_TRUE(f.boxes.empty());
}

TEST(EmiteBoletoACBr, CaixaLayoutsFollowTheBeneficiaryCodesLength)
{
    struct Case {
        const char16_t *codigo;
        int arquivo;
        int lote;
    };
    const Case cases[] = {{u"123456  ", 101, 60}, {u"1234567", 107, 67}, {u"12345", 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.codigo).toStdString());
        Fixture f;
        f.carteira(u"COD_CEDENTE = ?"_s, {QString::fromUtf16(c.codigo)});
        f.banco(u"104"_s);
        ASSERT_TRUE(EmiteBoletoACBr(f.entradas(), f.dm.ACBrBoleto(), f.p));
        EXPECT_EQ(f.acbr->Lote().Banco.LayoutVersaoArquivo, c.arquivo);
        EXPECT_EQ(f.acbr->Lote().Banco.LayoutVersaoLote, c.lote);
    }
}

TEST(EmiteBoletoACBr, InterestAndFineDatesByTheOptions)
{
    struct Case {
        const char *name;
        const char16_t *banco;
        QStringList opcoes;
        QDate juros;
        QDate multa;
    };
    const QDate vencimento(2024, 3, 10);
    const Case cases[] = {
        {"Santander adds days to the fine", u"033", {u"AddDataMulta.2"_s}, vencimento,
         QDate(2024, 3, 12)},
        {"Santander without the option", u"033", {}, vencimento, vencimento},
        {"interest days", u"033", {u"AddDataJurosMora.1"_s, u"AddDataMulta.2"_s},
         QDate(2024, 3, 11), QDate(2024, 3, 12)},
        {"other banks take the interest date", u"001",
         {u"AddDataJurosMora.1"_s, u"AddDataMulta.2"_s}, QDate(2024, 3, 11), QDate(2024, 3, 11)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        for (const QString &o : c.opcoes)
            f.opcao(o);
        f.banco(QString::fromUtf16(c.banco));
        ASSERT_TRUE(EmiteBoletoACBr(f.entradas(), f.dm.ACBrBoleto(), f.p));
        EXPECT_EQ(f.ultimo(f.acbr).DataMoraJuros, c.juros);
        EXPECT_EQ(f.ultimo(f.acbr).DataMulta, c.multa);
    }
}

TEST(EmiteBoleto, TitleNumberAsDocumentNumberAndGroupedLoads)
{
    struct Case {
        const char *name;
        bool listaRomaneio;
        const char16_t *agrupa;
        const char16_t *numero;
    };
    const Case cases[] = {
        {"title and instalment", false, u"N", u"1520-3"},
        {"per-load list, grouped", true, u"S", u"1520-1"},
        {"per-load list, not grouped", true, u"N", u"1520-3"},
        {"grouped, but another list", false, u"S", u"1520-3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.carteira(u"NUM_TIT_BOLETO = 'S'"_s);
        f.db.exec(u"UPDATE CR_PARAMETROS SET HAB_AGRUPAMENTO_BOL_ROMCARGA = ?"_s,
                  {QString::fromUtf16(c.agrupa)});
        db::Dataset &lista = f.dm.prc_EmiBolSinRomID;
        lista.setSql(u"SELECT * FROM BOLETO_TESTE"_s);
        lista.Open();
        const EntradasBoleto e = f.entradas(c.listaRomaneio ? &lista : nullptr);
        ASSERT_TRUE(EmiteBoletoACBr(e, f.dm.ACBrBoleto(), f.p));
        ASSERT_TRUE(EmiteBoletoRyBoleto(e, f.p));
        for (MotorBoletoGravador *motor : {f.acbr, f.ry}) {
            EXPECT_EQ(f.ultimo(motor).NumeroDocumento, QString::fromUtf16(c.numero));
            EXPECT_EQ(f.ultimo(motor).SeuNumero, QString::fromUtf16(c.numero));
            EXPECT_EQ(f.ultimo(motor).NossoNumero, u"300"_s);
        }
    }
}

TEST(EmiteBoletoACBr, TheCheckDigitIsTheOneOfTheBoletoJustAdded)
{
    Fixture f;
    f.acbr->campoNossoNumero = [](const BoletoTitulo &t) {
        return u"17/"_s + t.NossoNumero + u"-"_s + t.NossoNumero.right(1);
    };
    ASSERT_TRUE(EmiteBoletoACBr(f.entradas(), f.dm.ACBrBoleto(), f.p));
    EXPECT_EQ(f.dm.DVNossoNumero, u"0"_s);
    f.carteira(u"NOSSONUMERO = 301"_s);
    f.p.manterLote = 1;
    ASSERT_TRUE(EmiteBoletoACBr(f.entradas(), f.dm.ACBrBoleto(), f.p));
    ASSERT_EQ(f.acbr->Lote().ListadeBoletos.size(), 2u);
    EXPECT_EQ(f.dm.DVNossoNumero, u"1"_s);
    // A new batch starts empty.
    f.p.manterLote = 0;
    ASSERT_TRUE(EmiteBoletoACBr(f.entradas(), f.dm.ACBrBoleto(), f.p));
    EXPECT_EQ(f.acbr->Lote().ListadeBoletos.size(), 1u);
}

TEST(EmiteBoletoACBr, TradeMasterWallets)
{
    Fixture f;
    f.db.exec(u"INSERT INTO CD_PARAM_TRADEMASTER (COD_EMP, CARTEIRA_COBRANCA_TRADEMASTER,"
              " INTEGRACAO_TRADEMASTER, BENEFICIARIO, CNPJ, ENDERECO, NUMERO, COMPLEMETO, BAIRRO,"
              " CIDADE, UF, CEP, NOSSONUMERO_TRADEMASTER) VALUES (1, '17', 'S', 'FUNDO TM',"
              " '11222333000181', 'RUA A', '1', 'CJ 1', 'CENTRO', 'SAO PAULO', 'SP', '01001000',"
              " '12345678901')"_s);
    ASSERT_TRUE(EmiteBoletoACBr(f.entradas(), f.dm.ACBrBoleto(), f.p));
    EXPECT_EQ(f.acbr->Lote().Cedente.Nome, u"FUNDO TM"_s);
    EXPECT_EQ(f.acbr->Lote().Cedente.Complemento, u"CJ 1"_s);
    EXPECT_EQ(f.ultimo(f.acbr).NossoNumero, u"12345678901"_s);
    EXPECT_EQ(f.ultimo(f.acbr).NumeroDocumento, u"12345678901"_s);

    // A reprint takes the first 11 characters of the number with its digit.
    f.db.exec(u"UPDATE BOLETO_TESTE SET NOSSONUMERO_DV = '123456789015'"_s);
    f.abreBoleto();
    f.p.reimpressao = true;
    ASSERT_TRUE(EmiteBoletoACBr(f.entradas(), f.dm.ACBrBoleto(), f.p));
    EXPECT_EQ(f.ultimo(f.acbr).NossoNumero, u"12345678901"_s);
    EXPECT_EQ(f.ultimo(f.acbr).NumeroDocumento, u"12345678901"_s);
    EXPECT_EQ(f.ultimo(f.acbr).SeuNumero, u"250"_s);

    f.db.exec(u"UPDATE CD_PARAM_TRADEMASTER SET COMPLEMETO = ' '"_s);
    EXPECT_FALSE(EmiteBoletoACBr(f.entradas(), f.dm.ACBrBoleto(), f.p));
    f.db.exec(u"UPDATE CD_PARAM_TRADEMASTER SET INTEGRACAO_TRADEMASTER = 'N'"_s);
    EXPECT_FALSE(EmiteBoletoACBr(f.entradas(), f.dm.ACBrBoleto(), f.p));
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"ATENÇÃO! Verifique os dados do beneficiário e o campo nosso número "
                           "nas configurações da integração TradeMaster!"_s,
                           u"ATENÇÃO! Carteira TradeMaster não está ativa. Verifique as "
                           "informações na tela da integração!"_s}));
}

TEST(EmiteBoleto, RefusesMissingOrInvalidPrintFiles)
{
    struct Case {
        const char *name;
        const char16_t *logo; // folder of the logos, relative to the test's
        const char16_t *layout;
        const char16_t *acbr;
        const char16_t *ry;
    };
    const Case cases[] = {
        {"no logo of the bank", u"/outra/", u"boleto.fr3",
         u"ATENÇÃO! Não foi possível encontrar o logotipo do banco para impressão do boleto! "
         "Entre em contato com o suporte técnico!",
         nullptr},
        {"no layout file", u"/", u"falta.fr3",
         u"ATENÇÃO! Não foi possível encontrar o arquivo de impressão do boleto! Entre em "
         "contato com o suporte técnico!",
         nullptr},
        {"the extension is compared exactly", u"/", u"BOLETO.FR3",
         u"ATENÇÃO! Arquivo de impressão de boleto (ACBr) inválido! Entre em contato com o "
         "suporte técnico!",
         u"ATENÇÃO! Arquivo de impressão de boleto (Ry) inválido! Entre em contato com o "
         "suporte técnico!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.carteira(u"DIRARQLOGOTIPO = ?, DIR_IMPRESSAO_ACBR = ?"_s,
                   {f.pasta.path() + QString::fromUtf16(c.logo),
                    f.pasta.filePath(QString::fromUtf16(c.layout))});
        EXPECT_FALSE(EmiteBoletoACBr(f.entradas(), f.dm.ACBrBoleto(), f.p));
        EXPECT_FALSE(EmiteBoletoRyBoleto(f.entradas(), f.p));
        const QString acbr = QString::fromUtf16(c.acbr);
        EXPECT_EQ(f.boxes.texts(),
                  (QStringList{acbr, c.ry ? QString::fromUtf16(c.ry) : acbr}));
        EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
        EXPECT_TRUE(f.acbr->Lote().ListadeBoletos.empty());
    }
}

TEST(EmiteBoleto, ContractualDiscountPrintedByTheProgramTurnsTheStandardMessagesOff)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CNPJ) VALUES (1, 10, '11444777000161')"_s);
    f.db.exec(u"INSERT INTO VD_CONTRATOCOMERCIAL (COD_EMP, COD_CONTRATO, TIPO_CNPJ, CNPJ_BASE,"
              " PERC_DESCONTO, DT_INICIAL_VIGENCIA, DT_FINAL_VIGENCIA, TIPO_INSTRUCAO_DESCONTO,"
              " CASAS_DECIMAIS) VALUES (1, 1, 'B', '11444777', 2.5, '2000-01-01', '2999-12-31',"
              " '1', 2)"_s);
    const QString texto = u"Desconto contratual de 2,50% (R$ 3,75) para pagamento até o "
                          "vencimento"_s;
    ASSERT_TRUE(EmiteBoletoACBr(f.entradas(), f.dm.ACBrBoleto(), f.p));
    ASSERT_TRUE(EmiteBoletoRyBoleto(f.entradas(), f.p));
    for (MotorBoletoGravador *motor : {f.acbr, f.ry}) {
        const BoletoTitulo &t = f.ultimo(motor);
        EXPECT_DOUBLE_EQ(t.ValorDesconto, 3.75);
        EXPECT_FALSE(motor->Lote().ImprimirMensagemPadrao);
        EXPECT_EQ(t.Mensagem,
                  (QStringList{u"Não receber após 30 dias"_s, texto,
                               u"Cobrar juros de R$ 0,05 por dia de atraso para pagamento a "
                               "partir de 11/03/2024"_s}));
    }
    EXPECT_FALSE(f.ultimo(f.acbr).ImprimirMensagemPadrao);

    // A cashier's instruction only adds its text; the engine keeps its own lines.
    f.db.exec(u"UPDATE VD_CONTRATOCOMERCIAL SET TIPO_INSTRUCAO_DESCONTO = '0'"_s);
    ASSERT_TRUE(EmiteBoletoACBr(f.entradas(), f.dm.ACBrBoleto(), f.p));
    EXPECT_DOUBLE_EQ(f.ultimo(f.acbr).ValorDesconto, 0);
    EXPECT_TRUE(f.acbr->Lote().ImprimirMensagemPadrao);
    EXPECT_EQ(f.ultimo(f.acbr).Mensagem, (QStringList{u"Não receber após 30 dias"_s, texto}));
    // Another company's contract gives nothing.
    f.db.exec(u"UPDATE VD_CONTRATOCOMERCIAL SET COD_EMP = 2"_s);
    ASSERT_TRUE(EmiteBoletoACBr(f.entradas(), f.dm.ACBrBoleto(), f.p));
    EXPECT_EQ(f.ultimo(f.acbr).Mensagem, (QStringList{u"Não receber após 30 dias"_s, QString()}));
}

TEST(EmiteBoletoRyBoleto, NumberRangeBankCodeAndBeneficiaryFund)
{
    Fixture f;
    f.opcao(u"FaixaInicialNossoNumero=9.8"_s);
    f.opcao(u"AltCodBco.237"_s);
    f.carteira(u"FIDC = 'S', BENEFICIARIO_FIDC = 'FIDC RECEBIVEIS', CNPJ_FIDC = '11222333000181'"_s);
    ASSERT_TRUE(EmiteBoletoRyBoleto(f.entradas(), f.p)) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.ry->Lote().Banco.Numero, 237);
    EXPECT_EQ(f.ry->Lote().Banco.TamanhoMaximoNossoNum, 8);
    EXPECT_EQ(f.ry->Lote().Cedente.Nome, u"FIDC RECEBIVEIS"_s);
    EXPECT_EQ(f.ultimo(f.ry).NossoNumero, u"90000300"_s);
    EXPECT_EQ(f.ultimo(f.ry).DataMoraJuros, QDate(2024, 3, 10));

    // A number that does not fit the range stops with the range's own message.
    f.carteira(u"NOSSONUMERO = 12345678"_s);
    EXPECT_FALSE(EmiteBoletoRyBoleto(f.entradas(), f.p));
    EXPECT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
}

TEST(EmiteBoletoRyBoleto, WalletsThatRequireAnNFe)
{
    Fixture f;
    f.carteira(u"PARAM_BOL_NF = 'S'"_s);
    EXPECT_FALSE(EmiteBoletoRyBoleto(f.entradas(), f.p));
    EXPECT_EQ(f.boxes.texts(), QStringList{u"ATENÇÃO! Carteira de Cobrança não permite emissão "
                                           "de boleto para Título sem NFe. Operação cancelada!"_s});
    // A cancelled note, one without an access key or another company's is no NF-e.
    f.db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, FLAG,"
              " NFE_CHAVEACESSO) VALUES (1, 1, 1, 1520, '1', 'C', '4124'),"
              " (2, 1, 3, 1520, '1', NULL, '4124')"_s);
    EXPECT_FALSE(EmiteBoletoRyBoleto(f.entradas(), f.p));
    f.db.exec(u"UPDATE NF_LANC SET FLAG = NULL, NFE_CHAVEACESSO = ' ' WHERE COD_EMP = 1"_s);
    EXPECT_FALSE(EmiteBoletoRyBoleto(f.entradas(), f.p));
    f.db.exec(u"UPDATE NF_LANC SET NFE_CHAVEACESSO = '41240311222333000181550010000015201000015207'"
              " WHERE COD_EMP = 1"_s);
    EXPECT_TRUE(EmiteBoletoRyBoleto(f.entradas(), f.p));
}

TEST(EmiteBoletoCobreBem, FillsTheDocumentAndItsServer)
{
    Fixture f;
    f.carteira(u"TIPO_IMPRESSAO = 'COBREBEM', MARG_SUP_BOLETO = 30, VLR_MULTA = 2,"
               " PDR_FORMAT_NOSSONUMERO_BOL = '1', DIAS_PROTESTO = 5, IMP_SAC_AVL = 'S'"_s);
    f.opcao(u"MeusDados.Geracao.CodigoCarteira.RG"_s);
    f.opcao(u"CIP130"_s);
    f.opcao(u"NumeroParcelaCarnet"_s);
    ASSERT_TRUE(EmiteBoletoCobreBem(f.entradas(), f.dm.DCOMConnCobreBemX(), f.p));
    const BoletoLote &lote = f.cobreBem->Lote();
    EXPECT_EQ(f.cobreBem->conexoes, 1);
    EXPECT_EQ(lote.InicioNossoNumero, u"00000001"_s);
    EXPECT_EQ(lote.LayoutBoleto, u"Padrao"_s); // no receipt file: no margin either
    EXPECT_EQ(lote.MargemSuperior, 0);
    const BoletoTitulo &t = f.ultimo(f.cobreBem);
    EXPECT_EQ(t.NossoNumero, u"30000000"_s);
    EXPECT_EQ(t.NumeroDocumento, u"300"_s);
    EXPECT_DOUBLE_EQ(t.ValorMultaAtraso, 3);
    EXPECT_EQ(t.DiasProtesto, 5);
    EXPECT_FALSE(t.NaoGerarMensagemProtesto);
    EXPECT_EQ(t.NumeroParcelaCarnet, 3);
    EXPECT_TRUE(t.Sacado.SacadoAvalista.Descricao.startsWith(
        u"DISTRIBUIDORA SUL LTDA CNPJ:11222333000181 ENDEREÇO: RUA DAS FLORES"_s));
    EXPECT_EQ(t.MeusDados, (QList<QPair<QString, QString>>{{u"CodigoUsoBanco"_s, u"CIP130"_s},
                                                          {u"CodigoCarteira"_s, u"RG"_s}}));

    // The personalised receipt: its lines trimmed, each ended by a carriage return. It is read
    // from the boleto layouts' folder, whatever folder the portfolio names.
    ASSERT_TRUE(QDir().mkpath(collection::PastaLayoutsBoleto()));
    QFile recibo(QDir(collection::PastaLayoutsBoleto()).filePath(u"recibo.html"_s));
    ASSERT_TRUE(recibo.open(QIODevice::WriteOnly));
    recibo.write("  <p>Recibo</p>  \n<b>fim</b>\n");
    recibo.close();
    f.carteira(u"DIRCONFIGBOLETO = ?"_s, {u"C:\\Boletos\\recibo.html"_s});
    ASSERT_TRUE(EmiteBoletoCobreBem(f.entradas(), f.dm.DCOMConnCobreBemX(), f.p));
    EXPECT_EQ(f.cobreBem->conexoes, 2); // a new batch reconnects
    EXPECT_EQ(f.cobreBem->Lote().ListadeBoletos.size(), 1u);
    EXPECT_EQ(f.cobreBem->Lote().LayoutBoleto, u"PadraoReciboPersonalizado"_s);
    EXPECT_EQ(f.cobreBem->Lote().MargemSuperior, 30);
    EXPECT_EQ(f.cobreBem->Lote().HTMLReciboPersonalizado, u"<p>Recibo</p>\r<b>fim</b>\r"_s);
}

TEST(EmiteBoletoCobreBem, AReceiptOutsideTheLayoutsFolderIsNotRead)
{
    Fixture f;
    QFile fora(f.pasta.filePath(u"segredo.html"_s));
    ASSERT_TRUE(fora.open(QIODevice::WriteOnly));
    fora.write("<p>fora</p>\n");
    fora.close();
    for (const QString &caminho : {fora.fileName(), u"../segredo.html"_s, u".."_s}) {
        SCOPED_TRACE(caminho.toStdString());
        f.boxes.clear();
        f.carteira(u"TIPO_IMPRESSAO = 'COBREBEM', DIRCONFIGBOLETO = ?"_s, {caminho});
        EXPECT_FALSE(EmiteBoletoCobreBem(f.entradas(), f.dm.DCOMConnCobreBemX(), f.p));
        ASSERT_EQ(f.boxes.count(), 1);
        EXPECT_TRUE(f.boxes.last().text.startsWith(
            u"Erro ao arquivo texto de configuração! Msg.Original: "_s))
            << f.boxes.last().text.toStdString();
        EXPECT_TRUE(f.cobreBem->Lote().HTMLReciboPersonalizado.isEmpty());
    }
}

TEST(EmiteBoletoCarteira, ChoosesTheEngineByTheExactPrintType)
{
    struct Case {
        const char16_t *tipo;
        MotorBoletoGravador *Fixture::*motor;
    };
    const Case cases[] = {{u"COBREBEM", &Fixture::cobreBem},
                          {u"ACBR", &Fixture::acbr},
                          {u"Ry", &Fixture::ry},
                          {u"CobreBem", nullptr},
                          {u"RY", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.tipo).toStdString());
        Fixture f;
        f.carteira(u"TIPO_IMPRESSAO = ?"_s, {QString::fromUtf16(c.tipo)});
        EXPECT_EQ(EmiteBoletoCarteira(f.entradas(), f.p), c.motor != nullptr);
        if (c.motor) {
            EXPECT_EQ((f.*c.motor)->Lote().ListadeBoletos.size(), 1u);
            continue;
        }
        f.p.reimpressao = true;
        EXPECT_FALSE(EmiteBoletoCarteira(f.entradas(), f.p));
        EXPECT_EQ(f.boxes.texts(),
                  (QStringList{u"ATENÇÃO! Boleto NÃO gerado! Carteira de cobrança não possui "
                               "tipo de impressão configurado (ACBr/CobreBem/Ry)! Entre em "
                               "contato com o Suporte Técnico!"_s,
                               u"ATENÇÃO! Não foi possível realizar a reimpressão do boleto. "
                               "Carteira de cobrança não possui tipo de impressão configurado "
                               "(ACBr/CobreBem/Ry)! Entre em contato com o Suporte Técnico!"_s}));
    }
}

TEST(EmiteBoletoCobreBem, AWalletOfAnEngineNotInstalledFillsButDoesNotPrint)
{
    BoletoFixture f;
    ScriptedMessages boxes;
    f.db.exec(u"INSERT INTO CR_PARAMETROS (DATA_EMISSAO_BOLETO) VALUES (0)"_s);
    f.carteira(u"TIPO_IMPRESSAO = 'COBREBEM'"_s);
    const auto linhas = [&f] {
        return f.db.scalar(u"SELECT COUNT(*) FROM CB_BOLETOCOBRANCA"_s).toInt() +
               f.db.scalar(u"SELECT SUM(NOSSONUMERO) FROM CB_CARCOB"_s).toInt();
    };
    const int antes = linhas();
    ParametrosBoleto p;
    p.valorDocumento = 150;
    p.titulo = 1520;
    const EntradasBoleto e{f.dm.qry_CarCob, f.dm.adodtsConfigAdic, f.filiais, f.boleto,
                           f.dm,           f.crp,                 1};
    ASSERT_TRUE(EmiteBoletoCarteira(e, p));
    EXPECT_FALSE(collection::ImprimeBoletos(f.dm, collection::TipoMotorBoleto::CobreBem));
    EXPECT_EQ(boxes.texts(), QStringList{u"Componente de boleto CobreBem não está instalado "
                                         "nesta estação."_s});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(linhas(), antes);
}
