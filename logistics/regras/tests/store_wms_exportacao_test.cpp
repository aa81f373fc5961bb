// Sending to the Store WMS: the partner parameters' rules, the files of each page, the
// counters, marks and grouping codes kept only with a whole export, and the FTP upload.

#include "logistics/regras/tests/store_wms_fixture.h"

#include "framework/core/errors.h"
#include "framework/core/registry_store.h"
#include "framework/core/secret_store.h"
#include "framework/testing/fake_ftp_server.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/two_workstations.h"
#include "logistics/regras/lancamento_inicial_store.h"

#include <QFile>

#include <memory>
#include <mutex>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace tarvo::logistics::testing;
using namespace Qt::StringLiterals;

namespace {

QByteArray conteudo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString golden(const char *name)
{
    return QStringLiteral(TARVO_LOGISTICS_DATA "/") + QString::fromLatin1(name);
}

PedidoExportacaoStore pedido(PaginaStoreWMS pagina, QList<int> lotes = {})
{
    PedidoExportacaoStore p;
    p.pagina = pagina;
    p.empresa = 1;
    p.filial = 1;
    p.lotes = std::move(lotes);
    return p;
}

} // namespace

TEST(ParceirosLogParam, TheChecksStopAtTheFirstMissingValue)
{
    struct Case {
        const char *what;
        std::function<void(EdicaoParceiroLog &)> muda;
        bool senhaGravada;
        QString mensagem;
        QString campo;
    };
    const Case cases[] = {
        {"local folders, no FTP", [](EdicaoParceiroLog &e) { e.integracaoVia = 0; }, false, {}, {}},
        {"no send folder", [](EdicaoParceiroLog &e) { e.dirEnvio.clear(); }, false,
         u"É obrigatório o preenchimento do diretório local para envio!"_s, u"DIR_ENVIO"_s},
        {"no confirmation folder", [](EdicaoParceiroLog &e) { e.dirConf = u"  "_s; }, false,
         u"É obrigatório o preenchimento do diretório local para confirmação!"_s, u"DIR_CONF"_s},
        {"FTP without address", [](EdicaoParceiroLog &e) { e.integracaoVia = 1; }, false,
         u"É obrigatório o preenchimento do endereço FTP!"_s, u"FTP_ENDERECO"_s},
        {"FTP without password",
         [](EdicaoParceiroLog &e) {
             e.integracaoVia = 1;
             e.ftpEndereco = u"ftp.wms"_s;
             e.ftpUsuario = u"u"_s;
         },
         false, u"É obrigatório o preenchimento da senha FTP!"_s, u"FTP_SENHA"_s},
        {"FTP with the stored password, no send folder",
         [](EdicaoParceiroLog &e) {
             e.integracaoVia = 1;
             e.ftpEndereco = u"ftp.wms"_s;
             e.ftpUsuario = u"u"_s;
         },
         true, u"É obrigatório o preenchimento da pasta para envio do FTP!"_s, u"FTP_ENVIO"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EdicaoParceiroLog e;
        e.dirEnvio = u"/tmp"_s;
        e.dirConf = u"/tmp"_s;
        c.muda(e);
        const commercial::Recusa r = ValidaCamposParceiroLog(e, c.senhaGravada);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.campo, c.campo);
    }
}

TEST(ParceirosLogParam, ANewRowStartsItsCountersAndAnEmptyPasswordKeepsTheStoredOne)
{
    StoreFixture f;
    const int cod = f.parametros(u"127.0.0.1:2121"_s, u"s3nha"_s);
    EXPECT_EQ(f.valor(u"SELECT CONT_INT_PRD_STORE + CONT_INT_PS_STORE + CONT_INT_PE_STORE"
                      " FROM LG_PARCEIROS_PARAM"_s).toInt(),
              3);
    EXPECT_EQ(f.valor(u"SELECT COD_AGRUPADOR_ENT FROM LG_PARCEIROS_PARAM"_s).toInt(), 0);
    EXPECT_EQ(f.valor(u"SELECT USUARIO_CADASTRO FROM LG_PARCEIROS_PARAM"_s).toString(), u"ANA"_s);
    const QString selada = f.valor(u"SELECT FTP_SENHA FROM LG_PARCEIROS_PARAM"_s).toString();
    EXPECT_TRUE(SecretStore::isSealed(selada));
    EXPECT_FALSE(selada.contains(u"s3nha"_s));

    EdicaoParceiroLog e;
    e.codInt = cod;
    e.codEmp = 1;
    e.codDiv = 1;
    e.dirEnvio = f.envio;
    e.dirConf = f.conf;
    e.integracaoVia = 1;
    e.ftpEndereco = u"127.0.0.1:2121"_s;
    e.ftpUsuario = u"wms"_s;
    e.ftpEnvio = u"ENVIO2"_s;
    e.ftpConf = u"CONF"_s;
    ASSERT_TRUE(GravaParametrosParceiroLog(f.db, e).aceita());
    const auto p = LeParametrosParceiro(f.db, 1, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ftpEnvio, u"ENVIO2"_s);
    EXPECT_EQ(SenhaFtpParceiro(f.db, *p), u"s3nha"_s);
    EXPECT_EQ(f.valor(u"SELECT USUARIO_ALT FROM LG_PARCEIROS_PARAM"_s).toString(), u"ANA"_s);

    // One row per branch.
    EdicaoParceiroLog outra = e;
    outra.codInt = 0;
    outra.senhaDigitada = u"x"_s;
    EXPECT_EQ(GravaParametrosParceiroLog(f.db, outra).campo, u"COD_DIV"_s);
}

TEST(ExportaStoreWMS, RefusalsBeforeAnyFile)
{
    StoreFixture f;
    EXPECT_EQ(ExportaArquivoStore(f.db, pedido(PaginaStoreWMS::Produto)).mensagem,
              u"Necessário criar parametrização para filial posicionada."_s);
    f.parametros();
    f.loteComPedido();
    const ResultadoExportacaoStore r = ExportaArquivoStore(f.db, pedido(PaginaStoreWMS::Saida));
    EXPECT_EQ(r.mensagem, u"Não há lotes selecionados para a geração do arquivo!"_s);
    EXPECT_FALSE(r.sucesso);
    EXPECT_EQ(ExportaArquivoStore(f.db, pedido(PaginaStoreWMS::Cancelamento)).mensagem,
              u"Não há pedidos selecionados para serem exportados!"_s);
    f.db.exec(u"UPDATE LG_PARCEIROS_PARAM SET DIR_ENVIO = ?"_s, {f.envio + u"/nao-existe"_s});
    EXPECT_TRUE(ExportaArquivoStore(f.db, pedido(PaginaStoreWMS::Produto))
                    .mensagem.startsWith(u"Diretório de envio inválido"_s));
    EXPECT_TRUE(f.arquivosEnvio().isEmpty());
    EXPECT_EQ(f.valor(u"SELECT CONT_INT_PRD_STORE FROM LG_PARCEIROS_PARAM"_s).toInt(), 1);
}

TEST(ExportaStoreWMS, TheOutboundForecastWritesTheBatchesOrdersAndTheirProducts)
{
    StoreFixture f;
    f.parametros();
    f.loteComPedido();
    const ResultadoExportacaoStore r = ExportaArquivoStore(f.db, pedido(PaginaStoreWMS::Saida, {7}));
    ASSERT_TRUE(r.sucesso) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, u"Arquivo gerado com sucesso!"_s);
    ASSERT_EQ(r.arquivos.size(), 2);
    EXPECT_TRUE(r.arquivos[0].startsWith(u"ediPrd_"_s) && r.arquivos[0].endsWith(u"_0001.txt"_s));
    EXPECT_TRUE(r.arquivos[1].startsWith(u"ediPs_"_s) && r.arquivos[1].endsWith(u"_0001.txt"_s));
    // Only the finished files, under their own names.
    EXPECT_EQ(f.arquivosEnvio(), QStringList({r.arquivos[0], r.arquivos[1]}));
    tarvo::testing::expectBytesMatchGolden(conteudo(QDir(f.envio).filePath(r.arquivos[0])),
                                           golden("store_wms_produtos_saida.txt"));
    tarvo::testing::expectBytesMatchGolden(conteudo(QDir(f.envio).filePath(r.arquivos[1])),
                                           golden("store_wms_saida.txt"));
    EXPECT_EQ(f.valor(u"SELECT GERADO_STORE FROM VD_LOTE_CADPED WHERE COD_LOTE = 7"_s).toString(),
              u"S"_s);
    EXPECT_EQ(f.valor(u"SELECT CONT_INT_PS_STORE * 10 + CONT_INT_PRD_STORE FROM"
                      " LG_PARCEIROS_PARAM"_s).toInt(),
              22);
    EXPECT_EQ(f.valor(u"SELECT CONT_INT_PE_STORE FROM LG_PARCEIROS_PARAM"_s).toInt(), 1);
    // A sent batch is listed under "Gerados" only.
    EXPECT_TRUE(PesquisaLotesStore(f.db, 1, 1, {}).isEmpty());
    FiltroLotesStore gerados{true, QDate(2024, 3, 1), QDate(2024, 3, 31), 0};
    EXPECT_EQ(PesquisaLotesStore(f.db, 1, 1, gerados).size(), 1);
}

TEST(ExportaStoreWMS, InboundEntriesTakeGroupingCodesAboveTheHighestStored)
{
    StoreFixture f;
    f.parametros();
    // Another branch's row holds the highest code of the table.
    f.db.exec(u"INSERT INTO LG_PARCEIROS_PARAM (COD_INT, COD_EMP, COD_DIV, COD_AGRUPADOR_ENT)"
              " VALUES (99, 1, 2, 41)"_s);
    f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CNPJ, PESSOA) VALUES"
              " (1, 40, 'FABRICA DE BEBIDAS SA', '99888777000166', 'J')"_s);
    f.produto(101, u"CERVEJA PILSEN 350ML"_s, 0.35, 0.4);
    for (int lanc : {1, 2, 3})
        f.entrada(lanc, 500 + lanc);
    const ResultadoExportacaoStore r = ExportaArquivoStore(f.db, pedido(PaginaStoreWMS::Entrada));
    ASSERT_TRUE(r.sucesso) << r.mensagem.toStdString();
    ASSERT_EQ(r.arquivos.size(), 2);
    const QList<QByteArray> linhas =
        conteudo(QDir(f.envio).filePath(r.arquivos[1])).split('\n');
    QList<QByteArray> agrupadores;
    for (const QByteArray &l : linhas) {
        if (l.startsWith("01"))
            agrupadores << l.mid(902, 25).trimmed();
    }
    EXPECT_EQ(agrupadores, (QList<QByteArray>{"42", "43", "44"}));
    EXPECT_EQ(f.valor(u"SELECT COD_AGRUPADOR_ENT FROM LG_PARCEIROS_PARAM WHERE COD_DIV = 1"_s).toInt(),
              44);
    EXPECT_EQ(f.valor(u"SELECT CONT_INT_PE_STORE * 10 + CONT_INT_PRD_STORE + CONT_INT_PS_STORE * 100"
                      " FROM LG_PARCEIROS_PARAM WHERE COD_DIV = 1"_s).toInt(),
              122);
    tarvo::testing::expectBytesMatchGolden(conteudo(QDir(f.envio).filePath(r.arquivos[1])),
                                           golden("store_wms_entrada.txt"));
}

TEST(ExportaStoreWMS, OverFtpTheFilesLandInTheSendFolderOfTheServer)
{
    tarvo::testing::FakeFtpServer server(u"wms"_s, u"s3nha"_s);
    StoreFixture f;
    f.parametros(server.address(), u"s3nha"_s);
    f.loteComPedido();
    const ResultadoExportacaoStore r = ExportaArquivoStore(f.db, pedido(PaginaStoreWMS::Saida, {7}));
    ASSERT_TRUE(r.sucesso) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, u"Arquivo gerado e enviado ao FTP com sucesso!"_s);
    const auto remotos = server.files();
    for (const QString &nome : r.arquivos)
        EXPECT_EQ(remotos.value(u"ENVIO/"_s + nome), conteudo(QDir(f.envio).filePath(nome))) << nome.toStdString();
    EXPECT_EQ(f.valor(u"SELECT CONT_INT_PS_STORE FROM LG_PARCEIROS_PARAM"_s).toInt(), 2);
}

// The upload runs with no transaction open: while the server takes the files, another
// workstation already sees the numbers this export claimed, and the files and batch marks are
// recorded only after the upload.
TEST(ExportaStoreWMS, TheUploadRunsAfterTheClaimIsCommittedAndBeforeTheRecord)
{
    tarvo::testing::FakeFtpServer server(u"wms"_s, u"s3nha"_s);
    StoreFixture f;
    f.parametros(server.address(), u"s3nha"_s);
    f.loteComPedido();
    const db::ConnectionSettings settings = f.t.settings();
    std::mutex m;
    QStringList vistos;
    server.onStored([&](const QString &) {
        // Another workstation, on the server's own thread.
        const std::unique_ptr<db::Database> outra = db::Database::open(settings, u"outra"_s);
        const QString visto =
            outra
                ->scalar(u"SELECT CONT_INT_PS_STORE * 10 + CONT_INT_PRD_STORE FROM"
                         " LG_PARCEIROS_PARAM"_s)
                .toString() +
            u" "_s +
            outra->scalar(u"SELECT GERADO_STORE FROM VD_LOTE_CADPED WHERE COD_LOTE = 7"_s)
                .toString();
        std::lock_guard lock(m);
        vistos << visto;
    });
    const ResultadoExportacaoStore r =
        ExportaArquivoStore(f.db, pedido(PaginaStoreWMS::Saida, {7}));
    server.onStored({});
    ASSERT_TRUE(r.sucesso) << r.mensagem.toStdString();
    // Both files were taken with the counters already raised and the batch not yet marked.
    EXPECT_EQ(vistos, (QStringList{u"22 N"_s, u"22 N"_s}));
    EXPECT_EQ(f.valor(u"SELECT GERADO_STORE FROM VD_LOTE_CADPED WHERE COD_LOTE = 7"_s).toString(),
              u"S"_s);
    EXPECT_EQ(f.arquivosEnvio().size(), 2);
}

TEST(ExportaStoreWMS, AWrongFtpPasswordChangesNothingAndLeavesNoFile)
{
    tarvo::testing::FakeFtpServer server(u"wms"_s, u"s3nha"_s);
    StoreFixture f;
    f.parametros(server.address(), u"errada"_s);
    f.loteComPedido();
    const ResultadoExportacaoStore r = ExportaArquivoStore(f.db, pedido(PaginaStoreWMS::Saida, {7}));
    EXPECT_FALSE(r.sucesso);
    EXPECT_TRUE(r.mensagem.startsWith(u"Falha ao conectar ao FTP! Msg.Original: "_s))
        << r.mensagem.toStdString();
    EXPECT_EQ(r.tipo, u"E"_s);
    EXPECT_GT(r.mensagem.size(), 40);
    EXPECT_TRUE(f.arquivosEnvio().isEmpty()) << f.arquivosEnvio().join(u' ').toStdString();
    EXPECT_TRUE(server.files().isEmpty());
    EXPECT_EQ(f.valor(u"SELECT GERADO_STORE FROM VD_LOTE_CADPED WHERE COD_LOTE = 7"_s).toString(),
              u"N"_s);
    EXPECT_EQ(f.valor(u"SELECT CONT_INT_PS_STORE + CONT_INT_PRD_STORE FROM LG_PARCEIROS_PARAM"_s)
                  .toInt(),
              2);
}

TEST(ExportaStoreWMS, TwoWorkstationsExportingForOneBranchTakeTwoCounters)
{
    StoreFixture f;
    f.parametros();
    f.produto(101, u"CERVEJA PILSEN 350ML"_s, 0.35, 0.4);
    std::mutex m;
    QStringList nomes;
    tarvo::testing::onTwoWorkstations(f.t, u"exporta produtos"_s, [&](int, db::Database &db) {
        const ResultadoExportacaoStore r = ExportaArquivoStore(db, pedido(PaginaStoreWMS::Produto));
        std::lock_guard lock(m);
        nomes += r.arquivos;
    });
    ASSERT_EQ(nomes.size(), 2);
    nomes.sort();
    EXPECT_TRUE(nomes[0].endsWith(u"_0001.txt"_s)) << nomes.join(u' ').toStdString();
    EXPECT_TRUE(nomes[1].endsWith(u"_0002.txt"_s)) << nomes.join(u' ').toStdString();
    EXPECT_EQ(f.valor(u"SELECT CONT_INT_PRD_STORE FROM LG_PARCEIROS_PARAM"_s).toInt(), 3);
}

TEST(ExportaStoreWMS, AnErrorInAnyRecordFailsTheWholeExport)
{
    StoreFixture f;
    f.parametros();
    f.loteComPedido();
    // The items of the batch's order cannot be read: the unit price only they read is gone.
    f.db.exec(u"ALTER TABLE PV_PED_ITEM RENAME COLUMN VR_UNIT TO VR_UNIT_FORA"_s);
    const ResultadoExportacaoStore r = ExportaArquivoStore(f.db, pedido(PaginaStoreWMS::Saida, {7}));
    f.db.exec(u"ALTER TABLE PV_PED_ITEM RENAME COLUMN VR_UNIT_FORA TO VR_UNIT"_s);
    EXPECT_FALSE(r.sucesso);
    EXPECT_TRUE(r.mensagem.startsWith(u"Erro ao pesquisar itens para envio. Msg Orig.: "_s))
        << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains(u"VR_UNIT"_s, Qt::CaseInsensitive)) << r.mensagem.toStdString();
    EXPECT_TRUE(r.arquivos.isEmpty());
    EXPECT_TRUE(f.arquivosEnvio().isEmpty()) << f.arquivosEnvio().join(u' ').toStdString();
    EXPECT_EQ(f.valor(u"SELECT GERADO_STORE FROM VD_LOTE_CADPED WHERE COD_LOTE = 7"_s).toString(),
              u"N"_s);
    EXPECT_EQ(f.valor(u"SELECT CONT_INT_PS_STORE + CONT_INT_PRD_STORE FROM LG_PARCEIROS_PARAM"_s)
                  .toInt(),
              2);
}

TEST(ExportaStoreWMS, TickedCancelledOrdersGoAsAnInboundForecast)
{
    StoreFixture f;
    f.parametros();
    f.loteComPedido();
    f.db.exec(u"UPDATE VD_LOTE_CADPED SET GERADO_STORE = 'S'"_s);
    f.db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'C', DATA_HORA_CANCEL = ?"_s,
              {QDateTime(QDate(2024, 3, 7), QTime(15, 0))});
    const db::RowSet lista =
        PesquisaCanceladosStore(f.db, 1, 1, QDate(2024, 3, 7), QDate(2024, 3, 7));
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.value(0, u"INFORMACAOADICIONAL1"_s).toString(), u"C"_s);
    EXPECT_TRUE(PesquisaCanceladosStore(f.db, 1, 1, QDate(2024, 3, 8), QDate(2024, 3, 9)).isEmpty());
    PedidoExportacaoStore p = pedido(PaginaStoreWMS::Cancelamento);
    p.cancelados = lista;
    const ResultadoExportacaoStore r = ExportaArquivoStore(f.db, p);
    ASSERT_TRUE(r.sucesso) << r.mensagem.toStdString();
    ASSERT_EQ(r.arquivos.size(), 1);
    EXPECT_TRUE(r.arquivos[0].startsWith(u"ediPe_"_s));
    const QList<QByteArray> linhas = conteudo(QDir(f.envio).filePath(r.arquivos[0])).split('\n');
    ASSERT_EQ(linhas.size(), 4); // a header, two items and the end
    EXPECT_EQ(linhas[0].left(2), QByteArray("01"));
    EXPECT_EQ(linhas[0].mid(213, 10).trimmed(), QByteArray("12345"));
    EXPECT_EQ(linhas[0].mid(527, 25).trimmed(), QByteArray("C"));
    EXPECT_EQ(linhas[0].mid(902, 25).trimmed(), QByteArray("1"));
    EXPECT_EQ(linhas[1].left(2), QByteArray("02"));
    EXPECT_EQ(f.valor(u"SELECT CONT_INT_PE_STORE * 10 + CONT_INT_PRD_STORE FROM"
                      " LG_PARCEIROS_PARAM"_s).toInt(),
              21);
}

TEST(LancamentoInicialStore, TheCurrentCompanysStockGoesToTheConfiguredFile)
{
    StoreFixture f;
    IdentificacaoStore id;
    EXPECT_EQ(GeraLancamentoInicialStore(f.db, 1, id).mensagem,
              u"Configure o lançamento inicial do Store WMS: falta o valor"
              " ARQUIVO_LANCAMENTO_INICIAL na chave "_s + chaveIdentificacaoStore() + u"."_s);
    f.produto(101, u"CERVEJA PILSEN 350ML"_s, 0.35, 0.4);
    f.produto(102, u"REFRIGERANTE 2L"_s, 2, 2.1);
    f.db.exec(u"UPDATE CE_PRODUTOS SET ESTOQUE = 0 WHERE COD_PROD = 102"_s);
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, ESTOQUE) VALUES (2, 900, 50)"_s);
    registryWrite(chaveIdentificacaoStore(), u"ARQUIVO_LANCAMENTO_INICIAL"_s,
                  QDir(f.envio).filePath(u"ENTRADA_ESTOQUE.TXT"_s));
    registryWrite(chaveIdentificacaoStore(), u"CNPJ_DEPOSITANTE"_s, u"11222333000181"_s);
    registryWrite(chaveIdentificacaoStore(), u"CNPJ_EMPRESA"_s, u"99888777000166"_s);
    registryWrite(chaveIdentificacaoStore(), u"NOME"_s, u"DISTRIBUIDORA EXEMPLO"_s);
    id = LeIdentificacaoStore();
    const ResultadoStore r = GeraLancamentoInicialStore(f.db, 1, id);
    EXPECT_EQ(r.mensagem, u"Concluída geração"_s);
    const QList<QByteArray> linhas =
        conteudo(QDir(f.envio).filePath(u"ENTRADA_ESTOQUE.TXT"_s)).split('\n');
    ASSERT_EQ(linhas.size(), 3); // the header, product 101 only, the end
    EXPECT_EQ(linhas[0].mid(2, 15).trimmed(), QByteArray("11222333000181"));
    EXPECT_EQ(linhas[0].mid(47, 40).trimmed(), QByteArray("DISTRIBUIDORA EXEMPLO"));
    EXPECT_EQ(linhas[1].mid(52, 25).trimmed(), QByteArray("101"));
    EXPECT_EQ(linhas[1].mid(77, 20), QByteArray("00000000000000100000"));
    EXPECT_EQ(linhas[1].mid(542, 20), QByteArray("00000000000002500000"));
}
