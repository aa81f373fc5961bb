/*
 * Runs the SPED Fiscal generator on a seeded database and compares the block K lines it writes
 * with literal text. The fixture's helpers insert stock, reclassification and correction rows,
 * marcado() builds the run's parameters with chosen registers switched on, and gera() generates
 * the file, reads it back and checks it as a whole. linhas() and junta() then cut it down to the
 * lines under test. Rows and replacement routines must be in place before gera() is called. The
 * last test calls a predicate alone, with no database.
 */
#include "taxbooks/efd/sped_bloco_k.h"
#include "taxbooks/efd/sped_fiscal_generator.h"
#include "taxbooks/efd/sped_fiscal_run.h"
#include "taxbooks/tests/sped_file_checker.h"
#include "taxbooks/tests/sped_fiscal_fixture.h"
#include "taxbooks/tests/sped_recording_destination.h"

namespace tarvo::taxbooks::efd {
namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// Matches by prefix, so "K" takes the whole block and "K2" leaves out K001, K100 and K990. A line
// "|K100|a|b|" splits into five parts, the first and last empty; mid() drops those two and keeps
// K100, a, b. Empty fields inside a line stay, and the empty piece after the last CR LF fails the
// size test.
QList<QStringList> linhas(const QByteArray &arquivo, const char *prefixo)
{
    QList<QStringList> r;
    for (const QString &l : QString::fromLatin1(arquivo).split(s("\r\n"))) {
        QStringList campos = l.split(u'|');
        if (campos.size() > 2 && campos[1].startsWith(QLatin1String(prefixo)))
            r << campos.mid(1, campos.size() - 2);
    }
    return r;
}

// The outer bars are gone by now, so a bar at the end of an expected line stands for an empty last
// field, as in "K200|30042016|2|5,500|0|".
QString junta(const QList<QStringList> &l)
{
    QStringList r;
    for (const QStringList &c : l)
        r << c.join(u'|');
    return r.join(u'\n');
}

struct BlocoK : SpedFiscalFixture {
    // The average cost is fixed at 1, so the quantity serves as the value too.
    void fechamento(int produto, const char *mesAno, double qtd)
    {
        db.exec(s("INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, SALDO_QTD,"
                  " CUSTO_MEDIO, SALDO_VALOR) VALUES (1, 3, ?, ?, ?, 1, ?)"),
                {produto, s(mesAno), qtd, qtd});
    }
    // A processed block K control of the branch: product 1 out, product `destino` in.
    void controle(int codigo, QDate dia, int destino, double qtd, double fator)
    {
        db.exec(s("INSERT INTO CE_CONTROLE_CLASSIFICACAO (COD_EMP, COD_CONTROLE, COD_DIV,"
                  " STATUS_MOV, BLOCO_K, DATA_PROCESSAMENTO) VALUES (1, ?, 3, 'P', 'S', ?)"),
                {codigo, dia});
        // qtd is what goes in; what goes out is qtd * fator. With 4 and 0.5, 2 of product 1 go out
        // and 4 of the destination come in, which K220 shows as 2,000000 and 4,000000.
        db.exec(s("INSERT INTO CE_CONTROLE_CLASS_NEGATIVA (COD_EMP, COD_CONTROLE, ITEM, COD_PROD,"
                  " COD_DIV, QTD) VALUES (1, ?, 1, 1, 3, ?)"),
                {codigo, qtd * fator});
        db.exec(s("INSERT INTO CE_CONTROLE_CLASS_POSITIVA (COD_EMP, COD_CONTROLE, ITEM, COD_PROD,"
                  " COD_DIV, QTD, FATOR) VALUES (1, ?, 1, ?, 3, ?, ?)"),
                {codigo, destino, qtd, fator});
    }
    // Its correction booked in March 2016: origin and destination quantities.
    void correcao(int controle, double origem, double destino, int produtoDestino)
    {
        // The correction's code is derived from the control's, 70 for control 7, and all three
        // rows must carry it. A second call for the same control would reuse the same code.
        db.exec(s("INSERT INTO CE_CONTROLE_CLASSIFICACAO_CORRECAO (COD_EMP, COD_DIV,"
                  " COD_CONTROLE, COD_CORRECAO, MES_CORRECAO, ANO_CORRECAO) VALUES (1, 3, ?, ?,"
                  " 3, 2016)"),
                {controle, controle * 10});
        db.exec(
            s("INSERT INTO CE_CONTROLE_CLASS_NEGATIVA_CORRECAO (COD_EMP, COD_DIV,"
              " COD_CONTROLE, COD_CORRECAO, COD_PROD, QTD_CORRIGIDA) VALUES (1, 3, ?, ?, 1, ?)"),
            {controle, controle * 10, origem});
        db.exec(s("INSERT INTO CE_CONTROLE_CLASS_POSITIVA_CORRECAO (COD_EMP, COD_DIV,"
                  " COD_CONTROLE, COD_CORRECAO, COD_PROD, QTD_CORRIGIDA, COD_PROD_NEG)"
                  " VALUES (1, 3, ?, ?, ?, ?, 1)"),
                {controle, controle * 10, produtoDestino, destino});
    }
    TParamGeracao marcado(std::initializer_list<const char *> registros)
    {
        // Both ends fall inside a month, while the expected K100 runs from 01032016 to 30042016,
        // because block K works in whole months.
        TParamGeracao p = param(QDate(2016, 3, 10), QDate(2016, 4, 20));
        // param() starts from the marks that the branch's parameters give, so these seven are
        // cleared before the requested ones are set; a mark left over could add lines to the
        // expected text. Other registers keep their initial mark.
        for (const char *k : {"K100", "K200", "K220", "K230", "K250", "K270", "K280"})
            p.registros[s(k)] = false;
        for (const char *k : registros)
            p.registros[s(k)] = true;
        return p;
    }
    QByteArray gera(TParamGeracao &p, int versao = 14)
    {
        const DesfechoSped d = GeraArquivoSped(db, p, versao);
        // A fatal assertion cannot be used in a method that returns a value, so a failed run goes
        // on from here. If the file cannot be read, bytes is empty and the check below fails as
        // well.
        EXPECT_EQ(d.estado, DesfechoSped::Estado::Gerado)
            << d.mensagem.toStdString() << d.erros.join(u'\n').toStdString();
        const QByteArray bytes = leArquivo(arquivo());
        // The whole file is checked against the catalogue of the layout it was generated for, so a
        // block K test also notices wrong totals in block 9.
        EXPECT_TRUE(testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(versao)).isEmpty())
            << testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(versao))
                   .join(u'\n')
                   .toStdString();
        return bytes;
    }
};

TEST_F(BlocoK, TheStockOfTheLastMonthIsDatedItsLastDayInWholeMonths)
{
    documento(1, QDate(2016, 3, 20));
    // Only product 2 yields a K200: product 3 has a zero balance, and product 1's belongs to
    // March, not to the run's last month. K990 says 4 for K001, K100, K200 and itself.
    fechamento(2, "04/2016", 5.5);
    fechamento(3, "04/2016", 0);
    fechamento(1, "03/2016", 9);
    for (int versao : {13, 14}) {
        // K200 itself is left unmarked, yet its line is expected: the mark of K100 brings the
        // stock with it.
        TParamGeracao p = marcado({"K100"});
        const QByteArray bytes = gera(p, versao);
        EXPECT_EQ(junta(linhas(bytes, "K")),
                  s("K001|0\nK100|01032016|30042016\nK200|30042016|2|5,500|0|\nK990|4"))
            << versao;
        // the stock's product is listed in block 0
        EXPECT_TRUE(bytes.contains("|0200|2|Produto 2|")) << versao;
    }
}

TEST_F(BlocoK, TheOpenerSaysWhetherAnyRecordFollows)
{
    documento(1, QDate(2016, 3, 20));
    // This control stays in the database for all the cases, so those that do not mark K220 also
    // show that an unmarked movement does not open the block.
    controle(7, QDate(2016, 4, 2), 2, 4, 0.5);
    const struct {
        std::initializer_list<const char *> marcados;
        bool estoque;
        const char *bloco;
    } casos[] = {
        {{}, true, "K001|1\nK990|2"},
        {{"K100"}, false, "K001|1\nK990|2"},
        {{"K230", "K250"}, true, "K001|1\nK990|2"},
        // without month-end stock the movements still need their period
        {{"K100", "K220"},
         false,
         "K001|0\nK100|01032016|30042016\nK220|02042016|1|2|2,000000|4,000000\nK990|4"},
        {{"K220"},
         false,
         "K001|0\nK100|01032016|30042016\nK220|02042016|1|2|2,000000|4,000000\nK990|4"},
    };
    for (const auto &c : casos) {
        // The cases share one database, so the previous case's stock goes first; otherwise the
        // second case would find the balance that the first one inserted.
        db.exec(s("DELETE FROM NF_FECHTO_ESTOQUE"));
        if (c.estoque)
            fechamento(2, "04/2016", 5.5);
        TParamGeracao p = marcado(c.marcados);
        EXPECT_EQ(junta(linhas(gera(p), "K")), s(c.bloco));
    }
}

TEST_F(BlocoK, CorrectionsGoUnderTheirOwnControlWithoutDatesAndOnlyPositiveQuantities)
{
    documento(1, QDate(2016, 3, 20));
    // two controls of one product, each corrected on its own
    controle(7, QDate(2016, 2, 2), 2, 4, 1);
    // Both controls date from February, before the run's period; it is the correction's month,
    // March 2016, that brings them in.
    controle(8, QDate(2016, 2, 3), 3, 4, 1);
    // A positive quantity fills the first quantity field and a negative one, without its sign, the
    // second. Here the origin's 1.5 goes to the first field of K270 and the destination's -1.5 to
    // the second of K275; control 8 is the mirror image.
    correcao(7, 1.5, -1.5, 2);
    correcao(8, -2, 2, 3);
    TParamGeracao p = marcado({"K270"});
    EXPECT_EQ(junta(linhas(gera(p), "K2")), s("K270||||1|1,500000||5\nK275|2||1,500000|\n"
                                              "K270||||1||2,000000|5\nK275|3|2,000000||"));
}

TEST_F(BlocoK, ACountMarkedForK280CorrectsTheBookedStockOfItsMonth)
{
    documento(1, QDate(2016, 3, 20));
    // The three counts differ only in status and branch. Only 40 may reach the file: 41 has status
    // '0' and 42 belongs to branch 12.
    db.exec(s("INSERT INTO CE_TRANSACAO_AVULSA (COD_EMP, COD_DIV, COD_LANC, DATA, CE_STATUS,"
              " K280, MES_K280, ANO_K280) VALUES (1, 3, 40, ?, '1', 'S', 3, 2016),"
              " (1, 3, 41, ?, '0', 'S', 3, 2016), (1, 12, 42, ?, '1', 'S', 3, 2016)"),
            {QDateTime(QDate(2016, 1, 15), QTime(9, 0)), QDateTime(QDate(2016, 1, 15), QTime(9, 0)),
             QDateTime(QDate(2016, 1, 15), QTime(9, 0))});
    // The correction is QTD less QTD_ANT_FISCAL: 10 - 8 gives 2 up for product 2, 4 - 6 gives 2
    // down for product 3, and 5 - 5 gives no line for product 1.
    for (int lanc : {40, 41, 42})
        db.exec(s("INSERT INTO CE_TRANSACAO_AVULSA_ITEM (COD_EMP, COD_LANC, ITEM, COD_PROD, QTD,"
                  " QTD_ANT_FISCAL) VALUES (1, ?, 1, 2, 10, 8), (1, ?, 2, 3, 4, 6),"
                  " (1, ?, 3, 1, 5, 5)"),
                {lanc, lanc, lanc});
    TParamGeracao p = marcado({"K280"});
    const QByteArray bytes = gera(p);
    // The lines carry the last day of January, the month of the count's own date, although
    // MES_K280 and ANO_K280 place the correction in March.
    EXPECT_EQ(junta(linhas(bytes, "K2")),
              s("K280|31012016|2|2,000||0|\nK280|31012016|3||2,000|0|"));
    EXPECT_TRUE(bytes.contains("|0200|3|Produto 3|"));
}

// Production is not kept by this system yet; its routines stand in with two orders of one
// product, each with its own input.
TEST_F(BlocoK, EachProductionOrderHasItsOwnInputs)
{
    // no table keeps production yet: the searches give two orders and their inputs
    const auto conjunto = [](const char *colunas, QList<QVariantList> linhas) {
        // Names and values pair up by position, so each row needs its values in the order of the
        // column list.
        db::RowSet r;
        r.columns = QString::fromLatin1(colunas).split(u' ');
        r.rows = linhas;
        return r;
    };
    // Both orders make product 2, so the product alone cannot tell whose input is whose. The
    // lower-case "s" of OP2 does not count as finished, which leaves its end date empty.
    const db::RowSet ordens =
        conjunto("DT_INI_OP DT_FIN_OP COD_DOC_OP COD_ITEM QTD_ENC FINALIZADO",
                 {{QDate(2016, 3, 11), QDate(2016, 3, 12), s("OP1"), s("2"), 10.0, s("S")},
                  {QDate(2016, 3, 13), QDate(2016, 3, 14), s("OP2"), s("2"), 4.0, s("s")}});
    // The inputs come in the reverse order of the orders, so the expected text holds only if they
    // are matched by COD_DOC_OP and not by position.
    const db::RowSet insumos =
        conjunto("DT_SAIDA COD_ITEM QTD COD_INS_SUBST COD_DOC_OP COD_PROD_OP",
                 {{QDate(2016, 3, 13), s("3"), 2.0, QVariant(), s("OP2"), s("2")},
                  {QDate(2016, 3, 11), s("1"), 5.0, QVariant(), s("OP1"), s("2")}});
    documento(1, QDate(2016, 3, 20));
    TParamGeracao g = marcado({"K230"});
    // The replacements ignore their arguments and return the full sets at each call, so the split
    // by order has to happen in the code that consumes them. Each lambda holds its own copy of its
    // set.
    g.rotinas.K230 = [ordens](db::Database &, const PRC_ERP_CONS_K230_Args &) { return ordens; };
    g.rotinas.K235 = [insumos](db::Database &, const PRC_ERP_CONS_K235_Args &) { return insumos; };
    const QByteArray bytes = gera(g);
    EXPECT_EQ(junta(linhas(bytes, "K2")),
              s("K230|11032016|12032016|OP1|2|10,000000\nK235|11032016|1|5,000000|\n"
                "K230|13032016||OP2|2|4,000000\nK235|13032016|3|2,000000|"));
    // products and inputs are listed in block 0
    for (const char *item : {"|0200|1|", "|0200|2|", "|0200|3|"})
        EXPECT_TRUE(bytes.contains(item)) << item;
}

// Production records of the branch reach K230 to K255 by the register each one chose, only
// once their stock moved; a corrected record reaches K270/K275 in its correction's month.
TEST_F(BlocoK, ProductionRecordsAndTheirCorrectionsReachTheirRegisters)
{
    documento(1, QDate(2016, 3, 20));
    // Writes a header, one finished item and one input, which is product 1 each time.
    // COD_APONT_PROD repeats the product made and so ties the input to its item. Losses are 0, so
    // the quantities passed in are the ones expected in the file.
    const auto apontamento = [&](int cod, int filial, QDate dia, const char *registro,
                                 const char *movido, int produto, double qtd, double insumo) {
        db.exec(s("INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT,"
                  " COD_PLANO_PROD, COD_POSTO, DT_HR_APONT, REG_BLOCO_K, CONSIDERA_EST) VALUES"
                  " (1, ?, ?, 1, 1, ?, ?, ?)"),
                {filial, cod, QDateTime(dia, QTime(14, 0)), s(registro), s(movido)});
        db.exec(s("INSERT INTO PCP_APONTAMENTO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_APONT,"
                  " COD_PROD, UNID, QTD_PROD_LIQ, QTD_PERDA) VALUES (1, ?, ?, ?, 'UN', ?, 0)"),
                {filial, cod, produto, qtd});
        db.exec(s("INSERT INTO PCP_APONTAMENTO_PRODUCAO_INSUMOS (COD_EMP, COD_DIV, COD_APONT,"
                  " COD_APONT_PROD, COD_PROD, UNID, QTD, PERDA) VALUES (1, ?, ?, ?, 1, 'UN', ?,"
                  " 0)"),
                {filial, cod, produto, insumo});
    };
    apontamento(5, 3, QDate(2016, 3, 15), "K230", "S", 2, 10, 5);
    apontamento(6, 3, QDate(2016, 3, 16), "K250", "S", 3, 4, 2);
    apontamento(8, 3, QDate(2016, 3, 17), "K230", "N", 2, 99, 99); // its stock not moved
    apontamento(9, 12, QDate(2016, 3, 17), "K230", "S", 2, 99, 99); // another branch
    // Record 7 of January, corrected in March: product 2 up by 1.5, its input down by 0.5.
    apontamento(7, 3, QDate(2016, 1, 20), "K230", "S", 2, 3, 1);
    // Record 7 lies before the run's period and gets no K230 of its own; only this correction,
    // booked for March, brings it into the file.
    db.exec(s("INSERT INTO PCP_APONTAMENTO_PRODUCAO_CORRECAO (COD_EMP, COD_DIV, COD_APONT,"
              " COD_CORRECAO, MES_CORRECAO, ANO_CORRECAO) VALUES (1, 3, 7, 1, 3, 2016)"));
    db.exec(s("INSERT INTO PCP_APONTAMENTO_PRODUCAO_ITENS_CORRECAO (COD_EMP, COD_APONT,"
              " COD_CORRECAO, COD_PROD, QTD_CORRIGIDA) VALUES (1, 7, 1, 2, 1.5)"));
    db.exec(s("INSERT INTO PCP_APONTAMENTO_PRODUCAO_INSUMOS_CORRECAO (COD_EMP, COD_APONT,"
              " COD_CORRECAO, COD_APONT_PROD, COD_PROD, QTD_CORRIGIDA) VALUES (1, 7, 1, 2, 1,"
              " -0.5)"));
    TParamGeracao p = marcado({"K230", "K250", "K270"});
    const QByteArray bytes = gera(p);
    // K230 uses the record's code as the order and its day as both dates. K270 spans the whole of
    // January, the month of the record and not of its correction, and the input's -0.5 lands
    // unsigned in the second quantity field of K275.
    EXPECT_EQ(junta(linhas(bytes, "K2")),
              s("K230|15032016|15032016|5|2|10,000000\nK235|15032016|1|5,000000|\n"
                "K250|16032016|3|4,000000\nK255|16032016|1|2,000000|\n"
                "K270|01012016|31012016|7|2|1,500000||1\nK275|1||0,500000|"));
    for (const char *item : {"|0200|1|", "|0200|2|", "|0200|3|"})
        EXPECT_TRUE(bytes.contains(item)) << item;
}

// Spaces around the letter are ignored but its case is not: " S " counts as finished, "s" does
// not.
TEST(SpedBlocoK230, OnlyAFinishedOrderHasItsEndDate)
{
    const struct {
        const char *finalizado;
        bool fim;
    } casos[] = {{"S", true}, {" S ", true}, {"N", false}, {"", false}, {"s", false}};
    for (const auto &c : casos)
        EXPECT_EQ(ordemFinalizadaK230(s(c.finalizado)), c.fim) << c.finalizado;
}

} // namespace
} // namespace tarvo::taxbooks::efd
