#pragma once

// The Danone monthly sales base: per customer and product of the manufacturer, the quantity,
// kilograms and net revenue of the month's finalised orders of the current company, under a
// header with the distributor and its count of active customers, as one workbook sheet.

#include "framework/core/xlsx_writer.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

struct LinhaVendaDanone {
    QString cnpj;
    QString razaoSocial;
    QString endereco;
    QString bairro;
    QString cidade;
    QString uf;
    QString cep;
    QString codAux; // the manufacturer's product code
    QString descricao;
    double qtd = 0;
    double kgVend = 0;
    double fatReaisLiq = 0;
    int codCli = 0; // not written; the active customers' count
};

// The finalised orders (SITUACAO 'F') of the month of the company, the manufacturer's products,
// summed per customer and product, by customer and product code; the orders, items, products
// and customers read table by table by their keys.
QList<LinhaVendaDanone> SP_ERP_CONS_VENDAS_DANONE(db::Database &db, int PCOD_EMP, int PMES,
                                                  int PANO, int PCOD_FAB);

struct BaseVendasDanone {
    int empresa = 0;
    int filial = 0; // the branch whose CNPJ and telephone head the sheet; 0: 1 or the first
    int fabricante = 0;
    int mes = 1;
    int ano = 2026;
};

// "Janeiro" … "Dezembro".
QString NomeMesDanone(int mes);

// The sheet "Base Vendas Mensal - <month>": the header block (rows 1 to 5) and a row per
// customer and product from row 6; codes, CNPJ, CEP and telephone as text cells.
XlsxWriter PlanilhaBaseVendasDanone(db::Database &db, const BaseVendasDanone &base);

} // namespace tarvo::integrations
