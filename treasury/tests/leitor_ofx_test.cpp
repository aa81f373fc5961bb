/*
 * Checks the OFX statement reader at three levels: the tokenizer, the reading of a single amount,
 * and LeExtratoOFX on whole files. Input comes either from sample files loaded by arquivo() or
 * from small bodies that ofx001() wraps in a header and account block. LeExtratoOFX gets the bytes
 * and the holder's bank and either returns the account with its transactions or throws an Error
 * for the whole file. mensagem() turns that into text, where an empty string means the file was
 * accepted.
 */
#include "treasury/leitor_ofx.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

// The folder is a string literal macro that has to be defined at build time. A fatal assertion is
// not possible in a function that returns a value, so a file that fails to open is reported and
// reading goes on with empty bytes.
QByteArray arquivo(const char *nome)
{
    QFile f(QStringLiteral(TARVO_TREASURY_DADOS "/") + QString::fromLatin1(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

// The body of a bank-001 file around the given transactions.
QByteArray ofx001(const QByteArray &transacoes)
{
    // The leaf tags carry no closing tags, as SGML allows, and the header is separated from the
    // body by a blank line.
    return "OFXHEADER:100\nCHARSET:1252\n\n<OFX><BANKACCTFROM><BANKID>001<ACCTID>1-9"
           "</BANKACCTFROM><BANKTRANLIST>" +
           transacoes + "</BANKTRANLIST></OFX>";
}

// The default bank "1" matches the BANKID 001 written by ofx001(), because leading zeros do not
// count in the comparison.
QString mensagem(const QByteArray &bytes, const OpcoesOFX &opcoes = {u"1"_s})
{
    try {
        LeExtratoOFX(bytes, opcoes);
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

} // namespace

// The three banks' files: account cuts, amounts, directions and the character sets.
TEST(LeitorOFX, BankFiles)
{
    const ExtratoOFX b001 = LeExtratoOFX(arquivo("ofx_001.ofx"), {u"1"_s});
    EXPECT_EQ(b001.banco, u"001"_s);
    EXPECT_EQ(b001.agencia, QString());
    EXPECT_EQ(b001.conta, u"987654"_s);
    ASSERT_EQ(b001.transacoes.size(), 3);
    const TransacaoOFX &t0 = b001.transacoes[0];
    EXPECT_EQ(t0.id, u"20240301001"_s);
    EXPECT_EQ(t0.data, QDate(2024, 3, 1));
    EXPECT_EQ(t0.memo, u"Crédito cobrança boleto"_s);
    EXPECT_EQ(t0.valor, u"250.00"_s);
    // Amounts are kept twice: as the text of the file and as a whole number of ten-thousandths, so
    // 250.00 becomes 250 x 10000 = 2500000 without any rounding.
    EXPECT_EQ(t0.valorDezMilesimos, 2500000);
    EXPECT_EQ(t0.debCred, u"C"_s);
    EXPECT_EQ(b001.transacoes[1].valorDezMilesimos, -15007500);
    EXPECT_EQ(b001.transacoes[1].debCred, u"D"_s);
    // A type other than DEBIT/CREDIT takes its direction from the sign; no memo stays empty.
    EXPECT_EQ(b001.transacoes[2].debCred, u"D"_s);
    EXPECT_EQ(b001.transacoes[2].memo, QString());

    const ExtratoOFX b341 = LeExtratoOFX(arquivo("ofx_341.ofx"), {u"341"_s});
    EXPECT_EQ(b341.banco, u"341"_s);
    EXPECT_EQ(b341.agencia, u"1234"_s);
    EXPECT_EQ(b341.conta, u"56789-0"_s);
    ASSERT_EQ(b341.transacoes.size(), 2);
    EXPECT_EQ(b341.transacoes[0].memo, u"PIX recebido & conferido"_s);
    EXPECT_EQ(b341.transacoes[1].memo, u"Depósito em dinheiro"_s);
    // Both transactions carry the same identifier and both are kept, so the reader does not drop
    // duplicates.
    EXPECT_EQ(b341.transacoes[0].id, b341.transacoes[1].id);

    const ExtratoOFX b756 = LeExtratoOFX(arquivo("ofx_756.ofx"), {u"756"_s});
    EXPECT_EQ(b756.agencia, u"30105"_s);
    EXPECT_EQ(b756.conta, u"123456"_s);
    ASSERT_EQ(b756.transacoes.size(), 2);
    EXPECT_EQ(b756.transacoes[0].memo, u"Pagamento título"_s);
    EXPECT_EQ(b756.transacoes[0].debCred, u"D"_s);
    EXPECT_EQ(b756.transacoes[1].debCred, u"C"_s);
    EXPECT_EQ(b756.transacoes[1].valorDezMilesimos, 3000000);
}

// Line breaks do not matter: the one-tag-per-line file read with all its tags on one line.
TEST(LeitorOFX, LineBreaksDoNotMatter)
{
    const QByteArray porLinha = arquivo("ofx_001.ofx");
    const qsizetype corpo = porLinha.indexOf("<OFX>");
    QByteArray umaLinha = porLinha.mid(corpo);
    // Just the body loses its line breaks. The header is put back untouched, since its fields are
    // told apart by their lines.
    umaLinha.replace("\r\n", "");
    umaLinha.prepend(porLinha.left(corpo));
    const ExtratoOFX a = LeExtratoOFX(porLinha, {u"001"_s});
    const ExtratoOFX b = LeExtratoOFX(umaLinha, {u"001"_s});
    ASSERT_EQ(a.transacoes.size(), b.transacoes.size());
    for (qsizetype i = 0; i < a.transacoes.size(); ++i) {
        EXPECT_EQ(a.transacoes[i].id, b.transacoes[i].id);
        EXPECT_EQ(a.transacoes[i].memo, b.transacoes[i].memo);
        EXPECT_EQ(a.transacoes[i].valor, b.transacoes[i].valor);
        EXPECT_EQ(a.transacoes[i].data, b.transacoes[i].data);
    }
    EXPECT_EQ(a.conta, b.conta);
}

// The holder's bank, compared after the cut of a long BANKID; CAMPO_ID_OFX "CHECKNUM".
TEST(LeitorOFX, BankAndIdentifierField)
{
    EXPECT_EQ(mensagem(arquivo("ofx_341.ofx"), {u"1"_s}),
              u"Número do Banco do extrato bancário não é compatível com o do Portador!"_s);
    // The mismatch has its own exception type, so a caller can tell it from other refusals.
    // mensagem() catches it above as an Error, so it has to stay derived from that class.
    EXPECT_THROW(LeExtratoOFX(arquivo("ofx_341.ofx"), {u"001"_s}), BancoOFXIncompativel);
    EXPECT_EQ(mensagem(arquivo("ofx_341.ofx"), {u"341"_s}), QString());

    // FITID is not read: the file's third transaction, without CHECKNUM, has no identifier.
    EXPECT_EQ(mensagem(arquivo("ofx_001.ofx"), {u"001"_s, true}),
              u"A transação 3 do arquivo OFX não tem identificador!"_s);
    // The transaction has both FITID F1 and CHECKNUM 77; with the second option on, 77 must win.
    const ExtratoOFX porCheque =
        LeExtratoOFX(ofx001("<STMTTRN><DTPOSTED>20240301<TRNAMT>5<FITID>F1<CHECKNUM>77</STMTTRN>"),
                     {u"1"_s, true});
    ASSERT_EQ(porCheque.transacoes.size(), 1);
    EXPECT_EQ(porCheque.transacoes[0].id, u"77"_s);
}

// Values never carry from one transaction to the next; what a transaction lacks stops the file
// naming it, and so do impossible dates and amounts, long values and an open transaction.
TEST(LeitorOFX, TransactionsAreCheckedWhole)
{
    // The first transaction is complete, with type and memo. If its values leaked into the second,
    // the missing identifier there would read as A and the expected refusal would not come.
    const QByteArray ok = "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240301<TRNAMT>5<FITID>A"
                          "<MEMO>Primeira</STMTTRN>";
    // The limits are tested at their edge: 81 characters against a maximum of 80, and 30 February
    // as a well-formed but impossible date. In the last row a new transaction opens inside the
    // second, and the number reported is that of the one left open, 2, not 3.
    const struct {
        QByteArray segunda;
        QString esperado;
    } casos[] = {
        {"<STMTTRN><DTPOSTED>20240301<TRNAMT>5</STMTTRN>",
         u"A transação 2 do arquivo OFX não tem identificador!"_s},
        {"<STMTTRN><DTPOSTED>20240301<FITID>B</STMTTRN>",
         u"A transação 2 do arquivo OFX não tem valor!"_s},
        {"<STMTTRN><TRNAMT>5<FITID>B</STMTTRN>", u"A transação 2 do arquivo OFX não tem data!"_s},
        {"<STMTTRN><DTPOSTED>20240230<TRNAMT>5<FITID>B</STMTTRN>",
         u"A data \"20240230\" da transação 2 do arquivo OFX não é válida!"_s},
        {"<STMTTRN><DTPOSTED>2024AB01<TRNAMT>5<FITID>B</STMTTRN>",
         u"A data \"2024AB01\" da transação 2 do arquivo OFX não é válida!"_s},
        {"<STMTTRN><DTPOSTED>20240301<TRNAMT>1.234,56<FITID>B</STMTTRN>",
         u"O valor \"1.234,56\" da transação 2 do arquivo OFX não é válido!"_s},
        {"<STMTTRN><DTPOSTED>20240301<TRNAMT>5<FITID>" + QByteArray(81, 'x') + "</STMTTRN>",
         u"O campo Identificador da transação 2 do arquivo OFX tem mais de 80 caracteres!"_s},
        {"<STMTTRN><DTPOSTED>20240301<TRNAMT>5<FITID>B",
         u"A transação 2 do arquivo OFX não foi encerrada!"_s},
        {"<STMTTRN><DTPOSTED>20240301<STMTTRN>",
         u"A transação 2 do arquivo OFX não foi encerrada!"_s},
    };
    for (const auto &c : casos)
        EXPECT_EQ(mensagem(ofx001(ok + c.segunda)), c.esperado) << c.segunda.constData();

    const ExtratoOFX e = LeExtratoOFX(
        ofx001(ok + "<STMTTRN><DTPOSTED>20240302<TRNAMT>7<FITID>B</STMTTRN>"), {u"1"_s});
    ASSERT_EQ(e.transacoes.size(), 2);
    // The first transaction has the memo Primeira and the type CREDIT; neither may show up here.
    EXPECT_EQ(e.transacoes[1].memo, QString());
    EXPECT_EQ(e.transacoes[1].tipo, QString());
    EXPECT_EQ(mensagem("sem marcas"), u"O arquivo não contém a marca <OFX>!"_s);
    // The content is nothing but spaces and has no OFX mark either, so getting the size message
    // shows that the size is checked first.
    EXPECT_EQ(mensagem(QByteArray(kTamanhoMaximoOFX + 1, ' ')),
              u"O arquivo OFX tem mais de 8 MB!"_s);
}

// The one amount reading: either decimal mark, a sign, no thousands, at most four decimals.
TEST(LeitorOFX, Amounts)
{
    // Values are scaled by 10000, so -1500.75 gives -15007500 and 0.0001 gives 1. A fifth decimal
    // is refused rather than rounded. Fourteen whole digits pass and fifteen do not, although the
    // scaled number would still fit in 64 bits.
    const struct {
        const char16_t *texto;
        bool ok;
        std::int64_t valor;
    } casos[] = {{u"-1500.75", true, -15007500},
                 {u"1500,75", true, 15007500},
                 {u"+10", true, 100000},
                 {u".5", true, 5000},
                 {u"0.0001", true, 1},
                 {u"12345678901234", true, 123456789012340000},
                 {u"0.00001", false, 0},
                 {u"1.234,56", false, 0},
                 {u"1e3", false, 0},
                 {u"-", false, 0},
                 {u"", false, 0},
                 {u"123456789012345", false, 0}};
    for (const auto &c : casos) {
        std::int64_t v = 0;
        EXPECT_EQ(ValorOFX(QString::fromUtf16(c.texto), v), c.ok)
            << QString::fromUtf16(c.texto).toStdString();
        // The output value is checked for accepted texts alone; what it holds after a refusal is
        // not part of the contract tested here.
        if (c.ok) {
            EXPECT_EQ(v, c.valor) << QString::fromUtf16(c.texto).toStdString();
        }
    }
}

// The tokenizer: SGML leaves, XML closings, comments, instructions and empty elements.
TEST(LeitorOFX, Tokens)
{
    // BANKID stands before the OFX tag and MEMO sits inside a comment, so neither gives a token.
    // The blanks around 0 are trimmed, entities are decoded and attributes dropped. The last tag
    // has no closing, and its value runs to the end of the text.
    const QList<TagOFX> tags =
        TokenizaOFX(u"<?xml version=\"1.0\"?>\n<BANKID>x<OFX>\n <!-- <MEMO>nao --> <CODE> 0 \n"
                    "<MEMO>a &lt;b&gt; &#233;</MEMO><EMPTY/><TAG attr=\"1\">v"_s);
    const QList<TagOFX> esperado{{u"OFX"_s, {}},   {u"CODE"_s, u"0"_s}, {u"MEMO"_s, u"a <b> é"_s},
                                 {u"/MEMO"_s, {}}, {u"EMPTY"_s, {}},    {u"TAG"_s, u"v"_s}};
    EXPECT_EQ(tags, esperado);
}
