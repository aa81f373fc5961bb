/*
 * Keeps the register of suspensions: checks one, words the questions put to the user, writes it
 * and lists it with its audit trail. GravaSuspensaoSap leads the write: right, stored status,
 * field checks, then one transaction in which registra inserts or altera updates. Both add the
 * audit row, and altera also marks the orders when an inactivation asks for it. The checks before
 * the transaction give early messages; altera repeats the status check under a row lock, and a
 * unique violation reveals a second active suspension. COD_STATUS is '0' while active and '1' once
 * inactivated.
 */
#include "salesforce/susp_integra_sap.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "salesforce/cadastro_pdas.h"
#include "salesforce/pdas_config.h"

#include <QSqlQuery>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

// NULL and numbers other than 0 and 1 give an empty text. The NULL test comes first because toInt
// would turn NULL into 0 and show it as "Integrar ao SAP".
QString TextoAcaoDesativar(const QVariant &acao)
{
    if (!acao.isValid() || acao.isNull())
        return {};
    const int a = acao.toInt();
    return a == 0 ? u"Integrar ao SAP"_s : a == 1 ? u"Ignorar na integração"_s : QString();
}

QString TextoFilialSuspensao(db::Database &db, int codDiv)
{
    const QVariant razao =
        db.scalar(u"SELECT COALESCE(RAZAO_SOCIAL, '') FROM TDIVISAO WHERE COD_EMP = ? AND"
                  " COD_DIV = ?"_s,
                  {db::currentCompany(), codDiv});
    return QString::number(codDiv) + u"-"_s + razao.toString().trimmed();
}

namespace {

QString filialNaMensagem(db::Database &db, int codDiv)
{
    return QString::number(codDiv) + u" - "_s + TextoFilialSuspensao(db, codDiv);
}

// Shared by ValidaSuspensaoSap and the unique-violation branch of GravaSuspensaoSap, so both ways
// of meeting a duplicate give the same text and point at the same field.
RecusaComercial recusaDuplicada(db::Database &db, int codDiv)
{
    return {u"Filial "_s + filialNaMensagem(db, codDiv) +
                u" já possui suspensão ativa cadastrada!"_s,
            u"COD_DIV"_s};
}

RecusaComercial recusaInativa()
{
    return {u"Suspensão inativa! Alteração no cadastro bloqueada."_s, QString()};
}

// The stored side of a suspension, as opposed to what the window sent; altera takes the branch and
// the start of the period from here.
struct Gravada {
    int COD_DIV = 0;
    QString COD_STATUS;
    QDateTime CADASTRO_DTHR;
};

std::optional<Gravada> leGravada(db::Database &db, int id)
{
    QSqlQuery q = db.exec(u"SELECT COD_DIV, COD_STATUS, CADASTRO_DTHR FROM PDA_SUSP_INTEGRA_SAP"
                          " WHERE COD_EMP = ? AND ID_SUSPENSAO = ?"_s,
                          {db::currentCompany(), id});
    if (!q.next())
        return std::nullopt;
    return Gravada{q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toDateTime()};
}

} // namespace

std::optional<RecusaComercial> ValidaSuspensaoSap(db::Database &db, const SuspensaoSap &s)
{
    if (s.COD_DIV <= 0)
        return RecusaComercial{u"Informe a filial!"_s, u"COD_DIV"_s};
    // registra and altera dereference ACAO_DESATIVAR without testing it, so this check must stay
    // ahead of them.
    if (!s.ACAO_DESATIVAR || (*s.ACAO_DESATIVAR != 0 && *s.ACAO_DESATIVAR != 1))
        return RecusaComercial{u"Escolha a opção de desativação!"_s, u"ACAO_DESATIVAR"_s};
    // The suspension's own id is left out of the search, so altering the active suspension 7 does
    // not collide with itself; a new one carries 0. Inactive suspensions of the branch do not
    // count.
    const QVariant outra =
        db.scalar(u"SELECT ID_SUSPENSAO FROM PDA_SUSP_INTEGRA_SAP WHERE COD_EMP = ? AND COD_DIV = ?"
                  " AND COD_STATUS = '0' AND ID_SUSPENSAO <> ?"_s,
                  {db::currentCompany(), s.COD_DIV, s.ID_SUSPENSAO});
    if (outra.isValid() && !outra.isNull())
        return recusaDuplicada(db, s.COD_DIV);
    return std::nullopt;
}

std::optional<RecusaComercial> PermiteAlterarSuspensaoSap(db::Database &db, int idSuspensao)
{
    const auto gravada = leGravada(db, idSuspensao);
    // An id without a stored row passes here; altera refuses it later, when its own read finds
    // nothing.
    if (gravada && gravada->COD_STATUS == u"1"_s)
        return recusaInativa();
    return std::nullopt;
}

QString PerguntaCadastroSuspensao(db::Database &db, const SuspensaoSap &s)
{
    return u"Após salvar, somente será possível desativar suspensão!\nConfirma cadastro de"
           " suspensão para "_s +
           filialNaMensagem(db, s.COD_DIV) + u"?"_s;
}

QString PerguntaInativacaoSuspensao(db::Database &db, const SuspensaoSap &s)
{
    const auto gravada = leGravada(db, s.ID_SUSPENSAO);
    const QString cadastro =
        gravada ? gravada->CADASTRO_DTHR.toString(u"dd/MM/yyyy HH:mm"_s) : QString();
    // The three texts go into one arg call, which replaces the markers in a single pass, so a "%3"
    // inside a branch name stays as it is.
    return u"Confirma inativação da suspensão \nID: %1\nFilial: %2\nDt. Cadastro: %3 ?\n\n"
           "Obs.: Inativação não poderá ser cancelada após confirmação!"_s.arg(
               QString::number(s.ID_SUSPENSAO), filialNaMensagem(db, s.COD_DIV), cadastro);
}

void PRC_AFVC_INCLUI_AUDITORIA_SUSP_INTEGRA_SAP(
    db::Database &db, const PRC_AFVC_INCLUI_AUDITORIA_SUSP_INTEGRA_SAP_Args &args)
{
    // An empty optional becomes a NULL column. A registration fills none of the ALTERACAO fields,
    // so its audit row has them NULL, while an alteration has them set.
    const auto nulo = [](const auto &v) { return v ? QVariant(*v) : QVariant(); };
    db.exec(u"INSERT INTO PDA_SUSP_INTEGRA_SAP_AUDITORIA (COD_EMP, ID_SUSPENSAO, COD_DIV,"
            " COD_STATUS, ACAO_DESATIVAR, ALTERACAO_DTHR, ALTERACAO_USER, ALTERACAO_COD_USER)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {args.PCOD_EMP, args.PID_SUSPENSAO, args.PCOD_DIV, args.PCOD_STATUS,
             args.PACAO_DESATIVAR, nulo(args.PALTERACAO_DTHR),
             args.PALTERACAO_USER
                 ? QVariant(textoDaColuna(*args.PALTERACAO_USER, "ALTERACAO_USER", 40))
                 : QVariant(),
             nulo(args.PALTERACAO_COD_USER)});
}

// Both ends of the period count, and the mark is dated with the end: for a period from day 1 08:00
// to day 5 18:00, an order captured on day 3 gets DT_CONTROLE day 5 18:00. A type other than 1
// writes nothing and returns 0.
int PRC_AFVC_CONTROLE_PEDSUSP_SAP(db::Database &db, const PRC_AFVC_CONTROLE_PEDSUSP_SAP_Args &args)
{
    if (args.PTIPO_CONTROLE != 1)
        return 0;
    // NOT EXISTS keeps the first mark of an order, so overlapping periods or a repeated call add
    // no second row. The end date is bound twice, first as DT_CONTROLE and last as the upper
    // limit.
    return db.write(
        u"INSERT INTO PDA_PEDIDO_SUSP_SAP (COD_EMP, COD_PED, TIPO_CONTROLE, DT_CONTROLE)"
        " SELECT P.COD_EMP, P.COD_PED, ?, ? FROM PV_PEDIDO P WHERE P.COD_EMP = ?"
        " AND P.COD_DIV = ? AND COALESCE(P.ID_PDA, '') <> '' AND P.DT_CAPTURA_PDA >= ?"
        " AND P.DT_CAPTURA_PDA <= ? AND NOT EXISTS (SELECT 1 FROM PDA_PEDIDO_SUSP_SAP M"
        " WHERE M.COD_EMP = P.COD_EMP AND M.COD_PED = P.COD_PED)"_s,
        {args.PTIPO_CONTROLE, args.PDT_FIM_RECEB_PD, args.PCOD_EMP, args.PCOD_DIV,
         args.PDT_INI_RECEB_PD, args.PDT_FIM_RECEB_PD});
}

namespace {

struct Usuario {
    int empresa = 0;
    int codigo = 0;
    QString nome;
};

Usuario usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return {db::currentCompany(), u.userCode, u.name};
}

// Status '0' is written whatever `s` carries, so a suspension starts active. The id is taken
// inside the caller's transaction.
int registra(db::Database &db, const SuspensaoSap &s, const Usuario &u, const QDateTime &agora)
{
    const int id =
        app::ProximoCodigoEmpresa(db, u"ID_SUSPENSAO"_s, u"PDA_SUSP_INTEGRA_SAP"_s, u.empresa);
    db.exec(u"INSERT INTO PDA_SUSP_INTEGRA_SAP (COD_EMP, ID_SUSPENSAO, COD_DIV, COD_STATUS,"
            " ACAO_DESATIVAR, CADASTRO_USER, CADASTRO_DTHR, CADASTRO_COD_USER)"
            " VALUES (?, ?, ?, '0', ?, ?, ?, ?)"_s,
            {u.empresa, id, s.COD_DIV, *s.ACAO_DESATIVAR,
             textoDaColuna(u.nome, "CADASTRO_USER", 40), agora, u.codigo});
    PRC_AFVC_INCLUI_AUDITORIA_SUSP_INTEGRA_SAP(db, {.PCOD_EMP = u.empresa,
                                                    .PID_SUSPENSAO = id,
                                                    .PCOD_DIV = s.COD_DIV,
                                                    .PCOD_STATUS = u"0"_s,
                                                    .PACAO_DESATIVAR = *s.ACAO_DESATIVAR});
    return id;
}

// False when the stored suspension is no longer active (another workstation inactivated it).
bool altera(db::Database &db, const SuspensaoSap &s, const Usuario &u, const QDateTime &agora)
{
    // Anything but "1" is taken as active, so the column receives nothing other than the two known
    // codes.
    const QString status = s.COD_STATUS == u"1"_s ? u"1"_s : u"0"_s;
    // The row is locked before it is read again. Without the lock two workstations could both read
    // '0' and both go on to write an audit row for the same inactivation.
    db::lockRows(db,
                 u"SELECT COD_STATUS FROM PDA_SUSP_INTEGRA_SAP WHERE COD_EMP = ? AND"
                 " ID_SUSPENSAO = ?"_s,
                 {u.empresa, s.ID_SUSPENSAO});
    const auto gravada = leGravada(db, s.ID_SUSPENSAO);
    if (!gravada || gravada->COD_STATUS != u"0"_s)
        return false;
    // COD_DIV is not updated: a suspension keeps its branch, and the steps below use the stored
    // branch instead of `s.COD_DIV`.
    db.exec(u"UPDATE PDA_SUSP_INTEGRA_SAP SET COD_STATUS = ?, ACAO_DESATIVAR = ?,"
            " ALTERACAO_USER = ?, ALTERACAO_DTHR = ?, ALTERACAO_COD_USER = ?"
            " WHERE COD_EMP = ? AND ID_SUSPENSAO = ? AND COD_STATUS = '0'"_s,
            {status, *s.ACAO_DESATIVAR, textoDaColuna(u.nome, "ALTERACAO_USER", 40), agora,
             u.codigo, u.empresa, s.ID_SUSPENSAO});
    // Orders are marked just on an inactivation with option 1; the period runs from the stored
    // registration time to `agora`. With option 0 they stay unmarked.
    if (status == u"1"_s && *s.ACAO_DESATIVAR == 1)
        PRC_AFVC_CONTROLE_PEDSUSP_SAP(db, {.PCOD_EMP = u.empresa,
                                           .PCOD_DIV = gravada->COD_DIV,
                                           .PTIPO_CONTROLE = 1,
                                           .PDT_INI_RECEB_PD = gravada->CADASTRO_DTHR,
                                           .PDT_FIM_RECEB_PD = agora});
    PRC_AFVC_INCLUI_AUDITORIA_SUSP_INTEGRA_SAP(db, {.PCOD_EMP = u.empresa,
                                                    .PID_SUSPENSAO = s.ID_SUSPENSAO,
                                                    .PCOD_DIV = gravada->COD_DIV,
                                                    .PCOD_STATUS = status,
                                                    .PACAO_DESATIVAR = *s.ACAO_DESATIVAR,
                                                    .PALTERACAO_DTHR = agora,
                                                    .PALTERACAO_USER = u.nome,
                                                    .PALTERACAO_COD_USER = u.codigo});
    return true;
}

} // namespace

ResultadoGravaSuspensao GravaSuspensaoSap(db::Database &db, const SuspensaoSap &s)
{
    const Usuario u = usuario();
    app::exigeDireitoRotina(db, u.empresa, u.codigo, SistemaAdmAfv(), u"Suspensão Integração SAP"_s,
                            s.ID_SUSPENSAO == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    if (s.ID_SUSPENSAO != 0) {
        if (auto recusa = PermiteAlterarSuspensaoSap(db, s.ID_SUSPENSAO))
            return {std::move(recusa)};
    }
    if (auto recusa = ValidaSuspensaoSap(db, s))
        return {std::move(recusa)};
    ResultadoGravaSuspensao r;
    try {
        // The body may run more than once, so the clock is read inside it and the id is set anew
        // by a new run. One `agora` serves the row, the audit of an alteration and the order
        // period.
        db::runWithRetries(db, [&] {
            db::Transaction tx(db);
            const QDateTime agora = db::DataHoraServidor(db);
            if (s.ID_SUSPENSAO == 0) {
                r.ID_SUSPENSAO = registra(db, s, u, agora);
            } else if (!altera(db, s, u, agora)) {
                // Leaves without a commit; altera returns false before its first write, so there
                // is nothing to keep. The refusal travels out in `r`.
                r.recusa = recusaInativa();
                return;
            } else {
                r.ID_SUSPENSAO = s.ID_SUSPENSAO;
            }
            tx.commit();
        });
    } catch (const std::exception &e) {
        // Another workstation registered an active suspension of the branch meanwhile.
        if (db::isUniqueViolation(e))
            return {recusaDuplicada(db, s.COD_DIV)};
        throw Error(u"Erro ao salvar suspensão de integração SAP! Msg. Orig.: "_s +
                    QString::fromUtf8(e.what()));
    }
    return r;
}

void DeclaraListaSuspensoesSap(db::Dataset &lista)
{
    using T = db::FieldType;
    lista.setName(u"adodtsSuspIntSAP"_s);
    lista.addField(u"ID_SUSPENSAO"_s, T::Integer).SetDisplayLabel(u"ID"_s);
    lista.addField(u"COD_DIV"_s, T::Integer).SetDisplayLabel(u"Filial"_s);
    // Hidden, yet needed: the calculated COD_STATUS_TRAD below takes its text from this field.
    lista.addField(u"COD_STATUS"_s, T::String, db::FieldKind::Data, 1).SetVisible(false);
    lista.addCalculatedText("COD_STATUS_TRAD", 10).SetDisplayLabel(u"Status"_s);
    lista.addField(u"ACAO_DESATIVAR"_s, T::Integer).SetVisible(false);
    lista.addField(u"CADASTRO_USER"_s, T::String, db::FieldKind::Data, 40)
        .SetDisplayLabel(u"Usuário Cadastro"_s);
    db::Field &cadastro = lista.addField(u"CADASTRO_DTHR"_s, T::DateTime);
    cadastro.SetDisplayLabel(u"Data Cadastro"_s);
    cadastro.SetDisplayFormat(u"dd/mm/yyyy hh:nn:ss"_s);
    for (const char *c : {"CADASTRO_COD_USER", "ALTERACAO_COD_USER"})
        lista.addField(QString::fromLatin1(c), T::Integer).SetVisible(false);
    lista.addField(u"ALTERACAO_USER"_s, T::String, db::FieldKind::Data, 40).SetVisible(false);
    lista.addField(u"ALTERACAO_DTHR"_s, T::DateTime).SetVisible(false);
    lista.OnCalcFields = [](db::Dataset &d) {
        d.FieldByName(u"COD_STATUS_TRAD"_s)
            .SetValue(TextoStatusSuspensao(d.FieldByName(u"COD_STATUS"_s).AsString()));
    };
}

void PesquisaSuspensoesSap(db::Dataset &lista, const PesquisaComercial &p)
{
    QString sql = u"SELECT ID_SUSPENSAO, COD_DIV, COD_STATUS, ACAO_DESATIVAR, CADASTRO_USER,"
                  " CADASTRO_DTHR, CADASTRO_COD_USER, ALTERACAO_USER, ALTERACAO_DTHR,"
                  " ALTERACAO_COD_USER FROM PDA_SUSP_INTEGRA_SAP WHERE COD_EMP = ?"_s;
    QVariantList params{db::currentCompany()};
    if (!p.todos) {
        static const char *const colunas[] = {"ID_SUSPENSAO", "COD_DIV", "COD_STATUS"};
        // An option outside 1 to 3 is pulled to the nearest: 0 searches by id, 9 by status. The
        // cast to text below lets one condition serve the numeric columns and the status alike.
        const QString coluna = QString::fromLatin1(colunas[std::clamp(p.opcao, 1, 3) - 1]);
        sql += condicaoPesquisa(u"CAST(%1 AS VARCHAR(12))"_s.arg(coluna), p, params);
    }
    sql += u" ORDER BY ID_SUSPENSAO"_s;
    lista.Close();
    lista.setSql(sql);
    lista.setParams(params);
    lista.Open();
}

db::RowSet AuditoriaSuspensaoSap(db::Database &db, int idSuspensao)
{
    QSqlQuery q = db.exec(u"SELECT ID_AUDITORIA, ID_SUSPENSAO, COD_DIV, COD_STATUS, ACAO_DESATIVAR,"
                          " ALTERACAO_DTHR, ALTERACAO_USER, ALTERACAO_COD_USER"
                          " FROM PDA_SUSP_INTEGRA_SAP_AUDITORIA WHERE COD_EMP = ? AND"
                          " ID_SUSPENSAO = ? ORDER BY ID_AUDITORIA"_s,
                          {db::currentCompany(), idSuspensao});
    db::RowSet r = db::RowSet::fromQuery(q, 2);
    // The two names and the two values appended per row must keep the same order. Positions 3 and
    // 4 are COD_STATUS and ACAO_DESATIVAR in the SELECT, so a change in its column list must be
    // carried over here.
    r.columns << u"STATUS_TRAD"_s << u"ACAO_TRAD"_s;
    for (QVariantList &linha : r.rows)
        linha << TextoStatusSuspensao(linha.value(3).toString())
              << TextoAcaoDesativar(linha.value(4));
    return r;
}

} // namespace tarvo::salesforce
