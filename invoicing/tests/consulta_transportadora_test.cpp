#include "invoicing/consulta_transportadora.h"

#include "framework/db/database.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

QList<int> codigos(const QList<LinhaConsultaTransp> &linhas)
{
    QList<int> out;
    for (const LinhaConsultaTransp &l : linhas)
        out << l.codigo;
    return out;
}

TEST(ConsultaTransportadora, PrefixOrAnywhereByTheChosenColumn)
{
    FiscalDatabase f;
    f.db().exec(u"INSERT INTO NF_TRANSP (COD_EMP, COD_TRANSP, RAZAO_SOCIAL, CIDADE, PLACA) VALUES"
                " (1, 1, 'RUA NOVA TRANSPORTES', 'SANTOS', 'AAA1111'),"
                " (1, 2, 'TRANSRUA LTDA', 'CAMPINAS', 'RUA2B22'),"
                " (1, 3, 'RUAS E CIA', 'RUA VELHA', 'CCC3333'),"
                " (2, 4, 'RUA DE OUTRA EMPRESA', 'SANTOS', 'DDD4444')"_s);
    struct Caso {
        ColunaConsultaTransp coluna;
        const char *texto;
        bool semelhanca;
        QList<int> esperados;
    };
    using C = ColunaConsultaTransp;
    for (const Caso &c : {Caso{C::RazaoSocial, "rua", false, {1, 3}},
                          Caso{C::RazaoSocial, "RUA", true, {1, 3, 2}},
                          Caso{C::Cidade, "RUA", false, {3}},
                          Caso{C::Placa, "rua", false, {2}},
                          Caso{C::Placa, "%", false, {}}, Caso{C::RazaoSocial, "", true, {}}})
        EXPECT_EQ(codigos(ConsultaTransportadoras(f.db(), 1, c.coluna,
                                                  QString::fromLatin1(c.texto), c.semelhanca)),
                  c.esperados)
            << c.texto << c.semelhanca;
}

} // namespace
