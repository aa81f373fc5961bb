/*
 * Writes a bank statement with the demo generator and parses the resulting bytes with the
 * production reader, so the two have to agree on layout, text encoding and number format.
 */
#include "treasury/extrato_ofx_demo.h"

#include "treasury/leitor_ofx.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

// The demo's statement reads back through the one reader: the bank, the agency and account of
// another bank's ACCTID, each transaction's day, identifier, memo, direction and amount.
TEST(ExtratoOFXDemonstracao, ReadsBackThroughTheReader)
{
    const QDate dia(2026, 11, 25);
    // Amounts are integers in ten-thousandths: 12345670000 is 1234567.00 and -75000 is -7.50. The
    // first one does not fit in 32 bits, and the accented memos would come back altered if writer
    // and reader disagreed on the encoding.
    const QList<TransacaoExtratoDemo> entrada{
        {dia, u"20261125000000471101"_s, u"LIQUIDAÇÃO BOLETO"_s, 12345670000},
        {dia, u"20261125000000000902"_s, u"TARIFA BANCARIA"_s, -75000},
        {dia, u"20261125000000000903"_s, u"DEPÓSITO EM DINHEIRO"_s, 1000000}};
    const QByteArray arquivo = ExtratoOFXDemonstracao(
        {u"0033"_s, u"1234"_s, u"130012345"_s, dia.addDays(-1), dia, 987654300}, entrada);
    EXPECT_TRUE(arquivo.startsWith("OFXHEADER:100\r\n"));
    // The bank is written as "0033", asked for as "33" and reported as "033", so the comparison
    // cannot depend on leading zeros.
    const ExtratoOFX e = LeExtratoOFX(arquivo, {u"33"_s, false});
    EXPECT_EQ(e.banco, u"033"_s);
    EXPECT_EQ(e.agencia, u"1234"_s);
    EXPECT_EQ(e.conta, u"130012345"_s);
    ASSERT_EQ(e.transacoes.size(), entrada.size());
    const QStringList valores{u"1234567.00"_s, u"-7.50"_s, u"100.00"_s};
    for (qsizetype i = 0; i < entrada.size(); ++i) {
        const TransacaoOFX &t = e.transacoes[i];
        EXPECT_EQ(t.data, dia);
        EXPECT_EQ(t.id, entrada[i].id);
        EXPECT_EQ(t.memo, entrada[i].memo);
        EXPECT_EQ(t.valor, valores[i]);
        EXPECT_EQ(t.tipo, entrada[i].valor < 0 ? u"DEBIT"_s : u"CREDIT"_s);
    }
}
