#pragma once

// The collection data module, as far as the receivables rules need it today: the wallet query
// with its boleto costs, the wallet's options, the TradeMaster parameters, the three boleto
// engines with the check digit the ACBr filling leaves, and the receipt batch of a collection
// route. The bank-file centre adds its members when it lands. The program makes it once at
// start, on the main connection, and keeps it to the end.

#include "collection/motor_boleto.h"
#include "framework/db/dataset.h"

#include <memory>

class QObject;

namespace tarvo::db {
class Database;
class StoredProc;
} // namespace tarvo::db

namespace tarvo::collection {

class TdmCobranca {
    db::Database *db_;

public:
    // The module on the program's connection (not owned).
    explicit TdmCobranca(db::Database &connection);
    ~TdmCobranca();
    TdmCobranca(const TdmCobranca &) = delete;
    TdmCobranca &operator=(const TdmCobranca &) = delete;

    db::Database &Connection() const { return *db_; }

    // One wallet of CB_CARCOB (every column, the boleto costs VLR_MINCUSEMI and VLR_CUSEMIBOL
    // among them), by :pCOD_EMP, :pCOD_BAN and :pCOD_CAR; the caller sets them and opens it.
    // COBRANCA and DIG_BANCO are the name and bank digit of its CB_ACBR_TIPO_COBRANCA row.
    db::Dataset qry_CarCob{db_};
    // The wallet's options (DADO_CONFIG of CB_CONFIG_ADIC), by the same three parameters.
    db::Dataset adodtsConfigAdic{db_};
    // CD_PARAM_TRADEMASTER of :pCOD_EMP and :pCARTEIRA (CarregaParametrosTradeMaster opens it).
    db::Dataset qryTradeMaster{db_};
    // The per-load boleto list of the delivery-load emission (filled by its window): boletos
    // read from it are grouped by load.
    db::Dataset prc_EmiBolSinRomID{db_, db::Dataset::Kind::Client};

    // The check digit of the nosso número of the boleto the ACBr filling added last.
    QString DVNossoNumero;

    // The three boleto engines; none of them is installed on this workstation.
    MotorBoleto &DCOMConnCobreBemX() { return *cobreBem_; }
    MotorBoleto &ACBrBoleto() { return *acbr_; }
    MotorBoleto &RyBoleto() { return *ry_; }
    // Puts other engines in their place (tests); a null one keeps the current.
    void InstalaMotores(std::unique_ptr<MotorBoleto> cobreBem, std::unique_ptr<MotorBoleto> acbr,
                        std::unique_ptr<MotorBoleto> ry);

    // SP_ERP_CONSLOTE_COB (@PCOD_EMP, @PLOTE, @PLOTE_COB in/out): the receipt batch of a
    // collection route. Each call makes a new object.
    std::unique_ptr<db::StoredProc> prc_ObtemLoteCob();
    // SP_ERP_CR_BOL_PESQ_DADOSNF: the NF-e rows of a receivable title.
    std::unique_ptr<db::StoredProc> prc_Pesquisa_ChaveAcesso();

private:
    std::unique_ptr<MotorBoleto> cobreBem_;
    std::unique_ptr<MotorBoleto> acbr_;
    std::unique_ptr<MotorBoleto> ry_;
};

// Positions the module's wallet query on one wallet and opens its options (both opened again
// with the three values); false when the company has no such wallet.
bool PosicionaCarteira(TdmCobranca &dm, int company, const QString &bank, const QString &wallet);

// The engine a wallet's TIPO_IMPRESSAO names, compared exactly: "COBREBEM", "ACBR" or "Ry";
// nullptr for any other text.
MotorBoleto *MotorDaCarteira(TdmCobranca &dm, const QString &tipoImpressao);

// Prints the batch of the wallet's engine; false after the message (kind "E") when the wallet
// names no engine or the engine cannot print.
bool ImprimeBoletos(TdmCobranca &dm, const QString &tipoImpressao);
// Shown when a wallet's TIPO_IMPRESSAO names no engine, on issuing and on reprinting.
QString msgCarteiraSemTipoImpressao(bool reimpressao);

// Makes the program's module on the connection and keeps it with `owner` (the main window),
// which destroys it; the program reaches it through dmCobranca() while it lives.
TdmCobranca &CriaDmCobranca(db::Database &connection, QObject &owner);
// The program's module; nullptr before CriaDmCobranca and after its owner is gone.
TdmCobranca *dmCobranca();

} // namespace tarvo::collection
