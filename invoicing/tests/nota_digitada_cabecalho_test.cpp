#include "invoicing/nota_digitada_cabecalho.h"

#include "framework/db/database.h"
#include "invoicing/nota_digitada_linha.h"
#include "invoicing/nota_digitada_preenchimento.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

// A transfer CFOP 5152 with its treatment 30, an output return 5202 (treatment 31) and a
// treatment 32 whose CFOP 5999 is not registered; product 100 with a bar code and its values.
struct CabecalhoNota : ::testing::Test {
    FiscalDatabase f;
    db::Database &db() { return f.db(); }

    void SetUp() override
    {
        db().exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO,"
                  " FORA_ESTADO, TRANSFERENCIA, MOV_ESTOQUE) VALUES"
                  " (1, 20, '5152', 'TRANSFERENCIA', 'S', 'N', 'N', 'S', 'S'),"
                  " (1, 21, '5202', 'DEVOLUCAO', 'S', 'S', 'N', 'N', 'S')"_s);
        db().exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO)"
                  " VALUES (1, 30, '5152', 'TRANSFERENCIA'), (1, 31, '5202', 'DEVOLUCAO'),"
                  " (1, 32, '5999', 'SEM CFOP')"_s);
        db().exec(u"UPDATE NF_TRAT_FISC SET TRIB_PIS_COFINS = 'S', TRIB_IPI = 'S'"
                  " WHERE COD_EMP = 1 AND COD_TRAT_FISC = 1"_s);
        db().exec(u"UPDATE CE_PRODUTOS SET CODBARRAS = '7890000000100', VR_VENDA = 12.5,"
                  " VR_COMPRA = 8, CST_IPI = '99', IPI = 2 WHERE COD_EMP = 1 AND COD_PROD = 100"_s);
        db().exec(u"UPDATE CE_PRODUTOS_TRIB SET CST_PIS = '02', ALIQ_PIS = 2, CST_COFINS = '02',"
                  " ALIQ_COFINS = 9 WHERE COD_PROD = 100 AND CFOP = '5102' AND UF = 'SP'"_s);
    }

    NotaDigitada nova(int tratamento)
    {
        NotaDigitada n = NovaNotaDigitada(db(), F::kEmpresa, F::kFilialSP, {2024, 5, 2});
        AplicaCFOPDoTratamento(db(), n, tratamento);
        n.cabecalho.set(u"COD_CLI"_s, F::kClientePJ).set(u"CPG"_s, 1);
        n.LinhasLivres = 10;
        return n;
    }

    // Opens a line with `produto` typed and fills it.
    std::optional<RecusaNf> preenche(NotaDigitada &n, const QString &produto,
                                     ProdutoLinhaNota *lido = nullptr)
    {
        EXPECT_FALSE(AbreLinhaNota(n));
        n.itens.back().campos.set(u"PRODUTO"_s, produto);
        ProdutoLinhaNota p;
        std::optional<RecusaNf> r = PreencheLinhaNota(db(), n, n.itens.back().item, p);
        if (lido)
            *lido = p;
        return r;
    }
};

TEST_F(CabecalhoNota, TheTreatmentGivesItsCfopAndATransferItsFirstDestinationBranch)
{
    NotaDigitada n = NovaNotaDigitada(db(), F::kEmpresa, F::kFilialSP, {2024, 5, 2});
    EXPECT_FALSE(AplicaCFOPDoTratamento(db(), n, F::kTratVendaFora));
    EXPECT_EQ(n.cabecalho.value(u"CFOP"_s).toString(), u"6102"_s);
    EXPECT_EQ(n.ForaEstado, u"S"_s);
    EXPECT_TRUE(n.cabecalho.value(u"COD_FIL_DEST"_s).isNull());

    EXPECT_TRUE(AplicaCFOPDoTratamento(db(), n, 30));
    EXPECT_EQ(n.cabecalho.value(u"CFOP"_s).toString(), u"5152"_s);
    EXPECT_EQ(n.cabecalho.value(u"COD_FIL_DEST"_s).toInt(), F::kFilialSP);
    EXPECT_EQ(n.cabecalho.value(u"COD_TRAT_FISC"_s).toInt(), 30);

    // Back to a plain sale: no destination is kept.
    EXPECT_FALSE(AplicaCFOPDoTratamento(db(), n, F::kTratVendaEstado));
    EXPECT_TRUE(n.cabecalho.value(u"COD_FIL_DEST"_s).isNull());
}

TEST_F(CabecalhoNota, LeavingTheCfopChecksItAgainstTheTreatmentAndTheRegister)
{
    struct Caso {
        int tratamento;
        QString cfop;
        QString mensagem;
        QVariant cpg;
        bool icmsEditavel;
    };
    const Caso casos[] = {
        {F::kTratVendaEstado, u"5102"_s, {}, QVariant(), false},
        {F::kTratVendaEstado, u"6102"_s, u"CFO diferente do Tratamento fiscal"_s, 1, false},
        {31, u"5202"_s, {}, CpgFornecedor, true},
        {32, u"5999"_s, u"CFO não cadastrado"_s, 1, false},
        {F::kTratVendaEstado, u"*"_s, {}, 1, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cfop.toStdString());
        NotaDigitada n = nova(c.tratamento);
        n.cabecalho.set(u"CFOP"_s, c.cfop);
        const SaidaCfop s = SaiCfopNota(db(), n);
        EXPECT_EQ(s.recusa ? s.recusa->mensagem : QString(), c.mensagem);
        EXPECT_EQ(s.icmsEditavel, c.icmsEditavel);
        EXPECT_EQ(n.cabecalho.value(u"CPG"_s), c.cpg);
        EXPECT_FALSE(s.escolheCfo);
    }
    // An empty CFOP under a treatment without one asks for the CFO choice while keying.
    db().exec(u"UPDATE NF_TRAT_FISC SET COD_FISCAL = NULL WHERE COD_TRAT_FISC = 32"_s);
    NotaDigitada n = nova(32);
    n.cabecalho.set(u"CFOP"_s, QString());
    EXPECT_TRUE(SaiCfopNota(db(), n).escolheCfo);
    n.EmInclusao = false;
    EXPECT_FALSE(SaiCfopNota(db(), n).escolheCfo);
}

TEST_F(CabecalhoNota, TheComplementedInvoiceIsLinkedUnlessMissingOrCancelled)
{
    db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, FLAG,"
              " NFE_CHAVEACESSO) VALUES (1, 1, 50, 120, '1', 'C', '3524A'),"
              " (1, 1, 51, 121, '1', 'A', '3524B')"_s);
    struct Caso {
        PesquisaNf pesquisa;
        QString mensagem;
        QString numero;
        QVariant chave;
    };
    const Caso casos[] = {
        {{u"NF"_s, 1, u"120"_s, u"1"_s, {}},
         u"NF 120 não pode ser vinculada para complemento de ICMS pois está cancelada!"_s,
         {},
         QVariant()},
        {{u"NF"_s, 1, u"122"_s, u"1"_s, {}}, u"Lançamento não encontrado"_s, {}, QVariant()},
        {{u"NF"_s, 1, u"121"_s, u"1"_s, {}}, {}, u"121"_s, u"3524B"_s},
        {{u"CA"_s, 1, {}, {}, u"3524B "_s}, {}, u"121"_s, u"3524B"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pesquisa.numero.toStdString());
        NotaDigitada n = nova(F::kTratVendaEstado);
        n.cabecalho.set(u"NFE_CHAVEACESSO_NFCOMP"_s, u"ANTIGA"_s);
        QString numero = u"x"_s;
        const std::optional<RecusaNf> r = VinculaNFComplementar(db(), n, c.pesquisa, numero);
        EXPECT_EQ(r ? r->mensagem : QString(), c.mensagem);
        EXPECT_EQ(numero, c.numero);
        EXPECT_EQ(n.cabecalho.value(u"NFE_CHAVEACESSO_NFCOMP"_s), c.chave);
    }
}

TEST_F(CabecalhoNota, AnImportIsACfopOfThreeMarkedForImport)
{
    db().exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, EST, HAB_IMPORTACAO) VALUES"
              " (1, 30, '3102', 'E', 'S'), (1, 31, '3949', 'E', 'N'), (1, 32, '5101', 'S', 'S')"_s);
    EXPECT_TRUE(CfopImportacao(db(), 1, u" 3102 "_s));
    EXPECT_FALSE(CfopImportacao(db(), 2, u"3102"_s));
    EXPECT_FALSE(CfopImportacao(db(), 1, u"3949"_s));
    EXPECT_FALSE(CfopImportacao(db(), 1, u"5101"_s));
    EXPECT_FALSE(CfopImportacao(db(), 1, QString()));
}

TEST_F(CabecalhoNota, FreightModalitiesAndThePaymentConditionShown)
{
    const auto m = ModalidadesFrete();
    ASSERT_EQ(m.size(), 6);
    EXPECT_EQ(m.first(), qMakePair(u"Contratação Remetente (CIF)"_s, 0));
    EXPECT_EQ(m.last(), qMakePair(u"Sem Frete"_s, 9));
    db().exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 4, ' 30 DIAS ')"_s);
    EXPECT_EQ(DescricaoCondicaoPagamento(db(), 1, 4), u"30 DIAS"_s);
    EXPECT_EQ(DescricaoCondicaoPagamento(db(), 2, 4), QString());
    EXPECT_EQ(DescricaoCondicaoPagamento(db(), 1, QVariant()), QString());
}

TEST_F(CabecalhoNota, TheLineTakesTheProductsCodeSalePriceAndTaxLines)
{
    NotaDigitada n = nova(F::kTratVendaEstado);
    ProdutoLinhaNota p;
    ASSERT_FALSE(preenche(n, u"100"_s, &p));
    EXPECT_EQ(p.descricao, u"ARROZ TIPO 1 5KG"_s);
    const RegistroNf &c = n.itens.back().campos;
    EXPECT_EQ(c.value(u"PRODUTO"_s).toString(), u"100"_s);
    EXPECT_DOUBLE_EQ(c.value(u"QTD"_s).toDouble(), 1);
    EXPECT_DOUBLE_EQ(c.value(u"VR_DESCONTO"_s).toDouble(), 0);
    EXPECT_DOUBLE_EQ(c.value(u"VR_UNIT"_s).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(c.value(u"ICMS"_s).toDouble(), 18);
    EXPECT_EQ(c.value(u"SIT_TRIB"_s).toString().trimmed(), u"000"_s);
    // IPI from the product's tax line over its own columns.
    EXPECT_EQ(c.value(u"CST_IPI"_s).toString(), u"50"_s);
    EXPECT_DOUBLE_EQ(c.value(u"PERC_IPI"_s).toDouble(), 5);
    EXPECT_EQ(c.value(u"COD_ENQUAD_IPI"_s).toString(), u"999"_s);
    // The SP branch has PIS and COFINS rates of its own: the product's CST 01 stays.
    EXPECT_EQ(c.value(u"CST_PIS"_s).toString(), u"01"_s);
    EXPECT_DOUBLE_EQ(c.value(u"ALIQ_PIS"_s).toDouble(), 1.65);
    EXPECT_DOUBLE_EQ(c.value(u"ALIQ_COFINS"_s).toDouble(), 7.6);

    // Typed by its bar code, without branch rates: the tax line's PIS and COFINS.
    db().exec(u"UPDATE TDIVISAO SET HAB_PIS_COFINS_POR_FILIAL = 'N' WHERE COD_DIV = 1"_s);
    ASSERT_FALSE(preenche(n, u"7890000000100"_s));
    const RegistroNf &d = n.itens.back().campos;
    EXPECT_EQ(d.value(u"CST_PIS"_s).toString(), u"02"_s);
    EXPECT_DOUBLE_EQ(d.value(u"ALIQ_PIS"_s).toDouble(), 2);
    EXPECT_EQ(d.value(u"CST_COFINS"_s).toString(), u"02"_s);
    EXPECT_DOUBLE_EQ(d.value(u"ALIQ_COFINS"_s).toDouble(), 9);
    EXPECT_EQ(n.itens.back().item, 2);
}

TEST_F(CabecalhoNota, UntaxedTreatmentsTakeTheirOwnPisCofinsAndNoIpi)
{
    db().exec(u"UPDATE NF_TRAT_FISC SET TRIB_PIS_COFINS = 'N', CST_PIS = '07', CST_COFINS = '08',"
              " TRIB_IPI = 'N' WHERE COD_TRAT_FISC = 1"_s);
    NotaDigitada n = nova(F::kTratVendaEstado);
    ASSERT_FALSE(preenche(n, u"100"_s));
    const RegistroNf &c = n.itens.back().campos;
    EXPECT_EQ(c.value(u"CST_PIS"_s).toString(), u"07"_s);
    EXPECT_EQ(c.value(u"CST_COFINS"_s).toString(), u"08"_s);
    EXPECT_DOUBLE_EQ(c.value(u"ALIQ_PIS"_s).toDouble(), 0);
    EXPECT_EQ(c.value(u"CST_IPI"_s).toString(), u"XX"_s);
    EXPECT_DOUBLE_EQ(c.value(u"PERC_IPI"_s).toDouble(), 0);
}

TEST_F(CabecalhoNota, ThePriceComesFromTheListElseThePurchaseValueForASupplierOrATransfer)
{
    db().exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) VALUES"
              " (1, 'L1', 100, 11), (1, 'L0', 100, 0)"_s);
    struct Caso {
        int tratamento;
        QVariant lista;
        int cpg;
        double preco;
    };
    const Caso casos[] = {
        {F::kTratVendaEstado, QVariant(), 1, 12.5},
        {F::kTratVendaEstado, u"L1"_s, 1, 11},
        {F::kTratVendaEstado, u"L1"_s, CpgFornecedor, 11},
        {F::kTratVendaEstado, u"L0"_s, 1, 12.5}, // a list price of 0 does not count
        {F::kTratVendaEstado, QVariant(), CpgFornecedor, 8},
        {30, QVariant(), 1, 8}, // transfer
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.preco);
        NotaDigitada n = nova(c.tratamento);
        n.cabecalho.set(u"COD_LSTPRC"_s, c.lista).set(u"CPG"_s, c.cpg);
        ASSERT_FALSE(preenche(n, u"100"_s));
        EXPECT_DOUBLE_EQ(n.itens.back().campos.value(u"VR_UNIT"_s).toDouble(), c.preco);
    }
}

TEST_F(CabecalhoNota, ALineWithoutProductOrCfopIsRefused)
{
    struct Caso {
        int tratamento;
        QString produto;
        QString cfop;
        QString mensagem;
    };
    const Caso casos[] = {
        {F::kTratVendaEstado, u"999999"_s, u"5102"_s, u"Produto não cadastrado"_s},
        {F::kTratVendaEstado, u""_s, u"5102"_s, u"Produto não cadastrado"_s},
        {F::kTratVendaEstado, u"100"_s, u""_s, u"CFOP deve ser preenchido !"_s},
        {32, u"100"_s, u"5999"_s, u"CFOP não encontrado!"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        NotaDigitada n = nova(c.tratamento);
        n.cabecalho.set(u"CFOP"_s, c.cfop);
        const std::optional<RecusaNf> r = preenche(n, c.produto);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->mensagem, c.mensagem);
    }
}

TEST_F(CabecalhoNota, DeletingALineGivesItBackAndAPriceListIsFixedOnceLinesExist)
{
    NotaDigitada n = nova(F::kTratVendaEstado);
    n.LinhasLivres = 2;
    n.ImpVariosFormularios = u"N"_s;
    EXPECT_FALSE(RecusaTrocaListaPreco(n));
    ASSERT_FALSE(preenche(n, u"100"_s));
    --n.LinhasLivres;
    n.itens.back().lotes.push_back(RegistroNf(u"NF_LANC_ITEM_LOTE_MED"_s));
    n.declaracoesImportacao[1].push_back(RegistroNf(u"NF_LANC_ITEM_DI"_s));
    const std::optional<RecusaNf> r = RecusaTrocaListaPreco(n);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, u"Não é possível alterar o código da lista de preço\rpois já existem "
                           "itens relacionados a esta lista de preço."_s);
    n.itens.back().campos.set(u"PRODUTO"_s, u"7890000000100"_s); // keyed elsewhere by bar code
    const auto produtos = ProdutosLinhasNota(db(), n);
    EXPECT_EQ(produtos.value(u"7890000000100"_s).descricao, u"ARROZ TIPO 1 5KG"_s);
    EXPECT_EQ(produtos.value(u"7890000000100"_s).codProd, 100);

    EXPECT_FALSE(ExcluiLinhaNota(n, 7));
    EXPECT_TRUE(ExcluiLinhaNota(n, 1));
    EXPECT_TRUE(n.itens.empty());
    EXPECT_TRUE(n.declaracoesImportacao.empty());
    EXPECT_EQ(n.LinhasLivres, 2);
}

} // namespace
