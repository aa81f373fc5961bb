#pragma once

// The collection data module: the queries, procedures and boleto engines that boleto issue,
// reprint, cancellation, remittance, return capture and collection routes open with their own
// parameters (each user closes a dataset, sets its parameters and reopens it), and two text
// lookups for the boleto's demonstrative. The program makes it once at start, on the main
// connection, and keeps it to the end.

#include "collection/conta_cobrebem.h"
#include "collection/motor_boleto.h"
#include "collection/motor_cobrebem.h"
#include "collection/ry_boleto_fc_fr.h"
#include "framework/db/dataset.h"

#include <memory>

class QObject;

namespace tarvo::db {
class Database;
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

    // CB_BANCOB of :pCOD_EMP and :pCOD_BAN.
    db::Dataset qry_BanCob{db_};
    // TCPG_COBRANCA of :pCod_Emp, :pCod_Pagto, :pCod_Fil and :pTipo: the payment condition's
    // wallet per branch and title type.
    db::Dataset qryTCPG_Cobranca{db_};
    // The boleto of :pCOD_EMP and :pNOSSONUMERO.
    db::Dataset qry_BoletoCobranca{db_};
    // The instalment of a bank nosso número (:pNossoNumeroBanco, CR_PARCELAS.BOLID) of
    // :pEmpresa, with its customer, the title's salesman (VENDEDOR "code-name") and the boleto's
    // SEUNUMERO and DT_EMISSAO.
    db::Dataset adoqry_ConsParPorNossoNumero{db_};
    // The instalments of :pCOD_EMP whose BOLID (the boleto's nosso número) is :pBolID, with the
    // customer's NOME_FANTASIA.
    db::Dataset qry_ConsParcelasCRporBolID{db_};
    // ENDERECO of the branch :pCOD_DIV of :pCOD_EMP in one line; null when a part is null.
    db::Dataset adodtsEnderecoBeneficiario{db_};
    // NOME of the salesman of the title :pTITULO (:pCOD_EMP, :pCOD_DIV, :pTIPO, :pSERIE).
    db::Dataset adodtsVendedor{db_};
    // Queries without text: their users give the statement.
    db::Dataset qryGeral{db_};
    db::Dataset qrySelect{db_};
    // The banks and wallets of a batch with their boleto counts (BanCod, CarCod, CarNom,
    // QtdBoletos).
    db::Dataset cds_BanCarEmitir{db_, db::Dataset::Kind::Client};
    // The titles a return file settled or reported.
    db::Dataset cds_TitulosBaixadosCR{db_, db::Dataset::Kind::Client};

    // The check digit of the nosso número of the boleto the ACBr filling added last; empty
    // until the first ACBr issue of the module's life.
    QString DVNossoNumero;
    QString &DigitoNossoNumeroACBr() { return DVNossoNumero; }

    // The three boleto engines: CobreBem and ACBr are not installed on this workstation; Ry is
    // the program's own, printing through BoletoRyImpressao.
    MotorBoleto &DCOMConnCobreBemX() { return *cobreBem_; }
    MotorBoleto &ACBrBoleto() { return *acbr_; }
    MotorBoleto &RyBoleto() { return *ry_; }
    // The CobreBem account object of DCOMConnCobreBemX; nullptr when another engine stands in
    // its place. The flows ask its Instalado() before numbering or writing a boleto.
    ContaCobreBem *ContaCobreBemX() { return motorCobreBem_ ? &motorCobreBem_->Conta() : nullptr; }
    // DCOMConnCobreBemX while it is the CobreBem engine (the return capture reads through its
    // account); nullptr when another engine stands in its place.
    MotorCobreBem *MotorCobreBemX() { return motorCobreBem_; }
    // The own engine's printer, on the default template until the issue flows set the wallet's.
    TRyBoletoFCFR &BoletoRyImpressao() { return *impressaoRy_; }
    // Puts other engines in their place (tests); a null one keeps the current.
    void InstalaMotores(std::unique_ptr<MotorCobreBem> cobreBem, std::unique_ptr<MotorBoleto> acbr,
                        std::unique_ptr<MotorBoleto> ry);
    // Another engine in CobreBem's place (a test's recorder): the module then has no CobreBem
    // account.
    void InstalaOutroMotorCobreBem(std::unique_ptr<MotorBoleto> motor);

    // "<br>Endereço Beneficiário: " and the branch's address; empty without a row or with a
    // blank (or partly null) address.
    QString ObtemEnderecoBeneficiario(int empresa, int filial);
    // "<br>Vendedor: " and the title's salesman; empty when none or blank. The instalment does
    // not narrow the lookup: the salesman is the title's.
    QString ObtemVendedorTitulo(int empresa, int filial, int titulo, int parcela,
                                const QString &tipo, const QString &serie);

private:
    void criaConsultas();
    void criaListas();

    std::unique_ptr<MotorBoleto> cobreBem_;
    MotorCobreBem *motorCobreBem_ = nullptr; // cobreBem_ while it is a MotorCobreBem
    std::unique_ptr<MotorBoleto> acbr_;
    std::unique_ptr<MotorBoleto> ry_;
    // After the engines: unlinked from its engine before the engine goes.
    std::unique_ptr<TRyBoletoFCFR> impressaoRy_;
};

// Positions the module's wallet query on one wallet and opens its options (both opened again
// with the three values); false when the company has no such wallet.
bool PosicionaCarteira(TdmCobranca &dm, int company, const QString &bank, const QString &wallet);

// The engine and road of the wallet qry_CarCob stands on (its TIPO_IMPRESSAO and NOVA_GERACAO).
MotorCarteira LeMotorCarteira(TdmCobranca &dm);
// The module's engine of that type; nullptr for Nenhum.
MotorBoleto *MotorDaCarteira(TdmCobranca &dm, TipoMotorBoleto tipo);

// Prints the batch of the wallet's engine; false after the message (kind "E") when the wallet
// names no engine or the engine cannot print.
bool ImprimeBoletos(TdmCobranca &dm, TipoMotorBoleto tipo);
// Shown when a wallet's TIPO_IMPRESSAO names no engine, on issuing and on reprinting.
QString msgCarteiraSemTipoImpressao(bool reimpressao);

// Makes the program's module on the connection and keeps it with `owner` (the main window),
// which destroys it; the program reaches it through dmCobranca() while it lives.
TdmCobranca &CriaDmCobranca(db::Database &connection, QObject &owner);
// The program's module; nullptr before CriaDmCobranca and after its owner is gone.
TdmCobranca *dmCobranca();
// The module a window works with: the one it was given, else the program's, else one of its own
// made on `db` and kept in `propria`.
TdmCobranca &ModuloDaJanela(TdmCobranca *dado, db::Database &db,
                            std::unique_ptr<TdmCobranca> &propria);

} // namespace tarvo::collection
