#pragma once

// The baseline the stock benchmarks measure MovimentaEstoque against: a plain table with the
// columns of one movement, written one row per insert with no rule around it.

#include <QString>

namespace tarvo::bench {

// BENCH_MOVIMENTO, for a TestDatabase's own schema.
inline QString baselineMovementTable()
{
    return QStringLiteral(R"(
CREATE TABLE BENCH_MOVIMENTO (
  SEQ INTEGER NOT NULL,
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  COD_PROD INTEGER NOT NULL,
  UNID VARCHAR(5),
  TIPO_MOVTO CHAR(1),
  QTD_MOVTO NUMERIC(15,3),
  HISTORICO VARCHAR(100),
  USUARIO VARCHAR(30),
  TIPO_BAIXA CHAR(1),
  PRIMARY KEY (SEQ)
);
)");
}

// One row: SEQ, COD_EMP, COD_FIL, COD_PROD, UNID, TIPO_MOVTO, QTD_MOVTO, HISTORICO, USUARIO,
// TIPO_BAIXA.
inline QString baselineMovementInsert()
{
    return QStringLiteral(
        "INSERT INTO BENCH_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PROD, UNID, TIPO_MOVTO, "
        "QTD_MOVTO, HISTORICO, USUARIO, TIPO_BAIXA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

} // namespace tarvo::bench
