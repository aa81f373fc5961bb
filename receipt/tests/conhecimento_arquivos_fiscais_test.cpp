// A month whose only document is a freight bill saved by its own rules: the EFD processing
// takes it, and both SPED Fiscal (every layout) and EFD Contribuições are produced with its
// D100, its towns and its PIS/COFINS.

#include "receipt/entrada/conhecimento_transporte.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/nfe_schema.h"
#include "payables/payables_schema.h"
#include "production/production_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "taxbooks/efd/sped_catalogue.h"
#include "taxbooks/efd/sped_fiscal_generator.h"
#include "taxbooks/efd/sped_fiscal_run.h"
#include "taxbooks/efd_contribuicoes/geracao_contribuicoes.h"
#include "taxbooks/efd_contribuicoes/gerador_contribuicoes.h"
#include "taxbooks/efd_contribuicoes/rotinas_contribuicoes.h"
#include "taxbooks/efd_processing.h"
#include "taxbooks/taxbooks_schema.h"
#include "taxbooks/tests/sped_file_checker.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;

namespace {

// The fields after REG of the file's lines of one record.
QList<QStringList> registros(const QString &arquivo, const char *reg)
{
    // A file that cannot be opened gives an empty list, which the callers' size checks then report
    // as a missing record.
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> r;
    for (const QString &l : QString::fromLatin1(f.readAll()).split(u"\r\n"_s)) {
        const QStringList c = l.split(u'|');
        // Lines begin and end with a bar, so the split has an empty string at both ends:
        // "|D100|a|b|" gives five parts, and mid(2, 2) keeps a and b. Index 0 is thus the field
        // after REG, and index n is field n + 2 in the layout's own numbering.
        if (c.size() > 2 && c[1] == QLatin1String(reg))
            r << c.mid(2, c.size() - 3);
    }
    return r;
}

QByteArray le(const QString &arquivo)
{
    // A missing file and an empty one look the same to the caller: both give no bytes.
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Check digit of a 43-digit key. Weights run 2 to 9 from the right and start again at 2. For the
// digits 123 the sum is 3x2 + 2x3 + 1x4 = 16, the remainder by 11 is 5 and the digit 6. Remainders
// 0 and 1 would give 11 and 10, which are not single digits, so they become 0.
int digitoModulo11(const QString &d43)
{
    int soma = 0, peso = 2;
    for (int i = int(d43.size()) - 1; i >= 0; --i) {
        soma += d43.at(i).digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

// Head office 1 in Belo Horizonte (MG) with its SPED and EFD parameters; carrier 70 in
// Uberlândia, supplier 9 in São Paulo whose February entry 100 the March freight bill paid.
struct MesDoConhecimento : ::testing::Test {
    // Declared before db, which is a reference into it: members are initialised in this order, and
    // the reverse would bind db to an object not yet built.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema,
         purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
         catalogue::registerCatalogueSchema, sales::registerSalesSchema,
         inventory::registerInventorySchema, payables::registerPayablesSchema,
         receivables::registerReceivablesSchema, stock::registerStockSchema,
         commissions::registerCommissionsSchema, receipt::registerReceiptSchema,
         treasury::registerTreasurySchema, nfe::registerNfeSchema,
         taxbooks::registerTaxbooksSchema, production::registerProductionSchema}};
    db::Database &db = t.db();
    // Built before the constructor body, which stores its path in the accountant's row. The folder
    // and the files written to it go when the fixture is destroyed.
    QTemporaryDir pasta;

    MesDoConhecimento()
    {
        db.setFixedClock(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        // The branch holds its IBGE town code itself, while suppliers point to a TCIDADES row.
        // This code is the destination expected in the D100.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CRT, VIRTUAL, MATRIZ,"
                " TIPO_DATAFISCAL, CNPJ, UF, IE, COD_CID_IBGE, CEP, ENDERECO, NUMERO, BAIRRO,"
                " TELEFONES) VALUES (1, 1, 'Distribuidora Minas', 3, 'N', 'S', 0,"
                " '11222333000181', 'MG', '0623079040081', 3106200, '30140071',"
                " 'Av. Afonso Pena', '100', 'Centro', '3133334444')"_s);
        db.exec(u"INSERT INTO NF_PARAM_EFDPISCOFINS (COD_EMP, VERSAO_LAYOUT, IND_SIT_ESP,"
                " IND_NAT_PJ, IND_TIPO_ATIV, COD_INC_TRIB, COD_IND_MET_CRED_COMUM,"
                " COD_IND_TIPO_CONTR_PER, IND_REG_CUM_0110, TMP_TIME_OUT,"
                " IGNORA_ENF_DECLA_ICMS_ST, VERSAO_LAYOUT_SPED_FISCAL, BLOCO_K_PADRAO)"
                " VALUES (1, '6', '', '00', '2', '1', '1', '1', '', 0, 'S', '14', 'S')"_s);
        db.exec(u"INSERT INTO NF_PARAM_SPED_FILIAL (COD_EMP, COD_DIV, PERFIL, ENV_C197_RJ,"
                " LEIAUTE_K010, DIAS_VENCTO, COD_OR_E116) VALUES (1, 1, 'A', 'N', 0, 10,"
                " '0462')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF, COD_IBGE, COD_PAIS)"
                " VALUES (1, 10, 'Belo Horizonte', 'MG', 3106200, 1058),"
                " (1, 11, 'Uberlandia', 'MG', 3170206, 1058),"
                " (1, 12, 'Sao Paulo', 'SP', 3550308, 1058)"_s);
        // Carrier and supplier live in different towns, so the origin in the D100 shows which of
        // the two was taken.
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA, PESSOA,"
                " CNPJ, IE, CIDADE, UF, ENDERECO) VALUES (1, 70, 'Transportes Triangulo',"
                " 'TRIANGULO', 'J', '17155730000164', '7023871770001', 11, 'MG', 'Rua A'),"
                " (1, 9, 'Atacado Paulista', 'ATACADO', 'J', '11444777000161',"
                " '110042490114', 12, 'SP', 'Rua B')"_s);
        db.exec(u"INSERT INTO NF_DADOS_CONTABILISTA (COD_EMP, CRC, NOME, CPF, COD_CID, CEP,"
                " EMAIL, PATH_ARQUIVO, PATH_ARQUIVO_SPED_FISCAL) VALUES (1, 'MG-12345',"
                " 'Contador Um', '52998224725', 10, '30140071', 'contador@exemplo.com.br', ?,"
                " ?)"_s,
                {pasta.path(), pasta.path()});
        // an incoming CFOP that generates no payable
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, CONTAS,"
                " FORA_ESTADO) VALUES (1, 1, '1353', 'FRETE', 'E', 'N', 'N')"_s);
        // No instalments are set up for this term; the CFOP generates no payable, so the save has
        // no title to split.
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 5, 'A VISTA')"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA) VALUES"
                " (1, 10, 'ARROZ', 'UN', 6)"_s);
        // Dated in the month before the one processed, so the freight bill stays the only document
        // of its month although it covers this entry.
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, DATA, DT_EMISSAO,"
                " MODELO, TIPO, FLAG) VALUES (1, 100, 1, 9, 1001, ?, ?, '55', '1', 'F')"_s,
                {QDateTime(QDate(2026, 2, 20), QTime(0, 0)),
                 QDateTime(QDate(2026, 2, 18), QTime(0, 0))});
        // The book value of 600 gives the freight something to be shared over; the save refuses a
        // bill whose entries are worth nothing.
        db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VR_LV_CONTABIL,"
                " COD_FIL_EST_FISICO) VALUES (1, 100, 1, '10', 100, 600, 1)"_s);
    }

    static ConhecimentoTransporte conhecimento()
    {
        ConhecimentoTransporte c;
        c.empresa = 1;
        c.filial = 1;
        c.fornecedor = 70;
        c.data = c.emissao = c.saida = QDate(2026, 3, 10);
        c.doc = 555;
        // The key agrees with the rest of the bill: it holds the carrier's CNPJ, model 57 and
        // number 555. These are its first 43 digits; their weighted sum is 502, the remainder by
        // 11 is 7, and so the digit appended next is 4.
        c.chave = u"3126031715573000016457001000000555100000555"_s;
        c.chave += QString::number(digitoModulo11(c.chave));
        c.cfop = u"1353"_s;
        c.cpg = 5;
        c.tipoFrete = u"1"_s;
        // With nature 2 the goods travel towards the branch, so the origin is sought at the
        // partner of the linked entry and the destination is the branch.
        c.natFrete = u"2"_s;
        c.vrProdutos = 150;
        c.bcIcms = 150;
        c.cst = u"00-Tributada integralmente"_s;
        c.icms = 12;
        // 12 % of the base of 150.
        c.vrIcms = 18;
        c.cstPis = u"50"_s;
        c.aliqPis = 1.65;
        c.aliqCofins = 7.6;
        // Company, entry number and document number of the goods entry that the freight paid for.
        c.vinculos.push_back({1, 100, 1001});
        return c;
    }

    QString arquivo(const QString &nome) const { return QDir(pasta.path()).filePath(nome); }
};

TEST_F(MesDoConhecimento, BothFilesCarryTheFreightBill)
{
    const ConhecimentoTransporte c = conhecimento();
    // The second call sits in the failure message, which GoogleTest evaluates only when the
    // assertion fails; on success the optional is empty and must not be dereferenced.
    ASSERT_FALSE(ValidaConhecimento(db, c).has_value()) << ValidaConhecimento(db, c)->mensagem.toStdString();
    const ResultadoConhecimento salvo = SalvaConhecimento(db, c, u"ANA"_s);
    ASSERT_TRUE(salvo.gravado) << salvo.mensagem.toStdString();

    const taxbooks::PedidoProcessamentoEFD pedido{1, {1}, QDate(2026, 3, 1), QDate(2026, 3, 31), 0};
    jobs::JobControl controle;
    // Runs after the save and before both generators, which are expected to find the freight bill
    // in what this step has processed.
    const taxbooks::ResultadoProcessamentoEFD r = taxbooks::ProcessaRegistrosEFD(
        db, pedido, taxbooks::PreparaProcessamentoEFD(db, pedido), controle);
    ASSERT_TRUE(r.sucesso()) << r.erros.join(u'\n').toStdString();

    // SPED Fiscal: the D100 from the supplier's town to the branch's
    for (int versao : {13, 14, 15, 16, 17, 18}) {
        taxbooks::efd::TParamGeracao p;
        p.empresa = 1;
        p.CodFilial = 1;
        p.DataInicial = QDate(2026, 3, 1);
        p.DataFinal = QDate(2026, 3, 31);
        p.usuario = u"ADMIN"_s;
        p.pastaSaida = pasta.path();
        p.crcContabilista = u"MG-12345"_s;
        // Takes the initial selection of records from the branch's stored parameters, so the rows
        // inserted by the fixture decide what the file contains.
        p.registros = taxbooks::efd::marcacaoInicialSped(
            taxbooks::efd::ParametrosListaSped::le(db, 1, 1));
        const taxbooks::efd::DesfechoSped d = taxbooks::efd::GeraArquivoSped(db, p, versao);
        ASSERT_EQ(d.estado, taxbooks::efd::DesfechoSped::Estado::Gerado)
            << versao << d.mensagem.toStdString() << d.erros.join(u'\n').toStdString();
        // Each pass writes the same SPED.TXT, so the file is read and checked before the next
        // layout replaces it.
        const QByteArray bytes = le(arquivo(u"SPED.TXT"_s));
        // Checks the bytes against the catalogue of the very layout that produced them; an empty
        // list means no deviation was found.
        const QStringList faltas = taxbooks::testing::verificaArquivoSped(
            bytes, taxbooks::efd::CatalogoSped::doLeiaute(versao));
        EXPECT_TRUE(faltas.isEmpty()) << versao << faltas.join(u'\n').toStdString();
        const QList<QStringList> d100 = registros(arquivo(u"SPED.TXT"_s), "D100");
        // A fatal check, because the lines below index d100[0] directly.
        ASSERT_EQ(d100.size(), 1) << versao;
        // The participant code is FOR followed by the supplier number, and the first 0150 must
        // declare the same code.
        EXPECT_EQ(d100[0].value(2), u"FOR70"_s);
        EXPECT_EQ(d100[0].value(7), u"555"_s);
        // Indexes 22 and 23 are the towns of origin and destination: São Paulo, from supplier 9 of
        // the linked entry, and not Uberlândia, where the carrier is.
        EXPECT_EQ(d100[0].value(22), u"3550308"_s) << versao;
        EXPECT_EQ(d100[0].value(23), u"3106200"_s) << versao;
        EXPECT_EQ(registros(arquivo(u"SPED.TXT"_s), "0150").value(0).value(0), u"FOR70"_s);
    }

    // EFD Contribuições: its PIS and COFINS credit beneath it
    taxbooks::efd_contribuicoes::TParamGeracao p;
    p.ListaFiliais = u"(1)"_s;
    // Any day of the month will do as the argument; the pair returned serves as the first and last
    // day of the period.
    const auto mes = taxbooks::efd_contribuicoes::mesDaGeracao(QDate(2026, 3, 15));
    p.DataInicial = mes.first;
    p.DataFinal = mes.second;
    p.empresa = 1;
    p.usuario = u"FISCAL"_s;
    p.pastaSaida = pasta.path();
    p.contabilista = u"Contador Um"_s;
    // Marks every entry of the selection, so no record is left out for want of a tick.
    p.selecao = QList<bool>(taxbooks::efd_contribuicoes::kEntradas, true);
    // Layout 6 is used here and again for the catalogue below; the two must change together.
    const auto d = taxbooks::efd_contribuicoes::GeraArquivoContribuicoes(
        db, p, 6, taxbooks::efd_contribuicoes::temMovimento(db, p));
    ASSERT_EQ(d.estado, taxbooks::efd_contribuicoes::DesfechoContribuicoes::Estado::Gerado)
        << d.mensagem.toStdString() << d.erros.join(u'\n').toStdString();
    const QString contribuicoes =
        arquivo(taxbooks::efd_contribuicoes::nomeArquivoContribuicoes());
    const QStringList faltas = taxbooks::testing::verificaArquivoSped(
        le(contribuicoes), taxbooks::efd::CatalogoSped::contribuicoes(6));
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
    ASSERT_EQ(registros(contribuicoes, "D100").size(), 1);
    // value(0) yields an empty list when the record is missing, so the comparison fails with a
    // readable message instead of reading out of range.
    const QStringList pis = registros(contribuicoes, "D101").value(0);
    const QStringList cofins = registros(contribuicoes, "D105").value(0);
    // The PIS is 150 x 1.65 % = 2.475, written as 2,48. The rate carries four decimals and the
    // amounts two, all with a decimal comma.
    EXPECT_EQ(pis, (QStringList{u"2"_s, u"150,00"_s, u"50"_s, QString(), u"150,00"_s,
                                u"1,6500"_s, u"2,48"_s, QString()}));
    EXPECT_EQ(cofins.value(2), u"50"_s);
    // COFINS on the same base: 150 x 7.6 % = 11.40.
    EXPECT_EQ(cofins.value(6), u"11,40"_s);
}

} // namespace
