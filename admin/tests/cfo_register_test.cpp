/*
 * Checks the register of fiscal codes through GravaCFO, LeCadastroCFO and ExcluiCadastroCFO: which
 * codes are accepted, when a code may be changed or deleted, and what the audit log receives. A
 * row has its own number, which the save returns, besides the four-digit fiscal code. The tests
 * insert customers and products by plain SQL to put a code in use, then expect the exact refusal
 * text, or an empty one when the call is accepted.
 */
#include "admin/cadastro_cfo.h"
#include "admin/tests/master_registers_fixture.h"

using namespace tarvo;
using namespace tarvo::admin;
using namespace Qt::StringLiterals;

namespace {

// Grants the right to the register before each test; bia stays without it.
struct CfoRegister : admin::testing::MasterRegisters {
    CfoRegister() { concede(DireitoCadastroCFO()); }
    // Sets only the code and the description, so the other fields keep their defaults and the row
    // counts as new.
    CadastroCFO cfo(const QString &codigo, const QString &descricao = u"VENDA"_s)
    {
        CadastroCFO c;
        c.codFiscal = codigo;
        c.descricao = descricao;
        return c;
    }
};

} // namespace

TEST_F(CfoRegister, ACodeIsUniqueWithinItsCompanyOnly)
{
    const int primeiro = GravaCFO(db, cfo(u"5102"_s), 1, ana);
    // Row numbers are not restarted for each company: the same fiscal code in company 2 gets a
    // higher number than in company 1.
    EXPECT_GT(GravaCFO(db, cfo(u"5102"_s), 2, ana), primeiro);
    // The spaces are trimmed before the comparison, so this is the same code as 5102.
    EXPECT_EQ(refusal([&] { GravaCFO(db, cfo(u" 5102 "_s), 1, ana); }),
              u"Cód. Fiscal já cadastrado em outro registro!"_s);
    // Altering the row itself and keeping its code.
    CadastroCFO mesmo = *LeCadastroCFO(db, 1, primeiro);
    mesmo.descricao = u"VENDA DE MERCADORIA"_s;
    EXPECT_EQ(GravaCFO(db, mesmo, 1, ana), primeiro);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TCFO WHERE COD_FISCAL = '5102'"_s), 2);
}

TEST_F(CfoRegister, OnlyFourDigitsAreAFiscalCode)
{
    // The rule looks at the characters and not at a numeric value: 0512 passes with its leading
    // zero, while -512 has four characters but only three digits. Only one case is saved, so the
    // uniqueness check does not interfere.
    const struct {
        const char16_t *codigo;
        bool aceito;
    } casos[] = {{u"0512", true}, {u"512", false}, {u"51A2", false}, {u"51022", false},
                 {u"", false},    {u"-512", false}};
    for (const auto &c : casos) {
        const QString recusa = refusal([&] { GravaCFO(db, cfo(QString::fromUtf16(c.codigo)), 1, ana); });
        if (c.aceito)
            EXPECT_EQ(recusa, QString()) << QString::fromUtf16(c.codigo).toStdString();
        else
            EXPECT_EQ(recusa, u"Código Fiscal inserido não é válido!"_s) << QString::fromUtf16(c.codigo).toStdString();
    }
}

TEST_F(CfoRegister, ANewRowStartsAsAStockEntryCountedAsFiscal)
{
    const int codigo = GravaCFO(db, cfo(u"1102"_s, u"COMPRA"_s), 1, ana);
    const CadastroCFO lido = *LeCadastroCFO(db, 1, codigo);
    EXPECT_EQ(lido.est, u"E"_s);
    EXPECT_EQ(lido.movEstoque, u"S"_s);
    EXPECT_EQ(lido.lancamentoFiscal, u"S"_s);
    // The remaining flags start as N, none of them having been set by the test.
    for (const QString &flag :
         {lido.contas, lido.estorno, lido.foraEstado, lido.devolucaoPedVda, lido.transferencia,
          lido.habDevTotalNf, lido.habPrecificacao, lido.habCompras, lido.habImportacao,
          lido.habExportacao, lido.consideraApuracaoCredito})
        EXPECT_EQ(flag, u"N"_s);
    // New rows are not audited.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 0);
}

TEST_F(CfoRegister, ACodeProductsUseIsNotRenumberedAndADescriptionChangeIsAudited)
{
    const int codigo = GravaCFO(db, cfo(u"5102"_s), 1, ana);
    // Products refer to the fiscal code as text, so changing 5102 to 5103 would leave this product
    // pointing at a code that its row no longer has.
    db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS) VALUES"
                " (1, 10, '5102', 'SP', 18)"_s);
    CadastroCFO c = *LeCadastroCFO(db, 1, codigo);
    c.codFiscal = u"5103"_s;
    EXPECT_EQ(refusal([&] { GravaCFO(db, c, 1, ana); }),
              u"Existe um produto fiscalmente vinculado à esse CFOP! Alteração não permitida!"_s);
    // With the old code back in place the description alone may change, even while a product uses
    // the row.
    c.codFiscal = u"5102"_s;
    c.descricao = u"VENDA NOVA"_s;
    GravaCFO(db, c, 1, ana);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ROTINA = 'UF_frmCFO' AND"
                    " TABELA = 'TCFO' AND ACAO = 'SALVAR'"_s),
              1);
    const QString antes = db.scalar(u"SELECT FLASH_ANTERIOR FROM TLOG_CADASTRO"_s).toString();
    // The bar after the value matters: it tells the old VENDA from the new VENDA NOVA, which
    // begins with the same word.
    EXPECT_TRUE(antes.contains(u"DESCRICAO: VENDA|"_s)) << antes.toStdString();
}

TEST_F(CfoRegister, ACodeACustomerOrProductUsesIsNotDeleted)
{
    const int usadoCliente = GravaCFO(db, cfo(u"5102"_s), 1, ana);
    const int usadoProduto = GravaCFO(db, cfo(u"5405"_s), 1, ana);
    const int livre = GravaCFO(db, cfo(u"5910"_s), 1, ana);
    // Customers refer to the row number, unlike products, which hold the fiscal code. The deletion
    // has to check both kinds of link.
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CFOP) VALUES (1, 1, ?)"_s, {usadoCliente});
    db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS) VALUES"
                " (1, 10, '5405', 'SP', 18)"_s);
    EXPECT_EQ(refusal([&] { ExcluiCadastroCFO(db, 1, usadoCliente, ana); }),
              u"Existe um cliente vinculado à esse CFOP! Exclusão não permitida!"_s);
    EXPECT_EQ(refusal([&] { ExcluiCadastroCFO(db, 1, usadoProduto, ana); }),
              u"Existe um produto fiscalmente vinculado à esse CFOP! Exclusão não permitida!"_s);
    ExcluiCadastroCFO(db, 1, livre, ana);
    // Of the three rows only the unused one is gone, and only that deletion is audited.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TCFO WHERE COD_EMP = 1"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR'"_s), 1);
}

TEST_F(CfoRegister, TheRightIsCheckedAgainByTheRule)
{
    // The right is checked inside GravaCFO itself, so a caller that skipped its own check is still
    // refused and nothing is written.
    EXPECT_FALSE(refusal([&] { GravaCFO(db, cfo(u"5102"_s), 1, bia); }).isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TCFO"_s), 0);
}
