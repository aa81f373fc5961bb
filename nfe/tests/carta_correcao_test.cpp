// Correction letters: the text check, the numbering per key (two workstations on PostgreSQL),
// the sending with the scripted component and the answer read from the stored processed event.

#include "nfe/carta_correcao.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/xml/xml_loader.h"
#include "nfe/modelo_carta_correcao.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/distribuicao_nfe_fixture.h"
#include "nfe/tests/fuso_da_maquina.h"
#include "nfe/tests/nfe_generation_support.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"
#include "nfe/tests/support/nfe_util_double.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

// Every helper takes the access key from here: procEvento writes it into the event and the answer,
// Cartas gives it to the invoice, and carta() copies it into the letter. The sending compares the
// answer's key with the letter's, so these have to agree.
const QString kChave = u"35240512345678000195550010000000011000000019"_s;

// A stored answer: the signed event and the authority's registration.
QByteArray procEvento(const char *cStat = "135")
{
    // Only cStat varies between calls. The reason text stays "Evento registrado e vinculado a
    // NF-e" even for "573", which is why the binding test expects that text beside a 573. The
    // whole is built as UTF-16 and converted once at the end, so the bytes agree with the UTF-8
    // declaration and the accented words survive.
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
            "<evento versao=\"1.00\"><infEvento Id=\"ID1101103524\"><cOrgao>35</cOrgao>"
            "<tpAmb>1</tpAmb><CNPJ>12345678000195</CNPJ><chNFe>"_s +
            kChave +
            u"</chNFe><dhEvento>2026-12-16T21:05:10-03:00</dhEvento><tpEvento>110110</tpEvento>"
            "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
            "<descEvento>Carta de Correção</descEvento><xCorrecao>TRANSPORTADORA CORRETA É A"
            " RÁPIDA</xCorrecao><xCondUso>A Carta de Correção é disciplinada...</xCondUso>"
            "</detEvento></infEvento><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
            "<SignedInfo><Reference URI=\"#ID1101103524\"><DigestValue>abc=</DigestValue>"
            "</Reference></SignedInfo><SignatureValue>c2ln</SignatureValue></Signature></evento>"
            "<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><verAplic>SP_EVENTOS</verAplic>"
            "<cOrgao>35</cOrgao><cStat>"_s +
            QLatin1String(cStat) +
            u"</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>"_s + kChave +
            u"</chNFe><tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento>"
            "<dhRegEvento>2026-12-16T21:05:11-03:00</dhRegEvento>"
            "<nProt>135260000000777</nProt></infEvento></retEvento></procEventoNFe>"_s)
        .toUtf8();
}

// The member order matters: f is built on the path of pasta, and dm on the database of f.
// Destruction runs the other way, so the data module goes before its database and the temporary
// folder is removed last.
struct Cartas {
    QTemporaryDir pasta;
    NfeFiscalFixture f{pasta.path()};
    NFeUtilRoteirizado componente;
    tarvo::testing::ScriptedMessages caixas;
    TdmNFe dm{f.db()};
    int lanc = 0;

    // Leaves company 1 ready to issue letters: an invoice carrying kChave, a folder for the answer
    // files and two users with rights. The invoice is added first because the later UPDATE needs
    // its lanc, and the parameters are changed before CarregaParametrosNFe runs, since the sending
    // tests look for the answer file under that cce folder.
    Cartas()
    {
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        lanc = f.addInvoice(notaCom(1));
        f.db().exec(u"UPDATE NF_LANC SET NFE_CHAVEACESSO = ?, NFE_STATUS = '0',"
                    " NFE_SITUACAO = '5' WHERE COD_LANC = ?"_s,
                    {kChave, lanc});
        f.db().exec(u"UPDATE NFE_PARAMETROS SET PATHXML_CCE = ?"_s, {pasta.path() + u"/cce"_s});
        // Users 7 and 8 hold the letters' three rights in company 1.
        f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 1, 20, 'S', 'S',"
                    " 'S'), (1, 8, 'Nota Fiscal', 1, 20, 'S', 'S', 'S')"_s);
        dm.adodts_NFEStatus.Open();
        CarregaParametrosNFe(dm, 1);
    }
    // The company data is set through static calls and outlives the object, so it is reset here;
    // otherwise the next test in the same process would start with this one's company.
    ~Cartas() { db::TRyApplicationContext::ResetForTesting(); }

    // numero is left alone because InsereCCe assigns it and writes it back into the letter. nf
    // takes the value of lanc, so wherever a message or file name shows the invoice number these
    // tests expect lanc.
    CartaCorrecao carta(const QString &texto = u"TRANSPORTADORA CORRETA É A RÁPIDA"_s)
    {
        CartaCorrecao c;
        c.empresa = 1;
        c.filial = 1;
        c.codLanc = lanc;
        c.nf = lanc;
        c.serie = u"1"_s;
        c.chave = kChave;
        c.texto = texto;
        return c;
    }
    // Letters 1..n of the key, registered.
    void registradas(int n)
    {
        // The rows are written directly, without InsereCCe, so neither the pending check nor the
        // user's rights come into play and nineteen letters can exist at once. They carry no text.
        // Numbering restarts at 1 on each call, so a second call for the same invoice would repeat
        // numbers already there.
        for (int i = 1; i <= n; ++i)
            f.db().exec(u"INSERT INTO NFE_CARTA_CORRECAO (COD_EMP, COD_DIV, COD_LANC,"
                        " CCE_NRO_CORRECAO, NFE_CHAVEACESSO, CCE_CSTAT) VALUES (1, 1, ?, ?, ?,"
                        " 135)"_s,
                        {lanc, i, kChave});
    }
    // The column name is joined into the statement because a name cannot be bound as a parameter;
    // callers pass fixed literals only. The result is null for an empty column and also when the
    // letter is gone, which the deletion test relies on.
    QVariant coluna(int numero, const char *c)
    {
        return f.db().scalar(u"SELECT "_s + QLatin1String(c) +
                                 u" FROM NFE_CARTA_CORRECAO WHERE COD_LANC = ? AND"
                                 " CCE_NRO_CORRECAO = ?"_s,
                             {lanc, numero});
    }
};

} // namespace

TEST(CartaCorrecao, TheTextIsTrimmedAnglesDroppedAndOtherSignsRefused)
{
    struct Caso {
        QString digitado;
        bool aceito;
        QString salvo;
    };
    // The first two cases sit on either side of the limit. The first is typed with 18 characters
    // but has 14 once trimmed, so it is refused: the blanks do not count towards the 15. The
    // accepted ones also show that accents and common punctuation stay as typed, while a double
    // quote, an ampersand and a tab are each refused.
    const Caso casos[] = {
        {u"  "_s + QString(14, u'A') + u"  "_s, false, {}},
        {QString(15, u'A'), true, QString(15, u'A')},
        {u" TROCA DE <CFOP> NA NOTA "_s, true, u"TROCA DE CFOP NA NOTA"_s},
        {u"AÇÃO: VOLUMES (12) = 40,5 KG / OK!"_s, true, u"AÇÃO: VOLUMES (12) = 40,5 KG / OK!"_s},
        {u"PEDIDO \"123\" DO CLIENTE"_s, false, {}},
        {u"RUA A & B DO CLIENTE X"_s, false, {}},
        {u"TEXTO COM\tTABULAÇÃO AQUI"_s, false, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        // A new message script for each case, so the count of one below speaks of this text alone.
        tarvo::testing::ScriptedMessages caixas;
        QString salvo;
        EXPECT_EQ(AceitaTextoCCe(c.digitado, salvo), c.aceito);
        if (c.aceito) {
            EXPECT_EQ(salvo, c.salvo);
            EXPECT_TRUE(caixas.empty()) << "the angles go without a message";
        } else {
            ASSERT_EQ(caixas.count(), 1);
            // The trimmed length decides which refusal is expected. Fourteen letters give the
            // message about the minimum, while PEDIDO "123" DO CLIENTE, with 23 characters, is
            // long enough and must be refused for its quotes.
            if (c.digitado.trimmed().size() >= 15) {
                EXPECT_TRUE(caixas.last().text.startsWith(
                    u"O texto de correção informado possui caracteres especiais"_s));
                // Shown cleaned for review.
                EXPECT_NE(salvo, c.digitado.trimmed());
                // Even on refusal salvo comes back filled, and the cleaned text must itself pass
                // the check, so a clerk who keeps it as shown is not refused a second time.
                EXPECT_EQ(ValidaTextoCCe(salvo).valido, true);
            } else {
                EXPECT_EQ(caixas.last().text,
                          u"Texto de Correção deve conter pelo menos 15 caracteres!"_s);
            }
        }
    }
}

TEST(CartaCorrecao, NumbersRunFromOneToTwentyAndAPendingLetterBlocks)
{
    Cartas c;
    CartaCorrecao primeira = c.carta();
    InsereCCe(c.f.db(), primeira, 7, u"ANA"_s);
    EXPECT_EQ(primeira.numero, 1);
    EXPECT_EQ(c.coluna(1, "CCE_TEXTO_CORRECAO").toString(), primeira.texto);
    EXPECT_EQ(c.coluna(1, "CCE_EMAIL_FLAG").toInt(), 0);
    EXPECT_EQ(c.coluna(1, "NOME_USER_CADASTRO").toString(), u"ANA"_s);

    // Not yet registered: it blocks the next one.
    EXPECT_EQ(ProximaSequenciaCCe(c.f.db(), 1, kChave), 0);
    CartaCorrecao segunda = c.carta();
    // The exception is caught by hand because its text is compared too; the ADD_FAILURE is reached
    // only if InsereCCe returns normally.
    try {
        InsereCCe(c.f.db(), segunda, 7, u"ANA"_s);
        ADD_FAILURE() << "a pending letter must block";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Existe Carta de Correção pendente de validação, para a nota "
                               "fiscal indicada!"_s);
    }

    c.f.db().exec(u"DELETE FROM NFE_CARTA_CORRECAO"_s);
    // With 1 to 19 registered the next number is 20, the last one allowed, so RecusaSequenciaCCe
    // answers with an empty text. One step further it gives the refusal.
    c.registradas(19);
    EXPECT_EQ(ProximaSequenciaCCe(c.f.db(), 1, kChave), 20);
    EXPECT_EQ(RecusaSequenciaCCe(20), QString());
    c.registradas(0);
    c.f.db().exec(u"UPDATE NFE_CARTA_CORRECAO SET CCE_CSTAT = 135"_s);
    CartaCorrecao vigesima = c.carta();
    InsereCCe(c.f.db(), vigesima, 7, u"ANA"_s);
    EXPECT_EQ(vigesima.numero, 20);
    // Letter 20 has to be registered before the limit can be seen: while it is pending,
    // ProximaSequenciaCCe would answer 0 and not 21.
    c.f.db().exec(u"UPDATE NFE_CARTA_CORRECAO SET CCE_CSTAT = 135"_s);
    EXPECT_EQ(ProximaSequenciaCCe(c.f.db(), 1, kChave), 21);
    EXPECT_EQ(RecusaSequenciaCCe(21), u"Nota Fiscal já contém 20 Cartas de Correções emitidas."_s);
    CartaCorrecao excesso = c.carta();
    // ProximaSequenciaCCe returns 21 without complaint, so the limit has to be enforced by
    // InsereCCe itself and not only by whoever asks for the number beforehand.
    EXPECT_THROW(InsereCCe(c.f.db(), excesso, 7, u"ANA"_s), Error);
    // Another company's letters are not this key's.
    EXPECT_EQ(ProximaSequenciaCCe(c.f.db(), 2, kChave), 1);
}

// A correction text of a thousand characters is kept whole; one longer is refused naming the
// field, both on a new letter and on an edit, and nothing is written or changed.
TEST(CartaCorrecao, ATextLongerThanItsColumnIsRefusedNotCut)
{
    Cartas c;
    const QString mil(1000, u'A');
    // One character past the limit, and a different one. The message must report the length
    // received, 1001, beside the 1000 accepted.
    const QString longo = mil + u'B';
    const QString mensagem = u"O campo Texto de Correção aceita até 1000 caracteres (informados 1001)."_s;
    CartaCorrecao excesso = c.carta();
    excesso.texto = longo;
    try {
        InsereCCe(c.f.db(), excesso, 7, u"ANA"_s);
        ADD_FAILURE() << "a text of 1001 characters was kept";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), mensagem);
    }
    EXPECT_EQ(c.f.db().scalar(u"SELECT COUNT(*) FROM NFE_CARTA_CORRECAO"_s).toInt(), 0);

    // The refused attempt used up no number, so this letter becomes number 1, the one that
    // coluna(1, ...) reads below.
    CartaCorrecao carta = c.carta();
    carta.texto = mil;
    InsereCCe(c.f.db(), carta, 7, u"ANA"_s);
    EXPECT_EQ(c.coluna(1, "CCE_TEXTO_CORRECAO").toString(), mil);
    carta.texto = longo;
    // The exception is what tells a refusal from a silent cut here: longo shortened to 1000
    // characters would be equal to mil, the text already stored.
    try {
        AlteraTextoCCe(c.f.db(), carta, 7);
        ADD_FAILURE() << "an edit of 1001 characters was kept";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), mensagem);
    }
    EXPECT_EQ(c.coluna(1, "CCE_TEXTO_CORRECAO").toString(), mil);
}

TEST(CartaCorrecao, APendingLetterIsEditedAndDeletedARegisteredOneNeither)
{
    Cartas c;
    CartaCorrecao pendente = c.carta();
    InsereCCe(c.f.db(), pendente, 7, u"ANA"_s);
    pendente.texto = u"VOLUMES CORRETOS SAO DOZE CAIXAS"_s;
    EXPECT_TRUE(AlteraTextoCCe(c.f.db(), pendente, 7));
    EXPECT_EQ(c.coluna(1, "CCE_TEXTO_CORRECAO").toString(), pendente.texto);

    c.f.db().exec(u"UPDATE NFE_CARTA_CORRECAO SET CCE_CSTAT = 135"_s);
    CartaCorrecao registrada = pendente;
    registrada.texto = u"OUTRO TEXTO QUALQUER PARA A CARTA"_s;
    // User 7 holds all three rights, so the false comes from the letter's state. A registered
    // letter is reported through the return value, whereas a missing right is thrown as an Error.
    EXPECT_FALSE(AlteraTextoCCe(c.f.db(), registrada, 7));
    EXPECT_FALSE(ExcluiCCe(c.f.db(), registrada, 7));
    EXPECT_EQ(c.coluna(1, "CCE_TEXTO_CORRECAO").toString(), pendente.texto);

    // A code in CCE_CSTAT does not lock the letter by itself. With 573 in place of 135 the same
    // row can be deleted again.
    c.f.db().exec(u"UPDATE NFE_CARTA_CORRECAO SET CCE_CSTAT = 573"_s);
    EXPECT_TRUE(ExcluiCCe(c.f.db(), pendente, 7));
    EXPECT_TRUE(c.coluna(1, "CCE_TEXTO_CORRECAO").isNull());
}

TEST(CartaCorrecao, TwoWorkstationsNeverGiveOneKeyTheSameNumber)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Cartas c;
    c.registradas(1);
    const db::ConnectionSettings settings = c.f.testDatabase().settings();

    // The transaction is opened before the insert so that letter 2 stays uncommitted, and its row
    // locks held, until the commit below. Without it the insert would be finished before the other
    // workstation started and there would be nothing to wait for.
    db::Transaction tx(c.f.db());
    CartaCorrecao primeira = c.carta();
    InsereCCe(c.f.db(), primeira, 7, u"ANA"_s);
    ASSERT_EQ(primeira.numero, 2);
    // The second workstation waits for the invoice row, then finds letter 2 pending.
    QString recusa;
    // The thread opens its own connection from the same settings, as another workstation would;
    // sharing the first one would put both inserts in the same session. Whether it reaches its
    // insert before or after the commit, the outcome must be the same refusal.
    std::thread segunda([&] {
        auto db = db::Database::open(settings, u"segunda_estacao"_s);
        CartaCorrecao outra = c.carta(u"OUTRA CORREÇÃO DA MESMA NOTA"_s);
        try {
            InsereCCe(*db, outra, 8, u"BIA"_s);
        } catch (const Error &e) {
            recusa = e.message();
        }
    });
    tx.commit();
    // The join comes before recusa is read, because the thread writes that string without any
    // lock.
    segunda.join();

    EXPECT_EQ(recusa, u"Existe Carta de Correção pendente de validação, para a nota fiscal "
                      "indicada!"_s);
    // Two rows: letter 1 from registradas and letter 2 from the first workstation. The refused
    // insert left nothing behind.
    EXPECT_EQ(c.f.db().scalar(u"SELECT COUNT(*) FROM NFE_CARTA_CORRECAO"_s).toInt(), 2);
}

TEST(CartaCorrecao, ARegisteredLetterKeepsItsProcessedEventAndFile)
{
    Cartas c;
    CartaCorrecao carta = c.carta();
    InsereCCe(c.f.db(), carta, 7, u"ANA"_s);
    EXPECT_TRUE(EnviaCCe(c.dm, carta));

    EXPECT_EQ(c.componente.roteiro().chamadas.last(),
              u"EnviaCCe2G(SP|1|"_s + kChave + u"|1|"_s + carta.texto + u")"_s);
    EXPECT_EQ(c.coluna(1, "CCE_CSTAT").toInt(), 135);
    EXPECT_EQ(c.coluna(1, "CCE_NRO_PROTOCOLO").toString(), u"135260000000001"_s);
    EXPECT_EQ(c.coluna(1, "CCE_VERSAO").toString(), u"4.00"_s);
    // The stored answer is read back through the binding to show that it is a complete processed
    // event, and then compared byte for byte with the file. Column and file must hold the same
    // document, so a change to how one is written has to reach the other.
    const QByteArray guardado = c.coluna(1, "XML_RESPOSTA").toString().toUtf8();
    {
        xml::XmlDocument doc = xml::loadXml(guardado);
        const cce::TXMLProcEventoNFeType proc = cce::GetProcEventoNFeBinding(doc);
        EXPECT_EQ(proc.retEvento().infEvento().cStat(), u"135"_s);
        EXPECT_EQ(proc.retEvento().infEvento().chNFe(), kChave);
    }
    QFile arquivo(ArquivoRespostaCCe(c.pasta.path() + u"/cce"_s, carta.nf, 1, kChave));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << arquivo.fileName().toStdString();
    EXPECT_EQ(arquivo.readAll(), guardado);
    EXPECT_EQ(c.caixas.last().text, u"Carta de Correção eletrônica, referente a NF-e "_s +
                                        QString::number(carta.nf) +
                                        u" registrada.\r\rEvento registrado e vinculado a NF-e"_s);
}

TEST(CartaCorrecao, ARejectedLetterStaysPending)
{
    Cartas c;
    c.componente.roteiro().cceStatus = 490;
    c.componente.roteiro().cceMensagem = u"Rejeição: texto inválido"_s;
    CartaCorrecao carta = c.carta();
    InsereCCe(c.f.db(), carta, 7, u"ANA"_s);
    EXPECT_FALSE(EnviaCCe(c.dm, carta));
    // The rejection is shown to the clerk but its code 490 is not stored. The column stays null,
    // so the letter still counts as pending and ProximaSequenciaCCe keeps answering 0 until it is
    // dealt with.
    EXPECT_TRUE(c.coluna(1, "CCE_CSTAT").isNull());
    EXPECT_EQ(c.caixas.last().text,
              u"Carta de Correção eletrônica rejeitada pelo WS...\r\rRejeição: texto inválido"_s);
    EXPECT_EQ(ProximaSequenciaCCe(c.f.db(), 1, kChave), 0);
}

// A registration for another key, for the cancellation or for another sequence is not this
// letter's: it stays pending, nothing is stored and the clerk reads what did not match.
TEST(CartaCorrecao, AnAnswerOfAnotherLetterRegistersNothing)
{
    const QString outra = u"35240512345678000195550010000000021000000024"_s;
    // An empty text or a zero leaves that part of the scripted answer matching the letter, so each
    // case differs in a single point and divergencia names just that one. In the last case, for
    // example, key and event type agree and only the sequence 7 clashes with the letter's 1.
    const struct {
        const char *nome;
        QString chave;
        QString tipo;
        int sequencia;
        QString divergencia;
    } casos[] = {
        {"another key", outra, {}, 0, u"chave de acesso "_s + outra + u" em vez de "_s + kChave},
        {"the cancellation", {}, u"110111"_s, 0, u"evento 110111 em vez de 110110"_s},
        {"sequence 7", {}, {}, 7, u"sequência 7 em vez de 1"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets its own fixture, so its letter is again number 1 and nothing left by the
        // case before can pass for a stored answer.
        Cartas x;
        x.componente.roteiro().cceChaveResposta = c.chave;
        x.componente.roteiro().cceTipoResposta = c.tipo;
        x.componente.roteiro().cceSequenciaResposta = c.sequencia;
        CartaCorrecao carta = x.carta();
        InsereCCe(x.f.db(), carta, 7, u"ANA"_s);
        EXPECT_FALSE(EnviaCCe(x.dm, carta));
        EXPECT_TRUE(x.coluna(1, "CCE_CSTAT").isNull());
        EXPECT_TRUE(x.coluna(1, "CCE_NRO_PROTOCOLO").isNull());
        EXPECT_TRUE(x.coluna(1, "XML_RESPOSTA").isNull());
        EXPECT_FALSE(
            QFile::exists(ArquivoRespostaCCe(x.pasta.path() + u"/cce"_s, carta.nf, 1, kChave)));
        EXPECT_EQ(x.caixas.last().text,
                  u"Carta de Correção eletrônica não registrada: a resposta do WS não é desta "
                  "carta ("_s +
                      c.divergencia + u")."_s);
    }
}

TEST(CartaCorrecao, Answer573ReadsTheStoredAndProcessedEvent)
{
    Cartas c;
    c.componente.roteiro().cceStatus = 573;
    CartaCorrecao carta = c.carta();
    InsereCCe(c.f.db(), carta, 7, u"ANA"_s);
    // Nothing stored: nothing to read.
    EXPECT_FALSE(EnviaCCe(c.dm, carta));
    EXPECT_EQ(c.caixas.last().text, u"Registro XML da carta de correção inexistente!"_s);

    // The stored event is put in place by hand and the letter sent again; the component still
    // answers 573. What must end up in the columns is the content of this event: code 135 and the
    // protocol ending in 777, which comes from procEvento and not from the scripted component.
    c.f.db().exec(u"UPDATE NFE_CARTA_CORRECAO SET XML_RESPOSTA = ?"_s,
                  {QString::fromUtf8(procEvento())});
    EXPECT_TRUE(EnviaCCe(c.dm, carta));
    EXPECT_EQ(c.coluna(1, "CCE_CSTAT").toInt(), 135);
    // The result message joins the event's code and its reason with " - ".
    EXPECT_EQ(c.coluna(1, "CCE_MSG_RESULTADO").toString(),
              u"135 - Evento registrado e vinculado a NF-e"_s);
    EXPECT_EQ(c.coluna(1, "CCE_DH_PROTOCOLO").toString(), u"2026-12-16T21:05:11-03:00"_s);
    EXPECT_EQ(c.coluna(1, "CCE_NRO_PROTOCOLO").toString(), u"135260000000777"_s);
    EXPECT_TRUE(QFile::exists(ArquivoRespostaCCe(c.pasta.path() + u"/cce"_s, carta.nf, 1, kChave)));
}

TEST(CartaCorrecao, TheBindingReadsTheEventItsSignatureAndTheAnswer)
{
    xml::XmlDocument doc = xml::loadXml(procEvento());
    doc.setDoNodeAutoCreate(false);
    const cce::TXMLProcEventoNFeType raiz = cce::GetProcEventoNFeBinding(doc);
    EXPECT_EQ(raiz.versao(), u"1.00"_s);
    const cce::TXMLInfEventoType pedido = raiz.evento().infEvento();
    EXPECT_EQ(pedido.Id(), u"ID1101103524"_s);
    EXPECT_EQ(pedido.tpEvento(), u"110110"_s);
    EXPECT_EQ(pedido.nSeqEvento(), u"1"_s);
    EXPECT_EQ(pedido.detEvento().xCorrecao(), u"TRANSPORTADORA CORRETA É A RÁPIDA"_s);
    // The signature lives in the XML-DSig namespace.
    const cce::TXMLSignatureType assinatura = raiz.evento().Signature();
    EXPECT_EQ(assinatura.SignatureValue(), u"c2ln"_s);
    // The reference is "#" followed by the Id of the signed infEvento, the way XML-DSig points at
    // an element of the same document.
    EXPECT_EQ(assinatura.SignedInfo().Reference().URI(), u"#ID1101103524"_s);
    // LeRetornoCCe takes its fields from the authority's half of the document. Asking for 573
    // changes the code alone; reason, time and protocol come out as in the registered event.
    const RetornoCCe r = LeRetornoCCe(procEvento("573"));
    EXPECT_EQ(r.cStat, u"573"_s);
    EXPECT_EQ(r.xMotivo, u"Evento registrado e vinculado a NF-e"_s);
    EXPECT_EQ(r.dhRegEvento, u"2026-12-16T21:05:11-03:00"_s);
    EXPECT_EQ(r.nProt, u"135260000000777"_s);
    // A document that is not a processed event is refused, not filled in.
    EXPECT_ANY_THROW(LeRetornoCCe("<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\"/>"));
}

TEST(CartaCorrecao, TheAnswerFileIsMailedToTheRecipient)
{
    DistribuicaoWorld w;
    const int lanc = w.f.addInvoice(notaCom(1));
    w.exec("UPDATE NF_LANC SET NFE_CHAVEACESSO = ? WHERE COD_LANC = ?", {kChave, lanc});
    w.exec("UPDATE NFE_PARAMETROS SET PATHXML_CCE = ?", {w.raiz() + u"/cce"_s});
    // Only the insert right is granted, because this test neither edits nor deletes the letter.
    w.exec("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
           " ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 1, 20, 'S', 'N', 'N')",
           {});
    CartaCorrecao carta;
    carta.empresa = 1;
    carta.filial = 1;
    carta.codLanc = lanc;
    carta.nf = lanc;
    carta.serie = u"1"_s;
    carta.chave = kChave;
    carta.texto = u"TRANSPORTADORA CORRETA É A RÁPIDA"_s;
    InsereCCe(w.db(), carta, 7, u"ANA"_s);
    CarregaParametrosNFe(w.dm, 1);
    w.dm.adodts_NFEStatus.Open();
    // An ASSERT, since the mail carries the answer file that the sending writes; without a
    // registered letter the rest would say nothing about mailing.
    ASSERT_TRUE(EnviaCCe(w.dm, carta));
    EmailOptions opcoes;
    opcoes.caFile = tarvo::testing::FakeSmtpServer::certificateFile();

    // Without an address nothing is read of the mail parameters, nothing sent.
    w.exec("UPDATE TCLIENTES SET EMAIL = NULL");
    // Emptied so that the last message read below belongs to the mailing and not to the sending
    // before it.
    w.caixas.clear();
    EXPECT_FALSE(EnviaEmailCCe(w.dm, carta, opcoes));
    EXPECT_EQ(w.caixas.last().text, u"Email não cadastrado para o destinatário."_s);
    EXPECT_EQ(w.smtp.connectionCount(), 0);

    w.exec("UPDATE TCLIENTES SET EMAIL = 'compras@mercado.com.br'");
    EXPECT_TRUE(EnviaEmailCCe(w.dm, carta, opcoes))
        << w.caixas.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(w.smtp.messages().size(), 1);
    const tarvo::testing::ReceivedMail m = w.smtp.messages().first();
    EXPECT_EQ(m.recipients, QStringList{u"compras@mercado.com.br"_s});
    EXPECT_TRUE(m.data.contains("Chave de Acesso: " + kChave.toLatin1()));
    // The answer file's name must appear in the mail; with lanc 12 the text looked for is
    // CCE12_1_.
    EXPECT_TRUE(m.data.contains((u"CCE"_s + QString::number(lanc) + u"_1_"_s).toLatin1()));
    EXPECT_EQ(w.caixas.last().text, u"Arquivo XML da CC-e referente a NF-e "_s +
                                        QString::number(lanc) +
                                        u" enviado para compras@mercado.com.br com sucesso!"_s);
}

// The letter's event time is the issuer's wall clock (São Paulo) whatever zone this machine runs
// in, when the clock knows its moment (the embedded database's) and when it is the server's own.
TEST(CartaCorrecao, TheEventTimeIsTheIssuersWhateverTheMachinesZone)
{
    const QDateTime momento =
        QDateTime::fromString(u"2026-12-31T02:21:00Z"_s, Qt::ISODate); // 23:21 in São Paulo
    // This one has no zone, only the wall-clock digits. Both clocks must give 23:21 on the 30th:
    // converting momento to the machine's zone would give 02:21 on the 31st in UTC and 11:21 on
    // the 31st in Tokyo, a different day in both.
    const QDateTime servidor(QDate(2026, 12, 30), QTime(23, 21));
    for (const char *tz : {"UTC", "Asia/Tokyo"}) {
        for (const QDateTime &relogio : {momento, servidor}) {
            SCOPED_TRACE(std::string(tz) + " " + relogio.toString(Qt::ISODate).toStdString());
            // The zone is changed before the fixture is built and, being declared first, is
            // released after it, so everything the fixture does runs under the zone being tried.
            FusoDaMaquina fuso(tz);
            Cartas c;
            c.f.db().setFixedClock(relogio);
            CartaCorrecao carta = c.carta();
            InsereCCe(c.f.db(), carta, 7, u"ANA"_s);
            EXPECT_TRUE(EnviaCCe(c.dm, carta));
            EXPECT_EQ(c.componente.roteiro().cceDataHora, u"2026-12-30 23:21:00"_s);
        }
    }
}

// The recipient's text is data: LIKE's own characters match only themselves, and quotes, ";"
// and "--" neither break the statement nor widen the search.
TEST(CartaCorrecao, TheSearchTakesTheRecipientsTextLiterally)
{
    Cartas c;
    c.registradas(1);
    // Exactly one customer must change, or the zeros expected below would prove nothing. The
    // doubled quote is SQL's way of writing one, so the stored name is CLIENTEXA; -- D'ARC.
    ASSERT_EQ(c.f.db().write(u"UPDATE TCLIENTES SET RAZAO_SOCIAL = 'CLIENTEXA; -- D''ARC' WHERE"
                             " COD_CLI = (SELECT COD_CLI FROM NF_LANC WHERE COD_LANC = ?)"_s,
                             {c.lanc}),
              1);
    // With semelhanca the text may be any part of the name; without it the whole name must match.
    // "CLIENTE_" would find CLIENTEXA if the underscore still stood for any character, so its
    // expected count is 0.
    const struct {
        QString texto;
        bool semelhanca;
        int cartas;
    } casos[] = {
        {u"CLIENTE_"_s, true, 0},     {u"_"_s, true, 0},
        {u"%"_s, true, 0},            {u"; --"_s, true, 1},
        {u"D'ARC"_s, true, 1},        {u"' OR '1' = '1"_s, true, 0},
        {u"CLIENTEXA; -- D'ARC"_s, false, 1}, {u"CLIENTE%"_s, false, 0},
    };
    for (const auto &k : casos) {
        FiltroCCe filtro;
        filtro.tipo = FiltroCCe::Tipo::Destinatario;
        filtro.texto = k.texto;
        filtro.semelhanca = k.semelhanca;
        db::Dataset lista(c.f.db());
        PesquisaCCe(lista, 1, filtro);
        EXPECT_EQ(lista.RecordCount(), k.cartas) << k.texto.toStdString();
    }
}

// The letters' rules ask the acting user's right themselves: without the insert, change or
// delete right of "Nota Fiscal" 1/20 in the letter's company nothing is written, whatever road
// calls them; the right of another company does not count.
TEST(CartaCorrecao, TheRulesAskTheUsersRightsOfTheLettersCompany)
{
    Cartas c;
    // User 9 is denied everything in company 1 and allowed everything in company 2, so a check
    // that looked at the user without the letter's company would let these calls through.
    c.f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 9, 'Nota Fiscal', 1, 20, 'N', 'N',"
                  " 'N'), (2, 9, 'Nota Fiscal', 1, 20, 'S', 'S', 'S')"_s);
    const auto mensagem = [](const char *acao) {
        return u"O usuário não tem permissão para %1 registros em \"Nota Fiscal, menu 1,"
               " item 20\"."_s.arg(QString::fromLatin1(acao));
    };
    // Returns the message of the Error thrown, or an empty text when the call goes through, so a
    // missing refusal shows up as a failed comparison and the test goes on.
    const auto erro = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    };
    const auto texto = [&] {
        return c.f.db()
            .scalar(u"SELECT CCE_TEXTO_CORRECAO FROM NFE_CARTA_CORRECAO WHERE COD_LANC = ?"_s,
                    {c.lanc})
            .toString();
    };
    const auto quantas = [&] {
        return c.f.db().scalar(u"SELECT COUNT(*) FROM NFE_CARTA_CORRECAO"_s).toInt();
    };

    CartaCorrecao nova = c.carta();
    EXPECT_EQ(erro([&] { InsereCCe(c.f.db(), nova, 9, u"CAIO"_s); }), mensagem("incluir"));
    EXPECT_EQ(quantas(), 0);
    // User 99 has no rights row at all, and that must count the same as a row saying 'N'.
    EXPECT_EQ(erro([&] { InsereCCe(c.f.db(), nova, 99, u"NINGUEM"_s); }), mensagem("incluir"));
    EXPECT_EQ(quantas(), 0);

    CartaCorrecao carta = c.carta();
    InsereCCe(c.f.db(), carta, 7, u"ANA"_s);
    ASSERT_EQ(quantas(), 1);
    const QString antes = texto();
    CartaCorrecao outroTexto = carta;
    outroTexto.texto = u"OUTRA TRANSPORTADORA, A VELOZ"_s;
    EXPECT_EQ(erro([&] { AlteraTextoCCe(c.f.db(), outroTexto, 9); }), mensagem("alterar"));
    EXPECT_EQ(texto(), antes);
    EXPECT_EQ(erro([&] { ExcluiCCe(c.f.db(), carta, 9); }), mensagem("excluir"));
    EXPECT_EQ(quantas(), 1);

    // The same letter and text refused to user 9 are accepted from user 7, so the refusals above
    // came from the rights and not from the data.
    EXPECT_TRUE(AlteraTextoCCe(c.f.db(), outroTexto, 7));
    EXPECT_EQ(texto(), outroTexto.texto);
    // User 8 deletes a letter entered by user 7: the right is what counts, not who created it.
    EXPECT_TRUE(ExcluiCCe(c.f.db(), carta, 8));
    EXPECT_EQ(quantas(), 0);
}

// The recipient is found whatever the case typed or kept, accented letters too, on both engines.
TEST(CartaCorrecao, TheSearchByRecipientIgnoresCase)
{
    Cartas c;
    c.registradas(1);
    ASSERT_EQ(c.f.db().write(u"UPDATE TCLIENTES SET RAZAO_SOCIAL = 'Mercearia São João' WHERE"
                             " COD_CLI = (SELECT COD_CLI FROM NF_LANC WHERE COD_LANC = ?)"_s,
                             {c.lanc}),
              1);
    // Case is ignored but accents are not, hence no result for "sao joao". The accented capitals
    // matter most, because SQLite's own LIKE ignores case for ASCII letters only. The last case
    // shows that part of a name is not enough when the whole is asked for.
    const struct {
        QString texto;
        bool semelhanca;
        int cartas;
    } casos[] = {
        {u"mercearia"_s, true, 1},          {u"SÃO JOÃO"_s, true, 1},
        {u"são joão"_s, true, 1},           {u"sao joao"_s, true, 0},
        {u"MERCEARIA SÃO JOÃO"_s, false, 1}, {u"mercearia são joão"_s, false, 1},
        {u"mercearia"_s, false, 0},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.texto.toStdString());
        FiltroCCe filtro;
        filtro.tipo = FiltroCCe::Tipo::Destinatario;
        filtro.texto = k.texto;
        filtro.semelhanca = k.semelhanca;
        db::Dataset lista(c.f.db());
        PesquisaCCe(lista, 1, filtro);
        EXPECT_EQ(lista.RecordCount(), k.cartas);
    }
}

// The letter's recipient and the letters' list among the company's thousands of customers of
// twenty sellers, never analysed and analysed: the invoice's customer is read by the customer's
// whole key. Without statistics every index led by the company ties with the key and the
// sellers' one entry a seller is a level shallower: all the company's customers read for one.
TEST(CartaCorrecao, TheRecipientIsReadByItsKeyAmongThousandsOfCustomers)
{
    Cartas c;
    c.registradas(1);
    // Adds customers 5001 to 8000, 3000 in all, with X % 20 spreading them evenly at 150 for each
    // seller.
    c.f.db().exec(u"WITH RECURSIVE N (X) AS (SELECT 5001 UNION ALL SELECT X + 1 FROM N"
                  " WHERE X < 8000)"
                  " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, VENDEDOR)"
                  " SELECT 1, X, 'CLIENTE ' || X, X % 20 FROM N"_s);
    db::StatementRecorder gravador;
    // Attached only after the customers are in, so that just the two reads under test are
    // recorded.
    c.f.db().setStatementRecorder(&gravador);
    EXPECT_FALSE(DestinatarioDaNota(c.f.db(), 1, 1, c.lanc).razaoSocial.isEmpty());
    db::Dataset lista(c.f.db());
    PesquisaCCe(lista, 1, FiltroCCe{});
    EXPECT_EQ(lista.RecordCount(), 1);
    // Detached before the plans are examined, so that work is not recorded as well, and before
    // gravador goes out of scope, which happens earlier than the database's own end.
    c.f.db().setStatementRecorder(nullptr);
    tarvo::testing::ReportScansFreshThenAnalysed(c.f.db(), gravador.statements(),
                                                 {u"TCLIENTES"_s}, "letter's recipient");
}
