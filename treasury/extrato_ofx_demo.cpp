/*
 * Builds a complete OFX statement as text and encodes it at the end, without touching a file or
 * the database. The parts are appended in the order of the format: header, sign-on, account,
 * transaction list and closing balance. Amounts and dates go through the small helpers so that
 * they are written alike everywhere.
 */
#include "treasury/extrato_ofx_demo.h"

#include <QStringConverter>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// Works on whole cents, without floating point; anything below a cent is cut off. -1505000
// ten-thousandths are 15050 cents and give "-150.50".
QString valor(std::int64_t dezMilesimos)
{
    const std::int64_t centavos = (dezMilesimos < 0 ? -dezMilesimos : dezMilesimos) / 100;
    return (dezMilesimos < 0 ? u"-"_s : QString()) + QString::number(centavos / 100) + u'.'
           + QString::number(centavos % 100).rightJustified(2, u'0');
}

QString dia(const QDate &d)
{
    return d.toString(u"yyyyMMdd"_s);
}

// Noon, Brasília time, as the banks stamp their lines.
QString hora(const QDate &d)
{
    // Noon at -3 is 15:00 UTC, so the date stays the same when read as UTC.
    return dia(d) + u"120000[-3:BRT]"_s;
}

} // namespace

QByteArray ExtratoOFXDemonstracao(const ContaExtratoDemo &conta,
                                  const QList<TransacaoExtratoDemo> &transacoes)
{
    QString t = u"OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\n"
                "ENCODING:USASCII\r\nCHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\n"
                "NEWFILEUID:NONE\r\n\r\n<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n<STATUS>\r\n"
                "<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n"_s;
    t += u"<DTSERVER>"_s + hora(conta.fim)
         + u"\r\n<LANGUAGE>POR\r\n</SONRS>\r\n</SIGNONMSGSRSV1>\r\n"_s;
    t += u"<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<TRNUID>1\r\n<STATUS>\r\n<CODE>0\r\n"
         "<SEVERITY>INFO\r\n</STATUS>\r\n<STMTRS>\r\n<CURDEF>BRL\r\n<BANKACCTFROM>\r\n"_s;
    t += u"<BANKID>%1\r\n<ACCTID>%2/%3\r\n<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n"_s.arg(
        conta.banco, conta.agencia, conta.conta);
    t += u"<BANKTRANLIST>\r\n<DTSTART>%1\r\n<DTEND>%2\r\n"_s.arg(dia(conta.inicio),
                                                               dia(conta.fim));
    // The five texts are replaced in a single arg call, so a "%1" inside a memo stays as it is.
    for (const TransacaoExtratoDemo &x : transacoes)
        t += u"<STMTTRN>\r\n<TRNTYPE>%1\r\n<DTPOSTED>%2\r\n<TRNAMT>%3\r\n<FITID>%4\r\n"
             "<MEMO>%5\r\n</STMTTRN>\r\n"_s.arg(x.valor < 0 ? u"DEBIT"_s : u"CREDIT"_s,
                                                 hora(x.data), valor(x.valor), x.id, x.memo);
    t += u"</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>%1\r\n<DTASOF>%2\r\n</LEDGERBAL>\r\n"
         "</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n"_s.arg(valor(conta.saldo),
                                                                           dia(conta.fim));
    // Accented Portuguese letters have the same bytes in Latin-1 and in the Windows-1252 that the
    // header announces.
    QStringEncoder latin1(QStringConverter::Latin1);
    return latin1.encode(t);
}

} // namespace tarvo::treasury
