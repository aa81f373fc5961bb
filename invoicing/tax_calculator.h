#pragma once

// The taxes of one sale of a product, as the tax calculator and its report show them: ICMS,
// ICMS-ST, IPI, FCP-ST, PIS and COFINS of a sale value and quantity under one CFOP, destination
// state and fiscal treatment, from the same tax data invoicing reads (the product's fiscal line,
// the treatment, the product's fiscal text, the branch's invoice configuration). Each
// calculation of the calculator is kept in NF_CALCULADORA_HIST through
// SP_ERP_INSERE_MEMORIA_CALCULO and listed by SP_ERP_CONS_MEMORIA_CALCULO_IMPOSTOS
// (invoicing/memoria_calculo.h), both per company.

#include "invoicing/tax_engine.h"

#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::invoicing {

// A product's tax data under one CFOP, destination state and treatment, from a branch: the
// fiscal line's rates and flags as the tax engine reads them, read once for as many sales of
// the product as a caller works out (the calculator report's price lists). Throws on a failed
// read; a missing fiscal line or an inactive treatment reads as every rate 0.
struct DadosTributosCalculadora {
    LinhaFiscal linha; // rates and flags; the sale's values are set per computation
    double pautaIcms = 0, pautaSt = 0, fatorQtdTrib = 0;
    bool redIcmsSt = false;
    QString foraEstado;
};
DadosTributosCalculadora LeDadosCalculadoraImp(db::Database &db, int company, int branch,
                                               int product, int treatment, const QString &cfop,
                                               const QString &uf);

// The taxes of one sale over data read once, through the tax engine with PerfilCalculadora;
// no database read. contribuinte: 0 ICMS taxpayer, 1 not.
struct TributosCalculadora {
    double bcSt = 0, vrSubst = 0, vrTotal = 0, bcIcms = 0, vrIcms = 0, vrPis = 0, vrCofins = 0;
    double bcIpi = 0, vrIpi = 0, vrFcpSt = 0;
};
TributosCalculadora CalculaTributosCalculadora(const DadosTributosCalculadora &dados,
                                               double vrReferenciaST, double quantidade,
                                               double vrVenda, int contribuinte);

// Works out the taxes of one sale (LeDadosCalculadoraImp, then CalculaTributosCalculadora). The outputs are written only when the computation succeeds;
// a failure shows "ERRO ao calcular os valores de ST! …" (kind "E"), leaves them as they were
// and returns false. A missing fiscal line or an inactive treatment is no failure: every tax
// is 0 and the total is the sale value.
//   branch: whose invoice configuration applies (0: none, not in the simplified regime);
//   tipoCliente: 0 natural person, 1 legal entity; contribuinte: 0 ICMS taxpayer, 1 not;
//   vrReferenciaST: the total on which ST and the average burden are worked out;
//   vrVenda: the total sale value (unit value times quantity).
bool CalculaSTCalculadoraImp(db::Database &db, int company, int branch, int product, int treatment,
                             int tipoCliente, int contribuinte, const QString &cfop,
                             const QString &uf, double vrReferenciaST, double quantidade,
                             double &bcSt, double &vrSubst, double &vrTotal, double &bcIcms,
                             double &vrIcms, double &vrPis, double &vrCofins, double &bcIpi,
                             double &vrIpi, double &vrFcpSt, double &aliqIcms, double &aliqSt,
                             double &aliqIpi, double &aliqPis, double &aliqCofins, double &aliqFcp,
                             double vrVenda);

// Stores one calculation (with the current user's name and the server's date and time).
// A failure shows "Não foi possível incluir a memória de cálculo!" and the error (kind "E")
// and returns false. unidade: 'P' "Padrão", 'C' "Conversão", 'E' "Encaixotamento".
bool InsereMemoriaCalculo(db::Database &db, int company, int product, int treatment,
                          const QString &codListaPreco, const QString &cfop, const QString &unidade,
                          double quantidade, double vrCompra, double vrVenda, double vrTotVenda,
                          double vrSubst, double vrTotal, double bcIcms, double vrIcms, double bcSt,
                          double bcIpi, double vrIpi, double vrCofins, double vrPis, double vrFcpSt,
                          double aliqIcms, double aliqSt, double aliqIpi, double aliqPis,
                          double aliqCofins, double aliqFcp);

} // namespace tarvo::invoicing
