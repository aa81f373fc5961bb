// Importing the Store WMS confirmations: names accepted, one transaction per file, relation
// and document numbers of the items, the duplicate refused even from two workstations, and the
// FTP copy renamed only after a committed import.

#include "logistics/regras/retorno_store_wms.h"
#include "logistics/regras/tests/store_wms_fixture.h"

#include "framework/testing/fake_ftp_server.h"
#include "framework/testing/two_workstations.h"
#include "logistics/regras/layouts_store_wms.h"

#include <QFile>

#include <gtest/gtest.h>

#include <mutex>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace tarvo::logistics::testing;
using namespace Qt::StringLiterals;

namespace {

const QString kSaida = u"ediDs_20240105101500_0001.txt"_s;

QByteArray cabecalho(const QString &tipo, int pedido, const QString &emissao = u"05/01/2024"_s)
{
    QStringList v(61);
    v[0] = tipo;
    v[2] = u"30"_s;
    v[11] = u"PED"_s;
    v[13] = NumeroDocumentoSaida(1, pedido);
    v[18] = emissao;
    v[19] = u"100,5"_s;
    v[39] = u"06/01/2024"_s;
    v[40] = u"12,5"_s;
    v[41] = u"11"_s;
    v[45] = u"J"_s;
    QByteArray out;
    GravaRegistroA01(out, v);
    return out;
}

QByteArray item(const QString &tipo, const QString &produto, int seq)
{
    QStringList v(40);
    v[0] = tipo;
    v[2] = u"PED"_s;
    v[6] = produto;
    v[7] = u"2,5"_s;
    v[8] = u"UN"_s;
    v[17] = QString::number(seq);
    v[35] = u"3,25"_s;
    QByteArray out;
    GravaRegistroA02(out, v);
    return out;
}

void grava(const QString &pasta, const QString &nome, const QByteArray &bytes)
{
    QFile f(QDir(pasta).filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Two shipped orders of three items each, after an item line before any header and a line of
// another type.
QByteArray duasSaidas()
{
    QByteArray b = item(u"04"_s, u"999"_s, 1) + "05 outro tipo\r\n";
    for (int pedido : {12345, 12346}) {
        b += cabecalho(u"03"_s, pedido);
        for (int seq = 1; seq <= 3; ++seq)
            b += item(u"04"_s, QString::number(100 + seq), seq);
    }
    return b;
}

} // namespace

TEST(RetornoStoreWMS, OnlyConfirmationNamesOf29CharactersAreAccepted)
{
    StoreFixture f;
    struct Case {
        QString nome;
        bool aceito;
        QString mensagem;
    };
    const Case cases[] = {
        {kSaida, true, {}},
        {u"ediDe_20240105101500_0001.txt"_s, true, {}},
        {u"ediDs_20240105101500_0001.text"_s, false, u"Nome do arquivo inválido."_s},
        {u"ediPs_20240105101500_0001.txt"_s, false, u"Nome do arquivo inválido."_s},
        {u"  "_s, false, u"Não há arquivos para integração no diretório padrão."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome.toStdString());
        const ResultadoStore r = ValidaArquivoRetorno(f.db, c.nome);
        EXPECT_EQ(r.sucesso, c.aceito);
        EXPECT_EQ(r.mensagem, c.mensagem);
    }
}

TEST(RetornoStoreWMS, HeadersTakeConsecutiveRelationsAndItemsTheirHeadersNumbers)
{
    StoreFixture f;
    f.parametros();
    grava(f.conf, kSaida, duasSaidas());
    const auto p = *LeParametrosParceiro(f.db, 1, 1);
    EXPECT_EQ(ListaArquivosRetorno(f.db, p).arquivos, QStringList{kSaida});

    const ResultadoImportacaoStore r = ImportaArquivoRetorno(f.db, 1, p, kSaida);
    ASSERT_TRUE(r.sucesso) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, u"Captura efetuada com sucesso !"_s);
    EXPECT_FALSE(r.entrada);
    EXPECT_EQ(r.dados.size(), 2);

    QSqlQuery h = f.db.exec(u"SELECT ID_RELACAO, NUMERODOCUMENTO, ID_INTEGRACAO, NOME_ARQUIVO,"
                            " INTEGRADO FROM LG_PARCEIROS_STORE_A01_SAIDA ORDER BY ID_RELACAO"_s);
    QList<int> relacoes;
    while (h.next()) {
        relacoes << h.value(0).toInt();
        EXPECT_EQ(h.value(2).toInt(), 1);
        EXPECT_EQ(h.value(3).toString(), kSaida);
        EXPECT_EQ(h.value(4).toString(), u"S"_s);
    }
    ASSERT_EQ(relacoes.size(), 2);
    EXPECT_EQ(relacoes[1], relacoes[0] + 1);
    QSqlQuery i = f.db.exec(u"SELECT ID_RELACAO, NUMERODOCUMENTO, COUNT(*) FROM"
                            " LG_PARCEIROS_STORE_A02_SAIDA GROUP BY ID_RELACAO, NUMERODOCUMENTO"
                            " ORDER BY ID_RELACAO"_s);
    QList<QList<int>> itens;
    while (i.next())
        itens.append({i.value(0).toInt(), i.value(1).toInt(), i.value(2).toInt()});
    // The item before any header: relation 0 and document 0.
    EXPECT_EQ(itens, (QList<QList<int>>{{0, 0, 1}, {relacoes[0], 12345, 3}, {relacoes[1], 12346, 3}}));

    // Renamed once committed; offered no more, and refused by its name.
    EXPECT_TRUE(QFile::exists(QDir(f.conf).filePath(u"_"_s + kSaida)));
    EXPECT_TRUE(ListaArquivosRetorno(f.db, p).arquivos.isEmpty());
    grava(f.conf, kSaida, duasSaidas());
    EXPECT_EQ(ImportaArquivoRetorno(f.db, 1, p, kSaida).mensagem, u"Arquivo já integrado."_s);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM LG_PARCEIROS_STORE_A01_SAIDA"_s).toInt(), 2);
}

TEST(RetornoStoreWMS, AnImpossibleDateRollsTheWholeFileBack)
{
    StoreFixture f;
    f.parametros();
    grava(f.conf, kSaida,
          cabecalho(u"03"_s, 12345) + item(u"04"_s, u"101"_s, 1) +
              cabecalho(u"03"_s, 12346, u"31/02/2024"_s) + item(u"04"_s, u"102"_s, 1));
    const auto p = *LeParametrosParceiro(f.db, 1, 1);
    const ResultadoImportacaoStore r = ImportaArquivoRetorno(f.db, 1, p, kSaida);
    EXPECT_FALSE(r.sucesso);
    EXPECT_TRUE(r.mensagem.startsWith(
        u"Erro ao realizar importação do mestre do lançamento 12346 (linha 3)! msg original:"_s))
        << r.mensagem.toStdString();
    for (const char *tabela : {"LG_PARCEIROS_STORE_A01_SAIDA", "LG_PARCEIROS_STORE_A02_SAIDA",
                               "LG_PARCEIROS_STORE_ARQUIVOS"})
        EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(tabela)).toInt(), 0)
            << tabela;
    EXPECT_TRUE(QFile::exists(QDir(f.conf).filePath(kSaida)));
}

TEST(RetornoStoreWMS, AnInboundConfirmationReleasesTheEntryWhoseQuantitiesAgree)
{
    StoreFixture f;
    f.parametros();
    f.produto(101, u"CERVEJA PILSEN 350ML"_s, 0.35, 0.4);
    f.entrada(1, 501);
    f.entrada(2, 502);
    // Entry 501 confirmed with its 12 units, 502 with 10 of its 12.
    auto cab = [](int doc) {
        QStringList v(61);
        v[0] = u"01"_s;
        v[2] = u"40"_s;
        v[13] = QString::number(doc);
        v[18] = u"04/01/2024"_s;
        v[39] = u"05/01/2024"_s;
        QByteArray out;
        GravaRegistroA01(out, v);
        return out;
    };
    auto it = [](const QString &qtd) {
        QStringList v(40);
        v[0] = u"02"_s;
        v[6] = u"101"_s;
        v[7] = qtd;
        QByteArray out;
        GravaRegistroA02(out, v);
        return out;
    };
    const QString nome = u"ediDe_20240105101500_0002.txt"_s;
    grava(f.conf, nome, cab(501) + it(u"12"_s) + cab(502) + it(u"10"_s));
    const ResultadoImportacaoStore r =
        ImportaArquivoRetorno(f.db, 1, *LeParametrosParceiro(f.db, 1, 1), nome);
    ASSERT_TRUE(r.sucesso) << r.mensagem.toStdString();
    EXPECT_TRUE(r.entrada);
    ASSERT_EQ(r.dados.size(), 2);
    EXPECT_EQ(r.dados.value(0, u"TIPO"_s).toString(), u"CONFERIDO"_s);
    EXPECT_EQ(r.dados.value(1, u"TIPO"_s).toString(), u"DIVERGENTE"_s);
    EXPECT_EQ(f.valor(u"SELECT INTEGRADO_STORE FROM CE_MOVIM_NPROC WHERE LANC = 1"_s).toString(),
              u"S"_s);
    EXPECT_EQ(f.valor(u"SELECT INTEGRADO_STORE FROM CE_MOVIM_NPROC WHERE LANC = 2"_s).toString(),
              u"N"_s);
}

TEST(RetornoStoreWMS, TheFtpCopyIsFetchedAndRenamedOnlyAfterACommittedImport)
{
    tarvo::testing::FakeFtpServer server(u"wms"_s, u"s3nha"_s);
    StoreFixture f;
    f.parametros(server.address(), u"s3nha"_s);
    const QString ruim = u"ediDs_20240105101500_0009.txt"_s;
    server.putFile(u"CONF/"_s + kSaida, duasSaidas());
    server.putFile(u"CONF/"_s + ruim, cabecalho(u"03"_s, 1, u"99/99/2024"_s));
    const auto p = *LeParametrosParceiro(f.db, 1, 1);
    EXPECT_EQ(ListaArquivosRetorno(f.db, p).arquivos, (QStringList{kSaida, ruim}));

    EXPECT_TRUE(ImportaArquivoRetorno(f.db, 1, p, kSaida).sucesso);
    EXPECT_FALSE(ImportaArquivoRetorno(f.db, 1, p, ruim).sucesso);
    const auto remotos = server.files();
    EXPECT_TRUE(remotos.contains(u"CONF/_"_s + kSaida));
    EXPECT_FALSE(remotos.contains(u"CONF/"_s + kSaida));
    // The failed file stays on the server under its name, for another attempt.
    EXPECT_TRUE(remotos.contains(u"CONF/"_s + ruim));
    EXPECT_EQ(ListaArquivosRetorno(f.db, p).arquivos, QStringList{ruim});
}

TEST(RetornoStoreWMS, TwoWorkstationsImportingOneFileImportItOnce)
{
    StoreFixture f;
    f.parametros();
    grava(f.conf, kSaida, duasSaidas());
    const auto p = *LeParametrosParceiro(f.db, 1, 1);
    std::mutex m;
    QStringList mensagens;
    // Both see the local file; only one may rename it, so each reads its own copy.
    const QString outra = QDir(f.pasta.path()).filePath(u"conf2"_s);
    QDir().mkpath(outra);
    QFile::copy(QDir(f.conf).filePath(kSaida), QDir(outra).filePath(kSaida));
    tarvo::testing::onTwoWorkstations(f.t, u"importa retorno"_s, [&](int w, db::Database &db) {
        ParametrosParceiroLog pw = p;
        if (w == 1)
            pw.dirConf = outra;
        const ResultadoImportacaoStore r = ImportaArquivoRetorno(db, 1, pw, kSaida);
        std::lock_guard lock(m);
        mensagens << r.mensagem;
    });
    mensagens.sort();
    EXPECT_EQ(mensagens, (QStringList{u"Arquivo já integrado."_s, u"Captura efetuada com sucesso !"_s}));
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM LG_PARCEIROS_STORE_A01_SAIDA"_s).toInt(), 2);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM LG_PARCEIROS_STORE_A02_SAIDA"_s).toInt(), 7);
}

TEST(RetornoStoreWMS, AValueTooBigForItsColumnFailsTheFileOnBothEngines)
{
    StoreFixture f;
    f.parametros();
    QStringList v(40);
    v[0] = u"04"_s;
    v[6] = u"101"_s;
    v[7] = u"1234567890"_s; // NUMERIC(12,3) holds up to 999999999,999
    QByteArray grande;
    GravaRegistroA02(grande, v);
    grava(f.conf, kSaida, cabecalho(u"03"_s, 12345) + grande);
    const ResultadoImportacaoStore r =
        ImportaArquivoRetorno(f.db, 1, *LeParametrosParceiro(f.db, 1, 1), kSaida);
    EXPECT_FALSE(r.sucesso);
    EXPECT_TRUE(r.mensagem.startsWith(
        u"Erro ao realizar importação do item do lançamento 12345 (linha 2)!"_s))
        << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains(u"QUANTIDADE"_s)) << r.mensagem.toStdString();
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM LG_PARCEIROS_STORE_A01_SAIDA"_s).toInt(), 0);
}

namespace {

// The item line with `bytes` written over it from position `posicao` (counted from 1).
QByteArray itemCom(const QString &produto, const QString &quantidade, int posicao = 0,
                   const QByteArray &bytes = {})
{
    QStringList v(40);
    v[0] = u"04"_s;
    v[6] = produto;
    v[7] = quantidade;
    QByteArray out;
    GravaRegistroA02(out, v);
    if (posicao)
        out.replace(posicao - 1, bytes.size(), bytes);
    return out;
}

} // namespace

// A file saved as UTF-8 is read as UTF-8, as the record reader finds it; what is refused is
// named by its line and field, and nothing of the file stays.
TEST(RetornoStoreWMS, ReadsUtf8AndRefusesByLineAndField)
{
    struct Case {
        const char *what;
        QByteArray linha2;
        const char *mensagem; // empty: imported
    };
    // "CAFE" + blank at positions 53-57 becomes "CAFÉ" in five UTF-8 bytes.
    const Case cases[] = {
        {"UTF-8", itemCom(u"CAFE"_s, u"2,5"_s, 53, "CAF\xC3\x89"), ""},
        {"a negative quantity", itemCom(u"101"_s, u"-2,5"_s),
         "lançamento 12345 (linha 2)! msg original:'"},
        {"a character cut by its field's end", itemCom(u"101"_s, u"2,5"_s, 77, "\xC3\x89"),
         "lançamento 12345 (linha 2)! msg original:CODIGOPRODUTO (posições 53 a 77) corta um"
         " caractere UTF-8."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StoreFixture f;
        f.parametros();
        grava(f.conf, kSaida, cabecalho(u"03"_s, 12345) + c.linha2);
        const ResultadoImportacaoStore r =
            ImportaArquivoRetorno(f.db, 1, *LeParametrosParceiro(f.db, 1, 1), kSaida);
        if (!*c.mensagem) {
            ASSERT_TRUE(r.sucesso) << r.mensagem.toStdString();
            EXPECT_EQ(f.valor(u"SELECT CODIGOPRODUTO FROM LG_PARCEIROS_STORE_A02_SAIDA"_s).toString().trimmed(),
                      u"CAFÉ"_s);
            continue;
        }
        EXPECT_FALSE(r.sucesso);
        EXPECT_TRUE(r.mensagem.contains(QString::fromUtf8(c.mensagem))) << r.mensagem.toStdString();
        EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM LG_PARCEIROS_STORE_A02_SAIDA"_s).toInt(), 0);
    }
}
