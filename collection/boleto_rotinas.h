#pragma once

// What the boleto fillings ask of the database: the customer's contractual discount, whether a
// title has an NF-e, and the TradeMaster integration's parameters and status, and the two
// stored procedures behind them.

#include "framework/db/row_set.h"

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {
class TdmCobranca;
}

namespace tarvo::receivables {

struct SP_ERP_GETDESCONTOCONTRATUAL_CLIENTE_Result {
    double PVALOR_DESCONTO = 0;
    double PPERC_DESCONTO = 0;
    QString PTIPO_INSTRUCAO_DESCONTO;
    QString PTEXTO_INSTRUCAO;
};

// The contractual discount of the customer PCOD_CLI on a boleto of PVALOR_BOLETO: the discount,
// its percentage, the instruction type and text (all zero or empty without a contract in force
// with a discount above zero).
SP_ERP_GETDESCONTOCONTRATUAL_CLIENTE_Result
SP_ERP_GETDESCONTOCONTRATUAL_CLIENTE(db::Database &db, int PCOD_EMP, int PCOD_CLI,
                                     double PVALOR_BOLETO);

struct SP_ERP_CR_BOL_PESQ_DADOSNF_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV; // a branch list, "(001,002)"
    QString PCOD_BAN;
    QString PCOD_CAR;
    int PTITULO = 0;
    QString PSERIE;
    int PTIPO_PESQ = 0;
};

// The live NF-e (with an access key) of the title PTITULO/PSERIE in the branches PCOD_DIV:
// COD_EMP, COD_DIV, NF, DT_EMISSAO, NFE_CHAVEACESSO, VR_NF, SERIE. Only kind 1 (by the title)
// reads; any other gives no rows. Throws Error for a branch list that is none.
db::RowSet SP_ERP_CR_BOL_PESQ_DADOSNF(db::Database &db, const SP_ERP_CR_BOL_PESQ_DADOSNF_Args &args);

// The company's commercial contract in force for the customer's CNPJ, with a boleto discount
// instruction (TIPO_INSTRUCAO_DESCONTO "0" the cashier's instruction, "1" printed on the
// boleto): true with the discount value, its percentage, the instruction type and text when the
// discount is above zero. The texts are emptied first; the numbers are left as they came when
// there is no discount.
bool ObtemDescontoContratualCliente(db::Database &db, int empresa, int cliente,
                                    double &valorDesconto, double &percDesconto,
                                    double valorBoleto, QString &tipoInstrucao,
                                    QString &textoInstrucao);

// True when the title of the company's branch has an NF-e (SP_ERP_CR_BOL_PESQ_DADOSNF).
bool VerificaTituloComNFe(collection::TdmCobranca &dm, int empresa, int filial,
                          const QString &banco, const QString &carteira, int titulo,
                          const QString &serie);

// Opens the module's TradeMaster query for the company's wallet; empty when the wallet is no
// TradeMaster wallet.
void CarregaParametrosTradeMaster(collection::TdmCobranca &dm, int empresa,
                                  const QString &carteira);

// The TradeMaster status of the company's boletos of that bank, wallet and seu número: kind
// "C" (cancelled) sets STATUS_TRADEMASTER 0; any other sets it 1 with NOSSONUMERO_DV.
void AtualizaStatusTradeMaster(db::Database &db, int empresa, const QString &banco,
                               const QString &carteira, const QString &seuNumero,
                               const QString &tipo, const QString &digito);

} // namespace tarvo::receivables
