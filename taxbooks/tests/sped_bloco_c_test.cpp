/*
 * Runs the SPED Fiscal generator against a test database and checks which block C records it
 * writes, in what order and with what values. Tests put rows in the work tables NF_C100 and
 * NF_C170 or, in one case, let the processing fill them, then generate in one of two ways. A run
 * into a recording destination yields the list of record calls with typed values, while a run to
 * disk yields bytes that are checked against the layout's catalogue and split back into fields.
 * Rows and parameters stay in the shared database between the cases of a loop, so a case resets
 * what the one before it left.
 */
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "taxbooks/efd/sped_bloco_c.h"
#include "taxbooks/efd/sped_fiscal_generator.h"
#include "taxbooks/efd/sped_fiscal_run.h"
#include "taxbooks/tests/sped_file_checker.h"
#include "taxbooks/tests/sped_fiscal_fixture.h"
#include "taxbooks/tests/sped_recording_destination.h"

#include <set>

namespace tarvo::taxbooks::efd {
namespace {

// Literals are decoded as UTF-8, so the accented texts compared further down keep their letters.
QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// The file's lines of one record, each split into its fields (REG first).
QList<QStringList> linhas(const QByteArray &arquivo, const char *registro)
{
    // The file is decoded as Latin-1, the encoding that the byte comparisons in these tests use
    // too.
    QList<QStringList> r;
    for (const QString &l : QString::fromLatin1(arquivo).split(s("\r\n"))) {
        QStringList campos = l.split(u'|');
        // A line such as |C170|1|3| splits into an empty piece at both ends. The mid() drops them,
        // which puts REG at index 0 and the first field at 1. The size test comes first because
        // the empty text after the last line break splits into a single piece, and reading
        // campos[1] there would be out of range.
        if (campos.size() > 2 && campos[1] == QLatin1String(registro))
            r << campos.mid(1, campos.size() - 2);
    }
    return r;
}

// Gathers the distinct non-empty values at one position; a line too short for it counts as empty.
// Being a set, the result forgets order and repetition: two equal sets prove that the same codes
// are named on both sides, not that a code is listed once.
std::set<QString> campo(const QList<QStringList> &l, int posicao)
{
    std::set<QString> r;
    for (const QStringList &c : l)
        if (!c.value(posicao).isEmpty())
            r.insert(c.value(posicao));
    return r;
}

// Adds to the fixture a way to alter a document's row, a run that records instead of writing a
// file, and two readers of what was recorded.
struct BlocoC : SpedFiscalFixture {
    // A processed document with the given columns on top of documento()'s.
    void altera(qint64 id, const QString &atribuicoes, const QVariantList &valores = {})
    {
        // The assignments are pasted into the SET clause, so their placeholders come before the
        // one of the WHERE. That is why valores is bound first and the id last.
        db.exec(s("UPDATE NF_C100 SET ") + atribuicoes + s(" WHERE ID_C100 = ?"),
                valores + QVariantList{id});
    }
    // Runs the generator for one layout and returns the recorded calls in the order they were
    // made. The parameters come by reference because the run reports failure through
    // p.ErroGeracao. That check is not fatal, so a failed run still returns what was recorded up
    // to then.
    QList<testing::GravadorSped::Chamada> roda(TParamGeracao &p, int versao = 14)
    {
        testing::GravadorSped g(versao);
        jobs::JobControl ctl;
        GeraSpedFiscal(db, p, ctl, versao, g);
        EXPECT_FALSE(p.ErroGeracao);
        return g.chamadas;
    }
    // Selects by prefix and keeps the order: "C1" takes C100 as well as C197, "0" takes block 0,
    // and a full code such as "C170" counts one record.
    static QStringList registrosDe(const QList<testing::GravadorSped::Chamada> &c,
                                   const QString &prefixo)
    {
        QStringList r;
        for (const auto &x : c)
            if (x.registro.startsWith(prefixo))
                r << x.registro;
        return r;
    }
    // Gives the values of the first call of that record, or an empty list when there is none. REG
    // is not among them, so an index here is one less than in linhas(): the participant of C100 is
    // 2 here and 3 there.
    static QVariantList campos(const QList<testing::GravadorSped::Chamada> &c, const char *reg)
    {
        for (const auto &x : c)
            if (x.registro == QLatin1String(reg))
                return x.campos;
        return {};
    }
};

// The processing of the branch's month, then the file: an invoice of two items that the
// branch issued and an entry of a supplier's invoice.
TEST_F(BlocoC, AProcessedMonthWritesBlockCAndBlockZeroListsWhatItNames)
{
    db.exec(s("UPDATE NF_PARAM_SPED_FILIAL SET PERFIL = 'A'"));
    db.exec(s("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, PESSOA, CNPJ, CIDADE,"
              " ENDERECO) VALUES (1, 9, 'Atacado Sul', 'J', '11222333000262', 10, 'Rua C')"));
    nota(3, 1, 101, testing::dia(10));
    itemNota(3, 1, 1, 1, 2);
    itemNota(3, 1, 2, 2, 3);
    movimento(3, 2, 555, testing::dia(12));
    db.exec(s("INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, COD_FIL_EST_FISICO, PRODUTO, QTD, "
              "VR_TOTAL, CST,"
              " CFOP_NFE) VALUES (1, 2, 1, 3, '3', 4, 80, '000', '1102')"));
    // Comes after the items are in place, since an UPDATE reaches just the rows that exist by
    // then.
    db.exec(s("UPDATE NF_LANC_ITEM SET SIT_TRIB = '000'"));
    // The invoice and the entry have to be processed before generating; the run that follows is
    // expected to find both as documents of the month.
    ASSERT_TRUE(processa(pedido({3})).sucesso());

    for (int versao : {13, 14, 18}) {
        TParamGeracao p = param(testing::dia(1), testing::dia(31));
        const DesfechoSped d = GeraArquivoSped(db, p, versao);
        ASSERT_EQ(d.estado, DesfechoSped::Estado::Gerado)
            << d.mensagem.toStdString() << d.erros.join(u'\n').toStdString();
        const QByteArray bytes = leArquivo(arquivo());
        EXPECT_TRUE(testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(versao)).isEmpty())
            << testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(versao))
                   .join(u'\n')
                   .toStdString();
        const QList<QStringList> c100 = linhas(bytes, "C100");
        ASSERT_EQ(c100.size(), 2);
        EXPECT_EQ(linhas(bytes, "C001").value(0).value(1), s("0"));
        // the own invoice's items only when asked for; the supplier's always
        const QList<QStringList> c170 = linhas(bytes, "C170");
        // Three items exist, two of the own invoice and one of the entry. With C170 not asked for,
        // the entry's single item is what remains, product 3 in unit UN.
        ASSERT_EQ(c170.size(), 1);
        EXPECT_EQ(c170[0].value(2), s("3"));
        EXPECT_EQ(c170[0].value(5), s("UN"));
        EXPECT_EQ(linhas(bytes, "C190").size(), 2);
        // block 0 lists exactly what block C names
        EXPECT_EQ(campo(linhas(bytes, "0150"), 1), campo(c100, 3));
        // Comparing sets catches a product missing from 0200 and also one listed without need. In
        // this first file the set is {3}: products 1 and 2 belong to the own invoice, whose items
        // are left out.
        EXPECT_EQ(campo(linhas(bytes, "0200"), 1), campo(c170, 2));
        EXPECT_EQ(campo(linhas(bytes, "0190"), 1), campo(c170, 5));

        // Starts from new parameters, as the run before received p by reference.
        p = param(testing::dia(1), testing::dia(31));
        p.registros[s("C170")] = true;
        ASSERT_EQ(GeraArquivoSped(db, p, versao).estado, DesfechoSped::Estado::Gerado);
        const QByteArray todos = leArquivo(arquivo());
        EXPECT_TRUE(testing::verificaArquivoSped(todos, CatalogoSped::doLeiaute(versao)).isEmpty());
        // The second file takes the place of the first at the same path: 2 own items and 1 of the
        // entry make 3 lines, where an appended file would show 4.
        EXPECT_EQ(linhas(todos, "C170").size(), 3);
        EXPECT_EQ(campo(linhas(todos, "0200"), 1), campo(linhas(todos, "C170"), 2));
        EXPECT_EQ(campo(linhas(todos, "0200"), 1), (std::set<QString>{s("1"), s("2"), s("3")}));
    }
}

// The block reads the month a page of document keys at a time: across pages each document is
// written once, in key order, with its own items, and block 0 lists what any page names.
TEST_F(BlocoC, AMonthOfManyDocumentsKeepsEachDocumentWithItsOwnLines)
{
    constexpr int documentos = 1203;
    db.exec(s("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, PESSOA_FJ, CNPJ, CIDADE,"
              " ENDERECO) VALUES (1, 51, 'Mercado Norte', 'J', '11444777000242', 10, 'Rua D')"));
    {
        // The rows go in under one transaction, which is committed before the run reads them.
        db::Transaction tx(db);
        for (int id = 1; id <= documentos; ++id)
            documento(id, testing::dia(1 + id % 28));
        // Just the last document names CLI51, so that customer comes to light on the last page. A
        // block 0 built from the first page alone would list CLI50 and miss it.
        altera(documentos, s("COD_PART = 'CLI51'"));
        tx.commit();
    }
    // The days run from 1 to 28 and start over, so key order and date order differ: document 27
    // falls on day 28 and document 28 on day 1. Writing by date would fail the comparison of
    // numbers below.
    TParamGeracao p = param(testing::dia(1), testing::dia(31));
    const QList<testing::GravadorSped::Chamada> c = roda(p);
    QList<int> numeros;
    for (qsizetype i = 0; i < c.size(); ++i) {
        if (c[i].registro != u"C100")
            continue;
        // Index 6 is the document's number, which is the same as its id here.
        numeros << c[i].campos.value(6).toInt();
        // value() gives an empty call past the end of the list, so a missing line shows as a
        // failed comparison and not as an out-of-range read.
        EXPECT_EQ(c.value(i + 1).registro, s("C170")) << numeros.constLast();
        EXPECT_EQ(c.value(i + 2).registro, s("C190")) << numeros.constLast();
    }
    QList<int> esperados;
    for (int id = 1; id <= documentos; ++id)
        esperados << id;
    EXPECT_EQ(numeros, esperados);
    QStringList participantes;
    for (const auto &x : c)
        if (x.registro == u"0150")
            participantes << x.campos.value(0).toString();
    // Compared as a list and not as a set, so a customer written again for a later page would
    // fail.
    EXPECT_EQ(participantes, (QStringList{s("CLI50"), s("CLI51")}));
}

// A page of document keys is read by the range of its keys: the documents of another branch
// and of another month between them stay out, and each document keeps its own item.
TEST_F(BlocoC, APageAmongOtherBranchesAndMonthsWritesOnlyItsOwnDocuments)
{
    // The month under test has 90 documents of branch 3, spread among 270 keys.
    constexpr int kDoMes = 90;
    {
        db::Transaction tx(db);
        // The remainder by 3 decides the role of a key. Of keys 1, 2 and 3, the first is of March
        // but moved to branch 12 below, the second is of April, and the third is the one to be
        // written. The range of keys of any page therefore spans rows that must be left out.
        for (int id = 1; id <= 3 * kDoMes; ++id)
            documento(id, QDate(2016, id % 3 == 2 ? 4 : 3, 1 + id % 28), id % 2 ? "1" : "0");
        db.exec(s("UPDATE NF_C100 SET COD_DIV = 12 WHERE ID_C100 % 3 = 1"));
        tx.commit();
    }
    TParamGeracao p = param(QDate(2016, 3, 1), QDate(2016, 3, 31));
    p.registros[s("C170")] = true;
    const QList<testing::GravadorSped::Chamada> c = roda(p);
    QList<int> numeros;
    for (qsizetype i = 0; i < c.size(); ++i)
        if (c[i].registro == u"C100") {
            numeros << c[i].campos.value(6).toInt();
            // Each C100 must be followed at once by an item.
            EXPECT_EQ(c.value(i + 1).registro, s("C170")) << numeros.constLast();
        }
    QList<int> esperados;
    for (int id = 3; id <= 3 * kDoMes; id += 3)
        esperados << id;
    EXPECT_EQ(numeros, esperados);
    // The total shows that no item of a skipped document slipped in: 90 documents with one item
    // each give 90 lines.
    EXPECT_EQ(registrosDe(c, s("C170")).size(), kDoMes);
}

// Situations 02, 04 and 05 give the short form of C100, which stops at the document key. Model 65
// gives the full form without participant and without ST amounts, and situation 03 is written like
// a normal document.
TEST_F(BlocoC, EachSituationAndModelHasItsFormOfC100)
{
    const struct {
        const char *sit, *mod;
        bool curto, participante, st;
    } casos[] = {{"02", "55", true, false, false},  {"04", "55", true, false, false},
                 {"05", "65", true, false, false},  {"03", "55", false, true, true},
                 {"00", "65", false, false, false}, {"00", "55", false, true, true}};
    for (const auto &c : casos) {
        // Every case uses id 1 again, so the rows of the case before are removed first.
        db.exec(s("DELETE FROM NF_C170"));
        db.exec(s("DELETE FROM NF_C100"));
        documento(1, QDate(2016, 3, 20), "1");
        // The ST amounts are filled in whatever the case, so a null in those positions of C100
        // comes from the form chosen and not from an empty column.
        altera(1, s("COD_SIT = ?, COD_MOD = ?, CHV_NFE = ?, VL_ICMS_ST = 7, VL_COFINS_ST = 2"),
               {s(c.sit), s(c.mod), QString(44, u'1')});
        TParamGeracao p = param();
        const auto ch = roda(p);
        const QVariantList c100 = campos(ch, "C100");
        // Stops the test here when the record is missing or shorter, because the lines below index
        // the list without a bounds check.
        ASSERT_EQ(c100.size(), 28) << c.sit;
        EXPECT_EQ(c100[0].toString(), s("1"));
        EXPECT_EQ(c100[1].toString(), s("1"));
        EXPECT_EQ(c100[2].isNull(), !c.participante) << c.sit << c.mod;
        EXPECT_EQ(c100[3].toString(), s(c.mod));
        EXPECT_EQ(c100[4].toString(), s(c.sit));
        EXPECT_EQ(c100[6].toInt(), 1);
        EXPECT_EQ(c100[7].toString(), QString(44, u'1'));
        if (c.curto) {
            // Index 7 is the key and the last field filled; from the document's date at 8 to the
            // end nothing may be written.
            for (int i = 8; i < 28; ++i)
                EXPECT_TRUE(c100[i].isNull()) << c.sit << " position " << i + 1;
            // The prefix covers items and analytical records too, so a short document must leave
            // C100 alone in this family, and the checks on block 0 expect neither participant nor
            // product for it.
            EXPECT_EQ(registrosDe(ch, s("C1")), QStringList{s("C100")}) << c.sit;
            EXPECT_FALSE(registrosDe(ch, s("0")).contains(s("0150")));
            EXPECT_FALSE(registrosDe(ch, s("0")).contains(s("0200")));
        } else {
            EXPECT_FALSE(c100[10].isNull()); // VL_DOC
            EXPECT_EQ(c100[21].isNull(), !c.st) << c.mod;
            EXPECT_EQ(c100[27].isNull(), !c.st) << c.mod;
            EXPECT_TRUE(registrosDe(ch, s("C1")).contains(s("C190")));
        }
        // Model 65 has a customer in its row yet writes none, and so block 0 must not list one.
        EXPECT_EQ(registrosDe(ch, s("0")).contains(s("0150")), c.participante) << c.sit;
    }
}

// The day decides, not the hour. An exit at 14:00 on the last day of the period is kept, although
// it is later than that day's midnight, and one at 00:00 of the next day is dropped. An entry
// keeps its date even after the period's end.
TEST_F(BlocoC, AnExitAfterThePeriodEndLosesItsDateComparedAsADate)
{
    const QDate fim(2016, 4, 10);
    const struct {
        const char *oper;
        QDateTime saida;
        bool mantida;
    } casos[] = {{"1", QDateTime(fim, QTime(14, 0)), true},
                 {"1", QDateTime(fim, QTime(0, 0)), true},
                 {"1", QDateTime(fim.addDays(1), QTime(0, 0)), false},
                 {"0", QDateTime(fim.addDays(1), QTime(9, 0)), true}};
    for (const auto &c : casos) {
        // The rule is checked by itself first and then through whole runs, where the date is at
        // index 9 of C100.
        EXPECT_EQ(dataEntradaSaidaC100(s(c.oper), c.saida, fim).isNull(), !c.mantida)
            << c.saida.toString().toStdString();
        db.exec(s("DELETE FROM NF_C170"));
        db.exec(s("DELETE FROM NF_C100"));
        // The document is dated inside the period from 15 March to 10 April in all cases, so
        // nothing but DT_E_S tells them apart.
        documento(1, QDate(2016, 3, 20), c.oper);
        altera(1, s("DT_E_S = ?"), {c.saida});
        for (int versao : {14, 18}) {
            TParamGeracao p = param(QDate(2016, 3, 15), fim);
            const QVariantList c100 = campos(roda(p, versao), "C100");
            if (c.mantida)
                EXPECT_EQ(c100.value(9).toDate(), c.saida.date()) << versao;
            else
                EXPECT_TRUE(c100.value(9).isNull()) << versao;
        }
    }
}

// With IND_EMIT '1' the items are written whether C170 is marked or not; with '0' they need the
// mark. Block 0 follows, listing the product when its item is written and leaving it out
// otherwise.
TEST_F(BlocoC, ItemsFollowTheIssuerAndTheCheckList)
{
    const struct {
        const char *emit;
        bool marcado, itens;
    } casos[] = {{"1", false, true}, {"1", true, true}, {"0", false, false}, {"0", true, true}};
    for (const auto &c : casos) {
        db.exec(s("DELETE FROM NF_C170"));
        db.exec(s("DELETE FROM NF_C100"));
        documento(1, QDate(2016, 3, 20), "1");
        altera(1, s("IND_EMIT = ?"), {s(c.emit)});
        TParamGeracao p = param();
        // The entry is set to false as well as to true, so an explicit refusal is tested and not
        // just a missing mark.
        p.registros[s("C170")] = c.marcado;
        const auto ch = roda(p);
        EXPECT_EQ(registrosDe(ch, s("C170")).size(), c.itens ? 1 : 0) << c.emit << c.marcado;
        EXPECT_EQ(registrosDe(ch, s("0200")).size(), c.itens ? 1 : 0) << c.emit << c.marcado;
        // the analytical record is grouped from the items either way
        EXPECT_EQ(registrosDe(ch, s("C190")).size(), 1);
    }
}

// A destination-state amount the processing left empty is declared as zero, the field being
// required.
TEST_F(BlocoC, AnEmptyDestinationStateAmountIsZero)
{
    documento(1, QDate(2016, 3, 20), "1");
    // The destination share of 5 is what brings the C101 about; the two amounts set to NULL are
    // the ones that must come out as zero.
    altera(1, s("UF = 'MG', VL_ICMS_UF_DEST = 5, VL_ICMS_UF_REMET = NULL, VL_FCP = NULL"), {});
    TParamGeracao p = param();
    const auto ch = roda(p);
    ASSERT_EQ(registrosDe(ch, s("C101")).size(), 1);
    const QVariantList c101 = campos(ch, "C101");
    ASSERT_EQ(c101.size(), 3);
    // The null test is needed next to the comparison, because a null QVariant also converts to 0
    // and would pass as a declared zero.
    EXPECT_FALSE(c101[0].isNull());
    EXPECT_DOUBLE_EQ(c101[0].toDouble(), 0);
    EXPECT_DOUBLE_EQ(c101[1].toDouble(), 5);
    EXPECT_FALSE(c101[2].isNull());
    EXPECT_DOUBLE_EQ(c101[2].toDouble(), 0);
}

// C101 with a destination-state share; C105 never: the Guia keeps it for ST due to a state
// other than the addressee's, which no sale of the system has.
TEST_F(BlocoC, InterstateAndDestinationStateRecords)
{
    // Either share is enough: a remitter's share of 3 brings C101 even with UF 'SP', and a
    // destination share of 5 brings it with 'EX'. Another state without any share, as in the 'MG'
    // case, brings nothing.
    const struct {
        const char *oper, *uf;
        double dest, remet;
        bool c101, c105;
    } casos[] = {{"1", "SP", 0, 3, true, false},
                 {"1", "SP", 0, 0, false, false},
                 {"1", "MG", 0, 0, false, false},
                 {"1", "EX", 5, 0, true, false},
                 {"0", "SP", 0, 0, false, false},
                 {"1", "", 0, 0, false, false}};
    for (const auto &c : casos) {
        db.exec(s("DELETE FROM NF_C170"));
        db.exec(s("DELETE FROM NF_C100"));
        documento(1, QDate(2016, 3, 20), c.oper);
        // VL_FCP is 1 throughout, so the cases with both shares at zero also show that this amount
        // alone writes no C101.
        altera(1, s("UF = ?, VL_ICMS_UF_DEST = ?, VL_ICMS_UF_REMET = ?, VL_FCP = 1"),
               {s(c.uf), c.dest, c.remet});
        for (int versao : {14, 18}) {
            TParamGeracao p = param();
            const auto ch = roda(p, versao);
            EXPECT_EQ(registrosDe(ch, s("C101")).size(), c.c101 ? 1 : 0) << c.uf << versao;
            EXPECT_EQ(registrosDe(ch, s("C105")).size(), c.c105 ? 1 : 0) << c.uf << versao;
            if (c.c105) {
                EXPECT_EQ(campos(ch, "C105"), (QVariantList{s("1"), s(c.uf)}));
            }
        }
    }
}

// Items that share CST, CFOP and rate are summed into one C190, and the groups come out in the
// order of those three values. A C191 follows its own C190 for model 55 and is absent for model
// 01.
TEST_F(BlocoC, AnalyticalRecordsGroupTheItemsByTaxSituationCfopAndRate)
{
    documento(1, QDate(2016, 3, 20), "1");
    // Runs while the document has just its first item, so the items inserted below keep their own
    // base, rate and VR_FCP of 1.5.
    db.exec(s("UPDATE NF_C170 SET VL_BC_ICMS = 100, ALIQ_ICMS = 18, VL_ICMS = 18, VR_FCP = 2"));
    // Item 2 falls into the first item's group. Item 3 differs by CST and CFOP, and item 4 by rate
    // alone, so four items make three groups.
    const struct {
        int item;
        const char *cst;
        int cfop;
        double aliq, valor, icmsSt;
    } itens[] = {
        {2, "000", 5102, 18, 50.1, 0}, {3, "010", 5403, 18, 30, 4.55}, {4, "000", 5102, 12, 20, 0}};
    for (const auto &i : itens)
        db.exec(s("INSERT INTO NF_C170 (COD_EMP, COD_DIV, ID_C170, ID_C100, NUM_ITEM, COD_ITEM,"
                  " QTD, UNID, VL_ITEM, CST_ICMS, CFOP, ALIQ_ICMS, VL_BC_ICMS, VL_ICMS,"
                  " VL_ICMS_ST, VR_FCP, VL_DESC) VALUES (1, 3, ?, 1, ?, '1', 1, 'UN', ?, ?, ?,"
                  " ?, ?, ?, ?, 1.5, 0.1)"),
                {10 + i.item, i.item, i.valor, s(i.cst), i.cfop, i.aliq, i.valor,
                 i.valor * i.aliq / 100, i.icmsSt});
    for (const char *modelo : {"55", "01"}) {
        altera(1, s("COD_MOD = ?"), {s(modelo)});
        TParamGeracao p = param();
        const auto ch = roda(p);
        QList<QVariantList> c190;
        for (const auto &x : ch)
            if (x.registro == u"C190")
                c190 << x.campos;
        ASSERT_EQ(c190.size(), 3);
        // 000/5102/12, 000/5102/18 (two items), 010/5403/18
        EXPECT_EQ(c190[0].value(2).toDouble(), 12);
        EXPECT_EQ(c190[1].value(3).toDouble(), 150.0); // 100 + 50.1 - 0.1
        // The tax of item 2 is 50.1 at 18 per cent, or 9.018. Added to 18 it gives 27.018, which
        // is declared as 27.02.
        EXPECT_EQ(c190[1].value(5).toDouble(), 27.02); // 18 + 9.018
        EXPECT_EQ(c190[2].value(0).toString(), s("010"));
        EXPECT_EQ(c190[2].value(3).toDouble(), 34.45); // 30 - 0.1 + 4.55
        EXPECT_EQ(c190[2].value(7).toDouble(), 4.55);
        const QStringList c19 = registrosDe(ch, s("C19"));
        if (s(modelo) == u"55") {
            EXPECT_EQ(c19.join(u' '), s("C190 C191 C190 C191 C190 C191"));
            // The first C191 belongs to the group at 12 per cent, which holds item 4 alone, hence
            // 1.5. The next group would give 2 + 1.5.
            EXPECT_EQ(campos(ch, "C191").value(0).toDouble(), 1.5);
            EXPECT_EQ(campos(ch, "C191").size(), 3);
        } else {
            EXPECT_EQ(c19.join(u' '), s("C190 C190 C190"));
        }
    }
}

// An own invoice's item sold with ICMS-ST refund rests on the latest of its entries; another
// item, another branch's or company's refund row and a third party's document get no C176.
TEST_F(BlocoC, AnOwnInvoicesRefundedItemDeclaresItsLastEntry)
{
    db.exec(s("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, PESSOA, CNPJ, CIDADE,"
              " ENDERECO) VALUES (1, 9, 'Atacado Sul', 'J', '11222333000262', 10, 'Rua C')"));
    movimento(3, 10, 501, QDate(2016, 1, 5));
    movimento(3, 11, 502, QDate(2016, 2, 10));
    // Just the later entry gets an electronic key, so finding that key in C176 tells which entry
    // was chosen.
    db.exec(s("UPDATE CE_MOVIM SET CHAVE_FISCAL_ELETRONICA = ? WHERE LANC = 11"),
            {QString(44, u'3')});
    for (int lanc : {10, 11})
        db.exec(s("INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, COD_FIL_EST_FISICO, PRODUTO,"
                  " QTD, BC_ICMS_ST, VR_LV_BASE_CALC_ICMS, VR_LV_ICMS, ST_ALIQ_ICMS_INTERNA)"
                  " VALUES (1, ?, 2, 3, '1', 4, 50, 40, 4.8, 18)"),
                {lanc});
    // The refund amount marks the row it came from. Entry 11 of company 1 and branch 3 has 3,
    // which over 2 units gives the 1.5 expected below; the earlier entry would give 0.5, and the
    // rows of branch 12 or company 2 would give 4.5.
    const struct {
        int emp, fil, lanc;
        double ressarcir;
    } ressarcimentos[] = {{1, 3, 10, 1}, {1, 3, 11, 3}, {1, 12, 11, 9}, {2, 3, 11, 9}};
    for (const auto &r : ressarcimentos)
        db.exec(s("INSERT INTO NF_RESS_271_2000 (COD_EMP, COD_FIL, COD_PROD, QTD,"
                  " VR_UNIT_CUSTO, ALIQ_ICMS, ICMS_A_RESSARCIR, COD_LANC_NF_LANC,"
                  " COD_LANC_CE_MOVIM) VALUES (?, ?, 1, 2, 10.5, 12, ?, 900, ?)"),
                {r.emp, r.fil, r.ressarcir, r.lanc});
    documento(1, QDate(2016, 3, 20), "1");
    // Product 2 has no refund row, so C176 must come right after the first C170 and not after the
    // second.
    db.exec(s("INSERT INTO NF_C170 (COD_EMP, COD_DIV, ID_C170, ID_C100, NUM_ITEM, COD_ITEM,"
              " QTD, UNID, VL_ITEM, CST_ICMS, CFOP) VALUES (1, 3, 11, 1, 2, '2', 1, 'UN', 5,"
              " '060', 6404)"));
    // TAB_RELACAO and ID_RELACAO tie the document to the refund rows, which carry the same 900 in
    // COD_LANC_NF_LANC.
    altera(1, s("IND_EMIT = '0', TAB_RELACAO = 'NF_LANC', ID_RELACAO = 900"));
    // C176 needs both an IND_EMIT of '0' and its mark in the check list: the second case lacks the
    // mark and the third has the other issuer.
    const struct {
        const char *emit;
        bool c176;
        const char *bloco;
    } casos[] = {{"0", true, "C100 C170 C176 C170 C190 C191 C190 C191"},
                 {"0", false, "C100 C170 C170 C190 C191 C190 C191"},
                 {"1", true, "C100 C170 C170 C190 C191 C190 C191"}};
    for (const auto &c : casos) {
        altera(1, s("IND_EMIT = ?"), {s(c.emit)});
        TParamGeracao p = param();
        p.registros[s("C170")] = true;
        p.registros[s("C176")] = c.c176;
        const auto ch = roda(p);
        EXPECT_EQ(registrosDe(ch, s("C1")).join(u' '), s(c.bloco)) << c.emit << c.c176;
        // the customer, and the supplier of the entry a C176 names
        const bool comC176 = QLatin1String(c.bloco).contains(QLatin1String("C176"));
        EXPECT_EQ(registrosDe(ch, s("0150")).size(), comC176 ? 2 : 1) << c.emit << c.c176;
        if (!comC176)
            continue;
        const QVariantList c176 = campos(ch, "C176");
        ASSERT_EQ(c176.size(), 26);
        // Number 502 and the date of 10 February are those of the later entry; 501 of January
        // would mean the wrong one was taken.
        EXPECT_EQ(c176.mid(0, 3), (QVariantList{s("55"), 502, s("1")}));
        EXPECT_EQ(c176[3].toDate(), QDate(2016, 2, 10));
        EXPECT_EQ(c176[4].toString(), s("FOR9"));
        // The quantity is the entry's 4, while the unit cost of 10.5 is read from the refund row.
        EXPECT_EQ(c176[5].toDouble(), 4.0);
        EXPECT_EQ(c176[6].toDouble(), 10.5);
        EXPECT_EQ(c176[7].toDouble(), 12.5); // 50 over 4 units
        EXPECT_EQ(c176[8].toString(), QString(44, u'3'));
        EXPECT_EQ(c176[9].toInt(), 2);
        // The own-tax base of 40 over 4 units. In the same way the tax of 4.8 gives the 1.2
        // checked below.
        EXPECT_EQ(c176[10].toDouble(), 10.0);
        EXPECT_EQ(c176[11].toDouble(), 12.0);
        EXPECT_TRUE(c176[12].isNull());
        EXPECT_EQ(c176[13].toDouble(), 1.2);
        EXPECT_EQ(c176[14].toDouble(), 18.0);
        EXPECT_EQ(c176[15].toDouble(), 1.5); // 3 over the 2 units sold
        for (int i = 16; i < 26; ++i)
            EXPECT_TRUE(c176[i].isNull()) << i;
    }
    for (int versao : {13, 14, 18}) {
        TParamGeracao p = param();
        p.registros[s("C170")] = true;
        p.registros[s("C176")] = true;
        // The last case above left IND_EMIT at '1', under which no C176 would be written.
        altera(1, s("IND_EMIT = '0'"));
        ASSERT_EQ(GeraArquivoSped(db, p, versao).estado, DesfechoSped::Estado::Gerado);
        const QByteArray bytes = leArquivo(arquivo());
        EXPECT_TRUE(testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(versao)).isEmpty())
            << testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(versao))
                   .join(u'\n')
                   .toStdString();
        EXPECT_EQ(campo(linhas(bytes, "0150"), 1), (std::set<QString>{s("CLI50"), s("FOR9")}));
        // On disk the same values take their text form: the date as day, month and year without
        // separators, and quantities and unit values with three decimals and a comma.
        EXPECT_TRUE(bytes.contains("|C176|55|502|1|10022016|FOR9|4,000|10,500|12,500|"));
    }
}

// The four amounts are the IPI, the ST, the ST base and the Simples Nacional credit, and the lines
// keep that order. A zero amount leaves its line out without disturbing the others, so a lone ST
// base comes first in its list.
TEST(SpedBlocoC195, PositiveAmountsGiveTheirLinesInOrder)
{
    const QList<LinhaC195> l = linhasC195(12.5, 3, 40.25, 7);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0].codigo, s("VL_IPI"));
    // The amount is written with a decimal comma and no trailing zeros: 12.5 becomes 12,5 and 3
    // stays 3. The credit's line carries no amount.
    EXPECT_EQ(l[0].texto, s("Valor do IPI destacado na Nota: R$ 12,5"));
    EXPECT_EQ(l[1].codigo, s("VL_ST"));
    EXPECT_EQ(l[1].texto, s("Valor de Substituição Tributária destacado na Nota: R$ 3"));
    EXPECT_EQ(l[2].codigo, s("BC_ST"));
    EXPECT_EQ(l[2].texto, s("Base de Substituição Tributária destacada na Nota: R$ 40,25"));
    EXPECT_EQ(l[3].codigo, s("1"));
    EXPECT_EQ(l[3].texto, s("Crédito ICMS Simples Nacional"));
    EXPECT_TRUE(linhasC195(0, 0, 0, 0).isEmpty());
    EXPECT_EQ(linhasC195(0, 0, 1, 0).value(0).codigo, s("BC_ST"));
}

// 0460 lists only what C195 refers to: with the declarant's ST ignored, a São Paulo branch
// (whose 0460 is written anyway) lists none of the entry's observations.
TEST_F(BlocoC, AnEntrysObservationsFollowTheParameterAndMatch0460)
{
    // The entry has all four amounts, so four observations are expected whenever they are not
    // ignored.
    documento(1, QDate(2016, 3, 20), "0", 12.5, 6, 7, 8, 1);
    for (int versao : {14, 18})
        for (const char *uf : {"MG", "SP"})
        for (const char *ignora : {"N", "S"}) {
            // Names the combination in any failure below, since the checks themselves do not say
            // which of the eight was running.
            SCOPED_TRACE(std::string(uf) + ignora + std::to_string(versao));
            db.exec(s("UPDATE NF_PARAM_EFDPISCOFINS SET IGNORA_ENF_DECLA_ICMS_ST = ?"),
                    {s(ignora)});
            db.exec(s("UPDATE TDIVISAO SET UF = ? WHERE COD_EMP = 1 AND COD_DIV = 3"), {s(uf)});
            TParamGeracao p = param();
            ASSERT_EQ(GeraArquivoSped(db, p, versao).estado, DesfechoSped::Estado::Gerado);
            const QByteArray bytes = leArquivo(arquivo());
            EXPECT_TRUE(
                testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(versao)).isEmpty());
            const QList<QStringList> c195 = linhas(bytes, "C195");
            // The parameter silences the IPI observation along with the ST ones, and no code may
            // stay behind in 0460.
            if (s(ignora) == u"S") {
                EXPECT_TRUE(c195.isEmpty());
                EXPECT_TRUE(linhas(bytes, "0460").isEmpty());
                continue;
            }
            ASSERT_EQ(c195.size(), 4);
            EXPECT_EQ(c195[0], (QStringList{s("C195"), s("VL_IPI"),
                                            s("Valor do IPI destacado na Nota: R$ 12,5")}));
            // The codes must match both ways: one used in C195 needs its 0460, and a 0460 that no
            // C195 uses is an error too.
            EXPECT_EQ(campo(c195, 1), campo(linhas(bytes, "0460"), 1));
        }
}

// A Minas Gerais branch with the Simples Nacional credit enabled details the credit of an
// entry's "1" observation item by item; the reduced form under the RJ parameter of layout 14.
TEST_F(BlocoC, MinasGeraisDetailsTheSimplesNacionalCreditUnderItsObservation)
{
    // The IPI and ST amounts are zero and the credit is 8, so "1" is the sole observation of this
    // entry.
    documento(1, QDate(2016, 3, 20), "0", 0, 0, 0, 8, 1);
    // Runs before the second item is inserted and so fills the first one alone. The second stays
    // without ICMS amounts, forms a group of its own in C190 and must give no C197.
    db.exec(s("UPDATE NF_C170 SET VL_BC_ICMS = 100, ALIQ_ICMS = 8, VL_ICMS = 8, VR_OUTRAS = 2.5"));
    db.exec(s("INSERT INTO NF_C170 (COD_EMP, COD_DIV, ID_C170, ID_C100, NUM_ITEM, COD_ITEM, QTD,"
              " UNID, VL_ITEM, CST_ICMS, CFOP) VALUES (1, 3, 11, 1, 2, '2', 1, 'UN', 5, '000',"
              " 1102)"));
    // Cases that lose the C197 change one condition at a time: credit not enabled, a branch in SP,
    // or ST ignored, which takes the C195 away as well. The RJ parameter reduces the C197 in
    // layouts 14 and 18 but has no effect in 13.
    const struct {
        const char *hab, *uf, *ignora, *rj;
        int versao;
        const char *bloco;
        bool reduzido;
    } casos[] = {{"S", "MG", "N", "N", 14, "C190 C191 C190 C191 C195 C197", false},
                 {"S", "MG", "N", "S", 14, "C190 C191 C190 C191 C195 C197", true},
                 {"S", "MG", "N", "S", 13, "C190 C191 C190 C191 C195 C197", false},
                 {"S", "MG", "N", "N", 18, "C190 C191 C190 C191 C195 C197", false},
                 {"S", "MG", "N", "S", 18, "C190 C191 C190 C191 C195 C197", true},
                 {"N", "MG", "N", "N", 14, "C190 C191 C190 C191 C195", false},
                 {"S", "SP", "N", "N", 14, "C190 C191 C190 C191 C195", false},
                 {"S", "MG", "S", "N", 14, "C190 C191 C190 C191", false}};
    for (const auto &c : casos) {
        // The row is replaced for each case, so one setting for the company is in force at a time.
        db.exec(s("DELETE FROM NF_PARAMETROS"));
        db.exec(s("INSERT INTO NF_PARAMETROS (COD_EMP, HAB_CREDITO_ICMS_SN) VALUES (1, ?)"),
                {s(c.hab)});
        db.exec(s("UPDATE TDIVISAO SET UF = ? WHERE COD_EMP = 1 AND COD_DIV = 3"), {s(c.uf)});
        db.exec(s("UPDATE NF_PARAM_EFDPISCOFINS SET IGNORA_ENF_DECLA_ICMS_ST = ?"), {s(c.ignora)});
        db.exec(s("UPDATE NF_PARAM_SPED_FILIAL SET ENV_C197_RJ = ?"), {s(c.rj)});
        TParamGeracao p = param();
        const auto ch = roda(p, c.versao);
        EXPECT_EQ(registrosDe(ch, s("C19")).join(u' '), s(c.bloco))
            << c.hab << c.uf << c.ignora << c.rj << c.versao;
        if (!QLatin1String(c.bloco).endsWith(QLatin1String("C197")))
            continue;
        const QVariantList c197 = campos(ch, "C197");
        ASSERT_EQ(c197.size(), 7);
        EXPECT_EQ(c197.mid(0, 3),
                  (QVariantList{s("MG10990505"), s("Crédito ICMS Simples Nacional"), s("1")}));
        // The reduced form keeps the record's seven positions: base, rate and tax are left empty
        // and the 2.5 of VR_OUTRAS stays last.
        if (c.reduzido)
            EXPECT_EQ(c197.mid(3), (QVariantList{QVariant(), QVariant(), QVariant(), 2.5}));
        else
            EXPECT_EQ(c197.mid(3), (QVariantList{100.0, 8.0, 8.0, 2.5}));
        ASSERT_EQ(GeraArquivoSped(db, p = param(), c.versao).estado, DesfechoSped::Estado::Gerado);
        const QByteArray bytes = leArquivo(arquivo());
        EXPECT_TRUE(
            testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(c.versao)).isEmpty());
        // The expected line is turned into Latin-1 before the search because the accented letter
        // takes one byte in the file and two in UTF-8.
        const QString linha = s("|C197|MG10990505|Crédito ICMS Simples Nacional|1|") +
                              (c.reduzido ? s("|||2,50|") : s("100,00|8,00|8,00|2,50|"));
        EXPECT_TRUE(bytes.contains(linha.toLatin1())) << linha.toStdString();
    }
}

// The block is opened and closed even when it holds nothing. Indicator "0" says that documents
// follow and "1" that none do, and the generation parameters can lead to "1" although a document
// exists in the month.
TEST_F(BlocoC, TheOpenerSaysWhetherDocumentsFollow)
{
    const struct {
        bool documento, completo;
        int geracao;
        const char *indicador;
        const char *bloco;
    } casos[] = {{true, true, 0, "0", "C001 C100 C170 C190 C191 C990"},
                 {true, true, 3, "1", "C001 C990"},
                 {true, false, 0, "1", "C001 C990"},
                 {false, true, 0, "1", "C001 C990"}};
    for (const auto &c : casos) {
        db.exec(s("DELETE FROM NF_C170"));
        db.exec(s("DELETE FROM NF_C100"));
        if (c.documento)
            documento(1, QDate(2016, 3, 20));
        TParamGeracao p = param();
        p.GeraCompleto = c.completo;
        p.Geracao = c.geracao;
        const auto ch = roda(p);
        EXPECT_EQ(campos(ch, "C001"), QVariantList{s(c.indicador)}) << c.geracao;
        EXPECT_EQ(registrosDe(ch, s("C")).join(u' '), s(c.bloco)) << c.geracao;
    }
}

TEST_F(BlocoC, AFailedItemSearchEndsTheRunWithItsMessageAndKeepsTheOlderFile)
{
    {
        // The inner scope closes the file, and so flushes it, before the generator runs against
        // the same path.
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("arquivo de outro mes\r\n");
    }
    documento(1, QDate(2016, 3, 20));
    // Removing the table is what makes the item search fail; the document itself can still be
    // found.
    db.exec(s("DROP TABLE NF_C170"));
    for (int versao : {14, 18}) {
        TParamGeracao p = param();
        const DesfechoSped d = GeraArquivoSped(db, p, versao);
        EXPECT_EQ(d.estado, DesfechoSped::Estado::Falhou);
        EXPECT_TRUE(d.mensagem.startsWith(s("Erro na pesquisa do Registro C170. Msg Org: ")))
            << d.mensagem.toStdString();
        // The fixed beginning is 44 characters long, so a longer message shows that the database's
        // own text was added to it.
        EXPECT_GT(d.mensagem.size(), 45);
        EXPECT_TRUE(p.ErroGeracao);
        // A failed run must leave the earlier file exactly as it was, not emptied or half written.
        EXPECT_EQ(leArquivo(arquivo()), QByteArray("arquivo de outro mes\r\n"));
    }
}

// A failure further down, in the refund search made for an item, has to stop the run just as the
// item search does, and where no file existed none may remain.
TEST_F(BlocoC, AFailedRefundSearchEndsTheRunWithItsMessage)
{
    documento(1, QDate(2016, 3, 20));
    // These are the conditions under which a C176 is looked for: own issue, the tie to entry 900
    // and, below, the marks of C170 and C176.
    altera(1, s("IND_EMIT = '0', TAB_RELACAO = 'NF_LANC', ID_RELACAO = 900"));
    db.exec(s("DROP TABLE NF_RESS_271_2000"));
    TParamGeracao p = param();
    p.registros[s("C170")] = true;
    p.registros[s("C176")] = true;
    const DesfechoSped d = GeraArquivoSped(db, p, 14);
    EXPECT_EQ(d.estado, DesfechoSped::Estado::Falhou);
    EXPECT_TRUE(d.mensagem.startsWith(s("Erro na pesquisa do Registro C176. Msg Org: ")))
        << d.mensagem.toStdString();
    EXPECT_TRUE(p.ErroGeracao);
    EXPECT_FALSE(QFile::exists(arquivo()));
}

// Block C's searches over the work tables read neither table whole nor once per document.
TEST_F(BlocoC, AMonthsBlockCReadsNoWorkTableWholeNorPerDocument)
{
    constexpr int kDocumentos = 12;
    qint64 id = 1;
    // Four months of 12 documents give ids 1 to 48, of which March holds 13 to 24. The rest is
    // there so that reading a whole table differs from reading the month.
    for (int mes : {2, 3, 4, 5})
        for (int n = 0; n < kDocumentos; ++n, ++id) {
            documento(id, QDate(2016, mes, 1 + n), n % 2 ? "1" : "0");
            db.exec(s("INSERT INTO NF_C170 (COD_EMP, COD_DIV, ID_C170, ID_C100, NUM_ITEM,"
                      " COD_ITEM, QTD, UNID, VL_ITEM, CST_ICMS, CFOP) VALUES (1, 3, ?, ?, 2,"
                      " '2', 1, 'UN', 5, '000', 5102)"),
                    {id * 10 + 1, id});
        }
    // Moves ids 41 to 48, all of May, to another branch; March keeps its 12 documents.
    db.exec(s("UPDATE NF_C100 SET COD_DIV = 12 WHERE ID_C100 > 40"));
    // point-of-sale orders of another month, so that the engine plans the coupons' search
    // over tables that hold rows
    for (int ped = 1; ped <= 3; ++ped) {
        db.exec(s("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV) VALUES (1, ?, 3)"), {ped});
        db.exec(s("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, VR_TOTAL) VALUES (1, ?, 1, 5)"),
                {ped});
        db.exec(s("INSERT INTO PV_PEDIDO_AUX_CUPOM (COD_EMP, COD_DIV, COD_PED, NUM_CFE, CHV_CFE,"
                  " DATA_CFE) VALUES (1, 3, ?, ?, ?, ?)"),
                {ped, QString::number(ped), QString(44, u'1'),
                 QDateTime(QDate(2016, 1, ped), QTime(10, 0))});
    }
    TParamGeracao p = param(QDate(2016, 3, 1), QDate(2016, 3, 31));
    p.registros[s("C170")] = true;
    db::StatementRecorder gravador;
    // The recorder is attached around the run alone, so the inserts above and the plan checks
    // below do not enter the list of statements.
    db.setStatementRecorder(&gravador);
    const auto ch = roda(p);
    db.setStatementRecorder(nullptr);
    // Makes sure that the run did read the month, 12 documents with 2 items each, before its
    // statements are judged; a run that found nothing would prove little.
    ASSERT_EQ(registrosDe(ch, s("C100")).size(), kDocumentos);
    ASSERT_EQ(registrosDe(ch, s("C170")).size(), 2 * kDocumentos);

    const auto &comandos = gravador.statements();
    const QStringList tabelas =
        tarvo::testing::LargeTables() + QStringList{s("NF_C100"), s("NF_C170")};
    for (const auto &lista : {tarvo::testing::ScansOfBigTables(db, comandos, tabelas),
                              tarvo::testing::ScansOfBigTables(db, comandos)})
        for (const tarvo::testing::PlanScan &v : lista)
            ADD_FAILURE() << "reads " << v.table.toStdString() << " whole ("
                          << v.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(v.sql).toStdString();
    // A search made once per document would run 12 times here, while one made per page runs far
    // less often.
    for (const db::RecordedStatement &c :
         tarvo::testing::StatementsRunPerRow(comandos, kDocumentos))
        ADD_FAILURE() << "runs " << c.runs << " times for " << kDocumentos << " documents\n  "
                      << tarvo::testing::OneLine(c.sql).toStdString();
}

// A small company's month of a few hundred documents, never analysed: each page of documents
// reads its items by the page's keys, in the first plan and in the one PostgreSQL reuses.
TEST_F(BlocoC, ASmallCompanysPageReadsItsItemsByTheKeysWhenFresh)
{
    constexpr int kDocumentos = 300;
    {
        db::Transaction tx(db);
        for (int n = 1; n <= kDocumentos; ++n)
            documento(n, QDate(2016, 3, 1 + n % 28), n % 2 ? "1" : "0");
        tx.commit();
    }
    // Nothing analyses the tables between the inserts and this run. Adding that step would give
    // the planner statistics and take away the very state being tested.
    TParamGeracao p = param(QDate(2016, 3, 1), QDate(2016, 3, 31));
    p.registros[s("C170")] = true;
    p.registros[s("C400")] = false;
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const auto ch = roda(p);
    db.setStatementRecorder(nullptr);
    ASSERT_EQ(registrosDe(ch, s("C170")).size(), kDocumentos);
    tarvo::testing::ReportScans(
        tarvo::testing::WholeReadsWhenFresh(db, gravador.statements(),
                                            tarvo::testing::LargeTables() +
                                                QStringList{s("NF_C100"), s("NF_C170")}),
        "when fresh");
}

// The processing keeps the registers' coupons and CF-e SAT among its documents; their records
// come from the sales (C400, C800), so no C100 names them.
TEST_F(BlocoC, RegisterCouponsAndCfeOfTheWorkTableAreNoC100)
{
    db.exec(s("UPDATE NF_PARAM_SPED_FILIAL SET PERFIL = 'A'"));
    documento(1, QDate(2016, 3, 20), "1");
    documento(2, QDate(2016, 3, 20), "1");
    documento(3, QDate(2016, 3, 21), "1");
    // The coupon of model 2D and the CF-e of model 59 stay in the work table without participant,
    // in the same branch and month as document 1.
    altera(2, s("COD_MOD = '2D', COD_PART = NULL, COD_CAIXA = 1"));
    altera(3, s("COD_MOD = '59', COD_PART = NULL, NR_SAT = '900012345'"));
    TParamGeracao p = param();
    const auto c = roda(p);
    EXPECT_EQ(registrosDe(c, s("C100")), QStringList{s("C100")});
    // The count alone would not tell which document was written; model 55 shows that it is the
    // invoice.
    EXPECT_EQ(campos(c, "C100").value(3).toString(), s("55"));
}

} // namespace
} // namespace tarvo::taxbooks::efd
