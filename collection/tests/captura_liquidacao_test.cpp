/*
 * Exercises the capture of bank return files that settle boletos. The fixture seeds titles,
 * boletos and wallets of five banks and writes files of 400-position records into a temporary
 * folder; CapturaLiquidacoes reads the one named in the request, settles the instalments and
 * renames the file. Two levels of refusal are kept apart: a problem with the file or its assignor
 * posts nothing and leaves the name, while a problem with one record gives an "ERRO" line and the
 * others go on. Amounts are cents in the file and reais in the tables.
 */
#include "collection/captura_liquidacao.h"
#include "receivables/receivables_menu.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/report/page_dump.h"
#include "receivables/tests/retorno_cnab400.h"
#include "receivables/tests/settlement_fixture.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

// A 400-position record of blanks with texts put at 1-based positions.
struct Linha {
    // Starts at full length with blanks, so fields that a test does not set are empty and not
    // missing.
    QByteArray b = QByteArray(400, ' ');
    // Bank layouts count from 1 and the array from 0, so position 109 is byte 108. The text
    // replaces as many bytes as it has, which keeps the record at 400. Calls can be chained, and a
    // later one wins: tests blank an area and then write a shorter field into it.
    Linha &at(int pos, const QByteArray &t)
    {
        b.replace(pos - 1, t.size(), t);
        return *this;
    }
};

// Thirteen digits with zeros in front: 20000 cents, R$ 200,00, become "0000000020000".
QByteArray centavos(qint64 c) { return QByteArray::number(c).rightJustified(13, '0'); }

// Boleto 8001 holds title 10's instalments 1 and 2 (100,00 each), 8002 title 11 and 8003
// title 12 (100,00 each); portfolio "09" of bank 237 reads its returns from a folder "r.x".
struct CapturaLiquidacaoFixture : tarvo::receivables::testing::SettlementFixture {
    QTemporaryDir dir;
    QString pasta;
    PedidoCapturaLiquidacao pedido;

    CapturaLiquidacaoFixture()
    {
        // The folder's own name contains a dot. The renaming cuts at the first dot of the file
        // name, and a cut made on the whole path would go wrong here.
        pasta = dir.filePath(u"r.x"_s);
        QDir().mkpath(pasta);
        // A second open instalment, due a month after the first. The different due dates show
        // which instalment a partial payment reaches first and which date its balance inherits.
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_VECTO,"
                " DT_VECTO_ORIG, VR_PAR, VR_COMISSAO, SITUACAO) VALUES (1, 1, 10, 'NF', '1', 2, ?, ?,"
                " 100, 5, 'A')"_s,
                {QDate(2027, 1, 1).startOfDay(), QDate(2027, 1, 1).startOfDay()});
        const int boletos[][3] = {{10, 8001, 200}, {11, 8002, 100}, {12, 8003, 100}};
        // The update goes by title, so both instalments of title 10 receive boleto 8001; that is
        // why its value is 200 and the others' 100.
        for (const auto &b : boletos) {
            db.exec(u"UPDATE CR_PARCELAS SET BOLID = ? WHERE TITULO = ?"_s, {b[1], b[0]});
            boleto(1, b[1], b[2]);
        }
        // One wallet per bank in the same folder. The assignor is written as each bank's records
        // give it: agency/account-digit for 341, fourteen digits for 399, 1234567 for the rest.
        // Bank 353 is compared by the account, 00045678.
        for (const char *banco : {"237", "341", "353", "001", "399"})
            db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO, TIPO_IMPRESSAO,"
                    " COD_CEDENTE, CONTACORRENTE, DIRRETORNO, EXTREMESSA, EXTREMESSAPOSCAP)"
                    " VALUES (1, ?, ?, 'SEM REGISTRO', 'ACBR', ?, '00045678', ?, '.RET', '.CAP')"_s,
                    {QString::fromLatin1(banco), QString::fromLatin1(banco) == u"399" ? u"CNR"_s : u"09"_s,
                     QString::fromLatin1(banco) == u"341" ? u"0123/45678-9"_s
                     : QString::fromLatin1(banco) == u"399" ? u"11222333000181"_s : u"1234567"_s,
                     pasta});
        // The right to include on this menu item is what the capture asks for; one test deletes
        // it.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR)"
                " VALUES (1, 1, 'Contas a Receber', ?, ?, 'S')"_s,
                {kMenuCobrancaSemRegistro, kItemCapturaSemRegistro});
        // Defaults for a capture that succeeds. The wallet is given as the user picks it: the code
        // padded to three characters, a hyphen and the description. The file name has two dots,
        // which matters when it is renamed.
        pedido.usuario = usuario;
        pedido.codUsuario = 1;
        pedido.banco = u"237"_s;
        pedido.carteira = u"09 -SEM REGISTRO"_s;
        pedido.arquivo = u"CN0312.A.RET"_s;
        pedido.formaPagto = u"001-DINHEIRO"_s;
    }

    // The same number serves as nosso número and as identity. FLAG is left null, which means open;
    // the tests show '1' as settled and '2' as cancelled.
    void boleto(int empresa, int numero, int valor)
    {
        db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, BOLID, COD_BAN, COD_CAR, VLR_BOLETO,"
                " DT_VENCTO, DT_EMISSAO) VALUES (?, ?, ?, '237', '09', ?, ?, ?)"_s,
                {empresa, numero, numero, valor, QDate(2026, 12, 1).startOfDay(), QDate(2026, 11, 1).startOfDay()});
    }

    // A detail of bank 237.
    static QByteArray detalhe237(int boleto, qint64 valor, qint64 pago, qint64 juros = 0, qint64 desconto = 0)
    {
        // Occurrence 06 of 02/12/2026, credited on 03/12/2026. The two dates differ so that a test
        // can tell which one became the payment date. Position 166 holds the collecting bank, 237,
        // followed by its agency, 01234.
        return Linha()
            .at(1, "1")
            .at(109, "06")
            .at(111, "021226")
            .at(127, QByteArray::number(boleto).rightJustified(19, '0'))
            .at(153, centavos(valor))
            .at(166, "23701234")
            .at(241, centavos(desconto))
            .at(254, centavos(pago))
            .at(267, centavos(juros))
            .at(296, "031226")
            .b;
    }

    // The whole return of the request's bank; bank 341's header names the portfolio's assignor.
    QList<QByteArray> registros(const QList<QByteArray> &detalhes) const
    {
        const QByteArray banco = pedido.banco.toLatin1();
        // Puts a matching header and trailer around the details. The pairs are positions and texts
        // written into the header: agency, account and digit for 341, the twenty-digit company
        // code for 237, nothing more for the other banks.
        return receivables::testing::registrosRetorno400(
            banco, detalhes,
            banco == "341"   ? QList<std::pair<int, QByteArray>>{{27, "0123"}, {31, "00"}, {33, "45678"}, {38, "9"}}
            : banco == "237" ? QList<std::pair<int, QByteArray>>{{27, "00000000000001234567"}}
                             : QList<std::pair<int, QByteArray>>{});
    }

    // Writes the records as they come, so a test can hand over a damaged file. Opening for writing
    // replaces a file of the same name.
    void grava(const QList<QByteArray> &registros, const QString &nome = u"CN0312.A.RET"_s)
    {
        QFile f(QDir(pasta).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(receivables::testing::bytesRetorno(registros));
    }

    void arquivo(const QList<QByteArray> &detalhes, const QString &nome = u"CN0312.A.RET"_s)
    {
        // Here the details are completed to a whole return first.
        grava(registros(detalhes), nome);
    }

    ResultadoCapturaLiquidacao captura() { return CapturaLiquidacoes(db, pedido); }
    // Gives the text of a thrown Error, or an empty string when the capture ran through. Refusals
    // of single records do not show up here, as they are lines of the result.
    QString erro()
    {
        try {
            captura();
        } catch (const Error &e) {
            return e.message();
        }
        return {};
    }
    // The title's instalments as "parcela valor vencimento: aberta" or "...: paga valor juros
    // tipo [saldo transportada]".
    QStringList parcelasDoTitulo(int titulo)
    {
        // Builds one text per instalment, so a whole settlement compares as a short list. An
        // instalment of 100,00 paid with 60,00 reads "1 100.00 01/12/2026: paga 60.00 0.00
        // LIQ.PAR- saldo 40.00 na 2".
        QSqlQuery q = db.exec(u"SELECT PARCELA, VR_PAR, DT_VECTO, DT_PAGTO, VR_PAGO, JUROS, TIPOLIQ, VR_SALDO,"
                              " PARC_TRANSP FROM CR_PARCELAS WHERE TITULO = ? ORDER BY PARCELA"_s,
                              {titulo});
        QStringList out;
        while (q.next()) {
            const auto v = [&q](int i) { return QString::number(q.value(i).toDouble(), 'f', 2); };
            QString l = q.value(0).toString() + u' ' + v(1) + u' ' + db::toDate(q.value(2)).toString(u"dd/MM/yyyy"_s);
            // An instalment without payment date is open, and its paid value, interest and type
            // are left out of the text.
            if (q.value(3).isNull())
                l += u": aberta"_s;
            else
                l += u": paga "_s + v(4) + u' ' + v(5) + u' ' + q.value(6).toString().trimmed();
            // Set on a partly paid instalment alone: the balance and the number of the instalment
            // that carries it on.
            if (!q.value(7).isNull())
                l += u" saldo "_s + v(7) + u" na "_s + q.value(8).toString();
            out << l;
        }
        return out;
    }
    // The whole folder is compared, hidden files too, so a leftover copy under the old or a
    // temporary name makes the check fail.
    QStringList arquivos() const { return QDir(pasta).entryList(QDir::Files | QDir::Hidden); }
    int pagas() { return count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s); }
    int liquidados() { return count(u"SELECT COUNT(*) FROM CB_BOLETOCOBRANCA WHERE FLAG = '1'"_s); }
};

} // namespace

TEST(CapturaLiquidacoes, SettlesEveryInstalmentSplittingInterestAndDiscountInCents)
{
    CapturaLiquidacaoFixture f;
    // The first record balances: 200,00 plus 2,00 interest less 1,00 discount is the 201,00 paid.
    // The second is paid exactly.
    f.arquivo({CapturaLiquidacaoFixture::detalhe237(8001, 20000, 20100, 200, 100),
               CapturaLiquidacaoFixture::detalhe237(8002, 10000, 10000)});
    const ResultadoCapturaLiquidacao r = f.captura();
    // The total paid is the face value of the instalments, 200 + 100 = 300,00. Interest and
    // discounts are counted on lines of their own and are not part of it.
    EXPECT_EQ(r.linhas, (QStringList{u"Boleto (8001) capturado com sucesso..."_s,
                                     u"Boleto (8002) capturado com sucesso..."_s,
                                     u"**** Totalização ****"_s,
                                     u"Quantidade de Boletos......: 2"_s,
                                     u"Valor Total Pago...........: R$ 300,00"_s,
                                     u"Valor Juros Pago...........: R$ 2,00"_s,
                                     u"Valor Descontos Concedidos.: R$ 1,00"_s}));
    ASSERT_EQ(r.titulos.size(), 3);
    // Boleto 8001 covers two equal instalments, so each takes half: 1,00 of interest and 0,50 of
    // discount.
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(r.titulos[i].vrJuros.toDouble(), 1.0);
        EXPECT_DOUBLE_EQ(r.titulos[i].vrDesconto.toDouble(), 0.5);
        EXPECT_DOUBLE_EQ(r.titulos[i].vrPago.toDouble(), 201.0); // the file's paid value
        EXPECT_EQ(r.titulos[i].dtPagto, QDate(2026, 12, 3));
        EXPECT_EQ(r.titulos[i].bolId, u"8001"_s);
        EXPECT_EQ(r.titulos[i].nomeFantasia, u"CLIENTE 10"_s);
    }
    EXPECT_EQ(f.pagas(), 3);
    // 2 × (100,00 + 1,00 − 0,50) = 201,00: the shares add up to the record's paid value without
    // losing a cent.
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT SUM(VR_PAGO) FROM CR_PARCELAS WHERE TITULO = 10"_s).toDouble(), 201.0);
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT JUROS FROM CR_PARCELAS WHERE TITULO = 10 AND PARCELA = 2"_s).toDouble(), 1.0);
    EXPECT_EQ(f.scalar(u"SELECT TIPOLIQ FROM CR_PARCELAS WHERE TITULO = 11"_s).toString().trimmed(), u"LIQ.TOT"_s);
    // The payment date is the credit date, the 3rd, and not the occurrence date, the 2nd.
    EXPECT_EQ(f.scalar(u"SELECT DT_PAGTO FROM CR_PARCELAS WHERE TITULO = 11"_s).toDate(), QDate(2026, 12, 3));
    EXPECT_EQ(f.liquidados(), 2);
    // Three columns joined in one read: occurrence "06", bank "237" and agency "01234".
    EXPECT_EQ(f.scalar(u"SELECT OCORETORNO || COD_BANCOB || AGENCIACOB FROM CB_BOLETOCOBRANCA"
                       " WHERE NOSSONUMERO = 8001"_s).toString(),
              u"0623701234"_s);
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT VLR_PAGO FROM CB_BOLETOCOBRANCA WHERE NOSSONUMERO = 8001"_s).toDouble(), 201.0);
    // renamed after the commit at the name's first "."
    EXPECT_EQ(f.arquivos(), QStringList{u"CN0312.CAP"_s});
    // The result names the file by its new path, in the same folder.
    EXPECT_EQ(r.arquivoRenomeado, QDir(f.pasta).filePath(u"CN0312.CAP"_s));

    // The report is built from the result alone, with the date handed in, so its text does not
    // depend on the clock.
    const QString dump = report::dumpPages(ImprimeConferenciaLiquidacoes(r, QDateTime(QDate(2026, 12, 4), QTime(9, 0))));
    EXPECT_TRUE(dump.contains(u"Conferência da Captura das Ocorrências dos Boletos"_s));
    EXPECT_TRUE(dump.contains(u"Qtd.Boletos Liquidados....:"_s));
    EXPECT_TRUE(dump.contains(u"Motivo Rejeição"_s));
}

TEST(CapturaLiquidacoes, TheSameFileTwicePostsNothingTheSecondTime)
{
    CapturaLiquidacaoFixture f;
    const QList<QByteArray> detalhes{CapturaLiquidacaoFixture::detalhe237(8001, 20000, 20000),
                                     CapturaLiquidacaoFixture::detalhe237(8002, 10000, 10000)};
    f.arquivo(detalhes);
    f.captura();
    // Counted after the first capture, to be compared with the count after the second.
    const int recebimentos = f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s);
    // The first capture renamed the file, so the same contents have to be written again.
    f.arquivo(detalhes);
    const ResultadoCapturaLiquidacao r = f.captura();
    // The settled flag on the boleto is what stops the second posting. The refusal is a line and
    // not an error, so both records are reported.
    for (const char *n : {"8001", "8002"})
        EXPECT_TRUE(r.linhas.contains(u"ERRO : Boleto já liquidado. Baixa não será efetuada para este boleto("_s +
                                      QLatin1String(n) + u"), captura continua."_s))
            << r.linhas.join(u'\n').toStdString();
    EXPECT_EQ(r.boletos, 0);
    EXPECT_TRUE(r.titulos.isEmpty());
    EXPECT_EQ(f.pagas(), recebimentos);
}

// A boleto is settled whole or not at all. When one of its instalments fails, what was already
// posted for that boleto goes back, while the next record is settled as usual.
TEST(CapturaLiquidacoes, AFailingSettlementLeavesItsBoletoUntouchedAndSettlesTheOthers)
{
    CapturaLiquidacaoFixture f;
    // the second instalment of boleto 8001 is already settled: its settlement fails
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = ? WHERE TITULO = 10 AND PARCELA = 2"_s,
              {QDate(2026, 11, 20).startOfDay()});
    f.arquivo({CapturaLiquidacaoFixture::detalhe237(8001, 20000, 20000),
               CapturaLiquidacaoFixture::detalhe237(8002, 10000, 10000)});
    const ResultadoCapturaLiquidacao r = f.captura();
    ASSERT_FALSE(r.linhas.isEmpty());
    // Only the beginning is compared, because the text ends with the cause in brackets.
    EXPECT_TRUE(r.linhas[0].startsWith(
        u"ERRO : Erro ao baixar título no contas a receber - boleto(8001), captura continua. ("_s))
        << r.linhas[0].toStdString();
    EXPECT_EQ(r.linhas[1], u"Boleto (8002) capturado com sucesso..."_s);
    EXPECT_EQ(r.boletos, 1);
    ASSERT_EQ(r.titulos.size(), 1);
    EXPECT_EQ(r.titulos[0].titulo, u"11"_s);
    // This instalment was open and could have been settled by itself; it has to go back because
    // its partner failed.
    EXPECT_TRUE(f.scalar(u"SELECT DT_PAGTO FROM CR_PARCELAS WHERE TITULO = 10 AND PARCELA = 1"_s).isNull());
    EXPECT_TRUE(f.scalar(u"SELECT FLAG FROM CB_BOLETOCOBRANCA WHERE NOSSONUMERO = 8001"_s).isNull());
    EXPECT_TRUE(f.scalar(u"SELECT OCORETORNO FROM CB_BOLETOCOBRANCA WHERE NOSSONUMERO = 8001"_s).isNull());
    EXPECT_EQ(f.scalar(u"SELECT FLAG FROM CB_BOLETOCOBRANCA WHERE NOSSONUMERO = 8002"_s).toString(), u"1"_s);
    // a later capture settles 8001 once its instalment is open again
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = NULL WHERE TITULO = 10 AND PARCELA = 2"_s);
    // Written again, since the earlier capture renamed the file although one of its records had
    // failed.
    f.arquivo({CapturaLiquidacaoFixture::detalhe237(8001, 20000, 20000)});
    EXPECT_EQ(f.captura().boletos, 1);
}

TEST(CapturaLiquidacoes, RecordsThatAreNotSettledSayWhyAndTheCaptureGoesOn)
{
    CapturaLiquidacaoFixture f;
    f.boleto(2, 8004, 100); // another company's boleto of the same number is never taken
    f.db.exec(u"UPDATE CB_BOLETOCOBRANCA SET FLAG = '2' WHERE NOSSONUMERO = 8003"_s);
    // Four records, one outcome each: a number that exists only in company 2, a value one cent off
    // (99,99 against 100,00), a cancelled boleto and a good one. The good one comes last, so it is
    // reached only if the three refusals do not stop the loop.
    f.arquivo({CapturaLiquidacaoFixture::detalhe237(8004, 10000, 10000),
               CapturaLiquidacaoFixture::detalhe237(8002, 9999, 10000),
               CapturaLiquidacaoFixture::detalhe237(8003, 10000, 10000),
               CapturaLiquidacaoFixture::detalhe237(8001, 20000, 20000)});
    const ResultadoCapturaLiquidacao r = f.captura();
    EXPECT_EQ(r.linhas.mid(0, 4),
              (QStringList{u"ERRO : Boleto(8004) não encontrado, captura continua."_s,
                           u"ERRO : Valor do Boleto informado no arquivo de retorno é diferente da emissão do"
                           " boleto. Baixa não será efetuada para este boleto(8002), captura continua."_s,
                           u"ERRO : Boleto cancelado. Baixa não será efetuada para este boleto(8003), captura"
                           " continua."_s,
                           u"Boleto (8001) capturado com sucesso..."_s}));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CB_BOLETOCOBRANCA WHERE COD_EMP = 2 AND FLAG IS NOT NULL"_s), 0);
    // The two instalments of title 10, held by boleto 8001.
    EXPECT_EQ(f.pagas(), 2);
}

TEST(CapturaLiquidacoes, FieldsOfEachBank)
{
    struct Caso {
        QString banco, carteira;
        QByteArray linha;
        double pago;
    };
    // A base record without boleto number. The cases move the fields to where each bank keeps
    // them.
    const QByteArray comum = CapturaLiquidacaoFixture::detalhe237(0, 10000, 10150, 0, 0);
    // Each case blanks the nineteen positions at 127, where bank 237 has its number, and writes
    // 8002 where its own bank reads it: at 127 in eight digits for 341 and seven for 353, at 74
    // for 001 and at 38 for 399. Banks 001 and 399 also keep the credit date elsewhere, at 176 and
    // 83, so position 296 is blanked for them.
    const Caso casos[] = {
        // 341: the paid value is the title value field
        {u"341"_s, u"09"_s,
         Linha{comum}.at(18, "0123").at(24, "45678").at(29, "9").at(127, QByteArray(19, ' ')).at(127, "00008002").b, 100.0},
        {u"353"_s, u"09"_s, Linha{comum}.at(22, "00045678").at(127, QByteArray(19, ' ')).at(127, "0008002").b, 101.5},
        {u"001"_s, u"09"_s,
         Linha{comum}.at(32, "1234567").at(74, "0008002").at(127, QByteArray(19, ' ')).at(176, "031226").at(296, "      ").b,
         101.5},
        {u"399"_s, u"CNR"_s,
         Linha{comum}.at(4, "11222333000181").at(38, "0000000008002").at(83, "031226").at(127, QByteArray(19, ' '))
             .at(147, "011226").at(296, "      ").at(310, "ID0001").at(342, "AB").b,
         101.5},
    };
    for (const Caso &c : casos) {
        CapturaLiquidacaoFixture f;
        f.pedido.banco = c.banco;
        // Two-character codes need the blank that pads them to three: "09 -SEM REGISTRO", but
        // "CNR-SEM REGISTRO".
        f.pedido.carteira = c.carteira.leftJustified(3) + u"-SEM REGISTRO"_s;
        f.arquivo({c.linha});
        const ResultadoCapturaLiquidacao r = f.captura();
        ASSERT_EQ(r.boletos, 1) << c.banco.toStdString() << r.linhas.join(u'\n').toStdString();
        EXPECT_DOUBLE_EQ(r.titulos[0].vrPago.toDouble(), c.pago) << c.banco.toStdString();
        EXPECT_EQ(r.titulos[0].dtPagto, QDate(2026, 12, 3)) << c.banco.toStdString();
        // These columns are checked for bank 399 alone. The "AB" at position 342 is two fields of
        // one character, settlement type A and tariff origin B.
        if (c.banco == u"399") {
            EXPECT_EQ(f.scalar(u"SELECT ID_LIQEXTRATO || TIPO_LIQUIDACAO || ORIGEMTARIFA FROM CB_BOLETOCOBRANCA"
                               " WHERE NOSSONUMERO = 8002"_s).toString(),
                      u"ID0001AB"_s);
        }
    }
}

// The reader gives each detail as an engine's title: the boleto, money in reais and every field
// the settlement writes into the boleto.
TEST(CapturaLiquidacoes, TheReaderGivesEachDetailAsAnEnginesTitle)
{
    const QByteArray linha = Linha{CapturaLiquidacaoFixture::detalhe237(0, 10000, 10150, 25, 40)}
                                 .at(4, "11222333000181")
                                 .at(38, "0000000008002")
                                 .at(83, "031226")
                                 .at(127, QByteArray(19, ' '))
                                 .at(147, "011226")
                                 .at(296, "      ")
                                 .at(310, "ID0001")
                                 .at(342, "AB")
                                 .b;
    // Calls the reader directly with bytes, without database or folder. The bank decides the
    // layout, and the wallet's code and assignor are given as the settlement would give them.
    const ArquivoLiquidacao a = LeArquivoLiquidacao(
        receivables::testing::bytesRetorno(receivables::testing::registrosRetorno400("399", {linha})),
        u"399"_s, u"CNR"_s, u"11222333000181"_s, QString());
    EXPECT_TRUE(a.erroCedente.isEmpty());
    ASSERT_EQ(a.titulos.size(), 1);
    const collection::TituloRetornoMotor &t = a.titulos[0];
    EXPECT_EQ(t.linha, 2);
    // The zeros in front are dropped: "0000000008002" becomes "8002", the form in which the boleto
    // is looked up.
    EXPECT_EQ(t.nossoNumero, u"8002"_s);
    EXPECT_EQ(t.cedente, u"11222333000181"_s);
    EXPECT_EQ(t.codigoOcorrencia, u"06"_s);
    // Three dates from three fields: occurrence at 111, credit at 83 and due date at 147. They
    // differ by a day each, so a mix-up would be noticed.
    EXPECT_EQ(t.dataOcorrencia, QDate(2026, 12, 2));
    EXPECT_EQ(t.dataCredito, QDate(2026, 12, 3));
    EXPECT_EQ(t.dataVencimento, QDate(2026, 12, 1));
    // Cents become reais: 10000 is 100,00, 10150 is 101,50, 25 is 0,25 and 40 is 0,40.
    EXPECT_DOUBLE_EQ(t.valorDocumento, 100.0);
    EXPECT_DOUBLE_EQ(t.valorRecebido, 101.5);
    EXPECT_DOUBLE_EQ(t.valorMoraJuros, 0.25);
    EXPECT_DOUBLE_EQ(t.valorDesconto, 0.4);
    // The eight characters "23701234" at position 166 split into three for the bank and five for
    // the agency.
    EXPECT_EQ(t.bancoCobrador, u"237"_s);
    EXPECT_EQ(t.agenciaCobradora, u"01234"_s);
    EXPECT_EQ(t.idLiqExtrato, u"ID0001"_s);
    EXPECT_EQ(t.tipoLiquidacao, u"A"_s);
    EXPECT_EQ(t.origemTarifa, u"B"_s);
}

TEST(CapturaLiquidacoes, WithoutCreditDateTheInstalmentIsPaidOnTheOccurrenceDate)
{
    CapturaLiquidacaoFixture f;
    QByteArray semCredito = CapturaLiquidacaoFixture::detalhe237(8002, 10000, 10000);
    // Index 295 is position 296, the credit date; six zeros mean that the bank gave none.
    semCredito.replace(295, 6, "000000");
    f.arquivo({semCredito});
    const ResultadoCapturaLiquidacao r = f.captura();
    ASSERT_EQ(r.boletos, 1);
    // The payment falls back to the occurrence date, 02/12/2026. The boleto's own credit date
    // stays null below, so the fallback is not recorded as if the bank had sent it.
    EXPECT_EQ(f.scalar(u"SELECT DT_PAGTO FROM CR_PARCELAS WHERE TITULO = 11"_s).toDate(), QDate(2026, 12, 2));
    EXPECT_TRUE(f.scalar(u"SELECT DT_CREDITO FROM CB_BOLETOCOBRANCA WHERE NOSSONUMERO = 8002"_s).isNull());
}

TEST(CapturaLiquidacoes, AnAssignorOfAnotherAccountEndsTheCaptureWithNothingPosted)
{
    struct Caso {
        QString banco;
        QByteArray linha;
        QString erro;
    };
    const QByteArray comum = CapturaLiquidacaoFixture::detalhe237(0, 10000, 10000);
    // One field is off in each case: the account 00099999 where the wallet has 00045678, and the
    // check digit 0 where it has 9. Both end the capture, with different texts.
    const Caso casos[] = {
        {u"353"_s, Linha{comum}.at(22, "00099999").at(127, QByteArray(19, ' ')).at(127, "0008002").b,
         u"ERRO : Conta Corrente diferente do permitido, captura finalizada"_s},
        {u"341"_s, Linha{comum}.at(18, "0123").at(24, "45678").at(29, "0").at(127, QByteArray(19, ' ')).at(127, "00008002").b,
         u"ERRO : Código do Cedente diferente do permitido, captura finalizada"_s},
    };
    for (const Caso &c : casos) {
        CapturaLiquidacaoFixture f;
        f.pedido.banco = c.banco;
        // A record that would be settled if it were alone, for boleto 8003.
        const QByteArray boa = c.banco == u"353"
            ? Linha{comum}.at(22, "00045678").at(127, QByteArray(19, ' ')).at(127, "0008003").b
            : Linha{comum}.at(18, "0123").at(24, "45678").at(29, "9").at(127, QByteArray(19, ' ')).at(127, "00008003").b;
        // the good record before the bad one is not posted either
        f.arquivo({boa, c.linha});
        const ResultadoCapturaLiquidacao r = f.captura();
        // Exactly one line: the good record leaves no success message and there are no totals,
        // because the assignor is settled for the whole file before anything is posted.
        EXPECT_EQ(r.linhas, QStringList{c.erro});
        EXPECT_EQ(f.pagas(), 0);
        EXPECT_EQ(f.liquidados(), 0);
        EXPECT_EQ(f.arquivos(), QStringList{u"CN0312.A.RET"_s}); // keeps its extension
    }
}

// Bank 237's header names the company and its trailer counts and sums the settlements: a file
// of another company, or one whose settlements do not add up to its trailer, settles nothing.
TEST(CapturaLiquidacoes, Bank237RefusesAFileOfAnotherCompanyOrWhoseTrailerDoesNotAddUp)
{
    struct Caso {
        int registro, pos; // the record to alter (0 header, 3 trailer) and where
        QByteArray texto;
        const char *erro;
    };
    // One figure is wrong per case. The file has two settlements adding up to R$ 300,00, so the
    // right trailer would hold a count of 2 and a sum of 30000 cents; the cases put 1 and 30001
    // there, the latter a single cent off.
    const Caso casos[] = {
        {0, 27, "00000000000007654321",
         "Linha 1: o Código da Empresa do header (posições 27 a 46) é 00000000000007654321 e o da"
         " carteira é 00000000000001234567; nada foi capturado."},
        {3, 87, "00001",
         "Linha 4: o trailer informa 1 liquidações (posições 87 a 91, Quantidade de Registros -"
         " Ocorrência 06) e o arquivo traz 2; nada foi capturado."},
        {3, 75, "000000030001",
         "Linha 4: o trailer informa R$ 300,01 em liquidações (posições 75 a 86, Valor dos Registros -"
         " Ocorrência 06) e os registros de liquidação somam R$ 300,00; nada foi capturado."},
    };
    for (const Caso &c : casos) {
        CapturaLiquidacaoFixture f;
        QList<QByteArray> registros = f.registros({CapturaLiquidacaoFixture::detalhe237(8001, 20000, 20000),
                                                   CapturaLiquidacaoFixture::detalhe237(8002, 10000, 10000)});
        // The texts are as long as the fields they replace, so the record stays whole and the
        // intended check is the one that speaks.
        registros[c.registro].replace(c.pos - 1, c.texto.size(), c.texto);
        f.grava(registros);
        EXPECT_EQ(f.erro(), QString::fromUtf8(c.erro));
        EXPECT_EQ(f.pagas(), 0);
        EXPECT_EQ(f.liquidados(), 0);
        EXPECT_EQ(f.arquivos(), QStringList{u"CN0312.A.RET"_s});
    }
    // The trailer as the bank writes it settles both.
    CapturaLiquidacaoFixture f;
    f.arquivo({CapturaLiquidacaoFixture::detalhe237(8001, 20000, 20000),
               CapturaLiquidacaoFixture::detalhe237(8002, 10000, 10000)});
    EXPECT_EQ(f.captura().boletos, 2);
}

TEST(CapturaLiquidacoes, AnUnreadableRecordStopsAtItsLineBeforeAnythingIsPosted)
{
    QByteArray curta = CapturaLiquidacaoFixture::detalhe237(8002, 10000, 10000);
    // One byte short, 399 instead of 400.
    curta.chop(1);
    QByteArray letra = CapturaLiquidacaoFixture::detalhe237(8002, 10000, 10000);
    // Index 257 is position 258, inside the paid value that begins at 254.
    letra.replace(257, 1, "X");
    QByteArray data = CapturaLiquidacaoFixture::detalhe237(8002, 10000, 10000);
    // 31/02/2026 has six good digits but is not a day, so the field must be checked as a date and
    // not only as a number.
    data.replace(295, 6, "310226");
    for (const QByteArray &ruim : {curta, letra, data}) {
        CapturaLiquidacaoFixture f;
        f.arquivo({CapturaLiquidacaoFixture::detalhe237(8001, 20000, 20000), ruim});
        const QString erro = f.erro();
        // Without its first letter, the text matches both "Linha 3" and "linha 3".
        EXPECT_TRUE(erro.contains(u"inha 3"_s)) << erro.toStdString();
        EXPECT_EQ(f.pagas(), 0);
        EXPECT_EQ(f.liquidados(), 0);
        EXPECT_EQ(f.arquivos(), QStringList{u"CN0312.A.RET"_s});
    }
}

// Settles by the money in the record. Less than the face value is refused unless the wallet has
// this settlement code or the customer has a commercial contract; then the missing part becomes a
// new instalment. More than the face value is booked as interest. The bank's discount counts as
// covered, so 95,00 with 5,00 of discount pays 100,00 in full.
TEST(CapturaLiquidacoes, WhatTheFilePaysIsWhatIsSettled)
{
    struct Caso {
        const char *nome;
        int boleto, titulo;
        qint64 valor, pago;
        QString codigoLiquidacao; // the portfolio's COD_OCO_LIQ1; the records' code is "06"
        bool contrato;            // the customer has a commercial contract
        QStringList linhas;       // before the totals
        // The title's instalments afterwards, in the form given by parcelasDoTitulo.
        QStringList parcelas;
        // The result's totals, in face value: 150,00 received for 100,00 counts as 100 paid and 50
        // interest.
        double totalPago, totalJuros;
        qint64 desconto = 0; // the bank's discount in the record
    };
    const QString recusa60 = u"ERRO : Valor pago (R$ 60,00) inferior ao valor das parcelas (R$ 100,00). Baixa não"
                             " será efetuada para este boleto(8002), captura continua."_s;
    const QString parcial60 = u"AVISO : Valor pago (R$ 60,00) inferior ao valor das parcelas (R$ 100,00) no"
                              " boleto(8002): baixa parcial, saldo de R$ 40,00 em aberto."_s;
    const QString ok8002 = u"Boleto (8002) capturado com sucesso..."_s;
    const QString ok8001 = u"Boleto (8001) capturado com sucesso..."_s;
    // Partial payments fill the instalments in order. 120,00 on two of 100,00 pays the first in
    // full and 20,00 of the second; its balance of 80,00 becomes instalment 3 with the due date of
    // the second. 60,00 reaches only the first: 40,00 moves to instalment 3 with the first's due
    // date, the second stays as it was, and the message reports 40 + 100 = 140,00 still open.
    const Caso casos[] = {
        {"less, no contract nor settlement code: refused", 8002, 11, 10000, 6000, {}, false, {recusa60},
         {u"1 100.00 01/12/2026: aberta"_s}, 0, 0},
        {"less with the portfolio's settlement code: partial", 8002, 11, 10000, 6000, u"06"_s, false,
         {ok8002, parcial60},
         {u"1 100.00 01/12/2026: paga 60.00 0.00 LIQ.PAR- saldo 40.00 na 2"_s, u"2 40.00 01/12/2026: aberta"_s},
         60, 0},
        {"less with a commercial contract: partial", 8002, 11, 10000, 6000, {}, true, {ok8002, parcial60},
         {u"1 100.00 01/12/2026: paga 60.00 0.00 LIQ.PAR- saldo 40.00 na 2"_s, u"2 40.00 01/12/2026: aberta"_s},
         60, 0},
        {"nothing paid: refused whatever the rule", 8002, 11, 10000, 0, u"06"_s, true,
         {u"ERRO : Valor pago (R$ 0,00) inferior ao valor das parcelas (R$ 100,00). Baixa não será efetuada"
          " para este boleto(8002), captura continua."_s},
         {u"1 100.00 01/12/2026: aberta"_s}, 0, 0},
        {"more: the excess is interest", 8002, 11, 10000, 15000, {}, false,
         {ok8002, u"AVISO : Valor pago (R$ 150,00) maior que o valor das parcelas com juros e descontos"
                  " (R$ 100,00) no boleto(8002): a diferença de R$ 50,00 foi lançada como juros."_s},
         {u"1 100.00 01/12/2026: paga 150.00 50.00 LIQ.TOT"_s}, 100, 50},
        {"two instalments, the second covered in part", 8001, 10, 20000, 12000, u"06"_s, false,
         {ok8001, u"AVISO : Valor pago (R$ 120,00) inferior ao valor das parcelas (R$ 200,00) no boleto(8001):"
                  " baixa parcial, saldo de R$ 80,00 em aberto."_s},
         {u"1 100.00 01/12/2026: paga 100.00 0.00 LIQ.TOT"_s,
          u"2 100.00 01/01/2027: paga 20.00 0.00 LIQ.PAR- saldo 80.00 na 3"_s, u"3 80.00 01/01/2027: aberta"_s},
         120, 0},
        {"two instalments, the first covered in part and the second left open", 8001, 10, 20000, 6000, u"06"_s,
         false,
         {ok8001, u"AVISO : Valor pago (R$ 60,00) inferior ao valor das parcelas (R$ 200,00) no boleto(8001):"
                  " baixa parcial, saldo de R$ 140,00 em aberto."_s},
         {u"1 100.00 01/12/2026: paga 60.00 0.00 LIQ.PAR- saldo 40.00 na 3"_s, u"2 100.00 01/01/2027: aberta"_s,
          u"3 40.00 01/12/2026: aberta"_s},
         60, 0},
        {"the instalment less the bank's discount, no contract: paid in full", 8002, 11, 10000, 9500, {}, false,
         {ok8002}, {u"1 100.00 01/12/2026: paga 95.00 0.00 LIQ.TOT"_s}, 100, 0, 500},
        {"beyond what the columns hold: refused by field", 8002, 11, 10000, 1000000000, {}, false,
         {u"ERRO : Valor Pago de R$ 10.000.000,00 maior que o máximo de R$ 9.999.999,99 do campo. Baixa"
          " não será efetuada para este boleto(8002), captura continua."_s},
         {u"1 100.00 01/12/2026: aberta"_s}, 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        CapturaLiquidacaoFixture f;
        f.db.exec(u"UPDATE CB_CARCOB SET COD_OCO_LIQ1 = ?"_s, {c.codigoLiquidacao});
        // The contract is found through the CNPJ, so customer and contract get the same one. The
        // customer's code equals the title's number in this fixture.
        if (c.contrato) {
            f.db.exec(u"UPDATE TCLIENTES SET CNPJ = '11222333000181' WHERE COD_CLI = ?"_s, {c.titulo});
            f.db.exec(u"INSERT INTO VD_CONTRATOCOMERCIAL (COD_EMP, COD_CONTRATO, TIPO_CNPJ, CNPJ_COMPLETO,"
                      " PERC_DESCONTO) VALUES (1, 1, 'C', '11222333000181', 5)"_s);
        }
        f.arquivo({CapturaLiquidacaoFixture::detalhe237(c.boleto, c.valor, c.pago, 0, c.desconto)});
        const ResultadoCapturaLiquidacao r = f.captura();
        // The expected lines, followed at once by the totals heading, show that no further message
        // was given.
        EXPECT_EQ(r.linhas.mid(0, int(c.linhas.size())), c.linhas);
        EXPECT_EQ(r.linhas.value(int(c.linhas.size())), u"**** Totalização ****"_s);
        EXPECT_EQ(f.parcelasDoTitulo(c.titulo), c.parcelas);
        EXPECT_DOUBLE_EQ(r.pago, c.totalPago);
        EXPECT_DOUBLE_EQ(r.juros, c.totalJuros);
        // An expected total of zero marks the refused cases, which must leave the boleto unsettled
        // as well.
        const bool liquidado = c.totalPago > 0;
        EXPECT_EQ(r.boletos, liquidado ? 1 : 0);
        EXPECT_EQ(f.liquidados(), liquidado ? 1 : 0);
        if (liquidado) {
            // The boleto keeps the money received, 150,00 or 95,00, where the result's total has
            // the face value of 100,00.
            EXPECT_DOUBLE_EQ(f.scalar(u"SELECT VLR_PAGO FROM CB_BOLETOCOBRANCA WHERE NOSSONUMERO = ?"_s,
                                      {c.boleto}).toDouble(),
                             double(c.pago) / 100);
        }
        // a refused record leaves its boleto untouched; the file itself was whole
        EXPECT_EQ(f.arquivos(), QStringList{u"CN0312.CAP"_s});
    }
}

TEST(CapturaLiquidacoes, AReturnThatIsNotWholeIsRefusedSettlingNothingAndKeepsItsName)
{
    using receivables::testing::numera;
    using receivables::testing::poe;
    using receivables::testing::registrosRetorno400;
    // Two good details, so each refusal below is caused by the frame around them and not by a
    // record.
    const QList<QByteArray> detalhes{CapturaLiquidacaoFixture::detalhe237(8001, 20000, 20000),
                                     CapturaLiquidacaoFixture::detalhe237(8002, 10000, 10000)};
    // Four records: header, two details and trailer. The damaged files are made from copies of
    // this one.
    const QList<QByteArray> inteiro = registrosRetorno400("237", detalhes, {{27, "00000000000001234567"}});
    QList<QByteArray> semUmDetalhe = inteiro;
    semUmDetalhe.removeAt(1);
    QList<QByteArray> remessa = inteiro;
    // The second character tells the direction of the file: "1" for a remittance, "2" for a
    // return.
    remessa[0] = poe(remessa[0], 1, "01REMESSA");
    QList<QByteArray> bancoIlegivel = inteiro;
    bancoIlegivel[0] = poe(bancoIlegivel[0], 77, "BR1");
    const QByteArray detalhe341 = Linha{CapturaLiquidacaoFixture::detalhe237(0, 10000, 10000)}
                                      .at(18, "0123").at(24, "45678").at(29, "9")
                                      .at(127, QByteArray(19, ' ')).at(127, "00008002").b;
    struct Caso {
        const char *nome;
        QString banco; // the portfolio's
        QList<QByteArray> registros;
        QString erro;
    };
    const Caso casos[] = {
        {"a header of another bank", u"237"_s, registrosRetorno400("341", detalhes),
         u"Linha 1: o header é do banco 341 e a carteira é do banco 237; nada foi capturado."_s},
        {"a header of another assignor", u"341"_s,
         registrosRetorno400("341", {detalhe341}, {{27, "0123"}, {33, "99999"}, {38, "9"}}),
         u"Linha 1: o header é do cedente 0123/99999-9 e a carteira é do cedente 0123/45678-9; nada foi"
         " capturado."_s},
        {"no header", u"237"_s, numera(inteiro.mid(1)),
         u"Linha 1: o arquivo de retorno não começa pelo registro header (tipo 0); nada foi capturado."_s},
        {"a remittance", u"237"_s, remessa,
         u"Linha 1: o header não é de um arquivo de retorno (posição 2 \"1\", esperado \"2\"); nada foi"
         " capturado."_s},
        {"an unreadable bank", u"237"_s, bancoIlegivel,
         u"Linha 1, campo CodigoBanco (posições 77–79): \"BR1\" não é um número."_s},
        {"no trailer", u"237"_s, inteiro.mid(0, 3),
         u"Linha 3: o arquivo de retorno termina sem o registro trailer (tipo 9) e pode estar incompleto;"
         " nada foi capturado."_s},
        {"cut after its first detail", u"237"_s, inteiro.mid(0, 2),
         u"Linha 2: o arquivo de retorno termina sem o registro trailer (tipo 9) e pode estar incompleto;"
         " nada foi capturado."_s},
        {"a detail missing", u"237"_s, semUmDetalhe,
         u"Linha 2: o registro tem o número sequencial 3 e não 2: falta ou sobra registro no arquivo; nada"
         " foi capturado."_s},
        {"two returns in one file", u"237"_s, numera(inteiro + inteiro),
         u"Linha 4: registro trailer antes do fim do arquivo; nada foi capturado."_s},
        {"empty", u"237"_s, {}, u"O arquivo de retorno está vazio; nada foi capturado."_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        CapturaLiquidacaoFixture f;
        f.pedido.banco = c.banco;
        f.grava(c.registros);
        EXPECT_EQ(f.erro(), c.erro);
        EXPECT_EQ(f.pagas(), 0);
        EXPECT_EQ(f.liquidados(), 0);
        // A refused file keeps its name, so it can be replaced or captured again.
        EXPECT_EQ(f.arquivos(), QStringList{u"CN0312.A.RET"_s});
    }
}

TEST(CapturaLiquidacoes, RefusesWithoutTheRightOrTheFile)
{
    CapturaLiquidacaoFixture f;
    // Nothing has been written yet, so the file is missing.
    EXPECT_EQ(f.erro(), u"Arquivo não encontrado para captura !"_s);
    f.pedido.carteira = u"77 -OUTRA"_s;
    // The file is still missing here, yet no error comes: the wallet is looked up before the file.
    EXPECT_TRUE(f.captura().linhas.isEmpty()); // no such portfolio: nothing happens
    f.db.exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    // File and wallet are now both good, which leaves the deleted right as the reason for the
    // error.
    f.arquivo({CapturaLiquidacaoFixture::detalhe237(8001, 20000, 20000)});
    f.pedido.carteira = u"09 -SEM REGISTRO"_s;
    EXPECT_FALSE(f.erro().isEmpty());
    EXPECT_EQ(f.pagas(), 0);
}

TEST(CapturaLiquidacoes, TwoWorkstationsCapturingOneFileSettleItOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    // in full, and in part (the balance instalment is made once)
    for (const qint64 pago : {10000, 6000}) {
        SCOPED_TRACE(pago);
        CapturaLiquidacaoFixture f;
        // Accepts occurrence 06 as a settlement code, without which the second pass, 60,00 on
        // 100,00, would be refused by the first capture.
        f.db.exec(u"UPDATE CB_CARCOB SET COD_OCO_LIQ1 = '06'"_s);
        f.arquivo({CapturaLiquidacaoFixture::detalhe237(8002, 10000, pago)});
        // The first holds its capture open while the second captures the same file.
        db::Transaction tx(f.db);
        // The capture runs inside the transaction opened above, so its posting stays invisible to
        // other connections, and its rows stay locked, until that one commits.
        ASSERT_EQ(f.captura().boletos, 1);
        ResultadoCapturaLiquidacao segunda;
        QString erro;
        // Declared after the variables it fills, so on an early return it is joined before they
        // are destroyed. It opens its own connection, as a second workstation would.
        std::jthread t([&] {
            auto db = db::Database::open(f.t.settings(), u"concorrente"_s);
            try {
                segunda = CapturaLiquidacoes(*db, f.pedido);
            } catch (const Error &e) {
                // The text is kept for the failure output; an exception leaving the thread's
                // function would end the program.
                erro = e.message();
            }
        });
        // Time for the second capture to reach the locked boleto.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Must come before the join, because the thread is waiting for these locks.
        tx.commit();
        t.join();
        EXPECT_EQ(segunda.boletos, 0) << erro.toStdString();
        // Having waited, the second capture must see the flag as committed and refuse the boleto.
        // A flag read before the wait would still be open and settle it twice.
        EXPECT_TRUE(segunda.linhas.contains(
            u"ERRO : Boleto já liquidado. Baixa não será efetuada para este boleto(8002), captura continua."_s))
            << erro.toStdString();
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s), 1);
        // Paid in full the title keeps one instalment; paid in part it has two, the paid one and
        // the balance. A third would mean that the second capture had made a balance too.
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = 11"_s), pago < 10000 ? 2 : 1);
        EXPECT_EQ(f.arquivos(), QStringList{u"CN0312.CAP"_s});
    }
}

// Damage at the level of bytes and lines, written to disk unchanged. A whole file has to be
// refused at the first thing that cannot be read, with the line and, for a field, its positions in
// the message.
TEST(CapturaLiquidacoes, ABoletoNumberOrLineThatCannotBeReadRefusesTheWholeFile)
{
    using receivables::testing::bytesRetorno;
    // Writes the text right-aligned into the nineteen positions of the number; "0012X345" gets
    // eleven zeros in front.
    const auto comBoleto = [](const QByteArray &boleto) {
        return Linha{CapturaLiquidacaoFixture::detalhe237(8002, 10000, 10000)}.at(127, boleto.rightJustified(19, '0')).b;
    };
    // Serves to build the records only; each case is captured with a fixture of its own.
    CapturaLiquidacaoFixture modelo;
    const QList<QByteArray> inteiro = modelo.registros({CapturaLiquidacaoFixture::detalhe237(8001, 20000, 20000),
                                                        CapturaLiquidacaoFixture::detalhe237(8002, 10000, 10000)});
    QList<QByteArray> comNul = inteiro;
    // Goes in as the third line, with the length of a good record, and the file is numbered again,
    // so the null bytes are the only thing left to object to.
    comNul.insert(2, QByteArray(400, '\0'));
    comNul = receivables::testing::numera(comNul);
    QByteArray soCr = bytesRetorno(inteiro);
    // Swaps the good CR LF line ends for CR alone; the next copy doubles the CR instead.
    soCr.replace("\r\n", "\r");
    QByteArray crCrLf = bytesRetorno(inteiro);
    crCrLf.replace("\r\n", "\r\r\n");
    struct Caso {
        const char *nome;
        QByteArray bytes;
        QString erro;
    };
    // Nineteen nines are all digits and fill the field, but exceed 9223372036854775807, the
    // largest signed 64-bit integer. The number has to be refused and not cut down to another
    // boleto's.
    const Caso casos[] = {
        {"19 nines", bytesRetorno(modelo.registros({comBoleto("9999999999999999999")})),
         u"Linha 2, campo Boleto (posições 127–145): \"9999999999999999999\" é um número grande demais."_s},
        {"a letter", bytesRetorno(modelo.registros({comBoleto("0012X345")})),
         u"Linha 2, campo Boleto (posições 127–145): \"000000000000012X345\" não é um número."_s},
        {"a line of NULs", bytesRetorno(comNul), u"Linha 3: o registro contém bytes nulos (NUL)."_s},
        {"CR-only line ends", soCr, u"Quebras de linha inválidas (somente CR) na linha 1."_s},
        {"CR CR LF line ends", crCrLf, u"Quebras de linha inválidas (CR CR LF) na linha 1."_s},
        {"a byte-order mark", "\xEF\xBB\xBF" + bytesRetorno(inteiro),
         u"Linha 1: o arquivo começa com a marca de ordem de bytes do UTF-8 (BOM, bytes EF BB BF),"
         " que não faz parte de registro algum."_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        CapturaLiquidacaoFixture f;
        // Written directly and not through grava, which builds the line ends itself and would undo
        // the damage.
        QFile arquivo(QDir(f.pasta).filePath(u"CN0312.A.RET"_s));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(c.bytes);
        // Closed before the capture, so the bytes are on disk when the file is read.
        arquivo.close();
        EXPECT_EQ(f.erro(), c.erro);
        EXPECT_EQ(f.pagas(), 0);
        EXPECT_EQ(f.liquidados(), 0);
        EXPECT_EQ(f.arquivos(), QStringList{u"CN0312.A.RET"_s});
    }
}
