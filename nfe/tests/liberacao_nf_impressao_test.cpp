#include "nfe/liberacao_nf_impressao.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/core/rounding.h"
#include "framework/db/transaction.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/liberacao_nf.h"
#include "nfe/nfe_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::invoicing::TPrin;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// clang-format off
// The branch's form: 40 lines, the header from line 1, items from 14, totals from 24.
const std::pair<const char *, QVariant> kLayoutFormularioNF[] = {
    {"LINHAS_POL", 6},         {"TAMANHO", 40},           {"L_SAIDA", 1},
    {"C_SAIDA", 50},           {"C_ENTRADA", 58},         {"IMP_NONF", u"S"_s},
    {"LIN_NFCAB", 1},          {"COL_NFCAB", 70},         {"NF2X", 0},
    {"L_VLRNF_2X", 0},         {"C_VLRNF_2X", 0},         {"L_CNPJ_FIL", 3},
    {"C_CNPJ_FIL", 50},        {"C_IE_FIL", 72},          {"IMPCOMPACT_CABEC_1", u"N"_s},
    {"L_NAT_OP", 4},           {"C_NAT_OP", 2},           {"C_CFOP", 44},
    {"L_VECTO_2X", 0},         {"L_NOMECLI_2X", 0},       {"POS_IMP_OBS", u"R"_s},
    {"L_OBS", 32},             {"C_OBS", 2},              {"IMPCOMPACT_RODAPE", u"N"_s},
    {"L_NOME", 6},             {"C_NOME", 2},             {"C_CNPJ", 50},
    {"C_DT_EMISSAO", 68},      {"L_END", 7},              {"C_END", 2},
    {"C_BAIRRO", 36},          {"C_CEP", 58},             {"C_DT_SAIDA", 68},
    {"L_CIDADE", 8},           {"C_CIDADE", 2},           {"C_TELEFONE", 30},
    {"C_UF", 52},              {"C_IE", 56},              {"C_HR_SAIDA", 70},
    {"TXT_COMP", u"S"_s},      {"TXTCOMPRODAPE", u"S"_s}, {"L_FATURA", 10},
    {"C_FATURA", 2},           {"C_VRFAT_1", 12},         {"C_DTV_1", 24},
    {"C_FATURA_2", 40},        {"C_VRFAT_2", 50},         {"C_DTV_2", 62},
    {"IMPFATAUT", u"N"_s},     {"FAT_COMPACT", u"N"_s},   {"TXT_FATURA", u"N"_s},
    {"C_ORDEM_FAT", 0},        {"L_CPG", 11},             {"C_CPG", 2},
    {"VLR_EXT", u"S"_s},       {"L_VLR_EXT", 12},         {"C_VLR_EXT", 2},
    {"L_ITENS", 14},           {"C_PRODUTO", 0},          {"IMPCODPROD", u"BARRAS+INT"_s},
    {"C_DESCRICAO", 14},       {"C_FATORCONV", 50},       {"C_PESOPORPRODUTO", 0},
    {"C_ST", 86},              {"C_UN", 90},              {"C_QTD", 93},
    {"C_VRU", 102},            {"C_VRT", 113},            {"C_ICMS", 124},
    {"C_PER_IPI_PROD", 0},     {"C_VR_IPI_PROD", 0},      {"L_OBS_CORPONF", 0},
    {"MICRO_EMP", u"N"_s},     {"TAM_OBS_DESENHOIMPOSTOS", 100}, {"N_LIN_APOS_IT", 2},
    {"L_BICMS", 24},           {"C_OBS_DESENHOIMPOSTOS", 2}, {"C_BICMS", 2},
    {"C_VRICMS", 20},          {"C_BICMSS", 38},          {"C_VRICMSS", 56},
    {"C_VRP", 74},             {"L_FRETE", 26},           {"C_FRETE", 2},
    {"C_SEGURO", 20},          {"C_IPI", 38},             {"C_VRNF", 74},
    {"L_TRANSP", 28},          {"C_TRANSP", 2},           {"C_FR_CONTA", 44},
    {"C_PLACA", 48},           {"C_UFT", 60},             {"C_CNPJT", 64},
    {"L_ENDT", 29},            {"C_ENDT", 2},             {"C_CIDADET", 44},
    {"C_UFT1", 60},            {"C_IET", 64},             {"L_QTDT", 30},
    {"C_QTDT", 2},             {"C_ESPECIE", 14},         {"C_MARCA", 30},
    {"C_NUMERO", 44},          {"C_PBR", 56},             {"C_PLIQ", 68},
    {"LIN_NFROD", 36},         {"COL_NFROD", 70},         {"L_RODAPE", 38},
    {"L_TXT_1", 35},           {"C_TXT_1", 2},
    {"TXT_1", u"MERCADORIA CONFERIDA NA ENTREGA"_s},
    {"TXT_1_TIPO", u"D"_s},    {"L_OBSHEADER", 0},        {"C_OBSHEADER", 0},
};
// clang-format on

struct ItemFormularioNF {
    int item;
    const char *produto;
    double qtd;
    double vrUnit;
    double icms;
    double reducao;
    int codFiscal;
    const char *cfop; // the item's own CFOP; "" none
};

QVariantMap linhaFormularioNF(db::Database &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = db.exec(sql, params);
    const db::RowSet rows = db::RowSet::fromQuery(q);
    QVariantMap out;
    for (qsizetype c = 0; c < rows.columns.size(); ++c)
        out[rows.columns[c]] = rows.rows.value(0).value(c);
    return out;
}

// The number of the line (0 from the top of the file) where `texto` first appears.
int linhaDoTextoNF(const QByteArray &bytes, const QByteArray &texto)
{
    const qsizetype at = bytes.indexOf(texto);
    return at < 0 ? -1 : static_cast<int>(bytes.left(at).count('\n'));
}

struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    invoicing::registerInvoicingSchema, registerNfeSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    catalogue::registerCatalogueSchema}};
    db::Database &db = t.db();
    // What the blocks' readings did without, as the run would show it.
    QStringList avisos;

    Fixture()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ, IE, UF)"
                " VALUES (1, 1, 'Distribuidora Teste Ltda', '12345678000195', '111222333444',"
                " 'SP')"_s);
        QStringList colunas{u"COD_EMP"_s, u"COD_DIV"_s};
        QVariantList valores{1, 1};
        for (const auto &[coluna, valor] : kLayoutFormularioNF) {
            colunas << QString::fromLatin1(coluna);
            valores << valor;
        }
        db.exec(u"INSERT INTO NF_CFG_P ("_s + colunas.join(u", ") + u") VALUES ("_s +
                    QStringList(colunas.size(), u"?"_s).join(u", ") + u")"_s,
                valores);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, FORA_ESTADO)"
                " VALUES (1, 5102, '5102', 'VENDA', 'S', 'N'),"
                " (1, 5405, '5405', 'VENDA ST', 'S', 'N')"_s);
        db.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, ICMS, IPI,"
                " RED_BAS_CALC_FE) VALUES (1, 1, '5102', 'S', 'N', 'N')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 1, 'SAO PAULO', 'SP')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL,"
                " NOME_FANTASIA, CNPJ, ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, TELEFONES, UF, IE,"
                " EPP_ME) VALUES (1, 7, 'J', ?, 'BOM PRECO', '11222333000181', 'RUA DAS FLORES',"
                " '100', 'CENTRO', '01001000', 1, '1133334444', 'SP', '123456789', 'N')"_s,
                {u"Mercado Bom Preço Ltda"_s});
        db.exec(u"INSERT INTO NF_TRANSP (COD_EMP, COD_TRANSP, RAZAO_SOCIAL, CNPJ, PLACA, IE,"
                " ENDERECO, CIDADE, UF) VALUES (1, 1, 'TRANSPORTADORA RAPIDA', '98765432000198',"
                " 'ABC1D23', '222333444', 'AV DO ESTADO 500', 'SAO PAULO', 'SP')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES"
                " (1, 1, '30/60/90 DIAS BOLETO')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, PROCODBAR, DESCRICAO,"
                " UNID, FATOR, FATORUN, PESO_LIQ, SITTRIBUT) VALUES"
                " (1, 10, '7891000100103', '7891000100103', 'BISCOITO RECHEADO 140G', 'UN', 12,"
                " 'CX', 0.14, '000'),"
                " (1, 20, '20', NULL, 'CAFE TORRADO 500G', 'PC', NULL, NULL, 0.5, '060'),"
                " (1, 30, '7891000300307', '7891000300307', 'ACUCAR CRISTAL 1KG', 'UN', 10,"
                " 'FD', 1, '000')"_s);
        db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, APL_TXT_FIS_TODOS_CLI)"
                " VALUES (1, 7, ' ICMS RETIDO POR SUBSTITUICAO ', 'S'),"
                " (1, 9, 'BASE REDUZIDA CONFORME RICMS', 'S')"_s);
    }

    void config(const QString &coluna, const QVariant &valor)
    {
        db.exec(u"UPDATE NF_CFG_P SET "_s + coluna + u" = ?"_s, {valor});
    }

    // An invoice of customer 7 with its items and one instalment per value.
    void nota(int codLanc, const QList<ItemFormularioNF> &itens, const QList<double> &parcelas = {},
              const QString &obs = u"PEDIDO 55"_s)
    {
        double produtos = 0;
        for (const ItemFormularioNF &i : itens) {
            const double total = i.qtd * i.vrUnit;
            produtos += total;
            // The base and ICMS the invoice's computation stores for a plain item.
            const double base = ArredondaValor(total * (100 - i.reducao) / 100, 2);
            db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO,"
                    " SIT_TRIB, QTD, VR_UNIT, VR_TOTAL, ICMS, RED_BASE_ICMS, COD_FISCAL,"
                    " CFOP_NFS, BC_ICMS, VR_ICMS) VALUES (1, 1, ?, ?, ?, '060', ?, ?, ?, ?, ?, ?,"
                    " ?, ?, ?)"_s,
                    {codLanc, i.item, QString::fromLatin1(i.produto), i.qtd, i.vrUnit, total,
                     i.icms, i.reducao, i.codFiscal,
                     *i.cfop ? QVariant(QString::fromLatin1(i.cfop)) : QVariant(), base,
                     ArredondaValor(base * i.icms / 100, 2)});
        }
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, COD_CLI, HR_SAIDA, CFOP,"
                " CPG, BASE_ICMS, VR_ICMS, B_ICMS_SUB, VR_ICMS_SUB, VR_PRODUTOS, VR_FRETE,"
                " VR_SEGURO, VR_IPI, VR_NF, QTD, ESPECIE, MARCA, NUMERO, PESO_BRUTO, PESO_LIQ,"
                " OBS, FRETE_CONTA, COD_TRANSP, RECEBER, COD_TRAT_FISC) VALUES (1, 1, ?, 7,"
                " '08:30', '5102', 1, ?, ?, 0, 0, ?, 0, 0, 0, ?, '3', 'CAIXA', 'TARVO', '1',"
                " '12,5', '12', ?, '1', 1, ?, 1)"_s,
                {codLanc, produtos, produtos * 0.18, produtos, produtos, obs,
                 parcelas.isEmpty() ? u"N"_s : u"S"_s});
        for (int p = 0; p < parcelas.size(); ++p)
            db.exec(u"INSERT INTO NF_FATURA (COD_EMP, COD_DIV, COD_LANC, PARCELA, VALOR,"
                    " DT_VENCTO) VALUES (1, 1, ?, ?, ?, ?)"_s,
                    {codLanc, p + 1, parcelas[p], QDate(2024, 6, 1).addMonths(p)});
    }

    // What the run holds for the invoice, as the form reads it.
    NotaEmLiberacao liberacao(int codLanc, int numero)
    {
        NotaEmLiberacao n;
        n.db = &db;
        n.empresa = 1;
        n.filial = 1;
        n.serie = u"1"_s;
        n.emissao = QDate(2024, 5, 2);
        n.codLanc = codLanc;
        n.numero = numero;
        n.lancamento =
            linhaFormularioNF(db, u"SELECT * FROM NF_LANC WHERE COD_LANC = ?"_s, {codLanc});
        n.configuracao = linhaFormularioNF(db, u"SELECT * FROM NF_CFG_P"_s, {});
        n.tratamento = linhaFormularioNF(db, u"SELECT * FROM NF_TRAT_FISC"_s, {});
        n.cfop = linhaFormularioNF(db, u"SELECT * FROM TCFO WHERE COD_FISCAL = '5102'"_s, {});
        n.destinatario = linhaFormularioNF(db, u"SELECT * FROM TCLIENTES"_s, {});
        n.cidade = linhaFormularioNF(db, u"SELECT * FROM TCIDADES"_s, {});
        n.transportadora = linhaFormularioNF(db, u"SELECT * FROM NF_TRANSP"_s, {});
        QSqlQuery q =
            db.exec(u"SELECT * FROM NF_FATURA WHERE COD_LANC = ? ORDER BY PARCELA"_s, {codLanc});
        n.parcelas = db::RowSet::fromQuery(q);
        n.textoTotalAuxiliar = u" TOTAL AUX"_s;
        return n;
    }

    // One invoice through the form as the run walks it, inside its transaction.
    static void imprimeNota(FormularioNF &form, const NotaEmLiberacao &n, bool confirma = true)
    {
        db::Transaction tx(*n.db);
        form.iniciaNota(n);
        form.imprimeCorpo(n);
        if (n.lancamento.value(u"RECEBER"_s).toString() == u"S")
            form.imprimeParcelas(n);
        form.imprimeFechamento(n);
        form.terminaNota(n);
        if (confirma) {
            tx.commit();
            form.confirmaNota();
        } else {
            tx.rollback();
            form.descartaNota();
        }
    }

    QByteArray execucao(const QList<std::pair<NotaEmLiberacao, bool>> &notas)
    {
        FormularioNFArquivo form;
        form.abre();
        for (const auto &[n, confirma] : notas)
            imprimeNota(form, n, confirma);
        form.fecha(true);
        QFile file(form.caminho());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The bytes one block writes on a fresh printer, without the opening carriage return.
    template <class Bloco> QByteArray bloco(Bloco &&escreve)
    {
        const QString caminho = homePath(u"bloco.txt"_s);
        TPrin prin;
        prin.Inicia(QString(), caminho);
        escreve(prin);
        prin.Finaliza();
        QFile file(caminho);
        return file.open(QIODevice::ReadOnly) ? file.readAll().mid(1) : QByteArray();
    }
};

const QList<ItemFormularioNF> kItensFormularioNF = {
    {1, "7891000100103", 25, 2.5, 18, 0, 7, "5102"},
    {2, "20", 2, 15, 12, 0, 7, "5405"},
    {3, "7891000300307", 5, 4, 18, 0, 9, ""},
    {4, "7891000100103", 1, 4, 12, 0, 7, ""},
};

} // namespace

TEST(FormularioNFArquivo, TwoInvoicesOfARunOnTheContinuousForm)
{
    Fixture f;
    f.nota(101, kItensFormularioNF, {100, 99.5});
    f.nota(102, {{1, "20", 1, 15, 12, 0, 0, ""}}, {}, QString());
    const QByteArray bytes =
        f.execucao({{f.liberacao(101, 501), true}, {f.liberacao(102, 502), true}});
    tarvo::testing::expectBytesMatchGolden(bytes, TARVO_TEST_DATA "/formulario_duas_notas.prn"_L1);

    // Both invoices' numbers on line 1 of their form, the second one form length lower.
    EXPECT_EQ(linhaDoTextoNF(bytes, "501"), 1);
    EXPECT_EQ(linhaDoTextoNF(bytes, "502"), 41);
    EXPECT_TRUE(bytes.startsWith("\r\x1b\x32\r\x12\r\x1bM"));
    EXPECT_TRUE(bytes.endsWith("\x1b\x32\x12\x1bM"));
    EXPECT_TRUE(bytes.contains("2,CX"));
    EXPECT_TRUE(bytes.contains("5102/5405"));
    EXPECT_TRUE(bytes.contains("VENDA/VENDA ST"));
}

TEST(FormularioNFArquivo, HeaderObservationsMoveTheNextInvoiceDownOneLineEach)
{
    Fixture f;
    f.config(u"OBSHEADER"_s, u"ENTREGA URGENTE"_s);
    f.config(u"L_OBSHEADER"_s, 1);
    f.config(u"C_OBSHEADER"_s, 60); // not read
    f.nota(101, {{1, "20", 1, 15, 12, 0, 0, ""}}, {}, QString());
    f.nota(102, {{1, "20", 1, 15, 12, 0, 0, ""}}, {}, QString());
    const QByteArray bytes =
        f.execucao({{f.liberacao(101, 501), true}, {f.liberacao(102, 502), true}});
    EXPECT_EQ(linhaDoTextoNF(bytes, "501"), 1);
    EXPECT_EQ(linhaDoTextoNF(bytes, "502"), 1 + 40 + 1);
    // At line 1 of the paper, whatever the offset, with the line setting as its column.
    EXPECT_EQ(linhaDoTextoNF(bytes, "ENTREGA URGENTE"), 1);
    EXPECT_TRUE(bytes.contains("\r\n ENTREGA URGENTE"));
}

// Items on the instalments' line would print neither the items nor the amount in words: the
// form is refused as one without positions is, and no file is written.
TEST(FormularioNFArquivo, ItemsAtTheInstalmentLineAreRefused)
{
    Fixture f;
    f.config(u"L_ITENS"_s, 10);
    f.nota(101, kItensFormularioNF, {100});
    EXPECT_TRUE(FormularioNFItensNaLinhaDaFatura(f.liberacao(101, 501).configuracao));
    FormularioNFArquivo form;
    QFile::remove(form.caminho());
    form.abre();
    Fixture::imprimeNota(form, f.liberacao(101, 501));
    EXPECT_EQ(form.recusa(), MensagemFormularioNFItensNaLinhaDaFatura());
    form.fecha(true);
    EXPECT_FALSE(QFile::exists(form.caminho()));
}

TEST(FormularioNFArquivo, TheIcmsSummaryStandsAboveTheTotalsLine)
{
    const struct {
        const char *caso;
        QVariant aposItens;
        int linha;
    } casos[] = {
        {"two lines after the items", 2, 22},
        {"empty setting: four lines above", QVariant(QMetaType(QMetaType::Int)), 20},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Fixture f;
        f.config(u"N_LIN_APOS_IT"_s, c.aposItens);
        f.nota(101, kItensFormularioNF, {100});
        const QByteArray bytes = f.execucao({{f.liberacao(101, 501), true}});
        EXPECT_EQ(linhaDoTextoNF(bytes, "BC. "), c.linha + 1); // one line: it fits on the second
        EXPECT_EQ(linhaDoTextoNF(bytes, " TOTAL AUX"), c.linha + 1);
    }
}

TEST(FormularioNFArquivo, IcmsSummaryGroupsByRateAndReductionAndCutsByLength)
{
    const QString doze = u"BC. 34,00 Al.12% ICMS 4,08"_s;
    const QString dezoito = u"BC. 82,50 Al.18% ICMS 14,85"_s;
    const struct {
        const char *caso;
        QList<std::pair<QString, QVariant>> config;
        QList<ItemFormularioNF> itens;
        bool foraEstado;
        QString primeira;
        QString segunda;
    } casos[] = {
        {"12 and 18 joined", {}, kItensFormularioNF, false, QString(), doze + u" // "_s + dezoito},
        {"longer than the setting: all to the first line",
         {{u"TAM_OBS_DESENHOIMPOSTOS"_s, 40}},
         kItensFormularioNF,
         false,
         doze + u" // "_s + dezoito,
         QString()},
        {"each group longer: the last one is kept",
         {{u"TAM_OBS_DESENHOIMPOSTOS"_s, 20}},
         kItensFormularioNF,
         false,
         dezoito,
         QString()},
        {"base reduction",
         {},
         {{1, "20", 2, 50, 18, 10, 0, ""}, {2, "7891000100103", 1, 100, 18, 10, 0, ""}},
         false,
         QString(),
         u"BC. 180,00 Al.18% ICMS 32,40 Red. 10%"_s},
        {"item without product left out",
         {},
         {{1, "999", 1, 10, 18, 0, 0, ""}},
         false,
         QString(),
         QString()},
        {"micro company",
         {{u"MICRO_EMP"_s, u"S"_s}},
         kItensFormularioNF,
         false,
         QString(),
         QString()},
        {"out of the state without reduced base",
         {},
         kItensFormularioNF,
         true,
         QString(),
         QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Fixture f;
        for (const auto &[coluna, valor] : c.config)
            f.config(coluna, valor);
        f.nota(101, c.itens);
        NotaEmLiberacao n = f.liberacao(101, 501);
        n.foraEstado = c.foraEstado;
        const ResumoICMSNF resumo = MontaResumoICMSNF(n, f.avisos);
        EXPECT_EQ(resumo.primeira, c.primeira);
        EXPECT_EQ(resumo.segunda, c.segunda);
    }
}

// The summary adds the items' stored figures, which carry the IPI of a final consumer's sale,
// the freight and the expenses: it agrees with the items (and so with the invoice's totals).
TEST(FormularioNFArquivo, IcmsSummaryIsTheSumOfTheItemsStoredFigures)
{
    Fixture f;
    f.nota(101, kItensFormularioNF);
    const struct {
        int item;
        double ipi, frete, despesas, base, icms;
    } itens[] = {
        {1, 6.25, 5.00, 2.50, 76.25, 13.73}, // 62,50 at 18 %
        {2, 0, 2.00, 0, 32.00, 3.84},        // 30,00 at 12 %
        {3, 2.00, 1.50, 0.50, 24.00, 4.32},  // 20,00 at 18 %
        {4, 0, 0, 0, 4.00, 0.48},            // 4,00 at 12 %
    };
    for (const auto &i : itens)
        f.db.exec(u"UPDATE NF_LANC_ITEM SET VR_IPI = ?, VR_FRETE = ?, VR_DESPACESS = ?,"
                  " BC_ICMS = ?, VR_ICMS = ? WHERE COD_LANC = 101 AND ITEM = ?"_s,
                  {i.ipi, i.frete, i.despesas, i.base, i.icms, i.item});
    const ResumoICMSNF resumo = MontaResumoICMSNF(f.liberacao(101, 501), f.avisos);
    EXPECT_TRUE(resumo.primeira.isEmpty());
    EXPECT_EQ(resumo.segunda, u"BC. 36,00 Al.12% ICMS 4,32 // BC. 100,25 Al.18% ICMS 18,05"_s);
}

TEST(FormularioNFArquivo, ItemLines)
{
    Fixture f;
    f.nota(101, kItensFormularioNF);
    const NotaEmLiberacao n = f.liberacao(101, 501);
    int linha = 0;
    const QByteArray bytes =
        f.bloco([&](TPrin &prin) { ImprimeItensNF(n, linha, 0, prin, f.avisos); });
    tarvo::testing::expectBytesMatchGolden(bytes, TARVO_TEST_DATA "/formulario_itens.prn"_L1);
    EXPECT_EQ(linha, 14 + 4);
    const QList<QByteArray> linhas = bytes.split('\n');
    ASSERT_EQ(linhas.size(), 18);
    // The codes on the line before the items.
    EXPECT_TRUE(linhas[13].startsWith("\x12\r\x0f"));
    // Left to right: no carriage return inside an item line.
    for (int l = 14; l < 18; ++l)
        EXPECT_FALSE(linhas[l].chopped(l < 17 ? 2 : 0).contains('\r')) << l;
    // Bar code; 25 units in packs of 12 CX; the situation as three digits; the rate.
    EXPECT_TRUE(linhas[14].startsWith("7891000100103 BISCOITO RECHEADO 140G"));
    EXPECT_EQ(linhas[14].mid(50, 5), "2,CX ");
    EXPECT_EQ(linhas[14].mid(86, 3), "060");
    EXPECT_EQ(linhas[14].mid(93, 8), "  25,000");
    EXPECT_EQ(linhas[14].mid(113, 10), "     62,50");
    EXPECT_EQ(linhas[14].mid(124, 2), "18");
    // Fewer units than a pack: no packs text.
    EXPECT_EQ(linhas[17].mid(50, 5), "     ");
}

// Packs of a fraction (0.1 kg): 0.3 kg is three whole packs, though 0.3 / 0.1 falls just below
// 3 in binary.
TEST(FormularioNFArquivo, PacksOfAFractionCountWholePacks)
{
    Fixture f;
    f.db.exec(u"UPDATE CE_PRODUTOS SET FATOR = 0.1, FATORUN = 'PT' WHERE COD_PROD = 10"_s);
    const struct {
        double qtd;
        const char *pacotes;
    } casos[] = {{0.3, "3,PT "}, {0.7, "7,PT "}, {0.35, "3,PT "}, {0.1, "1,PT "}};
    int lanc = 101;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.qtd);
        f.nota(lanc, {{1, "7891000100103", c.qtd, 10, 18, 0, 7, "5102"}});
        const NotaEmLiberacao n = f.liberacao(lanc, 500 + lanc);
        int linha = 0;
        const QList<QByteArray> linhas =
            f.bloco([&](TPrin &prin) { ImprimeItensNF(n, linha, 0, prin, f.avisos); }).split('\n');
        ASSERT_GT(linhas.size(), 14);
        EXPECT_EQ(linhas[14].mid(50, 5), c.pacotes);
        ++lanc;
    }
}

TEST(FormularioNFArquivo, ItemCodeAndRateSettings)
{
    const struct {
        const char *caso;
        QList<std::pair<QString, QVariant>> config;
        bool tratamentoIcms;
        const char *produto;
        QList<std::pair<const char *, int>> textos; // text at a column of the item line
        QList<std::pair<const char *, int>> ausentes;
    } casos[] = {
        {"bar code: none on the product",
         {{u"IMPCODPROD"_s, u"COD.BARRAS"_s}},
         true,
         "20",
         {{"              CAFE", 0}},
         {}},
        {"bar code, else internal: no bar code", {}, true, "20", {{"20            CAFE", 0}}, {}},
        {"any other value: internal code",
         {{u"IMPCODPROD"_s, u"INTERNO"_s}},
         true,
         "7891000100103",
         {{"10            BISCOITO", 0}},
         {}},
        {"found by its internal code", {}, true, "30", {{"7891000300307 ACUCAR", 0}}, {}},
        {"no ICMS treatment: no situation", {}, false, "20", {{"    PC", 86}}, {{"060", 86}}},
        {"micro company: no rate",
         {{u"MICRO_EMP"_s, u"S"_s}},
         true,
         "20",
         {{"     12,00", 113}},
         {{"12", 124}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Fixture f;
        for (const auto &[coluna, valor] : c.config)
            f.config(coluna, valor);
        if (!c.tratamentoIcms)
            f.db.exec(u"UPDATE NF_TRAT_FISC SET ICMS = 'N'"_s);
        f.nota(101, {{1, c.produto, 2, 6, 12, 0, 0, ""}});
        const NotaEmLiberacao n = f.liberacao(101, 501);
        int linha = 0;
        const QByteArray bytes =
            f.bloco([&](TPrin &prin) { ImprimeItensNF(n, linha, 0, prin, f.avisos); });
        const QByteArray linhaItem = bytes.split('\n').value(14);
        for (const auto &[texto, coluna] : c.textos)
            EXPECT_EQ(linhaItem.mid(coluna, qstrlen(texto)), QByteArray(texto)) << linhaItem.data();
        for (const auto &[texto, coluna] : c.ausentes)
            EXPECT_NE(linhaItem.mid(coluna, qstrlen(texto)), QByteArray(texto)) << linhaItem.data();
    }
}

TEST(FormularioNFArquivo, CfopsOfTheInvoice)
{
    Fixture f;
    f.nota(101, kItensFormularioNF);
    f.nota(102, {{1, "20", 1, 15, 12, 0, 0, ""}});
    const CFOPsNF duas = RetornaCFOPsNF(f.db, 101);
    EXPECT_EQ(duas.codigos, u"5102/5405"_s);
    EXPECT_EQ(duas.descricoes, u"VENDA/VENDA ST"_s);
    const CFOPsNF uma = RetornaCFOPsNF(f.db, 102);
    EXPECT_EQ(uma.codigos, u"5102"_s);
    EXPECT_EQ(uma.descricoes, u"VENDA"_s);
}

TEST(FormularioNFArquivo, InstalmentSlotsOnTheInstalmentLine)
{
    Fixture f;
    f.nota(101, kItensFormularioNF, {100, 99.5, 1234.5});
    const NotaEmLiberacao n = f.liberacao(101, 501);
    const QByteArray bytes = f.bloco([&](TPrin &prin) {
        for (int p = 1; p <= 3; ++p)
            ImprimeTituloNF(n, p, 10, prin);
    });
    // Slot 1, slot 2, then the third again at the slot-2 columns after a carriage return.
    EXPECT_EQ(bytes, QByteArray("\r") + QByteArray("\r\n").repeated(10) + "  501       100,00" +
                         "      01/06/2024" + "      501       99,50" + "       " + "01/07/2024" +
                         "\r" + QByteArray(40, ' ') + "501       1.234,50" + "    01/08/2024");

    f.config(u"TXT_FATURA"_s, u"S"_s);
    f.config(u"C_ORDEM_FAT"_s, 1);
    const NotaEmLiberacao rotulada = f.liberacao(101, 501);
    const QByteArray comRotulos =
        f.bloco([&](TPrin &prin) { ImprimeTituloNF(rotulada, 1, 0, prin); });
    // Due date first (column 24 after the number), then the value back at column 12.
    EXPECT_EQ(comRotulos, QByteArray("  Titulo: 501") + QByteArray(11, ' ') +
                              "Vencimento: 01/06/2024\r" + QByteArray(12, ' ') + "Vr.Tit: 100,00");
}

TEST(FormularioNFArquivo, InstalmentsGatheredIntoTwoTexts)
{
    Fixture f;
    f.nota(101, kItensFormularioNF, {10, 20, 30, 40});
    const struct {
        const char *caso;
        const char *rotulos;
        QString primeiro;
        QString segundo;
    } casos[] = {
        {"plain", "N", u" 501 10,00 01/06/2024 501 20,00 01/07/2024 501 30,00 01/08/2024"_s,
         u" 501 40,00 01/09/2024"_s},
        {"labelled", "S",
         u" Titulo: 501 Vr.Tit: 10,00 Vencimento: 01/06/2024 Titulo: 501 Vr.Tit: 20,00"
         " Vencimento: 01/07/2024 Titulo: 501 Vr.Tit: 30,00 Vencimento: 01/08/2024"_s,
         u" Titulo: 501 Vr.Tit: 40,00 Vencimento: 01/09/2024"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        f.config(u"TXT_FATURA"_s, QString::fromLatin1(c.rotulos));
        const NotaEmLiberacao n = f.liberacao(101, 501);
        QString primeiro, segundo;
        for (int p = 1; p <= 4; ++p)
            MontaTextoTituloNF(n, p, primeiro, segundo);
        EXPECT_EQ(primeiro, c.primeiro);
        EXPECT_EQ(segundo, c.segundo);
    }

    // On the form: the two texts at L_FATURA and the line below it.
    f.config(u"TXT_FATURA"_s, u"N"_s);
    f.config(u"IMPFATAUT"_s, u"S"_s);
    const QByteArray bytes = f.execucao({{f.liberacao(101, 501), true}});
    EXPECT_EQ(linhaDoTextoNF(bytes, " 501 10,00 01/06/2024"), 10);
    EXPECT_EQ(linhaDoTextoNF(bytes, " 501 40,00 01/09/2024"), 11);
}

TEST(FormularioNFArquivo, FixedTexts)
{
    const struct {
        const char *tipo;
        QByteArray bytes;
    } casos[] = {
        // The codes count as columns: the text follows them up to its column.
        {"D", "\x1bGMERCADORIA CONFERIDA NA ENTREGA\r\x1bH\r\x12\r\x0f"},
        {"E", "\x0e MERCADORIA CONFERIDA NA ENTREGA\r\x12\r\x0f"},
        {"N", "  MERCADORIA CONFERIDA NA ENTREGA\r\x12\r\x0f"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        Fixture f;
        f.config(u"TXT_COMP"_s, u"S"_s);
        f.config(u"TXT_1_TIPO"_s, QString::fromLatin1(c.tipo));
        f.nota(101, kItensFormularioNF);
        const NotaEmLiberacao n = f.liberacao(101, 501);
        int linha = 0;
        const QByteArray bytes =
            f.bloco([&](TPrin &prin) { ImprimeTextosFixosNF(n, linha, 3, prin); });
        EXPECT_EQ(bytes, QByteArray("\r") + QByteArray("\r\n").repeated(38) + c.bytes);
        EXPECT_EQ(linha, 38);
    }
}

TEST(FormularioNFArquivo, FiscalTextLinesListTheirItems)
{
    Fixture f;
    f.nota(101, kItensFormularioNF);
    const NotaEmLiberacao n = f.liberacao(101, 501);
    int linha = 5;
    const QByteArray bytes =
        f.bloco([&](TPrin &prin) { ImprimeTextosFiscaisNF(n, linha, prin, f.avisos); });
    EXPECT_EQ(bytes, QByteArray("\r") + QByteArray("\r\n").repeated(5) +
                         "  It: 1,2,4 ICMS RETIDO POR SUBSTITUICAO\r\r\n"
                         "  It: 3 BASE REDUZIDA CONFORME RICMS");
    EXPECT_EQ(linha, 7);

    const struct {
        const char *caso;
        const char *todos;
        const char *eppMe;
        const char *ipi;
        bool foraEstado;
        const char *reducaoFE;
        int linhas;
    } casos[] = {
        {"for every customer", "S", "S", "N", false, "N", 2},
        {"'N': a customer that is no small company", "N", "N", "N", false, "N", 2},
        {"'N': a small company", "N", "S", "N", false, "N", 1},
        {"'N': a small company under IPI", "N", "S", "S", false, "N", 2},
        {"other: only under IPI", "X", "N", "N", false, "N", 1},
        {"out of the state", "S", "N", "N", true, "N", 0},
        {"out of the state with reduced base", "S", "N", "N", true, "S", 2},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        f.db.exec(u"UPDATE CE_FISCAL SET APL_TXT_FIS_TODOS_CLI = ? WHERE COD_FISCAL = 7"_s,
                  {QString::fromLatin1(c.todos)});
        f.db.exec(u"UPDATE TCLIENTES SET EPP_ME = ?"_s, {QString::fromLatin1(c.eppMe)});
        f.db.exec(u"UPDATE NF_TRAT_FISC SET IPI = ?, RED_BAS_CALC_FE = ?"_s,
                  {QString::fromLatin1(c.ipi), QString::fromLatin1(c.reducaoFE)});
        NotaEmLiberacao caso = f.liberacao(101, 501);
        caso.foraEstado = c.foraEstado;
        int l = 0;
        f.bloco([&](TPrin &prin) { ImprimeTextosFiscaisNF(caso, l, prin, f.avisos); });
        EXPECT_EQ(l, c.linhas);
    }
}

TEST(FormularioNFArquivo, ARolledBackInvoiceLeavesNoLines)
{
    Fixture f;
    f.nota(101, kItensFormularioNF, {100});
    f.nota(102, {{1, "20", 1, 15, 12, 0, 0, ""}}, {}, QString());
    const QByteArray soSegunda = f.execucao({{f.liberacao(102, 501), true}});
    const QByteArray comDescartada =
        f.execucao({{f.liberacao(101, 501), false}, {f.liberacao(102, 501), true}});
    EXPECT_EQ(comDescartada, soSegunda);
    EXPECT_FALSE(comDescartada.contains("BISCOITO"));

    FormularioNFArquivo form;
    form.abre();
    Fixture::imprimeNota(form, f.liberacao(101, 501), false);
    EXPECT_EQ(form.linha(), 0);
    EXPECT_EQ(form.deslocamento(), 0);
    form.fecha(true);
}

// The run's bytes go to the text channel whole when the run ends; nothing is on disk before.
TEST(FormularioNFArquivo, TheFileIsWrittenWhenTheRunEnds)
{
    Fixture f;
    f.nota(101, kItensFormularioNF, {100});
    FormularioNFArquivo form;
    EXPECT_EQ(form.caminho(), homePath(u"impzudereziz.txt"_s));
    EXPECT_TRUE(QFileInfo(form.caminho()).isAbsolute());
    QFile::remove(form.caminho());
    form.abre();
    Fixture::imprimeNota(form, f.liberacao(101, 501));
    EXPECT_FALSE(QFile::exists(form.caminho()));
    form.fecha(false);
    EXPECT_TRUE(QFile::exists(form.caminho()));
    // A stopped run has no closing codes, but keeps what was released.
    QFile file(form.caminho());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("BISCOITO"));
    EXPECT_FALSE(bytes.endsWith("\x1b\x32\x12\x1bM"));

    // The release run prints on this form.
    EXPECT_NE(dynamic_cast<FormularioNFArquivo *>(criaFormularioNF().get()), nullptr);
}

// A form whose blocks have no lines would overprint every field on line 0 and print no items:
// its print is refused, nothing of the invoices is written and no file is left, and the form
// says why; one line set is enough to print.
TEST(FormularioNFArquivo, AFormWithoutPositionsIsRefusedAndLeavesNoFile)
{
    Fixture f;
    f.nota(101, kItensFormularioNF, {100});
    QStringList linhas;
    for (const auto &[coluna, valor] : kLayoutFormularioNF) {
        const QString nome = QString::fromLatin1(coluna);
        if (nome.startsWith(u"L_"_s) || nome.startsWith(u"LIN_"_s))
            linhas << nome;
    }
    for (const QString &l : linhas)
        f.config(l, 0);
    f.config(u"LIN_NFROD"_s, QVariant());
    EXPECT_FALSE(FormularioNFTemPosicoes(f.liberacao(101, 501).configuracao));
    EXPECT_FALSE(FormularioNFTemPosicoes({}));

    for (const bool concluido : {true, false}) {
        SCOPED_TRACE(concluido);
        FormularioNFArquivo form;
        form.abre();
        EXPECT_EQ(form.recusa(), QString());
        Fixture::imprimeNota(form, f.liberacao(101, 501));
        Fixture::imprimeNota(form, f.liberacao(101, 502));
        EXPECT_EQ(form.recusa(), u"O formulário de nota fiscal não tem posições definidas. "
                                 "Defina as posições dos campos antes de imprimir."_s);
        EXPECT_EQ(form.deslocamento(), 0);
        form.fecha(concluido);
        EXPECT_FALSE(QFile::exists(form.caminho()));
    }
    EXPECT_EQ(FormularioNFGravado().recusa(), QString());

    f.config(u"L_ITENS"_s, 14);
    EXPECT_TRUE(FormularioNFTemPosicoes(f.liberacao(101, 501).configuracao));
    const QByteArray bytes = f.execucao({{f.liberacao(101, 501), true}});
    EXPECT_TRUE(bytes.contains("BISCOITO"));
}

TEST(FormularioNFArquivo, AFileThatCannotBeCreatedFailsTheEnd)
{
    FormularioNFArquivo form(homePath(u"sem-pasta/impzudereziz.txt"_s));
    form.abre();
    EXPECT_THROW(form.fecha(true), invoicing::ErroSaidaTPrin);
}

TEST(FormularioNFArquivo, HeaderNumberObservationAndAddresseeSettings)
{
    const struct {
        const char *caso;
        QList<std::pair<QString, QVariant>> config;
        bool fornecedor;
        QList<QByteArray> presentes;
        QList<QByteArray> ausentes;
    } casos[] = {
        {"NF2X 0: the number in double width",
         {},
         false,
         {"\r\x12\r\x0e" + QByteArray(69, ' ') + "501"},
         {}},
        {"NF2X set: normal width, twice",
         {{u"NF2X"_s, 76}},
         false,
         {"\r\x12\r\x12" + QByteArray(69, ' ') + "501   501\r\x12"},
         {}},
        {"observations at the head",
         {{u"POS_IMP_OBS"_s, u"C"_s}},
         false,
         {"PEDIDO 55", "It: 3 "},
         {}},
        {"observations nowhere", {{u"POS_IMP_OBS"_s, u"X"_s}}, false, {}, {"PEDIDO 55", "It: "}},
        {"a supplier: no exit time", {}, true, {"3 FORNECEDORA - Valor:"}, {"08:30"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Fixture f;
        for (const auto &[coluna, valor] : c.config)
            f.config(coluna, valor);
        f.nota(101, kItensFormularioNF, {100});
        NotaEmLiberacao n = f.liberacao(101, 501);
        if (c.fornecedor) {
            n.fornecedor = true;
            n.destinatario = {{u"COD_FORN"_s, 3},
                              {u"RAZAO_SOCIAL"_s, u"Fornecedora de Papel Ltda"_s},
                              {u"FANTASIA"_s, u"FORNECEDORA"_s}};
        }
        const QByteArray bytes = f.execucao({{n, true}});
        for (const QByteArray &p : c.presentes)
            EXPECT_TRUE(bytes.contains(p)) << p.toStdString();
        for (const QByteArray &a : c.ausentes)
            EXPECT_FALSE(bytes.contains(a)) << a.toStdString();
    }
}

TEST(FormularioNFArquivo, ReadingFailuresAreKeptForTheRunAndThePrintGoesOn)
{
    Fixture f;
    f.nota(101, kItensFormularioNF);
    const NotaEmLiberacao n = f.liberacao(101, 501);
    f.db.exec(u"ALTER TABLE CE_PRODUTOS RENAME TO CE_PRODUTOS_FORA"_s);
    db::Transaction tx(f.db);
    ScriptedMessages boxes;

    int linha = 0;
    const QByteArray itens =
        f.bloco([&](TPrin &prin) { ImprimeItensNF(n, linha, 0, prin, f.avisos); });
    EXPECT_EQ(linha, 18); // every item line is still written
    EXPECT_TRUE(itens.contains("  25,000"));
    ASSERT_EQ(f.avisos.size(), 4);
    EXPECT_TRUE(f.avisos[0].startsWith(u"Erro ao selecionar produto : \rMsg: "_s));
    EXPECT_TRUE(f.avisos[0].endsWith(u"\rClasse: DbError"_s));

    f.avisos.clear();
    const ResumoICMSNF resumo = MontaResumoICMSNF(n, f.avisos);
    EXPECT_TRUE(resumo.primeira.isEmpty());
    EXPECT_TRUE(resumo.segunda.isEmpty());
    int linhaTextos = 5;
    f.bloco([&](TPrin &prin) { ImprimeTextosFiscaisNF(n, linhaTextos, prin, f.avisos); });
    EXPECT_EQ(linhaTextos, 5);
    ASSERT_EQ(f.avisos.size(), 2);
    EXPECT_TRUE(f.avisos[0].startsWith(u"Erro ao gerar detalhe da BC : \nMsg: "_s));
    EXPECT_TRUE(f.avisos[1].startsWith(u"Erro ao gerar Obs. : \rMsg: "_s));
    // Kept for the run to show once the invoice's transaction is over.
    EXPECT_TRUE(boxes.empty());
    // The invoice's transaction is still usable.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM"_s).toInt(), 4);
}
