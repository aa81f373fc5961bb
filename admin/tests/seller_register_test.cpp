/*
 * Saves, checks and deletes sellers through the register's functions and compares either the
 * stored row or the exact refusal text. The fixture grants the register's right and creates one
 * handheld in each of two companies; vendedor() gives a minimal seller that can be saved, and a
 * test changes just the fields it is about. An empty text from refusal() means that the call went
 * through. Seller codes come from the save itself, so tests keep the returned code instead of
 * assuming a number.
 */
#include "admin/cadastro_vendedores.h"
#include "admin/tests/master_registers_fixture.h"

using namespace tarvo;
using namespace tarvo::admin;
using namespace Qt::StringLiterals;

namespace {

struct SellerRegister : admin::testing::MasterRegisters {
    SellerRegister()
    {
        concede(DireitoCadastroVendedores());
        db.exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO) VALUES (1, 'P1', 'COLETOR 1'),"
                " (2, 'P2', 'COLETOR 2')"_s);
    }
    CadastroVendedor vendedor(const QString &nome = u"carlos"_s)
    {
        CadastroVendedor v;
        v.nome = nome;
        return v;
    }
    // The company defaults to 1, and id stays empty unless a test wants the separate numbering of
    // counter sellers.
    int gravar(const CadastroVendedor &v, int empresa = 1, const QString &id = {})
    {
        return GravaVendedor(db, v, empresa, ana, id);
    }
};

} // namespace

TEST_F(SellerRegister, TheNegativeLimitIsStoredNegative)
{
    // The sign typed does not matter: both 500 and -500 must end up as -500.
    for (double digitado : {500.0, -500.0}) {
        CadastroVendedor v = vendedor();
        v.vlrLimNegVb = digitado;
        const int cod = gravar(v);
        EXPECT_DOUBLE_EQ(
            db.scalar(u"SELECT VLR_LIM_NEG_VB FROM VD_VENDEDOR WHERE COD_VEND = ?"_s, {cod})
                .toDouble(),
            -500.0);
    }
}

TEST_F(SellerRegister, TheAllowanceSplitIsSummedInCents)
{
    // The third case adds up as 1 + 1 + 7385 + 2613 = 10000 cents, where a sum of binary fractions
    // might miss 100 by a hair. The last one gives 9999 cents and is refused, so there is no
    // tolerance for near misses.
    const struct {
        const char16_t *empresa, *vendedor, *verba, *inadimpl;
        bool aceito;
    } casos[] = {{u"25", u"25", u"25", u"25", true},
                 {u"30", u"30", u"30", u"5", false},
                 {u"0,01", u"0,01", u"73,85", u"26,13", true},
                 {u"33,33", u"33,33", u"33,33", u"0", false}};
    for (const auto &c : casos) {
        CadastroVendedor v = vendedor();
        v.habVerbaComercial = u"S"_s;
        v.percEmpresa = QString::fromUtf16(c.empresa);
        v.percVendedor = QString::fromUtf16(c.vendedor);
        v.percVendas = QString::fromUtf16(c.verba);
        v.percInadimpl = QString::fromUtf16(c.inadimpl);
        const QString recusa = refusal([&] { gravar(v); });
        EXPECT_EQ(recusa, c.aceito ? QString()
                                   : u"Soma dos Percentuais de Administração da Verba Comercial,"
                                     "\rdeve ser igual a 100!"_s)
            << QString::fromUtf16(c.empresa).toStdString();
    }
    CadastroVendedor faltando = vendedor();
    faltando.habVerbaComercial = u"S"_s;
    // The company's share alone already makes 100, yet the empty seller's share is reported:
    // missing fields are refused before the sum is accepted.
    faltando.percEmpresa = u"100"_s;
    EXPECT_EQ(refusal([&] { gravar(faltando); }), u"% Vendedor deve ser selecionada!"_s);
}

TEST_F(SellerRegister, OneCommissionPaymentSettingAsksForAllOfThem)
{
    CadastroVendedor v = vendedor();
    // One filled commission field makes the rest mandatory. The refusal also names the page, so
    // that a form can open it.
    v.codCliPgtoCom = 10;
    const RecusaVendedor r = ValidaVendedor(v);
    EXPECT_EQ(r.mensagem, u"A Forma de Pagamento para baixa do título CR deve ser preenchida!"_s);
    EXPECT_EQ(r.pagina, u"... Pagto Comissões ..."_s);
}

TEST_F(SellerRegister, AHandheldOfAnotherCompanysSellerIsRefused)
{
    CadastroVendedor outro = vendedor(u"OUTRO"_s);
    outro.habPda = u"S"_s;
    outro.idPda = u"P1"_s;
    // The seller holding P1 is saved in company 2, although the handheld is registered in company
    // 1. The check for a taken handheld must therefore look beyond the seller's own company.
    gravar(outro, 2);
    CadastroVendedor v = vendedor();
    v.habPda = u"S"_s;
    v.idPda = u"P1"_s;
    EXPECT_EQ(refusal([&] { gravar(v); }), u"PDA COLETOR 1 já está vinculado à outro vendedor."_s);
    // With the handheld option still on, an empty handheld is refused too, under a different
    // message.
    v.idPda.clear();
    EXPECT_EQ(refusal([&] { gravar(v); }), u"PDA modelo deve ser selecionado!"_s);
}

TEST_F(SellerRegister, ASellerACustomerHasIsNotDeleted)
{
    const int cod = gravar(vendedor());
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, VENDEDOR) VALUES (1, 1, ?)"_s, {cod});
    EXPECT_EQ(refusal([&] { ExcluiVendedor(db, 1, cod, ana); }),
              u"Existe(m) cliente(s) vinculado(s) à esse vendedor. Exclusão não permitida!"_s);
    // Once no customer refers to the seller, the same call deletes it, so the refusal came from
    // the link alone.
    db.exec(u"DELETE FROM TCLIENTES"_s);
    ExcluiVendedor(db, 1, cod, ana);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_VENDEDOR"_s), 0);
}

TEST_F(SellerRegister, ExtraListsNeedASavedSeller)
{
    db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO) VALUES (1, 'B', 'LISTA B')"_s);
    // std::nullopt stands for a seller that has no code yet, to which a list row could not be
    // tied.
    EXPECT_EQ(refusal([&] { AdicionaListaVendedor(db, 1, std::nullopt, u"B"_s, ana); }),
              u"Vínculo de Múltiplas Listas só é permitido para cadastro de vendedor já salvo!"_s);
    const int cod = gravar(vendedor());
    AdicionaListaVendedor(db, 1, cod, u"B"_s, ana);
    AdicionaListaVendedor(db, 1, cod, QString(), ana); // a row without a list is dropped
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_VENDEDOR_LSTPRC WHERE COD_VEND = ?"_s, {cod}), 1);
    RemoveListaVendedor(db, 1, cod, u"B"_s, ana);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_VENDEDOR_LSTPRC"_s), 0);
}

TEST_F(SellerRegister, CounterNumberingRefusesAUsedCodeAndRegularSellersSkipCounterCodes)
{
    // The stored identifier equals the id passed to the saves below, which switches the counter
    // numbering on.
    db.exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, ID_AUTENTICACAO_CLI) VALUES (1, '12345678')"_s);
    const QString id = u"12345678"_s;
    const int regular = gravar(vendedor(u"REGULAR"_s), 1, id);
    CadastroVendedor balcao = vendedor(u"BALCAO"_s);
    balcao.balcao = u"S"_s;
    // The counter seller types the code the next regular seller would have received. If the first
    // save gave 1, the counter seller takes 2 and the second regular seller must get 3.
    balcao.codVendIntegracao = QString::number(regular + 1);
    EXPECT_EQ(gravar(balcao, 1, id), regular + 1);
    EXPECT_EQ(db.scalar(u"SELECT TIPO_VENDEDOR FROM VD_VENDEDOR WHERE COD_VEND = ?"_s,
                        {regular + 1})
                  .toString(),
              u"B"_s);
    // The typed code is taken now.
    balcao.nome = u"BALCAO 2"_s;
    EXPECT_EQ(refusal([&] { gravar(balcao, 1, id); }),
              u"Código %1 já pertence a outro vendedor!"_s.arg(regular + 1));
    // The next regular seller skips the counter seller's code.
    EXPECT_EQ(gravar(vendedor(u"REGULAR 2"_s), 1, id), regular + 2);
    // Without the installation's setting, nothing of this applies.
    EXPECT_EQ(IdInstalacaoNumeracaoBalcao(), QString());
}
