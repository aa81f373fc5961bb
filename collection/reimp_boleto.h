#pragma once

// The reprint of an issued boleto, on screen or as the file the second copy e-mails. Each
// boleto goes down its wallet's path: wallets of the new generation and those printed by ACBr or
// the program's own engine through the engine fillings (emite_boleto.h) with the second-copy
// flag on; the older CobreBem wallets through the CobreBem account. Nothing is written to the
// database by any path: no transaction, boleto row, counter or instalment link.

#include "collection/tipo_motor_boleto.h"

#include <QString>

namespace tarvo::db {
class Dataset;
struct RowSet;
} // namespace tarvo::db

namespace tarvo::collection {
class DocumentoCobreBem;
class TdmCobranca;
} // namespace tarvo::collection

namespace tarvo::receivables {

class Tdm_crp;

// The workstation's web address of the folder serving the HTML boleto's images (registry value
// "EnderecoImagensBoleto" of the program's key, ending with a slash); empty when not set.
QString EnderecoImagensBoleto();

// The rows of a reprint search as a client dataset (dates, amounts and codes typed by their
// column names), for the grid and for the engine fillings.
void CarregaBoletosReimpressao(const db::RowSet &rows, db::Dataset &destino);

// prc_ReImpBolBolID of the company for one nosso número, loaded into `destino`.
void AbreBoletoReimpressao(collection::TdmCobranca &dm, int empresa, const QString &nossoNumero,
                           db::Dataset &destino);

// How an e-mail request ended, for the second-copy window: the failure mark stops the sending,
// the file is the one written (the one to attach).
struct EnvioReimpressao {
    bool falha = false;
    QString status; // "E-mail não enviado!!" after a failure
    QString arquivo;
};

class ReimpressaoBoletos {
public:
    // `filiais`: the company's branches (tb_divisao); `baseImagens`: see EnderecoImagensBoleto.
    ReimpressaoBoletos(collection::TdmCobranca &dm, Tdm_crp &crp, db::Dataset &filiais,
                       int empresa, QString baseImagens);

    // Reprints the dataset's boletos from its first row; in e-mail mode (`EnviaPorEmail`) each
    // is written to the wallet's DIRARQBOLETOSHTML as "Boleto_<nosso número>" + ".html"
    // (CobreBem) or ".pdf" (ACBr, own engine). False after a failure's message.
    bool ImprimeBoletos(db::Dataset &boletos, bool EnviaPorEmail);
    // The current row through its wallet's engine filling.
    bool ReimprimeBoletoPorMotor(db::Dataset &boletos, bool EnviaPorEmail);

    const EnvioReimpressao &Envio() const { return envio_; }

private:
    // The title of the instalment carrying the boleto (its BOLID is the nosso número).
    struct TituloBoleto {
        bool encontrado = false;
        int codDiv = 0;
        int titulo = 0;
        QString tipo, serie, mensagem;
    };
    TituloBoleto tituloDoBoleto(int nossoNumero);
    void preencheDocumentoCobreBem(db::Dataset &boletos, collection::DocumentoCobreBem &doc);

    bool reimprimeNoMotor(db::Dataset &boletos, bool EnviaPorEmail);
    // The older CobreBem wallets: the account filled from the stored boleto (`primeiro`: the
    // account's documents start afresh). Throws what the filling throws.
    bool reimprimePrimeiraGeracao(db::Dataset &boletos, bool EnviaPorEmail, bool primeiro);
    bool saidaDoMotor(db::Dataset &boletos, bool EnviaPorEmail, collection::TipoMotorBoleto tipo);
    bool gravaPdf(db::Dataset &boletos, collection::TipoMotorBoleto tipo);
    void falhou();

    collection::TdmCobranca &dm_;
    Tdm_crp &crp_;
    db::Dataset &filiais_;
    int empresa_;
    QString baseImagens_;
    EnvioReimpressao envio_;
};

} // namespace tarvo::receivables
