// The CFO register: checks of "Salvar", numbering over the whole table, company scope.

#include "invoicing/cfo_register.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

RegistroCFO novo(int empresa, const QString &descricao, const QString &codFiscal)
{
    RegistroCFO r;
    r.empresa = empresa;
    r.descricao = descricao;
    r.codFiscal = codFiscal;
    return r;
}

TEST(CfoRegister, RefusalsOfSave)
{
    const struct {
        QString descricao, codFiscal;
        std::optional<QString> mensagem;
    } casos[] = {
        {u"   "_s, u"1102"_s, u"Informe a descrição!"_s},
        {u"COMPRA"_s, u" "_s, u"Informe o código fiscal"_s},
        {u"COMPRA"_s, u"1102"_s, std::nullopt},
    };
    for (const auto &c : casos) {
        const auto r = ValidaCFO(novo(1, c.descricao, c.codFiscal));
        EXPECT_EQ(r ? std::optional<QString>(r->mensagem) : std::nullopt, c.mensagem)
            << c.descricao.toStdString();
    }
}

TEST(CfoRegister, NewCodeFollowsTheWholeTable)
{
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema}};
    db::Database &db = t.db();
    EXPECT_EQ(SalvaCFO(db, novo(1, u"compra"_s, u"1102"_s)), 1);
    db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, DESCRICAO) VALUES (2, 57, 'OUTRA')"_s);
    EXPECT_EQ(SalvaCFO(db, novo(1, u"frete"_s, u"1352"_s)), 58);
    // Company 1 sees its own rows only, upper case.
    const auto lista = ListaCFO(db, 1);
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[1].descricao, u"FRETE"_s);
    EXPECT_THROW(SalvaCFO(db, novo(1, u"  "_s, u"1102"_s)), Error);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TCFO"_s).toInt(), 3);

    RegistroCFO alterado = lista[1];
    alterado.contas = u"S"_s;
    SalvaCFO(db, alterado);
    EXPECT_EQ(db.scalar(u"SELECT CONTAS FROM TCFO WHERE COD_CFO = 58"_s).toString(), u"S"_s);
    // Another company's code is neither altered nor deleted from here.
    RegistroCFO alheio = novo(1, u"X"_s, u"1"_s);
    alheio.codigo = 57;
    EXPECT_THROW(SalvaCFO(db, alheio), Error);
    ExcluiCFO(db, 1, 57);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TCFO WHERE COD_CFO = 57"_s).toInt(), 1);
    ExcluiCFO(db, 1, 58);
    EXPECT_EQ(ListaCFO(db, 1).size(), 1u);
}

} // namespace
