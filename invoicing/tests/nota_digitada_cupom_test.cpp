#include "invoicing/nota_digitada_cupom.h"

#include "framework/db/database.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using F = tarvo::invoicing::testing::FiscalFixture;

namespace {

const QString kMsgDevolucaoSemNf =
    u"Nota fiscal possui produto(s) com CFOP de devolução e não foi informada NF devolvida."
    " Verifique o lançamento!"_s;
const QString kMsgNfDevolvidaSemCfop =
    u"Nota fiscal possui informação de NF devolvida e contém produto(s) com CFOP inválido para"
    " este tipo de operação. Verifique o lançamento!"_s;
const QString kMsgCupomSemReferencia =
    u"Nota fiscal possui produto(s) com CFOP relativo a operação registrada em ECF mas não possui"
    " cupom referenciado! Verifique o lançamento!"_s;
const QString kMsgCupomSemCfop =
    u"Nota fiscal possui cupom fiscal referenciado e contém produto(s) com CFOP inválido para"
    " este tipo de operação! Verifique o lançamento!"_s;

// NF_CFOP: 1202 a return, 5929 a coupon operation, 5405 a coupon one not validated; 5102 is
// not registered. Order 40 of the company was sold at a point of sale with a CF-e key; 41 has
// the key but no sale number; 42 is another company's, with both.
struct ReferenciasCfop : ::testing::Test {
    FiscalDatabase f;
    db::Database &db() { return f.db(); }

    void SetUp() override
    {
        db().exec(u"INSERT INTO NF_CFOP (CFOP, TIPO, VALIDA_CFOP) VALUES ('1202', '0', 'S'),"
                  " ('5929', '1', 'S'), ('5405', '1', 'N')"_s);
        db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, NUMVENPDV) VALUES (?, 40, '77'),"
                  " (?, 41, '  '), (2, 42, '78')"_s,
                  {F::kEmpresa, F::kEmpresa});
        db().exec(u"INSERT INTO PV_PEDIDO_AUX_CUPOM (COD_EMP, COD_PED, CHV_CFE) VALUES"
                  " (?, 40, '35240511222333000181590000000000011234567890'),"
                  " (?, 41, '35240511222333000181590000000000021234567890'),"
                  " (2, 42, '35240511222333000181590000000000031234567890')"_s,
                  {F::kEmpresa, F::kEmpresa});
    }

    static NotaDigitada nota(const QString &cfopCabecalho, const QStringList &cfopsItens)
    {
        NotaDigitada n;
        n.codEmp = F::kEmpresa;
        n.codDiv = F::kFilialSP;
        n.cabecalho.set(u"CFOP"_s, cfopCabecalho);
        int item = 0;
        for (const QString &cfop : cfopsItens) {
            ItemRascunhoNf i;
            i.item = ++item;
            i.campos.set(u"CFOP_NFS"_s, cfop.isEmpty() ? QVariant() : QVariant(cfop));
            n.itens.push_back(i);
        }
        return n;
    }
};

TEST_F(ReferenciasCfop, TheFirstItemWithARegisteredCfopClassifiesTheInvoice)
{
    struct Caso {
        const char *nome;
        QString cabecalho;
        QStringList itens;
        ClasseCfopNf esperada;
    } casos[] = {
        {"first item a return", u"5929"_s, {u"1202"_s, u"5929"_s}, ClasseCfopNf::Devolucao},
        {"unregistered item skipped", u"1202"_s, {u"5102"_s, u"5929"_s}, ClasseCfopNf::Cupom},
        {"item without CFOP skipped", u"5102"_s, {u""_s, u"1202"_s}, ClasseCfopNf::Devolucao},
        {"not validated is neither", u"1202"_s, {u"5405"_s}, ClasseCfopNf::Nenhuma},
        {"items decide, not the header", u"1202"_s, {u"5102"_s}, ClasseCfopNf::Nenhuma},
        {"header when no item has one", u"5929"_s, {u""_s}, ClasseCfopNf::Cupom},
        {"header without items", u"1202"_s, {}, ClasseCfopNf::Devolucao},
        {"nothing at all", u""_s, {}, ClasseCfopNf::Nenhuma},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ClassificaCfopNf(db(), nota(c.cabecalho, c.itens)), c.esperada) << c.nome;
}

TEST_F(ReferenciasCfop, AnOrderSoldAtAPointOfSaleWithACfeKey)
{
    struct Caso {
        const char *nome;
        QList<int> pedidos;
        bool esperado;
    } casos[] = {
        {"no orders", {}, false},
        {"sold with key", {40}, true},
        {"among others", {99, 41, 40}, true},
        {"key without sale number", {41}, false},
        {"another company's", {42}, false},
        {"unknown", {99}, false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(PedidoTemCupomPDV(db(), F::kEmpresa, c.pedidos), c.esperado) << c.nome;
}

TEST_F(ReferenciasCfop, TheReferencesMustMatchTheOperation)
{
    enum Ref { Nada = 0, Devolvida = 1, Simples = 2, Cupom = 4, Complementar = 8, Pedido40 = 16 };
    struct Caso {
        const char *nome;
        QString cfop;
        int refs;
        QString mensagem; // empty: accepted
        int pagina;
    } casos[] = {
        {"return without returned invoice", u"1202"_s, Nada, kMsgDevolucaoSemNf, 2},
        {"return with one in the list", u"1202"_s, Devolvida, {}, -1},
        {"return with the single link", u"1202"_s, Simples, {}, -1},
        {"complementary return", u"1202"_s, Complementar, {}, -1},
        {"returned invoice on a sale", u"5102"_s, Devolvida, kMsgNfDevolvidaSemCfop, -1},
        {"complementary skips it", u"5102"_s, Devolvida | Complementar, {}, -1},
        {"coupon CFOP without coupon", u"5929"_s, Nada, kMsgCupomSemReferencia, 2},
        {"coupon CFOP with coupon", u"5929"_s, Cupom, {}, -1},
        {"coupon CFOP, order sold at PDV", u"5929"_s, Pedido40, {}, -1},
        {"coupon on a sale", u"5102"_s, Cupom, kMsgCupomSemCfop, -1},
        {"coupon on a return", u"1202"_s, Devolvida | Cupom, kMsgCupomSemCfop, -1},
        {"plain sale", u"5102"_s, Nada, {}, -1},
    };
    for (const Caso &c : casos) {
        NotaDigitada n = nota(u"5102"_s, {c.cfop});
        if (c.refs & Devolvida)
            n.devolucoesRef.push_back(RegistroNf(u"NF_LANC_DEVOL_REF"_s).set(u"NF_REF"_s, 7));
        if (c.refs & Simples)
            n.cabecalho.set(u"NFE_CHAVEACESSO_NFDEVOL"_s, u"3524"_s);
        if (c.refs & Cupom)
            n.cuponsRef.push_back(RegistroNf(u"NF_LANC_CUPOM_REF"_s).set(u"NUM_CUPOM"_s, u"55"_s));
        if (c.refs & Complementar)
            n.cabecalho.set(u"NFE_CHAVEACESSO_NFCOMP"_s, u"3524"_s);
        n.pedidos.push_back(RegistroNf(u"NF_PEDIDO"_s).set(u"COD_PED"_s, 41));
        if (c.refs & Pedido40)
            n.pedidos.push_back(RegistroNf(u"NF_PEDIDO"_s).set(u"COD_PED"_s, 40));
        const std::optional<RecusaNf> r = ValidaCFOPDevolucaoCupom(db(), n);
        if (c.mensagem.isEmpty()) {
            EXPECT_FALSE(r) << c.nome << ": " << r->mensagem.toStdString();
            continue;
        }
        ASSERT_TRUE(r) << c.nome;
        EXPECT_EQ(r->mensagem, c.mensagem) << c.nome;
        EXPECT_EQ(r->tipo, QLatin1Char('I')) << c.nome;
        EXPECT_EQ(r->pagina, c.pagina) << c.nome;
    }
}

} // namespace
