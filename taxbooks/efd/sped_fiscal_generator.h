#pragma once

// The SPED Fiscal (EFD ICMS/IPI) run of layouts 13 to 18: blocks 0, B, C, D, E, G, H, K, 1
// and 9 in file order through the pipe writer, over a snapshot of the window's options. No
// widget here: progress and cancel go through the job's control, and a search that fails ends
// the run with its message (FalhaGeracaoSped) for the window to show after the job.

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks::efd {

// The options of one generation, taken from the window when a button is clicked.
struct TParamGeracao {
    bool GeraCompleto = true;
    int CodFilial = 0;
    QString IndMovBlocoD = QStringLiteral("0");
    QString IndMovimento = QStringLiteral("0");
    int TempoLimite = 0;
    bool ErroGeracao = false;
    QDate DataInicial;
    QDate DataFinal;
    QString MesAnoInventario; // "mm/yyyy"
    int Geracao = 0;          // 0 Todos, 1 Saídas, 2 Entradas, 3 PDV
    int Finalidade = 0;       // 0 Original, 1 Substituição

    int empresa = 0;
    QString usuario;
    QString pastaSaida;
    QString crcContabilista; // key of the chosen accountant (COD_EMP, CRC)
    // The register check list by record code ("0150", "H005", "K010" …).
    QMap<QString, bool> registros;

    bool marcado(const QString &codigo) const { return registros.value(codigo, false); }
};

// A run ended by a failed search: the message to show (kind "E" unless `informacao`).
class FalhaGeracaoSped : public Error {
public:
    explicit FalhaGeracaoSped(const QString &mensagem, bool informacao = false)
        : Error(mensagem), informacao_(informacao)
    {
    }
    bool informacao() const { return informacao_; }

private:
    bool informacao_;
};

struct ResultadoSped {
    QStringList erros; // the lines of "ERRO.txt"
    int linhas = 0;
};

// One whole generation for the layout; sets ErroGeracao on any refusal or failure. Throws
// FalhaGeracaoSped for a failed search (ErroGeracao set), JobCancelled for a cancel.
ResultadoSped GeraSpedFiscal014(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl);
ResultadoSped GeraSpedFiscal013(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl);
class DestinoSped;
// The run of layout 13 to 18 into the given destination (the pipe writer, or a double).
ResultadoSped GeraSpedFiscal(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl,
                             int versao, DestinoSped &destino);
// The same run for the later layouts, each through its own catalogue.
ResultadoSped GeraSpedFiscal015(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl);
ResultadoSped GeraSpedFiscal016(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl);
ResultadoSped GeraSpedFiscal017(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl);
ResultadoSped GeraSpedFiscal018(db::Database &db, TParamGeracao &param, jobs::JobControl &ctl);

// The 0460 lines of one observation row, in file order: code and text of each.
struct Fonte0460 {
    double vlIpi = 0;
    double vlSt = 0;
    double bcSt = 0;
    double vlIcms = 0;
    QString codigo;
    QString texto;
};
QList<QStringList> linhas0460(const Fonte0460 &fonte);

// A phone as record 0005 takes it: the digits of the first number the register lists
// ("(11) 3555-1234 / 3555-9999" gives "1135551234"); the writer refuses what does not fit.
QString telefoneSped(const QString &telefones);

// A participant's state registration as record 0150 takes it: its letters and digits without
// punctuation, or empty when it holds no number ("ISENTO").
QString inscricaoEstadualSped(const QString &ie);

// 0000's whole months: the first day of the start's month and the last of the end's.
QDate inicioArquivoSped(const QDate &inicio);
QDate fimArquivoSped(const QDate &fim);
// "04/2016" for any day of April 2016 (the month of block K searches).
QString mesAnoBlocoK(const QDate &fim);

} // namespace tarvo::taxbooks::efd
