#pragma once

// The GPS track capture: for each of the company's active handhelds, its FTP area is opened,
// the track files listed, each one fetched into the handheld's download folder, posted in one
// transaction and deleted from the area only after the commit. Every step is a line of the
// run's log ("E" lines shown red), saved as "Log_CapturaGPS<dd_mm_yy_hh_mm_ss>.txt" in
// ORIGEM_ARQUIVO's LogsCapturaGPS when the run met a track file or a failure.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::jobs {
class JobControl;
}

namespace tarvo::salesforce {

struct PdaCaptura;

// The FTP steps of a handheld's area. Failures throw tarvo::Error with their cause.
class TransporteGps {
public:
    virtual ~TransporteGps() = default;
    // Whether the handheld's area could be opened.
    virtual bool conecta(const PdaCaptura &pda) = 0;
    // Names of the open area's files matching `mascara`.
    virtual QStringList lista(const QString &mascara) = 0;
    // Brings `nome` into `pastaLocal` (a folder of this system) under the same name.
    virtual void baixa(const QString &nome, const QString &pastaLocal) = 0;
    virtual void apaga(const QString &nome) = 0;
};

// The capture monitor's FTP steps as they stand: never connected, so no track is fetched until
// a transport is completed for them.
class TransporteGpsVazio final : public TransporteGps {
public:
    bool conecta(const PdaCaptura &) override { return false; }
    QStringList lista(const QString &) override { return {}; }
    void baixa(const QString &, const QString &) override {}
    void apaga(const QString &) override {}
};

// "Captura GPS do PDA <id>-<model> não realizada: transferência FTP ainda não disponível."
QString MensagemFtpIndisponivel(const QString &idPda, const QString &modelo);

struct LinhaLogGps {
    QString tipo; // "E" a failure, "I" otherwise
    QString texto;
};

struct OpcoesCapturaGps {
    int empresa = 0;
    int codUsuario = 0;
    QString usuario; // the user's name, for the head
    bool automatica = false;
    QDateTime quando; // the run's moment (now when invalid)
};

struct ResultadoCapturaGps {
    QList<LinhaLogGps> linhas;
    int arquivos = 0;        // track files met
    int leituras = 0;        // readings posted
    bool erro = false;       // some line of kind "E"
    QString arquivoLog;      // empty when none was written
    int maximoProgresso = 0; // three steps a handheld: connection, listing, files
    QString mensagem;        // the final message; empty for an automatic run
};

// Steps each handheld counts in the run's progress.
inline constexpr int kPassosPdaGps = 3;

// The run on the calling thread, reporting to `controle` when given.
ResultadoCapturaGps CapturaGps(db::Database &db, const OpcoesCapturaGps &opcoes,
                               TransporteGps &transporte, jobs::JobControl *controle = nullptr);

// The run as a job (jobs::runJob), once the user's right to include in "Capturar" is checked
// (tarvo::Error): a failure that ends it is a red last line and the log file.
ResultadoCapturaGps ExecutaCapturaGps(db::Database &db, const OpcoesCapturaGps &opcoes,
                                      TransporteGps &transporte);

QString RotinaCapturarGps(); // "Capturar"

} // namespace tarvo::salesforce
