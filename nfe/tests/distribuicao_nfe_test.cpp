// The distribution of NF-e files by e-mail: the list's filters and selections, the recipients,
// the message as the server receives it, the mark, the batch with a refused recipient, and the
// rebuild of the distribution files with its logs.

#include "framework/core/app_home.h"
#include "framework/core/ry_email.h"
#include "framework/core/secret_store.h"
#include "framework/db/dataset.h"
#include "nfe/distribuicao_nfe.h"
#include "nfe/tests/distribuicao_nfe_fixture.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

using FD = FiltroDistribuicao;

TEST(DistribuicaoNFeFiltros, EachFilterRefusesItsMissingInputWithItsText)
{
    struct Caso {
        FD filtro;
        const char *ini, *fim, *serie, *dIni, *dFim, *texto;
        const char *mensagem, *controle; // "" passes
    } casos[] = {
        {FD::NF, "", "", "", "", "", "", "Informe o Nº Inicial!", "edtIntIni"},
        {FD::NF, "1", "", "1", "", "", "", "Informe o Nº Final!", "edtIntFim"},
        {FD::NF, "1", "9", " ", "", "", "", "Informe a Série!", "edtSerie"},
        {FD::NF, "1", "9", "1", "", "", "", "", ""},
        {FD::Periodo, "", "", "", "  /  /  ", "02/05/24", "", "Informe a data inicial!",
         "mskDatIni"},
        {FD::Periodo, "", "", "", "01/05/24", "  /  /  ", "", "Informe a data final!", "mskDatFim"},
        {FD::Periodo, "", "", "", "31/02/24", "02/05/24", "", "Informe a data inicial!",
         "mskDatIni"},
        {FD::Periodo, "", "", "", "01/05/24", "02/05/24", "", "", ""},
        {FD::Usuario, "", "", "", "  /  /  ", "  /  /  ", "", "Informe o usuário!",
         "edtTxtPesquisa"},
        {FD::Usuario, "", "", "", "  /  /  ", "02/05/24", "ANA", "Informe a data inicial!",
         "mskDatIni"},
        {FD::Usuario, "", "", "", "01/05/24", "02/05/24", "ANA", "", ""},
        {FD::LoteDigitacao, "", "", "", "", "", "", "Informe o lote de digitação!", "edtIntFim"},
        {FD::LoteDigitacao, "", "12", "", "", "", "", "", ""},
        {FD::RomaneioCarga, "", " ", "", "", "", "", "Informe o romaneio de carga!", "edtIntFim"},
        {FD::RomaneioCarga, "", "3", "", "", "", "", "", ""},
        {FD::Cliente, "", "", "", "", "", "", "", ""},
    };
    for (const Caso &c : casos) {
        EntradasPesquisaDistribuicao e;
        e.filtro = c.filtro;
        e.numeroInicial = QString::fromUtf8(c.ini);
        e.numeroFinal = QString::fromUtf8(c.fim);
        e.serie = QString::fromUtf8(c.serie);
        e.dataInicial = QString::fromUtf8(c.dIni);
        e.dataFinal = QString::fromUtf8(c.dFim);
        e.texto = QString::fromUtf8(c.texto);
        const auto falha = ValidaPesquisa(e);
        const QString onde = QString::number(int(c.filtro)) + u" "_s + e.numeroFinal +
                             e.dataInicial + e.texto;
        if (*c.mensagem == 0) {
            EXPECT_FALSE(falha.has_value()) << onde.toStdString();
            continue;
        }
        ASSERT_TRUE(falha.has_value()) << onde.toStdString();
        EXPECT_EQ(falha->mensagem, QString::fromUtf8(c.mensagem)) << onde.toStdString();
        EXPECT_EQ(falha->controle, QString::fromUtf8(c.controle)) << onde.toStdString();
    }
}

class DistribuicaoNFeTest : public ::testing::Test {
protected:
    DistribuicaoWorld w;

    ResultadoDistribuicao distribui(PedidoDistribuicao p)
    {
        p.empresa = 1;
        p.filial = 1;
        return DistribuiNFe(w.dm, p, w.ambiente());
    }
    PedidoDistribuicao lote(TipoArquivoDistribuicao tipo = TipoArquivoDistribuicao::Distribuicao)
    {
        PedidoDistribuicao p;
        p.individual = false;
        p.tipo = tipo;
        return p;
    }
};

TEST_F(DistribuicaoNFeTest, TheListHoldsAuthorisedNotesWithAnAddressOfTheCompanyAndBranch)
{
    // 10: main address. 11: no protocol. 12: customer 2 whose only address lacks "@" and whose
    // contact is not fiscal. 13: customer 3 with no main address but a fiscal contact. 14: a
    // supplier's invoice. 15: a supplier without address. 16: another company's note.
    const int semArroba = w.f.addCustomer(u"Sem Arroba Ltda"_s);
    w.exec("UPDATE TCLIENTES SET EMAIL = 'compras.cliente.com.br' WHERE COD_CLI = ?", {semArroba});
    w.exec("INSERT INTO TCLIENTES_CONTATOS_ADICIONAIS (COD_EMP, COD_CLI, COD_CONTATO, EMAIL,"
           " FISCAL) VALUES (1, ?, 1, 'vendas@semarroba.com.br', 'N')",
           {semArroba});
    const int soContato = w.f.addCustomer(u"Só Contato Ltda"_s);
    w.exec("UPDATE TCLIENTES SET EMAIL = NULL WHERE COD_CLI = ?", {soContato});
    w.exec("INSERT INTO TCLIENTES_CONTATOS_ADICIONAIS (COD_EMP, COD_CLI, COD_CONTATO, EMAIL,"
           " FISCAL) VALUES (1, ?, 1, 'fiscal@socontato.com.br', 'S')",
           {soContato});
    w.fornecedor(40, "Fornecedor Devolução Ltda", "nfe@fornecedor.com.br");
    w.fornecedor(41, "Fornecedor Sem Email", "");
    w.exec("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, EMAIL)"
           " VALUES (2, 1, 'Outra Empresa', 'outra@empresa.com.br')");
    w.nota({.nf = 10});
    w.nota({.nf = 11, .protocolo = QString()});
    w.nota({.nf = 12, .codCli = semArroba});
    w.nota({.nf = 13, .codCli = soContato});
    w.nota({.nf = 14, .codCli = 40, .cpg = 99});
    w.nota({.nf = 15, .codCli = 41, .cpg = 99});
    w.nota({.nf = 16, .codEmp = 2, .arquivos = false});

    EXPECT_EQ(w.lista(DistribuicaoWorld::periodo()), (QList<int>{10, 13, 14}));
    db::Dataset &d = w.dm.adodtsDistribuicaoNfe;
    ASSERT_TRUE(d.Locate(u"NF"_s, 14));
    EXPECT_EQ(d.FieldByName(u"RAZAO_SOCIAL"_s).AsString(), u"Fornecedor Devolução Ltda"_s);
    EXPECT_EQ(d.FieldByName(u"EMAIL_DESTINATARIO"_s).AsString(), u"nfe@fornecedor.com.br"_s);
    EXPECT_EQ(d.FieldByName(u"SITUACAO"_s).AsString(), u"Autorizado o uso da NF-e"_s);
    ASSERT_TRUE(d.Locate(u"NF"_s, 13));
    EXPECT_EQ(d.FieldByName(u"EMAIL_DESTINATARIO"_s).AsString(), u"fiscal@socontato.com.br"_s);

    // The empty flag gives the empty list, whatever the filters.
    PesquisaNotas(w.dm, 1, 1, true, false, DistribuicaoWorld::periodo());
    EXPECT_TRUE(d.IsEmpty());
}

TEST_F(DistribuicaoNFeTest, EachFilterSelectsItsNotesWithTheTypedValuesBound)
{
    w.f.addCustomer(u"D'Ávila Comércio Ltda"_s);
    w.nota({.nf = 20, .emissao = {2024, 5, 1}, .userCad = u"ANA"_s});
    w.nota({.nf = 21, .codCli = 2, .emissao = {2024, 5, 31}, .userCad = u"BRUNO"_s});
    w.nota({.nf = 22, .serie = u"2"_s, .emissao = {2024, 6, 1}, .flagDistrib = u"S"_s});
    w.nota({.nf = 23, .status = u"1"_s, .flag = u"C"_s, .emissao = {2024, 5, 10}});
    w.exec("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_LOTE, NF) VALUES"
           " (1, 501, 1, 1, 77, 21), (1, 502, 1, 1, 77, 0), (1, 503, 1, 1, 78, 20)");
    w.exec("INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO) VALUES"
           " (1, 9, 22, 'NF'), (1, 9, 20, 'PD')");

    struct Caso {
        FD filtro;
        const char *ini, *fim, *serie, *dIni, *dFim, *texto;
        bool naoDistribuidos;
        TipoArquivoDistribuicao tipo;
        QList<int> esperadas;
    } casos[] = {
        {FD::NF, "20", "23", "1", "", "", "", false, TipoArquivoDistribuicao::Distribuicao,
         {20, 21, 23}},
        {FD::NF, "20", "22", "2", "", "", "", false, TipoArquivoDistribuicao::Distribuicao, {22}},
        {FD::Periodo, "", "", "", "01/05/24", "31/05/24", "", false,
         TipoArquivoDistribuicao::Distribuicao, {20, 21, 23}},
        {FD::Periodo, "", "", "", "01/05/24", "30/06/24", "", true,
         TipoArquivoDistribuicao::Distribuicao, {20, 21, 23}},
        {FD::Periodo, "", "", "", "01/05/24", "30/06/24", "", false,
         TipoArquivoDistribuicao::Cancelamento, {23}},
        {FD::Usuario, "", "", "", "01/05/24", "30/06/24", "run", false,
         TipoArquivoDistribuicao::Distribuicao, {21}},
        {FD::Cliente, "", "", "", "", "", "d'ávila", false, TipoArquivoDistribuicao::Distribuicao,
         {21}},
        {FD::Cliente, "", "", "", "", "", "' OR 1=1 --", false,
         TipoArquivoDistribuicao::Distribuicao, {}},
        {FD::LoteDigitacao, "", "77", "", "", "", "", false, TipoArquivoDistribuicao::Distribuicao,
         {21}},
        {FD::RomaneioCarga, "", "9", "", "", "", "", false, TipoArquivoDistribuicao::Distribuicao,
         {22}},
    };
    for (const Caso &c : casos) {
        EntradasPesquisaDistribuicao e;
        e.filtro = c.filtro;
        e.numeroInicial = QString::fromUtf8(c.ini);
        e.numeroFinal = QString::fromUtf8(c.fim);
        e.serie = QString::fromUtf8(c.serie);
        e.dataInicial = QString::fromUtf8(c.dIni);
        e.dataFinal = QString::fromUtf8(c.dFim);
        e.texto = QString::fromUtf8(c.texto).toUpper();
        e.somenteNaoDistribuidos = c.naoDistribuidos;
        e.tipo = c.tipo;
        EXPECT_EQ(w.lista(e), c.esperadas)
            << int(c.filtro) << " " << c.ini << c.fim << c.serie << c.texto;
    }
}

TEST_F(DistribuicaoNFeTest, RecipientsAreTheSupplierAloneOrTheMainAddressAndFiscalContacts)
{
    w.contato(1, "fiscal@cliente.com.br", "S");
    w.contato(2, "comercial@cliente.com.br", "N");
    w.contato(3, "COMPRAS@cliente.com.br", "S"); // the main address again
    w.fornecedor(40, "Fornecedor Devolução Ltda", "nfe@fornecedor.com.br");
    w.nota({.nf = 30});
    w.nota({.nf = 31, .codCli = 40, .cpg = 99});

    w.lista(DistribuicaoWorld::periodo());
    const ResultadoDistribuicao r = distribui(lote());
    ASSERT_TRUE(r.falha.isEmpty()) << r.falha.toStdString();
    ASSERT_EQ(r.enviadas(), 2);
    const auto mails = w.smtp.messages();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails[0].recipients,
              (QStringList{u"compras@cliente.com.br"_s, u"fiscal@cliente.com.br"_s}));
    EXPECT_EQ(mails[1].recipients, QStringList{u"nfe@fornecedor.com.br"_s});
    EXPECT_EQ(mails[0].mailFrom, u"vendas@exemplo.com.br"_s);
    EXPECT_TRUE(mails[0].overTls);
}

TEST_F(DistribuicaoNFeTest, TheServerReceivesTheSubjectTheBodyLinesAndTheXmlThenThePdf)
{
    w.exec("UPDATE NFE_PARAMETROS SET HAB_ENVIO_PDF_DANFE_DISTRIBUICAO = 'S'");
    w.nota({.nf = 40});
    w.lista(DistribuicaoWorld::periodo());
    PedidoDistribuicao p;
    p.mensagem = u"Entrega na terça-feira."_s;
    const ResultadoDistribuicao r = distribui(p);
    ASSERT_EQ(r.enviadas(), 1) << (r.notas.isEmpty() ? r.falha : r.notas[0].erro).toStdString();

    const QStringList linhas{
        u"Nota Fiscal: 40"_s,
        u"Série: 1"_s,
        u"Chave de Acesso: "_s + DistribuicaoWorld::chave(40),
        u"Data de Emissão: 02/05/2024"_s,
        u"Situação: Autorizado o uso da NF-e"_s,
        u"Emitente: Distribuidora Teste Ltda"_s,
        u"CNPJ: 12345678000195"_s,
        QString(),
        u"Destinatário: Mercado Bom Preço Ltda"_s,
        u"CNPJ: 11222333000181"_s,
        QString(),
        u"Entrega na terça-feira."_s,
        QString(),
        u"Obrigado pela preferência."_s,
        QString(),
        u"Powered by Tarvo - www.tarvo.com.br"_s,
    };
    // The message carries its lines ended by a carriage return alone...
    const ParametrosDistribuicao par = LeParametrosDistribuicao(w.dm, 1, 1);
    w.lista(DistribuicaoWorld::periodo());
    const MensagemDistribuicao m =
        MontaMensagemDistribuicao(par, NotaDaLinha(w.dm.adodtsDistribuicaoNfe),
                                  TipoArquivoDistribuicao::Distribuicao, p.mensagem);
    EXPECT_EQ(m.assunto, u"Arquivo de Distribuição da NF-e 40"_s);
    EXPECT_EQ(m.corpo, linhas.join(u'\r'));
    EXPECT_FALSE(m.corpo.contains(u'\n'));

    // ...which SMTP carries as CR LF, the only line end it allows.
    const auto mails = w.smtp.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].data.contains("Subject: " + email_detail::encodeHeaderText(m.assunto)));
    EXPECT_TRUE(mails[0].data.contains("X-Priority: 1"));
    const QString texto = QString::fromUtf8(textoDaMensagem(mails[0].data));
    EXPECT_EQ(texto.split(u"\r\n"_s).mid(0, linhas.size()), linhas);
    EXPECT_EQ(anexosDaMensagem(mails[0].data),
              (QStringList{u"DISTR_NFE_"_s + DistribuicaoWorld::chave(40) + u".xml"_s,
                           u"DANFE_40_1.PDF"_s}));
    // The PDF went with the sending.
    ASSERT_EQ(w.pdfs.size(), 1);
    EXPECT_FALSE(QFile::exists(w.pdfs[0]));

    // The mark: the list's EMAIL, the user's name and the server's time.
    EXPECT_EQ(w.marca(40, "NFE_FLAG_DISTRIB").toString(), u"S"_s);
    EXPECT_EQ(w.marca(40, "NFE_USER_ULTDISTRIB").toString(), u"ANA"_s);
    EXPECT_EQ(w.marca(40, "NFE_EMAIL_ULTDISTRIB").toString(), u"compras@cliente.com.br"_s);
    EXPECT_TRUE(w.marca(40, "NFE_DT_ULTDISTRIB").toDateTime().isValid());
}

TEST_F(DistribuicaoNFeTest, ARefusedRecipientLeavesItsNoteUnmarkedAndNamedAtTheEnd)
{
    tarvo::testing::FakeSmtpConfig config;
    config.refusedRecipients = {u"nfe@fornecedor.com.br"_s};
    DistribuicaoWorld recusa(config);
    recusa.fornecedor(40, "Fornecedor Devolução Ltda", "nfe@fornecedor.com.br");
    recusa.nota({.nf = 50});
    recusa.nota({.nf = 51, .codCli = 40, .cpg = 99});
    recusa.nota({.nf = 52});
    recusa.lista(DistribuicaoWorld::periodo());
    PedidoDistribuicao p = lote();
    p.empresa = 1;
    p.filial = 1;
    int feitas = 0, total = 0;
    AmbienteDistribuicao a = recusa.ambiente();
    a.chamador.inicioLote = [&](int n) { total = n; };
    a.chamador.notaFeita = [&](int n) { feitas = n; };
    const ResultadoDistribuicao r = DistribuiNFe(recusa.dm, p, a);

    EXPECT_TRUE(r.falha.isEmpty());
    EXPECT_EQ(total, 3);
    EXPECT_EQ(feitas, 3);
    EXPECT_EQ(r.enviadas(), 2);
    EXPECT_EQ(recusa.marca(50, "NFE_FLAG_DISTRIB").toString(), u"S"_s);
    EXPECT_TRUE(recusa.marca(51, "NFE_FLAG_DISTRIB").isNull());
    EXPECT_EQ(recusa.marca(52, "NFE_FLAG_DISTRIB").toString(), u"S"_s);
    const FimDistribuicao fim = MensagemFimDistribuicao(p, r);
    EXPECT_EQ(fim.tipo, u"E"_s);
    EXPECT_TRUE(fim.texto.startsWith(u"Fim do envio automático das NFes. Verifique com os "
                                     "destinatários se todos receberam seus arquivos "
                                     "corretamente.\r\rNFe(s) não enviada(s): 1 de 3\rNF 51 "
                                     "Série 1: "_s))
        << fim.texto.toStdString();
    EXPECT_FALSE(fim.texto.contains(u"NF 50"_s));
}

TEST_F(DistribuicaoNFeTest, RegisterAddressesAreCheckedAndStrippedOfLineBreaks)
{
    struct Caso {
        const char *texto;
        QStringList validos, invalidos;
    } casos[] = {
        {"a@b.com.br, c@d.com", {u"a@b.com.br"_s, u"c@d.com"_s}, {}},
        {"a@b.com.br\r\nRCPT TO:<x@y.com>", {}, {u"a@b.com.brRCPT TO:<x@y.com>"_s}},
        {"fiscal@cliente.com.br\r\n", {u"fiscal@cliente.com.br"_s}, {}},
        {"sem-arroba.com.br; ok@cliente.com.br", {u"ok@cliente.com.br"_s}, {u"sem-arroba.com.br"_s}},
        {"a@b.com, A@B.COM, ,", {u"a@b.com"_s}, {}},
    };
    for (const Caso &c : casos) {
        const EnderecosDistribuicao e = SeparaEnderecos(QString::fromUtf8(c.texto));
        EXPECT_EQ(e.validos, c.validos) << c.texto;
        EXPECT_EQ(e.invalidos, c.invalidos) << c.texto;
    }

    // A fiscal contact with a broken address is left out and named; the note still goes.
    w.contato(1, "fiscal@@cliente.com.br", "S");
    w.nota({.nf = 55});
    w.lista(DistribuicaoWorld::periodo());
    PedidoDistribuicao p;
    const ResultadoDistribuicao r = distribui(p);
    ASSERT_EQ(r.enviadas(), 1);
    EXPECT_EQ(w.smtp.messages()[0].recipients, QStringList{u"compras@cliente.com.br"_s});
    const FimDistribuicao fim = MensagemFimDistribuicao(p, r);
    EXPECT_EQ(fim.texto, u"Arquivo XML da NFe 55 enviado para compras@cliente.com.br com "
                         "sucesso!\rEndereços inválidos não usados: fiscal@@cliente.com.br"_s);
}

TEST_F(DistribuicaoNFeTest, TheAlternativeAddressIsNamedWhileTheMarkRecordsTheListsAddress)
{
    w.nota({.nf = 60});
    w.lista(DistribuicaoWorld::periodo());
    PedidoDistribuicao p;
    p.modo = ModoDistribuicao::Alternativo;
    const ResultadoDistribuicao r = distribui(p);
    ASSERT_EQ(r.enviadas(), 1);
    EXPECT_EQ(w.smtp.messages()[0].recipients, QStringList{u"fiscal@exemplo.com.br"_s});
    EXPECT_EQ(MensagemFimDistribuicao(p, r).texto,
              u"Arquivo XML da NFe 60 enviado para fiscal@exemplo.com.br com sucesso!"_s);
    EXPECT_EQ(w.marca(60, "NFE_EMAIL_ULTDISTRIB").toString(), u"compras@cliente.com.br"_s);
}

TEST_F(DistribuicaoNFeTest, FreeAddressesInABatchTakeEveryNote)
{
    w.nota({.nf = 61});
    w.nota({.nf = 62});
    w.lista(DistribuicaoWorld::periodo());
    PedidoDistribuicao p = lote();
    p.modo = ModoDistribuicao::Livre;
    p.enderecos = u"contador@escritorio.com.br,dono@cliente.com.br"_s;
    const ResultadoDistribuicao r = distribui(p);
    ASSERT_EQ(r.enviadas(), 2);
    for (const auto &mail : w.smtp.messages())
        EXPECT_EQ(mail.recipients,
                  (QStringList{u"contador@escritorio.com.br"_s, u"dono@cliente.com.br"_s}));
    EXPECT_EQ(w.marca(62, "NFE_EMAIL_ULTDISTRIB").toString(), u"compras@cliente.com.br"_s);
}

TEST_F(DistribuicaoNFeTest, AMissingDistributionFileIsMadeBeforeTheMessageOnlyForItsType)
{
    w.nota({.nf = 65, .arquivos = false});
    GravaArquivoNFe(w.arquivoAssinado(65), DistribuicaoWorld::assinado(65));
    // The batch answer that holds the note's protocol.
    GravaArquivoNFe(
        w.raiz() + u"/lotes/RETLOTPRO0007_351000000000001.xml"_s,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><retConsReciNFe xmlns=\"http://www.portalfiscal"
        ".inf.br/nfe\" versao=\"4.00\"><tpAmb>1</tpAmb><verAplic>SP</verAplic><nRec>"
        "351000000000001</nRec><cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
        "<dhRecbto>2024-05-02T14:10:00-03:00</dhRecbto><protNFe versao=\"4.00\"><infProt>"
        "<tpAmb>1</tpAmb><verAplic>SP</verAplic><chNFe>" +
            DistribuicaoWorld::chave(65).toLatin1() +
            "</chNFe><dhRecbto>2024-05-02T14:10:00-03:00</dhRecbto><nProt>135240000000065</nProt>"
            "<digVal>x</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
            "</infProt></protNFe></retConsReciNFe>");
    w.lista(DistribuicaoWorld::periodo());

    PedidoDistribuicao original;
    original.tipo = TipoArquivoDistribuicao::XmlOriginal;
    ASSERT_EQ(distribui(original).enviadas(), 1);
    EXPECT_FALSE(QFile::exists(w.arquivoDistribuicao(65)));

    const ResultadoDistribuicao r = distribui(PedidoDistribuicao());
    ASSERT_EQ(r.enviadas(), 1) << (r.notas.isEmpty() ? r.falha : r.notas[0].erro).toStdString();
    ASSERT_TRUE(QFile::exists(w.arquivoDistribuicao(65)));
    EXPECT_TRUE(LeArquivoNFe(w.arquivoDistribuicao(65)).contains("<nProt>135240000000065</nProt>"));
    EXPECT_EQ(anexosDaMensagem(w.smtp.messages().last().data),
              QStringList{u"DISTR_NFE_"_s + DistribuicaoWorld::chave(65) + u".xml"_s});
}

// Neither the file nor the batch answer it is made from: the note stays unsent with the reason.
TEST_F(DistribuicaoNFeTest, AFileThatCannotBeMadeSaysWhyTheMessageDidNotGo)
{
    w.nota({.nf = 66, .arquivos = false});
    w.lista(DistribuicaoWorld::periodo());
    const ResultadoDistribuicao r = distribui(PedidoDistribuicao());
    ASSERT_EQ(r.notas.size(), 1) << r.falha.toStdString();
    EXPECT_FALSE(r.notas[0].enviada);
    EXPECT_TRUE(
        r.notas[0].erro.startsWith(u"Não foi possível gerar o arquivo de distribuição da NF-e: "_s))
        << r.notas[0].erro.toStdString();
    EXPECT_TRUE(w.smtp.messages().isEmpty());
}

TEST_F(DistribuicaoNFeTest, CancellationSendsTheCancellationFileAndNeverTheDanfe)
{
    w.exec("UPDATE NFE_PARAMETROS SET HAB_ENVIO_PDF_DANFE_DISTRIBUICAO = 'S'");
    w.nota({.nf = 70, .status = u"1"_s, .flag = u"C"_s});
    GravaArquivoNFe(w.pastaCancelamento() + u"RETCANC_"_s + DistribuicaoWorld::chave(70) +
                        u".xml"_s,
                    "<retEvento/>");
    w.lista(DistribuicaoWorld::periodo(TipoArquivoDistribuicao::Cancelamento));
    PedidoDistribuicao p;
    p.tipo = TipoArquivoDistribuicao::Cancelamento;
    const ResultadoDistribuicao r = distribui(p);
    ASSERT_EQ(r.enviadas(), 1) << (r.notas.isEmpty() ? r.falha : r.notas[0].erro).toStdString();
    EXPECT_TRUE(w.danfes.isEmpty());
    const QByteArray data = w.smtp.messages()[0].data;
    EXPECT_EQ(anexosDaMensagem(data),
              QStringList{u"RETCANC_"_s + DistribuicaoWorld::chave(70) + u".xml"_s});
    EXPECT_TRUE(data.contains(
        "Subject: " + email_detail::encodeHeaderText(u"Arquivo de Cancelamento da NF-e 70"_s)));
    EXPECT_TRUE(QString::fromUtf8(textoDaMensagem(data)).contains(u"Situação: NF-e Cancelada"_s));

    // The three kinds of cancellation file, and none for another value.
    ParametrosDistribuicao par;
    par.pastaCancelamento = u"/canc/"_s;
    const struct {
        int tipo;
        QString nome;
    } tipos[] = {{0, u"/canc/DADOS CANCELAMENTO/DADOSMSGCANC_K.xml"_s},
                 {1, u"/canc/RETCANC_K.xml"_s},
                 {2, u"/canc/DISTRIB_PROCEVENTONFE/ProcEventoNFe_K.xml"_s},
                 {3, QString()}};
    for (const auto &t : tipos) {
        par.tipoArqCancelamento = t.tipo;
        EXPECT_EQ(ArquivoCancelamentoNota(par, u"K"_s), t.nome) << t.tipo;
    }
}

TEST_F(DistribuicaoNFeTest, WithoutADanfeTheMessageGoesWithTheXmlAlone)
{
    w.exec("UPDATE NFE_PARAMETROS SET HAB_ENVIO_PDF_DANFE_DISTRIBUICAO = 'S'");
    w.nota({.nf = 75});
    w.lista(DistribuicaoWorld::periodo());
    PedidoDistribuicao p;
    p.empresa = 1;
    p.filial = 1;
    p.tipo = TipoArquivoDistribuicao::XmlOriginal;
    AmbienteDistribuicao a = w.ambiente();
    a.danfe = [](TdmNFe &, const NotaDanfe &, const QString &,
                 const PerguntaSemLogotipo &) -> QString { throw Error(u"sem DANFE"_s); };
    const ResultadoDistribuicao r = DistribuiNFe(w.dm, p, a);
    ASSERT_EQ(r.enviadas(), 1);
    EXPECT_EQ(anexosDaMensagem(w.smtp.messages()[0].data),
              QStringList{QFileInfo(w.arquivoAssinado(75)).fileName()});
}

TEST_F(DistribuicaoNFeTest, OnlyTheSignedInCompanysInvoiceIsMarked)
{
    w.exec("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, EMAIL)"
           " VALUES (2, 1, 'Outra Empresa', 'outra@empresa.com.br')");
    w.nota({.nf = 80});
    w.nota({.nf = 80, .codEmp = 2, .arquivos = false});
    MarcaNFeDistribuida(w.dm, 1, 1, u"compras@cliente.com.br"_s, u"1"_s, 80);
    EXPECT_EQ(w.marca(80, "NFE_FLAG_DISTRIB").toString(), u"S"_s);
    EXPECT_TRUE(w.marca(80, "NFE_FLAG_DISTRIB", 2).isNull());
}

TEST_F(DistribuicaoNFeTest, TheMailPasswordIsReadByTheSenderAloneAndSealedInPlace)
{
    LeParametrosDistribuicao(w.dm, 1, 1);
    ASSERT_TRUE(w.dm.adodts_NFEParametros.Active());
    EXPECT_EQ(w.dm.adodts_NFEParametros.FindField(u"PASSWORD"_s), nullptr);
    EXPECT_EQ(SenhaEmailDistribuicao(w.db(), 1), u"s3nha-secreta"_s);
    const QString guardada =
        w.db().scalar(u"SELECT PASSWORD FROM NFE_PARAMETROS WHERE NFE_COD_DIV = 1"_s).toString();
    EXPECT_TRUE(SecretStore::isSealed(guardada)) << guardada.toStdString();
    EXPECT_EQ(SenhaEmailDistribuicao(w.db(), 1), u"s3nha-secreta"_s);
    // The sealed one still opens the server.
    w.nota({.nf = 85});
    w.lista(DistribuicaoWorld::periodo());
    ASSERT_EQ(distribui(PedidoDistribuicao()).enviadas(), 1);
    EXPECT_EQ(w.smtp.messages()[0].authenticatedUser, u"vendas@exemplo.com.br"_s);
}

TEST_F(DistribuicaoNFeTest, ARunWithoutTheDistributionFolderEndsWithItsMessage)
{
    w.nota({.nf = 90});
    w.lista(DistribuicaoWorld::periodo());
    w.exec("UPDATE NFE_PARAMETROS SET PATHXML_DISTRIBUICAONFE = ?",
           {w.raiz() + u"/nao-existe/"_s});
    PedidoDistribuicao p;
    const ResultadoDistribuicao r = distribui(p);
    EXPECT_TRUE(r.notas.isEmpty());
    EXPECT_TRUE(r.falha.startsWith(u"Problemas no processo de Distribuição de NFe. Msg Orig: "_s))
        << r.falha.toStdString();
    EXPECT_EQ(MensagemFimDistribuicao(p, r).tipo, u"E"_s);
}

TEST_F(DistribuicaoNFeTest, AnEmptyBatchEndsAtOnceWithItsClosingText)
{
    w.lista(DistribuicaoWorld::periodo());
    const PedidoDistribuicao p = lote();
    const ResultadoDistribuicao r = distribui(p);
    EXPECT_TRUE(r.notas.isEmpty());
    EXPECT_EQ(MensagemFimDistribuicao(p, r).texto,
              u"Fim do envio automático das NFes. Verifique com os destinatários se todos "
              "receberam seus arquivos corretamente."_s);
    PedidoDistribuicao individual;
    EXPECT_TRUE(MensagemFimDistribuicao(individual, distribui(individual)).texto.isEmpty());
}

// --- Rebuild --------------------------------------------------------------------------------

TEST_F(DistribuicaoNFeTest, AnAuthorisedAnswerRewritesTheFileInUtf8AndRequeuesThePortal)
{
    w.exec("UPDATE NFE_PARAMETROS SET VELNORA_ATIVA = 'S', PATH_CERTIFICADO_DIGITAL = ' a1.pfx '");
    w.nota({.nf = 100});
    w.exec("INSERT INTO NF_VELNORA (COD_INTEGRACAO, COD_DIV, NF, SERIE, TIPO_OPER, CHAVEACESSO,"
           " INTEGRADO, DIRETORIO_ARQ_XML) VALUES (1, 1, 100, '1', '1', ?, 'S', 'antigo.xml'),"
           " (2, 1, 100, '1', '0', ?, 'S', 'entrada.xml')",
           {DistribuicaoWorld::chave(100), DistribuicaoWorld::chave(100)});
    const QString documento = u"<nfeProc><xNome>São João Distribuição</xNome></nfeProc>"_s;
    w.componente.roteiro().distribuicaoDocumento = documento;
    w.lista(DistribuicaoWorld::periodo());

    const ResultadoRefazer r = RefazArquivosDistribuicao(w.dm, 1, 1, u"Distribuidora Teste"_s);
    EXPECT_EQ(r.refeitos, 1);
    EXPECT_TRUE(r.logs.isEmpty());
    EXPECT_EQ(LeArquivoNFe(w.arquivoDistribuicao(100)), documento.toUtf8());
    EXPECT_EQ(w.componente.roteiro().chamadas.last(),
              u"ConsultaDistribuicaoNFe2G(SP|"_s + DistribuicaoWorld::chave(100) + u"|a1.pfx)"_s);
    QSqlQuery q = w.db().exec(
        u"SELECT COD_INTEGRACAO, INTEGRADO, DIRETORIO_ARQ_XML FROM NF_VELNORA ORDER BY 1"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), u"N"_s);
    EXPECT_EQ(q.value(2).toString(), w.arquivoDistribuicao(100));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), u"S"_s);
}

TEST_F(DistribuicaoNFeTest, AnotherAnswerOrAFailureWritesTheNineLineLog)
{
    w.nota({.nf = 110});
    w.nota({.nf = 111, .lote = 8});
    QFile::remove(w.arquivoAssinado(111, 8));
    w.componente.roteiro().distribuicaoStatus = 6999;
    w.componente.roteiro().distribuicaoErro = u"Rejeicao: chave inexistente"_s;
    const QByteArray antes = LeArquivoNFe(w.arquivoDistribuicao(110));
    w.lista(DistribuicaoWorld::periodo());

    const ResultadoRefazer r = RefazArquivosDistribuicao(w.dm, 1, 1, u"Distribuidora Teste"_s);
    EXPECT_EQ(r.refeitos, 0);
    ASSERT_EQ(r.logs.size(), 2);
    EXPECT_EQ(LeArquivoNFe(w.arquivoDistribuicao(110)), antes);
    EXPECT_TRUE(r.logs[0].startsWith(PastaLogsRefazer() + u"/Log_110_"_s));
    QFile log(r.logs[0]);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(log.readAll()).split(u"\r\n"_s);
    const QString asteriscos(108, u'*');
    EXPECT_EQ(linhas, (QStringList{asteriscos, u"*** USUARIO       : ANA"_s,
                                   u"*** CHAVE ACESSO  : "_s + DistribuicaoWorld::chave(110),
                                   u"*** NOTA          : 110"_s, u"*** SERIE         : 1"_s,
                                   u"*** FILIAL        : Distribuidora Teste"_s,
                                   u"*** MENSAGEM      : Erro ao consumir WebService. Msg. "
                                   "Original: Rejeicao: chave inexistente"_s,
                                   u"*** ARQUIVO       : "_s + w.arquivoAssinado(110),
                                   asteriscos, QString()}));
    QFile segundo(r.logs[1]);
    ASSERT_TRUE(segundo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(segundo.readAll())
                    .contains(u"*** MENSAGEM      : Erro ao criar XML. Msg. Original: "_s));
}

TEST_F(DistribuicaoNFeTest, TwoLogsOfOneNoteWithinASecondAreBothKept)
{
    const RegistroLogRefazer r{u"primeiro"_s, 120, u"a.xml"_s, u"Filial"_s, u"K"_s, u"1"_s};
    QStringList arquivos;
    for (int i = 0; i < 3; ++i) {
        RegistroLogRefazer n = r;
        n.mensagem = u"falha "_s + QString::number(i);
        arquivos << GravaLogRefazerXML(w.db(), n);
    }
    arquivos.removeDuplicates();
    ASSERT_EQ(arquivos.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QFile f(arquivos[i]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().contains("falha " + QByteArray::number(i))) << i;
    }
}

} // namespace
