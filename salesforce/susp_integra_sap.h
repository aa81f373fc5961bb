#pragma once

// Suspensions of the SAP order integration of a branch: registered active, altered while
// active, inactivated for good, never deleted; each save writes one audit row. Inactivating with
// "Ignorar na integração" marks the branch's handheld orders received while the suspension was
// active as left out of the integration. At most one active suspension per company and branch,
// kept against two workstations by a partial unique index.

#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "salesforce/cadastro_comercial.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

struct SuspensaoSap {
    int ID_SUSPENSAO = 0; // 0: a new suspension
    int COD_DIV = 0;      // 0: none chosen
    QString COD_STATUS = QStringLiteral("0");
    std::optional<int> ACAO_DESATIVAR; // 0 "Integrar ao SAP", 1 "Ignorar na integração"
};

// "Integrar ao SAP" for 0, "Ignorar na integração" for 1.
QString TextoAcaoDesativar(const QVariant &acao);
// The branch as the register's second combo shows it: code, "-", legal name.
QString TextoFilialSuspensao(db::Database &db, int codDiv);

// The checks of a save, in order ("Informe a filial!", "Escolha a opção de desativação!",
// another active suspension of the branch).
std::optional<RecusaComercial> ValidaSuspensaoSap(db::Database &db, const SuspensaoSap &s);
// "Suspensão inativa! Alteração no cadastro bloqueada." for a stored inactive suspension.
std::optional<RecusaComercial> PermiteAlterarSuspensaoSap(db::Database &db, int idSuspensao);

// The questions the window asks before the save (the save shows none).
QString PerguntaCadastroSuspensao(db::Database &db, const SuspensaoSap &s);
QString PerguntaInativacaoSuspensao(db::Database &db, const SuspensaoSap &s);

struct ResultadoGravaSuspensao {
    std::optional<RecusaComercial> recusa;
    int ID_SUSPENSAO = 0;
};
// Registers or alters the suspension with its audit row (and the order control when it is
// inactivated with option 1) in one transaction; the right of "Suspensão Integração SAP" is
// checked first. The stored row is altered only while still active.
ResultadoGravaSuspensao GravaSuspensaoSap(db::Database &db, const SuspensaoSap &s);

struct PRC_AFVC_INCLUI_AUDITORIA_SUSP_INTEGRA_SAP_Args {
    int PCOD_EMP = 0;
    int PID_SUSPENSAO = 0;
    int PCOD_DIV = 0;
    QString PCOD_STATUS;
    int PACAO_DESATIVAR = 0;
    std::optional<QDateTime> PALTERACAO_DTHR;
    std::optional<QString> PALTERACAO_USER;
    std::optional<int> PALTERACAO_COD_USER;
};
void PRC_AFVC_INCLUI_AUDITORIA_SUSP_INTEGRA_SAP(
    db::Database &db, const PRC_AFVC_INCLUI_AUDITORIA_SUSP_INTEGRA_SAP_Args &args);

// Type 1: the branch's handheld orders (ID_PDA given) captured from PDT_INI_RECEB_PD to
// PDT_FIM_RECEB_PD are marked in PDA_PEDIDO_SUSP_SAP as left out of the integration; an order
// marked already stays as it was. Returns how many orders were marked.
struct PRC_AFVC_CONTROLE_PEDSUSP_SAP_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PTIPO_CONTROLE = 1;
    QDateTime PDT_INI_RECEB_PD;
    QDateTime PDT_FIM_RECEB_PD;
};
int PRC_AFVC_CONTROLE_PEDSUSP_SAP(db::Database &db, const PRC_AFVC_CONTROLE_PEDSUSP_SAP_Args &args);

// The current company's suspensions: option 1 "ID", 2 "Filial" (the branch code in `texto`),
// 3 "Status" ('0' or '1' in `texto`); "Por Semelhança" compares as "contains".
void DeclaraListaSuspensoesSap(db::Dataset &lista);
void PesquisaSuspensoesSap(db::Dataset &lista, const PesquisaComercial &p);
// The suspension's audit rows, newest last, with the texts of status and option.
db::RowSet AuditoriaSuspensaoSap(db::Database &db, int idSuspensao);

} // namespace tarvo::salesforce
