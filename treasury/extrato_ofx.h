#pragma once

// Import of a bank's OFX statement into the holder's statement lines: the holder's settings,
// the check that the file was not changed after it was downloaded, and the store of every
// transaction the holder does not have yet, in one transaction after the whole file was read.

#include "framework/app/job_runner.h"
#include "treasury/leitor_ofx.h"

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct PortadorOFX {
    int codEmp = 0;
    int codFil = 0;
    int codPort = 0;
};

// CONC_PORT, PATH_OFX, VALIDA_OFX, CAMPO_ID_OFX and COD_BAN of the holder.
struct ConfiguracaoOFX {
    bool conciliacaoEletronica = false; // CONC_PORT not "N"
    QString pasta;
    bool validaArquivo = false; // VALIDA_OFX "S"
    bool idPorCheckNum = false; // CAMPO_ID_OFX "CHECKNUM"
    QString banco;
};
// Throws tarvo::Error when the holder does not exist.
ConfiguracaoOFX ConfiguracaoOFXPortador(db::Database &db, const PortadorOFX &portador);

// VALIDA_OFX: creation and last write equal to the second. A file system that keeps no creation
// time cannot tell, and the file is refused rather than taken unchecked.
void ConfereArquivoOFXInalterado(const QDateTime &criacao, const QDateTime &alteracao);
void ConfereArquivoOFXInalterado(const QString &caminho);

struct GravacaoExtratoOFX {
    int lidas = 0;
    int gravadas = 0; // the others the holder already had (same identifier and amount)
};

// Stores each transaction as a CX_EXTRATO line of the holder (FLAG "N", VR_TRANS the amount)
// unless the holder has one of the same ID_TRANS and VALOR_TRANS, both compared without their
// surrounding blanks; all or nothing. The holder row is locked so that two imports of one
// holder never both store a line. `controle` is advanced per transaction and may cancel.
GravacaoExtratoOFX GravaExtratoOFX(db::Database &db, const PortadorOFX &portador,
                                   const ExtratoOFX &extrato, jobs::JobControl *controle = nullptr);

struct ImportacaoOFX {
    jobs::JobOutcome desfecho;
    bool bancoIncompativel = false; // the file is another bank's
    GravacaoExtratoOFX gravacao;
};

// The import of the chosen file as a job (progress, cancel): read and checked whole, then
// stored. Before the job: a holder not reconciled electronically, a missing file and, with
// VALIDA_OFX "S", a changed file throw tarvo::Error with the message to show.
ImportacaoOFX ImportaArquivoOFX(db::Database &db, const PortadorOFX &portador,
                                const QString &caminho);

} // namespace tarvo::treasury
