/*
 * Saves branch transfers through SalvaMovimentoEntrada against a test database and checks the
 * unprocessed copy that the save writes for the receiving branch. The fixture seeds branches,
 * products, stock and CFOPs, builds the movement, and reads back what was stored. A copy is tied
 * to its exit by DOC, which holds the exit's LANC, and its FLAG decides whether the exit may still
 * be altered. One test calls the two parameter builders directly, without a database. The last two
 * look at the save from outside: one runs it against a taking in on a second connection, the other
 * records the statements it issues.
 */
#include "receipt/entrada/salva_movimento.h"
#include "receipt/entrada/transferencia_movimento.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/entrada/processamento_nproc_routines.h"
#include "receipt/receipt_schema.h"
#include "receipt/tests/documento_nfe_grande.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 sends from branch 1 to branch 2 under CFOP 5152, whose counterpart is 1152;
// products 10 and 20 hold 50 each at branch 1.
struct TransferenciaFixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    catalogue::registerCatalogueSchema, sales::registerSalesSchema,
                    inventory::registerInventorySchema, payables::registerPayablesSchema,
                    receivables::registerReceivablesSchema, stock::registerStockSchema,
                    receipt::registerReceiptSchema}};
    // A reference into t, so it must stay declared after it: members are initialised in
    // declaration order, and the constructor body runs its inserts through it.
    db::Database &db = t.db();

    TransferenciaFixture()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                " (1, 1, 'MATRIZ', 'SP'), (1, 2, 'DEPOSITO', 'SP')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
                " EST_FISCAL, VR_COMPRA) VALUES (1, 10, 'ARROZ', 'UN', 50, 0, 2.5),"
                " (1, 20, 'FEIJAO', 'UN', 50, 0, 5)"_s);
        // Branch 2 gets no stock row here. The concurrency test reads 0 for it when nothing was
        // taken in, and 4 once the copy has been.
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
                " VALUES (1, 1, 10, 50, 0), (1, 1, 20, 50, 0)"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        // 5102 is also an exit that moves stock, but it is not marked as a transfer and names no
        // counterpart. A movement under it can therefore show that stock leaves while no copy is
        // written.
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO,"
                " CONTAS, MOV_ESTOQUE, TRANSFERENCIA, COD_FISCAL_CP_TRANSF) VALUES"
                " (1, 1, '5152', 'TRANSFERENCIA', 'S', 'N', 'N', 'S', 'S', '1152'),"
                " (1, 2, '1152', 'ENTRADA TRANSF', 'E', 'N', 'N', 'S', 'S', NULL),"
                " (1, 3, '5102', 'VENDA', 'S', 'N', 'N', 'S', 'N', NULL)"_s);
    }

    // An internal transfer of 4 × 10 at 2,50 and 6 × 20 at 5,00 to `destino`.
    static MovimentoSalvar transferencia(const QVariant &destino = 2)
    {
        MovimentoSalvar m;
        m.empresa = 1;
        m.apelido = u"ANA"_s;
        m.nomeUsuario = u"ANA SOUZA"_s;
        // The CFOP is given three times: here, in the header's CFOP key and in the seeded TCFO
        // row. A test that changes the code must keep this field and the header in step, as the
        // no-copy test does.
        m.cfop.COD_FISCAL = u"5152"_s;
        m.cfop.EST = u"S"_s;
        m.cfop.ESTORNO = u"N"_s;
        m.cfop.CONTAS = u"N"_s;
        m.cfop.MOV_ESTOQUE = u"S"_s;
        // The same code that the seeded 5152 row holds in COD_FISCAL_CP_TRANSF. The copy is
        // expected to carry it as its own CFOP in place of 5152.
        m.cfopContrapartida = u"1152"_s;
        m.cabecalho = {{u"DATA"_s, QDateTime(QDate(2026, 12, 2), QTime())},
                       {u"COD_DIV"_s, 1},
                       {u"COD_FIL_DEST"_s, destino},
                       {u"COD_FORN"_s, 5},
                       {u"DOC"_s, 88},
                       {u"CFOP"_s, u"5152"_s},
                       {u"TIPO"_s, u"2"_s},
                       {u"FISCAL"_s, u"N"_s},
                       {u"FLAG"_s, u"F"_s},
                       {u"OBS"_s, u"PARA O DEPOSITO"_s},
                       {u"VR_PRODUTOS"_s, 40.0}};
        // VR_TOTAL is worked out once, when the item is built: 4 × 2.5 = 10 and 6 × 5 = 30, which
        // add up to the header's VR_PRODUTOS of 40. A test that later changes QTD has to set
        // VR_TOTAL itself.
        const auto item = [](int n, const char *produto, double qtd, double unit) {
            return ItemMovimentoSalvar{{{u"ITEM"_s, n},
                                        {u"PRODUTO"_s, QString::fromLatin1(produto)},
                                        {u"QTD"_s, qtd},
                                        {u"VRUNIT"_s, unit},
                                        {u"VR_TOTAL"_s, qtd * unit},
                                        {u"COD_FIL_EST_FISICO"_s, 1},
                                        {u"CFOP_NFE"_s, u"5152"_s},
                                        {u"CST"_s, u"41"_s}},
                                       {}};
        };
        m.itens = {item(1, "10", 4, 2.5), item(2, "20", 6, 5)};
        return m;
    }

    // Returns the first row as a map from column name to value. Names are put in upper case
    // because PostgreSQL folds unquoted names to lower case, and the look-ups here use upper case.
    // Without a row the map is empty, so value() gives a null QVariant and toInt() on it gives 0.
    // Two columns of one name would share a key, the later one winning.
    QVariantMap linha(const QString &sql, const QVariantList &valores = {})
    {
        QSqlQuery q = db.exec(sql, valores);
        QVariantMap r;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                r.insert(q.record().fieldName(i).toUpper(), q.value(i));
        return r;
    }

    // The movement as the window loads it again for "Alterar".
    MovimentoSalvar alteracao(int lanc)
    {
        // The items are built afresh with the fixture's quantities 4 and 6; they are not read
        // back, so an earlier alteration does not show in them. The header does come from the
        // database, and it is what carries the LANC of the movement to alter.
        MovimentoSalvar m = transferencia();
        m.insercao = false;
        m.cabecalho = linha(u"SELECT * FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = ?"_s, {lanc});
        // Taken from the same row as the header, so the timestamp and the header describe one and
        // the same state of the movement.
        m.dataAltCarregada = db::toDateTime(m.cabecalho.value(u"DATA_ALT"_s));
        return m;
    }

    double estoque(int filial, int produto)
    {
        // Reads the stock of one branch, not the product's total in CE_PRODUTOS, which is seeded
        // with 50 as well.
        return db
            .scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = ?"
                    " AND COD_PROD = ?"_s,
                    {filial, produto})
            .toDouble();
    }

    int conta(const QString &tabela)
    {
        // A table name cannot be bound as a parameter, so it is joined into the text; the callers
        // pass literals. The count takes in the rows of the whole table, whatever the company or
        // document.
        return db.scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt();
    }

    int copia(int lanc)
    {
        // The copy has a LANC of its own, so it is looked up by DOC, the LANC of the exit. ORIGEM
        // = 2 keeps out entries of another origin that happen to bear the same DOC.
        return db
            .scalar(u"SELECT LANC FROM CE_MOVIM_NPROC WHERE COD_EMP = 1 AND DOC = ? AND"
                    " ORIGEM = 2"_s,
                    {lanc})
            .toInt();
    }
};

} // namespace

TEST(TransferenciaMovimento, ATransferExitWritesItsCopyForTheReceivingBranch)
{
    TransferenciaFixture f;
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, f.transferencia());
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    // The exit has already left the sending branch when the save returns: 50 - 4 = 46 here, and 50
    // - 6 = 44 for product 20.
    EXPECT_DOUBLE_EQ(f.estoque(1, 10), 46);
    EXPECT_DOUBLE_EQ(f.estoque(1, 20), 44);

    const int copia = f.copia(r.lanc);
    ASSERT_GT(copia, 0);
    const QVariantMap h =
        f.linha(u"SELECT * FROM CE_MOVIM_NPROC WHERE COD_EMP = 1 AND LANC = ?"_s, {copia});
    // The branches change roles in the copy: its COD_DIV is the exit's COD_FIL_DEST, and the
    // exit's COD_DIV becomes COD_FIL_ORIG.
    EXPECT_EQ(h.value(u"COD_DIV"_s).toInt(), 2);
    EXPECT_EQ(h.value(u"COD_FIL_ORIG"_s).toInt(), 1);
    EXPECT_EQ(h.value(u"CFOP"_s).toString().trimmed(), u"1152"_s);
    EXPECT_EQ(h.value(u"ORIGEM"_s).toInt(), 2);
    // The state of a copy nobody has touched. The alteration test sets '2' for one that is chosen
    // and '1' for one that is taken in.
    EXPECT_EQ(h.value(u"FLAG"_s).toString().trimmed(), u"0"_s);
    EXPECT_EQ(h.value(u"OBS"_s).toString().trimmed(), u"PARA O DEPOSITO"_s);
    EXPECT_TRUE(h.value(u"CPG"_s).isNull());
    EXPECT_TRUE(h.value(u"OBS_TITULO_FINANC"_s).isNull());
    EXPECT_DOUBLE_EQ(h.value(u"VR_PRODUTOS"_s).toDouble(), 40);

    // One copy item per item, numbered in order, with the book values of the movement's own.
    QSqlQuery itens =
        f.db.exec(u"SELECT C.ITEM, C.PRODUTO, C.QTD, C.VR_TOTAL, C.VR_LV_CONTABIL, C.VR_LV_ISENTAS,"
                  " M.VR_LV_CONTABIL, M.VR_LV_ISENTAS, C.COD_FIL_EST_FISICO FROM "
                  "CE_MOVIM_ITEM_NPROC C JOIN CE_MOVIM_ITEM M"
                  " ON M.COD_EMP = C.COD_EMP AND M.LANC = ? AND M.ITEM = C.ITEM"
                  " WHERE C.COD_EMP = 1 AND C.LANC = ? ORDER BY C.ITEM"_s,
                  {r.lanc, copia});
    // The rows are gathered as text, so the comparison after the loop also fails when the join
    // returns nothing, a case in which the checks inside the loop would not run at all. "1:10:4 em
    // 2" reads as item 1, product 10, quantity 4, into branch 2.
    QStringList vistos;
    while (itens.next()) {
        vistos << u"%1:%2:%3 em %4"_s.arg(itens.value(0).toInt())
                      .arg(itens.value(1).toString().trimmed())
                      .arg(itens.value(2).toDouble())
                      .arg(itens.value(8).toInt());
        // Columns are read by position because both sides of the join have VR_LV_CONTABIL and
        // VR_LV_ISENTAS: 4 and 5 are the copy's, 6 and 7 the movement's.
        EXPECT_DOUBLE_EQ(itens.value(4).toDouble(), itens.value(3).toDouble());
        EXPECT_DOUBLE_EQ(itens.value(4).toDouble(), itens.value(6).toDouble());
        EXPECT_DOUBLE_EQ(itens.value(5).toDouble(), itens.value(7).toDouble()); // CST 41: exempt
    }
    // The goods go into the receiving branch's stock when it takes the copy in.
    EXPECT_EQ(vistos, (QStringList{u"1:10:4 em 2"_s, u"2:20:6 em 2"_s}));
    // The header's book values are the sums over the items, 10 + 30 = 40, and the whole amount is
    // exempt.
    EXPECT_DOUBLE_EQ(h.value(u"VR_LV_CONTABIL"_s).toDouble(), 40);
    EXPECT_DOUBLE_EQ(h.value(u"VR_LV_ISENTAS"_s).toDouble(), 40);
}

TEST(TransferenciaMovimento, NoCopyWithoutAReceivingBranchOrATransferCFOP)
{
    struct Caso {
        const char *caso;
        QVariant destino;
        const char *cfop;
        const char *contrapartida;
    };
    // The first two cases spoil the destination and keep the transfer CFOP; the third keeps a
    // valid destination and changes the CFOP. A failure thus points to the condition that was not
    // honoured.
    const Caso casos[] = {
        {"receiving branch left empty", QVariant(), "5152", "1152"},
        {"receiving branch 0", 0, "5152", "1152"},
        {"a CFOP that is no transfer exit", 2, "5102", ""},
    };
    for (const Caso &c : casos) {
        // A new database for each case, so the row counts and the starting stock of 50 do not
        // depend on the case before.
        TransferenciaFixture f;
        MovimentoSalvar m = f.transferencia(c.destino);
        // The other CFOP fields stay as the fixture set them, so the movement is still an exit
        // that moves stock.
        m.cfop.COD_FISCAL = QString::fromLatin1(c.cfop);
        m.cabecalho[u"CFOP"_s] = m.cfop.COD_FISCAL;
        m.cfopContrapartida = QString::fromLatin1(c.contrapartida);
        const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, m);
        ASSERT_TRUE(r.gravado) << c.caso << ": " << r.mensagem.toStdString();
        EXPECT_EQ(f.conta(u"CE_MOVIM_NPROC"_s), 0) << c.caso;
        EXPECT_EQ(f.conta(u"CE_MOVIM_ITEM_NPROC"_s), 0) << c.caso;
        // Not a transfer: the receiving branch is not kept either.
        EXPECT_TRUE(f.linha(u"SELECT COD_FIL_DEST FROM CE_MOVIM WHERE LANC = ?"_s, {r.lanc})
                        .value(u"COD_FIL_DEST"_s)
                        .isNull())
            << c.caso;
        // The save itself still goes through as an ordinary exit, with 4 units gone from the
        // sending branch.
        EXPECT_DOUBLE_EQ(f.estoque(1, 10), 46) << c.caso;
    }
}

// Walks one transfer through the states of its copy: new, chosen with FLAG '2', replaced by an
// alteration, then taken in with FLAG '1'. Only the last of these blocks a further alteration.
TEST(TransferenciaMovimento, AlteringReplacesACopyNotTakenInAndIsRefusedOnceTakenIn)
{
    TransferenciaFixture f;
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, f.transferencia());
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    const int primeira = f.copia(r.lanc);

    // Chosen for processing in the receiving branch's list, but not taken in yet.
    f.db.exec(u"UPDATE CE_MOVIM_NPROC SET FLAG = '2' WHERE LANC = ?"_s, {primeira});
    // The first item now sends 7: the copy is written anew with it, the old one gone.
    MovimentoSalvar alterado = f.alteracao(r.lanc);
    alterado.itens[0].item[u"QTD"_s] = 7;
    alterado.itens[0].item[u"VR_TOTAL"_s] = 17.5;
    ASSERT_TRUE(SalvaMovimentoEntrada(f.db, alterado).gravado);
    EXPECT_EQ(f.conta(u"CE_MOVIM_NPROC"_s), 1);
    const int segunda = f.copia(r.lanc);
    // The replacement gets a new LANC, so a number read before an alteration no longer leads to
    // the copy.
    EXPECT_NE(segunda, primeira);
    EXPECT_EQ(f.conta(u"CE_MOVIM_ITEM_NPROC"_s), 2);
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT QTD FROM CE_MOVIM_ITEM_NPROC WHERE LANC = ? AND"
                                 " ITEM = 1"_s,
                                 {segunda})
                         .toDouble(),
                     7);
    // 50 - 7 = 43: the first exit of 4 is given back before the 7 go out. Without that the stock
    // would be 50 - 4 - 7 = 39.
    EXPECT_DOUBLE_EQ(f.estoque(1, 10), 43);

    // The receiving branch takes it in: altering it again would enter the goods there twice.
    f.db.exec(u"UPDATE CE_MOVIM_NPROC SET FLAG = '1' WHERE LANC = ?"_s, {segunda});
    // Loaded again because the alteration before it rewrote the movement; the header and DATA_ALT
    // held in `alterado` date from before that save.
    MovimentoSalvar outra = f.alteracao(r.lanc);
    outra.itens[0].item[u"QTD"_s] = 9;
    const ResultadoSalvarMovimento recusa = SalvaMovimentoEntrada(f.db, outra);
    EXPECT_FALSE(recusa.gravado);
    // The type and the empty log file are checked with the text: the refusal is an expected answer
    // to the user and not an error that gets logged.
    EXPECT_EQ(recusa.mensagem, u"Este movimento já foi integrado e não pode ser alterado!"_s);
    EXPECT_EQ(recusa.tipo, u"I"_s);
    EXPECT_TRUE(recusa.arquivoLog.isEmpty());
    EXPECT_EQ(f.conta(u"CE_MOVIM_NPROC"_s), 1);
    EXPECT_EQ(f.copia(r.lanc), segunda);
    // A refusal must leave everything as it was. If the old exit had been given back first the
    // stock would read 50, and if the 9 had gone out it would read 41.
    EXPECT_DOUBLE_EQ(f.estoque(1, 10), 43);
    EXPECT_DOUBLE_EQ(
        f.db.scalar(u"SELECT QTD FROM CE_MOVIM_ITEM WHERE LANC = ? AND ITEM = 1"_s, {r.lanc})
            .toDouble(),
        7);
}

// A copy keeps every value the movement holds, on both engines: an item of 12 million.
TEST(TransferenciaMovimento, TheCopyKeepsTheMovementsAmounts)
{
    TransferenciaFixture f;
    MovimentoSalvar m = f.transferencia();
    // With a single item left, the later look-up by LANC alone finds one row, and linha() reads no
    // more than the first.
    m.itens.removeLast();
    m.itens[0].item[u"QTD"_s] = 2;
    // 2 × 6,000,000 = 12,000,000. PostgreSQL rejects a value too large for a NUMERIC column's
    // precision, while SQLite does not enforce a declared precision, so a column of the copy
    // narrower than the movement's would show up on PostgreSQL.
    m.itens[0].item[u"VRUNIT"_s] = 6000000.0;
    m.itens[0].item[u"VR_TOTAL"_s] = 12000000.0;
    m.itens[0].item[u"ST_PERC_MVA"_s] = 1250.5;
    m.cabecalho[u"VR_PRODUTOS"_s] = 12000000.0;
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, m);
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    const QVariantMap i = f.linha(u"SELECT VR_TOTAL, VR_LV_CONTABIL, ST_PERC_MVA FROM"
                                  " CE_MOVIM_ITEM_NPROC WHERE LANC = ?"_s,
                                  {f.copia(r.lanc)});
    EXPECT_DOUBLE_EQ(i.value(u"VR_TOTAL"_s).toDouble(), 12000000.0);
    EXPECT_DOUBLE_EQ(i.value(u"VR_LV_CONTABIL"_s).toDouble(), 12000000.0);
    EXPECT_DOUBLE_EQ(i.value(u"ST_PERC_MVA"_s).toDouble(), 1250.5);
}

TEST(TransferenciaMovimento, TheCopyParametersFollowTheMovement)
{
    // VR_PIS and CPG are filled in on purpose: the checks below expect them to be missing from the
    // result, which would prove nothing if they were absent here.
    QVariantMap h{{u"COD_DIV"_s, 1},
                  {u"COD_FIL_DEST"_s, 2},
                  {u"SERIE"_s, u"1"_s},
                  {u"COBRANCA"_s, u"S"_s},
                  {u"CHAVE_FISCAL_ELETRONICA"_s, u"3526"_s},
                  {u"VR_PIS"_s, 1.5},
                  {u"CPG"_s, 3}};
    OpcoesCabecalhoMovimento o;
    o.linhaBoleto = u"  23790 12345  "_s;
    const stock::SP_ERP_INCCE_MOVIM_NPROC_Args p =
        ParametrosCopiaTransferencia(1, h, 41, u"1152"_s, o);
    EXPECT_EQ(p.PCOD_EMP, 1);
    // 41 is the LANC passed in for the exit. It becomes the copy's DOC, and together with PORIGEM
    // 2 it forms the pair by which copia() finds the copy.
    EXPECT_EQ(p.PDOC, 41);
    EXPECT_EQ(p.PCOD_DIV, 2);
    EXPECT_EQ(p.PCOD_FIL_ORIG, 1);
    EXPECT_EQ(p.PCFOP, u"1152"_s);
    EXPECT_EQ(p.PORIGEM, 2);
    EXPECT_EQ(p.PCHAVEACESSO, u"3526"_s);
    EXPECT_EQ(p.PCOD_BARRAS, u"23790 12345"_s);
    // A null text: the bill fields are written NULL.
    EXPECT_TRUE(p.POBS_TITULO_FINANC.isNull());
    EXPECT_TRUE(p.PNUM_TITULO_FINANC.isNull());
    // The copy leaves out what the movement's own entry does not carry over.
    EXPECT_EQ(p.PCPG, std::nullopt);
    EXPECT_EQ(p.PVR_PIS, std::nullopt);
    EXPECT_FALSE(p.PDT_VENCTO.isValid());
    EXPECT_TRUE(p.PEXIGE_CONFERENCIA.isNull());

    // The arguments are the company, the copy's LANC 9, the item number 3 and the receiving branch
    // 2. That branch replaces the item's own COD_FIL_EST_FISICO of 1.
    const stock::SP_ERP_INCCE_MOVIM_ITEM_NPROC_Args i =
        ParametrosItemCopiaTransferencia(1, 9, 3, 2,
                                         {{u"PRODUTO"_s, u"10   "_s},
                                          {u"COD_FIL_EST_FISICO"_s, 1},
                                          {u"CFOP_NFE"_s, u" "_s},
                                          {u"CST_PIS"_s, u"01"_s},
                                          {u"VR_FRETE"_s, 2.0},
                                          {u"PERC_FCP"_s, 2.0}});
    EXPECT_EQ(i.PLANC, 9);
    EXPECT_EQ(i.PITEM, 3);
    EXPECT_EQ(i.PPRODUTO, u"10"_s);
    EXPECT_EQ(i.PCOD_FIL_EST_FISICO, 2);
    // A blank text becomes null and not an empty string, while the padded product code above
    // merely loses its spaces.
    EXPECT_TRUE(i.PCFOP_NFE.isNull());
    // PERC_FCP and VR_FRETE are both given as 2.0, yet the first is carried over and the second is
    // left out. The choice goes by field, not by value.
    EXPECT_EQ(i.PPERC_FCP, 2.0);
    EXPECT_TRUE(i.PCST_PIS.isNull());
    EXPECT_EQ(i.PVR_FRETE, std::nullopt);
    EXPECT_TRUE(i.PCST_ICMS_ENFDECLARANTE.isNull());
}

// The receiving branch takes the copy in while the sending branch alters the transfer: either
// the alteration is refused and the goods entered once, or the copy is replaced and the old one
// is no longer there to take in; never a copy taken in beside a new one.
TEST(TransferenciaMovimento, TakingInAndAlteringAtOnceNeverEnterTheGoodsTwice)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    TransferenciaFixture f;
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, f.transferencia());
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    // The copy's number and the altered movement are both read before the race starts. Each side
    // therefore acts on the first copy, and whichever comes second finds the situation changed.
    const int copia = f.copia(r.lanc);
    MovimentoSalvar alterado = f.alteracao(r.lanc);
    alterado.itens[0].item[u"QTD"_s] = 7;
    alterado.itens[0].item[u"VR_TOTAL"_s] = 17.5;

    // The two desks run at the same time, so the flags are atomic. The plain QString is written by
    // desk 0 alone and read after onTwoWorkstations has returned.
    std::atomic<bool> alterou = false, integrou = false;
    QString recusa;
    // Each desk must use the `db` it is handed and not f.db: row locks work between transactions
    // on separate connections.
    tarvo::testing::onTwoWorkstations(f.t, u"transferencia"_s, [&](int desk, db::Database &db) {
        if (desk == 0) {
            const ResultadoSalvarMovimento a = SalvaMovimentoEntrada(db, alterado);
            alterou = a.gravado;
            recusa = a.mensagem;
            return;
        }
        try {
            db::Transaction tx(db);
            SP_ERP_INTCE_MOVIM_NPROC(db, 1, copia, u"BETO"_s);
            tx.commit();
            // Set after the commit, so it stays false if any step of the taking in throws. That is
            // an expected outcome when the alteration has already replaced the copy, which is why
            // the exception is swallowed.
            integrou = true;
        } catch (const std::exception &) {
        }
    });
    // On two booleans, "not equal" means exactly one of them is true: it fails both when the two
    // sides succeed and when neither does.
    EXPECT_NE(alterou.load(), integrou.load()) << recusa.toStdString();
    const int tomadas =
        f.db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM_NPROC WHERE FLAG = '1'"_s).toInt();
    if (integrou) {
        EXPECT_EQ(recusa, u"Este movimento já foi integrado e não pode ser alterado!"_s);
        EXPECT_EQ(tomadas, 1);
        EXPECT_EQ(f.conta(u"CE_MOVIM_NPROC"_s), 1);
        // The receiving branch gets the original 4 and not the altered 7, because the alteration
        // was refused.
        EXPECT_DOUBLE_EQ(f.estoque(2, 10), 4);
    } else {
        EXPECT_EQ(tomadas, 0);
        EXPECT_EQ(f.conta(u"CE_MOVIM_NPROC"_s), 1);
        EXPECT_NE(f.copia(r.lanc), copia);
        EXPECT_DOUBLE_EQ(f.estoque(2, 10), 0);
    }
}

// The statement-plan guard: a 50-item transfer over a catalogue of 20,000 products and a table of
// unprocessed entries of years. The copy reads no big table whole; per item only the item's own
// writes, its purchase price and unit, its book values, the stock routine's statements and the
// copy item's check of its header may run.
TEST(GuardaPlanosTransferencia, FiftyItemsCopiedReadNoBigTableWhole)
{
    TransferenciaFixture f;
    constexpr int kItens = 50;
    f.db.exec(u"DELETE FROM CE_PRODUTOS"_s);
    f.db.exec(u"DELETE FROM CE_ESTOQUEFILIAL"_s);
    receipt::testing::SemeiaCatalogoEntrada(f.db, 20000, 0);
    // The purchase orders its resave reopens are read by their keys among another company's.
    tarvo::testing::FillAnotherCompany(f.db, {u"CC_PEDIDO"_s, u"CC_PED_ITEM"_s});
    MovimentoSalvar m = f.transferencia();
    const ItemMovimentoSalvar modelo = m.itens.first();
    m.itens.clear();
    // Item i sends product i × 7, so the codes run from 7 to 350 without repeating. Each has its
    // own stock row of 100 at the sending branch, which covers the 4 units that the model item
    // sends.
    for (int i = 1; i <= kItens; ++i) {
        ItemMovimentoSalvar item = modelo;
        item.item[u"ITEM"_s] = i;
        item.item[u"PRODUTO"_s] = QString::number(i * 7);
        m.itens << item;
        f.db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
                  " VALUES (1, 1, ?, 100, 0)"_s,
                  {i * 7});
    }
    // Product 20000 is outside the transfer, whose highest code is 350, so the receiving branch
    // has stock rows but none for the goods sent.
    f.db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
              " VALUES (1, 2, 20000, 1, 1)"_s);
    // Earlier entries of other documents.
    f.db.exec(u"INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC, DOC, ORIGEM, FLAG) VALUES"
              " (1, 1, 900, 3, '1'), (1, 2, 901, 2, '1')"_s);
    f.db.exec(u"INSERT INTO CE_MOVIM_ITEM_NPROC (COD_EMP, LANC, ITEM, PRODUTO) VALUES"
              " (1, 1, 1, '7'), (1, 2, 1, '14')"_s);
    // Fragments of statements that may run once per item. They are matched as case-sensitive
    // substrings of the SQL, so a reworded statement stops matching, and a short entry such as
    // "CE_CUSTO" excuses every statement that mentions it.
    const char *const justificados[] = {
        "SELECT VR_COMPRA FROM CE_PRODUTOS",
        "SELECT UNID FROM CE_PRODUTOS",
        "SELECT PROD_MESTRE FROM CE_PRODUTOS WHERE",
        "UPDATE CE_PRODUTOS SET",
        "SELECT SEQ_MOVIMENTO, ESTOQUE, EST_FISCAL FROM CE_ESTOQUEFILIAL",
        "INSERT INTO CE_ESTOQUEFILIAL",
        "UPDATE CE_ESTOQUEFILIAL SET",
        "CE_MOVIMENTO_ESTOQUE",
        "CE_CUSTO",
        // The entry books write each item's own values, the movement's and the copy's.
        "UPDATE CE_MOVIM_ITEM SET VR_LV_CONTABIL",
        "UPDATE CE_MOVIM_ITEM_NPROC SET VR_LV_CONTABIL",
        // Each copy item's header, by its key.
        "SELECT 1 FROM CE_MOVIM_NPROC WHERE COD_EMP = ? AND LANC = ?",
    };
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(f.db, m);
    // Taken off before the ASSERT, which may leave the test early: the recorder is destroyed
    // before the fixture, and the checks below run queries on f.db that must not be recorded as
    // part of the save.
    f.db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.gravado) << r.mensagem.toStdString();
    EXPECT_EQ(
        f.db.scalar(u"SELECT COUNT(*) FROM CE_MOVIM_ITEM_NPROC WHERE LANC = ?"_s, {f.copia(r.lanc)})
            .toInt(),
        kItens);
    // The two tables of unprocessed entries are added to the shared list, so a full read of either
    // one counts as a failure here too.
    const QStringList grandes =
        tarvo::testing::LargeTables() + QStringList{u"CE_MOVIM_NPROC"_s, u"CE_MOVIM_ITEM_NPROC"_s};
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(f.db, gravador.statements(), grandes))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole (" << s.planLine.toStdString()
                      << ")\n  " << tarvo::testing::OneLine(s.sql).toStdString();
    for (const db::RecordedStatement &c :
         tarvo::testing::StatementsRunPerRow(gravador.statements(), kItens)) {
        bool ok = false;
        for (const char *e : justificados)
            ok = ok || c.sql.contains(QString::fromLatin1(e));
        // ADD_FAILURE does not stop the test, so one run reports all the unexpected statements
        // together with how often they ran.
        if (!ok)
            ADD_FAILURE() << "runs " << c.runs << " times for " << kItens << " items\n  "
                          << tarvo::testing::OneLine(c.sql).toStdString();
    }
}
