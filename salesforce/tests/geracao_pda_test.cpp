// The distribution run over the fake handheld service: which handhelds a kind reaches and in
// what order, the packs' names, a failing section, a refused upload, the empty list, the right
// and two workstations distributing one handheld.

#include "salesforce/distribution/geracao_pda.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/registry_store.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "salesforce/distribution/pacote_palm.h"
#include "salesforce/pdas_config.h"
#include "salesforce/regras_produto_afv.h"
#include "salesforce/tests/pacote_xml_fixture.h"
#include "salesforce/tests/support/fake_web_service_pda.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// The reader finds an error only when it reaches it, so the whole document is read. atEnd also
// turns true on an error, which ends the loop and leaves hasError to tell the two endings apart.
bool bemFormado(const QByteArray &xml)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        r.readNext();
    return !r.hasError();
}

// Handhelds P01 and P02 (Windows) and P03 (Palm) of company 1 with sellers 3, 4 and 5, P04
// inactive; the service at the fake, each handheld's folder its FTP_SINCRON.
struct Distribuicao : ::testing::Test {
    PacoteXmlDb f;
    FakeWebServicePda servico;
    // A fixed run time keeps the Palm pack's name predictable. The one-digit day, month and hour
    // show which parts of the name are padded.
    const QDateTime quando{QDate(2024, 3, 5), QTime(9, 7, 30)};

    Distribuicao()
    {
        // The folders are made under the application's home, while the tables store them relative
        // and with backslashes; the code under test has to join the two.
        QDir(homeFolder()).mkpath(u"PDA/P01"_s);
        QDir(homeFolder()).mkpath(u"PDA/P02"_s);
        QDir(homeFolder()).mkpath(u"PALM"_s);
        // The service address is known only once the fake exists, so it is bound here.
        // ORIGEM_ARQUIVO is the folder where the Palm tables and packs are written.
        db().exec(u"UPDATE PDAS_CONFIG SET URL_WEBService1 = ?, ID_AUTENTICACAO_CLI = 'CLI00001',"
                  " ORIGEM_ARQUIVO = 'PALM\\'"_s,
                  {servico.url()});
        // P01 already comes with PacoteXmlDb, so it is updated where the other handhelds are
        // inserted.
        db().exec(u"UPDATE PDAS_PDA SET FTP_SINCRON = '001', DIRTEMPDOWNLOADPDB = 'PDA\\P01\\',"
                  " MODELO = 'WIN' WHERE ID_PDA = 'P01'"_s);
        // P04 has a model, a folder and below an active seller, so ATIVO = 'N' is the only thing
        // that can keep it out. Its own service folder, 004, would show a stray upload.
        db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO, ATIVO, FTP_SINCRON,"
                  " DIRTEMPDOWNLOADPDB, TAMANHO_BLOCO) VALUES"
                  " (1, 'P02', 'WIN', 'W', 'S', '002', 'PDA\\P02\\', NULL),"
                  " (1, 'P03', 'PALM', 'P', 'S', '003', NULL, 4000),"
                  " (1, 'P04', 'WIN', 'W', 'N', '004', 'PDA\\P02\\', NULL)"_s);
        db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, ID_PDA) VALUES"
                  " (1, 4, 'BIA', 'S', 'P02'), (1, 5, 'CAIO', 'S', 'P03'),"
                  " (1, 6, 'DECIO', 'S', 'P04')"_s);
        // User 5 needs both the menu entry and the grant on it; the test without the right removes
        // only the grant.
        db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, PRODUTO)"
                  " VALUES ('Principal', 9, 3, 'Distribuição', 'S', 1)"_s);
        db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Principal', 9, 3, 'S', 'S', 'S')"_s);
    }

    db::Database &db() { return f.db; }

    // Holds company, user and minute constant so that a test varies only the kind and the handheld
    // text. The default text is the combo's item for all handhelds.
    ResultadoDistribuicao distribui(const QString &tipo, const QString &pda = u"PDA-Todos"_s)
    {
        return DistribuiPdas(
            db(), {.empresa = 1, .codUsuario = 5, .textoPda = pda, .tipo = tipo, .quando = quando});
    }
    int conta(const QString &sql) { return db().scalar(sql).toInt(); }

    // Reduces each execution to text such as "P01 PARCIAL", so one list comparison covers who was
    // reached, with which set and in what order.
    static QStringList ordem(const ResultadoDistribuicao &r)
    {
        QStringList out;
        for (const ExecucaoPda &e : r.execucoes)
            out << e.idPda + u" "_s + e.conjunto;
        return out;
    }
};

TEST_F(Distribuicao, WinParcialForAllReachesEveryActiveWindowsHandheldAndNoPalm)
{
    const ResultadoDistribuicao r = distribui(u"Win-Parcial"_s);
    EXPECT_EQ(ordem(r), (QStringList{u"P01 PARCIAL"_s, u"P02 PARCIAL"_s}));
    // The folder on the service is the handheld's FTP_SINCRON, not its id.
    EXPECT_EQ(servico.arquivos(u"001"_s), QStringList{u"XMLPACKPARC.XML"_s});
    EXPECT_EQ(servico.arquivos(u"002"_s), QStringList{u"XMLPACKPARC.XML"_s});
    EXPECT_TRUE(servico.arquivos(u"003"_s).isEmpty());
    EXPECT_TRUE(servico.arquivos(u"004"_s).isEmpty());
    EXPECT_EQ(r.mensagemFinal(), u"Arquivos distribuídos com sucesso"_s)
        << r.erros.join(u'\n').toStdString();
    ASSERT_EQ(r.log.size(), 2);
    // Only the start of the address is compared, as the rest depends on where the fake is
    // listening.
    EXPECT_TRUE(r.log[0].titulo.startsWith(u"PDA: P01 WIN WebService: http://127.0.0.1"_s))
        << r.log[0].titulo.toStdString();
    // Each section leaves a line with its name and the number of rows it wrote.
    EXPECT_TRUE(r.log[0].filhos.contains(u"Configurações: 1"_s))
        << r.log[0].filhos.join(u'|').toStdString();
    // Nothing of the device's files stays on this workstation.
    EXPECT_FALSE(QFile::exists(r.execucoes[0].arquivo));
}

TEST_F(Distribuicao, WinTotalSendsTotalThenPartialForEachHandheldUnderTheirNames)
{
    // Marks P01 alone for the web copy, so P02 serves as the contrast in the checks on the WEB
    // folders.
    db().exec(u"UPDATE PDAS_PDA SET ZAVODIVADAZ = 'S' WHERE ID_PDA = 'P01'"_s);
    // This setting lives outside the database, so a new fixture does not reset it. It is put back
    // right after the run because other tests expect the local files to be removed.
    registryWrite(chaveSistemaTarvo(), u"AfvMantemArquivosPda"_s, u"S"_s);
    const ResultadoDistribuicao r = distribui(u"Win-Total"_s);
    registryWrite(chaveSistemaTarvo(), u"AfvMantemArquivosPda"_s, u"N"_s);
    // Both sets of one handheld are finished before the next handheld starts.
    EXPECT_EQ(ordem(r),
              (QStringList{u"P01 TOTAL"_s, u"P01 PARCIAL"_s, u"P02 TOTAL"_s, u"P02 PARCIAL"_s}));
    // The run changes its own kind on the way: started as Win-Total, it ends as the kind of its
    // second, partial pass.
    EXPECT_EQ(r.tipoFinal, u"PDA-Todos+Win-Parcial"_s);
    // The total was sent first, so this listing is not in sending order.
    EXPECT_EQ(servico.arquivos(u"001"_s),
              (QStringList{u"XMLPACKPARC.XML"_s, u"XMLPACKTOTAL.XML"_s}));
    // Execution 1 is P01's partial. The local file ends in lower-case .xml while the name on the
    // service is all upper case.
    EXPECT_TRUE(r.execucoes[1].arquivo.endsWith(u"/PDA/P01/XMLPACKPARC.xml"_s))
        << r.execucoes[1].arquivo.toStdString();
    // Kept by the setting, and what was kept is what was sent.
    QFile local(r.execucoes[1].arquivo);
    // Stops here if the file is gone, since the comparison below would have nothing to read.
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    EXPECT_EQ(local.readAll(), servico.conteudo(u"001"_s, u"XMLPACKPARC.XML"_s));
    EXPECT_TRUE(bemFormado(servico.conteudo(u"001"_s, u"XMLPACKTOTAL.XML"_s)));
    // P01 sells on the web too: each pack is copied to the seller's web area; P02 does not.
    EXPECT_EQ(servico.arquivos(u"WEBTOTAL/001"_s), QStringList{u"XMLPACKTOTAL.XML"_s});
    EXPECT_EQ(servico.arquivos(u"WEBPARC/001"_s), QStringList{u"XMLPACKPARC.XML"_s});
    EXPECT_TRUE(servico.arquivos(u"WEBTOTAL/002"_s).isEmpty());
    // The total recorded the products and customers, the partial the price lists; the
    // pre-registered customer decided is marked as sent back once the pack arrived.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PDA_REGISTRO_ENVIO WHERE ID_PDA = 'P01'"
                    " AND TIPO = 'CLIENTES'"_s),
              1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TCLIENTES_PRECADASTRO WHERE COD_EMP = 1"
                    " AND COD_CLI = 500 AND SINCRONIZADO = 'S'"_s),
              1);
}

TEST_F(Distribuicao, ThePalmPackIsNamedByTheRunMinuteAndHoldsOnlyTheConfiguration)
{
    // Day and month are not padded, the year has two digits, hour and minute are padded and the
    // seconds are dropped: 5 March 2024 09:07:30 gives 5-3-24-09-07. Two runs within one minute
    // therefore share a name.
    EXPECT_EQ(CarimboPacotePalm(quando), u"5-3-24-09-07"_s);
    EXPECT_EQ(NomePacotePalm(QDateTime(QDate(2024, 11, 25), QTime(23, 59))),
              u"PDBCOMPAC.25-11-24-23-59.pdb"_s);
    const ResultadoDistribuicao r = distribui(u"PDA-Configurações"_s);
    // The kind reaches the Palm alone; P01 and P02 get nothing from it.
    EXPECT_EQ(ordem(r), QStringList{u"P03 CONFIG"_s}) << r.erros.join(u'\n').toStdString();
    ASSERT_TRUE(r.erros.isEmpty()) << r.erros.join(u'\n').toStdString();
    QFile pack(homePath(u"PALM/PDBCOMPAC.5-3-24-09-07.pdb"_s));
    ASSERT_TRUE(pack.open(QIODevice::ReadOnly));
    // The pack is read back with its own reader, and the whole index is compared, so a table too
    // many fails as well as one too few.
    const ConteudoPacotePalm conteudo = lePacotePalm(pack.readAll(), pack.fileName());
    EXPECT_EQ(conteudo.indice, (QStringList{u"CONFIG"_s, u"SINC_AUTO"_s}));
    // The tables, with the device login, are gone once packed.
    EXPECT_FALSE(QFile::exists(homePath(u"PALM/CONFIG.PDB"_s)));
}

// A Palm handheld takes the total set where a Windows one takes the partial, packed in the
// pack's order.
TEST_F(Distribuicao, APalmHandheldGetsTheTotalSetWhereWindowsOnesGetThePartial)
{
    // Gives P03 an order history of up to two orders per customer; the test after this one shows
    // the limit at work with three.
    db().exec(
        u"UPDATE PDAS_PDA SET TIPO_HISTORICO_VENDAS = 0, QTDPEDFAT = 2 WHERE ID_PDA = 'P03'"_s);
    ResultadoDistribuicao r = distribui(u"PDA-Todos+Win-Parcial"_s);
    EXPECT_EQ(ordem(r), (QStringList{u"P01 PARCIAL"_s, u"P02 PARCIAL"_s, u"P03 TOTAL"_s}));
    EXPECT_TRUE(r.erros.isEmpty()) << r.erros.join(u'\n').toStdString();
    // Opens the file anew on each call. It uses EXPECT because ASSERT returns without a value and
    // cannot stand in a lambda that returns a list.
    const auto indice = [] {
        QFile pack(homePath(u"PALM/PDBCOMPAC.5-3-24-09-07.pdb"_s));
        EXPECT_TRUE(pack.open(QIODevice::ReadOnly));
        return lePacotePalm(pack.readAll(), pack.fileName()).indice;
    };
    EXPECT_EQ(indice(), (QStringList{u"PRODUTOS"_s, u"NF_ALIQ"_s, u"NF_TRAT_FISC"_s, u"CLIENTES"_s,
                                     u"CLASSES"_s, u"PED_VENDA"_s, u"PED_VENDA_ITEM"_s,
                                     u"CIDADES"_s, u"CONDPAGTO"_s, u"ROTEIRO_VISITA"_s}));
    // Entry 2 is P03, the third handheld. Its seller has no orders in this data, yet the two order
    // tables are packed and the count is logged as 0.
    EXPECT_TRUE(r.log[2].filhos.contains(u"Pedidos: 0"_s))
        << r.log[2].filhos.join(u'|').toStdString();

    // As the run is written, the second run of a total kind is the first item's, which a
    // Palm takes as the total set again: in the same minute it is the same pack, recorded once.
    r = distribui(u"PDA-Todos+Win-Total"_s, u"P03 - PALM"_s);
    EXPECT_EQ(ordem(r), (QStringList{u"P03 TOTAL"_s, u"P03 TOTAL"_s}));
    // The first run of this test already recorded this minute's pack, so neither execution adds a
    // record: three total packs, one row.
    EXPECT_FALSE(r.execucoes[0].registrado);
    EXPECT_FALSE(r.execucoes[1].registrado);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PDA_REGISTRO_ENVIO WHERE ID_PDA = 'P03'"
                    " AND TIPO = 'PCT_PALM_T'"_s),
              1);
}

// The Palm history: customer 10's last three orders and customer 11's one, their three items
// written once each, read once per customer.
TEST_F(Distribuicao, APalmHandheldsHistoryWritesEachOrdersItemsOnce)
{
    db().exec(
        u"UPDATE PDAS_PDA SET TIPO_HISTORICO_VENDAS = 0, QTDPEDFAT = 3 WHERE ID_PDA = 'P03'"_s);
    // P03 belongs to seller 5, so the company's orders are moved to him; otherwise the history
    // would be empty, as in the test above.
    db().exec(u"UPDATE PV_PEDIDO SET COD_VEND = 5 WHERE COD_EMP = 1"_s);
    db::StatementRecorder gravador;
    // The database keeps a pointer to the recorder, a local of this test, so it is detached once
    // the run is over and before the recorder is destroyed.
    db().setStatementRecorder(&gravador);
    const ResultadoDistribuicao r = distribui(u"PDA-Todos+Win-Parcial"_s);
    db().setStatementRecorder(nullptr);
    ASSERT_EQ(ordem(r), (QStringList{u"P01 PARCIAL"_s, u"P02 PARCIAL"_s, u"P03 TOTAL"_s}));
    EXPECT_TRUE(r.erros.isEmpty()) << r.erros.join(u'\n').toStdString();
    EXPECT_TRUE(r.log[2].filhos.contains(u"Pedidos: 4"_s))
        << r.log[2].filhos.join(u'|').toStdString();
    EXPECT_TRUE(r.log[2].filhos.contains(u"Itens dos Pedidos: 3"_s))
        << r.log[2].filhos.join(u'|').toStdString();
    int leiturasDeItens = 0;
    // The item query is recognised by a piece of its text, so renaming that alias there has to be
    // followed here. runs adds up repeated executions of one statement.
    for (const db::RecordedStatement &s : gravador.statements())
        leiturasDeItens += s.sql.contains(u"I.TIPO_OPER AS TIPO_OPER"_s) ? s.runs : 0;
    // One read for customer 10 and one for customer 11. Reading per order would give 4.
    EXPECT_EQ(leiturasDeItens, 2);
}

TEST_F(Distribuicao, AFailingCitiesSectionIsNamedAndTheDocumentStaysWellFormed)
{
    // The cities' source finds no table of that name.
    db().exec(u"ALTER TABLE TCIDADES RENAME TO TCIDADES_FORA"_s);
    // The failure belongs to the total set, and the run still goes on to the partial one.
    const ResultadoDistribuicao r = distribui(u"Win-Total"_s, u"P01 - WIN"_s);
    EXPECT_EQ(ordem(r), (QStringList{u"P01 TOTAL"_s, u"P01 PARCIAL"_s}));
    ASSERT_FALSE(r.erros.isEmpty());
    EXPECT_EQ(r.erros.first(), u"PDA P01: Erro na geração das Cidades"_s);
    const QByteArray total = servico.conteudo(u"001"_s, u"XMLPACKTOTAL.XML"_s);
    EXPECT_TRUE(bemFormado(total));
    // A failed section leaves no trace of its element, not even an opening tag, while the classes
    // are still there.
    EXPECT_FALSE(total.contains("DataSetCidades"));
    EXPECT_TRUE(total.contains("<DataSetClasses>"));
    // The closing message has a heading of its own when there are errors and then repeats them.
    EXPECT_TRUE(r.mensagemFinal().startsWith(u"Distribuição concluída com erros"_s));
    EXPECT_TRUE(r.mensagemFinal().contains(u"PDA P01: Erro na geração das Cidades"_s));
    EXPECT_NE(r.mensagemFinal(), u"Arquivos distribuídos com sucesso"_s);
}

TEST_F(Distribuicao, AnUploadAnsweringAnErrorRecordsNothingAndKeepsTheFile)
{
    // From here the fake answers every EnviaArquivo call with this error text.
    servico.recusa(u"EnviaArquivo"_s, u"Disco cheio"_s);
    const ResultadoDistribuicao r = distribui(u"PDA-Todos+Win-Total"_s, u"P01 - WIN"_s);
    // The refused total does not cancel the partial: both executions are reported.
    ASSERT_EQ(r.execucoes.size(), 2);
    EXPECT_FALSE(r.execucoes[0].enviado);
    EXPECT_TRUE(r.mensagemFinal().contains(
        u"PDA P01: O envio do arquivo XMLPACKTOTAL.XML foi recusado: Disco cheio"_s))
        << r.mensagemFinal().toStdString();
    // The sending record and the customer's SINCRONIZADO mark are written only after an accepted
    // upload, so after a refusal the customer still counts as not sent back.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PDA_REGISTRO_ENVIO"_s), 0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TCLIENTES_PRECADASTRO WHERE SINCRONIZADO = 'S'"
                    " AND COD_CLI = 500"_s),
              0);
    // The setting that keeps files is not on here; the file stays because it was not delivered.
    // After a successful upload it is removed.
    EXPECT_TRUE(QFile::exists(r.execucoes[0].arquivo));
}

TEST_F(Distribuicao, AKindWithoutHandheldsGeneratesNothing)
{
    // A leftover in the Palm folder shows whether the run touches that folder before it knows
    // there is a handheld to serve.
    QFile resto(homePath(u"PALM/RESTO.PDB"_s));
    ASSERT_TRUE(resto.open(QIODevice::WriteOnly));
    // Closed so that an open handle cannot be what protects the file from deletion.
    resto.close();
    // P03 is a Palm: "Win-Total" lists none of it.
    const ResultadoDistribuicao r = distribui(u"Win-Total"_s, u"P03 - PALM"_s);
    // An empty selection is reported by its own flag and message, apart from errors, and the
    // service is not contacted at all.
    EXPECT_TRUE(r.nenhumPda);
    EXPECT_TRUE(r.execucoes.isEmpty());
    EXPECT_EQ(r.mensagemFinal(), u"Nenhum PDA encontrado para o tipo escolhido"_s);
    EXPECT_TRUE(QFile::exists(resto.fileName()));
    EXPECT_EQ(servico.requests(), 0);
    // With no handhelds there is nothing to divide by, so the step is 0.
    EXPECT_EQ(PassoProgressoDistribuicao(u"Win-Total"_s, 0), 0);
}

TEST_F(Distribuicao, TheStepAndTheComboFollowTheKindAndTheItem)
{
    // The step is the whole part of 100 over the number of packs: 100 / 3 = 33 for one pack each,
    // and 100 / 6 = 16 for Win-Total, which makes two per handheld.
    EXPECT_EQ(PassoProgressoDistribuicao(u"Win-Parcial"_s, 3), 33);
    EXPECT_EQ(PassoProgressoDistribuicao(u"Win-Total"_s, 3), 16);
    EXPECT_EQ(IdPdaDoCombo(u"12 - PALM"_s), u"12"_s);
    // The text is cut at its first hyphen and trimmed, so an id containing a hyphen comes back
    // shortened.
    EXPECT_EQ(IdPdaDoCombo(u"A-B - WIN"_s), u"A"_s);
    // The item for all also contains a hyphen, so it has to be recognised before the cut;
    // otherwise it would yield PDA as an id.
    EXPECT_EQ(IdPdaDoCombo(u"PDA-Todos"_s), QString());
    // The item for all comes first, then the active handhelds of both kinds; P04 is left out.
    EXPECT_EQ(CarregaComboPdas(db(), 1, 5),
              (QStringList{u"PDA-Todos"_s, u"P01 - WIN"_s, u"P02 - WIN"_s, u"P03 - PALM"_s}));
    // A user who sees only his supervisors' sellers and is granted none sees no handheld.
    db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HABVISSUPER) VALUES"
              " (1, 9, 'SUP', 'S')"_s);
    EXPECT_EQ(CarregaComboPdas(db(), 1, 9), QStringList{u"PDA-Todos"_s});
}

TEST_F(Distribuicao, WithoutTheRightNothingIsGenerated)
{
    db().exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    // The right is checked before any work: an Error leaves the call and, as the next check shows,
    // the service gets no request.
    EXPECT_THROW(distribui(u"Win-Parcial"_s), Error);
    EXPECT_EQ(servico.requests(), 0);
}

TEST_F(Distribuicao, TwoConnectionsDistributingOneHandheldRecordItOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    // Both threads add to these counters. The checks themselves wait until after the joins, so
    // that they run on the test's own thread.
    std::atomic<int> registrados{0};
    std::atomic<int> falhas{0};
    // Each thread opens a connection of its own, which is what makes the two runs compete for the
    // row locks instead of sharing a session.
    const auto trabalho = [&] {
        try {
            auto conexao = f.t.openAnother(u"distribuicao"_s);
            const ResultadoDistribuicao r = DistribuiPdas(*conexao, {.empresa = 1,
                                                                     .codUsuario = 5,
                                                                     .textoPda = u"P01 - WIN"_s,
                                                                     .tipo = u"Win-Parcial"_s,
                                                                     .quando = quando});
            for (const ExecucaoPda &e : r.execucoes)
                registrados += e.registrado ? 1 : 0;
            falhas += int(r.erros.size());
        } catch (...) {
            // An exception leaving a thread function would terminate the whole program, so it is
            // counted as a failure.
            ++falhas;
        }
    };
    std::thread a(trabalho);
    std::thread b(trabalho);
    // The lambda refers to locals of this test, so both threads must end before the counters are
    // read and before the test returns.
    a.join();
    b.join();
    EXPECT_EQ(falhas.load(), 0);
    // Both runs finish without error, but only one of them may report having made the record.
    EXPECT_EQ(registrados.load(), 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PDA_REGISTRO_ENVIO WHERE ID_PDA = 'P01'"
                    " AND TIPO = 'PCT_PARC'"_s),
              1);
}

// A bonus rule saved through its register reaches the next Windows pack.
TEST_F(Distribuicao, ABonusRuleSavedThroughItsRegisterIsInTheNextPacksBonusSection)
{
    // GravaRegraProduto is given no company or user, so both are put in the application context,
    // along with the connection, before it is called.
    db::TRyApplicationContext::SetConnections(&db());
    db::TRyApplicationContextCompanyData empresa;
    empresa.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(empresa);
    db::TRyApplicationContextUserData usuario;
    usuario.companyCode = 1;
    usuario.userCode = 5;
    db::TRyApplicationContext::SetUserData(usuario);
    // The bonus register has a right of its own; the grant made by the fixture covers only the
    // distribution.
    db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
              " ALTERAR, EXCLUIR) VALUES (1, 5, ?, 4, ?, 'S', 'S', 'S')"_s,
              {SistemaAdmAfv(), kItemBonificacao});
    const auto recusa =
        GravaRegraProduto(db(), TipoRegraProduto::Bonificacao,
                          {.COD_PROD = 8, .MULTIPLOS = 6, .PERCENTUAL = 10}, std::nullopt);
    // A returned value is a refusal and an empty one means saved. The message is evaluated only
    // when the check fails, which is when there is a value to read.
    ASSERT_FALSE(recusa) << recusa->mensagem.toStdString();
    const ResultadoDistribuicao r = distribui(u"Win-Total"_s, u"P01 - WIN"_s);
    EXPECT_TRUE(r.erros.isEmpty()) << r.erros.join(u'\n').toStdString();
    const QByteArray total = servico.conteudo(u"001"_s, u"XMLPACKTOTAL.XML"_s);
    // The rule's PERCENTUAL goes out as PERC_BONIFICACAO, and whole numbers are written without
    // decimals. On failure the start of the section is printed instead of the entire pack.
    EXPECT_TRUE(total.contains("<Bonificacoes><COD_PROD>8</COD_PROD><MULTIPLOS>6</MULTIPLOS>"
                               "<PERC_BONIFICACAO>10</PERC_BONIFICACAO></Bonificacoes>"))
        << total.mid(total.indexOf("<DataSetBonificacoes>"), 300).toStdString();
}

} // namespace
} // namespace tarvo::salesforce::testing
