// Santander CNAB 400: header, title and message records, trailer, and the return.
#include "collection/engine/ry_banco_santander.h"

#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_boleto_utils.h"
#include "collection/engine/ry_layout_comum.h"

#include "framework/core/errors.h"
#include "framework/records/record_builder.h"
#include "framework/records/record_reader.h"

namespace tarvo::collection::engine {

using namespace records;

namespace {

// Each field is given by its one-based start and its length, and together they cover positions 1
// to 400 without a gap, as Coverage::Exact asks. Changing one width means moving the fields after
// it. The layout is a function-local static, built on the first call and shared from then on. The
// record's own sequence is the fixed "000001", so the header has to be the first line.
const RecordLayout &header400()
{
    static const RecordLayout l(QStringLiteral("Santander 400 header"), 400,
        {fixed(1, 11, "01REMESSA01"), fixed(12, 15, "COBRANCA"),
         numeric("CodigoTransmissao", 27, 20), alpha("Nome", 47, 30),
         fixed(77, 3, "033"), fixed(80, 15, "SANTANDER"), date("Data", 95, 6, "ddmmyy"),
         zeros(101, 16), blanks(117, 275), fixed(392, 3, "000"), fixed(395, 6, "000001")},
        Coverage::Exact, true);
    return l;
}

// One title's main record. The number and its check digit are separate fields here, seven
// positions from 63 and one at 70, while the return layout reads the same eight positions as a
// single field. Dates carry a two-digit year, and amounts take thirteen positions with two
// decimals.
const RecordLayout &detalhe400()
{
    static const RecordLayout l(QStringLiteral("Santander 400 detalhe"), 400,
        {fixed(1, 1, "1"), alpha("TipoInscricao", 2, 2), numeric("CNPJCPF", 4, 14),
         alpha("CodigoTransmissao", 18, 20), alpha("SeuNumero", 38, 25),
         numeric("NossoNumero", 63, 7), alpha("DigitoNossoNumero", 70, 1),
         date("DataAbatimento", 71, 6, "ddmmyy"), blanks(77, 1), alpha("CodigoMulta", 78, 1),
         numeric("PercentualMulta", 79, 4), fixed(83, 2, "00"), zeros(85, 13), blanks(98, 4),
         date("DataMoraJuros", 102, 6, "ddmmyy"), alpha("Carteira", 108, 1),
         alpha("Movimento", 109, 2), alpha("NumeroDocumento", 111, 10),
         date("Vencimento", 121, 6, "ddmmyy"), decimal("ValorDocumento", 127, 13, 2),
         fixed(140, 3, "033"), numeric("AgenciaCobradora", 143, 5), alpha("Especie", 148, 2),
         alpha("Aceite", 150, 1), date("DataDocumento", 151, 6, "ddmmyy"),
         alpha("Instrucao1", 157, 2).zeros(), alpha("Instrucao2", 159, 2).zeros(),
         decimal("ValorMoraJuros", 161, 13, 2), date("DataDesconto", 174, 6, "ddmmyy"),
         decimal("ValorDesconto", 180, 13, 2), decimal("ValorIOF", 193, 13, 2),
         decimal("ValorAbatimento", 206, 13, 2), alpha("TipoSacado", 219, 2),
         numeric("CNPJCPFSacado", 221, 14), alpha("NomeSacado", 235, 40),
         alpha("Endereco", 275, 40), alpha("Bairro", 315, 12), alpha("CEP", 327, 8),
         alpha("Cidade", 335, 15), alpha("UF", 350, 2), alpha("Avalista", 352, 30),
         fixed(382, 2, " I"), alpha("UltimoDigitoConta", 384, 1), alpha("ContaDigito", 385, 1),
         blanks(386, 6), numeric("DiasProtesto", 392, 2), blanks(394, 1),
         numeric("Sequencia", 395, 6)},
        Coverage::Exact, true);
    return l;
}

// An extra line of text belonging to the title record before it. The assignor's fields are the
// same on every such line, so cedente400() fills them once into a template and DetalheRemessa400
// adds just the text and the sequence.
const RecordLayout &mensagem400()
{
    static const RecordLayout l(QStringLiteral("Santander 400 mensagem"), 400,
        {fixed(1, 1, "2"), blanks(2, 16), alpha("CodigoTransmissao", 18, 20).zeros(),
         blanks(38, 10), fixed(48, 2, "01"), alpha("Mensagem", 50, 333), fixed(383, 1, "I"),
         alpha("UltimoDigitoConta", 384, 1), alpha("ContaDigito", 385, 1), blanks(386, 9),
         numeric("Sequencia", 395, 6)},
        Coverage::Exact, true);
    return l;
}

// Closes the remittance with the line count and the sum of the title values, both supplied by
// TrailerRemessa400.
const RecordLayout &trailer400()
{
    static const RecordLayout l(QStringLiteral("Santander 400 trailer"), 400,
        {fixed(1, 1, "9"), numeric("Quantidade", 2, 6), decimal("Total", 8, 13, 2),
         zeros(21, 374), numeric("Sequencia", 395, 6)},
        Coverage::Exact, true);
    return l;
}

// The record writes years with two digits, so a date in 1926 would read like one in 2026. Anything
// before 2000, as well as an invalid date, is passed on as a null QDate.
QDate desde2000(const QDate &d) { return d.isValid() && d >= QDate(2000, 1, 1) ? d : QDate(); }

// Turns the document kind's letters into the two-digit code: "DM" gives "01" and "DS" gives "06".
// Text that is not in the table, such as a code already typed as "04", goes on unchanged after
// trimming. The lookup is case-sensitive.
QString especie400(const QString &especieDoc)
{
    const QString e = especieDoc.trimmed();
    static const QHash<QString, QString> siglas{
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")},
        {QStringLiteral("NS"), QStringLiteral("03")}, {QStringLiteral("RC"), QStringLiteral("05")},
        {QStringLiteral("DS"), QStringLiteral("06")}, {QStringLiteral("LC"), QStringLiteral("07")}};
    return EspecieSemCodigo(siglas.value(e, e));
}

// The 7-digit field holds the number without its leading zeros: a longer one would be cut
// into another title's number.
QString nossoNumero7(const QString &nossoNumero)
{
    // Leading zeros are counted but the last character is kept, so "000" becomes "0" and an empty
    // number stays empty. "00001234567" loses four zeros and fits as "1234567", while "12345678"
    // still has eight characters and throws.
    qsizetype zeros = 0;
    while (nossoNumero.size() - zeros > 1 && nossoNumero[zeros] == u'0')
        ++zeros;
    if (nossoNumero.size() - zeros > 7)
        throw Error(TextoMensagem(QStringLiteral("Tamanho Máximo do Nosso Número é: 7")));
    return zeros == 0 ? nossoNumero : nossoNumero.mid(zeros);
}

} // namespace

// Returns the assignor's values as the records need them, kept between titles so that a long
// remittance does not work them out again each time. The result refers to a member: a later call
// made after the assignor has changed rewrites it in place.
TRyBancoSantander::Cedente400 &TRyBancoSantander::cedente400()
{
    const TRyCedente &c = Boleto().Cedente();
    Cedente400 &k = cedente400_;
    // These six source fields are the cache key. A value derived from another assignor field may
    // be added to the cache only if that field is compared here too, otherwise a changed assignor
    // would keep the old value.
    if (k.feito && k.cnpjcpf == c.CNPJCPF() && k.codigoTransmissao == c.CodigoTransmissao &&
        k.conta == c.Conta() && k.agencia == c.Agencia() && k.agenciaDigito == c.AgenciaDigito &&
        k.contaDigito == c.ContaDigito)
        return k;
    // Replacing the whole struct also drops what is filled later on demand: the collecting branch
    // with agenciaFeita, and the codigoConferido mark. Both are then worked out again for the new
    // assignor.
    k = Cedente400{};
    k.cnpjcpf = c.CNPJCPF();
    k.codigoTransmissao = c.CodigoTransmissao;
    k.conta = c.Conta();
    k.agencia = c.Agencia();
    k.agenciaDigito = c.AgenciaDigito;
    k.contaDigito = c.ContaDigito;
    k.documento = SomenteDigitos(c.CNPJCPF().trimmed());
    k.codigo = c.CodigoTransmissao.trimmed();
    // the bank reads the code from the left, zeros after it
    k.transmissao = CompletaDireita(k.codigo, 20, u'0');
    // The last character of the account goes in a position of its own, 384, apart from the
    // account's check digit at 385. Account "01234567" gives "7"; an empty account gives an empty
    // text.
    k.ultimoConta = c.Conta().right(1);
    // Template for the message lines, holding everything that depends on the assignor alone. It is
    // built after k.codigo and k.ultimoConta because it reads them.
    RecordBuilder m(mensagem400());
    m.text("CodigoTransmissao", k.codigo)
        .text("UltimoDigitoConta", k.ultimoConta)
        .text("ContaDigito", c.ContaDigito);
    k.mensagem = m.record();
    // Set last, so a failure while building the template leaves the cache marked as not done and
    // the next call starts over.
    k.feito = true;
    return k;
}

// The branch followed by its digit, for the five-position AgenciaCobradora field. It is worked out
// on first use rather than in cedente400(), so an assignor whose titles do not need it is not held
// to a numeric branch and digit.
const QString &TRyBancoSantander::agenciaCobradora400()
{
    Cedente400 &k = cedente400();
    if (!k.agenciaFeita) {
        const TRyCedente &c = Boleto().Cedente();
        k.agenciaCobradora =
            CampoNumerico(QStringLiteral("Agência"), c.Agencia(), TamanhoAgencia) +
            CampoNumerico(QStringLiteral("Dígito da agência"), c.AgenciaDigito, 1);
        // Reached only when both parts were accepted. If either call throws, the flag stays false
        // and the next title checks the branch again.
        k.agenciaFeita = true;
    }
    return k.agenciaCobradora;
}

void TRyBancoSantander::GerarRemessa400(int, TRyLinhas &linhas)
{
    const TRyCedente &c = Boleto().Cedente();
    // a code cut to its twenty positions would be another assignor's
    if (!c.CodigoTransmissao.trimmed().isEmpty())
        CampoNumerico(QStringLiteral("Código de transmissão"), c.CodigoTransmissao, 20, true);
    // The total is a member that outlives the remittance; without this reset a second file from
    // the same object would start from the first one's sum.
    totalRemessa400_ = Currency{};
    RecordBuilder h(header400());
    h.text("CodigoTransmissao", c.CodigoTransmissao.trimmed())
        .text("Nome", c.Nome)
        .date("Data", Boleto().today());
    linhas << h.record();
}

// Appends one detail record for the title and then its message lines. The title is modified on the
// way: the "Sofisa" mark and the prefix leave NumeroDocumento, and the instruction codes are
// replaced by their normalised form, possibly with the protest code added. The title's value is
// also added to the total that the trailer writes.
void TRyBancoSantander::DetalheRemessa400(TRyTitulo &t, TRyLinhas &linhas)
{
    const TRyCedente &c = Boleto().Cedente();
    // the correspondent variant: "Sofisa" in the document number, the prefix after the "."
    const bool sofisa = t.NumeroDocumento.contains(QStringLiteral("Sofisa"));
    QString prefixo;
    QString digito;
    // Done first, so a number that is too long throws before the title, the running total or the
    // lines have been touched.
    QString nossoNumero = nossoNumero7(t.NossoNumero());
    if (sofisa) {
        // "Sofisa123.45" becomes "123.45" and splits at the first dot: the document number is
        // "123" and the prefix "45". Without a dot the prefix is empty and the whole remainder is
        // the document number.
        QString documento = t.NumeroDocumento;
        documento.remove(QStringLiteral("Sofisa"));
        const qsizetype ponto = documento.indexOf(u'.');
        prefixo = ponto >= 0 ? documento.mid(ponto + 1) : QString();
        t.NumeroDocumento = ponto >= 0 ? documento.left(ponto) : documento;
        // DigitoNossoNumero takes the number from the title, so the title holds prefix and number
        // joined for that one call: prefix "45" and number "1234567" give "451234567". The saved
        // number is put back afterwards, and the record itself receives the number without the
        // prefix.
        const QString guardado = t.NossoNumero();
        t.SetNossoNumero(prefixo + nossoNumero);
        digito = DigitoNossoNumero(t);
        t.SetNossoNumero(guardado);
    } else {
        digito = DigitoNossoNumero(t);
    }
    // the record's one position takes the wallet's code, never the first digit of a longer one
    QString carteiraTexto = t.Carteira().trimmed();
    // Three wallets have a one-digit code: 101 gives 5, 201 gives 6 and 102 gives 4. Other numbers
    // stay as they are, so a wallet already typed as "5" works too. Text that is not a number
    // converts to 0 here but keeps its own text for the check below.
    int carteira = carteiraTexto.toInt();
    switch (carteira) {
    case 101: carteira = 5; break;
    case 201: carteira = 6; break;
    case 102: carteira = 4; break;
    default: break;
    }
    // An empty wallet skips the check and goes to the record as empty text.
    if (!carteiraTexto.isEmpty()) {
        // At most nine digits always fit an int, so the converted number can be trusted to match
        // the text. Writing it back applies the code and drops leading zeros: "101" and "05" both
        // become "5". Longer or non-numeric text reaches CampoNumerico as typed.
        if (TextoSoDigitos(carteiraTexto) && TamanhoTexto(carteiraTexto) <= 9)
            carteiraTexto = QString::number(carteira);
        carteiraTexto = CampoNumerico(QStringLiteral("Carteira"), carteiraTexto, 1);
    }
    Cedente400 &k = cedente400();
    // Only wallet code 5 outside the correspondent variant names a collecting branch; the others
    // send zeros. The conditional calls agenciaCobradora400() just in the first case, which keeps
    // its check away from the other wallets.
    const QString agenciaCobradora =
        (carteira == 5 && !sofisa) ? agenciaCobradora400() : QStringLiteral("00000");
    totalRemessa400_ += t.ValorDocumento;

    // Normalised before the protest step, which compares both codes with "06" and tests the first
    // for being empty.
    t.Instrucao1 = CodigoInstrucao(QStringLiteral("Instrucao1"), t.Instrucao1);
    t.Instrucao2 = CodigoInstrucao(QStringLiteral("Instrucao2"), t.Instrucao2);
    // a count of days the field cannot hold is refused by the record, never cut to its digits
    qint64 diasProtesto = 0;
    // A protest date on or before the due date is ignored: the count stays 0 and no instruction is
    // added. With the protest five days after the due date the field gets 5.
    if (t.DataProtesto.isValid() && t.DataProtesto > t.Vencimento) {
        diasProtesto = DiasEntreDatas(t.Vencimento, t.DataProtesto);
        // A protest needs instruction "06" in one of the two slots. It takes the first slot when
        // that is empty, otherwise the second, replacing what the second held: "02" and "08"
        // become "02" and "06".
        if (t.Instrucao1 != u"06" && t.Instrucao2 != u"06") {
            if (!t.Instrucao1.isEmpty())
                t.Instrucao2 = QStringLiteral("06");
            else
                t.Instrucao1 = QStringLiteral("06");
        }
    }
    const QString &documentoCedente = k.documento;
    // The result is discarded because only the refusal matters here. The mark lives in the cached
    // assignor, so the code is checked once for a run of titles and again when the assignor
    // changes. An empty code is let through.
    if (!k.codigo.isEmpty() && !k.codigoConferido) {
        CampoNumerico(QStringLiteral("Código de transmissão"), k.codigo, 20, true);
        k.codigoConferido = true;
    }
    // the correspondent reads the code from the right, zeros before it
    const QString transmissao = sofisa ? CompletaEsquerda(k.codigo, 20, u'0') : k.transmissao;
    const QString &ultimoConta = k.ultimoConta;
    const TRySacado &s = t.Sacado;
    RecordBuilder d(detalhe400());
    // More than twelve digits means a company, so fourteen give "02" and eleven give "01". Amounts
    // are passed as raw ten-thousandths, and the argument 4 states that scale: 1005000 is 100.50.
    // The fine's percentage goes in hundredths, 2.5 as 250, with a negative one sent as 0. The
    // guarantor is left empty when the assignor is a company. For the first title after the header
    // linhas holds one line, so its sequence is 2.
    d.text("TipoInscricao", documentoCedente.size() > 12 ? QStringLiteral("02") : QStringLiteral("01"))
        .digits("CNPJCPF", documentoCedente)
        .text("CodigoTransmissao", transmissao)
        .text("SeuNumero", t.SeuNumero)
        .digits("NossoNumero", nossoNumero)
        .text("DigitoNossoNumero", digito)
        .date("DataAbatimento", desde2000(t.DataAbatimento))
        .text("CodigoMulta", t.PercentualMulta > 0 ? QStringLiteral("4") : QStringLiteral("0"))
        .number("PercentualMulta", std::max<qint64>(Currency::fromDouble(t.PercentualMulta).cents(), 0))
        .date("DataMoraJuros", desde2000(t.DataMoraJuros))
        .text("Carteira", carteiraTexto)
        .text("Movimento", CodigoMovimentoSantander(t.Ocorrencia.Tipo, false))
        .text("NumeroDocumento", t.NumeroDocumento)
        .date("Vencimento", t.Vencimento)
        .decimal("ValorDocumento", t.ValorDocumento.raw, 4)
        .digits("AgenciaCobradora", agenciaCobradora)
        .text("Especie", especie400(t.EspecieDoc))
        .text("Aceite", t.Aceite == TRyAceite::atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date("DataDocumento", t.DataDocumento)
        .text("Instrucao1", t.Instrucao1)
        .text("Instrucao2", t.Instrucao2)
        .decimal("ValorMoraJuros", t.ValorMoraJuros.raw, 4)
        .date("DataDesconto", desde2000(t.DataDesconto))
        .decimal("ValorDesconto", t.ValorDesconto.raw, 4)
        .decimal("ValorIOF", t.ValorIOF.raw, 4)
        .decimal("ValorAbatimento", t.ValorAbatimento.raw, 4)
        .text("TipoSacado", CodigoPessoa400(s.Pessoa))
        .digits("CNPJCPFSacado", SomenteDigitos(s.CNPJCPF))
        .text("NomeSacado", s.NomeSacado)
        .text("Endereco", s.Logradouro + u' ' + s.Numero)
        .text("Bairro", s.Bairro)
        .text("CEP", CepSacado(s))
        .text("Cidade", s.Cidade)
        .text("UF", s.UF)
        .text("Avalista", c.TipoInscricao == TRyPessoa::RypJuridica ? QString() : s.NomeAvalista())
        .text("UltimoDigitoConta", ultimoConta)
        .text("ContaDigito", c.ContaDigito)
        .number("DiasProtesto", diasProtesto)
        .number("Sequencia", linhas.size() + 1);
    linhas << d.record();

    // Starts from the assignor's template and sets the two fields that differ. The capture is by
    // reference, so each call sees the lines already appended: after a detail numbered 2, two
    // messages get 3 and 4.
    const auto mensagem = [&](QStringView texto) {
        RecordBuilder m(mensagem400(), k.mensagem);
        m.text("Mensagem", texto).number("Sequencia", linhas.size() + 1);
        linhas << m.record();
    };
    // The correspondent variant joins all the texts with spaces into a single record of 333
    // positions, and writes it even when the title has no message. The ordinary variant writes one
    // record per text, hence none for a title without messages.
    if (sofisa)
        mensagem(CompletaDireita(t.Mensagem.join(u' '), 333));
    else
        // each line in its first fifty positions, the rest of the field blank
        for (const QString &linha : t.Mensagem)
            mensagem(QStringView(linha).left(50));
}

// Has to be the last call of the remittance. The count includes the trailer itself: with a header,
// one detail and one message already in linhas, both Quantidade and Sequencia are 4. The total is
// the sum gathered by DetalheRemessa400 since GerarRemessa400 cleared it.
void TRyBancoSantander::TrailerRemessa400(TRyLinhas &linhas)
{
    RecordBuilder tr(trailer400());
    tr.number("Quantidade", linhas.size() + 1)
        .decimal("Total", totalRemessa400_.raw, 4)
        .number("Sequencia", linhas.size() + 1);
    linhas << tr.record();
}

namespace {

// Lists just the fields the reader uses. Coverage::GapsAreFiller allows the positions between them
// to be left undescribed, unlike the exact layouts of the remittance.
const RecordLayout &retornoHeader400()
{
    static const RecordLayout l(QStringLiteral("Santander 400 retorno, header"), 400,
        {alpha("Nome", 47, 30), alpha("Banco", 77, 3), date("Data", 95, 6, "ddmmyy")},
        Coverage::GapsAreFiller);
    return l;
}

// The return's own detail layout; its positions differ from the remittance's, with the due date at
// 147 instead of 121, so the two cannot share one definition. NossoNumero takes eight positions,
// the number together with its check digit.
const RecordLayout &retornoDetalhe400()
{
    static const RecordLayout l(QStringLiteral("Santander 400 retorno, detalhe"), 400,
        {alpha("Tipo", 1, 1), alpha("TipoInscricao", 2, 2), alpha("Documento", 4, 14),
         alpha("Agencia", 18, 4), alpha("Conta", 22, 8), alpha("SeuNumero", 38, 25),
         numeric("NossoNumero", 63, 8), alpha("Carteira", 108, 1), numeric("Ocorrencia", 109, 2),
         date("DataOcorrencia", 111, 6, "ddmmyy"), alpha("NumeroDocumento", 117, 10),
         alpha("TemMotivos", 135, 2), alpha("Motivo1", 137, 3), alpha("Motivo2", 140, 3),
         alpha("Motivo3", 143, 3), date("Vencimento", 147, 6, "ddmmyy"),
         decimal("ValorDocumento", 153, 13, 2), alpha("Especie", 174, 2),
         decimal("ValorDespesaCobranca", 176, 13, 2), decimal("ValorOutrasDespesas", 189, 13, 2),
         decimal("JurosAtraso", 202, 13, 2), decimal("ValorIOF", 215, 13, 2),
         decimal("ValorAbatimento", 228, 13, 2), decimal("ValorDesconto", 241, 13, 2),
         decimal("ValorRecebido", 254, 13, 2), decimal("OutrosRecebimentos", 267, 13, 2),
         decimal("ValorOutrosCreditos", 280, 13, 2), alpha("Aceite", 294, 1),
         date("DataCredito", 296, 6, "ddmmyy"), alpha("NomeSacado", 302, 36),
         alpha("UltimoDigitoConta", 384, 1), alpha("ContaDigito", 385, 1)},
        Coverage::GapsAreFiller);
    return l;
}

// The code is compared as a number, so "02" and "2" both give "NP". Blank or non-numeric text
// converts to 0 and, like any code without a case, falls to "DM".
QString especieRetorno400(const QString &codigo)
{
    switch (codigo.toInt()) {
    case 2: return QStringLiteral("NP");
    case 3: return QStringLiteral("NS");
    case 5: return QStringLiteral("RC");
    case 6: return QStringLiteral("DS");
    case 7: return QStringLiteral("LS");
    default: return QStringLiteral("DM");
    }
}

} // namespace

// Reads a return file into the engine. The bank, and unless LeCedenteRetorno is set also the
// assignor, are checked first; only then are the assignor's data overwritten and the title list
// replaced. linhas must hold at least the header line.
void TRyBancoSantander::LerRetorno400(const TRyLinhas &linhas)
{
    TRyBoleto &b = Boleto();
    TRyCedente &c = b.Cedente();
    const RecordReader h(retornoHeader400(), linhas.first(), 1, b.CodificacaoRetorno);
    const int banco = h.text("Banco").toInt();
    if (banco != Numero && banco != 353)
        throw Error(TextoMensagem(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + Nome));
    // a return without details (header and trailer) has no assignor to check and no title
    if (linhas.size() < 2 || linhas[1].at(0) != '1')
        return;
    const RecordReader primeira(retornoDetalhe400(), linhas[1], 2, b.CodificacaoRetorno);
    const QString agencia = primeira.trimmed("Agencia");
    // The file splits the account: eight characters at 22 and the last digit at 384, the position
    // the remittance also uses for it. "01234567" and "8" are joined as "012345678" and then
    // brought to the bank's account width.
    const QString conta = CompletaZerosEsquerda(
        SomenteDigitos(primeira.trimmed("Conta") + primeira.text("UltimoDigitoConta")), TamanhoConta);
    const QString documento = SomenteDigitos(primeira.text("Documento"));
    b.DataArquivo = h.date("Data");
    b.DataCreditoLanc = b.DataArquivo;
    // With LeCedenteRetorno set the file's assignor is accepted as the new one. Otherwise it must
    // match the current one; both sides are reduced to digits because the stored document carries
    // punctuation.
    if (!b.LeCedenteRetorno) {
        if (documento != SomenteDigitos(c.CNPJCPF()))
            throw Error(TextoMensagem(QStringLiteral("CNPJ\\CPF do arquivo inválido")));
        if (SomenteDigitos(agencia) != SomenteDigitos(c.Agencia()) || SomenteDigitos(conta) != SomenteDigitos(c.Conta()))
            throw Error(TextoMensagem(QStringLiteral("Agencia\\Conta do arquivo inválido")));
    }
    // Set before SetCNPJCPF, which uses the person type to choose between the CPF and the CNPJ
    // rules.
    c.TipoInscricao = primeira.text("TipoInscricao").toInt() == 1 ? TRyPessoa::RypFisica : TRyPessoa::RypJuridica;
    c.Nome = h.trimmed("Nome");
    c.SetCNPJCPF(documento);
    c.SetAgencia(agencia);
    c.AgenciaDigito = QStringLiteral("0");
    c.SetConta(conta);
    c.ContaDigito = primeira.text("ContaDigito");
    // Cleared after the checks, so a file refused by them leaves the earlier titles in place.
    b.ListadeBoletos.Clear();

    // The first and last lines are the header and the trailer and stay out of the loop: of five
    // lines, indexes 1 to 3 are visited. Lines among them that do not start with '1' are skipped.
    // The reader is given n + 1, the line's one-based number.
    for (qsizetype n = 1; n + 1 < linhas.size(); ++n) {
        if (linhas[n].at(0) != '1')
            continue;
        const RecordReader r(retornoDetalhe400(), linhas[n], int(n + 1), b.CodificacaoRetorno);
        TRyTitulo &t = b.AdicionaTitulo();
        t.SeuNumero = r.text("SeuNumero");
        t.SetNossoNumero(r.digits("NossoNumero"));
        t.SetCarteira(r.text("Carteira"));
        t.Ocorrencia.Tipo = CodigoParaOcorrencia(int(r.number("Ocorrencia")));
        t.DataOcorrencia = r.date("DataOcorrencia");
        t.NumeroDocumento = r.text("NumeroDocumento");
        const QString temMotivos = r.text("TemMotivos");
        // The three reason fields are read only when TemMotivos is a number above zero. Each is
        // three characters wide, and one that is all blanks is passed over.
        if (TextoSoDigitos(temMotivos) && temMotivos.toInt() > 0)
            for (std::string_view campo : {"Motivo1", "Motivo2", "Motivo3"}) {
                const QString motivo = r.text(campo);
                if (motivo == u"   ")
                    continue;
                // Reason and description are appended together, so the same index in both lists
                // speaks of the same reason. The description depends on the occurrence type, which
                // is why that was set earlier.
                t.MotivosRejeicao << motivo;
                t.DescricoesMotivoRejeicao << DescricaoRejeicao(t.Ocorrencia.Tipo, motivo.trimmed().toInt());
            }
        t.Vencimento = r.date("Vencimento");
        t.ValorDocumento = ValorRetorno(r, "ValorDocumento");
        t.EspecieDoc = especieRetorno400(r.text("Especie"));
        t.ValorDespesaCobranca = ValorRetorno(r, "ValorDespesaCobranca");
        t.ValorOutrasDespesas = ValorRetorno(r, "ValorOutrasDespesas");
        // Two fields of the file end up in one amount: interest of 1.50 and other receipts of 0.50
        // give 2.00.
        t.ValorMoraJuros = ValorRetorno(r, "JurosAtraso") + ValorRetorno(r, "OutrosRecebimentos");
        t.ValorIOF = ValorRetorno(r, "ValorIOF");
        t.ValorAbatimento = ValorRetorno(r, "ValorAbatimento");
        t.ValorDesconto = ValorRetorno(r, "ValorDesconto");
        t.ValorRecebido = ValorRetorno(r, "ValorRecebido");
        t.ValorOutrosCreditos = ValorRetorno(r, "ValorOutrosCreditos");
        // Only an exact "N" means not accepted; a blank counts as accepted.
        t.Aceite = r.text("Aceite") == u"N" ? TRyAceite::atNao : TRyAceite::atSim;
        // The field may come blank or as "000000" when nothing was credited. Testing the text
        // first leaves DataCredito untouched in those cases.
        const QString credito = r.text("DataCredito");
        if (TextoSoDigitos(credito) && credito.toInt() != 0)
            t.DataCredito = r.date("DataCredito");
        t.Sacado.NomeSacado = r.text("NomeSacado");
    }
}

} // namespace tarvo::collection::engine
