#pragma once

// The settlement tests' titles 10, 11 and 12 (instalment 1 of 100,00, issued 01/11/2026) made
// effective under payment condition 4, whose "NF" titles of branch 1 go to bank 341, CobreBem
// portfolio 109 (minimum 5,00); portfolio 110 of the same bank stays empty.

#include "framework/db/database.h"

namespace tarvo::receivables::testing {

inline void preparaComposicao(db::Database &db)
{
    db.exec(QStringLiteral("UPDATE CR_TITULO SET OPERACAO = 'E', COD_PAGTO = 4"));
    db.exec(QStringLiteral(
        "UPDATE CR_PARAMETROS SET DEF_BAN_CAR_BOLETOS = 'N', DATA_EMISSAO_BOLETO = 0"));
    db.exec(QStringLiteral("INSERT INTO TCPG_COBRANCA (COD_EMP, COD_PAGTO, COD_FIL, TIPO,"
                           " COD_BAN, COD_CAR, VLR_MIN_EMI) VALUES (1, 4, 1, 'NF', '341', '109',"
                           " 5)"));
    for (const char *linha : {"(1, '341', '109', 'SIMPLES', 'COBREBEM')",
                              "(1, '341', '110', 'DESCONTO', 'COBREBEM')"})
        db.exec(QStringLiteral("INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO,"
                               " TIPO_IMPRESSAO) VALUES ") +
                QString::fromLatin1(linha));
}

} // namespace tarvo::receivables::testing
