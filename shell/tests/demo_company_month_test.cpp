// The demo company as the first start leaves it has what the month's tax files, returns and
// loads need: SPED Fiscal, EFD Contribuições and SINTEGRA of the month are made without a
// refusal, the loads' MDF-e have their numbering and folders, and the carrier, fleet,
// itinerary and purchase-return treatment are there. Both engines.

#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/core/app_home.h"
#include "framework/core/pasta_gravada.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/testing/test_database.h"
#include "invoicing/livros_fiscais.h"
#include "invoicing/return_page.h"
#include "logistics/regras/fila_mdfe.h"
#include "nfe/mdfe_pastas.h"
#include "shell/demo_payables_data.h"
#include "shell/demo_receipt_data.h"
#include "shell/demo_sales_data.h"
#include "shell/demo_tax_files_data.h"
#include "shell/first_start.h"
#include "shell/shell_schemas.h"
#include "taxbooks/efd/sped_fiscal_run.h"
#include "taxbooks/efd_contribuicoes/geracao_contribuicoes.h"
#include "taxbooks/efd_contribuicoes/gerador_contribuicoes.h"
#include "taxbooks/efd_contribuicoes/rotinas_contribuicoes.h"
#include "taxbooks/efd_processing.h"
#include "taxbooks/sintegra_file.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvo::shell::testing {
namespace {

using namespace Qt::StringLiterals;

class DemoCompanyMonth : public ::testing::Test {
protected:
    QTemporaryDir home;
    QString previousHome = homeFolder();
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAreaSchemas}};
    db::Database &db = t.db();
    const QDate inicio = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const QDate fim = inicio.addMonths(1).addDays(-1);

    void SetUp() override
    {
        setHomeFolder(home.path());
        db::TRyConnectionConfig::ResetCache();
        app::registerAuditRoutines();
        fillDemoDatabase(db, u"Senha de teste 1"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = DemoCompany;
        db::TRyApplicationContext::SetCompanyData(empresa);
    }
    void TearDown() override
    {
        db::TRyApplicationContext::ResetForTesting();
        setHomeFolder(previousHome);
    }
    int conta(const QString &sql) { return db.scalar(sql, {DemoCompany}).toInt(); }
};

TEST_F(DemoCompanyMonth, SpedFiscalOfEachBranchIsMadeWithTheDemoAccountant)
{
    namespace efd = taxbooks::efd;
    ASSERT_TRUE(efd::existeParametrizacaoSped(db, DemoCompany))
        << efd::mensagemSemParametrizacao().toStdString();
    for (int filial : {1, 2}) {
        efd::TParamGeracao p;
        p.empresa = DemoCompany;
        p.CodFilial = filial;
        p.DataInicial = inicio;
        p.DataFinal = fim;
        p.usuario = u"ADMIN"_s;
        p.crcContabilista = QString::fromUtf16(DemoAccountantCrc);
        p.pastaSaida = efd::pastaSpedFiscalDoContabilista(db, DemoCompany, p.crcContabilista);
        EXPECT_EQ(p.pastaSaida, demoTaxFilesFolder());
        p.registros =
            efd::marcacaoInicialSped(efd::ParametrosListaSped::le(db, DemoCompany, filial));
        p.registros[u"H005"_s] = false;
        const efd::DesfechoSped d =
            efd::GeraArquivoSped(db, p, efd::versaoLeiauteSpedFiscal(db, DemoCompany));
        ASSERT_EQ(d.estado, efd::DesfechoSped::Estado::Gerado)
            << filial << " " << d.mensagem.toStdString() << " " << d.erros.join(u'|').toStdString();
        QFile f(QDir(p.pastaSaida).filePath(u"SPED.TXT"_s));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray texto = f.readAll();
        EXPECT_TRUE(texto.startsWith("|0000|018|")) << texto.left(80).toStdString();
        // The file is in ISO-8859-1.
        EXPECT_TRUE(texto.contains("|0100|" + QString::fromUtf16(DemoAccountantName).toLatin1() +
                                   "|52998224725|1SP123456O8|"))
            << texto.left(400).toStdString();
    }
}

TEST_F(DemoCompanyMonth, EfdContribuicoesListsBothBranchesAndIsMade)
{
    namespace ec = taxbooks::efd_contribuicoes;
    ASSERT_TRUE(ec::existeParametrizacao(db, DemoCompany))
        << ec::mensagemSemParametrizacao().toStdString();
    // The branches the generation window lists.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TDIVISAO WHERE CRT = 3 AND VIRTUAL = 'N'"
                    " AND COD_EMP = ?"_s),
              2);
    ec::TParamGeracao p;
    p.ListaFiliais = u"(1, 2)"_s;
    p.DataInicial = inicio;
    p.DataFinal = fim;
    p.Modo = ec::ModoGeracao::Documental;
    p.empresa = DemoCompany;
    p.usuario = u"ADMIN"_s;
    p.contabilista = QString::fromUtf16(DemoAccountantName);
    p.pastaSaida = ec::pastaContabilista(db, DemoCompany, p.contabilista);
    EXPECT_EQ(p.pastaSaida, demoTaxFilesFolder());
    const ec::DesfechoContribuicoes d = ec::GeraArquivoContribuicoes(
        db, p, ec::VersaoLeiauteContribuicoes(db, DemoCompany), ec::temMovimento(db, p));
    ASSERT_EQ(d.estado, ec::DesfechoContribuicoes::Estado::Gerado)
        << d.mensagem.toStdString() << " " << d.erros.join(u'|').toStdString();
    EXPECT_TRUE(QFile::exists(QDir(p.pastaSaida).filePath(ec::nomeArquivoContribuicoes())));
}

TEST_F(DemoCompanyMonth, SintegraOfEachBranchIsMade)
{
    for (int filial : {1, 2}) {
        taxbooks::ParametrosSintegra p;
        p.empresa = DemoCompany;
        p.filial = filial;
        p.dataIni = inicio;
        p.dataFim = fim;
        p.contato = u"CONTADORA DEMONSTRACAO"_s;
        p.arquivo = QDir(demoTaxFilesFolder()).filePath(u"SINTEGRA%1.TXT"_s.arg(filial));
        const taxbooks::RecusaSintegra recusa = taxbooks::ConfereParametrosSintegra(db, p);
        ASSERT_FALSE(recusa.recusado()) << recusa.mensagem.toStdString();
        QStringList log;
        const taxbooks::ResultadoSintegra r = taxbooks::GeraSintegra(
            db, p, [&log](const QString &texto, taxbooks::CorLogSintegra) { log << texto; });
        ASSERT_TRUE(r.gerado) << log.join(u'|').toStdString();
        EXPECT_TRUE(QFile::exists(p.arquivo));
    }
}

// What the tax files read of the registers the month's documents name: each supplier a company
// with its address (record 0150), each product goods for resale (0200's TIPO_ITEM), and the
// purchase for resale an entry of the fiscal book and stock.
TEST_F(DemoCompanyMonth, ItsSuppliersProductsAndPurchaseCfopAreWhatTheTaxFilesRead)
{
    const struct {
        const char16_t *consulta;
        int esperado;
    } casos[] = {
        {u"SELECT COUNT(*) FROM TFORNECEDOR WHERE COD_EMP = ? AND (PESSOA <> 'J' OR PESSOA IS NULL"
         " OR COALESCE(ENDERECO, '') = '' OR COALESCE(BAIRRO, '') = '')",
         0},
        // The fifth: the sales representative the commissions are paid to.
        {u"SELECT COUNT(*) FROM TFORNECEDOR WHERE COD_EMP = ?", 5},
        {u"SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_EMP = ? AND COALESCE(TIPO_ITEM, '') <> '00'",
         0},
        {u"SELECT COUNT(*) FROM TCFO WHERE COD_EMP = ? AND COD_FISCAL = '1102'"
         " AND LANCAMENTO_FISCAL = 'S'",
         1},
    };
    for (const auto &c : casos)
        EXPECT_EQ(conta(QString::fromUtf16(c.consulta)), c.esperado)
            << QString::fromUtf16(c.consulta).toStdString();
}

TEST_F(DemoCompanyMonth, ALoadHasItsMdfeNumberingFolders)
{
    for (int filial : {1, 2}) {
        const logistics::ContadorMDFe contador = logistics::LeContadorMDFe(db, DemoCompany, filial);
        EXPECT_EQ(contador.proximo, 1);
        EXPECT_EQ(contador.serie, u"1"_s);
        EXPECT_TRUE(logistics::VerificaNumeracaoMDFe(1, contador).mensagem.isEmpty());
        QSqlQuery q = db.exec(u"SELECT PATHXML_MDFE, PATHXML_MDFEDISTRIBUICAO,"
                              " PATHXML_MDFEENCERRADOS, PATHXML_MDFECANCELADOS,"
                              " MDFE_TIPO_EMITENTE, MDFE_UNID_MEDIDA, CNPJ_RESP_TEC"
                              " FROM NFE_PARAMETROS WHERE NFE_COD_DIV = ?"_s,
                              {filial});
        ASSERT_TRUE(q.next());
        // Its own goods' carrier, in kilograms, with the system's technical contact.
        EXPECT_EQ(q.value(4).toInt(), 2);
        EXPECT_EQ(q.value(5).toString().trimmed(), u"01"_s);
        EXPECT_FALSE(q.value(6).toString().trimmed().isEmpty());
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(nfe::PastaMDFeExiste(q.value(i).toString()))
                << q.value(i).toString().toStdString();
    }
}

// The handheld packs' reserved segments come with a new database, under their keys; the demo's
// own segments follow them.
TEST_F(DemoCompanyMonth, TheReservedDataSegmentsAreSeeded)
{
    QSqlQuery q = db.exec(u"SELECT ID_SEGMENTO, NOME FROM AFVC_SEGMENTOS ORDER BY ID_SEGMENTO"_s);
    QStringList segmentos;
    while (q.next())
        segmentos << q.value(0).toString() + u" "_s + q.value(1).toString();
    EXPECT_EQ(segmentos,
              (QStringList{u"1 TOTAL"_s, u"2 PARC"_s, u"3 DIARIO"_s, u"4 SUPERVISAO"_s}));
}

TEST_F(DemoCompanyMonth, TwoActiveHandheldsServeTwoSellers)
{
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PDAS_PDA P INNER JOIN VD_VENDEDOR V"
                    " ON V.COD_EMP = P.COD_EMP AND V.ID_PDA = P.ID_PDA"
                    " WHERE P.COD_EMP = ? AND P.ATIVO = 'S' AND V.HAB_PDA = 'S'"_s),
              2);
    // Their folders are of this system, under the home folder.
    QSqlQuery q = db.exec(u"SELECT DIRTEMPDOWNLOADPDB FROM PDAS_PDA WHERE COD_EMP = ?"_s,
                          {DemoCompany});
    while (q.next())
        EXPECT_NO_THROW(PastaGravada(q.value(0).toString(), u"DIRTEMPDOWNLOADPDB"_s));
}

TEST_F(DemoCompanyMonth, TheFleetRouteAndPurchaseReturnAreRegistered)
{
    for (const char16_t *tabela : {u"NF_TRANSP", u"LG_VEICULO", u"LG_MOTORISTA", u"LG_ITINERARIO"})
        EXPECT_EQ(
            conta(u"SELECT COUNT(*) FROM %1 WHERE COD_EMP = ?"_s.arg(QString::fromUtf16(tabela))),
            1)
            << QString::fromUtf16(tabela).toStdString();
    // Every customer is on the route, each at its own stop.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TCLIENTES C JOIN LG_ITINERARIO I ON"
                    " I.COD_EMP = C.COD_EMP AND I.ITNCOD = C.ITNCOD WHERE C.COD_EMP = ?"_s),
              5);
    EXPECT_EQ(conta(u"SELECT COUNT(DISTINCT SEQ_ENTREGA) FROM TCLIENTES WHERE COD_EMP = ?"_s), 5);
    // A load's sheet prints with its value; its documents are conferred as delivered on its
    // return.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TPARAMETROS WHERE COD_EMP = ? AND TIPO_IMP_ROM = '7'"_s),
              1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM LG_OCORRENCIAROMANEIO WHERE COD_EMP = ?"
                    " AND ENTREGUE = 'S' AND ATIVO = 'S' AND DESCRICAO = 'ENTREGUE'"_s),
              1);
    const auto devolucao =
        invoicing::LeTratamentoDevolucao(db, DemoCompany, u"DEVOLUÇÃO DE COMPRA"_s);
    ASSERT_TRUE(devolucao.has_value());
    EXPECT_EQ(devolucao->codFiscal, QString::fromUtf16(DemoPurchaseReturnCfop));
    EXPECT_EQ(db.scalar(u"SELECT COD_FISCAL_DEVOL FROM TCFO WHERE COD_EMP = ? AND COD_CFO = ?"_s,
                        {DemoCompany, QString::fromUtf16(DemoReceiptCfop).toInt()})
                  .toString()
                  .trimmed(),
              QString::fromUtf16(DemoPurchaseReturnCfop));
}

TEST_F(DemoCompanyMonth, ASupplierOwesTwoOpenTitles)
{
    QSqlQuery q = db.exec(u"SELECT T.TITULO, T.VR_TOTAL, T.SITUACAO, COUNT(P.PARCELA),"
                          " SUM(P.VR_PARCELA) FROM CP_TITULOS T JOIN TFORNECEDOR F ON"
                          " F.COD_EMP = T.COD_EMP AND F.COD_FORN = T.COD_FORN JOIN CP_PARCELAS P"
                          " ON P.COD_EMPR = T.COD_EMP AND P.COD_FORN = T.COD_FORN AND"
                          " P.COD_TITULO = T.TITULO AND P.TIPO = T.TIPO_TITULO AND"
                          " P.DT_PAGTO IS NULL WHERE T.COD_EMP = ? AND F.FANTASIA = ? AND"
                          " T.FLAG = 'F' GROUP BY T.TITULO, T.VR_TOTAL, T.SITUACAO"
                          " ORDER BY T.TITULO"_s,
                          {DemoCompany, QString::fromUtf16(DemoPayablesSupplier)});
    QList<double> totais;
    int parcelas = 1;
    while (q.next()) {
        totais << q.value(1).toDouble();
        EXPECT_EQ(q.value(2).toString(), u"A"_s);
        EXPECT_EQ(q.value(3).toInt(), parcelas++);
        EXPECT_DOUBLE_EQ(q.value(4).toDouble(), q.value(1).toDouble()); // split to the cent
    }
    EXPECT_EQ(totais, (QList<double>{DemoPayableTotals[0], DemoPayableTotals[1]}));
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CP_PARAMETROS WHERE ? > 0"_s), 1);
}

// The cash box and the bank account are open to the user and initialised at the end of last
// month, with the events an entry names.
TEST_F(DemoCompanyMonth, TheCashBoxAndBankAccountAreInitialised)
{
    QSqlQuery q = db.exec(u"SELECT P.DESCRICAO, F.DATA, F.SALDO FROM CX_PORTADOR P JOIN"
                          " CX_FECHAMENTO F ON F.COD_EMP = P.COD_EMP AND F.COD_FIL = P.COD_FIL"
                          " AND F.COD_PORT = P.COD_PORT WHERE P.COD_EMP = ? ORDER BY"
                          " P.COD_PORT"_s,
                          {DemoCompany});
    QStringList vistos;
    while (q.next())
        vistos << q.value(0).toString() + u" "_s + db::toDate(q.value(1)).toString(Qt::ISODate)
                      + u" "_s + QString::number(q.value(2).toDouble(), 'f', 2);
    const QString dia = inicio.addDays(-1).toString(Qt::ISODate);
    EXPECT_EQ(vistos, (QStringList{u"CAIXA "_s + dia + u" 500.00"_s,
                                   u"BANCO "_s + dia + u" 10000.00"_s}));
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CX_PORTADOR_USUARIO WHERE COD_EMP = ?"_s), 2);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CX_CONTAS WHERE COD_EMP = ? AND ((COD_CTA = '1.01'"
                    " AND DEB_CRED = 'C') OR (COD_CTA = '2.01' AND DEB_CRED = 'D'))"_s),
              2);
}

// The supplier's third title was paid in full from the bank: one batch, its payment row linked
// to the bank's movement of the same amount under the payments event.
TEST_F(DemoCompanyMonth, APayableInstalmentWasSettledFromTheBank)
{
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CP_PARCELAS P JOIN CP_TITULOS T ON"
                    " T.COD_EMP = P.COD_EMPR AND T.COD_FORN = P.COD_FORN AND"
                    " T.TITULO = P.COD_TITULO AND T.TIPO_TITULO = P.TIPO WHERE P.COD_EMPR = ?"
                    " AND T.SITUACAO = 'F' AND P.DT_PAGTO IS NOT NULL AND P.VR_PAGO = 80"_s),
              1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CP_RECEBIMENTO_PAGTO G JOIN CX_MOVIMENTO M ON"
                    " M.COD_EMP = G.COD_EMP AND M.SEQ = G.SEQ_LANCTO_CXABCO JOIN CX_PORTADOR C"
                    " ON C.COD_EMP = M.COD_EMP AND C.COD_PORT = M.COD_PORT WHERE G.COD_EMP = ?"
                    " AND G.VALOR_PAGO = 80 AND M.VR_MOVIM = 80 AND M.COD_CTA = '2.01' AND"
                    " C.DESCRICAO = 'BANCO' AND G.INT_CX = 'S'"_s),
              1);
}

// The deposit from the cash box into the bank is a pair of entries pointing at each other.
TEST_F(DemoCompanyMonth, TheDepositFromTheBoxIntoTheBank)
{
    QSqlQuery q = db.exec(u"SELECT P.DESCRICAO, M.DEB_CRED, M.VR_MOVIM, M.SEQ_LANC_CONTPART FROM"
                          " CX_MOVIMENTO M JOIN CX_PORTADOR P ON P.COD_EMP = M.COD_EMP AND"
                          " P.COD_PORT = M.COD_PORT WHERE M.COD_EMP = ? AND M.HISTORICO ="
                          " 'DEPOSITO DO CAIXA NO BANCO' ORDER BY M.SEQ"_s,
                          {DemoCompany});
    QStringList vistos;
    while (q.next())
        vistos << q.value(0).toString() + u" "_s + q.value(1).toString().trimmed() + u" "_s
                      + QString::number(q.value(2).toDouble(), 'f', 2)
                      + (q.value(3).isNull() ? u" solto"_s : u" par"_s);
    EXPECT_EQ(vistos, (QStringList{u"CAIXA D 100.00 par"_s, u"BANCO C 100.00 par"_s}));
}

// The treasury: one current account, the periods of the cash flow, and a customer's free
// cheque.
TEST_F(DemoCompanyMonth, ACurrentAccountAndACustomersFreeCheque)
{
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TS_CONTACORRENTE WHERE COD_EMP = ? AND COD_BAN ="
                    " '001'"_s),
              1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TS_CHEQUE WHERE COD_EMP = ? AND COD_BAN = '341' AND"
                    " STATUS = '0' AND EMITIDO = 'N'"_s),
              1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TS_FLUXO_CAIXA WHERE COD_EMP = ?"_s), 7);
}

// The cheque movements: a cheque deposited into the current account and one returned with the
// reason, yesterday, and the account's balance of that day.
TEST_F(DemoCompanyMonth, ADepositedAndAReturnedCheque)
{
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TS_CHEQUE C JOIN TS_CONTACORRENTE A ON A.COD_EMP ="
                    " C.COD_EMP AND A.COD_CC = C.DEP_COD_CC WHERE C.COD_EMP = ? AND C.STATUS ="
                    " '2' AND C.NUM_CHEQ = '000201' AND C.DEP_DATA IS NOT NULL"_s),
              1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TS_CHEQUE C JOIN TS_ALINEAS A ON A.COD_ALINEA ="
                    " C.DEV_ALINEA WHERE C.COD_EMP = ? AND C.STATUS = '4' AND C.NUM_CHEQ ="
                    " '000202'"_s),
              1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TS_SALDOBANCARIO WHERE COD_EMP = ? AND SLD_DISPON ="
                    " 10180"_s),
              1);
}

// The master registers' rows their own rules saved: the second branch with its defaults and
// default CFOP, the supplier with its contact.
TEST_F(DemoCompanyMonth, TheSecondBranchAndASupplierWithItsContactAreTheRegistersOwn)
{
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = 2 AND"
                    " NOME_FANTASIA = 'Filial Norte' AND MATRIZ = 'N' AND MATRIZ_PADRAO = 'N'"
                    " AND COD_CFO = 5102 AND COD_CID_IBGE = 3550308 AND REGIME_TRIB_ISSQN ="
                    " '6' AND CONTRIBUINTE_ICMS = 'S' AND DT_CADASTRO IS NOT NULL"_s),
              1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TFORNECEDOR F JOIN TFORNECEDOR_CONTATO C ON"
                    " C.COD_EMP = F.COD_EMP AND C.COD_FORN = F.COD_FORN WHERE F.COD_EMP = ? AND"
                    " F.FANTASIA = 'FRIOS SERRA AZUL' AND C.NOME = 'MARCOS REPRESENTANTE'"_s),
              1);
}

// The manufacturer files' parameter rows, with the demo's sale movement type.
TEST_F(DemoCompanyMonth, TheAcceraKelloggsAndJdeParametersCountTheDemoSale)
{
    for (const char *tabela : {"VD_PARAM_ACCERA", "VD_PARAM_KELLOGGS", "VD_PARAM_JDE"})
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM %1 WHERE COD_EMP = ? AND TIPO_MOVTO_VENDA = '1'"_s
                            .arg(QLatin1StringView(tabela))),
                  1)
            << tabela;
}


// The head office's store parameters (the password sealed) and the store's products job, idle,
// with a schedule that will run.
TEST_F(DemoCompanyMonth, TheHeadOfficesStoreAndItsProductsJob)
{
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TCONFIG_ECOMM WHERE COD_EMP = ? AND COD_DIV = 1 AND"
                    " ATIVO = 'S' AND SENHA_PROVEDOR <> 'loja-demo-2026'"_s),
              1);
    const int job = db.scalar(u"SELECT ID_JOB FROM AFVC_JOB WHERE NOME = ? AND TIPO_JOB = '5'"
                              " AND STATUS_JOB = '1' AND COD_DIV_INTEG = 1"_s,
                              {QString::fromUtf16(DemoJobEcommerce)})
                        .toInt();
    ASSERT_GT(job, 0);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM AFVC_AGENDAMENTO_JOB WHERE ID_JOB = ? AND"
                        " NEXTRUN_JOB IS NOT NULL"_s,
                        {job})
                  .toInt(),
              1);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM AFVC_JOB_AUDITORIA WHERE ID_JOB = ?"_s, {job}).toInt(),
              1);
}

} // namespace
} // namespace tarvo::shell::testing
