/*
 * Drives the boleto parameter window against a test database and checks both what the window shows
 * and what it leaves in TCPG_COBRANCA and the audit table. Each test builds its own
 * ParametrosFixture, opens the window, sets fields straight on the dataset from registros() and
 * calls the action handlers directly, so no click or focus change is simulated. Messages land in
 * the scripted boxes, which the tests clear between steps so that each check sees just the
 * messages of its own step. The dataset state (Insert, Edit, Browse) tells whether a save was
 * accepted.
 */
#include "collection/ui/collection_windows.h"
#include "collection/ui/frm_parametros_boleto.h"

#include "collection/collection_schema.h"
#include "collection/ui/tests/contexto_janela.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/window_opener.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// Company 1 with conditions 10 "30 DIAS" and 20 "A VISTA", branches 1 and 2, banks 001 and 237,
// portfolio 109 in both banks and 009 in 237 only, and the row (10, branch 1, 'NF') on 237/009.
// User 1 may add, change and delete in the register; company 2 has a row of its own.
struct ParametrosFixture {
    // Declared first because db is a reference into it: members are built in this order and
    // destroyed in reverse, so the database outlives whatever below uses it.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    collection::registerCollectionSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    // A QPointer turns null by itself when the widget is destroyed, so the destructor never
    // receives a dangling window.
    QPointer<QWidget> janela;

    ParametrosFixture()
    {
        app::registerAuditRoutines();
        // Rows of company 2 are mixed in on purpose: a query that forgets COD_EMP would show a
        // second condition 10 or a second parameter row.
        for (const char *sql :
             {"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 10, '30 DIAS'),"
              " (1, 20, 'A VISTA'), (2, 10, 'OUTRA EMPRESA')",
              "INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
              " (1, 2, 'FILIAL SUL')",
              "INSERT INTO CB_BANCOB (COD_EMP, COD_BAN, NOME) VALUES (1, '001', 'BANCO DO BRASIL'),"
              " (1, '237', 'BRADESCO')",
              "INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO) VALUES"
              " (1, '001', '109', 'SIMPLES BB'), (1, '237', '109', 'SIMPLES BRADESCO'),"
              " (1, '237', '009', 'REGISTRADA')",
              "INSERT INTO TCPG_COBRANCA (COD_EMP, COD_PAGTO, COD_FIL, TIPO, COD_BAN, COD_CAR,"
              " PARCELA_CUSTO) VALUES (1, 10, 1, 'NF', '237', '009', 1),"
              " (2, 10, 1, 'PD', '237', '009', 1)",
              "INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP, PRODUTO)"
              " VALUES ('Principal', 1, 10, 'Param.Boletos', 'S', 'S', 1)",
              "INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
              " ALTERAR, EXCLUIR) VALUES (1, 1, 'Principal', 1, 10, 'S', 'S', 'S')"})
            db.exec(QString::fromUtf8(sql));
        collection::testing::EntraNaEmpresa(db);
    }
    // The body runs before the members are destroyed, so the window is handed over while the
    // database and the message boxes still exist.
    ~ParametrosFixture()
    {
        collection::testing::SaiDaEmpresa(janela);
    }
    // Opens the window without the window opener; Mostra also receives janela, the pointer the
    // destructor passes on.
    TfrmParametrosBoleto *abre()
    {
        return collection::testing::Mostra(new TfrmParametrosBoleto(db, nullptr), janela);
    }
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
    // Counts the audit records of this one table for one action, such as "SALVAR" or "EXCLUIR";
    // audit records of other tables do not count.
    int logs(const char *acao)
    {
        return db.scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA = 'TCPG_COBRANCA'"
                         " AND ACAO = ?"_s,
                         {QString::fromUtf8(acao)})
            .toInt();
    }
};

// A new row of condition 20, branch 1, type 'PD' on 001/109.
void preencheNovo(db::Dataset &rows)
{
    rows.FieldByName(u"COD_PAGTO"_s).SetValue(20);
    rows.FieldByName(u"COD_FIL"_s).SetValue(1);
    rows.FieldByName(u"TIPO"_s).SetValue(u"PD"_s);
    rows.FieldByName(u"COD_BAN"_s).SetValue(u"001"_s);
    rows.FieldByName(u"COD_CAR"_s).SetValue(u"109"_s);
}

// Gives the codes stored behind the items, not their captions. Order and duplicates are kept, so a
// comparison also checks the sorting and shows when one code is listed twice.
QStringList itens(const QComboBox *combo)
{
    QStringList out;
    for (int n = 0; n < combo->count(); ++n)
        out << combo->itemData(n).toString();
    return out;
}

} // namespace

TEST(FrmParametrosBoleto, OpensByItsClassNameShowsTheCompanysRowsAndFits)
{
    ParametrosFixture f;
    // Must come before the open below, which knows the window by its class name alone.
    registerCollectionWindows();
    QWidget *w = ui::windowOpener().open(u"TfrmParametrosBoleto"_s, ui::ModoAbertura());
    ASSERT_NE(w, nullptr);
    // Given to the fixture before the cast is checked: if that assertion ends the test, the
    // destructor still gets the window.
    f.janela = w;
    auto *form = qobject_cast<TfrmParametrosBoleto *>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: Parâmetros dos Boletos ::"_s);
    tarvo::testing::expectFitsClerkScreens(w, u"TfrmParametrosBoleto"_s);
    // TCPG_COBRANCA holds two rows, one for company 1 and one for company 2, so 1 proves the
    // company filter.
    EXPECT_EQ(form->registros().RecordCount(), 1);
    EXPECT_EQ(form->registros().FieldByName(u"NOME"_s).AsString(), u"BRADESCO"_s);
    EXPECT_EQ(form->registros().FieldByName(u"DESC_CAR"_s).AsString(), u"REGISTRADA"_s);
    // TCPG has three rows; condition 10 of company 2 is left out, otherwise 10 would appear twice.
    EXPECT_EQ(itens(form->dblcbCondPagto), (QStringList{u"10"_s, u"20"_s}));
    EXPECT_EQ(form->btnLimparFiltros->toolTip(), u"Carrega Todos os Bancos e Carteiras"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

// One insert is taken through three saves: refused for a missing field, refused for a taken key,
// then accepted. The window stays in Insert between them, so each step changes just what the next
// one needs.
TEST(FrmParametrosBoleto, NewRowStartsAtInstalmentOneAndASecondRowOfTheSameKeyIsRefused)
{
    ParametrosFixture f;
    auto *w = f.abre();
    db::Dataset &rows = w->registros();
    w->actNovoExecute();
    EXPECT_EQ(rows.FieldByName(u"PARCELA_CUSTO"_s).AsInteger(), 1);
    EXPECT_EQ(rows.FieldByName(u"COD_EMP"_s).AsInteger(), 1);
    // In a QComboBox -1 means no current item: the type has no default and the user must choose
    // it.
    EXPECT_EQ(w->cbbTipo->currentIndex(), -1);
    // Nothing chosen: the required-field check names the condition.
    w->actSalvarExecute();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.last().text.contains(u"Cond.Pagto"_s)) << f.boxes.last().text.toStdString();
    f.boxes.clear();
    // Same condition, branch and type as the stored row, another bank and portfolio.
    preencheNovo(rows);
    // These two values replace the 20 and 'PD' just filled in, giving the key (10, 1, 'NF') of the
    // stored row. Bank and portfolio stay 001/109 against the stored 237/009, which shows that
    // they are not part of the key.
    rows.FieldByName(u"COD_PAGTO"_s).SetValue(10);
    rows.FieldByName(u"TIPO"_s).SetValue(u"NF"_s);
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Existe um parâmetro de boleto cadastrado com essas informações!"_s});
    // The refusal keeps the insert open with its typed values, which the next save relies on.
    EXPECT_EQ(rows.State(), db::DatasetState::Insert);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCPG_COBRANCA WHERE COD_EMP = 1"_s), 1);
    f.boxes.clear();
    // Another condition: saved, and an insert leaves no audit record.
    rows.FieldByName(u"COD_PAGTO"_s).SetValue(20);
    // The key is now (20, 1, 'NF'), since the type set for the refused try remains; that key is
    // free.
    w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    // PARCELA_CUSTO is never set by the test, so the 1 found here is the default of the new row,
    // carried into the table.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCPG_COBRANCA WHERE COD_EMP = 1 AND COD_PAGTO = 20"
                      " AND COD_BAN = '001' AND COD_CAR = '109' AND PARCELA_CUSTO = 1"_s),
              1);
    EXPECT_EQ(f.logs("SALVAR"), 0);
    // The list is read again, with the names of the new row.
    EXPECT_EQ(rows.RecordCount(), 2);
    EXPECT_TRUE(rows.Locate(u"COD_PAGTO"_s, 20));
    EXPECT_EQ(rows.FieldByName(u"DESC_CPG"_s).AsString(), u"A VISTA"_s);
}

// The duplicate check must leave out the row being edited, or a save that keeps its own key would
// always be refused. The table starts with (10, 1, 'NF') and (20, 1, 'PD'), and the edits start
// from the second.
TEST(FrmParametrosBoleto, AnEditOntoAnotherRowsKeyIsRefusedAndAnEditOfItsOwnIsAudited)
{
    ParametrosFixture f;
    f.db.exec(u"INSERT INTO TCPG_COBRANCA (COD_EMP, COD_PAGTO, COD_FIL, TIPO, COD_BAN, COD_CAR,"
              " PARCELA_CUSTO) VALUES (1, 20, 1, 'PD', '001', '109', 1)"_s);
    auto *w = f.abre();
    db::Dataset &rows = w->registros();
    ASSERT_TRUE(rows.Locate(u"COD_PAGTO"_s, 20));
    struct Caso {
        int pagto;
        QString tipo;
        bool recusa;
    };
    // Onto the other row's condition, branch and type; its own key kept with a new portfolio;
    // then a free type.
    for (const Caso &c : {Caso{10, u"NF"_s, true}, Caso{20, u"PD"_s, false},
                          Caso{20, u"NF"_s, false}}) {
        SCOPED_TRACE(c.tipo.toStdString() + " " + std::to_string(c.pagto));
        f.boxes.clear();
        // Edits the row the dataset stands on, which is why the test locates condition 20 before
        // the loop.
        w->actAlterarExecute();
        ASSERT_EQ(rows.State(), db::DatasetState::Edit);
        rows.FieldByName(u"COD_PAGTO"_s).SetValue(c.pagto);
        rows.FieldByName(u"TIPO"_s).SetValue(c.tipo);
        // Portfolio 109 exists in both banks, so moving from 001 to 237 still gives a pair found
        // in CB_CARCOB.
        rows.FieldByName(u"COD_BAN"_s).SetValue(u"237"_s);
        w->actSalvarExecute();
        if (c.recusa) {
            EXPECT_EQ(f.boxes.texts(), QStringList{u"Existe um parâmetro de boleto cadastrado"
                                                   " com essas informações!"_s});
            EXPECT_EQ(rows.State(), db::DatasetState::Edit);
            // A refused edit stays open, so it is cancelled here to let the next case start from
            // Browse.
            w->actCancelarExecute();
        } else {
            EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(rows.State(), db::DatasetState::Browse);
        }
    }
    // The row of condition 10 keeps its 237/009, so the refused edit did not overwrite it.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCPG_COBRANCA WHERE COD_EMP = 1 AND COD_PAGTO = 10"
                      " AND COD_FIL = 1 AND TIPO = 'NF' AND COD_BAN = '237' AND COD_CAR = '009'"_s),
              1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCPG_COBRANCA WHERE COD_EMP = 1 AND COD_PAGTO = 20"
                      " AND TIPO = 'NF' AND COD_BAN = '237'"_s),
              1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCPG_COBRANCA WHERE COD_EMP = 1"_s), 2);
    // Three saves were tried and one was refused: a refusal writes no audit record, so 2 remain.
    EXPECT_EQ(f.logs("SALVAR"), 2);
    // The delete is audited with the row it removed.
    ASSERT_TRUE(rows.Locate(u"COD_PAGTO"_s, 20));
    f.boxes.clear();
    // The answer is scripted before the action, because the question is asked while the action
    // runs.
    f.boxes.answerYes();
    w->actExcluirExecute();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCPG_COBRANCA WHERE COD_EMP = 1"_s), 1);
    EXPECT_EQ(f.logs("EXCLUIR"), 1);
}

// Entering one lookup filters its list by the value held in the other; leaving it ends that visit.
// The enter and exit handlers are called in pairs here, as focus would do it.
TEST(FrmParametrosBoleto, BankAndPortfolioNarrowEachOtherUntilTheFiltersAreCleared)
{
    ParametrosFixture f;
    auto *w = f.abre();
    db::Dataset &rows = w->registros();
    w->actNovoExecute();
    EXPECT_EQ(itens(w->dblcbBanco), (QStringList{u"001"_s, u"237"_s}));
    // Portfolio 009 first: only the bank that has it.
    rows.FieldByName(u"COD_CAR"_s).SetValue(u"009"_s);
    w->dblcbBancoEnter();
    EXPECT_EQ(itens(w->dblcbBanco), QStringList{u"237"_s});
    w->dblcbLookupExit();
    // Bank 001: only its portfolios.
    rows.FieldByName(u"COD_BAN"_s).SetValue(u"001"_s);
    w->dblcbCarteiraEnter();
    // The row still holds portfolio 009, which bank 001 does not have. The list follows the bank
    // alone and offers 109.
    EXPECT_EQ(itens(w->dblcbCarteira), QStringList{u"109"_s});
    // The caption carries the bank name because the same portfolio code can exist in several
    // banks.
    EXPECT_EQ(w->dblcbCarteira->itemText(0), u"SIMPLES BB - BANCO DO BRASIL"_s);
    w->dblcbLookupExit();
    // After "Limpar Filtros" the next entry keeps the whole list, until a lookup is left.
    w->btnLimparFiltrosClick();
    w->dblcbCarteiraEnter();
    // The whole list has 009 of bank 237 and 109 once per bank, hence 109 twice.
    EXPECT_EQ(itens(w->dblcbCarteira), (QStringList{u"009"_s, u"109"_s, u"109"_s}));
    w->dblcbLookupExit();
    w->dblcbCarteiraEnter();
    // The exit before this entry ended the effect of the cleared filters, and the row still holds
    // bank 001, so one 109 is left.
    EXPECT_EQ(itens(w->dblcbCarteira), QStringList{u"109"_s});
    w->actCancelarExecute();
}
