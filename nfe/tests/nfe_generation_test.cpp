#include "nfe/nfe_generation.h"
#include "nfe_generation_support.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "nfe/nfe_closing_writer.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_schema_validator.h"
#include "nfe/nfe_source_routines.h"
#include "nfe/nfe_step_lock.h"
#include "nfe/nfe_util_2g_component.h"

#include <QDir>
#include <QDomDocument>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;

namespace {
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
const QString kFechamento = s("Processo de Geração dos arquivos concluída com sucesso!");
} // namespace

TEST(NFeGeneration, AThreeItemInvoiceGivesOneWellFormedDocument)
{
    Geracao g;
    const int cliente = g.f.addCustomer(s("M&M <LTDA>"));
    FixtureInvoice n = notaCom(3);
    n.codCli = cliente;
    const int lanc = g.f.addInvoice(n);
    const ResultadoGeracaoNFe r = g.gera();

    EXPECT_EQ(r.geradas, 1);
    const QString chave = g.chave(lanc);
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(g.arquivos(), QStringList{s("NFEPENDE_") + chave + s(".xml")});
    EXPECT_EQ(g.coluna(lanc, "NFE_SITUACAO").toString().trimmed(), s("1"));
    EXPECT_TRUE(g.coluna(lanc, "NFE_STATUS").isNull());

    const QByteArray bytes = g.bytes(lanc);
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\" ?><NFe xmlns="));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(bytes, true)) << bytes.constData();
    const QDomElement inf = doc.documentElement().firstChildElement(s("infNFe"));
    EXPECT_EQ(inf.attribute(s("Id")), s("NFe") + chave);
    const QDomNodeList dets = doc.elementsByTagName(s("det"));
    ASSERT_EQ(dets.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dets.at(i).toElement().attribute(s("nItem")), QString::number(i + 1));
    EXPECT_EQ(doc.elementsByTagName(s("dest")).at(0).firstChildElement(s("xNome")).text(),
              s("M&M <LTDA>"));
    // The document's identification agrees with the stored one.
    EXPECT_EQ(doc.elementsByTagName(s("cNF")).at(0).toElement().text(),
              g.coluna(lanc, "NFE_CNF").toString().trimmed());
    EXPECT_EQ(doc.elementsByTagName(s("cDV")).at(0).toElement().text(), chave.right(1));

    EXPECT_EQ(g.log.linhas, (QStringList{s("NFEPENDE_") + chave + s(".xml gerada com sucesso!"),
                                         s("Notas Geradas com sucesso: 1")}));
    EXPECT_EQ(g.caixas.texts(), QStringList{kFechamento});
    EXPECT_TRUE(g.coluna(lanc, "NFE_PRE_VALIDACAO").isNull());
}

TEST(NFeGeneration, InvoicesOverSeveralPagesAreAllGeneratedInKeyOrder)
{
    Geracao g;
    g.notasPorPagina = 2;
    QList<int> lancs;
    for (int n = 0; n < 5; ++n)
        lancs << g.f.addInvoice(notaCom(1 + n % 3));
    // Refused by the checks on the second page: the pages after it still come.
    g.exec("UPDATE NF_LANC_ITEM SET CST_PIS = NULL WHERE COD_LANC = ?", {lancs[2]});
    const ResultadoGeracaoNFe r = g.gera();

    EXPECT_EQ(r.geradas, 4);
    EXPECT_EQ(r.naoGeradas, 1);
    QStringList esperadas;
    for (const int lanc : {lancs[0], lancs[1], lancs[3], lancs[4]}) {
        esperadas << s("NFEPENDE_") + g.chave(lanc) + s(".xml gerada com sucesso!");
        EXPECT_EQ(g.coluna(lanc, "NFE_SITUACAO").toString().trimmed(), s("1"));
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(g.bytes(lanc), true));
        EXPECT_EQ(doc.elementsByTagName(s("det")).size(), 1 + lancs.indexOf(lanc) % 3);
    }
    esperadas << s("Notas Geradas com sucesso: 4") << s("Notas não geradas: 1");
    EXPECT_EQ(g.log.linhas, esperadas);
    EXPECT_EQ(g.arquivos().size(), 4);
    EXPECT_EQ(g.coluna(lancs[2], "NFE_SITUACAO").toString().trimmed(), s("0"));
    EXPECT_TRUE(g.coluna(lancs[2], "NFE_PRE_VALIDACAO").isNull());
}

TEST(NFeGeneration, ClosedAverageCostMonthSkipsTheInvoiceAndClearsItsMark)
{
    Geracao g;
    const int lanc = g.f.addInvoice(notaCom(2));
    g.exec("INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO) "
           "VALUES (1, 1, 5, 2024, 'Fechado')");
    g.gera();

    const QString fechado = s("Data de emissão está com o custo médio FECHADO!\nGeração da NF: ") +
                            QString::number(lanc) + s(" não permitida.");
    EXPECT_EQ(g.caixas.texts().count(fechado), 2);
    EXPECT_TRUE(g.arquivos().isEmpty());
    EXPECT_TRUE(g.coluna(lanc, "NFE_PRE_VALIDACAO").isNull());
    EXPECT_EQ(g.coluna(lanc, "NFE_SITUACAO").toString().trimmed(), s("0"));
    EXPECT_FALSE(g.log.linhas.join(s("|")).contains(s("Notas não geradas")));
}

TEST(NFeGeneration, AFailedItemLeavesNoDocumentAndTheInvoiceWaiting)
{
    Geracao g;
    const int falha = g.f.addInvoice(notaCom(3));
    const int boa = g.f.addInvoice(notaCom(1));
    g.escritor = [](ContextoGeracaoNFe &c, int item, int empresa, int filial) {
        if (c.linha.inteiro(s("COD_LANC")) == 1 && item == 2)
            throw Error(s("falha forçada no item 2"));
        return MontaDet(c, item, empresa, filial);
    };
    ASSERT_EQ(falha, 1);
    const ResultadoGeracaoNFe r = g.gera();

    EXPECT_EQ(r.geradas, 1);
    EXPECT_EQ(r.semSucesso, 1);
    EXPECT_EQ(g.arquivos(), QStringList{s("NFEPENDE_") + g.chave(boa) + s(".xml")});
    EXPECT_EQ(g.coluna(falha, "NFE_SITUACAO").toString().trimmed(), s("0"));
    EXPECT_EQ(g.coluna(boa, "NFE_SITUACAO").toString().trimmed(), s("1"));
    EXPECT_TRUE(g.log.linhas.contains(s("NFEPENDE_") + g.chave(falha) +
                                      s(".xml não foi gerada ! \nMsg.Original :falha forçada no "
                                        "item 2")));
    EXPECT_TRUE(g.log.linhas.contains(s("Notas Geradas sem sucesso: 1")));
    ASSERT_FALSE(g.caixas.empty());
    EXPECT_EQ(g.caixas.last().icon, MessageIcon::Error);
    EXPECT_EQ(g.caixas.last().text, s("Processo de Geração dos arquivos concluído com falhas!\n"
                                      "NF 1: falha forçada no item 2"));
    // No temporary file is left behind either.
    EXPECT_EQ(QDir(g.pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A document whose hidden file cannot be written (a folder stands in its place) is no
// document: its invoice waits, the run says why, and the page's other documents are generated.
TEST(NFeGeneration, ADocumentThatCannotBeWrittenLeavesItsInvoiceWaiting)
{
    Geracao g;
    const int bloqueada = g.f.addInvoice(notaCom(2));
    const int boa = g.f.addInvoice(notaCom(1));
    QString oculto;
    g.aposEtapa = [&](const QString &etapa) {
        if (etapa == s("nota montada") && oculto.isEmpty()) {
            oculto = s(".NFEPENDE_") + g.chave(bloqueada) + s(".xml.tmp");
            ASSERT_TRUE(QDir(g.pasta.path()).mkdir(oculto));
        }
    };
    const ResultadoGeracaoNFe r = g.gera();

    EXPECT_EQ(r.geradas, 1);
    EXPECT_EQ(r.semSucesso, 1);
    EXPECT_EQ(g.arquivos(), QStringList{s("NFEPENDE_") + g.chave(boa) + s(".xml")});
    EXPECT_EQ(g.coluna(bloqueada, "NFE_SITUACAO").toString().trimmed(), s("0"));
    EXPECT_EQ(g.coluna(boa, "NFE_SITUACAO").toString().trimmed(), s("1"));
    ASSERT_EQ(r.falhas.size(), 1);
    EXPECT_TRUE(r.falhas.first().startsWith(s("NF ") + QString::number(bloqueada) +
                                            s(": Não foi possível criar o arquivo ")))
        << r.falhas.first().toStdString();
    EXPECT_TRUE(g.log.linhas.contains(s("Notas Geradas sem sucesso: 1")));

    // Once the folder is gone the next run generates it.
    ASSERT_TRUE(QDir(g.pasta.path()).rmdir(oculto));
    g.aposEtapa = nullptr;
    g.gera();
    EXPECT_EQ(g.coluna(bloqueada, "NFE_SITUACAO").toString().trimmed(), s("1"));
    EXPECT_EQ(g.arquivos().size(), 2);
}

// A run stopped at any step of a page, as a crash would stop it (no cleanup, the open
// transaction lost): no invoice waiting for its document has one under its name, and every
// invoice recorded as generated has its document, under its name or hidden beside it; the
// next run settles the hidden ones and generates the rest, each document under its key.
TEST(NFeGeneration, ARunStoppedAtAnyStepLeavesStatesAndDocumentsAgreeing)
{
    struct Queda {}; // no std::exception: nothing on the way catches it
    const struct {
        const char *etapa;
        int vez; // which time the step is reached; two invoices a page, three invoices
    } casos[] = {{"nota montada", 1},        {"nota montada", 3},       {"documentos gravados", 1},
                 {"documentos gravados", 2}, {"notas gravadas", 1},     {"notas gravadas", 2},
                 {"documento renomeado", 1}, {"documento renomeado", 3}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string(caso.etapa) + " #" + std::to_string(caso.vez));
        Geracao g;
        g.notasPorPagina = 2;
        const QList<int> lancs{g.f.addInvoice(notaCom(2)), g.f.addInvoice(notaCom(1)),
                               g.f.addInvoice(notaCom(3))};
        int vezes = 0;
        g.aposEtapa = [&](const QString &etapa) {
            if (etapa == QLatin1String(caso.etapa) && ++vezes == caso.vez)
                throw Queda{};
        };
        EXPECT_THROW(g.gera(), Queda);

        const QDir pasta(g.pasta.path());
        const QStringList visiveis = g.arquivos();
        QStringList nomes;
        for (const int lanc : lancs) {
            const QString nome = s("NFEPENDE_") + g.chave(lanc) + s(".xml");
            nomes << nome;
            const bool gerada = g.coluna(lanc, "NFE_SITUACAO").toString().trimmed() == s("1");
            if (gerada)
                EXPECT_TRUE(visiveis.contains(nome) || pasta.exists(u'.' + nome + s(".tmp")))
                    << "NF " << lanc << " generated without its document";
            else
                EXPECT_FALSE(visiveis.contains(nome)) << "NF " << lanc << " waiting, with one";
        }
        for (const QString &nome : visiveis)
            EXPECT_TRUE(nomes.contains(nome)) << nome.toStdString();

        g.aposEtapa = nullptr;
        g.gera();
        QStringList esperados;
        for (const int lanc : lancs) {
            EXPECT_EQ(g.coluna(lanc, "NFE_SITUACAO").toString().trimmed(), s("1"));
            esperados << s("NFEPENDE_") + g.chave(lanc) + s(".xml");
            QDomDocument doc;
            ASSERT_TRUE(doc.setContent(g.bytes(lanc), true)) << lanc;
            EXPECT_EQ(doc.documentElement().firstChildElement(s("infNFe")).attribute(s("Id")),
                      s("NFe") + g.chave(lanc));
        }
        esperados.sort();
        EXPECT_EQ(pasta.entryList(QDir::Files | QDir::Hidden, QDir::Name), esperados);
    }
}

// A document the schema refuses (an item whose ICMS group came out empty) is no success: the
// run says so, naming the invoice and the schema's reason; the file stays for the clerk to see.
TEST(NFeGeneration, ADocumentTheSchemaRefusesIsReportedAsAFailure)
{
    Geracao g;
    const int lanc = g.f.addInvoice(notaCom(2));
    g.escritor = [](ContextoGeracaoNFe &c, int item, int empresa, int filial) {
        QString det = MontaDet(c, item, empresa, filial);
        const qsizetype inicio = det.indexOf(s("<ICMS>"));
        const qsizetype fim = det.indexOf(s("</ICMS>"));
        if (item == 2 && inicio >= 0 && fim > inicio)
            det.replace(inicio, fim - inicio, s("<ICMS>"));
        return det;
    };
    const ResultadoGeracaoNFe r = g.gera();

    EXPECT_EQ(r.geradas, 0);
    EXPECT_EQ(r.semSucesso, 1);
    EXPECT_EQ(g.arquivos(), QStringList{s("NFEPENDE_") + g.chave(lanc) + s(".xml")});
    ASSERT_FALSE(g.caixas.empty());
    EXPECT_FALSE(g.caixas.texts().contains(kFechamento));
    EXPECT_EQ(g.caixas.last().icon, MessageIcon::Error);
    const QString texto = g.caixas.last().text;
    EXPECT_TRUE(texto.startsWith(s("Processo de Geração dos arquivos concluído com falhas!\n"
                                   "NF ") +
                                 QString::number(lanc) +
                                 s(": arquivo recusado pelo esquema da NF-e: ")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(s("ICMS"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(s("Signature"))) << texto.toStdString();
    EXPECT_TRUE(g.log.linhas.contains(s("Notas Geradas sem sucesso: 1")));
}

// The quick schema check, made as a document is read, passes only what the whole validation
// passes but for the missing signature: the document as made, none broken in any way.
TEST(NFeGeneration, TheQuickSchemaCheckPassesOnlyWhatTheWholeValidationPasses)
{
    Geracao g;
    const int lanc = g.f.addInvoice(notaCom(2));
    ASSERT_EQ(g.gera().geradas, 1);
    const QByteArray feito = g.bytes(lanc);
    const QString esquema = QDir(PastaEsquemasPadrao()).filePath(s("nfe_v4.00.xsd"));
    const auto troca = [&](const char *de, const char *para) {
        return QByteArray(feito).replace(de, para);
    };
    const auto sem = [&](const char *abre, const char *fecha) {
        const qsizetype inicio = feito.indexOf(abre);
        return QByteArray(feito).remove(inicio, feito.indexOf(fecha) + qstrlen(fecha) - inicio);
    };
    const struct {
        const char *caso;
        QByteArray documento;
        bool passa;
    } casos[] = {
        {"as made", feito, true},
        {"a value off its pattern", troca("<vProd>", "<vProd>x"), false},
        {"an element missing", sem("<uCom>", "</uCom>"), false},
        {"an element of no schema", troca("<ide>", "<ide><extra>1</extra>"), false},
        {"cut short", feito.left(feito.size() / 2), false},
        {"two roots", feito + "<NFe/>", false},
        {"a DOCTYPE", troca("?><NFe", "?><!DOCTYPE NFe><NFe"), false},
        {"a comment", troca("<ide>", "<ide><!-- x -->"), false},
        {"no XML", "nada", false},
        {"nothing", QByteArray(), false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(SoFaltaAssinaturaXml(c.documento, esquema), c.passa);
        if (!c.passa)
            continue;
        const ValidacaoEsquema v = ValidaEsquemaXml(c.documento, esquema);
        EXPECT_EQ(v.situacao, ValidacaoEsquema::Situacao::Invalido);
        EXPECT_TRUE(v.detalhe.contains(s("xmldsig#}Signature"))) << v.detalhe.toStdString();
        EXPECT_FALSE(v.detalhe.contains(u'\n')) << v.detalhe.toStdString();
    }
}

namespace {

// The source rows as they would read after a column was renamed.
db::RowSet fonteRenomeada(db::Database &db, const SP_NFE_CONSNFPARAXML_Args &args)
{
    db::RowSet rows = SP_NFE_CONSNFPARAXML(db, args);
    QStringList &colunas = rows.columns;
    colunas[colunas.indexOf(s("VR_LV_BASE_CALC_ICMS"))] = s("VR_LV_BASE_ICMS");
    return rows;
}

} // namespace

TEST(NFeGeneration, ARenamedSourceColumnStopsTheInvoiceNamingTheColumn)
{
    Geracao g;
    // The source as it would read after a column was renamed: the totals writer must not
    // write <vBC>0.00</vBC> for the column it no longer finds.
    g.fonte = fonteRenomeada;

    const int lanc = g.f.addInvoice(notaCom(1));
    const ResultadoGeracaoNFe r = g.gera();

    EXPECT_EQ(r.geradas, 0);
    EXPECT_EQ(r.semSucesso, 1);
    EXPECT_EQ(r.falhas, QStringList{s("NF 1: Campo 'VR_LV_BASE_CALC_ICMS' não encontrado.")});
    EXPECT_TRUE(g.arquivos().isEmpty());
    EXPECT_EQ(g.coluna(lanc, "NFE_SITUACAO").toString().trimmed(), s("0"));
}

// A failed document's invoice goes back with its savepoint, not by a separate reset that could
// itself fail and keep the invoice from the next generation: even a row that refuses to be set
// back to situation 0 comes out of the run waiting, with only its own failure reported.
TEST(NFeGeneration, AFailedInvoiceComesBackWaitingWithoutAResetThatCouldFail)
{
    Geracao g;
    // The document fails on a renamed source column, as above.
    g.fonte = fonteRenomeada;
    const bool pg = tarvo::testing::TestDatabase::onPostgres();
    // And the invoice's row refuses to go back to situation 0.
    if (pg) {
        g.exec("CREATE FUNCTION recusa_situacao() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
               "'situação recusada'; END $$ LANGUAGE plpgsql");
        g.exec("CREATE TRIGGER recusa_situacao BEFORE UPDATE OF NFE_SITUACAO ON NF_LANC FOR EACH "
               "ROW WHEN (NEW.NFE_SITUACAO = '0') EXECUTE FUNCTION recusa_situacao()");
    } else {
        g.exec("CREATE TRIGGER recusa_situacao BEFORE UPDATE OF NFE_SITUACAO ON NF_LANC WHEN "
               "NEW.NFE_SITUACAO = '0' BEGIN SELECT RAISE(ABORT, 'situação recusada'); END");
    }
    struct Devolve {
        Geracao &g;
        bool pg;
        ~Devolve()
        {
            g.exec(pg ? "DROP TRIGGER recusa_situacao ON NF_LANC" : "DROP TRIGGER recusa_situacao");
            if (pg)
                g.exec("DROP FUNCTION recusa_situacao()");
        }
    } devolve{g, pg};

    const int lanc = g.f.addInvoice(notaCom(1));
    const ResultadoGeracaoNFe r = g.gera();

    EXPECT_EQ(r.semSucesso, 1);
    EXPECT_EQ(r.falhas, QStringList{s("NF 1: Campo 'VR_LV_BASE_CALC_ICMS' não encontrado.")});
    EXPECT_TRUE(g.arquivos().isEmpty());
    EXPECT_EQ(g.coluna(lanc, "NFE_SITUACAO").toString().trimmed(), s("0"));
}

TEST(NFeGeneration, AnItemWithoutItsPisCodeIsRefusedBeforeAnyDocument)
{
    Geracao g;
    const int lanc = g.f.addInvoice(notaCom(2));
    g.exec("UPDATE NF_LANC_ITEM SET CST_PIS = NULL WHERE COD_LANC = ? AND ITEM = 2", {lanc});
    const ResultadoGeracaoNFe r = g.gera();

    EXPECT_EQ(r.geradas, 0);
    EXPECT_EQ(r.naoGeradas, 1);
    EXPECT_EQ(r.falhas, QStringList{s("NF 1: NF 1 não pode ser gerada. Falta informar: CST do PIS "
                                      "do item 2 (produto 7891000100103).")});
    EXPECT_TRUE(g.arquivos().isEmpty());
    EXPECT_EQ(g.coluna(lanc, "NFE_SITUACAO").toString().trimmed(), s("0"));
}

// A buyer without a state registration (indIEDest 9) on an invoice whose treatment says it is
// no final-consumer operation (indFinal 0) is refused before its document is written, naming
// the treatment; as a final consumer, or as the homologation recipient, it goes out.
TEST(NFeGeneration, ANonContributorWhoIsNoFinalConsumerIsRefusedBeforeTheDocument)
{
    const QString recusa =
        s("NF 1: NF 1 não pode ser gerada: o destinatário não é contribuinte do ICMS (indIEDest 9)"
          " e a operação não é com consumidor final (indFinal 0), o que a SEFAZ rejeita (rejeição"
          " 696). O tratamento fiscal 1 - VENDA está com \"Operação com consumidor final\" em"
          " \"0 - Normal\": altere para \"1 - Consumidor Final\" ou \"2 - CNPJ Normal / CPF"
          " Consumidor Final\", ou informe a inscrição estadual do cliente.");
    const struct {
        const char *caso;
        const char *ie;
        int indFinal;
        const char *ambiente;
        bool recusada;
    } casos[] = {
        {"non-contributor, no final consumer", "", 0, "1", true},
        {"no registration at all", nullptr, 0, "1", true},
        {"an exempt buyer is indIEDest 2, which the rule leaves alone", "ISENTO", 0, "1", false},
        {"non-contributor as a final consumer", "", 1, "1", false},
        {"contributor", "110042490114", 0, "1", false},
        {"homologation sends its own recipient as a final consumer", "", 0, "2", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Geracao g;
        const int lanc = g.f.addInvoice(notaCom(1));
        g.exec("UPDATE TCLIENTES SET IE = ?", {c.ie ? QVariant(s(c.ie)) : QVariant()});
        g.exec("UPDATE NF_LANC SET IND_FINAL = ?", {c.indFinal});
        g.exec("UPDATE NFE_STATUS SET AMBIENTE = ?", {s(c.ambiente)});
        const ResultadoGeracaoNFe r = g.gera();
        if (c.recusada) {
            EXPECT_EQ(r.geradas, 0);
            EXPECT_EQ(r.naoGeradas, 1);
            EXPECT_EQ(r.falhas, QStringList{recusa});
            EXPECT_TRUE(g.arquivos().isEmpty());
            EXPECT_EQ(g.coluna(lanc, "NFE_SITUACAO").toString().trimmed(), s("0"));
        } else {
            EXPECT_EQ(r.geradas, 1) << r.falhas.join(s("|")).toStdString();
            EXPECT_EQ(g.arquivos().size(), 1);
        }
    }
}

TEST(NFeGeneration, ARefusedInvoiceGetsItsKeyButNoDocument)
{
    Geracao g;
    const int semDocumento = g.f.addCustomer(s("SEM DOCUMENTO"), s("SP"), QString());
    FixtureInvoice n = notaCom(1);
    n.codCli = semDocumento;
    const int lanc = g.f.addInvoice(n);
    const ResultadoGeracaoNFe r = g.gera();

    EXPECT_EQ(r.naoGeradas, 1);
    EXPECT_EQ(g.chave(lanc).size(), 44);
    EXPECT_TRUE(g.arquivos().isEmpty());
    EXPECT_TRUE(g.log.linhas.contains(s("Notas não geradas: 1")));
    EXPECT_TRUE(g.coluna(lanc, "NFE_PRE_VALIDACAO").isNull());
    ASSERT_GE(g.caixas.count(), 2);
    EXPECT_EQ(g.caixas.shown().at(0).icon, MessageIcon::Information); // the refusal's own text
    EXPECT_EQ(g.caixas.last().icon, MessageIcon::Error);
}

TEST(NFeGeneration, AComponentThatMakesNoKeyStopsTheRunBeforeAnyDocument)
{
    Geracao g;
    const int lanc = g.f.addInvoice(notaCom(1));
    g.f.addInvoice(notaCom(1));
    // The month is closed for the first invoice, so its mark must be gone afterwards too.
    g.exec("INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO) "
           "VALUES (1, 1, 5, 2024, 'Fechado')");
    g.componente.roteiro().resultadoChave = 5002;
    g.componente.roteiro().mensagemChave = s("CNPJ inválido");
    try {
        g.gera();
        FAIL() << "the run went on";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), s("Processo de Geração falhou CNPJ inválido"));
    }
    EXPECT_TRUE(g.arquivos().isEmpty());
    EXPECT_TRUE(g.coluna(lanc, "NFE_CHAVEACESSO").isNull());
    EXPECT_TRUE(g.coluna(lanc, "NFE_PRE_VALIDACAO").isNull());
    EXPECT_TRUE(g.log.linhas.isEmpty());
}

TEST(NFeGeneration, AnotherWorkstationOnTheBranchStopsTheRun)
{
    Geracao g;
    g.f.addInvoice(notaCom(1));
    auto outra = g.f.testDatabase().openAnother(s("estacao2"));
    const auto trava = TravaEtapaNFe(*outra, 1, 1);
    try {
        g.gera();
        FAIL();
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(s("Outra estação está gerando")))
            << e.message().toStdString();
    }
    EXPECT_TRUE(g.componente.roteiro().chamadas.isEmpty());
}

TEST(NFeGeneration, IdentificationInNormalAndContingencyOperation)
{
    Geracao g;
    const int lanc = g.f.addInvoice(notaCom(1, 100));
    g.gera();
    EXPECT_TRUE(g.coluna(lanc, "NFE_CODBARRA_CONT").isNull());
    EXPECT_TRUE(g.coluna(lanc, "NFE_DH_CONTINGENCIA").isNull());
    EXPECT_TRUE(g.coluna(lanc, "NFE_JUSTIF_CONTINGENCIA").isNull());
    EXPECT_EQ(g.coluna(lanc, "NFE_FINALIDADE_EMISSAO").toString().trimmed(), s("1"));
    EXPECT_EQ(g.coluna(lanc, "NFE_TIPOIMPRESSAODANFE").toString().trimmed(), s("2"));
    EXPECT_EQ(g.coluna(lanc, "NFE_TIPOAMBIENTE").toString().trimmed(), s("1"));
    EXPECT_EQ(g.coluna(lanc, "NFE_TIPOEMISSAO").toString().trimmed(), s("1"));
    EXPECT_EQ(g.componente.roteiro().chamadas.value(0),
              s("GerarChaveAcesso(35|24|05|12345678000195|55|1|1|1|12345678000195)"));

    // Contingency: the barcode, the entry time and the justification cut to 256.
    g.exec("UPDATE NF_LANC SET NFE_SITUACAO = '0'");
    g.exec("UPDATE NFE_STATUS SET TIPO_OPERACAO = '2'");
    g.valores.TipoEmissaoNFe = 2;
    g.valores.JustificativaContingenciaNFe = QString(300, QLatin1Char('x'));
    g.valores.DataHoraContingenciaNFe = s("02/05/2024 14:03:55");
    g.gera();
    EXPECT_EQ(g.coluna(lanc, "NFE_CODBARRA_CONT").toString().trimmed().size(), 36);
    EXPECT_EQ(g.coluna(lanc, "NFE_JUSTIF_CONTINGENCIA").toString(), QString(256, QLatin1Char('x')));
    EXPECT_EQ(db::toDateTime(g.coluna(lanc, "NFE_DH_CONTINGENCIA")),
              QDateTime(QDate(2024, 5, 2), QTime(14, 3, 55)));
    EXPECT_EQ(g.coluna(lanc, "NFE_TIPOEMISSAO").toString().trimmed(), s("2"));
    const QString ide = grupo(g.documento(lanc), "ide");
    EXPECT_TRUE(ide.contains(s("<tpEmis>2</tpEmis>")));
    EXPECT_TRUE(ide.contains(s("<dhCont>2024-05-02T14:03:55-03:00</dhCont><xJust>") +
                             QString(300, QLatin1Char('x')) + s("</xJust>")));
    // ICMS present and no ST: indicators 1 and 2.
    EXPECT_TRUE(g.componente.roteiro().chamadas.contains(s("GerarCodigoBarrasContingencia(1|2)")));
}

// The invoices of one page are checked and read their instalments, fiscal texts, coupons,
// returned invoices, CF-e keys, order notes and medicine batches together, once for the page,
// and are recorded as generated together: each document and each text holds only its own.
TEST(NFeGeneration, APageReadsItsInvoicesRowsTogetherAndEachKeepsItsOwn)
{
    Geracao g;
    const QString devolvida = s("35240499888777000166550010000004561000004563");
    const QString cfe = s("35240512345678000195590000000000010000000017");
    // Every item with the fiscal text of the invoice's summary.
    const auto notaComTexto = [](int itens) {
        FixtureInvoice n = notaCom(itens);
        for (FixtureItem &item : n.items)
            item.codFiscal = 1;
        return n;
    };
    FixtureInvoice comParcelas = notaComTexto(2);
    comParcelas.parcelas = {{1, 12, QDate(2024, 6, 2)}, {2, 8, QDate(2024, 7, 2)}};
    FixtureInvoice comCupom = notaComTexto(1);
    comCupom.parcelas = {{1, 10, QDate(2024, 6, 10)}};
    FixtureInvoice comPedido = notaComTexto(3);
    comPedido.codVend = 1;
    FixtureInvoice devolucao = notaComTexto(1);
    devolucao.chaveNFDevol = devolvida;
    const int a = g.f.addInvoice(comParcelas);
    const int b = g.f.addInvoice(comCupom);
    const int p = g.f.addInvoice(comPedido);
    const int d = g.f.addInvoice(devolucao);
    // Refused by the checks, alone, between the others.
    const int recusada = g.f.addInvoice(notaCom(2));
    const int e = g.f.addInvoice(notaCom(1));
    g.exec("UPDATE NF_LANC_ITEM SET CST_PIS = NULL WHERE COD_LANC = ? AND ITEM = 2", {recusada});
    g.exec("INSERT INTO NF_LANC_CUPOM_REF (COD_EMP, COD_DIV, COD_LANC, COD_ECF, NUM_CUPOM, DATA,"
           " MODELO) VALUES (1, 1, ?, 3, '000321', NULL, '2D')",
           {b});
    g.exec("UPDATE PV_PEDIDO SET NUMVENPDV = '77'");
    g.exec("INSERT INTO PV_PEDIDO_AUX_CUPOM (COD_EMP, COD_PED, CHV_CFE) SELECT COD_EMP, COD_PED, ?"
           " FROM NF_PEDIDO WHERE COD_LANC = ?",
           {cfe, p});
    g.exec(
        "INSERT INTO NF_LANC_ITEM_LOTE_MED (COD_EMP, COD_DIV, COD_LANC, ITEM, SEQ, LOTE, QTD,"
        " DT_FABRIC, DT_VALIDADE, VR_PMC) VALUES (1, 1, ?, 1, 1, 'L7', 1, ?, ?, 9)",
        {d, QDateTime(QDate(2024, 1, 7), QTime(0, 0)), QDateTime(QDate(2026, 1, 7), QTime(0, 0))});

    db::StatementRecorder gravador;
    g.f.db().setStatementRecorder(&gravador);
    const ResultadoGeracaoNFe r = g.gera();
    g.f.db().setStatementRecorder(nullptr);
    ASSERT_EQ(r.geradas, 5) << r.falhas.join(s("|")).toStdString();
    const QString nf = QString::number(recusada);
    EXPECT_EQ(r.falhas, QStringList{s("NF ") + nf + s(": NF ") + nf +
                                    s(" não pode ser gerada. Falta informar: CST do PIS do item 2"
                                      " (produto 7891000100103).")});
    EXPECT_EQ(g.coluna(recusada, "NFE_SITUACAO").toString().trimmed(), s("0"));
    EXPECT_EQ(g.coluna(e, "NFE_SITUACAO").toString().trimmed(), s("1"));

    const struct {
        int lanc;
        int itens;
        int parcelas;
        const char *fatura;
        std::vector<const char *> contem;
        std::vector<const char *> naoContem;
    } casos[] = {
        {a,
         2,
         2,
         "Parcela: 1 Vencto: 02/06/24 Valor: 12,00 Parcela: 2 Vencto: 02/07/24 Valor: 8,00",
         {"<finNFe>1</finNFe>"},
         {"<NFref>", "<rastro>"}},
        {b,
         1,
         1,
         "Parcela: 1 Vencto: 10/06/24 Valor: 10,00",
         {"<NFref><refECF><mod>2D</mod><nECF>3</nECF><nCOO>000321</nCOO></refECF></NFref>"},
         {"<refNFe>", "<rastro>"}},
        {p, 3, 0, "", {}, {"<refECF>", "<rastro>", "<cobr>"}},
        {d, 1, 0, "", {"<finNFe>4</finNFe>", "<rastro><nLote>L7</nLote>"}, {"<refECF>"}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.lanc);
        const QString doc = g.documento(caso.lanc);
        EXPECT_EQ(doc.count(s("<det ")), caso.itens);
        EXPECT_EQ(doc.count(s("<dup>")), caso.parcelas) << doc.toStdString();
        EXPECT_EQ(g.coluna(caso.lanc, "NFE_DADOSFATURA").toString(), s(caso.fatura));
        for (const char *pedaco : caso.contem)
            EXPECT_TRUE(doc.contains(s(pedaco))) << pedaco << "\n" << doc.toStdString();
        for (const char *pedaco : caso.naoContem)
            EXPECT_FALSE(doc.contains(s(pedaco))) << pedaco << "\n" << doc.toStdString();
        EXPECT_EQ(doc.contains(devolvida), caso.lanc == d);
        EXPECT_EQ(doc.contains(s("<refNFe>") + cfe), caso.lanc == p);
        // The fiscal text names the invoice's own items.
        QStringList itens;
        for (int i = 1; i <= caso.itens; ++i)
            itens << QString::number(i);
        EXPECT_TRUE(g.coluna(caso.lanc, "NFE_DADOSADICIONAIS")
                        .toString()
                        .startsWith(s("It: ") + itens.join(u',') + u' '))
            << g.coluna(caso.lanc, "NFE_DADOSADICIONAIS").toString().toStdString();
        EXPECT_EQ(g.coluna(caso.lanc, "NFE_SITUACAO").toString().trimmed(), s("1"));
    }

    // Nothing is read or written once per invoice: the page's six invoices share each
    // statement.
    for (const db::RecordedStatement &st :
         tarvo::testing::StatementsRunPerRow(gravador.statements(), 6))
        ADD_FAILURE() << st.runs << " runs: " << tarvo::testing::OneLine(st.sql).toStdString();
    // The authority's status is read once for the run, and the returned invoices' keys once
    // for the pre-validation and the documents both.
    const auto vezes = [&gravador](const QString &trecho) {
        int n = 0;
        for (const db::RecordedStatement &st : gravador.statements())
            if (st.sql.contains(trecho, Qt::CaseInsensitive))
                n += st.runs;
        return n;
    };
    EXPECT_EQ(vezes(s("FROM NFE_STATUS")), 1);
    EXPECT_EQ(vezes(s("TRIM(NFE_CHAVEACESSO_NFDEVOL) FROM NF_LANC")), 1);
    EXPECT_EQ(vezes(s("FROM NF_LANC_DEVOL_REF")), 1);
}

// A text the invoice's column cannot hold is refused with the column's name on either engine:
// that invoice waits, the page's others are generated.
TEST(NFeGeneration, AnInvoiceTextLongerThanItsColumnLeavesThatInvoiceWaiting)
{
    Geracao g;
    FixtureInvoice longa = notaCom(1);
    for (int n = 1; n <= 30; ++n)
        longa.parcelas << FixtureInstalment{n, 1, QDate(2024, 6, 1).addMonths(n)};
    const int recusada = g.f.addInvoice(longa);
    const int boa = g.f.addInvoice(notaCom(1));
    const ResultadoGeracaoNFe r = g.gera();

    EXPECT_EQ(r.geradas, 1);
    EXPECT_EQ(r.semSucesso, 1);
    ASSERT_EQ(r.falhas.size(), 1);
    EXPECT_TRUE(r.falhas.first().startsWith(s("NF ") + QString::number(recusada) +
                                            s(": O texto de NFE_DADOSFATURA tem ")))
        << r.falhas.first().toStdString();
    EXPECT_TRUE(r.falhas.first().endsWith(s(" caracteres e o campo aceita 1000.")));
    EXPECT_EQ(g.coluna(recusada, "NFE_SITUACAO").toString().trimmed(), s("0"));
    EXPECT_TRUE(g.coluna(recusada, "NFE_DADOSFATURA").isNull());
    EXPECT_EQ(g.coluna(boa, "NFE_SITUACAO").toString().trimmed(), s("1"));
    EXPECT_EQ(g.arquivos(), QStringList{s("NFEPENDE_") + g.chave(boa) + s(".xml")});
}

// A page of more invoices than one statement takes: each invoice keeps its own key, its own
// instalment text and its own document.
TEST(NFeGeneration, APageOfManyInvoicesKeepsEachInvoicesOwnKeyAndTexts)
{
    Geracao g;
    QList<int> lancs;
    for (int n = 1; n <= 41; ++n) {
        FixtureInvoice nota = notaCom(1 + n % 2);
        nota.parcelas = {{1, double(n), QDate(2024, 6, 2)}};
        lancs << g.f.addInvoice(nota);
    }
    const ResultadoGeracaoNFe r = g.gera();
    ASSERT_EQ(r.geradas, 41) << r.falhas.join(s("|")).toStdString();
    QSet<QString> chaves;
    for (int n = 1; n <= 41; ++n) {
        const int lanc = lancs[n - 1];
        SCOPED_TRACE(lanc);
        const QString chave = g.chave(lanc);
        chaves.insert(chave);
        EXPECT_EQ(chave.mid(25, 9).toInt(), lanc); // its own number in its key
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(g.bytes(lanc), true));
        EXPECT_EQ(doc.documentElement().firstChildElement(s("infNFe")).attribute(s("Id")),
                  s("NFe") + chave);
        EXPECT_EQ(doc.elementsByTagName(s("det")).size(), 1 + n % 2);
        EXPECT_EQ(g.coluna(lanc, "NFE_DADOSFATURA").toString(),
                  s("Parcela: 1 Vencto: 02/06/24 Valor: %1,00").arg(n));
    }
    EXPECT_EQ(chaves.size(), 41);
}

// The page's two readings of the invoices' orders, read together, give what each gives alone:
// the orders' notes, and the CF-e keys of the orders sold at the point of sale (a sale number of
// spaces only is none, as the database's TRIM sees it).
TEST(NFeGeneration, TheOrdersNotesAndCFeKeysReadTogetherGiveWhatEachGivesAlone)
{
    Geracao g;
    QList<qint64> notas;
    for (const char *obs : {"ENTREGAR CEDO", "", "PORTARIA 2"}) {
        FixtureInvoice n = notaCom(1);
        n.codVend = 1;
        n.obsPedido = s(obs);
        notas << g.f.addInvoice(n);
    }
    notas << g.f.addInvoice(notaCom(1)); // no order
    const struct {
        qint64 lanc;
        const char *venda;
        const char *cfe;
    } pedidos[] = {{notas[0], "77", "35240512345678000195590000000000010000000017"},
                   {notas[1], "   ", "35240512345678000195590000000000010000000025"},
                   {notas[2], nullptr, "35240512345678000195590000000000010000000033"}};
    for (const auto &p : pedidos) {
        g.exec("UPDATE PV_PEDIDO SET NUMVENPDV = ? WHERE COD_PED IN (SELECT COD_PED FROM"
               " NF_PEDIDO WHERE COD_LANC = ?)",
               {p.venda ? QVariant(s(p.venda)) : QVariant(), p.lanc});
        g.exec("INSERT INTO PV_PEDIDO_AUX_CUPOM (COD_EMP, COD_PED, CHV_CFE) SELECT COD_EMP,"
               " COD_PED, ? FROM NF_PEDIDO WHERE COD_LANC = ?",
               {s(p.cfe), p.lanc});
    }
    db::Database &db = g.f.db();
    const PedidosDasNotasNFe juntas = LePedidosDasNotas(db, 1, 1, notas);
    const auto iguais = [&](const QHash<qint64, db::RowSet> &a,
                            const QHash<qint64, db::RowSet> &b) {
        ASSERT_EQ(a.keys().size(), b.keys().size());
        for (const qint64 n : notas) {
            SCOPED_TRACE(n);
            EXPECT_EQ(a.value(n).columns, b.value(n).columns);
            EXPECT_EQ(a.value(n).rows, b.value(n).rows);
        }
    };
    iguais(juntas.referenciasCFe, LeNotasPorChave(db, LeituraNotas::ReferenciasCFe, 1, 1, notas));
    iguais(juntas.observacoes, LeNotasPorChave(db, LeituraNotas::ObservacoesPedido, 1, 1, notas));
    EXPECT_EQ(juntas.referenciasCFe.value(notas[0]).rows,
              QList<QVariantList>{{s(pedidos[0].cfe)}});
    EXPECT_TRUE(juntas.referenciasCFe.value(notas[1]).rows.isEmpty());
    EXPECT_TRUE(juntas.referenciasCFe.value(notas[2]).rows.isEmpty());
    EXPECT_EQ(juntas.observacoes.value(notas[0]).rows.value(0).value(0).toString(),
              s("ENTREGAR CEDO"));
    EXPECT_TRUE(juntas.observacoes.value(notas[3]).rows.isEmpty());
}
