/*
 * Maps Santander's occurrence, reject-reason and movement codes to the engine's types and texts,
 * checks the fields of a title and its assignor, and builds the barcode and the printed fields.
 * Constant tables serve the lookups between code, type and text, and the description of a type is
 * found through its code. The sizes set in the constructor feed the checks here and in the CNAB
 * 240 code. CodigoBarras runs ConfereCampos before it joins the fields. ConfereCampos remembers
 * the last assignor that passed, so consecutive titles with the same assignor values check them
 * once.
 */
#include "collection/engine/ry_banco_santander.h"

#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_boleto_utils.h"

namespace tarvo::collection::engine {

namespace {

struct OcorrenciaSantander {
    int codigo;
    TRyTipoOcorrencia tipo;
    const char16_t *texto; // nullptr: the code has no text of its own
};

using namespace oc;

// Each lookup takes the first matching row, so a code or a type must stay unique here. Text begins
// with its own two-digit code because DescricaoOcorrencia returns it unchanged.
constexpr OcorrenciaSantander kOcorrencias[] = {
    {1, ocRetornoTituloNaoExiste, u"01-Título Não Existe"},
    {2, ocRetornoRegistroConfirmado, u"02-Entrada Tít.Confirmada"},
    {3, ocRetornoRegistroRecusado, u"03-Entrada Tít.Rejeitada"},
    {4, ocRetornoTransferenciaCarteiraEntrada, u"04-Transf. de Carteira/Entrada"},
    {5, ocRetornoTransferenciaCarteiraBaixa, u"05-Transf. de Carteira/Baixa"},
    {6, ocRetornoLiquidado, u"06-Liquidação"},
    {7, ocRetornoLiquidadoPorConta, u"07-Liquidação por Conta"},
    {8, ocRetornoLiquidadoSaldoRestante, u"08-Liquidação por Saldo"},
    {9, ocRetornoBaixaAutomatica, u"09-Baixa Automática"},
    {10, ocRetornoBaixadoInstAgencia, u"10-Tít.Baix.Conf.Instrução"},
    {11, ocRetornoTituloEmSer, u"11-Em Ser"},
    {12, ocRetornoAbatimentoConcedido, u"12-Abatimento Concedido"},
    {13, ocRetornoAbatimentoCancelado, u"13-Abatimento Cancelado"},
    {14, ocRetornoVencimentoAlterado, u"14-Prorrogação de Vencimento"},
    {15, ocRetornoProtestoConfirmado, u"15-Confirmação de Protesto"},
    {16, ocRetornoTituloJaBaixado, u"16-Tít.Já Baixado/Liquidado"},
    {17, ocRetornoLiquidadoAposBaixa, u"17-Liq.após baixa/Liq.tít.não registrado"},
    {19, ocRetornoRecebimentoInstrucaoProtestar, u"19-Recebimento da Instrução Protesto"},
    {20, ocRetornoRecebimentoInstrucaoSustarProtesto, u"20-Recebimento da Instrução Não Protestar"},
    {21, ocRetornoEntradaEmCartorio, u"21-Tít. Enviado a Cartório"},
    {23, ocRetornoRemessaCartorio, u"23-Remessa a Cartório"},
    {24, ocRetornoRetiradoDeCartorio, u"24-Tít. Retirado de Cartório"},
    {25, ocRetornoBaixaPorProtesto, u"25-Protestado e Baixado"},
    {26, ocRetornoInstrucaoRecusada, u"26-Instrução rejeitada"},
    {27, ocRetornoAlteracaoOutrosDadosConfirmada, u"27-Confirmação alt.de outros dados"},
    {28, ocRetornoDebitoTarifas, u"28-Débito de tarifas e custas"},
    {29, ocRetornoOcorrenciasDoSacado, u"29-Ocorrência do sacado"},
    {30, ocRetornoAlteracaoDadosRejeitados, u"30-Alteração de dados rejeitada"},
    {32, ocRetornoCodigoIOFInvalido, u"32-Código IOF Inválido"},
    {38, ocRetornoCodigo38, nullptr},
    {51, ocRetornoTituloDDAReconhecido, u"51-Título DDA Reconhecido Pelo Sacado"},
    {52, ocRetornoTituloDDANaoReconhecido, u"52-Título DDA Não Reconhecido Pelo Sacado"},
    {53, ocRetornoTituloDDARecusadoCIP, u"53-Título DDA Recusado Pela CIP"},
};

// The reject reasons whose text is known; the bank's other codes read " - Outros Motivos".
struct MotivoSantander {
    int codigo;
    const char16_t *texto;
};
constexpr MotivoSantander kMotivos[] = {
    {1, u"001-NOSSO NUMERO NAO NUMERICO"},
    {30, u"030-DT VENC MENOR DE 15 DIAS DA DT PROCES"},
    {92, u"092-NOSSO NUMERO JA CADASTRADO"},
    {128, u"128-CODIGO PROTESTO INVALIDO"},
    {261, u"261-VL.OUTROS INV.P.COD.MORA = 1(D3P)"},
};

} // namespace

TRyBancoSantander::TRyBancoSantander(TRyBanco &banco) : TRyBancoClass(banco)
{
    Digito = 7;
    Nome = QStringLiteral("Santander");
    Numero = 33;
    // Twelve digits, without the check digit. LerRetorno240 raises the limit to thirteen for the
    // numbers it reads.
    TamanhoMaximoNossoNum = 12;
    TamanhoAgencia = 4;
    TamanhoCarteira = 3;
    TamanhoConta = 11;
}

QString TRyBancoSantander::DigitoNossoNumero(const TRyTitulo &titulo)
{
    // The calculator is a member that keeps its input and result between calls, so it is reset
    // before each number and its digit is read right after Calcular.
    CalcDigito.Reset();
    CalcDigito.Documento = titulo.NossoNumero();
    CalcDigito.Calcular();
    return QString::number(CalcDigito.DigitoFinal());
}

TRyTipoOcorrencia TRyBancoSantander::CodigoParaOcorrencia(int codigo)
{
    for (const OcorrenciaSantander &o : kOcorrencias)
        if (o.codigo == codigo)
            return o.tipo;
    // Codes with no row, such as 18 or 22, end here.
    return ocRetornoOutrasOcorrencias;
}

QString TRyBancoSantander::OcorrenciaParaCodigo(TRyTipoOcorrencia tipo)
{
    // Rows without text are skipped, so code 38 is found by CodigoParaOcorrencia but its type
    // falls through to "02".
    for (const OcorrenciaSantander &o : kOcorrencias)
        if (o.tipo == tipo && o.texto)
            return InteiroComZeros(o.codigo, 2);
    return QStringLiteral("02");
}

QString TRyBancoSantander::DescricaoOcorrencia(TRyTipoOcorrencia tipo)
{
    // Going through the code gives a type with no usable row the text of 02, since that is the
    // code OcorrenciaParaCodigo falls back to.
    const int codigo = OcorrenciaParaCodigo(tipo).toInt();
    for (const OcorrenciaSantander &o : kOcorrencias)
        if (o.codigo == codigo && o.texto)
            return QString::fromUtf16(o.texto);
    return {};
}

// The occurrence type plays no part in the result. Motive 30 gives the table's "030-" text, while
// 45 has no row and gives "045 - Outros Motivos".
QString TRyBancoSantander::DescricaoRejeicao(TRyTipoOcorrencia, int motivo)
{
    for (const MotivoSantander &m : kMotivos)
        if (m.codigo == motivo)
            return QString::fromUtf16(m.texto);
    return InteiroComZeros(motivo, 3) + QStringLiteral(" - Outros Motivos");
}

void TRyBancoSantander::ConfereCampos(const TRyTitulo &titulo)
{
    const TRyCedente &c = titulo.Boleto().Cedente();
    ConfereTitulo(titulo);
    CedenteConferido &k = conferido_;
    // The title itself is checked on every call; the assignor's checks are skipped only when every
    // value they depend on is unchanged. TamanhoAgencia belongs to the comparison because the
    // branch check uses it. A new check needs its value in CedenteConferido, in this comparison
    // and in the assignment below.
    if (k.feito && k.agencia == c.Agencia() && k.agenciaDigito == c.AgenciaDigito &&
        k.contaDigito == c.ContaDigito && k.codigoCedente == c.CodigoCedente &&
        k.modalidade == c.Modalidade && k.tamanhoAgencia == TamanhoAgencia)
        return;
    // Cleared first so that a check that throws leaves nothing marked as passed, and the next
    // title checks the assignor again.
    k.feito = false;
    CampoNumerico(QStringLiteral("Agência"), c.Agencia(), TamanhoAgencia);
    CampoDigito(QStringLiteral("Dígito da agência"), c.AgenciaDigito);
    CampoDigito(QStringLiteral("Dígito da conta"), c.ContaDigito);
    CampoNumerico(QStringLiteral("Código do beneficiário"), c.CodigoCedente, 7);
    CampoNumerico(QStringLiteral("Modalidade"), c.Modalidade, 3);
    // The values follow the member order of CedenteConferido; several are strings, so a swapped
    // pair would still compile.
    k = {c.Agencia(), c.AgenciaDigito, c.ContaDigito, c.CodigoCedente, c.Modalidade, TamanhoAgencia,
         true};
}

QString TRyBancoSantander::CodigoBarras(const TRyTitulo &titulo)
{
    ConfereCampos(titulo);
    const TRyCedente &cedente = titulo.Boleto().Cedente();
    const QString nossoNumero = titulo.NossoNumero() + DigitoNossoNumero(titulo);
    // The pieces add up to 43 characters: 4 + 4 (due-date factor) + 10 (amount) + 1 + 7 + 13 + 1 +
    // 3. The thirteen are the twelve-digit number followed by its check digit.
    const QString codigo43 =
        QStringLiteral("0339") + FatorVencimento(titulo.Vencimento) +
        CampoValor(titulo.ValorDocumento) + u'9' +
        CampoNumerico(QStringLiteral("Código do beneficiário"), cedente.CodigoCedente, 7) +
        CampoNumerico(QStringLiteral("Nosso número"), nossoNumero, 13) + u'0' +
        CampoNumerico(QStringLiteral("Modalidade"), cedente.Modalidade, 3);
    // The overall digit is computed over the 43 characters and then inserted as the fifth, so the
    // result is 4 + 1 + 39 = 44 long.
    return QStringLiteral("0339") + DigitoCodigoBarras(codigo43) + codigo43.mid(4, 39);
}

// Changes the title: a short portfolio such as 5 stays stored as "101" after the call. Repeating
// the call is harmless, because the three-digit codes match no case.
QString TRyBancoSantander::CampoNossoNumero(TRyTitulo &titulo)
{
    // the printed portfolio is the bank's three-digit code of the short one the staff type
    switch (titulo.Carteira().toInt()) {
    case 4: titulo.SetCarteira(QStringLiteral("102")); break;
    case 5: titulo.SetCarteira(QStringLiteral("101")); break;
    case 6: titulo.SetCarteira(QStringLiteral("201")); break;
    default: break;
    }
    return CompletaZerosEsquerda(titulo.NossoNumero(), 12) + u' ' + DigitoNossoNumero(titulo);
}

QString TRyBancoSantander::CampoAgenciaCodigoCedente(const TRyTitulo &titulo)
{
    const TRyCedente &c = titulo.Boleto().Cedente();
    return c.Agencia() + u'-' + c.AgenciaDigito + u'/' + c.CodigoCedente;
}

// Types without a case of their own, registration included, give "01".
QString CodigoMovimentoSantander(TRyTipoOcorrencia tipo, bool cnab240)
{
    // the 400 layout has no discount movements
    if (!cnab240 && (tipo == ocRemessaConcederDesconto || tipo == ocRemessaCancelarDesconto))
        return QStringLiteral("01");
    switch (tipo) {
    case ocRemessaBaixar: return QStringLiteral("02");
    case ocRemessaConcederAbatimento: return QStringLiteral("04");
    case ocRemessaCancelarAbatimento: return QStringLiteral("05");
    case ocRemessaConcederDesconto: return QStringLiteral("10");
    case ocRemessaCancelarDesconto: return QStringLiteral("11");
    case ocRemessaAlterarVencimento: return QStringLiteral("06");
    case ocRemessaProtestar: return QStringLiteral("09");
    case ocRemessaSustarProtesto: return QStringLiteral("18");
    case ocRemessaAlterarSeuNumero: return QStringLiteral("08");
    case ocRemessaAlterarControleParticipante: return QStringLiteral("07");
    case ocRemessaNaoProtestar: return QStringLiteral("98");
    default: return QStringLiteral("01");
    }
}

} // namespace tarvo::collection::engine
