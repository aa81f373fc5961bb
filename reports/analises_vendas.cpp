/*
 * Reads and writes the saved sales analyses: a VD_ANALISES row with its filters, its pivot fields
 * and the users it is granted to, the last two through the shared analysis store. Each of the
 * three operations on a saved analysis first asks for the management right and answers a result
 * instead of throwing for a step that fails. Adding and updating run as named steps inside one
 * transaction, and a failing step jumps out as a Falha whose text becomes the result's message.
 * The insert functions open no transaction, so their caller must hold one when several rows belong
 * together.
 */
#include "reports/analises_vendas.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/report/analysis_store.h"

#include <QSqlQuery>

#include <memory>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// The stored form of a ticked situation; marcado reads it back.
QString sn(bool on)
{
    return on ? u"S"_s : u"N"_s;
}

// Null, blank or any letter but a capital S reads as not ticked; the trim lets a padded column
// still match.
bool marcado(const QVariant &v)
{
    return v.toString().trimmed() == QLatin1String("S");
}

// The width itself is accepted: with 60, a text of 60 characters passes and one of 61 throws. The
// length counts UTF-16 units, not bytes, so an accented letter such as "ã" normally counts once.
void cabe(const QString &valor, qsizetype largura, const QString &campo)
{
    if (valor.size() > largura)
        throw Error(u"O campo %1 aceita no máximo %2 caracteres."_s.arg(campo).arg(largura));
}

// A step of a write: its failure comes back as the message of the step.
struct Falha {
    // Ready to show: the step's own text, a carriage return, then the cause after "Msg.Original:
    // ". It is passed on to the result unchanged.
    QString mensagem;
};

// Runs one step and turns a std::exception into a Falha. Falha does not derive from
// std::exception, so the callers catch it by its own type, and an exception of another kind passes
// through both.
template <class Step> void passo(const QString &mensagem, Step &&step)
{
    try {
        step();
    } catch (const std::exception &e) {
        throw Falha{mensagem + u"\rMsg.Original: "_s + QString::fromUtf8(e.what())};
    }
}

// Writes one row per placed field inside the caller's transaction. The index stored is the one the
// layout row carries, not its position in the list.
void gravaItens(db::Database &db, int empresa, int codigo,
                const QList<report::PivotLayoutRow> &itens)
{
    for (const report::PivotLayoutRow &item : itens)
        PRC_ERP_INSERE_VD_ANALISES_ITENS(db, {.PCOD_EMP = empresa,
                                              .PCOD_ANALISE = codigo,
                                              .PITEM_INDEX = item.itemIndex,
                                              .PCAMPO = item.id,
                                              .PAREA = item.area,
                                              .PAREA_INDEX = item.areaIndex});
}

// The stamps keep the user's name, not the code, so a later rename does not change analyses
// already stamped. The users table calls its company column COD_EMPRESA, unlike the analysis
// tables.
QString nomeUsuario(db::Database &db, int empresa, int usuario)
{
    return db.scalar(u"SELECT NOME FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                     {empresa, usuario})
        .toString()
        .trimmed();
}

const QString semDireito =
    u"Você não possui permissão para gerenciar as análises de vendas!"_s;

// Fills the result by position, so the order of the struct's members matters here. Adding passes
// 0, since no analysis came to exist; the other operations hand back the code they were given.
ResultadoAnaliseVendas recusa(int codigo, const QString &mensagem)
{
    return {false, codigo, mensagem, u"E"_s};
}

} // namespace

void PRC_ERP_INSERE_VD_ANALISES(db::Database &db, const PRC_ERP_INSERE_VD_ANALISES_Args &a)
{
    // The widths are tested before the insert so that the message names the field.
    cabe(a.PDESCRICAO, 60, u"DESCRICAO"_s);
    cabe(a.PUSUARIO_CRIACAO, 30, u"USUARIO_CRIACAO"_s);
    // The fourteen values are bound by position and must keep the order of the column list; a new
    // filter needs its column, its mark and its value in the same place.
    db.exec(u"INSERT INTO VD_ANALISES (COD_EMP, COD_ANALISE, DESCRICAO, ATIVO, DATA_CRIACAO,"
            " USUARIO_CRIACAO, FILTRO_FILIAL, FILTRO_ITENS, FILTRO_TIPODATA, FILTRO_FINALIZADO,"
            " FILTRO_ABERTO, FILTRO_SEPARACAO, FILTRO_PROCESSO, FILTRO_CANCELADO)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {a.PCOD_EMP, a.PCOD_ANALISE, a.PDESCRICAO, a.PATIVO, a.PDATA_CRIACAO,
             a.PUSUARIO_CRIACAO, a.PFILTRO_FILIAL, a.PFILTRO_ITENS, a.PFILTRO_TIPODATA,
             a.PFILTRO_FINALIZADO, a.PFILTRO_ABERTO, a.PFILTRO_SEPARACAO, a.PFILTRO_PROCESSO,
             a.PFILTRO_CANCELADO});
}

void PRC_ERP_INSERE_VD_ANALISES_ITENS(db::Database &db,
                                      const PRC_ERP_INSERE_VD_ANALISES_ITENS_Args &a)
{
    cabe(a.PCAMPO, 60, u"CAMPO"_s);
    report::InsertAnalysisItem(db, report::AnalysisFamily::Sales, a.PCOD_EMP, a.PCOD_ANALISE,
                               {a.PITEM_INDEX, a.PCAMPO, a.PAREA, a.PAREA_INDEX});
}

void PRC_ERP_INSERE_VD_ANALISES_USUARIOS(db::Database &db, int PCOD_EMP, int PCOD_ANALISE,
                                         int PCOD_USER, const QString &PDESCRICAO_ANALISE)
{
    report::InsertAnalysisGrant(db, report::AnalysisFamily::Sales, PCOD_EMP, PCOD_ANALISE,
                                PCOD_USER, PDESCRICAO_ANALISE);
}

bool VerificaPermissaoAnalises(db::Database &db, int empresa, int usuario)
{
    // A right-only row: the catalogue keeps it out of the menus, so either visibility counts.
    return app::UsuarioTemAcessoItemMenu(db, empresa, usuario, 1, 18, 2, u"Vendas"_s, u"N"_s) ||
           app::UsuarioTemAcessoItemMenu(db, empresa, usuario, 1, 18, 2, u"Vendas"_s, u"S"_s);
}

// The inner join with the grants decides what is listed: an analysis without a grant for this user
// is left out, even for the one who created it. The code as second sort key keeps analyses of
// equal description in a fixed order.
QList<AnaliseVendas> CarregaAnalisesSalvas(db::Database &db, int empresa, int usuario)
{
    QList<AnaliseVendas> out;
    QSqlQuery q = db.exec(
        u"SELECT A.COD_ANALISE, A.DESCRICAO, A.FILTRO_FILIAL, A.FILTRO_ITENS, A.FILTRO_TIPODATA,"
        " A.FILTRO_FINALIZADO, A.FILTRO_ABERTO, A.FILTRO_SEPARACAO, A.FILTRO_PROCESSO,"
        " A.FILTRO_CANCELADO FROM VD_ANALISES A JOIN VD_ANALISES_USUARIOS U ON"
        " U.COD_EMP = A.COD_EMP AND U.COD_ANALISE = A.COD_ANALISE WHERE A.COD_EMP = ? AND"
        " U.COD_USER = ? AND A.ATIVO = 'S' ORDER BY A.DESCRICAO, A.COD_ANALISE"_s,
        {empresa, usuario});
    while (q.next()) {
        AnaliseVendas a;
        a.codigo = q.value(0).toInt();
        a.descricao = q.value(1).toString().trimmed();
        // Positions 2 to 9 follow the SELECT list, so a column inserted there shifts these reads.
        a.filtros = {.filial = q.value(2).toInt(),
                     .itens = q.value(3).toInt(),
                     .tipoData = q.value(4).toInt(),
                     .finalizado = marcado(q.value(5)),
                     .aberto = marcado(q.value(6)),
                     .separacao = marcado(q.value(7)),
                     .processo = marcado(q.value(8)),
                     .cancelado = marcado(q.value(9))};
        out.append(a);
    }
    return out;
}

QList<report::PivotLayoutRow> ItensAnaliseVendas(db::Database &db, int empresa, int codigo)
{
    return report::ReadAnalysisLayout(db, report::AnalysisFamily::Sales, empresa, codigo);
}

// The analysis row goes first because the fields and grants carry its code. Grants are written
// just for the users in the list; the creator is not added here.
ResultadoAnaliseVendas AdicionaAnaliseVendas(db::Database &db, int empresa, int usuario,
                                             const NovaAnaliseVendas &nova)
{
    if (!VerificaPermissaoAnalises(db, empresa, usuario))
        return recusa(0, semDireito);
    // Trimmed once, so the analysis and its grants start from the same text and the 60 character
    // limit applies to what is left.
    const QString descricao = nova.descricao.trimmed();
    ResultadoAnaliseVendas out;
    try {
        // Declared outside the steps so that it lives until the commit. When a step fails, leaving
        // the try block destroys it uncommitted before the handler runs.
        std::unique_ptr<db::Transaction> tx;
        passo(u"Erro ao iniciar transação no banco de dados!"_s,
              [&] { tx = std::make_unique<db::Transaction>(db); });
        // Reserved inside the write, so two workstations never share a code.
        passo(u"ERRO ao gravar análise!"_s, [&] {
            out.codigo = app::ProximoCodigo(db, u"COD_ANALISE"_s, u"VD_ANALISES"_s);
            const FiltrosAnaliseVendas &f = nova.filtros;
            // The width checks throw inside this step, so a description that is too long comes
            // back under this step's message with the field named after it.
            PRC_ERP_INSERE_VD_ANALISES(db, {.PCOD_EMP = empresa,
                                            .PCOD_ANALISE = out.codigo,
                                            .PDESCRICAO = descricao,
                                            .PATIVO = u"S"_s,
                                            .PDATA_CRIACAO = db.serverDateTime(),
                                            .PUSUARIO_CRIACAO = nomeUsuario(db, empresa, usuario),
                                            .PFILTRO_FILIAL = f.filial,
                                            .PFILTRO_ITENS = f.itens,
                                            .PFILTRO_TIPODATA = f.tipoData,
                                            .PFILTRO_FINALIZADO = sn(f.finalizado),
                                            .PFILTRO_ABERTO = sn(f.aberto),
                                            .PFILTRO_SEPARACAO = sn(f.separacao),
                                            .PFILTRO_PROCESSO = sn(f.processo),
                                            .PFILTRO_CANCELADO = sn(f.cancelado)});
        });
        passo(u"ERRO ao tentar gravar itens da análise!"_s,
              [&] { gravaItens(db, empresa, out.codigo, nova.itens); });
        passo(u"ERRO ao tentar gravar usuários da análise!"_s, [&] {
            for (int user : nova.usuarios)
                PRC_ERP_INSERE_VD_ANALISES_USUARIOS(db, empresa, out.codigo, user, descricao);
        });
        // Committing is a step too: success is answered after it has passed, and a failure here is
        // reported like any other.
        passo(u"ERRO ao concluir a transação no banco de dados!"_s, [&] { tx->commit(); });
    } catch (const Falha &f) {
        // Answers 0 even if a code was already reserved, because no analysis stands under it.
        return recusa(0, f.mensagem);
    }
    out.ok = true;
    out.mensagem = u"Análise adicionada com sucesso!"_s;
    out.tipo = u"I"_s;
    return out;
}

// Saves the filters and layout over an existing analysis. The description, the active mark and the
// creation stamp are not touched.
ResultadoAnaliseVendas AtualizaAnaliseVendas(db::Database &db, int empresa, int usuario,
                                             int codigo, const FiltrosAnaliseVendas &f,
                                             const QList<report::PivotLayoutRow> &itens)
{
    if (!VerificaPermissaoAnalises(db, empresa, usuario))
        return recusa(codigo, semDireito);
    try {
        std::unique_ptr<db::Transaction> tx;
        passo(u"ERRO ao iniciar transação no banco de dados!"_s,
              [&] { tx = std::make_unique<db::Transaction>(db); });
        passo(u"ERRO ao inserir usuário de atualização da análise!"_s, [&] {
            db.exec(u"UPDATE VD_ANALISES SET DATA_ALTERACAO = ?, USUARIO_ALTERACAO = ?,"
                    " FILTRO_FILIAL = ?, FILTRO_ITENS = ?, FILTRO_TIPODATA = ?,"
                    " FILTRO_FINALIZADO = ?, FILTRO_ABERTO = ?, FILTRO_SEPARACAO = ?,"
                    " FILTRO_PROCESSO = ?, FILTRO_CANCELADO = ? WHERE COD_EMP = ? AND"
                    " COD_ANALISE = ?"_s,
                    {db.serverDateTime(), nomeUsuario(db, empresa, usuario), f.filial, f.itens,
                     f.tipoData, sn(f.finalizado), sn(f.aberto), sn(f.separacao),
                     sn(f.processo), sn(f.cancelado), empresa, codigo});
        });
        // The empty list clears the stored layout, and the next step writes the new fields through
        // the same insert a new analysis uses. Both sit in one transaction, so a failed insert
        // does not cost the old layout.
        passo(u"ERRO ao deletar registros antigos da análise!"_s, [&] {
            report::ReplaceAnalysisLayout(db, report::AnalysisFamily::Sales, empresa, codigo, {});
        });
        passo(u"ERRO ao tentar gravar itens da análise!"_s,
              [&] { gravaItens(db, empresa, codigo, itens); });
        passo(u"ERRO ao concluir a transação no banco de dados!"_s, [&] { tx->commit(); });
    } catch (const Falha &falha) {
        return recusa(codigo, falha.mensagem);
    }
    return {true, codigo, u"Análise atualizada com sucesso!"_s, u"I"_s};
}

// Keeps the row, its fields and its grants; the analysis drops out of CarregaAnalisesSalvas
// because that reads ATIVO = 'S'. One statement writes everything, so no transaction is opened
// here.
ResultadoAnaliseVendas InativaAnaliseVendas(db::Database &db, int empresa, int usuario,
                                            int codigo)
{
    if (!VerificaPermissaoAnalises(db, empresa, usuario))
        return recusa(codigo, semDireito);
    try {
        // The name and server time are read within the try block, so a failure of either is
        // answered with the same message as the update's.
        db.exec(u"UPDATE VD_ANALISES SET ATIVO = 'N', USUARIO_INATIVACAO = ?,"
                " DATA_INATIVACAO = ? WHERE COD_EMP = ? AND COD_ANALISE = ?"_s,
                {nomeUsuario(db, empresa, usuario), db.serverDateTime(), empresa, codigo});
    } catch (const std::exception &e) {
        return recusa(codigo, u"ERRO ao inativar análise!\rMsg.Original: "_s +
                                  QString::fromUtf8(e.what()));
    }
    return {true, codigo, u"Análise inativada com sucesso!"_s, u"I"_s};
}

// Counts 3 x 365 days, not calendar years: from 10/06/2023 it gives 10/06/2020, but from
// 01/03/2024, with a 29 February in between, it gives 02/03/2021.
QDate PrimeiraDataAnalise(const QDate &hoje)
{
    return hoje.addDays(-1095);
}

} // namespace tarvo::reports

namespace tarvo::reports {

// The candidates for a grant. The asking user is left out, so a caller that wants that user
// granted must add the code itself; users of equal name are ordered by code.
QList<UsuarioAnaliseVendas> UsuariosDisponiveisAnaliseVendas(db::Database &db, int empresa,
                                                             int usuario)
{
    QList<UsuarioAnaliseVendas> out;
    QSqlQuery q = db.exec(u"SELECT COD_USER, NOME FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                          " ATIVO = 'S' AND COD_USER <> ? ORDER BY NOME, COD_USER"_s,
                          {empresa, usuario});
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return out;
}

} // namespace tarvo::reports
