/*
 * Exercises purchase requisitions from a single line up to their authorisation, against a database
 * seeded by the fixture. Requisitions are created through the real save function, and tests then
 * set the status by direct SQL to reach the state they need. Authorisation takes two steps: a move
 * puts a requisition in a transitional status, and a confirmation turns that into the final one,
 * provided the requisition is still in the transitional status. Refusals come back as messages or
 * lists of numbers, while database failures are thrown.
 */
#include "purchasing/autorizacao_requisicao.h"
#include "purchasing/requisicao_compra.h"
#include "purchasing/tests/requisition_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using Fixture = tarvo::purchasing::testing::RequisitionFixture;

namespace {

struct Requisicoes : Fixture {
    // A line that passes every check: product 100 and cost centre 1 are rows of the fixture. Tests
    // start from it and spoil one field.
    ItemRequisicao linha(int item, double qtd = 2)
    {
        ItemRequisicao i;
        i.item = item;
        i.codProd = 100;
        i.unid = u"UN"_s;
        i.qtd = qtd;
        i.diasEntrega = 5;
        i.centroCusto = 1;
        return i;
    }
    // Leaves codReq unset, which makes the save insert a new requisition; a test that alters one
    // fills in the number first.
    Requisicao cabecalho()
    {
        Requisicao r;
        r.empresa = 1;
        r.filial = 2;
        r.obs = u"urgente"_s;
        r.codUser = 1;
        r.usuario = u"ANA SOUZA"_s;
        return r;
    }
    int nova(int linhas = 1)
    {
        Requisicao r = cabecalho();
        QList<ItemRequisicao> itens;
        for (int i = 1; i <= linhas; ++i)
            itens << linha(i);
        // The result is true when the save was refused. On success the new number has been written
        // into r, which is why the header is passed as a variable.
        EXPECT_FALSE(GravaRequisicao(db, r, itens));
        return r.codReq;
    }
    // Searches by number alone, which is enough because numbers are not repeated between
    // companies.
    int status(int codReq)
    {
        return count(u"SELECT STATUS FROM CC_REQUISICAO WHERE COD_REQ = ?"_s, {codReq});
    }
};

TEST(RequisitionUnits, AlternativeAndPackagingUnitsTurnIntoTheBaseUnit)
{
    // The blank after CX is deliberate: the line's "CX" has to match it all the same.
    const UnidadesProduto produto{u"UN"_s, u"CX "_s, 12, u"FD"_s, 6};
    struct Caso {
        QString unid;
        double qtd, esperada;
    };
    // 2 CX × 12 = 24 and 3 FD × 6 = 18, both in UN. A line already in UN stays as it is, and the
    // unknown KG keeps both its unit and its quantity.
    for (const Caso &c :
         {Caso{u"CX"_s, 2, 24}, Caso{u"FD"_s, 3, 18}, Caso{u"UN"_s, 5, 5}, Caso{u"KG"_s, 5, 5}}) {
        // Copies, because the conversion changes unit and quantity in place and the original unit
        // is needed for the checks.
        QString unid = c.unid;
        double qtd = c.qtd;
        ConverteUnidadeItem(produto, unid, qtd);
        EXPECT_EQ(qtd, c.esperada) << c.unid.toStdString();
        EXPECT_EQ(unid, c.unid == u"KG"_s ? u"KG"_s : u"UN"_s);
    }
    Requisicoes f;
    const UnidadesProduto lido = LeUnidadesProduto(f.db, 1, 100);
    EXPECT_EQ(lido.fator, 12);
    EXPECT_EQ(lido.peQtd, 6);
}

TEST(RequisitionLine, ChecksInTheWindowsOrder)
{
    Requisicoes f;
    // Applies one change to a valid line and returns the message, so what comes back is due to
    // that change alone.
    auto com = [&](auto muda) {
        ItemRequisicao i = f.linha(1);
        muda(i);
        return ValidaItemRequisicao(i).mensagem;
    };
    EXPECT_EQ(com([](ItemRequisicao &i) { i.codProd = 0; }), u"Informe o produto!"_s);
    EXPECT_EQ(com([](ItemRequisicao &i) { i.unid = u" "_s; }), u"Informe a unidade do produto!"_s);
    // A quantity that was never entered and a quantity of 0 get different messages, which is why
    // the field is a QVariant and not a plain number.
    EXPECT_EQ(com([](ItemRequisicao &i) { i.qtd = QVariant(); }),
              u"Quantidade deve ser informada!"_s);
    EXPECT_EQ(com([](ItemRequisicao &i) { i.qtd = 0.0; }), u"Quantidade deve ser maior que 0!"_s);
    EXPECT_EQ(com([](ItemRequisicao &i) { i.centroCusto = 0; }), u"Informe o centro de custo!"_s);
    EXPECT_EQ(com([](ItemRequisicao &i) { i.diasEntrega = QVariant(); }),
              u"Informe Dias p/ Entrega!"_s);
    EXPECT_EQ(com([](ItemRequisicao &i) { i.cancelado = u"S"_s; }),
              u"Informe o motivo do cancelamento!"_s);
    // The unchanged line must pass; otherwise the messages above could have come from the starting
    // values.
    EXPECT_EQ(com([](ItemRequisicao &) {}), QString());
}

TEST(RequisitionLine, CancellationStampedAndCleared)
{
    ItemRequisicao i;
    i.cancelado = u"S"_s;
    const QDateTime agora(QDate(2026, 12, 18), QTime(10, 30));
    CarimbaCancelamentoItem(i, 7, u"JOAO"_s, agora);
    EXPECT_EQ(i.codUserCanc.toInt(), 7);
    EXPECT_EQ(i.usuarioCancelamento, u"JOAO"_s);
    EXPECT_EQ(i.dataCancelamento.toDateTime(), agora);
    // Taking the cancellation back must clear all three fields, even though a user and a time are
    // still passed in.
    i.cancelado = u"N"_s;
    CarimbaCancelamentoItem(i, 7, u"JOAO"_s, agora);
    EXPECT_TRUE(i.codUserCanc.isNull());
    EXPECT_TRUE(i.usuarioCancelamento.isEmpty());
    EXPECT_TRUE(i.dataCancelamento.isNull());
}

TEST(RequisitionSave, NumberedTableWideWithServerDatesInOneTransaction)
{
    Requisicoes f;
    // Number 7 belongs to company 2, yet company 1's next requisition becomes 8: the numbering
    // runs over the whole table.
    f.db.exec(u"INSERT INTO CC_REQUISICAO (COD_EMP, COD_REQ, STATUS) VALUES (2, 7, 0)"_s);
    EXPECT_EQ(f.nova(2), 8);
    QSqlQuery q = f.db.exec(u"SELECT AUTO_MANUAL, STATUS, OBS, DATA, DATA_CADASTRO, "
                            "USUARIO_CADASTRO FROM CC_REQUISICAO WHERE COD_REQ = 8"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"M"_s);
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(q.value(2).toString(), u"URGENTE"_s);
    // DATA holds the day at midnight and DATA_CADASTRO the full moment. Neither was supplied by
    // the test.
    EXPECT_EQ(q.value(3).toDateTime(), QDateTime(QDate(2026, 12, 18), QTime(0, 0)));
    EXPECT_EQ(q.value(4).toDateTime(), QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    EXPECT_EQ(q.value(5).toString(), u"ANA SOUZA"_s);
    EXPECT_EQ(LeItensRequisicao(f.db, 1, 8).size(), 2);
    EXPECT_EQ(LeItensRequisicao(f.db, 1, 8).at(1).qtd.toDouble(), 2.0);
}

TEST(RequisitionSave, NoLinesRefusedAndAFailingLineLeavesNoHeader)
{
    Requisicoes f;
    Requisicao r = f.cabecalho();
    QList<ItemRequisicao> itens;
    EXPECT_EQ(GravaRequisicao(f.db, r, itens).mensagem,
              u"Não é possível salvar requisição sem itens!"_s);
    // The second line repeats the first one's number: its insert fails.
    itens = {f.linha(1), f.linha(1)};
    EXPECT_ANY_THROW(GravaRequisicao(f.db, r, itens));
    // The number must return to 0, because a header with a number is saved as an alteration and a
    // retry with r would look for a requisition that does not exist.
    EXPECT_EQ(r.codReq, 0);
    itens = {f.linha(1), f.linha(2)};
    // Cost centre 99 is not in the fixture. This is refused with a message naming the item, unlike
    // the duplicate above, which surfaces as an exception.
    itens[1].centroCusto = 99;
    EXPECT_EQ(GravaRequisicao(f.db, r, itens).mensagem,
              u"Centro de custo do item 2 não cadastrado!"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REQUISICAO"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REQ_ITEM"_s), 0);
    // The number given back is taken again.
    EXPECT_EQ(f.nova(), 1);
}

TEST(RequisitionSave, AlteredOnlyAtZeroAndLinesReplaced)
{
    Requisicoes f;
    const int codReq = f.nova(1);
    Requisicao r = f.cabecalho();
    r.codReq = codReq;
    // One line is read back and one added. A count of 2 after saving means the old lines were
    // replaced; adding to them would give 3 or a duplicate number.
    QList<ItemRequisicao> itens = LeItensRequisicao(f.db, 1, codReq);
    itens << f.linha(2, 4);
    ASSERT_FALSE(GravaRequisicao(f.db, r, itens));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REQ_ITEM WHERE COD_REQ = ?"_s, {codReq}), 2);
    f.db.exec(u"UPDATE CC_REQUISICAO SET STATUS = 3"_s);
    EXPECT_EQ(VerificaStatusRequisicao(f.db, 1, codReq),
              u"Requisição possui status que não permite alteração!\n"
              "Status Atual: Não Aprovada"_s);
    // The save repeats the status check itself, so a requisition whose status changed after it was
    // opened is refused with the same text.
    EXPECT_EQ(GravaRequisicao(f.db, r, itens).mensagem, VerificaStatusRequisicao(f.db, 1, codReq));
}

TEST(RequisitionDelete, LinesGoWithTheHeaderOnlyAtZero)
{
    Requisicoes f;
    const int primeira = f.nova(2);
    const int segunda = f.nova(1);
    f.db.exec(u"UPDATE CC_REQUISICAO SET STATUS = 1 WHERE COD_REQ = ?"_s, {segunda});
    EXPECT_EQ(ExcluiRequisicao(f.db, 1, segunda),
              u"Só é permitida exclusão para requisição com status \"Aguardando Aprovação\""_s);
    // The number exists but belongs to company 1, so for company 2 a message comes back and
    // nothing is deleted. An empty text means success.
    EXPECT_EQ(ExcluiRequisicao(f.db, 2, primeira).isEmpty(), false);
    EXPECT_EQ(ExcluiRequisicao(f.db, 1, primeira), QString());
    // Of three lines in two requisitions, only the single line of the refused one is left.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REQ_ITEM"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REQUISICAO"_s), 1);
}

TEST(RequisitionTexts, StatusAndChoices)
{
    EXPECT_EQ(TextoStatusRequisicao(4), u"APROVADA"_s);
    EXPECT_EQ(TextoStatusRequisicao(6), u"CANCELADA"_s);
    EXPECT_EQ(TextoStatusCotacao(5), u"PEDIDO DE COMPRA CRIADO"_s);
    EXPECT_EQ(TextoPrioridade(u"3"_s), u"Urgentíssima"_s);
    EXPECT_EQ(TextoFinalidade(u"3"_s), u"Uso/Consumo"_s);
    EXPECT_EQ(TextoTipoRequisicao(u"A"_s), u"AUTOMÁTICA"_s);
    EXPECT_EQ(TextoSimNao(u"S"_s), u"Sim"_s);
    EXPECT_EQ(TextoSimNao(QString()), u"Não"_s);
}

TEST(RequisitionAuthorisation, EqualSituationsRefused)
{
    const QString recusa = u"Tipos de situação para alteração da Requisição devem\nser "
                           "diferentes. Operação cancelada!"_s;
    // The two arguments count differently: the source list starts with the waiting status, so
    // source 1 (approved) matches target 0 and source 2 matches target 1. Equal numbers are
    // therefore different situations and are allowed.
    EXPECT_EQ(ValidaSituacoes(1, 0), recusa);
    EXPECT_EQ(ValidaSituacoes(2, 1), recusa);
    EXPECT_EQ(ValidaSituacoes(0, 0), QString());
    EXPECT_EQ(ValidaSituacoes(1, 1), QString());
    EXPECT_EQ(ValidaSituacoes(2, 2), QString());
}

TEST(RequisitionAuthorisation, MovedToRefusalAndBackToZero)
{
    Requisicoes f;
    const int codReq = f.nova();
    f.db.exec(u"UPDATE CC_REQUISICAO SET STATUS = 4"_s);
    // Source 1 means status 4, and target 1 is the refusal, whose transitional status is 2. The
    // final status is written only on confirmation.
    ResultadoAutorizacao r = MoveParaSituacao(f.db, 1, {codReq}, 1, 1);
    EXPECT_EQ(r.gravadas, QList<int>{codReq});
    EXPECT_EQ(f.status(codReq), 2);
    // A second move from approved finds it no longer there.
    r = MoveParaSituacao(f.db, 1, {codReq}, 1, 2);
    EXPECT_EQ(r.ignoradas, QList<int>{codReq});
    EXPECT_EQ(f.status(codReq), 2);
    // Withdrawing leads back to waiting, status 0, and not to the approved status it was moved
    // from.
    r = RetiraDaSituacao(f.db, 1, {codReq}, 1);
    EXPECT_EQ(r.gravadas, QList<int>{codReq});
    EXPECT_EQ(f.status(codReq), 0);
}

TEST(RequisitionAuthorisation, ApprovedWithLinesInProgressStaysApproved)
{
    Requisicoes f;
    // The first three each get one sign of work in progress on their line: a quotation status, a
    // purchase order number or the order flag. Any one of these is enough to keep the requisition
    // at 4, and the fourth shows that the rest of the batch still goes through.
    const int emLote = f.nova(), emPedido = f.nova(), marcada = f.nova(), livre = f.nova();
    f.db.exec(u"UPDATE CC_REQUISICAO SET STATUS = 4"_s);
    f.db.exec(u"UPDATE CC_REQ_ITEM SET STATUS_COTACAO = 2 WHERE COD_REQ = ?"_s, {emLote});
    f.db.exec(u"UPDATE CC_REQ_ITEM SET PD_COMPRA_COD = 9 WHERE COD_REQ = ?"_s, {emPedido});
    f.db.exec(u"UPDATE CC_REQ_ITEM SET PD_COMPRA_FLAG = 'S' WHERE COD_REQ = ?"_s, {marcada});
    const ResultadoAutorizacao r =
        MoveParaSituacao(f.db, 1, {emLote, emPedido, marcada, livre}, 1, 2);
    EXPECT_EQ(r.gravadas, QList<int>{livre});
    EXPECT_EQ(r.comItensEmAndamento, (QList<int>{emLote, emPedido, marcada}));
    EXPECT_TRUE(r.aviso().contains(
        u"não processadas: %1, %2, %3"_s.arg(emLote).arg(emPedido).arg(marcada)));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REQUISICAO WHERE STATUS = 4"_s), 3);
}

TEST(RequisitionAuthorisation, ReasonLengthAndStoredForm)
{
    EXPECT_EQ(ValidaMotivo(u"   "_s), u"Obrigatório informar o motivo!"_s);
    // 16 characters with the blanks but 14 without them, so the minimum of 15 is applied to the
    // trimmed text.
    EXPECT_EQ(ValidaMotivo(u" "_s + QString(14, u'a') + u" "_s),
              u"Motivo deve ter 15 ou mais caracteres!"_s);
    EXPECT_EQ(ValidaMotivo(QString(15, u'a')), QString());
    // Of 90 characters the first 80 are stored, in capitals; the ten c's are cut off.
    const QString longo = QString(80, u'b') + QString(10, u'c');
    EXPECT_EQ(MotivoGravado(longo), QString(80, u'B'));
}

TEST(RequisitionAuthorisation, ConfirmationWritesFinalStatusFromTransitionalOnly)
{
    Requisicoes f;
    const int a = f.nova(), b = f.nova(), c = f.nova();
    // c stays at 0, so the confirmation has to skip it and still write the other two.
    f.db.exec(u"UPDATE CC_REQUISICAO SET STATUS = 2 WHERE COD_REQ IN (?, ?)"_s, {a, b});
    ConfirmacaoAutorizacao conf;
    conf.empresa = 1;
    conf.paraSituacao = 1;
    conf.motivo = u"  fornecedor sem estoque nenhum no momento "_s;
    conf.codUser = 1;
    conf.usuario = u"ANA SOUZA"_s;
    const ResultadoAutorizacao r = AplicaSituacao(f.db, conf, {a, b, c});
    EXPECT_EQ(r.gravadas, (QList<int>{a, b}));
    EXPECT_EQ(r.ignoradas, QList<int>{c});
    // Joining both columns in one value checks them together: in SQL a NULL in either would make
    // the whole result NULL.
    EXPECT_EQ(f.db.scalar(u"SELECT MOTIVO_N_APROVACAO || '/' || USUARIO_N_APROVACAO FROM "
                          "CC_REQUISICAO WHERE COD_REQ = ?"_s,
                          {a})
                  .toString(),
              u"FORNECEDOR SEM ESTOQUE NENHUM NO MOMENTO/ANA SOUZA"_s);
    EXPECT_EQ(f.status(c), 0);
    // Approval stamps the authoriser and clears the refusal.
    f.db.exec(u"UPDATE CC_REQUISICAO SET STATUS = 1 WHERE COD_REQ = ?"_s, {a});
    // conf still carries the earlier refusal reason. The approval must ignore it and leave
    // MOTIVO_N_APROVACAO as NULL.
    conf.paraSituacao = 0;
    conf.codAutorizador = 3;
    conf.nomeAutorizador = u"CHEFE"_s;
    EXPECT_EQ(AplicaSituacao(f.db, conf, {a}).gravadas, QList<int>{a});
    QSqlQuery q = f.db.exec(u"SELECT STATUS, COD_AUTORIZ, NOME_AUTORIZ, DATA_AUTORIZ, "
                            "MOTIVO_N_APROVACAO FROM CC_REQUISICAO WHERE COD_REQ = ?"_s,
                            {a});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 4);
    EXPECT_EQ(q.value(1).toInt(), 3);
    EXPECT_EQ(q.value(2).toString(), u"CHEFE"_s);
    EXPECT_EQ(q.value(3).toDateTime(), QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    EXPECT_TRUE(q.value(4).isNull());
    // Closes the open result before the connection is used again.
    q.finish();
    // An empty target list writes nothing.
    EXPECT_TRUE(AplicaSituacao(f.db, conf, {}).gravadas.isEmpty());
}

TEST(RequisitionAuthorisation, TwoAuthorisersConfirmingOneListWriteItOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Requisicoes f;
    QList<int> lista;
    for (int i = 0; i < 5; ++i)
        lista << f.nova();
    // Status 5 is the transitional one for target 2, the cancellation, and confirming it leads to
    // 6.
    f.db.exec(u"UPDATE CC_REQUISICAO SET STATUS = 5"_s);
    // Both workstations add to this total, hence the atomic. It must come to 5, however the
    // requisitions are divided between them; if each wrote the whole list it would be 10.
    std::atomic<int> gravadas = 0;
    tarvo::testing::onTwoWorkstations(f.t, u"autorizacao"_s, [&](int n, db::Database &db) {
        ConfirmacaoAutorizacao conf;
        conf.empresa = 1;
        conf.paraSituacao = 2;
        conf.motivo = u"cancelada pela diretoria %1"_s.arg(n);
        conf.codUser = 1;
        gravadas += int(AplicaSituacao(db, conf, lista).gravadas.size());
    });
    EXPECT_EQ(gravadas, 5);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REQUISICAO WHERE STATUS = 6"_s), 5);
}

} // namespace
