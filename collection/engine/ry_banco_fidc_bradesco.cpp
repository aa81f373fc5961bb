/*
 * Writes the remittance records and computes the barcode, check digit and printed fields for
 * titles collected through Bradesco or the bank set in Numero. Each record is a field list turned
 * into a RecordLayout, filled by name through a RecordBuilder and appended to the caller's line
 * list. A file is made by one header call, then one detail call per title, then one trailer call,
 * all of the same width and on the same list, because sequence numbers come from the size of that
 * list. The 400 and 444 formats share their code, and a cnab444 flag picks the layout.
 */
#include "collection/engine/ry_banco_fidc_bradesco.h"

#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_boleto_utils.h"
#include "collection/engine/ry_layout_comum.h"

#include "framework/core/errors.h"
#include "framework/records/record_builder.h"

namespace tarvo::collection::engine {

using namespace records;

namespace {

// The 444 format is the 400 one plus a single field at position 401, so each record is described
// once and the extra field is appended here. The list is taken by value, so the push does not
// touch the caller's data.
std::vector<FieldSpec> com444(std::vector<FieldSpec> campos, bool cnab444, FieldSpec extra)
{
    if (cnab444)
        campos.push_back(extra);
    return campos;
}

// The fields run without a gap from 1 to 400, each starting where the one before ends: 118 + 277 =
// 395, where the sequence begins. The sequence is the constant 000001, so this record has to be
// the first line of the file.
std::vector<FieldSpec> camposHeader(bool cnab444)
{
    return com444({fixed(1, 11, "01REMESSA01"), fixed(12, 15, "COBRANCA"),
                   numeric("CodigoCedente", 27, 20), alpha("Nome", 47, 30),
                   numeric("Banco", 77, 3), alpha("NomeBanco", 80, 15), date("Data", 95, 6, "ddmmyy"),
                   blanks(101, 8), fixed(109, 2, "MX"), numeric("NumeroRemessa", 111, 7),
                   blanks(118, 277), fixed(395, 6, "000001")},
                  cnab444, blanks(401, 44));
}

// The positions must stay contiguous: widening one field means moving all that follow it. The
// names are the keys that detalhe fills, so a renamed field has to change in both places.
// DigitoNossoNumero is alpha because the check digit may be the letter P.
std::vector<FieldSpec> camposDetalhe(bool cnab444)
{
    return com444(
        {fixed(1, 1, "1"), zeros(2, 19), fixed(21, 1, "0"), numeric("Carteira", 22, 3),
         numeric("Agencia", 25, 5), numeric("Conta", 30, 7), alpha("ContaDigito", 37, 1),
         alpha("SeuNumero", 38, 25), fixed(63, 3, "000"), alpha("CodigoMulta", 66, 1),
         numeric("PercentualMulta", 67, 4), numeric("NossoNumero", 71, 11),
         alpha("DigitoNossoNumero", 82, 1), decimal("ValorDescontoDia", 83, 10, 2),
         alpha("CondicaoEmissao", 93, 1), blanks(94, 1), blanks(95, 10), blanks(105, 1),
         fixed(106, 1, "2"), blanks(107, 2), alpha("Movimento", 109, 2),
         alpha("NumeroDocumento", 111, 10), date("Vencimento", 121, 6, "ddmmyy"),
         decimal("ValorDocumento", 127, 13, 2), zeros(140, 8), alpha("Especie", 148, 2),
         fixed(150, 1, "N"), date("DataDocumento", 151, 6, "ddmmyy"), alpha("Instrucoes", 157, 4),
         decimal("ValorMoraJuros", 161, 13, 2), date("DataDesconto", 174, 6, "ddmmyy"),
         decimal("ValorDesconto", 180, 13, 2), decimal("ValorIOF", 193, 13, 2),
         decimal("ValorAbatimento", 206, 13, 2), alpha("TipoSacado", 219, 2),
         numeric("CNPJCPFSacado", 221, 14), alpha("NomeSacado", 235, 40),
         alpha("Endereco", 275, 40), blanks(315, 12), alpha("CEP", 327, 8),
         alpha("Mensagem", 335, 60), numeric("Sequencia", 395, 6)},
        cnab444, alpha("ChaveAcessoNFe", 401, 44));
}

// The sequence keeps position 395 in both widths, and in a 444 file the 44 extra blanks follow it
// instead of pushing it to the end.
std::vector<FieldSpec> camposTrailer(bool cnab444)
{
    return com444({fixed(1, 1, "9"), blanks(2, 393), numeric("Sequencia", 395, 6)}, cnab444,
                  blanks(401, 44));
}

const RecordLayout &layoutHeader(bool cnab444)
{
    // Both widths are built on the first call, whichever is asked for, and live until the program
    // ends, so the returned reference stays valid for any builder.
    static const RecordLayout l400(QStringLiteral("FIDC Bradesco 400 header"), 400, camposHeader(false), Coverage::Exact, true);
    static const RecordLayout l444(QStringLiteral("FIDC Bradesco 444 header"), 444, camposHeader(true), Coverage::Exact, true);
    return cnab444 ? l444 : l400;
}

const RecordLayout &layoutDetalhe(bool cnab444)
{
    // The two layouts differ by ChaveAcessoNFe alone, which only the 444 one has; a caller may
    // fill that name only when it asked for that width.
    static const RecordLayout l400(QStringLiteral("FIDC Bradesco 400 detalhe"), 400, camposDetalhe(false), Coverage::Exact, true);
    static const RecordLayout l444(QStringLiteral("FIDC Bradesco 444 detalhe"), 444, camposDetalhe(true), Coverage::Exact, true);
    return cnab444 ? l444 : l400;
}

const RecordLayout &layoutTrailer(bool cnab444)
{
    // The caller must ask for the width its header used.
    static const RecordLayout l400(QStringLiteral("FIDC Bradesco 400 trailer"), 400, camposTrailer(false), Coverage::Exact, true);
    static const RecordLayout l444(QStringLiteral("FIDC Bradesco 444 trailer"), 444, camposTrailer(true), Coverage::Exact, true);
    return cnab444 ? l444 : l400;
}

// The message record keeps its 400 positions inside a 444 file too.
const RecordLayout &mensagem()
{
    // Positions 367 to 394 repeat the portfolio, branch, account and nosso número of the title
    // record before it, which ties the message to its title. Four lines of 80 fill 2 to 321.
    static const RecordLayout l(QStringLiteral("FIDC Bradesco mensagem"), 400,
        {fixed(1, 1, "2"), alpha("Linha2", 2, 80), alpha("Linha3", 82, 80), alpha("Linha4", 162, 80),
         alpha("Linha5", 242, 80), zeros(322, 38), blanks(360, 7), numeric("Carteira", 367, 3),
         numeric("Agencia", 370, 5), numeric("Conta", 375, 7), alpha("ContaDigito", 382, 1),
         numeric("NossoNumero", 383, 11), alpha("DigitoNossoNumero", 394, 1),
         numeric("Sequencia", 395, 6)},
        Coverage::Exact, true);
    return l;
}

// Gives the two-character movement code of the title record. A new registration has no case of its
// own and takes 01 through the default, as does a type not listed. The result also steers
// instrucoes, which compares it with 31.
QString codigoMovimento(TRyTipoOcorrencia tipo)
{
    using namespace oc;
    switch (tipo) {
    case ocRemessaBaixar: return QStringLiteral("02");
    case ocRemessaConcederAbatimento: return QStringLiteral("04");
    case ocRemessaCancelarAbatimento: return QStringLiteral("05");
    case ocRemessaAlterarVencimento: return QStringLiteral("06");
    case ocRemessaProtestar: return QStringLiteral("09");
    case ocRemessaSustarProtestoBaixar: return QStringLiteral("18");
    case ocRemessaSustarProtesto: return QStringLiteral("19");
    case ocRemessaAlterarSeuNumero: return QStringLiteral("08");
    case ocRemessaAlterarOutrosDados: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

// Turns a document abbreviation into its two-digit code, so DM becomes 01. Text that is not in the
// table is passed on as it is, which lets a title that already holds a code such as 02 keep it.
// The lookup is case-sensitive, after trimming.
QString especie(const QString &especieDoc)
{
    const QString e = especieDoc.trimmed();
    static const QHash<QString, QString> siglas{
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")},
        {QStringLiteral("NS"), QStringLiteral("03")}, {QStringLiteral("CS"), QStringLiteral("04")},
        {QStringLiteral("ND"), QStringLiteral("11")}, {QStringLiteral("DS"), QStringLiteral("12")},
        {QStringLiteral("OU"), QStringLiteral("99")}};
    return EspecieSemCodigo(siglas.value(e, e));
}

// Fills the four characters at 157 from the first source that applies: days to protest, then the
// fixed value for movement 31, then the title's own two instructions at two digits each.
QString instrucoes(const TRyTitulo &t, const QString &movimento)
{
    // A protest date equal to or before the due date does not count and falls through to the next
    // rules. With the due date on 10 March and protest on 15 March the result is 0605.
    if (t.DataProtesto.isValid() && t.DataProtesto > t.Vencimento) {
        // two digits of days after "06": more is refused, never cut to another count
        const qint64 dias = DiasEntreDatas(t.Vencimento, t.DataProtesto);
        if (dias > 99)
            throw Error(TextoMensagem(
                QStringLiteral("Os %1 dias de protesto não cabem no campo Instrucoes (até 99 dias).").arg(dias)));
        return QStringLiteral("06") + InteiroComZeros(dias, 2);
    }
    // This comes after the protest test, so a change of other data that has a later protest date
    // still sends 06 and the days. Otherwise Instrucao1 and Instrucao2 are not looked at for this
    // movement.
    if (movimento == u"31")
        return QStringLiteral("9999");
    const QString campo = QStringLiteral("Instrucoes");
    return CompletaZerosEsquerda(CodigoInstrucao(campo, t.Instrucao1), 2) +
           CompletaZerosEsquerda(CodigoInstrucao(campo, t.Instrucao2), 2);
}

} // namespace

// Numero and Nome are defaults that the portfolio's bank may replace, which is why Numero is
// checked again before use. The sizes are the widths that ConfereCampos and CodigoBarras hold the
// branch, portfolio and account to.
TRyBancoFidcBradesco::TRyBancoFidcBradesco(TRyBanco &banco) : TRyBancoClass(banco)
{
    Digito = 2;
    Nome = QStringLiteral("Bradesco");
    Numero = 237;
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoCarteira = 2;
    TamanhoConta = 7;
}

// Runs first in cabecalho and CodigoBarras, so a refused number stops them before anything is
// built or appended.
void TRyBancoFidcBradesco::confereBancoImpresso() const
{
    // a bank number of another width would shift the header and the barcode
    if (Numero <= 0 || Numero > 999)
        throw Error(TextoMensagem(QStringLiteral("Número do banco impresso no boleto inválido: %1").arg(Numero)));
}

// The digit covers the portfolio followed by the nosso número, as the title holds them. CalcDigito
// is shared by the object's calculations, so it is reset before its settings are made; without
// that, values left by an earlier one could enter this digit. A remainder of 1 gives the letter P,
// so callers must treat the result as text, not as a number.
QString TRyBancoFidcBradesco::DigitoNossoNumero(const TRyTitulo &titulo)
{
    CalcDigito.Reset();
    CalcDigito.PesoFinal = 7;
    CalcDigito.Documento = titulo.Carteira() + titulo.NossoNumero();
    CalcDigito.Calcular();
    if (CalcDigito.ModuloFinal() == 1)
        return QStringLiteral("P");
    return QString::number(CalcDigito.DigitoFinal());
}

// Reads a movement code back into its type. Each code that a case of codigoMovimento writes must
// return to the same type here, so a change in one switch belongs in the other. Code 1 and unknown
// codes are taken as a registration.
TRyTipoOcorrencia TRyBancoFidcBradesco::CodigoParaOcorrenciaRemessa(int codigo)
{
    using namespace oc;
    switch (codigo) {
    case 2: return ocRemessaBaixar;
    case 3: return ocRemessaProtestoFinsFalimentares;
    case 4: return ocRemessaConcederAbatimento;
    case 5: return ocRemessaCancelarAbatimento;
    case 6: return ocRemessaAlterarVencimento;
    case 7: return ocRemessaAlterarControleParticipante;
    case 8: return ocRemessaAlterarSeuNumero;
    case 9: return ocRemessaProtestar;
    case 18: return ocRemessaSustarProtestoBaixar;
    case 19: return ocRemessaSustarProtesto;
    case 22: return ocRemessaTransfCessaoCredito;
    case 23: return ocRemessaTransferenciaCarteira;
    case 24: return ocRemessaDevTransferenciaCarteira;
    case 31: return ocRemessaAlterarOutrosDados;
    case 68: return ocRemessaAcertarRateioCredito;
    case 69: return ocRemessaCancelarRateioCredito;
    default: return ocRemessaRegistrar;
    }
}

// The strings CampoNumerico returns are dropped here, since the calls serve for their checks. The
// detail writer relies on this having run before the file is begun, and CodigoBarras calls it
// itself.
void TRyBancoFidcBradesco::ConfereCampos(const TRyTitulo &titulo)
{
    const TRyCedente &c = titulo.Boleto().Cedente();
    ConfereTitulo(titulo);
    CampoNumerico(QStringLiteral("Agência"), c.Agencia(), TamanhoAgencia);
    CampoNumerico(QStringLiteral("Conta"), c.Conta(), TamanhoConta);
    CampoDigito(QStringLiteral("Dígito da conta"), c.ContaDigito);
    CampoNumerico(QStringLiteral("Carteira"), titulo.Carteira(), TamanhoCarteira);
}

// Assembles the 44 positions in two passes: first the 43 that do not include the general check
// digit, then the final text with that digit put in as the fifth position.
QString TRyBancoFidcBradesco::CodigoBarras(const TRyTitulo &titulo)
{
    confereBancoImpresso();
    ConfereCampos(titulo);
    const TRyCedente &c = titulo.Boleto().Cedente();
    const QString banco = InteiroComZeros(Numero, 3);
    // The widths add up to 43: bank 3, currency 1, due-date factor 4, amount 10, then 25 of free
    // field made of branch 4, portfolio 2, nosso número 11, account 7 and a closing zero. A part
    // of another width would displace all that follows it.
    const QString codigo43 =
        banco + u'9' + FatorVencimento(titulo.Vencimento) + CampoValor(titulo.ValorDocumento) +
        CampoNumerico(QStringLiteral("Agência"), c.Agencia(), TamanhoAgencia) +
        CampoNumerico(QStringLiteral("Carteira"), titulo.Carteira(), TamanhoCarteira) +
        CampoNumerico(QStringLiteral("Nosso número"), titulo.NossoNumero(), 11) +
        CampoNumerico(QStringLiteral("Conta"), c.Conta(), TamanhoConta) + u'0';
    // The first four characters, bank and currency, are written again before the digit, so the
    // rest is taken from index 4: 4 + 1 + 39 = 44.
    return banco + u'9' + DigitoCodigoBarras(codigo43) + codigo43.mid(4, 39);
}

QString TRyBancoFidcBradesco::CampoNossoNumero(TRyTitulo &titulo)
{
    // Portfolio 09 and number 12345678901 print as 09/12345678901- followed by the check digit,
    // which is worked out anew on each call.
    return titulo.Carteira() + u'/' + titulo.NossoNumero() + u'-' + DigitoNossoNumero(titulo);
}

QString TRyBancoFidcBradesco::CampoAgenciaCodigoCedente(const TRyTitulo &titulo)
{
    const TRyCedente &c = titulo.Boleto().Cedente();
    // Branch 1234, account 0056789 and digit 0 print as 1234/0056789-0; the branch's own digit is
    // left out.
    return c.Agencia() + u'/' + c.Conta() + u'-' + c.ContaDigito;
}

// Does not clear the list, so it has to arrive empty: the header's sequence is fixed at 1 and
// later records count from the list's size.
void TRyBancoFidcBradesco::cabecalho(int numeroRemessa, TRyLinhas &linhas, bool cnab444)
{
    confereBancoImpresso();
    const TRyCedente &c = Boleto().Cedente();
    RecordBuilder h(layoutHeader(cnab444));
    h.text("CodigoCedente", c.CodigoCedente.trimmed())
        .text("Nome", c.Nome)
        .number("Banco", Numero)
        .text("NomeBanco", Nome)
        .date("Data", Boleto().today())
        .number("NumeroRemessa", numeroRemessa);
    linhas << h.record();
}

// The public methods only fix the width; mixing the 400 and 444 ones in a file would give lines of
// different lengths.
void TRyBancoFidcBradesco::GerarRemessa400(int numeroRemessa, TRyLinhas &linhas) { cabecalho(numeroRemessa, linhas, false); }
void TRyBancoFidcBradesco::CabecalhoRemessa444(int numeroRemessa, TRyLinhas &linhas) { cabecalho(numeroRemessa, linhas, true); }
void TRyBancoFidcBradesco::DetalheRemessa400(TRyTitulo &t, TRyLinhas &linhas) { detalhe(t, linhas, false); }
void TRyBancoFidcBradesco::DetalheRemessa444(TRyTitulo &t, TRyLinhas &linhas) { detalhe(t, linhas, true); }

// Appends the title record and, when the title has more than one message line, a second record
// with the others. One title can thus use two sequence numbers.
void TRyBancoFidcBradesco::detalhe(TRyTitulo &t, TRyLinhas &linhas, bool cnab444)
{
    const TRyCedente &c = Boleto().Cedente();
    // Any setting other than issue by the client counts as issue by the bank, and this drives both
    // CondicaoEmissao and the digit below.
    const bool bancoEmite = c.ResponEmissao != TRyResponEmissao::RytbCliEmite;
    // With issue by the bank the title may have no number yet; there is then nothing to compute a
    // digit from, and 0 is sent.
    const QString digito = (bancoEmite && t.NossoNumero().isEmpty()) ? QStringLiteral("0") : DigitoNossoNumero(t);
    // checked by ConfereCampos before the file was begun: digits that fit their fields
    const QString carteira = t.Carteira().trimmed();
    const QString agencia = c.Agencia().trimmed();
    const QString conta = c.Conta().trimmed();
    const QString movimento = codigoMovimento(t.Ocorrencia.Tipo);
    const TRySacado &s = t.Sacado;
    RecordBuilder d(layoutDetalhe(cnab444));
    // Amounts are passed as raw integers with four decimals and land in fields with two: 150.25 is
    // raw 1502500 and is written as 15025 with leading zeros. The fine goes as hundredths of a
    // percent, so 2% is 200, and a negative one is sent as 0 with code 0. A discount date before
    // 2000 is treated as no date. The first message line travels in this record.
    d.digits("Carteira", carteira)
        .digits("Agencia", agencia)
        .digits("Conta", conta)
        .text("ContaDigito", c.ContaDigito)
        .text("SeuNumero", t.SeuNumero)
        .text("CodigoMulta", t.PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("0"))
        .number("PercentualMulta", std::max<qint64>(Currency::fromDouble(t.PercentualMulta).cents(), 0))
        .digits("NossoNumero", t.NossoNumero())
        .text("DigitoNossoNumero", digito)
        .decimal("ValorDescontoDia", t.ValorDescontoDia.raw, 4)
        .text("CondicaoEmissao", bancoEmite ? QStringLiteral("1") : QStringLiteral("2"))
        .text("Movimento", movimento)
        .text("NumeroDocumento", t.NumeroDocumento)
        .date("Vencimento", t.Vencimento)
        .decimal("ValorDocumento", t.ValorDocumento.raw, 4)
        .text("Especie", especie(t.EspecieDoc))
        .date("DataDocumento", t.DataDocumento)
        .text("Instrucoes", instrucoes(t, movimento))
        .decimal("ValorMoraJuros", t.ValorMoraJuros.raw, 4)
        .date("DataDesconto", t.DataDesconto.isValid() && t.DataDesconto >= QDate(2000, 1, 1) ? t.DataDesconto : QDate())
        .decimal("ValorDesconto", t.ValorDesconto.raw, 4)
        .decimal("ValorIOF", t.ValorIOF.raw, 4)
        .decimal("ValorAbatimento", t.ValorAbatimento.raw, 4)
        .text("TipoSacado", CodigoPessoa400(s.Pessoa))
        .digits("CNPJCPFSacado", SomenteDigitos(s.CNPJCPF))
        .text("NomeSacado", s.NomeSacado)
        .text("Endereco", QStringList{s.Logradouro, s.Numero, s.Bairro, s.Cidade, s.UF}.join(u' '))
        .text("CEP", CepSacado(s)) // a stored "13010-100" would lose its last digit
        .text("Mensagem", t.Mensagem.value(0))
        .number("Sequencia", linhas.size() + 1);
    // The 400 layout has no field of this name, so it is filled only for the wider record.
    if (cnab444)
        d.text("ChaveAcessoNFe", ChaveNFeTitulo(t, QStringLiteral("ChaveAcessoNFe")));
    // The title record must be appended before the message is built, because the message takes its
    // number from the list's new size.
    linhas << d.record();
    if (t.Mensagem.size() < 2)
        return;
    // lines beyond the fifth have no place in the record
    RecordBuilder m(mensagem());
    m.text("Linha2", t.Mensagem.value(1))
        .text("Linha3", t.Mensagem.value(2))
        .text("Linha4", t.Mensagem.value(3))
        .text("Linha5", t.Mensagem.value(4))
        .digits("Carteira", carteira)
        .digits("Agencia", agencia)
        .digits("Conta", conta)
        .text("ContaDigito", c.ContaDigito)
        .digits("NossoNumero", t.NossoNumero())
        .text("DigitoNossoNumero", digito)
        .number("Sequencia", linhas.size() + 1);
    linhas << m.record();
}

// The trailer counts itself: after a header, one title and one message record it is number 4. It
// must come last, or the numbers after it would no longer close the file.
void TRyBancoFidcBradesco::TrailerRemessa400(TRyLinhas &linhas)
{
    RecordBuilder tr(layoutTrailer(false));
    tr.number("Sequencia", linhas.size() + 1);
    linhas << tr.record();
}

// Same count as the 400 trailer, in the width that CabecalhoRemessa444 opened.
void TRyBancoFidcBradesco::TrailerRemessa444(TRyLinhas &linhas)
{
    RecordBuilder tr(layoutTrailer(true));
    tr.number("Sequencia", linhas.size() + 1);
    linhas << tr.record();
}

} // namespace tarvo::collection::engine
