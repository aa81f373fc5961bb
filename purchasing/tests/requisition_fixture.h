#pragma once

// The purchasing fixture with a merchandise hierarchy of company 1, branch 2 (department 5
// "ALIMENTOS" with sections 12 and 13, each with one location), a product with an alternative
// and a packaging unit, and a cost centre 1 of the branch.

#include "framework/testing/two_workstations.h"
#include "purchasing/tests/purchasing_fixture.h"

namespace tarvo::purchasing::testing {

struct RequisitionFixture : PurchasingFixture {
    RequisitionFixture()
    {
        db.exec(u"INSERT INTO CC_DEPTOS (COD_EMP, ID_DEPTO, COD_DIV, DESCRICAO, COD_DEPTO, ABREV) "
                "VALUES (1, 50, 2, 'ALIMENTOS', 5, 'ALIM')"_s);
        for (int secao : {12, 13})
            db.exec(u"INSERT INTO CC_SECAO (COD_EMP, ID_SECAO, ID_DEPTO, COD_DIV, DESCRICAO, "
                    "COD_SECAO, ABREV) VALUES (1, ?, 50, 2, ?, ?, 'SEC')"_s,
                    {secao * 10, u"SECAO %1"_s.arg(secao), secao});
        db.exec(u"INSERT INTO CC_LOCAL (COD_EMP, ID_LOCAL, ID_DEPTO, ID_SECAO, COD_DIV, DESCRICAO, "
                "COD_LOCAL, ABREV) VALUES (1, 701, 50, 120, 2, 'LOCAL A', 7, 'LA'), "
                "(1, 702, 50, 120, 2, 'LOCAL B', 8, 'LB'), "
                "(1, 703, 50, 130, 2, 'LOCAL C', 9, 'LC')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, FATORUN, FATOR, "
                "PE_UNID, PE_QTD) VALUES (1, 100, 'ARROZ 1KG', 'UN', 'CX', 12, 'FD', 6)"_s);
        db.exec(u"INSERT INTO CC_CENTRO_CUSTO (COD_EMP, ID_CENTRO_CUSTO, CENTRO_CUSTO, ATIVO, "
                "COD_DIV) VALUES (1, 1, '001.002.000.000.000', 'S', 2)"_s);
    }
};

} // namespace tarvo::purchasing::testing
