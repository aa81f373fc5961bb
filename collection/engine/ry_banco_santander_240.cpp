// Santander CNAB 240: file and batch headers, segments P, Q, R and S, trailers, and the return.
#include "collection/engine/ry_banco_santander.h"

#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_boleto_utils.h"
#include "collection/engine/ry_cnab240_retorno.h"
#include "collection/engine/ry_layout_comum.h"

#include "framework/core/errors.h"
#include "framework/records/record_builder.h"
#include "framework/records/record_reader.h"

namespace tarvo::collection::engine {

using namespace records;

namespace {

// Field entries are name, first position counted from 1, and length. The layout is a
// function-local static, so it is built once, at the first call, and shared by later ones. The
// entries run on without a gap from 1 to 240; when one length changes, the positions after it must
// change too.
const RecordLayout &headerArquivo240()
{
    static const RecordLayout l(QStringLiteral("Santander 240 header de arquivo"), 240,
        {fixed(1, 8, "03300000"), blanks(9, 8), numeric("TipoInscricao", 17, 1),
         numeric("CNPJCPF", 18, 15), alpha("CodigoTransmissao", 33, 15).right(), blanks(48, 25),
         alpha("Nome", 73, 30), fixed(103, 30, "BANCO SANTANDER"), blanks(133, 10),
         fixed(143, 1, "1"), date("Data", 144, 8, "ddmmyyyy"), blanks(152, 6),
         numeric("NumeroRemessa", 158, 6), fixed(164, 3, "040"), blanks(167, 74)},
        Coverage::Exact, true);
    return l;
}

// The remittance number has eight positions here and six in the file header, though both receive
// the same value. The batch number is fixed at 0001, which the segments repeat in positions 4 to
// 7.
const RecordLayout &headerLote240()
{
    static const RecordLayout l(QStringLiteral("Santander 240 header de lote"), 240,
        {fixed(1, 3, "033"), fixed(4, 4, "0001"), fixed(8, 1, "1"), fixed(9, 1, "R"),
         fixed(10, 2, "01"), blanks(12, 2), fixed(14, 3, "030"), blanks(17, 1),
         numeric("TipoInscricao", 18, 1), numeric("CNPJCPF", 19, 15), blanks(34, 20),
         alpha("CodigoTransmissao", 54, 15).right(), blanks(69, 5), alpha("Nome", 74, 30),
         blanks(104, 80), numeric("NumeroRemessa", 184, 8), date("Data", 192, 8, "ddmmyyyy"),
         blanks(200, 41)},
        Coverage::Exact, true);
    return l;
}

// The first eight positions join bank 033, batch 0001 and record type 3; segments Q, R and S begin
// the same way. The nosso número takes twelve positions and its check digit the next one.
const RecordLayout &segmentoP()
{
    static const RecordLayout l(QStringLiteral("Santander 240 segmento P"), 240,
        {fixed(1, 8, "03300013"), numeric("Sequencia", 9, 5), fixed(14, 1, "P"), blanks(15, 1),
         alpha("Movimento", 16, 2), numeric("Agencia", 18, 4), alpha("AgenciaDigito", 22, 1),
         numeric("Conta", 23, 9), alpha("ContaDigito", 32, 1), numeric("ContaCobranca", 33, 9),
         alpha("ContaCobrancaDigito", 42, 1), blanks(43, 2), numeric("NossoNumero", 45, 12),
         alpha("DigitoNossoNumero", 57, 1), alpha("Caracteristica", 58, 1),
         alpha("TipoCarteira", 59, 1), alpha("TipoDocumento", 60, 1), blanks(61, 2),
         alpha("SeuNumero", 63, 15), date("Vencimento", 78, 8, "ddmmyyyy"),
         decimal("ValorDocumento", 86, 15, 2), fixed(101, 4, "0000"), fixed(105, 1, "0"),
         blanks(106, 1), alpha("Especie", 107, 2), alpha("Aceite", 109, 1),
         date("DataDocumento", 110, 8, "ddmmyyyy"), alpha("CodigoJuros", 118, 1),
         date("DataJuros", 119, 8, "ddmmyyyy"), decimal("ValorMoraJuros", 127, 15, 2),
         alpha("CodigoDesconto", 142, 1), date("DataDesconto", 143, 8, "ddmmyyyy"),
         decimal("ValorDesconto", 151, 15, 2), decimal("ValorIOF", 166, 15, 2),
         decimal("ValorAbatimento", 181, 15, 2), alpha("IdentificacaoTitulo", 196, 25),
         alpha("CodigoProtesto", 221, 1), numeric("DiasProtesto", 222, 2),
         alpha("CodigoBaixa", 224, 1), fixed(225, 1, "0"), numeric("DiasBaixa", 226, 2),
         fixed(228, 2, "00"), blanks(230, 11)});
    return l;
}

const RecordLayout &segmentoQ()
{
    static const RecordLayout l(QStringLiteral("Santander 240 segmento Q"), 240,
        {fixed(1, 8, "03300013"), numeric("Sequencia", 9, 5), fixed(14, 1, "Q"), blanks(15, 1),
         alpha("Movimento", 16, 2), alpha("TipoSacado", 18, 1), numeric("CNPJCPF", 19, 15),
         alpha("Nome", 34, 40), alpha("Endereco", 74, 40), alpha("Bairro", 114, 15),
         numeric("CEP", 129, 5), numeric("SufixoCEP", 134, 3), alpha("Cidade", 137, 15),
         alpha("UF", 152, 2), alpha("TipoAvalista", 154, 1), numeric("CNPJCPFAvalista", 155, 15),
         alpha("NomeAvalista", 170, 40), fixed(210, 12, "000000000000"), blanks(222, 19)});
    return l;
}

// ValorMulta is a plain number without decimal places, so the caller must pass cents. Mensagem has
// room for two messages of forty characters.
const RecordLayout &segmentoR()
{
    static const RecordLayout l(QStringLiteral("Santander 240 segmento R"), 240,
        {fixed(1, 8, "03300013"), numeric("Sequencia", 9, 5), fixed(14, 1, "R"), blanks(15, 1),
         alpha("Movimento", 16, 2), fixed(18, 1, "0"), zeros(19, 8), zeros(27, 15),
         blanks(42, 24), fixed(66, 1, "1"), date("DataMulta", 67, 8, "ddmmyyyy"),
         numeric("ValorMulta", 75, 15), blanks(90, 10), alpha("Mensagem", 100, 80),
         blanks(180, 61)});
    return l;
}

// The 200 positions of Mensagem hold five messages of forty characters, the third to the seventh
// of the title.
const RecordLayout &segmentoS()
{
    static const RecordLayout l(QStringLiteral("Santander 240 segmento S"), 240,
        {fixed(1, 8, "03300013"), numeric("Sequencia", 9, 5), fixed(14, 1, "S"), blanks(15, 1),
         alpha("Movimento", 16, 2), fixed(18, 1, "2"), alpha("Mensagem", 19, 200),
         blanks(219, 22)});
    return l;
}

// Sequence numbers are absent here: Quantidade counts records, and TrailerRemessa240 works it out
// from the lines already written.
const RecordLayout &trailerLote240()
{
    static const RecordLayout l(QStringLiteral("Santander 240 trailer de lote"), 240,
        {numeric("Banco", 1, 3), fixed(4, 4, "0001"), fixed(8, 1, "5"), blanks(9, 9),
         numeric("Quantidade", 18, 6), blanks(24, 217)});
    return l;
}

// The batch count is fixed at 000001, which holds as long as GerarRemessa240 writes a single batch
// header per file.
const RecordLayout &trailerArquivo240()
{
    static const RecordLayout l(QStringLiteral("Santander 240 trailer de arquivo"), 240,
        {numeric("Banco", 1, 3), fixed(4, 4, "9999"), fixed(8, 1, "9"), blanks(9, 9),
         fixed(18, 6, "000001"), numeric("Quantidade", 24, 6), blanks(30, 211)});
    return l;
}

QString tipoInscricao(const TRyCedente &c)
{
    return c.TipoInscricao == TRyPessoa::RypFisica ? QStringLiteral("1") : QStringLiteral("2");
}

QString codigoPessoa(TRyPessoa p)
{
    switch (p) {
    case TRyPessoa::RypFisica: return QStringLiteral("1");
    case TRyPessoa::RypJuridica: return QStringLiteral("2");
    default: return QStringLiteral("9");
    }
}

// Accepts either the letters or the bank's own code, after trimming: " DM " gives "02" and "04"
// stays "04". Code 98 has no letters and must be typed as a number. The letters are matched with
// their case, so "dm" is refused. The title keeps what was typed.
QString especie240(const QString &especieDoc)
{
    const QString e = especieDoc.trimmed();
    static const QHash<QString, QString> siglas{
        {QStringLiteral("DM"), QStringLiteral("02")}, {QStringLiteral("DS"), QStringLiteral("04")},
        {QStringLiteral("NP"), QStringLiteral("12")}, {QStringLiteral("NR"), QStringLiteral("13")},
        {QStringLiteral("RC"), QStringLiteral("17")}, {QStringLiteral("AP"), QStringLiteral("20")},
        {QStringLiteral("CH"), QStringLiteral("97")}};
    if (const auto it = siglas.constFind(e); it != siglas.cend())
        return it.value();
    static const QStringList codigos{QStringLiteral("02"), QStringLiteral("04"), QStringLiteral("12"),
                                     QStringLiteral("13"), QStringLiteral("17"), QStringLiteral("20"),
                                     QStringLiteral("97"), QStringLiteral("98")};
    if (TextoNaLista(e, codigos))
        return e;
    throw Error(TextoMensagem(QStringLiteral("Espécie de documento informada incorretamente!")));
}

QString caracteristica240(TRyCaracTitulo c)
{
    switch (c) {
    case TRyCaracTitulo::RytcSimples: return QStringLiteral("1");
    case TRyCaracTitulo::RytcVinculada: return QStringLiteral("5");
    case TRyCaracTitulo::RytcCaucionada: return QStringLiteral("3");
    case TRyCaracTitulo::RytcDescontada: return QStringLiteral("4");
    default:
        // the layout has no code for vendor titles: a record without it would shift by one
        throw Error(TextoMensagem(QStringLiteral(
            "Característica do título não suportada pelo layout CNAB 240 Santander")));
    }
}

// Protest and write-off codes and days of segment P; the trimmed instructions go back into the
// title as the codes written.
void instrucoes240(TRyTitulo &t, qint64 &diasProtesto, qint64 &diasBaixa)
{
    // The title is changed in place, and the values left in it are accepted by a second run: an
    // instruction set to "1" or "0" here is in the list of valid codes, so generating the file
    // again gives the same result.
    t.Instrucao1 = t.Instrucao1.trimmed();
    t.Instrucao2 = t.Instrucao2.trimmed();
    // Protest needs a date strictly after the due date. With a due date on the 10th and protest on
    // the 15th, the days are 5; a protest date on the 10th itself counts as no protest.
    if (t.DataProtesto.isValid() && t.DataProtesto > t.Vencimento) {
        if (t.Instrucao1.isEmpty())
            t.Instrucao1 = QStringLiteral("1");
        else if (!TextoNaLista(t.Instrucao1, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                              QStringLiteral("3"), QStringLiteral("9")}))
            throw Error(TextoMensagem(QStringLiteral("Código de protesto informado incorretamente!")));
        diasProtesto = DiasEntreDatas(t.Vencimento, t.DataProtesto);
    } else {
        // Without a usable protest date, whatever instruction was typed is replaced by "0" and is
        // not validated, so code and days always agree.
        t.Instrucao1 = QStringLiteral("0");
        diasProtesto = 0;
    }
    // An empty write-off instruction becomes "2"; anything else must be one of the three listed
    // codes. Unlike the protest code, it is checked whether or not there is a write-off date.
    if (t.Instrucao2.isEmpty())
        t.Instrucao2 = QStringLiteral("2");
    else if (!TextoNaLista(t.Instrucao2, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}))
        throw Error(TextoMensagem(QStringLiteral("Código de Baixa/Devolução informado incorretamente!")));
    diasBaixa = t.DataBaixa.isValid() ? DiasEntreDatas(t.Vencimento, t.DataBaixa) : 0;
}

// QStringList::value gives an empty string past the end of the list, so a missing message becomes
// forty blanks. The padding keeps the next message at its own column when the pieces are joined.
QString mensagem40(const QStringList &linhas, int i) { return CompletaDireita(linhas.value(i), 40); }

} // namespace

void TRyBancoSantander::GerarRemessa240(int numeroRemessa, TRyLinhas &linhas)
{
    const TRyCedente &c = Boleto().Cedente();
    // Punctuation is dropped because the field is numeric: "12.345.678/0001-95" becomes fourteen
    // digits in a field of fifteen.
    const QString documento = SomenteDigitos(c.CNPJCPF().trimmed());
    // the headers keep a blank-filled code, but one cut to its fifteen positions is another's
    if (!c.CodigoTransmissao.trimmed().isEmpty())
        CampoNumerico(QStringLiteral("Código de transmissão"), c.CodigoTransmissao, 15, true);
    RecordBuilder arquivo(headerArquivo240());
    arquivo.digits("TipoInscricao", tipoInscricao(c))
        .digits("CNPJCPF", documento)
        .text("CodigoTransmissao", c.CodigoTransmissao)
        .text("Nome", c.Nome)
        .date("Data", Boleto().today())
        .number("NumeroRemessa", numeroRemessa);
    RecordBuilder lote(headerLote240());
    lote.digits("TipoInscricao", tipoInscricao(c))
        .digits("CNPJCPF", documento)
        .text("CodigoTransmissao", c.CodigoTransmissao)
        .text("Nome", c.Nome)
        .number("NumeroRemessa", numeroRemessa)
        .date("Data", Boleto().today());
    // The two headers must be the first lines of the file: TrailerRemessa240 counts on them being
    // in the list.
    linhas << arquivo.record() << lote.record();
}

void TRyBancoSantander::DetalheRemessa240(TRyTitulo &t, TRyLinhas &linhas)
{
    const TRyCedente &c = Boleto().Cedente();
    // The position in the list drives the record numbers, so titles must be written in list order
    // and none may be left out, or the batch numbering would have gaps.
    const int i = Boleto().ListadeBoletos.IndexOf(t);
    const QString movimento = CodigoMovimentoSantander(t.Ocorrencia.Tipo, true);
    const QString agencia = CampoNumerico(QStringLiteral("Agência"), c.Agencia(), TamanhoAgencia);
    // the account is kept with the bank's eleven positions; the record has nine for it
    const QString conta = CampoNumerico(QStringLiteral("Conta"), c.Conta(), 9);
    // The document kind, the instructions and the characteristic are resolved before any record is
    // built, so a title refused by one of them adds no line to the file.
    const QString especie = especie240(t.EspecieDoc);
    const bool juros = t.ValorMoraJuros.raw > 0;
    // A null date stands for "no interest", so a date left in the title does not reach the record
    // when the amount is zero.
    const QDate dataJuros = juros ? t.DataMoraJuros : QDate();
    const bool desconto = t.ValorDesconto.raw > 0;
    qint64 diasProtesto = 0, diasBaixa = 0;
    instrucoes240(t, diasProtesto, diasBaixa);
    const QString caracteristica = caracteristica240(t.CaracTitulo);

    RecordBuilder p(segmentoP());
    // Each title takes four numbers: the first gets 1 to 4, the second 5 to 8. Amounts are passed
    // as raw values with four decimal places, and the layout has two: 123.45 is 1234500 in raw
    // form and 12345 in the record.
    p.number("Sequencia", 4 * i + 1)
        .text("Movimento", movimento)
        .digits("Agencia", agencia)
        .text("AgenciaDigito", c.AgenciaDigito)
        .digits("Conta", conta)
        .text("ContaDigito", SomenteDigitos(c.ContaDigito))
        .digits("ContaCobranca", conta)
        .text("ContaCobrancaDigito", SomenteDigitos(c.ContaDigito))
        .digits("NossoNumero", t.NossoNumero())
        .text("DigitoNossoNumero", DigitoNossoNumero(t))
        .text("Caracteristica", caracteristica)
        .text("TipoCarteira", c.TipoCarteira == TRyTipoCarteira::RytctRegistrada ? QStringLiteral("1")
                                                                                 : QStringLiteral("2"))
        .text("TipoDocumento", c.TipoDocumentoCedente == 2 ? QStringLiteral("2") : QStringLiteral("1"))
        .text("SeuNumero", t.SeuNumero)
        .date("Vencimento", t.Vencimento)
        .decimal("ValorDocumento", t.ValorDocumento.raw, 4)
        .text("Especie", especie)
        .text("Aceite", t.Aceite == TRyAceite::atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date("DataDocumento", t.DataDocumento)
        .text("CodigoJuros", juros ? QStringLiteral("1") : QStringLiteral("3"))
        .date("DataJuros", dataJuros)
        .decimal("ValorMoraJuros", t.ValorMoraJuros.raw, 4)
        .text("CodigoDesconto", desconto ? QStringLiteral("1") : QStringLiteral("0"))
        .date("DataDesconto", desconto ? t.DataDesconto : QDate())
        .decimal("ValorDesconto", t.ValorDesconto.raw, 4)
        .decimal("ValorIOF", t.ValorIOF.raw, 4)
        .decimal("ValorAbatimento", t.ValorAbatimento.raw, 4)
        .text("IdentificacaoTitulo", t.NossoNumero())
        .text("CodigoProtesto", t.Instrucao1)
        .number("DiasProtesto", diasProtesto)
        .text("CodigoBaixa", t.Instrucao2)
        .number("DiasBaixa", diasBaixa);

    const TRySacado &s = t.Sacado;
    // The postal code is split in two fields: 01310100 gives 01310 for CEP and 100 for SufixoCEP.
    const QString cep = CepSacado(s);
    // The guarantor's document decides whether there is a guarantor. When it is blank the type is
    // "0", even if a name is filled in.
    const bool temAvalista = !s.SacadoAvalista.CNPJCPF.trimmed().isEmpty();
    RecordBuilder q(segmentoQ());
    q.number("Sequencia", 4 * i + 2)
        .text("Movimento", movimento)
        .text("TipoSacado", codigoPessoa(s.Pessoa))
        .digits("CNPJCPF", SomenteDigitos(s.CNPJCPF))
        .text("Nome", s.NomeSacado.trimmed())
        .text("Endereco", s.Logradouro + u' ' + s.Numero + u' ' + s.Complemento)
        .text("Bairro", s.Bairro.trimmed())
        .digits("CEP", cep.left(5))
        .digits("SufixoCEP", cep.mid(5, 3))
        .text("Cidade", s.Cidade.trimmed())
        .text("UF", s.UF)
        .text("TipoAvalista", temAvalista ? codigoPessoa(s.SacadoAvalista.Pessoa) : QStringLiteral("0"))
        .digits("CNPJCPFAvalista", SomenteDigitos(s.SacadoAvalista.CNPJCPF))
        .text("NomeAvalista", s.NomeAvalista());

    // the segment-R fine is a percentage of the face value, as the remittances set it
    const Currency multa = Currency::fromDouble(t.ValorDocumento.toDouble() * t.PercentualMulta / 100);
    // With a face value of 150.00 and a fine of 2 percent, multa is 3.00 and the record receives
    // 300.
    RecordBuilder r(segmentoR());
    r.number("Sequencia", 4 * i + 3)
        .text("Movimento", movimento)
        .date("DataMulta", dataJuros)
        .number("ValorMulta", multa.cents())
        .text("Mensagem", t.Mensagem.isEmpty() ? QString()
                                               : mensagem40(t.Mensagem, 0) + mensagem40(t.Mensagem, 1));
    // Messages three to seven are joined here, since segment R took the first two; later ones are
    // not written. With fewer than three the text stays empty.
    QString mensagemS;
    if (t.Mensagem.size() >= 3)
        for (int k = 2; k < 7 && k < t.Mensagem.size(); ++k)
            mensagemS += mensagem40(t.Mensagem, k);
    // Segment S is written even without messages, because the numbering reserves four records for
    // each title and the next title starts after this one.
    RecordBuilder segS(segmentoS());
    segS.number("Sequencia", 4 * i + 4).text("Movimento", movimento).text("Mensagem", mensagemS);
    linhas << p.record() << q.record() << r.record() << segS.record();
}

void TRyBancoSantander::TrailerRemessa240(TRyLinhas &linhas)
{
    // the batch counts its header, its segments and itself; the file every record
    const qint64 lote = linhas.size();
    // With one title the list holds two headers and four segments, so it has 6 lines. The batch
    // leaves out the file header and adds its own trailer, which is 6 again; the file adds both
    // trailers and gives 8. The size must be taken before either trailer is appended.
    RecordBuilder trailerLote(trailerLote240());
    trailerLote.number("Banco", Numero).number("Quantidade", lote);
    RecordBuilder trailerArquivo(trailerArquivo240());
    trailerArquivo.number("Banco", Numero).number("Quantidade", lote + 2);
    linhas << trailerLote.record() << trailerArquivo.record();
}

namespace {

// Describes only the fields the reader uses, and the positions between them are left as gaps. The
// account has nine positions here, and LerRetorno240 pads it to the size kept in the assignor.
const RecordLayout &retornoHeader240()
{
    static const RecordLayout l(QStringLiteral("Santander 240 retorno, header"), 240,
        {alpha("Banco", 1, 3), alpha("TipoInscricao", 17, 1), alpha("Documento", 18, 15),
         alpha("Agencia", 33, 4), alpha("AgenciaDigito", 37, 1), alpha("Conta", 38, 9),
         alpha("ContaDigito", 47, 1), alpha("CodigoCedente", 53, 9), alpha("Nome", 73, 30),
         date("Data", 144, 8, "ddmmyyyy"), numeric("NumeroArquivo", 158, 6)},
        Coverage::GapsAreFiller);
    return l;
}

// The nosso número comes as thirteen digits in a single field, whereas segment P sends twelve and
// the check digit apart. Up to five motives follow one another from position 209, two characters
// each.
const RecordLayout &retornoSegmentoT()
{
    static const RecordLayout l(QStringLiteral("Santander 240 retorno, segmento T"), 240,
        {alpha("Segmento", 14, 1), alpha("Ocorrencia", 16, 2), numeric("NossoNumero", 41, 13),
         alpha("Carteira", 54, 1), alpha("SeuNumero", 55, 15), decimal("ValorDocumento", 78, 15, 2),
         alpha("TipoSacado", 128, 1), alpha("CNPJCPF", 129, 15), alpha("Nome", 144, 40),
         decimal("ValorDespesaCobranca", 194, 15, 2), alpha("Motivo1", 209, 2),
         alpha("Motivo2", 211, 2), alpha("Motivo3", 213, 2), alpha("Motivo4", 215, 2),
         alpha("Motivo5", 217, 2)},
        Coverage::GapsAreFiller);
    return l;
}

} // namespace

namespace {

// Returns the type and, for the rejection codes 3, 26 and 30, also adds the motives to the title,
// so it must run once per title.
TRyTipoOcorrencia tipoRetorno240(TRyBancoSantander &banco, const RecordReader &r, TRyTitulo &t)
{
    const int codigo = r.text("Ocorrencia").toInt();
    switch (codigo) {
    case 3: case 26: case 30: {
        for (std::string_view campo : {"Motivo1", "Motivo2", "Motivo3", "Motivo4", "Motivo5"}) {
            const QString motivo = r.text(campo);
            // Unused motive fields hold blanks or zeros and are skipped, so the motives need not
            // be contiguous.
            if (!TextoSoDigitos(motivo) || motivo.toInt() <= 0)
                continue;
            // The two lists grow together: a motive and its description share the same index. The
            // motive is kept as read, "30", while its description starts with "030-".
            t.MotivosRejeicao << motivo;
            t.DescricoesMotivoRejeicao << banco.DescricaoRejeicao(t.Ocorrencia.Tipo, motivo.toInt());
        }
        return codigo == 3 ? oc::ocRetornoRegistroRecusado
                           : codigo == 26 ? oc::ocRetornoInstrucaoRecusada : oc::ocRetornoAlteracaoDadosRejeitados;
    }
    // These go through the occurrence table; the cases below name their types directly, with the
    // same pairs as that table. A changed pair there must be changed here as well.
    case 2: case 6: case 9: case 11: case 12: case 13: case 14:
        return banco.CodigoParaOcorrencia(codigo);
    case 4: return oc::ocRetornoTransferenciaCarteiraEntrada;
    case 5: return oc::ocRetornoTransferenciaCarteiraBaixa;
    case 17: return oc::ocRetornoLiquidadoAposBaixa;
    case 19: return oc::ocRetornoRecebimentoInstrucaoProtestar;
    case 20: return oc::ocRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return oc::ocRetornoRemessaCartorio;
    case 24: return oc::ocRetornoRetiradoDeCartorio;
    case 25: return oc::ocRetornoBaixaPorProtesto;
    case 27: return oc::ocRetornoAlteracaoOutrosDadosConfirmada;
    case 28: return oc::ocRetornoDebitoTarifas;
    case 29: return oc::ocRetornoOcorrenciasDoSacado;
    case 32: return oc::ocRetornoCodigoIOFInvalido;
    case 51: return oc::ocRetornoTituloDDAReconhecido;
    case 52: return oc::ocRetornoTituloDDANaoReconhecido;
    case 53: return oc::ocRetornoTituloDDARecusadoCIP;
    default: return oc::ocRemessaRegistrar;
    }
}

// Each batch numbers its details 1, 2, 3 … at 9-13, and a title's U segment follows its T: a
// detail lost, doubled or moved would give one title the other's values.
void confereSegmentos240(const TRyLinhas &linhas)
{
    // Zero means that no batch header has been seen, so a detail numbered 1 ahead of any header is
    // refused.
    int esperado = 0;
    char anterior = ' ';
    // The first and last lines, the file's header and trailer, are left out.
    for (qsizetype n = 1; n + 1 < linhas.size(); ++n) {
        const QByteArray &l = linhas[n];
        // Indexes count from 0 and positions from 1: index 7 is position 8, the record type, and
        // index 13 is position 14, the segment letter. The bytes are read directly, so a line must
        // have at least fourteen of them.
        if (l.at(7) == '1') {
            esperado = 1;
            anterior = ' ';
            continue;
        }
        if (l.at(7) != '3')
            continue;
        const QByteArray numero = l.mid(8, 5);
        const char segmento = l.at(13);
        const QString linha = QString::number(n + 1);
        bool ok = false;
        // A number that cannot be parsed gives 0, which would equal the starting value of
        // esperado; testing ok refuses it in that case too.
        if (numero.toInt(&ok) != esperado || !ok)
            throw Error(TextoMensagem(
                QStringLiteral("Arquivo de Retorno inválido! A linha %1 (segmento %2) tem o número de "
                               "registro \"%3\" no lote (posições 9 a 13) e o esperado é %4.")
                    .arg(linha, QChar::fromLatin1(segmento), QString::fromLatin1(numero),
                         InteiroComZeros(esperado, 5))));
        // Only the record immediately before counts: T, U passes, but another segment between them
        // is refused. A T without a U is accepted.
        if (segmento == 'U' && anterior != 'T')
            throw Error(TextoMensagem(
                QStringLiteral("Arquivo de Retorno inválido! A linha %1 (segmento U, posição 14) não "
                               "segue o segmento T do seu título.")
                    .arg(linha)));
        // Every detail updates both values, whatever its segment letter, because the batch numbers
        // all of them in one sequence.
        anterior = segmento;
        ++esperado;
    }
}

} // namespace

void TRyBancoSantander::LerRetorno240(const TRyLinhas &linhas)
{
    TRyBoleto &b = Boleto();
    TRyCedente &c = b.Cedente();
    // The header is read from the first line, so the list must not be empty.
    const RecordReader h(retornoHeader240(), linhas.first(), 1, b.CodificacaoRetorno);
    if (h.text("Banco") != InteiroComZeros(Numero, 3))
        throw Error(TextoMensagem(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do banco\n") + Nome));
    // Runs before the assignor or the title list is touched, so a file with broken numbering
    // leaves both as they were.
    confereSegmentos240(linhas);
    // the 15-digit field holds a CNPJ with a leading zero: documents compare as numbers
    const auto semZeros = [](QString d) {
        // Stops at the last digit, so "000" gives "0" and not an empty string.
        while (d.size() > 1 && d.startsWith(u'0'))
            d.remove(0, 1);
        return d;
    };
    const QString documento = semZeros(SomenteDigitos(h.text("Documento")));
    const QString agencia = h.text("Agencia");
    // The nine positions of the file are padded to the eleven of the assignor's account, so
    // "123456789" becomes "00123456789" before it is compared and stored.
    const QString conta = CompletaZerosEsquerda(SomenteDigitos(h.text("Conta")), TamanhoConta);
    // When the assignor is to be taken from the file, the match is not required. Otherwise
    // document, branch and account must agree, and a difference stops the reading before anything
    // is stored.
    if (!b.LeCedenteRetorno) {
        if (documento != semZeros(SomenteDigitos(c.CNPJCPF())))
            throw Error(TextoMensagem(QStringLiteral("CNPJ\\CPF do arquivo inválido")));
        if (SomenteDigitos(agencia) != SomenteDigitos(c.Agencia()) || SomenteDigitos(conta) != SomenteDigitos(c.Conta()))
            throw Error(TextoMensagem(QStringLiteral("Agencia\\Conta do arquivo inválido")));
    }
    c.TipoInscricao = h.text("TipoInscricao") == u"1" ? TRyPessoa::RypFisica : TRyPessoa::RypJuridica;
    c.Nome = h.trimmed("Nome");
    c.CodigoCedente = h.text("CodigoCedente");
    c.SetCNPJCPF(documento);
    c.SetAgencia(agencia);
    c.AgenciaDigito = h.text("AgenciaDigito");
    c.SetConta(conta);
    c.ContaDigito = h.text("ContaDigito");
    // Titles already in the list are dropped, so afterwards it holds only those of this file.
    b.ListadeBoletos.Clear();
    b.DataArquivo = h.date("Data");
    b.NumeroArquivo = int(h.number("NumeroArquivo"));
    // Set before the loop because segment T brings thirteen digits, one more than the constructor
    // allows.
    TamanhoMaximoNossoNum = 13;

    // Points to the title of the latest T segment, the one a U segment completes. It is null until
    // the first T.
    TRyTitulo *atual = nullptr;
    for (qsizetype n = 1; n + 1 < linhas.size(); ++n) {
        // batch headers and trailers are not details, whatever their position 14 holds
        if (linhas[n].at(7) != '3')
            continue;
        const char segmento = linhas[n].at(13);
        if (segmento == 'T') {
            const RecordReader r(retornoSegmentoT(), linhas[n], int(n + 1), b.CodificacaoRetorno);
            TRyTitulo &t = b.AdicionaTitulo();
            atual = &t;
            t.SetNossoNumero(r.digits("NossoNumero"));
            t.SeuNumero = r.text("SeuNumero");
            t.NumeroDocumento = t.SeuNumero;
            t.SetCarteira(r.text("Carteira"));
            // The field has two decimal places and the raw value has four: 12345 in the file is
            // 123.45, stored as 1234500.
            t.ValorDocumento = Currency{r.scaled("ValorDocumento", 4)};
            t.ValorDespesaCobranca = Currency{r.scaled("ValorDespesaCobranca", 4)};
            t.Sacado.Pessoa = r.text("TipoSacado") == u"1" ? TRyPessoa::RypFisica : TRyPessoa::RypJuridica;
            t.Sacado.CNPJCPF = r.trimmed("CNPJCPF");
            t.Sacado.NomeSacado = r.trimmed("Nome");
            t.Ocorrencia.Tipo = tipoRetorno240(*this, r, t);
        } else if (segmento == 'U' && atual) {
            const RecordReader u(RetornoSegmentoU240(), linhas[n], int(n + 1), b.CodificacaoRetorno);
            // The face value from segment T is kept aside before segment U is read into the same
            // title, so the comparison below uses the value T brought.
            const Currency face = atual->ValorDocumento;
            LerSegmentoU240(u, *atual);
            // The larger amount wins: a face value of 100.00 with 102.50 received becomes 102.50,
            // and with 98.00 received it stays 100.00.
            atual->ValorDocumento = std::max(face, atual->ValorRecebido);
        }
    }
}

} // namespace tarvo::collection::engine
