/*
 * Exercises the gondola label printing against a seeded test database, both through direct calls
 * and through the two controllers that drive it: one monitors labels read by an app user, the
 * other prints price-change batches. Each test builds its own database, fills the controller's
 * choice lists, starts or searches, and then compares three things: the jobs captured by a fake
 * printer output, the rows left in the pending and printed tables, and the message boxes raised.
 * Controllers receive that output as a callback, so no real printer is involved. The choice lists
 * have to be filled before monitoring starts, because later choices depend on the user and branch
 * selected earlier.
 */
#include "retail/etiquetas_gondola.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "inventory/inventory_schema.h"
#include "logistics/designs_etiqueta.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "retail/retail_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QMutex>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The print jobs a cycle sent: printer, job name, pages.
struct Trabalhos {
    // Guards the appends to lista, because the two-workstation test hands one recorder to
    // controllers that work through separate database connections.
    QMutex mutex;
    QList<std::tuple<QString, QString, int>> lista;
    // The returned callback captures this, so the recorder must stay alive and in place as long as
    // a controller may still print through it. It keeps only the page count of each document, not
    // its content.
    SaidaEtiquetasGondola saida()
    {
        return [this](const report::Document &d, const QString &impressora, const QString &nome) {
            QMutexLocker lock(&mutex);
            lista.append({impressora, nome, int(d.pages.size())});
        };
    }
    // Adds up pages over all jobs, so the result doesn't depend on how labels were split into
    // jobs. It takes no lock: call it only when no print can still be running.
    int paginas()
    {
        int n = 0;
        for (const auto &t : lista)
            n += std::get<2>(t);
        return n;
    }
};

// Company 1: branch 1 (registers on the active list "L1" and the inactive "L2", a shelf
// layout), branch 2 without layouts; user 7 with the label printer "ZEBRA"; app user 20 of
// the conference app; products 100000 … 100199 printing labels, the first ten on "L1".
struct Etiquetas {
    // Has to stay the first member: db below is a reference into it, and members are initialised
    // in declaration order.
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    inventory::registerInventorySchema, commercial::registerCommercialSchema,
                    sales::registerSalesSchema, catalogue::registerCatalogueSchema,
                    pricing::registerPricingSchema, logistics::registerLogisticsSchema,
                    registerRetailSchema}};
    db::Database &db = t.db();
    Trabalhos trabalhos;

    Etiquetas()
    {
        // The two integration codes cover both caption forms: the blank one of branch 1 must give
        // "1 - LOJA CENTRO", while 'N2' must give "2 - LOJA NORTE (N2)".
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, COD_DIV_INTEGRACAO)"
                " VALUES (1, 1, 'LOJA CENTRO', '  '), (1, 2, 'LOJA NORTE', 'N2')"_s);
        // The spaces around ZEBRA are deliberate input: the controller is expected to report the
        // printer name without them.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO,"
                " PATHPRINTER_ETIQ_CODEBAR_UA) VALUES (1, 7, 'ANA', 'ANA', 'S', ' ZEBRA '),"
                " (1, 20, 'REPOSITOR', 'REP', 'S', NULL), (1, 21, 'INATIVO', 'X', 'S', NULL)"_s);
        // User 21 is active in both tables despite the name INATIVO. What sets it apart from user
        // 20 here is the access level, 9999 against 10000, and the user list is expected to hold
        // only user 20.
        db.exec(u"INSERT INTO TUSUARIOS_SIS_WEB (COD_EMPRESA, COD_USER, COD_SIS_WEB,"
                " NIVEL_ACESSO, ATIVO) VALUES (1, 20, 1, 10000, 'S'), (1, 21, 1, 9999, 'S')"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_CUSTOPORFILIAL,"
                " HAB_DIG_DESCR_PRODUTO) VALUES (0, 'N', 'S')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO, IMP_ETIQ)"
                " VALUES (1, 1, 'MERCEARIA', 'S')"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO) VALUES"
                " (1, 'L1', 'VAREJO', 'S'), (1, 'L2', 'ANTIGA', 'N')"_s);
        // Registers 1 and 3 share L1, so a price list built from the registers must still show L1
        // once. Branch 2 gets no register, which is what leaves it without price lists.
        db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, COD_DIV, COD_LSTPRC)"
                " VALUES (1, 1, 'CAIXA 1', 1, 'L1'), (1, 2, 'CAIXA 2', 1, 'L2'),"
                " (1, 3, 'CAIXA 3', 1, 'L1')"_s);
        // Products 100000 to 100009 also get an L1 price of 4.5 beside their own price of 5. Tests
        // use a code from that range for a row that may print and 100150 for one that is off the
        // list.
        for (int p = 100000; p < 100200; ++p) {
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM,"
                    " CLASSE, PROCODBAR, VR_VENDA) VALUES (1, ?, ?, 'UN', 'S', 1, ?, 5)"_s,
                    {p, u"PRODUTO %1"_s.arg(p), u"789%1"_s.arg(p)});
            if (p < 100010)
                db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA)"
                        " VALUES (1, 'L1', ?, 4.5)"_s,
                        {p});
        }
        // Stores the standard gondola design as serialised text in UTF-8 bytes, so printing goes
        // through a layout read from the database. Only branch 1 has one; the refusal and
        // placeholder tests rely on branch 2 having none.
        db.exec(u"INSERT INTO VD_LAYOUT_ETIQUETAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
                " TIPO_ETIQUETA, TEMPLATE) VALUES (1, 1, 4, 'GONDOLA PADRAO', 3, ?)"_s,
                {logistics::TextoDesignEtiqueta(
                     logistics::DesignPadraoEtiqueta(logistics::RelatorioEtiqueta::EtiqGondola),
                     3)
                     .toUtf8()});
    }

    // Adds a pending row for branch 1 and app user 20, the pair that prepara ends up selecting.
    // The time in quando matters beyond being stored: it decides the row order that tests address
    // by index.
    void pendente(int produto, const QString &quando)
    {
        db.exec(u"INSERT INTO CE_ETIQUETAS_NAO_IMPRESSAS (COD_EMP, COD_DIV, COD_USER, COD_PROD,"
                " DT_LEITURA) VALUES (1, 1, 20, ?, ?)"_s,
                {produto, QDateTime::fromString(quando, Qt::ISODate)});
    }
    // The table name is joined into the SQL because a table name can't be bound as a parameter, so
    // pass only fixed names. Rows of every branch and user are read, sorted by product, which lets
    // tests compare with a fixed list whatever the insertion order.
    QList<int> codigos(const QString &tabela)
    {
        QList<int> out;
        QSqlQuery q = db.exec(u"SELECT COD_PROD FROM "_s + tabela + u" ORDER BY COD_PROD"_s);
        while (q.next())
            out.append(q.value(0).toInt());
        return out;
    }
};

// The app controller bound as the window binds it: user, branch, lists, layouts.
void prepara(ControladorEtiquetasAppConferencia &c)
{
    // The order matters: the branches are read for the user chosen by the first call, and the
    // price lists and layouts for the branch chosen by the second.
    c.FillUsers();
    c.FillDivisions(c.usuarioMonitorado());
    c.FillPriceLists(c.filialSelecionada());
    c.FillLayouts(c.filialSelecionada());
}

} // namespace

TEST(EtiquetasGondola, SlicesKeepEveryCodeOnceInOrderAndPrintOneJobEach)
{
    Etiquetas f;
    QList<int> codigos;
    for (int p = 100000; p < 100200; ++p)
        codigos.append(p);
    // The limit of 300 applies to the size of the filter built from a slice, not to the number of
    // codes. Counted as codes, all 200 would fit in one slice, yet more than one is required here.
    const QList<QList<int>> fatias = FatiasEtiquetasGondola(codigos, 300);
    ASSERT_GT(fatias.size(), 1);
    QList<int> juntas;
    for (const QList<int> &fatia : fatias) {
        EXPECT_LE(FiltroEtiquetasGondola(fatia).size(), 300);
        juntas += fatia;
    }
    // Comparing the joined slices with the input catches a lost, repeated or reordered code in a
    // single check.
    EXPECT_EQ(juntas, codigos);

    // No limit is passed here, yet the job count must equal the slice count obtained with 300, so
    // the print's own slicing has to agree with that figure. Changing one without the other breaks
    // this test.
    ImprimeEtiquetasGondola(f.db, 1, 1, u"GONDOLA PADRAO"_s, u"L1"_s, codigos, u"ZEBRA"_s,
                            f.trabalhos.saida());
    ASSERT_EQ(f.trabalhos.lista.size(), fatias.size());
    for (const auto &[impressora, nome, paginas] : f.trabalhos.lista) {
        EXPECT_EQ(impressora, u"ZEBRA"_s);
        EXPECT_EQ(nome, u"Etiquetas de Gôndola"_s);
        EXPECT_GT(paginas, 0);
    }
    // No codes must give no slices at all, rather than one empty slice that would lead to an empty
    // filter.
    EXPECT_TRUE(FatiasEtiquetasGondola({}).isEmpty());
}

TEST(EtiquetasGondola, MissingLayoutIsRefusedWithTheCause)
{
    Etiquetas f;
    try {
        // Branch 2 has no layout, so the layout name that works for branch 1 must not be found
        // here. The error has to come before the output is called, which the empty job list
        // confirms below.
        ImprimeEtiquetasGondola(f.db, 1, 2, u"GONDOLA PADRAO"_s, u"L1"_s, {100000}, {},
                                f.trabalhos.saida());
        FAIL() << "printed without a layout";
    } catch (const Error &e) {
        // Only the fixed heading is compared; the cause that follows the line break is left open.
        EXPECT_TRUE(e.message().startsWith(u"Houve um erro ao imprimir as etiquetas.\n"_s));
    }
    EXPECT_TRUE(f.trabalhos.lista.isEmpty());
}

TEST(EtiquetasGondola, ChoiceListsShowPlaceholdersAndCaptions)
{
    Etiquetas f;
    ControladorEtiquetasAppConferencia c(f.db, 1, 7, f.trabalhos.saida());
    EXPECT_EQ(c.impressora(), u"ZEBRA"_s);
    EXPECT_EQ(c.FillUsers(), QStringList{u"20 - REPOSITOR"_s});
    EXPECT_EQ(c.FillDivisions(20), (QStringList{u"1 - LOJA CENTRO"_s, u"2 - LOJA NORTE (N2)"_s}));
    EXPECT_EQ(c.FillLayouts(2), QStringList{u"Nenhum layout de impressão disponível"_s});
    // The placeholder is only a caption: the selected layout stays empty, so the text can't be
    // mistaken for a layout name.
    EXPECT_TRUE(c.layoutSelecionado().isEmpty());
    EXPECT_EQ(c.FillPriceLists(2), QStringList{u"Nenhuma lista de preço disponível"_s});
    // The inactive L2 is offered as well. The choice is not filtered by status; it is refused
    // later, when monitoring starts.
    EXPECT_EQ(c.FillPriceLists(1), (QStringList{u"L1 - VAREJO"_s, u"L2 - ANTIGA"_s}));
    EXPECT_EQ(c.FillLayouts(1), QStringList{u"4 - GONDOLA PADRAO"_s});
    // The selection yields the bare layout name, without the "4 - " of the caption, and that is
    // the form the print function takes.
    EXPECT_EQ(c.layoutSelecionado(), u"GONDOLA PADRAO"_s);
    // An unknown user has no branches, and the selected branch must then become -1 instead of
    // keeping the earlier one.
    EXPECT_EQ(c.FillDivisions(-1), QStringList{u"Nenhuma filial disponível"_s});
    EXPECT_EQ(c.filialSelecionada(), -1);
}

TEST(EtiquetasGondola, AutomaticTickPrintsListedRowsAndLeavesTheOthers)
{
    Etiquetas f;
    f.pendente(100001, u"2026-12-01T08:00:00"_s);
    f.pendente(100150, u"2026-12-01T08:01:00"_s); // not on L1
    f.pendente(100002, u"2026-12-01T08:02:00"_s);
    ControladorEtiquetasAppConferencia c(f.db, 1, 7, f.trabalhos.saida());
    prepara(c);
    QList<bool> timer;
    c.OnTimer = [&](bool ativo) { timer.append(ativo); };
    // Set before Toggle because starting the monitor already runs a cycle: the checks below find a
    // printed job without any call to Tick.
    c.ImprimeAutomatico(true);
    ASSERT_TRUE(c.Toggle());
    EXPECT_TRUE(c.monitorando());
    EXPECT_EQ(c.captionBotao(), u"Parar\nMonitor"_s);
    EXPECT_TRUE(c.timerAtivo());
    ASSERT_EQ(f.trabalhos.lista.size(), 1);
    EXPECT_EQ(f.trabalhos.paginas(), 2);
    // The listed rows move from the pending to the printed table, while 100150 stays pending and
    // remains the single row on screen.
    EXPECT_EQ(f.codigos(u"CE_ETIQUETAS_IMPRESSAS"_s), (QList<int>{100001, 100002}));
    EXPECT_EQ(f.codigos(u"CE_ETIQUETAS_NAO_IMPRESSAS"_s), QList<int>{100150});
    ASSERT_EQ(c.linhas().size(), 1);

    // Only the row off the list marked: nothing prints.
    c.ImprimeAutomatico(false);
    // Row 0 is now 100150, the only row left after the cycle above.
    c.marca(0, true);
    ScriptedMessages boxes;
    c.DoPrint(false, true);
    EXPECT_EQ(boxes.texts(), QStringList{u"Estão marcados apenas produtos que não estão na lista "
                                         "de preço selecionada, não é possível imprimi-los"_s});
    EXPECT_EQ(f.trabalhos.lista.size(), 1);
    // A refused print leaves the mark as it was, so the user can pick another list without marking
    // again.
    EXPECT_TRUE(c.marcada(0));
}

TEST(EtiquetasGondola, StartIsRefusedOnAnInactiveListOrWithoutPrinter)
{
    Etiquetas f;
    f.db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO) VALUES"
              " (1, 8, 'SEM IMPRESSORA', 'S')"_s);
    // Each case breaks one condition only, so the message must name exactly one problem. User 7
    // has a printer but takes index 1, the inactive L2; user 8 takes index 0, the active L1, but
    // has no printer.
    const struct {
        int usuario;
        int lista;
        QString problema;
    } casos[] = {{7, 1, u" - A lista de preço selecionada não está ativa"_s},
                 {8, 0, u" - Não há uma impressora de etiquetas parametrizada para o usuário "
                        "logado."_s}};
    for (const auto &caso : casos) {
        ControladorEtiquetasAppConferencia c(f.db, 1, caso.usuario, f.trabalhos.saida());
        prepara(c);
        c.SelecionaLista(caso.lista);
        ScriptedMessages boxes;
        EXPECT_FALSE(c.Toggle());
        EXPECT_FALSE(c.monitorando());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.texts().first(), u"Não é possível iniciar o monitoramento, há problemas "
                                         "na parametrização:\n\n"_s +
                                             caso.problema);
    }
}

TEST(EtiquetasGondola, EmptyCycleStillEndsAndGivesTheTimerBack)
{
    Etiquetas f;
    ControladorEtiquetasAppConferencia c(f.db, 1, 7, f.trabalhos.saida());
    prepara(c);
    int depois = 0;
    // Counts the end-of-cycle notification. With nothing pending it must still arrive exactly once
    // and the timer must be running again, otherwise monitoring would stop at the first empty
    // cycle.
    c.OnAfterPrint = [&] { ++depois; };
    c.ImprimeAutomatico(true);
    ASSERT_TRUE(c.Toggle());
    EXPECT_TRUE(f.trabalhos.lista.isEmpty());
    EXPECT_EQ(depois, 1);
    EXPECT_TRUE(c.timerAtivo());
}

TEST(EtiquetasGondola, RemoveDeletesTheMarkedRowsAfterConfirmation)
{
    Etiquetas f;
    f.pendente(100001, u"2026-12-01T08:00:00"_s);
    f.pendente(100003, u"2026-12-01T08:05:00"_s);
    ControladorEtiquetasAppConferencia c(f.db, 1, 7, f.trabalhos.saida());
    prepara(c);
    // Automatic printing is not switched on here, so starting the monitor only loads the rows and
    // both stay pending.
    ASSERT_TRUE(c.Toggle());
    ASSERT_EQ(c.linhas().size(), 2);
    // Index 1 is 100003, the row read later. Only its deletion is expected, and without any label
    // being printed.
    c.marca(1, true);
    ScriptedMessages boxes;
    boxes.answerYes();
    c.Remove();
    EXPECT_EQ(f.codigos(u"CE_ETIQUETAS_NAO_IMPRESSAS"_s), QList<int>{100001});
    EXPECT_EQ(c.linhas().size(), 1);
    EXPECT_TRUE(f.trabalhos.lista.isEmpty());
}

// Two workstations monitoring one app user: each pending row prints once and moves once.
TEST(EtiquetasGondola, TwoWorkstationsPrintAndMoveEachRowOnce)
{
    Etiquetas f;
    // Gives each product its own minute, padded to two digits: 100003 becomes 08:03. All ten
    // products are on L1, so every row may print.
    for (int p = 100000; p < 100010; ++p)
        f.pendente(p, u"2026-12-01T08:%1:00"_s.arg(p - 100000, 2, 10, QChar(u'0')));
    // Each run builds its controller on the db it is handed, not on f.db, so the two compete for
    // the same rows as separate workstations would. Only the job recorder is shared.
    tarvo::testing::onTwoWorkstations(f.t, u"Etiquetas"_s, [&](int, db::Database &db) {
        ControladorEtiquetasAppConferencia c(db, 1, 7, f.trabalhos.saida());
        prepara(c);
        c.ImprimeAutomatico(true);
        if (!c.Toggle())
            throw Error(u"monitor não iniciou"_s);
    });
    // Pages are checked rather than jobs, because the share each workstation gets is not fixed. A
    // row printed by both would raise the total above 10.
    EXPECT_EQ(f.trabalhos.paginas(), 10);
    EXPECT_EQ(f.codigos(u"CE_ETIQUETAS_IMPRESSAS"_s).size(), 10);
    EXPECT_TRUE(f.codigos(u"CE_ETIQUETAS_NAO_IMPRESSAS"_s).isEmpty());
}

TEST(EtiquetasGondola, PriceChangePrintMovesItemsAndReprintOnlyLogs)
{
    Etiquetas f;
    f.db.exec(u"INSERT INTO CE_LOTE_ETIQUETASGOND_PEND (COD_EMP, COD_LOTE, SEQ, COD_DIV, COD_PROD,"
              " ORIGEM, ORIGEM_DESC, COD_LSTPRC, VR_VENDA, CADASTRO_DT_HORA,"
              " CADASTRO_USUARIO_COD, CADASTRO_USUARIO_NOME) VALUES"
              " (1, 'L0001', 1, 1, 100001, '0', 'ALTERAÇÃO', 'L1', 4.5, '2026-12-02 09:00:00', 7,"
              " 'ANA'), (1, 'L0001', 2, 1, 100002, '0', 'ALTERAÇÃO', 'L1', 4.5,"
              " '2026-12-02 09:00:00', 7, 'ANA')"_s);
    ControladorEtiquetasAlteracaoPreco c(f.db, 1, 7, f.trabalhos.saida());
    c.FillDivisions(7);
    c.FillLayouts(c.filialSelecionada());
    EXPECT_EQ(c.FillDates(), QStringList{u"02/12/2026"_s});
    // Filling the dates also selects a batch: the lot is already known here although FillBatches
    // was not called.
    EXPECT_EQ(c.loteSelecionado(), u"L0001"_s);
    // Type 0 is a first print from the pending table and type 1 a reprint from the printed one, as
    // the two log lines at the end show.
    c.SelecionaTipo(0);
    // The range has no effect on the search: both rows, with sequences 1 and 2, are found although
    // 5 lies above them. It still reaches the log, where the blank end is written as -1, giving
    // "Impressão 5 -1".
    c.Faixa(u"5"_s, QString()); // ignored for a print
    c.Search();
    ASSERT_EQ(c.linhas().size(), 2);
    c.DoPrint(false, true);
    EXPECT_EQ(f.trabalhos.paginas(), 2);
    EXPECT_TRUE(f.codigos(u"CE_LOTE_ETIQUETASGOND_PEND"_s).isEmpty());
    EXPECT_EQ(f.codigos(u"CE_LOTE_ETIQUETASGOND_IMP"_s), (QList<int>{100001, 100002}));

    c.SelecionaTipo(1);
    // For a reprint the range does filter: 2 to 2 leaves only the second item.
    c.Faixa(u"2"_s, u"2"_s);
    c.Search();
    ASSERT_EQ(c.linhas().size(), 1);
    c.DoPrint(false, true);
    // The total covers both prints, one job each. The printed table still holds two rows, so a
    // reprint neither moves nor duplicates an item.
    EXPECT_EQ(f.trabalhos.lista.size(), 2);
    EXPECT_EQ(f.codigos(u"CE_LOTE_ETIQUETASGOND_IMP"_s).size(), 2);
    // The second sort key settles entries logged at the same instant: "Impressão" sorts before
    // "Reimpressão", which is also the order in which they happened.
    QSqlQuery log = f.db.exec(u"SELECT TIPO, SEQ_INI, SEQ_FIM FROM CE_LOTE_ETIQUETASGOND_LOG"
                              " ORDER BY DATAHORA, TIPO"_s);
    QStringList linhas;
    while (log.next())
        linhas.append(u"%1 %2 %3"_s.arg(log.value(0).toString(), log.value(1).toString(),
                                        log.value(2).toString()));
    EXPECT_EQ(linhas, (QStringList{u"Impressão 5 -1"_s, u"Reimpressão 2 2"_s}));
}

TEST(EtiquetasGondola, ABranchWithoutBatchesShowsPlaceholders)
{
    Etiquetas f;
    ControladorEtiquetasAlteracaoPreco c(f.db, 1, 7, f.trabalhos.saida());
    c.FillDivisions(7);
    EXPECT_EQ(c.FillDates(), QStringList{u"Não há Data disponível"_s});
    EXPECT_EQ(c.FillBatches(), QStringList{u"Não há Lote disponível"_s});
    ScriptedMessages boxes;
    // Searching with only the placeholders showing must end in a message instead of an empty
    // result without explanation.
    c.Search();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Não foi possível localizar nenhum Lote com os parâmetros informados."_s});
}

// The monitor reads every second and the batch lists read per choice: by key, never the whole
// table.
TEST(EtiquetasGondola, TheLabelReadsUseTheirKeys)
{
    Etiquetas f;
    for (int div = 1; div <= 3; ++div)
        for (int p = 100000; p < 100020; ++p) {
            // Spreads the rows over three branches and users 20 to 22, so the monitored user and
            // branch own only a part: 100000 goes to user 21, 100001 to 22 and 100002 to 20.
            f.db.exec(u"INSERT INTO CE_ETIQUETAS_NAO_IMPRESSAS (COD_EMP, COD_DIV, COD_USER,"
                      " COD_PROD, DT_LEITURA) VALUES (1, ?, ?, ?, '2026-12-01 08:00:00')"_s,
                      {div, 20 + p % 3, p});
            for (const char *tabela : {"CE_LOTE_ETIQUETASGOND_PEND", "CE_LOTE_ETIQUETASGOND_IMP"})
                f.db.exec(u"INSERT INTO "_s + QLatin1String(tabela) +
                              u" (COD_EMP, COD_LOTE, SEQ, COD_DIV, COD_PROD, ORIGEM) VALUES"
                              " (1, ?, ?, ?, ?, ?)"_s,
                          {u"L%1"_s.arg(div), p - 100000, div, p, p % 2 ? u"0"_s : u"1"_s});
        }
    ControladorEtiquetasAppConferencia app(f.db, 1, 7, f.trabalhos.saida());
    prepara(app);
    ControladorEtiquetasAlteracaoPreco preco(f.db, 1, 7, f.trabalhos.saida());
    preco.FillDivisions(7);
    // Attached only after the controllers are set up, so the statements that fill the other
    // choices are not judged here.
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    ASSERT_TRUE(app.Toggle());
    preco.FillDates();
    preco.Search();
    // Detached before the plans are examined, and before the recorder goes out of scope: it is
    // destroyed earlier than f, whose database would otherwise keep a pointer to it.
    f.db.setStatementRecorder(nullptr);
    // The three label tables are added to the common list of large tables so that a scan of them
    // is reported too.
    const auto leituras = tarvo::testing::ScansOfBigTables(
        f.db, gravador.statements(),
        tarvo::testing::LargeTables() + QStringList{u"CE_ETIQUETAS_NAO_IMPRESSAS"_s,
                                                    u"CE_LOTE_ETIQUETASGOND_PEND"_s,
                                                    u"CE_LOTE_ETIQUETASGOND_IMP"_s});
    // ADD_FAILURE doesn't stop the test, so one run shows each offending statement with its plan
    // line.
    for (const auto &l : leituras)
        ADD_FAILURE() << l.table.toStdString() << ": " << l.planLine.toStdString() << "\n"
                      << l.sql.toStdString();
}

// A reload keeps the marks of rows still there; a row that left takes the cursor to the row
// above it (the first row when it was the first).
TEST(EtiquetasGondola, ReloadKeepsMarksAndMovesTheCursorUp)
{
    // First case: the cursor is on 100003 at row 2, that row leaves, and the cursor goes to row 1.
    // Second: the first row leaves and the cursor stays at 0. Third: a row below the cursor
    // leaves, so 100002 keeps it at row 1.
    const struct {
        int posicao;
        int removido;
        int esperada;
    } casos[] = {{2, 100003, 1}, {0, 100001, 0}, {1, 100003, 1}};
    for (const auto &c : casos) {
        Etiquetas f;
        f.pendente(100001, u"2026-12-01T08:00:00"_s);
        f.pendente(100002, u"2026-12-01T08:01:00"_s);
        f.pendente(100003, u"2026-12-01T08:02:00"_s);
        ControladorEtiquetasAppConferencia ctl(f.db, 1, 7, f.trabalhos.saida());
        prepara(ctl);
        ASSERT_TRUE(ctl.Toggle());
        ctl.marca(1, true);
        ctl.posiciona(c.posicao);
        f.db.exec(u"DELETE FROM CE_ETIQUETAS_NAO_IMPRESSAS WHERE COD_PROD = ?"_s, {c.removido});
        // The new row brings the count back to three, so index 2 remains valid. A reload that
        // merely kept the old index, or limited it to the row count, would fail the first case.
        f.pendente(100150, u"2026-12-01T09:00:00"_s);
        // Called directly, so the reload happens at once and the test needn't wait for the timer.
        ctl.Tick();
        ASSERT_EQ(ctl.linhas().size(), 3);
        EXPECT_EQ(ctl.posicao(), c.esperada) << c.posicao;
        const int marcada = c.removido == 100001 ? 0 : 1; // 100002 moved up when 100001 left
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(ctl.marcada(r), r == marcada) << c.posicao << " row " << r;
    }
}

// A manual print asks first: No prints nothing and keeps marks and timer; Yes prints only the
// marked rows on the list.
TEST(EtiquetasGondola, ManualPrintAsksAndPrintsOnlyListedMarks)
{
    Etiquetas f;
    f.pendente(100001, u"2026-12-01T08:00:00"_s);
    f.pendente(100150, u"2026-12-01T08:01:00"_s); // not on L1
    f.pendente(100002, u"2026-12-01T08:02:00"_s);
    ControladorEtiquetasAppConferencia c(f.db, 1, 7, f.trabalhos.saida());
    prepara(c);
    ASSERT_TRUE(c.Toggle());
    // Rows follow the time of reading, not the product code: 0 is 100001, 1 is the unlisted 100150
    // and 2 is 100002. Sorted by code, index 1 would be a listed product and the expectations
    // below would not hold.
    c.marca(0, true);
    c.marca(1, true);
    ScriptedMessages boxes;
    boxes.answerNo();
    c.DoPrint(false, true);
    EXPECT_TRUE(f.trabalhos.lista.isEmpty());
    EXPECT_TRUE(c.timerAtivo());
    EXPECT_TRUE(c.marcada(0) && c.marcada(1) && !c.marcada(2));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.texts().first().startsWith(u"Entre os produtos marcados para impressão há "
                                                 "produtos que não estão na lista"_s));
    boxes.answerYes();
    c.DoPrint(false, true);
    ASSERT_EQ(f.trabalhos.lista.size(), 1);
    // One page, for 100001 alone: 100150 is marked but off the list, and 100002 is on the list but
    // not marked.
    EXPECT_EQ(f.trabalhos.paginas(), 1);
    EXPECT_EQ(f.codigos(u"CE_ETIQUETAS_IMPRESSAS"_s), QList<int>{100001});
    EXPECT_TRUE(c.timerAtivo());
    // With 100001 gone, 100150 moves up from row 1 to row 0, where its mark is looked for next.
    ASSERT_EQ(c.linhas().size(), 2);
    EXPECT_TRUE(c.marcada(0)) << "the unlisted row keeps its mark";
}

// A failed print gives the claimed rows back: they stay pending and print at a later tick.
TEST(EtiquetasGondola, FailedPrintLeavesTheRowsPending)
{
    Etiquetas f;
    f.pendente(100001, u"2026-12-01T08:00:00"_s);
    f.pendente(100002, u"2026-12-01T08:02:00"_s);
    // Both this flag and the recorder callback are captured by reference and declared before the
    // controller, so they outlive it. The flag can then be switched between two cycles of the same
    // controller.
    bool falha = true;
    const SaidaEtiquetasGondola gravada = f.trabalhos.saida();
    ControladorEtiquetasAppConferencia c(
        f.db, 1, 7, [&](const report::Document &d, const QString &i, const QString &n) {
            // Thrown before the job is recorded, so the failed attempt adds no pages and the total
            // of 2 at the end comes from the second attempt alone.
            if (falha)
                throw Error(u"Impressora desligada"_s);
            gravada(d, i, n);
        });
    prepara(c);
    c.ImprimeAutomatico(true);
    ScriptedMessages boxes;
    // Starting succeeds even though its first cycle fails to print: the error is shown in a box
    // and monitoring goes on with the timer active.
    ASSERT_TRUE(c.Toggle());
    EXPECT_EQ(boxes.texts(), QStringList{u"Impressora desligada"_s});
    EXPECT_EQ(f.codigos(u"CE_ETIQUETAS_NAO_IMPRESSAS"_s), (QList<int>{100001, 100002}));
    EXPECT_TRUE(f.codigos(u"CE_ETIQUETAS_IMPRESSAS"_s).isEmpty());
    EXPECT_EQ(c.linhas().size(), 2);
    EXPECT_TRUE(c.timerAtivo());

    falha = false;
    c.Tick();
    EXPECT_EQ(f.trabalhos.paginas(), 2);
    EXPECT_TRUE(f.codigos(u"CE_ETIQUETAS_NAO_IMPRESSAS"_s).isEmpty());
    EXPECT_EQ(f.codigos(u"CE_ETIQUETAS_IMPRESSAS"_s), (QList<int>{100001, 100002}));
}
