#pragma once

// What the boleto fillings ask of the database: the customer's contractual discount, whether a
// title has an NF-e, and the TradeMaster integration's parameters and status. The two stored
// procedures behind them are registered here.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {
class TdmCobranca;
}

namespace tarvo::receivables {

// SP_ERP_GETDESCONTOCONTRATUAL_CLIENTE and SP_ERP_CR_BOL_PESQ_DADOSNF.
void registerBoletoRoutines();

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
