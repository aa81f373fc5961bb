#pragma once

// Alerts: a validation statement answering TRUE or FALSE and a result statement, written by
// administrators, that the automatic-services executor evaluates on the schedules of the
// alert's own job (type '4'); the fired alerts reach their recipients as user messages
// (TSQL_MENSAGENS_USUARIOS), counted on the main window and read in the alert centre.
//
// The statements run here only through db::runStoredSelect (one SELECT, read-only, a row
// limit); the executor must run them the same way.

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// The main menu's "Configuração de Alertas" routine, which the wizard requires.
inline constexpr int kMenuConfiguracaoAlertas = 13;
inline constexpr int kItemConfiguracaoAlertas = 10;
// Throws tarvo::Error unless the logged-in user holds the routine in the current company.
void exigeDireitoConfiguracaoAlertas(db::Database &db);

// Product 8 of TVERSAO from this version on turns the alert features on.
inline constexpr int kProdutoServicosAutomaticos = 8;
QString versaoMinimaAlertas(); // "31.10.14.0"
// Seeds product 8's row when missing (database update).
void SemeiaVersaoAlertas(db::Database &db);
// Whether the alert structure is there: a connection of its own to db's database; false on any
// failure, without a message. The version is compared as text.
bool VerificaVersaoAlertas(db::Database &db);

// Empty when the statement is acceptable, otherwise the reason: the word list first, then the
// statement (upper-cased, as the executor runs it) through the read-only runner; with
// `exigeVerdadeiroFalso`, its first value must be exactly TRUE or FALSE.
QString VerificaInstrucaoAlerta(db::Database &db, const QString &instrucao,
                                bool exigeVerdadeiroFalso);

struct Alerta {
    int COD_ALERTA = 0; // 0: a new alert, with a new job
    int ID_JOB = 0;
    QString NOME_ALERTA;
    QString MSG;
    QString SQL_VALIDACAO;
    QString SQL_RESULTADO;
    QString TIPO_RETORNO = QStringLiteral("1"); // 0 program and e-mail, 1 program, 2 e-mail
    QString SITUACAO = QStringLiteral("1");     // 1 active, 2 inactive
    int CRITICIDADE = 0;                        // 0 low, 1 medium, 2 high
};

// The refusal of editing an alert whose job is running.
QString mensagemAlertaEmExecucao(); // "Não é possível editar um alerta em Execução!"

struct ResultadoGravaAlerta {
    int COD_ALERTA = 0;
    int ID_JOB = 0;
    std::optional<QString> recusa; // the job is running: nothing was written
};

// The wizard's fourth page in one transaction: the job (a new one waiting, with its first
// audit row; an edited one set back to waiting, unless it runs), the alert row and the job's
// link to it. `agora` is the workstation's time. Throws tarvo::Error without the right or for
// a text longer than its column; any failure leaves nothing written.
ResultadoGravaAlerta GravaAlerta(db::Database &db, const Alerta &alerta, const QDateTime &agora);

// An active user of the current company, as the wizard's sixth page lists it.
struct DestinatarioAlerta {
    int COD_USER = 0;
    QString NOME;
    bool alerta = false; // receives the alert
    QString EMAIL;
};
QList<DestinatarioAlerta> DestinatariosAlerta(db::Database &db, int codAlerta);

// The sixth page in one transaction: the ticked users of the current company receive the
// alert, the others no longer; the ticked users' e-mails (each followed by ";") become the
// alert's address list, empty when none has one.
void GravaDestinatariosAlerta(db::Database &db, int codAlerta,
                              const QList<DestinatarioAlerta> &destinatarios);

// The unread alerts of the user: visible and never viewed.
int ContaAlertasNaoLidos(db::Database &db, int codUsuario);
// The alert notice's hint for that count.
QString HintAvisoAlertas(int quantidade);

// A fired alert of the user, as the alert centre lists it.
struct MensagemAlerta {
    int COD_MSG = 0;
    int COD_ALERTA = 0;
    QString MSG;
    QString CRITICIDADE;
    QDateTime DT_VISUALIZACAO;
    QString XML_GRID;
    QString VISIVEL;
    int DT_DISPARO = 0; // whole hours since it fired, by the server clock
    int COD_USER = 0;
};
// The user's messages of the company in the list ("S") or the bin ("N"), newest first.
QList<MensagemAlerta> PRC_EXIBIR_ALERTAS(db::Database &db, int PCOD_EMP, int PCOD_USUARIO,
                                         const QString &PVISIVEL);
// "Há alguns minutos", "Há N hora(s)" below a day, then "Há N dia(s)" with the days rounded
// half to even.
QString TextoDataDisparo(int horas);

void MarcaAlertaVisualizado(db::Database &db, int codMsg, const QDateTime &quando);
// Moves the message to the list ("S") or the bin ("N").
void AlteraVisibilidadeAlerta(db::Database &db, int codMsg, const QString &visivel);
// Deletes, of the messages the bin lists, those still in the user's bin and viewed; the count
// deleted.
int EsvaziaLixeiraAlertas(db::Database &db, int codUsuario, const QList<int> &codMsgs);

} // namespace tarvo::salesforce
