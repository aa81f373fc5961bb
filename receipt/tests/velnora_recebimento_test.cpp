#include "receipt/entrada/velnora_recebimento.h"

#include "framework/db/transaction.h"
#include "receipt/tests/velnora_recebimento_fixture.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;
using tarvo::receipt::testing::documentoVelnora;
using tarvo::receipt::testing::kChaveVelnora;
using tarvo::receipt::testing::kCredencialVelnora;
using tarvo::receipt::testing::MundoVelnora;
using tarvo::receipt::testing::PortalRoteirizado;

namespace {

QStringList logs()
{
    QStringList textos;
    const QDir pasta(homePath(u"Logs_Velnora"_s));
    for (const QString &nome : pasta.entryList(QDir::Files, QDir::Name)) {
        QFile f(pasta.filePath(nome));
        f.open(QIODevice::ReadOnly);
        textos << QString::fromLatin1(f.readAll());
    }
    return textos;
}

QByteArray copia(const QString &chave = kChaveVelnora)
{
    QFile f(ArquivoCopiaVelnora(chave));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int linhas(MundoVelnora &m, const char *integrado)
{
    return m.db()
        .scalar(u"SELECT COUNT(*) FROM NF_VELNORA WHERE INTEGRADO = ?"_s,
                {QString::fromLatin1(integrado)})
        .toInt();
}

TEST(VelnoraRecebimento, PostedDocumentIsRecordedWithTheValuesOfTheDocument)
{
    MundoVelnora m;
    const QByteArray xml = documentoVelnora();
    QStringList passos;
    EnviaDocumentoVelnora(m.db(), 1, xml, [&](int pos, int max, const QString &texto) {
        passos << u"%1/%2 %3"_s.arg(pos).arg(max).arg(texto);
    });
    EXPECT_EQ(passos, (QStringList{u"1/4 1/4 - Adicionando Parâmetros."_s,
                                   u"2/4 2/4 - Depositando arquivo no Repositório."_s,
                                   u"3/4 3/4 - Atualizando Banco de Dados."_s,
                                   u"4/4 4/4 - Integração concluída com sucesso!"_s}));

    ASSERT_EQ(m.portal.requisicoes(), 1);
    EXPECT_EQ(m.portal.campo(u"CLIENTE"_s), kCredencialVelnora);
    EXPECT_EQ(m.portal.campo(u"XML"_s).toUtf8(), xml); // the bytes read, unchanged
    EXPECT_EQ(m.portal.campo(u"NF"_s), u"4321"_s);
    EXPECT_EQ(m.portal.campo(u"CHAVEACESSO"_s), kChaveVelnora);
    EXPECT_EQ(m.portal.campo(u"CNPJ"_s), u"11222333000181"_s);
    EXPECT_EQ(m.portal.campo(u"RAZAO_SOCIAL_EMIT"_s), u"Açúcar DOuro Alimentos Ltda"_s);
    EXPECT_EQ(m.portal.campo(u"VNF"_s), u"114.25"_s);

    QSqlQuery q = m.db().exec(
        u"SELECT COD_EMP, COD_DIV, STATUS, CNPJ, NF, SERIE, TIPO_OPER, CHAVEACESSO, PROTOCOLO, "
        "JUSTIFICATIVA, RAZAO_SOCIAL_EMIT, UF_EMIT, CNPJ_DEST, RAZAO_SOCIAL_DEST, UF_DEST, VFRETE, "
        "VDESC, VNF, USUARIO, INTEGRADO, DT_SAIDA, DT_EMISSAO FROM NF_VELNORA"_s);
    ASSERT_TRUE(q.next());
    const QVariantList esperados = {1,
                                    1,
                                    u"A"_s,
                                    u"11222333000181"_s,
                                    4321,
                                    u"1"_s,
                                    u"0"_s,
                                    kChaveVelnora,
                                    u"135260000000001"_s,
                                    u"Autorizado o uso da NF-e"_s,
                                    u"Acucar DOuro Alimentos Ltda"_s,
                                    u"SP"_s,
                                    u"11222333000181"_s,
                                    u"Distribuidora DÁvila"_s,
                                    u"MG"_s,
                                    5.5,
                                    1.25,
                                    114.25,
                                    u"ANA DPAULA"_s,
                                    u"S"_s};
    for (int i = 0; i < esperados.size(); ++i)
        EXPECT_EQ(q.value(i).toString(), esperados[i].toString()) << i;
    EXPECT_EQ(db::toDateTime(q.value(20)).date(), QDate(2026, 12, 1));
    EXPECT_EQ(db::toDateTime(q.value(21)).date(), QDate::currentDate());
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(copia().isEmpty());
    EXPECT_TRUE(logs().isEmpty());
    EXPECT_EQ(ContaPendentesVelnora(m.db()), 0);
}

TEST(VelnoraRecebimento, RefusedOrKeptDocumentsArePendingWithACopy)
{
    // Individual "Sim" refused by the portal, and individual "Não".
    for (const bool posta : {true, false}) {
        MundoVelnora m;
        m.portal.responde(u"Recusado: credencial SEGR3D07 inválida"_s);
        const QByteArray xml = documentoVelnora();
        if (posta)
            EnviaDocumentoVelnora(m.db(), 1, xml);
        else
            GuardaDocumentoVelnora(m.db(), 1, xml);
        EXPECT_EQ(m.portal.requisicoes(), posta ? 1 : 0);
        EXPECT_EQ(linhas(m, "N"), 1) << posta;
        EXPECT_EQ(copia(), xml) << posta;
        EXPECT_EQ(m.db().scalar(u"SELECT DIRETORIO_ARQ_XML FROM NF_VELNORA"_s).toString(),
                  ArquivoCopiaVelnora(kChaveVelnora));
        EXPECT_EQ(ContaPendentesVelnora(m.db()), 1);
        EXPECT_EQ(TextoPendentesVelnora(1), u"Existe(m) 1 NFe(s) para envio."_s);
        const QStringList l = logs();
        ASSERT_EQ(l.size(), posta ? 1 : 0);
        if (posta) {
            EXPECT_TRUE(l[0].contains(u"Falha ao inserir no WebService (2). Msg Org: Recusado"_s));
            EXPECT_TRUE(l[0].contains(u"*** NOTA          : 4321"_s));
            EXPECT_FALSE(l[0].contains(kCredencialVelnora)); // the portal echoed it
        }
        // Another company's pending rows are not this one's.
        m.db().exec(u"UPDATE NF_VELNORA SET COD_EMP = 2"_s);
        EXPECT_EQ(ContaPendentesVelnora(m.db()), 0);
    }
}

TEST(VelnoraRecebimento, BranchWithoutThePortalRecordsNothing)
{
    MundoVelnora m;
    for (int filial : {2, 3})
        EnviaDocumentoVelnora(m.db(), filial, documentoVelnora());
    EXPECT_EQ(m.portal.requisicoes(), 0);
    EXPECT_EQ(m.db().scalar(u"SELECT COUNT(*) FROM NF_VELNORA"_s).toInt(), 0);
    EXPECT_FALSE(VelnoraAtivaFilial(m.db(), 2));
    EXPECT_TRUE(VelnoraAtivaFilial(m.db(), 1));
}

TEST(VelnoraRecebimento, PendingRunPostsWhatItCanAndLeavesTheRestPending)
{
    MundoVelnora m;
    const QString outraChave = u"35261212345678000195550010000043221000043226"_s;
    const QString semCopia = u"35261212345678000195550010000043231000043231"_s;
    GuardaDocumentoVelnora(m.db(), 1, documentoVelnora());
    GuardaDocumentoVelnora(m.db(), 2, documentoVelnora(outraChave)); // portal off there
    GuardaDocumentoVelnora(m.db(), 1, documentoVelnora(semCopia));
    QFile::remove(ArquivoCopiaVelnora(semCopia));
    GuardaDocumentoVelnora(m.db(), 1,
                           documentoVelnora(u"35261212345678000195550010000043241000043247"_s));
    m.db().exec(u"UPDATE NF_VELNORA SET COD_EMP = 2 WHERE CHAVEACESSO LIKE '%43247'"_s);

    const ResultadoPendentesVelnora r = EnviaPendentesVelnora(m.db());
    EXPECT_EQ(r.lidos, 3);
    EXPECT_EQ(r.enviados, 1);
    EXPECT_EQ(m.portal.requisicoes(), 1);
    EXPECT_EQ(m.portal.campo(u"XML"_s).toUtf8(), documentoVelnora());

    QSqlQuery q = m.db().exec(u"SELECT CHAVEACESSO, INTEGRADO, USUARIO FROM NF_VELNORA ORDER BY "
                              "COD_INTEGRACAO"_s);
    const char *integrados[] = {"S", "N", "N", "N"};
    for (const char *e : integrados) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(1).toString(), QString::fromLatin1(e))
            << q.value(0).toString().toStdString();
    }
    EXPECT_TRUE(copia().isEmpty()); // posted: the copy goes
    EXPECT_FALSE(copia(outraChave).isEmpty());
    const QStringList l = logs();
    ASSERT_EQ(l.size(), 1);
    EXPECT_TRUE(l[0].contains(u"Falha ao inserir no WebService (4). Msg Org: "_s));
    EXPECT_FALSE(l[0].contains(kCredencialVelnora));
    EXPECT_EQ(ContaPendentesVelnora(m.db()), 2);
}

TEST(VelnoraRecebimento, TwoDesksPostAPendingRowOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    MundoVelnora m;
    PortalRoteirizado portal;
    portal.pausaMs = 300;
    m.roteiriza(portal);
    GuardaDocumentoVelnora(m.db(), 1, documentoVelnora());
    const db::ConnectionSettings settings = m.t.settings();
    std::atomic<int> enviados{0}, falhas{0};
    const auto mesa = [&](int n) {
        try {
            auto db = db::Database::open(settings, u"mesa%1"_s.arg(n));
            enviados += EnviaPendentesVelnora(*db).enviados;
        } catch (...) {
            ++falhas;
        }
    };
    std::thread primeira(mesa, 1), segunda(mesa, 2);
    primeira.join();
    segunda.join();
    EXPECT_EQ(falhas.load(), 0);
    EXPECT_EQ(portal.chamadas.load(), 1);
    EXPECT_EQ(enviados.load(), 1);
    EXPECT_EQ(linhas(m, "S"), 1);
    EXPECT_EQ(linhas(m, "N"), 0);
}

// The portal is called with no transaction open: the row is claimed before and recorded after,
// each in a short transaction, and a second desk that runs meanwhile sees the claim and sends
// nothing.
TEST(VelnoraRecebimento, ThePortalIsCalledWithNoLockHeldAndASecondDeskSeesTheClaim)
{
    MundoVelnora m;
    PortalRoteirizado portal;
    m.roteiriza(portal);
    GuardaDocumentoVelnora(m.db(), 1, documentoVelnora());
    std::unique_ptr<db::Database> outra = m.t.openAnother(u"segunda mesa"_s);
    bool emTransacao = true;
    QString vistoPelaOutra;
    int enviadosPelaOutra = -1;
    bool primeira = true;
    portal.durante = [&] {
        if (!std::exchange(primeira, false))
            return;
        emTransacao = m.db().inTransaction();
        vistoPelaOutra = outra->scalar(u"SELECT INTEGRADO FROM NF_VELNORA"_s).toString();
        enviadosPelaOutra = EnviaPendentesVelnora(*outra).enviados;
    };
    EXPECT_EQ(EnviaPendentesVelnora(m.db()).enviados, 1);
    EXPECT_FALSE(emTransacao);
    EXPECT_EQ(vistoPelaOutra, u"E"_s);
    EXPECT_EQ(enviadosPelaOutra, 0);
    EXPECT_EQ(portal.chamadas.load(), 1);
    EXPECT_EQ(linhas(m, "S"), 1);
}

// A call that does not post gives the row back as it was, and the next run posts it; a claim
// left by a desk that stopped midway is taken again once it is old.
TEST(VelnoraRecebimento, AFailedCallOrAnAbandonedClaimLeavesTheRowPending)
{
    MundoVelnora m;
    PortalRoteirizado portal;
    portal.resposta = u"Falha: documento duplicado"_s;
    m.roteiriza(portal);
    GuardaDocumentoVelnora(m.db(), 1, documentoVelnora());
    const QVariant guardado = m.db().scalar(u"SELECT DT_HORA FROM NF_VELNORA"_s);
    EXPECT_EQ(EnviaPendentesVelnora(m.db()).enviados, 0);
    EXPECT_EQ(linhas(m, "N"), 1);
    EXPECT_EQ(db::toDateTime(m.db().scalar(u"SELECT DT_HORA FROM NF_VELNORA"_s)),
              db::toDateTime(guardado));
    EXPECT_EQ(ContaPendentesVelnora(m.db()), 1);

    // A claim of a moment ago is another desk's call under way; an old one was abandoned.
    const QDateTime agora = QDateTime::currentDateTime();
    for (const auto &[minutos, enviados] : {std::pair{-1, 0}, std::pair{-11, 1}}) {
        SCOPED_TRACE(minutos);
        m.db().exec(u"UPDATE NF_VELNORA SET INTEGRADO = 'E', DT_HORA = ?"_s,
                    {agora.addSecs(60 * minutos)});
        portal.resposta = u"Sucesso!"_s;
        EXPECT_EQ(EnviaPendentesVelnora(m.db()).enviados, enviados);
    }
    EXPECT_EQ(linhas(m, "S"), 1);
    EXPECT_EQ(portal.chamadas.load(), 2);
}

} // namespace
