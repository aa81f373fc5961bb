#pragma once

// The situation of a sales order (PV_PEDIDO.SITUACAO: 'A' open, 'S' for picking, 'P' in
// process, 'F' finalised, 'C' cancelled) and the moves between them. Each move is one
// conditional UPDATE on the situation the caller saw (and, unless told otherwise, on a lock
// nobody holds), in one transaction with the order's row of the handheld status feed
// (AtualizaStatusPedidoEnvio). An order changed on another desk since it was read is not moved.
// Also the user's rights and the in-process owner rule that guard the moves.

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// The user's order rights (TUSUARIOS) and the in-process owner parameter (VD_PARAMETRO).
struct DireitosPedidoUsuario {
    int codUsuario = 0;
    QString HAB_ALT_SIT_PEDIDO;
    QString HAB_ALTERACAO_PED_VENDA;
    QString BLOQ_ALT_PD_EMPROCESSO;
    QString HAB_REABERTURA_PED;
    QString HAB_LIB_FAT_TP_MOVTO;
    QString HAB_ALT_PED_SEP_PRO;
    QString BLOQ_ALT_EMPROCESSO; // VD_PARAMETRO
    static DireitosPedidoUsuario le(db::Database &db, int company, int user);
};

// The alteration right: false after "Usuário não possui privilégio para efetuar alteração no
// pedido de venda!" (kind "E") when HAB_ALTERACAO_PED_VENDA is "N".
bool VerificaPermissaoAlteracao(const DireitosPedidoUsuario &direitos);

// The in-process owner rule for the company's order: false after the owner message (kind "I")
// when the order is in process ('P'), the rule applies to the user and another user put it in
// process. The caller refreshes its list.
bool VerificaUsuarioEmProcesso(db::Database &db, int company, int order,
                               const DireitosPedidoUsuario &direitos);

// F12's next situation: 'A' → 'S' → 'P' → 'A'; empty for any other.
QString ProximaSituacaoSeparacao(const QString &situacao);

struct MudancaSituacao {
    int company = 0;
    int order = 0;
    QString de;   // the situation the caller saw
    QString para; // the new situation
    // Only when the order belongs to this digitation lot.
    std::optional<int> lote;
    // The picking prints: record the user and the server time as the in-process owner.
    bool registraEmProcesso = false;
    int codUsuario = 0;
    QString usuario;
    // Refuse an order held open ('B') or by the billing centre ('H').
    bool respeitaTrava = true;
};

enum class ResultadoSituacao {
    Alterada,
    NaoAlterada, // another desk moved it, it is held, or it is not in the lot: nothing changed
    FalhaStatus, // the status feed failed: the order was left as it was
};

struct RetornoSituacao {
    ResultadoSituacao resultado = ResultadoSituacao::NaoAlterada;
    QString erro; // the status feed's failure
};

// One move, in its own transaction (a savepoint of the caller's when one is open). A failure of
// the situation update itself raises.
RetornoSituacao AlteraSituacaoPedido(db::Database &db, const MudancaSituacao &mudanca);

// A listed order as the list shows it, for the batch moves.
struct LinhaSituacao {
    int order = 0;
    QString situacao;
    QString PED_BLOQUEADO_TPMOVTO;
    QString APELIDO_TIPO_MOVTO;
};

struct ResumoSituacoes {
    int alterados = 0;
    int ignorados = 0; // skipped as listed, or changed elsewhere since the list was read
    int falhas = 0;
};

// 'Todos p/ Separação' (para 'S') and 'Todos Em Processo' (para 'P'): every listed order not
// 'S' or 'P', not blocked by its movement type unless it is a handheld draft ("PED RASCUNHO
// AFV"), goes to `para`, each in its own transaction. A status feed failure shows
// `prefixoFalha` + the error (kind "E") and the batch goes on.
ResumoSituacoes MoveTodosPedidos(db::Database &db, int company, const QList<LinhaSituacao> &linhas,
                                 const QString &para, std::optional<int> lote,
                                 const QString &prefixoFalha);

// "Não foi possível atualizar o retorno do pedido. Mensagem Original : "
QString PrefixoFalhaStatusPedido();

} // namespace tarvo::sales
