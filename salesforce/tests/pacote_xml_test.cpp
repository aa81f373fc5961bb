/*
 * Builds XML packs for a small handheld from a prepared database and compares text, counters,
 * error log and recorded statements with known values. A PacoteXml collects text between
 * AbreArquivoXml and FechaArquivoXml: section writers get rows from a source routine, turn them
 * into elements by a layout and append them, while a failing section adds an entry to erros()
 * instead. Tests that stop before the close look at texto(), the text so far; LeArquivoXml gives
 * the closed document. Tests that drop tables or change rows do it on their own PacoteXmlDb.
 */
#include "salesforce/distribution/fontes_palm.h"
#include "salesforce/distribution/pacote_xml.h"
#include "salesforce/distribution/pacote_xml_conjunto_total.h"
#include "salesforce/distribution/pacote_xml_fontes.h"
#include "salesforce/distribution/pacote_xml_secoes.h"

#include "framework/core/errors.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/golden_file.h"
#include "salesforce/tests/pacote_xml_fixture.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// The whole document of the small handheld: history, then the Windows sections.
QByteArray pacoteCompleto(PacoteXmlDb &f, PacoteXml &pacote, const PdaPacoteXml &pda)
{
    // The order of calls matters: opening writes the XML declaration and the DataSet root, the
    // sections go inside it, and the file can be read back only after the close has ended the
    // root.
    pacote.AbreArquivoXml();
    EscreveHistoricoPedidosXml(f.db, pacote, pda);
    EscreveSecoesSomenteWindowsXml(f.db, pacote, pda);
    pacote.FechaArquivoXml();
    return pacote.LeArquivoXml();
}

bool bemFormado(const QByteArray &texto)
{
    // atEnd() also turns true at an error, so the loop ends on broken text too and hasError()
    // tells the two apart. Text that stops before its root is closed counts as an error.
    QXmlStreamReader leitor(texto);
    while (!leitor.atEnd())
        leitor.readNext();
    return !leitor.hasError();
}

// Returns the part from the first opening tag through the first closing tag after it, both
// included, or an empty array if either is absent. For "<a>x</a>y" with "<a>" and "</a>", de is 0
// and ate is 4, so 4 + 4 - 0 = 8 bytes are taken: "<a>x</a>". Passing the tag with its ">" keeps
// "<DataSetPedVenda>" from matching "<DataSetPedVendaItem>".
QByteArray entre(const QByteArray &texto, const QByteArray &abre, const QByteArray &fecha)
{
    const qsizetype de = texto.indexOf(abre);
    const qsizetype ate = texto.indexOf(fecha, de);
    return de < 0 || ate < 0 ? QByteArray() : texto.mid(de, ate + fecha.size() - de);
}

TEST(PacoteXml, NamesTheFileByTheDistributionKind)
{
    const QList<std::pair<QString, QString>> casos{
        {u"Win-Total"_s, u"XMLPACKTOTAL.xml"_s},
        {u"PDA-Todos+Win-Total"_s, u"XMLPACKTOTAL.xml"_s},
        {u"Win-Parcial"_s, u"XMLPACKPARC.xml"_s},
        {u"PDA-Todos+Win-Parcial"_s, u"XMLPACKPARC.xml"_s},
        {u"PDA-Configurações"_s, u"XMLPACK.xml"_s},
    };
    for (const auto &[tipo, nome] : casos)
        EXPECT_EQ(NomeArquivoPacoteXml(tipo), nome) << tipo.toStdString();
}

TEST(PacoteXml, ADocumentWithCredentialsIsWrittenForItsOwnerOnly)
{
    PacoteXmlDb f;
    for (const bool somenteDono : {true, false}) {
        // Removing the file makes each round create it anew, so the permissions checked can't be
        // those left by the round before.
        QFile::remove(f.caminho());
        PacoteXml pacote(f.caminho(), somenteDono);
        pacote.AbreArquivoXml();
        pacote.FechaArquivoXml();
        const QFileDevice::Permissions permissoes = QFile::permissions(f.caminho());
        // The mask keeps just the read bits of group and others: with somenteDono both must be
        // off, without it both must be on.
        EXPECT_EQ(permissoes & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                  somenteDono ? QFileDevice::Permissions()
                              : QFileDevice::Permissions(QFileDevice::ReadGroup |
                                                         QFileDevice::ReadOther))
            << somenteDono;
        EXPECT_EQ(pacote.LeArquivoXml(),
                  QByteArray("<?xml version=\"1.0\" standalone=\"yes\" ?><DataSet></DataSet>"));
    }
    // Outside the program's folder such a document is refused, nothing written.
    const QString fora = QDir(QDir::tempPath()).filePath(u"h201b-fora-XMLPACKPARC.xml"_s);
    PacoteXml pacote(fora, true);
    // Opening does not throw for the outside path. The refusal comes at the close, before a file
    // exists there.
    pacote.AbreArquivoXml();
    EXPECT_THROW(pacote.FechaArquivoXml(), Error);
    EXPECT_FALSE(QFile::exists(fora));
}

TEST(PacoteXml, AnEmptySourceWritesItsOpeningAndClosingElements)
{
    // Each column entry gives the element's name, the source column it is read from and a type
    // letter. The first two can differ: the element COD_CLASSE is filled from COD_CLASSES.
    const SecaoXml classes{u"Classes"_s,
                           u"Classes"_s,
                           {{u"COD_CLASSE"_s, u"COD_CLASSES"_s, u"I"_s},
                            {u"DESCRICAO"_s, u"DESCRICAO"_s, u"S"_s}}};
    db::RowSet vazia;
    // The columns must be named even with no rows, because a layout column absent from the source
    // is an error, as the last test shows.
    vazia.columns = {u"COD_CLASSES"_s, u"DESCRICAO"_s};
    EXPECT_EQ(textoSecaoXml(classes, vazia), QByteArray("<DataSetClasses></DataSetClasses>"));

    // Company 3 has nothing: every Windows section is empty, the movement types left out.
    PacoteXmlDb f;
    PdaPacoteXml pda = f.pda();
    pda.empresa = 3;
    PacoteXml pacote(f.caminho());
    const QByteArray texto = pacoteCompleto(f, pacote, pda);
    EXPECT_TRUE(texto.contains("<DataSetPedVenda></DataSetPedVenda>"
                               "<DataSetPedVendaItem></DataSetPedVendaItem>"));
    EXPECT_TRUE(texto.contains("<DataSetFormaPagto></DataSetFormaPagto>"));
    EXPECT_TRUE(texto.contains("<DataSetItinerario></DataSetItinerario></DataSet>"));
    // Unlike the other sections, this one leaves out even its opening and closing elements when it
    // has no rows. The empty error list shows that it was left out and did not fail.
    EXPECT_FALSE(texto.contains("TpMovtoVBCom"));
    EXPECT_TRUE(pacote.erros().isEmpty()) << pacote.erros().join(u'\n').toStdString();
}

TEST(PacoteXml, TheSmallHandheldsDocumentMatchesItsExpectedFile)
{
    PacoteXmlDb f;
    const PdaPacoteXml pda = LePdaPacoteXml(f.db, 1, u"P01"_s, QDate(2024, 3, 5));
    EXPECT_EQ(pda.vendedor, 3);
    EXPECT_EQ(pda.qtdPedFat, 3);
    EXPECT_EQ(pda.sincProdNegZerado, u"N"_s);
    // The same handheld code under company 2 is refused, so the company is part of the key.
    EXPECT_THROW(LePdaPacoteXml(f.db, 2, u"P01"_s, QDate(2024, 3, 5)), Error);
    PacoteXml pacote(f.caminho());
    pacote.AbreArquivoXml();
    const ResultadoConjuntoTotalXml r = EscreveConjuntoTotalXml(f.db, pacote, pda);
    pacote.FechaArquivoXml();
    const QByteArray texto = pacote.LeArquivoXml();
    EXPECT_EQ(r.secoesComErro, 0);
    EXPECT_EQ(r.historico.pedidos, 2);
    EXPECT_EQ(r.windows.preClientesEnviados, (QList<int>{500}));
    // The sections in the pack's order.
    qsizetype antes = 0;
    // Each tag must start after the one before it. A missing tag gives -1, which is never greater
    // than antes, so absence fails here as well as a wrong order. Starting from 0 is enough for
    // the first tag because the XML declaration stands before it.
    for (const char *secao :
         {"<DataSetClasses>", "<DataSetCidades>", "<DataSetCondPagto>", "<DataSetProdutos>",
          "<DataSetCliente>", "<DataSetPedVenda>", "<DataSetPedVendaItem>",
          "<DataSetRoteiroVisitas>", "<DataSetFormaPagto>", "<DataSetItinerario>"}) {
        const qsizetype em = texto.indexOf(secao);
        EXPECT_GT(em, antes) << secao;
        antes = em;
    }
    // Product 8 has no stock.
    EXPECT_FALSE(texto.contains("<Produtos><COD_PROD>8</COD_PROD>"));
    EXPECT_TRUE(pacote.erros().isEmpty()) << pacote.erros().join(u'\n').toStdString();
    // The comparison is byte by byte, so a change in element order, number format or blanks fails
    // it. The checks after it name single rules, which makes it easier to see which one broke.
    tarvo::testing::expectBytesMatchGolden(texto,
                                           QStringLiteral(TARVO_TEST_DATA "/pacote_xml_pequeno.xml"));
    EXPECT_TRUE(texto.startsWith("<?xml version=\"1.0\" standalone=\"yes\" ?><DataSet>"));
    EXPECT_FALSE(texto.contains('\n'));
    EXPECT_TRUE(bemFormado(texto));
    // A NULL date and a NULL number of order 130; "&" of a payment form's name.
    EXPECT_TRUE(texto.contains("<COD_PED>130</COD_PED><COD_CLI>11</COD_CLI><NUM_NF>5130</NUM_NF>"
                               "<DATA_VENDA>2024-02-10</DATA_VENDA>"
                               "<DATA_ENTREGA>1999-01-01</DATA_ENTREGA><OBS></OBS>"
                               "<COND_PAGTO>28 DIAS</COND_PAGTO><STATUS>F</STATUS>"
                               "<VLR_TOTBRUTO>80</VLR_TOTBRUTO><VLR_TOTDESC>0</VLR_TOTDESC>"));
    EXPECT_TRUE(texto.contains("<DESCRICAO>CHEQUE &amp; CIA</DESCRICAO>"));
}

TEST(PacoteXml, TheLastOrdersReachTheOrdersSourceAsBoundIntegers)
{
    PacoteXmlDb f;
    // The allowance the handheld sent with the order goes back with its history.
    f.db.exec(u"UPDATE PV_PEDIDO SET VLR_TOTVERBA = 12.5 WHERE COD_EMP = 1 AND COD_PED = 105"_s);
    PacoteXml pacote(f.caminho());
    pacote.AbreArquivoXml();
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const ResultadoHistoricoXml r = EscreveHistoricoPedidosXml(f.db, pacote, f.pda());
    // The recorder is taken off before the first ASSERT, which would leave the test at once;
    // otherwise the database could keep a pointer to a recorder that no longer exists.
    f.db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.escrito) << pacote.erros().join(u'\n').toStdString();
    // Customer 10's last three, then customer 11's one; no text of codes in the statement.
    const auto comando = std::find_if(gravador.statements().begin(), gravador.statements().end(),
                                      [](const db::RecordedStatement &s) {
                                          return s.sql.contains(u"P.COD_PED IN (?, ?, ?)"_s);
                                      });
    ASSERT_NE(comando, gravador.statements().end());
    // The five values are the company, the customer and the three order codes, in the order of the
    // statement's placeholders.
    ASSERT_EQ(comando->firstValues.size(), 5);
    EXPECT_EQ(comando->firstValues.mid(0, 2), (QVariantList{1, 10}));
    QList<int> codigos;
    for (const QVariant &v : comando->firstValues.mid(2))
        codigos << v.toInt();
    // The codes are sorted because the order in which they are bound doesn't matter; the check is
    // that these three arrive as values.
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos, (QList<int>{101, 105, 110}));
    // In this kind of history the counter is 2 although four headers are written below: it agrees
    // with the two customers that have orders, not with the orders.
    EXPECT_EQ(r.pedidos, 2);
    EXPECT_EQ(r.itens, 3);
    const QByteArray pedidos = entre(pacote.texto(), "<DataSetPedVenda>", "</DataSetPedVenda>");
    EXPECT_EQ(pedidos.count("<PedVenda>"), 4);
    for (const char *codigo : {"101", "105", "110", "130"})
        EXPECT_TRUE(pedidos.contains("<COD_PED>" + QByteArray(codigo) + "</COD_PED>")) << codigo;
    // Order 99 is customer 10's fourth newest, one more than the three asked for, and 120 is
    // cancelled.
    for (const char *outro : {"99", "120", "140"})
        EXPECT_FALSE(pedidos.contains("<COD_PED>" + QByteArray(outro) + "</COD_PED>")) << outro;
    // Decimals are written with a comma, so 12.5 becomes "12,5". The three orders whose allowance
    // was not set here give 0.
    EXPECT_EQ(pedidos.count("<VLR_TOTVERBA>12,5</VLR_TOTVERBA>"), 1);
    EXPECT_EQ(pedidos.count("<VLR_TOTVERBA>0</VLR_TOTVERBA>"), 3);
    // Every customer's orders' items in one read, in the orders' order and each by item.
    int leiturasDeItens = 0;
    // The runs are added up, not the statements, so one statement executed again for each customer
    // or order would show as more than 1.
    for (const db::RecordedStatement &s : gravador.statements())
        leiturasDeItens += s.sql.contains(u"I.TIPO_OPER AS TIPO_OPER"_s) ? s.runs : 0;
    EXPECT_EQ(leiturasDeItens, 1);
    const QByteArray itens =
        entre(pacote.texto(), "<DataSetPedVendaItem>", "</DataSetPedVendaItem>");
    QList<QByteArray> ordem;
    // "<COD_PED>" has 9 characters, so the code starts at i + 9; reading 3 characters is enough
    // because the item codes here have three digits.
    for (qsizetype i = itens.indexOf("<COD_PED>"); i >= 0; i = itens.indexOf("<COD_PED>", i + 1))
        ordem << itens.mid(i + 9, 3);
    // Order 101 has two items and 110 has one, while 105 and 130 have none and still get their
    // headers.
    EXPECT_EQ(ordem, (QList<QByteArray>{"101", "101", "110"}));
    EXPECT_LT(itens.indexOf("<COD_PROD>7</COD_PROD>"), itens.indexOf("<COD_PROD>8</COD_PROD>"));
}

TEST(PacoteXml, EachLastOrdersRoutineGivesItsNumberOfOrdersPerCustomer)
{
    PacoteXmlDb f;
    using Rotina = db::RowSet (*)(db::Database &, int, int);
    // The routine at index n - 1 gives up to n orders per customer, so the array must stay in this
    // order for the loop below.
    const Rotina rotinas[] = {SP_PDA_CONSPEDIDOS_PARAM1, SP_PDA_CONSPEDIDOS_PARAM2,
                              SP_PDA_CONSPEDIDOS_PARAM3, SP_PDA_CONSPEDIDOS_PARAM4,
                              SP_PDA_CONSPEDIDOS_PARAM5, SP_PDA_CONSPEDIDOS_PARAM6,
                              SP_PDA_CONSPEDIDOS_PARAM7, SP_PDA_CONSPEDIDOS_PARAM8};
    // Customer 10's concluded orders, newest first: 110, 105, 101, 99 (120 is cancelled).
    const QList<int> doCliente10{110, 105, 101, 99};
    for (int n = 1; n <= 8; ++n) {
        const db::RowSet r = rotinas[n - 1](f.db, 1, 3);
        // There is one column for the customer and one for each order, so for n = 5 there are 6.
        // The columns exist even when a customer has fewer orders.
        ASSERT_EQ(r.columns.size(), n + 1) << n;
        EXPECT_EQ(r.columns.last(), u"COD_PED%1"_s.arg(n));
        ASSERT_EQ(r.size(), 2) << n; // customers 10 and 11
        EXPECT_EQ(r.value(0, u"COD_CLI"_s).toInt(), 10);
        // For n = 5 the first four columns hold 110, 105, 101 and 99, and COD_PED5 is NULL because
        // customer 10 has no fifth order.
        for (int i = 1; i <= n; ++i) {
            const QVariant codigo = r.value(0, u"COD_PED%1"_s.arg(i));
            if (i <= doCliente10.size())
                EXPECT_EQ(codigo.toInt(), doCliente10[i - 1]) << n << " " << i;
            else
                EXPECT_TRUE(codigo.isNull()) << n << " " << i;
        }
        EXPECT_EQ(r.value(1, u"COD_PED1"_s).toInt(), 130);
    }
    // Company 2's order 101 of seller 3 never counts (customer 10 above has four); a seller
    // without orders gets no rows.
    EXPECT_TRUE(SP_PDA_CONSPEDIDOS_PARAM3(f.db, 1, 99).isEmpty());
}

TEST(PacoteXml, ALastOrderCodeThatIsNoWholeNumberIsRefused)
{
    db::RowSet ultimos;
    ultimos.columns = {u"COD_CLI"_s, u"COD_PED1"_s, u"COD_PED2"_s, u"COD_PED3"_s};
    // Row 0 has a NULL between two codes, which is skipped and does not end the list, giving 101
    // and 110. Rows 1 and 2 each have a bad first code, one a text and one a fraction, so neither
    // may be cut down to a number such as 105 or 10.
    ultimos.rows = {{10, 101, QVariant(), 110},
                    {11, u"105) OR (1=1"_s, 1, 2},
                    {12, 10.5, 1, 2}};
    EXPECT_EQ(CodigosUltimosPedidos(ultimos, 0, 3), (QList<int>{101, 110}));
    for (qsizetype linha : {1, 2}) {
        // A try block is used instead of EXPECT_THROW because the message is checked too: it must
        // name the column that holds the bad code.
        try {
            CodigosUltimosPedidos(ultimos, linha, 3);
            ADD_FAILURE() << "row " << linha << " accepted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(u"COD_PED1"_s)) << e.message().toStdString();
        }
    }
    PacoteXmlDb f;
    // There are routines for one to eight orders per customer, so nine is refused and not lowered
    // to eight.
    EXPECT_THROW(ConsultaUltimosPedidosClientes(f.db, 1, 3, 9), Error);
    // With no codes the orders source gives no rows, rather than failing on an empty IN list.
    EXPECT_EQ(SP_ERP_CONSPDA_PEDIDO_GERAR_PDB(f.db, 1, 10, {}).size(), 0);
}

TEST(PacoteXml, HistoryOfThisAndLastMonthWritesEachHeaderAndThePeriodsItemsOnce)
{
    PacoteXmlDb f;
    PdaPacoteXml pda = f.pda();
    pda.tipoHistoricoVendas = 1;
    // The period is counted from this date: with 5 March it covers February and March, so order
    // 130 of 10 February is in and order 101 of January is out.
    pda.hoje = QDate(2024, 3, 5);
    PacoteXml pacote(f.caminho());
    pacote.AbreArquivoXml();
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const ResultadoHistoricoXml r = EscreveHistoricoPedidosXml(f.db, pacote, pda);
    f.db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.escrito) << pacote.erros().join(u'\n').toStdString();
    // February and March: orders 105, 130, 110 and 140 (120 is cancelled, 101 of January).
    EXPECT_EQ(r.pedidos, 4);
    EXPECT_EQ(r.itens, 2);
    const QByteArray &texto = pacote.texto();
    EXPECT_EQ(texto.count("<PedVenda>"), 4);
    EXPECT_EQ(texto.count("<PedVendaItem>"), 2);
    EXPECT_TRUE(texto.indexOf("<COD_PED>105</COD_PED>") < texto.indexOf("<COD_PED>140</COD_PED>"));
    int leiturasDeItens = 0;
    // One run for the whole period means that the items are not read again for each of the four
    // headers.
    for (const db::RecordedStatement &s : gravador.statements())
        leiturasDeItens += s.sql.contains(u"TIPO_OPER FROM PV_PED_ITEM I"_s) ? s.runs : 0;
    EXPECT_EQ(leiturasDeItens, 1);

    // Other kinds: no section, no counters; kind 0 without orders asked: both empty.
    for (const std::optional<int> tipo : {std::optional<int>(2), std::optional<int>()}) {
        pda.tipoHistoricoVendas = tipo;
        PacoteXml outro(f.caminho());
        outro.AbreArquivoXml();
        const ResultadoHistoricoXml nenhum = EscreveHistoricoPedidosXml(f.db, outro, pda);
        EXPECT_FALSE(nenhum.contadores);
        // "PedVenda" is also part of "PedVendaItem", so this one search covers the headers and the
        // items.
        EXPECT_FALSE(outro.texto().contains("PedVenda"));
    }
    pda.tipoHistoricoVendas = 0;
    pda.qtdPedFat = 0;
    PacoteXml zero(f.caminho());
    zero.AbreArquivoXml();
    const ResultadoHistoricoXml vazio = EscreveHistoricoPedidosXml(f.db, zero, pda);
    // Kind 0 with no orders asked still counts as a history: it reports counters of zero and
    // writes both sections empty, while an unsupported kind reports no counters and writes
    // nothing.
    EXPECT_TRUE(vazio.contadores);
    EXPECT_EQ(vazio.pedidos, 0);
    EXPECT_TRUE(zero.texto().endsWith("<DataSetPedVenda></DataSetPedVenda>"
                                      "<DataSetPedVendaItem></DataSetPedVendaItem>"));
}

TEST(PacoteXml, AFailingSectionLeavesNothingBehindAndIsNamedInTheLog)
{
    PacoteXmlDb f;
    // The two missing tables make three sections fail, because VD_TIPOMOVTO is read by the orders
    // as well as by the section of movement types with allowance.
    f.db.exec(u"DROP TABLE VD_MOTIVONVENDA"_s);
    f.db.exec(u"DROP TABLE VD_TIPOMOVTO"_s);
    PacoteXml pacote(f.caminho());
    const QByteArray texto = pacoteCompleto(f, pacote, f.pda());
    EXPECT_TRUE(bemFormado(texto));
    // The orders' movement types are gone: neither of the history's sections is written.
    EXPECT_FALSE(texto.contains("PedVenda"));
    EXPECT_FALSE(texto.contains("MotNVenda"));
    // The neighbours of each failed section must touch, which shows that not even its opening
    // element was left and that the sections after it were still written.
    EXPECT_TRUE(texto.contains("</DataSetPrecoDif><DataSetPreClientes>"));
    EXPECT_TRUE(texto.contains("</DataSetPrazos><DataSetMeta>"));
    // ASSERT stops the test here if the count differs, so the indexes below stay in range. The
    // third entry also matters for its own sake: that section leaves no elements when it is merely
    // empty, so the log is what shows a failure.
    ASSERT_EQ(pacote.erros().size(), 3);
    EXPECT_TRUE(pacote.erros()[0].startsWith(u"Erro na geração dos Pedidos\nMensagem original: "_s));
    EXPECT_TRUE(pacote.erros()[1].startsWith(
        u"Erro na geração dos Motivos de Não Venda\nMensagem original: "_s));
    EXPECT_TRUE(pacote.erros()[2].startsWith(u"Erro na geração do Tipo de Movimento com absorção"
                                             " da Verba Comercial\nMensagem original: "_s));
}

TEST(PacoteXml, PreRegisteredCustomersAreCollectedAndMarkedOnlyWhenTheRunSaysSo)
{
    PacoteXmlDb f;
    PacoteXml pacote(f.caminho());
    pacote.AbreArquivoXml();
    const ResultadoSecoesWindowsXml r = EscreveSecoesSomenteWindowsXml(f.db, pacote, f.pda());
    // The result holds COD_CLI, 500, which is the key for marking the customer, while the document
    // shows another code for it, 77.
    EXPECT_EQ(r.preClientesEnviados, (QList<int>{500}));
    EXPECT_TRUE(pacote.texto().contains(
        "<PreCliente><CODIGO>77</CODIGO><CNPJ_CPF>12345678000199</CNPJ_CPF>"
        "<AUTORIZADO>N</AUTORIZADO><MOTIVO_N_AUTORIZADO>Documentacao invalida"
        "</MOTIVO_N_AUTORIZADO></PreCliente></DataSetPreClientes>"));
    const auto sincronizado = [&] {
        return f.db
            .scalar(u"SELECT SINCRONIZADO FROM TCLIENTES_PRECADASTRO WHERE COD_EMP = 1 AND"
                    " COD_CLI = 500"_s)
            .toString();
    };
    // Writing the section leaves the mark at N. The caller sets it afterwards from the collected
    // list, so a pack that is built but not sent does not use up its customers.
    EXPECT_EQ(sincronizado(), u"N"_s);
    for (int cliente : r.preClientesEnviados)
        SP_PDA_ATUALIZA_PRE_CLIENTES(f.db, 1, cliente);
    EXPECT_EQ(sincronizado(), u"S"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT SINCRONIZADO FROM TCLIENTES_PRECADASTRO WHERE COD_EMP = 2"_s)
                  .toString(),
              u"N"_s);
    // Once marked, the customer no longer comes from the source, so the next pack would not carry
    // it again.
    EXPECT_TRUE(SP_PDA_CONSPRECADASTRO(f.db, 1, u"P01"_s).isEmpty());
}

TEST(PacoteXml, TheAllowanceMovementTypesAreWrittenOnlyWithRows)
{
    PacoteXmlDb f;
    // The rows differ in seller, 3 and 4. The handheld belongs to seller 3, so the text below must
    // hold L1 alone, with nothing of L2 before the section closes.
    f.db.exec(u"INSERT INTO VD_PARAM_VERBAXTPMOVTO (COD_EMP, COD_VERBAXTPMOVTO, COD_DIV,"
              " COD_TIPO_OP, COD_VEND, PERC_DEDUCAO, ATIVO, COD_LSTPRC_AFV) VALUES"
              " (1, 1, 2, 1, 3, 12.5, 'S', 'L1'), (1, 2, 2, 1, 4, 1, 'S', 'L2')"_s);
    PacoteXml pacote(f.caminho());
    pacote.AbreArquivoXml();
    EscreveSecoesSomenteWindowsXml(f.db, pacote, f.pda());
    EXPECT_TRUE(pacote.texto().contains(
        "</DataSetPrazos><DataSetTpMovtoVBCom><TpMovtoVBCom><COD_DIV>2</COD_DIV>"
        "<COD_TIPO_OP>1</COD_TIPO_OP><PERC_DEDUCAO>12,5</PERC_DEDUCAO>"
        "<COD_LSTPRC_AFV>L1</COD_LSTPRC_AFV></TpMovtoVBCom></DataSetTpMovtoVBCom><DataSetMeta>"));
}

} // namespace
} // namespace tarvo::salesforce::testing

namespace tarvo::salesforce::testing {
namespace {

// Gives rows with just the code and the stock; the test adds the other columns that the products
// layout needs.
db::RowSet produtos(const QList<std::pair<int, double>> &codigoEstoque)
{
    db::RowSet rows;
    rows.columns = {u"COD_PROD"_s, u"ESTOQUE"_s};
    for (const auto &[codigo, estoque] : codigoEstoque)
        rows.rows << QVariantList{codigo, estoque};
    return rows;
}

QList<int> codigos(const QByteArray &secao)
{
    QList<int> saida;
    // "<COD_PROD>" has 10 characters, so the code runs from de + 10 to the next "<". In
    // "<COD_PROD>7</COD_PROD>" at 0 that "<" is at 11, and 11 - 0 - 10 = 1 character gives 7.
    // Searching on from de + 1 finds the next product.
    for (qsizetype de = secao.indexOf("<COD_PROD>"); de >= 0;
         de = secao.indexOf("<COD_PROD>", de + 1))
        saida << secao.mid(de + 10, secao.indexOf('<', de + 10) - de - 10).toInt();
    return saida;
}

TEST(PacoteXml, AProductListedInARowIsWrittenOnceAndStockFiltersByTheSetting)
{
    struct Caso {
        const char *descricao;
        QList<std::pair<int, double>> linhas;
        QString sincNegZerado;
        QList<int> esperado;
    };
    // Just neighbouring repeats are joined, so 7, 8, 7 stays as three. The comparison is with the
    // last product written, not the last one read: in the final case 8 is dropped for its stock,
    // which makes the second 7 a repeat. The setting is compared without its outer blanks, as " N
    // " shows.
    const QList<Caso> casos{
        {"three in a row: one", {{7, 5}, {7, 5}, {7, 5}}, u"S"_s, {7}},
        {"again after another: twice", {{7, 5}, {8, 1}, {7, 5}}, u"S"_s, {7, 8, 7}},
        {"'N' drops stock not above zero", {{7, 0}, {8, -1}, {9, 0.5}}, u" N "_s, {9}},
        {"'S' keeps it", {{7, 0}, {8, -1}}, u"S"_s, {7, 8}},
        {"a dropped row is not the last written", {{7, 5}, {8, 0}, {7, 5}}, u"N"_s, {7}},
    };
    for (const Caso &c : casos) {
        db::RowSet linhas = produtos(c.linhas);
        // Every other column of the layout, empty.
        for (const ColunaXml &coluna : SecaoProdutosXml().colunas)
            if (!linhas.columns.contains(coluna.coluna)) {
                // The column name and a value in each row are added together, since values are
                // found by their column's position and the rows must stay as wide as the list of
                // columns.
                linhas.columns << coluna.coluna;
                for (QVariantList &linha : linhas.rows)
                    linha << QVariant();
            }
        EXPECT_EQ(codigos(TextoSecaoProdutosXml(linhas, c.sincNegZerado)), c.esperado)
            << c.descricao;
    }
}

TEST(PacoteXml, TheSharedSectionsAreWrittenFromTheSharedSources)
{
    PacoteXmlDb f;
    PacoteXml pacote(f.caminho());
    pacote.AbreArquivoXml();
    const PdaPacoteXml pda = f.pda();
    // The source is passed as a function so that it runs inside the section writer, where an error
    // can be logged under the given title and the section left out.
    EscreveSecaoComumXml(pacote, SecaoClassesXml(), u"Erro na geração das Classes"_s,
                         [&] { return SP_ERP_CONSPDA_CLASSE(f.db, pda.empresa); });
    EscreveSecaoComumXml(pacote, SecaoCidadesXml(), u"Erro na geração das Cidades"_s,
                         [&] { return SP_ERP_CONSPDA_CIDADES(f.db, pda.empresa); });
    EscreveSecaoComumXml(pacote, SecaoCondPagtoXml(), u"Erro na geração da Cond. Pagto"_s,
                         [&] { return SP_ERP_CONSPDA_CONDPAGTO(f.db, pda.empresa); });
    // Products go through escreveSecao directly because their text comes from
    // TextoSecaoProdutosXml, which also drops repeats and applies the stock setting.
    EXPECT_TRUE(pacote.escreveSecao(u"Erro na geração do Produtos"_s, [&] {
        return TextoSecaoProdutosXml(
            SP_ERP_CONSPDA_LISTAPRODUTOS(f.db, {.PCOD_EMP = pda.empresa, .PVENDEDOR = 3}), u"S"_s);
    }));
    EscreveSecaoComumXml(pacote, SecaoClienteXml(), u"Erro na geração dos Clientes"_s, [&] {
        return SP_ERP_CONSCLIENTE_PARA_GERAR_PDB(f.db, pda.empresa, pda.idPda, u"N"_s, pda.hoje);
    });
    EscreveSecaoComumXml(pacote, SecaoRoteiroVisitasXml(), u"Erro na geração do Roteiro de Visita"_s,
                         [&] { return SP_ERP_CONSPDA_ROTEIRO_VISITA(f.db, pda.empresa, 3); });
    ASSERT_TRUE(pacote.erros().isEmpty()) << pacote.erros().join(u'\n').toStdString();
    const QByteArray &texto = pacote.texto();
    EXPECT_TRUE(texto.contains("<DataSetClasses><Classes><COD_CLASSE>3</COD_CLASSE>"
                               "<DESCRICAO>MERCEARIA</DESCRICAO></Classes></DataSetClasses>"));
    // The bytes C3 83 are "Ã" in UTF-8, written as escapes so that the comparison is of bytes. The
    // "O" after them is no hexadecimal digit and so doesn't join the escape.
    EXPECT_TRUE(texto.contains("<DataSetCidades><Cidades><COD_CIDADE>5</COD_CIDADE>"
                               "<NOME>S\xc3\x83O PAULO</NOME><COD_LSTPRC>L1</COD_LSTPRC></Cidades>"));
    EXPECT_TRUE(texto.contains("<CondPagto><COD_PAGTO>28</COD_PAGTO><DESCRICAO>28 DIAS</DESCRICAO>"
                               "<COD_LSTPRC></COD_LSTPRC><PAGTO_OBGT></PAGTO_OBGT>"
                               "<INTERVALO></INTERVALO></CondPagto>"));
    EXPECT_TRUE(texto.contains("<Produtos><COD_PROD>7</COD_PROD><DESCRICAO>CAFE TORRADO"
                               "</DESCRICAO><UNID></UNID><CLASSE>3</CLASSE>"
                               "<ESTOQ_INICIAL>4</ESTOQ_INICIAL>"));
    EXPECT_TRUE(texto.contains("<NBM>09012100</NBM>"));
    EXPECT_TRUE(texto.contains("<Cliente><CODIGO>10</CODIGO><RAZAO_SOCIAL>P\xc3\xa3o &amp; Cia"
                               "</RAZAO_SOCIAL>"));
    EXPECT_TRUE(texto.contains("<CIDADE>S\xc3\x83O PAULO</CIDADE>"));
    EXPECT_TRUE(texto.contains("<EMAIL>pao@cia.com.br</EMAIL><COD_ATIVIDADE>0</COD_ATIVIDADE>"
                               "<COD_ITN>3</COD_ITN></Cliente>"));
    // Customer 11 through its second seller; 12 is another seller's.
    EXPECT_TRUE(texto.contains("<CODIGO>11</CODIGO>"));
    EXPECT_FALSE(texto.contains("<CODIGO>12</CODIGO>"));
    EXPECT_TRUE(texto.contains("<DataSetRoteiroVisitas><RoteiroVisitas><VISITA>2</VISITA>"
                               "<SEQ_ATEND>1</SEQ_ATEND><COD_CLI>10</COD_CLI>"));
    // The pack was not closed, so its text still lacks the end of the root, which is added here
    // for the check.
    EXPECT_TRUE(bemFormado(texto + "</DataSet>"));
}

TEST(PacoteXml, TheSharedSectionsWriteTheirElementsInTheirOrder)
{
    db::RowSet produto;
    produto.columns = {u"COD_PROD"_s, u"DESCRICAO"_s, u"UNID"_s, u"CLASSE"_s, u"ESTOQUE"_s,
                       u"VR_VENDA"_s, u"COMISSAO"_s, u"OBS"_s, u"PE_UNID"_s, u"FATORUNID"_s,
                       u"FATOR"_s, u"PE_QTD"_s, u"UNID_PDR"_s, u"PESO_LIQ"_s, u"VR_COMPRA"_s,
                       u"FAT_OBRGMULTUNDSAUX"_s, u"NBM"_s, u"PROCODBAR"_s};
    // Cut at 60 inside the blanks before "200 G": they go with the cut.
    const QString descricao = u"BISCOITO RECHEADO CHOCOLATE"_s + QString(36, u' ') + u"200 G"_s +
                              QString(2, u'X');
    ASSERT_EQ(descricao.size(), 70);
    // The values follow the order of the columns above, 18 of each. The NULL ones are COMISSAO,
    // PE_QTD and VR_COMPRA, numbers that must come out as 0.
    produto.rows << QVariantList{7,          descricao, u"UN"_s,     3,   12.5, 4.99,
                                 QVariant(), u"obs"_s,   u"CX"_s,     u"1"_s, 12,   QVariant(),
                                 u"UN"_s,    0.2,        QVariant(), u"N"_s, u"19053100"_s,
                                 u"7891234567895"_s};
    EXPECT_EQ(textoSecaoXml(SecaoProdutosXml(), produto),
              QByteArray("<DataSetProdutos><Produtos><COD_PROD>7</COD_PROD>"
                         "<DESCRICAO>BISCOITO RECHEADO CHOCOLATE</DESCRICAO><UNID>UN</UNID>"
                         "<CLASSE>3</CLASSE><ESTOQ_INICIAL>12,5</ESTOQ_INICIAL>"
                         "<VLR_VENDA>4,99</VLR_VENDA><PER_COMISSAO>0</PER_COMISSAO><OBS>obs</OBS>"
                         "<PE_UNID>CX</PE_UNID><FATOR_UNID>1</FATOR_UNID><FATOR>12</FATOR>"
                         "<PE_QTD>0</PE_QTD><UNID_PDR>UN</UNID_PDR><PESO_LIQ>0,2</PESO_LIQ>"
                         "<VR_COMPRA>0</VR_COMPRA><FAT_OBRGMULTUNDSAUX>N</FAT_OBRGMULTUNDSAUX>"
                         "<NBM>19053100</NBM><PROCODBAR>7891234567895</PROCODBAR></Produtos>"
                         "</DataSetProdutos>"));

    db::RowSet roteiro;
    roteiro.columns = {u"VISITA"_s, u"SEQ_ATEND"_s, u"COD_CLI"_s, u"RAZAO_SOCIAL"_s,
                       u"NOME_FANTASIA"_s};
    // NOME_FANTASIA is a text, so its NULL gives an empty element and not 0.
    roteiro.rows << QVariantList{u"2"_s, 1, 10, u"Pão & Cia"_s, QVariant()};
    EXPECT_EQ(textoSecaoXml(SecaoRoteiroVisitasXml(), roteiro),
              QByteArray("<DataSetRoteiroVisitas><RoteiroVisitas><VISITA>2</VISITA>"
                         "<SEQ_ATEND>1</SEQ_ATEND><COD_CLI>10</COD_CLI>"
                         "<RAZAO_SOCIAL>P\xc3\xa3o &amp; Cia</RAZAO_SOCIAL>"
                         "<NOME_FANTASIA></NOME_FANTASIA></RoteiroVisitas></DataSetRoteiroVisitas>"));

    // A source without a column the layout reads fails its section, which writes nothing.
    PacoteXml pacote(u"nenhum.xml"_s);
    pacote.AbreArquivoXml();
    // This source has no rows either, so the missing column is noticed from the list of columns
    // alone and the section is not taken for an empty one.
    db::RowSet semColuna;
    semColuna.columns = {u"COD_CLASSES"_s};
    EXPECT_FALSE(EscreveSecaoComumXml(pacote, SecaoClassesXml(), u"Erro na geração das Classes"_s,
                                      [&] { return semColuna; }));
    // The text is still exactly what the opening wrote, so no part of the failed section went in.
    EXPECT_EQ(pacote.texto(), QByteArray("<?xml version=\"1.0\" standalone=\"yes\" ?><DataSet>"));
    EXPECT_EQ(pacote.erros(), QStringList{u"Erro na geração das Classes\nMensagem original: "
                                          "Campo 'DESCRICAO' não encontrado."_s});
}

} // namespace
} // namespace tarvo::salesforce::testing
