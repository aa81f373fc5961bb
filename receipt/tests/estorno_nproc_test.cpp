// Reversal of an unprocessed entry: the entry goes with everything of its own, its orders get
// back what this receipt changed, and a failing step leaves everything as it was.

#include "receipt/entrada/estorno_nproc.h"

#include "framework/core/messages.h"
#include "receipt/tests/processamento_nproc_fixture.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

// Entry 345 received order 12 (line 1 fully, line 2 partly: its balance went to order 40, which
// names 12 as its origin and has instalments); order 41 is the balance of order 123, another
// receipt's; order 13 is also received by entry 346.
void semeiaPedidos(MundoProcessamento &m)
{
    m.exec("INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, COD_FORN, SITUACAO, COD_PED_ORIGEM, OBS)"
           " VALUES (1, 12, 10, 'N', NULL, NULL),"
           " (1, 40, 10, 'N', 12, 'SALDO | Pedido original: 12'),"
           " (1, 123, 10, 'N', NULL, NULL),"
           " (1, 41, 10, 'N', 123, 'SALDO | Pedido original: 123'),"
           " (1, 13, 10, 'N', NULL, NULL)");
    m.exec("INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, SITUACAO, COD_PED_CC_NOVO,"
           " IT_COD_PED_CC_NOVO) VALUES (1, 12, 1, '100', 'FIN', NULL, NULL),"
           " (1, 12, 2, '200', 'DIP', 40, 1), (1, 40, 1, '200', 'ABE', NULL, NULL),"
           " (1, 123, 1, '200', 'DIP', 41, 1), (1, 41, 1, '200', 'ABE', NULL, NULL),"
           " (1, 13, 1, '100', 'FIN', NULL, NULL), (1, 13, 2, '200', 'FIN', NULL, NULL)");
    m.exec("INSERT INTO CC_PARCELAS (COD_EMP, COD_FORN, COD_TITULO, PARCELA, VR_PARCELA) VALUES"
           " (1, 10, 40, 1, 5), (1, 10, 41, 1, 5)");
    m.exec("INSERT INTO CC_PEDCOMP_RECEBTO_NPROC (COD_EMP, COD_PED_CC, IT_COD_PED_CC, COD_LANC_CE,"
           " IT_COD_LANC_CE, COD_PED_CC_NOVO, IT_COD_PED_CC_NOVO) VALUES"
           " (1, 12, 1, 345, 1, NULL, NULL), (1, 12, 2, 345, 2, 40, 1),"
           " (1, 13, 1, 345, 1, NULL, NULL), (1, 13, 2, 346, 2, NULL, NULL),"
           " (1, 123, 1, 346, 2, 41, 1)");
}

QStringList linhas(MundoProcessamento &m, const char *sql)
{
    QSqlQuery q = m.db().exec(QString::fromUtf8(sql));
    QStringList out;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i)
            fields << q.value(i).toString().trimmed();
        out << fields.join(u"/"_s);
    }
    return out;
}

} // namespace

TEST(EstornoNProc, RemovesTheEntryAndGivesItsOrdersBackThroughTheirLinks)
{
    for (const char *situacao : {"P", "A"}) {
        MundoProcessamento m;
        EntradaNProc e;
        m.grava(e);
        EntradaNProc outra;
        outra.lanc = 346;
        outra.doc = 9002;
        m.grava(outra);
        semeiaPedidos(m);
        // A supplier changed since the save: the title saved under the old one goes too.
        m.exec("UPDATE CE_MOVIM_NPROC SET COD_FORN = 11 WHERE LANC = 345");
        const ResultadoEstorno r =
            RemoveLancamentoNProc(m.db(), 1, 345, QString::fromLatin1(situacao));
        ASSERT_TRUE(r.removido) << r.erro.toStdString();
        // Nothing of entry 345 is left under its number.
        for (const char *sql :
             {"SELECT COUNT(*) FROM CE_MOVIM_NPROC WHERE LANC = 345",
              "SELECT COUNT(*) FROM CE_MOVIM_ITEM_NPROC WHERE LANC = 345",
              "SELECT COUNT(*) FROM CE_LOTEVALIDADE_NPROC WHERE LANC = 345",
              "SELECT COUNT(*) FROM NF_TITULOS_NPROC WHERE TITULO = 345",
              "SELECT COUNT(*) FROM NF_PARCELAS_NPROC WHERE COD_TITULO = 345",
              "SELECT COUNT(*) FROM CC_PEDCOMP_RECEBTO_NPROC WHERE COD_LANC_CE = 345"})
            EXPECT_EQ(m.valor(sql).toInt(), 0) << sql;
        EXPECT_EQ(m.conta("CE_MOVIM_ITEM_NPROC"), 2); // entry 346's
        // 40 went with its instalments; 12 is back; 13 is still received by 346, so only the
        // line 345 brought is reopened; 123 and its balance 41 are another receipt's.
        EXPECT_EQ(linhas(m, "SELECT COD_PED, SITUACAO FROM CC_PEDIDO ORDER BY COD_PED"),
                  (QStringList{u"12/"_s + QString::fromLatin1(situacao), u"13/N"_s, u"41/N"_s,
                               u"123/N"_s}));
        EXPECT_EQ(linhas(m, "SELECT COD_PED, ITEM, SITUACAO, COALESCE(COD_PED_CC_NOVO, 0) FROM"
                            " CC_PED_ITEM ORDER BY COD_PED, ITEM"),
                  (QStringList{u"12/1/ABE/0"_s, u"12/2/ABE/0"_s, u"13/1/ABE/0"_s, u"13/2/FIN/0"_s,
                               u"41/1/ABE/0"_s, u"123/1/DIP/41"_s}));
        EXPECT_EQ(linhas(m, "SELECT COD_TITULO FROM CC_PARCELAS"), (QStringList{u"41"_s}));
    }
    MundoProcessamento m;
    m.exec("INSERT INTO CC_PARAMETROS (COD_EMP, EXIBE_ESTOQUE_CD) VALUES (1, 'S')");
    EXPECT_EQ(SituacaoPedidoEstornado(m.db(), 1), u"A"_s);
    EXPECT_EQ(SituacaoPedidoEstornado(m.db(), 2), u"P"_s);
}

TEST(EstornoNProc, AFailureDeletingTheTitleLeavesEverything)
{
    MundoProcessamento m;
    if (tarvo::testing::TestDatabase::onPostgres())
        m.exec("CREATE FUNCTION recusa_titulo() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION"
               " 'titulo preso'; END $$ LANGUAGE plpgsql");
    const EntradaNProc e;
    m.grava(e);
    semeiaPedidos(m);
    m.exec(tarvo::testing::TestDatabase::onPostgres()
               ? "CREATE TRIGGER recusa BEFORE DELETE ON NF_TITULOS_NPROC FOR EACH ROW EXECUTE"
                 " FUNCTION recusa_titulo()"
               : "CREATE TRIGGER recusa BEFORE DELETE ON NF_TITULOS_NPROC BEGIN SELECT"
                 " RAISE(ABORT, 'titulo preso'); END");
    const ResultadoEstorno r = RemoveLancamentoNProc(m.db(), 1, 345, u"P"_s);
    EXPECT_FALSE(r.removido);
    EXPECT_TRUE(r.erro.startsWith(u"Erro ao remover o título! Msg.Original: "_s))
        << r.erro.toStdString();
    EXPECT_EQ(m.conta("CE_MOVIM_NPROC"), 1);
    EXPECT_EQ(m.conta("CE_MOVIM_ITEM_NPROC"), 2);
    EXPECT_EQ(m.conta("CE_LOTEVALIDADE_NPROC"), 1);
    EXPECT_EQ(m.conta("CC_PEDCOMP_RECEBTO_NPROC"), 5);
    EXPECT_EQ(m.conta("CC_PEDIDO"), 5);
    EXPECT_EQ(m.valor("SELECT SITUACAO FROM CC_PED_ITEM WHERE COD_PED = 12 AND ITEM = 2")
                  .toString()
                  .trimmed(),
              u"DIP"_s);
}

TEST(EstornoNProc, AProcessedEntryIsNotRemoved)
{
    MundoProcessamento m;
    EntradaNProc e;
    e.flag = u"1"_s;
    m.grava(e);
    const ResultadoEstorno r = RemoveLancamentoNProc(m.db(), 1, 345, u"P"_s);
    EXPECT_FALSE(r.removido);
    EXPECT_TRUE(r.erro.contains(u"Documento 9001 já processado!"_s)) << r.erro.toStdString();
    EXPECT_EQ(m.conta("CE_MOVIM_NPROC"), 1);
}

namespace {

// The window's side of the removal: its questions answered by the scripted boxes, its messages
// shown once it is over.
FimEstorno estornaNaJanela(MundoProcessamento &m, const QList<LancamentoNaoProcessado> &lista)
{
    QList<AvisoEstorno> avisos;
    const FimEstorno fim = EstornaNaoProcessadas(
        m.db(), lista, [](const QString &pergunta) { return ConfirmacaoSistema(pergunta, u"N"_s); },
        avisos);
    for (const AvisoEstorno &aviso : std::as_const(avisos))
        MensagemSistema(aviso.texto, aviso.tipo);
    return fim;
}

} // namespace

TEST(EstornoNProc, TheRunAsksForEachTickedEntryAndTellsTheEnd)
{
    MundoProcessamento m;
    QList<LancamentoNaoProcessado> vazia;
    EXPECT_EQ(estornaNaJanela(m, vazia), FimEstorno::ListaVazia);
    EXPECT_EQ(m.caixas.texts().value(0),
              u"Não há lançamentos não processados a serem estornados!"_s);

    EntradaNProc e;
    m.grava(e);
    EntradaNProc outra;
    outra.lanc = 346;
    outra.doc = 9002;
    m.grava(outra);
    QList<LancamentoNaoProcessado> lista{MundoProcessamento::linha(e),
                                         MundoProcessamento::linha(outra)};
    lista[0].selecionado = false;
    lista[1].selecionado = false;
    EXPECT_EQ(estornaNaJanela(m, lista), FimEstorno::NenhumMarcado);
    EXPECT_EQ(m.caixas.texts().value(1), u"Selecione o(s) documento(s) que deseja remover!"_s);

    // No to the first, yes to the second.
    lista[0].selecionado = true;
    lista[1].selecionado = true;
    m.caixas.answerNo();
    m.caixas.answerYes();
    EXPECT_EQ(estornaNaJanela(m, lista), FimEstorno::Concluido);
    EXPECT_EQ(m.caixas.texts().value(2),
              u"ANA PAULA, deseja realmente remover o documento nº 9001? Se removido, o mesmo"
              " deverá ser lançado novamente via EDI ou manualmente."_s);
    EXPECT_EQ(m.caixas.texts().last(), u"Documento(s) removido(s) com sucesso!"_s);
    EXPECT_EQ(linhas(m, "SELECT LANC FROM CE_MOVIM_NPROC"), (QStringList{u"345"_s}));

    // Without the right to remove, nothing goes.
    m.exec("UPDATE TUSUARIOS_MENU SET EXCLUIR = 'N'");
    m.caixas.answerYes();
    lista.removeLast();
    EXPECT_EQ(estornaNaJanela(m, lista), FimEstorno::Falha);
    EXPECT_EQ(m.conta("CE_MOVIM_NPROC"), 1);
}
