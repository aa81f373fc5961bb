#pragma once

// The tables the titles per customer window reads beyond the receivables area: the loads
// (logistics) and the cheques (treasury), which the issue company does not load.

#include "framework/db/database.h"

namespace titulos_cliente_fixture {

inline void CriaTabelasDeFora(tarvo::db::Database &db)
{
    db.exec(QStringLiteral(
        "CREATE TABLE LG_ROMANEIO_ITENS (COD_EMP INTEGER NOT NULL, ROMID INTEGER NOT NULL,"
        " COD_PED INTEGER NOT NULL, TIPO_DOCTO VARCHAR(2) NOT NULL, SERIE VARCHAR(3),"
        " COD_FIL INTEGER)"));
    db.exec(QStringLiteral(
        "CREATE TABLE TS_CHEQUE (CHEQUE_ID INTEGER NOT NULL, COD_EMP INTEGER NOT NULL,"
        " STATUS VARCHAR(1), NUM_CHEQ VARCHAR(40), VALOR_CHEQ NUMERIC(9,2),"
        " DATA_PAGTO TIMESTAMP, COD_BAN CHAR(3), AGENCIA VARCHAR(20),"
        " CONTA_CORRENTE VARCHAR(30), CMC7 VARCHAR(45), NOME_CHEQUE VARCHAR(50),"
        " CPF_CHEQUE VARCHAR(50), COD_FIL INTEGER, DATA_MOVTO TIMESTAMP, DPR_DATA TIMESTAMP)"));
    db.exec(QStringLiteral(
        "CREATE TABLE TS_CHEQUE_TITULO_CR (CHEQUE_ID INTEGER NOT NULL,"
        " COD_EMP INTEGER NOT NULL, COD_FIL INTEGER NOT NULL, TITULO_CR INTEGER NOT NULL,"
        " TIPO CHAR(4) NOT NULL, SERIE VARCHAR(3) NOT NULL, PARCELA INTEGER NOT NULL)"));
}

} // namespace titulos_cliente_fixture
