/*
 * Turns a Santander CNAB 400 remittance into the records of a matching return, all in memory. Each
 * record shape is a static layout: two read the remittance header and titles, three write the
 * return's header, titles and trailer. The caller's callback picks the outcome of each title, and
 * that outcome decides the occurrence, the reason, the amount received and the credit date; other
 * fields are carried over from the remittance, the account and the given date. Sequence numbers
 * come from the length of the list being built, so records must be appended in file order.
 */
#include "collection/retorno_demo_santander.h"

#include "collection/engine/ry_boleto_utils.h"
#include "framework/core/errors.h"
#include "framework/records/record_builder.h"
#include "framework/records/record_reader.h"

namespace tarvo::collection {

using namespace records;
using namespace Qt::StringLiterals;

namespace {

// The few fields of the remittance the answer repeats.
const RecordLayout &remessaHeader()
{
    // Built once, on the first call, and shared by later ones. GapsAreFiller lets the layout name
    // three fields and leave the other columns undescribed.
    static const RecordLayout l(u"Santander 400 remessa, header"_s, 400,
                                {alpha("Tipo", 1, 11), alpha("Nome", 47, 30), alpha("Banco", 77, 3)},
                                Coverage::GapsAreFiller);
    return l;
}

const RecordLayout &remessaDetalhe()
{
    // Positions are a 1-based start and a length, so NossoNumero at 63 with length 8 covers
    // columns 63 to 70. Some fields change place in the return: Vencimento is read at 121 and
    // written at 147, ValorDocumento is read at 127 and written at 153.
    static const RecordLayout l(
        u"Santander 400 remessa, detalhe"_s, 400,
        {alpha("TipoInscricao", 2, 2), alpha("CNPJCPF", 4, 14), alpha("SeuNumero", 38, 25),
         alpha("NossoNumero", 63, 8), alpha("Carteira", 108, 1), alpha("NumeroDocumento", 111, 10),
         date("Vencimento", 121, 6, "ddmmyy"), numeric("ValorDocumento", 127, 13),
         alpha("Especie", 148, 2), alpha("Aceite", 150, 1), alpha("NomeSacado", 235, 36),
         alpha("UltimoDigitoConta", 384, 1), alpha("ContaDigito", 385, 1)},
        Coverage::GapsAreFiller);
    return l;
}

const RecordLayout &retornoHeader()
{
    // Under Coverage::Exact the fields follow one another from column 1 to 400, blanks included:
    // the blanks from 101 run 294 columns to 394 and Sequencia takes 395 to 400. A changed length
    // means moving its neighbours too.
    static const RecordLayout l(u"Santander 400 retorno demo, header"_s, 400,
                                {fixed(1, 11, "02RETORNO01"), fixed(12, 15, "COBRANCA"),
                                 blanks(27, 20), alpha("Nome", 47, 30), fixed(77, 3, "033"),
                                 fixed(80, 15, "SANTANDER"), date("Data", 95, 6, "ddmmyy"),
                                 blanks(101, 294), numeric("Sequencia", 395, 6)},
                                Coverage::Exact, true);
    return l;
}

const RecordLayout &retornoDetalhe()
{
    // The outcome fields are Ocorrencia, TemMotivos, Motivo1, ValorRecebido and DataCredito. The
    // two account digits keep columns 384 and 385, the same as in the remittance.
    static const RecordLayout l(
        u"Santander 400 retorno demo, detalhe"_s, 400,
        {fixed(1, 1, "1"), alpha("TipoInscricao", 2, 2), numeric("Documento", 4, 14),
         numeric("Agencia", 18, 4), numeric("Conta", 22, 8), blanks(30, 8),
         alpha("SeuNumero", 38, 25), alpha("NossoNumero", 63, 8), blanks(71, 37),
         alpha("Carteira", 108, 1), numeric("Ocorrencia", 109, 2),
         date("DataOcorrencia", 111, 6, "ddmmyy"), alpha("NumeroDocumento", 117, 10),
         blanks(127, 8), numeric("TemMotivos", 135, 2), alpha("Motivo1", 137, 3), blanks(140, 7),
         date("Vencimento", 147, 6, "ddmmyy"), numeric("ValorDocumento", 153, 13), blanks(166, 8),
         alpha("Especie", 174, 2), zeros(176, 78), numeric("ValorRecebido", 254, 13),
         zeros(267, 27), alpha("Aceite", 294, 1), blanks(295, 1),
         date("DataCredito", 296, 6, "ddmmyy"), alpha("NomeSacado", 302, 36), blanks(338, 46),
         alpha("UltimoDigitoConta", 384, 1), alpha("ContaDigito", 385, 1), blanks(386, 9),
         numeric("Sequencia", 395, 6)},
        Coverage::Exact, true);
    return l;
}

const RecordLayout &retornoTrailer()
{
    static const RecordLayout l(u"Santander 400 retorno demo, trailer"_s, 400,
                                {fixed(1, 1, "9"), fixed(2, 2, "02"), fixed(4, 3, "033"),
                                 blanks(7, 388), numeric("Sequencia", 395, 6)},
                                Coverage::Exact, true);
    return l;
}

// The especie's code as the remittance wrote it, back to the return's two digits.
QString especieRetorno(const QString &especie)
{
    const QString e = especie.trimmed();
    // Only the first of the two characters is tested: "02" stays as it is, while "DM", a single
    // character or a blank field becomes "01".
    return e.size() == 2 && e.at(0).isDigit() ? e : u"01"_s;
}

} // namespace

RespostaBancoDemo RespostaDemoPadrao(int titulo)
{
    // Titles 0, 3 and 6 come back settled, 1 and 4 registered, 2 and 5 rejected.
    switch (titulo % 3) {
    case 0: return RespostaBancoDemo::Liquidado;
    case 1: return RespostaBancoDemo::Registrado;
    default: return RespostaBancoDemo::Rejeitado;
    }
}

QList<QByteArray> RetornoDemoSantander400(const QList<QByteArray> &remessa,
                                          const ContaRetornoDemo &conta, const QDate &data,
                                          const std::function<RespostaBancoDemo(int)> &resposta)
{
    if (remessa.isEmpty())
        throw Error(u"Arquivo de remessa vazio."_s);
    const RecordReader h(remessaHeader(), remessa.first(), 1);
    // The kind and bank of the file are checked on its first record alone; later records are
    // picked by their first character.
    if (h.text("Tipo") != u"01REMESSA01" || h.text("Banco") != u"033")
        throw Error(u"O arquivo não é uma remessa CNAB 400 do Santander."_s);
    // The account without its last digit, which each title record carries apart.
    // (the engine keeps the account zero-padded; the field holds its significant digits).
    QString contaDigitos = engine::SomenteDigitos(conta.conta);
    // Leading zeros go before the last digit is cut: "0130012345" becomes "130012345" and is
    // written as "13001234", which fits the eight columns of Conta. The size test keeps one digit
    // of an account made of zeros.
    while (contaDigitos.size() > 1 && contaDigitos.startsWith(u'0'))
        contaDigitos.remove(0, 1);
    QList<QByteArray> retorno;
    RecordBuilder cabecalho(retornoHeader());
    cabecalho.text("Nome", h.trimmed("Nome")).date("Data", data).number("Sequencia", 1);
    retorno << cabecalho.record();
    int titulo = 0;
    for (int n = 1; n < remessa.size(); ++n) {
        // Skips empty records and those of other kinds, such as a trailer. A remittance without
        // title records still yields a header and a trailer.
        if (remessa[n].isEmpty() || remessa[n].at(0) != '1')
            continue;
        const RecordReader r(remessaDetalhe(), remessa[n], n + 1);
        // The index moves on for title records only, so skipped records do not shift the answers.
        const RespostaBancoDemo que = resposta(titulo++);
        const bool liquidado = que == RespostaBancoDemo::Liquidado;
        const bool rejeitado = que == RespostaBancoDemo::Rejeitado;
        RecordBuilder d(retornoDetalhe());
        // Only a settled title gets its full value as ValorRecebido and a credit date; the others
        // get zero and an invalid QDate. Only a rejected one gets the reason "001" with TemMotivos
        // at 1. Sequencia is the list size plus one: the header is already in the list, so the
        // first title gets 2.
        d.text("TipoInscricao", r.text("TipoInscricao"))
            .digits("Documento", r.text("CNPJCPF"))
            .digits("Agencia", engine::SomenteDigitos(conta.agencia))
            .digits("Conta", contaDigitos.left(qMax<qsizetype>(contaDigitos.size() - 1, 0)))
            .text("SeuNumero", r.text("SeuNumero"))
            .text("NossoNumero", r.text("NossoNumero"))
            .text("Carteira", r.text("Carteira"))
            .number("Ocorrencia", liquidado ? 6 : rejeitado ? 3 : 2)
            .date("DataOcorrencia", data)
            .text("NumeroDocumento", r.text("NumeroDocumento"))
            .number("TemMotivos", rejeitado ? 1 : 0)
            .text("Motivo1", rejeitado ? u"001"_s : QString())
            .date("Vencimento", r.date("Vencimento"))
            .number("ValorDocumento", r.number("ValorDocumento"))
            .text("Especie", especieRetorno(r.text("Especie")))
            .number("ValorRecebido", liquidado ? r.number("ValorDocumento") : 0)
            .text("Aceite", r.text("Aceite"))
            .date("DataCredito", liquidado ? data : QDate())
            .text("NomeSacado", r.trimmed("NomeSacado"))
            .text("UltimoDigitoConta", r.text("UltimoDigitoConta"))
            .text("ContaDigito", r.text("ContaDigito"))
            .number("Sequencia", retorno.size() + 1);
        retorno << d.record();
    }
    RecordBuilder trailer(retornoTrailer());
    // After a header and three titles the trailer gets number 5.
    trailer.number("Sequencia", retorno.size() + 1);
    retorno << trailer.record();
    return retorno;
}

} // namespace tarvo::collection
