/*
 * Supplies the value types that pass between the engine, its bank layouts and its printers. A
 * collection type selects the bank's layout object, a remittance layout selects the record length,
 * and an occurrence byte goes with a title in both directions, EhLiquidacao picking out the paid
 * ones. Amounts travel as Currency, which adds and compares integers, so decimals are rounded in
 * fromDouble and cents() and not in the sums.
 */
#pragma once

// The boleto engine's enumerations (stored and compared by ordinal), its money type and the
// occurrence-type byte shared by every bank layout and by the callers.

#include <QtGlobal>

#include <compare>

namespace tarvo::collection::engine {

// No member has an explicit value, so the ordinal is the position: RycobNenhum is 0,
// RycobBancoDoBrasil 1. Inserting or removing one in the middle would change the meaning of stored
// values; new members belong at the end.
enum class TRyTipoCobranca : quint8 {
    RycobNenhum, RycobBancoDoBrasil, RycobSantander, RycobCaixaEconomica, RycobCaixaSicob,
    RycobBradesco, RycobItau, RycobBancoMercantil, RycobSicred, RycobBancoob, RycobBanrisul,
    RycobBanestes, RycobHSBC, RycobBancoDoNordeste, RycobBRB, RycobBicBanco,
    RycobBradescoSICOOB, RycobBancoSafra, RycobSafraBradesco, RycobBancoCECRED,
    RycobBancoDaAmazonia, RycobIndustrialItau, cobDaycovalItau, cobFidcBradesco
};
// Pinning the last two ordinals makes an insertion or removal before them fail to compile. Two
// earlier members swapped with each other would still pass.
static_assert(quint8(TRyTipoCobranca::cobDaycovalItau) == 22);
static_assert(quint8(TRyTipoCobranca::cobFidcBradesco) == 23);

// Ordinals, not lengths: Ryc400 is 0 and Ryc240 is 1. Reading a return sets only these two, as no
// 444 return is recognized.
enum class TRyLayoutRemessa : quint8 { Ryc400, Ryc240, Ry444 };
enum class TRyResponEmissao : quint8 { RytbCliEmite, RytbBancoEmite, RytbBancoReemite, RytbBancoNaoReemite };
enum class TRyCaracTitulo : quint8 { RytcSimples, RytcVinculada, RytcCaucionada, RytcDescontada, RytcVendor };
// The alias below is the same type, so the compiler does not keep RypOutras out of an assignor's
// TipoInscricao.
enum class TRyPessoa : quint8 { RypFisica, RypJuridica, RypOutras };
using TRyPessoaCedente = TRyPessoa; // RypFisica..RypJuridica
enum class TRyTipoCarteira : quint8 { RytctSimples, RytctRegistrada, RytctEletronica };
enum class TRyBolLayOut : quint8 { lPadrao, lCarne, lFatura, lPadraoEntrega };
// fiNenhum is the printer's resting value; the other two are set for the duration of an export.
enum class TRyBoletoFCFiltro : quint8 { fiNenhum, fiPDF, fiHTML };
// Yes comes first: atSim is 0 and atNao 1, so the ordinal must not be read as a boolean.
enum class TRyAceite : quint8 { atSim, atNao };

// One byte: the remittance values choose a title's movement code, the return values come from
// the banks' codes. Kept a byte (not an enum class) because callers store and compare it.
using TRyTipoOcorrencia = quint8;

namespace oc {
// Zero is a real movement, so a zeroed byte means this one and not "no occurrence".
inline constexpr TRyTipoOcorrencia ocRemessaRegistrar = 0;
inline constexpr TRyTipoOcorrencia ocRemessaBaixar = 1;
inline constexpr TRyTipoOcorrencia ocRemessaConcederAbatimento = 3;
inline constexpr TRyTipoOcorrencia ocRemessaCancelarAbatimento = 4;
inline constexpr TRyTipoOcorrencia ocRemessaConcederDesconto = 5;
inline constexpr TRyTipoOcorrencia ocRemessaCancelarDesconto = 6;
inline constexpr TRyTipoOcorrencia ocRemessaAlterarVencimento = 7;
inline constexpr TRyTipoOcorrencia ocRemessaProtestar = 9;
inline constexpr TRyTipoOcorrencia ocRemessaSustarProtestoBaixar = 11;
inline constexpr TRyTipoOcorrencia ocRemessaSustarProtesto = 12;
inline constexpr TRyTipoOcorrencia ocRemessaAlterarSeuNumero = 15;
inline constexpr TRyTipoOcorrencia ocRemessaAlterarOutrosDados = 16;
inline constexpr TRyTipoOcorrencia ocRemessaAlterarControleParticipante = 17;
inline constexpr TRyTipoOcorrencia ocRemessaTransfCessaoCredito = 19;
inline constexpr TRyTipoOcorrencia ocRemessaTransferenciaCarteira = 20;
inline constexpr TRyTipoOcorrencia ocRemessaDevTransferenciaCarteira = 21;
inline constexpr TRyTipoOcorrencia ocRemessaAcertarRateioCredito = 23;
inline constexpr TRyTipoOcorrencia ocRemessaCancelarRateioCredito = 24;
inline constexpr TRyTipoOcorrencia ocRemessaNaoProtestar = 26;
inline constexpr TRyTipoOcorrencia ocRemessaProtestoFinsFalimentares = 27;
// Return values start here, above the highest remittance value (27), so one byte tells both groups
// apart. They run up to 244, within the byte's 255.
inline constexpr TRyTipoOcorrencia ocRetornoAbatimentoCancelado = 41;
inline constexpr TRyTipoOcorrencia ocRetornoAbatimentoConcedido = 42;
inline constexpr TRyTipoOcorrencia ocRetornoAcertoControleParticipante = 43;
inline constexpr TRyTipoOcorrencia ocRetornoAcertoDepositaria = 45;
inline constexpr TRyTipoOcorrencia ocRetornoAlteracaoDadosRejeitados = 50;
inline constexpr TRyTipoOcorrencia ocRetornoAlteracaoOutrosDadosRejeitada = 56;
inline constexpr TRyTipoOcorrencia ocRetornoAlteracaoOutrosDadosConfirmada = 59;
inline constexpr TRyTipoOcorrencia ocRetornoBaixaAutomatica = 63;
inline constexpr TRyTipoOcorrencia ocRetornoBaixadoInstAgencia = 68;
inline constexpr TRyTipoOcorrencia ocRetornoBaixadoViaArquivo = 70;
inline constexpr TRyTipoOcorrencia ocRetornoBaixaPorProtesto = 74;
inline constexpr TRyTipoOcorrencia ocRetornoBaixaRejeitada = 76;
inline constexpr TRyTipoOcorrencia ocRetornoInstrucaoRejeitada = 87;
inline constexpr TRyTipoOcorrencia ocRetornoDebitoTarifas = 122;
inline constexpr TRyTipoOcorrencia ocRetornoDesagendamentoDebitoAutomatico = 123;
inline constexpr TRyTipoOcorrencia ocRetornoEntradaEmCartorio = 135;
inline constexpr TRyTipoOcorrencia ocRetornoRemessaCartorio = 139;
inline constexpr TRyTipoOcorrencia ocRetornoEntradaRejeitadaCEPIrregular = 141;
inline constexpr TRyTipoOcorrencia ocRetornoInstrucaoRecusada = 151;
inline constexpr TRyTipoOcorrencia ocRetornoCodigoIOFInvalido = 152;
// 154, 155, 156, 158 and 159 lie in the range EhLiquidacao tests, 154 to 160. The unnamed 157 and
// 160 would count as paid as well, and so would any new constant given a value in that range.
inline constexpr TRyTipoOcorrencia ocRetornoLiquidado = 154;
inline constexpr TRyTipoOcorrencia ocRetornoLiquidadoAposBaixa = 155;
inline constexpr TRyTipoOcorrencia ocRetornoLiquidadoEmCartorio = 156;
inline constexpr TRyTipoOcorrencia ocRetornoLiquidadoPorConta = 158;
inline constexpr TRyTipoOcorrencia ocRetornoLiquidadoSaldoRestante = 159;
inline constexpr TRyTipoOcorrencia ocRetornoOcorrenciasDoSacado = 166;
inline constexpr TRyTipoOcorrencia ocRetornoOutrasOcorrencias = 167;
inline constexpr TRyTipoOcorrencia ocRetornoProtestoConfirmado = 172;
inline constexpr TRyTipoOcorrencia ocRetornoConfirmacaoAlteracaoOutrosDados = 176;
// The 38 belongs to the name only; the value stored and compared is 189.
inline constexpr TRyTipoOcorrencia ocRetornoCodigo38 = 189;
inline constexpr TRyTipoOcorrencia ocRetornoRecebimentoInstrucaoProtestar = 190;
inline constexpr TRyTipoOcorrencia ocRetornoRecebimentoInstrucaoSustarProtesto = 191;
inline constexpr TRyTipoOcorrencia ocRetornoRegistroConfirmado = 195;
inline constexpr TRyTipoOcorrencia ocRetornoRegistroRecusado = 196;
inline constexpr TRyTipoOcorrencia ocRetornoRetiradoDeCartorio = 200;
inline constexpr TRyTipoOcorrencia ocRetornoTituloDDANaoReconhecido = 230;
inline constexpr TRyTipoOcorrencia ocRetornoTituloDDAReconhecido = 231;
inline constexpr TRyTipoOcorrencia ocRetornoTituloDDARecusadoCIP = 232;
inline constexpr TRyTipoOcorrencia ocRetornoTituloEmSer = 233;
inline constexpr TRyTipoOcorrencia ocRetornoTituloJaBaixado = 234;
inline constexpr TRyTipoOcorrencia ocRetornoTituloNaoExiste = 235;
inline constexpr TRyTipoOcorrencia ocRetornoTituloPagamentoCancelado = 236;
inline constexpr TRyTipoOcorrencia ocRetornoTituloPagoEmCheque = 237;
inline constexpr TRyTipoOcorrencia ocRetornoTransferenciaCarteiraBaixa = 240;
inline constexpr TRyTipoOcorrencia ocRetornoTransferenciaCarteiraEntrada = 241;
inline constexpr TRyTipoOcorrencia ocRetornoVencimentoAlterado = 244;
} // namespace oc

// Callers treat a returned title of this group as paid.
constexpr bool EhLiquidacao(TRyTipoOcorrencia tipo) { return tipo >= 154 && tipo <= 160; }

// Money in exact ten-thousandths (four decimals), as the bank values are kept.
struct Currency {
    // 12.34 is held as 123400. Sums are plain 64-bit additions without an overflow check.
    qint64 raw = 0;

    // Rounded to four places by ArredondaValor.
    static Currency fromDouble(double value);
    // Exact, with no double involved: 1234 cents become 123400.
    static constexpr Currency fromCents(qint64 cents) { return Currency{cents * 100}; }
    // The quotient may have no exact binary form, so equality is better tested on Currency itself
    // than on two doubles.
    double toDouble() const { return double(raw) / 10000.0; }
    // Rounded to cents by ArredondaValor.
    qint64 cents() const;
    // Looks at all four decimals: a raw value of 40, less than half a cent, is not zero.
    bool isZero() const { return raw == 0; }

    friend constexpr Currency operator+(Currency a, Currency b) { return Currency{a.raw + b.raw}; }
    Currency &operator+=(Currency o) { raw += o.raw; return *this; }
    // Compares raw and also supplies ==, so 123400 and 123401 differ although both are nearest to
    // 1234 cents.
    friend constexpr auto operator<=>(Currency a, Currency b) = default;
};

} // namespace tarvo::collection::engine
