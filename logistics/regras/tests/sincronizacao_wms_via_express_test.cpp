// The WMS Via Express exchange against a warehouse schema of the test: the connection and its
// transactions, the six lists, the sending of products, parties and documents, the read-back
// of the warehouse's verdict and the logs written only after the warehouse committed.

#include "logistics/regras/sincronizacao_wms_via_express.h"

#include "framework/app/job_runner.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "logistics/regras/tests/wms_via_express_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace tarvo::logistics::testing;
using namespace Qt::StringLiterals;

namespace {

// Tail shared by both missing-parameter messages. It opens with a carriage return, and the tests
// compare the whole text, so the separator and the menu path must match to the character.
const QString kAcesse = u"\rAcesse a rotina de parâmetros em Comercial - Logística - Parceiros"
                        " Logísticos - Parâmetros - WMS ViaExpress"_s;

// Searches company 1 for the given branch. A failed list is recorded with EXPECT, which does not
// stop the test, so the caller still gets whatever was found; tests that index into a list check
// its size first where an empty one is possible.
ListasWMSViaExpress listas(WMSFixture &f, int filial = 1)
{
    QStringList erros;
    ListasWMSViaExpress l = PesquisaListasWMS(f.db, 1, filial, &erros);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u"\n"_s).toStdString();
    return l;
}

// Reads the log state of one integration id. The table name is joined into the text because SQL
// cannot bind an identifier, while the id is bound. An id without a log row reads as an empty
// string, the same as a null state, and that is how tests assert that nothing was logged.
QString estadoLog(WMSFixture &f, const QString &tabela, const QVariant &id)
{
    return f.db
        .scalar(u"SELECT INTEGRADO FROM "_s + tabela + u" WHERE ID_INTEGRACAO = ?"_s, {id})
        .toString();
}

} // namespace

TEST(WMSViaExpressConexao, ABranchWithoutCompleteParametersCannotConnect)
{
    WMSFixture f;
    f.wms.gravaParametros(f.db, 1, 1);
    // One way of having incomplete parameters, with the branch to connect. The absent row and the
    // blank column must give different messages, so the null column also selects the expected text
    // below.
    struct Caso {
        const char *coluna; // blanked in branch 1's row; null: branch 2 has no row
        int filial;
    };
    const QList<Caso> casos = {{nullptr, 2},
                               {"WMS_VIA_EXP_HOST_BD", 1},
                               {"WMS_VIA_EXP_USUARIO_BD", 1},
                               {"WMS_VIA_EXP_SENHA_BD", 1},
                               {"WMS_VIA_EXP_NOME_BD", 1}};
    for (const Caso &c : casos) {
        db::Transaction tx(f.db); // each case's blank is undone
        // The column is filled with two spaces and not emptied, so the check has to treat blank
        // text as missing. The case without a column changes nothing and relies on branch 2 having
        // no row.
        if (c.coluna)
            f.db.exec(u"UPDATE LG_PARAM_WMS_VIA_EXPRESS SET %1 = '  ' WHERE COD_DIV = 1"_s.arg(
                QLatin1String(c.coluna)));
        ConexaoWMSViaExpress conexao(f.wms.abridor());
        QString erro;
        EXPECT_FALSE(conexao.conecta(f.db, 1, c.filial, &erro));
        EXPECT_FALSE(conexao.conectado());
        // Type "I" goes with parameters that are absent or incomplete; the next test gets "E" when
        // the connection itself fails.
        EXPECT_EQ(conexao.tipoErro(), u"I"_s);
        EXPECT_EQ(erro, (c.coluna ? u"Configuração para conexão com o banco de dados externo WMS"
                                    " ViaExpress está incompleta! Impossível continuar!"_s
                                  : u"Necessário realizar a configuração para conexão com o banco"
                                    " de dados externo WMS ViaExpress para a filial"
                                    " selecionada!"_s) +
                             kAcesse)
            << (c.coluna ? c.coluna : "no row");
    }
    // The last case's transaction has ended by now, so branch 1's row is complete again and the
    // same fixture connects. This shows that the refusals above came from the blanks and not from
    // the setup.
    ConexaoWMSViaExpress conexao(f.wms.abridor());
    QString erro;
    ASSERT_TRUE(conexao.conecta(f.db, 1, 1, &erro)) << erro.toStdString();
    // Different connection names mean two separate database connections, which the exchange needs
    // to commit in the warehouse and in the system independently.
    EXPECT_NE(conexao.wms().connectionName(), f.db.connectionName());
    EXPECT_EQ(conexao.wms().scalar(u"SELECT COUNT(*) FROM integraitec.produtos"_s).toInt(), 0);
}

TEST(WMSViaExpressConexao, AnUnreachableWarehouseFailsWithTheDriversText)
{
    WMSFixture f;
    f.wms.gravaParametros(f.db, 1, 1);
    // Port 1 on the local machine, where nothing normally listens, so the attempt is refused
    // without leaving the computer. The other parameters stay complete, which carries the code
    // past the "I" checks and on to the driver.
    f.db.exec(u"UPDATE LG_PARAM_WMS_VIA_EXPRESS SET WMS_VIA_EXP_HOST_BD = '127.0.0.1:1'"_s);
    ConexaoWMSViaExpress conexao; // the program's own: PostgreSQL
    QString erro;
    EXPECT_FALSE(conexao.conecta(f.db, 1, 1, &erro));
    EXPECT_EQ(conexao.tipoErro(), u"E"_s);
    EXPECT_TRUE(erro.startsWith(
        u"ERRO ao conectar com banco de dados externo WMS ViaExpress!\rMsg.Original: "_s))
        << erro.toStdString();
    // The message quotes the driver's text, and that text could repeat connection settings. The
    // password must not reach whoever reads the error.
    EXPECT_FALSE(erro.contains(f.wms.dados().senha));
}

// Begin succeeds when one is open; commit and roll back succeed when none is. The warehouse and
// the system transactions are apart.
TEST(WMSViaExpressConexao, TransactionsFollowTheExchangesRules)
{
    WMSFixture f;
    auto c = f.conectado();
    QString erro;
    EXPECT_TRUE(c->ConcluiTransacaoWMS(&erro));
    EXPECT_TRUE(c->DesfazTransacaoWMS(&erro));
    ASSERT_TRUE(c->IniciaTransacaoWMS(&erro));
    // The second begin joins the open transaction and does not nest. The single rollback further
    // down therefore closes it and discards the insert; a counted nesting would leave it open
    // there.
    EXPECT_TRUE(c->IniciaTransacaoWMS(&erro));
    EXPECT_TRUE(c->wms().inTransaction());
    EXPECT_FALSE(f.db.inTransaction());
    c->wms().exec(u"INSERT INTO integraitec.entidades (ID) VALUES ('C1')"_s);
    EXPECT_TRUE(c->DesfazTransacaoWMS(&erro));
    EXPECT_FALSE(c->wms().inTransaction());
    EXPECT_EQ(f.wmsScalar(u"SELECT COUNT(*) FROM integraitec.entidades"_s).toInt(), 0);

    ASSERT_TRUE(c->IniciaTransacaoERP(&erro));
    EXPECT_TRUE(f.db.inTransaction());
    EXPECT_FALSE(c->wms().inTransaction());
    // Deletes the customer inside the system transaction, so that the count of 1 after the
    // rollback proves that the delete was undone.
    f.db.exec(u"DELETE FROM TCLIENTES WHERE COD_CLI = 3"_s);
    EXPECT_TRUE(c->DesfazTransacaoERP(&erro));
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES"_s).toInt(), 1);
    ASSERT_TRUE(c->IniciaTransacaoERP(&erro));
    EXPECT_TRUE(c->ConcluiTransacaoERP(&erro));
    EXPECT_FALSE(f.db.inTransaction());
}

TEST(WMSViaExpressListas, TheSixListsOfferWhatTheBranchSends)
{
    WMSFixture f;
    f.wms.gravaParametros(f.db, 1, 1);
    // Before the branch's start date, in a situation not sent, or of another branch: not listed.
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, SITUACAO)"
              " VALUES (1, 101, 1, 3, ?, 'F'), (1, 102, 2, 3, ?, 'A'), (1, 103, 1, 3, ?, 'A')"_s,
              {QDateTime(QDate(2026, 12, 4), QTime()), QDateTime(QDate(2026, 12, 4), QTime()),
               QDateTime(QDate(1999, 12, 31), QTime(23, 0))});
    // Each inserted order fails for one reason: 101 has situation F, 102 belongs to branch 2, and
    // 103 is dated the last day of 1999. The single exit expected below is therefore the fixture's
    // order 100.
    const ListasWMSViaExpress l = listas(f);

    ASSERT_EQ(l.produtos.size(), 2);
    EXPECT_EQ(l.produtos.value(0, u"ID"_s).toInt(), 10);
    EXPECT_EQ(l.produtos.value(0, u"PARTNUMBER"_s).toString(), u"10"_s);
    EXPECT_EQ(l.produtos.value(0, u"BARCODE13"_s).toString(), u"7891234567895"_s);
    EXPECT_EQ(l.produtos.value(0, u"CNPJFILIAL"_s).toString(), u"12345678000195"_s);
    // No log row exists yet, so the operation is an inclusion and INTEGRADO is empty. Once the
    // product has been sent and logged, the same search gives ALTERACAO and "P".
    EXPECT_EQ(l.produtos.value(0, u"OPERACAO"_s).toString(), u"INCLUSAO"_s);
    EXPECT_EQ(l.produtos.value(0, u"USUARIO_LOG"_s).toString(), u"ANA"_s);
    EXPECT_EQ(l.produtos.value(0, u"INTEGRADO"_s).toString(), QString());

    ASSERT_EQ(l.entidades.size(), 2);
    // The id is a letter plus the code, C for a customer and F for a supplier. Customer 8 and
    // supplier 8 would become C8 and F8, so the two tables can share one warehouse table without
    // clashing.
    EXPECT_EQ(l.entidades.value(0, u"ID"_s).toString(), u"C3"_s);
    EXPECT_EQ(l.entidades.value(0, u"STATUSDEST"_s).toString(), u"1"_s);
    EXPECT_EQ(l.entidades.value(0, u"CIDADE"_s).toString(), u"CAMPINAS"_s);
    EXPECT_EQ(l.entidades.value(0, u"LIVRE02"_s).toString(), u"CLIENTE"_s);
    EXPECT_EQ(l.entidades.value(1, u"ID"_s).toString(), u"F8"_s);
    EXPECT_EQ(l.entidades.value(1, u"STATUSDEST"_s).toString(), u"0"_s);

    ASSERT_EQ(l.entradas.size(), 1);
    // As the receipt reads the entry's release: "1", company, branch and LANC.
    EXPECT_EQ(l.entradas.value(0, u"ID"_s).toString(), u"1" "1" "1" "45"_s);
    // The lists carry dates as text, day first: this is 1 December and not 12 January. The sending
    // has to read them in that order, which the next test checks against the stored dates.
    EXPECT_EQ(l.entradas.value(0, u"DT_EMISSAO"_s).toString(), u"01/12/2026"_s);
    EXPECT_EQ(l.entradas.value(0, u"DT_ENTRADA"_s).toString(), u"03/12/2026"_s);
    EXPECT_EQ(l.entradas.value(0, u"HORA"_s).toString(), u"14:30:05"_s);
    EXPECT_EQ(l.entradas.value(0, u"CNPJFORNECEDOR"_s).toString(), u"44555666000100"_s);
    EXPECT_EQ(l.entradas.value(0, u"LIVRE01"_s).toString(), u"CE_MOVIM_NPROC"_s);
    EXPECT_EQ(l.entradas.value(0, u"LIVRE04"_s).toString(), u"45"_s);
    EXPECT_EQ(l.entradas.value(0, u"EMITENTE"_s).toString(), u"DISTRIBUIDORA SUL"_s);
    ASSERT_EQ(l.itensEntradas.size(), 1);
    // An item's id is its document's id followed by three digits: 11145 and 001 give 11145001. The
    // exit's second item follows the same rule, 1100 and 002 giving 1100002. The foreign key holds
    // the document id alone.
    EXPECT_EQ(l.itensEntradas.value(0, u"ID"_s).toString(), u"11145001"_s);
    EXPECT_EQ(l.itensEntradas.value(0, u"FK_ENTRADADOCSREC"_s).toString(), u"11145"_s);
    EXPECT_EQ(l.itensEntradas.value(0, u"DESCRICAO"_s).toString(), u"ARROZ 5KG"_s);

    ASSERT_EQ(l.saidas.size(), 1);
    // As the order finalisation reads it: company and order.
    EXPECT_EQ(l.saidas.value(0, u"ID"_s).toString(), u"1100"_s);
    EXPECT_EQ(l.saidas.value(0, u"CNPJDESTINATARIO"_s).toString(), u"11222333000181"_s);
    // The order's weight adds up its two items: 2 x 5.2 + 2 x 1 = 12.4.
    EXPECT_DOUBLE_EQ(l.saidas.value(0, u"PESOTOT"_s).toDouble(), 2 * 5.2 + 2 * 1);
    EXPECT_EQ(l.saidas.value(0, u"LIVRE01"_s).toString(), u"PV_PEDIDO"_s);
    ASSERT_EQ(l.itensSaidas.size(), 2);
    EXPECT_EQ(l.itensSaidas.value(1, u"ID"_s).toString(), u"1100002"_s);

    // Without EAN codes, with no situation ticked: products go bare, orders do not go.
    f.db.exec(u"UPDATE LG_PARAM_WMS_VIA_EXPRESS SET ENVIA_EAN = 'N', PEDIDO_ABERTO = 'N',"
              " PEDIDO_SEPARACAO = 'N', PEDIDO_EMPROCESSO = 'N'"_s);
    // The search reads the parameters afresh on each call, so the update above takes effect
    // without a new connection.
    const ListasWMSViaExpress sem = listas(f);
    EXPECT_EQ(sem.produtos.value(0, u"BARCODE13"_s).toString(), QString());
    EXPECT_TRUE(sem.saidas.isEmpty());
    EXPECT_TRUE(sem.itensSaidas.isEmpty());
    // A branch without parameters still lists products and parties, never documents.
    const ListasWMSViaExpress outra = listas(f, 2);
    // The absent parameters are not an error here, since listas expects none, although connecting
    // for the same branch is refused. Order 102 belongs to branch 2, so the empty exits below are
    // not for lack of an order.
    EXPECT_EQ(outra.produtos.size(), 2);
    EXPECT_TRUE(outra.entradas.isEmpty());
    EXPECT_TRUE(outra.saidas.isEmpty());
}

TEST(WMSViaExpressSincronizacao, SendsEverythingAndLogsItPending)
{
    WMSFixture f;
    auto c = f.conectado();
    const ListasWMSViaExpress l = listas(f);
    // Records each progress call as step, rows done and rows in that step, so that both the order
    // and the counts can be checked after the run.
    std::vector<std::tuple<EtapaWMS, int, int>> avanco;
    const auto erro = SincronizaWMSViaExpress(
        *c, 1, l, [&](EtapaWMS e, int feitas, int total) { avanco.emplace_back(e, feitas, total); });
    ASSERT_FALSE(erro) << erro->toStdString();
    EXPECT_FALSE(c->transacaoWMSAberta());
    // Two products, two parties, one entry and one exit make six calls. Items travel with their
    // document and are not counted separately.
    EXPECT_EQ(avanco.size(), 2u + 2u + 1u + 1u);
    // The count starts at 1 because a row is reported after it is done, and the total is that of
    // the current step, not of the whole run.
    EXPECT_EQ(avanco.front(), std::make_tuple(EtapaWMS::Produtos, 1, 2));
    EXPECT_EQ(avanco.back(), std::make_tuple(EtapaWMS::Saidas, 1, 1));

    // The product, its bar code and its default package.
    QSqlQuery p = f.wms.db().exec(u"SELECT PARTNUMBER, DESCRICAO, BARCODE13, CNPJFILIAL,"
                                  " OPERACAO, SIS_ORIGEM, SIS_DESTINO, SIS_STATUS"
                                  " FROM integraitec.produtos WHERE ID = 10"_s);
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toString(), u"10"_s);
    EXPECT_EQ(p.value(1).toString(), u"ARROZ 5KG"_s);
    EXPECT_EQ(p.value(2).toString(), u"7891234567895"_s);
    EXPECT_EQ(p.value(3).toString(), u"12345678000195"_s);
    EXPECT_EQ(p.value(4).toString(), u"INCLUSAO"_s);
    EXPECT_EQ(p.value(5).toString(), u"ERP"_s);
    EXPECT_EQ(p.value(6).toString(), u"WMS"_s);
    // A row arrives with status 0, which is no verdict yet. The later runs look for 2 or 3 in this
    // column.
    EXPECT_EQ(p.value(7).toInt(), 0);
    // Releases the result set now, because the query object itself lives until the end of the test
    // while other statements run on the same database.
    p.finish();
    EXPECT_EQ(f.wmsScalar(u"SELECT BARCODE FROM integraitec.produtos_ean WHERE FK_PRODUTO = 10"_s)
                  .toString(),
              u"7891234567895"_s);
    QSqlQuery emb = f.wms.db().exec(u"SELECT CODIGO, DUN14, PADRAO, ATIVA, PESOBRUTO"
                                    " FROM integraitec.produtos_embalagens WHERE ID = 10"_s);
    ASSERT_TRUE(emb.next());
    EXPECT_EQ(emb.value(0).toString(), u"EMB.PADRAO"_s);
    // The expected value is one space, not an empty string, and the comparison is exact.
    EXPECT_EQ(emb.value(1).toString(), u" "_s);
    EXPECT_EQ(emb.value(2).toString(), u"True"_s);
    EXPECT_EQ(emb.value(3).toString(), u"True"_s);
    EXPECT_DOUBLE_EQ(emb.value(4).toDouble(), 1);
    emb.finish();

    // Parties: a destination customer is logged against TCLIENTES, a supplier TFORNECEDOR.
    EXPECT_EQ(f.wmsScalar(u"SELECT RAZAO FROM integraitec.entidades WHERE ID = 'C3'"_s).toString(),
              u"MERCADO CENTRO LTDA"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT TAB_RELACAO FROM LG_PARCEIROS_WMS_ENTIDADES"
                          " WHERE ID_INTEGRACAO = 'C3'"_s)
                  .toString(),
              u"TCLIENTES"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT TAB_RELACAO FROM LG_PARCEIROS_WMS_ENTIDADES"
                          " WHERE ID_INTEGRACAO = 'F8'"_s)
                  .toString(),
              u"TFORNECEDOR"_s);

    // Documents with their conversions: dates and times as the warehouse reads them, amounts
    // with three places, unit prices with two.
    QSqlQuery e = f.wms.db().exec(
        u"SELECT NUMNOTA, DT_EMISSAO, DT_ENTRADA, HORA, VALORTOTAL, LIVRE01, LIVRE04"
        " FROM integraitec.entradadocsrec WHERE ID = 11145"_s);
    ASSERT_TRUE(e.next());
    EXPECT_EQ(e.value(0).toInt(), 9001);
    // The list held the text 01/12/2026. Read month first it would have been stored as 12 January,
    // so this value guards the day-first conversion.
    EXPECT_EQ(db::toDate(e.value(1)), QDate(2026, 12, 1));
    EXPECT_EQ(db::toDate(e.value(2)), QDate(2026, 12, 3));
    EXPECT_EQ(e.value(3).toString(), u"14:30:05"_s);
    EXPECT_DOUBLE_EQ(e.value(4).toDouble(), 1500.25);
    EXPECT_EQ(e.value(5).toString(), u"CE_MOVIM_NPROC"_s);
    EXPECT_EQ(e.value(6).toString(), u"45"_s);
    e.finish();
    EXPECT_DOUBLE_EQ(f.wmsScalar(u"SELECT VALORUNITARIO FROM integraitec.entradadocsrecitens"
                                 " WHERE FK_ENTRADADOCSREC = '11145'"_s)
                         .toDouble(),
                     30.01);
    EXPECT_EQ(db::toDate(f.wmsScalar(
                  u"SELECT DT_EMISSAO FROM integraitec.saidadocsrec WHERE ID = '1100'"_s)),
              QDate(2026, 12, 4));
    EXPECT_EQ(f.wmsScalar(u"SELECT COUNT(*) FROM integraitec.saidadocsrecitens"
                          " WHERE FK_SAIDADOCSREC = '1100'"_s)
                  .toInt(),
              2);

    // Everything is logged pending, and the next lists offer no document again.
    EXPECT_EQ(estadoLog(f, u"LG_PARCEIROS_WMS_PRODUTOS"_s, 10), u"P"_s);
    EXPECT_EQ(estadoLog(f, u"LG_PARCEIROS_WMS_ENTIDADES"_s, u"F8"_s), u"P"_s);
    EXPECT_EQ(estadoLog(f, u"LG_PARCEIROS_WMS_ENTRADA"_s, u"11145"_s), u"P"_s);
    // The warehouse id 11145 is a composed text, so the log also keeps the system's own key, 45,
    // to lead back to the entry.
    EXPECT_EQ(f.db.scalar(u"SELECT ID_RELACAO FROM LG_PARCEIROS_WMS_ENTRADA"_s).toInt(), 45);
    EXPECT_EQ(estadoLog(f, u"LG_PARCEIROS_WMS_SAIDA"_s, u"1100"_s), u"P"_s);
    // Pending products stay in the list because it is through them that the next run reads the
    // warehouse's answer. Pending documents drop out, so a second run cannot insert them twice.
    const ListasWMSViaExpress depois = listas(f);
    EXPECT_EQ(depois.produtos.value(0, u"INTEGRADO"_s).toString(), u"P"_s);
    EXPECT_EQ(depois.produtos.value(0, u"OPERACAO"_s).toString(), u"ALTERACAO"_s);
    EXPECT_TRUE(depois.entradas.isEmpty());
    EXPECT_TRUE(depois.saidas.isEmpty());
}

// The warehouse's status maps 2 to 'S' and 3 to 'N' (with its text); anything else stays 'P';
// a product whose warehouse row is gone keeps its state and no log is written.
TEST(WMSViaExpressSincronizacao, PendingRowsReadTheWarehousesVerdict)
{
    WMSFixture f;
    auto c = f.conectado();
    ASSERT_FALSE(SincronizaWMSViaExpress(*c, 1, listas(f)));
    // Prepares four different outcomes for the second run: product 10 refused with a text, product
    // 11 missing from the warehouse, party C3 accepted and party F8 still in status 1.
    f.wms.db().exec(u"UPDATE integraitec.produtos SET SIS_STATUS = 3,"
                    " SIS_ERRO = '  NCM inválido  ' WHERE ID = 10"_s);
    f.wms.db().exec(u"DELETE FROM integraitec.produtos WHERE ID = 11"_s);
    f.wms.db().exec(u"UPDATE integraitec.entidades SET SIS_STATUS = 2 WHERE ID = 'C3'"_s);
    f.wms.db().exec(u"UPDATE integraitec.entidades SET SIS_STATUS = 1 WHERE ID = 'F8'"_s);
    const QVariant antes = f.db.scalar(
        u"SELECT DATA_INTEGRACAO FROM LG_PARCEIROS_WMS_PRODUTOS WHERE ID_INTEGRACAO = 11"_s);
    // Moves the clock far from the first run. If the second run rewrote product 11's log, its date
    // would jump to 2030; without the move, an equal date would prove little.
    f.db.setFixedClock(QDateTime(QDate(2030, 1, 2), QTime(3, 4)));
    // For pending rows this run reads the status and does not send. Had product 10 been sent
    // again, its status would be back at 0 and the refusal lost.
    ASSERT_FALSE(SincronizaWMSViaExpress(*c, 1, listas(f)));

    QSqlQuery q = f.db.exec(u"SELECT INTEGRADO, COD_RETORNO_WMS, RETORNO_WMS"
                            " FROM LG_PARCEIROS_WMS_PRODUTOS WHERE ID_INTEGRACAO = 10"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"N"_s);
    EXPECT_EQ(q.value(1).toInt(), 3);
    // The warehouse's text came with two spaces on either side and is stored trimmed.
    EXPECT_EQ(q.value(2).toString(), u"NCM inválido"_s);
    q.finish();
    EXPECT_EQ(estadoLog(f, u"LG_PARCEIROS_WMS_PRODUTOS"_s, 11), u"P"_s);
    EXPECT_EQ(db::toDateTime(f.db.scalar(u"SELECT DATA_INTEGRACAO FROM LG_PARCEIROS_WMS_PRODUTOS"
                                         " WHERE ID_INTEGRACAO = 11"_s)),
              db::toDateTime(antes));
    EXPECT_EQ(estadoLog(f, u"LG_PARCEIROS_WMS_ENTIDADES"_s, u"C3"_s), u"S"_s);
    EXPECT_EQ(estadoLog(f, u"LG_PARCEIROS_WMS_ENTIDADES"_s, u"F8"_s), u"P"_s);

    // The refused product is sent again; the accepted party is left alone until it changes.
    const ListasWMSViaExpress l = listas(f);
    EXPECT_EQ(l.produtos.value(0, u"INTEGRADO"_s).toString(), u"N"_s);
    // State "N" makes the product go out again: the log returns to "P" and the warehouse status to
    // 0, so that the old refusal is not read as the answer to the new sending.
    ASSERT_FALSE(SincronizaWMSViaExpress(*c, 1, l));
    EXPECT_EQ(estadoLog(f, u"LG_PARCEIROS_WMS_PRODUTOS"_s, 10), u"P"_s);
    EXPECT_EQ(f.wmsScalar(u"SELECT SIS_STATUS FROM integraitec.produtos WHERE ID = 10"_s).toInt(),
              0);
    // The resend must replace the default package. A second insert without removing the first
    // would give 2 here, or a duplicate key.
    EXPECT_EQ(f.wmsScalar(u"SELECT COUNT(*) FROM integraitec.produtos_embalagens"
                          " WHERE FK_PRODUTO = 10"_s)
                  .toInt(),
              1);
    EXPECT_EQ(listas(f).entidades.value(0, u"INTEGRADO"_s).toString(), u"S"_s);
    // The change is dated 5 January 2030, three days after the clock fixed above, so it is later
    // than the acceptance. The party is then listed with an empty state, as if it had never been
    // sent.
    f.db.exec(u"UPDATE TCLIENTES SET DT_ALTERACAO = ? WHERE COD_CLI = 3"_s, {QDate(2030, 1, 5)});
    EXPECT_EQ(listas(f).entidades.value(0, u"INTEGRADO"_s).toString(), QString());
}

// "REENVIO" replaces the master and its items; any other operation only inserts, so the
// warehouse's duplicate key surfaces as the insert's message and the run stops there.
TEST(WMSViaExpressSincronizacao, AResendReplacesTheDocumentAndAnInsertMeetsItsDuplicate)
{
    WMSFixture f;
    auto c = f.conectado();
    const ListasWMSViaExpress primeira = listas(f);
    ASSERT_FALSE(SincronizaWMSViaExpress(*c, 1, primeira));

    // Reuses the list searched before the first sending, since a new search would no longer offer
    // order 100. The lists left empty are steps with nothing to do.
    ListasWMSViaExpress de_novo;
    de_novo.saidas = primeira.saidas;
    de_novo.itensSaidas = primeira.itensSaidas;
    // Drops one of the two items so that a replacement can be told from an addition: after the
    // resend the count must be 1, not 2 or 3.
    de_novo.itensSaidas.rows.removeLast();
    const qsizetype operacao = de_novo.saidas.requireColumn(u"OPERACAO"_s);
    // The operation is still the one from the first search, so the order goes as a plain insert
    // and its id 1100 is already there.
    const auto erro = SincronizaWMSViaExpress(*c, 1, de_novo);
    ASSERT_TRUE(erro);
    EXPECT_TRUE(erro->startsWith(
        u"Erro ao gerar informações de Pedidos para o WMS. Msg. Original: "_s))
        << erro->toStdString();
    // The failed insert must not leave the warehouse transaction open, because the same connection
    // is used again for the resend below.
    EXPECT_FALSE(c->transacaoWMSAberta());

    de_novo.saidas.rows[0][operacao] = u"REENVIO"_s;
    ASSERT_FALSE(SincronizaWMSViaExpress(*c, 1, de_novo));
    EXPECT_EQ(f.wmsScalar(u"SELECT COUNT(*) FROM integraitec.saidadocsrec"_s).toInt(), 1);
    EXPECT_EQ(f.wmsScalar(u"SELECT OPERACAO FROM integraitec.saidadocsrec"_s).toString(),
              u"REENVIO"_s);
    EXPECT_EQ(f.wmsScalar(u"SELECT COUNT(*) FROM integraitec.saidadocsrecitens"_s).toInt(), 1);

    // A refused document comes back as a resend.
    f.db.exec(u"UPDATE LG_PARCEIROS_WMS_ENTRADA SET INTEGRADO = 'N'"_s);
    // The update above plays the part of a refused verdict. It puts the entry back in the list,
    // now as REENVIO, so sending it replaces the stored document and does not meet its duplicate.
    const ListasWMSViaExpress l = listas(f);
    ASSERT_EQ(l.entradas.size(), 1);
    EXPECT_EQ(l.entradas.value(0, u"OPERACAO"_s).toString(), u"REENVIO"_s);
    ASSERT_FALSE(SincronizaWMSViaExpress(*c, 1, l));
    EXPECT_EQ(f.wmsScalar(u"SELECT COUNT(*) FROM integraitec.entradadocsrecitens"_s).toInt(), 1);
}

TEST(WMSViaExpressSincronizacao, AmountsKeepThreePlacesAndUnitPricesTwo)
{
    WMSFixture f;
    auto c = f.conectado();
    ListasWMSViaExpress l = listas(f);
    l.produtos = {};
    l.entidades = {};
    l.saidas = {};
    // Overwrites one cell of the first entry item by column name. Changing the list and not the
    // system tables puts the long values straight in front of the sending, so any rounding seen is
    // its own.
    const auto muda = [&](const QString &coluna, const QVariant &valor) {
        l.itensEntradas.rows[0][l.itensEntradas.requireColumn(coluna)] = valor;
    };
    muda(u"QTDE"_s, 1234.5678);
    // Lies halfway between 17.000 and 17.001 and must go up. Rounding halves to the even digit
    // would give 17.000.
    muda(u"ALIQICMS"_s, 17.0005);
    muda(u"VALORUNITARIO"_s, 1234.5678);
    // The carry runs through every digit: 99999.9995 with three places becomes 100000.
    l.entradas.rows[0][l.entradas.requireColumn(u"VALORTOTAL"_s)] = 99999.9995;
    ASSERT_FALSE(SincronizaWMSViaExpress(*c, 1, l));
    QSqlQuery q = f.wms.db().exec(u"SELECT QTDE, ALIQICMS, VALORUNITARIO"
                                  " FROM integraitec.entradadocsrecitens"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 1234.568);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 17.001);
    // The same 1234.5678 that gave 1234.568 as a quantity gives 1234.57 as a unit price.
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 1234.57);
    q.finish();
    EXPECT_DOUBLE_EQ(
        f.wmsScalar(u"SELECT VALORTOTAL FROM integraitec.entradadocsrec"_s).toDouble(), 100000);
}

// A row whose warehouse write fails keeps its state (no 'P' before the warehouse committed) and
// is sent again next time; rows committed before it stay on both sides. A value longer than its
// warehouse column is refused with the column's name.
TEST(WMSViaExpressSincronizacao, AFailedRowKeepsItsStateAndEarlierRowsStay)
{
    WMSFixture f;
    auto c = f.conectado();
    // The text has 21 characters and the column takes 14, which the first number alone would
    // already fill. The value is refused and not cut, so no shortened phone number reaches the
    // warehouse.
    f.db.exec(u"UPDATE TCLIENTES SET TELEFONES = '(19) 3333-4444 / 5555' WHERE COD_CLI = 3"_s);
    const auto erro = SincronizaWMSViaExpress(*c, 1, listas(f));
    ASSERT_TRUE(erro);
    EXPECT_EQ(*erro, u"Erro ao gerar informações das Entidades para o WMS. Msg. Original: O campo"
                     " FONE1 tem 21 caracteres; o WMS aceita 14."_s);
    EXPECT_FALSE(c->transacaoWMSAberta());
    EXPECT_EQ(estadoLog(f, u"LG_PARCEIROS_WMS_PRODUTOS"_s, 10), u"P"_s);
    EXPECT_EQ(estadoLog(f, u"LG_PARCEIROS_WMS_PRODUTOS"_s, 11), u"P"_s);
    // Empty means that no log row was written for the party. A "P" here would make the next run
    // wait for a verdict on a row that the warehouse never received.
    EXPECT_EQ(estadoLog(f, u"LG_PARCEIROS_WMS_ENTIDADES"_s, u"C3"_s), QString());
    EXPECT_EQ(f.wmsScalar(u"SELECT COUNT(*) FROM integraitec.produtos"_s).toInt(), 2);
    // The run stopped there: neither the supplier nor the documents went.
    EXPECT_EQ(f.wmsScalar(u"SELECT COUNT(*) FROM integraitec.entidades"_s).toInt(), 0);
    EXPECT_EQ(f.wmsScalar(u"SELECT COUNT(*) FROM integraitec.saidadocsrec"_s).toInt(), 0);

    // A statement the warehouse refuses stops the run the same way.
    f.db.exec(u"UPDATE TCLIENTES SET TELEFONES = '1933334444' WHERE COD_CLI = 3"_s);
    // The phone now fits, so the length check passes and it is the warehouse itself that refuses
    // the statement. The search still works, because the lists come from the system database.
    f.wms.db().exec(u"DROP TABLE integraitec.entidades"_s);
    const auto semTabela = SincronizaWMSViaExpress(*c, 1, listas(f));
    ASSERT_TRUE(semTabela);
    // This text says "de Entidades", while the length refusal above says "das Entidades": the two
    // failures have their own messages, and both are matched literally.
    EXPECT_TRUE(semTabela->startsWith(
        u"Erro ao gerar informações de Entidades para o WMS. Msg. Original: "_s))
        << semTabela->toStdString();
    EXPECT_FALSE(c->transacaoWMSAberta());
    EXPECT_EQ(estadoLog(f, u"LG_PARCEIROS_WMS_ENTIDADES"_s, u"C3"_s), QString());
}

TEST(WMSViaExpressSincronizacao, EmptyListsSucceed)
{
    WMSFixture f;
    auto c = f.conectado();
    int chamadas = 0;
    // Success is an empty optional, hence EXPECT_FALSE. A step without rows makes no progress
    // call, not even one with a total of zero.
    EXPECT_FALSE(SincronizaWMSViaExpress(*c, 1, {}, [&](EtapaWMS, int, int) { ++chamadas; }));
    EXPECT_EQ(chamadas, 0);
}

// The log is written after the warehouse commits. In the opposite order, a failed warehouse commit
// would leave "P" for a row that is not there; in this order the worst case is a row sent twice.
TEST(WMSViaExpressSincronizacao, AFailingLogAfterTheWarehouseCommitStopsTheRun)
{
    WMSFixture f;
    auto c = f.conectado();
    ListasWMSViaExpress l;
    // The list must be taken before the table is dropped, since the search reads the log to fill
    // INTEGRADO. Only the products are copied, so the run has a single step.
    l.produtos = listas(f).produtos;
    f.db.exec(u"DROP TABLE LG_PARCEIROS_WMS_PRODUTOS"_s);
    // The first product is committed in the warehouse, then its log fails and the run ends before
    // the second, which is why one product is counted below.
    const auto erro = SincronizaWMSViaExpress(*c, 1, l);
    ASSERT_TRUE(erro);
    EXPECT_TRUE(erro->startsWith(u"ERRO ao gerar LOG dos Produtos para o WMS!\rMsg. Original: "_s))
        << erro->toStdString();
    // The warehouse kept the first product: it is simply sent again next time.
    EXPECT_EQ(f.wmsScalar(u"SELECT COUNT(*) FROM integraitec.produtos"_s).toInt(), 1);
}

// Both as jobs: the search a step per routine, the sending a step per row of each step. A
// cancel after the first product leaves it sent and logged and the rest for the next run; a
// cancelled search hands over no list.
TEST(WMSViaExpressSincronizacao, TheJobsReportTheirStepsAndACancelStopsBetweenRows)
{
    // Observer that notes the positions a job reaches and can cancel it at a chosen one. A job may
    // notify more than once at the same position, so repeats are skipped, as is position 0 before
    // any step is done.
    struct Passos final : jobs::JobObserver {
        void jobChanged(jobs::JobControl &c) override
        {
            if (c.position() > 0 && (posicoes.isEmpty() || posicoes.last() != c.position()))
                posicoes << c.position();
            if (cancelaEm > 0 && c.position() == cancelaEm)
                c.requestCancel();
        }
        QList<int> posicoes;
        // Zero means never cancel, as the condition above requires a positive value.
        int cancelaEm = 0;
    };
    WMSFixture f;
    auto c = f.conectado();
    ListasWMSViaExpress l;
    QStringList erros;
    Passos pesquisa;
    ASSERT_TRUE(
        jobs::runJobHere(JobPesquisaListasWMS(f.db, 1, 1, l, erros), &pesquisa).concluido());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u"\n"_s).toStdString();
    EXPECT_EQ(pesquisa.posicoes, (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(l.produtos.size(), 2);

    ListasWMSViaExpress intactas;
    Passos parada;
    // Cancels once the first of the six searches is done. The products had been found by then, yet
    // the caller's lists stay empty, because they are handed over only when the whole search
    // completes.
    parada.cancelaEm = 1;
    EXPECT_TRUE(
        jobs::runJobHere(JobPesquisaListasWMS(f.db, 1, 1, intactas, erros), &parada).cancelado());
    EXPECT_TRUE(intactas.produtos.isEmpty());

    AndamentoWMS andamento;
    Passos envio;
    envio.cancelaEm = 1;
    EXPECT_TRUE(jobs::runJobHere(JobSincronizaWMS(*c, 1, l, andamento), &envio).cancelado());
    // The second of the two products was not started: the cancel is honoured between rows, after
    // the first was committed and logged, so no transaction is cut in half.
    EXPECT_EQ(envio.posicoes, QList<int>{1});
    EXPECT_EQ(andamento.etapa, EtapaWMS::Produtos);
    EXPECT_EQ(andamento.feitas, 1);
    EXPECT_EQ(andamento.total, 2);
    EXPECT_FALSE(c->transacaoWMSAberta());
    EXPECT_EQ(f.wmsScalar(u"SELECT COUNT(*) FROM integraitec.entidades"_s).toInt(), 0);

    // The next run, searched again, sends what was left.
    ASSERT_TRUE(jobs::runJob(JobPesquisaListasWMS(f.db, 1, 1, l, erros)).concluido());
    // Works on the lists refreshed by the search just before. The old ones still showed the first
    // product as never sent, while the new ones carry it as pending.
    ASSERT_TRUE(jobs::runJob(JobSincronizaWMS(*c, 1, l, andamento)).concluido());
    EXPECT_EQ(andamento.etapa, EtapaWMS::Saidas);
    EXPECT_GT(f.wmsScalar(u"SELECT COUNT(*) FROM integraitec.entidades"_s).toInt(), 0);
    EXPECT_GT(f.wmsScalar(u"SELECT COUNT(*) FROM integraitec.saidadocsrec"_s).toInt(), 0);
}

TEST(WMSViaExpressListas, AFailingListIsReportedAndTheOthersStillRun)
{
    WMSFixture f;
    f.wms.gravaParametros(f.db, 1, 1);
    // Takes away the log that the party search reads, so one list out of six fails while its
    // neighbours have what they need.
    f.db.exec(u"DROP TABLE LG_PARCEIROS_WMS_ENTIDADES"_s);
    QStringList erros, status;
    const ListasWMSViaExpress l =
        PesquisaListasWMS(f.db, 1, 1, &erros, [&](const QString &s) { status << s; });
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].startsWith(u"Erro ao pesquisar informações de Clientes e Fornecedores."
                                    " Msg. Original; "_s));
    EXPECT_TRUE(l.entidades.isEmpty());
    EXPECT_EQ(l.produtos.size(), 2);
    EXPECT_EQ(l.saidas.size(), 1);
    // The status is announced for all six searches, the failing one included, and the items of the
    // exits come last.
    EXPECT_EQ(status.size(), 6);
    EXPECT_EQ(status.last(), u"AGUARDE, EFETUANDO AS PESQUISAS... (ITENS DAS SAÍDAS)"_s);
}
